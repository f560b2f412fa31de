// Standard and named views over the document's view list.
#include "display/standard_views.h"

#include <cmath>
#include <cstring>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/pt3d.h"
#include "base/prefs.h"
#include "base/string_utils.h"
#include "display/view.h"
#include "display/view_commands.h"
#include "display/view_hooks.h"
#include "display/view_properties_dialog.h"
#include "display/view_upcalls.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list_ops.h"
#include "ui/dialog.h"

namespace {

// Strings-file entries: names of the standard views when made, the name of
// the work-plane view, the deletion alert and the "other" orientation.
struct StandardName {
    unsigned char kind;
    unsigned created;  // the name a new view of the kind gets
    unsigned reported; // the name VIEW_GetViewName gives
};
// Kinds 30 and above have no created name: they are orientations that VIEW_GetViewIdName
// recognises, not views that initStandard makes. Kind 2 is the one entry created under one name
// (566) and reported under another (1757).
constexpr StandardName kNames[] = {
    {1, 4013, 4013}, {2, 566, 1757}, {3, 565, 565},  {4, 4012, 4012}, {5, 4014, 4014}, {6, 2139, 2139},
    {7, 567, 567},   {8, 568, 568},  {30, 0, 4016},  {31, 0, 4015},   {32, 0, 4018},   {33, 0, 4017},
    {34, 0, 4020},   {35, 0, 4019},  {36, 0, 4021},  {37, 0, 4022},   {39, 0, 568},
};
constexpr unsigned kWorkPlaneViewName = 576;
constexpr unsigned kDeleteCurrentText = 574;
constexpr unsigned kDeleteCurrentTitle = 575;
constexpr unsigned kOtherOrientation = 745;

// A menu's items carry command numbers menu * 256 + position, so a menu
// holds at most 255 user views before its numbers run into the next menu's.
constexpr int kMaxUserViewItems = 254;
// View menu items: the standard views 1 to 8 at 3 to 10, the user-view
// entries at 18 and 19.
constexpr short kFirstStandardItem = 3;
constexpr short kUserViewItems[2] = {18, 19};

// Orientations are recognised within this tolerance per component.
constexpr double kOrientationTolerance = 1e-6;

const StandardName* nameOf(unsigned char kind)
{
    for (const StandardName& n : kNames)
        if (n.kind == kind) return &n;
    return nullptr;
}

void copyName(char* out, const std::string& text) { STR_NZCopy(out, text.c_str(), 256); }

short currentWindow() { return globals != nullptr ? globals->curWindowId : -1; }

bool haveDrawWindow() { return VIEW_Upcalls().haveDrawWindow != nullptr && VIEW_Upcalls().haveDrawWindow(); }

void fileChanged()
{
    if (ENT_Hooks().setFileChanged != nullptr) ENT_Hooks().setFileChanged(1);
}

ViewClass* initStandard(unsigned char kind, short fyrnAxes)
{
    const StandardName* n = nameOf(kind);
    const std::string name = ISTR_Text(n->created);
    // The kind must have an entry in kNames. The search goes by the created name, not by kind, so
    // running this again remakes the same view in place instead of adding a second one.
    if (ViewClass* v = VIEW_FindViewName(name.c_str())) {
        v->MakeView(kind, fyrnAxes);
        return v;
    }
    // VIEW_AddNewView makes the view it adds current; putting curview back lets a whole set be
    // created without leaving curview on the last one.
    ViewClass* saved = curview;
    ViewClass* v = VIEW_AddNewView(kind, fyrnAxes, name.c_str());
    curview = saved;
    return v;
}

// Expects a view whose orientation is already made, and takes it into viewlist as the current
// view. The user menu is filled from viewlist, so the insertion has to come before the rebuild.
// Only user views mark the file as changed here.
ViewClass* finishNewView(ViewClass* v, unsigned char kind)
{
    const ViewUpcalls& up = VIEW_Upcalls();
    if (up.updateWindow != nullptr) up.updateWindow(currentWindow());
    short left = 0, top = 0, right = 0, bottom = 0;
    const auto limits = VIEW_Hooks().drawLimits;
    if (limits != nullptr && limits(currentWindow(), &left, &top, &right, &bottom))
        v->SetWinLimits(left, top, right, bottom);
    v->Home(PREFS_ModelStartScale());
    viewlist->Insert(v);
    VIEW_SetCurviewPtr(v);
    if (kind == VIEW_KindUser) {
        fileChanged();
        VIEW_UpdateUserMenu();
    }
    return v;
}

ViewClass* newView(unsigned char kind, const char* name)
{
    // Checked before the allocation because finishNewView inserts into viewlist without a test.
    if (viewlist == nullptr) return nullptr;
    auto* v = new ViewClass;
    v->m_flags.SetSubType(kind);
    v->data.SetName(name);
    return v;
}

bool near(double a, double b) { return std::fabs(a - b) <= kOrientationTolerance; }

// d must have length 1; the other direction may have any length, so (500, -500, 500) is compared
// as about (0.577, -0.577, 0.577).
bool nearDir(const Pt3D& d, double x, double y, double z)
{
    Pt3D u(x, y, z);
    u.normalize();
    return near(d.x, u.x) && near(d.y, u.y) && near(d.z, u.z);
}

} // namespace

