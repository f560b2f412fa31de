// Face kinds, points and normals, principal curvatures, iso lines,
// neighbours, derivatives and the trimmed test, against OCCT's own bodies.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Cone.hxx>
#include <gp_Pln.hxx>

#include <gp_Cylinder.hxx>
#include <cmath>

#include "base/qoz_list.h"
#include "entities/core/entity_utils.h"
#include "curve_doubles.h"
#include "made_curves.h"

using Surf2FaceQueries = CurveTest;

namespace {

// The id of the body's first face whose surface is of the type.
long faceIdOfType(EntData& entity, GeomAbs_SurfaceType type)
{
    std::vector<FACE*> faces;
    api_get_faces(KERNEL_EntityBody(&entity), faces);
    for (FACE* f : faces)
        if (BRepAdaptor_Surface(TopoDS::Face(KERNEL_SubShape(f))).GetType() == type)
            return GEI_GetId(f);
    // Callers must check for -1 before using the result as a face id: GEI_GetFaceType takes -1 to
    // mean the first face, so a failed search passed on would query some other face without any
    // error.
    return -1;
}

// A 4 x 2 rectangle in z = 0 with a square hole.
TopoDS_Face holedRectangle()
{
    TopoDS_Face outer = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 4, 0, 2).Face();
    // The hole starts as a face of its own, 1.5 to 2.5 by 0.5 to 1.5, so that its outer wire can
    // be borrowed as a closed square loop.
    TopoDS_Wire hole = BRepTools::OuterWire(BRepBuilderAPI_MakeFace(gp_Pln(), 1.5, 2.5, 0.5, 1.5).Face());
    BRepBuilderAPI_MakeFace holed(outer);
    // An inner loop has to run against the outer one for the material to lie outside it, and the
    // borrowed wire runs as an outer loop, hence the reversal. What remains is 8 - 1 = 7 in area.
    holed.Add(TopoDS::Wire(hole.Reversed()));
    return holed.Face();
}

}  // namespace

