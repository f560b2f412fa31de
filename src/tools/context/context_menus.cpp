/*
 * Answers a right-click in a drawing window with a popup menu and carries out the window menu's
 * commands. SMARTPOP_HandleRightButton turns the point into a pick box and has objectsUnderPointer
 * settle which objects are meant. With objects the object menu runs; without them it is the menu
 * of the drawing view being edited or else the window menu. HandleWindowPopup sends a choice on by
 * its sub-menu id, so the numbers given while building must agree with those the choose functions
 * read. The edge functions at the end trace a picked curve to the solid or surface it belongs to.
 * The code shares the globals gSelect, thelist and curDrawView, which may be null and are tested
 * first.
 */
#include "tools/context/context_menus.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "commands/menu.h"
#include "commands/tools_palette.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "display/view_commands.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "platform/event_pump.h"
#include "platform/input.h"
#include "ui/dialog.h"
#include "platform/windows.h"
#include "tools/context/context_support.h"
#include "tools/context/attribute_menus.h"
#include "tools/context/object_menu.h"
#include "tools/entities/plane_commands.h"
#include "tools/views/arcball.h"
#include "tools/views/view_tools.h"

namespace {

using namespace ctx_internal;

// Strings of the window menu.
constexpr unsigned kGroupEntryLabel = 5709;
constexpr unsigned kHideUndoName = 515;
constexpr unsigned kShowUndoName = 517;

// Window menu items.
enum : unsigned {
    kItemSelectionTool = 1,
    kItemFitSelected = 2,
    kItemFitAll = 3,
    kItemZoomBox = 4,
    kItemZoomIn = 5,
    kItemZoomOut = 6,
    kItemPreviousView = 7,
    kItemPan = 8,
    kItemDynamicZoom = 9,
    kItemArcball = 10,
    kItemDeselectAll = 11,
};

// The first item of the stored planes in the plane sub-menu, and the highest
// item that reaches CPUIO_Modify.
constexpr unsigned kFirstStoredPlaneItem = 18;
constexpr unsigned kLastPlaneCommand = 17;
// The first user view of the views sub-menu.
constexpr unsigned kFirstUserViewItem = 10;
// Stored planes and user views by their sub-kinds.
constexpr unsigned char kStoredPlaneSubKind = 10;
constexpr unsigned char kUserViewSubKind = 20;

// Kind families of the select, show and hide sub-menus (item 1 to 6).
constexpr EntType kKindOfItem[] = {ENT_NONE, kCurveFamily, ENT_FREEFORM_SURFACE, ENT_SOLID, ENT_DIMENSION,
                                   ENT_CONSTRAINT};
// Has to equal the length of kKindOfItem, which is indexed with item - 1 after a test against this
// number.
constexpr unsigned kKindItems = 6;

unsigned command(unsigned menu, unsigned item) { return MENU_CommandNumber(menu, item); }

void addSubItem(qozMenu* menu, unsigned item, const std::string& label)
{
    menu->AddItem(new qozMenuItem(label.c_str(), command(menu->Cmd() / 256, item), 0, 0, nullptr, 0, 0));
}

qozMenu* addSubmenu(qozPopupMenu* popup, unsigned id, unsigned label)
{
    auto* menu = new qozMenu(str(label).c_str(), id * 256, 0);
    popup->AddItem(menu);
    return menu;
}

void redrawView()
{
    if (curDrawView != nullptr) curDrawView->Change(1);
}

// Whether the object is of the kind of item 1 to 6; texts go with
// dimensions where texts are asked for.
bool ofKind(EntData* e, unsigned item, bool textsWithDimensions)
{
    if (item < 1 || item > kKindItems) return false;
    const EntType kind = kKindOfItem[item - 1];
    // Item 1 stands for ENT_NONE and takes objects of every kind.
    if (kind == ENT_NONE) return true;
    const EntType cls = e->ClassType();
    if (cls == kind) return true;
    // Texts are recognised by their own type, since their class differs from that of dimensions.
    return textsWithDimensions && kind == ENT_DIMENSION && e->m_flags.type == ENT_TEXT;
}

// Without a layer list every object counts as visible.
bool layerVisible(const EntData* e) { return layerlist == nullptr || layerlist->IsVisible(e->LayerId()); }

void addKindItems(qozMenu* menu, bool withConstraints)
{
    for (unsigned item = 1; item <= kKindItems; ++item) {
        // Constraints come last, so leaving them out doesn't renumber the other items.
        if (item == kKindItems && !withConstraints) break;
        addSubItem(menu, item, str(4729 + item));
    }
}

// The objects of the selection table, once each, in selection order.
std::vector<EntData*> selectedObjects()
{
    std::vector<EntData*> out;
    if (gSelect == nullptr) return out;
    for (long i = 0; i < gSelect->Count(); ++i) {
        EntData* e = gSelect->Record(i).ent;
        if (e == nullptr) continue;
        // An object can have more than one record. Records A, B, A give A, B, so the size of the
        // result counts objects and not records.
        bool seen = false;
        for (EntData* o : out) seen = seen || o == e;
        if (!seen) out.push_back(e);
    }
    return out;
}

// The user views of the views sub-menu, in list order.
std::vector<ViewClass*> userViews()
{
    std::vector<ViewClass*> out;
    if (viewlist == nullptr) return out;
    viewlist->ForEachData([&](EntData* e) {
        // Deleted and hidden views are passed over, so the item numbers made from this list count
        // only the views that are offered.
        if (e->m_flags.type == ENT_VIEW && e->m_flags.deleted == 0 && e->m_flags.shown != 0 &&
            e->m_flags.subType == kUserViewSubKind)
            out.push_back(static_cast<ViewClass*>(e));
    });
    return out;
}

// addPlanes and choosePlane each build this list anew and match plane to item by its index, so the
// stored planes must not change while the menu is open.
std::vector<CPClass*> storedPlanes()
{
    std::vector<CPClass*> out;
    if (thelist == nullptr) return out;
    thelist->ForEachData([&](EntData* e) {
        if (e->m_flags.type == ENT_CONSTRUCTION_PLANE && e->m_flags.subType == kStoredPlaneSubKind)
            out.push_back(static_cast<CPClass*>(e));
    });
    return out;
}

void addPlanes(qozPopupMenu* popup)
{
    qozMenu* menu = addSubmenu(popup, SMARTPOP_PlaneMenu, 1771);
    const unsigned labels[] = {4618, 1772, 1773, 1774, 1775, 1776, 1777, 1778, 1779};
    for (unsigned i = 0; i < 9; ++i) addSubItem(menu, i + 1, str(labels[i]));
    if (curview != nullptr) {
        // A view along a principal axis offers only the plane facing it.
        const unsigned char sub = curview->m_flags.subType;
        // Sub-type 2 leaves only item 2 enabled, sub-type 1 only item 3 and sub-type 3 only item
        // 4. With any other sub-type all three stay enabled.
        const int only = sub == 2 ? 2 : sub == 1 ? 3 : sub == 3 ? 4 : 0;
        for (int p = 2; p <= 4; ++p) menu->SetEnabled(p, only == 0 || only == p ? 1 : 0);
    }
    if (cp != nullptr) {
        const short symbol = cp->GetStringSymbol(nullptr, 0);
        // Symbols 1 to 5 equal the positions of the first five entries; another symbol checks
        // nothing.
        if (symbol >= 1 && symbol <= 5) CTXMENU_CheckEntry(menu, symbol, 1);
    }
    const std::vector<CPClass*> planes = storedPlanes();
    for (size_t n = 0; n < planes.size(); ++n) {
        if (n == 0) menu->AddSeparatorItem();
        char name[256] = {};
        planes[n]->GetName(name, sizeof name);
        addSubItem(menu, kFirstStoredPlaneItem + static_cast<unsigned>(n), name);
        // The entry is checked by its position, which is the count just after adding it. The first
        // stored plane is item 18 but stands at position 11, behind nine fixed items and the
        // separator.
        if (cp != nullptr && planes[n]->m_flags.id == cp->m_flags.id) CTXMENU_CheckEntry(menu, menu->EntryCount(), 1);
    }
}

void choosePlane(unsigned item)
{
    if (item >= 1 && item <= kLastPlaneCommand) {
        CPUIO_Modify(static_cast<short>(item));
        return;
    }
    const std::vector<CPClass*> planes = storedPlanes();
    // Item 18 is planes[0]. Item 0 and numbers past the last stored plane end here without a
    // change.
    if (item < kFirstStoredPlaneItem || item - kFirstStoredPlaneItem >= planes.size() || cp == nullptr) return;
    CPClass* stored = planes[item - kFirstStoredPlaneItem];
    // Read before the copy and set again afterwards, so the working plane stays shown or hidden as
    // it was, whatever CopyData brings along.
    const unsigned char shown = cp->DisplayCP();
    cp->CopyData(stored);
    // The working plane takes over the stored plane's id, by which addPlanes finds the entry to
    // check the next time.
    cp->SetId(stored->m_flags.id);
    cp->m_flags.subType = stored->m_flags.subType;
    cp->DisplayCP(shown);
    if (shown != 0) redrawView();
}

void chooseView(unsigned item)
{
    static const short kCodes[] = {0, 3, 5, 4, 6, 8, 7, 9, 10};
    if (item == 1) {
        VIEW_NormalToView();
    } else if (item >= 2 && item < kFirstUserViewItem) {
        // Item 2 gives code 3 and item 9 gives code 10. The table's first entry is a filler for
        // item 1, which is handled above.
        VIEW_Change(kCodes[item - 1]);
    } else if (item >= kFirstUserViewItem) {
        // User views are passed as negative numbers: item 10 becomes -1, item 11 becomes -2.
        VIEW_Change(static_cast<short>(9 - static_cast<int>(item)));
    }
}

void chooseWindowItem(unsigned item, short* result)
{
    switch (item) {
    case kItemSelectionTool: MENU_SetArrowTool(); break;
    case kItemFitSelected:
        if (curDrawView != nullptr) curDrawView->Change(30);
        break;
    case kItemFitAll:
        if (curDrawView != nullptr) curDrawView->Change(25);
        break;
    case kItemZoomBox:
        if (curDrawView != nullptr) curDrawView->Change(26);
        break;
    case kItemZoomIn:
        if (curDrawView != nullptr) curDrawView->Change(22);
        break;
    case kItemZoomOut:
        if (curDrawView != nullptr) curDrawView->Change(23);
        break;
    case kItemPreviousView:
        if (curDrawView != nullptr) curDrawView->Change(24);
        break;
    case kItemPan: VIEWUIO_Translate(2, 0, 0, 0, 0); break;
    case kItemDynamicZoom: VIEWUIO_Zoom(2); break;
    case kItemArcball: ARCBALL_uio(2); break;
    case kItemDeselectAll:
        // The one item here that sets *result to 0; the others leave the caller's 1. It also
        // raises NewOption.
        if (gSelect != nullptr) gSelect->DeSelect(1);
        NewOption = 1;
        *result = 0;
        break;
    default: break;
    }
}

// Steps 5 to 9 of the right-click: the menu objects under the pick box, or
// none. The single picks start from an empty selection, so what they leave
// selected are the objects of their candidate records. The selection changes made here are one notification bracket, so
// that a selection cleared over empty space reaches the menus and dialogs.
std::vector<EntData*> objectsUnderPointer(short* rect)
{
    std::vector<EntData*> none;
    if (gSelect == nullptr) return none;
    // Has to be taken before the selection is cleared, since it is compared with the hits and may
    // have to be put back.
    const std::vector<EntData*> previous = selectedObjects();
    SelectStruct copy = gSelect->defaults;
    copy.enclosingMode = 1;
    gSelect->DeSelect(0);
    // A trial pick that only finds out what lies in the box. The pick that counts is made further
    // down, once it is known whether the earlier selection takes part.
    const short picked = gSelect->GetSelect(copy, rect, 0, 4, nullptr, std::string());
    if (picked == 0 || NewOption != 0) return none;
    // Copied out because the DeSelect below clears the table these records are read from.
    const std::vector<EntData*> hits = [] {
        std::vector<EntData*> out;
        for (long i = 0; i < gSelect->Count(); ++i)
            if (gSelect->Record(i).ent != nullptr) out.push_back(gSelect->Record(i).ent);
        return out;
    }();
    if (hits.empty()) return none;
    gSelect->DeSelect(0);
    long matches = 0;
    for (EntData* hit : hits)
        for (EntData* before : previous) matches += hit == before ? 1 : 0;

    std::vector<EntData*> objects;
    // With A and B selected, a click on A gives one match in a selection of two, so the group is
    // offered. With A alone selected, a click on A goes to the plain pick.
    if (matches > 1 || (matches == 1 && previous.size() > 1)) {
        // The previous selection is offered whole, as the first entry of the
        // pick-object dialog, beside the objects under the pointer.
        SelectStruct group = gSelect->defaults;
        group.enclosingMode = 2;
        // A copy goes to GetSelect, which receives a pointer it could write through, while
        // previous is still needed unchanged below.
        std::vector<EntData*> members = previous;
        gSelect->GetSelect(group, rect, 1, 1, &members, str(kGroupEntryLabel));
        if (NewOption != 0) return none;
        objects = selectedObjects();
        // If the pick leaves nothing selected, the earlier selection is put back object by object
        // and becomes the result.
        if (objects.empty()) {
            gSelect->DeSelect(1);
            for (EntData* e : previous) gSelect->SelectOne(e, 0, 1, 0);
            objects = previous;
        }
    } else {
        SelectStruct req = gSelect->defaults;
        gSelect->GetSelect(req, rect, 1, 1, nullptr, std::string());
        if (NewOption != 0) return none;
        objects = selectedObjects();
    }
    if (objects.empty()) MSGLOG_AddWarningMsg("NEVER", nullptr, -1);
    return objects;
}

} // namespace

