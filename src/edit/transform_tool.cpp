// The transform palette, its dispatch, the shared operand and copy-mode
// handling, and translate with its QuickBar.
#include "edit/transform_tool.h"

#include <cstdio>
#include <iterator>

#include "base/globals.h"
#include "base/last_tool_options.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "commands/tools_palette.h"
#include "document/undo.h"
#include "edit/align.h"
#include "edit/duplicate_tools.h"
#include "edit/feature_patterns.h"
#include "edit/mirror_tool.h"
#include "edit/path_tool.h"
#include "edit/rotate_tool.h"
#include "edit/scale_tool.h"
#include "edit/transform_engine.h"
#include "entities/core/document_context.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "platform/input.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"
#include "tools/entities/modify_tool.h"

PopUpClass* xform_popup = nullptr;
double AlignMethod = 1;

namespace {

using curvetools::text;

// The palette's name and its items. The labels of the first four items and
// of the path are numbers of their own: the solids' feature arrays show the
// numbers next to them.
constexpr unsigned kPaletteName = 1004;
constexpr curvetools::PaletteItem kItems[XFORM_ItemCount] = {
    {1451, 6430, 6431, "Translate"},        {1501, 6432, 6433, "Rotate"},
    {222, 6434, 6435, "Scale"},             {1503, 6436, 6437, "Mirror"},
    {1454, 6438, 968, "Path"},              {1453, 969, 4446, "Linear duplicate"},
    {1553, 991, 4447, "Polar Duplicate"},   {990, 5503, 5504, "Spherical"},
    {991, 5505, 5506, "Cylindrical"},       {291, 6420, 6420, "Align"},
};
// The items that show the operand buttons on the prompt line.
// The duplicates (items 5 to 8) build their own prompt line.
constexpr bool kShowsOperands[XFORM_ItemCount] = {true, false, true, true, true, false, false, false, false, false};

// The operand buttons: entities, and faces of a solid.
constexpr short kEntitiesPicture = 989, kFacesPicture = 988;
constexpr unsigned kEntitiesHelp = 4069, kFacesHelp = 5539;
// The operand kinds.
constexpr int32_t kOperandEntities = 0, kOperandFaces = 1;

// The selection instruction's placeholder and its two wordings.
constexpr const char* kPlaceholder = "[OpItemType]";
constexpr unsigned kFaceWording = 5466, kEntityWording = 5467;

// Translate's texts: the instruction for what to move, the two points in
// move and copy mode, the undo names.
constexpr unsigned kPickWhatToMove = 5459;
constexpr unsigned kFirstPointMove = 956, kFirstPointCopy = 957;
constexpr unsigned kSecondPointMove = 952, kSecondPointCopy = 954;
constexpr unsigned kUndoCopy = 950, kUndoMove = 951;
// The QuickBar's fields: dX, dY, dZ as an offset vector.
constexpr unsigned kOffsetLabels[3] = {150, 151, 152};
constexpr unsigned char kOffsetKinds[3] = {QBAR_VectorX, QBAR_VectorY, QBAR_VectorZ};
// Cursors: the first point; the second point in move and in copy mode; the
// drawing tools' default.
constexpr unsigned char kCursorFirst = 45, kCursorMove = 46, kCursorCopy = 47, kCursorDefault = 38;

// The align kind's pop-up on the prompt line.
constexpr unsigned char kAlignMenu = 10;
constexpr unsigned kAlignLabel = 364, kAlignHelp = 5173;
constexpr double kAlignFirst = 1, kAlignLast = 9;

void loadOffset(const Pt3D& offset)
{
    const double values[3] = {offset.x, offset.y, offset.z};
    curvetools::loadFields(3, kOffsetLabels, values, kOffsetKinds);
}

void showOperandButtons()
{
    if (Prompt == nullptr) return;
    Prompt->Open();
    XFORM_AddOperandButtons();
    Prompt->Close();
    Prompt->pickedSlot = static_cast<unsigned char>(gCopyType);
    Prompt->Draw();
}

// The align loop of item 9: the kind chosen on the prompt line, one
// alignment after another until a new tool is chosen.
void alignLoop()
{
    if (AlignMethod < kAlignFirst || AlignMethod > kAlignLast) AlignMethod = kAlignFirst;
    if (Prompt != nullptr) {
        Prompt->Open();
        Prompt->Add(kPromptDropDown, 0, 1, AlignMethod, kAlignMenu, text(kAlignLabel).c_str(), text(kAlignHelp).c_str());
        Prompt->Close();
        Prompt->Draw();
    }
    while (NewOption == 0) {
        if (Prompt != nullptr) {
            double value = AlignMethod;
            Prompt->Get(0, &value, nullptr);
            if (value >= kAlignFirst && value <= kAlignLast) AlignMethod = value;
        }
        if (NewOption == 0) ENTLIST_Align(static_cast<short>(AlignMethod));
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt != nullptr) Prompt->Remove();
}

} // namespace