// Each row of the table gets a fresh solid, is moved if the row asks for it, and has one face
// looked up by surface type and queried by id. A failed ASSERT ends the whole test, so later rows
// are then not run.
TEST_F(Surf2FaceQueries, FaceKindsWithTheirPointAndDirection)
{
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        GeomAbs_SurfaceType type;
        Pt3D move;  // the body's own transform
        short kind;
        // The direction is zero for the sphere, torus and spline rows; the cylinders give their
        // axis and the plane its outward normal. The spline row expects a zero point too.
        Pt3D point, direction;
    };
    const gp_Ax2 raised(gp_Pnt(1, 2, 3), gp_Dir(0, 0, 1));
    // The conversion turns the sphere's analytic surface into a B-spline, so this body answers as
    // kind 5 where the plain sphere answers 3.
    TopoDS_Shape spline = BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeSphere(2).Shape()).Shape();
    const Case cases[] = {
        {"cylinder", BRepPrimAPI_MakeCylinder(raised, 2, 5).Shape(), GeomAbs_Cylinder, {0, 0, 0}, 2, {1, 2, 3}, {0, 0, 1}},
        {"moved cylinder", BRepPrimAPI_MakeCylinder(raised, 2, 5).Shape(), GeomAbs_Cylinder, {10, 0, 0}, 2,
         {11, 2, 3}, {0, 0, 1}},
        {"moved sphere", BRepPrimAPI_MakeSphere(gp_Pnt(1, 1, 1), 2).Shape(), GeomAbs_Sphere, {0, 5, 0}, 3,
         {1, 6, 1}, {0, 0, 0}},
        {"torus", BRepPrimAPI_MakeTorus(raised, 5, 1).Shape(), GeomAbs_Torus, {0, 0, 0}, 4, {1, 2, 3}, {0, 0, 0}},
        // The cylinder's top cap: the corner of its parameter box lies on
        // the plane, the normal faces out of the solid.
        {"cap", BRepPrimAPI_MakeCylinder(raised, 2, 5).Shape(), GeomAbs_Plane, {0, 0, 0}, 1, {0, 0, 8}, {0, 0, 1}},
        {"spline", spline, GeomAbs_BSplineSurface, {0, 0, 0}, 5, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        TestEntity solid(ENT_SOLID);
        giveBody(solid, KERNEL_MakeBody(c.shape));
        // The move goes into the entity after the body is given, so the answers must include it:
        // the cylinder's point (1, 2, 3) moved by (10, 0, 0) is expected at (11, 2, 3).
        if (c.move.x != 0 || c.move.y != 0 || c.move.z != 0) {
            ASSERT_EQ(GEI_Translate(&solid, c.move), 1) << c.name;
        }
        // A cylinder has two planar faces and the search takes the first. The cap row expects z =
        // 8 and an upward normal, so it relies on the top cap coming before the bottom one.
        long id = faceIdOfType(solid, c.type);
        ASSERT_GT(id, 0) << c.name;
        // The outputs start at 9, a value no row expects, so a call that leaves one of them
        // unwritten fails the checks below.
        Pt3D point(9, 9, 9), direction(9, 9, 9);
        double r1 = 9, r2 = 9;
        long count = -1;
        EXPECT_EQ(GEI_GetFaceType(&solid, id, &point, &direction, &r1, &r2, &count), c.kind) << c.name;
        // For the plane, just the z of the row's point is compared, 3 + 5 = 8 for the raised
        // cylinder's top. Its x and y are placeholders; the full point is worked out from the
        // face's own bounds.
        if (c.type == GeomAbs_Plane) {
            // The plane's point is the low corner of the face's parameter box.
            double u0, u1, v0, v1;
            TopoDS_Face cap;
            std::vector<FACE*> faces;
            api_get_faces(KERNEL_EntityBody(&solid), faces);
            for (FACE* f : faces)
                if (GEI_GetId(f) == id)
                    cap = TopoDS::Face(KERNEL_SubShape(f));
            // These are the bounds of the trimmed face, since the plane itself is unbounded. The
            // low corner belongs to the square around the disc, so it lies on the plane but
            // outside the cap: about 2.83 from the centre against a radius of 2.
            BRepTools::UVBounds(cap, u0, u1, v0, v1);
            gp_Pnt corner = BRepAdaptor_Surface(cap).Value(u0, v0);
            EXPECT_TRUE(near(point, Pt3D(corner.X(), corner.Y(), corner.Z()), 1e-9)) << c.name;
            EXPECT_NEAR(point.z, c.point.z, 1e-9) << c.name;
        } else {
            EXPECT_TRUE(near(point, c.point, 1e-9)) << c.name << " " << point.x << " " << point.y << " " << point.z;
        }
        EXPECT_TRUE(near(direction, c.direction, 1e-9)) << c.name;
        // Both radii come back as 0 for every kind in the table, even the cylinder of radius 2 and
        // the torus of 5 and 1. They are written, though, since they started at 9.
        EXPECT_EQ(r1, 0) << c.name;
        EXPECT_EQ(r2, 0) << c.name;
        std::vector<FACE*> faces;
        api_get_faces(KERNEL_EntityBody(&solid), faces);
        // The count covers the faces of the whole body, whatever id was asked for.
        EXPECT_EQ(count, static_cast<long>(faces.size())) << c.name;
    }
}

TEST_F(Surf2FaceQueries, FaceKindOfTheFirstFaceAndOfWhatIsMissing)
{
    TestEntity ball(ENT_SOLID);
    giveBody(ball, KERNEL_MakeBody(BRepPrimAPI_MakeSphere(2).Shape()));
    Pt3D point, direction;
    long count = 0;
    // -1: the first face, and the count always comes back.
    EXPECT_EQ(GEI_GetFaceType(&ball, -1, &point, &direction, nullptr, nullptr, &count), 3);
    // A full sphere is bounded by a single face, closed on itself along a seam.
    EXPECT_EQ(count, 1);
    // No face of that id; no body.
    EXPECT_EQ(GEI_GetFaceType(&ball, 9999, &point, &direction, nullptr, nullptr, nullptr), 0);
    TestEntity empty(ENT_SOLID);
    // Set away from zero so that the last check proves the call cleared the point, although it
    // returned 0.
    point = Pt3D(1, 1, 1);
    EXPECT_EQ(GEI_GetFaceType(&empty, -1, &point, &direction, nullptr, nullptr, &count), 0);
    EXPECT_TRUE(near(point, Pt3D(0, 0, 0)));
}

