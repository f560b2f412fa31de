/*
 * Builds polygon outlines from clicks or typed QuickBar values and adds them to the document as
 * one entity or as separate lines. POLY_uio runs the tool picked on the palette; that tool
 * collects points while a drag callback shapes a preview, and AddPoly turns the finished preview
 * into document content under one undo command. The QB handlers take the same route for typed
 * values, or change the last polygon when its kind fits. The routes share the last polygon, the
 * lines made from it and the defaults, so each tool resets the first two through start before it
 * takes input.
 */
#include "tools/curves/polygon_tool.h"

#include <algorithm>
#include <vector>

#include "base/globals.h"
#include "base/last_tool_options.h"
#include "base/units.h"
#include "commands/palette.h"
#include "commands/tools_palette.h"
#include "document/undo.h"
#include "entities/core/entity_hooks.h"
#include "entities/curves/line.h"
#include "entities/core/links.h"
#include "input/area_input.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/snap_engine.h"
#include "platform/input.h"
#include "tools/curves/tool_support.h"
#include "ui/message_box.h"

namespace {

using curvetools::text;

constexpr unsigned kUndoPolygon = 644, kUndoPolySides = 646, kUndoPolyRect = 649;
constexpr unsigned kLabelX = 134, kLabelY = 135, kLabelZ = 136, kLabelDiameter = 137, kLabelSides = 645,
                   kLabelLength = 647, kLabelWidth = 648, kLabelOuter = 5754, kLabelInner = 5755, kLabelPoints = 5760;

// Either a document entity, which undo or a delete can take away, or a polygon the tool itself
// must delete; gOwned tells which. Read it through POLY_PreviousPoly, which drops a document
// polygon that has left the list.
PolyClass* gPrevious = nullptr;
// The last polygon of lines mode is the tool's own, outside the document.
bool gOwned = false;
// The lines made from the last polygon in lines mode.
std::vector<EntData*> gLines;

// Pointers kept between inputs can outlast their place in the document, so they are looked up in
// the list before use. A null pointer or a missing list counts as not in the document.
bool inDocument(const EntData* e) { return e != nullptr && thelist != nullptr && thelist->Contains(e); }

bool sketchActive() { return ENT_Hooks().sketchActive != nullptr && ENT_Hooks().sketchActive(); }

// A typed entry's target: the polygon the QuickBar edits when it is of one
// of the kinds, else the last polygon made.
PolyClass* target(bool (*fits)(unsigned char kind))
{
    // The entity under edit wins over the last polygon. One of the wrong kind falls through to the
    // last polygon, and if that does not fit either the result is null, which makes the callers
    // create a new polygon.
    EntData* e = QBAR_ModifyEnt(1);
    if (e != nullptr && e->m_flags.type == ENT_POLYGON && fits(e->m_flags.subType)) return static_cast<PolyClass*>(e);
    PolyClass* p = POLY_PreviousPoly();
    return p != nullptr && fits(p->Kind()) ? p : nullptr;
}

// One line per outline segment, inserted with undo, the whole outline.
void makeLines(PolyClass* polygon, bool select)
{
    // The caller opens and closes the undo list, so all the sides become part of its command. New
    // lines are appended to gLines, which the caller must have cleared, or old lines would be
    // constrained and replaced along with the new ones.
    std::vector<Pt3D> outline;
    polygon->GetDFloatPts(outline);
    // Writing i + 1 < size instead of i < size - 1 matters for an empty outline, where the
    // unsigned subtraction would wrap. Five outline points, a square with its first corner
    // repeated, give four lines.
    for (size_t i = 0; i + 1 < outline.size(); i++) {
        auto* line = new LineClass(outline[i], outline[i + 1]);
        line->Regen();
        thelist->Insert(line);
        // The undo codes follow one pattern here: 3 is recorded after an insertion, 6 before a
        // change and 5 for a deletion.
        line->Undo(3, 0);
        // The last argument is 1 for the final segment alone: with five outline points that is i =
        // 3, since 3 + 2 == 5.
        if (select && gSelect != nullptr) gSelect->SelectOne(line, 0, 1, i + 2 == outline.size() ? 1 : 0);
        gLines.push_back(line);
    }
    // In a sketch the sides are tied at their corners and keep their
    // directions, so that a dimension changed later moves the shape whole.
    if (sketchActive() && ENT_Hooks().constrainDrawnCurves != nullptr) ENT_Hooks().constrainDrawnCurves(gLines);
}

Pt3D planeX() { return curvetools::planeXAxis(); }

// Gives the polygon the current plane's axes but no points; until AssignPts is called AddPoly
// refuses it. The caller owns the result. Outside lines mode the fill pattern is set to 0.
PolyClass* newPolygon(unsigned char kind)
{
    auto* p = new PolyClass();
    p->Kind(kind);
    if (!POLY_ToolDefaults().linesMode) p->Info().fillPattern = 0;
    const Pt3D axes[2] = {curvetools::planeXAxis(), curvetools::planeYAxis()};
    p->SetAxis(axes);
    return p;
}

// These three predicates sort the kinds by the QuickBar form that edits them. Kinds 5 (arbitrary
// points) and 6 (from curves) match none of them, so a typed size or side count does not reach
// such a polygon.
bool regular(unsigned char k) { return k == 7 || k == 8; }
bool starKind(unsigned char k) { return k == 13; }
bool rectangle(unsigned char k) { return k >= 9 && k <= 12; }

}  // namespace

