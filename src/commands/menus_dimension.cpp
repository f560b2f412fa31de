// The Dimension menu (136) and its submenus: number formats and
// tolerances, text placement, font, size and style, standards, colour,
// weight, layer, arrowheads and witness lines. The commands go through
// menu_action to the command switch, which hands them to the dimension
// service; until that service is built they stay in the menus, disabled.
#include <string>

#include "base/international_strings.h"
#include "base/units.h"
#include "commands/menu_bar.h"
#include "commands/menu_tables.h"
#include "commands/menus_more.h"
#include "display/view.h"

namespace {

constexpr MenuRow dimText(unsigned short item, const char* label) { return menuText(item, label); }
qozMenu* dimensionFont() { return mbar_Font(MENU_IdDimFont); }

const MenuRow kDimensionRows[] = {
    menuItem(1, 1796), // "Standards": the dimension standards dialog
    menuSeparator(),
    menuSubmenu(MENU_IdLinear, 2023).builtBy(mbar_DimLinear),
    menuSubmenu(MENU_IdDimLinearTol, 3161).builtBy(mbar_DimLinearTol),
    menuSubmenu(MENU_IdDimAngular, 2008),
    menuSeparator(),
    menuSubmenu(MENU_IdDimText, 2002),
    menuSubmenu(MENU_IdDimFont, 1945).builtBy(dimensionFont).with(MENU_Refilled),
    menuSubmenu(MENU_IdDimSize, 1985),
    menuSubmenu(MENU_IdDimStyle, 1979),
    menuSubmenu(MENU_IdDimStandards, 2063).with(MENU_Refilled),
    menuSeparator(),
    menuSubmenu(MENU_IdDimColour, 1968),
    menuSubmenu(MENU_IdDimWeight, 1953),
    menuSubmenu(MENU_IdDimLayer, 5693).with(MENU_Refilled),
    menuSeparator(),
    menuSubmenu(MENU_IdDimArrowheads, 1951),
    // Position 18 carries item 17.
    menuItem(17, 1798), // "Arrow Size": the arrow size dialog
    menuSubmenu(MENU_IdWitness, 1947),
};

const MenuRow kDimLinearTolRows[] = {
    menuItem(1, 2024).group(MENU_GroupFormat, 0), // "LinTol None"
    menuItem(2, 2025).group(MENU_GroupFormat, 1), // "LinTol .x"
    menuItem(3, 2026).group(MENU_GroupFormat, 2),
    menuItem(4, 2027).group(MENU_GroupFormat, 3),
    menuItem(5, 2028).group(MENU_GroupFormat, 4),
    menuItem(6, 2029).group(MENU_GroupFormat, 5), // "LinTol .xxxxx"
};

// The two sample labels read degrees and minutes, and degrees, minutes and
// seconds, with the degree sign of the strings' character set (0xA1).
const MenuRow kDimAngularRows[] = {
    menuItem(1, 2009).group(MENU_GroupFormat, 0),
    dimText(2, "xx\xA1xx'").group(MENU_GroupFormat, 1),
    dimText(3, "xx\xA1xx'xx\"").group(MENU_GroupFormat, 2),
    menuItem(4, 2012).group(MENU_GroupFormat, 3),
    menuItem(5, 2013).group(MENU_GroupFormat, 4),
    menuItem(6, 2014).group(MENU_GroupFormat, 5),
    menuSeparator(),
    // Items 8 to 14: the angular tolerance types 1, 2, 13, 5, 6, 7 and 8.
    menuItem(8, 6536).group(MENU_GroupAngularTolerance, 1),  // "No Tolerance"
    menuItem(9, 6537).group(MENU_GroupAngularTolerance, 2),  // "Plus/Minus"
    menuItem(10, 6538).group(MENU_GroupAngularTolerance, 13), // "Deviation"
    menuItem(11, 6539).group(MENU_GroupAngularTolerance, 5), // "Limits Stacked"
    menuItem(12, 6540).group(MENU_GroupAngularTolerance, 6), // "Limits Inline"
    menuItem(13, 6541).group(MENU_GroupAngularTolerance, 7), // "Basic"
    menuItem(14, 6542).group(MENU_GroupAngularTolerance, 8), // "Reference"
    menuSubmenu(MENU_IdDimAngularTol, 6543),                 // "Angular Tolerance"
};

// The angular tolerance decimals 0 to 5, labelled as the linear ones.
const MenuRow kDimAngularTolRows[] = {
    menuItem(1, 2024).group(MENU_GroupFormat, 0), menuItem(2, 2025).group(MENU_GroupFormat, 1),
    menuItem(3, 2026).group(MENU_GroupFormat, 2), menuItem(4, 2027).group(MENU_GroupFormat, 3),
    menuItem(5, 2028).group(MENU_GroupFormat, 4), menuItem(6, 2029).group(MENU_GroupFormat, 5),
};

const MenuRow kDimTextRows[] = {
    menuItem(1, 2003).group(MENU_GroupFormat, 1), // "Text Horizontal"
    menuItem(2, 2004).group(MENU_GroupFormat, 2), // "Text Breakin"
    menuItem(3, 2005).group(MENU_GroupFormat, 3), // "Text Over"
    menuItem(4, 2006).group(MENU_GroupFormat, 4), // "Text Under"
};

constexpr auto kDimSizeRows = MENU_Live(MENU_SizeRows(1986));

const MenuRow kDimStyleRows[] = {
    menuItem(1, 1980).group(MENU_GroupStyle, 0), // "Style Plain"
    menuItem(2, 1981).group(MENU_GroupStyle, 1), // "Style Bold": style bit 0
    menuItem(3, 1982).group(MENU_GroupStyle, 2), // "Style Italic": bit 1
    menuItem(4, 1983).group(MENU_GroupStyle, 3), // "Style Underline": bit 2
};

// The built-in list, until the dimension service lists the standards
// definitions (MBAR_SetDimStandards).
const MenuRow kDimStandardsRows[] = {
    menuItem(1, 2064), menuItem(2, 2065), menuItem(3, 2067), menuItem(4, 2068), menuItem(5, 2069),
    menuItem(6, 2071), menuItem(7, 2072), menuItem(8, 2073), menuItem(9, 5101),
};

constexpr auto kDimColourRows = MENU_Live(MENU_ColourRows(1969, MENU_StandsAbsentColour));

constexpr auto kDimWeightRows = MENU_Live(MENU_WeightRows(1954));

const MenuRow kDimLayerRows[] = {
    menuItem(1, 4787).with(MENU_StartsChecked),
    menuSeparator(),
    menuItem(3, 5694), // "Layer"
};

constexpr auto kDimArrowheadRows = MENU_Live(MENU_ArrowheadRows());

const MenuRow kWitnessRows[] = {
    menuItem(1, 1948), // "Witness Line Start"
    menuItem(2, 1949), // "Witness Line End"
};

const MenuTable kDimension = menuTable(MENU_IdDimension, 1794, 1, kDimensionRows);
const MenuTable kDimLinearTol = menuTable(MENU_IdDimLinearTol, 3161, 0, kDimLinearTolRows);
const MenuTable kDimAngular = menuTable(MENU_IdDimAngular, 2008, 0, kDimAngularRows);
const MenuTable kDimAngularTol = menuTable(MENU_IdDimAngularTol, 6543, 0, kDimAngularTolRows);
const MenuTable kDimText = menuTable(MENU_IdDimText, 2002, 0, kDimTextRows);
const MenuTable kDimSize = menuTableOf(MENU_IdDimSize, 1985, 0, kDimSizeRows);
const MenuTable kDimStyle = menuTable(MENU_IdDimStyle, 1979, 0, kDimStyleRows);
const MenuTable kDimStandards = menuTable(MENU_IdDimStandards, 2063, 0, kDimStandardsRows);
const MenuTable kDimColour = menuTableOf(MENU_IdDimColour, 1968, 0, kDimColourRows);
const MenuTable kDimWeight = menuTableOf(MENU_IdDimWeight, 1953, 0, kDimWeightRows);
const MenuTable kDimLayer = menuTable(MENU_IdDimLayer, 5693, 0, kDimLayerRows);
const MenuTable kDimArrowheads = menuTableOf(MENU_IdDimArrowheads, 1951, 0, kDimArrowheadRows);
const MenuTable kWitness = menuTable(MENU_IdWitness, 1947, 0, kWitnessRows);

// Standards listed by name take the items 1 to 253; 254 stays free and
// 255 is the custom item.
constexpr int kMaxStandards = 253;

} // namespace

