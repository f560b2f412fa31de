// Tolerances, healing and repair: the healing pipeline (merge, simplify,
// stitch, rebuild the geometry within the heal gap, tolerant edges), the
// simplification of an entity's body, the repair presets, the counts of
// tolerant edges and vertices and the validation log's repair slots.
//
// OCCT keeps a tolerance on every edge and vertex, so "tolerant" here means
// an edge or vertex whose tolerance is above the bridge's absolute
// resolution; making a body tolerant brings every edge's curves and
// tolerances into agreement (same parameter, tolerances grown to the
// gaps that really are there).
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ShapeFix_Edge.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeFix_ShapeTolerance.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <chrono>
#include <cstdio>
#include <memory>

#include "base/app_folders.h"
#include "base/globals.h"
#include "base/math/math_upcalls.h"
#include "entities/core/entity_hooks.h"
#include "kernel/occt_body.h"
#include "ui/validation_log_dialog.h"

KERNEL_HealerState& KERNEL_Healer()
{
    static KERNEL_HealerState state;
    return state;
}

namespace {

uint32_t ticks()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() * 60 /
                                 1000);
}

}  // namespace

bool KERNEL_UserAborted() { return globals != nullptr && globals->errorCode == 333; }

namespace {

// The healer's log: "healing.log" in the temporary folder, written during a
// full heal, closed whatever happens.
class HealLog {
public:
    HealLog()
    {
        // Only in the application's temporary folder, never the current one.
        std::string path = FILE_BuildTempFile("healing.log");
        if (path.find('/') != std::string::npos)
            m_file = std::fopen(path.c_str(), "w+");
    }
    ~HealLog()
    {
        if (m_file) {
            std::fflush(m_file);
            std::fclose(m_file);
        }
    }
    HealLog(const HealLog&) = delete;
    HealLog& operator=(const HealLog&) = delete;
    void Line(const char* step, const outcome& result)
    {
        if (m_file)
            std::fprintf(m_file, "%s: %s\n", step, result.ok() ? "done" : find_err_mess(result.err));
    }

private:
    FILE* m_file = nullptr;
};

bool isAnalyticSurface(const Handle(Geom_Surface) & s)
{
    return !s.IsNull() && (s->IsKind(STANDARD_TYPE(Geom_Plane)) || s->IsKind(STANDARD_TYPE(Geom_CylindricalSurface)) ||
                           s->IsKind(STANDARD_TYPE(Geom_ConicalSurface)) ||
                           s->IsKind(STANDARD_TYPE(Geom_SphericalSurface)) ||
                           s->IsKind(STANDARD_TYPE(Geom_ToroidalSurface)));
}

// One shape of all the bodies, each copied so that the caller's stay as they
// are; the attributes of the copies come along.
TopoDS_Shape mergeCopies(const std::vector<BODY*>& bodies, AttributeMap* attributes)
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    int count = 0;
    TopoDS_Shape single;
    for (BODY* body : bodies) {
        if (body == nullptr)
            continue;
        TopoDS_Shape shape = KERNEL_Shape(body);
        if (shape.IsNull())
            continue;
        BRepBuilderAPI_Copy copy(shape, Standard_True, Standard_False);
        AttributeMap carried = KERNEL_MapAttributes(body, [&](const TopoDS_Shape& s) {
            TopoDS_Shape moved = body->data().trsf.Form() == gp_Identity
                                     ? s
                                     : s.Moved(TopLoc_Location(body->data().trsf));
            return copy.ModifiedShape(moved);
        });
        attributes->insert(carried.begin(), carried.end());
        builder.Add(compound, copy.Shape());
        single = copy.Shape();
        count++;
    }
    if (count == 0)
        throw Standard_Failure("nothing to heal");
    return count == 1 ? single : TopoDS_Shape(compound);
}

