// Sketch geometry and regeneration: the sketch's fields, the sketch of an
// entity, profile curves, axis lines, the plane surface and the regeneration
// that carries a sketch with its carrier.
#include "sketch/sketch_geometry.h"

#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/edition.h"
#include "base/international_strings.h"
#include "base/math/geometry_utils.h"
#include "base/math/vector_geometry.h"
#include "entities/core/document_context.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_chains.h"
#include "entities/curves/line.h"
#include "entities/solids/feature_regen.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/plane_surface.h"
#include "entities/surfaces/profiles.h"
#include "kernel/kernel.h"
#include "sketch/constraint.h"
#include "sketch/sketch_bookkeeping.h"
#include "sketch/constraint_creation.h"
#include "sketch/sketch_mode.h"
#include "sketch/variables.h"
#include "entities/solids/feature_history.h"

// The axis lines of the sketch last loaded, shared by the functions below. loadAxes points them at
// a sketch's lines, DCM_GeomSetUp may point them at two lines of its own, and flatten moves
// whatever they hold.
EntData* DCMxAxis = nullptr;
EntData* DCMyAxis = nullptr;

namespace {

constexpr unsigned kConstructionLayerString = 4236;
constexpr double kChainTolerance = 0.0001;
constexpr double kPlaneTolerance = 0.001;

// Visits the partners of the entity's links of one direction and kind, in
// chain order; a step costs the same however long the chain.
template <class F>
void eachLinked(const EntData* e, unsigned char direction, short kind, F&& visit)
{
    EntData* partner = nullptr;
    for (SmartStruct* r = LINK_GetNextLink(e, nullptr, direction, kind, &partner); r != nullptr;
         r = LINK_GetNextLink(e, r, direction, kind, &partner))
        if (partner != nullptr) visit(partner, r);
}

Pt3D unit(Pt3D v)
{
    v.normalize();
    return v;
}

bool live(const EntData* e) { return e != nullptr && e->m_flags.deleted == 0; }

void eraseIfShown(EntData* e)
{
    if (e->CheckFlags()) e->DrawAllWindows(5);
}

// Loads DCMxAxis and DCMyAxis from the sketch; false unless both exist.
bool loadAxes(EntData* sketch)
{
    // Cleared first, so that no axis of the sketch loaded before remains. With just one axis found
    // the result is false but that pointer stays set, so users that ignore the result must test
    // both, as flatten does.
    DCMxAxis = DCMyAxis = nullptr;
    EntData* x = nullptr;
    EntData* y = nullptr;
    if (LINK_GetPLink(sketch->Links(), LINK_SKETCH_AXIS, 1, &x)) DCMxAxis = x;
    if (LINK_GetPLink(sketch->Links(), LINK_SKETCH_AXIS, 2, &y)) DCMyAxis = y;
    return DCMxAxis != nullptr && DCMyAxis != nullptr;
}

// Moves a line rigidly without disturbing what hangs on it: its link chain
// is taken off for the move and put back.
void moveDetached(EntData* line, const Matrix4& m)
{
    // Between the two SetLinks calls this local alone holds the chain; leaving early would lose
    // the links.
    SmartStruct* chain = line->Links();
    line->SetLinks(nullptr);
    line->Modify(2, m, nullptr);
    line->SetLinks(chain);
}

bool onConstructionLayer(const EntData* e)
{
    if (layerlist == nullptr) return false;
    const std::string marker = ISTR_Text(kConstructionLayerString);
    // strstr finds an empty string in any name, so without this test an empty text would put the
    // curves of all named layers on the construction layer.
    if (marker.empty()) return false;
    const char* name = layerlist->GetName(e->LayerId());
    return name != nullptr && std::strstr(name, marker.c_str()) != nullptr;
}

}  // namespace

