#include "VariantLeafItem.h"

#include "WN_VariantTreeCtrl.h"

#include "FilePaths.h"
#include "FileText.h"
#include "Theme.h"
#include "TextMatch.h"
#include "Windows1252.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStringList>

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// The small mark of a leaf to look at: a triangle with an exclamation mark, in the marks'
// colours of the tree's palette.
QIcon warningMark(int size, const SurfaceColours& colours)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPainterPath triangle;
    triangle.moveTo(s / 2, 1);
    triangle.lineTo(s - 1, s - 1.5);
    triangle.lineTo(1, s - 1.5);
    triangle.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.treeMark);
    painter.drawPath(triangle);
    painter.setPen(QPen(colours.treeMarkGlyph, std::max(1.0, s / 9)));
    painter.drawLine(QPointF(s / 2, s * 0.35), QPointF(s / 2, s * 0.62));
    painter.drawPoint(QPointF(s / 2, s * 0.76));
    return QIcon(pixmap);
}

// The mark for the tree's palette, made once for each set of colours.
QIcon warningMarkFor(const QPalette& palette)
{
    static std::pair<QColor, QColor> madeFor;
    static QIcon mark;
    const SurfaceColours colours = surfaceColours(palette);
    const std::pair<QColor, QColor> wanted{colours.treeMark, colours.treeMarkGlyph};
    if (mark.isNull() || wanted != madeFor) {
        mark = warningMark(16, colours);
        madeFor = wanted;
    }
    return mark;
}

QIcon blankMark(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return QIcon(pixmap);
}

} // namespace

void VariantLeafItem::update(const VariantLeaf& leaf, VariantFacts facts)
{
    // The variant name is in the file's code page, the file name in the file system's bytes.
    const std::string_view text(leaf.text);
    setText(0, fromFileText(text.substr(0, leaf.variantNameLength))
                   + FilePaths::display(FilePaths::fromNative(QByteArrayView(text.substr(leaf.variantNameLength)))));
    m_fileName = leaf.fileName;
    m_variantName = text.substr(0, leaf.variantNameLength);
    m_folded = false;
    m_facts = std::move(facts);
    m_widthGeneration = -1;
    // `shown` stays: out of the tree and back, an item keeps its hidden state.
}

QVariant VariantLeafItem::data(int column, int role) const
{
    if (column == 0) {
        switch (role) {
        case Qt::ToolTipRole:
            return toolTip();
        case Qt::DecorationRole:
            if (m_facts.known) {
                static const QIcon blank = blankMark(16);
                if (!m_facts.warns())
                    return blank;
                return warningMarkFor(treeWidget() ? treeWidget()->palette() : QPalette());
            }
            break;
        case WN_VariantTreeCtrl::kFileNameRole:
            return FilePaths::fromNative(QByteArrayView(m_fileName));
        case WN_VariantTreeCtrl::kTextWidthRole:
            // Measured when first shown: thousands of leaves stay folded away.
            if (const auto* tree = qobject_cast<const WN_VariantTreeCtrl*>(treeWidget())) {
                if (m_widthGeneration != tree->fontGeneration()) {
                    m_width = tree->measure(text(0));
                    m_widthGeneration = tree->fontGeneration();
                }
                return m_width;
            }
            return QVariant();
        default:
            break;
        }
    }
    return QTreeWidgetItem::data(column, role);
}

void VariantLeafItem::warm() const
{
    foldedVariant();
    data(0, WN_VariantTreeCtrl::kTextWidthRole);
}

const std::string& VariantLeafItem::foldedVariant() const
{
    if (!m_folded) {
        m_foldedVariant = foldedForMatch(windows1252ToUtf8(m_variantName));
        m_foldedFileName = foldedForMatch(m_fileName);
        m_folded = true;
    }
    return m_foldedVariant;
}

const std::string& VariantLeafItem::foldedFileName() const
{
    foldedVariant();
    return m_foldedFileName;
}

QString VariantLeafItem::toolTip() const
{
    QStringList lines;
    for (const std::string& line : describeFacts(m_facts))
        lines << QString::fromStdString(line);
    return lines.join(QLatin1Char('\n'));
}
