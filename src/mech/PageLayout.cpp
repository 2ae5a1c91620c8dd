// The printed pages' decisions: the job's scale and arrangement, each variant's pages, the
// roster's pages and where each variant starts.
#include "PageLayout.h"

#include "ReportGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace PageLayout;

namespace {

// Lengths that differ by less are the same: they come from font metrics in floating point.
constexpr double kEpsilon = 1e-6;

double fitIn(double room, double need) { return need > 0 ? room / need : std::numeric_limits<double>::infinity(); }

// How well a variant fits one arrangement: the largest scale, and how much of it stays
// together on a page (0: all of it, 1: its sheet, 2: each part of its sheet).
struct Fit {
    double scale = kLargestScale;
    int apart = 0;
};

// The fit in the first of `needs` (heights, from the most kept together) that the body's
// height holds at `smallest`; the last when none does.
Fit fitOf(double widthFit, std::initializer_list<double> needs, double height, double smallest)
{
    Fit fit;
    double need = 0;
    for (const double candidate : needs) {
        need = candidate;
        if (candidate * smallest <= height + kEpsilon)
            break;
        ++fit.apart;
    }
    fit.apart = std::min(fit.apart, int(needs.size()) - 1);
    fit.scale = std::min({kLargestScale, widthFit, fitIn(height, need)});
    return fit;
}

double reportHeight(const VariantMeasure& variant) { return ReportGeometry::linesHeight(variant.lineCount); }

double stackedWidth(const VariantMeasure& variant) { return std::max(variant.reportWidth, variant.below.width); }

Fit sideBySideFit(const VariantMeasure& variant, PageSize body, double smallest)
{
    const SheetMeasure& sheet = variant.beside;
    return fitOf(fitIn(body.width, variant.reportWidth + kGap + sheet.width),
                 {std::max(reportHeight(variant), sheet.height), sheet.height, sheet.tallestPart}, body.height,
                 smallest);
}

Fit stackedFit(const VariantMeasure& variant, PageSize body, double smallest)
{
    const SheetMeasure& sheet = variant.below;
    const double report = reportHeight(variant);
    return fitOf(fitIn(body.width, stackedWidth(variant)),
                 {report > 0 ? report + kGap + sheet.height : sheet.height, sheet.height, sheet.tallestPart},
                 body.height, smallest);
}

// The stretches of a sheet of `height` cut at its breaks, the first into `firstRoom` and the
// others into `room`. A first stretch that fits nowhere before a break is left for the next
// page: it comes back as none.
std::vector<std::optional<SheetSlice>> sliceSheet(std::span<const double> breaks, double height, double firstRoom,
                                                  double room)
{
    std::vector<std::optional<SheetSlice>> slices;
    double top = 0;
    double roomNow = firstRoom;
    while (top < height - kEpsilon) {
        if (height - top <= roomNow + kEpsilon) {
            slices.push_back(SheetSlice{top, height});
            break;
        }
        double bottom = top;
        for (const double at : breaks) {
            if (at > top + kEpsilon && at <= top + roomNow + kEpsilon)
                bottom = at;
        }
        if (bottom <= top) {
            if (roomNow < room - kEpsilon) {
                slices.push_back(std::nullopt);
                roomNow = room;
                continue;
            }
            bottom = top + roomNow; // taller than a page: cut where the page ends
        }
        slices.push_back(SheetSlice{top, bottom});
        top = bottom;
        roomNow = room;
    }
    return slices;
}

} // namespace

PageSize pageBody(PageSize printable)
{
    return {std::max(0.0, printable.width), std::max(0.0, printable.height - kHeadHeight - kFootHeight)};
}

double smallestScale(double smallestFontPoints)
{
    return smallestFontPoints > 0 ? kSmallestTextPoints / smallestFontPoints : 1.0;
}

