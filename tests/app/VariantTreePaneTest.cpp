// The Variant Tree in the real main window: where it stands, the first-start question,
// --tree-dir, double-clicks that open documents, the right-click question, and the
// directory kept in the settings from one start to the next.
#include "GuiTestSupport.h"
#include "StartViewer.h"
#include "ViewerTestMain.h"

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CViewerApp.h"
#include "CriteriaLine.h"
#include "Document.h"
#include "FilePaths.h"
#include "MdiChildFrame.h"
#include "MultiDocTemplate.h"
#include "View.h"
#include "WN_VariantTree.h"
#include "WN_VariantTreeCtrl.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QToolTip>
#include <QTreeWidgetItem>

#include <filesystem>
#include <memory>

namespace {

const QString kSamples = QStringLiteral(TALLY_SAMPLES_DIR);

// Answers the directory question with the next answer ("" cancels) and notes, for every
// question, whether the main window was on screen and which parent the dialog had.
struct Questions {
    QStringList answers;
    QStringList startDirectories;
    QList<bool> mainWindowShown;
    QList<QWidget*> parents;
};

PickFileDialog answering(const std::shared_ptr<Questions>& questions)
{
    return [questions](QWidget* parent, const QString&, const QString& start) {
        CMainFrame* frame = CViewerApp::instance()->mainFrame();
        questions->mainWindowShown << (frame && frame->isVisible());
        questions->parents << parent;
        questions->startDirectories << start;
        return questions->answers.isEmpty() ? QString() : questions->answers.takeFirst();
    };
}

QTreeWidgetItem* childNamed(QTreeWidgetItem* parent, const QString& text)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    }
    return nullptr;
}

// A click, then the second press as a double-click, as the window system delivers them.
void doubleClick(WN_VariantTreeCtrl* tree, QTreeWidgetItem* item)
{
    tree->scrollToItem(item);
    const QPoint where = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, where);
}

// As the user sees it: the tooltip that hovering over the item shows.
QString toolTipOf(WN_VariantTreeCtrl* tree, QTreeWidgetItem* item)
{
    const QPoint where = tree->visualItemRect(item).center();
    QHelpEvent event(QEvent::ToolTip, where, tree->viewport()->mapToGlobal(where));
    QApplication::sendEvent(tree->viewport(), &event);
    const QString text = QToolTip::text();
    QToolTip::hideText();
    return text;
}

// The command `text` of the menu bar's menu `menu`, or null.
QAction* menuCommand(QMainWindow* frame, const QString& menu, const QString& text)
{
    for (QAction* item : frame->menuBar()->actions()) {
        for (QAction* action : item->text() == menu && item->menu() ? item->menu()->actions() : QList<QAction*>()) {
            if (action->text() == text)
                return action;
        }
    }
    return nullptr;
}

} // namespace

class TestVariantTreePane : public QObject {
    Q_OBJECT

public:
    explicit TestVariantTreePane(CViewerApp& app) : m_app(app) {}

private Q_SLOTS:
    void init();
    void cleanup();

    void firstStartAsksBeforeTheMainWindowEvenWithAFile();
    void firstStartCancelledLeavesTheRootAlone();
    void treeDirListsForThisRunOnly();
    void paneStandsLeftAndTheMdiAreaMakesRoom();
    void doubleClickOnALeafOpensOnANodeNot();
    void rightClickAsksAndAnAnswerChangesTheDirectory();
    void leavesAreWholeWithAHorizontalScrollBar();
    void splitterWidensAndNarrowsThePane();
    void viewCommandAsksAndAFolderIsAnAnswer();
    void directoryDialogTakesAFolderOrAFile_data();
    void directoryDialogTakesAFolderOrAFile();
    void filterShowsLeavesWithEveryWordAndEscClearsIt();
    void filterLineShowsUnreadableCriteria();
    void keysFindOpenAndRefresh();
    void treeFollowsFilesAddedRemovedRenamedRewritten();
    void directoryRemovedAndRecreated_data();
    void directoryRemovedAndRecreated();
    void bigFolderIsListedInSlicesWithItsProgress();
    void tooltipsAndWarningMarks();
    void damagedLeavesSayWhatIsWrong();
    void leafWhoseNameIsNotUtf8OpensByItsBytes();

private:
    CMainFrame* start(const QStringList& commandLine);
    bool waitForListing() const;
    WN_VariantTree* pane() const { return m_app.mainFrame()->variantTree(); }
    QTreeWidgetItem* root() const { return pane()->treeCtrl()->topLevelItem(0); }
    QString storedDirectory() const { return m_app.settings().curMekDir(QString()); }
    QList<Document*> documents() const { return m_app.docTemplate()->documents(); }

