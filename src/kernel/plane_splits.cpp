// Cutting a solid by a plane into the pieces on either side, splitting bodies
// into their lumps, a solid's free edges, and whether two bodies interfere.
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include <cmath>

#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "kernel/curve_geometry.h"
#include "kernel/operation_shapes.h"

namespace {

// A lump that fails the check is healed into a closed valid body, or left out.
BODY* repairedLump(BODY* lump)
{
    // The lump is used up whether or not the repair works, so the caller must not touch it again
    // and owns what is returned, which may be null. The reset to null discards whatever a failed
    // repair left in the pointer.
    BODY* repaired = nullptr;
    if (!GEI_RepairBody(lump, &repaired))
        repaired = nullptr;
    api_del_entity(lump);
    return repaired;
}

void deleteBody(BODY* body)
{
    if (body)
        api_del_entity(body);
}

// Appends the body when it is one lump, else each of its lumps (the body is
// then deleted); false when it cannot be separated (reported with `solid`).
bool appendSeparated(BODY* body, EntData* solid, qozList* pieces)
{
    std::vector<BODY*> lumps;
    // Separation builds new bodies and leaves the one passed in alive, so from here on there are
    // two sets to account for: on each path below, one set goes to the list and the other is
    // deleted.
    outcome result = api_separate_body(body, lumps);
    if (!result.ok()) {
        ReportError(result, solid, nullptr);
        deleteBody(body);
        return false;
    }
    // With one lump the original is handed over and the rebuilt copy is dropped. A body that
    // yields no lumps at all takes this path too and is added as it stands.
    if (lumps.size() <= 1) {
        for (BODY* lump : lumps)
            deleteBody(lump);
        pieces->Add(body);
        return true;
    }
    for (BODY* lump : lumps)
        pieces->Add(lump);
    deleteBody(body);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Lumps

std::vector<TopoDS_Shape> KERNEL_Lumps(const TopoDS_Shape& shape)
{
    std::vector<TopoDS_Shape> lumps;
    if (shape.IsNull())
        return lumps;
    // Each kind stands alone where no shape of the kind above holds it.
    static const TopAbs_ShapeEnum kLevels[][2] = {{TopAbs_SOLID, TopAbs_SHAPE}, {TopAbs_SHELL, TopAbs_SOLID},
                                                  {TopAbs_FACE, TopAbs_SHELL},  {TopAbs_WIRE, TopAbs_FACE},
                                                  {TopAbs_EDGE, TopAbs_WIRE},   {TopAbs_VERTEX, TopAbs_EDGE}};
    // Walks from solids down to vertices, so a compound of one solid and one loose face gives two
    // lumps, the solid first. The solid's own faces are not listed, because its shell holds them.
    for (const auto& level : kLevels) {
        // `held` gathers the shapes of this kind that belong to the kind above; `taken` stops a
        // shape that the compound reaches twice from being listed twice. Both maps ignore
        // orientation, so a reversed use counts as the same shape.
        TopTools_IndexedMapOfShape held, taken;
        // Solids are the top kind: nothing is gathered for them, and each distinct solid becomes a
        // lump.
        if (level[1] != TopAbs_SHAPE)
            for (TopExp_Explorer ex(shape, level[1]); ex.More(); ex.Next())
                TopExp::MapShapes(ex.Current(), level[0], held);
        for (TopExp_Explorer ex(shape, level[0]); ex.More(); ex.Next())
            if (!held.Contains(ex.Current()) && !taken.Contains(ex.Current())) {
                taken.Add(ex.Current());
                lumps.push_back(ex.Current());
            }
    }
    return lumps;
}

// Makes one new body for each lump and leaves the source body untouched. The caller owns the new
// bodies; on failure `lumps` is empty and there is nothing to delete.
outcome api_separate_body(BODY* body, std::vector<BODY*>& lumps)
{
    lumps.clear();
    if (body == nullptr)
        return outcome{KERR_NULL_ENTITY, {}};
    // Kept outside the bracket so that a failure part way, say on the third lump, still leaves the
    // first two within reach for deletion.
    std::vector<BODY*> made;
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Shape shape = KERNEL_Shape(body);
        for (const TopoDS_Shape& lump : KERNEL_Lumps(shape)) {
            BODY* piece = KERNEL_MakeBody(lump);
            piece->data().attributes = KERNEL_CarryAttributes(body, lump, Handle(BRepTools_History)());
            made.push_back(piece);
        }
    });
    if (!result.ok()) {
        for (BODY* b : made)
            deleteBody(b);
        return result;
    }
    lumps = std::move(made);
    return result;
}

