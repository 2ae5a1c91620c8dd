// How well one colour reads on another, by the web's accessibility rule (WCAG 2): the relative
// luminance of each sRGB colour, and their ratio (L1 + 0.05) / (L2 + 0.05), 1 to 21. The one
// home of the formula: the desktop's theme checks and the web page's use it alike.
#pragma once

#include <cstdint>

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// What text must reach on its ground, and what a mark (an icon, a highlight, a focus frame)
// must reach against what lies around it.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kMarkContrast = 3.0;

// 0 for black to 1 for white.
double relativeLuminance(Rgb colour);

// The lighter colour's luminance over the darker's, each plus 0.05: the same whichever
// comes first.
double contrastRatio(Rgb a, Rgb b);
