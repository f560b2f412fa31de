// Blends whose radius changes along the edges: radius points, start-to-end
// radii, fixed widths, and elliptical sections.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepLProp_SLProps.hxx>
#include <Bnd_Box.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <gp_Elips.hxx>

#include <algorithm>
#include <cmath>

#include "entities/core/entity.h"
#include "kernel/blend_shapes.h"
#include "kernel/occt_body.h"
#include "kernel/operation_shapes.h"

namespace {

outcome failed(const char* text) { return outcome{KERR_NOT_DONE, text ? text : ""}; }

Pt3D pointAt(EDGE* edge, double u)
{
    Pt3D p;
    EdgeEvalPoint(edge, u, &p, nullptr);
    return p;
}

gp_Pnt toPnt(const Pt3D& p) { return gp_Pnt(p.x, p.y, p.z); }

// The radius at arc length s of radius values known at arc lengths: a
// smooth curve through them (piecewise cubic, monotone between neighbours,
// level at the ends and at every turn), constant beyond the first and the
// last. Smooth, so that the fillet's own interpolation of its samples
// meets the values at the points.
double interpolate(const std::vector<std::pair<double, double>>& known, double s)
{
    size_t n = known.size();
    if (n == 0)
        return 0;
    if (s <= known.front().first)
        return known.front().second;
    if (s >= known.back().first)
        return known.back().second;
    size_t i = 1;
    while (i < n - 1 && s > known[i].first)
        i++;
    auto slope = [&](size_t k) {
        if (k == 0 || k == n - 1)
            return 0.0;
        double h0 = known[k].first - known[k - 1].first, h1 = known[k + 1].first - known[k].first;
        if (h0 <= 0 || h1 <= 0)
            return 0.0;
        double d0 = (known[k].second - known[k - 1].second) / h0;
        double d1 = (known[k + 1].second - known[k].second) / h1;
        if (d0 * d1 <= 0)
            return 0.0;
        return 3 * (h0 + h1) / ((2 * h1 + h0) / d0 + (h1 + 2 * h0) / d1);
    };
    double x0 = known[i - 1].first, x1 = known[i].first, h = x1 - x0;
    if (h <= 0)
        return known[i].second;
    double t = (s - x0) / h, t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * known[i - 1].second + (t3 - 2 * t2 + t) * h * slope(i - 1) +
           (-2 * t3 + 3 * t2) * known[i].second + (t3 - t2) * h * slope(i);
}

std::vector<std::pair<EDGE*, double>> edgePairs(const ENTITY_LIST& list, double radius)
{
    std::vector<std::pair<EDGE*, double>> pairs;
    for (ENTITY* e : list)
        if (e != nullptr && e->Kind() == KernelKind::Edge)
            pairs.emplace_back(static_cast<EDGE*>(e), radius);
    return pairs;
}

// The refusals the user reads, by their string numbers.
constexpr short kFixedWidthChamferText = 5280, kVaryingChamferText = 5281, kEllipticalSectionText = 5282,
                kEllipticalWidthText = 5283;

outcome refused(short number, const char* fallback)
{
    return outcome{KERR_NOT_DONE, KERNEL_NumberedString(number, fallback)};
}

// A straight edge between two planar faces: its direction and the unit
// vectors square to it that lead from it into each face (first, second),
// found by classifying a point just beside the edge on each face. False
// for any other edge.
bool straightBetweenPlanes(EDGE* edge, gp_Dir* along, gp_Dir* into1, gp_Dir* into2)
{
    std::vector<FACE*> faces;
    api_get_faces(edge, faces);
    gp_Dir n1, n2;
    if (faces.size() != 2 || !KERNEL_FaceNormalsAt(edge, 0.5, &n1, &n2))
        return false;
    bool ok = false;
    KERNEL_Bracket([&] {
        BRepAdaptor_Curve c(TopoDS::Edge(KERNEL_SubShape(edge)));
        if (c.GetType() != GeomAbs_Line)
            return;
        gp_Dir n[2] = {n1, n2};
        gp_Dir* into[2] = {into1, into2};
        gp_Dir t = c.Line().Direction();
        gp_Pnt mid = c.Value((c.FirstParameter() + c.LastParameter()) / 2);
        double length = c.LastParameter() - c.FirstParameter();
        for (int i = 0; i < 2; i++) {
            TopoDS_Face f = TopoDS::Face(KERNEL_SubShape(faces[size_t(i)]));
            if (BRepAdaptor_Surface(f).GetType() != GeomAbs_Plane)
                return;
            gp_Vec side = gp_Vec(t).Crossed(gp_Vec(n[i]));
            if (side.Magnitude() < 1e-9)
                return;
            gp_Dir d(side);
            double step = std::min(1e-3, length * 1e-3);
            BRepClass_FaceClassifier onFace(f, mid.Translated(gp_Vec(d) * step), 1e-7);
            if (onFace.State() != TopAbs_IN) {
                d.Reverse();
                BRepClass_FaceClassifier other(f, mid.Translated(gp_Vec(d) * step), 1e-7);
                if (other.State() != TopAbs_IN)
                    return;
            }
            *into[i] = d;
        }
        *along = t;
        ok = true;
    });
    return ok;
}

// The angle at which the two faces of a straight edge between planes meet,
// from one face's direction away from the edge to the other's (pi for
// faces that continue each other).
double meetingAngle(const gp_Dir& into1, const gp_Dir& into2) { return into1.Angle(into2); }

}  // namespace

