// Hold-line blends: an edge fillet whose boundary on one face runs along a
// curve drawn on the solid. The radius at each of 21 samples of the edge
// is searched for by closest-point queries on the parent's body: the
// circle in the cross-section plane that passes through the hold line and
// touches the other face. The samples then make a variable radius fillet.
#include <BRepAdaptor_Surface.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_IntCS.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/math/vector_geometry.h"
#include "kernel/blend_shapes.h"
#include "kernel/operation_shapes.h"

namespace {

constexpr long kSampleCount = 21;
constexpr short kIntersectionRoom = 10;
// An accepted guess, a good search result, the cross-section plane's
// thickness and the projections' ray radius.
constexpr double kGuessFit = 0.005;
constexpr double kSearchFit = 0.01;
constexpr double kInPlane = 0.01;
constexpr double kProjectRadius = 0.01;
constexpr double kNoNearestPoint = 1000;
constexpr double kNoProjection = 1000000;

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// a + k b, component-wise (Pt3D's own * rescales).
Pt3D along(const Pt3D& a, double k, const Pt3D& b) { return Pt3D(a.x + k * b.x, a.y + k * b.y, a.z + k * b.z); }
Pt3D unit(Pt3D v)
{
    v.normalize();
    return v;
}

// The points where the hold line crosses the plane, up to `room`.
short holdLineCrossings(EntData* holdLine, const Pt3D& point, const Pt3D& normal, Pt3D* out, short room)
{
    ENTITY* own = GEI_GetEntity(holdLine);
    EDGE* edge = own && own->Kind() == KernelKind::Edge ? static_cast<EDGE*>(own) : nullptr;
    std::unique_ptr<BODY> converted;
    if (edge == nullptr) {
        if (!GEI_QOZToEdge(holdLine, &edge) || edge == nullptr)
            return 0;
        converted.reset(edge->Owner());
    }
    short count = 0;
    KERNEL_Bracket([&] {
        TopoDS_Edge e = TopoDS::Edge(KERNEL_SubShape(edge));
        double first, last;
        Handle(Geom_Curve) curve = BRep_Tool::Curve(e, first, last);
        if (curve.IsNull())
            return;
        Handle(Geom_TrimmedCurve) trimmed = new Geom_TrimmedCurve(curve, first, last);
        Handle(Geom_Plane) plane = new Geom_Plane(gp_Pnt(point.x, point.y, point.z), gp_Dir(normal.x, normal.y, normal.z));
        GeomAPI_IntCS crossing(trimmed, plane);
        if (!crossing.IsDone())
            return;
        for (int i = 1; i <= crossing.NbPoints() && count < room; i++) {
            gp_Pnt p = crossing.Point(i);
            out[count++] = Pt3D(p.X(), p.Y(), p.Z());
        }
    });
    return count;
}

// The direction into the face from a point of its boundary, square to
// the boundary's tangent; null where none is found.
Pt3D intoFace(const TopoDS_Face& face, const gp_Pnt& at, const gp_Vec& tangent)
{
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    GeomAPI_ProjectPointOnSurf foot(at, surface);
    if (!foot.IsDone() || foot.NbPoints() == 0)
        return Pt3D();
    double u, v;
    foot.LowerDistanceParameters(u, v);
    gp_Pnt p;
    gp_Vec normal;
    if (!KERNEL_FaceNormalAt(face, u, v, p, normal) || normal.Magnitude() < 1e-12)
        return Pt3D();
    gp_Vec side = normal.Crossed(tangent);
    if (side.Magnitude() < 1e-12)
        return Pt3D();
    side.Normalize();
    for (double sign : {1.0, -1.0}) {
        gp_Pnt probe = at.Translated(side * (sign * 1e-4));
        GeomAPI_ProjectPointOnSurf back(probe, surface);
        if (!back.IsDone() || back.NbPoints() == 0)
            continue;
        double pu, pv;
        back.LowerDistanceParameters(pu, pv);
        BRepClass_FaceClassifier classifier(face, gp_Pnt2d(pu, pv), 1e-9);
        if (classifier.State() == TopAbs_IN)
            return Pt3D(sign * side.X(), sign * side.Y(), sign * side.Z());
    }
    return Pt3D();
}

// The radius law of the samples: the radius at a point of the blended
// edge, joined linearly between the samples by the point's place along
// the edge (found on a dense polyline of it; points beyond the edge's
// ends, on the rest of its tangent chain, take the end samples' radii).
KERNEL_RadiusLaw sampleLaw(EDGE* edge, const std::vector<double>& ts, const std::vector<double>& radii)
{
    constexpr int kPolyline = 400;
    KERNEL_EdgeCurve c;
    if (!KERNEL_GetEdgeCurve(edge, c))
        return {};
    auto polyline = std::make_shared<std::vector<gp_Pnt>>();
    for (int k = 0; k <= kPolyline; k++) {
        Pt3D p, t;
        c.Eval(static_cast<double>(k) / kPolyline, &p, &t);
        polyline->emplace_back(p.x, p.y, p.z);
    }
    return [polyline, ts, radii](const gp_Pnt& at) {
        double bestDistance = 1e300, place = 0;
        const std::vector<gp_Pnt>& pts = *polyline;
        for (size_t k = 0; k + 1 < pts.size(); k++) {
            gp_Vec seg(pts[k], pts[k + 1]), to(pts[k], at);
            double len2 = seg.SquareMagnitude();
            double f = len2 > 0 ? std::clamp(to.Dot(seg) / len2, 0.0, 1.0) : 0.0;
            double d = at.SquareDistance(pts[k].Translated(seg * f));
            if (d < bestDistance)
                bestDistance = d, place = (static_cast<double>(k) + f) / (pts.size() - 1);
        }
        if (place <= ts.front())
            return radii.front();
        for (size_t i = 0; i + 1 < ts.size(); i++)
            if (place <= ts[i + 1]) {
                double f = (place - ts[i]) / (ts[i + 1] - ts[i]);
                return radii[i] + f * (radii[i + 1] - radii[i]);
            }
        return radii.back();
    };
}

}  // namespace

