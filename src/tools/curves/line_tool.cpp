// The line tool: the option palette, the rubber-band line and its variants,
// the insertion step, the line's QuickBar and the construction lines
// through a picked point.
#include "tools/curves/line_tool.h"
#include "tools/curves/point_tool.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/vector_geometry.h"
#include "base/units.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "commands/strokes.h"
#include "commands/tools_palette.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/construction_plane.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "platform/input.h"
#include "tools/curves/line_ends.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"

// Runs the line tool as a set of click loops that end when NewOption is set. LINE_uio picks a loop
// from the palette option; the loop sets up a point acquisition whose drag callback builds and
// redraws a preview entity, and the finished preview is either inserted in the document with an
// undo entry or discarded. The QuickBar callbacks work beside these loops on shared state: qbVals
// holds the field values, previousCurve the last curve placed, and currentDAEvt the running
// acquisition. Previews belong to the acquisition or the drag record until they are taken out, so
// that pointer must be cleared at each hand-over.
PopUpClass* line_popup = nullptr;

namespace {

using curvetools::differ;
using curvetools::planeNormal;
using curvetools::planeXAxis;
using curvetools::prompt;
using curvetools::text;
using curvetools::optionState;
using curvetools::setOptionHook;
using curvetools::startCopyAbort;
using curvetools::copyAborted;

// Strings of the tool.
constexpr unsigned kPaletteName = 318;
constexpr unsigned kUndoCopy = 302, kUndoEdit = 305, kUndoTyped = 306, kUndoLine = 307, kUndoArc = 308;
constexpr unsigned kPickEnd = 309, kPickChainEnd = 310, kPickStart = 311, kPickChainStart = 312;
constexpr unsigned kPickChainNext = 313, kNotALine = 314, kPickParallel = 315, kUndoConstruction = 316;
constexpr unsigned kPickMiddle = 5726, kPickMidEnd = 5727, kDistanceLabel = 222;
constexpr const char* kConstructionEnd = "Construction Line: Pick end point";
constexpr const char* kConstructionText = "Construction Line";

// The QuickBar fields of a line: labels and kinds.
constexpr unsigned kLineLabels[8] = {134, 135, 136, 150, 151, 152, 303, 154};
// Labels, kinds and the first eight entries of qbVals run in parallel: 0 to 2 hold the start, 3 to
// 5 the offset to the end, 6 the length and 7 the angle.
constexpr unsigned char kLineKinds[8] = {QBAR_PointX,  QBAR_PointY,  QBAR_PointZ, QBAR_VectorX,
                                         QBAR_VectorY, QBAR_VectorZ, QBAR_Length, QBAR_Angle};
constexpr unsigned char kLengthField = 6, kAngleField = 7;

// The palette's items: picture, item text and help text (string numbers; 0
// for the fixed construction-line text), internal name.
struct ItemRow {
    short picture;
    unsigned text, help;
    const char* internalName;
};
constexpr ItemRow kItems[] = {
    {400, 319, 320, "Single Line"},    {127, 5724, 5725, "MidPoint Lines"}, {401, 321, 322, "Connected Line"},
    {402, 323, 324, "Parallel"},       {422, 0, 0, "Construction Line"},    {147, 325, 326, "Point"},
};

// Tool state, one set for the process.
double qbVals[10] = {};
// Not owned here. The chain continues from this curve, Option copies it, and a typed QuickBar
// entry edits it in preference to the entity the bar holds. The loops set it to null on entry and
// exit so that an old curve is not changed by accident.
CurveClass* previousCurve = nullptr;
// Points at an acquisition on the stack of LINEUIO_poly, so it has to be null again before that
// object goes out of scope; the QuickBar callbacks test it before use.
EVT_DAClass* currentDAEvt = nullptr;
double ParallelOffset = 1.0;
// Half the diameter typed for the connected line's arcs.
double curRadius = 1.0;
bool firstUse = true;
// The Option press that arc mode last answered: -2 before any press in this chain, 0 after a
// release, otherwise the number of the press.
short arcOptionID = -2;
// The mode the current chain preview was built for, 0 for a line and 1 for an arc; -2 matches
// neither and so forces a new preview.
short oldArcOption = -2;
// The source line of the parallel option. Typed distances are measured from it, and while it is
// null a typed distance is only stored.
LineClass* lastSelect = nullptr;
// The Option-key presses already served by the copy and its abort hook,
// and the flag that ends the copy loop.
long lastCopyID = -2;
constexpr unsigned kCopyPrompt = 304;
constexpr const char* kConstructionCopyPrompt = "Construction Line: Pick beginning point";
Pt3D lastOffsetPt;

// Accepts null, and accepts midpoint and construction lines too, since those differ only in their
// subtype.
bool isLine(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_LINE; }
// Subtype 10 is what connectLine gives its arcs, so other circles in the document do not qualify.
bool isChainArc(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_CIRCLE && e->m_flags.subType == 10; }

// The values of the fields from a line's two ends.
void valuesOf(const Pt3D& start, const Pt3D& end)
{
    const Pt3D d = end - start;
    qbVals[0] = start.x, qbVals[1] = start.y, qbVals[2] = start.z;
    qbVals[3] = d.x, qbVals[4] = d.y, qbVals[5] = d.z;
    qbVals[6] = d.length();
    // The angle is taken about the start, from a point one X axis away to the end. A line of no
    // length has no direction and gets 0.
    qbVals[7] = d.length() > 0 ? V3_3PtAngle(start + planeXAxis(), start, end, planeNormal()) : 0.0;
}

// Shows the current qbVals. Callers that pass null get the standard line kinds; lineuio_QBCreate
// passes on the kinds it was given.
void loadFields(const unsigned char* kinds)
{
    char labels[8][255];
    for (int i = 0; i < 8; ++i) std::snprintf(labels[i], 255, "%s", text(kLineLabels[i]).c_str());
    QBAR_Load(8, labels, qbVals, kinds != nullptr ? kinds : kLineKinds);
}

// Erases and deletes a preview that never reached the document. Null is accepted, so callers can
// pass whatever the acquisition left; they must clear their own pointer.
void discard(CurveClass* preview)
{
    if (preview == nullptr) return;
    preview->DrawAllWindows(4);
    delete preview;
}



// Option held while the tool waits for a first point: each click places a
// copy of the last curve, its reference point (a midpoint line's middle,
// else its start) at the click.
short CopyOptions(short)
{
    const long state = optionState();
    if (state == -1) {
        PROMPT_Message(5, 0, "");
        return 0;
    }
    // A held key reports the same press number again, and lastCopyID keeps that press from
    // starting the copy loop a second time.
    if (state == 0 || state == lastCopyID) return 0;
    lastCopyID = state;
    // The hook is off while the nested acquisitions below run, so a further Option press cannot
    // enter this function again; it is put back at the end.
    setOptionHook(nullptr);
    const bool construction = previousCurve != nullptr && previousCurve->m_flags.subType == LINE_SUBKIND_CONSTRUCTION;
    PROMPT_Message(4, 0, construction ? kConstructionCopyPrompt : text(kCopyPrompt).c_str());
    startCopyAbort();
    while (NewOption == 0 && !copyAborted()) {
        EVT_DAClass da(1, 1);
        da.markPts = 0;
        da.GetModelPoints(1);
        // Without a previous curve, as before the first line of a loop, clicks place nothing and
        // the loop only waits for the abort or a new option.
        if (NewOption != 0 || da.numPts < 1 || previousCurve == nullptr || previousCurve->GetNumDefPts() < 1)
            continue;
        const bool midpoint = isLine(previousCurve) && previousCurve->m_flags.subType == LINE_SUBKIND_MIDPOINT;
        const Pt3D reference = previousCurve->GetPts(midpoint ? 2 : 0);
        // The move carries the reference point onto the click: a reference at (5,0,0) and a click
        // at (7,3,0) give a translation of (2,3,0).
        const Pt3D to = da.GetPts(0) - reference;
        Matrix4 move;
        move.translate(to.x, to.y, to.z);
        auto* copy = static_cast<CurveClass*>(previousCurve->Copy(move));
        if (copy == nullptr) continue;
        if (layerlist != nullptr) copy->ChangeLayer(layerlist->GetWork(), nullptr);
        if (thelist != nullptr) thelist->Insert(copy);
        copy->Regen();
        copy->DrawAllWindows(1);
        QBAR_Hilite(static_cast<short>(0));
        if (isLine(copy)) lineuio_QBLoad(static_cast<LineClass*>(copy));
        QBAR_Hilite(copy);
        if (undo != nullptr) {
            undo->InitList(text(kUndoCopy).c_str(), 1);
            copy->Undo(UNDO_REMOVE, 0);
            undo->CloseList();
        }
        // The next click copies this copy. The result is the same as copying the first curve,
        // because each move is worked out from the copied curve's own reference point.
        previousCurve = copy;
    }
    setOptionHook(CopyOptions);
    return 1;
}

// The first point and the rubber line: the loop shared by the single,
// midpoint and construction lines.
void rubberLoop(long kind, unsigned firstPrompt)
{
    char labels[8][255];
    QBarLineInit(labels);
    previousCurve = nullptr;
    currentDAEvt = nullptr;
    while (NewOption == 0) {
        // With an entity in the bar that can be changed, typing goes to its length; otherwise
        // typing begins at the start's X for a new line.
        QBAR_SetCurrentEdit(QBAR_ModifyEnt(1) != nullptr ? kLengthField : 0);
        setOptionHook(CopyOptions);
        prompt(text(firstPrompt));
        EVT_DAClass da(2, 2);
        da.markPts = 0;
        da.dragCB = UpdateLine;
        // UpdateLine reads the kind from here to choose the prompt and the form of the preview.
        da.userData = kind;
        da.GetModelPoints(1);
        auto* preview = static_cast<LineClass*>(da.previewEnt);
        // Takes the preview over from the acquisition. From here this loop must either insert it
        // or delete it.
        da.previewEnt = nullptr;
        if (preview == nullptr) continue;
        if (NewOption != 0) {
            // Abandoned: never in the list, never on the undo stack.
            discard(preview);
            if (kind != LINE_KindMidpoint) QBAR_Hilite(static_cast<short>(0));
            continue;
        }
        // The preview was drawn in black; the drawing colour is given only to a line that may be
        // kept.
        preview->Color(ENT_LineColor());
        // A click without a drag leaves both ends in one place, and such a line is thrown away
        // rather than inserted.
        if (preview->GetNumDefPts() >= 2 && differ(preview->GetPts(0), preview->GetPts(1))) {
            AddLine(preview, &da);
            if (kind == LINE_KindConstruction) preview->SetConstruct();
        } else {
            discard(preview);
        }
    }
    // Removes the hook and both shared pointers together, so that neither Option nor the QuickBar
    // can reach a curve of this loop after it has ended.
    setOptionHook(nullptr);
    QBAR_Activate(nullptr, 1);
    previousCurve = nullptr;
    currentDAEvt = nullptr;
}

// The end of the chain's last curve.
Pt3D chainEnd(CurveClass* curve)
{
    // A chain arc is stored as start, tangent handle and end, so its end is point 2; a line's end
    // is point 1.
    if (curve->m_flags.type == ENT_CIRCLE) return curve->GetPts(2);
    return curve->GetPts(1);
}

// Arc mode of the connected line: while Option is held the next segments
// are tangent arcs.
short ArcOptions(short)
{
    if (globals == nullptr) return 0;
    const long state = globals->keyState[GlobalClass::optionKeyState];
    // A state of -1 is the release of the key. Following segments are lines again, and the bar
    // returns to the diameter of the last arc or to the line fields.
    if (state == -1) {
        PROMPT_Message(5, 0, "");
        arcOptionID = 0;
        if (isChainArc(previousCurve)) {
            QBLoadCircle(static_cast<CircleClass*>(previousCurve));
            QBAR_Activate(QBCircleCenter, 1);
        } else {
            char labels[8][255];
            QBarLineInit(labels);
            QBAR_SetCurrentEdit(kLengthField);
        }
    } else if (state != 0 && static_cast<short>(state) != arcOptionID) {
        PROMPT_Message(4, 0, text(kPickChainEnd).c_str());
        arcOptionID = static_cast<short>(state);
        QBLoadCircle(nullptr);
        QBAR_Activate(QBCircleCenter, 1);
    }
    return 0;
}

// Both 0 and -2 mean line mode: with press 7 held the next segment is an arc, and the release sets
// 0 and brings lines back.
bool arcMode() { return arcOptionID != 0 && arcOptionID != -2; }

constexpr unsigned kDiameterLabel = 137;

} // namespace

