// Holes and bosses: a hole feature cuts a tool body out of its parent at
// every location (blind, through all, up to the next face or to a chosen
// face; with a clearance part, a counterbore or a countersink); a boss
// feature adds a cylinder standing on the face, drafted and rounded at its
// foot. Both keep the ids of the faces they made from one regeneration to
// the next.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "kernel/curve_geometry.h"
#include "kernel/operation_shapes.h"

namespace {

constexpr double kDegrees = 0.017453292519943295;
constexpr short kCounterbore = 213, kCountersink = 214, kBoss = 215;

bool readHole(EntData* feature, KernelHoleData* data)
{
    return feature && KERNEL_FeatureFields().holeData && KERNEL_FeatureFields().holeData(feature, data);
}

gp_Vec vecOf(const Pt3D& p) { return KERNEL_Vec(p); }
Pt3D along(const Pt3D& p, const Pt3D& axis, double t)
{
    return Pt3D(p.x + axis.x * t, p.y + axis.y * t, p.z + axis.z * t);
}
Pt3D unit(const Pt3D& p)
{
    gp_Vec v = vecOf(p);
    if (v.Magnitude() < 1e-300)
        return p;
    v.Normalize();
    return Pt3D(v.X(), v.Y(), v.Z());
}

// A cylinder or cone from `from` to `to` with the radii at its two ends.
TopoDS_Shape cylinderCone(const Pt3D& from, const Pt3D& to, double r0, double r1)
{
    gp_Vec axis = vecOf(to) - vecOf(from);
    double height = axis.Magnitude();
    if (height < 1e-9)
        throw Standard_Failure("the cylinder has no height");
    gp_Ax2 frame(KERNEL_Pnt(from), gp_Dir(axis));
    if (std::abs(r0 - r1) < 1e-12)
        return BRepPrimAPI_MakeCylinder(frame, r0, height).Shape();
    return BRepPrimAPI_MakeCone(frame, r0, r1, height).Shape();
}

// The ids of a body's faces, in its order (-1 for none).
std::vector<long> faceIds(BODY* body)
{
    std::vector<long> ids;
    std::vector<FACE*> faces;
    if (body && api_get_faces(body, faces).ok())
        for (FACE* f : faces)
            ids.push_back(GEI_GetId(f));
    return ids;
}

// Gives the work body an operation's result, carrying the work body's ids.
void takeResult(BODY* work, const TopoDS_Shape& shape, BRepBuilderAPI_MakeShape& maker)
{
    KERNEL_ReplaceShape(work, shape, KERNEL_CarryAttributes(work, shape, maker));
}
void takeBoolean(BODY* work, BRepAlgoAPI_BooleanOperation& op)
{
    KERNEL_ReplaceShape(work, op.Shape(), KERNEL_CarryAttributes(work, op.Shape(), op.History(), false));
}

// What builds the tools of one hole feature: the feature's fields and the
// length of "through all", from the parent's extents.
struct HoleTools {
    EntData* hole = nullptr;
    EntData* parent = nullptr;
    KernelHoleData data;
    // "Through all" runs through the whole parent, whatever its size: the
    // diagonal of a box around it, worked out once and only for a hole that
    // goes through. The box of the faces' bounded surfaces encloses the
    // body at a fraction of the exact box's cost, which grows with every
    // face the chain has added.
    double throughLength() const
    {
        if (m_throughLength < 0) {
            Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
            GEI_GetBoundingExtents(parent, &lo, &hi);
            const double diagonal = (vecOf(hi) - vecOf(lo)).Magnitude();
            m_throughLength = hi.x >= lo.x && diagonal > 0 ? diagonal + 30 : 500;
        }
        return m_throughLength;
    }

private:
    mutable double m_throughLength = -1;
};

// One tool of a hole at one location for side 1 (the main hole) or 0 (the
// clearance part). 0: the location cannot take the hole (no alert); 1: done
// (`tool` may stay null: that side adds nothing). Kernel steps throw.
short holeTool(const HoleTools& t, BODY* body, long faceId, double u, double v, const Pt3D& location, short side,
               TopoDS_Shape& tool, Pt3D* startOut, Pt3D* axisOut)
{
    const KernelHoleData& d = t.data;
    Pt3D point, normal;
    if (!GEI_CalcPtNorm(body, faceId, u, v, &point, &normal))
        return 0;
    if (d.locType == 1)
        point = location;
    Pt3D featureAxis = unit(GetHoleDirection(t.hole, normal));
    Pt3D start = point;
    if (d.locType == 1)
        start = along(location, featureAxis, -d.initLength);
    Pt3D axis = featureAxis;
    short kind = d.thruType;
    double length = d.depth, draft = d.draft;
    if (side == 0) {
        axis = Pt3D(-featureAxis.x, -featureAxis.y, -featureAxis.z);
        kind = d.optType;
        length = d.height;
        draft = 0;
    } else if (draft < 0 || draft > 89.999999) {
        return 0;
    }
    if (startOut)
        *startOut = start;
    if (axisOut)
        *axisOut = featureAxis;
    double radius = d.radius;
    if (side == 0 && (d.subType == kCounterbore || d.subType == kCountersink))
        radius = d.bore;
    if (radius <= 0)
        return 0;

    // Up to a face: the circle swept from the start until it meets it.
    auto toFace = [&](FACE* face) {
        BODY* circle = nullptr;
        if (!GetPipeCircle(start, axis, radius, &circle))
            throw Standard_Failure("the hole's circle could not be made");
        std::unique_ptr<BODY> owned(circle);
        BODY* out = nullptr;
        outcome swept = ExtrudeWireToFace(start, axis, 550, -draft * kDegrees, circle, body, face, &out);
        if (!swept.ok())
            swept = ExtrudeWireToFace(start, axis, 1500, -draft * kDegrees, circle, body, face, &out);
        if (!swept.ok() || out == nullptr)
            throw Standard_Failure("the hole does not reach the face");
        std::unique_ptr<BODY> made(out);
        tool = KERNEL_Shape(out);
    };
    if (kind == 2) {
        std::vector<ENTITY*> hits;
        std::vector<double> at;
        FACE* nearest = nullptr;
        double best = std::numeric_limits<double>::max();
        Pt3D into(-axis.x, -axis.y, -axis.z);
        if (api_ray_test_body(start, into, 1e-5, 40, body, hits, at).ok())
            for (size_t i = 0; i < hits.size(); i++) {
                if (hits[i] == nullptr || hits[i]->Kind() != KernelKind::Face || at[i] <= 1e-6)
                    continue;
                if (d.locType != 1 && GEI_GetId(hits[i]) == faceId)
                    continue;
                if (at[i] < best)
                    best = at[i], nearest = static_cast<FACE*>(hits[i]);
            }
        if (nearest) {
            toFace(nearest);
            return 1;
        }
        // Nothing behind the start: through the parent.
        length = t.throughLength();
    } else if (kind == 3) {
        long end = side == 1 ? d.endFaceIds[0] : d.endFaceIds[1];
        if (end == faceId)
            return 0;
        if (FACE* face = ACISIdToFace(body, end, 0)) {
            toFace(face);
            return 1;
        }
        // The chosen face is gone: blind with the stored length.
    } else if (kind == 1) {
        length = t.throughLength();
    }
    if (length <= 0)
        return side == 0 ? 1 : 0;
    Pt3D far = along(start, axis, -length);
    if (side == 0) {
        tool = cylinderCone(far, start, radius, radius);
        return 1;
    }
    double farRadius = radius;
    if (std::abs(draft) >= 1e-6) {
        double tangent = std::tan(draft * kDegrees);
        if (length + 1e-7 < radius / tangent) {
            farRadius = radius - tangent * length;
            if (farRadius < 1e-7)
                farRadius = radius;
        } else {
            // The taper closes before the depth: the hole ends in a point.
            far = along(start, axis, -radius / tangent);
            farRadius = 0.001;
        }
    }
    tool = cylinderCone(start, far, radius, farRadius);
    return 1;
}

// The counterbore's or countersink's bore at the hole's start, or a null
// shape for a simple hole; false for a countersink angle of a right angle.
bool boreTool(const KernelHoleData& d, const Pt3D& start, const Pt3D& axis, TopoDS_Shape& bore)
{
    if (d.subType == kCounterbore) {
        if (d.boreValue > 0)
            bore = cylinderCone(start, along(start, axis, -d.boreValue), d.bore, d.bore);
        return true;
    }
    if (d.subType == kCountersink) {
        if (d.boreValue > 89.9999999 && d.boreValue < 90.11111111111)
            return false;
        double h = (d.bore - d.radius) * std::tan(d.boreValue * M_PI / 180);
        if (h > 1e-9)
            bore = cylinderCone(start, along(start, axis, -h), d.bore, d.radius);
    }
    return true;
}

// The closest point on the body for each location: its point, face id and
// face parameters. False when one has none. A feature placed before keeps
// the face it was placed on (`keptFace`, the face of its last location)
// while the body still has a face of that id, rather than whichever face is
// now nearest: after its parent grew, a location left where the top face
// was may lie as near to the bottom, or nearer. A feature of one location
// is projected onto that face; of several, a location whose nearest face is
// another takes the kept face when it is as near, so that locations on
// other faces stay on them.
struct Placement {
    Pt3D location, closest;
    long faceId = -1;
    double u = 0, v = 0;
};
bool placeAll(BODY* body, qozList* locations, long keptFace, std::vector<Placement>& out)
{
    if (keptFace != -1) {
        std::vector<FACE*> kept;
        KERNEL_FacesWithId(body, keptFace, kept);
        if (kept.empty())
            keptFace = -1;
    }
    for (long i = 0; i < locations->Count(); i++) {
        EntData* entity = static_cast<EntData*>(locations->Data(i));
        if (entity == nullptr || entity->GetNumDefPts() < 1)
            return false;
        Placement p;
        p.location = entity->GetPts(0);
        p.faceId = locations->Count() == 1 ? keptFace : -1;
        if (!GEI_FindClosestToBody(body, p.location, &p.closest, &p.u, &p.v, &p.faceId))
            return false;
        if (keptFace != -1 && p.faceId != keptFace) {
            Placement onKept = p;
            onKept.faceId = keptFace;
            constexpr double kAsNear = 1e-9;
            if (GEI_FindClosestToBody(body, p.location, &onKept.closest, &onKept.u, &onKept.v, &onKept.faceId) &&
                (onKept.closest - p.location).length() <= (p.closest - p.location).length() + kAsNear)
                p = onKept;
        }
        out.push_back(p);
    }
    return true;
}

// Stores the closest points as the feature's defining points and the last
// location's face and parameters.
void storePlacements(EntData* feature, const std::vector<Placement>& placed)
{
    std::vector<Pt3D> points;
    for (const Placement& p : placed)
        points.push_back(p.closest);
    feature->AssignPts(points.data(), static_cast<long>(points.size()));
    if (KERNEL_FeatureFields().setHoleLocation && !placed.empty())
        KERNEL_FeatureFields().setHoleLocation(feature, placed.back().faceId, placed.back().u, placed.back().v);
    if (KERNEL_FeatureFields().attachFeatureClues)
        KERNEL_FeatureFields().attachFeatureClues(feature);
}

// The faces of the feature's last body that its parent lacks, as a list of
// longs.
qozList madeFaceIds(EntData* parent, EntData* feature)
{
    qozList ids(sizeof(long), 0);
    GetNewFaces(parent, feature, &ids);
    return ids;
}

// The kind of surface a face lies on (GeomAbs_SurfaceType), -1 when it
// cannot be read.
int surfaceKind(FACE* face)
{
    try {
        return int(BRepAdaptor_Surface(TopoDS::Face(KERNEL_SubShape(face)), Standard_False).GetType());
    } catch (const Standard_Failure&) {
        return -1;
    }
}

// The ids of the two faces an edge of the body runs between, the smaller
// first (-1 for a missing one), for every edge in the body's order.
std::vector<std::pair<long, long>> edgeFaces(BODY* body, const std::vector<EDGE*>& edges)
{
    std::vector<std::pair<long, long>> out(edges.size(), {-1, -1});
    std::vector<FACE*> faces;
    if (body == nullptr || !api_get_faces(body, faces).ok())
        return out;
    try {
        TopTools_IndexedMapOfShape faceMap;
        std::vector<long> faceIdsByIndex(1, -1);
        for (FACE* f : faces) {
            const int index = faceMap.Add(KERNEL_SubShape(f));
            if (index >= int(faceIdsByIndex.size()))
                faceIdsByIndex.resize(size_t(index) + 1, -1);
            faceIdsByIndex[size_t(index)] = GEI_GetId(f);
        }
        TopTools_IndexedDataMapOfShapeListOfShape ancestors;
        TopExp::MapShapesAndAncestors(KERNEL_Shape(body), TopAbs_EDGE, TopAbs_FACE, ancestors);
        for (size_t i = 0; i < edges.size(); ++i) {
            const TopoDS_Shape edge = KERNEL_SubShape(edges[i]);
            if (!ancestors.Contains(edge))
                continue;
            std::vector<long> ids;
            for (const TopoDS_Shape& face : ancestors.FindFromKey(edge)) {
                const int index = faceMap.FindIndex(face);
                const long id = index > 0 && size_t(index) < faceIdsByIndex.size() ? faceIdsByIndex[size_t(index)] : -1;
                if (std::find(ids.begin(), ids.end(), id) == ids.end())
                    ids.push_back(id);
            }
            if (ids.size() == 2)
                out[i] = {std::min(ids[0], ids[1]), std::max(ids[0], ids[1])};
        }
    } catch (const Standard_Failure&) {
    }
    return out;
}

// What the feature made, as its last body holds it: each face's id with the
// kind of its surface, and each edge's id with the ids of its two faces.
struct MadeFace {
    long id = -1;
    int kind = -1;
};
struct MadeEdge {
    long id = -1;
    std::pair<long, long> faces{-1, -1};
};
struct Made {
    std::vector<MadeFace> faces;
    std::vector<MadeEdge> edges;
};
Made madeParts(EntData* parent, EntData* feature)
{
    Made out;
    qozList ids = madeFaceIds(parent, feature);
    BODY* body = KERNEL_EntityBody(feature);
    std::vector<FACE*> faces;
    if (body == nullptr || !api_get_faces(body, faces).ok())
        faces.clear();
    for (long i = 0; i < ids.Count(); ++i) {
        MadeFace f;
        f.id = *static_cast<long*>(ids.Data(i));
        for (FACE* face : faces)
            if (GEI_GetId(face) == f.id) {
                f.kind = surfaceKind(face);
                break;
            }
        out.faces.push_back(f);
    }
    // The edges the parent lacks; one that two of the feature's faces or a
    // face of each bound is told by its faces' ids.
    std::vector<EDGE*> had, has;
    BODY* parentBody = KERNEL_EntityBody(parent);
    if (parentBody == nullptr || body == nullptr || !api_get_edges(parentBody, had).ok() || !api_get_edges(body, has).ok())
        return out;
    std::vector<long> parentIds;
    for (EDGE* e : had)
        parentIds.push_back(GEI_GetId(e));
    const std::vector<std::pair<long, long>> bounds = edgeFaces(body, has);
    for (size_t i = 0; i < has.size(); ++i) {
        const long id = GEI_GetId(has[i]);
        if (id == -1 || std::find(parentIds.begin(), parentIds.end(), id) != parentIds.end())
            continue;
        if (bounds[i].first == -1 || bounds[i].second == -1)
            continue;
        out.edges.push_back({id, bounds[i]});
    }
    return out;
}

// The faces an operation made (those without an id) take the ids the
// feature's faces had before: each first to a face on the same kind of
// surface, in the body's order, then the ids left to the faces left in
// order. Then the edges without an id between two faces that bound one of
// the feature's edges before take that edge's id. A hole that no longer
// goes through gets a floor beside its wall: the wall keeps its id and so
// does the edge of its rim, which a chamfer or a fillet may stand on.
void giveMadeIds(BODY* body, const Made& made)
{
    std::vector<FACE*> faces;
    if (body == nullptr || !api_get_faces(body, faces).ok())
        return;
    std::vector<FACE*> fresh;
    for (FACE* face : faces)
        if (GEI_GetId(face) == -1)
            fresh.push_back(face);
    std::vector<bool> used(made.faces.size(), false), given(fresh.size(), false);
    for (size_t f = 0; f < fresh.size(); ++f) {
        const int kind = surfaceKind(fresh[f]);
        for (size_t m = 0; m < made.faces.size() && kind != -1; ++m)
            if (!used[m] && made.faces[m].kind == kind) {
                GEI_SetId(fresh[f], made.faces[m].id);
                used[m] = given[f] = true;
                break;
            }
    }
    size_t m = 0;
    for (size_t f = 0; f < fresh.size(); ++f) {
        if (given[f])
            continue;
        while (m < made.faces.size() && used[m])
            ++m;
        if (m == made.faces.size())
            break;
        GEI_SetId(fresh[f], made.faces[m].id);
        used[m] = true;
    }

    std::vector<EDGE*> edges;
    if (made.edges.empty() || !api_get_edges(body, edges).ok())
        return;
    const std::vector<std::pair<long, long>> bounds = edgeFaces(body, edges);
    std::vector<bool> taken(made.edges.size(), false);
    for (size_t i = 0; i < edges.size(); ++i) {
        if (GEI_GetId(edges[i]) != -1 || bounds[i].first == -1)
            continue;
        for (size_t k = 0; k < made.edges.size(); ++k)
            if (!taken[k] && made.edges[k].faces == bounds[i]) {
                GEI_SetId(edges[i], made.edges[k].id);
                taken[k] = true;
                break;
            }
    }
}

}  // namespace

