// The trim palette, its dispatch, the three boundary modes (trim, relimit,
// segment) for curves and surfaces with their link questions and Option-key
// hooks, and Divide.
//
// A pick decides on the pieces before any enters the document: a kept piece
// is inserted and recorded as new, so that undo takes it out again; a piece
// given up is freed at once. Undo gives back the document as it was, with
// the same raw list length.
#include "edit/trim_tool.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <string>

#include "base/globals.h"
#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "base/qoz_list.h"
#include "base/units.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "commands/tools_palette.h"
#include "display/markers.h"
#include "display/view.h"
#include "document/undo.h"
#include "edit/corner_operations.h"
#include "edit/corner_tool.h"
#include "edit/curve_clipping.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/line.h"
#include "entities/surfaces/free_surface.h"
#include "input/area_input.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "input/shift_select.h"
#include "input/snap_engine.h"
#include "kernel/kernel.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

// The palette's choice goes to a pick loop that cuts a curve or surface against the selected
// objects, or to a division of curves into equal lengths. In the loop a pick is read, its
// crossings with the selection are gathered, links are questioned, and then the cut runs.
// Gathering may already lengthen a line, so the pick's shared state (undoInit, the saved points,
// the command pointer) must end in closeTrimUndo or withdrawProvisional. trimOpt steers the
// gathering, the choice of breaks and which pieces survive, and the Option hooks may switch it
// while a pick is awaited. Divide touches none of that state and opens its own command.
short trimOpt = TRIM_Trim;
PopUpClass* trim_popup = nullptr;
// Nonzero while the pick's undo command is open. InitTrimUndo tests it, so several steps of one
// pick can ask for the command and share a single one.
short undoInit = 0;
// Set by PenOptions while Option is held; TrimCurve then gives the new pieces the current line
// pen's colour in place of the colour of the curve they came from.
short useCurrentColor = 0;
short numDivides = 4;
double gJoinTolerance = 0.001;
short gJoinFlag = 0;
long lastJoinID = -2;

