// The command-line parser's fuzz target checks, shared with the test that replays its kept
// inputs. The input is the arguments, separated by zero bytes. Nothing here reads or lists a
// file: only what the parse decides, and what the tool does with a usage error, --help and
// --version, is run.
#pragma once

#include "ReportTool.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace argumentchecks {

inline std::vector<std::string> argumentsOf(const uint8_t* data, std::size_t size)
{
    std::vector<std::string> arguments;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (std::size_t zero; start <= input.size() && arguments.size() < 64; start = zero + 1) {
        zero = input.find('\0', start);
        if (zero == std::string_view::npos)
            zero = input.size();
        arguments.emplace_back(input.substr(start, zero - start));
    }
    return arguments;
}

inline const char* modeOption(ReportMode mode)
{
    switch (mode) {
    case ReportMode::Report:
        return nullptr;
    case ReportMode::Raw:
        return "--raw";
    case ReportMode::Sheet:
        return "--sheet";
    case ReportMode::Check:
        return "--check";
    case ReportMode::Json:
        return "--json";
    case ReportMode::Tree:
        return "--tree";
    case ReportMode::Diff:
        return "--diff";
    case ReportMode::Link:
        return "--link";
    case ReportMode::Csv:
        return "--csv";
    }
    return nullptr;
}

// The arguments that say what `options` say, every file after "--".
inline std::vector<std::string> canonicalArguments(const ReportOptions& options)
{
    std::vector<std::string> arguments;
    if (const char* option = modeOption(options.mode))
        arguments.emplace_back(option);
    if (options.mode == ReportMode::Tree)
        arguments.push_back(options.treeDirectory);
    // Kept without --link too, where --help or --version excuses it.
    if (!options.linkBase.empty()) {
        arguments.emplace_back("--link-base");
        arguments.push_back(options.linkBase);
    }
    for (const std::string& where : options.where) {
        arguments.emplace_back("--where");
        arguments.push_back(where);
    }
    if (options.help)
        arguments.emplace_back("--help");
    if (options.version)
        arguments.emplace_back("--version");
    arguments.emplace_back("--");
    arguments.insert(arguments.end(), options.files.begin(), options.files.end());
    return arguments;
}

inline bool sameOptions(const ReportOptions& a, const ReportOptions& b)
{
    return a.mode == b.mode && a.help == b.help && a.version == b.version && a.treeDirectory == b.treeDirectory
           && a.linkBase == b.linkBase && a.where == b.where && a.files == b.files;
}

inline const char* checkArguments(const uint8_t* data, std::size_t size)
{
    const std::vector<std::string> arguments = argumentsOf(data, size);
    const ParseResult parsed = parseReportArguments(arguments);

    if (!parsed.error.empty()) {
        // A usage error: status 2, nothing on stdout, the complaint and the pointer to --help.
        std::ostringstream out;
        std::ostringstream err;
        if (reportToolMain(arguments, out, err) != 2 || !out.str().empty())
            return "a usage error did not end with status 2 and an empty stdout";
        if (err.str()
            != "tallyscope-report: " + parsed.error + "\nTry 'tallyscope-report --help' for more information.\n")
            return "a usage error was not said as it was found";
        return nullptr;
    }

    // Every argument that is no option is a file, in the order given.
    for (const std::string& file : parsed.options.files) {
        bool given = false;
        for (const std::string& argument : arguments)
            given = given || argument == file;
        if (!given)
            return "a file was made up";
    }
    // What the options say, said plainly, is understood as the same.
    const ParseResult again = parseReportArguments(canonicalArguments(parsed.options));
    if (!again.error.empty() || !sameOptions(again.options, parsed.options))
        return "the options, given again with every file after \"--\", are understood otherwise";

    if (parsed.options.help || parsed.options.version) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = runReportTool(parsed.options, out, err);
        const std::string first = parsed.options.help ? "Usage: tallyscope-report" : "tallyscope-report (";
        if (status != 0 || !err.str().empty() || out.str().compare(0, first.size(), first) != 0)
            return "--help or --version did not print what it stands for";
    }
    return nullptr;
}

} // namespace argumentchecks