namespace sketch {

bool isSketch(const EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_SOLID && e->m_flags.subType == SKETCH_SubType &&
           e->m_flags.deleted == 0;
}

SolidClass* asSketch(EntData* e) { return isSketch(e) ? dynamic_cast<SolidClass*>(e) : nullptr; }

// The plane is kept under shifted names: the solid's xAxis holds the sketch normal and its yAxis
// the x direction. The y direction is not stored and is formed as normal ^ x. Going through these
// accessors avoids mixing them up.
Pt3D normal(const SolidClass* s) { return s->data.xAxis; }
Pt3D xDirection(const SolidClass* s) { return s->data.yAxis; }
Pt3D origin(const SolidClass* s) { return s->GetNumDefPts() > 0 ? s->GetPts(0) : Pt3D(); }

void setPlane(SolidClass* s, const Pt3D& n, const Pt3D& x, const Pt3D& o)
{
    const Pt3D axes[2] = {n, x};
    s->SetAxis(axes);
    if (s->GetNumDefPts() > 0) s->SetPts(0, o);
    else s->AssignPts(&o, 1);
}

// Sketch data lives in general slots of the solid: value 0 is the offset from the face, values 1
// and 2 the position on it, long 0 the face id. Getter and setter must keep to the same slot.
double planeOffset(const SolidClass* s) { return s->data.values[0]; }
void setPlaneOffset(SolidClass* s, double offset) { s->data.values[0] = offset; }
long faceId(const SolidClass* s) { return s->data.longs[0]; }
void setFaceId(SolidClass* s, long id) { s->data.longs[0] = static_cast<int32_t>(id); }
double faceU(const SolidClass* s) { return s->data.values[1]; }
double faceV(const SolidClass* s) { return s->data.values[2]; }
void setFaceUV(SolidClass* s, double u, double v)
{
    s->data.values[1] = u;
    s->data.values[2] = v;
}

// The ids are 16-bit numbers laid over the options from slot 0 on. DCM_ProfileToSketch writes
// four; they must end before slot 4, where the visibility flags begin.
uint16_t* layerIds(SolidClass* s) { return reinterpret_cast<uint16_t*>(&s->data.options[0]); }
short auxWasVisible(const SolidClass* s) { return s->data.options[4]; }
short constraintWasVisible(const SolidClass* s) { return s->data.options[5]; }
void setLayersVisible(SolidClass* s, short aux, short constraint)
{
    s->data.options[4] = aux;
    s->data.options[5] = constraint;
}

bool isPlaneSurface(const EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_SURFACE && e->m_flags.subType == SKETCH_PlaneSurfaceSubType;
}

Pt3D planeSurfaceNormal(EntData* surface)
{
    if (auto* plane = dynamic_cast<SurfClass*>(surface)) {
        // The stored normal wins if it has length, then the first three points decide, then z.
        // Points (0,0,0), (1,0,0) and (0,1,0) give (1,0,0) ^ (0,1,0) = (0,0,1), so their order
        // decides the side.
        Pt3D n = plane->Plane().planeNormal;
        if (n.length() > 0) return unit(n);
    }
    if (surface != nullptr && surface->GetNumDefPts() >= 3)
        return unit((surface->GetPts(1) - surface->GetPts(0)) ^ (surface->GetPts(2) - surface->GetPts(0)));
    return Pt3D(0, 0, 1);
}

bool isCurveOrPoint(const EntData* e)
{
    return e != nullptr && (const_cast<EntData*>(e)->ClassType() == 1 || e->m_flags.type == ENT_POINT);
}

long edgeId(EntData* e)
{
    auto* c = dynamic_cast<CurveClass*>(e);
    return c != nullptr ? c->EdgeId() : 0;
}

void setEdgeId(EntData* e, long id)
{
    if (auto* c = dynamic_cast<CurveClass*>(e)) c->SetEdgeId(id);
}

}  // namespace sketch

Matrix4 SKETCH_FrameTransform(const Pt3D& fromOrigin, const Pt3D& fromNormal, const Pt3D& fromX,
                              const Pt3D& toOrigin, const Pt3D& toNormal, const Pt3D& toX)
{
    // Both frames consist of x, normal ^ x and normal. The sum below inverts the first frame by
    // transposing it, which holds when x is perpendicular to the normal; an x parallel to the
    // normal leaves no second axis.
    const Pt3D a[3] = {unit(fromX), unit(fromNormal ^ fromX), unit(fromNormal)};
    const Pt3D b[3] = {unit(toX), unit(toNormal ^ toX), unit(toNormal)};
    // p' = to + sum over i of ((p - from) . a_i) b_i, for row vectors.
    Matrix4 m;
    const double* ac[3][3] = {{&a[0].x, &a[0].y, &a[0].z}, {&a[1].x, &a[1].y, &a[1].z}, {&a[2].x, &a[2].y, &a[2].z}};
    const double* bc[3][3] = {{&b[0].x, &b[0].y, &b[0].z}, {&b[1].x, &b[1].y, &b[1].z}, {&b[2].x, &b[2].y, &b[2].z}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Rows follow the source coordinate, columns the target. From the standard frame to
            // normal (0,0,1) and x (0,1,0), the second target axis is (-1,0,0), so (1,0,0) goes to
            // (0,1,0) and (0,1,0) to (-1,0,0).
            double v = 0;
            for (int i = 0; i < 3; ++i) v += *ac[i][r] * *bc[i][c];
            m.m[r][c] = v;
        }
    const double from[3] = {fromOrigin.x, fromOrigin.y, fromOrigin.z};
    const double to[3] = {toOrigin.x, toOrigin.y, toOrigin.z};
    for (int c = 0; c < 3; ++c) {
        // The last row is the translation that lands fromOrigin on toOrigin, and needs the
        // finished 3x3 part. With equal axes, going from (1,2,3) to (0,0,0) gives the row
        // (-1,-2,-3).
        double v = to[c];
        for (int r = 0; r < 3; ++r) v -= from[r] * m.m[r][c];
        m.m[3][c] = v;
    }
    m.m[0][3] = m.m[1][3] = m.m[2][3] = 0.0;
    m.m[3][3] = 1.0;
    m.Type(MAT_TYPE_GENERAL);
    return m;
}

