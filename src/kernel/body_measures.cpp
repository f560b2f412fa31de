// Measures of kernel bodies: areas, perimeters, planar-face properties,
// volumes and mass properties, extents, topology counts, the parameter box of
// a face and the copy of one face as a sheet.
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Domain.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepGProp_Vinert.hxx>
#include <OSD_Parallel.hxx>
#include <TopoDS_Iterator.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

#include <cmath>
#include <numeric>
#include <vector>

#include "base/math/vector_geometry.h"
#include "kernel/occt_body.h"
#include "kernel/operation_shapes.h"

namespace {

// Relative accuracy asked of OCCT's adaptive integration. Its error
// control watches the mass alone, and moments come out about a hundred
// times coarser, so mass properties ask for more.
constexpr double kAccuracy = 1e-9;
constexpr double kMomentAccuracy = 1e-13;

// The model-space shape of a body, face, edge or vertex handle.
TopoDS_Shape shapeOf(ENTITY* entity)
{
    // A null handle gives a null shape rather than an error, so callers test IsNull before they
    // measure.
    if (entity == nullptr)
        return TopoDS_Shape();
    if (entity->Kind() == KernelKind::Body)
        return KERNEL_Shape(static_cast<BODY*>(entity));
    return KERNEL_SubShape(entity);
}

Pt3D toPt(const gp_XYZ& p) { return Pt3D(p.X(), p.Y(), p.Z()); }

// The box of a shape without the tolerance gap that BRepBndLib adds by default.
bool exactBox(const TopoDS_Shape& shape, gp_Pnt& lo, gp_Pnt& hi)
{
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
    // A shape without geometry leaves the box void, and Bnd_Box::Get throws on a void box, so this
    // test has to come first.
    if (box.IsVoid())
        return false;
    // Get writes its six doubles straight into the points' coordinates, which ChangeCoord numbers
    // from 1.
    box.Get(lo.ChangeCoord().ChangeCoord(1), lo.ChangeCoord().ChangeCoord(2), lo.ChangeCoord().ChangeCoord(3),
            hi.ChangeCoord().ChangeCoord(1), hi.ChangeCoord().ChangeCoord(2), hi.ChangeCoord().ChangeCoord(3));
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Areas and planar properties

short GEI_GetSurfaceArea(ENTITY* entity, double* area)
{
    if (entity == nullptr || area == nullptr)
        return 0;
    *area = 0.0;
    // The result is gathered in a local, so a failure inside the bracket leaves *area at 0 and not
    // at a partial value.
    double measured = 0.0;
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Shape shape = shapeOf(entity);
        if (shape.IsNull())
            throw Standard_Failure("no shape");
        GProp_GProps props;
        // With unit density, the mass of surface properties is the area itself.
        BRepGProp::SurfaceProperties(shape, props, kAccuracy);
        measured = props.Mass();
    });
    if (!result.ok())
        return 0;
    *area = measured;
    return 1;
}

short GEI_SurfaceArea(EntData* entity, double* area)
{
    // Zeroed here as well, because an entity without a kernel entity returns before the inner call
    // could do it.
    if (area)
        *area = 0.0;
    ENTITY* kernelEntity = GEI_GetEntity(entity);
    if (kernelEntity == nullptr)
        return 0;
    return GEI_GetSurfaceArea(kernelEntity, area);
}

double GetFacePerimeter(FACE* face)
{
    std::vector<EDGE*> edges;
    // A null face and a failed edge query both give 0, the same as a face without edges.
    if (face == nullptr || !api_get_edges(face, edges).ok())
        return 0.0;
    double sum = 0.0;
    for (EDGE* edge : edges)
        sum += std::abs(GetEdgeLength(edge));
    return sum;
}

