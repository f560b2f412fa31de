// The context menus of a secondary click in the current drawing window: the
// object menu when the pick box touches objects, the drawing view's menu
// while a drawing view is worked in, and otherwise the window menu (the
// selection tool, zooms, pans, views, work planes, and select, show and hide
// by kind). Also the lookups of the object under the pointer and of the solid
// that owns an edge curve.
#pragma once

#include "entities/core/entity_flags.h"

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

// The class type that every curve kind answers.
constexpr EntType kCurveFamily = static_cast<EntType>(1);

// Shows the menu for what lies under the window-local point, carries out the
// choice and waits for the button to come up; the menu's result.
short SMARTPOP_HandleRightButton(short x, short y);
// The window menu at a screen point: 0 after deselect all and after the
// select-by-kind sub-menu, 1 otherwise.
short HandleWindowPopup(short x, short y);
// The window menu built as HandleWindowPopup shows it.
void SMARTPOP_BuildWindowMenu(qozPopupMenu& popup);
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

// The solid-edge id of a curve (0: none or not a curve), and the edge curves
// of a solid or free-form surface (null: none).
long SMARTPOP_EdgeId(EntData* curve);
qozList* SMARTPOP_EdgeCurves(EntData* owner);

// What the menus ask of the kinds and kits that come later: the solids' and
// surfaces' edge curves, feature-history copies, instances, sketches,
// conversion, symbols and render materials. An empty slot answers "none":
// the item is not offered, or the action does nothing.
struct ContextHooks {
    // The edge-curve list of a solid or free-form surface.
    qozList* (*edgeCurves)(EntData* owner) = nullptr;
    // FEATU_CopyHistory: the object and its history copied into `copies`;
    // the copy of the object itself out. False when it fails.
    bool (*copyHistory)(EntData* object, qozList* copies, EntData** copy) = nullptr;
    // INST_MakePCInstance with the identity transform.
    EntData* (*makeInstance)(EntData* object) = nullptr;
    // FEATU_GetInstanceParent: the parent of an instance solid, or null.
    EntData* (*instanceParent)(EntData* solid) = nullptr;
    // DCM_SketchFromSelect: the sketch the object (or its part) belongs to.
    EntData* (*sketchOf)(EntData* object, long partId) = nullptr;
    void (*editSketch)(EntData* sketch) = nullptr;
    // CONVERT_Entity on the selection.
    void (*convertSelection)() = nullptr;
    // The symbol kit: a symbol made of the selection (AddtoSymbols' steps),
    // true when one was made.
    bool (*makeSymbol)() = nullptr;
    // Render materials: the object's main render properties, when they hold
    // a material; the material added to the library; edited.
    EntData* (*renderProps)(EntData* object) = nullptr;
    bool (*addMaterialToLibrary)(EntData* props) = nullptr;
    void (*editMaterial)(EntData* object) = nullptr;
    // The render properties' stored edited flag set.
    void (*markPropsEdited)(EntData* props) = nullptr;
    // Clipping planes (plane surfaces of sub-kind 10): active, and switched.
    bool (*clipPlaneActive)(EntData* plane) = nullptr;
    void (*switchClipPlane)(EntData* plane) = nullptr;
    // A symbol is being edited: adding to symbols does nothing then.
    bool (*editingSymbol)() = nullptr;
    // DCM_UpdateDimenName: a dimension renamed with the variable of its name.
    void (*updateDimenName)(EntData* dim, const char* name, short mode) = nullptr;
    // AUXVIEW_CheckAuxViewPopUp on the drawing view being edited, for a
    // right click at the global point (-x, y): 1 when its menu was shown.
    short (*drawingViewPopUp)(EntData* view, short x, short y) = nullptr;
};
ContextHooks& CTX_Hooks();
