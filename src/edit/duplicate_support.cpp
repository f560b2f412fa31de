// The work-plane switch, the placements, the copy loop and the angle forms
// of the duplicate tools.
#include "edit/duplicate_support.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "commands/prompt.h"
#include "commands/tools_palette.h"
#include "document/undo.h"
#include "edit/feature_patterns.h"
#include "edit/transform_tool.h"
#include "edit/transform_engine.h"
#include "entities/core/construction_plane.h"
#include "entities/core/document_context.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/instances.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_utilities.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "tools/entities/plane_commands.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace {

// Runs a duplicate command from the prompt to the finished copies. DUP_BeginTool settles the
// entities to duplicate and fills gXFormQList, _ChangeWorkPlane may swap the current plane to suit
// the axis choice, and the Places functions turn the parameters into a list of matrices, one for
// each placement. DUP_Make asks first when the copies are many, then creates a pattern solid or
// has DUP_CopyToPlaces apply the matrices to the live sources. DUP_EndTool puts back the plane
// kept in the DupWorkPlane. Points are row vectors, so the left matrix of a product acts first.
constexpr double kPi = 3.14159265358979323846;
// The user's abort.
constexpr int16_t kUserAbort = 333;
// Undo: a copy made by a duplicate; the selected flag; the owner byte.
constexpr UndoFlagType kAddedCopy = 18, kFlagSelected = 6, kFlagOwner = 2;
// Part data copied to each copy: name, material, density, render properties.
constexpr unsigned kAllPartData = 15;
// The two-point axis pick: its instruction and cursors.
constexpr unsigned kPickAxisPoints = 1458;
constexpr unsigned char kCursorAxis = 87, kCursorDefault = 38;
// Above this many copies the window is redrawn once instead of each copy
// drawn.
constexpr size_t kDeferredDrawing = 64;
// A full turn, as the angle forms tell it.
constexpr double kFullTurn = 360, kFullTurnTolerance = 1e-4;
// The question asked before a duplicate makes many copies, and its title.
constexpr unsigned kManyCopiesQuestion = 6351, kManyCopiesTitle = 6352;

bool isIdentity(const Matrix4& m)
{
    // Compared exactly: a matrix that is off by rounding is not an identity and goes through the
    // full product in DUP_Then.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m.m[i][j] != (i == j ? 1.0 : 0.0)) return false;
    return true;
}

bool linkable(const EntData* e) { return e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_FREEFORM_SURFACE; }

bool aborted()
{
    // The abort is kept in errorCode, so later calls still report it after the event itself is
    // gone, and an abort noted there by other code stops the copying too.
    if (EVT_CheckAbort(2)) {
        if (globals != nullptr) globals->errorCode = kUserAbort;
        return true;
    }
    return globals != nullptr && globals->errorCode == kUserAbort;
}

// The plane with the axes given made current (in the current plane's kind,
// so that only its axes change).
void makePlaneCurrent(const Pt3D& x, const Pt3D& y, const Pt3D& normal)
{
    if (cp == nullptr) return;
    CPClass plane(cp->m_flags.subType);
    plane.CopyData(cp);
    plane.SetId(cp->m_flags.id);
    plane.cp_defconpln(x, y, normal, Pt3D(0, 0, 0));
    CP_SetWorkPlane(&plane, 1);
}

} // namespace

// Defined in this file, where CPClass is a complete type, because destroying the plane owned by
// `saved` needs its destructor.
DupWorkPlane::DupWorkPlane() = default;
DupWorkPlane::~DupWorkPlane() = default;

// Without a current plane these three fall back to the world's Z, X and Y axes, so callers get a
// usable frame either way.
Pt3D DUP_PlaneNormal() { return cp != nullptr ? cp->CurNormal().normal() : Pt3D(0, 0, 1); }
Pt3D DUP_PlaneXAxis() { return cp != nullptr ? cp->CurXAxis().normal() : Pt3D(1, 0, 0); }
Pt3D DUP_PlaneYAxis() { return cp != nullptr ? cp->CurYAxis().normal() : Pt3D(0, 1, 0); }

