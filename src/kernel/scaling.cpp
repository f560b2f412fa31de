// Non-uniform scaling of bodies, the warp feature that scales its parent,
// and the coil about a planar curve.
//
// A body is scaled by its own factors along x, y and z through its scale
// law "vec(ax,by,cz)": the body is converted to spline geometry and its
// poles are moved by the law about the centre. A factor near 0 is refused,
// since it would flatten the body into something that is not a solid.
#include <BRepAdaptor_CompCurve.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepGProp.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GProp_GProps.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_GTrsf.hxx>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "kernel/curve_geometry.h"
#include "kernel/occt_body.h"

namespace {

// Below this a factor flattens the body: the absolute resolution.
constexpr double kSmallestFactor = 1e-6;

// The factors of a scale law "vec(ax,by,cz)"; false for any other text.
bool readScaleLaw(const std::string& text, double factors[3])
{
    const char* p = text.c_str();
    const char* end = p + text.size();
    if (std::strncmp(p, "vec(", 4) != 0)
        return false;
    p += 4;
    static const char axes[3] = {'x', 'y', 'z'};
    for (int i = 0; i < 3; i++) {
        auto [next, err] = std::from_chars(p, end, factors[i]);
        if (err != std::errc() || next >= end || *next != axes[i])
            return false;
        p = next + 1;
        if (p >= end || *p != (i < 2 ? ',' : ')'))
            return false;
        p++;
    }
    return p == end;
}

}  // namespace

std::string GEI_ScaleLawText(double sx, double sy, double sz)
{
    std::string text = "vec(";
    const double factors[3] = {sx, sy, sz};
    static const char* tails[3] = {"x,", "y,", "z)"};
    for (int i = 0; i < 3; i++) {
        char buffer[64];
        auto [end, err] = std::to_chars(buffer, buffer + sizeof buffer, factors[i], std::chars_format::fixed, 6);
        text.append(buffer, err == std::errc() ? end : buffer);
        text += tails[i];
    }
    return text;
}

short GEI_BodyScale(BODY* body, BODY** out, Pt3D centre, double sx, double sy, double sz)
{
    if (out)
        *out = nullptr;
    if (body == nullptr || out == nullptr)
        return 0;
    double factors[3];
    if (!readScaleLaw(GEI_ScaleLawText(sx, sy, sz), factors))
        return 0;
    for (double f : factors)
        if (!(std::abs(f) >= kSmallestFactor)) {
            ReportError(outcome{KERR_NOT_DONE, "A scale factor of 0 would flatten the body; it was not scaled."},
                        nullptr, nullptr);
            return 0;
        }
    BODY* scaled = nullptr;
    outcome result = KERNEL_Bracket([&] {
        // Spline geometry first, so that every factor, 1 included, gives a
        // spline body; then the law about the centre, the body's own
        // transform folded in.
        const BODY::Data& d = body->data();
        BRepBuilderAPI_NurbsConvert convert(d.base, Standard_True);
        if (!convert.IsDone())
            throw Standard_Failure("the body could not be converted to splines");
        gp_GTrsf law;
        law.SetValue(1, 1, factors[0]);
        law.SetValue(2, 2, factors[1]);
        law.SetValue(3, 3, factors[2]);
        law.SetTranslationPart(gp_XYZ(centre.x * (1 - factors[0]), centre.y * (1 - factors[1]),
                                      centre.z * (1 - factors[2])));
        // gp_Other keeps the spline route even for a law that is a plain similarity.
        law.SetForm();
        BRepBuilderAPI_GTransform warp(convert.Shape(), law.Multiplied(gp_GTrsf(d.trsf)), Standard_True);
        if (!warp.IsDone())
            throw Standard_Failure("the body could not be warped");
        TopoDS_Shape shape = warp.Shape();
        // A negative factor, or an odd number of them, turns the solid inside out.
        if (factors[0] * factors[1] * factors[2] < 0) {
            GProp_GProps props;
            BRepGProp::VolumeProperties(shape, props);
            if (props.Mass() < 0)
                shape.Reverse();
        }
        scaled = KERNEL_MakeBody(shape);
        scaled->data().attributes = KERNEL_MapAttributes(body, [&](const TopoDS_Shape& sub) {
            TopoDS_Shape image = warp.ModifiedShape(convert.ModifiedShape(sub));
            return image;
        });
        scaled->data().bodyAttributes = d.bodyAttributes;
    });
    if (!result.ok()) {
        delete scaled;
        GEI_ShowErrorEnts(result);
        ReportError(result, nullptr, nullptr);
        return 0;
    }
    *out = scaled;
    return 1;
}

