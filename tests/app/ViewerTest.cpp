// The viewer as a user meets it: start-up with and without a file, titles, menus, commands
// and their enabling, the Window menu, the toolbar, the About box, the Open dialog, drops on
// the main window, and that no command ever writes a .mek file.
#include "GuiTestSupport.h"
#include "StartViewer.h"
#include "ViewerTestMain.h"

#include "CAboutDialog.h"
#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CViewerApp.h"
#include "CommandIds.h"
#include "CommandRouter.h"
#include "DO_MechDoc.h"
#include "MdiChildFrame.h"
#include "MultiDocTemplate.h"
#include "RecordingSurface.h"
#include "VW_MechView.h"

#include <QActionGroup>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace {

const QString kSamples = QStringLiteral(TALLY_SAMPLES_DIR);

// Reads the entries the bar holds at this moment without testing their visibility, so the
// comparisons below prove that a menu was removed, not that it was merely hidden.
QStringList menuTitles(QMainWindow* window)
{
    QStringList titles;
    for (QAction* action : window->menuBar()->actions())
        titles << action->text();
    return titles;
}

// The popup of the menu bar entry `title`, shown and closed again so that it updates.
QMenu* openedMenu(QMainWindow* window, const QString& title)
{
    // `popup` returns at once, unlike `exec`, so the menu can be hidden again straight away and no
    // test blocks on it. The result is null when the bar has no menu of that exact title, and
    // callers that chain on it rely on the title being there.
    for (QAction* action : window->menuBar()->actions()) {
        if (action->text() == title && action->menu()) {
            QMenu* menu = action->menu();
            menu->popup(QPoint(0, 0));
            menu->hide();
            return menu;
        }
    }
    return nullptr;
}

QAction* itemOf(QMenu* menu, const QString& text)
{
    // The text has to match in full, mnemonic `&` and dots included. Null means that the menu
    // holds no such entry, which the tests use to tell a removed command from a disabled one.
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The report lines the core draws for a file, to compare with what the viewer drew.
int reportLinesOf(const QString& path)
{
    // A document of its own, apart from the application's, so the count does not depend on what
    // the viewer has loaded or painted.
    DO_MechDoc doc;
    if (!doc.OnOpenDocument(path))
        return -1;
    RecordingSurface surface;
    doc.DrawReport(surface);
    return static_cast<int>(surface.lines.size());
}

} // namespace

// Runs every test against one shared `CViewerApp`. A test begins with `start`, which brings the
// viewer up with a given command line, and `cleanup` takes it down again, so no test may count on
// windows or documents of an earlier one. Message boxes end up in `m_messages`, where a test reads
// their texts. Commands are driven through menus, the router, keys and drops, and the results are
// read from window titles, child windows and documents.
class TestViewer : public QObject {
    Q_OBJECT

public:
    explicit TestViewer(CViewerApp& app) : m_app(app) {}

private Q_SLOTS:
    void cleanup();

    void startWithoutFileOpensNothingAndSaysHowToOpen();
    void startWithFileShowsItsReport();
    void startWithFileThatCannotBeOpenedEnds_data();
    void startWithFileThatCannotBeOpenedEnds();
    void openingAnOpenFileAgainActivatesItsWindow();
    void menusFollowTheActiveWindow();
    void printIsOneCommandInMenuToolbarAndKeys();
    void newWindowNumbersTheCaptions();
    void maximisedChildShowsItsCaptionInBrackets();
    void windowMenuListsTheChildWindows();
    void toolbarShowsThreeButtonsAndHides();
    void aboutBoxShowsNameAndVersion();
    void openDialogOffersMechFilesAndOpensTheChoice();
    void filesDroppedOnTheMainWindowAllOpen();
    void noCommandChangesAnOpenFile();
    void windowMenuMarksOnlyTheActiveWindowAndNumbersNine();
    void titleShowsTheNameAfterTheLastSlash();
    void fileDialogsAreReadableAndKeepTheirSize_data();
    void fileDialogsAreReadableAndKeepTheirSize();

private:
    CMainFrame* start(const QStringList& commandLine);
    // The list comes in creation order, `QMdiArea`'s default, so `at(0)` stays the first window
    // opened whichever one is active.
    QList<QMdiSubWindow*> children() const { return m_app.mainFrame()->mdiArea()->subWindowList(); }
    DO_MechDoc* activeDocument() const;
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier);

    // Held by reference and not owned: the application has to outlive the test object.
    CViewerApp& m_app;
    // Handed to `startViewer` by `start` and dropped in `cleanup`, so it is valid only between the
    // two.
    std::unique_ptr<MessageRecorder> m_messages;
};

