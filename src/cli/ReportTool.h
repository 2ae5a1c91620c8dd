// tallyscope-report: the loadout report in a terminal.
#pragma once

#include "Criteria.h"

#include <iosfwd>
#include <string>
#include <vector>

// What the tool prints. The options that pick a mode exclude each other.
enum class ReportMode {
    Report, // the report laid out for a terminal (no mode option)
    Raw,    // --raw: each drawn line's exact text, tabs kept
    Sheet,  // --sheet: the record sheet as aligned text
    Check,  // --check: one line per construction note
    Json,   // --json: one JSON object per file, one a line
    Tree,   // --tree DIR: list a directory by chassis
    Diff,   // --diff A B: two variants compared
    Link,   // --link: each file as a link that carries it
    Csv,    // --csv: one line of comma-separated values per file, after a header
};

struct ReportOptions {
    ReportMode mode = ReportMode::Report;
    bool help = false;
    bool version = false;
    std::string treeDirectory;      // --tree DIR
    std::string linkBase;           // --link-base URL: what the links' fragments follow
    std::vector<std::string> where; // each --where EXPR as given
    std::vector<Criteria> criteria; // what they say; a variant is printed when it meets all
    std::vector<std::string> files;
};

struct ParseResult {
    ReportOptions options;
    std::string error; // empty when the arguments were understood
};

ParseResult parseReportArguments(const std::vector<std::string>& arguments);

// Exit status: 0 every report printed, 1 some file could not be opened, 2 usage error (an
// expression of --where that cannot be read among them), 3 (with
// --check) some construction note printed; 1 wins over 3. With --json a file that cannot be
// opened gives an error object on `out` as well as its status 1. With --diff: 0 the two are
// the same, 3 they differ.
int runReportTool(const ReportOptions& options, std::ostream& out, std::ostream& err);

// parseReportArguments, then runReportTool; output that cannot be written (checked when
// done, after a flush) is "cannot write the output: <reason>" on `err` and status 1.
int reportToolMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