    CViewerApp& m_app;
    std::shared_ptr<Questions> m_questions;
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestVariantTreePane::init()
{
    m_app.settings().removeAll();
    m_questions = std::make_shared<Questions>();
    m_app.options().pickTreeFile = answering(m_questions);
    m_messages = std::make_unique<MessageRecorder>();
}

void TestVariantTreePane::cleanup()
{
    m_app.ExitInstance();
    m_messages.reset();
}

CMainFrame* TestVariantTreePane::start(const QStringList& commandLine) { return startViewer(m_app, commandLine); }

bool TestVariantTreePane::waitForListing() const
{
    // The tree lists its directory after the window's first paint, in slices.
    WN_VariantTree* tree = pane();
    return QTest::qWaitFor([tree] { return !tree->isListing(); }, 30000);
}

void TestVariantTreePane::firstStartAsksBeforeTheMainWindowEvenWithAFile()
{
    m_questions->answers = {kSamples + "/awe1.mek"};
    QVERIFY(start({kSamples + "/atl1.mek"}));

    QCOMPARE(m_questions->mainWindowShown, QList<bool>{false});
    QCOMPARE(m_questions->parents, QList<QWidget*>{nullptr});
    QCOMPARE(storedDirectory(), kSamples + '/');
    QCOMPARE(root()->text(0), kSamples + '/');
    QVERIFY(childNamed(root(), "ATLAS"));
    QCOMPARE(documents().size(), 1);

    // The next start reads the directory back and asks nothing.
    m_app.ExitInstance();
    QVERIFY(start({}));
    QCOMPARE(m_questions->parents.size(), 1);
    QCOMPARE(pane()->currentDirectory(), kSamples + '/');
    QVERIFY(childNamed(root(), "ATLAS"));
}

void TestVariantTreePane::firstStartCancelledLeavesTheRootAlone()
{
    QVERIFY(start({}));
    QCOMPARE(m_questions->parents.size(), 1);
    QCOMPARE(root()->text(0), QStringLiteral("(no directory set)"));
    QCOMPARE(root()->childCount(), 0);
    QCOMPARE(pane()->treeCtrl()->topLevelItemCount(), 1);
    QVERIFY(storedDirectory().isEmpty());
}

void TestVariantTreePane::treeDirListsForThisRunOnly()
{
    QVERIFY(start({"--tree-dir", kSamples, kSamples + "/atl2.mek"}));
    QVERIFY(m_questions->parents.isEmpty());
    QCOMPARE(root()->text(0), kSamples + '/');
    QVERIFY(childNamed(root(), "ATLAS"));
    QVERIFY(storedDirectory().isEmpty());
    QCOMPARE(documents().size(), 1);
    QVERIFY(m_messages->messages.isEmpty());
}

void TestVariantTreePane::paneStandsLeftAndTheMdiAreaMakesRoom()
{
    CMainFrame* frame = start({"--tree-dir", kSamples});
    QVERIFY(frame);
    QCOMPARE(frame->dockWidgetArea(pane()), Qt::LeftDockWidgetArea);
    QVERIFY(pane()->isVisible());
    QCOMPARE(pane()->width(), WN_VariantTree::kPaneWidth);
    QCOMPARE(pane()->windowTitle(), QStringLiteral("Variant Tree"));
    QVERIFY(!(pane()->features() & QDockWidget::DockWidgetClosable));
    const QRect paneRect(pane()->mapTo(frame, QPoint(0, 0)), pane()->size());
    const QRect areaRect(frame->mdiArea()->mapTo(frame, QPoint(0, 0)), frame->mdiArea()->size());
    QVERIFY2(!paneRect.intersects(areaRect), "the pane lies over the child windows' area");
    QVERIFY(areaRect.left() >= paneRect.right());
    QVERIFY(areaRect.width() > 0);
}

void TestVariantTreePane::doubleClickOnALeafOpensOnANodeNot()
{
    QVERIFY(start({"--tree-dir", kSamples}));
    WN_VariantTreeCtrl* tree = pane()->treeCtrl();
    QVERIFY(documents().isEmpty());

    QTreeWidgetItem* atlas = childNamed(root(), "ATLAS");
    QVERIFY(atlas);
    QVERIFY(!atlas->isExpanded());
    doubleClick(tree, atlas);
    QVERIFY(atlas->isExpanded());
    QVERIFY(documents().isEmpty());
    doubleClick(tree, root());
    QVERIFY(documents().isEmpty());

    QTreeWidgetItem* atl1 = childNamed(atlas, "Atlas AS7-D (atl1.mek)");
    QVERIFY(atl1);
    doubleClick(tree, atl1);
    QCOMPARE(documents().size(), 1);
    Document* opened = m_app.mainFrame()->activeChild()->document();
    QCOMPARE(opened->pathName(), kSamples + "/atl1.mek");

    // Another window comes forward; a second double-click on the leaf brings back its own.
    QVERIFY(m_app.OpenDocumentFile(kSamples + "/awe1.mek"));
    QVERIFY(m_app.mainFrame()->activeChild()->document() != opened);
    doubleClick(tree, atl1);
    QCOMPARE(documents().size(), 2);
    QCOMPARE(m_app.mainFrame()->activeChild()->document(), opened);
    QVERIFY(m_messages->messages.isEmpty());
}

void TestVariantTreePane::rightClickAsksAndAnAnswerChangesTheDirectory()
{
    QTemporaryDir other;
    writeMek(other, "zeu1.mek", MekBuilder{});
    m_app.settings().setCurMekDir(kSamples + '/');
    CMainFrame* frame = start({});
    QVERIFY(frame);
    WN_VariantTreeCtrl* tree = pane()->treeCtrl();
    const QPoint empty(20, tree->viewport()->height() - 5);

    // The right button brings up the tree's menu, whose last command asks.
    const auto askFromTheMenu = [tree](QPoint where) {
        QTest::mousePress(tree->viewport(), Qt::RightButton, {}, where);
        QContextMenuEvent event(QContextMenuEvent::Mouse, where, tree->viewport()->mapToGlobal(where));
        QApplication::sendEvent(tree->viewport(), &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* ask = nullptr;
        for (QAction* action : menu ? menu->actions() : QList<QAction*>()) {
            if (action->text() == "Variant Tree &Directory...")
                ask = action;
        }
        if (menu)
            menu->close();
        if (ask)
            ask->trigger();
        // The View menu's command itself, not a look-alike.
        return ask != nullptr
               && ask == menuCommand(CViewerApp::instance()->mainFrame(), "&View", "Variant Tree &Directory...");
    };

    // Cancelled: nothing changes.
    QVERIFY(askFromTheMenu(empty));
    QCOMPARE(m_questions->parents, QList<QWidget*>{frame});
    QCOMPARE(m_questions->startDirectories.constLast(), kSamples + '/');
    QCOMPARE(root()->text(0), kSamples + '/');
    QCOMPARE(storedDirectory(), kSamples + '/');

    // Answered: the directory of the chosen file is listed and stored.
    m_questions->answers = {other.filePath("zeu1.mek")};
    QVERIFY(askFromTheMenu(tree->visualItemRect(root()).center()));
    QVERIFY(waitForListing());
    QCOMPARE(m_questions->parents.size(), 2);
    QCOMPARE(root()->text(0), other.path() + '/');
    QCOMPARE(root()->childCount(), 1);
    QCOMPARE(storedDirectory(), other.path() + '/');
    QCOMPARE(
        QSettings(AppSettings::organizationName, AppSettings::applicationName).value("Settings/CurMekDir").toString(),
        other.path() + '/');
}

void TestVariantTreePane::leavesAreWholeWithAHorizontalScrollBar()
{
    QTemporaryDir dir;
    MekBuilder mek;
    mek.variantName = "AS7-D Long Range Support Variant";
    const QString longName = "atl_" + QString(120, 'x') + ".mek";
    writeMek(dir, longName, mek);
    QVERIFY(start({"--tree-dir", dir.path()}));
    WN_VariantTreeCtrl* tree = pane()->treeCtrl();
    QTreeWidgetItem* atlas = childNamed(root(), "ATLAS");
    QVERIFY(atlas);
    tree->expandItem(atlas);
    QTreeWidgetItem* leaf = atlas->child(0);
    QCOMPARE(leaf->text(0), "AS7-D Long Range Support Variant (" + longName + ")");

    // The column holds the whole text, and the scroll bar reaches its end.
    const int textEnd = tree->visualItemRect(leaf).left() + tree->horizontalScrollBar()->value()
                        + tree->fontMetrics().horizontalAdvance(leaf->text(0));
    QVERIFY2(tree->columnWidth(0) >= textEnd, qPrintable(QString("%1 < %2").arg(tree->columnWidth(0)).arg(textEnd)));
    QScrollBar* bar = tree->horizontalScrollBar();
    QTRY_VERIFY(bar->isVisible());
    QTRY_COMPARE(bar->maximum(), tree->columnWidth(0) - tree->viewport()->width());
    QCOMPARE(tree->textElideMode(), Qt::ElideNone);

    // Collapsed, only the short texts are shown: no scrolling.
    tree->collapseItem(atlas);
    QTRY_COMPARE(bar->maximum(), 0);
}

void TestVariantTreePane::splitterWidensAndNarrowsThePane()
{
    CMainFrame* frame = start({"--tree-dir", kSamples});
    QVERIFY(frame);
    QCOMPARE(pane()->width(), WN_VariantTree::kPaneWidth);

    // Drags the separator between the pane and the child windows' area by dx.
    const auto drag = [this, frame](int dx) {
        const QRect paneRect(pane()->mapTo(frame, QPoint(0, 0)), pane()->size());
        const int areaLeft = frame->mdiArea()->mapTo(frame, QPoint(0, 0)).x();
        const QPoint from((paneRect.right() + areaLeft + 1) / 2, paneRect.center().y());
        // The separator belongs to the main window's layout, not to a widget: the events go to
        // the window itself.
        const auto send = [frame](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, frame->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(frame, &event);
            QCoreApplication::processEvents(); // the layout moves the separator on a timer
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, from + QPoint(dx / 2, 0), Qt::LeftButton);
        send(QEvent::MouseMove, from + QPoint(dx, 0), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from + QPoint(dx, 0), Qt::NoButton);
    };
    drag(150);
    QTRY_COMPARE(pane()->width(), WN_VariantTree::kPaneWidth + 150);
    drag(-400);
    QTRY_COMPARE(pane()->width(), WN_VariantTree::kMinimumWidth);
}

void TestVariantTreePane::viewCommandAsksAndAFolderIsAnAnswer()
{
    QTemporaryDir empty;
    m_app.settings().setCurMekDir(kSamples + '/');
    CMainFrame* frame = start({});
    QVERIFY(frame);
    QAction* command = menuCommand(frame, "&View", "Variant Tree &Directory...");
    QVERIFY(command);

    // A folder with no files at all is an answer too.
    m_questions->answers = {empty.path()};
    command->trigger();
    QVERIFY(waitForListing());
    QCOMPARE(m_questions->parents, QList<QWidget*>{frame});
    QCOMPARE(m_questions->startDirectories, QStringList{kSamples + '/'});
    QCOMPARE(root()->text(0), empty.path() + '/');
    QCOMPARE(root()->childCount(), 0);
    QCOMPARE(storedDirectory(), empty.path() + '/');
}

void TestVariantTreePane::directoryDialogTakesAFolderOrAFile_data()
{
    QTest::addColumn<QString>("typed");  // relative to the folder the dialog starts in
    QTest::addColumn<QString>("picked"); // selected in the dialog's list, then its Open button
    QTest::addColumn<QString>("listed"); // relative to it too; empty: the directory stays
    QTest::newRow("an empty folder, typed") << "empty"
                                            << ""
                                            << "empty/";
    QTest::newRow("a file") << "inner/zeu1.mek"
                            << ""
                            << "inner/";
    QTest::newRow("a folder's path, typed") << "inner"
                                            << ""
                                            << "inner/";
    QTest::newRow("an empty folder, picked in the list") << ""
                                                         << "empty"
                                                         << "empty/";
    QTest::newRow("cancelled") << ""
                               << ""
                               << "";
}

void TestVariantTreePane::directoryDialogTakesAFolderOrAFile()
{
    QFETCH(QString, typed);
    QFETCH(QString, picked);
    QFETCH(QString, listed);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("empty"));
    writeMek(dir, "inner/zeu1.mek", MekBuilder{});
    m_app.settings().setCurMekDir(dir.path() + '/');
    m_app.options().pickTreeFile = filePickerDialog();
    QVERIFY(start({}));

    // The dialog is modal: it is answered from the event loop it runs.
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        answered = dialog->directory().absolutePath() == QDir(dir.path()).absolutePath() && dialog->width() >= 800
                   && dialog->height() >= 500;
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (name && !typed.isEmpty()) {
            name->setText(typed); // typed keys would bring up the completer, which takes Return
            QTest::keyClick(name, Qt::Key_Return);
        }
        auto* list = dialog->findChild<QListView*>("listView");
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        if (list && buttons && !picked.isEmpty()) {
            const auto* model = qobject_cast<const QFileSystemModel*>(list->model());
            const QModelIndex folder = model ? model->index(dir.filePath(picked)) : QModelIndex();
            list->selectionModel()->select(folder, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            if (QPushButton* open = buttons->button(QDialogButtonBox::Open))
                QTest::mouseClick(open, Qt::LeftButton);
        }
        if (dialog->isVisible())
            dialog->reject();
    });
    pane()->viewActions().first()->trigger();
    QVERIFY(waitForListing());

