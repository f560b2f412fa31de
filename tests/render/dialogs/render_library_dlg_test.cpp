// The render library browser: the layout that follows the dialog's shape,
// scroll limits, category filters, the grid over a library of a user and
// an installed folder, adding and deleting entries, hover titles and
// tooltips, and the entry points.
#include "render/dialogs/render_library_dlg.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../render_testing.h"
#include "base/ini_file.h"
#include "commands/menus_more.h"
#include "commands/tooltip.h"
#include "entities/core/colour_table.h"
#include "host/screen.h"
#include "library_dialog_testing.h"
#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "platform/event_pump.h"
#include "platform/platform_hooks.h"
#include "platform/tooltips.h"
#include "render/material_spec.h"
#include "render/render_image.h"
#include "render/render_material.h"
#include "render/scene_specs.h"
#include "ui/dialog_answerer.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

namespace fs = std::filesystem;
using library_testing::writeFile;
using RLD = qozRenderLibraryDlgC;

// ---- Plain rules

TEST(RenderLibraryLayout, TheStoredLayoutValueChoosesTheLayout)
{
    const struct {
        const char* value;
        short layout;
    } cases[] = {
        {nullptr, RENLIB_Horizontal}, {"", RENLIB_Horizontal},       {"Horizontal", RENLIB_Horizontal},
        {"H", RENLIB_Horizontal},     {"Vertical", RENLIB_Vertical}, {"horizontal", RENLIB_Vertical},
        {"x", RENLIB_Vertical}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(none)");
        EXPECT_EQ(RENLIBDLG_LayoutOfIni(c.value), c.layout);
    }
}

TEST(RenderLibraryLayout, SizesSnapToWholeCellsWithTheLeastColumnsOrRows)
{
    const struct {
        short layout, height, width;
        short fittedHeight, fittedWidth;
        unsigned short rows, cols;
    } cases[] = {
        // Horizontal: at least five columns, at least one row.
        {RENLIB_Horizontal, 111, 440, 111, 440, 1, 6},
        {RENLIB_Horizontal, 111, 404, 111, 370, 1, 5},
        {RENLIB_Horizontal, 10, 10, 111, 370, 1, 5},
        {RENLIB_Horizontal, 160, 500, 181, 510, 2, 7},
        {RENLIB_Horizontal, 146, 545, 181, 580, 2, 8},
        {RENLIB_Horizontal, 145, 544, 111, 510, 1, 7},
        // Vertical: at least three rows, at least one column.
        {RENLIB_Vertical, 10, 10, 272, 111, 3, 1},
        {RENLIB_Vertical, 400, 200, 412, 181, 5, 2},
        {RENLIB_Vertical, 446, 216, 412, 251, 5, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.layout) + " " + std::to_string(c.height) + "x" +
                     std::to_string(c.width));
        short h = c.height, w = c.width;
        unsigned short rows = 0, cols = 0;
        _CalcHtWdRowsCols(c.layout, h, w, rows, cols);
        EXPECT_EQ(h, c.fittedHeight);
        EXPECT_EQ(w, c.fittedWidth);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(cols, c.cols);
        // A fitted size fits to itself.
        short h2 = h, w2 = w;
        _CalcHtWdRowsCols(c.layout, h2, w2, rows, cols);
        EXPECT_EQ(h2, h);
        EXPECT_EQ(w2, w);
    }
}

TEST(RenderLibraryLayout, TheLayoutFollowsTheShapeAndBack)
{
    short layout = RENLIB_Horizontal, h = 111, w = 440;
    unsigned short rows = 0, cols = 0;
    RENLIBDLG_FitHtWdRowsCols(layout, h, w, rows, cols);
    EXPECT_EQ(layout, RENLIB_Horizontal);
    // Made taller than wide: more rows than columns turns it vertical.
    h = 700;
    w = 200;
    RENLIBDLG_FitHtWdRowsCols(layout, h, w, rows, cols);
    EXPECT_EQ(layout, RENLIB_Vertical);
    EXPECT_EQ(rows, 9);
    EXPECT_EQ(cols, 2);
    EXPECT_EQ(h, 9 * 70 + 62);
    EXPECT_EQ(w, 2 * 70 + 41);
    // Made wide again: fewer rows than columns turns it back.
    h = 250;
    w = 700;
    RENLIBDLG_FitHtWdRowsCols(layout, h, w, rows, cols);
    EXPECT_EQ(layout, RENLIB_Horizontal);
    EXPECT_EQ(cols, 10);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(w, 10 * 70 + 20);
    EXPECT_EQ(h, 3 * 70 + 41);
}

