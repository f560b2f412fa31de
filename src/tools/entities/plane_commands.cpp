/*
 * Carries out the work plane commands: the planes menu, the lists of named planes, the plane
 * dialog and planes taken from picked objects. CPUIO_Modify copies the current plane `cp` into a
 * PlaneDef, lets one command change the copy and, in a shared ending, gives it to the dynamic
 * plane, which then becomes current. cp_MenuAction serves the lists that CPUIO_UpdateUserMenu
 * builds and finds a plane by its name, so named planes must not share one. A nonzero NewOption
 * after a pick means another tool was chosen, and the pending change is dropped.
 * PLANECMD_InstallHooks must run before the input and view code can reach these functions through
 * their hooks.
 */
#include "tools/entities/plane_commands.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/geometry_utils.h"
#include "base/math/matrix4.h"
#include "base/math/transforms.h"
#include "base/prefs.h"
#include "base/units.h"
#include "commands/menu.h"
#include "commands/menu_bar.h"
#include "commands/prompt.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_utils.h"
#include "entities/core/group.h"
#include "entities/core/work_plane_dialog.h"
#include "input/input_hooks.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "kernel/kernel.h"
#include "platform/input.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace {

// Strings entries: the instructions, the offset prompt, the alerts.
constexpr unsigned kObjectsPrompt = 854;
constexpr unsigned kThreePointsPrompt = 855;
constexpr unsigned kOriginPrompt = 856;
constexpr unsigned kNoPlaneMessage = 859;
constexpr unsigned kNoPlaneTitle = 860;
constexpr unsigned kOffsetPrompt = 244;
constexpr unsigned kObjectsOtherPrompt = 5313;
constexpr unsigned kNameTakenTitle = 5117;
constexpr unsigned kDeleteTitle = 5114;
constexpr unsigned kDeleteMessage1 = 5115;
constexpr unsigned kDeleteMessage2 = 5116;
constexpr unsigned kDeleteUndoName = 4665;
constexpr unsigned kSaveUndoName = 4548;

constexpr unsigned kPlanesMenu = MENU_IdPlanes;
// CPUIO_UpdateUserMenu keeps its menu pointers in this same order and matches them by index.
constexpr unsigned kNamedMenus[3] = {MENU_IdPlanesUse, MENU_IdPlanesEdit, MENU_IdPlanesDelete};
// Longest name without its terminator, so name buffers are declared one larger.
constexpr size_t kNameMax = 128;
// A normal shorter than this counts as no plane, as when the axes are parallel or the three points
// lie on one line.
constexpr double kUsableLength = 1e-4;

// These numbers are both the commands of CPUIO_Modify and the item numbers in the planes menu.
// Items 1 to 5 are also compared with the code a plane reports for itself, so renumbering them
// would check the wrong item.
enum : short {
    kGlobal = 1,
    kFront = 2,
    kSide = 3,
    kTop = 4,
    kViewPlane = 5,
    kThreePoints = 6,
    kFromObjects = 7,
    kMoveOrigin = 8,
    kOffset = 9,
    kSaveNamed = 11,
    kShowTriad = 16,
    kShowGrid = 17,
    kShowSymbol = 18,
    kFadeOutside = 19,
};

std::string text(unsigned entry) { return ISTR_Text(entry); }

// A plane's definition while a command works on it.
struct PlaneDef {
    Pt3D origin, x, y, normal;
};

// Returns a copy, so a cancelled command can drop its changes without having touched the plane.
PlaneDef definitionOf(const CPClass& plane)
{
    const CPClass::CPStruct& r = plane.Record();
    return {r.origin, r.xAxis, r.yAxis, r.normal};
}

// Takes its argument by value, so the caller's vector keeps its length.
Pt3D unit(Pt3D v)
{
    v.normalize();
    return v;
}

