// Sweeps of solids and surfaces: the extrusion of a profile by a distance or
// along a vector, the sweep along a path curve (rigid, twisted, drafted, up
// to a body, or over the portion between two points), and the small pieces
// they share: a body's edges as a wire, planar edges covered with faces,
// the lumps of a body that hold given curves and one planar face classified
// against another.
#include <BOPAlgo_Tools.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <Geom_Curve.hxx>
#include <Precision.hxx>
#include <gp_Pln.hxx>
#include <BRepTools.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Geom_Line.hxx>
#include <ElSLib.hxx>
#include <gp_Pnt2d.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Shell.hxx>
#include <TopTools_ListIteratorOfListOfShape.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BOPTools_AlgoTools3D.hxx>
#include <IntTools_Context.hxx>
#include <BRepAdaptor_CompCurve.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <Geom_Curve.hxx>
#include <Precision.hxx>
#include <BRepGProp.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRepBuilderAPI_FindPlane.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <TopoDS_Iterator.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Law_Linear.hxx>
#include <Geom_Plane.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <functional>
#include <cmath>

#include "base/globals.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/core/links.h"
#include "kernel/curve_geometry.h"
#include "kernel/operation_shapes.h"

namespace {

constexpr double kDegrees = 0.017453292519943295;

void deleteBody(BODY* body)
{
    if (body)
        api_del_entity(body);
}

// The i-th profile linked to the solid with the extrusion's link kind (from 1).
EntData* linkedProfile(EntData* solid, long n)
{
    EntData* profile = nullptr;
    if (solid && LINK_GetPLink(solid->Links(), LINK_SOLID_EXTRUDE_VEC, n, &profile))
        return profile;
    return nullptr;
}

// A frame that turns as little as possible along the path, at `n` + 1 points
// spread evenly by arc length: the point and the frame's first normal.
struct PathFrames {
    std::vector<gp_Pnt> points;
    std::vector<gp_Vec> normals, tangents;
};
PathFrames pathFrames(const TopoDS_Wire& path, int n)
{
    PathFrames out;
    BRepAdaptor_CompCurve curve(path);
    double length = GCPnts_AbscissaPoint::Length(curve);
    double first = curve.FirstParameter();
    for (int i = 0; i <= n; i++) {
        double u = first;
        if (i > 0) {
            GCPnts_AbscissaPoint at(curve, length * i / n, first);
            u = at.IsDone() ? at.Parameter() : curve.LastParameter();
        }
        gp_Pnt p;
        gp_Vec t;
        curve.D1(u, p, t);
        t.Normalize();
        out.points.push_back(p);
        out.tangents.push_back(t);
    }
    // The first normal: any direction across the start tangent; then each
    // one carried along by the rotation between neighbouring tangents.
    gp_Vec t0 = out.tangents.front();
    gp_Vec seed = std::abs(t0.Z()) < 0.9 ? gp_Vec(0, 0, 1) : gp_Vec(1, 0, 0);
    gp_Vec normal = seed.Crossed(t0).Crossed(t0).Reversed();
    normal.Normalize();
    out.normals.push_back(normal);
    for (int i = 1; i <= n; i++) {
        gp_Vec a = out.tangents[size_t(i - 1)], b = out.tangents[size_t(i)];
        gp_Vec axis = a.Crossed(b);
        if (axis.Magnitude() > 1e-12) {
            double angle = std::atan2(axis.Magnitude(), a.Dot(b));
            normal.Rotate(gp_Ax1(gp::Origin(), gp_Dir(axis)), angle);
        }
        normal = normal - b * normal.Dot(b);
        normal.Normalize();
        out.normals.push_back(normal);
    }
    return out;
}

// The auxiliary spine of a twisted sweep: a curve that winds about the path
// by `twist` radians from start to end, at unit distance, so that the
// profile turns with it.
TopoDS_Wire twistSpine(const TopoDS_Wire& path, double twist)
{
    const int n = 64;
    PathFrames frames = pathFrames(path, n);
    Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, n + 1);
    for (int i = 0; i <= n; i++) {
        gp_Vec normal = frames.normals[size_t(i)];
        normal.Rotate(gp_Ax1(gp::Origin(), gp_Dir(frames.tangents[size_t(i)])), twist * i / n);
        points->SetValue(i + 1, frames.points[size_t(i)].Translated(normal));
    }
    GeomAPI_Interpolate interpolate(points, Standard_False, 1e-9);
    interpolate.Perform();
    if (!interpolate.IsDone())
        throw Standard_Failure("the twist could not be laid along the path");
    return BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(interpolate.Curve()).Edge()).Wire();
}

// The first wire of a shape, or one made of all its edges in order.
TopoDS_Wire wireOf(const TopoDS_Shape& shape)
{
    TopExp_Explorer wires(shape, TopAbs_WIRE);
    if (wires.More())
        return TopoDS::Wire(wires.Current());
    BRepBuilderAPI_MakeWire maker;
    for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next())
        maker.Add(TopoDS::Edge(ex.Current()));
    if (!maker.IsDone())
        throw Standard_Failure("the edges do not make one wire");
    return maker.Wire();
}

// The part of the path between the points nearest two points.
TopoDS_Wire pathPortion(const TopoDS_Wire& path, const gp_Pnt& from, const gp_Pnt& to)
{
    BRepAdaptor_CompCurve curve(path);
    auto parameterOf = [&](const gp_Pnt& p) {
        // The nearest of many samples, refined between its neighbours.
        const int n = 400;
        double first = curve.FirstParameter(), last = curve.LastParameter();
        double best = first, bestDistance = 1e300;
        for (int i = 0; i <= n; i++) {
            double u = first + (last - first) * i / n;
            double d = curve.Value(u).Distance(p);
            if (d < bestDistance)
                bestDistance = d, best = u;
        }
        double lo = std::max(first, best - (last - first) / n), hi = std::min(last, best + (last - first) / n);
        for (int k = 0; k < 60; k++) {
            double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
            if (curve.Value(a).Distance(p) < curve.Value(b).Distance(p))
                hi = b;
            else
                lo = a;
        }
        return (lo + hi) / 2;
    };
    double u0 = parameterOf(from), u1 = parameterOf(to);
    if (u0 > u1)
        std::swap(u0, u1);
    if (u1 - u0 < 1e-9)
        throw Standard_Failure("the two points give no portion of the path");
    // The edges between the two, the first and last cut at the points.
    TopoDS_Edge firstEdge, lastEdge;
    double firstAt = 0, lastAt = 0;
    curve.Edge(u0, firstEdge, firstAt);
    curve.Edge(u1, lastEdge, lastAt);
    BRepBuilderAPI_MakeWire maker;
    bool inside = false;
    for (BRepTools_WireExplorer ex(path); ex.More(); ex.Next()) {
        const TopoDS_Edge& edge = ex.Current();
        bool isFirst = edge.IsSame(firstEdge), isLast = edge.IsSame(lastEdge);
        if (!inside && !isFirst)
            continue;
        double a, b;
        Handle(Geom_Curve) geometry = BRep_Tool::Curve(edge, a, b);
        if (geometry.IsNull())
            throw Standard_Failure("the path has an edge without geometry");
        bool reversed = edge.Orientation() == TopAbs_REVERSED;
        // The run along the edge from where the portion enters to where it leaves.
        double enter = isFirst ? firstAt : (reversed ? b : a);
        double leave = isLast ? lastAt : (reversed ? a : b);
        double p0 = std::min(enter, leave), p1 = std::max(enter, leave);
        if (p1 - p0 > 1e-12) {
            TopoDS_Edge part = BRepBuilderAPI_MakeEdge(geometry, p0, p1).Edge();
            if (reversed)
                part.Reverse();
            maker.Add(part);
        }
        inside = true;
        if (isLast)
            break;
    }
    if (!maker.IsDone())
        throw Standard_Failure("the portion of the path could not be made");
    return maker.Wire();
}

