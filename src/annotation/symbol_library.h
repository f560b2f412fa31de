// The document's symbol library: its definitions counted, listed, looked up
// by name, made, chosen as the current symbol and deleted; instances made;
// the two symbol layers; and the in-place edit of one definition, during
// which the window shows only that definition, new geometry becomes its
// members, edits go to an undo list of the edit's own, and an exit button in
// the window's corner ends it.
#pragma once

#include <cstdint>
#include <vector>

#include "annotation/symbol.h"
#include "base/math/pt3d.h"

class EntListClass;
class UndoList;

// Lookup and counting. "Live" definitions are symbols of sub-kind 1 that
// are not deleted, in entity-list order; the current symbol is an index
// among them.
short SYMBOL_CountNames();
short SYMBOL_GetCurSelect();
void SYMBOL_SetCurSelect(short index);
// The current definition: stored and 1; null and 0 when there is none.
short SYMBOL_GetCurPtr(SymbolClass** out);
// The first live definition of exactly that name; deleted definitions are
// passed over, so that a lookup never finds a definition that is gone.
EntData* SYMBOL_FindBlock(EntListClass* list, const char* name);
EntData* SYMBOL_FindBlock(const char* name);
long SYMBOL_CountInstances(SymbolClass* definition);
// The index-th live definition's name and its instance count by "%ld  ":
// 1, or 0 with the outputs untouched past the end. The definitions are
// kept from one walk of the document for as long as its list stands, so a
// list of them costs one walk, not one per item.
short SYMBOL_GetInfo(short index, char* name, char* countText);
// The live definitions in order, from that kept walk.
const std::vector<SymbolClass*>& SYMBOL_Definitions();
// Drops the kept walk (the list changed in a way its size does not show).
void SYMBOL_ForgetDefinitions();

// Creation. A definition with base point `base`, named `name` (null: the
// type name and its id), appended to the document's list; no regeneration
// and no undo. An instance, not inserted, regenerated or recorded.
short SYMBOL_NewSymbol(SymbolClass** out, Pt3D base, const char* name);
SymbolClass* SYMBOL_CreateInstance(EntData* definition, long count, const Pt3D* points, unsigned char mirror,
                                   Pt3D scale, Pt3D rotation);

// The symbol layers "SymbolDisLayer" (a definition being edited and its
// members) and "SymbolConLayer" (a new definition, geometry drawn during
// the edit), made when missing; 0xFFFF without a layer list.
uint16_t SYMBOL_DisLayer();
uint16_t SYMBOL_ConLayer();
// Items 1 to 4 of menu 131.
void SymbolLayerMenuItems(unsigned char enable);

// Deleting the current definition, asked first when it has instances; 1
// when it was deleted.
short SYMBOL_DeleteCurrent();
// A definition, its members and its instances deleted as one undoable
// command.
void SYMBOL_DeleteDefinition(SymbolClass* definition);

// The in-place edit.
struct SymbolEditState {
    SymbolClass* edited = nullptr;   // pCurEditSymbol
    UndoList* editUndo = nullptr;    // pUndoSymbol, owned
    UndoList* savedUndo = nullptr;   // pUndoSave
    std::vector<uint16_t> visibleLayers;  // SaveLayerOn
    uint16_t workLayer = 0;          // SaveConLayer
    unsigned typeFilter = 0;         // TypeFilterSave
};
SymbolEditState& SYMBOL_EditState();
bool SYMBOL_Editing();

void symbol_SaveUndoList();
void symbol_update_window_undo();
void SaveLayerMgr(std::vector<uint16_t>& visible);
void EditOneSymbol(short start);
// Begins the edit of a new definition (option 20) or of the current one
// (21); 1 when it began.
short SYMBOL_BeginNewEdit();
short SYMBOL_BeginCurrentEdit();
void SymbolRestoreAfterEdit();
// draw != 0 draws the exit button; else a window click: 1 when it ended
// the edit.
short SYMBOL_ExitButton(short x, short y, short draw);
// 1 when no edit runs or the user agreed to end it, 0 to give up.
short SYMBOL_CheckEditingState();

// What the library asks of the folders above it.
struct SymbolHooks {
    // DELayerMgr_SetDisplayTypeFilter: the layer manager's entity-type
    // filter set, the old one returned.
    unsigned (*setDisplayTypeFilter)(unsigned filter, short refresh) = nullptr;
};
SymbolHooks& SYMBOL_Hooks();

// The symbol strings.
enum : unsigned {
    SYMBOL_StrEditPrompt = 600,
    SYMBOL_StrManagerInfo = 688,
    SYMBOL_StrOnePoint = 689,
    SYMBOL_StrTwoPoints = 690,
    SYMBOL_StrOptionKey = 691,
    SYMBOL_StrOwnDefinition = 692,
    SYMBOL_StrTitle = 693,
    SYMBOL_StrUndoPlace = 694,
    SYMBOL_StrNoCurrent = 695,
    SYMBOL_StrDeleteAsk = 698,
    SYMBOL_StrDeleteTitle = 699,
    SYMBOL_StrPaletteName = 700,
    SYMBOL_StrSymbols = 1821,
    SYMBOL_StrTypeName = 3613,
    SYMBOL_StrEndEdit = 6062,
    SYMBOL_StrUndoDelete = 6445,
};
