// The attribute sub-menus of the object menu: display resolution, pen style,
// colour, line weight, line pattern and layer for any objects, and font, size
// and style for a text. Each is built with its check marks set from the
// objects' shared attribute, and its choice is carried out as one command.
#pragma once

#include <vector>

#include "entities/core/colour_table.h"

class EntData;
class qozMenu;
class qozPopupMenu;

enum : unsigned {
    ATTRMENU_Resolution = 37,
    ATTRMENU_Layer = 38,
    ATTRMENU_Colour = 40,
    ATTRMENU_PenStyle = 43,
    ATTRMENU_DeleteStyle = 44,
    ATTRMENU_ModifyStyle = 45,
    ATTRMENU_Weight = 46,
    ATTRMENU_Pattern = 47,
    ATTRMENU_TextFont = 77,
    ATTRMENU_TextSize = 78,
    ATTRMENU_TextStyle = 79,
};

// The most layers a layer sub-menu lists.
constexpr unsigned ATTRMENU_MaxLayerItems = 250;

void AddResolution(std::vector<EntData*>& objects, qozPopupMenu* menu);
void AddResolution(EntData* object, qozPopupMenu* menu);
void AddStyle(std::vector<EntData*>& objects, qozPopupMenu* menu);
void AddStyle(EntData* object, qozPopupMenu* menu);
void AddColor(std::vector<EntData*>& objects, qozPopupMenu* menu);
void AddColor(EntData* object, qozPopupMenu* menu);
void AddWeight(std::vector<EntData*>& objects, qozPopupMenu* menu);
void AddWeight(EntData* object, qozPopupMenu* menu);
void AddPattern(std::vector<EntData*>& objects, qozPopupMenu* menu);
void AddPattern(EntData* object, qozPopupMenu* menu);
// The layer sub-menu (null when there is no layer tree to list).
qozMenu* AddLayerSubMenu(std::vector<EntData*>& objects, qozPopupMenu* menu);
qozMenu* AddLayerSubMenu(EntData* object, qozPopupMenu* menu);
void AddTextFont(EntData* text, qozPopupMenu* menu);
void AddTextSize(EntData* text, qozPopupMenu* menu);
void AddTextStyle(EntData* text, qozPopupMenu* menu);

void HandleResolution(std::vector<EntData*>& objects, unsigned item);
void HandleResolution(EntData* object, unsigned item);
void HandleColor(std::vector<EntData*>& objects, unsigned item);
void HandleColor(EntData* object, unsigned item);
void HandleLayerSubMenu(std::vector<EntData*>& objects, unsigned item, qozMenu* layerMenu);
void HandleLayerSubMenu(EntData* object, unsigned item, qozMenu* layerMenu);
void HandleTextFont(EntData* text, unsigned item);
void HandleTextSize(EntData* text, unsigned item);
void HandleTextStyle(EntData* text, unsigned item);
// Carries out a choice of the pen-style, delete-style, modify-style, weight
// or pattern sub-menus through the pen handlers; false for another menu.
bool HandlePenSubMenu(unsigned menu, unsigned item);

// The colour of an item of the colour sub-menu (black past the eighth).
RGB8 IndexToColor(unsigned item);

// Checks (or unchecks) the entry at a 1-based position of a menu, the item
// and its platform item alike; a position past the last entry is ignored.
void CTXMENU_CheckEntry(qozMenu* menu, int position, short on);
