// Real processes: the test program starts copies of itself in a helper role to play the
// second (or the crashed first) Tallyscope.
#include "SingleInstance.h"
#include "CommandLine.h"
#include "IsolatedHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Exit codes of the helper, one per role.
constexpr int handedOverCode = 0;
// The codes differ from 1, which the helper returns when it times out, so a failure is not taken
// for a role.
constexpr int serverCode = 10;
constexpr int standaloneCode = 11;
// In milliseconds. It limits both the life of a serving helper and the waits for one.
constexpr int helperTimeout = 30000;

// The 1 after the switch is reached just for a value that is no role.
int roleCode(SingleInstance::Role role)
{
    switch (role) {
    case SingleInstance::Role::HandedOver:
        return handedOverCode;
    case SingleInstance::Role::Server:
        return serverCode;
    case SingleInstance::Role::Standalone:
        return standaloneCode;
    }
    return 1;
}

// Standard output is a pipe here and would be buffered in blocks. Without the flush the parent
// would wait for a line that still sits in the helper.
void printLine(const QString& text)
{
    std::fputs((text + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// --helper start SERVER ARGUMENTS...: starts as the program would with those arguments.
// A server prints "listening" and then every path it receives, and quits after the number
// of paths given by --expect N (never, without it).
int runHelper(QStringList arguments)
{
    // The order matters: first the server's name, then --expect N if given, and what is left is
    // parsed as the program's own command line.
    const QString server = arguments.takeFirst();
    int expected = -1;
    if (arguments.size() >= 2 && arguments[0] == "--expect") {
        expected = arguments[1].toInt();
        arguments = arguments.mid(2);
    }
    const CCommandLineInfo info = CommandLine::parse(arguments, false);
    SingleInstance instance(server);
    // The current directory goes along so that a relative file name is resolved where this process
    // was started, not where the server runs.
    const SingleInstance::Role role = instance.start(DdeCommand::fromCommandLine(info, QDir::currentPath()));
    // A start that did not become the server has nothing more to do. With --expect 0 the server
    // ends at once as well.
    if (role != SingleInstance::Role::Server || expected == 0)
        return roleCode(role);

    // start() has returned as Server by now, so a parent that reads this line knows that the
    // socket exists.
    printLine("listening");
    int received = 0;
    // Connected before startDelivering(), because commands that are already waiting are emitted
    // inside that call.
    QObject::connect(&instance, &SingleInstance::commandReceived, [&](const DdeCommand& command) {
        printLine(command.path);
        if (++received == expected)
            QCoreApplication::exit(serverCode);
    });
    instance.startDelivering();
    // A server whose paths do not arrive ends by itself with 1, so a failed test leaves no process
    // behind for good.
    QTimer::singleShot(helperTimeout, [] { QCoreApplication::exit(1); });
    return QCoreApplication::exec();
}

// Puts the message's length before it as four bytes, highest first. The 20 bytes of
// [open("/mek/a.mek")] get the header 00 00 00 14 in hexadecimal.
QByteArray frame(QByteArray message)
{
    QByteArray header(4, '\0');
    qToBigEndian(quint32(message.size()), header.data());
    return header + message;
}

} // namespace

// Each test makes its servers and helpers around one socket name in a temporary directory of its
// own. This process is often the server itself, so it has to run its event loop while a helper is
// talking to it; exitCode() and the QTRY macros do that.
class TestSingleInstance : public QObject {
    Q_OBJECT

private:
    // An absolute path, so the socket and its lock lie in the temporary directory and cannot meet
    // those of a running program.
    QString serverName() const { return m_directory.path() + "/tallyscope.socket"; }

    // Starts this same executable; main() sees --helper and calls runHelper() in place of the
    // tests. Standard error goes straight to the test's output, while standard output stays here
    // to be read.
    QProcess* helper(const QStringList& arguments, const QString& workingDirectory = QString())
    {
        auto* process = new QProcess(this);
        process->setProgram(QCoreApplication::applicationFilePath());
        process->setArguments(QStringList{"--helper", serverName()} + arguments);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (!workingDirectory.isEmpty())
            process->setWorkingDirectory(workingDirectory);
        process->start();
        return process;
    }

    // Runs the event loop (this process may be the server) until the helper has ended.
    static int exitCode(QProcess* process)
    {
        QSignalSpy finished(process, &QProcess::finished);
        // A process that has ended already will not send finished() again, so its state is asked
        // first. A timeout or a crash gives -1, which is no role's code.
        if (process->state() != QProcess::NotRunning && !finished.wait(helperTimeout))
            return -1;
        return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    }

    // Skips other lines until the wanted one comes; false when the process ends or stays silent
    // too long. It blocks without running the event loop, so it does not suit a helper that waits
    // for an answer from a server in this process.
    static bool waitForLine(QProcess* process, const QByteArray& line)
    {
        while (process->canReadLine() || process->waitForReadyRead(helperTimeout)) {
            if (process->readLine().trimmed() == line)
                return true;
        }
        return false;
    }

    QTemporaryDir m_directory;
    // Builds paths inside m_directory. init() sets it again each time, because cleanup() puts a
    // new directory in place.
    QDir m_files;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_directory.isValid());
        m_files = QDir(m_directory.path());
    }

    // The assignment drops the old QTemporaryDir, which deletes the directory with the sockets and
    // locks in it. The next test or data row gets a fresh one.
    void cleanup() { m_directory = QTemporaryDir(); }

    void secondStartHandsItsFileOver_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("workingDirectory"); // relative to the temporary directory
        QTest::addColumn<QString>("received");
        QTest::newRow("absolute path") << "/mek/atl1.mek"
                                       << ""
                                       << "/mek/atl1.mek";
        // From sub/dir the name ../atl1.mek leads to sub/atl1.mek. The %1 stands for the temporary
        // directory, unknown until the test runs.
        QTest::newRow("relative path, resolved where the second one started") << "../atl1.mek"
                                                                              << "sub/dir"
                                                                              << "%1/sub/atl1.mek";
        QTest::newRow("unicode and quotes")
            << QString::fromUtf8("/mek/\xc3\x84tlas \xe6\x97\xa5\xe6\x9c\xac \"Prime\".mek") << ""
            << QString::fromUtf8("/mek/\xc3\x84tlas \xe6\x97\xa5\xe6\x9c\xac \"Prime\".mek");
    }

    void secondStartHandsItsFileOver()
    {
        QFETCH(QString, argument);
        QFETCH(QString, workingDirectory);
        QFETCH(QString, received);
        // The directory has to exist before the helper is started in it.
        QVERIFY(m_files.mkpath(workingDirectory.isEmpty() ? "." : workingDirectory));

        SingleInstance first(serverName());
        // An empty command has no file to hand over, and nobody is listening yet, so this start
        // becomes the server.
        QCOMPARE(first.start({}), SingleInstance::Role::Server);
        QSignalSpy commands(&first, &SingleInstance::commandReceived);
        first.startDelivering();

        QProcess* second = helper({argument}, m_files.filePath(workingDirectory));
        // While this waits, the event loop lets the first instance read and answer. The helper can
        // report success just because of that.
        QCOMPARE(exitCode(second), handedOverCode);
        QCOMPARE(commands.count(), 1);
        const auto command = commands.at(0).at(0).value<DdeCommand>();
        QCOMPARE(command.verb, DdeCommand::Open);
        QCOMPARE(command.path, received.replace("%1", m_directory.path()));
    }

    void secondStartWithoutFileRunsAlone()
    {
        SingleInstance first(serverName());
        QCOMPARE(first.start({}), SingleInstance::Role::Server);
        QSignalSpy commands(&first, &SingleInstance::commandReceived);
        first.startDelivering();

        QCOMPARE(exitCode(helper({})), standaloneCode);
        // The -dde switch names no file, so it is treated like a start without arguments.
        QCOMPARE(exitCode(helper({"-dde"})), standaloneCode);
        // The lone starts must not have taken the socket away; the hand-over that follows shows
        // that the server still answers.
        QVERIFY(first.isListening());
        QCOMPARE(exitCode(helper({"/mek/a.mek"})), handedOverCode);
        QCOMPARE(commands.count(), 1);
    }

    void socketOfACrashedProgramIsTakenOver()
    {
        QProcess* crashed = helper({});
        // Killed any earlier, the helper might not have made its socket yet, and there would be
        // nothing to take over.
        QVERIFY(waitForLine(crashed, "listening"));
        // kill() ends the process without running its destructors, so nobody removes the socket
        // file.
        crashed->kill();
        QVERIFY(crashed->waitForFinished(helperTimeout));
        QVERIFY2(QFileInfo::exists(serverName()), "the killed server leaves its socket behind");

        SingleInstance next(serverName());
        QCOMPARE(next.start({}), SingleInstance::Role::Server);
        QSignalSpy commands(&next, &SingleInstance::commandReceived);
        next.startDelivering();
        QCOMPARE(exitCode(helper({"/mek/a.mek"})), handedOverCode);
        QCOMPARE(commands.count(), 1);
    }

    void programsStartedTogetherShareOneServer()
    {
        constexpr int count = 5;
        QList<QProcess*> programs;
        // Any of the five may become the server, so all are told to expect the files of the other
        // four. The server does not receive its own file.
        for (int i = 0; i < count; ++i)
            programs.append(helper({"--expect", QString::number(count - 1), QString("/mek/%1.mek").arg(i)}));

        int servers = 0;
        QStringList received;
        for (QProcess* program : programs) {
            const int code = exitCode(program);
            if (code == serverCode) {
                ++servers;
                const QStringList lines =
                    QString::fromUtf8(program->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
                // The first line is "listening"; the rest are the paths received.
                received = lines.mid(1);
            } else {
                QCOMPARE(code, handedOverCode);
            }
        }
        QCOMPARE(servers, 1);
        QCOMPARE(received.size(), count - 1);
        // Four paths before and after duplicates are removed means four different files, with none
        // lost and none delivered twice.
        received.removeDuplicates();
        QCOMPARE(received.size(), count - 1);
    }

    void rejectedFramesDeliverNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("answer");
        const QByteArray good = "[open(\"/mek/a.mek\")]";
        QTest::newRow("good") << frame(good) << SingleInstance::acceptedAnswer;
        QTest::newRow("malformed command") << frame("[exec(\"/bin/sh\")]") << SingleInstance::rejectedAnswer;
        // The header announces a length of 0, and nothing follows it.
        QTest::newRow("empty message") << frame("") << SingleInstance::rejectedAnswer;
        // White space the parser would take: only the length check refuses the extra bytes.
        QTest::newRow("more bytes than announced") << frame(good) + "  " << SingleInstance::rejectedAnswer;
        // Four bytes of ff announce 4294967295 bytes. The answer comes although that many never
        // arrive, so the server decides from the header.
        QTest::newRow("length over the limit")
            << QByteArray("\xff\xff\xff\xff", 4) + good << SingleInstance::rejectedAnswer;
        // Filled up with spaces, which the parser takes, to the last length that is still allowed.
        const QByteArray largest = good + QByteArray(DdeCommand::maxMessageSize - good.size(), ' ');
        QTest::newRow("exactly the largest message") << frame(largest) << SingleInstance::acceptedAnswer;
        // The first four characters, "[ope", are read as a length of about 1.5 thousand million.
        QTest::newRow("text without a header") << good << SingleInstance::rejectedAnswer;
    }

    void rejectedFramesDeliverNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, answer);
        SingleInstance server(serverName());
        QCOMPARE(server.start({}), SingleInstance::Role::Server);
        QSignalSpy commands(&server, &SingleInstance::commandReceived);
        server.startDelivering();

        QLocalSocket client;
        client.connectToServer(serverName());
        QVERIFY(client.waitForConnected());
        client.write(bytes);
        // Client and server share this thread, so the wait must run the event loop for the server
        // to read and answer.
        QTRY_VERIFY(client.bytesAvailable() >= answer.size());
        QCOMPARE(client.readAll(), answer);
        // The server closes the connection after its answer, whether it accepted the message or
        // not.
        QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(commands.count(), answer == SingleInstance::acceptedAnswer ? 1 : 0);
    }

    void commandsWaitUntilDeliveringStarts()
    {
        SingleInstance server(serverName());
        QCOMPARE(server.start({}), SingleInstance::Role::Server);
        QSignalSpy commands(&server, &SingleInstance::commandReceived);

        QLocalSocket client;
        client.connectToServer(serverName());
        QVERIFY(client.waitForConnected());
        client.write(frame("[open(\"/mek/a.mek\")][open(\"/mek/b.mek\")]"));
        // The closed connection shows that the server has dealt with the message, so the count of
        // 0 below means held back and not merely late.
        QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(commands.count(), 0);

        server.startDelivering();
        // Checked without running the event loop: both commands are emitted inside
        // startDelivering(), in the order they had in the message.
        QCOMPARE(commands.count(), 2);
        QCOMPARE(commands.at(1).at(0).value<DdeCommand>().path, "/mek/b.mek");
    }

    void relativeNameKeepsItsLockBesideTheSocket()
    {
        // A name that is not a path (TALLYSCOPE_SOCKET may hold one): Qt puts the socket in
        // the temporary directory, and the lock must be there too, not where the program started.
        QVERIFY(m_files.mkpath("tmp") && m_files.mkpath("work"));
        const QByteArray savedTmpdir = qgetenv("TMPDIR");
        const QString savedCurrent = QDir::currentPath();
        // The two directories are kept apart, so a file in the wrong one shows at once.
        qputenv("TMPDIR", QFile::encodeName(m_files.filePath("tmp")));
        QVERIFY(QDir::setCurrent(m_files.filePath("work")));
        {
            SingleInstance first(QStringLiteral("tallyscope-relative.socket"));
            const SingleInstance::Role role = first.start({});
            // Restored before the first comparison, because a failing one returns from the test
            // and would leave the changed directory and TMPDIR to the tests after it.
            QDir::setCurrent(savedCurrent);
            qputenv("TMPDIR", savedTmpdir);
            QCOMPARE(role, SingleInstance::Role::Server);
            QVERIFY(QFileInfo::exists(m_files.filePath("tmp/tallyscope-relative.socket")));
        }
        // QDir::System is needed to list sockets too, which entryList() otherwise leaves out.
        QCOMPARE(QDir(m_files.filePath("work")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList());
        // The lock file is still there after the instance has gone at the end of the block.
        QVERIFY(QFileInfo::exists(m_files.filePath("tmp/tallyscope-relative.socket.lock")));
    }

    void defaultSocketIsPrivateAndIgnoresTmpdir()
    {
        const QByteArray savedTmpdir = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_directory.path().toLocal8Bit());
        const QString name = SingleInstance::defaultServerName(QString(), "tallyscope-test");
        // Put back before the checks, which may return early.
        qputenv("TMPDIR", savedTmpdir);

        QVERIFY(!name.isEmpty());
        QVERIFY2(!name.startsWith(m_directory.path()), qPrintable(name));
        const QString directory = QFileInfo(name).path();
        // Either the user's runtime directory or a directory in /tmp with the user's id in its
        // name; TMPDIR must not lead to a third.
        QVERIFY2(directory == QString("/run/user/%1").arg(::getuid())
                     || directory == QString("/tmp/tallyscope-test-%1").arg(::getuid()),
                 qPrintable(directory));
        // lstat() looks at the entry itself, so a link to some other directory would not pass for
        // a private one.
        struct stat info {};
        QCOMPARE(::lstat(QFile::encodeName(directory).constData(), &info), 0);
        QCOMPARE(info.st_uid, ::getuid());
        // The mask 077 picks the rights of group and others: mode 0700 leaves 0, mode 0755 would
        // leave 055.
        QCOMPARE(info.st_mode & 077, 0u);
        // rmdir() removes the directory just if it is empty.
        if (directory.startsWith("/tmp/"))
            QDir().rmdir(directory);
    }

    void socketIsOnePerUserDisplayAndSettings_data()
    {
        // Each start: platform, WAYLAND_DISPLAY, DISPLAY, settings directory ("home" or "other",
        // "linked" a link to home).
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<bool>("same"); // false: different sockets
        const QStringList x0{"xcb", "", ":0", "home"};
        QTest::newRow("the same start") << x0 << x0 << true;
        // The number after the dot is a screen of display 0, and one server serves all screens of
        // a display.
        QTest::newRow("a screen of the same display") << x0 << QStringList{"xcb", "", ":0.1", "home"} << true;
        QTest::newRow("unix: is the local host") << x0 << QStringList{"xcb", "", "unix:0.0", "home"} << true;
        QTest::newRow("a Wayland variable does not move an X start")
            << x0 << QStringList{"xcb", "w-1", ":0", "home"} << true;
        QTest::newRow("another display") << x0 << QStringList{"xcb", "", ":77", "home"} << false;
        QTest::newRow("another host's display") << x0 << QStringList{"xcb", "", "far:0", "home"} << false;
        QTest::newRow("other settings (another HOME)") << x0 << QStringList{"xcb", "", ":0", "other"} << false;
        QTest::newRow("the same settings through a link") << x0 << QStringList{"xcb", "", ":0", "linked"} << true;
        // "new" does not exist in either path, so the link in the part that does exist has to be
        // resolved for the two to be equal.
        QTest::newRow("settings not made yet, through a link")
            << QStringList{"xcb", "", ":0", "home/new"} << QStringList{"xcb", "", ":0", "linked/new"} << true;
        // On Wayland the X display plays no part, so a missing DISPLAY changes nothing.
        QTest::newRow("Wayland by its display") << QStringList{"wayland", "wayland-0", ":0", "home"}
                                                << QStringList{"wayland", "wayland-0", "", "home"} << true;
        QTest::newRow("another Wayland display") << QStringList{"wayland", "wayland-0", "", "home"}
                                                 << QStringList{"wayland", "wayland-1", "", "home"} << false;
        QTest::newRow("Wayland and X are not one") << QStringList{"wayland", "wayland-0", ":0", "home"} << x0 << false;
    }

    void socketIsOnePerUserDisplayAndSettings()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(bool, same);
        QVERIFY(m_files.mkpath("home") && m_files.mkpath("other"));
        QVERIFY(QFile::link(m_files.filePath("home"), m_files.filePath("linked")));
        // Follows the way from a start's surroundings to its socket: the display and the settings
        // directory make a key, and the key makes the name.
        const auto nameOf = [this](const QStringList& start) {
            const QString display = SingleInstance::displayOf(start[0], start[1], start[2]);
            return SingleInstance::defaultServerName(SingleInstance::instanceKey(display, m_files.filePath(start[3])));
        };
        const QString a = nameOf(first);
        const QString b = nameOf(second);
        // Two empty names would be equal and let the rows that expect the same socket pass.
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        QCOMPARE(a == b, same);
        // In the private directory, and short enough for a socket's address.
        QCOMPARE(QFileInfo(a).path(), SingleInstance::privateDirectory());
        // A Unix socket address on Linux has room for 108 bytes with the closing zero, so the
        // encoded name may have 107 at most.
        QVERIFY2(QFile::encodeName(a).size() < 108, qPrintable(a));
    }

    void offscreenAndMinimalHaveNoDisplayToShare()
    {
        // Both display variables are given, so it is the platform alone that makes the result
        // empty.
        for (const char* platform : {"offscreen", "minimal"})
            QCOMPARE(SingleInstance::displayOf(platform, "wayland-0", ":0"), QString());
        QCOMPARE(SingleInstance::displayOf("xcb", "", ":0"), QString("x11::0"));
    }

    void startWaitsForAnExclusiveLock()
    {
        // Another start holds the lock, if only shared: this one may not look or listen meanwhile.
        const QByteArray lockFile = QFile::encodeName(serverName() + ".lock");
        // An flock() lock belongs to the open file and not to the process, so this descriptor
        // stands in the way of the one start() opens even though both are in one process.
        const int held = ::open(lockFile.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(held >= 0);
        // A shared lock would let another shared one in beside it. The start fails just because it
        // asks for an exclusive one.
        QCOMPARE(::flock(held, LOCK_SH), 0);
        SingleInstance start(serverName());
        // The 50 keeps the wait short; the start then gives up and runs alone, without listening.
        QCOMPARE(start.start({}, 50), SingleInstance::Role::Standalone);
        QVERIFY(!start.isListening());
        ::close(held);
        // Closing the descriptor released the lock, and the same object can be started again after
        // a start that ended as Standalone.
        QCOMPARE(start.start({}, 50), SingleInstance::Role::Server);
    }

    void socketNamedInAnOpenDirectoryIsTheUsersAlone()
    {
        // A socket named outside a private directory (TALLYSCOPE_SOCKET may name any path).
        QCOMPARE(::chmod(QFile::encodeName(m_directory.path()).constData(), 0755), 0);
        SingleInstance first(serverName());
        QCOMPARE(first.start({}), SingleInstance::Role::Server);
        struct stat info {};
        QCOMPARE(::lstat(QFile::encodeName(serverName()).constData(), &info), 0);
        QVERIFY(S_ISSOCK(info.st_mode));
        // Others may enter the directory now, so the socket's own mode has to keep them out.
        QCOMPARE(info.st_mode & 077, 0u);
        // The tighter mode must not shut out a second start by the same user.
        QCOMPARE(exitCode(helper({"/mek/a.mek"})), handedOverCode);
    }

    void socketDirectoryOpenToOthersIsNeverUsed()
    {
        struct stat runtime {};
        const QByteArray runtimeDirectory = "/run/user/" + QByteArray::number(::getuid());
        // With a private runtime directory the one in /tmp is not tried, and there would be
        // nothing to test.
        if (::lstat(runtimeDirectory.constData(), &runtime) == 0 && (runtime.st_mode & 077) == 0)
            QSKIP("the private runtime directory comes first here");
        // Made beforehand by someone else's program, open to group and others.
        const QByteArray premade = "/tmp/tallyscope-open-" + QByteArray::number(::getuid());
        ::rmdir(premade.constData());
        // mkdir() fails if the directory is still there, so success means that the test starts
        // from an empty one of its own.
        QCOMPARE(::mkdir(premade.constData(), 0700), 0);
        // Set by chmod() because the umask would take bits away from mkdir()'s mode: with 022,
        // 0707 would become 0705.
        QCOMPARE(::chmod(premade.constData(), 0707), 0);
        const QString name = SingleInstance::defaultServerName(QString(), "tallyscope-open");
        ::rmdir(premade.constData());
        // An empty name means that no socket is used at all; the open directory is not tightened
        // and then taken.
        QCOMPARE(name, QString());
    }
};

// Written out in place of the macro the other tests use, because a copy started with --helper has
// to branch off before any test runs. The home directory is set apart before the application
// object is made, for both roles.
int main(int argc, char** argv)
{
    IsolatedHome home;
    QApplication app(argc, argv);
    QStringList arguments = app.arguments();
    // At least three arguments are needed, since runHelper() takes the server's name without
    // checking that there is one.
    if (arguments.size() >= 3 && arguments[1] == "--helper")
        return runHelper(arguments.mid(2));
    // The signal spies keep DdeCommand values as variants, so the type is registered before the
    // first spy is made.
    qRegisterMetaType<DdeCommand>();
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "SingleInstanceTest.moc"