// ---------------------------------------------------------------------------
// Radius points

namespace {

// The value at arc length s of values known at arc lengths: linear between
// neighbours, constant beyond the first and the last.
double linearThrough(const std::vector<std::pair<double, double>>& known, double s)
{
    if (known.empty())
        return 0;
    if (s <= known.front().first)
        return known.front().second;
    for (size_t i = 1; i < known.size(); i++)
        if (s <= known[i].first) {
            double h = known[i].first - known[i - 1].first;
            double f = h > 0 ? (s - known[i - 1].first) / h : 1;
            return known[i - 1].second + f * (known[i].second - known[i - 1].second);
        }
    return known.back().second;
}

// The chamfer of varying distance, equal on both sides, over the chain:
// on each straight convex edge between planes a chamfer cut through a
// section at each end of the edge and at each radius point on it, the
// distance running linearly along the chain between the points (so each
// piece of the chamfer face is planar).
outcome varyingChamfer(BODY* body, const ENTITY_LIST& edges, const KERNEL_Calibration& curve,
                       const std::vector<std::pair<double, double>>& known)
{
    struct Plan {
        long id;
        std::vector<KERNEL_ChamferStation> stations;
    };
    std::vector<Plan> plans;
    for (ENTITY* e : edges) {
        if (e == nullptr || e->Kind() != KernelKind::Edge)
            continue;
        EDGE* edge = static_cast<EDGE*>(e);
        gp_Dir along, into1, into2;
        if (!straightBetweenPlanes(edge, &along, &into1, &into2) || bl_edge_mid_convex(edge) != 1)
            return refused(kVaryingChamferText,
                           "A chamfer of varying distance is made only on straight convex edges between planar faces.");
        double s0 = curve.LengthAt(toPnt(pointAt(edge, 0))), s1 = curve.LengthAt(toPnt(pointAt(edge, 1)));
        Plan plan{GEI_GetId(edge), {}};
        auto add = [&](double s) {
            double f = s1 != s0 ? (s - s0) / (s1 - s0) : 0;
            double d = linearThrough(known, s);
            plan.stations.push_back({f, d, d});
        };
        add(s0);
        std::vector<double> inside;
        for (const auto& [s, unused] : known)
            if ((s - s0) * (s - s1) < 0 && std::fabs(s - s0) > 1e-9 && std::fabs(s - s1) > 1e-9)
                inside.push_back(s);
        if (s1 < s0)
            std::reverse(inside.begin(), inside.end());
        for (double s : inside)
            if (plan.stations.empty() || std::fabs(s - s0) > 1e-9)
                add(s);
        add(s1);
        plans.push_back(std::move(plan));
    }
    if (plans.empty())
        return failed("the chamfer finds none of its edges");
    outcome result;
    for (size_t k = 0; k < plans.size() && result.ok(); k++) {
        EDGE* edge = ACISIdToEdge(body, plans[k].id, 0);
        result = edge ? KERNEL_SectionedChamfer(edge, plans[k].stations) : failed("an edge of the chamfer is gone");
    }
    return result;
}

}  // namespace

