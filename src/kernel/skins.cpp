// Skins, nets and lofted nets of free-form surfaces: skins through section
// curves (with options, end drafts, guides or plain), nets of two crossing
// families of curves as Gordon surfaces, lofted nets on edges of bodies, and
// the n-sided cover.
#include <BRepAdaptor_CompCurve.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <GeomFill_SectionGenerator.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "kernel/curve_geometry.h"
#include "kernel/occt_body.h"
#include "kernel/surface_records.h"

namespace {

constexpr double kDegrees = 0.017453292519943295;
// Limits that bind: the options and draft forms hand over this many
// sections, a guided skin uses this many guides, a net this many curves per
// family and a lofted net this many sections per family.
constexpr size_t kSkinWires = 200;
constexpr size_t kGuides = 100;
constexpr size_t kNetCurves = 100;
constexpr size_t kLoftSections = 50;

using BodyPtr = std::unique_ptr<BODY>;

EntData* entityAt(qozList* list, long i)
{
    return list ? static_cast<EntData*>(list->Data(i)) : nullptr;
}

// Makes the sections one family of B-splines of one degree, on [0, 1], with
// the same knots (non-rational unless every section has the same weights).
std::vector<Handle(Geom_BSplineCurve)> compatibleFamily(std::vector<Handle(Geom_BSplineCurve)> curves)
{
    bool sameWeights = true;
    for (auto& c : curves) {
        if (c->IsRational() != curves[0]->IsRational() || c->NbPoles() != curves[0]->NbPoles())
            sameWeights = false;
        else if (c->IsRational())
            for (int k = 1; k <= c->NbPoles(); k++)
                sameWeights = sameWeights && std::fabs(c->Weight(k) - curves[0]->Weight(k)) < 1e-12;
    }
    int degree = 1;
    for (auto& c : curves) {
        if (c->IsRational() && !sameWeights) {
            GeomConvert_ApproxCurve approx(c, 1e-8, GeomAbs_C2, 200, 8);
            if (!approx.HasResult()) throw Standard_Failure("A section cannot be made non-rational.");
            c = approx.Curve();
        }
        TColStd_Array1OfReal knots(1, c->NbKnots());
        c->Knots(knots);
        const double a = c->FirstParameter(), b = c->LastParameter();
        for (int k = 1; k <= knots.Length(); k++)
            knots(k) = (knots(k) - a) / (b - a);
        c->SetKnots(knots);
        degree = std::max(degree, c->Degree());
    }
    for (auto& c : curves)
        if (c->Degree() < degree) c->IncreaseDegree(degree);
    for (auto& c : curves) {
        for (auto& other : curves) {
            if (other == c) continue;
            TColStd_Array1OfReal k(1, other->NbKnots());
            TColStd_Array1OfInteger m(1, other->NbKnots());
            other->Knots(k);
            other->Multiplicities(m);
            c->InsertKnots(k, m, 1e-10, Standard_False);
        }
    }
    return curves;
}

// The interpolation of one chain of points at the given parameters, with
// end tangents when both are given.
Handle(Geom_BSplineCurve) interpolate(const std::vector<gp_Pnt>& points, const std::vector<double>& params,
                                      const gp_Vec* start = nullptr, const gp_Vec* end = nullptr)
{
    const int n = static_cast<int>(points.size());
    if (n == 2 && start == nullptr) {
        // A straight rule: degree 1.
        TColgp_Array1OfPnt poles(1, 2);
        poles(1) = points[0], poles(2) = points[1];
        TColStd_Array1OfReal knots(1, 2);
        TColStd_Array1OfInteger mults(1, 2);
        knots(1) = params[0], knots(2) = params[1], mults(1) = mults(2) = 2;
        return new Geom_BSplineCurve(poles, knots, mults, 1);
    }
    Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, n);
    Handle(TColStd_HArray1OfReal) ts = new TColStd_HArray1OfReal(1, n);
    for (int k = 0; k < n; k++)
        pts->SetValue(k + 1, points[static_cast<size_t>(k)]),
            ts->SetValue(k + 1, params[static_cast<size_t>(k)]);
    GeomAPI_Interpolate fit(pts, ts, Standard_False, 1e-12);
    if (start && end) fit.Load(*start, *end, Standard_False);
    fit.Perform();
    if (!fit.IsDone()) throw Standard_Failure("The sections cannot be interpolated.");
    return fit.Curve();
}

