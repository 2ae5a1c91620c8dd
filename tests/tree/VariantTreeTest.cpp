// The Variant Tree pane driven by the mouse, with a host and a directory dialog that the
// test answers.
#include "VariantTreeHost.h"
#include "WN_VariantTree.h"
#include "WN_VariantTreeCtrl.h"

#include "CodePageVariant.h"
#include "GuiTestMain.h"
#include "MekBuilder.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QTest>

#include <memory>

namespace {

// Test double for the application side of the pane: it keeps what the pane tells it so that a test
// can compare afterwards. Tests declare it before the pane, so it is destroyed after the pane that
// was given its address.
class FakeHost : public VariantTreeHost {
public:
    // Paths in the order of the calls. Comparing the whole list also catches a file that was
    // opened twice.
    QStringList opened;
    QMap<QString, QString> settings; // "section/key" -> value
    // Counts calls of setTreeDirectory(). Tests put their starting directory straight into
    // `settings`, so a count of 0 means the pane stored nothing, not even the same value again.
    int writes = 0;

    void openDocumentFile(const QString& path) override { opened << path; }
    // Gives a null string when the key is absent, which is how a test plays a first start.
    QString treeDirectory() override { return settings.value(QStringLiteral("Settings/CurMekDir")); }
    void setTreeDirectory(const QString& directory) override
    {
        settings[QStringLiteral("Settings/CurMekDir")] = directory;
        ++writes;
    }
    QWidget* dialogParent() override { return nullptr; }
    QStringList leafMenus;
    void addLeafActions(QMenu* menu, const QString& path) override
    {
        leafMenus << path;
        // A marker action: its position in the finished menu shows where the pane lets the host
        // add its own commands.
        menu->addAction(QStringLiteral("Host Command"));
    }

    QString storedDirectory() const { return settings.value(QStringLiteral("Settings/CurMekDir")); }
};

// Answers the directory question with the next of its answers ("" cancels) and keeps what
// it was asked.
struct FakeDialog {
    // Held apart from FakeDialog because the function handed to the pane may be called after the
    // FakeDialog is gone, as with the temporary in `FakeDialog().function()`.
    struct State {
        QStringList answers;
        QStringList titles;
        QStringList startDirectories;
    };
    std::shared_ptr<State> state = std::make_shared<State>();

    explicit FakeDialog(QStringList answers = {}) { state->answers = std::move(answers); }

    // The returned function captures a copy of the shared pointer and not `this`. Questions asked
    // through it therefore show up in the FakeDialog it came from, for as long as either exists.
    PickFileDialog function() const
    {
        return [state = state](QWidget*, const QString& title, const QString& start) {
            state->titles << title;
            state->startDirectories << start;
            // Once the answers run out, a null string is returned, which counts as cancelling. A
            // FakeDialog made without answers thus still records an unexpected question, and
            // asked() reveals it.
            return state->answers.isEmpty() ? QString() : state->answers.takeFirst();
        };
    }
    // Each question appends one title, so the number of titles is the number of questions.
    qsizetype asked() const { return state->titles.size(); }
};

// The smallest variant that carries a name. With no weapons or ammo the trailer starts at 344, so
// "AS7-D" fills bytes 344 to 348 of a 394-byte file.
std::vector<uint8_t> variantNamed(const std::string& name)
{
    MekBuilder mek;
    mek.variantName = name;
    return mek.bytes();
}

// Adds the closing slash that the pane's directories are expected to have, so tests can append a
// file name directly: "/tmp/x" becomes "/tmp/x/", then "/tmp/x/atl1.mek".
QString directoryOf(const TempDir& dir) { return QString::fromStdString(dir.path().string()) + QLatin1Char('/'); }

// Direct children, top to bottom. Hidden items are included, because hiding an item does not
// remove it from its parent; the filter test relies on this.
QStringList childTexts(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

QTreeWidgetItem* root(const WN_VariantTree& pane) { return pane.treeCtrl()->topLevelItem(0); }

// The pane lists its directory after its first paint, in slices: shows it (when it is not)
// and waits for the listing to end.
bool listed(WN_VariantTree& pane)
{
    // A pane already on screen keeps its size, so the function can be called again after a change
    // of directory.
    if (!pane.isVisible()) {
        pane.resize(WN_VariantTree::kPaneWidth, 400);
        pane.show();
    }
    // qWaitFor runs the event loop between checks, which is what lets the slices proceed. It
    // checks before waiting, so a finished listing returns at once; false means 10 seconds were
    // not enough.
    return QTest::qWaitFor([&pane] { return !pane.isListing(); }, 10000);
}

// The context menu that a right-click at `where` brings up, or null.
QMenu* contextMenuAt(WN_VariantTreeCtrl* tree, QPoint where)
{
    // QTest sends the widget a mouse press and nothing more, so the context menu event that a
    // window system would add is sent by hand, between press and release. The position is in
    // viewport coordinates, as the tree's item rectangles are.
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, where);
    QContextMenuEvent event(QContextMenuEvent::Mouse, where, tree->viewport()->mapToGlobal(where));
    QApplication::sendEvent(tree->viewport(), &event);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, where);
    // Reached while the menu is still up, so the pane has to show it without blocking in a loop of
    // its own. Close a menu before asking for the next one, or the old popup may be the one found
    // here.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Matches the exact text, mnemonic ampersand included, such as "&Open". Null when the menu has no
// such action.
QAction* actionNamed(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The item's parents must be expanded first: an item inside a collapsed node has no rectangle to
// click.
QPoint centreOf(const WN_VariantTreeCtrl* tree, const QTreeWidgetItem* item)
{
    return tree->visualItemRect(item).center();
}

// Below the last item: empty space in the tree.
QPoint belowTheItems(const WN_VariantTreeCtrl* tree) { return QPoint(20, tree->viewport()->height() - 5); }

// As the window system delivers one: a click, then the second press as a double-click.
void doubleClickAt(WN_VariantTreeCtrl* tree, QPoint where)
{
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, where);
}

} // namespace

