// NURBS surface records to and from spline faces: reading a face into a
// record, building a sheet from a record or from an exchange file's arrays
// (with collapsed borders removed), fitting a grid, and the parameter curve
// of an edge on a face.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRep_Tool.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <GeomLib.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <vector>

#include "base/math/nurbs_records.h"
#include "base/math/nurbs_surface_record.h"
#include "entities/core/entity.h"
#include "kernel/curve_geometry.h"
#include "kernel/occt_body.h"
#include "kernel/surface_records.h"

namespace {

// The B-spline surface under a face, in the body's own space; null when the
// face's surface is another kind.
Handle(Geom_BSplineSurface) faceSpline(FACE* face)
{
    // A face handle refers to its body by a zero-based index, so it counts only while its owner
    // exists and the index lies inside the owner's face map. All later reads rest on this check.
    if (face == nullptr || face->Kind() != KernelKind::Face) return nullptr;
    BODY* owner = face->Owner();
    if (owner == nullptr || face->Index() < 0 || face->Index() >= owner->data().faces.Extent())
        return nullptr;
    // The map counts from 1, hence the added one.
    const TopoDS_Face& f = TopoDS::Face(owner->data().faces(face->Index() + 1));
    Handle(Geom_Surface) s = BRep_Tool::Surface(f);
    // A trimmed surface hides the kind of its basis, so it is unwrapped before the cast. The trim
    // limits are dropped here, and the caller gets the whole underlying spline.
    if (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(s); !trimmed.IsNull())
        s = trimmed->BasisSurface();
    Handle(Geom_BSplineSurface) spline = Handle(Geom_BSplineSurface)::DownCast(s);
    if (spline.IsNull()) return nullptr;
    // The handle is shared with the face, and removing periodicity changes a surface in place. The
    // copy keeps the body's own geometry as it was.
    spline = Handle(Geom_BSplineSurface)::DownCast(spline->Copy());
    // FillNurbData sizes its flat knot arrays as poles + degree + 1, which holds only for a
    // surface that is not periodic.
    if (spline->IsUPeriodic()) spline->SetUNotPeriodic();
    if (spline->IsVPeriodic()) spline->SetVNotPeriodic();
    return spline;
}

// A plane's 2 x 2 net squared to its longer side and grown by an eighth of
// each side, so that the face's own region lies at 0.1 to 0.9 of the grown
// patch's normalised parameters along the longer side.
void growPlaneNet(NurbSurfClass* net)
{
    // The four points run v first: p[0] to p[1] is the v side, p[0] to p[2] the u side. The fourth
    // corner is recomputed from the other three, so the result is a parallelogram whatever p[3]
    // held.
    Pt3D* p = net->controlPoints;
    auto sub = [](const Pt3D& a, const Pt3D& b) { return Pt3D(a.x - b.x, a.y - b.y, a.z - b.z); };
    auto add = [](const Pt3D& a, const Pt3D& b, double f) {
        return Pt3D(a.x + b.x * f, a.y + b.y * f, a.z + b.z * f);
    };
    Pt3D a = sub(p[1], p[0]), b = sub(p[2], p[0]);
    double la = a.length(), lb = b.length();
    // A side without length has no direction to stretch and would be a divisor below, so such a
    // net stays as it is.
    if (la < 1e-12 || lb < 1e-12) return;
    // The shorter side is stretched to the longer one's length. With la = 4 and lb = 2, b is
    // doubled and both sides measure 4.
    if (la > lb) {
        p[2] = add(p[0], b, la / lb);
        p[3] = add(p[1], b, la / lb);
    } else {
        p[1] = add(p[0], a, lb / la);
        p[3] = add(p[2], a, lb / la);
    }
    // The sides are taken again because one of them has just changed. Growing a side of 4 by 0.5
    // at each end gives 5, so a region 4 long lies from 0.5 / 5 = 0.1 to 4.5 / 5 = 0.9, while one
    // that was 2 long before the stretch ends at 2.5 / 5 = 0.5.
    a = sub(p[1], p[0]), b = sub(p[2], p[0]);
    const double k = 0.125;
    // The corners are overwritten one after another, but a and b are already held apart, so the
    // order of these four lines does not matter.
    p[0] = add(add(p[0], a, -k), b, -k);
    p[1] = add(add(p[1], a, k), b, -k);
    p[2] = add(add(p[2], a, -k), b, k);
    p[3] = add(add(p[3], a, k), b, k);
}

// Two points coincide when every coordinate differs by less than 1e-6.
bool coincide(const Pt3D& a, const Pt3D& b)
{
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 && std::fabs(a.z - b.z) < 1e-6;
}

} // namespace