// The surface through a compatible family at parameters `params` (v): pole
// column k of every section interpolated in v; `starts` and `ends`, when
// given, are the v tangents at each pole of the first and last section.
Handle(Geom_BSplineSurface)
    skinFamily(const std::vector<Handle(Geom_BSplineCurve)>& family, const std::vector<double>& params,
               const std::vector<gp_Vec>* starts = nullptr, const std::vector<gp_Vec>* ends = nullptr)
{
    const Handle(Geom_BSplineCurve)& c0 = family[0];
    const int nu = c0->NbPoles();
    std::vector<Handle(Geom_BSplineCurve)> chains;
    for (int k = 1; k <= nu; k++) {
        std::vector<gp_Pnt> column;
        for (auto& c : family)
            column.push_back(c->Pole(k));
        chains.push_back(starts ? interpolate(column, params, &(*starts)[static_cast<size_t>(k - 1)],
                                              &(*ends)[static_cast<size_t>(k - 1)])
                                : interpolate(column, params));
    }
    const Handle(Geom_BSplineCurve)& v0 = chains[0];
    const int nv = v0->NbPoles();
    TColgp_Array2OfPnt poles(1, nu, 1, nv);
    TColStd_Array2OfReal weights(1, nu, 1, nv);
    for (int i = 1; i <= nu; i++)
        for (int j = 1; j <= nv; j++)
            poles(i, j) = chains[static_cast<size_t>(i - 1)]->Pole(j), weights(i, j) = c0->Weight(i);
    TColStd_Array1OfReal uk(1, c0->NbKnots()), vk(1, v0->NbKnots());
    TColStd_Array1OfInteger um(1, c0->NbKnots()), vm(1, v0->NbKnots());
    c0->Knots(uk), c0->Multiplicities(um), v0->Knots(vk), v0->Multiplicities(vm);
    if (c0->IsRational())
        return new Geom_BSplineSurface(poles, weights, uk, vk, um, vm, c0->Degree(), v0->Degree());
    return new Geom_BSplineSurface(poles, uk, vk, um, vm, c0->Degree(), v0->Degree());
}

// Chord-length parameters of the sections' centres, 0 to 1.
std::vector<double> sectionParams(const std::vector<gp_Pnt>& centres)
{
    std::vector<double> t(centres.size(), 0.0);
    for (size_t k = 1; k < centres.size(); k++)
        t[k] = t[k - 1] + std::max(centres[k].Distance(centres[k - 1]), 1e-9);
    for (double& x : t)
        x /= t.back();
    return t;
}

} // namespace

// ---------------------------------------------------------------------------
// Wires and splines

TopoDS_Wire KERNEL_BodyWire(BODY* body)
{
    if (body == nullptr) return {};
    TopoDS_Shape s = KERNEL_Shape(body);
    TopExp_Explorer wires(s, TopAbs_WIRE);
    if (wires.More()) return TopoDS::Wire(wires.Current());
    BRepBuilderAPI_MakeWire maker;
    for (TopExp_Explorer e(s, TopAbs_EDGE); e.More(); e.Next())
        maker.Add(TopoDS::Edge(e.Current()));
    return maker.IsDone() ? maker.Wire() : TopoDS_Wire();
}

Handle(Geom_BSplineCurve) KERNEL_WireBSpline(const TopoDS_Wire& wire)
{
    std::unique_ptr<GeomConvert_CompCurveToBSplineCurve> join;
    // The edges in the wire's order, each along the wire.
    for (BRepTools_WireExplorer w(wire); w.More(); w.Next()) {
        const TopoDS_Edge& edge = w.Current();
        double a = 0, b = 0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(edge, a, b);
        if (c.IsNull()) continue;
        Handle(Geom_BSplineCurve) piece = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, a, b));
        if (edge.Orientation() == TopAbs_REVERSED) piece->Reverse();
        if (!join)
            join = std::make_unique<GeomConvert_CompCurveToBSplineCurve>(piece);
        else if (!join->Add(piece, 1e-4, Standard_True))
            throw Standard_Failure("The curve's pieces do not join.");
    }
    if (!join) throw Standard_Failure("The curve has no geometry.");
    return join->BSplineCurve();
}

TopoDS_Shape KERNEL_SkinWires(const std::vector<TopoDS_Wire>& wires, size_t count,
                              const KERNEL_SkinOptions& options)
{
    BRepOffsetAPI_ThruSections skin(options.solid, options.ruled, 1e-6);
    skin.CheckCompatibility(options.compatible);
    skin.SetParType(options.arcLength ? Approx_ChordLength : Approx_IsoParametric);
    for (size_t k = 0; k < count && k < wires.size(); k++)
        skin.AddWire(wires[k]);
    if (options.closed && !wires.empty()) skin.AddWire(wires[0]);
    skin.Build(KERNEL_Progress());
    if (!skin.IsDone()) throw Standard_Failure("The sections cannot be skinned.");
    TopoDS_Shape s = skin.Shape();
    if (options.simplify) KERNEL_SimplifyShape(s, 1e-6, nullptr);
    return s;
}

// ---------------------------------------------------------------------------
// Corner options

