/*
 * Turns each variant's report rows and record sheet into rows with a matching key, lines those
 * rows up across variants, and marks where the figures part. sideOf builds one side, alignSeveral
 * pairs the sides' rows, and compareRow words one pair; the two-way and the several-way comparison
 * both run through these three, so their marks and texts agree. Armour and critical slots skip the
 * alignment, since locations already correspond by index. The aligned lines are pointers into the
 * sides' row vectors, so those vectors must stay alive and unmoved until the cells are copied out.
 * writeComparisonText then lays a finished two-way comparison out in fixed columns.
 */
#include "Compare.h"

#include "MechVariant.h"
#include "ReportRows.h"
#include "Tons.h"
#include "Windows1252.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string_view>

namespace {

// Joins by appending: GCC 12 at -O3 misreads `"literal" + std::string` as an overlapping copy.
std::string joined(std::initializer_list<std::string_view> parts)
{
    // The parts are views, often of std::to_string temporaries in the call itself. Those live
    // until the caller's full expression ends, so copying them here is in time; a view kept longer
    // would dangle.
    std::string text;
    for (std::string_view part : parts)
        text.append(part);
    return text;
}

// Key and label part ways where a label alone would mismatch rows: the second LRM20 group has key
// "LRM20#1" but still shows "LRM20", and both kinds of heat sink share one key.
struct SideRow {
    CompareRowKind kind;
    std::string key;   // what rows are matched by
    std::string label; // what the row shows
    CompareCell cell;
};

// One variant's report made ready for alignment. Chassis and variant are kept apart from the rows
// so that a differing name never counts as a differing figure.
struct SideReport {
    std::string chassis;
    std::string variant;
    std::vector<SideRow> rows;
};

// Sections without a case of their own fall to Structure, whose rows are compared by their detail
// text, not by member count.
CompareRowKind compareKindOf(ReportRowKind kind)
{
    switch (sectionOf(kind)) {
    case ReportSection::Equipment:
        return CompareRowKind::Equipment;
    case ReportSection::Weapons:
        return CompareRowKind::Weapon;
    case ReportSection::Ammo:
        return CompareRowKind::Ammo;
    case ReportSection::Total:
        return CompareRowKind::Total;
    case ReportSection::Verdict:
        return CompareRowKind::Verdict;
    default:
        return CompareRowKind::Structure;
    }
}

// Builds the rows in the order figures, report rows, closing verdict. It holds back the lines
// about free or excess weight and slots and folds them into that one verdict row, then makes
// repeated group names unique in a last pass.
SideReport sideOf(const CompareSource& source)
{
    SideReport parsed;
    const RecordSheet& sheet = source.sheet;
    // A figure serves as its own key and leaves tons and slots empty, so compareRow can only tell
    // two of them apart by the detail text.
    auto figure = [&](std::string label, std::string detail) {
        parsed.rows.push_back({CompareRowKind::Figure, label, label, CompareCell{std::move(detail), {}, {}, 0}});
    };
    figure("Tonnage", std::to_string(sheet.tonnage));
    // A sheet without a run value shows "-" in its place, so walk 4 with no run and no jump reads
    // "4 / - / 0".
    figure("Walk / run / jump", std::to_string(sheet.walk) + " / "
                                    + (sheet.run ? std::to_string(*sheet.run) : std::string("-")) + " / "
                                    + std::to_string(sheet.jump));

    // A report balanced to the tenth with every slot used shows no verdict line: nothing free.
    int64_t freeTons = 0;
    int64_t freeSlots = 0;
    for (const ReportRow& row : source.rows) {
        // Each `continue` moves on to the next report row, so names and verdict lines never reach
        // parsed.rows; only kinds that take the default go on to become a row below.
        switch (row.kind) {
        case ReportRowKind::Chassis:
            parsed.chassis = std::string(row.labelText());
            continue;
        case ReportRowKind::Heading:
            parsed.variant = std::string(row.labelText());
            continue;
        case ReportRowKind::Unused:
            freeTons = row.tons.value_or(0);
            freeSlots = row.slots.value_or(0);
            continue;
        // Excess weight is stored as negative free weight, which puts both cases on one scale: 0.5
        // over is -5 tenths, and against 1.0 free on the other side the difference comes out as 10
        // - (-5) = 15 tenths.
        case ReportRowKind::Over:
            freeTons = -row.tons.value_or(0);
            continue;
        case ReportRowKind::UnusedCriticals:
            freeSlots = row.slots.value_or(0);
            continue;
        default:
            break;
        }
        // The label starts out as the key as well; only heat sinks here, and repeated groups in
        // the last pass, get a key of their own.
        SideRow out{compareKindOf(row.kind), {}, std::string(row.labelText()), {}};
        // Single and double heat sinks are one row: the detail tells them apart.
        out.key = row.kind == ReportRowKind::HeatSinks ? "Heat Sinks" : out.label;
        out.cell.detail = std::string(row.detailText());
        out.cell.tons = row.tons;
        out.cell.slots = row.slots;
        out.cell.count = row.count;
        // Equipment is compared through its detail, so the count is put there as text; one against
        // two then reads "1 → 2".
        if (out.kind == CompareRowKind::Equipment)
            out.cell.detail = std::to_string(row.count);
        parsed.rows.push_back(std::move(out));
    }
    // Added for every side under a fixed key, so the two verdict rows meet on one line even when
    // one report is over weight and the other has weight to spare.
    parsed.rows.push_back({CompareRowKind::Verdict, "Unused", "Unused tons, crits",
                           CompareCell{freeTons < 0 ? "over" : "", freeTons, freeSlots, 0}});

    // The n-th group of a name meets the n-th of the same name on the other side.
    std::map<std::pair<CompareRowKind, std::string>, int> seen;
    // Runs after all rows are in, because the numbering depends on their order. Three groups named
    // LRM20 get the keys "LRM20", "LRM20#1" and "LRM20#2". The kind is part of the map's key, so a
    // weapon and an ammunition group of the same name are numbered separately.
    for (SideRow& row : parsed.rows) {
        if (row.kind == CompareRowKind::Weapon || row.kind == CompareRowKind::Ammo) {
            row.cell.detail = joined({"x", std::to_string(row.cell.count)});
            // Must read the key before the suffix is added, or each repeat would be counted under
            // a new name. The old count is taken, so the first group gets 0 and keeps its plain
            // key.
            const int n = seen[{row.kind, row.key}]++;
            if (n > 0)
                row.key += joined({"#", std::to_string(n)});
        }
    }
    return parsed;
}

// Only a positive value needs a sign put in front: to_string already writes the minus, and zero
// stays "0".
std::string signedText(int64_t value) { return joined({value > 0 ? "+" : "", std::to_string(value)}); }

std::string slotsDifferenceText(int64_t difference)
{
    // Both +1 and -1 take the singular; every other value, zero included, takes "slots".
    return signedText(difference) + (difference == 1 || difference == -1 ? " slot" : " slots");
}

// The separator goes in only once something is there, so callers can append parts in turn without
// knowing which of them comes first.
void appendPart(std::string& text, const std::string& part)
{
    if (!text.empty())
        text += ", ";
    text += part;
}

// At least one of a and b must be non-null. A missing side counts as zero tons, zero slots and
// zero members, so its difference shows the full figures of the row that is there. The difference
// always runs from a to b: a gain in b is positive.
CompareRow compareRow(const SideRow* a, const SideRow* b)
{
    const SideRow& any = a ? *a : *b;
    CompareRow row;
    row.kind = any.kind;
    // When both sides have heat sinks under different labels, neither label fits the shared row,
    // so the common key is shown instead.
    row.label = any.key == "Heat Sinks" && a && b && a->label != b->label ? "Heat Sinks" : any.label;
    if (a)
        row.sides[0] = a->cell;
    if (b)
        row.sides[1] = b->cell;
    const CompareCell none;
    const CompareCell& left = a ? a->cell : none;
    const CompareCell& right = b ? b->cell : none;
    const bool group = any.kind == CompareRowKind::Weapon || any.kind == CompareRowKind::Ammo;

    // Groups are compared by count, which also covers a group that one side lacks: it counts as 0
    // there and reads "LRM20 x0 → x2", where other rows would say "only in B".
    if (group) {
        row.detailDiffers = left.count != right.count;
        if (row.detailDiffers)
            appendPart(row.difference,
                       any.label + " x" + std::to_string(left.count) + " → x" + std::to_string(right.count));
    } else if (any.kind == CompareRowKind::Verdict) {
        // "over" follows from the tons.
    } else if (!a || !b) {
        row.detailDiffers = true;
        appendPart(row.difference, a ? "only in A" : "only in B");
    } else if (left.detail != right.detail) {
        row.detailDiffers = true;
        appendPart(row.difference,
                   (left.detail.empty() ? "-" : left.detail) + " → " + (right.detail.empty() ? "-" : right.detail));
    }
    // Each side is within 32 bits, so the difference is within 64.
    const int64_t tons = right.tons.value_or(0) - left.tons.value_or(0);
    if (tons != 0) {
        row.tonsDiffers = true;
        appendPart(row.difference, tonsDifferenceText(tons));
    }
    // An empty figure and a zero compare as equal, here as with the tons, so a line that shows no
    // slots is not marked against one that shows 0.
    const int64_t slots = right.slots.value_or(0) - left.slots.value_or(0);
    if (slots != 0) {
        row.slotsDiffers = true;
        appendPart(row.difference, slotsDifferenceText(slots));
    }
    return row;
}

// The rows of every side in one order: the first side's as they come, then each further
// side's rows that no earlier side has, each placed after the line holding the nearest earlier
// row of its side of the same kind, else at the start of its kind; every kind kept together.
std::vector<std::vector<const SideRow*>> alignSeveral(const std::vector<const std::vector<SideRow>*>& sides)
{
    // Holds pointers to the callers' rows, one entry per side and null where that side has no such
    // row. The result is valid only as long as those row vectors are neither destroyed nor
    // resized. There must be at least one side, since the first is read unconditionally.
    std::vector<std::vector<const SideRow*>> merged; // per line, per side
    const std::size_t n = sides.size();
    const auto anyOf = [](const std::vector<const SideRow*>& line) -> const SideRow& {
        for (const SideRow* row : line)
            if (row)
                return *row;
        return *line.front(); // never: every line has a row
    };
    // Each row of the first side opens a line of its own, without any matching, which is what
    // keeps that side's order intact.
    for (const SideRow& row : *sides[0]) {
        merged.emplace_back(n, nullptr);
        merged.back()[0] = &row;
    }
    for (std::size_t side = 1; side < n; ++side) {
        const std::vector<SideRow>& b = *sides[side];
        for (std::size_t j = 0; j < b.size(); ++j) {
            bool matched = false;
            for (std::vector<const SideRow*>& line : merged) {
                const SideRow& there = anyOf(line);
                // The test for a free place lets rows with equal keys pair off in turn: a second
                // row of the same key finds the first line taken and goes on to the next.
                if (!line[side] && there.kind == b[j].kind && there.key == b[j].key) {
                    line[side] = &b[j];
                    matched = true;
                    break;
                }
            }
            if (matched)
                continue;
            std::size_t at = merged.size();
            bool placed = false;
            // Walks back from the row before j and stops where the kind changes. Every earlier row
            // of b already has its line, so a neighbour of the same kind is found, and the new
            // line goes right after it. With LRM20 on a shared line, an AC/5 that follows it in b
            // lands directly below.
            for (std::size_t k = j; k-- > 0 && !placed;) {
                if (b[k].kind != b[j].kind)
                    break;
                for (std::size_t p = 0; p < merged.size(); ++p) {
                    if (merged[p][side] == &b[k]) {
                        at = p + 1;
                        placed = true;
                        break;
                    }
                }
            }
            // With no neighbour of its kind, the row goes ahead of the first line whose kind is
            // not lower. This relies on the order of the CompareRowKind enumerators: if no side so
            // far has weapons, a first weapon row lands before the ammunition lines, because
            // Weapon is declared before Ammo.
            if (!placed) {
                at = 0;
                while (at < merged.size() && anyOf(merged[at]).kind < b[j].kind)
                    ++at;
            }
            // Inserting shifts the lines after it but leaves the rows they point to where they
            // are, so the pointers already placed stay good.
            std::vector<const SideRow*> line(n, nullptr);
            line[side] = &b[j];
            merged.insert(merged.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
        }
    }
    return merged;
}

// Rows of both sides in one order, as alignSeveral puts them.
std::vector<CompareRow> alignRows(const std::vector<SideRow>& a, const std::vector<SideRow>& b)
{
    std::vector<CompareRow> rows;
    // The list of sides is a temporary, but the lines point at the rows of a and b themselves, not
    // into that list. compareRow copies the cells, so the result no longer depends on either side.
    for (const std::vector<const SideRow*>& line : alignSeveral({&a, &b}))
        rows.push_back(compareRow(line[0], line[1]));
    return rows;
}

std::string slotCountText(const SheetLocation& location)
{
    return std::to_string(location.slotCount) + (location.slotCount == 1 ? " slot" : " slots");
}

} // namespace

CompareSource compareSourceOf(MechVariant& variant, std::string title)
{
    CompareSource source;
    source.title = std::move(title);
    source.rows = variant.report().rows;
    source.sheet = buildRecordSheet(variant);
    return source;
}

// The text is copied into a string while writeTons's result still exists, so no view into it
// outlives this expression.
std::string tonsDifferenceText(int64_t tenths) { return std::string(writeTons(tenths, 0, true).view()); }

namespace {

// How a location's armour differs from one variant to another, e.g. "+2 front, max 20 → 24".
std::string armourDifference(const SheetLocation& from, const SheetLocation& to)
{
    // Changes run from `from` to `to`, and only unequal figures add a part, so the text is empty
    // exactly when front, rear and maximum all agree.
    std::string difference;
    if (to.armorFront != from.armorFront)
        appendPart(difference, signedText(to.armorFront - from.armorFront) + " front");
    if (to.armorRear != from.armorRear)
        appendPart(difference, signedText(to.armorRear - from.armorRear) + " rear");
    if (to.maxArmor != from.maxArmor) {
        // A location without a maximum shows "-", so gaining one of 20 reads "max - → 20"; no
        // subtraction is tried with a missing value.
        auto text = [](const std::optional<int>& v) { return v ? std::to_string(*v) : std::string("-"); };
        appendPart(difference, "max " + text(from.maxArmor) + " → " + text(to.maxArmor));
    }
    return difference;
}

} // namespace

bool VariantComparison::same() const
{
    // `slots` lists only differences, so being empty is enough there; rows and armour hold equal
    // entries too and must be asked one by one.
    return slots.empty() && std::none_of(rows.begin(), rows.end(), [](const CompareRow& r) { return r.differs(); })
           && std::none_of(armour.begin(), armour.end(), [](const CompareArmour& r) { return r.differs(); });
}

VariantComparison compareVariants(const CompareSource& a, const CompareSource& b)
{
    VariantComparison comparison;
    comparison.titles = {a.title, b.title};
    // left and right need to last only through alignRows, since the comparison takes copies of
    // their cells and names.
    const SideReport left = sideOf(a);
    const SideReport right = sideOf(b);
    comparison.chassis = {left.chassis, right.chassis};
    comparison.variants = {left.variant, right.variant};
    comparison.rows = alignRows(left.rows, right.rows);

    for (int i = 0; i < kLocationCount; ++i) {
        const SheetLocation& l = a.sheet.locations[static_cast<std::size_t>(i)];
        const SheetLocation& r = b.sheet.locations[static_cast<std::size_t>(i)];
        CompareArmour& armour = comparison.armour[static_cast<std::size_t>(i)];
        armour.location = i;
        armour.front = {l.armorFront, r.armorFront};
        armour.rear = {l.armorRear, r.armorRear};
        armour.maxArmor = {l.maxArmor, r.maxArmor};
        armour.frontDiffers = l.armorFront != r.armorFront;
        armour.rearDiffers = l.armorRear != r.armorRear;
        armour.maxDiffers = l.maxArmor != r.maxArmor;
        armour.difference = armourDifference(l, r);

        // Comes before the location's slots, so a changed count leads its group; slot -1 marks the
        // entry as a count.
        if (l.slotCount != r.slotCount)
            comparison.slots.push_back({i, -1, {slotCountText(l), slotCountText(r)}});
        const int shown = std::max(l.shownSlots, r.shownSlots);
        for (int s = 0; s < shown; ++s) {
            // A side's slots are read only below its own shownSlots; beyond that the code is taken
            // as 0, the empty slot. With 12 shown on the left and 6 on the right, an item at s = 8
            // is listed with no text for the right, while an empty slot there is skipped.
            const bool inLeft = s < l.shownSlots;
            const bool inRight = s < r.shownSlots;
            const int16_t codeLeft = inLeft ? l.slots[static_cast<std::size_t>(s)] : int16_t{0};
            const int16_t codeRight = inRight ? r.slots[static_cast<std::size_t>(s)] : int16_t{0};
            // Past the shorter slot count an empty slot says nothing the count has not.
            if (codeLeft == codeRight && (inLeft == inRight || codeLeft == 0))
                continue;
            comparison.slots.push_back(
                {i, s, {inLeft ? slotText(codeLeft) : std::string(), inRight ? slotText(codeRight) : std::string()}});
        }
    }
    return comparison;
}

bool SeveralRow::differs() const
{
    // The first variant's cell never carries a mark, so a row differs only through one of the
    // later variants.
    return std::any_of(cells.begin(), cells.end(), [](const SeveralCell& cell) { return cell.differs(); });
}

bool SeveralComparison::same() const
{
    const auto any = [](const std::vector<char>& marks) {
        return std::any_of(marks.begin(), marks.end(), [](char mark) { return mark != 0; });
    };
    return slots.empty() && std::none_of(rows.begin(), rows.end(), [](const SeveralRow& r) { return r.differs(); })
           && std::none_of(armour.begin(), armour.end(), [&any](const SeveralArmour& r) {
                  return any(r.frontDiffers) || any(r.rearDiffers) || any(r.maxDiffers);
              });
}

SeveralComparison compareSeveral(const std::vector<CompareSource>& sources)
{
    SeveralComparison comparison;
    const std::size_t n = sources.size();
    std::vector<SideReport> sides;
    std::vector<const std::vector<SideRow>*> rows;
    // Needed for more than speed: `rows` collects addresses inside the elements of `sides`, and a
    // reallocation during the loop would leave them dangling.
    sides.reserve(n);
    for (const CompareSource& source : sources) {
        sides.push_back(sideOf(source));
        rows.push_back(&sides.back().rows);
        comparison.titles.push_back(source.title);
        comparison.chassis.push_back(sides.back().chassis);
        comparison.variants.push_back(sides.back().variant);
    }
    // Must come before the steps below, as alignSeveral and the armour loop both read the first
    // source unconditionally.
    if (n == 0)
        return comparison;

    for (const std::vector<const SideRow*>& line : alignSeveral(rows)) {
        SeveralRow row;
        row.cells.resize(n);
        const SideRow* any = nullptr;
        for (std::size_t side = 0; side < n; ++side) {
            SeveralCell& cell = row.cells[side];
            if (line[side]) {
                cell.figures = line[side]->cell;
                // The first variant that has the row supplies its kind and label. A later one with
                // another heat sink label switches the row to the common name, and a label set
                // that way is kept when the row is finished.
                if (!any)
                    any = line[side];
                else if (any->key == "Heat Sinks" && line[side]->label != any->label)
                    row.label = "Heat Sinks";
            }
            // The first variant has nothing to be held against, and a row missing from both it and
            // this variant is no difference. The second test also keeps compareRow from being
            // called with two null rows.
            if (side == 0 || (!line[0] && !line[side]))
                continue;
            // Each against the first, as two are compared.
            CompareRow pair = compareRow(line[0], line[side]);
            const std::string_view only = "only in ";
            // The two-way wording names sides A and B, which mean nothing among several. Only
            // those nine characters are replaced, so parts after them survive: against a first
            // variant titled "Base", "only in B, +1.0" becomes "not in Base, +1.0".
            if (pair.difference.starts_with("only in A"))
                pair.difference.replace(0, only.size() + 1, joined({only, sources[0].title}));
            else if (pair.difference.starts_with("only in B"))
                pair.difference.replace(0, only.size() + 1, joined({"not in ", sources[0].title}));
            cell.detailDiffers = pair.detailDiffers;
            cell.tonsDiffers = pair.tonsDiffers;
            cell.slotsDiffers = pair.slotsDiffers;
            cell.difference = std::move(pair.difference);
        }
        // `any` cannot be null here, because alignSeveral makes no line without a row.
        row.kind = any->kind;
        if (row.label.empty())
            row.label = any->label;
        comparison.rows.push_back(std::move(row));
    }

    for (int i = 0; i < kLocationCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const SheetLocation& first = sources[0].sheet.locations[at];
        SeveralArmour& armour = comparison.armour[at];
        armour.location = i;
        int shown = 0;
        bool countsDiffer = false;
        // Each vector gets one entry per source in the same order, so one index picks the same
        // variant in all of them. The first is compared with itself, which gives it unset marks
        // and an empty difference.
        for (const CompareSource& source : sources) {
            const SheetLocation& l = source.sheet.locations[at];
            armour.front.push_back(l.armorFront);
            armour.rear.push_back(l.armorRear);
            armour.maxArmor.push_back(l.maxArmor);
            armour.frontDiffers.push_back(l.armorFront != first.armorFront);
            armour.rearDiffers.push_back(l.armorRear != first.armorRear);
            armour.maxDiffers.push_back(l.maxArmor != first.maxArmor);
            armour.difference.push_back(armourDifference(first, l));
            shown = std::max(shown, l.shownSlots);
            countsDiffer = countsDiffer || l.slotCount != first.slotCount;
        }
        // One differing count is enough to list the counts of all variants; `differs` then tells
        // which of them depart from the first.
        if (countsDiffer) {
            SeveralSlot count{i, -1, {}, {}};
            for (const CompareSource& source : sources) {
                count.text.push_back(slotCountText(source.sheet.locations[at]));
                count.differs.push_back(source.sheet.locations[at].slotCount != first.slotCount);
            }
            comparison.slots.push_back(std::move(count));
        }
        // Runs to the largest number of slots shown by any variant, so an item that only the
        // longest one holds is still found.
        for (int s = 0; s < shown; ++s) {
            const auto codeOf = [s](const SheetLocation& l) {
                return s < l.shownSlots ? l.slots[static_cast<std::size_t>(s)] : int16_t{0};
            };
            // Filled for every variant before it is known whether it is needed, and dropped when
            // none differs from the first.
            SeveralSlot slot{i, s, {}, {}};
            bool any = false;
            for (const CompareSource& source : sources) {
                const SheetLocation& l = source.sheet.locations[at];
                // Past the shorter slot count an empty slot says nothing the count has not.
                const bool differs =
                    codeOf(l) != codeOf(first) || ((s < l.shownSlots) != (s < first.shownSlots) && codeOf(first) != 0);
                slot.text.push_back(s < l.shownSlots ? slotText(codeOf(l)) : std::string());
                slot.differs.push_back(differs);
                any = any || differs;
            }
            if (any)
                comparison.slots.push_back(std::move(slot));
        }
    }
    return comparison;
}

namespace {

std::string padded(std::string text, std::size_t width, bool right)
{
    // A text that already fills the width comes back whole, never cut, and pushes the rest of its
    // line to the right. The width is counted in bytes.
    if (text.size() >= width)
        return text;
    const std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}

// detail (11), tons (6), crits (5), each followed by its mark.
std::string cellText(const std::optional<CompareCell>& cell, const CompareRow& row)
{
    // 12 + 7 + 6 makes the same 25 columns as a filled cell, so the other side and the difference
    // stay in place. No mark is shown on a side that lacks the row.
    if (!cell)
        return padded("-", 12, false) + padded("", 7, false) + padded("", 6, false);
    auto mark = [](bool differs) { return differs ? "*" : " "; };
    return padded(cell->detail + mark(row.detailDiffers), 12, false)
           + padded(cell->tons ? tonsText(*cell->tons) : "", 6, true) + (cell->tons ? mark(row.tonsDiffers) : " ")
           + padded(cell->slots ? std::to_string(*cell->slots) : "", 5, true)
           + (cell->slots ? mark(row.slotsDiffers) : " ");
}

std::string locationSlotText(int location, int slot)
{
    std::string text(kLocationIds[static_cast<std::size_t>(location)]);
    // Slots count from 0 inside and from 1 in print, so slot 0 shows as 1. A negative slot stands
    // for the location's count and leaves the location's name alone.
    if (slot >= 0)
        text += joined({" ", std::to_string(slot + 1)});
    return text;
}

} // namespace

void writeComparisonText(const VariantComparison& c, std::ostream& out)
{
    for (std::size_t side = 0; side < 2; ++side)
        out << (side == 0 ? "A: " : "B: ") << terminalPath(c.titles[side]) << "  " << c.chassis[side] << ", "
            << terminalText(c.variants[side]) << '\n';

    out << '\n'
        << "  " << padded("", 20, false) << " " << padded("A", 25, false) << "  " << padded("B", 25, false) << '\n'
        << "  " << padded("", 20, false) << " " << padded("DETAIL", 12, false) << padded("TONS", 6, true) << " "
        << padded("CRITS", 5, true) << "   " << padded("DETAIL", 12, false) << padded("TONS", 6, true) << " "
        << padded("CRITS", 5, true) << "   DIFFERENCE\n";
    // Starts empty, so it equals no kind and the first row can open a section. Each heading
    // appears once only because the alignment keeps the rows of a kind together; scattered kinds
    // would repeat it.
    std::optional<CompareRowKind> section;
    for (const CompareRow& row : c.rows) {
        if (row.kind != section && (row.kind == CompareRowKind::Weapon || row.kind == CompareRowKind::Ammo))
            out << "  " << (row.kind == CompareRowKind::Weapon ? "Weapons" : "Ammunition") << '\n';
        section = row.kind;
        std::string line = std::string(row.differs() ? "> " : "  ") + padded(row.label, 20, false) + " "
                           + cellText(row.sides[0], row) + "  " + cellText(row.sides[1], row) + "  " + row.difference;
        // Equal rows end in an empty difference after padded columns, so the blanks are stripped
        // to leave no trailing spaces.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << '\n';
    }

    out << '\n'
        << "  ARMOUR   " << padded("A FRONT", 8, true) << padded("REAR", 6, true) << padded("MAX", 6, true) << "  "
        << padded("B FRONT", 8, true) << padded("REAR", 6, true) << padded("MAX", 6, true) << "   DIFFERENCE\n";
    for (const CompareArmour& row : c.armour) {
        auto mark = [](bool differs) { return differs ? "*" : " "; };
        auto maxText = [](const std::optional<int>& v) { return v ? std::to_string(*v) : std::string("-"); };
        std::string line = std::string(row.differs() ? "> " : "  ")
                           + padded(std::string(kLocationIds[static_cast<std::size_t>(row.location)]), 9, false);
        // Both sides carry the same marks, since a mark belongs to the pair and not to one side.
        for (std::size_t side = 0; side < 2; ++side)
            line += padded(std::to_string(row.front[side]), 7, true) + mark(row.frontDiffers)
                    + padded(std::to_string(row.rear[side]), 5, true) + mark(row.rearDiffers)
                    + padded(maxText(row.maxArmor[side]), 5, true) + mark(row.maxDiffers) + " ";
        line += "  " + row.difference;
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << '\n';
    }

    out << '\n';
    if (c.slots.empty()) {
        out << "  CRITICAL SLOTS: the same\n";
    } else {
        out << "  CRITICAL SLOTS " << padded("A", 24, false) << "B\n";
        // An empty text means the slot lies past that side's shown slots, and it is printed as
        // "(none)" to keep the column from looking blank.
        for (const CompareSlot& slot : c.slots)
            out << "> " << padded(locationSlotText(slot.location, slot.slot), 14, false) << " "
                << padded(slot.text[0].empty() ? "(none)" : slot.text[0], 24, false)
                << (slot.text[1].empty() ? "(none)" : slot.text[1]) << '\n';
    }

    out << '\n' << (c.same() ? "Same: every figure, group and slot is equal.\n" : "Different.\n");
}