// ---------------------------------------------------------------- what the tools share

namespace {

// The last command a typed value may replace, and where it was made.
struct LastCommand {
    bool valid = false;
    const UndoList* undoList = nullptr;
    const EntListClass* list = nullptr;
    uint64_t stamp = 0;
    const UndoCmd* command = nullptr;
    short commandId = 0;
    long depth = -1;
};
LastCommand gLastCommand;

} // namespace

void XFORM_NoteLastCommand()
{
    gLastCommand = LastCommand{};
    if (undo == nullptr || undo->TopUndoCmd() == nullptr) return;
    gLastCommand.valid = true;
    gLastCommand.undoList = undo;
    gLastCommand.list = thelist;
    gLastCommand.stamp = thelist != nullptr ? thelist->Stamp() : 0;
    gLastCommand.command = undo->TopUndoCmd();
    gLastCommand.commandId = undo->TopUndoCmd()->CmdID();
    gLastCommand.depth = undo->UndoCount();
}

bool XFORM_LastCommandOnTop()
{
    const LastCommand& l = gLastCommand;
    return gXFormQBState == 3 && l.valid && undo != nullptr && undo == l.undoList && thelist == l.list &&
           (thelist == nullptr || thelist->Stamp() == l.stamp) && undo->TopUndoCmd() == l.command &&
           undo->TopUndoCmd()->CmdID() == l.commandId && undo->UndoCount() == l.depth;
}

void XFORM_ForgetLastCommand() { gLastCommand = LastCommand{}; }

void XFORM_AddOperandButtons()
{
    if (Prompt == nullptr) return;
    Prompt->Add(kPromptPictureButton, 0, 1, kEntitiesPicture, 0, "", text(kEntitiesHelp).c_str());
    Prompt->Add(kPromptPictureButton, 1, 0, kFacesPicture, 0, "", text(kFacesHelp).c_str());
}

// A stored or clicked operand other than the faces of a solid is read as
// the entities.
void XFORM_SettleOperand()
{
    if (gCopyType != kOperandFaces) gCopyType = kOperandEntities;
}

bool XFORM_TakeOperands(const std::string& instruction)
{
    if (ENTSEL_GetFlagCount(1) == 0) return _GetEntityToMove(instruction);
    if (gCopyType != kOperandFaces) return true;
    return FA_TakeSelectedFeature();
}

// ---------------------------------------------------------------- palette and dispatch

void XFORM_menu()
{
    xform_popup = curvetools::buildPalette(TOOLS_Transforms, kPaletteName, kItems, std::size(kItems));
    if (xform_popup != nullptr) xform_popup->InternalNameStr = "XForm:";
}

void XFORM_uio()
{
    short item = 0, sub = 0;
    if (xform_popup != nullptr) xform_popup->GetCurOption(&item, &sub);
    FaToolsData.Reset();
    xopt = item;
    // A selection decides the operand: the faces of a feature picked in the
    // design explorer, else the entities.
    if (ENTSEL_GetFlagCount(1) != 0) gCopyType = FA_SelectionHoldsExplorerFaces() ? kOperandFaces : kOperandEntities;
    XFORM_SettleOperand();
    const bool operands = item >= 0 && item < XFORM_ItemCount && kShowsOperands[item];
    if (operands) showOperandButtons();
    switch (item) {
    case XFORM_ItemTranslate: xform_2pts(); break;
    case XFORM_ItemRotate: xform_rotate(); break;
    case XFORM_ItemScale: xform_scale(); break;
    case XFORM_ItemMirror: xform_mirror(); break;
    case XFORM_ItemPath: xform_path(); break;
    case XFORM_ItemLinear: xform_larray(); break;
    case XFORM_ItemPolar: xform_polar(); break;
    case XFORM_ItemSpherical: xform_sphere(); break;
    case XFORM_ItemCylindrical: xform_cyl_duplicate(); break;
    case XFORM_ItemAlign: alignLoop(); break;
    default: EVT_NotImplementedYet(); break;
    }
    PromptMenuClass::CheckNewOption();
    if (operands && Prompt != nullptr) {
        if (Prompt->pickedSlot <= 1) gCopyType = Prompt->pickedSlot;
        XFORM_SettleOperand();
        Prompt->Remove();
    }
    if (gCopyType == kOperandFaces && gSelect != nullptr) gSelect->DeSelect(1);
    XFORM_ClearQueue();
}

