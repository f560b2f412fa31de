// Local face operations on a copy of the parent's body: tapering faces about
// a neutral plane, offsetting faces, and removing faces so that their
// neighbours close the gap. Each keeps the ids of the faces it changes
// through the operation's history.
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Defeaturing.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeHalfSpace.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Bnd_Box.hxx>
#include <BRepOffsetAPI_DraftAngle.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <BRepTools_ReShape.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <cmath>

#include "entities/core/entity.h"
#include "entities/core/links.h"
#include "kernel/curve_geometry.h"
#include "kernel/local_operations.h"
#include "kernel/operation_shapes.h"

// ---------------------------------------------------------------------------
// What the local operations share

bool KERNEL_FaceRecords(EntData* feature, std::vector<KernelFaceRecord>* records)
{
    records->clear();
    auto read = KERNEL_FeatureFields().faceRecords;
    return feature != nullptr && read != nullptr && read(feature, records);
}

std::vector<KernelRecordedFace> KERNEL_RecordedFaces(BODY* body, const std::vector<KernelFaceRecord>& records,
                                                     int limit)
{
    std::vector<KernelRecordedFace> found;
    for (const KernelFaceRecord& record : records) {
        if (static_cast<int>(found.size()) >= limit)
            break;
        FACE* face = ACISIdToFace(body, record.id, 0);
        if (face == nullptr)
            continue;
        TopoDS_Shape shape = KERNEL_SubShape(face);
        if (shape.IsNull() || shape.ShapeType() != TopAbs_FACE)
            continue;
        found.push_back({record, face, TopoDS::Face(shape)});
    }
    return found;
}

void KERNEL_TakeResult(BODY* body, const TopoDS_Shape& result, const Handle(BRepTools_History) & history)
{
    KERNEL_ReplaceShape(body, result, KERNEL_CarryAttributes(body, result, history));
}

void KERNEL_TakeResult(BODY* body, const TopoDS_Shape& result, BRepBuilderAPI_MakeShape& maker)
{
    KERNEL_ReplaceShape(body, result, KERNEL_CarryAttributes(body, result, maker));
}

Handle(BRepTools_History) KERNEL_OffsetHistory(const TopoDS_Shape& input, BRepOffset_MakeOffset& offset)
{
    Handle(BRepTools_History) history = new BRepTools_History;
    for (TopAbs_ShapeEnum type : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX}) {
        TopTools_IndexedMapOfShape shapes;
        TopExp::MapShapes(input, type, shapes);
        for (int i = 1; i <= shapes.Extent(); i++) {
            const TopoDS_Shape& s = shapes(i);
            if (offset.IsDeleted(s)) {
                history->Remove(s);
                continue;
            }
            for (const TopTools_ListOfShape* images : {&offset.Modified(s), &offset.Generated(s)})
                for (const TopoDS_Shape& image : *images)
                    if (image.ShapeType() == type && !image.IsSame(s))
                        history->AddModified(s, image);
        }
    }
    return history;
}

TopoDS_Shape KERNEL_SolidOf(const TopoDS_Shape& shape)
{
    if (shape.IsNull() || shape.ShapeType() == TopAbs_SOLID)
        return shape;
    TopExp_Explorer ex(shape, TopAbs_SOLID);
    if (!ex.More())
        return shape;
    TopoDS_Shape first = ex.Current();
    ex.Next();
    return ex.More() ? shape : first;
}

