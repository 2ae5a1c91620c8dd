// One variant whose name holds "Café " and every byte from 0x80 to 0x9F: the bytes where the
// game's code page, Windows-1252, and Latin-1 disagree. Each surface's test opens it and
// looks for the characters below, written out here rather than decoded by any codec.
#pragma once

#include "MekBuilder.h"

#include <string>

namespace codepage {

inline std::string storedName()
{
    std::string name = "Caf\xE9 ";
    for (int byte = 0x80; byte <= 0x9F; ++byte)
        name.push_back(static_cast<char>(byte));
    return name;
}

// The name as Unicode, in UTF-8. The five bytes the code page leaves unassigned (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the same value.
inline const std::string kName = "Caf\u00E9 "
                                 "\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021"
                                 "\u02C6\u2030\u0160\u2039\u0152\u008D\u017D\u008F"
                                 "\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014"
                                 "\u02DC\u2122\u0161\u203A\u0153\u009D\u017E\u0178";

// The name as the terminal prints it: the unassigned five as '?'.
inline const std::string kTerminalName = "Caf\u00E9 "
                                         "\u20AC?\u201A\u0192\u201E\u2026\u2020\u2021"
                                         "\u02C6\u2030\u0160\u2039\u0152?\u017D?"
                                         "?\u2018\u2019\u201C\u201D\u2022\u2013\u2014"
                                         "\u02DC\u2122\u0161\u203A\u0153?\u017E\u0178";

// The name without the unassigned five: what a page of text can show of it.
inline const std::string kShownName = "Caf\u00E9 "
                                      "\u20AC\u201A\u0192\u201E\u2026\u2020\u2021"
                                      "\u02C6\u2030\u0160\u2039\u0152\u017D"
                                      "\u2018\u2019\u201C\u201D\u2022\u2013\u2014"
                                      "\u02DC\u2122\u0161\u203A\u0153\u017E\u0178";

// A 50-ton variant of that name, with an engine, heat sinks and some armour.
inline MekBuilder variant()
{
    MekBuilder mek;
    mek.tonnage = 50;
    mek.walkMP = 5;
    mek.heatSinks = 10;
    mek.armor(MekBuilder::CT, 20, 6);
    mek.variantName = storedName();
    return mek;
}

} // namespace codepage
