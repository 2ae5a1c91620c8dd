// variant_table_bench: the Variant Table's figures over 10,000 rows (the samples' rows over and
// over, under names of their own), each with the table repainted as the user would see it:
// a click on a heading (every column sorted, ascending), and each keystroke of a line of
// criteria typed into the criteria line.
//
//   variant_table_bench [RUNS]  prints, in ms, the slowest column's sort (best of RUNS,
//                               default 5) and the keystrokes' median and slowest.
#include "CriteriaLine.h"
#include "VariantTableModel.h"

#include "MechVariant.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<VariantTableModel::Row> tenThousandRows()
{
    std::vector<VariantRow> samples;
    for (const auto& entry : std::filesystem::directory_iterator(TALLY_SAMPLES_DIR)) {
        MechVariant variant;
        if (entry.path().extension() == ".mek" && variant.Open(entry.path().string().c_str()) == 1)
            samples.push_back(variantRowOf(entry.path().filename().string(), variant));
    }
    std::vector<VariantTableModel::Row> rows;
    for (std::size_t i = 0; i < 10000; ++i) {
        VariantRow row = samples[i % samples.size()];
        row.variant += " Mk " + std::to_string(i * 7919 % 10000); // names in no order
        row.file = "v" + std::to_string(i) + ".mek";
        rows.push_back(std::make_shared<const VariantRow>(std::move(row)));
    }
    return rows;
}

double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* line = new QLineEdit(&window);
    auto* view = new QTableView(&window);
    auto* model = new VariantTableModel(&window);
    layout->addWidget(line);
    layout->addWidget(view);
    view->setModel(model);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view->setSortingEnabled(true);
    // As the table window does on each keystroke.
    QObject::connect(line, &QLineEdit::textChanged, model, [line, model](const QString& text) {
        Criteria criteria = CriteriaLine::parse(text);
        CriteriaLine::show(line, criteria);
        model->setCriteria(std::move(criteria));
    });
    model->setRows(tenThousandRows());
    window.resize(1400, 900);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    view->repaint();

    double slowestSort = 0;
    const char* slowestColumn = "";
    for (int column = 0; column < model->columnCount(); ++column) {
        double best = 1e9;
        for (int run = 0; run < runs; ++run) {
            model->sort(-1);
            QElapsedTimer clock;
            clock.start();
            view->sortByColumn(column, Qt::AscendingOrder);
            view->repaint();
            best = std::min(best, msSince(clock));
        }
        if (best > slowestSort) {
            slowestSort = best;
            slowestColumn = kVariantColumns[std::size_t(column)].id.data();
        }
    }
    view->sortByColumn(int(VariantColumn::Variant), Qt::AscendingOrder);

    std::vector<double> keystrokes;
    const QString typed = QStringLiteral("tons:75-100 jump>=0 has:lrm -note:any atlas");
    for (int run = 0; run < runs; ++run) {
        line->clear();
        view->repaint();
        line->setFocus();
        for (const QChar c : typed) {
            QElapsedTimer clock;
            clock.start();
            QTest::keyClick(line, c.toLatin1());
            view->repaint();
            keystrokes.push_back(msSince(clock));
        }
    }
    std::sort(keystrokes.begin(), keystrokes.end());
    std::printf("sort 10000 rows, slowest column (%s), with repaint: %.2f ms\n", slowestColumn, slowestSort);
    std::printf("criteria keystroke over 10000 rows, with repaint: median %.2f ms, slowest %.2f ms\n",
                keystrokes[keystrokes.size() / 2], keystrokes.back());
    return 0;
}
