// The test bodies, made with OCCT's primitives and wrapped as bodies.
#include "kernel/bodies/test_bodies.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <utility>
#include <cmath>

#include "kernel/kernel.h"
#include "kernel/occt_body.h"

namespace test_bodies {

BODY* box(double dx, double dy, double dz) { return KERNEL_MakeBody(BRepPrimAPI_MakeBox(dx, dy, dz).Shape()); }

BODY* drilledBlock(double size)
{
    TopoDS_Shape block = BRepPrimAPI_MakeBox(2 * size, size, size).Shape();
    // The drill sticks out by a quarter of the size at both ends, for size 20 from y = -5 to y =
    // 25, so its end caps never coincide with the faces of the block.
    TopoDS_Shape drill = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(size, -size / 4, size / 2), gp_Dir(0, 1, 0)),
                                                  size / 4, 1.5 * size).Shape();
    return KERNEL_MakeBody(BRepAlgoAPI_Cut(block, drill).Shape());
}

BODY* filletedBox(double x)
{
    TopoDS_Shape cube = BRepPrimAPI_MakeBox(gp_Pnt(x, 0, 0), 20, 20, 20).Shape();
    BRepFilletAPI_MakeFillet fillet(cube);
    // The explorer meets each edge twice, once from each of its faces. Adding an edge that already
    // belongs to a contour only sets the same radius again.
    for (TopExp_Explorer ex(cube, TopAbs_EDGE); ex.More(); ex.Next()) {
        BRepAdaptor_Curve c(TopoDS::Edge(ex.Current()));
        gp_Pnt a = c.Value(c.FirstParameter()), b = c.Value(c.LastParameter());
        // Ends that agree in x and y mark an edge along z.
        if (std::fabs(a.X() - b.X()) < 1e-9 && std::fabs(a.Y() - b.Y()) < 1e-9)
            fillet.Add(4, TopoDS::Edge(ex.Current()));
    }
    return KERNEL_MakeBody(fillet.Shape());
}

BODY* drilledBox()
{
    TopoDS_Shape block = BRepPrimAPI_MakeBox(40, 20, 10).Shape();
    // The drill runs from z = -1 to z = 11, one unit past both faces of the block.
    TopoDS_Shape drill = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(20, 10, -1), gp_Dir(0, 0, 1)), 4, 12).Shape();
    return KERNEL_MakeBody(BRepAlgoAPI_Cut(block, drill).Shape());
}

BODY* lBracket()
{
    // The two boxes overlap in the 10-unit cube at the origin, so the fuse has a common volume to
    // merge.
    TopoDS_Shape base = BRepPrimAPI_MakeBox(60, 10, 10).Shape();
    TopoDS_Shape leg = BRepPrimAPI_MakeBox(10, 40, 10).Shape();
    BRepAlgoAPI_Fuse fused(base, leg);
    // Merges the coplanar faces and collinear edges that the fuse leaves split where the boxes
    // met. Without it the flat sides of the bracket would carry extra edges. It has to run before
    // the shape is read for the cut.
    fused.SimplifyResult();
    TopoDS_Shape drill = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(35, 5, -1), gp_Dir(0, 0, 1)), 4, 12).Shape();
    return KERNEL_MakeBody(BRepAlgoAPI_Cut(fused.Shape(), drill).Shape());
}

BODY* cylinder() { return KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(5, 20).Shape()); }

BODY* twoBoxes()
{
    // A compound keeps the boxes as two separate solids, with a gap from x = 1 to x = 3, while the
    // result is still one shape to wrap.
    BRep_Builder builder;
    TopoDS_Compound both;
    builder.MakeCompound(both);
    builder.Add(both, BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    builder.Add(both, BRepPrimAPI_MakeBox(gp_Pnt(3, 0, 0), 1, 1, 1).Shape());
    return KERNEL_MakeBody(both);
}

}  // namespace test_bodies