JobScale chooseJobScale(std::span<const VariantMeasure> variants, PageSize body, double smallest)
{
    Fit side;
    Fit stacked;
    double stackedWidthFit = kLargestScale;
    for (const VariantMeasure& variant : variants) {
        const Fit one = sideBySideFit(variant, body, smallest);
        const Fit other = stackedFit(variant, body, smallest);
        side = {std::min(side.scale, one.scale), std::max(side.apart, one.apart)};
        stacked = {std::min(stacked.scale, other.scale), std::max(stacked.apart, other.apart)};
        stackedWidthFit = std::min(stackedWidthFit, fitIn(body.width, stackedWidth(variant)));
    }
    const bool sideReads = side.scale >= smallest - kEpsilon;
    const bool stackedReads = stacked.scale >= smallest - kEpsilon;
    if (sideReads && (!stackedReads || side.apart <= stacked.apart))
        return {PageArrangement::SideBySide, side.scale};
    if (stackedReads)
        return {PageArrangement::Stacked, stacked.scale};
    // Kept readable where only the height is short (the sheet then goes over pages); smaller
    // only where the body is too narrow for the widest variant.
    return {PageArrangement::Stacked, std::min(smallest, stackedWidthFit)};
}

double sheetColumnWidth(const JobScale& job, PageSize body, double reportWidth)
{
    const double width = body.width / job.scale;
    return job.arrangement == PageArrangement::SideBySide ? width - reportWidth - kGap : width;
}

std::vector<VariantPage> layOutVariant(const VariantMeasure& variant, std::span<const double> sheetBreaks,
                                       double sheetHeight, const JobScale& job, PageSize body)
{
    const double height = body.height / job.scale;
    const int linesPerPage = ReportGeometry::linesIn(int(std::floor(height + kEpsilon)));

    std::vector<VariantPage> pages;
    int line = 0;
    do {
        VariantPage page;
        page.continued = line > 0;
        page.firstLine = line;
        page.lineCount = std::min(linesPerPage, variant.lineCount - line);
        pages.push_back(page);
        line += page.lineCount;
    } while (line < variant.lineCount);
    if (sheetHeight <= 0)
        return pages;

    const auto placeSlices = [&pages, &variant](std::vector<std::optional<SheetSlice>> slices, std::size_t first,
                                                double x, double firstY) {
        for (std::size_t i = 0; i < slices.size(); ++i) {
            const std::size_t at = first + i;
            while (pages.size() <= at) {
                VariantPage page;
                page.continued = true;
                page.firstLine = variant.lineCount; // past the report: the sheet's page
                pages.push_back(page);
            }
            if (slices[i]) {
                slices[i]->x = x;
                slices[i]->y = i == 0 ? firstY : 0;
                pages[at].sheet = slices[i];
            }
        }
    };

    if (job.arrangement == PageArrangement::SideBySide) {
        placeSlices(sliceSheet(sheetBreaks, sheetHeight, height, height), 0, variant.reportWidth + kGap, 0);
        return pages;
    }
    const VariantPage& last = pages.back();
    const double below = last.lineCount > 0 ? ReportGeometry::linesHeight(last.lineCount) + kGap : 0;
    const double room = height - below;
    if (sheetHeight > room + kEpsilon && sheetHeight <= height + kEpsilon)
        placeSlices(sliceSheet(sheetBreaks, sheetHeight, height, height), pages.size(), 0, 0); // whole, on a new page
    else
        placeSlices(sliceSheet(sheetBreaks, sheetHeight, room, height), pages.size() - 1, 0, below);
    return pages;
}

RosterPlan planRoster(int rows, double headingHeight, double rowHeight, PageSize body)
{
    RosterPlan plan;
    if (rowHeight > 0)
        plan.rowsPerPage = std::max(1, int(std::floor((body.height - headingHeight) / rowHeight + kEpsilon)));
    plan.pageCount = std::max(1, (std::max(0, rows) + plan.rowsPerPage - 1) / plan.rowsPerPage);
    return plan;
}

std::vector<int> startPages(int rosterPages, std::span<const int> pagesPerVariant)
{
    std::vector<int> starts;
    starts.reserve(pagesPerVariant.size());
    int next = rosterPages + 1;
    for (const int pages : pagesPerVariant) {
        starts.push_back(next);
        next += std::max(1, pages);
    }
    return starts;
}
