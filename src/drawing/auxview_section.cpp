// Section, aligned-section and detail views: plane cuts of the source's
// bodies, the kept halves behind the plane and their hidden lines, one
// staggered hatch per cut body, bent sections turned into the plane of
// their first segment, and details trimmed to their circle.
#include <cmath>
#include <memory>
#include <vector>

#include "annotation/hatch.h"
#include "annotation/hatch_catalogue.h"
#include "base/globals.h"
#include "base/math/geometry_utils.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "display/view.h"
#include "drawing/auxview.h"
#include "drawing/auxview_regen.h"
#include "drawing/auxview_support.h"
#include "drawing/hidden_lines.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_conversion.h"
#include "entities/curves/line.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "entities/surfaces/facet_slice.h"
#include "entities/surfaces/free_surface.h"
#include "kernel/kernel.h"

using auxview::CurviewScope;
using auxview::deleteAll;
using auxview::dot;
using auxview::entitiesOf;
using auxview::firstParent;
using auxview::negated;
using auxview::normalized;

namespace {

// The mark of a detail view's render surface, found and retired by it at
// the next regeneration.
constexpr int16_t kDetailSurfaceMark = 555;
// Set together with the mark above on a detail's render surface and tested together with it when
// RegenDetail looks for the old one, so writer and search must change alike.
constexpr unsigned char kDetailSurfaceKind = 225;
constexpr unsigned char kKeptHalfKind = 204;
constexpr unsigned char kCutterKind = 141;
// updateHatches both creates its hatches with this kind and finds them again by it. If the two
// uses differed, the present hatches would go unrecognised and new ones would be added beside
// them.
constexpr unsigned char kSectionHatchKind = 4;

// Every parent of kind 90 by position, as the cuts walk them.
std::vector<EntData*> shownOf(EntData* source)
{
    std::vector<EntData*> out;
    EntData* p = nullptr;
    // Positions start at 1 and the walk ends when LINK_GetPLink reports no further link. A
    // position without an entity is stepped over, not taken as the end.
    for (long i = 1; source != nullptr && LINK_GetPLink(source->Links(), LINK_AUXVIEW_PARENT, i, &p); ++i)
        if (p != nullptr) out.push_back(p);
    return out;
}

bool samePoint(const Pt3D& a, const Pt3D& b)
{
    // The tolerance applies to each axis on its own, in model units. The aligned section uses this
    // to recognise a bend whose legs have no length and so no usable angle.
    return std::fabs(a.x - b.x) <= 1e-6 && std::fabs(a.y - b.y) <= 1e-6 && std::fabs(a.z - b.z) <= 1e-6;
}

// The pointer a list holds at i, in either of its modes.
void* rawAt(const qozList* list, long i)
{
    void* slot = list->Data(i);
    if (slot == nullptr || list->IsPointerMode()) return slot;
    // Outside pointer mode the slot is the address where the pointer is stored, so it has to be
    // read through once more.
    return *static_cast<void**>(slot);
}

void deleteLoops(qozList* loops)
{
    // Frees the inner lists but not the curves they name. The elements are lists, not entities, so
    // they are read with rawAt and not with entitiesOf.
    for (long i = 0; i < loops->Count(); ++i) delete static_cast<qozList*>(rawAt(loops, i));
    loops->Reset();
}

// A new solid of the view holding one kept piece or a whole copy, coloured
// after the body it came from; its materials are the view's own.
SolidClass* keptHalf(EntData* from, BODY* piece, const AuxViewClass* view)
{
    // The caller owns the new solid. GetHiddenLists either deletes it after the hidden lines are
    // computed or hands it to sectionSolids, where AUXVIEW_ClearSectionSolids frees it.
    auto* half = new SolidClass();
    half->m_flags.owningViewId = view->m_flags.id;
    half->m_flags.SetSubType(kKeptHalfKind);
    if (piece != nullptr) GEI_AssignBody(half, piece, 0);
    else GEI_CopyEntity(from, half, 0);
    half->Color(GetParentRGB(from));
    if (ENT_Hooks().copyRenderProps != nullptr) ENT_Hooks().copyRenderProps(from, half);
    return half;
}

// The curves and loops of one cut of the source (its line pass part).
struct Cut {
    // Both lists name the same curve entities. The destructor frees just the loop lists, so
    // whoever takes a Cut must pass its curves on or delete them, and must not delete them a
    // second time through the loops.
    qozList curves;
    qozList loops;
    ~Cut() { deleteLoops(&loops); }
};

}  // namespace

