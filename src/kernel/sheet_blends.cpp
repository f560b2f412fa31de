// Fillet surfaces between two sheets or faces of solids: the sheets united
// and the edges where they meet blended, else a face-face blend tried
// plainly and with coarser resolutions; and the small blend operations
// beside them (blendable edges, edge offsets across a face, arc-length
// parameterisation).
#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <ShapeFix_Shell.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "entities/core/entity.h"
#include "kernel/blend_shapes.h"
#include "kernel/curve_geometry.h"
#include "kernel/edge_output.h"
#include "kernel/operation_shapes.h"
#include "platform/input.h"

namespace {

// The resolutions of the second face-face attempt.
constexpr double kLooseAbsolute = 0.0005;
constexpr double kLooseFit = 0.005;

outcome failed(const char* text) { return outcome{KERR_NOT_DONE, text}; }

KernelSurfaceBlock* blockOf(EntData* surface)
{
    auto read = KERNEL_FeatureFields().surfaceBlock;
    return read && surface ? read(surface) : nullptr;
}

// The midpoint of the fillet surface's two picks; false unless it has exactly two.
bool pickMidpoint(EntData* surf, Pt3D* mid)
{
    if (surf == nullptr || surf->GetNumDefPts() != 2)
        return false;
    Pt3D a = surf->GetPts(0), b = surf->GetPts(1);
    *mid = Pt3D{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    return true;
}

// Whether the point lies in front of the body's faces (on the side their
// normals show) at its nearest point; true where that cannot be told.
bool inFrontOf(const gp_Pnt& point, BODY* body)
{
    BRepExtrema_DistShapeShape distance(BRepBuilderAPI_MakeVertex(point).Vertex(), KERNEL_Shape(body));
    if (!distance.IsDone() || distance.NbSolution() == 0 || distance.SupportTypeShape2(1) != BRepExtrema_IsInFace)
        return true;
    double u = 0, v = 0;
    distance.ParOnFaceS2(1, u, v);
    gp_Pnt foot;
    gp_Vec normal;
    if (!KERNEL_FaceNormalAt(TopoDS::Face(distance.SupportOnShape2(1)), u, v, foot, normal))
        return true;
    return gp_Vec(foot, point).Dot(normal) >= 0;
}

// The faces of the union of two sheets that take part in their blend:
// all of them where the sheets only meet along edges; where they cross
// (an edge of more than two faces), the pieces of each in front of the other.
std::vector<TopoDS_Shape> crossingPieces(BRepAlgoAPI_Fuse& fuse, BODY* a, BODY* b, const TopoDS_Shape& shapeA,
                                         const TopoDS_Shape& shapeB)
{
    std::vector<TopoDS_Shape> all;
    for (TopExp_Explorer x(fuse.Shape(), TopAbs_FACE); x.More(); x.Next())
        all.push_back(x.Current());
    TopTools_IndexedDataMapOfShapeListOfShape facesOf;
    TopExp::MapShapesAndAncestors(fuse.Shape(), TopAbs_EDGE, TopAbs_FACE, facesOf);
    bool crossing = false;
    for (int i = 1; i <= facesOf.Extent() && !crossing; i++) {
        TopTools_IndexedMapOfShape distinct;
        for (const TopoDS_Shape& f : facesOf(i))
            distinct.Add(f);
        crossing = distinct.Extent() > 2;
    }
    if (!crossing)
        return all;
    auto piecesOf = [&](const TopoDS_Shape& shape) {
        TopTools_IndexedMapOfShape out;
        for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
            const TopTools_ListOfShape& modified = fuse.Modified(x.Current());
            if (modified.IsEmpty() && !fuse.IsDeleted(x.Current()))
                out.Add(x.Current());
            for (const TopoDS_Shape& m : modified)
                out.Add(m);
        }
        return out;
    };
    TopTools_IndexedMapOfShape ofA = piecesOf(shapeA), ofB = piecesOf(shapeB);
    std::vector<TopoDS_Shape> kept;
    for (const TopoDS_Shape& f : all) {
        GProp_GProps props;
        BRepGProp::SurfaceProperties(f, props);
        gp_Pnt middle = props.CentreOfMass();
        if ((ofA.Contains(f) && !inFrontOf(middle, b)) || (ofB.Contains(f) && !inFrontOf(middle, a)))
            continue;
        kept.push_back(f);
    }
    return kept;
}

// The union of `a` and `b` as a new body carrying both bodies' ids (faces
// and edges that have none get new ones), and for each group of their
// faces the union's faces that are its images. Throws Standard_Failure:
// call inside the bracket.
BODY* unite(BODY* a, BODY* b, const std::vector<std::vector<FACE*>>& groups, std::vector<std::set<FACE*>>* images)
{
    // The fuse's history knows its arguments as given: a moved body's shape
    // is placed anew by each call, so each body's is taken once.
    const TopoDS_Shape shapeA = KERNEL_Shape(a), shapeB = KERNEL_Shape(b);
    BRepAlgoAPI_Fuse fuse;
    KERNEL_RunBoolean(fuse, shapeA, shapeB);
    // Sheets that cross meet in edges of four faces: the blend lies where
    // both sheets look (the pick turned them so), so only the pieces of each
    // in front of the other take part.
    std::vector<TopoDS_Shape> pieces = crossingPieces(fuse, a, b, shapeA, shapeB);
    // The faces in one shell turned to agree across the edges where they
    // meet: a blend has one solution there whichever way each sheet looks,
    // and the fillet finds it only over faces that agree.
    TopoDS_Shell shell;
    BRep_Builder builder;
    builder.MakeShell(shell);
    for (const TopoDS_Shape& f : pieces)
        builder.Add(shell, f);
    ShapeFix_Shell fix;
    fix.FixFaceOrientation(shell);
    TopoDS_Shape united = fix.Shell();
    AttributeMap attributes = KERNEL_CarryAttributes(b, united, fuse.History(), false);
    for (auto& [key, value] : KERNEL_CarryAttributes(a, united, fuse.History(), false))
        attributes[key] = value;
    std::unique_ptr<BODY> body(KERNEL_MakeBody(united));
    KERNEL_ReplaceShape(body.get(), united, std::move(attributes));
    GEI_SetEdgeFaceID(body.get(), 0);
    std::vector<FACE*> faces;
    api_get_faces(body.get(), faces);
    images->assign(groups.size(), {});
    for (size_t g = 0; g < groups.size(); g++) {
        TopTools_IndexedMapOfShape shapes;
        for (FACE* f : groups[g]) {
            TopoDS_Shape s = KERNEL_SubShape(f);
            // The face as it lies in its body's shape given to the fuse.
            for (const TopoDS_Shape& shape : {shapeA, shapeB})
                for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next())
                    if (x.Current().IsPartner(s)) s = x.Current();
            const TopTools_ListOfShape& modified = fuse.Modified(s);
            if (modified.IsEmpty() && !fuse.IsDeleted(s))
                shapes.Add(s);
            for (const TopoDS_Shape& m : modified)
                shapes.Add(m);
        }
        for (FACE* f : faces)
            if (shapes.Contains(KERNEL_SubShape(f)))
                (*images)[g].insert(f);
    }
    return body.release();
}

