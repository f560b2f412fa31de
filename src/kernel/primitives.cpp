// Primitive solids: each rebuilds a solid's body from the fields its
// regenerator keeps (KERNEL_FeatureFields), places it in the solid's frame
// and hands it over. Spheres, boxes, circular cylinders and cones and tori
// are OCCT's exact primitives; elliptic cylinders and cones are ruled
// between two ellipses; pyramids and prisms are made of planar faces; the
// ellipsoid is a sphere stretched exactly (its faces become rational
// B-splines); the slab is a planar outline swept along its direction, with
// planar drafted sides when it has a draft angle.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeEllipse.hxx>
#include <Geom_Ellipse.hxx>
#include <BRepLib.hxx>

#include <ShapeUpgrade_ShapeDivideAngle.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Elips.hxx>
#include <gp_GTrsf.hxx>

#include <cmath>

#include "entities/core/entity.h"
#include "kernel/occt_body.h"

namespace {

constexpr double kDegree = 0.017453292519943295;

gp_Pnt pnt(const Pt3D& p) { return gp_Pnt(p.x, p.y, p.z); }
gp_Vec vec(const Pt3D& p) { return gp_Vec(p.x, p.y, p.z); }

// The placing transform of a frame at a centre: the kernel's origin to the
// centre, its x and y axes onto the frame's X and Y axes (Y made square to
// X), its z axis onto X x Y. False for a frame without two independent axes.
// A frame read from a damaged file may hold axes of no length, of a length
// beyond a double's square, or not numbers at all: OCCT refuses those with
// Standard_ConstructionError, which never leaves here.
bool framePlacement(const Pt3D& centre, const Pt3D& xAxis, const Pt3D& yAxis, gp_Trsf* placing)
{
    for (double v : {centre.x, centre.y, centre.z, xAxis.x, xAxis.y, xAxis.z, yAxis.x, yAxis.y, yAxis.z})
        if (!std::isfinite(v))
            return false;
    try {
        gp_Vec x = vec(xAxis), y = vec(yAxis);
        const double mx = x.Magnitude(), my = y.Magnitude();
        if (!std::isfinite(mx) || !std::isfinite(my) || mx < 1e-12 || my < 1e-12)
            return false;
        gp_Vec z = x.Crossed(y);
        const double mz = z.Magnitude();
        if (!std::isfinite(mz) || mz < 1e-12)
            return false;
        x /= mx;
        z /= mz;
        y = z.Crossed(x);
        gp_Trsf made;
        made.SetValues(x.X(), y.X(), z.X(), centre.x, x.Y(), y.Y(), z.Y(), centre.y, x.Z(), y.Z(), z.Z(), centre.z);
        *placing = made;
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

// The solid's frame, when its regenerator keeps one.
bool solidFrame(EntData* solid, Pt3D* x, Pt3D* y)
{
    auto frame = KERNEL_FeatureFields().frame;
    return frame != nullptr && frame(solid, x, y);
}

bool solidPlacement(EntData* solid, const Pt3D& centre, gp_Trsf* placing)
{
    Pt3D x, y;
    return solidFrame(solid, &x, &y) && framePlacement(centre, x, y, placing);
}

// The failure of a primitive whose fields cannot be read: 0 with a report,
// the solid keeping its body.
short missingFields(EntData* solid)
{
    ReportError(outcome{KERR_NOT_DONE, "The solid's defining values cannot be read."}, solid, nullptr);
    return 0;
}

// One operation over a shape built at the kernel's origin, placed, handed to
// the solid.
template <class Build>
short buildPlaced(EntData* solid, const gp_Trsf* placing, Build&& build)
{
    KERNEL_Operation op(solid);
    BODY* body = nullptr;
    op.Step([&] {
        TopoDS_Shape shape = build();
        if (shape.IsNull())
            throw Standard_Failure("The kernel made no solid.");
        if (placing != nullptr)
            shape = shape.Moved(TopLoc_Location(*placing));
        body = op.Own(KERNEL_MakeBody(shape));
    });
    return op.Finish(body);
}

// An ellipse in the plane z = h of the kernel, with radius rx along x and
// ry along y (either may be the larger).
TopoDS_Wire ellipseWire(double rx, double ry, double h)
{
    gp_Ax2 axes(gp_Pnt(0, 0, h), gp::DZ(), rx >= ry ? gp::DX() : gp::DY());
    double major = std::max(rx, ry), minor = std::min(rx, ry);
    TopoDS_Edge edge;
    if (std::abs(major - minor) <= 1e-12 * major)
        edge = BRepBuilderAPI_MakeEdge(gp_Circ(axes, major));
    else
        edge = BRepBuilderAPI_MakeEdge(gp_Elips(axes, major, minor));
    return BRepBuilderAPI_MakeWire(edge);
}

// A regular polygon of `sides` corners on the ellipse of radii rx and ry at
// height h, its first corner on the x axis.
std::vector<gp_Pnt> polygonCorners(double rx, double ry, short sides, double h)
{
    std::vector<gp_Pnt> corners;
    for (short k = 0; k < sides; k++) {
        double a = 2 * M_PI * k / sides;
        corners.emplace_back(rx * std::cos(a), ry * std::sin(a), h);
    }
    return corners;
}

TopoDS_Face planarFace(const std::vector<gp_Pnt>& corners)
{
    BRepBuilderAPI_MakePolygon polygon;
    for (const gp_Pnt& p : corners)
        polygon.Add(p);
    polygon.Close();
    BRepBuilderAPI_MakeFace face(polygon.Wire(), Standard_True);
    if (!face.IsDone())
        throw Standard_Failure("A side of the solid is not planar.");
    return face.Face();
}

// A solid of planar faces between a bottom polygon and a top polygon of as
// many corners (each side a planar quadrilateral), or an apex.
TopoDS_Shape polyhedron(const std::vector<gp_Pnt>& bottom, const std::vector<gp_Pnt>& top, const gp_Pnt* apex)
{
    BRepBuilderAPI_Sewing sewing(1e-7);
    sewing.Add(planarFace(bottom));
    size_t n = bottom.size();
    if (apex != nullptr) {
        for (size_t k = 0; k < n; k++)
            sewing.Add(planarFace({bottom[k], bottom[(k + 1) % n], *apex}));
    } else {
        sewing.Add(planarFace(top));
        for (size_t k = 0; k < n; k++)
            sewing.Add(planarFace({bottom[k], bottom[(k + 1) % n], top[(k + 1) % n], top[k]}));
    }
    sewing.Perform();
    TopExp_Explorer shells(sewing.SewedShape(), TopAbs_SHELL);
    if (!shells.More())
        throw Standard_Failure("The faces of the solid do not close.");
    BRepBuilderAPI_MakeSolid make(TopoDS::Shell(shells.Current()));
    TopoDS_Solid solid = make.Solid();
    BRepLib::OrientClosedSolid(solid);  // outward, whichever way the faces ran
    return solid;
}

// The corners of a closed outline: points within 1e-5 of the last kept one
// are dropped (as the wire drops them), and so are corners on the straight
// line through their neighbours.
std::vector<gp_Pnt> outlineCorners(const std::vector<Pt3D>& outline)
{
    std::vector<gp_Pnt> kept;
    for (const Pt3D& p : outline)
        if (kept.empty() || kept.back().Distance(pnt(p)) > 1e-5)
            kept.push_back(pnt(p));
    if (kept.size() > 1 && kept.back().Distance(kept.front()) <= 1e-5)
        kept.pop_back();
    bool dropped = true;
    while (dropped && kept.size() > 3) {
        dropped = false;
        for (size_t i = 0; i < kept.size(); i++) {
            const gp_Pnt& prev = kept[(i + kept.size() - 1) % kept.size()];
            const gp_Pnt& next = kept[(i + 1) % kept.size()];
            gp_Vec a(prev, kept[i]), b(kept[i], next);
            if (a.Crossed(b).Magnitude() <= 1e-12 * a.Magnitude() * b.Magnitude()) {
                kept.erase(kept.begin() + static_cast<long>(i));
                dropped = true;
                break;
            }
        }
    }
    if (kept.size() < 3)
        throw Standard_Failure("The outline has fewer than three corners.");
    return kept;
}

// The outline offset outward by `distance` in its plane (normal `n`), each
// corner where its two offset sides meet.
std::vector<gp_Pnt> offsetOutline(const std::vector<gp_Pnt>& corners, const gp_Dir& n, double distance)
{
    size_t count = corners.size();
    // The turn of the outline about the normal: outward is edge x n when it
    // runs counter-clockwise, n x edge otherwise.
    gp_Vec area(0, 0, 0);
    for (size_t i = 0; i < count; i++)
        area += gp_Vec(corners[i].XYZ()).Crossed(gp_Vec(corners[(i + 1) % count].XYZ()));
    double turn = area.Dot(gp_Vec(n)) >= 0 ? 1.0 : -1.0;
    std::vector<gp_Pnt> out;
    for (size_t i = 0; i < count; i++) {
        const gp_Pnt& prev = corners[(i + count - 1) % count];
        const gp_Pnt& next = corners[(i + 1) % count];
        gp_Vec e1(prev, corners[i]), e2(corners[i], next);
        e1.Normalize();
        e2.Normalize();
        gp_Vec o1 = e1.Crossed(gp_Vec(n)) * turn, o2 = e2.Crossed(gp_Vec(n)) * turn;
        // The corner moves along the bisector of the two outward normals so
        // that it stays `distance` from both sides.
        gp_Vec bisector = o1 + o2;
        double c = bisector.Dot(o1) / bisector.Magnitude();
        if (bisector.Magnitude() < 1e-12 || c < 1e-6)
            throw Standard_Failure("The outline folds back on itself.");
        bisector.Normalize();
        out.push_back(corners[i].Translated(bisector * (distance / c)));
    }
    return out;
}

}  // namespace

short GEI_SphereSolid(EntData* solid)
{
    auto data = KERNEL_FeatureFields().sphereData;
    double radius = 0;
    Pt3D centre;
    if (solid == nullptr || data == nullptr || !data(solid, &radius, &centre))
        return missingFields(solid);
    return buildPlaced(solid, nullptr, [&] { return BRepPrimAPI_MakeSphere(pnt(centre), radius).Shape(); });
}

short GEI_BlockSolid(EntData* solid)
{
    auto data = KERNEL_FeatureFields().blockData;
    double sizes[3] = {};
    Pt3D centre;
    gp_Trsf placing;
    if (solid == nullptr || data == nullptr || !data(solid, sizes, &centre) || !solidPlacement(solid, centre, &placing))
        return missingFields(solid);
    double x = std::abs(sizes[0]), y = std::abs(sizes[1]), z = std::abs(sizes[2]);
    // The frame is right-handed: the box is built where it stands. A shape
    // with a location of its own composes it anew on every later query of
    // its faces and edges, which makes a fillet of the block take half as
    // long again.
    return buildPlaced(solid, nullptr, [&] {
        if (!(x > 0 && y > 0 && z > 0) || !std::isfinite(x * y * z))
            throw Standard_Failure("A block needs three sizes.");
        const gp_Ax2 axes(gp_Pnt(-x / 2, -y / 2, -z / 2).Transformed(placing), gp::DZ().Transformed(placing),
                          gp::DX().Transformed(placing));
        return BRepPrimAPI_MakeBox(axes, x, y, z).Shape();
    });
}

namespace {

// A pyramid or prism centred on the kernel's origin along z: a regular
// polygon of the radii at the bottom, its likeness of the top radius at the
// top (the same aspect), or an apex for a top radius of 0. A negative
// height turns it over: the base at the top, narrowing downwards.
short polygonalSolid(EntData* solid, bool found, const Pt3D& centre, double height, double rx, double ry, double top,
                     short sides)
{
    gp_Trsf placing;
    if (!found || !solidPlacement(solid, centre, &placing))
        return missingFields(solid);
    double h = std::abs(height);
    double up = height < 0 ? -h / 2 : h / 2;
    return buildPlaced(solid, &placing, [&] {
        if (sides < 3 || h <= 0 || rx <= 0 || ry <= 0 || top < 0)
            throw Standard_Failure("A pyramid or prism needs three sides, a height and radii.");
        std::vector<gp_Pnt> bottom = polygonCorners(rx, ry, sides, -up);
        if (top <= 1e-12) {
            gp_Pnt apex(0, 0, up);
            return polyhedron(bottom, {}, &apex);
        }
        return polyhedron(bottom, polygonCorners(top, top * ry / rx, sides, up), nullptr);
    });
}

}  // namespace

short GEI_PyramidSolid(EntData* solid)
{
    auto data = KERNEL_FeatureFields().pyramidData;
    double v[4] = {};
    short sides = 0;
    Pt3D centre;
    bool found = solid != nullptr && data != nullptr && data(solid, &centre, v, &sides);
    return polygonalSolid(solid, found, centre, v[0], v[1], v[2], v[3], sides);
}

short GEI_PrismSolid(EntData* solid)
{
    auto data = KERNEL_FeatureFields().prismData;
    double v[3] = {};
    short sides = 0;
    Pt3D centre;
    bool found = solid != nullptr && data != nullptr && data(solid, &centre, v, &sides);
    return polygonalSolid(solid, found, centre, v[0], v[1], v[2], v[1], sides);  // the top as the base
}

short GEI_CylinderSolid(EntData* solid)
{
    auto data = KERNEL_FeatureFields().cylinderData;
    Pt3D centres[2];
    double v[4] = {};
    Pt3D xAxis, yAxis;
    if (solid == nullptr || data == nullptr || !data(solid, centres, v) || !solidFrame(solid, &xAxis, &yAxis))
        return missingFields(solid);
    // The axis runs from the base centre to the top centre; the X radius
    // points along the solid's X axis made square to the axis.
    gp_Vec axis(pnt(centres[0]), pnt(centres[1]));
    double height = axis.Magnitude();
    gp_Vec x = vec(xAxis);
    gp_Trsf placing;
    bool placed = height > 1e-12 && std::isfinite(height);
    if (placed) try {
        axis.Normalize();
        x -= axis * x.Dot(axis);
        if (x.Magnitude() < 1e-12) {
            gp_Dir any = gp_Ax2(gp_Pnt(), gp_Dir(axis)).XDirection();
            x = gp_Vec(any);
        }
        gp_Vec y = axis.Crossed(x);
        placed = framePlacement(centres[0], Pt3D(x.X(), x.Y(), x.Z()), Pt3D(y.X(), y.Y(), y.Z()), &placing);
    } catch (const Standard_Failure&) {
        placed = false;  // an axis OCCT refuses, read from a damaged file
    }
    double rx = v[0], ry = v[1], top = v[2];
    return buildPlaced(solid, &placing, [&]() -> TopoDS_Shape {
        if (!placed)
            throw Standard_Failure("The base and top centres of the cylinder are one point.");
        if (rx <= 0 || ry <= 0 || top < 0)
            throw Standard_Failure("A cylinder or cone needs positive radii.");
        // Circular: the exact primitives.
        if (std::abs(rx - ry) <= 1e-12 * rx) {
            gp_Ax2 at(gp_Pnt(), gp::DZ(), gp::DX());
            if (std::abs(top - rx) <= 1e-12 * rx)
                return BRepPrimAPI_MakeCylinder(at, rx, height).Shape();
            return BRepPrimAPI_MakeCone(at, rx, top, height).Shape();
        }
        // Elliptic: ruled between the base ellipse and its likeness of the
        // top radius (the same aspect), or to the apex.
        BRepOffsetAPI_ThruSections ruled(Standard_True, Standard_True);
        ruled.AddWire(ellipseWire(rx, ry, 0));
        if (top <= 1e-12)
            ruled.AddVertex(BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, height)));
        else
            ruled.AddWire(ellipseWire(top, top * ry / rx, height));
        ruled.Build();
        if (!ruled.IsDone())
            throw Standard_Failure("The elliptic cylinder could not be made.");
        return ruled.Shape();
    });
}