// Loads a single diameter field. Without a circle, or with one that has no points, it shows twice
// curRadius, so the starting radius of 1.0 appears as 2. The caller activates the matching
// callback itself.
void QBLoadCircle(CircleClass* circle)
{
    char labels[1][255];
    std::snprintf(labels[0], 255, "%s", text(kDiameterLabel).c_str());
    const unsigned char kinds[1] = {QBAR_Length};
    const double diameter = circle != nullptr && circle->GetNumDefPts() > 0 ? 2 * circle->Radius() : 2 * curRadius;
    QBAR_Load(1, labels, &diameter, kinds);
    QBAR_SetCurrentEdit(0);
}

// Takes the typed diameter as the radius for the bar's arc. During live typing only curRadius
// changes; the arc itself is rebuilt once the entry is completed.
void QBCircleCenter(char (*texts)[255], const unsigned char*, unsigned char, short liveUpdate)
{
    double value = 0;
    // A diameter of no size is ignored and one below zero refused: the
    // arc's radius is never negative.
    const bool parsed = std::sscanf(texts[0], "%lf", &value) == 1;
    // Text that is no number and values of -1e-6 or less beep; values between -1e-6 and 1e-6 are
    // dropped in silence. An entry of 3 passes and gives a radius of 1.5.
    if (!parsed || value < 1e-6) {
        if (!parsed || value <= -1e-6) SYS_Beep(7);
        return;
    }
    curRadius = value / 2;
    if (liveUpdate != 0) return;
    EntData* target = QBAR_ModifyEnt(1);
    if (!isChainArc(target)) return;
    auto* arc = static_cast<CircleClass*>(target);
    arc->DrawAllWindows(4);
    if (undo != nullptr) undo->InitList(text(kUndoArc).c_str(), 1);
    // The undo record has to be taken before the radius changes, or undoing would bring back the
    // new shape.
    arc->Undo(UNDO_MISC_DATA, 0);
    if (undo != nullptr) undo->CloseList();
    // Kept because changing the radius can move the start. If it went from (0,0,0) to (-1,0,0),
    // all three points are shifted by (1,0,0) below.
    const Pt3D oldStart = arc->GetPts(0);
    arc->ModifyRadius(curRadius);
    // The arc keeps its start at the end of the chain.
    const Pt3D shift = oldStart - arc->GetPts(0);
    for (long i = 0; i < 3 && i < arc->GetNumDefPts(); ++i) arc->SetPts(i, arc->GetPts(i) + shift);
    arc->Regen();
    arc->DrawAllWindows(1);
    QBLoadCircle(arc);
    if (currentDAEvt != nullptr && currentDAEvt->numPts >= 2) {
        // The last two acquired points are the ends of the chain's last segment. They are
        // rewritten here and passed on so that snapping works from the moved end.
        currentDAEvt->SetPts(currentDAEvt->numPts - 2, arc->GetPts(0));
        currentDAEvt->SetPts(currentDAEvt->numPts - 1, arc->GetPts(2));
        if (SmartCursor != nullptr) {
            SmartCursor->InitCursor(1);
            SmartCursor->AssignInputPts(currentDAEvt->AccessPts(-99), currentDAEvt->numPts);
        }
    }
}

