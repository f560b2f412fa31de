// Ruled, draft, grid and conic surfaces and the spline rebuild of a body.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepOffsetAPI_MakeDraft.hxx>
#include <BRepTools.hxx>
#include <BRepTools_Modifier.hxx>
#include <ShapeCustom_BSplineRestriction.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "kernel/curve_geometry.h"
#include "kernel/occt_body.h"
#include "kernel/surface_records.h"

namespace {

constexpr double kDegrees = 0.017453292519943295;
// At most this many curves are skinned into a ruled surface.
constexpr long kRuledCurves = 100;

} // namespace

// Turns each curve into a wire in list order, skins them into one sheet with the options held in
// the surface's block, and hands the sheet to `surf`. Curves past the hundredth are ignored
// without a report. A curve that gives no wire ends the call with 0 and no report, while a list of
// fewer than two wires is reported.
short GEI_RuledSurface(qozList* curves, EntData* surf)
{
    KernelSurfaceBlock* block = KERNEL_SurfaceBlockOf(surf);
    if (curves == nullptr || block == nullptr) return 0;
    // A surface that never reaches the kernel reports a failure too.
    outcome result{KERR_EXCEPTION, "A ruled surface needs two curves.", nullptr};
    std::vector<std::unique_ptr<BODY>> owned;
    std::vector<TopoDS_Wire> wires;
    for (long i = 0; i < curves->Count() && i < kRuledCurves; i++) {
        BODY* wire = nullptr;
        if (!GEI_QOZToWire(static_cast<EntData*>(curves->Data(i)), &wire) || wire == nullptr) return 0;
        // The body is owned as soon as it exists, so the early returns further down the loop
        // release it and those collected before it.
        owned.emplace_back(wire);
        wires.push_back(KERNEL_BodyWire(wire));
        if (wires.back().IsNull()) return 0;
    }
    if (wires.size() < 2) {
        ReportError(result, nullptr, nullptr);
        return 0;
    }
    // The option flags are truncated to integers; every rule is straight.
    KERNEL_SkinOptions options;
    options.ruled = true;
    options.closed = block->S2 == 2;
    // The cast drops the fraction before the test, so 0.9 becomes 0 and leaves the option off,
    // while 1.0 or -1.0 turns it on. For `compatible`, R2 and R3 are truncated separately: 0.6 and
    // 0.6 still give off.
    options.arcLength = static_cast<int>(block->R1) != 0;
    options.compatible = static_cast<int>(block->R2) != 0 || static_cast<int>(block->R3) != 0;
    options.simplify = static_cast<int>(block->R4) != 0;
    TopoDS_Shape sheet;
    {
        // The quiet scope covers the skinning alone and has ended by the time a failure is
        // reported below.
        KERNEL_QuietScope quiet(false);
        result = KERNEL_Bracket([&] { sheet = KERNEL_SkinWires(wires, wires.size(), options); });
    }
    if (!result.ok()) {
        // An interrupted operation returns 0 like any other failure, but without an error report.
        if (result.err != KERR_INTERRUPTED) ReportError(result, nullptr, nullptr);
        return 0;
    }
    return KERNEL_HandOverSheet(surf, sheet);
}

