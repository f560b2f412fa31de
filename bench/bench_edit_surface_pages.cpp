// Speed of two Edit Object pages over large selections: the plane page's
// Apply of a typed normal on 1,000 planes (the regeneration not run) beside
// a bare loop turning the same planes by RotateToNormal; and the display
// page filled from, and applied to, a group of 10,000 and of 100,000 solids
// beside a bare recursive walk of the group links reading the same fields.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/math/geometry_utils.h"
#include "bench_edit_object_session.h"
#include "dialogs/edit_object/display_page.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "dialogs/edit_object/surface_geometry_pages.h"
#include "document/undo.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/plane_surface.h"
#include "input/selection.h"
#include "platform/controls.h"
#include "ui/edit_controls.h"

namespace {

constexpr long kPlanes = 1000;

template <class Page>
Page* pageOf()
{
    for (long i = 0; i < pTheEntEditDlg->PageCount(); ++i)
        if (auto* p = dynamic_cast<Page*>(pTheEntEditDlg->PageAt(i)))
            return p;
    return nullptr;
}

void type(unsigned id, const char* text)
{
    qozControl* field = pTheEntEditDlg->FindControl(id);
    SYS_SetText(field->GetSysObj(), text);
    qozEventEdit change(EVT_EDIT_TEXTCHANGE, field);
    pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, id, change);
}

struct Session : bench::EditObjectSession {
    Session()
    {
        for (long i = 0; i < kPlanes; ++i) {
            auto* s = new SurfClass();
            s->m_flags.SetSubType(PSURF_PLANE);
            SurfStruct& p = s->Plane();
            Pt3D x, y;
            const Pt3D n(0, 0, 1);
            GEOMU_AxisFromNormal(n, &x, &y);
            p.planeNormal = p.homeNormal = n;
            p.planeXAxis = p.homeXAxis = x;
            p.planeYAxis = p.homeYAxis = y;
            const Pt3D at(double(i), 0, 0);
            s->AssignPts(&at, 1);
            s->Scale(2);
            doc.Insert(s);
            planes.push_back(s);
        }
        for (long n : {10000L, 100000L})
            groups.push_back(group(n));
        DLG_EditEntity(1);
    }
    ~Session() { close(); }
    GroupClass* group(long members)
    {
        auto* g = new GroupClass();
        for (long i = 0; i < members; ++i) {
            auto* s = new SolidClass();
            s->m_flags.SetSubType(120);
            s->data.isoU = short(i % 3);
            s->data.isoV = 4;
            doc.Insert(s);
            LINK_AddPCLink(s, g, LINK_GROUP, 0, LINK_CLASS_ORDINARY);
            s->SetOwnerKind(2);
        }
        doc.Insert(g);
        return g;
    }
    void select(const std::vector<EntData*>& objects)
    {
        selection.DeSelect(0);
        for (EntData* e : objects) {
            SelectInfoStruct record;
            record.ent = e;
            record.kind = PICK_KIND_EXTENTS;
            record.drawNow = 0;
            selection.entsel_AddSelect(0, &record, 1, 1);
            e->m_flags.SetSelected(1);
        }
        DLG_EntEditUpdate(0);
    }

    // Every plane back on the normal it was made with, so that each run
    // turns the planes by the same angle.
    void levelPlanes()
    {
        for (SurfClass* p : planes)
            p->RotateToNormal(Pt3D(0, 0, 1));
    }

    std::vector<SurfClass*> planes;
    std::vector<GroupClass*> groups;
};

Session& session()
{
    static Session s;
    return s;
}