// The parallel distance typed in the QuickBar: the copy the bar holds
// moves to that distance on its side; without one a new copy is made on
// the side of the last cursor point.
void QBLineParallel(char (*texts)[255], const unsigned char*, unsigned char, short liveUpdate)
{
    double value = 0;
    if (std::sscanf(texts[0], "%lf", &value) != 1) {
        SYS_Beep(7);
        return;
    }
    // Stored even during live typing, so the distance last typed is the one the bar offers when
    // the parallel option is next started.
    ParallelOffset = value;
    if (liveUpdate != 0 || lastSelect == nullptr) return;
    EntData* held = gQBar != nullptr ? gQBar->entity : nullptr;
    // Only a line that is not the source itself and is still in the document's list is moved. In
    // other cases a new copy is made below.
    if (isLine(held) && held != lastSelect && thelist != nullptr && thelist->Find(held) != nullptr) {
        auto* copy = static_cast<LineClass*>(held);
        copy->DrawAllWindows(4);
        if (undo != nullptr) undo->InitList(text(kUndoEdit).c_str(), 1);
        copy->Undo(UNDO_MISC_DATA, 0);
        if (undo != nullptr) undo->CloseList();
        for (long i = 0; i < 2; ++i) {
            const Pt3D from = lastSelect->GetPts(i);
            const Pt3D along = copy->GetPts(i) - from;
            // An end lying on the source's own end gives no direction to move in, so it stays
            // where it is.
            if (along.length() < 1e-12) continue;
            // Multiplying rescales the direction to the distance.
            copy->SetPts(i, from + along * ParallelOffset);
        }
        copy->Regen();
        copy->DrawAllWindows(1);
        return;
    }
    // The point last dragged to, lastOffsetPt, tells the offset which side of the source to use.
    CurveClass* copy = lastSelect->Offset(3, 0, ParallelOffset, planeNormal(), lastOffsetPt);
    if (copy == nullptr) return;
    // A construction line yields a construction line; other subtypes, such as a midpoint line,
    // yield a plain line.
    copy->m_flags.SetSubType(lastSelect->m_flags.subType == LINE_SUBKIND_CONSTRUCTION ? LINE_SUBKIND_CONSTRUCTION
                                                                                     : LINE_SUBKIND_LINE);
    // A construction copy also takes the layer and colour of its source, so that it stays among
    // the construction lines it came from.
    if (copy->m_flags.subType == LINE_SUBKIND_CONSTRUCTION) {
        copy->SetLayerId(lastSelect->LayerId());
        copy->Color(lastSelect->Color());
    }
    if (thelist != nullptr) thelist->Insert(copy);
    copy->Regen();
    copy->DrawAllWindows(1);
    if (undo != nullptr) {
        undo->InitList(text(kUndoTyped).c_str(), 1);
        copy->Undo(UNDO_REMOVE, 0);
        undo->CloseList();
    }
    // With the copy held by the bar, the next typed distance moves this copy instead of adding
    // another.
    QBAR_Hilite(copy);
}

