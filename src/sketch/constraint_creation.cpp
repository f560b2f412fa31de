// Constraint creation: a new sketch's entities, the constraints of one kind
// between given entities, their connection points, the test against
// doubles, and the tangent and concentric inference over a list.
#include "sketch/constraint_creation.h"

#include <cmath>
#include <vector>

#include "base/globals.h"
#include "commands/prompt.h"
#include "entities/core/construction_plane.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_chains.h"
#include "entities/curves/curve_queries.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/plane_surface.h"
#include "input/selection.h"
#include "document/undo.h"
#include "sketch/constraint.h"
#include "sketch/constraint_kit.h"
#include "sketch/pair_index.h"
#include "sketch/sketch_bookkeeping.h"
#include "sketch/sketch_geometry.h"
#include "sketch/sketch_mode.h"
#include "tools/entities/modify_tool.h"

// Creates sketch and constraint entities and ties them to the geometry they belong to through
// parent and child links. A creation function builds a DCMClass, lets SetConnection fill in the
// meeting point where the kind has one, and hands it to DCM_FinishConstraint, which inserts,
// links, records and draws it. The list functions look for suitable pairs, drop those already tied
// by the same kind and go through the same creation functions. Undo records go into the command
// open at the time, and DCM_CloseConstraintCommand solves the sketch before it closes that
// command.
SolidClass* Create2DSketchEntity(Pt3D origin, Pt3D& normal, Pt3D& xDir, EntData** planeSurface)
{
    if (planeSurface != nullptr) *planeSurface = nullptr;
    if (thelist == nullptr) return nullptr;
    auto* s = new SolidClass();
    // Has unit length when the two directions come in as perpendicular unit vectors: (0, 0, 1) and
    // (1, 0, 0) give (0, 1, 0).
    const Pt3D yDir = normal ^ xDir;
    normal.normalize();
    xDir.normalize();
    s->m_flags.SetSubType(SKETCH_SubType);
    sketch::setPlane(s, normal, xDir, origin);
    s->SetOwnerKind(1);
    sketch::setPlaneOffset(s, sketchData.planeOffset);
    thelist->Insert(s);

    auto* plane = new SurfClass();
    thelist->Insert(plane);
    plane->m_flags.SetSubType(SKETCH_PlaneSurfaceSubType);
    plane->Plane().planeNormal = normal;
    plane->Plane().planeXAxis = xDir;
    plane->Plane().planeYAxis = yDir;
    const Pt3D corners[3] = {origin, origin + xDir, origin + yDir};
    plane->AssignPts(corners, 3);

    // With a carrier the links run from carrier to plane surface to sketch, and the sketch also
    // keeps the face and the place on it; without one the plane surface heads the chain.
    if (sketchData.carrier != nullptr) {
        LINK_AddPCLink(sketchData.carrier, plane, LINK_SKETCH, 0, 1);
        sketch::setFaceId(s, sketchData.carrierFaceId);
        sketch::setFaceUV(s, sketchData.faceU, sketchData.faceV);
    }
    LINK_AddPCLink(plane, s, LINK_SKETCH, 0, 1);
    if (planeSurface != nullptr) *planeSurface = plane;
    DCM_AddAxis(s);
    return s;
}

