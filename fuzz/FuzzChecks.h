// What every fuzz target asserts about one input, shared with the test that replays kept crash
// inputs. Each check returns nullptr when the input behaved, otherwise what went wrong.
#pragma once

#include "MechVariant.h"
#include "RecordSheet.h"
#include "ReportSurface.h"
#include "SheetJson.h"
#include "TerminalSurface.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace fuzzchecks {

// Checks each line as it is drawn, and lays it out as the terminal tool would, without
// keeping anything: an input costs no allocation here.
class CheckingSurface : public ReportSurface {
public:
    void tabbedTextOut(int x, int y, std::string_view text, std::span<const int> tabStops, int tabOrigin) override
    {
        if (x != ReportGeometry::kLeft || y != ReportGeometry::kTop + lines * ReportGeometry::kLinePitch)
            fault = "a report line is out of its place";
        else if (tabStops.size() != 4 || tabOrigin != 0)
            fault = "a report line has the wrong tab stops";
        else if (text.size() > 255 || text.find('\0') != std::string_view::npos)
            fault = "a report line is too long or holds a zero byte";
        else if (TerminalSurface::layoutLine(x, text, tabStops, tabOrigin).find('\t') != std::string::npos)
            fault = "the terminal layout left a tab in a line";
        for (const char c : text)
            digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211u;
        ++lines;
    }

    int lines = 0;
    uint64_t digest = 14695981039346656037u; // FNV-1a over every line's text
    const char* fault = nullptr;
};

// Holds after any load, failed or not: the listing reads both names of a failed load.
inline const char* checkNames(const MechRecord& record)
{
    if (std::memchr(record.trailer.bytes, '\0', sizeof record.trailer.bytes) == nullptr
        && record.trailerTerminator[0] != '\0')
        return "the variant name is not terminated";
    if (std::memchr(record.chassisName, '\0', sizeof record.chassisName) == nullptr)
        return "the chassis name is not terminated";
    return nullptr;
}

// Holds after a successful load: the report walks the first weaponCount and ammoCount entries.
inline const char* checkCounts(const MechRecord& record)
{
    if (record.header.weaponCount < 0 || record.header.weaponCount > kMaxListEntries || record.header.ammoCount < 0
        || record.header.ammoCount > kMaxListEntries)
        return "a list count outside 0..32 reached the record";
    return nullptr;
}

// The file's bytes, or an empty vector when it cannot be read.
inline std::vector<uint8_t> fileBytes(const char* path)
{
    std::vector<uint8_t> bytes;
    if (std::FILE* file = std::fopen(path, "rb")) {
        uint8_t block[4096];
        for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;)
            bytes.insert(bytes.end(), block, block + n);
        std::fclose(file);
    }
    return bytes;
}

// The record sheet of a loaded variant, as text and as JSON: the text within 100 columns,
// the JSON one line that parses back with every location.
inline const char* checkSheet(MechVariant& variant, const char* path)
{
    const RecordSheet sheet = buildRecordSheet(variant);
    for (const ConstructionNote& note : sheet.notes) {
        if (note.id.empty() || note.text.empty() || note.location < -1 || note.location >= kLocationCount)
            return "a construction note has no id, no text or no place";
    }
    std::ostringstream text;
    writeSheetText(sheet, text);
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) {
        // Columns, not bytes: a name is written in UTF-8.
        std::size_t columns = 0;
        for (const char c : line)
            columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        if (columns > 100 || line.find('\t') != std::string::npos)
            return "a sheet line is over 100 columns or holds a tab";
    }

    const std::string json = variantJson(variant, path);
    if (json.find('\n') != std::string::npos)
        return "the JSON object is more than one line";
    // DEL, a C1 control (U+0080-U+009F), U+2028 or U+2029 left unescaped.
    for (std::size_t i = 0; i < json.size(); ++i) {
        const auto byte = [&](std::size_t at) { return at < json.size() ? static_cast<unsigned char>(json[at]) : 0; };
        if (byte(i) == 0x7F || (byte(i) == 0xC2 && byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9F)
            || (byte(i) == 0xE2 && byte(i + 1) == 0x80 && (byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9)))
            return "the JSON object holds a character some readers take for a line end";
    }
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return "the JSON object does not parse";
    if (!parsed.contains("locations") || parsed["locations"].size() != kLocationCount || !parsed.contains("notes")
        || parsed["notes"].size() != sheet.notes.size())
        return "the JSON object lacks locations or notes";
    return nullptr;
}

