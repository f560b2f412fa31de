// Meshes into kernel bodies: one planar face per triangle or quadrilateral,
// triangles gathered into a sheet, a whole mesh sewn and healed into a
// closed solid, and one mesh polygon as a planar surface.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <Precision.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <cmath>
#include <map>
#include <unordered_map>

#include "base/math/vector_geometry.h"
#include "kernel/occt_body.h"

namespace {

gp_Pnt pnt(const float* p) { return gp_Pnt(p[0], p[1], p[2]); }

// A planar face through the corners, facing the side from which they run
// counter-clockwise (the normal of (p1 - p0) × (p2 - p0)). Throws when the
// kernel refuses.
TopoDS_Face polygonFace(const gp_Pnt* corners, int n)
{
    gp_Vec u(corners[0], corners[1]), w(corners[0], corners[2]);
    gp_Vec normal = u.Normalized().Crossed(w.Normalized());
    if (normal.Magnitude() < 1e-12)
        throw Standard_Failure("degenerate polygon");
    gp_Pln plane(gp_Ax3(corners[0], gp_Dir(normal), gp_Dir(u)));
    BRepBuilderAPI_MakePolygon polygon;
    for (int i = 0; i < n; i++)
        polygon.Add(corners[i]);
    polygon.Close();
    if (!polygon.IsDone())
        throw Standard_Failure("polygon not made");
    BRepBuilderAPI_MakeFace face(plane, polygon.Wire(), Standard_True);
    if (!face.IsDone())
        throw Standard_Failure("face not made");
    return face.Face();
}

BODY* bodyOfFaces(const std::vector<TopoDS_Face>& faces)
{
    if (faces.size() == 1)
        return KERNEL_MakeBody(faces.front());
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const TopoDS_Face& f : faces)
        builder.Add(compound, f);
    return KERNEL_MakeBody(compound);
}

// Whether the fourth corner lies in the plane of the first three.
bool planarQuad(const gp_Pnt* c)
{
    gp_Vec n = gp_Vec(c[0], c[1]).Crossed(gp_Vec(c[0], c[2]));
    if (n.Magnitude() < 1e-300)
        return false;
    double size = std::max({c[0].Distance(c[1]), c[1].Distance(c[2]), c[2].Distance(c[3]), c[3].Distance(c[0])});
    double off = std::abs(gp_Vec(c[0], c[3]).Dot(n.Normalized()));
    return off <= 1e-6 * std::max(1.0, size);
}

// The faces of a quadrilateral: one, or the two triangles (0, 1, 2) and
// (2, 3, 0) when it is not planar.
std::vector<TopoDS_Face> quadFaces(const gp_Pnt* c)
{
    if (planarQuad(c))
        return {polygonFace(c, 4)};
    gp_Pnt second[3] = {c[2], c[3], c[0]};
    return {polygonFace(c, 3), polygonFace(second, 3)};
}

// Adds faces to a body (made when null) as one more part of its compound.
void combine(BODY*& body, BODY* part)
{
    if (body == nullptr) {
        body = part;
        return;
    }
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const TopoDS_Shape& s : {KERNEL_Shape(body), KERNEL_Shape(part)}) {
        if (s.ShapeType() == TopAbs_COMPOUND) {
            for (TopoDS_Iterator it(s); it.More(); it.Next())
                builder.Add(compound, it.Value());
        } else {
            builder.Add(compound, s);
        }
    }
    // Both bodies' attributes travel: the sub-shapes are the same ones, now
    // placed by each body's own transform.
    auto placed = [](const BODY* b) {
        const gp_Trsf& t = b->data().trsf;
        return KERNEL_MapAttributes(b, [&](const TopoDS_Shape& sub) {
            return t.Form() == gp_Identity ? sub : sub.Moved(TopLoc_Location(t));
        });
    };
    AttributeMap attributes = placed(body);
    for (auto& [key, value] : placed(part))
        attributes[key] = value;
    KERNEL_ReplaceShape(body, compound, std::move(attributes));
    delete part;
}

bool collinear(const DPt3D& a, const DPt3D& b, const DPt3D& c) { return V3Colinear(a, b, c) != 0; }

}  // namespace

BODY* ACISTriangle(float* p0, float* p1, float* p2)
{
    if (p0 == nullptr || p1 == nullptr || p2 == nullptr)
        return nullptr;
    BODY* body = nullptr;
    outcome result = KERNEL_Bracket([&] {
        gp_Pnt c[3] = {pnt(p0), pnt(p1), pnt(p2)};
        body = KERNEL_MakeBody(polygonFace(c, 3));
    });
    if (!result.ok()) {
        delete body;
        return nullptr;
    }
    return body;
}

BODY* ACISQuad(float* p0, float* p1, float* p2, float* p3)
{
    if (p0 == nullptr || p1 == nullptr || p2 == nullptr || p3 == nullptr)
        return nullptr;
    BODY* body = nullptr;
    outcome result = KERNEL_Bracket([&] {
        gp_Pnt c[4] = {pnt(p0), pnt(p1), pnt(p2), pnt(p3)};
        body = bodyOfFaces(quadFaces(c));
    });
    if (!result.ok()) {
        delete body;
        return nullptr;
    }
    return body;
}

