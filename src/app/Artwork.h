// Tallyscope's own pictures, painted in code so they stay crisp at every size and need no
// image files: the application icon (a red traffic cone), the document icon (a grey and
// blue mech) and the toolbar images.
#pragma once

#include <QIcon>
#include <QImage>

namespace Artwork {

QIcon applicationIcon();  // red traffic cone
QIcon documentIcon();     // grey and blue mech
QIcon openIcon();         // folder opening, an arrow above it
QIcon printIcon();        // printer
QIcon aboutIcon();        // yellow question mark

// One square image of the given size, for icon files written outside the program.
QImage applicationImage(int size);
QImage documentImage(int size);

} // namespace Artwork