short SMARTPOP_HandleRightButton(short x, short y)
{
    // The value is used as the full side of the box. With 12, a click at (100, 80) gives the box
    // 94, 74, 106, 86.
    const short s = SmartCursor != nullptr ? SmartCursor->hitRadius : 12;
    short rect[4];
    rect[0] = static_cast<short>(x - s / 2);
    rect[1] = static_cast<short>(y - s / 2);
    rect[2] = static_cast<short>(rect[0] + s);
    rect[3] = static_cast<short>(rect[1] + s);
    // The menus are placed in global coordinates, while rect must stay in those of the window for
    // the pick.
    short gx = x, gy = y;
    SYS_LocalToGlobal(currentWindow(), &gx, &gy);
    if (SmartCursor != nullptr) SmartCursor->InitCursor(0);

    ENTSEL_NotifySelect(1);
    std::vector<EntData*> objects = objectsUnderPointer(rect);
    // The early returns of objectsUnderPointer all come back here, so the bracket is closed on
    // each path and before a menu opens.
    ENTSEL_NotifySelect(2);

    short result = 1;
    if (!objects.empty()) {
        result = HandleEntSelectedPopup(objects, nullptr, nullptr, gx, gy);
    } else if (EntData* view = ENT_State().editedDrawingView) {
        // The drawing view being worked in has its own menu; outside its
        // box there is none.
        if (CTX_Hooks().drawingViewPopUp != nullptr)
            CTX_Hooks().drawingViewPopUp(view, static_cast<short>(-gx), gy);
        result = 1;
    } else {
        result = HandleWindowPopup(gx, gy);
    }
    // Reached after each of the three menus, so the button is up before the input pump gets
    // control back.
    input_internal::waitButtonUp();
    return result;
}