// A closed shell becomes a solid, turned outward; a shape of one shell,
// solid or face stands for itself rather than in a compound.
TopoDS_Shape closeShells(const TopoDS_Shape& shape)
{
    std::vector<TopoDS_Shape> parts;
    for (TopoDS_Iterator it(shape); shape.ShapeType() == TopAbs_COMPOUND && it.More(); it.Next())
        parts.push_back(it.Value());
    if (shape.ShapeType() != TopAbs_COMPOUND)
        parts.push_back(shape);
    BRep_Builder builder;
    TopoDS_Compound out;
    builder.MakeCompound(out);
    std::vector<TopoDS_Shape> made;
    for (const TopoDS_Shape& part : parts) {
        if (part.ShapeType() == TopAbs_SHELL && BRep_Tool::IsClosed(part)) {
            BRepBuilderAPI_MakeSolid solid(TopoDS::Shell(part));
            if (solid.IsDone()) {
                TopoDS_Solid s = solid.Solid();
                BRepLib::OrientClosedSolid(s);
                made.push_back(s);
                continue;
            }
        }
        made.push_back(part);
    }
    if (made.size() == 1)
        return made.front();
    for (const TopoDS_Shape& s : made)
        builder.Add(out, s);
    return out;
}

// The attributes of the shape's faces, edges and vertices carried to a
// healed shape by their geometry (a stitched edge takes those of the edges
// it joins).
AttributeMap carriedByGeometry(const TopoDS_Shape& shape, const AttributeMap& attributes, const TopoDS_Shape& healed)
{
    std::unique_ptr<BODY> before(KERNEL_MakeBody(shape));
    before->data().attributes = attributes;
    return KERNEL_CarryAttributes(before.get(), healed, Handle(BRepTools_History)());
}

// A step of the full pipeline over the shape, in the bracket: its outcome,
// logged.
template <class Fn>
outcome healStep(HealLog& log, const char* name, Fn&& fn)
{
    outcome result = KERNEL_Bracket(fn);
    log.Line(name, result);
    return result;
}

// Makes edges and vertices agree with their curves: same parameter, and
// tolerances grown to the gaps there really are (never beyond `limit`).
void makeTolerant(TopoDS_Shape& shape, double limit)
{
    ShapeFix_Edge fix;
    for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next())
        fix.FixSameParameter(TopoDS::Edge(e.Current()));
    BRepLib::UpdateTolerances(shape, Standard_True);
    if (limit > 0) {
        ShapeFix_ShapeTolerance limiter;
        limiter.LimitTolerance(shape, Precision::Confusion(), limit);
    }
}

// The healing of the shape by the options, the steps of the full pipeline
// in order; false when a guarded step failed (reported unless aborted).
bool fullPipeline(TopoDS_Shape& shape, AttributeMap& attributes, const StitchOptions& options)
{
    KERNEL_HealerState& state = KERNEL_Healer();
    state.startTicks = ticks();
    state.simplify = options.simplifyToAnalytics;
    HealLog log;
    // Simplification to analytic faces.
    if (state.simplify &&
        !processHealResult(healStep(log, "simplify", [&] {
            KERNEL_SimplifyShape(shape, state.simplifyTolerance, &attributes);
        })))
        return false;
    // Stitching within the stitch gap; 0 switches it off.
    if (state.stitchTolerance > 0 &&
        !processHealResult(healStep(log, "stitch", [&] {
            BRepBuilderAPI_Sewing sewing(state.stitchTolerance, Standard_True, Standard_True, Standard_True,
                                         Standard_False);
            sewing.Add(shape);
            sewing.Perform(KERNEL_Progress());
            TopoDS_Shape sewn = sewing.SewedShape();
            if (sewn.IsNull())
                throw Standard_Failure("The faces could not be stitched.");
            // Faces and edges keep their attributes through the sewing; a
            // stitched edge takes those of the first edge it joins.
            AttributeMap carried;
            for (const auto& [key, value] : attributes) {
                TopoDS_Shape image = sewing.ModifiedSubShape(key);
                if (!image.IsNull())
                    carried.emplace(KERNEL_Key(image), value);
            }
            attributes = std::move(carried);
            shape = sewn;
        })))
        return false;
    // The geometry rebuilt within the heal gap, unless it passes the check
    // as it stands: the fix would have nothing to mend.
    state.checkedValid = false;
    if (state.healTolerance > 0)
        KERNEL_Bracket([&] { state.checkedValid = BRepCheck_Analyzer(shape, Standard_True, Standard_True).IsValid(); });
    if (state.healTolerance > 0 && !state.checkedValid &&
        !processHealResult(healStep(log, "geometry", [&] {
            ShapeFix_Shape fix(shape);
            fix.SetPrecision(Precision::Confusion());
            fix.SetMaxTolerance(state.healTolerance);
            fix.Perform(KERNEL_Progress());
            TopoDS_Shape fixed = fix.Shape();
            attributes = carriedByGeometry(shape, attributes, fixed);
            shape = fixed;
        })))
        return false;
    // Closed shells become solids.
    if (!processHealResult(healStep(log, "postprocess", [&] { shape = closeShells(shape); })))
        return false;
    if (options.useTolerantEdges)
        KERNEL_Bracket([&] { makeTolerant(shape, std::max(state.stitchTolerance, state.healTolerance)); });
    return true;
}

}  // namespace

