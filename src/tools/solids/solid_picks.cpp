// The shared picks of the solid tools: the box of three clicks and its XOR
// rubber band, points on a solid along an axis, the axis, edge curves by id
// and seed points.
#include "tools/solids/solid_picks.h"

#include <cmath>
#include <cstring>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/vector_geometry.h"
#include "commands/prompt.h"
#include "display/display_primitives.h"
#include "display/view.h"
#include "entities/core/construction_plane.h"
#include "entities/solids/solid.h"
#include "input/area_input.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "kernel/kernel.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "tools/solids/pick_vectors.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

using solidpicks::dot;
using solidpicks::times;

namespace {

// Strings: the three steps of the box, the axis prompts, the seed point,
// the question about the closest point.
constexpr unsigned kFirstCorner = 1142, kOppositeCorner = 1143, kHeightStep = 1144;
constexpr unsigned kBossAxis = 3062, kHoleAxis = 3063, kSeedPoint = 1191;
constexpr unsigned kUseClosest = 4604, kUseClosestTitle = 4605;
// The refusal of a termination face of another solid.
constexpr unsigned kOtherSolidFace = 1214, kOtherSolidFaceTitle = 1215;
constexpr double kSame = 1e-6;
constexpr double kProjectTolerance = 0.001;

// 1 while no box is on the screen, 0 while the box at gBoxPts is drawn.
unsigned char gDraw3DBox = 0;
// Either null or pointing at gShownBox. Together with gDraw3DBox it decides whether a draw puts a
// box on the screen or takes one away, so the two change together.
Pt3D* gBoxPts = nullptr;
Pt3D gShownBox[8];

// Compares each coordinate by itself with a strict less-than. A difference of exactly kSame
// therefore counts as movement, which the drag loops rely on for their starting value.
bool samePoint(const Pt3D& a, const Pt3D& b)
{
    return std::fabs(a.x - b.x) < kSame && std::fabs(a.y - b.y) < kSame && std::fabs(a.z - b.z) < kSame;
}

void instruction(const char* prefix, unsigned step)
{
    const std::string text = std::string(prefix != nullptr ? prefix : "") + ISTR_Text(step);
    DLGC_PromptMessage(kPromptInstruction, 0, text.c_str());
}

// Sets the pen on every call, because the same routine both draws and erases and either works only
// while the pen is in XOR mode.
void drawBox(Pt3D* box)
{
    SetDynamicDrawMode();
    DSP_DrawBox(box);
}

// The box on the screen drawn once more: with the XOR pen that takes it away.
void eraseShownBox()
{
    // The flag makes a repeated call harmless: once the box is gone, a second erase draws nothing
    // instead of bringing it back.
    if (gDraw3DBox == 0 && gBoxPts != nullptr) drawBox(gBoxPts);
    gDraw3DBox = 1;
}

void showBox(const Pt3D* box)
{
    // The old box has to go before its corners are overwritten, since XOR removes it only when
    // exactly the same lines are drawn again. That is also why the corners are copied: the caller
    // changes its own array between two calls.
    eraseShownBox();
    std::memcpy(gShownBox, box, sizeof gShownBox);
    gBoxPts = gShownBox;
    drawBox(gBoxPts);
    gDraw3DBox = 0;
}

bool shiftHeld() { return globals != nullptr && globals->keyState[GlobalClass::shiftKeyState] != 0; }

// Foot of the perpendicular from p on the line through origin. The axis must have length 1. With
// origin (0,0,0) and axis (1,0,0), the point (4,3,0) gives (4,0,0).
Pt3D project(const Pt3D& p, const Pt3D& origin, const Pt3D& axis) { return origin + times(axis, dot(p - origin, axis)); }

// Falls back to looking straight down when there is no view or its normal has no length. The sign
// of the result does not matter to nearestOnVertical, which treats the sight as a line endless
// both ways.
Pt3D viewDirection()
{
    if (curview == nullptr) return Pt3D(0, 0, -1);
    const Pt3D d = curview->data.viewNorm;
    return d.length() > 0 ? d.normal() : Pt3D(0, 0, -1);
}

// The parameter t of the point c + n t of the vertical line through c that
// comes nearest the line of sight through p along d, and that nearest
// distance. A line of sight along the vertical gives t = 0.
double nearestOnVertical(const Pt3D& p, const Pt3D& d, const Pt3D& c, const Pt3D& n, double* distance)
{
    // Closest points of two lines, by setting both derivatives of the squared distance to zero.
    // With c (0,0,0), n (0,0,1), p (0,-5,3) and d (0,1,0), f is -3, g is 5 and the denominator is
    // 1. That gives t = 3, s = 5 and a distance of 0.
    const Pt3D w0 = c - p;
    const double a = dot(n, n), b = dot(n, d), e = dot(d, d), f = dot(n, w0), g = dot(d, w0);
    const double denominator = a * e - b * b;
    double t = 0, s = g / (e > 0 ? e : 1);
    // The denominator vanishes when the lines are parallel. Then t stays 0 and s = g / e still
    // gives the true distance from c to the line of sight.
    if (std::fabs(denominator) > 1e-12) {
        t = (b * g - e * f) / denominator;
        s = (a * g - b * f) / denominator;
    }
    const Pt3D onVertical = c + times(n, t), onSight = p + times(d, s);
    *distance = (onVertical - onSight).length();
    return t;
}

// Restores the menu-command hook and the box state on every way out.
struct BoxPickScope {
    // Clears what an earlier pick may have left before the hook goes in, so that Update3DBox finds
    // no box to erase until the first one is shown.
    BoxPickScope()
    {
        gDraw3DBox = 0;
        gBoxPts = nullptr;
        if (globals != nullptr) globals->SetExecuteInstreamCmd(Update3DBox);
    }
    // The hook is set to none, not to whatever was installed before the pick. It goes first, so
    // that no command can reach Update3DBox while the state is being reset.
    ~BoxPickScope()
    {
        if (globals != nullptr) globals->SetExecuteInstreamCmd(nullptr);
        gBoxPts = nullptr;
        gDraw3DBox = 0;
    }
};

// Keeps reading the mouse until the button is up, so that the press that ended one step cannot
// carry over into the next. A newly chosen tool ends the wait at once.
void waitRelease()
{
    while (NewOption == 0 && SYS_ButtonHit() != 0) {
        short x = 0, y = 0, button = 0, window = -1;
        char key = kNoInputKey;
        EVT_GetMouse(&x, &y, &key, &button, 0, &window);
    }
}

} // namespace

