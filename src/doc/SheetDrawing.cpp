/*
 * Supplies the fonts, metrics, column widths and text drawing that the sheet's parts are built
 * from. Layout code measures with these helpers first; paint code then places the text in the
 * rectangles that came out. The drawing helpers take the font and pen from the painter, so a
 * caller sets both beforehand. On a widget or pixmap they go through one program-wide cache of
 * shaped texts, and on any other device they hand the text straight to drawText.
 */
#include "SheetDrawing.h"

#include "FileText.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QStaticText>

#include <algorithm>

namespace SheetDrawing {

namespace {

// Shaping a text is most of what drawing it costs. On the screen each distinct text of each
// font is shaped once and kept, shared by every sheet (and forgotten wholesale past a bound);
// on other devices (a printer, an image of another resolution) texts are drawn directly.
class ShapedTexts {
public:
    // `width` above 0 wraps the text at that width.
    const QStaticText& of(const QFont& font, const QString& text, qreal width = -1)
    {
        // The bound is checked before the lookup, so clearing can't drop the entry about to be
        // returned. The reference handed back holds only until the next call, which may clear or
        // move entries, so draw with it at once.
        if (m_nCount > kMaxTexts) {
            m_fonts.clear();
            m_nCount = 0;
        }
        auto entry =
            std::find_if(m_fonts.begin(), m_fonts.end(), [&font](const auto& kept) { return kept.first == font; });
        if (entry == m_fonts.end())
            entry = m_fonts.insert(m_fonts.end(), {font, {}});
        // The same words break differently at another width, so a wrapped text's key starts with
        // it: at 200 the key is "200", the separator, then the text.
        const QString key = width > 0 ? QString::number(width) + QChar(0x1f) + text : text;
        auto found = entry->second.find(key);
        if (found == entry->second.end()) {
            QStaticText shaped(text);
            // Without this QStaticText guesses the format, and a text that looks like markup would
            // be drawn as rich text.
            shaped.setTextFormat(Qt::PlainText);
            if (width > 0)
                shaped.setTextWidth(width);
            shaped.prepare(QTransform(), font);
            found = entry->second.insert(key, shaped);
            ++m_nCount;
        }
        return found.value();
    }

private:
    static constexpr int kMaxTexts = 4000;
    std::vector<std::pair<QFont, QHash<QString, QStaticText>>> m_fonts;
    // Counts the texts of all fonts together, so it must go back to 0 whenever m_fonts is cleared.
    int m_nCount = 0;
};

bool paintsOnScreen(const QPainter& painter)
{
    const int type = painter.device() ? painter.device()->devType() : 0;
    return type == QInternal::Widget || type == QInternal::Pixmap;
}

ShapedTexts& shapedTexts()
{
    static ShapedTexts texts;
    return texts;
}

} // namespace

QString tr(const char* text) { return QCoreApplication::translate("RecordSheet", text); }

QString fileText(const std::string& text) { return fromFileText(text); }

QFont scaled(const QFont& font, qreal factor, bool bold)
{
    QFont result(font);
    // pixelSize() is -1 for a font sized in points, which is then scaled in points. Pixel sizes
    // are whole and at least 1, as Qt refuses 0: 13 at 0.85 is 11.05, so 11.
    if (font.pixelSize() > 0)
        result.setPixelSize(std::max(1, qRound(font.pixelSize() * factor)));
    else
        result.setPointSizeF(font.pointSizeF() * factor);
    result.setBold(bold);
    return result;
}

QFontMetricsF metricsOf(const QFont& font, const QPaintDevice* device)
{
    return device ? QFontMetricsF(font, device) : QFontMetricsF(font);
}

void drawLabel(QPainter& painter, const QRectF& rect, int flags, const QString& text)
{
    if (text.isEmpty())
        return;
    if (!paintsOnScreen(painter)) {
        painter.drawText(rect, flags, text);
        return;
    }
    const QStaticText& shaped = shapedTexts().of(painter.font(), text);
    const QSizeF size = shaped.size();
    qreal x = rect.left();
    // Without a matching flag the text stays at the left and top. Nothing is cut to the rectangle
    // here: a text 60 wide centred in 40 starts 10 before its left edge.
    if (flags & Qt::AlignRight)
        x = rect.right() - size.width();
    else if (flags & Qt::AlignHCenter)
        x = rect.center().x() - size.width() / 2;
    qreal y = rect.top();
    if (flags & Qt::AlignBottom)
        y = rect.bottom() - size.height();
    else if (flags & Qt::AlignVCenter)
        y = rect.center().y() - size.height() / 2;
    painter.drawStaticText(QPointF(x, y), shaped);
}

void drawWrapped(QPainter& painter, const QRectF& rect, const QString& text)
{
    if (!paintsOnScreen(painter)) {
        painter.drawText(rect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        return;
    }
    painter.drawStaticText(rect.topLeft(), shapedTexts().of(painter.font(), text, rect.width()));
}

MeasuredColumns measureColumns(const std::vector<TableColumn>& columns, const std::vector<std::vector<QString>>& rows,
                               const QFontMetricsF& metrics, const QFontMetricsF& bold)
{
    MeasuredColumns measured;
    for (const TableColumn& column : columns) {
        measured.headings.push_back(tr(std::string(column.heading).c_str()));
        measured.rightAligned.push_back(column.align == CellAlign::Right);
        measured.widths.push_back(bold.horizontalAdvance(measured.headings.back()));
    }
    for (const std::vector<QString>& cells : rows) {
        // The bold heading sets a column's least width and cells only widen it. Cells past the
        // last column are passed over.
        for (std::size_t i = 0; i < cells.size() && i < measured.widths.size(); ++i)
            measured.widths[i] = std::max(measured.widths[i], metrics.horizontalAdvance(cells[i]));
    }
    return measured;
}

void paintTitle(QPainter& painter, const SheetLayout& layout, const Colours& colours, const QRectF& rect,
                const QString& text)
{
    painter.setFont(layout.bold);
    painter.setPen(colours.ink);
    drawLabel(painter, rect, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.setPen(QPen(colours.frame, layout.pen));
    // Raised by one pen width so that the whole rule falls inside `rect`, which callers test
    // against the exposed area.
    painter.drawLine(QPointF(rect.left(), rect.bottom() - layout.pen),
                     QPointF(rect.right(), rect.bottom() - layout.pen));
}

} // namespace SheetDrawing
