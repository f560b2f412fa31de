#include "tools/context/context_menus.h"

short SMARTPOP_HandleRightButton(short, short) { return 0; }
short HandleWindowPopup(short, short) { return 1; }
void SelectAllTypes(unsigned) {}
void ShowAllTypes(unsigned) {}
void HideAllTypes(unsigned) {}
void AddViews(qozPopupMenu*) {}
void AddSelect(qozPopupMenu*) {}
void AddShow(qozPopupMenu*) {}
void AddHide(qozPopupMenu*) {}
EntData* SMARTPOP_GetSelectedEnt(EntData** edge, EntData**)
{
    if (edge != nullptr) *edge = nullptr;
    return nullptr;
}
EntData* SMARTPOP_GetSolid(EntData*) { return nullptr; }
short SameEdgeTest(EntData*, qozList*) { return 0; }
