#include "TextMatch.h"

#include "Utf8.h"

#include <cstddef>
#include <cstdint>

namespace {

// The small letter of a capital, or the code point itself.
constexpr char32_t foldedCodePoint(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + 0x20;
    if (c < 0xC0)
        return c;
    if (c <= 0xDE)
        return c == 0xD7 ? c : c + 0x20; // U+00D7 is the multiplication sign
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs a capital with the small letter after it, even-odd, except
        // for the stretches where the capital stands at the odd code point.
        const bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x178)
            return 0xFF; // Y with diaeresis; its small letter is in Latin-1
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c; // dotted I, dotless i, kra, n with apostrophe, long s: no simple pair
        const bool capital = oddCapitals ? (c % 2 == 1) : (c % 2 == 0);
        return capital ? c + 1 : c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
        return c + 0x20; // Greek
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50; // Cyrillic capitals with marks
    if (c >= 0x410 && c <= 0x42F)
        return c + 0x20; // Cyrillic
    return c;
}

// The code point of the well-formed UTF-8 sequence at `text[at]` and its length; length 0
// for a byte that starts none.
struct Decoded {
    char32_t code = 0;
    std::size_t length = 0;
};

Decoded decodeAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    const auto continuation = [&](std::size_t i) { return (byte(i) & 0xC0u) == 0x80u; };
    const unsigned lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    if (lead >= 0xC2 && lead <= 0xDF && continuation(1))
        return {((lead & 0x1Fu) << 6) | (byte(1) & 0x3Fu), 2};
    if (lead >= 0xE0 && lead <= 0xEF && continuation(1) && continuation(2)) {
        const char32_t code = ((lead & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
        if (code >= 0x800 && (code < 0xD800 || code > 0xDFFF))
            return {code, 3};
    }
    return {0, 0}; // nothing the fold changes lies beyond three bytes: the rest is copied
}

} // namespace

std::string foldedForMatch(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            out.push_back(static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 0x20 : byte));
            ++i;
            continue;
        }
        const Decoded decoded = decodeAt(utf8, i);
        if (decoded.length == 0) {
            out.push_back(utf8[i]); // not UTF-8: the byte as it is
            ++i;
            continue;
        }
        appendUtf8(out, foldedCodePoint(decoded.code));
        i += decoded.length;
    }
    return out;
}
