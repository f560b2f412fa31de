// Settings files: reading a 10,000-line file and looking up 100,000 keys,
// each against the same work done with a plain std::getline loop into
// std::unordered_map (the yardstick: ours should stay within 5 times it).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "base/ini_file.h"
#include "base/ini_profile.h"

namespace {

constexpr int kSections = 100;
constexpr int kKeysPerSection = 98;  // with the header and a blank line: 10,000 lines
constexpr int kLookups = 100000;

std::string sectionName(int s) { return "Section" + std::to_string(s); }
std::string keyName(int k) { return "key" + std::to_string(k); }

// Written once per run into a private temporary folder, removed at exit.
const std::string& sampleFile()
{
    // The lambda runs on the first call only, so every later call returns the same path without
    // writing the file again.
    static const std::string path = [] {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char folder[] = "/tmp/kestro-bench-XXXXXX";
        const std::string dir = ::mkdtemp(folder) ? folder : "/tmp";
        const std::string file = dir + "/bench.ini";
        // Binary mode keeps each "\r\n" exactly as written.
        std::ofstream out(file, std::ios::binary);
        for (int s = 0; s < kSections; ++s) {
            out << "\r\n[" << sectionName(s) << "]\r\n";
            // Section 3 and key 7 give the line "key7=3007.25,some text", so no two keys of the
            // file share a value.
            for (int k = 0; k < kKeysPerSection; ++k)
                out << keyName(k) << "=" << (s * 1000 + k) << ".25,some text\r\n";
        }
        std::atexit([] {
            std::remove(sampleFile().c_str());
            ::rmdir(sampleFile().substr(0, sampleFile().rfind('/')).c_str());
        });
        return file;
    }();
    return path;
}

using Baseline = std::unordered_map<std::string, std::unordered_map<std::string, std::string>>;

Baseline readBaseline(const std::string& path)
{
    Baseline sections;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    // Keys ahead of the first header go under the empty section name. The pointer stays good while
    // sections are added, since a rehash of an unordered_map does not move its elements.
    std::unordered_map<std::string, std::string>* current = &sections[""];
    while (std::getline(in, line)) {
        // getline splits at '\n' alone; with the '\r' left on, blank lines would not test as empty
        // and values would end in it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // For "[Section12]" the bracket is found at 10, so 9 characters from index 1 are
            // taken. A section that comes up again goes on filling the same map.
            current = &sections[line.substr(1, line.find(']') - 1)];
            continue;
        }
        const auto equals = line.find('=');
        // The split is at the first '=', so a value may hold more of them; a repeated key keeps
        // its last value.
        if (equals != std::string::npos) (*current)[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return sections;
}

// The names looked up, in a fixed pseudo-random order.
const std::vector<std::pair<std::string, std::string>>& lookups()
{
    static const auto names = [] {
        std::vector<std::pair<std::string, std::string>> list;
        unsigned seed = 12345;
        for (int i = 0; i < kLookups; ++i) {
            // Unsigned arithmetic wraps, so the sequence is the same in every run. The low bits of
            // such a generator repeat quickly, hence the shifts below.
            seed = seed * 1103515245u + 12345u;
            // The remainders keep both numbers within what sampleFile() writes, so every pair
            // exists in the file.
            list.emplace_back(sectionName(static_cast<int>((seed >> 8) % kSections)),
                              keyName(static_cast<int>((seed >> 16) % kKeysPerSection)));
        }
        return list;
    }();
    return names;
}

void BM_ReadGetlineBaseline(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(readBaseline(sampleFile()));
}

void BM_ReadIniProfile(benchmark::State& state)
{
    for (auto _ : state) {
        // A new profile for each pass makes every read start from empty, as readBaseline does.
        Ini::Profile profile;
        Ini::Reader(sampleFile()).Read(profile);
        benchmark::DoNotOptimize(profile);
    }
}

void BM_LookupUnorderedMapBaseline(benchmark::State& state)
{
    // Read ahead of the loop, so that parsing is not counted as lookup time.
    const Baseline sections = readBaseline(sampleFile());
    for (auto _ : state) {
        std::size_t total = 0;
        // at() throws on a missing name, so a lookup cannot fail unnoticed.
        for (const auto& [section, key] : lookups()) total += sections.at(section).at(key).size();
        benchmark::DoNotOptimize(total);
    }
}

void BM_LookupIniFileGetStr(benchmark::State& state)
{
    IniFile file(sampleFile(), false);
    // The longest value, "99097.25,some text", has 18 characters and fits easily.
    char buffer[256];
    for (auto _ : state) {
        std::size_t total = 0;
        for (const auto& [section, key] : lookups())
            total += file.GetStr(section.c_str(), key.c_str(), "", buffer, sizeof buffer);
        benchmark::DoNotOptimize(total);
    }
}

}  // namespace

BENCHMARK(BM_ReadGetlineBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIniProfile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupUnorderedMapBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupIniFileGetStr)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