// The edges of the body that lie between a face of `first` and a face of
// `second` and bound no other face: where two sheets meet.
std::vector<EDGE*> meetingEdges(BODY* body, const std::set<FACE*>& first, const std::set<FACE*>& second)
{
    std::vector<EDGE*> edges, out;
    api_get_edges(body, edges);
    for (EDGE* e : edges) {
        std::vector<FACE*> faces;
        api_get_faces(e, faces);
        if (faces.size() != 2)
            continue;
        bool across = (first.count(faces[0]) && second.count(faces[1])) ||
                      (first.count(faces[1]) && second.count(faces[0]));
        if (across)
            out.push_back(e);
    }
    return out;
}

// Fillets the edges at the radius in place; the blend faces (those without
// an id afterwards) are appended to `blends`.
outcome blendEdges(BODY* body, const std::vector<EDGE*>& edges, double radius, std::vector<FACE*>* blends)
{
    if (edges.empty())
        return failed("the sheets do not meet");
    std::vector<std::pair<EDGE*, double>> list;
    for (EDGE* e : edges)
        list.emplace_back(e, radius);
    outcome result = KERNEL_FilletEdges(list, {});
    if (!result.ok())
        return result;
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    for (FACE* f : faces)
        if (GEI_GetId(f) == -1)
            blends->push_back(f);
    if (blends->empty())
        return failed("the blend made no faces");
    return result;
}

