// Speed of the Edit Object dialog's point list over a spline and a free
// polygon of 10,000 and 100,000 points: filling the list (beside its floor,
// the bare formatting of the same numbers and one setting of the rows of a
// host list; target: the fill of 100,000 points at most 1.3x its floor), an
// Apply of one moved point, and a move from one row to the next.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/string_utils.h"
#include "bench_edit_object_session.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "dialogs/edit_object/polygon_page.h"
#include "dialogs/edit_object/spline_pages.h"
#include "document/undo.h"
#include "entities/curves/bspline.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/polygon.h"
#include "host/controls.h"
#include "input/selection.h"
#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "ui/control_pages.h"
#include "ui/list_controls.h"

namespace {

std::vector<Pt3D> wave(long n)
{
    std::vector<Pt3D> pts;
    pts.reserve(size_t(n));
    for (long i = 0; i < n; ++i)
        pts.emplace_back(double(i) * 0.013, 0.5 * double(i % 7), 0.001 * double(i % 3));
    return pts;
}

struct Session : bench::EditObjectSession {
    Session()
    {
        CURVE_InstallHooks();
        UNDO_InstallHooks();
        for (long n : {10000L, 100000L}) {
            const std::vector<Pt3D> pts = wave(n);
            // The through-points and their two tangent handles; the page
            // lists the points as they are, no curve is needed for that.
            auto* s = new BSplClass(pts.data(), n, BSPL_THROUGH);
            doc.Insert(s);
            splines.push_back(s);
            std::vector<Pt3D> closed = pts;
            closed.push_back(pts.front());
            auto* p = new PolyClass();
            p->AssignPts(closed.data(), long(closed.size()));
            p->Kind(5);
            doc.Insert(p);
            polygons.push_back(p);
        }
        DLG_EditEntity(1);
    }
    ~Session() { close(); }
    EntData* object(bool polygon, long n) const
    {
        const size_t i = n == 10000 ? 0 : 1;
        return polygon ? static_cast<EntData*>(polygons[i]) : static_cast<EntData*>(splines[i]);
    }
    // The object alone selected and its page current; the page.
    qozPointListPage* show(bool polygon, long n)
    {
        EntData* e = object(polygon, n);
        if (shown != e) {
            selection.DeSelect(0);
            selection.SelectOne(e, 0, 1, 0);
            DLG_EntEditUpdate(0);
            shown = e;
        }
        for (long i = 0; i < pTheEntEditDlg->PageCount(); ++i) {
            auto* page = dynamic_cast<qozPointListPage*>(pTheEntEditDlg->PageAt(i));
            if (page != nullptr && page->QryShowIt() &&
                (dynamic_cast<qozPolygonEditPage*>(page) != nullptr) == polygon) {
                // The user clicks the geometry tab, the first: the list's
                // events go to its page.
                qozTabPgMgrControl* tab = pTheEntEditDlg->getTabPageMgr();
                SYS_SetCurTabItem(tab->GetSysObj(), 1);
                qozEventTabSet changed(EVT_TAB_CHANGED, tab);
                pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, qozEntEditDlgC::kTabId, changed);
                return page;
            }
        }
        return nullptr;
    }

    std::vector<BSplClass*> splines;
    std::vector<PolyClass*> polygons;
    EntData* shown = nullptr;
};

Session& session()
{
    static Session s;
    return s;
}

// The user chooses a row of the page's list.
void chooseRow(qozPointListPage& page, unsigned row)
{
    auto* list = page.Points().List();
    list->SetCurItem(row);
    qozEventList picked(EVT_LIST_SELCHANGE, list);
    pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, page.ListId(), picked);
}

// The point list page over the benchmark's object (a polygon where its
// second argument is 1) of its number of points, shown; none, with the
// benchmark marked skipped, where the page does not show.
qozPointListPage* pageFor(benchmark::State& state)
{
    qozPointListPage* page = session().show(state.range(1) != 0, state.range(0));
    if (page == nullptr) state.SkipWithError("no point list page");
    return page;
}