TEST(RenderLibraryLayout, ScrollLimitsByLayout)
{
    const struct {
        short layout;
        unsigned rows, cols, cells;
        unsigned maximum, page, step;
        bool enabled;
    } cases[] = {
        // Every cell fits: 0..1, bars off.
        {RENLIB_Horizontal, 1, 5, 5, 1, 5, 5, false},
        {RENLIB_Vertical, 3, 2, 0, 1, 2, 2, false},
        {RENLIB_Vertical, 3, 2, 6, 1, 2, 2, false},
        // Vertical scrolls by rows of cols cells.
        {RENLIB_Vertical, 3, 2, 7, 2, 6, 2, true},
        {RENLIB_Vertical, 3, 2, 13, 8, 6, 2, true},
        // Horizontal scrolls by columns of rows cells.
        {RENLIB_Horizontal, 2, 5, 11, 2, 10, 2, true},
        {RENLIB_Horizontal, 1, 5, 13, 8, 5, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.layout) + " " + std::to_string(c.rows) + "x" + std::to_string(c.cols) +
                     " " + std::to_string(c.cells));
        const RenLibScrollLimits l = RENLIBDLG_ScrollLimits(c.layout, c.rows, c.cols, c.cells);
        EXPECT_EQ(l.maximum, c.maximum);
        EXPECT_EQ(l.page, c.page);
        EXPECT_EQ(l.step, c.step);
        EXPECT_EQ(l.enabled, c.enabled);
    }
}

