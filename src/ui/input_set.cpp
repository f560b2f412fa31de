// Input sets and their label and field pairs: activation by clicks on their
// controls, the prompt and indicator, and the pick loops that turn points
// picked in the drawing into the values their fields show.
#include "ui/input_set.h"

#include <algorithm>
#include <cmath>

#include "base/international_strings.h"
#include "base/math/math_upcalls.h"
#include "base/math/scalar_math.h"
#include "base/math/vector_geometry.h"
#include "base/units.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/input.h"
#include "platform/launching.h"
#include "ui/dialog.h"
#include "ui/edit_controls.h"
#include "ui/standard_controls.h"
#include "ui/user_objects.h"

namespace {

// A prompt-line message holds at most this many bytes.
constexpr size_t kPromptMessageMax = 255;

constexpr unsigned char kKeep = qozFloatControl::kKeep;

// An angle in [0, 360): 360 minus the measured one, so that a direction
// along the plane's X axis shows 0 rather than 360.
double complementOf(double degrees)
{
    // fmod keeps the sign of its first argument, so a measured angle above 360 gives a negative
    // remainder: 400 gives -40, which the next step turns into 320. A measured 90 gives 270.
    double a = std::fmod(360.0 - degrees, 360.0);
    if (a < 0)
        a += 360.0;
    // Rounding can leave a result just below 360, as for a measured angle of 1e-13; it is shown as
    // 0, like an exact 0 or 360.
    if (a >= 360.0 - 1e-12)
        a = 0.0;
    return a;
}

// An id of 0 stands for a control that the dialog does not have, and gives null just as a missing
// dialog does.
qozControl* controlOf(qozDialog* dialog, unsigned id) { return dialog && id ? dialog->FindControl(id) : nullptr; }

bool samePoint(const Pt3D& a, const Pt3D& b) { return !MATHU_ValChanged(V3Dist2Pts(a, b), 0.0); }

// The pick loops pass 0 for `load`, so picked values go through SetText. A missing field is
// skipped, which lets a set work with only some of its fields.
void show(qozFloatControl* field, double value, short load)
{
    if (!field)
        return;
    if (load)
        field->SetVal(value);
    else
        field->SetText(value, kKeep, kKeep);
}

// The answer 1 means that there was a field to read, not that its text was a number. Without a
// field the caller's variable is left untouched.
short read(qozFloatControl* field, double* out)
{
    if (!field || !out)
        return 0;
    double value = 0;
    field->GetText(value);
    *out = value;
    return 1;
}

} // namespace

// ---------------------------------------------------------------- pairs

qozDlgCtlPair::qozDlgCtlPair(qozTextControl* text, qozFloatControl* edit) : label(text)
{
    SetEdit(edit);
}

qozDlgCtlPair::qozDlgCtlPair(qozDialog* dialog, unsigned labelId, unsigned fieldId) { SetPair(dialog, labelId, fieldId); }

short qozDlgCtlPair::SetPair(qozDialog* dialog, unsigned labelId, unsigned fieldId)
{
    label = controlOf(dialog, labelId);
    SetEdit(dialog, fieldId);
    return 1;
}

short qozDlgCtlPair::SetEdit(qozControl* control)
{
    // Cleared before any test, so a null or unsuitable control leaves the pair without a field
    // rather than with its former one.
    field = nullptr;
    if (!control)
        return 0;
    auto* numeric = dynamic_cast<qozFloatControl*>(control);
    // All three tests must hold: the class, the edit kind and the numeric flag. Whether the field
    // was accepted shows in `field`, not in the return value, which is 0 on every path.
    if (numeric && control->GetType() == QOZ_KIND_EDIT && control->GetFlags(qozFloatControl::kNumericFlag)) {
        field = numeric;
        return 0;
    }
    // Another kind of control named as a numeric field: the set works with
    // its other fields.
    SYS_Beep(1);
    SYS_Beep(1);
    return 0;
}

// The cast selects the overload that does the checking; without it this method would call itself
// without end.
short qozDlgCtlPair::SetEdit(qozFloatControl* edit) { return SetEdit(static_cast<qozControl*>(edit)); }

