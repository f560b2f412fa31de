// The helix option: two points per helix, the QuickBar of its values and
// the Option key's choice of hand.
#include "tools/curves/helix_tool.h"

#include "base/math/geometry_utils.h"
#include "base/units.h"
#include "document/undo.h"
#include "entities/curves/kernel_curve.h"
#include "input/point_input.h"
#include "tools/curves/spline_tool.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace {

using curvetools::optionState;
using curvetools::prompt;
using curvetools::setOptionHook;
using curvetools::text;

constexpr unsigned kPromptAxis = 379, kUndoHelix = 380, kUndoEditHelix = 3250, kOtherHand = 3251;
constexpr unsigned kSamePoints = 3252, kSamePointsTitle = 3253;
// Pitch, diameter, length, angle: kKinds, the values in QBHelixInit and the f[] indices in QBHelix
// follow this same order, so a change to one must be made in all.
constexpr unsigned kLabels[4] = {377, 378, 70, 1030};
constexpr unsigned char kKinds[4] = {QBAR_Length, QBAR_Length, QBAR_Length, QBAR_Angle};
constexpr unsigned char kHelixForm = 10;

// The last held-key state HelixOptions acted on, so that repeated calls with that state do not
// prompt again.
long lastCopyID = -2;

bool isHelix(const EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_KERNEL_CURVE && e->m_flags.subType == kHelixForm;
}

// Sets parameters only; the caller must call Regen afterwards. The length is passed in because it
// comes from the axis, not from the stored value.
void writeValues(ACurveClass* helix, double length)
{
    const HelixValues& v = HELIX_Values();
    helix->HelixPitch(v.pitch);
    helix->HelixDiameter(v.diameter);
    helix->HelixAngle(v.angle);
    helix->HelixLength(length);
    helix->HelixHand(v.hand);
}

} // namespace

HelixValues& HELIX_Values()
{
    static HelixValues values;
    return values;
}

// Both units start at the same physical size: base 1 gives 2, 10 and 20 mm, base 0.1 gives 0.2, 1
// and 2 cm. In other units the values stay as they are, and angle and hand are never touched.
void HELIX_SetUnitDefaults()
{
    const short unit = UNIT_GetDefUnits();
    double base = 0;
    if (unit == UNIT_Millimeter) base = 1;
    if (unit == UNIT_Centimeter) base = 0.1;
    if (base == 0) return;
    HelixValues& v = HELIX_Values();
    v.pitch = UNIT_ConvertFrom(2 * base, unit);
    v.diameter = UNIT_ConvertFrom(10 * base, unit);
    v.length = UNIT_ConvertFrom(20 * base, unit);
}

// The stored length works only as a switch here: above 0 the helix takes the length of the axis,
// otherwise 0. The caller owns the result and must insert or delete it.
ACurveClass* HELIX_Make(const Pt3D& p0, const Pt3D& p1)
{
    const Pt3D axis = p1 - p0;
    if (!curvetools::differ(p0, p1)) return nullptr;
    Pt3D x, y;
    GEOMU_AxisFromNormal(p0 - p1, &x, &y);
    const HelixValues& v = HELIX_Values();
    const Pt3D pts[3] = {p0, p1, p0 + x * (v.diameter / 2)};
    auto* helix = new ACurveClass();
    helix->AssignPts(pts, 3);
    helix->m_flags.SetSubType(kHelixForm);
    writeValues(helix, v.length > 0 ? axis.length() : 0);
    // The curve is in no list yet, so nothing else would free it after a refusal.
    if (helix->Regen() == 0 || helix->Failed()) {
        delete helix;
        return nullptr;
    }
    return helix;
}

void QBHelixInit()
{
    const HelixValues& v = HELIX_Values();
    const double values[4] = {v.pitch, v.diameter, v.length, v.angle};
    curvetools::loadFields(4, kLabels, values, kKinds);
    QBAR_Activate(QBHelix, 1);
}

