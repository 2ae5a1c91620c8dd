// The marks and colours every list of variants draws (the Variant Tree, the Variant Table and
// the lines their criteria are typed in), named once here so that each list looks alike and a
// change of look is made in one place.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPalette>

namespace VariantMarks {

// The mark of a variant to look at (VariantRow::warns: over its tonnage, with construction
// notes, or unreadable): an outlined triangle with an exclamation mark in the marks' colours of
// `palette` (Theme.h), 16 pixels square; made once for each set of colours.
QIcon warningIcon(const QPalette& palette);
// A transparent square of that size, so that marked and unmarked texts line up.
QIcon blankIcon(int size = 16);

// The ground of a table cell that is why its row is marked (the free tons when over, the
// notes, an unreadable file's reason) and the ink of its text: the mark's own colour, so that
// the cell stands out from its neighbours as the mark does, and the glyph's ink on it.
QColor warningGround(const QPalette& palette);
QColor warningInk(const QPalette& palette);

// The ground of a line whose criteria cannot be read, under the palette's text.
QColor errorGround(const QPalette& palette);

} // namespace VariantMarks