short bl_edge_mid_convex(EDGE* edge)
{
    KERNEL_EdgeCurve c;
    if (edge == nullptr || !KERNEL_GetEdgeCurve(edge, c))
        return 0;
    short convexity = 0;
    KERNEL_Bracket([&] {
        BODY* body = edge->Owner();
        TopoDS_Shape shape = KERNEL_Shape(body);
        std::vector<FACE*> faces;
        api_get_faces(edge, faces);
        std::vector<TopoDS_Face> beside;
        for (FACE* f : faces)
            beside.push_back(TopoDS::Face(KERNEL_SubShape(f)));
        if (beside.size() != 2)
            return;
        Pt3D mid, tangent;
        c.Eval(0.5, &mid, &tangent);
        gp_Pnt at(mid.x, mid.y, mid.z);
        gp_Vec t(tangent.x, tangent.y, tangent.z);
        Pt3D d1 = intoFace(beside[0], at, t), d2 = intoFace(beside[1], at, t);
        Pt3D sum = d1 + d2;
        if (d1.length() < 0.5 || d2.length() < 0.5 || sum.length() < 1e-3)
            return;  // tangent faces, or no way into a face
        // Between the two faces' inward directions lies material at a
        // convex edge and none at a concave one.
        Pt3D probe = along(mid, 1e-4 / sum.length(), sum);
        BRepClass3d_SolidClassifier where(shape, gp_Pnt(probe.x, probe.y, probe.z), 1e-9);
        convexity = where.State() == TopAbs_IN ? 1 : where.State() == TopAbs_OUT ? 2 : 0;
    });
    return convexity;
}

double TestRadius(EntData* parent, const Pt3D& point, Pt3D& planeNormal, const Pt3D& direction, long face, double radius)
{
    Pt3D D = unit((planeNormal ^ direction) ^ planeNormal);
    if (dot(D, direction) < 0)
        D = Pt3D(-D.x, -D.y, -D.z);
    Pt3D centre = along(point, radius, D);
    Pt3D S;
    double u, v;
    // The circle passes through the point by its making; whether it
    // touches the other face is asked of that face alone. (The nearest
    // point of the whole body lies on the hold line's own face for every
    // radius below the right one, which would make every smaller trial
    // radius look exact.) Without a face id, the whole body.
    long id = face;
    double h = kNoNearestPoint;
    if (GEI_FindClosestPoint(parent, centre, &S, &u, &v, &id))
        h = dot(S - point, planeNormal);
    if (KERNEL_UserAborted())
        return 0.0;
    if (h > kInPlane) {
        Pt3D E = planeNormal ^ direction;
        Pt3D hits[20];
        if (!GEI_ProjectPt(parent, 1, E, centre, kProjectRadius, hits, nullptr, nullptr, nullptr, nullptr) &&
            !GEI_ProjectPt(parent, 1, Pt3D(-E.x, -E.y, -E.z), centre, kProjectRadius, hits, nullptr, nullptr, nullptr,
                           nullptr))
            return kNoProjection;
        S = hits[0];
    } else if (h == kInPlane) {
        return kNoProjection;
    }
    return std::fabs((S - centre).length() - radius);
}

short FindBestRadius(EntData* parent, long faceId, Pt3D& planeNormal, Pt3D& point, Pt3D& direction, double& radius,
                     double& best, double span, long& depth)
{
    double start = radius - span / 2;
    for (int i = 0; i <= 9; i++) {
        if (KERNEL_UserAborted())
            return 0;
        double c = start + i * span / 9;
        if (c > 0) {
            double e = TestRadius(parent, point, planeNormal, direction, faceId, c);
            if (e < best)
                best = e, radius = c;
        }
    }
    if (best > kGuessFit && depth <= 4) {
        depth++;
        return FindBestRadius(parent, faceId, planeNormal, point, direction, radius, best, span / 2, depth);
    }
    return 1;
}

