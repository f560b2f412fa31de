// Symbols into a 2-D sink that draws nothing: 10,000 instances of a
// definition of 200 lines beside the same 2,000,000 lines drawn untransformed
// through DSP_DrawLine; the extents and a pick of 1,000 and 10,000 instances
// beside a bare loop that maps the definition's box by each instance's
// matrix; and the manager's list of 500 definitions in a document of 100,000
// entities beside one bare walk of its list.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_silent_drawing.h"
#include "annotation/symbol.h"
#include "annotation/symbol_library.h"
#include "base/globals.h"
#include "display/drawing_outputs.h"
#include "display/line_drawing.h"
#include "display/view.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/core/select_records.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "support/settings_home.h"

namespace {

// Times three jobs on symbols, each paired with a plain loop over comparable data: drawing
// instances, finding extents and picks, and listing definitions. Scene builds one definition from
// linked lines and places instances of it, while ManagerScene fills a long list with lines and
// definitions. Both put their own members behind the global pointers on construction and clear
// them on destruction, so one scene may be alive at a time. Scenes are built before the timing
// loop starts.
constexpr long kMembers = 200;

class Scene {
public:
    explicit Scene(long instances)
    {
        globals = &m_globals;
        m_view.SetWinLimits(0, 0, 1000, 1000);
        curview = &m_view;
        thelist = &m_list;
        CURVE_InstallHooks();
        BENCH_SilentDrawing();
        SYMBOL_NewSymbol(&def, Pt3D(0, 0, 0), "bench");
        for (long i = 0; i < kMembers; ++i) {
            auto* line = new LineClass(Pt3D(i % 20, i / 20, 0), Pt3D(i % 20 + 0.8, i / 20 + 0.5, 0));
            m_list.Insert(line);
            LINK_AddPCLink(line, def, LINK_SYMBOL, 0, 3);
            line->SetOwnerKind(SYMBOL_ParkedOwner);
            line->Regen();
            members.push_back(line);
        }
        // Comes after the members are linked, for the box is to cover them; bareBoxLoop reads it
        // from the definition.
        def->CalcExtents(17);
        for (long i = 0; i < instances; ++i) {
            // Scatters the instances without a random source: instance 26 lands at 962 % 950 = 12
            // and 2626 % 950 = 726, turned by 2 * 45 = 90 degrees. Positions repeat after 950
            // instances, so instance 950 lies on instance 0, but at 270 degrees.
            const Pt3D at(static_cast<double>((i * 37) % 950), static_cast<double>((i * 101) % 950), 0);
            SymbolClass* s = SYMBOL_CreateInstance(def, 1, &at, 0, Pt3D(1, 1, 1), Pt3D(0, 0, (i % 8) * 45.0));
            m_list.Insert(s);
            s->Regen();
            placed.push_back(s);
        }
    }
    ~Scene()
    {
        // The entities go while thelist, the view and globals are still set; the pointers are
        // cleared afterwards.
        m_list.FreeList(1);
        thelist = nullptr;
        DSP_Reset2DCalls();
        curview = nullptr;
        globals = nullptr;
        SYMBOL_ForgetDefinitions();
    }
    SymbolClass* def = nullptr;
    // Neither vector owns its entities: they were inserted in m_list, and FreeList deletes them
    // there.
    std::vector<LineClass*> members;
    std::vector<SymbolClass*> placed;
    EntListClass m_list;

private:
    testing_support::SettingsHome m_settingsHome;
    GlobalClass m_globals;
    ViewClass m_view;
};

void drawInstances(benchmark::State& state)
{
    Scene scene(10000);
    for (auto _ : state)
        for (SymbolClass* s : scene.placed) s->Draw(1);
    state.counters["lines"] = 10000.0 * kMembers;
}

void drawBareLines(benchmark::State& state)
{
    // No instances are needed here, just the definition's lines.
    Scene scene(0);
    kxLineFont pen;
    Pt3D work[2];
    for (auto _ : state)
        for (long i = 0; i < 10000; ++i)
            for (LineClass* l : scene.members) {
                // Copied anew for every draw, so the primitive works on a scratch pair and not on
                // the line's own points.
                work[0] = l->GetPts(0), work[1] = l->GetPts(1);
                DSP_DrawLine(2, work, &pen, 1);
            }
}

void instanceExtentsAndPick(benchmark::State& state)
{
    Scene scene(state.range(0));
    SelectStruct settings;
    // Far from the instances, which are placed between 0 and 949, so the pick is timed on misses.
    double box[4] = {-5000, -5000, -4999, -4999};
    for (auto _ : state) {
        // Starts inside out, so the first instance's extents replace both corners.
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        long hits = 0;
        for (SymbolClass* s : scene.placed) {
            s->GetExtents(2, &lo, &hi);
            hits += s->EntSelect(settings, box, nullptr);
        }
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hits);
    }
}

