// A document: the data behind one or more views, with a title and, once opened, a file.
// Subclasses override the virtual operations to load their kind of file.
#pragma once

#include "CommandTarget.h"

#include <QList>
#include <QObject>
#include <QString>

class View;

class Document : public QObject, public CommandTarget {
    Q_OBJECT

public:
    explicit Document(QObject* parent = nullptr);
    ~Document() override;

    // A new, empty document. True on success.
    virtual bool OnNewDocument();

    // Subclasses load their files themselves and tell the user, once, which file could not be
    // opened and why (a second box from here said the same again); the base reads nothing
    // and accepts. Never writes.
    virtual bool OnOpenDocument(const QString& path);

    // Stores the title and puts it on the captions of the document's frames.
    virtual void SetTitle(const QString& title);
    QString title() const { return m_strTitle; }

    // Remembers the file the document stands for and titles it with the file's name.
    virtual void SetPathName(const QString& path);
    QString pathName() const { return m_strPathName; }
    // The same without a new title.
    void setFilePath(const QString& path) { m_strPathName = path; }

    const QList<View*>& views() const { return m_views; }
    void addView(View* view);
    void removeView(View* view);

    // Closes every window of the document; the document goes with the last one.
    void OnCloseDocument();

    // Numbers the frames ":1", ":2", ... when there is more than one, and recaptions them.
    void UpdateFrameCounts();

Q_SIGNALS:
    // The last view has gone: whoever keeps the document lets it go now.
    void lastViewRemoved(Document* document);

private:
    QString m_strTitle;
    QString m_strPathName;
    QList<View*> m_views;
};