// Qt Test runs this after each test function, failed ones included. The order matters: the
// application shuts down first, then the objects it left to `deleteLater` are destroyed, because
// no event loop runs here to do that before the next test starts. The recorder goes last, so it is
// still there during the shutdown.
void TestViewer::cleanup()
{
    m_app.ExitInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_messages.reset();
}

CMainFrame* TestViewer::start(const QStringList& commandLine) { return startViewer(m_app, m_messages, commandLine); }

DO_MechDoc* TestViewer::activeDocument() const
{
    // Without a child window there is no document and the result is null. The cast is unchecked
    // and relies on the viewer's documents all being `DO_MechDoc`.
    MdiChildFrame* child = m_app.mainFrame()->activeChild();
    return child ? static_cast<DO_MechDoc*>(child->document()) : nullptr;
}

// Sends the key to the main frame, whichever child has the focus, so it has to work as a shortcut
// of the whole window. Ctrl is the default modifier: `pressKey(Qt::Key_N)` means Ctrl+N.
void TestViewer::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_app.mainFrame(), key, modifiers);
}

void TestViewer::startWithoutFileOpensNothingAndSaysHowToOpen()
{
    CMainFrame* frame = start({});
    QVERIFY(frame);
    QVERIFY(children().isEmpty());
    QCOMPARE(frame->windowTitle(), QStringLiteral("Tallyscope"));
    QLabel* hint = frame->openHint();
    // The `QTRY_` macros keep the event loop running until the condition holds or a timeout
    // passes, which suits changes that arrive with a later event, such as showing the hint or
    // deleting a closed window.
    QTRY_VERIFY(hint->isVisible());
    QCOMPARE(hint->text(), QStringLiteral("Open a variant with Ctrl+O, by dropping a .mek file here, or by "
                                          "double-clicking it in the Variant Tree."));
    // On the area, whole, and in its middle.
    const QRect area = frame->mdiArea()->viewport()->rect();
    QVERIFY(area.contains(hint->geometry()));
    QVERIFY(hint->geometry().contains(area.center()));
    // A label lower than its size hint would cut off wrapped lines of the text.
    QVERIFY(hint->sizeHint().height() <= hint->height());

    // No menu offers New; its key does, and the line goes while a window is open.
    pressKey(Qt::Key_N);
    QCOMPARE(children().size(), 1);
    QCOMPARE(frame->mdiArea()->currentSubWindow()->windowTitle(), QStringLiteral("Tallys1"));
    QCOMPARE(frame->windowTitle(), QStringLiteral("Tallyscope - Tallys1"));
    // A new document has no report at all, so its height is 0 and not the one spare line that a
    // loaded report gets.
    QCOMPARE(activeDocument()->ReportHeight(), 0);
    QTRY_VERIFY(!hint->isVisible());
    frame->commandRouter()->action(ID_FILE_CLOSE)->trigger();
    QTRY_VERIFY(children().isEmpty());
    QTRY_VERIFY(hint->isVisible());
    QVERIFY(m_messages->messages.isEmpty());
}

void TestViewer::startWithFileShowsItsReport()
{
    const QString path = kSamples + "/atl1.mek";
    CMainFrame* frame = start({path});
    QVERIFY(frame);
    QCOMPARE(children().size(), 1);
    QCOMPARE(frame->windowTitle(), QStringLiteral("Tallyscope - Atlas AS7-D - atl1.mek"));
    QCOMPARE(children().first()->windowTitle(), QStringLiteral("Atlas AS7-D - atl1.mek"));

    auto* view = qobject_cast<VW_MechView*>(static_cast<MdiChildFrame*>(children().first())->view()->widget());
    QVERIFY(view);
    // Rendering into a pixmap makes the view paint now, so the heights below are read after the
    // report has been drawn.
    view->grab();
    const int lines = reportLinesOf(path);
    // This also catches the -1 of a failed load. Without it, (-1 + 1) * 16 would give 0, the very
    // height of an empty document, and the comparison below could pass with nothing loaded.
    QVERIFY(lines > 10);
    // A report takes 16 units a line plus one line more: 40 lines would give 41 * 16 = 656. The
    // view's scroll range has to agree with the document, or the end of the report could not be
    // reached.
    QCOMPARE(activeDocument()->ReportHeight(), (lines + 1) * 16);
    QCOMPARE(view->scrollSizes().total.height(), (lines + 1) * 16);
}

