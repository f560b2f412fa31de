// The kernel entity of each program entity, its replacement, copy and
// deletion, colours and the double-sided flag, and the closed, reverse and
// check tests of bodies.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_Edge.hxx>
#include <BRepCheck_Face.hxx>
#include <BRepCheck_Wire.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepCheck_Solid.hxx>
#include <BRepCheck_Vertex.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box2d.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Plane.hxx>
#include <NCollection_DataMap.hxx>
#include <NCollection_IndexedDataMap.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Iterator.hxx>
#include <numeric>
#include <OSD_Parallel.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <BRepCheck_Status.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "kernel/operation_shapes.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "base/math/geometry_utils.h"
#include "kernel/curve_geometry.h"

namespace {

bool keepsKernelEntity(EntType type)
{
    switch (type) {
    case ENT_SOLID:
    case ENT_FREEFORM_SURFACE:
    case ENT_KERNEL_CURVE:
    case ENT_BSPLINE:
    case ENT_LINE:
    case ENT_CIRCLE:
    case ENT_CONIC:
    case ENT_SPLINE:
    case ENT_ELLIPSE: return true;
    default: return false;
    }
}

}  // namespace

// The kernel slot lives in the entity itself: one read, and an entity made
// at the address of a deleted one never finds that one's body. Only this
// file reads and writes it; everything else goes through GEI_GetEntity.
struct EntKernelSlot {
    static ENTITY*& slot(EntData* entity) { return entity->m_kernelEntity; }
    static ENTITY* held(const EntData* entity) { return entity->m_kernelEntity; }
    static bool& due(EntData* entity) { return entity->m_kernelEntityDue; }
    static bool isDue(const EntData* entity) { return entity->m_kernelEntityDue; }
};

namespace {

ENTITY* slotOf(const EntData* entity) { return EntKernelSlot::held(entity); }

BODY* asBody(ENTITY* entity)
{
    return entity && entity->Kind() == KernelKind::Body ? static_cast<BODY*>(entity) : nullptr;
}

}  // namespace

ENTITY* GEI_GetEntity(const EntData* entity)
{
    if (entity == nullptr)
        return nullptr;
    EntType type = entity->m_flags.type;
    if (type == ENT_GENERIC) {
        auto held = static_cast<EntType>(static_cast<const GenericClass*>(entity)->HeldType());
        return held == ENT_SOLID || held == ENT_FREEFORM_SURFACE || held == ENT_KERNEL_CURVE || held == ENT_BSPLINE
                   ? slotOf(entity)
                   : nullptr;
    }
    if (!keepsKernelEntity(type))
        return nullptr;
    // An edge left due is made now, so that no caller finds it missing: the
    // slot is a cache of what the entity's fields define. Entities are asked
    // for their kernel entities on the main thread only.
    if (EntKernelSlot::isDue(entity))
        KERNEL_MakeCurveEdge(const_cast<EntData*>(entity));
    return slotOf(entity);
}

ENTITY** KERNEL_CurveSlot(EntData* entity)
{
    if (entity == nullptr || !keepsKernelEntity(entity->m_flags.type) || entity->m_flags.type == ENT_GENERIC)
        return nullptr;
    return &EntKernelSlot::slot(entity);
}

void KERNEL_SetEdgeDue(EntData* entity, bool due)
{
    if (entity != nullptr)
        EntKernelSlot::due(entity) = due && keepsKernelEntity(entity->m_flags.type);
}

ENTITY* GEI_SetEntity(EntData* entity, ENTITY* kernelEntity)
{
    if (entity == nullptr || !keepsKernelEntity(entity->m_flags.type))
        return nullptr;
    EntKernelSlot::slot(entity) = kernelEntity;
    EntKernelSlot::due(entity) = false;
    return kernelEntity;
}

short GEI_AssignBody(EntData* entity, BODY* body, short idMode)
{
    ENTITY* old = GEI_GetEntity(entity);
    if (old != nullptr && old != body) {
        GEI_CopyPID(old, body, 1);
        // The replaced entity is deleted for every kind, curves included, so
        // that regenerating a curve does not leave its old edge behind.
        Delete(old);
        GEI_SetEntity(entity, body);
        GEI_MakeUniqueIds(body);
    } else if (body != nullptr && body->data().faces.IsEmpty() && body->data().edgeHandles.size() == 1 &&
               KERNEL_IsFreeEdge(body->data().edgeHandles.front().get())) {
        // A curve's free edge: its one edge takes an id (or keeps its own)
        // and is unique in its body without the lists of a general body.
        GEI_SetEntity(entity, body);
        GEI_SetId(body->data().edgeHandles.front().get(), idMode ? cur_qoz_id++ : -1);
    } else {
        GEI_SetEntity(entity, body);
        GEI_SetEdgeFaceID(body, idMode);
        GEI_MakeUniqueIds(body);
    }
    return 1;
}

short GEI_CopyBody(const EntData* entity, BODY** copy)
{
    if (copy)
        *copy = nullptr;
    BODY* body = asBody(GEI_GetEntity(entity));
    if (body == nullptr || copy == nullptr)
        return 0;
    outcome result = api_copy_body(body, *copy);
    if (!result.ok()) {
        ReportError(result, const_cast<EntData*>(entity), nullptr);
        return 0;
    }
    return 1;
}