// One shared instance for the whole program run. Its address stays the same, which
// POLY_InstallHooks relies on when it binds the lines option by pointer.
PolyToolDefaults& POLY_ToolDefaults()
{
    static PolyToolDefaults defaults;
    return defaults;
}

PolyClass* POLY_PreviousPoly() { return gOwned || inDocument(gPrevious) ? gPrevious : nullptr; }
void POLY_SetPreviousPoly(PolyClass* polygon)
{
    // An owned polygon is in no list, so this is where it is freed when another takes its place.
    // Passing the same pointer again must not delete it. gOwned is cleared afterwards, so a caller
    // that hands over ownership has to set it after this call.
    if (gOwned && gPrevious != polygon) delete gPrevious;
    gPrevious = polygon;
    gOwned = false;
}

// Works on gLines, so it must run before that list is cleared. Lines that have since left the
// document are skipped.
void DeSelectLines()
{
    if (!POLY_ToolDefaults().linesMode || gSelect == nullptr) return;
    for (EntData* line : gLines)
        if (inDocument(line)) gSelect->DeSelectOne(line, 0, 1, 0);
}

// Returns 1 when the polygon was taken over, by the document or, in lines mode, by the tool. On 0
// nothing has been touched and the caller still owns the polygon and must delete it.
short AddPoly(PolyClass* polygon)
{
    // A preview has no definition points when the cursor never moved away from the first click; it
    // is refused here, before an undo command is opened.
    if (polygon == nullptr || polygon->GetNumDefPts() == 0 || thelist == nullptr) return 0;
    if (undo != nullptr) undo->InitList(text(kUndoPolygon).c_str(), 1);
    polygon->Regen();
    if (gSelect != nullptr) gSelect->DeSelect(1);
    if (POLY_ToolDefaults().linesMode) {
        DeSelectLines();
        gLines.clear();
        makeLines(polygon, true);
        // The polygon only describes the lines: it is kept out of the
        // document (as the tool's last polygon) instead of lying in the
        // list as a deleted ghost.
        POLY_SetPreviousPoly(polygon);
        // Has to follow POLY_SetPreviousPoly, which resets the flag. Set earlier, it would be lost
        // and the polygon would count as missing, because it is not in the document.
        gOwned = true;
    } else {
        thelist->Insert(polygon);
        polygon->Undo(3, 0);
        QBAR_Hilite(polygon);
        POLY_SetPreviousPoly(polygon);
    }
    if (undo != nullptr) undo->CloseList();
    return 1;
}

// Replaces the lines of the last polygon after its shape has changed; outside lines mode it does
// nothing. It opens no undo list of its own, so callers run it inside theirs, and the old lines'
// removal and the new lines' creation are undone together with the change.
void ModifyPoly(PolyClass* polygon)
{
    if (!POLY_ToolDefaults().linesMode || polygon == nullptr || thelist == nullptr) return;
    for (EntData* line : gLines)
        if (inDocument(line)) {
            line->Undo(5, 1);  // marks it deleted
            LINK_SetChildDeletePending(line, 1, 0);
        }
    gLines.clear();
    makeLines(polygon, false);
    if (gSelect != nullptr) gSelect->DeSelect(1);
}

// Fills the form from the polygon, or from the plane origin and the defaults when it is null. The
// defaults hold radii while the form shows diameters: a centre at (0,0) with a second point at
// (3,4) has radius 5 and shows 10. The order of the fields must match the indices that QBPolySides
// reads.
void QBLoadPolySides(PolyClass* polygon)
{
    const PolyToolDefaults& d = POLY_ToolDefaults();
    const Pt3D c = polygon && polygon->GetNumDefPts() >= 2 ? polygon->GetPts(0) : curvetools::planeOrigin();
    const double diameter =
        polygon && polygon->GetNumDefPts() >= 2 ? 2 * (polygon->GetPts(1) - polygon->GetPts(0)).length() : 2 * d.radius;
    const double sides = polygon ? polygon->Info().sides : d.sides;
    static constexpr unsigned labels[5] = {kLabelX, kLabelY, kLabelZ, kLabelDiameter, kLabelSides};
    static constexpr unsigned char kinds[5] = {QBAR_PointX, QBAR_PointY, QBAR_PointZ, QBAR_Length, 2};
    const double values[5] = {c.x, c.y, c.z, diameter, sides};
    curvetools::loadFields(5, labels, values, kinds);
    QBAR_SetCurrentEdit(3);
}

void QBLoadPolyStar(PolyClass* polygon)
{
    const PolyToolDefaults& d = POLY_ToolDefaults();
    // A star needs all three points, centre, outer and inner. With fewer, the whole form falls
    // back to the defaults, so values of a half-made star are never mixed with them.
    const bool has = polygon && polygon->GetNumDefPts() >= 3;
    const Pt3D c = has ? polygon->GetPts(0) : curvetools::planeOrigin();
    const double outer = has ? 2 * (polygon->GetPts(1) - c).length() : 2 * d.radiusBig;
    const double inner = has ? 2 * (polygon->GetPts(2) - c).length() : 2 * d.radiusSmall;
    static constexpr unsigned labels[6] = {kLabelX, kLabelY, kLabelZ, kLabelOuter, kLabelInner, kLabelPoints};
    static constexpr unsigned char kinds[6] = {QBAR_PointX, QBAR_PointY, QBAR_PointZ, QBAR_Length, QBAR_Length, 2};
    const double values[6] = {c.x, c.y, c.z, outer, inner, has ? polygon->Info().sides : d.sides};
    curvetools::loadFields(6, labels, values, kinds);
    QBAR_SetCurrentEdit(3);
}

