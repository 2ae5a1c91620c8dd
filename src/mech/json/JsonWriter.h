// Writes JSON as text, key by key, straight into a string: a variant's object has some
// thousand values, and a tree of JSON values made first would cost most of the time. Made for
// speed: the text grows in large steps and is written through a cursor, plain runs of a text
// are copied whole, numbers are written without printf, and the file's single-byte text is
// decoded as it is written.
#pragma once

#include "Tons.h"
#include "Utf8.h"
#include "Windows1252.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

class JsonWriter {
public:
    // Writes after what `out` holds. `expected`: about how long the text will be, so that
    // `out` seldom grows while it is written.
    explicit JsonWriter(std::string& out, std::size_t expected = 256) : m_text(out), m_size(out.size())
    {
        m_text.resize(m_size + expected);
    }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    // Cuts `out` to what was written; call it when done.
    void finish() { m_text.resize(m_size); }

    JsonWriter& beginObject() { return open('{'); }
    JsonWriter& endObject() { return close('}'); }
    JsonWriter& beginArray() { return open('['); }
    JsonWriter& endArray() { return close(']'); }

    // A key of the code's own: plain ASCII, nothing in it to escape.
    JsonWriter& key(std::string_view name)
    {
        char* at = startValue(name.size() + 3);
        *at++ = '"';
        std::memcpy(at, name.data(), name.size());
        at[name.size()] = '"';
        at[name.size() + 1] = ':';
        m_afterKey = true;
        return *this;
    }

    // A text that is valid UTF-8.
    JsonWriter& value(std::string_view text)
    {
        *startValue(1) = '"';
        appendEscaped(text);
        put('"');
        return *this;
    }
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    // A text in the file's code page (Windows1252.h), decoded as it is written.
    JsonWriter& fileText(std::string_view text)
    {
        *startValue(1) = '"';
        appendFileText(text);
        put('"');
        return *this;
    }
    // fileText(text) `times` times over: the name of each slot an item fills.
    JsonWriter& fileText(std::string_view text, int times)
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
    JsonWriter& value(bool flag) { return written(flag ? std::string_view("true") : std::string_view("false")); }
    JsonWriter& value(long long number)
    {
        char text[24];
        const auto end = std::to_chars(text, text + sizeof text, number).ptr;
        return written(std::string_view(text, static_cast<std::size_t>(end - text)));
    }
    JsonWriter& value(int number) { return value(static_cast<long long>(number)); }
    JsonWriter& value(const std::optional<int>& number) { return number ? value(*number) : null(); }
    JsonWriter& null() { return written("null"); }
    // Tenths of a ton as a number of tons: 14.0, -0.5.
    JsonWriter& tons(long long tenths) { return written(writeTons(tenths).view()); }
    // A share from 0 to 1 to the millionth, as short as it reads: 0.5, 1.0, 0.967742; what
    // printf's "%.6f" writes of it, trimmed.
    JsonWriter& fraction(double share)
    {
        char text[24] = "0.000000";
        // The product is within a ten-billionth of the share's exact millionths: unless that
        // lies next to a half, rounding it rounds them, as printf does.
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

    // Members written beforehand with a writer of their own (`"a":1,"b":2`), set into the
    // object being written here: the same for every object, they are made once.
    JsonWriter& members(std::string_view text) { return written(text); }

private:
    JsonWriter& open(char bracket)
    {
        *startValue(1) = bracket;
        m_first = true;
        return *this;
    }
    JsonWriter& close(char bracket)
    {
        put(bracket);
        m_first = false;
        return *this;
    }
    // Room for `n` bytes of a key or a value, after the comma that parts it from the one
    // before: one reservation for both, as every write may move the text.
    char* startValue(std::size_t n)
    {
        const bool comma = !m_afterKey && !m_first;
        m_afterKey = false;
        m_first = false;
        char* at = room(n + (comma ? 1 : 0));
        if (comma)
            *at++ = ',';
        return at;
    }
    // A value written out whole.
    JsonWriter& written(std::string_view text)
    {
        std::memcpy(startValue(text.size()), text.data(), text.size());
        return *this;
    }
    JsonWriter& shortFraction(std::string_view shown)
    {
        while (shown.size() > 3 && shown.back() == '0' && shown[shown.size() - 2] != '.')
            shown.remove_suffix(1);
        return written(shown);
    }

    // Besides what JSON asks to escape, the characters some readers take for a line end or
    // that a terminal may obey are escaped too, so that each object stays one line for every
    // reader: DEL, the C1 controls (U+0080-U+009F) and the line and paragraph separators.
    // Their UTF-8 forms start at 0xC2 and 0xE2: the bytes to look at twice.
    static constexpr std::array<bool, 256> kLookAgain = [] {
        std::array<bool, 256> table{};
        for (int c = 0; c < 0x20; ++c)
            table[static_cast<std::size_t>(c)] = true;
        for (const unsigned char c : {'"', '\\', '\x7F', '\xC2', '\xE2'})
            table[c] = true;
        return table;
    }();

    void escape(unsigned code)
    {
        static constexpr char kHex[] = "0123456789abcdef";
        const char text[6] = {
            '\\', 'u', kHex[(code >> 12) & 15], kHex[(code >> 8) & 15], kHex[(code >> 4) & 15], kHex[code & 15]};
        append(text, sizeof text);
    }

    // The character at text[at], which kLookAgain marks; returns the bytes it took.
    std::size_t appendMarked(std::string_view text, std::size_t at)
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

    // The first byte from `from` on that is no printable ASCII, or is '"' or '\\': eight
    // bytes are tested at a time, as the texts here are mostly plain.
    static std::size_t plainEnd(std::string_view text, std::size_t from)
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

    void appendEscaped(std::string_view text)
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

    // As appendEscaped(windows1252ToUtf8(text)) writes it. No byte decodes to U+2028 or U+2029.
    void appendFileText(std::string_view text)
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

    // Room for `n` more bytes, where they go.
    char* room(std::size_t n)
    {
        if (m_size + n > m_text.size())
            grow(n);
        char* at = m_text.data() + m_size;
        m_size += n;
        return at;
    }
    // Out of line, so that room() stays small enough to be inlined at every write.
    void grow(std::size_t n);
    void put(char c) { *room(1) = c; }
    void append(const char* text, std::size_t n)
    {
        if (n > 0)
            std::memcpy(room(n), text, n);
    }
    void append(const char* begin, const char* end) { append(begin, static_cast<std::size_t>(end - begin)); }
    void append(std::string_view text) { append(text.data(), text.size()); }

    std::string& m_text; // written up to m_size; the rest is room
    std::size_t m_size = 0;
    bool m_first = true;
    bool m_afterKey = false;
};
