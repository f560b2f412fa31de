// Moving faces, edges and vertices of a solid.
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <cmath>

#include "shipped_strings.h"
#include "skinsolid_support.h"

class SkinsolidMoves : public SkinsolidTest {
protected:
    // A move feature of the kind, moving by the vector.
    KOps2Entity* move(short kind, const Pt3D& by, long id = -1)
    {
        KOps2Entity* f = feature();
        recordOf(f).moveKind = kind;
        recordOf(f).ids[0] = id;
        Pt3D points[2] = {Pt3D(1, 2, 3), Pt3D(1 + by.x, 2 + by.y, 3 + by.z)};
        f->AssignPts(points, 2);
        return f;
    }
    static int planarFaces(BODY* body)
    {
        std::vector<FACE*> faces;
        api_get_faces(body, faces);
        return static_cast<int>(std::count_if(faces.begin(), faces.end(), [](FACE* f) {
            return BRepAdaptor_Surface(TopoDS::Face(KERNEL_SubShape(f))).GetType() == GeomAbs_Plane;
        }));
    }
    static int faceCountOf(BODY* body)
    {
        std::vector<FACE*> faces;
        api_get_faces(body, faces);
        return static_cast<int>(faces.size());
    }
    // Whether every point of `expected` is a vertex of the body, and no other.
    static void expectVertices(BODY* body, const std::vector<gp_Pnt>& expected, double tolerance)
    {
        std::vector<gp_Pnt> got = vertexPoints(body);
        EXPECT_EQ(got.size(), expected.size());
        for (const gp_Pnt& p : expected)
            EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](const gp_Pnt& q) { return p.Distance(q) < tolerance; }))
                << p.X() << " " << p.Y() << " " << p.Z();
    }
};

// The corner (10, 10, 10) of a block moved by (1, 1, 1): each of the three
// faces there is no longer planar, so each becomes two triangles.
TEST_F(SkinsolidMoves, ACornerVertexMovesAndItsFacesBecomePlanarTriangles)
{
    auto* block = solid(box(0, 0, 0, 10, 10, 10));
    const long corner = vertexIndexAt(bodyOf(block), gp_Pnt(10, 10, 10));
    ASSERT_GE(corner, 0);
    std::vector<gp_Pnt> expected;
    for (int i = 0; i < 8; i++)
        expected.push_back(i == 7 ? gp_Pnt(11, 11, 11) : gp_Pnt(10 * (i & 1), 10 * ((i >> 1) & 1), 10 * (i >> 2)));
    auto* f = move(1, Pt3D(1, 1, 1), corner);
    ASSERT_EQ(GEI_SolidMoveFace(block, f), 1);
    BODY* b = bodyOf(f);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(GEI_ClosedBody(b, 0), 1);
    EXPECT_TRUE(BRepCheck_Analyzer(KERNEL_Shape(b)).IsValid());
    expectVertices(b, expected, 1e-9);
    EXPECT_EQ(faceCountOf(b), 9);
    EXPECT_EQ(planarFaces(b), 9);
    // The parent keeps its block.
    EXPECT_NEAR(volumeOf(block), 1000, 1e-9);
}

TEST_F(SkinsolidMoves, ThePyramidApexRisesAndItsTrianglesStayPlanar)
{
    const gp_Pnt a(0, 0, 0), b(2, 0, 0), c(2, 2, 0), d(0, 2, 0), apex(1, 1, 2);
    auto* pyramid = solid(sewnSolid({polygonFace({a, d, c, b}), polygonFace({a, b, apex}), polygonFace({b, c, apex}),
                                     polygonFace({c, d, apex}), polygonFace({d, a, apex})}));
    ASSERT_NEAR(volumeOf(pyramid), 8.0 / 3, 1e-9);
    auto* f = move(1, Pt3D(0, 0, 1), vertexIndexAt(bodyOf(pyramid), apex));
    ASSERT_EQ(GEI_SolidMoveFace(pyramid, f), 1);
    expectClosedSolid(f, 4, 1e-9);
    EXPECT_EQ(faceCountOf(bodyOf(f)), 5);
    EXPECT_EQ(planarFaces(bodyOf(f)), 5);
    expectVertices(bodyOf(f), {a, b, c, d, gp_Pnt(1, 1, 3)}, 1e-9);
}

