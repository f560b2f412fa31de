// Uniting, subtracting and intersecting solids and sheets: the union,
// subtract and intersect features, the shave, the split of a solid by a
// solid or a surface, the cells of a non-regularised combination and the
// plain combination of two bodies.
//
// OCCT's booleans leave their arguments as they are (they run
// non-destructive here), so the inputs are read where they stand rather
// than copied first: the result is always a new shape, and a failure
// leaves every entity's body and ids untouched. The result keeps the ids
// of the target's faces and edges through the boolean's history; faces the
// tools bring are new and take fresh ids when the body is handed over.
#include <BOPAlgo_CellsBuilder.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/globals.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "kernel/curve_geometry.h"
#include "kernel/operation_shapes.h"

namespace {

// A null globals counts as not aborted, so the callers can ask this at any moment, even before the
// globals are set up.
bool userAborted() { return globals != nullptr && globals->errorCode == 333; }

// Writes slot 0 of the feature's values through a hook. With no entity or no hook installed the
// call does nothing, so the solid work does not depend on the feature layer being present.
void setFirstValue(EntData* solid, short value)
{
    if (solid && KERNEL_FeatureFields().setValue)
        KERNEL_FeatureFields().setValue(solid, 0, value);
}

bool isSurfaceTool(const EntData* tool) { return tool && tool->m_flags.type == ENT_FREEFORM_SURFACE; }

// The shape a tool takes part with: a surface's sheet the way its
// direction-reversed flag turns it (its faces one-sided from then on).
TopoDS_Shape toolShape(const EntData* tool, const BODY* body)
{
    // The shape is a local handle: Reverse flips the orientation of this handle alone, so the
    // tool's own body keeps its direction for later users. A tool without a surface block takes
    // part as it stands.
    TopoDS_Shape shape = KERNEL_Shape(body);
    if (isSurfaceTool(tool) && KERNEL_FeatureFields().surfaceBlock) {
        KernelSurfaceBlock* block = KERNEL_FeatureFields().surfaceBlock(const_cast<EntData*>(tool));
        if (block && block->reversed)
            shape.Reverse();
    }
    return shape;
}

// Replaces the work body's shape by a boolean's result, carrying the ids.
void takeResult(BODY* work, BRepAlgoAPI_BooleanOperation& op)
{
    // The attributes are computed as an argument, so they are read while the work body still holds
    // the shape from before the boolean. Replacing the shape first would leave nothing for the
    // history to map from.
    KERNEL_ReplaceShape(work, op.Shape(), KERNEL_CarryAttributes(work, op.Shape(), op.History(), false));
}

// A point well inside a face and the face's outward normal there (as the
// face lies in its shell); false when none could be found.
bool facePointNormal(const TopoDS_Face& face, gp_Pnt& point, gp_Vec& normal)
{
    // The samples are the centres of an n by n grid, never the border of the parameter box: n = 1
    // gives 0.5, n = 3 gives 1/6, 1/2 and 5/6. At most 1 + 9 + 25 + 81 = 116 points are tried.
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    double tol = BRep_Tool::Tolerance(face);
    // The middle first, then a widening grid of the parameter box.
    for (int n : {1, 3, 5, 9})
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++) {
                double u = u0 + (u1 - u0) * (i + 0.5) / n, v = v0 + (v1 - v0) * (j + 0.5) / n;
                BRepClass_FaceClassifier classifier(face, gp_Pnt2d(u, v), tol);
                // Being inside the parameter box is not enough, since a hole or a slanted trim may
                // cover the sample. A point where the surface has no usable normal is passed over
                // as well, and the search goes on.
                if (classifier.State() == TopAbs_IN && KERNEL_FaceNormalAt(face, u, v, point, normal))
                    return true;
            }
    return false;
}

