// The viewer's colour themes and the colours every surface paints with under them.
//
// System is the platform's own style and palette, as the desktop gives them (Qt 6.4 cannot ask
// the desktop for its colour scheme). Light and Dark are the Fusion style with palettes of
// our own, chosen so that text keeps a contrast of 4.5:1 and marks 3:1 (Contrast.h).
//
// Every surface (the report, the record sheet, the compare window's marks, the Variant Tree's
// and Table's marks, the notes' icons) takes its colours from surfaceColours() of the palette
// it paints with: the one place where they are worked out, and the one the contrast checks
// read.
#pragma once

#include "Contrast.h"

#include <QColor>
#include <QPalette>
#include <QString>

#include <array>

enum class ThemeChoice { System, Light, Dark };

namespace Theme {

inline constexpr std::array<ThemeChoice, 3> kChoices{ThemeChoice::System, ThemeChoice::Light, ThemeChoice::Dark};

// The name the settings store: "System", "Light", "Dark".
QString settingName(ThemeChoice choice);
// The choice of a stored name; System for an empty or unknown one.
ThemeChoice fromSettingName(const QString& name);
// The View menu's entry: "&System", "&Light", "&Dark".
QString menuText(ThemeChoice choice);

// Light and Dark: our own palettes. System: the platform's, as it was before the first apply().
QPalette palette(ThemeChoice choice);

// Gives the whole application the theme's style and palette; every widget repaints. System
// brings back the style and palette the platform gave.
void apply(ThemeChoice choice);
// The last apply()'s choice; System before any.
ThemeChoice current();

} // namespace Theme

struct SurfaceColours {
    // The report and the record sheet: paper and ink, lighter ink for labels and empty slots,
    // frames, the slot titles' band and every other slot row's stripe.
    QColor paper, ink, dim, frame, band, stripe;
    // A location's armour fill and the line at its top; an item over several slots.
    QColor armour, armourEdge, spanFill, spanEdge;
    // Armour over its maximum: the shape's fill and frame, and the figure's ink (also a slot
    // code no item has).
    QColor warnFill, warnEdge, warnInk;
    // The construction notes' marks (a broken rule has warnEdge) and the glyph on each.
    QColor caution, damaged, good;
    QColor breaksGlyph, cautionGlyph, damagedGlyph, goodGlyph;
    // Keyboard focus: the report's caret line, the record sheet's focused location.
    QColor focus;
    // A differing figure in the compare window: its ground and its ink.
    QColor compareMark, compareInk;
    // The mark of a variant to look at in the Variant Tree and Table, the "!" on it and the
    // mark's outline; a table cell that is why its row is marked has the mark as its ground
    // and the glyph's ink as its text.
    QColor treeMark, treeMarkGlyph, treeMarkEdge;
};

// A colour as the contrast formula takes it.
inline Rgb rgbOf(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return {uint8_t(rgb.red()), uint8_t(rgb.green()), uint8_t(rgb.blue())};
}

// The colours of a surface painted with `palette`: its Base as the paper, its Text as the
// ink, the rest mixed from them and the Highlight, and marks for a light or a dark paper.
SurfaceColours surfaceColours(const QPalette& palette);