TEST_F(Surf2FaceQueries, PrincipalCurvaturesOnTheFaceThePointLiesOn)
{
    TestEntity ball(ENT_SOLID), can(ENT_SOLID), hollow(ENT_FREEFORM_SURFACE);
    giveBody(ball, KERNEL_MakeBody(BRepPrimAPI_MakeSphere(2).Shape()));
    // A sphere sheet facing its centre bends towards the side it faces.
    TopoDS_Shape inward;
    // The sphere has one face, so the loop runs once and leaves that face, reversed, in the
    // variable.
    for (TopExp_Explorer e(BRepPrimAPI_MakeSphere(2).Shape(), TopAbs_FACE); e.More(); e.Next())
        inward = e.Current().Reversed();
    giveBody(hollow, KERNEL_MakeBody(inward));
    giveBody(can, KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(2, 5).Shape()));
    // The can moved: points are taken back into the body's own space.
    ASSERT_EQ(GEI_Translate(&can, Pt3D(0, 0, 10)), 1);
    struct Case {
        const char* name;
        EntData* entity;
        Pt3D point;
        // The sign follows the face's normal: positive where the surface curves away from it, as
        // on the outside of a ball, negative where it curves towards it. The size is one over the
        // radius, so radius 2 gives 0.5, and the straight direction of a cylinder gives 0.
        double k1, k2;
        Pt3D normal;
    };
    // Puts (s, s, s) on the sphere of radius 2: s is about 1.1547 and the length is s times the
    // root of 3, which is 2. Dividing by the radius gives the unit normal (s / 2, s / 2, s / 2).
    const double s = 2 / std::sqrt(3.0);
    const Case cases[] = {
        {"sphere pole", &ball, {0, 0, 2}, 0.5, 0.5, {0, 0, 1}},
        {"sphere", &ball, {s, s, s}, 0.5, 0.5, {s / 2, s / 2, s / 2}},
        {"inward sphere", &hollow, {s, s, s}, -0.5, -0.5, {-s / 2, -s / 2, -s / 2}},
        // Off the body: the nearest face.
        {"outside the cylinder", &can, {3, 0, 12}, 0.5, 0, {1, 0, 0}},
        {"cylinder side", &can, {2, 0, 12.5}, 0.5, 0, {1, 0, 0}},
        {"cylinder side near the cap", &can, {0, -2, 14.9}, 0.5, 0, {0, -1, 0}},
        // Points on the caps are evaluated on the caps, not on the first face.
        {"top cap", &can, {0.5, 0.5, 15}, 0, 0, {0, 0, 1}},
        {"bottom cap", &can, {-1, 0.3, 10}, 0, 0, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        // The call takes a pointer to a point it may write through, so it gets a copy and the
        // const row stays untouched.
        Pt3D point = c.point, normal;
        double k[2] = {7, 7};
        EXPECT_EQ(GEI_SurfaceCurvature(c.entity, 1, k, &point, nullptr, &normal), 1) << c.name;
        EXPECT_NEAR(k[0], c.k1, 1e-9) << c.name;
        EXPECT_NEAR(k[1], c.k2, 1e-9) << c.name;
        // At the pole the normal is that of a point a hair beside it.
        EXPECT_TRUE(near(normal, c.normal, 1e-7)) << c.name;
    }
    // Display points: many at once, the float coordinates widened.
    DPt3D display[3] = {{2, 0, 11}, {0, 0, 15}, {0, 2, 13}};
    // Two values per point, stored as consecutive pairs, so three points need six places.
    double k[6];
    // The return value is the number of points evaluated, which is why it was 1 for the single
    // point above.
    EXPECT_EQ(GEI_SurfaceCurvature(&can, 3, k, nullptr, display, nullptr), 3);
    // The middle pair is zero because (0, 0, 15) lies on the flat top cap: the can is 5 high and
    // was moved up by 10.
    const double expected[6] = {0.5, 0, 0, 0, 0.5, 0};
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(k[i], expected[i], 1e-6) << i;
    // Nothing to do without points or without a body.
    EXPECT_EQ(GEI_SurfaceCurvature(&can, 3, k, nullptr, nullptr, nullptr), 0);
    TestEntity empty(ENT_SOLID);
    EXPECT_EQ(GEI_SurfaceCurvature(&empty, 3, k, nullptr, display, nullptr), 0);
}

