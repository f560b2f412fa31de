// Fillets over OCCT: the engine every blend route ends in (constant radii
// and radius laws over BRepFilletAPI_MakeFillet), the calibration of an edge
// chain, and the simple edge fillet and face fillet features.
#include <BRepAdaptor_Curve.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

#include "entities/core/entity.h"
#include "kernel/blend_shapes.h"
#include "kernel/occt_body.h"

// ---------------------------------------------------------------------------
// Calibration of a chain

namespace {

constexpr int kChainSamples = 64;

// The points of an edge from the fraction 0 to 1 as it runs (its own start
// first, or its end first when `backwards`).
void sampleEdge(EDGE* edge, bool backwards, std::vector<gp_Pnt>& out)
{
    for (int k = 0; k <= kChainSamples; k++) {
        double u = double(k) / kChainSamples;
        Pt3D p;
        EdgeEvalPoint(edge, backwards ? 1 - u : u, &p, nullptr);
        out.emplace_back(p.x, p.y, p.z);
    }
}

gp_Pnt endPoint(EDGE* edge, double u)
{
    Pt3D p;
    EdgeEvalPoint(edge, u, &p, nullptr);
    return gp_Pnt(p.x, p.y, p.z);
}

}  // namespace

bool KERNEL_Calibration::Build(const ENTITY_LIST& list)
{
    m_points.clear();
    m_length.clear();
    std::vector<EDGE*> edges;
    for (ENTITY* e : list)
        if (e != nullptr && e->Kind() == KernelKind::Edge) {
            Pt3D p;
            if (!EdgeEvalPoint(static_cast<EDGE*>(e), 0.5, &p, nullptr))
                return false;
            edges.push_back(static_cast<EDGE*>(e));
        }
    if (edges.empty())
        return false;
    m_startEdge = edges.front();
    m_endEdge = edges.back();
    // The first edge runs away from the second; each next edge starts where
    // the one before ended.
    bool backwards = false;
    if (edges.size() > 1) {
        gp_Pnt s = endPoint(edges[0], 0), e = endPoint(edges[0], 1);
        gp_Pnt n0 = endPoint(edges[1], 0), n1 = endPoint(edges[1], 1);
        backwards = std::min(s.Distance(n0), s.Distance(n1)) < std::min(e.Distance(n0), e.Distance(n1));
    }
    for (size_t i = 0; i < edges.size(); i++) {
        if (i > 0) {
            gp_Pnt last = m_points.back();
            backwards = endPoint(edges[i], 1).Distance(last) < endPoint(edges[i], 0).Distance(last);
        }
        std::vector<gp_Pnt> pts;
        sampleEdge(edges[i], backwards, pts);
        for (size_t k = (i == 0 ? 0 : 1); k < pts.size(); k++)
            m_points.push_back(pts[k]);
    }
    m_length.assign(m_points.size(), 0.0);
    for (size_t k = 1; k < m_points.size(); k++)
        m_length[k] = m_length[k - 1] + m_points[k].Distance(m_points[k - 1]);
    return true;
}

double KERNEL_Calibration::LengthAt(const gp_Pnt& p) const
{
    double best = std::numeric_limits<double>::max(), at = 0;
    for (size_t k = 1; k < m_points.size(); k++) {
        gp_Vec seg(m_points[k - 1], m_points[k]);
        double len2 = seg.SquareMagnitude();
        double f = len2 > 0 ? std::clamp(gp_Vec(m_points[k - 1], p).Dot(seg) / len2, 0.0, 1.0) : 0.0;
        gp_Pnt foot = m_points[k - 1].Translated(f * seg);
        double d = foot.SquareDistance(p);
        if (d < best) {
            best = d;
            at = m_length[k - 1] + f * (m_length[k] - m_length[k - 1]);
        }
    }
    return at;
}

gp_Pnt KERNEL_Calibration::PointAt(double length) const
{
    if (m_points.empty())
        return gp_Pnt();
    for (size_t k = 1; k < m_points.size(); k++)
        if (m_length[k] >= length) {
            double span = m_length[k] - m_length[k - 1];
            double f = span > 0 ? std::clamp((length - m_length[k - 1]) / span, 0.0, 1.0) : 0.0;
            return m_points[k - 1].Translated(f * gp_Vec(m_points[k - 1], m_points[k]));
        }
    return m_points.back();
}

outcome api_smooth_edges_to_curve(const ENTITY_LIST& edges, KERNEL_Calibration& curve, EDGE** startEdge,
                                  EDGE** endEdge)
{
    if (!curve.Build(edges))
        return outcome{KERR_NOT_DONE, "the edges give no calibration curve"};
    if (startEdge)
        *startEdge = curve.StartEdge();
    if (endEdge)
        *endEdge = curve.EndEdge();
    return outcome{};
}

// ---------------------------------------------------------------------------
// The fillet engine

namespace {

// Samples of a radius law along one edge of a contour.
constexpr int kLawSamples = 48;

// The (u, r) pairs of the law along the contour's edge E, u running from 0
// to 1 the way the contour runs over the edge.
void setLawRadius(BRepFilletAPI_MakeFillet& fillet, int contour, int index, const KERNEL_RadiusLaw& law)
{
    TopoDS_Edge e = fillet.Edge(contour, index);
    TopoDS_Vertex v1, v2;
    TopExp::Vertices(e, v1, v2);
    bool forward = fillet.RelativeAbscissa(contour, v1) <= fillet.RelativeAbscissa(contour, v2);
    if (fillet.NbEdges(contour) == 1)
        forward = true;
    BRepAdaptor_Curve c(e);
    TColgp_Array1OfPnt2d pairs(1, kLawSamples);
    for (int k = 0; k < kLawSamples; k++) {
        double u = double(k) / (kLawSamples - 1);
        double t = forward ? c.FirstParameter() + u * (c.LastParameter() - c.FirstParameter())
                           : c.LastParameter() - u * (c.LastParameter() - c.FirstParameter());
        pairs.SetValue(k + 1, gp_Pnt2d(u, law(c.Value(t))));
    }
    fillet.SetRadius(pairs, contour, index);
}

}  // namespace

