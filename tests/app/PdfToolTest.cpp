// `tallyscope --pdf OUT.pdf FILE...`: every file's pages, its failures and exit status, the
// outputs it refuses, and a start without a display.
#include "PrintTestSupport.h"

#include <QTest>

// Runs the built tallyscope program as a child process and checks what it leaves behind: exit
// status, standard error, the pages of the PDF and the names in the test's own directory. The
// pages are read back as text and held against report lines and armour figures that the test works
// out for itself from the same .mek files. Table-driven tests pair a _data slot with the slot of
// the same name, which QTest runs once a row with init() and cleanup() round it. The checks on
// directory listings count on the directory being empty when a row starts.
class TestPdfTool : public QObject, public PrintTestRig {
    Q_OBJECT

public:
    explicit TestPdfTool(CViewerApp& app) : PrintTestRig(app) {}

private Q_SLOTS:
    // QTest finds these three by slot name in the class's own meta-object, so each test class
    // forwards them to the rig, whose members are not slots.
    void initTestCase() { setUpCase(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void pdfProgramWritesEveryFile();
    void pdfShowsTheNameInTheGamesCodePage();
    void pdfProgramFailures_data();
    void pdfProgramFailures();
    void pdfProgramWritesOnlyARegularFileOrANewName_data();
    void pdfProgramWritesOnlyARegularFileOrANewName();
    void startsWithoutADisplay_data();
    void startsWithoutADisplay();
};

void TestPdfTool::pdfProgramWritesEveryFile()
{
    const QString out = m_dir->filePath("all.pdf");
    const QStringList files = sampleFiles();
    int status = -1;
    run(QStringLiteral(TALLYSCOPE_PROGRAM), QStringList{"--pdf", out} + files, &status);
    QCOMPARE(status, 0);
    // A roster first, then a page a file.
    const int pages = int(files.size()) + 1;
    QCOMPARE(pdfPageCount(out), pages);
    const QStringList roster = pdfPageLines(out, 1);
    QVERIFY(anyLineHolds(roster, QStringLiteral("Roster of %1 variants").arg(files.size())));
    // Pages count from 1 and the roster takes the first, so the file at index i is on page i + 2.
    // With three files there are 4 pages, and page 4 is files[2].
    for (int page = 2; page <= pages; ++page) {
        const QString file = files[page - 2];
        QVERIFY(anyLineHolds(roster, QStringLiteral("%1 %2").arg(QFileInfo(file).fileName()).arg(page)));
        QVERIFY(anyLineHolds(pdfPageLines(out, page), QFileInfo(file).fileName()));
        QVERIFY(anyLineHolds(pdfPageLines(out, page), QStringLiteral("Page %1 of %2").arg(page).arg(pages)));
        // First and last page are the same here, so a report that ran over on to the next page
        // would show up as a missing line. An empty string means that each line was found.
        QCOMPARE(firstMissingLine(reportLines(file), out, page, page), QString());
        // The record sheet on the same page: every location's armour, and the slot table.
        const QString text = pageWithoutSpaces(out, page);
        for (const QString& armour : armourFigures(file))
            QVERIFY2(text.contains(armour), qPrintable(file + ": " + armour));
        QVERIFY(text.contains("Criticalslots"));
    }
}

void TestPdfTool::pdfShowsTheNameInTheGamesCodePage()
{
    // A single file gets no roster, so the report is looked for on page 1.
    const QString file = writeMek(*m_dir, QStringLiteral("atl9.mek"), codepage::variant());
    const QString out = m_dir->filePath("name.pdf");
    int status = -1;
    run(QStringLiteral(TALLYSCOPE_PROGRAM), {"--pdf", out, file}, &status);
    QCOMPARE(status, 0);
    // Text extraction gives no character for the five bytes the code page leaves unassigned.
    const QString name = QString::fromStdString(codepage::kShownName).remove(u' ');
    const QString text = pageWithoutSpaces(out, 1);
    // Spaces are dropped on both sides, so "(50 TONS):" is looked for as "(50TONS):". The tonnage
    // ties the match to the report's own line and not to another place that shows the name.
    QVERIFY2(text.contains(name + QStringLiteral("(50TONS):")), qPrintable(text));
}

// Status 1 goes with a file that could not be read or written, 2 with a command line that is wrong
// in itself. The error text is matched as a part, so a row may stop before wording it does not
// want to fix.
void TestPdfTool::pdfProgramFailures_data()
{
    QTest::addColumn<QStringList>("arguments"); // %1 the output, %2 a missing .mek
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("pages"); // in the output; -1 none written
    QTest::addColumn<QString>("error");

    const QString atl1 = kSamples + "/atl1.mek";
    QTest::newRow("a missing file: the rest written")
        << QStringList{"--pdf", "%1", "%2", atl1} << 1 << 1 << "Unable to open %2: no such file\n";
    QTest::newRow("no file opened: nothing written")
        << QStringList{"--pdf", "%1", "%2"} << 1 << -1 << "Unable to open %2: no such file\n";
    QTest::newRow("no file given") << QStringList{"--pdf", "%1"} << 2 << -1 << "tallyscope: no .mek file given";
    QTest::newRow("no output given") << QStringList{"--pdf"} << 2 << -1 << "tallyscope: '--pdf' needs";
    // The marker becomes out.pdf's path, so the output asked for is out.pdf.mek, and the test
    // checks separately that no such file appears.
    QTest::newRow("a .mek output") << QStringList{"--pdf", "%1.mek", atl1} << 1 << -1
                                   << "Unable to write %1.mek: Tallyscope never writes a .mek file";
    QTest::newRow("a switch among the files") << QStringList{"--pdf", "%1", atl1, "--sheet"} << 2 << -1
                                              << "tallyscope: unknown switch '--sheet' among the files";
    // The name after -- is tried as a file although it starts with a dash. It is not found, hence
    // status 1, and atl1.mek still gets its page.
    QTest::newRow("after --, a file") << QStringList{"--pdf", "%1", "--", "-x.mek", atl1} << 1 << 1
                                      << "Unable to open -x.mek: no such file\n";
    QTest::newRow("- alone is a file, not a switch")
        << QStringList{"--pdf", "%1", "-"} << 1 << -1 << "Unable to open -: not a .mek file\n";
    // A third marker, %3, stands for a regular file that the test creates. A path below it cannot
    // be made, because plain.txt is not a directory.
    QTest::newRow("an output under a regular file")
        << QStringList{"--pdf", "%3/out.pdf", atl1} << 1 << -1 << "Unable to write %3/out.pdf: ";
}

// Puts real paths in place of the row's markers, runs the program and compares the results.
// pdfPageCount() gives -1 when there is no PDF to read, and the rows use the same value for an
// output that was not written.
void TestPdfTool::pdfProgramFailures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(int, pages);
    QFETCH(QString, error);

    const QString out = m_dir->filePath("out.pdf");
    const QString missing = m_dir->filePath("gone.mek");
    const QString plain = m_dir->filePath("plain.txt");
    QFile file(plain);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    for (QString& argument : arguments)
        argument.replace("%1", out).replace("%2", missing).replace("%3", plain);

    int exitStatus = -1;
    QByteArray errors;
    run(QStringLiteral(TALLYSCOPE_PROGRAM), arguments, &exitStatus, &errors);
    QCOMPARE(exitStatus, status);
    QVERIFY2(QString::fromLocal8Bit(errors).contains(
                 QString(error).replace("%1", out).replace("%2", missing).replace("%3", plain)),
             errors.constData());
    QCOMPARE(pdfPageCount(out), pages);
    QCOMPARE(QFileInfo::exists(out + ".mek"), false);
    // Only what was there and the finished PDF, never a temporary file.
    QStringList expected{"plain.txt"};
    // QDir lists by name, so out.pdf has to stand before plain.txt for the two lists to be equal.
    if (pages > 0)
        expected.prepend("out.pdf");
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), expected);
}

