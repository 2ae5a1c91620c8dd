// Makes documents together with their child frames and views, and keeps the open documents
// of one kind. The document string holds seven fields separated by line breaks (window
// title, document name, file-new name, filter name, filter extension, file type id, file
// type name); the document name followed by a running number titles new documents.
#pragma once

#include <QList>
#include <QMdiArea>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class Document;
class MdiChildFrame;
class View;

class MultiDocTemplate : public QObject {
    Q_OBJECT

public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    struct Factories {
        std::function<Document*()> makeDocument;
        std::function<MdiChildFrame*()> makeFrame;
        std::function<View*(Document*)> makeView;
    };

    MultiDocTemplate(const QString& docString, Factories factories, QObject* parent = nullptr);
    ~MultiDocTemplate() override;

    QString GetDocString(DocStringIndex index) const;

    // Where the child frames live.
    void setMdiArea(QMdiArea* area) { m_pMdiArea = area; }
    QMdiArea* mdiArea() const { return m_pMdiArea; }

    // An empty path makes a new, titled document; any other path opens that file. Document,
    // frame and view are made together and shown; on failure the window and document are
    // discarded and the result is null.
    Document* OpenDocumentFile(const QString& path);

    // Another frame and view on `document`, not yet shown.
    MdiChildFrame* CreateNewFrame(Document* document);
    // Shows the frame as the active child and gives its view its first update.
    void InitialUpdateFrame(MdiChildFrame* frame);

    // The open document that stands for the same file as `path`, or null.
    Document* findOpenDocument(const QString& path) const;

    const QList<Document*>& documents() const { return m_documents; }
    void CloseAllDocuments();

private:
    void addDocument(Document* document);
    void removeDocument(Document* document);
    void SetDefaultTitle(Document* document);

    QStringList m_docStrings;
    Factories m_factories;
    QPointer<QMdiArea> m_pMdiArea;
    QList<Document*> m_documents;
    int m_nUntitledCount = 0;
};
