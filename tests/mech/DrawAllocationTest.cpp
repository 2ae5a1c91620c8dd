// Drawing the report allocates nothing. This executable replaces the global allocation
// functions with counting ones; only allocations made while counting is on are counted.
#include "MechTestSupport.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Replaces the program's global new and delete and shows that drawing a report makes no heap
// allocation. The allocating operators end in allocate or allocateAligned, which add to a shared
// counter while counting is on, and allocationsDuring switches that on around one piece of work.
// Each report is drawn first into a recording surface and then, counted, into a surface that only
// hashes. Equal hashes and line counts show that the counted drawing produced the same output, so
// a drawing that did nothing could not pass.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t size)
{
    // Relaxed order is enough, since the counter is a plain tally and no other data is published
    // through it.
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, but operator new must give a usable pointer for size 0, so one
    // byte is requested.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(alignment);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 40 bytes at
    // alignment 32 become (40 + 31) / 32 * 32 = 64.
    if (void* p = std::aligned_alloc(align, (size + align - 1) / align * align))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow form reports failure as null, so the bad_alloc from allocate must not leave this
    // noexcept function.
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
// Memory from malloc and from aligned_alloc is released by the same free, so the delete forms can
// ignore size and alignment. They have to be replaced together with the new forms to keep the
// pairs matched.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

// Folds every drawn line into a hash, into fixed storage only.
class HashingSurface : public ReportSurface {
public:
    void tabbedTextOut(int x, int y, std::string_view text, std::span<const int> tabStops, int tabOrigin) override
    {
        mix(x);
        mix(y);
        // Read as unsigned char so that a byte such as 0x80 is mixed as 128 and not sign-extended
        // to 64 bits.
        for (unsigned char c : text)
            mix(c);
        for (int stop : tabStops)
            mix(stop);
        mix(tabOrigin);
        ++lines;
    }

    // The multiplication after each step makes the result depend on order, so swapped lines or
    // fields change the hash. Overflow simply wraps, as the type is unsigned.
    void mix(uint64_t value)
    {
        hash ^= value;
        hash *= 1099511628211u; // FNV-1a prime
    }

    uint64_t hash = 14695981039346656037u;
    int lines = 0;
};

// Replays recorded lines through the same hashing, which turns them into a value comparable with a
// direct drawing.
HashingSurface hashOf(const std::vector<RecordedLine>& recorded)
{
    HashingSurface surface;
    for (const RecordedLine& line : recorded)
        surface.tabbedTextOut(line.x, line.y, line.text, line.tabStops, line.tabOrigin);
    return surface;
}

// Allocations made by `work` alone.
template <typename Work>
long allocationsDuring(Work&& work)
{
    // Reset before counting is switched on, so that allocations of earlier calls do not carry
    // over.
    allocations = 0;
    counting = true;
    work();
    counting = false;
    return allocations.load();
}

TEST_F(MechTest, CountingSeesAllocationsInsideTheLibrary)
{
    ASSERT_EQ(load(fullFeaturedMek()), 1);
    RecordingSurface recording; // keeps every line in strings and vectors
    // Guards the zero expected below: if the replaced operators did not see the library's
    // allocations, that zero would prove nothing.
    EXPECT_GT(allocationsDuring([&] { variant.DrawReport(recording); }), 0);
}

class DrawAllocations : public MechTest, public ::testing::WithParamInterface<int> {};

TEST_P(DrawAllocations, DrawReportAllocatesNothing)
{
    MekBuilder mek = fullFeaturedMek();
    switch (GetParam()) {
    case 1: // over tonnage with empty slots left, negative weights, XL and ferro-fibrous
        mek.tonnage = 20;
        mek.slots(RT, {7850});
        // Fourteen codes overrun the twelve slots of one location, so the last two land in the
        // next.
        fillSlots(mek, RL, 0, 14, 9500);
        mek.heatSinks = 2;
        break;
    case 2: // grouping corners: whole 32-bit fields, keys outside the rows
        // The codes differ once cut to 16 bits: 65536 becomes 0, 65531 becomes -5, and -59936
        // becomes 5600. Likewise -49936 below becomes 15600. 6600 and 16600 lie just past the last
        // weapon row.
        mek.weapons = {65536, 5500, 65536, -59936, 6600, 65531};
        mek.ammo = {16600, 15600, 15601, -49936};
        break;
    default:
        break;
    }
    ASSERT_EQ(load(mek), 1);

    RecordingSurface recording;
    // The recording surface allocates, so this drawing stays outside the count and only supplies
    // the expected output.
    ASSERT_EQ(variant.DrawReport(recording), 1);
    const HashingSurface expected = hashOf(recording.lines);

    HashingSurface surface;
    int result = 0;
    // The result is stored here and checked afterwards, which keeps the assertion's own work out
    // of the count.
    EXPECT_EQ(allocationsDuring([&] { result = variant.DrawReport(surface); }), 0);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(surface.lines, variant.m_nLineCount);
    EXPECT_EQ(surface.lines, expected.lines);
    EXPECT_EQ(surface.hash, expected.hash);
}

// 0 takes the default branch and draws the full-featured variant unchanged.
INSTANTIATE_TEST_SUITE_P(Report, DrawAllocations, ::testing::Values(0, 1, 2));

} // namespace