// The view owns the solids in this list, so they are deleted and not merely unlinked. The list is
// emptied afterwards because its pointers are dangling by then.
void AUXVIEW_ClearSectionSolids(AuxViewClass* view)
{
    if (view == nullptr) return;
    for (EntData* e : entitiesOf(&view->sectionSolids)) delete e;
    view->sectionSolids.Reset();
}

// A solid of subtype 53 takes the colour of the last feature in its history. Without a history or
// a last feature it falls back to its own colour, and null gives a default RGB8.
RGB8 GetParentRGB(EntData* e)
{
    if (e == nullptr) return RGB8{};
    if (e->m_flags.type == ENT_SOLID && e->m_flags.subType == 53)
        if (EntData* history = firstParent(e, LINK_SOLID_HISTORY))
            if (EntData* last = SOLIDU_GetLastHistory(history, 0, 0, 0)) return last->Color();
    return e->Color();
}

// Cuts the source's meshes, solids and free-form surfaces with the plane and passes over other
// entities. Both output lists are added to, not emptied, and the new curves belong to the caller.
void GetSectionLists(EntData* source, AuxViewClass* view, Pt3D& point, Pt3D& normal, qozList* curves, qozList* loops)
{
    for (EntData* body : shownOf(source)) {
        const bool mesh = body->m_flags.type == ENT_MESH;
        if (!mesh && body->ClassType() != ENT_SOLID && body->ClassType() != ENT_FREEFORM_SURFACE) continue;
        qozList out;
        if (mesh) SURFU_SliceMesh(point, normal, body, &out);
        else GEI_PlaneSurfaceIntersect(body, point, normal, 1e-4, &out);
        // A body the plane misses adds no loop, so the loops count the bodies really cut: with
        // three bodies and one of them missed there are two loops, and updateHatches makes two
        // hatches.
        if (out.Count() == 0) continue;
        auto* loop = new qozList();
        for (EntData* c : entitiesOf(&out)) {
            c->m_flags.pen.SetPenStyle(c, view->hlOptions[0]);
            LINK_ListAdd(*curves, c);
            LINK_ListAdd(*loop, c);
        }
        loops->Add(loop);
    }
}

