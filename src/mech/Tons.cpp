#include "Tons.h"

#include <algorithm>
#include <charconv>
#include <cstring>

TonsText writeTons(long long tenths, int width, bool plus)
{
    // The magnitude unsigned: the most negative figure has no positive twin.
    const unsigned long long magnitude =
        tenths < 0 ? 0ull - static_cast<unsigned long long>(tenths) : static_cast<unsigned long long>(tenths);
    // Written by hand, not by snprintf: the report and --json write several weights a line.
    char plain[32];
    char* end = plain;
    if (tenths < 0)
        *end++ = '-';
    else if (plus && tenths > 0)
        *end++ = '+';
    end = std::to_chars(end, plain + sizeof plain, magnitude / 10).ptr;
    *end++ = '.';
    *end++ = static_cast<char>('0' + magnitude % 10);
    const auto length = static_cast<std::size_t>(end - plain);

    TonsText out;
    const std::size_t room = sizeof out.text - 1; // what "%*s" leaves of a wider text
    const std::size_t wanted = width > 0 ? static_cast<std::size_t>(width) : 0;
    const std::size_t padding = std::min(wanted > length ? wanted - length : 0, room);
    std::memset(out.text, ' ', padding);
    const std::size_t shown = std::min(length, room - padding);
    std::memcpy(out.text + padding, plain, shown);
    out.size = padding + shown;
    out.text[out.size] = '\0';
    return out;
}
