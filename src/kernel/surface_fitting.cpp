// Simplification of faces to analytic surfaces: a face whose surface lies
// within the tolerance of a plane, cylinder, cone, sphere or torus gets that
// surface instead, keeping its edges (so its neighbours and the body's ids
// stay). The fits are our own: planes by GeomLib_IsPlanarSurface, spheres
// and circles by algebraic least squares, cylinders and cones from the
// normals (their tips lie on a plane square to the axis, their lines meet
// the axis), tori from the constant principal curvature of the tube. Every
// fit is accepted only when all samples of the face and of its edges lie
// within the tolerance.
#include <BRepAdaptor_Surface.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepTools.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <ShapeFix_Edge.hxx>
#include <ShapeFix_Face.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <math_Gauss.hxx>
#include <math_Jacobi.hxx>
#include <math_Matrix.hxx>
#include <math_Vector.hxx>

#include <cmath>
#include <functional>
#include <optional>

#include "kernel/occt_body.h"

namespace {

struct Samples {
    std::vector<gp_Pnt> points;   // of the surface and of the edges, local frame
    std::vector<gp_Vec> normals;  // the surface's own normals at the first `surfaceCount` points
    size_t surfaceCount = 0;
};

// The surface sampled on a grid over the face's parameter box, and the
// face's edges along their curves, in the frame of the surface.
bool sampleFace(const TopoDS_Face& face, const Handle(Geom_Surface) & surface, const TopLoc_Location& loc,
                Samples& s)
{
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    const int n = 9;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            double u = u0 + (u1 - u0) * (i + 0.5) / n, v = v0 + (v1 - v0) * (j + 0.5) / n;
            GeomLProp_SLProps props(surface, u, v, 1, 1e-9);
            if (!props.IsNormalDefined())
                continue;
            s.points.push_back(props.Value());
            s.normals.emplace_back(props.Normal());
        }
    s.surfaceCount = s.points.size();
    gp_Trsf toLocal = loc.Transformation().Inverted();
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        if (BRep_Tool::Degenerated(edge))
            continue;
        double f, l;
        TopLoc_Location el;
        Handle(Geom_Curve) c = BRep_Tool::Curve(edge, el, f, l);
        if (c.IsNull())
            return false;
        gp_Trsf t = toLocal * el.Transformation();
        for (int k = 0; k <= 8; k++)
            s.points.push_back(c->Value(f + (l - f) * k / 8.0).Transformed(t));
    }
    return s.surfaceCount >= 9;
}

// The unit eigenvector of the smallest eigenvalue of a symmetric 3 x 3
// matrix, and that eigenvalue.
gp_Vec smallestEigenvector(const math_Matrix& m, double* value = nullptr)
{
    math_Jacobi jacobi(m);
    if (!jacobi.IsDone())
        throw Standard_Failure("no eigenvectors");
    int k = 1;
    for (int i = 2; i <= 3; i++)
        if (jacobi.Value(i) < jacobi.Value(k))
            k = i;
    math_Vector v(1, 3);
    jacobi.Vector(k, v);
    if (value)
        *value = jacobi.Value(k);
    gp_Vec out(v(1), v(2), v(3));
    return out / out.Magnitude();
}

// The normal of the plane that best fits the points, and their centroid.
gp_Vec planeNormal(const std::vector<gp_XYZ>& pts, gp_XYZ* centroid)
{
    gp_XYZ c(0, 0, 0);
    for (const gp_XYZ& p : pts)
        c += p;
    c /= static_cast<double>(pts.size());
    math_Matrix m(1, 3, 1, 3, 0.0);
    for (const gp_XYZ& p : pts) {
        gp_XYZ d = p - c;
        for (int i = 1; i <= 3; i++)
            for (int j = 1; j <= 3; j++)
                m(i, j) += d.Coord(i) * d.Coord(j);
    }
    if (centroid)
        *centroid = c;
    return smallestEigenvector(m);
}

// Least squares of a small linear system given by its normal equations.
std::optional<math_Vector> solve(const math_Matrix& a, const math_Vector& b)
{
    math_Gauss gauss(a);
    if (!gauss.IsDone())
        return std::nullopt;
    math_Vector x(1, b.Length());
    gauss.Solve(b, x);
    return x;
}

double worst(const Samples& s, const std::function<double(const gp_Pnt&)>& distance)
{
    double w = 0;
    for (const gp_Pnt& p : s.points)
        w = std::max(w, std::abs(distance(p)));
    return w;
}