// Shows an instruction on the prompt line for as long as it lives, then
// puts back the one that stood before.
class Instruction {
public:
    // The standing instruction is read in the initialiser, before the body replaces it. Without
    // the hook the saved text is empty, and the destructor then shows an empty line.
    explicit Instruction(const std::string& shown)
        : saved(ENT_Hooks().promptInstruction != nullptr ? ENT_Hooks().promptInstruction() : std::string())
    {
        PROMPT_Message(1, 0, shown.c_str());
    }
    ~Instruction() { PROMPT_Message(1, 0, saved.c_str()); }
    // Copying is barred because each copy would put the old instruction back once more, possibly
    // too early.
    Instruction(const Instruction&) = delete;
    Instruction& operator=(const Instruction&) = delete;

private:
    std::string saved;
};

void alertNoPlane() { SYS_AlertDialog(1, text(kNoPlaneMessage).c_str(), text(kNoPlaneTitle).c_str()); }

void waitForRelease()
{
    // Spins until the mouse button is up, so the caller does not go on while the press that ended
    // a command is still held.
    while (SYS_ButtonHit() != 0) {}
}

// Repaints the current drawing view and refreshes the menu, as the display
// toggles do after a change.
void redraw()
{
    const CPlaneHooks& h = CP_Hooks();
    // The window is chosen before the view is repainted; -1 is passed when there are no globals.
    if (h.setCurrentWindow != nullptr) h.setCurrentWindow(globals != nullptr ? globals->curWindowId : -1, 0);
    if (h.changeView != nullptr) h.changeView(1);
    CPUIO_UpdateMenu(nullptr);
}

void checkPlanesItem(unsigned item, bool on)
{
    if (menuBar != nullptr) menuBar->CheckItem(kPlanesMenu, item, on ? 1 : 0);
}

}  // namespace

// Stands between two unnamed namespaces because code outside this file calls it.
void CPUIO_CheckShowGridItem(short on) { checkPlanesItem(kShowGrid, on != 0); }

