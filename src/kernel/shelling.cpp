// Shells, thickening and the offset of a solid's faces into sheets.
//
// A shell hollows its parent with one wall thickness (tried plain, then
// repairing self-intersections, then at a coarser resolution on the body
// scaled down by ten) or with a wall per face. Every shelled body is checked
// before the feature gets it; one that fails the check and cannot be
// repaired counts as a failed attempt, so the feature never holds it.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Precision.hxx>
#include <TopoDS.hxx>

#include "base/globals.h"
#include "base/math/math_upcalls.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "kernel/curve_geometry.h"
#include "kernel/local_operations.h"
#include "kernel/operation_shapes.h"

namespace {

// Without a globals object the answer is no, so a caller that asks before the program is set up
// goes on as if nothing had been cancelled.
bool userAborted() { return globals != nullptr && globals->errorCode == 333; }

// The reader is an optional hook. Where none is installed, the record comes back as its own
// construction leaves it, and the caller is not told.
KernelLocalOpData featureData(EntData* feature)
{
    KernelLocalOpData data;
    if (KERNEL_FeatureFields().localOpData)
        KERNEL_FeatureFields().localOpData(feature, &data);
    return data;
}

// The body checked; one that fails is repaired, and the repaired body
// takes its place in `body`. False when it stays invalid.
bool validated(BODY* body)
{
    if (GEI_CheckEntity(body))
        return true;
    BODY* repaired = nullptr;
    if (GEI_RepairBody(body, &repaired) != 1 || repaired == nullptr)
        return false;
    // From here the repaired body is freed on either way out; only its shape and attributes are
    // taken over.
    std::unique_ptr<BODY> owned(repaired);
    if (!GEI_CheckEntity(repaired))
        return false;
    // The shape is replaced inside the caller's body instead of handing back another one, so
    // pointers to `body` and its ownership stay as they were. The repair supplies no history, so
    // the attributes are carried over with a null one.
    KERNEL_ReplaceShape(body, KERNEL_Shape(repaired),
                        KERNEL_CarryAttributes(repaired, KERNEL_Shape(repaired), Handle(BRepTools_History)()));
    return true;
}

const outcome kInvalidShell{KERR_NOT_DONE, "The shelled body is not valid and could not be repaired."};

}  // namespace

// Throws Standard_Failure when the offset fails, so it must be called inside a bracket or an
// operation's step. A negative thickness builds on the other side of the sheet, and `history` may
// be null when the caller has no use for it.
TopoDS_Shape KERNEL_ThickenSheet(const TopoDS_Shape& sheet, double thickness, bool bothSides,
                                 Handle(BRepTools_History)* history)
{
    auto one = [&](double t, Handle(BRepTools_History)* h) {
        BRepOffset_MakeOffset offset;
        // The last argument asks for thickening: the offset faces are joined to the sheet by side
        // walls. Without it the result would be a bare offset shell, with no volume to make a
        // solid of.
        offset.Initialize(sheet, t, Precision::Confusion(), BRepOffset_Skin, Standard_False,
                          KERNEL_IntOption("lop_repair_self_int") != 0, GeomAbs_Intersection, Standard_True);
        offset.MakeOffsetShape(KERNEL_Progress());
        if (!offset.IsDone())
            throw Standard_Failure("the sheet could not be thickened");
        if (h)
            *h = KERNEL_OffsetHistory(sheet, offset);
        return KERNEL_SolidOf(offset.Shape());
    };
    if (!bothSides)
        return one(thickness, history);
    Handle(BRepTools_History) front, back;
    // Each side gets the full thickness, so a value of 2 gives a slab 4 thick with the sheet in
    // its middle. The two slabs touch at the sheet and are fused into one.
    TopoDS_Shape a = one(thickness, &front), b = one(-thickness, &back);
    BRepAlgoAPI_Fuse fuse;
    KERNEL_RunBoolean(fuse, a, b);
    // The fuse's history goes in last because its arguments are the two slabs: it continues from
    // what the offsets made out of the sheet.
    if (history) {
        *history = front;
        (*history)->Merge(back);
        (*history)->Merge(fuse.History());
    }
    return KERNEL_SolidOf(fuse.Shape());
}

