// Speed of the Edit Object dialog's material faces page on solids of 10,000
// and 100,000 faces carrying three face materials, each over every third
// face: filling the list beside its floor, a bare walk of the solid's face
// ids that formats the same rows and gives them to a host list; Select on
// every row; Apply over them, the other materials' faces left with them; and
// a click on one row beside a plain invalidation and redraw of the solid.
//
// The solids are drawn, shaded, in an offscreen OpenGL drawing window of
// 1340 x 800: each is a grid of unit squares, its faces, with the facets of
// two triangles a square and an edge curve on every side of a square
// carrying the ids of the faces on both sides (shared between neighbours),
// so that a face marked on the solid draws its edges in the select colour.
// Only the solid being measured is shown. A click and a plain redraw both
// end in the same repaint of the window: the window's kept opaque pass is
// drawn again, and the solid's marked faces over it (a change of the marks
// alone keeps the pass).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/international_strings.h"
#include "base/edition.h"
#include "base/prefs.h"
#include "bench_bare_compare.h"
#include "bench_offscreen_window.h"
#include "display/line_drawing.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "display/view.h"
#include "entities/core/colour_table.h"
#include "entities/core/select_records.h"
#include "entities/curves/line.h"
#include "entities/solids/solid_install.h"
#include "kernel/kernel.h"
#include "support/temp_home.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "dialogs/edit_object/material_pages.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid.h"
#include "host/controls.h"
#include "input/selection.h"
#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "ui/control_pages.h"
#include "ui/dialog.h"
#include "ui/list_controls.h"