Handle(Geom_Surface) fitSphere(const Samples& s, double tol)
{
    math_Matrix a(1, 4, 1, 4, 0.0);
    math_Vector b(1, 4, 0.0);
    for (size_t i = 0; i < s.surfaceCount; i++) {
        const gp_Pnt& p = s.points[i];
        double row[4] = {p.X(), p.Y(), p.Z(), 1.0}, rhs = -(p.XYZ().SquareModulus());
        for (int r = 0; r < 4; r++) {
            for (int c = 0; c < 4; c++)
                a(r + 1, c + 1) += row[r] * row[c];
            b(r + 1) += row[r] * rhs;
        }
    }
    auto x = solve(a, b);
    if (!x)
        return nullptr;
    gp_Pnt centre(-(*x)(1) / 2, -(*x)(2) / 2, -(*x)(3) / 2);
    double r2 = centre.XYZ().SquareModulus() - (*x)(4);
    if (r2 <= 0)
        return nullptr;
    double r = std::sqrt(r2);
    if (r > 1e6 || worst(s, [&](const gp_Pnt& p) { return p.Distance(centre) - r; }) > tol)
        return nullptr;
    return new Geom_SphericalSurface(gp_Ax3(centre, gp::DZ()), r);
}

// A frame with `axis` as its z axis.
gp_Ax3 frameOn(const gp_Pnt& origin, const gp_Vec& axis) { return gp_Ax3(origin, gp_Dir(axis)); }

// The circle that best fits points in the plane of a frame: its centre in
// the frame's x and y and its radius.
bool fitCircle(const std::vector<gp_XYZ>& pts, const gp_Ax3& frame, double* cx, double* cy, double* radius)
{
    math_Matrix a(1, 3, 1, 3, 0.0);
    math_Vector b(1, 3, 0.0);
    gp_XYZ o = frame.Location().XYZ(), ex = frame.XDirection().XYZ(), ey = frame.YDirection().XYZ();
    for (const gp_XYZ& p : pts) {
        double x = (p - o).Dot(ex), y = (p - o).Dot(ey);
        double row[3] = {x, y, 1.0}, rhs = -(x * x + y * y);
        for (int r = 0; r < 3; r++) {
            for (int c = 0; c < 3; c++)
                a(r + 1, c + 1) += row[r] * row[c];
            b(r + 1) += row[r] * rhs;
        }
    }
    auto x = solve(a, b);
    if (!x)
        return false;
    *cx = -(*x)(1) / 2, *cy = -(*x)(2) / 2;
    double r2 = *cx * *cx + *cy * *cy - (*x)(3);
    if (r2 <= 0)
        return false;
    *radius = std::sqrt(r2);
    return true;
}

