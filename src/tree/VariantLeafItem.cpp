#include "VariantLeafItem.h"

#include "VariantMarks.h"
#include "WN_VariantTreeCtrl.h"

#include "FilePaths.h"
#include "FileText.h"

#include <QIcon>
#include <QStringList>

#include <string_view>

void VariantLeafItem::update(const VariantLeaf& leaf)
{
    // The variant name is in the file's code page, the file name in the file system's bytes.
    const std::string_view text(leaf.text);
    setText(0, fromFileText(text.substr(0, leaf.variantNameLength))
                   + FilePaths::display(FilePaths::fromNative(QByteArrayView(text.substr(leaf.variantNameLength)))));
    m_fileName = leaf.fileName;
    m_row = leaf.row;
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
            if (m_row) {
                static const QIcon blank = VariantMarks::blankIcon();
                if (!m_row->warns())
                    return blank;
                return VariantMarks::warningIcon(treeWidget() ? treeWidget()->palette() : QPalette());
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

void VariantLeafItem::warm() const { data(0, WN_VariantTreeCtrl::kTextWidthRole); }

QString VariantLeafItem::toolTip() const
{
    if (!m_row)
        return QString();
    QStringList lines;
    for (const std::string& line : describeRow(*m_row))
        lines << QString::fromStdString(line);
    return lines.join(QLatin1Char('\n'));
}
