// Loading a strings table of 10,000 texts (a typical full table) from its
// file image, against copying the same texts into a plain vector of strings.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/international_strings.h"

namespace {

constexpr int kStrings = 10'000;

void putBigEndian(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// Texts of menu-label to prompt length, a few with tokens to expand.
const std::string& image()
{
    static const std::string bytes = [] {
        std::string out;
        putBigEndian(out, 1);
        putBigEndian(out, kStrings);
        for (int i = 1; i <= kStrings; ++i) {
            std::string text = "Text number " + std::to_string(i) + " of the interface";
            if (i % 50 == 0) text += "$$BR$$second line";
            if (i % 200 == 0) text += " ($$OPTION_EQ$$)";
            putBigEndian(out, static_cast<uint32_t>(i));
            putBigEndian(out, static_cast<uint32_t>(text.size()));
            out += text;
        }
        return out;
    }();
    return bytes;
}

void LoadStringsTable(benchmark::State& state)
{
    const std::string& bytes = image();
    for (auto _ : state) {
        InternationalString table;
        table.Load(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), false);
        benchmark::DoNotOptimize(table.Str(kStrings));
    }
    state.SetItemsProcessed(state.iterations() * kStrings);
}
BENCHMARK(LoadStringsTable)->Unit(benchmark::kMicrosecond);

// The floor: the same texts copied out of the image into std::strings.
void CopyTextsIntoVector(benchmark::State& state)
{
    const std::string& bytes = image();
    for (auto _ : state) {
        std::vector<std::string> texts;
        texts.reserve(kStrings);
        size_t at = 8;
        for (int i = 0; i < kStrings; ++i) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at + 4);
            const size_t length = size_t(p[0]) << 24 | size_t(p[1]) << 16 | size_t(p[2]) << 8 | p[3];
            texts.emplace_back(bytes, at + 8, length);
            at += 8 + length;
        }
        benchmark::DoNotOptimize(texts.back());
    }
    state.SetItemsProcessed(state.iterations() * kStrings);
}
BENCHMARK(CopyTextsIntoVector)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