ViewClass* InitRightSideView(short f) { return initStandard(VIEW_KindRight, f); }
ViewClass* InitFrontView(short f) { return initStandard(VIEW_KindFront, f); }
ViewClass* InitTopView(short f) { return initStandard(VIEW_KindTop, f); }
ViewClass* InitLeftSideView(short f) { return initStandard(VIEW_KindLeft, f); }
ViewClass* InitBackView(short f) { return initStandard(VIEW_KindBack, f); }
ViewClass* InitBottomView(short f) { return initStandard(VIEW_KindBottom, f); }
ViewClass* InitIsometricView(short f) { return initStandard(VIEW_KindIsometric, f); }

// Where these views already exist, each is found by name and remade. The work plane is told once,
// after the last of them.
void VIEW_InitViews(short fyrnAxes)
{
    InitRightSideView(fyrnAxes);
    InitFrontView(fyrnAxes);
    InitLeftSideView(fyrnAxes);
    InitBackView(fyrnAxes);
    InitBottomView(fyrnAxes);
    InitIsometricView(fyrnAxes);
    initStandard(VIEW_KindOblique, fyrnAxes);
    InitTopView(fyrnAxes);
    if (cp != nullptr) cp->set_viewcp();
}

ViewClass* VIEW_AddNewView(unsigned char kind, short fyrnAxes, const char* name)
{
    ViewClass* v = newView(kind, name);
    if (v == nullptr) return nullptr;
    v->MakeView(kind, fyrnAxes);
    return finishNewView(v, kind);
}

ViewClass* VIEW_AddNewView(const Pt3D& eye, const Pt3D& ref, const Pt3D& up, unsigned char kind, const char* name)
{
    ViewClass* v = newView(kind, name);
    if (v == nullptr) return nullptr;
    v->MakeView(eye, ref, up);
    return finishNewView(v, kind);
}

ViewClass* VIEW_FindViewName(const char* name)
{
    if (name == nullptr || viewlist == nullptr) return nullptr;
    for (EntListElement* e = viewlist->GetFirst(); e != nullptr; e = e->Next()) {
        ViewClass* v = IsValidView(e);
        if (v == nullptr) continue;
        // Two empty names are the same name.
        const bool same = (name[0] == 0 && v->data.name[0] == 0) || STR_ICompare(name, v->data.name, -1) == 1;
        if (!same) continue;
        // A lookup can change the view it finds: a perspective distance of 0 is replaced by -100
        // before the view is returned.
        if (v->data.perspDist == 0) v->data.perspDist = -100;
        return v;
    }
    return nullptr;
}

// how 1 and 3 choose by kind, 2 by name, and another value gives 0. The result is the subtype of
// the view made current, or 0 when none was found or there is no drawing window. 3 leaves out the
// update of the window pointers and the menu.
short VIEW_SetCurview(short how, long kind, const char* name)
{
    ViewClass* found = nullptr;
    if (how == 1 || how == 3) {
        const auto k = static_cast<unsigned char>(kind);
        if (k != 0 && viewlist != nullptr) {
            for (EntListElement* e = viewlist->GetFirst(); e != nullptr && found == nullptr; e = e->Next()) {
                ViewClass* v = IsValidView(e);
                // The first match in list order wins. 255 stands for any subtype but 0, and a kind
                // of 0 is not searched for at all.
                if (v != nullptr && (k == 255 ? v->m_flags.subType != 0 : v->m_flags.subType == k)) found = v;
            }
        }
    } else if (how == 2) {
        found = VIEW_FindViewName(name);
    } else {
        return 0;
    }
    if (found == nullptr || !haveDrawWindow()) return 0;
    VIEW_SetCurviewPtr(found);
    ENTLIST_AssignObjectUpdate(1);
    if (how != 3) {
        if (VIEW_Upcalls().updateWindowPtrs != nullptr) VIEW_Upcalls().updateWindowPtrs();
        VIEW_UpdateMenu();
    }
    return found->m_flags.subType;
}

