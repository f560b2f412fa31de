// The cost of running the STEP and IGES translators in their helper process:
// a machined plate of 487 faces (holes with filleted rims, rounded corners)
// made by bare OCCT, written here by the kernel's own writers, read with
// api_xstep_read and api_xiges_read
// through the helper (the shapes handed back in binary BRep form) against
// the same reads run in this process. The helper is started before the
// rounds (its first start is given apart); each round runs both sides in
// alternating order inside one loop; the counters are both medians (ms) and
// `ratio`, the median of the rounds' ratios. The STEP read through the
// helper is also measured against a bare STEPControl_Reader's ReadFile and
// TransferRoots of the same file, the kernel's own pace. Run by hand in
// Release; the usual benchmark options apply.
#include <Interface_Static.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_bare_compare.h"
#include "exchange/filleted_plate.h"
#include "kernel/kernel.h"
#include "kernel/occt_body.h"
#include "kernel/step_translator.h"

namespace {

using bench::Clock;
using bench::median;
using bench::msSince;

constexpr size_t kFaces = 487;

// One read: its time in ms, -1 when it did not give the one plate.
double readOnce(const std::string& path, bool step)
{
    std::vector<ENTITY*> read;
    const auto t0 = Clock::now();
    const outcome result =
        step ? api_xstep_read(read, path.c_str(), nullptr) : api_xiges_read(read, path.c_str(), XlateReadOptions{});
    const double ms = msSince(t0);
    size_t faces = 0;
    if (result.ok() && read.size() == 1) {
        std::vector<FACE*> list;
        api_get_faces(read[0], list);
        faces = list.size();
    }
    api_del_entity_list(read);
    XSTEP_SettleRelease();
    if (faces == kFaces) return ms;
    std::fprintf(stderr, "%s: %s (%zu faces)\n", path.c_str(), result.ok() ? "read" : result.message.c_str(), faces);
    return -1;
}

double helperRead(const std::string& path, bool step)
{
    KERNEL_XlateInProcess(false);
    return readOnce(path, step);
}

double inProcessRead(const std::string& path, bool step)
{
    KERNEL_XlateInProcess(true);
    const double ms = readOnce(path, step);
    KERNEL_XlateInProcess(false);
    return ms;
}

// A bare reader's read and transfer of the file in inches, the reader
// freed inside the timing as the helper frees its own; -1 unless it gives
// the one plate.
double bareStepRead(const std::string& path)
{
    STEPControl_Controller::Init();
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
    const auto t0 = Clock::now();
    size_t faces = 0;
    {
        STEPControl_Reader reader;
        if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return -1;
        reader.TransferRoots();
        if (reader.NbShapes() == 1)
            for (TopExp_Explorer e(reader.OneShape(), TopAbs_FACE); e.More(); e.Next()) ++faces;
    }
    const double ms = msSince(t0);
    return faces == kFaces ? ms : -1;
}

struct Plate {
    std::string stp, igs;
};

Plate& plate()
{
    static Plate p;
    return p;
}

// The helper's first start with a read, against a read with the helper up.
void BM_HelperFirstStart(benchmark::State& state)
{
    std::vector<double> cold, warm;
    for (auto _ : state) {
        KERNEL_XlateWorkerFault(0);
        const long pid = KERNEL_XlateWorkerPid();
        if (pid > 0) {
            ::kill(static_cast<pid_t>(pid), SIGKILL);
            // Once it is gone (left to be reaped by the next job's start).
            for (int i = 0; i < 500; ++i) {
                siginfo_t info{};
                if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                    info.si_pid == pid)
                    break;
                ::usleep(10000);
            }
        }
        cold.push_back(helperRead(plate().stp, true));
        warm.push_back(helperRead(plate().stp, true));
        if (cold.back() < 0 || warm.back() < 0) {
            state.SkipWithError("a read failed");
            return;
        }
    }
    state.counters["first_start_ms"] = median(cold);
    state.counters["helper_up_ms"] = median(warm);
}
BENCHMARK(BM_HelperFirstStart)->Unit(benchmark::kMillisecond)->Iterations(1);

// Reads through the helper in turns with the same reads in this process.
void BM_StepThroughHelper(benchmark::State& state)
{
    inProcessRead(plate().stp, true);
    bench::takeTurns(
        state, "helper", [] { return helperRead(plate().stp, true); }, "in_process",
        [] { return inProcessRead(plate().stp, true); }, "a read failed");
}
BENCHMARK(BM_StepThroughHelper)->Unit(benchmark::kMillisecond)->Iterations(9);

// Reads through the helper in turns with a bare reader's of the same file.
void BM_StepThroughHelperOverBare(benchmark::State& state)
{
    bareStepRead(plate().stp);
    helperRead(plate().stp, true);
    bench::takeTurns(
        state, "helper", [] { return helperRead(plate().stp, true); }, "bare",
        [] { return bareStepRead(plate().stp); }, "a read failed");
}
BENCHMARK(BM_StepThroughHelperOverBare)->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_IgesThroughHelper(benchmark::State& state)
{
    inProcessRead(plate().igs, false);
    helperRead(plate().igs, false);
    bench::takeTurns(
        state, "helper", [] { return helperRead(plate().igs, false); }, "in_process",
        [] { return inProcessRead(plate().igs, false); }, "a read failed");
}
BENCHMARK(BM_IgesThroughHelper)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GEI_Init();
    GEI_SetShowErrorDialog(0);
    const std::string base = std::filesystem::temp_directory_path() / ("bench_xlate_plate_" + std::to_string(::getpid()));
    plate().stp = base + ".stp", plate().igs = base + ".igs";
    BODY* body = KERNEL_MakeBody(exchange_testing::filletedPlate());
    std::vector<ENTITY*> list{body};
    if (!api_xstep_write(list, plate().stp.c_str(), nullptr, StepHeader{}).ok() ||
        !api_xiges_write(list, plate().igs.c_str(), nullptr, XlateWriteOptions{}).ok()) {
        std::fprintf(stderr, "the plate could not be written\n");
        return 1;
    }
    api_del_entity_list(list);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(plate().stp.c_str());
    std::remove(plate().igs.c_str());
    return 0;
}
