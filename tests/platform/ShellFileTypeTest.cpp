/*
 * Checks how the program registers its file type with a Linux desktop: the files written below the
 * user's data directory, the stamp that lets a later start skip the work, and the default
 * application entry in mimeapps.list. The tests call registerTypes() or unregisterTypes() and then
 * look at the files themselves, by content or by modification time. Both places are cleared before
 * each test, so each begins unregistered. Files that belong to another program are put beside the
 * program's own to show that they stay.
 */
#include "ShellFileType.h"
#include "GuiTestMain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QTest>

namespace {

const QString program = QStringLiteral("/opt/tally/bin/tallyscope");
// A whole second in UTC, so that the time read back from the file compares equal to the one set.
const QDateTime longAgo = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);

// The defaults let a test change the path or the version alone and see what that change rewrites.
ShellFileType fileType(const QString& path = program, const QString& version = QStringLiteral("1.0"))
{
    return ShellFileType(path, version);
}

// A missing file and an empty one both give an empty array, so a test that must tell them apart
// asks QFileInfo::exists().
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    // After init() the directories are gone, so the parents are made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Sets every file back in time, so that a rewrite shows in its modification time.
void age(const QStringList& files)
{
    for (const QString& name : files) {
        QFile file(name);
        // Setting a file time needs an open file. ReadWrite keeps the content, which WriteOnly
        // would cut to nothing.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
}

// Names the files whose time is no longer the one age() set, in the order given and without their
// directories. A file that is missing counts too, since its invalid time differs from longAgo.
QStringList rewritten(const QStringList& files)
{
    QStringList result;
    for (const QString& name : files) {
        if (QFileInfo(name).lastModified() != longAgo)
            result.append(QFileInfo(name).fileName());
    }
    return result;
}

} // namespace