void TestViewer::startWithFileThatCannotBeOpenedEnds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    // Each row gives a file name and the reason expected at the end of the message.
    QTest::newRow("missing") << "gone.mek"
                             << "no such file";
    QTest::newRow("not a .mek") << "atl1.mek.bak"
                                << "not a .mek file";
}

void TestViewer::startWithFileThatCannotBeOpenedEnds()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // Only the second row gets a file, and its content is a valid variant, so the name alone can
    // be the reason for the refusal. The first row's path stays without a file.
    if (name.endsWith(QLatin1String(".bak")))
        QVERIFY(QFile::copy(kSamples + "/atl1.mek", path));

    QVERIFY(!start({path}));

    // One box: which file, and why.
    QCOMPARE(m_messages->texts(), QStringList{"Unable to open " + path + ": " + reason});
    // The frame object exists even after a failed start, so it is its visibility that has to be
    // checked.
    QVERIFY(!m_app.mainFrame()->isVisible());
    QVERIFY(children().isEmpty());
}

void TestViewer::openingAnOpenFileAgainActivatesItsWindow()
{
    QVERIFY(start({kSamples + "/atl1.mek"}));
    Document* atlas = activeDocument();
    // With a second file in front, the return of the first to the front can be observed; with one
    // window the test would prove nothing.
    QVERIFY(m_app.OpenDocumentFile(kSamples + "/atl2.mek"));
    QVERIFY(activeDocument() != atlas);

    // The same file by another spelling: the detour through `..` has to be resolved before paths
    // are compared, or a second document would open.
    QCOMPARE(m_app.OpenDocumentFile(kSamples + "/../samples/atl1.mek"), atlas);

    QCOMPARE(children().size(), 2);
    QCOMPARE(activeDocument(), atlas);
    QCOMPARE(m_app.docTemplate()->documents().size(), 2);
}

void TestViewer::menusFollowTheActiveWindow()
{
    CMainFrame* frame = start({});
    QVERIFY(frame);
    // An empty document (Ctrl+N's) has nothing to copy, so no Edit menu.
    const QStringList withEmptyDocument{"&File", "&View", "&Window", "&Help"};
    const QStringList withDocument{"&File", "&Edit", "&View", "&Window", "&Help"};
    const QStringList withoutDocument{"&File", "&View", "&Help"};
    QCOMPARE(menuTitles(frame), withoutDocument);
    pressKey(Qt::Key_N);
    QCOMPARE(menuTitles(frame), withEmptyDocument);
    QVERIFY(itemOf(openedMenu(frame, "&File"), "&Close"));

    frame->commandRouter()->action(ID_FILE_CLOSE)->trigger();
    QTRY_VERIFY(children().isEmpty());
    QCOMPARE(menuTitles(frame), withoutDocument);
    QCOMPARE(frame->windowTitle(), QStringLiteral("Tallyscope"));
    QMenu* file = openedMenu(frame, "&File");
    // Commands that need a document leave the menu altogether instead of turning grey, hence the
    // test for null.
    QVERIFY(!itemOf(file, "&Close"));
    QVERIFY(!itemOf(file, "&Print..."));
    QVERIFY(itemOf(file, "&Open..."));
    // No file has been opened in this test so far, as Ctrl+N's document has none, so the entry
    // stands there disabled.
    QVERIFY(!itemOf(file, "Recent File")->isEnabled());

    QVERIFY(m_app.OpenDocumentFile(kSamples + "/awe1.mek"));
    QCOMPARE(menuTitles(frame), withDocument);

    // A key that two items of one menu share only moves between them: every item's own.
    for (const QString& title : withDocument) {
        // Filled anew for each menu, since the same letter may serve in two different menus.
        QHash<QChar, QString> taken;
        for (QAction* item : openedMenu(frame, title)->actions()) {
            const qsizetype mark = item->text().indexOf(QLatin1Char('&'));
            if (item->isSeparator() || !item->isVisible() || mark < 0 || mark + 1 >= item->text().size())
                continue;
            // Mnemonics ignore case, so letters are compared in lower case: `&Print...` takes p,
            // `P&rint Setup...` takes r and `Print Pre&view` takes v.
            const QChar key = item->text().at(mark + 1).toLower();
            QVERIFY2(!taken.contains(key), qPrintable(title + ": " + taken.value(key) + " and " + item->text()));
            taken.insert(key, item->text());
        }
    }
}

