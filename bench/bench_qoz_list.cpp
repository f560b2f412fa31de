// Appending a million ints to a qozList against std::vector::push_back.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/qoz_list.h"

namespace {

// Shared by both benchmarks, so their times and item rates compare directly.
constexpr int kCount = 1'000'000;

void VectorPushBack(benchmark::State& state)
{
    for (auto _ : state) {
        // Made anew in each pass and without reserve, so the time includes the regrowths and the
        // release.
        std::vector<int> values;
        for (int i = 0; i < kCount; ++i) values.push_back(i);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(VectorPushBack)->Unit(benchmark::kMillisecond);

void QozListAdd(benchmark::State& state)
{
    const long step = state.range(0);
    for (auto _ : state) {
        // Items are passed by address, so the list is told their size here.
        qozList values(sizeof(int), step);
        for (int i = 0; i < kCount; ++i) values.Add(&i);
        benchmark::DoNotOptimize(values.GetBasePtr());
    }
    // Counts appended items, not passes: 3 passes report 3,000,000.
    state.SetItemsProcessed(state.iterations() * kCount);
}
// The default step of 10 and a doubling list.
BENCHMARK(QozListAdd)->Arg(10)->Arg(-1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