TEST(RenderLibraryLayout, APointMapsToItsCellInGridOrder)
{
    const qozRect grid{10, 10, 10 + 3 * 70, 10 + 2 * 70};
    const struct {
        short layout;
        qozPoint point;
        unsigned scroll;
        long cell;
    } cases[] = {
        {RENLIB_Vertical, {10, 10}, 0, 0},    {RENLIB_Vertical, {80, 10}, 0, 1},
        {RENLIB_Vertical, {10, 80}, 0, 3},    {RENLIB_Vertical, {219, 149}, 3, 8},
        {RENLIB_Horizontal, {80, 10}, 0, 2},  {RENLIB_Horizontal, {10, 80}, 0, 1},
        {RENLIB_Horizontal, {150, 80}, 4, 9}, {RENLIB_Vertical, {9, 10}, 0, -1},
        {RENLIB_Vertical, {220, 10}, 0, -1},  {RENLIB_Horizontal, {10, 150}, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        EXPECT_EQ(RENLIBDLG_CellAt(c.layout, grid, 2, 3, c.scroll, c.point), c.cell);
    }
}

// ---- The dialog over a library of its own

class RenderLibrary : public library_dialog_testing::LibraryDialogTest {};

TEST_F(RenderLibrary, TheGridShowsTheEntriesOfTheChosenLibraryAndCategory)
{
    {
        RLD d(0x8000008);
        // No stored type: the first library, backgrounds, which is empty here.
        EXPECT_EQ(d.CurType(), 0);
        EXPECT_TRUE(d.Cells().empty());
        EXPECT_EQ(d.Layout(), RENLIB_Horizontal);
        EXPECT_EQ(d.Cols(), 6);
        EXPECT_EQ(d.Rows(), 1);
        EXPECT_EQ(items(d, RLD::kType), (std::vector<std::string>{"Backgrounds", "Decals", "Foregrounds",
                                                                  "Materials", "Environment Maps"}));
        choose(d, RLD::kType, "Materials");
        EXPECT_EQ(items(d, RLD::kCat),
                  (std::vector<std::string>{text(2688), text(2689), text(2690), "Metals", "Woods"}));
        choose(d, RLD::kType, "Materials");
        const struct {
            std::string category;
            std::vector<std::string> names;
        } cases[] = {
            {text(2688), {"<None>", "Steel", "Oak"}},
            {text(2689), {"<None>", "Steel"}},
            {text(2690), {"<None>", "Oak"}},
            {"Metals", {"<None>", "Steel"}},
            {"Woods", {"<None>", "Oak"}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.category);
            choose(d, RLD::kCat, c.category);
            EXPECT_EQ(cellNames(d), c.names);
            EXPECT_STREQ(d.CurCategory(), c.category.c_str());
        }
    }
    // Both choices are kept in the dialogs ini, and the next dialog opens
    // on them.
    RLD d(0x8000008);
    EXPECT_EQ(d.CurType(), 3);
    EXPECT_EQ(cellNames(d), (std::vector<std::string>{"<None>", "Oak"}));
    choose(d, RLD::kType, "Decals");
    EXPECT_EQ(cellNames(d), (std::vector<std::string>{"Band"}));
    choose(d, RLD::kType, "Environment Maps");
    EXPECT_EQ(cellNames(d), (std::vector<std::string>{"Sphere"}));
}

TEST_F(RenderLibrary, HoveringNamesTheEntryInTheTitleAndTheTooltipByLibrary)
{
    RLD d(0x8000008);
    choose(d, RLD::kType, "Materials");
    choose(d, RLD::kCat, text(2688));
    qozPoint overSteel{10 + 75, 10 + 5}; // the second cell
    d.ClientToScreen(overSteel);
    EXPECT_EQ(d._CheckSpecUnderMouse(overSteel), 1);
    ASSERT_NE(d.CurSpec(), nullptr);
    EXPECT_STREQ(d.CurSpec()->Name(), "Steel");
    char title[128] = "";
    d.GetText(title, sizeof title);
    EXPECT_EQ(std::string(title), text(2680) + " -- Metals.Steel");
    qozPoint outside{400, 100};
    d.ClientToScreen(outside);
    EXPECT_EQ(d._CheckSpecUnderMouse(outside), 0);
    d.GetText(title, sizeof title);
    EXPECT_EQ(std::string(title), text(2680));

    qozMaterialSpec steel(installed("Materials/MetalsSteel.kxm").c_str());
    qozDecalSpec band(installed("Decals/LabelsBand.kxd").c_str());
    const struct {
        const qozRenderSpec* spec;
        int kind;
        std::string tip;
    } cases[] = {
        {&steel, 11, "Metals.Steel / " + text(4770) + " / " + text(6597)},
        {&band, 15, "Labels.Band / " + text(4770)},
        {nullptr, 11, text(6597)},
        {nullptr, 15, ""},
        {nullptr, 13, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(RENLIBDLG_GridToolTip(c.spec, c.kind), c.tip);
    }
    EXPECT_FALSE(text(4770).empty());
    EXPECT_FALSE(text(6597).empty());
}

// The pointer over the grid is the dialog's (the grid's box is hidden): its
// moves show the entry's tooltip through the tooltip of the program, one
// tooltip a cell, and off the grid hide it. Moves beyond the dialog never
// reach it: while an entry is named the pointer is watched, and the title
// clears once it has left the grid.
struct ShownTip {
    unsigned id = 0;
    std::string text;
    int hidden = 0;
};
ShownTip gTip;

TEST_F(RenderLibrary, TheGridShowsItsTooltipsAndTheTitleClearsOnceThePointerLeaves)
{
    gTip = {};
    const auto savedShow = DLGC_Hooks().showToolTip;
    const auto savedHide = DLGC_Hooks().hideToolTip;
    DLGC_Hooks().showToolTip = [](unsigned, unsigned id, short, short, const char* text) {
        gTip.id = id;
        gTip.text = text;
    };
    DLGC_Hooks().hideToolTip = [](short) { ++gTip.hidden; };
    {
        RLD d(0x8000008);
        d.Manage();
        choose(d, RLD::kType, "Materials");
        choose(d, RLD::kCat, text(2688));
        const auto move = [&](qozPoint local) {
            d.ClientToScreen(local);
            qozEvent moved(EVT_MOUSEMOVE, EVTGRP_MOUSEKEY, nullptr);
            moved.position = local;
            moved.modifiers = EVTMOD_BUTTON_UP;
            moved.source = d.GetSysObj();
            d.SysDispatchEvent(&d, RLD::kDialogId, moved);
            return local;
        };
        move({10 + 75, 10 + 5});
        ASSERT_NE(d.CurSpec(), nullptr);
        EXPECT_EQ(gTip.text, "Metals.Steel / " + text(4770) + " / " + text(6597));
        const unsigned steelTip = gTip.id;
        move({10 + 5, 10 + 5});
        EXPECT_NE(gTip.id, steelTip) << "another cell, another tooltip";
        const int hidden = gTip.hidden;
        const qozPoint outside = move({420, 100});
        EXPECT_GT(gTip.hidden, hidden) << "off the grid";

        move({10 + 75, 10 + 5});
        EXPECT_TRUE(d.WatchingPointer());
        qozPoint beyond{2000, 2000};
        d._WatchPointer(beyond);
        char title[128] = "";
        d.GetText(title, sizeof title);
        EXPECT_EQ(std::string(title), text(2680)) << "the pointer left for elsewhere";
        EXPECT_EQ(d.CurSpec(), nullptr);
        EXPECT_FALSE(d.WatchingPointer());
        (void)outside;
        d.Unmanage();
    }
    DLGC_Hooks().showToolTip = savedShow;
    DLGC_Hooks().hideToolTip = savedHide;
}

// The same through the running program's event pump, the tooltip of the
// program wired as the program wires it: the pointer moved onto an entry
// and left there shows the entry's tooltip after the usual delay (as a tool
// palette's does), and moved off the dialog takes it away and clears the
// hover title. The pump fetches the pointer's moves as null events at the
// pointer, as the screen makes them of the device's motion.
TEST_F(RenderLibrary, ThePointerRestingOnAnEntryShowsItsTooltipThroughTheEventPump)
{
    const auto savedShow = DLGC_Hooks().showToolTip;
    const auto savedHide = DLGC_Hooks().hideToolTip;
    DLGC_Hooks().showToolTip = POPUP_ShowToolTip;
    DLGC_Hooks().hideToolTip = POPUP_HideToolTip;
    SYS_ToolTip(kTipMakeWorld, 0, 0, nullptr);
    PLATFORM_Hooks().removeToolTip = [] { POPUP_HideToolTip(0); };
    _ttTimerDelayLong = 8;
    _ttTimerDelayShort = 0;
    POPUP_CreateToolTipTimer();
    platform::resetPump();
    const auto pointerTo = [&](qozPoint p) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = p.x;
        e.motion.y = p.y;
        events().translate(&e);
    };
    const auto fetch = [&] {
        clock.advanceTicks(1);
        short x = 0, y = 0, button = 0, window = -1;
        char key = 0;
        SYS_GetEvent(&x, &y, &key, &button, &window, 0);
    };
    {
        RLD d(0x8000008);
        d.Manage();
        choose(d, RLD::kType, "Materials");
        choose(d, RLD::kCat, text(2688));
        qozPoint nearSteel{10 + 78, 10 + 5}, overSteel{10 + 80, 10 + 6};  // the second cell
        d.ClientToScreen(nearSteel);
        d.ClientToScreen(overSteel);
        // The dialog's first updates are fetched before the pointer's moves.
        for (int i = 0; i < 20; ++i) fetch();
        pointerTo(nearSteel);
        fetch();
        pointerTo(overSteel);
        fetch();
        ASSERT_NE(d.CurSpec(), nullptr);
        const uint32_t stopped = host::ticks();
        while (host::ticks() - stopped < 44) fetch();  // the pointer rests
        EXPECT_FALSE(platform::toolTipUp()) << "not before the delay";
        while (host::ticks() - stopped < 60) fetch();
        EXPECT_TRUE(platform::toolTipUp()) << "the delay after the pointer stopped";
        EXPECT_EQ(std::string(_ttHelpTxt), "Metals.Steel / " + text(4770) + " / " + text(6597));
        char title[128] = "";
        d.GetText(title, sizeof title);
        EXPECT_EQ(std::string(title), text(2680) + " -- Metals.Steel");

        // Off the grid onto the type list, and off the dialog: each time the
        // tooltip goes, and the title clears once the pointer watch sees the
        // pointer away from the entries.
        qozRect typeBounds;
        ASSERT_TRUE(d.FindControl(RLD::kType)->GetBounds(typeBounds, 1));
        const qozPoint onType =
            onScreen(d.GetSysObj(), {short(typeBounds.left + 8), short((typeBounds.top + typeBounds.bottom) / 2)});
        for (const qozPoint away : {onType, qozPoint{1000, 700}}) {
            SCOPED_TRACE(std::to_string(away.x) + "," + std::to_string(away.y));
            pointerTo(nearSteel);
            fetch();
            pointerTo(overSteel);
            fetch();
            const uint32_t back = host::ticks();
            while (host::ticks() - back < 60) fetch();
            ASSERT_TRUE(platform::toolTipUp());
            pointerTo(away);
            const uint32_t left = host::ticks();
            while (host::ticks() - left < 30) fetch();
            EXPECT_FALSE(platform::toolTipUp()) << "the pointer left the grid";
            d.GetText(title, sizeof title);
            EXPECT_EQ(std::string(title), text(2680));
        }
        d.Unmanage();
    }
    POPUP_DeleteToolTipTimer();
    SYS_ToolTip(kTipDisposeWorld, 0, 0, nullptr);
    PLATFORM_Hooks().removeToolTip = nullptr;
    DLGC_Hooks().showToolTip = savedShow;
    DLGC_Hooks().hideToolTip = savedHide;
}

// A modal dialog opened while the browser is up lies over it and takes the
// input: at a point of both the modal dialog's window is found, and a click
// on the browser's type list beside the modal dialog opens nothing.
TEST_F(RenderLibrary, AModalDialogOpenedOverTheBrowserIsInFrontAndTakesTheInput)
{
    RLD d(0x8000008);
    d.Manage();
    choose(d, RLD::kType, "Materials");
    host::Window* browser = SYS_ControlRecord(d.GetSysObj())->window;
    ASSERT_NE(browser, nullptr);
    const host::Rect area = browser->contentRect();
    // Over the browser's right half.
    const qozRect over{short(area.left + area.width() / 2), short(area.top + 2), short(area.right + 100),
                       short(area.bottom + 100)};
    qozRect typeBounds;
    ASSERT_TRUE(d.FindControl(RLD::kType)->GetBounds(typeBounds, 1));
    const qozPoint onType = onScreen(d.GetSysObj(), {short(typeBounds.left + 8), short((typeBounds.top + typeBounds.bottom) / 2)});
    ASSERT_LT(onType.x, over.left) << "the type list lies beside the modal dialog";
    unsigned typeBefore = 0;
    static_cast<qozDropDownControl*>(d.FindControl(RLD::kType))->GetCurItem(&typeBefore);
    kestro_test::TestDialog modal(QOZ_DLG_MODAL | QOZ_DLG_MODAL_MARK, "Test Modal", "Question", over);
    bool looked = false;
    answer({[&](qozDialog& up) {
                host::Window* front = SYS_ControlRecord(up.GetSysObj())->window;
                const host::Point both{over.left + 20, area.top + area.height() / 2};
                EXPECT_EQ(platform::screen().windows().findWindow(both).window, front) << "the modal dialog is in front";
                postClick(onType);
            },
            [&](qozDialog& up) {
                looked = true;
                EXPECT_EQ(SYS_OpenListWindow(), nullptr) << "the browser's type list opened under the modal dialog";
                up.Terminate(1);
            }});
    modal.Manage();
    EXPECT_TRUE(looked);
    unsigned typeAfter = 0;
    static_cast<qozDropDownControl*>(d.FindControl(RLD::kType))->GetCurItem(&typeAfter);
    EXPECT_EQ(typeAfter, typeBefore);
    d.Unmanage();
}

// The browser's corner dragged as the running program drags it (the press
// on the corner, the button coming up elsewhere): the window snaps to whole
// cells of the layout its shape gives, every control lies inside it, and
// the scroll bar of the layout draws its track.
TEST_F(RenderLibrary, ACornerDragSnapsTheBrowserToWholeCellsWithEveryControlInside)
{
    RLD d(0x8000008);
    d.Manage();
    choose(d, RLD::kType, "Materials");
    host::Window* w = SYS_ControlRecord(d.GetSysObj())->window;
    ASSERT_NE(w, nullptr);
    const struct {
        int dx, dy;
        short layout;
    } drags[] = {{37, 5, RENLIB_Horizontal}, {123, 61, RENLIB_Horizontal}, {-300, 250, RENLIB_Vertical},
                 {33, -20, RENLIB_Vertical}, {400, -150, RENLIB_Horizontal}};
    for (const auto& drag : drags) {
        SCOPED_TRACE(std::to_string(drag.dx) + "," + std::to_string(drag.dy));
        const host::Rect before = w->contentRect();
        const host::Point corner{before.right - 3, before.bottom - 3};
        events().flush();
        events().post(event(host::kMouseUp, corner.x + drag.dx, corner.y + drag.dy));
        EventRecord press = event(host::kMouseDown, corner.x, corner.y, 0, 0);
        EXPECT_EQ(SYS_ProcessDialogEvent(press, w), 1);
        const host::Rect after = w->contentRect();
        const int width = after.width(), height = after.height();
        EXPECT_EQ(d.Layout(), drag.layout);
        if (d.Layout() == RENLIB_Horizontal) {
            EXPECT_EQ(width, d.Cols() * RLD::kCell + 20);
            EXPECT_EQ(height, d.Rows() * RLD::kCell + 41);
        } else {
            EXPECT_EQ(width, d.Cols() * RLD::kCell + 41);
            EXPECT_EQ(height, d.Rows() * RLD::kCell + 62);
        }
        for (unsigned id : {RLD::kGrid, RLD::kType, RLD::kCat, d.Layout() == RENLIB_Vertical ? RLD::kVGrid : RLD::kHGrid}) {
            SCOPED_TRACE(id);
            qozRect r;
            ASSERT_TRUE(d.FindControl(id)->GetBounds(r, 1));
            EXPECT_GE(r.left, 0);
            EXPECT_GE(r.top, 0);
            EXPECT_LE(r.right, width) << "cut at the right";
            EXPECT_LE(r.bottom, height) << "cut at the bottom";
        }
        // The scroll bar shows its track though it has nothing to scroll.
        SYS_InvalidateRect(d.GetSysObj(), 0);
        const auto pixel = [&](int x, int y) { return SYS_GetDialogPort(d.GetSysObj())->port().pixel(x, y); };
        qozRect bar;
        ASSERT_TRUE(d.FindControl(d.Layout() == RENLIB_Vertical ? RLD::kVGrid : RLD::kHGrid)->GetBounds(bar, 1));
        EXPECT_NE(pixel((bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2), pixel(width - 2, 2))
            << "the scroll bar's track";
    }
    d.Unmanage();
}

TEST_F(RenderLibrary, AddSpecRefusesWhatItCannotHoldAndRegeneratesADuplicatesPreview)
{
    RLD d(0x8000008);
    choose(d, RLD::kType, "Materials");
    const unsigned before = d.Materials()->Count();
    // Another kind of entry, an invalid one, and a duplicate (in another
    // letter case) are not taken.
    qozEnvMapSpec map(installed("EnvMaps/YardsSphere.kxe").c_str());
    EXPECT_EQ(d.AddSpec(map), 0);
    qozMaterialSpec invalid(nullptr);
    EXPECT_EQ(d.AddSpec(invalid), 0);
    writeFile(home.file("elsewhere/steel.kxm"), "[Material]\nCategory=METALS\nName=steel\n");
    qozMaterialSpec duplicate(home.file("elsewhere/steel.kxm").c_str());
    ASSERT_NE(duplicate.IsValidSpec(), 0);
    EXPECT_EQ(d.AddSpec(duplicate), 0);
    EXPECT_EQ(d.Materials()->Count(), before);
    // The duplicate's preview was made, into the user's folder.
    EXPECT_TRUE(fs::exists(user("Materials/kxi/MetalsSteel.bmp"))) << "no preview made again";

    // A new entry of a new category is taken and shown.
    writeFile(user("Materials/GlassBlue.kxm"), "[Material]\nCategory=Glass\nName=Blue\n");
    auto* blue = new qozMaterialSpec(user("Materials/GlassBlue.kxm").c_str());
    ASSERT_EQ(d.AddSpec(*blue), 1);
    EXPECT_EQ(d.Materials()->Count(), before + 1);
    EXPECT_EQ(d.Materials()->IsCategory("Glass"), 1);
    EXPECT_EQ(cellNames(d), (std::vector<std::string>{"<None>", "Blue", "Steel", "Oak"}));
    EXPECT_EQ(items(d, RLD::kCat).size(), 6u);
}

TEST_F(RenderLibrary, DeleteSpecRemovesTheUsersFileFirstAndKeepsWhatCannotGo)
{
    {
        RLD d(0x8000008);
        choose(d, RLD::kType, "Materials");
        choose(d, RLD::kCat, "Woods");
        qozRenderSpec* oak = d.Materials()->FindSpec("Woods", "Oak");
        ASSERT_NE(oak, nullptr);
        ASSERT_EQ(d.DeleteSpec(*oak), 1);
        EXPECT_FALSE(fs::exists(user("Materials/WoodsOak.kxm")));
        EXPECT_EQ(d.Materials()->FindSpec("Woods", "Oak"), nullptr);
        // The category went with its last entry: the user-defined item.
        EXPECT_STREQ(d.CurCategory(), text(2690).c_str());
        EXPECT_EQ(cellNames(d), (std::vector<std::string>{"<None>"}));

        // An installed entry is never deleted: it stays listed.
        qozRenderSpec* steel = d.Materials()->FindSpec("Metals", "Steel");
        ASSERT_NE(steel, nullptr);
        EXPECT_EQ(d.DeleteSpec(*steel), 0);
        EXPECT_EQ(d.Materials()->FindSpec("Metals", "Steel"), steel);

        // A user's file that cannot be removed keeps its entry.
        writeFile(user("Materials/GlassBlue.kxm"), "[Material]\nCategory=Glass\nName=Blue\n");
        auto* blue = new qozMaterialSpec(user("Materials/GlassBlue.kxm").c_str());
        ASSERT_EQ(d.AddSpec(*blue), 1);
        fs::remove(user("Materials/GlassBlue.kxm"));
        fs::create_directories(user("Materials/GlassBlue.kxm/held"));
        EXPECT_EQ(d.DeleteSpec(*blue), 0);
        EXPECT_EQ(d.Materials()->FindSpec("Glass", "Blue"), blue);
        fs::remove_all(user("Materials/GlassBlue.kxm"));
        writeFile(user("Materials/GlassBlue.kxm"), "[Material]\nCategory=Glass\nName=Blue\n");
    }
    // The next start reads what is on disk: the deleted entry stays gone,
    // the kept one is there.
    RLD d(0x8000008);
    EXPECT_EQ(d.Materials()->FindSpec("Woods", "Oak"), nullptr);
    EXPECT_NE(d.Materials()->FindSpec("Glass", "Blue"), nullptr);
    EXPECT_NE(d.Materials()->FindSpec("Metals", "Steel"), nullptr);
}

TEST_F(RenderLibrary, TheScrollBarOfTheLayoutMovesTheFirstCellInView)
{
    for (int i = 0; i < 9; ++i)
        writeFile(user("Materials/Stones" + std::to_string(i) + ".kxm"),
                  "[Material]\nCategory=Stones\nName=S" + std::to_string(i) + "\n");
    RLD d(0x8000008);
    choose(d, RLD::kType, "Materials");
    choose(d, RLD::kCat, "Stones");
    // The none entry and nine stones in one row of six cells.
    ASSERT_EQ(d.Cells().size(), 10u);
    ASSERT_EQ(d.Layout(), RENLIB_Horizontal);
    auto* bar = static_cast<qozSliderControl*>(d.FindControl(RLD::kHGrid));
    unsigned short lo = 9, hi = 9;
    bar->GetMinMax(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 4);
    EXPECT_EQ(bar->GetStepIncr(), 1);
    EXPECT_EQ(bar->GetPageIncr(), 6);
    const ControlClass* rec = SYS_ControlRecord(bar->GetSysObj());
    ASSERT_NE(rec, nullptr);
    EXPECT_TRUE(rec->control->enabled);
    bar->SetValue(static_cast<unsigned short>(3));
    qozEventSlider moved(EVT_SLIDER_VALCHANGE, bar);
    d.SysDispatchEvent(&d, RLD::kHGrid, moved);
    EXPECT_TRUE(moved.IsHandled());
    EXPECT_EQ(d.ScrollValue(), 3u);
    qozRenderSpec* first = d._MapMousePosToSpec(qozPoint{12, 12});
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Name(), "S2");
    // Every cell fits a wider grid: both bars off.
    ASSERT_TRUE(d.SetSize(qozPoint{800, 111}));
    EXPECT_GE(d.Cols(), 10);
    EXPECT_FALSE(SYS_ControlRecord(bar->GetSysObj())->control->enabled);
    EXPECT_EQ(d.ScrollValue(), 0u);
}

TEST_F(RenderLibrary, TheGridPaintsEachCellsPreviewInsideItsFrame)
{
    RLD d(0x8000008);
    choose(d, RLD::kType, "Materials");
    choose(d, RLD::kCat, text(2688));
    qozRenderSpec* steel = d.Materials()->FindSpec("Metals", "Steel");
    ASSERT_NE(steel, nullptr);
    ASSERT_TRUE(steel->GetPreviewImg(nullptr, 1)->IsValid());
    d.Manage();
    SYS_InvalidateRect(d.GetSysObj(), 0);
    auto pixel = [&](int x, int y) { return SYS_GetDialogPort(d.GetSysObj())->port().pixel(x, y); };
    // The third cell (the user's oak, without a preview) is a grey tile in
    // a black frame; the second shows the rendered preview.
    const uint32_t background = pixel(300, 95);
    EXPECT_EQ(pixel(151, 40), 0x000000u) << "the cell's frame";
    EXPECT_NE(pixel(160, 40), background) << "the tile of a cell without a preview";
    const uint32_t inPreview = pixel(114, 44);
    EXPECT_NE(inPreview, pixel(160, 40));
    EXPECT_NE(inPreview, background);
    // Painted again from the cells kept, the grid looks the same.
    const auto whole = [&] {
        std::vector<uint32_t> all;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 440; ++x) all.push_back(pixel(x, y));
        return all;
    };
    const std::vector<uint32_t> first = whole();
    SYS_InvalidateRect(d.GetSysObj(), 0);
    EXPECT_EQ(whole(), first);
    // A preview read anew shows at once, though its cell was kept.
    std::string red(54 + 64 * 64 * 3, '\0');
    const auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) red[at + i] = char(v >> (8 * i) & 0xFF);
    };
    red[0] = 'B';
    red[1] = 'M';
    put32(2, uint32_t(red.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, 64);
    put32(22, 64);
    red[26] = 1;
    red[28] = 24;
    for (size_t i = 54; i + 2 < red.size(); i += 3) red[i + 2] = char(0xFF);
    writeFile(user("Materials/kxi/MetalsSteel.bmp"), red);
    const std::string path = steel->GetPath();
    ASSERT_EQ(steel->ReadSpecFile(path.c_str()), 1);
    // Read before the painting, as another window would.
    ASSERT_TRUE(steel->GetPreviewImg(nullptr, 0)->IsValid());
    SYS_InvalidateRect(d.GetSysObj(), 0);
    EXPECT_EQ(pixel(114, 44), 0xFF0000u) << "the new preview";
    EXPECT_EQ(pixel(151, 40), 0x000000u) << "the next cell's frame";
    d.Unmanage();
}

