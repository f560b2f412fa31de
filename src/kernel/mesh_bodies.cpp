// Meshes into kernel bodies: one planar face per triangle or quadrilateral,
// triangles gathered into a sheet, a whole mesh sewn and healed into a
// closed solid, and one mesh polygon as a planar surface.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <TopoDS_Solid.hxx>
#include <GProp_GProps.hxx>
#include <Precision.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <array>
#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

#include "base/math/clamp_to_integer.h"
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

// The healer's entry point: the pipeline itself is in healing.cpp.
short GEI_HealBody(const std::vector<BODY*>& bodies, std::vector<BODY*>& result, const StitchOptions& options)
{
    if (bodies.empty())
        return 0;
    rgb_color colour;
    bool coloured = bodies.front() != nullptr && GEI_GetAcisColor(bodies.front(), false, &colour);
    // Bodies that fail the check are replaced by their faces, each a sheet
    // healed alone (or left as it is when that heal made nothing).
    std::vector<BODY*> input;
    std::vector<std::unique_ptr<BODY>> made;
    for (BODY* body : bodies) {
        if (body == nullptr)
            continue;
        if (!options.healFacesSeparately || GEI_CheckEntity(body)) {
            input.push_back(body);
            continue;
        }
        std::vector<FACE*> faces;
        api_get_faces(body, faces);
        for (FACE* face : faces) {
            TopoDS_Shape sheet = KERNEL_SubShape(face);
            std::unique_ptr<BODY> raw(KERNEL_MakeBody(sheet));
            std::vector<FACE*> rawFaces;
            api_get_faces(raw.get(), rawFaces);
            if (TopoAttributes* attr = KERNEL_Attributes(face, false))
                if (!rawFaces.empty())
                    if (TopoAttributes* to = KERNEL_Attributes(rawFaces.front(), true))
                        *to = *attr;
            BODY* healed = nullptr;
            short ok = do_hh_heal({raw.get()}, options, &healed);
            if (ok && healed != nullptr) {
                made.emplace_back(healed);
            } else {
                delete healed;
                made.push_back(std::move(raw));
            }
            input.push_back(made.back().get());
        }
    }
    if (KERNEL_UserAborted())
        return 0;
    BODY* body = nullptr;
    short done = do_hh_heal(input, options, &body);
    if (!done || body == nullptr) {
        delete body;
        return 0;
    }
    short closed = GEI_ClosedBody(body, 0);
    if (coloured)
        GEI_SetAcisColor(colour, body);
    result.push_back(body);
    if (options.volumeCheck && !KERNEL_Healer().checkedValid && !GEI_CheckEntity(body))
        return -2;
    return closed ? 1 : -1;
}

