// The rotate tool: its two methods, its prompt line and its QuickBar.
#include "edit/rotate_tool.h"

#include <cmath>

#include "base/globals.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "edit/feature_patterns.h"
#include "edit/transform_engine.h"
#include "edit/transform_tool.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "platform/input.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"
#include "tools/entities/modify_tool.h"
#include "ui/message_box.h"

uint8_t LastRotateOption = 1;
int16_t gRotateAxis = 1;

namespace {

using curvetools::text;

constexpr uint8_t kCentreAndAxis = 0, kThreePoints = 1;
// The axis items: the work-plane normal (0 and 1), X, Y, Z, two points.
constexpr int16_t kAxisNormal = 1, kAxisTwoPoints = 5;

// The prompt line: the method and the axis menus with their help.
constexpr unsigned char kSlotMethod = 2, kSlotAxis = 3;
constexpr unsigned char kMethodMenu = 67, kAxisMenu = 17;
constexpr unsigned kMethodHelp = 1232, kAxisHelp = 992;
// The selection instruction.
constexpr unsigned kPickWhatToRotate = 5460;
// Centre and axis: the centre, the axis points, the undo name.
constexpr unsigned kPickCentre = 982, kPickAxis = 978, kUndoRotate = 981;
// Three points: the centre, from, to, the undo name, the coincident alert.
constexpr unsigned kPickCentre3 = 985, kPickFrom = 986, kPickTo = 987, kUndoRotate3 = 988;
constexpr unsigned kCoincident = 2042, kCoincidentTitle = 2043;
// The QuickBar: centre X, Y, Z and the angle.
constexpr unsigned kCentreLabels[4] = {134, 135, 136, 623};
constexpr unsigned char kCentreKinds[4] = {QBAR_PointX, QBAR_PointY, QBAR_PointZ, QBAR_Angle};
constexpr unsigned kAngleLabel = 623;
// Cursors: the centre; from; to; the drawing tools' default.
constexpr unsigned char kCursorCentre = 32, kCursorFrom = 51, kCursorTo = 52, kCursorDefault = 38;
// Points closer than this in every coordinate coincide; a normal shorter
// than this is none.
constexpr double kSamePoint = 0.000001, kNoNormal = 0.00001;

int16_t axisItem() { return gRotateAxis >= 0 && gRotateAxis <= kAxisTwoPoints ? gRotateAxis : kAxisNormal; }

void setHooks()
{
    if (globals != nullptr) globals->SetExecuteWhenShiftHit(ExtendSelectOptions);
    curvetools::setOptionHook(XFormCopyOptions);
}

// Turns the queue by `angle` about the line through `centre` along `axis`
// as the command named `name`; TransformList's result (failed for a null
// axis, with nothing done).
short rotateQueue(const Pt3D& centre, const Pt3D& axis, double angle, short copy, unsigned name)
{
    Matrix4 m;
    if (MAT_RotateArbAxis(centre, axis, angle, &m) == 0) return XFORM_Failed;
    if (undo != nullptr) undo->InitList(text(name).c_str(), 1);
    const short result = XFORM_TransformQueue(m, copy);
    if (undo != nullptr) undo->CloseList();
    // The copies are the selection now.
    if (result == XFORM_Done && copy != 0) Update_gXFormQList();
    return result;
}

// After a rotation with the mouse: what a typed value replaces.
void noteRotation(short result, short copy, const Pt3D& centre, const Pt3D& axis)
{
    if (result != XFORM_Done) {
        gXFormQBState = 0;
        return;
    }
    gXFormQBState = 3;
    gDidCopy = copy;
    gOriginPt = centre;
    gNormal = axis;
    XFORM_NoteLastCommand();
}

// A typed value: the last rotation, still the last command, made again
// with the values typed (a copy again when it was one).
void replaceRotation(unsigned name)
{
    if (!XFORM_LastCommandOnTop()) {
        // Something else was done since: there is nothing to replace.
        gXFormQBState = 0;
        return;
    }
    UNDO_UndoCmd(0);
    const short result = rotateQueue(gOriginPt, gNormal, gRotateAngle, gDidCopy, name);
    if (result == XFORM_Done) XFORM_NoteLastCommand();
    else gXFormQBState = 0;
}

// The clicked prompt item taken over: an operand, the method or the axis.
void takeOverPromptItem()
{
    if (Prompt == nullptr) return;
    const unsigned char slot = Prompt->pickedSlot;
    double value = 0;
    if (slot <= 1) {
        gCopyType = slot;
        XFORM_SettleOperand();
    } else if (slot == kSlotMethod) {
        Prompt->Get(kSlotMethod, &value, nullptr);
        if (value == 1 || value == 2) LastRotateOption = static_cast<uint8_t>(value - 1);
    } else if (slot == kSlotAxis && LastRotateOption == kCentreAndAxis) {
        Prompt->Get(kSlotAxis, &value, nullptr);
        if (value >= 1 && value <= kAxisTwoPoints) gRotateAxis = static_cast<int16_t>(value);
    }
}

void centreAndAxis()
{
    setHooks();
    QBRotateOnePtLoad(gOriginPt);
    QBAR_Activate(QBRotateOnePt, 1);
    EVT_SetCursor(1, kCursorCentre, -1);
    gXFormQBState = 0;
    while (NewOption == 0) {
        lastOptionID = -1;
        curvetools::prompt(text(kPickCentre));
        EVT_DAClass centreInput(1, 1);
        centreInput.GetModelPoints(1);
        if (NewOption != 0 || centreInput.numPts < 1) continue;
        const Pt3D centre = centreInput.GetPts(0);
        Pt3D axis;
        if (!ROTATE_AxisOfItem(axisItem(), &axis)) {
            curvetools::prompt(text(kPickAxis));
            EVT_DAClass axisInput(2, 2);
            axisInput.GetModelPoints(1);
            if (NewOption != 0 || axisInput.numPts < 2) continue;
            axis = axisInput.GetPts(1) - axisInput.GetPts(0);
            // Two coincident axis points give no axis: ask again.
            if (!axis.normalize()) {
                SYS_Beep(7);
                continue;
            }
        }
        const short copy = gCopyFlag;
        const short result = rotateQueue(centre, axis, gRotateAngle, copy, kUndoRotate);
        noteRotation(result, copy, centre, axis);
        if (result == XFORM_Done) QBRotateOnePtLoad(centre);
    }
    curvetools::setOptionHook(nullptr);
    if (globals != nullptr) globals->SetExecuteWhenShiftHit(nullptr);
    EVT_SetCursor(1, kCursorDefault, -1);
    QBAR_Activate(nullptr, 1);
}

void threePoints()
{
    setHooks();
    EVT_SetCursor(1, kCursorCentre, -1);
    QBRotate3PtLoad(gRotateAngle);
    QBAR_Activate(QBRotate3Pt, 1);
    gXFormQBState = 0;
    while (NewOption == 0) {
        lastOptionID = -1;
        curvetools::prompt(text(kPickCentre3));
        EVT_DAClass input(3, 3);
        input.dragCB = UpdateRotatePrompts;
        input.GetModelPoints(1);
        if (NewOption != 0 || input.numPts < 3) continue;
        const Pt3D p0 = input.GetPts(0), p1 = input.GetPts(1), p2 = input.GetPts(2);
        Pt3D n = V3TriNormal(p1, p0, p2);
        if (n.length() < kNoNormal) n = curvetools::planeNormal();
        if (!curvetools::differ(p0, p1, kSamePoint) || !curvetools::differ(p0, p2, kSamePoint) ||
            !curvetools::differ(p1, p2, kSamePoint)) {
            SYS_AlertDialog(1, text(kCoincident).c_str(), text(kCoincidentTitle).c_str());
            continue;
        }
        const double angle = V3_3PtAngle(p2, p0, p1, n);
        const Pt3D axis(-n.x, -n.y, -n.z);
        const short copy = gCopyFlag;
        const short result = rotateQueue(p0, axis, angle, copy, kUndoRotate3);
        if (result == XFORM_Done) QBRotate3PtLoad(angle);
        noteRotation(result, copy, p0, axis);
    }
    curvetools::setOptionHook(nullptr);
    if (globals != nullptr) globals->SetExecuteWhenShiftHit(nullptr);
    EVT_SetCursor(1, kCursorDefault, -1);
    QBAR_Activate(nullptr, 1);
}

} // namespace