// The distance from `centre` to every side of the planar profile when it is
// the same for all (straight sides, and circles about the centre itself, the
// centre in the profile's plane), else -1.
double commonSideDistance(const TopoDS_Wire& profile, const gp_Pnt& centre)
{
    BRepLib_FindSurface plane(profile, 1e-7, Standard_True);
    if (!plane.Found() || !plane.Surface()->IsKind(STANDARD_TYPE(Geom_Plane)) ||
        Handle(Geom_Plane)::DownCast(plane.Surface())->Pln().Distance(centre) > 1e-9)
        return -1;
    double common = -1;
    for (TopExp_Explorer ex(profile, TopAbs_EDGE); ex.More(); ex.Next()) {
        BRepAdaptor_Curve curve(TopoDS::Edge(ex.Current()));
        double d;
        if (curve.GetType() == GeomAbs_Line)
            d = curve.Line().Distance(centre);
        else if (curve.GetType() == GeomAbs_Circle && curve.Circle().Location().Distance(centre) < 1e-9)
            d = curve.Circle().Radius();
        else
            return -1;
        if (d < 1e-9 || (common > 0 && std::abs(d - common) > 1e-9 * std::max(1.0, common)))
            return -1;
        common = d;
    }
    return common;
}

// The planar profile offset in its own plane by `distance`, outward when
// positive, with sharp corners so that each side stays one straight offset
// of its own.
TopoDS_Wire offsetInPlane(const TopoDS_Wire& profile, double distance)
{
    BRepBuilderAPI_MakeFace face(profile, Standard_True);
    if (!face.IsDone() || !profile.Closed())
        throw Standard_Failure("a drafted sweep needs a closed planar profile");
    auto areaOf = [](const TopoDS_Shape& s) {
        GProp_GProps props;
        BRepGProp::SurfaceProperties(s, props);
        return std::abs(props.Mass());
    };
    double before = areaOf(face.Face());
    for (double sign : {1.0, -1.0}) {
        BRepOffsetAPI_MakeOffset offset(face.Face(), GeomAbs_Intersection);
        offset.Perform(sign * distance);
        if (!offset.IsDone())
            continue;
        TopExp_Explorer wires(offset.Shape(), TopAbs_WIRE);
        if (!wires.More())
            continue;
        TopoDS_Wire out = TopoDS::Wire(wires.Current());
        wires.Next();
        if (wires.More())
            throw Standard_Failure("the draft splits the profile before the end of the path");
        BRepBuilderAPI_MakeFace grown(out, Standard_True);
        if (!grown.IsDone())
            continue;
        // The offset's own sign convention follows the wire's turn: keep the
        // one that grows for a positive distance.
        if ((areaOf(grown.Face()) > before) == (distance > 0))
            return out;
    }
    throw Standard_Failure("the draft closes the profile before the end of the path");
}

