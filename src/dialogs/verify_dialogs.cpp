// The Verify menu's point, area, three-point angle and distance dialogs.
#include "dialogs/verify_dialogs.h"

#include <cstdio>

#include "base/international_strings.h"
#include "base/units.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/input_set.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kOkText = 128, kCancelText = 129;
constexpr unsigned kXYZTitle = 2525, kXLabel = 2521, kYLabel = 2522, kZLabel = 2523, kPointTitle = 2271;
constexpr unsigned kAreaTitle = 2524, kAreaGroup = 5096;
constexpr unsigned kAngleTitle = 4320, kAngleGroup = 4648, kOppositeLabel = 4649, kAngleLabel = 4650;
constexpr unsigned kDistanceTitle = 4322, kDistanceTitleOfValues = 2972, kLengthLabel = 236, kComponentsLabel = 2754,
                   kDXLabel = 150, kDYLabel = 151, kDZLabel = 152;
constexpr unsigned kDefaultButton = 1;
// Right-aligned value texts and the default button's layout bits.
constexpr unsigned kValueText = 0x20000004, kUnitText = 0x20000000, kXYZDefaultButton = 0x20000001;
constexpr unsigned kLabelText = 4, kShownField = 2;
constexpr unsigned kPlacement = 0x10000000;

// Returns its own copy, so the c_str() taken from it in the constructors below lasts until the
// call it is passed to has returned.
std::string text(unsigned id) { return ISTR_Text(id); }

// "<label> (<unit symbol>)" for the distance dialog's group boxes.
std::string withUnit(unsigned name)
{
    // Starts empty, so if the call writes nothing the caption is still a proper string: the name
    // followed by "()".
    char symbol[128] = "";
    UNIT_GetSymbol(-1, 2, symbol, sizeof symbol, 1);
    char caption[300];
    // snprintf cuts a caption longer than 299 characters and still ends it with a null.
    std::snprintf(caption, sizeof caption, "%s (%s)", text(name).c_str(), symbol);
    return caption;
}

// Builds a numeric edit field at 0.0 and adds it to the dialog. The returned pointer lets the
// caller set a first value at once; nothing here deletes the control.
qozFloatControl* numericField(qozDialog* d, unsigned id, unsigned flags, const qozRect& r)
{
    auto* field = new qozFloatControl(d, id, qozFloatControl::kNumericFlag | flags, 0.0, r);
    d->AddControl(field);
    return field;
}

void addText(qozDialog* d, unsigned id, unsigned flags, const std::string& caption, const qozRect& r)
{
    d->AddControl(new qozTextControl(d, id, flags, caption.c_str(), r));
}

// Both group and reason must match, so an event of another group that has the same reason number
// is not taken for the start of the dialog.
bool isStart(const qozEvent& event) { return event.group == EVTGRP_DIALOG && event.reason == EVT_DLG_INIT; }

}  // namespace

// ---------------------------------------------------------------------------
// The point dialog.

qozVerifyXYZDlgC::qozVerifyXYZDlgC(Pt3D& p, const char* caption, unsigned userValue, unsigned flags)
    : qozDialog(kDialogId, text(kXYZTitle).c_str(), {0, 0, 200, 90}, flags, userValue, "Verify XYZ"),
      point(p), title(caption != nullptr && *caption != 0 ? caption : text(kPointTitle))
{
    // One row per coordinate. The fields have even ids and each label the odd id just below. A
    // label sits 3 units under its field's top to line up with the text: X has its field from 18
    // to 37 and its label from 21 to 34.
    const struct CoordinateRow {
        unsigned labelId, caption, fieldId;
        short top, fieldTop;
        double value;
    } rows[] = {
        {201, kXLabel, kXId, 21, 18, p.x},
        {203, kYLabel, kYId, 42, 39, p.y},
        {205, kZLabel, kZId, 63, 60, p.z},
    };
    // The point is in the internal unit, so each value is converted to the document unit before it
    // is shown; evtSYS_OID_OK converts the other way.
    for (const auto& r : rows) {
        addText(this, r.labelId, 0, text(r.caption), {18, r.top, 36, short(r.top + 13)});
        numericField(this, r.fieldId, 0, {43, r.fieldTop, 102, short(r.fieldTop + 19)})
            ->SetVal(UNIT_ConvertTo(r.value, -1));
    }
    AddControl(new qozGroupControl(this, kGroupId, 0, title.c_str(), {3, 2, 113, 87}));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, kXYZDefaultButton, text(kOkText).c_str(), {120, 15, 195, 34}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(kCancelText).c_str(), {120, 40, 195, 59}));
    // The fields can be filled by picking a point in the drawing.
    pointSet = std::make_unique<qozInputSetXYZ>(this, 1, kGroupId, 201, kXId, 203, kYId, 205, kZId);
    // The dialog gets a plain pointer while pointSet keeps the ownership, so pointSet must not be
    // reset while the dialog is in use.
    AddInputSet(pointSet.get(), 0);
    RestorePosition(kPlacement, 0);
}