// Everything is checked before anything is stored, so a refused entry leaves the old values whole.
// A live call stops once the values are stored; otherwise the held helix is changed too.
void QBHelix(char (*texts)[255], const unsigned char*, unsigned char, short live)
{
    double f[4] = {};
    if (!curvetools::readFields(texts, 4, f)) return;
    const double pitch = f[0], length = f[2], angle = f[3];
    double diameter = f[1];
    // Written as negated comparisons so that a NaN is refused as well.
    if (!(pitch > 0) || !(diameter > 0) || !(angle > -90 && angle < 90)) return;
    HelixValues& v = HELIX_Values();
    // At length 0 the diameter must exceed twice the pitch: pitch 2 with diameter 4 becomes 6,
    // while diameter 5 stays.
    const bool raised = length == 0 && diameter <= 2 * pitch;
    if (raised) diameter = 3 * pitch;
    v.pitch = pitch, v.diameter = diameter, v.length = length, v.angle = angle;
    if (raised) QBHelixInit();
    if (live != 0) return;
    // Only a helix takes helix values: a faired or elevated kernel curve
    // the QuickBar holds stays as it is.
    EntData* held = QBAR_ModifyEnt(1);
    if (!isHelix(held)) return;
    auto* helix = static_cast<ACurveClass*>(held);
    // The undo record has to be taken before writeValues, while the curve still holds its old
    // parameters.
    if (undo != nullptr) {
        undo->InitList(text(kUndoEditHelix).c_str(), 1);
        // The points and a whole copy of the curve: undo brings every
        // parameter back, not only the points.
        helix->Undo(UNDO_MISC_DATA, 0);
        undo->CloseList();
    }
    helix->DrawAllWindows(4);
    // A typed length above 0 does not stretch the helix; its length remains the distance between
    // its two axis points.
    const double axisLength = helix->GetNumDefPts() >= 2 ? (helix->GetPts(1) - helix->GetPts(0)).length() : 0;
    writeValues(helix, v.length > 0 ? axisLength : 0);
    helix->Regen();
    helix->DrawAllWindows(1);
    QBHelixInit();
    QBAR_Hilite(helix);
}

// Only sets the shared hand, which HELIX_Make reads after the second click, so the last state seen
// before then decides. State 0 changes nothing.
short HelixOptions(short)
{
    const long state = optionState();
    if (state == -1) {
        PROMPT_Message(5, 0, "");
        HELIX_Values().hand = 1;
    } else if (state != 0 && state != lastCopyID) {
        lastCopyID = state;
        PROMPT_Message(4, 0, text(kOtherHand).c_str());
        HELIX_Values().hand = 0;
    }
    return 1;
}

void SPLUIO_HelixUIO()
{
    QBHelixInit();
    while (NewOption == 0) {
        EVT_DAClass da(2, 2);
        prompt(text(kPromptAxis));
        gSpline = nullptr;
        setOptionHook(HelixOptions);
        da.GetModelPoints(1);
        // Leaving by break still reaches the clean-up below, which removes the option hook and the
        // QuickBar handler.
        if (NewOption != 0 || da.numPts < 2) break;
        const Pt3D p0 = da.GetPts(0), p1 = da.GetPts(1);
        if ((p1 - p0).length() < 1e-6) {
            SYS_AlertDialog(1, text(kSamePoints).c_str(), text(kSamePointsTitle).c_str());
            continue;
        }
        ACurveClass* helix = HELIX_Make(p0, p1);
        if (helix == nullptr) continue;
        helix->DrawAllWindows(1);
        if (thelist != nullptr) thelist->Insert(helix);
        if (undo != nullptr) {
            undo->InitList(text(kUndoHelix).c_str(), 1);
            helix->Undo(UNDO_REMOVE, 0);
            undo->CloseList();
        }
        HelixValues& v = HELIX_Values();
        // The field follows the axis just drawn: a stored 20 becomes 35 after an axis of 35. A 0
        // is kept, so the next helix has length 0 too.
        v.length = v.length > 0 ? (helix->GetPts(1) - helix->GetPts(0)).length() : 0;
        QBHelixInit();
        QBAR_Hilite(helix);
    }
    setOptionHook(nullptr);
    QBAR_Activate(nullptr, 1);
}
