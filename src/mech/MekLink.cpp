/*
 * Turns a variant file's name and bytes into a versioned text fragment and back. Making a link
 * clamps the bytes to what a record can use, refuses a variant that isn't whole, then joins
 * version, escaped name and base64url data with colons. Reading undoes this from left to right:
 * version first, then the split into name and data, then decoding, then the same size test on the
 * decoded bytes. Both directions measure wholeness from the list counts in the header, so a link
 * made here passes that test when read. Failures come back as text in the result, not as
 * exceptions of its own.
 */
#include "MekLink.h"

#include "MekFormat.h"
#include "MekPaths.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// A character's position is its 6-bit value; the encoder indexes this string and the decoder
// searches it, so the order is part of the link format.
constexpr std::string_view kBase64Url = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// RFC 3986's unreserved characters stay as they are; every other byte is escaped, ':' (the
// link's separator) among them.
constexpr bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
           || c == '_' || c == '~';
}

std::string percentEncode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Through unsigned char, so that a byte of 0x80 or more gives a high digit of 8 to 15 and
        // not a negative index.
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHexDigits[c >> 4]);
            out.push_back(kHexDigits[c & 0xF]);
        }
    }
    return out;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// False for a '%' not followed by two hexadecimal digits. Other characters are taken as they
// stand: a browser or a mail program may have decoded a few.
bool percentDecode(std::string_view text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must lie inside the text: in "a%41" the escape starts at 1 and 3 is still
        // below 4, while "a%4" stops here.
        if (i + 2 >= text.size())
            return false;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return false;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return true;
}

std::string base64UrlEncode(std::span<const unsigned char> bytes)
{
    std::string out;
    // Four characters for three bytes, rounded up: 1 byte takes 2, 2 take 3, 3 take 4.
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t group = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            out.push_back(kBase64Url[(group >> shift) & 0x3F]);
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        // One or two bytes remain, set at the top of the group with zeros below. The single byte
        // 0x41 gives 0x410000, whose top two sextets are both 16: "QQ".
        const uint32_t group = uint32_t(bytes[i]) << 16 | (rest == 2 ? uint32_t(bytes[i + 1]) << 8 : 0);
        out.push_back(kBase64Url[(group >> 18) & 0x3F]);
        out.push_back(kBase64Url[(group >> 12) & 0x3F]);
        if (rest == 2)
            out.push_back(kBase64Url[(group >> 6) & 0x3F]);
    }
    return out;
}

enum class Base64Fault { None, Alphabet, Cut };

// Padding is accepted though never written. Bits left over in the last character must be
// zero: anything else is a character that was cut or changed.
Base64Fault base64UrlDecode(std::string_view text, std::vector<unsigned char>& out)
{
    while (!text.empty() && text.back() == '=')
        text.remove_suffix(1);
    out.clear();
    out.reserve(text.size() * 3 / 4);
    uint32_t bits = 0;
    int bitCount = 0;
    for (const char c : text) {
        const std::size_t value = kBase64Url.find(c);
        if (value == std::string_view::npos)
            return Base64Fault::Alphabet;
        // At most 6 bits wait from earlier characters, so 12 are in use at once; the mask just
        // drops bits already written out.
        bits = (bits << 6 | static_cast<uint32_t>(value)) & 0xFFFFFF;
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(static_cast<unsigned char>(bits >> bitCount));
        }
    }
    // A lone last character holds 6 bits, too few for a byte, and may be all zeros, so the length
    // needs its own test. "QQ" decodes to 0x41 with four zero bits over; "QR" leaves 0001 and is
    // refused.
    if (text.size() % 4 == 1 || (bits & ((1u << bitCount) - 1)) != 0)
        return Base64Fault::Cut;
    return Base64Fault::None;
}

// The bytes a whole variant takes, from its header's list counts; 0 when the header is cut
// or holds counts the reader refuses.
std::size_t wholeVariantSize(std::span<const unsigned char> bytes)
{
    // Copied out because the bytes carry no alignment guarantee. The counts are checked before the
    // size is computed, since a negative one would wrap there. Two weapons and one ammunition
    // entry make 394 + 3 x 8 = 418.
    MekHeader header;
    if (bytes.size() < sizeof header)
        return 0;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.weaponCount < 0 || header.weaponCount > kMaxListEntries || header.ammoCount < 0
        || header.ammoCount > kMaxListEntries)
        return 0;
    return mekFileSize(header.weaponCount, header.ammoCount);
}

std::string endsEarly(std::size_t size, std::size_t whole)
{
    return "it ends after " + std::to_string(size) + " of the " + std::to_string(whole) + " bytes its variant takes";
}

// Builds a fresh result, so a name or bytes decoded before the fault was found don't reach the
// caller.
MekLinkRead damaged(std::string detail)
{
    MekLinkRead read;
    read.status = MekLinkStatus::Damaged;
    read.reason = "it is damaged (" + std::move(detail) + ")";
    return read;
}