// A drafted sweep of a straight-sided profile along a path of straight
// segments, built face by face. The plain sweep keeps each placed section
// fixed along a segment (it only moves along it), so every side of the
// drafted one is a planar trapezoid between two sections: the profile offset
// in its own plane by (arc length) · tan(draft), each vertex moved along its
// corner's mitre, then placed as the plain sweep places the profile there.
// The placement is read off the plain sweep of three of the profile's own
// vertices, which costs a small share of the whole sweep. Null where the
// case is not of this kind (curved edges, a section that turns along a
// segment, an offset that folds a side), for the general construction.
TopoDS_Shape draftedPolylineSweep(const TopoDS_Wire& profile, const TopoDS_Wire& path, double draft, bool solid,
                                  const std::function<void(BRepOffsetAPI_MakePipeShell&)>& setFrame)
{
    auto straight = [](const TopoDS_Wire& w) {
        for (TopExp_Explorer ex(w, TopAbs_EDGE); ex.More(); ex.Next())
            if (BRepAdaptor_Curve(TopoDS::Edge(ex.Current())).GetType() != GeomAbs_Line)
                return false;
        return true;
    };
    if (!profile.Closed() || !straight(profile) || !straight(path))
        return {};
    std::vector<gp_Pnt> corners;
    std::vector<TopoDS_Vertex> cornerVertices;
    for (BRepTools_WireExplorer ex(profile); ex.More(); ex.Next()) {
        cornerVertices.push_back(ex.CurrentVertex());
        corners.push_back(BRep_Tool::Pnt(ex.CurrentVertex()));
    }
    const size_t n = corners.size();
    if (n < 3)
        return {};
    // The profile's plane (Newell's normal): the corners run counter-clockwise about it.
    gp_XYZ area(0, 0, 0);
    for (size_t i = 0; i < n; i++)
        area += corners[i].XYZ().Crossed(corners[(i + 1) % n].XYZ());
    if (area.Modulus() < 1e-12)
        return {};
    gp_Dir up(area);
    double size = 0;
    for (size_t i = 0; i < n; i++) {
        gp_Vec side(corners[i], corners[(i + 1) % n]);
        if (std::abs(gp_Vec(corners[0], corners[i]).Dot(gp_Vec(up))) > 1e-9 || side.Magnitude() < 1e-9)
            return {};
        size = std::max(size, side.Magnitude());
    }
    // Each corner's mitre: the move of the corner per unit offset of both its sides.
    std::vector<gp_Vec> outward(n), mitre(n);
    for (size_t i = 0; i < n; i++)
        outward[i] = gp_Vec(corners[i], corners[(i + 1) % n]).Crossed(gp_Vec(up)).Normalized();
    for (size_t i = 0; i < n; i++) {
        const gp_Vec &a = outward[(i + n - 1) % n], &b = outward[i];
        double c = 1 + a.Dot(b);
        if (c < 1e-6)
            return {};
        mitre[i] = (a + b) / c;
    }
    // The placements, from the plain sweep of three corners far apart.
    size_t picks[3] = {0, n / 3, (2 * n) / 3};
    if (gp_Vec(corners[picks[0]], corners[picks[1]]).Crossed(gp_Vec(corners[picks[0]], corners[picks[2]])).Magnitude() <
        1e-6 * size * size)
        return {};
    BRepBuilderAPI_MakePolygon triangle;
    for (size_t k : picks)
        triangle.Add(cornerVertices[k]);
    triangle.Close();
    BRepOffsetAPI_MakePipeShell probe(path);
    setFrame(probe);
    probe.Add(triangle.Wire(), Standard_False, Standard_True);
    probe.Build();
    if (!probe.IsDone())
        return {};
    // The chain of each picked corner through the segments, in path order.
    std::vector<std::vector<gp_Pnt>> chains;
    for (BRepTools_WireExplorer ex(triangle.Wire()); ex.More(); ex.Next()) {
        std::vector<std::pair<gp_Pnt, gp_Pnt>> pieces;
        for (TopTools_ListIteratorOfListOfShape it(probe.Generated(ex.CurrentVertex())); it.More(); it.Next()) {
            if (it.Value().ShapeType() != TopAbs_EDGE)
                return {};
            TopoDS_Vertex a, b;
            TopExp::Vertices(TopoDS::Edge(it.Value()), a, b);
            pieces.emplace_back(BRep_Tool::Pnt(a), BRep_Tool::Pnt(b));
        }
        if (pieces.empty())
            return {};
        std::vector<gp_Pnt> chain;
        const double tie = 1e-7 * std::max(1.0, size);
        // The first piece runs away from the second.
        gp_Pnt start = pieces[0].first;
        if (pieces.size() > 1 &&
            (pieces[0].first.Distance(pieces[1].first) < tie || pieces[0].first.Distance(pieces[1].second) < tie))
            start = pieces[0].second;
        chain.push_back(start);
        for (const auto& [a, b] : pieces) {
            if (a.Distance(chain.back()) < tie)
                chain.push_back(b);
            else if (b.Distance(chain.back()) < tie)
                chain.push_back(a);
            else
                return {};
        }
        chains.push_back(std::move(chain));
    }
    if (chains.size() != 3)
        return {};
    // The path's corners in order, from its start.
    std::vector<gp_Pnt> segmentEnds;
    TopoDS_Edge lastSegment;
    for (BRepTools_WireExplorer ex(path); ex.More(); ex.Next()) {
        segmentEnds.push_back(BRep_Tool::Pnt(ex.CurrentVertex()));
        lastSegment = ex.Current();
    }
    const size_t stations = chains[0].size();
    if (chains[1].size() != stations || chains[2].size() != stations || stations != segmentEnds.size() + 1)
        return {};
    segmentEnds.push_back(BRep_Tool::Pnt(TopExp::LastVertex(lastSegment, Standard_True)));
    std::vector<int> order = {0, 1, 2};
    auto placementAt = [&](size_t k, gp_Trsf* out) {
        const gp_Pnt &q0 = chains[size_t(order[0])][k], &q1 = chains[size_t(order[1])][k], &q2 = chains[size_t(order[2])][k];
        const gp_Pnt &p0 = corners[picks[0]], &p1 = corners[picks[1]], &p2 = corners[picks[2]];
        gp_Vec np = gp_Vec(p0, p1).Crossed(gp_Vec(p0, p2)), nq = gp_Vec(q0, q1).Crossed(gp_Vec(q0, q2));
        if (np.Magnitude() < 1e-12 || nq.Magnitude() < 1e-12)
            return false;
        out->SetDisplacement(gp_Ax3(p0, gp_Dir(np), gp_Dir(gp_Vec(p0, p1))), gp_Ax3(q0, gp_Dir(nq), gp_Dir(gp_Vec(q0, q1))));
        const double tie = 1e-7 * std::max(1.0, size);
        return p1.Transformed(*out).Distance(q1) < tie && p2.Transformed(*out).Distance(q2) < tie;
    };
    // The triangle's wire explorer may start at another corner: the order
    // whose placement turns the picked corners onto the first section.
    std::vector<gp_Trsf> placements(stations);
    bool matched = false;
    do
        matched = placementAt(0, &placements[0]);
    while (!matched && std::next_permutation(order.begin(), order.end()));
    if (!matched)
        return {};
    // Along each segment the section only moves, by the segment itself.
    for (size_t k = 0; k + 1 < stations; k++) {
        gp_Vec segment(segmentEnds[k], segmentEnds[k + 1]);
        for (const std::vector<gp_Pnt>& chain : chains)
            if (gp_Vec(chain[k], chain[k + 1]).Subtracted(segment).Magnitude() > 1e-7 * std::max(1.0, size))
                return {};
        placements[k + 1] = placements[k];
        placements[k + 1].SetTranslationPart(placements[k].TranslationPart() + segment.XYZ());
    }
    // The offset at each station by its arc length; no side may fold.
    std::vector<double> grow(stations, 0.0);
    for (size_t k = 1; k < stations; k++)
        grow[k] = grow[k - 1] + segmentEnds[k - 1].Distance(segmentEnds[k]) * std::tan(draft);
    auto offsetCorner = [&](size_t i, double g) { return corners[i].Translated(mitre[i] * g); };
    for (double g : grow)
        for (size_t i = 0; i < n; i++) {
            gp_Vec before(corners[i], corners[(i + 1) % n]);
            gp_Vec after(offsetCorner(i, g), offsetCorner((i + 1) % n, g));
            if (after.Dot(before) < 1e-9 * before.SquareMagnitude())
                return {};
        }
    // No two sides of any section may cross (a narrowing draft can pinch,
    // a widening one close a notch).
    for (double g : grow) {
        std::vector<gp_Pnt> last(n);
        for (size_t i = 0; i < n; i++)
            last[i] = offsetCorner(i, g);
        gp_Vec x = gp_Vec(corners[0], corners[1]).Normalized(), y = gp_Vec(up).Crossed(x);
        auto flat = [&](const gp_Pnt& p) {
            gp_Vec v(corners[0], p);
            return gp_Pnt2d(v.Dot(x), v.Dot(y));
        };
        auto cross = [](const gp_Pnt2d& o, const gp_Pnt2d& a, const gp_Pnt2d& b) {
            return (a.X() - o.X()) * (b.Y() - o.Y()) - (a.Y() - o.Y()) * (b.X() - o.X());
        };
        for (size_t i = 0; i < n; i++)
            for (size_t j = i + 2; j < n; j++) {
                if (i == 0 && j == n - 1)
                    continue;
                gp_Pnt2d a = flat(last[i]), b = flat(last[(i + 1) % n]), c = flat(last[j]), d = flat(last[(j + 1) % n]);
                if (cross(a, b, c) * cross(a, b, d) < 0 && cross(c, d, a) * cross(c, d, b) < 0)
                    return {};
            }
    }
    // The faces, sharing their vertices and edges.
    const double tolerance = 1e-7;
    BRep_Builder builder;
    std::vector<std::vector<TopoDS_Vertex>> vertices(stations, std::vector<TopoDS_Vertex>(n));
    for (size_t k = 0; k < stations; k++)
        for (size_t i = 0; i < n; i++)
            builder.MakeVertex(vertices[k][i], offsetCorner(i, grow[k]).Transformed(placements[k]), tolerance);
    auto edgeBetween = [&](const TopoDS_Vertex& a, const TopoDS_Vertex& b) {
        BRepBuilderAPI_MakeEdge edge(a, b);
        if (!edge.IsDone())
            throw Standard_Failure("a side of the drafted sweep has no length");
        return edge.Edge();
    };
    std::vector<std::vector<TopoDS_Edge>> across(stations, std::vector<TopoDS_Edge>(n)),
        along(stations - 1, std::vector<TopoDS_Edge>(n));
    for (size_t k = 0; k < stations; k++)
        for (size_t i = 0; i < n; i++) {
            across[k][i] = edgeBetween(vertices[k][i], vertices[k][(i + 1) % n]);
            if (k + 1 < stations)
                along[k][i] = edgeBetween(vertices[k][i], vertices[k + 1][i]);
        }
    auto planarFace = [&](const std::vector<TopoDS_Edge>& loop, const std::vector<gp_Pnt>& points) {
        gp_XYZ normal(0, 0, 0);
        for (size_t i = 0; i < points.size(); i++)
            normal += points[i].XYZ().Crossed(points[(i + 1) % points.size()].XYZ());
        if (normal.Modulus() < 1e-14)
            throw Standard_Failure("a side of the drafted sweep has no area");
        gp_Pln plane(points[0], gp_Dir(normal));
        for (const gp_Pnt& p : points)
            if (plane.Distance(p) > tolerance)
                throw Standard_Failure("a side of the drafted sweep is not flat");
        TopoDS_Wire wire;
        builder.MakeWire(wire);
        for (const TopoDS_Edge& e : loop)
            builder.Add(wire, e);
        wire.Closed(Standard_True);
        TopoDS_Face face;
        builder.MakeFace(face, new Geom_Plane(plane), tolerance);
        builder.Add(face, wire);
        return face;
    };
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    auto pointOf = [](const TopoDS_Vertex& v) { return BRep_Tool::Pnt(v); };
    for (size_t k = 0; k + 1 < stations; k++)
        for (size_t i = 0; i < n; i++) {
            size_t j = (i + 1) % n;
            std::vector<TopoDS_Edge> loop = {across[k][i], along[k][j], TopoDS::Edge(across[k + 1][i].Reversed()),
                                             TopoDS::Edge(along[k][i].Reversed())};
            builder.Add(shell, planarFace(loop, {pointOf(vertices[k][i]), pointOf(vertices[k][j]),
                                                 pointOf(vertices[k + 1][j]), pointOf(vertices[k + 1][i])}));
        }
    // The faces' loops turn about the side's direction crossed with the run
    // along the path: outward when the path leaves the placed profile on
    // the side its corners turn counter-clockwise about.
    bool outwards = gp_Vec(up).Transformed(placements[0]).Dot(gp_Vec(segmentEnds[0], segmentEnds[1])) > 0;
    if (!solid) {
        shell.Closed(Standard_False);
        return outwards ? shell : TopoDS::Shell(shell.Reversed());
    }
    for (size_t end : {size_t(0), stations - 1}) {
        std::vector<TopoDS_Edge> loop;
        std::vector<gp_Pnt> points;
        for (size_t i = 0; i < n; i++) {
            size_t at = end == 0 ? n - 1 - i : i;
            loop.push_back(end == 0 ? TopoDS::Edge(across[end][at].Reversed()) : across[end][at]);
            points.push_back(pointOf(vertices[end][end == 0 ? (at + 1) % n : at]));
        }
        builder.Add(shell, planarFace(loop, points));
    }
    shell.Closed(Standard_True);
    TopoDS_Solid body;
    builder.MakeSolid(body);
    // Valid by construction: every edge bounds two faces, once each way,
    // every face is flat within the tolerance, and no section folds.
    builder.Add(body, outwards ? shell : TopoDS::Shell(shell.Reversed()));
    return body;
}

}  // namespace