namespace {

// A closed mesh built straight into kernel topology: one vertex per welded
// corner, one edge per pair of corners that triangles share, one planar face
// per triangle, all faces in one shell. Work and memory grow with the
// triangles; nothing is searched or sewn.
struct MeshShell {
    TopoDS_Shell shell;
    long faces = 0;
    // The faces, edges and vertices in the order and orientation in which
    // TopExp::MapShapes meets them in a solid of the shell: faces as they
    // were added, each edge and vertex as the first face that holds it.
    // Each is made once, so each list holds it once.
    std::vector<TopoDS_Shape> faceList, edgeList, vertexList;
    bool closed = false;      // every side held by two faces running against each other
    bool coplanar = false;    // some neighbours lie in one plane: cleaning merges them
    double volume = 0;        // the enclosed volume, by the divergence theorem
};

// The corner each mesh vertex becomes: itself (`weld` 0), or the first
// vertex within `weld` of it.
std::vector<int> weldCorners(const KernelFacetArrays& a, double weld)
{
    std::vector<int> corner(static_cast<size_t>(a.vertexCount));
    if (weld <= 0) {
        for (long i = 0; i < a.vertexCount; i++)
            corner[i] = static_cast<int>(i);
        return corner;
    }
    // Cells of the weld size: a point's match lies in its cell or a neighbour.
    // The hash wraps around, as a hash may.
    struct CellHash {
        size_t operator()(const std::array<long long, 3>& c) const
        {
            return static_cast<size_t>(static_cast<unsigned long long>(c[0]) * 73856093ull ^
                                       static_cast<unsigned long long>(c[1]) * 19349663ull ^
                                       static_cast<unsigned long long>(c[2]) * 83492791ull);
        }
    };
    std::unordered_map<std::array<long long, 3>, std::vector<int>, CellHash> cells;
    // A damaged file's coordinate may lie beyond what a cell number holds
    // (or be no number): it takes the farthest cell before the conversion.
    // Cells that far out are far apart from any real mesh anyway.
    constexpr long long kFar = 1000000000000000LL;
    auto cell = [&](double v) { return MATHU_ClampToInteger<long long>(std::floor(v / weld), -kFar, kFar); };
    auto cellOf = [&](const DPt3D& p) { return std::array<long long, 3>{cell(p.x), cell(p.y), cell(p.z)}; };
    for (long i = 0; i < a.vertexCount; i++) {
        const DPt3D& p = a.vertices[i];
        std::array<long long, 3> c = cellOf(p);
        int found = -1;
        for (long long dx = -1; dx <= 1 && found < 0; dx++)
            for (long long dy = -1; dy <= 1 && found < 0; dy++)
                for (long long dz = -1; dz <= 1 && found < 0; dz++) {
                    auto it = cells.find({c[0] + dx, c[1] + dy, c[2] + dz});
                    if (it == cells.end())
                        continue;
                    for (int j : it->second) {
                        const DPt3D& q = a.vertices[j];
                        double d2 = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z);
                        if (d2 <= weld * weld) {
                            found = j;
                            break;
                        }
                    }
                }
        corner[i] = found >= 0 ? corner[found] : static_cast<int>(i);
        if (found < 0)
            cells[c].push_back(static_cast<int>(i));
    }
    return corner;
}

using Triangle = std::array<int, 3>;

// The mesh's triangles over their corners (a quadrilateral gives its two
// halves); degenerate and collinear ones are left out. Throws on an index
// outside the vertices.
std::vector<Triangle> trianglesOf(const KernelFacetArrays& a, const std::vector<int>& corner)
{
    std::vector<Triangle> out;
    out.reserve(static_cast<size_t>(a.facetCount));
    auto add = [&](int32_t i0, int32_t i1, int32_t i2) {
        Triangle c = {corner[i0], corner[i1], corner[i2]};
        if (c[0] == c[1] || c[1] == c[2] || c[2] == c[0] ||
            collinear(a.vertices[c[0]], a.vertices[c[1]], a.vertices[c[2]]))
            return;  // degenerate halves are skipped
        out.push_back(c);
    };
    auto vertexOk = [&](int32_t i) { return i >= 0 && i < a.vertexCount; };
    for (long i = 0; i < a.facetCount; i++) {
        const FacetStruct& f = a.facets[i];
        if (!vertexOk(f.vIndex[0]) || !vertexOk(f.vIndex[1]) || !vertexOk(f.vIndex[2]) ||
            (f.vIndex[3] != -1 && !vertexOk(f.vIndex[3])))
            throw Standard_Failure("facet index outside the vertices");
        add(f.vIndex[0], f.vIndex[1], f.vIndex[2]);
        if (f.vIndex[3] != -1)
            add(f.vIndex[2], f.vIndex[3], f.vIndex[0]);
    }
    return out;
}

uint64_t pairKey(int a, int b)
{
    return (static_cast<uint64_t>(std::min(a, b)) << 32) | static_cast<uint32_t>(std::max(a, b));
}

