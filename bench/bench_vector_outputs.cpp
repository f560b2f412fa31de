// The vector outputs' costs, each against its yardstick in the same run:
// - the CGM encoder drawing 10,000 and 100,000 lines, against appending the
//   same ten element bytes a line to one std::vector (target: at most 3x,
//   and at most 11-fold growth from 10,000 to 100,000);
// - the whole CGM export of 10,000 and 100,000 lines in the started
//   program, against the encoder fed with the same view transforms made
//   directly (target: at most 1.5x, at most 11-fold growth);
// - the EPS export of the same drawings, against a headless repaint of the
//   view without the output flags plus the same PostScript text made by
//   to_chars into one buffer and written by one fwrite (target: at most
//   1.5x, at most 11-fold growth).
// The two sides of each take turns in alternating order; the counters are
// medians (ms) and the medians of the turns' ratios. Run by hand in Release.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_bare_compare.h"
#include "bench_program.h"
#include "base/file_name_spec.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/curves/line.h"
#include "exchange/cgm_encoder.h"
#include "exchange/cgm_writer.h"
#include "exchange/entity_creation.h"
#include "exchange/eps_writer.h"

namespace {

const long kSizes[2] = {10000, 100000};

std::string tempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("kestro-bench-" + std::to_string(getpid()) + "-" + name))
        .string();
}

// The document holds `n` short lines on a grid, and nothing else.
void drawLines(long n)
{
    thelist->FreeList(1);
    for (long i = 0; i < n; ++i) {
        const double x = double(i % 316) * 0.1, y = double(i / 316) * 0.1;
        const Pt3D pts[2] = {Pt3D(x, y, 0), Pt3D(x + 0.05, y + 0.03, 0)};
        LineClass* l = nullptr;
        if (kx_PolyLine(pts, 2, &l) == 0 && l != nullptr) thelist->Insert(l);
    }
    if (curDrawView != nullptr) curDrawView->Extents(0, 0);
}

void BM_CgmEncoder(benchmark::State& state)
{
    std::vector<double> times[2], bare, ratio, growth;
    int turn = 0;
    for (auto _ : state) {
        double t[2] = {0, 0}, b = 0;
        auto encode = [&](int k) {
            cdImageStruct* im = cdImageCreate(30000, 30000, "bench");
            // The count hidden from the compiler: with 10,000 known, it
            // sees i % 29000 and i % 28000 equal to i and leaves out their
            // divisions, making the small run cheaper a line than the large.
            long n = kSizes[k];
            benchmark::DoNotOptimize(n);
            t[k] = bench::timeMs([&] {
                for (long i = 0; i < n; ++i) cdLine(im, int(i % 29000), int(i % 997), int(i % 28000) + 5, 7);
            });
            benchmark::DoNotOptimize(cdImageByteCount(im));
            cdImageDestroy(im);
        };
        auto vector = [&] {
            b = bench::timeMs([&] {
                std::vector<unsigned char> out;
                for (long i = 0; i < kSizes[1]; ++i) {
                    const int v[4] = {int(i % 29000), int(i % 997), int(i % 28000) + 5, 7};
                    const unsigned char e[10] = {0x40, 0x28, uint8_t(v[0] >> 8), uint8_t(v[0]), uint8_t(v[1] >> 8),
                                                 uint8_t(v[1]), uint8_t(v[2] >> 8), uint8_t(v[2]), uint8_t(v[3] >> 8),
                                                 uint8_t(v[3])};
                    out.insert(out.end(), e, e + 10);
                }
                benchmark::DoNotOptimize(out.data());
            });
        };
        if (turn++ % 2 == 0) encode(0), encode(1), vector();
        else vector(), encode(1), encode(0);
        times[0].push_back(t[0]);
        times[1].push_back(t[1]);
        bare.push_back(b);
        ratio.push_back(t[1] / b);
        growth.push_back(t[1] / t[0]);
    }
    state.counters["encode10kMs"] = bench::median(times[0]);
    state.counters["encode100kMs"] = bench::median(times[1]);
    state.counters["vector100kMs"] = bench::median(bare);
    state.counters["ratioToVector"] = bench::median(ratio);
    state.counters["growth"] = bench::median(growth);
}
BENCHMARK(BM_CgmEncoder)->Unit(benchmark::kMillisecond)->Iterations(7);