    QVERIFY(answered);
    const QString expected = dir.path() + '/' + listed;
    QCOMPARE(root()->text(0), expected);
    QCOMPARE(storedDirectory(), expected);
}

// The texts of the leaves shown (not hidden by the filter), node by node.
QStringList shownLeaves(QTreeWidgetItem* root)
{
    QStringList texts;
    for (int n = 0; n < root->childCount(); ++n) {
        for (int l = 0; l < root->child(n)->childCount(); ++l) {
            if (!root->child(n)->isHidden() && !root->child(n)->child(l)->isHidden())
                texts << root->child(n)->child(l)->text(0);
        }
    }
    return texts;
}

void TestVariantTreePane::filterShowsLeavesWithEveryWordAndEscClearsIt()
{
    CMainFrame* frame = start({"--tree-dir", kSamples});
    QVERIFY(frame);
    QLineEdit* filter = pane()->filterLine();
    QTreeWidgetItem* atlas = childNamed(root(), "ATLAS");
    QTreeWidgetItem* hunchback = childNamed(root(), "HUNCHBACK");
    QVERIFY(atlas && hunchback);
    hunchback->setExpanded(true); // the user's own choice, back when the filter is cleared
    QCOMPARE(pane()->countText(), QStringLiteral("10/10"));

    struct Case {
        const char* typed;
        QStringList shown;
    };
    const Case cases[] = {
        {"gauss", {"Atlas AS7-D Gauss refit (atl2.mek)"}},
        {"ATLAS as7", {"Atlas AS7-D (atl1.mek)", "Atlas AS7-D Gauss refit (atl2.mek)"}},
        {"wolf prime", {"Dire Wolf Prime (drw1.mek)", "Timber Wolf Prime (tbr1.mek)"}},
        {"unknown locust", {"Locust LCT-1V (xyz1.mek)"}}, // a word of the node's text counts
        {"  jen1.mek  ", {"Jenner JR7-D (jen1.mek)"}},
        {"prime atlas", {}},
        {"tons>=80 -atlas", {"Awesome AWS-8Q (awe1.mek)", "Dire Wolf Prime (drw1.mek)"}},
        {"free<0", {"Atlas AS7-D Gauss refit (atl2.mek)", "Timber Wolf Prime (tbr1.mek)"}},
        {"jump>0 has:mlas", {"Jenner JR7-D (jen1.mek)"}},
    };
    for (const Case& c : cases) {
        filter->clear();
        QTest::keyClicks(filter, c.typed);
        QCOMPARE(shownLeaves(root()), c.shown);
        QCOMPARE(pane()->countText(), QStringLiteral("%1/10").arg(c.shown.size()));
        for (int n = 0; n < root()->childCount(); ++n) {
            QTreeWidgetItem* node = root()->child(n);
            const bool matches = !node->isHidden();
            QCOMPARE(node->isExpanded(), matches); // the nodes that match are opened
        }
    }

    // F5 while filtering lists again under the same filter.
    filter->clear();
    QTest::keyClicks(filter, "atlas");
    QTest::keyClick(filter, Qt::Key_F5);
    QVERIFY(waitForListing());
    QCOMPARE(shownLeaves(root()), (QStringList{"Atlas AS7-D (atl1.mek)", "Atlas AS7-D Gauss refit (atl2.mek)"}));
    QCOMPARE(pane()->countText(), QStringLiteral("2/10"));
    atlas = childNamed(root(), "ATLAS");
    hunchback = childNamed(root(), "HUNCHBACK");
    QVERIFY(atlas->isExpanded());

    // Esc clears it: every leaf back, the nodes as they were before the filter.
    filter->setFocus();
    QTest::keyClick(filter, Qt::Key_Escape);
    QVERIFY(filter->text().isEmpty());
    QCOMPARE(shownLeaves(root()).size(), 10);
    QCOMPARE(pane()->countText(), QStringLiteral("10/10"));
    QVERIFY(!atlas->isExpanded());
    QVERIFY(hunchback->isExpanded());
}

