// bench_sheet FILE...: the record sheet pane's drawing. For each file, a RecordSheetView as
// tall as its whole sheet (so one repaint draws every part of it), shown on the platform in
// use (offscreen or X), then:
//   repaint  viewport()->repaint(), the whole sheet drawn and flushed at once, ROUNDS times;
//   pane     the same for the pane at the size the first window of a start gives it on a
//            1366x768 screen (560 x 600, seen under Xvfb), which shows the upper part of the sheet;
//   layout   the sheet built and laid out anew, as after a drop, ROUNDS times.
// A full loadout (every slot filled, 32 weapons and 32 bins, every location over its
// armour) is added to the files. Prints key=value lines, times in microseconds:
//   repaint_median_us repaint_max_us repaint_cpu_median_us repaints pane_repaint_median_us
//   layout_median_us files
// (repaint_cpu: the thread's processor time, which a busy machine disturbs less than the
// wall clock).
#include "MekBuilder.h"

#include "BenchFixtures.h"
#include "DO_MechDoc.h"
#include "ItemCatalogue.h"
#include "MechVariant.h"
#include "RecordSheetView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kRounds = 200;

MekBuilder fullLoadout()
{
    MekBuilder mek;
    mek.tonnage = 100;
    mek.walkMP = 5;
    mek.jumpJets = 4;
    mek.heatSinks = 40;
    mek.doubleHeatSinks = 1;
    const int16_t fill[] = {7850, 7000, 9551, 9500, 9000, 8500, 7301, 7552, 3501};
    for (int l = 0; l < 8; ++l) {
        mek.armor(l, 60, 20);
        for (int s = 0; s < 12; ++s)
            mek.locations[l].slots[s] = fill[(l * 12 + s) % std::size(fill)];
    }
    for (int i = 0; i < 32; ++i) {
        mek.weapons.push_back(ItemCode::weaponCode(i + 34, 1));
        mek.ammo.push_back(ItemCode::ammoCode(i + 34));
    }
    mek.variantName = "Full loadout";
    return mek;
}

qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    QStringList files = app.arguments().mid(1);
    const QString fixture = writeFixture(scratch, QStringLiteral("atl-full.mek"), fullLoadout().bytes());
    if (fixture.isEmpty())
        return 1;
    files << fixture;

    std::vector<qint64> repaints;
    std::vector<qint64> repaintsCpu;
    std::vector<qint64> panes;
    std::vector<qint64> layouts;
    for (const QString& path : files) {
        DO_MechDoc document;
        if (!document.OnOpenDocument(path)) {
            std::fprintf(stderr, "bench_sheet: cannot open %s\n", qPrintable(path));
            return 1;
        }
        RecordSheetView view(&document);
        view.setFrameShape(QFrame::NoFrame);
        view.resize(view.layout().size.toSize());
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            return 1;
        QCoreApplication::processEvents();

        QElapsedTimer timer;
        view.viewport()->repaint(); // warms the glyph caches: not timed
        for (int round = 0; round < kRounds; ++round) {
            const qint64 cpu = threadCpuNs();
            timer.start();
            view.viewport()->repaint();
            repaints.push_back(timer.nsecsElapsed());
            repaintsCpu.push_back(threadCpuNs() - cpu);
        }
        view.resize(view.sizeHint().boundedTo(QSize(560, 600)));
        QCoreApplication::processEvents();
        view.viewport()->repaint();
        for (int round = 0; round < kRounds; ++round) {
            timer.start();
            view.viewport()->repaint();
            panes.push_back(timer.nsecsElapsed());
        }
        for (int round = 0; round < kRounds; ++round) {
            timer.start();
            view.refresh();
            layouts.push_back(timer.nsecsElapsed());
        }
    }

    std::printf("repaint_median_us=%.1f\n", quantile(repaints, 0.5) / 1000);
    std::printf("repaint_max_us=%.1f\n", double(*std::max_element(repaints.begin(), repaints.end())) / 1000);
    std::printf("repaint_cpu_median_us=%.1f\n", quantile(repaintsCpu, 0.5) / 1000);
    std::printf("repaints=%zu\n", repaints.size());
    std::printf("pane_repaint_median_us=%.1f\n", quantile(panes, 0.5) / 1000);
    std::printf("layout_median_us=%.1f\n", quantile(layouts, 0.5) / 1000);
    std::printf("files=%lld\n", static_cast<long long>(files.size()));
    return 0;
}
