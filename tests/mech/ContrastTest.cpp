// The contrast formula against figures the accessibility rules' own examples give.
#include "Contrast.h"

#include <gtest/gtest.h>

namespace {

struct ContrastCase {
    const char* name;
    Rgb a;
    Rgb b;
    double ratio;
};

TEST(Contrast, RatiosOfKnownPairs)
{
    const ContrastCase cases[] = {
        {"BlackOnWhite", {0, 0, 0}, {255, 255, 255}, 21.0},
        {"TheSameColour", {120, 30, 200}, {120, 30, 200}, 1.0},
        // The lightest grey that passes on white, and the next lighter one that fails.
        {"Grey767676OnWhite", {0x76, 0x76, 0x76}, {255, 255, 255}, 4.54},
        {"Grey777777OnWhite", {0x77, 0x77, 0x77}, {255, 255, 255}, 4.48},
        // A channel under the sRGB curve's knee (10 / 255 < 0.04045) is linear.
        {"NearBlackOnBlack", {10, 10, 10}, {0, 0, 0}, (10 / 255.0 / 12.92 + 0.05) / 0.05},
        {"RedOnBlack", {255, 0, 0}, {0, 0, 0}, (0.2126 + 0.05) / 0.05},
    };
    for (const ContrastCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.005);
        EXPECT_DOUBLE_EQ(contrastRatio(c.a, c.b), contrastRatio(c.b, c.a));
    }
}

TEST(Contrast, LuminanceWeighsGreenMost)
{
    EXPECT_DOUBLE_EQ(relativeLuminance({255, 255, 255}), 1.0);
    EXPECT_NEAR(relativeLuminance({0, 255, 0}), 0.7152, 1e-9);
    EXPECT_NEAR(relativeLuminance({0, 0, 255}), 0.0722, 1e-9);
}

} // namespace