TopoDS_Shape KERNEL_SweepAlongPath(const TopoDS_Shape& profileShape, const TopoDS_Shape& pathShape,
                                   const KERNEL_PathOptions& o)
{
    const TopoDS_Wire whole = wireOf(pathShape);
    TopoDS_Wire path = o.portion ? pathPortion(whole, o.from, o.to) : whole;
    TopoDS_Wire profile = wireOf(profileShape);
    auto untwistedFrame = [&](BRepOffsetAPI_MakePipeShell& shell) {
        if (o.rigid)
            shell.SetMode(Standard_True);  // a fixed frame: the profile keeps its attitude
        else
            shell.SetMode(Standard_False);  // the corrected Frenet frame
    };
    auto setFrame = [&](BRepOffsetAPI_MakePipeShell& shell) {
        if (std::abs(o.twist) > 1e-12)
            shell.SetMode(twistSpine(path, o.twist), Standard_True);
        else
            untwistedFrame(shell);
    };
    // A section carried along a spine in the sweep's frame, as it lies at
    // the spine's end.
    auto carried = [&](const TopoDS_Wire& spine, const TopoDS_Wire& section, Standard_Boolean square, bool twisted,
                       const char* failure) {
        BRepOffsetAPI_MakePipeShell carry(spine);
        if (twisted)
            setFrame(carry);
        else
            untwistedFrame(carry);
        carry.Add(section, Standard_False, square);
        TopTools_ListOfShape sections;
        carry.Simulate(2, sections);
        if (sections.Extent() != 2 || sections.Last().ShapeType() != TopAbs_WIRE)
            throw Standard_Failure(failure);
        return TopoDS::Wire(sections.Last());
    };
    // A section is turned square to the path at its start; a straight
    // profile has no plane to turn, so it is swept as it lies.
    const Standard_Boolean squared = BRepBuilderAPI_FindPlane(profile, 1e-7).Found() ? Standard_True : Standard_False;
    if (o.portion) {
        // The profile lies at the whole path's start: it is carried along
        // the path, in the frame of the sweep, to where the portion begins,
        // so that the sweep covers the portion and nothing before it.
        TopoDS_Vertex wholeStart, wholeEnd, portionStart, portionEnd;
        TopExp::Vertices(whole, wholeStart, wholeEnd);
        TopExp::Vertices(path, portionStart, portionEnd);
        const gp_Pnt from = BRep_Tool::Pnt(wholeStart), to = BRep_Tool::Pnt(portionStart);
        if (from.Distance(to) > 1e-7)
            profile = carried(pathPortion(whole, from, to), profile, squared, false,
                              "the profile could not be carried to the portion's start");
    }
    BRepOffsetAPI_MakePipeShell pipe(path);
    setFrame(pipe);
    if (std::abs(o.draft) > 1e-12 && std::abs(o.twist) <= 1e-12 && std::abs(o.draft) < M_PI / 2 - 1e-9) {
        TopoDS_Shape direct = draftedPolylineSweep(profile, path, o.draft, o.solid && profile.Closed(), setFrame);
        if (!direct.IsNull())
            return direct;
    }
    if (std::abs(o.draft) > 1e-12) {
        // Every side of the profile leans away from the path by the draft
        // angle: the end section is the profile offset in its own plane by
        // length · tan(draft). A scale about the path's start tilts each side
        // by its own distance from there, so it serves only when every side is
        // equally far away (circles about the path, regular polygons about
        // their centre); any other profile is blended linearly into its
        // offset, carried to the path's end by the same frame as the profile.
        GProp_GProps props;
        BRepGProp::LinearProperties(path, props);
        double length = props.Mass();
        if (std::abs(o.draft) >= M_PI / 2 - 1e-9)
            throw Standard_Failure("the draft is a right angle");
        double grow = length * std::tan(o.draft);
        TopoDS_Vertex first, last;
        TopExp::Vertices(path, first, last);
        double reach = commonSideDistance(profile, BRep_Tool::Pnt(first));
        if (reach > 0) {
            double endScale = 1.0 + grow / reach;
            if (endScale <= 1e-9)
                throw Standard_Failure("the draft closes the profile before the end of the path");
            Handle(Law_Linear) law = new Law_Linear();
            law->Set(0, 1, 1, endScale);
            pipe.SetLaw(profile, law, Standard_False, Standard_True);
        } else {
            const TopoDS_Wire end = carried(path, offsetInPlane(profile, grow), Standard_False, true,
                                            "the drafted end section could not be placed");
            pipe.Add(profile, Standard_False, Standard_False);
            pipe.Add(end, last, Standard_False, Standard_False);
            // The blended sides are approximated: closer than the default
            // 1e-4, so that a curved path keeps the section's true size.
            pipe.SetTolerance(1e-7, 1e-7, 1e-9);
        }
    } else {
        pipe.Add(profile, Standard_False, squared);
    }
    pipe.Build(KERNEL_Progress());
    if (!pipe.IsDone())
        throw Standard_Failure("the profile could not be swept along the path");
    if (o.solid && profile.Closed() && !pipe.MakeSolid())
        throw Standard_Failure("the sweep could not be closed into a solid");
    return pipe.Shape();
}

// ---------------------------------------------------------------------------
// Face normals and volumes of sweeps

TopoDS_Shape KERNEL_UpToBody(const TopoDS_Shape& swept, const TopoDS_Shape& profile, const TopoDS_Shape& target)
{
    BRepAlgoAPI_Cut cut;
    KERNEL_RunBoolean(cut, swept, target);
    TopoDS_Shape kept = KERNEL_LumpsNear(cut.Shape(), profile, 1e-5);
    if (kept.IsNull())
        throw Standard_Failure("the sweep does not reach the target");
    return kept;
}

bool KERNEL_PlanarNormal(const TopoDS_Face& face, gp_Dir& normal)
{
    BRepAdaptor_Surface surface(face, Standard_False);
    if (surface.GetType() != GeomAbs_Plane)
        return false;
    normal = surface.Plane().Axis().Direction();
    if (face.Orientation() == TopAbs_REVERSED)
        normal.Reverse();
    return true;
}