namespace {

void enablePlanesItem(unsigned item, bool on)
{
    if (menuBar != nullptr) menuBar->EnableItem(kPlanesMenu, item, on ? 1 : 0);
}

// The document keeps its planes and its current plane: a change of them is
// a change the next save must write.
void documentChanged()
{
    if (ENT_Hooks().setFileChanged != nullptr) ENT_Hooks().setFileChanged(1);
}

// The dynamic plane takes the definition and becomes current.
void makeDynamicCurrent(const PlaneDef& d)
{
    // The plane is fully defined before it is made current. If no dynamic plane can be had,
    // neither the current plane nor the document's changed mark is touched.
    CPClass* dynamic = cp_FindDynWorkPln(1);
    if (dynamic == nullptr) return;
    dynamic->cp_defconpln(d.x, d.y, d.normal, d.origin);
    CP_SetWorkPlane(dynamic, 1);
    documentChanged();
}

bool pickPoints(short count, unsigned prompt, Pt3D* points)
{
    const Instruction shown(text(prompt));
    EVT_DAClass input(count, count);
    input.GetModelPoints(1);
    // `points` is written only when all points were given and no other tool was chosen, so after
    // false the caller's array is as it was.
    if (NewOption != 0 || input.numPts < count) return false;
    for (short i = 0; i < count; ++i) points[i] = input.GetPts(i);
    return true;
}

// Also makes sure of two definition points, which lineDirection reads without checking.
bool isLine(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_LINE && e->GetNumDefPts() >= 2; }

// The result keeps the length of the line; callers normalise where it matters.
Pt3D lineDirection(const EntData* e) { return e->GetPts(1) - e->GetPts(0); }

// A plane name that a named plane already carries.
bool namedPlaneExists(const char* name)
{
    // Only named planes are searched, so the name of the dynamic plane does not block a new one.
    CPClass* found = cp_FindAnyWorkPln(name, CP_KIND_NAMED, 0, 0);
    return found != nullptr;
}

void alertNameTaken(const char* name)
{
    const std::string message = "The name \"" + std::string(name) + "\" already exists!\nTry Again!";
    SYS_AlertDialog(1, message.c_str(), text(kNameTakenTitle).c_str());
}

// Undo records around one change of the list of planes.
void undoOpen(unsigned nameEntry)
{
    // Opens the record that undoClose ends; changes to the list of planes belong between the two
    // calls.
    if (ENT_Hooks().undoInitList != nullptr) ENT_Hooks().undoInitList(text(nameEntry).c_str());
}

void undoClose()
{
    if (ENT_Hooks().undoCloseList != nullptr) ENT_Hooks().undoCloseList();
}

// Each way out returns 0, and CPUIO_Modify passes that on without going through its shared ending.
short saveNamed()
{
    if (cp == nullptr) return 0;
    char name[kNameMax + 1] = {};
    if (const char* proposed = CP_MakeWorkPlaneName()) std::snprintf(name, sizeof name, "%s", proposed);
    PlaneDef d = definitionOf(*cp);
    // Asks until the name is free or the user cancels. The edited axes and origin stay in `d`, so
    // after "Roof" is refused the dialog opens again with them. Up to the break nothing but locals
    // has changed, so cancelling needs no clean-up.
    for (;;) {
        if (!cp_DefineFromDialog(name, kNameMax, &d.x, &d.y, &d.normal, &d.origin, 0, 0)) {
            CPUIO_UpdateMenu(nullptr);
            return 0;
        }
        // An emptied name field is filled with a proposed name, which then goes through the same
        // test for duplicates.
        if (name[0] == '\0') {
            const char* proposed = CP_MakeWorkPlaneName();
            if (proposed == nullptr) {
                CPUIO_UpdateMenu(nullptr);
                return 0;
            }
            std::snprintf(name, sizeof name, "%s", proposed);
        }
        if (!namedPlaneExists(name)) break;
        alertNameTaken(name);
    }
    cp->cp_defconpln(d.x, d.y, d.normal, d.origin);
    cp->set_viewcp();
    undoOpen(kSaveUndoName);
    CPClass* named = cp_FindAnyWorkPln(name, CP_KIND_NAMED, 0, 1);
    if (named != nullptr) {
        // A plane added to the list: undo takes it out again.
        named->Undo(3, 0);
        cp->SetName(name);
        named->CopyData(cp);
        named->DisplayCP(cp->DisplayCP());
        CP_SetWorkPlane(named, 1);
    }
    // Outside the test for null, so the undo record is closed even when no plane was added.
    undoClose();
    documentChanged();
    CPUIO_UpdateMenu(nullptr);
    return 0;
}

// The plane that becomes current after a named plane was deleted.
CPClass* planeAfterDelete()
{
    // The order of preference is the global plane, the dynamic plane, then the first named plane
    // in the list that is not deleted. Null means that none of them exists.
    if (CPClass* global = cp_FindGlobalWorkPln(0)) return global;
    if (CPClass* dynamic = cp_FindDynWorkPln(0)) return dynamic;
    if (thelist == nullptr) return nullptr;
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) {
        auto* plane = dynamic_cast<CPClass*>(e->Data());
        if (plane != nullptr && plane->m_flags.type == ENT_CONSTRUCTION_PLANE && plane->m_flags.deleted == 0 &&
            plane->m_flags.subType == CP_KIND_NAMED)
            return plane;
    }
    return nullptr;
}

void deletePlane(CPClass* plane, const char* name)
{
    const std::string message = text(kDeleteMessage1) + '\r' + text(kDeleteMessage2) + " \"" + name + "\"";
    // Answers other than 1 keep the plane, and it becomes the current one.
    if (SYS_AlertDialog(2, message.c_str(), text(kDeleteTitle).c_str()) != 1) {
        CP_SetWorkPlane(plane, 1);
        return;
    }
    // Marked deleted through undo: undo brings the plane back with its id.
    undoOpen(kDeleteUndoName);
    ENTU_SaveWhichFlag(plane, 1);
    undoClose();
    documentChanged();
    // The successor is looked up after the deletion mark is set, so the search by the deleted flag
    // passes over the plane just removed.
    if (CPClass* next = planeAfterDelete()) CP_SetWorkPlane(next, 1);
    else CPUIO_UpdateMenu(nullptr);
}