void SOLIDU_ShowBox(const Pt3D* box) { showBox(box); }
void SOLIDU_EraseBox() { eraseShownBox(); }

void SetDynamicDrawMode()
{
    G2D_setRGBcolor(RGB8{0, 0, 0});
    G2D_pendrawmode(2, 1, 1);
}

short Update3DBox(short, short, short before)
{
    if (gDraw3DBox != 0 || gBoxPts == nullptr || before == 0) return 0;
    drawBox(gBoxPts);
    // Marks the box as gone. Otherwise the next showBox would draw the old box again as its erase
    // and leave it standing.
    gDraw3DBox = 1;
    return 1;
}

void SOLIDU_BoxCorners(const Pt3D& first, Pt3D corner, const Pt3D& x, const Pt3D& y, const Pt3D& up, bool square,
                       Pt3D* box)
{
    // The two feet split the diagonal into its X and Y sides, and both axes must have length 1.
    const Pt3D onX = project(corner, first, x), onY = project(corner, first, y);
    if (square) {
        // The shorter side sets both; each keeps its own direction.
        const Pt3D sx = onX - first, sy = onY - first;
        // Works on lengths and takes the signs from the directions, so the square stays in the
        // quadrant being dragged. From (0,0,0), a corner at (4,-3,0) has sides 4 and 3 and becomes
        // (3,-3,0).
        const double side = std::min(sx.length(), sy.length());
        const Pt3D dx = times(sx.normal(), side);
        const Pt3D dy = times(sy.normal(), side);
        corner = first + dx + dy;
    }
    box[0] = first;
    // Projected again because squaring may have moved the corner. The base runs around the
    // rectangle as first, along X, opposite, along Y, and each top corner has the index of its
    // base corner plus 4.
    box[1] = project(corner, first, x);
    box[2] = corner;
    box[3] = project(corner, first, y);
    for (int i = 0; i < 4; ++i) box[i + 4] = box[i] + up;
}

