/*
 * Turns single-byte file text into UTF-8, and file text or paths into the form a terminal is
 * given. The terminal functions copy printable ASCII whole and otherwise go byte by byte, putting
 * '?' in place of control characters. No state is kept between calls.
 */
#include "Windows1252.h"

#include "Utf8.h"

#include <algorithm>

namespace {

bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// Whether the text goes out unchanged: plain printable ASCII, as nearly every report line is.
bool isPrintableAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x7F;
    });
}

} // namespace

std::string windows1252ToUtf8(std::string_view text)
{
    std::string out;
    // A floor, not the final size: each byte from 0x80 up becomes two or three bytes of UTF-8.
    out.reserve(text.size());
    for (const char c : text)
        appendUtf8(out, windows1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

void appendTerminalText(std::string& out, std::string_view text, TerminalText how)
{
    if (isPrintableAscii(text)) {
        out.append(text);
        return;
    }
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Tested before the form is looked at, so control bytes become '?' in Stored as well.
        if (isControl(byte))
            out.push_back('?');
        else if (byte < 0x80 || how == TerminalText::Stored)
            out.push_back(c);
        else if (isUnassignedInWindows1252(byte))
            out.push_back('?');
        else
            appendUtf8(out, windows1252ToUnicode(byte));
    }
}

std::string terminalText(std::string_view text, TerminalText how)
{
    std::string out;
    out.reserve(text.size());
    appendTerminalText(out, text, how);
    return out;
}

std::string terminalPath(std::string_view path)
{
    if (isPrintableAscii(path))
        return std::string(path);
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto byte = static_cast<unsigned char>(path[i]);
        // 0xC2 0x9B is one C1 control and gives a single '?', while 0xC2 0xA9 is copied. The
        // length test keeps a 0xC2 at the end from reading past the path.
        const bool c1 = byte == 0xC2 && i + 1 < path.size() && static_cast<unsigned char>(path[i + 1]) >= 0x80
                        && static_cast<unsigned char>(path[i + 1]) <= 0x9F;
        if (c1)
            ++i;
        if (c1 || isControl(byte))
            out.push_back('?');
        else
            out.push_back(path[i]);
    }
    return out;
}