namespace {

// Area, centroid, in-plane principal moments and axes of a plane face.
bool planarFaceProperties(FACE* face, double* record)
{
    // The face must lie on a plane, since Plane() throws for other surface types;
    // GEI_PlanarProperties checks the type first. Entries 0 to 11 of the record are written here,
    // and entry 12, the perimeter, is left to the caller.
    return KERNEL_Bracket([&] {
               TopoDS_Face f = TopoDS::Face(KERNEL_SubShape(face));
               GProp_GProps props;
               BRepGProp::SurfaceProperties(f, props, kMomentAccuracy);
               GProp_PrincipalProps principal = props.PrincipalProperties();
               double moments[3];
               principal.Moments(moments[0], moments[1], moments[2]);
               // The axes come in the same order as the moments, so one index picks a moment
               // together with its axis.
               gp_Vec axes[3] = {principal.FirstAxisOfInertia(), principal.SecondAxisOfInertia(),
                                 principal.ThirdAxisOfInertia()};
               // The axis along the plane's normal is dropped; the other two lie in the plane.
               gp_Dir normal = BRepAdaptor_Surface(f).Plane().Axis().Direction();
               // The sign of an axis is arbitrary, so absolute dot products are compared. For a 2
               // by 4 rectangle in the XY plane the moments about X, Y and Z are 10.67, 2.67 and
               // 13.33; the Z axis has dot product 1 with the normal and is the one dropped.
               int drop = 0;
               for (int i = 1; i < 3; i++)
                   if (std::abs(axes[i].Dot(gp_Vec(normal))) > std::abs(axes[drop].Dot(gp_Vec(normal))))
                       drop = i;
               // The two remaining indices in rising order: drop 0 gives 1 and 2, drop 1 gives 0
               // and 2, drop 2 gives 0 and 1.
               int a = drop == 0 ? 1 : 0, b = drop == 2 ? 1 : 2;
               record[0] = props.Mass();
               gp_Pnt c = props.CentreOfMass();
               record[1] = c.X(), record[2] = c.Y(), record[3] = c.Z();
               record[4] = moments[a], record[5] = moments[b];
               record[6] = axes[a].X(), record[7] = axes[a].Y(), record[8] = axes[a].Z();
               record[9] = axes[b].X(), record[10] = axes[b].Y(), record[11] = axes[b].Z();
           })
        .ok();
}

}  // namespace

namespace {

// The face covering a planar curve or chain, as a sheet body of its own;
// its normal the given one, else the curve's own plane's.
short planarProfileFace(EntData* entity, const Pt3D* normal, BODY** sheet)
{
    BODY* wire = nullptr;
    if (entity == nullptr || !GEI_QOZToWire(entity, &wire) || wire == nullptr)
        return 0;
    // Owns the wire from here on, so each early return below frees it; only the release at the end
    // hands it to the caller.
    std::unique_ptr<BODY> own(wire);
    Pt3D n = normal ? *normal : Pt3D();
    if (normal == nullptr) {
        bool found = false;
        KERNEL_Bracket([&] {
            // The last argument restricts the search to planes, so a chain that is not flat within
            // 1e-6 is not found and the function returns 0.
            BRepLib_FindSurface plane(KERNEL_Shape(wire), 1e-6, Standard_True);
            if (!plane.Found())
                return;
            // A temporary face is built on the found surface so that the adaptor can give its
            // plane and normal.
            gp_Dir d = BRepAdaptor_Surface(BRepBuilderAPI_MakeFace(plane.Surface(), 1e-7).Face()).Plane().Axis().Direction();
            // FindSurface may return the surface in a local frame with a separate location.
            // Without this turn the normal would be that of the unplaced surface.
            if (!plane.Location().IsIdentity())
                d.Transform(plane.Location().Transformation());
            n = Pt3D(d.X(), d.Y(), d.Z());
            found = true;
        });
        if (!found)
            return 0;
    }
    FACE* face = nullptr;
    if (!GEI_WireToFace(wire, &n, &face))
        return 0;
    *sheet = own.release();  // covered in place: the wire is the sheet now
    return 1;
}

}  // namespace

