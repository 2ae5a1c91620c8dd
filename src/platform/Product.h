// Who the program is: every name under which it meets the user and the desktop. Each is
// spelled here only, but for the name and the maker, which come from the build (the
// top-level CMakeLists.txt) so that the terminal tool and the packages use them too. The
// settings keys are in AppSettings.h.
#pragma once

#include "Version.h"

#include <QCoreApplication>
#include <QLatin1StringView>
#include <QString>

namespace Product {

// The program's name: window titles, the settings' application key, the socket's name.
inline constexpr QLatin1StringView name{TALLY_PRODUCT_NAME};
// The maker: the settings' maker key (the registry key or the directory under ~/.config).
inline constexpr QLatin1StringView maker{TALLY_MAKER};
// The desktop's type for .mek files, and the icon named after it.
inline constexpr QLatin1StringView mimeType{"application/x-mw2-mek"};
inline constexpr QLatin1StringView documentIconName{"application-x-mw2-mek"};
// The file type's id (Windows) and the desktop entry's and application icon's names.
inline constexpr QLatin1StringView typeId{"Tallyscope.Document"};
inline constexpr QLatin1StringView desktopId{"tallyscope.desktop"};
inline constexpr QLatin1StringView applicationIconName{"tallyscope"};
// The caption of the messages that tell of the program's own failures.
inline QString errorCaption() { return QCoreApplication::translate("Product", "%1 error").arg(name); }
// The sizes the icons offer to toolbars and window decorations.
inline constexpr int iconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

} // namespace Product