// Runs one planar click and then two drag loops. The axes are written right after the first click,
// so they have changed even if a later step is cancelled; points and height are written only on
// success.
short SOLIDU_Get3Pts(const char* prefix, Pt3D* points, double* height, Pt3D* axes)
{
    if (points == nullptr || height == nullptr || axes == nullptr) return 0;
    BoxPickScope scope;
    // Read now because the same variable carries the final height out.
    const double preview = *height;

    // The first corner.
    instruction(prefix, kFirstCorner);
    Pt3D first;
    {
        EVT_DAClass input(1, 1);
        input.GetPlanarPoints(1);
        if (NewOption != 0 || input.numPts < 1) return 0;
        first = input.GetPts(0);
    }
    Pt3D frame[3];
    // Asked straight after the first click, while the snap engine still describes the face under
    // that corner.
    if (SmartCursor != nullptr && SmartCursor->GetFaceAxis(frame) != 0) {
        axes[2] = frame[2].normal();
        axes[0] = frame[0];
        axes[1] = frame[1];
    } else if (cp != nullptr) {
        axes[0] = cp->CurXAxis();
        axes[1] = cp->CurYAxis();
        axes[2] = cp->CurNormal();
    } else {
        axes[0] = Pt3D(1, 0, 0);
        axes[1] = Pt3D(0, 1, 0);
        axes[2] = Pt3D(0, 0, 1);
    }
    // Working copies: the axes handed out may be reversed at the end, while the box on the screen
    // keeps the original directions.
    const Pt3D x = axes[0], y = axes[1], n = axes[2];

    // The base rectangle, dragged until the click.
    instruction(prefix, kOppositeCorner);
    gDraw3DBox = 1;
    EVT_CheckKey(-1);
    Pt3D box[8];
    // A starting value that the origin does not match: 0 and kSame differ by exactly kSame, and
    // samePoint wants less. A pointer at (0,0,0) therefore still draws its first box.
    Pt3D previous(kSame, kSame, kSame);
    bool shiftBefore = false;
    bool accepted = false;
    while (NewOption == 0 && !accepted) {
        // The first corner goes in as the known point, and the pointer's place comes back in
        // pts[1].
        Pt3D pts[3] = {first, first, first};
        long count = 2;
        short button = kNoButton;
        EVT_GetPtsInPlane(&count, pts, 3, 0, &button, 1, nullptr);
        if (NewOption != 0) break;
        accepted = button == kPrimaryButton;
        const bool shift = shiftHeld();
        // Skips the redraw while nothing changes, which avoids flicker. Pressing or releasing
        // Shift redraws without a move, and an accepting click is never skipped, so box is filled
        // whenever the loop ends with a click.
        if (samePoint(pts[1], previous) && shift == shiftBefore && !accepted) continue;
        previous = pts[1];
        shiftBefore = shift;
        SOLIDU_BoxCorners(first, pts[1], x, y, times(n, preview), shift, box);
        showBox(box);
    }
    if (NewOption != 0) {
        // Erasing comes before the pen is set back, because it switches the pen to XOR itself.
        eraseShownBox();
        G2D_pendrawmode(1, 1, 1);
        return 0;
    }
    G2D_pendrawmode(1, 1, 1);
    waitRelease();
    // Taken from the box and not from the click, since with Shift held the squared corner differs
    // from the point clicked.
    const Pt3D opposite = box[2];

    // The height, along the vertical line of the base corner nearest the
    // pointer's line of sight.
    instruction(prefix, kHeightStep);
    const Pt3D sight = viewDirection();
    Pt3D third = opposite;
    previous = Pt3D(kSame, kSame, kSame);
    accepted = false;
    while (NewOption == 0 && !accepted) {
        Pt3D pts[2] = {Pt3D(0, 0, -1), Pt3D(0, 0, -1)};
        long count = 1;
        short button = kNoButton;
        EVT_GetModelPts(&count, pts, 2, 0, &button, 0, nullptr);
        if (NewOption != 0) break;
        accepted = button == kPrimaryButton;
        // As in the first loop, the accepting click goes through even without a move, so the final
        // height belongs to the clicked point.
        if (samePoint(pts[0], previous) && !accepted) continue;
        previous = pts[0];
        // The base corner whose vertical line comes nearest the pointer's
        // line of sight gives the height.
        double best = 1e12;
        Pt3D lift(0, 0, 0), onLine = third;
        for (int i = 0; i < 4; ++i) {
            double distance = 0;
            // As n has length 1, t is the signed height above the base. A pointer seen 2 units
            // below a corner gives t = -2 and a box hanging under the base.
            const double t = nearestOnVertical(pts[0], sight, box[i], n, &distance);
            if (distance < best) {
                best = distance;
                lift = times(n, t);
                onLine = box[i] + lift;
            }
        }
        // For a lift this small the drawn top stays where it was, so the box does not collapse
        // into a flat rectangle. The height point below is still updated.
        if (lift.length() > 0.001)
            for (int i = 0; i < 4; ++i) box[i + 4] = box[i] + lift;
        third = onLine;
        showBox(box);
    }
    // The last box goes the way it came: XOR leaves the picture beneath
    // untouched.
    eraseShownBox();
    G2D_pendrawmode(1, 1, 1);
    if (NewOption != 0) return 0;
    waitRelease();

    points[0] = first;
    points[1] = opposite;
    points[2] = third;
    // Reversing X along with the normal keeps the frame's handedness: (1,0,0), (0,1,0), (0,0,1)
    // becomes (-1,0,0), (0,1,0), (0,0,-1). A point 2 below the base then gives a height of 2 along
    // the new normal.
    if (dot(third - first, n) < 0) {
        axes[0] = x.neg();
        axes[2] = n.neg();
    }
    *height = dot(third - first, axes[2]);
    if (*height < 0) *height = 0;
    return 1;
}

