// One Tallyscope per user, display and settings: a second start hands its files to the
// running program.
//
// The running program listens on a local socket that only the same user can reach. On Linux
// the socket lives in the user's runtime directory /run/user/<uid>, or else in a private
// /tmp/tallyscope-<uid>; it never follows TMPDIR, which differs between a terminal and the
// desktop. Its name carries a hash of the instance key (instanceKey()): a start on another
// display, or with another settings directory (another HOME), finds no program to hand over
// to. On Windows it is the named pipe "Tallyscope-<user name>". A lock file next to it makes
// the check for a running program and the start of a server one step, so two programs
// started at once end with exactly one server. A socket left behind by a crashed program
// refuses connections; it is removed and taken over.
//
// The server holds at most maxConnections connections at once, closing the oldest beyond
// that, so a flood of idle connections cannot use up the process's files; when the socket
// cannot take a connection for want of files it waits a moment and goes on, and should the
// socket itself fail it listens again (under the start lock), so it never stops listening.
//
// The conversation: the client sends one frame, a 4-byte big-endian length and a
// DdeCommand message of that many bytes, and the server answers "ACK" when the message
// parsed, "NAK" otherwise, and closes. A rejected message is dropped without a trace.
//
// Wiring, early in start-up (before the main window, so a hand-over ends quickly):
//   const QString key = SingleInstance::instanceKey(display, settingsDirectory);
//   SingleInstance instance(SingleInstance::defaultServerName(key));
//   switch (instance.start(DdeCommand::fromCommandLine(info, QDir::currentPath()))) {
//   case SingleInstance::Role::HandedOver: return 0;            // the running one opens them
//   case SingleInstance::Role::Server:     /* connect commandReceived */ break;
//   case SingleInstance::Role::Standalone: break;                // on our own, no server
//   }
//   ... once the main window exists: instance.startDelivering();
// Commands that arrive earlier (for instance while a start-up dialog runs its own event
// loop) wait until then. For each command the application brings its main window forward
// and opens the path through OpenDocumentFile.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "DdeCommand.h"
#include "Product.h"

class QLocalServer;
class QLocalSocket;
class QSocketNotifier;

class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role {
        HandedOver, // a running program took the commands: this one may end with 0
        Server,     // no program was running: this one now listens
        Standalone, // a program runs but there was nothing to hand over (or it did not
                    // answer), or no socket could be set up: run on our own, no server
    };

    static constexpr int defaultTimeout = 10000;
    static inline const QByteArray acceptedAnswer = QByteArrayLiteral("ACK");
    static inline const QByteArray rejectedAnswer = QByteArrayLiteral("NAK");

    // serverName: a socket path (Linux) or pipe name (Windows); empty means no server.
    explicit SingleInstance(const QString& serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    static constexpr int maxConnections = 32;

    // The display a start's windows go to, one name for one display: for X the display
    // without its screen (":0", ":0.0" and "unix:0" are one), for Wayland WAYLAND_DISPLAY,
    // for another platform its name. Empty on the offscreen and minimal platforms, which have
    // no display to share: such a start neither hands over nor listens.
    static QString displayOf(const QString& platform, const QString& waylandDisplay, const QString& x11Display);
    // What two starts share when one hands over to the other: the user, the display and the
    // (canonical) settings directory.
    static QString instanceKey(const QString& display, const QString& settingsDirectory);
    // The user's own socket for the key; empty when no private place exists.
    static QString defaultServerName(const QString& key, const QString& application = Product::name);
    // The directory that socket lives in: the login session's runtime directory when there is
    // one, else a directory of this user's own under /tmp; empty when neither is private.
    static QString privateDirectory(const QString& application = Product::name);
    QString serverName() const { return m_strServerName; }

    // Decides this program's role; with no commands it never hands anything over.
    Role start(const QList<DdeCommand>& commands, int timeoutMs = defaultTimeout);
    bool isListening() const;
    // From now on every received command is emitted at once, the waiting ones first.
    void startDelivering();

Q_SIGNALS:
    void commandReceived(const DdeCommand& command);

private:
    enum class Answer { NoServer, Accepted, NotAccepted };

    // The socket's file (Linux) or a file named after the pipe (Windows), and the start
    // lock beside it.
    QString socketPath() const;
    QString lockFileName() const;
    Answer ask(const QByteArray& message, int timeoutMs);
    bool listen();
    void stopListening();
    void listenAgain();
    void acceptConnections();
    void hold(QLocalSocket* socket);
    void readFrame(QLocalSocket* socket, QByteArray& buffer);
    void deliver(const QList<DdeCommand>& commands);

    QString m_strServerName;
#ifdef Q_OS_UNIX
    int m_listener = -1;
    quint64 m_listenerInode = 0; // the socket file made, removed at the end only if still ours
    QSocketNotifier* m_pNotifier = nullptr;
#else
    QLocalServer* m_pServer = nullptr;
#endif
    QList<QLocalSocket*> m_connections; // oldest first
    bool m_bDelivering = false;
    QList<DdeCommand> m_pendingCommands;
};