// The layout is a keyword that the test's chain of branches turns into files, so a new row with a
// new layout needs a branch there with the same spelling.
void TestPdfTool::pdfProgramWritesOnlyARegularFileOrANewName_data()
{
    // Each row lays out the test directory, then runs `tallyscope --pdf out.pdf atl1.mek`.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error"); // empty: none, and the PDF is where `written` says
    QTest::addColumn<QString>("written");

    QTest::newRow("a FIFO is refused, not replaced")
        << "fifo" << 1 << "Unable to write %1: it is a named pipe (FIFO), not a regular file" << QString();
    QTest::newRow("a socket is refused") << "socket" << 1 << "Unable to write %1: it is a socket, not a regular file"
                                         << QString();
    QTest::newRow("a directory is refused") << "directory" << 1 << "Unable to write %1: it is a directory" << QString();
    QTest::newRow("two links on to a .mek that is not there: refused, nothing made")
        << "two hops to a new .mek" << 1 << "Unable to write %1: Tallyscope never writes a .mek file" << QString();
    QTest::newRow("a loop of links is refused")
        << "loop" << 1 << "Unable to write %1: it is a chain of more than 40 links, or a loop" << QString();
    QTest::newRow("two links on to a new .pdf: written there, the links kept")
        << "two hops to a new pdf" << 0 << QString() << "sub/final.pdf";
    QTest::newRow("a link to a regular file: written there") << "link to a pdf" << 0 << QString() << "old.pdf";
}