outcome GEI_BlendVariableRadius(EntData* feature, BODY** body, double scale)
{
    KernelBlendData data;
    EntData* parent = KERNEL_BlendParent(feature, 1);
    if (body == nullptr || parent == nullptr || !KERNEL_BlendData(feature, &data))
        return outcome{KERR_EXCEPTION, "the blend has no solid"};
    if (!GEI_CopyBody(parent, body))
        return outcome{KERR_EXCEPTION, "the solid's body could not be copied"};
    if (scale != 1)
        ApplyScale(*body, scale);
    ENTITY_LIST edges;
    std::vector<std::pair<EDGE*, KernelBlendRecord>> points;
    for (long key = 1; key <= long(data.records.size()); key++) {
        long edgeId = -1;
        double radius = 0, position = 0;
        if (!data.GetVariableEdgeProperties(key, &edgeId, &radius, &position))
            continue;
        EDGE* edge = ACISIdToEdge(*body, edgeId, 0);
        if (edge == nullptr)
            return outcome{KERR_EXCEPTION, "an edge of the radius points is missing"};
        ENTITY_LIST chain;
        if (data.blendVariant == 0)
            api_smooth_edge_seq(edge, chain);
        AddLists(chain.empty() ? ENTITY_LIST{edge} : chain, edges);
        KernelBlendRecord point;
        point.pointRadius = radius * scale;
        point.pointPosition = position;
        points.emplace_back(edge, point);
    }
    KERNEL_Calibration curve;
    outcome result = api_smooth_edges_to_curve(edges, curve, nullptr, nullptr);
    if (!result.ok() || points.empty())
        return points.empty() ? outcome{KERR_EXCEPTION, "the blend has no radius points"} : result;
    // The radius points by their place along the calibration curve; the
    // position runs from the edge's start as it was picked.
    std::vector<std::pair<double, double>> known;
    for (const auto& [edge, point] : points)
        known.emplace_back(curve.LengthAt(toPnt(pointAt(edge, point.pointPosition))), point.pointRadius);
    std::stable_sort(known.begin(), known.end());
    if (feature->m_flags.subType == 211) {
        result = varyingChamfer(*body, edges, curve, known);
        if (scale != 1)
            ApplyScale(*body, 1 / scale);
        return result;
    }
    result = KERNEL_FilletEdges(edgePairs(edges, 0),
                                [&](const gp_Pnt& p) { return interpolate(known, curve.LengthAt(p)); });
    if (scale != 1)
        ApplyScale(*body, 1 / scale);
    return result;
}

// ---------------------------------------------------------------------------
// Start-to-end radii

outcome AdvancedRadiusBlend(EntData* feature, BODY* body)
{
    KernelBlendData data;
    if (body == nullptr || !KERNEL_BlendData(feature, &data))
        return failed("the blend has no body");
    ENTITY_LIST edges;
    double start = 0, end = 0;
    outcome result;
    for (const KernelBlendRecord& r : data.records) {
        long f1 = -1, f2 = -1;
        short chain = 0;
        if (r.empty || !data.GetLinearEdgeProperties(r.id, &f1, &f2, &start, &end, &chain))
            continue;
        EDGE* edge = KERNEL_FindRecordEdge(body, r.id, f1, f2);
        if (edge == nullptr)
            continue;
        ENTITY_LIST seq;
        result = api_smooth_edge_seq(edge, seq);
        AddLists(seq.empty() ? ENTITY_LIST{edge} : seq, edges);
    }
    if (data.blendKind != 4)
        end = start;
    if (edges.empty())
        return result.ok() ? failed("the blend finds none of its edges") : result;
    KERNEL_Calibration curve;
    result = api_smooth_edges_to_curve(edges, curve, nullptr, nullptr);
    if (!result.ok())
        return result;
    if (start == end)
        return KERNEL_FilletEdges(edgePairs(edges, start), {});
    double length = curve.Length();
    return KERNEL_FilletEdges(edgePairs(edges, 0), [&](const gp_Pnt& p) {
        return length > 0 ? start + (end - start) * curve.LengthAt(p) / length : start;
    });
}

// ---------------------------------------------------------------------------
// Fixed widths

