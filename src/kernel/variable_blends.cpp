// Blends whose radius changes along the edges: radius points, start-to-end
// radii, fixed widths, and elliptical sections.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <BRepAdaptor_Surface.hxx>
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

}  // namespace

// ---------------------------------------------------------------------------
// Radius points

outcome GEI_BlendVariableRadius(EntData* feature, BODY** body, double scale)
{
    KernelBlendData data;
    EntData* parent = KERNEL_BlendParent(feature, 1);
    if (body == nullptr || parent == nullptr || !KERNEL_BlendData(feature, &data))
        return outcome{KERR_EXCEPTION, "the blend has no solid"};
    if (!GEI_CopyBody(parent, body))
        return outcome{KERR_EXCEPTION, "the solid's body could not be copied"};
    if (feature->m_flags.subType == 211)
        return failed("a chamfer of varying distance has no cross-section here");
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

outcome FixedWidthEdgeList(ENTITY_LIST& edges, double width, short chamferSection)
{
    if (chamferSection)
        return failed("a fixed-width chamfer has no cross-section here");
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
    if (chamferSection)
        return failed("a fixed-width chamfer has no cross-section here");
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

const char* kEllipticalText = "An elliptical blend needs a straight edge between two perpendicular planar faces";

// Cuts the corner of a straight convex edge between two perpendicular
// planes by an elliptic cylinder tangent to both: semi-axis a on the first
// face, b on the second.
outcome ellipticalCorner(BODY* body, EDGE* edge, double a, double b)
{
    if (!(a > 0) || !(b > 0))
        return failed("the semi-axes of an elliptical blend must be above 0");
    std::vector<FACE*> faces;
    api_get_faces(edge, faces);
    if (faces.size() != 2)
        return failed(kEllipticalText);
    gp_Dir n1, n2;
    if (!KERNEL_FaceNormalsAt(edge, 0.5, &n1, &n2) || std::fabs(n1.Dot(n2)) > 1e-9)
        return failed(kEllipticalText);
    TopoDS_Shape result;
    AttributeMap attributes;
    outcome r = KERNEL_Bracket([&] {
        TopoDS_Edge e = TopoDS::Edge(KERNEL_SubShape(edge));
        BRepAdaptor_Curve c(e);
        for (FACE* f : faces)
            if (BRepAdaptor_Surface(TopoDS::Face(KERNEL_SubShape(f))).GetType() != GeomAbs_Plane)
                throw Standard_Failure(kEllipticalText);
        if (c.GetType() != GeomAbs_Line)
            throw Standard_Failure(kEllipticalText);
        gp_Pnt p0 = c.Value(c.FirstParameter()), p1 = c.Value(c.LastParameter());
        gp_Vec along(p0, p1);
        double length = along.Magnitude();
        gp_Dir dir(along);
        // Contact lines: a into the first face, b into the second; the
        // ellipse's centre lies a and b in from the edge.
        gp_Vec into1 = -gp_Vec(n2), into2 = -gp_Vec(n1);
        gp_Pnt start = p0.Translated(-gp_Vec(dir) * 1.0);
        gp_Pnt c1 = start.Translated(into1 * a), c2 = start.Translated(into2 * b);
        gp_Pnt centre = start.Translated(into1 * a + into2 * b);
        gp_Vec extent = gp_Vec(dir) * (length + 2.0);
        BRepBuilderAPI_MakePolygon square(start, c1, centre, c2, Standard_True);
        TopoDS_Shape block = BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(square.Wire()).Face(), extent).Shape();
        gp_Dir major = a >= b ? gp_Dir(into1) : gp_Dir(into2);
        gp_Elips ellipse(gp_Ax2(centre, dir, major), std::max(a, b), std::min(a, b));
        TopoDS_Wire ring = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(ellipse).Edge()).Wire();
        TopoDS_Shape cylinder = BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(ring).Face(), extent).Shape();
        BRepAlgoAPI_Cut corner(block, cylinder);
        if (!corner.IsDone())
            throw Standard_Failure("the elliptical section could not be made");
        // The corner must lie inside the body: a concave edge has none.
        BRepAlgoAPI_Cut cut;
        KERNEL_RunBoolean(cut, KERNEL_Shape(body), corner.Shape());
        if (!BRepCheck_Analyzer(cut.Shape()).IsValid())
            throw Standard_Failure("the elliptical blend could not be cut");
        result = cut.Shape();
        attributes = KERNEL_CarryAttributes(body, result, cut.History(), false);
    });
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
