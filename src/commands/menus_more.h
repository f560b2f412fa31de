// The Pen, Text, Dimension, Verify, Render and Animation menus beyond their
// builders (menu_bar.h): the ids of their submenus, the slots of the items
// that run a callback of a higher folder instead of menu_action, and the
// menu halves of the run-time refreshes (font lists, the pen-style list, the
// dimension standards, check groups) that the pen, text and dimension
// services call.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "commands/menu.h"
#include "commands/menu_tables.h"

// Submenus of the Pen, Text, Dimension, Verify and Render menus.
enum : unsigned short {
    MENU_IdStyles = 187,
    MENU_IdColour = 188,
    MENU_IdWeight = 189,
    MENU_IdPattern = 190,
    MENU_IdArrowheads = 191,
    MENU_IdFillPattern = 147,
    MENU_IdFillColour = 192,
    MENU_IdStyleDelete = 207,
    MENU_IdStyleModify = 208,
    MENU_IdFont = 144,
    MENU_IdTextSize = 156,
    MENU_IdTextStyle = 146,
    MENU_IdDimLinearTol = 177,
    MENU_IdDimAngular = 195,
    MENU_IdDimAngularTol = 196,
    MENU_IdDimText = 174,
    MENU_IdDimFont = 178,
    MENU_IdDimSize = 179,
    MENU_IdDimStyle = 180,
    MENU_IdDimStandards = 184,
    MENU_IdDimColour = 175,
    MENU_IdDimWeight = 185,
    MENU_IdDimLayer = 186,
    MENU_IdDimArrowheads = 163,
    MENU_IdWitness = 181,
    MENU_IdSurfaceAnalysis = 204,
    MENU_IdSketchStyles = 29,
};

// Check groups of the rows (MenuRow::checkGroup): the code that owns a
// command checks one item of a group at a time; a row's `stands` is the
// value it stands for, MENU_StandsOther the group's "any other value" item.
enum : unsigned char {
    MENU_GroupColour = 1,      // colour-table entries
    MENU_GroupWeight = 2,      // weight-table items 1..8 (stands = item), widths 1..4 (stands = 100 + width)
    MENU_GroupPattern = 3,     // line patterns
    MENU_GroupArrowhead = 4,   // arrowhead kinds
    MENU_GroupFillPattern = 5, // fill patterns
    MENU_GroupSize = 6,        // text sizes: points x 1000, or heights (100000 + thousandths of an inch)
    MENU_GroupStyle = 7,       // text style: 0 plain, 1 + style bit
    MENU_GroupFormat = 8,      // a format value (angular format, placement, tolerance places)
    MENU_GroupAngularTolerance = 9, // the angular tolerance types of the Angular submenu
};
constexpr int MENU_StandsOther = -1;
// What a size item stands for: a point size, or a model height in
// thousandths of an inch.
constexpr int MENU_StandsPoints(int points) { return points * 1000; }
constexpr int MENU_StandsHeight(int thousandths) { return 100000 + thousandths; }

// Rows whose commands go to a service that is not built yet: in the menus,
// disabled, with their command numbers.
constexpr MenuRow menuPendingItem(unsigned short item, unsigned short label)
{
    return menuItem(item, label).with(MENU_Pending);
}
constexpr MenuRow menuPendingPicture(unsigned short item, unsigned short icon)
{
    return menuPicture(item, icon).with(MENU_Pending);
}
// A colour that is not in the colour table at all: the Dimension colour
// menu's item 10 (its table entries without an item check nothing there).
constexpr int MENU_StandsAbsentColour = -2;

