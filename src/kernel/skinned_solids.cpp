// Solids closed from surfaces: skins through section curves capped at both
// ends and healed into a solid, lofts between a face of one solid and a
// face of another, and solids stitched or healed from faces, surfaces and
// meshes. A body that stays open is never handed over as a solid.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>

#include <cmath>
#include <memory>
#include <vector>

#include "base/math/facet.h"
#include "base/math/math_upcalls.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "kernel/occt_body.h"
#include "kernel/local_operations.h"
#include "kernel/operation_shapes.h"
#include "kernel/surface_records.h"

namespace {

// Limits that bind: the sections and guides of a skinned solid, the inputs
// that are stitched before they are healed, the sheets of one stitch.
constexpr size_t kSkinSections = 100;
constexpr long kStitchInputs = 24;
constexpr size_t kStitchSheets = 490;
// The sketch solid's sub-type: it is a closed section.
constexpr unsigned char kSketchSolid = 237;

using BodyPtr = std::unique_ptr<BODY>;

EntData* entityAt(qozList* list, long i) { return list ? static_cast<EntData*>(list->Data(i)) : nullptr; }

// Bodies a caller owns for a while, deleted at the end of its scope unless
// released.
struct OwnedBodies {
    std::vector<BodyPtr> bodies;
    void Take(const std::vector<BODY*>& list)
    {
        for (BODY* b : list)
            if (b != nullptr)
                bodies.emplace_back(b);
    }
    BODY* Release(BODY* body)
    {
        for (BodyPtr& b : bodies)
            if (b.get() == body)
                return b.release();
        return nullptr;
    }
};

// The heal of the skinned solid and of the loft: stitch and heal gaps of
// 0.1, single-sided sheets, tolerant edges, checked. 1 and the healed body
// (the caller's) only for a closed, valid result.
short healClosed(const std::vector<BODY*>& bodies, BodyPtr& out)
{
    StitchOptions options{0, 1, 0.1, 0.1, 1, 0, 1};
    std::vector<BODY*> healed;
    short status = GEI_HealBody(bodies, healed, options);
    OwnedBodies owned;
    owned.Take(healed);
    if (status != 1 || healed.empty() || !GEI_ClosedBody(healed.front(), 0))
        return 0;
    out.reset(owned.Release(healed.front()));
    return 1;
}

// The cap of an end section: a cover of that section alone; null without a
// report when the section does not close.
BODY* capOf(EntData* section)
{
    if (!ClosedSection(section))
        return nullptr;
    qozList one;
    one.Add(section);
    BODY* cap = nullptr;
    if (!GEI_CoverList(&one, &cap))
        return nullptr;
    return cap;
}

}  // namespace

// ---------------------------------------------------------------------------
// Skinned solids

short ClosedSection(EntData* section)
{
    if (section == nullptr)
        return 0;
    const EntType type = section->m_flags.type;
    if (type == ENT_POLYGON || type == ENT_GROUP || (type == ENT_SOLID && section->m_flags.subType == kSketchSolid))
        return 1;
    if (section->ClassType() != 1)
        return 0;
    Pt3D start, end;
    if (!section->CalcOnePoint(1, 0.0, &start, nullptr) || !section->CalcOnePoint(1, 1.0, &end, nullptr))
        return 0;
    const double dx = start.x - end.x, dy = start.y - end.y, dz = start.z - end.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) < 0.001 ? 1 : 0;
}