// ---------------------------------------------------------------------------
// What the surface operations share

KernelSurfaceBlock* KERNEL_SurfaceBlockOf(EntData* surf)
{
    return KERNEL_FeatureFields().surfaceBlock && surf ? KERNEL_FeatureFields().surfaceBlock(surf) : nullptr;
}

// Last step of the sheet builders in this file: wraps the shape in a body and assigns it to the
// entity. It returns 1 whatever happens in between, so callers must have dealt with a failed build
// before they come here.
short KERNEL_HandOverSheet(EntData* surf, const TopoDS_Shape& shape)
{
    BODY* body = KERNEL_MakeBody(shape);
    // Only a shape without a single solid in it is marked double-sided, and the mark is set before
    // the body is handed over.
    TopExp_Explorer solids(shape, TopAbs_SOLID);
    if (!solids.More()) GEI_SetDoubleSided(body, true);
    GEI_AssignBody(surf, body, 0);
    return 1;
}

// Copies a row-major, zero-based grid into OCCT's array, which counts from 1 here. The caller
// guarantees rows * columns readable points and counts of at least 1 that fit an int.
TColgp_Array2OfPnt KERNEL_GridArray(const Pt3D* points, long rows, long columns)
{
    TColgp_Array2OfPnt grid(1, static_cast<int>(rows), 1, static_cast<int>(columns));
    for (long i = 0; i < rows; i++)
        for (long j = 0; j < columns; j++)
            grid(static_cast<int>(i) + 1, static_cast<int>(j) + 1) = KERNEL_Pnt(points[i * columns + j]);
    return grid;
}

// ---------------------------------------------------------------------------
// Records to and from OCCT

Handle(Geom_BSplineSurface) KERNEL_RecordSurface(const NurbSurfClass& net)
{
    // Throws instead of returning null, so calls belong inside KERNEL_Bracket, as the callers here
    // do it. The check comes first because the loops below index the arrays by the record's own
    // counts.
    if (!NURB_RecordIsValid(net))
        throw Standard_Failure("The control net's counts, knots or weights do not agree.");
    // OCCT wants distinct knots with multiplicities, not a flat list. For a cubic with four poles,
    // 0 0 0 0 1 1 1 1 becomes knots 0, 1 with multiplicities 4, 4.
    NurbKnotRuns u, v;
    NURB_FlatToKnotRuns(net.uDegree, net.uCount, net.uKnots, net.uKnotCount, &u);
    NURB_FlatToKnotRuns(net.vDegree, net.vCount, net.vKnots, net.vKnotCount, &v);
    TColgp_Array2OfPnt poles(1, net.uCount, 1, net.vCount);
    TColStd_Array2OfReal weights(1, net.uCount, 1, net.vCount);
    // One rational direction is enough to make the whole surface rational. When neither is, the
    // record's weights are not read at all.
    const bool rational = net.uRational || net.vRational;
    for (int i = 0; i < net.uCount; i++) {
        for (int j = 0; j < net.vCount; j++) {
            const size_t k = static_cast<size_t>(i) * net.vCount + j;
            // Poles go in as plain Cartesian points, as OCCT expects them beside separate weights.
            // A rational record filled with `normalise` set holds points already multiplied by
            // their weights, which is a different form.
            poles(i + 1, j + 1) = KERNEL_Pnt(net.controlPoints[k]);
            weights(i + 1, j + 1) = rational ? net.weights[k] : 1.0;
        }
    }
    auto array = [](const std::vector<double>& in) {
        TColStd_Array1OfReal out(1, static_cast<int>(in.size()));
        for (size_t k = 0; k < in.size(); k++)
            out(static_cast<int>(k) + 1) = in[k];
        return out;
    };
    auto mults = [](const std::vector<int>& in) {
        TColStd_Array1OfInteger out(1, static_cast<int>(in.size()));
        for (size_t k = 0; k < in.size(); k++)
            out(static_cast<int>(k) + 1) = in[k];
        return out;
    };
    if (rational)
        return new Geom_BSplineSurface(poles, weights, array(u.knots), array(v.knots), mults(u.mults),
                                       mults(v.mults), net.uDegree, net.vDegree);
    return new Geom_BSplineSurface(poles, array(u.knots), array(v.knots), mults(u.mults), mults(v.mults),
                                   net.uDegree, net.vDegree);
}