short processHealResult(const outcome& result)
{
    if (result.ok())
        return 1;
    if (!KERNEL_UserAborted() && result.err != KERR_INTERRUPTED)
        ReportError(result, nullptr, nullptr);
    return 0;
}

namespace {

outcome makeBodyTolerant(BODY* body)
{
    if (body == nullptr)
        return outcome{KERR_NULL_ENTITY, {}};
    return KERNEL_Bracket([&] {
        TopoDS_Shape shape = body->data().base;
        makeTolerant(shape, 0);
        KERNEL_ForgetBodyBoxes(shape.TShape().get());
    });
}

}  // namespace

short GEI_MakeTolerant(BODY* body) { return makeBodyTolerant(body).ok() ? 1 : 0; }

short HandleTolerantBody(BODY* body) { return body == nullptr ? 0 : processHealResult(makeBodyTolerant(body)); }

short do_hh_heal(const std::vector<BODY*>& bodies, const StitchOptions& options, BODY** result)
{
    if (result == nullptr)
        return 0;
    *result = nullptr;
    KERNEL_HealerState& state = KERNEL_Healer();
    state.checkedValid = false;
    state.healTolerance = options.maxHealGapSize;
    state.stitchTolerance = options.maxStitchGapSize;
    if (bodies.empty())
        return 0;
    TopoDS_Shape shape;
    AttributeMap attributes;
    // A failed merge shows only as a missing body.
    if (!KERNEL_Bracket([&] { shape = mergeCopies(bodies, &attributes); }).ok() || shape.IsNull())
        return 0;
    auto makeBody = [&] {
        BODY* body = KERNEL_MakeBody(shape);
        KERNEL_ReplaceShape(body, shape, attributes);
        return body;
    };
    if (state.healTolerance == 0 && state.stitchTolerance == 0) {
        if (options.useTolerantEdges && !options.simplifyToAnalytics) {
            *result = makeBody();
            return HandleTolerantBody(*result);
        }
        if (!options.useTolerantEdges && options.simplifyToAnalytics) {
            // Only simplified: a simplification that fails is a failure.
            int replaced = 0;
            outcome simplified =
                KERNEL_Bracket([&] { replaced = KERNEL_SimplifyShape(shape, state.simplifyTolerance, &attributes); });
            *result = makeBody();
            return processHealResult(simplified);
        }
    }
    bool done = false;
    outcome block = KERNEL_Bracket([&] { done = fullPipeline(shape, attributes, options); });
    *result = makeBody();
    return block.ok() && done ? 1 : 0;
}

void GetFaceTypes(BODY* body, long* other, long* analytic)
{
    *other = 0;
    *analytic = 0;
    std::vector<FACE*> faces;
    if (body == nullptr || !api_get_faces(body, faces).ok())
        return;
    for (FACE* face : faces) {
        TopoDS_Face f = TopoDS::Face(KERNEL_SubShape(face));
        Handle(Geom_Surface) s = BRep_Tool::Surface(f);
        if (!s.IsNull() && s->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
            s = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)->BasisSurface();
        (isAnalyticSurface(s) ? *analytic : *other) += 1;
    }
}