namespace {

using curvetools::text;

// The Option-key press last acted on by the boundary modes' hooks; the
// other tools' lastOptionID is a separate value.
long trimLastOptionID = -1;

// The palette's name and items.
constexpr unsigned kPaletteName = 424;
constexpr curvetools::PaletteItem kItems[TRIM_ItemCount] = {
    {207, 425, 426, "Simple Trim"}, {208, 427, 428, "Relimit Trim"}, {209, 429, 430, "Segment"},
    {210, 431, 432, "Divide"},      {211, 433, 434, "Corner Trim"},  {1601, 435, 436, "Break Location"},
    {142, 437, 438, "Join Curve"},
};

// One boundary mode: the instruction when nothing is selected, the pick's
// instruction, its cursor and its Option-key hook.
struct Mode {
    unsigned selectBoundaries, perPick;
    short cursor;
    short (*optionHook)(short);
};
// Indexed by mode, so the rows must keep the order of the TRIM_ values. The hook in a row switches
// to the other behaviour: the trim row holds RelimitOptions, the relimit row TrimOptions.
const Mode kModes[3] = {
    {3033, 410, 61, RelimitOptions},
    {3034, 411, 62, TrimOptions},
    {3035, 412, 56, PenOptions},
};

// Texts.
constexpr unsigned kNoBoundaries = 413, kNoBoundariesTitle = 414;
constexpr unsigned kUndoPick = 404, kUndoSurface = 407;
constexpr unsigned kDeleteWhole = 3257, kDeleteWholeTitle = 3258;
constexpr unsigned kNoPieces = 405, kAlertTitle = 402, kNoPieceUnderPick = 406;
constexpr unsigned kSegmentLinks = 401, kTrimLinks = 403;
constexpr unsigned kInfoColour = 408, kInfoRelimit = 409, kInfoTrim = 3256;
constexpr unsigned kDivideLabel = 415, kDivideInstruction = 416, kDivideUndo = 417;
// Cursors: trim, relimit, the drawing tools' default.
constexpr short kCursorTrim = 61, kCursorRelimit = 62, kCursorDefault = 38;

// Entity classes: curves, solids, surfaces.
constexpr short kClassCurve = 1, kClassSolid = 4, kClassSurface = 15;
// The constraint entity and the sketch solid, whose links never ask.
constexpr EntType kConstraintType = ENT_CONSTRAINT;
constexpr unsigned char kSketchSolidKind = 237;
// A pick this far from its projection lies off the curve's plane.
constexpr double kOffCurve = 0.0001;
// Ends closer than this make a closed curve; a shorter curve is not divided.
constexpr double kClosedGap = 0.0001, kShortest = 0.0001;
// Break points this close along the curve are one.
constexpr double kSameParam = 1e-9;
// The most parts a typed count gives, and the markers drawn per curve.
constexpr short kMostDivides = SHRT_MAX;
constexpr size_t kMostMarkers = 100;

Pt3D pointAt(CurveClass* c, double t)
{
    Pt3D p, d;
    c->CalcOnePoint(0, t, &p, &d);
    return p;
}

// Returns the parameter of p's projection on the curve, 0 at the start and 1 at the end. With
// extend set, the result may fall outside 0 to 1, which extendArc uses to see that a point lies
// beyond the arc.
double paramOf(CurveClass* c, const Pt3D& p, Pt3D* foot = nullptr, short extend = 0)
{
    Pt3D f;
    double t = 0;
    c->ProjectPoint(extend, p, &f, nullptr, &t);
    if (foot != nullptr) *foot = f;
    return t;
}

bool askOkCancel(unsigned message, unsigned title)
{
    const std::string m = text(message), t = text(title);
    return DLG_MessageBox(m.c_str(), t.c_str(), MSGBOX_OK_CANCEL) == 1;
}

void alert(unsigned message, unsigned title) { SYS_AlertDialog(1, text(message).c_str(), text(title).c_str()); }

// Zero when there is no selection object, so loops up to this count need no null test of their
// own.
long selectedCount() { return gSelect != nullptr ? gSelect->Count() : 0; }

void erase(EntData* e) { e->DrawAllWindows(0); }
void draw(EntData* e) { e->DrawAllWindows(1); }

// Inserts a kept piece and records it as new (its links go back to the
// curve it came from on undo).
void keep(EntData* piece)
{
    if (thelist != nullptr) thelist->Insert(piece);
    piece->Undo(UNDO_REMOVE, UNDO_RemoveKeepChildren);
    draw(piece);
}

// A copy by value: the points stay available for restoring after the entity's own have been moved.
std::vector<Pt3D> pointsOf(const EntData* e)
{
    std::vector<Pt3D> out;
    for (long i = 0; i < e->GetNumDefPts(); ++i) out.push_back(e->GetPts(i));
    return out;
}

// A line extended for a relimit pick before its pick was validated: taken
// back (points and command) when the pick is skipped.
struct Provisional {
    // A null curve means that nothing is to be taken back; withdrawProvisional then leaves
    // geometry alone and looks at the undo command alone.
    CurveClass* curve = nullptr;
    std::vector<Pt3D> points;
} gProvisional;
// The pick's command, once InitTrimUndo opened it.
const UndoCmd* gPickCommand = nullptr;

// Takes back what a pick did before it was accepted. Calling it with nothing pending is harmless,
// since both blocks are skipped and the state is merely reset.
void withdrawProvisional()
{
    if (gProvisional.curve != nullptr) {
        CurveClass* c = gProvisional.curve;
        // Erased with the extended points still in place and drawn after the old ones are back;
        // the other order would leave the long line on screen.
        erase(c);
        c->AssignPts(gProvisional.points.data(), static_cast<long>(gProvisional.points.size()));
        c->Regen();
        draw(c);
    }
    // The command is removed only while it is still on top of the undo list, so that a command
    // opened by something else is not thrown away in its place.
    if (undoInit != 0 && undo != nullptr && gPickCommand != nullptr && undo->TopUndoCmd() == gPickCommand) {
        undo->CloseList();
        // Tested again because closing the list may itself have changed what is on top.
        if (undo->TopUndoCmd() == gPickCommand) undo->DeleteTopUndoCmd();
        undo->SetUndoMenu(0);
    }
    undoInit = 0;
    gPickCommand = nullptr;
    gProvisional = Provisional{};
}

// Closes the pick's command when one is open.
void closeTrimUndo()
{
    // Forgetting the saved points as well makes the changes final: a later withdrawProvisional
    // finds nothing to undo.
    if (undoInit != 0 && undo != nullptr) undo->CloseList();
    undoInit = 0;
    gPickCommand = nullptr;
    gProvisional = Provisional{};
}

// The selected objects that bound the curve: shown, live, not the curve.
std::vector<EntData*> boundariesOf(const EntData* curve)
{
    std::vector<EntData*> out;
    for (long i = 0; i < selectedCount(); ++i) {
        EntData* e = gSelect->Record(i).ent;
        // The curve may itself be part of the selection; it must not be intersected with itself.
        if (e == nullptr || e == curve || !e->CheckFlags()) continue;
        // An object selected twice counts once, otherwise its crossings would be gathered twice.
        if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
    }
    return out;
}

// Appends the boundary's points with their parameters on the curve; a
// point off the curve's plane (as the view sees it) is first brought into
// the plane along the view's direction.
void appendPoints(CurveClass* curve, const std::vector<Pt3D>& found, std::vector<Pt3D>& points,
                  std::vector<double>& params)
{
    // The loop works on a copy of the point, so the caller's list is unchanged. Points and params
    // grow together: params[i] belongs to points[i], and later steps rely on that pairing.
    for (Pt3D p : found) {
        Pt3D foot;
        double t = paramOf(curve, p, &foot);
        if (V3Dist2Pts(foot, p) > kOffCurve) {
            Pt3D normal(0, 0, 1), origin;
            CURVE_GetPlane(curve, &normal, &origin);
            Pt3D viewDir(0, 0, 1);
            double width = 0;
            if (ENT_Hooks().viewNormalAndWidth != nullptr) ENT_Hooks().viewNormalAndWidth(&viewDir, &width);
            p = V3ProjPoint(p, viewDir, normal, origin);
            // The shifted point has a different projection on the curve, so the parameter is taken
            // anew.
            t = paramOf(curve, p);
        }
        points.push_back(p);
        params.push_back(t);
    }
}

// The line's relimit extension: both ends moved out by the selection's
// diagonal, inside the pick's command.
void extendLine(CurveClass* line)
{
    // The command must be open before the line's points are recorded, and they must be recorded
    // before SetPts changes them. The separate copy in gProvisional serves a pick that is dropped
    // without using undo.
    InitTrimUndo();
    gProvisional.curve = line;
    gProvisional.points = pointsOf(line);
    line->Undo(UNDO_PTS, 0);
    Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    auto grow = [&](EntData* e) {
        // The box starts inverted, so an entity that reports no extents still has a.x > b.x and is
        // left out of the union.
        Pt3D a(1e300, 1e300, 1e300), b(-1e300, -1e300, -1e300);
        e->GetExtents(0, &a, &b);
        if (a.x > b.x) return;
        lo = Pt3D(std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z));
        hi = Pt3D(std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z));
    };
    grow(line);
    for (EntData* e : boundariesOf(line)) grow(e);
    // Example: a line from (0,0) to (10,0) and a boundary reaching from (30,0) to (30,40) give a
    // box with diagonal 50, and the line then runs from (-50,0) to (60,0).
    const double d = lo.x <= hi.x ? (hi - lo).length() : 0;
    const Pt3D A = line->GetPts(0), B = line->GetPts(1);
    Pt3D dir = B - A;
    dir.scale(1);
    erase(line);
    line->SetPts(0, A - dir * d);
    line->SetPts(1, B + dir * d);
    line->Regen();
}

