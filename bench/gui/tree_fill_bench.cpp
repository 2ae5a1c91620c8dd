// tree_fill_bench: times the Variant Tree's filling of a directory of variants, its sliced
// listing, a keystroke in its filter line (alone, and with the Variant Table open, which the
// keystroke filters as well), what its comparison of the files costs while nothing changes,
// and its update after one file changed.
//
//   tree_fill_bench fill DIR [RUNS]  fills the pane from DIR RUNS times (default 5) and prints
//                                    the best times of the listing alone and of the whole
//                                    filling, then the other figures (medians). DIR is written
//                                    to: one file is rewritten for the update figure.
#include "AppSettings.h"
#include "VariantListing.h"
#include "VariantTableWindow.h"
#include "VariantTreeHost.h"
#include "WN_VariantTree.h"
#include "WN_VariantTreeCtrl.h"

#include "MekFormat.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

class NullHost : public VariantTreeHost {
public:
    void openDocumentFile(const QString&) override {}
    QString treeDirectory() override { return QString(); }
    void setTreeDirectory(const QString&) override {}
    QWidget* dialogParent() override { return nullptr; }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// F5: the listing in slices while the window stays usable; the longest slice is the longest
// the user waits for the window to answer.
void timeSlicedListing(QApplication& app, WN_VariantTree& pane, int runs)
{
    std::vector<double> totals;
    double longestGap = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer total;
        total.start();
        // Refresh reads the directory's names and orders them before the first slice.
        QElapsedTimer gap;
        gap.start();
        pane.Refresh();
        longestGap = std::max(longestGap, double(gap.nsecsElapsed()) / 1e6);
        while (pane.isListing()) {
            gap.start();
            app.processEvents();
            longestGap = std::max(longestGap, double(gap.nsecsElapsed()) / 1e6);
        }
        totals.push_back(double(total.nsecsElapsed()) / 1e6);
    }
    std::printf("sliced listing (Refresh to the tree filled): %.1f ms, longest step %.1f ms\n", median(totals),
                longestGap);
}

// One keystroke in the filter line, with the repaint it brings, for a growing word and then
// back: each step filters every leaf.
void timeFilterKeystrokes(QApplication& app, WN_VariantTree& pane, const char* what)
{
    QLineEdit* filter = pane.filterLine();
    // A user starts typing a moment after the tree appears; the pane prepares its leaves then.
    QElapsedTimer moment;
    moment.start();
    while (moment.elapsed() < 300)
        app.processEvents(QEventLoop::AllEvents, 10);
    std::vector<double> times;
    const QString word = QStringLiteral("wolf prime 00123");
    for (int round = 0; round < 3; ++round) {
        for (qsizetype length = 1; length <= word.size(); ++length) {
            QElapsedTimer timer;
            timer.start();
            filter->setText(word.left(length));
            app.processEvents();
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (std::getenv("TREE_BENCH_VERBOSE"))
                std::printf("  '%s' %.1f ms %s\n", qPrintable(word.left(length)), times.back(),
                            qPrintable(pane.countText()));
        }
        for (qsizetype length = word.size() - 1; length >= 0; --length) {
            QElapsedTimer timer;
            timer.start();
            filter->setText(word.left(length));
            app.processEvents();
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (std::getenv("TREE_BENCH_VERBOSE"))
                std::printf("  '%s' %.1f ms %s\n", qPrintable(word.left(length)), times.back(),
                            qPrintable(pane.countText()));
        }
    }
    std::printf("%s: %.1f ms median, %.1f ms slowest, %s\n", what, median(times),
                *std::max_element(times.begin(), times.end()), qPrintable(pane.countText()));
}

