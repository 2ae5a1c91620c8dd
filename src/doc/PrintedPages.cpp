/*
 * Lays out a print job and paints it page by page. The constructor does all the layout: it cuts
 * the variants into pages, puts the roster's pages in front of them and numbers the whole, and
 * painting then only reads the result. Page positions are in units of kUnitsPerInch, which
 * paintPage scales to the device; the roster and the variants' bodies have a further scale of
 * their own. The report is drawn again from its variant at painting time, so the variants must
 * stay alive and unchanged until the last page is done.
 */
#include "PrintedPages.h"

#include "FileText.h"
#include "MechVariant.h"
#include "PainterSurface.h"
#include "Product.h"
#include "RecordSheet.h"
#include "ReportFont.h"
#include "ReportGeometry.h"
#include "RosterTable.h"
#include "SheetDrawing.h"
#include "SheetPainter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

// Fixed colours keep the paper black on white whatever theme the screen uses.
QPalette PrintedPages::printPalette()
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // The arguments go window text, button, light, dark, mid, text, bright text, base, window.
    QPalette palette(black, white, white, QColor(0x80, 0x80, 0x80), QColor(0xc0, 0xc0, 0xc0), black, black, white,
                     white);
    palette.setColor(QPalette::PlaceholderText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Highlight, QColor(0x30, 0x60, 0xc0));
    palette.setColor(QPalette::HighlightedText, white);
    palette.setColor(QPalette::AlternateBase, QColor(0xf0, 0xf0, 0xf0));
    palette.setColor(QPalette::ToolTipBase, white);
    palette.setColor(QPalette::ToolTipText, black);
    return palette;
}

// Paper takes the faces' own outlines and advances: hinting is for a screen's pixels, and
// working it out at a printer's resolution is most of what measuring a page would cost.
QFont PrintedPages::paperReportFont()
{
    QFont font = reportFont();
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The size is in pixels because paintPage scales the painter: a point size would have the device's
// resolution applied a second time.
QFont PrintedPages::headerFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(12);
    return font;
}

QFont PrintedPages::sheetFont()
{
    QFont font = headerFont();
    font.setPixelSize(12);
    return font;
}

PrintedPages::~PrintedPages() = default;

// The painter must already be active on the target device, since its resolution and size decide
// the layout. The order is fixed: the roster needs the variants' page counts, and numbers can be
// given only once the roster's pages stand in front.
PrintedPages::PrintedPages(QPainter& painter, const QList<PrintSource>& sources) : m_sources(sources)
{
    const QPaintDevice* device = painter.device();
    const int dpi = device ? device->logicalDpiY() : int(PageLayout::kUnitsPerInch);
    // Device pixels per page unit: were kUnitsPerInch 96, a 1200 dpi printer would give 12.5. A
    // resolution of 0 or less falls back to 1, which keeps the divisions below valid.
    m_deviceScale = dpi > 0 ? double(dpi) / PageLayout::kUnitsPerInch : 1.0;
    if (device)
        m_printable = {device->width() / m_deviceScale, device->height() / m_deviceScale};
    m_body = pageBody(m_printable);
    layOutVariants(painter);
    layOutRoster(painter.device());
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i].number = int(i) + 1;
}

namespace {

// On paper nothing is drawn smaller than the sheet's font: the body is scaled down instead.
SheetForm paperForm(SheetShape shape, qreal width = 0) { return {shape, width, false}; }

// Takes `excess` off the widest of the text columns (the left-aligned ones), as far as the
// next widest at a time, none below `floor`: the figures are never shortened.
void shortenWidest(std::vector<double>& widths, const std::vector<bool>& rightAligned, double excess, double floor)
{
    // With text columns of 100, 80 and 40, an excess of 30 and a floor of 20, the first pass cuts
    // 100 to 80. The two equal columns then lose 0.5 in turn and end at 75 and 75.5, where the 0.5
    // still left over is ignored.
    while (excess > 0.5) {
        std::size_t widest = widths.size();
        double next = floor;
        for (std::size_t i = 0; i < widths.size(); ++i) {
            if (rightAligned[i])
                continue;
            // When a wider column takes over, the one it displaces becomes a candidate for the
            // next widest.
            if (widest == widths.size() || widths[i] > widths[widest]) {
                if (widest != widths.size())
                    next = std::max(next, widths[widest]);
                widest = i;
            } else {
                next = std::max(next, widths[i]);
            }
        }
        // With no text column, or all of them at the floor, the rest of the excess stays and the
        // table remains too wide.
        if (widest == widths.size() || widths[widest] <= floor)
            return;
        // The minimum step of 0.5 keeps the loop moving when two columns tie, where the distance
        // to the next widest is 0.
        const double cut = std::min({excess, widths[widest] - floor, std::max(0.5, widths[widest] - next)});
        widths[widest] -= cut;
        excess -= cut;
    }
}

SheetMeasure measureOf(const SheetLayout& layout)
{
    return {layout.size.width(), layout.size.height(), layout.tallestPart()};
}

} // namespace

