// Speed of the Edit Object dialog's material faces page on solids of 10,000
// and 100,000 faces (face ids only, not built) carrying three face
// materials, each over every third face: filling the list beside its floor,
// a bare walk of the solid's face ids that formats the same rows and gives
// them to a host list; Select on every row; Apply over them, the other
// materials' faces left with them; and a click on one row beside a plain
// invalidation and redraw of the solid.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/international_strings.h"
#include "bench_explorer_session.h"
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

struct Session : bench::ExplorerDocument {
    Session()
    {
        gSelect = &selection;
        undo = &history;
        CURVE_InstallHooks();
        UNDO_InstallHooks();
        // The take-over question answered No: the other materials keep
        // their faces and every Apply does the same work.
        DLGC_Hooks().messageBox = [](const char*, const char*, short) -> short { return 0; };
        for (long n : {10000L, 100000L}) {
            Set set;
            set.solid = new SolidClass();
            set.solid->m_flags.SetSubType(120);
            for (long i = 0; i < n; ++i)
                set.solid->data.faceIds.push_back(i + 1);
            doc.Insert(set.solid);
            for (int k = 0; k < 3; ++k) {
                auto* m = new qozRenderMaterial(static_cast<const char*>(nullptr));
                m->SetMainMaterial(0);
                for (long i = k; i < n; i += 3)
                    m->FaceList().push_back(int32_t(i + 1));
                set.props[k] = new qozRenderProps(m, -1);
                LINK_AddPCLink(set.solid, set.props[k], LINK_RENDER_PROPS, 0, 1);
                doc.Insert(set.props[k]);
            }
            sets.push_back(set);
        }
        DLG_EditEntity(1);
    }
    ~Session()
    {
        DLG_EditEntity(0);
        selection.DeSelect(0);
        gSelect = nullptr;
        history.Clear();
        undo = nullptr;
    }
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

// A click on one row: its face marked on the solid in place of the last.
void BM_RowClick(benchmark::State& state)
{
    F* page = session().show(state.range(0));
    if (page == nullptr) {
        state.SkipWithError("no page");
        return;
    }
    page->Manage();
    unsigned row = 0;
    for (auto _ : state) {
        faceList()->SetSelection({});
        faceList()->SelectItem(row, 1);
        listEvent();
        row = (row + 7) % unsigned(state.range(0));
    }
}
BENCHMARK(BM_RowClick)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The floor of a click: the solid's screen area invalidated and drawn.
void BM_SolidRedraw(benchmark::State& state)
{
    SolidClass* solid = session().of(state.range(0)).solid;
    for (auto _ : state)
        solid->DrawAllWindows(5);
}
BENCHMARK(BM_SolidRedraw)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