// Runs whether the dialog ended by OK or by Cancel, so the position is kept in both cases for
// RestorePosition in the next constructor.
qozVerifyXYZDlgC::~qozVerifyXYZDlgC() { SavePosition(); }

// Routes by control id. This dialog registers under its own kDialogId, so its start event arrives
// with that id and not with SYS_OID_DIALOG as in the other dialogs here.
void qozVerifyXYZDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kDialogId:
        evtDLG_VerifyXYZ(event);
        return;
    case kXId:
    case kYId:
    case kZId:
        evtES_Coordinate(id, event);
        return;
    case SYS_OID_OK:
    case SYS_OID_CANCEL:
        // A click with a modifier held is swallowed.
        if (event.reason == EVT_MOUSEBTN && (event.modifiers & 0x3) != 0) {
            // Marked as handled and left before either button's handler runs, so the dialog stays
            // open and the point is untouched.
            event.handled = 1;
            return;
        }
        // OK has its own handler because it must store the fields before the dialog ends; Cancel
        // has nothing to store and only passes the result 0.
        if (id == SYS_OID_OK) evtSYS_OID_OK(event);
        else DLG_EndOnPush(*this, event, 0);
        return;
    default:
        return;
    }
}

void qozVerifyXYZDlgC::evtDLG_VerifyXYZ(qozEvent& event)
{
    if (!isStart(event)) return;
    // Cleared at the start of the dialog, so XYZChanged speaks of this run only.
    changed = 0;
    event.handled = 1;
}

void qozVerifyXYZDlgC::evtES_Coordinate(unsigned id, qozEvent& event)
{
    if (event.reason != EVT_EDIT_TEXTCHANGE) return;
    qozControl* field = FindControl(id);
    // Text put in through the control's own interface, such as the converted start values, is not
    // judged; the OK button then keeps the state it had.
    if (field == nullptr || field->QryAPISetText()) return;
    // OK only while the text reads as a number.
    EnableControl(SYS_OID_OK, field->IsNumericText(0) ? 1 : 0);
}

void qozVerifyXYZDlgC::evtSYS_OID_OK(qozEvent& event)
{
    // Other events of the button, such as focus changes, must not store anything or end the
    // dialog.
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    const unsigned ids[3] = {kXId, kYId, kZId};
    // Pointers into the caller's point, in the same order as ids, so that one loop serves all
    // three. This is the only place that writes to the point.
    double* coordinates[3] = {&point.x, &point.y, &point.z};
    for (int i = 0; i < 3; ++i) {
        auto* field = dynamic_cast<qozFloatControl*>(FindControl(ids[i]));
        double value = 0;
        // A field the user did not change is skipped, so its coordinate keeps the exact stored
        // value and not one rounded by display and unit conversion. If only Y was edited, the
        // passes for 0 and 2 continue and just point.y is written.
        if (field == nullptr || !field->ValChanged(value)) continue;
        *coordinates[i] = UNIT_ConvertFrom(value, -1);
        changed = 1;
    }
    // Ends with 1 even when no field changed; a caller that needs to know the difference asks
    // XYZChanged.
    Terminate(1);
}

// ---------------------------------------------------------------------------
// The area dialog.

