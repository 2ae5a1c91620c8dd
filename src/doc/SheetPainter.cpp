#include "SheetPainter.h"

#include "FileText.h"
#include "ItemCatalogue.h"

#include <QColor>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QStaticText>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("RecordSheet", text); }

const char* const kLocationNames[kLocationCount] = {
    QT_TRANSLATE_NOOP("RecordSheet", "Head"),         QT_TRANSLATE_NOOP("RecordSheet", "Right Torso"),
    QT_TRANSLATE_NOOP("RecordSheet", "Centre Torso"), QT_TRANSLATE_NOOP("RecordSheet", "Left Torso"),
    QT_TRANSLATE_NOOP("RecordSheet", "Right Arm"),    QT_TRANSLATE_NOOP("RecordSheet", "Left Arm"),
    QT_TRANSLATE_NOOP("RecordSheet", "Right Leg"),    QT_TRANSLATE_NOOP("RecordSheet", "Left Leg"),
};

// The slot tables in three columns, the mech's left side on the left as in the diagram.
const std::vector<std::vector<int>> kSlotColumns = {{LA, LT, LL}, {HD, CT}, {RA, RT, RL}};

// The notes that say a construction rule is broken; the others describe the file.
constexpr std::string_view kRuleNotes[] = {"over-tonnage", "armor-over-max",     "too-few-heat-sinks", "jump-over-walk",
                                           "slots-over",   "weapon-not-mounted", "weapon-not-listed"};

QFont scaled(const QFont& font, qreal factor, bool bold)
{
    QFont result(font);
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

// Tenths of a ton as "12.5".
// Wide: a damaged file's unused weight may be the most negative 32-bit figure.
QString tons(long long tenths) { return QString::fromStdString(tonsText(tenths)); }

QString figure(const std::optional<int>& value) { return value ? QString::number(*value) : QStringLiteral("-"); }

// ItemName gives a code it cannot name as its number.
bool isBareNumber(const QString& text)
{
    const qsizetype start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (text.size() <= start)
        return false;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (!text.at(i).isDigit())
            return false;
    }
    return true;
}