TEST_F(RenderLibrary, ATurnToTheOtherLayoutWithTheSameRowsAndColumnsPlacesTheControlsAgain)
{
    RLD d(0x8000008);
    auto resized = [&](short height, short width) {
        qozEventDlg event(EVT_DLG_RESIZED);
        event.height = height;
        event.width = width;
        d.SysDispatchEvent(&d, RLD::kDialogId, event);
    };
    resized(356, 370);
    ASSERT_EQ(d.Layout(), RENLIB_Horizontal);
    ASSERT_EQ(d.Rows(), 5);
    ASSERT_EQ(d.Cols(), 5);
    // Taller: five rows of five again, now vertical.
    resized(426, 370);
    ASSERT_EQ(d.Layout(), RENLIB_Vertical);
    ASSERT_EQ(d.Rows(), 5);
    ASSERT_EQ(d.Cols(), 5);
    EXPECT_EQ(d.FindControl(RLD::kVGrid)->IsVisible(), 1);
    EXPECT_EQ(d.FindControl(RLD::kHGrid)->IsVisible(), 0);
    qozRect type;
    ASSERT_TRUE(d.GetControlBounds(RLD::kCat, type));
    EXPECT_GT(type.top, d.GridRect().bottom + 20) << "the category list under the type list";
}

