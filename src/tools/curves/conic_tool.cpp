// The ellipse and conic tool and its QuickBar forms.
#include "tools/curves/conic_tool.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <new>

#include "base/globals.h"
#include "base/math/matrix4.h"
#include "base/math/vector_geometry.h"
#include "base/units.h"
#include "commands/palette.h"
#include "commands/quickbar.h"
#include "commands/tools_palette.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/conic.h"
#include "entities/curves/ellipse.h"
#include "input/area_input.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "platform/input.h"
#include "tools/curves/tool_support.h"
#include "ui/message_box.h"

// Null until CONIC_menu builds the palette, and null again once the reset function registered in
// CONIC_InstallHooks runs. CONIC_uio must therefore cope with a null palette.
PopUpClass* conic_popup = nullptr;

namespace {

using curvetools::differ;
using curvetools::readFields;
using curvetools::setOptionHook;
using curvetools::optionState;
using curvetools::placeCopies;
using curvetools::planeOrigin;
using curvetools::planeXAxis;
using curvetools::planeYAxis;
using curvetools::prompt;
using curvetools::text;

constexpr unsigned kUndoEllipse = 260, kUndoConic = 263, kUndoRho = 255;
constexpr unsigned kCopyEllipse = 5259, kCopyConic = 261;
constexpr unsigned kPaletteName = 287;
constexpr unsigned kRhoLabel = 254;
// The order of these seven fields is shared with values in QBLoadEllipse and v in QBEllipse: 0 to
// 2 the point, 3 and 4 the major radius and angle, 5 and 6 the minor ones. Changing it here means
// changing all three.
constexpr unsigned kEllipseLabels[7] = {134, 135, 136, 256, 258, 257, 259};
constexpr unsigned char kEllipseKinds[7] = {QBAR_PointX, QBAR_PointY, QBAR_PointZ, QBAR_Length,
                                            QBAR_Angle,  QBAR_Length, QBAR_Angle};
constexpr short kDefaultCursor = 38;

// The order follows the CONIC_Option values, which also index kConstructions, so an entry moved
// here needs its enum value and its row moved too.
constexpr curvetools::PaletteItem kItems[] = {
    {8000, 288, 289, "Center"},     {8001, 290, 291, "Diag"},        {8002, 292, 293, "3-Pts"},
    {8003, 294, 295, "Major"},      {603, 300, 301, "Conic-2:Pts"},  {604, 298, 299, "Conic-3:Pts"},
    {605, 296, 297, "Conic-4:Pts"},
};

// One construction: its point count, drag callback, waiting cursor (0:
// none), instruction, the preview's erase threshold and failure note.
struct ConstructionRow {
    // Chooses the QuickBar loader and handler in runConstruction, and whether the default cursor
    // is put back at the end.
    bool ellipse;
    short cursor;
    unsigned instruction;
    short points;
    DragCallback callback;
    // One less than points in each row, so an abandoned preview is erased only once it held its
    // full set of points.
    short eraseAbove;
    unsigned alert, alertTitle;
};
// Indexed directly by the option: option 4 picks the fifth row, a conic of two points driven by
// Update2PtConic.
constexpr ConstructionRow kConstructions[] = {
    {true, 103, 286, 2, UpdateCenter, 1, 277, 278},     {true, 105, 276, 2, UpdateOpposite, 1, 277, 278},
    {true, 107, 281, 3, Update3PtCenter, 2, 277, 278},  {true, 110, 284, 3, Update3PtMajor, 2, 277, 278},
    {false, 0, 274, 2, Update2PtConic, 1, 268, 269},    {false, 0, 272, 3, Update3PtConic, 2, 268, 269},
    {false, 0, 267, 4, Update4PtConic, 3, 268, 269},
};

// Tool state, one set for the process.
short gOption = 0;
// The remembered radii fill the form when no ellipse is given. They are overwritten by CONIC_menu
// for metric units, by typed values and by each ellipse loaded into the form, previews included.
double gMajorRadius = 0.5;
double gMinorRadius = 0.5;
double gMajorAngle = 0;
double gMinorAngle = 90;
// Given to each new conic preview; QBConic keeps typed values between 0.501 and 0.999.
double gRho = 0.707;
// The curve that Option-key copies are made from. It may have left the document since, so
// CopyCurveOptions looks it up in the entity list before using it.
CurveClass* previousCurve = nullptr;
// The last key state acted on, so that repeated hook calls with the same state do nothing.
long lastCopyID = -2;

// Null both when nothing is being modified and when the entity is of another type; the type test
// is what makes the cast valid.
EllipseClass* ellipseTarget()
{
    EntData* e = QBAR_ModifyEnt(1);
    return e != nullptr && e->m_flags.type == ENT_ELLIPSE ? static_cast<EllipseClass*>(e) : nullptr;
}
ConicClass* conicTarget()
{
    EntData* e = QBAR_ModifyEnt(1);
    return e != nullptr && e->m_flags.type == ENT_CONIC ? static_cast<ConicClass*>(e) : nullptr;
}


// The face axes under the cursor, while snapped to a face.
bool faceAxes(Pt3D* axes)
{
    return SmartCursor != nullptr && SmartCursor->GetCurSnapType() == SK_OnFace && SmartCursor->GetFaceAxis(axes) != 0;
}

// The preview of a construction, made on the first callback with a point:
// black, of the form given, on the face's axes when snapped to a face.
CurveClass* preview(EVT_DAClass* input, bool ellipse, unsigned char form, short cursor)
{
    // Later callbacks get the same curve back, so the face axes, the rho and the cursor are
    // settled by the first call alone.
    if (input->previewEnt != nullptr) return static_cast<CurveClass*>(input->previewEnt);
    CurveClass* curve = nullptr;
    Pt3D axes[3];
    // The axes array is filled only when this is true, and is read only then.
    const bool onFace = faceAxes(axes);
    if (ellipse) {
        auto* e = new (std::nothrow) EllipseClass();
        if (e != nullptr && onFace) e->SetAxis(axes);
        curve = e;
    } else {
        auto* c = new (std::nothrow) ConicClass();
        if (c != nullptr) {
            c->Rho(gRho);
            // A conic takes just the first face axis, which Update2PtConic then uses as the start
            // tangent; an ellipse takes all three.
            if (onFace) c->XAxis(axes[0]);
        }
        curve = c;
    }
    if (curve == nullptr) return nullptr;
    curve->Color(0, 0, 0);
    curve->m_flags.SetSubType(form);
    if (cursor != 0) EVT_SetSarnixCursor(cursor);
    // The input carries the preview between callbacks until runConstruction takes it over.
    input->previewEnt = curve;
    return curve;
}

// Gives the preview its new defining points and shows it.
void reshape(CurveClass* curve, const Pt3D* pts, long n, long redrawAbove)
{
    // A preview still short of its points has not been drawn yet, so there is nothing to take off
    // the screen. The old shape has to go before AssignPts replaces the points it was drawn from.
    if (curve->GetNumDefPts() > redrawAbove) curve->DrawAllWindows(-2);
    curve->AssignPts(const_cast<Pt3D*>(pts), n);
    curve->Regen();
    curve->DrawAllWindows(2);
    // Loading the form on each move makes the fields follow the drag, and for ellipses also
    // updates the remembered radii.
    if (curve->m_flags.type == ENT_ELLIPSE)
        QBLoadEllipse(static_cast<EllipseClass*>(curve));
    else
        QBLoadConic(static_cast<ConicClass*>(curve));
}

// The distance of p from the line through a along the unit direction d.
double offLine(const Pt3D& p, const Pt3D& a, const Pt3D& d)
{
    const Pt3D v = p - a;
    const double along = curvetools::dot(v, d);
    const Pt3D foot(a.x + d.x * along, a.y + d.y * along, a.z + d.z * along);
    return (p - foot).length();
}

// The corner point of a box construction lies off both axis lines
// through the first point.
bool offBothAxes(const EllipseClass* e, const Pt3D& p, const Pt3D& first)
{
    // With the first point at the origin and plain x and y axes, p (2,0,0) is 2 away from the y
    // line but 0 from the x line. It is refused, as the box would have no height.
    const Pt3D x = e->XAxis().normal(), y = e->YAxis().normal();
    return offLine(p, first, y) >= 1e-4 && offLine(p, first, x) >= 1e-4;
}

short updateBox(EVT_DAClass* input, Pt3D cursor, short reason, unsigned char form, unsigned instruction,
                short cursorShape)
{
    // Nothing can be previewed before the first point; the callback answers 1 here as on its other
    // exits.
    if (input == nullptr || input->numPts == 0) return 1;
    // Hover calls skip the prompt, so it is not set again on each pointer move.
    if (reason != kDragHover && input->numPts == 1) prompt(text(instruction));
    auto* e = static_cast<EllipseClass*>(preview(input, true, form, cursorShape));
    if (e == nullptr) return 1;
    const Pt3D first = input->GetPts(0);
    // An unusable cursor position leaves the last good shape standing, rather than giving the
    // curve points it cannot be built from.
    if (!differ(cursor, first) || !offBothAxes(e, cursor, first)) return 1;
    const Pt3D pts[2] = {first, cursor};
    reshape(e, pts, 2, 1);
    return 1;
}

short updateParallelogram(EVT_DAClass* input, Pt3D cursor, short reason, unsigned char form,
                          const unsigned instructions[2], short waitCursor, short cursorShape)
{
    if (input == nullptr || input->numPts == 0) return 1;
    const long n = input->numPts;
    // One point placed shows instructions[0], two show instructions[1]; the range test keeps the
    // index inside the array.
    if (reason != kDragHover && n >= 1 && n <= 2) prompt(text(instructions[n - 1]));
    // Two fixed points and the cursor are needed for a shape, so until then only the cursor
    // changes and no preview is made.
    if (n < 2) {
        EVT_SetSarnixCursor(waitCursor);
        return 1;
    }
    auto* e = static_cast<EllipseClass*>(preview(input, true, form, cursorShape));
    if (e == nullptr) return 1;
    const Pt3D p0 = input->GetPts(0), p1 = input->GetPts(1);
    // Coincident or collinear points span no parallelogram, so the previous shape is kept.
    if (!differ(cursor, p1) || !differ(cursor, p0) || !differ(p1, p0) || V3Colinear(p0, p1, cursor) != 0) return 1;
    const Pt3D pts[3] = {p0, p1, cursor};
    reshape(e, pts, 3, 2);
    return 1;
}

// Shared loop of the seven constructions.
void runConstruction(short option)
{
    // No range check is made: the option must be one of the seven CONIC_Option values.
    const ConstructionRow& row = kConstructions[option];
    // Forgetting the last curve keeps the Option key from copying one drawn by an earlier
    // construction.
    previousCurve = nullptr;
    if (row.ellipse) {
        QBLoadEllipse(nullptr);
        QBAR_Activate(QBEllipse, 1);
    } else {
        QBLoadConic(nullptr);
        QBAR_Activate(QBConic, 1);
    }
    // The hook stays installed for the whole loop and is taken out after it, so the key copies
    // curves only while a construction runs.
    setOptionHook(CopyCurveOptions);
    while (NewOption == 0) {
        // Set on each pass, because the preview of the curve before has changed the cursor.
        if (row.cursor != 0) EVT_SetSarnixCursor(row.cursor);
        prompt(text(row.instruction));
        EVT_DAClass input(row.points, row.points);
        input.markPts = 0;
        input.dragCB = row.callback;
        input.GetPlanarPoints(1);
        auto* curve = static_cast<CurveClass*>(input.previewEnt);
        // From here the curve belongs to this loop, which either hands it to AddCurve or deletes
        // it.
        input.previewEnt = nullptr;
        // A new option ends the input early. A preview that reached its full point count is on
        // screen and must be erased before it is deleted.
        if (NewOption != 0) {
            if (curve != nullptr) {
                if (curve->GetNumDefPts() > row.eraseAbove) curve->DrawAllWindows(4);
                delete curve;
            }
            break;
        }
        // The preview was drawn in black; the finished curve gets the current line colour before
        // it is inserted.
        if (curve != nullptr) curve->Color(ENT_LineColor());
        // On 0 the curve was not inserted and is still owned here. It may be null, when no preview
        // was ever made, and deleting null does nothing.
        if (AddCurve(curve) == 0) {
            delete curve;
            SYS_AlertDialog(1, text(row.alert).c_str(), text(row.alertTitle).c_str());
        }
    }
    setOptionHook(nullptr);
    QBAR_Activate(nullptr, 1);
    // The conic rows have cursor 0 and their previews set none, so only the ellipses have one to
    // put back.
    if (row.ellipse) EVT_SetSarnixCursor(kDefaultCursor);
}

} // namespace