short menuCallback(unsigned menu, unsigned item) { return cp_MenuAction(menu, item); }

} // namespace

// Cases that end in break go on to the shared ending, which makes the result current. Those that
// return skip it: the toggles, the save, and picks that gave no plane.
short CPUIO_Modify(short command)
{
    if (cp == nullptr) return 0;
    PlaneDef d = definitionOf(*cp);
    switch (command) {
    // Nothing to compute, as the shared ending makes the global plane itself current instead of
    // the dynamic one.
    case kGlobal: break;
    case kFront:
    case kSide:
    case kTop:
        // One definition of the standard planes serves making and recognising them.
        if (CP_StandardPlaneAxes(command, &d.x, &d.normal)) d.y = d.normal ^ d.x;
        break;
    case kViewPlane: {
        const CPlaneHooks& h = CP_Hooks();
        Pt3D o, ax, ay;
        // The view's origin and the ends of its two unit axes are taken into model space.
        // Subtracting the mapped origin removes the shift and leaves pure directions. The plane's
        // own origin is kept, and if a mapping fails the axes stay as they were.
        if (h.viewToMod != nullptr && h.viewToMod(Pt3D(0, 0, 0), &o) && h.viewToMod(Pt3D(1, 0, 0), &ax) &&
            h.viewToMod(Pt3D(0, 1, 0), &ay)) {
            d.x = ax - o;
            d.y = ay - o;
        }
        break;
    }
    case kThreePoints: {
        Pt3D p[3];
        if (!pickPoints(3, kThreePointsPrompt, p)) return 0;
        // The first point is the origin, the second sets the x direction and the third only the
        // side. With (0,0,0), (2,0,0) and (1,3,0), x is (1,0,0) and the normal (0,0,1). Since `b`
        // need not be square to `a`, y is rebuilt from the normal as (0,1,0).
        const Pt3D a = unit(p[1] - p[0]);
        const Pt3D b = unit(p[2] - p[0]);
        const Pt3D n = unit(a ^ b);
        if (n.length() <= kUsableLength) {
            alertNoPlane();
            return 0;
        }
        d.normal = n;
        d.x = a;
        d.y = n ^ a;
        d.origin = p[0];
        break;
    }
    case kFromObjects:
    case CPUIO_FromObjectsOtherPrompt:
        if (!CPFromObjects(&d.x, &d.y, &d.normal, &d.origin,
                           text(command == kFromObjects ? kObjectsPrompt : kObjectsOtherPrompt).c_str()))
            return 0;
        break;
    case kMoveOrigin: {
        Pt3D p;
        // If the pick is given up without choosing another tool, the old origin stays and the
        // shared ending still runs.
        if (pickPoints(1, kOriginPrompt, &p)) d.origin = p;
        break;
    }
    case kOffset: {
        double distance = 0;
        const ViewUpcalls& up = VIEW_Upcalls();
        // The typed distance is in the user's units and is converted before use. It runs along the
        // normal: from origin (0,0,5) with normal (0,0,1), a converted 3 gives (0,0,8), and a
        // negative value goes the other way.
        if (up.askNumber != nullptr && up.askNumber(text(kOffsetPrompt).c_str(), &distance))
            d.origin = d.origin + d.normal * UNIT_ConvertFrom(distance, -1);
        break;
    }
    case kSaveNamed: return saveNamed();
    // The display toggles change what is shown, never the plane.
    case kShowTriad: {
        if (prefs != nullptr && prefs->generalGroup != nullptr) {
            // The new setting is stored first, because the line below draws the triad from it.
            prefs->generalGroup->ShowTriad(prefs->generalGroup->showTriad != 0 ? 0 : 1);
            if (curview != nullptr) curview->DrawTriad(prefs->generalGroup->showTriad, -1, -1);
        }
        return 1;
    }
    case kShowGrid:
        if (prefs != nullptr && prefs->gridGroup != nullptr) prefs->gridGroup->ToggleShowGrid();
        if (CP_Hooks().changeView != nullptr) CP_Hooks().changeView(1);
        return 1;
    case kShowSymbol:
        cp->DisplayCP(cp->DisplayCP() != 0 ? 0 : 1);
        checkPlanesItem(kShowSymbol, cp->DisplayCP() != 0);
        redraw();
        return 0;
    case kFadeOutside:
        if (globals != nullptr) {
            globals->workPlaneColoring = globals->workPlaneColoring != 0 ? 0 : 1;
            checkPlanesItem(kFadeOutside, globals->workPlaneColoring != 0);
        }
        redraw();
        return 0;
    case CPUIO_TurnAboutX:
    case CPUIO_TurnAboutY:
    case CPUIO_TurnAboutNormal: {
        // The axis is copied before anything turns. It would be unchanged by a turn about itself,
        // so only the other directions are computed. After a turn about x or y, the normal follows
        // from the two axes.
        const Pt3D axis = command == CPUIO_TurnAboutX ? d.x : (command == CPUIO_TurnAboutY ? d.y : d.normal);
        Matrix4 turn;
        MAT_RotateArbAxis(d.origin, axis, 90.0, &turn);
        if (command != CPUIO_TurnAboutX) MAT_MultNormals(1, &d.x, turn);
        if (command != CPUIO_TurnAboutY) MAT_MultNormals(1, &d.y, turn);
        if (command != CPUIO_TurnAboutNormal) d.normal = d.x ^ d.y;
        break;
    }
    default: return 1;
    }

    // Another tool was chosen during a pick or a dialog, so the changed definition is dropped.
    if (NewOption != 0) return 1;
    if (command == kGlobal) {
        CP_SetWorkPlane(cp_FindGlobalWorkPln(1), 1);
        documentChanged();
    } else {
        // The normal is always derived from the axes here, so cases that change only the axes,
        // such as the view plane, need not set it.
        d.normal = unit(d.x ^ d.y);
        if (d.normal.length() < kUsableLength) {
            alertNoPlane();
            return 0;
        }
        makeDynamicCurrent(d);
    }
    waitForRelease();
    return 1;
}