void SetCornerOption(short on)
{
    api_set_int_option("align_corners", on ? 1 : 0);
    api_set_int_option("match_corners", on ? 1 : 0);
}

// ---------------------------------------------------------------------------
// The skin with end drafts: sections made compatible, each pole column
// interpolated through the sections with end tangents that leave the first
// section and reach the last at the draft angles. The tangent at a pole is
// cos(a) N + sin(a) (P - C) / r, times the magnitude and the distance of the
// end sections' centres: N the direction of travel (normal to the section,
// towards the next), C the section's centre and r its mean radius. Since a
// point of a section is the weighted mean of its poles, the surface leaves
// a circle at exactly the draft angle, outward for a positive one.

TopoDS_Shape KERNEL_DraftSkin(const std::vector<TopoDS_Wire>& wires, double startAngle, double endAngle,
                              double startMagnitude, double endMagnitude)
{
    std::vector<Handle(Geom_BSplineCurve)> curves;
    for (const TopoDS_Wire& w : wires)
        curves.push_back(KERNEL_WireBSpline(w));
    curves = compatibleFamily(curves);
    std::vector<gp_Pnt> centres;
    std::vector<double> radii;
    for (const TopoDS_Wire& w : wires) {
        GProp_GProps props;
        BRepGProp::LinearProperties(w, props);
        centres.push_back(props.CentreOfMass());
        BRepAdaptor_CompCurve c(w);
        double r = 0;
        const int n = 32;
        for (int k = 0; k < n; k++)
            r += c.Value(c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * k / n)
                     .Distance(centres.back());
        radii.push_back(std::max(r / n, 1e-9));
    }
    const gp_Vec travel0(centres.front(), centres[1]), travel1(centres[centres.size() - 2], centres.back());
    if (travel0.Magnitude() < 1e-9 || travel1.Magnitude() < 1e-9)
        throw Standard_Failure("The sections of a drafted skin must not share a centre.");
    // The direction of travel: the section's plane normal turned towards the
    // next section, else the line of the centres.
    auto normalOf = [&](const TopoDS_Wire& w, const gp_Vec& travel) {
        BRepBuilderAPI_MakeFace planar(w, Standard_True);
        gp_Vec n = travel.Normalized();
        if (planar.IsDone()) {
            Handle(Geom_Surface) s = BRep_Tool::Surface(planar.Face());
            if (auto pl = Handle(Geom_Plane)::DownCast(s); !pl.IsNull()) {
                n = gp_Vec(pl->Axis().Direction());
                if (n.Dot(travel) < 0) n.Reverse();
            }
        }
        return n;
    };
    const double span = centres.front().Distance(centres.back());
    auto tangents = [&](size_t s, const gp_Vec& normal, double angle, double magnitude) {
        std::vector<gp_Vec> out;
        for (int k = 1; k <= curves[s]->NbPoles(); k++) {
            gp_Vec radial(centres[s], curves[s]->Pole(k));
            radial -= normal * radial.Dot(normal);
            gp_Vec t = normal * std::cos(angle) + radial * (std::sin(angle) / radii[s]);
            out.push_back(t * (magnitude * span));
        }
        return out;
    };
    const std::vector<gp_Vec> starts =
        tangents(0, normalOf(wires.front(), travel0), startAngle, startMagnitude);
    const std::vector<gp_Vec> ends =
        tangents(curves.size() - 1, normalOf(wires.back(), travel1), endAngle, endMagnitude);
    Handle(Geom_BSplineSurface) surface = skinFamily(curves, sectionParams(centres), &starts, &ends);
    BRepBuilderAPI_MakeFace face(surface, Precision::Confusion());
    return face.Face();
}

// ---------------------------------------------------------------------------
// Skins

bool KERNEL_SkinInputs(qozList* sections, size_t maxSections, qozList* guides, std::vector<TopoDS_Wire>& wires,
                       std::vector<TopoDS_Edge>& guideEdges, std::vector<std::unique_ptr<BODY>>& owned)
{
    for (long i = 0; sections && i < sections->Count() && static_cast<size_t>(i) < maxSections; i++) {
        BODY* wire = nullptr;
        if (!GEI_QOZToWire(entityAt(sections, i), &wire) || wire == nullptr) return false;
        owned.emplace_back(wire);
        wires.push_back(KERNEL_BodyWire(wire));
        if (wires.back().IsNull()) return false;
    }
    for (long i = 0; guides && i < guides->Count() && static_cast<size_t>(i) < kGuides; i++) {
        EDGE* edge = nullptr;
        if (!GEI_QOZToEdge(entityAt(guides, i), &edge) || edge == nullptr) return false;
        guideEdges.push_back(TopoDS::Edge(KERNEL_SubShape(edge)));
        owned.emplace_back(edge->Owner());
    }
    return true;
}