short VIEW_SetViewByName(const char* name, short activate)
{
    if (name == nullptr || viewlist == nullptr) return 0;
    ViewClass* found = nullptr;
    for (EntListElement* e = viewlist->GetFirst(); e != nullptr && found == nullptr; e = e->Next()) {
        // A deleted or hidden view never becomes current.
        ViewClass* v = IsValidView(e);
        if (v == nullptr) continue;
        if ((name[0] == 0 && v->data.name[0] == 0) || STR_ICompare(name, v->data.name, 200) == 1) found = v;
    }
    if (found == nullptr) return 0;
    VIEW_SetCurviewPtr(found);
    if (activate != 0) {
        const ViewUpcalls& up = VIEW_Upcalls();
        if (curview != nullptr) curview->Change(1001);
        if (up.updateWindow != nullptr) up.updateWindow(currentWindow());
        if (up.drawWindowName != nullptr) up.drawWindowName();
        ENTLIST_AssignObjectUpdate(1);
        VIEW_UpdateMenu();
        if (up.updatePerspectiveTool != nullptr) up.updatePerspectiveTool();
        if (CP_Hooks().updatePlaneMenu != nullptr) CP_Hooks().updatePlaneMenu();
    }
    return 1;
}

void VIEW_UpdateMenu()
{
    if (curDrawView == nullptr) return;
    if (const auto check = DLGC_Hooks().checkMenuItem) {
        // Subtype 4 checks item 3 + 3 = 6 and unchecks the other seven; a subtype outside 1 to 8
        // unchecks all eight.
        for (short i = 0; i < 8; ++i)
            check(static_cast<unsigned>(VIEW_MenuView), static_cast<unsigned>(kFirstStandardItem + i),
                  curDrawView->m_flags.subType == i + 1);
    }
    UpdateScrollValues();
}

void VIEW_UpdateUserMenu()
{
    const ViewUpcalls& up = VIEW_Upcalls();
    // The menus are emptied from item 1 and filled again in list order, so a position does not
    // stay with one view. VIEW_DeleteUserView finds its view by the item's text.
    for (short menu : VIEW_MenuUserViews)
        if (up.deleteMenuToEnd != nullptr) up.deleteMenuToEnd(menu, 1);
    int count = 0;
    if (viewlist != nullptr) {
        for (EntListElement* e = viewlist->GetFirst(); e != nullptr && count < kMaxUserViewItems; e = e->Next()) {
            ViewClass* v = IsValidView(e);
            if (v == nullptr || v->m_flags.subType != VIEW_KindUser) continue;
            // Counting starts at 1: in a menu numbered 10 the third user view gets the command 10
            // * 256 + 3 = 2563.
            ++count;
            for (short menu : VIEW_MenuUserViews)
                if (up.appendMenuItem != nullptr)
                    up.appendMenuItem(menu, v->data.name, static_cast<long>(menu) * 256 + count,
                                      static_cast<unsigned>(menu), static_cast<unsigned>(count));
        }
    }
    for (short item : kUserViewItems)
        if (up.enableMenuItem != nullptr) up.enableMenuItem(VIEW_MenuView, item, count >= 1);
}

void VIEW_DeleteUserView(short item)
{
    const ViewUpcalls& up = VIEW_Upcalls();
    std::string text = up.menuItemText != nullptr ? up.menuItemText(VIEW_MenuUserViews[0], item) : std::string();
    if (text.size() > 255) text.resize(255);
    if (viewlist == nullptr) return;
    // The view named like curDrawView is refused with an alert. The comparison is by name alone,
    // so another view that shares this name cannot be deleted either while curDrawView bears it.
    if (curDrawView != nullptr && text == curDrawView->data.name) {
        for (EntListElement* e = viewlist->GetFirst(); e != nullptr; e = e->Next()) {
            ViewClass* v = IsValidView(e);
            if (v != nullptr && text == v->data.name && up.alert != nullptr)
                up.alert(ISTR_Text(kDeleteCurrentText).c_str(), ISTR_Text(kDeleteCurrentTitle).c_str());
        }
        return;
    }
    for (EntListElement* e = viewlist->GetFirst(); e != nullptr; e = e->Next()) {
        ViewClass* v = IsValidView(e);
        // Only the user's own views are deleted from the user-view menu; a
        // standard view that bears the same name stays.
        if (v == nullptr || v->m_flags.subType != VIEW_KindUser || text != v->data.name) continue;
        // The element leaves the list before the view is freed, so that no entry still points at
        // it. curview is moved off it for the same reason; curDrawView cannot be this view, since
        // a match with its name has returned above.
        viewlist->Remove(e);
        if (curview == v) curview = curDrawView;
        delete v;
        VIEW_UpdateUserMenu();
        fileChanged();
        return;
    }
}

