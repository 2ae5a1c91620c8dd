/*
 * Builds document, frame and view from the supplied factories and tracks the documents until their
 * last view goes. OpenDocumentFile() runs the sequence: create, load or initialise, then show; a
 * failure deletes the frame instead of showing it. A document leaves the list through its
 * lastViewRemoved signal, not by a direct call.
 */
#include "MultiDocTemplate.h"

#include "Document.h"
#include "FilePaths.h"
#include "MdiArrange.h"
#include "MdiChildFrame.h"
#include "View.h"

#include <QMdiArea>

MultiDocTemplate::MultiDocTemplate(const QString& docString, Factories factories, QObject* parent)
    : QObject(parent), m_docStrings(docString.split(QLatin1Char('\n'))), m_factories(std::move(factories))
{
}

MultiDocTemplate::~MultiDocTemplate() { CloseAllDocuments(); }

// value() gives an empty string when the document string has fewer fields.
QString MultiDocTemplate::GetDocString(DocStringIndex index) const { return m_docStrings.value(index); }

Document* MultiDocTemplate::OpenDocumentFile(const QString& path)
{
    Document* document = m_factories.makeDocument();
    // Connected before the frame and view are made, so that discarding them can already trigger
    // removeDocument().
    addDocument(document);
    // The window the user was reading stays active when this one fails.
    const QPointer<QMdiSubWindow> previous = m_pMdiArea ? m_pMdiArea->currentSubWindow() : nullptr;
    MdiChildFrame* frame = CreateNewFrame(document);
    auto discard = [&] {
        delete frame; // the document leaves with its last view
        if (previous && m_pMdiArea)
            m_pMdiArea->setActiveSubWindow(previous);
        return nullptr;
    };

    if (path.isEmpty()) {
        SetDefaultTitle(document);
        if (!document->OnNewDocument())
            return discard();
        // Counted only on success, so a failed attempt leaves its number for the next document.
        ++m_nUntitledCount;
    } else {
        if (!document->OnOpenDocument(path))
            return discard();
        // Set only after the open succeeded; it also titles the document with the file's name.
        document->SetPathName(path);
    }
    InitialUpdateFrame(frame);
    return document;
}

MdiChildFrame* MultiDocTemplate::CreateNewFrame(Document* document)
{
    MdiChildFrame* frame = m_factories.makeFrame();
    frame->setView(m_factories.makeView(document));
    if (m_pMdiArea)
        m_pMdiArea->addSubWindow(frame);
    return frame;
}

void MultiDocTemplate::InitialUpdateFrame(MdiChildFrame* frame)
{
    frame->show();
    frame->activateFrame();
    if (View* view = frame->view())
        view->OnInitialUpdate();
    // After the view's first update, which settles the size the window asks for.
    MdiArrange::placeNewWindow(m_pMdiArea, frame);
}

Document* MultiDocTemplate::findOpenDocument(const QString& path) const
{
    for (Document* document : m_documents) {
        // A document without a path stands for no file and is passed over.
        if (!document->pathName().isEmpty() && FilePaths::sameFile(document->pathName(), path))
            return document;
    }
    return nullptr;
}

void MultiDocTemplate::CloseAllDocuments()
{
    // Copied because removeDocument() shortens m_documents while the loop runs.
    const QList<Document*> documents = m_documents;
    for (Document* document : documents) {
        // Frames are deleted at once here, so no document outlives the template.
        const QList<View*> views = document->views();
        for (View* view : views)
            delete view->frame();
    }
}

void MultiDocTemplate::addDocument(Document* document)
{
    m_documents.append(document);
    connect(document, &Document::lastViewRemoved, this, &MultiDocTemplate::removeDocument);
}

void MultiDocTemplate::removeDocument(Document* document)
{
    m_documents.removeOne(document);
    // Deferred because the signal arrives from inside the document's own removeView().
    document->deleteLater();
}

void MultiDocTemplate::SetDefaultTitle(Document* document)
{
    // The counter holds the successes so far: at 0 the first title ends in 1.
    document->SetTitle(GetDocString(docName) + QString::number(m_nUntitledCount + 1));
}