namespace {

// The drag of the parallel option: the line pressed on, the copy shown
// through the cursor while the button is held, and the distance field.
struct ParallelDrag {
    LineClass* line = nullptr;
    // Owned by this record and absent from the document's list until LINEUIO_parallel takes it
    // out.
    CurveClass* preview = nullptr;
    Pt3D last;
    bool moved = false;
    double distance = 0;
};
ParallelDrag parallel;

// Clears the pointer after deleting, so it may be called when there is no preview or twice in a
// row.
void dropParallelPreview()
{
    if (parallel.preview == nullptr) return;
    parallel.preview->DrawAllWindows(-2);
    delete parallel.preview;
    parallel.preview = nullptr;
}

// The press remembers the line under it, and each later move replaces the preview with a new copy
// through the cursor. A press on something other than a line leaves the record empty, and the
// moves that follow are ignored.
short parallelDrag(EVT_DAClass* da, Pt3D point, short reason)
{
    if (reason == kDragPress && parallel.line == nullptr) {
        parallel.line = isLine(da->downSnapCurve) ? static_cast<LineClass*>(da->downSnapCurve) : nullptr;
        return 1;
    }
    if (reason != kDragMove || parallel.line == nullptr) return 1;
    // An unmoved cursor needs no new copy. The moved flag is tested first because the last point
    // means nothing before the first move.
    if (parallel.moved && !differ(point, parallel.last)) return 1;
    parallel.last = point;
    parallel.moved = true;
    Pt3D normal = planeNormal();
    if (normal.length() < 1e-4) return 1;
    normal = normal * 1.0;
    // A free cursor point may lie off the line's plane, so it is projected along the view
    // direction onto the plane through the line's start. A snapped point is kept exactly.
    if ((SmartCursor == nullptr || SmartCursor->curSnap.kind == SK_None) && curview != nullptr)
        point = V3ProjPoint(point, curview->data.viewNorm, normal, parallel.line->GetPts(0));
    // Remembered beyond the drag: a distance typed later places its copy on this side.
    lastOffsetPt = point;
    dropParallelPreview();
    CurveClass* copy = parallel.line->Offset(4, 0, 0, normal, point);
    if (copy == nullptr) return 1;
    ENTU_CopyLayerFonts(parallel.line, copy);
    copy->Color(RGB8{0, 0, 0});
    copy->m_flags.SetSubType(parallel.line->m_flags.subType);
    copy->Regen();
    copy->DrawAllWindows(2);
    parallel.preview = copy;
    Pt3D foot;
    // The distance shown is from the cursor point to its foot on the source: for a line along the
    // X axis and a point at (2,3,0) the foot is (2,0,0) and the field reads 3. ParallelOffset is
    // not changed by dragging.
    if (parallel.line->ProjectPoint(1, point, &foot, nullptr, nullptr) != 0) {
        parallel.distance = (point - foot).length();
        char labels[1][255];
        std::snprintf(labels[0], 255, "%s", text(kDistanceLabel).c_str());
        const unsigned char kinds[1] = {QBAR_Length};
        QBAR_Load(1, labels, &parallel.distance, kinds);
    }
    return 1;
}

} // namespace

// ---------------------------------------------------------------- the palette and the tool

void LINE_menu()
{
    auto* palette = new PopUpClass(kRowPaletteKind, POPUP_SKINNED, PopUpClass::OtherTools, 1, 100, 100);
    palette->SetGeometry1D(PopUpClass::OneRow, kToolsItemWidth, kToolsItemHeight);
    palette->SetMenuHierarchy(kToolsPaletteId, TOOLS_Line, TOOLS_Line);
    palette->SetName(text(kPaletteName).c_str());
    for (const ItemRow& row : kItems) {
        const std::string itemText = row.text != 0 ? text(row.text) : kConstructionText;
        const std::string help = row.help != 0 ? text(row.help) : kConstructionText;
        palette->AddItemPict(row.picture, itemText.c_str(), help.c_str(), row.internalName);
    }
    // If the palette cannot be created line_popup becomes null, which is why LINE_uio tests it
    // before each use.
    if (palette->Create(LINE_OptionSingle) == 0) {
        delete palette;
        palette = nullptr;
    }
    line_popup = palette;
    for (double& v : qbVals) v = 0;
    double one = 1.0;
    const short unit = UNIT_GetDefUnits();
    if (unit == UNIT_Millimeter) one = UNIT_ConvertFrom(10, UNIT_Millimeter);
    if (unit == UNIT_Centimeter) one = UNIT_ConvertFrom(1, UNIT_Centimeter);
    // The first values offered describe a line of one unit along Y: the Y offset and the length
    // are equal. The unit is 10 mm or 1 cm when those are the default units, otherwise 1.0.
    qbVals[4] = one;
    qbVals[kLengthField] = one;
}

