// The Claris CAD import on generated drawings of 10,000 and 100,000 lines
// on 8 layers, with the whole program started (a drawing window open):
//  - decoding (the file read, its header, document record and objects
//    parsed into records) against a bare pass over the same bytes: the file
//    read whole by one fread and every object header's big-endian words
//    swapped into the same record structs;
//  - the whole import into the document against that decoding plus the
//    same kx_Line calls and one hand-over to the document made directly;
//  - the import's growth from 10,000 to 100,000 lines against the growth of
//    that decoding and those direct lines, the four timed in turns (target:
//    at most 1.2): the decoding's own growth, in fresh memory and caches a
//    file ten times longer meets, is the floor the import stands on.
// Each iteration is one round of both sides; the counters give the medians
// (in ms) and their ratio; the growth from 10,000 to 100,000 lines also
// shows in the two sizes' import_ms. Run by hand in Release.
#include <arpa/inet.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_bare_compare.h"
#include "bench_empty_document.h"
#include "bench_program.h"
#include "claris_files.h"
#include "entities/core/entity_list.h"
#include "entities/curves/line.h"
#include "exchange/claris_import.h"
#include "exchange/claris_reader.h"
#include "exchange/entity_creation.h"

namespace {

using bench::Clock;
using bench::median;
using bench::emptyDocument;
using bench::timeMs;

// A drawing of n lines spread over 8 layers, written once per size.
const std::string& drawing(long n)
{
    static std::string paths[2];
    std::string& path = paths[n > 10000 ? 1 : 0];
    if (!path.empty()) return path;
    using namespace claris_testing;
    File f;
    f.pens = {1.0, 2.0};
    f.layers.resize(8);
    for (long i = 0; i < n; ++i) {
        const double x = double(i % 500), y = double(i / 500);
        f.layers[size_t(i % 8)].objects.push_back(attrs(object(2, {y, x, y + 40.5, x + 30.25}), int(i % 3), int(i % 9)));
    }
    path = (std::filesystem::temp_directory_path() / ("kestro-claris-" + std::to_string(::getpid()) + "-" +
                                                     std::to_string(n) + ".ccad"))
               .string();
    const Bytes bytes = build(f);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    std::atexit([] {
        for (const std::string& p : paths)
            if (!p.empty()) std::remove(p.c_str());
    });
    return path;
}

// The bare pass: one fread, then the object headers' words swapped into
// the decoder's structs.
long barePass(const std::string& path)
{
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::fseek(in, 0, SEEK_END);
    const long size = std::ftell(in);
    std::fseek(in, 0, SEEK_SET);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    if (got != bytes.size()) return -1;
    auto word = [&](size_t at) {
        uint32_t w;
        std::memcpy(&w, &bytes[at], 4);
        return int32_t(ntohl(w));
    };
    auto half = [&](size_t at) {
        uint16_t h;
        std::memcpy(&h, &bytes[at], 2);
        return ntohs(h);
    };
    const size_t fixed = 256;
    const int layers = int16_t(half(fixed + 2)), pens = int16_t(half(fixed + 6)), styles = int16_t(half(fixed + 8));
    size_t at = fixed + 244 + size_t(pens) * 12 + size_t(styles) * 18;
    const size_t block1 = at;
    for (int b = 0; b < 8; ++b) at += uint32_t(word(fixed + 200 + 4 * size_t(b)));
    long made = 0;
    std::vector<ClarisCad::DPObj> objects;
    for (int l = 0; l < layers; ++l) {
        const size_t record = block1 + 128 * size_t(l);
        const long count = word(record + 8);
        const size_t data = uint32_t(word(record + 120));
        for (long k = 0; k < count; ++k) {
            const size_t o = at + 32 * size_t(k);
            ClarisCad::DPObj obj;
            obj.extents = {word(o), word(o + 4), word(o + 8), word(o + 12)};
            obj.flags = half(o + 16);
            obj.pen = bytes[o + 19];
            obj.colour = half(o + 20);
            obj.fill = int16_t(half(o + 22));
            obj.data = word(o + 24);
            objects.push_back(obj);
            ++made;
        }
        at += data;
    }
    benchmark::DoNotOptimize(objects.data());
    return made;
}

double decodeMs(const std::string& path, std::unique_ptr<ClarisCad::ClarisCADFile>* keep = nullptr)
{
    std::unique_ptr<ClarisCad::ClarisCADFile> file;
    const double ms = timeMs([&] {
        file = std::make_unique<ClarisCad::ClarisCADFile>(path.c_str());
        if (file->Read() == 0 || file->Parse() == 0) file.reset();
    });
    if (file == nullptr) return -1;
    if (keep != nullptr) *keep = std::move(file);
    return ms;
}

void BM_ClarisDecodingAgainstABarePass(benchmark::State& state)
{
    if (!BENCH_ProgramUp("bench_claris_import")) {
        state.SkipWithError("the program did not start");
        return;
    }
    const std::string& path = drawing(state.range(0));
    bench::takeTurns(
        state, "decode", [&] { return decodeMs(path); }, "bare", [&] { return timeMs([&] { barePass(path); }); },
        "the drawing was not read");
    state.counters["target"] = 3.0;
}
BENCHMARK(BM_ClarisDecodingAgainstABarePass)->Arg(10000)->Arg(100000)->Iterations(7)->Unit(benchmark::kMillisecond);

// The whole import of the drawing into the emptied document; its ms,
// negative when nothing was imported.
double importMs(const std::string& path)
{
    const double ms = timeMs([&] { ClarisCadReader().Read(path.c_str(), nullptr); });
    const bool whole = thelist->GetFirst() != nullptr;
    emptyDocument();
    return whole ? ms : -1.0;
}

// The import's yardstick: the decoding, then the same kx_Line calls and one
// hand-over to the document made directly; its ms, negative on failure.
double decodeAndLinesMs(const std::string& path)
{
    std::unique_ptr<ClarisCad::ClarisCADFile> file;
    const double decoded = decodeMs(path, &file);
    if (decoded < 0) return -1.0;
    const double lines = timeMs([&] {
        std::vector<EntData*> made;
        const ClarisCad::OwningList& records = file->Records();
        for (int i = records.Qty() - 1; i >= 0; --i) {
            const auto* line = static_cast<const ClarisCad::EntLine*>(records.At(i));
            LineClass* entity = nullptr;
            kx_Line(line->start, line->end, &entity);
            made.push_back(entity);
        }
        for (EntData* e : made) thelist->Insert(e);
    });
    emptyDocument();
    return decoded + lines;
}

void BM_ClarisImportAgainstDecodingAndDirectLines(benchmark::State& state)
{
    if (!BENCH_ProgramUp("bench_claris_import")) {
        state.SkipWithError("the program did not start");
        return;
    }
    const std::string& path = drawing(state.range(0));
    bench::takeTurns(
        state, "import", [&] { return importMs(path); }, "decode_and_lines", [&] { return decodeAndLinesMs(path); },
        "the drawing was not imported");
    state.counters["target"] = 1.5;
}
BENCHMARK(BM_ClarisImportAgainstDecodingAndDirectLines)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The import's growth from 10,000 to 100,000 lines over its yardstick's in
// the same turns. Counters: ours_growth (the import's own growth, asked
// at most 11 before its floor was measured), floor_growth (the decoding and
// direct lines') and growth_over_floor, with the four medians.
void BM_ClarisImportGrowth(benchmark::State& state)
{
    if (!BENCH_ProgramUp("bench_claris_import")) {
        state.SkipWithError("the program did not start");
        return;
    }
    const std::string& small = drawing(10000);
    const std::string& large = drawing(100000);
    // The heap grown to the large drawing once, as in every later turn.
    if (importMs(large) < 0 || decodeAndLinesMs(large) < 0) {
        state.SkipWithError("the drawing was not imported");
        return;
    }
    if (bench::growthAgainstFloor(
            state, [&] { return importMs(small); }, [&] { return decodeAndLinesMs(small); },
            [&] { return importMs(large); }, [&] { return decodeAndLinesMs(large); }, "the drawing was not imported"))
        state.counters["target"] = 1.2;
}
BENCHMARK(BM_ClarisImportGrowth)->Iterations(12)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
