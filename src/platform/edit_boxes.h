// The small text boxes of the numeric entry bar in the status window:
// labels, value fields and two scroll arrows, drawn in the status window,
// and the routing of clicks and keys to them. The entry bar itself is
// reached through EditBoxHooks. A box is passed around as a long handle.
#pragma once

#include <string>
#include <vector>

#include "platform/platform_types.h"

class SysWindowRecord;

enum EditBoxKind : short {
    kLabelBox = 10000,
    kValueBox = 10500,
    kScrollLeftBox = 10996,
    kScrollRightBox = 10997,
};

// What the routing needs of the entry bar.
struct EditBoxHooks {
    // Whether the entry bar exists and is active.
    bool (*barActive)() = nullptr;
    // The box under a status-window point: its kind (0 the bar but no box,
    // -1 not the bar) and the box.
    short (*boxAt)(short x, short y, long* box) = nullptr;
    void (*scroll)(short direction) = nullptr;
    void (*setCurrentEdit)(long box) = nullptr;
    void (*setHiliteEdit)(long box) = nullptr;
    // The field that takes keys (0 none), and the field Return falls back on.
    long (*currentField)() = nullptr;
    long (*defaultField)() = nullptr;
    void (*returnKey)() = nullptr;
    void (*tabKey)() = nullptr;
    void (*fieldChanged)(long box) = nullptr;
    // Escape: clears the selection and ends the running tool.
    void (*escape)() = nullptr;
};
EditBoxHooks& SYS_EditBoxHooks();

// The status window (null while there is none).
WindowRef SYS_StatusWindow();

long SYS_CreateStaticText(short window, short, short x, short y, short width, short height);
long SYS_CreateEditText(short window, short, short x, short y, short width, short height);
long SYS_CreateButton(short window, short, short x, short y, short width, short height, char*);
void SYS_DestroyEditText(long box);

short SYS_MoveBox(long box, short x, short y, short kind);
void SYS_ResizeLabel(long box, short width);
void SYS_ResizeEditBox(long box, short width);
void SYS_ShowEditBox(long box, short mode, short kind);
void SYS_SetEditBox(long box, const char* text, short kind);
short SYS_GetEditBox(long box, char* out);
void SYS_ActivateEditBox(long box, short on);
void SYS_HiliteEditBox(long box, short on, short kind);
short SYS_PtInTextEdit(long box, short x, short y);
// The box's rectangle in the status window (an empty one for a null box).
qozRect SYS_EditBoxRect(long box);
bool SYS_EditBoxActive(long box);
// A key typed into a box as its own typing takes it: the box takes the
// focus when it has none (which selects its text), then the key replaces
// the selection or goes in at the caret.
void SYS_TypeIntoEditBox(long box, char key);
// The texts of the boxes in the status window that did not fit their box
// when last drawn, each as "box HANDLE: "TEXT"" (labels and values at rest).
std::vector<std::string> SYS_ClippedEditBoxTexts();

// Routes an event to the entry bar's boxes; 1 when it was consumed.
short SYS_HandleTextEdit(EventRecord& event, SysWindowRecord* window);

// Serves the pump's text-edit hook with SYS_HandleTextEdit.
void SYS_InstallEditBoxHook();

struct TextData;

// Edits a text in place inside a rectangle of the current port (a window
// id of 0 or less makes that window current first) until Return or Enter
// (with enterEnds), Escape (with escapeEnds) or a click outside; the text,
// at most maxLength - 1 characters, is copied back. Align: 1 centred, 2
// right, else left. Returns 1.
short SYS_EditText(short window, TextData& style, short align, short left, short top, short right, short bottom, char* text,
                   short maxLength, short enterEnds, short escapeEnds);
// Draws a text wrapped into a rectangle in the style's font. Returns 1.
short SYS_DrawBoxText(short window, TextData& style, short align, short left, short top, short right, short bottom, char* text);
