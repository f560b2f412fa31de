// Faceting kernel bodies for display, rendering and export: OCCT's
// incremental mesher on the body, then our own refinement: to the maximum
// edge length and the normal tolerance alone by longest-side bisection with
// Delaunay flips; with an aspect ratio as well by Delaunay refinement (flips
// held back only by folds, a node at the circumcentre of every triangle that
// breaks a limit, boundary sides with a node in their diametral circle split
// first), after merging away the mesher's nodes that crowd a neighbour; sides
// on body edges are split for every face along the edge at once, so the mesh
// of a closed body stays closed; the triangulations read out face by face
// into face records with surface normals, in model space; faces of one
// program id gathered into one record; each record's winding turned to agree
// with its normals.
#include <BRepLProp_SLProps.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <IMeshData_Status.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <Geom2d_Curve.hxx>
#include <Poly_PolygonOnTriangulation.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>

#include "base/globals.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "kernel/occt_body.h"

namespace {

// The refinement of whole bodies and that of spline faces, as the last
// SetAutoRefinement and AdjustSplineFaces left them.
struct Refinement {
    short triangulationMode = 3;  // 1 precise, 3 coarse
    double normalTolerance = 0;   // degrees
    double surfaceTolerance = 0;
    double maxEdgeLength = 0;
    double gridAspectRatio = 0;
};

bool g_facetterOn = false;
Refinement g_refine;
Refinement g_surfRefine;
bool g_splineRefined = false;

// Memory below this (bytes) refuses faceting.
constexpr unsigned long kLowMemory = 99999;

unsigned long memorySize()
{
    auto size = KERNEL_DisplayUpcalls().memorySize;
    return size ? size() : ~0ul;
}

// The limits every triangle of a refined mesh keeps; 0 switches one off.
struct Limits {
    double maxEdge = 0;      // longest side
    double aspect = 0;       // aspect ratio, see aspectOf
    double normalAngle = 0;  // radians between the surface normals at two corners
};

// The aspect ratio of a triangle: its longest side over its shortest one
// (1 for an equilateral triangle, 1.41 for a right isosceles one, the ratio
// of the sides of a grid cell for a thin cell's triangles). Infinite for a
// triangle with a side of no length.
double aspectOf(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c)
{
    double ab = a.Distance(b), bc = b.Distance(c), ca = c.Distance(a);
    double shortest = std::min({ab, bc, ca});
    return shortest > 0 ? std::max({ab, bc, ca}) / shortest : HUGE_VAL;
}

uint64_t sideKey(int a, int b)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(std::min(a, b))) << 32) |
           static_cast<uint32_t>(std::max(a, b));
}

// The points of the body's edges where a refinement split them, made once
// per edge and parameter, so that both faces at an edge take the same point.
struct EdgePoints {
    std::vector<std::unique_ptr<BRepAdaptor_Curve>> curves;  // by edge index, made when first used
    std::vector<std::map<double, gp_Pnt>> points;
    const ShapeOrder* edges = nullptr;

    gp_Pnt at(int edge, double t)
    {
        auto& known = points[edge];
        auto it = known.find(t);
        if (it != known.end())
            return it->second;
        if (!curves[edge])
            curves[edge] = std::make_unique<BRepAdaptor_Curve>(TopoDS::Edge((*edges)(edge + 1)));
        return known.emplace(t, curves[edge]->Value(t)).first->second;
    }
};

// A split one face asks of a side on a body edge: every face along that
// edge splits it at the same parameter.
struct EdgeSplit {
    int edge;
    double a, b;
    double at = NAN;  // the parameter of the split, when not the mean
    bool operator<(const EdgeSplit& o) const { return std::tie(edge, a, b) < std::tie(o.edge, o.a, o.b); }
};

// One face's triangulation being refined, in the body's base frame.
class FaceMesh {
public:
    struct Node {
        gp_Pnt p;
        gp_Pnt2d uv;
        gp_Dir n;
        bool hasNormal = false;
        // A pole (the one node of a degenerate edge): the parameter that is
        // fixed along the edge (0 u, 1 v); the other one is taken from
        // whichever node it is paired with. -1 for other nodes.
        signed char pole = -1;
        // A corner of the face narrower than any triangle within the aspect
        // ratio: the triangles there keep its angle.
        bool narrow = false;
        bool acute = false;  // a corner of the face of less than about a right angle
    };
    // One occurrence of a body edge on the face's boundary (a seam has two),
    // with its nodes by parameter.
    struct EdgeUse {
        int edge;
        Handle(Geom2d_Curve) pcurve;
        std::map<double, int> nodeAt;
    };

    FaceMesh(const TopoDS_Face& face, const Limits& limits, double minSide, double deflection)
        : m_face(face), m_surface(face, Standard_False), m_props(m_surface, 1, 1e-9), m_limits(limits),
          m_minSide(minSide), m_deflection(deflection)
    {
    }

