// DrawReport: time per report on the recording surface, and the allocations the report code
// makes itself, told apart from the ones the recording surface makes to keep its lines.
#include "ItemCatalogue.h"
#include "MechVariant.h"
#include "RecordingSurface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Every operator new of this program lands here. Allocations made while a surface call is
// on the stack are the surface's; all others during a drawing are the report's.
long long reportAllocations = 0;
long long surfaceAllocations = 0;
// Above zero while a surface call runs, which is when countedAllocate charges the surface. This
// and both counters are plain variables, so the drawing must stay on one thread.
int insideSurface = 0;

void* countedAllocate(std::size_t size, std::size_t alignment = 0)
{
    // The conditional yields the chosen counter itself, not a copy, so the increment lands on it.
    ++(insideSurface > 0 ? surfaceAllocations : reportAllocations);
    // malloc(0) may return null, which would be mistaken below for running out of memory.
    if (size == 0)
        size = 1;
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
    // 40 bytes at alignment 32 become (40 + 31) / 32 * 32 = 64.
    void* block = alignment > alignof(std::max_align_t)
                      ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                      : std::malloc(size);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

} // namespace

void* operator new(std::size_t size) { return countedAllocate(size); }
void* operator new[](std::size_t size) { return countedAllocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return countedAllocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return countedAllocate(size, static_cast<std::size_t>(alignment));
}
// The nothrow form must report failure as null, so the bad_alloc from countedAllocate is caught
// here. It still counts the attempt.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return countedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Blocks from malloc and from aligned_alloc are both released by free, so every form of delete can
// be the same. Nothing is counted on release.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }

