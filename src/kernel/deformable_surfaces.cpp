// Deformable surfaces: one face of a body pushed by a pressure, pulled
// through a point or toward curves, with its edges held; knots inserted
// into the faces of a body, and a body's spline surfaces shrunk to their
// faces.
//
// OCCT has no deformable modelling. The pressure is our own: the face's
// spline poles are pushed along the face's normal by the deflection of a
// membrane and plate (the stretch and bend resistances) under the pressure,
// solved on the grid of poles with the boundary rows held. The point and
// curve deformations are plate surfaces (GeomPlate) over the face's own
// surface, held at its edges; the new surface keeps the face's parameters,
// so the edges keep their parameter curves and every edge, vertex and
// other face of the body stays as it was.
#include <Adaptor3d_CurveOnSurface.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <gp_Pnt2d.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <GeomPlate_BuildPlateSurface.hxx>
#include <GeomPlate_CurveConstraint.hxx>
#include <GeomPlate_MakeApprox.hxx>
#include <GeomPlate_PointConstraint.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <array>
#include <functional>
#include <cmath>
#include <memory>
#include <vector>

#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/core/entity_flags.h"
#include "entities/core/links.h"
#include "kernel/curve_geometry.h"
#include "kernel/occt_body.h"
#include "kernel/warp_shapes.h"

