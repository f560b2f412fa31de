// The prompt line: the thin window under the menu bar in which the running
// tool shows its instruction and up to ten option slots (text and number
// fields, check boxes, drop-down menus, text displays, picture buttons), the
// clicks and typed digits that work those slots, and the new-option flag
// through which a changed slot makes the tool re-read its options. The same
// object keeps the boxes of the coordinate read-out (progress.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/draw_records.h"

// Slot kinds, as tools pass them to Add.
enum PromptSlotKind : unsigned char {
    kPromptTextField = 1,
    kPromptCheckBox = 2,
    kPromptNumberField = 3,
    kPromptDropDown = 6,
    kPromptTextDisplay = 7,
    kPromptPictureButton = 8,
};

// The kinds of PROMPT_Message.
enum PromptMessageKind : short {
    kPromptInstruction = 1, // the tool's instruction, kept as `message`
    kPromptSelectText = 2,  // passing text of the selection code
    kPromptInformation = 4, // passing information
    kPromptRestore = 5,     // the kept instruction again
};

constexpr unsigned char kPromptSlotCount = 10;
// `editSlot` when no field has typing focus.
constexpr unsigned char kPromptNoEdit = 255;
// The longest texts the slots keep (without the terminating zero).
constexpr size_t kPromptLabelLength = 29;
constexpr size_t kPromptHelpLength = 254;
constexpr size_t kPromptMessageLength = 254;

// A rectangle of the prompt window, in the order the slots keep it.
struct PromptRect {
    short left = 0, right = 0, top = 0, bottom = 0;
    // Strictly inside: a point on an edge belongs to no slot.
    bool contains(short x, short y) const { return left < x && x < right && top < y && y < bottom; }
};

class PromptMenuClass {
public:
    PromptMenuClass();
    ~PromptMenuClass() = default;
    PromptMenuClass(const PromptMenuClass&) = delete;
    PromptMenuClass& operator=(const PromptMenuClass&) = delete;

    // Defining and showing the options (a tool: Open, Add for each slot in
    // order, Close, Draw, PROMPT_Message(1, ...); Get on every turn; Remove
    // at its end).
    void Open();
    void Add(unsigned char kind, unsigned char slot, unsigned char raisesOption, double value, unsigned char group,
             const char* label, const char* helpText);
    void Close();
    void Draw();
    void Get(unsigned char slot, double* value, char* text) const;
    void Set(unsigned char slot, double value, char* text);
    void SetLimits(unsigned char slot, double min, double max);
    void RemoveLast();
    void Remove();

    // Input: a mouse-down in a window (1 when it was the prompt line's), one
    // slot applied (a click, or typing started with `key`), a typed key for
    // the focused field (0 when it is not taken), Tab, a slot's quick key,
    // the tooltip of the slot under a screen point.
    short Select(short windowId, short x, short y);
    short SelectOneItem(short x, short y, char key, short slot);
    short EditString(char key);
    short SetCurrentEdit();
    short CheckForQuickKey(char key);
    void DoHelp(short x, short y);
    // Clears the new-option flag when a prompt-line option raised it (2).
    static void CheckNewOption();

    std::array<std::array<char, kPromptHelpLength + 1>, kPromptSlotCount> helpText{};
    short barLeft = 0, barRight = 0, barTop = 0, barBottom = 0;
    char message[kPromptMessageLength + 1] = "";
    // The text the line shows now: the instruction, a passing text, or
    // nothing once the bar was painted over.
    char shownText[kPromptMessageLength + 1] = "";
    unsigned char addedSlot = 0;
    short messageX = 5;
    unsigned char menuId[kPromptSlotCount] = {};
    unsigned char slotCount = 0;
    unsigned char pickedSlot = 0;
    unsigned char editSlot = kPromptNoEdit;
    PromptRect slotRect[kPromptSlotCount] = {};
    char label[kPromptSlotCount][kPromptLabelLength + 1] = {};
    char text[kPromptSlotCount][kPromptLabelLength + 1] = {};
    double value[kPromptSlotCount] = {};
    double minValue[kPromptSlotCount] = {};
    double maxValue[kPromptSlotCount] = {};
    unsigned char kind[kPromptSlotCount] = {};
    unsigned char group[kPromptSlotCount] = {};
    unsigned char raisesOption[kPromptSlotCount] = {};
    unsigned char inUse[kPromptSlotCount] = {};
    // Slots shown but not offered yet: drawn veiled, clicks pass them by.
    unsigned char dimmed[kPromptSlotCount] = {};
    short textBaseline = 0;
    PromptRect locationRect[3] = {};
    void (*onChange)(PromptMenuClass* prompt) = nullptr;

private:
    void clearSlots();
    void drawSlot(unsigned char slot, bool first);
    void drawPictureButton(unsigned char slot);
    void raise(short slot);
    void enterText(short slot);
    void enterNumber(short slot, char key);
};

// The one prompt line (null until PROMPT_Init) and its window's background.
extern PromptMenuClass* Prompt;
extern RGB8 promptBackGround;
// The prompt window's id, PromptWindowId, lives with the window table
// (display/drawing_windows.h).

// The window across the top of the screen under the menu bar (window kind
// 12), the object, its sizes from the window, and the release of both.
void PROMPT_CreateWindow();
void PROMPT_Init();
void PROMPT_UpdateWindowSizes();
void PROMPT_CleanUp();
// Writes into the instruction area (PromptMessageKind); `level` has no
// effect. Nothing happens without the prompt line, while printing or
// without a current drawing window.
void PROMPT_Message(short kind, short level, const char* text);
// The standing instruction ("" without the prompt line), for a command that
// asks with its own and then gives the running tool's back.
std::string PROMPT_Instruction();
// Makes the current drawing window current again, as every drawing routine
// of the prompt line does before it returns.
void PROMPT_RestoreDrawWindow();

// What the prompt line asks of the folders above it: the in-place one-line
// text entry of the annotation (G2D_getstring(x, y, mode, buffer,
// terminators): nonzero when the entry ended through a key or a click, with
// the text in the buffer of 256 bytes; 0 when it ended without input). Empty:
// there is no entry, so typing into a field takes nothing.
struct PromptHooks {
    short (*getString)(short x, short y, short mode, char* buffer, unsigned char terminators) = nullptr;
};
PromptHooks& PROMPT_Hooks();

// Fills the slots of the lower folders that the prompt line, its progress
// display and its read-out serve.
void PROMPT_InstallHooks();
