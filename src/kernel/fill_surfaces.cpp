// Surfaces made from the edges and wires of other entities: a fill closing a
// ring of edges through a centre point, a branched skin, the loft and the
// edge blend of a blend surface, the cover of a body's edge loop, and the
// stitching of surfaces into one body.
//
// The kernel has no tangency-weighted loft and no branched skin: a loft of
// two sections tangent to their faces is our own cubic blend between them,
// its tangents across the edges weighted by the end factors; lofts through
// more sections are smooth skins, which follow neither the switches nor the
// factors. A branched skin cuts the main chain's last section into one
// piece per branch and skins each branch from its piece.
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_IntCS.hxx>
#include <Geom_Plane.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <gp_Ax2.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepOffsetAPI_MakeFilling.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom2d_Curve.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRep_Tool.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <ShapeFix_Face.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "kernel/occt_body.h"
#include "kernel/surface_records.h"

namespace {

KernelSurfaceBlock* blockOf(EntData* surface)
{
    auto slot = KERNEL_FeatureFields().surfaceBlock;
    return surface && slot ? slot(surface) : nullptr;
}

EntData* entityAt(qozList* list, long i) { return static_cast<EntData*>(list->Data(i)); }

// Bodies a surface operation made or copied, deleted with it.
struct OwnedBodies {
    std::vector<std::unique_ptr<BODY>> bodies;
    BODY* Take(BODY* body)
    {
        if (body)
            bodies.emplace_back(body);
        return body;
    }
};

// A new double-sided sheet body over a shape.
BODY* sheetBody(const TopoDS_Shape& shape)
{
    BODY* body = KERNEL_MakeBody(shape);
    GEI_SetDoubleSided(body, true);
    return body;
}

// The wire of a section's wire body; throws when it has none.
TopoDS_Wire sectionWire(BODY* body)
{
    TopoDS_Wire wire = KERNEL_BodyWire(body);
    if (wire.IsNull())
        throw Standard_Failure("a section has no edges");
    return wire;
}

// A smooth skin through the wires in order. With `matchEdges` the loft
// matches the wires' edges by closeness, for wires whose edge counts differ
// (the pieces of a cut section and the branch sections).
TopoDS_Shape skin(const std::vector<TopoDS_Wire>& wires, bool matchEdges = false)
{
    BRepOffsetAPI_ThruSections loft(Standard_False, Standard_False);
    loft.CheckCompatibility(matchEdges ? Standard_True : Standard_False);
    for (const TopoDS_Wire& w : wires)
        loft.AddWire(w);
    loft.Build(KERNEL_Progress());
    if (!loft.IsDone())
        throw Standard_Failure("the skin through the sections failed");
    return loft.Shape();
}

// One section of a loft: an edge in model space, the face it bounds (may
// be null) and whether the loft leaves it tangent to that face.
struct LoftSection {
    TopoDS_Edge edge;
    TopoDS_Face face;
    bool tangent = false;
};

// The face of `edge`'s body that the edge bounds, when it bounds one.
TopoDS_Face faceOfEdge(EDGE* edge)
{
    std::vector<FACE*> faces;
    if (edge == nullptr || !api_get_faces(edge, faces).ok() || faces.empty())
        return TopoDS_Face();
    return TopoDS::Face(KERNEL_SubShape(faces.front()));
}

// One section's curve run from fraction 0 to 1, and the direction across it
// out of its face (zero without a face).
struct SectionCurve {
    BRepAdaptor_Curve curve;
    double first = 0, last = 0;
    bool reversed = false;
    TopoDS_Face face;
    TopoDS_Edge inFace;  // the edge as the face's wire holds it
    double Param(double s) const { return reversed ? last - s * (last - first) : first + s * (last - first); }
    gp_Pnt Point(double s) const { return curve.Value(Param(s)); }

