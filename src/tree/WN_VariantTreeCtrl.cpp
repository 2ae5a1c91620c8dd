/*
 * Draws the pane's tree, sizes its one column to the widest text on show, and turns mouse and
 * keyboard input into calls on the owning pane. Text widths are stored or measured through
 * m_metrics, so a change of font has to renew them before the column is sized again. Expanding and
 * collapsing resize the column by themselves; code that adds, removes or hides items calls
 * updateContentWidth. Around such changes the view state is saved first, then restored, with the
 * scroll position last.
 */
#include "WN_VariantTreeCtrl.h"

#include "VariantLeafItem.h"
#include "VariantListing.h"
#include "WN_VariantTree.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>

namespace {

// Draws the tree's branches as dotted lines with plus and minus boxes whatever the
// application's style (most draw arrows only); everything else is the application's style.
class BranchLineStyle : public QProxyStyle {
public:
    // A QProxyStyle takes ownership of its base style, so it gets a fresh one of the same name;
    // handing it the application's own style object would take that from the application. Without
    // a "Windows" style m_lines is null and branches are drawn by the base style.
    BranchLineStyle()
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())),
          m_lines(QStyleFactory::create(QStringLiteral("Windows")))
    {
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_IndicatorBranch && m_lines)
            m_lines->drawPrimitive(element, option, painter, widget);
        else
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    std::unique_ptr<QStyle> m_lines;
};

} // namespace

WN_VariantTreeCtrl::WN_VariantTreeCtrl(WN_VariantTree* pOwner)
    : QTreeWidget(pOwner), m_pOwner(pOwner), m_metrics(font()), m_branchStyle(std::make_unique<BranchLineStyle>())
{
    setObjectName(QStringLiteral("VariantTreeCtrl"));
    // setStyle does not take ownership; m_branchStyle keeps the style alive for as long as the
    // widget uses it.
    setStyle(m_branchStyle.get());
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setUniformRowHeights(true); // one text line per item; keeps large listings fast
    // Leaves end in their file names, which must be told apart: whole texts and a
    // horizontal scroll bar instead of "…".
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(ScrollPerPixel);
    // A stretched last section would follow the viewport's width and leave nothing to scroll to;
    // fixed, it keeps the width that updateContentWidth sets.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    connect(this, &QTreeWidget::itemExpanded, this, &WN_VariantTreeCtrl::updateContentWidth);
    connect(this, &QTreeWidget::itemCollapsed, this, &WN_VariantTreeCtrl::updateContentWidth);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    // Files dropped on the pane go on to the main window, which opens them.
    setDragDropMode(NoDragDrop);
    setDragEnabled(false);
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    // The context menu is the pane's (contextMenuEvent); none from the main window.
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

// Members are destroyed before the QTreeWidget base, which would otherwise still point at the
// deleted m_branchStyle.
WN_VariantTreeCtrl::~WN_VariantTreeCtrl()
{
    // The widget must let go of its style before the style goes.
    setStyle(nullptr);
}

QTreeWidgetItem* WN_VariantTreeCtrl::newItem(const QString& text) const
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setData(0, kTextWidthRole, measure(text));
    return item;
}

QTreeWidgetItem* WN_VariantTreeCtrl::newChassisItem(const ChassisNode& chassis) const
{
    QTreeWidgetItem* node = newItem(QString::fromStdString(chassis.text));
    node->setData(0, kChassisRole, chassis.chassisIndex);
    return node;
}

int WN_VariantTreeCtrl::textWidth(QTreeWidgetItem* item) const
{
    // An item that gives no width under this role is measured on each call, and the result is not
    // stored.
    const QVariant width = item->data(0, kTextWidthRole);
    return width.isValid() ? width.toInt() : measure(item->text(0));
}

void WN_VariantTreeCtrl::updateContentWidth()
{
    // What the delegate adds to a text (margins, an icon) at each depth, asked of one item.
    int widest = 0;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const auto measure = [&](QTreeWidgetItem* item, int depth, int& overhead) {
        // Negative means not asked yet. One sizeHint per depth stands for all items of that depth,
        // so a large listing costs three delegate calls at most; this relies on items of one depth
        // having the same margins and icon.
        if (overhead < 0) {
            const QModelIndex index = indexFromItem(item);
            overhead = itemDelegateForIndex(index)->sizeHint(option, index).width() - textWidth(item);
        }
        // With an indentation of 20, a leaf (depth 2) with an overhead of 8 and a text of 300
        // needs 20 * 3 + 8 + 300 = 368.
        widest = std::max(widest, indentation() * (depth + (rootIsDecorated() ? 1 : 0)) + overhead + textWidth(item));
    };
    int overheads[3] = {-1, -1, -1};
    for (int top = 0; top < topLevelItemCount(); ++top) {
        QTreeWidgetItem* root = topLevelItem(top);
        measure(root, 0, overheads[0]);
        if (!root->isExpanded())
            continue;
        for (int n = 0; n < root->childCount(); ++n) {
            QTreeWidgetItem* node = root->child(n);
            if (node->isHidden())
                continue;
            measure(node, 1, overheads[1]);
            if (!node->isExpanded())
                continue;
            for (int l = 0; l < node->childCount(); ++l) {
                QTreeWidgetItem* leaf = node->child(l);
                if (!leaf->isHidden())
                    measure(leaf, 2, overheads[2]);
            }
        }
    }
    // Kept without the viewport's minimum so that resizeEvent can size the column without
    // measuring: content of 300 gives 500 in a viewport of 500, and 300 with a scroll bar in one
    // of 200.
    m_contentWidth = widest;
    header()->resizeSection(0, std::max(m_contentWidth, viewport()->width()));
}