TEST_F(Surf2FaceQueries, CurvatureAtFractionsOfTheParameterBox)
{
    TestEntity can(ENT_SOLID);
    giveBody(can, KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(2, 5).Shape()));
    long side = faceIdOfType(can, GeomAbs_Cylinder);
    double k1 = 7, k2 = 7;
    // The fractions 0.5, 0.5 pick the middle of the side, but the expected pair would be the same
    // anywhere on it, as a cylinder's curvature does not vary.
    ASSERT_EQ(GEI_CurvatureAtUV(&can, side, 0.5, 0.5, &k1, &k2), 1);
    EXPECT_NEAR(k1, 0.5, 1e-9);
    EXPECT_NEAR(k2, 0, 1e-9);
    // A missing face gives 0 and leaves the outputs.
    k1 = 7;
    EXPECT_EQ(GEI_CurvatureAtUV(&can, 9999, 0.5, 0.5, &k1, &k2), 0);
    EXPECT_EQ(k1, 7);
}

TEST_F(Surf2FaceQueries, PointAndNormalAtFaceParameters)
{
    struct Case {
        const char* name;
        bool reversed;
        double u, v;
        // With 1, u and v are fractions of the face's parameter box, so 0.5, 0.5 on the 4 x 2
        // sheet is (2, 1). With 0 they are the surface's own parameters, so 3, 1.5 is the point
        // itself.
        short normalised;
        Pt3D point, normal;
    };
    const Case cases[] = {
        {"middle of the box", false, 0.5, 0.5, 1, {2, 1, 0}, {0, 0, 1}},
        {"corner of the box", false, 1, 0, 1, {4, 0, 0}, {0, 0, 1}},
        {"raw parameters", false, 3, 1.5, 0, {3, 1.5, 0}, {0, 0, 1}},
        {"reversed face", true, 0.5, 0.5, 1, {2, 1, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 4, 0, 2).Face();
        // Reversing changes the face's orientation and not its plane, so the same parameters give
        // the same point with the opposite normal.
        if (c.reversed)
            face.Reverse();
        TestEntity sheet(ENT_FREEFORM_SURFACE);
        giveBody(sheet, KERNEL_MakeBody(face));
        Pt3D point, normal;
        EXPECT_EQ(GEI_SurfaceEvalPtNormal(&sheet, c.u, c.v, &point, &normal, c.normalised), 1) << c.name;
        EXPECT_TRUE(near(point, c.point)) << c.name;
        EXPECT_TRUE(near(normal, c.normal)) << c.name;
    }
    // A cone's apex has no normal: the evaluation fails with 0.
    TestEntity cone(ENT_FREEFORM_SURFACE);
    TopoDS_Face coneFace =
        BRepBuilderAPI_MakeFace(gp_Cone(gp_Ax3(), M_PI / 4, 0), 0, 2 * M_PI, -2, 0).Face();  // the apex at v = 0
    giveBody(cone, KERNEL_MakeBody(coneFace));
    // A failed evaluation must leave the caller's point alone, unlike GEI_GetFaceType, which
    // zeroes it.
    Pt3D point(7, 7, 7), normal;
    // The fractions are normalised, so 0, 1 maps to u = 0 and v = -2 + 1 * 2 = 0, the apex.
    EXPECT_EQ(GEI_SurfaceEvalPtNormal(&cone, 0, 1, &point, &normal, 1), 0);
    EXPECT_TRUE(near(point, Pt3D(7, 7, 7)));
}

TEST_F(Surf2FaceQueries, ASurfacesNormalIsItsFacesInItsMiddle)
{
    // A sheet standing up (the plane x = 3, both ways round), a quarter of a
    // cylinder about z, and a surface without a body, which keeps the
    // entity's own answer (none here: up).
    gp_Pln standing(gp_Ax3(gp_Pnt(3, 0, 0), gp_Dir(1, 0, 0)));
    TopoDS_Face cylinder =
        BRepBuilderAPI_MakeFace(gp_Cylinder(gp_Ax3(), 2), 0, M_PI / 2, 0, 5).Face(); // middle at 45 degrees
    struct Case {
        const char* name;
        TopoDS_Face face;
        bool reversed;
        Pt3D normal;
    } cases[] = {
        {"a sheet standing up", BRepBuilderAPI_MakeFace(standing, 0, 4, 0, 2).Face(), false, {1, 0, 0}},
        {"the sheet turned over", BRepBuilderAPI_MakeFace(standing, 0, 4, 0, 2).Face(), true, {-1, 0, 0}},
        {"a quarter cylinder", cylinder, false, {std::sqrt(0.5), std::sqrt(0.5), 0}},
        {"no body", TopoDS_Face(), false, {0, 0, 1}},
    };
    // The rows are not const here because a face may be reversed in place.
    for (Case& c : cases) {
        TestEntity sheet(ENT_FREEFORM_SURFACE);
        // A null face marks the row without a body. The call must still return 1 there, with the
        // normal pointing up.
        if (!c.face.IsNull()) {
            if (c.reversed)
                c.face.Reverse();
            giveBody(sheet, KERNEL_MakeBody(c.face));
        }
        Pt3D normal;
        EXPECT_EQ(GEOMU_NormFromEntity(&sheet, &normal), 1) << c.name;
        EXPECT_TRUE(near(normal, c.normal)) << c.name << ": " << normal.x << " " << normal.y << " " << normal.z;
    }
}

TEST_F(Surf2FaceQueries, IsoLinesAcrossTheFace)
{
    TestEntity sheet(ENT_FREEFORM_SURFACE);
    giveBody(sheet, KERNEL_MakeBody(holedRectangle()));
    struct Case {
        // The size chooses the line's direction, 1 along u at a fixed v and 2 along v at a fixed
        // u. Both signs are accepted; 0 and 3 are refused and make no curves.
        short direction;
        double fraction;
        short result;
        int pieces;
        // The summed length of the pieces. At v = 1 the hole takes 1.5 to 2.5 out of 0 to 4,
        // leaving 1.5 + 1.5 = 3; at u = 2 it takes 0.5 to 1.5 out of 0 to 2, leaving 0.5 + 0.5 =
        // 1.
        double length;
    };
    const Case cases[] = {
        {1, 0.125, 1, 1, 4},  // v = 0.25: along u, below the hole
        {-1, 0.5, 1, 2, 3},   // v = 1: through the hole
        {2, 0.5, 1, 2, 1},    // u = 2: along v, through the hole
        {-2, 0.125, 1, 1, 2}, // u = 0.5
        {3, 0.5, 0, 0, 0},
        {0, 0.5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        qozList curves;
        MadeCurves made;
        EXPECT_EQ(GEI_CalcIsoline(&sheet, -1, c.direction, c.fraction, &curves), c.result) << c.direction;
        made.take(curves);
        ASSERT_EQ(curves.Count(), c.pieces) << c.direction;
        double length = 0;
        for (long i = 0; i < curves.Count(); i++) {
            std::vector<Pt3D> pts = sample(static_cast<EntData*>(curves.Data(i)), 1);
            // The pieces are straight on a planar face, so the distance between the two sampled
            // ends is the piece's length.
            length += (pts[1] - pts[0]).length();
            // A line along u keeps y fixed at its fraction of the height 2, so 0.125 gives 0.25; a
            // line along v keeps x fixed at its fraction of the width 4.
            if (std::abs(c.direction) == 1) {
                EXPECT_NEAR(pts[0].y, 2 * c.fraction, 1e-9);
            } else {
                EXPECT_NEAR(pts[0].x, 4 * c.fraction, 1e-9);
            }
        }
        EXPECT_NEAR(length, c.length, 1e-9) << c.direction;
    }
}

TEST_F(Surf2FaceQueries, NeighbourAcrossTheFirstEdgeAndCounts)
{
    TestEntity box(ENT_SOLID);
    giveBody(box, makeBoxBody());
    std::vector<FACE*> faces;
    api_get_faces(KERNEL_EntityBody(&box), faces);
    long edge = 0, other = 0;
    ASSERT_EQ(GEI_GetFaceNeigbors(&box, GEI_GetId(faces[0]), &edge, &other), 1);
    std::vector<EDGE*> edges;
    api_get_edges(faces[0], edges);
    EXPECT_EQ(edge, GEI_GetId(edges[0]));
    long f1 = 0, f2 = 0;
    ASSERT_EQ(FacesFromEdge(edges[0], &f1, &f2), 1);
    // FacesFromEdge may name the two faces in either order, so the neighbour is whichever of them
    // is not the face asked about.
    EXPECT_EQ(other, f1 == GEI_GetId(faces[0]) ? f2 : f1);
    EXPECT_NE(other, GEI_GetId(faces[0]));
    long count = 0;
    EXPECT_EQ(GEI_GetFaceCounts(&box, &count), 1);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(GEI_GetEdgeCounts(&box, &count), 1);
    // Each edge counts once although two faces share it: 6 faces with 4 edges each make 24 uses,
    // which is 12 edges.
    EXPECT_EQ(count, 12);

    // A sheet's boundary edge has one face: 0, with the edge id set.
    TestEntity sheet(ENT_FREEFORM_SURFACE);
    giveBody(sheet, KERNEL_MakeBody(BRepBuilderAPI_MakeFace(gp_Pln(), 0, 4, 0, 2).Face()));
    api_get_faces(KERNEL_EntityBody(&sheet), faces);
    // The neighbour starts at 5 so that the 0 expected below must have been written by the call.
    edge = 0, other = 5;
    EXPECT_EQ(GEI_GetFaceNeigbors(&sheet, GEI_GetId(faces[0]), &edge, &other), 0);
    EXPECT_GT(edge, 0);
    EXPECT_EQ(other, 0);
    TestEntity empty(ENT_SOLID);
    EXPECT_EQ(GEI_GetFaceCounts(&empty, &count), 0);
    EXPECT_EQ(GEI_GetEdgeCounts(&empty, &count), 0);
}

TEST_F(Surf2FaceQueries, NearestPointWithItsDerivatives)
{
    TestEntity can(ENT_SOLID);
    giveBody(can, KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(2, 5).Shape()));
    ASSERT_EQ(GEI_Translate(&can, Pt3D(0, 0, 10)), 1);
    Pt3D nearest, du, dv;
    // The point is 3 away from the side of radius 2, at a height within the moved can's 10 to 15,
    // so the nearest point is straight inwards at (2, 0, 12).
    GEI_SurfaceDerivatives(&can, Pt3D(5, 0, 12), &nearest, &du, &dv);
    EXPECT_TRUE(near(nearest, Pt3D(2, 0, 12), 1e-7));
    // On the cylinder at u = 0: d/du = r (0, 1, 0), d/dv = (0, 0, 1).
    EXPECT_TRUE(near(du, Pt3D(0, 2, 0), 1e-7));
    EXPECT_TRUE(near(dv, Pt3D(0, 0, 1), 1e-7));
    TestEntity empty(ENT_SOLID);
    nearest = Pt3D(1, 1, 1);
    // The call's result is not read here; a point reset to zero is what shows that there was no
    // body. Null is accepted for the derivatives.
    GEI_SurfaceDerivatives(&empty, Pt3D(5, 0, 12), &nearest, nullptr, nullptr);
    EXPECT_TRUE(near(nearest, Pt3D(0, 0, 0)));
}

TEST_F(Surf2FaceQueries, TrimmedMeansAFaceWithMoreThanOneLoopOrCutCorners)
{
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        short trimmed;
        // The loops of one face, not of the body: the box has six loops in all and still expects
        // 1.
        long loops;
    };
    // The last argument closes the polygon. The triangle has a single loop but leaves the far
    // corner (4, 3) of its bounding rectangle uncovered, which is enough to count as trimmed.
    BRepBuilderAPI_MakePolygon triangle(gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0), gp_Pnt(0, 3, 0), Standard_True);
    const Case cases[] = {
        {"rectangle", BRepBuilderAPI_MakeFace(gp_Pln(), 0, 4, 0, 2).Face(), 0, 1},
        {"rectangle with a hole", holedRectangle(), 1, 2},
        {"triangle on a plane", BRepBuilderAPI_MakeFace(triangle.Wire()).Face(), 1, 1},
        // Six faces of one loop each: not trimmed, as a whole-body loop
        // count would make it.
        {"box", BRepPrimAPI_MakeBox(1, 2, 3).Shape(), 0, 1},
        {"cylinder side", BRepPrimAPI_MakeCylinder(2, 5).Shape(), 0, 1},
    };
    for (const Case& c : cases) {
        TestEntity surface(ENT_FREEFORM_SURFACE);
        giveBody(surface, KERNEL_MakeBody(c.shape));
        long loops = -1;
        EXPECT_EQ(GEI_IsTrimmed(&surface, &loops), c.trimmed) << c.name;
        EXPECT_EQ(loops, c.loops) << c.name;
    }
    TestEntity empty(ENT_FREEFORM_SURFACE);
    EXPECT_EQ(GEI_IsTrimmed(&empty, nullptr), 0);
    EXPECT_EQ(GEI_GetNumPatches(&empty, nullptr, nullptr), 0);
    EXPECT_EQ(GEI_ClassifyBodies(&empty, &empty), 0);
}

