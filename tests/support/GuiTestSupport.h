// Helpers for the viewer's QtTest suites: messages answered in place of the user, .mek
// fixtures written to a temporary directory, drops delivered as a window system would, and
// modal dialogs handled from inside their event loop.
//
// Include this first: MekBuilder has a member named `slots`, which Qt's keyword macro would
// swallow if a Qt header came before it.
#pragma once

#include "MekBuilder.h"

#include "MessageBoxes.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMimeData>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

// Takes every message box for its lifetime, answering with `answer`, and keeps them.
class MessageRecorder {
public:
    explicit MessageRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        m_previous = MessageBoxes::setResponder([this, answer](const MessageBoxes::Message& message) {
            messages.append(message);
            return answer;
        });
    }
    ~MessageRecorder() { MessageBoxes::setResponder(std::move(m_previous)); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QStringList texts() const
    {
        QStringList all;
        for (const MessageBoxes::Message& message : messages)
            all << message.text;
        return all;
    }

    QList<MessageBoxes::Message> messages;

private:
    MessageBoxes::Responder m_previous;
};

// Writes the builder's bytes to `name` in `dir` and returns the path.
inline QString writeMek(const QTemporaryDir& dir, const QString& name, const MekBuilder& mek)
{
    const std::vector<uint8_t> bytes = mek.bytes();
    const QString path = dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

// Drags the files onto `target` and drops them there. As with a real drag, the events go
// to the first widget from `target` up that accepts drops. True when the drop was taken.
inline bool dropFiles(QWidget* target, const QStringList& paths, QPoint at = QPoint(5, 5))
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    mime.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// Runs `handle` on the next modal widget once it is up (from inside its event loop); the
// handler must close it. Keep the result while the modal may come: dropping it stops waiting.
[[nodiscard]] inline std::unique_ptr<QTimer> whenModalShows(std::function<void(QWidget*)> handle)
{
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(10);
    QTimer* raw = timer.get();
    QObject::connect(raw, &QTimer::timeout, raw, [raw, handle = std::move(handle)] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            raw->stop();
            handle(modal);
        }
    });
    timer->start();
    return timer;
}

// A file's bytes and modification time, to show that nothing wrote it.
struct FileStamp {
    QByteArray bytes;
    QDateTime modified;
    bool operator==(const FileStamp&) const = default;

    static FileStamp of(const QString& path)
    {
        QFile file(path);
        FileStamp stamp;
        if (file.open(QIODevice::ReadOnly))
            stamp.bytes = file.readAll();
        stamp.modified = QFileInfo(path).lastModified();
        return stamp;
    }
};
