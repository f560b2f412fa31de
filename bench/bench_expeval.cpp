// Evaluating typed expressions: 1,000,000 a run, alternating a length with
// units and fractions and a plain arithmetic text.
#include <benchmark/benchmark.h>

#include "base/expression.h"
#include "base/string_utils.h"

namespace {

// An even count gives each of the two texts 500,000 calls a run; an odd one would give the first
// text one call more.
constexpr int kExpressions = 1'000'000;

void TypicalExpressions(benchmark::State& state)
{
    const char* const texts[] = {"12.5mm+3/4in", "2*(3+4)/7"};
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kExpressions; ++i) {
            double value = 0;
            EXPEVAL_Expression(texts[i & 1], nullptr, &value, false);
            sum += value;
        }
    }
    // Each value went into the sum, so using the sum once after the loops keeps the compiler from
    // dropping the evaluations.
    benchmark::DoNotOptimize(sum);
    // Counts expressions, not turns of the outer loop: 3 iterations report 3,000,000 items.
    state.SetItemsProcessed(state.iterations() * kExpressions);
}
BENCHMARK(TypicalExpressions)->Unit(benchmark::kMillisecond);

void OneExpression(benchmark::State& state, const char* text)
{
    for (auto _ : state) {
        double value = 0;
        EXPEVAL_Expression(text, nullptr, &value, false);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}
// The second argument becomes part of the reported name, OneExpression/units_and_fraction; the
// third is passed on as text.
BENCHMARK_CAPTURE(OneExpression, units_and_fraction, "12.5mm+3/4in");
BENCHMARK_CAPTURE(OneExpression, arithmetic, "2*(3+4)/7");
BENCHMARK_CAPTURE(OneExpression, feet_and_inches, "5' 3 1/2\"");
BENCHMARK_CAPTURE(OneExpression, function_and_if, "if(sin(30)>0.4;sqrt(16);0)*2");
BENCHMARK_CAPTURE(OneExpression, parameter, "pi*2");

void ParseAngle(benchmark::State& state)
{
    for (auto _ : state) {
        double degrees = 0;
        // The text stands for 10 + 30/60 + 15/3600, about 10.504 degrees.
        STR_ParseAngle("10d 30' 15s", degrees);
        benchmark::DoNotOptimize(degrees);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ParseAngle);

}  // namespace

BENCHMARK_MAIN();