    explicit SectionCurve(const LoftSection& section) : curve(section.edge)
    {
        first = curve.FirstParameter(), last = curve.LastParameter();
        if (section.tangent && !section.face.IsNull()) {
            TopoDS_Face forward = TopoDS::Face(section.face.Oriented(TopAbs_FORWARD));
            for (TopExp_Explorer e(forward, TopAbs_EDGE); e.More(); e.Next())
                if (e.Current().IsSame(section.edge))
                    inFace = TopoDS::Edge(e.Current()), face = forward;
        }
    }
    // The unit direction in the face's tangent plane, across the edge and
    // out of the face; zero when the section is not tangent to a face.
    gp_Vec Outward(double s) const
    {
        if (face.IsNull())
            return gp_Vec(0, 0, 0);
        double f, l;
        Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(inFace, face, f, l);
        if (pcurve.IsNull())
            return gp_Vec(0, 0, 0);
        const double t = Param(s);
        gp_Pnt2d uv;
        gp_Vec2d along;
        pcurve->D1(t, uv, along);
        if (inFace.Orientation() == TopAbs_REVERSED)
            along.Reverse();
        // The face lies on the left of its edges in parameter space.
        const gp_Vec2d inward(-along.Y(), along.X());
        gp_Pnt p;
        gp_Vec su, sv;
        BRepAdaptor_Surface(face, Standard_False).D1(uv.X(), uv.Y(), p, su, sv);
        gp_Vec out = -(su * inward.X() + sv * inward.Y());
        return out.Magnitude() < 1e-12 ? gp_Vec(0, 0, 0) : out.Normalized();
    }
};

// A blend between two sections that leaves each tangent to its face where
// asked (else heading straight for the other section), the tangents
// weighted by the factors: the cubic Hermite blend between the two curves,
// interpolated through a grid of its points.
TopoDS_Shape hermiteBlend(const LoftSection& a, const LoftSection& b, double factorA, double factorB)
{
    SectionCurve ca(a), cb(b);
    // Run the second curve the way of the first: its nearer ends meet.
    const gp_Pnt a0 = ca.Point(0), a1 = ca.Point(1);
    if (a0.Distance(cb.Point(1)) + a1.Distance(cb.Point(0)) < a0.Distance(cb.Point(0)) + a1.Distance(cb.Point(1)))
        cb.reversed = true;
    const double span = ca.Point(0.5).Distance(cb.Point(0.5));
    const double ma = (factorA > 0 ? factorA : 1.0) * span, mb = (factorB > 0 ? factorB : 1.0) * span;
    constexpr int kAlong = 24, kAcross = 12;
    TColgp_Array2OfPnt grid(1, kAlong + 1, 1, kAcross + 1);
    for (int i = 0; i <= kAlong; i++) {
        const double s = double(i) / kAlong;
        const gp_Pnt p = ca.Point(s), q = cb.Point(s);
        const gp_Vec straight(p, q);
        gp_Vec ta = ca.Outward(s), tb = -cb.Outward(s);
        if (ta.Magnitude() == 0)
            ta = straight.Magnitude() > 0 ? straight.Normalized() : straight;
        if (tb.Magnitude() == 0)
            tb = straight.Magnitude() > 0 ? straight.Normalized() : straight;
        for (int j = 0; j <= kAcross; j++) {
            const double t = double(j) / kAcross, t2 = t * t, t3 = t2 * t;
            const double h0 = 2 * t3 - 3 * t2 + 1, h1 = -2 * t3 + 3 * t2, h2 = t3 - 2 * t2 + t, h3 = t3 - t2;
            gp_XYZ point = p.XYZ() * h0 + q.XYZ() * h1 + ta.XYZ() * (h2 * ma) + tb.XYZ() * (h3 * mb);
            grid(i + 1, j + 1) = gp_Pnt(point);
        }
    }
    GeomAPI_PointsToBSplineSurface fit;
    fit.Interpolate(grid);
    if (!fit.IsDone())
        throw Standard_Failure("the blend between the two edges failed");
    BRepBuilderAPI_MakeFace face(fit.Surface(), Precision::Confusion());
    if (!face.IsDone())
        throw Standard_Failure("the blend between the two edges failed");
    return face.Face();
}

// The loft through the sections: the blend between two sections when
// either is tangent to its face, a smooth skin otherwise.
TopoDS_Shape loft(const std::vector<LoftSection>& sections, double firstFactor, double lastFactor)
{
    const bool anyTangent = std::any_of(sections.begin(), sections.end(),
                                        [](const LoftSection& s) { return s.tangent && !s.face.IsNull(); });
    if (sections.size() == 2 && anyTangent)
        return hermiteBlend(sections[0], sections[1], firstFactor, lastFactor);
    std::vector<TopoDS_Wire> wires;
    for (const LoftSection& s : sections)
        wires.push_back(BRepBuilderAPI_MakeWire(s.edge).Wire());
    return skin(wires);
}

// Runs the loft for the surface and hands the sheet over.
short finishLoft(EntData* surface, const std::vector<LoftSection>& sections, double firstFactor, double lastFactor)
{
    KERNEL_Operation op(surface, nullptr, false);
    if (sections.size() < 2) {
        op.Step(outcome{KERR_EXCEPTION, {}});
        return op.Finish(nullptr);
    }
    BODY* body = nullptr;
    op.Step([&] { body = op.Own(sheetBody(loft(sections, firstFactor, lastFactor))); });
    if (op.Aborted())
        return 0;
    return op.Finish(body);
}

// The stitch of the bodies (which stay the caller's) into one body for the
// surface: 2 closed, 1 open, 0 when nothing was made or the stitched body
// failed the check (the surface keeps its body).
short stitch(const std::vector<BODY*>& bodies, EntData* surface, const StitchOptions& options)
{
    std::vector<BODY*> healed;
    short status = GEI_HealBody(bodies, healed, options);
    OwnedBodies results;
    for (BODY* b : healed)
        results.Take(b);
    if (status == 0 || status == -2 || healed.empty())
        return 0;
    BODY* body = results.bodies.front().release();
    const short closed = GEI_ClosedBody(body, 0) ? 2 : 1;
    if (closed == 1)
        GEI_SetDoubleSided(body, true);
    GEI_AssignBody(surface, body, 0);
    return closed;
}

}  // namespace

