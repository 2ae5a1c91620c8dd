// Child-window arrangements that QMdiArea lacks.
#pragma once

class QMdiArea;

namespace MdiArrange {

// Tiles the open (not minimised) child windows as wide bands one above the other; from four
// windows on, in as many columns as the square root of their number.
void tileHorizontally(QMdiArea* area);

// Lines the minimised child windows up along the bottom edge of the area, left to right.
void arrangeIcons(QMdiArea* area);

} // namespace MdiArrange