bool KERNEL_StraightPlanarFace(const TopoDS_Face& face, gp_Pln& plane, std::vector<gp_Pnt2d>& ends, Bnd_Box* box)
{
    ends.clear();
    BRepAdaptor_Surface surface(face, Standard_False);
    if (surface.GetType() != GeomAbs_Plane)
        return false;
    plane = surface.Plane();
    Bnd_Box around;
    double gap = BRep_Tool::Tolerance(face);
    // A point's parameters on the plane: its offsets along the plane's axes
    // (what ElSLib::Parameters gives, without making a transform each time).
    const gp_XYZ origin = plane.Location().XYZ();
    const gp_XYZ alongU = plane.Position().XDirection().XYZ(), alongV = plane.Position().YDirection().XYZ();
    // The edge's ends; false for an edge that is not straight. Runs over
    // every edge of a face of thousands: no handle is copied.
    const auto addEdge = [&](const TopoDS_Edge& edge) {
        TopLoc_Location at;
        double first = 0, last = 0;
        const Handle(Geom_Curve)& curve = BRep_Tool::Curve(edge, at, first, last);
        if (curve.IsNull())
            return false;
        // The types compared as OCCT keeps them: far cheaper than a cast.
        const Geom_Curve* basis = curve.get();
        if (basis->DynamicType() == STANDARD_TYPE(Geom_TrimmedCurve))
            basis = static_cast<const Geom_TrimmedCurve*>(basis)->BasisCurve().get();
        if (basis->DynamicType() != STANDARD_TYPE(Geom_Line))
            return false;
        const auto* line = static_cast<const Geom_Line*>(basis);
        for (const double t : {first, last}) {
            gp_Pnt end = ElCLib::Value(t, line->Lin());
            if (!at.IsIdentity())
                end.Transform(at.Transformation());
            const gp_XYZ offset = end.XYZ() - origin;
            ends.emplace_back(offset.Dot(alongU), offset.Dot(alongV));
            if (box != nullptr)
                around.Add(end);
        }
        if (box != nullptr)
            gap = std::max(gap, BRep_Tool::Tolerance(edge));
        return true;
    };
    // The face's wires and their edges in the order TopExp_Explorer gives.
    for (TopoDS_Iterator w(face); w.More(); w.Next()) {
        const TopoDS_Shape& wire = w.Value();
        if (wire.ShapeType() == TopAbs_EDGE) {
            if (!addEdge(TopoDS::Edge(wire)))
                return false;
            continue;
        }
        if (wire.ShapeType() != TopAbs_WIRE)
            continue;
        for (TopoDS_Iterator e(wire); e.More(); e.Next())
            if (e.Value().ShapeType() == TopAbs_EDGE && !addEdge(TopoDS::Edge(e.Value())))
                return false;
    }
    if (ends.empty())
        return false;
    if (box != nullptr) {
        around.Enlarge(gap);
        *box = around;
    }
    return true;
}

void KERNEL_FaceUVBounds(const TopoDS_Face& face, double& u0, double& u1, double& v0, double& v1)
{
    gp_Pln plane;
    std::vector<gp_Pnt2d> ends;
    if (KERNEL_StraightPlanarFace(face, plane, ends)) {
        u0 = v0 = RealLast();
        u1 = v1 = RealFirst();
        for (const gp_Pnt2d& p : ends) {
            u0 = std::min(u0, p.X()), u1 = std::max(u1, p.X());
            v0 = std::min(v0, p.Y()), v1 = std::max(v1, p.Y());
        }
        return;
    }
    BRepTools::UVBounds(face, u0, u1, v0, v1);
}