namespace {

// Parameters this close to an end are taken as the end.
constexpr double kSnapHigh = 0.985, kSnapLow = 0.015;

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

bool isLine(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_LINE; }
bool isCircle(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_CIRCLE; }

// A curve, a point or a surface: what a connection can name.
bool connectable(EntData* e)
{
    if (e == nullptr) return false;
    const EntType t = e->ClassType();
    return t == 1 || t == 8 || t == 2;
}

// 0.99 becomes 1.0 and 0.01 becomes 0.0, while the limits 0.985 and 0.015 themselves stay as they
// are. Landing on exact ends matters because endId compares with 0 and 1.
double snapped(double t)
{
    if (t > kSnapHigh) return 1.0;
    if (t < kSnapLow) return 0.0;
    return t;
}

// 0.0 gives -1, 1.0 gives -3 and 0.5 gives kDcmNoPoint. A parameter beyond an end counts as that
// end, but one just inside it does not, so closeness has to be settled by snapped beforehand.
long endId(double t)
{
    if (t <= 0.0) return -1;
    if (t >= 1.0) return -3;
    return kDcmNoPoint;
}

// The world axes stand in while there is no construction plane.
Pt3D planeX() { return cp != nullptr ? cp->CurXAxis() : Pt3D(1, 0, 0); }
Pt3D planeY() { return cp != nullptr ? cp->CurYAxis() : Pt3D(0, 1, 0); }

// The first selected sub-entity id of the selection record that lists e at
// place i (the list was made from the selection in its order), else 0.
long selectedPartId(long i, EntData* e)
{
    if (gSelect == nullptr || i < 0 || i >= gSelect->Count()) return 0;
    const SelectInfoStruct& r = gSelect->Record(i);
    if (r.ent != e || r.partCount < 1 || r.partIds == nullptr) return 0;
    return r.partIds[0] > 0 ? r.partIds[0] : 0;
}

// Answers null for a deleted entity or one that is not a line. The test for an existing constraint
// looks at the asked kind alone, so a horizontal constraint does not stop a vertical one here.
DCMClass* lineDirection(EntData* line, short kind, const Pt3D& axis)
{
    if (!isLine(line) || line->m_flags.deleted != 0) return nullptr;
    qozList existing;
    DCM_BuildConstraintList(line, kind, existing, 0, 0);
    if (existing.Count() != 0) return nullptr;
    auto* c = new DCMClass(kind);
    c->dcmPt = axis;
    return DCM_FinishConstraint(c, {line});
}

// The edge ids must be in place before SetConnection, which finds the two curves through them. Its
// answer is not used: the constraint is made even when the curves cannot be connected, and the
// point ids then name no point.
DCMClass* connected(short kind, EntData* a, EntData* b, long id1, long id2)
{
    auto* c = new DCMClass(kind);
    c->edgeId1 = id1;
    c->edgeId2 = id2;
    c->pointId1 = c->pointId2 = kDcmNoPoint;
    SetConnection(c, a, b, nullptr, nullptr, kDcmMeetTolerance);
    return DCM_FinishConstraint(c, {a, b});
}

// The unit tangent of a curve where the point projects onto it.
bool unitTangentAt(EntData* e, const Pt3D& p, Pt3D& out)
{
    auto* c = dynamic_cast<CurveClass*>(e);
    if (c == nullptr) return false;
    Pt3D foot, tangent;
    double t = 0.0;
    if (!c->ProjectPoint(0, p, &foot, &tangent, &t)) return false;
    // A vector this short has no dependable direction, and normalising it would divide by almost
    // nothing.
    if (tangent.length() < 1e-12) return false;
    out = tangent;
    out.normalize();
    return true;
}

}  // namespace

// The order of the parents is part of the data: edgeId1, param1 and pointId1 belong to the first,
// and the solver later asks for the parents by number. A null entry gets no link, so with a null
// first entry the second entity becomes parent 1.
bool DCM_InsertConstraint(DCMClass* c, std::initializer_list<EntData*> parents)
{
    if (c == nullptr) return false;
    if (thelist != nullptr) thelist->Insert(c);
    for (EntData* p : parents)
        if (p != nullptr) LINK_AddPCLink(p, c, LINK_CONSTRAINTS, 0, 1);
    c->Regen();
    c->Undo(UNDO_REMOVE, 0);
    return c->CheckFlags();
}

// Answers the constraint in either case. One that fails CheckFlags is already in the document,
// linked and recorded for undo; it is just neither selected nor drawn.
DCMClass* DCM_FinishConstraint(DCMClass* c, std::initializer_list<EntData*> parents)
{
    if (DCM_InsertConstraint(c, parents)) {
        c->m_flags.SetSelected(1);
        c->DrawAllWindows(1);
    }
    return c;
}

DCMClass* AddHorizontalConstraint(EntData* line) { return lineDirection(line, DCM_HORIZONTAL, planeX()); }
DCMClass* AddVerticalConstraint(EntData* line) { return lineDirection(line, DCM_VERTICAL, planeY()); }

// Skips SetConnection, since sharing a centre needs no meeting point on the curves; parameters and
// point ids stay as the constructor left them.
DCMClass* AddConcentricConstraint(EntData* a, EntData* b, long id1, long id2)
{
    auto* c = new DCMClass(DCM_CONCENTRIC);
    c->edgeId1 = id1;
    c->edgeId2 = id2;
    return DCM_FinishConstraint(c, {a, b});
}

// The kind is chosen from the entities passed in, not from the edges the ids name: a line with a
// circle gives DCM_NORMAL, two line entities DCM_PERPENDICULAR.
DCMClass* AddPerpConstraint(EntData* a, EntData* b, long id1, long id2)
{
    return connected(isLine(a) && isLine(b) ? DCM_PERPENDICULAR : DCM_NORMAL, a, b, id1, id2);
}

DCMClass* AddTangentConstraint(EntData* a, EntData* b, long id1, long id2)
{
    return connected(DCM_TANGENT, a, b, id1, id2);
}