// ---------------------------------------------------------------------------
// Shells

outcome GEI_ACISShellSolid(EntData* parent, EntData* feature, short mode)
{
    outcome failed{KERR_EXCEPTION, {}};
    BODY* raw = nullptr;
    if (parent == nullptr || feature == nullptr || !GEI_CopyBody(parent, &raw))
        return failed;
    std::unique_ptr<BODY> copy(raw);
    double s = 1.0;
    // Only the body and the wall values are scaled, by the same factor, so the proportions hold. A
    // wall of 2 is built as 0.2 on the small body and is 2 again once that is scaled up by ten.
    if (mode == 2) {
        ApplyScale(copy.get(), 0.1);
        s = 0.1;
    }
    // The sign is turned because a negative offset goes into the solid: the outer faces stay where
    // they are and the wall grows inward.
    double thickness = -featureData(feature).values[0] * s;
    std::vector<KernelFaceRecord> records;
    KERNEL_FaceRecords(feature, &records);
    TopTools_ListOfShape open;
    for (const KernelRecordedFace& f : KERNEL_RecordedFaces(copy.get(), records)) {
        // A face is opened by a zero value or by its removed flag. With records of 0, 3 and 5,
        // none flagged as removed, the first face is open and the wall ends up 5 thick for the
        // whole body.
        if (f.record.value == 0 || f.record.removed)
            open.Append(f.face);
        // A face with a thickness of its own: the last such record sets the wall.
        if (f.record.value != 0)
            thickness = -f.record.value * s;
    }
    bool repair = KERNEL_IntOption("lop_repair_self_int") != 0;
    outcome result = KERNEL_Bracket([&] {
        BRepOffsetAPI_MakeThickSolid shell;
        // The repair option is passed twice: once to deal with self-intersections and once to
        // remove the internal edges left in the result.
        shell.MakeThickSolidByJoin(KERNEL_Shape(copy.get()), open, thickness, Precision::Confusion(),
                                   BRepOffset_Skin, Standard_False, repair, GeomAbs_Intersection, repair,
                                   KERNEL_Progress());
        if (!shell.IsDone())
            throw Standard_Failure("the solid could not be shelled");
        KERNEL_TakeResult(copy.get(), KERNEL_SolidOf(shell.Shape()), shell);
    });
    if (!result.ok()) {
        if (!userAborted())
            GEI_ShowErrorEnts(result);
        return result;
    }
    if (mode == 2) {
        // The size is restored before the check below, so that the check judges the body as the
        // feature will hold it.
        ApplyScale(copy.get(), 10.0);
        GEI_MakeTolerant(copy.get());
    }
    if (!validated(copy.get()))
        return kInvalidShell;
    // The feature is touched only here, after the check. On each earlier return the copy is freed
    // by its owner and the feature keeps what it had.
    GEI_AssignBody(feature, copy.release(), 0);
    return result;
}