void TestViewer::printIsOneCommandInMenuToolbarAndKeys()
{
    CMainFrame* frame = start({kSamples + "/atl1.mek"});
    QVERIFY(frame);
    QMenu* file = openedMenu(frame, "&File");
    QAction* print = itemOf(file, "&Print...");
    QVERIFY(print);
    QCOMPARE(print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QVERIFY(print->isEnabled());
    QVERIFY(itemOf(file, "Print Pre&view")->isEnabled());
    // The toolbar has a widget for `print` only if it holds this very action object, so this
    // proves that menu and button share one command and one enabled state.
    QVERIFY(frame->toolBar()->widgetForAction(print)->isEnabled());
    QVERIFY(itemOf(file, "&Open...")->isEnabled());
    QVERIFY(itemOf(file, "&Close")->isEnabled());
    QVERIFY(itemOf(file, "P&rint Setup...")->isEnabled());

    // No printer here (see main): the key prints nothing and says so.
    QSignalSpy triggered(print, &QAction::triggered);
    pressKey(Qt::Key_P);
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(m_messages->messages.size(), 1);
    QVERIFY(m_messages->texts().first().startsWith("No printer is installed"));
    // The failed print must not have left a further child window behind.
    QCOMPARE(children().size(), 1);

    // An empty document has nothing to print: all three are off together.
    pressKey(Qt::Key_N, Qt::ControlModifier);
    // The menu is not opened again before this check: the command has to be switched off when the
    // active window changes, or button and key would stay live.
    QVERIFY(!print->isEnabled());
    QVERIFY(!frame->toolBar()->widgetForAction(print)->isEnabled());
    // A disabled action does not react to its shortcut, so the count stays at 1.
    pressKey(Qt::Key_P);
    QCOMPARE(triggered.count(), 1);
}

void TestViewer::newWindowNumbersTheCaptions()
{
    CMainFrame* frame = start({kSamples + "/atl1.mek"});
    QVERIFY(frame);
    Document* atlas = activeDocument();
    frame->commandRouter()->action(ID_WINDOW_NEW)->trigger();

    QCOMPARE(children().size(), 2);
    // Once a document has two windows, the first caption gets its number as well, not just the new
    // one.
    QCOMPARE(children().at(0)->windowTitle(), QStringLiteral("Atlas AS7-D - atl1.mek:1"));
    QCOMPARE(children().at(1)->windowTitle(), QStringLiteral("Atlas AS7-D - atl1.mek:2"));
    QCOMPARE(activeDocument(), atlas);
    // The frame names the document, so the window's number stays out of its title.
    QCOMPARE(frame->windowTitle(), QStringLiteral("Tallyscope - Atlas AS7-D - atl1.mek"));
    QCOMPARE(atlas->views().size(), 2);

    children().at(1)->close();
    QTRY_COMPARE(children().size(), 1);
    // With one window left the number goes away again, which means that closing a window has to
    // refresh the captions of the others.
    QCOMPARE(children().at(0)->windowTitle(), QStringLiteral("Atlas AS7-D - atl1.mek"));
}

void TestViewer::maximisedChildShowsItsCaptionInBrackets()
{
    CMainFrame* frame = start({kSamples + "/atl1.mek"});
    QVERIFY(frame);
    QMdiSubWindow* child = children().first();

    child->showMaximized();
    // The brackets go around the child's caption, with the program name left outside. The title
    // follows the change of window state, which may take an event or two, hence the retry.
    QTRY_COMPARE(frame->windowTitle(), QStringLiteral("Tallyscope - [Atlas AS7-D - atl1.mek]"));
    child->showNormal();
    QTRY_COMPARE(frame->windowTitle(), QStringLiteral("Tallyscope - Atlas AS7-D - atl1.mek"));
}

void TestViewer::windowMenuListsTheChildWindows()
{
    CMainFrame* frame = start({kSamples + "/atl1.mek"});
    QVERIFY(frame);
    QVERIFY(m_app.OpenDocumentFile(kSamples + "/awe1.mek"));

    QMenu* window = openedMenu(frame, "&Window");
    QStringList items;
    for (QAction* action : window->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    // Seven entries, separators included, come before the windows, so index 7 below is the first
    // window. The windows follow in the order they were opened.
    QCOMPARE(items, (QStringList{"&New Window", "&Cascade", "&Tile", "&Arrange Icons", "-", "Co&mpare...", "-",
                                 "&1 Atlas AS7-D - atl1.mek", "&2 " + children().at(1)->windowTitle()}));
    // The file opened last is the active one and so carries the mark.
    QVERIFY(window->actions().constLast()->isChecked());

    // Choosing an entry activates its window.
    window->actions().at(7)->trigger();
    QCOMPARE(frame->mdiArea()->currentSubWindow(), children().at(0));

    itemOf(window, "&Tile")->trigger();
    // Tiling two windows stacks them: each has the full width of the area, and the bottom edge of
    // the first meets the top edge of the second.
    QCOMPARE(children().at(0)->width(), frame->mdiArea()->viewport()->width());
    QCOMPARE(children().at(0)->y() + children().at(0)->height(), children().at(1)->y());
    itemOf(window, "&Cascade")->trigger();
    QVERIFY(children().at(0)->pos() != children().at(1)->pos());
}

void TestViewer::toolbarShowsThreeButtonsAndHides()
{
    CMainFrame* frame = start({kSamples + "/atl1.mek"});
    QVERIFY(frame);
    QToolBar* bar = frame->toolBar();
    QStringList layout;
    // The tooltips stand in for the buttons here, with `-` for a separator, so order and grouping
    // are checked in one comparison.
    for (QAction* action : bar->actions())
        layout << (action->isSeparator() ? QStringLiteral("-") : action->toolTip());
    QCOMPARE(layout, (QStringList{"Open", "-", "Print", "-", "About"}));
    QCOMPARE(bar->allowedAreas(), Qt::AllToolBarAreas);
    QVERIFY(bar->isFloatable());

    QAction* toggle = itemOf(openedMenu(frame, "&View"), "&Toolbar");
    QVERIFY(toggle->isChecked());
    toggle->trigger();
    // `isHidden` tells whether the bar itself was hidden, whereas `isVisible` would also depend on
    // its parent windows.
    QVERIFY(bar->isHidden());
    // Opening the menu again refreshes the tick, which has to follow the bar.
    QVERIFY(!itemOf(openedMenu(frame, "&View"), "&Toolbar")->isChecked());
    toggle->trigger();
    QVERIFY(!bar->isHidden());
    QVERIFY(itemOf(openedMenu(frame, "&View"), "&Toolbar")->isChecked());
}

void TestViewer::aboutBoxShowsNameAndVersion()
{
    CMainFrame* frame = start({});
    QVERIFY(frame);
    QStringList texts;
    bool closedByOk = false;
    // Set up before the click, because the box is modal and has to be read and closed while it is
    // up. The results are kept outside the lambda and checked once the box is gone.
    const auto handler = whenModalShows([&](QWidget* modal) {
        for (const QLabel* label : modal->findChildren<QLabel*>()) {
            // A label with neither text nor picture adds nothing, so the count of six below covers
            // just what the user can see.
            if (!label->text().isEmpty())
                texts << label->text();
            else if (!label->pixmap().isNull())
                texts << QStringLiteral("<icon>");
        }
        auto* about = qobject_cast<QDialog*>(modal);
        for (QPushButton* button : modal->findChildren<QPushButton*>()) {
            // The button must also be the default one, so that Enter closes the box too.
            if (button->text() == QStringLiteral("OK") && button->isDefault()) {
                QTest::mouseClick(button, Qt::LeftButton);
                closedByOk = about && !about->isVisible();
            }
        }
    });

    QAction* about = frame->commandRouter()->action(ID_APP_ABOUT);
    QTest::mouseClick(frame->toolBar()->widgetForAction(about), Qt::LeftButton);

    QVERIFY(closedByOk);
    QVERIFY(texts.contains(QStringLiteral("<icon>")));
    QVERIFY(texts.contains(QStringLiteral("Tallyscope v1.0")));
    QCOMPARE(texts.size(), 6);
}

void TestViewer::openDialogOffersMechFilesAndOpensTheChoice()
{
    QTemporaryDir dir;
    // The upper-case extension checks that the `*.mek` filter ignores case, even where file names
    // do not. `notes.txt` holds a real variant, so the filter has to reject it by name.
    const QString shouted = dir.filePath(QStringLiteral("ATL1.MEK"));
    QVERIFY(QFile::copy(kSamples + "/atl1.mek", shouted));
    QVERIFY(QFile::copy(kSamples + "/atl2.mek", dir.filePath(QStringLiteral("notes.txt"))));
    CMainFrame* frame = start({});
    QVERIFY(frame);
    QString title;
    QStringList filters;
    QStringList listed;
    QStringList shownWhole;
    int cut = 0;
    // Starts at a value other than the expected one, so the check below fails if the dialog never
    // came up.
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    const auto handler = whenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // Any other modal window is closed, so that the test fails on its checks instead of
        // hanging.
        if (!dialog) {
            modal->close();
            return;
        }
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        mode = dialog->fileMode();
        dialog->setDirectory(dir.path());
        // What the first filter lets through in that folder (the folder is read in the
        // background).
        if (auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"))) {
            if (QTest::qWaitFor([list] { return list->model()->rowCount(list->rootIndex()) > 0; }))
                for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
                    listed << list->model()->index(row, 0, list->rootIndex()).data().toString();
        }
        // In the detail view, a file's size, type and date show whole.
        dialog->setViewMode(QFileDialog::Detail);
        // `listView`, `treeView` and `fileNameEdit` are the object names inside Qt's own file
        // dialog. A native system dialog has no such children, and the checks on their contents
        // would then fail.
        if (auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
            const QModelIndex root = details->rootIndex();
            if (QTest::qWaitFor([&] { return details->model()->rowCount(root) > 0; })) {
                const QFontMetrics metrics(details->font());
                for (int column = 1; column <= 3; ++column) {
                    const QString text = details->model()->index(0, column, root).data().toString();
                    // Counts the columns whose text is wider than the column itself. Column 0, the
                    // name, is left out.
                    cut += metrics.horizontalAdvance(text) > details->header()->sectionSize(column) ? 1 : 0;
                    shownWhole << text;
                }
            }
        }
        // Typed as a user would, then Enter.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            // The bare name is enough because the dialog was pointed at the folder above.
            QTest::keyClicks(name, QFileInfo(shouted).fileName());
            QTest::keyClick(name, Qt::Key_Return);
        }
        // Still visible means that Enter did not accept the file; rejecting ends the modal loop,
        // so the checks after it can report the failure.
        if (dialog->isVisible())
            dialog->reject();
    });

    pressKey(Qt::Key_O);

    QCOMPARE(title, QStringLiteral("Open"));
    QCOMPARE(filters, (QStringList{"MW2 Mercenaries mech (*.mek)", "All Files (*.*)"}));
    QCOMPARE(mode, QFileDialog::ExistingFile);
    QCOMPARE(listed, QStringList{"ATL1.MEK"});
    QCOMPARE(shownWhole.size(), 3);
    QVERIFY2(cut == 0, qPrintable(shownWhole.join(", ")));
    QCOMPARE(frame->windowTitle(), QStringLiteral("Tallyscope - Atlas AS7-D - ATL1.MEK"));
    QCOMPARE(children().size(), 1);
}