// After the walk: an end with no intersection beyond it goes back.
void settleLine(CurveClass* line, const Pt3D& A, const Pt3D& B, std::vector<Pt3D>& points,
                std::vector<double>& params)
{
    // t is measured on the old line, A at 0 and B at 1. With A at x = 0, B at x = 10 and one
    // crossing at x = 15, t is 1.5: the far end stays extended and the near end returns to A.
    // Without any crossing both ends return.
    bool below = false, above = false;
    for (const Pt3D& p : points) {
        Pt3D f;
        const double t = V3ProjPtToLine(p, A, B, &f);
        below = below || t < 0;
        above = above || t > 1;
    }
    // Both ends stay extended, so the parameters already taken on the long line still hold.
    if (below && above) return;
    if (!below) line->SetPts(0, A);
    if (!above) line->SetPts(1, B);
    line->Regen();
    // Moving an end rescales the line's parameter, so the values from the walk no longer fit. In
    // the example above, x = 15 must be measured again on the line as it now stands.
    for (size_t i = 0; i < points.size(); ++i) params[i] = paramOf(line, points[i]);
}

// An arc whose circle meets the boundary beyond it: its nearer end moves
// onto the crossing closest to the pick, as its own command.
void extendArc(CurveClass* arc, const Pt3D& pick, std::vector<Pt3D>& points, std::vector<double>& params)
{
    auto* circle = dynamic_cast<CircleClass*>(arc);
    // A full circle has no end to move; its points are left in place for the ordinary cut.
    if (circle == nullptr || circle->IsFull() || points.empty()) return;
    Pt3D closest = points[0];
    // The choice is made before the lists are cleared, since closest is taken from them.
    V3GetClosestPt(pick, points.data(), static_cast<long>(points.size()), &closest);
    // The later cut has nothing to do: the arc's end moves, or nothing does.
    points.clear();
    params.clear();
    const double t = paramOf(arc, closest, nullptr, 1);
    // The crossing is already on the arc, so there is nothing to extend. The lists are empty by
    // now, and TrimCurve will find no breaks.
    if (t >= 0 && t <= 1) return;
    erase(arc);
    InitTrimUndo();
    // The arc's fields follow from its points when it regenerates: its
    // points are what undo and redo need.
    arc->Undo(UNDO_PTS, 0);
    // The end to move is measured in straight distance to the crossing, not along the circle; on a
    // tie the start moves.
    const bool endNearer = V3Dist2Pts(pointAt(arc, 1), closest) < V3Dist2Pts(pointAt(arc, 0), closest);
    arc->TrimCurve(closest, endNearer ? 2 : 1);
    arc->Regen();
    // Closing here makes the extension final. TrimCurve follows with no points and calls
    // withdrawProvisional, which would delete this command if it were still open.
    closeTrimUndo();
    draw(arc);
}

// The break points a pick chooses (sorted input), by mode.
std::vector<Pt3D> chooseBreaks(const std::vector<Pt3D>& pts, const std::vector<double>& params, double p, bool closed)
{
    // Needs at least one point. With a single break, or in segment mode, the whole list is used
    // whatever the pick.
    const size_t n = pts.size();
    if (n == 1 || trimOpt == TRIM_Segment) return pts;
    size_t k = 0;
    while (k < n && params[k] < p) ++k;
    // Example with breaks at 0.2, 0.5 and 0.8: a pick at 0.6 gives 0.5 and 0.8, the neighbours on
    // either side. A pick at 0.1 gives 0.2 on an open curve, but 0.2 and 0.8 on a closed one,
    // where the picked span runs through the seam.
    if (k == 0) return closed ? std::vector<Pt3D>{pts.front(), pts.back()} : std::vector<Pt3D>{pts.front()};
    if (k == n) return closed ? std::vector<Pt3D>{pts.front(), pts.back()} : std::vector<Pt3D>{pts.back()};
    return {pts[k - 1], pts[k]};
}

// Whether the pick lies on the piece.
bool pickOn(CurveClass* piece, const Pt3D& pick)
{
    Pt3D foot;
    double t = -1;
    // A failed projection counts as a miss; foot would not be usable.
    if (!piece->ProjectPoint(0, pick, &foot, nullptr, &t)) return false;
    return PointInPickBox(foot, pick) != 0;
}

} // namespace

// ---------------------------------------------------------------- palette and dispatch