short GEI_SimplifyBody(EntData* entity, long counts[4])
{
    if (counts == nullptr)
        return 0;
    for (int i = 0; i < 4; i++)
        counts[i] = 0;
    BODY* copy = nullptr;
    if (!GEI_CopyBody(entity, &copy) || copy == nullptr)
        return 0;
    std::unique_ptr<BODY> own(copy);
    GetFaceTypes(copy, &counts[0], &counts[1]);
    std::vector<BODY*> healed;
    short status = GEI_HealBody({copy}, healed, StitchOptions::Simplify());
    if (status == 0 || healed.empty()) {
        for (BODY* b : healed)
            delete b;
        return 0;
    }
    std::unique_ptr<BODY> body(healed.front());
    for (size_t i = 1; i < healed.size(); i++)
        delete healed[i];
    outcome merged = KERNEL_Bracket([&] {
        TopoDS_Shape shape = KERNEL_Shape(body.get());
        AttributeMap attributes = body->data().attributes;
        {
            // A second, finer pass at half the resolution, put back after it.
            KERNEL_ResolutionGuard finer(0.0005);
            KERNEL_SimplifyShape(shape, KERNEL_Healer().simplifyTolerance, &attributes);
        }
        KERNEL_ReplaceShape(body.get(), shape, attributes);
        // Neighbours on one surface become one face.
        ShapeUpgrade_UnifySameDomain unify(shape, Standard_True, Standard_True, Standard_False);
        unify.Build();
        TopoDS_Shape unified = unify.Shape();
        AttributeMap carried = KERNEL_CarryAttributes(body.get(), unified, unify.History());
        KERNEL_ReplaceShape(body.get(), unified, carried);
    });
    (void)merged;  // a merge that fails leaves the simplified faces as they are
    GetFaceTypes(body.get(), &counts[2], &counts[3]);
    GEI_AssignBody(entity, body.release(), 0);
    return 1;
}

short GEI_RepairBody(BODY* body, BODY** out)
{
    if (body == nullptr || out == nullptr)
        return 0;
    std::vector<BODY*> healed;
    short status = GEI_HealBody({body}, healed, StitchOptions::RepairSheet());
    if (status != 1) {
        for (BODY* b : healed)
            delete b;
        return 0;
    }
    *out = healed.front();
    return 1;
}

short GEI_RepairBody(EntData* entity)
{
    BODY* copy = nullptr;
    if (!GEI_CopyBody(entity, &copy) || copy == nullptr)
        return 0;
    std::unique_ptr<BODY> own(copy);
    std::vector<BODY*> healed;
    short status = GEI_HealBody({copy}, healed, StitchOptions::RepairEntity());
    if (status == 1 || status == -1) {
        for (size_t i = 1; i < healed.size(); i++)
            delete healed[i];
        GEI_AssignBody(entity, healed.front(), 0);
        return 1;
    }
    // A healed body that fails its check: simplified once more, handed
    // over only when it passes then (the healed body is ours alone: the
    // healer worked on a copy).
    if (status == -2 && !healed.empty()) {
        std::unique_ptr<BODY> body(healed.front());
        for (size_t i = 1; i < healed.size(); i++)
            delete healed[i];
        outcome simplified = KERNEL_Bracket([&] {
            TopoDS_Shape shape = KERNEL_Shape(body.get());
            AttributeMap attributes = body->data().attributes;
            KERNEL_SimplifyShape(shape, KERNEL_Healer().simplifyTolerance, &attributes);
            KERNEL_ReplaceShape(body.get(), shape, attributes);
        });
        if (simplified.ok() && GEI_CheckEntity(body.get())) {
            GEI_AssignBody(entity, body.release(), 0);
            return 1;
        }
        return 0;
    }
    for (BODY* b : healed)
        delete b;
    return 0;
}