// True for a body that has faces but no solid anywhere in it. A null body, a body of bare wires
// and a mix of solids and loose faces all give false.
bool KERNEL_IsSheet(const BODY* body)
{
    if (body == nullptr || body->data().faces.IsEmpty())
        return false;
    TopExp_Explorer solids(body->data().base, TopAbs_SOLID);
    return !solids.More();
}

// Adds the lumps that pass the check, and the healed form of those that do not; a lump that cannot
// be healed is left out. The body passed in is not deleted and stays with the caller.
short SeparateAndAdd(BODY* body, qozList* pieces)
{
    std::vector<BODY*> lumps;
    if (!api_separate_body(body, lumps).ok())
        return 1;
    for (BODY* lump : lumps) {
        if (GEI_CheckEntity(lump) == 1) {
            pieces->Add(lump);
            continue;
        }
        BODY* repaired = repairedLump(lump);
        if (repaired)
            pieces->Add(repaired);
    }
    return 1;
}

// Works on a copy, so the solid keeps its body. Success does not imply that pieces were added: a
// solid of a single lump returns 1 with the list unchanged.
short GEI_SeparateSolids(EntData* solid, qozList* pieces)
{
    BODY* copy = nullptr;
    if (!GEI_CopyBody(solid, &copy))
        return 0;
    std::vector<BODY*> lumps;
    outcome result = api_separate_body(copy, lumps);
    // The lumps are bodies of their own, so the copy can go before the outcome is even looked at,
    // which covers the failure path as well.
    deleteBody(copy);
    if (!result.ok())
        return 0;
    if (lumps.size() == 1) {
        deleteBody(lumps.front());
        return 1;
    }
    for (BODY* lump : lumps) {
        // Only a lump with a volume that can be computed and is not exactly zero is kept. The test
        // is on zero, not on sign, so a negative volume passes.
        double volume = 0.0;
        if (ACISCalcVolume(lump, &volume) && volume != 0.0)
            pieces->Add(lump);
        else
            deleteBody(lump);
    }
    return 1;
}

// Adds a curve for each edge that borders at most one distinct face. Edges of a bare wire, which
// border none, therefore count as free.
void GEI_GetFreeEdges(EntData* solid, qozList* curves)
{
    BODY* body = KERNEL_EntityBody(solid);
    if (body == nullptr || curves == nullptr)
        return;
    const BODY::Data& d = body->data();
    TopTools_IndexedDataMapOfShapeListOfShape faceOfEdge;
    TopExp::MapShapesAndAncestors(d.base, TopAbs_EDGE, TopAbs_FACE, faceOfEdge);
    std::vector<EDGE*> edges;
    api_get_edges(body, edges);
    SPAtransf transform;
    GEI_GetXForm(body, &transform);
    for (size_t i = 0; i < edges.size(); i++) {
        // `edges[i]` and entry i + 1 of the body's edge map must be the same edge: the map counts
        // from 1, the vector from 0. The loop relies on both running in the same order.
        const TopoDS_Shape& edge = d.edges(static_cast<int>(i) + 1);
        // A degenerated edge, such as the pole of a sphere, has no curve in space to convert.
        if (BRep_Tool::Degenerated(TopoDS::Edge(edge)))
            continue;
        // A seam lists its face twice: count faces, not uses.
        TopTools_IndexedMapOfShape faces;
        if (const TopTools_ListOfShape* list = faceOfEdge.Seek(edge))
            for (const TopoDS_Shape& f : *list)
                faces.Add(f);
        if (faces.Extent() > 1)
            continue;
        EntData* curve = nullptr;
        if (GEI_ConvertEdge(edges[i], &transform, 6, 2, &curve) && curve)
            curves->Add(curve);
    }
}

