// What a surface draws of a record sheet, worked out here once: what a slot shows, a
// location's box in the diagram, the facts beside it, and (while the sheet is built) each
// location's over-maximum, fill and runs of slots.
#pragma once

#include "SheetModel.h"

// What a slot holds, as the sheet shows it: MechVariant::ItemName(code, 0), "-" when empty.
std::string slotText(int16_t code);

// The box of location `index` of the sheet.
LocationBox locationBox(const RecordSheet& sheet, int index);

// The box in one sentence, for a screen reader, a tooltip or a drawing's title: "Left torso:
// armour 25 front, 7 rear, structure 16, most 32", then ", over it by 4" when the armour is
// over the most; "unknown" for a figure the tonnage gives none of.
std::string locationSummary(const RecordSheet& sheet, int index);

// Movement, heat and weight as the sheet shows them beside the diagram.
std::vector<SheetFactSection> sheetFacts(const RecordSheet& sheet);

// Sets the location's over-maximum, fill and slot runs from its armour, maximum and slots.
void fillLocationFigures(SheetLocation& location);