void GEI_CopyEntity(const EntData* from, EntData* to, short idMode)
{
    ENTITY* source = GEI_GetEntity(from);
    if (source == nullptr || to == nullptr)
        return;
    ENTITY* copy = nullptr;
    outcome result = api_copy_entity(source, copy);
    if (!result.ok()) {
        ReportError(result, const_cast<EntData*>(from), nullptr);
        return;
    }
    GEI_SetEdgeFaceID(copy, idMode);
    ENTITY* old = GEI_GetEntity(to);
    if (old != nullptr && old != source)
        Delete(old);
    if (GEI_SetEntity(to, copy) == nullptr)
        Delete(copy);
}

void GEI_ShareEntity(const EntData* from, EntData* to)
{
    ENTITY* source = GEI_GetEntity(from);
    if (source == nullptr || to == nullptr)
        return;
    if (source->Kind() != KernelKind::Body)
        return GEI_CopyEntity(from, to, 0);
    ENTITY* shared = KERNEL_ShareBody(static_cast<BODY*>(source));
    ENTITY* old = GEI_GetEntity(to);
    if (old != nullptr && old != source)
        Delete(old);
    if (GEI_SetEntity(to, shared) == nullptr)
        Delete(shared);
}

short GEI_Delete(EntData* entity)
{
    if (entity == nullptr)
        return 0;
    EntType type = entity->m_flags.type;
    if (type != ENT_SOLID && type != ENT_FREEFORM_SURFACE)
        return 0;
    if (ENT_Hooks().clearFacetData)
        ENT_Hooks().clearFacetData(entity);
    if (ENTITY* kernelEntity = GEI_GetEntity(entity)) {
        Delete(kernelEntity);
        GEI_SetEntity(entity, nullptr);
    }
    return 1;
}

void GEI_ForgetEntity(EntData* entity)
{
    if (entity == nullptr)
        return;
    EntKernelSlot::due(entity) = false;
    ENTITY* kept = EntKernelSlot::slot(entity);
    if (kept == nullptr)
        return;
    EntKernelSlot::slot(entity) = nullptr;
    Delete(kept);
}

void Delete(ENTITY* kernelEntity)
{
    if (kernelEntity == nullptr)
        return;
    // The parts of a body lie apart in memory: they are fetched together
    // rather than one by one as the walk that frees them reaches each.
    KERNEL_PrefetchBody(kernelEntity, 1);
    KERNEL_PrefetchBody(kernelEntity, 2);
    api_del_entity(kernelEntity);
}

// ---------------------------------------------------------------------------

short GEI_ClosedBody(BODY* body, short)
{
    if (body == nullptr)
        return 0;
    const BODY::Data& d = body->data();
    if (d.faces.Extent() == 0)
        return 0;
    if (d.faces.Extent() == 1 && d.edges.Extent() == 0)
        return BRep_Tool::Surface(TopoDS::Face(d.faces(1))).IsNull() ? 0 : 1;
    // Coedges of each edge: a seam counts twice in its face. OCCT has no
    // tolerant edges, so every edge with geometry takes part.
    std::vector<int> coedges(d.edges.Extent() + 1, 0);
    for (int f = 1; f <= d.faces.Extent(); f++)
        for (TopExp_Explorer ex(d.faces(f), TopAbs_EDGE); ex.More(); ex.Next()) {
            int i = d.edges.FindIndex(ex.Current());
            if (i > 0)
                coedges[i]++;
        }
    for (int e = 1; e <= d.edges.Extent(); e++) {
        const TopoDS_Edge& edge = TopoDS::Edge(d.edges(e));
        if (BRep_Tool::Degenerated(edge))
            continue;
        if (coedges[e] <= 1)
            return 0;
    }
    return 1;
}

short GEI_ReverseBody(BODY* body)
{
    if (body == nullptr)
        return 0;
    outcome result = KERNEL_Bracket([&] {
        // Reversal keeps every sub-shape's identity: the attributes stay,
        // and so does the body's own transform.
        gp_Trsf transform = body->data().trsf;
        KERNEL_ReplaceShape(body, body->data().base.Reversed(), body->data().attributes);
        body->data().trsf = transform;
    });
    if (!result.ok()) {
        ReportError(result, nullptr, nullptr);
        return 0;
    }
    return 1;
}

short GEI_CheckEntity(ENTITY* entity)
{
    short warning = 0;
    return GEI_CheckEntityFile(entity, warning, nullptr);
}

short GEI_CheckValidEntity(EntData* entity)
{
    short warning = 0;
    return GEI_CheckValidEntityFile(entity, warning, nullptr);
}

namespace {

const char* shapeName(TopAbs_ShapeEnum type)
{
    switch (type) {
    case TopAbs_VERTEX: return "vertex";
    case TopAbs_EDGE: return "edge";
    case TopAbs_WIRE: return "wire";
    case TopAbs_FACE: return "face";
    case TopAbs_SHELL: return "shell";
    case TopAbs_SOLID: return "solid";
    default: return "body";
    }
}

// Edges whose tolerance is this far above the modelling resolution are
// sound but worth a warning.
constexpr double kLooseTolerance = 1e-3;

// The check's findings: the faulty sub-shapes (errors) and the sound but
// loose ones (warnings), one report line each.
struct CheckReport {
    std::vector<std::string> lines;
    int errors = 0;
    int warnings = 0;
};

// Faces with more wires than this on a plane have their wires' relations
// checked pair by pair where their boxes meet; below it, the face's own
// check (every wire against every other) is as cheap.
constexpr size_t kWiresForSweep = 8;

TopoDS_Face faceWith(const TopoDS_Face& face, const std::vector<TopoDS_Wire>& wires, const std::vector<size_t>& which)
{
    TopoDS_Face made = TopoDS::Face(face.EmptyCopied());
    BRep_Builder builder;
    for (size_t i : which) builder.Add(made, wires[i]);
    return made;
}

// The signed area a wire's curves on the face enclose in the surface's
// parameters: positive for a wire turning counter-clockwise, as an outer
// wire does, negative for a hole. The line integral of (u dv - v du) / 2
// over each edge, in the edge's direction, by Simpson's rule; the edges'
// order does not matter. NaN when an edge has no curve on the face.
constexpr double kLeastTurningArea = 1e-12;

double enclosedArea(const TopoDS_Wire& wire, const TopoDS_Face& face)
{
    double area = 0;
    for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(it.Value());
        double t0, t1;
        const Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, face, t0, t1);
        if (curve.IsNull() || !std::isfinite(t0) || !std::isfinite(t1))
            return std::nan("");
        const double part = 0.5 * KERNEL_AlongCurve2d(curve, t0, t1, [](const gp_Pnt2d& p, const gp_Vec2d& d) {
                                return p.X() * d.Y() - p.Y() * d.X();
                            });
        area += edge.Orientation() == TopAbs_REVERSED ? -part : part;
    }
    return area;
}