short qozDlgCtlPair::SetEdit(qozDialog* dialog, unsigned fieldId) { return SetEdit(controlOf(dialog, fieldId)); }

short qozDlgCtlPair::SetText(qozDialog* dialog, unsigned labelId)
{
    label = controlOf(dialog, labelId);
    return 1;
}

void qozDlgCtlPair::SetText(qozTextControl* text) { label = text; }

short qozDlgCtlPair::UsesControl(unsigned id, short activate) const
{
    if (id == 0)
        return 0;
    // A label stands in for its field: with `activate` set, a click on the label moves the focus
    // to the field. The label counts as used even when the pair has no field.
    if (label && label->GetId() == id) {
        if (activate)
            FocusField();
        return 1;
    }
    return field && field->GetId() == id ? 1 : 0;
}

short qozDlgCtlPair::UsesControl(const qozControl* control, short activate) const
{
    // Without this test a null control would compare equal to an absent label and count as used.
    if (!control)
        return 0;
    if (control == label) {
        if (activate)
            FocusField();
        return 1;
    }
    return control == field ? 1 : 0;
}

// False tells the caller that there is no field to focus; qozInputSetLength::Activate relies on it
// to fall back to the X field.
bool qozDlgCtlPair::FocusField() const
{
    if (!field)
        return false;
    field->SetFocus(true);
    field->SelectAll();
    return true;
}

// ---------------------------------------------------------------- the base

qozInputSet::qozInputSet(qozDialog* owner, short on, unsigned kind, const char* text)
    : enabled(on), advanceAfterInput(1), type(kind), dialog(owner), prompt(text ? text : "")
{
}

bool qozInputSet::GetInputData()
{
    // A set without a dialog has nothing to ask for.
    if (!dialog)
        return _GetInputData();
    SetPrompt(prompt.c_str());
    DialogUiHooks& hooks = DLGC_Hooks();
    if (hooks.updateSnapMasks)
        hooks.updateSnapMasks();
    if (hooks.setSnapEntityFilter)
        hooks.setSnapEntityFilter(0);
    // The virtual call runs the pick loop of the actual set. Its result is held so that the
    // closing prompt call is made whether or not points were picked.
    const bool picked = _GetInputData();
    DLGC_PromptMessage(5, 0, nullptr);
    return picked;
}

bool qozInputSet::_GetInputData()
{
    if (!dialog) {
        // Wait for one event, which the platform routes to whichever dialog
        // it is for, so that the caller's loop keeps answering the user.
        short x = 0, y = 0, button = 0, window = -1;
        char key = 0;
        SYS_GetEvent(&x, &y, &key, &button, &window, 0);
        return false;
    }
    const unsigned handle = dialog->GetSysObj();
    // The dialog is pushed only if it is not already on top, and popped only if it was pushed
    // here, so the stack is left as it was found.
    const bool push = SYS_TopModalDialog() != handle;
    if (push)
        SYS_PushModalDialog(handle);
    // The wait ends when the dialog terminates, a new option is chosen or the program is asked to
    // quit. The answer is false each time, because a plain set picks nothing.
    while (!dialog->IsTerminated() && !NewOption && !SYS_QuitRequested()) {
        short x = 0, y = 0, button = 0, window = -1;
        char key = 0;
        SYS_GetEvent(&x, &y, &key, &button, &window, 0);
    }
    if (push)
        SYS_PopModalDialog(handle);
    return false;
}

bool qozInputSet::pickPoints(short count, Pt3D* points)
{
    // Without a hook the base version of _GetInputData is named explicitly. A plain virtual call
    // would reach the derived override, which calls pickPoints again, and the two would recurse
    // without end.
    auto pick = DLGC_Hooks().pickModelPoints;
    if (!pick) {
        // Nothing to pick with: wait in the dialog like a plain set.
        qozInputSet::_GetInputData();
        return false;
    }
    // A smaller number of points counts as no pick. The array may then be partly filled, so
    // callers must not use it after false.
    return pick(count, points) == count;
}

