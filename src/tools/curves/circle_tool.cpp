// The circle and arc tools and their QuickBar forms.
#include "tools/curves/circle_tool.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "base/globals.h"
#include "base/math/geometry_utils.h"
#include "base/math/vector_geometry.h"
#include "base/units.h"
#include "commands/palette.h"
#include "commands/quickbar.h"
#include "commands/tools_palette.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/circle.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "platform/input.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

// Runs the interactive circle and arc tools: picking points with a live preview, typing values in
// the QuickBar, and solving circles tangent to chosen curves. A palette loop picks a method, and
// most methods pass a row of settings to one shared loop, which collects points while a callback
// builds the preview and then puts the finished curve in the document with an undo record. The
// tangent-diameter method instead keeps an array of solutions and shows one at a time until it is
// committed. Each form has a loader that fills the fields and a handler that reads them back in
// the same order. All of them share file-level state, so the hooks, the preview pointer and the
// candidate counters must be reset in the order the code does it.
PopUpClass* cir_popup = nullptr;
PopUpClass* arc_popup = nullptr;

namespace {

using curvetools::differ;
using curvetools::planeNormal;
using curvetools::planeOrigin;
using curvetools::planeXAxis;
using curvetools::prompt;
using curvetools::text;
using curvetools::optionState;
using curvetools::placeCopies;
using curvetools::setOptionHook;

// These numbers are string ids handed to text(), except where a name ends in Mask; kUndoCircle
// labels the undo command for new circles, typed edits and copies alike.
constexpr unsigned kUndoCircle = 147, kCopyCircle = 5719;
constexpr unsigned kNoTangentCircle = 148, kNoTangentCircleTitle = 149;
constexpr unsigned kCircleName = 197, kArcName = 206;
constexpr unsigned kTangentFirst = 186, kTangentSecond = 187, kNoSolution = 188, kNoSolutionTitle = 189;
constexpr unsigned kTangentChoose = 5300;
// The snap filter used alone while curves are picked for tangency.
constexpr short kCurveSnapMask = -3;

// Mode numbers in the point input's user value.
enum : long { kModeCircle = 1, kModeOpposite = 2, kModeArcCenter = 3, kModeTangentArc = 4 };

struct ItemRow {
    short picture;
    unsigned text, help;
    const char* internalName;
};
constexpr ItemRow kCircleItems[] = {
    {7000, 198, 199, "Center Point"},
    {7001, 200, 201, "Opposite Point"},
    {7002, 202, 203, "3-Point"},
    {7003, 204, 205, "Tangent Point"},
};
constexpr ItemRow kArcItems[] = {
    {7004, 207, 208, "Center Point"},
    {7005, 209, 210, "3-Point"},
    {7006, 211, 212, "Tangent Point"},
};

// One point-driven method: points, mode, callback, cursor, instruction,
// alert text and title.
struct MethodRow {
    short points;
    // Copied to the input's userData, where the callbacks read it. Its meaning depends on the
    // callback: with Update3PtCircle, kModeCircle makes a full circle and kModeOpposite an arc.
    long mode;
    DragCallback callback;
    short cursor;
    unsigned instruction, alert, alertTitle;
};

// Tool state, one set for the process.
double curRadius = 1.0;
// Despite the name this holds a diameter: QBLoadCircleD stores twice the radius here, and
// UpdateCircle shows it in the diameter field as soon as the centre is placed.
double gLastRadius = 1.0;
// The curve the Option key copies. It is not owned here, and the centre and opposite-point methods
// set it to null on entry, so a copy does not pick up a circle from an earlier method.
CurveClass* previousCurve = nullptr;
// The Option key state last acted on, so that repeated calls during one hold are ignored.
// TangentOptions puts it back to 0 on release, which makes the next hold count as new.
long lastTangentID = -2;
long lastCopyID = -2;
// The method whose circle the Option key copies: 1 opposite points, 2 centre.
long copyCallerID = 0;
// 1 while Option restricts three-point picks to curves for tangency. Update3PtCircle reads it both
// to choose the prompt and to decide whether a pressed point also records its curve.
short gTangents = 0;
short gDoCircles = 0;
// Points placed so far in the three-point methods, kept outside the input object because
// TangentOptions needs it to choose its message and has no access to that object.
long gCirclePointCt = 0;
// Curves picked for tangency. The three-point methods fill the first free slot and clear all three
// at the first press; the tangent-diameter method uses slots 0 and 1 so that a typed diameter can
// be solved again for the same pair.
EntData* lastSelect[3] = {};
// Solutions for one pair of curves. The one on show is also in the document list; the others
// belong to this array alone and must be deleted from it.
CircleClass* crc_mas[8] = {};
long crc_cnt = 0;
// Counts from 1: the candidate on show is crc_mas[cur_indx - 1], and cur_indx itself is the index
// of the next one to show. 0 means none is on show.
long cur_indx = 0;
// Points at the input object on runMethod's stack, and only while the centre-point method is
// collecting points; it is null at other times, so users must test it.
EVT_DAClass* gDA = nullptr;
// The centre arc whose plane was set once: it keeps that plane, and with
// it its direction of sweep.
const CircleClass* gAxisSetOnce = nullptr;

bool isCircle(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_CIRCLE; }

// The circle the QuickBar edits, or null when there is none or it is of another type. Handlers
// take null to mean that a new circle should be made from the typed values.
CircleClass* circleTarget()
{
    EntData* e = QBAR_ModifyEnt(1);
    return isCircle(e) ? static_cast<CircleClass*>(e) : nullptr;
}

// The document's own entity only: a remembered pointer is used only while
// the entity is still in the document.
EntData* stillThere(EntData* e) { return e != nullptr && thelist != nullptr && thelist->Contains(e) ? e : nullptr; }

void buildPalette(PopUpClass** out, short parentItem, unsigned name, const ItemRow* rows, size_t count)
{
    auto* palette = new PopUpClass(kRowPaletteKind, POPUP_SKINNED, PopUpClass::OtherTools, 1, 100, 100);
    palette->SetGeometry1D(PopUpClass::OneRow, kToolsItemWidth, kToolsItemHeight);
    palette->SetMenuHierarchy(kToolsPaletteId, parentItem, parentItem);
    palette->SetName(text(name).c_str());
    for (size_t i = 0; i < count; ++i)
        palette->AddItemPict(rows[i].picture, text(rows[i].text).c_str(), text(rows[i].help).c_str(),
                             rows[i].internalName);
    // A palette that cannot be created leaves *out null. runTool accepts that and calls the method
    // with option 0.
    if (palette->Create(0) == 0) {
        delete palette;
        palette = nullptr;
    }
    *out = palette;
}

double defaultLength()
{
    // 10 millimetres and 1 centimetre are the same length, so both metric settings start with the
    // same size; other units use 1.0 without conversion.
    const short unit = UNIT_GetDefUnits();
    if (unit == UNIT_Millimeter) return UNIT_ConvertFrom(10, UNIT_Millimeter);
    if (unit == UNIT_Centimeter) return UNIT_ConvertFrom(1, UNIT_Centimeter);
    return 1.0;
}

// Reads n fields with "%lf"; a field that does not parse refuses the entry
// with a beep.
bool readFields(char (*texts)[255], int n, double* out)
{
    // Parsing stops at the first bad field and leaves the later outputs unset, so callers must
    // drop the values when this returns false. "%lf" reads a leading number and ignores what
    // follows it, so "12 abc" counts as 12.
    for (int i = 0; i < n; ++i)
        if (std::sscanf(texts[i], "%lf", &out[i]) != 1) {
            SYS_Beep(7);
            return false;
        }
    return true;
}

void load(int n, const unsigned* labels, const double* values, const unsigned char* kinds)
{
    // Room for ten labels, so n must not exceed 10; the largest form here has nine fields. Longer
    // label texts are cut to 254 characters.
    char texts[10][255];
    for (int i = 0; i < n; ++i) std::snprintf(texts[i], 255, "%s", text(labels[i]).c_str());
    QBAR_Load(static_cast<unsigned char>(n), texts, values, kinds);
}

// A typed change of a circle in place, undoable as one command: its points
// and its circle data are recorded first.
void beginEdit(CircleClass* circle)
{
    // The circle is erased while it still has its old geometry, and its data is recorded before
    // anything changes. Call this before the first setter and pair it with endEdit, which closes
    // the undo list and redraws.
    circle->DrawAllWindows(0);
    if (undo != nullptr) undo->InitList(text(kUndoCircle).c_str(), 1);
    circle->Undo(UNDO_MISC_DATA, 0);
}
void endEdit(CircleClass* circle)
{
    if (undo != nullptr) undo->CloseList();
    circle->Regen();
    circle->DrawAllWindows(1);
}

// A new circle from typed values: drawn, inserted, one undo command.
void commitTyped(CircleClass* circle)
{
    // Unlike AddCircle, this draws the circle itself, since a typed circle has had no preview on
    // screen. The document list holds the circle afterwards, so the caller must not delete it.
    circle->Color(ENT_LineColor());
    circle->Regen();
    circle->DrawAllWindows(1);
    if (thelist != nullptr) thelist->Insert(circle);
    if (undo != nullptr) {
        undo->InitList(text(kUndoCircle).c_str(), 1);
        circle->Undo(UNDO_REMOVE, 0);
        undo->CloseList();
    }
    previousCurve = circle;
}

Pt3D rotated(const Pt3D& p, const Pt3D& centre, const Pt3D& axis, double degrees)
{
    return CircleRotation(centre, axis, degrees).Apply(p);
}

// A copy of the method's last circle: the user's pen width, the bar's fields.
void finishCircleCopy(CurveClass* copy)
{
    // copyCallerID decides which form is refilled, as the fields must match the handler that the
    // running method activated: 1 loads a point and a vector, 2 a centre and a diameter.
    copy->m_flags.pen.SetWidth(ENT_State().linePen.GetWidth());
    auto* circle = static_cast<CircleClass*>(copy);
    if (copyCallerID == 1) QBLoadCircleOpposite(circle);
    if (copyCallerID == 2) QBLoadCircleD(circle);
}

// Option held while the centre or opposite-point method waits for its first
// point: each click places a copy of the last circle, its centre or first
// point at the click.
short CopyCircleOptions(short)
{
    const long state = optionState();
    if (state == -1) {
        PROMPT_Message(5, 0, "");
        return 1;
    }
    // State 0 means nothing to do, and a state equal to the last one belongs to a hold that has
    // already been handled.
    if (state == 0 || state == lastCopyID) return 1;
    lastCopyID = state;
    // The hook is taken out while copies are being placed, so that another Option event does not
    // start a second run inside the first; it is put back afterwards.
    setOptionHook(nullptr);
    PROMPT_Message(4, 0, text(kCopyCircle).c_str());
    placeCopies(previousCurve, kUndoCircle, finishCircleCopy);
    setOptionHook(CopyCircleOptions);
    return 1;
}

// The common frame of the point-driven methods.
void runMethod(const MethodRow& m, bool threePoint)
{
    // One pass makes one curve, and the loop goes on until another option is chosen. The Option
    // hook is set again on each pass because UpdateCircle removes it once the first point is down.
    while (NewOption == 0) {
        if (!threePoint && (m.mode == kModeCircle || m.mode == kModeOpposite)) setOptionHook(CopyCircleOptions);
        EVT_SetSarnixCursor(m.cursor);
        prompt(text(m.instruction));
        if (threePoint) gCirclePointCt = 0;
        EVT_DAClass input(m.points, m.points);
        input.markPts = 0;
        input.dragCB = m.callback;
        input.userData = m.mode;
        if (m.mode == kModeCircle && !threePoint) gDA = &input;
        input.GetPlanarPoints(1);
        gDA = nullptr;
        auto* preview = static_cast<CircleClass*>(input.previewEnt);
        // Taking the preview out of the input makes this function its owner. From here it either
        // goes into the document through AddCircle or is deleted.
        input.previewEnt = nullptr;
        // The marker is compared by address. Left in place, it could match a later preview
        // allocated at the same address, which would then be treated as if its plane had already
        // been set.
        if (gAxisSetOnce == preview) gAxisSetOnce = nullptr;
        // The user left the method in mid-input, so the unfinished preview is erased and deleted.
        // A three-point preview with fewer than three points has not been drawn, so it needs no
        // erasing.
        if (NewOption != 0) {
            if (preview != nullptr && (!threePoint || preview->GetNumDefPts() > 2)) preview->DrawAllWindows(0);
            delete preview;
            continue;
        }
        if (preview != nullptr) preview->Color(ENT_LineColor());
        // AddCircle refuses a null preview or one without points, as when the clicks coincide. The
        // preview is then still owned here, so it is deleted before the alert.
        if (AddCircle(preview) == 0) {
            delete preview;
            SYS_AlertDialog(1, text(m.alert).c_str(), text(m.alertTitle).c_str());
        }
    }
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(nullptr);
    QBAR_Activate(nullptr, 1);
    EVT_SetSarnixCursor(kToolCursor);
}

// Runs the chosen method again and again until NewOption stays set. CheckNewOption runs after each
// method returns and before the loop tests the flag again, so a change within this palette can be
// dealt with there.
void runTool(PopUpClass* palette, void (*method)(short option))
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
    while (NewOption == 0) {
        short option = 0, sub = 0;
        if (palette != nullptr) palette->GetCurOption(&option, &sub);
        method(option);
        if (palette != nullptr) palette->CheckNewOption();
    }
}

