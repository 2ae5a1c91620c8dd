// The core's share of a table of 10,000 variants: sorting its rows by a column, and a line of
// criteria read and matched against every row (what a keystroke in a filter line costs before
// anything is drawn). The rows are the samples' over and over, under names of their own.
#include "Criteria.h"
#include "MechVariant.h"
#include "VariantRow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::vector<VariantRow>& tenThousandRows()
{
    static const std::vector<VariantRow> rows = [] {
        std::vector<VariantRow> samples;
        for (const auto& entry : std::filesystem::directory_iterator(TALLY_SAMPLES_DIR)) {
            MechVariant variant;
            if (entry.path().extension() == ".mek" && variant.Open(entry.path().string().c_str()) == 1)
                samples.push_back(variantRowOf(entry.path().filename().string(), variant));
        }
        std::vector<VariantRow> all;
        for (std::size_t i = 0; i < 10000; ++i) {
            VariantRow row = samples[i % samples.size()];
            row.variant += " Mk " + std::to_string(i * 7919 % 10000); // names in no order
            all.push_back(std::move(row));
        }
        return all;
    }();
    return rows;
}

void sortBy(benchmark::State& state, VariantColumn column)
{
    const std::vector<VariantRow>& rows = tenThousandRows();
    std::vector<const VariantRow*> order(rows.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            order[i] = &rows[i];
        std::stable_sort(order.begin(), order.end(), [column](const VariantRow* a, const VariantRow* b) {
            return compareRows(*a, *b, column) < 0;
        });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK_CAPTURE(sortBy, variant, VariantColumn::Variant)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sortBy, weapons, VariantColumn::Weapons)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sortBy, freeTons, VariantColumn::FreeTons)->Unit(benchmark::kMillisecond);

void matchCriteria(benchmark::State& state, const char* text)
{
    const std::vector<VariantRow>& rows = tenThousandRows();
    for (auto _ : state) {
        const Criteria criteria = Criteria::parse(text);
        std::size_t kept = 0;
        for (const VariantRow& row : rows)
            kept += criteria.matches(row) ? 1 : 0;
        benchmark::DoNotOptimize(kept);
    }
}
BENCHMARK_CAPTURE(matchCriteria, words, "atlas mk 1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(matchCriteria, figures_and_names, "tons:75-100 jump>=0 has:lrm -note:any")
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
