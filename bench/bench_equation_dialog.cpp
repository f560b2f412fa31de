// The equation dialog: painting its grid over 10,000 and 100,000 variables
// beside painting the same rows from a direct index in the same run (only
// the rows in view are found and painted, so both cost the same whatever
// the count); and the loop check with the propagation walk over chains and
// lattices of 10,000 and 100,000 relations, beside a bare breadth-first walk
// of the same graph in a std::unordered_map (within a small factor: each
// name is visited once, however many paths reach it).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bench_screen.h"
#include "base/globals.h"
#include "entities/core/document_context.h"
#include "entities/core/document_variables.h"
#include "entities/core/entity_list.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/draw_hooks.h"
#include "platform/g2d.h"
#include "platform/screen_access.h"
#include "sketch/equation_dialog.h"
#include "sketch/variables.h"
#include "ui/dialog.h"

namespace {

struct Session {
    Session()
    {
        bench::openScreen(screen, 1024, 768);
        SYS_InitInterface();
        DLGC_InstallPlatformHooks();
        thelist = &list;
        varList = &variables;
    }
    ~Session()
    {
        DLG_Equation(0);
        varList = nullptr;
        thelist = nullptr;
        delete globals;
        globals = nullptr;
        platform::useScreen(nullptr);
    }
    host::Screen screen;
    EntListClass list;
    VarListClass variables;
};

void addVariables(long count)
{
    for (long i = 0; i < count; ++i) {
        auto* v = new VarEquation(VAR_KIND_USER);
        std::snprintf(v->name, sizeof v->name, "v%ld", i);
        std::strcpy(v->equation, "1");
        v->equType = 2;
        v->value = double(i);
        DCM_AddVariable(v);
    }
}

// The grid scrolled to its middle, and the paint request of its client.
struct GridBench {
    explicit GridBench(long count)
    {
        addVariables(count);
        DLG_Equation(1);
        _pEquationDlg->Update(0);
        grid = _pEquationDlg->grid;
        grid->SetVScroll(20 * (grid->RowCount() / 2));
        paint.erase = 1;
        grid->GetClientBounds(paint.rect);
    }
    qozGridControl* grid = nullptr;
    qozEventOwnerDraw paint{EVT_OWNERDRAW_PAINT, nullptr};
};

void BM_EquationGridPaint(benchmark::State& state)
{
    Session session;
    GridBench b(state.range(0));
    host::Port* saved = DRAW_CurrentPort();
    DRAW_SetCurrentPort(&SYS_GetDialogPort(_pEquationDlg->GetSysObj())->port());
    // Once before timing, so that the fonts' glyphs are cached for both.
    b.grid->_OnPaint(_pEquationDlg, b.paint);
    for (auto _ : state) {
        b.paint.handled = 0;
        b.grid->_OnPaint(_pEquationDlg, b.paint);
    }
    DRAW_SetCurrentPort(saved);
    state.SetLabel(std::to_string(b.grid->RowCount()) + " rows");
}
BENCHMARK(BM_EquationGridPaint)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// For comparison: the same rows in view drawn with the same calls from a
// plain vector of the variables.
void BM_EquationGridPaintDirectIndex(benchmark::State& state)
{
    Session session;
    GridBench b(state.range(0));
    std::vector<VarEquation*> direct;
    for (long i = 0; i < varList->Count(); ++i) direct.push_back(static_cast<VarEquation*>(varList->At(i)));
    host::Port* saved = DRAW_CurrentPort();
    DRAW_SetCurrentPort(&SYS_GetDialogPort(_pEquationDlg->GetSysObj())->port());
    const qozRect c = b.paint.rect;
    const int first = b.grid->GetVScroll() / 20;
    const int rows = (c.bottom - c.top) / 20 + 1;
    const RGB8 background = b.grid->GetBGrnd();
    b.grid->_OnPaint(_pEquationDlg, b.paint);
    for (auto _ : state) {
        G2D_setRGBcolor(background);
        G2D_rect(2, c.left, c.top, short(c.right + 1), short(c.bottom + 1), 0);
        for (int r = first; r < first + rows && r < int(direct.size()); ++r) {
            const VarEquation* v = direct[size_t(r)];
            const short top = short(c.top + 20 * (r - first));
            for (short left : {b.grid->col0Left, b.grid->col1Left, b.grid->col2Left}) {
                G2D_setRGBcolor(background);
                G2D_rect(2, left, top, short(c.right + 1), short(top + 20), 0);
            }
            G2D_setRGBcolor(G2D_GetShadeColor(3));
            G2D_writes(short(b.grid->col0Left + 6), short(top + 15), v->name);
            G2D_writer(short(b.grid->col1Left + 6), short(top + 15), v->value, 7, 2);
            G2D_writes(short(b.grid->col2Left + 6), short(top + 15), v->equation);
            G2D_setRGBcolor(G2D_GetShadeColor(6));
            G2D_line2d(c.left, short(top + 19), c.right, short(top + 19));
        }
        G2D_line2d(c.left, c.bottom, c.right, c.bottom);
        for (short x : {b.grid->col0Right, b.grid->col1Right, c.right}) G2D_line2d(x, c.top, x, c.bottom);
    }
    DRAW_SetCurrentPort(saved);
    state.SetLabel(std::to_string(direct.size()) + " rows");
}
BENCHMARK(BM_EquationGridPaintDirectIndex)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The relation graphs: a chain (each name uses the next) and a lattice
// (each level's two names use both names of the level below), `relations`
// pairs in all.
struct Graph {
    VarRelations relations;
    std::unordered_map<std::string, std::vector<std::string>> bare;
    std::vector<std::unique_ptr<VarEquation>> vars;
    std::vector<const VarEquation*> users;
    std::string root;
    void add(const std::string& dependent, const std::string& used)
    {
        relations.Add(dependent, used);
        bare[dependent].push_back(used);
    }
    void name(const std::string& n)
    {
        vars.push_back(std::make_unique<VarEquation>(VAR_KIND_USER));
        std::snprintf(vars.back()->name, sizeof vars.back()->name, "%s", n.c_str());
        std::strcpy(vars.back()->equation, "1");
        users.push_back(vars.back().get());
    }
    static Graph chain(long relations)
    {
        Graph g;
        for (long i = 0; i <= relations; ++i) g.name("c" + std::to_string(i));
        for (long i = 0; i < relations; ++i) g.add("c" + std::to_string(i), "c" + std::to_string(i + 1));
        g.root = "c0";
        return g;
    }
    static Graph lattice(long relations)
    {
        Graph g;
        const long levels = relations / 4 + 1;
        for (long l = 0; l < levels; ++l)
            for (const char* s : {"l", "r"}) g.name(s + std::to_string(l));
        for (long l = 0; l + 1 < levels; ++l)
            for (const char* s : {"l", "r"})
                for (const char* b : {"l", "r"}) g.add(s + std::to_string(l), b + std::to_string(l + 1));
        g.root = "l0";
        return g;
    }
};

// The root is what changed: propagation walks to everything that uses it,
// so the walk goes from the far end of the graph.
std::string farEnd(const Graph& g) { return g.users.back()->name; }

void loopCheckAndPropagation(benchmark::State& state, Graph g)
{
    const std::string changed = farEnd(g);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DCM_EquationLoopReport(g.users, g.relations));
        benchmark::DoNotOptimize(g.relations.AllDependentsOf(changed).size());
    }
    state.SetLabel(std::to_string(g.relations.Count()) + " relations");
}