// No boundary is given, so the face covers the surface's full parameter range. Throws like
// KERNEL_RecordSurface.
TopoDS_Face KERNEL_RecordFace(const NurbSurfClass& net)
{
    BRepBuilderAPI_MakeFace maker(KERNEL_RecordSurface(net), Precision::Confusion());
    if (!maker.IsDone()) throw Standard_Failure("The spline face cannot be made.");
    return maker.Face();
}

short FillNurbData(FACE* face, short kind, SPAtransf* transform, NurbSurfClass* net, SPAinterval* uRange,
                   SPAinterval* vRange, short normalise)
{
    // Everything is first gathered in a local record, and the caller's one is touched only after
    // the last step that can return 0. A failed call therefore leaves `net` and the ranges
    // unchanged.
    if (net == nullptr) return 0;
    Handle(Geom_BSplineSurface) spline;
    outcome read = KERNEL_Bracket([&] { spline = faceSpline(face); });
    if (!read.ok() || spline.IsNull()) return 0;
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    spline->Bounds(u0, u1, v0, v1);
    const int nu = spline->NbUPoles(), nv = spline->NbVPoles();
    // Flat knot sequences repeat each knot by its multiplicity. A cubic with five poles needs 5 +
    // 3 + 1 = 9 entries.
    TColStd_Array1OfReal uFlat(1, nu + spline->UDegree() + 1), vFlat(1, nv + spline->VDegree() + 1);
    spline->UKnotSequence(uFlat);
    spline->VKnotSequence(vFlat);
    NurbSurfClass filled;
    if (!filled.Allocate(nu, nv, uFlat.Length(), vFlat.Length())) return 0;
    filled.uRational = spline->IsURational() ? 1 : 0;
    filled.vRational = spline->IsVRational() ? 1 : 0;
    filled.uDegree = static_cast<int16_t>(spline->UDegree());
    filled.vDegree = static_cast<int16_t>(spline->VDegree());
    const bool rational = filled.uRational || filled.vRational;
    // Normalising maps the surface's bounds onto 0 to 1: with bounds 2 and 6, the knot 3 becomes
    // 0.25.
    for (int k = 0; k < uFlat.Length(); k++)
        filled.uKnots[k] = normalise ? (uFlat(k + 1) - u0) / (u1 - u0) : uFlat(k + 1);
    for (int k = 0; k < vFlat.Length(); k++)
        filled.vKnots[k] = normalise ? (vFlat(k + 1) - v0) / (v1 - v0) : vFlat(k + 1);
    // The face's points lie in its body's space; the body's own transform
    // stands in for a missing one, so that the record is in model space.
    SPAtransf own;
    if (transform == nullptr) {
        GEI_GetXForm(face, &own);
        transform = &own;
    }
    for (int i = 0; i < nu; i++) {
        for (int j = 0; j < nv; j++) {
            // The transform must act on the Cartesian pole before the weight is multiplied in, or
            // the weight would not scale the translation. A pole at x = 1 moved by 10 with weight
            // 0.5 gives 5.5; the other order would give 10.5.
            Pt3D p = transform->Point(KERNEL_Pt(spline->Pole(i + 1, j + 1).XYZ()));
            double w = rational ? spline->Weight(i + 1, j + 1) : 1.0;
            if (rational && normalise) p = Pt3D(p.x * w, p.y * w, p.z * w);
            filled.Point(i, j) = p;
            filled.Weight(i, j) = w;
        }
    }
    // Only the points grow. Knots and reported ranges stay, so the same parameter range now spans
    // the larger patch.
    if (kind == 1 && nu == 2 && nv == 2) growPlaneNet(&filled);
    // Hand the filled arrays over to the caller's record.
    net->Clear();
    // Swapping moves ownership without copying: no array ends up in both records, and `filled`
    // releases whatever it holds when it goes out of scope.
    std::swap(net->weights, filled.weights);
    std::swap(net->uKnots, filled.uKnots);
    std::swap(net->vKnots, filled.vKnots);
    std::swap(net->controlPoints, filled.controlPoints);
    net->code0 = 0;
    net->uRational = filled.uRational, net->vRational = filled.vRational;
    net->uCount = nu, net->vCount = nv;
    net->uDegree = filled.uDegree, net->vDegree = filled.vDegree;
    net->uKnotCount = filled.uKnotCount, net->vKnotCount = filled.vKnotCount;
    // The ranges report the surface's original bounds even when the knots were normalised, so a
    // caller can map parameters back.
    if (uRange) uRange->low = u0, uRange->high = u1;
    if (vRange) vRange->low = v0, vRange->high = v1;
    return 1;
}