// Forgets a preview that is not kept.
void dropPreview(EVT_DAClass* input, CircleClass* preview)
{
    // Both remembered pointers are cleared before the delete. Otherwise the input would keep a
    // dangling preview, and a new circle at the same address would inherit the set-once plane.
    if (gAxisSetOnce == preview) gAxisSetOnce = nullptr;
    if (input != nullptr && input->previewEnt == preview) input->previewEnt = nullptr;
    delete preview;
}

// The preview of a three-point method, made on first need (null when it
// could not be).
CircleClass* previewOf(EVT_DAClass* input)
{
    auto* preview = static_cast<CircleClass*>(input->previewEnt);
    return preview != nullptr ? preview : SetNewCircle(input);
}

// The preview takes the three points (its old image erased first unless
// the window is being repainted) and its plane from them.
void givePoints(CircleClass* preview, Pt3D* pts, short reason)
{
    // The old image has to go while the preview still has its old points, since after AssignPts it
    // could no longer be drawn in the same place.
    if (preview->GetNumDefPts() > 0 && reason != kDragRepaint) preview->DrawAllWindows(-2);
    preview->AssignPts(pts, 3);
    SetCircleNormal(preview, pts);
}

// The centre of a circle for the three-point QuickBar form: the circle's
// points, or the plane origin three times.
void pointsOr(CircleClass* circle, int n, double* values)
{
    // Point i fills values[3i] to values[3i + 2], so the array needs 3n entries. Missing points
    // take the plane origin: a circle with two points fills entries 0 to 5 from them and 6 to 8
    // from the origin.
    for (int i = 0; i < n; ++i) {
        const Pt3D p = circle != nullptr && circle->GetNumDefPts() > i ? circle->GetPts(i) : planeOrigin();
        values[3 * i] = p.x, values[3 * i + 1] = p.y, values[3 * i + 2] = p.z;
    }
}

} // namespace