namespace {

using F = qozMaterialFaceEditPage;

struct Set {
    SolidClass* solid = nullptr;
    qozRenderProps* props[3] = {};
};

constexpr int kWidth = 1340;
constexpr int kHeight = 800;

// The grid solid of `n` unit square faces, `side` to a row.
SolidClass* gridSolid(long n)
{
    const long side = long(std::ceil(std::sqrt(double(n))));
    const long rows = (n + side - 1) / side;
    auto* solid = new SolidClass();
    solid->m_flags.SetSubType(120);
    solid->data.regenBusy = 1;  // the display data stand as made here
    solid->ReallocSolid(1, 0, 0, 0);
    for (long f = 0; f < n; ++f) {
        const double x = double(f % side), y = double(f / side);
        solid->data.faceIds.push_back(f + 1);
        long v[4];
        solid->AddVertex(1, x, y, 0, &v[0]);
        solid->AddVertex(1, x + 1, y, 0, &v[1]);
        solid->AddVertex(1, x + 1, y + 1, 0, &v[2]);
        solid->AddVertex(1, x, y + 1, 0, &v[3]);
        solid->AddFacet(1, v[0], v[1], v[2], -1, 0, 0, 0, -1);
        solid->AddFacet(1, v[0], v[2], v[3], -1, 0, 0, 0, -1);
    }
    // The facets are current: they are drawn as they stand.
    solid->data.facetDue = 0;
    // The face at column i of row j, 0 past the grid.
    const auto face = [&](long i, long j) -> long {
        if (i < 0 || i >= side || j < 0 || j >= rows) return 0;
        const long f = j * side + i;
        return f < n ? f + 1 : 0;
    };
    long edge = 1;
    const auto addEdge = [&](Pt3D a, Pt3D b, long first, long second) {
        if (first == 0) std::swap(first, second);
        if (first == 0) return;
        auto* line = new LineClass(a, b);
        line->Ids() = EdgeCurveIds{edge++, first, second};
        line->CalcExtents(17);
        solid->data.edgeCurves.Append(line);
    };
    for (long j = 0; j <= rows; ++j)
        for (long i = 0; i <= side; ++i) {
            const double x = double(i), y = double(j);
            addEdge(Pt3D(x, y, 0), Pt3D(x + 1, y, 0), face(i, j - 1), face(i, j));
            addEdge(Pt3D(x, y, 0), Pt3D(x, y + 1, 0), face(i - 1, j), face(i, j));
        }
    return solid;
}

long facetCount(const SolidClass* solid)
{
    long count = 0;
    for (long i = 0; solid->data.facets != nullptr && i < solid->data.facets->NumFaces(); ++i)
        count += solid->data.facets->FaceAt(i)->NumFacets();
    return count;
}

// A home of its own, made before the window's globals.
struct Home {
    testing_support::TempHome home;
};

struct Session : Home, BenchOffscreenWindow {
    Session()
        : BenchOffscreenWindow(kWidth, kHeight, [] {
              SYS_InitInterface();
              DLGC_InstallPlatformHooks();
              rtiMgr.PushRuntimeFlavor(rtiKestro);
              rgbTable = new RGBTableClass();
              installShadedDrawing();
              SOLIDS_InstallHooks();
              layerlist = new LayerClass(1);
              RenderOptions = new RenderClass(false);
              plainWhiteBackground();
          })
    {
        gSelect = &selection;
        undo = &history;
        CURVE_InstallHooks();
        UNDO_InstallHooks();
        // The take-over question answered No: the other materials keep
        // their faces and every Apply does the same work.
        DLGC_Hooks().messageBox = [](const char*, const char*, short) -> short { return 0; };
        view->MakeView(7, 0);
        view->m_flags.SetSubType(7);
        view->SetWinLimits(0, 0, short(kWidth), short(kHeight));
        for (long n : {10000L, 100000L}) {
            Set set;
            set.solid = gridSolid(n);
            set.solid->m_flags.shown = 0;
            m_doc.Insert(set.solid);
            for (int k = 0; k < 3; ++k) {
                auto* m = new qozRenderMaterial(static_cast<const char*>(nullptr));
                m->SetMainMaterial(0);
                for (long i = k; i < n; i += 3)
                    m->FaceList().push_back(int32_t(i + 1));
                set.props[k] = new qozRenderProps(m, -1);
                LINK_AddPCLink(set.solid, set.props[k], LINK_RENDER_PROPS, 0, 1);
                m_doc.Insert(set.props[k]);
            }
            sets.push_back(set);
        }
        open3D();
        DLG_EditEntity(1);
    }
    ~Session() override
    {
        DLG_EditEntity(0);
        selection.DeSelect(0);
        gSelect = nullptr;
        history.Clear();
        undo = nullptr;
        delete rgbTable;
        rgbTable = nullptr;
        rtiMgr.PopRuntimeFlavor();
    }
    // The solid of `n` faces alone shown, the view fitted round it; true
    // when the window draws.
    bool showSolid(long n)
    {
        if (!ok) return false;
        SolidClass* solid = of(n).solid;
        if (drawn != solid) {
            for (const Set& set : sets) set.solid->m_flags.shown = set.solid == solid ? 1 : 0;
            const long side = long(std::ceil(std::sqrt(double(n))));
            view->UpdateExtents(Pt3D(-1, -1, -10), Pt3D(double(side + 1), double(side + 1), 10));
            drawn = solid;
            solid->m_flags.displayed = 0;
            repaint();
        }
        return solid->m_flags.displayed != 0 && facetCount(solid) == 2 * n;
    }
    void repaint() { view->Repaint(4, 1, 0, nullptr); }
    const Set& of(long n) const { return sets[n == 10000 ? 0 : 1]; }
    // The first face material of the solid alone selected and its page
    // current; the page.
    F* show(long n)
    {
        qozRenderProps* p = of(n).props[0];
        if (shown != p) {
            selection.DeSelect(0);
            SelectInfoStruct record;
            record.ent = p;
            record.kind = PICK_KIND_EXTENTS;
            selection.entsel_AddSelect(0, &record, 1, 1);
            DLG_EntEditUpdate(0);
            shown = p;
            qozTabPgMgrControl* tab = pTheEntEditDlg->getTabPageMgr();
            qozCtlPageMgr& mgr = tab->PageMgr();
            for (long i = 0; i < mgr.PageCount(); ++i)
                if (mgr.PageAt(i)->GetTagLine() == ISTR_Text(5832)) {
                    SYS_SetCurTabItem(tab->GetSysObj(), unsigned(i + 1));
                    qozEventTabSet changed(EVT_TAB_CHANGED, tab);
                    pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, qozEntEditDlgC::kTabId, changed);
                }
        }
        for (long i = 0; i < pTheEntEditDlg->PageCount(); ++i)
            if (auto* page = dynamic_cast<F*>(pTheEntEditDlg->PageAt(i));
                page != nullptr && page->QryShowIt())
                return page;
        return nullptr;
    }

    SelectClass selection;
    UndoList history;
    std::vector<Set> sets;
    EntData* shown = nullptr;
    SolidClass* drawn = nullptr;
};

Session& session()
{
    static Session s;
    return s;
}

qozListControl* faceList()
{
    return dynamic_cast<qozListControl*>(pTheEntEditDlg->FindControl(F::kList));
}

void listEvent()
{
    qozEventList picked(EVT_LIST_SELCHANGE, faceList());
    pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, F::kList, picked);
}

void selectRows(const std::vector<char>& rows)
{
    faceList()->SetSelection(rows);
    listEvent();
}

void push(unsigned id)
{
    qozEventPushBtn hit(EVT_PUSHBTN_HIT, pTheEntEditDlg->FindControl(id));
    pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, id, hit);
}