namespace {

// A face's model needs at least this many elements before it is refined;
// the resistances where none are set.
constexpr int kElementBound = 12;
constexpr double kDefaultResistance = 100;
// The plate surfaces meet the face's edges this closely.
constexpr double kPlateTolerance = 1e-5;

// The spline surface of a face of a spline body, and its parameter box.
Handle(Geom_BSplineSurface) faceSpline(const TopoDS_Face& face)
{
    Handle(Geom_Surface) s = BRep_Tool::Surface(face);
    if (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(s); !trimmed.IsNull())
        s = trimmed->BasisSurface();
    return Handle(Geom_BSplineSurface)::DownCast(s);
}

// The face's surface takes the new one (in the frame the face is seen
// in), of the same parameters; its edges' parameter curves, which OCCT
// keeps by surface, go with it.
void replaceSurface(const TopoDS_Face& face, const Handle(Geom_Surface)& surface, double tolerance)
{
    struct OnFace {
        TopoDS_Edge edge;
        Handle(Geom2d_Curve) forward, reversed;
        double first = 0, last = 0;
    };
    std::vector<OnFace> curves;
    const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    for (TopExp_Explorer x(forward, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(x.Current());
        if (std::any_of(curves.begin(), curves.end(), [&](const OnFace& c) { return c.edge.IsSame(edge); }))
            continue;
        OnFace c;
        c.edge = edge;
        c.forward = BRep_Tool::CurveOnSurface(TopoDS::Edge(edge.Oriented(TopAbs_FORWARD)), forward, c.first, c.last);
        if (BRep_Tool::IsClosed(edge, forward))
            c.reversed = BRep_Tool::CurveOnSurface(TopoDS::Edge(edge.Oriented(TopAbs_REVERSED)), forward, c.first, c.last);
        if (c.forward.IsNull())
            throw Standard_Failure("an edge of the face has no parameter curve");
        curves.push_back(c);
    }
    BRep_Builder builder;
    TopLoc_Location at;
    BRep_Tool::Surface(face, at);
    Handle(Geom_Surface) placed = surface;
    if (!at.IsIdentity()) {
        placed = Handle(Geom_Surface)::DownCast(surface->Copy());
        placed->Transform(at.Transformation().Inverted());
    }
    builder.UpdateFace(forward, placed, at, std::max(tolerance, BRep_Tool::Tolerance(face)));
    for (const OnFace& c : curves) {
        const double tol = std::max(tolerance, BRep_Tool::Tolerance(c.edge));
        const TopoDS_Edge edge = TopoDS::Edge(c.edge.Oriented(TopAbs_FORWARD));
        if (c.reversed.IsNull())
            builder.UpdateEdge(edge, c.forward, forward, tol);
        else
            builder.UpdateEdge(edge, c.forward, c.reversed, forward, tol);
        builder.Range(edge, forward, c.first, c.last);
    }
}

// Splits the surface's knot spans at the parameters, skipping those at a
// knot or outside the range.
void insertKnots(const Handle(Geom_BSplineSurface)& s, const std::vector<double>& us, const std::vector<double>& vs)
{
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    const double tu = 1e-9 * std::max(1.0, u1 - u0), tv = 1e-9 * std::max(1.0, v1 - v0);
    for (double u : us)
        if (u > u0 + tu && u < u1 - tu)
            s->InsertUKnot(u, 1, tu, Standard_False);
    for (double v : vs)
        if (v > v0 + tv && v < v1 - tv)
            s->InsertVKnot(v, 1, tv, Standard_False);
}

// The number of elements (knot spans each way, multiplied).
int elementCount(const Handle(Geom_BSplineSurface)& s) { return (s->NbUKnots() - 1) * (s->NbVKnots() - 1); }

// DSRefineFace: a model of fewer than 12 elements is split into n
// intervals each way.
void refine(const Handle(Geom_BSplineSurface)& s, double resolution)
{
    if (elementCount(s) >= kElementBound)
        return;
    const int n = KERNEL_DeformIntervals(resolution);
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    std::vector<double> us, vs;
    for (const auto& [u, v] : KERNEL_KnotSplits(n, 0, 0)) {
        us.push_back(u0 + u * (u1 - u0));
        vs.push_back(v0 + v * (v1 - v0));
    }
    insertKnots(s, us, vs);
}

// Whether the face is bounded by its surface's four sides: its area is
// that of the whole surface.
bool fillsItsSurface(const TopoDS_Face& face, const Handle(Geom_BSplineSurface)& s)
{
    GProp_GProps a, b;
    BRepGProp::SurfaceProperties(face, a);
    BRepGProp::SurfaceProperties(BRepBuilderAPI_MakeFace(s, Precision::Confusion()).Face(), b);
    return std::abs(a.Mass() - b.Mass()) <= 1e-7 * std::max(1.0, b.Mass());
}

// The mean distance between neighbouring poles along u and along v (at
// least 1e-9).
std::pair<double, double> poleSpacing(const Handle(Geom_BSplineSurface)& s)
{
    const int nu = s->NbUPoles(), nv = s->NbVPoles();
    double hu = 0, hv = 0;
    for (int i = 1; i <= nu; i++)
        for (int j = 1; j <= nv; j++) {
            if (i > 1)
                hu += s->Pole(i, j).Distance(s->Pole(i - 1, j));
            if (j > 1)
                hv += s->Pole(i, j).Distance(s->Pole(i, j - 1));
        }
    return {std::max(hu / ((nu - 1) * nv), 1e-9), std::max(hv / (nu * (nv - 1)), 1e-9)};
}

// The surface's normal at the Greville parameters of the pole (i, j), the
// knot sequences given; false where it has none.
bool poleNormal(const Handle(Geom_BSplineSurface)& s, const TColStd_Array1OfReal& us, const TColStd_Array1OfReal& vs,
                int i, int j, gp_Vec* normal)
{
    double gu = 0, gv = 0;
    for (int k = i + 1; k <= i + s->UDegree(); k++)
        gu += us(k);
    for (int k = j + 1; k <= j + s->VDegree(); k++)
        gv += vs(k);
    GeomLProp_SLProps props(s, gu / s->UDegree(), gv / s->VDegree(), 1, 1e-9);
    if (!props.IsNormalDefined())
        return false;
    *normal = gp_Vec(props.Normal());
    return true;
}

// What a deformation reads from its deform entity.
struct DeformInput {
    KernelDeformData data;
    bool surface = false;  // a deformable surface: its first face
};

bool readDeform(EntData* deform, DeformInput* in)
{
    if (deform == nullptr)
        return false;
    if (deform->m_flags.IsType(ENT_FREEFORM_SURFACE)) {
        auto blockOf = KERNEL_FeatureFields().surfaceBlock;
        KernelSurfaceBlock* block = blockOf ? blockOf(deform) : nullptr;
        if (block == nullptr)
            return false;
        in->surface = true;
        in->data.kind = block->S1;
        in->data.tangent = block->S2;
        in->data.magnitude = block->R1;
        // The surface editor's resistances; the defaults where it set none.
        in->data.stretchResistance = block->R2 > 0 ? block->R2 : kDefaultResistance;
        in->data.bendResistance = block->R3 > 0 ? block->R3 : kDefaultResistance;
        in->data.resolution = static_cast<short>(std::clamp(block->R6, -32000.0, 32000.0));
        in->data.multiFaceMode = 0;
        return true;
    }
    auto read = KERNEL_FeatureFields().deformData;
    if (!deform->m_flags.IsType(ENT_SOLID) || read == nullptr || !read(deform, &in->data))
        return false;
    // A face without any resistance would not hold: the defaults then.
    if (!(in->data.stretchResistance > 0) && !(in->data.bendResistance > 0))
        in->data.stretchResistance = in->data.bendResistance = kDefaultResistance;
    in->data.stretchResistance = std::max(0.0, in->data.stretchResistance);
    in->data.bendResistance = std::max(0.0, in->data.bendResistance);
    return true;
}

// The membrane and plate under the load: (stretch L + bend L L) w = load,
// L the Laplacian given (0 at the held nodes), by conjugate gradients.
std::vector<double> membranePlate(const std::function<std::vector<double>(const std::vector<double>&)>& laplacian,
                                  std::vector<double> r, double stretch, double bend)
{
    const size_t n = r.size();
    auto apply = [&](const std::vector<double>& x) {
        std::vector<double> l = laplacian(x), ll = laplacian(l), y(n);
        for (size_t k = 0; k < n; k++)
            y[k] = stretch * l[k] + bend * ll[k];
        return y;
    };
    std::vector<double> w(n, 0.0), p = r;
    double rr = 0;
    for (double x : r)
        rr += x * x;
    const double stop = 1e-24 * std::max(1.0, rr);
    for (size_t iteration = 0; iteration < 4 * n + 10 && rr > stop; iteration++) {
        std::vector<double> ap = apply(p);
        double pap = 0;
        for (size_t k = 0; k < n; k++)
            pap += p[k] * ap[k];
        if (!(pap > 0))
            break;
        const double alpha = rr / pap;
        double next = 0;
        for (size_t k = 0; k < n; k++) {
            w[k] += alpha * p[k];
            r[k] -= alpha * ap[k];
            next += r[k] * r[k];
        }
        for (size_t k = 0; k < n; k++)
            p[k] = r[k] + next / rr * p[k];
        rr = next;
    }
    return w;
}

// The deflection of the pole grid under the pressure: membrane (stretch)
// and plate (bend) resistance, the rows `held` deep at each side fixed at
// 0. Conjugate gradients on the grid, in model units of the pole spacing.
std::vector<double> deflectionOn(int nu, int nv, double hu, double hv, double stretch, double bend,
                                 double pressure, const std::function<bool(int, int)>& free)
{
    const size_t n = static_cast<size_t>(nu * nv);
    auto laplacian = [&](const std::vector<double>& x) {
        std::vector<double> y(n, 0.0);
        auto at = [&](int i, int j) { return i < 0 || j < 0 || i >= nu || j >= nv || !free(i, j) ? 0.0 : x[size_t(i * nv + j)]; };
        for (int i = 0; i < nu; i++)
            for (int j = 0; j < nv; j++)
                if (free(i, j))
                    y[size_t(i * nv + j)] = (2 * at(i, j) - at(i - 1, j) - at(i + 1, j)) / (hu * hu) +
                                            (2 * at(i, j) - at(i, j - 1) - at(i, j + 1)) / (hv * hv);
        return y;
    };
    std::vector<double> r(n, 0.0);
    for (int i = 0; i < nu; i++)
        for (int j = 0; j < nv; j++)
            if (free(i, j))
                r[size_t(i * nv + j)] = pressure;
    return membranePlate(laplacian, r, stretch, bend);
}

std::vector<double> deflection(int nu, int nv, double hu, double hv, double stretch, double bend, double pressure,
                               int held)
{
    return deflectionOn(nu, nv, hu, hv, stretch, bend, pressure,
                        [&](int i, int j) { return i >= held && j >= held && i < nu - held && j < nv - held; });
}

void plateFace(const TopoDS_Face& face, bool tangent, const std::vector<gp_Pnt>& points);

// Kind 0 on a face that does not fill its surface (a disc on a plane): the
// deflection solved on a grid over the face's parameter box, the nodes off
// the face (and, held tangent, those next to them) fixed at 0; the face
// takes the plate surface held at its edges through the deflected nodes.
void pressOnPlate(const TopoDS_Face& face, const KernelDeformData& d)
{
    if (d.magnitude == 0)
        return;
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    constexpr int kNodes = 13;
    auto uAt = [&](int i) { return u0 + (u1 - u0) * i / (kNodes - 1); };
    auto vAt = [&](int j) { return v0 + (v1 - v0) * j / (kNodes - 1); };
    gp_Pnt middle;
    gp_Vec du, dv;
    surface->D1((u0 + u1) / 2, (v0 + v1) / 2, middle, du, dv);
    const double hu = std::max(du.Magnitude() * (u1 - u0) / (kNodes - 1), 1e-9);
    const double hv = std::max(dv.Magnitude() * (v1 - v0) / (kNodes - 1), 1e-9);
    std::vector<char> inside(kNodes * kNodes, 0);
    BRepClass_FaceClassifier classify;
    for (int i = 0; i < kNodes; i++)
        for (int j = 0; j < kNodes; j++) {
            classify.Perform(face, gp_Pnt2d(uAt(i), vAt(j)), 1e-7);
            inside[i * kNodes + j] = classify.State() == TopAbs_IN;
        }
    const int reach = d.tangent ? 1 : 0;
    auto free = [&](int i, int j) {
        for (int a = i - reach; a <= i + reach; a++)
            for (int b = j - reach; b <= j + reach; b++)
                if (a < 0 || b < 0 || a >= kNodes || b >= kNodes || !inside[a * kNodes + b])
                    return false;
        return true;
    };
    const std::vector<double> w =
        deflectionOn(kNodes, kNodes, hu, hv, d.stretchResistance, d.bendResistance, d.magnitude, free);
    const double sign = face.Orientation() == TopAbs_REVERSED ? -1 : 1;
    std::vector<gp_Pnt> points;
    for (int i = 0; i < kNodes; i++)
        for (int j = 0; j < kNodes; j++) {
            if (!free(i, j) || (i + j) % 2 != 0)
                continue;
            GeomLProp_SLProps props(surface, uAt(i), vAt(j), 1, 1e-9);
            if (!props.IsNormalDefined())
                continue;
            const double push = sign * w[size_t(i * kNodes + j)];
            points.push_back(props.Value().Translated(gp_Vec(props.Normal()) * push));
        }
    try {
        if (points.empty())
            throw Standard_Failure("the face has no free points to push");
        plateFace(face, d.tangent != 0, points);
        // The face must pass through the pushed points.
        Handle(Geom_Surface) pressed = BRep_Tool::Surface(face);
        for (const gp_Pnt& p : points) {
            GeomAPI_ProjectPointOnSurf on(p, pressed);
            if (on.NbPoints() == 0 || on.LowerDistance() > 100 * kPlateTolerance)
                throw Standard_Failure("the plate leaves the pushed points");
        }
    } catch (const Standard_Failure&) {
        throw Standard_Failure(KERNEL_NumberedString(
            6253, "A pressure cannot deform this face: no smooth surface holds its edges and passes through "
                  "its pushed points."));
    }
}

// Kind 0: the face's interior poles pushed along its normal.
void pressFace(const TopoDS_Face& face, const KernelDeformData& d)
{
    Handle(Geom_BSplineSurface) original = faceSpline(face);
    if (original.IsNull())
        throw Standard_Failure("the face is not a spline");
    if (!fillsItsSurface(face, original))
        return pressOnPlate(face, d);
    Handle(Geom_BSplineSurface) s = Handle(Geom_BSplineSurface)::DownCast(original->Copy());
    if (s->IsUPeriodic() || s->IsVPeriodic())
        throw Standard_Failure(KERNEL_NumberedString(
            6254, "A pressure cannot deform a face that closes on itself."));
    // Cubic for a smooth bulge (OCCT cannot raise a rational surface).
    if ((s->UDegree() < 3 || s->VDegree() < 3) && !s->IsURational() && !s->IsVRational())
        s->IncreaseDegree(std::max(3, s->UDegree()), std::max(3, s->VDegree()));
    refine(s, d.resolution);
    const int nu = s->NbUPoles(), nv = s->NbVPoles();
    const int held = d.tangent ? 2 : 1;
    if (nu <= 2 * held || nv <= 2 * held)
        throw Standard_Failure("the face has no free poles to push");
    if (d.magnitude != 0) {
        const auto [hu, hv] = poleSpacing(s);
        const std::vector<double> w =
            deflection(nu, nv, hu, hv, d.stretchResistance, d.bendResistance, d.magnitude, held);
        TColStd_Array1OfReal us(1, nu + s->UDegree() + 1), vs(1, nv + s->VDegree() + 1);
        s->UKnotSequence(us);
        s->VKnotSequence(vs);
        const double sign = face.Orientation() == TopAbs_REVERSED ? -1 : 1;
        Handle(Geom_BSplineSurface) pushed = Handle(Geom_BSplineSurface)::DownCast(s->Copy());
        for (int i = 1; i <= nu; i++)
            for (int j = 1; j <= nv; j++) {
                const double dw = w[size_t((i - 1) * nv + j - 1)];
                if (dw == 0)
                    continue;
                gp_Vec normal;
                if (poleNormal(s, us, vs, i, j, &normal))
                    pushed->SetPole(i, j, s->Pole(i, j).Translated(normal * (sign * dw)));
            }
        s = pushed;
    }
    replaceSurface(face, s, 0);
}

// The plate surface over the face's surface, held at its edges (with their
// tangent planes when `tangent`), through the points. The face takes it.
void plateFace(const TopoDS_Face& face, bool tangent, const std::vector<gp_Pnt>& points)
{
    for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next())
        if (BRep_Tool::IsClosed(TopoDS::Edge(x.Current()), face))
            throw Standard_Failure(KERNEL_NumberedString(
                6255, "A face that closes on itself cannot be deformed through points or toward curves."));
    GeomPlate_BuildPlateSurface plate(3, 15, 2);
    Handle(Geom_Surface) initial = BRep_Tool::Surface(face);
    plate.LoadInitSurface(initial);
    Handle(GeomAdaptor_Surface) support = new GeomAdaptor_Surface(initial);
    for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(x.Current());
        if (BRep_Tool::Degenerated(edge))
            continue;
        double first, last;
        Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, first, last);
        if (pcurve.IsNull())
            throw Standard_Failure("an edge of the face has no parameter curve");
        Handle(Geom2dAdaptor_Curve) onFace = new Geom2dAdaptor_Curve(pcurve, first, last);
        Handle(Adaptor3d_CurveOnSurface) curve = new Adaptor3d_CurveOnSurface(onFace, support);
        plate.Add(new GeomPlate_CurveConstraint(curve, tangent ? 1 : 0, 20, kPlateTolerance, 0.001, 0.1));
    }
    for (const gp_Pnt& p : points)
        plate.Add(new GeomPlate_PointConstraint(p, 0, kPlateTolerance));
    plate.Perform();
    if (!plate.IsDone())
        throw Standard_Failure("the plate surface could not be made");
    GeomPlate_MakeApprox approx(plate.Surface(), kPlateTolerance, 16, 8, 10 * kPlateTolerance, 0, GeomAbs_C1);
    Handle(Geom_BSplineSurface) s = approx.Surface();
    if (s.IsNull())
        throw Standard_Failure("the plate surface could not be approximated");
    replaceSurface(face, s, kPlateTolerance);
}

