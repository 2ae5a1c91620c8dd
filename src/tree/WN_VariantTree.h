// The Variant Tree pane: the .mek files of one directory by chassis, along the main
// window's left edge. The directory is kept in the settings from one run to the next.
#pragma once

#include <QDockWidget>
#include <QString>

#include <functional>

class QAction;
class VariantTreeHost;
class WN_VariantTreeCtrl;

// Asks the user for a file or a folder: (parent, title, starting directory) -> the chosen
// path, or an empty string when the user cancels. A file stands for the folder it is in.
using PickFileDialog = std::function<QString(QWidget* parent, const QString& title, const QString& startDirectory)>;

// The file-open dialog, listing every file; it also accepts a folder, typed or selected.
PickFileDialog filePickerDialog();

struct VariantTreeStart {
    QString directory;       // when set: listed for this run, nothing asked, nothing stored
    PickFileDialog pickFile; // when empty: filePickerDialog()
};

class WN_VariantTree : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int kPaneWidth = 300;    // at the first start; the user may drag it
    static constexpr int kMinimumWidth = 120;

    // Reads the directory from the host's settings and fills the tree; with none stored the
    // tree holds the root alone until AskFirstDirectory(). The host must outlive the pane.
    explicit WN_VariantTree(VariantTreeHost* pMainFrame, QWidget* parent = nullptr, VariantTreeStart start = {});
    ~WN_VariantTree() override;

    // On a first start (no directory stored, none given for the run) asks for one and lists it.
    void AskFirstDirectory();
    // Rebuilds the tree from the current directory.
    void FillTree();
    // Opens the selected leaf's file through the host; the root and the chassis nodes open nothing.
    void OpenSelected();
    // Asks for a file or folder; a confirmed one makes its directory current and stored.
    void PickDirectory(bool refill);

    // View menu commands the main window offers: Variant Tree Directory… (the question that
    // right-clicking asks).
    QList<QAction*> viewActions() const;

    // Lists `directory` for this run without asking and without storing it.
    void setDirectoryForRun(const QString& directory);

    const QString& currentDirectory() const { return m_strCurMekDir; }
    WN_VariantTreeCtrl* treeCtrl() const { return m_pTreeCtrl; }

private:
    VariantTreeHost* m_pMainFrame;   // not owned
    WN_VariantTreeCtrl* m_pTreeCtrl; // a child widget, deleted with the pane
    QString m_strCurMekDir;          // ends in a separator, or is the no-directory placeholder
    PickFileDialog m_pickFile;
    QAction* m_pDirectoryAction;
};
