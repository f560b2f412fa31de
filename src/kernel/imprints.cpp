// Laying curves onto bodies and cutting bodies against curves, planes and
// each other: imprints by projection or sweeping, the imprint feature, the
// points where a curve meets a body, plane sections with the ids of the
// faces their curves lie on, edge relations and the booleans of flat
// surfaces and polygons.
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepProj_Projection.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <IntCurvesFace_Intersector.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <cmath>

#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "kernel/curve_geometry.h"
#include "kernel/operation_shapes.h"

namespace {

// Sweeps and projections reach this far along the direction.
constexpr double kReach = 200.0;

void deleteBody(BODY* body)
{
    if (body)
        api_del_entity(body);
}

// The edges the tool lays down: its own kernel body's, or its wire's.
TopoDS_Shape toolShapeOf(EntData* tool, std::unique_ptr<BODY>& keep)
{
    ENTITY* own = GEI_GetEntity(tool);
    if (own && own->Owner())
        return KERNEL_Shape(own->Owner());
    BODY* wire = nullptr;
    if (!GEI_QOZToWire(tool, &wire) || wire == nullptr)
        return TopoDS_Shape();
    keep.reset(wire);
    return KERNEL_Shape(wire);
}

// Imprints the edges of `edges` that lie on the body's faces: every face
// they cross is split along them. The body's ids go with the pieces.
void imprintEdges(BODY* body, const TopoDS_Shape& edges)
{
    BRepAlgoAPI_Splitter splitter;
    TopTools_ListOfShape objects, tools;
    objects.Append(KERNEL_Shape(body));
    tools.Append(edges);
    splitter.SetArguments(objects);
    splitter.SetTools(tools);
    splitter.SetNonDestructive(Standard_True);
    // A coarser absolute resolution in force lets edges that lie that
    // close to a face imprint on it.
    if (KERNEL_CurrentResolutions().absolute > KERNEL_Resolutions::kAbsolute)
        splitter.SetFuzzyValue(KERNEL_CurrentResolutions().absolute);
    splitter.Build(KERNEL_Progress());
    if (!splitter.IsDone() || splitter.HasErrors())
        throw Standard_Failure("the edges could not be imprinted");
    KERNEL_ReplaceShape(body, splitter.Shape(), KERNEL_CarryAttributes(body, splitter.Shape(), splitter.History()));
}

// The section edges of two shapes (what an imprint of one on the other lays down).
TopoDS_Shape sectionOf(const TopoDS_Shape& a, const TopoDS_Shape& b)
{
    // The section curves are approximated by splines: unapproximated, the
    // line where two cylinders meet strays 1.5e-4 from both.
    BRepAlgoAPI_Section section;
    section.Approximation(Standard_True);
    KERNEL_RunBoolean(section, a, b);
    return section.Shape();
}

// Samples of an edge, its ends left out (an edge that only touches counts
// by its inside).
std::vector<gp_Pnt> edgeSamples(const TopoDS_Edge& edge, int n)
{
    std::vector<gp_Pnt> out;
    BRepAdaptor_Curve curve(edge);
    for (int i = 1; i <= n; i++)
        out.push_back(curve.Value(curve.FirstParameter() + (curve.LastParameter() - curve.FirstParameter()) * i / (n + 1)));
    return out;
}

// Where points lie against a face (in, on its boundary, out or off its
// surface), against a body and along an edge.
enum class Place { In, On, Out, Off };

Place placeOnFace(const TopoDS_Face& face, const gp_Pnt& p)
{
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (surface.IsNull())
        return Place::Off;
    GeomAPI_ProjectPointOnSurf foot(p, surface);
    if (foot.NbPoints() == 0 || foot.LowerDistance() > 1e-4)
        return Place::Off;
    double u, v;
    foot.LowerDistanceParameters(u, v);
    BRepClass_FaceClassifier classifier(face, gp_Pnt2d(u, v), 1e-6);
    switch (classifier.State()) {
    case TopAbs_IN: return Place::In;
    case TopAbs_ON: return Place::On;
    default: return Place::Out;
    }
}

Place placeInBody(const TopoDS_Shape& body, const gp_Pnt& p)
{
    TopExp_Explorer solid(body, TopAbs_SOLID);
    if (solid.More()) {
        BRepClass3d_SolidClassifier classifier(body, p, 1e-6);
        switch (classifier.State()) {
        case TopAbs_IN: return Place::In;
        case TopAbs_ON: return Place::On;
        default: return Place::Out;
        }
    }
    // A sheet or wire body: on it or not.
    BRepExtrema_DistShapeShape distance(BRepBuilderAPI_MakeVertex(p).Vertex(), body);
    return distance.IsDone() && distance.Value() <= 1e-6 ? Place::On : Place::Out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Edge relations

bool KERNEL_EdgeRelation(EDGE* edge, ENTITY* entity, short* first, short* second)
{
    if (edge == nullptr || entity == nullptr || first == nullptr || second == nullptr)
        return false;
    KernelKind kind = entity->Kind();
    if (kind != KernelKind::Face && kind != KernelKind::Edge && kind != KernelKind::Body)
        return false;
    bool done = false;
    KERNEL_Bracket([&] {
        TopoDS_Shape shape = KERNEL_SubShape(edge);
        if (shape.IsNull() || shape.ShapeType() != TopAbs_EDGE || BRep_Tool::Degenerated(TopoDS::Edge(shape)))
            return;
        int in = 0, on = 0, out = 0, off = 0;
        std::vector<gp_Pnt> samples = edgeSamples(TopoDS::Edge(shape), 9);
        TopoDS_Shape other = kind == KernelKind::Body ? KERNEL_Shape(static_cast<BODY*>(entity))
                                                      : KERNEL_SubShape(entity);
        for (const gp_Pnt& p : samples) {
            Place place;
            if (kind == KernelKind::Face) {
                place = placeOnFace(TopoDS::Face(other), p);
            } else if (kind == KernelKind::Edge) {
                BRepExtrema_DistShapeShape distance(BRepBuilderAPI_MakeVertex(p).Vertex(), other);
                place = distance.IsDone() && distance.Value() <= 1e-6 ? Place::In : Place::Out;
            } else {
                place = placeInBody(other, p);
            }
            (place == Place::In ? in : place == Place::On ? on : place == Place::Out ? out : off)++;
        }
        int n = static_cast<int>(samples.size());
        if (kind == KernelKind::Face)
            *first = off == 0 ? 0 : off == n ? 1 : 2;
        else
            *first = out == 0 ? 0 : out == n ? 1 : 2;
        if (in == n)
            *second = 0;
        else if (on == n)
            *second = 2;
        else if (in + on == 0)
            *second = 3;
        else
            *second = in > 0 && (out + off) > 0 ? 1 : on == n ? 2 : in > 0 ? 0 : 2;
        done = true;
    });
    return done;
}

short GEI_EdgeInEntity(EDGE* edge, ENTITY* entity, short mode)
{
    if (edge == nullptr || entity == nullptr)
        return 0;
    short a = 0, b = 0;
    if (!KERNEL_EdgeRelation(edge, entity, &a, &b))
        return 0;
    KernelKind kind = entity->Kind();
    if (kind != KernelKind::Face && kind != KernelKind::Edge && kind != KernelKind::Body)
        return b == 0;
    bool face = kind == KernelKind::Face;
    switch (mode) {
    case 1: return b == 0;
    case 2: return b == 1;
    case 3: return b == 2;
    case 4: return face ? b == 3 : a == 0;
    default: return a == 0;
    }
}

short EdgeOnFace(EDGE* edge, FACE* face)
{
    if (edge == nullptr || face == nullptr)
        return 0;
    short result = 1;
    bool failedSample = false;
    outcome block = KERNEL_Bracket([&] {
        TopoDS_Edge e = TopoDS::Edge(KERNEL_SubShape(edge));
        Handle(Geom_Surface) surface = BRep_Tool::Surface(TopoDS::Face(KERNEL_SubShape(face)));
        if (surface.IsNull())
            throw Standard_Failure("the face has no surface");
        BRepAdaptor_Curve curve(e);
        for (int i = 0; i <= 5; i++) {
            double t = curve.FirstParameter() + (curve.LastParameter() - curve.FirstParameter()) * i / 5;
            GeomAPI_ProjectPointOnSurf foot(curve.Value(t), surface);
            if (foot.NbPoints() == 0 || foot.LowerDistance() > 1e-4) {
                failedSample = true;
                return;
            }
        }
    });
    // A kernel error ends the samples: what was tested stands, and an edge
    // whose sampling could not finish is not taken as lying on the face.
    if (failedSample || !block.ok())
        result = 0;
    return result;
}

// ---------------------------------------------------------------------------
// Imprints

void KERNEL_ProjectImprint(BODY* work, const TopoDS_Shape& toolShape, const gp_Dir& dir, double reach)
{
    // The projection onto the nearest faces along the direction,
    // within reach: the wires of the cylinder of projection that
    // lie first on the way.
    BRepProj_Projection projection(toolShape, KERNEL_Shape(work), dir);
    if (!projection.IsDone())
        throw Standard_Failure("the curve does not project onto the body");
    gp_Pnt start;
    {
        TopExp_Explorer v(toolShape, TopAbs_VERTEX);
        if (!v.More())
            throw Standard_Failure("the curve has no vertex");
        start = BRep_Tool::Pnt(TopoDS::Vertex(v.Current()));
    }
    BRep_Builder builder;
    TopoDS_Compound nearest;
    builder.MakeCompound(nearest);
    double best = 1e300;
    std::vector<std::pair<double, TopoDS_Shape>> wires;
    for (; projection.More(); projection.Next()) {
        TopoDS_Shape wire = projection.Current();
        BRepExtrema_DistShapeShape gap(BRepBuilderAPI_MakeVertex(start).Vertex(), wire);
        if (!gap.IsDone())
            continue;
        double along = gp_Vec(start, gap.PointOnShape2(1)).Dot(dir);
        if (along < -1e-7 || along > reach)
            continue;
        wires.emplace_back(along, wire);
        best = std::min(best, along);
    }
    int count = 0;
    for (const auto& [along, wire] : wires)
        if (along <= best + 1e-6) {
            builder.Add(nearest, wire);
            count++;
        }
    if (count == 0)
        throw Standard_Failure("the curve does not project onto the body");
    imprintEdges(work, nearest);
}

void KERNEL_ImprintShape(BODY* body, const TopoDS_Shape& tool)
{
    // Faces and solids lay down where they cut the body; wires and edges
    // lie on it as they are.
    TopExp_Explorer faces(tool, TopAbs_FACE);
    imprintEdges(body, faces.More() ? sectionOf(KERNEL_Shape(body), tool) : tool);
}

BODY* GEI_Imprint(EntData* target, EntData* tool, Pt3D const& direction, int faceId, int method, short* done)
{
    if (done)
        *done = 0;
    BODY* work = nullptr;
    if (!GEI_CopyBody(target, &work))
        return nullptr;
    if (method < 1 || method > 3)
        return work;
    BODY* spare = nullptr;
    if (!api_copy_body(work, spare).ok())
        return work;
    std::unique_ptr<BODY> toolWire;
    TopoDS_Shape toolShape = toolShapeOf(tool, toolWire);
    gp_Vec dir = KERNEL_Vec(direction);
    outcome result{KERR_EXCEPTION, {}};
    if (!toolShape.IsNull() && dir.Magnitude() > 1e-12) {
        dir.Normalize();
        result = KERNEL_Bracket([&] {
            TopoDS_Shape body = KERNEL_Shape(work);
            if (method == 1) {
                KERNEL_ProjectImprint(work, toolShape, gp_Dir(dir), kReach);
                return;
            }
            BRepPrimAPI_MakePrism prism(toolShape, dir * kReach);
            if (!prism.IsDone())
                throw Standard_Failure("the curve could not be swept");
            TopoDS_Shape swept = prism.Shape();
            if (method == 2) {
                // The part of the sweep outside the target, in the lumps that
                // hold the curve, laid onto the target where it meets it.
                BRepAlgoAPI_Cut outside;
                KERNEL_RunBoolean(outside, swept, body);
                TopoDS_Shape kept = KERNEL_LumpsNear(outside.Shape(), toolShape, 1e-6);
                if (kept.IsNull())
                    throw Standard_Failure("the sweep of the curve is not outside the target");
                imprintEdges(work, sectionOf(body, kept));
                return;
            }
            // Method 3: the face of the id must be there.
            BODY* second = spare;
            if (ACISIdToFace(second, faceId, 0) == nullptr)
                throw Standard_Failure("no face has the id");
            imprintEdges(work, sectionOf(body, swept));
        });
    }
    if (!result.ok()) {
        deleteBody(work);
        return spare;
    }
    deleteBody(spare);
    if (done)
        *done = 1;
    return work;
}

short GEI_ImprintCurves(EntData* parent, EntData* imprint, Pt3D direction, short skip, qozList* curves)
{
    if (skip || imprint == nullptr)
        return 0;
    BODY* copy = nullptr;
    if (!GEI_CopyBody(parent, &copy))
        return 0;
    KernelFeatureFields& fields = KERNEL_FeatureFields();
    int method = 0;
    long faceId = -1;
    if (imprint->m_flags.type == ENT_SOLID) {
        method = fields.parameter ? static_cast<int>(fields.parameter(imprint, 0)) : 0;
        faceId = fields.topologyId ? fields.topologyId(imprint, 0) : -1;
    } else if (KernelSurfaceBlock* block = fields.surfaceBlock ? fields.surfaceBlock(imprint) : nullptr) {
        method = static_cast<int>(block->R1);
        faceId = block->I2;
    }
    GEI_AssignBody(imprint, copy, 0);
    short all = 1;
    for (long i = 0; curves && i < curves->Count(); i++) {
        short done = 0;
        BODY* next = GEI_Imprint(imprint, static_cast<EntData*>(curves->Data(i)), direction,
                                 static_cast<int>(faceId), method, &done);
        if (next)
            GEI_AssignBody(imprint, next, 0);
        if (!done && method >= 1 && method <= 3)
            all = 0;
    }
    // A curve that could not be imprinted fails the feature, once, rather
    // than passing for done; the entity shows what could be imprinted.
    if (!all)
        ReportError(outcome{KERR_NOT_DONE, {}}, imprint, nullptr);
    return all;
}

// ---------------------------------------------------------------------------
// Intersections

short GEI_CurveSurfaceIntersect(EntData* entity, EntData* curve, short maxPoints, Pt3D* points, long* count)
{
    if (count)
        *count = 0;
    ENTITY* kernelEntity = GEI_GetEntity(entity);
    if (kernelEntity == nullptr || count == nullptr)
        return 0;
    EDGE* edge = nullptr;
    if (!GEI_QOZToEdge(curve, &edge) || edge == nullptr)
        return 1;
    std::vector<FACE*> faces;
    outcome listed = api_get_faces(kernelEntity, faces);
    long found = 0;
    short result = 1;
    for (FACE* face : faces) {
        if (maxPoints > 0 && found >= maxPoints)
            break;
        std::vector<Pt3D> hits;
        outcome met = KERNEL_Bracket([&] {
            TopoDS_Edge e = TopoDS::Edge(KERNEL_SubShape(edge));
            Handle(BRepAdaptor_Curve) adaptor = new BRepAdaptor_Curve(e);
            IntCurvesFace_Intersector intersector(TopoDS::Face(KERNEL_SubShape(face)), 1e-7);
            intersector.Perform(adaptor, adaptor->FirstParameter(), adaptor->LastParameter());
            if (!intersector.IsDone())
                throw Standard_Failure("the curve and the face could not be intersected");
            // Along the curve, nearest its start first.
            std::vector<std::pair<double, Pt3D>> along;
            for (int i = 1; i <= intersector.NbPnt(); i++)
                along.emplace_back(intersector.WParameter(i), KERNEL_Pt(intersector.Pnt(i).XYZ()));
            std::sort(along.begin(), along.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
            for (const auto& [w, p] : along)
                hits.push_back(p);
        });
        if (!met.ok()) {
            result = 0;
            break;
        }
        for (const Pt3D& p : hits) {
            if (maxPoints > 0 && found >= maxPoints)
                break;
            points[found++] = p;
        }
    }
    Delete(edge);
    if (result == 0)
        return 0;
    if (!listed.ok()) {
        ReportError(listed, nullptr, nullptr);
        return 0;
    }
    *count = found;
    return 1;
}

void AssignIsectFaceIds(BODY* section, BODY* body, qozList* curves)
{
    if (section == nullptr || body == nullptr || curves == nullptr || !KERNEL_CurveReaders().curveIds)
        return;
    std::vector<EDGE*> edges;
    std::vector<FACE*> faces;
    api_get_edges(section, edges);
    api_get_faces(body, faces);
    if (static_cast<long>(edges.size()) != curves->Count())
        return;
    for (size_t i = 0; i < edges.size(); i++)
        for (FACE* face : faces)
            if (EdgeOnFace(edges[i], face)) {
                if (EdgeCurveIds* ids = KERNEL_CurveReaders().curveIds(static_cast<EntData*>(curves->Data(long(i))))) {
                    long id = GEI_GetId(face);
                    ids->firstFaceId = id;
                    ids->edgeId = id;
                }
                break;
            }
}

short GEI_PlaneSurfaceIntersect(EntData* entity, Pt3D point, Pt3D normal, double, qozList* curves)
{
    BODY* copy = nullptr;
    if (curves == nullptr || !GEI_CopyBody(entity, &copy))
        return 0;
    BODY* section = nullptr;
    outcome sliced =
        KERNEL_Bracket([&] { section = KERNEL_MakeBody(KERNEL_PlaneSection(KERNEL_Shape(copy), point, normal)); });
    short result = 0;
    if (sliced.ok() && section) {
        long before = curves->Count();
        unsigned char resolution = static_cast<unsigned char>(entity->GetResolution());
        result = GEI_BodyToCurves(section, 0, resolution, 0, nullptr, nullptr, curves, nullptr);
        // The ids go to the curves made from this section's edges.
        qozList made;
        for (long i = before; i < curves->Count(); i++)
            made.Add(curves->Data(i));
        AssignIsectFaceIds(section, copy, &made);
    }
    deleteBody(section);
    deleteBody(copy);
    return result;
}

// ---------------------------------------------------------------------------
// 2D booleans

BODY* ValidSurfBoolean(EntData* operand)
{
    if (operand == nullptr)
        return nullptr;
    if (operand->m_flags.type == ENT_POLYGON) {
        BODY* wire = nullptr;
        if (GEI_QOZToWire(operand, &wire) && wire)
            return wire;
    }
    if (operand->m_flags.type != ENT_FREEFORM_SURFACE)
        return nullptr;
    BODY* copy = nullptr;
    if (!GEI_CopyBody(operand, &copy))
        return nullptr;
    // Curved double-sided faces take part one-sided.
    std::vector<FACE*> faces;
    api_get_faces(copy, faces);
    for (FACE* face : faces)
        if (GEI_IsDoubleSided(face) &&
            BRepAdaptor_Surface(TopoDS::Face(KERNEL_SubShape(face))).GetType() != GeomAbs_Plane)
            GEI_SetDoubleSided(face, false);
    return copy;
}

short GEI_2DBoolean(EntData* first, EntData* second, short operation, EntData* result)
{
    if (first == nullptr || second == nullptr)
        return 0;
    BODY* a = nullptr;
    BODY* b = nullptr;
    if (first->m_flags.type == ENT_SOLID || second->m_flags.type == ENT_SOLID) {
        GEI_CopyBody(first, &a);
        GEI_CopyBody(second, &b);
    } else {
        a = ValidSurfBoolean(first);
        b = ValidSurfBoolean(second);
    }
    std::unique_ptr<BODY> ownA(a), ownB(b);
    if (a == nullptr || b == nullptr)
        return 0;
    if (operation < 0 || operation > 2)
        return 0;
    outcome done = KERNEL_Bracket([&] {
        // A closed planar wire (a polygon) takes part as the face it bounds.
        auto asFaces = [](BODY* body) {
            TopoDS_Shape shape = KERNEL_Shape(body);
            if (body->data().faces.IsEmpty()) {
                std::vector<EDGE*> edges;
                api_get_edges(body, edges);
                ENTITY_LIST list(edges.begin(), edges.end());
                BODY* sheet = nullptr;
                if (BodyFromEdges(list, &sheet) && sheet) {
                    shape = KERNEL_Shape(sheet);
                    delete sheet;
                }
            }
            return shape;
        };
        TopoDS_Shape sa = asFaces(a), sb = asFaces(b);
        std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
        if (operation == 1)
            op = std::make_unique<BRepAlgoAPI_Cut>();
        else if (operation == 2)
            op = std::make_unique<BRepAlgoAPI_Common>();
        else
            op = std::make_unique<BRepAlgoAPI_Fuse>();
        KERNEL_RunBoolean(*op, sa, sb);
        KERNEL_ReplaceShape(a, op->Shape(), KERNEL_CarryAttributes(a, op->Shape(), op->History()));
        if (operation == 0) {
            // The union of two planar regions is one region: the faces the
            // fuse left on one plane become one face again.
            ShapeUpgrade_UnifySameDomain unify(KERNEL_Shape(a), Standard_True, Standard_True, Standard_False);
            unify.Build();
            KERNEL_ReplaceShape(a, unify.Shape(), KERNEL_CarryAttributes(a, unify.Shape(), unify.History()));
        }
    });
    if (!done.ok()) {
        ReportError(done, nullptr, nullptr);
        return 0;
    }
    if (result == nullptr || a->data().faces.IsEmpty())
        return 0;
    GEI_SetDoubleSided(a, true);
    GEI_AssignBody(result, ownA.release(), 0);
    return 1;
}
