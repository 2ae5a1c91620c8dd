// View > Variant Table in the real main window: sorting each kind of column by clicking its
// heading, the criteria line, the live refresh keeping sort and selection, columns hidden and
// moved kept in the settings, the CSV export read back by Python's csv module, and the
// right-click commands.
#include "GuiTestSupport.h"
#include "StartViewer.h"
#include "ViewerTestMain.h"

#include "CMainFrame.h"
#include "CViewerApp.h"
#include "CommandIds.h"
#include "CommandRouter.h"
#include "CompareWindow.h"
#include "CriteriaLine.h"
#include "Document.h"
#include "MultiDocTemplate.h"
#include "VariantMarks.h"
#include "VariantTableModel.h"
#include "VariantTableWindow.h"
#include "WN_VariantTree.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

const QString kSamples = QStringLiteral(TALLY_SAMPLES_DIR);

// The column's cells, top to bottom, as shown.
QStringList columnTexts(const VariantTableWindow* table, VariantColumn column)
{
    QStringList texts;
    const QAbstractItemModel* model = table->tableView()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, int(column)).data().toString();
    return texts;
}

void clickHeading(VariantTableWindow* table, VariantColumn column)
{
    QHeaderView* heading = table->tableView()->horizontalHeader();
    table->tableView()->scrollTo(table->model()->index(0, int(column)));
    const QPoint where(heading->sectionViewportPosition(int(column)) + heading->sectionSize(int(column)) / 2,
                       heading->height() / 2);
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, where);
}