// ---------------------------------------------------------------------------

Pt3D GetHoleDirection(EntData* feature, Pt3D& normal)
{
    KernelHoleData d;
    if (!readHole(feature, &d) || d.directionKind == 0)
        return normal;
    Pt3D axis = d.direction;
    if (d.version >= 83.189999 && d.directionKind == 4 && d.subType != kBoss)
        return Pt3D(-axis.x, -axis.y, -axis.z);
    if (axis.x * normal.x + axis.y * normal.y + axis.z * normal.z < 0)
        axis = Pt3D(-axis.x, -axis.y, -axis.z);
    return axis;
}

outcome ExtrudeWireToFace(Pt3D start, Pt3D axis, double length, double draft, BODY* wire, BODY* body, FACE* face,
                          BODY** out)
{
    if (out)
        *out = nullptr;
    if (wire == nullptr || face == nullptr || out == nullptr || body == nullptr)
        return outcome{KERR_EXCEPTION, {}};
    (void)start;
    return KERNEL_Bracket([&] {
        TopExp_Explorer wires(KERNEL_Shape(wire), TopAbs_WIRE);
        if (!wires.More())
            throw Standard_Failure("the profile has no wire");
        BRepBuilderAPI_MakeFace cover(TopoDS::Wire(wires.Current()), Standard_True);
        if (!cover.IsDone())
            throw Standard_Failure("the profile cannot be covered");
        gp_Vec vector = vecOf(unit(axis)) * -(std::abs(draft) < 1e-300 ? 3 * length : length);
        TopoDS_Face profile = cover.Face();
        // The cover looks along the sweep, so the draft narrows its far end.
        BRepAdaptor_Surface surface(profile);
        if (surface.GetType() == GeomAbs_Plane) {
            gp_Vec n(surface.Plane().Axis().Direction());
            if (profile.Orientation() == TopAbs_REVERSED)
                n.Reverse();
            if (n.Dot(vector) < 0)
                profile.Reverse();
        }
        TopoDS_Shape swept =
            KERNEL_SweepFaceToSurface(profile, vector, -draft, TopoDS::Face(KERNEL_SubShape(face)));
        *out = KERNEL_MakeBody(swept);
    });
}