// Collects the part of the source's solids behind the plane, then uses it by render mode: copy
// modes store the halves in the view, hidden-line modes turn them into curves, and other modes
// drop them. Surfaces and meshes add nothing here, although GetSectionLists does cut them.
void GetHiddenLists(EntData* source, AuxViewClass* view, Pt3D& point, Pt3D& normal, qozList* curves)
{
    qozList halves;
    for (EntData* solid : shownOf(source)) {
        if (solid->ClassType() != ENT_SOLID) continue;
        qozList pieces;
        // One solid can fall into several pieces behind the plane, and each becomes a solid of its
        // own with the colour and render properties of the solid it came from.
        if (GEI_SolidSplit(solid, point, normal, &pieces, 1, 1)) {
            for (long i = 0; i < pieces.Count(); ++i)
                LINK_ListAdd(halves, keptHalf(solid, static_cast<BODY*>(rawAt(&pieces, i)), view));
            continue;
        }
        // The plane misses the solid: it stays whole when it lies behind the
        // plane, where the split keeps its pieces.
        normal = normalized(normal);
        Pt3D closest;
        // A solid that does not meet the plane lies wholly on one side, so one point decides. With
        // the plane through the origin and normal (0,0,1), a closest point at z = -5 keeps the
        // solid and one at z = 5 drops it.
        if (GEI_FindClosestPoint(solid, point, &closest, nullptr, nullptr, nullptr) &&
            V3DistPtPlaneNormal(closest, normal, point) < 0)
            LINK_ListAdd(halves, keptHalf(solid, nullptr, view));
    }
    // The former halves go before the test for an empty result. Otherwise a plane moved clear of
    // the solids would leave the view showing the halves of its last position.
    AUXVIEW_ClearSectionSolids(view);
    if (halves.Count() == 0) return;
    const short mode = view->renderMode;
    // Ownership of the halves passes to the view here, and no curves are computed.
    // refillSectionSolids relies on this branch to get the halves alone.
    if (AUXVIEW_IsCopyMode(mode)) {
        for (EntData* h : entitiesOf(&halves)) LINK_ListAdd(view->sectionSolids, h);
        return;
    }
    qozList out;
    short got = 0;
    if (mode == 20) got = GEI_FHLHidden(view->view, 20, 0.0, 0, &halves, &out, nullptr);
    else if (AUXVIEW_IsPreciseMode(mode))
        got = GEI_PHLHidden(view->view, 1, 0.0, 0, &halves, &out, view->hlOptions,
                            static_cast<short>(view->simplifyCurves));
    else {
        deleteAll(&halves);
        return;
    }
    // Once the curves exist the halves have done their work and are deleted. Without a result of 1
    // the partial curves are dropped instead and the view keeps the halves, so the material behind
    // the plane is not lost.
    if (got == 1) {
        for (EntData* c : entitiesOf(&out)) LINK_ListAdd(*curves, c);
        deleteAll(&halves);
    } else {
        deleteAll(&out);
        for (EntData* h : entitiesOf(&halves)) LINK_ListAdd(view->sectionSolids, h);
    }
}

namespace {

// One hatch per loop: existing hatches take the new boundaries, new ones
// are staggered by 45 degrees; hatches beyond the loops are retired.
void updateHatches(AuxViewClass* view, qozList* loops)
{
    view->m_flags.SetRegenDue(0);
    qozList children;
    view->GetChildren(LINK_AUXVIEW_VIEWDEPEND, &children);
    std::vector<HatchClass*> hatches;
    for (EntData* e : entitiesOf(&children))
        if (e->m_flags.type == ENT_HATCH && e->m_flags.subType == kSectionHatchKind)
            hatches.push_back(static_cast<HatchClass*>(e));
    bool first = true;
    double rotation = 0;
    const long n = loops->Count();
    for (long i = 0; i < n; ++i) {
        auto* loop = static_cast<qozList*>(rawAt(loops, i));
        // Loops and hatches are matched by position, not by body. The first loop goes to the first
        // section hatch among the view's children, so an existing hatch keeps its own pattern and
        // rotation and changes only its boundary.
        if (static_cast<size_t>(i) < hatches.size()) {
            HatchClass* h = hatches[static_cast<size_t>(i)];
            h->SetDeleted(0);
            if (view->shadePass == 0) h->ReplaceCurves(*loop, LINK_HATCH);
            for (EntData* c : entitiesOf(loop)) c->SetDeleted(view->shadePass);
            h->Regen();
            continue;
        }
        HatchClass* h = XHATCHDLG_CreateCurvesHatch(loop, kSectionHatchKind, 1.0);
        if (h == nullptr) continue;
        h->ApplyInverseScale(view->m_flags.pen.GetScale(), 0);
        // The first new hatch keeps the rotation it was created with and later ones add to it: a
        // start of 30 degrees gives 30, 75, 120. This tells neighbouring cut bodies apart.
        if (first) {
            rotation = h->GetRotation();
            first = false;
        } else {
            rotation += 45;
            h->SetRotation(rotation);
            h->Regen();
        }
        h->m_flags.owningViewId = view->m_flags.id;
        LINK_AddPCLink(view, h, LINK_AUXVIEW_VIEWDEPEND, 0, LINK_CLASS_ORDINARY);
    }
    // With four hatches and two loops, hatches 2 and 3 are retired. Their links are removed as
    // well, so the next regeneration does not find them among the view's children and match them
    // to a loop.
    for (size_t i = static_cast<size_t>(n); i < hatches.size(); ++i) {
        hatches[i]->SetDeleted(2);
        LINK_RemoveLinks(hatches[i], 0, 0);
    }
}

// The view's own children of kind 91 gain the new curves, marked with it.
void adoptCurves(AuxViewClass* view, qozList* curves)
{
    for (EntData* c : entitiesOf(curves)) {
        bool linked = false;
        EntData* p = nullptr;
        // A curve may already have the view as its parent when it arrives here, so the parents are
        // searched first and a second link to the same view is avoided.
        for (long i = 1; LINK_GetPLink(c->Links(), LINK_AUXVIEW_CHILD, i, &p); ++i)
            if (p == view) linked = true;
        if (!linked) LINK_AddPCLink(view, c, LINK_AUXVIEW_CHILD, 0, LINK_CLASS_ORDINARY);
        c->m_flags.owningViewId = view->m_flags.id;
        c->m_flags.pen.SetRGB(PREFS_Foreground());
    }
}

// The kept halves of a section for the shaded pass: its line pass's curves
// and hatches stay as they are.
void refillSectionSolids(AuxViewClass* source, AuxViewClass* view, Pt3D point, Pt3D normal)
{
    qozList none;
    const short mode = view->renderMode;
    // Only the halves are wanted: a copy mode stores them.
    view->renderMode = AUXVIEW_IsCopyMode(mode) ? mode : 3;
    GetHiddenLists(source, view, point, normal, &none);
    view->renderMode = mode;
    deleteAll(&none);
}

}  // namespace