void SMARTPOP_BuildWindowMenu(qozPopupMenu& popup)
{
    popup.AddItem(kItemSelectionTool, str(1586).c_str());
    popup.AddSeparator(0);
    popup.AddItem(kItemFitSelected, str(4452).c_str());
    popup.AddItem(kItemFitAll, str(1765).c_str());
    popup.AddItem(kItemZoomBox, str(1766).c_str());
    popup.AddItem(kItemZoomIn, str(1762).c_str());
    popup.AddItem(kItemZoomOut, str(1763).c_str());
    popup.AddItem(kItemPreviousView, str(1764).c_str());
    popup.AddSeparator(0);
    popup.AddItem(kItemPan, str(2122).c_str());
    popup.AddItem(kItemDynamicZoom, str(2123).c_str());
    popup.AddItem(kItemArcball, str(2124).c_str());
    popup.AddSeparator(0);
    AddViews(&popup);
    // HandleWindowPopup makes the same test again before it acts on a plane item.
    if (!editingWithheld()) addPlanes(&popup);
    popup.AddSeparator(0);
    AddSelect(&popup);
    popup.AddItem(kItemDeselectAll, str(4929).c_str());
    popup.AddSeparator(0);
    AddShow(&popup);
    AddHide(&popup);
}

short HandleWindowPopup(short x, short y)
{
    qozPopupMenu popup(SMARTPOP_WindowMenu);
    SMARTPOP_BuildWindowMenu(popup);
    unsigned menuId = 0;
    // Item numbers start again at 1 in each sub-menu, so a choice is known only by item and menuId
    // together. Without a choice the result stays 1.
    const int item = popup.Manage(currentWindow(), x, y, 1, &menuId);
    short result = 1;
    if (item > 0) {
        const auto chosen = static_cast<unsigned>(item);
        switch (menuId) {
        case SMARTPOP_WindowMenu: chooseWindowItem(chosen, &result); break;
        case SMARTPOP_ViewsMenu: chooseView(chosen); break;
        case SMARTPOP_PlaneMenu:
            if (!editingWithheld()) choosePlane(chosen);
            break;
        case SMARTPOP_SelectKindMenu:
            SelectAllTypes(chosen);
            // Like the deselect item, a selection by kind returns 0.
            result = 0;
            break;
        case SMARTPOP_ShowKindMenu: ShowAllTypes(chosen); break;
        case SMARTPOP_HideKindMenu: HideAllTypes(chosen); break;
        default: break;
        }
    }
    // Runs whether or not something was chosen.
    CPUIO_UpdateMenu(nullptr);
    return result;
}

