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
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_IntCS.hxx>
#include <Geom_Line.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS_Compound.hxx>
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
#include <memory>
#include <vector>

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
// A face is matched onto the surface of a target face: the body gains what
// lies between the face and the target's surface over the face, and loses
// what lies beyond that surface under it, each region the sweep of the face
// along the direction its neighbours run in, cut by the target's surface.
// A planar face's neighbours are taken to run along its normal, as they do
// on prismatic bodies; a curved face's neighbours must be planes that share
// one direction. Onto a parallel plane a planar face is offset.

namespace {

const char* matchRefusedText()
{
    return KERNEL_NumberedString(6260, "The face cannot be matched onto the surface: its neighbours do not run "
                                       "along one direction, or the surface does not lie across them over the "
                                       "whole face.");
}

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

// The middle of a face's parameter box, and the face's outward normal there.
bool middleOf(const TopoDS_Face& face, gp_Pnt& point, gp_Vec& normal)
{
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    return KERNEL_FaceNormalAt(face, (u0 + u1) / 2, (v0 + v1) / 2, point, normal);
}

// The direction a curved face's neighbours run in, out of the body over the
// face: all of them planes, each along the one direction. False when they
// are not.
bool neighboursRun(const TopoDS_Shape& body, const TopoDS_Face& face, gp_Dir& along)
{
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    TopExp::MapShapesAndUniqueAncestors(body, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    std::vector<gp_Dir> normals;
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
        const int i = edgeFaces.FindIndex(e.Current());
        if (i == 0)
            continue;
        for (TopTools_ListIteratorOfListOfShape it(edgeFaces(i)); it.More(); it.Next()) {
            if (it.Value().IsSame(face))
                continue;
            gp_Dir n;
            if (!KERNEL_PlanarNormal(TopoDS::Face(it.Value()), n))
                return false;
            normals.push_back(n);
        }
    }
    bool found = false;
    for (size_t i = 0; i < normals.size() && !found; i++)
        for (size_t j = i + 1; j < normals.size() && !found; j++) {
            const gp_Vec c = gp_Vec(normals[i]).Crossed(gp_Vec(normals[j]));
            if (c.Magnitude() > 1e-6)
                along = gp_Dir(c), found = true;
        }
    if (!found)
        return false;
    for (const gp_Dir& n : normals)
        if (std::abs(n.Dot(along)) > 1e-9)
            return false;
    gp_Pnt p;
    gp_Vec outward;
    if (!middleOf(face, p, outward) || std::abs(outward.Dot(gp_Vec(along))) < 1e-9)
        return false;
    if (outward.Dot(gp_Vec(along)) < 0)
        along.Reverse();
    return true;
}

// A face on the target's surface wide enough to cut every sweep: its whole
// surface where that is bounded, else the target's own bounds widened by
// `reach` in the unbounded directions.
TopoDS_Face wholeSurface(const TopoDS_Face& target, double reach)
{
    Handle(Geom_Surface) surface = BRep_Tool::Surface(target);
    double u0, u1, v0, v1, f0, f1, g0, g1;
    surface->Bounds(u0, u1, v0, v1);
    BRepTools::UVBounds(target, f0, f1, g0, g1);
    if (Precision::IsInfinite(u0)) u0 = f0 - reach;
    if (Precision::IsInfinite(u1)) u1 = f1 + reach;
    if (Precision::IsInfinite(v0)) v0 = g0 - reach;
    if (Precision::IsInfinite(v1)) v1 = g1 + reach;
    BRepBuilderAPI_MakeFace face(surface, u0, u1, v0, v1, Precision::Confusion());
    if (!face.IsDone())
        throw Standard_Failure(matchRefusedText());
    return face.Face();
}

// Whether a point of the face lies short of the surface along the run (the
// surface crosses the line ahead of it), and whether the surface crosses
// the line behind it.
void sideOf(const gp_Pnt& p, const gp_Dir& along, const Handle(Geom_Surface) & surface, bool& ahead, bool& behind)
{
    GeomAPI_IntCS cross(new Geom_Line(p, along), surface);
    ahead = behind = false;
    if (!cross.IsDone())
        throw Standard_Failure(matchRefusedText());
    for (int k = 1; k <= cross.NbPoints(); k++) {
        const double t = gp_Vec(p, cross.Point(k)).Dot(gp_Vec(along));
        ahead = ahead || t > Precision::Confusion();
        behind = behind || t < -Precision::Confusion();
    }
}

// The pieces of the sweep of `face` by `by` (along or against the run),
// cut by the target's surface, that rest on the face and run from it to
// the surface: over the face where it lies short of the surface (`over`),
// under it where it lies beyond. Null when there are none.
TopoDS_Shape sweptPart(const TopoDS_Face& face, const gp_Vec& by, const TopoDS_Face& cutter, const gp_Dir& along,
                       bool over)
{
    BRepPrimAPI_MakePrism prism(face, by);
    const TopoDS_Shape sweep = prism.Shape();
    const TopoDS_Shape base = prism.FirstShape();
    BRepAlgoAPI_Splitter split;
    TopTools_ListOfShape arguments, tools;
    arguments.Append(sweep);
    tools.Append(cutter);
    split.SetArguments(arguments);
    split.SetTools(tools);
    split.Build();
    if (!split.IsDone() || split.HasErrors())
        throw Standard_Failure(matchRefusedText());
    TopTools_ListOfShape bases = split.Modified(base);
    if (bases.IsEmpty())
        bases.Append(base);
    Handle(Geom_Surface) surface = BRep_Tool::Surface(cutter);
    BRep_Builder builder;
    TopoDS_Compound kept;
    builder.MakeCompound(kept);
    int count = 0;
    for (TopExp_Explorer e(split.Shape(), TopAbs_SOLID); e.More(); e.Next()) {
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(e.Current(), TopAbs_FACE, faces);
        for (TopTools_ListIteratorOfListOfShape it(bases); it.More(); it.Next()) {
            if (!faces.Contains(it.Value()))
                continue;
            gp_Pnt p;
            gp_Vec normal;
            if (!middleOf(TopoDS::Face(it.Value()), p, normal))
                throw Standard_Failure(matchRefusedText());
            bool ahead = false, behind = false;
            sideOf(p, along, surface, ahead, behind);
            if (!ahead && !behind)
                throw Standard_Failure(matchRefusedText());
            if (over ? ahead : !ahead) {
                builder.Add(kept, e.Current()), count++;
                break;
            }
        }
    }
    return count ? TopoDS_Shape(kept) : TopoDS_Shape();
}

// The body of `copy` with its face matched onto the target's surface. Call
// inside the bracket.
void matchFace(BODY* copy, const TopoDS_Face& face, const TopoDS_Face& target)
{
    gp_Pln own, onto;
    gp_Dir n, m;
    TopoDS_Shape shape = KERNEL_Shape(copy);
    const bool planar = planeOf(face, own, n), ontoPlane = planeOf(target, onto, m);
    if (planar && ontoPlane) {
        gp_Pnt p = onto.Location();
        gp_Pnt f = own.Location();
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
    }
    gp_Dir along = n;
    if (!planar && !neighboursRun(shape, face, along))
        throw Standard_Failure(matchRefusedText());
    if (ontoPlane && std::abs(gp_Vec(along).Dot(gp_Vec(m))) < 1e-9)
        throw Standard_Failure("the plane runs along the face's normal");
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    BRepBndLib::Add(target, box);
    const double reach = 4 * std::sqrt(box.SquareExtent());
    const gp_Vec by = gp_Vec(along) * reach;
    // Over the face, up to the surface; under it, beyond the surface.
    TopoDS_Shape over, under;
    if (ontoPlane) {
        gp_Pnt p = onto.Location();
        gp_Pnt beyond = p.Translated(gp_Vec(m) * (gp_Vec(m).Dot(gp_Vec(along)) > 0 ? 1.0 : -1.0));
        gp_Pnt behind = p.Translated(gp_Vec(p, beyond).Reversed());
        BRepAlgoAPI_Common o(BRepPrimAPI_MakePrism(face, by).Shape(), halfSpace(onto, behind));
        BRepAlgoAPI_Common u(BRepPrimAPI_MakePrism(face, by.Reversed()).Shape(), halfSpace(onto, beyond));
        if (!o.IsDone() || !u.IsDone())
            throw Standard_Failure("the face could not be moved onto the plane");
        auto solidsOf = [](const TopoDS_Shape& part) {
            return TopExp_Explorer(part, TopAbs_SOLID).More() ? part : TopoDS_Shape();
        };
        over = solidsOf(o.Shape()), under = solidsOf(u.Shape());
    } else {
        const TopoDS_Face cutter = wholeSurface(target, reach);
        over = sweptPart(face, by, cutter, along, true);
        under = sweptPart(face, by.Reversed(), cutter, along, false);
    }
    // The booleans run on a working body: the copy, whose faces the caller
    // may still name, changes only once the match is whole and valid.
    std::unique_ptr<BODY> work(KERNEL_ShareBody(copy));
    if (!over.IsNull()) {
        BRepAlgoAPI_Fuse grown;
        KERNEL_RunBoolean(grown, shape, over);
        KERNEL_ReplaceShape(work.get(), grown.Shape(),
                            KERNEL_CarryAttributes(work.get(), grown.Shape(), grown.History(), false));
    }
    if (!under.IsNull()) {
        BRepAlgoAPI_Cut cut;
        KERNEL_RunBoolean(cut, KERNEL_Shape(work.get()), under);
        KERNEL_ReplaceShape(work.get(), KERNEL_SolidOf(cut.Shape()),
                            KERNEL_CarryAttributes(work.get(), cut.Shape(), cut.History(), false));
    }
    // Faces the match left on one surface become one face again.
    ShapeUpgrade_UnifySameDomain unify(KERNEL_Shape(work.get()), Standard_True, Standard_True, Standard_False);
    unify.Build();
    KERNEL_ReplaceShape(work.get(), unify.Shape(),
                        KERNEL_CarryAttributes(work.get(), unify.Shape(), unify.History(), false));
    const TopoDS_Shape matched = KERNEL_Shape(work.get());
    if (!BRepCheck_Analyzer(matched).IsValid() || KERNEL_SignedVolume(matched) <= 0)
        throw Standard_Failure(matchRefusedText());
    KERNEL_ReplaceShape(copy, matched, work->data().attributes);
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
