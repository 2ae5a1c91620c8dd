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