// Turns triangles so that neighbours run against each other along the
// sides they share, spreading from the first triangle of each connected
// piece; sides held by more than two triangles are not followed.
void orientConsistently(std::vector<Triangle>& tris)
{
    std::unordered_map<uint64_t, std::vector<int>> holders;
    holders.reserve(tris.size() * 2);
    for (size_t t = 0; t < tris.size(); t++)
        for (int k = 0; k < 3; k++)
            holders[pairKey(tris[t][k], tris[t][(k + 1) % 3])].push_back(static_cast<int>(t));
    auto runs = [&](int t, int a, int b) {
        for (int k = 0; k < 3; k++)
            if (tris[t][k] == a && tris[t][(k + 1) % 3] == b)
                return true;
        return false;
    };
    std::vector<char> seen(tris.size(), 0);
    std::vector<int> work;
    for (size_t start = 0; start < tris.size(); start++) {
        if (seen[start])
            continue;
        seen[start] = 1;
        work.push_back(static_cast<int>(start));
        while (!work.empty()) {
            int t = work.back();
            work.pop_back();
            for (int k = 0; k < 3; k++) {
                int a = tris[t][k], b = tris[t][(k + 1) % 3];
                const std::vector<int>& h = holders[pairKey(a, b)];
                if (h.size() != 2)
                    continue;
                int other = h[0] == t ? h[1] : h[0];
                if (seen[other])
                    continue;
                seen[other] = 1;
                if (runs(other, a, b))
                    std::swap(tris[other][1], tris[other][2]);  // the same way round: turn it
                work.push_back(other);
            }
        }
    }
}

struct SideUse {
    TopoDS_Edge edge;  // runs from the lower corner to the higher one
    int forward = 0, backward = 0;
    gp_Dir normal;     // of the first face that used it
};

// The sides of the triangles by their corner pairs (pairKey): an open-
// addressed table in flat arrays, made once for at most `most` sides, so
// that a side costs no allocation of its own and the sides go in one piece.
class SideTable {
public:
    explicit SideTable(size_t most)
    {
        size_t capacity = 16;
        int bits = 4;
        while (capacity < 2 * most) {  // never more than half full
            capacity <<= 1;
            bits++;
        }
        m_shift = 64 - bits;
        m_keys.assign(capacity, kEmpty);
        m_slots.resize(capacity);
        m_sides.reserve(most);
    }
    // The side of a pair, made unused when it is new.
    SideUse& at(uint64_t key)
    {
        const size_t mask = m_keys.size() - 1;
        for (size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> m_shift);; i = (i + 1) & mask) {
            if (m_keys[i] == key)
                return m_sides[m_slots[i]];
            if (m_keys[i] == kEmpty) {
                if (m_sides.size() == m_sides.capacity())
                    throw Standard_Failure("more sides than the triangles have");
                m_keys[i] = key;
                m_slots[i] = static_cast<uint32_t>(m_sides.size());
                return m_sides.emplace_back();
            }
        }
    }
    const std::vector<SideUse>& all() const { return m_sides; }

private:
    static constexpr uint64_t kEmpty = ~uint64_t(0);  // no pair of corners: corners are below 2^31
    int m_shift;
    std::vector<uint64_t> m_keys;
    std::vector<uint32_t> m_slots;
    std::vector<SideUse> m_sides;  // never reallocated: references stay good
};

// Whether two unit normals lie within 1e-9 radians of each other, as
// gp_Dir::Angle(b) < 1e-9 tells, without its arc sine: the angle is that
// small only where the cosine is high and the sine below sin(1e-9).
bool sameDirection(const gp_Dir& a, const gp_Dir& b)
{
    static const double limit = std::sin(1e-9);
    return a.Dot(b) > 0.70710678118655 && a.XYZ().Crossed(b.XYZ()).SquareModulus() < limit * limit;
}