// ---------------------------------------------------------------------------
// Fill surface

short GEI_SurfaceFill(EntData* surface, qozList& parents)
{
    KernelSurfaceBlock* block = blockOf(surface);
    if (block == nullptr || surface->GetNumDefPts() < 1)
        return 0;
    // Edge ids of parents 1 to 10; later parents have none.
    const long ids[10] = {block->I2,         block->I1,         long(block->R3), long(block->R4), long(block->R5),
                          long(block->R6),   block->S1,         block->S2,       block->S3,       block->S4};
    OwnedBodies copies;
    std::vector<TopoDS_Edge> boundary;
    for (long i = 0; i < parents.Count() && i < 10; i++) {
        BODY* copy = nullptr;
        if (!GEI_CopyBody(entityAt(&parents, i), &copy) || copy == nullptr)
            return 0;
        copies.Take(copy);
        if (EDGE* edge = ACISIdToEdge(copy, ids[i], 0))
            boundary.push_back(TopoDS::Edge(KERNEL_SubShape(edge)));
    }
    const Pt3D centre = surface->GetPts(0);
    KERNEL_Operation op(surface, nullptr, false);
    BODY* body = nullptr;
    op.Step([&] {
        if (boundary.empty())
            throw Standard_Failure("no boundary edges");
        BRepOffsetAPI_MakeFilling fill;
        for (const TopoDS_Edge& e : boundary)
            fill.Add(e, GeomAbs_C0);
        fill.Add(gp_Pnt(centre.x, centre.y, centre.z));
        fill.Build();
        if (!fill.IsDone())
            throw Standard_Failure("the fill through the boundary failed");
        body = op.Own(sheetBody(fill.Shape()));
    });
    if (op.Aborted())
        return 0;
    return op.Finish(body);
}

// ---------------------------------------------------------------------------
// Branched surface
//
// The main chain's last section is cut into one piece per branch by spokes
// from its centre, each spoke halfway in angle between two neighbouring
// branches; each branch is skinned from its piece (closed by its two
// spokes) through its own sections, and the main chain is skinned up to the
// cut section. Every edge of the sewn sheet then bounds at most two faces:
// each piece of the cut section bounds the main skin and one branch, each
// spoke two neighbouring branches.

