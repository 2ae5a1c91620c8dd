// The viewer on the desktop: the recent-file list in the real menus and across restarts,
// "PreviewPages", the switch table carried out by the application, the hand-over to a
// running program (in this process and from the real tallyscope executable), and the file
// type written once and removed by Unregister, the child windows reopened at the next start.
#include "GuiTestSupport.h"
#include "ViewerTestMain.h"

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CViewerApp.h"
#include "CommandIds.h"
#include "CommandRouter.h"
#include "Document.h"
#include "FilePaths.h"
#include "MultiDocTemplate.h"
#include "RecentFileList.h"
#include "ShellFileType.h"
#include "SingleInstance.h"
#include "WN_VariantTree.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <filesystem>
#include <memory>

#include <cstring>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kSamples = QStringLiteral(TALLY_SAMPLES_DIR);
#ifdef Q_OS_WIN
const QString kUnregistered =
    QStringLiteral("System registry entries have been removed and the INI file (if any) was deleted.");
#else
// Linux has neither: it names what it removed.
const QString kUnregistered = QStringLiteral("The file-type entries and the settings file have been removed.");
#endif

QMenu* fileMenu(CMainFrame* frame)
{
    for (QAction* action : frame->menuBar()->actions()) {
        if (action->text() == QStringLiteral("&File"))
            return action->menu();
    }
    return nullptr;
}

// The texts of the visible items between the Print Setup item's separator and Exit's.
QStringList recentEntries(CMainFrame* frame)
{
    QMenu* menu = fileMenu(frame);
    menu->popup(QPoint(0, 0));
    menu->hide();
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (action->isVisible() && action->text().startsWith(u'&') && action->text().at(1).isDigit())
            texts << action->text();
    }
    return texts;
}

// Waits until a program listens on `socket` (a connection that sends nothing is dropped).
bool waitForServer(const QString& socket)
{
    return QTest::qWaitFor(
        [&socket] {
            QLocalSocket probe;
            probe.connectToServer(socket);
            return probe.waitForConnected(100);
        },
        20000);
}

// Starts the real program on a sample, as set up, and waits until it serves `socket`.
bool startServing(QProcess& viewer, const QString& socket)
{
    viewer.start(QStringLiteral(TALLYSCOPE_PROGRAM), {kSamples + "/atl1.mek"});
    return viewer.waitForStarted() && waitForServer(socket);
}

// The child windows in the Window menu's order.
QList<CChildFrame*> childWindows(CMainFrame* frame)
{
    QList<CChildFrame*> children;
    for (QMdiSubWindow* window : frame->mdiArea()->subWindowList())
        children << qobject_cast<CChildFrame*>(window);
    return children;
}

QStringList pathsOf(const QList<Document*>& documents)
{
    QStringList paths;
    for (const Document* document : documents)
        paths << document->pathName();
    return paths;
}

