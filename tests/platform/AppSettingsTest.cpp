/*
 * Checks AppSettings against a real settings file from two sides: through the class's own getters,
 * and by reading or writing that file directly. The store is emptied before each test function and
 * data row, so tests may leave values behind. Where bad content matters, it is put on disk before
 * the first getter runs, and the getters must then fall back to defaults. Where leftovers matter,
 * raw keys are looked up, because a getter can hide the difference between a missing key and a
 * stored default.
 */
#include "AppSettings.h"
#include "FilePaths.h"
#include "GuiTestMain.h"
#include "IsolatedHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

class TestAppSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init() before each test function and each data row. A temporary object is
    // enough, since the state to clear lives on disk and not in the object.
    void init() { AppSettings().removeAll(); }

    void valuesLandInTheirSections()
    {
        AppSettings settings;
        QCOMPARE(settings.location(), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                          + "/Quillworks/Tallyscope.conf");
        // Qt's test mode for standard paths puts the configuration directory below ~/.qttest.
        // QVERIFY returns on failure, so the setters below do not run if the location is
        // elsewhere.
        QVERIFY(settings.location().startsWith(QDir::homePath() + "/.qttest/"));

        // The paths are deliberately out of alphabetical order: b.mek must come out as File1,
        // which shows that the given order is kept.
        settings.setRecentFiles({"/mek/b.mek", "/mek/a.mek"});
        settings.setCurMekDir("/mek/");
        settings.savePreviewPages(2);

        // Read back as a plain file, so that the names themselves are checked.
        QSettings file(settings.location(), QSettings::IniFormat);
        QCOMPARE(file.value("Recent File List/File1").toString(), "/mek/b.mek");
        QCOMPARE(file.value("Recent File List/File2").toString(), "/mek/a.mek");
        QCOMPARE(file.value("Settings/CurMekDir").toString(), "/mek/");
        QCOMPARE(file.value("Settings/PreviewPages").toInt(), 2);
    }

    void previewPagesWrittenOnlyWhenNotZero()
    {
        AppSettings settings;
        QCOMPARE(settings.previewPages(), 0);
        settings.savePreviewPages(0);
        // The raw key is checked because previewPages() returns 0 both for a missing key and for a
        // stored 0.
        QVERIFY(!settings.open()->contains("Settings/PreviewPages"));
        settings.savePreviewPages(3);
        QCOMPARE(settings.previewPages(), 3);
        // Zero is skipped, not stored as a reset, so the earlier 3 survives.
        settings.savePreviewPages(0);
        QCOMPARE(settings.previewPages(), 3);
    }

    void openWindowsReadFromAHandEditedList()
    {
        AppSettings settings;
        // QFile creates a missing file but not missing directories, and init() has just cleared
        // the store.
        QDir().mkpath(QFileInfo(settings.location()).path());
        QFile file(settings.location());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Junk where a value belongs reads as its default; the list ends at the first gap.
        file.write("[Open%20Windows]\nFile1=/mek/a.mek\nGeometry1=junk\nState1=sideways\nRecordSheet1=0\n"
                   "Stack1=1\nFile2=file:///mek/atl%E9.mek\nGeometry2=@Rect(1 2 300 200)\nState2=maximised\n"
                   "Stack2=0\nFile4=/mek/d.mek\nActive=7\n");
        file.close();

        const SavedWindows saved = settings.openWindows();
        // File1 and File2 are read; File3 is missing, so File4 is not reached.
        QCOMPARE(saved.windows.size(), 2);
        QCOMPARE(saved.windows[0].file, "/mek/a.mek");
        QVERIFY(saved.windows[0].geometry.isNull());
        QCOMPARE(saved.windows[0].state, SavedWindow::State::Normal);
        QVERIFY(!saved.windows[0].recordSheetShown);
        // The %E9 in the list stands for the single byte 0xE9, which is not valid UTF-8 on its
        // own. Comparing native bytes shows that such a name survives reading.
        QCOMPARE(FilePaths::toNative(saved.windows[1].file), QByteArray("/mek/atl\xe9.mek"));
        QCOMPARE(saved.windows[1].geometry, QRect(1, 2, 300, 200));
        QCOMPARE(saved.windows[1].state, SavedWindow::State::Maximised);
        // RecordSheet2 is missing from the list, so true is the default; the 0 given for the first
        // window turns it off.
        QVERIFY(saved.windows[1].recordSheetShown);
        // Stack1=1 and Stack2=0 become the list 1, 0. The keys count from 1, the values from 0.
        QCOMPARE(saved.stacking, (QList<int>{1, 0}));
        // Active=7 lies outside the two windows that were read, so it becomes -1, no active
        // window.
        QCOMPARE(saved.active, -1);

        // Written back, the list is what was read and nothing more.
        settings.setOpenWindows(saved);
        // File4 was in the hand-edited file, so its absence shows that writing clears old entries
        // as well as adding new ones.
        QVERIFY(!settings.open()->contains("Open Windows/File4"));
        const SavedWindows again = settings.openWindows();
        QCOMPARE(again.windows.size(), 2);
        QCOMPARE(again.windows[1].file, saved.windows[1].file);
        QCOMPARE(again.stacking, saved.stacking);
    }

    void recentFilesSectionReplacedWhole()
    {
        AppSettings settings;
        settings.setRecentFiles({"/a.mek", "/b.mek", "/c.mek", "/d.mek"});
        settings.setRecentFiles({"/c.mek"});
        // Up to four entries are asked for, and the one from the second call must be the whole
        // answer.
        QCOMPARE(settings.recentFiles(4), QStringList{"/c.mek"});
        QVERIFY(!settings.open()->contains("Recent File List/File4"));
    }

    void unusableStoreGivesDefaults_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: a directory where the file belongs
        // The length of 12 is given because the literal holds a zero byte; without it the array
        // would end after the first two bytes.
        QTest::newRow("binary junk") << QByteArray("\xff\xfe\x00\x01[[[\n=\n\"\n", 12);
        // These lines are readable as INI text, but the values have the wrong type: @Point(1 2),
        // for one, yields a point where a directory name is expected.
        QTest::newRow("values of the wrong kind") << QByteArray("[Settings]\nPreviewPages=@Variant(\\0\\0\\0\\x7f\\0)\n"
                                                                "CurMekDir=@Point(1 2)\n");
        QTest::newRow("directory in place of the file") << QByteArray();
    }

    void unusableStoreGivesDefaults()
    {
        QFETCH(QByteArray, content);
        const QString location = AppSettings().location();
        QDir().mkpath(QFileInfo(location).path());
        if (content.isEmpty()) {
            // With a directory at the file's own path, the store can be neither read nor written
            // as a file.
            QVERIFY(QDir().mkpath(location));
        } else {
            QFile file(location);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }

        // Constructed after the bad content is in place, so that its first read meets it.
        AppSettings settings;
        QCOMPARE(settings.previewPages(), 0);
        QCOMPARE(settings.curMekDir("(no directory set)"), "(no directory set)");
        QVERIFY(settings.recentFiles(4).isEmpty());
        // No result is compared after these setters; the calls have to return normally even when
        // nothing can be stored.
        settings.setCurMekDir("/mek/");
        settings.setRecentFiles({"/mek/a.mek"});
        settings.savePreviewPages(1);
        // rmdir() succeeds only on an empty directory, so this also shows that the setters left
        // nothing inside. It clears the path for the next test too.
        if (content.isEmpty())
            QVERIFY(QDir().rmdir(location));
    }

    void removeAllTakesTheMakerKeyWhenEmpty()
    {
        AppSettings settings;
        settings.setCurMekDir("/mek/");
        const QString location = settings.location();
        const QString maker = QFileInfo(location).path();
        QVERIFY(QFileInfo::exists(location));

        settings.removeAll();
        QVERIFY(!QFileInfo::exists(location));
        QVERIFY(!QFileInfo::exists(maker));
        // The same object must go on working after its file and directory are gone.
        QCOMPARE(settings.curMekDir("none"), "none");

        // Another program of the same maker keeps its settings and the maker's directory.
        settings.setCurMekDir("/mek/");
        QFile other(maker + "/Other.conf");
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        settings.removeAll();
        QVERIFY(!QFileInfo::exists(location));
        QVERIFY(QFileInfo::exists(other.fileName()));
        // Left behind, this file would keep the maker's directory in place, and the check above
        // that the directory vanishes would fail on a later run in the same home.
        QFile::remove(other.fileName());
    }
};

TALLY_GUI_TEST_MAIN(TestAppSettings)
#include "AppSettingsTest.moc"
