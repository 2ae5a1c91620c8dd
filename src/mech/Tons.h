// Weights are whole tenths of a ton everywhere; this is how every surface writes one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A weight written into fixed storage, so that the report can write one without allocating.
struct TonsText {
    char text[32];
    std::size_t size = 0; // of the text, before its terminating zero

    std::string_view view() const { return {text, size}; }
};

// "12.5", "-1.5", "0.0": the sign once, before the whole tons. `width` right-aligns the text
// in that many columns (the report's "%3d.%d" columns are 5 wide); `plus` writes a '+' before
// a weight above zero, as a difference does ("+1.0").
TonsText writeTons(long long tenths, int width = 0, bool plus = false);

inline std::string tonsText(long long tenths) { return std::string(writeTons(tenths).view()); }