void TestViewer::filesDroppedOnTheMainWindowAllOpen()
{
    CMainFrame* frame = start({});
    QVERIFY(frame);
    const QStringList files{kSamples + "/atl1.mek", kSamples + "/awe1.mek", kSamples + "/cmd1.mek"};

    // Dropped on the toolbar, a child of the frame, to show that drops work there too. The last
    // file of the list ends up in front.
    QVERIFY(dropFiles(frame->toolBar(), files));
    QCOMPARE(children().size(), 3);
    QVERIFY(frame->windowTitle().endsWith(QStringLiteral(" - cmd1.mek")));

    // On the empty part of the MDI area, too; the open ones are only brought forward.
    QVERIFY(dropFiles(frame->mdiArea()->viewport(), files.mid(0, 2), QPoint(600, 500)));
    QCOMPARE(children().size(), 3);
    // `mid(0, 2)` holds atl1 and awe1, so awe1, the last of the two, comes to the front although
    // cmd1 was active before.
    QVERIFY(frame->windowTitle().endsWith(QStringLiteral(" - awe1.mek")));
    QVERIFY(m_messages->messages.isEmpty());
}

void TestViewer::noCommandChangesAnOpenFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("atl1.mek"));
    QVERIFY(QFile::copy(kSamples + "/atl1.mek", path));
    // Taken before the viewer starts, so that opening the file is covered as well.
    const FileStamp before = FileStamp::of(path);
    CMainFrame* frame = start({path});
    QVERIFY(frame);
    CommandRouter* router = frame->commandRouter();
    QStringList dialogs;

    // Goes through the ids the router itself reports, so a newly added command is covered without
    // a change here. Close and exit would take away the window the others need, and are triggered
    // at the end.
    for (int id : router->commandIds()) {
        if (id == ID_FILE_CLOSE || id == ID_APP_EXIT)
            continue;
        // Dialogs are dismissed without a choice.
        const auto handler = whenModalShows([&dialogs](QWidget* modal) {
            dialogs << modal->windowTitle();
            modal->close();
        });
        router->action(id)->trigger();
        // Lets work that the command has queued run before the file is compared.
        QCoreApplication::processEvents();
        QCOMPARE(FileStamp::of(path), before);
        frame->activateWindow();
        // New and New Window put another child in front. Going back to the first child makes the
        // next command act on the opened file again.
        QMdiSubWindow* own = children().first();
        frame->mdiArea()->setActiveSubWindow(own);
    }
    // Keys that save or edit in many programs, sent to show that none of them touches the file
    // either, whether or not a command is bound to them.
    for (Qt::Key key : {Qt::Key_S, Qt::Key_Z, Qt::Key_X, Qt::Key_V, Qt::Key_P})
        pressKey(key);
    QVERIFY(dropFiles(
        qobject_cast<VW_MechView*>(static_cast<MdiChildFrame*>(children().first())->view()->widget())->viewport(),
        {path}));
    router->action(ID_FILE_CLOSE)->trigger();
    router->action(ID_APP_EXIT)->trigger();
    QTRY_VERIFY(!m_app.mainFrame());

    QCOMPARE(FileStamp::of(path), before);
    dialogs.sort();
    // Shows that the loop really reached the commands with dialogs, each once. Sorting makes the
    // order of the ids irrelevant. A new command that opens a dialog has to be added here.
    QCOMPARE(dialogs,
             (QStringList{"About Tallyscope", "Export as PDF", "Open", "Print Preview - atl1.mek", "Print Setup"}));
}