void RegenSectionView(AuxViewClass* view)
{
    view->sectionImagePending = 0;
    AuxViewClass* source = AUXVIEW_Cast(firstParent(view, LINK_AUXVIEW_PARENT));
    if (source == nullptr || view->view == nullptr) return;
    // Null leaves the current view as it is for now. The scope is there for its destructor, which
    // puts curview back after the assignment further down and on the early return of the shaded
    // pass.
    CurviewScope scope(nullptr);
    Pt3D normal, point, ref, up, eye;
    GetViewPosition(source, view, &normal, &point, &ref, &up, &eye, 0);
    view->view->MakeView(eye - ref, ref, up);
    // The shaded pass renews only the kept halves and returns before any cut, so curves and
    // hatches from the line pass stay, with what is attached to them.
    if (view->shadePass != 0) {
        if (!view->sectionOnly) refillSectionSolids(source, view, point, normal);
        return;
    }
    Cut cut;
    GetSectionLists(source, view, point, normal, &cut.curves, &cut.loops);
    if (!view->sectionOnly) GetHiddenLists(source, view, point, normal, &cut.curves);
    curview = view->view;
    // The view must be current before its curves are replaced. The hatches then take their
    // boundaries from the same curve entities, and adoptCurves finally links those that do not yet
    // have the view as parent.
    UpdateCurveList(view, &cut.curves);
    if (view->sectionHatch) updateHatches(view, &cut.loops);
    adoptCurves(view, &cut.curves);
}

