#include "JsonWriter.h"

#include "Utf8.h"
#include "Windows1252.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The bytes a text's run of plain characters ends at: what JSON asks to escape, DEL, and the
// first bytes of the C1 controls (0xC2) and of the line and paragraph separators (0xE2).
constexpr std::array<bool, 256> kLookAgain = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c)
        table[static_cast<std::size_t>(c)] = true;
    for (const unsigned char c : {'"', '\\', '\x7F', '\xC2', '\xE2'})
        table[c] = true;
    return table;
}();

// The first byte from `from` on that is no printable ASCII, or is '"' or '\\': eight bytes are
// tested at a time, as the texts here are mostly plain.
std::size_t plainEnd(std::string_view text, std::size_t from)
{
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighs = 0x8080808080808080u;
    const auto hasZero = [](uint64_t word) { return (word - kOnes) & ~word & kHighs; };
    for (; from + 8 <= text.size(); from += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + from, 8);
        const uint64_t special = ((word - 0x20 * kOnes) & ~word) | word | hasZero(word ^ ('"' * kOnes))
                                 | hasZero(word ^ ('\\' * kOnes)) | hasZero(word ^ (0x7F * kOnes));
        if (special & kHighs)
            break;
    }
    return from;
}

} // namespace

void JsonWriter::grow(std::size_t n) { m_text.resize(std::max(2 * m_text.size(), m_size + n)); }

JsonWriter& JsonWriter::fileText(std::string_view text, int times)
{
    if (times <= 0)
        return *this;
    const bool comma = !m_first && !m_afterKey;
    const std::size_t start = m_size + (comma ? 1 : 0);
    fileText(text);
    const std::size_t length = m_size - start;
    for (int i = 1; i < times; ++i) {
        char* at = room(1 + length);
        at[0] = ',';
        std::memcpy(at + 1, m_text.data() + start, length);
    }
    return *this;
}

JsonWriter& JsonWriter::fraction(double share)
{
    char text[24] = "0.000000";
    // The product is within a ten-billionth of the share's exact millionths: unless that lies
    // next to a half, rounding it rounds them, as printf does.
    const double scaled = share * 1e6;
    const double below = std::floor(scaled);
    if (share >= 0 && share <= 1 && std::fabs(scaled - below - 0.5) > 1e-6) {
        const long long millionths = static_cast<long long>(below) + (scaled - below > 0.5 ? 1 : 0);
        text[0] = static_cast<char>('0' + millionths / 1000000);
        long long rest = millionths % 1000000;
        for (int at = 7; at >= 2; --at, rest /= 10)
            text[at] = static_cast<char>('0' + rest % 10);
    } else {
        std::snprintf(text, sizeof text, "%.6f", share);
    }
    return shortFraction(text);
}

void JsonWriter::escape(unsigned code)
{
    static constexpr char kHex[] = "0123456789abcdef";
    const char text[6] = {'\\',           'u', kHex[(code >> 12) & 15], kHex[(code >> 8) & 15], kHex[(code >> 4) & 15],
                          kHex[code & 15]};
    append(text, sizeof text);
}

std::size_t JsonWriter::appendMarked(std::string_view text, std::size_t at)
{
    const auto byte = [&text](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned char c = byte(at);
    switch (c) {
    case '"':
        append("\\\"", 2);
        return 1;
    case '\\':
        append("\\\\", 2);
        return 1;
    case '\b':
        append("\\b", 2);
        return 1;
    case '\f':
        append("\\f", 2);
        return 1;
    case '\n':
        append("\\n", 2);
        return 1;
    case '\r':
        append("\\r", 2);
        return 1;
    case '\t':
        append("\\t", 2);
        return 1;
    default:
        break;
    }
    if (c < 0x20 || c == 0x7F) {
        escape(c);
        return 1;
    }
    if (c == 0xC2 && byte(at + 1) >= 0x80 && byte(at + 1) <= 0x9F) {
        escape(byte(at + 1));
        return 2;
    }
    if (c == 0xE2 && byte(at + 1) == 0x80 && (byte(at + 2) == 0xA8 || byte(at + 2) == 0xA9)) {
        escape(0x2028u + (byte(at + 2) - 0xA8u));
        return 3;
    }
    put(text[at]);
    return 1;
}

void JsonWriter::appendEscaped(std::string_view text)
{
    std::size_t plain = 0; // where the run not yet copied starts
    for (std::size_t i = plainEnd(text, 0); i < text.size();) {
        if (!kLookAgain[static_cast<unsigned char>(text[i])]) {
            ++i;
            continue;
        }
        append(text.data() + plain, i - plain);
        i += appendMarked(text, i);
        plain = i;
    }
    append(text.data() + plain, text.size() - plain);
}

// No byte of the code page decodes to U+2028 or U+2029.
void JsonWriter::appendFileText(std::string_view text)
{
    std::size_t plain = 0;
    for (std::size_t i = plainEnd(text, 0); i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80 && !kLookAgain[c])
            continue;
        append(text.data() + plain, i - plain);
        plain = i + 1;
        if (c < 0x80) {
            appendMarked(text, i);
            continue;
        }
        const char16_t code = windows1252ToUnicode(c);
        if (code < 0xA0) {
            escape(code); // the five the code page leaves unassigned: C1 controls
        } else {
            char bytes[3];
            append(bytes, writeUtf8(bytes, code));
        }
    }
    append(text.data() + plain, text.size() - plain);
}