void TestViewer::windowMenuMarksOnlyTheActiveWindowAndNumbersNine()
{
    CMainFrame* frame = start({kSamples + "/atl1.mek"});
    QVERIFY(frame);
    // Nine more windows on the same document make ten, one beyond the digits 1 to 9.
    for (int i = 0; i < 9; ++i)
        frame->commandRouter()->action(ID_WINDOW_NEW)->trigger();
    QCOMPARE(children().size(), 10);

    const auto windowEntries = [frame] {
        const QList<QAction*> actions = openedMenu(frame, "&Window")->actions();
        // The window entries close the menu, so the last ten actions are these, whatever precedes
        // them.
        return actions.mid(actions.size() - 10);
    };
    // The window created last, index 9, is active at first. The trigger at the end of the pass
    // activates index 3 for the second one.
    for (int active : {9, 3}) {
        const QList<QAction*> entries = windowEntries();
        for (int i = 0; i < 10; ++i) {
            const QString number = i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QStringLiteral("10 ");
            QVERIFY2(entries[i]->text().startsWith(number), qPrintable(entries[i]->text()));
            // Entries of inactive windows are not even checkable, and the exclusive group makes
            // the mark a choice of one instead of a separate tick.
            QCOMPARE(entries[i]->isCheckable(), i == active);
            QCOMPARE(entries[i]->isChecked(), i == active);
            QVERIFY(entries[i]->actionGroup() && entries[i]->actionGroup()->isExclusive());
        }
        // No second "1": the tenth entry has no key of its own.
        QVERIFY(!entries[9]->text().contains(u'&'));
        entries[3]->trigger();
    }
}