// One double-sided sheet of the blend faces, handed to the surface.
short handOverBlendFaces(std::vector<FACE*>& blends, EntData* surf)
{
    BODY* sheet = nullptr;
    if (!api_sheet_from_ff(static_cast<long>(blends.size()), blends.data(), sheet).ok() || sheet == nullptr)
        return 0;
    api_body_to_2d(sheet);
    GEI_AssignBody(surf, sheet, 0);
    return 1;
}

// A parent's sheet for the blend: a surface's copy (reversed by its flag),
// or the sheet of a solid's face of the id; null when there is none.
std::unique_ptr<BODY> parentSheet(EntData* parent, long faceId)
{
    BODY* copy = nullptr;
    if (!GEI_CopyBody(parent, &copy))
        return nullptr;
    std::unique_ptr<BODY> own(copy);
    if (parent->m_flags.type == ENT_FREEFORM_SURFACE) {
        KernelSurfaceBlock* block = blockOf(parent);
        if (block && block->reversed)
            GEI_ReverseBody(copy);
    } else if (parent->m_flags.type == ENT_SOLID) {
        FACE* face = ACISIdToFace(copy, faceId, 0);
        BODY* sheet = nullptr;
        if (face == nullptr || !api_sheet_from_ff(1, &face, sheet).ok() || sheet == nullptr)
            return nullptr;
        own.reset(sheet);
    }
    return own;
}

// The first method: the sheets united and the edges where they meet blended.
short uniteAndBlend(EntData* first, EntData* second, EntData* surf, const KernelSurfaceBlock& block)
{
    std::unique_ptr<BODY> a = parentSheet(first, static_cast<long>(block.R3));
    std::unique_ptr<BODY> b = parentSheet(second, static_cast<long>(block.R4));
    if (!a || !b)
        return 0;
    MakeSheetBlendable(first, a.get());
    AdjustForSelections(surf, first, a.get());
    MakeSheetBlendable(second, b.get());
    AdjustForSelections(surf, second, b.get());
    std::vector<FACE*> facesA, facesB;
    api_get_faces(a.get(), facesA);
    api_get_faces(b.get(), facesB);
    std::unique_ptr<BODY> united;
    std::vector<std::set<FACE*>> images;
    if (!KERNEL_Bracket([&] { united.reset(unite(a.get(), b.get(), {facesA, facesB}, &images)); }).ok() || !united)
        return 0;
    std::vector<FACE*> blends;
    if (!blendEdges(united.get(), meetingEdges(united.get(), images[0], images[1]), block.R1, &blends).ok())
        return 0;
    // Whichever way the kernel blends, the surface receives the blend
    // faces themselves as its sheet.
    return handOverBlendFaces(blends, surf);
}

}  // namespace

short GEI_SheetBlend(EntData* first, EntData* second, EntData* surf)
{
    KernelSurfaceBlock* block = blockOf(surf);
    if (first == nullptr || second == nullptr || block == nullptr)
        return 0;
    if (block->S1 == 0) {
        if (uniteAndBlend(first, second, surf, *block))
            return 1;
        if (KERNEL_UserAborted())
            return 0;
    }
    if (Blend2Faces(first, second, surf, 1))
        return 1;
    if (KERNEL_UserAborted())
        return 0;
    return Blend2Faces(first, second, surf, 2);
}