// ---- The joint deformation of a face and its neighbours (modes 1 and 2)
//
// The faces' spline surfaces are raised to one degree and refined, their
// knots along each shared edge made the same on both sides, so that the
// rows of poles along the edge coincide pole for pole. The poles of all
// the faces are the nodes of one membrane and plate, the coinciding poles
// one node each: the pressure deflects them together, and every node moves
// along its faces' mean normal. The two surfaces along a shared edge then
// keep one boundary curve, which becomes the edge's new curve; their
// parameters are unchanged, so the edges keep their parameter curves.

// A side of a face's parameter box: u first, u last, v first, v last.
enum class Side { UFirst, ULast, VFirst, VLast };

bool alongV(Side side) { return side == Side::UFirst || side == Side::ULast; }

struct JointFace {
    TopoDS_Face face;
    Handle(Geom_BSplineSurface) s;
    double sign = 1;
    int firstNode = 0;
    int nodeAt(int i, int j) const { return firstNode + (i - 1) * s->NbVPoles() + (j - 1); }
};

// An edge between the pressed face (a) and a neighbour (b) that moves: it
// is the whole of a side of each, and the parameter along b's side is
// scale * (along a's) + shift.
struct Seam {
    TopoDS_Edge edge;
    int a = 0, b = 0;
    Side sideA{}, sideB{};
    double scale = 1, shift = 0;
};