EntData* DCM_GetSketchSurface(EntData* e)
{
    if (e == nullptr) return nullptr;
    if (e->m_flags.type == ENT_DIMENSION) {
        // The dimension is replaced by the first of its two parents that is a curve or point. When
        // the first end hangs on a solid, the second is tried.
        for (long n = 1; n <= 2 && e->m_flags.type == ENT_DIMENSION; ++n) {
            EntData* p = nullptr;
            if (!LINK_GetPLink(e->Links(), LINK_DIMENSION, n, &p) || p == nullptr)
                if (!LINK_GetPLink(e->Links(), LINK_DIM_TEXT, n, &p)) p = nullptr;
            if (p != nullptr && sketch::isCurveOrPoint(p)) e = p;
        }
    }
    if (e->m_flags.type == ENT_CONSTRAINT) {
        // Both parents are looked up from the constraint itself, as e may already be a curve after
        // the first turn. With two curves the second is used.
        EntData* first = e;
        for (long n = 1; n <= 2; ++n) {
            EntData* p = nullptr;
            if (LINK_GetPLink(first->Links(), LINK_CONSTRAINTS, n, &p) && p != nullptr && p->ClassType() == 1) e = p;
        }
    }
    if (sketch::isPlaneSurface(e)) {
        EntData* child = nullptr;
        if (LINK_GetCLink(e->Links(), LINK_SKETCH, 1, &child) && sketch::isSketch(child)) return child;
    }
    if (!sketch::isCurveOrPoint(e)) return nullptr;
    EntData* child = nullptr;
    if (LINK_GetCLink(e->Links(), LINK_SKETCH, 1, &child) && sketch::isSketch(child)) return child;
    child = nullptr;
    if (LINK_GetCLink(e->Links(), LINK_SKETCH_AXIS, 1, &child) && sketch::isSketch(child)) return child;
    return nullptr;
}

short DCM_GetSketchCurves(EntData* s, qozList* curves)
{
    if (s == nullptr || curves == nullptr) return 1;
    qozList kept;
    eachLinked(s, LINK_DIR_PARENT, LINK_SKETCH, [&](EntData* e, SmartStruct*) {
        if (e->m_flags.deleted != 0 || e->m_flags.ownerKind != 0 || e->ClassType() != 1) return;
        // A curve with a line style other than 0, or on a construction layer, takes no part in the
        // profile, so rebuildBody does not see it.
        if (e->m_flags.pen.GetLineStyle() != 0 || onConstructionLayer(e)) return;
        kept.Add(e);
    });
    if (kept.Count() == 0) return 1;
    qozList sorted;
    CURVE_SortList(&kept, &sorted, kChainTolerance, 1);
    // Kept curves that the sort did not hand back are appended after the chains, in link order, so
    // none is lost.
    std::unordered_set<const void*> placed;
    for (long i = 0; i < sorted.Count(); ++i) {
        curves->Add(sorted.Data(i));
        placed.insert(sorted.Data(i));
    }
    for (long i = 0; i < kept.Count(); ++i)
        if (placed.count(kept.Data(i)) == 0) curves->Add(kept.Data(i));
    return 1;
}