namespace {

// The centre and the normal of a closed section: the mean of points along
// it, and Newell's normal of the polygon through them.
struct SectionFrame {
    gp_Pnt centre;
    gp_Dir normal, x, y;
};

std::vector<gp_Pnt> pointsAlong(const TopoDS_Wire& wire, int perEdge = 64)
{
    std::vector<gp_Pnt> pts;
    for (BRepTools_WireExplorer w(wire); w.More(); w.Next()) {
        BRepAdaptor_Curve c(w.Current());
        const bool reversed = w.Current().Orientation() == TopAbs_REVERSED;
        for (int i = 0; i < perEdge; i++) {
            const double s = static_cast<double>(i) / perEdge;
            const double t = reversed ? c.LastParameter() - s * (c.LastParameter() - c.FirstParameter())
                                      : c.FirstParameter() + s * (c.LastParameter() - c.FirstParameter());
            pts.push_back(c.Value(t));
        }
    }
    return pts;
}

SectionFrame frameOf(const TopoDS_Wire& wire)
{
    const std::vector<gp_Pnt> pts = pointsAlong(wire);
    if (pts.size() < 3)
        throw Standard_Failure("a section is too small to branch from");
    gp_XYZ sum(0, 0, 0), n(0, 0, 0);
    for (size_t i = 0; i < pts.size(); i++) {
        const gp_XYZ a = pts[i].XYZ(), b = pts[(i + 1) % pts.size()].XYZ();
        sum += a;
        n += gp_XYZ((a.Y() - b.Y()) * (a.Z() + b.Z()), (a.Z() - b.Z()) * (a.X() + b.X()),
                    (a.X() - b.X()) * (a.Y() + b.Y()));
    }
    if (n.Modulus() < 1e-12)
        throw Standard_Failure("the section that branches encloses no area");
    SectionFrame f;
    f.centre = gp_Pnt(sum / static_cast<double>(pts.size()));
    f.normal = gp_Dir(n);
    f.x = gp_Ax2(f.centre, f.normal).XDirection();
    f.y = f.normal.Crossed(f.x);
    return f;
}

double angleIn(const SectionFrame& f, const gp_Pnt& p)
{
    const gp_Vec v(f.centre, p);
    return std::atan2(v.Dot(gp_Vec(f.y)), v.Dot(gp_Vec(f.x)));
}

// A place on a wire: the index of its edge in wire order and the curve
// parameter there.
struct WirePlace {
    int edge = 0;
    double param = 0;
    double along = 0;  // edge index plus the fraction run along it in wire order
    gp_Pnt point;
};

struct OrderedEdge {
    TopoDS_Edge edge;
    Handle(Geom_Curve) curve;
    double first = 0, last = 0;
    bool reversed = false;
    TopoDS_Vertex start, end;  // in wire order
};

// The piece of each branch: the cut section's edges from spoke `from` to
// spoke `to` in wire order, and the spokes' vertices.
struct CutSection {
    TopoDS_Wire whole;                       // the pieces joined, for the main skin
    std::vector<TopoDS_Wire> branchWires;    // per branch, its piece closed by its spokes
};

CutSection cutSection(const TopoDS_Wire& wire, const std::vector<gp_Pnt>& branchCentres)
{
    const SectionFrame f = frameOf(wire);
    const int k = static_cast<int>(branchCentres.size());
    // The branches in angle order about the centre.
    std::vector<std::pair<double, int>> byAngle;
    for (int i = 0; i < k; i++) {
        const gp_Vec v(f.centre, branchCentres[i]);
        const gp_Vec inPlane = v - gp_Vec(f.normal) * v.Dot(gp_Vec(f.normal));
        if (inPlane.Magnitude() < 1e-7)
            throw Standard_Failure("a branch stands over the centre of the section it branches from");
        byAngle.push_back({angleIn(f, f.centre.Translated(inPlane)), i});
    }
    std::sort(byAngle.begin(), byAngle.end());
    for (int j = 0; j < k; j++)
        if (byAngle[(j + 1) % k].first - byAngle[j].first + (j + 1 == k ? 2 * M_PI : 0) < 1e-7)
            throw Standard_Failure("two branches stand in the same direction from the section's centre");
    // Spoke j runs between the branches j and j + 1 in angle order.
    std::vector<double> spokeAngle(k);
    for (int j = 0; j < k; j++) {
        const double a = byAngle[j].first, b = byAngle[(j + 1) % k].first + (j + 1 == k ? 2 * M_PI : 0);
        spokeAngle[j] = 0.5 * (a + b);
    }

    std::vector<OrderedEdge> edges;
    for (BRepTools_WireExplorer w(wire); w.More(); w.Next()) {
        OrderedEdge e;
        e.edge = w.Current();
        TopLoc_Location loc;
        double a, b;
        Handle(Geom_Curve) c = BRep_Tool::Curve(e.edge, loc, a, b);
        if (c.IsNull())
            throw Standard_Failure("a section edge has no curve");
        e.curve = Handle(Geom_Curve)::DownCast(c->Transformed(loc.Transformation()));
        e.first = a, e.last = b;
        e.reversed = e.edge.Orientation() == TopAbs_REVERSED;
        e.start = w.CurrentVertex();
        e.end = TopExp::LastVertex(e.edge, Standard_True);
        edges.push_back(e);
    }
    if (edges.empty())
        throw Standard_Failure("a section has no edges");
    if (!edges.front().start.IsSame(edges.back().end))
        throw Standard_Failure("the section that branches is not closed");

    // Where each spoke leaves the section: the nearest crossing of the
    // half-plane through the centre, the normal and the spoke's direction.
    std::vector<WirePlace> spokes(k);
    for (int j = 0; j < k; j++) {
        const gp_Dir d =
            gp_Dir(gp_Vec(f.x) * std::cos(spokeAngle[j]) + gp_Vec(f.y) * std::sin(spokeAngle[j]));
        Handle(Geom_Plane) cutter = new Geom_Plane(f.centre, f.normal.Crossed(d));
        bool found = false;
        double best = 0;
        for (int i = 0; i < static_cast<int>(edges.size()); i++) {
            GeomAPI_IntCS cross(edges[i].curve, cutter);
            if (!cross.IsDone())
                continue;
            for (int n = 1; n <= cross.NbPoints(); n++) {
                double u, v, t;
                cross.Parameters(n, u, v, t);
                const OrderedEdge& e = edges[i];
                const double tol = 1e-9 * std::max(1.0, e.last - e.first);
                if (t < e.first - tol || t > e.last + tol)
                    continue;
                const gp_Pnt p = cross.Point(n);
                const double ahead = gp_Vec(f.centre, p).Dot(gp_Vec(d));
                if (ahead < 1e-7 || (found && ahead >= best))
                    continue;
                const double frac = (std::clamp(t, e.first, e.last) - e.first) / (e.last - e.first);
                found = true, best = ahead;
                const double along = i + (e.reversed ? 1 - frac : frac);
                spokes[j] = WirePlace{i, std::clamp(t, e.first, e.last), along, p};
            }
        }
        if (!found)
            throw Standard_Failure("a spoke between two branches does not meet the section");
    }
    // The spokes in wire order; a piece runs from one to the next.
    std::vector<int> order(k);
    for (int j = 0; j < k; j++)
        order[j] = j;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return spokes[a].along < spokes[b].along; });
    for (int j = 0; j + 1 < k; j++)
        if (spokes[order[j + 1]].along - spokes[order[j]].along < 1e-9)
            throw Standard_Failure("two spokes meet the section at one point");

    // The vertex of each spoke on the section (an existing vertex where the
    // spoke meets one), and the centre's.
    std::vector<TopoDS_Vertex> rim(k);
    for (int j = 0; j < k; j++) {
        const OrderedEdge& e = edges[spokes[j].edge];
        const double span = e.last - e.first;
        if (std::abs(spokes[j].param - e.first) < 1e-9 * span)
            rim[j] = e.reversed ? e.end : e.start, spokes[j].param = e.first;
        else if (std::abs(spokes[j].param - e.last) < 1e-9 * span)
            rim[j] = e.reversed ? e.start : e.end, spokes[j].param = e.last;
        else
            rim[j] = BRepBuilderAPI_MakeVertex(spokes[j].point).Vertex();
    }
    const TopoDS_Vertex hub = BRepBuilderAPI_MakeVertex(f.centre).Vertex();
    std::vector<TopoDS_Edge> spokeEdges(k);
    for (int j = 0; j < k; j++) {
        BRepBuilderAPI_MakeEdge e(hub, rim[j]);
        if (!e.IsDone())
            throw Standard_Failure("a spoke between two branches cannot be made");
        spokeEdges[j] = e.Edge();
    }

    // Sub-edge of edge i between curve parameters a < b in curve order,
    // with the given vertices at a and b, oriented along the wire.
    auto subEdge = [&](int i, double a, double b, const TopoDS_Vertex& va, const TopoDS_Vertex& vb) {
        const OrderedEdge& e = edges[i];
        if (b - a < 1e-12 * std::max(1.0, e.last - e.first))
            return TopoDS_Edge();
        const TopoDS_Vertex fa = TopoDS::Vertex(va.Oriented(TopAbs_FORWARD));
        const TopoDS_Vertex fb = TopoDS::Vertex(vb.Oriented(TopAbs_FORWARD));
        BRepBuilderAPI_MakeEdge m(e.curve, fa, fb, a, b);
        if (!m.IsDone())
            throw Standard_Failure("a section edge cannot be cut between two branches");
        TopoDS_Edge made = m.Edge();
        return e.reversed ? TopoDS::Edge(made.Reversed()) : made;
    };
    // The cut points on each edge, in wire order along it.
    struct Cut {
        double param;
        int spoke;
    };
    std::vector<std::vector<Cut>> cuts(edges.size());
    for (int j = 0; j < k; j++)
        cuts[spokes[j].edge].push_back({spokes[j].param, j});
    // The section's edges cut into runs in wire order, each run tagged with
    // the spoke it starts from (-1 before the first spoke).
    std::vector<std::pair<int, TopoDS_Edge>> runs;
    int current = -1;
    for (int i = 0; i < static_cast<int>(edges.size()); i++) {
        const OrderedEdge& e = edges[i];
        std::vector<Cut> c = cuts[i];
        std::sort(c.begin(), c.end(), [&](const Cut& a, const Cut& b) {
            return e.reversed ? a.param > b.param : a.param < b.param;
        });
        double at = e.reversed ? e.last : e.first;
        TopoDS_Vertex atVertex = e.start;
        for (const Cut& cut : c) {
            const TopoDS_Edge part = e.reversed ? subEdge(i, cut.param, at, rim[cut.spoke], atVertex)
                                                : subEdge(i, at, cut.param, atVertex, rim[cut.spoke]);
            if (!part.IsNull())
                runs.push_back({current, part});
            current = cut.spoke, at = cut.param, atVertex = rim[cut.spoke];
        }
        const TopoDS_Edge rest = e.reversed ? subEdge(i, e.first, at, e.end, atVertex)
                                            : subEdge(i, at, e.last, atVertex, e.end);
        if (!rest.IsNull())
            runs.push_back({current, rest});
    }
    // The runs before the first spoke belong to the piece of the last one.
    const int lastSpoke = order.back();
    std::vector<std::vector<TopoDS_Edge>> pieceEdges(k);  // by starting spoke
    std::vector<TopoDS_Edge> leading;
    for (const auto& [from, edge] : runs)
        (from < 0 ? leading : pieceEdges[from]).push_back(edge);
    pieceEdges[lastSpoke].insert(pieceEdges[lastSpoke].end(), leading.begin(), leading.end());

    CutSection result;
    BRepBuilderAPI_MakeWire whole;
    for (int j = 0; j < k; j++)
        for (const TopoDS_Edge& e : pieceEdges[order[j]])
            whole.Add(e);
    if (!whole.IsDone())
        throw Standard_Failure("the cut section does not join up");
    result.whole = whole.Wire();
    // Piece from spoke s to the next spoke t in wire order belongs to the
    // branch whose angle lies between them: the branch at the middle of
    // the piece.
    result.branchWires.resize(k);
    std::vector<bool> taken(k, false);
    for (int j = 0; j < k; j++) {
        const int s = order[j], t = order[(j + 1) % k];
        const std::vector<gp_Pnt> along = [&] {
            BRepBuilderAPI_MakeWire w;
            for (const TopoDS_Edge& e : pieceEdges[s])
                w.Add(e);
            return pointsAlong(w.Wire(), 16);
        }();
        const double mid = angleIn(f, along[along.size() / 2]);
        int owner = -1;
        for (int b = 0; b < k; b++) {
            // Branch b in angle order owns the angles from spoke b - 1 to spoke b.
            const double lo = spokeAngle[(b + k - 1) % k], hi = spokeAngle[b];
            const double width = std::remainder(hi - lo - M_PI, 2 * M_PI) + M_PI;
            const double into = std::remainder(mid - lo - M_PI, 2 * M_PI) + M_PI;
            if (into > 0 && into < width)
                owner = b;
        }
        if (owner < 0 || taken[owner])
            throw Standard_Failure("the pieces of the section do not match the branches");
        taken[owner] = true;
        BRepBuilderAPI_MakeWire w;
        for (const TopoDS_Edge& e : pieceEdges[s])
            w.Add(e);
        w.Add(TopoDS::Edge(spokeEdges[t].Reversed()));
        w.Add(spokeEdges[s]);
        if (!w.IsDone())
            throw Standard_Failure("a branch's piece of the section does not close");
        result.branchWires[byAngle[owner].second] = w.Wire();
    }
    return result;
}

