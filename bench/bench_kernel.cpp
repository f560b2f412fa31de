// The kernel block of a 1,000-face body written to a file and read back,
// beside bare BRepTools (text) and BinTools (binary) writing the same body to
// a file and reading it back.
//
// The two take turns inside one run, in the order bridge, bare, bare,
// bridge, ..., each repetition timed on its own, so that both meet the same
// load of a shared machine; the counters are the medians (milliseconds) of
// the whole round trip and of its write and read halves, and `ratio` is the
// median of the bridge's time over the bare one's in each pair of
// neighbouring round trips (which meet the same load even when it changes
// in the course of the run); `ratioOfMedians` is the bridge's median over
// the bare one. The Time column is that of a bridge and a bare round trip
// together.
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BinTools.hxx>
#include <TopoDS_Compound.hxx>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <vector>

#include "bench_box_row.h"
#include "kernel/occt_body.h"

namespace {

// 167 boxes in one compound: 1,002 faces, all with ids.
BODY* thousandFaceBody()
{
    static BODY* body = BENCH_BoxRowBody(167, 0);
    return body;
}

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point& from)
{
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - from).count();
    from = now;
    return ms;
}

// The write and read times of one round trip.
struct Times {
    double write = 0, read = 0;
};

Times bridgeRoundTrip(BODY* body, char kind)
{
    Times t;
    Clock::time_point at = Clock::now();
    FILE* file = std::tmpfile();
    GEI_WriteBody(body, file, kind);
    t.write = millisecondsSince(at);
    std::rewind(file);
    BODY* back = GEI_ReadBody(file, kind);
    benchmark::DoNotOptimize(back);
    delete back;
    std::fclose(file);
    t.read = millisecondsSince(at);
    return t;
}

Times bareRoundTrip(const TopoDS_Shape& shape, bool binary)
{
    Times t;
    Clock::time_point at = Clock::now();
    FILE* file = std::tmpfile();
    std::ostringstream out;
    binary ? BinTools::Write(shape, out) : BRepTools::Write(shape, out);
    std::string bytes = out.str();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    t.write = millisecondsSince(at);
    std::rewind(file);
    std::string in(bytes.size(), '\0');
    benchmark::DoNotOptimize(std::fread(in.data(), 1, in.size(), file));
    std::istringstream stream(in);
    {
        TopoDS_Shape back;
        binary ? BinTools::Read(back, stream) : BRepTools::Read(back, stream, BRep_Builder());
        benchmark::DoNotOptimize(back);
    }
    std::fclose(file);
    t.read = millisecondsSince(at);
    return t;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    auto mid = v.begin() + static_cast<long>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    if (v.size() % 2 != 0)
        return *mid;
    return (*mid + *std::max_element(v.begin(), mid)) / 2;
}

void RoundTrip(benchmark::State& state, bool binary)
{
    BODY* body = thousandFaceBody();
    const TopoDS_Shape shape = KERNEL_Shape(body);
    const char kind = binary ? 2 : 1;
    std::vector<double> bridge, bare, bridgeWrite, bareWrite, bridgeRead, bareRead, pairs;
    for (auto _ : state) {
        // Bridge first in even repetitions, bare first in odd ones.
        const bool bridgeFirst = pairs.size() % 2 == 0;
        Times a, b;
        if (bridgeFirst) {
            a = bridgeRoundTrip(body, kind);
            b = bareRoundTrip(shape, binary);
        } else {
            b = bareRoundTrip(shape, binary);
            a = bridgeRoundTrip(body, kind);
        }
        bridge.push_back(a.write + a.read);
        bare.push_back(b.write + b.read);
        bridgeWrite.push_back(a.write);
        bareWrite.push_back(b.write);
        bridgeRead.push_back(a.read);
        bareRead.push_back(b.read);
        pairs.push_back(bridge.back() / bare.back());
    }
    state.counters["bridge"] = median(bridge);
    state.counters["bare"] = median(bare);
    state.counters["ratio"] = median(pairs);
    state.counters["ratioOfMedians"] = median(bridge) / median(bare);
    state.counters["bridgeWrite"] = median(bridgeWrite);
    state.counters["bareWrite"] = median(bareWrite);
    state.counters["bridgeRead"] = median(bridgeRead);
    state.counters["bareRead"] = median(bareRead);
    state.counters["reps"] = static_cast<double>(pairs.size());
}

}  // namespace

// 41 pairs of round trips each, in one go.
BENCHMARK_CAPTURE(RoundTrip, text, false)->Unit(benchmark::kMillisecond)->Iterations(41);
BENCHMARK_CAPTURE(RoundTrip, binary, true)->Unit(benchmark::kMillisecond)->Iterations(41);
BENCHMARK_MAIN();