void GetNewFaces(EntData* before, EntData* after, qozList* ids)
{
    if (ids == nullptr)
        return;
    std::vector<long> had = faceIds(KERNEL_EntityBody(before)), has = faceIds(KERNEL_EntityBody(after));
    auto anyId = [](const std::vector<long>& list) {
        return std::any_of(list.begin(), list.end(), [](long id) { return id != -1; });
    };
    if (!anyId(had) || !anyId(has))
        return;
    for (long id : has)
        if (id != -1 && std::find(had.begin(), had.end(), id) == had.end())
            ids->Add(&id);
}

void SetProperFaceIds(BODY* body, qozList& ids)
{
    std::vector<FACE*> faces;
    if (body == nullptr || !api_get_faces(body, faces).ok())
        return;
    long next = 0;
    for (FACE* face : faces) {
        if (next >= ids.Count())
            break;
        if (GEI_GetId(face) == -1)
            GEI_SetId(face, *static_cast<long*>(ids.Data(next++)));
    }
}

short GEI_HoleSolid(EntData* parent, EntData* hole, qozList* locations)
{
    HoleTools t;
    t.hole = hole;
    if (parent == nullptr || hole == nullptr || locations == nullptr || !readHole(hole, &t.data))
        return 0;
    BODY* parentBody = KERNEL_EntityBody(parent);
    if (parentBody == nullptr)
        return 0;
    if (locations->Count() == 0)
        return 1;
    t.parent = parent;

    std::vector<Placement> placed;
    if (!placeAll(parentBody, locations, t.data.faceId > 0 ? t.data.faceId : -1, placed))
        return 0;
    // Every location's tool, made on the parent.
    std::vector<TopoDS_Shape> tools;
    KERNEL_Operation op(hole, nullptr, false);
    for (const Placement& p : placed) {
        TopoDS_Shape clearance, main, bore;
        Pt3D start, axis;
        short made = 1;
        if (!op.Step([&] {
                made = holeTool(t, parentBody, p.faceId, p.u, p.v, p.location, 0, clearance, nullptr, nullptr);
                if (made)
                    made = holeTool(t, parentBody, p.faceId, p.u, p.v, p.location, 1, main, &start, &axis);
            }))
            return op.Finish(nullptr);
        if (!made || main.IsNull())
            return 0;
        if (!boreTool(t.data, start, axis, bore))
            return 0;
        if (!op.Step([&] {
                for (const TopoDS_Shape& extra : {clearance, bore}) {
                    if (extra.IsNull())
                        continue;
                    BRepAlgoAPI_Fuse fuse;
                    KERNEL_RunBoolean(fuse, main, extra);
                    main = fuse.Shape();
                }
            }))
            return op.Finish(nullptr);
        tools.push_back(main);
    }
    // All the tools in one subtraction; location by location only when
    // that fails.
    const Made made = madeParts(parent, hole);
    BODY* blank = op.CopyInput(parent);
    if (blank == nullptr)
        return 0;
    auto cutAll = [&] {
        BRep_Builder builder;
        TopoDS_Compound all;
        builder.MakeCompound(all);
        for (const TopoDS_Shape& tool : tools)
            builder.Add(all, tool);
        BRepAlgoAPI_Cut cut;
        KERNEL_RunBoolean(cut, KERNEL_Shape(blank), all);
        takeBoolean(blank, cut);
    };
    if (!op.Step(cutAll)) {
        if (op.Aborted())
            return 0;
        op.ClearFailure();
        for (const TopoDS_Shape& tool : tools)
            if (!op.Step([&] {
                    BRepAlgoAPI_Cut cut;
                    KERNEL_RunBoolean(cut, KERNEL_Shape(blank), tool);
                    takeBoolean(blank, cut);
                }))
                return op.Finish(nullptr);
    }
    // The faces and edges the cut made take the ids the feature's had before.
    giveMadeIds(blank, made);
    storePlacements(hole, placed);
    return op.Finish(blank);
}

