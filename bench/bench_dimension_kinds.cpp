// Regeneration of the annotating dimension kinds against the bare
// regeneration of their texts.
//
// BM_DimensionKindsRegen/<n>: n dimensions, a third each centre marks on
// circles, detail callouts with a label and balloons (every frame kind in
// turn) with a text, each regenerated with DimenClass::Regen; against it,
// in the same run and in alternating order, n stick-font texts of the same
// height regenerated alone (TextClass::Regen). Counters: the medians of
// both times (ms) and their ratio. Target: at most 4x, at 10,000 and
// 100,000 dimensions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "annotation/text.h"
#include "annotation/text_outlines.h"
#include "annotation/text_style.h"
#include "base/globals.h"
#include "base/prefs.h"
#include "bench_bare_compare.h"
#include "dimensions/balloon_dimension.h"
#include "dimensions/center_mark.h"
#include "dimensions/detail_callout.h"
#include "dimensions/dimension_standards.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "support/settings_home.h"

namespace {

using bench::Clock;
using bench::median;

constexpr double kHeight = 0.25;

void setUp()
{
    static bool done = false;
    if (done) return;
    done = true;
    static const testing_support::SettingsHome home;
    globals = new GlobalClass;
    prefs = new UserPrefs;
    TEXT_LoadStickFont();
    DIMEN_InitDimenStruct(&gDimenData, 3);
    gDimenData.font = TEXT_StickFont;
    gDimenData.textHeight = kHeight;
}

struct Document {
    std::vector<std::unique_ptr<CircleClass>> circles;
    std::vector<std::unique_ptr<DimenClass>> dimensions;
    std::vector<std::unique_ptr<TextClass>> texts;
};

void build(Document& doc, long n)
{
    static constexpr unsigned char kBalloons[] = {84, 85, 86, 87, 88, 89, 90, 91, 103};
    char text[16];
    for (long i = 0; i < n; ++i) {
        const Pt3D at(double(i % 1000), double(i / 1000), 0);
        std::snprintf(text, sizeof text, "%ld", i % 1000);
        std::unique_ptr<DimenClass> d;
        switch (i % 3) {
        case 0: {
            auto circle = std::make_unique<CircleClass>(at, 0.4);
            auto mark = std::make_unique<CenterMark>(&gDimenData);
            LINK_AddPCLink(circle.get(), mark.get(), LINK_DIMENSION, 0, 1);
            doc.circles.push_back(std::move(circle));
            d = std::move(mark);
            break;
        }
        case 1: {
            auto detail = std::make_unique<DetailDimen>(&gDimenData);
            const Pt3D pts[2] = {at, at + Pt3D(0.4, 0, 0)};
            detail->AssignPts(pts, 2);
            detail->SetTextStr(0, text);
            d = std::move(detail);
            break;
        }
        default: {
            auto balloon = std::make_unique<BalloonDim>(&gDimenData);
            balloon->m_flags.SetSubType(kBalloons[(i / 3) % 9]);
            balloon->SetWidth(0.5);
            const Pt3D pts[2] = {at, at + Pt3D(0.3, 0.4, 0)};
            balloon->AssignPts(pts, 2);
            balloon->SetTextStr(0, text);
            balloon->SetTextStr(1, text);
            d = std::move(balloon);
            break;
        }
        }
        d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        doc.dimensions.push_back(std::move(d));
        auto t = std::make_unique<TextClass>(at);
        t->SetTextType(TEXT_StickFont);
        t->SetKind(TEXT_KindPlane);
        t->SetHeight(kHeight, 1);
        t->SetText(text);
        doc.texts.push_back(std::move(t));
    }
}

void BM_DimensionKindsRegen(benchmark::State& state)
{
    setUp();
    const long n = state.range(0);
    Document doc;
    build(doc, n);
    std::vector<double> ours, bare;
    int turn = 0;
    for (auto _ : state) {
        auto dimensions = [&] {
            const Clock::time_point t0 = Clock::now();
            for (auto& d : doc.dimensions) d->Regen();
            ours.push_back(1000 * bench::secondsSince(t0));
        };
        auto texts = [&] {
            const Clock::time_point t0 = Clock::now();
            for (auto& t : doc.texts) t->Regen();
            bare.push_back(1000 * bench::secondsSince(t0));
        };
        if (turn++ % 2 == 0) {
            dimensions();
            texts();
        } else {
            texts();
            dimensions();
        }
    }
    for (auto& d : doc.dimensions)
        if (d->NumDisplayPts() == 0) state.SkipWithError("a dimension has no display points");
    state.counters["regen_ms"] = median(ours);
    state.counters["text_ms"] = median(bare);
    state.counters["ratio_x"] = median(ours) / std::max(median(bare), 1e-6);
    doc.dimensions.clear();
}
BENCHMARK(BM_DimensionKindsRegen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