// Works in two passes, as one scale and one arrangement serve the whole job: every variant is
// measured first, and only then is each sheet laid out at its final width and cut into pages.
void PrintedPages::layOutVariants(QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    painter.save();
    painter.setFont(paperReportFont());
    // The report measured in the font it is painted in, so the column it needs is the one
    // it gets; the sheet at its narrowest in both its forms, on this device.
    m_variants.resize(std::size_t(m_sources.size()));
    std::vector<VariantMeasure> measures;
    for (int i = 0; i < m_sources.size(); ++i) {
        Variant& variant = m_variants[std::size_t(i)];
        // A source without a variant still adds its default measure, which keeps `measures` in
        // step with m_sources; it gets no pages below.
        if (MechVariant* source = m_sources[i].variant) {
            variant.sheet = buildRecordSheet(*source);
            variant.measure.reportWidth = reportWidth(*source, painter.fontMetrics());
            // Read after reportWidth, which has just drawn the whole report. A negative count is
            // taken as no lines.
            variant.measure.lineCount = std::max(0, int(source->m_nLineCount));
            variant.measure.beside =
                measureOf(layoutRecordSheet(variant.sheet, sheetFont(), device, paperForm(SheetShape::Tall)));
            variant.measure.below =
                measureOf(layoutRecordSheet(variant.sheet, sheetFont(), device, paperForm(SheetShape::Wide)));
        }
        measures.push_back(variant.measure);
    }
    painter.restore();

    // Report and sheet share the scale, so the smaller of their fonts sets how far it may go down.
    const double smallestPoints =
        std::min(paperReportFont().pixelSize(), sheetFont().pixelSize()) / PageLayout::kUnitsPerPoint;
    m_job = chooseJobScale(measures, m_body, smallestScale(smallestPoints));
    const SheetShape shape = m_job.arrangement == PageArrangement::SideBySide ? SheetShape::Tall : SheetShape::Wide;
    for (int i = 0; i < m_sources.size(); ++i) {
        Variant& variant = m_variants[std::size_t(i)];
        if (!m_sources[i].variant)
            continue;
        // The sheet takes the width its column has, so that every page's body is as wide as
        // the paper allows.
        variant.layout =
            layoutRecordSheet(variant.sheet, sheetFont(), device,
                              paperForm(shape, sheetColumnWidth(m_job, m_body, variant.measure.reportWidth)));
        // An index into m_pages as it stands before the roster is inserted; layOutRoster shifts it
        // afterwards.
        variant.firstPage = int(m_pages.size());
        const std::vector<double> breaks(variant.layout.breaks.begin(), variant.layout.breaks.end());
        for (const VariantPage& laid :
             layOutVariant(variant.measure, breaks, variant.layout.size.height(), m_job, m_body)) {
            Page page;
            page.source = i;
            page.continued = laid.continued;
            page.firstLine = laid.firstLine;
            page.lineCount = laid.lineCount;
            if (laid.lineCount > 0)
                page.reportRect =
                    QRectF(0, 0, variant.measure.reportWidth, ReportGeometry::linesHeight(laid.lineCount));
            if (laid.sheet) {
                // sheetPart is in the sheet's own coordinates and sheetAt is where its corner
                // lands in the page body; paintVariantBody brings the two together.
                page.sheetPart =
                    QRectF(0, laid.sheet->top, variant.layout.size.width(), laid.sheet->bottom - laid.sheet->top);
                page.sheetAt = QPointF(laid.sheet->x, laid.sheet->y);
            }
            m_pages.push_back(page);
        }
    }
}