// A plain set claims no control as its own, yet accepts activation by any control; sets with pairs
// override both answers.
bool qozInputSet::UsesControl(unsigned) const { return false; }
bool qozInputSet::UsesControl(const qozControl*) const { return false; }
bool qozInputSet::ActivateControl(unsigned) { return true; }
bool qozInputSet::ActivateControl(const qozControl*) { return true; }

void qozInputSet::SetPrompt(const char* text)
{
    prompt = text ? text : "";
    // A null text sends an empty message, while an empty text still shows the prefix followed by a
    // space.
    std::string message;
    if (text) {
        message = ISTR_Text(kInputSetPromptPrefix) + " " + text;
        // The prompt line takes a bounded message.
        if (message.size() > kPromptMessageMax)
            message.resize(kPromptMessageMax);
    }
    DLGC_PromptMessage(4, 0, message.c_str());
}

short qozInputSet::SetIndicatorControl(unsigned id)
{
    indicator = controlOf(dialog, id);
    if (!indicator)
        return 0;
    const short length = indicator->GetTextLength();
    // A negative length is taken as 0, and one byte is added for the terminating zero.
    std::string text(static_cast<size_t>(std::max<short>(length, 0)) + 1, '\0');
    indicator->GetText(text.data(), static_cast<short>(text.size()));
    // The text is cut at its first zero byte. Otherwise the last character could be that zero, and
    // the star would be added after it, beyond the end of the text as the control sees it.
    text.resize(std::char_traits<char>::length(text.c_str()));
    // The star is added only once: "Point" becomes "Point*", and a second call leaves it so.
    if (text.empty() || text.back() != '*') {
        text += '*';
        indicator->SetText(text.c_str());
    }
    return 1;
}

// ---------------------------------------------------------------- pairs of a set

namespace {

// Whether one of the pairs uses the control (asked with `activate`, so that
// each label asked may focus its field).
template <class Control>
bool anyPair(const qozDlgCtlPair* pairs, size_t n, Control control, short activate)
{
    bool found = false;
    // The search stops at the first match, so at most one pair moves the focus even if two share a
    // control.
    for (size_t i = 0; i < n && !found; ++i)
        found = pairs[i].UsesControl(control, activate) != 0;
    return found;
}

} // namespace

// The prompt text is a temporary string; it lives until the base constructor returns, which has
// copied it by then.
qozInputSetComponents::qozInputSetComponents(qozDialog* owner, short on, unsigned kind, unsigned promptId,
                                             unsigned indicatorId, unsigned xLabel, unsigned xField, unsigned yLabel,
                                             unsigned yField, unsigned zLabel, unsigned zField)
    : qozInputSet(owner, on, kind, ISTR_Text(promptId).c_str())
{
    // This looks the control up through the set's own `dialog`, which the base constructor has
    // already set.
    SetIndicatorControl(indicatorId);
    components[0].SetPair(owner, xLabel, xField);
    components[1].SetPair(owner, yLabel, yField);
    components[2].SetPair(owner, zLabel, zField);
}

bool qozInputSetComponents::UsesControl(unsigned id) const { return anyPair(components, 3, id, 0); }
bool qozInputSetComponents::UsesControl(const qozControl* control) const { return anyPair(components, 3, control, 0); }
bool qozInputSetComponents::ActivateControl(unsigned id) { return anyPair(components, 3, id, 1); }
bool qozInputSetComponents::ActivateControl(const qozControl* control) { return anyPair(components, 3, control, 1); }

void qozInputSetComponents::Activate(short on)
{
    qozInputSet::Activate(on);
    // The focus moves only when the set is turned on; turning it off leaves it where it is.
    if (on)
        components[0].FocusField();
}

void qozInputSetComponents::setComponents(double x, double y, double z, short load)
{
    show(components[0].Field(), x, load);
    show(components[1].Field(), y, load);
    show(components[2].Field(), z, load);
}