void QBLoadPoly2Pt(PolyClass* polygon)
{
    const PolyToolDefaults& d = POLY_ToolDefaults();
    // One point is enough here, because length and width come from the polygon's info and not from
    // the distance between points.
    const bool has = polygon && polygon->GetNumDefPts() >= 1;
    const Pt3D c = has ? polygon->GetPts(0) : curvetools::planeOrigin();
    static constexpr unsigned labels[5] = {kLabelX, kLabelY, kLabelZ, kLabelLength, kLabelWidth};
    static constexpr unsigned char kinds[5] = {QBAR_PointX, QBAR_PointY, QBAR_PointZ, QBAR_Length, QBAR_Length};
    const double values[5] = {c.x, c.y, c.z, has ? polygon->Info().length : d.length,
                              has ? polygon->Info().width : d.width};
    curvetools::loadFields(5, labels, values, kinds);
    QBAR_SetCurrentEdit(3);
}

void QBLoadPolyArb(const Pt3D* point)
{
    const Pt3D p = point ? *point : curvetools::planeOrigin();
    static constexpr unsigned labels[3] = {kLabelX, kLabelY, kLabelZ};
    static constexpr unsigned char kinds[3] = {QBAR_PointX, QBAR_PointY, QBAR_PointZ};
    const double values[3] = {p.x, p.y, p.z};
    curvetools::loadFields(3, labels, values, kinds);
}

namespace {

// The shared part of the regular-polygon and star entries: a change of the
// target as one undo command, drawn after the change.
template <class Change>
void changeTarget(PolyClass* p, Change change)
{
    // A polygon kept for lines mode is outside the document, so it is neither recorded nor drawn;
    // what the user sees change are its lines, through ModifyPoly.
    const bool shown = inDocument(p);
    if (undo != nullptr) undo->InitList(text(kUndoPolySides).c_str(), 1);
    // The state must be recorded before change runs, otherwise undo would have the new shape to go
    // back to. The erase below likewise needs the old outline, so it comes before the change and
    // Regen.
    if (shown) p->Undo(6, 0);
    if (shown) p->DrawAllWindows(5);  // erase the old outline
    change();
    p->Regen();
    if (shown) p->DrawAllWindows(1);  // and draw the new one
    ModifyPoly(p);
    if (undo != nullptr) undo->CloseList();
}

}  // namespace

// Accepted values become the defaults first. Only a finished entry (live is 0) goes on to change
// the fitting polygon or to create one.
void QBPolySides(char fields[][255], const unsigned char*, unsigned char, short live)
{
    double v[5];
    if (!curvetools::readFields(fields, 5, v)) return;
    const int sides = static_cast<int>(v[4]);
    // The comparison with the truncated value rejects fractions: 6.5 truncates to 6, and 6 != 6.5.
    // Writing !(v[3] > 0) also rejects a diameter that is not a number. After a refusal the form
    // is reloaded from the defaults, which are still unchanged.
    if (v[4] != sides || sides < 3 || sides > 100 || !(v[3] > 0)) {
        SYS_Beep(7);
        QBLoadPolySides(nullptr);
        return;
    }
    PolyToolDefaults& d = POLY_ToolDefaults();
    d.sides = static_cast<short>(sides);
    d.radius = v[3] / 2;
    // While the user is still typing only the defaults follow; without this return each
    // intermediate value could create a polygon or add an undo command.
    if (live) return;
    const Pt3D centre(v[0], v[1], v[2]);
    if (PolyClass* p = target(regular); p != nullptr && p->GetNumDefPts() >= 2) {
        changeTarget(p, [&] {
            const Pt3D ray = p->GetPts(1) - p->GetPts(0);
            p->SetPts(0, centre);
            p->SetPts(1, centre + ray * (v[3] / 2));
            p->Info().sides = sides;
        });
        QBLoadPolySides(p);
        return;
    }
    // The stored type may still be 13 from the star tool, which this two-point form cannot
    // describe, so kind 8 is used instead.
    PolyClass* p = newPolygon(static_cast<unsigned char>(d.type == 13 ? 8 : d.type));
    // A typed polygon has no clicked direction, so its second point is placed along the plane's X
    // axis. A diameter of 10 puts it 5 from the centre.
    const Pt3D pts[2] = {centre, centre + planeX() * (v[3] / 2)};
    p->AssignPts(pts, 2);
    p->Info().sides = d.sides;
    if (!AddPoly(p)) delete p;
    else QBLoadPolySides(p);
}

// Same course as QBPolySides, with a third point for the inner radius and a limit of 3 to 50
// points. The count shares the sides default with the regular polygons, so a five-pointed star
// makes 5 the next default there too.
void QBPolyStar(char fields[][255], const unsigned char*, unsigned char, short live)
{
    double v[6];
    if (!curvetools::readFields(fields, 6, v)) return;
    const int points = static_cast<int>(v[5]);
    if (v[5] != points || points < 3 || points > 50 || !(v[3] > 0) || !(v[4] > 0)) {
        SYS_Beep(7);
        QBLoadPolyStar(nullptr);
        return;
    }
    PolyToolDefaults& d = POLY_ToolDefaults();
    d.sides = static_cast<short>(points);
    d.radiusBig = v[3] / 2;
    d.radiusSmall = v[4] / 2;
    if (live) return;
    const Pt3D centre(v[0], v[1], v[2]);
    if (PolyClass* p = target(starKind); p != nullptr && p->GetNumDefPts() >= 3) {
        changeTarget(p, [&] {
            const Pt3D outer = p->GetPts(1) - p->GetPts(0), inner = p->GetPts(2) - p->GetPts(0);
            p->SetPts(0, centre);
            p->SetPts(1, centre + outer * (v[3] / 2));
            p->SetPts(2, centre + inner * (v[4] / 2));
            p->Info().sides = points;
        });
        QBLoadPolyStar(p);
        return;
    }
    PolyClass* p = newPolygon(13);
    // Both radii start along the plane's X axis: diameters 10 and 4 put the points 5 and 2 from
    // the centre.
    const Pt3D pts[3] = {centre, centre + planeX() * (v[3] / 2), centre + planeX() * (v[4] / 2)};
    p->AssignPts(pts, 3);
    p->Info().sides = points;
    if (!AddPoly(p)) delete p;
    else QBLoadPolyStar(p);
}