void clickRow(VariantTableWindow* table, int row, Qt::KeyboardModifiers modifiers = {})
{
    QTableView* view = table->tableView();
    const QRect cell = view->visualRect(view->model()->index(row, int(VariantColumn::Tonnage)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, cell.center());
}

QMenu* popupMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

QAction* menuAction(QMenu* menu, const QString& text)
{
    for (QAction* action : menu ? menu->actions() : QList<QAction*>())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

class TestVariantTable : public QObject {
    Q_OBJECT

public:
    explicit TestVariantTable(CViewerApp& app) : m_app(app) {}

private Q_SLOTS:
    void init();
    void cleanup();

    void headingsSortEachKindOfColumn();
    void criteriaLineFiltersAndNamesItsFaults();
    void criteriaAreTheTreesToo();
    void liveRefreshKeepsSortAndSelection();
    void columnsHiddenAndMovedAreKept();
    void exportedCsvReadsBackInPython();
    void enterOpensAndTheMenuComparesAndCopies();
    void windowMenuListsTheTableAlone();

private:
    // The viewer on a folder of `files` (sample name -> name in the folder), the table open.
    VariantTableWindow* startOn(const QList<std::pair<QString, QString>>& files);
    QAction* command(int id) const { return m_app.mainFrame()->commandRouter()->action(id); }

    CViewerApp& m_app;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestVariantTable::init()
{
    m_app.settings().removeAll();
    m_dir = std::make_unique<QTemporaryDir>();
    m_messages = std::make_unique<MessageRecorder>();
}

void TestVariantTable::cleanup()
{
    m_app.ExitInstance();
    m_messages.reset();
    m_dir.reset();
}

VariantTableWindow* TestVariantTable::startOn(const QList<std::pair<QString, QString>>& files)
{
    for (const auto& [sample, name] : files) {
        if (sample.isEmpty()) {
            QFile damaged(m_dir->filePath(name));
            if (!damaged.open(QIODevice::WriteOnly) || damaged.write("MEK") != 3)
                return nullptr;
        } else if (!QFile::copy(kSamples + '/' + sample, m_dir->filePath(name))) {
            return nullptr;
        }
    }
    CMainFrame* frame = startViewer(m_app, {"--tree-dir", m_dir->path()});
    if (!frame)
        return nullptr;
    QAction* open = command(ID_VIEW_VARIANT_TABLE);
    if (!open)
        return nullptr;
    open->trigger();
    return frame->activeVariantTable();
}

void TestVariantTable::headingsSortEachKindOfColumn()
{
    VariantTableWindow* table = startOn({{"atl1.mek", "atl10.mek"},
                                         {"atl2.mek", "atl9.mek"},
                                         {"tbr1.mek", "tbr1.mek"},
                                         {"jen1.mek", "jen1.mek"},
                                         {"awe1.mek", "awe1.mek"},
                                         {"", "bad.mek"}});
    QVERIFY(table);
    QCOMPARE(table->countLabel()->text(), QStringLiteral("6/6"));
    // Unsorted: the tree's order, by chassis (the unknown one last), the leaves by their text.
    QCOMPARE(columnTexts(table, VariantColumn::File),
             (QStringList{"atl10.mek", "atl9.mek", "awe1.mek", "jen1.mek", "tbr1.mek", "bad.mek"}));

    struct Case {
        VariantColumn column;
        QStringList ascending; // files; a second click gives them backwards
    };
    const Case cases[] = {
        // Text in natural order: 9 before 10.
        {VariantColumn::File, {"atl9.mek", "atl10.mek", "awe1.mek", "bad.mek", "jen1.mek", "tbr1.mek"}},
        // A count; the unreadable file has none and comes first; the two Atlases tie on tons and
        // are ordered by chassis, then variant name.
        {VariantColumn::Tonnage, {"bad.mek", "jen1.mek", "tbr1.mek", "awe1.mek", "atl10.mek", "atl9.mek"}},
        // Tenths, negative ones included.
        {VariantColumn::FreeTons, {"bad.mek", "atl9.mek", "tbr1.mek", "atl10.mek", "awe1.mek", "jen1.mek"}},
    };
    for (const Case& c : cases) {
        clickHeading(table, c.column);
        QCOMPARE(table->model()->sortColumn(), int(c.column));
        QCOMPARE(columnTexts(table, VariantColumn::File), c.ascending);
        clickHeading(table, c.column);
        QCOMPARE(table->model()->sortOrder(), Qt::DescendingOrder);
        QStringList descending = c.ascending;
        std::reverse(descending.begin(), descending.end());
        QCOMPARE(columnTexts(table, VariantColumn::File), descending);
    }

    // The unreadable file is marked with its reason, on a warning ground in the mark's ink; a
    // screen reader hears what the mark means, and the row named by its file.
    const int bad = table->model()->rowOfFile("bad.mek");
    const QModelIndex reason = table->model()->index(bad, int(VariantColumn::Reason));
    QVERIFY(reason.data().toString().contains("344"));
    QCOMPARE(reason.data(Qt::BackgroundRole).value<QColor>(), VariantMarks::warningGround(QApplication::palette()));
    QCOMPARE(reason.data(Qt::ForegroundRole).value<QColor>(), VariantMarks::warningInk(QApplication::palette()));
    QCOMPARE(reason.data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("marked: cannot be read"));
    QCOMPARE(table->model()->headerData(bad, Qt::Vertical, Qt::AccessibleTextRole).toString(),
             QStringLiteral("bad.mek"));
    QVERIFY(!table->model()->index(bad, int(VariantColumn::Tonnage)).data(Qt::BackgroundRole).isValid());
}

void TestVariantTable::criteriaLineFiltersAndNamesItsFaults()
{
    VariantTableWindow* table = startOn(
        {{"atl1.mek", "atl1.mek"}, {"atl2.mek", "atl2.mek"}, {"jen1.mek", "jen1.mek"}, {"awe1.mek", "awe1.mek"}});
    QVERIFY(table);
    QLineEdit* line = table->criteriaLine();
    QVERIFY(line->toolTip().contains("has:NAME"));
    struct Case {
        const char* typed;
        QStringList files;
        bool error;
    };
    const Case cases[] = {
        {"tons>=80", {"atl1.mek", "atl2.mek", "awe1.mek"}, false},
        {"tons:80-100 -has:gauss", {"atl1.mek", "awe1.mek"}, false},
        {"jump>0", {"jen1.mek"}, false},
        {"\"AS7-D\"", {"atl1.mek", "atl2.mek"}, false},
        {"tons>=80 speed>3", {"atl1.mek", "atl2.mek", "awe1.mek"}, true}, // the faulty term is left out
    };
    for (const Case& c : cases) {
        line->clear();
        QTest::keyClicks(line, c.typed);
        QCOMPARE(columnTexts(table, VariantColumn::File), c.files);
        QCOMPARE(table->countLabel()->text(), QStringLiteral("%1/4").arg(c.files.size()));
        QCOMPARE(CriteriaLine::showsError(line), c.error);
        QCOMPARE(line->toolTip().contains("unknown field 'speed'"), c.error);
    }
}

void TestVariantTable::criteriaAreTheTreesToo()
{
    VariantTableWindow* table = startOn({{"atl1.mek", "atl1.mek"}, {"jen1.mek", "jen1.mek"}, {"awe1.mek", "awe1.mek"}});
    QVERIFY(table);
    WN_VariantTree* tree = m_app.mainFrame()->variantTree();
    QLineEdit* treeLine = tree->filterLine();
    QLineEdit* tableLine = table->criteriaLine();
    QSignalSpy tableFiltered(table->model(), &QAbstractItemModel::modelReset);

    // Typed in the tree: the table filters and its line shows the text.
    QTest::keyClicks(treeLine, "jump>0");
    QCOMPARE(tableLine->text(), QStringLiteral("jump>0"));
    QCOMPARE(columnTexts(table, VariantColumn::File), QStringList{"jen1.mek"});
    QCOMPARE(tree->countText(), QStringLiteral("1/3"));

    // Typed in the table, in the middle of its line: the tree follows, each list filtered once a
    // keystroke, and the cursor stays where the user types.
    tableLine->clear();
    QTest::keyClicks(tableLine, "tons>=80");
    tableLine->setCursorPosition(0);
    tableFiltered.clear();
    QTest::keyClicks(tableLine, "awe ");
    QCOMPARE(tableFiltered.count(), 4);
    QCOMPARE(tableLine->text(), QStringLiteral("awe tons>=80"));
    QCOMPARE(tableLine->cursorPosition(), 4);
    QCOMPARE(treeLine->text(), tableLine->text());
    QCOMPARE(columnTexts(table, VariantColumn::File), QStringList{"awe1.mek"});
    QCOMPARE(tree->countText(), QStringLiteral("1/3"));

    // A fault shows on both lines.
    treeLine->end(false);
    QTest::keyClicks(treeLine, " speed>3");
    for (QLineEdit* line : {treeLine, tableLine}) {
        QVERIFY(CriteriaLine::showsError(line));
        QVERIFY(line->toolTip().contains("unknown field 'speed'"));
    }

    // A table opened later starts from the tree's criteria.
    QPointer<QWidget> window = table->parentWidget();
    window->close();
    QTRY_VERIFY(!window);
    command(ID_VIEW_VARIANT_TABLE)->trigger();
    table = m_app.mainFrame()->activeVariantTable();
    QVERIFY(table);
    QCOMPARE(table->criteriaLine()->text(), QStringLiteral("awe tons>=80 speed>3"));
    QVERIFY(CriteriaLine::showsError(table->criteriaLine()));
    QCOMPARE(columnTexts(table, VariantColumn::File), QStringList{"awe1.mek"});
    QCOMPARE(table->countLabel()->text(), QStringLiteral("1/3"));

    // Cleared in the tree (Esc), everything is back in both.
    treeLine->setFocus();
    QTest::keyClick(treeLine, Qt::Key_Escape);
    QVERIFY(table->criteriaLine()->text().isEmpty());
    QVERIFY(!CriteriaLine::showsError(table->criteriaLine()));
    QCOMPARE(table->countLabel()->text(), QStringLiteral("3/3"));
}

void TestVariantTable::liveRefreshKeepsSortAndSelection()
{
    VariantTableWindow* table = startOn({{"atl1.mek", "atl1.mek"}, {"jen1.mek", "jen1.mek"}, {"awe1.mek", "awe1.mek"}});
    QVERIFY(table);
    clickHeading(table, VariantColumn::Tonnage);
    clickHeading(table, VariantColumn::Tonnage); // heaviest first
    clickRow(table, 2);
    QCOMPARE(table->selectedPaths(), QStringList{m_dir->filePath("jen1.mek")});

    // A new file goes where the sort puts it; the selection stays on its file, which moves.
    QVERIFY(QFile::copy(kSamples + "/tbr1.mek", m_dir->filePath("tbr1.mek")));
    m_app.mainFrame()->variantTree()->updateFromDirectory();
    QTRY_COMPARE(columnTexts(table, VariantColumn::File),
                 (QStringList{"atl1.mek", "awe1.mek", "tbr1.mek", "jen1.mek"}));
    QCOMPARE(table->model()->sortOrder(), Qt::DescendingOrder);
    QCOMPARE(table->selectedPaths(), QStringList{m_dir->filePath("jen1.mek")});
    QCOMPARE(table->tableView()->currentIndex().row(), 3);
    QCOMPARE(table->countLabel()->text(), QStringLiteral("4/4"));

    // A file removed leaves the table.
    QVERIFY(QFile::remove(m_dir->filePath("atl1.mek")));
    m_app.mainFrame()->variantTree()->updateFromDirectory();
    QTRY_COMPARE(columnTexts(table, VariantColumn::File), (QStringList{"awe1.mek", "tbr1.mek", "jen1.mek"}));
    QCOMPARE(table->selectedPaths(), QStringList{m_dir->filePath("jen1.mek")});
}

void TestVariantTable::columnsHiddenAndMovedAreKept()
{
    VariantTableWindow* table = startOn({{"atl1.mek", "atl1.mek"}});
    QVERIFY(table);
    QHeaderView* heading = table->tableView()->horizontalHeader();

    // The heading's right-click lists the columns; unchecking one hides it.
    const QPoint at(heading->sectionViewportPosition(0) + 5, heading->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, heading->viewport()->mapToGlobal(at));
    QApplication::sendEvent(heading->viewport(), &event);
    QMenu* menu = popupMenu();
    QVERIFY(menu);
    QAction* jump = menuAction(menu, "Jump");
    QVERIFY(jump && jump->isChecked());
    jump->trigger();
    menu->close();
    QVERIFY(heading->isSectionHidden(int(VariantColumn::Jump)));
    heading->moveSection(heading->visualIndex(int(VariantColumn::Weapons)), 0);
    QCOMPARE(heading->logicalIndex(0), int(VariantColumn::Weapons));
    // The export follows what is shown.
    const QByteArray header = table->csv().mid(3).split('\r').value(0);
    QVERIFY(header.startsWith("weapons,file,chassis,"));
    QVERIFY(!header.contains(",jump,"));

    // Closed and opened again, even after a new start, the table looks the same.
    m_app.ExitInstance();
    QVERIFY(startViewer(m_app, {"--tree-dir", m_dir->path()}));
    command(ID_VIEW_VARIANT_TABLE)->trigger();
    table = m_app.mainFrame()->activeVariantTable();
    QVERIFY(table);
    heading = table->tableView()->horizontalHeader();
    QCOMPARE(heading->logicalIndex(0), int(VariantColumn::Weapons));
    QVERIFY(heading->isSectionHidden(int(VariantColumn::Jump)));
    QVERIFY(!heading->isSectionHidden(int(VariantColumn::Walk)));
}

void TestVariantTable::exportedCsvReadsBackInPython()
{
    VariantTableWindow* table = startOn({{"atl2.mek", "atl2, \"refit\" Café.mek"},
                                         {"jen1.mek", "=jen1.mek"},
                                         {"tbr1.mek", "tbr1.mek"},
                                         {"", "bad.mek"}});
    QVERIFY(table);
    clickHeading(table, VariantColumn::File);
    QTest::keyClicks(table->criteriaLine(), "-tbr1");
    QCOMPARE(table->countLabel()->text(), QStringLiteral("3/4"));

    // The command is there while the table is the active window.
    QAction* exportCsv = command(ID_FILE_EXPORT_CSV);
    m_app.mainFrame()->commandRouter()->updateActions();
    QVERIFY(exportCsv->isEnabled());
    const QString target = m_dir->filePath("out.csv");
    const auto answer = whenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        edit->setText(m_dir->filePath("out")); // the dialog adds the suffix
        static_cast<QDialog*>(dialog)->accept();
    });
    exportCsv->trigger();
    QVERIFY(m_messages->messages.isEmpty());

    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(bytes.count("\r\n"), 4); // the header and three rows
    QCOMPARE(bytes.count('\n'), 4);

    QProcess python;
    python.start(QStringLiteral(TALLY_PYTHON), {"-c",
                                                "import csv, json, sys\n"
                                                "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                                                "    print(json.dumps([[r[0], r[3], r[-1]] for r in csv.reader(f)]))\n",
                                                target});
    QVERIFY(python.waitForFinished(30000));
    QCOMPARE(python.exitCode(), 0);
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    const QJsonArray expected = QJsonDocument::fromJson(R"([
        ["file", "tonnage", "reason"],
        ["'=jen1.mek", "35", ""],
        ["atl2, \"refit\" Café.mek", "100", ""],
        ["bad.mek", "", "it ends after 3 bytes; a variant needs at least 344"]
    ])")
                                    .array();
    QCOMPARE(rows, expected);
    QCOMPARE(QDir(m_dir->path()).entryList({"*.csv"}, QDir::Files), QStringList{"out.csv"});

    // A .mek name is refused, and the question asked again.
    int asked = 0;
    QPointer<QWidget> answered;
    QTimer answerer;
    answerer.setInterval(10);
    connect(&answerer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == answered)
            return;
        answered = dialog;
        if (++asked == 1) {
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(m_dir->filePath("sub.mek"));
            static_cast<QDialog*>(dialog)->accept();
        } else {
            static_cast<QDialog*>(dialog)->reject();
        }
    });
    answerer.start();
    QVERIFY(!table->exportCsv());
    QCOMPARE(asked, 2);
    QCOMPARE(m_messages->messages.size(), 1);
    QVERIFY(m_messages->texts().constFirst().contains("never writes a .mek file"));
    QVERIFY(!QFile::exists(m_dir->filePath("sub.mek")));
}