// The centre of a branch's first section.
gp_Pnt wireCentre(const TopoDS_Wire& wire)
{
    GProp_GProps props;
    BRepGProp::LinearProperties(wire, props);
    return props.CentreOfMass();
}

}  // namespace

short GEI_BranchedSurface(qozList* curves, EntData* surface)
{
    KernelSurfaceBlock* block = blockOf(surface);
    if (block == nullptr || curves == nullptr)
        return 0;
    const long mainCount = block->S1;
    if (mainCount < 1 || mainCount > 200)
        return 0;
    OwnedBodies wireBodies;
    std::vector<BODY*> wires;
    for (long i = 0; i < curves->Count(); i++) {
        BODY* wire = nullptr;
        if (!GEI_QOZToWire(entityAt(curves, i), &wire) || wire == nullptr)
            return 0;
        wires.push_back(wireBodies.Take(wire));
    }
    // The branches' section counts: R1 to R6, later branches none.
    const double counts[6] = {block->R1, block->R2, block->R3, block->R4, block->R5, block->R6};
    const long branches = std::max<long>(0, block->S2);
    long needed = mainCount;
    bool emptyBranch = false;
    for (long k = 0; k < branches; k++) {
        const long n = k < 6 ? static_cast<long>(counts[k]) : 0;
        emptyBranch = emptyBranch || n < 1;
        needed += std::max(0L, n);
    }
    KERNEL_Operation op(surface, KERNEL_NumberedString(5291, "The branched surface cannot be built from its sections and branches."),
                        false);
    // Too few branches or sections, an empty branch, or more sections than
    // the list holds (or than 200): error number 1.
    if (branches < 2 || emptyBranch || needed > static_cast<long>(wires.size()) || needed > 200) {
        op.Step(outcome{KERR_EXCEPTION, {}});
        return op.Finish(nullptr);
    }
    BODY* body = nullptr;
    op.Step([&] {
        std::vector<TopoDS_Wire> main;
        for (long i = 0; i < mainCount; i++)
            main.push_back(sectionWire(wires[i]));
        std::vector<std::vector<TopoDS_Wire>> branchSections(branches);
        std::vector<gp_Pnt> branchCentres;
        long next = mainCount;
        for (long k = 0; k < branches; k++) {
            for (long n = static_cast<long>(counts[k]); n > 0; n--)
                branchSections[k].push_back(sectionWire(wires[next++]));
            branchCentres.push_back(wireCentre(branchSections[k].front()));
        }
        const CutSection cut = cutSection(main.back(), branchCentres);
        BRepBuilderAPI_Sewing sew(1e-6);
        if (main.size() >= 2) {
            main.back() = cut.whole;
            sew.Add(skin(main, true));
        }
        for (long k = 0; k < branches; k++) {
            std::vector<TopoDS_Wire> branch{cut.branchWires[k]};
            branch.insert(branch.end(), branchSections[k].begin(), branchSections[k].end());
            sew.Add(skin(branch, true));
        }
        sew.Perform();
        const TopoDS_Shape sewn = sew.SewedShape();
        TopTools_IndexedDataMapOfShapeListOfShape faces;
        TopExp::MapShapesAndUniqueAncestors(sewn, TopAbs_EDGE, TopAbs_FACE, faces);
        for (int i = 1; i <= faces.Extent(); i++)
            if (faces(i).Extent() > 2)
                throw Standard_Failure("the branch skins cross each other");
        if (!BRepCheck_Analyzer(sewn).IsValid())
            throw Standard_Failure("the branched skin is not a valid sheet");
        body = op.Own(sheetBody(sewn));
    });
    if (op.Aborted())
        return 0;
    return op.Finish(body);
}

