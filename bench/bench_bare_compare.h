// Our operation against the same work written straight against OCCT, timed
// in the same run: each iteration runs both, in alternating order so that
// neither always finds the caches warm, and the counters give the medians of
// both times and of their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}
inline double msSince(Clock::time_point from) { return 1000 * secondsSince(from); }

// The milliseconds `f` takes.
template <class F>
double timeMs(F f)
{
    const Clock::time_point start = Clock::now();
    f();
    return msSince(start);
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The turns of `ours` and `bare` in one loop, in alternating order, so that
// both meet the same load of a shared machine: each answers its time (or a
// negative value on failure, which ends the benchmark with `failure`).
// Answers false on a failure; else the times of both and their ratios.
template <class Ours, class Bare>
bool timeTurns(benchmark::State& state, Ours& ours, Bare& bare, const char* failure, std::vector<double>& oursTimes,
               std::vector<double>& bareTimes, std::vector<double>& ratios)
{
    int turn = 0;
    for (auto _ : state) {
        double a, b;
        if (turn++ % 2 == 0) {
            a = ours();
            b = bare();
        } else {
            b = bare();
            a = ours();
        }
        if (a < 0 || b < 0) {
            state.SkipWithError(failure);
            return false;
        }
        oursTimes.push_back(a);
        bareTimes.push_back(b);
        ratios.push_back(a / b);
    }
    return true;
}

// Two sides timed in turns (as above), then the medians of their times as
// the counters `oursName` and `bareName`, each multiplied by `scale` (1000
// where the sides answer seconds and the counters are milliseconds), and
// the median of the ratios as `ratioName`. Answers false on a failure.
template <class Ours, class Bare>
bool countTurns(benchmark::State& state, Ours ours, Bare bare, const char* failure, const char* oursName,
                const char* bareName, double scale = 1, const char* ratioName = "ratio")
{
    std::vector<double> oursTimes, bareTimes, ratios;
    if (!timeTurns(state, ours, bare, failure, oursTimes, bareTimes, ratios)) return false;
    state.counters[oursName] = scale * median(oursTimes);
    state.counters[bareName] = scale * median(bareTimes);
    state.counters[ratioName] = median(ratios);
    return true;
}

// A window's frames against a bare program's frames of the same picture:
// the bare program must have come up (`ok`) and draws one frame first, then
// `oursFrame` and the bare program's frame are timed in turns, counted in
// milliseconds as `oursName` and "bare", their ratio as `ratioName`.
// Answers false when the bare program is missing or a frame failed.
template <class BareProgram, class OursFrame>
bool framesAgainstBare(benchmark::State& state, BareProgram& bare, OursFrame oursFrame, const char* oursName,
                       const char* ratioName)
{
    if (!bare.ok) {
        state.SkipWithError("no OpenGL for the bare program");
        return false;
    }
    bare.frame();
    return countTurns(
        state, [&] { return timeMs(oursFrame); }, [&] { return timeMs([&] { bare.frame(); }); }, "a frame failed",
        oursName, "bare", 1, ratioName);
}

// `ours` and `bare` answer their seconds, or a negative value on failure,
// which ends the benchmark with `failure`; `faces` is reported as counted.
template <class Ours, class Bare>
void compareWithBare(benchmark::State& state, Ours ours, Bare bare, const long& faces, const char* failure)
{
    std::vector<double> oursTimes, bareTimes, ratios;
    if (!timeTurns(state, ours, bare, failure, oursTimes, bareTimes, ratios)) return;
    state.counters["bridge_s"] = median(oursTimes);
    state.counters["bare_s"] = median(bareTimes);
    state.counters["ratio"] = median(ratios);
    state.counters["faces"] = static_cast<double>(faces);
}

// Two sides of one figure timed in turns (as above). `ours` and `bare`
// answer their milliseconds (each times its own work, leaving out what it
// sets up). Counters: the medians of both, named `<oursName>_ms` and
// `<bareName>_ms`, and `ratio`, the median of ours over bare in each turn.
template <class Ours, class Bare>
void takeTurns(benchmark::State& state, const std::string& oursName, Ours ours, const std::string& bareName, Bare bare,
               const char* failure)
{
    std::vector<double> oursTimes, bareTimes, ratios;
    if (!timeTurns(state, ours, bare, failure, oursTimes, bareTimes, ratios)) return;
    state.counters[oursName + "_ms"] = median(oursTimes);
    state.counters[bareName + "_ms"] = median(bareTimes);
    state.counters["ratio"] = median(ratios);
}

// A growth set against its floor's growth: each iteration times our work
// and the bare work at the smaller and the larger size (each side answers
// its milliseconds, or a negative value on failure), the four in an order
// that turns each iteration so that no side always finds the caches warm.
// Counters: the medians `ours_small_ms`, `ours_large_ms`, `floor_small_ms`,
// `floor_large_ms`, the growths `ours_growth` and `floor_growth` (larger
// over smaller of those medians) and `growth_over_floor`, ours' growth
// over the floor's: what our code adds to the growth the bare work shows.
template <class OursSmall, class FloorSmall, class OursLarge, class FloorLarge>
bool growthAgainstFloor(benchmark::State& state, OursSmall oursSmall, FloorSmall floorSmall, OursLarge oursLarge,
                        FloorLarge floorLarge, const char* failure)
{
    std::vector<double> os, fs, ol, fl;
    int turn = 0;
    for (auto _ : state) {
        double a = 0, b = 0, c = 0, d = 0;
        switch (turn++ % 4) {
        case 0: a = oursSmall(); b = floorSmall(); c = oursLarge(); d = floorLarge(); break;
        case 1: d = floorLarge(); c = oursLarge(); b = floorSmall(); a = oursSmall(); break;
        case 2: b = floorSmall(); a = oursSmall(); d = floorLarge(); c = oursLarge(); break;
        default: c = oursLarge(); d = floorLarge(); a = oursSmall(); b = floorSmall(); break;
        }
        if (a < 0 || b < 0 || c < 0 || d < 0) {
            state.SkipWithError(failure);
            return false;
        }
        os.push_back(a);
        fs.push_back(b);
        ol.push_back(c);
        fl.push_back(d);
    }
    const double mos = median(os), mfs = median(fs), mol = median(ol), mfl = median(fl);
    state.counters["ours_small_ms"] = mos;
    state.counters["ours_large_ms"] = mol;
    state.counters["floor_small_ms"] = mfs;
    state.counters["floor_large_ms"] = mfl;
    const double ours = mos > 0 ? mol / mos : 0, floor = mfs > 0 ? mfl / mfs : 0;
    state.counters["ours_growth"] = ours;
    state.counters["floor_growth"] = floor;
    state.counters["growth_over_floor"] = floor > 0 ? ours / floor : 0;
    return true;
}

}  // namespace bench
