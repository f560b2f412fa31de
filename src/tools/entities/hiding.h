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
    BLANK_ItemHide = 0,
    BLANK_ItemShow = 1,
    BLANK_ItemShowAll = 2,
    BLANK_ItemInvert = 3,
    BLANK_ItemShowOnly = 4,
    BLANK_ItemHideParents = 5,
    BLANK_ItemShowParents = 6,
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
// The tools' work on what is selected now (the tools pick first): hide the
// selected shown entities; show the selected entities of the preview;
// swap hidden and shown; hide everything of the current space that is not
// selected. Each is one undo command; nothing selected, nothing recorded.
void BLANK_HideSelected();
void BLANK_ShowSelected();
void BLANK_Invert();
void BLANK_ShowOnlySelected();
void BLANK_HideParentsOfSelected();
void BLANK_ShowParentsOfSelected();
// Whether an entity counts for the tools: live, free and on a visible layer.
bool BLANK_Counts(const EntData* entity);

// Shows or hides every ancestor of an entity once (the entity unchanged).
void BLANK_TurnOnParents(EntData* entity);
void BLANK_TurnOffParents(EntData* entity);
void TurnOnParents(EntData* entity);
void TurnOffParents(EntData* entity);
// Clears the scratch mark of every entity of the document.
void InitTempFlags();