// ---------------------------------------------------------------------------
// Lofted skin and edge blend

namespace {

// The section of parent `i` by its edge and face ids (GetLoftEdge), its
// bodies kept in `owned`; false when it has none.
bool loftSection(qozList* parents, long i, long edgeId, long faceId, OwnedBodies& owned, LoftSection* section)
{
    std::vector<BODY*> made;
    EDGE* edge = GetLoftEdge(parents, i, edgeId, faceId, &made);
    for (BODY* b : made)
        owned.Take(b);
    if (edge == nullptr)
        return false;
    return KERNEL_Bracket([&] {
               section->edge = TopoDS::Edge(KERNEL_SubShape(edge));
               section->face = faceOfEdge(edge);
           })
        .ok();
}

}  // namespace

short GEI_LoftedSkin(qozList* parents, EntData* surface)
{
    KernelSurfaceBlock* block = blockOf(surface);
    if (block == nullptr || parents == nullptr)
        return 0;
    constexpr long kMostSections = 100;
    OwnedBodies owned;
    std::vector<LoftSection> sections;
    const long count = parents->Count();
    for (long i = 0; i < count && static_cast<long>(sections.size()) < kMostSections; i++) {
        LoftSection s;
        if (!loftSection(parents, i, static_cast<long>(i == 0 ? block->R3 : block->R4),
                         static_cast<long>(i == 0 ? block->R5 : block->R6), owned, &s))
            continue;
        s.tangent = (i == 0 && block->S1 == 0) || (i == count - 1 && block->S2 == 0);
        sections.push_back(s);
    }
    return finishLoft(surface, sections, block->R1, block->R2);
}