void PrintedPages::layOutRoster(const QPaintDevice* device)
{
    if (!jobHasRoster(int(m_sources.size())))
        return;
    std::vector<VariantRow> rows;
    rows.reserve(std::size_t(m_sources.size()));
    for (const PrintSource& source : m_sources) {
        // A source without a variant still gets a row, holding just its file name.
        VariantRow row;
        row.file = source.fileName.toStdString();
        rows.push_back(source.variant ? variantRowOf(row.file, *source.variant) : row);
    }

    // Measured with the widest page number the job can have; the numbers come once the
    // roster's own pages are known.
    const QFont font = sheetFont();
    QFont bold = font;
    bold.setBold(true);
    const QFontMetricsF metrics(font, device);
    const QFontMetricsF boldMetrics(bold, device);
    const double line = metrics.height();
    const double pad = line * 0.4;
    // With at least one row to a page, the roster takes no more pages than there are sources. So
    // 12 files with 30 pages are measured as if each began on page 42, which no real number
    // exceeds.
    std::vector<int> widest(std::size_t(m_sources.size()), int(m_pages.size()) + int(m_sources.size()));
    RosterTable table = rosterTable(rows, widest);
    std::vector<std::vector<QString>> cells;
    cells.reserve(table.rows.size());
    for (const std::vector<std::string>& row : table.rows) {
        cells.emplace_back();
        for (const std::string& cell : row)
            cells.back().push_back(QString::fromStdString(cell));
    }
    SheetDrawing::MeasuredColumns measured = SheetDrawing::measureColumns(table.columns, cells, metrics, boldMetrics);
    m_roster.headings = std::move(measured.headings);
    m_roster.rightAligned = std::move(measured.rightAligned);
    std::vector<double> widths(measured.widths.begin(), measured.widths.end());

    // Drawn smaller when it is wider than the page, down to 7 pt; past that its texts are
    // shortened, the widest first.
    double natural = 0;
    for (const double width : widths)
        natural += width + 2 * pad;
    // A body 600 wide and a table of 800 give 0.75, unless the smallest readable scale is larger;
    // a narrow table grows to kLargestScale at most.
    m_roster.scale = std::clamp(m_body.width / natural, smallestScale(font.pixelSize() / PageLayout::kUnitsPerPoint),
                                PageLayout::kLargestScale);
    // Dividing by the scale turns the body's width into the table's units. At a smallest scale of
    // 0.75, a table of 1000 has room for 800 and must lose 200; a table that fits has no excess
    // and keeps its widths.
    shortenWidest(widths, m_roster.rightAligned, natural - m_body.width / m_roster.scale, line * 3);
    double x = 0;
    for (const double width : widths) {
        // Each pair is the left and right edge of the text itself, with the padding outside it.
        m_roster.columns.emplace_back(x + pad, x + pad + width);
        x += width + 2 * pad;
    }
    m_roster.headingHeight = line * 1.6;
    m_roster.rowHeight = line * 1.3;

    // The row heights are unscaled, so the body is handed over in the same unscaled units.
    const RosterPlan plan = planRoster(int(rows.size()), m_roster.headingHeight, m_roster.rowHeight,
                                       {m_body.width / m_roster.scale, m_body.height / m_roster.scale});
    std::vector<int> pagesPerVariant;
    for (std::size_t i = 0; i < m_variants.size(); ++i) {
        const int end = i + 1 < m_variants.size() ? m_variants[i + 1].firstPage : int(m_pages.size());
        pagesPerVariant.push_back(end - m_variants[i].firstPage);
    }
    // Only the page numbers change from here on; the columns and the plan keep what was measured
    // above.
    const std::vector<int> starts = startPages(plan.pageCount, pagesPerVariant);
    table = rosterTable(rows, starts);
    m_roster.title = QString::fromStdString(table.title);
    for (const std::vector<std::string>& cells : table.rows) {
        std::vector<QString> shown;
        for (std::size_t i = 0; i < cells.size() && i < m_roster.columns.size(); ++i) {
            // Shortened only when it was: a text exactly as wide as its column stays whole.
            const QString text = QString::fromStdString(cells[i]);
            const double room = m_roster.columns[i].second - m_roster.columns[i].first;
            shown.push_back(
                metrics.horizontalAdvance(text) <= room + 0.01 ? text : metrics.elidedText(text, Qt::ElideRight, room));
        }
        m_roster.cells.push_back(std::move(shown));
    }

    // With 45 rows at 20 to a page, the pages hold 20, 20 and 5 rows.
    std::vector<Page> pages;
    for (int i = 0; i < plan.pageCount; ++i) {
        Page page;
        page.continued = i > 0;
        page.firstRow = i * plan.rowsPerPage;
        page.rowCount = std::min(plan.rowsPerPage, int(rows.size()) - page.firstRow);
        pages.push_back(page);
    }
    // The roster goes in front, so every variant's first page moves back by its page count, in
    // step with the insertion below.
    for (Variant& variant : m_variants)
        variant.firstPage += plan.pageCount;
    m_pages.insert(m_pages.begin(), pages.begin(), pages.end());
}