short GEI_AddTriangle(BODY** body, float* p0, float* p1, float* p2)
{
    if (body == nullptr)
        return 0;
    BODY* triangle = ACISTriangle(p0, p1, p2);
    if (triangle == nullptr)
        return 0;
    if (!KERNEL_Bracket([&] { combine(*body, triangle); }).ok()) {
        delete triangle;
        return 0;
    }
    return 1;
}

static short assignSurface(EntData* surface, BODY* body)
{
    if (body == nullptr)
        return 0;  // the surface keeps what it had
    GEI_AssignBody(surface, body, 0);
    return 1;
}

short GEI_MeshToSurf(EntData* surface, const DPt3D& p0, const DPt3D& p1, const DPt3D& p2)
{
    if (surface == nullptr || collinear(p0, p1, p2))
        return 0;
    DPt3D c[3] = {p0, p1, p2};
    BODY* body = nullptr;
    if (!GEI_AddTriangle(&body, &c[0].x, &c[1].x, &c[2].x))
        return 0;
    assignSurface(surface, body);
    if (KERNEL_EntityUpcalls().setDisplayMethod)
        KERNEL_EntityUpcalls().setDisplayMethod(surface, 0);
    return 1;
}

short GEI_MeshToSurf(EntData* surface, const DPt3D& p0, const DPt3D& p1, const DPt3D& p2, const DPt3D& p3)
{
    if (surface == nullptr || collinear(p0, p1, p2) || collinear(p2, p3, p0))
        return 0;
    DPt3D c[4] = {p0, p1, p2, p3};
    return assignSurface(surface, ACISQuad(&c[0].x, &c[1].x, &c[2].x, &c[3].x));
}

short GEI_HealBody(const std::vector<BODY*>& bodies, std::vector<BODY*>& result, const StitchOptions& options)
{
    if (bodies.empty())
        return 0;
    short status = 0;
    BODY* made = nullptr;
    outcome outcomeOf = KERNEL_Bracket([&] {
        // One body that is a closed shell already needs no sewing.
        TopoDS_Shape sewn;
        if (bodies.size() == 1 && bodies[0] != nullptr) {
            TopoDS_Shape only = KERNEL_Shape(bodies[0]);
            if (!only.IsNull() && only.ShapeType() == TopAbs_SHELL && BRep_Tool::IsClosed(only))
                sewn = only;
        }
        if (sewn.IsNull()) {
            BRepBuilderAPI_Sewing sewing(options.tolerance > 0 ? options.tolerance : 1e-6, Standard_True,
                                         Standard_False);
            for (BODY* b : bodies)
                if (b != nullptr)
                    sewing.Add(KERNEL_Shape(b));
            sewing.Perform(KERNEL_Progress());
            sewn = sewing.SewedShape();
        }
        if (sewn.IsNull())
            return;
        // One shell: a solid when it closes, else the open sheet.
        TopoDS_Shape healed = sewn;
        bool closed = false;
        TopExp_Explorer shells(sewn, TopAbs_SHELL);
        if (shells.More()) {
            TopoDS_Shell shell = TopoDS::Shell(shells.Current());
            shells.Next();
            if (!shells.More() && BRep_Tool::IsClosed(shell)) {
                BRepBuilderAPI_MakeSolid solid(shell);
                if (solid.IsDone()) {
                    // A closed shell that encloses a negative volume is inside out.
                    healed = solid.Solid();
                    GProp_GProps props;
                    BRepGProp::VolumeProperties(healed, props);
                    if (props.Mass() < 0)
                        healed.Reverse();
                    closed = true;
                }
            }
        }
        if (options.check && !BRepCheck_Analyzer(healed).IsValid()) {
            status = -2;
            return;
        }
        made = KERNEL_MakeBody(healed);
        status = closed ? 1 : -1;
    });
    if (!outcomeOf.ok() || made == nullptr) {
        delete made;
        return outcomeOf.ok() ? status : 0;
    }
    result.push_back(made);
    return status;
}