void TestPdfTool::pdfProgramWritesOnlyARegularFileOrANewName()
{
    QFETCH(QString, layout);
    QFETCH(int, status);
    QFETCH(QString, error);
    QFETCH(QString, written);

    QDir dir(m_dir->path());
    const QString out = dir.filePath("out.pdf");
    const QByteArray outBytes = QFile::encodeName(out);
    // The link's text as given: relative targets are the links' own directory's.
    const auto link = [&dir](const char* target, const QString& name) {
        return ::symlink(target, QFile::encodeName(dir.filePath(name)).constData()) == 0;
    };
    int listener = -1;
    const auto closeListener = qScopeGuard([&listener] {
        if (listener >= 0)
            ::close(listener);
    });
    if (layout == "fifo") {
        QCOMPARE(::mkfifo(outBytes.constData(), 0600), 0);
    } else if (layout == "socket") {
        listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The strict comparison leaves room for the closing zero byte, which the zero-initialised
        // address already holds after the copied path.
        QVERIFY(outBytes.size() < qsizetype(sizeof(address.sun_path)));
        std::memcpy(address.sun_path, outBytes.constData(), std::size_t(outBytes.size()));
        QCOMPARE(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    } else if (layout == "directory") {
        QVERIFY(dir.mkdir("out.pdf"));
    } else if (layout == "two hops to a new .mek") {
        QVERIFY(link("hop2.pdf", "out.pdf"));
        QVERIFY(link("victim.mek", "hop2.pdf"));
    } else if (layout == "loop") {
        QVERIFY(link("hop2.pdf", "out.pdf"));
        QVERIFY(link("out.pdf", "hop2.pdf"));
    } else if (layout == "two hops to a new pdf") {
        QVERIFY(dir.mkdir("sub"));
        QVERIFY(link("hop2.pdf", "out.pdf"));
        QVERIFY(link("sub/final.pdf", "hop2.pdf"));
    } else if (layout == "link to a pdf") {
        QFile old(dir.filePath("old.pdf"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QVERIFY(link("old.pdf", "out.pdf"));
    }
    // lstat() looks at the entry itself, so it also works for the loop of links, where stat()
    // would fail. A layout that has no branch above leaves no out.pdf and stops here.
    struct stat before {};
    QCOMPARE(::lstat(outBytes.constData(), &before), 0);

    int exitStatus = -1;
    QByteArray errors;
    run(QStringLiteral(TALLYSCOPE_PROGRAM), {"--pdf", out, kSamples + "/atl1.mek"}, &exitStatus, &errors);
    QCOMPARE(exitStatus, status);
    if (error.isEmpty())
        QCOMPARE(errors, QByteArray());
    else
        QVERIFY2(QString::fromLocal8Bit(errors).contains(QString(error).arg(out)), errors.constData());
    // What the name was it stays: the same kind of file (a link stays a link), and no .mek.
    struct stat after {};
    QCOMPARE(::lstat(outBytes.constData(), &after), 0);
    QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    // An equal inode number shows that the entry was not swapped: a temporary file renamed over
    // out.pdf would keep the name but bring another inode.
    QCOMPARE(after.st_ino, before.st_ino);
    QVERIFY(!QFileInfo::exists(dir.filePath("victim.mek")));
    // exists() follows links and is false for a dangling one, so isSymLink() is asked as well.
    QVERIFY(!QFileInfo(dir.filePath("victim.mek")).isSymLink());
    if (!written.isEmpty())
        QCOMPARE(pdfPageCount(dir.filePath(written)), 1);
}

// The two rows with :65533 show the order of the checks. With --pdf in the wrong place the program
// exits 2 with its own message, so that rule is applied before a connection is tried. With just a
// file, Qt tries to connect and aborts.
void TestPdfTool::startsWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments"); // %1 the output
    QTest::addColumn<QString>("display");       // DISPLAY; empty: unset, as are the others
    QTest::addColumn<int>("status");            // -1: ended by a signal
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("written");

    const QString atl1 = kSamples + "/atl1.mek";
    const QString noDisplay = "tallyscope: no display to open a window on; `tallyscope --pdf OUT.pdf FILE...` and "
                              "`tallyscope-report` need none\n";
    const QString pdfFirst = "tallyscope: '--pdf' must come first: tallyscope --pdf OUT.pdf FILE...\n";
    QTest::newRow("the viewer: said, exit 2") << QStringList{atl1} << "" << 2 << noDisplay << false;
    QTest::newRow("the PDF tool needs none") << QStringList{"--pdf", "%1", atl1} << "" << 0 << "" << true;
    QTest::newRow("--help needs none") << QStringList{"--help"} << "" << 0 << "" << false;
    QTest::newRow("--pdf after a file: the rule") << QStringList{atl1, "--pdf", "%1"} << "" << 2 << pdfFirst << false;
    QTest::newRow("--pdf after a file, with a display: the rule too")
        << QStringList{atl1, "--pdf", "%1"} << ":65533" << 2 << pdfFirst << false;
    QTest::newRow("after --, a file named --pdf is no switch")
        << QStringList{"--", "--pdf", "%1"} << "" << 2 << noDisplay << false;
    QTest::newRow("a display that cannot be reached: Qt's own message")
        << QStringList{atl1} << ":65533" << -1 << "could not connect to display" << false;
}

void TestPdfTool::startsWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(int, status);
    QFETCH(QString, error);
    QFETCH(bool, written);

    const QString out = m_dir->filePath("out.pdf");
    for (QString& argument : arguments)
        argument.replace("%1", out);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No runtime directory either, as under su or cron: Qt's start-up must not warn of it.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        environment.remove(variable);
    if (!display.isEmpty())
        environment.insert("DISPLAY", display);
    // The process is set up here and not through run(), which has no parameter for the child's
    // environment.
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TALLYSCOPE_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1, status);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    // When a signal ended the program, finding the text somewhere is enough, since Qt prints more
    // than this. After a normal exit the whole of standard error must match, so an empty error
    // means silence.
    if (status == -1)
        QVERIFY2(errors.contains(error), qPrintable(errors));
    else
        QCOMPARE(errors, error);
    QCOMPARE(QFileInfo::exists(out), written);
}

TALLY_VIEWER_TEST_MAIN(TestPdfTool)

#include "PdfToolTest.moc"