// The relations of one face's wires: none crosses another, the holes lie
// inside the outer wire and outside each other, each turns the right way.
// The face's own tests compare every wire with every other; on a plane with
// many wires only the wires whose boxes in the plane meet are tested
// together, and a hole that meets no other wire nor any edge of the outer
// wire is placed by one point and its turning.
BRepCheck_Status wireRelations(const TopoDS_Face& given)
{
    const TopoDS_Face face = TopoDS::Face(given.Oriented(TopAbs_FORWARD));
    std::vector<TopoDS_Wire> wires;
    for (TopoDS_Iterator it(face); it.More(); it.Next())
        if (it.Value().ShapeType() == TopAbs_WIRE)
            wires.push_back(TopoDS::Wire(it.Value()));
    auto faceTests = [](const TopoDS_Face& f) {
        BRepCheck_Face check(f);
        BRepCheck_Status status = check.IntersectWires();
        if (status == BRepCheck_NoError)
            status = check.ClassifyWires();
        if (status == BRepCheck_NoError)
            status = check.OrientationOfWires();
        return status;
    };
    TopLoc_Location location;
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
    if (wires.size() <= kWiresForSweep || surface.IsNull() || !surface->IsKind(STANDARD_TYPE(Geom_Plane)))
        return faceTests(face);

    double tol = BRep_Tool::Tolerance(face);
    for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next())
        tol = std::max(tol, BRep_Tool::Tolerance(TopoDS::Edge(it.Current())));
    tol = 2 * tol + 1e-7;
    const TopoDS_Wire outerWire = BRepTools::OuterWire(face);
    size_t outer = wires.size();
    std::vector<Bnd_Box2d> boxes(wires.size());
    for (size_t i = 0; i < wires.size(); i++) {
        if (wires[i].IsSame(outerWire))
            outer = i;
        BRepTools::AddUVBounds(face, wires[i], boxes[i]);
        boxes[i].Enlarge(tol);
    }
    if (outer == wires.size())
        return faceTests(face);
    std::vector<Bnd_Box2d> outerEdges;
    for (TopExp_Explorer it(wires[outer], TopAbs_EDGE); it.More(); it.Next()) {
        Bnd_Box2d box;
        BRepTools::AddUVBounds(face, TopoDS::Edge(it.Current()), box);
        box.Enlarge(tol);
        outerEdges.push_back(box);
    }
    // Holes whose boxes meet are joined into groups, by a sweep over the
    // boxes sorted by their low end in u.
    std::vector<size_t> group(wires.size());
    std::iota(group.begin(), group.end(), 0);
    auto root = [&](size_t i) {
        while (group[i] != i)
            i = group[i] = group[group[i]];
        return i;
    };
    std::vector<size_t> order;
    std::vector<double> lowU(wires.size()), highU(wires.size());
    for (size_t i = 0; i < wires.size(); i++) {
        if (i == outer)
            continue;
        if (boxes[i].IsVoid())
            return faceTests(face);
        double v0, v1;
        boxes[i].Get(lowU[i], v0, highU[i], v1);
        order.push_back(i);
    }
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lowU[a] < lowU[b]; });
    std::vector<char> meets(wires.size(), 0);
    for (size_t k = 0; k < order.size(); k++)
        for (size_t m = k + 1; m < order.size() && lowU[order[m]] <= highU[order[k]]; m++)
            if (!boxes[order[k]].IsOut(boxes[order[m]])) {
                group[root(order[m])] = root(order[k]);
                meets[order[k]] = meets[order[m]] = 1;
            }
    for (size_t i : order)
        for (const Bnd_Box2d& e : outerEdges)
            if (!boxes[i].IsOut(e)) {
                meets[i] = 1;
                break;
            }

    const TopoDS_Face outerFace = faceWith(face, wires, {outer});
    BRepTopAdaptor_FClass2d outerClass(outerFace, tol);
    if (outerClass.PerformInfinitePoint() != TopAbs_OUT)
        return faceTests(face);
    std::unordered_map<size_t, std::vector<size_t>> groups;
    // The first finding in the holes' order ends the test; `stop` is where.
    size_t stop = order.size();
    BRepCheck_Status stopStatus = BRepCheck_NoError;
    bool stopWithFaceTests = false;
    std::vector<size_t> apart, apartAt;
    for (size_t at = 0; at < order.size() && stop == order.size(); at++) {
        const size_t i = order[at];
        if (meets[i]) {
            groups[root(i)].push_back(i);
            continue;
        }
        // A hole apart from every other wire: inside the outer wire, and
        // turning the other way (the face lies outside it).
        TopoDS_Iterator first(wires[i]);
        if (!first.More()) {
            stop = at, stopStatus = BRepCheck_NotClosed;
            break;
        }
        double t0, t1;
        const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(TopoDS::Edge(first.Value()), face, t0, t1);
        if (pcurve.IsNull()) {
            stop = at, stopWithFaceTests = true;
            break;
        }
        const TopAbs_State where = outerClass.Perform(pcurve->Value(0.5 * (t0 + t1)));
        if (where == TopAbs_OUT) {
            stop = at, stopStatus = BRepCheck_InvalidImbricationOfWires;
            break;
        }
        if (where != TopAbs_IN) {
            groups[root(i)].push_back(i);
            continue;
        }
        apart.push_back(i);
        apartAt.push_back(at);
    }
    // The holes' turnings, side by side: by the signed area their curves
    // enclose, or, where that is too small to tell, by a classifier.
    std::vector<char> turnedWrong(apart.size(), 0);
    auto turning = [&](int k) {
        const size_t i = apart[static_cast<size_t>(k)];
        const double area = enclosedArea(wires[i], face);
        if (std::isfinite(area) && std::abs(area) > kLeastTurningArea) {
            turnedWrong[static_cast<size_t>(k)] = area > 0;
            return;
        }
        BRepTopAdaptor_FClass2d holeClass(faceWith(face, wires, {i}), tol);
        turnedWrong[static_cast<size_t>(k)] = holeClass.PerformInfinitePoint() != TopAbs_IN;
    };
    const int apartCount = static_cast<int>(apart.size());
    if (apart.size() > kWiresForSweep)
        OSD_Parallel::For(0, apartCount, turning);
    else
        for (int k = 0; k < apartCount; k++)
            turning(k);
    for (size_t k = 0; k < apart.size(); k++)
        if (turnedWrong[k] && apartAt[k] < stop)
            return BRepCheck_BadOrientationOfSubshape;
    if (stop < order.size())
        return stopWithFaceTests ? faceTests(face) : stopStatus;
    for (auto& [key, members] : groups) {
        members.insert(members.begin(), outer);
        const BRepCheck_Status status = faceTests(faceWith(face, wires, members));
        if (status != BRepCheck_NoError)
            return status;
    }
    return BRepCheck_NoError;
}

