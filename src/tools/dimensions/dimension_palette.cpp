// The dimension palette, its tool and the installation of the dimension
// tools.
#include "tools/dimensions/dimension_palette.h"

#include <iterator>

#include "base/last_tool_options.h"
#include "commands/menu.h"
#include "commands/menu_bar.h"
#include "commands/palette.h"
#include "commands/tools_palette.h"
#include "dimensions/dimension.h"
#include "entities/core/entity_list.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"
#include "tools/dimensions/dimension_tool_services.h"
#include "tools/dimensions/gdt_callout_tool.h"
#include "tools/dimensions/linear_dimension_tools.h"
#include "tools/dimensions/ordinate_balloon_tools.h"
#include "tools/dimensions/radial_dimension_tools.h"
#include "tools/dimensions/smart_dimension_tool.h"

// Ties one table, kDimensionPalette, to both the row of pictures the user sees and the tools
// behind it. DIMTOOLS_InstallHooks registers DIMEN_menu as the builder, which copies the table
// into palette rows; DIMEN_uio later asks that palette for its current item, and DIMEN_RunItem
// calls the function in the same table row. The order of the table is therefore the item
// numbering. DIMEN_SelUpdate stands apart from this path and works on the selection and the menu
// bar.
PopUpClass* pDimenPopup = nullptr;
uint8_t LastHorzOption = 0;
int16_t LastVertOption = 0;
int16_t LastOrdOption = 0;
int16_t LastBalloonOption = 0;
uint8_t LastGDTSelect = 0;

// Items 5 to 8 make radii outside (92) and inside (93), diameters inside
// (95) and outside (94); each item's text and help say what it makes.
const DimensionPaletteItem kDimensionPalette[kDimensionPaletteItems] = {
    {224, 3305, 3306, "Smart Dimension", [] { DIMEN_DIMSmartUIO(0); }},
    {1200, 487, 488, "Horizontal", DIMEN_HorizUIO},
    {1201, 489, 490, "Vertical", DIMEN_VertUIO},
    {1202, 491, 492, "Oblique", DIMEN_ParaUIO},
    {1127, 3295, 3296, "Ordinates", DIMEN_OrdinateUIO},
    {1208, 493, 494, "Radial in", DIMEN_RadialOut},
    {1209, 495, 496, "Radial Out", DIMEN_RadialIn},
    {1210, 497, 498, "Diameter Out", DIMEN_DiamIn},
    {1211, 499, 500, "Diameter In", DIMEN_DiamOut},
    {1206, 501, 502, "Angular", DIMAngularUIO},
    {1205, 503, 504, "CenterMark", DIMCenterMarkUIO},
    {550, 505, 506, "Balloon", DIMEN_BalloonUIO},
    {295, 4597, 4598, "Length", DIMEN_LengthUIO},
    {225, 3307, 3308, "GDT Callout", GDT_CalloutUIO},
};

namespace {

constexpr unsigned kPaletteName = 486;
constexpr const char* kPaletteInternalName = "Dimen:";
constexpr unsigned kDimensionMenuId = 136;
// The dimension type of old documents.
constexpr unsigned char kLegacyDimensionType = 6;

}  // namespace

void DIMEN_menu()
{
    DIMEN_InitDefaults();
    curvetools::PaletteItem items[kDimensionPaletteItems];
    // Row i of the palette must stay row i of kDimensionPalette, because the item number is used
    // later as a plain index: item 9 shows "Angular" and runs DIMAngularUIO.
    for (size_t i = 0; i < kDimensionPaletteItems; ++i)
        items[i] = {kDimensionPalette[i].picture, kDimensionPalette[i].text, kDimensionPalette[i].help,
                    kDimensionPalette[i].internalName};
    pDimenPopup = curvetools::buildPalette(TOOLS_Dimension, kPaletteName, items, kDimensionPaletteItems);
    if (pDimenPopup != nullptr) pDimenPopup->InternalNameStr = kPaletteInternalName;
}

void DIMEN_RunItem(short item)
{
    if (item < 0 || item >= static_cast<short>(kDimensionPaletteItems)) {
        EVT_NotImplementedYet();
        return;
    }
    kDimensionPalette[item].tool();
}

void DIMEN_uio()
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
    while (NewOption == 0) {
        // Stays 0 when there is no palette, so the smart dimension tool runs as the fallback.
        short item = 0;
        if (pDimenPopup != nullptr) pDimenPopup->GetCurOption(&item, nullptr);
        // Cleared before each run, and once more after the loop, so that no tool or drag callback
        // goes on with the dimension of an earlier run.
        lastDim = nullptr;
        DIMEN_RunItem(item);
        // A new choice inside the dimension palette goes on with its item.
        if (pDimenPopup != nullptr) pDimenPopup->CheckNewOption();
    }
    lastDim = nullptr;
}

void DIMEN_SelUpdate()
{
    if (menuBar == nullptr || menuBar->Menu() == nullptr) return;
    qozMenu* root = menuBar->Menu();
    qozMenu* menu = root->FindMenu(kDimensionMenuId);
    if (menu == nullptr) return;
    // An empty selection settles the answer here, and the loop below is then skipped by its first
    // condition.
    bool enabled = gSelect == nullptr || gSelect->Count() == 0;
    // Without a record of a dimension no record needs reading.
    const bool dimensions =
        gSelect != nullptr && gSelect->RecordsOfType(ENT_DIMENSION) + gSelect->RecordsOfType(kLegacyDimensionType) > 0;
    // Stops at the first dimension that passes CheckFlags; a selection of 500 lines never enters
    // the loop, since the counts by type are already 0.
    for (long i = 0; !enabled && dimensions && i < gSelect->Count(); ++i) {
        EntData* e = gSelect->Record(i).ent;
        if (e == nullptr || !e->CheckFlags()) continue;
        if (e->m_flags.type == ENT_DIMENSION || e->m_flags.type == kLegacyDimensionType) enabled = true;
    }
    // Positions in the bar count from 1.
    const int position = root->IndexOf(menu);
    if (position > 0) root->SetEnabled(position, enabled ? 1 : 0);
}

void DIMTOOLS_InstallHooks()
{
    // The reset callback just nulls the pointer and deletes nothing itself; the functions here
    // test pDimenPopup before they use it.
    POPUP_SetBuilder("DIMEN", DIMEN_menu, [] { pDimenPopup = nullptr; });
    // Bound by address, so these variables must keep static storage. Their widths differ (8 and 16
    // bits), so a change of type has to be made in the header too.
    STORE_Bind("LastHorzOption", &LastHorzOption);
    STORE_Bind("LastVertOption", &LastVertOption);
    STORE_Bind("LastOrdOption", &LastOrdOption);
    STORE_Bind("LastBalloonOption", &LastBalloonOption);
    STORE_Bind("LastGDTSelect", &LastGDTSelect);
}