void SelectAllTypes(unsigned item)
{
    // An item outside 1 to 6 selects nothing, and the view is still redrawn.
    if (gSelect != nullptr && item >= 1 && item <= kKindItems)
        gSelect->SelectAll(2, static_cast<short>(kKindOfItem[item - 1]));
    redrawView();
}

void HideAllTypes(unsigned item)
{
    if (thelist == nullptr) return;
    openUndo(kHideUndoName);
    // The objects are gathered first and changed afterwards, so the walk over the list doesn't
    // meet objects altered on the way.
    std::vector<EntData*> hidden;
    thelist->ForEachData([&](EntData* e) {
        if (e->CheckFlags() && activeHere(e) && ofKind(e, item, true)) hidden.push_back(e);
    });
    // Hidden objects leave the selection through its table.
    ENTSEL_NotifySelect(1);
    for (EntData* e : hidden) {
        // Done before the object's flag is changed, and only for objects that are in fact
        // selected.
        if (gSelect != nullptr && e->m_flags.selected != 0) gSelect->DeSelectOne(e, 0, 1, 0);
        ENTU_SaveWhichFlag(e, 3);
    }
    ENTSEL_NotifySelect(2);
    closeUndo();
    redrawView();
}

void ShowAllTypes(unsigned item)
{
    if (thelist == nullptr) return;
    openUndo(kShowUndoName);
    std::vector<EntData*> shown;
    thelist->ForEachData([&](EntData* e) {
        // Takes only objects that are themselves hidden, not deleted, and have an ownerKind of 0.
        // Those on an invisible layer are left alone, as they would stay out of sight anyway.
        if (e->m_flags.shown == 0 && e->m_flags.deleted == 0 && e->m_flags.ownerKind == 0 && layerVisible(e) &&
            activeHere(e) && ofKind(e, item, true))
            shown.push_back(e);
    });
    for (EntData* e : shown) ENTU_SaveWhichFlag(e, 4);
    closeUndo();
    redrawView();
}