// Draws from the origin in the table's unscaled units; paintPage has already moved and scaled the
// painter.
void PrintedPages::paintRosterBody(QPainter& painter, const Page& page) const
{
    const QPalette palette = printPalette();
    const Roster& roster = m_roster;
    const QFont font = sheetFont();
    QFont bold = font;
    bold.setBold(true);
    // The bands run from the first column's padding to the last one's.
    const double width = roster.columns.empty() ? 0 : roster.columns.back().second + roster.columns.front().first;
    const auto drawRow = [&](double top, double height, const std::vector<QString>& cells) {
        for (std::size_t i = 0; i < cells.size() && i < roster.columns.size(); ++i) {
            const QRectF cell(QPointF(roster.columns[i].first, top), QPointF(roster.columns[i].second, top + height));
            painter.drawText(cell, (roster.rightAligned[i] ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                             cells[i]);
        }
    };
    painter.fillRect(QRectF(0, 0, width, roster.headingHeight), palette.color(QPalette::Button));
    painter.setPen(palette.color(QPalette::Text));
    painter.setFont(bold);
    drawRow(0, roster.headingHeight, roster.headings);
    painter.setFont(font);
    for (int i = 0; i < page.rowCount; ++i) {
        const double top = roster.headingHeight + i * roster.rowHeight;
        // Counted from the top of the page, not of the roster, so each page starts with an
        // unshaded row.
        if (i % 2 == 1)
            painter.fillRect(QRectF(0, top, width, roster.rowHeight), palette.color(QPalette::AlternateBase));
        // The cells are kept for the whole roster, hence the page's first row is added.
        drawRow(top, roster.rowHeight, roster.cells[std::size_t(page.firstRow + i)]);
    }
}

// The file name has priority: it is drawn whole, and the title is shortened to the width left
// beside it. A file name wider than the page leaves the title a width of 0, never a negative one.
void PrintedPages::paintHead(QPainter& painter, const QString& title, const QString& file) const
{
    const double width = m_printable.width;
    QFont head = headerFont();
    const QFontMetricsF plain(head, painter.device());
    // Measured in the plain weight it is drawn in; the title is measured in bold.
    const double fileWidth = file.isEmpty() ? 0 : plain.horizontalAdvance(file) + PageLayout::kGap;
    head.setBold(true);
    painter.setFont(head);
    const QFontMetricsF bold(head, painter.device());
    const QRectF line(0, 0, width, PageLayout::kHeadHeight - 8);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignBottom,
                     bold.elidedText(title, Qt::ElideRight, std::max(0.0, width - fileWidth)));
    painter.setFont(headerFont());
    painter.drawText(line, Qt::AlignRight | Qt::AlignBottom, file);
    painter.drawLine(QPointF(0, PageLayout::kHeadHeight - 5), QPointF(width, PageLayout::kHeadHeight - 5));
}

