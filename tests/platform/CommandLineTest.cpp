/*
 * Runs argument lists through CommandLine::parse and compares the resulting CCommandLineInfo with
 * one built by hand, then checks the layout of the help text. The rows come from parse_data(), and
 * parse() runs once for each. Small builders make the expected values: command() and printTo() set
 * the main fields, and with() changes the rest, so a row names just what differs from a default
 * object. Whether a slash begins a switch is a parameter of the parser, which lets both platform
 * conventions be tested on one machine.
 */
#include "CommandLine.h"
#include "GuiTestMain.h"

#include <QTest>

// Lets the type travel through QVariant, which is how addColumn() and QFETCH carry row values.
Q_DECLARE_METATYPE(CCommandLineInfo)

namespace {

// Fields not set here keep the defaults of CCommandLineInfo, so a row also expects the parser to
// leave them alone.
CCommandLineInfo command(CCommandLineInfo::ShellCommand shellCommand, const QString& file = {})
{
    CCommandLineInfo info;
    info.m_nShellCommand = shellCommand;
    info.m_strFileName = file;
    return info;
}

CCommandLineInfo printTo(const QString& file, const QString& printer, const QString& driver, const QString& port)
{
    CCommandLineInfo info = command(CCommandLineInfo::FilePrintTo, file);
    info.m_strPrinterName = printer;
    info.m_strDriverName = driver;
    info.m_strPortName = port;
    return info;
}

// Takes the object by value and returns the changed copy, so that a row can adjust further fields
// within a single expression.
template <typename Change>
CCommandLineInfo with(CCommandLineInfo info, Change change)
{
    change(info);
    return info;
}

} // namespace

// Found by QCOMPARE through argument-dependent lookup, so it lives beside the type.
char* toString(const CCommandLineInfo& info)
{
    // Each arg() call fills the lowest-numbered markers still open, so the calls must stay in the
    // order of the numbers. QtTest frees the returned string.
    return QTest::toString(QStringLiteral("command %1 file '%2' printer '%3' driver '%4' port '%5' "
                                          "embedded %6 automated %7 help %8 version %9 more [%10] tree '%11'")
                               .arg(info.m_nShellCommand)
                               .arg(info.m_strFileName, info.m_strPrinterName, info.m_strDriverName, info.m_strPortName)
                               .arg(info.m_bRunEmbedded)
                               .arg(info.m_bRunAutomated)
                               .arg(info.m_bShowHelp)
                               .arg(info.m_bShowVersion)
                               .arg(info.m_moreFileNames.join(", "), info.m_strTreeDirectory));
}

class TestCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        using Info = CCommandLineInfo;
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("slashStartsSwitch");
        QTest::addColumn<CCommandLineInfo>("expected");

        QTest::newRow("nothing: New") << QStringList{} << false << command(Info::FileNew);
        QTest::newRow("a file: Open") << QStringList{"atl1.mek"} << false << command(Info::FileOpen, "atl1.mek");
        QTest::newRow("POSIX absolute path is a file")
            << QStringList{"/home/ann/atl1.mek"} << false << command(Info::FileOpen, "/home/ann/atl1.mek");
        // Without slash switches, "/p" is the first plain argument and becomes the file name; the
        // second goes to the list of further files.
        QTest::newRow("POSIX: /p is a file too")
            << QStringList{"/p", "/a.mek"} << false
            << with(command(Info::FileOpen, "/p"), [](Info& i) { i.m_moreFileNames = {"/a.mek"}; });
        // The same "/p" as in the row above, but with slash switches on: now it selects printing
        // and the path after it is the file.
        QTest::newRow("Windows: /p is a switch")
            << QStringList{"/p", "C:\\a.mek"} << true << command(Info::FilePrint, "C:\\a.mek");
        QTest::newRow("several files: Open them all")
            << QStringList{"a.mek", "b.mek", "c.mek"} << false << with(command(Info::FileOpen, "a.mek"), [](Info& i) {
                   i.m_moreFileNames = {"b.mek", "c.mek"};
               });
        QTest::newRow("p") << QStringList{"-p", "a.mek"} << false << command(Info::FilePrint, "a.mek");
        // Printing takes a single file: b.mek is dropped and must not turn up among the further
        // files.
        QTest::newRow("p takes one file")
            << QStringList{"-p", "a.mek", "b.mek"} << false << command(Info::FilePrint, "a.mek");
        QTest::newRow("pt") << QStringList{"-pt", "a.mek", "Laser", "drv", "LPT1"} << false
                            << printTo("a.mek", "Laser", "drv", "LPT1");
        // The first plain argument is the file even when it stands before the switch; the next
        // three fill printer, driver and port in that order.
        QTest::newRow("pt after the file")
            << QStringList{"a.mek", "-pt", "Laser", "drv", "LPT1"} << false << printTo("a.mek", "Laser", "drv", "LPT1");
        // Here b.mek is the fifth plain argument. File, printer, driver and port are already
        // taken, and it does not become a further file either.
        QTest::newRow("pt: a fifth parameter is ignored")
            << QStringList{"-pt", "a.mek", "Laser", "drv", "LPT1", "b.mek"} << false
            << printTo("a.mek", "Laser", "drv", "LPT1");
        // Parameters that are not given stay empty, and the command is still FilePrintTo.
        QTest::newRow("pt short of parameters")
            << QStringList{"-pt", "a.mek", "Laser"} << false << printTo("a.mek", "Laser", "", "");
        QTest::newRow("dde") << QStringList{"-dde"} << false << command(Info::FileDDE);
        // The short switches are matched by exact case. "-P" is therefore unknown and ignored, and
        // the file that follows is simply opened.
        QTest::newRow("P is not p") << QStringList{"-P", "a.mek"} << false << command(Info::FileOpen, "a.mek");
        QTest::newRow("PT is not pt") << QStringList{"-PT"} << false << command(Info::FileNew);
        QTest::newRow("Dde is not dde") << QStringList{"-Dde"} << false << command(Info::FileNew);
        // Unlike p, pt and dde, the long switches match in any case.
        QTest::newRow("Unregister in any case") << QStringList{"-UNREGISTER"} << false << command(Info::AppUnregister);
        // The second spelling leads to the same command. It needs slash switches on, or the
        // argument would be a file name.
        QTest::newRow("Unregserver on Windows") << QStringList{"/unregserver"} << true << command(Info::AppUnregister);
        // Embedding sets a flag and leaves the command chosen by the other switch as it is.
        QTest::newRow("Unregister with Embedding")
            << QStringList{"-Unregister", "-Embedding"} << false
            << with(command(Info::AppUnregister), [](Info& i) { i.m_bRunEmbedded = true; });
        // One dash and one slash: with slash switches on, both prefixes work side by side. The
        // command stays FileNew, because neither switch chooses one.
        QTest::newRow("Embedding, Automation: flags only")
            << QStringList{"-embedding", "/AUTOMATION"} << true
            << with(command(Info::FileNew), [](Info& i) { i.m_bRunEmbedded = i.m_bRunAutomated = true; });
        QTest::newRow("help") << QStringList{"--help"} << false
                              << with(command(Info::FileNew), [](Info& i) { i.m_bShowHelp = true; });
        QTest::newRow("version") << QStringList{"--version"} << false
                                 << with(command(Info::FileNew), [](Info& i) { i.m_bShowVersion = true; });
        // After "--" even the names of known switches are files: "-p" is opened first and "--help"
        // shows no help.
        QTest::newRow("-- ends the switches")
            << QStringList{"--", "-p", "--help"} << false
            << with(command(Info::FileOpen, "-p"), [](Info& i) { i.m_moreFileNames = {"--help"}; });
        QTest::newRow("unknown switch ignored")
            << QStringList{"-x", "a.mek"} << false << command(Info::FileOpen, "a.mek");
        // If it were not skipped, the empty string would take the place of the first file and push
        // a.mek into the further files.
        QTest::newRow("empty argument skipped")
            << QStringList{"", "a.mek"} << false << command(Info::FileOpen, "a.mek");
        // The directory belongs to the switch. Read as a plain argument, "/samples" would have
        // become the file to open.
        QTest::newRow("tree-dir takes the next argument, which is no file")
            << QStringList{"--tree-dir", "/samples", "/samples/atl1.mek"} << false
            << with(command(Info::FileOpen, "/samples/atl1.mek"), [](Info& i) { i.m_strTreeDirectory = "/samples"; });
        QTest::newRow("tree-dir=DIR") << QStringList{"--tree-dir=samples"} << false
                                      << with(command(Info::FileNew),
                                              [](Info& i) { i.m_strTreeDirectory = "samples"; });
        // Behind "--" the switch loses its meaning and takes no argument, so both words are files
        // and the tree directory stays empty.
        QTest::newRow("tree-dir after -- is a file")
            << QStringList{"--", "--tree-dir", "x"} << false
            << with(command(Info::FileOpen, "--tree-dir"), [](Info& i) { i.m_moreFileNames = {"x"}; });
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, slashStartsSwitch);
        QFETCH(CCommandLineInfo, expected);
        QCOMPARE(CommandLine::parse(arguments, slashStartsSwitch), expected);
    }

    void helpHasOneLinePerSwitch()
    {
        const QStringList lines = CommandLine::helpText("tallyscope", false).split('\n');
        QVERIFY(lines.first().startsWith("Usage: tallyscope "));
        // The space after each name is part of the match: it keeps "-p " from matching the line
        // for -pt, and "-- " from matching --help.
        for (const char* name : {"-p ", "-pt ", "-dde ", "-Embedding ", "-Automation ", "-Unregister ", "-Unregserver ",
                                 "--tree-dir ", "--help ", "--version ", "-- "}) {
            const auto count = std::count_if(lines.begin(), lines.end(), [name](const QString& line) {
                return line.startsWith(QLatin1String("  ") + QLatin1String(name));
            });
            // The name serves as the failure message, since the loop would otherwise not tell
            // which switch has no line or more than one.
            QVERIFY2(count == 1, name);
        }
    }
};

TALLY_GUI_TEST_MAIN(TestCommandLine)
#include "CommandLineTest.moc"