void TRIM_menu()
{
    trim_popup = curvetools::buildPalette(TOOLS_Trim, kPaletteName, kItems, std::size(kItems));
    if (trim_popup != nullptr) trim_popup->InternalNameStr = "Trim:";
    // Both branches stand for the same length, since 0.001 cm is 0.01 mm. With other default units
    // the tolerance keeps the value it had.
    const short unit = UNIT_GetDefUnits();
    if (unit == UNIT_Millimeter) gJoinTolerance = UNIT_ConvertFrom(0.01, UNIT_Millimeter);
    else if (unit == UNIT_Centimeter) gJoinTolerance = UNIT_ConvertFrom(0.001, UNIT_Centimeter);
}

void TRIM_uio()
{
    short item = 0, sub = 0;
    // Without a palette item stays 0, and the switch below runs on that value.
    if (trim_popup != nullptr) trim_popup->GetCurOption(&item, &sub);
    switch (item) {
    case TRIM_ItemSimple:
    case TRIM_ItemRelimit:
    case TRIM_ItemSegment:
        trimOpt = item;
        TRIMObjectUIO(item);
        break;
    case TRIM_ItemDivide: TRIM_DivideUIO(); break;
    case TRIM_ItemCorner: CORNER_2Entity(trim_popup); break;
    case TRIM_ItemBreak: TRIM_BreakPtUIO(); break;
    case TRIM_ItemJoin: joinUIO(); break;
    default: EVT_NotImplementedYet(); break;
    }
}

// ---------------------------------------------------------------- the boundary modes

void TRIMObjectUIO(short mode)
{
    // The range test protects the index into kModes.
    if (mode < TRIM_Trim || mode > TRIM_Segment || gSelect == nullptr) return;
    const Mode& m = kModes[mode];
    SelectStruct req = gSelect->defaults;
    if (selectedCount() == 0) {
        curvetools::prompt(text(m.selectBoundaries));
        gSelect->GetSelect(req, 1, false);
    }
    // Choosing another tool during the selection ends here, before any cursor, mask, busy flag or
    // hook has been changed and would need restoring.
    if (NewOption != 0) return;
    EVT_SetSarnixCursor(m.cursor);
    // Saved before the masks are altered and put back after the loop, along with busy and the
    // hooks. An early return from inside the loop would leave the tool's settings behind.
    const SelectStruct saved = gSelect->defaults;
    SelectStruct boundaries = saved;
    ENTSEL_SetMask(boundaries.typeMask, 1, 3);
    ENTSEL_SetMask(boundaries.typeMask, kClassSurface, 1);
    ENTSEL_SetMask(boundaries.typeMask, kClassSolid, 1);
    useCurrentColor = 0;
    if (globals != nullptr) globals->SetExecuteWhenShiftHit(ENTSEL_ExtendSelectOptions);
    LastSelect = boundaries;
    const short wasBusy = gSelect->busy;
    gSelect->busy = 1;
    if (selectedCount() == 0) alert(kNoBoundaries, kNoBoundariesTitle);
    while (NewOption == 0) {
        // Set again for each pick, because an Option hook may have switched it during the previous
        // one.
        trimOpt = mode;
        if (curvetools::optionState() != 0 && globals != nullptr) {
            globals->keyState[GlobalClass::optionKeyState] += 10;
            // The key is already down, so no press will arrive. The nonzero argument keeps the
            // hook out of its release branch.
            m.optionHook(1);
        } else {
            if (globals != nullptr) globals->SetExecuteWhenShiftHit(ENTSEL_ExtendSelectOptions);
            curvetools::setOptionHook(m.optionHook);
            curvetools::prompt(text(m.perPick));
        }
        // The pick starts with no command and nothing to take back. Anything left from an earlier
        // pick would make InitTrimUndo skip opening a command.
        undoInit = 0;
        gPickCommand = nullptr;
        gProvisional = Provisional{};
        if (trimOpt == TRIM_Relimit) EVT_SetSarnixCursor(kCursorRelimit);
        else if (trimOpt == TRIM_Trim) EVT_SetSarnixCursor(kCursorTrim);
        Pt3D pick;
        std::vector<Pt3D> points;
        std::vector<double> params;
        // This call may already extend a line or an arc, which is why a refused link question
        // below cannot simply move on to the next pick.
        EntData* object = GetTrimInputs(&pick, points, params);
        // Links removed before a segment cut belong to the pick's command.
        if (object != nullptr && NewOption == 0 && mode == TRIM_Segment) InitTrimUndo();
        // A new tool may be chosen while the link question is up.
        if (object == nullptr || NewOption != 0 || CheckTrimLinks(object, 1, mode) == 0 || NewOption != 0) {
            // A skipped pick leaves the curve and the undo list as they were.
            withdrawProvisional();
            continue;
        }
        // GetTrimInputs returns nothing but curves and surfaces, so what is not a curve here is a
        // surface.
        if (object->ClassType() == kClassCurve)
            TrimCurve(static_cast<CurveClass*>(object), pick, points.data(), static_cast<long>(points.size()),
                      params.data());
        else
            TRIM_Surface(object, pick);
        closeTrimUndo();
    }
    gSelect->busy = wasBusy;
    if (globals != nullptr) globals->SetExecuteWhenShiftHit(nullptr);
    curvetools::setOptionHook(nullptr);
    gSelect->defaults = saved;
    EVT_SetSarnixCursor(kCursorDefault);
}

