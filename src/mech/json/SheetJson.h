// A loaded variant as one JSON object on one line: its record sheet, its report lines and
// its construction notes, every text valid UTF-8 (the file's text decoded from Windows-1252).
// Each object is one line for every reader: the characters some take for a line end are
// escaped. Used by `tallyscope-report --json` and by the web page.
#pragma once

#include <string>
#include <string_view>

class MechVariant;
struct LoadRefusal;

// The object of a variant whose Load succeeded, without a line end. `path` is shown as given
// in "file" (bytes that are not UTF-8 become U+FFFD). Draws the report, so it takes the
// variant as DrawReport does.
std::string variantJson(MechVariant& variant, std::string_view path);

// {"file": path, "error": "Unable to open <path>", "reason": why}, without a line end.
std::string unopenedJson(std::string_view path, const LoadRefusal& refusal);

// The same objects written after what `out` holds, for a caller that puts many into one text.
void appendVariantJson(std::string& out, MechVariant& variant, std::string_view path);
void appendUnopenedJson(std::string& out, std::string_view path, const LoadRefusal& refusal);

// The text with every byte that is not part of a well-formed UTF-8 sequence replaced by
// U+FFFD, one for each such byte.
std::string validUtf8(std::string_view text);
