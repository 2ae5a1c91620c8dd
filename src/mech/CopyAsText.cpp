// The report and the sheet's tables written for Markdown or BBCode. Every name from the file
// goes through the format's escape, so a variant called "A*B_[C]|D" reads as that and never
// as emphasis, a link, a tag or a column break.
#include "CopyAsText.h"

#include "MechVariant.h"
#include "RecordSheet.h"
#include "TerminalSurface.h"
#include "Windows1252.h"

#include <algorithm>
#include <sstream>

namespace {

// U+200B ZERO WIDTH SPACE: shows as nothing, and no tag name starts with it.
constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";

// File text as the terminal shows it: UTF-8, a control byte as '?'.
std::string shown(std::string_view fileText) { return terminalText(fileText); }

// A UTF-8 name given by the caller (a file's), with its control bytes made '?' so that it
// stays on its line.
std::string oneLine(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return out;
}

std::string terminalReport(MechVariant& variant)
{
    std::ostringstream out;
    TerminalSurface surface(out);
    variant.DrawReport(surface);
    return out.str();
}

// A fence longer than any run of backticks in the text, so that no line of it closes the block.
std::string fenceFor(std::string_view text)
{
    std::size_t longest = 0;
    std::size_t run = 0;
    for (const char c : text) {
        run = c == '`' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return std::string(std::max<std::size_t>(3, longest + 1), '`');
}

std::string noteLine(const ConstructionNote& note)
{
    std::string line;
    if (note.location >= 0 && note.location < kLocationCount)
        line.append(kLocationIds[static_cast<std::size_t>(note.location)]).append(": ");
    return line.append(shown(note.text));
}

class Writer {
public:
    virtual ~Writer() = default;
    virtual void title(const std::string& title, const std::string& file) = 0;
    virtual void report(const std::string& text) = 0;
    virtual void table(const SheetTable& table) = 0;
    virtual void notes(const RecordSheet& sheet) = 0;

    std::string out;
};

class MarkdownWriter : public Writer {
public:
    void title(const std::string& title, const std::string& file) override
    {
        out += "### " + markdownText(title) + "\n\n" + markdownText(file) + "\n\n";
    }

    void report(const std::string& text) override
    {
        const std::string fence = fenceFor(text);
        out += fence + '\n' + text;
        if (!text.empty() && text.back() != '\n')
            out += '\n';
        out += fence + "\n\n";
    }

    void table(const SheetTable& table) override
    {
        out += "**" + markdownText(std::string(table.title)) + "**\n\n";
        if (table.rows.empty()) {
            out += markdownText(std::string(table.emptyText)) + "\n\n";
            return;
        }
        std::string heading = "|";
        std::string rule = "|";
        for (const TableColumn& column : table.columns) {
            heading += ' ' + markdownText(std::string(column.heading)) + " |";
            rule += column.align == CellAlign::Right ? " ---: |" : " :--- |";
        }
        out += heading + '\n' + rule + '\n';
        for (const std::vector<std::string>& row : table.rows) {
            std::string line = "|";
            for (const std::string& cell : row)
                line += ' ' + markdownText(shown(cell)) + " |";
            out += line + '\n';
        }
        out += '\n';
    }

    void notes(const RecordSheet& sheet) override
    {
        out += "**Construction notes**\n\n";
        if (sheet.notes.empty())
            out += "No construction notes\n";
        for (const ConstructionNote& note : sheet.notes)
            out += "- " + markdownText(noteLine(note)) + " `" + std::string(note.id) + "`\n";
    }
};

class BBCodeWriter : public Writer {
public:
    void title(const std::string& title, const std::string& file) override
    {
        out += "[b]" + bbcodeText(title) + "[/b]\n" + bbcodeText(file) + "\n\n";
    }

    void report(const std::string& text) override
    {
        out += "[code]\n" + bbcodeText(text);
        if (!text.empty() && text.back() != '\n')
            out += '\n';
        out += "[/code]\n\n";
    }

    void table(const SheetTable& table) override
    {
        out += "[b]" + bbcodeText(std::string(table.title)) + "[/b]\n";
        if (table.rows.empty()) {
            out += bbcodeText(std::string(table.emptyText)) + "\n\n";
            return;
        }
        out += "[table]\n[tr]";
        for (const TableColumn& column : table.columns)
            out += "[th]" + bbcodeText(std::string(column.heading)) + "[/th]";
        out += "[/tr]\n";
        for (const std::vector<std::string>& row : table.rows) {
            out += "[tr]";
            for (const std::string& cell : row)
                out += "[td]" + bbcodeText(shown(cell)) + "[/td]";
            out += "[/tr]\n";
        }
        out += "[/table]\n\n";
    }

    void notes(const RecordSheet& sheet) override
    {
        out += "[b]Construction notes[/b]\n";
        if (sheet.notes.empty()) {
            out += "No construction notes\n";
            return;
        }
        out += "[list]\n";
        for (const ConstructionNote& note : sheet.notes)
            out += "[*]" + bbcodeText(noteLine(note) + " (" + std::string(note.id) + ")") + '\n';
        out += "[/list]\n";
    }
};

} // namespace

std::optional<TextFormat> textFormatNamed(std::string_view name)
{
    if (name == "text")
        return TextFormat::PlainText;
    if (name == "markdown")
        return TextFormat::Markdown;
    if (name == "bbcode")
        return TextFormat::BBCode;
    return std::nullopt;
}

std::string markdownText(std::string_view text)
{
    // What CommonMark and GitHub's tables read as marks inside a line: emphasis, code, links
    // and images, raw HTML and autolinks, entities, strike-through, a heading's closing
    // hashes, and a table's column break.
    constexpr std::string_view kMarks = "\\`*_[]<>|~&#";
    std::string out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        if (kMarks.find(c) != std::string_view::npos)
            out += '\\';
        out += c;
    }
    return out;
}

std::string bbcodeText(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        out += c;
        if (c == '[')
            out += kZeroWidthSpace;
    }
    return out;
}

std::string copyAsText(MechVariant& variant, std::string_view fileName, TextFormat format)
{
    const RecordSheet sheet = buildRecordSheet(variant);
    if (format == TextFormat::PlainText) {
        std::ostringstream out;
        out << terminalReport(variant) << '\n';
        writeSheetText(sheet, out);
        return out.str();
    }
    MarkdownWriter markdown;
    BBCodeWriter bbcode;
    Writer& writer = format == TextFormat::Markdown ? static_cast<Writer&>(markdown) : bbcode;
    writer.title(shown(variantTitle(sheet).text()), oneLine(fileName));
    writer.report(terminalReport(variant));
    for (const SheetTable& table : {factsTable(sheet), armourTable(sheet), weaponsTable(sheet), slotsTable(sheet)})
        writer.table(table);
    writer.notes(sheet);
    return std::move(writer.out);
}
