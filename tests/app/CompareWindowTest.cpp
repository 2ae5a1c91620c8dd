// Two variants compared in the viewer: Window > Compare... through the real main window, the
// differing rows highlighted, the same pair brought forward, and drops on either side.
#include "GuiTestSupport.h"
#include "StartViewer.h"
#include "ViewerTestMain.h"

#include "CMainFrame.h"
#include "CViewerApp.h"
#include "CommandIds.h"
#include "CommandRouter.h"
#include "CompareDialog.h"
#include "CompareWindow.h"
#include "MdiChildFrame.h"
#include "Theme.h"
#include "WN_VariantTree.h"
#include "WN_VariantTreeCtrl.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <cmath>

namespace {

const QString kSamples = QStringLiteral(TALLY_SAMPLES_DIR);

QList<CompareWindow*> compareWindows(CMainFrame* frame)
{
    return frame->findChildren<CompareWindow*>(Qt::FindDirectChildrenOnly);
}

// The labels of the rows that have a highlighted cell, in order.
QStringList highlightedRows(const QTableWidget* table)
{
    QStringList labels;
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 1; column < table->columnCount(); ++column) {
            if (CompareWindow::isHighlighted(table->item(row, column))) {
                labels << table->item(row, 0)->text();
                break;
            }
        }
    }
    return labels;
}

int rowOf(const QTableWidget* table, const QString& label)
{
    // The first match wins, and rows without a label item are passed over. With -1 as the row,
    // QTableWidget::item() would give null, so check the result before using it.
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0) && table->item(row, 0)->text() == label)
            return row;
    return -1;
}

// The point in the middle of a table cell, in its viewport.
QPoint cellCentre(const QTableWidget* table, int row, int column)
{
    // visualRect() is in viewport coordinates, as a drop on the viewport needs. The row must be
    // scrolled into view, or the point lies outside the viewport.
    return table->visualRect(table->model()->index(row, column)).center();
}

} // namespace

class TestCompare : public QObject {
    Q_OBJECT

public:
    explicit TestCompare(CViewerApp& app) : m_app(app) {}

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void compareOfTwoSamplesHighlightsTheDifferingRows();
    void theSamePairIsBroughtForward();
    void dialogOffersEachDocumentOnceAndTakesItsKeys();
    void slotsHaveTheRoomTheTablesLeaveAndKeysClose();
    void aTypedFileAndNamesAloneShowTheSame();
    void dialogAddsVariantsUpToSix();
    void dropsOnEitherSideChangeThatSide();
    void treeLeafComparedWithTheActiveWindow();
    void browsePicksAFileInAReadableDialog();

private:
    CMainFrame* start(const QStringList& files);
    // Chooses Window > Compare... and lets `pick` fill in the dialog before Compare is clicked.
    CompareWindow* compareFromMenu(const std::function<void(CompareDialog*)>& pick = {});