TEST_F(Surf2FaceQueries, FaceSummariesAgreeWithOneFaceAtATime)
{
    // Straight-edged planes (a holed plate, boxes, a 720-sided prism) with
    // and without the body's own transform, round caps and curved faces.
    const TopoDS_Shape prism = polygonPrism(720, 5, gp_Vec(1, 2, 7));
    gp_Trsf turn, shift;
    // The rotation has to be set first, because it overwrites the whole transform. Setting the
    // translation part afterwards replaces the offset that came from turning about (1, 1, 1), so
    // the result is a turn about the parallel axis through the origin followed by a move of (3,
    // -2, 5).
    turn.SetRotation(gp_Ax1(gp_Pnt(1, 1, 1), gp_Dir(1, 1, 0)), 0.7);
    turn.SetTranslationPart(gp_Vec(3, -2, 5));
    shift.SetTranslation(gp_Vec(0, 0, 4));
    const gp_Trsf none;
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        // Separate from any location the shape carries itself. The located box has both, turned by
        // its own location and then shifted up 4 by the body, so the summaries must apply the two
        // together.
        gp_Trsf place;  // the body's own transform
    } cases[] = {
        {"holed plate", holedRectangle(), none},
        {"turned holed plate", holedRectangle(), turn},
        {"box", BRepPrimAPI_MakeBox(gp_Pnt(3, 0, 0), 2, 3, 4).Shape(), none},
        {"turned box", BRepPrimAPI_MakeBox(gp_Pnt(3, 0, 0), 2, 3, 4).Shape(), turn},
        {"located box", BRepPrimAPI_MakeBox(2, 3, 4).Shape().Moved(TopLoc_Location(turn)), shift},
        {"prism", prism, turn},
        {"cylinder", BRepPrimAPI_MakeCylinder(2, 5).Shape(), turn},
    };
    for (const Case& c : cases) {
        // Adds the row's name to every failure below, so the inner checks need to print just the
        // face index.
        SCOPED_TRACE(c.name);
        TestEntity solid(ENT_SOLID);
        BODY* body = giveBody(solid, KERNEL_MakeBody(c.shape));
        // Asked once before the move: what is kept of the body unmoved must
        // not answer for it moved.
        std::vector<KernelFaceSummary> unmoved;
        ASSERT_EQ(GEI_FaceSummaries(&solid, &unmoved), 1);
        // Written straight into the body, since the rows need a rotation as well as a move.
        body->data().trsf = c.place;
        std::vector<long> ids;
        ASSERT_EQ(GEI_FaceIds(&solid, &ids), 1);
        std::vector<KernelFaceSummary> all, withIds;
        ASSERT_EQ(GEI_FaceSummaries(&solid, &all), 1);
        ASSERT_EQ(GEI_FaceSummaries(&solid, &withIds, &ids), 1);
        std::vector<FACE*> faces;
        api_get_faces(body, faces);
        // The summaries are read by the same index as the faces below, so their sizes must match
        // before the loop starts.
        ASSERT_EQ(all.size(), faces.size());
        ASSERT_EQ(withIds.size(), faces.size());
        for (size_t i = 0; i < faces.size(); i++) {
            const long id = GEI_GetId(faces[i]);
            EXPECT_EQ(ids[i], id);
            EXPECT_EQ(all[i].id, id);
            EXPECT_EQ(withIds[i].id, id);
            Pt3D point, direction, middle, normal;
            double r1 = 0, r2 = 0;
            // The one-face query is the reference: each summary must give the same kind, point and
            // direction as asking for that face by its id.
            EXPECT_EQ(all[i].kind, GEI_GetFaceType(&solid, id, &point, &direction, &r1, &r2, nullptr)) << i;
            EXPECT_TRUE(near(all[i].point, point, 1e-9)) << i;
            EXPECT_TRUE(near(all[i].direction, direction, 1e-9)) << i;
            ASSERT_EQ(GEI_SolidPtNorm(&solid, id, 1000.5, 1000.5, &middle, &normal), 1) << i;
            EXPECT_TRUE(all[i].middleFound) << i;
            EXPECT_TRUE(near(all[i].middle, middle, 1e-9)) << i;
            EXPECT_TRUE(near(all[i].normal, normal, 1e-9)) << i;
            // The tolerance is zero: handing in the ids must not change the computed middle at
            // all.
            EXPECT_TRUE(near(withIds[i].middle, all[i].middle, 0)) << i;
        }
    }
}
