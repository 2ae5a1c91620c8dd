/*
 * Switches the application between the platform's look and two fixed palettes, and derives from a
 * given palette the colours that painted surfaces use. The palettes and marks are constant tables;
 * two function-local statics hold the only state, the platform's look and the last choice. apply()
 * saves that look before it replaces the style, and a later return to System reads it.
 * surfaceColours() uses neither static: it judges light or dark from the palette it is given, so a
 * dark desktop under System gets the dark marks too.
 */
#include "Theme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStyle>
#include <QStyleFactory>

#include <optional>

namespace {

// The marks drawn on a light paper and on a dark one. A mark must stand out 3:1 from the
// paper, a glyph on a mark 4.5:1 from the mark; a dark paper takes lighter marks, and dark
// glyphs on them.
struct MarkSet {
    QRgb focus;
    QRgb warn, warnInk;
    QRgb caution, damaged, good;
    QRgb breaksGlyph, cautionGlyph, damagedGlyph, goodGlyph;
    QRgb compareMark;
    std::optional<QRgb> compareInk; // none: the palette's text
};

// The values are matched to the fields by position alone. The caution glyph is the one dark glyph
// here: on this amber white would reach only about 3.2:1, while 0x1a1a1a reaches about 5.4:1.
constexpr MarkSet kMarksOnLight{
    0x1a4fa8, 0xc8281e, 0xb41e14, 0xc08400, 0x783ca0, 0x1e8c3c,
    0xffffff, 0x1a1a1a, 0xffffff, 0xffffff, 0xc48600, std::nullopt,
};

constexpr MarkSet kMarksOnDark{
    0x7aa2f7, 0xf0665c, 0xff8a80, 0xf0b428, 0xbe82e6, 0x50be6e,
    0x1a1a1a, 0x1a1a1a, 0x1a1a1a, 0x1a1a1a, 0xe0a000, 0x1a1a1a,
};

// The colours of one palette of ours, for every colour group; the disabled group's text is
// only told apart, as disabled text need not be read.
struct PaletteColours {
    // Both tables below fill these fields by position, and as the types are all alike, a field
    // moved here without its values swaps colours with no compile error.
    QRgb window, windowText, base, alternateBase, text, button, buttonText;
    QRgb light, midlight, mid, dark, shadow;
    QRgb highlight, highlightedText, link, linkVisited, brightText;
    QRgb toolTipBase, toolTipText, placeholderText;
    QRgb disabledText, disabledButton;
};

constexpr PaletteColours kLightPalette{
    0xefefef, 0x1a1a1a, 0xffffff, 0xf5f5f5, 0x1a1a1a, 0xe6e6e6, 0x1a1a1a, 0xffffff, 0xf4f4f4, 0xb8b8b8, 0x9a9a9a,
    0x707070, 0x2f65ca, 0xffffff, 0x1a4fa8, 0x6a3d9a, 0xffffff, 0xffffdc, 0x1a1a1a, 0x6e6e6e, 0x8c8c8c, 0xeeeeee,
};

constexpr PaletteColours kDarkPalette{
    0x2b2b2b, 0xebebeb, 0x1e1e1e, 0x262626, 0xebebeb, 0x363636, 0xebebeb, 0x4a4a4a, 0x3c3c3c, 0x262626, 0x181818,
    0x0c0c0c, 0x2f5fa8, 0xffffff, 0x7aa2f7, 0xc58af9, 0xff8a80, 0x3a3a3a, 0xebebeb, 0x9a9a9a, 0x808080, 0x303030,
};

// QColor ignores the alpha bits of a QRgb, so the tables' 0xrrggbb values come out opaque.
QPalette paletteOf(const PaletteColours& c)
{
    QPalette palette(QColor(c.windowText), QColor(c.button), QColor(c.light), QColor(c.dark), QColor(c.mid),
                     QColor(c.text), QColor(c.brightText), QColor(c.base), QColor(c.window));
    const auto all = [&palette](QPalette::ColorRole role, QRgb colour) { palette.setColor(role, QColor(colour)); };
    all(QPalette::ButtonText, c.buttonText);
    all(QPalette::Midlight, c.midlight);
    all(QPalette::Shadow, c.shadow);
    all(QPalette::AlternateBase, c.alternateBase);
    all(QPalette::Highlight, c.highlight);
    all(QPalette::HighlightedText, c.highlightedText);
    all(QPalette::Link, c.link);
    all(QPalette::LinkVisited, c.linkVisited);
    all(QPalette::ToolTipBase, c.toolTipBase);
    all(QPalette::ToolTipText, c.toolTipText);
    all(QPalette::PlaceholderText, c.placeholderText);
    // These come after the calls above, which set all groups at once and would overwrite the
    // disabled ButtonText and Highlight.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(c.disabledText));
    palette.setColor(QPalette::Disabled, QPalette::Button, QColor(c.disabledButton));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(c.mid));
    return palette;
}

// What the platform gave before a theme of ours replaced it.
struct SystemLook {
    QString styleName;
    QPalette palette;
};

// Filled on the first call and fixed from then on, so that call must come before a theme replaces
// the style or palette.
SystemLook& systemLook()
{
    static SystemLook look{QApplication::style() ? QApplication::style()->name() : QString(), QApplication::palette()};
    return look;
}