    // Reads the mesher's triangulation of the face; false when there is none.
    bool Load(const ShapeOrder& edges)
    {
        TopLoc_Location loc;
        const Handle(Poly_Triangulation)& tri = BRep_Tool::Triangulation(m_face, loc);
        if (tri.IsNull() || tri->NbTriangles() == 0 || tri->NbNodes() == 0)
            return false;
        const gp_Trsf& t = loc.Transformation();
        m_haveUV = tri->HasUVNodes();
        // The mesher gives a pole one node for every parameter along its
        // degenerate edge; they become one node, so that the triangles
        // round the pole share their sides and can be flipped and split.
        std::vector<std::pair<gp_Pnt, int>> poles;  // position, node
        if (m_haveUV)
            for (TopExp_Explorer ex(m_face, TopAbs_EDGE); ex.More(); ex.Next())
                if (BRep_Tool::Degenerated(TopoDS::Edge(ex.Current()))) {
                    TopoDS_Vertex v1, v2;
                    TopExp::Vertices(TopoDS::Edge(ex.Current()), v1, v2);
                    if (!v1.IsNull())
                        poles.emplace_back(BRep_Tool::Pnt(v1).Transformed(loc.Transformation().Inverted()), -1);
                }
        m_nodeOf.assign(tri->NbNodes(), -1);
        m_nodes.reserve(tri->NbNodes());
        for (int i = 1; i <= tri->NbNodes(); i++) {
            Node n;
            n.p = tri->Node(i).Transformed(t);
            if (m_haveUV) {
                n.uv = tri->UVNode(i);
                n.hasNormal = normalAt(n.uv, n.n);
            }
            int* pole = nullptr;
            for (auto& [at, node] : poles)
                if (tri->Node(i).Distance(at) <= m_minSide)
                    pole = &node;
            if (pole != nullptr && *pole >= 0) {
                // Another copy of the pole: its parameters tell along which
                // parameter the degenerate edge runs.
                Node& first = m_nodes[*pole];
                first.pole = std::abs(n.uv.X() - first.uv.X()) > std::abs(n.uv.Y() - first.uv.Y()) ? 1 : 0;
                m_nodeOf[i - 1] = *pole;
                continue;
            }
            m_nodeOf[i - 1] = static_cast<int>(m_nodes.size());
            if (pole != nullptr)
                *pole = m_nodeOf[i - 1];
            m_nodes.push_back(n);
        }
        std::vector<std::array<int, 3>> read;
        read.reserve(tri->NbTriangles());
        for (int i = 1; i <= tri->NbTriangles(); i++) {
            int a, b, c;
            tri->Triangle(i).Get(a, b, c);
            a = m_nodeOf[a - 1], b = m_nodeOf[b - 1], c = m_nodeOf[c - 1];
            // A triangle with two corners at one point (at a pole) has no
            // side that another triangle needs.
            if (m_nodes[a].p.SquareDistance(m_nodes[b].p) == 0 || m_nodes[b].p.SquareDistance(m_nodes[c].p) == 0 ||
                m_nodes[c].p.SquareDistance(m_nodes[a].p) == 0)
                continue;
            read.push_back({a, b, c});
        }
        if (m_limits.aspect > 0) {
            // The nodes on the face's boundary stay where they are.
            std::vector<char> fixed(m_nodes.size(), 0);
            for (TopExp_Explorer ex(m_face, TopAbs_EDGE); ex.More(); ex.Next()) {
                const Handle(Poly_PolygonOnTriangulation)& poly =
                    BRep_Tool::PolygonOnTriangulation(TopoDS::Edge(ex.Current()), tri, loc);
                if (!poly.IsNull())
                    for (int i = 1; i <= poly->NbNodes(); i++)
                        fixed[m_nodeOf[poly->Node(i) - 1]] = 1;
            }
            for (size_t i = 0; i < m_nodes.size(); i++)
                fixed[i] = fixed[i] || m_nodes[i].pole >= 0 || !m_nodes[i].hasNormal;
            mergeCrowdedNodes(read, fixed);
        }
        m_tris.reserve(read.size());
        for (const auto& t : read)
            addTriangle(t);
        m_insertBudget = 64 * static_cast<long>(m_tris.size()) + 4096;
        // The boundary sides that lie on body edges.
        for (TopExp_Explorer ex(m_face, TopAbs_EDGE); ex.More(); ex.Next()) {
            const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
            if (BRep_Tool::Degenerated(e))
                continue;
            int index = edges.FindIndex(e) - 1;
            const Handle(Poly_PolygonOnTriangulation)& poly = BRep_Tool::PolygonOnTriangulation(e, tri, loc);
            if (index < 0 || poly.IsNull() || !poly->HasParameters())
                continue;
            // The parameter curve that runs through this polygon's nodes: on
            // a seam the two sides have one each.
            double first, last;
            Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(e, m_face, first, last);
            if (m_haveUV && BRep_Tool::IsClosed(e, m_face)) {
                Handle(Geom2d_Curve) other =
                    BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Reversed()), m_face, first, last);
                int mid = (poly->NbNodes() + 1) / 2;
                const gp_Pnt2d& uv = m_nodes[m_nodeOf[poly->Node(mid) - 1]].uv;
                double t = poly->Parameter(mid);
                if (!other.IsNull() &&
                    (pcurve.IsNull() || other->Value(t).SquareDistance(uv) < pcurve->Value(t).SquareDistance(uv)))
                    pcurve = other;
            }
            EdgeUse use{index, pcurve, {}};
            for (int i = 1; i <= poly->NbNodes(); i++)
                use.nodeAt.emplace(poly->Parameter(i), m_nodeOf[poly->Node(i) - 1]);
            m_uses.push_back(std::move(use));
            int u = static_cast<int>(m_uses.size()) - 1;
            for (int i = 1; i < poly->NbNodes(); i++)
                markBoundary(m_nodeOf[poly->Node(i) - 1], m_nodeOf[poly->Node(i + 1) - 1], u, poly->Parameter(i),
                             poly->Parameter(i + 1));
        }
        if (m_limits.aspect > 0)
            markNarrowCorners();
        return true;
    }

    // Splits the triangles that break the edge length or the normal
    // tolerance, each at the longest side of its longest-side path, in
    // rounds with the sides flipped between them towards the Delaunay
    // triangulation; a side on a body edge is not split here but asked of
    // every face along the edge. With an aspect ratio the face is refined
    // by Delaunay refinement instead (see RefineDelaunay). The number of
    // nodes added.
    long Refine(std::set<EdgeSplit>& asked, long budget)
    {
        if (m_limits.aspect > 0)
            return RefineDelaunay(asked, budget);
        long splits = 0;
        Flip();
        // Every triangle once, then in each round those that the last
        // round's splits and flips changed, with the flips made from their
        // sides only: a round costs what it changes, not the whole face.
        std::vector<int> queue(m_tris.size());
        for (size_t t = 0; t < queue.size(); t++)
            queue[t] = static_cast<int>(t);
        std::vector<char> queued(m_tris.size(), 0);
        m_changed.clear();
        m_tracking = true;
        for (int round = 0; round < 400 && budget > 0 && !queue.empty(); round++) {
            long made = 0;
            for (size_t i = 0; i < queue.size() && budget > 0 && m_insertBudget > 0; i++)
                if (breaksLimit(queue[i]) && splitTowards(queue[i], asked)) {
                    m_insertBudget--;
                    made++;
                    budget -= 2;
                }
            splits += made;
            if (made == 0)
                break;
            std::vector<uint64_t> sides;
            for (int t : m_changed)
                for (int k = 0; k < 3; k++)
                    sides.push_back(sideKey(m_tris[t][k], m_tris[t][(k + 1) % 3]));
            std::vector<int> touched;
            touched.swap(m_changed);
            Flip(std::move(sides), 20 * static_cast<long>(touched.size()) + 1000);
            touched.insert(touched.end(), m_changed.begin(), m_changed.end());
            m_changed.clear();
            queued.assign(m_tris.size(), 0);
            queue.clear();
            for (int t : touched)
                if (!queued[t]) {
                    queued[t] = 1;
                    queue.push_back(t);
                }
        }
        m_tracking = false;
        m_changed.clear();
        Flip();
        return splits;
    }

    // Delaunay refinement: the sides are flipped to the Delaunay
    // triangulation in space, held back only where a flip would fold the
    // parameters (the normal tolerance and the edge length are not kept by
    // refusing flips, which leaves thin triangles, but by refining); every
    // triangle that breaks a limit or is too thin takes a node at its
    // circumcentre, on the surface. A boundary side with a node inside its
    // diametral circle (seen from its triangle's third corner at more than a
    // right angle), or in the way of a circumcentre, is split first, for
    // every face along its edge. Where two boundary sides meet at a corner
    // too narrow for the aspect ratio, the triangles in that corner keep it.
    long RefineDelaunay(std::set<EdgeSplit>& asked, long budget)
    {
        long added = 0;
        Flip();  // new nodes flip their surroundings themselves
        // Every triangle once, then those that the new nodes changed.
        std::vector<int> queue(m_tris.size());
        for (size_t t = 0; t < queue.size(); t++)
            queue[t] = static_cast<int>(t);
        m_changed.clear();
        m_tracking = true;
        for (size_t next = 0; next < queue.size() && budget > 0 && m_insertBudget > 0; next++) {
            int t = queue[next];
            for (int k = 0; k < 3; k++) {
                int a = m_tris[t][k], b = m_tris[t][(k + 1) % 3];
                const Side& side = m_sides.at(sideKey(a, b));
                if (side.tri[1] < 0 && side.use >= 0 && encroachedSide(sideKey(a, b), t))
                    splitBoundary(a, b, asked);
            }
            if ((breaksLimit(t) || tooThin(t) || leavesSurface(t)) && insertCentre(t, asked)) {
                m_insertBudget--;
                added++;
                budget -= 2;
            }
            queue.insert(queue.end(), m_changed.begin(), m_changed.end());
            m_changed.clear();
        }
        m_tracking = false;
        Flip();
        return added;
    }

    // Splits the side between the nodes of an edge use at parameters a and
    // b, at the edge's point for their mean; false when the face has no such side.
    bool SplitEdge(const EdgeSplit& split, EdgePoints& points, bool checkOnly = false)
    {
        bool done = false;
        for (size_t u = 0; u < m_uses.size(); u++) {
            EdgeUse& use = m_uses[u];
            if (use.edge != split.edge)
                continue;
            auto ia = use.nodeAt.find(split.a), ib = use.nodeAt.find(split.b);
            if (ia == use.nodeAt.end() || ib == use.nodeAt.end() || std::next(ia) != ib)
                continue;
            auto side = m_sides.find(sideKey(ia->second, ib->second));
            if (side == m_sides.end() || side->second.use != static_cast<int>(u))
                continue;
            double t = std::isnan(split.at) ? (split.a + split.b) / 2 : split.at;
            if (checkOnly) {
                if (splitFolds(side->second, ia->second, ib->second, use.pcurve, t))
                    return true;
                continue;
            }
            Node n;
            n.p = points.at(split.edge, t);
            if (!use.pcurve.IsNull()) {
                n.uv = use.pcurve->Value(t);
                n.hasNormal = normalAt(n.uv, n.n);
            }
            int m = static_cast<int>(m_nodes.size());
            m_nodes.push_back(n);
            use.nodeAt.emplace(t, m);
            splitSide(ia->second, ib->second, m, t);
            done = true;
        }
        return done;
    }

    // The face record's nodes and facets: positions and normals in model
    // space, the winding and normals turned outwards for a reversed face.
    void Emit(const gp_Trsf& bodyTrsf, KernelFaceFacets* record, long& polygons, long& nodes)
    {
        fillMissingNormals();
        bool reversed = m_face.Orientation() == TopAbs_REVERSED;
        nodes += static_cast<long>(m_nodes.size());
        polygons += static_cast<long>(m_tris.size());
        if (KERNEL_Upcalls().showBusy && (globals == nullptr || globals->statusDisplayEnabled))
            for (size_t i = 0; i < m_nodes.size(); i++)
                KERNEL_Upcalls().showBusy();
        if (record == nullptr)
            return;
        long base = static_cast<long>(record->vertices.size());
        record->vertices.reserve(record->vertices.size() + m_nodes.size());
        record->normals.reserve(record->normals.size() + m_nodes.size());
        record->facets.reserve(record->facets.size() + m_tris.size());
        for (const Node& n : m_nodes) {
            gp_Pnt p = n.p.Transformed(bodyTrsf);
            record->vertices.emplace_back(Pt3D(p.X(), p.Y(), p.Z()));
            DPt3D normal(0.0f, 0.0f, 0.0f);
            if (n.hasNormal) {
                gp_Dir m = n.n.Transformed(bodyTrsf);
                if (reversed)
                    m.Reverse();
                normal = DPt3D(Pt3D(m.X(), m.Y(), m.Z()));
            }
            record->normals.push_back(normal);
        }
        for (const auto& t : m_tris) {
            long i0 = t[0], i1 = t[1], i2 = t[2];
            if (reversed)
                std::swap(i1, i2);  // outward winding for a reversed face
            FacetStruct f{};
            f.vIndex[0] = f.nIndex[0] = static_cast<int32_t>(base + i0);
            f.vIndex[1] = f.nIndex[1] = static_cast<int32_t>(base + i1);
            f.vIndex[2] = f.nIndex[2] = static_cast<int32_t>(base + i2);
            f.vIndex[3] = f.nIndex[3] = -1;
            record->facets.push_back(f);
        }
    }

    size_t TriangleCount() const { return m_tris.size(); }