void RegenAlignedSectionView(AuxViewClass* view)
{
    view->sectionImagePending = 0;
    AuxViewClass* source = AUXVIEW_Cast(firstParent(view, LINK_AUXVIEW_PARENT));
    if (source == nullptr || view->view == nullptr || AUXVIEW_EditHooks().cutListWithLine == nullptr) return;
    CurviewScope scope(nullptr);
    double turn = 0;
    qozList gathered;
    Pt3D normal0, point0, ref, up, eye;
    GetViewPosition(source, view, &normal0, &point0, &ref, &up, &eye, 0);
    // A segment k uses points up to k + 3, which is why the count is three less than the points:
    // five points give segments 0 and 1, and segment 1 reads points 2, 3 and 4 for its bend.
    for (int k = 0; k < view->GetNumDefPts() - 3; ++k) {
        Pt3D normal, point;
        GetViewPosition(source, view, &normal, &point, &ref, &up, &eye, k);
        view->view->MakeView(eye - ref, ref, up);
        Cut cut;
        GetSectionLists(source, view, point, normal, &cut.curves, &cut.loops);
        curview = view->view;
        if (!view->sectionOnly && view->shadePass == 0) GetHiddenLists(source, view, point, normal, &cut.curves);
        const Pt3D pk2 = view->GetPts(k + 2);
        if (k > 0) {
            // The turn about the bend is decided by the bend's own points.
            const Pt3D a = view->GetPts(k + 1), b = pk2, c = view->GetPts(k + 3);
            Pt3D n = V3TriNormal(a, b, c);
            if (!samePoint(a, b) && !samePoint(b, c)) {
                n = negated(n);
                const double angle = V3_3PtAngle(a, b, c, n);
                // At the first bend turn is still 0, so an angle of 135 degrees gives 180 - 135 =
                // 45. A straight run of 180 gives 0, and the curves are left where they are.
                turn = 180 - (angle + turn);
                Matrix4 m;
                if (turn != 0 && MAT_RotateArbAxis(b, n, turn, &m) && AUXVIEW_EditHooks().transformList != nullptr)
                    AUXVIEW_EditHooks().transformList(&cut.curves, m, 0, 0, nullptr);
            }
        }
        // The cutting line passes through the segment's end point along the segment's normal and
        // reaches 100 normal lengths to either side. It limits the curves where the next segment
        // takes over.
        LineClass cutter(Pt3D(pk2.x - 100 * normal.x, pk2.y - 100 * normal.y, pk2.z - 100 * normal.z),
                         Pt3D(pk2.x + 100 * normal.x, pk2.y + 100 * normal.y, pk2.z + 100 * normal.z));
        // The call for segment k overwrote ref, up and eye, so they are fetched again for segment
        // 0. All segments are projected onto that one plane, and the view is left standing there
        // when the loop ends.
        GetViewPosition(source, view, &normal0, &point0, &ref, &up, &eye, 0);
        view->view->MakeView(eye - ref, ref, up);
        qozList projected, kept;
        CURVE_ProjectToPlane(&cut.curves, &projected, point0, normal0, 0);
        // The projected curves are entities of their own, so the originals can be deleted. The
        // loops of this Cut still name them, but its destructor frees just the lists.
        deleteAll(&cut.curves);
        // The cut frees what it does not keep.
        AUXVIEW_EditHooks().cutListWithLine(&projected, &kept, &cutter, &normal);
        for (EntData* e : entitiesOf(&kept)) LINK_ListAdd(gathered, e);
    }
    // Every segment's curves stay together: one replacement for them all.
    if (view->shadePass == 0) {
        UpdateCurveList(view, &gathered);
        adoptCurves(view, &gathered);
    } else {
        deleteAll(&gathered);
    }
}

