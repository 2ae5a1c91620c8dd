// Edit > Copy: the report and the record sheet on the clipboard, as the terminal prints them
// and as HTML.
#include "PrintTestSupport.h"

#include "CopyAsText.h"

#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

class TestCopy : public QObject, public PrintTestRig {
    Q_OBJECT

public:
    explicit TestCopy(CViewerApp& app) : PrintTestRig(app) {}

private Q_SLOTS:
    void initTestCase() { setUpCase(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void copyPutsReportAndSheetOnTheClipboard();
    void copyAsPutsTheCoresTextOnTheClipboard_data();
    void copyAsPutsTheCoresTextOnTheClipboard();
    void exitLetsGoOfTheXClipboard();
};

void TestCopy::copyPutsReportAndSheetOnTheClipboard()
{
    CMainFrame* frame = start({});
    QVERIFY(frame);
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString codePageFile = writeMek(*m_dir, QStringLiteral("atl9.mek"), codepage::variant());
    for (const QString& path : QStringList{codePageFile} + sampleFiles()) {
        QVERIFY(m_app.OpenDocumentFile(path));
        clipboard->clear();
        // Both keys copy; the second one's result is checked.
        QTest::keyClick(frame, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(!clipboard->text().isEmpty());
        clipboard->clear();
        QTest::keyClick(frame, Qt::Key_Insert, Qt::ControlModifier);

        int status = -1;
        const QByteArray report = run(QStringLiteral(TALLYSCOPE_REPORT_PROGRAM), {path}, &status);
        QCOMPARE(status, 0);
        const QByteArray sheet = run(QStringLiteral(TALLYSCOPE_REPORT_PROGRAM), {"--sheet", path}, &status);
        QCOMPARE(status, 0);
        QCOMPARE(clipboard->text(), QString::fromUtf8(report + '\n' + sheet));
        if (path == codePageFile) {
            QVERIFY(clipboard->text().contains(QString::fromStdString(codepage::kTerminalName + " (50 TONS):")));
            QVERIFY(clipboard->mimeData()->html().contains(QString::fromStdString(codepage::kName + " - atl9.mek")));
        }

        // The rich flavour parses, and its table holds every slot as the sheet names it.
        const QMimeData* mime = clipboard->mimeData();
        QVERIFY(mime->hasHtml());
        QXmlStreamReader html(mime->html());
        QStringList cells;
        int tables = 0;
        int pres = 0;
        while (!html.atEnd()) {
            html.readNext();
            if (html.isStartElement() && html.name() == u"td")
                cells << html.readElementText();
            else if (html.isStartElement() && html.name() == u"table")
                ++tables;
            else if (html.isStartElement() && html.name() == u"pre")
                ++pres;
        }
        QVERIFY2(!html.hasError(), qPrintable(path + ": " + html.errorString()));
        QCOMPARE(tables, 1);
        QCOMPARE(pres, 1);
        // Three rows of figures and at least the head's six slots, eight locations each.
        QVERIFY(cells.size() >= 8 * (3 + 6));
        QVERIFY(cells.size() % 8 == 0);
    }
    // Copy is the active window's: the last sample's.
    QCOMPARE(m_app.mainFrame()->activeDocument()->pathName(), sampleFiles().constLast());

    // A title with the characters HTML reserves comes out as it is shown.
    const QString marked = m_dir->filePath("A&B <x>.mek");
    QVERIFY(QFile::copy(kSamples + "/atl1.mek", marked));
    QVERIFY(m_app.OpenDocumentFile(marked));
    QTest::keyClick(frame, Qt::Key_C, Qt::ControlModifier);
    QXmlStreamReader html(clipboard->mimeData()->html());
    QString heading;
    while (!html.atEnd()) {
        html.readNext();
        if (html.isStartElement() && html.name() == u"h3")
            heading = html.readElementText();
    }
    QVERIFY2(!html.hasError(), qPrintable(html.errorString()));
    QCOMPARE(heading, QStringLiteral("Atlas AS7-D - A&B <x>.mek"));
}

void TestCopy::copyAsPutsTheCoresTextOnTheClipboard_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("format");
    QTest::newRow("Markdown") << "&Markdown" << int(TextFormat::Markdown);
    QTest::newRow("BBCode") << "&BBCode" << int(TextFormat::BBCode);
}

void TestCopy::copyAsPutsTheCoresTextOnTheClipboard()
{
    QFETCH(QString, item);
    QFETCH(int, format);
    const QString path = kSamples + "/tbr1.mek";
    CMainFrame* frame = start({path});
    QVERIFY(frame);

    // Edit > Copy As > the format, as the menus offer it.
    QMenu* edit = nullptr;
    for (QAction* action : frame->menuBar()->actions()) {
        if (action->text() == "&Edit")
            edit = action->menu();
    }
    QVERIFY(edit);
    QMenu* copyAs = nullptr;
    for (QAction* action : edit->actions()) {
        if (action->text() == "Copy &As")
            copyAs = action->menu();
    }
    QVERIFY(copyAs);
    QAction* chosen = nullptr;
    for (QAction* action : copyAs->actions()) {
        if (action->text() == item)
            chosen = action;
    }
    QVERIFY(chosen);
    QGuiApplication::clipboard()->clear();
    chosen->trigger();

    MechVariant variant;
    QCOMPARE(variant.Load(QFile::encodeName(path).constData()), 1);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString::fromStdString(copyAsText(variant, "tbr1.mek", TextFormat(format))));
}

// Only X has a clipboard a program owns, and a teardown that waits on a clipboard manager for
// what it still owns: the case runs again in a child of its own on a private X server.
void TestCopy::exitLetsGoOfTheXClipboard()
{
    if (QGuiApplication::platformName() == u"xcb") {
        CMainFrame* frame = start({kSamples + "/atl1.mek"});
        QVERIFY(frame);
        QClipboard* clipboard = QGuiApplication::clipboard();
        command(ID_EDIT_COPY)->trigger();
        // A selection, as marking text in a line edit makes one.
        clipboard->setText(QStringLiteral("atl"), QClipboard::Selection);
        QVERIFY(clipboard->ownsClipboard());
        QVERIFY(clipboard->ownsSelection());
        m_app.ExitInstance();
        QVERIFY(!clipboard->ownsClipboard());
        QVERIFY(!clipboard->ownsSelection());
        return;
    }
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
        QSKIP("Xvfb is not installed");
    QProcess server;
    server.start(xvfb, {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    QVERIFY(server.waitForStarted());
    const auto stop = qScopeGuard([&server] {
        server.kill();
        server.waitForFinished();
    });
    QVERIFY(QTest::qWaitFor([&server] { return server.canReadLine(); }, 20000));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", ':' + QString::fromLatin1(server.readLine().trimmed()));
    environment.remove("WAYLAND_DISPLAY");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"exitLetsGoOfTheXClipboard"});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    // The child ran the case rather than skipping it.
    QVERIFY2(output.contains("PASS   : TestCopy::exitLetsGoOfTheXClipboard()"), output.constData());
}

TALLY_VIEWER_TEST_MAIN(TestCopy)

#include "CopyTest.moc"
