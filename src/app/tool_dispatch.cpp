// Tool dispatch by palette id and item: the abort pre-step, the palettes
// and the tools they run, the loops of the palettes with sub-palettes, the
// transient view tools and the return to the previous tool.
#include "app/tool_dispatch.h"

#include <iterator>
#include <string>

#include "app/menu_switch.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/palette.h"
#include "commands/quickbar.h"
#include "commands/tools_palette.h"
#include "edit/corner_tool.h"
#include "edit/trim_tool.h"
#include "edit/transform_tool.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list_ops.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "tools/curves/circle_tool.h"
#include "tools/curves/conic_tool.h"
#include "tools/curves/line_tool.h"
#include "tools/curves/offset_tool.h"
#include "tools/curves/polygon_tool.h"
#include "tools/curves/spline_tool.h"
#include "tools/entities/hiding.h"
#include "tools/entities/selection_menus.h"
#include "tools/annotation/text_tools.h"
#include "tools/dimensions/dimension_palette.h"
#include "tools/selection/selection_tool.h"
#include "tools/annotation/symbol_tools.h"
#include "tools/solids/assembly_tools.h"
#include "tools/solids/palette_tools.h"
#include "tools/drawing/auxview_tools.h"
#include "tools/solids/solid_palettes.h"
#include "tools/surfaces/mesh_tools.h"
#include "tools/surfaces/surface_palettes.h"
#include "tools/sketch/constraint_tools.h"
#include "tools/render/light_tools.h"
#include "tools/views/view_tools.h"
#include "ui/dialog.h"

short oldmenuId = kToolsPaletteId;
short oldmenuItem = 0;

namespace {

// The instruction shown before the not-implemented prompt of a palette
// whose tools are not part of the program.
constexpr unsigned kUnknownPaletteText = 874;

using ToolFunction = void (*)();
using ItemToolFunction = void (*)(short item);

// The tools of the 2D tools palette by item. Null: the tool is not built
// yet, and the item waits in the not-implemented prompt. Lines, arcs,
// circles, ellipses and conics, polygons, splines, text, dimensions,
// fillets and chamfers, trimming, curve utilities and transforms follow.
constexpr ToolFunction kTools2D[TOOLS_ItemCount] = {ENTSEL_uio, LINE_uio,  ARC_uio, CIRCLE_uio, CONIC_uio, POLY_uio,
                                                    SPLINE_uio, TEXT_uio,  DIMEN_uio, CORNER_uio, TRIM_uio,  OFFSET_uio,
                                                    XFORM_uio};
// The surfaces (120) and solids (130) palettes: primitives, creation or
// profiles, features, utilities, local operations.
constexpr ToolFunction kSurfaceTools[5] = {SURFPRIM_uio, SURF_CreateUIO, SURF_FeatureUIO, SURF_UtilsUIO,
                                           SURF_LocalUIO};
constexpr ToolFunction kSolidTools[5] = {SOLID_PrimitivesUIO, SOLID_ProfilesUIO, SOLIDU_FeaturesUIO, SOLIDU_UtilsUIO,
                                         SOLID_LocalFaceUIO};

enum class Kind : unsigned char {
    ToolsLoop,   // the 2D tools palette's loop (100, and the colour palettes)
    PaletteLoop, // the loop of a palette with sub-palettes (120, 130)
    Tool,        // one tool function for the whole palette
    ViewTool,    // a view tool, then back to the tool before it
    Previous,    // back to the previous tool
    Nothing,     // returns at once
};

struct PaletteRow {
    short paletteId;
    Kind kind;
    // Kind::Tool and Kind::ViewTool: the palette's tool (null: not built).
    ItemToolFunction tool;
    // Kind::PaletteLoop: the tools by item.
    const ToolFunction* tools;
    short toolCount;
    // Whether the palette's tool is the one a view tool or the return
    // command goes back to.
    bool remembered;
};

// The hiding palette's tool by item, then back to the selection tool.
void hidingTool(short item)
{
    BLANK_RunItem(item);
    MENU_SetArrowTool();
}

// The mesh palette's tools by its item.
void meshTools(short) { MESH_uio(); }

// The assembly palette runs the tool of its current item itself; without
// its palette it is a palette whose tools are not part of the program.
void notBuilt();
void assemblyTools(short)
{
    if (ASpopup == nullptr)
        notBuilt();
    else
        ASSEMBLY_uio();
}

// The constraint palette runs the tool of its current item itself.
void constraintTools(short) { DCM_uio(); }

// The drawing view palette runs the tool of its current item itself.
void drawingViewTools(short) { AUXVIEW_uio(); }

// The light palette runs the tool of its current item itself.
void lightTools(short) { LIGHTUIO_Toolbar(); }

// The light palette (112) runs the tool of its current item. The view tools
// (115) run their item and return to the previous tool.
constexpr PaletteRow kPalettes[] = {
    {100, Kind::ToolsLoop, nullptr, nullptr, 0, true},
    {250, Kind::ToolsLoop, nullptr, nullptr, 0, true},
    {251, Kind::ToolsLoop, nullptr, nullptr, 0, true},
    {110, Kind::Tool, meshTools, nullptr, 0, true},
    {112, Kind::Tool, lightTools, nullptr, 0, false},
    {114, Kind::Tool, hidingTool, nullptr, 0, false},
    {115, Kind::ViewTool, VIEWUIO_UIO, nullptr, 0, false},
    {120, Kind::PaletteLoop, nullptr, kSurfaceTools, static_cast<short>(std::size(kSurfaceTools)), true},
    {130, Kind::PaletteLoop, nullptr, kSolidTools, static_cast<short>(std::size(kSolidTools)), true},
    {140, Kind::Tool, SYMBOL_uio, nullptr, 0, true},
    {146, Kind::Previous, nullptr, nullptr, 0, false},
    {150, Kind::Tool, drawingViewTools, nullptr, 0, false},
    {201, Kind::Tool, assemblyTools, nullptr, 0, true},
    {205, Kind::Nothing, nullptr, nullptr, 0, false},
    {206, Kind::Tool, constraintTools, nullptr, 0, true},
};

const PaletteRow* rowOf(short paletteId)
{
    for (const PaletteRow& row : kPalettes)
        if (row.paletteId == paletteId)
            return &row;
    return nullptr;
}

// A palette whose tools are not part of the program: its instruction, then
// the not-implemented prompt until another tool is chosen.
void notBuilt()
{
    const std::string text = ISTR_Text(kUnknownPaletteText);
    DLGC_PromptMessage(1, 0, text.c_str());
    EVT_NotImplementedYet();
}

void runTool(ToolFunction tool)
{
    if (tool != nullptr)
        tool();
    else
        EVT_NotImplementedYet();
}

void backToPrevious()
{
    globals->curMenuId = oldmenuId;
    globals->curMenuItem = oldmenuItem;
}

// A tool the edition withholds: refused, and the palette goes back to the
// previous tool.
void refuseTool(PopUpClass* palette)
{
    SWITCH_RefuseWithheld();
    if (palette != nullptr && palette->MenuId == oldmenuId)
        palette->SetCurOption(oldmenuItem, 0);
    backToPrevious();
}

void toolsLoop()
{
    while (NewOption == 0) {
        if (tools_popup == nullptr)
            return;
        short item = 0, sub = 0;
        tools_popup->GetCurOption(&item, &sub);
        if (SWITCH_ToolWithheld(kToolsPaletteId, item)) {
            refuseTool(tools_popup);
            return;
        }
        if (item != oldmenuItem)
            tools_popup->SetCurOption(item, 0);
        runTool(item >= 0 && item < TOOLS_ItemCount ? kTools2D[item] : nullptr);
        if (sub != 0)
            tools_popup->SetCurOption(item, 0);
        tools_popup->CheckNewOption();
    }
}

void paletteLoop(const PaletteRow& row)
{
    PopUpClass* palette = nullptr;
    if (POPUP_GetPopup(row.paletteId, &palette) == 0 || palette == nullptr) {
        notBuilt();
        return;
    }
    while (NewOption == 0) {
        short item = 0;
        palette->GetCurOption(&item, nullptr);
        if (SWITCH_ToolWithheld(row.paletteId, item)) {
            refuseTool(palette);
            return;
        }
        runTool(item >= 0 && item < row.toolCount ? row.tools[item] : nullptr);
        palette->CheckNewOption();
    }
}

// The QuickBar shows the fields of the tool that runs, never those of the
// tool before it: a tool chosen anew starts with an empty bar, which it
// fills if it has fields of its own; the selection tool shows those of the
// one object selected.
void showBarOfTool(short menuId, short item)
{
    static short shownMenu = -1, shownItem = -1;
    if (menuId == shownMenu && item == shownItem)
        return;
    shownMenu = menuId;
    shownItem = item;
    QBAR_Activate(nullptr, 1);
    QBAR_Hilite();
    if (menuId == kToolsPaletteId && item == TOOLS_Select)
        ActivateQB();
}

} // namespace

