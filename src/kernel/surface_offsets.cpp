// Curves and surfaces related to other surfaces: offset surfaces, curves
// projected onto faces (along a direction or to the nearest points), the
// space curve of two swept curves and the intersection curves of two
// surfaces; the sheets of faces and the plane disks these build with.
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_NormalProjection.hxx>
#include <GProp_GProps.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "kernel/curve_geometry.h"
#include "kernel/edge_output.h"
#include "kernel/operation_shapes.h"

namespace {

// The nearest-point projection samples the curve at i / (kMinSamples - 1).
constexpr int kMinSamples = 50;
// Directions shorter than this are no direction.
constexpr double kNoDirection = 1e-7;
// At most this many faces go into one sheet, and into one offset.
constexpr long kSheetFaces = 200;
constexpr long kOffsetFaces = 100;
// A projection that must be sampled takes this many pieces of the curve.
constexpr int kProjectSamples = 64;
// The fit resolution of the offset's tolerant retry.
constexpr double kOffsetRetryFit = 0.005;
// The nominal size of a plane entity's disk in an intersection.
constexpr double kPlaneSize = 20.0;

KernelSurfaceBlock* blockOf(EntData* surface)
{
    auto read = KERNEL_FeatureFields().surfaceBlock;
    return read && surface ? read(surface) : nullptr;
}


// The curves of a list made here are deleted again when they are not handed on.
void deleteCurves(qozList& curves, long from)
{
    for (long i = from; i < curves.Count(); i++)
        delete static_cast<EntData*>(curves.Data(i));
}

// A face offset along its normal (as it looks) by the signed distance,
// in model space. Throws Standard_Failure: call inside the bracket.
TopoDS_Face offsetFace(const TopoDS_Face& face, double distance, double tolerance)
{
    BRepOffsetAPI_MakeOffsetShape offset;
    offset.PerformByJoin(face, distance, tolerance, BRepOffset_Skin, Standard_False, Standard_False, GeomAbs_Arc);
    if (!offset.IsDone())
        throw Standard_Failure("the face could not be offset");
    TopExp_Explorer x(offset.Shape(), TopAbs_FACE);
    if (!x.More())
        throw Standard_Failure("the offset gave no face");
    return TopoDS::Face(x.Current());
}

// The faces joined where they share edges: one shell, or several.
TopoDS_Shape joinFaces(const std::vector<TopoDS_Face>& faces, double tolerance)
{
    if (faces.size() == 1) {
        TopoDS_Shell shell;
        BRep_Builder builder;
        builder.MakeShell(shell);
        builder.Add(shell, faces.front());
        return shell;
    }
    BRepBuilderAPI_Sewing sewing(std::max(tolerance, 1e-6));
    for (const TopoDS_Face& f : faces)
        sewing.Add(f);
    sewing.Perform();
    return sewing.SewedShape();
}

// A spline curve entity through the points (at least two).
short splineThrough(const std::vector<Pt3D>& points, unsigned char resolution, EntData** out)
{
    TopoDS_Edge edge;
    outcome made = KERNEL_Bracket([&] {
        // Points that coincide would stop the interpolation: keep one of each.
        std::vector<gp_Pnt> kept;
        for (const Pt3D& p : points)
            if (kept.empty() || kept.back().Distance(KERNEL_Pnt(p)) > 1e-7)
                kept.push_back(KERNEL_Pnt(p));
        if (kept.size() < 2)
            throw Standard_Failure("the points coincide");
        edge = KERNEL_EdgeThroughPoints(kept);
    });
    if (!made.ok())
        return 0;
    return KERNEL_EdgeToCurve(edge, resolution, out, 6);
}

// The curve entities of the edges of `body` that carry no id (those an
// imprint laid down), appended; with `inside`, only those lying in it.
void appendNewEdges(BODY* body, unsigned char resolution, FACE* inside, qozList* result)
{
    std::vector<EDGE*> edges;
    api_get_edges(body, edges);
    SPAtransf transform;
    GEI_GetXForm(body, &transform);
    for (EDGE* edge : edges) {
        if (GEI_GetId(edge) != -1)
            continue;
        if (inside && !GEI_EdgeInEntity(edge, inside, 1))
            continue;
        EntData* curve = nullptr;
        if (GEI_ConvertEdge(edge, &transform, 3, resolution, &curve) && curve)
            result->Add(curve);
    }
}

// The two forms of the curve-surface projection; `surf` is null for the first.
short curveSurfaceProject(EntData* surf, EntData* curve, EntData* target, Pt3D direction, qozList* result)
{
    if (curve == nullptr || target == nullptr || result == nullptr)
        return 0;
    BODY* copy = nullptr;
    if (!GEI_CopyBody(target, &copy))
        return 0;
    std::unique_ptr<BODY> ownCopy(copy);
    BODY* wire = nullptr;
    if (!GEI_QOZToWire(curve, &wire) || wire == nullptr)
        return 0;
    std::unique_ptr<BODY> ownWire(wire);
    if (KERNEL_Vec(direction).Magnitude() < kNoDirection) {
        // No direction: the spline through the nearest points. Fewer than
        // two nearest points give nothing to add, which fails rather than
        // passing for a projection made.
        EntData* made = nullptr;
        if (!ProjectMinCurve(curve, target, &made) || made == nullptr)
            return 0;
        result->Add(made);
        return 1;
    }
    KernelSurfaceBlock* block = surf ? blockOf(surf) : nullptr;
    if (surf && block == nullptr)
        return 0;
    int method = block ? static_cast<int>(block->R1) : 1;
    int faceId = block ? static_cast<int>(block->I2) : -1;
    short done = 0;
    BODY* projected = GEI_Imprint(target, curve, direction, faceId, method, &done);
    if (projected == nullptr)
        return 0;
    std::unique_ptr<BODY> ownProjected(projected);
    // A projection that laid nothing down leaves no new edge: nothing comes of it.
    std::unique_ptr<BODY> faceSheet;
    FACE* inside = nullptr;
    if (block && block->R1 == 3.0) {
        BODY* second = nullptr;
        if (!GEI_CopyBody(target, &second))
            return 0;
        std::unique_ptr<BODY> ownSecond(second);
        FACE* face = ACISIdToFace(second, block->I2, 0);
        BODY* sheet = nullptr;
        if (face == nullptr || !api_sheet_from_ff(1, &face, sheet).ok())
            return 0;
        faceSheet.reset(sheet);
        std::vector<FACE*> faces;
        api_get_faces(sheet, faces);
        if (faces.empty())
            return 0;
        inside = faces.front();
    }
    appendNewEdges(projected, static_cast<unsigned char>(curve->GetResolution()), inside, result);
    return 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Sheets of faces, plane disks and curves through points

TopoDS_Edge KERNEL_EdgeThroughPoints(const std::vector<gp_Pnt>& points)
{
    Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); i++)
        pts->SetValue(static_cast<int>(i) + 1, points[i]);
    GeomAPI_Interpolate fit(pts, Standard_False, 1e-9);
    fit.Perform();
    if (!fit.IsDone())
        throw Standard_Failure("no curve runs through the points");
    return BRepBuilderAPI_MakeEdge(fit.Curve()).Edge();
}

