// A child window as the user meets it in the viewer: the report with the record sheet beside
// it, View > Record Sheet per window and remembered for new windows, the sheet's figures
// through the widget, a drop on the window, and which window stays active after a failed open.
#include "GuiTestSupport.h"
#include "StartViewer.h"
#include "ViewerTestMain.h"

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CViewerApp.h"
#include "CommandIds.h"
#include "CommandRouter.h"
#include "DO_MechDoc.h"
#include "RecordSheetView.h"
#include "Theme.h"
#include "VW_MechView.h"
#include "WN_VariantTree.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QTest>
#include <QtMath>

namespace {

// Carries no trailing slash, so each test adds "/" and the file's name itself.
const QString kSamples = QStringLiteral(TALLY_SAMPLES_DIR);

// The View menu's Record Sheet item, after the menu has been shown (which updates it).
QAction* recordSheetItem(CMainFrame* frame)
{
    // Showing the menu is what brings its check marks up to date, so callers ask for the item
    // again before each look at its state instead of keeping the one they had. The answer is null
    // when there is no View menu or no such item in it.
    for (QAction* entry : frame->menuBar()->actions()) {
        if (entry->text() != QStringLiteral("&View") || !entry->menu())
            continue;
        QMenu* menu = entry->menu();
        // popup() returns at once, where exec() would wait for a choice, so the menu can be hidden
        // on the next line; by then the handlers of its aboutToShow signal have run.
        menu->popup(QPoint(0, 0));
        menu->hide();
        for (QAction* item : menu->actions()) {
            if (item->text() == QStringLiteral("Record &Sheet"))
                return item;
        }
    }
    return nullptr;
}

// Null when the view's widget is of another class; the widget belongs to the child window, so the
// pointer is good only as long as that window is.
VW_MechView* reportOf(CChildFrame* child) { return qobject_cast<VW_MechView*>(child->view()->widget()); }

} // namespace

// The viewer's windows are started and shut down within each test around one application object
// that outlives them all. Most tests begin with start(), which gives a roomy frame; those that
// check the placing of the first windows call startViewer() themselves and keep the size it
// leaves.
class TestChildWindow : public QObject {
    Q_OBJECT

public:
    explicit TestChildWindow(CViewerApp& app) : m_app(app) {}

private Q_SLOTS:
    // Qt Test calls a slot of this name after each test function, and after each row of its data;
    // the two restart tests also call it themselves to end the first run.
    void cleanup();

    void firstStartShowsReportAndSheetOnASmallScreen();
    void sheetStandsBesideTheReport();
    void tabGoesFromTheReportToTheSheet();
    void atlasFiguresThroughTheSheet_data();
    void atlasFiguresThroughTheSheet();
    void recordSheetTogglesPerWindowAndNewWindowsFollow();
    void lastChoiceOutlivesARestart();
    void themeFromTheViewMenuOutlivesARestart();
    void dropRepaintsReportAndSheet();
    void failedOpenKeepsTheActiveWindow_data();
    void failedOpenKeepsTheActiveWindow();
    void newWindowsCascadeWithinTheArea();
    void startWindowsRefitUntilTheUserMovesThem();

private:
    CMainFrame* start(const QStringList& commandLine);
    CChildFrame* activeChild() const { return m_app.mainFrame()->activeChild(); }
    QList<QMdiSubWindow*> children() const { return m_app.mainFrame()->mdiArea()->subWindowList(); }
    CChildFrame* childFor(const QString& fileName) const;