namespace {

const char* manyGuidesText()
{
    return KERNEL_NumberedString(6261, "A skin with more than two guides must be open, and each of its guides must "
                                       "cross every section, in the same order.");
}

} // namespace

outcome KERNEL_MakeSkin(const std::vector<TopoDS_Wire>& wires, const std::vector<TopoDS_Edge>& guideEdges,
                        const KERNEL_SkinRequest& request, TopoDS_Shape& made)
{
    made.Nullify();
    outcome result;
    if (wires.size() < 2) {
        result = outcome{KERR_EXCEPTION, "A skin needs two sections.", nullptr};
    } else {
        const short closedCode = (request.closure == 2 || request.closure == 4) ? 2 : 0;
        const bool solid = request.closure == 4;
        const bool drafted = std::fabs(request.startDraft) > 180 && std::fabs(request.endDraft) > 180;
        const bool optionsForm = request.optionsForm && closedCode == 0;
        KERNEL_SkinOptions options;
        options.compatible = request.noTwist || request.align, options.arcLength = request.arcLength;
        options.simplify = request.simplify;
        // The Escape key does not stop a skin; the poll is put back as it was.
        KERNEL_QuietScope quiet(false);
        if (optionsForm) {
            // The skin leaves the first section and reaches the last along
            // their normals: the drafted skin at no draft. Sections without a
            // plane (or sharing a centre) have no such normals: the skin of
            // the options then.
            const size_t n = std::min(wires.size(), kSkinWires);
            std::vector<TopoDS_Wire> used(wires.begin(), wires.begin() + static_cast<long>(n));
            result = KERNEL_Bracket([&] {
                for (const TopoDS_Wire& w : {used.front(), used.back()})
                    if (!BRepBuilderAPI_MakeFace(w, Standard_True).IsDone())
                        throw Standard_Failure("a section has no plane");
                made = KERNEL_DraftSkin(used, 0, 0, 1, 1);
            });
            if (!result.ok() && result.err != KERR_INTERRUPTED)
                result = KERNEL_Bracket([&] { made = KERNEL_SkinWires(wires, n, options); });
            if (!result.ok() && result.err != KERR_INTERRUPTED)
                result = KERNEL_Bracket([&] { made = KERNEL_SkinWires(wires, n, options); });
        } else if (drafted) {
            const size_t n = std::min(wires.size(), kSkinWires);
            double m0 = request.startMagnitude, m1 = request.endMagnitude;
            if (std::fabs(m0) < 1e-4) m0 = 1.0;
            if (std::fabs(m1) < 1e-4) m1 = 1.0;
            const double a0 = (request.startDraft - 360) * kDegrees, a1 = (request.endDraft - 360) * kDegrees;
            std::vector<TopoDS_Wire> used(wires.begin(), wires.begin() + static_cast<long>(n));
            result = KERNEL_Bracket([&] { made = KERNEL_DraftSkin(used, a0, a1, m0, m1); });
        } else if (guideEdges.size() > 2) {
            // More guides than a pipe shell can follow: the sections and the
            // guides are the two families of a net, and the skin runs
            // through every one of them.
            KERNEL_ResolutionGuard coarse(0.001);
            std::vector<TopoDS_Wire> guideWires;
            for (const TopoDS_Edge& g : guideEdges)
                guideWires.push_back(BRepBuilderAPI_MakeWire(g).Wire());
            result = KERNEL_Bracket([&] {
                if (closedCode != 0)
                    throw Standard_Failure(manyGuidesText());
                try {
                    made = KERNEL_GordonSurface(wires, guideWires);
                } catch (const Standard_Failure&) {
                    throw Standard_Failure(manyGuidesText());
                }
            });
        } else if (!guideEdges.empty()) {
            // The first guide leads the sections as the spine of a pipe
            // shell; a second keeps the sections in contact with it.
            KERNEL_ResolutionGuard coarse(0.001);
            result = KERNEL_Bracket([&] {
                BRepOffsetAPI_MakePipeShell pipe(BRepBuilderAPI_MakeWire(guideEdges[0]).Wire());
                if (guideEdges.size() > 1)
                    pipe.SetMode(BRepBuilderAPI_MakeWire(guideEdges[1]).Wire(), Standard_False,
                                 BRepFill_ContactOnBorder);
                for (const TopoDS_Wire& w : wires)
                    pipe.Add(w, Standard_False, Standard_False);
                pipe.Build(KERNEL_Progress());
                if (!pipe.IsDone())
                    throw Standard_Failure("The sections cannot be skinned along the guides.");
                if (solid) pipe.MakeSolid();
                made = pipe.Shape();
            });
        } else {
            SetCornerOption(0);
            options.closed = closedCode == 2, options.solid = solid;
            result = KERNEL_Bracket([&] { made = KERNEL_SkinWires(wires, wires.size(), options); });
            SetCornerOption(1);
        }
    }
    return result;
}