// Returns false only when the tool must stop, and the old plane is then already back. True with
// `saved` empty means that the plane was not touched, so a later restore does nothing.
bool _ChangeWorkPlane(int16_t type, DupWorkPlane& plane)
{
    plane.saved.reset();
    plane.hasPoints = false;
    if (type < DUP_AxisSolidFace || type > DUP_AxisTwoPoints || cp == nullptr) return true;
    // The kind, data and id are copied before anything changes the current plane, since
    // DUP_RestoreWorkPlane has only this copy to go by.
    plane.saved = std::make_unique<CPClass>(cp->m_flags.subType);
    plane.saved->CopyData(cp);
    plane.saved->SetId(cp->m_flags.id);
    switch (type) {
    case DUP_AxisSolidFace: {
        EntData* solid = nullptr;
        if (gSelect != nullptr && gSelect->Count() > 0) solid = gSelect->Record(0).ent;
        if (solid == nullptr) {
            // Nothing to pick a face on: the plane stays as it is.
            plane.saved.reset();
            return true;
        }
        plane.faceId = CPFromSolidFace(solid, plane.u, plane.v);
        // A negative face id means that no face was taken; the restore comes before the return
        // because the caller gets no further chance to know the plane was saved.
        if (plane.faceId < 0) {
            DUP_RestoreWorkPlane(plane);
            return false;
        }
        return true;
    }
    case DUP_AxisTop: makePlaneCurrent(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)); return true;
    case DUP_AxisFront: makePlaneCurrent(Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, 1, 0)); return true;
    case DUP_AxisSide: makePlaneCurrent(Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0)); return true;
    case DUP_AxisTwoPoints: {
        PROMPT_Message(kPromptInstruction, 0, ISTR_Text(kPickAxisPoints).c_str());
        EVT_SetCursor(1, kCursorAxis, -1);
        EVT_DAClass input(2, 2);
        input.GetModelPoints(1);
        EVT_SetCursor(1, kCursorDefault, -1);
        // With fewer than two points the normal stays zero and the tool stops below. The normalize
        // call in that test also makes the normal unit length for the steps that follow, and gives
        // 0 when both points coincide.
        Pt3D normal = input.numPts >= 2 ? input.GetPts(1) - input.GetPts(0) : Pt3D(0, 0, 0);
        // Ended by another tool, or two points that give no axis: no
        // points, no dialog.
        if (NewOption != 0 || input.numPts < 2 || normal.normalize() == 0) {
            DUP_RestoreWorkPlane(plane);
            return false;
        }
        plane.first = input.GetPts(0);
        plane.second = input.GetPts(1);
        plane.hasPoints = true;
        // The two points fix only the normal, so any perpendicular will do for X; Y is then built
        // square to both.
        Pt3D x = V3GetPerpVec(normal);
        x.normalize();
        Pt3D y = x ^ normal;
        y.normalize();
        makePlaneCurrent(x, y, normal);
        return true;
    }
    default: return true;
    }
}

void DUP_RestoreWorkPlane(DupWorkPlane& plane)
{
    // Emptying `saved` afterwards makes a second call harmless, so a failed _ChangeWorkPlane may
    // be followed by DUP_EndTool.
    if (plane.saved == nullptr) return;
    CP_SetWorkPlane(plane.saved.get(), 1);
    plane.saved.reset();
}

// ---------------------------------------------------------------- placements

Matrix4 DUP_Translation(const Pt3D& v) { return MAT_Translation(v); }

// The placement that does a first and b second; swapping them changes the result as soon as one is
// a rotation. An identity on either side returns the other matrix as it is, its type included.
Matrix4 DUP_Then(const Matrix4& a, const Matrix4& b)
{
    if (isIdentity(a)) return b;
    if (isIdentity(b)) return a;
    Matrix4 r = a * b;
    // The product of two translations is rebuilt from its last row, which holds the offset, so
    // that it keeps the translation type instead of being marked general.
    if (a.Type() == MAT_TYPE_TRANSLATION && b.Type() == MAT_TYPE_TRANSLATION) {
        const Pt3D t(r.m[3][0], r.m[3][1], r.m[3][2]);
        return DUP_Translation(t);
    }
    r.Type(MAT_TYPE_GENERAL);
    return r;
}

