// The decoding of a file's text: every byte from 0x80 up against the code page's table,
// written out here, and the forms a terminal is given.
#include "Windows1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Bytes 0x80 to 0xFF, sixteen a row, as the WHATWG windows-1252 index and browsers give
// them; the unassigned 0x81, 0x8D, 0x8F, 0x90 and 0x9D as the C1 controls of their value.
constexpr char16_t kFrom0x80[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, // 0xA0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, //
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, //
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, // 0xC0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, //
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, // 0xD0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, //
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, // 0xE0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, //
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, // 0xF0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF, //
};

// UTF-8 of one code point below U+10000, built by hand so the test leans on no codec.
std::string utf8(char16_t code)
{
    std::string out;
    if (code < 0x80) {
        out.push_back(char(code));
    } else if (code < 0x800) {
        out.push_back(char(0xC0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
    return out;
}

TEST(Windows1252, EveryHighByteDecodesByTheTable)
{
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const char16_t expected = kFrom0x80[byte - 0x80];
        EXPECT_EQ(windows1252ToUnicode(static_cast<unsigned char>(byte)), expected) << "byte " << std::hex << byte;
        EXPECT_EQ(windows1252ToUtf8(std::string(1, char(byte))), utf8(expected)) << "byte " << std::hex << byte;
        EXPECT_EQ(isUnassignedInWindows1252(static_cast<unsigned char>(byte)), expected == byte && byte < 0xA0)
            << "byte " << std::hex << byte;
    }
}

TEST(Windows1252, AsciiAndControlsAreTheirOwnCodePoints)
{
    for (int byte = 0; byte < 0x80; ++byte)
        EXPECT_EQ(windows1252ToUnicode(static_cast<unsigned char>(byte)), char16_t(byte)) << byte;
    EXPECT_EQ(windows1252ToUtf8(std::string("A\0B\x1B\x7F", 5)), std::string("A\0B\x1B\x7F", 5));
    EXPECT_EQ(windows1252ToUtf8("Caf\xE9 \x85 \x92s"), "Caf\u00E9 \u2026 \u2019s");
}

struct TerminalCase {
    const char* label;
    std::string in;
    std::string decoded;
    std::string stored;
};

void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.label; }

class TerminalForms : public testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalForms, ControlsShowAsQuestionMarks)
{
    EXPECT_EQ(terminalText(GetParam().in, TerminalText::Decoded), GetParam().decoded);
    EXPECT_EQ(terminalText(GetParam().in, TerminalText::Stored), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Windows1252, TerminalForms,
    testing::Values(TerminalCase{"PlainAscii", "AS7-D (100 TONS):", "AS7-D (100 TONS):", "AS7-D (100 TONS):"},
                    TerminalCase{"Assigned", "Caf\xE9\x80\x9F", "Caf\u00E9\u20AC\u0178", "Caf\xE9\x80\x9F"},
                    TerminalCase{"TitleAndBell", "\x1B]0;x\x07", "?]0;x?", "?]0;x?"},
                    TerminalCase{"LineEndsTabsNulAndDelete", std::string("a\r\n\t\0\x7F", 6), "a?????", "a?????"},
                    TerminalCase{"UnassignedOnlyWhenDecoded", "\x81\x8D\x8F\x90\x9D", "?????", "\x81\x8D\x8F\x90\x9D"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