// ---------------------------------------------------------------- palette and tool

void CONIC_menu()
{
    conic_popup = curvetools::buildPalette(TOOLS_Ellipse, kPaletteName, kItems, std::size(kItems));
    const short unit = UNIT_GetDefUnits();
    // Both branches give the same size, 20 mm by 10 mm or 2 cm by 1 cm, converted from the user's
    // unit. In other units the radii stay as they are.
    if (unit == UNIT_Millimeter) {
        gMajorRadius = UNIT_ConvertFrom(20, UNIT_Millimeter);
        gMinorRadius = UNIT_ConvertFrom(10, UNIT_Millimeter);
    } else if (unit == UNIT_Centimeter) {
        gMajorRadius = UNIT_ConvertFrom(2, UNIT_Centimeter);
        gMinorRadius = UNIT_ConvertFrom(1, UNIT_Centimeter);
    }
}

void CONIC_uio()
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
    while (NewOption == 0) {
        short option = 0, sub = 0;
        if (conic_popup != nullptr) conic_popup->GetCurOption(&option, &sub);
        // Kept for CopyCurveOptions, which chooses its message by it.
        gOption = option;
        switch (option) {
        case CONIC_OptionCenter: ELLUIO_EllipseCenter(); break;
        case CONIC_OptionDiag: ELLUIO_EllipseDiag(); break;
        case CONIC_OptionThreePoint: ELLUIO_3pt(); break;
        case CONIC_OptionMajor: ELLUIO_3PtMajor(); break;
        case CONIC_OptionConic2:
        case CONIC_OptionConic4: runConstruction(option); break;
        case CONIC_OptionConic3: ELLUIO_conic3pt(); break;
        default: EVT_NotImplementedYet(); break;
        }
        // Without a palette there is no further choice to read, so one construction is run and the
        // tool ends.
        if (conic_popup == nullptr) break;
        // A construction returns with NewOption set, so another pass happens only if it is zero
        // again after this call.
        conic_popup->CheckNewOption();
    }
}

