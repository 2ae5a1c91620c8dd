#include "ReportTool.h"

#include "Compare.h"
#include "MechVariant.h"
#include "MekLink.h"
#include "MekPaths.h"
#include "RecordSheet.h"
#include "SheetJson.h"
#include "TerminalSurface.h"
#include "VariantListing.h"
#include "Version.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <ostream>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr const char* kUsage =
    "Usage: tallyscope-report [--raw | --sheet | --check | --json] FILE...\n"
    "       tallyscope-report --tree DIR\n"
    "       tallyscope-report --diff A.mek B.mek\n"
    "       tallyscope-report --link [--link-base URL] FILE...\n"
    "Print the loadout report of each MW2 Mercenaries .mek file.\n"
    "\n"
    "  --raw        print each report line's exact text: tab characters kept, a name's\n"
    "               bytes from 0x80 up as the file stores them (Windows-1252, not UTF-8)\n"
    "  --sheet      print the record sheet: armour and structure by location, every\n"
    "               critical slot, movement and heat, and the construction notes\n"
    "  --check      print one line per construction note, as FILE: LOC: message [id]\n"
    "               (exit status 3 when there is any)\n"
    "  --json       print one JSON object per file, one a line (JSON Lines); a file that\n"
    "               cannot be opened gives {\"file\", \"error\", \"reason\"}; in \"file\" a path\n"
    "               that is not UTF-8 shows replacement characters (U+FFFD)\n"
    "  --tree DIR   list the .mek files of DIR grouped by chassis\n"
    "  --diff A B   compare two variants row by row, differing figures marked '*'; exit\n"
    "               status 0 when they are the same (names aside), 3 when they differ\n"
    "  --link       print a link per file that carries the variant itself\n"
    "               (#v1:NAME:DATA), as the web page's Copy link makes it; with\n"
    "               --link-base URL, after the page's address URL\n"
    "The options above pick what is printed: give at most one of them.\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "A name from a file is read as Windows-1252 and printed in UTF-8, a control\n"
    "character in it as '?' (--json escapes it instead).\n";

// Loads a file by the viewer's open rule; a refusal is said on `err`, with its reason.
bool loadVariant(const std::string& path, MechVariant& variant, std::ostream& err)
{
    if (variant.Open(path.c_str()) == 1)
        return true;
    err << unableToOpenMessage(path, variant.m_refusal) << '\n';
    return false;
}

// The options that pick what is printed; any two of them are a usage error.
struct ModeOption {
    std::string_view name;
    ReportMode mode;
};
constexpr ModeOption kModeOptions[] = {
    {"--raw", ReportMode::Raw},   {"--sheet", ReportMode::Sheet}, {"--check", ReportMode::Check},
    {"--json", ReportMode::Json}, {"--tree", ReportMode::Tree},   {"--diff", ReportMode::Diff},
    {"--link", ReportMode::Link},
};

const ModeOption* findModeOption(std::string_view argument)
{
    for (const ModeOption& option : kModeOptions) {
        if (option.name == argument)
            return &option;
    }
    return nullptr;
}

void drawReport(MechVariant& variant, bool raw, std::ostream& out)
{
    if (raw) {
        RawTextSurface surface(out);
        variant.DrawReport(surface);
    } else {
        TerminalSurface surface(out);
        variant.DrawReport(surface);
    }
}

} // namespace