// ---------------------------------------------------------------- palettes and tools

void CIRCLE_menu() { buildPalette(&cir_popup, TOOLS_Circle, kCircleName, kCircleItems, std::size(kCircleItems)); }

// Also sets curRadius, which the circle tools share, so building this palette resets the default
// size for both tools.
void ARC_menu()
{
    buildPalette(&arc_popup, TOOLS_Arc, kArcName, kArcItems, std::size(kArcItems));
    curRadius = defaultLength();
}

// The lambda captures nothing, as it must in order to convert to the plain function pointer that
// runTool takes.
void CIRCLE_uio()
{
    runTool(cir_popup, [](short option) {
        switch (option) {
        case CIRCLE_OptionCenter: CIRUIO_circle2pt(); break;
        case CIRCLE_OptionOpposite: CIRUIO_circleOpposite(); break;
        case CIRCLE_OptionThreePoint: CIRUIO_circle3pt(1); break;
        case CIRCLE_OptionTangent: CIRUIO_circleTangent(); break;
        default: EVT_NotImplementedYet(); break;
        }
    });
}

void ARC_uio()
{
    runTool(arc_popup, [](short option) {
        switch (option) {
        case ARC_OptionCenter: CIRUIO_arcCenter(); break;
        case ARC_OptionThreePoint: CIRUIO_circle3pt(0); break;
        case ARC_OptionTangent: CIRUIO_arcTangent(); break;
        default: EVT_NotImplementedYet(); break;
        }
    });
}

void CIRUIO_circle2pt()
{
    QBLoadCircleD(nullptr);
    QBAR_Activate(QBCircleCenterOn, 1);
    previousCurve = nullptr;
    copyCallerID = 2;
    // The row reads: two points, mode, callback, cursor 85, instruction 168, alert 166 and alert
    // title 169. The last argument, false, allows the Option copy hook and makes this input
    // reachable through gDA.
    runMethod({2, kModeCircle, UpdateCircle, 85, 168, 166, 169}, false);
}

void CIRUIO_circleOpposite()
{
    QBLoadCircleOpposite(nullptr);
    QBAR_Activate(QBCircleOpposite, 1);
    previousCurve = nullptr;
    copyCallerID = 1;
    runMethod({2, kModeOpposite, UpdateCircle, 83, 165, 166, 167}, false);
}

// doCircles chooses between a full circle and an arc through three points. The arc passes
// kModeOpposite, which SetNewCircle turns into the three-point arc kind and Update3PtCircle into
// the arc prompts and solver flag.
void CIRUIO_circle3pt(short doCircles)
{
    QBLoad3PtCircle(nullptr);
    QBAR_Activate(QBCircle3Pts, 1);
    // Tangent picking starts switched off and is cleared again on the way out, so that an Option
    // key still held when the method ends does not affect the next one.
    gTangents = 0;
    gDoCircles = doCircles;
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(TangentOptions);
    if (doCircles != 0)
        runMethod({3, kModeCircle, Update3PtCircle, 80, 180, 182, 184}, true);
    else
        runMethod({3, kModeOpposite, Update3PtCircle, 77, 181, 183, 185}, true);
    gTangents = 0;
}

void CIRUIO_arcCenter()
{
    QBLoadArcCenter(nullptr, nullptr);
    QBAR_Activate(QBArcCenter, 1);
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(nullptr);
    QBAR_SetCurrentEdit(QBAR_ModifyEnt(1) != nullptr ? 3 : 0);
    runMethod({3, kModeArcCenter, UpdateArcCenter, 74, 192, 193, 194}, false);
}

// Shares Update3PtCircle with the three-point methods, but its mode skips the tangency solvers:
// the second point is the handle that gives the starting direction, not a point to be touched.
void CIRUIO_arcTangent()
{
    QBLoadArcTangent(nullptr);
    QBAR_Activate(QBArcTangent, 1);
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(nullptr);
    runMethod({3, kModeTangentArc, Update3PtCircle, 88, 195, 193, 196}, true);
}

// Returns 1 once the document list has the curve, and 0 when the curve is null or has no points,
// in which case the caller still owns it. It does not draw, so the curve must already be on
// screen.
short AddCircle(CurveClass* curve)
{
    if (curve == nullptr || curve->GetNumDefPts() == 0) return 0;
    if (thelist != nullptr) thelist->Insert(curve);
    curve->Regen();
    QBAR_Hilite(curve);
    if (undo != nullptr) {
        undo->InitList(text(kUndoCircle).c_str(), 1);
        // Recorded as a removal because that is what undoing a creation has to do.
        curve->Undo(UNDO_REMOVE, 0);
        undo->CloseList();
    }
    previousCurve = curve;
    return 1;
}

// ---------------------------------------------------------------- previews

