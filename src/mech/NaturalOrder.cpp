#include "NaturalOrder.h"

#include "AsciiCase.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The end of the run of digits that starts at `from`.
std::size_t digitRunEnd(std::string_view text, std::size_t from)
{
    while (from < text.size() && isDigit(text[from]))
        ++from;
    return from;
}

// Two runs of digits by value: without their leading zeros, the longer is the larger, and
// runs of one length compare digit by digit. No run is too long for this.
int compareDigitRuns(std::string_view a, std::string_view b)
{
    const auto significant = [](std::string_view run) {
        const std::size_t first = run.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view() : run.substr(first);
    };
    const std::string_view va = significant(a);
    const std::string_view vb = significant(b);
    if (va.size() != vb.size())
        return va.size() < vb.size() ? -1 : 1;
    const int order = va.compare(vb);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

int compareBytes(std::string_view a, std::string_view b)
{
    const int order = a.compare(b); // char_traits<char> compares as unsigned char
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

} // namespace

int naturalCompare(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const std::size_t endA = digitRunEnd(a, i);
            const std::size_t endB = digitRunEnd(b, j);
            if (const int order = compareDigitRuns(a.substr(i, endA - i), b.substr(j, endB - j)); order != 0)
                return order;
            i = endA;
            j = endB;
            continue;
        }
        const unsigned char ca = lowerAsciiByte(a[i]);
        const unsigned char cb = lowerAsciiByte(b[j]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1; // the one that goes on comes after
    return compareBytes(a, b);
}