// The top front edge of a block raised by 1: the front grows, the top
// tilts, the sides gain a triangle's worth: 1000 + 10 x 10 / 2.
TEST_F(SkinsolidMoves, AnEdgeMoveRebuildsTheFacesAtItsVertices)
{
    auto* block = solid(box(0, 0, 0, 10, 10, 10));
    long edgeId = -1;
    std::vector<EDGE*> edges;
    api_get_edges(bodyOf(block), edges);
    for (EDGE* e : edges) {
        Pt3D mid;
        EdgeEvalPoint(e, 0.5, &mid, nullptr);
        if (KERNEL_Pnt(mid).Distance(gp_Pnt(5, 0, 10)) < 1e-9)
            edgeId = GEI_GetId(e);
    }
    ASSERT_NE(edgeId, -1);
    auto* f = move(2, Pt3D(0, 0, 1), edgeId);
    ASSERT_EQ(GEI_SolidMoveFace(block, f), 1);
    expectClosedSolid(f, 1050, 1e-9);
    EXPECT_EQ(planarFaces(bodyOf(f)), faceCountOf(bodyOf(f)));
}

// A cylinder's rim is a circle: the faces there cannot be rebuilt from
// straight edges. The feature keeps what it had and the failure is shown.
TEST_F(SkinsolidMoves, MovesAtACurvedEdgeFail)
{
    auto* cylinder = solid(BRepPrimAPI_MakeCylinder(1, 2).Shape());
    const long rimVertex = vertexIndexAt(bodyOf(cylinder), gp_Pnt(1, 0, 2));
    ASSERT_GE(rimVertex, 0);
    long rimEdge = -1;
    std::vector<EDGE*> edges;
    api_get_edges(bodyOf(cylinder), edges);
    for (EDGE* e : edges)
        if (BRepAdaptor_Curve(TopoDS::Edge(KERNEL_SubShape(e))).GetType() == GeomAbs_Circle) {
            Pt3D p;
            EdgeEvalPoint(e, 0.25, &p, nullptr);
            if (std::fabs(p.z - 2) < 1e-9)
                rimEdge = GEI_GetId(e);
        }
    ASSERT_NE(rimEdge, -1);
    struct Case {
        const char* name;
        short kind;
        long id;
    } cases[] = {{"a rim vertex", 1, rimVertex}, {"the rim edge", 2, rimEdge}, {"a vertex not there", 1, 99}};
    int shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* f = move(c.kind, Pt3D(0.5, 0, 0), c.id);
        EXPECT_EQ(GEI_SolidMoveFace(cylinder, f), 0);
        EXPECT_EQ(bodyOf(f), nullptr);
        EXPECT_EQ(alerts(), ++shown);
    }
    // An unknown kind fails without a word.
    EXPECT_EQ(GEI_SolidMoveFace(cylinder, move(4, Pt3D(1, 0, 0), rimVertex)), 0);
    EXPECT_EQ(alerts(), shown);
}

