// The tree control of the Variant Tree pane: the mouse handling that opens a leaf and asks
// for another directory.
#pragma once

#include <QFontMetrics>
#include <QTreeWidget>

#include <memory>
#include <string>

struct ChassisNode;
class QStyle;
class WN_VariantTree;

class WN_VariantTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    // The data role of a leaf that holds its file's real name; the root and nodes have none.
    static constexpr int kFileNameRole = Qt::UserRole;
    // The width of an item's text in the tree's font, kept so that sizing the column does not
    // measure thousands of texts again.
    static constexpr int kTextWidthRole = Qt::UserRole + 1;
    // The data role of a chassis node that holds its chassis index, so its state survives a refill.
    static constexpr int kChassisRole = Qt::UserRole + 2;

    explicit WN_VariantTreeCtrl(WN_VariantTree* pOwner);
    ~WN_VariantTreeCtrl() override;

    // An item with its text, measured, not in the tree yet.
    QTreeWidgetItem* newItem(const QString& text) const;
    // A chassis node's item, carrying the chassis' index for the view state.
    QTreeWidgetItem* newChassisItem(const ChassisNode& chassis) const;
    // A text's width in the tree's font; items that measure themselves when first asked
    // compare the generation, which a change of font moves on.
    int measure(const QString& text) const { return m_metrics.horizontalAdvance(text); }
    int fontGeneration() const { return m_fontGeneration; }

    // What the user opened, selected and scrolled to, kept across a refill or a change: the
    // nodes by their chassis, a leaf by its file name.
    struct ViewState {
        bool rootExpanded = true;
        QList<int> expandedChassis;
        std::string selectedFile; // a leaf's name, or empty
        int selectedChassis = -1; // a node's chassis, or -1
        bool rootSelected = false;
        int vertical = 0;
        int horizontal = 0;
    };
    ViewState saveViewState() const;
    // Opens and selects as the state says; `selectedLeaf` is the item of its selected file
    // in the tree now (null when the file is gone). The scroll position comes back apart, once
    // the items are laid out.
    void restoreViewState(const ViewState& state, QTreeWidgetItem* selectedLeaf);
    void restoreScrollPosition(const ViewState& state);

    // Makes the one column as wide as the widest item shown (at least the viewport): texts
    // are never cut, and the horizontal scroll bar reaches the end of every leaf.
    void updateContentWidth();
    int contentWidth() const { return m_contentWidth; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A leaf opens; a node expands or collapses; with nothing selected nothing happens.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The right button selects what is under it (nothing on empty space) for the context menu.
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Enter opens a leaf as a double-click does, and opens or closes a node.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int textWidth(QTreeWidgetItem* item) const;
    void remeasureTexts();

    WN_VariantTree* m_pOwner;
    int m_contentWidth = 0;
    QFontMetrics m_metrics;
    int m_fontGeneration = 0;
    std::unique_ptr<QStyle> m_branchStyle;
};