short GEI_ShellSolid(EntData* parent, EntData* feature)
{
    if (parent == nullptr || feature == nullptr)
        return 0;
    auto multiWall = KERNEL_FeatureFields().multiWallShell;
    if (multiWall && multiWall(feature)) {
        // A wall per face: a face of thickness 0 is open, any other has its own wall.
        KERNEL_Operation op(feature);
        BODY* copy = op.CopyInput(parent);
        if (copy == nullptr)
            return 0;
        std::vector<KernelFaceRecord> records;
        KERNEL_FaceRecords(feature, &records);
        // The limit is doubled to leave room for a full set of open faces and a full set of faces
        // with their own wall; the loop below counts the two kinds separately.
        std::vector<KernelRecordedFace> faces = KERNEL_RecordedFaces(copy, records, 2 * kLocalOpMaxFaces);
        double wall = featureData(feature).values[0];
        op.Step([&] {
            TopoDS_Shape shape = KERNEL_Shape(copy);
            BRepOffset_MakeOffset offset;
            // This sets the wall for faces that have no record. Openings and individual walls must
            // be added between this call and MakeThickSolid, since initialising discards earlier
            // ones and the build reads them.
            offset.Initialize(shape, -wall, Precision::Confusion(), BRepOffset_Skin, Standard_False, Standard_False,
                              GeomAbs_Intersection);
            int openCount = 0, ownCount = 0;
            for (const KernelRecordedFace& f : faces) {
                // With a general wall of 2 and records of 0, 0 and 3, two faces are open, one has
                // a wall of 3 and the rest have 2. Records beyond either limit are passed over, so
                // their faces keep the general wall.
                if (f.record.value == 0 && openCount < kLocalOpMaxFaces) {
                    offset.AddFace(f.face);
                    openCount++;
                } else if (f.record.value != 0 && ownCount < kLocalOpMaxFaces) {
                    offset.SetOffsetOnFace(f.face, -f.record.value);
                    ownCount++;
                }
            }
            offset.MakeThickSolid(KERNEL_Progress());
            if (!offset.IsDone())
                throw Standard_Failure("the solid could not be shelled");
            KERNEL_TakeResult(copy, KERNEL_SolidOf(offset.Shape()), KERNEL_OffsetHistory(shape, offset));
        });
        // The check runs only on a body that was built. Its failure is recorded as a step of the
        // operation, so that Finish sees it like a failed offset.
        if (!op.Failed() && !validated(copy))
            op.Step(kInvalidShell);
        return op.Finish(copy, true);
    }

    outcome last{KERR_EXCEPTION, {}};
    bool done = false;
    // The attempt number is also the mode passed on, and mode 2 is what scales the body. The
    // guards are local to the loop body, so the settings of one attempt end before the next
    // begins; the third attempt has both guards.
    for (short attempt = 0; attempt < 3 && !done; attempt++) {
        std::unique_ptr<KERNEL_LocalOpRetryGuard> repair;
        std::unique_ptr<KERNEL_ResolutionGuard> coarser;
        if (attempt >= 1)
            repair = std::make_unique<KERNEL_LocalOpRetryGuard>();
        if (attempt == 2)
            coarser = std::make_unique<KERNEL_ResolutionGuard>(0.001);
        last = GEI_ACISShellSolid(parent, feature, attempt);
        done = last.ok();
        // An interruption ends the whole series at once and without a report; a coarser attempt
        // would only repeat work the user has stopped.
        if (userAborted() || last.err == KERR_INTERRUPTED)
            return 0;
    }
    if (done)
        return 1;
    ReportError(last, feature, nullptr);
    return 0;
}

// ---------------------------------------------------------------------------
// Thickening