// QtTest runs the private slots in order of declaration and calls one with a matching `_data` slot
// once per row. The two directories are filled once and then just read; a test that writes files
// makes its own TempDir, and each test has its own host, dialog and pane, so no test depends on
// another's changes.
class VariantTreeTest : public QObject {
    Q_OBJECT

private:
    TempDir m_mechs;  // atl1.mek, ATL3.MEK, awe(2).mek
    TempDir m_others; // zeu1.mek
    // Both paths end with a slash and are empty until initTestCase() has run.
    QString m_mechsPath;
    QString m_othersPath;

    // A pane over m_mechs, shown, with its nodes expanded so that every leaf can be clicked.
    std::unique_ptr<WN_VariantTree> shownPane(FakeHost& host, const FakeDialog& dialog) const
    {
        // Stored before the pane is built, so that it starts with a directory and has no reason to
        // ask.
        host.settings[QStringLiteral("Settings/CurMekDir")] = m_mechsPath;
        auto pane = std::make_unique<WN_VariantTree>(&host, nullptr, VariantTreeStart{{}, dialog.function()});
        // Clicks need both: the items must be there, and the window must be exposed for their
        // rectangles to mean anything. The null result makes the caller's QVERIFY fail.
        if (!listed(*pane) || !QTest::qWaitForWindowExposed(pane.get()))
            return nullptr;
        return pane;
    }

private Q_SLOTS:
    // Runs once, before the other slots. The names cover the awkward cases: upper case in
    // ATL3.MEK, and parentheses both in a file name and in a variant name.
    void initTestCase()
    {
        m_mechs.write("atl1.mek", variantNamed("AS7-D"));
        m_mechs.write("ATL3.MEK", variantNamed("AS7-K"));
        m_mechs.write("awe(2).mek", variantNamed("Custom (B)"));
        m_others.write("zeu1.mek", variantNamed("ZEU-6S"));
        m_mechsPath = directoryOf(m_mechs);
        m_othersPath = directoryOf(m_others);
    }