void TestVariantTreePane::filterLineShowsUnreadableCriteria()
{
    CMainFrame* frame = start({"--tree-dir", kSamples});
    QVERIFY(frame);
    QLineEdit* filter = pane()->filterLine();
    const QColor base = filter->palette().color(QPalette::Base);
    QVERIFY(filter->toolTip().contains("has:NAME"));

    // The faulty term is left out (the rest still filters), named in the tooltip and marked.
    QTest::keyClicks(filter, "tonage>75 atlas");
    QVERIFY(CriteriaLine::showsError(filter));
    QVERIFY(filter->palette().color(QPalette::Base) != base);
    QVERIFY(filter->toolTip().contains("unknown field 'tonage'"));
    QVERIFY(filter->toolTip().contains("<u>tonage&gt;75</u></b> atlas"));
    QCOMPARE(pane()->countText(), QStringLiteral("2/10"));

    // Mended, the line takes its own colour back.
    filter->setCursorPosition(3);
    QTest::keyClick(filter, Qt::Key_N);
    QCOMPARE(filter->text(), QStringLiteral("tonnage>75 atlas"));
    QVERIFY(CriteriaLine::showsError(filter)); // still not a field
    filter->selectAll();
    QTest::keyClicks(filter, "tons>75 atlas");
    QVERIFY(!CriteriaLine::showsError(filter));
    QCOMPARE(filter->palette().color(QPalette::Base), base);
    QVERIFY(!filter->toolTip().contains("cannot be read"));
    QCOMPARE(pane()->countText(), QStringLiteral("2/10"));
}