short GEI_SheetThicken(EntData* input, EntData* feature)
{
    if (input == nullptr || feature == nullptr)
        return 0;
    KernelLocalOpData data = featureData(feature);
    // With a value of 4, kind 2 gives -4, the other side, and kind 3 gives 4 on both sides. Any
    // other kind gives 4 on the front alone.
    double thickness = data.kind == 2 ? -data.values[0] : data.values[0];
    bool bothSides = data.kind == 3;
    KERNEL_Operation op(feature);
    EntType type = input->m_flags.type;
    if (type == ENT_FREEFORM_SURFACE) {
        // Each attempt works on a fresh copy of the input, because the step writes its result into
        // the copy.
        for (int attempt = 0; attempt < 2; attempt++) {
            BODY* copy = op.CopyInput(input);
            if (copy == nullptr)
                return 0;
            std::unique_ptr<KERNEL_LocalOpRetryGuard> repair;
            if (attempt == 1)
                repair = std::make_unique<KERNEL_LocalOpRetryGuard>();
            if (op.Step([&] {
                    Handle(BRepTools_History) history;
                    TopoDS_Shape slab = KERNEL_ThickenSheet(KERNEL_Shape(copy), thickness, bothSides, &history);
                    KERNEL_TakeResult(copy, slab, history);
                }))
                return op.Finish(copy);
            if (op.Aborted() || attempt == 1)
                break;
            // The first failure is cleared along with its copy, so the second attempt starts
            // clean. After an abort or a second failure the loop is left before this point, and
            // the failure stands for Finish below.
            op.Drop(copy);
            op.ClearFailure();
        }
        return op.Finish(nullptr, true);
    }
    if (type != ENT_SOLID) {
        op.Step(outcome{KERR_NOT_DONE, "Only a surface or a solid can be thickened."});
        return op.Finish(nullptr);
    }
    // The input's own body is kept beside the copy: the copy's shape is about to change, and the
    // ids are settled against the unchanged source at the end.
    BODY* source = KERNEL_EntityBody(input);
    BODY* copy = op.CopyInput(input);
    if (copy == nullptr)
        return 0;
    // Without the hook the id is -1, which leads to the branch that offsets the whole solid.
    long faceId = KERNEL_FeatureFields().topologyId ? KERNEL_FeatureFields().topologyId(feature, 0) : -1;
    if (faceId > 0) {
        // One face of the solid made a slab, added outside or cut away inside.
        FACE* face = ACISIdToFace(copy, faceId, 0);
        if (face == nullptr)
            op.Step(outcome{KERR_NOT_DONE, "The face to thicken is not on the solid."});
        op.Step([&] {
            TopoDS_Shape slab = KERNEL_ThickenSheet(KERNEL_SubShape(face), thickness, bothSides, nullptr);
            TopoDS_Shape shape = KERNEL_Shape(copy);
            std::unique_ptr<BRepAlgoAPI_BooleanOperation> boolean;
            // The sign from the kind picks the operation as well as the side: a thickness of 4
            // fuses a slab onto the face, and -4 cuts one out of the solid beneath it.
            if (thickness > 0)
                boolean = std::make_unique<BRepAlgoAPI_Fuse>();
            else
                boolean = std::make_unique<BRepAlgoAPI_Cut>();
            KERNEL_RunBoolean(*boolean, shape, slab);
            KERNEL_ReplaceShape(copy, boolean->Shape(),
                                KERNEL_CarryAttributes(copy, boolean->Shape(), boolean->History(), false));
        });
    } else {
        op.Step([&] {
            BRepOffsetAPI_MakeOffsetShape offset;
            offset.PerformByJoin(KERNEL_Shape(copy), thickness, Precision::Confusion(), BRepOffset_Skin,
                                 Standard_False, Standard_False, GeomAbs_Intersection, Standard_False,
                                 KERNEL_Progress());
            if (!offset.IsDone())
                throw Standard_Failure("the solid could not be offset");
            KERNEL_TakeResult(copy, KERNEL_SolidOf(offset.Shape()), offset);
        });
    }
    if (!op.Failed())
        KERNEL_SettleIds(copy, feature, source);
    return op.Finish(copy, true);
}

// ---------------------------------------------------------------------------
// Thin features

short GEI_SolidThinFeature(qozList* curves, EntData* feature)
{
    if (curves == nullptr || feature == nullptr)
        return 0;
    std::vector<EDGE*> edges;
    // The limit counts the edges obtained, not the list's entries: a curve that yields no edge is
    // skipped and takes up no place.
    for (long i = 0; i < curves->Count() && edges.size() < static_cast<size_t>(kLocalOpMaxFaces); i++) {
        EDGE* edge = nullptr;
        if (GEI_QOZToEdge(static_cast<EntData*>(curves->Data(i)), &edge) && edge != nullptr)
            edges.push_back(edge);
    }
    if (edges.empty())
        return 0;
    KERNEL_Operation op(feature);
    BODY* wire = nullptr;
    outcome made = api_make_ewire(static_cast<long>(edges.size()), edges.data(), wire);
    if (!made.ok() || wire == nullptr) {
        // Planar edges that make no wire can still be covered; the thin
        // feature fails with the wire's error either way.
        BODY* sheet = nullptr;
        // The covering sheet is thrown away; only whether it could be made matters. If not, the
        // function returns 0 with no step recorded, otherwise the failure goes through the
        // operation.
        short covered = BodyFromEdges(edges, &sheet);
        delete sheet;
        for (EDGE* edge : edges)
            Delete(edge);
        if (!covered)
            return 0;
        // The wire call can report success and still give no wire. Its outcome would then not
        // count as an error, so a plain failure is put in its place.
        op.Step(made.ok() ? outcome{KERR_NOT_DONE, {}} : made);
        return op.Finish(nullptr);
    }
    op.Own(wire);
    KernelLocalOpData data = featureData(feature);
    Pt3D sweep = data.sweep;
    sweep.scale(data.values[0]);
    // The kinds read differently here than in GEI_SheetThicken. With a value of 1.5, kind 2 gives
    // 1.5 on one side, kind 3 gives 1.5 on the other, and any other kind gives 1.5 on each side, 3
    // in all.
    double thickness = data.kind == 3 ? -data.values[1] : data.values[1];
    bool bothSides = data.kind != 2 && data.kind != 3;
    BODY* slab = op.Own(KERNEL_ShareBody(wire));
    op.Step([&] {
        // Sweeping a wire gives only a sheet of side faces, which is why it still has to be
        // thickened to become a solid.
        BRepPrimAPI_MakePrism prism(KERNEL_Shape(wire), KERNEL_Vec(sweep));
        prism.Build();
        if (!prism.IsDone())
            throw Standard_Failure("the profile could not be swept");
        TopoDS_Shape solid = KERNEL_ThickenSheet(prism.Shape(), thickness, bothSides, nullptr);
        // The empty map means that no attributes of the wire pass to the solid.
        KERNEL_ReplaceShape(slab, solid, AttributeMap());
    });
    return op.Finish(slab);
}