private:
    // With an aspect ratio, the mesher's interior nodes that crowd another
    // node or the far side of one of their triangles (on free-form sheets
    // it leaves runs of them closing in on the boundary) are merged into a
    // neighbour, where that folds no triangle: the refinement could only
    // answer such a node with triangles as small as its distance.
    void mergeCrowdedNodes(std::vector<std::array<int, 3>>& tris, const std::vector<char>& fixed)
    {
        std::vector<std::vector<int>> star(m_nodes.size());
        for (size_t t = 0; t < tris.size(); t++)
            for (int v : tris[t])
                star[v].push_back(static_cast<int>(t));
        std::vector<char> dead(tris.size(), 0);
        auto alive = [&](int v) -> const std::vector<int>& {
            std::erase_if(star[v], [&](int t) { return dead[t] != 0; });
            return star[v];
        };
        // Whether triangle t with node `from` moved to `to` keeps its facing.
        auto keepsFacing = [&](const std::array<int, 3>& before, int from, int to) {
            std::array<int, 3> after = before;
            for (int& v : after)
                if (v == from)
                    v = to;
            const gp_Pnt &a = m_nodes[after[0]].p, &b = m_nodes[after[1]].p, &c = m_nodes[after[2]].p;
            gp_Vec na = gp_Vec(a, b).Crossed(gp_Vec(a, c));
            if (na.SquareMagnitude() == 0)
                return false;
            bool pole = false;
            for (int v : after)
                pole = pole || m_nodes[v].pole >= 0;
            if (m_haveUV && !pole) {
                double old = signedUV(before[0], before[1], before[2]), now = signedUV(after[0], after[1], after[2]);
                return old * now > 1e-6 * old * old;
            }
            const gp_Pnt &A = m_nodes[before[0]].p, &B = m_nodes[before[1]].p, &C = m_nodes[before[2]].p;
            return na.Dot(gp_Vec(A, B).Crossed(gp_Vec(A, C))) > 0;
        };
        auto neighbours = [&](int v) {
            std::vector<int> n;
            for (int t : star[v])
                for (int u : tris[t])
                    if (u != v && std::find(n.begin(), n.end(), u) == n.end())
                        n.push_back(u);
            return n;
        };
        bool any = false;
        for (int pass = 0; pass < 8; pass++) {
            bool merged = false;
            for (int v = 0; v < static_cast<int>(m_nodes.size()); v++) {
                if (fixed[v] || alive(v).empty())
                    continue;
                double longest = 0, nearest = HUGE_VAL;
                for (int t : star[v]) {
                    int a = -1, b = -1;
                    for (int u : tris[t])
                        if (u != v)
                            (a < 0 ? a : b) = u;
                    const gp_Pnt &P = m_nodes[v].p, &A = m_nodes[a].p, &B = m_nodes[b].p;
                    longest = std::max({longest, A.Distance(B), P.Distance(A), P.Distance(B)});
                    gp_Vec ab(A, B);
                    double height = ab.SquareMagnitude() > 0 ? ab.Crossed(gp_Vec(A, P)).Magnitude() / ab.Magnitude() : 0;
                    nearest = std::min({nearest, P.Distance(A), P.Distance(B), height});
                }
                if (nearest >= 0.05 * longest)
                    continue;
                std::vector<int> around = neighbours(v);
                std::sort(around.begin(), around.end(), [&](int x, int y) {
                    return m_nodes[v].p.SquareDistance(m_nodes[x].p) < m_nodes[v].p.SquareDistance(m_nodes[y].p);
                });
                for (int w : around) {
                    if (m_nodes[w].pole >= 0)
                        continue;
                    alive(w);
                    std::vector<int> shared, common, moved;
                    for (int t : star[v])
                        (std::find(tris[t].begin(), tris[t].end(), w) != tris[t].end() ? shared : moved).push_back(t);
                    for (int t : shared)
                        for (int u : tris[t])
                            if (u != v && u != w)
                                common.push_back(u);
                    // Only the corners of the two triangles on the merged
                    // side may neighbour both, or the mesh would fold onto itself.
                    std::vector<int> nw = neighbours(w);
                    long both = 0;
                    for (int u : around)
                        both += std::find(nw.begin(), nw.end(), u) != nw.end();
                    if (shared.size() != 2 || both != static_cast<long>(common.size()))
                        continue;
                    bool ok = true;
                    for (int t : moved)
                        ok = ok && keepsFacing(tris[t], v, w);
                    if (!ok)
                        continue;
                    for (int t : shared)
                        dead[t] = 1;
                    for (int t : moved) {
                        for (int& u : tris[t])
                            if (u == v)
                                u = w;
                        star[w].push_back(t);
                    }
                    star[v].clear();
                    merged = true;
                    break;
                }
            }
            any = any || merged;
            if (!merged)
                break;
        }
        if (!any)
            return;
        size_t kept = 0;
        for (size_t t = 0; t < tris.size(); t++)
            if (!dead[t])
                tris[kept++] = tris[t];
        tris.resize(kept);
        // The merged nodes leave the face.
        std::vector<int> renumber(m_nodes.size(), -1);
        int count = 0;
        for (size_t v = 0; v < m_nodes.size(); v++)
            if (fixed[v] || !star[v].empty()) {
                renumber[v] = count;
                m_nodes[count++] = m_nodes[v];
            }
        m_nodes.resize(count);
        for (auto& t : tris)
            for (int& v : t)
                v = renumber[v];
        for (int& v : m_nodeOf)
            v = renumber[v];
    }

    // The boundary nodes where the face's angle (the sum of its triangles'
    // angles there) is below the apex of the isosceles triangle whose base
    // is the aspect ratio's share of its legs: every triangle in such a
    // corner has at most that angle, and so a shortest side below what the
    // limit allows. So are the points where the surface has no normal (a
    // cone's apex): the normals round them turn all the way within any
    // distance, so the normal tolerance asks for a fan of narrow triangles.
    void markNarrowCorners()
    {
        std::vector<double> angle(m_nodes.size(), 0.0);
        std::vector<char> onBoundary(m_nodes.size(), 0);
        for (const auto& [key, side] : m_sides)
            if (side.tri[1] < 0)
                onBoundary[key >> 32] = onBoundary[key & 0xffffffffu] = 1;
        for (const auto& t : m_tris)
            for (int k = 0; k < 3; k++) {
                gp_Vec u(m_nodes[t[k]].p, m_nodes[t[(k + 1) % 3]].p), w(m_nodes[t[k]].p, m_nodes[t[(k + 2) % 3]].p);
                if (u.SquareMagnitude() > 0 && w.SquareMagnitude() > 0)
                    angle[t[k]] += u.Angle(w);
            }
        double narrowest = 2 * std::asin(1 / (2 * m_limits.aspect));
        for (size_t i = 0; i < m_nodes.size(); i++) {
            m_nodes[i].narrow = (onBoundary[i] && angle[i] < narrowest) || !m_nodes[i].hasNormal;
            m_nodes[i].acute = onBoundary[i] && angle[i] < 0.55 * M_PI;
        }
    }

    struct Side {
        int tri[2] = {-1, -1};
        mutable signed char bends = -1;  // whether the surface leaves the side by more than the deflection, once known
        int use = -1;  // the edge use of a boundary side on a body edge,
        double lo = 0, hi = 0;  // with the edge's parameters at its lower and higher node
    };

    void markBoundary(int a, int b, int use, double ta, double tb)
    {
        auto it = m_sides.find(sideKey(a, b));
        if (it == m_sides.end() || it->second.tri[1] >= 0)
            return;
        it->second.use = use;
        it->second.lo = a < b ? ta : tb;
        it->second.hi = a < b ? tb : ta;
    }
    double paramAt(const Side& side, int a, int b, int node) const
    {
        return node == std::min(a, b) ? side.lo : side.hi;
    }

    // One split for a triangle that breaks a limit: the longest side at the
    // end of its longest-side path, or a request for a side on a body edge.
    bool splitTowards(int t, std::set<EdgeSplit>& asked)
    {
        int cur = t;
        for (int step = 0; step < 64; step++) {
            int s0 = 0, s1 = 0;
            double len = longestSide(cur, s0, s1);
            if (len <= m_minSide)
                return false;  // as fine as it can usefully get
            const Side& side = m_sides.at(sideKey(s0, s1));
            if (side.tri[1] < 0)
                return splitBoundary(s0, s1, asked);
            int other = side.tri[0] == cur ? side.tri[1] : side.tri[0];
            int o0 = 0, o1 = 0;
            double otherLen = longestSide(other, o0, o1);
            if (otherLen > len * (1 + 1e-12) && sideKey(o0, o1) != sideKey(s0, s1)) {
                cur = other;  // the neighbour's longer side first
                continue;
            }
            splitSide(s0, s1, midpoint(s0, s1));
            return true;
        }
        return false;
    }

    // Flips interior sides until every pair of triangles meets the Delaunay
    // test in space (the angles facing the side sum to at most 180 degrees),
    // where the flip keeps the pair unfolded in the parameters, on the
    // surface within the deflection, and within the limits.
    void Flip()
    {
        std::vector<uint64_t> work;
        work.reserve(m_sides.size());
        for (const auto& [key, side] : m_sides)
            if (side.tri[1] >= 0)
                work.push_back(key);
        Flip(std::move(work), 20 * static_cast<long>(m_tris.size()) + 1000);
    }
    // The same from the given sides outwards, at most `left` tests.
    void Flip(std::vector<uint64_t> work, long left)
    {
        while (!work.empty() && left-- > 0) {
            uint64_t key = work.back();
            work.pop_back();
            auto it = m_sides.find(key);
            if (it == m_sides.end() || it->second.tri[1] < 0)
                continue;
            int a = static_cast<int>(key >> 32), b = static_cast<int>(key & 0xffffffffu);
            int t1 = it->second.tri[0], t2 = it->second.tri[1];
            // t1 runs a, b, c and t2 runs b, a, d (swap names if needed).
            if (!runs(t1, a, b))
                std::swap(t1, t2);
            if (!runs(t1, a, b) || !runs(t2, b, a))
                continue;
            int c = third(t1, a, b), d = third(t2, a, b);
            if (c == d || m_sides.count(sideKey(c, d)) != 0)
                continue;  // the new side exists already: flipping would fold the mesh
            const gp_Pnt &A = m_nodes[a].p, &B = m_nodes[b].p, &C = m_nodes[c].p, &D = m_nodes[d].p;
            gp_Vec ca(C, A), cb(C, B), da(D, A), db(D, B);
            if (ca.SquareMagnitude() == 0 || cb.SquareMagnitude() == 0 || da.SquareMagnitude() == 0 ||
                db.SquareMagnitude() == 0)
                continue;
            if (ca.Angle(cb) + da.Angle(db) <= M_PI + 1e-9)
                continue;
            if (!flipKeepsShape(a, b, c, d))
                continue;
            m_sides.erase(it);
            m_tris[t1] = {a, d, c};
            m_tris[t2] = {d, b, c};
            changed(t1);
            changed(t2);
            retarget(a, d, t2, t1);
            retarget(b, c, t1, t2);
            Side& diagonal = m_sides[sideKey(c, d)];
            diagonal.tri[0] = t1;
            diagonal.tri[1] = t2;
            for (uint64_t k : {sideKey(a, d), sideKey(d, b), sideKey(b, c), sideKey(c, a)})
                work.push_back(k);
        }
    }

    void changed(int t)
    {
        if (m_tracking)
            m_changed.push_back(t);
    }

    bool runs(int t, int a, int b) const
    {
        const auto& v = m_tris[t];
        for (int k = 0; k < 3; k++)
            if (v[k] == a && v[(k + 1) % 3] == b)
                return true;
        return false;
    }
    int third(int t, int a, int b) const
    {
        for (int v : m_tris[t])
            if (v != a && v != b)
                return v;
        return -1;
    }

    double signedUV(int a, int b, int c) const
    {
        gp_XY u = m_nodes[b].uv.XY() - m_nodes[a].uv.XY(), w = m_nodes[c].uv.XY() - m_nodes[a].uv.XY();
        return u.Crossed(w);
    }

    bool flipKeepsShape(int a, int b, int c, int d)
    {
        bool refining = m_limits.aspect > 0;  // Delaunay refinement keeps the limits by new nodes
        if (!refining && m_limits.maxEdge > 0 && m_nodes[c].p.Distance(m_nodes[d].p) > m_limits.maxEdge)
            return false;
        bool pole = m_nodes[a].pole >= 0 || m_nodes[b].pole >= 0 || m_nodes[c].pole >= 0 || m_nodes[d].pole >= 0;
        if (m_haveUV && !pole) {
            double old = signedUV(a, b, c);
            double n1 = signedUV(a, d, c), n2 = signedUV(d, b, c);
            double scale = std::abs(old) + std::abs(signedUV(b, a, d));
            if (n1 * old <= 1e-9 * scale || n2 * old <= 1e-9 * scale)
                return false;
        } else {
            // No parameters to judge by (or a pole, whose parameters are
            // many): the new triangles must face as the old pair did.
            gp_Vec before = gp_Vec(m_nodes[a].p, m_nodes[b].p).Crossed(gp_Vec(m_nodes[a].p, m_nodes[c].p));
            gp_Vec n1 = gp_Vec(m_nodes[a].p, m_nodes[d].p).Crossed(gp_Vec(m_nodes[a].p, m_nodes[c].p));
            gp_Vec n2 = gp_Vec(m_nodes[d].p, m_nodes[b].p).Crossed(gp_Vec(m_nodes[d].p, m_nodes[c].p));
            if (n1.Dot(before) <= 0 || n2.Dot(before) <= 0)
                return false;
        }
        if (refining)
            return true;
        if (m_haveUV) {
            // The new side must follow the surface as closely as the deflection asks.
            gp_Pnt2d mid((uvFrom(c, m_nodes[d].uv).XY() + uvFrom(d, m_nodes[c].uv).XY()) / 2);
            gp_Pnt chordMid((m_nodes[c].p.XYZ() + m_nodes[d].p.XYZ()) / 2);
            if (m_surface.Value(mid.X(), mid.Y()).Distance(chordMid) > m_deflection)
                return false;
        }
        if (m_limits.normalAngle > 0) {
            for (auto [p, q] : {std::pair{a, c}, std::pair{a, d}, std::pair{b, c}, std::pair{b, d}, std::pair{c, d}}) {
                const Node &P = m_nodes[p], &Q = m_nodes[q];
                if (P.hasNormal && Q.hasNormal && P.n.Angle(Q.n) > m_limits.normalAngle)
                    return false;
            }
        }
        return true;
    }

    bool normalAt(const gp_Pnt2d& uv, gp_Dir& out)
    {
        m_props.SetParameters(uv.X(), uv.Y());
        if (!m_props.IsNormalDefined())
            return false;
        out = m_props.Normal();
        return true;
    }

    void attach(int a, int b, int t)
    {
        Side& s = m_sides[sideKey(a, b)];
        if (s.tri[0] < 0)
            s.tri[0] = t;
        else
            s.tri[1] = t;
    }
    void retarget(int a, int b, int from, int to)
    {
        Side& s = m_sides.at(sideKey(a, b));
        if (s.tri[0] == from)
            s.tri[0] = to;
        else if (s.tri[1] == from)
            s.tri[1] = to;
    }
    void addTriangle(const std::array<int, 3>& t)
    {
        int index = static_cast<int>(m_tris.size());
        m_tris.push_back(t);
        for (int k = 0; k < 3; k++)
            attach(t[k], t[(k + 1) % 3], index);
    }


    // The parameters of a node as seen from a node at `other`: a pole
    // takes the free parameter from the other node.
    gp_Pnt2d uvFrom(int node, const gp_Pnt2d& other) const
    {
        const Node& n = m_nodes[node];
        if (n.pole < 0)
            return n.uv;
        return n.pole == 1 ? gp_Pnt2d(other.X(), n.uv.Y()) : gp_Pnt2d(n.uv.X(), other.Y());
    }

    bool tooThin(int t) const
    {
        const auto& v = m_tris[t];
        return m_limits.aspect > 0 && !m_nodes[v[0]].narrow && !m_nodes[v[1]].narrow && !m_nodes[v[2]].narrow &&
               aspectOf(m_nodes[v[0]].p, m_nodes[v[1]].p, m_nodes[v[2]].p) > m_limits.aspect * (1 + 1e-9);
    }

    // The centre of the circle through a triangle's corners, in space.
    bool circumcentre(int t, gp_XYZ& centre) const
    {
        const gp_XYZ& A = m_nodes[m_tris[t][0]].p.XYZ();
        gp_XYZ a = m_nodes[m_tris[t][1]].p.XYZ() - A, b = m_nodes[m_tris[t][2]].p.XYZ() - A;
        gp_XYZ axb = a.Crossed(b);
        double d = 2 * axb.SquareModulus();
        if (!(d > 0))
            return false;
        centre = A + (b * a.SquareModulus() - a * b.SquareModulus()).Crossed(axb) / d;
        return true;
    }

    // The barycentric coordinates of a point, taken into a triangle's plane.
    void barycentric(int t, const gp_XYZ& p, double w[3]) const
    {
        const gp_XYZ &A = m_nodes[m_tris[t][0]].p.XYZ(), &B = m_nodes[m_tris[t][1]].p.XYZ(),
                     &C = m_nodes[m_tris[t][2]].p.XYZ();
        gp_XYZ v0 = B - A, v1 = C - A, v2 = p - A;
        double d00 = v0.Dot(v0), d01 = v0.Dot(v1), d11 = v1.Dot(v1), d20 = v2.Dot(v0), d21 = v2.Dot(v1);
        double den = d00 * d11 - d01 * d01;
        if (!(den > 0)) {
            w[0] = 1, w[1] = w[2] = 0;
            return;
        }
        w[1] = (d11 * d20 - d01 * d21) / den;
        w[2] = (d00 * d21 - d01 * d20) / den;
        w[0] = 1 - w[1] - w[2];
    }

    // Walks from triangle t towards the point across the triangles; the
    // triangle that holds it, or -1 with the boundary side in the way in
    // (a, b), or -2 when the walk loses its way.
    int locate(int t, const gp_XYZ& p, double w[3], int& a, int& b) const
    {
        int previous = -1;
        for (int step = 0; step < 256; step++) {
            barycentric(t, p, w);
            int k = static_cast<int>(std::min_element(w, w + 3) - w);
            if (w[k] >= -1e-9)
                return t;
            int s0 = m_tris[t][(k + 1) % 3], s1 = m_tris[t][(k + 2) % 3];
            const Side& side = m_sides.at(sideKey(s0, s1));
            if (side.tri[1] < 0) {
                a = s0, b = s1;
                return -1;
            }
            int next = side.tri[0] == t ? side.tri[1] : side.tri[0];
            if (next == previous)
                return -2;
            previous = t;
            t = next;
        }
        return -2;
    }

    // The boundary side that the point lies within the sphere on, of the
    // triangles round `t` whose circumspheres hold the point; false when
    // there is none.
    bool encroached(int t, const gp_XYZ& p, int& a, int& b) const
    {
        std::vector<int> seen{t}, work{t};
        while (!work.empty() && seen.size() < 64) {
            int cur = work.back();
            work.pop_back();
            for (int k = 0; k < 3; k++) {
                int s0 = m_tris[cur][k], s1 = m_tris[cur][(k + 1) % 3];
                const Side& side = m_sides.at(sideKey(s0, s1));
                if (side.tri[1] < 0) {
                    gp_XYZ mid = (m_nodes[s0].p.XYZ() + m_nodes[s1].p.XYZ()) / 2;
                    double r2 = (m_nodes[s0].p.XYZ() - mid).SquareModulus();
                    if ((p - mid).SquareModulus() < r2) {
                        a = s0, b = s1;
                        return true;
                    }
                    continue;
                }
                int next = side.tri[0] == cur ? side.tri[1] : side.tri[0];
                if (std::find(seen.begin(), seen.end(), next) != seen.end())
                    continue;
                gp_XYZ centre;
                if (!circumcentre(next, centre))
                    continue;
                double r2 = (m_nodes[m_tris[next][0]].p.XYZ() - centre).SquareModulus();
                if ((p - centre).SquareModulus() < r2) {
                    seen.push_back(next);
                    work.push_back(next);
                }
            }
        }
        return false;
    }

    // Whether splitting a boundary side at the edge's point for parameter t
    // would fold its triangle (the edge bulging past the triangle's third
    // corner in the parameters).
    bool splitFolds(const Side& side, int a, int b, const Handle(Geom2d_Curve)& pcurve, double t) const
    {
        if (!m_haveUV || pcurve.IsNull() || side.tri[0] < 0)
            return false;
        gp_Pnt2d uv = pcurve->Value(t);
        int c = third(side.tri[0], a, b);
        gp_XY ua = uvFrom(a, m_nodes[c].uv).XY(), ub = uvFrom(b, m_nodes[c].uv).XY(), uc = uvFrom(c, uv).XY();
        double whole = (ub - ua).Crossed(uc - ua);
        double first = (uv.XY() - ua).Crossed(uc - ua), second = (ub - uv.XY()).Crossed(uc - uv.XY());
        return first * whole <= 0 || second * whole <= 0;
    }

    // Splits a boundary side in the way of a new node: one on a body edge
    // is asked of every face along the edge; others (the boundary of a face
    // without edges of its own) are left alone.
    bool splitBoundary(int a, int b, std::set<EdgeSplit>& asked)
    {
        const Side& side = m_sides.at(sideKey(a, b));
        double length = m_nodes[a].p.Distance(m_nodes[b].p);
        if (side.use < 0 || length <= 2 * (m_limits.aspect > 0 ? refineFloor() : m_minSide))
            return false;
        double ta = paramAt(side, a, b, a), tb = paramAt(side, a, b, b);
        const Handle(Geom2d_Curve)& pcurve = m_uses[side.use].pcurve;
        double t = (ta + tb) / 2;
        if (m_limits.aspect > 0 && m_nodes[a].acute != m_nodes[b].acute && m_haveUV && !pcurve.IsNull())
            t = shellSplit(m_nodes[a].acute ? a : b, m_nodes[a].acute ? ta : tb, m_nodes[a].acute ? tb : ta, length,
                           pcurve);
        // Where the edge bulges past the triangle's third corner the split
        // would fold the triangle: left alone then.
        if (splitFolds(side, a, b, pcurve, t))
            return false;
        asked.insert({m_uses[side.use].edge, std::min(ta, tb), std::max(ta, tb), t});
        return false;  // made by the caller of the faces along the edge
    }

    // The parameter at which a boundary side from a corner of less than a
    // right angle is split: at a power of two (of the model's unit) from
    // the corner, the nearest to half the side's length, so that the
    // splits along both sides of the corner keep equal distances from it
    // and stop crowding one another (concentric shells).
    double shellSplit(int corner, double from, double to, double length, const Handle(Geom2d_Curve)& pcurve) const
    {
        double want = std::exp2(std::round(std::log2(length / 2)));
        double lo = from, hi = to;
        for (int i = 0; i < 40; i++) {
            double mid = (lo + hi) / 2;
            gp_Pnt2d uv = pcurve->Value(mid);
            (m_surface.Value(uv.X(), uv.Y()).Distance(m_nodes[corner].p) < want ? lo : hi) = mid;
        }
        return (lo + hi) / 2;
    }

    // Whether the surface runs farther than the deflection from one of the
    // triangle's inner sides: without flips held back by the deflection
    // the refinement keeps it so.
    bool leavesSurface(int t) const
    {
        if (!m_haveUV)
            return false;
        for (int k = 0; k < 3; k++) {
            int a = m_tris[t][k], b = m_tris[t][(k + 1) % 3];
            const Side& side = m_sides.at(sideKey(a, b));
            if (side.tri[1] < 0 || m_nodes[a].pole >= 0 || m_nodes[b].pole >= 0)
                continue;
            if (side.bends < 0) {
                gp_Pnt2d mid((m_nodes[a].uv.XY() + m_nodes[b].uv.XY()) / 2);
                gp_Pnt chordMid((m_nodes[a].p.XYZ() + m_nodes[b].p.XYZ()) / 2);
                side.bends = m_surface.Value(mid.X(), mid.Y()).Distance(chordMid) > m_deflection;
            }
            if (side.bends > 0)
                return true;
        }
        return false;
    }

    // Whether the third corner of the boundary side's triangle lies inside
    // the side's diametral circle.
    bool encroachedSide(uint64_t key, int t) const
    {
        int a = static_cast<int>(key >> 32), b = static_cast<int>(key & 0xffffffffu);
        const gp_Pnt& C = m_nodes[third(t, a, b)].p;
        gp_Vec ca(C, m_nodes[a].p), cb(C, m_nodes[b].p);
        return ca.Dot(cb) < -1e-9 * ca.Magnitude() * cb.Magnitude();
    }

    // One step for a triangle that breaks a limit or is too thin: a node at
    // its circumcentre, on the surface, with the triangles round it flipped
    // back to Delaunay; or, when that lies outside the face or inside the
    // diametral circle of a boundary side, the split of that side is asked.
    bool insertCentre(int t, std::set<EdgeSplit>& asked)
    {
        int s0, s1;
        if (shortestSide(t, s0, s1) < refineFloor())
            return false;
        gp_XYZ centre;
        if (!circumcentre(t, centre))
            return false;
        double w[3];
        int a = -1, b = -1;
        int at = locate(t, centre, w, a, b);
        if (at == -2)
            return false;
        if (at == -1 || encroached(at, centre, a, b))
            return splitBoundary(a, b, asked);
        Node n;
        const auto v = m_tris[at];
        for (double& x : w)
            x = std::max(x, 0.0);
        // Close to a side, the node goes onto it (splitting both triangles
        // there) rather than leave a sliver beside it.
        int k = static_cast<int>(std::min_element(w, w + 3) - w);
        int onSide = -1;
        if (w[k] < 0.05) {
            const Side& side = m_sides.at(sideKey(v[(k + 1) % 3], v[(k + 2) % 3]));
            if (side.tri[1] < 0)
                return splitBoundary(v[(k + 1) % 3], v[(k + 2) % 3], asked);
            onSide = k;
            w[k] = 0;
        }
        double sum = w[0] + w[1] + w[2];
        if (m_haveUV) {
            gp_XY uv(0, 0);
            for (int k = 0; k < 3; k++) {
                // A pole corner is seen from the middle of the other two.
                gp_Pnt2d partner((m_nodes[v[(k + 1) % 3]].uv.XY() + m_nodes[v[(k + 2) % 3]].uv.XY()) / 2);
                uv += uvFrom(v[k], partner).XY() * (w[k] / sum);
            }
            n.uv = gp_Pnt2d(uv);
            n.p = m_surface.Value(uv.X(), uv.Y());
            n.hasNormal = normalAt(n.uv, n.n);
        } else {
            n.p = gp_Pnt((m_nodes[v[0]].p.XYZ() * w[0] + m_nodes[v[1]].p.XYZ() * w[1] + m_nodes[v[2]].p.XYZ() * w[2]) / sum);
        }
        // The circle of a triangle of a Delaunay mesh holds no node, so the
        // new node is about as far from every node as from the triangle's
        // corners; much nearer (the surface bending away from the triangle's
        // plane) it would only crowd its neighbour.
        double radius = m_nodes[m_tris[t][0]].p.Distance(gp_Pnt(centre));
        for (int k = 0; k < 3; k++)
            if (n.p.Distance(m_nodes[v[k]].p) <= std::max(2 * m_minSide, 0.25 * radius))
                return false;
        int m = static_cast<int>(m_nodes.size());
        m_nodes.push_back(n);
        if (onSide >= 0) {
            int a = v[(onSide + 1) % 3], b = v[(onSide + 2) % 3], c = v[onSide];
            const Side& side = m_sides.at(sideKey(a, b));
            int d = third(side.tri[0] == at ? side.tri[1] : side.tri[0], a, b);
            splitSide(a, b, m);
            Flip({sideKey(a, c), sideKey(c, b), sideKey(a, d), sideKey(d, b)}, 4096);
            return true;
        }
        // One triangle into three round the new node.
        int t2 = static_cast<int>(m_tris.size()), t3 = t2 + 1;
        m_tris[at] = {v[0], v[1], m};
        m_tris.push_back({v[1], v[2], m});
        m_tris.push_back({v[2], v[0], m});
        changed(at);
        changed(t2);
        changed(t3);
        retarget(v[1], v[2], at, t2);
        retarget(v[2], v[0], at, t3);
        attach(v[0], m, at);
        attach(v[1], m, at);
        attach(v[1], m, t2);
        attach(v[2], m, t2);
        attach(v[2], m, t3);
        attach(v[0], m, t3);
        Flip({sideKey(v[0], v[1]), sideKey(v[1], v[2]), sideKey(v[2], v[0])}, 4096);
        return true;
    }

    // Delaunay refinement makes no side shorter than this: where boundary
    // sides meet at a corner narrower than a right angle, the splits of one
    // can crowd the other without end.
    double refineFloor() const { return 10 * m_minSide; }

    double shortestSide(int t, int& a, int& b) const
    {
        double best = HUGE_VAL;
        for (int k = 0; k < 3; k++) {
            int i = m_tris[t][k], j = m_tris[t][(k + 1) % 3];
            double d = m_nodes[i].p.Distance(m_nodes[j].p);
            if (d < best) {
                best = d;
                a = i;
                b = j;
            }
        }
        return best;
    }

    double longestSide(int t, int& a, int& b) const
    {
        double best = -1;
        for (int k = 0; k < 3; k++) {
            int i = m_tris[t][k], j = m_tris[t][(k + 1) % 3];
            double d = m_nodes[i].p.Distance(m_nodes[j].p);
            if (d > best) {
                best = d;
                a = i;
                b = j;
            }
        }
        return best;
    }

    bool breaksLimit(int t) const
    {
        const Node &a = m_nodes[m_tris[t][0]], &b = m_nodes[m_tris[t][1]], &c = m_nodes[m_tris[t][2]];
        if (m_limits.maxEdge > 0 &&
            std::max({a.p.Distance(b.p), b.p.Distance(c.p), c.p.Distance(a.p)}) > m_limits.maxEdge * (1 + 1e-9))
            return true;
        if (m_limits.normalAngle > 0) {
            // The surface normals at the corners, and the triangle's own
            // normal against them, within the angle. A side whose normals
            // bend by more than the angle over less than the bend (in
            // radians) times the surface tolerance turns on a radius the
            // tolerance cannot show: the normal jumps there (at a crease,
            // or a fold where the surface turns back), no size of triangle
            // meets the angle across it, and splitting would only run on to
            // the refinement's caps. A triangle across such a jump is left.
            const Node* corner[3] = {&a, &b, &c};
            bool jumps = false;
            for (int k = 0; k < 3; k++) {
                const Node *p = corner[k], *q = corner[(k + 1) % 3];
                if (!p->hasNormal || !q->hasNormal)
                    continue;
                double bend = p->n.Angle(q->n);
                if (bend <= m_limits.normalAngle)
                    continue;
                if (p->p.Distance(q->p) > bend * m_deflection)
                    return true;
                jumps = true;
            }
            if (jumps)
                return false;
            gp_Vec w = gp_Vec(a.p, b.p).Crossed(gp_Vec(a.p, c.p));
            if (w.SquareMagnitude() > 0)
                for (const Node* p : corner)
                    if (p->hasNormal) {
                        double angle = gp_Vec(p->n).Angle(w);
                        if (std::min(angle, M_PI - angle) > m_limits.normalAngle)
                            return true;
                    }
        }
        return false;
    }

    // A new node on the surface halfway between two nodes (in the
    // parameters), or on the chord without parameters.
    int midpoint(int a, int b)
    {
        Node n;
        if (m_haveUV) {
            n.uv = gp_Pnt2d((uvFrom(a, m_nodes[b].uv).XY() + uvFrom(b, m_nodes[a].uv).XY()) / 2);
            n.p = m_surface.Value(n.uv.X(), n.uv.Y());
            n.hasNormal = normalAt(n.uv, n.n);
        } else {
            n.p = gp_Pnt((m_nodes[a].p.XYZ() + m_nodes[b].p.XYZ()) / 2);
        }
        m_nodes.push_back(n);
        return static_cast<int>(m_nodes.size()) - 1;
    }

    // Bisects the side (a, b) at node m, with both triangles that hold it.
    void splitSide(int a, int b, int m, double tm = 0)
    {
        auto it = m_sides.find(sideKey(a, b));
        Side old = it->second;
        m_sides.erase(it);
        for (int t : old.tri) {
            if (t < 0)
                continue;
            // Rotate so that the triangle runs u, v, w with {u, v} = {a, b}.
            std::array<int, 3> tri = m_tris[t];
            int k = 0;
            while (!((tri[k] == a && tri[(k + 1) % 3] == b) || (tri[k] == b && tri[(k + 1) % 3] == a)))
                k++;
            int u = tri[k], v = tri[(k + 1) % 3], w = tri[(k + 2) % 3];
            int second = static_cast<int>(m_tris.size());
            m_tris[t] = {u, m, w};
            m_tris.push_back({m, v, w});
            changed(t);
            changed(second);
            retarget(v, w, t, second);
            attach(u, m, t);
            attach(m, v, second);
            attach(m, w, t);
            attach(m, w, second);
        }
        if (old.use >= 0) {
            double ta = a < b ? old.lo : old.hi, tb = a < b ? old.hi : old.lo;
            markBoundary(a, m, old.use, ta, tm);
            markBoundary(m, b, old.use, tm, tb);
        }
    }

    // Nodes where the surface has no normal (a pole, an apex) take the mean
    // of the facet normals around them.
    void fillMissingNormals()
    {
        std::vector<gp_XYZ> sum;
        for (const Node& n : m_nodes)
            if (!n.hasNormal) {
                sum.assign(m_nodes.size(), gp_XYZ(0, 0, 0));
                break;
            }
        if (sum.empty())
            return;
        for (const auto& t : m_tris) {
            gp_XYZ w = gp_Vec(m_nodes[t[0]].p, m_nodes[t[1]].p).Crossed(gp_Vec(m_nodes[t[0]].p, m_nodes[t[2]].p)).XYZ();
            for (int k = 0; k < 3; k++)
                if (!m_nodes[t[k]].hasNormal)
                    sum[t[k]] += w;
        }
        for (size_t i = 0; i < m_nodes.size(); i++)
            if (!m_nodes[i].hasNormal && sum[i].Modulus() > 0) {
                // The winding follows the surface's own parameters, as its normals do.
                m_nodes[i].n = gp_Dir(sum[i]);
                m_nodes[i].hasNormal = true;
            }
    }

    TopoDS_Face m_face;
    BRepAdaptor_Surface m_surface;
    BRepLProp_SLProps m_props;
    Limits m_limits;
    double m_minSide;
    double m_deflection;
    long m_insertBudget = 0;
    // The triangles that flips and new nodes changed, while the Delaunay
    // refinement follows them.
    bool m_tracking = false;
    std::vector<int> m_changed;  // nodes the refinement may still add to the face, so that it ends
    std::vector<int> m_nodeOf;  // the node of each of the mesher's nodes
    bool m_haveUV = false;
    std::vector<Node> m_nodes;
    std::vector<std::array<int, 3>> m_tris;
    std::unordered_map<uint64_t, Side> m_sides;
    std::vector<EdgeUse> m_uses;
};

