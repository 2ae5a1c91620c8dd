// Writes JSON as text, key by key, straight into a string: a variant's object has some
// thousand values, and a tree of JSON values made first would cost most of the time. Made for
// speed: the text grows in large steps and is written through a cursor, plain runs of a text
// are copied whole, numbers are written without printf, and the file's single-byte text is
// decoded as it is written.
#pragma once

#include "Tons.h"
#include "Windows1252.h"

#include <algorithm>
#include <charconv>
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
    JsonWriter& fileText(std::string_view text, int times);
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
    JsonWriter& fraction(double share);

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
    void escape(unsigned code);
    // The character at text[at] that needs a look; returns the bytes it took.
    std::size_t appendMarked(std::string_view text, std::size_t at);
    void appendEscaped(std::string_view text);
    // As appendEscaped(windows1252ToUtf8(text)) writes it.
    void appendFileText(std::string_view text);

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