// The hook of trim mode: holding Option makes the pick a relimit, letting go returns to trim.
short RelimitOptions(short character)
{
    const long state = curvetools::optionState();
    // A zero character with state 0 or -1 means the key is up. Otherwise the state identifies the
    // press, and comparing it with the last one keeps a held key from repeating the message.
    if (character == 0 && (state == 0 || state == -1)) {
        trimOpt = TRIM_Trim;
        EVT_SetSarnixCursor(kCursorTrim);
        PROMPT_Message(kPromptRestore, 0, "");
    } else if (state != trimLastOptionID) {
        trimLastOptionID = state;
        trimOpt = TRIM_Relimit;
        PROMPT_Message(kPromptInformation, 0, text(kInfoRelimit).c_str());
        EVT_SetSarnixCursor(kCursorRelimit);
    }
    return 0;
}

// The mirror of RelimitOptions, installed in relimit mode: Option held gives trim, released gives
// relimit again.
short TrimOptions(short character)
{
    const long state = curvetools::optionState();
    if (character == 0 && (state == 0 || state == -1)) {
        trimOpt = TRIM_Relimit;
        EVT_SetSarnixCursor(kCursorRelimit);
        PROMPT_Message(kPromptRestore, 0, "");
    } else if (state != trimLastOptionID) {
        trimLastOptionID = state;
        PROMPT_Message(kPromptInformation, 0, text(kInfoTrim).c_str());
        trimOpt = TRIM_Trim;
        EVT_SetSarnixCursor(kCursorTrim);
    }
    return 0;
}

// The hook of segment mode. It leaves trimOpt alone, because all pieces are kept there, and
// changes the colour of the pieces.
short PenOptions(short character)
{
    const long state = curvetools::optionState();
    if (character == 0 && (state == 0 || state == -1)) {
        useCurrentColor = 0;
        PROMPT_Message(kPromptRestore, 0, "");
    } else if (state != trimLastOptionID) {
        trimLastOptionID = state;
        useCurrentColor = 1;
        PROMPT_Message(kPromptInformation, 0, text(kInfoColour).c_str());
    }
    return 0;
}

// Returns the picked curve or surface, or null when the pick is unusable or a new tool was chosen.
// For a curve, pick becomes the foot on the curve rather than the pressed point, and points and
// params receive the crossings.
EntData* GetTrimInputs(Pt3D* pick, std::vector<Pt3D>& points, std::vector<double>& params)
{
    points.clear();
    params.clear();
    // The pick snaps onto curves only, and onto faces when that filter is on.
    if (SmartCursor != nullptr) {
        // The masks must be set before waiting for the press, since the snap during that wait
        // decides which entity is returned.
        SmartCursor->SetMaskOnOnly(-SK_OnCurve, 0);
        if (SmartCursor->GetFilterOption(SK_OnFace) != 0) SmartCursor->SetFilterOption(-SK_OnFace, 1, 0);
    }
    const Pt3D pressed = EVT_GetPressedPoint();
    if (SmartCursor != nullptr) SmartCursor->UpdateInternalMasks();
    if (NewOption != 0) return nullptr;
    EntData* candidate = SmartCursor != nullptr ? SmartCursor->GetSnapEntity() : nullptr;
    if (candidate == nullptr || !candidate->CheckFlags()) return nullptr;
    *pick = pressed;
    if (candidate->ClassType() == kClassCurve && curvetools::isCurve(candidate)) {
        Pt3D foot;
        paramOf(static_cast<CurveClass*>(candidate), pressed, &foot);
        *pick = foot;
    } else if (candidate->ClassType() != kClassSurface) {
        return nullptr;
    }
    if (selectedCount() == 0) {
        alert(kNoBoundaries, kNoBoundariesTitle);
        // With no boundaries the object still goes back, with empty lists. TrimCurve then offers
        // to delete the whole curve in trim mode and does nothing in the other modes.
        return candidate;
    }
    if (candidate->ClassType() == kClassSurface) return candidate;
    auto* curve = static_cast<CurveClass*>(candidate);
    TRIM_GatherIntersections(curve, *pick, points, params);
    return curve;
}

void TRIM_GatherIntersections(CurveClass* curve, const Pt3D& pick, std::vector<Pt3D>& points,
                              std::vector<double>& params)
{
    points.clear();
    params.clear();
    const bool relimitLine = trimOpt == TRIM_Relimit && curve->m_flags.type == ENT_LINE && curve->GetNumDefPts() == 2;
    // Taken before extendLine moves the ends; settleLine needs the old line to tell which side a
    // crossing lies on.
    const Pt3D A = curve->GetPts(0), B = curve->GetNumDefPts() > 1 ? curve->GetPts(1) : A;
    if (relimitLine) extendLine(curve);
    bool arcNeedsExtension = false;
    for (EntData* b : boundariesOf(curve)) {
        std::vector<Pt3D> found;
        const short cls = b->ClassType();
        if (cls == kClassSolid || cls == kClassSurface) {
            std::vector<Pt3D> room(1000);
            long n = 0;
            GEI_CurveSurfaceIntersect(b, curve, static_cast<short>(room.size()), room.data(), &n);
            // The count is clamped to the room given, so a negative or larger count cannot resize
            // the list past what was written.
            room.resize(static_cast<size_t>(std::clamp(n, 0L, static_cast<long>(room.size()))));
            found = room;
        } else if (cls == kClassCurve && curvetools::isCurve(b)) {
            found = CLIP_AllIntersections(curve, b, 0);
            // With at most one crossing on the arc itself, the search is repeated with the arc
            // extended, and its result replaces the first. The arc is flagged unless that search
            // gives exactly one point strictly between the arc's ends.
            if (trimOpt == TRIM_Relimit && curve->m_flags.type == ENT_CIRCLE && found.size() <= 1) {
                found = CLIP_AllIntersections(curve, b, 1);
                bool onArc = false;
                if (found.size() == 1) {
                    const double t = paramOf(curve, found[0]);
                    onArc = t > 0 && t < 1;
                }
                if (!onArc && !found.empty()) arcNeedsExtension = true;
            }
        }
        appendPoints(curve, found, points, params);
    }
    // Runs after all boundaries have been walked, since any of them may supply the crossing that
    // justifies an extended end.
    if (relimitLine) settleLine(curve, A, B, points, params);
    if (arcNeedsExtension && !points.empty()) extendArc(curve, pick, points, params);
}