// A zero vector stands for no axis: kind 0, an unknown kind, a cancelled pick or two coinciding
// points. Callers must test the length before projecting. Only kind 4 asks the user for anything.
Pt3D GetHoleBossAxis(short boss, short kind)
{
    switch (kind) {
    case 1: return Pt3D(1, 0, 0);
    case 2: return Pt3D(0, 1, 0);
    case 3: return Pt3D(0, 0, 1);
    case 4: {
        DLGC_PromptMessage(kPromptInstruction, 0, ISTR_Text(boss != 0 ? kBossAxis : kHoleAxis).c_str());
        EVT_DAClass input(2, 2);
        input.GetModelPoints(1);
        if (NewOption != 0 || input.numPts < 2) return Pt3D(0, 0, 0);
        const Pt3D d = input.GetPts(1) - input.GetPts(0);
        return d.length() > 0 ? d.normal() : Pt3D(0, 0, 0);
    }
    default: return Pt3D(0, 0, 0);
    }
}

namespace {

// One point in planar mode, written out at once; false when another tool
// was chosen.
bool onePoint(Pt3D* point)
{
    EVT_DAClass input(1, 1);
    input.GetPlanarPoints(1);
    if (NewOption != 0 || input.numPts < 1) return false;
    *point = input.GetPts(0);
    return true;
}

// Tells about the latest pick, so it has to be asked before another point is taken.
bool snapped() { return SmartCursor != nullptr && SmartCursor->GetCurSnapType() != 0; }

// On a miss the point stays as it was, which lets callers try a second direction. The face id is
// passed as a copy, so the caller's id never changes here.
short projectAlong(SolidClass* solid, short mode, const Pt3D& direction, const Pt3D& origin, long faceId, Pt3D* point,
                   double* u, double* v)
{
    Pt3D hits[2], normal;
    long id = faceId;
    const short found = GEI_ProjectPt(solid, mode, direction, origin, kProjectTolerance, hits, &normal, u, v, &id);
    if (found != 0) *point = hits[0];
    return found;
}

} // namespace