void LINE_uio()
{
    // Done on the first run only, so that a distance typed later is not replaced by the default
    // each time the tool is chosen.
    if (firstUse) {
        firstUse = false;
        const short unit = UNIT_GetDefUnits();
        if (unit == UNIT_Millimeter) ParallelOffset = UNIT_ConvertFrom(10, UNIT_Millimeter);
        if (unit == UNIT_Centimeter) ParallelOffset = UNIT_ConvertFrom(1, UNIT_Centimeter);
    }
    if (gSelect != nullptr) gSelect->DeSelect(1);
    // Each option function returns once NewOption is set. The palette looks at the new option
    // first, and only then does the loop condition decide whether to go on.
    while (NewOption == 0) {
        short option = 0, sub = 0;
        if (line_popup != nullptr) line_popup->GetCurOption(&option, &sub);
        switch (option) {
        case LINE_OptionSingle: LINEUIO_rubber(); break;
        case LINE_OptionMidpoint: LINEUIO_midline(); break;
        case LINE_OptionConnected: LINEUIO_poly(); break;
        case LINE_OptionParallel: LINEUIO_parallel(); break;
        case LINE_OptionConstruction: LINEUIO_infinite(); break;
        case LINE_OptionPoint: POINT_uio(); break;
        default: EVT_NotImplementedYet(); break;
        }
        if (line_popup != nullptr) line_popup->CheckNewOption();
    }
}

void LINEUIO_rubber() { rubberLoop(LINE_KindSingle, kPickStart); }
void LINEUIO_midline() { rubberLoop(LINE_KindMidpoint, kPickMiddle); }
void LINEUIO_infinite() { rubberLoop(LINE_KindConstruction, kPickStart); }

// The drag callback of the rubber line. It makes the preview on the first call, then erases it,
// lets the ends attach to curves, assigns the new points and draws it again, and finally shows the
// values in the QuickBar.
short UpdateLine(EVT_DAClass* da, Pt3D point, short code)
{
    if (da == nullptr) return 0;
    // While hovering before the first point there is no start to draw from.
    if (code == kDragHover && da->numPts == 0) return 1;
    const long kind = da->userData;
    if (code == kDragHover || code == kDragPress) {
        switch (kind) {
        case LINE_KindConnected: prompt(text(kPickChainEnd)); break;
        case LINE_KindMidpoint: prompt(text(kPickMidEnd)); break;
        case LINE_KindConstruction: prompt(kConstructionEnd); break;
        default: prompt(text(kPickEnd)); break;
        }
        QBAR_SetCurrentEdit(kLengthField);
    }
    if (code == kDragReleaseDragged) {
        // The markers are erased through the two records, so this must come before the records are
        // reset.
        UpdateCursor(&lastSnap1, &lastSnap2, nullptr, nullptr);
        lastSnap1 = EvtData{};
        lastSnap2 = EvtData{};
        if (SmartCursor != nullptr) SmartCursor->SetPreviousPoint(da->GetPts(0), 1);
    }
    // On a repaint the old picture is not erased first; the preview is only drawn again.
    bool eraseFirst = code != kDragRepaint;
    Pt3D start = da->GetPts(0);
    Pt3D end = point;
    auto* preview = static_cast<LineClass*>(da->previewEnt);
    if (preview == nullptr) {
        preview = new (std::nothrow) LineClass();
        if (preview == nullptr) return 0;
        Pt3D ends[2] = {start, end};
        preview->AssignPts(ends, 2);
        preview->Color(0, 0, 0);
        da->previewEnt = preview;
        QBAR_Hilite(static_cast<short>(0));
        lastSnap1 = EvtData{};
        lastSnap2 = EvtData{};
        // A new preview has not been drawn yet, so there is nothing to erase.
        eraseFirst = false;
    }
    // No Option-key copy while a line is being drawn.
    if (da->userData != LINE_KindConnected) setOptionHook(nullptr);
    // Attachment needs a direction, so it is left out while the ends coincide. It may move both
    // ends, which is why the points are assigned only afterwards.
    if (differ(start, end, 1e-6)) LINEEND_Attach(da, &start, &end, code);
    if (code == kDragReleaseDragged) SetSCAlignments(1);
    if (eraseFirst) preview->DrawAllWindows(-2);
    if (kind == LINE_KindMidpoint) {
        preview->m_flags.SetSubType(LINE_SUBKIND_MIDPOINT);
        // The picked start is the middle, and the far end is its reflection: a middle at (2,1,0)
        // and a cursor at (5,3,0) put it at (-1,-1,0).
        const Pt3D mirror(2 * start.x - end.x, 2 * start.y - end.y, 2 * start.z - end.z);
        // The two ends come first and the middle is point 2, the index CopyOptions uses. The
        // QuickBar reads points 0 and 1, so a drag of 5 from the middle shows a length of 10.
        Pt3D pts[3] = {mirror, end, start};
        preview->AssignPts(pts, 3);
    } else {
        if (kind == LINE_KindConstruction) preview->SetConstruct();
        Pt3D pts[2] = {start, end};
        preview->AssignPts(pts, 2);
    }
    preview->Regen();
    preview->DrawAllWindows(2);
    lineuio_QBLoad(preview);
    return 1;
}

// Hands a finished curve to the document and makes it the previous curve. With fewer than two
// acquired points it does nothing, and the curve stays with the caller.
void AddLine(CurveClass* curve, EVT_DAClass* da)
{
    if (curve == nullptr || da == nullptr || da->numPts <= 1) return;
    if (thelist != nullptr) thelist->Insert(curve);
    curve->Regen();
    if (isLine(curve)) lineuio_QBLoad(static_cast<LineClass*>(curve));
    QBAR_Hilite(curve);
    if (undo != nullptr) {
        // The whole insertion is one undo command, named after a line or an arc, and undoing it
        // removes the curve.
        undo->InitList(text(isLine(curve) ? kUndoLine : kUndoArc).c_str(), 1);
        curve->Undo(UNDO_REMOVE, 0);
        undo->CloseList();
    }
    previousCurve = curve;
}

// ---------------------------------------------------------------- the connected line