void CPUIO_UpdateMenu(CPClass* plane)
{
    // Null stands for the current plane.
    if (plane == nullptr) plane = cp;
    if (plane == nullptr) return;
    // Every standard plane is offered in every view: a plane across the
    // view along a standard direction is as much a choice as its own.
    for (unsigned item : {kFront, kSide, kTop}) enablePlanesItem(item, true);
    CPUIO_UpdateUserMenu();
    const short code = plane->GetStringSymbol(nullptr, 0);
    // Compares the plane's code with each item, so at most one is checked: code 4 checks item 4
    // and clears 1, 2, 3 and 5. Other codes clear all five.
    for (short item = kGlobal; item <= kViewPlane; ++item) checkPlanesItem(item, code == item);
    checkPlanesItem(kShowSymbol, plane->DisplayCP() != 0);
    checkPlanesItem(kFadeOutside, globals != nullptr && globals->workPlaneColoring != 0);
}

void CPUIO_UpdateUserMenu()
{
    qozMenu* menus[3] = {};
    // All three menus must be found before any is rebuilt, so that they can't end up with
    // different lists. If one is missing, the count stays 0 and the submenus are disabled.
    bool all = menuBar != nullptr && menuBar->Menu() != nullptr;
    for (int i = 0; i < 3 && all; ++i) {
        menus[i] = menuBar->Menu()->FindMenu(kNamedMenus[i]);
        all = menus[i] != nullptr;
    }
    unsigned entries = 0;
    if (all) {
        // The old entries are removed first, otherwise each update would add the planes again.
        for (unsigned id : kNamedMenus) menuBar->DeleteToEnd(id, 1);
        const auto append = [&](const char* name, bool deletable) {
            // Counted before use, so items start at 1. A dynamic plane and two named ones become
            // items 1 to 3, with the same number in all three menus.
            ++entries;
            for (int i = 0; i < 3; ++i) {
                auto* item = new qozMenuItem(name != nullptr ? name : "", MENU_CommandNumber(kNamedMenus[i], entries), 0,
                                             0, menuCallback, kNamedMenus[i], entries);
                menus[i]->AddItem(item);
                // The dynamic plane is listed in the delete menu too, but disabled, which keeps
                // the numbering of the three menus alike.
                if (kNamedMenus[i] == MENU_IdPlanesDelete && !deletable) item->SetEnabled(0);
            }
        };
        if (CPClass* dynamic = cp_FindDynWorkPln(0)) append(dynamic->StoredName(), false);
        for (EntListElement* e = thelist != nullptr ? thelist->GetFirst() : nullptr; e != nullptr; e = e->Next()) {
            const EntData* d = e->Data();
            if (d != nullptr && d->m_flags.type == ENT_CONSTRUCTION_PLANE && d->m_flags.deleted == 0 &&
                d->m_flags.subType == CP_KIND_NAMED)
                append(d->StoredName(), true);
        }
    }
    for (unsigned id : kNamedMenus) enablePlanesItem(id, entries > 0);
}

