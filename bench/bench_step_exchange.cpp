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
// Each pair takes turns inside one loop; the counters are both medians (ms)
// and `ratio`, the median of the rounds' ratios. Run by hand in Release; the
// usual benchmark options apply.
#include <BRepCheck_Analyzer.hxx>
#include <benchmark/benchmark.h>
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

struct Files {
    std::string path, out, bareOut;
    TopoDS_Shape shape;
};

Files& files()
{
    static Files f;
    return f;
}

void BM_StepRead(benchmark::State& state)
{
    const Files& f = files();
    bench::takeTurns(
        state, "read", [&] { return ours(f.path, 0); }, "bare", [&] { return bare(f.path, false); },
        "a read failed");
}
BENCHMARK(BM_StepRead)->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_StepReadRepaired(benchmark::State& state)
{
    const Files& f = files();
    bench::takeTurns(
        state, "read", [&] { return ours(f.path, 1); }, "bare", [&] { return bare(f.path, true); },
        "a read failed");
}
BENCHMARK(BM_StepReadRepaired)->Unit(benchmark::kMillisecond)->Iterations(7);

// The export of the same body, read into the document.
void BM_StepWrite(benchmark::State& state)
{
    const Files& f = files();
    EntData* solid = nullptr;
    {
        qozSTEPFilterC filter(nullptr, nullptr);
        STEP_Read(FileNameSpec(f.path), &filter);
        solid = thelist->GetFirst() != nullptr ? thelist->GetFirst()->Data() : nullptr;
    }
    if (solid == nullptr) {
        state.SkipWithError("the plate was not read");
        return;
    }
    bench::takeTurns(
        state, "write", [&] { return oursWrite(f.out); }, "bare", [&] { return bareWrite(f.shape, f.bareOut); },
        "a write failed");
    // The bare writer on the document's own body, which the reader leaves
    // without curves on its planes: the writer works them out for every use,
    // where STEP_Write's copy of the body works them out once.
    std::vector<double> bareOwn;
    const TopoDS_Shape own = KERNEL_Shape(static_cast<BODY*>(GEI_GetEntity(solid)));
    for (int round = 0; round < 3; ++round) bareOwn.push_back(bareWrite(own, f.bareOut));
    state.counters["bare_own_body_ms"] = median(bareOwn);
    emptyDocument();
}
BENCHMARK(BM_StepWrite)->Unit(benchmark::kMillisecond)->Iterations(14);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!BENCH_ProgramUp("bench_step_exchange")) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    Files& f = files();
    const std::string base = std::filesystem::temp_directory_path() / ("bench_step_plate_" + std::to_string(::getpid()));
    f.path = base + ".stp", f.out = base + "_out.stp", f.bareOut = base + "_bare.stp";
    f.shape = bench::drilledPlate();
    int faces = 0;
    for (TopExp_Explorer e(f.shape, TopAbs_FACE); e.More(); e.Next()) ++faces;
    benchmark::AddCustomContext("plate_faces", std::to_string(faces));
    STEPControl_Controller::Init();
    if (bareWrite(f.shape, f.path) < 0) {
        std::fprintf(stderr, "the plate could not be written\n");
        return 1;
    }
    // Warm both sides once: the translator's tables are filled at first use.
    ours(f.path, 0);
    bare(f.path, false);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::string& p : {f.path, f.out, f.bareOut}) std::remove(p.c_str());
    return 0;
}