short Blend2Faces(EntData* first, EntData* second, EntData* surf, short attempt)
{
    KernelSurfaceBlock* block = blockOf(surf);
    if (first == nullptr || second == nullptr || block == nullptr)
        return 0;
    std::unique_ptr<KERNEL_ResolutionGuard> loose;
    if (attempt == 2)
        loose = std::make_unique<KERNEL_ResolutionGuard>(kLooseAbsolute, kLooseFit);
    // The blend between the first two faces of the two bodies together (in
    // their order), rolled along the edges where they meet. The pick point
    // and the convexity choose among solutions the kernel here does not
    // have: the fillet of faces that meet has but one.
    BODY* a = nullptr;
    BODY* b = nullptr;
    if (!GEI_CopyBody(first, &a))
        return 0;
    std::unique_ptr<BODY> ownA(a);
    if (!GEI_CopyBody(second, &b))
        return 0;
    std::unique_ptr<BODY> ownB(b);
    AdjustForSelections(surf, first, a);
    AdjustForSelections(surf, second, b);
    std::vector<FACE*> facesA, facesB;
    api_get_faces(a, facesA);
    api_get_faces(b, facesB);
    if (facesA.size() + facesB.size() < 2)
        return 0;
    // Faces 0 and 1 of the two bodies in one.
    std::vector<FACE*> chosen = facesA;
    chosen.insert(chosen.end(), facesB.begin(), facesB.end());
    chosen.resize(2);
    std::unique_ptr<BODY> united;
    std::vector<std::set<FACE*>> images;
    outcome result = KERNEL_Bracket([&] { united.reset(unite(a, b, {{chosen[0]}, {chosen[1]}}, &images)); });
    std::vector<FACE*> blends;
    if (result.ok())
        result = blendEdges(united.get(), meetingEdges(united.get(), images[0], images[1]), block->R1, &blends);
    if (!result.ok()) {
        if (attempt == 2 && !KERNEL_UserAborted())
            ReportError(result, nullptr, nullptr);
        return 0;
    }
    loose.reset();
    if (attempt == 2)
        GEI_MakeTolerant(united.get());
    api_body_to_2d(united.get());
    if (block->S1 != 0) {
        GEI_AssignBody(surf, united.release(), 0);
        return 1;
    }
    // Every blend face goes into the one sheet, not the last alone.
    return handOverBlendFaces(blends, surf);
}

void AdjustForSelections(EntData* surf, EntData* source, BODY* body)
{
    Pt3D mid;
    if (surf == nullptr || body == nullptr || surf->m_flags.type != ENT_FREEFORM_SURFACE || !pickMidpoint(surf, &mid))
        return;
    Pt3D foot, point, normal;
    double u = 0, v = 0;
    long id = -1;
    if (!GEI_FindClosestPoint(source, mid, &foot, &u, &v, &id) ||
        !GEI_CalcPtNorm(KERNEL_EntityBody(source), id, u, v, &point, &normal))
        return;
    gp_Vec n = KERNEL_Vec(normal), toMid(KERNEL_Pnt(foot), KERNEL_Pnt(mid));
    if (n.Magnitude() < 1e-12 || toMid.Magnitude() < 1e-12)
        return;
    // The pick lies behind the surface: the body is turned to face it.
    if (n.Normalized().Dot(toMid.Normalized()) < 0)
        GEI_ReverseBody(body);
}

short GEI_ValidBlendEdge(EntData* solid, long edgeId)
{
    BODY* body = KERNEL_EntityBody(solid);
    EDGE* edge = body ? ACISIdToEdge(body, edgeId, 0) : nullptr;
    if (edge == nullptr)
        return 0;
    return BlendedEdge(body, edge) == 0 ? 1 : 0;
}