short GEI_EdgeBlend(EntData* first, EntData* second, EntData* surface)
{
    KernelSurfaceBlock* block = blockOf(surface);
    if (block == nullptr || first == nullptr || second == nullptr)
        return 0;
    qozList parents;
    parents.Add(first);
    parents.Add(second);
    OwnedBodies owned;
    std::vector<LoftSection> sections;
    for (long i = 0; i < 2; i++) {
        const long faceId = static_cast<long>(i == 0 ? block->R5 : block->R6);
        EntData* parent = entityAt(&parents, i);
        // A solid's section comes from a sheet of the named face: a face id
        // that names no face gives no edge here.
        if (parent->m_flags.type == ENT_SOLID) {
            BODY* body = KERNEL_EntityBody(parent);
            if (body == nullptr || ACISIdToFace(body, faceId, 0) == nullptr)
                return 0;
        }
        LoftSection s;
        if (!loftSection(&parents, i, static_cast<long>(i == 0 ? block->R3 : block->R4), faceId, owned, &s))
            return 0;
        s.tangent = (i == 0 ? block->S1 : block->S2) == 0;
        sections.push_back(s);
    }
    return finishLoft(surface, sections, block->R1, block->R2);
}

// ---------------------------------------------------------------------------
// Cover of an edge loop

