#include "Tons.h"

#include <cstdio>

TonsText writeTons(long long tenths, int width, bool plus)
{
    // The magnitude unsigned: the most negative figure has no positive twin.
    const unsigned long long magnitude =
        tenths < 0 ? 0ull - static_cast<unsigned long long>(tenths) : static_cast<unsigned long long>(tenths);
    const char* sign = tenths < 0 ? "-" : plus && tenths > 0 ? "+" : "";
    char plain[32];
    std::snprintf(plain, sizeof plain, "%s%llu.%llu", sign, magnitude / 10, magnitude % 10);
    TonsText out;
    std::snprintf(out.text, sizeof out.text, "%*s", width, plain);
    return out;
}