outcome api_sheet_from_ff(long count, FACE** faces, BODY*& sheet)
{
    sheet = nullptr;
    if (count <= 0 || faces == nullptr)
        return outcome{KERR_NOT_DONE, "no faces"};
    BODY* owner = faces[0] ? faces[0]->Owner() : nullptr;
    if (owner == nullptr)
        return outcome{KERR_NOT_DONE, "no faces"};
    for (long i = 0; i < count; i++)
        if (faces[i] == nullptr || faces[i]->Owner() != owner)
            return outcome{KERR_NOT_DONE, "the faces are not of one body"};
    return KERNEL_Bracket([&] {
        // The faces keep the edges they share; the copy is one shell of them.
        BRep_Builder builder;
        TopoDS_Compound chosen;
        builder.MakeCompound(chosen);
        for (long i = 0; i < count; i++)
            builder.Add(chosen, KERNEL_SubShape(faces[i]));
        BRepBuilderAPI_Copy copier(chosen, Standard_True, Standard_False);
        TopoDS_Shell shell;
        builder.MakeShell(shell);
        for (TopExp_Explorer x(copier.Shape(), TopAbs_FACE); x.More(); x.Next())
            builder.Add(shell, x.Current());
        std::unique_ptr<BODY> made(KERNEL_MakeBody(shell));
        // Ids and colours go with the copies.
        AttributeMap attributes;
        for (long i = 0; i < count; i++) {
            const TopTools_ListOfShape& images = copier.Modified(KERNEL_SubShape(faces[i]));
            if (const TopoAttributes* a = KERNEL_Attributes(faces[i], false); a && !images.IsEmpty())
                attributes[KERNEL_Key(images.First())] = *a;
        }
        for (long i = 0; i < count; i++) {
            std::vector<EDGE*> edges;
            api_get_edges(faces[i], edges);
            for (EDGE* e : edges) {
                const TopoAttributes* a = KERNEL_Attributes(e, false);
                if (a == nullptr)
                    continue;
                const TopTools_ListOfShape& images = copier.Modified(KERNEL_SubShape(e));
                if (!images.IsEmpty())
                    attributes[KERNEL_Key(images.First())] = *a;
            }
        }
        KERNEL_ReplaceShape(made.get(), shell, std::move(attributes));
        sheet = made.release();
    });
}

