#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>
#include <QtEndian>

#include <memory>
#include <utility>

#ifdef Q_OS_UNIX
#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr int headerSize = 4;
// A client that connects and never finishes its frame is dropped after this long.
constexpr int serverReadTimeout = 10000;

#ifdef Q_OS_UNIX
// A directory only this user can enter: a real directory (not a link), owned by uid, with
// no access for group or others.
bool isPrivateDirectory(const QByteArray& path, uid_t uid)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid
           && (info.st_mode & 077) == 0;
}

QString userPrivateDirectory(const QString& application)
{
    const uid_t uid = ::getuid();
    // The login session's runtime directory, found by uid: XDG_RUNTIME_DIR is missing in
    // some environments (su, cron, some launchers) where the directory still exists.
    const QByteArray runtime = "/run/user/" + QByteArray::number(uid);
    if (isPrivateDirectory(runtime, uid))
        return QString::fromLocal8Bit(runtime);
    const QByteArray own = "/tmp/" + application.toLower().toUtf8() + '-' + QByteArray::number(uid);
    ::mkdir(own.constData(), 0700); // fails harmlessly when it is there already
    if (isPrivateDirectory(own, uid))
        return QString::fromLocal8Bit(own);
    return QString();
}
#endif

#ifdef Q_OS_UNIX
// Held while a start looks for a running program and becomes it. An flock on the lock file:
// the kernel drops it when the process ends, so none is ever left stale, and nothing goes to
// the disk (QLockFile writes its file and syncs it, which cost each start tens of
// milliseconds). The file stays: removing it would let a start that waits lock the removed
// file while the next one locks a new file of the same name.
class StartLock {
public:
    explicit StartLock(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
    {
    }
    ~StartLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;

    bool tryLock(int timeoutMs)
    {
        if (m_fd < 0)
            return false;
        const QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
                return true;
            if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired())
                return false;
            QThread::msleep(5);
        }
    }

private:
    int m_fd;
};
#else
using StartLock = QLockFile;
#endif

QByteArray frame(const QByteArray& message)
{
    QByteArray bytes(headerSize, '\0');
    qToBigEndian(quint32(message.size()), bytes.data());
    return bytes + message;
}

} // namespace

SingleInstance::SingleInstance(QObject* parent) : SingleInstance(defaultServerName(), parent) {}

SingleInstance::SingleInstance(const QString& serverName, QObject* parent)
    : QObject(parent), m_strServerName(serverName)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultServerName(const QString& application)
{
#ifdef Q_OS_WIN
    QString user = qEnvironmentVariable("USERNAME");
    user.remove(u'\\');
    return application + u'-' + user;
#elif defined(Q_OS_UNIX)
    const QString directory = privateDirectory(application);
    if (directory.isEmpty())
        return QString();
    return directory + u'/' + application.toLower() + QStringLiteral(".socket");
#else
    return QString();
#endif
}

QString SingleInstance::privateDirectory(const QString& application)
{
#ifdef Q_OS_UNIX
    return userPrivateDirectory(application);
#else
    Q_UNUSED(application);
    return QString();
#endif
}

SingleInstance::Role SingleInstance::start(const QList<DdeCommand>& commands, int timeoutMs)
{
    if (isListening())
        return Role::Server;
    if (m_strServerName.isEmpty())
        return Role::Standalone;
    QByteArray message = DdeCommand::format(commands);
    // Too much to hand over: behave as a start without files, and open them ourselves.
    if (message.size() > DdeCommand::maxMessageSize)
        message.clear();

    StartLock lock(lockFileName());
    if (!lock.tryLock(timeoutMs))
        return Role::Standalone;
    switch (ask(message, timeoutMs)) {
    case Answer::Accepted:
        return Role::HandedOver;
    case Answer::NotAccepted:
        return Role::Standalone;
    case Answer::NoServer:
        break;
    }
    return listen() ? Role::Server : Role::Standalone;
}