// One file rewritten in place: how long until the tree shows it (the timer's comparison of
// sizes and times finds it, a burst waits 100 ms), and a full comparison of every file with
// its update and repaint, as F5 would not need.
int timeUpdateAfterOneChange(QApplication& app, WN_VariantTree& pane, const std::string& directory, int runs)
{
    std::string victim;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        victim = entry.path().string();
        break;
    }
    const QString fileName = QString::fromStdString(std::filesystem::path(victim).filename().string()).toLower();
    const auto leafText = [&pane, &fileName]() -> QString {
        const QTreeWidgetItem* root = pane.treeCtrl()->topLevelItem(0);
        for (int n = 0; n < root->childCount(); ++n)
            for (int l = 0; l < root->child(n)->childCount(); ++l)
                if (root->child(n)->child(l)->text(0).endsWith("(" + fileName + ")"))
                    return root->child(n)->child(l)->text(0);
        return QString();
    };
    const auto rewrite = [&victim](const std::string& name) {
        // The variant name leads the trailer, after the two lists.
        std::fstream file(victim, std::ios::in | std::ios::out | std::ios::binary);
        MekHeader header{};
        file.read(reinterpret_cast<char*>(&header), sizeof header);
        file.seekp(std::streamoff(mekFileSize(header.weaponCount, header.ammoCount) - sizeof(MekTrailer)));
        file.write(name.c_str(), std::streamsize(name.size() + 1));
    };
    std::vector<double> shown;
    std::vector<double> full;
    for (int run = 0; run < runs; ++run) {
        const std::string name = "Seen " + std::to_string(run);
        rewrite(name);
        QElapsedTimer timer;
        timer.start();
        while (!leafText().startsWith(QString::fromStdString(name)) && timer.elapsed() < 5000)
            app.processEvents(QEventLoop::WaitForMoreEvents, 10);
        shown.push_back(double(timer.nsecsElapsed()) / 1e6);

        rewrite("Checked " + std::to_string(run));
        timer.restart();
        pane.updateFromDirectory();
        app.processEvents();
        full.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("one file rewritten, shown after: %.0f ms median, %.0f ms slowest (timer sweep and burst wait)\n",
                median(shown), *std::max_element(shown.begin(), shown.end()));
    std::printf("update after one file changed, every file compared: %.1f ms\n", median(full));
    return 0;
}

// What the timer's comparison of sizes and times costs while nothing changes: the share of
// one core the process uses over two idle seconds.
void timeIdleComparison()
{
    const auto cpuNs = [] {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
    };
    const double cpuStart = cpuNs();
    QElapsedTimer wall;
    wall.start();
    QEventLoop idle;
    QTimer::singleShot(2000, &idle, &QEventLoop::quit);
    idle.exec();
    std::printf("idle, the timer comparing every file once a sweep: %.1f %% of a core\n",
                100.0 * (cpuNs() - cpuStart) / double(wall.nsecsElapsed()));
}

int timeFilling(int argc, char** argv, const std::string& directory, int runs)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    NullHost host;
    WN_VariantTree pane(&host, nullptr, VariantTreeStart{QString::fromStdString(directory), {}});
    pane.resize(WN_VariantTree::kPaneWidth, 600);
    pane.show();
    app.processEvents();

    qint64 bestListing = -1;
    qint64 bestFilling = -1;
    std::size_t leaves = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        leaves = listVariants(directory).leafCount();
        const qint64 listing = timer.nsecsElapsed();

        timer.restart();
        pane.FillTree();
        app.processEvents(); // the first paint of the refilled tree
        const qint64 filling = timer.nsecsElapsed();

        bestListing = bestListing < 0 ? listing : std::min(bestListing, listing);
        bestFilling = bestFilling < 0 ? filling : std::min(bestFilling, filling);
    }

    int items = 0;
    const QTreeWidgetItem* root = pane.treeCtrl()->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i)
        items += root->child(i)->childCount();

    std::printf("leaves %zu listed, %d in the pane\n", leaves, items);
    std::printf("listing alone: %.1f ms\n", double(bestListing) / 1e6);
    std::printf("pane filling (listing, items, first paint): %.1f ms\n", double(bestFilling) / 1e6);
    if (items != int(leaves))
        return 1;
    timeSlicedListing(app, pane, runs);
    timeFilterKeystrokes(app, pane, "filter keystroke");
    {
        AppSettings settings;
        VariantTableWindow table(&pane, settings, {});
        table.show();
        app.processEvents();
        timeFilterKeystrokes(app, pane, "filter keystroke with the Variant Table open");
    }
    pane.filterLine()->clear();
    timeIdleComparison();
    return timeUpdateAfterOneChange(app, pane, directory, runs);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "fill" && (argc == 3 || argc == 4))
        return timeFilling(argc, argv, argv[2], argc == 4 ? std::max(1, std::atoi(argv[3])) : 5);
    std::cerr << "Usage: tree_fill_bench fill DIR [RUNS]\n";
    return 2;
}