const MenuTable* MENUS_DimensionTable(unsigned menuId)
{
    switch (menuId) {
    case MENU_IdDimension: return &kDimension;
    case MENU_IdDimLinearTol: return &kDimLinearTol;
    case MENU_IdDimAngular: return &kDimAngular;
    case MENU_IdDimAngularTol: return &kDimAngularTol;
    case MENU_IdDimText: return &kDimText;
    case MENU_IdDimSize: return &kDimSize;
    case MENU_IdDimStyle: return &kDimStyle;
    case MENU_IdDimStandards: return &kDimStandards;
    case MENU_IdDimColour: return &kDimColour;
    case MENU_IdDimWeight: return &kDimWeight;
    case MENU_IdDimLayer: return &kDimLayer;
    case MENU_IdDimArrowheads: return &kDimArrowheads;
    case MENU_IdWitness: return &kWitness;
    default: return nullptr;
    }
}

qozMenu* mbar_Dimension() { return MENUBAR_BuildMenu(kDimension); }

qozMenu* mbar_DimLinear()
{
    const std::string label = ISTR_Text(2023);
    qozMenu* menu = new qozMenu(label.c_str(), MENU_IdLinear * 256, 0);
    MBAR_SetLinear(menu, 0);
    return menu;
}

qozMenu* mbar_DimLinearTol()
{
    const std::string label = ISTR_Text(3161);
    qozMenu* menu = new qozMenu(label.c_str(), MENU_IdDimLinearTol * 256, 0);
    MBAR_SetLinearTol(menu);
    return menu;
}