// The faces of many wires, for the vertex and edge checks: such a check on
// a face looks for its vertex or edge through the whole face, every wire of
// it, so a face of hundreds of holes makes those checks grow with the square
// of its wires. A vertex or an edge is checked instead on a face of the same
// surface (same location and orientation) that holds only the wires it lies
// on; what the check reads, the sub-shape's curves on that surface, is the
// same.
class WireContexts {
public:
    explicit WireContexts(const TopTools_IndexedMapOfShape& faces)
    {
        for (int i = 1; i <= faces.Extent(); i++) {
            const TopoDS_Face& face = TopoDS::Face(faces(i));
            size_t count = 0;
            for (TopoDS_Iterator w(face); w.More(); w.Next())
                count++;
            if (count <= kWiresForSweep)
                continue;
            Many many;
            // The wires placed as the face is, as the shape's maps see them
            // (a face made of them takes them relative to its own place).
            const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
            for (TopoDS_Iterator placed(forward); placed.More(); placed.Next()) {
                if (placed.Value().ShapeType() != TopAbs_WIRE)
                    continue;
                const int index = static_cast<int>(many.wires.size());
                many.wires.push_back(TopoDS::Wire(placed.Value()));
                for (TopExp_Explorer e(placed.Value(), TopAbs_EDGE); e.More(); e.Next()) {
                    many.wireOfEdge.Bind(e.Current(), index);
                    for (TopExp_Explorer v(e.Current(), TopAbs_VERTEX); v.More(); v.Next()) {
                        std::vector<int>* on = many.wiresOfVertex.ChangeSeek(v.Current());
                        if (on == nullptr)
                            on = many.wiresOfVertex.Bound(v.Current(), {});
                        if (std::find(on->begin(), on->end(), index) == on->end())
                            on->push_back(index);
                    }
                }
            }
            for (size_t k = 0; k < many.wires.size(); k++)
                many.oneWire.push_back(faceWith(forward, many.wires, {k}));
            m_index.Add(face);
            m_many.push_back(std::move(many));
        }
    }

    // The face to check an edge on, in place of `face`.
    TopoDS_Face forEdge(const TopoDS_Shape& face, const TopoDS_Shape& edge) const
    {
        const Many* many = find(face);
        const int* wire = many != nullptr ? many->wireOfEdge.Seek(edge) : nullptr;
        if (wire == nullptr)
            return TopoDS::Face(face);
        return TopoDS::Face(many->oneWire[static_cast<size_t>(*wire)].Oriented(face.Orientation()));
    }

    // The face of one wire of `face` (by its place among the face's wires)
    // to check that wire on; none for a face of few wires.
    const TopoDS_Face* ofWire(const TopoDS_Shape& face, size_t wire) const
    {
        const Many* many = find(face);
        return many != nullptr && wire < many->oneWire.size() ? &many->oneWire[wire] : nullptr;
    }

    // The face to check a vertex on, in place of `face`.
    TopoDS_Face forVertex(const TopoDS_Shape& face, const TopoDS_Shape& vertex) const
    {
        const Many* many = find(face);
        const std::vector<int>* on = many != nullptr ? many->wiresOfVertex.Seek(vertex) : nullptr;
        if (on == nullptr || on->empty())
            return TopoDS::Face(face);
        if (on->size() == 1)
            return TopoDS::Face(many->oneWire[static_cast<size_t>(on->front())].Oriented(face.Orientation()));
        const std::vector<size_t> which(on->begin(), on->end());
        return TopoDS::Face(faceWith(TopoDS::Face(face.Oriented(TopAbs_FORWARD)), many->wires, which)
                                .Oriented(face.Orientation()));
    }

private:
    struct Many {
        std::vector<TopoDS_Wire> wires;
        std::vector<TopoDS_Face> oneWire;
        NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher> wireOfEdge;
        NCollection_DataMap<TopoDS_Shape, std::vector<int>, TopTools_ShapeMapHasher> wiresOfVertex;
    };