CircleClass* SetNewCircle(EVT_DAClass* input)
{
    // Indexed by the mode in userData, so 1 gives the three-point circle, 2 the three-point arc, 3
    // the centre arc and 4 the tangent arc. Entry 0 is a filler; the range check below keeps other
    // modes from reading outside the table.
    static constexpr unsigned char kKinds[] = {0, CIRCLE_KindThreePoint, CIRCLE_KindThreePointArc,
                                               CIRCLE_KindCenterArc, CIRCLE_KindTangentArc};
    auto* circle = new (std::nothrow) CircleClass();
    if (circle == nullptr) return nullptr;
    circle->Color(0, 0, 0);
    if (input->userData >= 1 && input->userData <= 4) circle->m_flags.SetSubType(kKinds[input->userData]);
    // The cast selects the overload that takes a short. A bare 0 would convert equally well to a
    // null pointer and make the call ambiguous.
    QBAR_Hilite(static_cast<short>(0));
    Pt3D axes[3];
    // A circle started on a face takes that face's axes; otherwise it takes the normal of the
    // working plane.
    if (SmartCursor != nullptr && SmartCursor->GetCurSnapType() == SK_OnFace && SmartCursor->GetFaceAxis(axes) != 0)
        circle->SetAxis(axes);
    else
        circle->SetAxis(planeNormal());
    input->previewEnt = circle;
    return circle;
}

// Gives the circle the plane through its three points. Collinear points define no plane, so the
// present normal is kept then, and also when the computed normal is practically zero.
void SetCircleNormal(CircleClass* circle, Pt3D* pts)
{
    Pt3D n = circle->Normal();
    if (V3Colinear(pts[0], pts[1], pts[2]) == 0) {
        const Pt3D candidate = ((pts[1] - pts[0]) ^ (pts[2] - pts[0])).normal();
        if (std::fabs(candidate.x) + std::fabs(candidate.y) + std::fabs(candidate.z) > 1e-6) n = candidate;
    }
    // The cross product changes sign when the end point crosses the line from centre to start.
    // With centre (0,0,0) and start (1,0,0), end (0,1,0) gives normal (0,0,1) and end (0,-1,0)
    // gives (0,0,-1). The dot product is then -1, so the first frame is kept and the sweep does
    // not reverse. A really different plane still replaces it.
    if (circle->SubKind() == CIRCLE_KindCenterArc && gAxisSetOnce == circle) {
        const double d = curvetools::dot(circle->Normal(), n);
        if (d > 0.9999 || d < -0.9999) return;
    }
    gAxisSetOnce = circle;
    Pt3D frame[3];
    GEOMU_AxisFromNormal(n, &frame[0], &frame[1]);
    frame[2] = n;
    circle->SetAxis(frame);
}

// Preview callback for the two-point methods. A press changes the prompt, a move rebuilds the
// preview from the first point and the cursor, and a repaint redraws it without erasing. Returns 0
// without an input or when the circle cannot be allocated, and 1 otherwise.
short UpdateCircle(EVT_DAClass* input, Pt3D point, short reason)
{
    if (input == nullptr) return 0;
    const long mode = input->userData;
    if (reason == kDragPress) {
        if (mode == kModeOpposite) {
            prompt(text(163));
        } else {
            prompt(text(164));
            const Pt3D first = input->GetPts(0);
            const double values[4] = {first.x, first.y, first.z, gLastRadius};
            static constexpr unsigned labels[4] = {134, 135, 136, 137};
            static constexpr unsigned char kinds[4] = {QBAR_PointX, QBAR_PointY, QBAR_PointZ, QBAR_Length};
            load(4, labels, values, kinds);
            QBAR_SetCurrentEdit(3);
        }
    }
    if (reason == kDragHover && input->numPts == 0) return 1;
    auto* preview = static_cast<CircleClass*>(input->previewEnt);
    if (preview == nullptr) {
        preview = new (std::nothrow) CircleClass();
        if (preview == nullptr) return 0;
        preview->Color(0, 0, 0);
        preview->m_flags.SetSubType(mode == kModeCircle ? CIRCLE_KindCenter : CIRCLE_KindOpposite);
        EVT_SetSarnixCursor(mode == kModeCircle ? 86 : 84);
        Pt3D axes[3];
        if (SmartCursor != nullptr && SmartCursor->GetCurSnapType() == SK_OnFace &&
            SmartCursor->GetFaceAxis(axes) != 0)
            preview->SetAxis(axes);
        else
            preview->SetAxis(planeNormal());
        QBAR_Hilite(static_cast<short>(0));
        input->previewEnt = preview;
    }
    // Once a first point is down, Option no longer means copying the last circle; runMethod sets
    // the hook again for the next one.
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(nullptr);
    const Pt3D first = input->GetPts(0);
    // A cursor within 1e-5 of the first point would give a circle of no size, so the preview keeps
    // its last shape and is redrawn only on a repaint.
    if ((point - first).length() > 1e-5 && preview->Radius() != 0) {
        if (preview->GetNumDefPts() > 0 && reason != kDragRepaint) preview->DrawAllWindows(-2);
        Pt3D pts[2] = {first, point};
        preview->AssignPts(pts, 2);
        preview->Regen();
        preview->DrawAllWindows(2);
        if (mode == kModeCircle)
            QBLoadCircleD(preview);
        else
            QBLoadCircleOpposite(preview);
    } else if (reason == kDragRepaint && preview->GetNumDefPts() > 0) {
        preview->DrawAllWindows(2);
    }
    return 1;
}