    CViewerApp& m_app;
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestCompare::initTestCase()
{
    // Puts Qt's standard writable locations into separate test directories, away from the user's
    // own files.
    QStandardPaths::setTestModeEnabled(true);
    m_app.setQuitOnLastWindowClosed(false);
}

void TestCompare::cleanup()
{
    // The viewer closes first, then the deletions it has put off are carried out, and the recorder
    // goes last. In this order no window of one test is still found by the next.
    m_app.ExitInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_messages.reset();
}

CMainFrame* TestCompare::start(const QStringList& files) { return startViewer(m_app, m_messages, files); }

CompareWindow* TestCompare::compareFromMenu(const std::function<void(CompareDialog*)>& pick)
{
    CMainFrame* frame = m_app.mainFrame();
    QMenu* window = nullptr;
    for (QAction* action : frame->menuBar()->actions())
        if (action->text() == QLatin1String("&Window"))
            window = action->menu();
    if (!window)
        return nullptr;
    window->popup(QPoint(0, 0)); // fills the menu, as opening it does
    window->hide();
    QAction* compare = nullptr;
    for (QAction* action : window->actions())
        if (action->text() == QLatin1String("Co&mpare..."))
            compare = action;
    if (!compare)
        return nullptr;

    bool handled = false;
    QString pathA;
    QString pathB;
    auto modal = whenModalShows([&](QWidget* widget) {
        auto* dialog = qobject_cast<CompareDialog*>(widget);
        if (!dialog) {
            widget->close();
            return;
        }
        handled = true;
        if (pick)
            pick(dialog);
        pathA = dialog->path(0);
        pathB = dialog->path(1);
        QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    compare->trigger();
    if (!handled)
        return nullptr;
    // The new window, or the one brought forward.
    for (CompareWindow* w : compareWindows(frame))
        if (w->path(0) == pathA && w->path(1) == pathB)
            return w;
    return nullptr;
}

void TestCompare::compareOfTwoSamplesHighlightsTheDifferingRows()
{
    CMainFrame* frame = start({kSamples + "/atl2.mek", kSamples + "/atl1.mek"});
    QVERIFY(frame);
    QString defaultA;
    QString defaultB;
    CompareWindow* window = compareFromMenu([&](CompareDialog* dialog) {
        defaultA = dialog->sideBox(0)->currentText();
        defaultB = dialog->sideBox(1)->currentText();
    });
    QVERIFY(window);
    // A is the active window's variant, B the other open one.
    QCOMPARE(defaultA, QStringLiteral("Atlas AS7-D - atl1.mek"));
    QCOMPARE(defaultB, QStringLiteral("Atlas AS7-D Gauss refit - atl2.mek"));
    QCOMPARE(window->path(0), kSamples + "/atl1.mek");
    QCOMPARE(window->path(1), kSamples + "/atl2.mek");
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QVERIFY(window->sideLabel(1)->text().contains("Atlas AS7-D Gauss refit"));

    const QTableWidget* rows = window->rowsTable();
    QCOMPARE(highlightedRows(rows),
             (QStringList{"GAUSS", "AC20", "GAUSS Ammo", "AC20 Ammo", "Total", "Unused tons, crits"}));
    const int ac20 = rowOf(rows, "AC20");
    QVERIFY(ac20 >= 0);
    for (int column : {CompareWindow::DetailA, CompareWindow::TonsA, CompareWindow::CritsA})
        QVERIFY(CompareWindow::isHighlighted(rows->item(ac20, column)));
    QCOMPARE(rows->item(ac20, CompareWindow::TonsA)->text(), QStringLiteral("14.0"));
    QCOMPARE(rows->item(ac20, CompareWindow::DetailB)->text(), QStringLiteral("-"));
    QCOMPARE(rows->item(ac20, CompareWindow::Difference)->text(), QString::fromUtf8("AC20 x1 → x0, -14.0, -10 slots"));
    // Marked in a colour of its own, not the selection's, and readable in a light palette and
    // a dark one alike.
    QPalette light;
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    light.setColor(QPalette::Highlight, QColor(48, 140, 198));
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(35, 38, 41));
    dark.setColor(QPalette::Text, QColor(239, 240, 241));
    dark.setColor(QPalette::Highlight, QColor(61, 174, 233));
    for (const QPalette& palette : {light, dark}) {
        window->setPalette(palette);
        const QTableWidgetItem* marked = rows->item(rowOf(rows, "AC20"), CompareWindow::TonsA);
        QVERIFY(CompareWindow::isHighlighted(marked));
        const QColor ground = marked->background().color();
        QVERIFY(ground != palette.color(QPalette::Highlight));
        QVERIFY(ground != palette.color(QPalette::Base));
        const QColor ink = marked->foreground().color();
        QCOMPARE(ink, surfaceColours(palette).compareInk);
        QVERIFY2(contrastRatio(rgbOf(ground), rgbOf(ink)) >= kTextContrast, qPrintable(ground.name()));
        QVERIFY2(contrastRatio(rgbOf(ground), rgbOf(palette.color(QPalette::Base))) >= kMarkContrast,
                 qPrintable(ground.name()));
        QCOMPARE(marked->data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("differs"));
    }
    const int total = rowOf(rows, "Total");
    QCOMPARE(rows->item(total, CompareWindow::TonsB)->text(), QStringLiteral("101.0"));
    QCOMPARE(rows->item(total, CompareWindow::Difference)->text(), QStringLiteral("+1.0, -3 slots"));

    // The armour is the same, the right torso's slots are not.
    QVERIFY(highlightedRows(window->armourTable()).isEmpty());
    QCOMPARE(window->armourTable()->rowCount(), 8);
    QCOMPARE(window->armourTable()->item(2, 1)->text(), QStringLiteral("47"));
    const QTableWidget* slots = window->slotsTable();
    QCOMPARE(slots->item(0, 0)->text(), QStringLiteral("RT 1"));
    QCOMPARE(slots->item(0, 1)->text(), QStringLiteral("AC20 #1"));
    QCOMPARE(slots->item(0, 2)->text(), QStringLiteral("GAUSS #1"));
    QVERIFY(window->verdictLabel()->text().startsWith("Different"));
    QVERIFY(m_messages->messages.isEmpty());
}

void TestCompare::theSamePairIsBroughtForward()
{
    CMainFrame* frame = start({kSamples + "/atl2.mek", kSamples + "/atl1.mek"});
    QVERIFY(frame);
    CompareWindow* first = compareFromMenu();
    QVERIFY(first);
    frame->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), frame);