short GEI_OffsetEdgeOnSurface(EntData* surface, long edgeId, double distance, EntData** result)
{
    if (result == nullptr)
        return 0;
    *result = nullptr;
    BODY* copy = nullptr;
    if (!GEI_CopyBody(surface, &copy))
        return 0;
    std::unique_ptr<BODY> own(copy);
    EDGE* edge = ACISIdToEdge(copy, edgeId, 0);
    std::vector<FACE*> faces;
    if (edge)
        api_get_faces(edge, faces);
    if (edge == nullptr || faces.empty())
        return 0;
    TopoDS_Edge made;
    outcome done = KERNEL_Bracket([&] {
        // Points stepped across the face, square to the edge, by the
        // distance and laid back onto the surface; the curve runs through them.
        TopoDS_Face face = TopoDS::Face(KERNEL_SubShape(faces.front()));
        Handle(Geom_Surface) surf = BRep_Tool::Surface(face);
        KERNEL_EdgeCurve c;
        if (surf.IsNull() || !KERNEL_GetEdgeCurve(edge, c))
            throw Standard_Failure("the edge has no face to lie across");
        constexpr int kSamples = 21;
        std::vector<gp_Pnt> pts;
        for (int i = 0; i < kSamples; i++) {
            Pt3D p, t;
            c.Eval(static_cast<double>(i) / (kSamples - 1), &p, &t);
            GeomAPI_ProjectPointOnSurf on(KERNEL_Pnt(p), surf);
            if (on.NbPoints() == 0)
                throw Standard_Failure("the edge is off its face");
            double u, v;
            on.LowerDistanceParameters(u, v);
            gp_Pnt q;
            gp_Vec du, dv;
            surf->D1(u, v, q, du, dv);
            gp_Vec n = du.Crossed(dv);
            if (face.Orientation() == TopAbs_REVERSED)
                n.Reverse();
            gp_Vec across = n.Crossed(KERNEL_Vec(t));
            if (across.Magnitude() < 1e-12)
                throw Standard_Failure("the edge runs along the face's normal");
            gp_Pnt stepped = KERNEL_Pnt(p).Translated(across.Normalized() * distance);
            GeomAPI_ProjectPointOnSurf back(stepped, surf);
            pts.push_back(back.NbPoints() > 0 ? back.NearestPoint() : stepped);
        }
        made = KERNEL_EdgeThroughPoints(pts);
    });
    if (!done.ok())
        return 0;
    return KERNEL_EdgeToCurve(made, static_cast<unsigned char>(surface->GetResolution()), result, 6);
}

void RemoveAtt(ENTITY*) {}

void RemoveBlendAttributes(BODY*) {}

outcome api_edge_arclength_metric(EDGE* edge, double& metric)
{
    metric = 0;
    return KERNEL_Bracket([&] {
        KERNEL_EdgeCurve c;
        if (!KERNEL_GetEdgeCurve(edge, c))
            throw Standard_Failure("the edge has no curve");
        constexpr int kSamples = 33;
        double low = 1e300, high = 0, sum = 0;
        for (int i = 0; i < kSamples; i++) {
            gp_Pnt p;
            gp_Vec d;
            c.adaptor.D1(c.first + (c.last - c.first) * i / (kSamples - 1), p, d);
            double speed = d.Magnitude();
            low = std::min(low, speed), high = std::max(high, speed), sum += speed;
        }
        double mean = sum / kSamples;
        metric = mean > 0 ? (high - low) / mean : 0;
    });
}

short GEI_SmoothParameterization(EntData* entity)
{
    BODY* body = KERNEL_EntityBody(entity);
    if (body == nullptr)
        return 0;
    std::vector<EDGE*> edges;
    api_get_edges(body, edges);
    for (EDGE* edge : edges) {
        double metric = 0;
        if (!api_edge_arclength_metric(edge, metric).ok() || metric < 1.0)
            continue;
        // The edge of a curve's body takes its new parameterisation in
        // place; the edges of faces would need their faces' curves refitted
        // with them, which is not done here.
        if (!KERNEL_IsFreeEdgeBody(body))
            return 0;
        EDGE* refit = RefitEdge(edge, 0.001);
        bool replaced = refit && KERNEL_ReplaceFreeEdge(body, KERNEL_SubShape(refit));
        Delete(refit);
        if (!replaced)
            return 0;
        std::vector<EDGE*> now;
        api_get_edges(body, now);
        double after = 0;
        if (!now.empty() && api_edge_arclength_metric(now.front(), after).ok() && after > 1.0)
            SYS_Beep(7);
        return 1;
    }
    return 0;
}