short DCM_DefaultSketchList(EntData* e, qozList* list, short withRelated)
{
    if (e == nullptr || list == nullptr) return 0;
    if (e->m_flags.type == ENT_DIMENSION) {
        e = DCM_GetSketchSurface(e);
        if (e == nullptr) return 0;
    }
    EntData* s = nullptr;
    if (e->m_flags.type == ENT_SOLID) s = e;
    else {
        EntData* child = nullptr;
        if (LINK_GetCLink(e->Links(), LINK_SKETCH, 1, &child) && child != nullptr && child->m_flags.type == ENT_SOLID &&
            child->m_flags.deleted == 0)
            s = child;
    }
    // What the list holds already, and what is added: kept out twice
    // through a set, so that a sketch of n curves costs n steps.
    EntData* owner = s != nullptr ? s : e;
    std::unordered_set<const void*> held;
    held.reserve(static_cast<size_t>(list->Count() + LINK_CountLinks(owner, LINK_DIR_PARENT, LINK_SKETCH)));
    for (long i = 0; i < list->Count(); ++i) held.insert(list->Data(i));
    auto add = [&](EntData* x) {
        if (x != nullptr && held.insert(x).second) list->Add(x);
    };
    eachLinked(owner, LINK_DIR_PARENT, LINK_SKETCH, [&](EntData* x, SmartStruct*) {
        if (x->m_flags.deleted == 0 && x->m_flags.ownerKind == 0 && sketch::isCurveOrPoint(x)) add(x);
    });
    if (s != nullptr && withRelated != 0) {
        std::vector<EntData*> dims;
        DCM_GetDimensions(s, list, dims);
        for (EntData* d : dims) {
            if (d->m_flags.deleted != 0) continue;
            for (short which = 1; which <= 2; ++which) {
                short fromSolid = 0;
                if (EntData* c = GetDimCurve(d, nullptr, which, &fromSolid); c != nullptr && fromSolid) add(c);
            }
        }
        // add appends edge curves to this same list, and Count is read again on each turn, so the
        // appended curves are searched for constraints too.
        for (long i = 0; i < list->Count(); ++i) {
            EntData* x = static_cast<EntData*>(list->Data(i));
            // Constraints are gathered first: DCM_GetCurveEdge below can recalculate a solid's
            // display data, and by then the link walk is over.
            std::vector<DCMClass*> constraints;
            eachLinked(x, LINK_DIR_CHILD, LINK_CONSTRAINTS, [&](EntData* constraint, SmartStruct*) {
                auto* c = dynamic_cast<DCMClass*>(constraint);
                if (c != nullptr && c->m_flags.deleted == 0) constraints.push_back(c);
            });
            for (DCMClass* c : constraints)
                for (long k = 1; k <= 2; ++k) {
                    EntData* parent = nullptr;
                    if (LINK_GetPLink(c->Links(), LINK_CONSTRAINTS, k, &parent) && live(parent) &&
                        parent->m_flags.type == ENT_SOLID)
                        add(DCM_GetCurveEdge(parent, k == 1 ? c->edgeId1 : c->edgeId2));
                }
        }
    }
    // 0 can come with a list that has grown: when e has no sketch, the curves and points linked to
    // e itself were collected.
    return s != nullptr ? 1 : 0;
}

void DCM_GetAllSketches(qozList* list)
{
    if (list == nullptr || thelist == nullptr) return;
    thelist->ForEachData([&](EntData* e) {
        if (sketch::isSketch(e)) list->Add(e);
    });
}

void DCM_AddAxis(SolidClass* s)
{
    if (s == nullptr) return;
    const Pt3D o = sketch::origin(s);
    const Pt3D n = sketch::normal(s);
    const Pt3D x = sketch::xDirection(s);
    // The lines are as long as the stored vectors. For normal (0,0,1) and x (1,0,0) the second one
    // runs along n ^ x = (0,1,0), which makes a right-handed frame.
    const Pt3D ends[2] = {o + x, o + (n ^ x)};
    const RGB8 colours[2] = {{255, 0, 0}, {0, 0, 255}};
    for (long k = 1; k <= 2; ++k) {
        EntData* existing = nullptr;
        if (LINK_GetPLink(s->Links(), LINK_SKETCH_AXIS, k, &existing) && existing != nullptr) continue;
        auto* line = new LineClass(o, ends[k - 1]);
        line->m_flags.SetSubType(SKETCH_AxisSubType);
        line->Regen();
        // Owner kind 1 keeps the line out of the collections of sketch curves, which take entities
        // of owner kind 0.
        line->SetOwnerKind(1);
        line->m_flags.locked = 1;
        line->Color(colours[k - 1]);
        line->m_flags.pen.SetArrowEnd(1);
        line->m_flags.pen.SetArrowLength(0.1f);
        line->m_flags.pen.SetArrowWidth(0.05f);
        line->SetLayerId(s->LayerId());
        if (thelist != nullptr) thelist->Insert(line);
        // Position k is what loadAxes reads back: 1 for the x axis, 2 for the y axis.
        LINK_AddPCLink(line, s, LINK_SKETCH_AXIS, static_cast<short>(k), 2);
    }
}

short DCM_UpdateAxisFromSketch(SolidClass* s)
{
    if (s == nullptr || !loadAxes(s)) return 1;
    if (DCMxAxis->GetNumDefPts() < 2 || DCMyAxis->GetNumDefPts() < 2) return 1;
    // The lines themselves tell where the old plane was: origin and x come from the first, y from
    // the second, the normal is x ^ y. That frame is then taken to the plane the sketch holds now.
    const Pt3D o = DCMxAxis->GetPts(0);
    const Pt3D x = DCMxAxis->GetPts(1) - o;
    const Pt3D y = DCMyAxis->GetPts(1) - DCMyAxis->GetPts(0);
    const Matrix4 m = SKETCH_FrameTransform(o, x ^ y, x, sketch::origin(s), sketch::normal(s), sketch::xDirection(s));
    for (EntData* line : {DCMxAxis, DCMyAxis}) {
        eraseIfShown(line);
        moveDetached(line, m);
        eraseIfShown(line);
    }
    return 1;
}

