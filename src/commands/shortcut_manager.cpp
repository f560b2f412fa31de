// The shortcut manager dialog and the hand-over of strokes drawn while it
// is open.
#include "commands/shortcut_manager.h"

#include "base/international_strings.h"
#include "commands/keyboard.h"
#include "commands/strokes.h"
#include "platform/controls.h"
#include "platform/g2d.h"
#include "ui/dialog_port.h"
#include "ui/edit_controls.h"
#include "ui/input_dialogs.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs the shortcut dialog as a view over the store: the lists hold only display text, and each
// action reads the selected names back, calls the store and reloads what changed. Events enter
// through DispatchEvent, which ends by refreshing the buttons. Opening begins a store transaction,
// and whatever ends one while the dialog stays open must begin the next. Drawn strokes arrive
// separately through HandleStroke, which passes them to the open dialog or else runs them as
// commands. This pointer holds the one shared instance.
qozShortCutMgrDlgC* gDialog = nullptr;

constexpr unsigned kTitle = 2811;
constexpr unsigned kKeySetsText = 3593;
constexpr unsigned kNewKeySetText = 4164; // "New Key Set": the button opens that question
constexpr unsigned kDeleteText = 3595;
constexpr unsigned kCategoriesText = 2812;
constexpr unsigned kCommandsText = 2813;
constexpr unsigned kStrokesText = 6046;
constexpr unsigned kKeyText = 2814;
constexpr unsigned kDescriptionText = 2815;
constexpr unsigned kOkText = 128;
constexpr unsigned kCancelText = 129;
constexpr unsigned kAssignText = 2816;
constexpr unsigned kRemoveText = 2817;
constexpr unsigned kPrintText = 2818;
constexpr unsigned kKeysOnlyText = 2819;
constexpr unsigned kRevertText = 2820;
constexpr unsigned kFactoryText = 2821;
constexpr unsigned kSaveChangesText = 4161, kSaveChangesTitle = 4162;
constexpr unsigned kNewNamePrompt = 4163, kNewNameTitle = 4164;
constexpr unsigned kEmptyNameText = 2963, kEmptyNameTitle = 2964;
constexpr unsigned kReplaceText = 4165, kReplaceTitle = 4166;
constexpr unsigned kDeleteQuestion = 4169, kDeleteTitle = 4162;
// Shares its number with kEmptyNameText, so an empty name and an unusable one show the same
// message.
constexpr unsigned kBadNameText = 2963;
// Written between a command and its key in the list and searched for when the command is read
// back, so both uses must share this one constant.
constexpr const char* kArrow = " --> ";
// These ids lie below the dialog's own enum, which starts at 100, so the switch in DispatchEvent
// can tell them apart.
constexpr unsigned kOkId = 98, kCancelId = 99;

// The categories' and the commands' columns are wider than the classic
// layout's, so that the longest names and their keys show whole; the
// categories' by 20 more, the commands' column starting 20 further right.
constexpr short kWide = 130;
// Starts at the right edge of the stroke list. The drawing code uses its own numbers inside this
// area, so moving the preview means changing both places.
const qozRect kPreviewRect{258, 232, 364, 306};

std::string text(unsigned id) { return ISTR_Text(id); }

// Gives an empty string for a null list, a failed query or no selection, so callers need only test
// for empty before asking the store.
std::string listText(qozListControl* list)
{
    char buffer[128] = "";
    unsigned index = QOZ_LIST_NONE;
    if (list == nullptr || list->GetCurItem(&index, buffer, sizeof buffer) == 0 || index == QOZ_LIST_NONE)
        return {};
    return buffer;
}

