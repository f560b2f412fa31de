// The IGES import's cost, with the whole program started: a plate drilled
// by 22 x 22 through holes (490 faces, written here as one MSBO solid) read
// with auto-heal off to the solid in the document with its display curves,
// against a bare IGESControl_Reader's ReadFile and TransferRoots of the same
// file in the same run; and the same import with and without the progress
// window. Each pair takes turns inside one loop; the counters are both
// medians (ms) and `ratio`, the median of the rounds' ratios. Run by hand in
// Release; the usual benchmark options apply.
#include <IGESControl_Reader.hxx>
#include <benchmark/benchmark.h>
#include <Interface_Static.hxx>
#include <TopExp_Explorer.hxx>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_bare_compare.h"
#include "bench_drilled_plate.h"
#include "bench_program.h"
#include "commands/progress.h"
#include "entities/core/entity.h"
#include "exchange/iges_exchange.h"
#include "exchange/iges_filter.h"
#include "kernel/kernel.h"
#include "kernel/occt_body.h"
#include "platform/event_pump.h"
#include "ui/dialog.h"

namespace {

using bench::Clock;
using bench::median;
using bench::msSince;
using bench::emptyDocument;

void endResults()
{
    qozList& list = DLGC_ActiveDialogList();
    for (long i = list.Count() - 1; i >= 0; --i) {
        auto* d = dynamic_cast<qozIGESResultsDlgC*>(static_cast<qozDialog*>(list.Data(i)));
        if (d != nullptr && d->IsManaged() && !d->IsTerminated()) d->Terminate(0);
    }
}

double ours(const std::string& path, bool progress)
{
    qozIGSFilterC filter(nullptr, nullptr);
    filter.autoHeal = 0;
    FileNameSpec spec(path);
    PROMPT_EnableStatus(progress ? 1 : 0);
    const auto t0 = Clock::now();
    const short read = IGES_Read(spec, &filter);
    const double ms = msSince(t0);
    PROMPT_EnableStatus(1);
    long solids = 0, entities = 0;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        ++entities;
        if (el->Data()->m_flags.type == ENT_SOLID) ++solids;
    }
    emptyDocument();
    if (read != 1 || solids != 1)
        std::fprintf(stderr, "read %d, %ld solids of %ld entities\n", read, solids, entities);
    return read == 1 && solids == 1 ? ms : -1;
}

double bare(const std::string& path)
{
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
    const auto t0 = Clock::now();
    IGESControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return -1;
    reader.TransferRoots();
    const double ms = msSince(t0);
    return reader.NbShapes() == 1 ? ms : -1;
}

std::string& platePath()
{
    static std::string path =
        std::filesystem::temp_directory_path() / ("bench_iges_plate_" + std::to_string(::getpid()) + ".igs");
    return path;
}

// The import with its progress window beside the bare reader.
void BM_IgesImport(benchmark::State& state)
{
    bench::takeTurns(
        state, "import", [] { return ours(platePath(), true); }, "bare", [] { return bare(platePath()); },
        "the import or the bare read failed");
}
BENCHMARK(BM_IgesImport)->Unit(benchmark::kMillisecond)->Iterations(5);

// The import with the progress window beside the same import without it.
void BM_IgesProgressWindow(benchmark::State& state)
{
    bench::takeTurns(
        state, "with", [] { return ours(platePath(), true); }, "without", [] { return ours(platePath(), false); },
        "the import failed");
}
BENCHMARK(BM_IgesProgressWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!BENCH_ProgramUp("bench_iges_read")) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    SYS_SetTickHook(endResults);
    std::vector<ENTITY*> body{KERNEL_MakeBody(bench::drilledPlate())};
    int faces = 0;
    for (TopExp_Explorer e(KERNEL_Shape(static_cast<BODY*>(body[0])), TopAbs_FACE); e.More(); e.Next()) ++faces;
    XlateWriteOptions options;
    if (!api_xiges_write(body, platePath().c_str(), nullptr, options).ok()) {
        std::fprintf(stderr, "the plate could not be written\n");
        return 1;
    }
    api_del_entity_list(body);
    benchmark::AddCustomContext("plate_faces", std::to_string(faces));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(platePath().c_str());
    return 0;
}