    const Many* find(const TopoDS_Shape& face) const
    {
        const int i = m_index.FindIndex(face);
        return i > 0 ? &m_many[static_cast<size_t>(i - 1)] : nullptr;
    }

    TopTools_IndexedMapOfShape m_index;
    std::vector<Many> m_many;
};

// Whether a shell of a solid is sound as the shell check would find it in
// that solid, proved in one pass over its faces' edges: faces and edges all
// oriented, no face twice, the faces joined through their edges, every edge
// on two faces (or twice on one, a seam) and used the opposite way on each,
// or, degenerate, on one. The shell check walks a face's edges to find each
// one again, which grows with the square of a face's edges; false sends a
// shell to it, for its findings.
bool soundClosedShell(const TopoDS_Shape& shell)
{
    struct Uses {
        int count = 0;
        int face[2] = {0, 0};
        TopAbs_Orientation orientation[2] = {TopAbs_FORWARD, TopAbs_FORWARD};
    };
    TopTools_IndexedMapOfShape faces;
    NCollection_IndexedDataMap<TopoDS_Shape, Uses, TopTools_ShapeMapHasher> edges;
    auto oriented = [](const TopoDS_Shape& s) {
        return s.Orientation() == TopAbs_FORWARD || s.Orientation() == TopAbs_REVERSED;
    };
    for (TopExp_Explorer f(shell, TopAbs_FACE); f.More(); f.Next()) {
        const int before = faces.Extent();
        const int face = faces.Add(f.Current());
        if (face == before || !oriented(f.Current()))
            return false;
        for (TopExp_Explorer e(f.Current(), TopAbs_EDGE); e.More(); e.Next()) {
            if (!oriented(e.Current()))
                return false;
            int index = edges.FindIndex(e.Current());
            if (index == 0)
                index = edges.Add(e.Current(), Uses());
            Uses& uses = edges.ChangeFromIndex(index);
            if (uses.count == 2)
                return false;
            uses.face[uses.count] = face;
            uses.orientation[uses.count] = e.Current().Orientation();
            uses.count++;
        }
    }
    if (faces.IsEmpty())
        return false;
    std::vector<int> group(static_cast<size_t>(faces.Extent()) + 1);
    std::iota(group.begin(), group.end(), 0);
    auto root = [&](int i) {
        while (group[static_cast<size_t>(i)] != i)
            i = group[static_cast<size_t>(i)] = group[static_cast<size_t>(group[static_cast<size_t>(i)])];
        return i;
    };
    int groups = faces.Extent();
    for (int i = 1; i <= edges.Extent(); i++) {
        const Uses& uses = edges(i);
        const bool degenerate = BRep_Tool::Degenerated(TopoDS::Edge(edges.FindKey(i)));
        if (uses.count == 1) {
            if (!degenerate)
                return false;
            continue;
        }
        if (uses.face[0] == uses.face[1])
            continue;
        if (!degenerate && uses.orientation[0] == uses.orientation[1])
            return false;
        const int a = root(uses.face[0]), b = root(uses.face[1]);
        if (a != b) {
            group[static_cast<size_t>(a)] = b;
            groups--;
        }
    }
    return groups == 1;
}

void addLine(CheckReport& report, TopAbs_ShapeEnum type, int index, BRepCheck_Status status)
{
    char line[160];
    snprintf(line, sizeof line, "Error: %s %d fails the check (status %d)", shapeName(type), index,
             static_cast<int>(status));
    report.lines.push_back(line);
    report.errors++;
}

void addStatuses(CheckReport& report, TopAbs_ShapeEnum type, int index, const BRepCheck_ListOfStatus& statuses)
{
    for (BRepCheck_ListIteratorOfListOfStatus it(statuses); it.More(); it.Next())
        if (it.Value() != BRepCheck_NoError)
            addLine(report, type, index, it.Value());
}