short GEI_TorusSolid(EntData* solid)
{
    auto data = KERNEL_FeatureFields().torusData;
    double radii[2] = {};
    Pt3D centre;
    gp_Trsf placing;
    if (solid == nullptr || data == nullptr || !data(solid, &centre, radii) || !solidPlacement(solid, centre, &placing))
        return missingFields(solid);
    return buildPlaced(solid, &placing,
                       [&] { return BRepPrimAPI_MakeTorus(radii[0], std::abs(radii[1])).Shape(); });
}

short GEI_EllipsoidSolid(EntData* solid)
{
    auto data = KERNEL_FeatureFields().ellipsoidData;
    double r[3] = {};
    Pt3D centre;
    gp_Trsf placing;
    if (solid == nullptr || data == nullptr || !data(solid, &centre, r) || !solidPlacement(solid, centre, &placing))
        return missingFields(solid);
    return buildPlaced(solid, &placing, [&]() -> TopoDS_Shape {
        double a = std::abs(r[0]), b = std::abs(r[1]), c = std::abs(r[2]);
        if (a <= 0 || b <= 0 || c <= 0)
            throw Standard_Failure("An ellipsoid needs three radii.");
        double m = std::max({a, b, c});
        if (m - std::min({a, b, c}) <= 1e-12 * m)
            return BRepPrimAPI_MakeSphere(m).Shape();  // equal radii: the exact sphere
        // The unit sphere stretched by the three radii: exact, as rational
        // B-spline faces.
        gp_GTrsf stretch;
        stretch.SetValue(1, 1, a);
        stretch.SetValue(2, 2, b);
        stretch.SetValue(3, 3, c);
        // The sphere is cut into eight gores first: the faces made of its
        // single closed face measure their volume far less accurately.
        ShapeUpgrade_ShapeDivideAngle gores(M_PI / 4, BRepPrimAPI_MakeSphere(1.0).Shape());
        if (!gores.Perform())
            throw Standard_Failure("The ellipsoid could not be made.");
        BRepBuilderAPI_GTransform make(gores.Result(), stretch, Standard_True);
        if (!make.IsDone())
            throw Standard_Failure("The ellipsoid could not be made.");
        return make.Shape();
    });
}

