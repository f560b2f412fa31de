// The numeric entry bar's work-plane mode (world or plane-local values) and
// the clicks on its two icons: the associativity icon regenerates the links,
// the work-plane icon opens the menu of the document's work planes.
#include <string>

#include "base/edition.h"
#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "commands/menu.h"
#include "commands/quickbar.h"
#include "commands/quickbar_internal.h"
#include "display/drawing_windows.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_list.h"
#include "entities/core/link_regen.h"
#include "input/event_input.h"
#include "input/input_hooks.h"
#include "platform/windows.h"
#include "ui/message_box.h"

using namespace qbar_internal;

namespace {

constexpr unsigned kPlaneMenuId = 36;
constexpr unsigned kGlobalPlaneName = 4667;
constexpr unsigned kNewPlaneText = 4662;
constexpr unsigned kShowPlaneText = 1781;
constexpr unsigned kHidePlaneText = 1782;
constexpr unsigned kRegenFailedText = 868;
constexpr unsigned kRegenFailedTitle = 869;
constexpr unsigned kNoFreeNameText = 4669;
constexpr unsigned char kDynamicPlane = 0;
constexpr unsigned char kGlobalPlane = 1;
constexpr unsigned char kNamedPlane = 10;
// CPUIO_Modify: show or hide the current plane.
constexpr short kTogglePlaneDisplay = 18;
constexpr short kAssocIconLeft = 1;
constexpr short kPlaneIconLeft = 23;

// A plane the bar makes on demand is a change of the document.
void documentChanged() { WINDOW_SetFileChanged(1); }

// Decides which menu entry gets the check mark. Two global planes match by subtype alone, whatever
// their ids; other planes match by id. With no current plane nothing is checked.
bool isCurrentPlane(const CPClass* plane)
{
    if (cp == nullptr || plane == nullptr)
        return false;
    return (cp->m_flags.subType == kGlobalPlane && plane->m_flags.subType == kGlobalPlane) ||
           cp->m_flags.id == plane->m_flags.id;
}

// Looks the plane up by its localized name with a last argument of 0, and repeats the call with 1
// only when that finds nothing. Splitting the two calls lets the document be marked changed only
// when the second one delivers a plane; merely opening the menu over an existing plane leaves the
// mark alone.
CPClass* findOrMakeGlobalPlane()
{
    const std::string name = ISTR_Text(kGlobalPlaneName);
    CPClass* plane = cp_FindAnyWorkPln(name.c_str(), kGlobalPlane, 0, 0);
    if (plane == nullptr) {
        plane = cp_FindAnyWorkPln(name.c_str(), kGlobalPlane, 0, 1);
        if (plane != nullptr)
            documentChanged();
    }
    return plane;
}

// The new-work-plane item: a copy of the current plane under the next free
// name, made current. With every name taken nothing is made: an existing
// plane is never reused or overwritten.
void newWorkPlane()
{
    const char* name = CP_MakeWorkPlaneName();
    if (name == nullptr) {
        SYS_AlertDialog(kAlertNote, ISTR_Text(kNoFreeNameText).c_str(), ISTR_Text(kNewPlaneText).c_str());
        return;
    }
    const std::string copy = name;
    CPClass* plane = cp_FindAnyWorkPln(copy.c_str(), kNamedPlane, 0, 1);
    if (plane == nullptr)
        return;
    plane->CopyData(cp);
    documentChanged();
    CP_SetWorkPlane(plane, 1);
}

// Menu items count from 1 and the list from 0, so each item, separators included, must add exactly
// one list entry. With a global, a dynamic and one named plane the items are 1, 2, separator 3,
// plane 4, separator 5, new 6 and show/hide 7; choosing 4 reads entry 3. The caller has already
// made sure that thelist and cp are set.
void workPlaneMenu(short x, short y)
{
    qozPopupMenu menu(kPlaneMenuId);
    qozList planes;
    unsigned item = 0;
    if (CPClass* global = findOrMakeGlobalPlane())
        qbar_AddItemToMenuAndList(global, menu, ++item, planes);
    if (CPClass* dynamic = cp_FindDynWorkPln(0))
        qbar_AddItemToMenuAndList(dynamic, menu, ++item, planes);
    bool first = true;
    // Named planes are gathered from the whole entity list. The separator goes in just before the
    // first one found, so a document without named planes gets no empty group.
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) {
        auto* plane = dynamic_cast<CPClass*>(e->Data());
        if (plane == nullptr || plane->m_flags.type != ENT_CONSTRUCTION_PLANE || plane->m_flags.subType != kNamedPlane)
            continue;
        if (first) {
            menu.AddSeparator(++item);
            planes.Add(nullptr);
            first = false;
        }
        qbar_AddItemToMenuAndList(plane, menu, ++item, planes);
    }
    menu.AddSeparator(++item);
    planes.Add(nullptr);
    const unsigned newItem = ++item;
    menu.AddItem(newItem, ISTR_Text(kNewPlaneText).c_str());
    planes.Add(nullptr);
    const unsigned showItem = ++item;
    menu.AddItem(showItem, ISTR_Text(cp->DisplayCP() ? kHidePlaneText : kShowPlaneText).c_str());
    planes.Add(nullptr);

