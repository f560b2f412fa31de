// The symbol library: lookups over the document's definitions, creation,
// the symbol layers, deleting a definition as one command, and the in-place
// edit with its own undo list, its saved layers and its exit button.
#include "annotation/symbol_library.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/palette.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "display/view_commands.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_utils.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/core/standing_epoch.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "platform/platform_hooks.h"
#include "platform/windows.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace {

// Answers questions about the document's definitions from a cached walk of the entity list, and
// changes them through creation, deletion and the in-place edit. An edit begins by swapping in its
// own undo list, saving the layer state and bringing the definition's members onto a visible
// layer. SymbolRestoreAfterEdit takes those steps back and turns newly drawn geometry into
// members. The edit's state lives in one SymbolEditState, and its edited pointer being set is what
// marks an edit as running. Indices given to the lookups count only the definitions that are not
// deleted, in list order.
constexpr const char* kDisLayerName = "SymbolDisLayer";
constexpr const char* kConLayerName = "SymbolConLayer";
constexpr long kExitPicture = -332;

short g_curSelect = 0;

// Every definition of the document's list, deleted ones too, from one walk;
// kept while the list is the same list of the same size and end. Those not
// deleted are kept apart while no entity's deletion changed (the standing
// epoch): the manager's list asks for each definition in turn, and taking
// them again at every question made the list grow with the square of the
// definitions.
struct DefinitionWalk {
    const EntListClass* list = nullptr;
    long count = -1;
    const EntListElement* last = nullptr;
    std::vector<SymbolClass*> all;
    std::vector<SymbolClass*> live;
    bool liveTaken = false;
    uint64_t liveEpoch = 0;
};
DefinitionWalk g_walk;

// The static_casts to SymbolClass in the walk and in SYMBOL_FindBlock rest on the type test made
// here.
bool isDefinition(const EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_SYMBOL && e->m_flags.subType == SYMBOL_KindDefinition;
}

// Two caches in one. The full set is scanned again when the list pointer, its count or its last
// element differs; the live set is filtered again after that or when the epoch moves. The sub-kind
// is read only during a scan, so it must be set before an entity is inserted. The result refers to
// the shared g_walk, so a later call may change the vectors a caller still holds.
const DefinitionWalk& walk()
{
    DefinitionWalk& w = g_walk;
    const EntListClass* list = thelist;
    if (w.list != list || list == nullptr || w.count != list->Count() || w.last != list->GetLast()) {
        w.liveTaken = false;
        w.all.clear();
        w.list = list;
        w.count = list != nullptr ? list->Count() : -1;
        w.last = list != nullptr ? list->GetLast() : nullptr;
        if (list != nullptr)
            for (EntListElement* el = list->GetFirst(); el != nullptr; el = el->Next())
                if (isDefinition(el->Data())) w.all.push_back(static_cast<SymbolClass*>(el->Data()));
    }
    // Deleting or restoring a definition by its flag leaves the list's size and end alone, so the
    // checks above miss it; the epoch catches it without another scan of the list.
    const uint64_t epoch = ENT_StandingEpoch();
    if (w.liveTaken && w.liveEpoch == epoch) return w;
    w.live.clear();
    for (SymbolClass* s : w.all)
        if (s->m_flags.deleted == 0) w.live.push_back(s);
    w.liveTaken = true;
    w.liveEpoch = epoch;
    return w;
}

// Finds the layer by name and creates it on first use, so asking for a symbol layer can add one to
// the document. Without a layer manager the answer is LAYER_None, which callers must allow for.
uint16_t symbolLayer(const char* name)
{
    if (layerlist == nullptr) return LAYER_None;
    uint16_t id = layerlist->FindByNameSymbol(name, 1, LAYER_None);
    if (id == LAYER_None) id = layerlist->AddLayerSymbol(name, 0, 0);
    return id;
}

short countCB(EntData*, void* user)
{
    ++*static_cast<long*>(user);
    return 1;
}

struct Park {
    uint16_t layer;
    unsigned char owner;
};

short parkCB(EntData* member, void* user)
{
    if (member == nullptr || member->m_flags.deleted != 0) return 1;
    const auto* p = static_cast<const Park*>(user);
    member->ChangeLayer(p->layer, nullptr);
    member->SetOwnerKind(p->owner);
    return 1;
}