// Preview callback for the three-point circle, the three-point arc and the tangent arc. Nothing is
// drawn until two points are placed; from then on the cursor serves as the third point.
short Update3PtCircle(EVT_DAClass* input, Pt3D point, short reason)
{
    if (input == nullptr) return 0;
    const long mode = input->userData;
    const long c = input->numPts;
    if (reason == kDragPress) {
        // The first press of a new circle forgets the curves of the previous one. This has to come
        // before the snap curve is stored below, or that curve would be lost.
        if (c == 1) lastSelect[0] = lastSelect[1] = lastSelect[2] = nullptr;
        gCirclePointCt = c;
        unsigned id = 0;
        if (mode == kModeCircle) id = c == 1 ? (gTangents ? 170 : 171) : (gTangents ? 172 : 173);
        if (mode == kModeOpposite) id = c == 1 ? (gTangents ? 174 : 175) : (gTangents ? 176 : 177);
        if (mode == kModeTangentArc) id = c == 1 ? 178 : 179;
        if (c >= 1 && c <= 2) prompt(text(id));
        if (gTangents != 0 && SmartCursor != nullptr && SmartCursor->GetSnapCurve() != nullptr)
            for (EntData*& slot : lastSelect)
                if (slot == nullptr) {
                    slot = SmartCursor->GetSnapCurve();
                    break;
                }
    }
    if (reason == kDragHover && c == 0) return 1;
    if (c <= 1) {
        EVT_SetSarnixCursor(mode == kModeCircle ? 81 : mode == kModeOpposite ? 78 : 89);
        return 1;
    }
    CircleClass* preview = previewOf(input);
    if (preview == nullptr) return 0;
    Pt3D pts[3] = {input->GetPts(0), input->GetPts(1), point};
    if (!differ(pts[1], point) || !differ(pts[0], pts[1])) {
        if (reason == kDragRepaint && preview->GetNumDefPts() > 0) preview->DrawAllWindows(2);
        return 1;
    }
    EVT_SetSarnixCursor(mode == kModeCircle ? 82 : mode == kModeOpposite ? 79 : 90);
    givePoints(preview, pts, reason);
    if (mode == kModeCircle || mode == kModeOpposite) {
        EntData* curves[3] = {};
        int n = 0;
        // Closes up the gaps, so that n is the number of points that must be tangent. The solver
        // depends on that count, and with n at 0 the plain circle through the three points stays.
        for (EntData* e : lastSelect)
            if (e != nullptr) curves[n++] = e;
        const short arc = mode == kModeOpposite ? 1 : 0;
        CircleClass* made = nullptr;
        if (n == 3) made = CIRCLE_3Tangents(curves, pts, arc);
        if (n == 2)
            made = CIRCLE_2TanPtOn(static_cast<CurveClass*>(curves[0]), static_cast<CurveClass*>(curves[1]), pts, arc);
        if (n == 1) made = CIRCLE_1Tangent(curves[0], pts, arc);
        // A solver result replaces the plain preview, and the old one is released before the input
        // points to the new one. When the solver finds nothing, the plain preview is shown
        // instead.
        if (made != nullptr) {
            dropPreview(input, preview);
            preview = made;
            preview->Color(0, 0, 0);
            input->previewEnt = preview;
        }
    }
    if (preview->Regen() != 0) {
        preview->DrawAllWindows(2);
        if (mode == kModeTangentArc)
            QBLoadArcTangent(preview);
        else
            QBLoad3PtCircle(preview);
    } else {
        // Points that give no valid curve drop the preview, and the next usable move makes a new
        // one. If the method ends at this point, runMethod finds no preview and shows its alert.
        dropPreview(input, preview);
    }
    return 1;
}

// Preview callback for the centre arc: point 0 is the centre, point 1 the start and the cursor the
// end. With only the centre placed, it loads that centre into the form and puts the edit on the
// radius.
short UpdateArcCenter(EVT_DAClass* input, Pt3D point, short reason)
{
    if (input == nullptr) return 0;
    const long c = input->numPts;
    if (reason != kDragHover) {
        if (c == 1) prompt(text(190));
        if (c == 2) prompt(text(191));
    }
    if (reason == kDragHover && c == 0) return 1;
    if (c <= 1) {
        EVT_SetSarnixCursor(75);
        QBAR_SetCurrentEdit(3);
        Pt3D centre = input->GetPts(0);
        QBLoadArcCenter(nullptr, &centre);
        return 1;
    }
    CircleClass* preview = previewOf(input);
    if (preview == nullptr) return 0;
    Pt3D pts[3] = {input->GetPts(0), input->GetPts(1), point};
    if (!differ(pts[1], point) || !differ(pts[0], pts[1])) {
        if (reason == kDragRepaint) {
            if (preview->GetNumDefPts() > 0) preview->DrawAllWindows(2);
        } else {
            // Made anew on the next move off the start point.
            if (preview->GetNumDefPts() > 0) preview->DrawAllWindows(-2);
            dropPreview(input, preview);
        }
        return 1;
    }
    EVT_SetSarnixCursor(76);
    givePoints(preview, pts, reason);
    if (preview->Regen() != 0) {
        preview->DrawAllWindows(2);
        QBLoadArcCenter(preview, nullptr);
    }
    return 1;
}

// ---------------------------------------------------------------- tangent picks and the tangent circle

short TangentOptions(short)
{
    if (globals == nullptr) return 0;
    const long state = globals->keyState[GlobalClass::optionKeyState];
    // State -1 is the release: tangent picking ends, the message is cleared and the normal snap
    // masks return.
    if (state == -1) {
        gTangents = 0;
        PROMPT_Message(5, 0, "");
        lastTangentID = 0;
        if (SmartCursor != nullptr) SmartCursor->UpdateInternalMasks();
        return 0;
    }
    if (state != 0 && state != lastTangentID) {
        lastTangentID = state;
        gTangents = 1;
        if (SmartCursor != nullptr) SmartCursor->SetMaskOnOnly(kCurveSnapMask, 0);
        // The three messages for each tool are numbered in a row, so the clamp keeps the id within
        // its group. Drawing an arc with one point placed gives 160 + 1 = 161.
        const long k = gCirclePointCt < 0 ? 0 : gCirclePointCt > 2 ? 2 : gCirclePointCt;
        PROMPT_Message(4, 0, text(static_cast<unsigned>((gDoCircles != 0 ? 157 : 160) + k)).c_str());
        return 2;
    }
    return 0;
}

// Waits until a usable curve is clicked. Returns 0 only when another option was chosen, so callers
// can simply continue to a loop that tests NewOption; curve and point are then left untouched.
short GetOneCurve(EntData** curve, Pt3D* point)
{
    if (SmartCursor != nullptr) SmartCursor->SetMaskOnOnly(kCurveSnapMask, 0);
    short result = 0;
    while (NewOption == 0) {
        EVT_DAClass input(1, 1);
        input.markPts = 0;
        input.GetModelPoints(1);
        if (NewOption != 0) break;
        EntData* hit = SmartCursor != nullptr ? SmartCursor->GetSnapCurve() : nullptr;
        // When nothing is snapped after the click, the curve recorded at the press is used. A hit
        // of another class is passed over and the user picks again.
        if (hit == nullptr) hit = input.downSnapCurve;
        if (hit != nullptr && hit->ClassType() == 1 && input.numPts > 0) {
            *curve = hit;
            *point = input.GetPts(0);
            result = 1;
            break;
        }
    }
    // Both ways out of the loop pass here, so the curve-only snap filter does not outlast the
    // pick.
    if (SmartCursor != nullptr) SmartCursor->UpdateInternalMasks();
    return result;
}

// Commits the candidate on show and deletes the rest, then empties the set. With cur_indx at 2 and
// four candidates, crc_mas[1] is kept and numbers 0, 2 and 3 are deleted. Does nothing when the
// set is empty, so it can be called before each new solution and again on exit.
void DeleteTangentCircleData()
{
    for (long i = 0; i < crc_cnt; ++i) {
        CircleClass* candidate = crc_mas[i];
        crc_mas[i] = nullptr;
        if (candidate == nullptr) continue;
        if (i == cur_indx - 1) {
            // The shown candidate is already in the list without an undo record. AddCircle inserts
            // it again, so it is taken out first to avoid a double entry.
            if (thelist != nullptr) thelist->Remove(candidate);
            AddCircle(candidate);
        } else {
            delete candidate;
        }
    }
    crc_cnt = 0;
    cur_indx = 0;
}