void InitTrimUndo()
{
    if (undoInit != 0) return;
    if (undo != nullptr) undo->InitList(text(kUndoPick).c_str(), 1);
    gPickCommand = undo != nullptr ? undo->TopUndoCmd() : nullptr;
    undoInit = 1;
}

short PointInPickBox(const Pt3D& a, const Pt3D& b)
{
    // Without a view there is no window scale, so the points must practically coincide in model
    // space.
    if (curview == nullptr) return V3Dist2Pts(a, b) < 1e-6 ? 1 : 0;
    double ax = 0, ay = 0, bx = 0, by = 0;
    curview->ModToWin(a, &ax, &ay);
    curview->ModToWin(b, &bx, &by);
    // The value is used as the full width of the box. It is halved as an integer, and the test is
    // strict: a size of 7 gives 3, so an offset of 2.9 in both directions is a hit and 3.0 is not.
    const short size = SmartCursor != nullptr ? SmartCursor->hitRadius : PREFS_PickBoxSize();
    const double half = size / 2;
    return std::fabs(ax - bx) < half && std::fabs(ay - by) < half ? 1 : 0;
}

// ---------------------------------------------------------------- cutting a curve

void TrimCurve(CurveClass* curve, Pt3D pick, Pt3D* points, long count, double* params)
{
    if (curve == nullptr) return;
    if (count <= 0) {
        if (trimOpt != TRIM_Trim) {
            // Nothing to cut to: a relimit extension goes back, and no
            // command is left behind.
            withdrawProvisional();
            return;
        }
        // In trim mode a curve without crossings is one single piece, the one picked; removing it
        // means deleting the curve, hence the question.
        if (askOkCancel(kDeleteWhole, kDeleteWholeTitle)) {
            InitTrimUndo();
            erase(curve);
            curve->Undo(UNDO_FLAG, 1);
        }
        closeTrimUndo();
        return;
    }
    if (NewOption != 0) return;
    const double p = paramOf(curve, pick);
    const bool closed = V3Dist2Pts(pointAt(curve, 0), pointAt(curve, 1)) < kClosedGap;
    std::vector<Pt3D> pts(points, points + count);
    std::vector<double> ts(params, params + count);
    // Sorts both arrays together. The merging below compares neighbours only, and chooseBreaks
    // expects rising parameters.
    SortBreaks(ts.data(), pts.data(), count);
    // Boundaries through one point give it once.
    std::vector<Pt3D> up;
    std::vector<double> upT;
    for (size_t i = 0; i < pts.size(); ++i) {
        // Example: 0.2, 0.5, 0.5 and 0.8 become three breaks. In segment mode a repeated break
        // would otherwise ask for a piece of no length.
        if (!upT.empty() && std::fabs(ts[i] - upT.back()) < kSameParam) continue;
        up.push_back(pts[i]);
        upT.push_back(ts[i]);
    }
    const std::vector<Pt3D> breaks = chooseBreaks(up, upT, p, closed);
    qozList made;
    CLIP_BreakAtPoints(curve, breaks.data(), static_cast<long>(breaks.size()), closed, &made);
    std::vector<CurveClass*> pieces;
    for (long i = 0; i < made.Count(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(LINK_ListEntity(&made, i));
        // The list hands over new entities that are not in the document. Those that are not curves
        // are freed here; the others belong to pieces until they are kept or deleted.
        if (c != nullptr) pieces.push_back(c);
        else delete LINK_ListEntity(&made, i);
    }
    if (pieces.empty()) {
        alert(kNoPieces, kAlertTitle);
        closeTrimUndo();
        return;
    }
    for (CurveClass* piece : pieces) {
        piece->m_flags.SetSelected(curve->m_flags.selected);
        ENTU_CopyLayerFonts(curve, piece);
        // Comes after the layer and font copy, so that the chosen colour is the one that remains.
        if (useCurrentColor != 0) piece->m_flags.pen.SetRGB(ENT_State().linePen.GetRGB());
        piece->m_flags.SetDeleted(0);
        piece->Regen();
    }
    erase(curve);
    // Does nothing if extendLine or the segment mode already opened the command, so the extension
    // and the cut are undone together.
    InitTrimUndo();
    curve->Undo(UNDO_FLAG, 1);
    CurveClass* heir = nullptr;
    if (trimOpt == TRIM_Relimit) {
        for (CurveClass*& piece : pieces) {
            if (pickOn(piece, pick)) {
                keep(piece);
                if (heir == nullptr) heir = piece;
            } else {
                delete piece;
            }
            // The entity is now in the document or freed; clearing the slot leaves no pointer to
            // it in the list.
            piece = nullptr;
        }
    } else if (trimOpt == TRIM_Segment) {
        for (CurveClass* piece : pieces) keep(piece);
    } else {
        // The decision for all pieces comes first, so a question is answered before any piece is
        // inserted. It is asked only if the picked piece is the sole one; refusing keeps that
        // piece.
        std::vector<bool> gone(pieces.size(), false);
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (!pickOn(pieces[i], pick)) continue;
            gone[i] = pieces.size() > 1 || askOkCancel(kDeleteWhole, kDeleteWholeTitle);
        }
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (gone[i]) {
                delete pieces[i];
                continue;
            }
            keep(pieces[i]);
            if (heir == nullptr) heir = pieces[i];
        }
    }
    // The first kept piece inherits the links. Segment mode names no heir, so nothing is moved
    // there.
    if (heir != nullptr) SwapLinks(curve, heir);
    closeTrimUndo();
}