// "v" and a version number: 1 to 999999999, no leading zero. -1 when it is none.
long versionOf(std::string_view field)
{
    // Ten characters are "v" and nine digits, which keeps the value within a 32-bit long.
    if (field.size() < 2 || field.size() > 10 || field[0] != 'v' || field[1] == '0')
        return -1;
    long version = 0;
    for (const char c : field.substr(1)) {
        if (c < '0' || c > '9')
            return -1;
        version = version * 10 + (c - '0');
    }
    return version;
}

} // namespace

MekLinkMade makeMekLink(std::string_view fileName, std::span<const unsigned char> bytes)
{
    MekLinkMade made;
    // No whole variant is longer than this, so the cut can't make one look short. Bytes between
    // the variant's end and the limit do travel in the link.
    bytes = bytes.first(std::min(bytes.size(), kMekMaxUsedSize));
    const std::size_t whole = wholeVariantSize(bytes);
    // Tested before the zero size, which a cut header would give as well, so that each gets its
    // own reason.
    if (bytes.size() < sizeof(MekHeader))
        made.refusal = "it ends after " + std::to_string(bytes.size()) + " bytes, inside its header";
    else if (whole == 0)
        made.refusal = "it holds no variant Tallyscope opens";
    else if (bytes.size() < whole)
        made.refusal = endsEarly(bytes.size(), whole) + ", and a link carries whole variants only";
    if (!made.refusal.empty())
        return made;
    made.fragment.append("v").append(std::to_string(kMekLinkVersion)).append(":");
    made.fragment.append(percentEncode(fileName)).append(":").append(base64UrlEncode(bytes));
    return made;
}

MekLinkRead readMekLink(std::string_view fragment)
{
    if (!fragment.empty() && fragment.front() == '#')
        fragment.remove_prefix(1);
    if (fragment.size() < 2 || fragment[0] != 'v' || fragment[1] < '0' || fragment[1] > '9')
        return {};

    // Without a colon the whole fragment is the version field: "v1" passes as a version and is
    // then refused for lacking its name.
    const std::size_t versionEnd = std::min(fragment.find(':'), fragment.size());
    const long version = versionOf(fragment.substr(0, versionEnd));
    if (version < 0)
        return damaged("its version is not a number Tallyscope writes");
    // Decided before the rest is split, as another version may lay it out differently. Versions
    // start at 1, so while this build reads 1 any other number is a higher one.
    if (version != kMekLinkVersion) {
        MekLinkRead read;
        read.status = MekLinkStatus::Newer;
        read.reason = "it was made by a newer Tallyscope (link version " + std::to_string(version)
                      + "; this one reads version " + std::to_string(kMekLinkVersion) + ")";
        return read;
    }

    const std::size_t nameEnd =
        versionEnd < fragment.size() ? fragment.find(':', versionEnd + 1) : std::string_view::npos;
    if (nameEnd == std::string_view::npos)
        return damaged("it lacks its name or its data");
    const std::string_view name = fragment.substr(versionEnd + 1, nameEnd - versionEnd - 1);
    // Further colons stay in the data, where the decoder refuses them as outside its alphabet.
    const std::string_view data = fragment.substr(nameEnd + 1);

    MekLinkRead read;
    if (!percentDecode(name, read.fileName))
        return damaged("its name has a broken %-escape");
    if (read.fileName.empty())
        return damaged("it names no file");
    // Tested on the decoded name, so an escaped separator such as %2F is caught too. The explicit
    // length 3 keeps the zero byte in the searched set.
    if (read.fileName.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
        return damaged("its name is not a file name");

    switch (base64UrlDecode(data, read.bytes)) {
    case Base64Fault::Alphabet:
        return damaged("its data holds a character that base64url has not");
    case Base64Fault::Cut:
        return damaged("its data ends inside a byte");
    case Base64Fault::None:
        break;
    }
    if (read.bytes.size() > kMekMaxUsedSize)
        return damaged("it carries more than the " + std::to_string(kMekMaxUsedSize) + " bytes a variant can take");
    if (read.bytes.size() < sizeof(MekHeader))
        return damaged("it ends after " + std::to_string(read.bytes.size()) + " bytes, inside its variant's header");
    // No Tallyscope links a file whose lists the reader refuses, so such a link was changed.
    const std::size_t whole = wholeVariantSize(read.bytes);
    // The header is known to be complete here, so zero can only mean a count outside 0..32.
    if (whole == 0)
        return damaged("its variant's lists claim more entries than a variant holds");
    if (read.bytes.size() < whole)
        return damaged(endsEarly(read.bytes.size(), whole));

    // Set only after every check; until then the status still holds its default, NotALink.
    read.status = MekLinkStatus::Variant;
    return read;
}