// The draft stands on the edge and leans away from the base face along the
// edge by `angle` degrees from that face's normal (the normal reversed when
// `rule` truncates to a non-zero value), `length` long.
short GEI_DraftSurface(EntData* base, EntData* edgeCurve, long edgeId, double length, double angle,
                       double rule, EntData* surf)
{
    BODY* copy = nullptr;
    // The edge id is looked up in this copy, and the base faces are searched in it too. The edge
    // and those faces therefore come from the same body.
    if (surf == nullptr || !GEI_CopyBody(base, &copy)) return 0;
    std::unique_ptr<BODY> owned(copy);
    TopoDS_Edge edge;
    if (edgeCurve != nullptr) {
        EDGE* e = nullptr;
        if (!GEI_QOZToEdge(edgeCurve, &e) || e == nullptr) return 0;
        edge = TopoDS::Edge(KERNEL_SubShape(e));
        // The shape must be taken from the edge before its owner is deleted. `edge` shares the
        // underlying geometry by reference count, so it stays usable afterwards.
        Delete(e->Owner());
    } else {
        EDGE* e = ACISIdToEdge(copy, edgeId, 0);
        if (e == nullptr) return 0;
        edge = TopoDS::Edge(KERNEL_SubShape(e));
    }
    TopoDS_Shape sheet;
    outcome result = KERNEL_Bracket([&] {
        // The base's normal at the middle of the edge.
        TopoDS_Shape shape = KERNEL_Shape(copy);
        BRepAdaptor_Curve along(edge);
        // The middle is taken by parameter, which is not necessarily the middle by length.
        const gp_Pnt mid = along.Value(0.5 * (along.FirstParameter() + along.LastParameter()));
        gp_Dir direction(0, 0, 1);
        double best = 1e100;
        for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
            const TopoDS_Face& face = TopoDS::Face(f.Current());
            GeomAPI_ProjectPointOnSurf foot(mid, BRep_Tool::Surface(face));
            // The distance is measured to the face's whole underlying surface, not to its trimmed
            // area. Where two faces are equally near, as can happen on a shared edge, the one met
            // first is kept.
            if (foot.NbPoints() == 0 || foot.LowerDistance() >= best) continue;
            double u = 0, v = 0;
            foot.LowerDistanceParameters(u, v);
            BRepLProp_SLProps props(BRepAdaptor_Surface(face), u, v, 1, 1e-9);
            if (!props.IsNormalDefined()) continue;
            // The best distance is lowered only once a normal is known, so a face without a
            // defined normal cannot shut out a farther one that has it. If no face qualifies, the
            // direction stays at +Z.
            best = foot.LowerDistance();
            direction = props.Normal();
            // The surface normal ignores the face's orientation, so a reversed face needs it
            // flipped to point out of the material.
            if (face.Orientation() == TopAbs_REVERSED) direction.Reverse();
        }
        if (static_cast<short>(rule) != 0) direction.Reverse();
        BRepOffsetAPI_MakeDraft draft(BRepBuilderAPI_MakeWire(edge).Wire(), direction, angle * kDegrees);
        draft.Perform(length);
        if (!draft.IsDone()) throw Standard_Failure("The draft surface cannot be made.");
        sheet = draft.Shape();
    });
    if (!result.ok()) {
        if (result.err != KERR_INTERRUPTED) ReportError(result, nullptr, nullptr);
        return 0;
    }
    return KERNEL_HandOverSheet(surf, sheet);
}

// The trough of the conic z = a x^2 + b x + c over x from -d to d, drawn
// along y over the same length.
EntData* GEI_ConicSurfaceTrough(double a, double b, double c, double d)
{
    // Written as a negated comparison so that a NaN length is refused along with zero and negative
    // ones.
    if (!(d > 0) || KERNEL_EntityMakers().newSurface == nullptr) return nullptr;
    TopoDS_Shape face;
    outcome result = KERNEL_Bracket([&] {
        TColgp_Array1OfPnt poles(1, 3);
        auto z = [&](double x) { return a * x * x + b * x + c; };
        // The quadratic Bezier of the parabola over [-d, d].
        poles(1) = gp_Pnt(-d, 0, z(-d));
        // The middle pole is chosen so that the curve passes through z(0) at parameter 0.5. With a
        // = 1, b = c = 0 and d = 2, the end poles have z = 4 and the middle one 2 * 0 - 0.5 * 8 =
        // -4, and the curve gives 0.25 * 4 + 0.5 * -4 + 0.25 * 4 = 0.
        poles(2) = gp_Pnt(0, 0, 2 * z(0) - 0.5 * (z(-d) + z(d)));
        poles(3) = gp_Pnt(d, 0, z(d));
        TColStd_Array1OfReal knots(1, 2);
        TColStd_Array1OfInteger mults(1, 2);
        // Multiplicity 3, the degree plus one, at both ends makes the curve start and end exactly
        // on the outer poles.
        knots(1) = 0, knots(2) = 1, mults(1) = mults(2) = 3;
        Handle(Geom_BSplineCurve) conic = new Geom_BSplineCurve(poles, knots, mults, 2);
        Handle(Geom_SurfaceOfLinearExtrusion) trough = new Geom_SurfaceOfLinearExtrusion(conic, gp::DY());
        // The first range is the conic's own parameter, 0 to 1. The second is a distance along y,
        // because the extrusion direction has unit length.
        face = BRepBuilderAPI_MakeFace(trough, 0, 1, -d, d, Precision::Confusion()).Face();
    });
    if (!result.ok()) return nullptr;
    // The entity is made only after the face exists, so a failed construction leaves no empty
    // surface behind.
    EntData* surf = KERNEL_EntityMakers().newSurface();
    if (surf == nullptr) return nullptr;
    KERNEL_HandOverSheet(surf, face);
    GEI_SetEdgeFaceID(GEI_GetEntity(surf), 0);
    return surf;
}