TopoDS_Shape KERNEL_PlaneSection(const TopoDS_Shape& shape, const Pt3D& point, const Pt3D& normal)
{
    // Failures here are thrown, so callers run this inside a KERNEL_Bracket, as GEI_SolidSplit
    // does. The length is tested first because gp_Dir refuses a vector of no length with an
    // exception of its own.
    gp_Vec n = KERNEL_Vec(normal);
    if (n.Magnitude() < 1e-12)
        throw Standard_Failure("the plane has no normal");
    // The last argument puts off the computation until Build is called.
    BRepAlgoAPI_Section section(shape, gp_Pln(KERNEL_Pnt(point), gp_Dir(n)), Standard_False);
    section.Build();
    if (!section.IsDone())
        throw Standard_Failure("the section failed");
    return section.Shape();
}

// ---------------------------------------------------------------------------
// Measures of a body

long CountEdges(BODY* body)
{
    std::vector<EDGE*> edges;
    if (body == nullptr || !api_get_edges(body, edges).ok())
        return 0;
    return static_cast<long>(edges.size());
}

// A cheap fingerprint of a body: total edge length plus surface area. A unit cube gives 12 + 6 =
// 18; cut in half parallel to a face it gives 10 + 4 = 14. SubtractBlock compares the value before
// and after a cut to see whether anything changed.
double CheckSumBody(BODY* body)
{
    if (body == nullptr)
        return 0.0;
    double sum = 0.0;
    KERNEL_Bracket([&] {
        TopoDS_Shape shape = KERNEL_Shape(body);
        // The map holds an edge shared by two faces once, so its length is not added twice.
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(shape, TopAbs_EDGE, edges);
        for (int i = 1; i <= edges.Extent(); i++) {
            const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
            if (BRep_Tool::Degenerated(edge))
                continue;
            GProp_GProps props;
            BRepGProp::LinearProperties(edge, props);
            sum += props.Mass();
        }
    });
    double area = 0.0;
    if (GEI_GetSurfaceArea(body, &area))
        sum += area;
    return sum;
}

Pt3D GetFaceMidPt(BODY*, FACE* face)
{
    Pt3D mid(0, 0, 0);
    KERNEL_Bracket([&] {
        // The face handle's shape is in model space: the body's transform is on it.
        TopoDS_Face f = TopoDS::Face(KERNEL_SubShape(face));
        double u0, u1, v0, v1;
        // The point is the middle of the face's parameter range, not its centroid, and on a face
        // with a hole or a concave outline it may lie outside the trimmed area.
        BRepTools::UVBounds(f, u0, u1, v0, v1);
        BRepAdaptor_Surface surface(f);
        mid = KERNEL_Pt(surface.Value((u0 + u1) / 2, (v0 + v1) / 2).XYZ());
    });
    return mid;
}

// Judges the body by the plain average of its face mid points, with no weighting by area. Returns
// 1 when that average is behind the plane or on it, and 0 when it is in front or the body has no
// faces.
short CheckBodySide(BODY* body, Pt3D point, Pt3D normal)
{
    std::vector<FACE*> faces;
    if (!api_get_faces(body, faces).ok() || faces.empty())
        return 0;
    Pt3D sum(0, 0, 0);
    for (FACE* face : faces) {
        Pt3D mid = GetFaceMidPt(body, face);
        sum = Pt3D(sum.x + mid.x, sum.y + mid.y, sum.z + mid.z);
    }
    double n = static_cast<double>(faces.size());
    Pt3D mean(sum.x / n, sum.y / n, sum.z / n);
    Pt3D unit = normal;
    double len = std::sqrt(unit.x * unit.x + unit.y * unit.y + unit.z * unit.z);
    if (len > 0)
        unit = Pt3D(unit.x / len, unit.y / len, unit.z / len);
    return V3DistPtPlaneNormal(mean, unit, point) <= 0.0 ? 1 : 0;
}