QAction* menuItem(CMainFrame* frame, const QString& text)
{
    for (QAction* action : fileMenu(frame)->actions()) {
        if (action->isVisible() && action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT

public:
    explicit TestDesktop(CViewerApp& app) : m_app(app) {}

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void recentFilesInTheMenuAcrossRestarts();
    void previewPagesWrittenAtExitOnlyWhenNotZero();
    void switchTable_data();
    void switchTable();
    void ddeStartWaitsAndTheFirstOpenShowsTheWindow();
    void ddeStartWhileOneRunsEnds();
    void ddeFirstStartAsksNothingAndTheNextStartAsks();
    void startWhileOneRunsHandsOverOrRunsAlone();
    void realSecondProgramHandsItsFileOver();
    void fileTypeWrittenOnceAndRemovedByUnregister();
    void fullRecentListSurvivesARestart();
    void twoProgramsAtOnceLoseNoRecentFileOrDirectory();
    void handOverLeavesTheSettingsFileAsItWas();
    void ddeStartWithNoCommandEnds();
    void namesThatAreNotUtf8OpenByEveryRoad();
    void windowLayoutComesBackAtTheNextStart();
    void childWindowsComeBackWhereTheyWere();
    void onlyAStartWithoutFilesThatServesReopens_data();
    void onlyAStartWithoutFilesThatServesReopens();
    void fileTypeAndTheStartsRecentFilesWaitForTheFirstPaint();
    void failedHandOversOpenOneBoxAtATime();
    void floodOfConnectionsLeavesTheProgramServing();
    void eachDisplayHasAProgramOfItsOwn();
    void settingsThatAreNoRegularFileAreIgnored_data();
    void settingsThatAreNoRegularFileAreIgnored();

private:
    bool start(const QStringList& commandLine);
    // Runs the real program with the arguments, while this one serves; its exit code. Its
    // settings are this program's unless configHome names a directory of their own; its
    // socket is this one's unless `socket` is given.
    int runSecondProgram(const QStringList& arguments, const QString& configHome = QString(),
                         const QString& socket = QString());
    QProcessEnvironment secondEnvironment(const QString& configHome, const QString& socket) const;
    static int finished(QProcess& program);
    QList<Document*> documents() const
    {
        return m_app.docTemplate() ? m_app.docTemplate()->documents() : QList<Document*>();
    }

    CViewerApp& m_app;
    QTemporaryDir m_socketDir;
    QString m_socket;
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestDesktop::initTestCase()
{
    m_socket = m_socketDir.filePath("tallyscope.socket");
    m_app.options().serverName = m_socket;
}

void TestDesktop::init()
{
    // A test that changed them may have ended early.
    m_app.options().serverName = m_socket;
    m_app.options().ddeWait = ViewerOptions().ddeWait;
    m_app.settings().removeAll();
    m_app.settings().setCurMekDir(kSamples + '/');
    m_messages = std::make_unique<MessageRecorder>();
}

void TestDesktop::cleanup()
{
    m_app.ExitInstance();
    m_messages.reset();
}

bool TestDesktop::start(const QStringList& commandLine)
{
    if (!m_app.InitInstance(commandLine) || m_app.hasEnded())
        return false;
    if (!m_app.mainFrame()->isVisible())
        return true;
    m_app.mainFrame()->activateWindow();
    return QTest::qWaitForWindowActive(m_app.mainFrame());
}

QProcessEnvironment TestDesktop::secondEnvironment(const QString& configHome, const QString& socket) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TALLYSCOPE_SOCKET", socket.isEmpty() ? m_socket : socket);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // Without test mode the program keeps its settings under XDG_CONFIG_HOME.
    environment.insert("XDG_CONFIG_HOME", configHome.isEmpty()
                                              ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                              : configHome);
    return environment;
}

int TestDesktop::finished(QProcess& program)
{
    if (!program.waitForStarted())
        return -1;
    // The event loop must run meanwhile: this process answers the hand-over.
    QDeadlineTimer deadline(30000);
    while (program.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(10);
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
        return -1;
    }
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

int TestDesktop::runSecondProgram(const QStringList& arguments, const QString& configHome, const QString& socket)
{
    QProcess second;
    second.setProcessEnvironment(secondEnvironment(configHome, socket));
    second.start(QStringLiteral(TALLYSCOPE_PROGRAM), arguments);
    return finished(second);
}

void TestDesktop::recentFilesInTheMenuAcrossRestarts()
{
    QTemporaryDir dir;
    QStringList paths;
    for (const char* name : {"atl1.mek", "atl2.mek", "awe1.mek", "cmd1.mek", "drw1.mek"}) {
        paths << dir.filePath(name);
        QVERIFY(QFile::copy(kSamples + '/' + name, paths.last()));
    }
    QVERIFY(start({}));
    CMainFrame* frame = m_app.mainFrame();
    QVERIFY(recentEntries(frame).isEmpty());
    QAction* placeholder = menuItem(frame, "Recent File");
    QVERIFY(placeholder);
    QVERIFY(!placeholder->isEnabled());

    // Every road adds: the application, a drop on the main window, a double-click is the
    // same road as the first (the tree's own test shows it).
    QVERIFY(m_app.OpenDocumentFile(paths[0]));
    QVERIFY(dropFiles(frame->menuBar(), {paths[1], paths[2]}));
    QVERIFY(m_app.OpenDocumentFile(paths[3]));
    QVERIFY(!menuItem(frame, "Recent File"));
    QCOMPARE(recentEntries(frame).size(), 4);
    QCOMPARE(recentEntries(frame).first(), "&1 " + RecentFileList::abbreviatePath(paths[3], 30));
    QVERIFY(m_app.OpenDocumentFile(paths[4]));
    QStringList expected;
    for (int i = 0; i < 4; ++i)
        expected << RecentFileList::menuText(i, paths[4 - i]);
    QCOMPARE(recentEntries(frame), expected);
    for (const QString& entry : recentEntries(frame))
        QVERIFY2(entry.size() <= 3 + 30, qPrintable(entry));

    // Choosing one that is open brings it forward; one that is gone is reported and removed.
    m_app.CloseAllDocuments();
    QVERIFY(menuItem(frame, expected[3]));
    menuItem(frame, expected[3])->trigger();
    QCOMPARE(documents().size(), 1);
    QCOMPARE(documents().first()->pathName(), paths[1]);
    QCOMPARE(recentEntries(frame).first(), RecentFileList::menuText(0, paths[1]));
    QVERIFY(QFile::remove(paths[3]));
    QAction* gone = menuItem(frame, RecentFileList::menuText(2, paths[3]));
    QVERIFY(gone);
    gone->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(m_messages->texts().constLast(), "Unable to open " + paths[3] + ": no such file");
    const QStringList kept{paths[1], paths[4], paths[2]};
    QCOMPARE(m_app.recentFileList()->files(), kept);
    // Written at once, so a crash would lose nothing.
    QCOMPARE(m_app.settings().recentFiles(4), kept);

    // The other menu bar (with a document window) shows the same list.
    QVERIFY(frame->activeChild());
    QCOMPARE(recentEntries(frame).size(), 3);

    m_app.ExitInstance();
    QVERIFY(start({}));
    QCOMPARE(m_app.recentFileList()->files(), kept);
    QCOMPARE(recentEntries(m_app.mainFrame()).size(), 3);
}

void TestDesktop::previewPagesWrittenAtExitOnlyWhenNotZero()
{
    QVERIFY(start({}));
    m_app.ExitInstance();
    QVERIFY(!QSettings(AppSettings::organizationName, AppSettings::applicationName).contains("Settings/PreviewPages"));

    m_app.settings().writeProfileInt("Settings", "PreviewPages", 2);
    QVERIFY(start({}));
    QCOMPARE(m_app.previewPages(), 2);
    m_app.settings().open()->remove("Settings/PreviewPages");
    m_app.ExitInstance();
    QCOMPARE(m_app.settings().previewPages(), 2);
}

void TestDesktop::switchTable_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("started"); // InitInstance's result
    QTest::addColumn<bool>("ended");   // carried out, ends with 0
    QTest::addColumn<bool>("shown");   // main window on screen
    QTest::addColumn<int>("documents");
    QTest::addColumn<QStringList>("messages");

    const QString atl1 = kSamples + "/atl1.mek";
    const QString atl2 = kSamples + "/atl2.mek";
    QTest::newRow("nothing: no document, the window shows")
        << QStringList{} << true << false << true << 0 << QStringList{};
    QTest::newRow("POSIX absolute path opens") << QStringList{atl1} << true << false << true << 1 << QStringList{};
    QTest::newRow("several files all open")
        << QStringList{atl1, atl2, kSamples + "/awe1.mek"} << true << false << true << 3 << QStringList{};
    QTest::newRow("a later file that fails is reported, the rest open")
        << QStringList{atl1, "/nowhere/x.mek", atl2} << true << false << true << 2
        << QStringList{"Unable to open /nowhere/x.mek: no such file"};
    QTest::newRow("a first file that fails is reported, the rest open")
        << QStringList{"/nowhere/x.mek", atl1, atl2} << true << false << true << 2
        << QStringList{"Unable to open /nowhere/x.mek: no such file"};
    QTest::newRow("no file opens: ends with failure")
        << QStringList{"/nowhere/x.mek", "/nowhere/y.mek"} << false << false << false << 0
        << QStringList{"Unable to open /nowhere/x.mek: no such file", "Unable to open /nowhere/y.mek: no such file"};
    QTest::newRow("no file opens, but the tree was asked for: it shows")
        << QStringList{"--tree-dir", kSamples, "/nowhere/x.mek"} << true << false << true << 0
        << QStringList{"Unable to open /nowhere/x.mek: no such file"};
    // No printer here (see main): the print switches say so, print nothing and end.
    QTest::newRow("p: hidden, no printer, ends")
        << QStringList{"-p", atl1} << false << false << false << 0
        << QStringList{"No printer is installed, so atl1.mek was not printed. File > Export as PDF... writes the "
                       "pages to a file instead."};
    QTest::newRow("pt: the same")
        << QStringList{"-pt", atl1, "Laser", "drv", "LPT1"} << false << false << false << 0
        << QStringList{"No printer is installed, so atl1.mek was not printed. File > Export as PDF... writes the "
                       "pages to a file instead."};
    QTest::newRow("p with a file that fails: ends with failure")
        << QStringList{"-p", "/nowhere/x.mek"} << false << false << false << 0
        << QStringList{"Unable to open /nowhere/x.mek: no such file"};
    QTest::newRow("P is no print switch: the file opens")
        << QStringList{"-P", atl1} << true << false << true << 1 << QStringList{};
    QTest::newRow("Embedding and Automation: no effect")
        << QStringList{"-Embedding", "-AUTOMATION"} << true << false << true << 0 << QStringList{};
    QTest::newRow("Unregister: reported, ends")
        << QStringList{"-unregister"} << true << true << false << 0 << QStringList{kUnregistered};
    QTest::newRow("Unregserver with Embedding: silent")
        << QStringList{"-Unregserver", "-Embedding"} << true << true << false << 0 << QStringList{};
}

void TestDesktop::switchTable()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, started);
    QFETCH(bool, ended);
    QFETCH(bool, shown);
    QFETCH(int, documents);
    QFETCH(QStringList, messages);

    QCOMPARE(m_app.InitInstance(arguments), started);
    QCOMPARE(m_app.hasEnded(), ended);
    QCOMPARE(m_app.mainFrame() && m_app.mainFrame()->isVisible(), shown);
    QCOMPARE(int(this->documents().size()), documents);
    // One box for each file that fails, saying which and why.
    QCOMPARE(m_messages->texts(), messages);
}