void TestVariantTreePane::keysFindOpenAndRefresh()
{
    QTemporaryDir dir;
    for (const QString& name : {QStringLiteral("atl1.mek"), QStringLiteral("awe1.mek")})
        QVERIFY(QFile::copy(kSamples + '/' + name, dir.filePath(name)));
    CMainFrame* frame = start({"--tree-dir", dir.path()});
    QVERIFY(frame);
    WN_VariantTreeCtrl* tree = pane()->treeCtrl();

    // Ctrl+F from anywhere in the window goes to the filter line.
    frame->mdiArea()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(pane()->filterLine()->hasFocus());
    QTest::keyClicks(pane()->filterLine(), "awesome");
    // Return takes the first leaf shown into the tree; Enter there opens it.
    QTest::keyClick(pane()->filterLine(), Qt::Key_Return);
    QVERIFY(tree->hasFocus());
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("Awesome AWS-8Q (awe1.mek)"));
    QVERIFY(documents().isEmpty());
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(documents().size(), 1);
    QCOMPARE(m_app.mainFrame()->activeChild()->document()->pathName(), dir.filePath("awe1.mek"));

    // Enter on a node opens or closes it and opens nothing.
    QTreeWidgetItem* atlas = childNamed(root(), "ATLAS");
    pane()->filterLine()->clear();
    tree->setCurrentItem(atlas);
    const bool expanded = atlas->isExpanded();
    QTest::keyClick(tree, Qt::Key_Enter);
    QCOMPARE(atlas->isExpanded(), !expanded);
    QCOMPARE(documents().size(), 1);

    // A selected leaf that the filter then hides: Down goes to the one leaf shown, Enter opens it.
    m_app.CloseAllDocuments();
    atlas->setExpanded(true);
    tree->setCurrentItem(childNamed(atlas, "Atlas AS7-D (atl1.mek)"));
    pane()->filterLine()->setFocus();
    QTest::keyClicks(pane()->filterLine(), "awesome");
    QTest::keyClick(pane()->filterLine(), Qt::Key_Down);
    QVERIFY(tree->hasFocus());
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("Awesome AWS-8Q (awe1.mek)"));
    QVERIFY(tree->currentItem()->isSelected());
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(documents().size(), 1);
    QCOMPARE(m_app.mainFrame()->activeChild()->document()->pathName(), dir.filePath("awe1.mek"));
    pane()->filterLine()->clear();

    // F5 lists again at once, keeping the open nodes and the selection.
    atlas->setExpanded(true);
    tree->setCurrentItem(atlas->child(0));
    QVERIFY(QFile::copy(kSamples + "/atl2.mek", dir.filePath("atl2.mek")));
    QTest::keyClick(tree, Qt::Key_F5);
    QVERIFY(waitForListing());
    atlas = childNamed(root(), "ATLAS");
    QCOMPARE(atlas->childCount(), 2);
    QVERIFY(atlas->isExpanded());
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("Atlas AS7-D (atl1.mek)"));
}

