// Speed of the Edit Object dialog: its refresh over 10,000 and 100,000
// selected lines and over mixed selections of lines and circles of those
// sizes, beside a bare walk of the same selection records that reads each
// line's layer, colour, pen and points; and the attributes page's Apply of a
// colour to 10,000 of 100,000 lines (the refresh after it left out) beside
// the colour command on the same selection, each recording its undo command.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_edit_object_session.h"
#include "dialogs/edit_object/attributes_page.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "document/undo.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/property_commands.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "input/selection.h"
#include "ui/list_controls.h"

namespace {

constexpr long kLines = 100000;

struct Session : bench::EditObjectSession {
    Session()
    {
        CURVE_InstallHooks();
        UNDO_InstallHooks();
        for (long i = 0; i < kLines; ++i) {
            auto* line = new LineClass(Pt3D(double(i), 0, 0), Pt3D(double(i), 1, 0));
            doc.Insert(line);
            lines.push_back(line);
            if (i % 2 == 1) {
                auto* c = new CircleClass(Pt3D(double(i), 5, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.5, 0, 360);
                doc.Insert(c);
                circles.push_back(c);
            }
        }
        DLG_EditEntity(1);
    }
    ~Session() { close(); }
    // n lines, or n objects half lines and half circles.
    void select(long n, bool mixed)
    {
        if (n == selected && mixed == selectedMixed)
            return;
        selection.DeSelect(0);
        ENT_Hooks().selectedCount = nullptr;
        for (long i = 0; i < n; ++i) {
            EntData* e = mixed && i % 2 == 1 ? static_cast<EntData*>(circles[size_t(i / 2)])
                                             : static_cast<EntData*>(lines[size_t(mixed ? i / 2 * 2 : i)]);
            selection.SelectOne(e, 0, 1, 0);
        }
        selected = n;
        selectedMixed = mixed;
    }

    std::vector<LineClass*> lines;
    std::vector<CircleClass*> circles;
    long selected = -1;
    bool selectedMixed = false;
};

Session& session()
{
    static Session s;
    return s;
}

void BM_Refresh(benchmark::State& state)
{
    Session& s = session();
    s.select(state.range(0), state.range(1) != 0);
    for (auto _ : state)
        DLG_EntEditUpdate(0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Refresh)->Args({10000, 0})->Args({100000, 0})->Args({10000, 1})->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

// The floor of a refresh: each selected record's object, its layer, colour,
// pen and points read once.
void BM_BareSelectionWalk(benchmark::State& state)
{
    Session& s = session();
    s.select(state.range(0), false);
    for (auto _ : state) {
        double sum = 0;
        for (long i = 0; i < s.selection.Count(); ++i) {
            EntData* e = s.selection.Record(i).ent;
            if (e == nullptr || e->m_flags.deleted)
                continue;
            const RGB8 c = e->Color();
            sum += e->LayerId() + c.red + e->m_flags.pen.GetWidth() + e->m_flags.pen.GetLineStyle();
            sum += e->GetPts(0).x + e->GetPts(1).y;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareSelectionWalk)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Every tenth line, as the colour command's benchmark selects them.
void selectEveryTenth(Session& s)
{
    s.selection.DeSelect(0);
    for (long i = 0; i < kLines; i += 10)
        s.selection.SelectOne(s.lines[size_t(i)], 0, 1, 0);
    s.selected = -1;
}

void BM_ApplyColour(benchmark::State& state)
{
    Session& s = session();
    selectEveryTenth(s);
    DLG_EntEditUpdate(0);
    qozEntDataEditPage* page = pTheEntEditDlg->CommonPage();
    auto* colours = dynamic_cast<qozDropDownControl*>(pTheEntEditDlg->FindControl(qozEntDataEditPage::kColour));
    // Two colours, neither the one the lines had when the page loaded.
    unsigned loaded = 0;
    colours->GetCurItem(&loaded);
    const unsigned first = loaded == 1 ? 4 : 1, second = loaded == 3 ? 5 : 3;
    unsigned item = first;
    for (auto _ : state) {
        state.PauseTiming();
        item = item == first ? second : first;
        colours->SetCurItem(item);
        qozEventDropDown picked(EVT_LIST_SELCHANGE, colours);
        pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, qozEntDataEditPage::kColour, picked);
        state.ResumeTiming();
        s.history.InitList("Edit Object", 1);
        page->ApplyChanges();
        s.history.CloseList();
        state.PauseTiming();
        const RGB8 wanted = page->Colours()[item].color;
        const RGB8 got = s.lines[0]->Color();
        if (s.history.UndoCount() != 1 || got.red != wanted.red || got.green != wanted.green || got.blue != wanted.blue) {
            fprintf(stderr, "item %u undo %ld got %d %d %d wanted %d %d %d n %zu\n", item, s.history.UndoCount(), got.red, got.green, got.blue, wanted.red, wanted.green, wanted.blue, page->Colours().size());
            state.SkipWithError("the colour was not written with its undo command");
            break;
        }
        s.history.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ApplyColour)->Unit(benchmark::kMillisecond);

void BM_ChangeFieldColour(benchmark::State& state)
{
    Session& s = session();
    selectEveryTenth(s);
    ENT_Hooks().selectedCount = [] { return kLines / 10; };
    uint8_t shade = 0;
    for (auto _ : state) {
        ENT_State().linePen.SetRGB(RGB8{++shade, 1, 1});
        benchmark::DoNotOptimize(ENTLIST_ChangeField(ENT_FIELD_COLOUR, nullptr));
        state.PauseTiming();
        s.history.Clear();
        state.ResumeTiming();
    }
    ENT_Hooks().selectedCount = nullptr;
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ChangeFieldColour)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