// Cuts away everything on one side of the plane by subtracting a large cube, changing the body in
// place. Returns 1 only when the cut altered the body and left something of it.
short SubtractBlock(BODY* body, const Pt3D& point, const Pt3D& normal, short side)
{
    if (body == nullptr)
        return 0;
    double before = CheckSumBody(body);
    TopoDS_Shape cube;
    outcome result = KERNEL_Bracket([&] {
        gp_Vec n = KERNEL_Vec(normal);
        if (n.Magnitude() < 1e-12)
            throw Standard_Failure("the plane has no normal");
        n.Normalize();
        Bnd_Box box;
        BRepBndLib::Add(KERNEL_Shape(body), box);
        if (box.IsVoid())
            throw Standard_Failure("the body is empty");
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        // Ten times the box diagonal, so the cube reaches well past the body on all sides: a box
        // of 3 x 4 x 12 has a diagonal of about 13 and gets a cube of about 130, or 65 each way
        // from its middle.
        double size = 10.0 * gp_Pnt(x0, y0, z0).Distance(gp_Pnt(x1, y1, z1));
        if (size < 1e-6)
            size = 1.0;
        Pt3D centre((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
        Pt3D foot;
        // Drops the given point onto the line through the box centre along the normal. The foot is
        // still in the plane but level with the body, so the cube covers it even when the caller's
        // point lies far off to the side.
        V3ProjPtToLine(point, centre, Pt3D(centre.x + n.X(), centre.y + n.Y(), centre.z + n.Z()), &foot);
        // One face of the cube lies in the plane; side 1 puts the cube in
        // front of it (the part behind stays), side 2 behind.
        gp_Dir z(n);
        gp_Ax2 frame(KERNEL_Pnt(foot), z);
        gp_Vec x(frame.XDirection()), y(frame.YDirection());
        gp_Pnt corner = KERNEL_Pnt(foot).Translated(-x * (size / 2) - y * (size / 2));
        // The box primitive grows along +z from its corner, so for the other side the corner first
        // moves back by a full edge and the far face ends up in the plane.
        if (side != 1)
            corner.Translate(-gp_Vec(z) * size);
        cube = BRepPrimAPI_MakeBox(gp_Ax2(corner, z, frame.XDirection()), size, size, size).Shape();
    });
    if (!result.ok()) {
        ReportError(result, nullptr, nullptr);
        return 0;
    }
    // Held as a lambda because it may run twice; it fetches the body's shape anew on each run.
    auto cutCube = [&] {
        BRepAlgoAPI_Cut cut;
        KERNEL_RunBoolean(cut, KERNEL_Shape(body), cube);
        KERNEL_ReplaceShape(body, cut.Shape(), KERNEL_CarryAttributes(body, cut.Shape(), cut.History()));
    };
    result = KERNEL_Bracket(cutCube);
    // A second try at a coarser resolution, in force only within this block. An interrupted cut is
    // not tried again, so that a stop request is honoured.
    if (!result.ok() && result.err != KERR_INTERRUPTED) {
        KERNEL_ResolutionGuard coarser(kKernelCoarseResolution);
        result = KERNEL_Bracket(cutCube);
    }
    if (!result.ok()) {
        ReportError(result, nullptr, nullptr);
        return 0;
    }
    double after = CheckSumBody(body);
    // The tolerance grows with the size of the sum: for the unit cube's 18 it is 1.9e-8. An
    // unchanged sum means the cube missed the body, and a sum of zero that nothing is left.
    return std::abs(after - before) > 1e-9 * (1.0 + std::abs(before)) && after != 0.0 ? 1 : 0;
}

// Returns the number of edges in which the boundaries meet, 1 when they share no edge but one body
// lies inside the other, and 0 otherwise.
long ObjectsInterfere(BODY* a, BODY* b)
{
    if (a == nullptr || b == nullptr)
        return 0;
    long count = 0;
    KERNEL_Bracket([&] {
        TopoDS_Shape sa = KERNEL_Shape(a), sb = KERNEL_Shape(b);
        BRepAlgoAPI_Section section;
        KERNEL_RunBoolean(section, sa, sb);
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(section.Shape(), TopAbs_EDGE, edges);
        count = edges.Extent();
        if (count > 0)
            return;
        // The boundaries do not meet, yet one solid may hold the other whole:
        // a vertex of either inside the other interferes.
        auto inside = [](const TopoDS_Shape& what, const TopoDS_Shape& in) {
            TopExp_Explorer solid(in, TopAbs_SOLID);
            TopExp_Explorer vertex(what, TopAbs_VERTEX);
            if (!solid.More() || !vertex.More())
                return false;
            // One vertex is enough to ask about, since the boundaries are known to share no edge.
            // A vertex lying on the boundary is not TopAbs_IN, so touching at a point does not
            // count.
            BRepClass3d_SolidClassifier classifier(in, BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current())), 1e-7);
            return classifier.State() == TopAbs_IN;
        };
        if (inside(sa, sb) || inside(sb, sa))
            count = 1;
    });
    return count;
}