    void fillingShowsTheDirectoryByChassis()
    {
        FakeHost host;
        host.settings[QStringLiteral("Settings/CurMekDir")] = m_mechsPath;
        FakeDialog dialog;
        WN_VariantTree pane(&host, nullptr, VariantTreeStart{{}, dialog.function()});
        QVERIFY(listed(pane));

        QCOMPARE(dialog.asked(), 0);
        QCOMPARE(pane.treeCtrl()->topLevelItemCount(), 1);
        QTreeWidgetItem* top = root(pane);
        QCOMPARE(top->text(0), m_mechsPath);
        QCOMPARE(childTexts(top), (QStringList{"ATLAS", "AWESOME"}));
        // A leaf shows the variant name, then the file name in lower case: ATL3.MEK with the name
        // AS7-K reads "AS7-K (atl3.mek)".
        QCOMPARE(childTexts(top->child(0)), (QStringList{"AS7-D (atl1.mek)", "AS7-K (atl3.mek)"}));
        QCOMPARE(childTexts(top->child(1)), (QStringList{"Custom (B) (awe(2).mek)"}));
        QVERIFY(top->isExpanded());
        QVERIFY(!top->child(0)->isExpanded());
        QVERIFY(!top->child(1)->isExpanded());
        QVERIFY(pane.treeCtrl()->selectedItems().isEmpty());
    }

    void leafShowsTheNameInTheGamesCodePage()
    {
        TempDir dir;
        // The stored name is 5 + 32 = 37 bytes, one per character. It fits the 50-byte trailer
        // whole but covers offset 34, so the builder leaves out the double heat sink field.
        dir.write("atl9.mek", codepage::variant().bytes());
        FakeHost host;
        host.settings[QStringLiteral("Settings/CurMekDir")] = directoryOf(dir);
        WN_VariantTree pane(&host, nullptr, VariantTreeStart{{}, FakeDialog().function()});
        QVERIFY(listed(pane));
        QCOMPARE(childTexts(root(pane)->child(0)),
                 QStringList{QString::fromStdString(codepage::kName) + QStringLiteral(" (atl9.mek)")});
    }