namespace {

// The radius of a fillet whose contact lines lie `width` apart where the
// edge's faces meet at the angle between their normals.
double widthRadius(double width, const gp_Dir& n1, const gp_Dir& n2)
{
    double beta = n1.Angle(n2);
    double s = std::sin(beta / 2);
    return s > 1e-9 ? width / (2 * s) : width;
}

// The fixed-width law over edges with their widths: at a point, the width
// of the nearest edge and the angle of its faces there.
struct WidthLaw {
    struct Sample {
        gp_Pnt point;
        double radius;
    };
    std::vector<Sample> samples;
    void Add(EDGE* edge, double width)
    {
        BRepAdaptor_Curve c(TopoDS::Edge(KERNEL_SubShape(edge)));
        for (int k = 0; k <= 32; k++) {
            double u = k / 32.0;
            gp_Dir n1, n2;
            if (!KERNEL_FaceNormalsAt(edge, u, &n1, &n2))
                continue;
            samples.push_back({c.Value(c.FirstParameter() + u * (c.LastParameter() - c.FirstParameter())),
                               widthRadius(width, n1, n2)});
        }
    }
    double operator()(const gp_Pnt& p) const
    {
        double best = 1e300, r = 0;
        for (const Sample& s : samples)
            if (double d = s.point.SquareDistance(p); d < best)
                best = d, r = s.radius;
        return r;
    }
};

}  // namespace

namespace {

// The equal-distance chamfer whose face is `width` wide on a straight edge
// between planes that meet at the angle t: the distance width / (2 sin(t/2)).
outcome widthChamferEdge(EDGE* edge, double width, KERNEL_ChamferEdge* out)
{
    if (!(width > 0))
        return failed("the width must be above 0");
    gp_Dir along, into1, into2;
    double t = 0;
    if (!straightBetweenPlanes(edge, &along, &into1, &into2) || !((t = meetingAngle(into1, into2)) > 1e-6) ||
        !(t < M_PI - 1e-6))
        return refused(kFixedWidthChamferText, "A fixed-width chamfer is made only on straight edges between planar faces.");
    *out = KERNEL_ChamferEdge{edge, width / (2 * std::sin(t / 2)), -1.0};
    return outcome{};
}

}  // namespace

outcome FixedWidthEdgeList(ENTITY_LIST& edges, double width, short chamferSection)
{
    if (chamferSection) {
        std::vector<KERNEL_ChamferEdge> list;
        for (auto& [edge, unused] : edgePairs(edges, 0)) {
            KERNEL_ChamferEdge c{};
            if (outcome r = widthChamferEdge(edge, width, &c); !r.ok())
                return r;
            list.push_back(c);
        }
        return list.empty() ? failed("the chamfer has no edges") : KERNEL_ChamferEdges(list);
    }
    KERNEL_Calibration curve;
    outcome result = api_smooth_edges_to_curve(edges, curve, nullptr, nullptr);
    if (!result.ok())
        return result;
    if (!(width > 0))
        return failed("the width must be above 0");
    WidthLaw law;
    for (auto& [edge, unused] : edgePairs(edges, 0))
        law.Add(edge, width);
    if (law.samples.empty())
        return failed("the faces at the edges give no width");
    return KERNEL_FilletEdges(edgePairs(edges, 0), [&](const gp_Pnt& p) { return law(p); });
}

outcome HandleFixedWidthSharedVertex(EntData* feature, BODY* body, ENTITY_LIST&, short chamferSection)
{
    KernelBlendData data;
    if (!KERNEL_BlendData(feature, &data))
        return failed("the blend has no records");
    if (chamferSection) {
        std::vector<KERNEL_ChamferEdge> list;
        outcome r;
        KERNEL_ForRecordEdges(data, body, [&](const KernelBlendRecord& rec, EDGE* edge) {
            KERNEL_ChamferEdge c{};
            if (r.ok() && (r = widthChamferEdge(edge, rec.value1, &c)).ok())
                list.push_back(c);
        });
        if (!r.ok())
            return r;
        return list.empty() ? failed("the blend finds none of its edges") : KERNEL_ChamferEdges(list);
    }
    WidthLaw law;
    ENTITY_LIST all;
    KERNEL_ForRecordEdges(data, body, [&](const KernelBlendRecord& r, EDGE* edge) {
        law.Add(edge, r.value1);
        AddLists(ENTITY_LIST{edge}, all);
    });
    if (all.empty() || law.samples.empty())
        return failed("the blend finds none of its edges");
    return KERNEL_FilletEdges(edgePairs(all, 0), [&](const gp_Pnt& p) { return law(p); });
}

