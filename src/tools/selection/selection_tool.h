// The selection tool: the loop that runs while item 0 of the 2D tool palette
// is current. It dispatches by the option of its own palette: the standard
// pick-and-edit selection, the eye dropper and the deep selection, and
// select-all as the one-shot action of the first option.
#pragma once

// Options of the selection palette.
enum : short {
    ENTSEL_OptionSelect = 0,
    ENTSEL_OptionEyeDrop = 1,
    ENTSEL_OptionDeepSelect = 2,
};

// The palettes the tool reads and the actions it runs. The palette slots
// are installed with the selection palette (ENTSEL_InstallHooks); the
// actions' owners sit above this folder and install theirs at start-up.
// Empty palette slots read option 0 without a sub-option; an empty action
// slot runs the placeholder tool.
struct SelectionToolHooks {
    // The current option and sub-option of the selection palette
    // (select_popup->GetCurOption) and of the 2D tool palette (tools_popup,
    // palette 100); making an option of the selection palette current
    // (select_popup->SetCurOption).
    void (*selectOption)(short* option, short* sub) = nullptr;
    void (*setSelectOption)(short option, short sub) = nullptr;
    void (*toolsOption)(short* option, short* sub) = nullptr;
    // The tools of the options: ENTLIST_Modify, ENTLIST_EyeDrop and
    // ENTLIST_ModifyDeepSelect.
    void (*modify)() = nullptr;
    void (*eyeDrop)() = nullptr;
    void (*modifyDeepSelect)() = nullptr;
    // A press at window point (x, y) offered to the page origin's drag
    // (DRAW_MoveOrigin); true when it dragged the origin. Empty: not taken.
    bool (*moveOrigin)(short x, short y) = nullptr;
    // A button event at window point (x, y) of a window offered to the
    // drawing views' editing in place (AUXVIEW_Activate): 1 when it
    // activated, switched or left a view, opened a view's menu or dragged
    // its frame. Empty: not taken.
    short (*activateDrawingView)(short x, short y, short window, short button) = nullptr;
};
SelectionToolHooks& ENTSEL_SelectionToolHooks();

// The tool loop: runs the current option until a new tool is chosen.
void ENTSEL_uio();
// True while the selection tool is the current tool with the deep-select
// option current.
bool ENTSEL_DeepSelectIsCurrentTool();