short GEI_FixBadEdges(EntData* entity, double& tolerance)
{
    BODY* copy = nullptr;
    if (!GEI_CopyBody(entity, &copy) || copy == nullptr)
        return 0;
    std::unique_ptr<BODY> own(copy);
    if (GEI_CheckEntity(copy))
        return 1;  // nothing to repair
    double limit = tolerance > 0 ? tolerance : 0.001;
    outcome fixed = KERNEL_Bracket([&] {
        TopoDS_Shape shape = copy->data().base;
        ShapeFix_Edge fix;
        for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next())
            for (TopExp_Explorer e(f.Current(), TopAbs_EDGE); e.More(); e.Next()) {
                const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
                const TopoDS_Face& face = TopoDS::Face(f.Current());
                fix.FixAddPCurve(edge, face, BRep_Tool::IsClosed(edge, face), limit);
                fix.FixVertexTolerance(edge, face);
                fix.FixSameParameter(edge, limit);
            }
        BRepLib::UpdateTolerances(shape, Standard_True);
        ShapeFix_ShapeTolerance limiter;
        limiter.LimitTolerance(shape, Precision::Confusion(), limit);
        KERNEL_ForgetBodyBoxes(shape.TShape().get());
    });
    if (!fixed.ok()) {
        ReportError(fixed, entity, nullptr);
        return 0;
    }
    if (!GEI_CheckEntity(copy)) {
        ReportError(outcome{KERR_NOT_DONE, "The bad edges could not be repaired within the tolerance."}, entity,
                    nullptr);
        return 0;
    }
    GEI_AssignBody(entity, own.release(), 0);
    return 1;
}

short GEI_CountTolEdgesVertices(EntData* entity, short highlight, long& edges, long& vertices)
{
    edges = vertices = 0;
    ENTITY* kernelEntity = GEI_GetEntity(entity);
    if (kernelEntity == nullptr || kernelEntity->Kind() != KernelKind::Body)
        return 0;
    BODY* body = static_cast<BODY*>(kernelEntity);
    // Tolerant: a tolerance above ten times the absolute resolution.
    const double kTolerant = KERNEL_CurrentResolutions().absolute * 10;
    auto show = [&](ENTITY* item) {
        if (!highlight)
            return;
        if (ENT_Hooks().penDrawMode)
            ENT_Hooks().penDrawMode(1, 2, 1);
        GEOM_SetColor(4);
        DisplayEntity(item, nullptr);
        if (ENT_Hooks().penDrawMode)
            ENT_Hooks().penDrawMode(1, 1, 1);
        GEOM_SetColor(0);
    };
    std::vector<EDGE*> edgeList;
    api_get_edges(body, edgeList);
    for (EDGE* edge : edgeList)
        if (BRep_Tool::Tolerance(TopoDS::Edge(KERNEL_SubShape(edge))) > kTolerant) {
            edges++;
            show(edge);
        }
    std::vector<VERTEX*> vertexList;
    api_get_vertices(body, vertexList);
    for (VERTEX* vertex : vertexList)
        if (BRep_Tool::Tolerance(TopoDS::Vertex(KERNEL_SubShape(vertex))) > kTolerant) {
            vertices++;
            show(vertex);
        }
    return edges != 0 || vertices != 0 ? 1 : 0;
}

int healer_callback_function()
{
    KERNEL_HealerState& state = KERNEL_Healer();
    uint32_t now = ticks();
    if (now - state.startTicks > 10) {
        if (KERNEL_Upcalls().showBusy)
            KERNEL_Upcalls().showBusy();
        state.startTicks = now;
    }
    return 0;
}

namespace {

bool fixBadEdgesHook(EntData* object, double tolerance) { return GEI_FixBadEdges(object, tolerance) != 0; }
bool repairBodyHook(EntData* object) { return GEI_RepairBody(object) != 0; }

}  // namespace

void KERNELOPS_InstallHooks()
{
    ValidationHooks& hooks = VALOBJ_Hooks();
    hooks.fixBadEdges = fixBadEdgesHook;
    hooks.repairBody = repairBodyHook;
    ENT_Hooks().copyBodyTransformed = &GEI_CopyEntityTransformed;
}