// ---------------------------------------------------------------------------
// Parameter curves

namespace {

// The parameter curve of `edge` on `face` (both as they lie in one space)
// as an edge in z = 0 along the edge's direction in the face; null shape
// when there is none.
TopoDS_Shape pcurveEdge(const TopoDS_Face& face, const TopoDS_Edge& edge)
{
    TopoDS_Edge inFace;
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
        // IsSame ignores orientation but compares location, so an edge placed otherwise than in
        // the face is not found. The face's own occurrence is kept because its orientation decides
        // the direction below. A seam occurs twice in a face, and the first occurrence is taken.
        if (e.Current().IsSame(edge)) {
            inFace = TopoDS::Edge(e.Current());
            break;
        }
    }
    if (inFace.IsNull()) return {};
    double first = 0, last = 0;
    Handle(Geom2d_Curve) c2 = BRep_Tool::CurveOnSurface(inFace, face, first, last);
    if (c2.IsNull() || !(last > first)) return {};
    // The stored curve can run beyond the edge, as a line does, so it is cut to the edge's range
    // before conversion.
    Handle(Geom2d_BSplineCurve) spline =
        Geom2dConvert::CurveToBSplineCurve(new Geom2d_TrimmedCurve(c2, first, last), Convert_RationalC1);
    if (spline.IsNull()) return {};
    if (inFace.Orientation() == TopAbs_REVERSED) spline->Reverse();
    // The frame sits at the origin with Z up and X along X, so a parameter point (u, v) becomes
    // (u, v, 0).
    Handle(Geom_Curve) c3 = GeomLib::To3d(gp_Ax2(gp::Origin(), gp::DZ(), gp::DX()), spline);
    if (c3.IsNull()) return {};
    BRepBuilderAPI_MakeEdge maker(c3);
    return maker.IsDone() ? TopoDS_Shape(maker.Edge()) : TopoDS_Shape();
}

} // namespace

void PCurveFromCoEdge(FACE* face, EDGE* edge, EDGE** out)
{
    // There is no return value: the result is null unless every step succeeds, which is why it is
    // cleared before the other arguments are checked.
    if (out == nullptr) return;
    *out = nullptr;
    if (face == nullptr || edge == nullptr || face->Kind() != KernelKind::Face ||
        edge->Kind() != KernelKind::Edge)
        return;
    TopoDS_Shape made;
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Shape f = KERNEL_SubShape(face), e = KERNEL_SubShape(edge);
        if (!f.IsNull() && !e.IsNull()) made = pcurveEdge(TopoDS::Face(f), TopoDS::Edge(e));
    });
    if (result.ok() && !made.IsNull()) *out = KERNEL_MakeFreeEdge(made);
}

