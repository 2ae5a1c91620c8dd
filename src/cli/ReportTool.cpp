#include "ReportTool.h"

#include "MechVariant.h"
#include "MekPaths.h"
#include "TerminalSurface.h"
#include "VariantListing.h"

#include <ostream>

#ifndef TALLY_VERSION
#define TALLY_VERSION "0"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: tallyscope-report [--raw] FILE...\n"
    "       tallyscope-report --tree DIR\n"
    "Print the loadout report of each MW2 Mercenaries .mek file.\n"
    "\n"
    "  --raw        print each report line's exact text, tab characters kept\n"
    "  --tree DIR   list the .mek files of DIR grouped by chassis\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n";

// Loads a file by the viewer's open rule: a name that does not end in ".mek" (any case) is
// refused before its contents are read.
bool loadVariant(const std::string& path, MechVariant& variant)
{
    return hasMekExtension(path) && variant.Load(path.c_str());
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
    bool endOfOptions = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (endOfOptions || argument.empty() || argument[0] != '-' || argument == "-") {
            options.files.push_back(argument);
        } else if (argument == "--") {
            endOfOptions = true;
        } else if (argument == "--raw") {
            options.raw = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--tree") {
            if (i + 1 >= arguments.size()) {
                result.error = "option '--tree' needs a directory";
                return result;
            }
            options.tree = true;
            options.treeDirectory = arguments[++i];
        } else {
            result.error = "unknown option '" + argument + "'";
            return result;
        }
    }
    if (!options.help && !options.version) {
        if (options.tree && !options.files.empty())
            result.error = "'--tree' takes a directory, not files";
        else if (!options.tree && options.files.empty())
            result.error = "no file given";
    }
    return result;
}

int runReportTool(const ReportOptions& options, std::ostream& out, std::ostream& err)
{
    if (options.help) {
        out << kUsage;
        return 0;
    }
    if (options.version) {
        out << "tallyscope-report (Tallyscope) " << TALLY_VERSION << '\n';
        return 0;
    }

    if (options.tree) {
        // An unreadable or missing directory is listed as the root alone, as the viewer shows it.
        writeVariantListing(listVariants(withTrailingSeparator(options.treeDirectory)), out);
        return 0;
    }

    int status = 0;
    bool printedOne = false;
    const bool headed = options.files.size() > 1;
    for (const std::string& path : options.files) {
        MechVariant variant;
        if (!loadVariant(path, variant)) {
            err << "Unable to open " << path << '\n';
            status = 1;
            continue;
        }
        // As head(1) does: a header per file, a blank line between reports.
        if (headed)
            out << (printedOne ? "\n" : "") << "==> " << path << " <==\n";
        drawReport(variant, options.raw, out);
        printedOne = true;
    }
    return status;
}

int reportToolMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    const ParseResult parsed = parseReportArguments(arguments);
    if (!parsed.error.empty()) {
        err << "tallyscope-report: " << parsed.error << "\nTry 'tallyscope-report --help' for more information.\n";
        return 2;
    }
    return runReportTool(parsed.options, out, err);
}