short GEI_FaceFromGrid(long nu, long nv, Pt3D* points, Pt3D*, Pt3D*, EntData* surf)
{
    // Interpolation needs at least two points each way, and the whole grid must stay within the
    // record limit.
    if (points == nullptr || surf == nullptr || nu < 2 || nv < 2 || nu * nv > NURB_MAX_RECORD_COUNT) return 0;
    TopoDS_Shape face;
    outcome result = KERNEL_Bracket([&] {
        GeomAPI_PointsToBSplineSurface fit;
        // The fitted surface passes through the grid points rather than merely near them.
        fit.Interpolate(KERNEL_GridArray(points, nu, nv));
        if (!fit.IsDone()) throw Standard_Failure("The grid cannot be interpolated.");
        face = BRepBuilderAPI_MakeFace(fit.Surface(), Precision::Confusion()).Face();
    });
    if (!result.ok()) return 0;
    return KERNEL_HandOverSheet(surf, face);
}

// Works on a copy of the source in two passes and gives it to the target only when both succeed,
// so a failure leaves the target as it was. A body without faces returns 0 without a report.
short GEI_RebuildSurface(EntData* source, double tolerance, EntData* target)
{
    BODY* copy = nullptr;
    if (target == nullptr || !GEI_CopyBody(source, &copy)) return 0;
    std::unique_ptr<BODY> owned(copy);
    std::vector<FACE*> faces;
    if (!api_get_faces(copy, faces).ok() || faces.empty()) return 0;
    // Every face on a spline surface, the body's topology kept: first the
    // exact (often rational) spline, then a polynomial spline approximating
    // it within the tolerance, with as few spans as that allows.
    const double within = tolerance > 0 ? tolerance : Precision::Confusion();
    outcome result = KERNEL_Bracket([&] {
        BRepBuilderAPI_NurbsConvert convert(KERNEL_Shape(copy), Standard_True);
        if (!convert.IsDone()) throw Standard_Failure("The faces cannot be turned into splines.");
        // The exact spline shape goes into the copy before the second pass, because the modifier
        // and the attribute mapping below both start from the copy's current shape.
        KERNEL_ReplaceShape(copy, convert.Shape(), KERNEL_CarryAttributes(copy, convert.Shape(), convert));
        // The 2D tolerance is a thousandth of the 3D one plus a tiny floor, and never looser than
        // it: 0.01 gives 1.0001e-5, while 1e-10 stays 1e-10 because the floor alone would exceed
        // it. The degree is limited to 9 and the segments to 10000, with C1 continuity.
        Handle(ShapeCustom_BSplineRestriction) approximate = new ShapeCustom_BSplineRestriction(
            Standard_True, Standard_True, Standard_True, within, std::min(within, 1e-3 * within + 1e-9),
            GeomAbs_C1, GeomAbs_C1, 9, 10000, Standard_True, Standard_True);
        BRepTools_Modifier modifier(KERNEL_Shape(copy), approximate);
        if (!modifier.IsDone()) throw Standard_Failure("The faces cannot be approximated within the tolerance.");
        // The approximated pcurves of the poles' degenerate edges want
        // their wires put back in order.
        ShapeFix_Shape fix(modifier.ModifiedShape(KERNEL_Shape(copy)));
        fix.SetPrecision(within);
        fix.Perform();
        const TopoDS_Shape rebuilt = fix.Shape();
        if (!BRepCheck_Analyzer(rebuilt).IsValid())
            throw Standard_Failure("The faces approximated within the tolerance do not make a valid body.");
        // Each old subshape is followed first through the approximation and then through the
        // repair, the order in which the shape was changed. The map has to be built before the
        // replacement below, while the copy still holds the old subshapes.
        AttributeMap attributes = KERNEL_MapAttributes(
            copy, [&](const TopoDS_Shape& sub) { return fix.Context()->Apply(modifier.ModifiedShape(sub)); });
        KERNEL_ReplaceShape(copy, rebuilt, std::move(attributes));
    });
    if (!result.ok()) {
        if (result.err != KERR_INTERRUPTED) ReportError(result, nullptr, nullptr);
        return 0;
    }
    // Releasing the pointer passes the body to the target; on the earlier returns it is still
    // owned here and is deleted.
    GEI_AssignBody(target, owned.release(), 0);
    return 1;
}

// Links the solid to whichever parents are given, inserts it in the global list if there is one,
// and regenerates it last, when its parent links are already in place. The result 1 does not
// reflect the outcome of the regeneration.
short AddExtrudeSolid(EntData* solid, EntData* parent1, EntData* parent2, Pt3D)
{
    if (solid == nullptr) return 0;
    if (parent1) LINK_AddPCLink(parent1, solid, 31, 0, 1);
    if (parent2) LINK_AddPCLink(parent2, solid, 31, 0, 1);
    if (thelist) thelist->Insert(solid);
    solid->Regen();
    return 1;
}
