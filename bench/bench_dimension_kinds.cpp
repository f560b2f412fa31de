// Regeneration of the dimension kinds against the bare regeneration of
// their texts.
//
// BM_DimensionKinds/<n>: n dimensions in the document, each with its
// parent where it has one: a tenth annotating kinds (centre marks on
// circles, detail callouts with a label and balloons of every frame kind in
// turn) and of the rest half length dimensions along lines at resolution 2
// and half radius dimensions on circles. In one run, in alternating order:
// every dimension regenerated; the document's units changed
// (DIMEN_UnitsChange, which regenerates every measuring dimension in the
// new unit); and, as the bare reference, n stick-font texts holding the
// same value or label strings regenerated alone; eleven rounds, so that a
// short burst of load on a shared machine moves the medians less.
// Counters: the medians (ms) and the ratios regen/text and units/text.
// Target: both at most 4x, at 10,000 and 100,000.
//
// BM_AnnotatingKinds/<n>: the same with the annotating kinds alone, a
// third of each, regenerated against their bare label texts. Counters: the
// medians and regen_per_text. Target: at most 4x.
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
#include "bench_dimension_regen.h"
#include "bench_settings.h"
#include "dimensions/balloon_dimension.h"
#include "dimensions/center_mark.h"
#include "dimensions/detail_callout.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/dimension_text.h"
#include "dimensions/length_dimension.h"
#include "dimensions/radial_dimension.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"

namespace {

using bench::Clock;
using bench::median;
using bench::msSince;

void setUp()
{
    if (!bench::dimensionSettingsOnce()) return;
    gDimenData.textPlacement = 1;
    gDimenData.toleranceType = 1;
    gDimenData.firstOffset = 0.5;
    gDimenData.nextOffset = 0.5;
}

struct Document {
    EntListClass list;
    std::vector<DimenClass*> dims;
    std::vector<std::unique_ptr<TextClass>> texts;
};

DimenClass* lengthOnLine(Document& doc, double y)
{
    auto* line = new LineClass(Pt3D(0, y, 0), Pt3D(10, y, 0));
    auto* length = new LengthDimen(line, Pt3D(1, y, 0), Pt3D(9, y, 0), Pt3D(), Pt3D(0, 0, 1));
    length->m_flags.resolution = 2;
    LINK_AddPCLink(line, length, LENGTH_ParentLink, 0, 1);
    doc.list.Insert(line);
    return length;
}

DimenClass* radiusOnCircle(Document& doc, double y)
{
    auto* circle = new CircleClass(Pt3D(20, y, 0), 1.0);
    auto* radial = new RadialDimen(&gDimenData);
    const Pt3D on(20.7071, y + 0.7071, 0);
    radial->AssignPts(&on, 1);
    LINK_AddPCLink(circle, radial, RADIAL_ParentLink, 0, 1);
    doc.list.Insert(circle);
    return radial;
}

// The k-th annotating dimension at `at`: a centre mark, a detail callout
// or a balloon in turn, the balloons through every frame kind.
DimenClass* annotating(Document& doc, long k, const Pt3D& at, const char* label)
{
    static constexpr unsigned char kBalloons[] = {84, 85, 86, 87, 88, 89, 90, 91, 103};
    DimenClass* d = nullptr;
    switch (k % 3) {
    case 0: {
        auto* circle = new CircleClass(at, 0.4);
        auto* mark = new CenterMark(&gDimenData);
        LINK_AddPCLink(circle, mark, LINK_DIMENSION, 0, 1);
        doc.list.Insert(circle);
        d = mark;
        break;
    }
    case 1: {
        auto* detail = new DetailDimen(&gDimenData);
        const Pt3D pts[2] = {at, at + Pt3D(0.4, 0, 0)};
        detail->AssignPts(pts, 2);
        detail->SetTextStr(0, label);
        d = detail;
        break;
    }
    default: {
        auto* balloon = new BalloonDim(&gDimenData);
        balloon->m_flags.SetSubType(kBalloons[(k / 3) % 9]);
        balloon->SetWidth(0.5);
        const Pt3D pts[2] = {at, at + Pt3D(0.3, 0.4, 0)};
        balloon->AssignPts(pts, 2);
        balloon->SetTextStr(0, label);
        balloon->SetTextStr(1, label);
        d = balloon;
        break;
    }
    }
    d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    return d;
}

// n dimensions; `annotatingEvery` 1 makes them all annotating kinds, 10 a
// tenth of them.
void fill(Document& doc, long n, long annotatingEvery)
{
    char label[16];
    long measuring = 0, annotated = 0;
    for (long i = 0; i < n; ++i) {
        const double y = static_cast<double>(i) * 3;
        DimenClass* d = nullptr;
        std::snprintf(label, sizeof label, "%ld", i % 1000);
        if (i % annotatingEvery == annotatingEvery - 1) d = annotating(doc, annotated++, Pt3D(40, y, 0), label);
        else d = measuring++ % 2 == 0 ? lengthOnLine(doc, y) : radiusOnCircle(doc, y);
        doc.list.Insert(d);
        d->Regen();
        doc.dims.push_back(d);
        // The bare text is of the kind the dimension's own texts are.
        const TextClass* value = d->GetTextPtr(DIMEN_ItemValue);
        auto t = std::make_unique<TextClass>(Pt3D(0, y, 0));
        t->SetTextType(TEXT_StickFont);
        t->SetKind(value != nullptr ? static_cast<unsigned char>(value->GetKind()) : static_cast<unsigned char>(TEXT_KindPlane));
        t->SetHeight(gDimenData.textHeight, 1);
        t->SetText(value != nullptr && value->GetText() != nullptr ? value->GetText() : label);
        doc.texts.push_back(std::move(t));
    }
}

void run(benchmark::State& state, long annotatingEvery, bool changeUnits)
{
    setUp();
    const long n = state.range(0);
    Document doc;
    fill(doc, n, annotatingEvery);
    EntListClass* saved = thelist;
    thelist = &doc.list;
    std::vector<double> regens, units, texts;
    short unit = 1;
    bench::timeRegens(state, doc.dims, doc.texts, regens, texts, [&] {
        if (!changeUnits) return;
        // Inches and millimetres in turn: every measuring dimension takes
        // the new unit.
        unit = unit == 1 ? 4 : 1;
        prefs->unitGroup->UnitType = unit;
        const Clock::time_point t0 = Clock::now();
        DIMEN_UnitsChange();
        units.push_back(msSince(t0));
    });
    thelist = saved;
    for (DimenClass* d : doc.dims)
        if (d->NumDisplayPts() == 0) {
            state.SkipWithError("a dimension has no display points");
            break;
        }
    const double text = bench::countRegens(state, regens, texts);
    if (changeUnits) {
        state.counters["units_ms"] = median(units);
        state.counters["units_per_text"] = median(units) / text;
    }
    doc.list.FreeList(1);
}

void BM_DimensionKinds(benchmark::State& state) { run(state, 10, true); }
void BM_AnnotatingKinds(benchmark::State& state) { run(state, 1, false); }

}  // namespace

BENCHMARK(BM_DimensionKinds)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(11);
BENCHMARK(BM_AnnotatingKinds)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(11);

BENCHMARK_MAIN();