// The CGM export's own work done directly: the extents, the image, every
// line's two points through the view into VDC, the file.
double bareCgm(const std::string& path)
{
    return bench::timeMs([&] {
        ViewClass* v = curDrawView;
        double lo[3], hi[3];
        ENTLIST_Extents(2, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2], 0);
        double sx = v->data.xScale, sy = v->data.yScale;
        const double dx = 0.1 * (hi[0] - lo[0]), dy = 0.1 * (hi[1] - lo[1]);
        const double most = std::max((hi[0] - lo[0] + 2 * dx) * sx, (hi[1] - lo[1] + 2 * dy) * sy);
        if (most > 32767) sx *= 32767 / most, sy *= 32767 / most;
        const double ox = -(lo[0] - dx) * sx, oy = -(lo[1] - dy) * sy;
        cdImageStruct* im = cdImageCreate(int((hi[0] - lo[0] + 2 * dx) * sx), int((hi[1] - lo[1] + 2 * dy) * sy), "");
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            Pt3D p[2] = {e->GetPts(0), e->GetPts(1)};
            v->ModToView(2, p);
            cdLine(im, int(p[0].x * sx + ox), int(p[0].y * sy + oy), int(p[1].x * sx + ox), int(p[1].y * sy + oy));
        }
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f != nullptr) {
            cdImageCgm(im, f);
            std::fclose(f);
        }
        cdImageDestroy(im);
    });
}

// The EPS export's yardstick: the same repaint without the flags, and the
// text of every line by to_chars into one buffer, written at once.
double bareEps(const std::string& path)
{
    return bench::timeMs([&] {
        ViewClass* v = curDrawView;
        v->Repaint(1, 1, 1, nullptr);
        std::string out;
        char buf[64];
        auto num = [&](double d) {
            out.push_back(' ');
            out.append(buf, std::to_chars(buf, buf + sizeof buf, double(float(d)), std::chars_format::fixed, 6).ptr);
        };
        const double sx = v->data.xScale, sy = v->data.yScale;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            Pt3D p[2] = {e->GetPts(0), e->GetPts(1)};
            v->ModToView(2, p);
            out += "newpath\n";
            num(p[0].x * sx), num(p[0].y * sy), out += " moveto\n";
            num(p[1].x * sx), num(p[1].y * sy), out += " lineto\n0.25 setlinewidth\n0 setgray\nstroke\n";
        }
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f != nullptr) {
            std::fwrite(out.data(), 1, out.size(), f);
            std::fclose(f);
        }
    });
}

template <class Ours, class Bare>
void exportAgainstBare(benchmark::State& state, Ours ours, Bare bare, const char* name)
{
    if (!BENCH_ProgramUp("bench_vector_outputs") || curDrawView == nullptr) {
        state.SkipWithError("the program did not start");
        return;
    }
    const std::string path = tempPath(std::string("out-") + name), barePath = tempPath(std::string("bare-") + name);
    std::vector<double> times[2], bareTimes, ratio, growth;
    int turn = 0;
    for (auto _ : state) {
        double t[2] = {0, 0}, b = 0;
        drawLines(kSizes[0]);
        t[0] = bench::timeMs([&] { ours(path); });
        drawLines(kSizes[1]);
        if (turn++ % 2 == 0) {
            t[1] = bench::timeMs([&] { ours(path); });
            b = bare(barePath);
        } else {
            b = bare(barePath);
            t[1] = bench::timeMs([&] { ours(path); });
        }
        times[0].push_back(t[0]);
        times[1].push_back(t[1]);
        bareTimes.push_back(b);
        ratio.push_back(t[1] / b);
        growth.push_back(t[1] / t[0]);
    }
    thelist->FreeList(1);
    std::remove(path.c_str());
    std::remove(barePath.c_str());
    state.counters["export10kMs"] = bench::median(times[0]);
    state.counters["export100kMs"] = bench::median(times[1]);
    state.counters["bare100kMs"] = bench::median(bareTimes);
    state.counters["ratioToBare"] = bench::median(ratio);
    state.counters["growth"] = bench::median(growth);
}

void BM_CgmExport(benchmark::State& state)
{
    exportAgainstBare(
        state, [](const std::string& p) { CGM_Write(FileNameSpec(p), 2); }, bareCgm, "cgm");
}
BENCHMARK(BM_CgmExport)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EpsExport(benchmark::State& state)
{
    exportAgainstBare(
        state, [](const std::string& p) { PS_Save(FileNameSpec(p)); }, bareEps, "eps");
}
BENCHMARK(BM_EpsExport)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