short GEI_Boss(EntData* parent, EntData* boss, qozList* locations)
{
    KernelHoleData d;
    if (parent == nullptr || boss == nullptr || locations == nullptr || !readHole(boss, &d))
        return 0;
    BODY* parentBody = KERNEL_EntityBody(parent);
    if (parentBody == nullptr)
        return 0;
    if (locations->Count() == 0)
        return 1;
    double radius = d.radius, height = d.depth, fillet = d.draft, draft = d.bore * kDegrees;
    if (std::abs(draft) > M_PI / 2 - 1e-6 || radius <= 0 || height <= 0)
        return 0;
    qozList ids = madeFaceIds(parent, boss);
    KERNEL_Operation op(boss, nullptr, false);
    BODY* work = op.CopyInput(parent);
    if (work == nullptr)
        return 0;
    std::vector<Placement> placed;
    for (long i = 0; i < locations->Count(); i++) {
        EntData* entity = static_cast<EntData*>(locations->Data(i));
        if (entity == nullptr || entity->GetNumDefPts() < 1)
            return 0;
        Placement p;
        p.location = entity->GetPts(0);
        if (!GEI_FindClosestToBody(work, p.location, &p.closest, &p.u, &p.v, &p.faceId))
            return 0;
        placed.push_back(p);
        Pt3D point, normal;
        if (!GEI_CalcPtNorm(work, p.faceId, p.u, p.v, &point, &normal))
            return 0;
        Pt3D axis = unit(GetHoleDirection(boss, normal));
        Pt3D top = along(point, axis, height), foot = along(point, axis, -0.01 * radius);
        TopoDS_Shape cylinder;
        FACE* face = ACISIdToFace(work, p.faceId, 0);
        if (face) {
            BODY* circle = nullptr;
            if (!GetPipeCircle(top, axis, radius, &circle))
                return 0;
            op.Own(circle);
            BODY* out = nullptr;
            outcome swept = ExtrudeWireToFace(top, axis, 1.1 * height, draft, circle, work, face, &out);
            if (!swept.ok())
                swept = ExtrudeWireToFace(top, axis, 3 * height, draft, circle, work, face, &out);
            if (!op.Step(swept) || out == nullptr)
                return op.Finish(nullptr);
            cylinder = KERNEL_Shape(op.Own(out));
        } else if (!op.Step([&] { cylinder = cylinderCone(foot, top, radius, radius); })) {
            return op.Finish(nullptr);
        }
        TopTools_IndexedMapOfShape before;
        TopExp::MapShapes(KERNEL_Shape(work), TopAbs_EDGE, before);
        if (!op.Step([&] {
                BRepAlgoAPI_Fuse fuse;
                KERNEL_RunBoolean(fuse, KERNEL_Shape(work), cylinder);
                takeBoolean(work, fuse);
            }))
            return op.Finish(nullptr);
        if (fillet <= 0)
            continue;
        // The foot: the union's new edges, less the top circle and seams.
        if (!op.Step([&] {
                TopoDS_Shape united = KERNEL_Shape(work);
                TopTools_IndexedDataMapOfShapeListOfShape faces;
                TopExp::MapShapesAndAncestors(united, TopAbs_EDGE, TopAbs_FACE, faces);
                BRepFilletAPI_MakeFillet round(united);
                int count = 0;
                for (int k = 1; k <= faces.Extent(); k++) {
                    TopoDS_Edge edge = TopoDS::Edge(faces.FindKey(k));
                    if (before.Contains(edge) || BRep_Tool::Degenerated(edge))
                        continue;
                    bool seam = false;
                    for (const TopoDS_Shape& f : faces.FindFromIndex(k))
                        seam = seam || BRep_Tool::IsClosed(edge, TopoDS::Face(f));
                    if (seam)
                        continue;
                    BRepAdaptor_Curve curve(edge);
                    if (curve.GetType() == GeomAbs_Circle &&
                        curve.Circle().Location().Distance(KERNEL_Pnt(top)) < 1e-5)
                        continue;
                    round.Add(fillet, edge);
                    count++;
                }
                if (count == 0)
                    return;
                round.Build(KERNEL_Progress());
                if (!round.IsDone())
                    throw Standard_Failure("the boss's foot could not be rounded");
                takeResult(work, round.Shape(), round);
            }))
            return op.Finish(nullptr);
    }
    SetProperFaceIds(work, ids);
    storePlacements(boss, placed);
    return op.Finish(work);
}