void TestDesktop::ddeStartWaitsAndTheFirstOpenShowsTheWindow()
{
    QVERIFY(start({"-dde"}));
    QVERIFY(!m_app.mainFrame()->isVisible());
    QVERIFY(documents().isEmpty());
    QVERIFY(m_app.singleInstance());

    QCOMPARE(runSecondProgram({kSamples + "/atl1.mek"}), 0);
    QTRY_COMPARE(documents().size(), 1);
    QVERIFY(m_app.mainFrame()->isVisible());
    QCOMPARE(documents().first()->pathName(), kSamples + "/atl1.mek");
}

void TestDesktop::ddeStartWhileOneRunsEnds()
{
    SingleInstance running(m_socket);
    QCOMPARE(running.start({}), SingleInstance::Role::Server);
    QVERIFY(m_app.InitInstance({"-dde"}));
    QVERIFY(m_app.hasEnded());
    QVERIFY(!m_app.mainFrame());
}

void TestDesktop::ddeFirstStartAsksNothingAndTheNextStartAsks()
{
    // No Variant Tree directory yet: an ordinary start would ask for one before anything else.
    m_app.settings().removeAll();
    QStringList asked;
    m_app.options().pickTreeFile = [&asked](QWidget*, const QString& title, const QString&) {
        asked << title;
        return QString();
    };
    const auto restore = qScopeGuard([this] { m_app.options().pickTreeFile = {}; });
    QVERIFY(start({"-dde"}));
    QCOMPARE(asked, QStringList());

    // The desktop's file arrives: the window shows it, and still nothing is asked.
    QCOMPARE(runSecondProgram({kSamples + "/atl1.mek"}), 0);
    QTRY_COMPARE(documents().size(), 1);
    QVERIFY(m_app.mainFrame()->isVisible());
    QCOMPARE(asked, QStringList());
    m_app.ExitInstance();

    // Nothing was chosen, so the next ordinary start asks.
    QVERIFY(start({}));
    QCOMPARE(asked.size(), 1);
}

void TestDesktop::startWhileOneRunsHandsOverOrRunsAlone()
{
    QTemporaryDir dir;
    const QString unicode = dir.filePath(QStringLiteral("Ätlas ☃/atl1.mek"));
    QVERIFY(QDir().mkpath(QFileInfo(unicode).path()));
    QVERIFY(QFile::copy(kSamples + "/atl1.mek", unicode));

    QVERIFY(start({}));
    CMainFrame* frame = m_app.mainFrame();
    frame->showMinimized();
    QTRY_VERIFY(frame->isMinimized());

    QCOMPARE(runSecondProgram({unicode}), 0);
    QTRY_COMPARE(documents().size(), 1);
    QCOMPARE(documents().last()->pathName(), unicode);
    QTRY_VERIFY(!frame->isMinimized());
    QVERIFY(frame->isVisible());
    QCOMPARE(m_app.recentFileList()->files().first(), unicode);

    // A start with no file while this one runs: its own program, without a server.
    SingleInstance third(m_socket);
    QCOMPARE(third.start({}), SingleInstance::Role::Standalone);
    QVERIFY(!third.isListening());
}