void TestViewer::titleShowsTheNameAfterTheLastSlash()
{
#ifdef Q_OS_WIN
    QSKIP("a backslash separates directories here");
#endif
    // A backslash is an ordinary character of a POSIX name.
    QTemporaryDir dir;
    // One file name with a backslash in it, not a folder `x`. Splitting at the backslash would
    // shorten the title to `Atlas AS7-D - atl1.mek`.
    const QString path = dir.filePath(QStringLiteral("x\\atl1.mek"));
    QVERIFY(QFile::copy(kSamples + "/atl1.mek", path));
    const QString title = QStringLiteral("Atlas AS7-D - x\\atl1.mek");

    CMainFrame* frame = start({path});
    QVERIFY(frame);
    QCOMPARE(activeDocument()->title(), title);
    // Closed first, so that the drop on the menu bar has to load the file anew instead of bringing
    // forward the open window.
    m_app.CloseAllDocuments();
    QVERIFY(dropFiles(frame->menuBar(), {path}));
    QCOMPARE(activeDocument()->title(), title);
    // A second document supplies a view to drop on and takes the front, so the title checked last
    // must come from the drop.
    QVERIFY(m_app.OpenDocumentFile(kSamples + "/awe1.mek"));
    QVERIFY(dropFiles(qobject_cast<VW_MechView*>(frame->activeChild()->view()->widget())->viewport(), {path}));
    QCOMPARE(activeDocument()->title(), title);
}

