/*
 * Holds a document's title, path and views, and pushes changes out to the frames around those
 * views. Adding or removing a view renumbers the frames, and a new title has them rebuild their
 * captions. Closing runs through the frames; the document then only signals that its list is
 * empty.
 */
#include "Document.h"

#include "CommandIds.h"
#include "FilePaths.h"
#include "MdiChildFrame.h"
#include "View.h"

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

bool Document::OnOpenDocument(const QString&) { return true; }

void Document::SetTitle(const QString& title)
{
    // Stored first, because each frame reads title() back while it rebuilds its caption.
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
    // Comes last, since the receiver may let the document go.
    if (m_views.isEmpty())
        Q_EMIT lastViewRemoved(this);
}

void Document::OnCloseDocument()
{
    // Loops over a copy, as a closing frame's view may leave m_views meanwhile.
    const QList<View*> views = m_views;
    for (View* view : views) {
        if (MdiChildFrame* frame = view->frame())
            frame->close();
    }
}

void Document::UpdateFrameCounts()
{
    // One view gives 0, so no suffix; three framed views get 1, 2, 3. A view without a frame uses
    // up no number.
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