const char* notJointText()
{
    return KERNEL_NumberedString(6571, "These faces cannot be deformed with their shared edges moving: each must be "
                                       "a smooth spline patch bounded by its four sides, one edge to a side.");
}

// The side of the face's parameter box the edge runs along, and the
// parameter along it at the edge's parameters `at`; false when the edge is
// not on one side.
bool sideOf(const TopoDS_Edge& edge, const JointFace& f, Side* side, const std::vector<double>& at,
            std::vector<double>* along)
{
    double first, last;
    Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, f.face, first, last);
    if (pcurve.IsNull() || BRep_Tool::IsClosed(edge, f.face))
        return false;
    double u0, u1, v0, v1;
    f.s->Bounds(u0, u1, v0, v1);
    const double tu = 1e-7 * std::max(1.0, u1 - u0), tv = 1e-7 * std::max(1.0, v1 - v0);
    std::vector<gp_Pnt2d> uv;
    for (double t : at)
        uv.push_back(pcurve->Value(first + t * (last - first)));
    auto all = [&](const std::function<bool(const gp_Pnt2d&)>& test) { return std::all_of(uv.begin(), uv.end(), test); };
    if (all([&](const gp_Pnt2d& p) { return std::abs(p.X() - u0) <= tu; }))
        *side = Side::UFirst;
    else if (all([&](const gp_Pnt2d& p) { return std::abs(p.X() - u1) <= tu; }))
        *side = Side::ULast;
    else if (all([&](const gp_Pnt2d& p) { return std::abs(p.Y() - v0) <= tv; }))
        *side = Side::VFirst;
    else if (all([&](const gp_Pnt2d& p) { return std::abs(p.Y() - v1) <= tv; }))
        *side = Side::VLast;
    else
        return false;
    along->clear();
    for (const gp_Pnt2d& p : uv)
        along->push_back(alongV(*side) ? p.Y() : p.X());
    return true;
}

// The knots (with their multiplicities) along the side's direction.
std::vector<std::pair<double, int>> knotsAlong(const Handle(Geom_BSplineSurface)& s, Side side)
{
    std::vector<std::pair<double, int>> out;
    const bool v = alongV(side);
    for (int k = 1; k <= (v ? s->NbVKnots() : s->NbUKnots()); k++)
        out.emplace_back(v ? s->VKnot(k) : s->UKnot(k), v ? s->VMultiplicity(k) : s->UMultiplicity(k));
    return out;
}

// Inserts the knots of `from` (mapped by scale and shift) along the side
// of `to` that it lacks; whether any went in.
bool matchKnots(const std::vector<std::pair<double, int>>& from, double scale, double shift,
                const Handle(Geom_BSplineSurface)& to, Side side)
{
    const std::vector<std::pair<double, int>> own = knotsAlong(to, side);
    const double range = std::abs(own.back().first - own.front().first);
    const double tol = 1e-9 * std::max(1.0, range);
    bool changed = false;
    for (const auto& [knot, multiplicity] : from) {
        const double k = scale * knot + shift;
        auto same = std::find_if(own.begin(), own.end(), [&](const auto& o) { return std::abs(o.first - k) <= tol; });
        if (same != own.end() && same->second >= multiplicity)
            continue;
        if (same == own.begin() || same == std::prev(own.end()))
            continue;  // the ends
        if (k <= std::min(own.front().first, own.back().first) + tol ||
            k >= std::max(own.front().first, own.back().first) - tol)
            continue;
        const double at = same != own.end() ? same->first : k;
        if (alongV(side))
            to->InsertVKnot(at, multiplicity, tol, Standard_False);
        else
            to->InsertUKnot(at, multiplicity, tol, Standard_False);
        changed = true;
    }
    return changed;
}

// The pole indices (i, j) of the side's row `depth` rows in, in order.
std::vector<std::pair<int, int>> rowOf(const Handle(Geom_BSplineSurface)& s, Side side, int depth)
{
    std::vector<std::pair<int, int>> out;
    const int nu = s->NbUPoles(), nv = s->NbVPoles();
    switch (side) {
    case Side::UFirst:
        for (int j = 1; j <= nv; j++)
            out.emplace_back(1 + depth, j);
        break;
    case Side::ULast:
        for (int j = 1; j <= nv; j++)
            out.emplace_back(nu - depth, j);
        break;
    case Side::VFirst:
        for (int i = 1; i <= nu; i++)
            out.emplace_back(i, 1 + depth);
        break;
    case Side::VLast:
        for (int i = 1; i <= nu; i++)
            out.emplace_back(i, nv - depth);
        break;
    }
    return out;
}