// The normal of the sheet's face at the foot of the point, as the face looks.
bool sheetNormalAt(const TopoDS_Face& face, const gp_Pnt& point, gp_Vec& normal)
{
    // The foot is sought on the untrimmed surface, so a point slightly outside the face's edges
    // still gets an answer. The face itself is needed later for its orientation, which the bare
    // surface does not carry.
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (surface.IsNull())
        return false;
    GeomAPI_ProjectPointOnSurf foot(point, surface);
    // Asking for the nearest parameters without a solution would throw, so a point with no foot is
    // reported as false instead.
    if (foot.NbPoints() == 0)
        return false;
    double u, v;
    foot.LowerDistanceParameters(u, v);
    gp_Pnt p;
    return KERNEL_FaceNormalAt(face, u, v, p, normal);
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared shape work

bool KERNEL_FaceNormalAt(const TopoDS_Face& face, double u, double v, gp_Pnt& point, gp_Vec& normal)
{
    // Unrestricted: the evaluation needs no parameter box, whose making walks
    // every edge of the face.
    BRepAdaptor_Surface surface(face, Standard_False);
    gp_Vec du, dv;
    surface.D1(u, v, point, du, dv);
    normal = du.Crossed(dv);
    // The cross product vanishes where the derivatives are parallel or one of them is zero, as at
    // a sphere's pole. The test must come before Normalize, which cannot work on a zero vector.
    // The point has been written by then even though the answer is false.
    if (normal.Magnitude() < 1e-14)
        return false;
    normal.Normalize();
    // The cross product follows the surface's parametrisation alone. A reversed face looks the
    // other way, and flipping here is what makes the normal outward for a face of a solid.
    if (face.Orientation() == TopAbs_REVERSED)
        normal.Reverse();
    return true;
}

// Keeps the lumps whose distance to the other shape is at most the tolerance, the limit itself
// included. A lump whose distance cannot be computed is left out. No match gives a null shape, one
// match gives the lump itself, and several give a compound, so callers must test for null.
TopoDS_Shape KERNEL_LumpsNear(const TopoDS_Shape& shape, const TopoDS_Shape& near, double tolerance)
{
    BRep_Builder builder;
    TopoDS_Compound kept;
    builder.MakeCompound(kept);
    int count = 0;
    TopoDS_Shape last;
    for (const TopoDS_Shape& lump : KERNEL_Lumps(shape)) {
        BRepExtrema_DistShapeShape distance(lump, near);
        if (!distance.IsDone() || distance.Value() > tolerance)
            continue;
        builder.Add(kept, lump);
        last = lump;
        count++;
    }
    return count == 0 ? TopoDS_Shape() : count == 1 ? last : TopoDS_Shape(kept);
}

// Makes a second body from the same base shape, transform and attributes. The attributes are
// assigned into the new body, so a feature can rework them without touching the source. The caller
// owns the returned body and has to hand it on or delete it.
BODY* KERNEL_ShareBody(const BODY* body)
{
    const BODY::Data& d = body->data();
    BODY* made = KERNEL_MakeBody(d.base);
    made->data().trsf = d.trsf;
    made->data().attributes = d.attributes;
    made->data().bodyAttributes = d.bodyAttributes;
    return made;
}

// Lets a rebuilt feature keep the ids of its previous body where the new one has none. It reads
// the result entity's present body, so it must run before the new body is assigned. If the result
// has no body yet, or its body is the source itself, there is nothing to inherit.
void KERNEL_SettleIds(BODY* work, EntData* result, const BODY* source)
{
    BODY* old = KERNEL_EntityBody(result);
    if (old != nullptr && old != source) {
        KERNEL_Bracket([&] {
            AttributeMap& mine = work->data().attributes;
            std::vector<long> used;
            for (const auto& [key, attr] : mine)
                if (attr.id != -1)
                    used.push_back(attr.id);
            // The binary search below relies on this order.
            std::sort(used.begin(), used.end());
            for (auto& [key, attr] : KERNEL_CarryAttributes(old, work->data().base, Handle(BRepTools_History)())) {
                // An id already present in the new body wins, so the old one is not given out a
                // second time. If the work holds 3 and 7 and the old body offers 7 and 9, then 7
                // is skipped and 9 goes to its key, provided that key has no id yet (-1).
                if (attr.id == -1 || std::binary_search(used.begin(), used.end(), attr.id))
                    continue;
                TopoAttributes& target = mine[key];
                if (target.id == -1)
                    target.id = attr.id;
            }
        });
    }
    // Runs in both cases and after the inheritance, because the old ids can only be placed on
    // entries that still hold -1.
    GEI_SetEdgeFaceID(work, 0);
}

void KERNEL_RunBoolean(BRepAlgoAPI_BooleanOperation& op, const TopoDS_Shape& object, const TopoDS_Shape& tool)
{
    TopTools_ListOfShape objects, tools;
    objects.Append(object);
    tools.Append(tool);
    KERNEL_RunBoolean(op, objects, tools);
}

// Failure is reported by throwing, so the call belongs inside a KERNEL_Bracket or an operation's
// Step, which turns the exception into an outcome. The operation object stays with the caller, who
// reads its shape and history afterwards.
void KERNEL_RunBoolean(BRepAlgoAPI_BooleanOperation& op, const TopTools_ListOfShape& objects,
                       const TopTools_ListOfShape& tools, double fuzz)
{
    op.SetArguments(objects);
    op.SetTools(tools);
    op.SetNonDestructive(Standard_True);
    // A fuzzy value is set only if the current resolution is coarser than the standard one or the
    // caller asks for it; otherwise OCCT's own default holds. The larger wish wins: with fuzz
    // 0.001 and a coarsened resolution of 0.01 the boolean runs at 0.01.
    double absolute = KERNEL_CurrentResolutions().absolute;
    if (absolute > KERNEL_Resolutions::kAbsolute || fuzz > 0)
        op.SetFuzzyValue(std::max(fuzz, absolute > KERNEL_Resolutions::kAbsolute ? absolute : 0.0));
    op.Build(KERNEL_Progress());
    if (!op.IsDone() || op.HasErrors())
        throw Standard_Failure("the boolean failed");
}

// Cuts the blank into pieces along the sheet and drops those lying behind it, so the sheet's
// orientation decides which side goes: a reversed sheet removes the opposite one. The blank is
// replaced in the last statement, so a throw on the way leaves it as it was. Callers need a
// bracket around it.
void KERNEL_SubtractSheet(BODY* blank, const TopoDS_Shape& sheet)
{
    TopoDS_Shape shape = KERNEL_Shape(blank);
    BRepAlgoAPI_Splitter splitter;
    TopTools_ListOfShape objects, tools;
    objects.Append(shape);
    tools.Append(sheet);
    splitter.SetArguments(objects);
    splitter.SetTools(tools);
    splitter.SetNonDestructive(Standard_True);
    double absolute = KERNEL_CurrentResolutions().absolute;
    if (absolute > KERNEL_Resolutions::kAbsolute)
        splitter.SetFuzzyValue(absolute);
    splitter.Build(KERNEL_Progress());
    if (!splitter.IsDone() || splitter.HasErrors())
        throw Standard_Failure("the sheet does not cut the body");

    // The images of the sheet's faces in the pieces, with the face they came from.
    std::vector<std::pair<TopoDS_Shape, TopoDS_Face>> onSheet;
    TopTools_IndexedMapOfShape sheetFaces;
    // The explorer behind this map combines the sheet's orientation with that of its faces, so
    // reversing the sheet as a whole turns the normals compared below.
    TopExp::MapShapes(sheet, TopAbs_FACE, sheetFaces);
    for (int i = 1; i <= sheetFaces.Extent(); i++) {
        const TopoDS_Face& face = TopoDS::Face(sheetFaces(i));
        const TopTools_ListOfShape& images = splitter.Modified(face);
        // No image means that the splitter passed the face on unchanged, so it may appear in the
        // pieces as itself. If it vanished instead, the extra entry matches nothing.
        if (images.IsEmpty())
            onSheet.emplace_back(face, face);
        for (const TopoDS_Shape& image : images)
            onSheet.emplace_back(image, face);
    }
    BRep_Builder builder;
    TopoDS_Compound kept;
    builder.MakeCompound(kept);
    int pieces = 0, keptCount = 0;
    TopoDS_Shape last;
    for (const TopoDS_Shape& piece : KERNEL_Lumps(splitter.Shape())) {
        pieces++;
        // A piece whose faces on the sheet look the way the sheet does lies
        // behind it, inside the half the sheet stands for: it goes.
        int behind = 0;
        // Each face on the sheet casts a vote. With the sheet looking along +z, the lower piece's
        // cut face has its outward normal along +z, so the product is positive and the piece goes;
        // the upper piece's normal is -z, which gives -1, and it stays. A sum over the faces
        // settles pieces that touch the sheet in several places.
        for (TopExp_Explorer ex(piece, TopAbs_FACE); ex.More(); ex.Next()) {
            const TopoDS_Face& face = TopoDS::Face(ex.Current());
            for (const auto& [image, source] : onSheet) {
                // IsSame ignores orientation, which is needed here: the two pieces on either side
                // share one cut face and use it in opposite directions.
                if (!image.IsSame(face))
                    continue;
                gp_Pnt p;
                gp_Vec n, s;
                if (facePointNormal(face, p, n) && sheetNormalAt(source, p, s))
                    behind += n.Dot(s) > 0 ? 1 : -1;
                break;
            }
        }
        // Zero counts as kept, so a piece that does not touch the sheet, or whose normals could
        // not be found, survives.
        if (behind > 0)
            continue;
        builder.Add(kept, piece);
        keptCount++;
        last = piece;
    }
    (void)pieces;
    // A lone piece is stored without a compound around it. If every piece was behind the sheet the
    // result is an empty compound, which is not treated as a failure.
    TopoDS_Shape result = keptCount == 1 ? last : TopoDS_Shape(kept);
    KERNEL_ReplaceShape(blank, result, KERNEL_CarryAttributes(blank, result, splitter.History()));
}

// Scales about the origin of the coordinates, not the body's centre, so a distant body moves as
// well. Bodies that take part together must therefore all be scaled by the same factor, and the
// inverse factor brings the result back into place.
void ApplyScale(BODY* body, double factor)
{
    if (body == nullptr)
        return;
    KERNEL_Bracket([&] {
        gp_Trsf scale;
        scale.SetScale(gp_Pnt(0, 0, 0), factor);
        // The last argument asks for a copy of the geometry. Working copies made by
        // KERNEL_ShareBody start from the same base shape as their source, which has to keep its
        // size.
        BRepBuilderAPI_Transform transform(KERNEL_Shape(body), scale, Standard_True);
        KERNEL_StorePlaneCurves(transform.Shape());
        KERNEL_ReplaceShape(body, transform.Shape(), KERNEL_CarryAttributes(body, transform.Shape(), transform));
    });
}

// ---------------------------------------------------------------------------
// Union and subtraction

short GEI_UnionSolid(EntData* target, const qozList* tools, EntData* result)
{
    // Joins the tools to the target one after another. Without a target the first tool takes that
    // role and its ids are the ones that carry through.
    if (tools == nullptr)
        return 0;
    long first = 0;
    if (target == nullptr) {
        target = static_cast<EntData*>(tools->Data(0));
        first = 1;
    }
    BODY* source = KERNEL_EntityBody(target);
    if (source == nullptr || tools->Count() <= first)
        return 0;
    // The tools are all looked up before the operation starts, so one without a body refuses the
    // union before the result has been changed.
    std::vector<std::pair<EntData*, BODY*>> toolBodies;
    for (long i = first; i < tools->Count(); i++) {
        EntData* tool = static_cast<EntData*>(tools->Data(i));
        BODY* body = KERNEL_EntityBody(tool);
        if (body == nullptr)
            return 0;
        toolBodies.emplace_back(tool, body);
    }
    KERNEL_Operation op(result);
    BODY* work = op.Own(KERNEL_ShareBody(source));
    setFirstValue(result, 1);
    for (const auto& [tool, body] : toolBodies) {
        TopoDS_Shape toolShapeNow = toolShape(tool, body);
        // The lambda reads the work body's shape afresh on each run, and takeResult is reached
        // only after a successful boolean. A retry therefore starts from the union of the tools
        // joined so far, not from a half-made one.
        auto unite = [&] {
            BRepAlgoAPI_Fuse fuse;
            KERNEL_RunBoolean(fuse, KERNEL_Shape(work), toolShapeNow);
            takeResult(work, fuse);
        };
        if (op.Step(unite))
            continue;
        // An abort by the user must not be mistaken for a geometric failure, or the coarser
        // attempts would keep on running after the cancel.
        if (op.Aborted())
            return 0;
        // Coarser, then coarser still: a fuzzy union moves nothing, where
        // growing the tool about the origin would shift a distant tool.
        op.ClearFailure();
        if (op.TolerantStep(unite, kKernelCoarseResolution))
            continue;
        if (op.Aborted())
            return 0;
        op.ClearFailure();
        // The guard lives until the end of this pass of the loop, so the coarsest resolution
        // applies to this one tool and the next begins with the ordinary attempt again.
        KERNEL_ResolutionGuard coarsest(kKernelCoarsestResolution);
        if (!op.Step(unite))
            return op.Finish(nullptr);
    }
    KERNEL_SettleIds(work, result, source);
    return op.Finish(work);
}

// Works on private copies of the blank and the tools, optionally scaled, and hands the blank over
// once all the cuts have succeeded. An early return drops the copies and leaves the result's body
// alone, so the caller can try again with another scale. Missing input comes back as
// KERR_EXCEPTION.
outcome DoSubtract(const EntData* target, const qozList* tools, EntData* result, double scale)
{
    outcome failed{KERR_EXCEPTION, {}};
    BODY* source = KERNEL_EntityBody(target);
    if (source == nullptr || tools == nullptr)
        return failed;
    // A list that leads with the target itself must not cut the target from itself.
    // GEI_SubtractSolid relies on this when it is given no target and takes the first entry as the
    // blank.
    long first = target == static_cast<const EntData*>(tools->Data(0)) ? 1 : 0;
    std::vector<std::unique_ptr<BODY>> toolBodies;
    std::vector<EntData*> toolEntities;
    for (long i = first; i < tools->Count(); i++) {
        EntData* tool = static_cast<EntData*>(tools->Data(i));
        BODY* body = KERNEL_EntityBody(tool);
        if (body == nullptr)
            return failed;
        toolBodies.emplace_back(KERNEL_ShareBody(body));
        toolEntities.push_back(tool);
    }
    std::unique_ptr<BODY> work(KERNEL_ShareBody(source));
    if (scale != 1.0)
        ApplyScale(work.get(), scale);
    setFirstValue(result, 1);
    outcome last;
    for (size_t i = 0; i < toolBodies.size(); i++) {
        BODY* tool = toolBodies[i].get();
        if (scale != 1.0)
            ApplyScale(tool, scale);
        TopoDS_Shape cutter = toolShape(toolEntities[i], tool);
        bool sheet = isSurfaceTool(toolEntities[i]) || KERNEL_IsSheet(tool);
        last = KERNEL_Bracket([&] {
            // Only a blank that is not a sheet has two sides to choose between, so only there does
            // a sheet tool remove the half behind it. A sheet blank goes through the ordinary cut,
            // whatever the tool is.
            if (sheet && !KERNEL_IsSheet(work.get())) {
                KERNEL_SubtractSheet(work.get(), cutter);
                return;
            }
            BRepAlgoAPI_Cut cut;
            KERNEL_RunBoolean(cut, KERNEL_Shape(work.get()), cutter);
            takeResult(work.get(), cut);
        });
        if (!last.ok())
            return last;
    }
    // The inverse factor restores the size: a length of 200 is cut at 20 with scale 0.1 and
    // multiplied by 10 here. It has to precede the settling of ids and the hand-over, which expect
    // the body at its true size.
    if (scale != 1.0) {
        ApplyScale(work.get(), 1.0 / scale);
        GEI_MakeTolerant(work.get());
    }
    KERNEL_SettleIds(work.get(), result, source);
    // release gives up ownership at the hand-over; a body still held by the pointer would be
    // deleted at the end of the function.
    GEI_AssignBody(result, work.release(), 0);
    return last;
}

// Tries the cut at true size and then once more at a tenth of it. The error of the first attempt
// is not shown, since the second may still succeed; only the second one's is reported.
short GEI_SubtractSolid(EntData* target, const qozList* tools, EntData* result)
{
    if (tools == nullptr)
        return 0;
    EntData* blank = target;
    if (blank == nullptr) {
        if (tools->Count() < 2)
            return 0;
        blank = static_cast<EntData*>(tools->Data(0));
    } else if (tools->Count() < 1) {
        return 0;
    }
    outcome first = DoSubtract(blank, tools, result, 1.0);
    if (first.ok())
        return 1;
    // An interruption is the user's wish, so it neither starts the second attempt nor produces a
    // message.
    if (first.err == KERR_INTERRUPTED || userAborted())
        return 0;
    // At a tenth of the size a gap of 0.005 shrinks to 0.0005 while the resolution used by the
    // boolean stays the same, so near misses are closed more readily.
    outcome second = DoSubtract(blank, tools, result, 0.1);
    if (second.ok())
        return 1;
    if (second.err != KERR_INTERRUPTED && !userAborted())
        ReportError(second, blank, nullptr);
    return 0;
}

// ---------------------------------------------------------------------------
// Intersection and combination

short GEI_IntersectSolid(const EntData* a, const EntData* b, EntData* result, short report)
{
    BODY* bodyA = KERNEL_EntityBody(a);
    BODY* bodyB = KERNEL_EntityBody(b);
    if (bodyA == nullptr || bodyB == nullptr)
        return 0;
    KERNEL_Operation op(result, nullptr, true);
    // The work starts from b, so the common part carries b's ids, and the faces that come from a
    // are the new ones.
    BODY* work = op.Own(KERNEL_ShareBody(bodyB));
    TopoDS_Shape other = KERNEL_Shape(bodyA);
    bool shared = false;
    auto intersect = [&] {
        BRepAlgoAPI_Common common;
        KERNEL_RunBoolean(common, KERNEL_Shape(work), other);
        // Solids that merely touch can have a common part without any faces, so the presence of a
        // shape alone does not prove an overlap.
        shared = TopExp_Explorer(common.Shape(), TopAbs_FACE).More();
        takeResult(work, common);
    };
    if (!op.Step(intersect) && !op.Aborted()) {
        op.ClearFailure();
        op.TolerantStep(intersect, kKernelCoarseResolution);
    }
    // A common part with faces is interference already; otherwise the
    // solids may still touch, which the section of their boundaries tells.
    const bool interfere = (shared && !op.Failed()) || ObjectsInterfere(bodyA, bodyB) > 0;
    setFirstValue(result, interfere ? 1 : 0);
    // With reporting off, a failure is told by the return value alone: 0 for an abort, -1 for
    // anything else. Otherwise Finish decides what is returned and shown.
    if (op.Failed() && !report)
        return op.Aborted() ? 0 : -1;
    if (!op.Failed())
        KERNEL_SettleIds(work, result, bodyB);
    return op.Finish(work);
}

// Puts both bodies side by side in one compound without any boolean: overlapping parts stay
// overlapped and no faces are split or merged.
short GEI_CombineBodies(const EntData* a, const EntData* b, EntData* result)
{
    BODY* bodyA = KERNEL_EntityBody(a);
    BODY* bodyB = KERNEL_EntityBody(b);
    if (bodyA == nullptr || bodyB == nullptr || result == nullptr)
        return 0;
    BODY* combined = nullptr;
    outcome done = KERNEL_Bracket([&] {
        BRep_Builder builder;
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        TopoDS_Shape sa = KERNEL_Shape(bodyA), sb = KERNEL_Shape(bodyB);
        builder.Add(compound, sa);
        builder.Add(compound, sb);
        AttributeMap attributes = KERNEL_CarryAttributes(bodyA, compound, Handle(BRepTools_History)());
        // No history is passed because the shapes enter the compound unchanged. Where both bodies
        // have an entry for the same key, the one from a stays.
        for (auto& [key, attr] : KERNEL_CarryAttributes(bodyB, compound, Handle(BRepTools_History)()))
            attributes.try_emplace(key, attr);
        combined = KERNEL_MakeBody(compound);
        combined->data().attributes = std::move(attributes);
    });
    if (!done.ok() || combined == nullptr) {
        delete combined;
        return 0;
    }
    GEI_AssignBody(result, combined, 0);
    return 1;
}

// ---------------------------------------------------------------------------
// Cells and splits by a solid

short GEI_NonRegBoolean(EntData* a, EntData* b, short keepOfA, qozList* cells, outcome& result)
{
    // A missing body or list returns before the outcome is written, so callers see the value they
    // passed in.
    BODY* bodyA = KERNEL_EntityBody(a);
    BODY* bodyB = KERNEL_EntityBody(b);
    if (bodyA == nullptr || bodyB == nullptr || cells == nullptr)
        return 0;
    // The cells are gathered here and reach the caller's list only when all are made. On failure
    // they are deleted and the list stays as it was.
    std::vector<BODY*> made;
    result = KERNEL_Bracket([&] {
        TopoDS_Shape sa = KERNEL_Shape(bodyA), sb = KERNEL_Shape(bodyB);
        BOPAlgo_CellsBuilder builder;
        builder.AddArgument(sa);
        builder.AddArgument(sb);
        builder.SetNonDestructive(Standard_True);
        double absolute = KERNEL_CurrentResolutions().absolute;
        if (absolute > KERNEL_Resolutions::kAbsolute)
            builder.SetFuzzyValue(absolute);
        builder.Perform(KERNEL_Progress());
        if (builder.HasErrors())
            throw Standard_Failure("the cells could not be made");
        Handle(BRepTools_History) history = builder.History();
        // Two solids that partly overlap give three cells: a without b, the common part and b
        // without a. With keepOfA set the last one is left out.
        for (const TopoDS_Shape& cell : KERNEL_Lumps(builder.GetAllParts())) {
            if (keepOfA) {
                // Only the cells inside a: a point just within the cell,
                // behind one of its faces, lies inside a's body.
                bool inside = false;
                for (TopExp_Explorer ex(cell, TopAbs_FACE); ex.More(); ex.Next()) {
                    gp_Pnt p;
                    gp_Vec n;
                    if (!facePointNormal(TopoDS::Face(ex.Current()), p, n))
                        continue;
                    Bnd_Box box;
                    BRepBndLib::Add(cell, box);
                    // The step follows the cell's size, so a cell with a diagonal of 10 is probed
                    // 0.001 below its face. A fixed step could pass right through a small cell or
                    // stay within the tolerance of a large one.
                    double step = 1e-4 * std::sqrt(box.SquareExtent());
                    BRepClass3d_SolidClassifier classifier(sa, p.Translated(-n * step), 1e-7);
                    inside = classifier.State() == TopAbs_IN;
                    // One usable face is enough, since the boundaries of a have already cut the
                    // cells and none lies partly inside and partly outside it. A cell without a
                    // usable face counts as outside.
                    break;
                }
                if (!inside)
                    continue;
            }
            BODY* body = KERNEL_MakeBody(cell);
            AttributeMap attributes = KERNEL_CarryAttributes(bodyA, cell, history);
            for (auto& [key, attr] : KERNEL_CarryAttributes(bodyB, cell, history)) {
                // A face common to both bodies has an entry from each. The one from a has
                // priority, and b's id fills in only where a has none.
                auto it = attributes.find(key);
                if (it == attributes.end())
                    attributes.emplace(key, attr);
                else if (it->second.id == -1)
                    it->second.id = attr.id;
            }
            body->data().attributes = std::move(attributes);
            made.push_back(body);
        }
    });
    if (!result.ok()) {
        for (BODY* body : made)
            api_del_entity(body);
        return 0;
    }
    // From here the bodies belong to whoever holds the list; the shave, for one, assigns a single
    // cell and deletes the rest.
    for (BODY* body : made)
        cells->Add(body);
    return 1;
}

// Tries the cells first and falls back on three separate booleans if they cannot be made.
short GEI_SolidSplitSolid(EntData* solid, EntData* cutter, short keepOfA, qozList* pieces)
{
    outcome cellsResult;
    if (GEI_NonRegBoolean(solid, cutter, keepOfA, pieces, cellsResult))
        return 1;
    if (userAborted() || cellsResult.err == KERR_INTERRUPTED)
        return 0;
    BODY* s = KERNEL_EntityBody(solid);
    BODY* c = KERNEL_EntityBody(cutter);
    if (s == nullptr || c == nullptr || pieces == nullptr)
        return 0;
    std::unique_ptr<BODY> minus(KERNEL_ShareBody(s)), common(KERNEL_ShareBody(c)), rest(KERNEL_ShareBody(c));
    TopoDS_Shape ss = KERNEL_Shape(s), cs = KERNEL_Shape(c);
    // Each of the three booleans starts from the original shapes, not from the result of the one
    // before. Nothing enters the list until all have succeeded, so a failure in the third leaves
    // no stray pieces from the first two.
    outcome chain = KERNEL_Bracket([&] {
        BRepAlgoAPI_Cut cut;
        KERNEL_RunBoolean(cut, ss, cs);
        takeResult(minus.get(), cut);
        BRepAlgoAPI_Common both;
        KERNEL_RunBoolean(both, cs, ss);
        takeResult(common.get(), both);
        BRepAlgoAPI_Cut other;
        KERNEL_RunBoolean(other, cs, ss);
        takeResult(rest.get(), other);
    });
    if (!chain.ok()) {
        if (chain.err != KERR_INTERRUPTED)
            ReportError(chain, nullptr, nullptr);
        return 0;
    }
    for (std::unique_ptr<BODY>* body : {&minus, &common, &rest})
        SeparateAndAdd(body->get(), pieces);
    return static_cast<short>(pieces->Count());
}

// ---------------------------------------------------------------------------
// Split by a surface and the shave

short SubtractSurf(BODY* blank, EntData* surface, short side)
{
    BODY* sheet = KERNEL_EntityBody(surface);
    if (blank == nullptr || sheet == nullptr)
        return 0;
    outcome done = KERNEL_Bracket([&] {
        TopoDS_Shape cutter = KERNEL_Shape(sheet);
        // Side 2 turns a local handle of the sheet, which makes KERNEL_SubtractSheet drop the
        // opposite half. The surface entity keeps its direction.
        if (side == 2)
            cutter.Reverse();
        KERNEL_SubtractSheet(blank, cutter);
    });
    if (!done.ok()) {
        ReportError(done, nullptr, nullptr);
        return 0;
    }
    return 1;
}

short GEI_SolidSplitSurface(EntData* solid, EntData* surface, qozList* pieces)
{
    BODY* source = KERNEL_EntityBody(solid);
    if (source == nullptr || pieces == nullptr)
        return 0;
    // The same source is cut twice, once from each side, and the two remainders together form the
    // split. Both cuts must succeed before any piece is handed out.
    std::unique_ptr<BODY> a(KERNEL_ShareBody(source)), b(KERNEL_ShareBody(source));
    if (!SubtractSurf(a.get(), surface, 1) || !SubtractSurf(b.get(), surface, 2))
        return 0;
    for (std::unique_ptr<BODY>* body : {&a, &b}) {
        std::vector<BODY*> lumps;
        outcome separated = api_separate_body(body->get(), lumps);
        if (!separated.ok()) {
            ReportError(separated, solid, nullptr);
            return 0;
        }
        for (BODY* lump : lumps)
            pieces->Add(lump);
    }
    return 1;
}

// Cuts the target by a solid, a line, a plane or a surface. A solid yields cells, of which the one
// nearest to the picked point becomes the result; the other kinds are first turned into a sheet,
// and KERNEL_SubtractSheet then removes one side.
short GEI_SolidShave(EntData* target, EntData* tool, EntData* result)
{
    BODY* source = KERNEL_EntityBody(target);
    if (source == nullptr || tool == nullptr || result == nullptr)
        return 0;
    KernelFeatureFields& fields = KERNEL_FeatureFields();
    Pt3D xAxis(1, 0, 0), yAxis(0, 1, 0);
    if (fields.frame)
        fields.frame(result, &xAxis, &yAxis);
    gp_Vec direction = KERNEL_Vec(xAxis);
    // A direction of zero length cannot be normalised, so the shave is refused before anything is
    // built.
    if (direction.Magnitude() < 1e-12)
        return 0;
    direction.Normalize();
    Bnd_Box targetBox;
    BRepBndLib::Add(KERNEL_Shape(source), targetBox);
    double targetSize = targetBox.IsVoid() ? 0.0 : std::sqrt(targetBox.SquareExtent());

    EntType kind = tool->ClassType();
    if (kind == ENT_SOLID) {
        qozList cells;
        outcome cellResult;
        if (!GEI_NonRegBoolean(target, tool, 0, &cells, cellResult) || cells.Count() == 0) {
            // The cells may have been computed without error and still be none at all. The outcome
            // is then a success, so a failure is put in its place for the message.
            if (cellResult.err != KERR_INTERRUPTED)
                ReportError(cellResult.ok() ? outcome{KERR_NOT_DONE, {}} : cellResult, nullptr, nullptr);
            return 0;
        }
        Pt3D pick(fields.parameter ? fields.parameter(result, 0) : 0.0,
                  fields.parameter ? fields.parameter(result, 1) : 0.0,
                  fields.parameter ? fields.parameter(result, 2) : 0.0);
        BODY* nearest = nullptr;
        // This is also a limit: a cell farther away than 1e8 is not chosen. The comparison is
        // strict, so of two equally near cells the first in the list wins.
        double best = 1e8;
        for (long i = 0; i < cells.Count(); i++) {
            BODY* cell = static_cast<BODY*>(cells.Data(i));
            Pt3D closest;
            double u = 0, v = 0;
            long id = -1;
            if (!GEI_FindClosestToBody(cell, pick, &closest, &u, &v, &id))
                continue;
            double d = KERNEL_Pnt(closest).Distance(KERNEL_Pnt(pick));
            if (d < best) {
                best = d;
                nearest = cell;
            }
        }
        // The cells were handed over by the list, so the losers have to be deleted here. If no
        // cell qualified, this clears all of them before the error is reported.
        for (long i = 0; i < cells.Count(); i++)
            if (cells.Data(i) != nearest)
                api_del_entity(static_cast<BODY*>(cells.Data(i)));
        if (nearest == nullptr) {
            ReportError(outcome{KERR_NOT_DONE, {}}, nullptr, nullptr);
            return 0;
        }
        GEI_AssignBody(result, nearest, 0);
        return 1;
    }

    // The cutting sheet, large enough to cross the target whatever its size.
    TopoDS_Shape sheet;
    if (kind == static_cast<EntType>(1) || kind == ENT_GROUP) {
        BODY* wire = nullptr;
        if (!GEI_QOZToWire(tool, &wire) || wire == nullptr)
            return 0;
        std::unique_ptr<BODY> owned(wire);
        outcome swept = KERNEL_Bracket([&] {
            TopoDS_Shape wireShape = KERNEL_Shape(wire);
            Bnd_Box toolBox;
            BRepBndLib::Add(wireShape, toolBox);
            // Used only when one of the boxes is empty; otherwise it is replaced, not kept as a
            // minimum.
            double length = 50.0;
            if (!targetBox.IsVoid() && !toolBox.IsVoid()) {
                double x0, y0, z0, x1, y1, z1, a0, b0, c0, a1, b1, c1;
                toolBox.Get(x0, y0, z0, x1, y1, z1);
                targetBox.Get(a0, b0, c0, a1, b1, c1);
                // For a target box from 0 to 100 on each axis and a small flat line starting at
                // the origin, the corner distance is about 173.2, and the sheet runs from -173.2
                // to +173.2 along the direction.
                length = std::max({gp_Pnt(x0, y0, z0).Distance(gp_Pnt(a1, b1, c1)), targetSize,
                                   std::sqrt(toolBox.SquareExtent())});
            }
            gp_Trsf back;
            back.SetTranslation(-direction * length);
            BRepPrimAPI_MakePrism prism(wireShape.Moved(TopLoc_Location(back)), direction * (2 * length));
            prism.Build();
            if (!prism.IsDone())
                throw Standard_Failure("the line could not be swept");
            sheet = prism.Shape();
        });
        if (!swept.ok())
            return 0;
    } else if (kind == ENT_SURFACE) {
        // A plane takes part as a disk that spans the target, not one of a
        // fixed size that a large target would reach past.
        Pt3D point, normal;
        if (!fields.planeData || !fields.planeData(tool, &point, &normal))
            return 0;
        outcome made = KERNEL_Bracket([&] {
            gp_Vec n = KERNEL_Vec(normal);
            // With a target diagonal of 500 and a plane point 100 from the box's corner, the
            // radius is 2 * (500 + 100) = 1200; small targets get 300. The face is a square
            // reaching that far to each side of the point.
            double radius = std::max(300.0, 2.0 * (targetSize + KERNEL_Pnt(point).Distance(targetBox.IsVoid()
                                                                                                ? KERNEL_Pnt(point)
                                                                                                : targetBox.CornerMin())));
            gp_Pln plane(KERNEL_Pnt(point), gp_Dir(n));
            sheet = BRepBuilderAPI_MakeFace(plane, -radius, radius, -radius, radius).Shape();
            // Reversing makes the material on the side the plane's normal points to go.
            // Unreversed, the sheet would remove the side behind the normal.
            sheet.Reverse();
        });
        if (!made.ok())
            return 0;
    } else if (kind == ENT_FREEFORM_SURFACE) {
        BODY* body = KERNEL_EntityBody(tool);
        if (body == nullptr)
            return 0;
        sheet = KERNEL_Shape(body).Reversed();
    } else {
        return 0;
    }
    // The feature's value 0 swaps the side that is removed, on top of whatever direction the
    // branches above gave the sheet.
    if (fields.value && fields.value(result, 0))
        sheet.Reverse();
    KERNEL_Operation op(result);
    BODY* work = op.Own(KERNEL_ShareBody(source));
    // Ids are settled only on a successful cut, and before Finish, while the result still has its
    // earlier body to inherit from.
    if (op.Step([&] { KERNEL_SubtractSheet(work, sheet); }))
        KERNEL_SettleIds(work, result, source);
    return op.Finish(work);
}
