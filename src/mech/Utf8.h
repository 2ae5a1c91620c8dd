// UTF-8 as the core writes it: every text it decodes (the file's code page, a folded name)
// lies in the Basic Multilingual Plane.
#pragma once

#include <cstddef>
#include <string>

// Writes the UTF-8 form of `code` (below U+10000) at `at`; returns its length, 1 to 3.
constexpr std::size_t writeUtf8(char* at, char32_t code)
{
    if (code < 0x80) {
        at[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        at[0] = static_cast<char>(0xC0 | (code >> 6));
        at[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    at[0] = static_cast<char>(0xE0 | (code >> 12));
    at[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    at[2] = static_cast<char>(0x80 | (code & 0x3F));
    return 3;
}

inline void appendUtf8(std::string& out, char32_t code)
{
    char bytes[3];
    out.append(bytes, writeUtf8(bytes, code));
}