Pt3D DUP_Mul(const Pt3D& v, double k) { return Pt3D(v.x * k, v.y * k, v.z * k); }

namespace {

Matrix4 rotation(const Pt3D& centre, const Pt3D& axis, double degrees)
{
    Matrix4 m;
    // A zero angle, or an axis that MAT_RotateArbAxis refuses, gives the default matrix, which the
    // callers use as no turn.
    if (degrees == 0 || MAT_RotateArbAxis(centre, axis, degrees, &m) == 0) return Matrix4();
    return m;
}

// The push of length d from `from` towards `to`.
Pt3D push(const Pt3D& from, const Pt3D& to, double d)
{
    Pt3D v;
    MAT_TranslateMatrix(&v, from, to, d);
    return v;
}

} // namespace

// The number of copies on a ring of the polar grid, chosen so that neighbours stand about one ring
// spacing apart along the arc. A full turn gives 6 on ring 1 (6.28 cut) and 12 on ring 2. An open
// arc has a copy at both ends, hence one more: 90 degrees on ring 2 gives 3.14, cut to 3, plus 1
// makes 4.
unsigned DUP_PolarGridCount(double totalAngle, unsigned ring)
{
    const double radians = totalAngle * kPi / 180;
    double n = std::trunc(std::fabs(radians) * ring);
    if (totalAngle > -kFullTurn && totalAngle < kFullTurn) n += 1;
    // Ring 0 of a full turn comes out as 0 and is raised to 1, the copy at the centre. The upper
    // bound keeps the cast to unsigned in range.
    return n < 1 ? 1u : static_cast<unsigned>(std::fmin(n, 1e9));
}

// Lists the placements ring by ring, and around each ring by angle. Without the grid all rings use
// the given count and step; with it both are worked out anew for each ring.
DupPlaces DUP_PolarPlaces(const PolarParams& p)
{
    DupPlaces places;
    const Pt3D& Q = p.centre;
    const Pt3D& R = p.reference;
    const bool partial = p.totalAngle > -kFullTurn && p.totalAngle < kFullTurn;
    // With the grid every copy starts from the sources carried so that the
    // reference point lands on the centre.
    const Matrix4 start = p.grid ? DUP_Translation(Q - R) : Matrix4();
    for (unsigned r = 0; r < p.rings; ++r) {
        const double d = static_cast<double>(r) * p.spacing;
        unsigned n = p.copies;
        double step = p.stepAngle;
        if (p.grid) {
            n = DUP_PolarGridCount(p.totalAngle, r);
            // An open arc is divided by its gaps, a full turn by its copies, as its end falls on
            // its start: 4 copies over 90 degrees step by 30, 6 over 360 by 60. A single copy
            // takes step 0, which also avoids dividing by zero.
            step = n == 1 ? 0 : (partial ? p.totalAngle / (n - 1) : p.totalAngle / n);
        }
        for (unsigned j = 0; j < n; ++j) {
            const double angle = static_cast<double>(j) * step;
            // Without the grid this place is the source itself. With the grid it is kept, because
            // the copy there is moved to the centre.
            if (r == 0 && j == 0 && !p.grid) continue;
            Matrix4 m;
            if (p.rotateCopies) {
                Pt3D offset;
                // Rings grow along the plane's X axis with the grid, and otherwise along the line
                // from the centre through the reference point.
                if (r > 0) offset = p.grid ? DUP_Mul(p.xAxis.normal(), d) : push(Q, R, d);
                m = DUP_Then(DUP_Then(start, DUP_Translation(offset)), rotation(Q, p.normal, angle));
            } else {
                // Carried around: the reference point moves, the copy keeps
                // its orientation.
                const Pt3D B = p.grid ? R : Q;
                const Pt3D pushed = R + (p.grid ? DUP_Mul(p.xAxis.normal(), d) : push(B, R, d));
                // Only the point is turned, and its shift becomes the move of the copy. Without
                // the grid, with the centre at the origin and the reference at (10, 0, 0), a half
                // turn on ring 0 puts P at (-10, 0, 0), a move of (-20, 0, 0).
                const Pt3D P = pushed * rotation(B, p.normal, angle);
                m = DUP_Then(start, DUP_Translation(P - R));
            }
            places.push_back(m);
        }
    }
    return places;
}