short deleteMemberCB(EntData* member, void*)
{
    if (member == nullptr || member->m_flags.deleted != 0) return 1;
    // The flags go to the undo list before SetDeleted changes them; the other way round, undo
    // would bring back the deleted state.
    member->Undo(UNDO_FLAGS, 0);
    member->SetDeleted(2);
    return 1;
}

short regenCB(EntData* instance, void*)
{
    if (instance != nullptr) instance->Regen();
    return 1;
}

// Hides the layers first and then shows the listed ones, so an empty list leaves them hidden.
void showOnly(const std::vector<uint16_t>& layers)
{
    if (layerlist == nullptr) return;
    layerlist->SetAllVisible(0, LAYER_AnyType, 1, LAYER_None);
    for (uint16_t id : layers) layerlist->SetVisible(id, short(1));
}

void zoomExtents()
{
    if (curview != nullptr) curview->Change(25);
}

// The layers and filter of an edit that begins: work on "SymbolConLayer",
// everything hidden but the two symbol layers.
void enterSymbolLayers()
{
    SymbolEditState& s = SYMBOL_EditState();
    // Must come before the symbol layers are looked up and SetWork is called: it records the work
    // layer and the visible layers as they were, which is what the end of the edit puts back.
    SaveLayerMgr(s.visibleLayers);
    const uint16_t con = SYMBOL_ConLayer(), dis = SYMBOL_DisLayer();
    if (layerlist != nullptr && con != LAYER_None) {
        layerlist->SetWork(con);
        showOnly({dis, con});
    }
    // The hook's answer is kept and handed back to the same hook when the edit ends; 0 stands in
    // where no hook is installed.
    s.typeFilter = SYMBOL_Hooks().setDisplayTypeFilter != nullptr ? SYMBOL_Hooks().setDisplayTypeFilter(0, 1) : 0;
}

void editBegun()
{
    ENT_State().editingSymbol = true;
    if (globals != nullptr && globals->curWindowId != -1) WINDOW_SetCurrentWindow(globals->curWindowId, 2);
    SymbolLayerMenuItems(0);
}

void editShown()
{
    VIEW_Change(5);
    zoomExtents();
    NewOption = 1;
}

}  // namespace

SymbolHooks& SYMBOL_Hooks()
{
    static SymbolHooks hooks;
    return hooks;
}

SymbolEditState& SYMBOL_EditState()
{
    static SymbolEditState state;
    return state;
}

bool SYMBOL_Editing() { return SYMBOL_EditState().edited != nullptr; }

// Drops the cached pointers so that the next question scans the list again. The pointer, count and
// end comparison alone cannot tell a new list from an old one if all three happen to match.
void SYMBOL_ForgetDefinitions() { g_walk = DefinitionWalk(); }

const std::vector<SymbolClass*>& SYMBOL_Definitions() { return walk().live; }

short SYMBOL_CountNames() { return static_cast<short>(SYMBOL_Definitions().size()); }
short SYMBOL_GetCurSelect() { return g_curSelect; }
void SYMBOL_SetCurSelect(short index) { g_curSelect = index; }

// The selection is a bare index into the live definitions, so a deletion can leave it pointing at
// another one or past the end. With three definitions and index 2, deleting one makes this answer
// 0 and store null.
short SYMBOL_GetCurPtr(SymbolClass** out)
{
    if (out == nullptr) return 0;
    const std::vector<SymbolClass*>& defs = SYMBOL_Definitions();
    if (g_curSelect < 0 || static_cast<size_t>(g_curSelect) >= defs.size()) {
        *out = nullptr;
        return 0;
    }
    *out = defs[static_cast<size_t>(g_curSelect)];
    return 1;
}

// Walks the given list directly instead of the cache, so it serves lists other than the
// document's. The match is exact and case-sensitive, and with duplicate names the first in list
// order wins.
EntData* SYMBOL_FindBlock(EntListClass* list, const char* name)
{
    if (list == nullptr || name == nullptr) return nullptr;
    for (EntListElement* el = list->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (isDefinition(e) && e->m_flags.deleted == 0 &&
            std::strcmp(static_cast<SymbolClass*>(e)->SymbolName(), name) == 0)
            return e;
    }
    return nullptr;
}

EntData* SYMBOL_FindBlock(const char* name) { return SYMBOL_FindBlock(thelist, name); }

