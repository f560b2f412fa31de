// The standard views of a document, views added by kind or by points, finding
// and switching views by kind or by name, the View menu's check marks and the
// user-view menus, deleting user views, naming a view from its orientation,
// and the view normal to the work plane.
#pragma once

#include "base/math/pt3d.h"

class ViewClass;

// Menus of the views: the View menu and the three user-view menus.
inline constexpr short VIEW_MenuView = 132;
inline constexpr short VIEW_MenuUserViews[3] = {140, 148, 165};

// The standard views of kinds 1 to 7: rebuilt when one of that name exists,
// else made (and left curDrawView).
ViewClass* InitRightSideView(short fyrnAxes);
ViewClass* InitFrontView(short fyrnAxes);
ViewClass* InitTopView(short fyrnAxes);
ViewClass* InitLeftSideView(short fyrnAxes);
ViewClass* InitBackView(short fyrnAxes);
ViewClass* InitBottomView(short fyrnAxes);
ViewClass* InitIsometricView(short fyrnAxes);
// Every standard view, the oblique one included.
void VIEW_InitViews(short fyrnAxes);

// Makes a view, appends it to viewlist and makes it current; null when it
// cannot be made or there is no view list.
ViewClass* VIEW_AddNewView(unsigned char kind, short fyrnAxes, const char* name);
ViewClass* VIEW_AddNewView(const Pt3D& eye, const Pt3D& ref, const Pt3D& up, unsigned char kind, const char* name);

// The first valid view of that name, ignoring case; null when none.
ViewClass* VIEW_FindViewName(const char* name);
// how 1 or 3 by sub-kind (255 any), 2 by name; the sub-kind of the view made
// current, 0 when none was found or there is no drawing window.
short VIEW_SetCurview(short how, long kind, const char* name);
// Makes the first valid view of that name current (repainted when
// activate is set); 0 when none matches.
short VIEW_SetViewByName(const char* name, short activate);
void VIEW_UpdateMenu();
void VIEW_UpdateUserMenu();
// Deletes the user view shown at that position of the user-view menu; the
// view bearing the current view's name is refused with an alert.
void VIEW_DeleteUserView(short item);
void VIEW_ModifyUserView(short unused);
// The name of a view kind into name (256 bytes); 0 for other kinds.
short VIEW_GetViewName(char* name, unsigned char kind);
// Recognises a standard orientation: kind -1 and the "other" name when none.
short VIEW_GetViewIdName(const Pt3D& eye, const Pt3D& ref, const Pt3D& upPoint, short* kind, char* name);
// The view normal to the work plane, made or rebuilt, and repainted.
void View_ConPlane();
void VIEW_NormalToView();
// Between the window's view and the edited drawing view: 1 activate, 2
// leave, 3 suspend, 4 resume, 5 deactivate; 0 without a view or when a
// drawing view is needed and none is edited.
short VIEW_SetActiveView(short how);
// Forgets the suspended drawing view.
void VIEW_ResetSaveActive();

// Installs the repaint, the standard and named views and the view commands
// where the view records and the construction plane call them, and the view
// properties dialog behind the view definition upcall.
void VIEW_InstallCommandHooks();