// Fills 13 values: area, centroid (1 to 3), two in-plane principal moments (4 and 5), their axes
// (6 to 8 and 9 to 11) and the perimeter (12). A face that is not planar gets the area and
// perimeter, with zeros between. The record is written only on success. The given normal matters
// only when a curve has to be covered by a face first.
short GEI_PlanarProperties(EntData* entity, const Pt3D* normal, double* record)
{
    if (record == nullptr)
        return 0;
    FACE* face = nullptr;
    // Keeps the temporary sheet alive until the end of the function, because the face measured
    // below belongs to it.
    std::unique_ptr<BODY> profile;
    std::vector<FACE*> faces;
    // An entity with several faces is measured on its first one alone.
    if (ENTITY* kernelEntity = GEI_GetEntity(entity); kernelEntity && api_get_faces(kernelEntity, faces).ok()
                                                     && !faces.empty())
        face = faces.front();
    if (face == nullptr) {
        // A planar curve or chain: measured on the face that covers it.
        BODY* sheet = nullptr;
        if (!planarProfileFace(entity, normal, &sheet))
            return 0;
        // Taken over before the next check, so that a sheet without faces is freed on the way out.
        profile.reset(sheet);
        if (!api_get_faces(sheet, faces).ok() || faces.empty())
            return 0;
        face = faces.front();
    }
    bool plane = false;
    // If the surface cannot be read, plane stays false and the face is measured by area and
    // perimeter alone.
    KERNEL_Bracket([&] { plane = BRepAdaptor_Surface(TopoDS::Face(KERNEL_SubShape(face))).GetType() == GeomAbs_Plane; });
    double values[13] = {};
    if (plane) {
        if (!planarFaceProperties(face, values))
            return 0;
    } else {
        GEI_GetSurfaceArea(face, &values[0]);
    }
    values[12] = GetFacePerimeter(face);
    std::copy(values, values + 13, record);
    return 1;
}

// ---------------------------------------------------------------------------
// Volumes and mass properties

short ACISCalcVolume(BODY* body, double* volume)
{
    if (volume)
        *volume = -1.0;
    if (body == nullptr || volume == nullptr)
        return 0;
    // -1 stands for "not measured": a null shape or a body without faces, such as a wire, returns
    // from the bracket without an error and is recognised below by this value.
    double measured = -1.0;
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Shape shape = KERNEL_Shape(body);
        if (shape.IsNull() || body->data().faces.Extent() == 0)
            return;
        GProp_GProps props;
        BRepGProp::VolumeProperties(shape, props, kAccuracy);
        measured = props.Mass();
    });
    if (!result.ok() || measured == -1.0)
        return 0;
    *volume = measured;
    return 1;
}