short cp_MenuAction(unsigned menu, unsigned item)
{
    if (menuBar == nullptr) return 1;
    char name[kNameMax + 1] = {};
    // The item's text is the key to the plane; its number is used only to read that text.
    menuBar->GetString(menu, item, name, sizeof name);
    CPClass* plane = cp_FindAnyWorkPln(name, CP_KIND_ANY, 0, 0);
    if (plane == nullptr) return 1;
    if (menu == MENU_IdPlanesEdit) {
        PlaneDef d = definitionOf(*plane);
        // The dynamic plane may be redefined here, but its name is read-only in the dialog.
        const short readOnly = plane->m_flags.subType == CP_KIND_DYNAMIC ? 1 : 0;
        for (;;) {
            if (!cp_DefineFromDialog(name, kNameMax, &d.x, &d.y, &d.normal, &d.origin, readOnly, 1)) return 1;
            // A new name that another named plane carries would make two
            // planes of one name: asked again, as when saving.
            const CPClass* other = name[0] != '\0' ? cp_FindAnyWorkPln(name, CP_KIND_NAMED, 0, 0) : nullptr;
            // Finding the plane itself is no clash: it means that the name was left as it was.
            if (other == nullptr || other == plane) break;
            alertNameTaken(name);
        }
        // An emptied name field leaves the plane its old name.
        if (name[0] != '\0') plane->SetName(name);
        plane->cp_defconpln(d.x, d.y, d.normal, d.origin);
        CP_SetWorkPlane(plane, 1);
        documentChanged();
    } else if (menu == MENU_IdPlanesDelete) {
        deletePlane(plane, name);
    } else {
        CP_SetWorkPlane(plane, 1);
    }
    return 1;
}

// A null `name` hides the name field. On cancel the function returns 0 before writing any output,
// so the caller's values stand.
short cp_DefineFromDialog(char* name, unsigned length, Pt3D* x, Pt3D* y, Pt3D* normal, Pt3D* origin,
                          short nameReadOnly, short editTitle)
{
    if (x == nullptr || y == nullptr || normal == nullptr || origin == nullptr) return 0;
    const unsigned mode = (name != nullptr ? static_cast<unsigned>(qozWorkPlnDlgC::kShowName) : 0u) |
                          (nameReadOnly ? static_cast<unsigned>(qozWorkPlnDlgC::kNameReadOnly) : 0u) |
                          (editTitle ? static_cast<unsigned>(qozWorkPlnDlgC::kEditTitle) : 0u);
    qozWorkPlnDlgC dialog(mode, QOZ_DLG_MODAL);
    if (name != nullptr) dialog.SetName(name);
    // The dialog works in the user's units. The origin is converted on the way in and back again
    // after OK, while the axes are directions and need no conversion.
    dialog.origin = UNIT_ConvertXYZTo(*origin, -1);
    dialog.xAxis = *x;
    dialog.yAxis = *y;
    const short result = dialog.Manage() == 1 ? 1 : 0;
    if (result != 1) return 0;
    // `length` leaves out the terminator, so the caller's buffer must hold length + 1 characters:
    // 129 for a limit of 128.
    if (name != nullptr && length > 0) dialog.GetName(name, length + 1);
    *origin = UNIT_ConvertXYZFrom(dialog.origin, -1);
    *x = dialog.xAxis;
    *y = dialog.yAxis;
    *normal = *x ^ *y;
    *y = *normal ^ *x;
    // By now y has been rebuilt square to x, so x keeps its typed direction. Typed axes (1,0,0)
    // and (1,1,0) give the normal (0,0,1) and y (0,1,0). Normalising comes last, since the cross
    // products depend on directions only.
    x->normalize();
    y->normalize();
    normal->normalize();
    return 1;
}

