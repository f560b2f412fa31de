// The context menus of a secondary click in the current drawing window: the
// object menu when the pick box touches objects, the drawing view's menu
// while a drawing view is worked in, and otherwise the window menu (the
// selection tool, zooms, pans, views, work planes, and select, show and hide
// by kind). Also the lookups of the object under the pointer and of the solid
// that owns an edge curve.
#pragma once

class EntData;
class qozList;
class qozPopupMenu;

// Menu ids of the window menu and its sub-menus.
enum : unsigned {
    SMARTPOP_WindowMenu = 35,
    SMARTPOP_ViewsMenu = 41,
    SMARTPOP_PlaneMenu = 42,
    SMARTPOP_ShowKindMenu = 58,
    SMARTPOP_HideKindMenu = 59,
    SMARTPOP_SelectKindMenu = 62,
};

// Shows the menu for what lies under the window-local point, carries out the
// choice and waits for the button to come up; the menu's result.
short SMARTPOP_HandleRightButton(short x, short y);
// The window menu at a screen point: 0 after deselect all and after the
// select-by-kind sub-menu, 1 otherwise.
short HandleWindowPopup(short x, short y);
// Items 1 to 6 of the select, show and hide sub-menus.
void SelectAllTypes(unsigned item);
void ShowAllTypes(unsigned item);
void HideAllTypes(unsigned item);
// The views, select, show and hide sub-menus appended to a popup.
void AddViews(qozPopupMenu* popup);
void AddSelect(qozPopupMenu* popup);
void AddShow(qozPopupMenu* popup);
void AddHide(qozPopupMenu* popup);

// The object under the pointer (null: none); *edge gets the edge curve when
// the object found was an edge of a solid or surface (the owner is returned);
// *feature the feature solid of the picked part (unchanged otherwise).
EntData* SMARTPOP_GetSelectedEnt(EntData** edge, EntData** feature);
// The shown solid or free-form surface whose edge curves hold this curve.
EntData* SMARTPOP_GetSolid(EntData* curve);
// 1 when the list holds a curve of the same solid-edge id whose midpoint lies
// within 0.001 of the curve's.
short SameEdgeTest(EntData* curve, qozList* edges);