// The spline curve of the surface's side, parametrised as the edge is:
// the edge's parameter t is at (t - shift) / scale along the side.
Handle(Geom_BSplineCurve) sideCurve(const Handle(Geom_BSplineSurface)& s, Side side, double scale, double shift)
{
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    Handle(Geom_Curve) iso = side == Side::UFirst  ? s->UIso(u0)
                             : side == Side::ULast ? s->UIso(u1)
                             : side == Side::VFirst ? s->VIso(v0)
                                                    : s->VIso(v1);
    Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(iso);
    if (c.IsNull())
        throw Standard_Failure("the side of the surface is not a spline");
    // along = scale * t + shift; reversed first when the edge runs back.
    if (scale < 0) {
        const double sum = c->FirstParameter() + c->LastParameter();
        c->Reverse();
        shift = sum - shift;
        scale = -scale;
    }
    TColStd_Array1OfReal knots(1, c->NbKnots());
    c->Knots(knots);
    for (int k = knots.Lower(); k <= knots.Upper(); k++)
        knots(k) = (knots(k) - shift) / scale;
    c->SetKnots(knots);
    return c;
}

// Union of nodes; a set holding a held node is held.
struct Nodes {
    std::vector<int> parent;
    std::vector<char> held;
    int find(int a)
    {
        while (parent[size_t(a)] != a)
            a = parent[size_t(a)] = parent[size_t(parent[size_t(a)])];
        return a;
    }
    void join(int a, int b)
    {
        a = find(a), b = find(b);
        if (a == b)
            return;
        parent[size_t(b)] = a;
        held[size_t(a)] = held[size_t(a)] || held[size_t(b)];
    }
};

// The deflection of the joined nodes: membrane and plate over the graph of
// the faces' pole grids (each grid step weighted by its face's spacing),
// the held nodes fixed at 0; conjugate gradients.
std::vector<double> graphDeflection(int n, const std::vector<std::array<double, 3>>& links, const std::vector<char>& held,
                                    double stretch, double bend, double pressure)
{
    auto laplacian = [&](const std::vector<double>& x) {
        std::vector<double> y(size_t(n), 0.0);
        for (const auto& [a, b, w] : links) {
            const size_t i = size_t(a), j = size_t(b);
            const double xi = held[i] ? 0 : x[i], xj = held[j] ? 0 : x[j];
            y[i] += w * (xi - xj);
            y[j] += w * (xj - xi);
        }
        for (size_t k = 0; k < size_t(n); k++)
            if (held[k])
                y[k] = 0;
        return y;
    };
    std::vector<double> r(size_t(n), 0.0);
    for (size_t k = 0; k < size_t(n); k++)
        r[k] = held[k] ? 0 : pressure;
    return membranePlate(laplacian, r, stretch, bend);
}

