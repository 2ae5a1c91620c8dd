// How the printed pages of a job are laid out, in page units (96 to the inch, the report's
// screen units): the one scale every variant's report and record sheet are drawn at, whether
// they stand side by side or one above the other, what each page holds, and the roster that
// comes first when a job prints more than one variant. The printing surface measures its
// texts, asks here, and paints what it is told; a printer, a PDF and the preview all go
// through the same decisions.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace PageLayout {

inline constexpr double kUnitsPerInch = 96;
inline constexpr double kUnitsPerPoint = kUnitsPerInch / 72;
// No text on a page is drawn smaller than this.
inline constexpr double kSmallestTextPoints = 7;
// The page's head (title and file name over a rule) and its foot (a rule over the page
// number), which every page has at the same size whatever the scale of its body.
inline constexpr double kHeadHeight = 26;
inline constexpr double kFootHeight = 22;
// Between the report and the sheet, across or down.
inline constexpr double kGap = 16;
// The body is drawn at most at its own size: a narrow body widens its sheet instead.
inline constexpr double kLargestScale = 1.0;

} // namespace PageLayout

struct PageSize {
    double width = 0;
    double height = 0;
};

// What the body of every page has: the printable area less the head and the foot.
PageSize pageBody(PageSize printable);

// The smallest scale at which text of `points` at scale 1 is still kSmallestTextPoints.
double smallestScale(double smallestFontPoints);

// A record sheet as the surface measured it at scale 1, in one of its forms.
struct SheetMeasure {
    double width = 0; // at its narrowest
    double height = 0;
    double tallestPart = 0; // the tallest stretch between two places a page may end
};

// One variant as the surface measured it at scale 1: its report, and its sheet in the form
// it takes beside the report and in the one it takes below it.
struct VariantMeasure {
    double reportWidth = 0; // the report's column, its margins included
    int lineCount = 0;
    SheetMeasure beside;
    SheetMeasure below;
};

enum class PageArrangement { SideBySide, Stacked };

// The arrangement and the scale of every variant page of a job.
struct JobScale {
    PageArrangement arrangement = PageArrangement::SideBySide;
    double scale = 1;
};

// Side by side when every variant fits so at `smallest` or larger and keeps as much on one
// page as it would one above the other; else one above the other. The scale is the largest
// at which the job's largest variant fits: its report and sheet across the body, and down it
// on one page when that is possible at `smallest` (else its sheet whole on a page, else each
// part of its sheet). Below `smallest` only when a variant is too wide for the body even there.
JobScale chooseJobScale(std::span<const VariantMeasure> variants, PageSize body, double smallest);

// The width a variant's sheet is laid out at, in units at scale 1: what the body leaves
// beside its report, or the whole body's width below it.
double sheetColumnWidth(const JobScale& job, PageSize body, double reportWidth);

// A stretch of the sheet, from `top` to `bottom` in the sheet's own units, drawn with its
// top left corner at (x, y) of the body, in units at scale 1.
struct SheetSlice {
    double top = 0;
    double bottom = 0;
    double x = 0;
    double y = 0;
};

// One page of a variant, in units at scale 1 from the body's top left corner: the report's
// lines, drawn from (0, 0), and a stretch of its sheet.
struct VariantPage {
    bool continued = false; // not the variant's first page
    int firstLine = 0;
    int lineCount = 0;
    std::optional<SheetSlice> sheet;
};

// The pages of one variant. `sheetBreaks` are the places its sheet may go on to the next
// page, ascending; a stretch taller than a page is cut where the page ends.
std::vector<VariantPage> layOutVariant(const VariantMeasure& variant, std::span<const double> sheetBreaks,
                                       double sheetHeight, const JobScale& job, PageSize body);

// A job of more than one variant starts with a roster of them all.
constexpr bool jobHasRoster(int variants) { return variants > 1; }

struct RosterPlan {
    int rowsPerPage = 1;
    int pageCount = 0;
};

// How many of `rows` rows of `rowHeight` go on a page below a heading row of
// `headingHeight`, and how many pages they take (at least one).
RosterPlan planRoster(int rows, double headingHeight, double rowHeight, PageSize body);

// The page each variant starts on, from 1 over the whole job: the roster's pages first, then
// each variant's in the job's order.
std::vector<int> startPages(int rosterPages, std::span<const int> pagesPerVariant);
