// Speed of the Edit Object dialog's face and edge lists: a shell and a draft
// of 10,000 and 100,000 face records and a per-edge fillet of as many edge
// records (generated, not built). Filling the list beside its floor, a bare
// walk of the same records that formats the same rows and gives them to a
// host list; the shell's select-all; a typed value folded into the chosen
// rows; and Apply, which writes every changed record.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/international_strings.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "bench_edit_object_session.h"
#include "dialogs/edit_object/blend_pages.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "dialogs/edit_object/shell_pages.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/solid.h"
#include "host/controls.h"
#include "input/selection.h"
#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "ui/control_pages.h"
#include "ui/list_controls.h"

namespace {

enum Kind : int { kShell = 0, kDraft = 1, kBlend = 2 };

// n copies of one record, each with its own id from 1 and a value that
// varies a little.
void fillRecords(SolidClass& s, const SolidMiscClass& model, long n, short valueKind)
{
    s.data.misc = std::make_unique<std::vector<SolidMiscClass>>();
    s.data.misc->reserve(size_t(n));
    for (long i = 0; i < n; ++i) {
        SolidMiscClass r = model;
        r.id = int32_t(i + 1);
        r.SetMiscData(valueKind, 0, 0.1 + 0.001 * double(i % 50));
        s.data.misc->push_back(r);
    }
}

struct Set {
    SolidClass* input = nullptr;
    SolidClass* shell = nullptr;
    SolidClass* draft = nullptr;
    SolidClass* blend = nullptr;
};

struct Session : bench::EditObjectSession {
    Session()
    {
        CURVE_InstallHooks();
        UNDO_InstallHooks();
        for (long n : {10000L, 100000L}) {
            Set set;
            set.input = new SolidClass();
            set.input->m_flags.SetSubType(120);
            for (long i = 0; i < n; ++i)
                set.input->data.faceIds.push_back(i + 1);
            doc.Insert(set.input);

            SolidClass shellModel;
            SHELL_SetFaceProperties(shellModel, 1, 0.1, 0);
            set.shell = new SolidClass();
            set.shell->m_flags.SetSubType(230);
            set.shell->data.values[0] = 0.25;
            // Every other face with its own wall, the rest on the default.
            fillRecords(*set.shell, shellModel.data.misc->front(), n / 2, 4);
            LINK_AddPCLink(set.input, set.shell, LINK_SOLID_SHELL, 0, LINK_CLASS_HISTORY);
            doc.Insert(set.shell);

            SolidClass draftModel;
            TAPER_SetFaceProperties(draftModel, 1, -1, 5);
            set.draft = new SolidClass();
            set.draft->m_flags.SetSubType(231);
            fillRecords(*set.draft, draftModel.data.misc->front(), n, 3);
            doc.Insert(set.draft);

            SolidClass blendModel;
            BLEND_SetEdgeProperties(blendModel, 1, 2, 3, 0.5, 0);
            set.blend = new SolidClass();
            set.blend->m_flags.SetSubType(235);
            set.blend->data.options[3] = 22;
            fillRecords(*set.blend, blendModel.data.misc->front(), n, 1);
            doc.Insert(set.blend);
            sets.push_back(set);
        }
        DLG_EditEntity(1);
    }
    ~Session() { close(); }
    SolidClass* feature(Kind k, long n) const
    {
        const Set& s = sets[n == 10000 ? 0 : 1];
        return k == kShell ? s.shell : k == kDraft ? s.draft : s.blend;
    }
    // The feature alone selected and its page current; the page.
    qozEntEditCtlPage* show(Kind k, long n)
    {
        SolidClass* e = feature(k, n);
        if (shown != e) {
            selection.DeSelect(0);
            selection.SelectOne(e, 0, 1, 0);
            DLG_EntEditUpdate(0);
            shown = e;
            qozTabPgMgrControl* tab = pTheEntEditDlg->getTabPageMgr();
            SYS_SetCurTabItem(tab->GetSysObj(), 1);
            qozEventTabSet changed(EVT_TAB_CHANGED, tab);
            pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, qozEntEditDlgC::kTabId, changed);
        }
        for (long i = 0; i < pTheEntEditDlg->PageCount(); ++i) {
            qozEntEditCtlPage* p = pTheEntEditDlg->PageAt(i);
            const bool ours = k == kShell   ? dynamic_cast<qozSolShellEditPage*>(p) != nullptr
                              : k == kDraft ? dynamic_cast<qozSolDraftEditPage*>(p) != nullptr
                                            : dynamic_cast<qozSolBlendMultiEdgeEditPage*>(p) != nullptr;
            if (ours && p->QryShowIt()) return p;
        }
        return nullptr;
    }

    std::vector<Set> sets;
    EntData* shown = nullptr;
};

Session& session()
{
    static Session s;
    return s;
}

unsigned listOf(Kind k)
{
    return k == kShell ? qozSolShellEditPage::kList : k == kDraft ? qozSolDraftEditPage::kList
                                                                   : qozSolBlendMultiEdgeEditPage::kList;
}

unsigned fieldOf(Kind k)
{
    return k == kShell ? qozSolShellEditPage::kThickness : k == kDraft ? qozSolDraftEditPage::kAngle
                                                                        : qozSolBlendMultiEdgeEditPage::kValue;
}

void listEvent(Kind k)
{
    auto* list = dynamic_cast<qozListControl*>(pTheEntEditDlg->FindControl(listOf(k)));
    qozEventList picked(EVT_LIST_SELCHANGE, list);
    pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, listOf(k), picked);
}

void chooseRow(Kind k, unsigned row)
{
    dynamic_cast<qozListControl*>(pTheEntEditDlg->FindControl(listOf(k)))->SetCurItem(row);
    listEvent(k);
}

