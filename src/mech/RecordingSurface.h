// A report surface that keeps every drawn line, for tests and tools.
#pragma once

#include "ReportSurface.h"

#include <string>
#include <vector>

struct RecordedLine {
    int x;
    int y;
    std::string text;
    std::vector<int> tabStops;
    int tabOrigin;
};

class RecordingSurface : public ReportSurface {
public:
    void tabbedTextOut(int x, int y, std::string_view text, std::span<const int> tabStops, int tabOrigin) override
    {
        lines.push_back({x, y, std::string(text), std::vector<int>(tabStops.begin(), tabStops.end()), tabOrigin});
    }

    std::vector<RecordedLine> lines;
};