void WN_VariantTreeCtrl::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    header()->resizeSection(0, std::max(m_contentWidth, viewport()->width()));
}

void WN_VariantTreeCtrl::changeEvent(QEvent* event)
{
    QTreeWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        remeasureTexts();
}

void WN_VariantTreeCtrl::remeasureTexts()
{
    // The metrics and the generation change first: measure() uses the new metrics below, and
    // leaves asked for their width in updateContentWidth see that theirs is out of date.
    m_metrics = fontMetrics();
    ++m_fontGeneration;
    // The root and the nodes carry their widths; the leaves measure themselves again.
    for (int top = 0; top < topLevelItemCount(); ++top) {
        QTreeWidgetItem* root = topLevelItem(top);
        root->setData(0, kTextWidthRole, measure(root->text(0)));
        for (int n = 0; n < root->childCount(); ++n)
            root->child(n)->setData(0, kTextWidthRole, measure(root->child(n)->text(0)));
    }
    updateContentWidth();
}

void WN_VariantTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QTreeWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The first click of the double-click has selected the item under the pointer.
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty())
        return;
    // Having children is what tells a node from a leaf here, so the root of an empty listing is
    // handled like a leaf.
    if (selected.first()->childCount() > 0) {
        QTreeWidget::mouseDoubleClickEvent(event); // expands or collapses
        return;
    }
    event->accept();
    m_pOwner->OpenSelected();
}

void WN_VariantTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    // Handled without the base class. clearSelection leaves the current item as it was, which is
    // why the handlers here ask for selectedItems and not for currentItem.
    if (event->button() == Qt::RightButton) {
        QTreeWidgetItem* item = itemAt(event->position().toPoint());
        if (item)
            setCurrentItem(item);
        else
            clearSelection();
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void WN_VariantTreeCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    QTreeWidgetItem* item = nullptr;
    QPoint where = event->globalPos();
    // A mouse request takes the item under the pointer, null on empty space. A keyboard request
    // takes the selected item and opens at the middle of its row; with none selected, the item is
    // null and the event's own position stands.
    if (event->reason() == QContextMenuEvent::Mouse) {
        item = itemAt(event->pos());
    } else if (!selectedItems().isEmpty()) {
        item = selectedItems().first();
        where = viewport()->mapToGlobal(visualItemRect(item).center());
    }
    event->accept();
    m_pOwner->showContextMenu(item, where);
}

void WN_VariantTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QList<QTreeWidgetItem*> selected = selectedItems();
        // With nothing selected the key goes on to the base class.
        if (!selected.isEmpty()) {
            event->accept();
            if (selected.first()->childCount() > 0)
                selected.first()->setExpanded(!selected.first()->isExpanded());
            else
                m_pOwner->OpenSelected();
            return;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

void WN_VariantTreeCtrl::paintEvent(QPaintEvent* event)
{
    QTreeWidget::paintEvent(event);
    // Runs after the rows are drawn, on every paint, so slow work in it would hold up scrolling.
    m_pOwner->treePainted();
}

WN_VariantTreeCtrl::ViewState WN_VariantTreeCtrl::saveViewState() const
{
    ViewState state;
    QTreeWidgetItem* top = topLevelItem(0);
    // An empty tree gives the default state: root expanded, nothing selected, scrolled to the
    // start.
    if (!top)
        return state;
    state.rootExpanded = top->isExpanded();
    for (int n = 0; n < top->childCount(); ++n) {
        if (top->child(n)->isExpanded())
            state.expandedChassis << top->child(n)->data(0, kChassisRole).toInt();
    }
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (!selected.isEmpty()) {
        if (VariantLeafItem* leaf = asLeaf(selected.first()))
            state.selectedFile = leaf->fileName();
        else if (selected.first() == top)
            state.rootSelected = true;
        else
            state.selectedChassis = selected.first()->data(0, kChassisRole).toInt();
    }
    state.vertical = verticalScrollBar()->value();
    state.horizontal = horizontalScrollBar()->value();
    return state;
}

void WN_VariantTreeCtrl::restoreViewState(const ViewState& state, QTreeWidgetItem* selectedLeaf)
{
    QTreeWidgetItem* top = topLevelItem(0);
    // The root must exist by now. Nodes are only ever expanded below, not collapsed, so one that
    // is already open stays open.
    top->setExpanded(state.rootExpanded);
    QTreeWidgetItem* selected = state.rootSelected ? top : nullptr;
    for (int n = 0; n < top->childCount(); ++n) {
        QTreeWidgetItem* node = top->child(n);
        const int chassis = node->data(0, kChassisRole).toInt();
        if (state.expandedChassis.contains(chassis))
            node->setExpanded(true);
        if (chassis == state.selectedChassis)
            selected = node;
    }
    if (selectedLeaf)
        selected = selectedLeaf;
    // Making an item current can scroll the view to it, so the scroll position has to be restored
    // after this.
    if (selected)
        setCurrentItem(selected);
    else
        clearSelection();
}

void WN_VariantTreeCtrl::restoreScrollPosition(const ViewState& state)
{
    // setValue clamps to the bar's present range, so the column width and the rows must be up to
    // date: a saved 900 ends at 700 if that is the maximum now.
    verticalScrollBar()->setValue(state.vertical);
    horizontalScrollBar()->setValue(state.horizontal);
}