// Turns two offsets into unit directions and steps. The row direction is made square to the
// columns within the plane, so of deltaRow only the length and the side it points to are used.
LinearParams DUP_LinearFrame(unsigned perRow, unsigned rows, const Pt3D& deltaCol, const Pt3D& deltaRow,
                             const Pt3D& normal)
{
    LinearParams p;
    p.perRow = perRow;
    p.rows = rows;
    p.columnDir = deltaCol;
    if (p.columnDir.normalize() == 0) p.columnDir = Pt3D(0, 0, 0);
    const Pt3D n = normal.normal();
    p.rowDir = n ^ p.columnDir;
    // The cross product vanishes when the column offset is zero or runs along the normal; the row
    // offset then gives the direction itself.
    if (p.rowDir.length() == 0) p.rowDir = deltaRow;
    p.rowDir.normalize();
    p.columnStep = deltaCol.length();
    p.rowStep = deltaRow.length();
    const Pt3D rowUnit = deltaRow.normal();
    // The sign of the step carries the side. With normal Z, columns along X and a row offset of
    // (0, -5, 0), the row direction is (0, 1, 0) and the step becomes -5.
    if (p.rowDir.x * rowUnit.x + p.rowDir.y * rowUnit.y + p.rowDir.z * rowUnit.z < 0) p.rowStep = -p.rowStep;
    return p;
}

DupPlaces DUP_LinearPlaces(const LinearParams& p)
{
    DupPlaces places;
    places.reserve(static_cast<size_t>(p.perRow) * p.rows);
    for (unsigned i = 0; i < p.rows; ++i)
        for (unsigned j = 0; j < p.perRow; ++j) {
            // The first place of the first row is the source, so perRow 4 and rows 3 give 11
            // placements.
            if (i == 0 && j == 0) continue;
            const Pt3D offset = DUP_Mul(p.columnDir, p.columnStep * j) + DUP_Mul(p.rowDir, p.rowStep * i);
            places.push_back(DUP_Translation(offset));
        }
    return places;
}

DupPlaces DUP_CylinPlaces(const CylinParams& p)
{
    DupPlaces places;
    const Pt3D n = p.normal.normal();
    for (unsigned j = 0; j < p.rings; ++j) {
        const Matrix4 ring = DUP_Translation(DUP_Mul(n, p.spacing * j));
        // In the hexagon form odd rings are turned by half a step, so their copies sit over the
        // gaps of the ring below: with a step of 60, ring 1 starts at 30 and ring 2 at 0 again.
        // Otherwise the turn adds up, 15 per ring giving 30 on ring 2.
        const double offset = p.hexagon ? (j % 2 == 1 ? p.stepAngle * 0.5 : 0) : p.turnAngle * j;
        for (unsigned i = 0; i < p.copies; ++i) {
            if (i == 0 && j == 0) continue;
            places.push_back(DUP_Then(rotation(p.centre, n, i * p.stepAngle + offset), ring));
        }
    }
    return places;
}

DupPlaces DUP_SpherePlaces(const SphereParams& p)
{
    DupPlaces places;
    const Pt3D pole = p.reference - p.centre;
    for (unsigned i = 0; i < p.vertical; ++i) {
        const Matrix4 vertical = rotation(p.centre, p.meridianAxis, i * p.verticalStep);
        for (unsigned k = 0; k < p.horizontal; ++k) {
            if (i == 0 && k == 0) continue;
            // The vertical turn comes first and carries the copy away from the axis through centre
            // and reference; the horizontal turn then takes it around that axis.
            places.push_back(DUP_Then(vertical, rotation(p.centre, pole, k * p.horizontalStep)));
        }
    }
    return places;
}

// ---------------------------------------------------------------- copying