// What the analyzer checks, sub-shape by sub-shape: each vertex on its
// edges, each edge alone and on each of its faces, each wire alone and on
// its face, each face with the relations of its wires (by `wireRelations`,
// which grows with the wires rather than their square), each shell's
// closure and orientation, each solid.
void checkShape(const TopoDS_Shape& shape, CheckReport& report)
{
    TopTools_IndexedDataMapOfShapeListOfShape vertexEdges, edgeFaces;
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_VERTEX, TopAbs_EDGE, vertexEdges);
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    TopTools_IndexedDataMapOfShapeListOfShape vertexFaces;
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_VERTEX, TopAbs_FACE, vertexFaces);
    TopTools_IndexedMapOfShape wires, faces, solids;
    TopExp::MapShapes(shape, TopAbs_WIRE, wires);
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    TopExp::MapShapes(shape, TopAbs_SOLID, solids);
    const WireContexts contexts(faces);
    // Every wire of every face is checked on its own (a wire's checks on its
    // face look at the whole face each time: on a face of many wires each
    // wire is checked on a face of its own, on the same surface).
    struct WireOfFace {
        int face;
        size_t place;
        TopoDS_Wire wire;
    };
    std::vector<WireOfFace> faceWires;
    std::vector<size_t> firstWire(static_cast<size_t>(faces.Extent()) + 2, 0);
    for (int i = 1; i <= faces.Extent(); i++) {
        firstWire[static_cast<size_t>(i)] = faceWires.size();
        size_t place = 0;
        for (TopoDS_Iterator w(faces(i).Oriented(TopAbs_FORWARD)); w.More(); w.Next())
            if (w.Value().ShapeType() == TopAbs_WIRE)
                faceWires.push_back({i, place++, TopoDS::Wire(w.Value())});
    }
    firstWire[static_cast<size_t>(faces.Extent()) + 1] = faceWires.size();
    auto checkVertex = [&](int i, CheckReport& out) {
        BRepCheck_Vertex check(TopoDS::Vertex(vertexEdges.FindKey(i)));
        addStatuses(out, TopAbs_VERTEX, i, check.Status());
        for (TopTools_ListIteratorOfListOfShape e(vertexEdges(i)); e.More(); e.Next()) {
            check.InContext(e.Value());
            addStatuses(out, TopAbs_VERTEX, i, check.StatusOnShape(e.Value()));
        }
        if (const TopTools_ListOfShape* onFaces = vertexFaces.Seek(vertexEdges.FindKey(i)))
            for (TopTools_ListIteratorOfListOfShape f(*onFaces); f.More(); f.Next()) {
                const TopoDS_Face context = contexts.forVertex(f.Value(), vertexEdges.FindKey(i));
                check.InContext(context);
                addStatuses(out, TopAbs_VERTEX, i, check.StatusOnShape(context));
            }
    };
    auto checkEdge = [&](int i, CheckReport& out) {
        const TopoDS_Edge& edge = TopoDS::Edge(edgeFaces.FindKey(i));
        BRepCheck_Edge check(edge);
        addStatuses(out, TopAbs_EDGE, i, check.Status());
        for (TopTools_ListIteratorOfListOfShape f(edgeFaces(i)); f.More(); f.Next()) {
            const TopoDS_Face context = contexts.forEdge(f.Value(), edge);
            check.InContext(context);
            addStatuses(out, TopAbs_EDGE, i, check.StatusOnShape(context));
        }
        if (BRep_Tool::Tolerance(edge) > kLooseTolerance) {
            char line[160];
            snprintf(line, sizeof line, "Warning: edge %d has a tolerance of %g", i, BRep_Tool::Tolerance(edge));
            out.lines.push_back(line);
            out.warnings++;
        }
    };
    auto checkWire = [&](const WireOfFace& of, CheckReport& out) {
        BRepCheck_Wire check(of.wire);
        addStatuses(out, TopAbs_WIRE, wires.FindIndex(of.wire), check.Status());
        const TopoDS_Face* own = contexts.ofWire(faces(of.face), of.place);
        const TopoDS_Face context = own != nullptr ? *own : TopoDS::Face(faces(of.face).Oriented(TopAbs_FORWARD));
        check.InContext(context);
        addStatuses(out, TopAbs_WIRE, wires.FindIndex(of.wire), check.StatusOnShape(context));
    };
    // Vertices, edges and wires are checked each on its own, all side by
    // side; their findings are then taken in order.
    const int vertexCount = vertexEdges.Extent(), edgeCount = edgeFaces.Extent();
    std::vector<CheckReport> vertexReports(vertexCount), edgeReports(edgeCount), wireReports(faceWires.size());
    OSD_Parallel::For(0, vertexCount + edgeCount + static_cast<int>(faceWires.size()), [&](int k) {
        if (k < vertexCount)
            checkVertex(k + 1, vertexReports[static_cast<size_t>(k)]);
        else if (k < vertexCount + edgeCount)
            checkEdge(k - vertexCount + 1, edgeReports[static_cast<size_t>(k - vertexCount)]);
        else
            checkWire(faceWires[static_cast<size_t>(k - vertexCount - edgeCount)],
                      wireReports[static_cast<size_t>(k - vertexCount - edgeCount)]);
    });
    auto merge = [](std::vector<CheckReport>& parts, CheckReport& into) {
        for (CheckReport& part : parts) {
            into.lines.insert(into.lines.end(), part.lines.begin(), part.lines.end());
            into.errors += part.errors;
            into.warnings += part.warnings;
        }
    };
    merge(vertexReports, report);
    merge(edgeReports, report);
    const int edgeErrors = report.errors;
    // Then each face, with its wires' findings.
    std::vector<CheckReport> faceReports(faces.Extent());
    OSD_Parallel::For(0, faces.Extent(), [&](int k) {
        const int i = k + 1;
        CheckReport& out = faceReports[k];
        const TopoDS_Face& face = TopoDS::Face(faces(i));
        BRepCheck_Face check(face);
        addStatuses(out, TopAbs_FACE, i, check.Status());
        const int before = out.errors;
        for (size_t w = firstWire[static_cast<size_t>(i)]; w < firstWire[static_cast<size_t>(i) + 1]; w++) {
            const CheckReport& part = wireReports[w];
            out.lines.insert(out.lines.end(), part.lines.begin(), part.lines.end());
            out.errors += part.errors;
            out.warnings += part.warnings;
        }
        const bool wiresSound = out.errors == before;
        // Like the analyzer, the wires' relations only where the edges and
        // the wires themselves are sound.
        if (wiresSound && edgeErrors == 0) {
            const BRepCheck_Status status = wireRelations(face);
            if (status != BRepCheck_NoError)
                addLine(out, TopAbs_FACE, i, status);
        }
    });
    merge(faceReports, report);
    // A shell is closed and turned one way only inside a solid.
    TopTools_IndexedDataMapOfShapeListOfShape shellSolids;
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_SHELL, TopAbs_SOLID, shellSolids);
    for (int i = 1; i <= shellSolids.Extent(); i++) {
        if (!shellSolids(i).IsEmpty() && soundClosedShell(shellSolids.FindKey(i)))
            continue;
        BRepCheck_Shell check(TopoDS::Shell(shellSolids.FindKey(i)));
        addStatuses(report, TopAbs_SHELL, i, check.Status());
        for (TopTools_ListIteratorOfListOfShape s(shellSolids(i)); s.More(); s.Next()) {
            check.InContext(s.Value());
            addStatuses(report, TopAbs_SHELL, i, check.StatusOnShape(s.Value()));
        }
    }
    for (int i = 1; i <= solids.Extent(); i++) {
        BRepCheck_Solid check(TopoDS::Solid(solids(i)));
        addStatuses(report, TopAbs_SOLID, i, check.Status());
    }
}

}  // namespace