// The top face of a block moved up, and up and along: the part along the
// face leaves its plane where it is, so both give a 10 x 10 x 12 block.
TEST_F(SkinsolidMoves, APlanarFaceMovesByTheNormalPartOfTheMove)
{
    auto* block = solid(box(0, 0, 0, 10, 10, 10));
    const long top = faceIdNear(bodyOf(block), Pt3D(5, 5, 10));
    struct Case {
        const char* name;
        Pt3D by;
        double volume;
    } cases[] = {{"(0, 0, 2)", Pt3D(0, 0, 2), 1200}, {"(3, 0, 2)", Pt3D(3, 0, 2), 1200}, {"zero", Pt3D(0, 0, 0), 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* f = move(3, c.by);
        recordOf(f).faces = {KernelFaceRecord{top, 0, 0, 0}};
        ASSERT_EQ(GEI_SolidMoveFace(block, f), 1);
        expectClosedSolid(f, c.volume, 1e-6);
        // The moved face keeps its id.
        EXPECT_NE(ACISIdToFace(bodyOf(f), top, 0), nullptr);
        expectOptionsBack();
    }
    EXPECT_EQ(alerts(), 0);
}

// A cylinder's side moved along its axis stays on its surface; moved
// across, it cannot be moved: the second call with the repair options
// fails too, and the options are back at 0 and 1 afterwards.
// A cylinder's side (radius 1, height 2) moved along its axis stays where
// it is; moved across it, the side is cut at its silhouette and the half
// facing the move swept out, the other half swept in: the cylinder moved,
// alone or as a boss on a plate, of unchanged volume and its axis moved.
TEST_F(SkinsolidMoves, ACurvedFaceMovesAlongOrAcrossItsAxis)
{
    const double pi = 3.14159265358979323846;
    struct Case {
        const char* name;
        bool onPlate;
        Pt3D by;
        double volume;
    };
    const Case cases[] = {
        {"along the axis", false, Pt3D(0, 0, 1), 2 * pi},
        {"across the axis", false, Pt3D(1, 0, 0), 2 * pi},
        {"across, obliquely", false, Pt3D(0.5, -1.5, 0), 2 * pi},
        {"further than the radius", false, Pt3D(0, 3, 0), 2 * pi},
        {"a boss on a plate, across", true, Pt3D(1, 0, 0), 10 * 10 * 1 + 2 * pi},
    };
    for (const Case& c : cases) {
        alerts() = 0;
        const TopoDS_Shape cylinder =
            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, c.onPlate ? 1 : 0), gp_Dir(0, 0, 1)), 1, 2).Shape();
        auto* body = solid(c.onPlate ? KERNEL_SolidOf(BRepAlgoAPI_Fuse(box(0, 0, 0, 10, 10, 1), cylinder).Shape())
                                     : cylinder);
        const long side = faceIdOfType(bodyOf(body), GeomAbs_Cylinder);
        ASSERT_NE(side, -1) << c.name;
        auto* moved = move(3, c.by);
        recordOf(moved).faces = {KernelFaceRecord{side, 0, 0, 0}};
        ASSERT_EQ(GEI_SolidMoveFace(body, moved), 1) << c.name;
        expectClosedSolid(moved, c.volume, 1e-6 * c.volume);
        expectOptionsBack();
        EXPECT_EQ(alerts(), 0) << c.name;
        // The side is one cylinder again, about the moved axis, and keeps its id.
        FACE* face = ACISIdToFace(bodyOf(moved), side, 0);
        ASSERT_NE(face, nullptr) << c.name;
        BRepAdaptor_Surface surface(TopoDS::Face(KERNEL_SubShape(face)));
        ASSERT_EQ(surface.GetType(), GeomAbs_Cylinder) << c.name;
        const gp_Lin axis(surface.Cylinder().Axis());
        EXPECT_LT(axis.Distance(gp_Pnt(5 + c.by.x, 5 + c.by.y, 0)), 1e-9) << c.name;
        EXPECT_EQ(faceCountOf(bodyOf(moved)), c.onPlate ? 8 : 3) << c.name;
    }
}

// Where a neighbour of the curved face is not a plane along the move (the
// cylinder's ends under a move with a part along the axis), or no face of
// the record lies on the body, the move is refused, in the shipped text.
TEST_F(SkinsolidMoves, ACurvedFaceWhoseNeighboursDoNotRunAlongTheMoveIsRefused)
{
    useShippedStrings();
    static std::vector<std::string> texts;
    texts.clear();
    KERNEL_Upcalls().alert = [](short, const char* text, const char*) -> short {
        texts.emplace_back(text ? text : "");
        return ++alerts(), 1;
    };
    auto* cylinder = solid(BRepPrimAPI_MakeCylinder(1, 2).Shape());
    const long side = faceIdOfType(bodyOf(cylinder), GeomAbs_Cylinder);
    ASSERT_NE(side, -1);
    auto* tilted = move(3, Pt3D(1, 0, 1));
    recordOf(tilted).faces = {KernelFaceRecord{side, 0, 0, 0}};
    EXPECT_EQ(GEI_SolidMoveFace(cylinder, tilted), 0);
    EXPECT_EQ(bodyOf(tilted), nullptr);
    ASSERT_EQ(alerts(), 1);
    EXPECT_NE(texts.back().find(shippedText(5361)), std::string::npos) << texts.back();
    expectOptionsBack();
    auto* none = move(3, Pt3D(0, 0, 1));
    recordOf(none).faces = {KernelFaceRecord{987654, 0, 0, 0}};
    EXPECT_EQ(GEI_SolidMoveFace(cylinder, none), 0);
    expectOptionsBack();
}