// Aspect ratio limits below this ask for triangles with no angle under about
// 30 degrees, beyond what Delaunay refinement reaches everywhere: it would run
// on to its caps (hundreds of thousands of triangles on a small face at 1.5).
constexpr double kMinAspect = 2.0;

bool isSplineFace(const TopoDS_Face& face)
{
    GeomAbs_SurfaceType type = BRepAdaptor_Surface(face, Standard_False).GetType();
    return type == GeomAbs_BSplineSurface || type == GeomAbs_BezierSurface;
}

// At most this many triangles of one body come out of the refinement.
constexpr long kMaxRefinedTriangles = 4000000;

// Refines the meshed faces of a body together: sides on body edges are split
// for every face along the edge at once, so the faces still meet without a
// gap or a hanging node. Returns the face meshes in the body's face order
// (null where a face has no triangulation).
std::vector<std::unique_ptr<FaceMesh>> refineBody(const BODY::Data& d, const std::vector<Limits>& limits,
                                                  double minSide, double deflection)
{
    std::vector<std::unique_ptr<FaceMesh>> faces(d.faces.Extent());
    std::vector<std::vector<int>> facesOfEdge(d.edges.Extent());
    bool any = false;
    long total = 0;
    for (int i = 1; i <= d.faces.Extent(); i++) {
        auto mesh = std::make_unique<FaceMesh>(TopoDS::Face(d.faces(i)), limits[i - 1], minSide, deflection);
        if (!mesh->Load(d.edges))
            continue;
        total += static_cast<long>(mesh->TriangleCount());
        const Limits& l = limits[i - 1];
        any = any || l.maxEdge > 0 || l.aspect > 0 || l.normalAngle > 0;
        for (TopExp_Explorer ex(d.faces(i), TopAbs_EDGE); ex.More(); ex.Next()) {
            int e = d.edges.FindIndex(ex.Current()) - 1;
            if (e >= 0 && (facesOfEdge[e].empty() || facesOfEdge[e].back() != i - 1))
                facesOfEdge[e].push_back(i - 1);
        }
        faces[i - 1] = std::move(mesh);
    }
    if (!any)
        return faces;
    EdgePoints points;
    points.edges = &d.edges;
    points.curves.resize(d.edges.Extent());
    points.points.resize(d.edges.Extent());
    for (int pass = 0; pass < 200; pass++) {
        std::set<EdgeSplit> asked;
        long splits = 0;
        for (auto& f : faces)
            if (f) {
                long before = static_cast<long>(f->TriangleCount());
                splits += f->Refine(asked, kMaxRefinedTriangles - total);
                total += static_cast<long>(f->TriangleCount()) - before;
            }
        for (const EdgeSplit& split : asked) {
            // Made in every face along the edge or in none: a split that
            // would fold a triangle of one of them is dropped.
            bool folds = false;
            for (int fi : facesOfEdge[split.edge])
                folds = folds || (faces[fi] && faces[fi]->SplitEdge(split, points, true));
            if (folds)
                continue;
            for (int fi : facesOfEdge[split.edge])
                if (faces[fi]) {
                    long before = static_cast<long>(faces[fi]->TriangleCount());
                    if (faces[fi]->SplitEdge(split, points))
                        splits++;
                    total += static_cast<long>(faces[fi]->TriangleCount()) - before;
                }
        }
        if (splits == 0 || total >= kMaxRefinedTriangles)
            break;
    }
    return faces;
}