short GEI_SkinSurface(qozList* sections, qozList* guides, EntData* surf, short report)
{
    KernelSurfaceBlock* block = KERNEL_SurfaceBlockOf(surf);
    if (block == nullptr) return 0;
    return GEI_SkinSurface(sections, guides, surf, report, block->S2);
}

short GEI_SkinSurface(qozList* sections, qozList* guides, EntData* surf, short report, short closure)
{
    KernelSurfaceBlock* block = KERNEL_SurfaceBlockOf(surf);
    if (sections == nullptr || surf == nullptr || block == nullptr) return 0;
    std::vector<BodyPtr> owned;
    std::vector<TopoDS_Wire> wires;
    std::vector<TopoDS_Edge> guideEdges;
    if (!KERNEL_SkinInputs(sections, static_cast<size_t>(sections->Count()), guides, wires, guideEdges, owned))
        return 0;
    KERNEL_SkinRequest request;
    request.closure = closure;
    request.optionsForm = (block->I1 & 0xFFFF) != 0;
    request.arcLength = static_cast<int>(block->R1) != 0, request.noTwist = static_cast<int>(block->R2) != 0;
    request.align = static_cast<int>(block->R3) != 0, request.simplify = static_cast<int>(block->R4) != 0;
    request.startDraft = block->R5, request.endDraft = block->R6;
    request.startMagnitude = block->axisX.x, request.endMagnitude = block->axisX.y;
    TopoDS_Shape made;
    outcome result = KERNEL_MakeSkin(wires, guideEdges, request, made);
    if (!result.ok() || made.IsNull()) {
        if (report && result.err != KERR_INTERRUPTED)
            ReportError(result.ok() ? outcome{KERR_NOT_DONE, {}, nullptr} : result, nullptr, nullptr);
        return 0;
    }
    return KERNEL_HandOverSheet(surf, made);
}

// ---------------------------------------------------------------------------
// Nets: the Gordon surface of two crossing families. Each family is made
// compatible and crossed at common parameters; the surface is the skin of
// the first family plus the skin of the second minus the tensor-product
// interpolation of the crossing points, all three on common degrees and
// knots, so that it runs through every curve of both families.

namespace {

struct NetCrossings {
    std::vector<double> u;                   // where the second family crosses the first family's curves
    std::vector<double> v;                   // where the first family crosses the second's
    std::vector<std::vector<gp_Pnt>> points; // [i][j]: first curve i with second curve j
};

// The curve cut to [a, b] and put on [0, 1].
Handle(Geom_BSplineCurve) segment(const Handle(Geom_BSplineCurve) & c, double a, double b)
{
    Handle(Geom_BSplineCurve) s = Handle(Geom_BSplineCurve)::DownCast(c->Copy());
    if (b < a) {
        s->Reverse();
        const double f = s->FirstParameter(), l = s->LastParameter();
        a = f + l - a, b = f + l - b;
    }
    if (a > s->FirstParameter() + 1e-12 || b < s->LastParameter() - 1e-12) s->Segment(a, b);
    TColStd_Array1OfReal knots(1, s->NbKnots());
    s->Knots(knots);
    const double f = s->FirstParameter(), l = s->LastParameter();
    for (int k = 1; k <= knots.Length(); k++)
        knots(k) = (knots(k) - f) / (l - f);
    s->SetKnots(knots);
    return s;
}

// The parameter on `c` of its crossing with `d`; throws when they do not meet.
double crossingParam(const Handle(Geom_BSplineCurve) & c, const Handle(Geom_BSplineCurve) & d, gp_Pnt* point)
{
    GeomAPI_ExtremaCurveCurve ex(c, d);
    if (ex.NbExtrema() == 0 || ex.LowerDistance() > 1e-4)
        throw Standard_Failure("The curves of the net do not cross.");
    double t = 0, s = 0;
    ex.LowerDistanceParameters(t, s);
    gp_Pnt p, q;
    ex.NearestPoints(p, q);
    *point = p;
    return t;
}

// Puts each curve of a family on parameters where its crossings fall at the
// family's mean crossing parameters: the curve is sampled on a map that is
// linear between crossings and fitted again. Curves already there are kept.
void alignCrossings(std::vector<Handle(Geom_BSplineCurve)>& family, std::vector<std::vector<double>>& params,
                    std::vector<double>& mean)
{
    const size_t n = params[0].size();
    mean.assign(n, 0.0);
    for (auto& p : params)
        for (size_t j = 0; j < n; j++)
            mean[j] += p[j] / static_cast<double>(params.size());
    for (size_t i = 0; i < family.size(); i++) {
        bool aligned = true;
        for (size_t j = 0; j < n; j++)
            aligned = aligned && std::fabs(params[i][j] - mean[j]) < 1e-9;
        if (aligned) continue;
        const int samples = 40 * static_cast<int>(n);
        TColgp_Array1OfPnt pts(1, samples + 1);
        TColStd_Array1OfReal ts(1, samples + 1);
        for (int k = 0; k <= samples; k++) {
            const double u = static_cast<double>(k) / samples;
            size_t j = 0;
            while (j + 2 < n && u > mean[j + 1])
                j++;
            const double f = (u - mean[j]) / (mean[j + 1] - mean[j]);
            pts(k + 1) = family[i]->Value(params[i][j] + f * (params[i][j + 1] - params[i][j]));
            ts(k + 1) = u;
        }
        GeomAPI_PointsToBSpline fit(pts, ts, 3, 8, GeomAbs_C2, 1e-7);
        if (!fit.IsDone())
            throw Standard_Failure("A curve of the net cannot be put on the common crossings.");
        family[i] = fit.Curve();
        params[i] = mean;
    }
}

// The three surfaces on common degrees and knots.
void makeCompatible(std::vector<Handle(Geom_BSplineSurface)>& surfaces)
{
    int du = 1, dv = 1;
    for (auto& s : surfaces)
        du = std::max(du, s->UDegree()), dv = std::max(dv, s->VDegree());
    for (auto& s : surfaces)
        s->IncreaseDegree(du, dv);
    for (auto& s : surfaces) {
        for (auto& other : surfaces) {
            if (other == s) continue;
            TColStd_Array1OfReal uk(1, other->NbUKnots()), vk(1, other->NbVKnots());
            TColStd_Array1OfInteger um(1, other->NbUKnots()), vm(1, other->NbVKnots());
            other->UKnots(uk), other->UMultiplicities(um), other->VKnots(vk), other->VMultiplicities(vm);
            s->InsertUKnots(uk, um, 1e-10, Standard_False);
            s->InsertVKnots(vk, vm, 1e-10, Standard_False);
        }
    }
}

// Swaps u and v of a surface.
Handle(Geom_BSplineSurface) transposed(const Handle(Geom_BSplineSurface) & s)
{
    Handle(Geom_BSplineSurface) t = Handle(Geom_BSplineSurface)::DownCast(s->Copy());
    t->ExchangeUV();
    return t;
}

} // namespace

