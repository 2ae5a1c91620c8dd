#include "PrintedPages.h"

#include "FileText.h"
#include "MechVariant.h"
#include "PainterSurface.h"
#include "Product.h"
#include "RecordSheet.h"
#include "ReportFont.h"
#include "ReportGeometry.h"
#include "SheetPainter.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

QPalette PrintedPages::printPalette()
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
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

QFont PrintedPages::headerFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    return font;
}

QFont PrintedPages::sheetFont()
{
    QFont font = headerFont();
    font.setPixelSize(11);
    return font;
}

PrintedPages::~PrintedPages() = default;

PrintedPages::PrintedPages(QPainter& painter, const QList<PrintSource>& sources) : m_sources(sources)
{
    const QPaintDevice* device = painter.device();
    const int dpi = device ? device->logicalDpiY() : kUnitsPerInch;
    m_scale = dpi > 0 ? double(dpi) / kUnitsPerInch : 1.0;
    m_body = device ? QSize(int(device->width() / m_scale), int(device->height() / m_scale)) : QSize();

    painter.save();
    painter.setFont(reportFont());
    m_sheets.resize(std::size_t(m_sources.size()));
    for (int i = 0; i < m_sources.size(); ++i) {
        MechVariant* variant = m_sources[i].variant;
        if (!variant)
            continue;
        m_sheets[std::size_t(i)] = buildRecordSheet(*variant);
        // Laid out in units on this device, as it is painted.
        const QSize sheet = recordSheetSize(m_sheets[std::size_t(i)], sheetFont(), device);
        // The report measured in the font it is painted in, so the column it needs is the one
        // it gets.
        const QSize report(reportWidth(*variant, painter.fontMetrics()), 0);
        layOut(i, report, std::max(0, int(variant->m_nLineCount)), sheet);
    }
    painter.restore();

    for (std::size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i].number = int(i) + 1;
}

void PrintedPages::layOut(int sourceIndex, QSize report, int lineCount, QSize sheet)
{
    const int contentWidth = m_body.width();
    const int contentHeight = std::max(ReportGeometry::linesHeight(1), m_body.height() - kHeaderHeight - kFooterHeight);
    // The lines placed as on the screen, with the report's margins on every page.
    const int linesPerPage = ReportGeometry::linesIn(contentHeight);

    const std::size_t first = m_pages.size();
    int line = 0;
    do {
        Page page;
        page.source = sourceIndex;
        page.continued = line > 0;
        page.firstLine = line;
        page.lineCount = std::min(linesPerPage, lineCount - line);
        page.reportRect = QRect(0, 0, report.width(), ReportGeometry::linesHeight(page.lineCount));
        m_pages.push_back(page);
        line += page.lineCount;
    } while (line < lineCount);

    if (sheet.isEmpty())
        return;

    // Beside the first chunk, below the last, or alone; the first place where it fits whole,
    // else the one where it is drawn largest, unless that is too small to read.
    struct Place {
        std::size_t page;
        QPoint at;
        QSize room;
    };
    Page& firstPage = m_pages[first];
    Page& lastPage = m_pages.back();
    const int besideX = firstPage.reportRect.width() + kGap;
    const int belowY = lastPage.reportRect.height() + (lastPage.reportRect.height() > 0 ? kGap : 0);
    const Place places[] = {
        {first, QPoint(besideX, 0), QSize(contentWidth - besideX, contentHeight)},
        {m_pages.size() - 1, QPoint(0, belowY), QSize(contentWidth, contentHeight - belowY)},
    };
    const auto scaleIn = [&sheet](QSize room) {
        if (room.width() <= 0 || room.height() <= 0)
            return 0.0;
        return std::min({1.0, double(room.width()) / sheet.width(), double(room.height()) / sheet.height()});
    };
    const Place* best = nullptr;
    double bestScale = 0.0;
    for (const Place& place : places) {
        const double scale = scaleIn(place.room);
        if (scale > bestScale + 1e-9) {
            best = &place;
            bestScale = scale;
        }
    }
    if (best && bestScale >= kSmallestSheetScale) {
        Page& page = m_pages[best->page];
        page.sheetScale = bestScale;
        page.sheetRect = QRect(best->at, (QSizeF(sheet) * bestScale).toSize());
        page.sheetSize = sheet;
        return;
    }
    Page page;
    page.source = sourceIndex;
    page.continued = true;
    page.firstLine = lineCount;
    page.sheetScale = scaleIn(QSize(contentWidth, contentHeight));
    page.sheetRect = QRect(QPoint(0, 0), (QSizeF(sheet) * page.sheetScale).toSize());
    page.sheetSize = sheet;
    m_pages.push_back(page);
}

void PrintedPages::paintPage(QPainter& painter, int index) const
{
    if (index < 0 || index >= pageCount())
        return;
    const Page& page = m_pages[std::size_t(index)];
    const PrintSource& source = m_sources[page.source];
    const QPalette palette = printPalette();
    const int width = m_body.width();
    const int footerTop = m_body.height() - kFooterHeight;

    painter.save();
    painter.scale(m_scale, m_scale);
    painter.setPen(palette.color(QPalette::Text));

    // The head: the file's name, and that the page goes on from the one before.
    QFont head = headerFont();
    head.setBold(true);
    painter.setFont(head);
    const QString title = page.continued ? tr("%1 (continued)").arg(source.fileName) : source.fileName;
    painter.drawText(QRect(0, 0, width, kHeaderHeight - 8), Qt::AlignLeft | Qt::AlignBottom, title);
    painter.drawLine(0, kHeaderHeight - 5, width, kHeaderHeight - 5);

    // The report lines of this page, where the screen would draw them, moved up by the
    // lines that went on the pages before.
    if (page.lineCount > 0 && source.variant) {
        painter.save();
        const int firstTop = ReportGeometry::lineTop(page.firstLine);
        const int endTop = ReportGeometry::lineTop(page.firstLine + page.lineCount);
        painter.translate(0, kHeaderHeight - (firstTop - ReportGeometry::kTop));
        painter.setFont(reportFont());
        PainterSurface surface(painter, QRect(0, firstTop, std::max(1, page.reportRect.width()), endTop - firstTop));
        source.variant->DrawReport(surface);
        painter.restore();
    }

    if (!page.sheetRect.isEmpty() && source.variant) {
        painter.save();
        painter.translate(page.sheetRect.topLeft() + QPoint(0, kHeaderHeight));
        painter.scale(page.sheetScale, page.sheetScale);
        paintRecordSheet(painter, QRect(QPoint(0, 0), page.sheetSize), m_sheets[std::size_t(page.source)], sheetFont(),
                         palette);
        painter.restore();
    }

    // The foot: which page of the job, and who printed it.
    painter.setFont(headerFont());
    painter.drawLine(0, footerTop + 5, width, footerTop + 5);
    const QRect footer(0, footerTop + 8, width, kFooterHeight - 8);
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, tr("Page %1 of %2").arg(page.number).arg(pageCount()));
    painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, Product::name);
    painter.restore();
}

bool PrintedPages::print(QPagedPaintDevice& device, const QList<PrintSource>& sources)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const PrintedPages pages(painter, sources);
    for (int i = 0; i < pages.pageCount(); ++i) {
        if (i > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        pages.paintPage(painter, i);
    }
    return painter.end();
}