// Unlike the side and star handlers this one leaves the defaults alone, so an entry still being
// typed has no effect at all. A zero length or width is ignored without a beep.
void QBPoly2Pt(char fields[][255], const unsigned char*, unsigned char, short live)
{
    double v[5];
    if (!curvetools::readFields(fields, 5, v)) return;
    if (live) return;
    const Pt3D t(v[0], v[1], v[2]);
    const double L = v[3], W = v[4];
    PolyClass* p = target(rectangle);
    if (p != nullptr) {
        if (L == 0 || W == 0) return;
        const bool shown = inDocument(p);
        if (undo != nullptr) undo->InitList(text(kUndoPolyRect).c_str(), 1);
        // Recorded before the points and sizes are overwritten, and drawn once in its old shape
        // before Regen replaces the outline.
        if (shown) p->Undo(6, 0);
        if (gSelect != nullptr) gSelect->DeSelect(1);
        if (shown) p->DrawAllWindows(4);
        p->SetPts(0, t);
        p->Info().length = L;
        p->Info().width = W;
        p->SetLength(L);
        p->Regen();
        if (shown) p->DrawAllWindows(1);
        ModifyPoly(p);
        if (undo != nullptr) undo->CloseList();
    } else {
        if (L == 0 || W == 0) return;
        p = newPolygon(10);
        // The typed point is the first corner, and the second lies length along X and width along
        // Y. With t at (1,1,0), length 4, width 2 and the plane on the world axes it is (5,3,0).
        // Negative values pass the zero test and put the corner on the other side.
        const Pt3D pts[2] = {t, t + planeX() * L + curvetools::planeYAxis() * W};
        p->AssignPts(pts, 2);
        if (!AddPoly(p)) {
            delete p;
            return;
        }
    }
    QBLoadPoly2Pt(p);
}


// ---- The interactive tools

unsigned char LastPolygonSelect = 1;