short DCM_GetAxis(EntData* e, Pt3D& n, Pt3D& x, Pt3D& o)
{
    if (e == nullptr) return 0;
    if (e->m_flags.type != ENT_SOLID) {
        EntData* child = nullptr;
        if (!LINK_GetCLink(e->Links(), LINK_SKETCH, 1, &child) || child == nullptr || child->m_flags.type != ENT_SOLID)
            return 0;
        e = child;
    }
    auto* s = dynamic_cast<SolidClass*>(e);
    if (s == nullptr) return 0;
    n = unit(sketch::normal(s));
    x = unit(sketch::xDirection(s));
    o = sketch::origin(s);
    return 1;
}

void TestAxis()
{
    if (DCMxAxis == nullptr) return;
    DCMGEIClass* node = DCM_GetDCMClass(DCMxAxis);
    Pt3D p;
    node->NodeFromList(0, DCMxAxis);
    if (node->PtFromList(0, p) && p.x > 10.0 && ENT_Hooks().beep != nullptr) ENT_Hooks().beep(10);
}

short DCM_UpdateSketchPlane(SolidClass* s, Pt3D& n, Pt3D& x, Pt3D& point, EntData* plane)
{
    if (plane == nullptr || s == nullptr) return 1;
    const Pt3D un = unit(n);
    // The surface stays as it is when the origin and its first three points lie within 0.001 of
    // the new place; an origin off by 0.0005 is no move. x is not compared. With fewer than three
    // points the move is made.
    bool same = (sketch::origin(s) - point).length() < kPlaneTolerance && plane->GetNumDefPts() >= 3;
    for (long i = 0; same && i < 3; ++i) {
        const double d = V3DistPtPlaneNormal(plane->GetPts(i), un, point);
        same = d > -kPlaneTolerance && d < kPlaneTolerance;
    }
    if (same) return 1;
    // The transform starts from the plane the sketch still holds, so this has to run before
    // setPlane stores the new one.
    const Matrix4 m =
        SKETCH_FrameTransform(sketch::origin(s), sketch::normal(s), sketch::xDirection(s), point, n, x);
    if (plane->GetNumDefPts() > 0) MAT_MultPts(plane->GetNumDefPts(), plane->AccessPts(0), m);
    if (auto* surface = dynamic_cast<SurfClass*>(plane)) {
        // planeSurfaceNormal prefers the stored normal to the points, so the stored vectors must
        // turn with the points, or the next regeneration would read the old direction.
        MAT_MultNormals(1, &surface->Plane().planeNormal, m);
        MAT_MultNormals(1, &surface->Plane().planeXAxis, m);
        MAT_MultNormals(1, &surface->Plane().planeYAxis, m);
    }
    plane->CalcExtents(17);
    if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(plane);
    return 1;
}

namespace {

// Whether anything of these kinds hangs on the sketch: then its body is
// rebuilt from its closed curves.
bool hasDependentBody(EntData* s)
{
    bool found = false;
    eachLinked(s, LINK_DIR_CHILD, LINK_ALL, [&](EntData* child, SmartStruct*) {
        found = found || child->m_flags.type == ENT_SURFACE || child->m_flags.type == ENT_FREEFORM_SURFACE ||
                child->m_flags.type == ENT_SOLID;
    });
    return found;
}

void rebuildBody(SolidClass* s)
{
    if (!hasDependentBody(s)) return;
    qozList curves;
    DCM_GetSketchCurves(s, &curves);
    // With open or missing curves the sketch keeps the body it has.
    if (curves.Count() == 0 || !PROF_CheckCurvesClosed(&curves, nullptr)) return;
    ASurfClass surface;
    surface.m_flags.SetSubType(SKETCH_ProfileSubType);
    if (GEI_CurveToFaces(curves, &surface) > 0 && GEI_GetEntity(&surface) != nullptr) {
        if (GEI_GetEntity(s) != nullptr) GEI_CopyIds(s, &surface, 0);
        GEI_CopyEntity(&surface, s, 0);
    }
}

}  // namespace