namespace {

// The volume the closed shells of `shape` bound: one Gauss integration per
// face, without the adaptive refinement of the measured volume (its sign is
// all that is asked), the faces side by side. Every face's share is taken
// about the same point, so the shares add up to the volume.
double closedShellsVolume(const TopoDS_Shape& shape)
{
    std::vector<TopoDS_Face> faces;
    for (TopExp_Explorer shell(shape, TopAbs_SHELL); shell.More(); shell.Next()) {
        // An open shell bounds no volume, and its share would depend on the reference point, so it
        // is left out.
        if (!BRep_Tool::IsClosed(shell.Current()))
            continue;
        for (TopExp_Explorer face(shell.Current(), TopAbs_FACE); face.More(); face.Next()) {
            // Faces oriented INTERNAL or EXTERNAL do not separate inside from outside, so they add
            // nothing to the volume.
            const TopAbs_Orientation way = face.Current().Orientation();
            if (way == TopAbs_FORWARD || way == TopAbs_REVERSED)
                faces.push_back(TopoDS::Face(face.Current()));
        }
    }
    // Each face contributes the signed volume of the cone from this point to the face. For a unit
    // cube with a corner here, the three faces through the corner give 0 and the other three give
    // 1/3 each, 1 in all; with its faces reversed the cube gives -1. Shares taken about different
    // points would not add up.
    gp_Pnt about(0, 0, 0);
    about.Transform(shape.Location().Transformation());
    // One slot per face, sized before the loop: each task writes only its own element, so no lock
    // is needed. Adding the slots up afterwards in face order keeps the rounding independent of
    // how the threads ran.
    std::vector<double> shares(faces.size(), 0.0);
    OSD_Parallel::For(0, static_cast<int>(faces.size()), [&](int i) {
        const TopoDS_Face& face = faces[static_cast<size_t>(i)];
        BRepGProp_Face surface(face);
        BRepGProp_Vinert share;
        share.SetLocation(about);
        // A face without wires has no boundary to build a domain from, so it is integrated over
        // the natural bounds of its surface.
        if (TopoDS_Iterator(face).More()) {
            BRepGProp_Domain domain(face);
            share.Perform(surface, domain);
        } else {
            share.Perform(surface);
        }
        shares[static_cast<size_t>(i)] = share.Mass();
    });
    return std::accumulate(shares.begin(), shares.end(), 0.0);
}

} // namespace

short GEI_EnclosesVolume(const EntData* entity)
{
    BODY* body = KERNEL_EntityBody(entity);
    // The closedness test comes first, so an open body is turned away before any integration.
    if (body == nullptr || GEI_ClosedBody(body, 0) == 0)
        return 0;
    double measured = 0.0;
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Shape shape = KERNEL_Shape(body);
        if (shape.IsNull())
            return;
        measured = closedShellsVolume(shape);
    });
    // A positive sum means the shells face outwards on balance: an outer shell of 1000 with a void
    // of 8 gives 992 and passes, while a body turned inside out gives a negative sum and fails.
    return result.ok() && measured > 0 ? 1 : 0;
}

short GEI_ClosedVolume(const EntData* entity, double* volume)
{
    BODY* body = KERNEL_EntityBody(entity);
    if (body == nullptr)
        return 0;
    // The return value tells whether the body is closed, not whether the volume was measured. A
    // body that could not be measured leaves -1 in *volume, whatever is returned.
    short closed = GEI_ClosedBody(body, 0);
    if (volume)
        ACISCalcVolume(body, volume);
    return closed;
}