// Shaping a text is most of what drawing it costs. On the screen each distinct text of each
// font is shaped once and kept, shared by every sheet (and forgotten wholesale past a bound);
// on other devices (a printer, an image of another resolution) texts are drawn directly.
class ShapedTexts {
public:
    // `width` above 0 wraps the text at that width.
    const QStaticText& of(const QFont& font, const QString& text, qreal width = -1)
    {
        if (m_nCount > kMaxTexts) {
            m_fonts.clear();
            m_nCount = 0;
        }
        auto entry =
            std::find_if(m_fonts.begin(), m_fonts.end(), [&font](const auto& kept) { return kept.first == font; });
        if (entry == m_fonts.end())
            entry = m_fonts.insert(m_fonts.end(), {font, {}});
        const QString key = width > 0 ? QString::number(width) + QChar(0x1f) + text : text;
        auto found = entry->second.find(key);
        if (found == entry->second.end()) {
            QStaticText shaped(text);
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

// One line of text placed in `rect` by the horizontal and vertical alignment in `flags`.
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

// Text wrapped at the width of `rect`, from its top left corner.
void drawWrapped(QPainter& painter, const QRectF& rect, const QString& text)
{
    if (!paintsOnScreen(painter)) {
        painter.drawText(rect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        return;
    }
    painter.drawStaticText(rect.topLeft(), shapedTexts().of(painter.font(), text, rect.width()));
}

QColor mix(const QColor& a, const QColor& b, qreal towardB)
{
    const auto blend = [towardB](qreal x, qreal y) { return x + (y - x) * towardB; };
    return QColor::fromRgbF(float(blend(a.redF(), b.redF())), float(blend(a.greenF(), b.greenF())),
                            float(blend(a.blueF(), b.blueF())));
}

// The palette's colours for each part of the sheet.
struct Colours {
    QColor paper, ink, dim, frame, band, stripe, armour, armourEdge, spanFill, spanEdge;
    QColor warnFill, warnEdge, warnInk, caution, good;

    explicit Colours(const QPalette& palette)
    {
        paper = palette.color(QPalette::Base);
        ink = palette.color(QPalette::Text);
        const QColor highlight = palette.color(QPalette::Highlight);
        const bool dark = paper.lightnessF() < 0.5;
        dim = mix(ink, paper, 0.5);
        frame = mix(ink, paper, 0.55);
        band = mix(ink, paper, 0.88);
        stripe = mix(ink, paper, 0.96);
        armour = mix(highlight, paper, dark ? 0.45 : 0.6);
        armourEdge = mix(highlight, ink, 0.2);
        spanFill = mix(highlight, paper, dark ? 0.75 : 0.86);
        spanEdge = mix(highlight, paper, 0.35);
        const QColor red = dark ? QColor(240, 90, 80) : QColor(200, 40, 30);
        warnEdge = red;
        warnFill = mix(red, paper, 0.6);
        warnInk = dark ? QColor(255, 130, 120) : QColor(180, 30, 20);
        caution = dark ? QColor(240, 180, 40) : QColor(215, 145, 0);
        good = dark ? QColor(80, 190, 110) : QColor(30, 140, 60);
    }
};

int severityOf(std::string_view id)
{
    return std::find(std::begin(kRuleNotes), std::end(kRuleNotes), id) != std::end(kRuleNotes) ? 2 : 1;
}

SheetLocationFigures figuresOf(const SheetLocation& location, int index)
{
    SheetLocationFigures figures;
    figures.id = QString::fromLatin1(kLocationIds[std::size_t(index)].data(),
                                     qsizetype(kLocationIds[std::size_t(index)].size()));
    figures.name = tr(kLocationNames[index]);
    figures.front = QString::number(location.armorFront);
    figures.rear = QString::number(location.armorRear);
    figures.structure = figure(location.structure);
    figures.maxArmor = figure(location.maxArmor);
    if (location.maxArmor && *location.maxArmor > 0) {
        const int armour = location.armorFront + location.armorRear;
        figures.overMax = armour > *location.maxArmor;
        figures.fill = std::clamp(double(armour) / double(*location.maxArmor), 0.0, 1.0);
    }
    return figures;
}

// The schematic mech: head on top, torsos in the middle, arms outside them, legs below; the
// left side on the left, as the pilot sees it.
void layOutDiagram(SheetLayout& layout, const QFontMetricsF& metrics, QPointF topLeft)
{
    const qreal line = layout.line;
    const qreal pad = line * 0.3;
    const qreal width = std::max({metrics.horizontalAdvance(QStringLiteral("888 | 88")),
                                  metrics.horizontalAdvance(QStringLiteral("max 888")), line * 3.5})
                        + 2 * pad;
    const qreal height = 4 * line + 2 * pad;
    const qreal gap = line * 0.35;
    const qreal column = width + gap;
    const qreal x = topLeft.x();
    const qreal torsoTop = topLeft.y() + height + gap;

    auto place = [&layout](int location, qreal left, qreal top, qreal w, qreal h) {
        layout.locations[std::size_t(location)].shape = QRectF(left, top, w, h);
    };
    place(HD, x + 2 * column + width * 0.1, topLeft.y(), width * 0.8, height);
    place(LA, x, torsoTop + line, width, height + line * 1.6);
    place(LT, x + column, torsoTop, width, height + line);
    place(CT, x + 2 * column, torsoTop, width, height + line * 2.2);
    place(RT, x + 3 * column, torsoTop, width, height + line);
    place(RA, x + 4 * column, torsoTop + line, width, height + line * 1.6);
    const qreal legTop = torsoTop + height + line + gap;
    place(LL, x + column, legTop, width, height + line * 1.8);
    place(RL, x + 3 * column, legTop, width, height + line * 1.8);
    layout.diagram = QRectF(topLeft, QPointF(x + 5 * column - gap, legTop + height + line * 1.8));
}

void layOutInfo(SheetLayout& layout, const RecordSheet& sheet)
{
    std::vector<SheetLine> movement = {
        {tr("Walking"), QString::number(sheet.walk), false},
        {tr("Running"), figure(sheet.run), false},
    };
    if (sheet.sprint)
        movement.push_back({tr("Sprinting (MASC)"), QString::number(*sheet.sprint), false});
    movement.push_back({tr("Jumping"), QString::number(sheet.jump), false});

    const QString sinks =
        sheet.doubleHeatSinks ? tr("%1 double").arg(sheet.heatSinkCount) : QString::number(sheet.heatSinkCount);
    const QString engine = sheet.engineXl ? tr("%1 XL").arg(sheet.engineRating) : QString::number(sheet.engineRating);
    const bool over = sheet.freeTons < 0;

    layout.infoSections = {
        {tr("Movement points"), movement},
        {tr("Heat"),
         {{tr("Heat sinks"), sinks, false}, {tr("Dissipation"), QString::number(sheet.heatDissipation), false}}},
        {tr("Weight"),
         {{tr("Tonnage"), tr("%1 t").arg(sheet.tonnage), false},
          {tr("Engine rating"), engine, false},
          {tr("Total"), tr("%1 t").arg(tons(sheet.totalTons)), over},
          {over ? tr("Over by") : tr("Free"), tr("%1 t").arg(tons(std::llabs(sheet.freeTons))), over},
          {tr("Slots used"), QString::number(sheet.totalSlots), false},
          {tr("Slots free"), QString::number(sheet.freeSlots), sheet.freeSlots < 0}}},
    };
}

qreal infoWidth(const SheetLayout& layout, const QFontMetricsF& metrics, const QFontMetricsF& boldMetrics)
{
    qreal widest = 0;
    for (const SheetInfoSection& section : layout.infoSections) {
        widest = std::max(widest, boldMetrics.horizontalAdvance(section.title));
        for (const SheetLine& line : section.lines)
            widest = std::max(widest, metrics.horizontalAdvance(line.label) + metrics.horizontalAdvance(line.value)
                                          + layout.line * 1.5);
    }
    return std::max(widest, layout.line * 9);
}

qreal infoHeight(const SheetLayout& layout)
{
    qreal height = 0;
    for (const auto& section : layout.infoSections)
        height += layout.line * 1.5 + qreal(section.lines.size()) * layout.line * 1.15 + layout.line * 0.5;
    return height;
}

std::vector<SheetSlotRow> slotRowsOf(const SheetLocation& location)
{
    std::vector<SheetSlotRow> rows;
    if (location.shownSlots <= 0) {
        SheetSlotRow none;
        none.text = tr("no slots");
        none.empty = true;
        rows.push_back(none);
        return rows;
    }
    for (int slot = 0; slot < location.shownSlots; ++slot) {
        const int16_t code = location.slots[std::size_t(slot)];
        SheetSlotRow row;
        row.text = fromFileText(slotText(code));
        row.empty = code == ItemCode::Empty;
        row.unknown = !row.empty && isBareNumber(row.text);
        const bool continues = slot > 0 && code != ItemCode::Empty && code == location.slots[std::size_t(slot - 1)]
                               && ItemCode::spansSlots(code);
        row.span = continues ? 0 : 1;
        rows.push_back(row);
    }
    // The first row of each item counts the rows it covers.
    for (std::size_t i = rows.size(); i-- > 0;) {
        if (rows[i].span == 0 && i > 0) {
            std::size_t first = i;
            while (first > 0 && rows[first].span == 0)
                --first;
            rows[first].span = int(i - first + 1);
            i = first;
        }
    }
    return rows;
}

void layOutSlots(SheetLayout& layout, const RecordSheet& sheet, const QFontMetricsF& metrics, qreal top,
                 qreal minimumWidth)
{
    const qreal line = layout.line;
    const qreal pad = line * 0.3;
    qreal widestName = line * 6;
    std::array<std::vector<SheetSlotRow>, kLocationCount> rows;
    for (int location = 0; location < kLocationCount; ++location) {
        rows[std::size_t(location)] = slotRowsOf(sheet.locations[std::size_t(location)]);
        for (const SheetSlotRow& row : rows[std::size_t(location)])
            widestName = std::max(widestName, metrics.horizontalAdvance(row.text));
    }
    const qreal numberWidth = metrics.horizontalAdvance(QStringLiteral("12")) + 2 * pad;
    layout.slotNumberWidth = numberWidth;
    const qreal gap = line * 0.9;
    qreal columnWidth = numberWidth + std::min(widestName, line * 14) + 3 * pad;
    columnWidth = std::max(columnWidth, (minimumWidth - 2 * gap) / 3);
    const qreal rowHeight = line * 1.1;

    for (std::size_t column = 0; column < kSlotColumns.size(); ++column) {
        const qreal left = layout.slotsTitle.left() + qreal(column) * (columnWidth + gap);
        qreal y = top;
        for (int location : kSlotColumns[column]) {
            SheetSlotBlock block;
            block.location = location;
            block.noSlots = sheet.locations[std::size_t(location)].shownSlots <= 0;
            block.title = QRectF(left, y, columnWidth, line * 1.3);
            y = block.title.bottom();
            for (SheetSlotRow& row : rows[std::size_t(location)]) {
                row.rect = QRectF(left, y, columnWidth, rowHeight);
                row.shown = metrics.elidedText(row.text, Qt::ElideRight, columnWidth - numberWidth - 2 * pad);
                y += rowHeight;
                block.rows.push_back(row);
            }
            layout.slotBlocks.push_back(std::move(block));
            y += gap * 0.8;
        }
    }
    layout.slotsTitle.setWidth(3 * columnWidth + 2 * gap);
}

qreal slotsBottom(const SheetLayout& layout)
{
    qreal bottom = layout.slotsTitle.bottom();
    for (const SheetSlotBlock& block : layout.slotBlocks)
        bottom = std::max(bottom, block.rows.empty() ? block.title.bottom() : block.rows.back().rect.bottom());
    return bottom;
}

void layOutNotes(SheetLayout& layout, const RecordSheet& sheet, const QFontMetricsF& metrics, qreal left, qreal top,
                 qreal width)
{
    const qreal line = layout.line;
    const qreal indent = line * 1.5;
    qreal y = top;
    auto add = [&](const QString& text, int severity) {
        const QRectF bounds = metrics.boundingRect(QRectF(left + indent, y, width - indent, line * 100),
                                                   Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        const qreal height = std::max(line, bounds.height()) + line * 0.35;
        layout.notes.push_back({text, severity, QRectF(left, y, width, height)});
        y += height;
    };
    if (sheet.notes.empty())
        add(tr("No construction notes"), 0);
    for (const ConstructionNote& note : sheet.notes)
        add(fromFileText(note.text), severityOf(note.id));
}

// Section titles: bold text over a thin rule.
void paintTitle(QPainter& painter, const SheetLayout& layout, const Colours& colours, const QRectF& rect,
                const QString& text)
{
    painter.setFont(layout.bold);
    painter.setPen(colours.ink);
    drawLabel(painter, rect, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.setPen(QPen(colours.frame, layout.pen));
    painter.drawLine(QPointF(rect.left(), rect.bottom() - layout.pen),
                     QPointF(rect.right(), rect.bottom() - layout.pen));
}

void paintLocation(QPainter& painter, const SheetLayout& layout, const Colours& colours,
                   const SheetLocationFigures& figures)
{
    const QRectF shape = figures.shape;
    const qreal radius = layout.line * 0.35;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(figures.overMax ? colours.warnFill : colours.stripe);
    painter.drawRoundedRect(shape, radius, radius);
    if (!figures.overMax && figures.fill > 0) {
        // The armour fills the shape from the bottom up, as a liquid fills a vessel.
        painter.save();
        const qreal height = shape.height() * figures.fill;
        painter.setClipRect(QRectF(shape.left(), shape.bottom() - height, shape.width(), height), Qt::IntersectClip);
        painter.setBrush(colours.armour);
        painter.drawRoundedRect(shape, radius, radius);
        painter.restore();
    }
    painter.setPen(figures.overMax ? QPen(colours.warnEdge, layout.pen * 2) : QPen(colours.frame, layout.pen));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(shape, radius, radius);
    painter.restore();

    const qreal line = layout.line;
    const qreal top = shape.top() + line * 0.3;
    auto row = [&](int index, const QString& text) {
        drawLabel(painter, QRectF(shape.left(), top + index * line, shape.width(), line), Qt::AlignCenter, text);
    };
    painter.setPen(colours.ink);
    painter.setFont(layout.bold);
    row(0, figures.id);
    painter.setFont(layout.font);
    row(1, figures.front + QStringLiteral(" | ") + figures.rear);
    row(2, QStringLiteral("IS ") + figures.structure);
    if (figures.overMax) {
        painter.setPen(colours.warnInk);
        painter.setFont(layout.bold);
    }
    row(3, QStringLiteral("max ") + figures.maxArmor);
}

void paintInfo(QPainter& painter, const SheetLayout& layout, const Colours& colours)
{
    const qreal line = layout.line;
    qreal y = layout.infoRect.top();
    for (const SheetInfoSection& section : layout.infoSections) {
        paintTitle(painter, layout, colours, QRectF(layout.infoRect.left(), y, layout.infoRect.width(), line * 1.3),
                   section.title);
        y += line * 1.5;
        painter.setFont(layout.font);
        for (const SheetLine& entry : section.lines) {
            const QRectF rect(layout.infoRect.left(), y, layout.infoRect.width(), line * 1.15);
            painter.setPen(colours.dim);
            drawLabel(painter, rect, Qt::AlignLeft | Qt::AlignVCenter, entry.label);
            painter.setPen(entry.warning ? colours.warnInk : colours.ink);
            drawLabel(painter, rect, Qt::AlignRight | Qt::AlignVCenter, entry.value);
            y += line * 1.15;
        }
        y += line * 0.5;
    }
}

void paintSlotBlock(QPainter& painter, const SheetLayout& layout, const Colours& colours, const SheetSlotBlock& block)
{
    const qreal line = layout.line;
    const qreal pad = line * 0.3;
    painter.fillRect(block.title, colours.band);
    painter.setPen(colours.ink);
    painter.setFont(layout.bold);
    drawLabel(painter, block.title.adjusted(pad, 0, -pad, 0), Qt::AlignLeft | Qt::AlignVCenter,
              tr(kLocationNames[block.location]));
    painter.setFont(layout.font);
    painter.setPen(colours.dim);
    drawLabel(painter, block.title.adjusted(pad, 0, -pad, 0), Qt::AlignRight | Qt::AlignVCenter,
              QString::fromLatin1(kLocationIds[std::size_t(block.location)].data(), 2));
    if (block.rows.empty())
        return;

    const qreal numberWidth = layout.slotNumberWidth;
    for (std::size_t i = 1; i < block.rows.size(); i += 2)
        painter.fillRect(block.rows[i].rect, colours.stripe);
    painter.setPen(colours.dim);
    for (std::size_t i = 0; i < block.rows.size() && !block.noSlots; ++i) {
        const QRectF& rect = block.rows[i].rect;
        drawLabel(painter, QRectF(rect.left(), rect.top(), numberWidth - pad, rect.height()),
                  Qt::AlignRight | Qt::AlignVCenter, QString::number(i + 1));
    }

    // The rules' halves of a twelve-slot location.
    if (block.rows.size() == kSlotsPerLocation) {
        painter.setPen(QPen(colours.frame, layout.pen));
        const qreal y = block.rows[kSlotsPerLocation / 2].rect.top();
        painter.drawLine(QPointF(block.title.left(), y), QPointF(block.title.right(), y));
    }

    for (const SheetSlotRow& row : block.rows) {
        const QRectF name(row.rect.left() + numberWidth, row.rect.top(), row.rect.width() - numberWidth,
                          row.rect.height());
        if (row.span > 1) {
            // One item over several slots: a tinted box across all of them, named once.
            const QRectF box(name.left(), name.top() + layout.pen, name.width() - layout.pen,
                             name.height() * row.span - 2 * layout.pen);
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(QPen(colours.spanEdge, layout.pen));
            painter.setBrush(colours.spanFill);
            painter.drawRoundedRect(box, pad, pad);
            painter.restore();
        }
        if (row.span == 0)
            continue;
        painter.setPen(row.empty ? colours.dim : row.unknown ? colours.warnInk : colours.ink);
        drawLabel(painter, name.adjusted(pad, 0, -pad, 0), Qt::AlignLeft | Qt::AlignVCenter, row.shown);
    }

    painter.setPen(QPen(colours.frame, layout.pen));
    painter.drawRect(QRectF(block.title.topLeft(), block.rows.back().rect.bottomRight()));
}

void paintIcon(QPainter& painter, const SheetLayout& layout, const Colours& colours, const QRectF& rect, int severity)
{
    const qreal size = layout.line * 0.9;
    const QRectF icon(rect.left(), rect.top() + (layout.line - size) / 2, size, size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    if (severity == 1) {
        const QPointF corners[3] = {{icon.center().x(), icon.top()}, icon.bottomRight(), icon.bottomLeft()};
        painter.setBrush(colours.caution);
        painter.drawPolygon(corners, 3);
    } else {
        painter.setBrush(severity == 2 ? colours.warnEdge : colours.good);
        painter.drawEllipse(icon);
    }
    painter.setBrush(Qt::NoBrush);
    if (severity == 0) {
        QPen tick(Qt::white, layout.pen * 1.8);
        tick.setCapStyle(Qt::RoundCap);
        tick.setJoinStyle(Qt::RoundJoin);
        painter.setPen(tick);
        const QPointF points[3] = {{icon.left() + size * 0.25, icon.top() + size * 0.52},
                                   {icon.left() + size * 0.43, icon.top() + size * 0.7},
                                   {icon.left() + size * 0.76, icon.top() + size * 0.32}};
        painter.drawPolyline(points, 3);
    } else {
        painter.setPen(severity == 1 ? QColor(30, 30, 30) : QColor(Qt::white));
        painter.setFont(layout.bold);
        drawLabel(painter, icon.adjusted(0, severity == 1 ? size * 0.15 : 0, 0, 0), Qt::AlignCenter,
                  QStringLiteral("!"));
    }
    painter.restore();
}

void paintNotes(QPainter& painter, const SheetLayout& layout, const Colours& colours)
{
    const qreal indent = layout.line * 1.5;
    for (const SheetNoteLine& note : layout.notes) {
        paintIcon(painter, layout, colours, note.rect, note.severity);
        painter.setFont(layout.font);
        painter.setPen(colours.ink);
        drawWrapped(painter, note.rect.adjusted(indent, 0, 0, 0), note.text);
    }
}

} // namespace

SheetLayout layoutRecordSheet(const RecordSheet& sheet, const QFont& font, const QPaintDevice* device)
{
    SheetLayout layout;
    layout.font = font;
    layout.bold = scaled(font, 1.0, true);
    layout.small = scaled(font, 0.85, false);
    const QFontMetricsF metrics = metricsOf(layout.font, device);
    const QFontMetricsF boldMetrics = metricsOf(layout.bold, device);
    const QFontMetricsF smallMetrics = metricsOf(layout.small, device);
    const qreal line = metrics.height();
    layout.line = line;
    layout.pen = std::max<qreal>(1.0, line / 16);
    const qreal margin = line * 0.8;
    const qreal gap = line * 1.2;

    const QString name = fromFileText(sheet.variantName).trimmed();
    const QString chassis = fromFileText(sheet.chassisName).trimmed();
    // The chassis and tonnage; the name goes before them once the sheet's width is known.
    QString headingTail = tr("%1 tons").arg(sheet.tonnage);
    if (!chassis.isEmpty())
        headingTail = chassis + QStringLiteral(", ") + headingTail;
    if (!name.isEmpty())
        headingTail = QStringLiteral(" \u2014 ") + headingTail;
    layout.headingFont = scaled(font, 1.25, true);
    const qreal headingHeight = metricsOf(layout.headingFont, device).height() * 1.3;
    layout.headingRect = QRectF(margin, margin, 0, headingHeight);

    const qreal top = layout.headingRect.bottom() + line * 0.6;
    layout.diagramTitle = QRectF(margin, top, 0, line * 1.3);
    layOutDiagram(layout, metrics, QPointF(margin, layout.diagramTitle.bottom() + line * 0.4));
    layout.diagramTitle.setWidth(layout.diagram.width());
    for (int location = 0; location < kLocationCount; ++location) {
        const QRectF shape = layout.locations[std::size_t(location)].shape;
        layout.locations[std::size_t(location)] = figuresOf(sheet.locations[std::size_t(location)], location);
        layout.locations[std::size_t(location)].shape = shape;
    }
    layout.legendText = tr("front | rear armour, IS internal structure, max the most armour; the fill shows the "
                           "armour against its maximum");
    const QRectF legendBounds = smallMetrics.boundingRect(
        QRectF(margin, layout.diagram.bottom() + line * 0.4, layout.diagram.width(), line * 10),
        Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, layout.legendText);
    layout.legend = QRectF(margin, layout.diagram.bottom() + line * 0.4, layout.diagram.width(), legendBounds.height());

    layOutInfo(layout, sheet);
    const qreal infoLeft = layout.diagram.right() + gap;
    layout.infoRect = QRectF(infoLeft, top, infoWidth(layout, metrics, boldMetrics), infoHeight(layout));

    const qreal upperRight = layout.infoRect.right();
    const qreal slotsTop = std::max(layout.legend.bottom(), layout.infoRect.bottom()) + gap * 0.6;
    layout.slotsTitle = QRectF(margin, slotsTop, 0, line * 1.3);
    layOutSlots(layout, sheet, metrics, layout.slotsTitle.bottom() + line * 0.4, upperRight - margin);

    const qreal right = std::max(upperRight, layout.slotsTitle.right());
    const qreal width = right - margin;
    layout.headingRect.setWidth(width);
    // A long name (the file allows 50 characters) is shortened, never the chassis and tonnage
    // after it; the report beside the sheet shows it whole.
    const QFontMetricsF headingMetrics = metricsOf(layout.headingFont, device);
    const qreal nameRoom = width - headingMetrics.horizontalAdvance(headingTail);
    layout.heading =
        (name.isEmpty() ? QString() : headingMetrics.elidedText(name, Qt::ElideRight, nameRoom)) + headingTail;
    layout.infoRect.setRight(right);
    if (layout.slotsTitle.width() < width)
        layout.slotsTitle.setWidth(width);
    layout.notesTitle = QRectF(margin, slotsBottom(layout) + gap * 0.6, width, line * 1.3);
    layOutNotes(layout, sheet, metrics, margin, layout.notesTitle.bottom() + line * 0.4, width);

    const qreal bottom = layout.notes.empty() ? layout.notesTitle.bottom() : layout.notes.back().rect.bottom();
    layout.size = QSizeF(right + margin, bottom + margin);
    return layout;
}

void paintRecordSheet(QPainter& painter, QPointF origin, const SheetLayout& layout, const QPalette& palette,
                      const QRectF& exposed)
{
    const Colours colours(palette);
    const auto shows = [&exposed](const QRectF& part) { return exposed.isEmpty() || exposed.intersects(part); };
    painter.save();
    painter.translate(origin);
    // Straight lines and bands are drawn on whole pixels; only the rounded shapes and the
    // icons are smoothed, which is also what keeps a repaint quick.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    painter.setFont(layout.headingFont);
    painter.setPen(colours.ink);
    drawLabel(painter, layout.headingRect, Qt::AlignLeft | Qt::AlignVCenter, layout.heading);
    painter.setPen(QPen(colours.ink, layout.pen * 1.5));
    painter.drawLine(layout.headingRect.bottomLeft(), layout.headingRect.bottomRight());

    paintTitle(painter, layout, colours, layout.diagramTitle, tr("Armour"));
    if (shows(layout.diagram)) {
        for (const SheetLocationFigures& figures : layout.locations)
            paintLocation(painter, layout, colours, figures);
    }
    painter.setFont(layout.small);
    painter.setPen(colours.dim);
    drawWrapped(painter, layout.legend, layout.legendText);

    if (shows(layout.infoRect))
        paintInfo(painter, layout, colours);

    paintTitle(painter, layout, colours, layout.slotsTitle, tr("Critical slots"));
    for (const SheetSlotBlock& block : layout.slotBlocks) {
        if (shows(QRectF(block.title.topLeft(), block.rows.back().rect.bottomRight())))
            paintSlotBlock(painter, layout, colours, block);
    }

    paintTitle(painter, layout, colours, layout.notesTitle, tr("Construction notes"));
    paintNotes(painter, layout, colours);
    painter.restore();
}

QSize recordSheetSize(const RecordSheet& sheet, const QFont& font) { return recordSheetSize(sheet, font, nullptr); }

QSize recordSheetSize(const RecordSheet& sheet, const QFont& font, const QPaintDevice* device)
{
    const QSizeF size = layoutRecordSheet(sheet, font, device).size;
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

void paintRecordSheet(QPainter& painter, const QRect& area, const RecordSheet& sheet, const QFont& font,
                      const QPalette& palette)
{
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.fillRect(area, palette.color(QPalette::Base));
    paintRecordSheet(painter, area.topLeft(), layoutRecordSheet(sheet, font, painter.device()), palette);
    painter.restore();
}
