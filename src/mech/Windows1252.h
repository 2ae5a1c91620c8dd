// The text a .mek file holds (the variant's name) is in the code page of the Windows the game
// ran on, Windows-1252. Every surface reads it through these functions: the desktop, the
// printed pages, JSON and the web page as Unicode, the terminal in its own forms below.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace windows1252 {

// 0x80 to 0x9F by the WHATWG windows-1252 table. The five bytes the code page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) decode to the C1 controls of the same value, as
// browsers decode them.
inline constexpr std::array<char16_t, 32> kBytes80To9F = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

} // namespace windows1252

// The character a byte of file text stands for; every one is in the Basic Multilingual Plane.
// ASCII and 0xA0-0xFF are the code points of the same value.
constexpr char16_t windows1252ToUnicode(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? windows1252::kBytes80To9F[byte - 0x80] : char16_t(byte);
}

// The bytes the code page leaves unassigned: decoded, they are C1 controls.
constexpr bool isUnassignedInWindows1252(unsigned char byte)
{
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// File text as UTF-8.
std::string windows1252ToUtf8(std::string_view text);

// How a terminal is given file text. Either way each control byte (0x00-0x1F, 0x7F) shows as
// '?', so a name cannot move the cursor, retitle the window or end a line.
enum class TerminalText {
    Decoded, // UTF-8; the unassigned bytes, which a terminal may take as C1 controls, as '?'
    Stored,  // every byte from 0x80 up as the file stores it, for scripts that need them
};

// Appends `text` to `out` in the form `how`.
void appendTerminalText(std::string& out, std::string_view text, TerminalText how);
std::string terminalText(std::string_view text, TerminalText how = TerminalText::Decoded);

// A path as the terminal is given it. Paths are the file system's bytes (UTF-8 here), not file
// text, so only what a terminal would obey is replaced: each control byte and each C1 control
// (two bytes in UTF-8) shows as '?', so a crafted file name cannot retitle or clear the screen.
std::string terminalPath(std::string_view path);