void TrimSolidToCircle(AuxViewClass* detail, AuxViewClass* source, qozList* sourceChildren, qozList* out,
                       CircleClass* circle)
{
    if (!AUXVIEW_IsCopyMode(detail->renderMode) || circle == nullptr) return;
    std::vector<EntData*> bodies;
    for (EntData* e : entitiesOf(sourceChildren))
        if (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_FREEFORM_SURFACE) bodies.push_back(e);
    // The source's model bodies are a fallback for a source that shows lines and so has no body
    // copies among its children. A source in a copy mode is taken at its word: no copies there
    // means nothing to trim.
    if (bodies.empty() && !AUXVIEW_IsCopyMode(source->renderMode))
        for (EntData* e : shownOf(source))
            if (e->ClassType() == ENT_SOLID || e->ClassType() == ENT_FREEFORM_SURFACE) bodies.push_back(e);
    for (EntData* e : entitiesOf(&source->sectionSolids)) bodies.push_back(e);
    if (bodies.empty()) return;

    // Held by a unique_ptr until the last step, so a failed cutter or a failed trim frees the
    // surface and leaves out unchanged.
    auto surface = std::make_unique<ASurfClass>();
    surface->m_flags.SetSubType(kDetailSurfaceKind);
    surface->Surf().viewKind = kDetailSurfaceMark;
    GEI_CopyEntity(bodies[0], surface.get(), 0);
    if (ENT_Hooks().copyRenderProps != nullptr) ENT_Hooks().copyRenderProps(bodies[0], surface.get());
    // The surface is both operand and result, so the bodies gather in it one after another before
    // the single trim by the circle.
    for (size_t i = 1; i < bodies.size(); ++i) GEI_2DBoolean(bodies[i], surface.get(), 0, surface.get());

    const Pt3D centre = circle->GetPts(0);
    const Pt3D normal = detail->view != nullptr ? detail->view->data.viewNorm : Pt3D(0, 0, 1);
    SolidClass cutter;
    cutter.m_flags.SetSubType(kCutterKind);
    Pt3D ends[2] = {Pt3D(centre.x - 100 * normal.x, centre.y - 100 * normal.y, centre.z - 100 * normal.z),
                    Pt3D(centre.x + 100 * normal.x, centre.y + 100 * normal.y, centre.z + 100 * normal.z)};
    cutter.AssignPts(ends, 2);
    const double radius = circle->Radius();
    cutter.data.values[0] = radius;
    cutter.data.values[1] = 1.0;
    cutter.data.values[2] = radius;
    // The length matches the two end points, 100 on either side of the centre along a unit normal.
    // Material farther than that from the circle's centre plane is not reached by the cutter.
    cutter.data.values[3] = 200;
    if (SOLIDU_RegenPrimitive(&cutter) == 0) return;
    if (!GEI_2DBoolean(&cutter, surface.get(), 2, surface.get())) return;
    LINK_ListAdd(*out, surface.release());
}