short DUP_CopyToPlaces(const qozList& sources, const DupPlaces& places, short linked, qozList* made)
{
    // The live sources are gathered before anything is inserted or selected, so the loops below
    // run over a fixed set and need no null test.
    std::vector<EntData*> ents;
    for (long i = 0; i < sources.Count(); ++i) {
        auto* e = static_cast<EntData*>(sources.Data(i));
        if (e != nullptr && e->m_flags.deleted == 0) ents.push_back(e);
    }
    // Each way out of this function must make the matching call with 2.
    ENTSEL_NotifySelect(1);
    bool first = true;
    // Many copies are not drawn one by one: the window is redrawn once.
    const bool deferDrawing = places.size() * ents.size() > kDeferredDrawing;
    auto redrawOnce = [&] {
        if (deferDrawing && ENT_Hooks().invalidRect != nullptr) ENT_Hooks().invalidRect(ENT_CurrentWindow(), 0, 0, -1, -1);
    };
    for (const Matrix4& m : places) {
        // Tested once per placement, so the sources of one placement are copied together.
        // XFORM_UndoOpenCommand runs while the command is still open; DUP_Make closes the undo
        // list only after this returns.
        if (aborted()) {
            redrawOnce();
            XFORM_UndoOpenCommand();
            ENTSEL_NotifySelect(2);
            return XFORM_Failed;
        }
        for (EntData* e : ents) {
            EntData* copy = nullptr;
            if (linked != 0 && linkable(e)) {
                // An instance call that fails, or hands back the source itself, counts as no copy;
                // otherwise the source would be inserted and recorded as if it were new.
                if (INST_MakePCInstance(e, &copy, m) == 0 || copy == e) copy = nullptr;
            } else {
                copy = e->Copy(m);
            }
            // An entity that gives no copy is passed over.
            if (copy == nullptr) continue;
            copy->ChangeLayer(XFORM_CopyLayer(e), nullptr);
            if (thelist != nullptr) thelist->Insert(copy);
            SOLIDU_CopyPartData(e, copy, kAllPartData);
            if (gSelect != nullptr) {
                // The sources leave the selection (recorded, so that undo
                // selects them again); the copies become it.
                if (first) {
                    // Done only once the first copy exists, so a run that yields no copy leaves
                    // the selection alone. The flag is recorded before the deselection changes it.
                    for (EntData* s : ents)
                        if (s->m_flags.selected != 0) {
                            s->Undo(UNDO_FLAG, kFlagSelected);
                            gSelect->DeSelectOne(s, 1, 1, 0);
                        }
                    first = false;
                }
                gSelect->SelectOne(copy, 0, 1, 0);
            }
            if (!deferDrawing) copy->DrawAllWindows(1);
            copy->Undo(UNDO_REMOVE, kAddedCopy);
            if (made != nullptr) made->Add(copy);
        }
    }
    redrawOnce();
    ENTSEL_NotifySelect(2);
    return XFORM_Done;
}

// Takes the sources out of view and selection without deleting them, by marking them as owned.
void DUP_SetAside(const qozList& entities)
{
    for (long i = 0; i < entities.Count(); ++i) {
        auto* e = static_cast<EntData*>(entities.Data(i));
        if (e == nullptr || e->m_flags.deleted != 0) continue;
        // Recorded before ownerKind changes below, so that undo has the old value to return to.
        e->Undo(UNDO_FLAG, kFlagOwner);
        e->DrawAllWindows(0);
        if (gSelect != nullptr && e->m_flags.selected != 0) gSelect->DeSelectOne(e, 1, 1, 0);
        e->m_flags.ownerKind = 1;
    }
}

// ---------------------------------------------------------------- angle forms

double DUP_ClampAngle(double degrees)
{
    // Infinity becomes a full turn of its own sign; NaN compares false and so ends at -360.
    if (!std::isfinite(degrees)) return degrees > 0 ? kFullTurn : -kFullTurn;
    return std::fmax(-kFullTurn, std::fmin(kFullTurn, degrees));
}

double DupAngle::Step(unsigned n) const
{
    if (asTotal == 0 || n <= 1) return angle;
    // An exact comparison is enough for a clamped angle. 360 over 6 copies gives 60, since the
    // last copy must not land on the first, while 90 over 4 gives 30.
    return std::fabs(angle) == kFullTurn ? angle / n : angle / (n - 1);
}