namespace test_bodies {

// Both grids have a pitch of 20, with the pocket rows following the hole rows in y. For (6, 6)
// holes and (6, 8) pockets the plate is 180 x 260. Its faces are 6 of its own, 36 hole walls and
// 48 pockets of 9 faces each (a floor, 4 sides and 4 corners), 474 together.
BODY* pocketPlate(int holeRows, int holeColumns, int pocketRows, int pocketColumns)
{
    const double width = 20.0 * std::max(holeColumns, pocketColumns) + 20, depth = 20.0 * (holeRows + pocketRows) + 20;
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(width, depth, 10).Shape();
    BRep_Builder builder;
    // All tools go into one compound so that a single cut removes them. They must not overlap one
    // another, which the pitch of 20 ensures for holes 8 wide and pockets 12 wide.
    TopoDS_Compound tools;
    builder.MakeCompound(tools);
    for (int i = 0; i < holeRows; i++)
        for (int j = 0; j < holeColumns; j++)
            builder.Add(tools, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(20 + 20.0 * j, 20 + 20.0 * i, -1), gp_Dir(0, 0, 1)),
                                                        4, 12)
                                   .Shape());
    for (int i = 0; i < pocketRows; i++)
        for (int j = 0; j < pocketColumns; j++) {
            // A pocket 12 x 12 x 5 from the top, its four vertical edges
            // rounded by 2 before it is cut.
            TopoDS_Shape pocket =
                BRepPrimAPI_MakeBox(gp_Pnt(14 + 20.0 * j, 14 + 20.0 * (holeRows + i), 5), 12, 12, 6).Shape();
            // The pocket tool is 6 high, from z = 5 to z = 11, so it clears the top of the plate
            // at z = 10. Its vertical edges are told by their ends, as in filletedBox.
            BRepFilletAPI_MakeFillet fillet(pocket);
            for (TopExp_Explorer ex(pocket, TopAbs_EDGE); ex.More(); ex.Next()) {
                BRepAdaptor_Curve c(TopoDS::Edge(ex.Current()));
                gp_Pnt a = c.Value(c.FirstParameter()), b = c.Value(c.LastParameter());
                if (std::fabs(a.X() - b.X()) < 1e-9 && std::fabs(a.Y() - b.Y()) < 1e-9)
                    fillet.Add(2, TopoDS::Edge(ex.Current()));
            }
            builder.Add(tools, fillet.Shape());
        }
    return KERNEL_MakeBody(BRepAlgoAPI_Cut(plate, tools).Shape());
}

}  // namespace test_bodies

namespace test_bodies {

BODY* boxWithReversedFace(double size)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(size, size, size).Shape();
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    bool first = true;
    for (TopExp_Explorer ex(box, TopAbs_FACE); ex.More(); ex.Next()) {
        // Only the orientation of the first face is turned. The faces still share the edges of the
        // box, so the shell has no gap and the fault lies in the orientation alone.
        builder.Add(shell, first ? ex.Current().Reversed() : ex.Current());
        first = false;
    }
    // The builder does not work out whether a shell is closed, so the flag is set by hand.
    shell.Closed(Standard_True);
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    return KERNEL_MakeBody(solid);
}

BODY* emptyBody()
{
    BRep_Builder builder;
    // An empty compound is not a null shape: there is something to wrap, but no face, edge or
    // vertex in it.
    TopoDS_Compound nothing;
    builder.MakeCompound(nothing);
    return KERNEL_MakeBody(nothing);
}

}  // namespace test_bodies

namespace test_bodies {

BODY* bossedPlate(double x, double y)
{
    const TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, 0), 60, 60, 2).Shape();
    // The boss stands on the plate's top at z = 2 and ends at z = 4, the height bossFaceIds looks
    // for.
    const TopoDS_Shape boss = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, 2), gp_Dir(0, 0, 1)), 1, 2).Shape();
    return KERNEL_MakeBody(BRepAlgoAPI_Fuse(plate, boss).Shape());
}

namespace {

// Each face of the entity's body, with its surface.
template <typename Visit>
void eachFace(const EntData* entity, Visit visit)
{
    std::vector<FACE*> faces;
    // An entity without a body leaves the list empty, so the visitor is not called.
    if (BODY* body = KERNEL_EntityBody(entity)) api_get_faces(body, faces);
    for (FACE* f : faces) visit(f, BRepAdaptor_Surface(TopoDS::Face(KERNEL_SubShape(f))));
}

}  // namespace

std::vector<long> bossFaceIds(const EntData* entity)
{
    std::vector<long> out;
    eachFace(entity, [&](FACE* f, const BRepAdaptor_Surface& surface) {
        // A cylindrical face counts wherever it lies, so a drilled hole would be listed as well.
        // The plane test relies on the heights of bossedPlate, whose own top lies at z = 2.
        if (surface.GetType() == GeomAbs_Cylinder ||
            (surface.GetType() == GeomAbs_Plane && std::fabs(surface.Plane().Location().Z() - 4) < 1e-9))
            out.push_back(GEI_GetId(f));
    });
    return out;
}

std::vector<AxisSpan> cylinderAxes(const EntData* entity)
{
    std::vector<AxisSpan> out;
    eachFace(entity, [&](FACE* f, const BRepAdaptor_Surface& surface) {
        if (surface.GetType() != GeomAbs_Cylinder) return;
        const gp_Ax1 axis = surface.Cylinder().Axis();
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        // On a cylinder v is the length along the axis from its location, so the bounds of v give
        // the stretch directly. With a location at z = 2 and v from 0 to 2, the ends lie at z = 2
        // and z = 4.
        BRepTools::UVBounds(TopoDS::Face(KERNEL_SubShape(f)), u0, u1, v0, v1);
        gp_Pnt a = axis.Location().Translated(gp_Vec(axis.Direction()) * v0);
        gp_Pnt b = axis.Location().Translated(gp_Vec(axis.Direction()) * v1);
        // The axis may point down, so the ends are put in order of z. For a level axis they
        // normally stay in the order of v.
        if (b.Z() < a.Z()) std::swap(a, b);
        out.push_back({Pt3D(a.X(), a.Y(), a.Z()), Pt3D(b.X(), b.Y(), b.Z())});
    });
    return out;
}

}  // namespace test_bodies