    QCOMPARE(compareFromMenu(), first);
    QCOMPARE(compareWindows(frame).size(), 1);
    QTRY_COMPARE(QApplication::activeWindow(), first);
    // A minimised one comes back as it was.
    first->showMinimized();
    QTRY_VERIFY(first->isMinimized());
    QCOMPARE(compareFromMenu(), first);
    QVERIFY(!first->isMinimized());
    QVERIFY(first->isVisible());

    // The other way round is another comparison.
    CompareWindow* reversed = compareFromMenu([](CompareDialog* dialog) {
        dialog->sideBox(0)->setCurrentIndex(0);
        dialog->sideBox(1)->setCurrentIndex(1);
    });
    QVERIFY(reversed);
    QVERIFY(reversed != first);
    QCOMPARE(reversed->path(0), kSamples + "/atl2.mek");
    QCOMPARE(compareWindows(frame).size(), 2);

    // The same A with another B is another comparison too.
    QVERIFY(m_app.OpenDocumentFile(kSamples + "/awe1.mek"));
    CompareWindow* other = compareFromMenu([](CompareDialog* dialog) {
        dialog->sideBox(0)->setCurrentIndex(1);
        dialog->sideBox(1)->setCurrentIndex(2);
    });
    QVERIFY(other);
    QVERIFY(other != first);
    QCOMPARE(other->path(0), first->path(0));
    QCOMPARE(other->path(1), kSamples + "/awe1.mek");
    QCOMPARE(compareWindows(frame).size(), 3);
}

void TestCompare::dialogOffersEachDocumentOnceAndTakesItsKeys()
{
    CMainFrame* frame = start({kSamples + "/atl2.mek", kSamples + "/atl1.mek"});
    QVERIFY(frame);
    // A second window on the active document.
    frame->commandRouter()->action(ID_WINDOW_NEW)->trigger();
    QCOMPARE(frame->mdiArea()->subWindowList().size(), 3);
    QStringList labels;
    QStringList items;
    CompareWindow* window = compareFromMenu([&](CompareDialog* dialog) {
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            // Each label's key goes to its side's box: none shows its '&'.
            labels << label->text();
            QVERIFY(label->buddy());
        }
        for (int i = 0; i < dialog->sideBox(0)->count(); ++i)
            items << dialog->sideBox(0)->itemText(i);
        // Alt+B moves to B's box; typing there and Alt+C compares (no "c" is typed). Keys
        // reach the dialog's shortcuts only while it is the active window, which a window
        // activated late in a busy run may take from it for a moment: pressed until it is.
        dialog->sideBox(0)->setFocus();
        QTRY_VERIFY((QTest::keyClick(dialog, Qt::Key_B, Qt::AltModifier), dialog->sideBox(1)->hasFocus()));
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTest::keyClick(dialog->sideBox(1), Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->sideBox(1)->currentText().endsWith(u'c'));
    });
    QVERIFY(window);
    QCOMPARE(labels, (QStringList{"Variant &A:", "Variant &B:"}));
    QCOMPARE(items, (QStringList{"Atlas AS7-D Gauss refit - atl2.mek", "Atlas AS7-D - atl1.mek"}));
}