qozVerifyAreaDlgC::qozVerifyAreaDlgC(unsigned userValue, unsigned flags)
    : qozDialog(SYS_OID_DIALOG, text(kAreaTitle).c_str(), {0, 0, 267, 126}, flags, userValue, "Verify Area")
{
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, kDefaultButton, text(kOkText).c_str(), {96, 92, 171, 115}));
    AddControl(new qozGroupControl(this, kGroupId, 0, text(kAreaGroup).c_str(), {10, 11, 257, 84}));
    // The values as wide as sixteen decimals.
    const short tops[3] = {29, 46, 64};
    // Values take ids 102 to 104 and unit labels 105 to 107, so row i is found by adding i to the
    // first id. For i = 1 that is 103 and 106, both from 46 to 59. The texts "Val2" and "Units2"
    // are placeholders until the start event replaces them.
    for (unsigned i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        addText(this, kFirstValueId + i, kValueText, "Val" + n, {19, tops[i], 191, short(tops[i] + 13)});
        addText(this, kFirstLabelId + i, kUnitText, "Units" + n, {203, tops[i], 249, short(tops[i] + 13)});
    }
    RestorePosition(kPlacement, 0);
}

qozVerifyAreaDlgC::~qozVerifyAreaDlgC() { SavePosition(); }

void qozVerifyAreaDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == SYS_OID_DIALOG) evtDLG_VerifyArea(event);
    else if (id == SYS_OID_OK) DLG_EndOnPush(*this, event, 1);
}

void qozVerifyAreaDlgC::evtDLG_VerifyArea(qozEvent& event)
{
    // The public members are filled in after construction, so they can be put into the controls
    // only now, when the dialog starts.
    if (!isStart(event)) return;
    // Relies on the ids running without a gap from the group, 101, to the last label, 107. If one
    // control is missing the dialog ends with 0 before any text is set.
    for (unsigned control = kGroupId; control <= kFirstLabelId + 2; ++control)
        if (FindControl(control) == nullptr) {
            Terminate(0);
            return;
        }
    // A null title is shown as unknown, while an empty one is shown empty; that is why hasTitle
    // exists beside the string.
    SetControlText(kGroupId, hasTitle ? title.c_str() : "* unknown *");
    for (unsigned i = 0; i < 3; ++i) {
        // Sixteen decimals, trailing zeros dropped.
        if (qozControl* value = FindControl(kFirstValueId + i)) value->SetText(values[i], 16);
        SetControlText(kFirstLabelId + i, hasLabel[i] ? labels[i].c_str() : "???");
    }
}

short DLG_VerifyArea(const char* title, const char* label1, const char* label2, const char* label3,
                     const double* values)
{
    if (values == nullptr) return 0;
    // A local object, so its destructor saves the window position when this function returns.
    qozVerifyAreaDlgC dialog(0, QOZ_DLG_MODAL);
    dialog.hasTitle = title != nullptr;
    if (title != nullptr) dialog.title = title;
    const char* labels[3] = {label1, label2, label3};
    for (int i = 0; i < 3; ++i) {
        dialog.hasLabel[i] = labels[i] != nullptr;
        if (labels[i] != nullptr) dialog.labels[i] = labels[i];
        // Reads values[0] to values[2], so the caller must pass at least three numbers. They are
        // copied before Manage starts the dialog.
        dialog.values[i] = values[i];
    }
    return dialog.Manage();
}

// ---------------------------------------------------------------------------
// The three-point angle dialog.

qozVerify3PtAngleDlgC::qozVerify3PtAngleDlgC(unsigned userValue, unsigned flags)
    : qozDialog(SYS_OID_DIALOG, text(kAngleTitle).c_str(), {291, 85, 456, 188}, flags, userValue,
                "Verify3PtAngleDlg")
{
    // The labels as wide as "360-A:", the fields as wide as before.
    AddControl(new qozGroupControl(this, 101, 0, text(kAngleGroup).c_str(), {5, 3, 160, 71}));
    addText(this, 102, kLabelText, text(kOppositeLabel), {10, 22, 57, 35});
    // The ids 101 to 105 are given again as plain numbers to the input set below, so a change here
    // must be made there too.
    numericField(this, 103, kShownField, {62, 19, 155, 42});
    addText(this, 104, kLabelText, text(kAngleLabel), {10, 46, 57, 59});
    numericField(this, 105, kShownField, {62, 43, 155, 66});
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, kDefaultButton, text(kOkText).c_str(), {48, 77, 118, 100}));
    // Field 103 shows 360 less the angle at the second point, field 105 the
    // angle itself.
    angleSet = std::make_unique<qozInputSetAngle3Pt>(this, 1, 101, 102, 103, 104, 105);
    // angleSet keeps the ownership and the dialog gets a plain pointer, so the set must live as
    // long as the dialog uses it.
    AddInputSet(angleSet.get(), 1);
    RestorePosition(kPlacement, 0);
}