// ---------------------------------------------------------------- links

short CheckTrimLinks(EntData* ent, short ask, short mode)
{
    if (ent == nullptr) return 0;
    EntData *child = nullptr, *parent = nullptr;
    LINK_GetNextLink(ent, nullptr, LINK_DIR_CHILD, LINK_ALL, &child);
    LINK_GetNextLink(ent, nullptr, LINK_DIR_PARENT, LINK_ALL, &parent);
    // These children are tested before the question, so a curve that carries one is cut without
    // asking. With ask 0 they still count as links.
    if (child != nullptr && (child->m_flags.type == kConstraintType ||
                             (child->m_flags.type == ENT_SOLID && child->m_flags.subType == kSketchSolidKind)))
        return ask != 0 ? 1 : 0;
    if (child == nullptr && parent == nullptr) return 1;
    if (ask == 0) return 0;
    if (mode == TRIM_Segment) {
        if (!askOkCancel(kSegmentLinks, kAlertTitle)) return 0;
        // The removal happens inside the pick's command, which the loop opened before this call in
        // segment mode.
        LINK_RemoveLinks(ent, 1, 0);
        return 1;
    }
    return askOkCancel(kTrimLinks, kAlertTitle) ? 1 : 0;
}

void SwapLinks(EntData* from, EntData* to)
{
    // A nonzero answer here means there are no links, and so nothing to hand over.
    if (from == nullptr || to == nullptr || CheckTrimLinks(from, 0, 0) != 0) return;
    DCM_RemoveConstraints(from, 1);
    // The replacement is recorded before it is made, while the links still point to the old
    // entity.
    if (undo != nullptr) undo->SaveReplaceLinks(from, to);
    LINK_ReplaceLinks(from, to);
}

// ---------------------------------------------------------------- surfaces

void TRIM_Surface(EntData* surface, const Pt3D& pick)
{
    qozList cutters;
    for (long i = 0; i < selectedCount(); ++i) {
        EntData* e = gSelect->Record(i).ent;
        if (e != nullptr && e != surface) LINK_ListAdd(cutters, e);
    }
    qozList sheets;
    // Without cutters the list of sheets stays empty, and the pick ends with the alert below
    // before anything has changed.
    if (cutters.Count() > 0) GEI_SplitFaces(surface, &cutters, &sheets);
    std::vector<ASurfClass*> pieces;
    for (long i = 0; i < sheets.Count(); ++i) {
        auto* body = static_cast<BODY*>(sheets.Data(i));
        ASurfClass* piece = SURFU_GetNewSurface(ASURF_PLAIN);
        if (piece == nullptr) continue;
        piece->m_flags.SetSubType(ASURF_PLAIN);
        GEI_AssignBody(piece, body, 0);
        piece->Regen();
        pieces.push_back(piece);
    }
    if (pieces.empty()) {
        alert(kNoPieces, kAlertTitle);
        return;
    }
    // Hits are settled for all pieces before the surface is erased or a command opened, so a miss
    // can still leave the document alone.
    std::vector<bool> hit(pieces.size(), false);
    bool anyHit = false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        Pt3D closest;
        double u = 0, v = 0;
        long id = -1;  // any face
        if (GEI_FindClosestPoint(pieces[i], pick, &closest, &u, &v, &id)) hit[i] = PointInPickBox(closest, pick) != 0;
        anyHit = anyHit || hit[i];
    }
    if (!anyHit) {
        // Nothing changes: the pieces are not the document's.
        for (ASurfClass* piece : pieces) delete piece;
        alert(kNoPieceUnderPick, kAlertTitle);
        return;
    }
    erase(surface);
    if (undo != nullptr) undo->InitList(text(kUndoSurface).c_str(), 1);
    for (size_t i = 0; i < pieces.size(); ++i) {
        SURFU_CopyFont(surface, pieces[i]);
        ENTU_CopyLayerFonts(surface, pieces[i]);
        // Example with three pieces and the pick on the second: relimit keeps the second, segment
        // keeps all three, trim keeps the first and third.
        const bool kept = trimOpt == TRIM_Relimit ? hit[i] : trimOpt == TRIM_Segment ? true : !hit[i];
        if (!kept) {
            delete pieces[i];
            continue;
        }
        // Surfaces are recorded through the undo list itself.
        if (thelist != nullptr) thelist->Insert(pieces[i]);
        if (undo != nullptr) undo->RemoveEnt(pieces[i], UNDO_RemoveKeepChildren);
        draw(pieces[i]);
    }
    // The surface is consumed: kept for undo, out of the drawing.
    if (undo != nullptr) undo->SaveWhichFlag(surface, 2);
    else ENTU_ApplyWhichFlag(surface, 2);
    if (undo != nullptr) undo->CloseList();
}