outcome api_body_to_2d(BODY* body)
{
    if (body == nullptr)
        return outcome{KERR_NOT_DONE, "no body"};
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    for (FACE* f : faces)
        GEI_SetDoubleSided(f, true);
    return outcome{};
}

BODY* GEI_GetPlaneBodyFor(EntData* plane, BODY* other, double size)
{
    Pt3D point, normal;
    auto planeData = KERNEL_FeatureFields().planeData;
    if (plane == nullptr || planeData == nullptr || !planeData(plane, &point, &normal))
        return nullptr;
    double radius = size;
    if (other) {
        // A disk of a fixed size would cut only near the plane's point:
        // it reaches past the farthest corner of the other body's box.
        KERNEL_Bracket([&] {
            Bnd_Box box;
            BRepBndLib::Add(KERNEL_Shape(other), box);
            if (box.IsVoid())
                return;
            double x0, y0, z0, x1, y1, z1;
            box.Get(x0, y0, z0, x1, y1, z1);
            gp_Pnt p = KERNEL_Pnt(point);
            double far = 0;
            for (int i = 0; i < 8; i++)
                far = std::max(far, p.Distance(gp_Pnt(i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0)));
            radius = std::max(radius, far * 1.1 + 1.0);
        });
    }
    return GEI_GetPlaneBody(plane, radius);
}

// ---------------------------------------------------------------------------
// Offsets

short GEI_Offset(EntData* source, EntData* surf)
{
    BODY* sourceBody = KERNEL_EntityBody(source);
    KernelSurfaceBlock* block = blockOf(surf);
    if (sourceBody == nullptr || block == nullptr)
        return 0;
    std::unique_ptr<BODY> faceCopy;
    ENTITY_LIST faces;
    if (source->m_flags.type == ENT_FREEFORM_SURFACE) {
        std::vector<FACE*> all;
        api_get_faces(sourceBody, all);
        faces.assign(all.begin(), all.end());
    } else if (FACE* face = ACISIdToFace(sourceBody, static_cast<long>(block->R2), 0)) {
        // The solid's face on its own, when it can be copied.
        BODY* copy = nullptr;
        std::vector<FACE*> copied;
        if (api_sheet_from_ff(1, &face, copy).ok() && copy && (api_get_faces(copy, copied), !copied.empty())) {
            faceCopy.reset(copy);
            faces.push_back(copied.front());
        } else {
            delete copy;
            faces.push_back(face);
        }
    }
    if (faces.empty())
        return 0;
    if (block->R1 == 0) {
        std::vector<FACE*> chosen;
        for (ENTITY* f : faces)
            if (static_cast<long>(chosen.size()) < kSheetFaces)
                chosen.push_back(static_cast<FACE*>(f));
        BODY* sheet = nullptr;
        outcome made = api_sheet_from_ff(static_cast<long>(chosen.size()), chosen.data(), sheet);
        if (!made.ok() || sheet == nullptr) {
            ReportError(made, nullptr, nullptr);
            return 0;
        }
        api_body_to_2d(sheet);
        GEI_AssignBody(surf, sheet, 0);
        return 1;
    }
    if (OffsetSurfaces(faces, sourceBody, surf, 0))
        return 1;
    if (KERNEL_UserAborted())
        return 0;
    KERNEL_ResolutionGuard loose(KERNEL_CurrentResolutions().absolute, kOffsetRetryFit);
    return OffsetSurfaces(faces, sourceBody, surf, 1);
}