// Loads the file at `path` and draws its report twice: the report works on its own copy of
// the record, so the second drawing must match the first line for line.
inline const char* loadAndReportTwice(const char* path)
{
    MechVariant variant;
    const int loaded = variant.Load(path);
    if (loaded != 0 && loaded != 1)
        return "Load returned neither 0 nor 1";
    if (variant.m_pRecord == nullptr)
        return "Load left no record";
    if (const char* fault = checkNames(*variant.m_pRecord))
        return fault;
    if (loaded == 0)
        return nullptr;
    if (const char* fault = checkCounts(*variant.m_pRecord))
        return fault;

    CheckingSurface first;
    if (variant.DrawReport(first) != 1)
        return "DrawReport failed on a loaded variant";
    if (first.fault)
        return first.fault;
    if (first.lines != variant.m_nLineCount)
        return "m_nLineCount differs from the lines drawn";
    if (variant.ReportHeight() < ReportGeometry::kTop + (first.lines - 1) * ReportGeometry::kLinePitch)
        return "the report height does not cover the last line";

    CheckingSurface second;
    variant.DrawReport(second);
    if (second.fault)
        return second.fault;
    if (second.lines != first.lines || second.digest != first.digest)
        return "drawing the report twice gave different reports";
    return checkSheet(variant, path);
}

// The file's bytes handed over without a file load as the file does.
inline const char* checkBufferLoad(const char* path, const std::vector<uint8_t>& bytes)
{
    MechVariant fromFile;
    MechVariant fromBytes;
    const int fileResult = fromFile.Load(path);
    if (fromBytes.Load(bytes, path) != fileResult || fromBytes.m_nBytesRead != fromFile.m_nBytesRead
        || std::memcmp(fromBytes.m_pRecord.get(), fromFile.m_pRecord.get(), sizeof(MechRecord)) != 0)
        return "loading the bytes differs from loading the file";
    return nullptr;
}

// loadAndReportTwice, and the file must come out as it went in: a .mek file is only read.
inline const char* checkLoadAndReport(const char* path)
{
    const std::vector<uint8_t> before = fileBytes(path);
    const char* fault = loadAndReportTwice(path);
    if (fault == nullptr)
        fault = checkBufferLoad(path, before);
    if (fault == nullptr && fileBytes(path) != before)
        fault = "loading and reporting changed the file";
    return fault;
}

// Input: a run of 6-byte records, each a 16-bit code and a 32-bit flag word (little-endian).
// Each name must be terminated, 1 to 39 characters, and stay intact for the next three calls.
inline const char* checkItemNames(const uint8_t* data, std::size_t size)
{
    constexpr std::size_t kRecord = 6;
    constexpr std::size_t kBuffer = 40;
    const char* returned[4] = {};
    char kept[4][kBuffer] = {};
    for (std::size_t call = 0; (call + 1) * kRecord <= size; ++call) {
        int16_t code;
        uint32_t flags;
        std::memcpy(&code, data + call * kRecord, sizeof code);
        std::memcpy(&flags, data + call * kRecord + sizeof code, sizeof flags);

        const char* name = MechVariant::ItemName(code, flags);
        const void* end = std::memchr(name, '\0', kBuffer);
        if (end == nullptr)
            return "ItemName gave a name with no terminator within 40 bytes";
        const std::size_t length = static_cast<const char*>(end) - name;
        if (length == 0)
            return "ItemName gave an empty name";

        // The three names before this one are still readable and unchanged.
        for (std::size_t back = 1; back <= 3 && back <= call; ++back) {
            const std::size_t slot = (call - back) % 4;
            if (returned[slot] == name)
                return "ItemName reused a buffer within four calls";
            if (std::strcmp(returned[slot], kept[slot]) != 0)
                return "ItemName overwrote one of the last three names";
        }
        returned[call % 4] = name;
        std::memcpy(kept[call % 4], name, length + 1);
    }
    return nullptr;
}

} // namespace fuzzchecks