void PrintedPages::paintVariantBody(QPainter& painter, const Page& page) const
{
    const PrintSource& source = m_sources[page.source];
    const Variant& variant = m_variants[std::size_t(page.source)];
    // The report lines of this page, where the screen would draw them, moved up by the
    // lines that went on the pages before.
    if (page.lineCount > 0 && source.variant) {
        painter.save();
        // DrawReport draws the report from its first line on every page. The shift puts this
        // page's first line at kTop, and the exposed rectangle makes the surface skip the others:
        // a line that starts at endTop lies just below the rectangle's last row.
        const int firstTop = ReportGeometry::lineTop(page.firstLine);
        const int endTop = ReportGeometry::lineTop(page.firstLine + page.lineCount);
        painter.translate(0, -(firstTop - ReportGeometry::kTop));
        // Must come before the surface is built, as that takes its metrics from the painter's
        // current font.
        painter.setFont(paperReportFont());
        // The width is at least 1 because PainterSurface takes an empty rectangle as exposing
        // everything, which would paint every line of the report.
        PainterSurface surface(
            painter, QRect(0, firstTop, std::max(1, int(std::ceil(page.reportRect.width()))), endTop - firstTop));
        source.variant->DrawReport(surface);
        painter.restore();
    }
    if (!page.sheetPart.isEmpty() && source.variant) {
        painter.save();
        // Puts the part's corner at sheetAt: a part that starts 700 down the sheet and belongs at
        // the top of the body moves up by 700. The clip then hides what belongs to other pages.
        painter.translate(page.sheetAt - page.sheetPart.topLeft());
        painter.setClipRect(page.sheetPart, Qt::IntersectClip);
        paintRecordSheet(painter, QPointF(0, 0), variant.layout, printPalette(), page.sheetPart);
        painter.restore();
    }
}

// `index` counts from 0, while the printed number counts from 1; an index out of range paints
// nothing. The painter's state is restored at the end, so pages can be painted in any order.
void PrintedPages::paintPage(QPainter& painter, int index) const
{
    if (index < 0 || index >= pageCount())
        return;
    const Page& page = m_pages[std::size_t(index)];
    const QPalette palette = printPalette();
    const double width = m_printable.width;
    const double footTop = m_printable.height - PageLayout::kFootHeight;

    painter.save();
    painter.scale(m_deviceScale, m_deviceScale);
    painter.setPen(palette.color(QPalette::Text));

    // A negative source marks a roster page, which has no variant to look up.
    if (page.source < 0) {
        paintHead(painter,
                  page.continued ? tr("Roster of %1 (continued)").arg(m_roster.title)
                                 : tr("Roster of %1").arg(m_roster.title),
                  QString());
        painter.save();
        painter.translate(0, PageLayout::kHeadHeight);
        painter.scale(m_roster.scale, m_roster.scale);
        paintRosterBody(painter, page);
        painter.restore();
    } else {
        const Variant& variant = m_variants[std::size_t(page.source)];
        const QString title = fromFileText(variantTitle(variant.sheet).text());
        paintHead(painter, page.continued ? tr("%1 (continued)").arg(title) : title, m_sources[page.source].fileName);
        painter.save();
        // Moved before it is scaled, so the head keeps its full height whatever the body's scale;
        // the same holds for the roster above.
        painter.translate(0, PageLayout::kHeadHeight);
        painter.scale(m_job.scale, m_job.scale);
        paintVariantBody(painter, page);
        painter.restore();
    }

    // The foot: which page of the job, and who printed it.
    painter.setFont(headerFont());
    painter.setPen(palette.color(QPalette::Text));
    painter.drawLine(QPointF(0, footTop + 5), QPointF(width, footTop + 5));
    const QRectF footer(0, footTop + 8, width, PageLayout::kFootHeight - 8);
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, tr("Page %1 of %2").arg(page.number).arg(pageCount()));
    painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, Product::name);
    painter.restore();
}

// False when painting cannot begin, a new page is refused or the painter cannot finish; pages
// already sent to the device are not taken back.
bool PrintedPages::print(QPagedPaintDevice& device, const QList<PrintSource>& sources)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Built only after begin(), because the layout measures its fonts on the painter's device.
    const PrintedPages pages(painter, sources);
    for (int i = 0; i < pages.pageCount(); ++i) {
        // begin() has already opened the first page, so asking for one there would leave a blank
        // sheet in front.
        if (i > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        pages.paintPage(painter, i);
    }
    return painter.end();
}
