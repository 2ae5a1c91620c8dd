// What the Variant Tree needs of the main window that hosts it: opening documents, the
// application's settings, and a parent for its dialog.
#pragma once

#include <QString>

class QWidget;

class VariantTreeHost {
public:
    virtual ~VariantTreeHost() = default;

    // Opens the file as a document; a file that is open already has its window brought
    // forward. Failures are reported by the document.
    virtual void openDocumentFile(const QString& path) = 0;

    virtual QString profileString(const QString& section, const QString& key, const QString& defaultValue) = 0;
    virtual void writeProfileString(const QString& section, const QString& key, const QString& value) = 0;

    // The owner of the pane's dialog. On a first start the pane asks while the main window is
    // being built, so this may be a window that is not shown yet, or null.
    virtual QWidget* dialogParent() = 0;
};
