// Speed of the tree control with 1,000 and with 100,000 open rows in the
// same run: a paint of the visible rows and an arrow-key step must cost
// about the same in both (a walk over the rows above the selection per
// question would grow a hundred times), nor opening or closing a branch of
// the same size, whose rows alone are laid out.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_screen.h"
#include "base/globals.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/draw_hooks.h"
#include "platform/screen_access.h"
#include "ui/dialog.h"
#include "ui/tree_control.h"

namespace {

struct Session {
    Session()
    {
        bench::openScreen(screen, 1024, 768);
        SYS_InitInterface();
        DLGC_InstallPlatformHooks();
    }
    ~Session()
    {
        delete globals;
        globals = nullptr;
        platform::useScreen(nullptr);
    }
    host::Screen screen;
};

// A tree of groups of 99 objects each, all open; `rows` rows in all.
struct TreeBench {
    explicit TreeBench(long rows) : dialog(100, "Tree", {100, 100, 499, 599}, 0, 0, "Tree Bench")
    {
        tree = new qozTreeControl(&dialog, 101, 0, {10, 10, 389, 489});
        dialog.AddControl(tree);
        for (long g = 0; g < rows / 100; ++g) {
            qozTreeItem* group = tree->Add(new qozTreeItem(("Group " + std::to_string(g)).c_str()));
            for (int i = 0; i < 99; ++i)
                group->AddToSubTree(new qozTreeItem(("Object " + std::to_string(i)).c_str()));
            group->OpenSubTree(1);
        }
        dialog.Manage();
        tree->UpdateScrollBars(1);
        // The middle of the tree, as a user who scrolled there.
        middle = tree->GetNthItem(unsigned(tree->RowCount() / 2));
        tree->SetCurSelect(middle);
        tree->SetTopItem(middle);
    }
    void key(unsigned char code)
    {
        qozEvent e(EVT_KEYDOWN, EVTGRP_MOUSEKEY);
        e.key = static_cast<char>(code);
        e.source = tree->GetSysObj();
        dialog.SysDispatchEvent(&dialog, tree->GetId(), e);
    }
    qozDialog dialog;
    qozTreeControl* tree;
    qozTreeItem* middle = nullptr;
};

void BM_TreePaintVisibleRows(benchmark::State& state)
{
    Session session;
    TreeBench b(state.range(0));
    host::Port* saved = DRAW_CurrentPort();
    DRAW_SetCurrentPort(&SYS_GetDialogPort(b.dialog.GetSysObj())->port());
    qozEventOwnerDraw paint(EVT_OWNERDRAW_PAINT, b.tree);
    paint.erase = 1;
    b.tree->GetClientBounds(paint.rect);
    for (auto _ : state) {
        paint.handled = 0;
        b.tree->HandleEvent(&b.dialog, paint);
    }
    DRAW_SetCurrentPort(saved);
    state.SetLabel(std::to_string(b.tree->RowCount()) + " rows");
}
BENCHMARK(BM_TreePaintVisibleRows)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// One arrow key: the selection moves a row (down, then up, in turn), the
// two rows are repainted on the dialog.
void BM_TreeArrowKeyStep(benchmark::State& state)
{
    Session session;
    TreeBench b(state.range(0));
    bool down = true;
    for (auto _ : state) {
        b.key(down ? TREE_KEY_DOWN : TREE_KEY_UP);
        down = !down;
    }
    state.SetLabel(std::to_string(b.tree->RowCount()) + " rows");
}
BENCHMARK(BM_TreeArrowKeyStep)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Closing and opening a group of 99 rows: only its rows are laid out.
void BM_TreeToggleBranch(benchmark::State& state)
{
    Session session;
    TreeBench b(state.range(0));
    qozTreeItem* group = b.middle->GetParentItem() ? b.middle->GetParentItem() : b.middle;
    for (auto _ : state) {
        group->OpenSubTree(group->IsOpen() ? 0 : 1);
        benchmark::DoNotOptimize(b.tree->RowCount());
    }
}
BENCHMARK(BM_TreeToggleBranch)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// For comparison: one row question answered by walking the visible rows from
// the top to the middle row, as the control would without its row layout.
void BM_TreeRowWalkFromTop(benchmark::State& state)
{
    Session session;
    TreeBench b(state.range(0));
    struct UntilIter : qozIter {
        bool Item(void* item, void*) override
        {
            ++passed;
            return item != wanted;
        }
        const void* wanted = nullptr;
        long passed = 0;
    };
    for (auto _ : state) {
        UntilIter walk;
        walk.wanted = b.middle;
        b.tree->TreeCtrlData().Iterate(walk, nullptr, 1, 0);
        benchmark::DoNotOptimize(walk.passed);
    }
}
BENCHMARK(BM_TreeRowWalkFromTop)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