void BM_FillMaterialFaces(benchmark::State& state)
{
    F* page = session().show(state.range(0));
    if (page == nullptr) {
        state.SkipWithError("no page");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(page->Manage());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillMaterialFaces)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The floor of a fill: the solid's face ids walked, each looked up in the
// material's faces and its row formatted as the page formats it, the rows
// given to a host list at once.
void BM_BareWalk(benchmark::State& state)
{
    const Set& set = session().of(state.range(0));
    host::ControlSet controls;
    host::Control* list = &controls.add(host::ControlKind::List, 1, host::Rect::fromSize(10, 10, 300, 402));
    const std::string face = ISTR_Text(2270);
    const std::vector<int32_t>& covered = set.props[0]->GetMaterial()->FaceList();
    for (auto _ : state) {
        const std::unordered_set<long> on(covered.begin(), covered.end());
        std::vector<std::string> rows;
        rows.reserve(set.solid->data.faceIds.size());
        char row[128];
        for (long id : set.solid->data.faceIds) {
            std::snprintf(row, sizeof row, "%s_%04ld  %s", face.c_str(), id,
                          on.count(id) != 0 ? "On" : "Off");
            rows.emplace_back(row);
        }
        controls.setRows(*list, std::move(rows));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareWalk)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Every row selected, its face marked on the solid, and Select pushed.
void BM_SelectAllRows(benchmark::State& state)
{
    F* page = session().show(state.range(0));
    if (page == nullptr) {
        state.SkipWithError("no page");
        return;
    }
    page->Manage();
    const std::vector<char> all(size_t(state.range(0)), 1);
    for (auto _ : state) {
        selectRows(all);
        push(F::kSelect);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SelectAllRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Apply with every face turned on: the faces of the other two materials
// are asked about once and stay with them.
void BM_ApplyAllOn(benchmark::State& state)
{
    Session& s = session();
    F* page = s.show(state.range(0));
    if (page == nullptr) {
        state.SkipWithError("no page");
        return;
    }
    const std::vector<char> all(size_t(state.range(0)), 1);
    for (auto _ : state) {
        state.PauseTiming();
        page->Manage();
        selectRows(all);
        push(F::kSelect);
        s.history.Clear();
        state.ResumeTiming();
        s.history.InitList("apply", 1);
        page->ApplyChanges();
        s.history.CloseList();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ApplyAllOn)->Arg(10000)->Arg(100000)->Iterations(20)->Unit(benchmark::kMillisecond);

// The page shown for the solid of the benchmark's size, the solid drawn in
// the window; null (the benchmark ended with the reason) when either fails.
F* shownWithSolid(Session& s, benchmark::State& state)
{
    F* page = s.show(state.range(0));
    if (page == nullptr) {
        state.SkipWithError("no page");
        return nullptr;
    }
    if (!s.showSolid(state.range(0))) {
        state.SkipWithError("no OpenGL, or the solid was not drawn");
        return nullptr;
    }
    return page;
}

// A click on one row: its face marked on the solid in place of the last,
// and the window repainted.
void BM_RowClick(benchmark::State& state)
{
    Session& s = session();
    F* page = shownWithSolid(s, state);
    if (page == nullptr) return;
    page->Manage();
    unsigned row = 0;
    for (auto _ : state) {
        faceList()->SetSelection({});
        faceList()->SelectItem(row, 1);
        listEvent();
        s.repaint();
        row = (row + 7) % unsigned(state.range(0));
    }
    state.counters["edgeCurves"] = double(s.of(state.range(0)).solid->data.edgeCurves.Count());
    state.counters["triangles"] = double(facetCount(s.of(state.range(0)).solid));
}
BENCHMARK(BM_RowClick)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The floor of a click: the solid invalidated and the window repainted, one
// face of the solid marked as the page leaves it.
void BM_SolidRedraw(benchmark::State& state)
{
    Session& s = session();
    if (shownWithSolid(s, state) == nullptr) return;
    SolidClass* solid = s.of(state.range(0)).solid;
    for (auto _ : state) {
        solid->DrawAllWindows(5);
        s.repaint();
    }
}
BENCHMARK(BM_SolidRedraw)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The two above in turns, so that both see the same load: a click on a row
// against the plain redraw that follows it. `ratio` is the median of click
// over redraw in each turn.
void BM_RowClickOverRedraw(benchmark::State& state)
{
    Session& s = session();
    F* page = shownWithSolid(s, state);
    if (page == nullptr) return;
    page->Manage();
    SolidClass* solid = s.of(state.range(0)).solid;
    unsigned row = 0;
    bench::takeTurns(
        state, "click",
        [&] {
            return bench::timeMs([&] {
                faceList()->SetSelection({});
                faceList()->SelectItem(row, 1);
                listEvent();
                s.repaint();
            });
        },
        "redraw",
        [&] {
            const double ms = bench::timeMs([&] {
                solid->DrawAllWindows(5);
                s.repaint();
            });
            row = (row + 7) % unsigned(state.range(0));
            return ms;
        },
        "the click or the redraw failed");
}
BENCHMARK(BM_RowClickOverRedraw)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