double KERNEL_SignedVolume(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

// ---------------------------------------------------------------------------
// Edges into wires and faces

namespace {

// The regions that closed loops bound, kept by the even-odd rule: a region
// inside an odd number of loops is material, one inside an even number (a
// hole in a plate) is not. A loop inside a hole is an island of its own.
TopoDS_Shape evenOddFaces(const TopoDS_Shape& wires, const TopoDS_Shape& regions)
{
    std::vector<TopoDS_Face> loops;
    for (TopExp_Explorer w(wires, TopAbs_WIRE); w.More(); w.Next()) {
        const TopoDS_Wire& wire = TopoDS::Wire(w.Current());
        if (!BRep_Tool::IsClosed(wire))
            continue;
        BRepBuilderAPI_MakeFace loop(wire, Standard_True);
        if (loop.IsDone())
            loops.push_back(loop.Face());
    }
    BRep_Builder builder;
    TopoDS_Compound kept;
    builder.MakeCompound(kept);
    Handle(IntTools_Context) context = new IntTools_Context();
    for (TopExp_Explorer f(regions, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& region = TopoDS::Face(f.Current());
        gp_Pnt inside;
        gp_Pnt2d uv;
        if (BOPTools_AlgoTools3D::PointInFace(region, inside, uv, context) != 0) {
            builder.Add(kept, region);  // no inner point found: keep it, as before
            continue;
        }
        int depth = 0;
        for (const TopoDS_Face& loop : loops) {
            BRepClass_FaceClassifier classify(loop, inside, 1e-7);
            if (classify.State() == TopAbs_IN)
                depth++;
        }
        if (depth % 2 == 1)
            builder.Add(kept, region);
    }
    return kept;
}

// Many edges given end to end as one closed loop bound one planar face,
// made here straight from the loop: the general splitting of edges into
// wires and faces grows much faster than the edge count. Edges that are no
// single loop, a loop that touches itself or one that is not planar give
// a null shape, and the caller goes the general way.
constexpr size_t kFewEdges = 64;

// A piece of a loop: its curve, the curve's range and its ends there.
struct Piece {
    Handle(Geom_Curve) curve;
    double first = 0, last = 0;
    gp_Pnt from, to;  // the ends at first and last
};

// Whether two edges of a closed loop that are not neighbours in it come
// nearer than the tolerance: the loop crosses or touches itself. Only
// edges whose boxes meet are measured, found by sorting the boxes; a
// straight piece's box is that of its ends.
bool loopTouchesItself(const std::vector<Piece>& pieces, const std::vector<TopoDS_Edge>& order)
{
    const size_t n = order.size();
    if (n < 3)
        return true;
    struct Boxed {
        size_t at;
        Bnd_Box box;
        double xmin;
    };
    std::vector<Boxed> boxes(n);
    for (size_t i = 0; i < n; i++) {
        boxes[i].at = i;
        if (pieces[i].curve->DynamicType() == STANDARD_TYPE(Geom_Line)) {
            boxes[i].box.Add(pieces[i].from);
            boxes[i].box.Add(pieces[i].to);
            boxes[i].box.Enlarge(BRep_Tool::Tolerance(order[i]));
        } else {
            BRepBndLib::Add(order[i], boxes[i].box);
        }
        boxes[i].box.Enlarge(1e-6);
        double y0, z0, x1, y1, z1;
        boxes[i].box.Get(boxes[i].xmin, y0, z0, x1, y1, z1);
    }
    std::sort(boxes.begin(), boxes.end(), [](const Boxed& a, const Boxed& b) { return a.xmin < b.xmin; });
    for (size_t i = 0; i < n; i++) {
        double x0, y0, z0, xmax, y1, z1;
        boxes[i].box.Get(x0, y0, z0, xmax, y1, z1);
        for (size_t k = i + 1; k < n && boxes[k].xmin <= xmax; k++) {
            const size_t a = boxes[i].at, b = boxes[k].at;
            const size_t apart = a > b ? a - b : b - a;
            if (apart == 1 || apart == n - 1 || boxes[i].box.IsOut(boxes[k].box))
                continue;
            BRepExtrema_DistShapeShape distance(order[a], order[b]);
            if (!distance.IsDone() || distance.Value() < 1e-6)
                return true;
        }
    }
    return false;
}

// The pieces put in loop order, each followed by the one whose end lies
// nearest its far end, found among the ends sorted along X: the caller's
// order is any. False when some piece has no unused neighbour within gap.
bool chainPieces(std::vector<Piece>& pieces, double gap)
{
    const size_t n = pieces.size();
    struct End {
        double x;
        size_t piece;
    };
    std::vector<End> ends;
    ends.reserve(2 * n);
    for (size_t i = 0; i < n; i++) {
        ends.push_back({pieces[i].from.X(), i});
        ends.push_back({pieces[i].to.X(), i});
    }
    std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) { return a.x < b.x; });
    std::vector<bool> used(n, false);
    std::vector<Piece> ordered;
    ordered.reserve(n);
    gp_Pnt reached = pieces[0].to;
    used[0] = true;
    ordered.push_back(pieces[0]);
    while (ordered.size() < n) {
        auto it = std::lower_bound(ends.begin(), ends.end(), reached.X() - gap,
                                   [](const End& e, double x) { return e.x < x; });
        size_t best = n;
        double nearest = gap;
        for (; it != ends.end() && it->x <= reached.X() + gap; ++it) {
            if (used[it->piece])
                continue;
            const Piece& p = pieces[it->piece];
            const double d = std::min(p.from.Distance(reached), p.to.Distance(reached));
            if (d <= nearest) {
                nearest = d;
                best = it->piece;
            }
        }
        if (best == n)
            return false;
        const Piece& p = pieces[best];
        reached = p.from.Distance(reached) <= p.to.Distance(reached) ? p.to : p.from;
        used[best] = true;
        ordered.push_back(p);
    }
    pieces.swap(ordered);
    return true;
}

// The face the pieces bound, in any order, as one closed planar loop;
// null otherwise.
TopoDS_Shape loopFace(std::vector<Piece> pieces)
{
    if (pieces.size() < 2)
        return {};
    // Each piece meets the next at one shared vertex, set between their
    // ends: joining them one by one compares every edge with all before it.
    constexpr double kGap = 1e-3;
    const size_t n = pieces.size();
    if (!chainPieces(pieces, kGap))
        return {};
    // Whether each piece runs from its last end to its first along the loop.
    std::vector<bool> backwards(n, false);
    const gp_Pnt& next0 = pieces[1].from;
    const gp_Pnt& next1 = pieces[1].to;
    backwards[0] = std::min(pieces[0].from.Distance(next0), pieces[0].from.Distance(next1)) <
                   std::min(pieces[0].to.Distance(next0), pieces[0].to.Distance(next1));
    auto start = [&](size_t i) { return backwards[i] ? pieces[i].to : pieces[i].from; };
    auto end = [&](size_t i) { return backwards[i] ? pieces[i].from : pieces[i].to; };
    for (size_t i = 1; i < n; i++) {
        const gp_Pnt reached = end(i - 1);
        backwards[i] = pieces[i].to.Distance(reached) < pieces[i].from.Distance(reached);
        if (start(i).Distance(reached) > kGap)
            return {};
    }
    if (start(0).Distance(end(n - 1)) > kGap)
        return {};
    // Vertex i joins piece i - 1 to piece i.
    BRep_Builder builder;
    std::vector<TopoDS_Vertex> joints(n);
    for (size_t i = 0; i < n; i++) {
        const gp_Pnt a = end((i + n - 1) % n), b = start(i);
        const gp_Pnt middle((a.XYZ() + b.XYZ()) * 0.5);
        builder.MakeVertex(joints[i], middle, std::max(0.5 * a.Distance(b) * 1.01, Precision::Confusion()));
    }
    // Each edge is its piece's curve over the piece's range between the
    // two joints, which lie within their tolerance of the range's ends, so
    // the edge is made as it is, unchecked; joint i + 1 ends edge i and
    // starts edge i + 1, so the wire is closed as it is made.
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    std::vector<TopoDS_Edge> edges;
    edges.reserve(n);
    for (size_t i = 0; i < n; i++) {
        const TopoDS_Vertex& in = joints[i];
        const TopoDS_Vertex& out = joints[(i + 1) % n];
        const Piece& p = pieces[i];
        if (p.first >= p.last)
            return {};
        TopoDS_Edge edge;
        builder.MakeEdge(edge, p.curve, Precision::Confusion());
        TopoDS_Vertex v0 = TopoDS::Vertex((backwards[i] ? out : in).Oriented(TopAbs_FORWARD));
        TopoDS_Vertex v1 = TopoDS::Vertex((backwards[i] ? in : out).Oriented(TopAbs_REVERSED));
        builder.Add(edge, v0);
        builder.Add(edge, v1);
        builder.Range(edge, p.first, p.last);
        builder.UpdateVertex(v0, p.first, edge, BRep_Tool::Tolerance(v0));
        builder.UpdateVertex(v1, p.last, edge, BRep_Tool::Tolerance(v1));
        if (backwards[i])
            edge.Reverse();
        builder.Add(wire, edge);
        edges.push_back(edge);
    }
    wire.Closed(Standard_True);
    if (loopTouchesItself(pieces, edges))
        return {};
    // The loop's plane from its joints (Newell's normal through their
    // centre), handed to the face: finding a surface for the wire samples
    // every edge again and costs far more than the rest of the loop, and
    // the loop, anticlockwise about that normal, bounds the face without
    // being classified. Edges off the plane by more than the edges'
    // tolerance are no planar loop here.
    gp_XYZ normal(0, 0, 0), centre(0, 0, 0);
    for (size_t i = 0; i < n; i++) {
        const gp_XYZ a = BRep_Tool::Pnt(joints[i]).XYZ(), b = BRep_Tool::Pnt(joints[(i + 1) % n]).XYZ();
        normal += gp_XYZ((a.Y() - b.Y()) * (a.Z() + b.Z()), (a.Z() - b.Z()) * (a.X() + b.X()),
                         (a.X() - b.X()) * (a.Y() + b.Y()));
        centre += a;
    }
    if (normal.Modulus() < 1e-12)
        return {};
    const gp_Pln plane(gp_Pnt(centre / double(n)), gp_Dir(normal));
    for (const Piece& p : pieces)
        for (double t : {0.0, 0.5, 1.0})
            if (plane.Distance(p.curve->Value(p.first + t * (p.last - p.first))) > Precision::Confusion())
                return {};
    BRepBuilderAPI_MakeFace face(plane, wire, Standard_False);
    if (!face.IsDone())
        return {};
    return face.Face();
}

TopoDS_Shape oneLoopFace(const ENTITY_LIST& edges)
{
    if (edges.size() < kFewEdges)
        return {};
    std::vector<Piece> pieces;
    pieces.reserve(edges.size());
    for (ENTITY* e : edges) {
        if (e == nullptr || e->Kind() != KernelKind::Edge)
            return {};
        const TopoDS_Shape edge = KERNEL_SubShape(e);
        if (edge.IsNull() || edge.ShapeType() != TopAbs_EDGE)
            return {};
        Piece p;
        p.curve = BRep_Tool::Curve(TopoDS::Edge(edge), p.first, p.last);
        if (p.curve.IsNull())
            return {};
        p.from = p.curve->Value(p.first);
        p.to = p.curve->Value(p.last);
        pieces.push_back(p);
    }
    return loopFace(pieces);
}

// Many straight lines given end to end as one closed loop: their face made
// from the lines' ends, with no edge body made for each line first. Null
// when the curves are not all lines or bound no such loop.
TopoDS_Shape linesLoopFace(qozList& curves)
{
    if (static_cast<size_t>(curves.Count()) < kFewEdges)
        return {};
    std::vector<Piece> pieces;
    pieces.reserve(static_cast<size_t>(curves.Count()));
    for (long i = 0; i < curves.Count(); i++) {
        auto* e = static_cast<EntData*>(curves.Data(i));
        if (e == nullptr || e->m_flags.type != ENT_LINE || e->GetNumDefPts() != 2)
            return {};
        Piece p;
        p.from = KERNEL_Pnt(e->GetPts(0));
        p.to = KERNEL_Pnt(e->GetPts(1));
        const double length = p.from.Distance(p.to);
        if (length < Precision::Confusion())
            return {};
        p.curve = new Geom_Line(p.from, gp_Dir(gp_Vec(p.from, p.to)));
        p.first = 0;
        p.last = length;
        pieces.push_back(p);
    }
    return loopFace(pieces);
}

}  // namespace