short qozInputSetComponents::getComponents(double* x, double* y, double* z) const
{
    // All three fields are read before the results are combined. Calls written straight into the
    // || expression would stop at the first success and leave the later coordinates unread.
    const short a = read(components[0].Field(), x), b = read(components[1].Field(), y),
                c = read(components[2].Field(), z);
    // One field read is enough for 1, so a caller should give all three variables a starting
    // value.
    return (a || b || c) ? 1 : 0;
}

// ---------------------------------------------------------------- points

qozInputSetXYZ::qozInputSetXYZ(qozDialog* owner, short on, unsigned indicatorId, unsigned xLabel, unsigned xField,
                               unsigned yLabel, unsigned yField, unsigned zLabel, unsigned zField)
    : qozInputSetComponents(owner, on, kInputSetPoint, kInputSetPointPrompt, indicatorId, xLabel, xField, yLabel,
                            yField, zLabel, zField)
{
}

bool qozInputSetXYZ::_GetInputData()
{
    Pt3D p;
    if (!pickPoints(1, &p))
        return false;
    // The hook receives the point as it was picked, so the change to plane coordinates comes
    // before the change to document units. Without the hook the model coordinates are shown.
    if (showPlaneCoords && DLGC_Hooks().modelToPlane)
        p = DLGC_Hooks().modelToPlane(p);
    SetXYZ(UNIT_ConvertXYZTo(p, UNIT_Document), 0);
    return true;
}

// ---------------------------------------------------------------- lengths

qozInputSetLength::qozInputSetLength(qozDialog* owner, short on, unsigned indicatorId, unsigned lengthLabel,
                                     unsigned lengthField, unsigned xLabel, unsigned xField, unsigned yLabel,
                                     unsigned yField, unsigned zLabel, unsigned zField)
    : qozInputSetComponents(owner, on, kInputSetLength, kInputSetLengthPrompt, indicatorId, xLabel, xField, yLabel,
                            yField, zLabel, zField)
{
    lengthPair.SetPair(owner, lengthLabel, lengthField);
}

bool qozInputSetLength::UsesControl(unsigned id) const
{
    return lengthPair.UsesControl(id, 0) || qozInputSetComponents::UsesControl(id);
}

bool qozInputSetLength::UsesControl(const qozControl* control) const
{
    return lengthPair.UsesControl(control, 0) || qozInputSetComponents::UsesControl(control);
}

// The control clicked decides the type of the set: the length pair selects the plain length, and
// one of the X, Y and Z pairs selects the components. A control of neither leaves the type as it
// was.
template <class Control>
bool qozInputSetLength::activate(Control control)
{
    if (lengthPair.UsesControl(control, 1)) {
        type = kInputSetLength;
        return true;
    }
    if (anyPair(components, 3, control, 1)) {
        type = kInputSetLengthComponents;
        return true;
    }
    return false;
}

bool qozInputSetLength::ActivateControl(unsigned id) { return activate(id); }
bool qozInputSetLength::ActivateControl(const qozControl* control) { return activate(control); }

void qozInputSetLength::Activate(short on)
{
    qozInputSet::Activate(on);
    if (on && !lengthPair.FocusField())
        components[0].FocusField();
}

bool qozInputSetLength::_GetInputData()
{
    Pt3D p[2];
    if (!pickPoints(2, p))
        return false;
    // Both points are converted before anything is measured, so the length and the components
    // agree in document units. Points at 0, 0, 0 and 3, 4, 0 in those units give a length of 5 and
    // components 3, 4, 0.
    const Pt3D a = UNIT_ConvertXYZTo(p[0], UNIT_Document), b = UNIT_ConvertXYZTo(p[1], UNIT_Document);
    length = V3Dist2Pts(a, b);
    show(lengthPair.Field(), length, 0);
    const Pt3D d = b - a;
    setComponents(d.x, d.y, d.z, 0);
    return true;
}

// ---------------------------------------------------------------- directions

qozInputSetVector::qozInputSetVector(qozDialog* owner, short on, unsigned indicatorId, unsigned xLabel,
                                     unsigned xField, unsigned yLabel, unsigned yField, unsigned zLabel,
                                     unsigned zField)
    : qozInputSetComponents(owner, on, kInputSetDirection, kInputSetVectorPrompt, indicatorId, xLabel, xField,
                            yLabel, yField, zLabel, zField)
{
}