void ELLUIO_EllipseCenter() { runConstruction(CONIC_OptionCenter); }
void ELLUIO_EllipseDiag() { runConstruction(CONIC_OptionDiag); }
void ELLUIO_3pt() { runConstruction(CONIC_OptionThreePoint); }
void ELLUIO_3PtMajor() { runConstruction(CONIC_OptionMajor); }
void ELLUIO_conic3pt() { runConstruction(CONIC_OptionConic3); }

short AddCurve(CurveClass* curve)
{
    if (curve == nullptr || curve->GetNumDefPts() == 0) return 0;
    if (thelist != nullptr) thelist->Insert(curve);
    curve->Regen();
    QBAR_Hilite(curve);
    // The removal record must fall between InitList and CloseList to form one command. Without an
    // undo object the curve is still inserted and still becomes the previous curve.
    if (undo != nullptr) {
        undo->InitList(text(curve->m_flags.type == ENT_CONIC ? kUndoConic : kUndoEllipse).c_str(), 1);
        curve->Undo(UNDO_REMOVE, 0);
        undo->CloseList();
    }
    previousCurve = curve;
    return 1;
}

// ---------------------------------------------------------------- previews

short UpdateCenter(EVT_DAClass* input, Pt3D cursor, short reason)
{
    return updateBox(input, cursor, reason, ELLIPSE_KindCenter, 285, 104);
}