// Modes 1 and 2: the pressure on the face and its neighbours solved
// jointly, the edges between the face and its neighbours moving with them
// (mode 2 moves the row of poles next to each such edge with it, so the
// faces keep their slopes across it, and holds the tangent planes at the
// other edges). The faces changed.
void pressJointly(const std::vector<TopoDS_Face>& faces, const KernelDeformData& d)
{
    const bool tangent = d.multiFaceMode == 2;
    std::vector<JointFace> joint;
    int degree = 3;
    for (const TopoDS_Face& face : faces) {
        Handle(Geom_BSplineSurface) original = faceSpline(face);
        if (original.IsNull() || original->IsUPeriodic() || original->IsVPeriodic() || original->IsURational() ||
            original->IsVRational() || !fillsItsSurface(face, original))
            throw Standard_Failure(notJointText());
        JointFace f;
        f.face = face;
        f.s = Handle(Geom_BSplineSurface)::DownCast(original->Copy());
        f.sign = face.Orientation() == TopAbs_REVERSED ? -1 : 1;
        degree = std::max({degree, f.s->UDegree(), f.s->VDegree()});
        joint.push_back(f);
    }
    for (JointFace& f : joint) {
        f.s->IncreaseDegree(degree, degree);
        refine(f.s, d.resolution);
    }
    // The moving edges: those between the pressed face and a neighbour.
    const std::vector<double> at{0, 0.25, 0.5, 0.75, 1};
    std::vector<Seam> seams;
    for (TopExp_Explorer x(joint[0].face, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(x.Current());
        if (BRep_Tool::Degenerated(edge))
            continue;
        for (size_t b = 1; b < joint.size(); b++) {
            bool on = false;
            for (TopExp_Explorer y(joint[b].face, TopAbs_EDGE); y.More() && !on; y.Next())
                on = y.Current().IsSame(edge);
            if (!on)
                continue;
            Seam seam;
            seam.edge = edge;
            seam.a = 0, seam.b = int(b);
            std::vector<double> alongA, alongB;
            if (!sideOf(edge, joint[0], &seam.sideA, at, &alongA) || !sideOf(edge, joint[b], &seam.sideB, at, &alongB))
                throw Standard_Failure(notJointText());
            const double run = alongA.back() - alongA.front();
            if (std::abs(run) < 1e-12)
                throw Standard_Failure(notJointText());
            seam.scale = (alongB.back() - alongB.front()) / run;
            seam.shift = alongB.front() - seam.scale * alongA.front();
            const double span = std::abs(alongB.back() - alongB.front());
            for (size_t k = 0; k < at.size(); k++)
                if (std::abs(seam.scale * alongA[k] + seam.shift - alongB[k]) > 1e-7 * std::max(1.0, span))
                    throw Standard_Failure(notJointText());
            // The edge must be the whole side on both faces.
            auto whole = [](const std::vector<double>& along, const Handle(Geom_BSplineSurface)& s, Side side) {
                double u0, u1, v0, v1;
                s->Bounds(u0, u1, v0, v1);
                const double lo = alongV(side) ? v0 : u0, hi = alongV(side) ? v1 : u1;
                const double a = std::min(along.front(), along.back()), z = std::max(along.front(), along.back());
                const double tol = 1e-7 * std::max(1.0, hi - lo);
                return std::abs(a - lo) <= tol && std::abs(z - hi) <= tol;
            };
            if (!whole(alongA, joint[0].s, seam.sideA) || !whole(alongB, joint[b].s, seam.sideB))
                throw Standard_Failure(notJointText());
            seams.push_back(seam);
        }
    }
    // The same knots on both sides of every moving edge.
    for (int pass = 0; pass < 8; pass++) {
        bool changed = false;
        for (const Seam& seam : seams) {
            const JointFace &a = joint[size_t(seam.a)], &b = joint[size_t(seam.b)];
            changed = matchKnots(knotsAlong(a.s, seam.sideA), seam.scale, seam.shift, b.s, seam.sideB) || changed;
            changed = matchKnots(knotsAlong(b.s, seam.sideB), 1 / seam.scale, -seam.shift / seam.scale, a.s,
                                 seam.sideA) ||
                      changed;
        }
        if (!changed)
            break;
    }
    // The nodes: every pole, those of held sides held.
    int count = 0;
    for (JointFace& f : joint) {
        f.firstNode = count;
        count += f.s->NbUPoles() * f.s->NbVPoles();
    }
    Nodes nodes;
    nodes.parent.resize(size_t(count));
    nodes.held.assign(size_t(count), 0);
    for (int k = 0; k < count; k++)
        nodes.parent[size_t(k)] = k;
    const int heldRows = tangent ? 2 : 1;
    for (size_t f = 0; f < joint.size(); f++)
        for (Side side : {Side::UFirst, Side::ULast, Side::VFirst, Side::VLast}) {
            const bool moving = std::any_of(seams.begin(), seams.end(), [&](const Seam& s) {
                return (size_t(s.a) == f && s.sideA == side) || (size_t(s.b) == f && s.sideB == side);
            });
            for (int depth = 0; depth < (moving ? 0 : heldRows); depth++)
                for (const auto& [i, j] : rowOf(joint[f].s, side, depth))
                    nodes.held[size_t(joint[f].nodeAt(i, j))] = 1;
        }
    for (const Seam& seam : seams) {
        JointFace &a = joint[size_t(seam.a)], &b = joint[size_t(seam.b)];
        for (int depth = 0; depth < (tangent ? 2 : 1); depth++) {
            const std::vector<std::pair<int, int>> ra = rowOf(a.s, seam.sideA, 0);
            std::vector<std::pair<int, int>> rb = rowOf(b.s, seam.sideB, depth), rad = rowOf(a.s, seam.sideA, depth);
            if (ra.size() != rb.size())
                throw Standard_Failure(notJointText());
            if (seam.scale < 0)
                std::reverse(rb.begin(), rb.end());
            double size = 0;
            for (const auto& [i, j] : ra)
                size = std::max(size, a.s->Pole(i, j).Distance(a.s->Pole(ra.front().first, ra.front().second)));
            for (size_t k = 0; k < ra.size(); k++) {
                const int na = a.nodeAt(ra[k].first, ra[k].second);
                if (depth == 0) {
                    // The two rows are one curve: the same poles.
                    const gp_Pnt pa = a.s->Pole(ra[k].first, ra[k].second);
                    if (pa.Distance(b.s->Pole(rb[k].first, rb[k].second)) > 1e-7 * std::max(1.0, size))
                        throw Standard_Failure(notJointText());
                    b.s->SetPole(rb[k].first, rb[k].second, pa);
                    nodes.join(na, b.nodeAt(rb[k].first, rb[k].second));
                } else {
                    // The rows next to the edge move with it.
                    nodes.join(na, a.nodeAt(rad[k].first, rad[k].second));
                    nodes.join(na, b.nodeAt(rb[k].first, rb[k].second));
                }
            }
        }
    }
    // The graph over the joined nodes, and each node's direction.
    std::vector<int> index(size_t(count), -1);
    int n = 0;
    for (int k = 0; k < count; k++)
        if (nodes.find(k) == k)
            index[size_t(k)] = n++;
    std::vector<char> held(size_t(n), 0);
    for (int k = 0; k < count; k++)
        if (nodes.held[size_t(nodes.find(k))])
            held[size_t(index[size_t(nodes.find(k))])] = 1;
    std::vector<std::array<double, 3>> links;
    std::vector<gp_Vec> direction(static_cast<size_t>(n));
    for (const JointFace& f : joint) {
        const Handle(Geom_BSplineSurface)& s = f.s;
        const int nu = s->NbUPoles(), nv = s->NbVPoles();
        const auto [hu, hv] = poleSpacing(s);
        auto node = [&](int i, int j) { return double(index[size_t(nodes.find(f.nodeAt(i, j)))]); };
        TColStd_Array1OfReal us(1, nu + s->UDegree() + 1), vs(1, nv + s->VDegree() + 1);
        s->UKnotSequence(us);
        s->VKnotSequence(vs);
        for (int i = 1; i <= nu; i++)
            for (int j = 1; j <= nv; j++) {
                if (i < nu)
                    links.push_back({node(i, j), node(i + 1, j), 1 / (hu * hu)});
                if (j < nv)
                    links.push_back({node(i, j), node(i, j + 1), 1 / (hv * hv)});
                gp_Vec normal;
                if (poleNormal(s, us, vs, i, j, &normal))
                    direction[size_t(node(i, j))] += normal * f.sign;
            }
    }
    const std::vector<double> w =
        graphDeflection(n, links, held, d.stretchResistance, d.bendResistance, d.magnitude);
    std::vector<Handle(Geom_BSplineSurface)> pushed;
    for (const JointFace& f : joint) {
        Handle(Geom_BSplineSurface) s = Handle(Geom_BSplineSurface)::DownCast(f.s->Copy());
        for (int i = 1; i <= s->NbUPoles(); i++)
            for (int j = 1; j <= s->NbVPoles(); j++) {
                const size_t k = size_t(index[size_t(nodes.find(f.nodeAt(i, j)))]);
                if (held[k] || w[k] == 0 || direction[k].Magnitude() < 1e-9)
                    continue;
                s->SetPole(i, j, f.s->Pole(i, j).Translated(direction[k].Normalized() * w[k]));
            }
        pushed.push_back(s);
    }
    for (size_t f = 0; f < joint.size(); f++)
        replaceSurface(joint[f].face, pushed[f], 0);
    // The moving edges take their faces' common side, the vertices its ends.
    BRep_Builder builder;
    for (const Seam& seam : seams) {
        double first, last;
        Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(seam.edge, joint[0].face, first, last);
        const gp_Pnt2d p0 = pcurve->Value(first), p1 = pcurve->Value(last);
        const double a0 = alongV(seam.sideA) ? p0.Y() : p0.X(), a1 = alongV(seam.sideA) ? p1.Y() : p1.X();
        const double scale = (a1 - a0) / (last - first), shift = a0 - scale * first;
        Handle(Geom_BSplineCurve) curve = sideCurve(pushed[0], seam.sideA, scale, shift);
        if (!seam.edge.Location().IsIdentity())
            curve->Transform(seam.edge.Location().Transformation().Inverted());
        builder.UpdateEdge(seam.edge, curve, BRep_Tool::Tolerance(seam.edge));
        builder.Range(seam.edge, first, last, Standard_True);
        TopoDS_Vertex v0, v1;
        TopExp::Vertices(seam.edge, v0, v1);
        gp_Pnt e0, e1;
        BRepAdaptor_Curve on(seam.edge);
        e0 = on.Value(first), e1 = on.Value(last);
        if (!v0.IsNull())
            builder.UpdateVertex(v0, e0, BRep_Tool::Tolerance(v0));
        if (!v1.IsNull())
            builder.UpdateVertex(v1, e1, BRep_Tool::Tolerance(v1));
    }
    // Each moving edge lies on both its faces.
    for (const Seam& seam : seams) {
        BRepAdaptor_Curve edge(seam.edge);
        for (int b : {seam.a, seam.b}) {
            BRepAdaptor_Curve onFace(seam.edge, joint[size_t(b)].face);
            for (int k = 0; k <= 8; k++) {
                const double t = edge.FirstParameter() + k * (edge.LastParameter() - edge.FirstParameter()) / 8;
                if (edge.Value(t).Distance(onFace.Value(t)) > kPlateTolerance)
                    throw Standard_Failure(notJointText());
            }
        }
    }
}

// The multi-face deformation: the pressure on the face and, in modes 0 to
// 2, on each neighbour across its one loop. Mode 0 presses one face at a
// time, each held at its own edges; modes 1 and 2 press them jointly, the
// edges between the face and its neighbours moving. In modes 3 and 4 the
// neighbours are held whole (mode 4 holds the tangent planes at the
// face's edges too). The faces changed; a face with more than one loop
// fails.
std::vector<TopoDS_Face> pressWithNeighbours(BODY* body, const TopoDS_Face& face, const KernelDeformData& d)
{
    int loops = 0;
    for (TopExp_Explorer x(face, TopAbs_WIRE); x.More(); x.Next())
        loops++;
    if (loops != 1)
        throw Standard_Failure(KERNEL_NumberedString(
            6256, "Only a face with one loop can be deformed with its neighbours."));
    const short mode = d.multiFaceMode;
    std::vector<TopoDS_Face> faces{face};
    if (mode != 3 && mode != 4) {
        TopTools_IndexedDataMapOfShapeListOfShape facesOf;
        TopExp::MapShapesAndAncestors(body->data().base, TopAbs_EDGE, TopAbs_FACE, facesOf);
        for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next())
            if (const int i = facesOf.FindIndex(x.Current()))
                for (const TopoDS_Shape& other : facesOf(i))
                    if (!other.IsSame(face) &&
                        std::none_of(faces.begin(), faces.end(), [&](const TopoDS_Face& f) { return f.IsSame(other); }))
                        faces.push_back(TopoDS::Face(other));
    }
    if (d.magnitude == 0)
        return faces;
    if (mode == 1 || mode == 2) {
        pressJointly(faces, d);
        return faces;
    }
    KernelDeformData each = d;
    each.tangent = mode == 4 ? 1 : 0;
    for (const TopoDS_Face& f : faces)
        pressFace(f, each);
    return faces;
}