TEST_F(RenderLibrary, TheStoredLayoutAndAResizeTurnTheGrid)
{
    {
        RLD d(0x8000008);
        EXPECT_EQ(d.Layout(), RENLIB_Horizontal);
        choose(d, RLD::kType, "Materials");
        // Taller than wide: vertical, the vertical scroll bar shown.
        ASSERT_TRUE(d.SetSize(qozPoint{200, 500}));
        EXPECT_EQ(d.Layout(), RENLIB_Vertical);
        EXPECT_EQ(d.Cols(), 2);
        EXPECT_EQ(d.FindControl(RLD::kVGrid)->IsVisible(), 1);
        EXPECT_EQ(d.FindControl(RLD::kHGrid)->IsVisible(), 0);
        EXPECT_EQ(d.GridRect(), (qozRect{10, 10, short(10 + 2 * 70), short(10 + d.Rows() * 70)}));
    }
    const std::string ini = DLGC_DialogsIniPath();
    {
        const IniFile read(ini, false);
        char value[32] = "";
        read.GetStr("Render Library", "Layout", "", value, sizeof value);
        EXPECT_STREQ(value, "Vertical");
    }
    RLD d(0x8000008);
    EXPECT_EQ(d.Layout(), RENLIB_Vertical);
}

TEST_F(RenderLibrary, TheEntryPointsMakeOneHiddenDialogAndTheMenuTogglesIt)
{
    EXPECT_EQ(RENLIBDLG_Dialog(), nullptr);
    qozRenderMaterialDB* materials = RENLIBDLG_GetMatDB();
    ASSERT_NE(materials, nullptr);
    ASSERT_NE(RENLIBDLG_Dialog(), nullptr);
    EXPECT_EQ(RENLIBDLG_Dialog()->IsManaged(), 0) << "made hidden";
    EXPECT_EQ(RENLIBDLG_GetDecalDB()->Count(), 1u);
    EXPECT_EQ(RENLIBDLG_GetEnvMapDB()->Count(), 1u);
    EXPECT_EQ(RENLIBDLG_GetBgDB()->Count(), 0u);
    EXPECT_EQ(RENLIBDLG_GetMatDB(), materials) << "one dialog";

    // A material of the user's is added through its library entry.
    writeFile(user("Materials/GlassBlue.kxm"), "[Material]\nCategory=Glass\nName=Blue\n");
    qozRenderMaterial blue(user("Materials/GlassBlue.kxm").c_str());
    EXPECT_TRUE(RENLIBDLG_AddUserMaterial(blue));
    EXPECT_FALSE(RENLIBDLG_AddUserMaterial(blue)) << "a duplicate";
    EXPECT_NE(materials->FindSpec("Glass", "Blue"), nullptr);

    // Warnings for the empty libraries come at the opening.
    DLGC_Hooks().messageBox = [](const char*, const char*, short) -> short { return SYS_OID_OK; };
    EXPECT_EQ(RENLIBDLG_MenuRenLibraryCB(0, 0), 1);
    EXPECT_EQ(RENLIBDLG_Dialog()->IsManaged(), 1);
    EXPECT_EQ(RENLIBDLG_ShowWindow(1), 1);
    RENLIBDLG_MenuRenLibraryCB(100, 0);
    EXPECT_EQ(RENLIBDLG_MenuRenLibraryCB(0, 0), 1);
    EXPECT_EQ(RENLIBDLG_Dialog()->IsManaged(), 0);
    EXPECT_EQ(RENLIBDLG_MenuRenLibraryCB(7, 0), 0);
    // It was shown when the palettes were saved: restoring reopens it.
    EXPECT_EQ(RENLIBDLG_MenuRenLibraryCB(99, 0), 1);
    EXPECT_EQ(RENLIBDLG_Dialog()->IsManaged(), 1);
    RENLIBDLG_Init(0);
    EXPECT_EQ(RENLIBDLG_Dialog(), nullptr);
    EXPECT_EQ(RENLIBDLG_ShowWindow(1), 0);
}

} // namespace