// ---------------------------------------------------------------- divide

short TRIM_DivideCurve(CurveClass* curve, short n, std::vector<Pt3D>* markers)
{
    if (curve == nullptr) return 0;
    const double L = curve->GetCurveLength(0, 1);
    // Written as a negated comparison so that a length that is not a number is refused too.
    if (!(L >= kShortest) || n < 2) return 0;
    std::vector<CurveClass*> parts;
    Pt3D p0 = pointAt(curve, 0);
    CurveClass* current = curve;
    for (short i = 1; i < n; ++i) {
        Pt3D p1, tangent;
        double t = 0;
        // Each step cuts L / n off the start of what remains. For L = 12 and n = 4 the remainders
        // are 9, 6 and 3, and the last one becomes the fourth part.
        if (!current->CalcPointAtLength(L / n, &p1, &tangent, &t)) break;
        CurveClass *before = nullptr, *after = nullptr;
        qozList made;
        Pt3D at[1] = {p1};
        current->Break(at, 1, &made);
        if (made.Count() == 2) {
            before = dynamic_cast<CurveClass*>(LINK_ListEntity(&made, 0));
            after = dynamic_cast<CurveClass*>(LINK_ListEntity(&made, 1));
        }
        if (before == nullptr || after == nullptr) {
            // Anything but two curves is no usable cut; whatever came out is freed. Parts cut
            // earlier stay valid, and the remainder is added to them, so the curve may end up with
            // fewer than n parts.
            for (long k = 0; k < made.Count(); ++k) delete LINK_ListEntity(&made, k);
            break;
        }
        parts.push_back(before);
        // Intermediate remainders belong to this loop and are freed once cut. The document's own
        // curve is not: it is recorded below for undo.
        if (current != curve) delete current;
        current = after;
        p0 = p1;
    }
    if (parts.empty()) {
        // No piece came of it: the curve stays as it was.
        if (current != curve) delete current;
        return 0;
    }
    parts.push_back(current);
    erase(curve);
    curve->Undo(UNDO_FLAG, 1);
    for (CurveClass* part : parts) {
        ENTU_CopyLayerFonts(curve, part);
        part->m_flags.SetSelected(0);
        part->Regen();
        keep(part);
        // The end of each part is marked, so the last marker sits on the end of the curve itself.
        if (markers != nullptr) markers->push_back(pointAt(part, 1));
    }
    return 1;
}

void TRIM_DivideUIO()
{
    if (gSelect == nullptr) return;
    SelectStruct req = gSelect->defaults;
    ENTSEL_SetMask(req.typeMask, 1, 3);
    ENTSEL_SetMask(req.typeMask, ENT_POINT, 2);
    // Curves selected before the tool are divided at once.
    req.usePreselected = 1;
    const unsigned labels[1] = {kDivideLabel};
    const unsigned char kinds[1] = {QBAR_Number};
    const double value = numDivides;
    curvetools::loadFields(1, labels, &value, kinds);
    QBAR_Activate(QBTrimModify, 1);
    // numDivides is read at each division, so a count typed between two selections applies to the
    // next one.
    while (NewOption == 0) {
        curvetools::prompt(text(kDivideInstruction));
        if (!gSelect->GetSelect(req, 1, false) || NewOption != 0 || selectedCount() == 0) continue;
        TRIM_DivideSelection();
    }
    QBAR_Activate(nullptr, 1);
}

long TRIM_DivideSelection()
{
    qozList curves;
    curvetools::pickedCurves(curves);
    // One command spans the whole selection, so a single undo brings back all the curves divided
    // together.
    if (undo != nullptr) undo->InitList(text(kDivideUndo).c_str(), 1);
    std::vector<Pt3D> markers;
    long divided = 0;
    for (long i = 0; i < curves.Count(); ++i) {
        std::vector<Pt3D> own;
        // The function returns 1 or 0, so the sum is the number of curves divided, not of parts.
        divided += TRIM_DivideCurve(static_cast<CurveClass*>(curves.Data(i)), numDivides, &own);
        if (own.size() > kMostMarkers) own.resize(kMostMarkers);
        markers.insert(markers.end(), own.begin(), own.end());
    }
    if (undo != nullptr) undo->CloseList();
    if (gSelect != nullptr) gSelect->DeSelect(1);
    for (Pt3D& m : markers) DSP_DrawMarker(&m, 1);
    return divided;
}

void QBTrimModify(char (*fields)[255], const unsigned char*, unsigned char, short)
{
    double typed = 0;
    if (!curvetools::readFields(fields, 1, &typed)) return;
    // Zero, negative and not-a-number input is refused with a beep and the old count stays. A
    // count of 1 is accepted, but TRIM_DivideCurve then leaves the curve whole.
    if (!(typed >= 1)) {
        SYS_Beep(1);
        return;
    }
    // The limit is tested before the cast, because converting a double beyond the range of short
    // is undefined. Fractions are cut off: 4.9 gives 4.
    numDivides = typed >= kMostDivides ? kMostDivides : static_cast<short>(typed);
}

void TRIM_InstallHooks()
{
    // The second function clears the pointer when the palette goes away, so the null tests on
    // trim_popup hold.
    POPUP_SetBuilder("TRIM", TRIM_menu, [] { trim_popup = nullptr; });
}