Handle(Geom_Surface) fitCylinderOrCone(const Samples& s, double tol)
{
    // The normals' tips lie on a plane square to the axis.
    std::vector<gp_XYZ> tips;
    for (size_t i = 0; i < s.surfaceCount; i++)
        tips.push_back(s.normals[i].XYZ());
    gp_Vec a = planeNormal(tips, nullptr);
    // The normal lines, seen along the axis, meet at the axis.
    math_Matrix m(1, 3, 1, 3, 0.0);
    math_Vector rhs(1, 3, 0.0);
    for (size_t i = 0; i < s.surfaceCount; i++) {
        gp_Vec d = s.normals[i] - a * s.normals[i].Dot(a);
        if (d.Magnitude() < 1e-9)
            return nullptr;  // a normal along the axis: neither
        d.Normalize();
        gp_XYZ q = s.points[i].XYZ();
        for (int r = 1; r <= 3; r++)
            for (int c = 1; c <= 3; c++) {
                double p = (r == c ? 1.0 : 0.0) - d.Coord(r) * d.Coord(c) - a.Coord(r) * a.Coord(c);
                m(r, c) += p;
                rhs(r) += p * q.Coord(c);
            }
    }
    for (int r = 1; r <= 3; r++)
        for (int c = 1; c <= 3; c++)
            m(r, c) += a.Coord(r) * a.Coord(c);
    auto x = solve(m, rhs);
    if (!x)
        return nullptr;
    gp_Pnt o((*x)(1), (*x)(2), (*x)(3));
    // Radius against height along the axis: constant for a cylinder,
    // linear for a cone.
    std::vector<double> t, r;
    for (size_t i = 0; i < s.surfaceCount; i++) {
        gp_Vec d(o, s.points[i]);
        t.push_back(d.Dot(a));
        r.push_back((d - a * t.back()).Magnitude());
    }
    double n = static_cast<double>(t.size()), st = 0, sr = 0, stt = 0, str = 0;
    for (size_t i = 0; i < t.size(); i++)
        st += t[i], sr += r[i], stt += t[i] * t[i], str += t[i] * r[i];
    double det = n * stt - st * st;
    double k = std::abs(det) > 1e-18 ? (n * str - st * sr) / det : 0.0;
    double meanT = st / n, meanR = sr / n;
    auto radial = [&](const gp_Pnt& p, double* height) {
        gp_Vec d(o, p);
        *height = d.Dot(a);
        return (d - a * *height).Magnitude();
    };
    // A cylinder when the radius keeps within the tolerance.
    auto cylinderDeviation = worst(s, [&](const gp_Pnt& p) {
        double h;
        return radial(p, &h) - meanR;
    });
    if (cylinderDeviation <= tol) {
        if (meanR > 1e6)
            return nullptr;
        gp_Pnt at = o.Translated(a * meanT);
        return new Geom_CylindricalSurface(frameOn(at, a), meanR);
    }
    if (std::abs(k) < 1e-9)
        return nullptr;
    if (k < 0) {
        a.Reverse();
        k = -k;
        meanT = -meanT;
    }
    double alpha = std::atan(k);
    double r0 = meanR;  // at the mean height
    gp_Pnt at = o.Translated(a * meanT);
    if (alpha >= M_PI / 2 - 1e-6 || r0 <= 0)
        return nullptr;
    double ca = std::cos(alpha);
    double dev = worst(s, [&](const gp_Pnt& p) {
        double h;
        double rad = radial(p, &h);
        return (rad - (r0 + k * (h - (at.XYZ() - o.XYZ()).Dot(a.XYZ())))) * ca;
    });
    if (dev > tol)
        return nullptr;
    return new Geom_ConicalSurface(frameOn(at, a), alpha, r0);
}

Handle(Geom_Surface) fitTorus(const Samples& s, const Handle(Geom_Surface) & surface, const TopoDS_Face& face,
                              double tol)
{
    // The tube's curvature is the same everywhere: try each principal
    // curvature of one sample.
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    std::vector<std::pair<double, double>> curvatures;
    const int n = 7;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            GeomLProp_SLProps props(surface, u0 + (u1 - u0) * (i + 0.5) / n, v0 + (v1 - v0) * (j + 0.5) / n, 2, 1e-9);
            if (!props.IsCurvatureDefined())
                return nullptr;
            curvatures.emplace_back(props.MinCurvature(), props.MaxCurvature());
        }
    for (double candidate : {curvatures[0].first, curvatures[0].second}) {
        if (std::abs(candidate) < 1e-9)
            continue;
        bool constant = true;
        for (auto& c : curvatures)
            constant = constant && std::min(std::abs(c.first - candidate), std::abs(c.second - candidate)) <=
                                       1e-4 * std::abs(candidate);
        if (!constant)
            continue;
        double rho = 1.0 / std::abs(candidate);
        for (double side : {1.0, -1.0}) {
            std::vector<gp_XYZ> centres;
            for (size_t i = 0; i < s.surfaceCount; i++)
                centres.push_back(s.points[i].XYZ() - s.normals[i].XYZ() * (side * rho));
            gp_XYZ c;
            gp_Vec a = planeNormal(centres, &c);
            gp_Ax3 frame = frameOn(gp_Pnt(c), a);
            double cx, cy, major;
            if (!fitCircle(centres, frame, &cx, &cy, &major) || major <= rho || major > 1e6)
                continue;
            gp_Pnt o(c + frame.XDirection().XYZ() * cx + frame.YDirection().XYZ() * cy);
            double dev = worst(s, [&](const gp_Pnt& p) {
                gp_Vec d(o, p);
                double h = d.Dot(a);
                double rr = (d - a * h).Magnitude();
                return std::hypot(rr - major, h) - rho;
            });
            if (dev <= tol)
                return new Geom_ToroidalSurface(frameOn(o, a), major, rho);
        }
    }
    return nullptr;
}

bool isAnalytic(const Handle(Geom_Surface) & s)
{
    return s->IsKind(STANDARD_TYPE(Geom_Plane)) || s->IsKind(STANDARD_TYPE(Geom_CylindricalSurface)) ||
           s->IsKind(STANDARD_TYPE(Geom_ConicalSurface)) || s->IsKind(STANDARD_TYPE(Geom_SphericalSurface)) ||
           s->IsKind(STANDARD_TYPE(Geom_ToroidalSurface));
}