// Shows the next candidate when Option is released, one step per press. With two candidates and
// cur_indx at 1, it takes crc_mas[0] out, shows crc_mas[1] and leaves 2; the next release wraps to
// crc_mas[0] and leaves 1.
short ChooseTangentCircleOptionCallback(short key)
{
    if (key != 0 || globals == nullptr || globals->keyState[GlobalClass::optionKeyState] != -1 || crc_cnt <= 0)
        return 1;
    if (cur_indx >= 1 && crc_mas[cur_indx - 1] != nullptr) {
        crc_mas[cur_indx - 1]->DrawAllWindows(0);
        // Taking the old candidate out before inserting the next keeps at most one of them in the
        // document, which DeleteTangentCircleData relies on when it deletes the others.
        if (thelist != nullptr) thelist->Remove(crc_mas[cur_indx - 1]);
    }
    if (cur_indx >= crc_cnt) cur_indx = 0;
    if (CircleClass* next = crc_mas[cur_indx]; next != nullptr && next->GetNumDefPts() > 0) {
        if (thelist != nullptr) thelist->Insert(next);
        next->Regen();
        next->DrawAllWindows(1);
        QBAR_Hilite(next);
    }
    ++cur_indx;
    return 1;
}

void CIRUIO_circleTangent()
{
    QBLoadTangentDiameter(nullptr);
    QBAR_Activate(QBTangentDiameter, 1);
    lastSelect[0] = lastSelect[1] = nullptr;
    prompt(text(kTangentFirst));
    while (NewOption == 0) {
        EVT_SetSarnixCursor(22);
        EntData* first = nullptr;
        EntData* second = nullptr;
        Pt3D p1, p2;
        if (GetOneCurve(&first, &p1) == 0) continue;
        // From the first pick until the new solutions are ready, Option must not step through the
        // previous set, so the hook is removed.
        if (globals != nullptr) globals->SetExecuteWhenOptionHit(nullptr);
        EVT_SetSarnixCursor(23);
        prompt(text(kTangentSecond));
        if (GetOneCurve(&second, &p2) == 0) continue;
        // The result of the previous pair is committed here, after both new picks succeeded and
        // before the solver overwrites the array.
        DeleteTangentCircleData();
        cur_indx = 1;
        EntData* curves[2] = {first, second};
        const Pt3D middle((p1.x + p2.x) / 2, (p1.y + p2.y) / 2, (p1.z + p2.z) / 2);
        CIRCLE_2Tangents_variants(curRadius, curves, middle, 0, crc_mas, &crc_cnt);
        // crc_mas has eight slots and later loops use this count as their bound.
        if (crc_cnt > 8) crc_cnt = 8;
        for (long i = 0; i < crc_cnt; ++i)
            if (crc_mas[i] != nullptr) crc_mas[i]->Color(ENT_LineColor());
        if (crc_cnt > 0 && crc_mas[0] != nullptr && crc_mas[0]->GetNumDefPts() > 0) {
            if (thelist != nullptr) thelist->Insert(crc_mas[0]);
            crc_mas[0]->Regen();
            crc_mas[0]->DrawAllWindows(1);
            QBAR_Hilite(crc_mas[0]);
        } else if (crc_cnt == 0) {
            SYS_AlertDialog(1, text(kNoSolution).c_str(), text(kNoSolutionTitle).c_str());
        }
        if (globals != nullptr) globals->SetExecuteWhenOptionHit(ChooseTangentCircleOptionCallback);
        prompt(text(kTangentChoose));
        // Stored only after solving, so that a diameter typed from now on refers to the pair whose
        // circle is on show.
        lastSelect[0] = first;
        lastSelect[1] = second;
    }
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(nullptr);
    // The candidate on show stays, committed with its undo command.
    DeleteTangentCircleData();
    QBAR_Activate(nullptr, 1);
    EVT_SetSarnixCursor(kToolCursor);
}

// ---------------------------------------------------------------- QuickBar loaders

void QBLoadCircleD(CircleClass* circle)
{
    static constexpr unsigned labels[4] = {134, 135, 136, 137};
    static constexpr unsigned char kinds[4] = {QBAR_PointX, QBAR_PointY, QBAR_PointZ, QBAR_Length};
    const bool has = circle != nullptr && circle->GetNumDefPts() > 0;
    const Pt3D c = has ? circle->GetPts(0) : planeOrigin();
    // The field holds a diameter, while curRadius and the circle hold radii; QBCircleCenterOn
    // halves it again. A radius of 5 is shown as 10.
    const double d = has ? 2 * circle->Radius() : 2 * curRadius;
    const double values[4] = {c.x, c.y, c.z, d};
    gLastRadius = d;
    load(4, labels, values, kinds);
    QBAR_SetCurrentEdit(3);
}

// The second point is shown as an offset from the first: points (1,2,0) and (5,2,0) load as 1, 2,
// 0 and 4, 0, 0. QBCircleOpposite adds the two again.
void QBLoadCircleOpposite(CircleClass* circle)
{
    static constexpr unsigned labels[6] = {134, 135, 136, 150, 151, 152};
    static constexpr unsigned char kinds[6] = {QBAR_PointX,  QBAR_PointY,  QBAR_PointZ,
                                               QBAR_VectorX, QBAR_VectorY, QBAR_VectorZ};
    const bool has = circle != nullptr && circle->GetNumDefPts() > 1;
    const Pt3D p0 = has ? circle->GetPts(0) : planeOrigin();
    const Pt3D d = has ? circle->GetPts(1) - p0 : Pt3D();
    const double values[6] = {p0.x, p0.y, p0.z, d.x, d.y, d.z};
    load(6, labels, values, kinds);
}

void QBLoad3PtCircle(CircleClass* circle)
{
    static constexpr unsigned labels[9] = {138, 139, 140, 141, 142, 143, 144, 145, 146};
    static constexpr unsigned char kinds[9] = {QBAR_PointX, QBAR_PointY, QBAR_PointZ, QBAR_PointX, QBAR_PointY,
                                               QBAR_PointZ, QBAR_PointX, QBAR_PointY, QBAR_PointZ};
    double values[9];
    pointsOr(circle, 3, values);
    load(9, labels, values, kinds);
}

