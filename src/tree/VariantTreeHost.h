// What the Variant Tree needs of the main window that hosts it: opening documents, its
// directory from the application's settings, and a parent for its dialog.
#pragma once

#include <QString>

class QMenu;
class QWidget;

class VariantTreeHost {
public:
    virtual ~VariantTreeHost() = default;

    // Opens the file as a document; a file that is open already has its window brought
    // forward. Failures are reported by the document.
    virtual void openDocumentFile(const QString& path) = 0;

    // The directory the pane lists, as the settings keep it; empty when none is stored.
    virtual QString treeDirectory() = 0;
    virtual void setTreeDirectory(const QString& directory) = 0;

    // The owner of the pane's dialog. On a first start the pane asks before the main window
    // is shown, so this may be null.
    virtual QWidget* dialogParent() = 0;

    // The tree's context menu on a leaf: the host may add its own commands on the leaf's file
    // here; they stand after Open.
    virtual void addLeafActions(QMenu* menu, const QString& path)
    {
        (void)menu;
        (void)path;
    }
};
