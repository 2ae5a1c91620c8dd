// ASCII letter case: only A-Z and a-z change. Names are bytes in the file system's own
// encoding, so no locale takes part and every other byte stays as it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Byte values, for orders that compare bytes as unsigned.
constexpr unsigned char lowerAsciiByte(char c) { return static_cast<unsigned char>(lowerAscii(c)); }
constexpr unsigned char upperAsciiByte(char c) { return static_cast<unsigned char>(upperAscii(c)); }

inline void lowerAsciiInPlace(std::string& text, std::size_t from = 0)
{
    for (std::size_t i = from; i < text.size(); ++i)
        text[i] = lowerAscii(text[i]);
}

constexpr bool equalIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}