double DupAngle::Total(unsigned n) const
{
    if (asTotal != 0 || n == 0) return angle;
    // The span from the first copy to the last: 4 copies at 30 make 90.
    return angle * (n - 1);
}

void DupAngle::SetStep(double v)
{
    angle = DUP_ClampAngle(v);
    asTotal = 0;
}

void DupAngle::SetTotal(double v)
{
    angle = DUP_ClampAngle(v);
    asTotal = 1;
}

double DUP_StepToTotal(unsigned n, double step)
{
    const double full = n * step;
    // The tolerance lets a rounded step still count as closing the circle. 6 copies at 60 are told
    // as 360, not as the 300 between first and last; 4 at 30 give 90.
    if (std::fabs(std::fabs(full) - kFullTurn) < kFullTurnTolerance) return full;
    return n == 0 ? step : (n - 1) * step;
}

double DUP_TotalToStep(unsigned n, double total)
{
    // With one copy or none there is no gap to divide by, so the total passes through unchanged.
    if (n <= 1) return total;
    return std::fabs(total) == kFullTurn ? total / n : total / (n - 1);
}

bool DUP_ParseCount(const char* text, bool refuseNegative, unsigned* count)
{
    if (text == nullptr) return false;
    while (*text == ' ') ++text;
    // Blank text has to be refused here: strtoll would convert nothing, stop at the terminator and
    // pass for a 0.
    if (*text == 0) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    while (end != nullptr && *end == ' ') ++end;
    // errno, cleared before the call, tells a number too large for long long. Whatever is left
    // after the trailing blanks fails the text, so "12 " is 12 but "3.5" is refused.
    if (errno != 0 || end == nullptr || *end != 0) return false;
    if (v < 0 && refuseNegative) return false;
    const long long a = v < 0 ? -v : v;
    // Keeps the cast below from wrapping a larger number to a small count.
    if (a > 0xFFFFFFFFLL) return false;
    if (count != nullptr) *count = static_cast<unsigned>(a);
    return true;
}

// ---------------------------------------------------------------- the tool runs

namespace {

constexpr unsigned char kSlotAxis = 2;

// Carries a click in the prompt that ended the entity pick over to the tool's settings: slots 0
// and 1 are the copy type, slot 2 the axis list.
void takeOverPromptClick(int16_t* axisChoice)
{
    if (Prompt == nullptr) return;
    const unsigned char slot = Prompt->pickedSlot;
    if (slot <= 1) {
        gCopyType = slot;
        XFORM_SettleOperand();
    } else if (slot == kSlotAxis && axisChoice != nullptr) {
        double value = 0;
        Prompt->Get(kSlotAxis, &value, nullptr);
        // The list counts from 1 and the choice from 0, so entry 3 is stored as 2; a value outside
        // the list leaves the choice as it was.
        if (value >= 1 && value <= 6) *axisChoice = static_cast<int16_t>(value - 1);
    }
}

} // namespace

// A choice out of range falls back to the current plane, which _ChangeWorkPlane leaves untouched.
int16_t DUP_CheckAxisChoice(int16_t choice)
{
    return choice >= DUP_AxisCurrentPlane && choice <= DUP_AxisTwoPoints ? choice : static_cast<int16_t>(DUP_AxisCurrentPlane);
}

void DUP_RemovePrompt()
{
    if (Prompt != nullptr) Prompt->Remove();
}