short CPFromEntity(EntData* ent, long part, double u, double v, Pt3D* normal)
{
    if (ent == nullptr || normal == nullptr) return 0;
    const short type = ent->m_flags.type;
    if (isLine(ent)) {
        // A line stands for a plane across it only when it is the sole selected item. With more
        // items it gives nothing here, which lets normalFromSelection go on to the plane through
        // two lines.
        if (gSelect == nullptr || gSelect->Count() != 1) return 0;
        *normal = lineDirection(ent);
        return 1;
    }
    // For a solid, `part` names the face and u and v the place on it where the normal is taken.
    if (type == ENT_SOLID) {
        Pt3D point;
        return GEI_SolidPtNorm(ent, part, u, v, &point, normal);
    }
    if (type == ENT_FREEFORM_SURFACE) {
        Pt3D point;
        return GEI_SurfaceEvalPtNormal(ent, u, v, &point, normal, 1);
    }
    // The range test relies on the order of the entity type numbers from ENT_LINE to ENT_ELLIPSE.
    if ((type >= ENT_LINE && type <= ENT_ELLIPSE) || type == ENT_KERNEL_CURVE || type == ENT_BSPLINE)
        return GEOMU_NormFromEntity(ent, normal) != 0 ? 1 : 0;
    return 0;
}

namespace {

// What the selected items give: the normal of the first that gives one and
// its pick point, else the plane of the first two items when they are lines.
// `part`, `u` and `v` (may be null) receive those of the last item tried.
bool normalFromSelection(Pt3D* normal, Pt3D* origin, long* part, double* u, double* v)
{
    // gSelect is used unchecked, so callers test it first.
    const long count = gSelect->Count();
    for (long i = 0; i < count; ++i) {
        SelectInfoStruct& r = gSelect->Record(i);
        // -1 stands for an item that was picked without a part.
        const long id = r.partCount > 0 && r.partIds != nullptr ? r.partIds[0] : -1;
        if (part != nullptr) *part = id;
        if (u != nullptr) *u = r.params[0];
        if (v != nullptr) *v = r.params[1];
        // Items that give no normal are passed over: with a line first and a circle second, the
        // circle decides.
        if (CPFromEntity(r.ent, id, r.params[0], r.params[1], normal)) {
            *origin = r.points[0];
            return true;
        }
    }
    // Reached only when no single item gave a normal. Lines along (1,0,0) and (0,2,0) give
    // (0,0,1).
    if (count < 2 || !isLine(gSelect->Record(0).ent) || !isLine(gSelect->Record(1).ent)) return false;
    *normal = unit(lineDirection(gSelect->Record(0).ent) ^ lineDirection(gSelect->Record(1).ent));
    *origin = gSelect->Record(0).points[0];
    // Parallel lines have no common normal and are refused, though the outputs have been written
    // by then.
    return normal->length() > 1e-7;
}

// The selection settings with single faces of solids picked.
SelectStruct faceSettings()
{
    // Works on a copy, so the user's last selection settings are not changed.
    SelectStruct settings = LastSelect;
    settings.pickParts = PICK_PART_FACES;
    return settings;
}

} // namespace