void LINEUIO_poly()
{
    char labels[8][255];
    QBarLineInit(labels);
    arcOptionID = -2;
    oldArcOption = -2;
    previousCurve = nullptr;
    currentDAEvt = nullptr;
    while (NewOption == 0) {
        QBAR_SetCurrentEdit(QBAR_ModifyEnt(1) != nullptr ? kLengthField : 0);
        prompt(text(kPickChainStart));
        {
            EVT_DAClass first(2, 2);
            first.markPts = 0;
            first.dragCB = UpdateLine;
            first.userData = LINE_KindConnected;
            // Set only while the acquisition runs; it is cleared before the object goes out of
            // scope at the end of this block.
            currentDAEvt = &first;
            first.GetModelPoints(1);
            currentDAEvt = nullptr;
            auto* preview = static_cast<LineClass*>(first.previewEnt);
            first.previewEnt = nullptr;
            if (NewOption != 0) {
                discard(preview);
                break;
            }
            if (preview == nullptr) continue;
            // A first line of no length is refused, as the single line's is.
            if (!differ(preview->GetPts(0), preview->GetPts(1))) {
                discard(preview);
                continue;
            }
            preview->Color(ENT_LineColor());
            AddLine(preview, &first);
        }
        prompt(text(kPickChainNext));
        // From here connectLine inserts a segment at each press, so no insertion is needed after
        // this acquisition returns.
        EVT_DAClass chain(1, 100);
        chain.markPts = 0;
        chain.dragCB = connectLine;
        currentDAEvt = &chain;
        if (globals != nullptr) globals->SetExecuteWhenOptionHit(ArcOptions);
        if (SmartCursor != nullptr) {
            SmartCursor->snapCurve = previousCurve;
            SmartCursor->AddPerpTangents();
        }
        // The acquisition is seeded with the first segment's ends, so its last two points describe
        // the segment before the cursor from the start, as the QuickBar callbacks expect.
        chain.InitPts(2);
        chain.SetPts(0, previousCurve->GetPts(0));
        chain.SetPts(1, chainEnd(previousCurve));
        chain.numPts = 2;
        // Deselecting is off only while the chain is being picked and must be turned on again
        // right after it.
        QBAR_EnableDeSelect(0);
        chain.GetModelPoints(2);
        QBAR_EnableDeSelect(1);
        if (globals != nullptr) globals->SetExecuteWhenOptionHit(nullptr);
        // The segment left hovering after a double-click or a new tool is
        // never part of the chain: always erased and deleted.
        discard(static_cast<CurveClass*>(chain.previewEnt));
        chain.previewEnt = nullptr;
        currentDAEvt = nullptr;
    }
    QBAR_Activate(nullptr, 1);
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(nullptr);
    previousCurve = nullptr;
    currentDAEvt = nullptr;
}

// Draws the segment from the end of the chain to the cursor, as a line or a tangent arc. A press
// builds the segment afresh, inserts it and makes it the curve the next segment starts from.
short connectLine(EVT_DAClass* da, Pt3D point, short code)
{
    if (da == nullptr || previousCurve == nullptr) return 0;
    auto* preview = static_cast<CurveClass*>(da->previewEnt);
    if (code == kDragPress && preview != nullptr) {
        delete preview;
        preview = nullptr;
        // Cleared at once, because the early returns below would otherwise leave the acquisition
        // pointing at a deleted entity.
        da->previewEnt = nullptr;
    }
    if (preview != nullptr) {
        preview->DrawAllWindows(-2);
    } else if (SmartCursor != nullptr) {
        SmartCursor->AssignInputPts(da->AccessPts(-99), da->numPts);
    }
    // Read from the curve on each call, so that a length or diameter typed in the meantime is
    // followed.
    const Pt3D start = chainEnd(previousCurve);
    if (!differ(start, point)) return 1;
    const short mode = arcMode() ? 1 : 0;
    // Pressing or releasing Option changes the class of entity needed, so the old preview cannot
    // be reused with new points.
    if (preview == nullptr || mode != oldArcOption) {
        delete preview;
        if (mode != 0)
            preview = new (std::nothrow) CircleClass();
        else
            preview = new (std::nothrow) LineClass();
        da->previewEnt = preview;
        if (preview == nullptr) return 0;
        if (mode != 0) preview->m_flags.SetSubType(10);
        preview->Color(0, 0, 0);
        oldArcOption = mode;
    }
    if (mode == 0) {
        Pt3D pts[2] = {start, point};
        preview->AssignPts(pts, 2);
        preview->Regen();
    } else {
        Pt3D at, tangent;
        previousCurve->CalcOnePoint(2, 1.0, &at, &tangent);
        const Pt3D handle = start + tangent;
        // The axis is at right angles to the end tangent and the chord. With tangent (1,0,0) and
        // chord (1,1,0) it is (0,0,1), an arc in the XY plane.
        const Pt3D axis = (handle - start) ^ (point - start);
        Pt3D pts[3] = {start, handle, point};
        preview->AssignPts(pts, 3);
        auto* arc = static_cast<CircleClass*>(preview);
        if (axis.length() > 1e-5) arc->SetAxis(axis.normal());
        // A cursor straight ahead or behind leaves no axis and so no arc; the length is tested
        // first so that the arc is not regenerated without one. The preview is dropped and the
        // next move tries again.
        if (axis.length() <= 1e-5 || arc->Regen() == 0) {
            delete preview;
            da->previewEnt = nullptr;
            return 1;
        }
    }
    preview->DrawAllWindows(2);
    if (code == kDragPress) {
        preview->Color(ENT_LineColor());
        if (isChainArc(previousCurve)) {
            QBAR_Activate(lineuio_QBCreate, 1);
            QBAR_SetCurrentEdit(kLengthField);
        }
        // Detached before the insertion: the curve now goes to the document, and the clean-up in
        // LINEUIO_poly would delete it if it were still the preview.
        da->previewEnt = nullptr;
        AddLine(preview, da);
        if (SmartCursor != nullptr) {
            // Perpendicular and tangent snaps are now offered against the segment just placed.
            SmartCursor->snapCurve = preview;
            SmartCursor->AddPerpTangents();
        }
    }
    return 1;
}

// ---------------------------------------------------------------- the parallel line