void TestCompare::slotsHaveTheRoomTheTablesLeaveAndKeysClose()
{
    CMainFrame* frame = start({kSamples + "/awe1.mek", kSamples + "/atl2.mek", kSamples + "/atl1.mek"});
    QVERIFY(frame);
    // The rows wholly in view.
    const auto rowsShown = [](const QTableWidget* table) {
        int shown = 0;
        for (int row = 0; row < table->rowCount(); ++row)
            shown += table->rowViewportPosition(row) + table->rowHeight(row) <= table->viewport()->height() ? 1 : 0;
        return shown;
    };
    // Many slots apart (awe1), and a few (atl2).
    for (int other : {0, 1}) {
        CompareWindow* window = compareFromMenu([other](CompareDialog* dialog) {
            dialog->sideBox(0)->setCurrentIndex(2);
            dialog->sideBox(1)->setCurrentIndex(other);
        });
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QTableWidget* rows = window->rowsTable();
        const QTableWidget* slots = window->slotsTable();
        // No room wasted under the report's rows or beside the armour; the slots get at least
        // as many rows shown as the report, or all of theirs.
        QVERIFY(rows->viewport()->height() < rows->verticalHeader()->length() + rows->rowHeight(0));
        QVERIFY(slots->geometry().top() - window->armourTable()->geometry().bottom() < 12);
        QVERIFY2(rowsShown(slots) >= std::min(slots->rowCount(), rowsShown(rows)),
                 qPrintable(QStringLiteral("%1 slot rows shown beside %2").arg(rowsShown(slots)).arg(rowsShown(rows))));
        window->close();
    }

    // Esc, Ctrl+W and Ctrl+F4 each close it.
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W, Qt::CTRL | Qt::Key_F4}) {
        CompareWindow* open = compareFromMenu();
        QVERIFY(open);
        QPointer<CompareWindow> watched(open);
        open->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(open));
        QTest::keyClick(open, key.key(), key.keyboardModifiers());
        QTRY_VERIFY(!watched);
    }
    QVERIFY(!frame->findChild<CompareWindow*>());
    // The main window's own windows stay.
    QCOMPARE(frame->mdiArea()->subWindowList().size(), 3);
}

void TestCompare::aTypedFileAndNamesAloneShowTheSame()
{
    // The same bytes under another file name: another chassis name, no other difference.
    QTemporaryDir dir;
    const QString copy = dir.filePath("xyz1.mek");
    QVERIFY(QFile::copy(kSamples + "/atl1.mek", copy));
    CMainFrame* frame = start({kSamples + "/atl1.mek"});
    QVERIFY(frame);
    CompareWindow* window = compareFromMenu([&](CompareDialog* dialog) {
        QCOMPARE(dialog->sideBox(1)->currentText(), QString()); // one document: B is not chosen yet
        dialog->sideBox(1)->setEditText(copy);
    });
    QVERIFY(window);
    QCOMPARE(window->path(1), copy);
    QVERIFY(highlightedRows(window->rowsTable()).isEmpty());
    QVERIFY(highlightedRows(window->armourTable()).isEmpty());
    QCOMPARE(window->slotsTable()->item(0, 0)->text(), QStringLiteral("Every critical slot is the same."));
    QVERIFY(window->verdictLabel()->text().startsWith("The same"));
    QVERIFY(window->sideLabel(0)->text().contains("ATLAS"));
    QVERIFY(!window->sideLabel(1)->text().contains("ATLAS"));
}