// Compares until either name ends, then requires both to have ended: "Fast" equals "FAST", but
// "Fast" and "Faster" differ because one is at its end while the other is at "e". The casts matter
// because toupper is undefined for negative char values other than EOF.
bool sameNameNoCase(const char* a, const char* b)
{
    for (; *a != 0 && *b != 0; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// Walks the key sets with the first/next pair, where index carries the position from one call to
// the next. Letter case is ignored, so a new set named "fast" counts as replacing "Fast".
bool keySetExists(const char* name)
{
    char set[128];
    short index = 0;
    for (short ok = KB_FindFirstKeySet(index, set, sizeof set); ok != 0; ok = KB_FindNextKeySet(index, set, sizeof set))
        if (sameNameNoCase(set, name))
            return true;
    return false;
}

bool ask(unsigned textId, unsigned titleId)
{
    return DLG_MessageBox(text(textId).c_str(), text(titleId).c_str(), MSGBOX_YES_NO) == 1;
}

} // namespace

// Builds the controls with rectangles given as left, top, right, bottom. Adding kWide to right
// edges stretches a control; adding it to both edges shifts it, as with the button column. The
// command list thus ends at 308 + 130 = 438 and the buttons start at 450. Only the four lists are
// kept as members; other controls are found by id. Nothing is loaded here, since filling waits for
// the opening event.
qozShortCutMgrDlgC::qozShortCutMgrDlgC(uintptr_t userData, unsigned flags)
    : qozDialog(kDialog, text(kTitle).c_str(), {160, 106, 580 + kWide, 488}, flags, userData, "Short Cut Manager")
{
    AddControl(new qozGroupControl(this, kKeySetGroup, 0x20000000, text(kKeySetsText).c_str(), {4, 1, 314 + kWide, 43}));
    keySetList = new qozDropDownControl(this, kKeySets, 0x10000000, {9, 16, 240, 274});
    AddControl(keySetList);
    AddControl(new qozPushBtnControl(this, kNewKeySet, 0x20000000, text(kNewKeySetText).c_str(), {246, 16, 336, 37}));
    AddControl(new qozPushBtnControl(this, kDeleteKeySet, 0x20000000, text(kDeleteText).c_str(), {342, 16, 308 + kWide, 37}));
    AddControl(new qozGroupControl(this, kCategoryGroup, 0x20000000, text(kCategoriesText).c_str(), {4, 46, 171, 315}));
    categoryList = new qozListControl(this, kCategories, 0, {10, 62, 163, 309});
    AddControl(categoryList);
    AddControl(new qozGroupControl(this, kCommandGroup, 0x20000000, text(kCommandsText).c_str(), {175, 46, 314 + kWide, 215}));
    commandList = new qozListControl(this, kCommands, 0, {181, 62, 308 + kWide, 183});
    AddControl(commandList);
    AddControl(new qozGroupControl(this, kStrokeGroup, 0x20000000, text(kStrokesText).c_str(), {175, 216, 314 + kWide, 316}));
    strokeList = new qozListControl(this, kStrokes, 0, {181, 232, 258, 306});
    AddControl(strokeList);
    AddControl(new qozTextControl(this, kKeyCaption, 0x20000000, text(kKeyText).c_str(), {205, 192, 268, 205}));
    AddControl(new qozEditControl(this, kKeyEdit, 0, "", {272, 189, 310, 210}));
    AddControl(new qozGroupControl(this, kDescriptionGroup, 0x20000000, text(kDescriptionText).c_str(), {4, 316, 314 + kWide, 376}));
    AddControl(new qozTextControl(this, kDescription, 0x20000000, "", {13, 331, 305 + kWide, 373}));
    AddControl(new qozPushBtnControl(this, kOkId, 0x20000000, text(kOkText).c_str(), {320 + kWide, 8, 415 + kWide, 29}));
    AddControl(new qozPushBtnControl(this, kCancelId, 0, text(kCancelText).c_str(), {320 + kWide, 34, 415 + kWide, 55}));
    AddControl(new qozPushBtnControl(this, kAssign, 1, text(kAssignText).c_str(), {320 + kWide, 76, 415 + kWide, 97}));
    AddControl(new qozPushBtnControl(this, kRemove, 0, text(kRemoveText).c_str(), {320 + kWide, 99, 415 + kWide, 120}));
    AddControl(new qozPushBtnControl(this, kRevert, 0, text(kRevertText).c_str(), {320 + kWide, 134, 415 + kWide, 155}));
    AddControl(new qozPushBtnControl(this, kFactory, 0, text(kFactoryText).c_str(), {320 + kWide, 162, 415 + kWide, 183}));
    AddControl(new qozPushBtnControl(this, kPrint, 0, text(kPrintText).c_str(), {320 + kWide, 228, 415 + kWide, 249}));
    AddControl(new qozCheckBtnControl(this, kKeysOnly, 0, text(kKeysOnlyText).c_str(), {323 + kWide, 254, 415 + kWide, 270}));
    RestorePosition(0x10000000, 0);
}

// Clears the shared pointer when this is the shared instance, so later strokes and open requests
// do not reach a destroyed dialog.
qozShortCutMgrDlgC::~qozShortCutMgrDlgC()
{
    SavePosition();
    if (gDialog == this)
        gDialog = nullptr;
}

std::string qozShortCutMgrDlgC::CurrentCategory() const { return listText(categoryList); }

// Strips the key from the row's text, so "Copy --> F5" gives "Copy", the name the store knows. A
// row without an arrow is already the bare name.
std::string qozShortCutMgrDlgC::CurrentCommand() const
{
    std::string command = listText(commandList);
    const size_t arrow = command.find(kArrow);
    return arrow == std::string::npos ? command : command.substr(0, arrow);
}

// Refills the list and makes list and store agree on a current set. Returns -1 for a null list,
// otherwise the selected index, which callers keep to recognise a real change of set.
int _LoadKeysetDD(qozDropDownControl* list, const char* name)
{
    if (list == nullptr)
        return -1;
    list->Reset();
    char set[128];
    short index = 0;
    int added = 0;
    for (short ok = KB_FindFirstKeySet(index, set, sizeof set); ok != 0;
         ok = KB_FindNextKeySet(index, set, sizeof set), ++added)
        list->AddItem(set);
    // With no key sets found, one default entry is shown and made current, so the selection below
    // has something to find.
    if (added == 0) {
        list->AddItem("Shortcuts");
        KB_SetKeySetName("Shortcuts");
    }
    char current[kKeySetNameLen] = "";
    // The buffer is zeroed and one byte is held back, so a name that is too long is cut but still
    // terminated.
    if (name != nullptr)
        std::strncpy(current, name, sizeof current - 1);
    else
        KB_GetKeySetName(current, sizeof current);
    // When the wanted name is not listed, as after its set was deleted, the first entry is
    // selected and the store's current name is moved to it.
    if (list->SetCurItem(current) == 0) {
        list->SetCurItem(0u);
        char first[128] = "";
        list->GetCurItem(first, sizeof first);
        KB_SetKeySetName(first);
    }
    unsigned selected = 0;
    list->GetCurItem(&selected);
    return static_cast<int>(selected);
}

// The order follows the dependencies: commands need a selected category, and strokes and the key
// field need a selected command.
void qozShortCutMgrDlgC::_LoadAll()
{
    keySetIndex = _LoadKeysetDD(keySetList, nullptr);
    _LoadCategoryList();
    categoryList->SetCurItem(0u);
    _LoadCommandList(0);
    _LoadStrokeLst(false);
    _LoadKeyEdit();
}

void qozShortCutMgrDlgC::_LoadCategoryList()
{
    categoryList->Reset();
    char category[64], command[64];
    short index = 0;
    for (short ok = KB_FindFirstCategory(index, category, sizeof category); ok != 0;
         ok = KB_FindNextCategory(index, category, sizeof category)) {
        // The inner search has its own index so that it does not disturb the category walk.
        // Categories without a command are left out, so selecting one always offers a command at
        // load time.
        short first = 0;
        if (KB_FindFirstCommand(first, category, command, sizeof command) != 0)
            categoryList->AddItem(category);
    }
}

// Rebuilds the rows of the selected category. A nonzero keepSelection restores the command by name
// rather than by row text, because the text changes when its key does; otherwise, or when the name
// is gone, the first row is selected.
void qozShortCutMgrDlgC::_LoadCommandList(short keepSelection)
{
    // The selection and scroll position must be read before Reset empties the list.
    const std::string kept = keepSelection != 0 ? CurrentCommand() : std::string();
    unsigned top = 0;
    const bool haveTop = keepSelection != 0 && commandList->GetTopItem(&top) != 0;
    commandList->SetRedraw(0);
    commandList->Reset();
    const std::string category = CurrentCategory();
    char command[64];
    short index = 0;
    unsigned keptIndex = QOZ_LIST_NONE, row = 0;
    if (!category.empty())
        for (short ok = KB_FindFirstCommand(index, category.c_str(), command, sizeof command); ok != 0;
             ok = KB_FindNextCommand(index, command, sizeof command), ++row) {
            std::string line = command;
            char key = 0;
            if (KB_GetInfo(category.c_str(), command, &key, nullptr) != 0 && key != 0) {
                char name[8];
                KB_CharToName(key, name);
                line += std::string(kArrow) + name;
            }
            commandList->AddItem(line.c_str());
            // Compares with the bare command, not with line, because CurrentCommand has already
            // removed the arrow and key from kept.
            if (!kept.empty() && kept == command)
                keptIndex = row;
        }
    commandList->SetRedraw(1);
    if (keptIndex != QOZ_LIST_NONE) {
        commandList->SetCurItem(keptIndex);
        if (haveTop)
            commandList->SetTopItem(top);
    } else {
        commandList->SetCurItem(0u);
    }
}

// Lists the strokes of the selected command by name. With selectLast and four strokes, row 3 is
// selected; otherwise row 0.
void qozShortCutMgrDlgC::_LoadStrokeLst(bool selectLast)
{
    strokeList->SetRedraw(0);
    strokeList->Reset();
    std::vector<unsigned>* strokes = nullptr;
    const std::string category = CurrentCategory(), command = CurrentCommand();
    if (!category.empty() && !command.empty() &&
        KB_GetInfoStroke(category.c_str(), command.c_str(), &strokes, nullptr) != 0)
        for (unsigned code : *strokes) {
            char name[16];
            KB_StrokeToName(code, name);
            strokeList->AddItem(name);
        }
    strokeList->SetRedraw(1);
    unsigned count = 0;
    strokeList->GetItemCount(&count);
    strokeList->SetCurItem(selectLast && count > 0 ? count - 1 : 0u);
    // The preview shows the selected stroke, so it must be redrawn whenever the selection may have
    // moved.
    SYS_InvalidateRect(GetSysObj(), kPreviewRect, 1);
}

// Shows the selected command's key and help text. When there is no command or the store does not
// know it, both are blanked so that nothing from the previous selection stays visible. Remove is
// enabled only while there is a key to remove.
void qozShortCutMgrDlgC::_LoadKeyEdit()
{
    const std::string category = CurrentCategory(), command = CurrentCommand();
    char key = 0;
    char help[kShortcutHelpLen] = "";
    if (!category.empty() && !command.empty() && KB_GetInfo(category.c_str(), command.c_str(), &key, help) != 0) {
        char name[8] = "";
        if (key != 0)
            KB_CharToName(key, name);
        SetControlText(kKeyEdit, name);
        SetControlText(kDescription, help);
        EnableControl(kRemove, key != 0 ? 1 : 0);
    } else {
        SetControlText(kKeyEdit, "");
        SetControlText(kDescription, "");
        EnableControl(kRemove, 0);
    }
}

// The "Shortcuts" set cannot be deleted, whatever its letter case; it is also the name
// _LoadKeysetDD falls back on. Revert is available only while changes are pending.
void qozShortCutMgrDlgC::_SyncButtons()
{
    char name[kKeySetNameLen] = "";
    KB_GetKeySetName(name, sizeof name);
    EnableControl(kDeleteKeySet, sameNameNoCase(name, "Shortcuts") ? 0 : 1);
    EnableControl(kRevert, ChangesPending() ? 1 : 0);
}

// Brings the display back in step with the store after its contents were replaced. The command
// list comes first because the other two read its selection. Categories are not reloaded.
void qozShortCutMgrDlgC::reloadAfterTransaction()
{
    _LoadCommandList(1);
    _LoadKeyEdit();
    _LoadStrokeLst(false);
}

void qozShortCutMgrDlgC::_KeySetChange()
{
    char name[128] = "";
    unsigned index = QOZ_LIST_NONE;
    // Selecting the set that is already current ends here, so it neither asks about saving nor
    // reads the set again over pending edits.
    if (keySetList->GetCurItem(&index, name, sizeof name) == 0 || index == QOZ_LIST_NONE ||
        static_cast<int>(index) == keySetIndex)
        return;
    // Saving must come before KB_Read, which loads the newly chosen set. Answering no skips only
    // the save; the switch still takes place.
    if (ChangesPending() && ask(kSaveChangesText, kSaveChangesTitle)) {
        KB_Save(nullptr);
        keysChanged = strokesChanged = 0;
    }
    KB_EndUpdate(1);
    KB_Read(name);
    // The dialog stays open after the switch, so later edits need a new transaction that Cancel
    // and Revert can roll back.
    KB_BeginUpdate();
    keysChanged = strokesChanged = 0;
    keySetIndex = static_cast<int>(index);
    reloadAfterTransaction();
}

// Begins the transaction before any control can edit the store, so that Cancel can undo everything
// done since opening. The field is limited to three characters, enough for a name such as F15.
void qozShortCutMgrDlgC::evtOpened(qozEvent& event)
{
    if (auto* edit = static_cast<qozEditControl*>(FindControl(kKeyEdit)))
        edit->SetTextMax(3);
    KB_BeginUpdate();
    keysChanged = strokesChanged = 0;
    _LoadAll();
    if (qozControl* edit = FindControl(kKeyEdit))
        edit->SetFocus();
    event.handled = 1;
}

// Assigns the key typed in the field to the selected command. Text that names no key only returns
// the focus to the field, and a key the command already has changes nothing.
void qozShortCutMgrDlgC::evtAssign()
{
    char field[8] = "";
    GetControlText(kKeyEdit, field, sizeof field);
    const char key = KB_NameToChar(field);
    const std::string category = CurrentCategory(), command = CurrentCommand();
    if (key == 0) {
        if (qozControl* edit = FindControl(kKeyEdit))
            edit->SetFocus();
    } else if (!category.empty() && !command.empty()) {
        char present = 0;
        KB_GetInfo(category.c_str(), command.c_str(), &present, nullptr);
        if (present != key) {
            // KB_UniqueKey decides whether the key may be taken. The lists are reloaded even on
            // refusal, which puts the command's present key back in the field; after success the
            // field is cleared for the next entry.
            const bool ok = KB_UniqueKey(key, 1, 1) != 0;
            if (ok)
                KB_SetKey(category.c_str(), command.c_str(), key);
            _LoadCommandList(1);
            _LoadKeyEdit();
            if (ok)
                SetControlText(kKeyEdit, "");
        }
        if (qozControl* list = FindControl(kCommands))
            list->SetFocus();
    }
    // The store is asked whether keys differ instead of setting a flag here, so a refused
    // assignment does not by itself count as a change.
    keysChanged = KB_QryUpdate();
}

void qozShortCutMgrDlgC::evtRemove()
{
    const std::string category = CurrentCategory(), command = CurrentCommand();
    if (category.empty() || command.empty())
        return;
    // Key 0 means no key throughout this dialog, so removal is an assignment of 0.
    KB_SetKey(category.c_str(), command.c_str(), 0);
    _LoadCommandList(1);
    _LoadKeyEdit();
    if (qozControl* edit = FindControl(kKeyEdit))
        edit->SetFocus();
    keysChanged = KB_QryUpdate();
}

// Saves the present contents, pending edits included, as a key set under a new name and goes on
// editing it. A later Cancel or Revert goes back only to this point, because the running
// transaction is committed here.
void qozShortCutMgrDlgC::evtNewKeySet()
{
    char name[65] = "";
    {
        qozInputStrDlgC input(this, text(kNewNamePrompt).c_str(), name, 64, 0, QOZ_DLG_MODAL);
        input.SetTitle(text(kNewNameTitle).c_str());
        if (input.Manage() != 1)
            return;
    }
    // An empty name, or one that cannot be a section of the shortcut file
    // ("[", "]", a line break), is refused.
    if (!KB_ValidKeySetName(name)) {
        DLG_MessageBox(text(name[0] == 0 ? kEmptyNameText : kBadNameText).c_str(), text(kEmptyNameTitle).c_str(),
                       MSGBOX_OK);
        return;
    }
    if (keySetExists(name) && !ask(kReplaceText, kReplaceTitle))
        return;
    // The set is saved before the drop-down is refilled, so that the refill can find and select
    // it. Storing the returned index keeps _KeySetChange from taking the new selection for a
    // switch.
    KB_Save(name);
    KB_EndUpdate(1);
    KB_SetKeySetName(name);
    keySetIndex = _LoadKeysetDD(keySetList, name);
    KB_BeginUpdate();
    keysChanged = 0;
}

void qozShortCutMgrDlgC::evtDeleteKeySet()
{
    if (!ask(kDeleteQuestion, kDeleteTitle))
        return;
    char name[128] = "";
    keySetList->GetCurItem(name, sizeof name);
    KB_Purge(name);
    KB_EndUpdate(1);
    // Refilling comes before KB_Read, which is given no name: when the deleted set was current,
    // the refill first moves the store's current name to a set that is listed.
    keySetIndex = _LoadKeysetDD(keySetList, nullptr);
    KB_Read(nullptr);
    KB_BeginUpdate();
    reloadAfterTransaction();
    keysChanged = 0;
}

// Adds a drawn stroke to the selected command unless the command already holds it. KB_UniqueStroke
// settles conflicts with other commands, and its answer is passed back to the stroke's sender.
short qozShortCutMgrDlgC::TryAddStroke(unsigned code)
{
    const std::string category = CurrentCategory(), command = CurrentCommand();
    if (category.empty() || command.empty())
        return 1;
    std::vector<unsigned>* strokes = nullptr;
    short result = 0;
    if (KB_GetInfoStroke(category.c_str(), command.c_str(), &strokes, nullptr) != 0 &&
        std::find(strokes->begin(), strokes->end(), code) == strokes->end()) {
        result = KB_UniqueStroke(code, 1, 1);
        if (result != 0)
            KB_SetStroke(category.c_str(), command.c_str(), code);
        _LoadCommandList(1);
        // The last row is selected so that the preview moves to the stroke at the end of the list.
        _LoadStrokeLst(true);
    }
    strokesChanged = 1;
    // Strokes do not come through DispatchEvent, so the button refresh done there has to be
    // repeated here.
    _SyncButtons();
    return result;
}

// Only key codes 127 and 8 remove the selected stroke; other keys leave the event unhandled. The
// stroke's code is recovered from its displayed name.
void qozShortCutMgrDlgC::evtStrokeKey(qozEvent& event)
{
    if (event.key != 127 && event.key != 8)
        return;
    unsigned index = QOZ_LIST_NONE;
    char name[16] = "";
    if (strokeList->GetCurItem(&index, name, sizeof name) == 0 || index == QOZ_LIST_NONE)
        return;
    const std::string category = CurrentCategory(), command = CurrentCommand();
    if (!category.empty() && !command.empty()) {
        KB_RemoveStroke(category.c_str(), command.c_str(), KB_StrokeNameToKey(name));
        strokesChanged = 1;
    }
    strokeList->DeleteItem(index);
    unsigned count = 0;
    strokeList->GetItemCount(&count);
    if (count > 0)
        strokeList->SetCurItem(std::min(index, count - 1));
    SYS_InvalidateRect(GetSysObj(), kPreviewRect, 1);
    event.handled = 1;
}

// Reads the sample points of the selected stroke and plots them centred in the preview. No stroke,
// no selection or no readable sample leaves the area blank.
void qozShortCutMgrDlgC::drawStrokePreview()
{
    unsigned count = 0;
    if (strokeList->GetItemCount(&count) == 0 || count == 0)
        return;
    char name[16] = "";
    if (strokeList->GetCurItem(name, sizeof name) == 0)
        return;
    short points[kStrokeMaxPoints][2];
    const int n = STROKE_ReadSample(STROKE_SampleFile(KB_StrokeNameToKey(name)), points, kStrokeMaxPoints);
    if (n <= 0)
        return;
    const short left = 240 + 3, right = 340 - 3, top = 232 + 2, bottom = 306 - 2;
    short minX = points[0][0], maxX = minX, minY = points[0][1], maxY = minY;
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, points[i][0]), maxX = std::max(maxX, points[i][0]);
        minY = std::min(minY, points[i][1]), maxY = std::max(maxY, points[i][1]);
    }
    // The larger ratio is used for both axes, so the shape keeps its proportions. The drawing area
    // is 95 by 71: a stroke spanning 190 by 71 gives max(2, 1) = 2, and its points run from x 243
    // to 337 around the centre at 290.
    double scale = std::max(double(maxX - minX) / (right - left + 1), double(maxY - minY) / (bottom - top + 1));
    // A sample whose points all coincide has no extent; scale 1 avoids dividing by zero and puts
    // the dot in the centre.
    if (scale <= 0)
        scale = 1;
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    const int mx = (minX + maxX) / 2, my = (minY + maxY) / 2;
    qozDialogPort port(GetSysObj());
    for (int i = 0; i < n; ++i) {
        const short x = static_cast<short>(cx + static_cast<int>((points[i][0] - mx) / scale));
        const short y = static_cast<short>(cy + static_cast<int>((points[i][1] - my) / scale));
        G2D_line2d(x, y, x, y);
    }
}