// Returns true with gXFormQList filled and the prompt still up; on false the prompt is already
// removed. The axis choice may be changed through the pointer in both cases, as it is checked on
// entry and a click can replace it.
bool DUP_BeginTool(unsigned char menu, int16_t* axisChoice, unsigned help, unsigned pickText, unsigned instruction)
{
    if (axisChoice != nullptr) *axisChoice = DUP_CheckAxisChoice(*axisChoice);
    if (Prompt != nullptr) {
        Prompt->Open();
        XFORM_AddOperandButtons();
        if (menu != 0 && axisChoice != nullptr)
            Prompt->Add(kPromptDropDown, kSlotAxis, 1, *axisChoice + 1, menu, "", ISTR_Text(help).c_str());
        Prompt->Close();
        // Preset to the copy type in force, so that takeOverPromptClick finds a valid slot even if
        // nothing in the prompt was clicked.
        Prompt->pickedSlot = static_cast<unsigned char>(gCopyType);
        Prompt->Draw();
    }
    if (NewOption == 0) {
        // The pick runs only when nothing is flagged as selected; an existing selection is used as
        // it is, except that copy type 1 must still get its feature from it.
        if (ENTSEL_GetFlagCount(1) == 0) {
            if (!_GetEntityToMove(ISTR_Text(pickText))) {
                takeOverPromptClick(axisChoice);
                DUP_RemovePrompt();
                return false;
            }
        } else if (gCopyType == 1 && !FA_TakeSelectedFeature()) {
            DUP_RemovePrompt();
            return false;
        }
    }
    PROMPT_Message(kPromptInstruction, 0, ISTR_Text(instruction).c_str());
    // Another tool may have been started before or during the pick; the list is then not
    // refreshed.
    if (NewOption != 0) {
        DUP_RemovePrompt();
        return false;
    }
    Update_gXFormQList();
    return true;
}

unsigned long long DUP_CopiesToMake(const DupPlaces& places)
{
    // A pattern solid counts its places alone. Plain copying multiplies by the live sources: 3 of
    // them at 400 places make 1200.
    if (FaToolsData.create) return places.size();
    unsigned long long sources = 0;
    for (long i = 0; i < gXFormQList.Count(); ++i) {
        const auto* e = static_cast<const EntData*>(gXFormQList.Data(i));
        if (e != nullptr && e->m_flags.deleted == 0) ++sources;
    }
    return sources * places.size();
}

bool DUP_ConfirmCopies(unsigned long long copies)
{
    if (copies < kDupConfirmCopies) return true;
    // The translator's text takes the count at its "%ld".
    std::string question = ISTR_Text(kManyCopiesQuestion);
    const size_t mark = question.find("%ld");
    // A text without the mark is still asked, only without the number.
    if (mark != std::string::npos) question.replace(mark, 3, std::to_string(copies));
    const std::string title = ISTR_Text(kManyCopiesTitle);
    if (ENT_Hooks().confirm != nullptr) return ENT_Hooks().confirm(question.c_str(), title.c_str());
    return DLG_MessageBox(question.c_str(), title.c_str(), MSGBOX_YES_NO) != 0;
}

// Makes the pattern or the copies as one undo command. When a pattern is created, the places serve
// only for the count in the question, and `linked` and `setAside` are not used.
short DUP_Make(unsigned undoName, unsigned char subKind, const std::function<void(SolidClass&)>& fill,
               const DupPlaces& places, short linked, bool setAside)
{
    // Declined: nothing is made and no command is recorded.
    if (!DUP_ConfirmCopies(DUP_CopiesToMake(places))) return XFORM_Declined;
    ENTSEL_NotifySelect(1);
    if (undo != nullptr) undo->InitList(ISTR_Text(undoName).c_str(), 1);
    short result = XFORM_Done;
    if (FaToolsData.create) {
        auto* pattern = new SolidClass;
        pattern->m_flags.subType = subKind;
        if (fill) fill(*pattern);
        // The undo call has to come while the list is open, before CloseList below.
        if (!_FA_Create_Spec(pattern)) {
            result = XFORM_Failed;
            XFORM_UndoOpenCommand();
        }
    } else {
        qozList sources;
        // A list of its own, so that copying and setting aside go over the same entities whatever
        // happens to gXFormQList meanwhile.
        for (long i = 0; i < gXFormQList.Count(); ++i) sources.Add(gXFormQList.Data(i));
        result = DUP_CopyToPlaces(sources, places, linked);
        // The sources are set aside only after a complete run; after an abort they stay in place.
        if (result == XFORM_Done && setAside) DUP_SetAside(sources);
    }
    if (undo != nullptr) undo->CloseList();
    ENTSEL_NotifySelect(2);
    return result;
}

void DUP_EndTool(DupWorkPlane& plane)
{
    MENU_SetArrowTool();
    // Does nothing when no plane was saved, so this may end a tool whatever its axis choice was.
    DUP_RestoreWorkPlane(plane);
}