void RegenDetail(AuxViewClass* view)
{
    AuxViewClass* source = AUXVIEW_Cast(firstParent(view, LINK_AUXVIEW_PARENT));
    if (source == nullptr || view->view == nullptr) return;
    CurviewScope scope(nullptr);
    EntData* dim = firstParent(view, LINK_AUXVIEW_DIMENSION);
    if (dim != nullptr && dim->GetNumDefPts() >= 2) {
        // The view keeps its own first two points, while points 2 and 3 follow the dimension.
        // Moving or resizing the detail circle therefore reaches the view at its next
        // regeneration.
        Pt3D pts[4] = {view->GetPts(0), view->GetPts(1), dim->GetPts(0), dim->GetPts(1)};
        view->AssignPts(pts, 4);
        view->m_flags.pen.SetLineStyle(dim->m_flags.pen.GetLineStyle());
        view->m_flags.pen.SetScale(dim->m_flags.pen.GetScale());
        view->simplifyCurves = source->simplifyCurves;
        view->projectCurves = source->projectCurves;
        for (int i = 0; i < 5; ++i) view->hlOptions[i] = source->hlOptions[i];
    }
    // A source with edges over its picture shows plain body copies meanwhile.
    const short savedMode = source->renderMode;
    const bool switched = view->renderMode == 18;
    if (switched) {
        source->renderMode = 17;
        source->RegenDependingOnSubType();
    }
    // Has to run on each way out once the source has been switched, or the source would stay in
    // mode 17. A source that was in mode 18 is regenerated in mode 7 with its hidden-line flag
    // set, and is then given 18 back without another regeneration.
    auto restore = [&] {
        if (!switched) return;
        if (savedMode == 18) {
            source->renderMode = 7;
            if (source->view != nullptr) source->view->data.hiddenLineFlag = 1;
            source->RegenDependingOnSubType();
            source->renderMode = 18;
        } else {
            source->renderMode = savedMode;
            source->RegenDependingOnSubType();
        }
    };

    qozList material, exploded;
    for (short kind : {LINK_AUXVIEW_CHILD, LINK_AUXVIEW_COPY, LINK_AUXVIEW_VIEWDEPEND}) source->GetChildren(kind, &material);
    // The source's hatches are broken into loose curves so that they can be trimmed like the rest.
    // These are listed apart in exploded because this method owns them, while the other material
    // still belongs to the source.
    for (EntData* e : entitiesOf(&material))
        if (e->m_flags.type == ENT_HATCH) static_cast<HatchClass*>(e)->Explode(&exploded);
    for (EntData* e : entitiesOf(&exploded)) LINK_ListAdd(material, e);

    if (dim == nullptr || dim->m_flags.type != ENT_DIMENSION) {
        deleteAll(&exploded);
        restore();
        return;
    }
    const Pt3D centre = dim->GetPts(0);
    // The dimension's first point is the centre and its second lies on the circle: (0,0,0) and
    // (3,4,0) give a radius of 5.
    const double radius = V3Dist2Pts(dim->GetPts(1), centre);
    const Pt3D normal = view->view->data.viewNorm;
    Pt3D xAxis, yAxis;
    GEOMU_AxisFromNormal(normal, &xAxis, &yAxis);
    CircleClass circle(centre, normal, xAxis, radius, 0, 360);
    circle.Regen();
    circle.m_flags.pen.SetRGB(PREFS_Foreground());

    qozList hidden;
    // A source in a copy mode holds bodies, not line curves, so a detail that wants lines has to
    // compute them here from the gathered material.
    if ((view->renderMode == 20 || AUXVIEW_IsPreciseMode(view->renderMode)) && AUXVIEW_IsCopyMode(source->renderMode)) {
        GEI_PHLHidden(source->view, 7, 0.0, 0, &material, &hidden, view->hlOptions, 0);
        for (EntData* e : entitiesOf(&hidden)) LINK_ListAdd(material, e);
    }
    qozList projected, kept;
    CURVE_ProjectToPlane(&material, &projected, centre, normal, 0);
    curview = view->view;
    if (AUXVIEW_EditHooks().trimListToCircle != nullptr)
        AUXVIEW_EditHooks().trimListToCircle(&projected, &kept, &circle);
    TrimSolidToCircle(view, source, &material, &kept, &circle);
    const std::vector<EntData*> keptAll = entitiesOf(&kept);
    // Unlike the line cut of the aligned section, the circle trim leaves its input to the caller.
    // A curve may pass from projected to kept as the same entity, so pointers are compared before
    // anything is deleted.
    for (EntData* p : entitiesOf(&projected)) {
        bool isKept = false;
        for (EntData* q : keptAll) isKept = isKept || q == p;
        if (!isKept) delete p;
    }
    deleteAll(&hidden);
    deleteAll(&exploded);

    qozList old;
    // The old children are listed before the replacement attaches the new ones. The search for
    // marked surfaces below thus meets earlier surfaces and not the one just made.
    view->GetChildren(LINK_AUXVIEW_CHILD, &old);
    LINK_ReplaceEdgeLinks(&old, &kept, view, 2, LINK_AUXVIEW_CHILD);
    for (EntData* e : entitiesOf(&old))
        if (auto* s = dynamic_cast<ASurfClass*>(e);
            s != nullptr && e->m_flags.subType == kDetailSurfaceKind && s->Surf().viewKind == kDetailSurfaceMark)
            e->SetDeleted(2);
    for (EntData* e : keptAll) e->m_flags.owningViewId = view->m_flags.id;
    // Comes last because the material is taken from the source's children, and regenerating the
    // source earlier could replace them while they are still in use.
    restore();
}