// The shapes that the Pen and Dimension menus' colour and weight submenus
// share, and the Text and Dimension size submenus: the same positions,
// item numbers and values, labels from consecutive strings.
// Colour: items 1 to 8 for the colour-table entries 0, 1, 2, 8, 4, 5, 3, 7,
// a separator, item 10 standing for `moreStands`.
constexpr std::array<MenuRow, 10> MENU_ColourRows(unsigned short firstLabel, int moreStands)
{
    constexpr int kEntries[8] = {0, 1, 2, 8, 4, 5, 3, 7};
    std::array<MenuRow, 10> rows{};
    for (unsigned short i = 0; i < 8; ++i)
        rows[i] = menuPendingItem(i + 1, firstLabel + i).group(MENU_GroupColour, kEntries[i]);
    rows[8] = menuSeparator();
    rows[9] = menuPendingItem(10, firstLabel + 8).group(MENU_GroupColour, moreStands); // "Color (More)"
    return rows;
}
// Weight: items 1 to 8 for the weight table, a separator, 10 to 13 for the
// widths 1 to 4, a separator, item 15 for any other weight.
constexpr std::array<MenuRow, 15> MENU_WeightRows(unsigned short firstLabel)
{
    std::array<MenuRow, 15> rows{};
    for (unsigned short i = 0; i < 8; ++i)
        rows[i] = menuPendingItem(i + 1, firstLabel + i).group(MENU_GroupWeight, i + 1);
    rows[8] = menuSeparator();
    for (unsigned short i = 0; i < 4; ++i)
        rows[9 + i] = menuPendingItem(10 + i, firstLabel + 8 + i).group(MENU_GroupWeight, 101 + i);
    rows[13] = menuSeparator();
    rows[14] = menuPendingItem(15, firstLabel + 12).group(MENU_GroupWeight, MENU_StandsOther); // "Weight (More)"
    return rows;
}
// Size: items 1 to 9 for 6, 9, 10, 12, 14, 18, 24, 36 and 48 points, a
// separator, 11 to 15 for the heights 0.125, 0.140, 0.156, 0.180 and 0.250
// inch (or 3.5, 5, 7, 10 and 15 mm), a separator, item 17 for any other size.
// Rows of a shared shape whose commands are built: the pending mark taken off.
template <size_t N>
constexpr std::array<MenuRow, N> MENU_Live(std::array<MenuRow, N> rows)
{
    for (MenuRow& r : rows) r.flags &= ~unsigned(MENU_Pending);
    return rows;
}
constexpr std::array<MenuRow, 17> MENU_SizeRows(unsigned short firstLabel)
{
    constexpr int kPoints[9] = {6, 9, 10, 12, 14, 18, 24, 36, 48};
    constexpr int kHeights[5] = {125, 140, 156, 180, 250};
    std::array<MenuRow, 17> rows{};
    for (unsigned short i = 0; i < 9; ++i)
        rows[i] = menuPendingItem(i + 1, firstLabel + i).group(MENU_GroupSize, MENU_StandsPoints(kPoints[i]));
    rows[9] = menuSeparator();
    for (unsigned short i = 0; i < 5; ++i)
        rows[10 + i] =
            menuPendingItem(11 + i, firstLabel + 9 + i).group(MENU_GroupSize, MENU_StandsHeight(kHeights[i]));
    rows[15] = menuSeparator();
    rows[16] = menuPendingItem(17, firstLabel + 14).group(MENU_GroupSize, MENU_StandsOther); // "Size (User)"
    return rows;
}
// Arrowheads: picture items 1 to 11 with the icon resources 300 to 310,
// standing for the arrowhead kinds 1 to 11.
constexpr std::array<MenuRow, 11> MENU_ArrowheadRows()
{
    std::array<MenuRow, 11> rows{};
    for (unsigned short i = 0; i < 11; ++i)
        rows[i] = menuPendingPicture(i + 1, 300 + i).group(MENU_GroupArrowhead, i + 1);
    return rows;
}
template <size_t N>
constexpr MenuTable menuTableOf(unsigned short id, unsigned short label, short inBar, const std::array<MenuRow, N>& rows)
{
    return MenuTable{id, label, inBar, rows.data(), N};
}

// Disables the items of a run-time list from a position on while the
// static row `like` still waits for its service.
void MBAR_WaitLike(qozMenu* menu, int fromPosition, const MenuRow& like);

