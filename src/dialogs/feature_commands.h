// The context menu of the objects tree's rows and the commands it runs on
// features: suppressing, reordering and removing them, forcing a
// regeneration, moving a hole's centre and editing the points that place a
// hole or boss. Every change is one undo command, undone again when the
// model does not regenerate afterwards.
#pragma once

#include <string>
#include <vector>

#include "base/math/pt3d.h"

class EntData;
class SolidClass;
class qozDEObjsTreeItem;

// One entry of a row's menu: a command number with its label's string id,
// or a separator (command 0, the separator's number in `label`).
struct DEMenuItem {
    short command;
    unsigned label;
    bool operator==(const DEMenuItem&) const = default;
};

// The row menu's items for an object; `parentObj` is the object of the
// row's parent row (null at the top).
std::vector<DEMenuItem> DEFEAT_BuildMenu(EntData* obj, EntData* parentObj);
// The feature items; 1 when suppress, reorder and remove were offered.
short AddSolidItems(SolidClass* solid, std::vector<DEMenuItem>& menu);
// Runs a menu command on the row's object; the command's result.
short DEFEAT_RunCommand(qozDEObjsTreeItem* row, short command);
// The popup hook of object rows: the menu, then its command.
short _HandleDEObjectsPopup(qozDEObjsTreeItem* row, short x, short y);
// The object alone in the selection while its editing dialog opens.
void DEFEAT_EditObject(EntData* obj);
// Whether a hole-centre pick is waiting for its point.
bool DEFEAT_HoleCentrePickWaiting();

short SuppressFeature(EntData* feature);
void AutoSuppressChildren(SolidClass* solid);
// Moves `feature` behind `target` in its part's history (the reorder once
// the target was clicked); 1 when it was moved and the part regenerated.
short DEFEAT_ReorderOnto(SolidClass* feature, EntData* target);
// The interactive reorder: waits for a click on the target.
short ReorderFeature(SolidClass* feature);
short RemoveDELink(EntData* obj);
short ForceRegen(EntData* obj);

// The element points of holes and bosses.
short DEFEAT_AddElementPoints(SolidClass* feature, const std::vector<EntData*>& picked);
short Remove_Hole_Boss_Element(EntData* point);
short DEFEAT_ReplaceElementPoint(EntData* point, EntData* replacement);
short Replace_Hole_Boss_Element(EntData* point);
// The feature's definition points taken from its element points.
void DEFEAT_SetPointsFromElements(SolidClass* feature);
// The number of kind-124 records of the feature's chain before its last
// record (the remove item is offered when it is above 0).
long DEFEAT_ElementRecordCount(const EntData* feature);

// The hole or boss centre: the numeric entry bar's callback, and moving
// the centre to a point (projected onto the solid when `project`).
short QBFeatureXYZ(char (*texts)[255], const unsigned char* kinds, unsigned char count, short cancelled);
short DEFEAT_MoveCentre(SolidClass* feature, const Pt3D& point, bool project);
short DEFEAT_RelocateCentre(SolidClass* feature);
// The feature the numeric entry bar edits during a relocation.
extern SolidClass* QBarEntity;