short BodyFromEdges(ENTITY_LIST& edges, BODY** sheet)
{
    if (sheet == nullptr)
        return 0;
    *sheet = nullptr;
    BODY* made = nullptr;
    outcome result = KERNEL_Bracket([&] {
        BRep_Builder builder;
        TopoDS_Compound all;
        builder.MakeCompound(all);
        int count = 0;
        for (ENTITY* e : edges)
            if (e && e->Kind() == KernelKind::Edge) {
                builder.Add(all, KERNEL_SubShape(e));
                count++;
            }
        if (count == 0)
            throw Standard_Failure("no edges to cover");
        const TopoDS_Shape loop = oneLoopFace(edges);
        if (!loop.IsNull()) {
            TopoDS_Compound kept;
            builder.MakeCompound(kept);
            builder.Add(kept, loop);
            made = KERNEL_MakeBody(kept);
            return;
        }
        TopoDS_Shape wires, faces;
        if (BOPAlgo_Tools::EdgesToWires(all, wires) != 0 || !BOPAlgo_Tools::WiresToFaces(wires, faces))
            throw Standard_Failure("the edges do not bound planar faces");
        TopoDS_Shape kept = evenOddFaces(wires, faces);
        TopExp_Explorer any(kept, TopAbs_FACE);
        if (!any.More())
            throw Standard_Failure("the edges do not bound planar faces");
        made = KERNEL_MakeBody(kept);
    });
    if (!result.ok()) {
        delete made;
        return 0;
    }
    GEI_SetDoubleSided(made, true);
    *sheet = made;
    return 1;
}

BODY* MakeEWire(BODY* body)
{
    std::vector<EDGE*> edges;
    if (body == nullptr || !api_get_edges(body, edges).ok() || edges.empty())
        return nullptr;
    // Every edge is copied: a profile of many edges keeps all of them.
    std::vector<EDGE*> copies;
    copies.reserve(edges.size());
    outcome running;
    for (EDGE* edge : edges) {
        EDGE* copy = nullptr;
        running = api_edge(edge, copy);
        if (!running.ok())
            break;
        copies.push_back(copy);
    }
    BODY* wire = nullptr;
    if (running.ok() && api_make_ewire(static_cast<long>(copies.size()), copies.data(), wire).ok() && wire)
        return wire;
    for (EDGE* copy : copies)
        Delete(copy);
    ENTITY_LIST own(edges.begin(), edges.end());
    BODY* sheet = nullptr;
    return BodyFromEdges(own, &sheet) ? sheet : nullptr;
}

outcome MakeNewBody(BODY* body, BODY** wire)
{
    if (wire)
        *wire = nullptr;
    std::vector<EDGE*> edges;
    if (body == nullptr || wire == nullptr || !api_get_edges(body, edges).ok() || edges.empty())
        return outcome{KERR_EXCEPTION, {}};
    EDGE* copy = nullptr;
    outcome result = api_edge(edges.front(), copy);
    if (!result.ok())
        return result;
    result = api_make_ewire(1, &copy, *wire);
    if (!result.ok())
        Delete(copy);
    return result;
}

BODY* GetSweepProfile(EntData*, qozList& profiles)
{
    if (profiles.Count() == 0)
        return nullptr;
    BODY* copy = nullptr;
    return GEI_CopyBody(static_cast<EntData*>(profiles.Data(0)), &copy) ? copy : nullptr;
}

short GEI_CurveToFaces(qozList& curves, EntData* surface)
{
    BODY* lines = nullptr;
    KERNEL_Bracket([&] {
        const TopoDS_Shape face = linesLoopFace(curves);
        if (face.IsNull())
            return;
        BRep_Builder builder;
        TopoDS_Compound kept;
        builder.MakeCompound(kept);
        builder.Add(kept, face);
        lines = KERNEL_MakeBody(kept);
    });
    if (lines != nullptr) {
        GEI_SetDoubleSided(lines, true);
        const long count = CountEdges(lines);
        GEI_AssignBody(surface, lines, 0);
        return static_cast<short>(count);
    }
    std::vector<BODY*> owners;
    ENTITY_LIST edges;
    for (long i = 0; i < curves.Count(); i++) {
        EntData* curve = static_cast<EntData*>(curves.Data(i));
        EDGE* edge = nullptr;
        if (GEI_QOZToEdge(curve, &edge) && edge) {
            owners.push_back(edge->Owner());
            edges.push_back(edge);
            continue;
        }
        BODY* wire = nullptr;
        if (GEI_QOZToWire(curve, &wire) && wire) {
            owners.push_back(wire);
            std::vector<EDGE*> parts;
            api_get_edges(wire, parts);
            edges.insert(edges.end(), parts.begin(), parts.end());
        }
    }
    BODY* sheet = nullptr;
    short covered = BodyFromEdges(edges, &sheet);
    for (BODY* owner : owners)
        deleteBody(owner);
    std::vector<FACE*> faces;
    if (!covered || !api_get_faces(sheet, faces).ok() || faces.empty()) {
        deleteBody(sheet);
        ReportError(outcome{KERR_EXCEPTION, {}}, nullptr, nullptr);
        return 0;
    }
    long count = CountEdges(sheet);
    GEI_AssignBody(surface, sheet, 0);
    return static_cast<short>(count);
}

// ---------------------------------------------------------------------------
// Lumps that hold curves, and face against face

short GEI_SeperateBody(BODY* body, qozList& curves, BODY** out)
{
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (body == nullptr || !api_copy_body(body, *out).ok())
        return 0;
    std::vector<BODY*> lumps;
    if (!api_separate_body(body, lumps).ok())
        return 0;
    short ok = 1;
    if (lumps.size() > 1) {
        std::vector<BODY*> keep;
        for (long i = 0; i < curves.Count(); i++) {
            EDGE* edge = nullptr;
            if (!GEI_QOZToEdge(static_cast<EntData*>(curves.Data(i)), &edge) || edge == nullptr)
                continue;
            for (BODY* lump : lumps)
                if (std::find(keep.begin(), keep.end(), lump) == keep.end() && GEI_EdgeInEntity(edge, lump, 0))
                    keep.push_back(lump);
            Delete(edge);
        }
        if (!keep.empty()) {
            BODY* first = keep.front();
            for (size_t i = 1; i < keep.size() && ok; i++) {
                outcome united = KERNEL_Bracket([&] {
                    BRepAlgoAPI_Fuse fuse;
                    KERNEL_RunBoolean(fuse, KERNEL_Shape(first), KERNEL_Shape(keep[i]));
                    KERNEL_ReplaceShape(first, fuse.Shape(),
                                        KERNEL_CarryAttributes(first, fuse.Shape(), fuse.History()));
                });
                if (!united.ok()) {
                    // The caller learns that the lumps were not joined; `out`
                    // keeps the copy of the whole body.
                    ReportError(united, nullptr, nullptr);
                    ok = 0;
                }
            }
            if (ok) {
                BODY* kept = nullptr;
                if (api_copy_body(first, kept).ok()) {
                    deleteBody(*out);
                    *out = kept;
                }
            }
        }
    }
    for (BODY* lump : lumps)
        deleteBody(lump);
    return ok;
}

short GEI_FaceFaceRelation(EntData* first, EntData* second, short& relation)
{
    BODY* a = KERNEL_EntityBody(first);
    BODY* b = KERNEL_EntityBody(second);
    if (a == nullptr || b == nullptr)
        return 0;
    // A query: the second body is read through a copy, so the entity's own
    // body stays as it was (its sides included).
    BODY* copy = nullptr;
    if (!api_copy_body(b, copy).ok())
        return 0;
    GEI_SetDoubleSided(copy, true);
    std::vector<EDGE*> edges;
    std::vector<FACE*> faces;
    api_get_edges(a, edges);
    api_get_faces(copy, faces);
    bool p = true, q = true, r = false;
    if (!faces.empty())
        for (EDGE* edge : edges) {
            short codeA = 0, codeB = 0;
            if (!KERNEL_EdgeRelation(edge, faces.front(), &codeA, &codeB))
                continue;
            if (!(codeA == 0 && (codeB == 0 || codeB == 1 || codeB == 2)))
                p = false;
            if (codeA == 0 && codeB == 0)
                q = false;
            if (codeA == 0 && (codeB == 1 || codeB == 2))
                r = true;
        }
    deleteBody(copy);
    relation = p ? 3 : r ? 1 : 0;
    if (q)
        relation = 2;
    return 1;
}