void VIEW_ModifyUserView(short)
{
    if (curview == nullptr || VIEW_Upcalls().viewDefinition == nullptr) return;
    // The file counts as changed only when the dialog is accepted, which the hook installed below
    // takes from a result of 1.
    if (VIEW_Upcalls().viewDefinition(0, curview)) fileChanged();
}

short VIEW_GetViewName(char* name, unsigned char kind)
{
    const StandardName* n = nameOf(kind);
    if (n == nullptr || name == nullptr) return 0;
    copyName(name, ISTR_Text(n->reported));
    return 1;
}

short VIEW_GetViewIdName(const Pt3D& eye, const Pt3D& ref, const Pt3D& upPoint, short* kind, char* name)
{
    // d points from the reference to the eye and u from the reference to the up point. With the
    // reference at the origin, an eye at (0, -100, 0) and an up point at (0, 0, 1) give d = (0,
    // -1, 0) and kind 2.
    Pt3D d = eye - ref, u = upPoint - ref;
    d.normalize();
    u.normalize();
    short k = -1;
    // With z up, d is tested against four axis directions and then the diagonals. These lie much
    // farther apart than the tolerance, so at most one test fits and their order does not matter.
    if (near(u.z, 1)) {
        if (near(d.x, -1)) k = 4;
        if (near(d.x, 1)) k = 1;
        if (near(d.y, -1)) k = 2;
        if (near(d.y, 1)) k = 5;
        struct Diagonal {
            double x, y, z;
            short kind;
        };
        static const Diagonal diagonals[] = {
            {500, -500, 500, 31},  {500, 500, 500, 30},   {500, -500, -500, 33},  {500, 500, -500, 32},
            {-500, -500, 500, 35}, {-500, 500, 500, 34},  {-500, 500, -500, 36},  {-500, -500, -500, 37},
            {0.764351, -0.5124, 0.391424, 39},
        };
        // An eye at (300, -300, 300) from the reference normalises to the first diagonal and gives
        // 31. Kinds 7 and 8 are not given out: an isometric direction is told by its corner, 30 to
        // 37.
        for (const Diagonal& g : diagonals)
            if (nearDir(d, g.x, g.y, g.z)) k = g.kind;
    } else if (near(u.y, 1) || near(u.y, -1)) {
        if (near(d.z, 1)) k = 3;
        if (near(d.z, -1)) k = 6;
    } else if (near(d.z, 1)) k = 3;
    else if (near(d.z, -1)) k = 6;
    else if (near(d.x, 1)) k = 1;
    else if (near(d.x, -1)) k = 4;
    else if (near(d.y, 1)) k = 2;
    else if (near(d.y, -1)) k = 5;
    // -1 means that no direction fitted, and the name is then the one for other orientations.
    // Either output may be null, and the result is 1 in both cases.
    if (kind != nullptr) *kind = k;
    if (name != nullptr) {
        if (k < 0) copyName(name, ISTR_Text(kOtherOrientation));
        else VIEW_GetViewName(name, static_cast<unsigned char>(k));
    }
    return 1;
}

void View_ConPlane()
{
    if (cp == nullptr) return;
    const Pt3D n = cp->CurNormal();
    // The eye lies 100 units along the plane's normal, and the plane's y axis points up in the
    // view.
    const Pt3D eye(n.x * 100, n.y * 100, n.z * 100), ref;
    const Pt3D up = cp->CurYAxis();
    const std::string name = ISTR_Text(kWorkPlaneViewName);
    // In a search by name the 255 is not read. An existing work-plane view is turned to the new
    // plane, so repeated calls do not pile up views.
    if (VIEW_SetCurview(2, 255, name.c_str()) != 0 && curDrawView != nullptr)
        curDrawView->MakeView(eye, ref, up);
    else
        VIEW_AddNewView(eye, ref, up, VIEW_KindWorkPlane, name.c_str());
    if (VIEW_Upcalls().updateWindowPtrs != nullptr) VIEW_Upcalls().updateWindowPtrs();
    if (curDrawView != nullptr) {
        const auto mode = VIEW_Hooks().staticRenderMode;
        curDrawView->Repaint(mode != nullptr ? mode() : 1, 1, 1, nullptr);
    }
}

