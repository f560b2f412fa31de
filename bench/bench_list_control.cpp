// Speed of the list control: drawing one screenful of rows and selecting a
// row, for 100 and for 100,000 rows (the cost must not grow with the rows).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/controls.h"
#include "host/port.h"

using namespace host;

namespace {

// Times drawing and row selection on a ControlSet with one focused list of generated names. Each
// benchmark builds the fixture before its timed loop, so making the rows is not measured. The
// fixture keeps the address of the list, which later calls pass back to the set.
struct ListFixture {
    explicit ListFixture(int rows)
    {
        port = Port::create(320, 420);
        list = &set.add(ControlKind::List, 1, Rect::fromSize(10, 10, 300, 402));
        std::vector<std::string> names;
        names.reserve(rows);
        for (int i = 0; i < rows; ++i)
            names.push_back("Feature " + std::to_string(i));
        set.setRows(*list, std::move(names));
        set.setFocus(list);
    }
    ControlSet set;
    std::unique_ptr<Port> port;
    Control* list = nullptr;
};

void BM_DrawScreenfulOfListRows(benchmark::State& state)
{
    ListFixture f(int(state.range(0)));
    // Half of the rows, 50 or 50,000, so that drawing does not start at the top.
    f.set.scrollTo(*f.list, int(state.range(0)) / 2);
    for (auto _ : state)
        f.set.drawControl(*f.port, *f.list);
    state.SetLabel(std::to_string(f.set.visibleRows(*f.list)) + " rows shown");
}
BENCHMARK(BM_DrawScreenfulOfListRows)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_SelectListRow(benchmark::State& state)
{
    ListFixture f(int(state.range(0)));
    int rows = int(state.range(0));
    int row = 0;
    for (auto _ : state) {
        f.set.selectRow(*f.list, row, false);
        // 37 shares no factor with 100 or 100,000, so no row repeats before all had their turn: 0,
        // 37, 74, 11 and so on.
        row = (row + 37) % rows;
    }
}
BENCHMARK(BM_SelectListRow)->Arg(100)->Arg(100000)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
