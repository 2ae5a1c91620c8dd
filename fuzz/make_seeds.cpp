// Writes the hand-made seeds of the load_report corpus: one well-formed variant of each kind
// the report tells apart, and one file for each way a damaged file differs from a good one.
//   make_load_report_seeds DIR
#include "MekBuilder.h"

#include "ItemCatalogue.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using L = MekBuilder::Location;

// An Inner Sphere assault variant: XL engine over the side torsos, double heat sinks, endo
// steel, ferro-fibrous, CASE, MASC, jump jets and grouped weapons and ammunition.
MekBuilder assault()
{
    // Most codes named in the two lists at the end also sit in a slot: 3501 in the left torso,
    // 5601 and 5602 in the right arm, 5603 and 4701 in the left arm, 13500 and 13501 in the right
    // torso. Ammunition 14700 and 14701 is listed without a slot.
    MekBuilder mek;
    mek.tonnage = 100;
    mek.walkMP = 3;
    mek.jumpJets = 3;
    mek.heatSinks = 32;
    mek.doubleHeatSinks = 1;
    mek.variantName = "AS7-D Custom   ";
    mek.slots(L::HD, {7750, 7700, 7900, 9000, 0, 0}).slotCount(L::HD, 6);
    mek.slots(L::RT, {7850, 7850, 7850, 9551, 13500, 13501, 8001, 8001, 8001, 9500, 9000, 7000});
    mek.slots(L::CT, {7850, 7850, 7850, 7800, 7800, 7800, 7800, 7850, 7850, 7850, 8500, 0});
    mek.slots(L::LT, {7850, 7850, 7850, 3501, 3501, 3501, 3501, 3501, 9500, 9000, 7000, 0});
    mek.slots(L::RA, {7301, 7351, 7401, 7451, 5601, 5602, 9500, 9000, 0, 0, 0, 0});
    mek.slots(L::LA, {7302, 7352, 7402, 7452, 5603, 4701, 4701, 4701, 4701, 4701, 4701, 4701});
    mek.slots(L::RL, {7501, 7551, 7601, 7651, 8500, 9000}).slotCount(L::RL, 6);
    mek.slots(L::LL, {7502, 7552, 7602, 7652, 8500, 9500}).slotCount(L::LL, 6);
    // The same two figures go to every location index from 0 to 7.
    for (int l = 0; l < 8; ++l)
        mek.armor(l, 30, 10);
    mek.weapons = {3501, 5601, 5602, 5603, 4701};
    mek.ammo = {13500, 13501, 14700, 14701};
    return mek;
}

// A Clan light variant: standard engine, single heat sinks, Clan weapons.
MekBuilder clanLight()
{
    MekBuilder mek;
    mek.tonnage = 25;
    mek.walkMP = 8;
    mek.heatSinks = 10;
    mek.variantName = "Prime";
    mek.slots(L::HD, {7750, 7700, 7900}).slotCount(L::HD, 6);
    mek.slots(L::CT, {7850, 7850, 7850, 7800, 7800, 7800, 7800, 7850, 7850, 7850});
    mek.slots(L::RA, {7301, 7351, 2301, 2301});
    mek.slots(L::LA, {7302, 7352, 401, 401, 10400});
    mek.slots(L::RL, {7501, 7551, 7601, 7651}).slotCount(L::RL, 6);
    mek.slots(L::LL, {7502, 7552, 7602, 7652}).slotCount(L::LL, 6);
    // 2302 is listed but stands in no slot, while 2301 and 401 do.
    mek.weapons = {2301, 2302, 401};
    mek.ammo = {10400};
    return mek;
}

// Full lists: 32 weapons and 32 bins, no two alike.
MekBuilder fullLists()
{
    // Starting from the assault variant keeps header and slots valid, so only the two lists differ
    // from that seed.
    MekBuilder mek = assault();
    mek.weapons.clear();
    mek.ammo.clear();
    // The first argument runs from 34 to 65, a new one on each pass, which is what keeps the
    // entries apart.
    for (int i = 0; i < 32; ++i) {
        mek.weapons.push_back(ItemCode::weaponCode(i + 34, 1));
        mek.ammo.push_back(ItemCode::ammoCode(i + 34));
    }
    return mek;
}

// The name becomes the file name and the bytes the whole content, so two seeds with one name would
// overwrite each other.
struct Seed {
    const char* name;
    std::vector<uint8_t> bytes;
};

// Each damaged seed starts as a copy of a good builder and changes one aspect of it, so an input
// that fails points at its cause. A new seed needs a name not used here yet.
std::vector<Seed> seeds()
{
    std::vector<Seed> out;
    // No bytes at all, unlike the next seed, which holds what an untouched builder produces.
    out.push_back({"empty-file", {}});
    out.push_back({"all-zero", MekBuilder().bytes()});
    out.push_back({"assault-xl-double-sinks", assault().bytes()});
    out.push_back({"clan-light", clanLight().bytes()});
    out.push_back({"full-lists", fullLists().bytes()});

    MekBuilder over = assault();
    over.tonnage = 20;
    out.push_back({"over-tonnage", over.bytes()});

    MekBuilder tooMany = fullLists();
    // The list still holds 32 weapons; only the stated count goes one past it.
    tooMany.weaponCountOverride = 33;
    out.push_back({"weapon-count-33", tooMany.bytes()});

    MekBuilder negative = assault();
    negative.ammoCountOverride = -1;
    out.push_back({"ammo-count-negative", negative.bytes()});

    MekBuilder slots = assault();
    // The centre torso lists 12 codes and claims 13; the left arm also lists 12 and claims none.
    slots.slotCount(L::CT, 13).slotCount(L::RA, -1).slotCount(L::LA, 0);
    out.push_back({"slot-counts-13-negative-0", slots.bytes()});

    MekBuilder longName = clanLight();
    longName.variantName = std::string(50, 'N');
    out.push_back({"name-50-bytes-unterminated", longName.bytes()});

    MekBuilder blanks = clanLight();
    blanks.variantName = " \t\n\v\f\r";
    out.push_back({"name-only-white-space", blanks.bytes()});

    MekBuilder cut = assault();
    cut.truncateTo = 200;
    out.push_back({"cut-inside-locations", cut.bytes()});

    MekBuilder junk = clanLight();
    junk.junk = std::vector<uint8_t>(64, 0xff);
    out.push_back({"junk-after-trailer", junk.bytes()});

    MekBuilder huge = assault();
    // These are the limits of a 32-bit signed int. The smallest is written as a subtraction
    // because 0x80000000 alone would be an unsigned literal.
    huge.tonnage = 0x7fffffff;
    huge.walkMP = 0x7fffffff;
    huge.jumpJets = -0x7fffffff - 1;
    huge.heatSinks = 0x7fffffff;
    out.push_back({"header-extremes", huge.bytes()});
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    // Missing parent directories are made too, and an existing directory is no error. Any other
    // failure throws and ends the program.
    std::filesystem::create_directories(directory);
    for (const Seed& seed : seeds()) {
        // Truncation lets a second run replace its own seeds; other files in the directory stay.
        std::ofstream file(directory / seed.name, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
        if (!file) {
            std::fprintf(stderr, "cannot write %s\n", (directory / seed.name).c_str());
            return 1;
        }
    }
    return 0;
}
