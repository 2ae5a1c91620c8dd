#include "SingleInstance.h"

#include <QCryptographicHash>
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

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

SingleInstance::SingleInstance(const QString& serverName, QObject* parent)
    : QObject(parent), m_strServerName(serverName)
{
}

SingleInstance::~SingleInstance() { stopListening(); }

QString SingleInstance::displayOf(const QString& platform, const QString& waylandDisplay, const QString& x11Display)
{
    if (platform == u"offscreen" || platform == u"minimal")
        return QString();
    if (platform.startsWith(u"wayland"))
        return QStringLiteral("wayland:") + (waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : waylandDisplay);
    if (platform != u"xcb")
        return platform;
    // [host]:number[.screen]; the screen is one display's, and "unix" is the local host.
    const qsizetype colon = x11Display.lastIndexOf(u':');
    if (colon < 0)
        return QStringLiteral("x11:") + x11Display;
    QString host = x11Display.left(colon);
    QString number = x11Display.mid(colon + 1);
    number.truncate(number.indexOf(u'.') >= 0 ? number.indexOf(u'.') : number.size());
    if (host == u"unix")
        host.clear();
    return QStringLiteral("x11:%1:%2").arg(host, number);
}

QString SingleInstance::instanceKey(const QString& display, const QString& settingsDirectory)
{
#ifdef Q_OS_UNIX
    const QString user = QString::number(::getuid());
#else
    const QString user = qEnvironmentVariable("USERNAME");
#endif
    // Canonical as far as it exists: the directory may be made only by this program's first
    // write, and the key must be the same before and after.
    QString existing = QFileInfo(settingsDirectory).absoluteFilePath();
    QString missing;
    while (!QFileInfo::exists(existing) && !QDir(existing).isRoot()) {
        missing.prepend(u'/' + QFileInfo(existing).fileName());
        existing = QFileInfo(existing).path();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return QStringList{user, display, (canonical.isEmpty() ? existing : canonical) + missing}.join(u'\n');
}

QString SingleInstance::defaultServerName(const QString& key, const QString& application)
{
    // A socket path holds at most 107 bytes: the key goes in as a short hash.
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
#ifdef Q_OS_WIN
    QString user = qEnvironmentVariable("USERNAME");
    user.remove(u'\\');
    return application + u'-' + user + u'-' + hash;
#elif defined(Q_OS_UNIX)
    const QString directory = privateDirectory(application);
    if (directory.isEmpty())
        return QString();
    return directory + u'/' + application.toLower() + u'-' + hash + QStringLiteral(".socket");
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

bool SingleInstance::isListening() const
{
#ifdef Q_OS_UNIX
    return m_listener >= 0;
#else
    return m_pServer && m_pServer->isListening();
#endif
}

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

#ifdef Q_OS_UNIX
bool SingleInstance::listen()
{
    // Called under the lock, with no server answering: whatever socket file is there is stale.
    const QByteArray path = QFile::encodeName(socketPath());
    sockaddr_un address{};
    if (path.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    ::unlink(path.constData());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    struct stat info {};
    // The user's alone even in a directory others may enter; set before listening, so that
    // nobody connects meanwhile.
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0
        || ::chmod(path.constData(), 0600) != 0 || ::lstat(path.constData(), &info) != 0
        || ::listen(listener, SOMAXCONN) != 0) {
        ::close(listener);
        return false;
    }
    m_listener = listener;
    m_listenerInode = info.st_ino;
    m_pNotifier = new QSocketNotifier(listener, QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::stopListening()
{
    if (m_listener < 0)
        return;
    // Not deleted at once: this may run inside the notifier's own signal.
    QSocketNotifier* notifier = std::exchange(m_pNotifier, nullptr);
    notifier->setEnabled(false);
    notifier->deleteLater();
    ::close(std::exchange(m_listener, -1));
    // Only the file this program made: a later program may have taken the name since.
    const QByteArray path = QFile::encodeName(socketPath());
    struct stat info {};
    if (::lstat(path.constData(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_ino == m_listenerInode)
        ::unlink(path.constData());
}

void SingleInstance::acceptConnections()
{
    // A burst is taken a slice at a time, so that the window is drawn meanwhile.
    for (int taken = 0; taken < 4 * maxConnections && m_listener >= 0; ++taken) {
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection >= 0) {
            auto* socket = new QLocalSocket(this);
            if (!socket->setSocketDescriptor(connection)) {
                ::close(connection);
                delete socket;
                continue;
            }
            hold(socket);
            continue;
        }
        switch (errno) {
        case EINTR:
        case ECONNABORTED:
        case EPROTO:
            continue;
        case EAGAIN:
            return;
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
            // Out of files (or memory): the oldest connection makes room, or, with none held,
            // the socket waits a moment; the connection stays queued meanwhile.
            if (!m_connections.isEmpty()) {
                QLocalSocket* oldest = m_connections.takeFirst();
                oldest->abort();
                oldest->deleteLater();
                continue;
            }
            m_pNotifier->setEnabled(false);
            QTimer::singleShot(100, this, [this] {
                if (m_pNotifier)
                    m_pNotifier->setEnabled(true);
            });
            return;
        default:
            listenAgain();
            return;
        }
    }
}
#else
bool SingleInstance::listen()
{
    QLocalServer::removeServer(m_strServerName);
    auto server = std::make_unique<QLocalServer>(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_strServerName))
        return false;
    m_pServer = server.release();
    connect(m_pServer, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::stopListening() { delete std::exchange(m_pServer, nullptr); }

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_pServer->nextPendingConnection())
        hold(socket);
    if (!m_pServer->isListening())
        listenAgain();
}
#endif

void SingleInstance::listenAgain()
{
    // As a start does: under the lock, and only when no other program has become the server.
    stopListening();
    StartLock lock(lockFileName());
    if (lock.tryLock(defaultTimeout) && ask(QByteArray(), defaultTimeout) == Answer::NoServer && listen())
        return;
    // Not now: tried again in a moment, unless another program serves by then.
    QTimer::singleShot(1000, this, [this] {
        if (!isListening())
            listenAgain();
    });
}

void SingleInstance::hold(QLocalSocket* socket)
{
    m_connections.append(socket);
    // The oldest beyond the limit go: a real start finishes its frame in milliseconds.
    while (m_connections.size() > maxConnections) {
        QLocalSocket* oldest = m_connections.takeFirst();
        oldest->abort();
        oldest->deleteLater();
    }
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] { readFrame(socket, *buffer); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
        m_connections.removeOne(socket);
        socket->deleteLater();
    });
    QTimer::singleShot(serverReadTimeout, socket, [socket] { socket->abort(); });
    readFrame(socket, *buffer);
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