ParseResult parseReportArguments(const std::vector<std::string>& arguments)
{
    ParseResult result;
    ReportOptions& options = result.options;
    std::string_view modeOption; // the mode option given, if any
    bool endOfOptions = false;
    bool linkBaseGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (endOfOptions || argument.empty() || argument[0] != '-' || argument == "-") {
            options.files.push_back(argument);
        } else if (argument == "--") {
            endOfOptions = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--link-base") {
            if (i + 1 >= arguments.size()) {
                result.error = "option '--link-base' needs an address";
                return result;
            }
            options.linkBase = arguments[++i];
            linkBaseGiven = true;
            if (options.linkBase.find('#') != std::string::npos) {
                result.error = "the address of '--link-base' must not hold a '#': the link's own part follows it";
                return result;
            }
        } else if (const ModeOption* mode = findModeOption(argument)) {
            if (!modeOption.empty()) {
                result.error = "options '" + std::string(modeOption) + "' and '" + argument + "' exclude each other";
                return result;
            }
            modeOption = mode->name;
            options.mode = mode->mode;
            if (mode->mode == ReportMode::Tree) {
                if (i + 1 >= arguments.size()) {
                    result.error = "option '--tree' needs a directory";
                    return result;
                }
                options.treeDirectory = arguments[++i];
            }
        } else {
            result.error = "unknown option '" + argument + "'";
            return result;
        }
    }
    if (!options.help && !options.version) {
        if (linkBaseGiven && options.mode != ReportMode::Link)
            result.error = "'--link-base' goes with '--link'";
        else if (options.mode == ReportMode::Tree && !options.files.empty())
            result.error = "'--tree' takes a directory, not files";
        else if (options.mode == ReportMode::Diff && options.files.size() != 2)
            result.error = "'--diff' compares exactly two files";
        else if (options.mode != ReportMode::Tree && options.files.empty())
            result.error = "no file given";
    }
    return result;
}

namespace {

int listTree(const ReportOptions& options, std::ostream& out, std::ostream& err)
{
    // The viewer shows a directory it cannot read as the root alone; here that is an error.
    // The path is UTF-8, as every path here is (a plain std::string would be read in Windows'
    // ANSI code page there).
    const std::string& directory = options.treeDirectory;
    std::error_code error;
    std::filesystem::directory_iterator probe(std::filesystem::path(std::u8string(directory.begin(), directory.end())),
                                              error);
    if (error) {
        err << "tallyscope-report: cannot list " << options.treeDirectory << ": " << error.message() << '\n';
        return 1;
    }
    writeVariantListing(listVariants(withTrailingSeparator(options.treeDirectory)), out);
    return 0;
}

int printDiff(const ReportOptions& options, std::ostream& out, std::ostream& err)
{
    MechVariant variants[2];
    bool unopened = false;
    for (std::size_t i = 0; i < 2; ++i) {
        if (!loadVariant(options.files[i], variants[i], err))
            unopened = true;
    }
    if (unopened)
        return 1;
    const VariantComparison comparison =
        compareVariants(compareSourceOf(variants[0], options.files[0]), compareSourceOf(variants[1], options.files[1]));
    writeComparisonText(comparison, out);
    return comparison.same() ? 0 : 3;
}

// --link: one line per file, the base and the fragment that carries the file's bytes. The
// file must open, as it must for the page that reads the link.
int printLinks(const ReportOptions& options, std::ostream& out, std::ostream& err)
{
    bool failed = false;
    for (const std::string& path : options.files) {
        if (!out)
            break; // the rest could not be written either (reportToolMain says why)
        // Read once: the bytes that are linked are the bytes that were opened.
        unsigned char bytes[kMekMaxUsedSize];
        MechVariant variant;
        const long size = MechVariant::readHead(path.c_str(), bytes, variant.m_refusal);
        const std::span<const unsigned char> head(bytes, size < 0 ? 0 : std::size_t(size));
        if (size < 0 || variant.Open(head, path.c_str()) != 1) {
            err << unableToOpenMessage(path, variant.m_refusal) << '\n';
            failed = true;
            continue;
        }
        const MekLinkMade link = makeMekLink(fileNameOf(path), head);
        if (link.fragment.empty()) {
            err << "tallyscope-report: cannot link " << path << ": " << link.refusal << '\n';
            failed = true;
            continue;
        }
        out << options.linkBase << '#' << link.fragment << '\n';
    }
    return failed ? 1 : 0;
}

// Prints the construction notes of one file; returns how many.
std::size_t printNotes(const std::string& path, const MechVariant& variant, std::ostream& out)
{
    const RecordSheet sheet = buildRecordSheet(variant);
    for (const ConstructionNote& note : sheet.notes) {
        out << path << ": ";
        if (note.location >= 0)
            out << kLocationIds[static_cast<std::size_t>(note.location)] << ": ";
        out << note.text << " [" << note.id << "]\n";
    }
    return sheet.notes.size();
}

// As head(1) does: a header per file, a blank line between outputs.
void printHeader(const ReportOptions& options, const std::string& path, bool printedOne, std::ostream& out)
{
    if (options.files.size() > 1)
        out << (printedOne ? "\n" : "") << "==> " << path << " <==\n";
}

// --json: every file's object is independent of the others, so batches of files are made on
// several threads and printed in the order given. Returns 1 when a file could not be opened.
int printJsonLines(const std::vector<std::string>& files, std::ostream& out)
{
    constexpr std::size_t kBatch = 512;
    constexpr std::size_t kFilesPerThread = 64;
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::string> lines;
    bool unopened = false;
    for (std::size_t first = 0; first < files.size(); first += kBatch) {
        const std::size_t count = std::min(kBatch, files.size() - first);
        lines.assign(count, std::string());
        std::vector<char> opened(count, 0);
        std::atomic<std::size_t> next{0};
        const auto work = [&] {
            for (std::size_t i; (i = next.fetch_add(1)) < count;) {
                const std::string& path = files[first + i];
                MechVariant variant;
                opened[i] = variant.Open(path.c_str()) == 1 ? 1 : 0;
                lines[i] = opened[i] ? variantJson(variant, path) : unopenedJson(path, variant.m_refusal);
            }
        };
        std::vector<std::thread> helpers;
        for (std::size_t t = 1; t < std::min(threads, count / kFilesPerThread + 1); ++t)
            helpers.emplace_back(work);
        work();
        for (std::thread& helper : helpers)
            helper.join();
        for (std::size_t i = 0; i < count; ++i) {
            out << lines[i] << '\n';
            unopened = unopened || !opened[i];
        }
        if (!out)
            break; // the rest could not be written either (reportToolMain says why)
    }
    return unopened ? 1 : 0;
}

int printFiles(const ReportOptions& options, std::ostream& out, std::ostream& err)
{
    if (options.mode == ReportMode::Json)
        return printJsonLines(options.files, out);

    bool unopened = false;
    bool noted = false;
    bool printedOne = false;
    for (const std::string& path : options.files) {
        if (!out)
            break; // the rest could not be written either (reportToolMain says why)
        MechVariant variant;
        if (!loadVariant(path, variant, err)) {
            unopened = true;
            continue;
        }
        switch (options.mode) {
        case ReportMode::Check:
            noted = printNotes(path, variant, out) > 0 || noted;
            break;
        case ReportMode::Sheet:
            printHeader(options, path, printedOne, out);
            writeSheetText(buildRecordSheet(variant), out);
            break;
        default:
            printHeader(options, path, printedOne, out);
            drawReport(variant, options.mode == ReportMode::Raw, out);
            break;
        }
        printedOne = true;
    }
    return unopened ? 1 : noted ? 3 : 0;
}

} // namespace