short SOLIDUIO_GetPtOnSolid(SolidClass* solid, long faceId, short kind, Pt3D* point, double* u, double* v, bool boss,
                            Pt3D* axis)
{
    if (solid == nullptr || point == nullptr || u == nullptr || v == nullptr) return 0;
    // The filter setting is changed for this pick alone. The Restore object puts the old value
    // back on every return below.
    const short filterWas = SmartCursor != nullptr ? SmartCursor->GetFilterOption(5) : 0;
    if (SmartCursor != nullptr) SmartCursor->SetFilterOption(5, 1, 1);
    struct Restore {
        short was;
        ~Restore()
        {
            if (SmartCursor != nullptr) SmartCursor->SetFilterOption(5, was, 1);
        }
    } restore{filterWas};
    if (!onePoint(point)) return 0;
    // The cast turns negative kinds into large numbers, so one comparison refuses both ends: -1
    // becomes 65535. The snap test stands before GetHoleBossAxis because kind 4 picks two more
    // points. On refusal, point already holds the raw pick.
    if (static_cast<unsigned short>(kind) >= 5 || !snapped()) return 0;
    if (kind == 0) {
        long id = faceId;
        Pt3D closest;
        const short found = GEI_FindClosestPoint(solid, *point, &closest, u, v, &id);
        if (found != 0) *point = closest;
        return found;
    }
    const Pt3D direction = GetHoleBossAxis(boss ? 1 : 0, kind);
    if (axis != nullptr) *axis = direction;
    if (direction.length() == 0) return 0;
    const short mode = faceId == -1 ? 1 : 3;
    // A copy, because projectAlong takes its origin by reference and writes to point; the second
    // try must start from the picked place too.
    const Pt3D picked = *point;
    // The surface may lie on either side of the picked point, so a miss along the axis is followed
    // by a try against it.
    if (projectAlong(solid, mode, direction, picked, faceId, point, u, v) != 0) return 1;
    return projectAlong(solid, mode, direction.neg(), picked, faceId, point, u, v);
}

short SOLIDUIO_GetPtOnFace(SolidClass* solid, long& faceId, short kind, Pt3D* point, double* u, double* v)
{
    if (solid == nullptr || point == nullptr || u == nullptr || v == nullptr) return 0;
    if (!onePoint(point)) return 0;
    const short mode = faceId == -1 ? 1 : 3;
    Pt3D sight = curview != nullptr ? curview->data.refPt - curview->data.eyePt : Pt3D(0, 0, -1);
    // An eye and a reference point that coincide give no direction, and the projection needs one.
    if (sight.length() == 0) sight = Pt3D(0, 0, -1);
    const Pt3D picked = *point;
    if (static_cast<unsigned short>(kind) <= 4 && snapped()) {
        Pt3D closest;
        long id = faceId;
        double cu = 0, cv = 0;
        // The question appears only when the snapped point lies more than the tolerance off the
        // solid. A refusal, or a point already on the surface, falls through to the projection
        // along the line of sight.
        if (GEI_FindClosestPoint(solid, picked, &closest, &cu, &cv, &id) != 0 &&
            (closest - picked).length() > kProjectTolerance &&
            SYS_AlertDialog(2, ISTR_Text(kUseClosest).c_str(), ISTR_Text(kUseClosestTitle).c_str()) == 1) {
            // Kind 4 has no fixed direction: like kind 0 it takes the
            // closest point, never a projection along a zero vector.
            if (kind == 0 || kind == 4) {
                *point = closest;
                *u = cu;
                *v = cv;
                // The only place where the caller's face id changes: the closest point may lie on
                // a face the caller did not name.
                faceId = id;
                return 1;
            }
            const Pt3D direction = GetHoleBossAxis(0, kind);
            // Starts one step behind the point, so that a surface right at the point lies ahead.
            // For direction (0,0,1) and a pick at z = 2 the first try starts at z = 1 going up,
            // the second at z = 3 going down.
            if (projectAlong(solid, mode, direction, picked - direction, faceId, point, u, v) != 0) return 1;
            return projectAlong(solid, mode, direction.neg(), picked + direction, faceId, point, u, v);
        }
    }
    // Steps back by the whole distance from eye to reference point. With the eye at z = 10, the
    // reference at 0 and a pick at z = 2, the projection starts at z = 12 looking down.
    return projectAlong(solid, mode, sight, picked - sight, faceId, point, u, v);
}