    // The click arrives in status window coordinates, while the menu is handed the converted pair.
    short gx = x, gy = y;
    SYS_LocalToGlobal(StatusWindowId, &gx, &gy);
    const int chosen = menu.Manage(StatusWindowId, gx, gy, -1, nullptr);
    if (chosen <= 0)
        return;
    if (static_cast<unsigned>(chosen) == newItem) {
        newWorkPlane();
    } else if (static_cast<unsigned>(chosen) == showItem) {
        if (INPUT_Hooks().workPlaneModify != nullptr)
            INPUT_Hooks().workPlaneModify(kTogglePlaneDisplay);
    } else if (chosen <= planes.Count()) {
        // Separators hold a null entry, so a choice that lands on one changes nothing.
        if (auto* plane = static_cast<CPClass*>(planes.Data(chosen - 1)))
            CP_SetWorkPlane(plane, 1);
    }
}

} // namespace

void qbar_AddItemToMenuAndList(CPClass* plane, qozPopupMenu& menu, unsigned int item, qozList& list)
{
    list.Add(plane);
    char name[256] = {};
    plane->GetName(name, sizeof name);
    menu.AddItem(item, name);
    menu.CheckItem(static_cast<int>(item), isCurrentPlane(plane) ? 1 : 0);
}

// Returns the mode that was in force before the call, also when there is no current plane and
// nothing is changed. Mode 0 is a request rather than a stored state: it turns the current plane
// into the dynamic one and is then kept as 2.
unsigned char QuickBarClass::SetCplMode(unsigned char mode, short redraw)
{
    const unsigned char old = cplMode;
    if (cp == nullptr)
        return old;
    // Both 0 and 2 are stored as 2, and any other value as 1.
    cplMode = mode == 0 || mode == 2 ? 2 : 1;
    if (mode == 0) {
        CPClass* dynamic = cp_FindDynWorkPln(0);
        if (dynamic == nullptr) {
            dynamic = cp_FindDynWorkPln(1);
            if (dynamic != nullptr)
                documentChanged();
        }
        if (dynamic != nullptr) {
            // The dynamic plane takes over the current plane's data before cp takes over its id.
            // From then on isCurrentPlane matches the two by id, and the menu checks the dynamic
            // entry.
            dynamic->CopyData(cp);
            // The current plane now counts as the dynamic one.
            cp->SetId(dynamic->m_flags.id);
            // Were cp a global plane and its subtype left as it was, the menu would go on checking
            // the global entry as well.
            cp->m_flags.subType = kDynamicPlane;
        }
    }
    cp->set_viewcp();
    const CPlaneHooks& h = CP_Hooks();
    if (redraw && h.changeView != nullptr)
        h.changeView(1);
    if (h.updatePlaneMenu != nullptr)
        h.updatePlaneMenu();
    if (callback != nullptr)
        activate(callback);
    else
        Draw(1);
    return old;
}

// Returns 1 when the click was used and 0 when it was not. The top edge itself and the row at top
// + height lie outside the strip. Columns 1 to 21 belong to the associativity icon, 23 up to the
// first field to the work-plane icon, and column 22 to neither.
short QuickBarClass::ChkCplModeXY(short, short x, short y)
{
    if (!(top < y && y < top + height))
        return 0;
    if (x >= kAssocIconLeft && x <= kAssocIconRight) {
        // Without associative links the icon does not take the click, and nothing is regenerated
        // or redrawn.
        if (!rtiMgr.HasAssoc())
            return 0;
        if (!LINKUIO_RegenAll(1))
            SYS_AlertDialog(kAlertNote, ISTR_Text(kRegenFailedText).c_str(), ISTR_Text(kRegenFailedTitle).c_str());
        Draw(1);
        return 1;
    }
    if (x < kPlaneIconLeft || x >= left)
        return 0;
    if (thelist != nullptr && cp != nullptr)
        workPlaneMenu(x, y);
    // Runs until no button hit is reported, even if no menu was opened, before the click counts as
    // used.
    while (EVT_ButtonHit()) {
    }
    return 1;
}
