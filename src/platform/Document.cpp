/*
 * Keeps a document's title, path and list of views, and pushes title and numbering changes out to
 * the frames of those views. Opening only probes the file and reports a failure in a message box;
 * storing the path is a separate step, SetPathName(), that the caller takes after success. Views
 * come and go through addView() and removeView(), which renumber the frames, and the last removal
 * is announced by a signal so that the owner can let go.
 */
#include "Document.h"

#include "CommandIds.h"
#include "FilePaths.h"
#include "MdiChildFrame.h"
#include "MessageBoxes.h"
#include "View.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Empty when `path` is a plain file that can be read; else why not, in the system's words.
QString whyNotReadable(const QString& path)
{
#ifdef Q_OS_UNIX
    // By the name's own bytes: Qt's file classes would lose those that are not UTF-8.
    const QByteArray native = FilePaths::toNative(path);
    struct stat info {};
    // When stat() fails, control falls through to open(), whose errno then gives the reason.
    if (::stat(native.constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return Document::tr("it is a folder, not a file");
        if (!S_ISREG(info.st_mode))
            return Document::tr("it is not a plain file"); // opening a FIFO would wait for a writer
    }
    const int descriptor = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::close(descriptor);
    return QString();
#else
    QFile file(path);
    const QFileInfo info(path);
    if (info.isDir())
        return Document::tr("it is a folder, not a file");
    if (info.exists() && !info.isFile())
        return Document::tr("it is not a plain file");
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return QString();
#endif
}

} // namespace

Document::Document(QObject* parent) : QObject(parent)
{
    onCommand(ID_FILE_CLOSE, [this] { OnCloseDocument(); });
}

Document::~Document()
{
    // Views outlive their document only while their frames are being torn down.
    for (View* view : m_views)
        view->detachDocument();
}

bool Document::OnNewDocument() { return true; }

bool Document::OnOpenDocument(const QString& path)
{
    const QString reason = whyNotReadable(path);
    if (reason.isEmpty())
        return true;

    MessageBoxes::show({nullptr,
                        tr("Cannot open %1: %2.").arg(QDir::toNativeSeparators(FilePaths::display(path)), reason),
                        QGuiApplication::applicationDisplayName(), QMessageBox::Ok, QMessageBox::Warning});
    return false;
}

void Document::SetTitle(const QString& title)
{
    // Stored before the loop because OnUpdateFrameTitle() reads it back through title().
    m_strTitle = title;
    for (View* view : m_views) {
        if (MdiChildFrame* frame = view->frame())
            frame->OnUpdateFrameTitle();
    }
}

void Document::SetPathName(const QString& path)
{
    m_strPathName = path;
    SetTitle(FilePaths::titleName(path));
}

void Document::addView(View* view)
{
    m_views.append(view);
    UpdateFrameCounts();
}

void Document::removeView(View* view)
{
    m_views.removeOne(view);
    UpdateFrameCounts();
    // Emitted last, since a slot may schedule this document's deletion, as
    // MultiDocTemplate::removeDocument() does with deleteLater().
    if (m_views.isEmpty())
        Q_EMIT lastViewRemoved(this);
}

void Document::OnCloseDocument()
{
    // A copy, so that views taken out by removeView() while their frames close do not disturb the
    // loop.
    const QList<View*> views = m_views;
    for (View* view : views) {
        if (MdiChildFrame* frame = view->frame())
            frame->close();
    }
}

void Document::UpdateFrameCounts()
{
    // Zero means no suffix. With two framed views the frames get 1 and 2; a view without a frame
    // is skipped and uses up no number.
    int number = m_views.size() > 1 ? 1 : 0;
    for (View* view : m_views) {
        if (MdiChildFrame* frame = view->frame()) {
            frame->setWindowNumber(number);
            frame->OnUpdateFrameTitle();
            if (number > 0)
                ++number;
        }
    }
}