void LINEUIO_parallel()
{
    const short snapsWereOn = SmartCursor != nullptr ? SmartCursor->SnapsEnabled(0) : 0;
    char labels[1][255];
    std::snprintf(labels[0], 255, "%s", text(kDistanceLabel).c_str());
    const unsigned char kinds[1] = {QBAR_Length};
    QBAR_Load(1, labels, &ParallelOffset, kinds);
    QBAR_Activate(QBLineParallel, 1);
    lastSelect = nullptr;
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(nullptr);
    // The line is found through the curve snapped at the press, so snapping is turned on for this
    // option; the former setting is restored at the end.
    if (SmartCursor != nullptr) SmartCursor->EnableSnaps(0, 1);
    while (NewOption == 0) {
        prompt(text(kPickParallel));
        // Starts each round with no line and no preview. The previous round has either dropped its
        // preview or given it to the document by now.
        parallel = ParallelDrag{};
        EVT_DAClass da(1, 1);
        da.markPts = 0;
        da.dragCB = parallelDrag;
        da.GetModelPoints(1);
        if (NewOption != 0 || da.numPts < 1) {
            dropParallelPreview();
            continue;
        }
        EntData* picked = da.downSnapCurve;
        if (picked == nullptr) continue;
        if (!isLine(picked)) {
            PROMPT_Message(4, 0, text(kNotALine).c_str());
            continue;
        }
        auto* line = static_cast<LineClass*>(picked);
        QBAR_Hilite(static_cast<short>(0));
        lastSelect = line;
        // A click without a drag picks the line for a typed distance.
        CurveClass* copy = parallel.preview;
        // Taken out of the record so that a later dropParallelPreview cannot delete a curve that
        // is in the document.
        parallel.preview = nullptr;
        if (copy == nullptr) continue;
        // The copy was black while dragged and now takes the colour of its source.
        copy->Color(line->Color());
        if (thelist != nullptr) thelist->Insert(copy);
        copy->DrawAllWindows(1);
        if (undo != nullptr) {
            undo->InitList(text(kUndoCopy).c_str(), 1);
            copy->Undo(UNDO_REMOVE, 0);
            undo->CloseList();
        }
        // The bar now holds the copy, so a distance typed next moves it rather than making a
        // second one.
        QBAR_Hilite(copy);
    }
    parallel = ParallelDrag{};
    if (SmartCursor != nullptr) SmartCursor->EnableSnaps(0, snapsWereOn);
    EVT_SetSarnixCursor(kToolCursor);
    QBAR_Activate(nullptr, 1);
}

// ---------------------------------------------------------------- the QuickBar

void QBarLineInit(char labels[8][255])
{
    // Fills the caller's label buffer, loads the current values and makes lineuio_QBCreate the
    // receiver of typed entries.
    for (int i = 0; i < 8; ++i) std::snprintf(labels[i], 255, "%s", text(kLineLabels[i]).c_str());
    QBAR_SetCurrentEdit(0);
    QBAR_Load(8, labels, qbVals, kLineKinds);
    QBAR_Activate(lineuio_QBCreate, 1);
}

// Overwrites the first eight qbVals with the line's ends, length and angle; a line with fewer than
// two points leaves them as they were.
void lineuio_QBLoad(LineClass* line)
{
    if (line == nullptr || line->GetNumDefPts() < 2) return;
    valuesOf(line->GetPts(0), line->GetPts(1));
    loadFields(nullptr);
}

void LINEUIO_Quickbar(EntData* line)
{
    if (!isLine(line)) return;
    // lineuio_QBCreate prefers the previous curve to the entity in the bar, so it is cleared to
    // make typed values reach the line shown here.
    previousCurve = nullptr;
    lineuio_QBLoad(static_cast<LineClass*>(line));
    QBAR_Activate(lineuio_QBCreate, 1);
    QBAR_SetCurrentEdit(kLengthField);
    QBAR_Hilite(line);
}

// Applies the typed fields to the line being edited, or makes a new line when the bar holds
// nothing to change. The edited field decides which of the values, which may contradict each
// other, counts.
void lineuio_QBCreate(char (*texts)[255], const unsigned char* kinds, unsigned char editedField, short liveUpdate)
{
    // A field that does not parse refuses the whole entry (beep) and keeps
    // the values as they were, rather than reading as 0.
    double typed[8];
    for (int i = 0; i < 8; ++i)
        if (std::sscanf(texts[i], "%lf", &typed[i]) != 1) {
            SYS_Beep(7);
            return;
        }
    for (int i = 0; i < 8; ++i) qbVals[i] = typed[i];
    // With no offset and no length there is nothing to build or change.
    if (qbVals[3] == 0 && qbVals[4] == 0 && qbVals[5] == 0 && qbVals[6] == 0) return;
    if (liveUpdate != 0) return;

    EntData* target = QBAR_ModifyEnt(1);
    // When the bar holds something and a line was just drawn, that line is the one edited, even if
    // the bar's entity is another.
    if (target != nullptr && isLine(previousCurve)) {
        if (target != previousCurve) target->DrawAllWindows(4);
        target = previousCurve;
    }
    Pt3D start(qbVals[0], qbVals[1], qbVals[2]);
    Pt3D end = start + Pt3D(qbVals[3], qbVals[4], qbVals[5]);
    LineClass* line = nullptr;
    if (isLine(target)) {
        line = static_cast<LineClass*>(target);
        QBAR_Hilite(static_cast<short>(0));
        line->DrawAllWindows(4);
        if (undo != nullptr) undo->InitList(text(kUndoEdit).c_str(), 1);
        // Recorded before the switch below changes the line, so that undoing restores its former
        // points.
        line->Undo(UNDO_MISC_DATA, 0);
    } else {
        // A typed length with no offset places the end at that length along
        // the typed angle: never a line of no length.
        if (!differ(start, end)) {
            if (qbVals[kLengthField] <= 0) return;
            V3SetAngle(&start, &end, qbVals[kLengthField], qbVals[kAngleField]);
        }
        line = new (std::nothrow) LineClass();
        if (line == nullptr) return;
        if (thelist != nullptr) thelist->Insert(line);
        Pt3D pts[2] = {start, end};
        line->AssignPts(pts, 2);
        line->Color(ENT_LineColor());
        if (undo != nullptr) undo->InitList(text(kUndoTyped).c_str(), 1);
        line->Undo(UNDO_REMOVE, 0);
        previousCurve = line;
    }
    if (undo != nullptr) undo->CloseList();

    switch (editedField) {
    case kLengthField:
        // The offset fields still describe the old length, so the end is worked out from the
        // line's own direction: (0,0,0) to (3,4,0) with a typed length of 10 ends at (6,8,0). A
        // midpoint line keeps both ends as the length change left them.
        line->Length(qbVals[kLengthField]);
        start = line->GetPts(0);
        end = start + (line->GetPts(1) - start).normal() * qbVals[kLengthField];
        if (line->m_flags.subType == LINE_SUBKIND_MIDPOINT) end = line->GetPts(1);
        break;
    case kAngleField:
        if (line->m_flags.subType == LINE_SUBKIND_MIDPOINT) {
            line->Angle(qbVals[kAngleField]);
            start = line->GetPts(0);
            end = line->GetPts(1);
        } else {
            start = line->GetPts(0);
            end = line->GetPts(1);
            V3SetAngle(&start, &end, 0, qbVals[kAngleField]);
        }
        break;
    case 0:
    case 1:
    // Editing the start keeps the end in place and ignores the offset fields: with the end at
    // (5,0,0), moving the start's X from 0 to 1 leaves a length of 4.
    case 2: end = line->GetPts(1); break;
    default: break;
    }
    line->SetPts(0, start);
    line->SetPts(1, end);
    line->Regen();
    line->DrawAllWindows(1);
    if (curDrawView != nullptr) curDrawView->Change(1);
    // The values are read back from the finished line, so the fields that were not edited agree
    // with it again.
    valuesOf(line->GetPts(0), line->GetPts(1));
    loadFields(kinds);

    // The connected line's segment being drawn stays attached to the
    // changed line's end.
    if (currentDAEvt != nullptr && currentDAEvt->previewEnt != nullptr && currentDAEvt->previewEnt != line &&
        currentDAEvt->numPts >= 2) {
        EVT_DAClass* da = currentDAEvt;
        da->SetPts(da->numPts - 2, line->GetPts(0));
        da->SetPts(da->numPts - 1, line->GetPts(1));
        if (SmartCursor != nullptr) {
            SmartCursor->InitCursor(1);
            SmartCursor->AssignInputPts(da->AccessPts(-99), da->numPts);
        }
        // Erased in its old position before the start moves and drawn after it; changing the
        // points first would leave the old picture on the screen.
        da->previewEnt->DrawAllWindows(-2);
        da->previewEnt->SetPts(0, line->GetPts(1));
        da->previewEnt->Regen();
        da->previewEnt->DrawAllWindows(2);
    }
}