short GEI_FacetToBody(EntData* mesh, EntData* target)
{
    KernelFacetArrays a;
    auto facetArrays = KERNEL_EntityUpcalls().facetArrays;
    if (mesh == nullptr || target == nullptr || facetArrays == nullptr || !facetArrays(mesh, &a))
        return 0;
    if (a.facetCount <= 0 || a.facets == nullptr || a.vertices == nullptr || a.vertexCount <= 0)
        return 0;
    // The triangles share their corners and sides: one vertex for each
    // point of the mesh and one edge for each pair, so that a closed mesh is
    // a closed shell as it stands and sewing is needed only for meshes whose
    // neighbours do not share their corners. Work grows with the triangles.
    auto vertexOk = [&](int32_t i) { return i >= 0 && i < a.vertexCount; };
    BRep_Builder builder;
    TopoDS_Shell shell;
    long faceCount = 0;
    outcome built = KERNEL_Bracket([&] {
        builder.MakeShell(shell);
        struct PointKey {
            float x, y, z;
            bool operator==(const PointKey& o) const { return x == o.x && y == o.y && z == o.z; }
        };
        struct PointHash {
            size_t operator()(const PointKey& k) const
            {
                auto bits = [](float f) { return std::hash<float>()(f); };
                return bits(k.x) * 73856093u ^ bits(k.y) * 19349663u ^ bits(k.z) * 83492791u;
            }
        };
        std::unordered_map<PointKey, int, PointHash> pointIndex;
        std::vector<TopoDS_Vertex> vertices;
        std::vector<int> welded(static_cast<size_t>(a.vertexCount), -1);
        auto vertexOf = [&](int32_t i) {
            if (welded[i] < 0) {
                const DPt3D& p = a.vertices[i];
                auto [it, added] = pointIndex.emplace(PointKey{p.x, p.y, p.z}, static_cast<int>(vertices.size()));
                if (added) {
                    TopoDS_Vertex v;
                    builder.MakeVertex(v, gp_Pnt(p.x, p.y, p.z), Precision::Confusion());
                    vertices.push_back(v);
                }
                welded[i] = it->second;
            }
            return welded[i];
        };
        std::unordered_map<uint64_t, TopoDS_Edge> edges;
        auto edgeOf = [&](int from, int to) {
            uint64_t key = (static_cast<uint64_t>(std::min(from, to)) << 32) | static_cast<uint32_t>(std::max(from, to));
            auto it = edges.find(key);
            if (it == edges.end()) {
                int lo = std::min(from, to), hi = std::max(from, to);
                BRepBuilderAPI_MakeEdge make(vertices[lo], vertices[hi]);
                if (!make.IsDone())
                    throw Standard_Failure("edge not made");
                it = edges.emplace(key, make.Edge()).first;
            }
            // Forward from the lower corner to the higher one.
            return from < to ? it->second : TopoDS::Edge(it->second.Reversed());
        };
        auto add = [&](int32_t i0, int32_t i1, int32_t i2) {
            if (collinear(a.vertices[i0], a.vertices[i1], a.vertices[i2]))
                return;  // degenerate halves are skipped
            int v[3] = {vertexOf(i0), vertexOf(i1), vertexOf(i2)};
            if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0])
                return;
            TopoDS_Wire wire;
            builder.MakeWire(wire);
            for (int k = 0; k < 3; k++)
                builder.Add(wire, edgeOf(v[k], v[(k + 1) % 3]));
            wire.Closed(Standard_True);
            gp_Pnt c[3] = {BRep_Tool::Pnt(vertices[v[0]]), BRep_Tool::Pnt(vertices[v[1]]), BRep_Tool::Pnt(vertices[v[2]])};
            gp_Vec u(c[0], c[1]), w(c[0], c[2]);
            gp_Pln plane(gp_Ax3(c[0], gp_Dir(u.Normalized().Crossed(w.Normalized())), gp_Dir(u)));
            BRepBuilderAPI_MakeFace face(plane, wire, Standard_True);
            if (!face.IsDone())
                throw Standard_Failure("face not made");
            builder.Add(shell, face.Face());
            faceCount++;
        };
        for (long i = 0; i < a.facetCount; i++) {
            const FacetStruct& f = a.facets[i];
            if (!vertexOk(f.vIndex[0]) || !vertexOk(f.vIndex[1]) || !vertexOk(f.vIndex[2]))
                throw Standard_Failure("facet index outside the vertices");
            add(f.vIndex[0], f.vIndex[1], f.vIndex[2]);
            if (f.vIndex[3] != -1) {
                if (!vertexOk(f.vIndex[3]))
                    throw Standard_Failure("facet index outside the vertices");
                add(f.vIndex[2], f.vIndex[3], f.vIndex[0]);
            }
        }
        shell.Closed(BRep_Tool::IsClosed(shell));
    });
    if (!built.ok() || faceCount == 0)
        return 0;
    if (KERNEL_DisplayUpcalls().showFreeMemory)
        KERNEL_DisplayUpcalls().showFreeMemory();
    std::unique_ptr<BODY> sheet(KERNEL_MakeBody(shell));
    std::vector<BODY*> healed;
    StitchOptions options;  // 0, 0, 0.001, 0, 1, no re-sheet, checked
    short status = GEI_HealBody({sheet.get()}, healed, options);
    if (status != 1) {
        for (BODY* b : healed)
            delete b;
        return 0;
    }
    BODY* body = healed.front();
    double volume = 0.0;
    outcome cleaned = KERNEL_Bracket([&] {
        // Cleaning merges the coplanar triangles into the faces they form.
        ShapeUpgrade_UnifySameDomain unify(body->data().base, Standard_True, Standard_True, Standard_False);
        unify.Build();
        KERNEL_ReplaceShape(body, unify.Shape(), AttributeMap());
        GProp_GProps props;
        BRepGProp::VolumeProperties(body->data().base, props);
        volume = props.Mass();
    });
    if (!cleaned.ok()) {
        ReportError(cleaned, target, nullptr);
        delete body;
        return 0;
    }
    GEI_AssignBody(target, body, 0);
    return volume > 0 ? 2 : 1;
}
