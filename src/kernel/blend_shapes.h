// Inside the kernel bridge: the fillet engine the blend operations share
// (constant and variable radii over BRepFilletAPI_MakeFillet) and the
// calibration of a chain of edges. Included by src/kernel and its tests only.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include "kernel/kernel.h"

// A chain of edges in order, as one curve: arc length from the chain's start
// (the start of its first edge as the chain runs) to its end.
class KERNEL_Calibration {
public:
    // The edges in chain order; each edge's direction is taken from its
    // neighbours (a single edge runs as it stands). False for an empty list
    // or one without geometry.
    bool Build(const ENTITY_LIST& edges);
    double Length() const { return m_length.empty() ? 0 : m_length.back(); }
    // The arc length of the chain point nearest to `p`.
    double LengthAt(const gp_Pnt& p) const;
    // The point at the arc length.
    gp_Pnt PointAt(double length) const;
    EDGE* StartEdge() const { return m_startEdge; }
    EDGE* EndEdge() const { return m_endEdge; }

private:
    std::vector<gp_Pnt> m_points;
    std::vector<double> m_length;
    EDGE* m_startEdge = nullptr;
    EDGE* m_endEdge = nullptr;
};

// The calibration curve of a smooth edge list and its first and last edge;
// fails for an empty list or edges without geometry.
outcome api_smooth_edges_to_curve(const ENTITY_LIST& edges, KERNEL_Calibration& curve, EDGE** startEdge,
                                  EDGE** endEdge);

// A radius law: the radius at a model point of a filleted edge.
using KERNEL_RadiusLaw = std::function<double(const gp_Pnt& point)>;

// Fillets the edges of one body in place, each edge with its radius (a
// constant fillet), or, with a law, every edge by the law sampled densely
// along it. Only the given edges are rounded: where OCCT would carry a
// contour on along its tangent chain, straight edges between planes are
// rounded on their own; other edges keep OCCT's contours. The body
// keeps the ids of the faces and edges that survive; on failure it is left
// as it was. With `checked`, a result that is not a valid solid is a
// failure too.
outcome KERNEL_FilletEdges(const std::vector<std::pair<EDGE*, double>>& edges, const KERNEL_RadiusLaw& law,
                           bool checked = false);

// The unit normals of the edge's first two faces (outward, as the faces lie)
// at the curve parameter fraction u (0 its first parameter); false when it
// has fewer faces or the evaluation fails.
bool KERNEL_FaceNormalsAt(EDGE* edge, double u, gp_Dir* n1, gp_Dir* n2);

// Calls fn(record, edge) for each record in list order whose edge is found
// in the body (by its id, else between its two faces).
template <class Fn>
void KERNEL_ForRecordEdges(const KernelBlendData& data, BODY* body, Fn&& fn)
{
    for (const KernelBlendRecord& r : data.records)
        if (!r.empty)
            if (EDGE* edge = KERNEL_FindRecordEdge(body, r.id, r.face1, r.face2))
                fn(r, edge);
}

// A support of a rolling-ball fillet: a face or an edge of the body.
struct KERNEL_BallSupport {
    FACE* face = nullptr;
    EDGE* edge = nullptr;
};
// The fillet of the ball of the radius rolling in touch with both supports,
// which need not meet: its centres where the supports' offsets (a face's to
// the ball's side, an edge's tube) intersect, its contacts their feet on
// the supports, the section between the contacts and the ball swept along
// the spine and added to the body for a ball outside it (`outside`) or cut
// from it for a ball inside. The spine must be straight; refusals carry the
// user's numbered message. In place; on failure the body stays as it was.
outcome KERNEL_RollingBallFillet(BODY* body, const KERNEL_BallSupport& first, const KERNEL_BallSupport& second,
                                 double radius, bool outside);
// The rolling-ball fillets of several pairs of supports at once, each
// pair's section found on the body as it is and all of them added or cut
// in one boolean; any pair refused refuses them all.
struct KERNEL_BallPair {
    KERNEL_BallSupport first, second;
};
outcome KERNEL_RollingBallFillets(BODY* body, const std::vector<KERNEL_BallPair>& pairs, double radius, bool outside);

// Forgets the vertex blends asked for on the body.
void KERNEL_ForgetVertexBlends(BODY* body);