// ---------------------------------------------------------------------------
// Records of surface entities

bool GEI_Get3Dand2DCurves(EntData* surface, NurbSurfClass* net, long edgeId, EntData** paramCurve)
{
    if (paramCurve) *paramCurve = nullptr;
    BODY* copy = nullptr;
    // All work is done on a copy of the entity's body, and the edge id is looked up in that copy
    // too. `owned` deletes it on every way out.
    if (net == nullptr || !GEI_CopyBody(surface, &copy)) return false;
    std::unique_ptr<BODY> owned(copy);
    std::vector<FACE*> faces;
    if (!api_get_faces(copy, faces).ok() || faces.empty()) return false;
    // The first face as a spline face, with the edge's image on it.
    EDGE* edge = edgeId != -1 ? ACISIdToEdge(copy, edgeId, 0) : nullptr;
    TopoDS_Shape splineFace, splineEdge;
    outcome converted = KERNEL_Bracket([&] {
        TopoDS_Shape face = KERNEL_SubShape(faces[0]);
        // Conversion turns planes, cylinders and the like into splines, which faceSpline would
        // otherwise turn down. The flag asks for copied geometry.
        BRepBuilderAPI_NurbsConvert convert(face, Standard_True);
        splineFace = convert.Shape();
        if (edge != nullptr) {
            TopoDS_Shape e = KERNEL_SubShape(edge);
            // The face's own occurrence of the edge: a body read from a
            // document may place its edges otherwise than its face's.
            for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next()) {
                // IsPartner ignores both location and orientation, so the edge is recognised even
                // when placed differently. The converter is then asked about the occurrence that
                // really lies in the face.
                if (x.Current().IsPartner(e)) {
                    e = x.Current();
                    break;
                }
            }
            const TopTools_ListOfShape& images = convert.Modified(e);
            splineEdge = images.IsEmpty() ? convert.ModifiedShape(e) : images.First();
        }
    });
    if (!converted.ok() || splineFace.IsNull()) return false;
    std::unique_ptr<BODY> spline(KERNEL_MakeBody(splineFace));
    std::vector<FACE*> splineFaces;
    api_get_faces(spline.get(), splineFaces);
    if (splineFaces.empty() || !FillNurbData(splineFaces[0], 0, nullptr, net, nullptr, nullptr, 0))
        return false;
    // The parameter curve is optional: if it cannot be made, the record still stands, the function
    // returns true and *paramCurve stays null.
    if (paramCurve && !splineEdge.IsNull() && KERNEL_EntityMakers().newKernelCurve) {
        TopoDS_Shape made;
        outcome pc =
            KERNEL_Bracket([&] { made = pcurveEdge(TopoDS::Face(splineFace), TopoDS::Edge(splineEdge)); });
        if (pc.ok() && !made.IsNull()) {
            if (EntData* curve = KERNEL_EntityMakers().newKernelCurve()) {
                GEI_SetEntity(curve, KERNEL_MakeFreeEdge(made)->Owner());
                *paramCurve = curve;
            }
        }
    }
    return true;
}