namespace {

constexpr double kDegrees = 0.017453292519943295;

// The value of the list's last record: the taper and the offset use it for
// every face.
double lastValue(const std::vector<KernelFaceRecord>& records) { return records.empty() ? 0.0 : records.back().value; }

void alertOpenBody()
{
    if (KERNEL_Upcalls().alert)
        KERNEL_Upcalls().alert(3, KERNEL_NumberedString(31, "Removing these faces would leave the body open, so the feature keeps its previous body."),
                               KERNEL_NumberedString(1, "Kernel error"));
}

// Removes the faces from the body in place. The neighbours are extended to
// close the gap; where they cannot, the faces are taken out all the same
// and the body is left open, for the caller's closed check to refuse.
outcome removeFaces(BODY* body, const std::vector<KernelRecordedFace>& faces)
{
    return KERNEL_Bracket([&] {
        TopoDS_Shape shape = KERNEL_Shape(body);
        BRepAlgoAPI_Defeaturing defeature;
        defeature.SetShape(shape);
        for (const KernelRecordedFace& f : faces)
            defeature.AddFaceToRemove(f.face);
        defeature.SetToFillHistory(Standard_True);
        defeature.Build();
        // A face the neighbours cannot close over is kept with a warning.
        if (defeature.IsDone() && !defeature.HasErrors() && !defeature.HasWarnings()) {
            KERNEL_TakeResult(body, KERNEL_SolidOf(defeature.Shape()), defeature.History());
            return;
        }
        Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape;
        for (const KernelRecordedFace& f : faces)
            reshape->Remove(f.face);
        TopoDS_Shape open = reshape->Apply(shape);
        KERNEL_TakeResult(body, open, reshape->History());
    });
}

}  // namespace

// ---------------------------------------------------------------------------
// Taper

short GEI_SolidTaper(EntData* parent, EntData* feature)
{
    if (parent == nullptr || feature == nullptr)
        return 0;
    KERNEL_Operation op(feature);
    KernelLocalOpData data;
    if (KERNEL_FeatureFields().localOpData)
        KERNEL_FeatureFields().localOpData(feature, &data);
    Pt3D neutral = feature->GetPts(0);
    BODY* copy = op.CopyInput(parent);
    if (copy == nullptr)
        return op.Finish(nullptr);
    std::vector<KernelFaceRecord> records;
    KERNEL_FaceRecords(feature, &records);
    double angle = lastValue(records);
    // No angle: the feature holds the parent's body as it is.
    if (std::abs(angle) < 1e-7)
        return op.Finish(copy);
    std::vector<KernelRecordedFace> faces = KERNEL_RecordedFaces(copy, records);
    if (faces.empty()) {
        op.Step(outcome{KERR_NOT_DONE, "No face of the taper lies on the body."});
        return op.Finish(nullptr, true);
    }
    op.Step([&] {
        gp_Vec n = KERNEL_Vec(data.direction);
        if (n.Magnitude() < 1e-12)
            throw Standard_Failure("the draft direction has no length");
        gp_Dir direction(n);
        gp_Pln plane(KERNEL_Pnt(neutral), direction);
        BRepOffsetAPI_DraftAngle draft(KERNEL_Shape(copy));
        for (const KernelRecordedFace& f : faces) {
            draft.Add(f.face, direction, angle * kDegrees, plane);
            if (!draft.AddDone()) {
                op.SetErrorEntity(f.handle);
                throw Standard_Failure("the face cannot be tapered");
            }
        }
        draft.Build();
        if (!draft.IsDone())
            throw Standard_Failure("the taper failed");
        // The taper keeps the topology: every face, edge and vertex has one image.
        TopoDS_Shape result = draft.Shape();
        AttributeMap attributes =
            KERNEL_MapAttributes(copy, [&](const TopoDS_Shape& sub) { return draft.ModifiedShape(sub); });
        KERNEL_ReplaceShape(copy, result, std::move(attributes));
    });
    return op.Finish(copy, true);
}

// ---------------------------------------------------------------------------
// Offset faces

short GEI_SolidOffsetFace(EntData* parent, EntData* feature)
{
    if (parent == nullptr || feature == nullptr)
        return 0;
    KERNEL_Operation op(feature);
    BODY* copy = op.CopyInput(parent);
    if (copy == nullptr)
        return 0;
    std::vector<KernelFaceRecord> records;
    KERNEL_FaceRecords(feature, &records);
    std::vector<KernelRecordedFace> faces = KERNEL_RecordedFaces(copy, records);
    double distance = lastValue(records);
    if (faces.empty() || distance == 0) {
        op.Step(outcome{KERR_NOT_DONE, faces.empty() ? "No face of the offset lies on the body."
                                                     : "An offset of 0 leaves the faces where they are."});
        return op.Finish(nullptr, true);
    }
    op.Step([&] {
        TopoDS_Shape shape = KERNEL_Shape(copy);
        BRepOffset_MakeOffset offset;
        offset.Initialize(shape, 0.0, Precision::Confusion(), BRepOffset_Skin, Standard_True, Standard_False,
                          GeomAbs_Intersection);
        for (const KernelRecordedFace& f : faces)
            offset.SetOffsetOnFace(f.face, distance);
        offset.MakeOffsetShape(KERNEL_Progress());
        if (!offset.IsDone())
            throw Standard_Failure("the faces could not be offset");
        KERNEL_TakeResult(copy, KERNEL_SolidOf(offset.Shape()), KERNEL_OffsetHistory(shape, offset));
    });
    return op.Finish(copy, true);
}