// The analytic surface within the tolerance of the face's, its natural
// normal turned like the old one's; null when none fits.
Handle(Geom_Surface) fitFace(const TopoDS_Face& face, const Handle(Geom_Surface) & surface, const TopLoc_Location& loc,
                             double tol)
{
    Samples s;
    if (!sampleFace(face, surface, loc, s))
        return nullptr;
    Handle(Geom_Surface) fitted;
    GeomLib_IsPlanarSurface planar(surface, tol);
    if (planar.IsPlanar()) {
        gp_Pln plane = planar.Plan();
        if (worst(s, [&](const gp_Pnt& p) { return plane.Distance(p); }) <= tol)
            fitted = new Geom_Plane(plane);
    }
    if (fitted.IsNull())
        fitted = fitSphere(s, tol);
    if (fitted.IsNull())
        fitted = fitCylinderOrCone(s, tol);
    if (fitted.IsNull())
        fitted = fitTorus(s, surface, face, tol);
    if (fitted.IsNull())
        return nullptr;
    // The same side out: the new surface's normal at a sample agrees with
    // the old one's.
    const gp_Pnt& p = s.points[s.surfaceCount / 2];
    const gp_Vec& n = s.normals[s.surfaceCount / 2];
    GeomAPI_ProjectPointOnSurf foot(p, fitted);
    if (foot.NbPoints() > 0) {
        double u, v;
        foot.LowerDistanceParameters(u, v);
        GeomLProp_SLProps props(fitted, u, v, 1, 1e-9);
        if (props.IsNormalDefined() && gp_Vec(props.Normal()).Dot(n) < 0)
            fitted->UReverse();
    }
    return fitted;
}

}  // namespace

int KERNEL_SimplifyShape(TopoDS_Shape& shape, double tolerance, AttributeMap* attributes)
{
    if (shape.IsNull())
        return 0;
    BRepTools_ReShape reshape;
    std::vector<std::pair<TopoDS_Shape, TopoDS_Shape>> replaced;
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    for (int i = 1; i <= faces.Extent(); i++) {
        TopoDS_Face face = TopoDS::Face(faces(i));
        // The face in the frame of its own geometry: no location of its own.
        TopoDS_Face bare = TopoDS::Face(face.Located(TopLoc_Location()).Oriented(TopAbs_FORWARD));
        TopLoc_Location loc;
        Handle(Geom_Surface) surface = BRep_Tool::Surface(bare, loc);
        if (surface.IsNull() || isAnalytic(surface))
            continue;
        Handle(Geom_Surface) fitted = fitFace(bare, surface, loc, tolerance);
        if (fitted.IsNull())
            continue;
        // A face on the new surface with the old wires; the edges get their
        // curves on it (seams two), then the face is mended.
        BRep_Builder builder;
        TopoDS_Face made;
        builder.MakeFace(made, fitted, loc, BRep_Tool::Tolerance(bare));
        for (TopoDS_Iterator w(bare, Standard_False); w.More(); w.Next())
            builder.Add(made, w.Value());
        ShapeFix_Edge fixEdge;
        for (TopExp_Explorer e(made, TopAbs_EDGE); e.More(); e.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
            if (BRep_Tool::Degenerated(edge))
                continue;
            bool seam = BRep_Tool::IsClosed(edge, bare);
            fixEdge.FixAddPCurve(edge, made, seam, tolerance);
            fixEdge.FixSameParameter(edge, tolerance);
        }
        ShapeFix_Face fixFace(made);
        fixFace.SetPrecision(tolerance);
        fixFace.Perform();
        TopoDS_Shape mended = fixFace.Face();
        if (mended.IsNull() || mended.ShapeType() != TopAbs_FACE)
            continue;
        TopoDS_Shape located = mended.Located(face.Location()).Oriented(face.Orientation());
        reshape.Replace(face, located);
        replaced.emplace_back(face, located);
    }
    if (replaced.empty())
        return 0;
    TopoDS_Shape result = reshape.Apply(shape);
    if (result.IsNull() || !BRepCheck_Analyzer(result).IsValid())
        return 0;
    if (attributes != nullptr) {
        AttributeMap moved;
        for (auto& [key, value] : *attributes) {
            TopoDS_Shape image = reshape.Value(key);
            moved[KERNEL_Key(image.IsNull() ? key : image)] = value;
        }
        *attributes = std::move(moved);
    }
    shape = result;
    return static_cast<int>(replaced.size());
}