short FillNurbData(EntData* surface, long edgeId, NURBSurfaceDataStruct* record, NURBCurveData* paramCurve,
                   short forms[2], short poles[2])
{
    if (record == nullptr) return 0;
    NurbSurfClass net;
    EntData* curve = nullptr;
    if (!GEI_Get3Dand2DCurves(surface, &net, edgeId, paramCurve ? &curve : nullptr)) return 0;
    // The curve entity is needed only to read its record, and this owner frees it on each return
    // below.
    std::unique_ptr<EntData> curveOwner(curve);
    NURBSurfaceDataStruct out;
    out.degreeU = net.uDegree, out.degreeV = net.vDegree;
    out.ctrlCountU = net.uCount, out.ctrlCountV = net.vCount;
    // The conditional binds looser than ||, so this reads as (uRational || vRational) ? 1 : 0.
    out.rational = net.uRational || net.vRational ? 1 : 0;
    out.ctrlPts.assign(static_cast<size_t>(net.uCount), std::vector<PT3D>(static_cast<size_t>(net.vCount)));
    out.weights.assign(static_cast<size_t>(net.uCount), std::vector<double>(static_cast<size_t>(net.vCount)));
    for (int i = 0; i < net.uCount; i++) {
        for (int j = 0; j < net.vCount; j++) {
            const Pt3D& p = net.Point(i, j);
            out.ctrlPts[i][j] = PT3D{p.x, p.y, p.z};
            out.weights[i][j] = net.Weight(i, j);
        }
    }
    out.knotCountU = net.uKnotCount, out.knotCountV = net.vKnotCount;
    out.knotsU.assign(net.uKnots, net.uKnots + net.uKnotCount);
    out.knotsV.assign(net.vKnots, net.vKnots + net.vKnotCount);
    getKnotMultip(out.knotCountU, out.knotsU, NURB_ENTITY_KNOT_TOL, out.knotMultU);
    getKnotMultip(out.knotCountV, out.knotsV, NURB_ENTITY_KNOT_TOL, out.knotMultV);
    if (forms) forms[0] = net.uCodeA, forms[1] = net.vCodeA;
    if (poles) poles[0] = net.uCodeB, poles[1] = net.vCodeB;
    *record = std::move(out);
    // `record` has been written by now. If the curve's record cannot be read, the result is 0 with
    // `paramCurve` unchanged; if there was no curve at all, the result is 1 and `paramCurve` is
    // likewise unchanged.
    if (paramCurve && curve) {
        NURBCurveData pc;
        if (!GEI_CurveNurbRecord(curve, &pc)) return 0;
        getKnotMultip(pc.knotCount, pc.knots, NURB_ENTITY_KNOT_TOL, pc.knotMult);
        *paramCurve = std::move(pc);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Sheets from records and arrays

short GEI_SetSurfControlPoints(EntData* surf, NurbSurfClass* net)
{
    // The copy serves only as a test that the entity has a body to replace, and is deleted at
    // once.
    BODY* old = nullptr;
    if (net == nullptr || !GEI_CopyBody(surf, &old)) return 0;
    Delete(old);
    TopoDS_Face face;
    outcome result = KERNEL_Bracket([&] { face = KERNEL_RecordFace(*net); });
    if (!result.ok()) return 0;
    return KERNEL_HandOverSheet(surf, face);
}

short GEI_ControlPtsToSurf(NurbSurfClass* net, EntData* surf)
{
    // Unlike GEI_SetSurfControlPoints, this needs no existing body on the entity and reports a
    // failed build. The entity is not touched unless the face was made.
    if (net == nullptr || surf == nullptr) return 0;
    TopoDS_Face face;
    outcome result = KERNEL_Bracket([&] { face = KERNEL_RecordFace(*net); });
    if (!result.ok()) {
        ReportError(result, nullptr, nullptr);
        return 0;
    }
    return KERNEL_HandOverSheet(surf, face);
}

// Works in place on the record's arrays. Each collapsed border loses one line of points and one
// knot, which keeps the relation between count, degree and knots. Each of the four borders is
// tried once, on what the earlier removals left.
void KERNEL_DropCollapsedBorders(NurbSurfClass* net)
{
    // The knot indexes below are those of the full form; an inner-form
    // vector lacks one end knot on each side.
    auto offset = [](long degree, long count, long knotCount) {
        // A cubic direction with five points has 9 knots in full form and 5 + 3 - 1 = 7 in inner
        // form. The same knot then sits one index lower.
        return knotCount == count + degree - 1 ? 1 : 0;
    };
    auto removeKnot = [](double* knots, int32_t& count, long index) {
        if (index < 0 || index >= count) return;
        for (long k = index; k + 1 < count; k++)
            knots[k] = knots[k + 1];
        --count;
    };
    // Keeps the points (and weights) for which keep(i, j) holds, in order.
    auto compact = [net](int32_t nu, int32_t nv, auto keep) {
        // `to` never runs ahead of `from`, so no point is overwritten before it is read. The
        // counts change only after the loop, since the loop and `from` rely on the old layout.
        size_t to = 0;
        for (int32_t i = 0; i < net->uCount; i++) {
            for (int32_t j = 0; j < net->vCount; j++) {
                if (!keep(i, j)) continue;
                const size_t from = static_cast<size_t>(i) * net->vCount + j;
                net->controlPoints[to] = net->controlPoints[from];
                if (net->weights) net->weights[to] = net->weights[from];
                ++to;
            }
        }
        net->uCount = nu, net->vCount = nv;
    };
    auto columnCollapsed = [net](int32_t a, int32_t b) {
        // Every row must coincide for the border to count as collapsed; a single differing row
        // keeps it. Weights are not compared.
        for (int32_t i = 0; i < net->uCount; i++)
            if (!coincide(net->Point(i, a), net->Point(i, b))) return false;
        return true;
    };
    auto rowCollapsed = [net](int32_t a, int32_t b) {
        for (int32_t j = 0; j < net->vCount; j++)
            if (!coincide(net->Point(a, j), net->Point(b, j))) return false;
        return true;
    };
    if (net->vCount >= 2 && columnCollapsed(0, 1)) {
        // The index must be worked out before compact lowers vCount, because the form is
        // recognised from the old count. For a cubic with five columns and knots 0 0 0 0 0.5 1 1 1
        // 1 it is 4, the first knot after the start run; in inner form it is 3, again 0.5.
        const long at = net->vDegree + 1 - offset(net->vDegree, net->vCount, net->vKnotCount);
        compact(net->uCount, net->vCount - 1, [](int32_t, int32_t j) { return j != 0; });
        removeKnot(net->vKnots, net->vKnotCount, at);
    }
    if (net->vCount >= 2 && columnCollapsed(net->vCount - 1, net->vCount - 2)) {
        // Mirror of the start: the last knot before the end run. With ten knots 0 0 0 0 a b 1 1 1
        // 1 and degree 3 it is 10 - 3 - 2 = 5, which is b.
        const long at =
            net->vKnotCount - net->vDegree - 2 + offset(net->vDegree, net->vCount, net->vKnotCount);
        const int32_t last = net->vCount - 1;
        compact(net->uCount, net->vCount - 1, [last](int32_t, int32_t j) { return j != last; });
        removeKnot(net->vKnots, net->vKnotCount, at);
    }
    if (net->uCount >= 2 && rowCollapsed(0, 1)) {
        const long at = net->uDegree + 1 - offset(net->uDegree, net->uCount, net->uKnotCount);
        compact(net->uCount - 1, net->vCount, [](int32_t i, int32_t) { return i != 0; });
        removeKnot(net->uKnots, net->uKnotCount, at);
    }
    if (net->uCount >= 2 && rowCollapsed(net->uCount - 1, net->uCount - 2)) {
        const long at =
            net->uKnotCount - net->uDegree - 2 + offset(net->uDegree, net->uCount, net->uKnotCount);
        const int32_t last = net->uCount - 1;
        compact(net->uCount - 1, net->vCount, [last](int32_t i, int32_t) { return i != last; });
        removeKnot(net->uKnots, net->uKnotCount, at);
    }
}

short GEI_ControlPtsToSurf(long uDegree, short uRational, long* uCount, long* uKnotCount, double* uKnots,
                           long vDegree, short vRational, long* vCount, long* vKnotCount, double* vKnots,
                           Pt3D* points, double* weights, EntData* surf, short dropCollapsed)
{
    if (points == nullptr || uCount == nullptr || vCount == nullptr || uKnotCount == nullptr ||
        vKnotCount == nullptr || uKnots == nullptr || vKnots == nullptr || surf == nullptr)
        return 0;
    // The counts come from a file: they are checked against each other
    // before a single element of the arrays is read.
    if (!NURB_RecordDirectionIsValid(uDegree, *uCount, *uKnotCount) ||
        !NURB_RecordDirectionIsValid(vDegree, *vCount, *vKnotCount) ||
        static_cast<int64_t>(*uCount) * *vCount > NURB_MAX_RECORD_COUNT ||
        ((uRational || vRational) && !weights)) {
        // Reached also when a direction is rational but no weights were passed; weights may be
        // null only if both flags are 0.
        ReportError(outcome{KERR_NOT_DONE, "The control net's counts do not agree.", nullptr}, nullptr,
                    nullptr);
        return 0;
    }
    // The record borrows the caller's arrays for the removal and the build.
    NurbSurfClass net;
    net.uDegree = static_cast<int16_t>(uDegree), net.vDegree = static_cast<int16_t>(vDegree);
    net.uRational = uRational, net.vRational = vRational;
    net.uCount = static_cast<int32_t>(*uCount), net.vCount = static_cast<int32_t>(*vCount);
    net.uKnotCount = static_cast<int32_t>(*uKnotCount), net.vKnotCount = static_cast<int32_t>(*vKnotCount);
    net.uKnots = uKnots, net.vKnots = vKnots, net.controlPoints = points, net.weights = weights;
    // The removal edits the caller's arrays themselves, so the shortened counts are written back
    // at once, even if the build then fails.
    if (dropCollapsed) KERNEL_DropCollapsedBorders(&net);
    *uCount = net.uCount, *vCount = net.vCount, *uKnotCount = net.uKnotCount, *vKnotCount = net.vKnotCount;
    TopoDS_Face face;
    outcome result = KERNEL_Bracket([&] { face = KERNEL_RecordFace(net); });
    // The arrays belong to the caller and must be detached before the record is destroyed. This
    // comes ahead of every return below, and the bracket turns a thrown failure into a result, so
    // it is reached then too.
    net.uKnots = net.vKnots = net.weights = nullptr;
    net.controlPoints = nullptr;
    if (!result.ok()) {
        ReportError(result, nullptr, nullptr);
        return 0;
    }
    return KERNEL_HandOverSheet(surf, face);
}

short GEI_FitFaceFromGrid(long count1, long count2, double tolerance, Pt3D* points, EntData* surf)
{
    if (surf == nullptr) return 0;
    // Null points mean the entity's own stored grid: tolerance and both counts are then taken from
    // its block, and the arguments passed for them are ignored.
    if (points == nullptr) {
        KernelSurfaceBlock* block = KERNEL_SurfaceBlockOf(surf);
        if (block == nullptr) return 0;
        tolerance = block->R1, count1 = block->S2, count2 = block->S1;
        points = surf->AccessPts(-99);
        // The stored counts must not ask for more points than the entity has, since the grid copy
        // reads count1 * count2 of them.
        if (points == nullptr || count1 < 0 || count2 < 0 || count1 * count2 > surf->GetNumDefPts()) return 0;
    }
    if (count1 < 2 || count2 < 2 || count1 * count2 > NURB_MAX_RECORD_COUNT) return 0;
    TopoDS_Face face;
    outcome result = KERNEL_Bracket([&] {
        // Fits with degrees 3 to 8 and C2 continuity. A zero or negative tolerance falls back to
        // 0.001.
        GeomAPI_PointsToBSplineSurface fit(KERNEL_GridArray(points, count1, count2), 3, 8, GeomAbs_C2,
                                           tolerance > 0 ? tolerance : 1e-3);
        if (!fit.IsDone()) throw Standard_Failure("The grid cannot be fitted.");
        // No IsDone test is needed: Face() throws when nothing was made, and the bracket catches
        // it.
        BRepBuilderAPI_MakeFace maker(fit.Surface(), Precision::Confusion());
        face = maker.Face();
    });
    if (!result.ok()) return 0;
    return KERNEL_HandOverSheet(surf, face);
}