// Three cases: a circle shows its own values, a centre alone shows that point with default radius
// and a full turn, and neither shows the plane origin. The last field is the sweep, not the end
// angle.
void QBLoadArcCenter(CircleClass* circle, Pt3D* centre)
{
    static constexpr unsigned labels[6] = {134, 135, 136, 153, 154, 155};
    static constexpr unsigned char kinds[6] = {QBAR_PointX, QBAR_PointY, QBAR_PointZ,
                                               QBAR_Length, QBAR_Angle,  QBAR_Angle};
    double values[6];
    if (circle != nullptr) {
        const Pt3D c = circle->GetPts(0);
        values[0] = c.x, values[1] = c.y, values[2] = c.z;
        values[3] = circle->Radius(), values[4] = circle->StartAngle(), values[5] = circle->Angle();
    } else {
        const Pt3D c = centre != nullptr ? *centre : planeOrigin();
        values[0] = c.x, values[1] = c.y, values[2] = c.z;
        values[3] = defaultLength(), values[4] = 0, values[5] = 360;
    }
    load(6, labels, values, kinds);
    QBAR_SetCurrentEdit(circle != nullptr || centre != nullptr ? 3 : 0);
}

void QBLoadArcTangent(CircleClass* circle)
{
    static constexpr unsigned labels[7] = {134, 135, 136, 154, 150, 151, 152};
    static constexpr unsigned char kinds[7] = {QBAR_PointX, QBAR_PointY,  QBAR_PointZ, QBAR_Angle,
                                               QBAR_VectorX, QBAR_VectorY, QBAR_VectorZ};
    double values[7] = {};
    if (circle != nullptr && circle->GetNumDefPts() > 2) {
        const Pt3D p0 = circle->GetPts(0), p1 = circle->GetPts(1), p2 = circle->GetPts(2);
        values[0] = p0.x, values[1] = p0.y, values[2] = p0.z;
        // The angle at the start point between the circle's X axis and the handle, measured about
        // its normal. QBArcTangent rotates by the same angle to rebuild the handle.
        values[3] = V3_3PtAngle(p0 + circle->XAxis(), p0, p1, circle->Normal());
        values[4] = p2.x - p0.x, values[5] = p2.y - p0.y, values[6] = p2.z - p0.z;
    } else {
        const Pt3D o = planeOrigin();
        values[0] = o.x, values[1] = o.y, values[2] = o.z;
    }
    load(7, labels, values, kinds);
    QBAR_SetCurrentEdit(3);
}

void QBLoadTangentDiameter(CircleClass* circle)
{
    static constexpr unsigned labels[1] = {137};
    static constexpr unsigned char kinds[1] = {QBAR_Length};
    const double d = circle != nullptr ? 2 * circle->Radius() : 2 * curRadius;
    // Loading the form also sets the radius used for the next solution, so showing an existing
    // circle makes its size the current one. With no circle the value is unchanged.
    curRadius = d / 2;
    load(1, labels, &d, kinds);
}

// ---------------------------------------------------------------- QuickBar handlers

void QBCircleCenterOn(char (*texts)[255], const unsigned char*, unsigned char, short live)
{
    double v[4];
    if (!readFields(texts, 4, v)) return;
    // A diameter of no size, or a negative one, makes no circle.
    if (v[3] < 1e-6) {
        // A diameter near zero is ignored silently, while a negative one such as -5 also beeps.
        if (std::fabs(v[3]) >= 1e-6) SYS_Beep(7);
        return;
    }
    // The radius is stored even for a live change, so later circles start from it; the document
    // itself changes only once the entry is final.
    curRadius = v[3] / 2;
    if (live != 0) return;
    const Pt3D centre(v[0], v[1], v[2]);
    CircleClass* target = circleTarget();
    if (target != nullptr) {
        beginEdit(target);
        const Pt3D old1 = target->GetNumDefPts() > 1 ? target->GetPts(1) : centre + planeXAxis();
        target->SetPts(0, centre);
        if (target->SubKind() == CIRCLE_KindCenter) {
            Pt3D dir = old1 - centre;
            if (dir.length() == 0) dir = planeXAxis();
            target->SetPts(1, centre + dir * curRadius);
        }
        target->Radius(curRadius);
        endEdit(target);
        QBLoadCircleD(target);
        return;
    }
    auto* circle = new (std::nothrow) CircleClass(centre, curRadius, planeNormal());
    if (circle == nullptr) return;
    commitTyped(circle);
    QBLoadCircleD(circle);
    // The typed circle is complete, so a centre already clicked in the running method is discarded
    // and the input waits for a first point again.
    if (gDA != nullptr) gDA->numPts = 0;
}

void QBCircleOpposite(char (*texts)[255], const unsigned char*, unsigned char, short live)
{
    double v[6];
    if (live != 0 || !readFields(texts, 6, v)) return;
    const Pt3D p0(v[0], v[1], v[2]);
    const Pt3D p1 = p0 + Pt3D(v[3], v[4], v[5]);
    // A zero offset puts both points in one place, which defines no circle, so the entry is
    // ignored.
    if (!differ(p0, p1)) return;
    Pt3D pts[2] = {p0, p1};
    if (CircleClass* target = circleTarget()) {
        beginEdit(target);
        target->AssignPts(pts, 2);
        endEdit(target);
        QBLoadCircleOpposite(target);
        return;
    }
    auto* circle = new (std::nothrow) CircleClass();
    if (circle == nullptr) return;
    circle->m_flags.SetSubType(CIRCLE_KindOpposite);
    circle->AssignPts(pts, 2);
    circle->Angle(360);
    circle->SetAxis(planeNormal());
    commitTyped(circle);
    QBLoadCircleOpposite(circle);
}

void QBCircle3Pts(char (*texts)[255], const unsigned char*, unsigned char, short live)
{
    double v[9];
    if (live != 0 || !readFields(texts, 9, v)) return;
    Pt3D pts[3] = {Pt3D(v[0], v[1], v[2]), Pt3D(v[3], v[4], v[5]), Pt3D(v[6], v[7], v[8])};
    // No circle passes through three points on one line, so the entry is refused before either the
    // edited circle or a new one is touched.
    if (V3Colinear(pts[0], pts[1], pts[2]) != 0) {
        SYS_Beep(7);
        return;
    }
    if (CircleClass* target = circleTarget()) {
        beginEdit(target);
        target->AssignPts(pts, 3);
        endEdit(target);
        QBLoad3PtCircle(target);
        return;
    }
    auto* circle = new (std::nothrow) CircleClass();
    if (circle == nullptr) return;
    circle->SetAxis(planeNormal());
    circle->m_flags.SetSubType(CIRCLE_KindThreePoint);
    circle->AssignPts(pts, 3);
    commitTyped(circle);
    QBLoad3PtCircle(circle);
}