short UpdateOpposite(EVT_DAClass* input, Pt3D cursor, short reason)
{
    return updateBox(input, cursor, reason, ELLIPSE_KindDiag, 275, 106);
}

short Update3PtCenter(EVT_DAClass* input, Pt3D cursor, short reason)
{
    static constexpr unsigned instructions[2] = {279, 280};
    return updateParallelogram(input, cursor, reason, ELLIPSE_KindThreePoint, instructions, 108, 109);
}

short Update3PtMajor(EVT_DAClass* input, Pt3D cursor, short reason)
{
    static constexpr unsigned instructions[2] = {282, 283};
    return updateParallelogram(input, cursor, reason, ELLIPSE_KindMajor, instructions, 111, 112);
}

short Update2PtConic(EVT_DAClass* input, Pt3D cursor, short reason)
{
    if (input == nullptr || input->numPts == 0) return 1;
    if (reason != kDragHover && input->numPts == 1) prompt(text(273));
    auto* c = static_cast<ConicClass*>(preview(input, false, 1, 0));
    if (c == nullptr) return 1;
    const Pt3D p0 = input->GetPts(0);
    if (!differ(cursor, p0)) return 1;
    // The chord may be neither parallel nor perpendicular to the start
    // tangent: the end tangents must meet at a corner away from both ends.
    const Pt3D x = c->XAxis().normal();
    const Pt3D n = (cursor - p0) ^ x;
    if (n.length() < 1e-4) return 1;
    const Pt3D m = (n ^ x).normal();
    const double a = curvetools::dot(p0 - cursor, m);
    const Pt3D k1(cursor.x + m.x * a, cursor.y + m.y * a, cursor.z + m.z * a);
    const double b = curvetools::dot(cursor - p0, x);
    const Pt3D k2(p0.x + x.x * b, p0.y + x.y * b, p0.z + x.z * b);
    if ((k1 - p0).length() < 1e-4 || (k2 - cursor).length() < 1e-4) return 1;
    const Pt3D pts[2] = {p0, cursor};
    reshape(c, pts, 2, 0);
    return 1;
}