namespace {

class AttributingSurface : public RecordingSurface {
public:
    void tabbedTextOut(int x, int y, std::string_view text, std::span<const int> tabStops, int tabOrigin) override
    {
        // Raised only around the base call, so what the report allocates to build the text
        // beforehand stays on its own counter.
        ++insideSurface;
        RecordingSurface::tabbedTextOut(x, y, text, tabStops, tabOrigin);
        --insideSurface;
    }
};

// The longest report a record can give: 32 weapons and 32 bins of distinct kinds, so no two
// group, every slot filled, MASC, CASE, endo steel, ferro-fibrous, jump jets, double sinks.
std::unique_ptr<MechVariant> fullLoadout()
{
    auto variant = std::make_unique<MechVariant>();
    variant->m_pRecord = std::make_unique<MechRecord>();
    MechRecord& record = *variant->m_pRecord;
    std::strcpy(record.chassisName, "ATLAS");
    // The two list counts must match the loop below, which fills that many weapons and bins.
    record.header = {100, 5, 4, 40, kMaxListEntries, kMaxListEntries};
    const int16_t fill[] = {ItemCode::Engine,
                            ItemCode::Masc,
                            ItemCode::FirstCase,
                            ItemCode::EndoSteel,
                            ItemCode::FerroFibrous,
                            ItemCode::HeatSink,
                            7301,
                            7552,
                            3501};
    for (int l = 0; l < kLocationCount; ++l) {
        MekLocation& location = record.locations[l];
        location.armorA = 40;
        location.armorB = 12;
        location.slotCount = kSlotsPerLocation;
        // The nine codes run on across locations instead of restarting: with 12 slots, location 1
        // begins at fill[12 % 9], which is EndoSteel.
        for (int s = 0; s < kSlotsPerLocation; ++s)
            location.slots[s] = fill[(l * kSlotsPerLocation + s) % std::size(fill)];
    }
    for (int i = 0; i < kMaxListEntries; ++i) {
        record.weapons[i].code = ItemCode::weaponCode(i + 34, 1);
        record.ammo[i].code = ItemCode::ammoCode(i + 34);
    }
    std::strcpy(record.variantName(), "Full loadout, every list at its limit");
    record.trailer.bytes[kTrailerDoubleHeatSinksOffset] = 1;
    return variant;
}

// Keeps nothing, so its time is the report's own.
class DiscardingSurface : public ReportSurface {
public:
    void tabbedTextOut(int, int, std::string_view text, std::span<const int>, int) override
    {
        ++insideSurface;
        // Makes the compiler treat the text pointer as used, so the drawing that leads here is not
        // optimized away.
        benchmark::DoNotOptimize(text.data());
        --insideSurface;
    }
};

// Draws one variant per iteration, taking them in turn, and reports averages per drawing. The list
// must not be empty, since its size is a divisor; registerOn checks that first.
template <typename Surface>
void drawAndCount(benchmark::State& state, const std::vector<std::unique_ptr<MechVariant>>& variants)
{
    Surface surface;
    std::size_t next = 0;
    long long lines = 0;
    // Drops what loading, set-up and earlier runs allocated, so the averages cover this run only.
    reportAllocations = surfaceAllocations = 0;
    for (auto _ : state) {
        // Without this the recorded lines would pile up over all iterations. The clearing is
        // inside the timed loop, so the recording times include it.
        if constexpr (std::is_same_v<Surface, AttributingSurface>)
            surface.lines.clear();
        MechVariant& variant = *variants[next];
        next = (next + 1) % variants.size();
        benchmark::DoNotOptimize(variant.DrawReport(surface));
        // Read after DrawReport, which sets the count for the report just drawn.
        lines += variant.m_nLineCount;
        benchmark::ClobberMemory();
    }
    using benchmark::Counter;
    // kAvgIterations divides the total by the iterations: 3000 allocations over 1000 drawings show
    // as 3.
    state.counters["report_allocs"] = Counter(static_cast<double>(reportAllocations), Counter::kAvgIterations);
    state.counters["surface_allocs"] = Counter(static_cast<double>(surfaceAllocations), Counter::kAvgIterations);
    state.counters["lines"] = Counter(static_cast<double>(lines), Counter::kAvgIterations);
}

std::vector<std::unique_ptr<MechVariant>> loadSamples()
{
    std::vector<std::string> paths;
    std::error_code error;
    // With the error code given, a missing directory yields no entries instead of throwing, and
    // the sample benchmarks are then skipped with a message.
    for (const auto& entry : std::filesystem::directory_iterator(TALLY_SAMPLES_DIR, error))
        if (entry.path().extension() == ".mek")
            paths.push_back(entry.path().string());
    // Directory order is unspecified; sorting makes each run draw the samples in the same
    // sequence.
    std::sort(paths.begin(), paths.end());
    std::vector<std::unique_ptr<MechVariant>> variants;
    for (const std::string& path : paths) {
        auto variant = std::make_unique<MechVariant>();
        // A file that fails to load is left out, so each variant returned can be drawn.
        if (variant->Load(path.c_str()))
            variants.push_back(std::move(variant));
    }
    return variants;
}

} // namespace

int main(int argc, char** argv)
{
    // Removes the library's own flags from argv, so whatever remains is reported as unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    std::vector<std::unique_ptr<MechVariant>> samples = loadSamples();
    std::vector<std::unique_ptr<MechVariant>> full;
    full.push_back(fullLoadout());

    // The registered lambda holds the list by reference and runs only in RunSpecifiedBenchmarks,
    // so samples and full must live in main until then.
    const auto registerOn = [](const char* name, const std::vector<std::unique_ptr<MechVariant>>& variants, auto draw) {
        benchmark::RegisterBenchmark(name, [&variants, draw](benchmark::State& state) {
            if (variants.empty()) {
                state.SkipWithError("no loadable .mek file in " TALLY_SAMPLES_DIR);
                return;
            }
            draw(state, variants);
        });
    };
    registerOn("DrawReport/recording/samples", samples, drawAndCount<AttributingSurface>);
    registerOn("DrawReport/recording/full_loadout", full, drawAndCount<AttributingSurface>);
    registerOn("DrawReport/discarding/samples", samples, drawAndCount<DiscardingSurface>);
    registerOn("DrawReport/discarding/full_loadout", full, drawAndCount<DiscardingSurface>);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
