// bench_view FILE...: the report view's drawing. For each file, a VW_MechView of the size a
// new child window gets, shown on the platform in use (offscreen or X), then:
//   repaint  viewport()->repaint(), the whole view drawn and flushed at once, ROUNDS times;
//   scroll   one line down per frame from the top to the end and back up, each frame the
//            scroll bar's move and the drawing and flushing of what it uncovered, as the
//            event loop would do it next; PASSES passes.
// A longest report (32 weapons and 32 bins of distinct kinds, every slot filled) is added
// to the files. Prints key=value lines, times in microseconds:
//   repaint_median_us repaint_max_us repaints scroll_median_us scroll_p99_us scroll_max_us
//   frames files lines
#include "MekBuilder.h" // before Qt: it has a member named `slots`

#include "BenchFixtures.h"
#include "DO_MechDoc.h"
#include "ItemCatalogue.h"
#include "MechVariant.h"
#include "VW_MechView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRounds = 200;
constexpr int kPasses = 5;

MekBuilder longestReport()
{
    MekBuilder mek;
    mek.tonnage = 100;
    mek.walkMP = 5;
    mek.jumpJets = 4;
    mek.heatSinks = 40;
    mek.doubleHeatSinks = 1;
    const int16_t fill[] = {ItemCode::Engine,
                            ItemCode::Masc,
                            ItemCode::FirstCase,
                            ItemCode::FerroFibrous,
                            ItemCode::EndoSteel,
                            ItemCode::JumpJet,
                            7301,
                            7552,
                            3501};
    for (int l = 0; l < 8; ++l) {
        mek.armor(l, 40, 12);
        for (int s = 0; s < 12; ++s)
            mek.locations[l].slots[s] = fill[(l * 12 + s) % std::size(fill)];
    }
    for (int i = 0; i < 32; ++i) {
        mek.weapons.push_back(ItemCode::weaponCode(i + 34, 1));
        mek.ammo.push_back(ItemCode::ammoCode(i + 34));
    }
    mek.variantName = "Longest report";
    return mek;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    QStringList files = app.arguments().mid(1);
    const QString fixture = writeFixture(scratch, QStringLiteral("atl-longest.mek"), longestReport().bytes());
    if (fixture.isEmpty())
        return 1;
    files << fixture;

    std::vector<qint64> repaints;
    std::vector<qint64> frames;
    long long lines = 0;
    for (const QString& path : files) {
        DO_MechDoc document;
        if (!document.OnOpenDocument(path)) {
            std::fprintf(stderr, "bench_view: cannot open %s\n", qPrintable(path));
            return 1;
        }
        VW_MechView view(&document);
        view.resize(view.sizeHint());
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            return 1;
        QCoreApplication::processEvents();

        QElapsedTimer timer;
        view.viewport()->repaint(); // the first drawing sets the scroll range: not timed
        lines += document.m_pVariant->m_nLineCount;
        for (int round = 0; round < kRounds; ++round) {
            timer.start();
            view.viewport()->repaint();
            repaints.push_back(timer.nsecsElapsed());
        }

        QScrollBar* bar = view.verticalScrollBar();
        QWidget* window = view.window();
        for (int pass = 0; pass <= kPasses; ++pass) {
            for (const int direction : {+1, -1}) {
                while (direction > 0 ? bar->value() < bar->maximum() : bar->value() > bar->minimum()) {
                    timer.start();
                    bar->setValue(bar->value() + direction * bar->singleStep());
                    QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
                    const qint64 elapsed = timer.nsecsElapsed();
                    if (pass > 0) // the first pass warms the caches
                        frames.push_back(elapsed);
                }
            }
        }
    }

    std::printf("repaint_median_us=%.1f\n", quantile(repaints, 0.5) / 1000);
    std::printf("repaint_max_us=%.1f\n", double(*std::max_element(repaints.begin(), repaints.end())) / 1000);
    std::printf("repaints=%zu\n", repaints.size());
    std::printf("scroll_median_us=%.1f\n", quantile(frames, 0.5) / 1000);
    std::printf("scroll_p99_us=%.1f\n", quantile(frames, 0.99) / 1000);
    std::printf("scroll_max_us=%.1f\n",
                frames.empty() ? 0.0 : double(*std::max_element(frames.begin(), frames.end())) / 1000);
    std::printf("frames=%zu\n", frames.size());
    std::printf("files=%lld\n", static_cast<long long>(files.size()));
    std::printf("lines=%lld\n", lines);
    return 0;
}