void TestDesktop::realSecondProgramHandsItsFileOver()
{
    QVERIFY(start({}));
    // Relative to the second program's directory, which is this one's.
    const QString relative = QDir::current().relativeFilePath(kSamples + "/awe1.mek");
    QCOMPARE(runSecondProgram({relative, kSamples + "/atl2.mek"}), 0);
    QTRY_COMPARE(documents().size(), 2);
    QCOMPARE(documents().at(0)->pathName(), kSamples + "/awe1.mek");
    QCOMPARE(documents().at(1)->pathName(), kSamples + "/atl2.mek");
    // The second program leaves the settings to this one: its stale list is not written.
    QCOMPARE(m_app.settings().recentFiles(4), (QStringList{kSamples + "/atl2.mek", kSamples + "/awe1.mek"}));

    // The print switch is handed over too: the file opens for it and closes again.
    QCOMPARE(runSecondProgram({"-p", kSamples + "/atl1.mek"}), 0);
    QCOMPARE(documents().size(), 2);
    QCOMPARE(m_app.recentFileList()->files().first(), kSamples + "/atl1.mek");
    // A file the user has open keeps its window.
    Document* reading = documents().at(0);
    QCOMPARE(runSecondProgram({"-p", kSamples + "/awe1.mek"}), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(documents().size(), 2);
    QVERIFY(documents().contains(reading));
    QCOMPARE(reading->views().size(), 1);
}

void TestDesktop::fileTypeWrittenOnceAndRemovedByUnregister()
{
    QVERIFY(start({}));
    QTRY_VERIFY(!m_app.shellFileTypesPending());
    const QStringList files = ShellFileType::fileNames(ShellFileType::userDataDirectory());
    for (const QString& file : files)
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    QFile desktop(files.at(1));
    QVERIFY(desktop.open(QIODevice::ReadOnly));
    QVERIFY(desktop.readAll().contains(
        "Exec=" + ShellFileType::desktopExec(QCoreApplication::applicationFilePath()).toUtf8() + " %F"));
    desktop.close();

    // Unchanged files are not written again: an old time stamp survives the next start.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    for (const QString& file : files) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    m_app.ExitInstance();
    QVERIFY(start({}));
    QTRY_VERIFY(!m_app.shellFileTypesPending());
    for (const QString& file : files)
        QCOMPARE(QFileInfo(file).lastModified(), old);
    QVERIFY(QFileInfo::exists(m_app.settings().location()));
    m_app.ExitInstance();

    QVERIFY(m_app.InitInstance({"-Unregister"}));
    QVERIFY(m_app.hasEnded());
    for (const QString& file : files)
        QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
    m_app.ExitInstance();
    // No settings saved at exit after Unregister, not even the recent-file list.
    QVERIFY(!QFileInfo::exists(m_app.settings().location()));
    QCOMPARE(m_messages->texts(), QStringList{kUnregistered});
}

void TestDesktop::fullRecentListSurvivesARestart()
{
    QStringList opened;
    for (const char* name : {"atl1.mek", "atl2.mek", "awe1.mek", "cmd1.mek"})
        opened.prepend(kSamples + '/' + name);
    QVERIFY(start({}));
    for (qsizetype i = opened.size() - 1; i >= 0; --i)
        QVERIFY(m_app.OpenDocumentFile(opened[i]));
    m_app.ExitInstance();
    QVERIFY(start({}));
    QCOMPARE(m_app.recentFileList()->files(), opened);
    QCOMPARE(recentEntries(m_app.mainFrame()).size(), 4);
}

void TestDesktop::twoProgramsAtOnceLoseNoRecentFileOrDirectory()
{
    // This one without a server, so that the real program started next is one of its own.
    m_app.options().serverName = QString();
    QVERIFY(start({}));
    const QString atl1 = kSamples + "/atl1.mek";
    const QString awe1 = kSamples + "/awe1.mek";
    const QString cmd1 = kSamples + "/cmd1.mek";
    const QString otherSocket = m_socketDir.filePath("other.socket");
    QProcess other;
    other.setProcessEnvironment(secondEnvironment(QString(), otherSocket));
    other.start(QStringLiteral(TALLYSCOPE_PROGRAM), {atl1});
    QVERIFY(other.waitForStarted());

    QTRY_COMPARE(m_app.settings().recentFiles(4), QStringList{atl1});
    QVERIFY(m_app.OpenDocumentFile(awe1));
    QCOMPARE(m_app.settings().recentFiles(4), (QStringList{awe1, atl1}));
    QCOMPARE(runSecondProgram({cmd1}, QString(), otherSocket), 0); // the other one opens it
    QTRY_COMPARE(m_app.settings().recentFiles(4), (QStringList{cmd1, awe1, atl1}));
    // A directory chosen in the other one meanwhile.
    const QString otherDirectory = m_socketDir.path() + '/';
    AppSettings().setCurMekDir(otherDirectory);
    // This one ends while the other runs on: it writes back nothing of its own stale list
    // or directory.
    m_app.ExitInstance();
    QCOMPARE(m_app.settings().recentFiles(4), (QStringList{cmd1, awe1, atl1}));
    QCOMPARE(m_app.settings().curMekDir(QString()), otherDirectory);

    other.kill();
    other.waitForFinished();
}

void TestDesktop::handOverLeavesTheSettingsFileAsItWas()
{
    QVERIFY(start({}));
    // The second program's own store, as a user may have left it: a comment and a path
    // that writing the list back would clean.
    QTemporaryDir childConfig;
    const QString file = childConfig.filePath("Quillworks/Tallyscope.conf");
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    const QByteArray before = "; kept by hand\n[Recent%20File%20List]\nFile1=" + kSamples.toUtf8()
                              + "/./atl2.mek\n\n[Settings]\nCurMekDir=" + kSamples.toUtf8() + "/\n";
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(before);
    }
    QCOMPARE(runSecondProgram({kSamples + "/atl1.mek"}, childConfig.path()), 0);
    QTRY_COMPARE(documents().size(), 1);
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), before);
}