long SYMBOL_CountInstances(SymbolClass* definition)
{
    if (definition == nullptr) return 0;
    long n = 0;
    // The function's name gives the role of the entity passed in: the definition is the parent in
    // LINK_INSTANCE links, and the callback receives the instances.
    LINK_ForEachParent(definition->Links(), LINK_INSTANCE, countCB, &n);
    return n;
}

// The name buffer must hold SYMBOL_NameSize characters and the count buffer 24; either may be null
// to skip it. Three instances give the text "3" followed by two spaces.
short SYMBOL_GetInfo(short index, char* name, char* countText)
{
    const std::vector<SymbolClass*>& defs = SYMBOL_Definitions();
    if (index < 0 || static_cast<size_t>(index) >= defs.size()) return 0;
    SymbolClass* def = defs[static_cast<size_t>(index)];
    if (name != nullptr) std::snprintf(name, SYMBOL_NameSize, "%s", def->SymbolName());
    if (countText != nullptr) std::snprintf(countText, 24, "%ld  ", SYMBOL_CountInstances(def));
    return 1;
}

short SYMBOL_NewSymbol(SymbolClass** out, Pt3D base, const char* name)
{
    auto* s = new (std::nothrow) SymbolClass();
    if (s == nullptr || thelist == nullptr) {
        delete s;
        if (out != nullptr) *out = nullptr;
        return 0;
    }
    s->m_flags.SetSubType(SYMBOL_KindDefinition);
    s->AssignPts(&base, 1);
    thelist->Insert(s);
    if (name != nullptr) {
        s->SetSymbolName(name);
    } else {
        // The default name is built from the entity's id, read after the insertion into the list.
        char text[SYMBOL_NameSize] = {};
        ENTU_TypeToStr(ENT_SYMBOL, SYMBOL_KindDefinition, text, sizeof text, s->m_flags.id);
        s->SetSymbolName(text);
    }
    if (out != nullptr) *out = s;
    return 1;
}

// The instance is returned without being inserted into the list or regenerated; both are left to
// the caller. A definition that is null or no symbol gives an instance with no link and an empty
// name.
SymbolClass* SYMBOL_CreateInstance(EntData* definition, long count, const Pt3D* points, unsigned char mirror,
                                   Pt3D scale, Pt3D rotation)
{
    auto* s = new (std::nothrow) SymbolClass();
    if (s == nullptr) return nullptr;
    s->m_flags.SetSubType(SYMBOL_KindInstance);
    if (SymbolClass* def = SYMBOL_Cast(definition)) {
        LINK_AddPCLink(def, s, LINK_INSTANCE, 0, 1);
        s->SetSymbolName(def->SymbolName());
    }
    if (count > 0 && points != nullptr) {
        s->AssignPts(points, count);
        if (!s->AllocatedPts()) {
            // The link to the definition was made above, so it has to go before the delete, or the
            // definition would keep a link to freed memory.
            LINK_RemoveLinks(s, 0, 0);
            delete s;
            return nullptr;
        }
    }
    s->Info().scale = scale;
    s->Info().rotation = rotation;
    s->Info().mirror = mirror;
    return s;
}

uint16_t SYMBOL_DisLayer() { return symbolLayer(kDisLayerName); }
uint16_t SYMBOL_ConLayer() { return symbolLayer(kConLayerName); }

void SymbolLayerMenuItems(unsigned char enable)
{
    const PlatformHooks& h = PLATFORM_Hooks();
    if (h.enableMenuItem == nullptr) return;
    for (short item = 1; item <= 4; ++item) h.enableMenuItem(131, item, enable);
}

// Asks for confirmation only when the definition has instances; a refusal answers 0 and changes
// nothing.
short SYMBOL_DeleteCurrent()
{
    SymbolClass* def = nullptr;
    if (!SYMBOL_GetCurPtr(&def)) return 0;
    if (SYMBOL_CountInstances(def) > 0 &&
        !SYS_AlertDialog(2, ISTR_Text(SYMBOL_StrDeleteAsk).c_str(), ISTR_Text(SYMBOL_StrDeleteTitle).c_str()))
        return 0;
    SYMBOL_DeleteDefinition(def);
    return 1;
}