short Update3PtConic(EVT_DAClass* input, Pt3D cursor, short reason)
{
    if (input == nullptr || input->numPts == 0) return 1;
    const long n = input->numPts;
    if (reason != kDragHover && (n == 1 || n == 2)) prompt(text(n == 1 ? 270 : 271));
    if (n < 2) return 1;
    auto* c = static_cast<ConicClass*>(preview(input, false, 2, 0));
    if (c == nullptr) return 1;
    const Pt3D p0 = input->GetPts(0), p1 = input->GetPts(1);
    // Three collinear points give no corner for the end tangents, so the shape stays as it was.
    if (!differ(p0, p1) || !differ(cursor, p1) || V3Colinear(p0, p1, cursor) != 0) return 1;
    const Pt3D pts[3] = {p0, p1, cursor};
    reshape(c, pts, 3, 0);
    return 1;
}

short Update4PtConic(EVT_DAClass* input, Pt3D cursor, short reason)
{
    if (input == nullptr || input->numPts == 0) return 1;
    const long n = input->numPts;
    if (reason != kDragHover && n >= 1 && n <= 3) prompt(text(n == 1 ? 264 : n == 2 ? 265 : 266));
    if (n < 3) return 1;
    auto* c = static_cast<ConicClass*>(preview(input, false, 3, 0));
    if (c == nullptr) return 1;
    const Pt3D p0 = input->GetPts(0), p1 = input->GetPts(1), p2 = input->GetPts(2);
    // The collinearity test covers the three fixed points, not the cursor: if they lie on one
    // line, no fourth point helps.
    if (!differ(p0, p1) || !differ(cursor, p1) || V3Colinear(p0, p1, p2) != 0) return 1;
    // The cursor goes to index 3, the point that QBConic later recomputes with CalcShld when a rho
    // is typed.
    const Pt3D pts[4] = {p0, p1, p2, cursor};
    reshape(c, pts, 4, 0);
    return 1;
}