// Typing into the field, as the platform reports it to the dialog.
void typeValue(Kind k, const char* text) { SYS_SetText(pTheEntEditDlg->FindControl(fieldOf(k))->GetSysObj(), text); }

void pushSelectAll()
{
    qozEventPushBtn hit(EVT_PUSHBTN_HIT, pTheEntEditDlg->FindControl(qozSolShellEditPage::kSelectAll));
    pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, qozSolShellEditPage::kSelectAll, hit);
}

// The shell's select-all in its "all faces" mode.
void selectAll(qozEntEditCtlPage* page)
{
    auto* shell = static_cast<qozSolShellEditPage*>(page);
    while (shell->SelectAllMode() != 1)
        pushSelectAll();
    pushSelectAll();
}

// The page of the benchmark's kind (its second argument) over its number of
// faces (its first), shown; none, with the benchmark marked skipped, where
// the page does not show.
qozEntEditCtlPage* pageFor(benchmark::State& state)
{
    qozEntEditCtlPage* page = session().show(Kind(state.range(1)), state.range(0));
    if (page == nullptr) state.SkipWithError("no page");
    return page;
}

void BM_FillFaceList(benchmark::State& state)
{
    qozEntEditCtlPage* page = pageFor(state);
    if (page == nullptr) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(page->Manage());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillFaceList)
    ->ArgsProduct({{10000, 100000}, {kShell, kDraft, kBlend}})
    ->Unit(benchmark::kMillisecond);

// The floor of a fill: the feature's records walked, each row formatted as
// the page formats it, and the rows given to a host list at once.
void BM_BareWalk(benchmark::State& state)
{
    Session& s = session();
    const Kind k = Kind(state.range(1));
    SolidClass* f = s.feature(k, state.range(0));
    host::ControlSet set;
    host::Control* list = &set.add(host::ControlKind::List, 1, host::Rect::fromSize(10, 10, 300, 402));
    const std::string face = ISTR_Text(2270), edge = ISTR_Text(2487), radius = ISTR_Text(153);
    const short kind = k == kShell ? 4 : k == kDraft ? 3 : 1;
    for (auto _ : state) {
        std::vector<std::string> rows;
        rows.reserve(size_t(state.range(0)));
        for (const SolidMiscClass& m : *f->data.misc) {
            double v = 0;
            m.GetMiscData(kind, nullptr, &v);
            char value[40], row[300];
            if (k == kDraft)
                STR_FormatAngle(v, 6, value, 32);
            else
                STR_Format(UNIT_ConvertTo(v, -1), value, 32, 1, 0);
            if (k == kBlend)
                std::snprintf(row, sizeof row, "%s_%ld  %s=%s", edge.c_str(), long(m.id), radius.c_str(), value);
            else
                std::snprintf(row, sizeof row, "%s_%04ld  %s", face.c_str(), long(m.id), value);
            rows.emplace_back(row);
        }
        // The shell's faces without a record of their own show its default.
        if (k == kShell)
            for (size_t i = f->data.misc->size(); i < size_t(state.range(0)); ++i) {
                char value[40], row[300];
                STR_Format(UNIT_ConvertTo(f->data.values[0], -1), value, 32, 1, 0);
                std::snprintf(row, sizeof row, "%s_%04ld  %s", face.c_str(), long(i + 1), value);
                rows.emplace_back(row);
            }
        set.setRows(*list, std::move(rows));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareWalk)->ArgsProduct({{10000, 100000}, {kShell, kDraft, kBlend}})->Unit(benchmark::kMillisecond);

// The shell's select-all of every face: the rows chosen, the field merged
// over them and the faces shown selected on the model.
void BM_ShellSelectAll(benchmark::State& state)
{
    Session& s = session();
    qozEntEditCtlPage* page = s.show(kShell, state.range(0));
    if (page == nullptr) {
        state.SkipWithError("no page");
        return;
    }
    page->Manage();
    for (auto _ : state)
        selectAll(page);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShellSelectAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A typed value folded into the chosen rows: every face of the shell, the
// current row of the draft and the blend, at the next selection change.
void BM_FoldTypedValue(benchmark::State& state)
{
    const Kind k = Kind(state.range(1));
    qozEntEditCtlPage* page = pageFor(state);
    if (page == nullptr) return;
    page->Manage();
    if (k == kShell) selectAll(page);
    else chooseRow(k, 3);
    int flip = 0;
    for (auto _ : state) {
        typeValue(k, (flip ^= 1) != 0 ? "0.75" : "0.5");
        if (k == kShell) listEvent(k);
        else chooseRow(k, 3 + unsigned(flip));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FoldTypedValue)->ArgsProduct({{10000, 100000}, {kShell, kDraft, kBlend}})->Unit(benchmark::kMillisecond);

// Apply after a typed value: every face of the shell written, one row of
// the draft and of the blend, each in an undo command of its own.
void BM_ApplyTypedValue(benchmark::State& state)
{
    Session& s = session();
    const Kind k = Kind(state.range(1));
    qozEntEditCtlPage* page = pageFor(state);
    if (page == nullptr) return;
    int flip = 0;
    for (auto _ : state) {
        state.PauseTiming();
        page->Manage();
        if (k == kShell) selectAll(page);
        else chooseRow(k, 3);
        typeValue(k, (flip ^= 1) != 0 ? "0.75" : "0.5");
        s.history.Clear();
        state.ResumeTiming();
        s.history.InitList("apply", 1);
        page->ApplyChanges();
        s.history.CloseList();
        state.PauseTiming();
        s.feature(k, state.range(0))->m_flags.SetRegenDue(0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ApplyTypedValue)
    ->ArgsProduct({{10000, 100000}, {kShell, kDraft, kBlend}})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