// ---------------------------------------------------------------------------
// Split by a plane

short GEI_SolidSplit(EntData* solid, Pt3D point, Pt3D normal, qozList* pieces, short behindOnly, short mustCut)
{
    if (pieces == nullptr)
        return 0;
    BODY* a = nullptr;
    if (!GEI_CopyBody(solid, &a))
        return 0;
    // Done before the second copy is taken, so that `b` is made from the body already treated.
    GEI_ZeroIds(a);
    BODY* b = nullptr;
    outcome copied = api_copy_body(a, b);
    if (!copied.ok()) {
        ReportError(copied, solid, nullptr);
        deleteBody(a);
        return 0;
    }
    // The plane cuts when its section of the body has edges (or the
    // section cannot tell).
    bool cuts = true;
    // If the section throws, `sliced` is not ok and the early exit below is skipped: the cuts
    // themselves then decide.
    outcome sliced = KERNEL_Bracket([&] {
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(KERNEL_PlaneSection(KERNEL_Shape(b), point, normal), TopAbs_EDGE, edges);
        cuts = edges.Extent() > 0;
    });
    if (sliced.ok() && !cuts && mustCut) {
        deleteBody(a);
        deleteBody(b);
        return 0;
    }
    // `a` loses what is in front of the plane and becomes the piece behind it. When nothing was
    // cut, the whole copy is handed over as the only piece, unless the caller insisted on a cut.
    if (!SubtractBlock(a, point, normal, 1)) {
        deleteBody(b);
        if (mustCut) {
            deleteBody(a);
            return 0;
        }
        pieces->Add(a);
        return 1;
    }
    if (behindOnly && CheckBodySide(a, point, normal) == 0)
        deleteBody(a);
    else if (!appendSeparated(a, solid, pieces)) {
        deleteBody(b);
        return 0;
    }
    // `b` is the mirror case: it loses what is behind and becomes the front piece. Failing here
    // does not undo the split, as the pieces of `a` have been dealt with already.
    if (SubtractBlock(b, point, normal, 2)) {
        if (behindOnly && CheckBodySide(b, point, normal) == 0)
            deleteBody(b);
        else
            appendSeparated(b, solid, pieces);
    } else {
        deleteBody(b);
    }
    return 1;
}
