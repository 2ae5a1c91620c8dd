// The icons' SVG drawings, compiled in from data/icons under the resource prefix /icons.
// Each picture has a detailed drawing on a 32 x 32 grid for every size and a 16 px drawing
// whose edges sit on whole pixels; the program shows them and installs them for the desktop.
#pragma once

#include <QLatin1StringView>
#include <QString>

namespace IconFiles {

// The 16 px drawing serves every size up to this one.
inline constexpr int smallDrawingSize = 16;

// name: the icon's freedesktop name, such as Product::applicationIconName.
inline QString detailed(QLatin1StringView name)
{
    return QStringLiteral(":/icons/scalable/") + name + QStringLiteral(".svg");
}
inline QString small(QLatin1StringView name) { return QStringLiteral(":/icons/16/") + name + QStringLiteral(".svg"); }

} // namespace IconFiles