// Routes events by control id, then by reason. A handler marks the event as handled only when it
// acted on it, and the button refresh at the end relies on that mark.
void qozShortCutMgrDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    const bool button = event.reason == EVT_PUSHBTN_HIT;
    switch (id) {
    case kDialog:
        if (event.reason == EVT_DLG_INIT)
            evtOpened(event);
        else if (event.reason == EVT_DLG_DRAW)
            drawStrokePreview();
        else if (event.reason == EVT_DLG_CLOSEBOX) {
            // The close box rolls back just as Cancel does, so closing the window never keeps
            // edits.
            KB_EndUpdate(0);
            Unmanage();
            event.handled = 1;
        }
        break;
    case kOkId:
        if (button) {
            // The edits are committed first and then written to the current key set.
            KB_EndUpdate(1);
            KB_Save(nullptr);
            Unmanage();
            event.handled = 1;
        }
        break;
    case kCancelId:
        if (button) {
            KB_EndUpdate(0);
            Unmanage();
            event.handled = 1;
        }
        break;
    case kKeySets:
        if (event.reason == EVT_LIST_SELCHANGE) {
            _KeySetChange();
            event.handled = 1;
        }
        break;
    case kNewKeySet:
        if (button) {
            evtNewKeySet();
            event.handled = 1;
        }
        break;
    case kDeleteKeySet:
        if (button) {
            evtDeleteKeySet();
            event.handled = 1;
        }
        break;
    case kCategories:
        if (event.reason == EVT_LIST_SELCHANGE) {
            // A new category makes the old command selection meaningless, so the list starts at
            // its first row, and key and strokes follow from that.
            _LoadCommandList(0);
            _LoadKeyEdit();
            _LoadStrokeLst(false);
            event.handled = 1;
        }
        break;
    case kCommands:
        if (event.reason == EVT_LIST_SELCHANGE) {
            _LoadKeyEdit();
            _LoadStrokeLst(false);
            event.handled = 1;
        } else if (event.reason == EVT_LIST_DBLCLICK) {
            if (auto* edit = static_cast<qozEditControl*>(FindControl(kKeyEdit))) {
                edit->SetFocus();
                edit->SelectAll();
            }
            event.handled = 1;
        }
        break;
    case kStrokes:
        if (event.reason == EVT_KEYDOWN)
            evtStrokeKey(event);
        else if (event.reason == EVT_LIST_SELCHANGE) {
            SYS_InvalidateRect(GetSysObj(), kPreviewRect, 1);
            event.handled = 1;
        }
        break;
    case kKeyEdit:
        if (event.reason == EVT_EDIT_TEXTCHANGE) {
            char field[8] = "";
            GetControlText(kKeyEdit, field, 5);
            const char key = KB_NameToChar(field);
            char present = 0;
            const std::string category = CurrentCategory(), command = CurrentCommand();
            const bool found = !category.empty() && !command.empty() &&
                               KB_GetInfo(category.c_str(), command.c_str(), &present, nullptr) != 0;
            // Assign is enabled only when a command is selected, the text names a key and that key
            // is not the command's present one. With F5 assigned, typing F5 leaves the button
            // disabled and F6 enables it.
            EnableControl(kAssign, found && key != 0 && key != present ? 1 : 0);
            event.handled = 1;
        }
        break;
    case kAssign:
        if (button) {
            evtAssign();
            event.handled = 1;
        }
        break;
    case kRemove:
        if (button) {
            evtRemove();
            event.handled = 1;
        }
        break;
    case kRevert:
        if (button) {
            KB_EndUpdate(0);
            // The dialog is still open after the rollback, so the next edits need a transaction of
            // their own.
            KB_BeginUpdate();
            // After a rollback nothing is pending: the strokes are back too.
            keysChanged = strokesChanged = 0;
            reloadAfterTransaction();
            event.handled = 1;
        }
        break;
    case kFactory:
        if (button) {
            // This runs inside the open transaction, so no new one is begun and the factory keys
            // are not saved until OK or another save.
            KB_FactorySettings(0);
            keysChanged = KB_QryUpdate();
            reloadAfterTransaction();
            event.handled = 1;
        }
        break;
    case kPrint:
        if (button) {
            auto* keysOnly = static_cast<qozCheckBtnControl*>(FindControl(kKeysOnly));
            // KB_Print takes the opposite of the check box: checked passes 0 for keys only,
            // unchecked passes 1 for all commands.
            KB_Print(keysOnly != nullptr && keysOnly->IsChecked() != 0 ? 0 : 1);
            if (qozControl* edit = FindControl(kKeyEdit))
                edit->SetFocus();
            event.handled = 1;
        }
        break;
    default: break;
    }
    // Drawing events are not marked as handled, so a repaint does not touch the buttons.
    if (event.handled != 0 || (id == kDialog && event.reason == EVT_DLG_INIT))
        _SyncButtons();
}