namespace {

PopUpClass* poly_popup = nullptr;
// The new-option value a prompt-line choice raises.
constexpr short kPromptRaisedOption = 2;
constexpr unsigned kPaletteName = 676, kNotDone = 654, kNotDoneTitle = 655, kCopyInfo = 650;
constexpr unsigned kLinesLabel = 662, kLinesLabelArb = 652, kArbFirst = 653, kArbNext = 651;
// The prompt line: the rectangle methods' pictures and labels in slots 0
// to 3, and the lines option (slot 4 in the rectangle tool, else slot 1).
constexpr short kMethodPictures[4] = {177, 179, 178, 180};
constexpr unsigned kMethodLabels[4] = {658, 659, 660, 661};
constexpr unsigned char kRectLinesSlot = 4, kLinesSlot = 1, kLinesGroup = 22;
// Points of an arbitrary-points polygon.
constexpr short kArbMaxPoints = 100;

// The running arbitrary-points input and its preview (both null between
// inputs): the typed point reaches them.
EVT_DAClass* gPolyDA = nullptr;
// Borrowed from the running input's previewEnt and never deleted through this pointer.
// arbitraryTool clears it as soon as the input ends.
PolyClass* gArbPreview = nullptr;
// The Option-key press the copy hook handled last.
long lastCopyID = -2;

// Coincidence test with a small tolerance, used to skip zero-size shapes and to recognise a click
// back on the first point.
bool same(const Pt3D& a, const Pt3D& b) { return !curvetools::differ(a, b, 0.000001); }

// Creates the preview on first use and returns the same one for the rest of the input. The side
// count is copied from the defaults only at that moment. The preview is kept in previewEnt, from
// where runInputs takes it over.
PolyClass* previewOf(EVT_DAClass* input, unsigned char kind)
{
    if (input->previewEnt == nullptr) {
        PolyClass* p = newPolygon(kind);
        p->Color(0, 0, 0);
        if (kind == 7 || kind == 8 || kind == 13) p->Info().sides = POLY_ToolDefaults().sides;
        input->previewEnt = p;
    }
    return static_cast<PolyClass*>(input->previewEnt);
}

// Erases the old outline before the points change, since afterwards the polygon no longer knows
// what was drawn. The first call has no points yet and so nothing to erase.
void showPreview(PolyClass* p, const Pt3D* pts, long n)
{
    if (p->GetNumDefPts() > 0) p->DrawAllWindows(-2);
    p->AssignPts(pts, n);
    p->Regen();
    p->DrawAllWindows(2);
}

// Drag callback of the two-point rectangles. userData is the stored method plus 1: method 1
// arrives as 2 and gives kind 10, method 0 arrives as 1 and gives kind 9. Event 1 is a click and
// advances the prompt.
short Update2Pt(EVT_DAClass* input, Pt3D point, short event)
{
    if (input->numPts == 0) return 0;
    if (event == 1) {
        DeSelectLines();
        curvetools::prompt(text(input->userData == 2 ? 663 : 664));
    }
    PolyClass* p = previewOf(input, input->userData == 2 ? 10 : 9);
    // Equal corners would give a rectangle without area. The preview then keeps its last shape, or
    // stays without points if it never had one.
    if (same(point, input->GetPts(0))) return 0;
    const Pt3D pts[2] = {input->GetPts(0), point};
    showPreview(p, pts, 2);
    QBLoadPoly2Pt(p);
    return 0;
}

// Drag callback of the three-point rectangles, userData 3 for kind 11 and 4 for kind 12. The first
// click only changes the prompt; a preview appears once two points fix the first side and the
// cursor supplies the third.
short Update3Pt(EVT_DAClass* input, Pt3D point, short event)
{
    if (input->numPts == 0) return 0;
    if (event == 1) {
        DeSelectLines();
        const bool byCentre = input->userData == 3;
        if (input->numPts == 1) curvetools::prompt(text(byCentre ? 667 : 668));
        if (input->numPts == 2) curvetools::prompt(text(byCentre ? 669 : 670));
    }
    if (input->numPts < 2) return 0;
    PolyClass* p = previewOf(input, input->userData == 3 ? 11 : 12);
    if (same(point, input->GetPts(0)) || same(input->GetPts(1), input->GetPts(0))) return 0;
    const Pt3D pts[3] = {input->GetPts(0), input->GetPts(1), point};
    showPreview(p, pts, 3);
    QBLoadPoly2Pt(p);
    return 0;
}

short UpdateInOut(EVT_DAClass* input, Pt3D point, short event)
{
    if (input->numPts == 0) return 0;
    if (event == 1) {
        DeSelectLines();
        if (input->numPts == 1) {
            static constexpr unsigned instructions[3] = {672, 673, 5759};
            EVT_SetSarnixCursor(input->userData == 3 ? 127 : 27);
            curvetools::prompt(text(instructions[std::clamp<long>(input->userData, 1, 3) - 1]));
        } else if (input->numPts == 2) {
            curvetools::prompt(text(5758));
        }
    }
    // userData 1 and 2 are the two regular kinds 7 and 8, and 3 is the star, 13. These values must
    // match what sidedTool and starTool pass to runInputs.
    const unsigned char kind = input->userData == 1 ? 7 : (input->userData == 2 ? 8 : 13);
    PolyClass* p = previewOf(input, kind);
    if (same(point, input->GetPts(0))) return 0;
    if (kind == 13) {
        // Until the outer point is clicked the cursor serves as both outer and inner point, and
        // innerFree is held at 1. After that the cursor moves only the inner point, and Shift
        // decides whether innerFree stays on.
        const Pt3D outer = input->numPts >= 2 ? input->GetPts(1) : point;
        p->Info().innerFree = input->numPts < 2 ? 1 : (globals != nullptr && globals->keyState[GlobalClass::shiftKeyState] != 0 ? 1 : 0);
        if (input->numPts >= 2) EVT_SetSarnixCursor(p->Info().innerFree ? 129 : 128);
        const Pt3D pts[3] = {input->GetPts(0), outer, point};
        showPreview(p, pts, 3);
        QBLoadPolyStar(p);
    } else {
        const Pt3D pts[2] = {input->GetPts(0), point};
        showPreview(p, pts, 2);
        QBLoadPolySides(p);
    }
    return 0;
}

// The arbitrary-points preview follows the cursor; a click back on the
// first point (third point or later) closes the outline and ends the input.
short UpdateArb(EVT_DAClass* input, Pt3D point, short event)
{
    if (event == 1) {
        curvetools::prompt(text(kArbNext));
        DeSelectLines();
    }
    const long count = input->numPts;
    if (count == 0) return 0;
    if (count == 1) {
        const Pt3D first = input->GetPts(0);
        QBLoadPolyArb(&first);
        return 0;
    }
    if (input->previewEnt == nullptr) {
        // The preview keeps the new polygon's own fill.
        auto* p = new PolyClass();
        p->Kind(5);
        p->Color(0, 0, 0);
        const Pt3D axes[2] = {curvetools::planeXAxis(), curvetools::planeYAxis()};
        p->SetAxis(axes);
        input->previewEnt = p;
    }
    auto* p = static_cast<PolyClass*>(input->previewEnt);
    // The cursor position is written into the slot after the clicked points, so the array can be
    // handed over whole: with 3 clicks it holds 4 points. CheckRange stops this when the input is
    // full. Just after a click the cursor equals the last point and nothing needs redrawing.
    if (!same(point, input->GetPts(count - 1)) && input->CheckRange(count)) {
        input->SetPts(count, point);
        showPreview(p, input->AccessPts(-99), count + 1);
        // The form shows the last clicked point, not the cursor, because QBPolyArb moves exactly
        // that point when coordinates are typed.
        const Pt3D last = input->GetPts(count - 1);
        QBLoadPolyArb(&last);
    }
    if (event == 1 && count > 2 && same(input->GetPts(count - 1), input->GetPts(0))) {
        EVT_EndInput(0);
        SYS_Beep(7);
    }
    gArbPreview = p;
    return 0;
}

// ---- The prompt line's options


// The lines option as a check box at `slot`, unless a sketch is active,
// where every polygon becomes lines.
void addLinesOption(unsigned char slot, unsigned label, unsigned char raises)
{
    if (sketchActive()) {
        // The stored option itself is switched on, because AddPoly and ModifyPoly look only at
        // linesMode. It stays on after the sketch until the check box is read again.
        POLY_ToolDefaults().linesMode = 1;
        return;
    }
    if (Prompt != nullptr)
        Prompt->Add(kPromptCheckBox, slot, raises, POLY_ToolDefaults().linesMode ? 1 : 0, kLinesGroup,
                    text(label).c_str(), "");
}

void showLinesOption(unsigned label)
{
    if (sketchActive()) {
        POLY_ToolDefaults().linesMode = 1;
        return;
    }
    if (Prompt == nullptr) return;
    Prompt->Open();
    addLinesOption(kLinesSlot, label, 0);
    Prompt->Close();
    Prompt->Draw();
}

// In a sketch no check box was added, so there is nothing to read and linesMode must keep the
// value forced there. Otherwise the variable starts with the current value, so the mode stays as
// it is if Get does not write to it.
void readLinesOption()
{
    if (sketchActive() || Prompt == nullptr) return;
    double on = POLY_ToolDefaults().linesMode;
    Prompt->Get(kLinesSlot, &on, nullptr);
    POLY_ToolDefaults().linesMode = on != 0 ? 1 : 0;
}

// Inputs of `points` points through the callback until another tool is
// chosen; each finished preview is inserted.
void runInputs(short points, DragCallback callback, long method, short cursor, unsigned instruction, bool readBack)
{
    // Returns only once NewOption is set, so callers can rely on a pending choice afterwards.
    while (NewOption == 0) {
        EVT_SetSarnixCursor(cursor);
        curvetools::prompt(text(instruction));
        EVT_DAClass input(points, points);
        input.dragCB = callback;
        input.userData = method;
        input.GetPlanarPoints(1);
        auto* preview = static_cast<PolyClass*>(input.previewEnt);
        // Detached from the input, the preview belongs to this function: it is either handed to
        // AddPoly or deleted below, on each path exactly once.
        input.previewEnt = nullptr;
        if (NewOption != 0) {
            if (preview != nullptr && preview->GetNumDefPts() > 0) preview->DrawAllWindows(4);
            delete preview;
            continue;
        }
        if (preview != nullptr) preview->Color(ENT_LineColor());
        if (preview == nullptr || AddPoly(preview) == 0) {
            delete preview;
            SYS_AlertDialog(1, text(kNotDone).c_str(), text(kNotDoneTitle).c_str());
        }
        // Read after the polygon was added, so a box changed during the input counts from the next
        // polygon on. The rectangle tool passes false because its box sits in another slot and it
        // reads that itself.
        if (readBack) readLinesOption();
    }
}

// The lines are deselected first, since that needs gLines. Dropping the previous polygon keeps
// typed values from changing a shape made by an earlier tool, and frees it if it was owned.
void start()
{
    DeSelectLines();
    gLines.clear();
    POLY_SetPreviousPoly(nullptr);
    // A value apart from the states -1 and 0 that the hook treats specially, meant to match no
    // earlier press.
    lastCopyID = -2;
    curvetools::setOptionHook(CopyPolyOptions);
}

// The end of a tool: no copy hook, no QuickBar, no prompt-line options.
void finish(bool resetCursor)
{
    curvetools::setOptionHook(nullptr);
    QBAR_Activate(nullptr, 1);
    if (resetCursor) EVT_SetSarnixCursor(kToolCursor);
    if (Prompt != nullptr) Prompt->Remove();
}

void rectangleTool()
{
    static constexpr unsigned firstPrompt[4] = {666, 665, 671, 665};
    gLines.clear();
    while (NewOption == 0) {
        // A stored method outside the four starts no input: the tool goes
        // back to the two-corner rectangle.
        if (LastPolygonSelect > 3) LastPolygonSelect = 1;
        PolygonPrompts(LastPolygonSelect);
        const unsigned char method = LastPolygonSelect;
        start();
        QBLoadPoly2Pt(nullptr);
        QBAR_Activate(QBPoly2Pt, 1);
        // Methods 0 and 1 take two points, 2 and 3 take three. The callbacks receive the method
        // plus 1, so method 2 runs Update3Pt with userData 3.
        const bool three = method >= 2;
        runInputs(three ? 3 : 2, three ? Update3Pt : Update2Pt, method + 1, 24, firstPrompt[method], false);
        curvetools::setOptionHook(nullptr);
        QBAR_Activate(nullptr, 1);
        // A pick on the prompt line ends the inputs but not the tool: the choice is stored here
        // and the next pass starts with it. Other options leave the stored method as it is.
        if (Prompt != nullptr && NewOption == kPromptRaisedOption) {
            const unsigned char slot = Prompt->pickedSlot;
            if (slot == kRectLinesSlot) {
                double on = POLY_ToolDefaults().linesMode;
                Prompt->Get(kRectLinesSlot, &on, nullptr);
                POLY_ToolDefaults().linesMode = on != 0 ? 1 : 0;
            } else if (slot <= 3) {
                LastPolygonSelect = slot;
            }
        }
        PromptMenuClass::CheckNewOption();
    }
    finish(true);
}

// Runs for kind 7 or 8. The kind is stored as the default type so that a typed polygon, made by
// QBPolySides without any click, gets the same kind.
void sidedTool(unsigned char kind)
{
    showLinesOption(kLinesLabel);
    start();
    POLY_ToolDefaults().type = kind;
    QBLoadPolySides(nullptr);
    QBAR_Activate(QBPolySides, 1);
    runInputs(2, UpdateInOut, kind == 7 ? 1 : 2, 26, kind == 7 ? 674 : 675, true);
    finish(true);
}

void starTool()
{
    showLinesOption(kLinesLabel);
    start();
    POLY_ToolDefaults().type = 13;
    QBLoadPolyStar(nullptr);
    QBAR_Activate(QBPolyStar, 1);
    runInputs(3, UpdateInOut, 3, 126, 5757, true);
    finish(true);
}

void arbitraryTool()
{
    showLinesOption(kLinesLabelArb);
    start();
    QBLoadPolyArb(nullptr);
    QBAR_Activate(QBPolyArb, 1);
    while (NewOption == 0) {
        curvetools::prompt(text(kArbFirst));
        EVT_DAClass input(1, kArbMaxPoints);
        input.dragCB = UpdateArb;
        input.markPts = 0;
        // Published only while the input runs, so that typed coordinates can reach it. The input
        // lives on the stack, so the pointer must be cleared before this pass ends.
        gPolyDA = &input;
        input.GetPlanarPoints(2);
        gPolyDA = nullptr;
        gArbPreview = nullptr;
        auto* preview = static_cast<PolyClass*>(input.previewEnt);
        input.previewEnt = nullptr;
        const long count = input.numPts;
        if (NewOption != 0 || count < 3 || preview == nullptr) {
            if (preview != nullptr && preview->GetNumDefPts() > 0) preview->DrawAllWindows(-2);
            delete preview;
            continue;
        }
        preview->DrawAllWindows(-2);
        preview->Color(ENT_LineColor());
        // Copied out because the closing point may have to be added, which for a full input of 100
        // points would not fit in its own array. Clicks A, B, C become A, B, C, A; an outline
        // already closed by a click gets no second closing point.
        std::vector<Pt3D> pts(input.AccessPts(-99), input.AccessPts(-99) + count);
        if (!same(pts.back(), pts.front())) pts.push_back(pts.front());
        preview->AssignPts(pts.data(), static_cast<long>(pts.size()));
        preview->Regen();
        if (AddPoly(preview) == 0) {
            delete preview;
            SYS_AlertDialog(1, text(kNotDone).c_str(), text(kNotDoneTitle).c_str());
        }
        readLinesOption();
    }
    // The cursor is not reset, because this tool does not set one of its own.
    finish(false);
    POLY_SetPreviousPoly(nullptr);
}

// Makes one polygon from the selected curves, linked to them as their child. It has no definition
// points, so AddPoly would refuse it; it is inserted directly instead, always as one entity
// whatever the lines option says, and does not become the last polygon.
void fromCurvesTool()
{
    if (gSelect == nullptr) return;
    while (NewOption == 0) {
        curvetools::prompt(text(656));
        SelectStruct settings = gSelect->defaults;
        ENTSEL_SetMask(settings.typeMask, 1, 3);
        if (!gSelect->GetSelect(settings, 1, false)) continue;
        if (NewOption != 0) {
            gSelect->DeSelect(1);
            break;
        }
        qozList picked;
        if (ENT_Hooks().selectedEntities) ENT_Hooks().selectedEntities(&picked);
        if (picked.Count() == 0) continue;
        auto* polygon = new PolyClass();
        for (long i = 0; i < picked.Count(); i++)
            LINK_AddPCLink(LINK_ListEntity(&picked, i), polygon, LINK_POLYGON, 0, 1);
        polygon->Kind(6);
        polygon->Regen();
        if (undo != nullptr) undo->InitList(text(657).c_str(), 1);
        thelist->Insert(polygon);
        polygon->Undo(3, 0);
        polygon->DrawAllWindows(1);
        gSelect->DeSelect(1);
        gSelect->SelectOne(polygon, 0, 1, 1);
        if (undo != nullptr) undo->CloseList();
    }
}

}  // namespace

