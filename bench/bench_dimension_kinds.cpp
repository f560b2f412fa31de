// Regeneration of measuring dimensions against their bare value texts.
//
// BM_DimensionKinds/<n>: n dimensions in the document, half length
// dimensions along lines at resolution 2 and half radius dimensions on
// circles, each with its parent. In one run, in alternating order: every
// dimension regenerated; the document's units changed (DIMEN_UnitsChange,
// which regenerates every measuring dimension in the new unit); and, as the
// bare reference, n stick-font texts holding the same value strings
// regenerated alone. Counters: the medians (ms) and the ratios regen/text
// and units/text. Target: both at most 4x, at 10,000 and 100,000.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "annotation/text.h"
#include "annotation/text_outlines.h"
#include "base/globals.h"
#include "base/prefs.h"
#include "bench_bare_compare.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/dimension_text.h"
#include "dimensions/length_dimension.h"
#include "dimensions/radial_dimension.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "support/settings_home.h"

namespace {

using bench::Clock;
using bench::median;
double msSince(Clock::time_point t0) { return 1000 * bench::secondsSince(t0); }

void setUp()
{
    static bool done = false;
    if (done) return;
    done = true;
    static const testing_support::SettingsHome home;
    globals = new GlobalClass;
    prefs = new UserPrefs;
    prefs->unitGroup->UnitType = 1;
    TEXT_LoadStickFont();
    DIMEN_InitDimenStruct(&gDimenData, 1);
    gDimenData.font = 32000;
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

void fill(Document& doc, long n)
{
    for (long i = 0; i < n; ++i) {
        const double y = static_cast<double>(i) * 3;
        EntData* parent = nullptr;
        DimenClass* d = nullptr;
        if (i % 2 == 0) {
            auto* line = new LineClass(Pt3D(0, y, 0), Pt3D(10, y, 0));
            auto* length = new LengthDimen(line, Pt3D(1, y, 0), Pt3D(9, y, 0), Pt3D(), Pt3D(0, 0, 1));
            length->m_flags.resolution = 2;
            LINK_AddPCLink(line, length, LENGTH_ParentLink, 0, 1);
            parent = line;
            d = length;
        } else {
            auto* circle = new CircleClass(Pt3D(20, y, 0), 1.0);
            auto* radial = new RadialDimen(&gDimenData);
            const Pt3D on(20.7071, y + 0.7071, 0);
            radial->AssignPts(&on, 1);
            LINK_AddPCLink(circle, radial, RADIAL_ParentLink, 0, 1);
            parent = circle;
            d = radial;
        }
        doc.list.Insert(parent);
        doc.list.Insert(d);
        d->Regen();
        doc.dims.push_back(d);
        auto t = std::make_unique<TextClass>(Pt3D(0, y, 0));
        t->SetTextType(32000);
        t->SetHeight(gDimenData.textHeight, 1);
        t->SetText(d->GetTextPtr(DIMEN_ItemValue) != nullptr ? d->GetTextPtr(DIMEN_ItemValue)->GetText() : "8");
        doc.texts.push_back(std::move(t));
    }
}

void BM_DimensionKinds(benchmark::State& state)
{
    setUp();
    const long n = state.range(0);
    Document doc;
    fill(doc, n);
    EntListClass* saved = thelist;
    thelist = &doc.list;
    std::vector<double> regens, units, texts;
    short unit = 1;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        for (auto& t : doc.texts) t->Regen();
        texts.push_back(msSince(t0));
        t0 = Clock::now();
        for (DimenClass* d : doc.dims) d->Regen();
        regens.push_back(msSince(t0));
        // Inches and millimetres in turn: every measuring dimension takes
        // the new unit.
        unit = unit == 1 ? 4 : 1;
        prefs->unitGroup->UnitType = unit;
        t0 = Clock::now();
        DIMEN_UnitsChange();
        units.push_back(msSince(t0));
    }
    thelist = saved;
    const double text = median(texts);
    state.counters["text_ms"] = text;
    state.counters["regen_ms"] = median(regens);
    state.counters["units_ms"] = median(units);
    state.counters["regen_per_text"] = median(regens) / text;
    state.counters["units_per_text"] = median(units) / text;
    doc.list.FreeList(1);
}

}  // namespace

BENCHMARK(BM_DimensionKinds)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