void Perform_Option(short menuId, short item)
{
    if (globals == nullptr)
        return;
    if (globals != nullptr && globals->extentsDirty != 0)
        ENTLIST_UpdateWindowExtents(1);

    int32_t& abort = globals->keyState[GlobalClass::abortRequested];
    if (abort != 0) {
        if (gSelect == nullptr || gSelect->Count() == 0) {
            // Escape with nothing selected: back to the selection tool.
            if (tools_popup != nullptr)
                tools_popup->SetCurOption(0, 0);
            globals->curMenuId = kToolsPaletteId;
            globals->curMenuItem = 0;
            abort = 0;
            return;
        }
        // With a selection it only deselects; the tool still sees the abort,
        // which has ended a tool once and ends no other.
        gSelect->DeSelect(1);
        abort = 1;
    }

    const PaletteRow* row = rowOf(menuId);
    if (row == nullptr) {
        notBuilt();
        return;
    }
    // Refused before it could become the tool to go back to.
    if (SWITCH_ToolWithheld(menuId, item)) {
        PopUpClass* palette = nullptr;
        POPUP_GetPopup(menuId, &palette);
        refuseTool(palette);
        return;
    }
    showBarOfTool(menuId, item);
    const bool built = row->kind == Kind::ToolsLoop || row->kind == Kind::Previous || row->kind == Kind::Nothing ||
                       row->kind == Kind::PaletteLoop || row->tool != nullptr;
    if (row->remembered && built && row->kind != Kind::PaletteLoop) {
        oldmenuId = menuId;
        oldmenuItem = item;
    }

    switch (row->kind) {
    case Kind::ToolsLoop:
        toolsLoop();
        return;
    case Kind::PaletteLoop: {
        PopUpClass* palette = nullptr;
        if (POPUP_GetPopup(menuId, &palette) != 0 && palette != nullptr) {
            oldmenuId = menuId;
            oldmenuItem = item;
        }
        paletteLoop(*row);
        return;
    }
    case Kind::Tool:
        if (row->tool != nullptr)
            row->tool(item);
        else
            notBuilt();
        return;
    case Kind::ViewTool:
        if (row->tool != nullptr)
            row->tool(item);
        else
            notBuilt();
        // A view tool is transient: the next turn resumes the tool before
        // it, unless the user chose another tool meanwhile.
        if (globals->curMenuId == menuId)
            backToPrevious();
        return;
    case Kind::Previous:
        backToPrevious();
        return;
    case Kind::Nothing:
        return;
    }
}