TopoDS_Shape KERNEL_GordonSurface(const std::vector<TopoDS_Wire>& firstWires,
                                  const std::vector<TopoDS_Wire>& secondWires)
{
    if (firstWires.size() < 2 || secondWires.size() < 2)
        throw Standard_Failure("A net needs two curves in each family.");
    std::vector<Handle(Geom_BSplineCurve)> first, second;
    for (const TopoDS_Wire& w : firstWires)
        first.push_back(KERNEL_WireBSpline(w));
    for (const TopoDS_Wire& w : secondWires)
        second.push_back(KERNEL_WireBSpline(w));
    const size_t m = first.size(), n = second.size();
    // Crossing parameters; each curve cut to its outer crossings.
    std::vector<std::vector<double>> t(m, std::vector<double>(n)), s(n, std::vector<double>(m));
    gp_Pnt p;
    for (size_t i = 0; i < m; i++)
        for (size_t j = 0; j < n; j++)
            t[i][j] = crossingParam(first[i], second[j], &p),
            s[j][i] = crossingParam(second[j], first[i], &p);
    // A closed curve crossed at its seam by both the first and the last curve
    // of the other family (a closed net repeats its first curve last) runs
    // its whole length between them.
    auto unwrap = [](const Handle(Geom_BSplineCurve) & c, std::vector<double>& params) {
        if (params.size() < 3 || !c->IsClosed()) return;
        const double f = c->FirstParameter(), l = c->LastParameter(), tol = 1e-9 * (l - f);
        if (std::fabs(params.front() - params.back()) > tol) return;
        if (std::fabs(params.front() - l) < tol) params.front() = f;
        else if (std::fabs(params.back() - f) < tol) params.back() = l;
    };
    for (size_t i = 0; i < m; i++)
        unwrap(first[i], t[i]);
    for (size_t j = 0; j < n; j++)
        unwrap(second[j], s[j]);
    auto cut = [](Handle(Geom_BSplineCurve) & c, std::vector<double> & params) {
        const double a = params.front(), b = params.back();
        if (std::fabs(b - a) < 1e-12)
            throw Standard_Failure("A curve of the net crosses the other family at one point only.");
        for (size_t k = 1; k < params.size(); k++)
            if ((params[k] - params[k - 1]) * (b - a) <= 0)
                throw Standard_Failure("The curves of the net cross out of order.");
        c = segment(c, a, b);
        for (double& x : params)
            x = (x - a) / (b - a);
    };
    for (size_t i = 0; i < m; i++)
        cut(first[i], t[i]);
    for (size_t j = 0; j < n; j++)
        cut(second[j], s[j]);
    std::vector<double> u, v;
    alignCrossings(first, t, u);
    alignCrossings(second, s, v);
    first = compatibleFamily(first);
    second = compatibleFamily(second);
    // The crossing points, as the first family gives them.
    std::vector<std::vector<gp_Pnt>> x(m, std::vector<gp_Pnt>(n));
    for (size_t i = 0; i < m; i++)
        for (size_t j = 0; j < n; j++)
            x[i][j] = first[i]->Value(u[j]);
    // Skin of the first family (u along the curves, v across at v_i), of
    // the second (v along, u across at u_j), and the tensor interpolation.
    Handle(Geom_BSplineSurface) s1 = skinFamily(first, v);
    Handle(Geom_BSplineSurface) s2 = transposed(skinFamily(second, u));
    std::vector<Handle(Geom_BSplineCurve)> rows;
    for (size_t i = 0; i < m; i++)
        rows.push_back(interpolate(x[i], u));
    Handle(Geom_BSplineSurface) tensor = skinFamily(rows, v);
    std::vector<Handle(Geom_BSplineSurface)> parts = {s1, s2, tensor};
    makeCompatible(parts);
    s1 = parts[0], s2 = parts[1], tensor = parts[2];
    if (s1->NbUPoles() != s2->NbUPoles() || s1->NbUPoles() != tensor->NbUPoles() ||
        s1->NbVPoles() != s2->NbVPoles() || s1->NbVPoles() != tensor->NbVPoles())
        throw Standard_Failure("The net's surfaces cannot be put on common knots.");
    for (int i = 1; i <= s1->NbUPoles(); i++)
        for (int j = 1; j <= s1->NbVPoles(); j++)
            s1->SetPole(i, j, gp_Pnt(s1->Pole(i, j).XYZ() + s2->Pole(i, j).XYZ() - tensor->Pole(i, j).XYZ()));
    BRepBuilderAPI_MakeFace face(s1, Precision::Confusion());
    return face.Face();
}