short GEI_CoverEdgeList(EntData* source, EntData* target)
{
    BODY* copy = nullptr;
    if (target == nullptr || !GEI_CopyBody(source, &copy) || copy == nullptr)
        return 0;
    OwnedBodies owned;
    owned.Take(copy);
    std::vector<FACE*> faces;
    std::vector<EDGE*> edges;
    if (!api_get_faces(copy, faces).ok() || faces.empty() || !api_get_edges(copy, edges).ok() || edges.empty())
        return 0;
    KERNEL_Operation op(target, nullptr, false);
    BODY* body = nullptr;
    op.Step([&] {
        // The closed loop of free boundary edges that holds the last of them
        // in the body's order, covered on the surface of the first face.
        TopoDS_Shape shape = KERNEL_Shape(copy);
        ShapeAnalysis_FreeBounds bounds(shape, Standard_False, Standard_True);
        TopoDS_Wire chosen;
        for (TopExp_Explorer w(bounds.GetClosedWires(), TopAbs_WIRE); w.More(); w.Next())
            chosen = TopoDS::Wire(w.Current());
        if (chosen.IsNull())
            throw Standard_Failure("no closed loop of edges to cover");
        TopoDS_Face first = TopoDS::Face(KERNEL_SubShape(faces.front()));
        BRepBuilderAPI_MakeFace make(BRep_Tool::Surface(first), chosen, Standard_True);
        if (!make.IsDone())
            throw Standard_Failure("the loop cannot be covered on the face's surface");
        ShapeFix_Face fix(make.Face());
        fix.Perform();
        body = op.Own(sheetBody(fix.Face()));
    });
    if (op.Aborted())
        return 0;
    return op.Finish(body);
}

// ---------------------------------------------------------------------------
// Stitching

short GEI_StitchFaceList(qozList* surfaces, EntData* surface)
{
    KernelSurfaceBlock* block = blockOf(surface);
    if (block == nullptr || surfaces == nullptr)
        return 0;
    OwnedBodies copies;
    std::vector<BODY*> bodies;
    for (long i = 0; i < surfaces->Count(); i++) {
        BODY* copy = nullptr;
        if (!GEI_CopyBody(entityAt(surfaces, i), &copy) || copy == nullptr)
            return 0;
        bodies.push_back(copies.Take(copy));
    }
    StitchOptions options;
    options.simplifyToAnalytics = block->S1;
    options.singleSidedSheets = 0;
    options.maxStitchGapSize = block->R1;
    options.maxHealGapSize = block->R3;
    options.useTolerantEdges = static_cast<short>(block->R4);
    options.healFacesSeparately = 0;
    options.volumeCheck = 1;
    return stitch(bodies, surface, options);
}

unsigned char GEI_StitchFaces(EntData* first, EntData* second, EntData* result)
{
    KernelSurfaceBlock* resultBlock = blockOf(result);
    if (resultBlock == nullptr)
        return 0;
    OwnedBodies copies;
    std::vector<BODY*> bodies;
    for (EntData* source : {first, second}) {
        BODY* copy = nullptr;
        if (!GEI_CopyBody(source, &copy) || copy == nullptr)
            return 0;
        bodies.push_back(copies.Take(copy));
        KernelSurfaceBlock* block = blockOf(source);
        if (block && block->reversed)
            GEI_ReverseBody(copy);
    }
    StitchOptions options;
    options.simplifyToAnalytics = resultBlock->S1;
    options.singleSidedSheets = 0;
    options.maxStitchGapSize = 0.4;
    options.maxHealGapSize = 0.1;
    options.useTolerantEdges = 1;
    options.healFacesSeparately = 0;
    options.volumeCheck = 1;
    return static_cast<unsigned char>(stitch(bodies, result, options));
}