// Tries for a shared position first and falls back on the closest points. Both ways end in the
// same conversion from parameter to point id, after which a circle's centre may replace the id.
short SetConnection(DCMClass* c, EntData* a, EntData* b, const Pt3D* pa, const Pt3D* pb, double tolerance)
{
    if (c == nullptr) return 0;
    EntData* c1 = DCM_GetCurveEdge(a, c->edgeId1);
    EntData* c2 = DCM_GetCurveEdge(b, c->edgeId2);
    if (!connectable(c1) || !connectable(c2)) {
        // No connection names no point: kDcmNoPoint, never definition point 0.
        c->pointId1 = c->pointId2 = kDcmNoPoint;
        return 0;
    }
    c->param1 = c->param2 = 0.0;
    double t1 = 0.0, t2 = 0.0;
    Pt3D p;
    // Two calls are needed because each gives the parameter on its first curve: t1 on c1, then t2
    // on c2. These values are not snapped, so a shared position at 0.99 keeps that parameter and
    // names no end.
    if (CURVE_FindSharedPosition(c1, c2, pa, t1, p, tolerance) && CURVE_FindSharedPosition(c2, c1, pb, t2, p, tolerance)) {
        c->param1 = t1;
        c->param2 = t2;
    } else {
        // Parameters for the fallback come from projection onto a curve, which a surface cannot
        // offer, so a surface that misses the other entity ends the search.
        if (c1->ClassType() == 2 || c2->ClassType() == 2) {
            c->pointId1 = c->pointId2 = kDcmNoPoint;
            return 0;
        }
        Pt3D q1, q2;
        // The two picks count as a pair; if one is missing, the other is not used here either.
        if (pa != nullptr && pb != nullptr) {
            q1 = *pa;
            q2 = *pb;
        } else {
            auto* k1 = dynamic_cast<CurveClass*>(c1);
            auto* k2 = dynamic_cast<CurveClass*>(c2);
            double d = 0.0;
            if (k1 != nullptr && k2 != nullptr) CURVE_MinDistance(k1, k2, &q1, &q2, &d);
            else {
                q1 = c1->GetPts(0);
                q2 = c2->GetPts(0);
            }
        }
        // Anything that is not a curve, or a projection that fails, yields 0.0, which endId then
        // turns into the start, -1.
        auto project = [](EntData* e, const Pt3D& q) {
            auto* k = dynamic_cast<CurveClass*>(e);
            Pt3D foot, tangent;
            double t = 0.0;
            if (k == nullptr || !k->ProjectPoint(0, q, &foot, &tangent, &t)) return 0.0;
            return t;
        };
        c->param1 = snapped(project(c1, q1));
        c->param2 = snapped(project(c2, q2));
    }
    c->pointId1 = endId(c->param1);
    c->pointId2 = endId(c->param2);
    // Comes after endId because it overrides that result. It is the pick on the line that is
    // compared with the circle's centre, so without that pick the centre is never named.
    if (isCircle(c1) && isLine(c2) && pb != nullptr &&
        (static_cast<CircleClass*>(c1)->Center() - *pb).length() < kDcmCentreTolerance)
        c->pointId1 = -4;
    if (isLine(c1) && isCircle(c2) && pa != nullptr &&
        (static_cast<CircleClass*>(c2)->Center() - *pa).length() < kDcmCentreTolerance)
        c->pointId2 = -4;
    return 1;
}

// Two entities are not linked to each other but to a common constraint, so the walk goes down from
// a to its constraints and up again to look for b. Deleted constraints do not count, and a null a
// answers 1.
short NoPreviousConstraint(EntData* a, EntData* b, short kind)
{
    if (a == nullptr) return 1;
    // One walk over a's constraints, each looked up among its own parents:
    // no lists are made, as this runs for every pair the inference meets.
    const auto tiedTo = [](const EntData* c, const EntData* e) {
        for (const SmartStruct* l = c->Links(); l != nullptr; l = l->next)
            if (l->direction == LINK_DIR_PARENT && l->kind == LINK_CONSTRAINTS && l->partner == e) return true;
        return false;
    };
    for (const SmartStruct* l = a->Links(); l != nullptr; l = l->next) {
        if (l->direction != LINK_DIR_CHILD || l->kind != LINK_CONSTRAINTS || l->partner == nullptr) continue;
        EntData* c = l->partner;
        if (c->m_flags.type != ENT_CONSTRAINT || c->m_flags.deleted != 0) continue;
        const auto* constraint = dynamic_cast<const DCMClass*>(c);
        if (constraint == nullptr || (kind != DCM_AnyKind && constraint->kind != kind)) continue;
        if (b == nullptr || tiedTo(c, b)) return 0;
    }
    return 1;
}

