// The printed pages of one or more variants: each variant's report in the report's
// fixed-pitch face at its tab stops, drawn through the view's PainterSurface, its record sheet
// beside or below the report, the file's name at the head of every page and the page number
// and the program's name at its foot. One page a variant; a report too long for one page goes
// on over continuation pages, and a sheet that fits nowhere beside or below the report gets a
// page of its own.
//
// Everything is laid out in report units, 96 to the inch as on the screen, and scaled to the
// device's own resolution when painted, so a page is the same on a printer, in a PDF and in
// the preview.
#pragma once

#include <QCoreApplication>
#include <QFont>
#include <QList>
#include <QPalette>
#include <QRect>
#include <QString>

#include <vector>

class MechVariant;
struct RecordSheet;
class QPagedPaintDevice;
class QPainter;

// One variant to print: its file's name for the page heads and the loaded variant.
struct PrintSource {
    QString fileName;
    MechVariant* variant = nullptr;
};

class PrintedPages {
    Q_DECLARE_TR_FUNCTIONS(PrintedPages)

public:
    static constexpr int kUnitsPerInch = 96;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kFooterHeight = 22;
    static constexpr int kGap = 16;
    // A sheet drawn smaller than this is hard to read: it goes on a page of its own instead.
    // A sample's sheet below its report on A4 or Letter takes about 0.7.
    static constexpr double kSmallestSheetScale = 0.6;

    // What one page holds, in units, relative to the page body below the header.
    struct Page {
        int source = 0;         // index into the sources
        int number = 1;         // from 1, over the whole job
        bool continued = false; // not the variant's first page
        int firstLine = 0;      // the report lines on this page
        int lineCount = 0;
        QRect reportRect; // empty when the page holds no report lines
        QRect sheetRect;  // where the sheet goes, scaled; empty when not on this page
        double sheetScale = 1.0;
        QSize sheetSize; // the sheet's own size, before scaling
    };

    // Lays the sources out for the device that `painter` is active on: its printable area
    // and its resolution. Every source's variant must be loaded.
    PrintedPages(QPainter& painter, const QList<PrintSource>& sources);
    ~PrintedPages();
    PrintedPages(const PrintedPages&) = delete;
    PrintedPages& operator=(const PrintedPages&) = delete;

    int pageCount() const { return static_cast<int>(m_pages.size()); }
    const std::vector<Page>& pages() const { return m_pages; }

    // Paints page `index` on the painter (active on the device it was laid out for); the
    // painter's state is left as it was.
    void paintPage(QPainter& painter, int index) const;

    // Prints every page of the sources on `device`, a new page between pages. False when the
    // device cannot be painted on (a file that cannot be written, a printer that refuses).
    static bool print(QPagedPaintDevice& device, const QList<PrintSource>& sources);

    // Black on white whatever the desktop's colours: paper is white.
    static QPalette printPalette();
    static QFont headerFont();
    // The face the sheet is drawn in on paper.
    static QFont sheetFont();

private:
    void layOut(int sourceIndex, QSize report, int lineCount, QSize sheet);

    QList<PrintSource> m_sources;
    std::vector<RecordSheet> m_sheets; // one a source
    std::vector<Page> m_pages;
    QSize m_body;
    double m_scale = 1.0;
};
