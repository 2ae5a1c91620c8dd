#include "Compare.h"

#include "ItemCatalogue.h"
#include "MechVariant.h"
#include "RecordingSurface.h"
#include "Windows1252.h"

#include <algorithm>
#include <charconv>
#include <climits>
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
    std::string text;
    for (std::string_view part : parts)
        text.append(part);
    return text;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        fields.push_back(trimmed(line.substr(0, tab)));
        if (tab == std::string_view::npos)
            return fields;
        line.remove_prefix(tab + 1);
    }
}

std::string_view fieldAt(const std::vector<std::string_view>& fields, std::size_t i)
{
    return i < fields.size() ? fields[i] : std::string_view{};
}

// A whole number as the report printed it; empty when the text is none (or past 64 bits).
std::optional<int64_t> integerFigure(std::string_view text)
{
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A figure the report printed with "%3d": empty when the line shows none there.
std::optional<int64_t> slotFigure(std::string_view text) { return integerFigure(text); }

// A weight the report printed as whole.tenth ("19.0", "-0.5"), back in tenths.
std::optional<int64_t> weightFigure(std::string_view text)
{
    const bool negative = text.starts_with('-');
    if (negative)
        text.remove_prefix(1);
    const std::size_t dot = text.find('.');
    const std::optional<int64_t> whole = integerFigure(text.substr(0, dot));
    const std::optional<int64_t> tenths =
        dot == std::string_view::npos ? std::optional<int64_t>(0) : integerFigure(text.substr(dot + 1));
    // Every weight the report prints is within 32 bits, so neither step can overflow.
    if (!whole || !tenths || *whole > INT32_MAX || *tenths < 0 || *tenths > 9)
        return std::nullopt;
    const int64_t value = *whole * 10 + *tenths;
    return negative ? -value : value;
}

// "MLAS (x4)" is the group MLAS with four members.
void splitGroupName(std::string_view text, std::string& name, int& count)
{
    count = 1;
    const std::size_t open = text.rfind(" (x");
    if (open != std::string_view::npos && text.back() == ')') {
        // At most 32 members: a group is made of one list's entries.
        count = static_cast<int>(integerFigure(text.substr(open + 3, text.size() - open - 4)).value_or(0));
        text = text.substr(0, open);
    }
    name = std::string(text);
}

struct ParsedRow {
    CompareRowKind kind;
    std::string key;   // what rows are matched by
    std::string label; // what the row shows
    CompareCell cell;
};

struct ParsedReport {
    std::string chassis;
    std::string variant;
    std::vector<ParsedRow> rows;
};

ParsedReport parseReport(const CompareSource& source)
{
    ParsedReport parsed;
    const std::string masc = MechVariant::ItemName(ItemCode::Masc, 0);
    const std::string caseName = MechVariant::ItemName(ItemCode::Case, 0);

    const RecordSheet& sheet = source.sheet;
    auto figure = [&](std::string label, std::string detail) {
        parsed.rows.push_back({CompareRowKind::Figure, label, label, CompareCell{std::move(detail), {}, {}, 0}});
    };
    figure("Tonnage", std::to_string(sheet.tonnage));
    figure("Walk / run / jump", std::to_string(sheet.walk) + " / "
                                    + (sheet.run ? std::to_string(*sheet.run) : std::string("-")) + " / "
                                    + std::to_string(sheet.jump));

    std::optional<int64_t> freeTons;
    std::optional<int64_t> freeSlots;
    bool pastEquipment = false;
    for (std::size_t i = 0; i < source.lines.size(); ++i) {
        const std::string_view line = source.lines[i];
        const std::vector<std::string_view> f = fieldsOf(line);
        if (i == 0) {
            constexpr std::string_view prefix = "CHASSIS: ";
            parsed.chassis = std::string(line.substr(line.starts_with(prefix) ? prefix.size() : 0));
            continue;
        }
        if (i == 1) {
            std::string_view heading = f[0];
            const std::size_t open = heading.rfind(" (");
            parsed.variant = std::string(heading.substr(0, open));
            continue;
        }
        if (f[0] == "*") {
            ParsedRow row{CompareRowKind::Weapon, {}, {}, {}};
            splitGroupName(fieldAt(f, 1), row.label, row.cell.count);
            row.cell.tons = weightFigure(fieldAt(f, 2));
            row.cell.slots = slotFigure(fieldAt(f, 3));
            parsed.rows.push_back(std::move(row));
            pastEquipment = true;
        } else if (f[0] == "TOTAL:") {
            parsed.rows.push_back({CompareRowKind::Total, "Total", "Total",
                                   CompareCell{{}, weightFigure(fieldAt(f, 2)), slotFigure(fieldAt(f, 3)), 0}});
        } else if (f[0] == "UNUSED TONNAGE AND CRITICALS:") {
            freeTons = weightFigure(fieldAt(f, 1));
            freeSlots = slotFigure(fieldAt(f, 2));
        } else if (f[0] == "MECH IS OVER MAX TONNAGE BY:") {
            freeTons = -weightFigure(fieldAt(f, 1)).value_or(0);
        } else if (f[0] == "UNUSED CRITICALS:") {
            freeSlots = slotFigure(f.back());
        } else if (f[0].empty() && fieldAt(f, 1).ends_with(':')) {
            ParsedRow row{CompareRowKind::Structure, {}, {}, {}};
            std::string_view label = f[1];
            label.remove_suffix(1);
            row.label = std::string(label);
            // Single and double heat sinks are one row: the detail tells them apart.
            row.key = label == "Double Heat Sinks" ? "Heat Sinks" : row.label;
            row.cell.detail = std::string(fieldAt(f, 2));
            row.cell.tons = weightFigure(fieldAt(f, 3));
            row.cell.slots = slotFigure(fieldAt(f, 4));
            parsed.rows.push_back(std::move(row));
        } else if (f[0].empty()) {
            ParsedRow row{CompareRowKind::Ammo, {}, {}, {}};
            splitGroupName(fieldAt(f, 1), row.label, row.cell.count);
            // MASC and CASE come before the weapons, ammunition after them.
            if (!pastEquipment && (row.label == masc || row.label == caseName)) {
                row.kind = CompareRowKind::Equipment;
                row.cell.detail = std::to_string(row.cell.count);
            }
            pastEquipment = pastEquipment || row.kind == CompareRowKind::Ammo;
            row.cell.tons = weightFigure(fieldAt(f, 2));
            row.cell.slots = slotFigure(fieldAt(f, 3));
            parsed.rows.push_back(std::move(row));
        }
    }
    // A report balanced to the tenth with every slot used shows no verdict line: nothing free.
    parsed.rows.push_back(
        {CompareRowKind::Verdict, "Unused", "Unused tons, crits",
         CompareCell{freeTons.value_or(0) < 0 ? "over" : "", freeTons.value_or(0), freeSlots.value_or(0), 0}});

    // The n-th group of a name meets the n-th of the same name on the other side.
    std::map<std::pair<CompareRowKind, std::string>, int> seen;
    for (ParsedRow& row : parsed.rows) {
        if (row.key.empty())
            row.key = row.label;
        if (row.kind == CompareRowKind::Weapon || row.kind == CompareRowKind::Ammo) {
            row.cell.detail = joined({"x", std::to_string(row.cell.count)});
            const int n = seen[{row.kind, row.key}]++;
            if (n > 0)
                row.key += joined({"#", std::to_string(n)});
        }
    }
    return parsed;
}

std::string signedText(int64_t value) { return joined({value > 0 ? "+" : "", std::to_string(value)}); }

std::string slotsDifferenceText(int64_t difference)
{
    return signedText(difference) + (difference == 1 || difference == -1 ? " slot" : " slots");
}

void appendPart(std::string& text, const std::string& part)
{
    if (!text.empty())
        text += ", ";
    text += part;
}

CompareRow compareRow(const ParsedRow* a, const ParsedRow* b)
{
    const ParsedRow& any = a ? *a : *b;
    CompareRow row;
    row.kind = any.kind;
    row.label = any.key == "Heat Sinks" && a && b && a->label != b->label ? "Heat Sinks" : any.label;
    if (a)
        row.sides[0] = a->cell;
    if (b)
        row.sides[1] = b->cell;
    const CompareCell none;
    const CompareCell& left = a ? a->cell : none;
    const CompareCell& right = b ? b->cell : none;
    const bool group = any.kind == CompareRowKind::Weapon || any.kind == CompareRowKind::Ammo;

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
    const int64_t slots = right.slots.value_or(0) - left.slots.value_or(0);
    if (slots != 0) {
        row.slotsDiffers = true;
        appendPart(row.difference, slotsDifferenceText(slots));
    }
    return row;
}

// Rows of both sides in one order: A's rows as they come, each row only B has placed after
// the last row before it that both share, and every kind kept together.
std::vector<CompareRow> alignRows(const std::vector<ParsedRow>& a, const std::vector<ParsedRow>& b)
{
    auto find = [](const std::vector<ParsedRow>& rows, const ParsedRow& like) -> const ParsedRow* {
        for (const ParsedRow& row : rows)
            if (row.kind == like.kind && row.key == like.key)
                return &row;
        return nullptr;
    };

    std::vector<std::pair<const ParsedRow*, const ParsedRow*>> pairs;
    for (const ParsedRow& row : a)
        pairs.emplace_back(&row, find(b, row));
    for (std::size_t j = 0; j < b.size(); ++j) {
        if (find(a, b[j]))
            continue;
        // After the pair holding the nearest earlier row of B of the same kind, else at the
        // start of its kind.
        std::size_t at = pairs.size();
        bool placed = false;
        for (std::size_t k = j; k-- > 0 && !placed;) {
            if (b[k].kind != b[j].kind)
                break;
            for (std::size_t p = 0; p < pairs.size(); ++p) {
                if (pairs[p].second == &b[k]) {
                    at = p + 1;
                    placed = true;
                    break;
                }
            }
        }
        if (!placed) {
            at = 0;
            while (at < pairs.size()) {
                const ParsedRow& there = pairs[at].first ? *pairs[at].first : *pairs[at].second;
                if (there.kind >= b[j].kind)
                    break;
                ++at;
            }
        }
        pairs.insert(pairs.begin() + static_cast<std::ptrdiff_t>(at), {nullptr, &b[j]});
    }

    std::vector<CompareRow> rows;
    rows.reserve(pairs.size());
    for (const auto& [left, right] : pairs)
        rows.push_back(compareRow(left, right));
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
    RecordingSurface surface;
    variant.DrawReport(surface);
    source.lines.reserve(surface.lines.size());
    for (RecordedLine& line : surface.lines)
        source.lines.push_back(std::move(line.text));
    source.sheet = buildRecordSheet(variant);
    return source;
}

std::string tonsDifferenceText(int64_t tenths) { return joined({tenths > 0 ? "+" : "", tonsText(tenths)}); }

bool VariantComparison::same() const
{
    return slots.empty() && std::none_of(rows.begin(), rows.end(), [](const CompareRow& r) { return r.differs(); })
           && std::none_of(armour.begin(), armour.end(), [](const CompareArmour& r) { return r.differs(); });
}

VariantComparison compareVariants(const CompareSource& a, const CompareSource& b)
{
    VariantComparison comparison;
    comparison.titles = {a.title, b.title};
    const ParsedReport left = parseReport(a);
    const ParsedReport right = parseReport(b);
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
        if (armour.frontDiffers)
            appendPart(armour.difference, signedText(r.armorFront - l.armorFront) + " front");
        if (armour.rearDiffers)
            appendPart(armour.difference, signedText(r.armorRear - l.armorRear) + " rear");
        if (armour.maxDiffers) {
            auto text = [](const std::optional<int>& v) { return v ? std::to_string(*v) : std::string("-"); };
            appendPart(armour.difference, "max " + text(l.maxArmor) + " → " + text(r.maxArmor));
        }

        if (l.slotCount != r.slotCount)
            comparison.slots.push_back({i, -1, {slotCountText(l), slotCountText(r)}});
        const int shown = std::max(l.shownSlots, r.shownSlots);
        for (int s = 0; s < shown; ++s) {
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

namespace {

std::string padded(std::string text, std::size_t width, bool right)
{
    if (text.size() >= width)
        return text;
    const std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}

// detail (11), tons (6), crits (5), each followed by its mark.
std::string cellText(const std::optional<CompareCell>& cell, const CompareRow& row)
{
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
    if (slot >= 0)
        text += joined({" ", std::to_string(slot + 1)});
    return text;
}

} // namespace

void writeComparisonText(const VariantComparison& c, std::ostream& out)
{
    for (std::size_t side = 0; side < 2; ++side)
        out << (side == 0 ? "A: " : "B: ") << c.titles[side] << "  " << c.chassis[side] << ", "
            << terminalText(c.variants[side]) << '\n';

    out << '\n'
        << "  " << padded("", 20, false) << " " << padded("A", 25, false) << "  " << padded("B", 25, false) << '\n'
        << "  " << padded("", 20, false) << " " << padded("DETAIL", 12, false) << padded("TONS", 6, true) << " "
        << padded("CRITS", 5, true) << "   " << padded("DETAIL", 12, false) << padded("TONS", 6, true) << " "
        << padded("CRITS", 5, true) << "   DIFFERENCE\n";
    std::optional<CompareRowKind> section;
    for (const CompareRow& row : c.rows) {
        if (row.kind != section && (row.kind == CompareRowKind::Weapon || row.kind == CompareRowKind::Ammo))
            out << "  " << (row.kind == CompareRowKind::Weapon ? "Weapons" : "Ammunition") << '\n';
        section = row.kind;
        std::string line = std::string(row.differs() ? "> " : "  ") + padded(row.label, 20, false) + " "
                           + cellText(row.sides[0], row) + "  " + cellText(row.sides[1], row) + "  " + row.difference;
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
        for (const CompareSlot& slot : c.slots)
            out << "> " << padded(locationSlotText(slot.location, slot.slot), 14, false) << " "
                << padded(slot.text[0].empty() ? "(none)" : slot.text[0], 24, false)
                << (slot.text[1].empty() ? "(none)" : slot.text[1]) << '\n';
    }

    out << '\n' << (c.same() ? "Same: every figure, group and slot is equal.\n" : "Different.\n");
}
