// The selection tool's dispatch by palette option.
#include "tools/selection/selection_tool.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/window_hooks.h"
#include "entities/core/entity_hooks.h"
#include "input/seltool_fixture.h"
#include "ui/dialog.h"

namespace {

// The palettes as the test sets them, and every action run, in order.
struct SelToolPalette {
    short option = 0, sub = 0;
    short tool = 0, toolSub = 0;
    std::vector<std::string> ran;
    // Actions run before the test ends the tool by choosing another one.
    int turns = 1;
};
SelToolPalette* gPalette = nullptr;

void ranAction(const char* what)
{
    gPalette->ran.push_back(what);
    if (--gPalette->turns <= 0) NewOption = 1;
}

class SelToolDispatch : public seltool_testing::SelToolTest {
protected:
    void SetUp() override
    {
        SelToolTest::SetUp();
        gPalette = &palette;
        SelectionToolHooks& h = ENTSEL_SelectionToolHooks();
        h = SelectionToolHooks{};
        h.selectOption = [](short* o, short* s) {
            *o = gPalette->option;
            *s = gPalette->sub;
        };
        h.setSelectOption = [](short o, short s) {
            gPalette->ran.push_back("option " + std::to_string(o) + "," + std::to_string(s));
            gPalette->option = o;
            gPalette->sub = s;
        };
        h.toolsOption = [](short* o, short* s) {
            *o = gPalette->tool;
            *s = gPalette->toolSub;
        };
        h.modify = [] { ranAction("modify"); };
        h.eyeDrop = [] { ranAction("eye dropper"); };
        h.modifyDeepSelect = [] { ranAction("deep select"); };
        // The placeholder tool shows its instruction, then waits for a new tool.
        DLGC_Hooks().promptMessage = [](short kind, short, const char*) {
            if (kind == 1) ranAction("placeholder");
        };
    }
    void TearDown() override
    {
        ENTSEL_SelectionToolHooks() = SelectionToolHooks{};
        gPalette = nullptr;
        DLGC_Hooks().promptMessage = nullptr;
        SelToolTest::TearDown();
    }
    SelToolPalette palette;
};

} // namespace

TEST_F(SelToolDispatch, EachOptionRunsItsToolUntilANewToolIsChosen)
{
    // The option tools return to the loop, which runs them again; the
    // placeholder waits itself until a new tool is chosen.
    struct Case {
        short option;
        const char* tool;
        int turns;
    };
    const Case cases[] = {
        {0, "modify", 3}, {1, "eye dropper", 3}, {2, "deep select", 3}, {3, "placeholder", 1}, {-1, "placeholder", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        palette = SelToolPalette{};
        palette.option = c.option;
        palette.turns = c.turns;
        NewOption = 0;
        ENTSEL_uio();
        EXPECT_EQ(palette.ran, std::vector<std::string>(static_cast<size_t>(c.turns), c.tool));
    }
}

TEST_F(SelToolDispatch, WithoutItsPalettesTheToolRunsTheStandardSelection)
{
    ENTSEL_SelectionToolHooks().selectOption = nullptr;
    ENTSEL_uio();
    EXPECT_EQ(palette.ran, (std::vector<std::string>{"modify"}));
}

TEST_F(SelToolDispatch, DeepSelectIsCurrentOnlyInTheSelectionToolsDeepOption)
{
    struct Case {
        short tool, option;
        bool deep;
    };
    const Case cases[] = {{0, 2, true}, {0, 0, false}, {0, 1, false}, {3, 2, false}, {1, 0, false}};
    for (const Case& c : cases) {
        palette.tool = c.tool;
        palette.option = c.option;
        EXPECT_EQ(ENTSEL_DeepSelectIsCurrentTool(), c.deep) << c.tool << "/" << c.option;
    }
}

TEST_F(SelToolDispatch, TheFirstOptionsOneShotActionSelectsAllAndHandsThePaletteBack)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = line(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    palette.option = ENTSEL_OptionSelect;
    palette.sub = 1;
    ENTSEL_uio();
    EXPECT_EQ(tabled(), (std::vector<EntData*>{a, b}));
    EXPECT_EQ(a->m_flags.selected, 1);
    EXPECT_EQ(b->m_flags.selected, 1);
    // Select-all tells the loop that the selection is complete.
    EXPECT_EQ(NewOption, 101);
    EXPECT_EQ(palette.ran, (std::vector<std::string>{"option 0,0"}));
}