// Ignores its argument and marks the method in LastPolygonSelect, or slot 1 when that is out of
// range. The four buttons use the slot as the method number, which rectangleTool relies on when it
// reads pickedSlot back.
void PolygonPrompts(short)
{
    if (Prompt == nullptr) return;
    Prompt->Open();
    for (unsigned char slot = 0; slot < 4; ++slot)
        Prompt->Add(kPromptPictureButton, slot, 1, kMethodPictures[slot], 0, text(kMethodLabels[slot]).c_str(),
                    text(kMethodLabels[slot]).c_str());
    addLinesOption(kRectLinesSlot, kLinesLabel, 1);
    Prompt->pickedSlot = LastPolygonSelect <= 3 ? LastPolygonSelect : 1;
    Prompt->Close();
    Prompt->Draw();
}

void QBPolyArb(char fields[][255], const unsigned char*, unsigned char, short live)
{
    if (live) return;
    double v[3];
    if (!curvetools::readFields(fields, 3, v)) return;
    const Pt3D t(v[0], v[1], v[2]);
    EVT_DAClass* input = gPolyDA;
    // Before any click the typed point is the first one, as a click's is.
    if (input != nullptr && input->numPts == 0 && input->CheckRange(0)) {
        input->SetPts(0, t);
        // The snap engine is told about the typed point only if the input really counted it; it
        // then works from the same points as after a click.
        if (input->IncrementPtCount() && SmartCursor != nullptr) {
            SmartCursor->InitCursor(1);
            SmartCursor->SetPreviousPoint(t, 1);
            SmartCursor->AssignInputPts(input->AccessPts(-99), 1);
        }
        QBLoadPolyArb(&t);
        return;
    }
    if (input != nullptr && input->numPts > 0) {
        const long count = input->numPts;
        // Replaces the last fixed point and adds none: after clicks A and B, typed coordinates
        // move B and the count stays 2.
        input->SetPts(count - 1, t);
        if (SmartCursor != nullptr) {
            SmartCursor->InitCursor(1);
            SmartCursor->AssignInputPts(input->AccessPts(-99), count);
        }
        if (gArbPreview != nullptr && gArbPreview->GetNumDefPts() >= 2) {
            gArbPreview->DrawAllWindows(-2);
            gArbPreview->AssignPts(input->AccessPts(-99), count);
            gArbPreview->Regen();
            gArbPreview->DrawAllWindows(-2);
        }
    }
    QBLoadPolyArb(&t);
}

