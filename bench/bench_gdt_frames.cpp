// Regeneration of GD&T frames against the bare regeneration of their texts.
//
// BM_GdtFramesRegen/<n>: n frames of two rows, each row with a tolerance
// and three datums, and a size callout, each regenerated with
// DimenClass::Regen (texts rebuilt from the record, measured and laid out);
// against it, in the same run and in alternating order, copies of all
// their text items as stick-font texts regenerated alone
// (TextClass::Regen). Counters: the medians of both times (ms) and their
// ratio. Target: at most 4x at 10,000 frames.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "annotation/text.h"
#include "annotation/text_outlines.h"
#include "annotation/text_style.h"
#include "base/globals.h"
#include "base/math/matrix4.h"
#include "base/prefs.h"
#include "bench_bare_compare.h"
#include "bench_settings.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/gdt_frame.h"

namespace {

using bench::Clock;
using bench::median;

constexpr double kHeight = 0.25;

void setUp()
{
    if (!bench::settingsOnce()) return;
    TEXT_LoadStickFont();
    DIMEN_InitDimenStruct(&gDimenData, 3);
    gDimenData.font = TEXT_StickFont;
    gDimenData.textHeight = kHeight;
    gDimenData.toleranceType = 13;
}

GDTDimData record(long i)
{
    GDTDimData g;
    g.repeatQty = 2;
    g.value = 1 + double(i % 100) / 10;
    g.tol1 = 0.01;
    g.tol2 = 0.02;
    g.frmStyle = 2;
    for (int r = 0; r < 2; ++r) {
        GDTFeatureData& row = g.featureRows[r];
        row.geomCharac = static_cast<int16_t>(1 + (i + r) % 14);
        row.tolerance = 0.05 * (r + 1);
        for (int j = 0; j < 3; ++j) {
            row.datums[j].layout = 1;
            row.datums[j].ref1[0] = static_cast<char>('A' + j);
        }
    }
    return g;
}

struct Document {
    std::vector<std::unique_ptr<GDTDim>> frames;
    std::vector<std::unique_ptr<EntData>> texts;
};

void build(Document& doc, long n)
{
    const Matrix4 identity;
    for (long i = 0; i < n; ++i) {
        const Pt3D at(double(i % 100) * 5, double(i / 100) * 3, 0);
        auto f = std::make_unique<GDTDim>(&gDimenData);
        f->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        *f->Settings().gdtData = record(i);
        const Pt3D pts[2] = {at, at + Pt3D(0.5, 0.5, 0)};
        f->AssignPts(pts, 2);
        f->Regen();
        for (short s = 0; s < DIMEN_TextSlots; ++s)
            if (TextClass* t = f->GetTextPtr(s)) {
                EntData* copy = t->Copy(identity);
                copy->SetOwnerKind(0);
                doc.texts.emplace_back(copy);
            }
        doc.frames.push_back(std::move(f));
    }
}

void BM_GdtFramesRegen(benchmark::State& state)
{
    setUp();
    const long n = state.range(0);
    Document doc;
    build(doc, n);
    std::vector<double> ours, bare;
    int turn = 0;
    for (auto _ : state) {
        auto frames = [&] {
            const Clock::time_point t0 = Clock::now();
            for (auto& f : doc.frames) f->Regen();
            ours.push_back(1000 * bench::secondsSince(t0));
        };
        auto texts = [&] {
            const Clock::time_point t0 = Clock::now();
            for (auto& t : doc.texts) t->Regen();
            bare.push_back(1000 * bench::secondsSince(t0));
        };
        if (turn++ % 2 == 0) {
            frames();
            texts();
        } else {
            texts();
            frames();
        }
    }
    for (auto& f : doc.frames)
        if (f->Settings().gdtData->rowHeight <= 0) state.SkipWithError("a frame was not laid out");
    state.counters["regen_ms"] = median(ours);
    state.counters["text_ms"] = median(bare);
    state.counters["texts"] = double(doc.texts.size());
    state.counters["ratio_x"] = median(ours) / std::max(median(bare), 1e-6);
}
BENCHMARK(BM_GdtFramesRegen)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