short CalcRadiusPos(EntData* parent, EDGE* edge, BODY* body, EntData* holdLine, double t, long& faceId,
                    Pt3D* position, double* radius)
{
    (void)body;  // the geometry is that of the parent's own body
    Pt3D P, T;
    if (!EdgeEvalPoint(edge, t, &P, &T))
        return 0;
    T.normalize();
    *position = P;
    Pt3D crossings[kIntersectionRoom];
    short count = holdLineCrossings(holdLine, P, T, crossings, kIntersectionRoom);
    if (count == 0 || KERNEL_UserAborted())
        return 0;
    Pt3D H;
    V3GetClosestPt(P, crossings, count, &H);
    Pt3D S, at, N;
    double u = 0, v = 0;
    faceId = -1;
    if (!GEI_FindClosestPoint(parent, H, &S, &u, &v, &faceId) || !GEI_SolidPtNorm(parent, faceId, u, v, &at, &N) ||
        KERNEL_UserAborted())
        return 0;
    // The centre lies behind the face the hold line is on at a convex edge.
    short convexity = bl_edge_mid_convex(edge);
    if (convexity == 1 || convexity == 3)
        N = Pt3D(-N.x, -N.y, -N.z);
    Pt3D inPlane = (T ^ N) ^ T;
    long first = -1, second = -1;
    if (!FacesFromEdge(edge, &first, &second))
        return 0;
    long other = faceId == first ? second : first;
    double d = (S - P).length();
    double best = 100000;
    double error = TestRadius(parent, H, T, inPlane, other, d);
    if (error < kGuessFit) {
        *radius = d;
        best = 0;
    } else {
        *radius = d;
        long depth = 0;
        FindBestRadius(parent, other, T, S, inPlane, *radius, best, 2 * d, depth);
    }
    if (KERNEL_UserAborted())
        return 0;
    return best <= kSearchFit ? 1 : 0;
}

short HoldLineSamples(EntData* parent, EDGE* edge, EntData* holdLine, long& faceId, std::vector<double>& ts,
                      std::vector<double>& radii)
{
    ts.clear();
    radii.clear();
    Pt3D start;
    for (long i = 0; i < kSampleCount; i++) {
        double t = static_cast<double>(i) / (kSampleCount - 1);
        Pt3D position;
        double radius = 0;
        if (CalcRadiusPos(parent, edge, edge->Owner(), holdLine, t, faceId, &position, &radius)) {
            // The end of a closed edge meets its start: one sample there.
            if (ts.empty() || !(std::fabs(position.x - start.x) < 1e-6 && std::fabs(position.y - start.y) < 1e-6 &&
                                std::fabs(position.z - start.z) < 1e-6)) {
                if (ts.empty())
                    start = position;
                ts.push_back(t);
                radii.push_back(radius);
            }
        }
        if (KERNEL_UserAborted())
            return -1;
    }
    return static_cast<short>(ts.size() > 1 ? 1 : 0);
}

outcome BlendBySamples(EDGE* edge, const std::vector<double>& ts, const std::vector<double>& radii)
{
    if (edge == nullptr || ts.size() < 2 || ts.size() != radii.size())
        return outcome{KERR_NOT_DONE, "too few radii for a variable blend"};
    KERNEL_RadiusLaw law = sampleLaw(edge, ts, radii);
    if (!law)
        return outcome{KERR_NOT_DONE, "the edge has no curve"};
    return KERNEL_FilletEdges({{edge, radii.front()}}, law);
}

outcome GEI_HoldLineBlend(EntData* feature, EntData* holdLine, EntData* parent, BODY* body, short mode)
{
    outcome result{KERR_NOT_DONE, "the hold line gives no radius along the edge"};
    long faceId = -1;
    double radius = 100000;
    ENTITY_LIST edges;
    double value = 0;
    BuildSimpleEdgeList(feature, body, edges, &value);
    if (edges.empty())
        return result;
    auto* first = static_cast<EDGE*>(edges[0]);
    Pt3D position;
    CalcRadiusPos(parent, first, body, holdLine, 0.5, faceId, &position, &radius);
    std::vector<double> ts, radii;
    short sampled = HoldLineSamples(parent, first, holdLine, faceId, ts, radii);
    if (sampled < 0)
        return outcome{KERR_INTERRUPTED, {}};
    if (ts.size() <= 1)
        return result;
    // The second try differs only in an argument that has no counterpart
    // over OCCT (the start edge of the kernel's radius function): it runs
    // the same law again.
    (void)mode;
    return BlendBySamples(first, ts, radii);
}