void SYMBOL_DeleteDefinition(SymbolClass* def)
{
    if (def == nullptr || !def->IsDefinition()) return;
    // One command that takes the definition, its members and its instances
    // back, and marks the document changed.
    if (undo != nullptr) undo->InitList(ISTR_Text(SYMBOL_StrUndoDelete).c_str(), 1);
    // In LINK_SYMBOL links the definition is the child, so this walk visits its members. It runs
    // after InitList so that their undo records fall into the same command.
    LINK_ForEachChild(def, LINK_SYMBOL, deleteMemberCB, nullptr);
    def->Undo(UNDO_FLAGS, 0);
    def->SetDeleted(2);
    LINK_SetChildDeletePending(def, 1, 1);
    if (undo != nullptr) undo->CloseList();
}

// The current window keeps its own undo pointer, so this must follow each change of the global
// one.
void symbol_update_window_undo()
{
    qozWindowClass* w = nullptr;
    if (globals != nullptr && WINDOW_IdToClass(globals->curWindowId, &w) != 0 && w != nullptr) {
        w->Undo = undo;
        w->UpdateGlobalPtrs(0);
    }
}

// If the allocation fails, the edit goes on with the document's own undo list and editUndo stays
// null, which SymbolRestoreAfterEdit allows for.
void symbol_SaveUndoList()
{
    SymbolEditState& s = SYMBOL_EditState();
    s.editUndo = new (std::nothrow) UndoList();
    s.savedUndo = undo;
    if (s.editUndo != nullptr) undo = s.editUndo;
    symbol_update_window_undo();
}

void SaveLayerMgr(std::vector<uint16_t>& visible)
{
    visible.clear();
    if (layerlist == nullptr) return;
    SYMBOL_EditState().workLayer = layerlist->GetWork();
    for (uint16_t id = layerlist->FindFirst(LAYER_TypeUser, 1, LAYER_None); id != LAYER_None;
         id = layerlist->FindNext(id, LAYER_TypeUser, 1, LAYER_None))
        if (layerlist->IsVisible(id)) visible.push_back(id);
}

// Moves the edited definition and its members together: a nonzero start puts them on
// "SymbolDisLayer" with owner kind 0, and zero parks them on layer 30000 with owner kind 1. An
// edited instance is first replaced by its definition. It reads the edited pointer, so that must
// be set before the call and cleared only after the parking.
void EditOneSymbol(short start)
{
    SymbolClass* def = SYMBOL_EditState().edited;
    if (def == nullptr) return;
    if (def->IsInstance() && !SYMBOL_GetParentFromInstance(def, &def)) return;
    Park p{start != 0 ? SYMBOL_DisLayer() : SYMBOL_ParkedLayer,
           static_cast<unsigned char>(start != 0 ? 0 : SYMBOL_ParkedOwner)};
    parkCB(def, &p);
    LINK_ForEachChild(def, LINK_SYMBOL, parkCB, &p);
}

short SYMBOL_BeginNewEdit()
{
    if (SYMBOL_Editing()) return 0;
    SymbolClass* def = nullptr;
    if (!SYMBOL_NewSymbol(&def, Pt3D(0, 0, 0), nullptr)) {
        NewOption = 1;
        return 0;
    }
    symbol_SaveUndoList();
    SYMBOL_EditState().edited = def;
    // A new definition has no members yet, so it is placed by hand instead of through
    // EditOneSymbol. It sits on the same layer as the geometry to be drawn, which is why the
    // collection at the end of the edit skips it.
    def->ChangeLayer(SYMBOL_ConLayer(), nullptr);
    def->SetOwnerKind(0);
    enterSymbolLayers();
    editBegun();
    editShown();
    return 1;
}

short SYMBOL_BeginCurrentEdit()
{
    SymbolClass* def = nullptr;
    if (SYMBOL_Editing() || !SYMBOL_GetCurPtr(&def)) {
        NewOption = 1;
        return 0;
    }
    symbol_SaveUndoList();
    SYMBOL_EditState().edited = def;
    enterSymbolLayers();
    editBegun();
    EditOneSymbol(1);
    editShown();
    return 1;
}