bool qozInputSetVector::_GetInputData()
{
    Pt3D p[2];
    if (!pickPoints(2, p))
        return false;
    // No unit conversion is needed, since normalising removes the scale: from 1, 1, 0 to 1, 5, 0
    // the difference is 0, 4, 0 and the direction shown is 0, 1, 0.
    Pt3D direction = p[1] - p[0];
    direction.normalize();
    SetVector(direction, 0);
    return true;
}

// ---------------------------------------------------------------- angles

qozInputSetAngle::qozInputSetAngle(qozDialog* owner, short on, unsigned indicatorId, unsigned angleLabel,
                                   unsigned angleField, unsigned secondLabel, unsigned secondField, const char* text)
    : qozInputSet(owner, on, kInputSetAngle, text ? text : ISTR_Text(kInputSetAnglePrompt).c_str())
{
    SetIndicatorControl(indicatorId);
    anglePair.SetPair(owner, angleLabel, angleField);
    secondPair.SetPair(owner, secondLabel, secondField);
}

bool qozInputSetAngle::UsesControl(unsigned id) const
{
    return anglePair.UsesControl(id, 0) || secondPair.UsesControl(id, 0);
}

bool qozInputSetAngle::UsesControl(const qozControl* control) const
{
    return anglePair.UsesControl(control, 0) || secondPair.UsesControl(control, 0);
}

// Only the angle pair activates the set. The second pair is reported by UsesControl, but a click
// on it neither activates the set nor moves the focus.
bool qozInputSetAngle::ActivateControl(unsigned id) { return anglePair.UsesControl(id, 1) != 0; }
bool qozInputSetAngle::ActivateControl(const qozControl* control) { return anglePair.UsesControl(control, 1) != 0; }

void qozInputSetAngle::Activate(short on)
{
    qozInputSet::Activate(on);
    if (on)
        anglePair.FocusField();
}


// The angle is kept in the set as well as shown. A null `second` leaves the second field as it is,
// which is how the two-point pick calls it.
void qozInputSetAngle::showAngle(double degrees, const double* second)
{
    angle = degrees;
    show(anglePair.Field(), degrees, 0);
    if (second)
        show(secondPair.Field(), *second, 0);
}

bool qozInputSetAngle::_GetInputData()
{
    Pt3D p[2];
    if (!pickPoints(2, p))
        return false;
    // The same place twice measures from the model origin.
    if (samePoint(p[0], p[1]))
        p[0] = Pt3D(0, 0, 0);
    // The points can still coincide here, when both picks were at the origin itself; the angle is
    // then 0 and nothing is measured. Otherwise a measured 270 is shown as 90.
    showAngle(samePoint(p[0], p[1]) ? 0.0 : complementOf(V3_2PtAngle(p[0], p[1])), nullptr);
    return true;
}

qozInputSetAngle3Pt::qozInputSetAngle3Pt(qozDialog* owner, short on, unsigned indicatorId, unsigned angleLabel,
                                         unsigned angleField, unsigned secondLabel, unsigned secondField)
    : qozInputSetAngle(owner, on, indicatorId, angleLabel, angleField, secondLabel, secondField,
                       ISTR_Text(kInputSetAngle3PtPrompt).c_str())
{
}

bool qozInputSetAngle3Pt::_GetInputData()
{
    Pt3D p[3];
    if (!pickPoints(3, p))
        return false;
    // Three distinct points are needed to measure. If any two coincide, the pick still counts as
    // made, but the stored angle and both fields keep their former values.
    if (samePoint(p[0], p[1]) || samePoint(p[1], p[2]) || samePoint(p[0], p[2]))
        return true;
    const double a = V3_3PtAngle(p[0], p[1], p[2], MATH_ConstructionNormal());
    // The angle field gets the complement and the second field the angle as measured: 30 measured
    // shows 330 and 30.
    showAngle(complementOf(a), &a);
    return true;
}