// The plane page's Apply of a typed normal X of 1 to planes facing Z: each
// turned to (1, 0, 1) normalised, in an undo command of its own.
void BM_PlanePageApply(benchmark::State& state)
{
    Session& s = session();
    s.levelPlanes();
    s.select(std::vector<EntData*>(s.planes.begin(), s.planes.end()));
    auto* page = pageOf<qozSurfPlnEditPage>();
    if (page == nullptr || page->Entities().size() != size_t(kPlanes)) {
        state.SkipWithError("the planes are not on the page");
        return;
    }
    type(qozSurfPlnEditPage::kNormalX, "1");
    for (auto _ : state) {
        s.history.InitList("bench", 1);
        page->ApplyChanges();
        s.history.CloseList();
        state.PauseTiming();
        s.history.Clear();
        s.levelPlanes();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPlanes);
}
BENCHMARK(BM_PlanePageApply)->Unit(benchmark::kMicrosecond);

// The floor: the same planes turned from Z to the same normal.
void BM_BareRotateToNormal(benchmark::State& state)
{
    Session& s = session();
    Pt3D n(1, 0, 1);
    n.normalize();
    for (auto _ : state) {
        state.PauseTiming();
        s.levelPlanes();
        state.ResumeTiming();
        for (SurfClass* p : s.planes)
            p->RotateToNormal(n);
    }
    state.SetItemsProcessed(state.iterations() * kPlanes);
}
BENCHMARK(BM_BareRotateToNormal)->Unit(benchmark::kMicrosecond);

// range(0): 0 for the group of 10,000, 1 for the group of 100,000.
void BM_DisplayPageFill(benchmark::State& state)
{
    Session& s = session();
    GroupClass* g = s.groups[size_t(state.range(0))];
    s.select({g});
    auto* page = pageOf<qozDisplayEditPage>();
    for (auto _ : state) {
        page->Reset();
        page->AddEntity(static_cast<EntData*>(g));
        page->Manage();
    }
    if (!page->QryShowIt())
        state.SkipWithError("the group is not on the page");
    state.SetItemsProcessed(state.iterations() * (state.range(0) == 0 ? 10000 : 100000));
}
BENCHMARK(BM_DisplayPageFill)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

struct BareFields {
    long count = 0;
    long sum = 0;
};

short bareWalk(EntData* e, void* user)
{
    auto* f = static_cast<BareFields*>(user);
    if (e->m_flags.type == ENT_GROUP) {
        LINK_ForEachChild(e, LINK_GROUP, bareWalk, user);
        return 1;
    }
    if (e->m_flags.type == ENT_SOLID) {
        const auto* s = static_cast<SolidClass*>(e);
        f->sum += e->m_transparent + s->data.isoU + s->data.isoV + s->DisplayMethod();
        ++f->count;
    }
    return 1;
}

// The floor of the fill: the group links walked, the same fields read.
void BM_BareGroupWalk(benchmark::State& state)
{
    Session& s = session();
    GroupClass* g = s.groups[size_t(state.range(0))];
    for (auto _ : state) {
        BareFields f;
        LINK_ForEachChild(g, LINK_GROUP, bareWalk, &f);
        benchmark::DoNotOptimize(f.sum);
    }
    state.SetItemsProcessed(state.iterations() * (state.range(0) == 0 ? 10000 : 100000));
}
BENCHMARK(BM_BareGroupWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A typed V count applied to every member of the group.
void BM_DisplayPageApply(benchmark::State& state)
{
    Session& s = session();
    GroupClass* g = s.groups[size_t(state.range(0))];
    s.select({g});
    auto* page = pageOf<qozDisplayEditPage>();
    long v = 5;
    for (auto _ : state) {
        state.PauseTiming();
        page->Reset();
        page->AddEntity(static_cast<EntData*>(g));
        page->Manage();
        type(qozDisplayEditPage::kV, std::to_string(v++ % 20 + 5).c_str());
        state.ResumeTiming();
        s.history.InitList("bench", 1);
        page->ApplyChanges();
        s.history.CloseList();
        state.PauseTiming();
        s.history.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (state.range(0) == 0 ? 10000 : 100000));
}
BENCHMARK(BM_DisplayPageApply)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
