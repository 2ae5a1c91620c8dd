// tallyscope-report run inside the test's own process: its exit status and what it wrote
// to stdout and stderr.
#pragma once

#include "ReportTool.h"

#include <sstream>
#include <string>
#include <vector>

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

inline ToolRun runTool(const std::vector<std::string>& arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = reportToolMain(arguments, out, err);
    return {status, out.str(), err.str()};
}