// The number of edges (not degenerate) bounding one face only.
int edgesOfOneFace(const TopoDS_Shape& shape)
{
    TopTools_IndexedDataMapOfShapeListOfShape facesOf;
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, facesOf);
    int count = 0;
    for (int i = 1; i <= facesOf.Extent(); i++)
        if (facesOf(i).Extent() == 1 && !BRep_Tool::Degenerated(TopoDS::Edge(facesOf.FindKey(i))))
            count++;
    return count;
}

// The edges of the faces take tolerances that fit their new surfaces; the
// body must still be valid.
void settle(BODY* body, const std::vector<TopoDS_Face>& faces, int openEdges)
{
    for (const TopoDS_Face& face : faces)
        BRepLib::SameParameter(face, kPlateTolerance, Standard_True);
    BRepLib::UpdateTolerances(body->data().base);
    if (!BRepCheck_Analyzer(body->data().base).IsValid())
        throw Standard_Failure("the deformed body is not valid");
    if (openEdges != edgesOfOneFace(body->data().base))
        throw Standard_Failure("the deformed body is no longer closed where it was");
    KERNEL_ForgetBodyBoxes(body->data().base.TShape().get());
}

// The face of the body (in the body's own shape) of the id.
TopoDS_Face faceById(BODY* body, long id)
{
    FACE* face = ACISIdToFace(body, id, 0);
    if (face == nullptr)
        return TopoDS_Face();
    return TopoDS::Face(body->data().faces(face->Index() + 1));
}

// The deform entity's second parent of link kind 94: the target point.
bool targetPoint(EntData* deform, gp_Pnt* p)
{
    EntData* target = nullptr;
    if (!LINK_GetPLink(deform->Links(), LINK_SOLID_DEFORM, 2, &target) || target == nullptr ||
        target->GetNumDefPts() < 1)
        return false;
    *p = KERNEL_Pnt(target->GetPts(0));
    return true;
}

}  // namespace

int KERNEL_DeformIntervals(double resolution)
{
    const double x = resolution * 13 / 100;
    long n = static_cast<long>(std::floor(x + 2 + 0.5));
    if (n <= 0)
        n = -static_cast<long>(std::trunc(x - 1.5));
    return static_cast<int>(std::clamp<long>(n, 1, 60));
}

std::vector<std::pair<double, double>> KERNEL_KnotSplits(int count, double u, double v)
{
    std::vector<std::pair<double, double>> out;
    if (count < 1) {
        out.emplace_back(u, v);
        return out;
    }
    for (int k = 1; k < count; k++)
        out.emplace_back(static_cast<double>(k) / count, static_cast<double>(k) / count);
    return out;
}