namespace {

// `*body` gives way to `backup` (deleted), or the backup is dropped.
void keepOne(BODY** body, BODY*& backup, bool takeBackup)
{
    if (backup == nullptr)
        return;
    if (takeBackup) {
        api_del_entity(*body);
        *body = backup;
    } else {
        api_del_entity(backup);
    }
    backup = nullptr;
}

}  // namespace

outcome FixedWidthBlend(EntData* feature, BODY** body, short chamferSection)
{
    outcome result = failed("the blend has no edges");
    BODY* backup = nullptr;
    if (body == nullptr || *body == nullptr || !api_copy_body(*body, backup).ok() || backup == nullptr)
        return result;
    ENTITY_LIST edges, shared;
    double width = 0;
    if (!BuildEdgeList(feature, *body, edges, width)) {
        keepOne(body, backup, false);
        return result;
    }
    bool sharedFailed = false;
    if (SetSharedVertexAttributes(width, edges, 0.0, shared) != nullptr) {
        result = HandleFixedWidthSharedVertex(feature, *body, shared, chamferSection);
        if (result.ok()) {
            keepOne(body, backup, false);
            return result;
        }
        sharedFailed = true;
    }
    keepOne(body, backup, true);
    KernelBlendData data;
    KERNEL_BlendData(feature, &data);
    for (const KernelBlendRecord& r : data.records) {
        long f1 = -1, f2 = -1;
        short chain = 0;
        double w = 0;
        if (r.empty || !data.GetEdgeProperties(r.id, &f1, &f2, &w, &chain))
            continue;
        EDGE* edge = KERNEL_FindRecordEdge(*body, r.id, f1, f2);
        if (edge == nullptr)
            continue;
        ENTITY_LIST list;
        if (chain && !sharedFailed)
            api_smooth_edge_seq(edge, list);
        if (list.empty())
            list.push_back(edge);
        result = FixedWidthEdgeList(list, w, chamferSection);
        if (!result.ok())
            break;
    }
    return result;
}

// ---------------------------------------------------------------------------
// Elliptical sections