// An L-shaped step (10 x 10 x 5 below, 5 x 10 x 5 above on its left half)
// whose step face is raised by 7, past the top of the wall above it: the
// plain move cannot run the face through the wall; the second call, with
// the self-intersection repair, can. The options are back at 0 and 1.
TEST_F(SkinsolidMoves, AFaceRaisedPastItsNeighbourNeedsTheRepairedRetry)
{
    TopoDS_Shape L = BRepAlgoAPI_Fuse(box(0, 0, 0, 10, 10, 5), box(0, 0, 5, 5, 10, 5)).Shape();
    auto* step = solid(KERNEL_SolidOf(L));
    const long stepFace = faceIdNear(bodyOf(step), Pt3D(7.5, 5, 5));
    ASSERT_NE(stepFace, -1);
    auto* plain = move(3, Pt3D(0, 0, 7));
    recordOf(plain).faces = {KernelFaceRecord{stepFace, 0, 0, 0}};
    EXPECT_FALSE(MoveFace(step, plain, 0).ok());
    expectOptionsBack();
    EXPECT_EQ(bodyOf(plain), nullptr);

    auto* f = move(3, Pt3D(0, 0, 7));
    recordOf(f).faces = {KernelFaceRecord{stepFace, 0, 0, 0}};
    ASSERT_EQ(GEI_SolidMoveFace(step, f), 1);
    expectOptionsBack();
    expectClosedSolid(f, 5 * 10 * 10 + 5 * 10 * 12, 1e-6);
    // The raised face keeps its id, on its new plane.
    FACE* raised = ACISIdToFace(bodyOf(f), stepFace, 0);
    ASSERT_NE(raised, nullptr);
    EXPECT_NEAR(GetFaceMidPt(bodyOf(f), raised).z, 12, 1e-9);
    EXPECT_EQ(alerts(), 0);
}

// A block 10 x 10 with a curved top (an arc from (0, 5) over (5, 7) to
// (10, 5) across x, run along y): the top raised by 2 between its upright
// walls gains 2 x 10 x 10; lowered by 1 it loses 100. A tilted move would
// lift the top off a wall that does not run along it: not available.
TEST_F(SkinsolidMoves, ACurvedFaceBetweenUprightWallsMovesAsItsSweep)
{
    BRepBuilderAPI_MakeWire outline;
    outline.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Edge());
    outline.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(10, 0, 0), gp_Pnt(10, 0, 5)).Edge());
    outline.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(gp_Pnt(10, 0, 5), gp_Pnt(5, 0, 7), gp_Pnt(0, 0, 5)).Value())
                    .Edge());
    outline.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 5), gp_Pnt(0, 0, 0)).Edge());
    TopoDS_Shape vault =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(outline.Wire(), Standard_True).Face(), gp_Vec(0, 10, 0)).Shape();
    auto* block = solid(vault);
    const double before = volumeOf(block);
    const long top = faceIdOfType(bodyOf(block), GeomAbs_Cylinder);
    ASSERT_NE(top, -1);
    struct Case {
        const char* name;
        Pt3D by;
        bool moves;
        double gain;
    } cases[] = {{"raised", Pt3D(0, 0, 2), true, 200}, {"lowered", Pt3D(0, 0, -1), true, -100},
                 {"tilted", Pt3D(1, 0, 1), false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* f = move(3, c.by);
        recordOf(f).faces = {KernelFaceRecord{top, 0, 0, 0}};
        ASSERT_EQ(GEI_SolidMoveFace(block, f), c.moves ? 1 : 0);
        expectOptionsBack();
        if (!c.moves) {
            EXPECT_EQ(bodyOf(f), nullptr);
            continue;
        }
        expectClosedSolid(f, before + c.gain, 1e-6);
        FACE* moved = ACISIdToFace(bodyOf(f), top, 0);
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(BRepAdaptor_Surface(TopoDS::Face(KERNEL_SubShape(moved))).GetType(), GeomAbs_Cylinder);
    }
}
