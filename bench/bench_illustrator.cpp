// The Illustrator files' costs, each against its yardstick in the same run:
// - reading generated files of 10,000 and 100,000 path pieces on 10 layers
//   (target: the cost grows at most 11x), against a bare pass over the same
//   file that splits it into lines, parses their numbers with from_chars and
//   makes the same kx_PolyLine and kx_layerEntity calls directly (target:
//   the read at most 1.5x);
// - writing 100,000 lines against the same operator text put into one
//   buffer by to_chars and written by one fwrite (target: at most 2x).
// One round of each side an iteration, the two sides in alternating order;
// the counters are the medians (ms) and the medians of the rounds' ratios.
// Run by hand in Release; the usual benchmark options apply.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_name_spec.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/line.h"
#include "exchange/entity_creation.h"
#include "exchange/illustrator_export.h"
#include "exchange/illustrator_import.h"
#include "support/import_state.h"
#include "support/settings_home.h"

#include "bench_bare_compare.h"

namespace {

using bench::median;
using bench::timeMs;

std::string tempPath(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr ? dir : "/tmp") + "/kestro-bench-" + std::to_string(getpid()) + "-" + name;
}

// A document's lists for one round, emptied at the end.
struct Document {
    LayerClass layers;
    EntListClass list;
    Document()
    {
        testing_support::setUpImportState();
        layerlist = &layers;
        thelist = &list;
    }
    ~Document()
    {
        list.FreeList(1);
        thelist = nullptr;
        layerlist = nullptr;
    }
};

// `pieces` stroked two-point paths on 10 layers, as the export writes them.
std::string pieceFile(long pieces)
{
    std::string s = "%!PS-Adobe-3.0 EPSF-3.0\r%%EndSetup\r";
    const long perLayer = pieces / 10;
    char buf[128];
    for (int layer = 0; layer < 10; ++layer) {
        s += "%AI5_BeginLayer\r1 1 1 1 0 0 0 79 128 255 Lb\r(Layer " + std::to_string(layer) + ") Ln\r";
        for (long i = 0; i < perLayer; ++i) {
            const double x = double(i % 1000) * 0.75, y = double(i / 1000) * 1.5;
            const int n = std::snprintf(buf, sizeof buf,
                                        " 1.000000 1.000000 1.000000 0 K\r 0.000000 w \r %f %f m\r %f %f L\rS\r", x, y,
                                        x + 36.0, y + 18.0);
            s.append(buf, size_t(n));
        }
        s += "LB\r%AI5_EndLayer--\r";
    }
    s += "%%EOF\r";
    return s;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The bare pass: whole file read, lines split, every operator line's
// numbers parsed, and each "m" and "L" pair made and put on its layer
// directly.
long bareRead(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return 0;
    std::string bytes;
    char buf[1 << 16];
    for (size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, got);
    std::fclose(f);
    std::string layer;
    Pt3D from(0, 0, 0);
    long made = 0;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\r', at);
        if (end == std::string::npos) end = bytes.size();
        std::string_view line(bytes.data() + at, end - at);
        at = end + 1;
        if (line.size() > 3 && line.substr(line.size() - 3) == " Ln") {
            layer.assign(line.substr(1, line.find(')') - 1));
            continue;
        }
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        if (line.size() < 3 || line[line.size() - 2] != ' ') continue;
        // Every operator line's numbers are parsed, as a reader must.
        const char op = line.back();
        double v[4] = {0, 0, 0, 0};
        const char* p = line.data();
        const char* e = line.data() + line.size() - 2;
        for (double& d : v) {
            while (p < e && *p == ' ') ++p;
            if (p >= e) break;
            const auto r = std::from_chars(p, e, d);
            p = r.ptr == p ? p + 1 : r.ptr;
        }
        if (op != 'm' && op != 'L') continue;
        const Pt3D to(v[0] / 72, v[1] / 72, 0);
        if (op == 'm') {
            from = to;
            continue;
        }
        const Pt3D pts[2] = {from, to};
        LineClass* l = nullptr;
        if (kx_PolyLine(pts, 2, &l) == 0 && l != nullptr) {
            kx_layerEntity(l, layer.c_str(), 1);
            thelist->Insert(l);
            ++made;
        }
    }
    return made;
}