namespace {

// How far a blend cut along a straight edge is carried on beyond the edge's
// end at the vertex v, `out` pointing away from the edge: as far as the
// other faces there reach along `out`, when every one of them closes the
// body off beyond the end (its outward normal at the vertex leans along
// `out`, or it carries on one of the edge's faces tangentially), so that
// the corner they cut (a chamfer's, say) is rounded too rather than left
// standing as a foot; 0 where one of them carries the body on, or where
// they stand square to the edge.
double reachBeyond(const TopoDS_Shape& shape, const TopoDS_Vertex& v, const gp_Dir& out, const TopoDS_Face& f1,
                   const TopoDS_Face& f2)
{
    TopTools_IndexedDataMapOfShapeListOfShape facesAt;
    TopExp::MapShapesAndAncestors(shape, TopAbs_VERTEX, TopAbs_FACE, facesAt);
    if (!facesAt.Contains(v))
        return 0;
    const gp_Pnt at = BRep_Tool::Pnt(v);
    auto normalAt = [&](const TopoDS_Face& face, gp_Dir* n) {
        gp_Pnt2d uv = BRep_Tool::Parameters(v, face);
        BRepAdaptor_Surface surface(face);
        BRepLProp_SLProps props(surface, uv.X(), uv.Y(), 1, 1e-9);
        if (!props.IsNormalDefined())
            return false;
        *n = face.Orientation() == TopAbs_REVERSED ? props.Normal().Reversed() : props.Normal();
        return true;
    };
    gp_Dir n1, n2;
    if (!normalAt(f1, &n1) || !normalAt(f2, &n2))
        return 0;
    double far = 0;
    for (const TopoDS_Shape& s : facesAt.FindFromKey(v)) {
        TopoDS_Face face = TopoDS::Face(s);
        if (face.IsSame(f1) || face.IsSame(f2))
            continue;
        gp_Dir n;
        if (!normalAt(face, &n))
            return 0;
        double lean = n.Dot(out);
        // A face along the edge's line closes the corner off only where it
        // carries on one of the edge's faces (a blend tangent to it).
        if (lean < -1e-9 || (lean < 1e-6 && n.Dot(n1) < 1 - 1e-9 && n.Dot(n2) < 1 - 1e-9))
            return 0;
        if (lean > 1 - 1e-9)
            continue;  // square to the edge: the cut ends on it
        Bnd_Box box;
        BRepBndLib::Add(face, box);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        for (double x : {x0, x1})
            for (double y : {y0, y1})
                for (double z : {z0, z1})
                    far = std::max(far, gp_Vec(at, gp_Pnt(x, y, z)).Dot(gp_Vec(out)));
    }
    return far;
}

// The elliptical blend of a straight edge between two planes that meet at
// the angle t (0 < t < pi), semi-axis a on the first face and b on the
// second. The section's centre lies where the first face offset by
// b sin t meets the second offset by a sin t; the ellipse there has the
// conjugate semi-diameters that reach the contact lines a along the first
// face and b along the second, so it is tangent to both faces. The piece
// between the edge, the contact lines and the ellipse, swept along the
// edge (at a convex edge on past an end where other faces close the corner
// off at a slant), is cut off a convex edge and added to a concave one: its
// section has the area a b sin t (1 - pi/4).
outcome ellipticalCorner(BODY* body, EDGE* edge, double a, double b)
{
    if (!(a > 0) || !(b > 0))
        return failed("the semi-axes of an elliptical blend must be above 0");
    gp_Dir along, u1, u2;
    if (!straightBetweenPlanes(edge, &along, &u1, &u2))
        return refused(kEllipticalSectionText,
                       "An elliptical blend is made only on straight edges between planar faces that meet at an angle.");
    double t = meetingAngle(u1, u2);
    if (!(t > 1e-6 && t < M_PI - 1e-6))
        return refused(kEllipticalSectionText,
                       "An elliptical blend is made only on straight edges between planar faces that meet at an angle.");
    std::vector<FACE*> faces;
    api_get_faces(edge, faces);
    TopoDS_Shape result;
    AttributeMap attributes;
    bool tooWide = false;
    outcome r = KERNEL_Bracket([&] {
        TopoDS_Edge e = TopoDS::Edge(KERNEL_SubShape(edge));
        BRepAdaptor_Curve c(e);
        gp_Pnt p0 = c.Value(c.FirstParameter()), p1 = c.Value(c.LastParameter());
        gp_Vec extent(p0, p1);
        // The contact lines must lie on their faces along the whole edge.
        TopoDS_Face f1 = TopoDS::Face(KERNEL_SubShape(faces[0])), f2 = TopoDS::Face(KERNEL_SubShape(faces[1]));
        for (double f : {0.0, 0.5, 1.0}) {
            gp_Pnt at = p0.Translated(extent * f);
            BRepClass_FaceClassifier on1(f1, at.Translated(gp_Vec(u1) * a), 1e-6);
            BRepClass_FaceClassifier on2(f2, at.Translated(gp_Vec(u2) * b), 1e-6);
            if (on1.State() == TopAbs_OUT || on2.State() == TopAbs_OUT)
                tooWide = true;
        }
        if (tooWide)
            return;
        // Convex where the material lies between the two faces.
        gp_Pnt mid = p0.Translated(extent * 0.5);
        gp_Vec between = gp_Vec(u1) + gp_Vec(u2);
        BRepClass3d_SolidClassifier where(KERNEL_Shape(body), mid.Translated(between.Normalized() * 1e-3), 1e-7);
        if (where.State() != TopAbs_IN && where.State() != TopAbs_OUT)
            throw Standard_Failure("the side of the elliptical blend is not found");
        bool convex = where.State() == TopAbs_IN;
        if (convex) {
            // Carried on beyond the ends where other faces cut the corner.
            TopoDS_Vertex v0, v1;
            TopExp::Vertices(e, v0, v1);
            if (BRep_Tool::Pnt(v0).Distance(p0) > BRep_Tool::Pnt(v1).Distance(p0))
                std::swap(v0, v1);
            const TopoDS_Shape& shape = KERNEL_Shape(body);
            const gp_Dir forward(extent);
            double before = reachBeyond(shape, v0, forward.Reversed(), f1, f2);
            double after = reachBeyond(shape, v1, forward, f1, f2);
            p0.Translate(gp_Vec(forward) * -before);
            extent += gp_Vec(forward) * (before + after);
        }
        gp_Pnt c1 = p0.Translated(gp_Vec(u1) * a), c2 = p0.Translated(gp_Vec(u2) * b);
        gp_Pnt centre = p0.Translated(gp_Vec(u1) * a + gp_Vec(u2) * b);
        // The principal axes of the ellipse X(s) = centre + p cos s + q sin s
        // from its conjugate semi-diameters p and q.
        gp_Vec p = -gp_Vec(u2) * b, q = -gp_Vec(u1) * a;
        gp_Dir e1 = u1, e2 = along.Crossed(u1);
        double p1c = p.Dot(gp_Vec(e1)), p2c = p.Dot(gp_Vec(e2)), q1c = q.Dot(gp_Vec(e1)), q2c = q.Dot(gp_Vec(e2));
        double s11 = p1c * p1c + q1c * q1c, s22 = p2c * p2c + q2c * q2c, s12 = p1c * p2c + q1c * q2c;
        double mean = (s11 + s22) / 2, spread = std::sqrt((s11 - s22) * (s11 - s22) / 4 + s12 * s12);
        double phi = 0.5 * std::atan2(2 * s12, s11 - s22);
        gp_Dir major(gp_Vec(e1) * std::cos(phi) + gp_Vec(e2) * std::sin(phi));
        double rMajor = std::sqrt(mean + spread), rMinor = std::sqrt(std::max(mean - spread, 0.0));
        if (!(rMinor > 1e-9))
            throw Standard_Failure("the elliptical section is flat");
        BRepBuilderAPI_MakePolygon quad(p0, c1, centre, c2, Standard_True);
        TopoDS_Shape block = BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(quad.Wire()).Face(), extent).Shape();
        gp_Elips ellipse(gp_Ax2(centre, along, major), rMajor, rMinor);
        TopoDS_Wire ring = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(ellipse).Edge()).Wire();
        TopoDS_Shape cylinder = BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(ring).Face(), extent).Shape();
        BRepAlgoAPI_Cut corner(block, cylinder);
        if (!corner.IsDone())
            throw Standard_Failure("the elliptical section could not be made");
        if (convex) {
            BRepAlgoAPI_Cut cut;
            KERNEL_RunBoolean(cut, KERNEL_Shape(body), corner.Shape());
            result = cut.Shape();
            attributes = KERNEL_CarryAttributes(body, result, cut.History(), false);
        } else {
            BRepAlgoAPI_Fuse fuse;
            KERNEL_RunBoolean(fuse, KERNEL_Shape(body), corner.Shape());
            result = fuse.Shape();
            attributes = KERNEL_CarryAttributes(body, result, fuse.History(), false);
        }
        if (!BRepCheck_Analyzer(result).IsValid())
            throw Standard_Failure("the elliptical blend could not be made");
    });
    if (tooWide)
        return refused(kEllipticalWidthText, "The elliptical blend is wider than a face beside its edge.");
    if (!r.ok())
        return r;
    KERNEL_ReplaceShape(body, result, std::move(attributes));
    return r;
}

}  // namespace