outcome KERNEL_FilletEdges(const std::vector<std::pair<EDGE*, double>>& edges, const KERNEL_RadiusLaw& law)
{
    if (edges.empty())
        return outcome{KERR_NOT_DONE, "there are no edges to blend"};
    BODY* body = edges.front().first->Owner();
    for (const auto& [edge, radius] : edges)
        if (edge == nullptr || edge->Owner() != body)
            return outcome{KERR_NOT_DONE, "the edges are not of one body"};
        else if (!law && !(radius > 0))
            return outcome{KERR_NOT_DONE, "the radius must be above 0"};
    TopoDS_Shape result;
    AttributeMap attributes;
    outcome r = KERNEL_Bracket([&] {
        BRepFilletAPI_MakeFillet fillet(KERNEL_Shape(body));
        for (const auto& [edge, radius] : edges) {
            TopoDS_Edge e = TopoDS::Edge(KERNEL_SubShape(edge));
            if (law)
                fillet.Add(e);
            else
                fillet.Add(radius, e);
        }
        if (law)
            for (int ic = 1; ic <= fillet.NbContours(); ic++)
                for (int i = 1; i <= fillet.NbEdges(ic); i++)
                    setLawRadius(fillet, ic, i, law);
        // The fillet rarely asks its progress range; the user may stop it
        // before and after the long computation.
        ACISCheckInterrupt("blend");
        fillet.Build(KERNEL_Progress());
        ACISCheckInterrupt("blend");
        if (!fillet.IsDone() || fillet.Shape().IsNull())
            throw Standard_Failure("the edges could not be blended");
        result = fillet.Shape();
        // The fillet's history is complete: what it does not reach is new
        // (the fillet faces), so no geometric matching is needed.
        TopTools_ListOfShape arguments;
        arguments.Append(KERNEL_Shape(body));
        Handle(BRepTools_History) history = new BRepTools_History(arguments, fillet);
        attributes = KERNEL_CarryAttributes(body, result, history, false);
    });
    if (!r.ok())
        return r;
    KERNEL_ReplaceShape(body, result, std::move(attributes));
    KERNEL_ForgetVertexBlends(body);
    return r;
}

// ---------------------------------------------------------------------------
// The simple edge fillet and the face fillet

EDGE* CheckEdgeFace(EntData* feature, EntData* parent, BODY* body, EDGE* edge)
{
    KernelBlendData data;
    KERNEL_BlendData(feature, &data);
    double f1 = data.chamferSetback, f2 = data.flipAll;
    long a = -1, b = -1;
    if (edge != nullptr && FacesFromEdge(edge, &a, &b) && double(a) == f1 && double(b) == f2)
        return edge;
    std::vector<EDGE*> all;
    if (body == nullptr || !api_get_edges(body, all).ok())
        return nullptr;
    EDGE* found = nullptr;
    int count = 0;
    for (EDGE* e : all)
        if (FacesFromEdge(e, &a, &b) && double(a) == f1 && double(b) == f2) {
            found = e;
            count++;
        }
    // Shows which edge the fillet moved to.
    if (found != nullptr && parent != nullptr) {
        GEI_DrawEntityId(GEI_GetId(found), parent, 1);
        GEI_DrawEntityId(long(f1), parent, 1);
        GEI_DrawEntityId(long(f2), parent, 1);
    }
    return count == 1 ? found : nullptr;
}

namespace {

// The feature's fields and a copy of its parent's body owned by `op`; null
// without a parent, fields or body.
BODY* startFillet(EntData* feature, KERNEL_Operation& op, KernelBlendData& data, EntData** parent)
{
    *parent = KERNEL_BlendParent(feature, 1);
    if (*parent == nullptr || !KERNEL_BlendData(feature, &data))
        return nullptr;
    return op.CopyInput(*parent);
}

}  // namespace

short GEI_EdgeFillet(EntData* feature)
{
    KernelBlendData data;
    EntData* parent = nullptr;
    KERNEL_Operation op(feature);
    BODY* body = startFillet(feature, op, data, &parent);
    if (body == nullptr)
        return 0;
    EDGE* edge = ACISIdToEdge(body, long(data.edgeIdValue), 0);
    edge = CheckEdgeFace(feature, parent, body, edge);
    if (edge == nullptr)
        return 0;
    ENTITY_LIST list{edge};
    if (data.blendKind != 0 && !api_smooth_edge_seq(edge, list).ok())
        return 0;
    op.Step(api_blend_edges(list, data.radius));
    return op.Finish(body);
}

short GEI_FaceFillet(EntData* feature)
{
    KernelBlendData data;
    EntData* parent = nullptr;
    KERNEL_Operation op(feature);
    BODY* body = startFillet(feature, op, data, &parent);
    if (body == nullptr)
        return 0;
    FACE* face = ACISIdToFace(body, data.firstId, 0);
    if (face == nullptr)
        return 0;
    std::vector<EDGE*> faceEdges;
    if (!api_get_edges(face, faceEdges).ok())
        return 0;
    ENTITY_LIST list;
    for (EDGE* e : faceEdges) {
        Pt3D p;
        if (EdgeEvalPoint(e, 0.5, &p, nullptr) && !BlendedEdge(body, e))
            list.push_back(e);
    }
    if (list.empty())
        return 0;
    op.Step(api_blend_edges(list, data.radius));
    return op.Finish(body);
}
