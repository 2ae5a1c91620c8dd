// tree_fill_bench: times the Variant Tree's filling of a directory of variants.
//
//   tree_fill_bench fill DIR [RUNS]  fills the pane from DIR RUNS times (default 5) and prints
//                                    the best times of the listing alone and of the whole filling
#include "VariantListing.h"
#include "VariantTreeHost.h"
#include "WN_VariantTree.h"
#include "WN_VariantTreeCtrl.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

class NullHost : public VariantTreeHost {
public:
    void openDocumentFile(const QString&) override {}
    QString treeDirectory() override { return QString(); }
    void setTreeDirectory(const QString&) override {}
    QWidget* dialogParent() override { return nullptr; }
};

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
    return items == int(leaves) ? 0 : 1;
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
