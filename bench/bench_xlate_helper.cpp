// The cost of running the STEP and IGES translators in their helper process:
// a machined plate of 487 faces (holes with filleted rims, rounded corners)
// made by bare OCCT, written here by the kernel's own writers, read with
// api_xstep_read and api_xiges_read
// through the helper (the shapes handed back in binary BRep form) against
// the same reads run in this process. The helper is started before the
// rounds (its first start is given apart); each round runs both sides in
// alternating order, and the ratio is the median of the rounds' ratios,
// given with their range. Run by hand in Release.
#include <TopExp_Explorer.hxx>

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

struct Series {
    std::vector<double> helper, inProcess;
    bool failed() const
    {
        for (const std::vector<double>* side : {&helper, &inProcess})
            for (double v : *side)
                if (v < 0) return true;
        return helper.empty();
    }
    std::string text() const
    {
        std::vector<double> ratios;
        for (size_t i = 0; i < helper.size(); ++i) ratios.push_back(helper[i] / inProcess[i]);
        const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
        char line[160];
        std::snprintf(line, sizeof line, "%.0f ms against %.0f ms, ratio %.3f (rounds %.3f-%.3f)", median(helper),
                      median(inProcess), median(ratios), *low, *high);
        return line;
    }
};

}  // namespace

int main()
{
    GEI_Init();
    GEI_SetShowErrorDialog(0);
    const std::string base = std::filesystem::temp_directory_path() / ("bench_xlate_plate_" + std::to_string(::getpid()));
    const std::string stp = base + ".stp", igs = base + ".igs";
    BODY* plate = KERNEL_MakeBody(exchange_testing::filletedPlate());
    std::vector<ENTITY*> list{plate};
    if (!api_xstep_write(list, stp.c_str(), nullptr, StepHeader{}).ok() ||
        !api_xiges_write(list, igs.c_str(), nullptr, XlateWriteOptions{}).ok()) {
        std::fprintf(stderr, "the plate could not be written\n");
        return 1;
    }
    api_del_entity_list(list);
    // The helper's first start with a read, against a warm one.
    KERNEL_XlateWorkerFault(0);
    const long pid = KERNEL_XlateWorkerPid();
    if (pid > 0) {
        ::kill(static_cast<pid_t>(pid), SIGKILL);
        // Once it is gone (left to be reaped by the next job's start).
        for (int i = 0; i < 500; ++i) {
            siginfo_t info{};
            if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
                break;
            ::usleep(10000);
        }
    }
    const double cold = helperRead(stp, true);
    const double warm = helperRead(stp, true);
    inProcessRead(stp, true);
    inProcessRead(igs, false);
    helperRead(igs, false);
    constexpr int kRounds = 9;
    Series step, iges;
    for (int i = 0; i < kRounds; ++i)
        for (int side = 0; side < 2; ++side) {
            const bool helperFirst = (i + side) % 2 == 0;
            for (int k = 0; k < 2; ++k) {
                Series& series = side == 0 ? step : iges;
                const bool isStep = side == 0;
                const std::string& path = isStep ? stp : igs;
                if ((k == 0) == helperFirst) series.helper.push_back(helperRead(path, isStep));
                else series.inProcess.push_back(inProcessRead(path, isStep));
            }
        }
    std::remove(stp.c_str());
    std::remove(igs.c_str());
    if (step.failed() || iges.failed() || cold < 0 || warm < 0) {
        std::fprintf(stderr, "a read failed\n");
        return 1;
    }
    std::printf("Plate of %zu faces, %d rounds:\n", kFaces, kRounds);
    std::printf("  STEP read through the helper, in process: %s (target <= 1.1)\n", step.text().c_str());
    std::printf("  IGES read through the helper, in process: %s (target <= 1.1)\n", iges.text().c_str());
    std::printf("  STEP read with the helper's start %.0f ms, with the helper up %.0f ms\n", cold, warm);
    return 0;
}