// ---------------------------------------------------------------- QuickBar

void QBLoadEllipse(EllipseClass* ellipse)
{
    double values[7];
    // A real ellipse overwrites the remembered radii and sets the angles back to 0 and 90. Without
    // one, the form shows the plane's origin with the remembered values.
    if (ellipse != nullptr && ellipse->GetNumDefPts() > 0) {
        const Pt3D p = ellipse->GetPts(0);
        gMajorRadius = ellipse->MajorRadius();
        gMinorRadius = ellipse->MinorRadius();
        gMajorAngle = 0;
        gMinorAngle = 90;
        values[0] = p.x, values[1] = p.y, values[2] = p.z;
    } else {
        const Pt3D o = planeOrigin();
        values[0] = o.x, values[1] = o.y, values[2] = o.z;
    }
    values[3] = gMajorRadius, values[4] = gMajorAngle, values[5] = gMinorRadius, values[6] = gMinorAngle;
    curvetools::loadFields(7, kEllipseLabels, values, kEllipseKinds);
}

void QBLoadConic(ConicClass* conic)
{
    static constexpr unsigned labels[1] = {kRhoLabel};
    static constexpr unsigned char kinds[1] = {QBAR_Length};
    // A conic's own rho is shown but not remembered, so gRho stays what was last typed.
    const double rho = conic != nullptr ? conic->Rho() : gRho;
    curvetools::loadFields(1, labels, &rho, kinds);
}

void QBEllipse(char (*texts)[255], const unsigned char*, unsigned char, short live)
{
    double v[7];
    if (!readFields(texts, 7, v)) return;
    // Radii of no size, or negative ones, would make a degenerate ellipse.
    if (v[3] < 1e-6 || v[5] < 1e-6) {
        SYS_Beep(7);
        return;
    }
    gMajorRadius = v[3], gMajorAngle = v[4], gMinorRadius = v[5], gMinorAngle = v[6];
    // While typing goes on the values are only remembered; geometry changes when the edit is
    // finished.
    if (live != 0) return;
    const Pt3D at(v[0], v[1], v[2]);
    if (EllipseClass* target = ellipseTarget()) {
        // The edit is one undo command: points and parameters recorded first.
        target->DrawAllWindows(4);
        if (undo != nullptr) undo->InitList(text(kUndoEllipse).c_str(), 1);
        target->Undo(UNDO_MISC_DATA, 0);
        if (undo != nullptr) undo->CloseList();
        // All points move by one vector, which keeps the shape: from (1,1,0) to a typed (4,1,0)
        // each shifts by (3,0,0).
        const Pt3D shift = at - target->GetPts(0);
        for (long i = 0; i < target->GetNumDefPts(); ++i) target->SetPts(i, target->GetPts(i) + shift);
        // The axes and radii read below must come from the moved points, hence this Regen as well
        // as the one after the edit.
        target->Regen();
        // The typed radii apply to every form, not only to "Center".
        if (target->m_flags.subType == ELLIPSE_KindCenter) {
            const Pt3D x = target->XAxis().normal(), y = target->YAxis().normal();
            target->SetPts(1, Pt3D(at.x + x.x * gMajorRadius + y.x * gMinorRadius,
                                   at.y + x.y * gMajorRadius + y.y * gMinorRadius,
                                   at.z + x.z * gMajorRadius + y.z * gMinorRadius));
        } else {
            if (std::fabs(target->MajorRadius() - gMajorRadius) > 1e-9) target->MajorRadius(gMajorRadius);
            if (std::fabs(target->MinorRadius() - gMinorRadius) > 1e-9) target->MinorRadius(gMinorRadius);
        }
        target->Regen();
        target->DrawAllWindows(1);
        QBLoadEllipse(target);
        return;
    }
    auto* e = new (std::nothrow) EllipseClass();
    if (e == nullptr) return;
    // With no ellipse being edited, the typed values make a new centre-form one on the current
    // plane, its second point found from the same axes.
    e->XAxis(planeXAxis());
    e->YAxis(planeYAxis());
    e->m_flags.SetSubType(ELLIPSE_KindCenter);
    const Pt3D x = planeXAxis().normal(), y = planeYAxis().normal();
    Pt3D pts[2] = {at, Pt3D(at.x + x.x * gMajorRadius + y.x * gMinorRadius, at.y + x.y * gMajorRadius + y.y * gMinorRadius,
                            at.z + x.z * gMajorRadius + y.z * gMinorRadius)};
    e->AssignPts(pts, 2);
    e->Color(ENT_LineColor());
    e->Regen();
    e->DrawAllWindows(1);
    if (thelist != nullptr) thelist->Insert(e);
    if (undo != nullptr) {
        undo->InitList(text(kUndoEllipse).c_str(), 1);
        e->Undo(UNDO_REMOVE, 0);
        undo->CloseList();
    }
    QBLoadEllipse(e);
}