// Validity comes from the check's own findings, never from reading a report
// file back; a check that cannot run counts as a failure.
short GEI_CheckEntityFile(ENTITY* kernelEntity, short& warning, FILE* log)
{
    warning = 0;
    if (kernelEntity == nullptr)
        return 0;
    if (kernelEntity->Kind() == KernelKind::Point)
        return 1;
    // The check only reads the shape: a body is checked as it stands, with
    // no copy made first.
    CheckReport report;
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Shape shape = kernelEntity->Kind() == KernelKind::Body ? KERNEL_Shape(static_cast<BODY*>(kernelEntity))
                                                                       : KERNEL_SubShape(kernelEntity);
        if (shape.IsNull())
            throw Standard_Failure("Nothing to check.");
        checkShape(shape, report);
    });
    if (!result.ok())
        return 0;
    if (log != nullptr) {
        for (const std::string& line : report.lines)
            fprintf(log, "%s\n", line.c_str());
        fprintf(log, "%d error%s, %d warning%s\n", report.errors, report.errors == 1 ? "" : "s", report.warnings,
                report.warnings == 1 ? "" : "s");
        fflush(log);
    }
    warning = report.warnings > 0 ? 1 : 0;
    return report.errors == 0 ? 1 : 0;
}

short GEI_CheckValidEntityFile(EntData* entity, short& warning, FILE* log)
{
    warning = 0;
    ENTITY* kernelEntity = GEI_GetEntity(entity);
    return kernelEntity ? GEI_CheckEntityFile(kernelEntity, warning, log) : 0;
}

short GEI_ReverseQOZ(EntData* entity)
{
    ENTITY* own = GEI_GetEntity(entity);
    BODY* body = asBody(own);
    if (own != nullptr && own->Kind() == KernelKind::Edge)
        body = own->Owner();
    if (body == nullptr)
        return 0;
    if (body->data().faces.Extent() > 0)
        return GEI_ReverseBody(body);
    // A curve's spline edge is replaced by a reversed copy of the part of
    // its spline that the edge covers.
    if (body->data().edgeHandles.empty())
        return 0;
    EDGE* edge = body->data().edgeHandles.front().get();
    if (GEI_EdgeCurveType(edge) != 11)
        return 0;
    TopoDS_Shape reversed;
    outcome result = KERNEL_Bracket([&] {
        Handle(Geom_BSplineCurve) spline = KERNEL_EdgeBSpline(edge);
        if (spline.IsNull())
            throw Standard_Failure("The edge has no spline.");
        spline->Reverse();
        BRepBuilderAPI_MakeEdge maker(spline);
        if (!maker.IsDone())
            throw Standard_Failure("The reversed edge could not be made.");
        reversed = maker.Edge();
    });
    if (!result.ok())
        return 0;
    EDGE* free = KERNEL_MakeFreeEdge(reversed);
    if (free == nullptr)
        return 0;
    GEI_AssignBody(entity, free->Owner(), 0);
    return 1;
}

short GEI_ConvertToSpline(EntData* entity)
{
    BODY* body = asBody(GEI_GetEntity(entity));
    if (body == nullptr)
        return 0;
    BODY* result = nullptr;
    outcome done = KERNEL_Bracket([&] {
        BRepBuilderAPI_NurbsConvert convert(body->data().base, Standard_True);
        if (!convert.IsDone())
            throw Standard_Failure("The body cannot be converted to splines.");
        AttributeMap attributes = KERNEL_CarryAttributes(body, convert.Shape(), convert);
        result = KERNEL_MakeBody(convert.Shape());
        result->data().trsf = body->data().trsf;
        result->data().attributes = std::move(attributes);
        result->data().bodyAttributes = body->data().bodyAttributes;
    });
    if (!done.ok() || result == nullptr) {
        delete result;
        return 0;
    }
    GEI_AssignBody(entity, result, 0);
    return 1;
}

void GEI_DeleteSolid(SolidStruct* record)
{
    auto field = KERNEL_CurveReaders().solidRecordBody;
    ENTITY** slot = record && field ? field(record) : nullptr;
    if (slot == nullptr || *slot == nullptr)
        return;
    Delete(*slot);
    *slot = nullptr;
}

// ---------------------------------------------------------------------------
// Colours and the double-sided flag

bool GEI_SetAcisColor(const rgb_color& colour, ENTITY* entity)
{
    if (entity != nullptr && entity->Kind() == KernelKind::Point) {
        static_cast<APOINT*>(entity)->Colour(colour);
        return true;
    }
    TopoAttributes* attr = KERNEL_Attributes(entity, true);
    if (attr == nullptr)
        return false;
    attr->hasColour = true;
    attr->colour = colour;
    return true;
}

