// Speed of the Edit Object dialog's dimension page: the refresh over 1,000
// and 10,000 selected dimensions, and the page's Apply of a new text offset
// to them (regeneration left out), beside a bare loop that records each
// dimension for undo and sets its offset, in one undo command each.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "base/prefs.h"
#include "bench_edit_object_session.h"
#include "dialogs/edit_object/dimension_page.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/linear_dimension.h"
#include "document/undo.h"
#include "entities/core/entity_hooks.h"
#include "entities/curves/curve_install.h"
#include "input/selection.h"
#include "platform/controls.h"

namespace {

constexpr long kDimensions = 10000;

struct Session : bench::EditObjectSession {
    Session()
    {
        userPrefs = std::make_unique<UserPrefs>();
        prefs = userPrefs.get();
        prefs->unitGroup->UnitType = 1; // inches: typed offsets are stored as typed
        CURVE_InstallHooks();
        UNDO_InstallHooks();
        DIMEN_InitDimenStruct(&gDimenData, 3);
        for (long i = 0; i < kDimensions; ++i) {
            auto* d = new HVPDim(&gDimenData);
            d->m_flags.SetSubType(77);
            const double y = 2.0 * double(i);
            const Pt3D pts[3] = {Pt3D(0, y, 0), Pt3D(2, y, 0), Pt3D(1, y + 1, 0)};
            d->AssignPts(pts, 3);
            d->TextOffset(0.1 + 1e-3 * double(i % 7), 1);
            doc.Insert(d);
            dims.push_back(d);
        }
        DLG_EditEntity(1);
    }
    ~Session()
    {
        close();
        prefs = nullptr;
    }
    void select(long n)
    {
        if (n == selected)
            return;
        selection.DeSelect(0);
        for (long i = 0; i < n; ++i)
            selection.SelectOne(dims[size_t(i)], 0, 1, 0);
        selected = n;
    }

    std::unique_ptr<UserPrefs> userPrefs;
    std::vector<DimenClass*> dims;
    long selected = -1;
};

Session& session()
{
    static Session s;
    return s;
}

void BM_DimensionPageRefresh(benchmark::State& state)
{
    Session& s = session();
    s.select(state.range(0));
    for (auto _ : state)
        DLG_EntEditUpdate(0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DimensionPageRefresh)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

qozDimEditPage* dimensionPage()
{
    for (long i = 0; i < pTheEntEditDlg->PageCount(); ++i)
        if (auto* page = dynamic_cast<qozDimEditPage*>(pTheEntEditDlg->PageAt(i)))
            return page;
    return nullptr;
}

// The user types the offset into the page's field.
void typeOffset(const char* text)
{
    qozControl* field = pTheEntEditDlg->FindControl(qozDimEditPage::kTextOffset);
    SYS_SetText(field->GetSysObj(), text);
    qozEventEdit change(EVT_EDIT_TEXTCHANGE, field);
    pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, qozDimEditPage::kTextOffset, change);
}

// The offsets the dimensions start from: several, so that the page's field
// shows blank and a typed offset goes to every dimension.
void resetOffsets(Session& s)
{
    for (size_t i = 0; i < s.dims.size(); ++i)
        s.dims[i]->TextOffset(0.1 + 1e-3 * double(i % 7), 1);
}

void BM_DimensionPageApplyOffset(benchmark::State& state)
{
    Session& s = session();
    s.select(state.range(0));
    DLG_EntEditUpdate(0);
    qozDimEditPage* page = dimensionPage();
    if (page == nullptr || !page->QryShowIt()) {
        state.SkipWithError("the dimension page does not show");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        resetOffsets(s);
        DLG_EntEditUpdate(0);
        typeOffset("0.25");
        state.ResumeTiming();
        s.history.InitList("Edit Object", 1);
        page->ApplyChanges();
        s.history.CloseList();
        state.PauseTiming();
        if (s.history.UndoCount() != 1 || s.dims[0]->TextOffset(1) != 0.25 ||
            s.dims[size_t(state.range(0) - 1)]->TextOffset(1) != 0.25) {
            state.SkipWithError("the offset was not written with its undo command");
            break;
        }
        s.history.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DimensionPageApplyOffset)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The floor of that Apply: each dimension recorded for undo and given the
// offset, in one undo command, after the same untimed preparation (the
// offsets put back and the dialog refreshed), so that both start alike.
void BM_BareUndoAndOffset(benchmark::State& state)
{
    Session& s = session();
    const long n = state.range(0);
    s.select(n);
    for (auto _ : state) {
        state.PauseTiming();
        resetOffsets(s);
        DLG_EntEditUpdate(0);
        state.ResumeTiming();
        const double offset = 0.25;
        s.history.InitList("Offsets", 1);
        for (long i = 0; i < n; ++i) {
            DimenClass* d = s.dims[size_t(i)];
            d->Undo(UNDO_MISC_DATA, 0);
            d->TextOffset(offset, 0);
        }
        s.history.CloseList();
        state.PauseTiming();
        if (s.history.UndoCount() != 1) {
            state.SkipWithError("nothing recorded");
            break;
        }
        s.history.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BareUndoAndOffset)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
