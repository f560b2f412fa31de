/*
 * Builds the menu for one picked object or several, shows it, and carries out the choice. Fixed
 * items have fixed numbers; items that depend on the object take the next value of a running
 * counter, and that value is noted in ObjectMenuItems so the handler can recognise the choice. A
 * choice in a sub-menu is told apart by its menu id and goes to the attribute handlers. Copying,
 * hiding and the two switches run inside an undo bracket. In the viewer edition no choice beyond
 * hiding and show only gets through.
 */
#include "tools/context/object_menu.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/matrix4.h"
#include "base/prefs.h"
#include "base/qoz_list.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "commands/menu.h"
#include "display/view.h"
#include "display/window_hooks.h"
#include "display/render_options.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_utils.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/conic.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "input/input_hooks.h"
#include "input/selection.h"
#include "tools/context/context_support.h"
#include "tools/context/attribute_menus.h"
#include "tools/context/context_menus.h"
#include "ui/message_box.h"
#include "ui/system_dialogs.h"
#include "entities/core/layers.h"

namespace {

using namespace ctx_internal;

constexpr unsigned kHideUndoName = 515;
constexpr unsigned kShowOnlyUndoName = 517;
constexpr unsigned kCopyUndoName = 5275;
constexpr unsigned kHistoryCopyUndoName = 5272;
constexpr unsigned kInstanceCopyUndoName = 5271;
constexpr unsigned kMakeInstanceUndoName = 4619;
constexpr unsigned kTransparencyUndoName = 4725;
constexpr unsigned kClipPlaneUndoName = 4928;
constexpr unsigned kRenameTitle = 1617;
constexpr unsigned kSymbolFailed = 5767;
constexpr unsigned kSymbolFailedTitle = 4131;
constexpr unsigned kSummaryWord = 2334;
// The instance sub-kind of solids, and the clipping planes among plane
// surfaces.
constexpr unsigned char kInstanceSubKind = 220;
constexpr unsigned char kClipPlaneSubKind = 10;
// Undo kinds of one flag: hidden, the transparency and the clipping state.
constexpr short kHideFlag = 3;
constexpr short kTransparencyFlag = 14;
constexpr short kClipPlaneFlag = 15;

struct TransSearch {
    short found = 0;
};

// The direct members of a group, in order, until fn answers 0.
void forEachMember(EntData* group, short (*fn)(EntData*, void*), void* user)
{
    // The members are gathered before the first call, so fn works through a finished list and not
    // the group itself. An empty group makes no calls. Nested groups are handed over as members,
    // and callbacks that need their contents walk them in turn.
    qozList members;
    GROUP_Expand(group, &members, 0, nullptr);
    for (long i = 0; i < members.Count(); ++i)
        if (fn(static_cast<EntData*>(members.Data(i)), user) == 0) return;
}


void recordRemoval(EntData* e)
{
    if (ENT_Hooks().undoRemoveEnt != nullptr) ENT_Hooks().undoRemoveEnt(e, 0);
}

void entEditUpdate()
{
    if (LAYER_Hooks().entEditUpdate != nullptr) LAYER_Hooks().entEditUpdate(0);
}

void featSetFromSelections()
{
    if (ENT_Hooks().featuresFromSelection != nullptr) ENT_Hooks().featuresFromSelection(0);
}

// Works on the current selection, so the menus select their objects before calling it.
void editEntity()
{
    INPUT_EditEntity(1);
    entEditUpdate();
}

// The kinds that carry a transparency switch themselves. Groups are not among them: callers ask
// isGroupedTrans for those.
bool shadedKind(const EntData* e)
{
    const EntType t = e->m_flags.type;
    return t == ENT_SOLID || t == ENT_MESH || t == ENT_FREEFORM_SURFACE;
}

// Takes the object out of the selection through the table, so that the
// table and the flags tell the same selection.
void deselect(EntData* e)
{
    if (gSelect != nullptr && e->m_flags.selected != 0) gSelect->RemoveFromSelectList(e, 0);
    e->m_flags.selected = 0;
}

std::string lengthText(double value)
{
    // Without preferences or a unit group the value is written in unit 1 with 3 decimals.
    char buffer[UNIT_StringSize] = {};
    const short unit = prefs != nullptr && prefs->unitGroup ? prefs->unitGroup->UnitType : 1;
    const short precision = prefs != nullptr && prefs->unitGroup ? prefs->unitGroup->DisplayDecimalDigits : 3;
    UNIT_ConvertToString(value, unit, 3, precision, buffer);
    // The field is right-aligned: the line shows the number alone.
    std::string text = buffer;
    // A field of "   12.500" gives "12.500"; one holding nothing but blanks gives an empty string.
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string angleText(double degrees)
{
    char buffer[256] = {};
    STR_FormatAngle(degrees, 6, buffer, sizeof buffer);
    return buffer;
}

void addLine(qozPopupMenu* menu, unsigned& counter, unsigned label, const std::string& value)
{
    menu->AddItem(counter++, (str(label) + ": " + value).c_str());
}

using OfferedItems = ObjectMenuItems;

// Adds the copy, instance and sketch items. Separators take a number too, so the numbers depend on
// what came before. For a solid that is no instance, picked without an edge, the name is 8, the
// separator 9, and the copy, instance and history items are 10, 11 and 12; an edge that is a line
// adds its length as 9 and moves them all up by one.
void addAssociativity(EntData* object, unsigned& counter, qozPopupMenu* menu, OfferedItems& offered)
{
    if (rtiMgr.HasAssoc() == 0) return;
    const ContextHooks& h = CTX_Hooks();
    const EntType t = object->m_flags.type;
    long partId = 0;
    if (oneSelect != nullptr && oneSelect[0].partIds != nullptr && oneSelect[0].partCount > 0)
        partId = oneSelect[0].partIds[0];
    auto sketch = [&](long part) {
        if (h.sketchOf == nullptr) return;
        if (EntData* s = h.sketchOf(object, part); s != nullptr) {
            offered.sketch = s;
            offered.editSketch = counter;
            menu->AddItem(counter++, str(4728).c_str());
        }
    };
    if (t == ENT_SOLID) {
        menu->AddSeparator(counter++);
        // An instance is a solid with a parent: it gets items to select that parent and to copy
        // itself with history, in place of making a further instance.
        const bool instance = h.instanceParent != nullptr && h.instanceParent(object) != nullptr;
        offered.copyPlain = counter;
        menu->AddItem(counter++, str(5273).c_str());
        if (instance) {
            offered.selectParent = counter;
            menu->AddItem(counter++, str(4614).c_str());
            offered.instanceHistory = counter;
            menu->AddItem(counter++, str(2945).c_str());
        } else {
            offered.makeInstance = counter;
            menu->AddItem(counter++, str(4615).c_str());
            offered.copyHistory = counter;
            menu->AddItem(counter++, str(4616).c_str());
        }
        sketch(partId);
    } else if (t == ENT_FREEFORM_SURFACE) {
        menu->AddSeparator(counter++);
        offered.copyPlain = counter;
        menu->AddItem(counter++, str(5274).c_str());
        offered.makeInstance = counter;
        menu->AddItem(counter++, str(4615).c_str());
        offered.copyHistory = counter;
        menu->AddItem(counter++, str(4616).c_str());
        sketch(partId);
    } else if (object->ClassType() == kCurveFamily || object->ClassType() == ENT_DIMENSION) {
        sketch(0);
    }
}

void addSwitches(EntData* object, unsigned& counter, qozPopupMenu* menu, OfferedItems& offered)
{
    const EntType t = object->m_flags.type;
    // A group qualifies when something in it, at whatever depth, is a solid, mesh or free-form
    // surface.
    if (shadedKind(object) || (t == ENT_GROUP && isGroupedTrans(object) != 0)) {
        menu->AddSeparator(counter++);
        offered.transparency = counter;
        menu->AddItem(counter++, str(4726).c_str());
        // The check goes to the entry just added, addressed by its position as the last entry and
        // not by its item number, so nothing may be added between the two calls.
        if (object->m_transparent != 0) CTXMENU_CheckEntry(menu->Menu(), menu->Menu()->EntryCount(), 1);
    } else if (t == ENT_SURFACE && object->m_flags.subType == kClipPlaneSubKind) {
        offered.clipPlane = counter;
        menu->AddItem(counter++, str(4925).c_str());
        if (CTX_Hooks().clipPlaneActive != nullptr && CTX_Hooks().clipPlaneActive(object))
            CTXMENU_CheckEntry(menu->Menu(), menu->Menu()->EntryCount(), 1);
    }
    // The driving switch of a dimension on a sketch needs the constraint
    // kit, which this edition does not offer (HasDCM).
}

void addRenderMaterial(EntData* object, unsigned& counter, qozPopupMenu* menu, OfferedItems& offered)
{
    if (CTX_Hooks().renderProps == nullptr) return;
    EntData* holder = ENT_Hooks().historyContainer != nullptr ? ENT_Hooks().historyContainer(object) : nullptr;
    EntData* props = CTX_Hooks().renderProps(holder != nullptr ? holder : object);
    if (props == nullptr) return;
    // Kept for the handler, so that renaming and adding to the library act on the properties whose
    // name the menu shows.
    offered.props = props;
    menu->AddSeparator(counter++);
    char name[256] = {};
    props->GetPartName(name, sizeof name);
    offered.renameProps = counter;
    menu->AddItem(counter++, name);
    offered.addMaterial = counter;
    menu->AddItem(counter++, str(4617).c_str());
    offered.editMaterial = counter;
    menu->AddItem(counter++, str(4727).c_str());
}

bool rename(EntData* object)
{
    char buffer[256] = {};
    object->GetPartName(buffer, 255);
    // The dialog edits the name in the buffer. An answer of 0 changes nothing and gives false;
    // confirming gives true even when the name is the same. The 255 limit leaves room for the
    // closing zero.
    if (SYS_LabelDialog(str(kRenameTitle).c_str(), buffer, 255) == 0) return false;
    // A dimension's variable of the same name is renamed with it (the
    // caller brings the feature tree up to date).
    if (object->m_flags.type == ENT_DIMENSION && CTX_Hooks().updateDimenName != nullptr)
        CTX_Hooks().updateDimenName(object, buffer, 2);
    // The name is read again because updateDimenName may already have set it; SetPartName is
    // called only if the two still differ.
    char now[256] = {};
    object->GetPartName(now, 255);
    if (std::strcmp(now, buffer) != 0) object->SetPartName(buffer);
    return true;
}

void addToSymbolsChosen()
{
    if (CTX_Hooks().editingSymbol != nullptr && CTX_Hooks().editingSymbol()) return;
    if (AddtoSymbols() == 0) SYS_AlertDialog(1, str(kSymbolFailed).c_str(), str(kSymbolFailedTitle).c_str());
}

// Must run inside an open undo bracket, which its callers provide. The undo record is made before
// the object enters the object list.
void insertCopy(EntData* copy)
{
    recordRemoval(copy);
    if (thelist != nullptr) thelist->Insert(copy);
}

void historyCopyOfInstance(EntData* instance)
{
    qozList copies;
    EntData* made = nullptr;
    // copyHistory runs before the undo bracket opens, so a failed copy leaves no empty undo
    // command behind.
    if (CTX_Hooks().copyHistory == nullptr || !CTX_Hooks().copyHistory(instance, &copies, &made) || made == nullptr)
        return;
    openUndo(kInstanceCopyUndoName);
    // The object's copy and the copies of its history all go in; made, the object's own copy, is
    // then selected and the instance deselected.
    for (long i = 0; i < copies.Count(); ++i) insertCopy(static_cast<EntData*>(copies.Data(i)));
    if (gSelect != nullptr) {
        gSelect->SelectOne(made, 0, 1, 1);
        gSelect->DeSelectOne(instance, 0, 1, 1);
    }
    ENTU_SaveWhichFlag(instance, 1);
    closeUndo();
    featSetFromSelections();
}

void makeInstanceOf(EntData* object)
{
    EntData* instance = CTX_Hooks().makeInstance != nullptr ? CTX_Hooks().makeInstance(object) : nullptr;
    if (instance != nullptr) {
        if (gSelect != nullptr) gSelect->DeSelect(1);
        openUndo(kMakeInstanceUndoName);
        insertCopy(instance);
        closeUndo();
        if (gSelect != nullptr) gSelect->SelectOne(instance, 0, 1, 1);
    }
    featSetFromSelections();
}

void switchTransparency(EntData* object)
{
    openUndo(kTransparencyUndoName);
    // The old value has to be saved before the flag changes, or undo would bring back the new one.
    ENTU_SaveWhichFlag(object, kTransparencyFlag);
    object->m_transparent = object->m_transparent != 0 ? 0 : 1;
    if (object->m_flags.type == ENT_GROUP) {
        // Members take the group's new value instead of each being inverted, so a mixed group
        // comes out uniform: a group flag of 0 over solids at 1 and 0 becomes 1, and both solids
        // become 1.
        unsigned char value = object->m_transparent;
        forEachMember(object, trans_SetCB, &value);
    }
    closeUndo();
    // With transparency switched off in the render options the picture does not depend on this
    // flag, so no redraw is asked for.
    if (curDrawView != nullptr && RenderOptions != nullptr && RenderOptions->useTransparency) curDrawView->Change(1);
}

void switchClipPlane(EntData* plane)
{
    openUndo(kClipPlaneUndoName);
    ENTU_SaveWhichFlag(plane, kClipPlaneFlag);
    // The plane kind inverts its active flag; on, it shows its points, its
    // chosen part is reset and a plane without a size takes one.
    if (CTX_Hooks().switchClipPlane != nullptr) CTX_Hooks().switchClipPlane(plane);
    closeUndo();
    if (curDrawView != nullptr && RenderOptions != nullptr && RenderOptions->useClipPlanes) curDrawView->Change(1);
}

// A choice of one of the attribute sub-menus, for the list.
void attributeChoice(std::vector<EntData*>& objects, unsigned menuId, unsigned item, qozMenu* layerMenu)
{
    switch (menuId) {
    case ATTRMENU_Resolution: HandleResolution(objects, item); break;
    case ATTRMENU_Layer: HandleLayerSubMenu(objects, item, layerMenu); break;
    case ATTRMENU_Colour: HandleColor(objects, item); break;
    case ATTRMENU_TextFont:
        if (objects.size() == 1) HandleTextFont(objects[0], item);
        break;
    case ATTRMENU_TextSize:
        if (objects.size() == 1) HandleTextSize(objects[0], item);
        break;
    case ATTRMENU_TextStyle:
        if (objects.size() == 1) HandleTextStyle(objects[0], item);
        break;
    // The remaining ids go to the pen handler, which gets the menu id to tell its sub-menus apart
    // and is given no object list.
    default: HandlePenSubMenu(menuId, item); break;
    }
}

qozMenu* addAttributeMenus(std::vector<EntData*>& objects, qozPopupMenu* menu)
{
    if (editingWithheld()) return nullptr;
    AddResolution(objects, menu);
    AddStyle(objects, menu);
    AddColor(objects, menu);
    AddWeight(objects, menu);
    AddPattern(objects, menu);
    return AddLayerSubMenu(objects, menu);
}

// The summary line of several objects: their count and the sub-name or the
// type name they share.
std::string summary(const std::vector<EntData*>& objects)
{
    // Objects without a sub-name or type name are passed over and do not break the agreement; a 0
    // from STR_Compare counts as a difference.
    std::string subName, typeName;
    bool subShared = true, typeShared = true;
    for (EntData* e : objects) {
        char type[512] = {}, sub[512] = {};
        ENTU_TypeToStr(e->m_flags.type, e->m_flags.subType, type, sizeof type, 0);
        e->GetSubName(sub, sizeof sub, 0);
        if (subShared && sub[0] != 0) {
            if (subName.empty()) subName = sub;
            else if (STR_Compare(subName.c_str(), sub, -1) == 0) subShared = false;
        }
        if (typeShared && type[0] != 0) {
            if (typeName.empty()) typeName = type;
            else if (STR_Compare(typeName.c_str(), type, -1) == 0) typeShared = false;
        }
        if (!subShared && !typeShared) break;
    }
    // A shared sub-name wins over a shared type name. Five objects that agree on neither are
    // labelled with the count and the closing word alone.
    const std::string common = subShared && !subName.empty()    ? subName
                               : typeShared && !typeName.empty() ? typeName
                                                                 : std::string();
    char label[1200];
    if (!common.empty())
        std::snprintf(label, sizeof label, "%ld %s %s", static_cast<long>(objects.size()), common.c_str(),
                      str(kSummaryWord).c_str());
    else
        std::snprintf(label, sizeof label, "%ld %s", static_cast<long>(objects.size()), str(kSummaryWord).c_str());
    return label;
}

short severalObjectsMenu(std::vector<EntData*>& objects, short x, short y)
{
    qozPopupMenu menu(SMARTPOP_ObjectMenu);
    qozMenu* layerMenu = SMARTPOP_BuildSeveralObjectsMenu(objects, menu);

    unsigned menuId = 0;
    const int item = menu.Manage(currentWindow(), x, y, 1, &menuId);
    short result = 1;
    if (item <= 0 || menuId == 0) return result;
    // Backs up the disabled items: in the viewer edition only hiding and show only, items 1 and 2
    // of the main menu, are carried out.
    if (editingWithheld() && (menuId != SMARTPOP_ObjectMenu || item > 2)) return result;
    if (menuId == SMARTPOP_ObjectMenu) {
        switch (item) {
        case 1: HandleBlankOff(objects); break;
        case 2:
            HandleBlankOnOnly(objects);
            result = 0;
            break;
        case 4:
            if (gSelect != nullptr)
                for (EntData* e : objects) gSelect->SelectOne(e, 0, 1, 1);
            editEntity();
            result = 0;
            break;
        case 5: addToSymbolsChosen(); break;
        default: break;
        }
    } else {
        attributeChoice(objects, menuId, static_cast<unsigned>(item), layerMenu);
    }
    entEditUpdate();
    return result;
}

} // namespace

qozMenu* SMARTPOP_BuildSeveralObjectsMenu(std::vector<EntData*>& objects, qozPopupMenu& menu)
{
    // These numbers are the ones severalObjectsMenu switches on. 3 and 6 are separators and 7 is
    // the summary, which has no action. In the viewer edition items are disabled and not left out,
    // so the numbering holds there too.
    menu.AddItem(1, str(522).c_str());
    menu.AddItem(2, str(526).c_str());
    menu.AddSeparator(3);
    qozMenu* layerMenu = addAttributeMenus(objects, &menu);
    menu.AddItem(4, str(1731).c_str());
    menu.AddItem(5, str(5770).c_str());
    menu.AddSeparator(6);
    menu.AddItem(7, summary(objects).c_str());
    if (editingWithheld()) {
        menu.EnableItem(4, 0);
        menu.EnableItem(5, 0);
    }
    return layerMenu;
}

short HandleEntSelectedPopup(std::vector<EntData*>& objects, EntData* edge, EntData* ignored, short x, short y)
{
    if (objects.empty()) return 1;
    if (objects.size() > 1) return severalObjectsMenu(objects, x, y);
    EntData* object = objects[0];
    // With no edge given, the first selection record may still name one by id. It is looked up
    // among the object's edge curves so that the menu can show the edge's measures; without a
    // match the object's own are shown.
    if (edge == nullptr && gSelect != nullptr && gSelect->Count() > 0) {
        const SelectInfoStruct& first = gSelect->Record(0);
        if (first.kind == PICK_KIND_EDGE && first.partIds != nullptr && first.partCount > 0)
            if (qozList* edges = SMARTPOP_EdgeCurves(object); edges != nullptr)
                for (long i = 0; i < edges->Count() && edge == nullptr; ++i) {
                    auto* c = static_cast<EntData*>(edges->Data(i));
                    if (SMARTPOP_EdgeId(c) == first.partIds[0]) edge = c;
                }
    }
    return HandleEntSelectedPopup(object, edge, ignored, x, y);
}

ObjectMenuItems SMARTPOP_BuildObjectMenu(EntData* object, EntData* edge, qozPopupMenu& menu)
{
    ObjectMenuItems offered;
    std::vector<EntData*> one{object};
    menu.AddItem(1, str(522).c_str());
    menu.AddItem(2, str(526).c_str());
    menu.AddSeparator(3);
    offered.layerMenu = addAttributeMenus(one, &menu);
    menu.AddItem(4, str(1731).c_str());
    menu.AddItem(5, str(4613).c_str());
    menu.AddItem(6, str(5770).c_str());
    menu.AddSeparator(7);
    // Numbers 1 to 7 are fixed above; the main menu's items built from here on share this counter,
    // so no two of them get the same number.
    unsigned counter = 8;
    _AddEntMenuParameters(edge != nullptr ? edge : object, counter, &menu);
    if (editingWithheld()) {
        // The name and measures are read only; nothing that edits is offered.
        for (unsigned item = 4; item <= 6; ++item) menu.EnableItem(static_cast<int>(item), 0);
        return offered;
    }
    // The name is the first line _AddEntMenuParameters adds, with the counter at 8; a change to
    // the fixed items above has to be followed here.
    offered.name = 8;
    if (object->m_flags.type == ENT_TEXT) {
        menu.AddSeparator(counter++);
        AddTextFont(object, &menu);
        AddTextSize(object, &menu);
        AddTextStyle(object, &menu);
    }
    addAssociativity(object, counter, &menu, offered);
    addSwitches(object, counter, &menu, offered);
    addRenderMaterial(object, counter, &menu, offered);
    return offered;
}

short HandleEntSelectedPopup(EntData* object, EntData* edge, EntData*, short x, short y)
{
    if (object == nullptr) return 1;
    std::vector<EntData*> one{object};
    qozPopupMenu menu(SMARTPOP_ObjectMenu);
    const ObjectMenuItems offered = SMARTPOP_BuildObjectMenu(object, edge, menu);
    qozMenu* layerMenu = offered.layerMenu;
    // The object is selected before the menu opens, and is not deselected here when the menu is
    // closed without a choice.
    if (gSelect != nullptr) gSelect->SelectOne(object, 1, 1, 1);

    unsigned menuId = 0;
    const int chosen = menu.Manage(currentWindow(), x, y, 1, &menuId);
    // 0 is returned after show only and after editing, 1 after other choices and when nothing is
    // chosen.
    short result = 1;
    if (chosen <= 0 || menuId == 0) return result;
    const auto item = static_cast<unsigned>(chosen);
    if (editingWithheld() && (menuId != SMARTPOP_ObjectMenu || item > 2)) return result;
    // The menu id is tested first because an item number has meaning only within its menu: 1 hides
    // the object in the main menu, but a sub-menu may answer with 1 as well.
    if (menuId != SMARTPOP_ObjectMenu) {
        attributeChoice(one, menuId, item, layerMenu);
    } else if (item == 1) {
        HandleBlankOff(object);
    } else if (item == 2) {
        HandleBlankOnOnly(object);
        result = 0;
    } else if (item == 4) {
        if (gSelect != nullptr) gSelect->SelectOne(object, 1, 1, 1);
        editEntity();
        result = 0;
    } else if (item == 5) {
        if (gSelect != nullptr) gSelect->SelectOne(object, 1, 1, 1);
        if (CTX_Hooks().convertSelection != nullptr) CTX_Hooks().convertSelection();
    } else if (item == 6) {
        if (gSelect != nullptr) gSelect->SelectOne(object, 1, 1, 1);
        addToSymbolsChosen();
    } else if (item == offered.name) {
        if (rename(object)) featSetFromSelections();
    } else if (item == offered.copyPlain) {
        CopyObjectWithoutHistory(object);
    } else if (item == offered.selectParent) {
        // The hook is called without a null check because the item is offered only after it has
        // answered with a parent.
        if (EntData* parent = CTX_Hooks().instanceParent(object); parent != nullptr && gSelect != nullptr)
            gSelect->SelectOne(parent, 0, 1, 1);
    } else if (item == offered.instanceHistory) {
        historyCopyOfInstance(object);
    } else if (item == offered.makeInstance) {
        makeInstanceOf(object);
    } else if (item == offered.copyHistory) {
        CopyObjectWithHistory(object);
    } else if (item == offered.editSketch) {
        if (CTX_Hooks().editSketch != nullptr) CTX_Hooks().editSketch(offered.sketch);
    } else if (item == offered.transparency) {
        switchTransparency(object);
    } else if (item == offered.clipPlane) {
        switchClipPlane(object);
    } else if (item == offered.renameProps) {
        rename(offered.props);
    } else if (item == offered.addMaterial) {
        if (CTX_Hooks().addMaterialToLibrary != nullptr && CTX_Hooks().addMaterialToLibrary(offered.props))
            if (CTX_Hooks().markPropsEdited != nullptr) CTX_Hooks().markPropsEdited(offered.props);
    } else if (item == offered.editMaterial) {
        if (CTX_Hooks().editMaterial != nullptr) CTX_Hooks().editMaterial(object);
    }
    entEditUpdate();
    return result;
}

// Adds the name and then the measures for the object's kind, moving the caller's counter past each
// line. A kind without measures, or an object whose class does not match its type, gets the name
// alone.
void _AddEntMenuParameters(EntData* object, unsigned& counter, qozPopupMenu* menu)
{
    if (object == nullptr || menu == nullptr) return;
    char name[512] = {};
    ENTU_GetUIName(*object, name, sizeof name);
    menu->AddItem(counter++, name);
    switch (object->m_flags.type) {
    case ENT_LINE:
        if (auto* line = dynamic_cast<LineClass*>(object); line != nullptr && object->AllocatedPts())
            addLine(menu, counter, 618, lengthText(line->Length()));
        break;
    case ENT_CIRCLE:
        if (auto* c = dynamic_cast<CircleClass*>(object); c != nullptr) {
            // A whole circle shows diameter and circumference, an arc its radius, both angles and
            // length: a full circle of radius 5 lists 10 and about 31.416 before conversion to the
            // display unit.
            if (c->IsFull()) {
                addLine(menu, counter, 378, lengthText(2.0 * c->Radius()));
                addLine(menu, counter, 2114, lengthText(c->GetCurveLength(0, 1)));
            } else {
                addLine(menu, counter, 2119, lengthText(c->Radius()));
                addLine(menu, counter, 2117, angleText(c->StartAngle()));
                addLine(menu, counter, 2118, angleText(c->EndAngle()));
                addLine(menu, counter, 2120, lengthText(c->GetCurveLength(0, 1)));
            }
        }
        break;
    case ENT_CONIC:
        if (auto* c = dynamic_cast<ConicClass*>(object); c != nullptr) {
            char line[600];
            // Rho is a ratio without a unit, so it bypasses lengthText and is printed with six
            // decimals: 0.5 reads 0.500000.
            std::snprintf(line, sizeof line, "%s: %lf", str(254).c_str(), c->Rho());
            menu->AddItem(counter++, line);
            addLine(menu, counter, 618, lengthText(c->GetCurveLength(0, 1)));
        }
        break;
    case ENT_SPLINE:
    case ENT_KERNEL_CURVE:
    case ENT_BSPLINE:
        if (auto* c = dynamic_cast<CurveClass*>(object); c != nullptr)
            addLine(menu, counter, 618, lengthText(c->GetCurveLength(0, 1)));
        break;
    case ENT_ELLIPSE:
        if (auto* e = dynamic_cast<EllipseClass*>(object); e != nullptr) {
            addLine(menu, counter, 2115, lengthText(e->MajorRadius()));
            addLine(menu, counter, 2116, lengthText(e->MinorRadius()));
            // Just the exact pair 0 and 360 counts as a whole ellipse; other angles are listed
            // along with the length.
            if (e->StartAngle() != 0.0 || e->EndAngle() != 360.0) {
                addLine(menu, counter, 2117, angleText(e->StartAngle()));
                addLine(menu, counter, 2118, angleText(e->EndAngle()));
                addLine(menu, counter, 618, lengthText(e->GetCurveLength(0, 1)));
            } else {
                addLine(menu, counter, 2114, lengthText(e->GetCurveLength(0, 1)));
            }
        }
        break;
    default: break;
    }
}

short AddtoSymbols()
{
    // The symbol kit builds the symbol from the selection and restores the
    // layers it changed on every path.
    return CTX_Hooks().makeSymbol != nullptr && CTX_Hooks().makeSymbol() ? 1 : 0;
}

void CopyObjectWithoutHistory(EntData* object)
{
    if (object == nullptr) return;
    // The original leaves the selection before it is copied, and the new object is selected once
    // it is in the list. If Copy gives null, no undo command is opened.
    if (gSelect != nullptr) gSelect->DeSelectOne(object, 1, 1, 0);
    EntData* copy = object->Copy(Matrix4());
    if (copy == nullptr) return;
    openUndo(kCopyUndoName);
    insertCopy(copy);
    if (gSelect != nullptr) gSelect->SelectOne(copy, 0, 1, 0);
    closeUndo();
    featSetFromSelections();
}

// Nothing changes when the hook is empty, fails or gives no main copy. Otherwise the copies go
// into the list and the object's own copy is selected, all in one undo command.
void CopyObjectWithHistory(EntData* object)
{
    qozList copies;
    EntData* made = nullptr;
    if (object == nullptr || CTX_Hooks().copyHistory == nullptr || !CTX_Hooks().copyHistory(object, &copies, &made) ||
        made == nullptr)
        return;
    openUndo(kHistoryCopyUndoName);
    for (long i = 0; i < copies.Count(); ++i) insertCopy(static_cast<EntData*>(copies.Data(i)));
    if (gSelect != nullptr) gSelect->SelectOne(made, 1, 1, 1);
    closeUndo();
    featSetFromSelections();
}

void HandleBlankOff(std::vector<EntData*>& objects)
{
    openUndo(kHideUndoName);
    ENTSEL_NotifySelect(1);
    for (EntData* e : objects) {
        deselect(e);
        e->DrawAllWindows(0);
        // Nothing else in this loop touches the hidden state, so the hiding rests on this call. It
        // comes after the object has been drawn with 0 in the windows.
        ENTU_SaveWhichFlag(e, kHideFlag);
    }
    ENTSEL_NotifySelect(2);
    closeUndo();
}

void HandleBlankOff(EntData* object)
{
    std::vector<EntData*> one{object};
    HandleBlankOff(one);
}

void HandleBlankOnOnly(std::vector<EntData*>& objects)
{
    if (thelist == nullptr) return;
    // The others are collected first and changed afterwards, so no flag or selection is altered
    // while the list is being walked.
    std::vector<EntData*> others;
    thelist->ForEachData([&](EntData* e) {
        // Objects failing CheckFlags and objects outside the current space are left alone: while a
        // drawing view is edited, what does not belong to it is not hidden.
        if (!e->CheckFlags() || !activeHere(e)) return;
        for (EntData* kept : objects)
            if (kept == e) return;
        others.push_back(e);
    });
    openUndo(kShowOnlyUndoName);
    ENTSEL_NotifySelect(1);
    for (EntData* e : others) {
        ENTU_SaveWhichFlag(e, kHideFlag);
        deselect(e);
    }
    ENTSEL_NotifySelect(2);
    closeUndo();
    if (curDrawView != nullptr) curDrawView->Change(1);
}

void HandleBlankOnOnly(EntData* object)
{
    std::vector<EntData*> one{object};
    HandleBlankOnOnly(one);
}

// Sets found when the member, or something nested in it, is a shaded kind. isGroupedTrans and this
// callback call each other, one level of nesting at a time. A null member is passed over.
short trans_ExpandCB(EntData* member, void* found)
{
    auto* search = static_cast<TransSearch*>(found);
    if (member == nullptr || search == nullptr) return 1;
    if (shadedKind(member) || (member->m_flags.type == ENT_GROUP && isGroupedTrans(member) != 0)) search->found = 1;
    // 0 ends the walk once found.
    return search->found != 0 ? 0 : 1;
}

short isGroupedTrans(EntData* group)
{
    if (group == nullptr || group->m_flags.type != ENT_GROUP) return 0;
    TransSearch search;
    forEachMember(group, trans_ExpandCB, &search);
    return search.found;
}

// flag must point to an unsigned char, as switchTransparency passes it. A nested group passes the
// value on to its members, and other kinds such as curves stay untouched. The answer is 1
// throughout, so the walk reaches every member.
short trans_SetCB(EntData* member, void* flag)
{
    if (member == nullptr || flag == nullptr) return 1;
    const unsigned char value = *static_cast<unsigned char*>(flag);
    if (member->m_flags.type == ENT_GROUP) {
        forEachMember(member, trans_SetCB, flag);
    } else if (shadedKind(member)) {
        // Each member's old value is saved on its own, inside the undo bracket that
        // switchTransparency holds open.
        ENTU_SaveWhichFlag(member, kTransparencyFlag);
        member->m_transparent = value;
    }
    return 1;
}

// value counts just as null or not null: not null moves the member to the symbol display layer (0
// without the hook) with owner kind 0, null moves it to layer 30000 with owner kind 1. Deleted
// members are skipped and the walk goes on.
short symbol_EditOneSymbolCB(EntData* member, void* value)
{
    if (member == nullptr || member->m_flags.deleted != 0) return 1;
    const uint16_t displayLayer = ENT_Hooks().symbolConLayer != nullptr ? ENT_Hooks().symbolConLayer() : 0;
    member->ChangeLayer(value != nullptr ? displayLayer : 30000, nullptr);
    member->SetOwnerKind(value != nullptr ? 0 : 1);
    return 1;
}

// True for an empty list, so a caller that needs an object has to check for one.
bool _AreType(std::vector<EntData*>& objects, EntType type)
{
    for (EntData* e : objects)
        if (e->m_flags.IsType(ENT_NONE) != type) return false;
    return true;
}

// Every object has to qualify, by the same test as in addSwitches: one curve among solids gives
// false. An empty list gives true.
bool _HasTransparency(std::vector<EntData*>& objects)
{
    for (EntData* e : objects)
        if (!shadedKind(e) && !(e->m_flags.type == ENT_GROUP && isGroupedTrans(e) != 0)) return false;
    return true;
}
