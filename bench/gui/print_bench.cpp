// bench_print FILE...: the printed page. For each file in turn, ROUNDS times: one page
// written to a PDF in memory (the writer made, the page laid out, the report and the record
// sheet painted, the PDF finished), as Export as PDF and `tallyscope --pdf` do it; then the
// laying out and painting alone, on a PDF writer already begun. Then the roster of a job of
// 1,000 variants (the files in turn): the whole job laid out, which the roster's page numbers
// need, and the roster's pages painted and written, ROSTER_ROUNDS times. Prints key=value
// lines, times in microseconds:
//   page_pdf_median_us page_pdf_max_us paint_median_us pages
//   roster_1000_median_us roster_1000_layout_median_us roster_pages
#include "MechVariant.h" // before Qt: the record has a member named `slots`

#include "PdfExport.h"
#include "PrintedPages.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRounds = 50;
constexpr int kRosterVariants = 1000;
constexpr int kRosterRounds = 5;

qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::vector<std::unique_ptr<MechVariant>> variants;
    QList<PrintSource> sources;
    for (int i = 1; i < argc; ++i) {
        auto variant = std::make_unique<MechVariant>();
        if (variant->Load(argv[i]) != 1) {
            std::fprintf(stderr, "bench_print: cannot open %s\n", argv[i]);
            return 1;
        }
        sources << PrintSource{QFileInfo(QString::fromLocal8Bit(argv[i])).fileName(), variant.get()};
        variants.push_back(std::move(variant));
    }
    if (sources.isEmpty()) {
        std::fprintf(stderr, "usage: bench_print FILE...\n");
        return 2;
    }

    std::vector<qint64> whole;
    std::vector<qint64> paint;
    const QPageLayout layout = defaultPrintLayout();
    for (int round = 0; round < kRounds + 1; ++round) {
        for (const PrintSource& source : sources) {
            QElapsedTimer clock;
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            clock.start();
            {
                QPdfWriter writer(&buffer);
                writer.setPageLayout(layout);
                PrintedPages::print(writer, {source});
            }
            const qint64 pdf = clock.nsecsElapsed();

            QBuffer second;
            second.open(QIODevice::WriteOnly);
            QPdfWriter writer(&second);
            writer.setPageLayout(layout);
            QPainter painter(&writer);
            clock.restart();
            const PrintedPages pages(painter, {source});
            pages.paintPage(painter, 0);
            const qint64 painted = clock.nsecsElapsed();
            painter.end();
            // The first round warms the font caches.
            if (round > 0) {
                whole.push_back(pdf / 1000);
                paint.push_back(painted / 1000);
            }
        }
    }
    std::printf("page_pdf_median_us=%lld\npage_pdf_max_us=%lld\npaint_median_us=%lld\npages=%zu\n",
                static_cast<long long>(median(whole)),
                static_cast<long long>(*std::max_element(whole.begin(), whole.end())),
                static_cast<long long>(median(paint)), whole.size());

    QList<PrintSource> job;
    for (int i = 0; i < kRosterVariants; ++i)
        job << sources[i % sources.size()];
    std::vector<qint64> roster;
    std::vector<qint64> rosterLayout;
    int rosterPages = 0;
    for (int round = 0; round < kRosterRounds; ++round) {
        QElapsedTimer clock;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        clock.start();
        {
            QPdfWriter writer(&buffer);
            writer.setPageLayout(layout);
            QPainter painter(&writer);
            const PrintedPages pages(painter, job);
            rosterLayout.push_back(clock.nsecsElapsed() / 1000);
            rosterPages = 0;
            for (const PrintedPages::Page& page : pages.pages()) {
                if (page.source >= 0)
                    break;
                if (rosterPages++ > 0)
                    writer.newPage();
                pages.paintPage(painter, rosterPages - 1);
            }
        }
        roster.push_back(clock.nsecsElapsed() / 1000);
    }
    std::printf("roster_1000_median_us=%lld\nroster_1000_layout_median_us=%lld\nroster_pages=%d\n",
                static_cast<long long>(median(roster)), static_cast<long long>(median(rosterLayout)), rosterPages);
    return 0;
}
