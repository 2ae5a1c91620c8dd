// Tallyscope's own pictures, drawn as SVG files (data/icons) and compiled in: the application
// icon (a red traffic cone), the document icon (a grey and blue mech) and the toolbar images.
#pragma once

#include <QIcon>

namespace Artwork {

QIcon applicationIcon(); // red traffic cone
QIcon documentIcon();    // grey and blue mech
QIcon openIcon();        // folder opening, an arrow above it
QIcon printIcon();       // printer
QIcon aboutIcon();       // yellow question mark

} // namespace Artwork
