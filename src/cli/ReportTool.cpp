#include "ReportTool.h"

#include "Compare.h"
#include "MechVariant.h"
#include "MekLink.h"
#include "MekPaths.h"
#include "RecordSheet.h"
#include "SheetJson.h"
#include "TerminalSurface.h"
#include "VariantCsv.h"
#include "VariantListing.h"
#include "VariantRow.h"
#include "Version.h"
#include "Windows1252.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <ostream>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

constexpr const char* kUsage =
    "Usage: tallyscope-report [--raw | --sheet | --check | --json | --csv]\n"
    "                         [--where EXPR] FILE...\n"
    "       tallyscope-report --tree DIR [--where EXPR]\n"
    "       tallyscope-report --diff A.mek B.mek\n"
    "       tallyscope-report --link [--link-base URL] [--where EXPR] FILE...\n"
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
    "  --csv        print a header line and one line per file of comma-separated\n"
    "               values (RFC 4180 quoting, lines ending in LF), the columns\n"
    "               file, chassis, variant, tonnage, totalTons, freeTons, freeSlots,\n"
    "               walk, run, jump, armor, armorShare, heatSinks, heatSinkType,\n"
    "               dissipation, engineRating, engineType, weapons, notes, worstNote,\n"
    "               verdict, reason; the data as it is, no cell guarded for\n"
    "               spreadsheets; a file that cannot be opened gives its reason\n"
    "  --tree DIR   list the .mek files of DIR grouped by chassis\n"
    "  --diff A B   compare two variants row by row, differing figures marked '*'; exit\n"
    "               status 0 when they are the same (names aside), 3 when they differ\n"
    "  --link       print a link per file that carries the variant itself\n"
    "               (#v1:NAME:DATA), as the web page's Copy link makes it; with\n"
    "               --link-base URL, after the page's address URL\n"
    "The options above pick what is printed: give at most one of them.\n"
    "  --where EXPR print only the variants that meet the criteria EXPR (below);\n"
    "               given again, a variant must meet each. A file that cannot be\n"
    "               opened is still reported; --tree lists it when its name meets\n"
    "               EXPR\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "A name from a file is read as Windows-1252 and printed in UTF-8, a control\n"
    "character in it as '?' (--json escapes it instead).\n"
    "\n";

// Loads a file by the viewer's open rule; a refusal is said on `err`, with its reason.
bool loadVariant(const std::string& path, MechVariant& variant, std::ostream& err)
{
    if (variant.Open(path.c_str()) == 1)
        return true;
    err << unableToOpenMessage(terminalPath(path), variant.m_refusal) << '\n';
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
    {"--link", ReportMode::Link}, {"--csv", ReportMode::Csv},
};

const ModeOption* findModeOption(std::string_view argument)
{
    for (const ModeOption& option : kModeOptions) {
        if (option.name == argument)
            return &option;
    }
    return nullptr;
}

// Whether a variant's row meets every --where.
bool meetsWhere(const ReportOptions& options, const VariantRow& row)
{
    return std::all_of(options.criteria.begin(), options.criteria.end(),
                       [&](const Criteria& criteria) { return criteria.matches(row); });
}

// Whether a variant just loaded from `path` is printed.
bool kept(const ReportOptions& options, const std::string& path, const MechVariant& variant)
{
    return options.where.empty() || meetsWhere(options, variantRowOf(path, variant));
}

// Both branches make the same DrawReport call; the surface alone decides whether tabs are kept or
// laid out.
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
        } else if (argument == "--where") {
            if (i + 1 >= arguments.size()) {
                result.error = "option '--where' needs criteria";
                return result;
            }
            const std::string& expression = arguments[++i];
            Criteria criteria = Criteria::parse(expression);
            if (!criteria.valid()) {
                // Every fault, each on a line of its own.
                for (const CriteriaError& error : criteria.errors())
                    result.error += (result.error.empty() ? "" : "\ntallyscope-report: ") + std::string("--where: ")
                                    + error.message;
                return result;
            }
            options.where.push_back(expression);
            options.criteria.push_back(std::move(criteria));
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
        else if (!options.where.empty() && options.mode == ReportMode::Diff)
            result.error = "'--where' does not go with '--diff', which compares the two files it is given";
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

// The listing of the --tree directory with only the leaves whose rows meet --where, and the
// chassis nodes that keep a leaf.
VariantListing listMeetingWhere(const ReportOptions& options)
{
    const std::string rootText = withTrailingSeparator(options.treeDirectory);
    std::error_code error; // what cannot be read is left out, as listVariants does
    const std::vector<std::string> names = readVariantNames(rootText, error);
    std::unordered_set<std::string> keptNames;
    std::string path = rootText;
    VariantListing listing = groupVariants(rootText, names, [&](MechVariant& variant, std::size_t entry) {
        path.resize(rootText.size());
        path.append(names[entry]);
        const int loaded = variant.Load(path.c_str());
        const VariantRow row = loaded ? variantRowOf(path, variant) : unreadableRow(path, variant.m_refusal);
        if (meetsWhere(options, row))
            keptNames.insert(names[entry]);
        return loaded;
    });
    for (ChassisNode& node : listing.nodes)
        std::erase_if(node.leaves, [&](const VariantLeaf& leaf) { return !keptNames.contains(leaf.fileName); });
    std::erase_if(listing.nodes, [](const ChassisNode& node) { return node.leaves.empty(); });
    return listing;
}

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
        err << "tallyscope-report: cannot list " << terminalPath(options.treeDirectory) << ": " << error.message()
            << '\n';
        return 1;
    }
    if (options.where.empty()) {
        writeVariantListing(listVariants(withTrailingSeparator(options.treeDirectory)), out);
        return 0;
    }
    writeVariantListing(listMeetingWhere(options), out);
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
            err << unableToOpenMessage(terminalPath(path), variant.m_refusal) << '\n';
            failed = true;
            continue;
        }
        if (!kept(options, path, variant))
            continue;
        const MekLinkMade link = makeMekLink(fileNameOf(path), head);
        if (link.fragment.empty()) {
            err << "tallyscope-report: cannot link " << terminalPath(path) << ": " << link.refusal << '\n';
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
        out << terminalPath(path) << ": ";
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
        out << (printedOne ? "\n" : "") << "==> " << terminalPath(path) << " <==\n";
}