void TestDesktop::ddeStartWithNoCommandEnds()
{
    m_app.options().ddeWait = std::chrono::milliseconds(20);
    QTest::ignoreMessage(QtWarningMsg, "tallyscope -dde: no file was handed over within 0.02 s; ending.");
    QVERIFY(start({"-dde"}));
    QVERIFY(!m_app.hasEnded());
    QTRY_VERIFY(m_app.hasEnded());
    QVERIFY(!m_app.mainFrame());
    QVERIFY(!m_app.singleInstance());
}

void TestDesktop::namesThatAreNotUtf8OpenByEveryRoad()
{
    // "atl" + Latin-1 e acute + ".mek": a name that is not UTF-8.
    QTemporaryDir dir;
    const QByteArray bytes = QFile::encodeName(dir.path()) + "/atl\xe9.mek";
    std::filesystem::copy_file(std::filesystem::path(QFile::encodeName(kSamples + "/atl1.mek").toStdString()),
                               std::filesystem::path(bytes.toStdString()));
    const QString path = FilePaths::fromNative(bytes);
    const QString title = QStringLiteral("Atlas AS7-D - atl\uFFFD.mek");
    QVERIFY(start({}));

    // The command line of the real program, byte for byte, handed over to this one.
    QProcess second;
    second.setProcessEnvironment(secondEnvironment(QString(), QString()));
    second.start("/bin/sh", {"-c", R"sh(exec "$0" "$(printf "$1")")sh", QStringLiteral(TALLYSCOPE_PROGRAM),
                             QFile::decodeName(QFile::encodeName(dir.path())) + "/atl\\351.mek"});
    QCOMPARE(finished(second), 0);
    QTRY_COMPARE(documents().size(), 1);
    QCOMPARE(FilePaths::toNative(documents().last()->pathName()), bytes);
    QCOMPARE(documents().last()->title(), title);
    // The recent list keeps it in a form the settings' text cannot spoil.
    QCOMPARE(m_app.settings().open()->value("Recent File List/File1").toString(),
             "file://" + QString::fromLatin1(bytes.toPercentEncoding("/")));

    // A drop, from the raw list a file manager sends.
    m_app.CloseAllDocuments();
    QMimeData mime;
    mime.setData("text/uri-list", "file://" + bytes.toPercentEncoding("/") + "\r\n");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_app.mainFrame()->menuBar(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_app.mainFrame()->menuBar(), &drop);
    QCOMPARE(documents().size(), 1);
    QCOMPARE(documents().first()->pathName(), path);

    // The recent entry, after a restart.
    m_app.ExitInstance();
    QVERIFY(start({}));
    QCOMPARE(m_app.recentFileList()->files().first(), path);
    QAction* entry = menuItem(m_app.mainFrame(), RecentFileList::menuText(0, path));
    QVERIFY(entry);
    QVERIFY(entry->text().contains(QChar::ReplacementCharacter));
    entry->trigger();
    QCOMPARE(documents().size(), 1);
    QCOMPARE(documents().last()->pathName(), path);
    QVERIFY(m_messages->messages.isEmpty());
}