void BM_ReadPieces(benchmark::State& state)
{
    static const testing_support::SettingsHome home;
    const long sizes[2] = {10000, 100000};
    std::string paths[2];
    for (int i = 0; i < 2; ++i) {
        paths[i] = tempPath(("pieces" + std::to_string(sizes[i]) + ".ai").c_str());
        writeFile(paths[i], pieceFile(sizes[i]));
    }
    std::vector<double> small, large, bare, bareSmall, growth, bareGrowth, ratio;
    int round = 0;
    for (auto _ : state) {
        double read[2] = {0, 0}, bareLarge = 0, bareSmallMs = 0;
        auto readOne = [&](int i) {
            Document doc;
            FileNameSpec spec(paths[i]);
            read[i] = timeMs([&] { AI_Read(&spec, nullptr); });
        };
        auto bareOne = [&] {
            {
                Document doc;
                bareSmallMs = timeMs([&] { bareRead(paths[0]); });
            }
            Document doc;
            bareLarge = timeMs([&] { bareRead(paths[1]); });
        };
        if (round++ % 2 == 0) {
            readOne(0), readOne(1), bareOne();
        } else {
            bareOne(), readOne(1), readOne(0);
        }
        small.push_back(read[0]);
        large.push_back(read[1]);
        bare.push_back(bareLarge);
        bareSmall.push_back(bareSmallMs);
        bareGrowth.push_back(bareLarge / bareSmallMs);
        growth.push_back(read[1] / read[0]);
        ratio.push_back(read[1] / bareLarge);
    }
    for (const std::string& p : paths) std::remove(p.c_str());
    state.counters["read10kMs"] = median(small);
    state.counters["read100kMs"] = median(large);
    state.counters["bare100kMs"] = median(bare);
    state.counters["growth"] = median(growth);
    // The yardstick's own growth, for the machine's share of the growth.
    state.counters["bare10kMs"] = median(bareSmall);
    state.counters["bareGrowth"] = median(bareGrowth);
    state.counters["ratioToBare"] = median(ratio);
}
BENCHMARK(BM_ReadPieces)->Unit(benchmark::kMillisecond)->Iterations(5);

// The operator text of one line, as the export writes it, by to_chars.
void bareLine(std::string& out, double x0, double y0, double x1, double y1)
{
    char buf[64];
    auto num = [&](double v) {
        out.push_back(' ');
        out.append(buf, std::to_chars(buf, buf + sizeof buf, double(float(v)), std::chars_format::fixed, 6).ptr);
    };
    out += " 1.000000 1.000000 1.000000 0 K\r 0.000000 w \r";
    num(x0), num(y0), out += " m\r";
    num(x1), num(y1), out += " L\rS\r";
}

void BM_WriteLines(benchmark::State& state)
{
    static const testing_support::SettingsHome home;
    constexpr long kLines = 100000;
    Document doc;
    ViewClass view;
    view.MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    view.SetWinLimits(0, 0, 720, 720);
    view.SetViewLimits(0, 0, -1000, 1000, 1000, 1000, 0);
    curview = curDrawView = &view;
    for (long i = 0; i < kLines; ++i) {
        const Pt3D pts[2] = {Pt3D(double(i % 1000), double(i / 1000), 0), Pt3D(double(i % 1000) + 0.5, double(i / 1000) + 0.25, 0)};
        LineClass* l = nullptr;
        kx_PolyLine(pts, 2, &l);
        l->m_flags.pen.SetWidth(0.0f);
        l->Color(RGB8{0, 0, 0});
        kx_layerEntity(l, "Lines", 1);
        thelist->Insert(l);
    }
    const std::string path = tempPath("write.ai"), barePath = tempPath("bare.ai");
    const FileNameSpec spec(path);
    std::vector<double> written, bare, ratio;
    int round = 0;
    for (auto _ : state) {
        double w = 0, b = 0;
        auto writeOne = [&] { w = timeMs([&] { AI_Write(&spec, 2); }); };
        auto bareOne = [&] {
            b = timeMs([&] {
                std::string out;
                const double s = 72.0 * view.data.xScale / 72.0;
                for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
                    EntData* e = el->Data();
                    Pt3D p[2] = {e->GetPts(0), e->GetPts(1)};
                    view.ModToView(2, p);
                    bareLine(out, p[0].x * s, p[0].y * s, p[1].x * s, p[1].y * s);
                }
                std::FILE* f = std::fopen(barePath.c_str(), "wb");
                if (f != nullptr) {
                    std::fwrite(out.data(), 1, out.size(), f);
                    std::fclose(f);
                }
            });
        };
        if (round++ % 2 == 0) writeOne(), bareOne();
        else bareOne(), writeOne();
        written.push_back(w);
        bare.push_back(b);
        ratio.push_back(w / b);
    }
    std::remove(path.c_str());
    std::remove(barePath.c_str());
    curview = curDrawView = nullptr;
    state.counters["write100kMs"] = median(written);
    state.counters["bare100kMs"] = median(bare);
    state.counters["ratioToBare"] = median(ratio);
}
BENCHMARK(BM_WriteLines)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
