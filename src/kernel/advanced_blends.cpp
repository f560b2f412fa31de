// Advanced blends: fillets between two chosen faces or edges, the variable
// radius route of the advanced blend feature, and vertex blends, which cut
// a corner back to its setback points and close it with an n-sided patch
// tangent to the faces around it.
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRepOffsetAPI_MakeFilling.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_IntCS.hxx>
#include <Geom_Line.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include <algorithm>
#include <cmath>
#include <memory>

#include "entities/core/entity.h"
#include "kernel/blend_shapes.h"
#include "kernel/operation_shapes.h"

namespace {

outcome failed(const char* text) { return outcome{KERR_NOT_DONE, text}; }

// The edges the two faces share.
std::vector<EDGE*> sharedEdges(FACE* a, FACE* b)
{
    std::vector<EDGE*> ea, eb, out;
    api_get_edges(a, ea);
    api_get_edges(b, eb);
    for (EDGE* e : ea)
        if (std::find(eb.begin(), eb.end(), e) != eb.end())
            out.push_back(e);
    return out;
}

// The patch through the face's edges, tangent along each to the face on
// its other side, through the point when one is given.
TopoDS_Face fillPatch(const TopoDS_Shape& shape, const TopoDS_Face& face, const gp_Pnt* through)
{
    TopTools_IndexedDataMapOfShapeListOfShape facesOf;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, facesOf);
    BRepOffsetAPI_MakeFilling filling;
    for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next()) {
        TopoDS_Edge edge = TopoDS::Edge(x.Current());
        TopoDS_Face beside;
        if (int i = facesOf.FindIndex(edge))
            for (const TopoDS_Shape& f : facesOf(i))
                if (!f.IsSame(face))
                    beside = TopoDS::Face(f);
        if (beside.IsNull())
            throw Standard_Failure("the corner's face has an edge with no face beside it");
        filling.Add(edge, beside, GeomAbs_G1);
    }
    if (through != nullptr)
        filling.Add(*through);
    filling.Build();
    if (!filling.IsDone())
        throw Standard_Failure("the vertex blend's patch could not be made");
    TopExp_Explorer patch(filling.Shape(), TopAbs_FACE);
    if (!patch.More())
        throw Standard_Failure("the vertex blend's patch could not be made");
    return TopoDS::Face(patch.Current());
}

// Where the ray from `from` along `dir` first meets the face's surface: its
// distance along the ray, or a negative value when it does not.
double rayHeight(const TopoDS_Face& face, const gp_Pnt& from, const gp_Dir& dir)
{
    Handle(Geom_Line) line = new Geom_Line(from, dir);
    GeomAPI_IntCS hits(line, BRep_Tool::Surface(face));
    double best = -1;
    if (hits.IsDone())
        for (int i = 1; i <= hits.NbPoints(); i++) {
            double u, v, w;
            hits.Parameters(i, u, v, w);
            if (w >= 0 && (best < 0 || w < best))
                best = w;
        }
    return best;
}

// Replaces the face of the body by a patch through its edges, tangent
// along each to the face on its other side; the body stays a closed solid.
// The patch's own rise over the face's centroid along the diagonal to the
// corner is its fullest; a bulge below 1 holds the patch, by a point
// constraint, at that fraction of the rise.
void patchFace(BODY* body, const TopoDS_Face& face, const gp_Pnt& corner, double bulge)
{
    TopoDS_Shape shape = KERNEL_Shape(body);
    TopoDS_Face patch = fillPatch(shape, face, nullptr);
    if (bulge < 1) {
        TopTools_IndexedMapOfShape vertices;
        TopExp::MapShapes(face, TopAbs_VERTEX, vertices);
        gp_XYZ sum(0, 0, 0);
        for (int i = 1; i <= vertices.Extent(); i++)
            sum += BRep_Tool::Pnt(TopoDS::Vertex(vertices(i))).XYZ();
        gp_Pnt centroid(sum / std::max(vertices.Extent(), 1));
        double rise = centroid.Distance(corner) > 1e-12 ? rayHeight(patch, centroid, gp_Dir(gp_Vec(centroid, corner))) : -1;
        if (!(rise > 0))
            throw Standard_Failure("the vertex blend's patch does not rise over its corner");
        gp_Pnt held = centroid.Translated(gp_Vec(centroid, corner).Normalized() * (bulge * rise));
        patch = fillPatch(shape, face, &held);
    }
    BRepBuilderAPI_Sewing sewing(1e-4);
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next())
        if (!x.Current().IsSame(face))
            sewing.Add(x.Current());
    sewing.Add(patch);
    sewing.Perform();
    TopExp_Explorer shell(sewing.SewedShape(), TopAbs_SHELL);
    if (!shell.More())
        throw Standard_Failure("the vertex blend's patch does not close the body");
    BRepBuilderAPI_MakeSolid maker(TopoDS::Shell(shell.Current()));
    TopoDS_Solid solid = maker.Solid();
    BRepLib::OrientClosedSolid(solid);
    if (!BRepCheck_Analyzer(solid).IsValid())
        throw Standard_Failure("the vertex blend gives no valid solid");
    KERNEL_ReplaceShape(body, solid, KERNEL_CarryAttributes(body, solid, Handle(BRepTools_History)()));
}

}  // namespace