bool ROTATE_AxisOfItem(int16_t item, Pt3D* axis)
{
    switch (item) {
    case 2: *axis = Pt3D(1, 0, 0); return true;
    case 3: *axis = Pt3D(0, 1, 0); return true;
    case 4: *axis = Pt3D(0, 0, 1); return true;
    case kAxisTwoPoints: return false;
    default: *axis = curvetools::planeNormal(); return true;
    }
}

void ROTATE_CheckOptions()
{
    if (gRotateAxis < 0 || gRotateAxis > kAxisTwoPoints) gRotateAxis = kAxisNormal;
    if (LastRotateOption > kThreePoints) LastRotateOption = kThreePoints;
}

void SetRotatePrompts()
{
    gCopyFlag = 0;
    if (Prompt == nullptr) return;
    Prompt->Open();
    XFORM_AddOperandButtons();
    Prompt->Add(kPromptDropDown, kSlotMethod, 1, LastRotateOption + 1, kMethodMenu, "", text(kMethodHelp).c_str());
    if (LastRotateOption == kCentreAndAxis)
        Prompt->Add(kPromptDropDown, kSlotAxis, 1, axisItem(), kAxisMenu, "", text(kAxisHelp).c_str());
    Prompt->Close();
    Prompt->pickedSlot = static_cast<unsigned char>(gCopyType);
    Prompt->Draw();
}

