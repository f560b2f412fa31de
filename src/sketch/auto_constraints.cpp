// Automatic constraints: coincidences of meeting ends and the auto tool's
// inference, each pass finding its pairs through the spatial index.
#include "sketch/auto_constraints.h"

#include <cmath>
#include <vector>

#include "entities/core/construction_plane.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_chains.h"
#include "input/selection.h"
#include "sketch/constraint.h"
#include "sketch/constraint_creation.h"
#include "sketch/pair_index.h"
#include "sketch/sketch_bookkeeping.h"
#include "sketch/sketch_mode.h"

namespace {

// Infers constraints between the curves of a list and adds them as DCMClass entities.
// DCM_InferConstraints runs the passes: AddCoincidentList first, then per line the horizontal and
// vertical tests and perpendiculars(), then tangent, concentric and equal radii. The order
// matters, since perpendiculars() finds its partners through the coincident constraints and skips
// a line that has just become horizontal or vertical. These passes record into an undo command
// that is already open; DCM_AutoConstrainCommand opens and closes one, DCM_ConstrainDrawnCurves
// leaves that to its caller.
constexpr unsigned kCoincidentUndoString = 4868;
// A line this close to an axis (the cosine of its angle) is along it.
constexpr double kAxisCosine = 0.9999999;
// Lines this close to a right angle (the cosine) are perpendicular.
constexpr double kRightAngleCosine = 0.00001;
constexpr double kEqualRadius = 0.001;

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
bool isLine(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_LINE; }
bool isCurve(const EntData* e) { return e != nullptr && e->ClassType() == 1; }

Pt3D unitDirection(EntData* line)
{
    Pt3D u = line->GetPts(1) - line->GetPts(0);
    // A line without length keeps the zero vector, as there is nothing to normalise.
    if (u.length() > 0) u.normalize();
    return u;
}

// The other entity a two-entity constraint ties to e (null when e is
// neither of its parents).
EntData* partnerOf(DCMClass* c, EntData* e)
{
    EntData* first = nullptr;
    EntData* second = nullptr;
    LINK_GetPLink(c->Links(), LINK_CONSTRAINTS, 1, &first);
    LINK_GetPLink(c->Links(), LINK_CONSTRAINTS, 2, &second);
    if (first == e) return second;
    if (second == e) return first;
    return nullptr;
}

// NoPreviousConstraint gives nonzero when there is none, so 0 means that e already has one of this
// kind.
bool hasLive(EntData* e, short kind) { return NoPreviousConstraint(e, nullptr, kind) == 0; }

long perpendiculars(EntData* e)
{
    if (!isLine(e)) return 0;
    // Tested once, before the loop: a line that starts without these kinds can still get several
    // perpendiculars below, one per partner.
    for (short kind : {DCM_OFFSET, DCM_PERPENDICULAR, DCM_NORMAL, DCM_HORIZONTAL, DCM_VERTICAL})
        if (hasLive(e, kind)) return 0;
    qozList coincident;
    DCM_BuildConstraintList(e, DCM_COINCIDENT, coincident, 0, 0);
    long made = 0;
    const Pt3D u = unitDirection(e);
    for (long k = 0; k < coincident.Count(); ++k) {
        EntData* partner = partnerOf(static_cast<DCMClass*>(coincident.Data(k)), e);
        auto* curve = isCurve(partner) ? dynamic_cast<CurveClass*>(partner) : nullptr;
        if (curve == nullptr) continue;
        Pt3D foot, tangent;
        double t = 0.0;
        if (!curve->ProjectPoint(1, e->GetPts(0), &foot, &tangent, &t) || tangent.length() <= 0) continue;
        tangent.normalize();
        const double d = dot(tangent, u);
        // With both vectors at unit length, d is the cosine of their angle: 0 at a right angle,
        // and the limit of 0.00001 allows about 0.0006 degrees either way. A NaN fails the test
        // and is skipped.
        if (!(-kRightAngleCosine < d && d < kRightAngleCosine)) continue;
        if (!NoPreviousConstraint(e, partner, DCM_NORMAL) || !NoPreviousConstraint(e, partner, DCM_PERPENDICULAR))
            continue;
        AddPerpConstraint(e, partner, 0, 0);
        ++made;
    }
    return made;
}

long equalRadii(qozList& list)
{
    long made = 0;
    // Radii become points on the x axis, so that pairs can be found by distance: 2.0 and 2.0005
    // lie 0.0005 apart, within kEqualRadius.
    sketch::eachCirclePair(
        list, kEqualRadius, [](const CircleClass* c) { return Pt3D(c->Radius(), 0, 0); },
        [&](CircleClass* a, CircleClass* b) {
            if (!NoPreviousConstraint(a, b, DCM_EQUAL2)) return;
            // Drawn but not selected, unlike the other inferred constraints.
            auto* c = new DCMClass(DCM_EQUAL2);
            if (DCM_InsertConstraint(c, {a, b})) c->DrawAllWindows(1);
            ++made;
        });
    return made;
}

}  // namespace