short GEI_DeformableSurface(EntData* source, EntData* deform, qozList* targets, short)
{
    DeformInput in;
    if (source == nullptr || !readDeform(deform, &in) || GEI_GetEntity(source) == nullptr)
        return 0;
    KernelDeformData& d = in.data;
    const bool multiFace = d.multiFaceMode != 0 || d.kind == 10;
    if (!multiFace && d.kind != 0 && d.kind != 1 && d.kind != 2)
        return 0;
    // The target point: the face nearest it is the one to deform.
    gp_Pnt target;
    long faceId = d.faceId;
    if (d.kind == 1 && !multiFace) {
        Pt3D closest;
        double u = 0, v = 0;
        long id = -1;
        if (!targetPoint(deform, &target) ||
            !GEI_FindClosestPoint(source, KERNEL_Pt(target.XYZ()), &closest, &u, &v, &id))
            return 0;
        faceId = id;
    }
    KERNEL_Operation op(deform);
    BODY* copy = op.CopyInput(source);
    if (copy == nullptr)
        return 0;
    BODY* body = nullptr;
    if (!op.Step([&] { body = op.Own(KERNEL_SplineBody(copy)); }))
        return op.Finish(nullptr);
    if (in.surface && d.kind != 1) {
        std::vector<FACE*> faces;
        api_get_faces(body, faces);
        faceId = faces.empty() ? -1 : GEI_GetId(faces.front());
    }
    TopoDS_Face face = faceById(body, faceId);
    if (face.IsNull())
        return 0;
    // The target curves: points along each, and the nearest points of the
    // face's surface, for the pull toward them.
    std::vector<gp_Pnt> points;
    if (d.kind == 1 && !multiFace)
        points.push_back(target);
    for (long i = 0; d.kind == 2 && targets != nullptr && i < targets->Count(); i++) {
        EntData* curve = LINK_ListEntity(targets, i);
        EDGE* edge = curve ? GEI_GetEdge(curve) : nullptr;
        KERNEL_EdgeCurve c;
        if (edge == nullptr || !KERNEL_GetEdgeCurve(edge, c))
            continue;
        const double gain = std::clamp(d.magnitude, 0.0, 1.0);
        op.Step([&] {
            Handle(Geom_Surface) s = BRep_Tool::Surface(face);
            constexpr int kSamples = 20;
            for (int k = 0; k <= kSamples; k++) {
                Pt3D p, t;
                c.Eval(static_cast<double>(k) / kSamples, &p, &t);
                GeomAPI_ProjectPointOnSurf near(KERNEL_Pnt(p), s);
                if (near.NbPoints() == 0)
                    continue;
                const gp_XYZ foot = near.NearestPoint().XYZ();
                points.emplace_back(foot + (KERNEL_Pnt(p).XYZ() - foot) * gain);
            }
        });
    }
    op.Step([&] {
        std::vector<TopoDS_Face> changed{face};
        const int openEdges = edgesOfOneFace(body->data().base);
        if (multiFace)
            changed = pressWithNeighbours(body, face, d);
        else if (d.kind == 0)
            pressFace(face, d);
        else if (!points.empty())
            plateFace(face, d.tangent != 0, points);
        settle(body, changed, openEdges);
    });
    if (op.Aborted())
        return 0;
    return op.Finish(body);
}

short GEI_AddUVKnot(EntData* entity, short count, double u, double v)
{
    BODY* copy = nullptr;
    if (entity == nullptr || !GEI_CopyBody(entity, &copy) || copy == nullptr)
        return 1;
    std::unique_ptr<BODY> owned(copy);
    BODY* body = nullptr;
    outcome result = KERNEL_Bracket([&] {
        std::unique_ptr<BODY> spline(KERNEL_SplineBody(copy));
        for (int f = 1; f <= spline->data().faces.Extent(); f++) {
            const TopoDS_Face& face = TopoDS::Face(spline->data().faces(f));
            Handle(Geom_BSplineSurface) original = faceSpline(face);
            if (original.IsNull())
                continue;
            Handle(Geom_BSplineSurface) s = Handle(Geom_BSplineSurface)::DownCast(original->Copy());
            double u0, u1, v0, v1;
            BRepTools::UVBounds(face, u0, u1, v0, v1);
            std::vector<double> us, vs;
            for (const auto& [a, b] : KERNEL_KnotSplits(count, u, v)) {
                us.push_back(count < 1 ? a : u0 + a * (u1 - u0));
                vs.push_back(count < 1 ? b : v0 + b * (v1 - v0));
            }
            insertKnots(s, us, vs);
            replaceSurface(face, s, 0);
        }
        KERNEL_ForgetBodyBoxes(spline->data().base.TShape().get());
        body = spline.release();
    });
    if (result.ok() && body != nullptr)
        GEI_AssignBody(entity, body, 0);
    else
        delete body;
    return 1;
}

short GEI_ShrinkBody(EntData* entity)
{
    ENTITY* own = GEI_GetEntity(entity);
    if (own == nullptr)
        return 0;
    if (own->Kind() != KernelKind::Body)
        return 1;  // an edge or a point: no faces to shrink
    BODY* copy = nullptr;
    if (!GEI_CopyBody(entity, &copy) || copy == nullptr)
        return 1;
    std::unique_ptr<BODY> owned(copy);
    outcome result = KERNEL_Bracket([&] {
        for (int f = 1; f <= copy->data().faces.Extent(); f++) {
            const TopoDS_Face& face = TopoDS::Face(copy->data().faces(f));
            Handle(Geom_BSplineSurface) original = faceSpline(face);
            if (original.IsNull() || original->IsUPeriodic() || original->IsVPeriodic())
                continue;
            double u0, u1, v0, v1, a0, a1, b0, b1;
            BRepTools::UVBounds(face, u0, u1, v0, v1);
            original->Bounds(a0, a1, b0, b1);
            u0 = std::max(u0, a0), u1 = std::min(u1, a1), v0 = std::max(v0, b0), v1 = std::min(v1, b1);
            const double tu = 1e-9 * std::max(1.0, a1 - a0), tv = 1e-9 * std::max(1.0, b1 - b0);
            if (u1 - u0 <= tu || v1 - v0 <= tv || (u0 <= a0 + tu && u1 >= a1 - tu && v0 <= b0 + tv && v1 >= b1 - tv))
                continue;
            Handle(Geom_BSplineSurface) s = Handle(Geom_BSplineSurface)::DownCast(original->Copy());
            s->Segment(u0, u1, v0, v1);
            replaceSurface(face, s, 0);
        }
        KERNEL_ForgetBodyBoxes(copy->data().base.TShape().get());
    });
    if (result.ok())
        GEI_AssignBody(entity, owned.release(), 0);
    return 1;
}