// Places copies of the last polygon at each click until another option is chosen or the copying is
// aborted. It returns 1 on every path.
short CopyPolyOptions(short)
{
    const long state = curvetools::optionState();
    if (state == -1) {
        PROMPT_Message(5, 0, "");
        return 1;
    }
    // The hook can be called repeatedly for one key press; a state equal to the last one handled
    // is that same press and must not start a second round.
    if (state == 0 || state == lastCopyID) return 1;
    lastCopyID = state;
    // Taken off while the loop waits for clicks, so the hook cannot start itself again from
    // inside; it is put back at the end.
    curvetools::setOptionHook(nullptr);
    if (POLY_PreviousPoly() != nullptr) {
        PROMPT_Message(4, 0, text(kCopyInfo).c_str());
        curvetools::startCopyAbort();
        while (NewOption == 0 && !curvetools::copyAborted()) {
            long count = 1;
            Pt3D pt[2];
            short button = 0;
            EVT_GetModelPts(&count, pt, 2, 1, &button, 0, nullptr);
            if (count < 1 || NewOption != 0 || curvetools::copyAborted()) continue;
            // Fetched anew in each pass, because AddPoly makes the copy the last polygon and in
            // lines mode deletes the one it replaces. A pointer kept from the pass before could be
            // dangling.
            PolyClass* source = POLY_PreviousPoly();
            if (source == nullptr || source->GetNumDefPts() == 0) break;
            // Each copy is placed by its first definition point at the
            // click, and the next copy is made from it.
            auto* copy = static_cast<PolyClass*>(curvetools::copyAtClick(source, pt[0]));
            if (copy == nullptr) continue;
            if (AddPoly(copy) == 0) {
                delete copy;
                continue;
            }
            if (POLY_ToolDefaults().linesMode) {
                QBAR_Hilite(static_cast<short>(0));
            } else {
                const Pt3D first = copy->GetPts(0);
                QBLoadPolyArb(&first);
            }
            input_internal::waitButtonUp();
        }
    }
    curvetools::setOptionHook(CopyPolyOptions);
    return 1;
}