// ---------------------------------------------------------------- selection instruction and copy mode

long _ParseMessageCopyType(const std::string& instruction)
{
    const size_t at = instruction.find(kPlaceholder);
    if (at == std::string::npos) {
        gEntTypeMes = gFeatTypeMes = instruction;
        return 0;
    }
    const size_t length = std::char_traits<char>::length(kPlaceholder);
    gEntTypeMes = instruction.substr(0, at) + text(kEntityWording) + instruction.substr(at + length);
    gFeatTypeMes = instruction.substr(0, at) + text(kFaceWording) + instruction.substr(at + length);
    return static_cast<long>(at) + 1;
}

bool _GetEntityToMove(const std::string& instruction)
{
    FaToolsData.Reset();
    _ParseMessageCopyType(instruction);
    PROMPT_Message(kPromptInstruction, 0, (gCopyType == kOperandFaces ? gFeatTypeMes : gEntTypeMes).c_str());
    if (gSelect == nullptr) return false;
    SelectStruct req = gSelect->defaults;
    req.pickPoints = 1;
    if (gCopyType == kOperandFaces) {
        // The faces of one solid.
        ENTSEL_SetMask(req.typeMask, ENT_SOLID, 3);
        req.pickParts = PICK_PART_FACES;
        req.maxCount = 1;
    }
    if (!gSelect->GetSelect(req, 1, false) || NewOption != 0 || ENTSEL_GetFlagCount(1) == 0) return false;
    if (gCopyType != kOperandFaces) return true;
    return FA_TakeSelectedFeature();
}

short XFormCopyOptions(short)
{
    const long state = curvetools::optionState();
    if (state == -1) {
        gCopyFlag = 0;
        PROMPT_Message(kPromptRestore, 0, "");
        lastOptionID = -1;
        return 0;
    }
    if (state == 0 || state == lastOptionID) return 0;
    lastOptionID = state;
    gCopyFlag = 1;
    // The instruction shown again as information, without its bracketed
    // tail.
    std::string shown = Prompt != nullptr ? Prompt->message : "";
    const size_t bracket = shown.find('[');
    if (bracket != std::string::npos) shown.resize(bracket);
    PROMPT_Message(kPromptInformation, 0, shown.c_str());
    return 2;
}

// ---------------------------------------------------------------- translate

short DoTranslate(short copy, const Pt3D points[2], const char* commandName)
{
    const Pt3D t = points[1] - points[0];
    Matrix4 m;
    m.translate(t.x, t.y, t.z);
    m.Origin(t);
    m.Type(MAT_TYPE_TRANSLATION);
    if (commandName != nullptr && undo != nullptr) undo->InitList(commandName, 1);
    const short result = XFORM_TransformQueue(m, copy);
    if (commandName != nullptr && undo != nullptr) undo->CloseList();
    return result;
}