    void paneStandsAtTheLeftBesideTheChildWindows()
    {
        FakeHost host;
        host.settings[QStringLiteral("Settings/CurMekDir")] = m_mechsPath;
        QMainWindow window;
        // The window takes ownership of this widget and of the pane below, and deletes both when
        // it goes out of scope.
        auto* childArea = new QWidget;
        window.setCentralWidget(childArea);
        auto* pane = new WN_VariantTree(&host, &window, VariantTreeStart{{}, FakeDialog().function()});
        window.addDockWidget(Qt::LeftDockWidgetArea, pane);
        window.resize(900, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(pane->windowTitle(), QStringLiteral("Variant Tree"));
        QCOMPARE(pane->features(), QDockWidget::NoDockWidgetFeatures); // no close button, no floating
        QCOMPARE(pane->width(), WN_VariantTree::kPaneWidth);
        QCOMPARE(pane->x(), 0);
        // QRect::right() is x + width - 1, the pane's last column, so this allows the child area
        // to start directly beside the pane or after a separator.
        QVERIFY(childArea->x() >= pane->geometry().right());
    }

    void doubleClick_data()
    {
        QTest::addColumn<QString>("itemText");
        QTest::addColumn<QString>("opened"); // empty: nothing opens

        QTest::newRow("leaf opens its real name") << "AS7-K (atl3.mek)"
                                                  << "ATL3.MEK";
        QTest::newRow("leaf with parentheses") << "Custom (B) (awe(2).mek)"
                                               << "awe(2).mek";
        QTest::newRow("chassis node") << "ATLAS"
                                      << "";
        // Usable as a row because QtTest calls the `_data` slots after initTestCase(), when the
        // path is set.
        QTest::newRow("root") << m_mechsPath << "";
    }

    void doubleClick()
    {
        QFETCH(QString, itemText);
        QFETCH(QString, opened);
        FakeHost host;
        FakeDialog dialog;
        const auto pane = shownPane(host, dialog);
        QVERIFY(pane);
        WN_VariantTreeCtrl* tree = pane->treeCtrl();
        // Recursive, because leaves lie two levels below the top. Exactly one match is required
        // below, so each row's text must be unique in the tree.
        const QList<QTreeWidgetItem*> found = tree->findItems(itemText, Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(found.size(), 1);
        QTreeWidgetItem* item = found.first();
        if (item->parent())
            item->parent()->setExpanded(true);
        // Read before the click: a node with children is expected to flip its state, whichever it
        // was. The root starts expanded and so collapses, while ATLAS expands.
        const bool wasExpanded = item->isExpanded();

        doubleClickAt(tree, centreOf(tree, item));

        const QStringList expected = opened.isEmpty() ? QStringList() : QStringList{m_mechsPath + opened};
        QCOMPARE(host.opened, expected);
        if (item->childCount() > 0)
            QCOMPARE(item->isExpanded(), !wasExpanded);
        QCOMPARE(dialog.asked(), 0);
    }

    void doubleClickWithNothingSelectedDoesNothing()
    {
        FakeHost host;
        FakeDialog dialog;
        const auto pane = shownPane(host, dialog);
        QVERIFY(pane);
        WN_VariantTreeCtrl* tree = pane->treeCtrl();
        // Even fully expanded the tree has six rows (root, two chassis, three leaves), which
        // leaves empty space at the bottom of the 400-pixel pane for the click.
        tree->expandAll();
        QVERIFY(tree->selectedItems().isEmpty());

        doubleClickAt(tree, belowTheItems(tree));

        QVERIFY(host.opened.isEmpty());
    }

    void rightClickMenuAsksForTheDirectory_data()
    {
        QTest::addColumn<bool>("onAnItem");
        QTest::newRow("on a leaf") << true;
        QTest::newRow("on empty space") << false;
    }

    void rightClickMenuAsksForTheDirectory()
    {
        QFETCH(bool, onAnItem);
        FakeHost host;
        // No such file exists in the directory. The answer's folder is what counts, so the pane
        // must end up at m_othersPath.
        FakeDialog dialog({m_othersPath + "any file.txt"});
        const auto pane = shownPane(host, dialog);
        QVERIFY(pane);
        WN_VariantTreeCtrl* tree = pane->treeCtrl();
        tree->expandAll();
        QTreeWidgetItem* leaf = root(*pane)->child(0)->child(0);
        const QPoint where = onAnItem ? centreOf(tree, leaf) : belowTheItems(tree);

        QMenu* menu = contextMenuAt(tree, where);
        QVERIFY(menu);
        QCOMPARE(dialog.asked(), 0); // a menu first, no question
        QAction* open = actionNamed(menu, "&Open");
        QAction* copy = actionNamed(menu, "Copy &Path");
        QVERIFY(open && copy);
        QCOMPARE(open->isEnabled(), onAnItem);
        QCOMPARE(copy->isEnabled(), onAnItem);
        // A right-click on the leaf makes it the current item; one on empty space must not.
        QCOMPARE(tree->currentItem() == leaf, onAnItem);
        if (onAnItem) {
            QCOMPARE(host.leafMenus, QStringList{m_mechsPath + "atl1.mek"}); // the host's place after Open
            QCOMPARE(menu->actions().indexOf(actionNamed(menu, "Host Command")), menu->actions().indexOf(open) + 1);
        }
        QAction* directory = actionNamed(menu, "Variant Tree &Directory...");
        QVERIFY(directory);
        menu->close();
        // Triggered after the menu has closed, so the action must outlive close().
        directory->trigger();
        QVERIFY(listed(*pane));

        QCOMPARE(dialog.state->titles, QStringList{"Pick a file or a folder to set the current directory"});
        QCOMPARE(dialog.state->startDirectories, QStringList{m_mechsPath});
        QCOMPARE(pane->currentDirectory(), m_othersPath);
        QCOMPARE(host.storedDirectory(), m_othersPath);
        // The root is fetched again: item pointers taken before the directory changed, such as
        // `leaf`, must not be used once the tree has been refilled.
        QCOMPARE(root(*pane)->text(0), m_othersPath);
        QCOMPARE(childTexts(root(*pane)), QStringList{"ZEUS"});
        QCOMPARE(childTexts(root(*pane)->child(0)), QStringList{"ZEU-6S (zeu1.mek)"});
        QVERIFY(host.opened.isEmpty());
    }

    void contextMenuOpensAndCopiesTheLeafsPath()
    {
        FakeHost host;
        FakeDialog dialog;
        const auto pane = shownPane(host, dialog);
        QVERIFY(pane);
        WN_VariantTreeCtrl* tree = pane->treeCtrl();
        tree->expandAll();
        // value(0) yields null on an empty list, where first() would not be allowed, so a missing
        // leaf is reported by the check below.
        QTreeWidgetItem* leaf = tree->findItems("AS7-K (atl3.mek)", Qt::MatchExactly | Qt::MatchRecursive).value(0);
        QVERIFY(leaf);

        QMenu* menu = contextMenuAt(tree, centreOf(tree, leaf));
        QVERIFY(menu);
        actionNamed(menu, "Copy &Path")->trigger();
        // The path keeps the file's real case, though the leaf shows it in lower case.
        QCOMPARE(QApplication::clipboard()->text(), m_mechsPath + "ATL3.MEK");
        menu->close();

        menu = contextMenuAt(tree, centreOf(tree, leaf));
        QVERIFY(menu);
        actionNamed(menu, "&Open")->trigger();
        menu->close();
        QCOMPARE(host.opened, QStringList{m_mechsPath + "ATL3.MEK"});

        // On the root, the path is the directory's; a chassis node has none.
        menu = contextMenuAt(tree, centreOf(tree, root(*pane)));
        QVERIFY(menu);
        actionNamed(menu, "Copy &Path")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), m_mechsPath);
        menu->close();
        menu = contextMenuAt(tree, centreOf(tree, root(*pane)->child(0)));
        QVERIFY(menu);
        QVERIFY(!actionNamed(menu, "Copy &Path")->isEnabled());
        QVERIFY(!actionNamed(menu, "&Open")->isEnabled());
        menu->close();
    }

