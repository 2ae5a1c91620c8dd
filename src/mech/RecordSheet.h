// The record sheet of one variant: armour and structure by location, what every critical
// slot carries, movement and heat, the report's groups with where they sit, and the
// construction notes. Computed once from a loaded variant; the viewer, the terminal, the
// printed page and the web page only lay it out.
#pragma once

#include "SheetDiagram.h"
#include "SheetFigures.h"
#include "SheetModel.h"
#include "SheetTables.h"
#include "Tons.h"

#include <iosfwd>

class MechVariant;

// The sheet of a loaded variant (one whose Load succeeded); an empty sheet when nothing is
// loaded.
RecordSheet buildRecordSheet(const MechVariant& variant);

// The sheet as aligned text, at most 100 columns: what `tallyscope-report --sheet` prints.
void writeSheetText(const RecordSheet& sheet, std::ostream& out);
