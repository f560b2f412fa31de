// The STEP import's and export's cost, with the whole program started: a
// plate drilled by 22 x 22 through holes (490 faces) written here by OCCT's
// bare writer and read with auto-repair off to the solid in the document in
// its colour with its display curves, against a bare STEPControl_Reader's
// ReadFile and TransferRoots of the same file in the same run; the same with
// auto-repair on against a bare side that runs the same check; and the
// export of the same body against a bare STEPControl_Writer's Transfer and
// Write. The bare reader and writer are freed inside their timings; ours are
// freed on a thread of their own after the shapes are handed over, which
// each round waits for outside the timings, so that no side runs beside it.
// Each round runs both sides, in alternating order; the ratio is the median
// of the rounds' ratios, given with their range. Run by hand in Release.
#include <BRepCheck_Analyzer.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp_Explorer.hxx>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_bare_compare.h"
#include "bench_drilled_plate.h"
#include "bench_program.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "exchange/step_exchange.h"
#include "exchange/step_filter.h"
#include "kernel/kernel.h"
#include "kernel/occt_body.h"
#include "kernel/step_translator.h"

namespace {

using bench::Clock;
using bench::median;
using bench::msSince;
using bench::emptyDocument;

void units()
{
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
    Interface_Static::SetCVal("write.step.unit", "INCH");
}

double ours(const std::string& path, short repair)
{
    qozSTEPFilterC filter(nullptr, nullptr);
    filter.autoRepair = repair;
    FileNameSpec spec(path);
    const auto t0 = Clock::now();
    const short read = STEP_Read(spec, &filter);
    const double ms = msSince(t0);
    XSTEP_SettleRelease();
    long solids = 0;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        if (el->Data()->m_flags.type == ENT_SOLID) ++solids;
    emptyDocument();
    return read == 1 && solids == 1 ? ms : -1;
}

double bare(const std::string& path, bool check)
{
    units();
    const auto t0 = Clock::now();
    int shapes = 0;
    {
        // The reader is freed inside the timing, as STEP_Read frees its own.
        STEPControl_Reader reader;
        if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return -1;
        reader.TransferRoots();
        if (check && !BRepCheck_Analyzer(reader.OneShape()).IsValid()) return -1;
        shapes = reader.NbShapes();
    }
    const double ms = msSince(t0);
    return shapes == 1 ? ms : -1;
}

double oursWrite(const std::string& path)
{
    const auto t0 = Clock::now();
    const short written = STEP_Write(FileNameSpec(path), 2, nullptr);
    const double ms = msSince(t0);
    XSTEP_SettleRelease();
    return written == 1 ? ms : -1;
}

double bareWrite(const TopoDS_Shape& shape, const std::string& path)
{
    units();
    Interface_Static::SetCVal("write.step.schema", "AP203");
    const auto t0 = Clock::now();
    {
        // The writer is freed inside the timing, as STEP_Write frees its own.
        STEPControl_Writer writer;
        if (writer.Transfer(shape, STEPControl_AsIs) != IFSelect_RetDone) return -1;
        if (writer.Write(path.c_str()) != IFSelect_RetDone) return -1;
    }
    return msSince(t0);
}

// Each side's times of the rounds, in the order run.
struct Series {
    std::vector<double> ours, bare;
    bool failed() const
    {
        for (const std::vector<double>* side : {&ours, &bare})
            for (double v : *side)
                if (v < 0) return true;
        return ours.empty() || ours.size() != bare.size();
    }
    // "A ms against B ms, ratio R (rounds L-H)".
    std::string text() const
    {
        std::vector<double> ratios;
        for (size_t i = 0; i < ours.size(); ++i) ratios.push_back(ours[i] / bare[i]);
        const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
        char line[160];
        std::snprintf(line, sizeof line, "%.0f ms against %.0f ms, ratio %.2f (rounds %.2f-%.2f)", median(ours),
                      median(bare), median(ratios), *low, *high);
        return line;
    }
};

// One round of both sides: ours first in even rounds, the bare side first in
// odd ones.
template <class Ours, class Bare>
void round(int index, Series& series, Ours ours, Bare bare)
{
    if (index % 2 == 0) {
        series.ours.push_back(ours());
        series.bare.push_back(bare());
    } else {
        series.bare.push_back(bare());
        series.ours.push_back(ours());
    }
}

}  // namespace

int main()
{
    if (!BENCH_ProgramUp("bench_step_exchange")) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    const std::string base = std::filesystem::temp_directory_path() / ("bench_step_plate_" + std::to_string(::getpid()));
    const std::string path = base + ".stp", out = base + "_out.stp", bareOut = base + "_bare.stp";
    const TopoDS_Shape shape = bench::drilledPlate();
    int faces = 0;
    for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) ++faces;
    STEPControl_Controller::Init();
    if (bareWrite(shape, path) < 0) {
        std::fprintf(stderr, "the plate could not be written\n");
        return 1;
    }
    // Warm both sides once: the translator's tables are filled at first use.
    ours(path, 0);
    bare(path, false);
    constexpr int kRounds = 7;
    Series plain, repaired;
    for (int i = 0; i < kRounds; ++i) {
        round(i, plain, [&] { return ours(path, 0); }, [&] { return bare(path, false); });
        round(i, repaired, [&] { return ours(path, 1); }, [&] { return bare(path, true); });
    }
    if (plain.failed() || repaired.failed()) {
        std::fprintf(stderr, "a read failed\n");
        return 1;
    }
    // The export of the same body.
    EntData* solid = nullptr;
    {
        qozSTEPFilterC filter(nullptr, nullptr);
        STEP_Read(FileNameSpec(path), &filter);
        solid = thelist->GetFirst() != nullptr ? thelist->GetFirst()->Data() : nullptr;
    }
    Series writes;
    for (int i = 0; i < 2 * kRounds && solid != nullptr; ++i)
        round(i, writes, [&] { return oursWrite(out); }, [&] { return bareWrite(shape, bareOut); });
    // The bare writer on the document's own body, which the reader leaves
    // without curves on its planes: the writer works them out for every use,
    // where STEP_Write's copy of the body works them out once.
    std::vector<double> bareOwn;
    if (solid != nullptr) {
        const TopoDS_Shape own = KERNEL_Shape(static_cast<BODY*>(GEI_GetEntity(solid)));
        for (int round = 0; round < 3; ++round) bareOwn.push_back(bareWrite(own, bareOut));
    }
    emptyDocument();
    for (const std::string& p : {path, out, bareOut}) std::remove(p.c_str());
    std::printf("Plate of %d faces, %zu rounds:\n", faces, plain.ours.size());
    std::printf("  STEP_Read, bare ReadFile + TransferRoots: %s (target <= 1.05)\n", plain.text().c_str());
    std::printf("  with auto-repair, bare read with the check: %s (target <= 1.05)\n", repaired.text().c_str());
    if (!writes.failed())
        std::printf("  STEP_Write, bare Transfer + Write: %s (target <= 1.1)\n", writes.text().c_str());
    if (!bareOwn.empty())
        std::printf("  bare Transfer + Write of the document's own body %.0f ms\n", median(bareOwn));
    return 0;
}
