// The object menu (popup 34) of the objects a secondary click found: hide,
// show only, the attribute sub-menus, editing, converting, symbols, the name
// and measure lines, copies and instances, sketch editing, the transparency,
// clipping-plane and driving switches and the render material; for several
// objects a shorter menu with a summary line.
#pragma once

#include <vector>

#include "entities/core/entity_flags.h"

class EntData;
class qozMenu;
class qozPopupMenu;

constexpr unsigned SMARTPOP_ObjectMenu = 34;

// The item numbers of the one-object menu's actions (0: not offered), the
// sketch and render properties they act on, and the layer sub-menu.
struct ObjectMenuItems {
    unsigned name = 0;
    unsigned copyPlain = 0, selectParent = 0, instanceHistory = 0, makeInstance = 0, copyHistory = 0;
    unsigned editSketch = 0, transparency = 0, clipPlane = 0, driving = 0;
    unsigned renameProps = 0, addMaterial = 0, editMaterial = 0;
    EntData* sketch = nullptr;
    EntData* props = nullptr;
    qozMenu* layerMenu = nullptr;
};
// The two menus built, as the right-click shows them.
ObjectMenuItems SMARTPOP_BuildObjectMenu(EntData* object, EntData* edge, qozPopupMenu& menu);
qozMenu* SMARTPOP_BuildSeveralObjectsMenu(std::vector<EntData*>& objects, qozPopupMenu& menu);

// The menu for several objects, or for one (its edge found from the first
// selection record): 0 after Show Only and Edit, 1 otherwise.
short HandleEntSelectedPopup(std::vector<EntData*>& objects, EntData* edge, EntData* ignored, short x, short y);
// The one-object menu; edge is the picked edge curve of a solid or surface.
short HandleEntSelectedPopup(EntData* object, EntData* edge, EntData* ignored, short x, short y);
// The name item and the measure lines.
void _AddEntMenuParameters(EntData* object, unsigned& counter, qozPopupMenu* menu);
// 1 when a symbol was made of the selection.
short AddtoSymbols();
void CopyObjectWithoutHistory(EntData* object);
void CopyObjectWithHistory(EntData* object);
// Hide, and Show Only: both deselect through the selection table.
void HandleBlankOff(std::vector<EntData*>& objects);
void HandleBlankOff(EntData* object);
void HandleBlankOnOnly(std::vector<EntData*>& objects);
void HandleBlankOnOnly(EntData* object);
// 1 when the group holds a solid, mesh or free-form surface at any depth.
short isGroupedTrans(EntData* group);
short trans_ExpandCB(EntData* member, void* found);
short trans_SetCB(EntData* member, void* flag);
short symbol_EditOneSymbolCB(EntData* member, void* value);
bool _AreType(std::vector<EntData*>& objects, EntType type);
bool _HasTransparency(std::vector<EntData*>& objects);
