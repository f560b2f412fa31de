// The 2D tools palette: built from its table of tools, opened under the
// prompt line at the screen's left edge, and the start of the other palette
// families, the work-plane menu states and the kernel in that order; the
// return to the selection tool; the pending-regeneration indicator.
#include "commands/tools_palette.h"

#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/menu.h"
#include "commands/palette.h"
#include "commands/quickbar.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "input/select_tools.h"
#include "kernel/kernel.h"
#include "platform/menus.h"
#include "ui/dialog.h"

PopUpClass* tools_popup = nullptr;
short gToolHeight = 0;

namespace {

// The palette's display name, and its internal name (the key of its saved
// window position).
constexpr unsigned kToolsName = 1585;
constexpr const char* kToolsInternalName = "Tools:";
// Input-window slot of the tools palette (Window menu item 1 shows and
// hides it).
constexpr unsigned short kToolsSlot = 1;

// One tool of the column: its picture, label and help (string numbers) and
// its internal command name. The dispatch chooses the tool by the item.
struct ToolRow {
    short picture;
    unsigned label;
    unsigned help;
    const char* internalName;
};
constexpr ToolRow kTools[TOOLS_ItemCount] = {
    {129, 1586, 1587, "Select"},    {400, 1588, 1589, "Line"},       {506, 1590, 1591, "Arc"},
    {501, 1592, 1593, "Circle"},    {600, 1594, 1595, "Ellipse"},    {1400, 1596, 1597, "Polygon"},
    {705, 1598, 1599, "Spline"},    {300, 1600, 1601, "Text"},       {224, 480, 4451, "Dimension"},
    {1300, 1602, 1603, "Fillet"},   {207, 1604, 1605, "Trim"},       {1800, 1606, 1607, "CrvUtils"},
    {1500, 1608, 1609, "Xforms"},
};

// The Edit menu's Regenerate item, and the title colours of a pending and
// of no pending regeneration.
constexpr unsigned kEditMenu = 130;
constexpr unsigned kRegenerateItem = 23;
constexpr short kRegenDueColour = 2;
constexpr short kPlainColour = 0;

// Whether the tools palette is in the registry, which then owns it.
bool toolsRegistered = false;

} // namespace

void MENU_Init()
{
    if (globals != nullptr) {
        globals->curMenuId = kToolsPaletteId;
        globals->curMenuItem = TOOLS_Select;
    }
    auto* palette = new PopUpClass(kColumnPaletteKind, POPUP_SKINNED, PopUpClass::OtherTools, 1, kToolsPaletteX,
                                   kToolsPaletteY);
    tools_popup = palette;
    palette->SetGeometry1D(PopUpClass::OneColumn, kToolsItemWidth, kToolsItemHeight);
    palette->SetMenuID(kToolsPaletteId);
    for (const ToolRow& row : kTools) {
        const std::string label = ISTR_Text(row.label);
        const std::string help = ISTR_Text(row.help);
        palette->AddItemPict(row.picture, label.c_str(), help.c_str(), row.internalName);
    }
    // Item i tears away option palette i.
    for (short i = 0; i < palette->GetNumItems(); ++i)
        palette->SetTearAwayID(i, i);
    const bool opened = palette->Create(TOOLS_Select) != 0;
    toolsRegistered = opened;
    palette->SetName(ISTR_Text(kToolsName).c_str());
    palette->InternalNameStr = kToolsInternalName;
    gToolHeight = static_cast<short>(kToolsPaletteY + palette->GetHeight());
    // Without a window the slot keeps "none": the failed palette's window id
    // (0) is a window of its own, which Window item 1 would show and hide.
    if (opened && globals != nullptr)
        globals->inputWinSysId[kToolsSlot - 1] = palette->WinId;

    // The surface, solid, pen and view palettes and the tools' option
    // palettes come from their families' builders.
    POPUP_init();
    if (CP_Hooks().updatePlaneMenu != nullptr)
        CP_Hooks().updatePlaneMenu();
    GEI_Init();
}

void MENU_SetArrowTool()
{
    if (globals != nullptr) {
        globals->curMenuId = kToolsPaletteId;
        globals->curMenuItem = TOOLS_Select;
    }
    NewOption = 1;
    POPUP_SetCurOption(kToolsPaletteId, TOOLS_Select);
}

void MENU_ForgetToolsPalette()
{
    // A palette that was never registered is not deleted by POPUP_CleanUp.
    if (!toolsRegistered)
        delete tools_popup;
    tools_popup = nullptr;
    toolsRegistered = false;
    gToolHeight = 0;
}

void MENU_ShowRegenDue(bool lit)
{
    if (menuBar != nullptr)
        menuBar->EnableItem(kEditMenu, kRegenerateItem, lit ? 1 : 0);
    SYS_MenuBarColor(static_cast<short>(kEditMenu), lit ? kRegenDueColour : kPlainColour);
    if (gQBar != nullptr)
        gQBar->Draw(0);
}

void MENU_InstallToolsHooks()
{
    ENTSEL_ToolHooks().setArrowTool = MENU_SetArrowTool;
    ENT_Hooks().regenIndicator = MENU_ShowRegenDue;
}
