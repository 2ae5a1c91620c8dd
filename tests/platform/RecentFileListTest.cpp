/*
 * Checks how recent files are ordered, stored, shortened for display and shown in menus. The path
 * and text tests are tables of input and expected string for two static functions, while the
 * others drive a RecentFileList through add() and remove(). The settings are the shared state: a
 * list writes its changes there and a later list reads them back, so they are emptied before each
 * test. A chosen menu entry travels as the fileChosen signal, which a test connects to remove() to
 * play a file that fails to open.
 */
#include "RecentFileList.h"
#include "GuiTestMain.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace {

// Gives what a user would see: hidden actions are left out, so a placeholder that is merely
// invisible does not count, and a separator reads "--".
QStringList menuTexts(const QMenu& menu)
{
    QStringList texts;
    for (QAction* action : menu.actions()) {
        if (action->isVisible())
            texts.append(action->isSeparator() ? QStringLiteral("--") : action->text());
    }
    return texts;
}

} // namespace

class TestRecentFileList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() before each test function and each data row, so no list starts with the
    // files of the one before.
    void init() { AppSettings().removeAll(); }

    void abbreviatePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short enough") << "/home/ann/atlas.mek"
                                      << "/home/ann/atlas.mek";
        // Whole directories are dropped from the middle. The result has 29 characters; keeping
        // "mw2/" as well would make it 33.
        QTest::newRow("POSIX") << "/home/ann/games/mw2/mercs/mek/atlas.mek"
                               << "/home/.../mercs/mek/atlas.mek";
        QTest::newRow("drive") << "C:\\Program Files\\Games\\MW2\\Mercs\\mek\\atlas.mek"
                               << "C:\\Program Files\\...\\atlas.mek";
        // Server and share together count as the start that is kept, as the drive and first
        // directory do above.
        QTest::newRow("UNC share") << "\\\\server\\share\\games\\mw2\\mercs\\atlas.mek"
                                   << "\\\\server\\share\\...\\atlas.mek";
        // Either separator ends a directory, and the ones that are kept stay as they were written.
        QTest::newRow("both separators") << "C:/Program Files\\Games/MW2\\Mercs/mek\\atlas.mek"
                                         << "C:/Program Files\\...\\atlas.mek";
        // Keeping the first directory would give 25 characters, then ".../" and a name of 23: 52
        // in all, longer than the path's own 50. The name stands alone instead.
        QTest::newRow("no room beside the first directory") << "/a-rather-long-directory/x/atlas-prime-variant.mek"
                                                            << "atlas-prime-variant.mek";
        // The path has 31 characters and no directory to drop, so just the leading slash goes,
        // which leaves 30.
        QTest::newRow("file right below the root") << "/abcdefghijklmnopqrstuvwxyz.mek"
                                                   << "abcdefghijklmnopqrstuvwxyz.mek";
        QTest::newRow("name alone too long, kept whole") << "/mek/an-extremely-long-variant-file-name.mek"
                                                         << "an-extremely-long-variant-file-name.mek";
    }

    void abbreviatePath()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QCOMPARE(RecentFileList::abbreviatePath(path, RecentFileList::displayLength), shown);
    }

    void menuText_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::newRow("first") << 0 << "/mek/atlas.mek"
                               << "&1 /mek/atlas.mek";
        // The index counts from 0 and the mnemonic from 1. In a menu text a single & marks a
        // mnemonic, so the one in the path is doubled.
        QTest::newRow("ampersand shown as itself") << 3 << "/home/ann/R&D/atlas.mek"
                                                   << "&4 /home/ann/R&&D/atlas.mek";
        QTest::newRow("shortened") << 1 << "/home/ann/games/mw2/mercs/mek/atlas.mek"
                                   << "&2 /home/.../mercs/mek/atlas.mek";
    }

    void menuText()
    {
        QFETCH(int, index);
        QFETCH(QString, path);
        QFETCH(QString, text);
        QCOMPARE(RecentFileList::menuText(index, path), text);
    }

    void mostRecentFirstFourAtMost()
    {
        RecentFileList list{AppSettings()};
        for (const char* file : {"/mek/a.mek", "/mek/b.mek", "/mek/c.mek", "/mek/d.mek"})
            list.add(file);
        QCOMPARE(list.files(), (QStringList{"/mek/d.mek", "/mek/c.mek", "/mek/b.mek", "/mek/a.mek"}));

        list.add("/mek/e.mek"); // pushes out the oldest
        QCOMPARE(list.files(), (QStringList{"/mek/e.mek", "/mek/d.mek", "/mek/c.mek", "/mek/b.mek"}));

        // The path is cleaned before it is compared: "/mek/x/../c.mek" becomes "/mek/c.mek", which
        // matches the entry in the list.
        list.add("/mek/x/../c.mek"); // listed already: moves to the top, once
        QCOMPARE(list.files(), (QStringList{"/mek/c.mek", "/mek/e.mek", "/mek/d.mek", "/mek/b.mek"}));
    }

    void everyChangeSurvivesARestart()
    {
        {
            RecentFileList list{AppSettings()};
            for (const char* file : {"/mek/a.mek", "/mek/b.mek", "/mek/c.mek", "/mek/d.mek"})
                list.add(file);
            list.remove("/mek/c.mek");
            // No save(): a crash right now must lose nothing.
        }
        // A new list on new settings sees just what the first one stored. Removing c leaves no
        // hole between d and b.
        RecentFileList restarted{AppSettings()};
        QCOMPARE(restarted.files(), (QStringList{"/mek/d.mek", "/mek/b.mek", "/mek/a.mek"}));
    }

    void menuShowsEntriesInPlaceOfPlaceholder()
    {
        QMenu menu;
        menu.addAction("&Open...");
        menu.addSeparator();
        QAction* placeholder = menu.addAction("Recent File");
        menu.addSeparator();
        menu.addAction("E&xit");

        RecentFileList list{AppSettings()};
        list.attachMenu(&menu, placeholder);
        // With no files the placeholder is visible but disabled, so it cannot be chosen.
        QCOMPARE(menuTexts(menu), (QStringList{"&Open...", "--", "Recent File", "--", "E&xit"}));
        QVERIFY(!placeholder->isEnabled());

        list.add("/mek/a.mek");
        list.add("/mek/b.mek");
        // The entries take the placeholder's place between the two separators, and it is hidden as
        // long as there are any.
        QCOMPARE(menuTexts(menu), (QStringList{"&Open...", "--", "&1 /mek/b.mek", "&2 /mek/a.mek", "--", "E&xit"}));

        list.remove("/mek/b.mek");
        list.remove("/mek/a.mek");
        QCOMPARE(menuTexts(menu), (QStringList{"&Open...", "--", "Recent File", "--", "E&xit"}));
    }

    void chosenEntryThatFailsIsRemovedFromEveryMenu()
    {
        QMenu frameMenu;
        QMenu childMenu;
        RecentFileList list{AppSettings()};
        list.attachMenu(&frameMenu, frameMenu.addAction("Recent File"));
        list.attachMenu(&childMenu, childMenu.addAction("Recent File"));
        list.add("/mek/gone.mek");
        list.add("/mek/a.mek");

        // The application opens the chosen path; this one fails and is removed.
        connect(&list, &RecentFileList::fileChosen, &list, &RecentFileList::remove);
        // The removal runs inside trigger(), so the menus change while the chosen action is still
        // being handled. The spy keeps its own copy of the path, which can be read after the entry
        // is gone.
        QSignalSpy chosen(&list, &RecentFileList::fileChosen);
        // Index 1 is the second entry, the older file; /mek/a.mek was added last and comes first.
        childMenu.actions().at(1)->trigger();

        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), "/mek/gone.mek");
        QCOMPARE(list.files(), QStringList{"/mek/a.mek"});
        QCOMPARE(menuTexts(frameMenu), QStringList{"&1 /mek/a.mek"});
        QCOMPARE(menuTexts(childMenu), QStringList{"&1 /mek/a.mek"});
        QCOMPARE(RecentFileList{AppSettings()}.files(), QStringList{"/mek/a.mek"});
    }
};

TALLY_GUI_TEST_MAIN(TestRecentFileList)
#include "RecentFileListTest.moc"