int runReportTool(const ReportOptions& options, std::ostream& out, std::ostream& err)
{
    if (options.help) {
        out << kUsage;
        return 0;
    }
    if (options.version) {
        out << "tallyscope-report (" TALLY_PRODUCT_NAME ") " << TALLY_VERSION << '\n';
        return 0;
    }

    switch (options.mode) {
    case ReportMode::Tree:
        return listTree(options, out, err);
    case ReportMode::Diff:
        return printDiff(options, out, err);
    case ReportMode::Link:
        return printLinks(options, out, err);
    case ReportMode::Report:
    case ReportMode::Raw:
    case ReportMode::Sheet:
    case ReportMode::Check:
    case ReportMode::Json:
        return printFiles(options, out, err);
    }
    return 2;
}

int reportToolMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    const ParseResult parsed = parseReportArguments(arguments);
    if (!parsed.error.empty()) {
        err << "tallyscope-report: " << parsed.error << "\nTry 'tallyscope-report --help' for more information.\n";
        return 2;
    }
    const int status = runReportTool(parsed.options, out, err);
    // Output that did not reach its file (a full disk, a closed stream) is a failure: nothing
    // may pass for a whole report. Nothing has touched errno since the write that failed.
    out.flush();
    if (!out) {
        const int error = errno;
        err << "tallyscope-report: cannot write the output: "
            << (error != 0 ? std::generic_category().message(error) : std::string("the stream failed")) << '\n';
        return 1;
    }
    return status;
}