void TestViewer::fileDialogsAreReadableAndKeepTheirSize_data()
{
    QTest::addColumn<int>("command");
    // The column is declared as `int`, and Qt Test needs the streamed type to match it exactly,
    // hence the conversion.
    QTest::newRow("File > Open") << int(ID_FILE_OPEN);
    QTest::newRow("File > Export as PDF") << int(ID_FILE_EXPORT_PDF);
}

void TestViewer::fileDialogsAreReadableAndKeepTheirSize()
{
    QFETCH(int, command);
    CMainFrame* frame = start({kSamples + "/atl1.mek"});
    QVERIFY(frame);
    QList<QSize> sizes;
    // Opens the dialog, notes the size it came up with, then leaves it at `leftAt`, so each call
    // measures what the one before left behind.
    const auto openAndLeaveAt = [&](QSize leftAt) {
        const auto handler = whenModalShows([&](QWidget* modal) {
            QVERIFY(qobject_cast<QFileDialog*>(modal));
            sizes << modal->size();
            modal->resize(leftAt);
            modal->close();
        });
        frame->commandRouter()->action(command)->trigger();
    };
    openAndLeaveAt(QSize(1000, 640));
    openAndLeaveAt(QSize(300, 200));
    openAndLeaveAt(QSize(900, 600));
    // Three sizes prove that a file dialog came up each time; the indexes below depend on it.
    QCOMPARE(sizes.size(), 3);
    QVERIFY2(sizes[0].width() >= 800 && sizes[0].height() >= 500, qPrintable(QString::number(sizes[0].width())));
    // The first dialog was left at 1000 x 640, so the second opens at exactly that.
    QCOMPARE(sizes[1], QSize(1000, 640));
    QCOMPARE(sizes[2], QSize(800, 500)); // left smaller than is readable
}

// `TestViewer` has no default constructor, so Qt's usual test main would not do: this one has to
// supply the application. The `.moc` include after it is needed because a class with `Q_OBJECT` is
// declared in a source file.
TALLY_VIEWER_TEST_MAIN(TestViewer)

#include "ViewerTest.moc"