namespace {

short massProperties(EntData* solid, double* record, bool aboutBoxCentre)
{
    BODY* body = KERNEL_EntityBody(solid);
    if (body == nullptr || record == nullptr)
        return 0;
    // Layout: volume (0), centroid (1 to 3), moments about x, y and z (4 to 6), the yz, zx and xy
    // products (7 to 9), principal moments (10 to 12), their axes (13 to 21) and the accuracy
    // reached (22). Copied to the record only on success.
    double values[23] = {};
    gp_XYZ about;
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Shape shape = KERNEL_Shape(body);
        GProp_GProps props;
        // The return value is the relative error the integration reached, which is passed on as
        // the last entry of the record.
        double reached = BRepGProp::VolumeProperties(shape, props, kMomentAccuracy);
        double m = props.Mass();
        gp_XYZ g = props.CentreOfMass().XYZ();
        about = g;
        if (aboutBoxCentre) {
            gp_Pnt lo, hi;
            if (!exactBox(shape, lo, hi))
                throw Standard_Failure("the body has no extent");
            about = (lo.XYZ() + hi.XYZ()) / 2.0;
        }
        // OCCT gives the tensor about the centroid, products with their minus
        // sign; moved to the reference point by the parallel-axis rule.
        gp_Mat centroidal = props.MatrixOfInertia();
        // Zero when the reference point is the centroid, in which case the shift below vanishes
        // and the tensor stays as OCCT gave it.
        gp_XYZ d = g - about;
        auto at = [&](int i, int j) {
            // With m = 2 and d = (3, 0, 0) the moment about x gains 2 * (9 - 9) = 0 and the one
            // about y gains 2 * 9 = 18. Off the diagonal only -d(i) * d(j) remains, which matches
            // the minus sign of OCCT's products.
            double shift = (i == j ? d.SquareModulus() : 0.0) - d.Coord(i) * d.Coord(j);
            return centroidal.Value(i, j) + m * shift;
        };
        values[0] = m;
        values[1] = g.X(), values[2] = g.Y(), values[3] = g.Z();
        values[4] = at(1, 1), values[5] = at(2, 2), values[6] = at(3, 3);
        values[7] = at(2, 3), values[8] = at(3, 1), values[9] = at(1, 2);
        // Principal moments refer to the centroid in both modes; only entries 4 to 9 follow the
        // chosen reference point.
        GProp_PrincipalProps principal = props.PrincipalProperties();
        principal.Moments(values[10], values[11], values[12]);
        const gp_Vec axes[3] = {principal.FirstAxisOfInertia(), principal.SecondAxisOfInertia(),
                                principal.ThirdAxisOfInertia()};
        // Three values per axis: the first starts at 13, the second at 16, the third at 19.
        for (int i = 0; i < 3; i++) {
            values[13 + 3 * i] = axes[i].X();
            values[14 + 3 * i] = axes[i].Y();
            values[15 + 3 * i] = axes[i].Z();
        }
        values[22] = reached;
    });
    if (!result.ok()) {
        ReportError(result, solid, nullptr);
        return 0;
    }
    std::copy(values, values + 23, record);
    return 1;
}

}  // namespace

short GEI_MassProperties(EntData* solid, double* record) { return massProperties(solid, record, true); }

short GEI_CentroidalMassProperties(EntData* solid, double* record) { return massProperties(solid, record, false); }

// ---------------------------------------------------------------------------
// Extents

namespace {

// The box of the faces' bounded surfaces, without the tolerances' gap.
bool boundingBox(const TopoDS_Shape& shape, gp_Pnt& lo, gp_Pnt& hi)
{
    Bnd_Box box;
    BRepBndLib::Add(shape, box, Standard_False);
    if (box.IsVoid())
        return false;
    // CornerMin and CornerMax include the gap, so it has to be cleared before they are read.
    box.SetGap(0.0);
    lo = box.CornerMin(), hi = box.CornerMax();
    return true;
}

// Widens min and max by the box of the untransformed body, its corners
// moved with the body.
void widenByBox(EntData* entity, short mode, Pt3D* min, Pt3D* max,
                bool (*boxOf)(const TopoDS_Shape&, gp_Pnt&, gp_Pnt&))
{
    BODY* body = KERNEL_EntityBody(entity);
    if (body == nullptr || min == nullptr || max == nullptr)
        return;
    Pt3D corners[8];
    bool have = false;
    outcome result = KERNEL_Bracket([&] {
        gp_Pnt lo, hi;
        // Measured on the unplaced shape and moved afterwards, so the result encloses the placed
        // body but can exceed its tightest box: a disc of diameter 1 turned by 45 degrees in its
        // plane yields a width of about 1.41.
        if (!boxOf(body->data().base, lo, hi))
            return;
        const gp_Trsf& t = body->data().trsf;
        for (int i = 0; i < 8; i++) {
            // The bits of i choose the corner: i = 5 is binary 101 and takes the high x, low y and
            // high z.
            gp_Pnt c((i & 1) ? hi.X() : lo.X(), (i & 2) ? hi.Y() : lo.Y(), (i & 4) ? hi.Z() : lo.Z());
            c.Transform(t);
            corners[i] = toPt(c.XYZ());
        }
        have = true;
    });
    // After a failure or a void box, min and max stay untouched, so extents gathered from other
    // entities survive.
    if (result.ok() && have)
        V3GetDExtents(corners, 8, 0, mode, min, max);
}

}  // namespace

