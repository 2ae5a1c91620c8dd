// The shell's print verbs (`tallyscope -p FILE`, `-pt FILE PRINTER DRIVER PORT`): printed
// without a window, and a system with no printer at all.
#include "PrintTestSupport.h"

#include <QTest>

class TestPrintVerbs : public QObject, public PrintTestRig {
    Q_OBJECT

public:
    explicit TestPrintVerbs(CViewerApp& app) : PrintTestRig(app) {}

private Q_SLOTS:
    void initTestCase() { setUpCase(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void printVerbsPrintHiddenAndClose_data();
    void printVerbsPrintHiddenAndClose();
    void printVerbOnAFirstStartAsksNothing();
    void shellPrintOfAnOpenFileKeepsIt();
    void noPrinterOnTheSystemEndsThePrintSwitch();
};

void TestPrintVerbs::printVerbsPrintHiddenAndClose_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("printer");
    const QString atl1 = kSamples + "/atl1.mek";
    QTest::newRow("p: the default printer") << QStringList{"-p", atl1} << "Test PDF";
    QTest::newRow("pt: the named printer") << QStringList{"-pt", atl1, "Second PDF", "drv", "LPT1"} << "Second PDF";
}

void TestPrintVerbs::printVerbsPrintHiddenAndClose()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, printer);
    QVERIFY(m_app.InitInstance(arguments));
    QVERIFY(m_app.hasEnded());
    QVERIFY(!m_app.mainFrame()->isVisible());
    QCOMPARE(m_printers->asked, 0);
    QCOMPARE(m_printers->jobs.size(), 1);
    QCOMPARE(m_printers->jobs.first().printer, printer);
    QCOMPARE(firstMissingLine(reportLines(kSamples + "/atl1.mek"), m_printers->jobs.first().file, 1, 1), QString());
    // Opened for the print only, so closed again.
    QVERIFY(m_app.docTemplate()->documents().isEmpty());
    QVERIFY(m_messages->messages.isEmpty());
}

void TestPrintVerbs::printVerbOnAFirstStartAsksNothing()
{
    // No directory chosen yet: a normal start would ask for one before showing anything.
    m_app.settings().removeAll();
    int asked = 0;
    m_app.options().pickTreeFile = [&asked](QWidget*, const QString&, const QString&) {
        ++asked;
        return QString();
    };
    const auto restore = qScopeGuard([this] {
        m_app.options().pickTreeFile = {};
        m_app.settings().setCurMekDir(kSamples + '/');
    });
    QVERIFY(m_app.InitInstance({"-p", kSamples + "/atl1.mek"}));
    QVERIFY(m_app.hasEnded());
    QCOMPARE(asked, 0);
    QCOMPARE(m_printers->jobs.size(), 1);
    QVERIFY(m_messages->messages.isEmpty());
}

void TestPrintVerbs::shellPrintOfAnOpenFileKeepsIt()
{
    QVERIFY(start({kSamples + "/atl1.mek"}));
    m_app.OnShellCommand({DdeCommand::Print, kSamples + "/atl1.mek", {}, {}, {}});
    m_app.OnShellCommand({DdeCommand::PrintTo, kSamples + "/awe1.mek", "Second PDF", "drv", "port"});
    QCOMPARE(m_printers->jobs.size(), 2);
    QCOMPARE(m_printers->jobs.at(1).printer, QStringLiteral("Second PDF"));
    QVERIFY(anyLineHolds(pdfPageLines(m_printers->jobs.at(1).file, 1), "awe1.mek"));
    // The file that was open stays open; the one opened for printing is closed.
    QCOMPARE(m_app.docTemplate()->documents().size(), 1);
    QCOMPARE(m_app.docTemplate()->documents().first()->pathName(), kSamples + "/atl1.mek");
    QCOMPARE(m_printers->asked, 0);
}

void TestPrintVerbs::noPrinterOnTheSystemEndsThePrintSwitch()
{
    // The system's own printers, through a print server that is not there.
    PrintDestination::install(nullptr);
    if (!PrintDestination::current().printerNames().isEmpty())
        QSKIP("this machine has printers installed; the test never prints on a real one");
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!m_app.InitInstance({"-p", kSamples + "/atl1.mek"}));
    QVERIFY(!m_app.mainFrame()->isVisible());
    QCOMPARE(m_messages->messages.size(), 1);
    QVERIFY(m_messages->texts().first().startsWith("No printer is installed, so atl1.mek was not printed."));
    QVERIFY(m_app.docTemplate()->documents().isEmpty());
    qInfo("the print switch with no printer took %lld ms", clock.elapsed());
}

TALLY_VIEWER_TEST_MAIN(TestPrintVerbs)

#include "PrintVerbTest.moc"
