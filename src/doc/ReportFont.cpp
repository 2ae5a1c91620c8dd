/*
 * Builds the report's face anew on each call, sized in pixels.
 */
#include "ReportFont.h"

QFont reportFont()
{
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setPixelSize(13);
    return font;
}
