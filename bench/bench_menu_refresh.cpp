// The menu bar's refresh after a selection change, on the full bar: the
// pen menus (check groups and a list of 50 pen styles), the text menus
// (clearing and setting the font, size and style checks), the dimension
// menus (the standards list, the linear format rebuilt, a dozen checks)
// and the two font submenus refilled with 250 fonts. Every step finds its
// items by command number through the bar, as the services do.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/edition.h"
#include "base/globals.h"
#include "commands/menu_bar.h"
#include "commands/menus_more.h"
#include "entities/core/pen_styles.h"
#include "platform/fonts.h"
#include "platform/menus.h"

namespace {

struct Setup {
    std::vector<DimStandardEntry> standards;
    Setup()
    {
        globals = new GlobalClass;
        RTI_PushApplicationEdition();
        SYS_InitMenus();
        MENUBAR_BuildMenus();
        gFontTable.Clear();
        gFontTable.Add("System", 0, 0, 0);
        gFontTable.Add("Plotter", 32000, 0, 1);
        for (int i = 0; i < 260; ++i)
            gFontTable.Add(("<OFamily " + std::to_string(i)).c_str(), static_cast<short>(100 + i), 1, i % 90 == 0);
        InitStyleManager();
        const RGB8 red{255, 0, 0};
        for (int i = 0; i < 50; ++i)
            StyleManager->AddStyle(("Style " + std::to_string(i)).c_str(), red, 1.0f + i, 0, 1.0f);
        for (unsigned short i = 1; i <= 20; ++i)
            standards.push_back({i, "Standard " + std::to_string(i)});
        // The bar as it stands in use: both font submenus filled, so every
        // look-up by command number walks past their 500 items.
        MBAR_UpdateFontMenu(MENU_IdFont);
        MBAR_UpdateFontMenu(MENU_IdDimFont);
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

void penRefresh()
{
    MBAR_CheckGroup(MENU_IdColour, MENU_GroupColour, 3);
    MBAR_CheckGroup(MENU_IdFillColour, MENU_GroupColour, 0);
    MBAR_CheckGroup(MENU_IdWeight, MENU_GroupWeight, 102);
    MBAR_CheckGroup(MENU_IdPattern, MENU_GroupPattern, 2);
    MBAR_CheckGroup(MENU_IdArrowheads, MENU_GroupArrowhead, 4);
    MBAR_CheckGroup(MENU_IdFillPattern, MENU_GroupFillPattern, 27);
    menuBar->CheckItem(MENU_IdPen, 6, 1);
    menuBar->CheckItem(MENU_IdPen, 7, 0);
    MBAR_SetPenStyleList();
    menuBar->CheckItem(MENU_IdStyles, 16, 1);
}

void textRefresh()
{
    menuBar->UnCheckAll(MENU_IdFont);
    menuBar->UnCheckAll(MENU_IdTextStyle);
    menuBar->UnCheckAll(MENU_IdTextSize);
    menuBar->CheckItem(MENU_IdFont, 40, 1);
    menuBar->CheckItem(MENU_IdTextSize, 4, 1);
    menuBar->CheckItem(MENU_IdTextStyle, 1, 1);
    for (unsigned item = 5; item <= 7; ++item)
        menuBar->EnableItem(MENU_IdText, item, 1);
}

void dimensionRefresh(const std::vector<DimStandardEntry>& standards)
{
    MBAR_SetDimStandards(standards);
    for (unsigned id : {178u, 179u, 180u, 174u, 195u, 175u, 185u, 163u, 181u, 184u, 176u, 177u})
        menuBar->UnCheckAll(id);
    menuBar->CheckItem(MENU_IdDimFont, 40, 1);
    menuBar->CheckItem(MENU_IdDimSize, 4, 1);
    menuBar->CheckItem(MENU_IdDimStyle, 1, 1);
    menuBar->CheckItem(MENU_IdDimText, 1, 1);
    menuBar->CheckItem(MENU_IdDimAngular, 1, 1);
    menuBar->CheckItem(MENU_IdDimColour, 1, 1);
    menuBar->CheckItem(MENU_IdDimWeight, 1, 1);
    menuBar->CheckItem(MENU_IdDimArrowheads, 2, 1);
    menuBar->CheckItem(MENU_IdWitness, 1, 1);
    menuBar->CheckItem(MENU_IdDimStandards, MENU_DimCustomStandardItem, 1);
    menuBar->EnableItem(MENU_IdDimension, 3, 1);
    menuBar->EnableItem(MENU_IdDimension, 4, 1);
    menuBar->EnableItem(MENU_IdDimension, 5, 0);
    menuBar->DeleteToEnd(MENU_IdLinear, 1);
    MBAR_SetLinear(menuBar->Menu()->FindMenu(MENU_IdLinear), 0);
    menuBar->CheckItem(MENU_IdLinear, 9, 1);
    menuBar->CheckItem(MENU_IdLinear, 3, 1);
    menuBar->CheckItem(MENU_IdDimLinearTol, 1, 1);
}

void BM_PenMenusRefresh(benchmark::State& state)
{
    setup();
    for (auto _ : state)
        penRefresh();
}
BENCHMARK(BM_PenMenusRefresh)->Unit(benchmark::kMicrosecond);

void BM_TextMenusRefresh(benchmark::State& state)
{
    setup();
    for (auto _ : state)
        textRefresh();
}
BENCHMARK(BM_TextMenusRefresh)->Unit(benchmark::kMicrosecond);

void BM_DimensionMenusRefresh(benchmark::State& state)
{
    const Setup& s = setup();
    for (auto _ : state)
        dimensionRefresh(s.standards);
}
BENCHMARK(BM_DimensionMenusRefresh)->Unit(benchmark::kMicrosecond);

// The window code's refill of both font submenus (144 and 178).
void BM_FontMenusRefill250(benchmark::State& state)
{
    setup();
    for (auto _ : state) {
        MBAR_UpdateFontMenu(MENU_IdFont);
        MBAR_UpdateFontMenu(MENU_IdDimFont);
    }
}
BENCHMARK(BM_FontMenusRefill250)->Unit(benchmark::kMicrosecond);

// One selection change: pen, text and dimension menus.
void BM_SelectionChangeRefresh(benchmark::State& state)
{
    const Setup& s = setup();
    for (auto _ : state) {
        penRefresh();
        textRefresh();
        dimensionRefresh(s.standards);
    }
}
BENCHMARK(BM_SelectionChangeRefresh)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
