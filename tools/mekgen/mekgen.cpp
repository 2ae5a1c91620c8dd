// mekgen: turns a readable description of a mech variant into the bytes of a .mek file.
// A development tool for making sample files; the viewer itself never writes one.
//
// Description format, one keyword per line, '#' starts a comment:
//
//   name Atlas AS7-D            variant name, at most 33 characters
//   tonnage 100
//   walk 3                      engine rating = tonnage x walk
//   jumpjets 0                  optional, 0 when left out; must match the Jump Jet slots
//   heatsinks 20                the number of heat sinks; with "double yes" the file holds 2 x this
//   double no                   optional, "yes" or "no"
//   weapons AC20, LRM20, MLAS x4
//   ammo AC20 Ammo x2, LRM20 Ammo
//   location RT armor 32 10 slots 12: AC20 x10, AC20 Ammo x2
//
// A line that ends in ',' or ':' goes on on the next line. Every one of the eight locations
// (HD RT CT LT RA LA RL LL) is given once, with front and rear armour and exactly as many
// items as it has slots; "ITEM xN" stands for N slots of ITEM and "-" for an empty slot.
//
// Items are named as the report names them: weapon short names (MLAS, cerLLAS), "<weapon>
// Ammo", components (Engine, Gyro, "R. Shoulder", "L. Foot Actuator") and equipment (Heat
// Sink, Jump Jet, Endo Steel, Ferro-Fibrous, CASE). A plain number is written as that code.
// Each weapon of the weapon list gets the next instance number of its type, so the second
// MLAS is coded 5602; in slots it is "MLAS/2", or just "MLAS" when the list has one MLAS.
// A CASE is coded by the location it protects (9551 in the head up to 9558 in the left leg).
#include "ItemCatalogue.h"
#include "MekFormat.h"

#include <array>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Works in two stages. parseDescription joins physical lines into logical ones and gathers a
// Description whose items are still text; buildMek then turns the items into codes, fills the
// file's structures and strings their bytes together. Weapons are resolved before the locations,
// because a slot names a weapon by its place in the weapon list, and checkConsistency runs once
// the slots are filled. Errors in the description go through fail() as a DescriptionError that
// main catches. The output file is opened after the bytes are complete, so a faulty description
// leaves an existing one as it was.
constexpr std::array<std::string_view, kLocationCount> kLocationNames{"HD", "RT", "CT", "LT", "RA", "LA", "RL", "LL"};
constexpr int kMaxNameLength = kTrailerDoubleHeatSinksOffset - 1; // keeps a zero before the flag

struct DescriptionError {
    int line;
    std::string message;
};

// One logical line: continuation lines joined, comment and outer blanks removed.
struct SourceLine {
    // The first physical line of the joined text, so an error on a continuation line is reported
    // where the entry starts.
    int number;
    std::string text;
};

// Carries its line along because names are resolved in buildMek, after parsing, and errors there
// still have to point into the description.
struct ItemText {
    int line;
    std::string text;
};

struct LocationText {
    bool given = false;
    int line = 0;
    int armorFront = 0;
    int armorRear = 0;
    int slotCount = 0;
    std::vector<ItemText> items; // one per slot, repetitions expanded
};

// The optional numbers tell a missing line from a value of 0, while jumpjets and double have
// defaults. A repeated single-value keyword overwrites the earlier value, repeated weapons and
// ammo lines add to their lists, and a repeated location is an error.
struct Description {
    std::string name;
    std::optional<int> tonnage, walk, heatSinks;
    int jumpJets = 0;
    bool doubleHeatSinks = false;
    std::vector<ItemText> weapons;
    std::vector<ItemText> ammo;
    std::array<LocationText, kLocationCount> locations;
    int nameLine = 0;
};

[[noreturn]] void fail(int line, std::string message) { throw DescriptionError{line, std::move(message)}; }