double KERNEL_VertexBlendBulge(double setbackField) { return setbackField > 0 ? std::min(setbackField, 1.0) : 1.0; }

short RadiusGraph(EntData* curve, std::vector<std::pair<double, double>>& graph)
{
    constexpr int kSamples = 41;
    graph.clear();
    ENTITY* own = GEI_GetEntity(curve);
    EDGE* edge = own && own->Kind() == KernelKind::Edge ? static_cast<EDGE*>(own) : nullptr;
    std::unique_ptr<BODY> converted;
    if (edge == nullptr) {
        if (!GEI_QOZToEdge(curve, &edge) || edge == nullptr)
            return 0;
        converted.reset(edge->Owner());
    }
    KERNEL_EdgeCurve c;
    if (!KERNEL_GetEdgeCurve(edge, c))
        return 0;
    std::vector<Pt3D> points;
    for (int k = 0; k < kSamples; k++) {
        Pt3D p, t;
        c.Eval(static_cast<double>(k) / (kSamples - 1), &p, &t);
        points.push_back(p);
    }
    double x0 = points.front().x, x1 = points.back().x;
    if (std::fabs(x1 - x0) < 1e-9)
        return 0;
    for (const Pt3D& p : points) {
        if (!(p.y > 0))
            return 0;
        graph.emplace_back((p.x - x0) / (x1 - x0), p.y);
    }
    std::sort(graph.begin(), graph.end());
    return 1;
}

void MakeSheetBlendable(EntData* entity, BODY* body)
{
    if (entity == nullptr || body == nullptr || entity->m_flags.type != ENT_FREEFORM_SURFACE)
        return;
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    for (FACE* f : faces)
        if (GEI_IsDoubleSided(f))
            GEI_SetDoubleSided(f, false);
    KernelSurfaceBlock* block =
        KERNEL_FeatureFields().surfaceBlock ? KERNEL_FeatureFields().surfaceBlock(entity) : nullptr;
    if (block && block->reversed)
        GEI_ReverseBody(body);
}

outcome GEI_EntEntFillet(EntData*, EntData*, EntData* feature, BODY* body, short mode)
{
    KernelBlendData data;
    if (!KERNEL_BlendData(feature, &data) || body == nullptr)
        return failed("the blend has no fields");
    // The supports by the blend kind: two edges, an edge and a face, or two faces.
    KERNEL_BallSupport first, second;
    if (data.blendKind == 10 || data.blendKind == 1)
        first.edge = ACISIdToEdge(body, data.firstId, 0);
    else
        first.face = ACISIdToFace(body, data.firstId, 0);
    if (data.blendKind == 10)
        second.edge = ACISIdToEdge(body, data.secondId, 0);
    else
        second.face = ACISIdToFace(body, data.secondId, 0);
    if ((first.face == nullptr && first.edge == nullptr) || (second.face == nullptr && second.edge == nullptr))
        return failed("an entity of the fillet is missing");
    // Two faces that meet: the ball rolling between them touches both along
    // the edges where they meet, the fillet of those edges.
    if (first.face != nullptr && second.face != nullptr) {
        std::vector<EDGE*> edges = sharedEdges(first.face, second.face);
        if (!edges.empty()) {
            std::vector<std::pair<EDGE*, double>> list;
            for (EDGE* e : edges)
                list.emplace_back(e, data.radius);
            return KERNEL_FilletEdges(list, {});
        }
    }
    // Otherwise the ball rolls outside the body first (the fillet fills),
    // then inside it (the fillet cuts).
    return KERNEL_RollingBallFillet(body, first, second, data.radius, mode == 1);
}