// ---------------------------------------------------------------------------
// Remove faces

namespace {

// The removal on a body: 1 done and closed; 0 when nothing was recorded or
// found (quietly), when the kernel failed (reported) or when the body was
// left open (the note alert; `body` then holds the open result).
short removeRecordedFaces(BODY* body, EntData* feature)
{
    std::vector<KernelFaceRecord> records;
    if (body == nullptr || !KERNEL_FaceRecords(feature, &records))
        return 0;
    std::vector<KernelRecordedFace> faces = KERNEL_RecordedFaces(body, records);
    if (faces.empty())
        return 0;
    outcome result = removeFaces(body, faces);
    if (!result.ok()) {
        GEI_ShowErrorEnts(result);
        ReportError(result, feature, nullptr);
        return 0;
    }
    if (!GEI_ClosedBody(body, 0)) {
        alertOpenBody();
        return 0;
    }
    return 1;
}

}  // namespace

short GEI_SolidRemoveFace(EntData* parent, EntData* feature)
{
    if (parent == nullptr || feature == nullptr)
        return 0;
    BODY* raw = nullptr;
    if (KERNEL_EntityBody(parent) == nullptr || !GEI_CopyBody(parent, &raw))
        return 0;
    std::unique_ptr<BODY> copy(raw);
    if (!removeRecordedFaces(copy.get(), feature))
        return 0;
    return GEI_AssignBody(feature, copy.release(), 0);
}

short GEI_SolidRemoveFeature(BODY*& body, EntData* feature) { return removeRecordedFaces(body, feature); }

// ---------------------------------------------------------------------------
// Replace face

namespace {

// A one-face, double-sided sheet of a face (in model space).
BODY* faceSheet(const TopoDS_Shape& face)
{
    BODY* sheet = KERNEL_MakeBody(face);
    GEI_SetDoubleSided(sheet, true);
    return sheet;
}

// Heals the bodies into one; 1 and the healed body (owned by the caller)
// only for a closed valid result.
short healInto(const std::vector<BODY*>& bodies, const StitchOptions& options, std::unique_ptr<BODY>& out)
{
    std::vector<BODY*> healed;
    short result = GEI_HealBody(bodies, healed, options);
    for (size_t i = 0; i < healed.size(); i++)
        if (i == 0 && result == 1)
            out.reset(healed[i]);
        else
            delete healed[i];
    return result == 1 ? 1 : 0;
}

}  // namespace