void VIEW_NormalToView()
{
    if (curDrawView != nullptr) curDrawView->Change(13);
}

namespace {

// The drawing view suspended by VIEW_SetActiveView(3).
void* saveActive = nullptr;

void* activeDrawingView()
{
    return VIEW_Upcalls().activeDrawingView != nullptr ? VIEW_Upcalls().activeDrawingView() : nullptr;
}

ViewClass* ownViewOfActive()
{
    return VIEW_Hooks().editedDrawingView != nullptr ? VIEW_Hooks().editedDrawingView() : nullptr;
}

void leaveDrawingView()
{
    curview = curDrawView;
    if (cp != nullptr) cp->set_viewcp();
}

} // namespace

// 1 enters the active drawing view, 2 returns to curDrawView, 3 suspends the drawing view and 4
// resumes it, 5 deactivates it and returns; other values only ask whether one is active. The
// result is 0 when 1 or such a query finds none, or without curview or globals.
short VIEW_SetActiveView(short how)
{
    if (curview == nullptr || globals == nullptr) return 0;
    const ViewUpcalls& up = VIEW_Upcalls();
    void* active = activeDrawingView();
    switch (how) {
    case 1: {
        ViewClass* own = ownViewOfActive();
        if (active == nullptr || own == nullptr) return 0;
        // curDrawView is the way back that 2, 3 and 5 use. When curview is already inside a
        // drawing view it must not be stored, or leaving would end up in a drawing view again.
        if (curview->data.inDrawingView == 0) curDrawView = curview;
        curview = own;
        VIEW_SetAuxViewWorkPlane();
        break;
    }
    case 2:
        leaveDrawingView();
        break;
    case 3:
        saveActive = active;
        if (up.setActiveDrawingView != nullptr) up.setActiveDrawingView(nullptr);
        curview = curDrawView;
        break;
    case 4:
        if (saveActive != nullptr) {
            if (up.setActiveDrawingView != nullptr) up.setActiveDrawingView(saveActive);
            if (ViewClass* own = ownViewOfActive()) curview = own;
        }
        break;
    case 5:
        if (active != nullptr) {
            if (up.deactivateDrawingView != nullptr) up.deactivateDrawingView();
            if (up.setActiveDrawingView != nullptr) up.setActiveDrawingView(nullptr);
        }
        leaveDrawingView();
        break;
    default:
        if (active == nullptr) return 0;
        break;
    }
    // Asked anew, since cases 3, 4 and 5 can change the active drawing view and the value read at
    // the top may be out of date.
    if (activeDrawingView() != nullptr && curDrawView != nullptr) curDrawView->Change(1);
    return 1;
}

// Case 4 leaves saveActive set, so a suspended drawing view that goes away has to be forgotten
// here, or a later 4 would hand the old pointer back.
void VIEW_ResetSaveActive() { saveActive = nullptr; }

// ---- Hooks ----

namespace {

short initStandardView(short kind, short fyrnAxes)
{
    // Kinds outside the range are turned away here, because initStandard relies on an entry in
    // kNames.
    if (kind < VIEW_KindRight || kind > VIEW_KindIsometric) return 0;
    return initStandard(static_cast<unsigned char>(kind), fyrnAxes) != nullptr ? kind : 0;
}

void repaintView(ViewClass* view, short mode)
{
    if (view != nullptr) view->Repaint(mode, 1, 1, nullptr);
}

void changeCurrentView(short code)
{
    if (curDrawView != nullptr) curDrawView->Change(code);
}

} // namespace

void VIEW_InstallCommandHooks()
{
    ViewHooks& h = VIEW_Hooks();
    h.repaint = repaintView;
    h.initStandardView = initStandardView;
    h.setViewByName = VIEW_SetViewByName;
    h.updateUserMenu = VIEW_UpdateUserMenu;
    // A showAxes hook that is already installed is kept, while the others set here are
    // overwritten.
    if (h.showAxes == nullptr) h.showAxes = PREFS_ShowAxis;
    CP_Hooks().changeView = changeCurrentView;
    VIEW_Upcalls().viewDefinition = [](short newView, ViewClass* v) { return DLG_ViewDefinition(newView, v) == 1; };
}
