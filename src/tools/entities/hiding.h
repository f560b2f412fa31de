// The hiding palette: hide picked entities, show hidden ones (displayed
// faded while the user picks), show all, invert, show only the picked ones,
// and hide or show the ancestors of picked entities.
#pragma once

class EntData;
class qozList;
class PopUpClass;

// The palette's menu id and its items.
inline constexpr short kBlankMenuId = 114;
enum BlankItem : short {
    BLANK_Hide = 0,
    BLANK_Show = 1,
    BLANK_ShowAll = 2,
    BLANK_Invert = 3,
    BLANK_ShowOnly = 4,
    BLANK_HideParents = 5,
    BLANK_ShowParents = 6,
};

// Builds the palette (the parent items only with associativity).
PopUpClass* BLANK_menu();
// Runs the tool of the palette's current item, then the selection tool.
void BLANK_uio();
// Runs one of the tools (a BlankItem).
void BLANK_RunItem(short item);
// Shows every hidden entity that counts for the tools, as one undo command.
void BLANK_OnAll();
// show 1: the hidden entities that count are listed in `ents` and drawn
// faded (their own colours kept aside, the entities themselves unchanged);
// 0: the preview ends, and the listed ones that are not selected are
// hidden again. Returns the number listed.
long ShowHidden(qozList& ents, short show);
// The faded colour the Show preview draws an entity with, or false when the
// entity is not in the preview.
bool BLANK_PreviewColour(const EntData* entity, unsigned char rgb[3]);
// Shows or hides every ancestor of an entity once (the entity unchanged).
void BLANK_TurnOnParents(EntData* entity);
void BLANK_TurnOffParents(EntData* entity);
void TurnOnParents(EntData* entity);
void TurnOffParents(EntData* entity);
// Clears the scratch mark of every entity of the document.
void InitTempFlags();
