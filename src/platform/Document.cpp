#include "Document.h"

#include "CommandIds.h"
#include "MdiChildFrame.h"
#include "MessageBoxes.h"
#include "View.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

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
    QString reason;
    QFile file(path);
    const QFileInfo info(path);
    if (info.isDir())
        reason = tr("it is a folder, not a file");
    else if (info.exists() && !info.isFile())
        reason = tr("it is not a plain file"); // opening a FIFO would wait for a writer
    else if (!file.open(QIODevice::ReadOnly))
        reason = file.errorString();
    if (reason.isEmpty())
        return true;

    MessageBoxes::show({nullptr, tr("Cannot open %1: %2.").arg(QDir::toNativeSeparators(path), reason),
                        QGuiApplication::applicationDisplayName(), QMessageBox::Ok, QMessageBox::Warning});
    return false;
}

void Document::SetTitle(const QString& title)
{
    m_strTitle = title;
    for (View* view : m_views) {
        if (MdiChildFrame* frame = view->frame())
            frame->OnUpdateFrameTitle();
    }
    Q_EMIT titleChanged(m_strTitle);
}

void Document::SetPathName(const QString& path)
{
    m_strPathName = path;
    SetTitle(QFileInfo(path).fileName());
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
    if (m_views.isEmpty())
        Q_EMIT lastViewRemoved(this);
}

void Document::UpdateAllViews(View* sender)
{
    for (View* view : m_views) {
        if (view != sender)
            view->OnUpdate();
    }
}

void Document::OnCloseDocument()
{
    const QList<View*> views = m_views;
    for (View* view : views) {
        if (MdiChildFrame* frame = view->frame())
            frame->close();
    }
}

void Document::UpdateFrameCounts()
{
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