// ---------------------------------------------------------------------------
// Extrusion

short CheckVectorSweep(ENTITY* profile, double x, double y, double z, double& distance, short& rigid)
{
    std::vector<FACE*> faces;
    if (profile == nullptr || !api_get_faces(profile, faces).ok() || faces.empty())
        return 1;
    short answer = 1;
    KERNEL_Bracket([&] {
        gp_Dir normal;
        if (!KERNEL_PlanarNormal(TopoDS::Face(KERNEL_SubShape(faces.front())), normal)) {
            rigid = 1;
            return;
        }
        if (faces.size() > 1)
            return;
        gp_Vec vector(x, y, z);
        if (vector.Magnitude() < 1e-14)
            return;
        double dot = gp_Vec(normal).Dot(vector.Normalized());
        if (dot < 0)
            distance = -distance;
        if (std::abs(dot) > 0.999999)
            answer = 0;
    });
    return answer;
}

short GEI_Sweep(EntData* solid, EntData* profile)
{
    KernelExtrusionData data;
    if (solid == nullptr || !KERNEL_FeatureFields().extrusionData ||
        !KERNEL_FeatureFields().extrusionData(solid, &data))
        return 0;
    EntData* source = profile ? profile : linkedProfile(solid, 1);
    BODY* body = nullptr;
    if (source == nullptr || !GEI_CopyBody(source, &body))
        return 0;
    std::unique_ptr<BODY> owned(body);
    GEI_ZeroIds(body);
    short kind = data.extentKind >= 1 && data.extentKind <= 4 ? data.extentKind : 1;
    double length = kind == 4 ? data.distance / 2 : data.distance;
    double draft = data.draftDegrees * kDegrees;
    gp_Vec direction = KERNEL_Vec(data.direction);
    gp_Vec vector = direction * length;
    short rigid = 0;
    short vectorSweep = CheckVectorSweep(body, vector.X(), vector.Y(), vector.Z(), length, rigid);

    TopoDS_Shape target;
    if (kind == 3) {
        BODY* targetBody = nullptr;
        EntData* second = linkedProfile(solid, 2);
        if (second && GEI_CopyBody(second, &targetBody)) {
            target = KERNEL_Shape(targetBody);
            deleteBody(targetBody);
            vectorSweep = 1;
        }
    }
    // A distance sweep runs along the profile's own normal (the stored
    // direction for a profile without a planar face); a vector sweep along
    // the stored vector.
    auto sweepBy = [&](const TopoDS_Shape& profileShape, double distance, bool alongVector) -> TopoDS_Shape {
        gp_Vec along = vector;
        if (!alongVector) {
            TopExp_Explorer faces(profileShape, TopAbs_FACE);
            gp_Dir normal;
            if (faces.More() && KERNEL_PlanarNormal(TopoDS::Face(faces.Current()), normal))
                along = gp_Vec(normal) * distance;
            else
                along = direction * distance;
        }
        if (!target.IsNull()) {
            // Long enough to pass the target, then cut back to it.
            Bnd_Box box;
            BRepBndLib::Add(profileShape, box);
            BRepBndLib::Add(target, box);
            gp_Vec reach = along.Normalized() * (2 * std::sqrt(box.SquareExtent()));
            BRepPrimAPI_MakePrism prism(profileShape, reach);
            return KERNEL_UpToBody(prism.Shape(), profileShape, target);
        }
        TopExp_Explorer faces(profileShape, TopAbs_FACE);
        if (std::abs(draft) > 1e-12 && faces.More() && !alongVector)
            // A drafted prism of a planar face, the full distance tall.
            return KERNEL_SweepFace(TopoDS::Face(faces.Current()), along, draft);
        BRepPrimAPI_MakePrism prism(profileShape, along);
        if (!prism.IsDone())
            throw Standard_Failure("the extrusion failed");
        return prism.Shape();
    };

    TopoDS_Shape swept;
    outcome result = KERNEL_Bracket([&] {
        bool alongVector = vectorSweep && (kind == 2 || kind == 3);
        swept = sweepBy(KERNEL_Shape(body), length, alongVector);
        if (rigid && KERNEL_SignedVolume(swept) < 1e-14)
            swept.Reverse();
        if (kind == 4) {
            // The other half, swept the other way from the profile, joined on.
            TopoDS_Shape other = sweepBy(KERNEL_Shape(body), -length, alongVector);
            BRepAlgoAPI_Fuse fuse;
            KERNEL_RunBoolean(fuse, other, swept);
            swept = fuse.Shape();
        }
    });
    if (!result.ok()) {
        if (result.err != KERR_INTERRUPTED)
            ReportError(result, nullptr, nullptr);
        return 0;
    }
    BODY* made = KERNEL_MakeBody(swept);
    GEI_AssignBody(solid, made, 0);
    return 1;
}

// ---------------------------------------------------------------------------
// Path sweeps

outcome GEI_Sweep3DPath(BODY* profile, BODY* path, EntData* entity, EntData* target, short makeSolid)
{
    outcome failed{KERR_EXCEPTION, {}};
    if (profile == nullptr || path == nullptr || entity == nullptr)
        return failed;
    bool surface = entity->m_flags.type == ENT_FREEFORM_SURFACE;
    KERNEL_PathOptions options;
    short extentKind = 0;
    if (surface) {
        KernelSurfaceBlock* block =
            KERNEL_FeatureFields().surfaceBlock ? KERNEL_FeatureFields().surfaceBlock(entity) : nullptr;
        if (block == nullptr)
            return failed;
        options.twist = block->R1 * kDegrees;
        options.draft = block->R2 * kDegrees;
        options.rigid = block->S1 == 2;
        extentKind = block->S2;
        options.solid = false;
    } else {
        KernelPathSweepData data;
        if (!KERNEL_FeatureFields().pathSweepData || !KERNEL_FeatureFields().pathSweepData(entity, &data))
            return failed;
        options.twist = data.twistDegrees * kDegrees;
        options.draft = data.draftDegrees * kDegrees;
        options.rigid = data.orientationKind == 2;
        extentKind = data.extentKind;
        options.solid = makeSolid != 0;
    }
    std::unique_ptr<BODY> profileWire(MakeEWire(profile));
    if (!profileWire && !surface) {
        BODY* copy = nullptr;
        if (api_copy_body(profile, copy).ok())
            profileWire.reset(copy);
    }
    std::unique_ptr<BODY> pathWire(MakeEWire(path));
    if (!pathWire) {
        BODY* wire = nullptr;
        if (MakeNewBody(path, &wire).ok())
            pathWire.reset(wire);
    }
    if (!profileWire || !pathWire)
        return failed;
    TopoDS_Shape targetShape;
    if (extentKind == 2 && target) {
        BODY* copy = nullptr;
        if (!GEI_CopyBody(target, &copy))
            // The target cannot be read: the sweep cannot stop at it.
            return outcome{KERR_NULL_ENTITY, {}};
        targetShape = KERNEL_Shape(copy);
        deleteBody(copy);
    }
    if (extentKind == 3) {
        if (entity->GetNumDefPts() < 2)
            return failed;
        options.portion = true;
        options.from = KERNEL_Pnt(entity->GetPts(0));
        options.to = KERNEL_Pnt(entity->GetPts(1));
    }
    TopoDS_Shape swept;
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Shape profileShape = KERNEL_Shape(profileWire.get());
        swept = KERNEL_SweepAlongPath(profileShape, KERNEL_Shape(pathWire.get()), options);
        if (!targetShape.IsNull())
            swept = KERNEL_UpToBody(swept, profileShape, targetShape);
    });
    if (!result.ok())
        return result;
    BODY* made = KERNEL_MakeBody(swept);
    if (surface)
        GEI_SetDoubleSided(made, true);
    GEI_AssignBody(entity, made, 0);
    return result;
}