short GEI_SolidReplaceFace(EntData*, EntData* feature)
{
    EntData* solid = nullptr;
    EntData* surface = nullptr;
    if (feature == nullptr || !LINK_GetPLink(feature->Links(), LINK_SOLID_REPLACE_FACE, 1, &solid) ||
        !LINK_GetPLink(feature->Links(), LINK_SOLID_REPLACE_FACE, 2, &surface))
        return 0;
    BODY *rawSolid = nullptr, *rawSurface = nullptr;
    if (!GEI_CopyBody(solid, &rawSolid))
        return 0;
    std::unique_ptr<BODY> solidCopy(rawSolid);
    if (!GEI_CopyBody(surface, &rawSurface))
        return 0;
    std::unique_ptr<BODY> surfaceCopy(rawSurface);
    long id = KERNEL_FeatureFields().topologyId ? KERNEL_FeatureFields().topologyId(feature, 0) : -1;
    FACE* replaced = ACISIdToFace(solidCopy.get(), id, 0);
    if (replaced == nullptr)
        return 0;
    // Every other face of the solid and every face of the surface, as sheets
    // healed into one body.
    std::vector<std::unique_ptr<BODY>> sheets, replacing;
    std::vector<FACE*> faces;
    api_get_faces(solidCopy.get(), faces);
    for (FACE* face : faces)
        if (face != replaced)
            sheets.emplace_back(faceSheet(KERNEL_SubShape(face)));
    faces.clear();
    api_get_faces(surfaceCopy.get(), faces);
    for (FACE* face : faces)
        replacing.emplace_back(faceSheet(KERNEL_SubShape(face)));
    std::vector<BODY*> healList;
    for (auto& b : sheets)
        healList.push_back(b.get());
    for (auto& b : replacing)
        healList.push_back(b.get());
    std::unique_ptr<BODY> healed;
    if (!healInto(healList, StitchOptions::ReplaceFace(false), healed)) {
        // Again with tolerant edges: the solid without the face, and the new sheets.
        TopoDS_Shape without;
        outcome taken = KERNEL_Bracket([&] {
            Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape;
            reshape->Remove(KERNEL_SubShape(replaced));
            without = reshape->Apply(KERNEL_Shape(solidCopy.get()));
            KERNEL_TakeResult(solidCopy.get(), without, reshape->History());
        });
        if (!taken.ok())
            return 0;
        healList.assign(1, solidCopy.get());
        for (auto& b : replacing)
            healList.push_back(b.get());
        if (!healInto(healList, StitchOptions::ReplaceFace(true), healed))
            return 0;
    }
    return GEI_AssignBody(feature, healed.release(), 0);
}

// ---------------------------------------------------------------------------
// Match face
//
// A planar face is matched onto the plane of a planar target face: onto a
// parallel plane it is offset; onto a tilted one the body gains what lies
// between the face and the plane over the face, and loses what lies beyond
// the plane under it. The neighbours of the face thus run on along its
// normal, as they do on prismatic bodies. Curved faces are refused.

namespace {

constexpr const char* kMatchPlanesOnly = "Only a planar face can be matched onto the plane of a planar face.";

bool planeOf(const TopoDS_Face& face, gp_Pln& plane, gp_Dir& outward)
{
    BRepAdaptor_Surface surface(face);
    if (surface.GetType() != GeomAbs_Plane)
        return false;
    plane = surface.Plane();
    outward = plane.Axis().Direction();
    if (face.Orientation() == TopAbs_REVERSED)
        outward.Reverse();
    return true;
}

// The half of space on the side of `side` of the plane.
TopoDS_Shape halfSpace(const gp_Pln& plane, const gp_Pnt& side)
{
    return BRepPrimAPI_MakeHalfSpace(BRepBuilderAPI_MakeFace(plane).Face(), side).Solid();
}

// The body of `copy` with its face matched onto the target plane. Call
// inside the bracket.
void matchFace(BODY* copy, const TopoDS_Face& face, const TopoDS_Face& target)
{
    gp_Pln own, onto;
    gp_Dir n, m;
    if (!planeOf(face, own, n) || !planeOf(target, onto, m))
        throw Standard_Failure(kMatchPlanesOnly);
    gp_Pnt p = onto.Location();
    gp_Pnt f = own.Location();
    TopoDS_Shape shape = KERNEL_Shape(copy);
    if (n.IsParallel(m, 1e-9)) {
        double distance = gp_Vec(f, p).Dot(gp_Vec(n));
        if (std::abs(distance) < Precision::Confusion())
            return;
        BRepOffset_MakeOffset offset;
        offset.Initialize(shape, 0.0, Precision::Confusion(), BRepOffset_Skin, Standard_True, Standard_False,
                          GeomAbs_Intersection);
        offset.SetOffsetOnFace(face, distance);
        offset.MakeOffsetShape(KERNEL_Progress());
        if (!offset.IsDone())
            throw Standard_Failure("the face could not be moved onto the plane");
        KERNEL_TakeResult(copy, KERNEL_SolidOf(offset.Shape()), KERNEL_OffsetHistory(shape, offset));
        return;
    }
    if (std::abs(gp_Vec(n).Dot(gp_Vec(m))) < 1e-9)
        throw Standard_Failure("the plane runs along the face's normal");
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    double reach = 4 * (std::sqrt(box.SquareExtent()) + f.Distance(p));
    gp_Vec along = gp_Vec(n) * reach;
    // Over the face, up to the plane; under it, beyond the plane.
    gp_Pnt beyond = p.Translated(gp_Vec(m) * (gp_Vec(m).Dot(gp_Vec(n)) > 0 ? 1.0 : -1.0));
    gp_Pnt behind = p.Translated(gp_Vec(p, beyond).Reversed());
    BRepAlgoAPI_Common over(BRepPrimAPI_MakePrism(face, along).Shape(), halfSpace(onto, behind));
    BRepAlgoAPI_Common under(BRepPrimAPI_MakePrism(face, along.Reversed()).Shape(), halfSpace(onto, beyond));
    if (!over.IsDone() || !under.IsDone())
        throw Standard_Failure("the face could not be moved onto the plane");
    BRepAlgoAPI_Fuse grown;
    KERNEL_RunBoolean(grown, shape, over.Shape());
    KERNEL_ReplaceShape(copy, grown.Shape(), KERNEL_CarryAttributes(copy, grown.Shape(), grown.History(), false));
    BRepAlgoAPI_Cut cut;
    KERNEL_RunBoolean(cut, KERNEL_Shape(copy), under.Shape());
    KERNEL_ReplaceShape(copy, KERNEL_SolidOf(cut.Shape()),
                        KERNEL_CarryAttributes(copy, cut.Shape(), cut.History(), false));
}

}  // namespace