short GEI_AdvancedBlends(EntData* feature)
{
    KernelBlendData data;
    EntData* parent = KERNEL_BlendParent(feature, 1);
    if (parent == nullptr || !KERNEL_BlendData(feature, &data))
        return 0;
    EntData* second = KERNEL_BlendParent(feature, 2);
    KERNEL_Operation op(feature);
    switch (data.blendKind) {
    case 1:
    case 2:
    case 10: {
        // A surface parent's sheet would be united into the solid and the
        // new edges on its chosen face blended: sheets do not unite into
        // solids here, so that attempt is passed over, as a failed one
        // would be, for the fillet on the united bodies.
        BODY* body = op.CopyInput(parent);
        if (body == nullptr)
            return 0;
        if (second) {
            BODY* other = op.CopyInput(second);
            if (other == nullptr)
                return 0;
            op.Step([&] {
                BRepAlgoAPI_Fuse fuse;
                KERNEL_RunBoolean(fuse, KERNEL_Shape(body), KERNEL_Shape(other));
                KERNEL_ReplaceShape(body, fuse.Shape(), KERNEL_CarryAttributes(body, fuse.Shape(), fuse.History(), false));
            });
            if (op.Failed())
                return op.Finish(nullptr);
        }
        outcome result = GEI_EntEntFillet(parent, second, feature, body, 1);
        if (!result.ok() && !KERNEL_UserAborted())
            result = GEI_EntEntFillet(parent, second, feature, body, 2);
        op.Step(result);
        return op.Finish(body);
    }
    case 3: {
        BODY* body = nullptr;
        outcome result = GEI_BlendVariableRadius(feature, &body, 1.0);
        if (body)
            op.Own(body);
        if (!result.ok() && !KERNEL_UserAborted()) {
            BODY* retry = nullptr;
            {
                KERNEL_ResolutionGuard loose(0.0005, 0.005);
                result = GEI_BlendVariableRadius(feature, &retry, 0.1);
            }
            if (retry)
                op.Own(retry);
            if (result.ok()) {
                body = retry;
                GEI_MakeTolerant(body);
            }
        }
        op.Step(result);
        return op.Finish(body);
    }
    case 6: {
        if (second == nullptr)
            return 0;
        std::vector<std::pair<double, double>> graph;
        if (!RadiusGraph(second, graph))
            return 0;
        BODY* body = op.CopyInput(parent);
        if (body == nullptr)
            return 0;
        EDGE* edge = ACISIdToEdge(body, data.firstId, 0);
        if (edge == nullptr)
            return 0;
        ENTITY_LIST chain;
        api_smooth_edge_seq(edge, chain);
        if (chain.empty())
            chain.push_back(edge);
        auto calibration = std::make_shared<KERNEL_Calibration>();
        if (!calibration->Build(chain) || !(calibration->Length() > 0))
            return 0;
        KERNEL_RadiusLaw law = [calibration, graph](const gp_Pnt& p) {
            double f = calibration->LengthAt(p) / calibration->Length();
            if (f <= graph.front().first)
                return graph.front().second;
            for (size_t i = 0; i + 1 < graph.size(); i++)
                if (f <= graph[i + 1].first) {
                    double w = (f - graph[i].first) / (graph[i + 1].first - graph[i].first);
                    return graph[i].second + w * (graph[i + 1].second - graph[i].second);
                }
            return graph.back().second;
        };
        std::vector<std::pair<EDGE*, double>> list;
        for (ENTITY* e : chain)
            list.emplace_back(static_cast<EDGE*>(e), graph.front().second);
        op.Step(KERNEL_FilletEdges(list, law));
        return op.Finish(body);
    }
    default:
        return 0;
    }
}

short GEI_VertexBlend(EntData* feature)
{
    KernelBlendData data;
    EntData* parent = KERNEL_BlendParent(feature, 1);
    if (parent == nullptr || !KERNEL_BlendData(feature, &data))
        return 0;
    KERNEL_Operation op(feature);
    BODY* body = op.CopyInput(parent);
    if (body == nullptr)
        return 0;
    ENTITY_LIST edges, shared;
    double value = 0;
    if (!BuildEdgeList(feature, body, edges, value) || edges.empty()) {
        op.Step(failed("the vertex blend has no edges"));
        return op.Finish(nullptr);
    }
    double bulge = KERNEL_VertexBlendBulge(data.setback);
    VERTEX* vertex = SetSharedVertexAttributes(data.radius, edges, bulge, shared);
    if (vertex == nullptr) {
        op.Step(failed("the edges of the vertex blend share no vertex"));
        return op.Finish(nullptr);
    }
    // The corner cut back to the setback points, then its flat face made
    // a patch tangent to the three faces around it, as full as the bulge.
    gp_Pnt corner = BRep_Tool::Pnt(TopoDS::Vertex(KERNEL_SubShape(vertex)));
    KERNEL_ForgetVertexBlends(body);
    std::vector<EDGE*> list;
    for (ENTITY* e : edges)
        list.push_back(static_cast<EDGE*>(e));
    if (!op.Step(GEI_CornerChamfer(body, list, data.radius)))
        return op.Finish(nullptr);
    op.Step([&] {
        std::vector<FACE*> faces;
        api_get_faces(body, faces);
        FACE* cut = nullptr;
        for (FACE* f : faces)
            if (GEI_GetId(f) == -1)
                cut = f;
        if (cut == nullptr)
            throw Standard_Failure("the corner's face is not found");
        patchFace(body, TopoDS::Face(KERNEL_SubShape(cut)), corner, bulge);
    });
    return op.Finish(body);
}