bool CPFromObjects(Pt3D* x, Pt3D* y, Pt3D* normal, Pt3D* origin, const char* prompt)
{
    if (gSelect == nullptr || x == nullptr || y == nullptr || normal == nullptr || origin == nullptr) return false;
    SelectStruct settings = faceSettings();
    const Instruction shown(prompt != nullptr ? prompt : "");
    const bool selected = gSelect->GetSelect(settings, 1, false) && gSelect->Count() > 0;
    // The records must be read before DeSelect below clears the selection. When this is false,
    // `normal` and `origin` may already hold other values, so the caller has to discard them.
    const bool found = selected && NewOption == 0 && normalFromSelection(normal, origin, nullptr, nullptr, nullptr);
    if (selected) gSelect->DeSelect(1);
    if (found && NewOption == 0) GEOMU_AxisFromNormal(*normal, x, y);
    return found;
}

// Returns the id of the picked part and puts its surface parameters into `u` and `v`; -1 also
// reports that no plane was set.
long CPFromSolidFace(EntData* solid, double& u, double& v)
{
    if (gSelect == nullptr || cp == nullptr) return -1;
    PlaneDef d = definitionOf(*cp);
    long part = -1;
    {
        SelectStruct settings = faceSettings();
        const Instruction shown("Work Plane: Select faces of the selected solid to set the work plane");
        // Until something of that solid is picked, or a new tool is chosen.
        for (;;) {
            const bool selected = gSelect->GetSelect(settings, 1, false) && gSelect->Count() > 0;
            if (NewOption != 0) return -1;
            if (selected && gSelect->Record(0).ent == solid) break;
            // A pick on another entity is undone before asking again. The right solid stays
            // selected, unlike in CPFromObjects.
            if (selected) gSelect->DeSelect(1);
        }
        Pt3D normal;
        // If the pick gives no normal, the axes of the current plane are used again.
        if (normalFromSelection(&normal, &d.origin, &part, &u, &v)) GEOMU_AxisFromNormal(normal, &d.x, &d.y);
    }
    // The block above has ended, so the earlier instruction is back on the prompt line before an
    // alert can appear.
    d.normal = unit(d.x ^ d.y);
    if (d.normal.length() < kUsableLength) {
        alertNoPlane();
        return -1;
    }
    makeDynamicCurrent(d);
    waitForRelease();
    return part;
}

void CPUIO_SetAxis(const Pt3D axes[3])
{
    if (axes == nullptr) return;
    CPClass* dynamic = cp_FindDynWorkPln(1);
    if (dynamic == nullptr) return;
    // The plane is placed at the cursor's current snap point; without a cursor it keeps its own
    // origin.
    const Pt3D origin = SmartCursor != nullptr ? SmartCursor->GetCurSnap() : dynamic->Record().origin;
    dynamic->cp_defconpln(axes[0], axes[1], axes[2], origin);
    CP_SetWorkPlane(dynamic, 1);
    documentChanged();
}

short CPUIO_DragOrigin(short, short) { return 0; }

bool CPUIO_EditWorkPlane()
{
    if (cp == nullptr) return false;
    PlaneDef d = definitionOf(*cp);
    if (!cp_DefineFromDialog(nullptr, 0, &d.x, &d.y, &d.normal, &d.origin, 0, 0)) return false;
    // Axes that span no plane are refused before the dynamic plane is touched, so the current
    // plane survives a bad entry.
    if (!CP_AxesUsable(d.x, d.y, d.normal)) {
        alertNoPlane();
        return false;
    }
    makeDynamicCurrent(d);
    return true;
}

void PLANECMD_InstallHooks()
{
    CP_Hooks().updatePlaneMenu = [] { CPUIO_UpdateMenu(nullptr); };
    // The lambda drops the result of CPUIO_Modify, so callers of the hook can't tell a cancelled
    // command from a finished one.
    INPUT_Hooks().workPlaneModify = [](short code) { CPUIO_Modify(code); };
    INPUT_Hooks().workPlaneSetAxis = CPUIO_SetAxis;
    VIEW_Upcalls().editWorkPlane = CPUIO_EditWorkPlane;
}
