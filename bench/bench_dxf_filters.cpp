// What the DXF filter adds around the DXF drivers, with the whole program
// started: the import of a drawing of 100,000 lines into the open drawing
// through the filter (its undoable command, the regeneration and the
// window's refresh) against DxfReader::StartImport of the same file, and
// the export of the same 100,000 lines through the filter (its selection
// bracket and version choice) against DxfWriter::StartExport, in the same
// run (target: the filter at most 1.05x the driver each way). The filter's
// import ends zoomed to the drawing's extents and leaves the drawing to the
// window's update: that update is timed apart, and so is the zoom with its
// redraw at once after the driver's import. The line-end rewrite is not
// part of either. Medians of several rounds in alternating order; run by
// hand in Release. Given --benchmark_repetitions=N, as scripts/bench.sh
// gives every program, the whole comparison runs N times and prints its
// figures each time, so that the verdict is the median of N runs.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_bare_compare.h"
#include "bench_empty_document.h"
#include "bench_program.h"
#include "base/file_name_spec.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/curves/line.h"
#include "exchange/dxf_export.h"
#include "exchange/dxf_filters.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "display/view_commands.h"
#include "entities/core/entity_list_ops.h"
#include "exchange/dxf_reader.h"

namespace {

using bench::Clock;
using bench::median;
using bench::msSince;

constexpr int kLines = 100000;

void addLines()
{
    for (int i = 0; i < kLines; ++i)
        thelist->Insert(new LineClass(Pt3D(i % 1000, i / 1000, 0), Pt3D(i % 1000 + 0.5, i / 1000 + 0.25, 0)));
}

// The document emptied and its undo history dropped, so that every round
// starts alike.
void reset()
{
    undo->Clear();
    bench::emptyDocument();
}

// The driver's import, and apart from it the zoom to the drawing's extents
// that the filter does after it: the zoom whole (the boxes of every entity
// in the view, the fit, the redraw of the drawing and the scroll bars), and
// before it the same fit and scroll bars without the redraw, so that the
// boxes' share and the redraw's can be told apart.
double importByDriver(const std::string& path, std::vector<double>& zooms, std::vector<double>& fits)
{
    const FileNameSpec spec(path);
    const auto t0 = Clock::now();
    DxfReader reader;
    const bool read = reader.StartImport(&spec, 1, true, false, true, false);
    const double ms = msSince(t0);
    const auto t1 = Clock::now();
    if (curview != nullptr) {
        ENTLIST_AssignObjectUpdate(1);
        curview->Extents(0, 0);
        ENTLIST_AssignObjectUpdate(1);
        UpdateScrollValues();
    }
    fits.push_back(msSince(t1));
    const auto t2 = Clock::now();
    if (curview != nullptr) curview->Change(25);
    zooms.push_back(msSince(t2));
    const long n = thelist->Count();
    reset();
    return read && n == kLines ? ms : -1;
}

// The filter's import, and apart from it the update of the window that then
// draws the imported drawing, as the event loop has it drawn.
double importByFilter(const std::string& path, std::vector<double>& updates)
{
    FileNameSpec spec(path);
    qozDXFFilterC filter(nullptr, nullptr);
    filter.optionFlag = 1;
    const auto t0 = Clock::now();
    const short read = filter.Import(&spec);
    const double ms = msSince(t0);
    const auto t1 = Clock::now();
    qozWindowClass* window = nullptr;
    if (WINDOW_CurDrawWinClass(&window) != 0 && window != nullptr) window->Update();
    updates.push_back(msSince(t1));
    const long n = thelist->Count();
    reset();
    return read == 1 && n == kLines ? ms : -1;
}

double exportByDriver(const std::string& path)
{
    const FileNameSpec spec(path);
    const auto t0 = Clock::now();
    DxfWriter writer;
    const bool written = writer.StartExport(&spec, 2, true, 1, 3);
    const double ms = msSince(t0);
    return written ? ms : -1;
}

double exportByFilter(const std::string& path)
{
    FileNameSpec spec(path);
    qozDXFFilterC filter(nullptr, nullptr);
    filter.exportVersion = 3;
    const auto t0 = Clock::now();
    const short written = filter.Export(spec);
    const double ms = msSince(t0);
    return written == 1 ? ms : -1;
}

bool report(const char* what, const std::vector<double>& filter, const std::vector<double>& driver)
{
    for (double v : filter)
        if (v < 0) return false;
    for (double v : driver)
        if (v < 0) return false;
    std::printf("%s of %d lines: filter %.0f ms, driver %.0f ms, ratio %.3f (target <= 1.05)\n", what, kLines,
                median(filter), median(driver), median(filter) / median(driver));
    // The line scripts/bench.sh reads.
    std::printf("figure %s_ratio %.4f\n", what, median(filter) / median(driver));
    return true;
}

// The repetitions asked for by --benchmark_repetitions=N (1 without it).
int repetitionsAsked(int argc, char** argv)
{
    constexpr const char* kFlag = "--benchmark_repetitions=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) == 0) {
            const long n = std::strtol(argv[i] + std::strlen(kFlag), nullptr, 10);
            return n >= 1 && n <= 100 ? int(n) : 1;
        }
    return 1;
}

// One whole comparison, export then import, with its printed figures.
bool compareOnce(const std::string& folder, const std::string& drawing)
{
    reset();
    addLines();
    std::vector<double> exportFilter, exportDriver;
    for (int round = 0; round < 5; ++round) {
        if (round % 2 == 0) {
            exportFilter.push_back(exportByFilter(folder + "/filter.dxf"));
            exportDriver.push_back(exportByDriver(drawing));
        } else {
            exportDriver.push_back(exportByDriver(drawing));
            exportFilter.push_back(exportByFilter(folder + "/filter.dxf"));
        }
    }
    reset();
    std::vector<double> importFilter, importDriver, zooms, fits, updates;
    for (int round = 0; round < 5; ++round) {
        if (round % 2 == 0) {
            importFilter.push_back(importByFilter(drawing, updates));
            importDriver.push_back(importByDriver(drawing, zooms, fits));
        } else {
            importDriver.push_back(importByDriver(drawing, zooms, fits));
            importFilter.push_back(importByFilter(drawing, updates));
        }
    }
    const bool ok = report("Export", exportFilter, exportDriver) && report("Import", importFilter, importDriver);
    if (ok)
        std::printf("  the zoom to the extents with its redraw at once (Change 25) after the driver's import "
                    "%.0f ms (its boxes, fit and scroll bars %.0f ms, the redraw the rest), and the window's update "
                    "that draws the filter's import afterwards %.0f ms: the filter with that update %.3f of the "
                    "driver's time\n",
                    median(zooms), median(fits), median(updates),
                    (median(importFilter) + median(updates)) / median(importDriver));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (!BENCH_ProgramUp("bench_dxf_filters")) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    const std::string folder =
        std::filesystem::temp_directory_path() / ("bench_dxf_filters_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string drawing = folder + "/lines.dxf";
    const int runs = repetitionsAsked(argc, argv);
    bool ok = true;
    for (int run = 0; run < runs && ok; ++run)
        ok = compareOnce(folder, drawing);
    std::filesystem::remove_all(folder);
    if (!ok) std::fprintf(stderr, "an import or export failed\n");
    return ok ? 0 : 1;
}