void TestDesktop::windowLayoutComesBackAtTheNextStart()
{
    QVERIFY(start({}));
    CMainFrame* frame = m_app.mainFrame();
    frame->setGeometry(QRect(60, 70, 700, 520));
    frame->addToolBar(Qt::LeftToolBarArea, frame->toolBar());
    QTRY_COMPARE(frame->geometry(), QRect(60, 70, 700, 520));
    frame->resizeDocks({frame->variantTree()}, {222}, Qt::Horizontal);
    QTRY_COMPARE(frame->variantTree()->width(), 222);
    m_app.ExitInstance();

    QVERIFY(start({}));
    frame = m_app.mainFrame();
    QCOMPARE(frame->geometry(), QRect(60, 70, 700, 520));
    QCOMPARE(frame->toolBarArea(frame->toolBar()), Qt::LeftToolBarArea);
    QTRY_COMPARE(frame->variantTree()->width(), 222);

    // Left where no screen is now, it comes back where one is.
    frame->move(40000, 40000);
    m_app.ExitInstance();
    QVERIFY(start({}));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(screen.intersects(m_app.mainFrame()->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2").arg(m_app.mainFrame()->x()).arg(m_app.mainFrame()->y())));

    m_app.mainFrame()->showMaximized();
    QTRY_VERIFY(m_app.mainFrame()->isMaximized());
    m_app.ExitInstance();
    QVERIFY(start({}));
    QVERIFY(m_app.mainFrame()->isMaximized());
}

void TestDesktop::childWindowsComeBackWhereTheyWere()
{
    QTemporaryDir dir;
    const QString atlas = dir.filePath("atl1.mek");
    const QString gone = dir.filePath("gone.mek");
    const QString refused = dir.filePath("short.mek");
    // "awe" + Latin-1 e acute: a name that is not UTF-8 comes back byte for byte.
    const QByteArray latin1 = QFile::encodeName(dir.path()) + "/awe\xe9.mek";
    const QString awesome = FilePaths::fromNative(latin1);
    const QString commando = kSamples + "/cmd1.mek";
    QVERIFY(QFile::copy(kSamples + "/atl1.mek", atlas));
    QVERIFY(QFile::copy(kSamples + "/tbr1.mek", gone));
    QVERIFY(QFile::copy(kSamples + "/hch1.mek", refused));
    std::filesystem::copy_file(std::filesystem::path(QFile::encodeName(kSamples + "/awe1.mek").toStdString()),
                               std::filesystem::path(latin1.toStdString()));
    // QTemporaryDir cannot remove a name it cannot decode.
    const auto removeLatin1 = qScopeGuard([&latin1] { std::filesystem::remove(latin1.toStdString()); });

    QVERIFY(start({}));
    for (const QString& path : {atlas, gone, awesome, commando, refused})
        QVERIFY(m_app.OpenDocumentFile(path));
    // A second window on the first variant, from Window > New Window.
    childWindows(m_app.mainFrame()).constFirst()->activateFrame();
    m_app.mainFrame()->commandRouter()->action(ID_WINDOW_NEW)->trigger();
    QList<CChildFrame*> windows = childWindows(m_app.mainFrame());
    QCOMPARE(windows.size(), 6);
    const QRect area = m_app.mainFrame()->mdiArea()->viewport()->rect();
    windows[0]->setGeometry(QRect(40, 30, area.width() / 2, area.height() / 2));
    // The third one active, on top, its record sheet hidden by the View menu's command.
    windows[2]->activateFrame();
    m_app.mainFrame()->commandRouter()->action(ID_VIEW_RECORD_SHEET)->trigger();
    QVERIFY(!windows[2]->isRecordSheetShown());
    const QList<QRect> places{windows[0]->geometry(), windows[2]->geometry(), windows[3]->geometry(),
                              windows[5]->geometry()};
    for (const QRect& place : places)
        QVERIFY(area.contains(place));
    const QStringList titles{windows[0]->windowTitle(), windows[2]->windowTitle(), windows[3]->windowTitle(),
                             windows[5]->windowTitle()};
    QVERIFY(titles[3].endsWith(":2"));
    const QStringList recent = m_app.recentFileList()->files();
    m_app.ExitInstance();
    QVERIFY(QFile::remove(gone));
    QVERIFY(QFile::resize(refused, 100));

    // The same windows in the same places and order; those gone or refused since told in a line.
    QVERIFY(start({}));
    CMainFrame* frame = m_app.mainFrame();
    QCOMPARE(pathsOf(frame->documentsInWindowOrder()), (QStringList{atlas, awesome, commando}));
    windows = childWindows(frame);
    QCOMPARE(windows.size(), places.size());
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QCOMPARE(windows[i]->windowTitle(), titles[i]);
        QCOMPARE(windows[i]->isRecordSheetShown(), i != 1);
        // The status line takes a strip of the area: a window reaching the bottom is fitted.
        QVERIFY(frame->mdiArea()->viewport()->rect().contains(windows[i]->geometry()));
    }
    QCOMPARE(windows[0]->geometry(), places[0]);
    QCOMPARE(frame->activeChild(), windows[1]);
    QCOMPARE(frame->mdiArea()->subWindowList(QMdiArea::StackingOrder).constLast(), windows[1]);
    QVERIFY(m_messages->messages.isEmpty());
    QVERIFY(frame->statusLine() && frame->statusLine()->isVisible());
    QCOMPARE(frame->statusLine()->text(), "Unable to open " + gone + ": no such file \u2014 Unable to open " + refused
                                              + ": it ends after 100 bytes; a variant needs at least 344");
    // Reopening is no opening: the recent files stay as they were.
    QCOMPARE(m_app.recentFileList()->files(), recent);
    // The next file the user opens makes the line go, and the windows have their places back.
    QVERIFY(m_app.OpenDocumentFile(kSamples + "/atl2.mek"));
    QVERIFY(!frame->statusLine()->isVisible());
    for (qsizetype i = 0; i < windows.size(); ++i)
        QTRY_COMPARE(windows[i]->geometry(), places[i]);
    childWindows(frame).constLast()->close();

    // Maximised and minimised come back so, and un-maximised a window stands where it stood.
    windows[2]->showMinimized();
    windows[1]->activateFrame();
    windows[1]->showMaximized();
    QTRY_VERIFY(windows[1]->isMaximized());
    m_app.ExitInstance();

    QVERIFY(start({}));
    frame = m_app.mainFrame();
    windows = childWindows(frame);
    QCOMPARE(windows.size(), 4);
    QVERIFY(windows[1]->isMaximized());
    QVERIFY(windows[2]->isMinimized());
    QCOMPARE(frame->activeChild(), windows[1]);
    QVERIFY(!frame->statusLine());
    // Left so again, it would come back to the same place.
    QCOMPARE(frame->openWindows().windows[1].geometry, places[1]);
    windows[1]->showNormal();
    QCOMPARE(windows[1]->geometry(), places[1]);

    // Turned off in the View menu: the next start opens nothing, and nothing is kept.
    QAction* reopen = frame->commandRouter()->action(ID_VIEW_REOPEN_WINDOWS);
    QVERIFY(reopen->isCheckable() && reopen->isChecked());
    reopen->trigger();
    frame->commandRouter()->updateActions();
    QVERIFY(!reopen->isChecked());
    m_app.ExitInstance();
    QVERIFY(start({}));
    QVERIFY(documents().isEmpty());
    QVERIFY(!m_app.settings().reopenWindows());
    QVERIFY(m_app.settings().openWindows().windows.isEmpty());
}

void TestDesktop::onlyAStartWithoutFilesThatServesReopens_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("anotherServes"); // a program serves the display already
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QStringList>("keptAtExit");

    const QString atl1 = kSamples + "/atl1.mek";
    const QString awe1 = kSamples + "/awe1.mek";
    const QString atl2 = kSamples + "/atl2.mek";
    const QStringList saved{atl1, awe1};
    QTest::newRow("no file: the saved windows") << QStringList{} << false << saved << saved;
    QTest::newRow("a file: that file alone, and it is kept")
        << QStringList{atl2} << false << QStringList{atl2} << QStringList{atl2};
    // No printer here: the print switch ends without a window.
    QTest::newRow("-p: nothing, and the list stays") << QStringList{"-p", atl2} << false << QStringList{} << saved;
    QTest::newRow("-dde: nothing, and the list stays") << QStringList{"-dde"} << false << QStringList{} << saved;
    QTest::newRow("beside the program that serves: nothing, and the list stays")
        << QStringList{} << true << QStringList{} << saved;
}