// Finds the plane that the carrier gives now, moves the sketch's contents there from the stored
// plane, stores the new plane and rebuilds the body. When no plane can be found it returns 0
// before the curves are touched.
short DCM_SketchRegen(EntData* e, short moveAxes)
{
    if (rtiMgr.HasDCM() == 0) return 1;
    if (e == nullptr) return 0;
    if (!LINK_RegenUpdateParents(e)) return 0;
    auto* s = dynamic_cast<SolidClass*>(e);
    if (s == nullptr || e->m_flags.type != ENT_SOLID) return 0;
    qozList list;
    if (!DCM_DefaultSketchList(s, &list, 1)) return 0;
    EntData* first = nullptr;
    if (!LINK_GetPLink(s->Links(), LINK_SKETCH, 1, &first) || first == nullptr) return 0;
    EntData* second = nullptr;
    LINK_GetPLink(s->Links(), LINK_SKETCH, 2, &second);
    if (first->m_flags.type == ENT_SURFACE) {
        // When the first parent is the plane surface, it becomes second and its own parent, if
        // there is one, becomes first. The code below then finds carrier and plane in the same
        // places either way.
        second = first;
        EntData* carrier = nullptr;
        if (LINK_GetPLink(first->Links(), LINK_SKETCH, 1, &carrier) && carrier != nullptr) first = carrier;
    }
    const unsigned char kind = first->m_flags.type;
    if (kind == ENT_SOLID || kind == ENT_FREEFORM_SURFACE || kind == ENT_SURFACE) {
        Pt3D point, n, x, y;
        short found = 0;
        EntData* plane = nullptr;
        if (kind == ENT_SOLID || kind == ENT_FREEFORM_SURFACE) {
            found = GEI_SolidPtNorm(first, sketch::faceId(s), sketch::faceU(s), sketch::faceV(s), &point, &n);
            if (found) {
                n = unit(n);
                // The offset runs along the face normal: point (0,0,2), normal (0,0,1) and offset
                // 5 put the plane through (0,0,7).
                point = point + n * sketch::planeOffset(s);
                GEOMU_AxisFromNormal(n, &x, &y);
                if (second != nullptr && second->m_flags.type == ENT_SURFACE)
                    DCM_UpdateSketchPlane(s, n, x, point, second);
            }
            if (second != nullptr && second->m_flags.type == ENT_SURFACE) plane = second;
        } else {
            plane = first;
            if (first->GetNumDefPts() <= 2 && second != nullptr) {
                point = first->GetPts(0);
                n = sketch::planeSurfaceNormal(first);
                GEOMU_AxisFromNormal(n, &x, &y);
                DCM_UpdateSketchPlane(s, n, x, point, second);
            }
        }
        // A plane surface overrides the values from the face: its point 0 is the origin, and with
        // three points the step to point 1 gives x. That keeps a direction within the plane which
        // the normal alone cannot tell.
        if (plane != nullptr && plane->GetNumDefPts() > 0) {
            point = plane->GetPts(0);
            n = sketch::planeSurfaceNormal(plane);
            if (plane->GetNumDefPts() > 2) {
                x = unit(plane->GetPts(1) - plane->GetPts(0));
                y = unit(plane->GetPts(2) - plane->GetPts(0));
            } else {
                GEOMU_AxisFromNormal(n, &x, &y);
            }
        } else if (!found) {
            return 0;
        }
        // The sketch still holds its old plane here. setPlane below must come after this line, or
        // the transform would start from the new plane and move nothing.
        const Matrix4 m =
            SKETCH_FrameTransform(sketch::origin(s), sketch::normal(s), sketch::xDirection(s), point, n, x);
        for (long i = 0; i < list.Count(); ++i) {
            auto* item = static_cast<EntData*>(list.Data(i));
            if (!sketch::isCurveOrPoint(item) && item->m_flags.type != ENT_CONSTRAINT) continue;
            eraseIfShown(item);
            if (item->m_flags.type == ENT_CONSTRAINT) {
                item->Modify(2, m, nullptr);
                continue;
            }
            // The list also holds edge curves of solids, which have their place from the solid. A
            // curve with a positive edge id, or with SKETCH_StayPut, is therefore not carried
            // along; the other ids up to 0 are moved.
            const long id = sketch::edgeId(item);
            if (id <= 0 && id != SKETCH_StayPut) item->Modify(2, m, nullptr);
        }
        std::vector<EntData*> dims;
        DCM_GetDimensions(s, &list, dims);
        for (EntData* d : dims) {
            eraseIfShown(d);
            Matrix4 turn = m;
            UpdateDimensions(d, turn);
        }
        s->m_flags.regenDue = 0;
        // DCM_RegenSketchPlane passes 0, as it has put the axes on the plane's points itself and a
        // further move could shift them off.
        if (moveAxes != 0 && loadAxes(s)) {
            moveDetached(DCMxAxis, m);
            moveDetached(DCMyAxis, m);
        }
        sketch::setPlane(s, n, x, point);
    }
    rebuildBody(s);
    return 1;
}