class TestShellFileType : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each data row as well, so a row never finds the stamp or the default entry of
    // the row before.
    void init()
    {
        QDir(ShellFileType::userDataDirectory()).removeRecursively();
        QFile::remove(ShellFileType::mimeAppsFile());
    }

    void writtenOnceThenLeftAlone()
    {
        const QString data = ShellFileType::userDataDirectory();
        // The data directory must be the one of Qt's test mode, so that nothing is registered in
        // the user's real desktop.
        QVERIFY(data.startsWith(QDir::homePath() + "/.qttest/"));
        const QString desktop = data + "/applications/tallyscope.desktop";
        QStringList files = ShellFileType::fileNames(data);

        QVERIFY(fileType().registerTypes());
        for (const QString& name : files)
            QVERIFY2(QFileInfo::exists(name), qPrintable(name));
        QVERIFY(contents(desktop).contains("\nExec=/opt/tally/bin/tallyscope %F\n"));
        // The stamp holds the program's path and the version, a line each. A difference in either
        // one brings the registration back.
        QCOMPARE(contents(ShellFileType::stampFile(data)), QByteArray("/opt/tally/bin/tallyscope\n1.0\n"));
        // fileNames() does not list the stamp, so it is added here for the checks of what was
        // rewritten.
        files << ShellFileType::stampFile(data);

        age(files);
        QVERIFY(!fileType().registerTypes());
        QCOMPARE(rewritten(files), QStringList{});

        // A current stamp is all a start looks at: a changed file stays as it is.
        write(desktop, "[Desktop Entry]\nExec=elsewhere\n");
        age(files);
        QVERIFY(!fileType().registerTypes());
        QCOMPARE(rewritten(files), QStringList{});

        // A missing file brings the registration back, which puts right what differs.
        QVERIFY(QFile::remove(data + "/icons/hicolor/scalable/apps/tallyscope.svg"));
        QVERIFY(fileType().registerTypes());
        // With one file missing all are compared with what they should hold, and just those that
        // differ are written: the deleted icon and the desktop file changed above. The stamp was
        // right and keeps its time.
        QCOMPARE(rewritten(files), (QStringList{"tallyscope.desktop", "tallyscope.svg"}));
        QCOMPARE(contents(desktop), fileType().desktopEntry());

        // So does a program that moved, and a new version, whose stamp alone differs here.
        age(files);
        // The path stands in the Exec line and in the stamp, so these two files change and the
        // icons do not.
        QVERIFY(fileType("/usr/bin/tallyscope").registerTypes());
        QCOMPARE(rewritten(files), (QStringList{"tallyscope.desktop", "file-type.stamp"}));
        age(files);
        // The version stands in the stamp alone. The stamp is written, yet the result is false,
        // because it tells whether a registered file changed and not whether the stamp did.
        QVERIFY(!fileType("/usr/bin/tallyscope", "1.1").registerTypes());
        QCOMPARE(rewritten(files), QStringList{"file-type.stamp"});
        QCOMPARE(contents(ShellFileType::stampFile(data)), QByteArray("/usr/bin/tallyscope\n1.1\n"));
    }

    void iconsAreTheDrawings_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("drawing");
        // The installed name is relative to icons/hicolor in the data directory; the drawing is a
        // resource built into the program.
        QTest::newRow("application") << "scalable/apps/tallyscope.svg"
                                     << ":/icons/scalable/tallyscope.svg";
        QTest::newRow("application 16") << "16x16/apps/tallyscope.svg"
                                        << ":/icons/16/tallyscope.svg";
        QTest::newRow("document") << "scalable/mimetypes/application-x-mw2-mek.svg"
                                  << ":/icons/scalable/application-x-mw2-mek.svg";
        QTest::newRow("document 16") << "16x16/mimetypes/application-x-mw2-mek.svg"
                                     << ":/icons/16/application-x-mw2-mek.svg";
    }
    void iconsAreTheDrawings()
    {
        QFETCH(QString, installed);
        QFETCH(QString, drawing);
        QVERIFY(fileType().registerTypes());
        const QByteArray bytes = contents(ShellFileType::userDataDirectory() + "/icons/hicolor/" + installed);
        // Without this check two files that cannot be read would both be empty and compare equal.
        QVERIFY(bytes.contains("<svg "));
        QCOMPARE(bytes, contents(drawing));
    }

    void paintedIconsOfEarlierVersionsGo()
    {
        const QString icons = ShellFileType::userDataDirectory() + "/icons/hicolor";
        const QStringList earlier = {icons + "/22x22/apps/tallyscope.png",
                                     icons + "/256x256/mimetypes/application-x-mw2-mek.png"};
        for (const QString& file : earlier)
            write(file, "PNG");
        // Another program's icon in the same directory: the clean-up must go by file name and not
        // empty the directory.
        write(icons + "/22x22/apps/mekedit.png", "PNG");
        QVERIFY(fileType().registerTypes());
        for (const QString& file : earlier)
            QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
        QVERIFY(QFileInfo::exists(icons + "/22x22/apps/mekedit.png"));
    }

    void desktopKnowsTheType()
    {
        // Qt reads the database once here; it looks for changes only every few seconds, so no
        // other test asks it.
        fileType().registerTypes();
        // MatchExtension goes by the name alone, so atl1.mek need not exist.
        const QMimeType type = QMimeDatabase().mimeTypeForFile("atl1.mek", QMimeDatabase::MatchExtension);
        QCOMPARE(type.name(), ShellFileType::mimeType);
        QCOMPARE(type.comment(), "MW2 Mercenaries mech");
        QCOMPARE(type.iconName(), "application-x-mw2-mek");
        QVERIFY(contents(ShellFileType::userDataDirectory() + "/mime/packages/tallyscope.xml")
                    .contains("Tallyscope.Document"));

        // The checks above have run by now, so a skip here loses just the validator's opinion.
        const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
        if (validate.isEmpty())
            QSKIP("desktop-file-validate is not installed");
        QProcess process;
        // Warnings may come on either channel. Merged, a single one of them makes the output not
        // empty and fails the test.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(validate, {ShellFileType::userDataDirectory() + "/applications/tallyscope.desktop"});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.readAll(), QByteArray());
        QCOMPARE(process.exitCode(), 0);
    }

    void databasesUpdatedOnlyAfterAChange()
    {
        if (QStandardPaths::findExecutable("update-mime-database").isEmpty()
            || QStandardPaths::findExecutable("update-desktop-database").isEmpty())
            QSKIP("update-mime-database or update-desktop-database is not installed");
        const QString data = ShellFileType::userDataDirectory();
        fileType().registerTypes();
        QVERIFY(QFileInfo::exists(data + "/mime/mime.cache"));
        QVERIFY(contents(data + "/applications/mimeinfo.cache").contains("application/x-mw2-mek=tallyscope.desktop"));

        // The missing cache serves as a mark. The second registration finds nothing to change, so
        // the update tools do not run and the cache stays away; had they run, it would be back.
        QFile::remove(data + "/mime/mime.cache");
        fileType().registerTypes();
        QVERIFY(!QFileInfo::exists(data + "/mime/mime.cache"));
    }

    void desktopExec_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/tallyscope"
                               << "/usr/bin/tallyscope";
        // A space makes quotes necessary around the whole path.
        QTest::newRow("space") << "/opt/My Games/tallyscope"
                               << "\"/opt/My Games/tallyscope\"";
        // Two escapes are laid over each other. Inside the quotes $, " and ` each take a
        // backslash, and the desktop file's own string rule then doubles that backslash, so two
        // stand before each character.
        QTest::newRow("dollar, quote, backquote") << "/opt/a$b\"c`d/t"
                                                  << "\"/opt/a\\\\$b\\\\\"c\\\\`d/t\"";
        // A single backslash becomes two by the quoting rule and four by the string rule.
        QTest::newRow("backslash") << "/opt/a\\b/t"
                                   << "\"/opt/a\\\\\\\\b/t\"";
        // A lone % would begin a field code such as %F, so it is doubled. It needs no quotes.
        QTest::newRow("percent") << "/opt/100%/t"
                                 << "/opt/100%%/t";
    }

    void desktopExec()
    {
        QFETCH(QString, path);
        QFETCH(QString, exec);
        QCOMPARE(ShellFileType::desktopExec(path), exec);
    }

    void defaultApplication_data()
    {
        QTest::addColumn<QByteArray>("before"); // empty: no mimeapps.list
        QTest::addColumn<QByteArray>("registered");
        QTest::addColumn<QByteArray>("unregistered");
        // Unregistering takes out the line but leaves the section header, even where the file was
        // first made by registering.
        QTest::newRow("no file") << QByteArray()
                                 << QByteArray("[Default Applications]\n"
                                               "application/x-mw2-mek=tallyscope.desktop;\n")
                                 << QByteArray("[Default Applications]\n");
        // The new line goes directly below the existing section header. Taking it out again gives
        // back the file byte for byte.
        const QByteArray others = "[Added Associations]\ntext/plain=gedit.desktop;\n\n"
                                  "[Default Applications]\ntext/html=firefox.desktop\n";
        QTest::newRow("other entries kept")
            << others
            << QByteArray("[Added Associations]\ntext/plain=gedit.desktop;\n\n"
                          "[Default Applications]\napplication/x-mw2-mek=tallyscope.desktop;\n"
                          "text/html=firefox.desktop\n")
            << others;
        // A default the user has given to another program is neither replaced nor extended, and
        // unregistering does not remove it.
        const QByteArray foreign = "[Default Applications]\napplication/x-mw2-mek=mekedit.desktop;\n";
        QTest::newRow("another program's is left alone") << foreign << foreign << foreign;
        // Spaces around the equals sign and a missing semicolon still count as the program's own
        // entry, which is not rewritten into the usual form.
        const QByteArray ours = "[Default Applications]\napplication/x-mw2-mek = tallyscope.desktop\n";
        QTest::newRow("ours already") << ours << ours << QByteArray("[Default Applications]\n");
        // Unregistering takes just the program's own name from the list, so the next one becomes
        // the default.
        QTest::newRow("ours among others")
            << QByteArray("[Default Applications]\napplication/x-mw2-mek=tallyscope.desktop;mekedit.desktop;\n")
            << QByteArray("[Default Applications]\napplication/x-mw2-mek=tallyscope.desktop;mekedit.desktop;\n")
            << QByteArray("[Default Applications]\napplication/x-mw2-mek=mekedit.desktop;\n");
    }

    void defaultApplication()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, registered);
        QFETCH(QByteArray, unregistered);
        const QString list = ShellFileType::mimeAppsFile();
        if (!before.isEmpty())
            write(list, before);

        fileType().registerTypes();
        QCOMPARE(contents(list), registered);
        fileType().unregisterTypes();
        QCOMPARE(contents(list), unregistered);
    }

    void unregisterRemovesWhatWasWritten()
    {
        const QString data = ShellFileType::userDataDirectory();
        // A neighbour in the same directory, which must outlive the clean-up.
        write(data + "/applications/mekedit.desktop", "[Desktop Entry]\n");
        fileType().registerTypes();
        fileType().unregisterTypes();
        // The stamp has to go as well: if it stayed, it would still speak of a registration that
        // is gone.
        const QStringList written = ShellFileType::fileNames(data) << ShellFileType::stampFile(data);
        for (const QString& name : written)
            QVERIFY2(!QFileInfo::exists(name), qPrintable(name));
        QVERIFY(QFileInfo::exists(data + "/applications/mekedit.desktop"));
        // The database was rebuilt without the type.
        if (!QStandardPaths::findExecutable("update-mime-database").isEmpty())
            QVERIFY(!contents(data + "/mime/globs2").contains("*.mek"));
    }
};

TALLY_GUI_TEST_MAIN(TestShellFileType)
#include "ShellFileTypeTest.moc"