// Builds the shell of the triangles into `out`, which is new. (The lists
// are filled in place: OCCT's maps copy every entry when assigned.)
void buildShell(const KernelFacetArrays& a, const std::vector<Triangle>& tris, MeshShell& out)
{
    BRep_Builder builder;
    builder.MakeShell(out.shell);
    const double tol = Precision::Confusion();
    std::vector<TopoDS_Vertex> vertices(static_cast<size_t>(a.vertexCount));
    out.faceList.reserve(tris.size());
    out.edgeList.reserve(tris.size() * 3 / 2 + 1);
    out.vertexList.reserve(std::min<size_t>(static_cast<size_t>(a.vertexCount), tris.size() + 2));
    // A vertex is made when the first edge that ends at it is made: that
    // edge's first visit is where the explorer meets the vertex first, in
    // the orientation the vertex has in the edge as that face holds it.
    auto vertexOf = [&](int c, TopAbs_Orientation seen) -> const TopoDS_Vertex& {
        TopoDS_Vertex& v = vertices[c];
        if (v.IsNull()) {
            const DPt3D& p = a.vertices[c];
            builder.MakeVertex(v, gp_Pnt(p.x, p.y, p.z), tol);
            out.vertexList.push_back(v.Oriented(seen));
        }
        return v;
    };
    SideTable sides(tris.size() * 3);
    auto pointOf = [&](int c) {
        const DPt3D& p = a.vertices[c];
        return gp_Pnt(p.x, p.y, p.z);
    };
    for (const Triangle& c : tris) {
        gp_Pnt p[3] = {pointOf(c[0]), pointOf(c[1]), pointOf(c[2])};
        gp_Vec u(p[0], p[1]), w(p[0], p[2]);
        gp_Vec n = u.Normalized().Crossed(w.Normalized());
        if (n.Magnitude() < 1e-12)
            continue;
        gp_Dir normal(n);
        TopoDS_Wire wire;
        builder.MakeWire(wire);
        for (int k = 0; k < 3; k++) {
            int from = c[k], to = c[(k + 1) % 3];
            SideUse& side = sides.at(pairKey(from, to));
            if (side.edge.IsNull()) {
                int lo = std::min(from, to), hi = std::max(from, to);
                gp_Pnt a0 = pointOf(lo), a1 = pointOf(hi);
                builder.MakeEdge(side.edge, new Geom_Line(a0, gp_Dir(gp_Vec(a0, a1))), tol);
                // The face holds the edge reversed when it runs from the higher corner.
                bool ahead = from < to;
                builder.Add(side.edge, vertexOf(lo, ahead ? TopAbs_FORWARD : TopAbs_REVERSED).Oriented(TopAbs_FORWARD));
                builder.Add(side.edge, vertexOf(hi, ahead ? TopAbs_REVERSED : TopAbs_FORWARD).Oriented(TopAbs_REVERSED));
                builder.Range(side.edge, 0.0, a0.Distance(a1));
                side.normal = normal;
                out.edgeList.push_back(ahead ? side.edge : side.edge.Reversed());
            } else if (!out.coplanar && sameDirection(side.normal, normal)) {
                out.coplanar = true;
            }
            (from < to ? side.forward : side.backward)++;
            builder.Add(wire, from < to ? side.edge : TopoDS::Edge(side.edge.Reversed()));
        }
        wire.Closed(Standard_True);
        TopoDS_Face face;
        builder.MakeFace(face, new Geom_Plane(gp_Ax3(p[0], normal, gp_Dir(u))), tol);
        builder.Add(face, wire);
        builder.Add(out.shell, face);
        out.faceList.push_back(face);
        out.faces++;
        // The signed volume of the tetrahedron over the origin.
        out.volume += gp_Vec(p[0].XYZ()).Dot(gp_Vec(p[1].XYZ()).Crossed(gp_Vec(p[2].XYZ()))) / 6.0;
    }
    out.closed = out.faces > 0;
    for (const SideUse& side : sides.all())
        if (side.forward != 1 || side.backward != 1) {
            out.closed = false;
            break;
        }
    out.shell.Closed(out.closed);
}

// Turns every listed shape round, as reversing the shape that holds them
// turns them.
void reverseAll(std::vector<TopoDS_Shape>& list)
{
    for (TopoDS_Shape& shape : list)
        shape.Reverse();
}

}  // namespace