void MBAR_SetLinearTol(qozMenu* menu)
{
    if (menu != nullptr)
        MENUBAR_AppendRows(menu, kDimLinearTol);
}

qozMenu* mbar_DimAngular() { return MENUBAR_BuildMenu(kDimAngular); }
qozMenu* mbar_DimText() { return MENUBAR_BuildMenu(kDimText); }
qozMenu* mbar_DimSize() { return MENUBAR_BuildMenu(kDimSize); }
qozMenu* mbar_DimStandards() { return MENUBAR_BuildMenu(kDimStandards); }
qozMenu* mbar_DimColor() { return MENUBAR_BuildMenu(kDimColour); }
qozMenu* mbar_DimWeight() { return MENUBAR_BuildMenu(kDimWeight); }
qozMenu* mbar_DimLayer() { return MENUBAR_BuildMenu(kDimLayer); }

int MBAR_SetDimStandards(const std::vector<DimStandardEntry>& standards)
{
    if (menuBar == nullptr)
        return 0;
    qozMenu* menu = menuBar->Menu()->FindMenu(MENU_IdDimStandards);
    if (menu == nullptr)
        return 0;
    menuBar->DeleteToEnd(MENU_IdDimStandards, 1);
    int listed = 0;
    for (const DimStandardEntry& standard : standards) {
        if (listed >= kMaxStandards)
            break;
        const unsigned item = static_cast<unsigned>(++listed);
        menu->AddItem(new qozMenuItem(standard.name.c_str(), MENU_CommandNumber(MENU_IdDimStandards, item), 0, 0,
                                      menu_action, MENU_IdDimStandards, standard.id));
    }
    menu->AddSeparatorItem();
    const std::string custom = ISTR_Text(3736);
    auto* none = new qozMenuItem(custom.c_str(), MENU_DimCustomStandardCommand, 0, 0, menu_action,
                                 MENU_IdDimStandards, MENU_DimCustomStandardItem);
    menu->AddItem(none);
    none->SetEnabled(0);
    return listed;
}

void MBAR_DimensionUnitsChanged()
{
    MBAR_SetHeightLabels(MENU_IdDimSize, UNIT_IsMetric(UNIT_GetDefUnits()));
    if (MBAR_Upcalls().dimensionUnitsChange != nullptr) MBAR_Upcalls().dimensionUnitsChange();
}