    void cancelledQuestionChangesNothing()
    {
        FakeHost host;
        FakeDialog dialog({QString()});
        const auto pane = shownPane(host, dialog);
        QVERIFY(pane);
        // Kept for its address: finding the same root item afterwards shows that the tree was not
        // rebuilt.
        const QTreeWidgetItem* before = root(*pane);

        pane->viewActions().first()->trigger();

        QCOMPARE(dialog.asked(), 1);
        // The stored value alone would prove nothing, since writing the current directory again
        // would leave it the same.
        QCOMPARE(host.writes, 0);
        QCOMPARE(pane->currentDirectory(), m_mechsPath);
        QVERIFY(!pane->isListing());
        QCOMPARE(root(*pane), before); // not refilled
        QCOMPARE(childTexts(root(*pane)), (QStringList{"ATLAS", "AWESOME"}));
    }

    void firstStartAsksWhileThePaneIsBuilt_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("rootText");
        QTest::addColumn<int>("nodes");

        // Three files make two nodes, as both atl files share the chassis ATLAS.
        QTest::newRow("answered") << m_mechsPath + "atl1.mek" << m_mechsPath << 2;
        QTest::newRow("cancelled") << QString() << QStringLiteral("(no directory set)") << 0;
    }

    void firstStartAsksWhileThePaneIsBuilt()
    {
        QFETCH(QString, answer);
        QFETCH(QString, rootText);
        QFETCH(int, nodes);
        FakeHost host; // nothing stored
        FakeDialog dialog({answer});

        WN_VariantTree pane(&host, nullptr, VariantTreeStart{{}, dialog.function()});
        QCOMPARE(dialog.asked(), 0); // the application asks, as a step of its start-up
        pane.AskFirstDirectory();
        // Must also succeed after a cancelled question, so a pane without a directory may not
        // remain in the listing state.
        QVERIFY(listed(pane));

        QCOMPARE(dialog.asked(), 1);
        QCOMPARE(pane.treeCtrl()->topLevelItemCount(), 1);
        QCOMPARE(root(pane)->text(0), rootText);
        QCOMPARE(root(pane)->childCount(), nodes);
        QCOMPARE(host.writes, answer.isEmpty() ? 0 : 1);
    }

    void chosenDirectoryIsReadBackAtTheNextStart()
    {
        FakeHost host;
        {
            // The inner scope destroys the first pane and its dialog, so the host's settings are
            // all that carries over to the second.
            FakeDialog dialog({m_othersPath + "zeu1.mek"});
            WN_VariantTree first(&host, nullptr, VariantTreeStart{{}, dialog.function()});
            first.AskFirstDirectory();
            QVERIFY(listed(first));
            QCOMPARE(host.storedDirectory(), m_othersPath);
        }
        FakeDialog dialog;
        WN_VariantTree next(&host, nullptr, VariantTreeStart{{}, dialog.function()});
        // Called as at any start, but with a directory already stored it must ask nothing.
        next.AskFirstDirectory();
        QVERIFY(listed(next));

        QCOMPARE(dialog.asked(), 0);
        QCOMPARE(next.currentDirectory(), m_othersPath);
        QCOMPARE(childTexts(root(next)), QStringList{"ZEUS"});
    }

    void filterHoldsThroughMovedNodesAndRewrittenLeaves()
    {
        TempDir dir;
        dir.write("zeu1.mek", variantNamed("ZEU-6S"));
        dir.write("zeu2.mek", variantNamed("ZEU-9S"));
        FakeHost host;
        WN_VariantTree pane(&host, nullptr, VariantTreeStart{directoryOf(dir), FakeDialog().function()});
        QVERIFY(listed(pane));
        // Lower case on purpose: "9s" has to find "ZEU-9S". It occurs in neither file name, so
        // just one of the two leaves matches.
        pane.filterLine()->setText("9s");
        QCOMPARE(pane.countText(), QStringLiteral("1/2"));

        // Met first by the walk, the new chassis stands first: every node moves.
        dir.write("atl1.mek", variantNamed("AS7-D"));
        // The checks follow with no wait, so the update has to be complete when the call returns.
        pane.updateFromDirectory();

        QCOMPARE(childTexts(root(pane)), (QStringList{"ATLAS", "ZEUS"}));
        QTreeWidgetItem* zeus = root(pane)->child(1);
        QCOMPARE(childTexts(zeus), (QStringList{"ZEU-6S (zeu1.mek)", "ZEU-9S (zeu2.mek)"}));
        // The chassis node itself is hidden, since its one leaf, AS7-D, does not hold the words.
        QVERIFY(root(pane)->child(0)->isHidden());
        QVERIFY(zeus->child(0)->isHidden());
        QVERIFY(!zeus->child(1)->isHidden());
        QVERIFY(zeus->isExpanded());
        QCOMPARE(pane.countText(), QStringLiteral("1/3"));

        // A hidden leaf rewritten so that it holds the words is shown, one that no longer
        // holds them hidden.
        dir.write("zeu1.mek", variantNamed("ZEU-9S"));
        // The two files swap names of equal length, so their sizes stay at 394 bytes and the
        // change lies in the content.
        dir.write("zeu2.mek", variantNamed("ZEU-6S"));
        pane.updateFromDirectory();
        // `zeus` was fetched before this update, so the node must have been kept and not replaced.
        // The leaves have changed places, because they stand in order of variant name and not of
        // file name.
        QCOMPARE(childTexts(zeus), (QStringList{"ZEU-6S (zeu2.mek)", "ZEU-9S (zeu1.mek)"}));
        QVERIFY(zeus->child(0)->isHidden());
        QVERIFY(!zeus->child(1)->isHidden());
        QCOMPARE(pane.countText(), QStringLiteral("1/3"));
    }

    void directoryForThisRunIsNeitherAskedNorStored()
    {
        FakeHost host; // nothing stored: without the run's directory this would ask
        FakeDialog dialog;
        QString withoutSeparator = m_mechsPath;
        // Removes the closing slash; the root's text is later expected to have it, so the pane
        // must add it back.
        withoutSeparator.chop(1);

        WN_VariantTree pane(&host, nullptr, VariantTreeStart{withoutSeparator, dialog.function()});
        pane.AskFirstDirectory();
        QVERIFY(listed(pane));

        QCOMPARE(dialog.asked(), 0);
        QCOMPARE(host.writes, 0);
        QCOMPARE(root(pane)->text(0), m_mechsPath);
        QCOMPARE(childTexts(root(pane)), (QStringList{"ATLAS", "AWESOME"}));

        // Changing the directory in mid-run follows the same rule: the tree is refilled, yet the
        // host is told nothing to store.
        pane.setDirectoryForRun(m_othersPath);
        QVERIFY(listed(pane));
        QCOMPARE(host.writes, 0);
        QCOMPARE(childTexts(root(pane)), QStringList{"ZEUS"});
    }
};

TALLY_GUI_TEST_MAIN(VariantTreeTest)
#include "VariantTreeTest.moc"