void QBConic(char (*texts)[255], const unsigned char*, unsigned char, short live)
{
    double rho = 0;
    if (!readFields(texts, 1, &rho)) return;
    // Clamped rather than refused: 0.3 becomes 0.501 and 1 becomes 0.999. The result is kept for
    // later conics even when no conic is being edited.
    gRho = rho < 0.501 ? 0.501 : rho > 0.999 ? 0.999 : rho;
    if (live != 0) return;
    ConicClass* target = conicTarget();
    if (target == nullptr) return;
    // Recorded before the rho and the points change, so the command holds the old state.
    if (undo != nullptr) {
        undo->InitList(text(kUndoRho).c_str(), 1);
        target->Undo(UNDO_MISC_DATA, 0);
        undo->CloseList();
    }
    target->DrawAllWindows(4);
    target->Rho(gRho);
    // Form 3 stores its shoulder as the fourth point, which has to be moved to match the new rho
    // before Regen.
    if (target->m_flags.subType == 3 && target->GetNumDefPts() > 3) target->SetPts(3, target->CalcShld(gRho));
    target->Regen();
    target->DrawAllWindows(1);
}

// ---------------------------------------------------------------- Option-key copies

short CopyCurveOptions(short)
{
    const long state = optionState();
    if (state == -1) {
        PROMPT_Message(5, 0, "");
        return 1;
    }
    if (state == lastCopyID) return 1;
    lastCopyID = state;
    // The hook is out while copies are placed, so the key cannot start a second round inside the
    // first. Both exits below install it again.
    setOptionHook(nullptr);
    if (previousCurve == nullptr || thelist == nullptr || !thelist->Contains(previousCurve)) {
        setOptionHook(CopyCurveOptions);
        return 1;
    }
    PROMPT_Message(4, 0, text(gOption < CONIC_OptionConic2 ? kCopyEllipse : kCopyConic).c_str());
    placeCopies(previousCurve, kUndoEllipse, nullptr);
    setOptionHook(CopyCurveOptions);
    return 1;
}


CurveClass* CONIC_PreviousCurve() { return previousCurve; }
double CONIC_MajorRadius() { return gMajorRadius; }
double CONIC_MinorRadius() { return gMinorRadius; }
double CONIC_Rho() { return gRho; }

// The second function only clears the pointer, which sends CONIC_uio down its null path until the
// palette is built again.
void CONIC_InstallHooks() { POPUP_SetBuilder("CONIC", CONIC_menu, [] { conic_popup = nullptr; }); }
