/*
 * Owns the document templates and leads the opening of files through them. OpenDocumentFile()
 * looks for an open document in every template and only then lets the first template load the
 * file; opened() reports a success to m_fileOpened. OnFileOpen() takes its path from a dialog and
 * joins that same road, while OnFileNew() goes straight to the template and so reports nothing.
 */
#include "DocManager.h"

#include "Document.h"
#include "FileDialogs.h"
#include "FilePaths.h"
#include "MdiChildFrame.h"
#include "MultiDocTemplate.h"
#include "View.h"

#include <QFileDialog>

// Defined here because destroying the unique_ptrs needs the complete MultiDocTemplate, which the
// header only declares.
DocManager::DocManager() = default;
DocManager::~DocManager() = default;

void DocManager::AddDocTemplate(std::unique_ptr<MultiDocTemplate> docTemplate)
{
    m_templates.push_back(std::move(docTemplate));
}

MultiDocTemplate* DocManager::firstTemplate() const
{
    return m_templates.empty() ? nullptr : m_templates.front().get();
}

Document* DocManager::OpenDocumentFile(const QString& path)
{
    MultiDocTemplate* docTemplate = firstTemplate();
    // An empty path is turned away since the template would get the same call that OnFileNew()
    // uses for a new document.
    if (!docTemplate || path.isEmpty())
        return nullptr;
    // Made absolute once, so that the search, the load and the handler all get the same name.
    const QString fullPath = FilePaths::absolute(path);
    for (const auto& candidate : m_templates) {
        if (Document* open = candidate->findOpenDocument(fullPath)) {
            // A document without a view or frame has no window to bring forward, but is still
            // returned rather than loaded twice.
            if (!open->views().isEmpty() && open->views().first()->frame())
                open->views().first()->frame()->activateFrame();
            return open;
        }
    }
    return opened(docTemplate->OpenDocumentFile(fullPath), fullPath);
}

Document* DocManager::opened(Document* document, const QString& fullPath)
{
    if (document && m_fileOpened)
        m_fileOpened(fullPath);
    return document;
}

Document* DocManager::OnFileNew()
{
    MultiDocTemplate* docTemplate = firstTemplate();
    return docTemplate ? docTemplate->OpenDocumentFile(QString()) : nullptr;
}

QStringList DocManager::openFilters() const
{
    QStringList filters;
    for (const auto& docTemplate : m_templates) {
        const QString filter = docTemplate->GetDocString(MultiDocTemplate::filterName);
        if (!filter.isEmpty())
            filters << filter;
    }
    filters << tr("All Files (*.*)");
    return filters;
}

void DocManager::OnFileOpen(QWidget* parent)
{
    QFileDialog dialog(parent, tr("Open"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(openFilters());
    // Cancelling ends here without opening anything.
    if (FileDialogs::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    OpenDocumentFile(dialog.selectedFiles().constFirst());
}

void DocManager::CloseAllDocuments()
{
    for (const auto& docTemplate : m_templates)
        docTemplate->CloseAllDocuments();
}