EntData* IdToCurve(SolidClass* solid, long edgeId)
{
    if (solid == nullptr) return nullptr;
    auto reader = KERNEL_CurveReaders().curveIds;
    if (reader == nullptr) return nullptr;
    for (long i = 0; i < solid->data.edgeCurves.Count(); ++i) {
        EntData* curve = solid->data.edgeCurves.At(i);
        // Curves without ids are passed over. A match is returned as the solid's own list entry,
        // not as a copy.
        const EdgeCurveIds* ids = curve != nullptr ? reader(curve) : nullptr;
        if (ids != nullptr && ids->edgeId == edgeId) return curve;
    }
    return nullptr;
}

short GetSeedPoint(Pt3D* point)
{
    DLGC_PromptMessage(kPromptInstruction, 0, ISTR_Text(kSeedPoint).c_str());
    EVT_DAClass input(1, 1);
    input.GetModelPoints(1);
    if (NewOption != 0 || input.numPts < 1) return 0;
    // With a null pointer the click is still awaited, but its place is dropped.
    if (point != nullptr) *point = input.GetPts(0);
    return 1;
}

SelectStruct SOLIDTOOLS_OneSolidRequest(uint32_t parts)
{
    SelectStruct request = gSelect != nullptr ? gSelect->defaults : SelectStruct{};
    ENTSEL_SetMask(request.typeMask, ENT_SOLID, 3);
    request.pickParts = parts;
    request.minCount = 1;
    request.maxCount = 1;
    request.shiftExtends = 0;
    // Only a request for faces and nothing else gets this; faces combined with other parts compare
    // unequal and leave it 0.
    request.nearestToEye = parts == PICK_PART_FACES ? 1 : 0;
    return request;
}

long SOLID_GetTerminationFace(SolidClass* solid, short kind)
{
    if (solid == nullptr || gSelect == nullptr) return 0;
    SelectStruct request = SOLIDTOOLS_OneSolidRequest(PICK_PART_FACES);
    // The face a hole ends at usually lies behind the one drilled: any face
    // under the pointer may be chosen.
    request.nearestToEye = 0;
    constexpr unsigned kPrompts[3] = {1213, 1212, 5907};
    // The range check guards the table; any other kind picks without a new prompt.
    if (kind >= 0 && kind <= 2) DLGC_PromptMessage(kPromptInstruction, 0, ISTR_Text(kPrompts[kind]).c_str());
    while (true) {
        if (!gSelect->GetSelect(request, 1, false) || NewOption != 0 || gSelect->Count() == 0) {
            NewOption = 1;
            return 0;
        }
        const SelectInfoStruct& picked = gSelect->Record(0);
        if (picked.ent == solid) {
            const long face = picked.partIds != nullptr && picked.partCount > 0 ? picked.partIds[0] : 0;
            // A pick that brings no usable face id ends the tool just as a cancel does, so 0 never
            // reaches the caller as a face.
            if (face <= 0) {
                NewOption = 1;
                return 0;
            }
            return face;
        }
        SYS_AlertDialog(1, ISTR_Text(kOtherSolidFace).c_str(), ISTR_Text(kOtherSolidFaceTitle).c_str());
        // Empties the selection before the next round, so that Record(0) is the new pick and not
        // the refused face.
        gSelect->DeSelect(1);
    }
}