// Creates the dialog on first use, so strokes and other callers cost nothing before then. Deleting
// with no instance is harmless, as delete accepts null.
qozShortCutMgrDlgC* GetShortCutMgrDlgC(bool destroy)
{
    if (destroy) {
        delete gDialog;
        gDialog = nullptr;
        return nullptr;
    }
    if (gDialog == nullptr)
        gDialog = new qozShortCutMgrDlgC(0, 0x8000000);
    return gDialog;
}

// Mode 1 passes on the result of Manage, mode 0 reports 1 even when there was nothing to delete,
// and other modes do nothing and return 0.
short DLG_ShortCutMgr(short mode)
{
    if (mode == 1)
        return GetShortCutMgrDlgC(false)->Manage();
    if (mode == 0) {
        GetShortCutMgrDlgC(true);
        return 1;
    }
    return 0;
}

short DLG_ShortCutMgrUpdate(unsigned code) { return gDialog != nullptr ? gDialog->TryAddStroke(code) : 0; }

// Both tests are needed, because the instance can exist without being open. A stroke drawn then
// must run its command rather than be added to a selection nobody sees.
short HandleStroke(unsigned code)
{
    // The dialog only answers while it is open; no dialog is made for a
    // stroke that runs a command.
    if (gDialog != nullptr && gDialog->IsManaged())
        return DLG_ShortCutMgrUpdate(code);
    return KB_SearchStroke(code);
}

void KB_Manager() { DLG_ShortCutMgr(1); }