    CViewerApp& m_app;
    // Handed to startViewer() on each start and dropped in cleanup(); the tests read the messages
    // the viewer gave from it, so it is there only between the two.
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestChildWindow::cleanup()
{
    m_app.ExitInstance();
    // Objects given to deleteLater() normally go when control returns to an event loop, and a
    // restart within one test does not get there. Sending the deferred deletes by hand, for all
    // receivers, removes the old windows before the next start. The recorder goes last, so that it
    // is still there while the windows close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_messages.reset();
}

CMainFrame* TestChildWindow::start(const QStringList& commandLine)
{
    // Null when the viewer did not start, which the callers' QVERIFY turns into a failure. The
    // size is set after the first windows have been placed, so tests about that placing do not
    // come through here.
    CMainFrame* frame = startViewer(m_app, m_messages, commandLine);
    if (frame)
        frame->resize(1400, 900);
    return frame;
}

CChildFrame* TestChildWindow::childFor(const QString& fileName) const
{
    for (QMdiSubWindow* window : children()) {
        auto* child = qobject_cast<CChildFrame*>(window);
        // The slash before the name makes it match a whole file name and not the tail of a longer
        // one. With two windows on one document the first in the area's list is taken, so a test
        // that needs the newer one uses activeChild().
        if (child && child->document() && child->document()->pathName().endsWith(QLatin1Char('/') + fileName))
            return child;
    }
    return nullptr;
}

void TestChildWindow::firstStartShowsReportAndSheetOnASmallScreen()
{
    // This test runs on a 1366x768 screen, with no settings: the sizes a new user meets, with
    // two files so that the front window is the cascaded one.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Every size below depends on this screen, so a run on another one fails here with a plain
    // cause and not later in some layout check.
    QCOMPARE(screen.size(), QSize(1366, 768));
    CMainFrame* frame = startViewer(m_app, m_messages, {kSamples + "/tbr1.mek", kSamples + "/cmd1.mek"});
    QVERIFY(frame);
    QVERIFY(screen.contains(frame->frameGeometry()));
    QVERIFY(frame->variantTree() && frame->variantTree()->isVisible());
    CChildFrame* child = activeChild();
    QVERIFY(child && child->recordSheet());
    // The last file named on the command line has the front window.
    QVERIFY(child->document()->pathName().endsWith(QStringLiteral("/cmd1.mek")));
    RecordSheetView* sheet = child->recordSheet();
    QTRY_VERIFY(sheet->isVisible());
    // The report's lines whole, and beside them the sheet's whole width, so that its figures
    // column shows without scrolling sideways; it may scroll down.
    QTRY_COMPARE(reportOf(child)->horizontalScrollBar()->maximum(), 0);
    // The layout's width is a real number and the viewport's is whole pixels, so it is rounded up:
    // a sheet 400.2 wide needs a view of 401, and 400 would cut it.
    QVERIFY2(sheet->viewport()->width() >= qCeil(sheet->layout().size.width()),
             qPrintable(QStringLiteral("sheet %1 wide in a view %2 wide")
                            .arg(sheet->layout().size.width())
                            .arg(sheet->viewport()->width())));
    QCOMPARE(sheet->horizontalScrollBar()->maximum(), 0);
    // The window as tall as the area lets it be, and whole within it.
    QCOMPARE(child->geometry().bottom(), frame->mdiArea()->viewport()->rect().bottom());
    // The bottom edges agreeing does not rule out a window that starts above the area or runs past
    // its right edge; this does.
    QVERIFY(frame->mdiArea()->viewport()->rect().contains(child->geometry()));
}

void TestChildWindow::sheetStandsBesideTheReport()
{
    QVERIFY(start({kSamples + "/atl1.mek"}));
    CChildFrame* child = activeChild();
    QVERIFY(child && child->recordSheet());
    auto* splitter = qobject_cast<QSplitter*>(child->widget());
    QVERIFY(splitter);
    QCOMPARE(splitter->widget(0), reportOf(child));
    QCOMPARE(splitter->widget(1), child->recordSheet());
    child->showMaximized();
    QTRY_VERIFY(child->recordSheet()->isVisible());
    // A splitter can squeeze a pane to nothing while it still counts as visible, so the width is
    // checked too.
    QVERIFY(child->recordSheet()->width() > 200);
    // Both are children of the splitter, so their positions share one origin. QRect::right() is
    // the last column inside the rectangle, x + width - 1, hence the sheet begins at or after it.
    QVERIFY(child->recordSheet()->x() >= reportOf(child)->geometry().right());
    // The keyboard stays with the report.
    QCOMPARE(child->widget()->focusProxy(), reportOf(child));
    QCOMPARE(child->recordSheet()->sheet().tonnage, 100);
    // With room for both, the report's lines are whole and the sheet has the rest.
    QTRY_COMPARE(reportOf(child)->horizontalScrollBar()->maximum(), 0);
    QVERIFY(child->recordSheet()->width() > reportOf(child)->width());

    // Too narrow for that: half each, and the report scrolls sideways.
    child->showNormal();
    child->resize(600, 500);
    // The two halves may differ by the handle's width and one pixel for rounding, since an odd
    // width cannot be halved exactly. The split settles only after the resize has been laid out,
    // so it is waited for.
    QTRY_VERIFY(std::abs(child->recordSheet()->width() - reportOf(child)->width()) <= splitter->handleWidth() + 1);
    QVERIFY(reportOf(child)->horizontalScrollBar()->maximum() > 0);
}

void TestChildWindow::tabGoesFromTheReportToTheSheet()
{
    QVERIFY(start({kSamples + "/atl1.mek"}));
    CChildFrame* child = activeChild();
    QVERIFY(child && child->recordSheet());
    VW_MechView* report = reportOf(child);
    QTRY_VERIFY(report->hasFocus());
    // Sent to whichever widget holds the focus, as a real key press would be, so the step to the
    // sheet is made by the focus chain itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(child->recordSheet()->hasFocus());
    // Its arrows walk the diagram from the head; Shift+Tab goes back.
    QCOMPARE(child->recordSheet()->focusLocation(), int(HD));
    QTest::keyClick(child->recordSheet(), Qt::Key_Down);
    QCOMPARE(child->recordSheet()->focusLocation(), int(CT));
    QTest::keyClick(child->recordSheet(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(report->hasFocus());
}

void TestChildWindow::atlasFiguresThroughTheSheet_data()
{
    // atl1.mek, a 100-ton design: front | rear armour as stored, and the structure table.
    QTest::addColumn<int>("location");
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("rear");
    QTest::addColumn<QString>("structure");
    QTest::addColumn<QString>("maxArmor");
    // The head is the exception: its maximum is 9 for a structure of 3, while in every other row
    // the maximum is twice the structure, as 42 is for 21.
    QTest::newRow("HD") << int(HD) << "9"
                        << "0"
                        << "3"
                        << "9";
    QTest::newRow("RT") << int(RT) << "32"
                        << "10"
                        << "21"
                        << "42";
    // The one torso row that is not full: 47 + 14 = 61 of 62. The side torsos reach their maximum,
    // 32 + 10 = 42.
    QTest::newRow("CT") << int(CT) << "47"
                        << "14"
                        << "31"
                        << "62";
    QTest::newRow("LT") << int(LT) << "32"
                        << "10"
                        << "21"
                        << "42";
    QTest::newRow("RA") << int(RA) << "34"
                        << "0"
                        << "17"
                        << "34";
    QTest::newRow("LA") << int(LA) << "34"
                        << "0"
                        << "17"
                        << "34";
    QTest::newRow("RL") << int(RL) << "41"
                        << "0"
                        << "21"
                        << "42";
    QTest::newRow("LL") << int(LL) << "41"
                        << "0"
                        << "21"
                        << "42";
}

void TestChildWindow::atlasFiguresThroughTheSheet()
{
    QFETCH(int, location);
    QFETCH(QString, front);
    QFETCH(QString, rear);
    QFETCH(QString, structure);
    QFETCH(QString, maxArmor);
    QVERIFY(start({kSamples + "/atl1.mek"}));
    RecordSheetView* sheet = activeChild()->recordSheet();
    activeChild()->showMaximized();
    QTRY_VERIFY(sheet->isVisible());

    // The figures are compared as the texts the sheet shows, so a change in how a number is
    // written fails here as well as a wrong number.
    const SheetLocationFigures& figures = sheet->locationFigures(location);
    QCOMPARE(figures.front, front);
    QCOMPARE(figures.rear, rear);
    QCOMPARE(figures.structure, structure);
    QCOMPARE(figures.maxArmor, maxArmor);
    QVERIFY(!figures.overMax);
    QCOMPARE(figures.fill, (front.toInt() + rear.toInt()) / maxArmor.toDouble());
    // Scrolled to where the shape is, the pointer finds it.
    sheet->verticalScrollBar()->setValue(0);
    // A round trip: the shape's centre goes from the sheet's coordinates to the viewport's, and
    // the hit test has to lead back to the same location. It fails if scale or scroll offset is
    // applied in one direction only.
    QCOMPARE(sheet->locationAt(sheet->sheetToViewport(figures.shape.center())), location);
}

void TestChildWindow::recordSheetTogglesPerWindowAndNewWindowsFollow()
{
    CMainFrame* frame = start({kSamples + "/atl1.mek"});
    QVERIFY(frame);
    QVERIFY(m_app.OpenDocumentFile(kSamples + "/awe1.mek"));
    CChildFrame* atlas = childFor(QStringLiteral("atl1.mek"));
    CChildFrame* awesome = childFor(QStringLiteral("awe1.mek"));
    QVERIFY(atlas && awesome);
    QCOMPARE(activeChild(), awesome);
    // Fetched with awe1.mek active, the window opened last, so the state checked next and the
    // trigger below are that window's.
    QAction* item = recordSheetItem(frame);
    QVERIFY(item);
    QVERIFY(item->isEnabled() && item->isCheckable() && item->isChecked());
    QVERIFY(m_app.settings().recordSheetShown());

    // Off in the active window only, and remembered.
    item->trigger();
    QVERIFY(!awesome->isRecordSheetShown());
    // isHidden() tells whether the sheet itself was hidden, whereas isVisible() is also false when
    // a window around it is not showing. That lets the sheets of windows in the background be
    // checked too.
    QVERIFY(awesome->recordSheet()->isHidden());
    QVERIFY(atlas->isRecordSheetShown());
    QVERIFY(!atlas->recordSheet()->isHidden());
    QVERIFY(!m_app.settings().recordSheetShown());
    QVERIFY(!recordSheetItem(frame)->isChecked());
    atlas->activateFrame();
    // The stored choice is off by now, so a checked item shows that the mark follows the active
    // window and not the setting.
    QVERIFY(recordSheetItem(frame)->isChecked());

    // A new window on a document and a newly opened file follow the last choice.
    frame->commandRouter()->action(ID_WINDOW_NEW)->trigger();
    // The new window shares the document, so childFor() could return either of the two; the active
    // window is the new one.
    QCOMPARE(activeChild()->document(), atlas->document());
    QVERIFY(activeChild() != atlas);
    QVERIFY(!activeChild()->isRecordSheetShown());
    QVERIFY(activeChild()->recordSheet()->isHidden());
    QVERIFY(m_app.OpenDocumentFile(kSamples + "/cmd1.mek"));
    CChildFrame* commando = activeChild();
    QVERIFY(commando->recordSheet()->isHidden());
    QVERIFY(!recordSheetItem(frame)->isChecked());

    // On again, by the menu item, in the window where it is chosen.
    recordSheetItem(frame)->trigger();
    QVERIFY(!commando->recordSheet()->isHidden());
    QVERIFY(m_app.settings().recordSheetShown());
    // The stored choice is on again, yet this window stays as it was set: the choice is for
    // windows made later and does not reach back to open ones.
    QVERIFY(awesome->recordSheet()->isHidden());
    QVERIFY(!atlas->recordSheet()->isHidden());
}

void TestChildWindow::lastChoiceOutlivesARestart()
{
    QVERIFY(start({kSamples + "/atl1.mek"}));
    QVERIFY(activeChild()->isRecordSheetShown());
    m_app.mainFrame()->commandRouter()->dispatch(ID_VIEW_RECORD_SHEET);
    QVERIFY(!activeChild()->isRecordSheetShown());
    // Stands for quitting. The application object itself lives on, so what the next start shows
    // has come through the exit and start code.
    cleanup();

    QVERIFY(start({kSamples + "/atl1.mek"}));
    QVERIFY(!activeChild()->isRecordSheetShown());
    QVERIFY(activeChild()->recordSheet()->isHidden());
    // Turned on again so that both values are seen to survive a restart; the last start then
    // differs from the one before it only by this choice.
    m_app.mainFrame()->commandRouter()->dispatch(ID_VIEW_RECORD_SHEET);
    cleanup();

    QVERIFY(start({kSamples + "/atl1.mek"}));
    QVERIFY(activeChild()->isRecordSheetShown());
}

void TestChildWindow::themeFromTheViewMenuOutlivesARestart()
{
    // Taken before the viewer starts and a theme can be applied, since this is what the System
    // entry has to bring back at the end.
    const QPalette platform = QApplication::palette();
    const QString platformStyle = QApplication::style()->name();
    const auto choose = [this](const QString& entry) {
        QMenu* menu = m_app.mainFrame()->themeMenu();
        menu->popup(QPoint(0, 0)); // which checks the current choice
        for (QAction* item : menu->actions()) {
            // The entry is the item's full text with its mnemonic mark, as in "&Dark"; a text that
            // matches nothing triggers nothing, and the checks after the call then fail.
            if (item->text() == entry)
                item->trigger();
        }
        menu->hide();
    };
    const auto checked = [this] {
        QMenu* menu = m_app.mainFrame()->themeMenu();
        menu->popup(QPoint(0, 0));
        menu->hide();
        // An empty text when no entry is checked, so the comparison fails and prints what it
        // found.
        for (QAction* item : menu->actions()) {
            if (item->isChecked())
                return item->text();
        }
        return QString();
    };

    QVERIFY(start({kSamples + "/atl1.mek"}));
    QCOMPARE(checked(), QStringLiteral("&System"));
    choose(QStringLiteral("&Dark"));
    QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    const QColor darkPaper = Theme::palette(ThemeChoice::Dark).color(QPalette::Base);
    QCOMPARE(QApplication::palette().color(QPalette::Base), darkPaper);
    // The open window's surfaces follow at once.
    QTRY_COMPARE(reportOf(activeChild())->palette().color(QPalette::Base), darkPaper);
    // The windows' own palettes are waited for, whereas the application's is compared directly
    // just after the choice.
    QTRY_COMPARE(activeChild()->recordSheet()->palette().color(QPalette::Base), darkPaper);
    QCOMPARE(m_app.settings().theme(), QStringLiteral("Dark"));
    cleanup();

    // The next start begins dark, before its first window.
    QVERIFY(start({kSamples + "/atl1.mek"}));
    // Compared straight after the start, without waiting, because the palette must already be in
    // place.
    QCOMPARE(QApplication::palette().color(QPalette::Base), darkPaper);
    QCOMPARE(checked(), QStringLiteral("&Dark"));
    choose(QStringLiteral("&Light"));
    QCOMPARE(QApplication::palette().color(QPalette::Window),
             Theme::palette(ThemeChoice::Light).color(QPalette::Window));
    // System gives back what the platform gave.
    choose(QStringLiteral("&System"));
    QCOMPARE(QApplication::style()->name(), platformStyle);
    QCOMPARE(QApplication::palette().color(QPalette::Base), platform.color(QPalette::Base));
    QCOMPARE(QApplication::palette().color(QPalette::Highlight), platform.color(QPalette::Highlight));
    QCOMPARE(m_app.settings().theme(), QStringLiteral("System"));
}

void TestChildWindow::dropRepaintsReportAndSheet()
{
    QVERIFY(start({kSamples + "/atl1.mek"}));
    CChildFrame* child = activeChild();
    child->showMaximized();
    RecordSheetView* sheet = child->recordSheet();
    QTRY_VERIFY(sheet->isVisible());
    // Taken once the window is maximized and the sheet is visible, and the window keeps its size
    // from here on, so a difference afterwards comes from what is drawn.
    const QImage before = sheet->viewport()->grab().toImage();
    QCOMPARE(sheet->locationFigures(CT).front, QStringLiteral("47"));

    QVERIFY(dropFiles(reportOf(child)->viewport(), {kSamples + "/cmd1.mek"}));

    // The drop loads into the window it lands on: the same child is active, now with the dropped
    // file's name in its title.
    QCOMPARE(activeChild(), child);
    QVERIFY2(child->windowTitle().endsWith(QStringLiteral(" - cmd1.mek")), qPrintable(child->windowTitle()));
    QCOMPARE(sheet->sheet().tonnage, 25);
    QCOMPARE(sheet->locationFigures(CT).structure, QStringLiteral("8"));
    QVERIFY(sheet->viewport()->grab().toImage() != before);
    QVERIFY(m_messages->messages.isEmpty());
}

void TestChildWindow::failedOpenKeepsTheActiveWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << "gone.mek" << false << "no such file";
    QTest::newRow("damaged file") << "atl7.mek" << true << "its ammunition list claims 99 entries, at most 32";
}

void TestChildWindow::failedOpenKeepsTheActiveWindow()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    MekBuilder damaged;
    damaged.ammoCountOverride = 99;
    // filePath() only puts the name together, so the missing file's path lies in a folder that
    // exists but does not hold it. The damaged file is written with the count of 99 set above,
    // over the limit of 32 that the message names.
    const QString path = exists ? writeMek(dir, name, damaged) : dir.filePath(name);
    QVERIFY(start({kSamples + "/atl1.mek"}));
    QVERIFY(m_app.OpenDocumentFile(kSamples + "/awe1.mek"));
    QVERIFY(m_app.OpenDocumentFile(kSamples + "/cmd1.mek"));
    // The middle one of the three opened: activating the first or the latest window after the
    // failure would be noticed.
    CChildFrame* reading = childFor(QStringLiteral("awe1.mek"));
    reading->activateFrame();
    QCOMPARE(activeChild(), reading);

    QVERIFY(!m_app.OpenDocumentFile(path));

    QCOMPARE(m_messages->texts().last(), "Unable to open " + path + ": " + reason);
    // No window is left behind for the file that failed.
    QCOMPARE(children().size(), 3);
    QCOMPARE(activeChild(), reading);
    // The frame and Qt's MDI area are each asked for the active window, so the two cannot drift
    // apart unnoticed.
    QCOMPARE(m_app.mainFrame()->mdiArea()->activeSubWindow(), reading);
}

void TestChildWindow::newWindowsCascadeWithinTheArea()
{
    // Three from the command line (placed when the window first shows) and two opened later.
    CMainFrame* frame =
        startViewer(m_app, m_messages, {kSamples + "/atl1.mek", kSamples + "/awe1.mek", kSamples + "/cmd1.mek"});
    QVERIFY(frame);
    QVERIFY(m_app.OpenDocumentFile(kSamples + "/drw1.mek"));
    QVERIFY(m_app.OpenDocumentFile(kSamples + "/tbr1.mek"));
    const QRect area = frame->mdiArea()->viewport()->rect();
    // The list is given in the order in which the windows should cascade, which differs between
    // the two calls. QCOMPARE and QVERIFY return from the function they stand in, here the lambda,
    // so a failure does not end the test by itself.
    const auto cascaded = [&area](const QList<QMdiSubWindow*>& windows) {
        QCOMPARE(windows.size(), 5);
        QCOMPARE(windows.first()->pos(), area.topLeft());
        for (qsizetype i = 0; i < windows.size(); ++i) {
            const QRect shown = windows.at(i)->geometry();
            QVERIFY2(area.contains(shown), qPrintable(QStringLiteral("window %1 at %2,%3 %4x%5")
                                                          .arg(i)
                                                          .arg(shown.x())
                                                          .arg(shown.y())
                                                          .arg(shown.width())
                                                          .arg(shown.height())));
            // Each below and to the right of the one before, so every title bar shows.
            if (i > 0) {
                const QPoint before = windows.at(i - 1)->pos();
                QVERIFY(shown.x() > before.x() && shown.y() > before.y());
                // The step is as far across as down, so the title bars lie on a diagonal; its size
                // may differ from pair to pair.
                QCOMPARE(shown.x() - before.x(), shown.y() - before.y());
            }
        }
    };
    cascaded(frame->mdiArea()->subWindowList(QMdiArea::CreationOrder));
    // Stops the test after a failure inside the lambda, before the windows are moved about.
    if (QTest::currentTestFailed())
        return;

    // Moved and made as large as they would be, then Window > Cascade: inside the area again,
    // the active window last.
    for (QMdiSubWindow* window : frame->mdiArea()->subWindowList())
        window->setGeometry(QRect(QPoint(200, 150), window->sizeHint()));
    // subWindowList() lists by creation unless told otherwise, so at(1) is the same window before
    // and after it is raised. As it was neither first nor last made, cascading by creation order
    // would not put it last.
    frame->mdiArea()->setActiveSubWindow(frame->mdiArea()->subWindowList().at(1));
    frame->commandRouter()->action(ID_WINDOW_CASCADE)->trigger();
    cascaded(frame->mdiArea()->subWindowList(QMdiArea::StackingOrder));
    QCOMPARE(frame->mdiArea()->subWindowList(QMdiArea::StackingOrder).constLast(),
             frame->mdiArea()->subWindowList().at(1));
}

void TestChildWindow::startWindowsRefitUntilTheUserMovesThem()
{
    CMainFrame* frame = startViewer(m_app, m_messages, {kSamples + "/tbr1.mek", kSamples + "/cmd1.mek"});
    QVERIFY(frame);
    QMdiSubWindow* first = childFor(QStringLiteral("tbr1.mek"));
    QMdiSubWindow* moved = childFor(QStringLiteral("cmd1.mek"));
    QVERIFY(first && moved);
    // Stands in for the user's drag, and its new geometry is kept as the one that must survive the
    // frame's change of size.
    moved->move(moved->pos() + QPoint(40, 10));
    const QRect arranged = moved->geometry();

    // A smaller frame: the untouched window fits the new area; the moved one stays as it is.
    frame->showNormal();
    frame->resize(1000, 600);
    const QRect area = frame->mdiArea()->viewport()->rect();
    // The moved window now reaches past the area's right edge, so refitting would have to change
    // it; without this the last comparison could hold by chance.
    QTRY_VERIFY(area.width() < arranged.right());
    QTRY_VERIFY(area.contains(first->geometry()));
    QCOMPARE(first->pos(), area.topLeft());
    QCOMPARE(moved->geometry(), arranged);
}

// The test object is built with a CViewerApp, so QTEST_MAIN, which makes its object without
// arguments, would not do.
TALLY_VIEWER_TEST_MAIN(TestChildWindow)

#include "ChildWindowTest.moc"