short DCM_RegenSketchPlane(EntData* surface, const Matrix4& m)
{
    if (surface == nullptr || m.Type() != MAT_TYPE_TRANSLATION) return 0;
    EntData* child = nullptr;
    if (!LINK_GetCLink(surface->Links(), LINK_SKETCH, 1, &child) || child == nullptr) return 0;
    auto* s = dynamic_cast<SolidClass*>(child);
    if (s == nullptr || child->m_flags.type != ENT_SOLID || surface->GetNumDefPts() < 3) return 0;
    EntData* carrier = nullptr;
    if (LINK_GetPLink(surface->Links(), LINK_SKETCH, 1, &carrier) && carrier != nullptr) {
        const Pt3D n = sketch::normal(s);
        Pt3D hit[2], hitNormal;
        double u = 0, v = 0;
        long face = sketch::faceId(s);
        short ok = GEI_ProjectPt(carrier, 3, n, surface->GetPts(0), 10.0, hit, &hitNormal, &u, &v, &face);
        if (!ok) {
            // The first try may have written to face, so the id is set again before the search in
            // the opposite direction.
            face = sketch::faceId(s);
            ok = GEI_ProjectPt(carrier, 3, n * -1.0, surface->GetPts(0), 10.0, hit, &hitNormal, &u, &v, &face);
        }
        if (ok) {
            // The offset is measured from the carrier again. Points 1 and 2 are then projected on
            // the plane through the new origin, so that the three points agree on one plane.
            const Pt3D o = hit[0] + hitNormal * sketch::planeOffset(s);
            surface->SetPts(0, o);
            surface->SetPts(1, V3ProjPtPlane(surface->GetPts(1), hitNormal, o));
            surface->SetPts(2, V3ProjPtPlane(surface->GetPts(2), hitNormal, o));
            s->SetPts(0, o);
            // DCM_SketchRegen finds the point on the carrier from these parameters; left
            // unchanged, they would pull the plane back to its former place.
            sketch::setFaceUV(s, u, v);
        }
    }
    if (loadAxes(s) && DCMxAxis->GetNumDefPts() >= 2 && DCMyAxis->GetNumDefPts() >= 2) {
        DCMxAxis->SetPts(0, surface->GetPts(0));
        DCMxAxis->SetPts(1, surface->GetPts(1));
        DCMyAxis->SetPts(0, surface->GetPts(0));
        DCMyAxis->SetPts(1, surface->GetPts(2));
        LINK_SetRegenDue(0, DCMxAxis);
        LINK_SetRegenDue(0, DCMyAxis);
    }
    return DCM_SketchRegen(s, 0);
}

short DCM_ProfileToSketch(EntData* profile)
{
    if (profile == nullptr || profile->m_flags.type != ENT_FREEFORM_SURFACE ||
        profile->m_flags.subType != SKETCH_ProfileSubType)
        return 0;
    std::vector<EntData*> parents;
    EntData* reference = nullptr;
    eachLinked(profile, LINK_DIR_PARENT, LINK_PROFILE, [&](EntData* p, SmartStruct*) {
        parents.push_back(p);
        if (p->ClassType() == 1) reference = p;
    });
    Pt3D n(0, 0, 1);
    profile->GetPlane(&n, nullptr);
    Pt3D x, y;
    GEOMU_AxisFromNormal(n, &x, &y);
    Pt3D o;
    if (reference != nullptr) {
        Pt3D at;
        // The model origin is projected on the profile's plane, which is fixed by its normal and a
        // point of the curve. A profile in the plane z = 4 gets the origin (0,0,4); without a
        // curve (0,0,0) is used.
        if (reference->CalcOnePoint(1, 0.0, &at, nullptr)) o = V3ProjPtPlane(Pt3D(), unit(n), at);
    }
    EntData* plane = nullptr;
    SolidClass* s = Create2DSketchEntity(o, n, x, &plane);
    if (s == nullptr) return 0;
    uint16_t ids[5] = {};
    DCM_CreateSketchLayers(s->m_flags.id, ids[0], ids[1], ids[2], ids[3], ids[4]);
    s->SetLayerId(ids[0]);
    uint16_t* own = sketch::layerIds(s);
    // Entry 0 is the layer of the sketch itself; entries 1 to 4 go to the sketch's slots 0 to 3,
    // and the profile's curves move to entry 1 below.
    for (int i = 0; i < 4; ++i) own[i] = ids[i + 1];
    // No path returns between here and SKETCH_CloseUndo; one added in between would have to close
    // the undo step first.
    SKETCH_OpenUndo(5138);
    std::vector<std::pair<EntData*, SmartStruct*>> children;
    // The walk is finished before new links are made. What hangs on the profile then gets the
    // sketch as a parent too, with the same link kind and class.
    eachLinked(profile, LINK_DIR_CHILD, LINK_ALL, [&](EntData* child, SmartStruct* r) { children.emplace_back(child, r); });
    for (const auto& [child, link] : children) LINK_AddPCLink(s, child, link->kind, 0, link->linkClass);
    for (EntData* c : parents)
        if (c->ClassType() == 1) {
            LINK_AddPCLink(c, s, LINK_SKETCH, 0, 2);
            c->ChangeLayer(ids[1], nullptr);
        }
    s->Undo(3, 0);
    if (plane != nullptr) plane->Undo(3, 0);
    profile->Undo(2, 0);
    profile->SetDeleted(2);
    SKETCH_CloseUndo();
    EntData* first = nullptr;
    if (LINK_GetCLink(s->Links(), LINK_ALL, 1, &first) && first != nullptr && first->m_flags.type == ENT_SOLID)
        SOLIDU_GetLastHistory(first, 0, 0, 0);
    FEATU_UpdateSketchFeatures(s);
    return 1;
}