short GEI_SlabSolid(EntData* solid)
{
    auto data = KERNEL_FeatureFields().slabData;
    KernelSlabData slab;
    if (solid == nullptr || data == nullptr || !data(solid, &slab))
        return missingFields(solid);
    double draft = slab.draftDegrees * kDegree;
    Pt3D direction = slab.direction;
    double length = direction.length();
    if (length < 1e-12 || slab.outline.size() < 3)
        return 0;
    // A negative thickness grows the other way.
    double thickness = std::abs(slab.thickness);
    gp_Vec along = vec(direction) / length;
    if (slab.thickness < 0) {
        along.Reverse();
        direction = Pt3D(along.X(), along.Y(), along.Z());
    }
    gp_Vec sweep = along * thickness;

    // The outline covered with a face towards the direction.
    BODY* wire = nullptr;
    if (!GEI_PtsToWire(slab.outline.data(), static_cast<long>(slab.outline.size()), 1, 0, &wire) || wire == nullptr)
        return 0;
    KERNEL_Operation op(solid);
    op.Own(wire);
    FACE* face = nullptr;
    if (!GEI_WireToFace(wire, &direction, &face) || face == nullptr || op.Aborted())
        return 0;

    BODY* body = nullptr;
    op.Step([&] {
        TopExp_Explorer faces(KERNEL_Shape(wire), TopAbs_FACE);
        TopoDS_Face base = TopoDS::Face(faces.Current());
        TopoDS_Shape swept;
        if (std::abs(draft) < 1e-12) {
            swept = BRepPrimAPI_MakePrism(base, sweep).Shape();
        } else {
            BRepAdaptor_Surface surface(base);
            if (surface.GetType() != GeomAbs_Plane)
                throw Standard_Failure("A drafted slab needs a planar outline.");
            gp_Dir normal = surface.Plane().Axis().Direction();
            if (gp_Vec(normal).Dot(along) < 0)
                normal.Reverse();
            // Drafted sides: the top outline is the bottom one offset in its
            // plane by thickness x tan(draft) (a positive draft widens the
            // slab towards its top), its corners where the offset sides
            // meet, moved by the sweep vector; every side is a planar
            // quadrilateral, whichever way the outline turns.
            std::vector<gp_Pnt> bottom = outlineCorners(slab.outline);
            std::vector<gp_Pnt> top = offsetOutline(bottom, normal, thickness * std::tan(draft));
            for (gp_Pnt& p : top)
                p.Translate(sweep);
            swept = polyhedron(bottom, top, nullptr);
        }
        body = op.Own(KERNEL_MakeBody(swept));
    });
    if (op.Failed() || op.Aborted())
        return op.Finish(nullptr);  // reported, unless the user stopped it
    // A body swept inside out is turned.
    double volume = 0;
    if (ACISCalcVolume(body, &volume) && volume < 1e-14)
        GEI_ReverseBody(body);
    if (!GEI_CheckEntity(body))
        return 0;
    return op.Finish(body);
}
