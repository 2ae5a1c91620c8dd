// What the compare fuzz target asserts about one input, shared with the test that replays its
// kept inputs. The input is two variants' bytes: the first two bytes (little-endian) give the
// length of the first, cut to what follows them; the rest is the second.
#pragma once

#include "Compare.h"
#include "MechVariant.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>

namespace comparechecks {

struct Pair {
    std::span<const unsigned char> a;
    std::span<const unsigned char> b;
};

inline Pair splitInput(const uint8_t* data, std::size_t size)
{
    if (size < 2)
        return {};
    const std::size_t rest = size - 2;
    const std::size_t first = std::min<std::size_t>(data[0] | (std::size_t{data[1]} << 8), rest);
    return {{data + 2, first}, {data + 2 + first, rest - first}};
}

inline const CompareRow* rowOf(const VariantComparison& comparison, CompareRowKind kind)
{
    for (const CompareRow& row : comparison.rows)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

// The comparison reads the figures back from the report's lines: the total and the verdict
// must come out as the record sheet has them, on both sides.
inline const char* checkFigures(const VariantComparison& c, const CompareSource& a, const CompareSource& b)
{
    const CompareRow* total = rowOf(c, CompareRowKind::Total);
    const CompareRow* verdict = rowOf(c, CompareRowKind::Verdict);
    if (!total || !verdict || !total->sides[0] || !total->sides[1] || !verdict->sides[0] || !verdict->sides[1])
        return "the total or the verdict row is missing a side";
    const CompareSource* sources[2] = {&a, &b};
    for (std::size_t side = 0; side < 2; ++side) {
        const RecordSheet& sheet = sources[side]->sheet;
        if (total->sides[side]->tons != sheet.totalTons || total->sides[side]->slots != sheet.totalSlots)
            return "the total row is not the sheet's total";
        if (verdict->sides[side]->tons != sheet.freeTons || verdict->sides[side]->slots != sheet.freeSlots)
            return "the verdict row is not the sheet's free tons and slots";
    }
    const int64_t freeDifference = int64_t{b.sheet.freeTons} - a.sheet.freeTons;
    if (verdict->tonsDiffers != (freeDifference != 0))
        return "the verdict row's tons are marked against their figures";
    if (freeDifference != 0 && verdict->difference.find(tonsDifferenceText(freeDifference)) == std::string::npos)
        return "the verdict row's difference is not the difference of the free tons";
    return nullptr;
}

inline const char* checkComparison(const uint8_t* data, std::size_t size)
{
    const Pair input = splitInput(data, size);
    MechVariant left;
    MechVariant right;
    if (left.Load(input.a, "atl1.mek") != 1 || right.Load(input.b, "atl2.mek") != 1)
        return nullptr;
    const CompareSource a = compareSourceOf(left, "A");
    const CompareSource b = compareSourceOf(right, "B");

    if (!compareVariants(a, a).same())
        return "a variant differs from itself";
    const VariantComparison ab = compareVariants(a, b);
    const VariantComparison ba = compareVariants(b, a);
    if (ab.same() != ba.same() || ab.rows.size() != ba.rows.size() || ab.slots.size() != ba.slots.size())
        return "A against B is not B against A";
    for (const CompareRow& row : ab.rows)
        if (row.differs() == row.difference.empty())
            return "a row is marked without a difference text, or the other way round";
    if (const char* fault = checkFigures(ab, a, b))
        return fault;

    std::ostringstream text;
    writeComparisonText(ab, text);
    const std::string out = text.str();
    const std::string last = ab.same() ? "Same: every figure, group and slot is equal.\n" : "Different.\n";
    if (out.size() < last.size() || out.compare(out.size() - last.size(), last.size(), last) != 0)
        return "the text does not end with the verdict of the comparison";
    return nullptr;
}

} // namespace comparechecks