void TestCompare::dialogAddsVariantsUpToSix()
{
    CMainFrame* frame = start({kSamples + "/atl1.mek", kSamples + "/atl2.mek"});
    QVERIFY(frame);
    int sides = 0;
    bool addEnabledAtSix = true;
    CompareWindow* window = compareFromMenu([&](CompareDialog* dialog) {
        auto* add = dialog->findChild<QPushButton*>(QStringLiteral("addVariant"));
        QVERIFY(add);
        for (int click = 0; click < 5; ++click)
            QTest::mouseClick(add, Qt::LeftButton);
        sides = dialog->sideCount();
        addEnabledAtSix = add->isEnabled();
        // C typed, D to F left empty: those are left out.
        dialog->sideBox(2)->setEditText(kSamples + "/awe1.mek");
    });
    QCOMPARE(sides, 6);
    QVERIFY(!addEnabledAtSix);
    QVERIFY(window);
    QCOMPARE(window->sideCount(), 3);
    QCOMPARE(window->path(2), kSamples + "/awe1.mek");
    QVERIFY(window->sideLabel(2)->text().startsWith("C: awe1.mek"));
    QVERIFY(window->verdictLabel()->text().contains("differ from A's"));
    // Each against A (the active atl2): B's tonnage as A's, C's not.
    const int tonnage = rowOf(window->rowsTable(), "Tonnage");
    QVERIFY(tonnage >= 0);
    QVERIFY(!CompareWindow::isHighlighted(window->rowsTable()->item(tonnage, window->detailColumn(0))));
    QVERIFY(!CompareWindow::isHighlighted(window->rowsTable()->item(tonnage, window->detailColumn(1))));
    QVERIFY(CompareWindow::isHighlighted(window->rowsTable()->item(tonnage, window->detailColumn(2))));
}

void TestCompare::dropsOnEitherSideChangeThatSide()
{
    const QString atl1 = kSamples + "/atl1.mek";
    const QString atl2 = kSamples + "/atl2.mek";
    const QString jen1 = kSamples + "/jen1.mek";
    CMainFrame* frame = start({atl1});
    QVERIFY(frame);
    CompareWindow* window = frame->openCompareWindow(atl1, atl2);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // On A's columns of the rows table: A changes.
    QTableWidget* rows = window->rowsTable();
    QVERIFY(dropFiles(rows->viewport(), {jen1}, cellCentre(rows, 3, CompareWindow::TonsA)));
    QCOMPARE(window->path(0), jen1);
    QCOMPARE(window->path(1), atl2);
    QVERIFY(window->sideLabel(0)->text().contains("Jenner"));
    QVERIFY(highlightedRows(rows).contains("Jump Jets"));
    // The armour below follows: a Jenner's against an Atlas's, every location differs.
    QCOMPARE(highlightedRows(window->armourTable()), (QStringList{"HD", "RT", "CT", "LT", "RA", "LA", "RL", "LL"}));
    QCOMPARE(window->armourTable()->item(2, window->armourTable()->columnCount() - 1)->text(),
             QString::fromUtf8("+37 front, +11 rear, max 22 → 62"));

    // On B's columns of the armour table, then on B's heading: B changes.
    QTableWidget* armour = window->armourTable();
    QVERIFY(dropFiles(armour->viewport(), {atl1}, cellCentre(armour, 0, 5)));
    QCOMPARE(window->path(0), jen1);
    QCOMPARE(window->path(1), atl1);
    QVERIFY(dropFiles(window->sideLabel(1), {atl2}));
    QCOMPARE(window->path(1), atl2);

    // A file that cannot be opened is reported and changes nothing.
    QTemporaryDir dir;
    const QString text = dir.filePath("notes.txt");
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(dropFiles(window->sideLabel(0), {text}));
    QCOMPARE(m_messages->texts(), QStringList{"Unable to open " + text + ": not a .mek file"});
    QCOMPARE(window->path(0), jen1);

    // The window now holds another pair: the first one opens a window of its own.
    CompareWindow* again = frame->openCompareWindow(atl1, atl2);
    QVERIFY(again && again != window);
    QCOMPARE(frame->openCompareWindow(jen1, atl2), window);
}