// Returns a view into the caller's text, which must outlive it. The carriage return is stripped
// too, so descriptions with CRLF line ends read the same.
std::string_view trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Accepts the text only if from_chars consumes all of it: "12" and "-3" pass, while "x4", "12a",
// "+5", an empty text and a number beyond int give no value.
std::optional<int> parseInt(std::string_view text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

int requireInt(std::string_view text, int line, std::string_view what)
{
    const std::optional<int> value = parseInt(text);
    if (!value)
        fail(line, std::string(what) + " must be a whole number, not '" + std::string(text) + "'");
    return *value;
}

std::vector<SourceLine> readLogicalLines(std::istream& in)
{
    std::vector<SourceLine> lines;
    std::string physical;
    int number = 0;
    bool continuing = false;
    while (std::getline(in, physical)) {
        ++number;
        // The comment is cut before trimming, so "AC20, # main gun" still ends in a comma and
        // continues. Without a '#' the position is npos and the whole line is kept.
        const std::size_t hash = physical.find('#');
        const std::string_view text = trim(std::string_view(physical).substr(0, hash));
        // Skipped without touching `continuing`, so blank and comment lines may stand inside a
        // continued entry.
        if (text.empty())
            continue;
        if (continuing)
            lines.back().text.append(" ").append(text);
        else
            lines.push_back({number, std::string(text)});
        const char last = lines.back().text.back();
        continuing = last == ',' || last == ':';
    }
    return lines;
}

// "A, B x3, -" -> A, B, B, B, -
std::vector<ItemText> splitItems(std::string_view list, int line)
{
    std::vector<ItemText> items;
    list = trim(list);
    // A bare keyword such as "ammo" gives no items, while an empty piece between commas or after a
    // final comma is an error.
    if (list.empty())
        return items;
    for (;;) {
        const std::size_t comma = list.find(',');
        std::string_view item = trim(list.substr(0, comma));
        if (item.empty())
            fail(line, "empty item in a list (two commas in a row?)");
        int repeat = 1;
        // The repeat count is taken from the last word. In "MLAS x4" the last blank is at 4, the
        // 'x' at 5 and the rest, "4", parses, leaving MLAS four times. When the rest is not a
        // number, the word stays part of the name.
        const std::size_t space = item.rfind(' ');
        if (space != std::string_view::npos && item.size() > space + 2 && item[space + 1] == 'x') {
            if (const std::optional<int> count = parseInt(item.substr(space + 2))) {
                if (*count < 1)
                    fail(line, "a repeat count must be at least 1: '" + std::string(item) + "'");
                repeat = *count;
                item = trim(item.substr(0, space));
            }
        }
        for (int i = 0; i < repeat; ++i)
            items.push_back({line, std::string(item)});
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return items;
}

// The index is also the location's position in Description, in the written file and in the CASE
// code, so the order of kLocationNames must not change. Names match in exact case.
int locationIndex(std::string_view name, int line)
{
    for (std::size_t i = 0; i < kLocationNames.size(); ++i)
        if (kLocationNames[i] == name)
            return static_cast<int>(i);
    fail(line, "unknown location '" + std::string(name) + "' (HD RT CT LT RA LA RL LL)");
}

// "RT armor 32 10 slots 12: items..."
void parseLocation(std::string_view rest, int line, Description& description)
{
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos)
        fail(line, "a location reads 'location XX armor FRONT REAR slots N: items'");
    std::istringstream words{std::string(rest.substr(0, colon))};
    std::string name, armorWord, front, rear, slotsWord, count, extra;
    // A missing word leaves its string empty, so testing `count`, the last one, covers lines that
    // are too short; trying to read one more word catches longer ones.
    words >> name >> armorWord >> front >> rear >> slotsWord >> count;
    if (armorWord != "armor" || slotsWord != "slots" || count.empty() || (words >> extra))
        fail(line, "a location reads 'location XX armor FRONT REAR slots N: items'");

    LocationText& location = description.locations[static_cast<std::size_t>(locationIndex(name, line))];
    if (location.given)
        fail(line, "location " + name + " is given twice");
    location.given = true;
    location.line = line;
    location.armorFront = requireInt(front, line, "front armour");
    location.armorRear = requireInt(rear, line, "rear armour");
    location.slotCount = requireInt(count, line, "the slot count");
    if (location.slotCount < 0 || location.slotCount > kSlotsPerLocation)
        fail(line, "a location has 0 to 12 slots, not " + count);
    location.items = splitItems(rest.substr(colon + 1), line);
    // Counted after repetitions are expanded: "AC20 x10, AC20 Ammo x2" makes 12 items and fits
    // slots 12. buildMek relies on this match when it indexes the items by slot.
    if (static_cast<int>(location.items.size()) != location.slotCount)
        fail(line, "location " + name + " has " + count + " slots but " + std::to_string(location.items.size())
                       + " items are listed");
}

Description parseDescription(std::istream& in)
{
    Description description;
    for (const SourceLine& source : readLogicalLines(in)) {
        const std::string_view text = source.text;
        const std::size_t space = text.find_first_of(" \t");
        const std::string_view keyword = text.substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? std::string_view{} : trim(text.substr(space));
        const int line = source.number;
        if (keyword == "name") {
            description.name = std::string(rest);
            description.nameLine = line;
        } else if (keyword == "tonnage") {
            description.tonnage = requireInt(rest, line, "tonnage");
        } else if (keyword == "walk") {
            description.walk = requireInt(rest, line, "walk");
        } else if (keyword == "jumpjets") {
            description.jumpJets = requireInt(rest, line, "jumpjets");
        } else if (keyword == "heatsinks") {
            description.heatSinks = requireInt(rest, line, "heatsinks");
        } else if (keyword == "double") {
            if (rest != "yes" && rest != "no")
                fail(line, "double is 'yes' or 'no', not '" + std::string(rest) + "'");
            description.doubleHeatSinks = rest == "yes";
        } else if (keyword == "weapons") {
            for (ItemText& item : splitItems(rest, line))
                description.weapons.push_back(std::move(item));
        } else if (keyword == "ammo") {
            for (ItemText& item : splitItems(rest, line))
                description.ammo.push_back(std::move(item));
        } else if (keyword == "location") {
            parseLocation(rest, line, description);
        } else {
            fail(line, "unknown keyword '" + std::string(keyword) + "'");
        }
    }

    if (!description.tonnage)
        fail(0, "no 'tonnage' line");
    if (!description.walk)
        fail(0, "no 'walk' line");
    if (!description.heatSinks)
        fail(0, "no 'heatsinks' line");
    if (description.name.empty())
        fail(0, "no 'name' line");
    // size() counts bytes, which is what has to fit in the trailer; buildMek copies the name there
    // without a further check.
    if (static_cast<int>(description.name.size()) > kMaxNameLength)
        fail(description.nameLine, "the name has " + std::to_string(description.name.size()) + " characters, at most "
                                       + std::to_string(kMaxNameLength) + " fit");
    for (std::size_t i = 0; i < description.locations.size(); ++i)
        if (!description.locations[i].given)
            fail(0, "no 'location " + std::string(kLocationNames[i]) + "' line");
    return description;
}

std::optional<int> weaponRow(std::string_view shortName)
{
    for (std::size_t row = 0; row < WeaponTable.size(); ++row)
        if (WeaponTable[row].shortName == shortName)
            return static_cast<int>(row);
    return std::nullopt;
}

// Has three outcomes: a code for a number, no value for text that is not a number, so that the
// caller goes on to try names, and a failure for a number out of range. The upper limit is the
// largest int16_t, the type the slots are stored in.
std::optional<int> rawCode(std::string_view text, int line)
{
    const std::optional<int> code = parseInt(text);
    if (code && (*code < 0 || *code > 32767))
        fail(line, "a code lies within 0 and 32767, not " + std::string(text));
    return code;
}

// Codes of the weapon list, and for each weapon type the codes of its instances.
struct WeaponList {
    // Index i here, in `named` and in Description::weapons refers to the same entry;
    // checkConsistency depends on that.
    std::vector<int> codes;
    std::vector<bool> named; // false for a raw code, which no slot check applies to
    // Instance n of a weapon type is at position n - 1. Raw codes are not entered, so a slot
    // cannot refer to them by name.
    std::map<int, std::vector<int>> instancesByRow;
};

WeaponList resolveWeapons(const std::vector<ItemText>& items)
{
    WeaponList list;
    for (const ItemText& item : items) {
        if (const std::optional<int> code = rawCode(item.text, item.line)) {
            list.codes.push_back(*code);
            list.named.push_back(false);
            continue;
        }
        const std::optional<int> row = weaponRow(item.text);
        if (!row)
            fail(item.line, "unknown weapon '" + item.text + "'");
        std::vector<int>& instances = list.instancesByRow[*row];
        const int code = ItemCode::weaponCode(*row, static_cast<int>(instances.size()) + 1);
        instances.push_back(code);
        list.codes.push_back(code);
        list.named.push_back(true);
    }
    return list;
}

// Strips the " Ammo" ending and looks up the rest, so "AC20 Ammo" finds the row of AC20. A bare
// ending or an unknown weapon gives no value, and the caller decides whether that is an error.
std::optional<int> ammoCode(std::string_view text)
{
    constexpr std::string_view suffix = " Ammo";
    if (text.size() <= suffix.size() || text.substr(text.size() - suffix.size()) != suffix)
        return std::nullopt;
    if (const std::optional<int> row = weaponRow(text.substr(0, text.size() - suffix.size())))
        return ItemCode::ammoCode(*row);
    return std::nullopt;
}

std::vector<int> resolveAmmo(const std::vector<ItemText>& items)
{
    std::vector<int> codes;
    for (const ItemText& item : items) {
        std::optional<int> code = rawCode(item.text, item.line);
        if (!code)
            code = ammoCode(item.text);
        if (!code)
            fail(item.line, "unknown ammunition '" + item.text + "' (write it as '<weapon> Ammo')");
        codes.push_back(*code);
    }
    return codes;
}

std::optional<int> componentCode(std::string_view text)
{
    int side = 0;
    if (text.starts_with("R. ") || text.starts_with("L. ")) {
        // The prefix sets the side and is cut off before the search: "R. Shoulder" is looked up as
        // "Shoulder" with the right side.
        side = text[0] == 'R' ? ItemCode::kRightSide : ItemCode::kLeftSide;
        text.remove_prefix(3);
    }
    for (std::size_t row = 0; row < ComponentTable.size(); ++row) {
        if (ComponentTable[row].name != text)
            continue;
        if (side != 0 && !ItemCode::isSidedComponentRow(static_cast<int>(row)))
            return std::nullopt;
        return ItemCode::componentCode(static_cast<int>(row), side);
    }
    return std::nullopt;
}

std::optional<int> equipmentCode(std::string_view text, int location)
{
    if (text == "Heat Sink")
        return ItemCode::HeatSink;
    if (text == "Jump Jet")
        return ItemCode::JumpJet;
    if (text == "Endo Steel")
        return ItemCode::EndoSteel;
    if (text == "Ferro-Fibrous")
        return ItemCode::FerroFibrous;
    // The one item here whose code depends on where it sits: index 0 (HD) gives 9551, index 1 (RT)
    // gives 9552.
    if (text == "CASE")
        return ItemCode::FirstCase + location;
    return std::nullopt;
}

// "MLAS/2" or "MLAS": the code of that weapon of the list.
std::optional<int> weaponSlotCode(const ItemText& item, const WeaponList& weapons)
{
    // No value means that the text is no weapon at all, and slotCode reports an unknown item; a
    // known weapon that the list cannot supply fails here with a more exact message.
    std::string_view text = item.text;
    std::optional<int> instance;
    if (const std::size_t slash = text.rfind('/'); slash != std::string_view::npos) {
        instance = parseInt(text.substr(slash + 1));
        if (!instance)
            return std::nullopt;
        text = text.substr(0, slash);
    }
    const std::optional<int> row = weaponRow(text);
    if (!row)
        return std::nullopt;
    const auto found = weapons.instancesByRow.find(*row);
    const std::string name(text);
    if (found == weapons.instancesByRow.end())
        fail(item.line, name + " is in a slot but not in the weapon list");
    const std::vector<int>& instances = found->second;
    // Without a number the name must be unambiguous. The vector is never empty, since
    // resolveWeapons creates it together with its first entry.
    if (!instance) {
        if (instances.size() != 1)
            fail(item.line, "the weapon list has " + std::to_string(instances.size()) + " " + name
                                + ": say which one, as " + name + "/1");
        return instances.front();
    }
    if (*instance < 1 || *instance > static_cast<int>(instances.size()))
        fail(item.line, "the weapon list has no " + item.text);
    return instances[static_cast<std::size_t>(*instance - 1)];
}

// Tries the kinds in turn; a reading that finds nothing gives no value and passes the text on.
// rawCode and weaponSlotCode can also fail outright with their own message. `location` matters for
// CASE alone.
int slotCode(const ItemText& item, int location, const WeaponList& weapons)
{
    if (item.text == "-")
        return ItemCode::Empty;
    if (const std::optional<int> code = rawCode(item.text, item.line))
        return *code;
    if (const std::optional<int> code = ammoCode(item.text))
        return *code;
    if (const std::optional<int> code = componentCode(item.text))
        return *code;
    if (const std::optional<int> code = equipmentCode(item.text, location))
        return *code;
    if (const std::optional<int> code = weaponSlotCode(item, weapons))
        return *code;
    fail(item.line, "unknown item '" + item.text + "'");
}

// Slots past slotCount are left out, so the zeros that fill them are not counted when the code
// looked for is 0.
int countSlots(const MekLocation (&locations)[kLocationCount], int code)
{
    int count = 0;
    for (const MekLocation& location : locations)
        for (int slot = 0; slot < location.slotCount; ++slot)
            count += location.slots[slot] == code;
    return count;
}

// Catches the slips that would make a sample disagree with itself.
void checkConsistency(const Description& description, const WeaponList& weapons, const std::vector<int>& ammo,
                      const MekLocation (&locations)[kLocationCount])
{
    for (std::size_t i = 0; i < weapons.codes.size(); ++i) {
        const int code = weapons.codes[i];
        // One slot is enough here, since a weapon can fill several and their number is not
        // compared. Raw codes are skipped.
        if (weapons.named[i] && countSlots(locations, code) == 0)
            fail(description.weapons[i].line, description.weapons[i].text + " (code " + std::to_string(code)
                                                  + ") is in the weapon list but in no slot");
    }
    // Ammunition is compared by number: "AC20 Ammo x2" in the list needs exactly two slots with
    // that code. Grouping by code lets the list spread one kind over several entries.
    std::map<int, int> binsByCode;
    for (const int code : ammo)
        ++binsByCode[code];
    for (const auto& [code, bins] : binsByCode) {
        const int slots = countSlots(locations, code);
        if (slots != bins)
            fail(0, "the ammunition list has " + std::to_string(bins) + " bins of code " + std::to_string(code)
                        + ", but " + std::to_string(slots) + " slot(s) hold it");
    }
    const int jumpJetSlots = countSlots(locations, ItemCode::JumpJet);
    if (jumpJetSlots != description.jumpJets)
        fail(0, "jumpjets is " + std::to_string(description.jumpJets) + " but " + std::to_string(jumpJetSlots)
                    + " slots hold a Jump Jet");
}

// Expects a Description that parseDescription has accepted: it dereferences the optionals and
// copies the name unchecked.
std::vector<char> buildMek(const Description& description)
{
    const WeaponList weapons = resolveWeapons(description.weapons);
    const std::vector<int> ammo = resolveAmmo(description.ammo);
    if (weapons.codes.size() > kMaxListEntries || ammo.size() > kMaxListEntries)
        fail(0, "a list holds at most 32 entries");

    MekHeader header{};
    header.tonnage = *description.tonnage;
    header.walkMP = *description.walk;
    header.jumpJets = description.jumpJets;
    // The file counts heat sinks in single-sink units, so a double one counts twice.
    header.heatSinks = *description.heatSinks * (description.doubleHeatSinks ? 2 : 1);
    header.weaponCount = static_cast<int32_t>(weapons.codes.size());
    header.ammoCount = static_cast<int32_t>(ammo.size());

    MekLocation locations[kLocationCount]{};
    for (int i = 0; i < kLocationCount; ++i) {
        const LocationText& text = description.locations[static_cast<std::size_t>(i)];
        MekLocation& location = locations[i];
        location.armorA = static_cast<int16_t>(text.armorFront);
        location.armorB = static_cast<int16_t>(text.armorRear);
        location.slotCount = static_cast<int16_t>(text.slotCount);
        // Slots from slotCount on stay 0 but are still written, as the block has a fixed size. The
        // cast loses nothing for raw codes, which rawCode limits to 32767.
        for (int slot = 0; slot < text.slotCount; ++slot)
            location.slots[slot] =
                static_cast<int16_t>(slotCode(text.items[static_cast<std::size_t>(slot)], i, weapons));
    }
    checkConsistency(description, weapons, ammo, locations);

    MekTrailer trailer{};
    // The name ends at least one byte before the flag, so a zero from the initialised trailer
    // always follows it.
    std::memcpy(trailer.bytes, description.name.data(), description.name.size());
    const int16_t doubleFlag = description.doubleHeatSinks ? 1 : 0;
    std::memcpy(trailer.bytes + kTrailerDoubleHeatSinksOffset, &doubleFlag, sizeof doubleFlag);

    std::vector<char> bytes;
    // Copies the object's bytes as they lie in memory, so field order, padding and byte order of
    // the structs become those of the file. sizeof on the reference gives the size of the block,
    // not of a pointer.
    const auto append = [&bytes](const auto& block) {
        const char* start = reinterpret_cast<const char*>(&block);
        bytes.insert(bytes.end(), start, start + sizeof block);
    };
    append(header);
    for (const MekLocation& location : locations)
        append(location);
    // Weapons and ammunition follow each other without a separator; the two counts in the header
    // tell where one list ends.
    for (const int code : weapons.codes)
        append(MekItemEntry{code, {}});
    for (const int code : ammo)
        append(MekItemEntry{code, {}});
    append(trailer);
    return bytes;
}

constexpr const char* kUsage = "Usage: mekgen DESCRIPTION OUTPUT.mek\n"
                               "Write the .mek file that a text description of a mech variant describes.\n";

} // namespace

// Exit status is 0 for success or --help, 1 for an unreadable input, a faulty description or a
// failed write, and 2 for a wrong number of arguments.
int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && arguments[0] == "--help") {
        std::cout << kUsage;
        return 0;
    }
    if (arguments.size() != 2) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string& inputPath = arguments[0];
    const std::string& outputPath = arguments[1];

    std::ifstream in(inputPath);
    if (!in) {
        std::cerr << "mekgen: cannot read " << inputPath << '\n';
        return 1;
    }
    std::vector<char> bytes;
    try {
        bytes = buildMek(parseDescription(in));
    } catch (const DescriptionError& error) {
        std::cerr << inputPath;
        if (error.line > 0)
            std::cerr << ':' << error.line;
        std::cerr << ": " << error.message << '\n';
        return 1;
    }

    std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write error such as a full disk may appear only now; the
    // stream is tested afterwards for that reason.
    out.close();
    if (!out) {
        std::cerr << "mekgen: cannot write " << outputPath << '\n';
        return 1;
    }
    return 0;
}