void TestDesktop::onlyAStartWithoutFilesThatServesReopens()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, anotherServes);
    QFETCH(QStringList, opened);
    QFETCH(QStringList, keptAtExit);

    SavedWindows saved;
    for (const char* name : {"atl1.mek", "awe1.mek"})
        saved.windows << SavedWindow{kSamples + '/' + name, QRect(10, 10, 400, 300), SavedWindow::State::Normal, true};
    saved.stacking = {0, 1};
    saved.active = 1;
    m_app.settings().setOpenWindows(saved);
    SingleInstance running(m_socket);
    if (anotherServes)
        QCOMPARE(running.start({}), SingleInstance::Role::Server);

    m_app.InitInstance(arguments);
    QCOMPARE(pathsOf(documents()), opened);
    m_app.ExitInstance();
    QStringList kept;
    for (const SavedWindow& window : m_app.settings().openWindows().windows)
        kept << window.file;
    QCOMPARE(kept, keptAtExit);
}

void TestDesktop::fileTypeAndTheStartsRecentFilesWaitForTheFirstPaint()
{
    const QStringList files = ShellFileType::fileNames(ShellFileType::userDataDirectory());
    for (const QString& file : files)
        QFile::remove(file);
    const QString atl1 = kSamples + "/atl1.mek";
    const QString atl2 = kSamples + "/atl2.mek";

    // Nothing yet when start-up returns with the window not painted.
    QVERIFY(m_app.InitInstance({atl1}));
    QVERIFY(m_app.shellFileTypesPending());
    QVERIFY(!QFileInfo::exists(files.first()));
    QVERIFY(m_app.settings().recentFiles(4).isEmpty());
    QLineEdit* filter = m_app.mainFrame()->variantTree()->filterLine();
    QVERIFY(!filter->isClearButtonEnabled());
    // A file opened before the paint still comes after the start's own.
    QVERIFY(m_app.OpenDocumentFile(atl2));
    QCOMPARE(m_app.settings().recentFiles(4), (QStringList{atl2, atl1}));
    // Once the window is painted the file type follows, and the filter line's clear button.
    QTRY_VERIFY(!m_app.shellFileTypesPending());
    QTRY_VERIFY(filter->isClearButtonEnabled());
    for (const QString& file : files)
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    m_app.ExitInstance();

    // A start that never shows its window (the print switch; no printer here, so it ends
    // with a failure) does both at its end.
    for (const QString& file : files)
        QFile::remove(file);
    m_app.settings().setRecentFiles({});
    m_app.InitInstance({"-p", atl2});
    QVERIFY(!m_app.mainFrame() || !m_app.mainFrame()->isVisible());
    QVERIFY(!QFileInfo::exists(files.first()));
    m_app.ExitInstance();
    QCOMPARE(m_app.settings().recentFiles(4), QStringList{atl2});
    for (const QString& file : files)
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
}

namespace {

// The message boxes on screen, and the most there ever were at once.
class BoxWatch : public QObject {
public:
    BoxWatch() { qApp->installEventFilter(this); }
    ~BoxWatch() override { qApp->removeEventFilter(this); }

    static QList<QMessageBox*> shown()
    {
        QList<QMessageBox*> boxes;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                boxes << box;
        return boxes;
    }
    int most = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched)) {
            most = std::max(most, int(shown().size()));
            // Boxes within boxes would each wait for a click: closed, so that the test ends.
            if (most > 1)
                QTimer::singleShot(0, [] {
                    for (QMessageBox* box : shown())
                        box->reject();
                });
        }
        return false;
    }
};

// Hands each command over as a start of its own would, from another thread (this one answers).
QList<SingleInstance::Role> handOver(const QString& socket, const QStringList& paths)
{
    QList<SingleInstance::Role> roles;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        for (const QString& path : paths)
            roles << SingleInstance(socket).start({DdeCommand{DdeCommand::Open, path, {}, {}, {}}});
    }));
    // Events are handled meanwhile (this program answers), each as it comes: no loop of its own,
    // which an earlier test's QCoreApplication::exit() would end at once.
    bool done = false;
    QObject::connect(
        thread.get(), &QThread::finished, qApp, [&done] { done = true; }, Qt::QueuedConnection);
    QTimer wake;
    wake.start(100);
    const QDeadlineTimer deadline(60000);
    thread->start();
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    thread->wait();
    return roles;
}

} // namespace

void TestDesktop::failedHandOversOpenOneBoxAtATime()
{
    QVERIFY(start({}));
    m_messages.reset(); // real boxes
    BoxWatch watch;
    QStringList missing;
    for (int i = 0; i < 200; ++i)
        missing << QStringLiteral("/nowhere/%1.mek").arg(i);
    const QList<SingleInstance::Role> roles = handOver(m_socket, missing);
    QCOMPARE(roles, QList<SingleInstance::Role>(200, SingleInstance::Role::HandedOver));
    // One box, the first failure's, with the others counted in it.
    QTRY_COMPARE(BoxWatch::shown().size(), 1);
    QMessageBox* box = BoxWatch::shown().constFirst();
    QVERIFY2(box->text().contains("/nowhere/0.mek"), qPrintable(box->text()));
    QTRY_COMPARE(box->informativeText(), QStringLiteral("and 199 more"));
    QCOMPARE(watch.most, 1);

    // The program still takes files: a good one opens while the box is up.
    QCOMPARE(handOver(m_socket, {kSamples + "/atl1.mek"}),
             QList<SingleInstance::Role>{SingleInstance::Role::HandedOver});
    QTRY_COMPARE(documents().size(), 1);
    QCOMPARE(BoxWatch::shown().size(), 1);
    // Once it is closed, the next failure has a box of its own.
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_COMPARE(BoxWatch::shown().size(), 0);
    QCOMPARE(handOver(m_socket, {"/nowhere/last.mek"}), QList<SingleInstance::Role>{SingleInstance::Role::HandedOver});
    QTRY_COMPARE(BoxWatch::shown().size(), 1);
    QVERIFY(BoxWatch::shown().constFirst()->text().contains("/nowhere/last.mek"));
    QCOMPARE(BoxWatch::shown().constFirst()->informativeText(), QString());
    QCOMPARE(watch.most, 1);
}