outcome HandleEllipticalSharedVertex(EntData*, BODY*, ENTITY_LIST&)
{
    return failed("elliptical blends meeting at a corner cannot be made here");
}

outcome EllipticalRadiusBlend(EntData* feature, BODY** body)
{
    outcome result;
    BODY* backup = nullptr;
    if (body == nullptr || *body == nullptr)
        return failed("the blend has no body");
    result = api_copy_body(*body, backup);
    ENTITY_LIST edges, shared;
    double v = 0;
    if (!BuildEdgeList(feature, *body, edges, v)) {
        keepOne(body, backup, false);
        return result;
    }
    KernelBlendData data;
    KERNEL_BlendData(feature, &data);
    if (SetSharedVertexAttributes(v, edges, 0.0, shared) != nullptr) {
        result = HandleEllipticalSharedVertex(feature, *body, shared);
        if (result.ok()) {
            keepOne(body, backup, false);
            return result;
        }
    }
    keepOne(body, backup, !result.ok());
    bool flipAll = std::fabs(data.flipAll) > 0.0001;
    for (const KernelBlendRecord& r : data.records) {
        if (r.empty)
            continue;
        double a = r.value1, b = r.value2;
        if ((data.IsFlipEdge(r.id) != 0) != flipAll)
            std::swap(a, b);
        EDGE* edge = KERNEL_FindRecordEdge(*body, r.id, r.face1, r.face2);
        if (edge == nullptr)
            continue;
        result = ellipticalCorner(*body, edge, a, b);
        if (!result.ok())
            break;
    }
    return result;
}