short GEI_NetSurface(qozList* first, qozList* second, EntData* surf, short report)
{
    if (first == nullptr || second == nullptr || first->Count() == 0 || second->Count() == 0 ||
        surf == nullptr)
        return 0;
    auto isBody = [](EntData* e) {
        return e && (e->m_flags.type == ENT_FREEFORM_SURFACE || e->m_flags.type == ENT_SOLID);
    };
    bool lofted = false;
    for (qozList* list : {first, second})
        for (long i = 0; i < list->Count(); i++)
            lofted = lofted || isBody(entityAt(list, i));
    BODY* body = nullptr;
    outcome result;
    if (lofted) {
        result = DoLoftedNetSurface(first, second, surf, &body);
    } else {
        std::vector<BodyPtr> owned;
        std::vector<TopoDS_Wire> families[2];
        qozList* lists[2] = {first, second};
        for (int f = 0; f < 2; f++) {
            for (long i = 0; i < lists[f]->Count() && families[f].size() < kNetCurves; i++) {
                BODY* wire = nullptr;
                if (!GEI_QOZToWire(entityAt(lists[f], i), &wire) || wire == nullptr)
                    continue; // a curve that does not convert is left out
                owned.emplace_back(wire);
                TopoDS_Wire w = KERNEL_BodyWire(wire);
                if (!w.IsNull()) families[f].push_back(w);
            }
        }
        TopoDS_Shape made;
        result = KERNEL_Bracket([&] { made = KERNEL_GordonSurface(families[0], families[1]); });
        if (result.ok()) body = KERNEL_MakeBody(made);
    }
    if (!result.ok() || body == nullptr) {
        if (report && result.err != KERR_INTERRUPTED)
            ReportError(result.ok() ? outcome{KERR_NOT_DONE, {}, nullptr} : result, nullptr, nullptr);
        return 0;
    }
    GEI_SetDoubleSided(body, true);
    GEI_AssignBody(surf, body, 0);
    return 1;
}

// ---------------------------------------------------------------------------
// Lofted nets on edges of bodies

