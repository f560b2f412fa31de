// Horizontal dimensions in the stick font, regenerated and drawn, against
// their bare parts in the same run.
//
// BM_LinearDimensionRegen/<n>: n horizontal dimensions (each 10 long, its
// value text composed, placed and fitted) regenerated, and, as the bare
// reference, n stick-font texts holding the same value strings regenerated
// alone, in alternating order. Counters: the medians (ms) and
// regen_per_text. Target: at most 4x at 10,000 and 100,000.
//
// BM_LinearDimensionFrame/<n>: one frame of the n dimensions (their lines,
// arrowheads and value texts through the display's line primitive into a
// 2-D sink that draws nothing), against drawing the same lines and the
// texts' strokes as polylines through DSP_DrawLine. Counters: the medians
// and frame_per_lines. Target: at most 3x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench_silent_drawing.h"
#include "annotation/text.h"
#include "annotation/text_outlines.h"
#include "annotation/text_style.h"
#include "base/globals.h"
#include "base/prefs.h"
#include "bench_bare_compare.h"
#include "bench_dimension_regen.h"
#include "bench_settings.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_drawing.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/linear_dimension.h"
#include "display/drawing_outputs.h"
#include "display/line_drawing.h"
#include "display/view.h"

namespace {

void setUp()
{
    if (!bench::dimensionSettingsOnce()) return;
    gDimenData.textPlacement = 2;
    gDimenData.toleranceType = 1;
    gDimenData.autoText = 1;
    gDimenData.witnessStart = 1;
    gDimenData.witnessEnd = 1;
    static ViewClass view;
    view.SetWinLimits(0, 0, 1000, 1000);
    curview = &view;
    BENCH_SilentDrawing();
    DIMEN_DrawCalls().penWidth = [](short w) { return w; };
}

struct Document {
    std::vector<std::unique_ptr<HVPDim>> dims;
    std::vector<std::unique_ptr<TextClass>> texts;
};

void fill(Document& doc, long n)
{
    for (long i = 0; i < n; ++i) {
        const double x = static_cast<double>((i * 37) % 970), y = static_cast<double>((i * 101) % 970);
        auto d = std::make_unique<HVPDim>(&gDimenData);
        d->m_flags.SetSubType(DIMKIND_Horizontal);
        const Pt3D pts[3] = {Pt3D(x, y, 0), Pt3D(x + 10 + (i % 7), y, 0), Pt3D(x + 5, y + 3, 0)};
        d->AssignPts(pts, 3);
        DIMEN_UpdateFirstOffset(d.get());
        d->Regen();
        const TextClass* value = d->GetTextPtr(DIMEN_ItemValue);
        auto t = std::make_unique<TextClass>(Pt3D(x, y, 0));
        t->SetTextType(TEXT_StickFont);
        t->SetKind(value != nullptr ? static_cast<unsigned char>(value->GetKind()) : static_cast<unsigned char>(TEXT_KindPlane));
        t->SetHeight(gDimenData.textHeight, 1);
        t->SetText(value != nullptr ? value->GetText() : "0");
        doc.texts.push_back(std::move(t));
        doc.dims.push_back(std::move(d));
    }
}

void BM_LinearDimensionRegen(benchmark::State& state)
{
    setUp();
    Document doc;
    fill(doc, state.range(0));
    std::vector<double> regens, texts;
    bench::timeRegens(state, doc.dims, doc.texts, regens, texts, [] {});
    bench::countRegens(state, regens, texts);
}

// The lines of a dimension and the strokes of its texts as polylines.
void drawBare(HVPDim& d, kxLineFont* pen, std::vector<Pt3D>& work)
{
    const Pt3D* l = d.leaderPts;
    const Pt3D* w = d.witnessPts;
    const Pt3D segs[6][2] = {{l[0], l[1]}, {l[2], l[3]}, {l[0], l[4]}, {l[2], l[5]}, {w[0], w[1]}, {w[2], w[3]}};
    for (const auto& s : segs) {
        Pt3D two[2] = {s[0], s[1]};
        DSP_DrawLine(2, two, pen, 1);
    }
    for (short slot = 0; slot < DIMEN_TextSlots; ++slot) {
        TextClass* t = d.GetTextPtr(slot);
        if (t == nullptr || t->Info().contours == nullptr) continue;
        for (int16_t c = 0; c < t->Info().contourCount; ++c) {
            const CharContours& ch = t->Info().contours[c];
            for (int32_t k = 0; k < ch.contourCount; ++k) {
                const ContourRecord& r = ch.contours[k];
                work.resize(static_cast<size_t>(r.pointCount));
                for (int32_t i = 0; i < r.pointCount; ++i) work[i] = Pt3D(r.points[i]);
                if (r.pointCount > 1) DSP_DrawLine(r.pointCount, work.data(), pen, 1);
            }
        }
    }
}

void BM_LinearDimensionFrame(benchmark::State& state)
{
    setUp();
    Document doc;
    fill(doc, state.range(0));
    std::vector<double> frames, bares;
    std::vector<Pt3D> work;
    kxLineFont pen;
    int turn = 0;
    for (auto _ : state) {
        auto bare = [&] {
            const bench::Clock::time_point t0 = bench::Clock::now();
            for (auto& d : doc.dims) drawBare(*d, &pen, work);
            bares.push_back(bench::msSince(t0));
        };
        if (turn % 2 == 0) bare();
        const bench::Clock::time_point t0 = bench::Clock::now();
        for (auto& d : doc.dims) d->Draw(1);
        frames.push_back(bench::msSince(t0));
        if (turn++ % 2 != 0) bare();
    }
    const double lines = std::max(bench::median(bares), 1e-6);
    state.counters["lines_ms"] = lines;
    state.counters["frame_ms"] = bench::median(frames);
    state.counters["frame_per_lines"] = bench::median(frames) / lines;
}

}  // namespace

BENCHMARK(BM_LinearDimensionRegen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LinearDimensionFrame)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