short GEI_SolidWarp(EntData* parent, EntData* feature)
{
    if (parent == nullptr || feature == nullptr)
        return 0;
    KernelLocalOpData data;
    if (!KERNEL_FeatureFields().localOpData || !KERNEL_FeatureFields().localOpData(feature, &data))
        return 0;
    BODY* copy = nullptr;
    if (!GEI_CopyBody(parent, &copy))
        return 0;
    std::unique_ptr<BODY> owned(copy);
    BODY* result = nullptr;
    if (!GEI_BodyScale(copy, &result, Pt3D(0, 0, 0), data.values[0], data.values[1], data.values[2]))
        return 0;
    return GEI_AssignBody(feature, result, 0);
}

short GEI_CurveCoil(EntData* curve, EntData** out)
{
    if (out)
        *out = nullptr;
    if (curve == nullptr || out == nullptr)
        return 0;
    BODY* wire = nullptr;
    if (!GEI_QOZToWire(curve, &wire) || wire == nullptr)
        return 0;
    std::unique_ptr<BODY> ownedWire(wire);
    // The offset 0.5 and the turn 0.5 radians per unit of length, about the
    // curve, starting in the plane on the side of tangent x normal.
    constexpr double kOffset = 0.5, kTurn = 0.5;
    const gp_Dir normal(0, 0, 1);
    BODY* coil = nullptr;
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Shape shape = KERNEL_Shape(wire);
        TopExp_Explorer ex(shape, TopAbs_WIRE);
        TopoDS_Wire w;
        if (ex.More()) {
            w = TopoDS::Wire(ex.Current());
        } else {
            TopExp_Explorer edges(shape, TopAbs_EDGE);
            if (!edges.More())
                throw Standard_Failure("the curve has no edge");
            w = BRepBuilderAPI_MakeWire(TopoDS::Edge(edges.Current())).Wire();
        }
        BRepAdaptor_CompCurve path(w, Standard_True);
        double length = GCPnts_AbscissaPoint::Length(path);
        if (length < 1e-9)
            throw Standard_Failure("the curve has no length");
        // Enough samples for a turn of the coil to be smooth: 32 a turn.
        int turns = static_cast<int>(std::ceil(kTurn * length / (2 * M_PI)));
        int n = std::max(33, 32 * turns + 1);
        TColgp_Array1OfPnt points(1, n);
        for (int i = 0; i < n; i++) {
            double s = length * i / (n - 1);
            GCPnts_AbscissaPoint at(path, s, path.FirstParameter());
            double t = at.IsDone() ? at.Parameter() : path.FirstParameter();
            gp_Pnt p;
            gp_Vec d1;
            path.D1(t, p, d1);
            if (d1.Magnitude() < 1e-12)
                throw Standard_Failure("the curve has no tangent");
            gp_Vec side = d1.Crossed(gp_Vec(normal));
            if (side.Magnitude() < 1e-12)
                throw Standard_Failure("the curve does not lie in the plane");
            side.Normalize();
            double angle = kTurn * s;
            points.SetValue(i + 1, p.Translated(side * (kOffset * std::cos(angle)) +
                                                gp_Vec(normal) * (kOffset * std::sin(angle))));
        }
        GeomAPI_PointsToBSpline fit(points, 3, 8, GeomAbs_C2, 1e-4);
        if (!fit.IsDone())
            throw Standard_Failure("the coil could not be fitted");
        BRepBuilderAPI_MakeEdge edge(fit.Curve());
        if (!edge.IsDone())
            throw Standard_Failure("the coil edge could not be made");
        coil = KERNEL_MakeBody(BRepBuilderAPI_MakeWire(edge.Edge()).Wire());
    });
    std::unique_ptr<BODY> ownedCoil(coil);
    if (result.ok()) {
        qozList curves;
        Pt3D z(0, 0, 1), origin(0, 0, 0);
        if (GEI_BodyToCurves(coil, 1, 2, 0, &z, &origin, &curves, nullptr) && curves.Count() > 0) {
            *out = static_cast<EntData*>(curves.Data(0));
            for (long i = 1; i < curves.Count(); i++)
                delete static_cast<EntData*>(curves.Data(i));
            if (thelist != nullptr)
                thelist->Insert(*out);
            return 1;
        }
        result = outcome{KERR_NOT_DONE, "The coil could not be made into a curve."};
    }
    ReportError(result, nullptr, nullptr);
    return 0;
}