void TestVariantTreePane::treeFollowsFilesAddedRemovedRenamedRewritten()
{
    QTemporaryDir dir;
    for (const QString& name : {QStringLiteral("atl1.mek"), QStringLiteral("awe1.mek"), QStringLiteral("jen1.mek")})
        QVERIFY(QFile::copy(kSamples + '/' + name, dir.filePath(name)));
    // Enough leaves under ZEUS to scroll the tree, even in a window as tall as the screen.
    MekBuilder zeus;
    zeus.variantName = "ZEU-6S";
    for (int i = 10; i < 90; ++i)
        writeMek(dir, QStringLiteral("zeu%1.mek").arg(i), zeus);
    CMainFrame* frame = start({"--tree-dir", dir.path()});
    QVERIFY(frame);
    WN_VariantTreeCtrl* tree = pane()->treeCtrl();
    childNamed(root(), "ATLAS")->setExpanded(true);
    childNamed(root(), "AWESOME")->setExpanded(true);
    childNamed(root(), "ZEUS")->setExpanded(true);
    tree->setCurrentItem(childNamed(root(), "AWESOME")->child(0));
    QTRY_VERIFY(tree->verticalScrollBar()->maximum() > 20);
    const int scrolled = tree->verticalScrollBar()->maximum() / 2;
    tree->verticalScrollBar()->setValue(scrolled);
    const auto atlasLeaves = [this] {
        QTreeWidgetItem* atlas = childNamed(root(), "ATLAS");
        QStringList texts;
        for (int i = 0; atlas && i < atlas->childCount(); ++i)
            texts << atlas->child(i)->text(0);
        return texts;
    };
    // What the user had open and selected stays so through every change.
    const auto viewKept = [this, tree, scrolled] {
        QTreeWidgetItem* awesome = childNamed(root(), "AWESOME");
        return awesome && awesome->isExpanded() && tree->currentItem()
               && tree->currentItem()->text(0) == QStringLiteral("Awesome AWS-8Q (awe1.mek)")
               && tree->verticalScrollBar()->value() == scrolled;
    };

    // Added.
    QVERIFY(QFile::copy(kSamples + "/atl2.mek", dir.filePath("atl2.mek")));
    QTRY_COMPARE_WITH_TIMEOUT(atlasLeaves(),
                              (QStringList{"Atlas AS7-D (atl1.mek)", "Atlas AS7-D Gauss refit (atl2.mek)"}), 3000);
    QVERIFY(viewKept());
    QVERIFY(childNamed(root(), "ATLAS")->isExpanded());

    // Renamed.
    QVERIFY(QFile::rename(dir.filePath("atl2.mek"), dir.filePath("atl9.mek")));
    QTRY_COMPARE_WITH_TIMEOUT(atlasLeaves(),
                              (QStringList{"Atlas AS7-D (atl1.mek)", "Atlas AS7-D Gauss refit (atl9.mek)"}), 3000);
    QVERIFY(viewKept());

    // Rewritten in place, same size: no directory event, the comparison of times finds it.
    MekBuilder mek;
    mek.variantName = "Rewritten";
    writeMek(dir, "atl1.mek.new", mek);
    QFile source(dir.filePath("atl1.mek.new"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    QFile target(dir.filePath("atl1.mek"));
    QVERIFY(target.open(QIODevice::ReadWrite)); // no truncation: the same inode, written over
    QVERIFY(target.write(bytes) == bytes.size());
    target.resize(bytes.size());
    target.close();
    QVERIFY(QFile::remove(dir.filePath("atl1.mek.new")));
    QTRY_COMPARE_WITH_TIMEOUT(atlasLeaves(),
                              (QStringList{"Atlas AS7-D Gauss refit (atl9.mek)", "Rewritten (atl1.mek)"}), 3000);
    QVERIFY(viewKept());

    // Removed: the last leaf of a chassis takes its node along.
    QVERIFY(QFile::remove(dir.filePath("jen1.mek")));
    QTRY_VERIFY_WITH_TIMEOUT(!childNamed(root(), "IS JENNER"), 3000);
    QVERIFY(viewKept());
    QCOMPARE(pane()->countText(), QStringLiteral("83/83"));

    // A burst of more files than are shown: coalesced into one listing, the view kept.
    int listings = 0;
    connect(pane(), &WN_VariantTree::listingFinished, this, [&listings] { ++listings; });
    zeus.variantName = "ZEU-9S";
    QTemporaryDir staging(dir.filePath("staging")); // written first, then moved in quickly
    for (int i = 100; i < 200; ++i)
        writeMek(staging, QStringLiteral("zeu%1.mek").arg(i), zeus);
    for (int i = 100; i < 200; ++i)
        QVERIFY(QFile::rename(staging.filePath(QStringLiteral("zeu%1.mek").arg(i)),
                              dir.filePath(QStringLiteral("zeu%1.mek").arg(i))));
    QTRY_COMPARE_WITH_TIMEOUT(pane()->countText(), QStringLiteral("183/183"), 3000);
    QVERIFY(waitForListing());
    QCOMPARE(listings, 1);
    QVERIFY(viewKept());
    disconnect(pane(), &WN_VariantTree::listingFinished, this, nullptr);

    // A new chassis stands where a listing would put it: the walk meets "ani" first, and the
    // node of no known chassis ("ape") goes last wherever the walk meets it.
    QVERIFY(QFile::copy(kSamples + "/xyz1.mek", dir.filePath("ani1.mek")));
    QTRY_COMPARE_WITH_TIMEOUT(root()->child(0)->text(0), QStringLiteral("ANNIHILATOR"), 3000);
    QVERIFY(viewKept());
    QVERIFY(QFile::copy(kSamples + "/xyz1.mek", dir.filePath("ape1.mek")));
    QTRY_COMPARE_WITH_TIMEOUT(root()->child(root()->childCount() - 1)->text(0), QStringLiteral("(UNKNOWN CHASSIS)"),
                              3000);
    QVERIFY(viewKept());
    QVERIFY(childNamed(root(), "ATLAS")->isExpanded());
}

void TestVariantTreePane::directoryRemovedAndRecreated_data()
{
    QTest::addColumn<QString>("path"); // of the listed directory, in a scratch folder
    QTest::newRow("its parent there") << "mechs";
    QTest::newRow("its parent missing at the start too") << "league/mechs";
}

void TestVariantTreePane::directoryRemovedAndRecreated()
{
    QFETCH(QString, path);
    QTemporaryDir parent;
    const QString listed = parent.filePath(path);
    // Missing at the start too: a folder moved into its place, files and all, is listed.
    QVERIFY(start({"--tree-dir", listed}));
    QCOMPARE(root()->childCount(), 0);
    const QString incoming = parent.filePath("incoming");
    QVERIFY(QDir().mkpath(incoming));
    QVERIFY(QDir().mkpath(QFileInfo(listed).path()));
    QVERIFY(QFile::copy(kSamples + "/atl1.mek", incoming + "/atl1.mek"));
    QVERIFY(QDir().rename(incoming, listed));
    QTRY_COMPARE_WITH_TIMEOUT(root()->childCount(), 1, 3000);
    QVERIFY(waitForListing());

    QVERIFY(QDir(listed).removeRecursively());
    QTRY_COMPARE_WITH_TIMEOUT(root()->childCount(), 0, 3000);
    QCOMPARE(root()->text(0), listed + '/');
    QCOMPARE(pane()->countText(), QStringLiteral("0/0"));

    QVERIFY(QDir().mkpath(listed));
    QVERIFY(QFile::copy(kSamples + "/awe1.mek", listed + "/awe1.mek"));
    QTRY_VERIFY_WITH_TIMEOUT(childNamed(root(), "AWESOME"), 3000);
    QVERIFY(waitForListing());
    // And it is watched again: a file added now shows as well.
    QVERIFY(QFile::copy(kSamples + "/atl1.mek", listed + "/atl1.mek"));
    QTRY_VERIFY_WITH_TIMEOUT(childNamed(root(), "ATLAS"), 3000);
}

void TestVariantTreePane::bigFolderIsListedInSlicesWithItsProgress()
{
    QTemporaryDir dir;
    MekBuilder mek;
    mek.variantName = "AS7-D";
    constexpr int kFiles = 3000;
    for (int i = 0; i < kFiles; ++i)
        writeMek(dir, QStringLiteral("atl%1.mek").arg(i), mek);
    // Not startViewer, which waits for the listing to end.
    QVERIFY(m_app.InitInstance({"--tree-dir", dir.path()}));
    auto* progress = pane()->findChild<QProgressBar*>("VariantTreeProgress");
    QVERIFY(progress);
    QVERIFY(QTest::qWaitFor([&] { return progress->isVisible() || !pane()->isListing(); }, 30000));

    // The event loop runs between slices: the progress shows, part of the way.
    QVERIFY(pane()->isListing());
    QVERIFY(progress->isVisible());
    QCOMPARE(progress->maximum(), kFiles);
    QVERIFY2(progress->value() > 0 && progress->value() < kFiles, qPrintable(QString::number(progress->value())));
    QLabel* label = nullptr;
    for (QLabel* candidate : pane()->findChildren<QLabel*>())
        if (candidate->text() == QStringLiteral("Listing..."))
            label = candidate;
    QVERIFY(label && label->isVisible());
    QCOMPARE(root()->childCount(), 0); // the tree comes whole at the end
    // The pane answers meanwhile: a filter typed now applies to the listing when it comes.
    QTest::keyClicks(pane()->filterLine(), "atl12");

    QVERIFY(waitForListing());
    QVERIFY(!progress->isVisible());
    QCOMPARE(pane()->countText(), QStringLiteral("111/%1").arg(kFiles)); // atl12, atl120-129, atl1200-1299
}

void TestVariantTreePane::tooltipsAndWarningMarks()
{
    QVERIFY(start({"--tree-dir", kSamples}));
    WN_VariantTreeCtrl* tree = pane()->treeCtrl();
    QTreeWidgetItem* atlas = childNamed(root(), "ATLAS");
    tree->expandItem(atlas);
    QTreeWidgetItem* atl1 = childNamed(atlas, "Atlas AS7-D (atl1.mek)");
    QTreeWidgetItem* atl2 = childNamed(atlas, "Atlas AS7-D Gauss refit (atl2.mek)");
    QVERIFY(atl1 && atl2);

    QCOMPARE(toolTipOf(tree, atl1), QStringLiteral("Tonnage: 100 tons\nWalk/jump: 3/0\nTotal: 100.0 of 100 tons\n"
                                                   "Verdict: 11 criticals unused"));
    QCOMPARE(toolTipOf(tree, atl2),
             QStringLiteral("Tonnage: 100 tons\nWalk/jump: 3/0\nTotal: 101.0 of 100 tons\n"
                            "Verdict: over the tonnage by 1.0 tons, 14 criticals unused\n"
                            "Note: Total weight 101.0 tons is over the 100-ton limit by 1.0 tons"));
    QTreeWidgetItem* commando = childNamed(root(), "COMMANDO");
    tree->expandItem(commando);
    QCOMPARE(toolTipOf(tree, commando->child(0)),
             QStringLiteral("Tonnage: 25 tons\nWalk/jump: 6/0\nTotal: 24.0 of 25 tons\n"
                            "Verdict: 1.0 tons and 41 criticals unused"));

    // The mark: painted on the leaf over its tonnage, an empty place on the other.
    const auto marked = [](QTreeWidgetItem* item) {
        const QImage image = item->icon(0).pixmap(16, 16).toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    return true;
        return false;
    };
    QVERIFY(!atl1->icon(0).isNull()); // the same room, so the texts line up
    QVERIFY(marked(atl2));
    QVERIFY(!marked(atl1));
    QVERIFY(!marked(commando->child(0)));
}

void TestVariantTreePane::damagedLeavesSayWhatIsWrong()
{
    QTemporaryDir dir;
    QFile cut(dir.filePath("atl9.mek"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    QCOMPARE(cut.write(QByteArray(120, '\0')), 120);
    cut.close();
    // 10 x 644248011 less the total of 2916.6 tons is 2^31 + 2^32 tenths: the report's unused
    // weight wraps to the most negative 32-bit figure.
    MekBuilder wrap;
    wrap.tonnage = 644248011;
    wrap.heatSinks = 10;
    wrap.armor(MekBuilder::HD, 8, 0);
    QVERIFY(!writeMek(dir, QStringLiteral("atl8.mek"), wrap).isEmpty());
    QVERIFY(start({"--tree-dir", dir.path()}));
    QVERIFY(waitForListing());
    QTreeWidgetItem* atlas = childNamed(root(), "ATLAS");
    QVERIFY(atlas && atlas->childCount() == 2);
    pane()->treeCtrl()->expandItem(atlas);
    QCOMPARE(toolTipOf(pane()->treeCtrl(), atlas->child(1)),
             QStringLiteral("This file cannot be read as a variant: it ends after 120 bytes; a variant needs at least "
                            "344."));
    const QString wrapped = toolTipOf(pane()->treeCtrl(), atlas->child(0));
    QVERIFY2(wrapped.contains("\nVerdict: over the tonnage by 214748364.8 tons, 96 criticals unused\n"),
             qPrintable(wrapped));
}

void TestVariantTreePane::leafWhoseNameIsNotUtf8OpensByItsBytes()
{
    // "atl" + Latin-1 e acute + ".mek", as old game folders hold them.
    QTemporaryDir dir;
    const QByteArray bytes = QFile::encodeName(dir.path()) + "/atl\xe9.mek";
    std::filesystem::copy_file(std::filesystem::path(QFile::encodeName(kSamples + "/atl1.mek").toStdString()),
                               std::filesystem::path(bytes.toStdString()));
    QVERIFY(start({"--tree-dir", dir.path()}));
    WN_VariantTreeCtrl* tree = pane()->treeCtrl();
    QTreeWidgetItem* atlas = childNamed(root(), "ATLAS");
    QVERIFY(atlas);
    tree->expandItem(atlas);
    QTreeWidgetItem* leaf = atlas->child(0);
    QCOMPARE(leaf->text(0), QStringLiteral("Atlas AS7-D (atl\uFFFD.mek)")); // shown with a stand-in

    doubleClick(tree, leaf);
    QCOMPARE(documents().size(), 1);
    QCOMPARE(FilePaths::toNative(documents().last()->pathName()), bytes); // opened by its bytes
    QVERIFY(m_messages->messages.isEmpty());
}

TALLY_VIEWER_TEST_MAIN(TestVariantTreePane, .listSamples = false)

#include "VariantTreePaneTest.moc"