void TestDesktop::floodOfConnectionsLeavesTheProgramServing()
{
    // The real program with few files to spare, and more connections at once than it has files.
    const QString socket = m_socketDir.filePath("flood.socket");
    QProcess viewer; // killed, if still running, as it goes
    viewer.setProcessEnvironment(secondEnvironment(QString(), socket));
    viewer.setChildProcessModifier([] {
        const rlimit limit{256, 256};
        ::setrlimit(RLIMIT_NOFILE, &limit);
    });
    QVERIFY(startServing(viewer, socket));

    const QByteArray path = QFile::encodeName(socket);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    std::vector<int> flood;
    const auto closeFlood = qScopeGuard([&flood] {
        for (const int connection : flood)
            ::close(connection);
    });
    for (int i = 0; i < 600; ++i) {
        const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        QVERIFY(connection >= 0);
        flood.push_back(connection);
        // Idle, as an attacker's would be; one that finds the queue full is simply refused.
        ::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    }
    // While the flood still holds its connections, a real start hands over.
    QCOMPARE(runSecondProgram({kSamples + "/atl2.mek"}, QString(), socket), 0);
    QCOMPARE(viewer.state(), QProcess::Running);
}

void TestDesktop::eachDisplayHasAProgramOfItsOwn()
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
        QSKIP("Xvfb is not installed");
    // Two X servers, each on a display it picks free and names on its standard output; the
    // programs on them end before them.
    std::vector<std::unique_ptr<QProcess>> processes;
    QStringList sockets;
    const auto stop = qScopeGuard([&processes, &sockets] {
        for (auto it = processes.rbegin(); it != processes.rend(); ++it) {
            (*it)->kill();
            (*it)->waitForFinished();
        }
        // What the killed programs leave in the user's socket directory.
        for (const QString& socket : std::as_const(sockets)) {
            QFile::remove(socket);
            QFile::remove(socket + ".lock");
        }
    });
    QStringList displays;
    for (int i = 0; i < 2; ++i) {
        auto& server = processes.emplace_back(std::make_unique<QProcess>());
        server->start(xvfb, {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
        QVERIFY(server->waitForStarted());
        QVERIFY(QTest::qWaitFor([&server] { return server->canReadLine(); }, 20000));
        displays << ':' + QString::fromLatin1(server->readLine().trimmed());
    }

    // The same user and settings on both, no socket named: the programs' own default sockets.
    QTemporaryDir config;
    const QString settings = config.filePath("Quillworks");
    const auto environmentOn = [&](const QString& display) {
        QProcessEnvironment environment = secondEnvironment(config.path(), QString());
        environment.remove("TALLYSCOPE_SOCKET");
        environment.remove("WAYLAND_DISPLAY");
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("DISPLAY", display);
        return environment;
    };
    const auto socketOn = [&](const QString& display) {
        return SingleInstance::defaultServerName(
            SingleInstance::instanceKey(SingleInstance::displayOf("xcb", QString(), display), settings));
    };
    for (const QString& display : displays) {
        auto& viewer = processes.emplace_back(std::make_unique<QProcess>());
        viewer->setProcessEnvironment(environmentOn(display));
        sockets << socketOn(display);
        // The second display's program serves too, instead of handing its file to the first.
        QVERIFY2(startServing(*viewer, sockets.last()), qPrintable(display));
    }
    QVERIFY(sockets[0] != sockets[1]);

    // A start on the second display, named another way, hands over to that display's program.
    QProcess start;
    start.setProcessEnvironment(environmentOn(displays[1] + ".0"));
    start.start(QStringLiteral(TALLYSCOPE_PROGRAM), {kSamples + "/atl2.mek"});
    QCOMPARE(finished(start), 0);
    for (std::size_t i = 2; i < processes.size(); ++i)
        QCOMPARE(processes[i]->state(), QProcess::Running);

    // Qt's -display switch names the display over DISPLAY: with the first display's program
    // gone, a start there that names the second hands over to the second's.
    processes[2]->kill();
    processes[2]->waitForFinished();
    QProcess named;
    named.setProcessEnvironment(environmentOn(displays[0]));
    named.start(QStringLiteral(TALLYSCOPE_PROGRAM), {"-display", displays[1], kSamples + "/atl2.mek"});
    QCOMPARE(finished(named), 0);
}

void TestDesktop::settingsThatAreNoRegularFileAreIgnored_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a FIFO, whose reading would wait for ever") << "fifo";
    QTest::newRow("a directory") << "directory";
    QTest::newRow("a link to a device") << "device";
}

void TestDesktop::settingsThatAreNoRegularFileAreIgnored()
{
    QFETCH(QString, kind);
    QTemporaryDir config;
    const QString file = config.filePath("Quillworks/Tallyscope.conf");
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    const QByteArray bytes = QFile::encodeName(file);
    if (kind == "fifo")
        QCOMPARE(::mkfifo(bytes.constData(), 0600), 0);
    else if (kind == "directory")
        QVERIFY(QDir().mkdir(file));
    else
        QCOMPARE(::symlink("/dev/null", bytes.constData()), 0);
    struct stat before {};
    QCOMPARE(::lstat(bytes.constData(), &before), 0);

    // The first start comes up and serves; a second one reads the settings too, then hands over.
    const QString socket = m_socketDir.filePath(kind + ".socket");
    QProcess first;
    first.setProcessEnvironment(secondEnvironment(config.path(), socket));
    QVERIFY(startServing(first, socket));
    QCOMPARE(runSecondProgram({kSamples + "/atl2.mek"}, config.path(), socket), 0);

    first.kill();
    first.waitForFinished();
    const QString said = QString::fromLocal8Bit(first.readAllStandardError());
    const QString notice = "tallyscope: the settings file " + file
                           + " is not a regular file; the settings are ignored and it is left as it is\n";
    QCOMPARE(said.count(notice), 1);
    struct stat after {};
    QCOMPARE(::lstat(bytes.constData(), &after), 0);
    QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"Tallyscope.conf"});
}

TALLY_VIEWER_TEST_MAIN(TestDesktop)

#include "DesktopTest.moc"