// The cores the tool may run on: fewer than the machine has when it was started pinned to some
// (taskset), where more threads would only take turns on them.
std::size_t usableCores()
{
#ifdef __linux__
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0)
        return static_cast<std::size_t>(CPU_COUNT(&cores));
#endif
    return std::thread::hardware_concurrency();
}

// What one file gave in a mode that prints a line per file.
struct FileLine {
    bool printed = false; // false: --where leaves the variant out
    bool opened = false;
};
// Appends the file's line, without its line end, to `into` when it is printed. `variant` is
// the caller's, one for all the files it hands over: Load resets it, and what it has made room
// for stays.
using MakeLine = std::function<FileLine(MechVariant& variant, const std::string& path, std::string& into)>;

// --json and --csv: every file's line is independent of the others, so on several cores
// batches of files are made on several threads and printed in the order given. The lines go
// out a megabyte at a time. Returns 1 when a file could not be opened.
int printLinesInParallel(const std::vector<std::string>& files, std::ostream& out, const MakeLine& makeLine)
{
    constexpr std::size_t kBatch = 512;
    constexpr std::size_t kFilesPerThread = 64;
    constexpr std::size_t kChunk = std::size_t(1) << 20;
    const std::size_t threads = std::clamp<std::size_t>(usableCores(), 1, 8);
    std::string chunk;
    bool unopened = false;
    const auto written = [&] {
        if (chunk.size() >= kChunk) {
            out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            chunk.clear();
        }
        return bool(out); // once it fails, the rest could not be written either (reportToolMain says why)
    };

    if (threads == 1) {
        MechVariant variant;
        for (const std::string& path : files) {
            const std::size_t before = chunk.size();
            const FileLine line = makeLine(variant, path, chunk);
            if (line.printed)
                chunk.push_back('\n');
            else
                chunk.resize(before);
            unopened = unopened || !line.opened;
            if (!written())
                break;
        }
    } else {
        std::vector<std::string> texts(std::min(kBatch, files.size())); // kept from batch to batch, and their room
        std::vector<FileLine> lines(texts.size());
        for (std::size_t first = 0; first < files.size() && out; first += kBatch) {
            const std::size_t count = std::min(kBatch, files.size() - first);
            std::atomic<std::size_t> next{0};
            const auto work = [&] {
                MechVariant variant;
                for (std::size_t i; (i = next.fetch_add(1)) < count;) {
                    texts[i].clear();
                    lines[i] = makeLine(variant, files[first + i], texts[i]);
                }
            };
            std::vector<std::thread> helpers;
            for (std::size_t t = 1; t < std::min(threads, count / kFilesPerThread + 1); ++t)
                helpers.emplace_back(work);
            work();
            for (std::thread& helper : helpers)
                helper.join();
            for (std::size_t i = 0; i < count; ++i) {
                if (lines[i].printed)
                    chunk.append(texts[i]).push_back('\n');
                unopened = unopened || !lines[i].opened;
            }
            if (!written())
                break;
        }
    }
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    return unopened ? 1 : 0;
}

int printJsonLines(const ReportOptions& options, std::ostream& out)
{
    return printLinesInParallel(options.files, out,
                                [&](MechVariant& variant, const std::string& path, std::string& into) {
                                    if (variant.Open(path.c_str()) != 1) {
                                        appendUnopenedJson(into, path, variant.m_refusal);
                                        return FileLine{true, false};
                                    }
                                    if (!kept(options, path, variant))
                                        return FileLine{false, true};
                                    appendVariantJson(into, variant, path);
                                    return FileLine{true, true};
                                });
}

// --csv: the header, then a line per file; a file that cannot be opened is a line with its
// reason whatever --where says, as it is reported in every mode.
int printCsv(const ReportOptions& options, std::ostream& out)
{
    constexpr CsvStyle kStyle;
    std::string header;
    appendCsvHeader(header, allColumns(), kStyle);
    out << header;
    return printLinesInParallel(
        options.files, out, [&](MechVariant& variant, const std::string& path, std::string& into) {
            FileLine line;
            line.opened = variant.Open(path.c_str()) == 1;
            const VariantRow row = line.opened ? variantRowOf(path, variant) : unreadableRow(path, variant.m_refusal);
            line.printed = !line.opened || meetsWhere(options, row);
            if (line.printed) {
                appendCsvRow(into, row, allColumns(), kStyle);
                into.pop_back(); // the line end, which printLinesInParallel writes
            }
            return line;
        });
}

int printFiles(const ReportOptions& options, std::ostream& out, std::ostream& err)
{
    if (options.mode == ReportMode::Json)
        return printJsonLines(options, out);
    if (options.mode == ReportMode::Csv)
        return printCsv(options, out);

    bool unopened = false;
    bool noted = false;
    bool printedOne = false;
    MechVariant variant; // one for every file: Load resets it
    for (const std::string& path : options.files) {
        if (!out)
            break; // the rest could not be written either (reportToolMain says why)
        if (!loadVariant(path, variant, err)) {
            unopened = true;
            continue;
        }
        if (!kept(options, path, variant))
            continue;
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
        out << kUsage << criteriaHelp();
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
    case ReportMode::Csv:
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