void xform_rotate()
{
    gRotCopies = 1;
    ROTATE_CheckOptions();
    while (NewOption == 0) {
        SetRotatePrompts();
        gCopyFlag = 0;
        curvetools::setOptionHook(XFormCopyOptions);
        if (!XFORM_TakeOperands(text(kPickWhatToRotate))) {
            if (NewOption == 2) takeOverPromptItem();
            break;
        }
        if (LastRotateOption == kCentreAndAxis) centreAndAxis();
        else threePoints();
        // A clicked item is taken over; the transform tool then starts the
        // tool again, with the new method or axis, on the same selection.
        if (NewOption == 2) {
            takeOverPromptItem();
            SetRotatePrompts();
        }
    }
    curvetools::setOptionHook(nullptr);
    if (Prompt != nullptr) Prompt->Remove();
}

void QBRotateOnePtLoad(const Pt3D& centre)
{
    const double values[4] = {centre.x, centre.y, centre.z, gRotateAngle};
    curvetools::loadFields(4, kCentreLabels, values, kCentreKinds);
    QBAR_SetCurrentEdit(3);
}

void QBRotate3PtLoad(double angle)
{
    gRotateAngle = angle;
    const unsigned labels[1] = {kAngleLabel};
    const unsigned char kinds[1] = {QBAR_Angle};
    curvetools::loadFields(1, labels, &angle, kinds);
}

void QBRotateOnePt(char (*fields)[255], const unsigned char*, unsigned char, short parseOnly)
{
    double typed[4] = {};
    if (!curvetools::readFields(fields, 4, typed)) return;
    gOriginPt = Pt3D(typed[0], typed[1], typed[2]);
    gRotateAngle = typed[3];
    if (parseOnly != 0 || gXFormQBState != 3) return;
    replaceRotation(kUndoRotate);
}

void QBRotate3Pt(char (*fields)[255], const unsigned char*, unsigned char, short parseOnly)
{
    double typed = 0;
    if (!curvetools::readFields(fields, 1, &typed)) return;
    gRotateAngle = typed;
    if (parseOnly != 0 || gXFormQBState != 3) return;
    replaceRotation(kUndoRotate3);
}

short UpdateRotatePrompts(EVT_DAClass* input, Pt3D, short reason)
{
    if (input == nullptr) return 0;
    if (reason == 0 && input->numPts == 1) {
        curvetools::prompt(text(kPickFrom));
        EVT_SetCursor(1, kCursorFrom, -1);
    } else if (reason == 0 && input->numPts == 2) {
        curvetools::prompt(text(kPickTo));
        EVT_SetCursor(1, kCursorTo, -1);
    }
    return 1;
}
