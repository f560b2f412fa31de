// The construction-plane commands of the Planes menu: the standard planes,
// planes from three points or from objects, moving and offsetting the
// origin, turning the plane, saving it under a name, the named-plane
// submenus (use, edit, delete), the display toggles, and the menu's
// enabling and check marks.
#pragma once

#include "base/math/pt3d.h"

class CPClass;
class EntData;

// Commands of CPUIO_Modify besides the menu items 1 to 19.
enum : short {
    CPUIO_FromObjectsOtherPrompt = 13,
    CPUIO_TurnAboutX = 30,
    CPUIO_TurnAboutY = 31,
    CPUIO_TurnAboutNormal = 32,
};

// One command of the Planes menu by item number, or one of the codes above.
// 0 when it ended early (a definition that failed; always for 11, 18, 19),
// else 1, also when a new option ended it.
short CPUIO_Modify(short command);
// Enables and checks the items of the Planes menu for `plane` (the current
// plane for null) and rebuilds the named-plane submenus.
void CPUIO_UpdateMenu(CPClass* plane);
void CPUIO_UpdateUserMenu();
// The check mark of the Planes menu's grid item.
void CPUIO_CheckShowGridItem(short on);
// The callback of every named-plane submenu entry; 1.
short cp_MenuAction(unsigned menu, unsigned item);
// The working plane dialog over a plane's name (null: no name row), origin
// (model units) and axes; 1 on OK with the values written back (the axes
// made square and unit), 0 on cancel with nothing changed.
short cp_DefineFromDialog(char* name, unsigned length, Pt3D* x, Pt3D* y, Pt3D* normal, Pt3D* origin,
                          short nameReadOnly, short editTitle);
// A plane normal taken from one entity; 1 when one was found.
short CPFromEntity(EntData* ent, long part, double u, double v, Pt3D* normal);
// Lets the user select objects and derives a plane from the first that
// gives one (or from two lines); false when none does.
bool CPFromObjects(Pt3D* x, Pt3D* y, Pt3D* normal, Pt3D* origin, const char* prompt);
// Lets the user pick a face of `solid` and makes the dynamic plane lie on
// it: the face's part id (with the pick's surface parameters in u and v),
// or -1 when a new tool ended it or the face gave no plane.
long CPFromSolidFace(EntData* solid, double& u, double& v);
// The dynamic plane through the snap point with the three axes, current.
void CPUIO_SetAxis(const Pt3D axes[3]);
short CPUIO_DragOrigin(short, short);
// The view commands' work-plane editing: the current plane in the dialog,
// made the dynamic plane on OK. True when accepted.
bool CPUIO_EditWorkPlane();

// Fills the slots of the lower folders that these commands serve.
void PLANECMD_InstallHooks();