// The bare walks: the loop check's walk from every name and the
// propagation's from the changed one, each a breadth-first search with a
// visited set over the plain map.
void bareWalks(benchmark::State& state, Graph g)
{
    std::unordered_map<std::string, std::vector<std::string>> dependents;
    for (const auto& [d, used] : g.bare)
        for (const std::string& u : used) dependents[u].push_back(d);
    const std::string changed = farEnd(g);
    auto bfs = [](const std::unordered_map<std::string, std::vector<std::string>>& edges, const std::string& from,
                  std::unordered_set<std::string>& seen) {
        std::deque<std::string> queue{from};
        seen.insert(from);
        long visited = 0;
        while (!queue.empty()) {
            const std::string n = queue.front();
            queue.pop_front();
            ++visited;
            const auto it = edges.find(n);
            if (it == edges.end()) continue;
            for (const std::string& m : it->second)
                if (seen.insert(m).second) queue.push_back(m);
        }
        return visited;
    };
    for (auto _ : state) {
        std::unordered_set<std::string> seen;
        long visited = 0;
        for (const VarEquation* v : g.users)
            if (seen.count(v->name) == 0) visited += bfs(g.bare, v->name, seen);
        std::unordered_set<std::string> reached;
        visited += bfs(dependents, changed, reached);
        benchmark::DoNotOptimize(visited);
    }
    state.SetLabel(std::to_string(g.relations.Count()) + " relations");
}

void BM_EquationLoopCheckChain(benchmark::State& state) { loopCheckAndPropagation(state, Graph::chain(state.range(0))); }
void BM_EquationLoopCheckChainBare(benchmark::State& state) { bareWalks(state, Graph::chain(state.range(0))); }
void BM_EquationLoopCheckLattice(benchmark::State& state)
{
    loopCheckAndPropagation(state, Graph::lattice(state.range(0)));
}
void BM_EquationLoopCheckLatticeBare(benchmark::State& state) { bareWalks(state, Graph::lattice(state.range(0))); }
BENCHMARK(BM_EquationLoopCheckChain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EquationLoopCheckChainBare)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EquationLoopCheckLattice)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EquationLoopCheckLatticeBare)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