void GEI_GetExtents(EntData* entity, short mode, Pt3D* min, Pt3D* max) { widenByBox(entity, mode, min, max, exactBox); }

void GEI_GetBoundingExtents(EntData* entity, Pt3D* min, Pt3D* max) { widenByBox(entity, 0, min, max, boundingBox); }

// Gives a hundredth of the box diagonal: a body of 3 by 4 by 12 has the diagonal 13 and gets 0.13.
// A null body gets 1, and one whose box cannot be found gets 0.
double GEI_GetSurfaceDeviation(BODY* body)
{
    if (body == nullptr)
        return 1.0;
    double diagonal = 0.0;
    KERNEL_Bracket([&] {
        gp_Pnt lo, hi;
        if (exactBox(KERNEL_Shape(body), lo, hi))
            diagonal = lo.Distance(hi);
    });
    return diagonal / 100.0;
}

// ---------------------------------------------------------------------------
// Counts

namespace {

long countUnique(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind, TopAbs_ShapeEnum outside = TopAbs_SHAPE)
{
    // The map compares shapes without their orientation, so an edge shared by two faces counts
    // once: a box gives 12 edges, not 24. With `outside` set, shapes that also occur within a
    // shape of that kind are left out; TopAbs_SHAPE means no such filter.
    TopTools_IndexedMapOfShape all;
    TopExp::MapShapes(shape, kind, all);
    if (outside == TopAbs_SHAPE)
        return all.Extent();
    TopTools_IndexedMapOfShape inside;
    for (TopExp_Explorer ex(shape, outside); ex.More(); ex.Next())
        TopExp::MapShapes(ex.Current(), kind, inside);
    long n = 0;
    for (int i = 1; i <= all.Extent(); i++)
        if (!inside.Contains(all(i)))
            n++;
    return n;
}

long countItems(const TopoDS_Shape& shape, short kind)
{
    switch (kind) {
    case 1: {
        // Lumps: the solids, and the shells and wires that stand alone.
        return countUnique(shape, TopAbs_SOLID) + countUnique(shape, TopAbs_SHELL, TopAbs_SOLID)
               + countUnique(shape, TopAbs_FACE, TopAbs_SHELL) + countUnique(shape, TopAbs_WIRE, TopAbs_FACE);
    }
    // A face outside any shell counts as a shell of its own, in line with the lumps above.
    case 2: return countUnique(shape, TopAbs_SHELL) + countUnique(shape, TopAbs_FACE, TopAbs_SHELL);
    case 3: {
        // Loops are counted face by face and not through a map of wires, so a wire used by two
        // faces counts for both.
        long n = 0;
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(shape, TopAbs_FACE, faces);
        for (int i = 1; i <= faces.Extent(); i++)
            for (TopExp_Explorer ex(faces(i), TopAbs_WIRE); ex.More(); ex.Next())
                n++;
        return n;
    }
    case 4: return countUnique(shape, TopAbs_FACE);
    case 5: return countUnique(shape, TopAbs_WIRE, TopAbs_FACE);
    case 6: return countUnique(shape, TopAbs_EDGE);
    case 7: {
        // One coedge for every use of an edge in a face (a seam twice), and one
        // for every edge of a wire that bounds no face.
        long n = 0;
        // A box gives 6 * 4 = 24. A capped cylinder gives 6: four on its side, where the seam
        // counts twice, and one on each cap.
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(shape, TopAbs_FACE, faces);
        for (int i = 1; i <= faces.Extent(); i++)
            for (TopExp_Explorer ex(faces(i), TopAbs_EDGE); ex.More(); ex.Next())
                n++;
        return n + countUnique(shape, TopAbs_EDGE, TopAbs_FACE);
    }
    case 8: return countUnique(shape, TopAbs_VERTEX);
    case 9:
    case 10:
    case 11: return 0;
    default: return 0;
    }
}

}  // namespace

