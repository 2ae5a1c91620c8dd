// A variant as text to paste into a forum post or a chat: its title, the report as the
// terminal lays it out in a block that keeps its columns, and the record sheet's tables and
// notes as the format's tables and list. The desktop's Edit > Copy As and the web page both
// take it from here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class MechVariant;

enum class TextFormat {
    PlainText, // the report as the terminal lays it out, then the record sheet as --sheet
    Markdown,  // CommonMark with GitHub's tables: the report in a fenced block
    BBCode,    // [code], [table] and [list], as bulletin boards take them
};

// The format named "text", "markdown" or "bbcode"; none for another name.
std::optional<TextFormat> textFormatNamed(std::string_view name);

// The variant (loaded) as UTF-8 text in `format`; `fileName` is UTF-8 (plain text leaves it
// out, as Edit > Copy does).
std::string copyAsText(MechVariant& variant, std::string_view fileName, TextFormat format);

// UTF-8 text that reads as itself in running text or a table cell of the format: Markdown's
// marks backslash-escaped, and in BBCode every '[' followed by a zero-width space, so that no
// forum takes a name for a tag.
std::string markdownText(std::string_view text);
std::string bbcodeText(std::string_view text);