void TestVariantTable::enterOpensAndTheMenuComparesAndCopies()
{
    VariantTableWindow* table = startOn(
        {{"atl1.mek", "atl1.mek"}, {"atl2.mek", "atl2.mek"}, {"jen1.mek", "jen1.mek"}, {"awe1.mek", "awe1.mek"}});
    QVERIFY(table);
    QTableView* view = table->tableView();

    // Enter opens the current row's variant.
    clickRow(table, 3);
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(m_app.docTemplate()->documents().size(), 1);
    QCOMPARE(m_app.docTemplate()->documents().constFirst()->pathName(), m_dir->filePath("jen1.mek"));

    // The right-click menu on the selection.
    const auto rightClick = [table, view](int row) {
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        QContextMenuEvent event(QContextMenuEvent::Mouse, cell.center(), view->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(view->viewport(), &event);
        return popupMenu();
    };
    m_app.mainFrame()->openVariantTable();
    clickRow(table, 0);
    QMenu* menu = rightClick(0);
    QVERIFY(menu);
    QVERIFY(!menuAction(menu, "&Compare Selected")->isEnabled()); // one is no comparison
    menu->close();

    // Three rows selected (Ctrl+click): Copy Path copies them, Compare Selected puts them side
    // by side, each figure marked against the first's.
    clickRow(table, 1, Qt::ControlModifier);
    clickRow(table, 2, Qt::ControlModifier);
    menu = rightClick(2);
    QVERIFY(menu);
    QAction* compare = menuAction(menu, "&Compare Selected");
    QVERIFY(compare && compare->isEnabled());
    QAction* copy = menuAction(menu, "Copy &Path");
    QVERIFY(copy && copy->isEnabled());
    copy->trigger();
    const QStringList three{m_dir->filePath("atl1.mek"), m_dir->filePath("atl2.mek"), m_dir->filePath("awe1.mek")};
    QCOMPARE(QApplication::clipboard()->text(), three.join('\n'));
    compare->trigger();
    menu->close();
    const QList<CompareWindow*> windows = m_app.mainFrame()->findChildren<CompareWindow*>();
    QCOMPARE(windows.size(), 1);
    CompareWindow* window = windows.constFirst();
    QCOMPARE(window->paths(), three);
    QVERIFY(window->sideLabel(2)->text().contains("Awesome AWS-8Q"));
    // The Gauss rifle row: only the second has it; its detail marked, with how it differs.
    QTableWidget* rows = window->rowsTable();
    int gauss = -1;
    for (int row = 0; row < rows->rowCount(); ++row)
        if (rows->item(row, 0) && rows->item(row, 0)->text() == "GAUSS")
            gauss = row;
    QVERIFY(gauss >= 0);
    QCOMPARE(rows->item(gauss, window->detailColumn(0))->text(), QStringLiteral("-"));
    QVERIFY(!CompareWindow::isHighlighted(rows->item(gauss, window->detailColumn(0))));
    QTableWidgetItem* second = rows->item(gauss, window->detailColumn(1));
    QVERIFY(CompareWindow::isHighlighted(second));
    QVERIFY(second->toolTip().startsWith("From A: GAUSS x0 → x1"));
    QVERIFY(!CompareWindow::isHighlighted(rows->item(gauss, window->detailColumn(2))));
    QCOMPARE(rows->columnCount(), 1 + 3 * 3);
    // The armour's marks say how they differ too: the third's centre torso against the first's.
    QTableWidget* armour = window->armourTable();
    int centre = -1;
    for (int row = 0; row < armour->rowCount(); ++row) {
        if (armour->item(row, 0)->text() != "CT")
            continue;
        centre = row;
        QTableWidgetItem* front = armour->item(row, 1 + 3 * 2);
        QVERIFY(CompareWindow::isHighlighted(front));
        QCOMPARE(front->toolTip(), QStringLiteral("From A: -17 front, +5 rear, max 62 → 50"));
        QVERIFY(armour->item(row, 1)->toolTip().isEmpty());
    }
    QVERIFY(centre >= 0);
}

// With the table the only window, the Window menu is there to arrange and reach it.
void TestVariantTable::windowMenuListsTheTableAlone()
{
    VariantTableWindow* table = startOn({{"atl1.mek", "atl1.mek"}});
    QVERIFY(table);
    QMenu* window = nullptr;
    for (QAction* action : m_app.mainFrame()->menuBar()->actions())
        if (action->text() == QLatin1String("&Window"))
            window = action->menu();
    QVERIFY(window);
    window->popup(QPoint(0, 0)); // fills the menu, as opening it does
    window->hide();
    QStringList entries;
    for (const QAction* entry : window->actions())
        entries << entry->text();
    QVERIFY2(entries.filter(table->windowTitle()).size() == 1, qPrintable(entries.join(" | ")));

    // and goes with the last window.
    m_app.mainFrame()->mdiArea()->closeAllSubWindows();
    const auto windowMenuShown = [this] {
        const QList<QAction*> menus = m_app.mainFrame()->menuBar()->actions();
        return std::any_of(menus.cbegin(), menus.cend(),
                           [](const QAction* action) { return action->text() == QLatin1String("&Window"); });
    };
    QTRY_VERIFY(!windowMenuShown());
}

TALLY_VIEWER_TEST_MAIN(TestVariantTable, .listSamples = false)

#include "VariantTableTest.moc"