void DCM_PrepareList(qozList& list, short withUndo)
{
    if (list.Count() == 0) ENTSel_MakeQList(nullptr, 1, &list);
    if (withUndo == 1) HandleUndoPts(list);
}

// Gathers curve, sub-entity id and box for each entry, then tests the pairs whose boxes come near
// each other. The actual meeting point, an existing constraint and the angle of the tangents
// decide in that order.
long AddTangentList(qozList& list, short withUndo)
{
    DCM_PrepareList(list, withUndo);
    const long n = list.Count();
    std::vector<EntData*> ents(n), curves(n);
    std::vector<long> ids(n);
    std::vector<Pt3D> lo(n), hi(n);
    // Two lines are never tangent: a line looks among the other curves only.
    std::vector<char> notLine(n, 0);
    bool anyNotLine = false;
    for (long i = 0; i < n; ++i) {
        ents[i] = static_cast<EntData*>(list.Data(i));
        ids[i] = selectedPartId(i, ents[i]);
        curves[i] = DCM_GetCurveEdge(ents[i], ids[i]);
        sketch::entityBox(curves[i], lo[i], hi[i]);
        notLine[i] = curves[i] != nullptr && !isLine(curves[i]) ? 1 : 0;
        anyNotLine = anyNotLine || notLine[i] != 0;
    }
    // Lists that are empty or hold nothing but lines leave here, before any index is built.
    if (!anyNotLine) return 0;
    sketch::PairIndex all(lo, hi, kDcmMeetTolerance);
    sketch::PairIndex others(lo, hi, kDcmMeetTolerance, &notLine);
    long made = 0;
    for (long i = 0; i < n; ++i) {
        EntData* ci = curves[i];
        if (ci == nullptr) continue;
        for (long j : (notLine[i] != 0 ? all : others).candidates(i)) {
            EntData* cj = curves[j];
            if (cj == nullptr || ci == cj || (isLine(ci) && isLine(cj))) continue;
            double t = 0.0;
            Pt3D p;
            if (!CURVE_FindSharedPosition(ci, cj, nullptr, t, p, kDcmMeetTolerance)) continue;
            // Constraints made earlier in this loop are seen too, because they are linked at once;
            // a pair met from both sides is therefore tied once.
            if (!NoPreviousConstraint(ents[i], ents[j], DCM_TANGENT)) continue;
            Pt3D ti, tj;
            if (!unitTangentAt(ci, p, ti) || !unitTangentAt(cj, p, tj)) continue;
            // For unit vectors this is the cosine of the angle between them. Curves may run in
            // opposite directions, so both signs pass: 10 degrees gives 0.985 and 170 degrees
            // -0.985, while 20 degrees gives 0.940 and is dropped.
            const double d = dot(ti, tj);
            if (d > kDcmTangentCosine || d < -kDcmTangentCosine) {
                AddTangentConstraint(ents[i], ents[j], ids[i], ids[j]);
                ++made;
            }
        }
    }
    return made;
}

// The circles themselves are the parents, hence the edge ids of 0. The link made for one pair is
// seen by the duplicate test for later ones.
long AddConcentricList(qozList& list, short withUndo)
{
    DCM_PrepareList(list, withUndo);
    long made = 0;
    sketch::eachCirclePair(
        list, kDcmCentreTolerance, [](const CircleClass* c) { return c->Center(); },
        [&](CircleClass* a, CircleClass* b) {
            if (!NoPreviousConstraint(a, b, DCM_CONCENTRIC)) return;
            AddConcentricConstraint(a, b, 0, 0);
            ++made;
        });
    return made;
}

short AlignVerticalOptions(short flag) { return ShareHorizontalOptions(flag); }

void DCM_CloseConstraintCommand()
{
    // A command without recorded actions has changed nothing, so the solve is skipped and the
    // command merely closed.
    EntData* s = DCM_GetSketchEntity();
    if (s != nullptr && DCM_GetDS() != nullptr && undo != nullptr && undo->TopUndoCmd() != nullptr &&
        undo->TopUndoCmd()->ActionCount() > 0) {
        SKETCH_AdoptDrawnCurves(s, sketchData.profileLayer);
        qozList curves;
        DCM_GetSketchCurves(s, &curves);
        // Has to run after the adoption, so that adopted curves are in the list, and before the
        // solve moves anything: recorded later, undo would bring back the moved points.
        HandleUndoPts(curves);
        DCM_ResolveUIO(0);
    }
    SKETCH_CloseUndo();
}