void AddViews(qozPopupMenu* popup)
{
    if (popup == nullptr) return;
    qozMenu* menu = addSubmenu(popup, SMARTPOP_ViewsMenu, 1610);
    // The order of the labels has to follow kCodes in chooseView, which turns items 2 to 9 into
    // view codes.
    const unsigned labels[] = {5312, 564, 565, 566, 2136, 2139, 4014, 567, 568};
    for (unsigned i = 0; i < 9; ++i) addSubItem(menu, i + 1, str(labels[i]));
    const std::vector<ViewClass*> views = userViews();
    for (size_t n = 0; n < views.size(); ++n) {
        char name[256] = {};
        views[n]->GetName(name, sizeof name);
        addSubItem(menu, kFirstUserViewItem + static_cast<unsigned>(n), name);
    }
}

void AddSelect(qozPopupMenu* popup)
{
    if (popup == nullptr) return;
    // Selecting and hiding offer constraints only if HasDCM reports nonzero, whereas AddShow
    // offers them in every case.
    addKindItems(addSubmenu(popup, SMARTPOP_SelectKindMenu, 4198), rtiMgr.HasDCM() != 0);
}

void AddShow(qozPopupMenu* popup)
{
    if (popup == nullptr) return;
    addKindItems(addSubmenu(popup, SMARTPOP_ShowKindMenu, 4729), true);
}

void AddHide(qozPopupMenu* popup)
{
    if (popup == nullptr) return;
    addKindItems(addSubmenu(popup, SMARTPOP_HideKindMenu, 4736), rtiMgr.HasDCM() != 0);
}