double boxDiagonal(const TopoDS_Shape& shape)
{
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    if (box.IsVoid())
        return 0.0;
    return std::sqrt(box.SquareExtent());
}

}  // namespace

short GEI_InitFacetter(short on)
{
    if (on) {
        g_facetterOn = true;
        g_refine = Refinement{};
        g_surfRefine = Refinement{};
    } else if (g_facetterOn) {
        g_facetterOn = false;
        g_refine = Refinement{};
    }
    return 1;
}

short SetAutoRefinement(BODY* body, const double* params, short precise)
{
    double given = params ? params[3] : 0.0;
    Refinement r;
    r.normalTolerance = params ? params[2] : 0.0;
    if (!precise) {
        r.triangulationMode = 3;
    } else {
        r.triangulationMode = 1;
        r.surfaceTolerance = params ? params[1] : 0.0;
        r.gridAspectRatio = params ? params[0] : 0.0;
        double length = given;
        if (length < 0)
            length = 0;
        else if (length > 0)
            length = std::max(length, 0.01);
        // Body transforms are rigid (scales rewrite the geometry), so the
        // factor is 1 unless a caller left one in.
        if (body != nullptr && length > 0) {
            double s = body->data().trsf.ScaleFactor();
            if (s != 0)
                length /= std::abs(s);
        }
        r.maxEdgeLength = length;
    }
    g_refine = r;
    g_splineRefined = false;
    if (given > 0)
        AdjustSplineFaces(body, given, r.normalTolerance, precise);
    return 1;
}