ThemeChoice& currentChoice()
{
    static ThemeChoice choice = ThemeChoice::System;
    return choice;
}

QColor mix(const QColor& a, const QColor& b, double towardB)
{
    // Adding 0.5 before the cut to int rounds to nearest, which holds for towardB from 0 to 1,
    // where no channel goes negative. Ink 26 toward paper 255 by 0.3 gives 95.2, so 95.
    const auto blend = [towardB](int x, int y) { return int(x + (y - x) * towardB + 0.5); };
    return QColor(blend(a.red(), b.red()), blend(a.green(), b.green()), blend(a.blue(), b.blue()));
}

} // namespace

namespace Theme {

// Not translated, unlike menuText(), so a stored name still reads back after a change of language.
QString settingName(ThemeChoice choice)
{
    switch (choice) {
    case ThemeChoice::Light:
        return QStringLiteral("Light");
    case ThemeChoice::Dark:
        return QStringLiteral("Dark");
    case ThemeChoice::System:
        break;
    }
    return QStringLiteral("System");
}

ThemeChoice fromSettingName(const QString& name)
{
    for (ThemeChoice choice : kChoices) {
        if (name.compare(settingName(choice), Qt::CaseInsensitive) == 0)
            return choice;
    }
    return ThemeChoice::System;
}

QString menuText(ThemeChoice choice)
{
    switch (choice) {
    case ThemeChoice::Light:
        return QCoreApplication::translate("Theme", "&Light");
    case ThemeChoice::Dark:
        return QCoreApplication::translate("Theme", "&Dark");
    case ThemeChoice::System:
        break;
    }
    return QCoreApplication::translate("Theme", "&System");
}

QPalette palette(ThemeChoice choice)
{
    switch (choice) {
    case ThemeChoice::Light:
        return paletteOf(kLightPalette);
    case ThemeChoice::Dark:
        return paletteOf(kDarkPalette);
    case ThemeChoice::System:
        break;
    }
    return systemLook().palette;
}

void apply(ThemeChoice choice)
{
    const SystemLook& system = systemLook();
    // Set before the style and palette change, so code that runs in answer to them already gets
    // the new choice from current().
    currentChoice() = choice;
    if (choice == ThemeChoice::System) {
        if (QApplication::style()->name() != system.styleName)
            QApplication::setStyle(system.styleName);
        // An empty palette hands the application back to the platform's.
        QApplication::setPalette(QPalette());
        return;
    }
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The palette follows the style because setStyle() can reset the application's colours.
    QApplication::setPalette(palette(choice));
}

ThemeChoice current() { return currentChoice(); }

} // namespace Theme

SurfaceColours surfaceColours(const QPalette& palette)
{
    const QColor paper = palette.color(QPalette::Base);
    const QColor ink = palette.color(QPalette::Text);
    const QColor highlight = palette.color(QPalette::Highlight);
    // Base decides, not the theme: 0x1e1e1e has a lightness of about 0.12 and is dark, white has
    // 1.0 and is light.
    const bool dark = paper.lightnessF() < 0.5;
    const MarkSet& marks = dark ? kMarksOnDark : kMarksOnLight;

    SurfaceColours c;
    c.paper = paper;
    c.ink = ink;
    // The last argument is the share of paper. With the light palette's ink of 26 on 255, dim,
    // frame, band and stripe come out as greys 95, 141, 228 and 246.
    c.dim = mix(ink, paper, 0.3);
    c.frame = mix(ink, paper, 0.5);
    c.band = mix(ink, paper, 0.88);
    c.stripe = mix(ink, paper, 0.96);
    c.focus = QColor(marks.focus);
    c.armour = mix(highlight, paper, dark ? 0.45 : 0.6);
    c.armourEdge = c.focus;
    c.spanFill = mix(highlight, paper, dark ? 0.75 : 0.86);
    c.spanEdge = mix(c.focus, paper, 0.3);
    c.warnEdge = QColor(marks.warn);
    // Mixed from warnEdge, which must be set by now; likewise focus, caution and cautionGlyph are
    // set before the fields that copy them.
    c.warnFill = mix(c.warnEdge, paper, dark ? 0.7 : 0.8);
    c.warnInk = QColor(marks.warnInk);
    c.caution = QColor(marks.caution);
    c.damaged = QColor(marks.damaged);
    c.good = QColor(marks.good);
    c.breaksGlyph = QColor(marks.breaksGlyph);
    c.cautionGlyph = QColor(marks.cautionGlyph);
    c.damagedGlyph = QColor(marks.damagedGlyph);
    c.goodGlyph = QColor(marks.goodGlyph);
    c.compareMark = QColor(marks.compareMark);
    // The light set has no ink of its own and takes the palette's text; on a dark paper that text
    // is light and would be hard to read on the amber.
    c.compareInk = marks.compareInk ? QColor(*marks.compareInk) : ink;
    c.treeMark = c.caution;
    c.treeMarkGlyph = c.cautionGlyph;
    // On a light paper the amber alone would fade into a selected row's blue; the glyph's dark
    // ink round it keeps the mark 3:1 there. A dark paper's lighter amber stands out by itself.
    c.treeMarkEdge = dark ? c.treeMark : c.treeMarkGlyph;
    return c;
}