EntData* SMARTPOP_GetSelectedEnt(EntData** edge, EntData** feature)
{
    // Cleared first, so the caller finds null here on each path that meets no edge.
    if (edge != nullptr) *edge = nullptr;
    (void)feature;
    if (gSelect == nullptr) return nullptr;
    short x = 0, y = 0, button = 0, window = -1;
    char key = '~';
    SYS_GetEvent(&x, &y, &key, &button, &window, 0);
    // The pick of solids, surfaces and texts at the point; the live
    // selection is left as it is.
    SelectStruct req = gSelect->defaults;
    ENTSEL_SetMask(req.typeMask, ENT_SOLID, 3);
    ENTSEL_SetMask(req.typeMask, ENT_FREEFORM_SURFACE, 1);
    ENTSEL_SetMask(req.typeMask, ENT_TEXT, 1);
    ENTSEL_SetMask(req.typeMask, kCurveFamily, 1);
    // A box of no size: the pick is made at the point itself, unlike the right-click, which uses a
    // square around it.
    short rect[4] = {x, y, x, y};
    qozList hits;
    long part = 0;
    gSelect->GetSelect(req, rect, &hits, &part);
    // Comes before the test for hits, so the cursor is set again even when nothing was found.
    if (SmartCursor != nullptr) SmartCursor->InitCursor(2);
    if (hits.Count() == 0) return nullptr;
    auto* object = static_cast<EntData*>(hits.Data(0));
    // If the first hit is an edge, its owner is returned and the curve goes out through edge. Any
    // other hit is returned itself.
    if (EntData* owner = SMARTPOP_GetSolid(object); owner != nullptr) {
        if (edge != nullptr) *edge = object;
        object = owner;
    }
    return object;
}

ContextHooks& CTX_Hooks()
{
    // One table for the whole program, made at the first call. Its entries may be unset, so the
    // callers here test them before use.
    static ContextHooks hooks;
    return hooks;
}

long SMARTPOP_EdgeId(EntData* curve)
{
    // Null, other kinds of object and a failed cast all give 0, which GetSolid reads as not being
    // an edge.
    auto* c = curve != nullptr && curve->ClassType() == kCurveFamily ? dynamic_cast<CurveClass*>(curve) : nullptr;
    return c != nullptr ? c->EdgeId() : 0;
}

qozList* SMARTPOP_EdgeCurves(EntData* owner)
{
    if (owner == nullptr || CTX_Hooks().edgeCurves == nullptr) return nullptr;
    const EntType cls = owner->ClassType();
    // Other classes give null before the hook is asked, so GetSolid can pass in any object of the
    // list.
    if (cls != ENT_SOLID && cls != ENT_FREEFORM_SURFACE) return nullptr;
    return CTX_Hooks().edgeCurves(owner);
}

EntData* SMARTPOP_GetSolid(EntData* curve)
{
    if (SMARTPOP_EdgeId(curve) == 0 || thelist == nullptr) return nullptr;
    EntData* owner = nullptr;
    thelist->ForEachData([&](EntData* e) {
        // The walk goes on to the end of the list, so once an owner is found the remaining objects
        // are skipped. The first owner in list order wins.
        if (owner != nullptr || !e->CheckFlags()) return;
        qozList* edges = SMARTPOP_EdgeCurves(e);
        if (edges != nullptr && SameEdgeTest(curve, edges) != 0) owner = e;
    });
    return owner;
}

short SameEdgeTest(EntData* curve, qozList* edges)
{
    if (curve == nullptr || edges == nullptr) return 0;
    Pt3D mid;
    // Without a midpoint there is nothing to compare, and the answer is no match.
    if (curve->CalcOnePoint(1, 0.5, &mid, nullptr) == 0) return 0;
    for (long i = 0; i < edges->Count(); ++i) {
        auto* other = static_cast<EntData*>(edges->Data(i));
        // The ids are compared first, which spares the point calculation for most curves that
        // differ. An equal id alone is not enough; the position has to agree too.
        if (other == nullptr || SMARTPOP_EdgeId(other) != SMARTPOP_EdgeId(curve)) continue;
        Pt3D p;
        // Both curves are taken at parameter 0.5. Midpoints 0.0005 apart count as the same edge,
        // midpoints 0.002 apart do not.
        if (other->CalcOnePoint(1, 0.5, &p, nullptr) != 0 && V3Dist2Pts(p, mid) < 0.001) return 1;
    }
    return 0;
}
