// The mirror tool: its five ways to give the plane and its prompt line.
#include "edit/mirror_tool.h"

#include <cmath>

#include "base/globals.h"
#include "base/math/transforms.h"
#include "commands/prompt.h"
#include "document/undo.h"
#include "edit/feature_patterns.h"
#include "edit/transform_engine.h"
#include "edit/transform_tool.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"
#include "tools/entities/modify_tool.h"
#include "ui/message_box.h"

// Mirrors or copies the transform queue across a plane, pass after pass. xform_mirror takes the
// operands, then loops: planeOfMode asks for the points the current mode needs, MIRROR_Matrix
// turns point and normal into a transform, and the engine applies it inside one undo list.
// NewOption is the shared signal that breaks into this: a value of 2 makes UpdatePromtVariables
// read the clicked prompt item, and a nonzero value ends the tool through endTool.
double gMirrorMode = 1;

namespace {

using curvetools::text;

constexpr int kModeLine = 1, kModeThreePoints = 5;
// The plane normals of modes 2 to 4.
const Pt3D kModeNormals[3] = {Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
// The prompt line's mode menu.
constexpr unsigned char kSlotMode = 2, kModeMenu = 12;
constexpr unsigned kModeLabel = 1001, kModeHelp = 1002;
constexpr unsigned kPickWhatToMirror = 5462;
// The instructions: the line's two points, one point, three points; the
// undo name; the alerts and their title.
constexpr unsigned kPickLineFirst = 995, kPickLineSecond = 994, kPickPoint = 999, kPickThree = 998;
constexpr unsigned kUndoMirror = 1003;
constexpr unsigned kNoLine = 996, kNoPlane = 5172, kAlertTitle = 997;
// Cursors: the first point; the line's second; the drawing tools' default.
constexpr unsigned char kCursorFirst = 72, kCursorSecond = 73, kCursorDefault = 38;
// A plane normal shorter than this is none.
constexpr double kNoNormal = 0.0001;

// Slots 0 and 1 are the operand buttons, so gCopyType serves directly as the picked slot;
// UpdatePromtVariables relies on the same numbering when it reads the slot back.
void buildPrompt()
{
    if (Prompt == nullptr) return;
    Prompt->Open();
    XFORM_AddOperandButtons();
    Prompt->Add(kPromptDropDown, kSlotMode, 1, MIRROR_Mode(), kModeMenu, text(kModeLabel).c_str(),
                text(kModeHelp).c_str());
    Prompt->Close();
    Prompt->pickedSlot = static_cast<unsigned char>(gCopyType);
    Prompt->Draw();
}

// Undoes what xform_mirror set up, whichever exit it takes. Clearing the shift handler is also
// done on the early exits, before one was installed.
void endTool()
{
    EVT_SetCursor(1, kCursorDefault, -1);
    if (Prompt != nullptr) Prompt->Remove();
    curvetools::setOptionHook(nullptr);
    if (globals != nullptr) globals->SetExecuteWhenShiftHit(nullptr);
}

// The plane by the current mode: its point and unit normal. False when
// there is none this pass (a new option, an alert); *endTool when the mode
// is none of the five.
bool planeOfMode(Pt3D* point, Pt3D* normal, bool* endsTool)
{
    const int mode = MIRROR_Mode();
    *endsTool = false;
    if (mode == kModeLine) {
        // A line that gives no plane brings an alert and a new request right here; a new option or
        // missing points leave the loop.
        while (NewOption == 0) {
            curvetools::prompt(text(kPickLineFirst));
            EVT_DAClass input(2, 2);
            input.dragCB = Update2PtMirror;
            input.GetModelPoints(1);
            if (NewOption != 0 || input.numPts < 2) return false;
            Pt3D along = input.GetPts(1) - input.GetPts(0);
            along.normalize();
            // The mirror plane holds the line and stands upright on the work plane, so its normal
            // is across both. A line along (1, 0, 0) in a plane of normal (0, 0, 1) gives (0, -1,
            // 0). A line running along the work-plane normal gives almost zero and is refused
            // below.
            Pt3D n = along ^ curvetools::planeNormal();
            if (n.length() > kNoNormal) {
                n.normalize();
                *point = input.GetPts(0);
                *normal = n;
                return true;
            }
            SYS_AlertDialog(1, text(kNoLine).c_str(), text(kAlertTitle).c_str());
        }
        return false;
    }
    // One point is enough because the normal is fixed by the mode: mode 3 takes entry 1, (1, 0,
    // 0).
    if (mode >= 2 && mode <= 4) {
        curvetools::prompt(text(kPickPoint));
        EVT_DAClass input(1, 1);
        input.GetModelPoints(1);
        if (NewOption != 0 || input.numPts < 1) return false;
        *point = input.GetPts(0);
        *normal = kModeNormals[mode - 2];
        return true;
    }
    if (mode == kModeThreePoints) {
        curvetools::prompt(text(kPickThree));
        EVT_DAClass input(3, 3);
        input.GetModelPoints(1);
        if (NewOption != 0 || input.numPts < 3) return false;
        const Pt3D p0 = input.GetPts(0), p1 = input.GetPts(1), p2 = input.GetPts(2);
        // Both edges start at the second point. Made unit length first, their cross product
        // measures the angle between them and not their size, so the limit catches points in a
        // line at any scale. Points (1, 0, 0), (0, 0, 0), (0, 1, 0) give the normal (0, 0, 1).
        Pt3D a = p0 - p1, b = p2 - p1;
        a.normalize();
        b.normalize();
        Pt3D n = a ^ b;
        if (n.length() > kNoNormal) {
            n.normalize();
            *point = p0;
            *normal = n;
            return true;
        }
        SYS_AlertDialog(1, text(kNoPlane).c_str(), text(kAlertTitle).c_str());
        // With *endsTool still false, the caller's loop asks for three new points.
        return false;
    }
    *endsTool = true;
    // Without the flag, the caller would loop forever on an unknown mode, since no input is
    // requested here.
    return false;
}

} // namespace

// Translate by -p, mirror through the origin, translate by p.
Matrix4 MIRROR_Matrix(const Pt3D& p, const Pt3D& n)
{
    Matrix4 there;
    there.translate(-p.x, -p.y, -p.z);
    Matrix4 mirror;
    MAT_MirrorPlane(n, &mirror);
    Matrix4 back;
    back.translate(p.x, p.y, p.z);
    // The factors apply from left to right. With p = (2, 0, 0) and n = (1, 0, 0), the point (5, 0,
    // 0) goes to (3, 0, 0), then (-3, 0, 0), and ends at (-1, 0, 0).
    Matrix4 out = there * mirror * back;
    out.Type(MAT_TYPE_MIRROR);
    out.Origin(p);
    out.XAxis(n);
    return out;
}

// There is no clamping: 2.4 gives 2, but 7 stays 7 and makes planeOfMode end the tool.
int MIRROR_Mode() { return static_cast<int>(std::round(gMirrorMode)); }

// With a prompt on screen the clicked slot decides and operandKind is ignored; the arguments are
// taken over as they are only when there is no prompt.
void UpdatePromtVariables(int operandKind, double mirrorMode)
{
    if (Prompt != nullptr) {
        const unsigned char slot = Prompt->pickedSlot;
        if (slot <= 1) {
            gCopyType = slot;
            XFORM_SettleOperand();
        } else if (slot == kSlotMode) {
            double value = mirrorMode;
            Prompt->Get(kSlotMode, &value, nullptr);
            gMirrorMode = std::round(value);
        }
    } else {
        gCopyType = operandKind;
        gMirrorMode = mirrorMode;
    }
    if (gSelect != nullptr) gSelect->DeSelect(1);
}

void xform_mirror()
{
    buildPrompt();
    gCopyFlag = 0;
    curvetools::setOptionHook(XFormCopyOptions);
    if (!XFORM_TakeOperands(text(kPickWhatToMirror))) {
        // This must come before endTool, which removes the prompt that holds the clicked slot.
        if (NewOption == 2) UpdatePromtVariables(gCopyType, gMirrorMode);
        endTool();
        return;
    }
    if (NewOption != 0) {
        endTool();
        return;
    }
    if (globals != nullptr) globals->SetExecuteWhenShiftHit(ExtendSelectOptions);
    curvetools::setOptionHook(XFormCopyOptions);
    gXFormQBState = 0;
    while (true) {
        lastOptionID = -1;
        EVT_SetCursor(1, kCursorFirst, -1);
        Pt3D p, n;
        bool endsTool = false;
        if (planeOfMode(&p, &n, &endsTool)) {
            // Read after the picks and kept, so that the transform, gDidCopy and the queue update
            // all go by one value.
            const short copy = gCopyFlag;
            if (undo != nullptr) undo->InitList(text(kUndoMirror).c_str(), 1);
            const short result = XFORM_TransformQueue(MIRROR_Matrix(p, n), copy);
            if (undo != nullptr) undo->CloseList();
            if (result == XFORM_Done) {
                gXFormQBState = 3;
                gDidCopy = copy;
                if (copy != 0) Update_gXFormQList();
            }
        }
        if (endsTool) break;
        if (NewOption == 2) UpdatePromtVariables(gCopyType, gMirrorMode);
        // A pass that ends with no new option, be it a finished mirror or an alert, goes round for
        // another plane.
        if (NewOption != 0) break;
    }
    endTool();
}

// Once the first point is in, the prompt and cursor change to ask for the second; planeOfMode
// hooks this up for the mirror line alone.
short Update2PtMirror(EVT_DAClass* input, Pt3D, short reason)
{
    if (input != nullptr && (reason == 0 || reason == 1) && input->numPts >= 1) {
        curvetools::prompt(text(kPickLineSecond));
        EVT_SetCursor(1, kCursorSecond, -1);
    }
    return 1;
}