// ---------------------------------------------------------------------------
// Faces offset into sheets

short GEI_SemiShell(EntData* solid, double distance, qozList* sheets)
{
    BODY* raw = nullptr;
    if (sheets == nullptr || !GEI_CopyBody(solid, &raw))
        return 0;
    std::unique_ptr<BODY> copy(raw);
    std::vector<FACE*> faces;
    api_get_faces(copy.get(), faces);
    std::vector<std::unique_ptr<BODY>> kept;
    for (FACE* face : faces) {
        TopoDS_Shape offsetFace;
        outcome made = KERNEL_Bracket([&] {
            BRepOffsetAPI_MakeOffsetShape offset;
            // Each face is offset alone, so neighbouring sheets are not joined or trimmed to one
            // another. The minus sign sends a positive distance against the face's normal, into
            // the solid.
            offset.PerformByJoin(KERNEL_SubShape(face), -distance, Precision::Confusion());
            if (!offset.IsDone())
                throw Standard_Failure("the face could not be offset");
            offsetFace = offset.Shape();
        });
        // A face that cannot be offset is left out without an error, so there may be fewer sheets
        // than faces.
        if (made.ok() && !offsetFace.IsNull())
            kept.emplace_back(KERNEL_MakeBody(offsetFace));
    }
    for (size_t i = 0; i < kept.size(); i++) {
        GEOM_SetColor(4);
        DisplayEntity(kept[i].get(), nullptr);
        // Each sheet is imprinted with every later one, and that one with it.
        for (size_t j = i + 1; j < kept.size(); j++)
            KERNEL_Bracket([&] {
                // Both shapes are taken before either sheet is split, so each is cut by the other
                // as it stood when the pair began. Imprints from earlier pairs are kept, since the
                // current shapes are read anew for each pair.
                TopoDS_Shape a = KERNEL_Shape(kept[i].get()), b = KERNEL_Shape(kept[j].get());
                for (auto [into, by] : {std::pair{kept[i].get(), b}, std::pair{kept[j].get(), a}}) {
                    BRepAlgoAPI_Splitter splitter;
                    TopTools_ListOfShape objects, tools;
                    objects.Append(KERNEL_Shape(into));
                    tools.Append(by);
                    splitter.SetArguments(objects);
                    splitter.SetTools(tools);
                    splitter.Build();
                    // A split that fails leaves its sheet as it was, and the bracket's outcome is
                    // not looked at, so one bad pair does not stop the others.
                    if (splitter.IsDone() && !splitter.HasErrors())
                        KERNEL_TakeResult(into, splitter.Shape(), splitter.History());
                }
            });
    }
    for (std::unique_ptr<BODY>& sheet : kept) {
        GEI_SetDoubleSided(sheet.get(), true);
        GEI_SetEdgeFaceID(sheet.get(), 0);
        sheets->Add(sheet.release());
    }
    // This is the length of the whole list: if the caller passed in a list of 2 and 4 sheets were
    // added, the result is 6.
    return static_cast<short>(sheets->Count());
}
