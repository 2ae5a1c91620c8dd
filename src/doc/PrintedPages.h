// The printed pages of one or more variants, as PageLayout.h decides them: each variant's
// report in the report's fixed-pitch face at its tab stops, drawn through the view's
// PainterSurface, and its record sheet beside or below it, at one scale for the whole job;
// the variant's title and file name at the head of every page, the page number and the
// program's name at its foot. A job of several variants starts with a roster of them all.
//
// Everything is laid out in page units, 96 to the inch as on the screen, and scaled to the
// device's own resolution when painted, so a page is the same on a printer, in a PDF and in
// the preview.
#pragma once

#include "PageLayout.h"
#include "RecordSheet.h"
#include "SheetPainter.h"

#include <QCoreApplication>
#include <QFont>
#include <QList>
#include <QPalette>
#include <QRectF>
#include <QString>

#include <vector>

class MechVariant;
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
    // What one page holds, in page units at the body's scale 1 from the body's top left.
    struct Page {
        int source = -1;        // index into the sources; -1 for a page of the roster
        int number = 1;         // from 1, over the whole job
        bool continued = false; // not the variant's first page
        int firstLine = 0;      // the report lines on this page
        int lineCount = 0;
        QRectF reportRect; // empty when the page holds no report lines
        QRectF sheetPart;  // the stretch of the sheet drawn, in the sheet's units; empty: none
        QPointF sheetAt;   // where its top left corner goes
        int firstRow = 0;  // the roster's rows on this page
        int rowCount = 0;
    };

    // Lays the sources out for the device that `painter` is active on: its printable area
    // and its resolution. Every source's variant must be loaded.
    PrintedPages(QPainter& painter, const QList<PrintSource>& sources);
    ~PrintedPages();
    PrintedPages(const PrintedPages&) = delete;
    PrintedPages& operator=(const PrintedPages&) = delete;

    int pageCount() const { return static_cast<int>(m_pages.size()); }
    const std::vector<Page>& pages() const { return m_pages; }
    // The one arrangement and scale of every variant page.
    const JobScale& jobScale() const { return m_job; }
    // The roster of a job of several variants as laid out, in units at its own scale 1 from
    // the body's top left. No columns when the job has none.
    struct Roster {
        QString title;
        double scale = 1; // at most 1, at least what keeps its text at 7 pt
        double headingHeight = 0;
        double rowHeight = 0;
        std::vector<QString> headings;
        std::vector<bool> rightAligned;
        std::vector<std::pair<double, double>> columns; // left and right of each column's text
        std::vector<std::vector<QString>> cells;        // as shown, a long text shortened to its column
    };
    const Roster& roster() const { return m_roster; }

    // Paints page `index` on the painter (active on the device it was laid out for); the
    // painter's state is left as it was.
    void paintPage(QPainter& painter, int index) const;

    // Prints every page of the sources on `device`, a new page between pages. False when the
    // device cannot be painted on (a file that cannot be written, a printer that refuses).
    static bool print(QPagedPaintDevice& device, const QList<PrintSource>& sources);

    // Black on white whatever the desktop's colours: paper is white.
    static QPalette printPalette();
    static QFont headerFont();
    // The report's face as paper draws it.
    static QFont paperReportFont();
    // The face the sheet and the roster are drawn in on paper.
    static QFont sheetFont();

private:
    struct Variant {
        RecordSheet sheet;
        SheetLayout layout; // at the width the job gives it
        VariantMeasure measure;
        int firstPage = 0; // index into m_pages
    };

    void layOutVariants(QPainter& painter);
    void layOutRoster(const QPaintDevice* device);
    void paintRosterBody(QPainter& painter, const Page& page) const;
    void paintHead(QPainter& painter, const QString& title, const QString& file) const;
    void paintVariantBody(QPainter& painter, const Page& page) const;

    QList<PrintSource> m_sources;
    std::vector<Variant> m_variants; // one a source
    std::vector<Page> m_pages;
    Roster m_roster;
    PageSize m_printable; // in units
    PageSize m_body;
    JobScale m_job;
    double m_deviceScale = 1.0; // device pixels a unit
};