void POLY_menu()
{
    // The order of the entries gives the option numbers that POLY_uio switches on, so the two must
    // be changed together.
    static constexpr curvetools::PaletteItem items[6] = {
        {9000, 677, 678, "Rectangle"}, {9001, 679, 680, "Inscribed"},        {9002, 681, 682, "Circumscibed"},
        {910, 5764, 5763, "Star"},     {9003, 683, 684, "Arbitrary Points"}, {9004, 685, 686, "From Curves"}};
    poly_popup = curvetools::buildPalette(TOOLS_Polygon, kPaletteName, items, 6);
    if (poly_popup != nullptr) poly_popup->InternalNameStr = "Polygon:";
    PolyToolDefaults& d = POLY_ToolDefaults();
    const short unit = UNIT_GetDefUnits();
    if (unit == UNIT_Millimeter || unit == UNIT_Centimeter) {
        // Both metric cases give the same real size, since 10 millimetres are 1 centimetre. For
        // other units the struct's own defaults stay.
        const double v = unit == UNIT_Millimeter ? UNIT_ConvertFrom(10, UNIT_Millimeter) : UNIT_ConvertFrom(1, UNIT_Centimeter);
        d.radius = d.radiusBig = d.radiusSmall = d.length = d.width = v;
    }
}

void POLY_uio()
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
    while (NewOption == 0) {
        // Both start at 0, so without a palette the rectangle tool runs.
        short option = 0, sub = 0;
        if (poly_popup != nullptr) poly_popup->GetCurOption(&option, &sub);
        switch (option) {
        case 0: rectangleTool(); break;
        case 1: sidedTool(7); break;
        case 2: sidedTool(8); break;
        case 3: starTool(); break;
        case 4: arbitraryTool(); break;
        case 5: fromCurvesTool(); break;
        default:
            curvetools::prompt(text(687));
            EVT_NotImplementedYet();
            break;
        }
        if (poly_popup != nullptr) poly_popup->CheckNewOption();
    }
}

void POLY_InstallHooks()
{
    // The palette can be taken down and rebuilt; the second function then clears the pointer, and
    // the null checks in POLY_uio cover the time in between.
    POPUP_SetBuilder("POLY", POLY_menu, [] { poly_popup = nullptr; });
    // The store receives addresses, so both variables must have static lifetime. A stored method
    // can be out of range, which rectangleTool corrects before using it as an index.
    STORE_Bind("gPolySmartType", &POLY_ToolDefaults().linesMode);
    STORE_Bind("LastPolygonSelect", &LastPolygonSelect);
}