short GEI_SkinSolid(qozList* sections, qozList* guides, EntData* result)
{
    KernelSkinSolidData data;
    auto read = KERNEL_FeatureFields().skinSolidData;
    if (sections == nullptr || result == nullptr || read == nullptr || !read(result, &data))
        return 0;
    std::vector<BodyPtr> owned;
    std::vector<TopoDS_Wire> wires;
    std::vector<TopoDS_Edge> guideEdges;
    if (!KERNEL_SkinInputs(sections, kSkinSections, guides, wires, guideEdges, owned))
        return 0;
    // Failures are shown only when the no-twist value asks for it.
    const bool report = data.noTwist > 0.1;
    auto fail = [&](const outcome& failed) -> short {
        if (report && failed.err != KERR_INTERRUPTED && !KERNEL_UserAborted())
            ReportError(failed.ok() ? outcome{KERR_NOT_DONE, {}} : failed, result, nullptr);
        return 0;
    };
    KERNEL_SkinRequest request;
    request.optionsForm = static_cast<short>(data.sectionNormals) != 0;
    request.closure = data.closure;
    request.arcLength = static_cast<short>(data.arcLength) != 0;
    request.noTwist = static_cast<short>(data.noTwist) != 0;
    request.align = static_cast<short>(data.align) != 0;
    request.simplify = static_cast<short>(data.simplify) != 0;
    request.startDraft = data.startDraft, request.endDraft = data.endDraft;
    request.startMagnitude = data.startMagnitude, request.endMagnitude = data.endMagnitude;
    TopoDS_Shape made;
    outcome skinned = KERNEL_MakeSkin(wires, guideEdges, request, made);
    if (!skinned.ok() || made.IsNull())
        return fail(skinned);
    BodyPtr skin(KERNEL_MakeBody(made));
    std::vector<BODY*> bodies{skin.get()};
    std::vector<BodyPtr> caps;
    // A skin closed on itself (a ring of sections) needs no caps; any other
    // is capped by covers of its first and last sections, which must close.
    if (!GEI_ClosedBody(skin.get(), 0)) {
        const long last = std::min<long>(sections->Count(), static_cast<long>(kSkinSections)) - 1;
        for (EntData* end : {entityAt(sections, 0), entityAt(sections, last)}) {
            BODY* cap = capOf(end);
            if (cap == nullptr)
                return 0;
            caps.emplace_back(cap);
            bodies.push_back(cap);
        }
    }
    api_body_to_2d(skin.get());
    BodyPtr healed;
    if (!healClosed(bodies, healed))
        return fail(outcome{KERR_NOT_DONE, "The skin and its end caps do not close into a solid."});
    return GEI_AssignBody(result, healed.release(), 0) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Lofted faces

namespace {

// The solid lofted between the two faces' outer boundaries: a smooth skin
// of the two when both weights are 0; else one through two more sections,
// each boundary moved along its face's normal by its weight times a third
// of the faces' distance, so that the loft leaves and reaches each face
// close to its normal, the more so the larger the weight. Call inside the
// bracket.
TopoDS_Shape loftShape(const TopoDS_Face& first, const TopoDS_Face& second, double firstWeight, double secondWeight)
{
    const TopoDS_Wire a = BRepTools::OuterWire(first), b = BRepTools::OuterWire(second);
    if (a.IsNull() || b.IsNull())
        throw Standard_Failure("A face of the loft has no boundary.");
    std::vector<TopoDS_Wire> sections{a};
    const bool weighted = std::fabs(firstWeight) > 1e-9 || std::fabs(secondWeight) > 1e-9;
    if (weighted) {
        GProp_GProps pa, pb;
        BRepGProp::SurfaceProperties(first, pa);
        BRepGProp::SurfaceProperties(second, pb);
        const gp_Pnt ca = pa.CentreOfMass(), cb = pb.CentreOfMass();
        const double span = ca.Distance(cb);
        // Each face's normal turned towards the other face.
        auto normalTowards = [](const TopoDS_Face& face, const gp_Pnt& from, const gp_Pnt& to) {
            gp_Pnt p;
            gp_Vec n;
            BRepAdaptor_Surface s(face);
            const double u = (s.FirstUParameter() + s.LastUParameter()) / 2;
            const double v = (s.FirstVParameter() + s.LastVParameter()) / 2;
            if (!KERNEL_FaceNormalAt(face, u, v, p, n) || n.Magnitude() < 1e-12)
                n = gp_Vec(from, to);
            n.Normalize();
            if (n.Dot(gp_Vec(from, to)) < 0)
                n.Reverse();
            return n;
        };
        auto moved = [](const TopoDS_Wire& w, const gp_Vec& by) {
            gp_Trsf t;
            t.SetTranslation(by);
            return TopoDS::Wire(BRepBuilderAPI_Transform(w, t, Standard_True).Shape());
        };
        sections.push_back(moved(a, normalTowards(first, ca, cb) * (firstWeight * span / 3)));
        sections.push_back(moved(b, normalTowards(second, cb, ca) * (secondWeight * span / 3)));
    }
    sections.push_back(b);
    BRepOffsetAPI_ThruSections loft(Standard_True, Standard_False, 1e-6);
    for (const TopoDS_Wire& w : sections)
        loft.AddWire(w);
    loft.Build(KERNEL_Progress());
    if (!loft.IsDone())
        throw Standard_Failure("The faces cannot be lofted.");
    return loft.Shape();
}

}  // namespace

short GEI_LoftFaces(EntData* first, EntData* second, EntData* result)
{
    KernelLoftData data;
    auto read = KERNEL_FeatureFields().loftData;
    if (first == nullptr || second == nullptr || result == nullptr || read == nullptr || !read(result, &data))
        return 0;
    BODY *rawFirst = nullptr, *rawSecond = nullptr;
    if (!GEI_CopyBody(first, &rawFirst) || rawFirst == nullptr)
        return 0;
    BodyPtr a(rawFirst);
    if (!GEI_CopyBody(second, &rawSecond) || rawSecond == nullptr)
        return 0;
    BodyPtr b(rawSecond);
    FACE* fa = ACISIdToFace(a.get(), data.firstFaceId, 0);
    FACE* fb = ACISIdToFace(b.get(), data.secondFaceId, 0);
    std::vector<EDGE*> ea, eb;
    if (fa == nullptr || fb == nullptr || !api_get_edges(fa, ea).ok() || !api_get_edges(fb, eb).ok() || ea.empty() ||
        eb.empty())
        return 0;
    const TopoDS_Face faceA = TopoDS::Face(KERNEL_SubShape(fa)), faceB = TopoDS::Face(KERNEL_SubShape(fb));
    KERNEL_Operation op(result);
    TopoDS_Shape lofted;
    op.Step([&] { lofted = loftShape(faceA, faceB, data.firstWeight, data.secondWeight); });
    if (op.Aborted())
        return 0;
    if (op.Failed())
        return op.Finish(nullptr);
    BODY* body = op.Own(KERNEL_MakeBody(lofted));
    if (!GEI_ClosedBody(body, 0))
        op.Step(outcome{KERR_NOT_DONE, "The loft between the faces does not close into a solid."});
    op.FixInsideOut(body);
    return op.Finish(body);
}

// ---------------------------------------------------------------------------
// Sheets from entities

namespace {

// A one-face sheet over the face's own geometry (shared with its body, not
// copied), carrying its attributes: for the healer, which copies whatever it
// is given before it changes anything.
BODY* sharedSheet(FACE* face)
{
    const TopoDS_Shape shape = KERNEL_SubShape(face);
    if (shape.IsNull())
        return nullptr;
    BODY* sheet = KERNEL_MakeBody(shape);
    if (const TopoAttributes* a = KERNEL_Attributes(face, false)) {
        AttributeMap attributes;
        attributes[KERNEL_Key(shape)] = *a;
        KERNEL_ReplaceShape(sheet, shape, std::move(attributes));
    }
    return sheet;
}

// FillSheetList, with `share` the sheets over the inputs' own geometry.
short fillSheets(qozList* inputs, std::vector<BODY*>& sheets, short reverseOrder, short singleSided, bool share)
{
    if (inputs == nullptr)
        return 0;
    bool lastMade = false;
    // Every facet of every mesh, as triangles of one shared body.
    BODY* shared = nullptr;
    auto facetArrays = KERNEL_EntityUpcalls().facetArrays;
    for (long i = 0; i < inputs->Count(); i++) {
        EntData* e = entityAt(inputs, i);
        KernelFacetArrays a;
        if (e == nullptr || e->m_flags.type != ENT_MESH || facetArrays == nullptr || !facetArrays(e, &a))
            continue;
        auto corner = [&](int32_t index, float* out) {
            if (index < 0 || index >= a.vertexCount || a.vertices == nullptr)
                return false;
            out[0] = static_cast<float>(a.vertices[index].x);
            out[1] = static_cast<float>(a.vertices[index].y);
            out[2] = static_cast<float>(a.vertices[index].z);
            return true;
        };
        for (long f = 0; a.facets != nullptr && f < a.facetCount; f++) {
            const FacetStruct& facet = a.facets[f];
            float p[4][3];
            if (!corner(facet.vIndex[0], p[0]) || !corner(facet.vIndex[1], p[1]) || !corner(facet.vIndex[2], p[2]))
                continue;  // a facet outside the vertices is passed over
            GEI_AddTriangle(&shared, p[0], p[1], p[2]);
            if (facet.vIndex[3] != -1 && corner(facet.vIndex[3], p[3]))
                GEI_AddTriangle(&shared, p[2], p[3], p[0]);
        }
        if (KERNEL_UserAborted()) {
            delete shared;
            return 0;
        }
    }
    if (shared != nullptr) {
        sheets.push_back(shared);
        lastMade = true;
    }
    const long n = inputs->Count();
    for (long k = 0; k < n; k++) {
        EntData* e = entityAt(inputs, reverseOrder ? n - 1 - k : k);
        if (e == nullptr || e->m_flags.type == ENT_MESH)
            continue;
        BODY* body = KERNEL_EntityBody(e);
        std::vector<FACE*> faces;
        if (body == nullptr || !api_get_faces(body, faces).ok() || faces.empty())
            continue;
        for (FACE* face : faces) {
            BODY* sheet = nullptr;
            if (share)
                sheet = sharedSheet(face);
            else
                api_sheet_from_ff(1, &face, sheet);
            lastMade = sheet != nullptr;
            if (!lastMade)
                continue;
            // The sheet's own face is made single-sided; the input stays as it is.
            if (singleSided) {
                std::vector<FACE*> made;
                api_get_faces(sheet, made);
                for (FACE* f : made)
                    GEI_SetDoubleSided(f, false);
            } else {
                api_body_to_2d(sheet);
            }
            sheets.push_back(sheet);
        }
        if (!lastMade)
            return 0;
        if (KERNEL_UserAborted())
            return 0;
    }
    return lastMade ? 1 : 0;
}

}  // namespace

short FillSheetList(qozList* inputs, std::vector<BODY*>& sheets, short reverseOrder, short singleSided)
{
    return fillSheets(inputs, sheets, reverseOrder, singleSided, false);
}

// ---------------------------------------------------------------------------
// Stitching

short GEI_ACIS_Stitch(const std::vector<BODY*>& sheets, EntData* result)
{
    if (sheets.empty() || sheets.size() > kStitchSheets || result == nullptr || sheets.front() == nullptr)
        return 0;
    TopoDS_Shape closed;
    AttributeMap attributes;
    outcome stitched = KERNEL_Bracket([&] {
        // One sewing of every sheet along the edges they share exactly; the
        // base is the shell that holds the first sheet's faces.
        BRepBuilderAPI_Sewing sewing(std::max(KERNEL_CurrentResolutions().absolute, Precision::Confusion()));
        std::vector<TopoDS_Shape> shapes;
        for (BODY* sheet : sheets) {
            if (sheet == nullptr)
                continue;
            shapes.push_back(KERNEL_Shape(sheet));
            sewing.Add(shapes.back());
        }
        sewing.Perform(KERNEL_Progress());
        TopoDS_Shape sewn = sewing.SewedShape();
        TopExp_Explorer baseFace(shapes.front(), TopAbs_FACE);
        if (sewn.IsNull() || !baseFace.More())
            return;
        const TopoDS_Shape base = sewing.ModifiedSubShape(baseFace.Current());
        TopoDS_Shell shell;
        for (TopExp_Explorer s(sewn, TopAbs_SHELL); s.More() && shell.IsNull(); s.Next())
            for (TopExp_Explorer f(s.Current(), TopAbs_FACE); f.More(); f.Next())
                if (f.Current().IsSame(base)) {
                    shell = TopoDS::Shell(s.Current());
                    break;
                }
        if (shell.IsNull() || !BRep_Tool::IsClosed(shell))
            return;
        BRepBuilderAPI_MakeSolid maker(shell);
        if (!maker.IsDone())
            return;
        TopoDS_Solid solid = maker.Solid();
        BRepLib::OrientClosedSolid(solid);
        GProp_GProps props;
        BRepGProp::VolumeProperties(solid, props);
        if (!(std::fabs(props.Mass()) > 1e-7))
            return;
        if (props.Mass() < 1e-14)
            solid.Reverse();
        // The faces and edges keep their ids and colours through the sewing.
        for (size_t i = 0; i < sheets.size(); i++) {
            BODY* sheet = sheets[i];
            if (sheet == nullptr)
                continue;
            const gp_Trsf& trsf = sheet->data().trsf;
            AttributeMap carried = KERNEL_MapAttributes(sheet, [&](const TopoDS_Shape& sub) {
                TopoDS_Shape moved = trsf.Form() == gp_Identity ? sub : sub.Moved(TopLoc_Location(trsf));
                return sewing.ModifiedSubShape(moved);
            });
            attributes.insert(carried.begin(), carried.end());
        }
        closed = solid;
    });
    if (!stitched.ok())
        return stitched.err == KERR_INTERRUPTED || KERNEL_UserAborted() ? -1 : 0;
    if (closed.IsNull())
        return 0;
    BODY* body = KERNEL_MakeBody(closed);
    KERNEL_ReplaceShape(body, closed, std::move(attributes));
    return GEI_AssignBody(result, body, 0) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Solids from faces

namespace {

void setResultKind(EntData* result, short kind)
{
    if (KERNEL_FeatureFields().setSolidFromFacesKind)
        KERNEL_FeatureFields().setSolidFromFacesKind(result, kind);
}

// Draws every edge of the body with at most one face, thick in colour 3.
void drawFreeEdges(BODY* body)
{
    if (body == nullptr)
        return;
    TopTools_IndexedDataMapOfShapeListOfShape faces;
    TopExp::MapShapesAndUniqueAncestors(KERNEL_Shape(body), TopAbs_EDGE, TopAbs_FACE, faces);
    std::vector<EDGE*> edges;
    api_get_edges(body, edges);
    if (ENT_Hooks().penDrawMode)
        ENT_Hooks().penDrawMode(1, 2, 1);
    GEOM_SetColor(3);
    for (EDGE* edge : edges) {
        const TopoDS_Shape e = KERNEL_SubShape(edge);
        const int i = faces.FindIndex(e);
        if (i == 0 || faces(i).Extent() <= 1)
            DisplayEntity(edge, nullptr);
    }
    if (ENT_Hooks().penDrawMode)
        ENT_Hooks().penDrawMode(1, 1, 1);
    GEOM_SetColor(0);
}

}  // namespace

short GEI_SolidFromFaces(qozList* inputs, EntData* result, short tolerantEdges, short reverseOrder, short showFreeEdges,
                         short allowStitch, short simplify, double gap, double healGap, short)
{
    if (inputs == nullptr || result == nullptr || inputs->Count() == 0)
        return 0;
    KernelSolidFromFacesData data;
    if (KERNEL_FeatureFields().solidFromFacesData)
        KERNEL_FeatureFields().solidFromFacesData(result, &data);
    setResultKind(result, 0);
    const long n = inputs->Count();
    EntData* single = n == 1 ? entityAt(inputs, 0) : nullptr;
    const bool singleSolid = single != nullptr && single->m_flags.type == ENT_SOLID;
    StitchOptions options;
    options.simplifyToAnalytics = simplify;
    options.singleSidedSheets = data.sheetSwitch == 0 ? 1 : 0;
    options.maxStitchGapSize = gap;
    options.maxHealGapSize = healGap;
    options.useTolerantEdges = tolerantEdges;
    options.healFacesSeparately = 0;
    options.volumeCheck = singleSolid ? 0 : 1;

    // Faces that meet exactly are stitched first, without healing.
    if (!singleSolid && n <= kStitchInputs && (n == 1 || (!simplify && !tolerantEdges && allowStitch))) {
        std::vector<BODY*> sheets;
        short filled = FillSheetList(inputs, sheets, 0, options.singleSidedSheets);
        OwnedBodies owned;
        owned.Take(sheets);
        if (KERNEL_UserAborted())
            return 0;
        short stitched = filled ? GEI_ACIS_Stitch(sheets, result) : 0;
        if (stitched == 1) {
            setResultKind(result, 1);
            return 1;
        }
        if (stitched == -1)
            return 0;
    }

    std::vector<BODY*> list;
    OwnedBodies owned;
    if (singleSolid) {
        BODY* copy = nullptr;
        if (!GEI_CopyBody(single, &copy) || copy == nullptr)
            return 0;
        list.push_back(copy);
        owned.Take(list);
    } else {
        // The healer works on copies: the sheets need none of their own.
        short filled = fillSheets(inputs, list, reverseOrder, options.singleSidedSheets, true);
        owned.Take(list);
        if (!filled)
            return 0;
    }
    std::vector<BODY*> healed;
    short status = GEI_HealBody(list, healed, options);
    OwnedBodies healedOwned;
    healedOwned.Take(healed);
    BODY* body = healed.empty() ? nullptr : healed.front();
    if (status == -2) {
        if (KERNEL_Upcalls().alert)
            KERNEL_Upcalls().alert(3,
                                   KERNEL_NumberedString(5001, "The faces were healed, but the body they make is "
                                                               "not valid, so the solid keeps its previous body."),
                                   KERNEL_NumberedString(1325, "Solid from Faces"));
        return 0;
    }
    // An open body is kept only as a sheet, when the result allows sheets;
    // a solid is never left open.
    const bool open = status == -1 || (status != 0 && body != nullptr && !GEI_ClosedBody(body, 0));
    if (status == 0 || body == nullptr || (open && data.sheetSwitch <= 0)) {
        if (showFreeEdges)
            drawFreeEdges(body);
        return 0;
    }
    setResultKind(result, open ? 2 : 1);
    if (data.sheetSwitch != 0) {
        std::vector<FACE*> faces;
        api_get_faces(body, faces);
        for (FACE* face : faces)
            if (GEI_IsDoubleSided(face))
                GEI_SetDoubleSided(face, false);
    }
    return GEI_AssignBody(result, healedOwned.Release(body), 0) ? 1 : 0;
}

short GEI_SolidFromFaces(EntData* result)
{
    KernelSolidFromFacesData data;
    auto read = KERNEL_FeatureFields().solidFromFacesData;
    if (result == nullptr || read == nullptr || !read(result, &data))
        return 0;
    qozList linked, inputs;
    LINK_GetLinks(linked, result, LINK_DIR_PARENT, LINK_SOLID_SURFACE);
    for (long i = 0; i < linked.Count(); i++) {
        EntData* e = entityAt(&linked, i);
        if (e == nullptr)
            continue;
        if (e->m_flags.type != ENT_GROUP) {
            inputs.Add(e);
            continue;
        }
        qozList members;
        GROUP_Expand(e, &members, 1, nullptr);
        for (long k = 0; k < members.Count(); k++)
            if (EntData* m = entityAt(&members, k); m != nullptr && m->m_flags.type == ENT_FREEFORM_SURFACE)
                inputs.Add(m);
    }
    const double healGap = data.useHealValue ? data.healValue : 3 * data.gap;
    if (GEI_SolidFromFaces(&inputs, result, data.tolerantEdges, 0, 0, 1, data.simplify, data.gap, healGap, 1))
        return 1;
    if (data.noSecondTry || KERNEL_UserAborted())
        return 0;
    return GEI_SolidFromFaces(&inputs, result, data.tolerantEdges, 1, 1, 0, data.simplify, data.gap, healGap, 1);
}