EDGE* findEdge(EDGE* edge, BODY* body)
{
    KERNEL_EdgeCurve given;
    if (body == nullptr || !KERNEL_GetEdgeCurve(edge, given)) return nullptr;
    std::vector<EDGE*> edges;
    if (!api_get_edges(body, edges).ok()) return nullptr;
    const double tol = KERNEL_CurrentResolutions().absolute;
    for (EDGE* candidate : edges) {
        bool along = true, against = true;
        // A candidate whose samples cannot all be taken is no match.
        outcome sampled = KERNEL_Bracket([&] {
            KERNEL_EdgeCurve c;
            if (!KERNEL_GetEdgeCurve(candidate, c)) throw Standard_Failure("The edge has no curve.");
            for (int i = 0; i < 10; i++) {
                Pt3D a, b, r;
                given.Eval(i / 10.0, &a, nullptr);
                c.Eval(i / 10.0, &b, nullptr);
                c.Eval(1.0 - i / 10.0, &r, nullptr);
                auto same = [tol](const Pt3D& p, const Pt3D& q) {
                    const double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
                    return dx * dx + dy * dy + dz * dz < tol * tol;
                };
                along = along && same(a, b);
                against = against && same(a, r);
            }
        });
        if (sampled.ok() && (along || against)) return candidate;
    }
    return nullptr;
}

EDGE* GetLoftEdge(qozList* entities, long index, long edgeId, long faceId, std::vector<BODY*>* owned)
{
    EntData* e = entityAt(entities, index);
    if (e == nullptr || owned == nullptr) return nullptr;
    if (e->m_flags.type == ENT_FREEFORM_SURFACE) {
        BODY* copy = nullptr;
        if (edgeId <= 0 || !GEI_CopyBody(e, &copy)) return nullptr;
        owned->push_back(copy);
        return ACISIdToEdge(copy, edgeId, 0);
    }
    if (e->m_flags.type == ENT_SOLID) {
        BODY* own = KERNEL_EntityBody(e);
        EDGE* edge = edgeId > 0 && own ? ACISIdToEdge(own, edgeId, 0) : nullptr;
        if (edge == nullptr) return nullptr;
        FACE* face = faceId > 0 ? ACISIdToFace(own, faceId, 0) : nullptr;
        if (face == nullptr) return edge;
        // A sheet of that face alone, so that the solid's body stays as it is.
        TopoDS_Shape sheet;
        outcome made = KERNEL_Bracket([&] { sheet = KERNEL_SubShape(face); });
        if (!made.ok()) return nullptr;
        BODY* sheetBody = KERNEL_MakeBody(sheet);
        owned->push_back(sheetBody);
        return findEdge(edge, sheetBody);
    }
    BODY* wire = nullptr;
    if (!GEI_QOZToWire(e, &wire) || wire == nullptr) return nullptr;
    owned->push_back(wire);
    std::vector<EDGE*> edges;
    api_get_edges(wire, edges);
    return edges.empty() ? nullptr : edges[0];
}

outcome DoLoftedNetSurface(qozList* first, qozList* second, EntData* surf, BODY** body)
{
    if (body) *body = nullptr;
    KernelSurfaceBlock* block = KERNEL_SurfaceBlockOf(surf);
    if (first == nullptr || second == nullptr || body == nullptr || block == nullptr)
        return outcome{KERR_NULL_ENTITY, {}, nullptr};
    std::vector<BODY*> owned;
    std::vector<TopoDS_Wire> families[2];
    qozList* lists[2] = {first, second};
    const long ids[2][2] = {{static_cast<long>(block->R1), static_cast<long>(block->R2)},
                            {static_cast<long>(block->R3), static_cast<long>(block->R4)}};
    outcome result;
    for (int f = 0; f < 2 && result.ok(); f++) {
        for (long i = 0; i < lists[f]->Count() && static_cast<size_t>(i) < kLoftSections; i++) {
            EDGE* edge = GetLoftEdge(lists[f], i, ids[f][i == 0 ? 0 : 1], 0, &owned);
            if (edge == nullptr) {
                // A section without an edge fails the net: its shape is unknown.
                result = outcome{KERR_NOT_DONE, "A section of the lofted net has no edge.", nullptr};
                break;
            }
            TopoDS_Shape e = KERNEL_SubShape(edge);
            families[f].push_back(BRepBuilderAPI_MakeWire(TopoDS::Edge(e)).Wire());
        }
    }
    TopoDS_Shape made;
    if (result.ok()) result = KERNEL_Bracket([&] { made = KERNEL_GordonSurface(families[0], families[1]); });
    for (BODY* b : owned)
        Delete(b);
    if (result.ok()) *body = KERNEL_MakeBody(made);
    return result;
}

// ---------------------------------------------------------------------------
// Covers and copies

short GEI_NSidedSurf(qozList* curves, EntData* surf)
{
    BODY* body = nullptr;
    if (surf == nullptr || !GEI_CoverList(curves, &body) || body == nullptr) return 0;
    GEI_SetDoubleSided(body, true);
    GEI_AssignBody(surf, body, 0);
    return 1;
}

short GEI_AddSurfLoops(qozList*, qozList*, EntData* from, EntData* to)
{
    BODY* copy = nullptr;
    if (to == nullptr || !GEI_CopyBody(from, &copy)) return 0;
    GEI_AssignBody(to, copy, 0);
    return 1;
}