short OffsetSurfaces(ENTITY_LIST& faces, BODY* sourceBody, EntData* surf, short tolerant)
{
    KernelSurfaceBlock* block = blockOf(surf);
    if (block == nullptr || sourceBody == nullptr)
        return 0;
    // The faces are offset in model space, so the new body needs no
    // transform of its own.
    const double tolerance = tolerant ? KERNEL_CurrentResolutions().fit : KERNEL_CurrentResolutions().absolute;
    std::vector<TopoDS_Face> offsets;
    outcome last;
    long n = 0;
    for (ENTITY* f : faces) {
        if (n++ >= kOffsetFaces)
            break;
        if (f == nullptr || f->Kind() != KernelKind::Face)
            continue;
        TopoDS_Face made;
        last = KERNEL_Bracket([&] { made = offsetFace(TopoDS::Face(KERNEL_SubShape(f)), block->R1, tolerance); });
        if (last.ok())
            offsets.push_back(made);
        if (KERNEL_UserAborted())
            return 0;
    }
    if (offsets.empty()) {
        if (tolerant && !last.ok())
            ReportError(last, nullptr, nullptr);
        return 0;
    }
    BODY* body = nullptr;
    last = KERNEL_Bracket([&] { body = KERNEL_MakeBody(joinFaces(offsets, tolerance)); });
    if (last.ok() && offsets.size() > 1) {
        // Neighbours on one surface become one face; a merge that fails
        // leaves the faces as they were.
        KERNEL_Bracket([&] {
            ShapeUpgrade_UnifySameDomain unify(KERNEL_Shape(body), Standard_True, Standard_True, Standard_False);
            unify.Build();
            KERNEL_ReplaceShape(body, unify.Shape(), AttributeMap());
        });
    }
    if (!last.ok() || body == nullptr) {
        delete body;
        ReportError(last, nullptr, nullptr);
        return 0;
    }
    api_body_to_2d(body);
    if (tolerant)
        GEI_MakeTolerant(body);
    GEI_AssignBody(surf, body, 0);
    return 1;
}

// ---------------------------------------------------------------------------
// Projections

short GEI_ProjectCurve(EntData* curve, EntData* target, long faceId, EntData** result)
{
    if (result == nullptr)
        return 0;
    *result = nullptr;
    EDGE* edge = curve ? GEI_GetEdge(curve) : nullptr;
    BODY* copy = nullptr;
    if (edge == nullptr || !GEI_CopyBody(target, &copy))
        return 0;
    std::unique_ptr<BODY> own(copy);
    FACE* face = nullptr;
    if (faceId == -1) {
        std::vector<FACE*> faces;
        api_get_faces(copy, faces);
        face = faces.empty() ? nullptr : faces.front();
    } else {
        face = ACISIdToFace(copy, faceId, 0);
    }
    if (face == nullptr)
        return 0;
    TopoDS_Edge projected;
    outcome done = KERNEL_Bracket([&] {
        // The projection along the face's normals, kept to the face; of
        // several pieces the longest.
        TopoDS_Shape faceShape = KERNEL_SubShape(face);
        TopoDS_Shape edgeShape = KERNEL_EdgeCopy(edge, nullptr);
        try {
            BRepOffsetAPI_NormalProjection projection(faceShape);
            projection.Add(edgeShape);
            projection.SetParams(1e-6, 1e-6, GeomAbs_C2, 14, 16);
            projection.Build();
            if (projection.IsDone()) {
                double longest = 0;
                for (TopExp_Explorer x(projection.Projection(), TopAbs_EDGE); x.More(); x.Next()) {
                    GProp_GProps props;
                    BRepGProp::LinearProperties(x.Current(), props);
                    if (props.Mass() > longest)
                        longest = props.Mass(), projected = TopoDS::Edge(x.Current());
                }
            }
        } catch (const Standard_Failure&) {
            projected.Nullify();
        }
        if (!projected.IsNull())
            return;
        // Where that fails (a curve across a pole), the curve through the
        // nearest surface points of dense samples.
        Handle(Geom_Surface) surface = BRep_Tool::Surface(TopoDS::Face(faceShape));
        KERNEL_EdgeCurve c;
        if (surface.IsNull() || !KERNEL_GetEdgeCurve(edge, c))
            throw Standard_Failure("the curve does not project onto the face");
        std::vector<gp_Pnt> feet;
        for (int i = 0; i <= kProjectSamples; i++) {
            Pt3D p, t;
            c.Eval(static_cast<double>(i) / kProjectSamples, &p, &t);
            GeomAPI_ProjectPointOnSurf foot(KERNEL_Pnt(p), surface);
            if (foot.NbPoints() == 0)
                throw Standard_Failure("the curve does not project onto the face");
            if (feet.empty() || feet.back().Distance(foot.NearestPoint()) > 1e-7)
                feet.push_back(foot.NearestPoint());
        }
        if (feet.size() < 2)
            throw Standard_Failure("the curve projects onto a point");
        projected = KERNEL_EdgeThroughPoints(feet);
    });
    if (!done.ok())
        return 0;
    return KERNEL_EdgeToCurve(projected, static_cast<unsigned char>(curve->GetResolution()), result, 6);
}