// ---------------------------------------------------------------- construction lines

namespace {

// A construction line through p along the plane's X axis (type 2) or Y axis
// (3), drawn, with one undo command named by undoText. The menu command
// appends it to the document; a mouse stroke puts it in front.
void insertConstructionLine(const Pt3D& p, short type, bool inFront, unsigned undoText)
{
    LineClass* line = GetConstructionLine();
    if (line == nullptr) return;
    // Two points give position and direction before AdjustInfinite reworks them: with p at (2,3,0)
    // and an X axis of (1,0,0), type 2 starts from (2,3,0) and (3,3,0).
    Pt3D ends[2] = {p, p + (type == 2 ? planeXAxis() : curvetools::planeYAxis())};
    AdjustInfinite(ends, type);
    line->AssignPts(ends, 2);
    line->Regen();
    if (thelist != nullptr) {
        if (inFront)
            thelist->InsertBefore(thelist->GetFirstData(), line);
        else
            thelist->Insert(line);
    }
    line->DrawAllWindows(1);
    if (undo != nullptr) {
        undo->InitList(text(undoText).c_str(), 1);
        line->Undo(UNDO_REMOVE, 0);
        undo->CloseList();
    }
}

} // namespace

void LINE_Construct(short type)
{
    static bool busy = false;
    // Picking the point handles input, during which the command could be called again; such a call
    // is ignored, as are types other than 2 and 3.
    if (busy || (type != 2 && type != 3)) return;
    busy = true;
    const short snapsWereOn = SmartCursor != nullptr ? SmartCursor->SnapsEnabled(0) : 0;
    if (SmartCursor != nullptr) SmartCursor->EnableSnaps(0, 1);
    EVT_DAClass da(1, 1);
    da.markPts = 0;
    da.GetModelPoints(1);
    // Choosing another tool or ending without a point inserts nothing, but the snap setting and
    // the busy flag are still reset below.
    if (NewOption == 0 && da.numPts >= 1) insertConstructionLine(da.GetPts(0), type, false, kUndoCopy);
    if (SmartCursor != nullptr) SmartCursor->EnableSnaps(0, snapsWereOn);
    busy = false;
}

// Places the line at once, without an acquisition: the stroke's start position is snapped and the
// result becomes the point the line passes through.
void LINE_StrokeLine(short axis, short* start, short*)
{
    if (SmartCursor == nullptr || start == nullptr) return;
    const short snapsWereOn = SmartCursor->SnapsEnabled(0);
    SmartCursor->EnableSnaps(0, 1);
    // Copies are passed on because the snap check takes pointers to them; the caller's stroke
    // points stay unchanged.
    short x = start[0], y = start[1];
    SmartCursor->CheckCursorSnaps(&x, &y, 1, '~');
    // The snapped point is read before the former snap setting is put back.
    const Pt3D p = SmartCursor->GetCurSnap();
    SmartCursor->EnableSnaps(0, snapsWereOn);
    // Axis 1 gives a line along the plane's X axis, and other values give one along Y.
    insertConstructionLine(p, axis == 1 ? 2 : 3, true, kUndoConstruction);
}

CurveClass* LINE_PreviousCurve() { return previousCurve; }
// Points at the live array, so the values change with the next load or entry; a caller that needs
// them later must copy them.
const double* LINE_QuickBarValues() { return qbVals; }
double LINE_ParallelOffset() { return ParallelOffset; }

void LINE_InstallHooks()
{
    STROKE_Hooks().strokeLine = LINE_StrokeLine;
    // The second function only forgets the palette pointer and deletes nothing; LINE_menu sets it
    // again when the palette is built.
    POPUP_SetBuilder("LINE", LINE_menu, [] { line_popup = nullptr; });
}