void bareBoxLoop(benchmark::State& state)
{
    Scene scene(state.range(0));
    const Pt3D dlo = scene.def->Extents()->modelMin, dhi = scene.def->Extents()->modelMax;
    for (auto _ : state) {
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        for (SymbolClass* s : scene.placed) {
            const Matrix4& m = s->Info().transform;
            // The bits of c choose the corner: c = 5 takes the high x, low y and high z. All eight
            // are mapped, because after a rotation any of them may be the outermost.
            for (int c = 0; c < 8; ++c) {
                const Pt3D p = Pt3D(c & 1 ? dhi.x : dlo.x, c & 2 ? dhi.y : dlo.y, c & 4 ? dhi.z : dlo.z) * m;
                lo.x = std::min(lo.x, p.x), lo.y = std::min(lo.y, p.y), lo.z = std::min(lo.z, p.z);
                hi.x = std::max(hi.x, p.x), hi.y = std::max(hi.y, p.y), hi.z = std::max(hi.z, p.z);
            }
        }
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
    }
}

// 500 definitions and their members among 100,000 entities.
class ManagerScene {
public:
    ManagerScene()
    {
        globals = &m_globals;
        thelist = &m_list;
        // 99,500 lines and 500 definitions make up the 100,000.
        for (long i = 0; i < 100000 - 500; ++i) m_list.Insert(new LineClass(Pt3D(i, 0, 0), Pt3D(i, 1, 0)));
        for (long i = 0; i < 500; ++i) {
            SymbolClass* def = nullptr;
            SYMBOL_NewSymbol(&def, Pt3D(0, 0, 0), nullptr);
        }
    }
    ~ManagerScene()
    {
        m_list.FreeList(1);
        thelist = nullptr;
        globals = nullptr;
        SYMBOL_ForgetDefinitions();
    }
    EntListClass m_list;

private:
    testing_support::SettingsHome m_settingsHome;
    GlobalClass m_globals;
};

// Forgetting the definitions in each iteration makes every pass pay for finding them again;
// without it later passes could answer from what the first one gathered.
void managerList(benchmark::State& state)
{
    ManagerScene scene;
    char name[SYMBOL_NameSize], count[32];
    for (auto _ : state) {
        // The document may have changed since the last list.
        SYMBOL_ForgetDefinitions();
        const short n = SYMBOL_CountNames();
        for (short i = 0; i < n; ++i) SYMBOL_GetInfo(i, name, count);
        benchmark::DoNotOptimize(name);
    }
}

void bareWalk(benchmark::State& state)
{
    ManagerScene scene;
    for (auto _ : state) {
        long n = 0;
        // Visits every element and adds the comparison's 0 or 1, so the loop does the same work
        // whatever the type.
        for (EntListElement* el = scene.m_list.GetFirst(); el != nullptr; el = el->Next())
            n += el->Data()->m_flags.type == ENT_SYMBOL;
        benchmark::DoNotOptimize(n);
    }
}

}  // namespace

BENCHMARK(drawInstances)->Unit(benchmark::kMillisecond);
BENCHMARK(drawBareLines)->Unit(benchmark::kMillisecond);
// The same two sizes as bareBoxLoop, so their rows can be set side by side and the growth from
// 1,000 to 10,000 read off each.
BENCHMARK(instanceExtentsAndPick)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(bareBoxLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(managerList)->Unit(benchmark::kMicrosecond);
BENCHMARK(bareWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