namespace {

short flatten(SolidClass* s, qozList* list, const Matrix4& m, bool eraseFirst)
{
    EntInterfaceState& st = ENT_State();
    // Link regeneration is off while everything moves together, and the earlier setting is put
    // back at the end; an early return would leave it off.
    const uint8_t marking = st.linkRegenEnabled;
    st.linkRegenEnabled = 0;
    for (long i = 0; list != nullptr && i < list->Count(); ++i) {
        auto* e = static_cast<EntData*>(list->Data(i));
        if (!sketch::isCurveOrPoint(e) && e->m_flags.type != ENT_CONSTRAINT) continue;
        if (eraseFirst) eraseIfShown(e);
        e->Modify(2, m, nullptr);
        if (!eraseFirst) eraseIfShown(e);
    }
    std::vector<EntData*> dims;
    DCM_GetDimensions(s, list, dims);
    for (EntData* d : dims) {
        eraseIfShown(d);
        Matrix4 turn = m;
        UpdateDimensions(d, turn);
    }
    // These are the axes loaded last. DCM_ListToXY loads them before calling, while DCM_XYToList
    // goes on with what is loaded.
    if (DCMxAxis != nullptr) moveDetached(DCMxAxis, m);
    if (DCMyAxis != nullptr) moveDetached(DCMyAxis, m);
    st.linkRegenEnabled = marking;
    return 1;
}

bool atModelOrigin(const SolidClass* s)
{
    const Pt3D o = sketch::origin(s);
    return o.x == 0.0 && o.y == 0.0 && o.z == 0.0;
}

}  // namespace

short DCM_ListToXY(SolidClass* s, qozList* list, Matrix4& m)
{
    // At the model origin nothing is done and m keeps the caller's value. DCM_XYToList makes the
    // same test, so both halves of the round trip are skipped together while the origin stays
    // unchanged.
    if (s == nullptr || atModelOrigin(s)) return 1;
    m = SKETCH_FrameTransform(sketch::origin(s), sketch::normal(s), sketch::xDirection(s), Pt3D(), Pt3D(0, 0, 1),
                              Pt3D(1, 0, 0));
    loadAxes(s);
    return flatten(s, list, m, true);
}

short DCM_XYToList(SolidClass* s, qozList* list)
{
    if (s == nullptr || atModelOrigin(s)) return 1;
    // The two frames are exchanged against DCM_ListToXY, which gives the inverse move as long as
    // the sketch's plane has not changed in between.
    const Matrix4 m = SKETCH_FrameTransform(Pt3D(), Pt3D(0, 0, 1), Pt3D(1, 0, 0), sketch::origin(s), sketch::normal(s),
                                            sketch::xDirection(s));
    flatten(s, list, m, false);
    s->m_flags.regenDue = 0;
    return 1;
}

void DCM_GeomSetUp(SolidClass* s, qozList* list)
{
    auto clearNode = [](EntData* e) {
        if (e == nullptr) return;
        e->m_flags.scratchMark = 0;
        // An entity that is in both the document and the list comes here twice; the second time
        // the pointer is null and delete does nothing. Node pointers kept from an earlier set-up
        // are invalid after this.
        delete e->m_constraintNode;
        e->m_constraintNode = nullptr;
    };
    if (thelist != nullptr) thelist->ForEachData([&](EntData* e) { clearNode(e); });
    for (long i = 0; list != nullptr && i < list->Count(); ++i) clearNode(static_cast<EntData*>(list->Data(i)));
    if (s != nullptr) loadAxes(s);
    // Axes along x and y for work without a sketch's own. They last until the program ends and
    // must not be deleted. Later calls use the same two lines, so their nodes are cleared below as
    // well.
    static LineClass freeX(Pt3D(), Pt3D(1, 0, 0));
    static LineClass freeY(Pt3D(), Pt3D(0, 1, 0));
    if (DCMxAxis == nullptr) DCMxAxis = &freeX;
    if (DCMyAxis == nullptr) DCMyAxis = &freeY;
    clearNode(DCMxAxis);
    clearNode(DCMyAxis);
    for (long i = 0; varList != nullptr && i < varList->Count(); ++i)
        if (auto* v = dynamic_cast<VarEquation*>(varList->At(i))) {
            v->spareLong = 0;
            v->spareValue = 0.0;
        }
}

