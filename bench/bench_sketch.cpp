// Sketches and equations: regenerating a sketch of 10,000 and 100,000 lines
// after its plane moved, beside a bare Modify(2, m) of the same lines; and
// evaluating 10,000 and 100,000 user variables, each using two others by
// name, beside as many bare evaluations of "1+2+3". Both must stay within a
// small factor of their bare counterpart: the sketch's list is kept through
// a set and its links walked once, names are found through an index.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/edition.h"
#include "base/expression.h"
#include "base/globals.h"
#include "base/upcalls.h"
#include "bench_entity.h"
#include "entities/core/document_context.h"
#include "entities/core/document_variables.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/solids/solid.h"
#include "kernel/kernel.h"
#include "sketch/constraint_creation.h"
#include "sketch/relations.h"
#include "sketch/sketch_geometry.h"
#include "sketch/variables.h"

namespace {

struct SketchDocument {
    EntListClass list;
    LayerClass layers{1};
    std::vector<EntData*> lines;
    SolidClass* sketch = nullptr;
    EntData* plane = nullptr;
    explicit SketchDocument(long count)
    {
        BENCH_StartDocument();
        if (globals == nullptr) globals = new GlobalClass;
        thelist = &list;
        layerlist = &layers;
        if (rtiMgr.HasDCM() == 0) rtiMgr.PushRuntimeFlavor(rtiKestro);
        Pt3D n(0, 0, 1), x(1, 0, 0);
        sketch = Create2DSketchEntity(Pt3D(0, 0, 0), n, x, &plane);
        for (long i = 0; i < count; ++i) {
            auto* line = new LineClass(Pt3D(double(i), 0, 0), Pt3D(double(i), 1, 0));
            list.Insert(line);
            LINK_AddPCLink(line, sketch, LINK_SKETCH, 0, 2);
            lines.push_back(line);
        }
    }
    ~SketchDocument()
    {
        layerlist = nullptr;
        list.FreeList(1);
        thelist = nullptr;
    }
    // Moves the plane surface up or down by one: the sketch follows it.
    void movePlane(double dz)
    {
        for (long i = 0; i < plane->GetNumDefPts(); ++i) plane->SetPts(i, plane->GetPts(i) + Pt3D(0, 0, dz));
    }
};

void BM_SketchRegen(benchmark::State& state)
{
    SketchDocument doc(state.range(0));
    double dz = 1.0;
    for (auto _ : state) {
        doc.movePlane(dz);
        benchmark::DoNotOptimize(DCM_SketchRegen(doc.sketch, 1));
        dz = -dz;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SketchRegen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BareModify(benchmark::State& state)
{
    SketchDocument doc(state.range(0));
    double dz = 1.0;
    for (auto _ : state) {
        Matrix4 m;
        m.translate(0, 0, dz);
        for (EntData* line : doc.lines) line->Modify(2, m, nullptr);
        dz = -dz;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareModify)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

struct VariableDocument {
    VarListClass variables;
    explicit VariableDocument(long count)
    {
        if (globals == nullptr) globals = new GlobalClass;
        varList = &variables;
        BASE_Upcalls().documentVariable = &DCM_DocumentVariable;
        for (long i = 0; i < count; ++i) {
            auto* v = new VarEquation(VAR_KIND_USER);
            std::snprintf(v->name, sizeof v->name, "V%ld", i);
            if (i < 2) std::strcpy(v->equation, "1");
            // The difference of the two before: the values stay small.
            else std::snprintf(v->equation, sizeof v->equation, "V%ld-V%ld", i - 1, i - 2);
            v->equType = 2;
            variables.AddVariable(v);
        }
        // As a document read holds them: every value and relation known.
        for (long i = 0; i < count; ++i) DCM_EvaluateVariable(static_cast<VarEquation*>(variables.At(i)));
    }
    ~VariableDocument()
    {
        BASE_Upcalls().documentVariable = nullptr;
        varList = nullptr;
    }
};

void BM_EvaluateVariables(benchmark::State& state)
{
    VariableDocument doc(state.range(0));
    for (auto _ : state)
        for (long i = 0; i < doc.variables.Count(); ++i)
            benchmark::DoNotOptimize(DCM_EvaluateVariable(static_cast<VarEquation*>(doc.variables.At(i))));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EvaluateVariables)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BareEvaluations(benchmark::State& state)
{
    if (globals == nullptr) globals = new GlobalClass;
    for (auto _ : state)
        for (long i = 0; i < state.range(0); ++i) {
            const char* end = nullptr;
            double v = 0;
            benchmark::DoNotOptimize(EXPEVAL_Expression("1+2+3", &end, &v, false));
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareEvaluations)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