qozVerify3PtAngleDlgC::~qozVerify3PtAngleDlgC() { SavePosition(); }

void qozVerify3PtAngleDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    // The fields only show results, so there is no Cancel button and nothing to store; OK just
    // ends the dialog with 1.
    if (id == SYS_OID_OK) DLG_EndOnPush(*this, event, 1);
    else if (id == SYS_OID_DIALOG) evtDLG_Verify3PtAngle(event);
}

// ---------------------------------------------------------------------------
// The distance dialog.

qozDistanceDeltasDlgC::qozDistanceDeltasDlgC(const char* title, unsigned value, unsigned flags)
    : qozDialog(SYS_OID_DIALOG, title != nullptr ? title : text(kDistanceTitle).c_str(), {291, 85, 431, 259}, flags,
                value, "DistanceDeltasDlg"),
      userValue(value)
{
    // The unit symbol is read once, when the caption is built here, and stands in the group title
    // so that the fields hold bare numbers.
    AddControl(new qozGroupControl(this, 101, 0, withUnit(kLengthLabel).c_str(), {5, 3, 135, 47}));
    numericField(this, kDistanceId, kShownField, {10, 19, 130, 42});
    AddControl(new qozGroupControl(this, 103, 0, withUnit(kComponentsLabel).c_str(), {5, 50, 135, 142}));
    // Each field's id is its label's id plus one, and the rows are 24 units apart: X has its field
    // from 66 to 89 and its label from 69 to 82.
    const struct ComponentRow {
        unsigned labelId, name, fieldId;
        short top;
    } rows[] = {{104, kDXLabel, kXId, 66}, {106, kDYLabel, kYId, 90}, {108, kDZLabel, kZId, 114}};
    for (const auto& r : rows) {
        addText(this, r.labelId, kLabelText, text(r.name), {10, short(r.top + 3), 32, short(r.top + 16)});
        numericField(this, r.fieldId, kShownField, {37, r.top, 130, short(r.top + 23)});
    }
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, kDefaultButton, text(kOkText).c_str(), {35, 148, 105, 171}));
    // The two sources of values exclude each other. With any other user value lengthSet stays null
    // and the start event fills the fields from the values member.
    if (userValue == 0) {
        // Two points picked in the drawing give the distance and the
        // components of the second less the first.
        lengthSet = std::make_unique<qozInputSetLength>(this, 1, 101, 101, kDistanceId, 104, kXId, 106, kYId, 108,
                                                        kZId);
        AddInputSet(lengthSet.get(), 1);
    }
    RestorePosition(kPlacement, 0);
}

qozDistanceDeltasDlgC::~qozDistanceDeltasDlgC() { SavePosition(); }

void qozDistanceDeltasDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == SYS_OID_OK) DLG_EndOnPush(*this, event, 1);
    else if (id == SYS_OID_DIALOG) evtDLG_DistanceDeltas(event);
}

void qozDistanceDeltasDlgC::evtDLG_DistanceDeltas(qozEvent& event)
{
    // In picking mode the input set fills the fields, so writing the values member, still all
    // zeros, would be wrong.
    if (!isStart(event) || userValue == 0) return;
    const unsigned ids[4] = {kDistanceId, kXId, kYId, kZId};
    qozFloatControl* fields[4] = {};
    // All four fields are looked up before the first is set, so either the whole row of numbers is
    // shown or none of it.
    for (int i = 0; i < 4; ++i)
        if ((fields[i] = dynamic_cast<qozFloatControl*>(FindControl(ids[i]))) == nullptr) return;
    // Set without conversion, since the values are already in the document unit.
    for (int i = 0; i < 4; ++i) fields[i]->SetVal(values[i]);
}

short DLG_DistanceDeltas(const double* values)
{
    if (values == nullptr) return 0;
    // The user value 1 selects the mode that shows given values and lets nothing be picked.
    qozDistanceDeltasDlgC dialog(text(kDistanceTitleOfValues).c_str(), 1, QOZ_DLG_MODAL);
    // Must come before Manage, because the start event reads the copies. With 5, 3, 4 and 0 the
    // distance field shows 5 and X, Y and Z show 3, 4 and 0.
    for (int i = 0; i < 4; ++i) dialog.values[i] = values[i];
    return dialog.Manage();
}