// Item of the Standards submenu (184) for "none of the standards": its
// user value lies beyond every standard id (a user standard may have id
// 255), so the two never meet; it is disabled and only carries the check
// mark of settings that match no standard (command 184 x 256 + 9999).
constexpr unsigned short MENU_DimCustomStandardItem = 9999;
constexpr unsigned MENU_DimCustomStandardCommand = 184u * 256 + MENU_DimCustomStandardItem;
// Item of a font submenu that opens the font dialog.
constexpr unsigned short MENU_FontDialogItem = 255;
// The most font items a font submenu lists.
constexpr int MENU_MaxFontItems = 250;

// Callbacks of higher folders that items of these menus run with their own
// user values instead of menu_action: the cross-hatch dialog
// (XHATCHDLG_MenuAction) and the render world and dialogs (REN2_..., the
// settings dialogs). An item whose slot is empty when the menu is built
// starts disabled; an empty slot answers 0.
struct MenuCallbackHooks {
    qozMenuCallback hatch = nullptr;
    qozMenuCallback renderToWindow = nullptr;
    qozMenuCallback renderToFile = nullptr;
    qozMenuCallback displayLastImage = nullptr;
    qozMenuCallback saveLastImage = nullptr;
    qozMenuCallback useSunlight = nullptr;
    qozMenuCallback useEnvMap = nullptr;
    qozMenuCallback renderWireframe = nullptr;
    qozMenuCallback editForeground = nullptr;
    qozMenuCallback editBackground = nullptr;
    qozMenuCallback sunlightSettings = nullptr;
    qozMenuCallback envMapSettings = nullptr;
    qozMenuCallback wireframeSettings = nullptr;
    qozMenuCallback advancedSettings = nullptr;
    qozMenuCallback showProgress = nullptr;
    // The View menu's ambient light settings.
    qozMenuCallback ambientLightSettings = nullptr;
    // The Window menu's render library browser.
    qozMenuCallback renderLibrary = nullptr;
};
MenuCallbackHooks& MENU_CallbackHooks();

// ---- refreshes (through menuBar; nothing while it does not exist) ----

// One font of a font submenu: its index in the font table (its item
// number), label, whether a text uses it (listed first) and whether it is
// an outline (TrueType) font.
struct FontMenuEntry {
    short index = 0;
    std::string name;
    bool used = false;
    bool outline = false;
};
// Empties a font submenu and fills it: the font dialog item, a separator,
// the used fonts, a separator, the other fonts (only outline fonts with
// onlyOutline), at most `budget` fonts (clamped to 1..250). Fonts whose
// index is not a free item number (1..254) are left out. Items run
// menu_action with (menu id, font index). Returns the fonts listed.
int MBAR_FillFontMenu(qozMenu* menu, unsigned menuId, const std::vector<FontMenuEntry>& fonts, int budget,
                      bool onlyOutline);
// The fonts of the program's font table (gFontTable) in that form.
std::vector<FontMenuEntry> MBAR_FontTableEntries();

// Empties the Standards submenu (184) of menuBar and lists the standards by
// name (commands (184, 1) on, user values (184, id)), then a separator and
// the disabled custom item (user value MENU_DimCustomStandardItem, command
// MENU_DimCustomStandardCommand) with string 3736. At most 253 standards are
// listed. Returns the number listed.
struct DimStandardEntry {
    unsigned short id = 0;
    std::string name;
};
int MBAR_SetDimStandards(const std::vector<DimStandardEntry>& standards);

// The Styles submenu (187) from position 15 on: one item per user style of
// the style manager, (187, 14 + style id); the deletion and modification
// lists (207, 208) refilled with the user styles, (207, n) and (208, n);
// Styles positions 2 and 3 enabled only when user styles exist. Returns
// the number of user styles listed.
int MBAR_SetPenStyleList();

// Checks, in menu `menuId` of menuBar, the items of check group `group`:
// the item standing for `value`, or the group's other item when none does;
// every other item of the group is unchecked. With mixed set nothing is
// checked. The rows come from the menu's table.
void MBAR_CheckGroup(unsigned menuId, unsigned char group, int value, bool mixed = false);

// The five height labels of a size submenu (156 or 179, items 11 to 15)
// for inch or metric units; relabels only what differs.
void MBAR_SetHeightLabels(unsigned menuId, bool metric);
