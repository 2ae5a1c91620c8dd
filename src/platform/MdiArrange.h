// Child-window arrangements that QMdiArea lacks.
#pragma once

#include <QList>
#include <QRect>

class QMdiArea;
class QMdiSubWindow;

namespace MdiArrange {

// Tiles the open (not minimised) child windows as wide bands one above the other; from four
// windows on, in as many columns as the square root of their number.
void tileHorizontally(QMdiArea* area);

// Lines the minimised child windows up along the bottom edge of the area, left to right.
void arrangeIcons(QMdiArea* area);

// Cascades the open (not minimised) child windows from the top left, each down and to the
// right of the one before by a title bar's height, the active one last and on top. Each is
// placed as placeNewWindow places one: no larger than the area leaves it where it stands, so
// that none reaches past the area's edge (QMdiArea's own cascade keeps their sizes).
void cascade(QMdiArea* area);

// Places a new child window as Cascade would: down and to the right of the window opened
// before it by a title bar's height (at the top left when there is none, or once the steps
// have gone a quarter of the way across or down), and no larger than the area leaves it
// there, so that all of it shows. An area not on the screen yet places its new windows, in
// the order they came, when it is shown.
void placeNewWindow(QMdiArea* area, QMdiSubWindow* window);

// Where a window stood when the program last ended.
struct Place {
    QMdiSubWindow* window = nullptr;
    QRect geometry; // while neither minimised nor maximised; null: unknown
    bool minimised = false;
    bool maximised = false;
};

// Puts windows back where they stood: each at its geometry while all of it lies in the area,
// else fitted as placeNewWindow fits a new one at that geometry's top left with that size (a
// window without a geometry is placed as a new one); then, bottom first, each is raised and
// minimised or maximised as it was, and `active` becomes the active window. An area not on
// the screen yet does this when it is shown, and fits the normal windows again as its size
// settles, as for new windows.
void restoreWindows(QMdiArea* area, const QList<Place>& bottomFirst, QMdiSubWindow* active);

} // namespace MdiArrange
