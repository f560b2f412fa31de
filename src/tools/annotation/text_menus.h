// The Text menu (135) and its Font (144), Style (146) and Size (156)
// submenus: the commands on the selected texts or, with nothing selected,
// on the current text style, and the check marks and enabled states that
// follow the selection.
#pragma once

struct TextData;
class EntData;

// The last size item chosen without a selection (item 4, 12 points, at start).
extern short lastSizeItem;

void TEXT_PopUp(short menu, short item);
void text_SetMenu(TextData style, short flag, double scale);
void TEXT_SetMenuFromSelects(short menu);
// The marks and the case items alone, as after a command: the Text menu's
// own enabled state follows the selection's notices, since asking whether
// anything is selected may walk the whole document.
void TEXT_SetMarksFromSelects();
void TEXT_SelUpdate();
void TEXT_UnitsChange();
void TEXT_Quickbar(EntData* text);

// Title Caps: the first letter of every word in upper case, the rest as
// it stands. A word begins after a space, tab or line break.
void TEXT_TitleCaps(char* s);
