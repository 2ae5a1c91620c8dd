#include "WN_VariantTreeCtrl.h"

#include "WN_VariantTree.h"

#include <QApplication>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

// Draws the tree's branches as dotted lines with plus and minus boxes whatever the
// application's style (most draw arrows only); everything else is the application's style.
class BranchLineStyle : public QProxyStyle {
public:
    BranchLineStyle()
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
        , m_lines(QStyleFactory::create(QStringLiteral("Windows")))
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
    : QTreeWidget(pOwner)
    , m_pOwner(pOwner)
    , m_branchStyle(std::make_unique<BranchLineStyle>())
{
    setObjectName(QStringLiteral("VariantTreeCtrl"));
    setStyle(m_branchStyle.get());
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setUniformRowHeights(true); // one text line per item; keeps large listings fast
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    // Files dropped on the pane go on to the main window, which opens them.
    setDragDropMode(NoDragDrop);
    setDragEnabled(false);
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    // The right button asks for a directory; no context menu, here or in the main window.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

WN_VariantTreeCtrl::~WN_VariantTreeCtrl()
{
    // The widget must let go of its style before the style goes.
    setStyle(nullptr);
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
    if (selected.first()->childCount() > 0) {
        QTreeWidget::mouseDoubleClickEvent(event); // expands or collapses
        return;
    }
    event->accept();
    m_pOwner->OpenSelected();
}

void WN_VariantTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        m_pOwner->PickDirectory(true);
        return;
    }
    QTreeWidget::mousePressEvent(event);
}