long GEI_CountItems(EntData* entity, short kind)
{
    ENTITY* kernelEntity = GEI_GetEntity(entity);
    if (kernelEntity == nullptr || kind < 1 || kind > 11)
        return 0;
    long n = 0;
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Shape shape = shapeOf(kernelEntity);
        if (!shape.IsNull())
            n = countItems(shape, kind);
    });
    return result.ok() ? n : 0;
}

short GEI_GetFaceEdgeQty(EntData* entity, long* faces, long* edges)
{
    ENTITY* kernelEntity = GEI_GetEntity(entity);
    if (kernelEntity == nullptr)
        return 0;
    std::vector<FACE*> f;
    std::vector<EDGE*> e;
    api_get_faces(kernelEntity, f);
    api_get_edges(kernelEntity, e);
    if (faces)
        *faces = static_cast<long>(f.size());
    if (edges)
        *edges = static_cast<long>(e.size());
    return 1;
}

// ---------------------------------------------------------------------------
// Faces

short GEI_GetMinMaxUV(EntData* entity, long id, double* umin, double* umax, double* vmin, double* vmax)
{
    if (!umin || !umax || !vmin || !vmax)
        return 0;
    BODY* body = KERNEL_EntityBody(entity);
    FACE* face = body ? ACISIdToFace(body, id, 0) : nullptr;
    if (face == nullptr)
        return 0;
    // Collected locally in the order UVBounds writes them, so the four outputs change only on
    // success.
    double box[4];
    if (!KERNEL_Bracket([&] { BRepTools::UVBounds(TopoDS::Face(KERNEL_SubShape(face)), box[0], box[1], box[2], box[3]); })
             .ok())
        return 0;
    *umin = box[0], *umax = box[1], *vmin = box[2], *vmax = box[3];
    return 1;
}

// Returns a new body that the caller must take over, or null when the copy fails.
BODY* KERNEL_FaceSheet(FACE* face)
{
    BODY* sheet = nullptr;
    outcome result = KERNEL_Bracket([&] {
        // Geometry is copied and the mesh is not, so later changes to the sheet's surfaces and
        // curves do not reach the source body.
        TopoDS_Shape copy = BRepBuilderAPI_Copy(KERNEL_SubShape(face), Standard_True, Standard_False).Shape();
        if (copy.IsNull() || copy.ShapeType() != TopAbs_FACE)
            throw Standard_Failure("the face cannot be copied");
        // The face is wrapped in a shell so that the new body is a one-face sheet.
        TopoDS_Shell shell;
        BRep_Builder builder;
        builder.MakeShell(shell);
        builder.Add(shell, copy);
        sheet = KERNEL_MakeBody(shell);
    });
    if (!result.ok() || sheet == nullptr) {
        delete sheet;
        return nullptr;
    }
    std::vector<FACE*> sheetFaces;
    api_get_faces(sheet, sheetFaces);
    // The copy keeps the face's id, and a sheet is seen from both sides
    // (a face that already was keeps that).
    if (!sheetFaces.empty()) {
        GEI_SetId(sheetFaces.front(), GEI_GetId(face));
        GEI_SetDoubleSided(sheetFaces.front(), true);
    }
    return sheet;
}

short GEI_CopyFace(EntData* source, long id, EntData* target)
{
    BODY* body = KERNEL_EntityBody(source);
    if (body == nullptr || target == nullptr)
        return 0;
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    for (FACE* face : faces) {
        // An id of -1 accepts any face, so the first one that can be copied is taken.
        if (id != -1 && GEI_GetId(face) != id)
            continue;
        BODY* sheet = KERNEL_FaceSheet(face);
        // A face that cannot be copied is passed over and the search goes on; 0 is returned only
        // when no accepted face gave a sheet.
        if (sheet == nullptr)
            continue;
        GEI_AssignBody(target, sheet, 0);
        return 1;
    }
    return 0;
}