void TestCompare::treeLeafComparedWithTheActiveWindow()
{
    // The leaf's command, from the tree's own context menu.
    const auto leafCommand = [this](const QString& fileName) -> QAction* {
        WN_VariantTree* pane = m_app.mainFrame()->variantTree();
        if (!pane || (pane->isListing() && !QTest::qWaitFor([pane] { return !pane->isListing(); })))
            return nullptr;
        WN_VariantTreeCtrl* tree = pane->treeCtrl();
        tree->expandAll();
        QTreeWidgetItem* leaf = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (pane->pathOf(*it).endsWith('/' + fileName))
                leaf = *it;
        if (!leaf)
            return nullptr;
        tree->scrollToItem(leaf);
        const QPoint where = tree->visualItemRect(leaf).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, where);
        QContextMenuEvent event(QContextMenuEvent::Mouse, where, tree->viewport()->mapToGlobal(where));
        QApplication::sendEvent(tree->viewport(), &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* compare = nullptr;
        for (QAction* action : menu ? menu->actions() : QList<QAction*>())
            if (action->text() == QLatin1String("Compare With Open &Variant..."))
                compare = action;
        if (menu)
            menu->close();
        return compare;
    };

    // No window with a file: nothing to compare with.
    CMainFrame* frame = start({});
    QVERIFY(frame);
    QAction* compare = leafCommand("atl2.mek");
    QVERIFY(compare);
    QVERIFY(!compare->isEnabled());

    QVERIFY(m_app.OpenDocumentFile(kSamples + "/atl1.mek"));
    compare = leafCommand("atl2.mek");
    QVERIFY(compare && compare->isEnabled());
    compare->trigger();
    QCOMPARE(compareWindows(frame).size(), 1);
    CompareWindow* window = compareWindows(frame).first();
    QCOMPARE(window->path(0), kSamples + "/atl2.mek");
    QCOMPARE(window->path(1), kSamples + "/atl1.mek");
    QVERIFY(highlightedRows(window->rowsTable()).contains("GAUSS"));
}

void TestCompare::browsePicksAFileInAReadableDialog()
{
    QVERIFY(start({kSamples + "/atl1.mek"}));
    QSize shownAt;
    CompareWindow* window = compareFromMenu([&](CompareDialog* dialog) {
        const auto files = whenModalShows([&](QWidget* modal) {
            auto* fileDialog = qobject_cast<QFileDialog*>(modal);
            if (!fileDialog)
                return;
            shownAt = fileDialog->size();
            fileDialog->setDirectory(kSamples);
            // Set, not typed: typed keys would bring up the completer, which takes Return.
            if (auto* name = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                name->setText(QStringLiteral("awe1.mek"));
                QTest::keyClick(name, Qt::Key_Return);
            }
            if (fileDialog->isVisible())
                fileDialog->reject();
        });
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("browseB")), Qt::LeftButton);
    });
    QVERIFY(window);
    QVERIFY2(shownAt.width() >= 800 && shownAt.height() >= 500,
             qPrintable(QStringLiteral("%1x%2").arg(shownAt.width()).arg(shownAt.height())));
    QCOMPARE(window->path(0), kSamples + "/atl1.mek");
    QCOMPARE(window->path(1), kSamples + "/awe1.mek");
}

TALLY_VIEWER_TEST_MAIN(TestCompare)

#include "CompareWindowTest.moc"