// Ends the edit, and does nothing when none is running. The order matters: collect the new
// geometry, measure and park, regenerate the instances, bring back the document's undo list, then
// the layers, and clear the edited pointer late, because the parking reads it.
void SymbolRestoreAfterEdit()
{
    SymbolEditState& s = SYMBOL_EditState();
    SymbolClass* def = s.edited;
    if (def == nullptr) return;
    // Geometry drawn during the edit becomes members.
    bool changed = false;
    // The layer tells new from old: existing members were moved to "SymbolDisLayer" for the edit,
    // while new geometry lands on the work layer, "SymbolConLayer". Only the latter is linked, so
    // a member does not get a second link.
    const uint16_t con = SYMBOL_ConLayer();
    if (thelist != nullptr && con != LAYER_None)
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            if (e == nullptr || e == def || e->m_flags.deleted != 0 || e->m_flags.layerId != con) continue;
            LINK_AddPCLink(e, def, LINK_SYMBOL, 0, 3);
            changed = true;
        }
    def->CalcExtents(17);
    // Parks after the linking so that the members just added are moved out of sight too.
    EditOneSymbol(0);
    LINK_ForEachParent(def->Links(), LINK_INSTANCE, regenCB, nullptr);
    NewOption = 1;
    // The edit's own history goes; the document's comes back as it was
    // before the edit. What the edit changed keeps the document marked
    // changed, so that it is not lost without a save prompt.
    if (s.editUndo != nullptr && !s.editUndo->UndoStackIsEmpty()) changed = true;
    if (undo == s.editUndo) undo = s.savedUndo;
    delete s.editUndo;
    s.editUndo = nullptr;
    // The window still holds the edit's list, which has just been freed, so it must get the
    // restored one before anything uses its pointer.
    symbol_update_window_undo();
    if (changed) WINDOW_SetFileChanged(1);
    ENT_State().editingSymbol = false;
    SymbolLayerMenuItems(1);
    if (layerlist != nullptr) {
        layerlist->SetWork(s.workLayer);
        showOnly(s.visibleLayers);
    }
    zoomExtents();
    s.edited = nullptr;
    s.savedUndo = nullptr;
    if (SYMBOL_Hooks().setDisplayTypeFilter != nullptr) SYMBOL_Hooks().setDisplayTypeFilter(s.typeFilter, 1);
    s.typeFilter = 0;
    SYMBOL_ForgetDefinitions();
}

// Draws the button when draw is nonzero, otherwise tests a click and ends the edit on a hit; only
// a hit answers 1. In a window 800 by 600 the picture spans (734, 534) to (784, 584).
short SYMBOL_ExitButton(short x, short y, short draw)
{
    if (!SYMBOL_Editing() || globals == nullptr) return 0;
    short l = 0, t = 0, r = 0, b = 0;
    SYS_getwininfo(globals->curWindowId, &l, &t, &r, &b, 0);
    const short W = static_cast<short>(r - l), H = static_cast<short>(b - t);
    if (draw != 0) {
        G2D_drawpicture(16, static_cast<short>(W - 66), static_cast<short>(H - 66), static_cast<short>(W - 16),
                        static_cast<short>(H - 16), kExitPicture, false);
        return 0;
    }
    // The square reaches 105 in from the lower right corner, and the two bands cut away parts
    // along its left and top. At 800 by 600, (750, 550) is a hit, while (700, 500) lies in the
    // square but also in both bands and is refused.
    const bool inSquare = W - 105 <= x && x <= W && H - 105 <= y && y <= H;
    const bool upperBand = W - 105 <= x && x <= W - 69 && y <= H - 16;
    const bool leftBand = x <= W - 16 && H - 105 <= y && y <= H - 69;
    if (!inSquare || upperBand || leftBand) return 0;
    SymbolRestoreAfterEdit();
    // Waits for the mouse button to come up before the menu is reset and the click is reported as
    // handled.
    while (SYS_MouseStillDown()) {
    }
    POPUP_SetMenuItem(0, 0);
    return 1;
}

// Answers 1 when no edit is running or the user agrees to end it, which is done before returning.
// On 0 the edit is still open, and the caller should not go on with what it had planned.
short SYMBOL_CheckEditingState()
{
    if (!SYMBOL_Editing()) return 1;
    if (!SYS_AlertDialog(2, ISTR_Text(SYMBOL_StrEndEdit).c_str(), ISTR_Text(SYMBOL_StrSymbols).c_str())) return 0;
    SymbolRestoreAfterEdit();
    return 1;
}