void QBTranslate(char (*fields)[255], const unsigned char*, unsigned char, short parseOnly)
{
    double typed[3] = {};
    if (!curvetools::readFields(fields, 3, typed)) return;
    const Pt3D before(gdX, gdY, gdZ);
    gdX = typed[0];
    gdY = typed[1];
    gdZ = typed[2];
    Update_gXFormQList();
    if (gCopyFlag != 0) gXFormQBState = 0;
    if (parseOnly != 0) return;
    if (gXFormQList.Count() > 0) {
        bool asked = false;
        if (XFORM_LastCommandOnTop()) {
            // Asked before the translate it replaces is undone: a declined
            // large move leaves that translate in place, and its offset in
            // the fields.
            if (!distCheck(Pt3D(gdX, gdY, gdZ), &gXFormQList)) {
                gdX = before.x;
                gdY = before.y;
                gdZ = before.z;
                loadOffset(before);
                return;
            }
            asked = true;
            UNDO_UndoCmd(0);
            gXFormQBState = 0;
            Update_gXFormQList();
        } else {
            // Nothing to replace: the offset is a translate of its own, of
            // the kind copy mode says.
            gXFormQBState = 0;
            gDidCopy = 0;
        }
        const short copy = gDidCopy != 0 || gCopyFlag != 0 ? 1 : 0;
        const Pt3D points[2] = {Pt3D(0, 0, 0), Pt3D(gdX, gdY, gdZ)};
        const std::string name = text(copy != 0 ? kUndoCopy : kUndoMove);
        gLargeMoveAsked = asked;
        const short result = DoTranslate(copy, points, name.c_str());
        gLargeMoveAsked = false;
        if (result == XFORM_Done) {
            if (gCopyFlag != 0) gDidCopy = 1;
            if (copy != 0) Update_gXFormQList();
            gXFormQBState = 3;
            XFORM_NoteLastCommand();
        }
    }
    loadOffset(Pt3D(gdX, gdY, gdZ));
}

short UpdateXLate(EVT_DAClass* input, Pt3D, short reason)
{
    if ((reason == 0 || reason == 1) && input != nullptr && input->numPts >= 1) {
        curvetools::prompt(text(gCopyFlag != 0 ? kSecondPointCopy : kSecondPointMove));
        EVT_SetCursor(1, gCopyFlag != 0 ? kCursorCopy : kCursorMove, -1);
    }
    return 1;
}

void xform_2pts()
{
    gCopyFlag = 0;
    curvetools::setOptionHook(XFormCopyOptions);
    if (!XFORM_TakeOperands(text(kPickWhatToMove))) {
        curvetools::setOptionHook(nullptr);
        return;
    }
    loadOffset(Pt3D(0, 0, 0));
    QBAR_Activate(QBTranslate, 1);
    gXFormQBState = 0;
    gDidCopy = 0;
    if (globals != nullptr) globals->SetExecuteWhenShiftHit(ExtendSelectOptions);
    lastOptionID = -1;
    while (NewOption == 0) {
        Update_gXFormQList();
        EVT_DAClass input(2, 2);
        input.dragCB = UpdateXLate;
        curvetools::prompt(text(gCopyFlag != 0 ? kFirstPointCopy : kFirstPointMove));
        EVT_SetCursor(1, kCursorFirst, -1);
        lastOptionID = -1;
        input.GetModelPoints(1);
        if (NewOption != 0 || input.numPts < 2) continue;
        const short copy = gCopyFlag;
        const std::string name = text(copy != 0 ? kUndoCopy : kUndoMove);
        if (undo != nullptr) undo->InitList(name.c_str(), 1);
        const Pt3D points[2] = {input.GetPts(0), input.GetPts(1)};
        const short result = DoTranslate(copy, points, nullptr);
        loadOffset(points[1] - points[0]);
        if (undo != nullptr) undo->CloseList();
        // A declined or failed move leaves nothing for a typed offset to
        // replace.
        gXFormQBState = result == XFORM_Done ? 3 : 0;
        gDidCopy = result == XFORM_Done ? copy : 0;
        if (result == XFORM_Done) XFORM_NoteLastCommand();
    }
    if (globals != nullptr) globals->SetExecuteWhenShiftHit(nullptr);
    curvetools::setOptionHook(nullptr);
    QBAR_Activate(nullptr, 1);
    EVT_SetCursor(1, kCursorDefault, -1);
}

void XFORM_InstallHooks()
{
    POPUP_SetBuilder("XFORM", XFORM_menu, [] { xform_popup = nullptr; });
    STORE_Bind("gCopyType", &gCopyType);
    STORE_Bind("AlignMethod", &AlignMethod);
    STORE_Bind("LastRotateOption", &LastRotateOption);
    STORE_Bind("gRotateAxis", &gRotateAxis);
    STORE_Bind("gMirrorMode", &gMirrorMode);
    // Bound values are checked against their ranges: a stored face operand
    // waits for the feature patterns, an align kind must be one of the nine,
    // a rotation axis one of the menu's (a mirror mode outside the five
    // ends the mirror tool when it runs).
    XFORM_SettleOperand();
    if (AlignMethod < kAlignFirst || AlignMethod > kAlignLast) AlignMethod = kAlignFirst;
    ROTATE_CheckOptions();
    DUP_InstallOptions();
}