short HandleTweakFace(EntData*, EntData* feature, outcome& result, BODY** out)
{
    result = outcome{};
    if (out)
        *out = nullptr;
    EntData* solid = nullptr;
    EntData* source = nullptr;
    if (feature == nullptr || out == nullptr || !LINK_GetPLink(feature->Links(), LINK_SOLID_REPLACE_FACE, 1, &solid))
        return 0;
    LINK_GetPLink(feature->Links(), LINK_SOLID_REPLACE_FACE, 2, &source);
    BODY* raw = nullptr;
    if (!GEI_CopyBody(solid, &raw))
        return 0;
    std::unique_ptr<BODY> copy(raw), sourceCopy;
    auto ids = KERNEL_FeatureFields().topologyId;
    FACE* face = ACISIdToFace(copy.get(), ids ? ids(feature, 0) : -1, 0);
    if (face == nullptr)
        return 0;
    BODY* targetBody = copy.get();
    if (source != nullptr && source != solid) {
        if (!GEI_CopyBody(source, &raw))
            return 0;
        sourceCopy.reset(raw);
        targetBody = raw;
    }
    FACE* target = ACISIdToFace(targetBody, ids ? ids(feature, 1) : -1, 0);
    if (target == nullptr)
        return 0;
    TopoDS_Shape faceShape = KERNEL_SubShape(face), targetShape = KERNEL_SubShape(target);
    result = KERNEL_Bracket([&] { matchFace(copy.get(), TopoDS::Face(faceShape), TopoDS::Face(targetShape)); });
    if (!result.ok()) {
        // The face at fault is drawn now: the copies it lies on end here.
        result.errorEntity = face;
        if (result.err != KERR_INTERRUPTED)
            GEI_ShowErrorEnts(result);
        result.errorEntity = nullptr;
        return 0;
    }
    *out = copy.release();
    return 1;
}

short GEI_SolidTweakFace(EntData*, EntData* feature)
{
    outcome result;
    BODY* matched = nullptr;
    short done = HandleTweakFace(nullptr, feature, result, &matched);
    if (!done && !result.ok() && result.err != KERR_INTERRUPTED) {
        // Once more at the coarser resolution; a result of that is made tolerant.
        KERNEL_ResolutionGuard coarser(0.0005);
        done = HandleTweakFace(nullptr, feature, result, &matched);
        if (done)
            GEI_MakeTolerant(matched);
    }
    if (done)
        return GEI_AssignBody(feature, matched, 0);
    if (result.ok())
        return 0;  // no body or no face: nothing was tried
    if (result.err != KERR_INTERRUPTED)
        ReportError(result, feature, nullptr);
    return 0;
}
