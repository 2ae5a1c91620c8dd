// The Variant Tree pane: the .mek files of one directory by chassis, along the main
// window's left edge, with a filter line above the tree. The directory is kept in the
// settings from one run to the next, listed after the window is first painted in short
// slices, and followed (VariantFolderFollower) so the tree shows the files as they are added,
// removed or rewritten. The tree's items show the pane's listing, node for node and leaf for
// leaf; the listing's edits (ListingEdits.h) say where each change goes.
#pragma once

#include "Criteria.h"
#include "FileOrFolderDialog.h"
#include "VariantListing.h"
#include "VariantTreeFilter.h"

#include <QDockWidget>
#include <QString>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTreeWidgetItem;
class VariantFolderFollower;
class VariantLeafItem;
class VariantTreeHost;
class WN_VariantTreeCtrl;
struct FolderChanges;

struct VariantTreeStart {
    QString directory;       // when set: listed for this run, nothing asked, nothing stored
    PickFileDialog pickFile; // when empty: filePickerDialog()
};

class WN_VariantTree : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int kPaneWidth = 300; // at the first start; the user may drag it
    static constexpr int kMinimumWidth = 120;

    // Takes the directory from the host's settings (or the run's); with none stored the tree
    // holds the root alone until AskFirstDirectory(). Nothing is read until the pane is first
    // painted. The host must outlive the pane.
    explicit WN_VariantTree(VariantTreeHost* pMainFrame, QWidget* parent = nullptr, VariantTreeStart start = {});
    ~WN_VariantTree() override;

    // On a first start (no directory stored, none given for the run) asks for one and lists it.
    void AskFirstDirectory();
    // Rebuilds the tree from the current directory at once, in one go.
    void FillTree();
    // Lists the directory again in slices, keeping the expanded nodes, the selection and the
    // scroll position (View > Refresh).
    void Refresh();
    // Compares the directory with the tree now and applies what changed (files added,
    // removed, renamed or rewritten), keeping the view; what the watcher and the timer call.
    void updateFromDirectory();
    // Opens the selected leaf's file through the host; the root and the chassis nodes open nothing.
    void OpenSelected();
    // Asks for a file or folder; a confirmed one makes its directory current and stored.
    void PickDirectory(bool refill);

    // View menu commands the main window offers: Variant Tree Directory… (also on the tree's
    // context menu), Refresh (F5) and Find (Ctrl+F, to the filter line).
    QList<QAction*> viewActions() const;

    // Lists `directory` for this run without asking and without storing it.
    void setDirectoryForRun(const QString& directory);

    const QString& currentDirectory() const { return m_strCurMekDir; }
    WN_VariantTreeCtrl* treeCtrl() const { return m_pTreeCtrl; }
    QLineEdit* filterLine() const { return m_pFilter; }
    // The criteria of the filter line's text, read once for each change of it. The Variant
    // Table shares them: its line shows the same text and its rows meet the same criteria.
    const Criteria& criteria() const { return m_criteria; }
    // Puts `text` on the filter line (nothing when it holds it already): the tree filters, and
    // criteriaChanged() follows.
    void setCriteriaText(const QString& text);
    // "shown/all" leaves.
    QString countText() const;
    // True from the start of a listing to its end; listingFinished() follows.
    bool isListing() const { return m_job != nullptr || m_listingPending; }
    // The full path of a leaf, or of the directory for the root; empty for a chassis node.
    QString pathOf(const QTreeWidgetItem* item) const;
    // The full path of an entry of the directory, its name in the directory's bytes.
    QString pathOfFile(const std::string& fileName) const;
    // What the tree shows now, each leaf with its row; listingChanged() follows every change.
    const VariantListing& listing() const { return m_listing; }

    // The tree's context menu for `item` (may be null), as the right button shows it.
    void showContextMenu(QTreeWidgetItem* item, const QPoint& globalPos);
    // Called by the tree on its first paint: the listing waits for it.
    void treePainted();

Q_SIGNALS:
    void listingFinished();
    // The listing was replaced or edited: files added, removed, rewritten, or another directory.
    void listingChanged();
    // The filter line's text changed; criteria() are the new text's.
    void criteriaChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ListingJob;

    void createActions();
    void createWidgets();

    void requestListing(bool keepView);
    void startListing(bool keepView);
    void listSlice();
    bool runSlice(ListingJob& job, qint64 budgetNs);
    void finishListing();
    void applyListing(VariantListing& listing, bool keepView);
    void showListingProgress();
    void warmSlice();

    void showChanges(const FolderChanges& changes);
    QTreeWidgetItem* leafNamed(const std::string& fileName) const;
    VariantLeafItem* takeLeaf(const std::string& fileName);
    void showNodeOrder(const std::vector<std::size_t>& from);
    void showMissingDirectory();

    void criteriaTyped();
    void applyFilter();
    void updateCount();

    QTreeWidgetItem* root() const;
    std::string directoryBytes() const;

    VariantTreeHost* m_pMainFrame;   // not owned
    WN_VariantTreeCtrl* m_pTreeCtrl; // a child widget, deleted with the pane
    QLineEdit* m_pFilter = nullptr;
    QLabel* m_pCount = nullptr;
    QWidget* m_pProgressRow = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QString m_strCurMekDir; // ends in a separator, or is the no-directory placeholder
    PickFileDialog m_pickFile;
    QAction* m_pDirectoryAction = nullptr;
    QAction* m_pRefreshAction = nullptr;
    QAction* m_pFindAction = nullptr;

    // Listing in slices on the GUI thread: the reader's shared name buffers rule out a thread.
    std::unique_ptr<ListingJob> m_job;
    QTimer m_sliceTimer;
    bool m_painted = false;
    bool m_listingPending = true;
    bool m_pendingKeepView = false;

    // What the tree shows; its leaves share their rows with the items.
    VariantListing m_listing;
    VariantFolderFollower* m_pFollower;
    QTimer m_warmTimer; // prepares the leaves for the filter after a listing
    std::size_t m_warmNext = 0;

    VariantTreeFilter m_filter;
    Criteria m_criteria;
};
