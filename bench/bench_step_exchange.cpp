// The STEP import's and export's cost, with the whole program started: a
// plate drilled by 22 x 22 through holes (490 faces) written here by OCCT's
// bare writer and read with auto-repair off to the solid in the document in
// its colour with its display curves, against a bare STEPControl_Reader's
// ReadFile and TransferRoots of the same file in the same run; the same with
// auto-repair on against a bare side that runs the same check; and the
// export of the same body against a bare STEPControl_Writer's Transfer and
// Write. The bare reader and writer are freed inside their timings, as ours
// are. Medians of several rounds, in alternating order; run by hand in
// Release.
#include <BRepCheck_Analyzer.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp_Explorer.hxx>

#include <unistd.h>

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
    std::vector<double> mine, theirs, mineRepair, theirsCheck;
    for (int round = 0; round < 5; ++round) {
        if (round % 2 == 0) {
            mine.push_back(ours(path, 0));
            theirs.push_back(bare(path, false));
            mineRepair.push_back(ours(path, 1));
            theirsCheck.push_back(bare(path, true));
        } else {
            theirs.push_back(bare(path, false));
            mine.push_back(ours(path, 0));
            theirsCheck.push_back(bare(path, true));
            mineRepair.push_back(ours(path, 1));
        }
    }
    for (const auto* series : {&mine, &theirs, &mineRepair, &theirsCheck})
        for (double v : *series)
            if (v < 0) {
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
    std::vector<double> writes, bareWrites;
    for (int round = 0; round < 5 && solid != nullptr; ++round) {
        if (round % 2 == 0) {
            writes.push_back(oursWrite(out));
            bareWrites.push_back(bareWrite(shape, bareOut));
        } else {
            bareWrites.push_back(bareWrite(shape, bareOut));
            writes.push_back(oursWrite(out));
        }
    }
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
    std::printf("Plate of %d faces: STEP_Read %.0f ms, bare ReadFile + TransferRoots %.0f ms, ratio %.2f (target <= 1.05)\n",
                faces, median(mine), median(theirs), median(mine) / median(theirs));
    std::printf("  with auto-repair %.0f ms, bare read with the check %.0f ms, ratio %.2f (target <= 1.05)\n",
                median(mineRepair), median(theirsCheck), median(mineRepair) / median(theirsCheck));
    if (!writes.empty())
        std::printf("  STEP_Write %.0f ms, bare Transfer + Write %.0f ms, ratio %.2f (target <= 1.1)\n", median(writes),
                    median(bareWrites), median(writes) / median(bareWrites));
    if (!bareOwn.empty())
        std::printf("  bare Transfer + Write of the document's own body %.0f ms\n", median(bareOwn));
    return 0;
}