bool SingleInstance::isListening() const { return m_pServer && m_pServer->isListening(); }

void SingleInstance::startDelivering()
{
    m_bDelivering = true;
    const QList<DdeCommand> waiting = std::exchange(m_pendingCommands, {});
    for (const DdeCommand& command : waiting)
        Q_EMIT commandReceived(command);
}

QString SingleInstance::socketPath() const
{
#ifdef Q_OS_WIN
    return QDir::tempPath() + u'/' + m_strServerName;
#else
    // Where QLocalServer and QLocalSocket put a name that is not a path: never the working
    // directory, which differs from one start to the next.
    if (QDir::isAbsolutePath(m_strServerName))
        return m_strServerName;
    return QDir::cleanPath(QDir::tempPath()) + u'/' + m_strServerName;
#endif
}

QString SingleInstance::lockFileName() const { return socketPath() + QStringLiteral(".lock"); }

SingleInstance::Answer SingleInstance::ask(const QByteArray& message, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_strServerName);
    if (!socket.waitForConnected(timeoutMs)) {
        // Not there, or a socket file left by a program that crashed.
        const QLocalSocket::LocalSocketError error = socket.error();
        return error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError
                   ? Answer::NoServer
                   : Answer::NotAccepted;
    }
    if (message.isEmpty())
        return Answer::NotAccepted;

    socket.write(frame(message));
    QByteArray reply;
    while (reply.size() < acceptedAnswer.size()) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(timeoutMs))
            break;
        reply += socket.read(acceptedAnswer.size() - reply.size());
    }
    return reply == acceptedAnswer ? Answer::Accepted : Answer::NotAccepted;
}

bool SingleInstance::listen()
{
    // Called under the lock, with no server answering: whatever socket file is there is stale.
    QLocalServer::removeServer(m_strServerName);
    auto server = std::make_unique<QLocalServer>(this);
#ifdef Q_OS_UNIX
    // In a directory only this user can enter (the default's), nobody else reaches the socket
    // anyway; Qt's access option would make and remove a directory of its own at each start
    // (most of a millisecond) to get what that directory already gives.
    const QByteArray directory = QFile::encodeName(QFileInfo(socketPath()).absolutePath());
    if (!isPrivateDirectory(directory, ::getuid()))
#endif
        server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_strServerName))
        return false;
    m_pServer = server.release();
    connect(m_pServer, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] { readFrame(socket, *buffer); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(serverReadTimeout, socket, [socket] { socket->abort(); });
        readFrame(socket, *buffer);
    }
}

void SingleInstance::readFrame(QLocalSocket* socket, QByteArray& buffer)
{
    if (socket->state() != QLocalSocket::ConnectedState)
        return;
    buffer += socket->read(headerSize + DdeCommand::maxMessageSize + 1 - buffer.size());
    if (buffer.size() < headerSize)
        return;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    if (length > DdeCommand::maxMessageSize || buffer.size() > headerSize + qsizetype(length)) {
        socket->write(rejectedAnswer);
        socket->flush();
        socket->disconnectFromServer();
        return;
    }
    if (buffer.size() < headerSize + qsizetype(length))
        return;

    const std::optional<QList<DdeCommand>> commands = DdeCommand::parse(QByteArrayView(buffer).sliced(headerSize));
    // Answer first, and send it now: opening a file may show a message box, or end the
    // program, and the client should not wait on either.
    socket->write(commands ? acceptedAnswer : rejectedAnswer);
    socket->flush();
    socket->disconnectFromServer();
    buffer.clear();
    if (commands)
        deliver(*commands);
}

void SingleInstance::deliver(const QList<DdeCommand>& commands)
{
    if (!m_bDelivering) {
        m_pendingCommands += commands;
        return;
    }
    for (const DdeCommand& command : commands)
        Q_EMIT commandReceived(command);
}
