// The application's side of opening files: every road to a file (menu, command line, drops,
// the tree pane) ends in OpenDocumentFile.
#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>

#include <memory>
#include <vector>

class Document;
class MultiDocTemplate;
class QWidget;

class DocManager {
    Q_DECLARE_TR_FUNCTIONS(DocManager)

public:
    DocManager();
    ~DocManager();
    DocManager(const DocManager&) = delete;
    DocManager& operator=(const DocManager&) = delete;

    // The manager owns its templates from here on.
    void AddDocTemplate(std::unique_ptr<MultiDocTemplate> docTemplate);
    MultiDocTemplate* firstTemplate() const;

    // Opens `path` as a document. A file that is already open (the same file by its
    // canonical path) is not opened again: its window is brought forward and its document
    // returned. Null when the file could not be opened.
    Document* OpenDocumentFile(const QString& path);

    // A new, empty document of the first template.
    Document* OnFileNew();

    // Asks for an existing file ("Open" dialog with the templates' filters) and opens it.
    void OnFileOpen(QWidget* parent);

    // The Open dialog's filters: each template's, then all files.
    QStringList openFilters() const;

    void CloseAllDocuments();

    // Called with the full path after OpenDocumentFile has opened a file (not when it only
    // brought an open one forward): the recent-file list hears of every open this way,
    // whatever road it came by.
    void setFileOpenedHandler(std::function<void(const QString& path)> handler) { m_fileOpened = std::move(handler); }

private:
    Document* opened(Document* document, const QString& fullPath);

    std::vector<std::unique_ptr<MultiDocTemplate>> m_templates;
    std::function<void(const QString& path)> m_fileOpened;
};
