// The Dimension menu and its submenus: each command applies to the selected
// dimensions as one undo command, or, with nothing selected, to the defaults
// of new dimensions, written to the "DefaultDim" section of the preferences;
// the check marks follow the first selected dimension of each kind or the
// defaults. Also the dimension layer, the text sizes and the numeric entry
// bar of a selected dimension.
#pragma once

#include "base/draw_records.h"
#include "dimensions/dimension.h"

class kxLineFont;

// The colour of new dimensions ("DimColor" of the defaults; black at start).
extern RGB8 gDimColor;
// The last colour picked for item 10 of the colour menu (black at start),
// and the last weight typed for item 15 of the weight menu.
extern RGB8 gPickedColor;
extern float gPickedWeight;

// Every dimension menu command: the menu command switch and the dimension
// font palette call it. Unknown menus beep.
void DIMEN_PopUp(short menu, short item);
// One command on the selected dimensions or on the defaults. A selection
// that holds no dimension changes nothing.
void DimMenuChange(short menu, short item);
// The standards menu and every check mark brought up to date; runs on each
// selection change, so it reads the selection table, not the document.
void DIMEN_SetMenus();
// The check marks from the given records and pen.
void dimen_SetMenu(DimenClass* dim, const DimenStruct& linear, const DimenStruct& angular, const kxLineFont& pen,
                   short enableLinear, short enableAngular);
// Lists the standards table in the Standards menu; only when the table or
// the menu changed since the last listing.
void DIMEN_LoadUserStdMenu();
// The first selected, shown dimension that is not angular in document
// order (else the first angular one); the first angular one through
// `angular` when asked. Null when none is selected.
DimenClass* dimen_FindFirstSelectedDimEnt(DimenClass** angular);
// The colour an item of the colour menu stands for.
RGB8 ItemColorToRGB(short item);
// The text size menu on the selection or the defaults.
void menu_DimSizes(short item);
// Asks for the document's dimension layer.
void menu_DimLayer();
// The numeric entry bar: one text field holding the dimension's value text
// ("0.0" without a dimension).
void QBLoadDimensionValue(DimenClass* dim);
// A dimension's (or no entity's) value in the numeric entry bar with the
// value handler; any other entity is passed over.
void DIMEN_Quickbar(EntData* ent);
// The value handler of the numeric entry bar: the typed text becomes the
// dimension's text, as one undo command.
void QBDimensionValue(char (*texts)[255], const unsigned char* types, unsigned char lastEdited, short live);

// The angular tolerance type that item 8 to 14 of the Angular menu stands
// for (0 for any other item), and the item of a type (0 for none).
short DIMEN_AngularToleranceOfItem(short item);
short DIMEN_ItemOfAngularTolerance(short type);
// The "DefaultDim" keys that a standard supplies: choosing a standard with
// nothing selected removes these and keeps the rest.
bool DIMEN_StandardSuppliesKey(unsigned short standard, const char* key);