short GEI_FacetToBody(EntData* mesh, EntData* target)
{
    KernelFacetArrays a;
    auto facetArrays = KERNEL_EntityUpcalls().facetArrays;
    if (mesh == nullptr || target == nullptr || facetArrays == nullptr || !facetArrays(mesh, &a))
        return 0;
    if (a.facetCount <= 0 || a.facets == nullptr || a.vertices == nullptr || a.vertexCount <= 0)
        return 0;
    StitchOptions options;  // stitch gap 0.001, no heal gap, tolerant edges, checked
    // First the corners as the mesh indexes them; then, for a mesh whose
    // neighbours repeat their corners instead of sharing them, the corners
    // welded within the stitch tolerance; last, the faces sewn by the healer.
    // Then triangles turned against their neighbours are turned back.
    std::unique_ptr<MeshShell> built;
    struct Try {
        double weld;
        bool orient;
    };
    for (Try t : {Try{0.0, false}, Try{options.maxStitchGapSize, false}, Try{options.maxStitchGapSize, true}}) {
        outcome result = KERNEL_Bracket([&] {
            std::vector<Triangle> tris = trianglesOf(a, weldCorners(a, t.weld));
            if (t.orient)
                orientConsistently(tris);
            built = std::make_unique<MeshShell>();
            buildShell(a, tris, *built);
        });
        if (!result.ok() || built == nullptr || built->faces == 0)
            return 0;
        if (built->closed)
            break;
    }
    if (KERNEL_DisplayUpcalls().showFreeMemory)
        KERNEL_DisplayUpcalls().showFreeMemory();
    BODY* body = nullptr;
    if (built->closed) {
        // Closed by construction: every side is held by two faces running
        // against each other, every face a planar triangle on its corners.
        outcome made = KERNEL_Bracket([&] {
            BRep_Builder builder;
            TopoDS_Solid solid;
            builder.MakeSolid(solid);
            builder.Add(solid, built->shell);
            TopoDS_Shape shape = solid;
            if (built->volume < 0) {
                shape.Reverse();  // inside out
                built->volume = -built->volume;
                for (std::vector<TopoDS_Shape>* list : {&built->faceList, &built->edgeList, &built->vertexList})
                    reverseAll(*list);
            }
            // Cleaning below makes the body's lists anew in any case.
            body = built->coplanar ? KERNEL_MakeBody(shape)
                                  : KERNEL_MakeBody(shape, built->faceList, built->edgeList, built->vertexList);
        });
        if (!made.ok())
            return 0;
    } else {
        std::unique_ptr<BODY> sheet(KERNEL_MakeBody(built->shell));
        std::vector<BODY*> healed;
        short status = GEI_HealBody({sheet.get()}, healed, options);
        if (status != 1) {
            for (BODY* b : healed)
                delete b;
            return 0;
        }
        body = healed.front();
        built->coplanar = true;  // unknown after sewing: let the cleaning look
        GProp_GProps props;
        if (!KERNEL_Bracket([&] { BRepGProp::VolumeProperties(body->data().base, props); }).ok()) {
            delete body;
            return 0;
        }
        built->volume = props.Mass();
    }
    if (built->coplanar) {
        outcome cleaned = KERNEL_Bracket([&] {
            // Cleaning merges the coplanar triangles into the faces they form.
            ShapeUpgrade_UnifySameDomain unify(body->data().base, Standard_True, Standard_True, Standard_False);
            unify.Build();
            KERNEL_ReplaceShape(body, unify.Shape(), AttributeMap());
        });
        if (!cleaned.ok()) {
            ReportError(cleaned, target, nullptr);
            delete body;
            return 0;
        }
    }
    GEI_AssignBody(target, body, 0);
    return built->volume > 0 ? 2 : 1;
}

KernelDrawingUpcalls& KERNEL_DrawingUpcalls()
{
    static KernelDrawingUpcalls upcalls;
    return upcalls;
}

short GEI_Hidden(ViewClass* view, short, short mode, EntData**, double)
{
    // OCCT has no mesh manager to put back after the hidden-line run: the
    // faceting reads the triangulations itself.
    const KernelDrawingUpcalls& up = KERNEL_DrawingUpcalls();
    if (up.fhlHidden == nullptr)
        return 0;
    short perspective = up.perspective ? up.perspective(view) : 0;
    return up.fhlHidden(view, mode, 0.1, perspective, nullptr, nullptr, nullptr);
}