double DCM_DefaultCoincidentTolerance(const qozList& list)
{
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    ENTLIST_ListExtents(&list, 1, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]);
    // Extents of 30 by 40 have a diagonal of 50 and give 0.5.
    return 0.01 * (Pt3D(hi[0], hi[1], hi[2]) - Pt3D(lo[0], lo[1], lo[2])).length();
}

long AddCoincidentList(qozList& list, short withUndo, double tolerance)
{
    // Has to come before the tolerance and the count, because it may fill an empty list.
    DCM_PrepareList(list, 0);
    if (tolerance == -1.0) tolerance = DCM_DefaultCoincidentTolerance(list);
    if (withUndo != 0) SKETCH_OpenUndo(kCoincidentUndoString);
    const long n = list.Count();
    // Indexed like the list, with null where an entry is not a curve; such entries keep a default
    // box in the index, so a candidate can be null and is dropped below.
    std::vector<EntData*> curves(n, nullptr);
    std::vector<Pt3D> lo(n), hi(n);
    for (long i = 0; i < n; ++i) {
        auto* e = static_cast<EntData*>(list.Data(i));
        if (isCurve(e)) {
            curves[i] = e;
            sketch::entityBox(e, lo[i], hi[i]);
        }
    }
    sketch::PairIndex index(lo, hi, tolerance);
    long made = 0;
    for (long i = 0; i < n; ++i) {
        EntData* x = curves[i];
        if (x == nullptr) continue;
        for (long j : index.candidates(i)) {
            EntData* y = curves[j];
            if (y == nullptr || y == x) continue;
            double t = 0.0;
            Pt3D p;
            if (!CURVE_FindSharedPosition(x, y, nullptr, t, p, tolerance)) continue;
            // Also keeps a pair from getting a second coincidence if it comes up from both sides.
            if (!NoPreviousConstraint(x, y, DCM_COINCIDENT)) continue;
            auto* c = new DCMClass(DCM_COINCIDENT);
            c->pointId1 = c->pointId2 = kDcmNoPoint;
            SetConnection(c, x, y, nullptr, nullptr, tolerance);
            DCM_FinishConstraint(c, {x, y});
            ++made;
        }
    }
    if (withUndo != 0) SKETCH_CloseUndo();
    return made;
}

long DCM_InferConstraints(qozList& list, double tolerance)
{
    long made = AddCoincidentList(list, 0, tolerance);
    const Pt3D x = cp != nullptr ? cp->CurXAxis() : Pt3D(1, 0, 0);
    const Pt3D y = cp != nullptr ? cp->CurYAxis() : Pt3D(0, 1, 0);
    for (long i = 0; i < list.Count(); ++i) {
        auto* e = static_cast<EntData*>(list.Data(i));
        if (!isCurve(e)) continue;
        if (isLine(e) && !hasLive(e, DCM_OFFSET)) {
            const Pt3D u = unitDirection(e);
            const double ux = dot(u, x), uy = dot(u, y);
            // Both signs count, as a line drawn against the axis has ux = -1 and is still
            // horizontal. The cosine is flat near 1, so the limit allows about 0.026 degrees.
            if ((ux > kAxisCosine || ux < -kAxisCosine) && AddHorizontalConstraint(e) != nullptr) ++made;
            if ((uy > kAxisCosine || uy < -kAxisCosine) && AddVerticalConstraint(e) != nullptr) ++made;
        }
        made += perpendiculars(e);
    }
    made += AddTangentList(list, 0);
    made += AddConcentricList(list, 0);
    made += equalRadii(list);
    return made;
}

long DCM_AutoConstrainCommand(qozList& list)
{
    constexpr unsigned kAutoUndoString = 4878;
    SKETCH_OpenUndo(kAutoUndoString);
    // Comes after the undo command is opened, so that the points are recorded in it.
    HandleUndoPts(list);
    const long made = DCM_InferConstraints(list, DCM_DefaultCoincidentTolerance(list));
    DCM_CloseConstraintCommand();
    return made;
}

long DCM_ConstrainDrawnCurves(const std::vector<EntData*>& curves)
{
    qozList list;
    for (EntData* e : curves)
        if (e != nullptr && e->m_flags.deleted == 0) list.Add(e);
    // An empty list must stop here: AddCoincidentList would fill it from the selection and
    // constrain curves that were not drawn.
    if (list.Count() == 0) return 0;
    const long made = DCM_InferConstraints(list, kDcmMeetTolerance);
    // The shape stays selected as drawn, not its new constraints.
    if (gSelect != nullptr && made > 0)
        for (EntData* e : curves) {
            qozList constraints;
            DCM_BuildConstraintList(e, DCM_AnyKind, constraints, 1, 0);
            for (long i = 0; i < constraints.Count(); ++i) {
                auto* c = static_cast<EntData*>(constraints.Data(i));
                // A constraint between two drawn curves turns up under both, so the second time it
                // is already deselected.
                if (c->m_flags.selected != 0) gSelect->DeSelectOne(c, 0, 1, 0);
            }
        }
    return made;
}
