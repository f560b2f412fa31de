// The pen commands: colour, weight, line pattern, arrowheads and their
// display, pen styles, fill colour and fill pattern. Each applies to the
// shown selected entities it concerns as one undo command, or, with none of
// them selected, to the current pen (or fill), which it then keeps as the
// default pen in the preferences file. The check marks of the pen menus
// follow the controlling pen: the first suitable selected entity's, else
// the current pen.
#pragma once

#include <string>

#include "base/draw_records.h"
#include "entities/core/pen.h"

class EntData;

// The weight menu's table: at most eight entries, filled from the first.
inline constexpr int PEN_MAX_WTS = 8;
struct PenWeightItem {
    short item = 0; // the weight menu item (1 to 8); 0 unused
    char label[64] = {};
    float weight = 0.0f; // positive, in document units
};
extern PenWeightItem PEN_MenuWtItems[PEN_MAX_WTS];

// Mixed bits: the attributes that differ among the selected entities.
enum : unsigned {
    PEN_MixedStyle = 0x1,
    PEN_MixedColour = 0x2,
    PEN_MixedWidth = 0x4,
    PEN_MixedArrowKind = 0x8,
    PEN_MixedPattern = 0x10,
    PEN_MixedFillColour = 0x20,
    PEN_MixedFillPattern = 0x40,
    PEN_MixedStartShown = 0x80,
    PEN_MixedEndShown = 0x100,
};
// Menu selection bits of SyncPenMenu.
enum : unsigned {
    PEN_SyncArrowDisplay = 0x1,
    PEN_SyncColour = 0x2,
    PEN_SyncWeight = 0x4,
    PEN_SyncArrowheads = 0x8,
    PEN_SyncPattern = 0x10,
    PEN_SyncFillColour = 0x20,
    PEN_SyncFillPattern = 0x40,
    PEN_SyncAll = 0x7fffffff,
};

// Loads the weight table from the preferences file: "MetricPens" with
// metric units, "ImperialPens" otherwise, keys in file order, the first
// eight positive values; the eight built-in weights when none is.
void PEN_LoadWeightTable();
// The same from a named file (tests and the units change).
void PEN_LoadWeightTable(const std::string& prefsPath, bool metric);
bool PEN_PenMenuItemIsWt(short item, float weight);
float PEN_PenMenuGetWt(short item);
const char* PEN_PenMenuGetTxt(short item, char* buffer, int size);
// The menu item (1 to 15) that a width checks in the weight menu.
short PEN_WeightItemOf(float width);

// The current fill pattern (polygons keep theirs; new fills take this one).
unsigned char PEN_CurPattern();

// Check marks of the pen menus; null arguments mean the current pen, fill
// colour and pattern. The pen-style list is rebuilt on every call.
void SyncPenMenu(const kxLineFont* pen, const RGB8* fillColor, const unsigned char* fillPattern, unsigned which,
                 unsigned mixed);
void PEN_UpdateMenu(const kxLineFont& pen);
// Recomputes the controlling pen and the mixed bits, synchronises all
// menus and redraws the shown palettes.
void PEN_SelectionChange(short refreshPalettes);
// The controlling pen and mixed bits as PEN_SelectionChange computes them.
kxLineFont PEN_ControllingPen(unsigned* mixed);
void PEN_SelUpdate();
void PEN_UnitsChange();
// Labels items firstItem.. of a menu from the weight table.
void PEN_SetWeightMenuItems(short menuId, short firstItem);
// Labels items firstItem to firstItem + 10 of a menu with line patterns 0
// to 10, "name description"; from the first missing pattern on the items
// read "unused" and are disabled. PEN_LineStyleChange does it for the Pen
// menu's pattern menu.
void PEN_SetPatternMenuItems(short menuId, short firstItem);
void PEN_LineStyleChange();
// Whether the selection holds a polygon to fill, after the selected closed
// curves have been turned into fill polygons (selected in their place).
bool IsHereAnythingToFill();

// The arrow size dialog, which lives with the dimensions: it edits the
// arrowhead length and width of the pen it is given, titled by `title`;
// true on OK. Until it is installed the Pen menu's Arrow Size beeps.
struct PenCommandHooks {
    bool (*arrowSizeDialog)(kxLineFont& pen, const char* title) = nullptr;
};
PenCommandHooks& PEN_Hooks();

// The menu-command switch of menus 134, 147, 187 to 192, 207 and 208.
void PEN_PopUp(short menuId, short item);
void PopupPenColor(short item);
void PopupPenWeight(short item);
void PopupPenPattern(short item);
void PopupPenArrowHeads(short item);
void PopupPenFillColor(short item);
void PopupPenFillPat(short item);
void PopupPenStyles(short item);
void SetPenStyle(unsigned char index);
void HandleStyleDelete(short userStyle);
void HandleStyleModify(short userStyle);

EntData* FindFirstSelectedEnt();
EntData* FindFirstSelectedWeightEnt();
bool IsWeightEnt(const EntData* entity);
EntData* FindFirstSelectedArrowEnt(short curvesOnly);
short FindAllSelectedArrowEnt(short startArrow);
void GetControllingFillData(RGB8* color, unsigned char* pattern, short* fromCurrent, unsigned* mixed);

// The colour of colour-table entry `index` as the colour menus map items:
// items 1 to 8 stand for entries 0, 1, 2, 8, 4, 5, 3, 7.
bool PEN_MenuColour(short item, RGB8* colour);
// Writes keys of the default pen to the preferences file.
void PEN_WriteDefaultPen(const char* key);
void PEN_WriteDefaultFill(const char* key);

// The default pen, fill colour and fill pattern from the preferences file:
// a pen matching a style takes the style; missing keys keep the current
// values, and a missing fill colour is the default pen's colour.
void PEN_LoadDefaultPen(const std::string& prefsPath);
// The start-up of the pen service (weight table, default pen, menus).
void PEN_Init();
// Installs the pen hooks of the lower folders.
void PEN_InstallHooks();