short ProjectMinCurve(EntData* curve, EntData* target, EntData** result)
{
    if (curve == nullptr || target == nullptr || result == nullptr)
        return 0;
    *result = nullptr;
    std::vector<Pt3D> nearest;
    for (int i = 0; i < kMinSamples; i++) {
        Pt3D point, tangent, foot;
        if (!curve->CalcOnePoint(1, static_cast<double>(i) / (kMinSamples - 1), &point, &tangent))
            continue;
        double u = 0, v = 0;
        long faceId = -1;
        if (GEI_FindClosestPoint(target, point, &foot, &u, &v, &faceId))
            nearest.push_back(foot);
        if (KERNEL_UserAborted())
            return 0;
    }
    if (nearest.size() < 2)
        return 0;
    return splineThrough(nearest, static_cast<unsigned char>(curve->GetResolution()), result);
}

short GEI_CurveSurfaceProject(EntData* curve, EntData* target, Pt3D direction, double, qozList* result)
{
    return curveSurfaceProject(nullptr, curve, target, direction, result);
}

short GEI_CurveSurfaceProject(EntData* surf, EntData* curve, EntData* target, Pt3D direction, double,
                              qozList* result)
{
    if (surf == nullptr)
        return 0;
    return curveSurfaceProject(surf, curve, target, direction, result);
}

// ---------------------------------------------------------------------------
// Intersections

short GEI_SpaceSpline(EntData* first, EntData* second, Pt3D firstDirection, Pt3D secondDirection, double,
                      EntData** result)
{
    if (result == nullptr || first == nullptr || second == nullptr)
        return 0;
    *result = nullptr;
    BODY* a = nullptr;
    BODY* b = nullptr;
    GEI_QOZToWire(first, &a);
    GEI_QOZToWire(second, &b);
    std::unique_ptr<BODY> ownA(a), ownB(b);
    if (a == nullptr || b == nullptr)
        return 0;
    BODY* graph = nullptr;
    outcome sliced = KERNEL_Bracket([&] {
        TopoDS_Shape sheetA = BRepPrimAPI_MakePrism(KERNEL_Shape(a), KERNEL_Vec(firstDirection)).Shape();
        TopoDS_Shape sheetB = BRepPrimAPI_MakePrism(KERNEL_Shape(b), KERNEL_Vec(secondDirection)).Shape();
        BRepAlgoAPI_Section section;
        KERNEL_RunBoolean(section, sheetA, sheetB);
        graph = KERNEL_MakeBody(section.Shape());
    });
    std::unique_ptr<BODY> ownGraph(graph);
    if (!sliced.ok() || graph == nullptr)
        return 0;
    qozList curves;
    GEI_BodyToCurves(graph, 0, static_cast<unsigned char>(first->GetResolution()), 0, nullptr, nullptr, &curves,
                     nullptr);
    if (curves.Count() == 0)
        return 0;
    *result = static_cast<EntData*>(curves.Data(0));
    deleteCurves(curves, 1);
    return 1;
}

short GEI_SurfaceSurfaceIntersect(EntData* first, EntData* second, double, qozList* result)
{
    if (first == nullptr || second == nullptr || first == second || result == nullptr)
        return 0;
    // A plane entity takes part as a disk that reaches across the other body.
    BODY* a = KERNEL_EntityBody(first);
    BODY* b = KERNEL_EntityBody(second);
    std::unique_ptr<BODY> diskA, diskB;
    if (a == nullptr && b != nullptr)
        diskA.reset(a = GEI_GetPlaneBodyFor(first, b, kPlaneSize));
    if (b == nullptr && a != nullptr)
        diskB.reset(b = GEI_GetPlaneBodyFor(second, a, kPlaneSize));
    if (a == nullptr && b == nullptr) {
        diskA.reset(a = GEI_GetPlaneBodyFor(first, nullptr, kPlaneSize));
        diskB.reset(b = GEI_GetPlaneBodyFor(second, nullptr, kPlaneSize));
    }
    if (a == nullptr || b == nullptr)
        return 0;
    BODY* graph = nullptr;
    outcome sliced = KERNEL_Bracket([&] {
        BRepAlgoAPI_Section section;
        KERNEL_RunBoolean(section, KERNEL_Shape(a), KERNEL_Shape(b));
        graph = KERNEL_MakeBody(section.Shape());
    });
    std::unique_ptr<BODY> ownGraph(graph);
    if (!sliced.ok() || graph == nullptr) {
        ReportError(sliced, nullptr, nullptr);
        return 0;
    }
    long before = result->Count();
    short made = GEI_BodyToCurves(graph, 0, static_cast<unsigned char>(first->GetResolution()), 0, nullptr, nullptr,
                                  result, nullptr);
    qozList added;
    for (long i = before; i < result->Count(); i++)
        added.Add(result->Data(i));
    AssignIsectFaceIds(graph, a, &added);
    return made;
}