// The point counts of the benchmarks over both kinds of object: 10,000 and
// 100,000 points of a spline (0) and of a polygon (1).
void pointsOfBoth(benchmark::internal::Benchmark* b)
{
    b->Args({10000, 0})->Args({100000, 0})->Args({10000, 1})->Args({100000, 1});
}

void BM_FillPointList(benchmark::State& state)
{
    qozPointListPage* page = pageFor(state);
    if (page == nullptr) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(page->Manage());
    unsigned rows = 0;
    page->Points().List()->GetItemCount(&rows);
    state.SetLabel(std::to_string(rows) + " rows");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillPointList)
    ->Apply(pointsOfBoth)
    ->Unit(benchmark::kMillisecond);

// The floor of a fill: the three numbers of each row formatted and joined,
// and the rows given to a host list at once.
void BM_BareFormatAndRows(benchmark::State& state)
{
    Session& s = session();
    EntData* e = s.object(false, state.range(0));
    host::ControlSet set;
    host::Control* list = &set.add(host::ControlKind::List, 1, host::Rect::fromSize(10, 10, 300, 402));
    const long n = state.range(0);
    for (auto _ : state) {
        std::vector<std::string> rows;
        rows.reserve(size_t(n));
        for (long i = 0; i < n; ++i) {
            const Pt3D p = e->GetPts(i);
            char x[40], y[40], z[40];
            STR_Format(p.x, x, 32, 0, 0);
            STR_Format(p.y, y, 32, 0, 0);
            STR_Format(p.z, z, 32, 0, 0);
            std::string row;
            row.append(x).append(", ").append(y).append(", ").append(z);
            rows.push_back(std::move(row));
        }
        set.setRows(*list, std::move(rows));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BareFormatAndRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One point moved and applied, as the dialog's Apply runs the page: its undo
// record, the comparison of every point and the one write. The refresh
// after it is left out, and the list is filled once before the turns: each
// Apply leaves the page's records equal to the object's points, as a refill
// would, and a refill of 100,000 rows untimed in every turn made the case
// take its many turns in minutes.
void BM_ApplyOnePoint(benchmark::State& state)
{
    Session& s = session();
    const bool polygon = state.range(1) != 0;
    qozPointListPage* page = pageFor(state);
    if (page == nullptr) return;
    EntData* e = s.object(polygon, state.range(0));
    const unsigned row = 7;
    double x = 100;
    page->Manage();
    for (auto _ : state) {
        state.PauseTiming();
        chooseRow(*page, row);
        x = x == 100 ? 200 : 100;
        {
            const std::string text = std::to_string(int(x));
            qozControl* field = pTheEntEditDlg->FindControl(polygon ? unsigned(qozPolygonEditPage::kX)
                                                                    : unsigned(qozSplineEditPage::kX));
            field->SetText(text.c_str());
        }
        s.history.InitList("Edit Object", 1);
        state.ResumeTiming();
        page->ApplyChanges();
        state.PauseTiming();
        s.history.CloseList();
        if (std::abs(e->GetPts(row).x - x) > 1e-9) {
            state.SkipWithError("the point was not written");
            break;
        }
        s.history.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ApplyOnePoint)
    ->Apply(pointsOfBoth)
    ->Unit(benchmark::kMicrosecond);

// From one row to the next: the fields read into the point left, the point
// chosen shown, its markers drawn.
void BM_NextRow(benchmark::State& state)
{
    qozPointListPage* page = pageFor(state);
    if (page == nullptr) return;
    page->Manage();
    const unsigned rows = unsigned(state.range(0)) - 2;
    unsigned row = 0;
    for (auto _ : state) {
        row = (row + 1) % rows;
        chooseRow(*page, row);
    }
    if (page->Points().Chosen() != long(row)) state.SkipWithError("the row was not chosen");
}
BENCHMARK(BM_NextRow)
    ->Apply(pointsOfBoth)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