// The fields are centre, radius, start angle and sweep, with angles in degrees. An edited arc
// measures them from its own X axis and normal, a new one from those of the working plane.
void QBArcCenter(char (*texts)[255], const unsigned char*, unsigned char, short live)
{
    double v[6];
    if (live != 0 || !readFields(texts, 6, v)) return;
    if (v[3] <= 0) {
        SYS_Beep(7);
        return;
    }
    const Pt3D q(v[0], v[1], v[2]);
    if (CircleClass* target = circleTarget()) {
        const Pt3D n = target->Normal();
        const Pt3D p1 = rotated(q + target->XAxis() * v[3], q, n, v[4]);
        // The end point is the start point turned further by the sweep: start 90 and sweep 90 put
        // it 180 degrees from the X axis.
        const Pt3D p2 = rotated(p1, q, n, v[5]);
        beginEdit(target);
        Pt3D pts[3] = {q, p1, p2};
        target->AssignPts(pts, 3);
        endEdit(target);
        QBLoadArcCenter(target, nullptr);
        return;
    }
    // The constructor takes an end angle instead of a sweep, hence the sum: start 30 and sweep 90
    // pass 30 and 120.
    auto* arc = new (std::nothrow) CircleClass(q, planeNormal(), planeXAxis(), v[3], v[4], v[4] + v[5]);
    if (arc == nullptr) return;
    commitTyped(arc);
    QBLoadArcCenter(arc, nullptr);
}

void QBArcTangent(char (*texts)[255], const unsigned char*, unsigned char, short live)
{
    double v[7];
    if (live != 0 || !readFields(texts, 7, v)) return;
    const Pt3D p(v[0], v[1], v[2]);
    const Pt3D end = p + Pt3D(v[4], v[5], v[6]);
    if (!differ(p, end)) return;
    if (CircleClass* target = circleTarget()) {
        // The form has no field for the handle's length, so an edited arc keeps the length it had
        // and only the direction changes. A new arc uses curRadius instead.
        const double handleLength = (target->GetPts(1) - target->GetPts(0)).length();
        const Pt3D handle = rotated(p + target->XAxis() * handleLength, p, target->Normal(), v[3]);
        beginEdit(target);
        Pt3D pts[3] = {p, handle, end};
        target->AssignPts(pts, 3);
        endEdit(target);
        QBLoadArcTangent(target);
        return;
    }
    auto* arc = new (std::nothrow) CircleClass();
    if (arc == nullptr) return;
    arc->m_flags.SetSubType(CIRCLE_KindTangentArc);
    arc->SetAxis(planeNormal());
    const Pt3D handle = rotated(p + planeXAxis() * curRadius, p, planeNormal(), v[3]);
    Pt3D pts[3] = {p, handle, end};
    arc->AssignPts(pts, 3);
    commitTyped(arc);
    QBLoadArcTangent(arc);
}

// Solves the tangent circle again for a new diameter and the same two curves. The radius is kept
// even when the entry is live or no circle can be changed, so the next pair of picks will use it.
void QBTangentDiameter(char (*texts)[255], const unsigned char*, unsigned char, short live)
{
    double d = 0;
    if (!readFields(texts, 1, &d)) return;
    if (d < 1e-6) {
        SYS_Beep(7);
        return;
    }
    curRadius = d / 2;
    if (live != 0) return;
    // Fetched before the candidates are cleared below. When it is the candidate on show it
    // survives that call, which deletes only the others.
    CircleClass* target = circleTarget();
    EntData* first = stillThere(lastSelect[0]);
    EntData* second = stillThere(lastSelect[1]);
    if (target == nullptr || first == nullptr || second == nullptr) {
        SYS_Beep(7);
        return;
    }
    // The candidate on show is committed first, so that the change below is
    // undone on its own.
    DeleteTangentCircleData();
    target->DrawAllWindows(0);
    EntData* curves[2] = {first, second};
    CircleClass* made = CIRCLE_2Tangents(curRadius, curves, target->Center(), 0);
    // The old circle was erased for the change, so it is drawn again. Reloading the form from it
    // also returns curRadius from the failed value to the circle's real radius.
    if (made == nullptr) {
        target->DrawAllWindows(1);
        SYS_AlertDialog(1, text(kNoTangentCircle).c_str(), text(kNoTangentCircleTitle).c_str());
        QBLoadTangentDiameter(target);
        return;
    }
    made->Color(target->Color());
    made->Regen();
    made->DrawAllWindows(1);
    if (thelist != nullptr) thelist->Insert(made);
    // Both records go into one list, so a single undo takes back the new circle together with the
    // change to the old one.
    if (undo != nullptr) {
        undo->InitList(text(kUndoCircle).c_str(), 1);
        made->Undo(UNDO_REMOVE, 0);
        target->Undo(UNDO_FLAG, 2);
        undo->CloseList();
    }
    QBAR_Hilite(made);
    previousCurve = made;
    QBLoadTangentDiameter(made);
}

// Opens the form that matches how an existing circle was defined. Loader and handler must be
// paired in each case, because the handler reads the fields by position. Other entities and
// unknown kinds leave the bar as it was.
void CIRUIO_Quickbar(EntData* entity)
{
    if (!isCircle(entity)) return;
    auto* circle = static_cast<CircleClass*>(entity);
    switch (circle->SubKind()) {
    case 1:
    case CIRCLE_KindCenter:
        QBLoadCircleD(circle);
        QBAR_Activate(QBCircleCenterOn, 1);
        QBAR_SetCurrentEdit(3);
        break;
    case CIRCLE_KindThreePoint:
    case CIRCLE_KindThreePointArc:
        QBLoad3PtCircle(circle);
        QBAR_Activate(QBCircle3Pts, 1);
        QBAR_SetCurrentEdit(0);
        break;
    case CIRCLE_KindOpposite:
        QBLoadCircleOpposite(circle);
        QBAR_Activate(QBCircleOpposite, 1);
        QBAR_SetCurrentEdit(0);
        break;
    case CIRCLE_KindCenterArc:
        QBLoadArcCenter(circle, nullptr);
        QBAR_Activate(QBArcCenter, 1);
        QBAR_SetCurrentEdit(3);
        break;
    case CIRCLE_KindTangentArc:
        QBLoadArcTangent(circle);
        QBAR_Activate(QBArcTangent, 1);
        QBAR_SetCurrentEdit(3);
        break;
    default: return;
    }
    QBAR_Hilite(circle);
}

CurveClass* CIRCLE_PreviousCurve() { return previousCurve; }
double CIRCLE_DefaultRadius() { return curRadius; }
long CIRCLE_TangentCandidates() { return crc_cnt; }

void CIRCLE_InstallHooks()
{
    // The last argument merely clears the pointer, so that runTool does not use a palette that is
    // gone.
    POPUP_SetBuilder("CIRCLE", CIRCLE_menu, [] { cir_popup = nullptr; });
    POPUP_SetBuilder("ARC", ARC_menu, [] { arc_popup = nullptr; });
}