void GEI_SetACISColor(const RGB8& colour, ENTITY* entity)
{
    GEI_SetAcisColor(rgb_color{colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0}, entity);
}

void GEI_SetACISColor(const EntData* entity, ENTITY* kernelEntity)
{
    if (entity == nullptr)
        return;
    if (kernelEntity == nullptr)
        kernelEntity = GEI_GetEntity(entity);
    if (kernelEntity != nullptr)
        GEI_SetACISColor(entity->Color(), kernelEntity);
}

bool GEI_GetAcisColor(ENTITY* entity, bool inherit, rgb_color* colour)
{
    if (entity == nullptr || colour == nullptr)
        return false;
    if (entity->Kind() == KernelKind::Point) {
        const APOINT* point = static_cast<const APOINT*>(entity);
        if (point->HasColour())
            *colour = point->Colour();
        return point->HasColour();
    }
    const TopoAttributes* attr = KERNEL_Attributes(entity, false);
    if ((attr == nullptr || !attr->hasColour) && inherit && entity->Owner() && entity->Owner() != entity)
        attr = &entity->Owner()->data().bodyAttributes;
    if (attr == nullptr || !attr->hasColour)
        return false;
    *colour = attr->colour;
    return true;
}

bool GEI_GetAcisColor(ENTITY* entity, bool inherit, RGB8* colour)
{
    rgb_color c;
    if (colour == nullptr || !GEI_GetAcisColor(entity, inherit, &c))
        return false;
    // Truncated, as the kernel's colours always were, but a program colour
    // that went in as n/255 comes back as n despite rounding.
    auto component = [](double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 1e-9); };
    *colour = RGB8{component(c.red), component(c.green), component(c.blue)};
    return true;
}

void GEI_SetEntDataColor(ENTITY* kernelEntity, EntData* entity)
{
    RGB8 colour;
    // Only a colour that was found is given to the entity.
    if (entity != nullptr && GEI_GetAcisColor(kernelEntity, true, &colour))
        entity->Color(colour);
}

short GEI_CopyAcisColor(ENTITY* from, ENTITY* to)
{
    rgb_color colour;
    if (!GEI_GetAcisColor(from, false, &colour))
        return 0;
    return GEI_SetAcisColor(colour, to) ? 1 : 0;
}

bool GEI_SetDoubleSided(ENTITY* entity, bool on)
{
    TopoAttributes* attr = KERNEL_Attributes(entity, on);
    if (attr != nullptr)
        attr->doubleSided = on;
    return attr != nullptr || !on;
}

bool GEI_IsDoubleSided(ENTITY* entity)
{
    const TopoAttributes* attr = KERNEL_Attributes(entity, false);
    return attr != nullptr && attr->doubleSided;
}

// ---------------------------------------------------------------------------
// Builders of the drawing importers

namespace {

unsigned char curveResolution()
{
    auto r = KERNEL_CurveReaders().curveResolution;
    return r ? r() : 2;
}

short builtCurve(outcome result, EDGE* edge, bool report, EntData** out)
{
    if (!result.ok() || edge == nullptr) {
        if (report)
            ReportError(result, nullptr, nullptr);
        return 0;
    }
    short done = GEI_ConvertEdge(edge, nullptr, 3, curveResolution(), out);
    Delete(edge);
    return done && *out ? 1 : 0;
}

bool circleFrame(double centre[3], double normal[3], double radius, Pt3D* c, Pt3D* n, Pt3D* major)
{
    if (centre == nullptr || normal == nullptr || !(radius > 0))
        return false;
    *c = Pt3D(centre);
    gp_Vec v(normal[0], normal[1], normal[2]);
    if (v.Magnitude() < 1e-12)
        return false;
    v.Normalize();
    *n = KERNEL_Pt(v.XYZ());
    Pt3D x, y;
    GEOMU_AxisFromNormal(*n, &x, &y);
    *major = KERNEL_Pt((KERNEL_Vec(x).Normalized() * radius).XYZ());
    return true;
}

}  // namespace

namespace {

short addCircular(EntData** out, double centre[3], double normal[3], double radius, double start, double end)
{
    if (out == nullptr)
        return 0;
    *out = nullptr;
    Pt3D c, n, major;
    if (!circleFrame(centre, normal, radius, &c, &n, &major))
        return 0;
    EDGE* edge = nullptr;
    outcome result = KERNEL_MakeEllipseEdge(c, n, major, 1.0, start, end, edge);
    return builtCurve(result, edge, true, out);
}

}  // namespace

short GEI_AddCircle(EntData** out, double centre[3], double normal[3], double radius)
{
    return addCircular(out, centre, normal, radius, 0, 2 * M_PI);
}

short GEI_AddArc(EntData** out, double centre[3], double normal[3], double radius, double start, double end)
{
    return addCircular(out, centre, normal, radius, start, end);
}

short GEI_AddEllipse(EntData** out, double centre[3], double normal[3], double majorAxis[3], double ratio,
                     double start, double end)
{
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (centre == nullptr || normal == nullptr || majorAxis == nullptr || !(ratio > 0))
        return 0;
    gp_Vec n(normal[0], normal[1], normal[2]);
    if (n.Magnitude() < 1e-12)
        return 0;
    EDGE* edge = nullptr;
    outcome result = KERNEL_MakeEllipseEdge(Pt3D(centre), KERNEL_Pt(n.Normalized().XYZ()), Pt3D(majorAxis), ratio,
                                            start, end, edge);
    return builtCurve(result, edge, false, out);
}

BODY* KERNEL_EntityBody(const EntData* entity) { return asBody(GEI_GetEntity(entity)); }