// Spline faces take the body's own (clamped and scaled) maximum edge length,
// so that their facets meet those of their neighbours.
short AdjustSplineFaces(BODY* body, double, double normalTolerance, short precise)
{
    if (body == nullptr)
        return 1;
    g_surfRefine.normalTolerance = normalTolerance;
    g_surfRefine.maxEdgeLength = g_refine.maxEdgeLength;
    g_surfRefine.triangulationMode = precise ? 1 : 3;
    g_splineRefined = true;
    return 1;
}

DPt3D GetNormal(long& index, long& bound, DPt3D* normals)
{
    if (normals == nullptr || index < 0 || index >= bound)
        return DPt3D(0.0f, 0.0f, 0.0f);
    DPt3D& n = normals[index];
    if (index + 1 < bound && std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z) < 1e-5f)
        n = normals[index + 1];
    // The repaired value: the orientation test must not judge on a zero normal.
    return n;
}

void KERNEL_OrientFacets(KernelFaceFacets& face)
{
    long n = static_cast<long>(face.facets.size());
    long nv = static_cast<long>(face.vertices.size());
    long bound = static_cast<long>(face.normals.size());
    if (n == 0 || nv == 0 || bound == 0)
        return;
    auto corner = [&](const FacetStruct& f, int c, Pt3D& p) {
        long i = f.vIndex[c];
        if (i < 0 || i >= nv)
            return false;
        p = Pt3D(face.vertices[i]);
        return true;
    };
    auto unit = [](Pt3D v) { return v.normal(); };
    auto dotOf = [](const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    auto inRange = [](double c) { return c > 0.1 && c <= 0.5; };
    long reference = -1;
    DPt3D refNormals[3];
    for (long i = 0; i < n && reference < 0; i++) {
        const FacetStruct& f = face.facets[i];
        for (int c = 0; c < 3; c++) {
            long idx = f.nIndex[c];
            refNormals[c] = GetNormal(idx, bound, face.normals.data());
        }
        Pt3D p0, p1, p2;
        if (!corner(f, 0, p0) || !corner(f, 1, p1) || !corner(f, 2, p2))
            continue;
        Pt3D u01 = unit(p1 - p0), u02 = unit(p2 - p0), u12 = unit(p2 - p1), u20 = unit(p0 - p2);
        double c0 = dotOf(u01, u02), c1 = dotOf(u01, u12), c2 = dotOf(u12, u20);
        if (inRange(c0) + inRange(c1) + inRange(c2) >= 2)
            reference = i;
    }
    if (reference < 0) {
        reference = n / 2;
        for (int c = 0; c < 3; c++) {
            long idx = face.facets[reference].nIndex[c];
            refNormals[c] = GetNormal(idx, bound, face.normals.data());
        }
    }
    const FacetStruct& f = face.facets[reference];
    Pt3D p0, p1, p2;
    if (!corner(f, 0, p0) || !corner(f, 1, p1) || !corner(f, 2, p2))
        return;
    Pt3D t = V3TriNormal(p0, p1, p2);
    DPt3D sum = refNormals[0] + refNormals[1] + refNormals[2];
    Pt3D a = Pt3D(sum.x / 3.0, sum.y / 3.0, sum.z / 3.0).normal();
    double dot = dotOf(t, a);
    if (!(dot < 0.0))
        return;  // agrees, or cannot tell
    for (FacetStruct& g : face.facets) {
        std::swap(g.vIndex[0], g.vIndex[2]);
        std::swap(g.nIndex[0], g.nIndex[2]);
    }
}

long GEI_FacetBody(BODY* body, const double* params, short precise, std::vector<KernelFaceFacets>* out,
                   long* nodeCount, outcome* failure)
{
    if (nodeCount)
        *nodeCount = 0;
    if (failure)
        *failure = outcome{};
    if (body == nullptr)
        return 0;
    SetAutoRefinement(body, params, precise);
    const Refinement r = g_refine;
    long polygons = 0, nodes = 0;
    BODY::Data& d = body->data();
    std::unordered_map<long, size_t> recordOf;
    std::vector<KernelFaceFacets> records;
    outcome result = KERNEL_Bracket([&] {
        if (d.base.IsNull())
            return;
        // Deflection: the surface tolerance, else a share of the body's size;
        // angle: the normal tolerance, inside faces as on their edges.
        double diagonal = boxDiagonal(d.base);
        IMeshTools_Parameters mp;
        mp.Deflection = r.surfaceTolerance > 0 ? r.surfaceTolerance : std::max(diagonal * 0.002, 1e-6);
        mp.Angle = (r.normalTolerance > 0 ? r.normalTolerance : 20.0) * M_PI / 180.0;
        mp.AngleInterior = mp.Angle;
        mp.InParallel = Standard_False;
        mp.Relative = Standard_False;
        BRepMesh_IncrementalMesh mesher(d.base, mp, KERNEL_Progress());
        if (GEI_InterruptPending())
            return;
        if (!mesher.IsDone())
            throw Standard_Failure("the mesher did not finish");
        // Faces the mesher could not facet make the run a failure, not a
        // mesh with holes.
        if (mesher.GetStatusFlags() & IMeshData_Failure) {
            BRepTools::Clean(d.base);
            throw Standard_Failure("some faces could not be faceted");
        }
        // The limits of each face: spline faces take those of the spline
        // refinement, the others the body's.
        std::vector<Limits> limits(d.faces.Extent());
        for (int i = 1; i <= d.faces.Extent(); i++) {
            const Refinement& own = g_splineRefined && isSplineFace(TopoDS::Face(d.faces(i))) ? g_surfRefine : r;
            Limits& l = limits[i - 1];
            l.maxEdge = own.triangulationMode == 1 ? own.maxEdgeLength : 0;
            l.aspect = r.triangulationMode == 1 && r.gridAspectRatio > 0 ? std::max(r.gridAspectRatio, kMinAspect) : 0;
            l.normalAngle = own.normalTolerance > 0 ? own.normalTolerance * M_PI / 180.0 : 0;
        }
        std::vector<std::unique_ptr<FaceMesh>> meshes = refineBody(d, limits, std::max(diagonal, 1e-9) * 1e-6, mp.Deflection);
        for (int i = 1; i <= d.faces.Extent(); i++) {
            if (!meshes[i - 1])
                continue;  // a face that announces nothing adds nothing
            long id = GEI_GetId(d.faceHandles[i - 1].get());
            KernelFaceFacets* record = nullptr;
            if (out != nullptr) {
                // Faces sharing an id share a record: the second appends to it.
                auto it = recordOf.find(id);
                if (it == recordOf.end()) {
                    it = recordOf.emplace(id, records.size()).first;
                    records.emplace_back();
                    records.back().faceId = id;
                }
                record = &records[it->second];
            }
            meshes[i - 1]->Emit(d.trsf, record, polygons, nodes);
        }
        // The mesher's own triangulations are not kept on the body.
        BRepTools::Clean(d.base);
    });
    if (!result.ok()) {
        if (failure)
            *failure = result;
        return 0;
    }
    if (!d.faces.IsEmpty() && polygons == 0) {
        // Faces, yet the mesher made no triangle of any: a failure, not an empty mesh.
        if (failure)
            *failure = outcome{KERR_NOT_DONE, "no face could be faceted"};
        return 0;
    }
    if (out != nullptr) {
        for (KernelFaceFacets& rec : records)
            if (!rec.facets.empty())
                KERNEL_OrientFacets(rec);
        std::erase_if(records, [](const KernelFaceFacets& rec) { return rec.facets.empty(); });
        *out = std::move(records);
    }
    if (nodeCount)
        *nodeCount = nodes;
    return polygons;
}

namespace {

// The negation of normals for a solid whose normals are reversed; only
// GEI_EntityMesh knows the target, so it rewrites the records afterwards.
void negateNormals(std::vector<KernelFaceFacets>& records)
{
    for (KernelFaceFacets& rec : records)
        for (DPt3D& n : rec.normals)
            n.negate();
}

}  // namespace

long GEI_EntityMesh(EntData* entity, double* params, short countOnly, short precise, long* nodeCount)
{
    if (nodeCount)
        *nodeCount = 0;
    if (memorySize() <= kLowMemory)
        return 0;
    ENTITY* e = GEI_GetEntity(entity);
    if (e == nullptr || e->Kind() != KernelKind::Body)
        return 0;
    auto* body = static_cast<BODY*>(e);
    auto facetTarget = KERNEL_EntityUpcalls().facetTarget;
    KernelFacetTarget* target = facetTarget ? facetTarget(entity) : nullptr;
    if (target != nullptr && target->UsePreciseFacets())
        precise = 1;
    if (target != nullptr)
        target->FreeFacets();
    if (!g_facetterOn)
        return 0;
    std::vector<KernelFaceFacets> records;
    long nodes = 0;
    outcome failure;
    // Counting needs no target; storing does.
    bool storing = !countOnly;
    long polygons = GEI_FacetBody(body, params, precise, storing && target ? &records : nullptr, &nodes, &failure);
    short code = globals ? globals->errorCode : 0;
    if (!failure.ok()) {
        if (code != -100 && code != 333 && failure.err != KERR_INTERRUPTED) {
            ReportError(failure, entity, nullptr);
            if (target)
                target->FacetingFailed();
        }
        return 0;
    }
    if (code == 333 || code == -100)
        return 0;
    bool meshError = false;
    if (storing) {
        if (target == nullptr) {
            meshError = true;  // neither a solid nor a surface: nowhere to store
        } else {
            if (target->ReversedNormals())
                negateNormals(records);
            for (KernelFaceFacets& rec : records)
                if (!target->StoreFace(std::move(rec))) {
                    meshError = true;
                    break;
                }
        }
        if (!meshError && KERNEL_DisplayUpcalls().showFreeMemory)
            KERNEL_DisplayUpcalls().showFreeMemory();
    }
    if (meshError) {
        if (globals)
            globals->errorCode = -100;
        if (target)
            target->FreeFacets();  // no half-stored list
        return 0;
    }
    if (nodeCount)
        *nodeCount = nodes;
    return polygons;
}

long GEI_WriteRAWFacets(const qozList& entities, FILE* file, long* bodyCount)
{
    if (file == nullptr)
        return 0;
    long total = 0, bodies = 0;
    std::vector<std::pair<long, std::vector<KernelFaceFacets>>> all;
    for (long i = 0; i < entities.Count(); i++) {
        auto* entity = static_cast<EntData*>(entities.Data(i));
        ENTITY* e = GEI_GetEntity(entity);
        if (e == nullptr || e->Kind() != KernelKind::Body)
            continue;
        std::vector<KernelFaceFacets> records;
        total += GEI_FacetBody(static_cast<BODY*>(e), nullptr, 0, &records, nullptr);
        all.emplace_back(bodies++, std::move(records));
    }
    if (bodies == 0)
        return total;
    if (bodyCount)
        *bodyCount = bodies;
    // One block per body: its faces, each with its vertices (position and
    // normal) and its triangles as indices into them.
    std::fprintf(file, "KESTRO RAW FACETS 1\nbodies %ld\n", bodies);
    for (auto& [index, records] : all) {
        std::fprintf(file, "body %ld faces %zu\n", index, records.size());
        for (const KernelFaceFacets& rec : records) {
            std::fprintf(file, "face %ld vertices %zu facets %zu\n", rec.faceId, rec.vertices.size(),
                         rec.facets.size());
            for (size_t v = 0; v < rec.vertices.size(); v++)
                std::fprintf(file, "%.9g %.9g %.9g %.6g %.6g %.6g\n", rec.vertices[v].x, rec.vertices[v].y,
                             rec.vertices[v].z, rec.normals[v].x, rec.normals[v].y, rec.normals[v].z);
            for (const FacetStruct& f : rec.facets)
                std::fprintf(file, "%d %d %d\n", f.vIndex[0], f.vIndex[1], f.vIndex[2]);
        }
    }
    return total;
}
