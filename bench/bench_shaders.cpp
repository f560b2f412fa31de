// A render copies a material of up to five shaders for every face: the deep
// copy of a shader of ten arguments with one nested shader, and ten
// set-and-get pairs by name, beside copying and updating the same values
// held in a flat vector of typed records.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "render/shader.h"
#include "render_engine/render_engine.h"
#include "support/temp_dir.h"

namespace {

const char* const kNames[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};

// A prototype of nine numbers and one nested colour shader.
struct Registry {
    Registry()
    {
        const std::string path = dir.file("ShaderRegistry.ini");
        std::ofstream(path) << "[Color.plain]\ncolour = COLOR | 1 1 1\n"
                               "[Color.bench]\n"
                               "a = DFLOAT | 1\nb = DFLOAT | 1\nc = DFLOAT | 1\nd = DFLOAT | 1\ne = DFLOAT | 1\n"
                               "f = DFLOAT | 1\ng = DFLOAT | 1\nh = DFLOAT | 1\ni = DFLOAT | 1\n"
                               "j = SHADER | Color.plain\n";
        engine::setRegistryPath(path);
    }
    testing_support::TempDir dir;
};

void ShaderCopyAndArguments(benchmark::State& state)
{
    static Registry registry;
    const qozShader prototype(SHADER_Color, "bench");
    double sum = 0.0;
    for (auto _ : state) {
        qozShader copy(prototype);
        for (int i = 0; i < 9; ++i) {
            copy.SetArg(kNames[i], 2.0 + i);
            double v = 0.0;
            copy.GetArg(kNames[i], v);
            sum += v;
        }
        copy.SetArg("j.colour", 0.5f);
        float grey = 0.0f;
        copy.GetArg("j.colour", grey);
        sum += grey;
    }
    benchmark::DoNotOptimize(sum);
}

struct Record {
    std::string name;
    engine::Value value;
    std::vector<Record> nested;
};

engine::Value* find(std::vector<Record>& records, const char* name)
{
    for (Record& r : records)
        if (r.name == name) return &r.value;
    return nullptr;
}

void FlatRecordsCopyAndUpdate(benchmark::State& state)
{
    std::vector<Record> prototype;
    for (int i = 0; i < 9; ++i) prototype.push_back({kNames[i], engine::Value::ofDFloat(1.0), {}});
    prototype.push_back({"j", engine::Value::ofShader(nullptr), {{"colour", engine::Value::ofColour(1, 1, 1), {}}}});
    double sum = 0.0;
    for (auto _ : state) {
        std::vector<Record> copy(prototype);
        for (int i = 0; i < 9; ++i) {
            find(copy, kNames[i])->df = 2.0 + i;
            sum += find(copy, kNames[i])->df;
        }
        engine::Value* colour = find(copy.back().nested, "colour");
        colour->colour[0] = colour->colour[1] = colour->colour[2] = 0.5f;
        sum += (colour->colour[0] + colour->colour[1] + colour->colour[2]) / 3.0f;
    }
    benchmark::DoNotOptimize(sum);
}

BENCHMARK(ShaderCopyAndArguments);
BENCHMARK(FlatRecordsCopyAndUpdate);

}  // namespace

BENCHMARK_MAIN();
