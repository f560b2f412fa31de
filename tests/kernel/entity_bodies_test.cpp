#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include "kernel_test_support.h"

using EntityBodies = KernelTest;

TEST_F(EntityBodies, SolidsAndCurvesKeepAKernelEntityAndOtherEntitiesNone)
{
    TestEntity solid(ENT_SOLID), line(ENT_LINE), group(ENT_GROUP);
    BODY* body = makeBoxBody();
    EXPECT_EQ(GEI_SetEntity(&solid, body), body);
    EXPECT_EQ(GEI_GetEntity(&solid), body);
    BODY* other = makeBoxBody();
    EXPECT_EQ(GEI_SetEntity(&group, other), nullptr);
    EXPECT_EQ(GEI_GetEntity(&group), nullptr);
    EXPECT_EQ(GEI_GetEntity(nullptr), nullptr);
    EXPECT_EQ(GEI_GetEntity(&line), nullptr);
    Delete(other);
}

TEST_F(EntityBodies, AssigningANewBodyCarriesTheOldIdsByPositionAndMakesThemUnique)
{
    TestEntity solid(ENT_SOLID);
    GEI_AssignBody(&solid, makeBoxBody(), 0);
    std::vector<long> before = faceIds(GEI_GetEntity(&solid));
    EXPECT_EQ(before, (std::vector<long>{1, 2, 3, 4, 5, 6}));
    // Regenerated with another size: the same faces in the same order.
    GEI_AssignBody(&solid, makeBoxBody(20, 5, 5), 0);
    EXPECT_EQ(faceIds(GEI_GetEntity(&solid)), before);
    EXPECT_EQ(edgeIds(GEI_GetEntity(&solid)).size(), 12u);
}

TEST_F(EntityBodies, CopyingAnEntityGivesItsOwnBodyWithTheSameIds)
{
    TestEntity a(ENT_SOLID), b(ENT_SOLID);
    GEI_AssignBody(&a, makeBoxBody(), 0);
    GEI_CopyEntity(&a, &b, 0);
    ASSERT_NE(GEI_GetEntity(&b), nullptr);
    EXPECT_NE(GEI_GetEntity(&b), GEI_GetEntity(&a));
    EXPECT_EQ(faceIds(GEI_GetEntity(&b)), faceIds(GEI_GetEntity(&a)));
    BODY* copy = nullptr;
    EXPECT_EQ(GEI_CopyBody(&a, &copy), 1);
    EXPECT_EQ(edgeIds(copy), edgeIds(GEI_GetEntity(&a)));
    Delete(copy);
    EXPECT_EQ(GEI_Delete(&a), 1);
    EXPECT_EQ(GEI_GetEntity(&a), nullptr);
}

TEST_F(EntityBodies, ClosedBodiesAreThoseWhoseEveryEdgeHasTwoCoedges)
{
    std::unique_ptr<BODY> box(makeBoxBody());
    std::unique_ptr<BODY> sphere(KERNEL_MakeBody(BRepPrimAPI_MakeSphere(3).Shape()));
    std::unique_ptr<BODY> torus(KERNEL_MakeBody(BRepPrimAPI_MakeTorus(5, 1).Shape()));
    std::unique_ptr<BODY> sheet(
        KERNEL_MakeBody(BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 1, 0, 1).Shape()));
    std::unique_ptr<BODY> empty(KERNEL_MakeBody(TopoDS_Shape()));
    EXPECT_EQ(GEI_ClosedBody(box.get(), 0), 1);
    EXPECT_EQ(GEI_ClosedBody(sphere.get(), 0), 1);
    EXPECT_EQ(GEI_ClosedBody(torus.get(), 0), 1);
    EXPECT_EQ(GEI_ClosedBody(sheet.get(), 0), 0);
    EXPECT_EQ(GEI_ClosedBody(empty.get(), 0), 0);
    EXPECT_EQ(GEI_CheckEntity(box.get()), 1);
    EXPECT_EQ(GEI_CheckEntity(empty.get()), 0);
}

TEST_F(EntityBodies, ReversingABodyKeepsItsIdsAndFlipsItsFaces)
{
    std::unique_ptr<BODY> body(makeBoxBody());
    GEI_SetEdgeFaceID(body.get(), 0);
    std::vector<long> ids = faceIds(body.get());
    std::vector<FACE*> faces;
    api_get_faces(body.get(), faces);
    TopAbs_Orientation before = KERNEL_SubShape(faces[0]).Orientation();
    EXPECT_EQ(GEI_ReverseBody(body.get()), 1);
    api_get_faces(body.get(), faces);
    EXPECT_NE(KERNEL_SubShape(faces[0]).Orientation(), before);
    EXPECT_EQ(faceIds(body.get()), ids);
}

TEST_F(EntityBodies, ColoursPassBetweenProgramAndKernelWithInheritance)
{
    TestEntity solid(ENT_SOLID);
    GEI_AssignBody(&solid, makeBoxBody(), 0);
    ENTITY* body = GEI_GetEntity(&solid);
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    EXPECT_TRUE(GEI_SetAcisColor(rgb_color{0.5, 0.5, 0.5}, body));
    RGB8 colour;
    EXPECT_FALSE(GEI_GetAcisColor(faces[2], false, &colour));
    ASSERT_TRUE(GEI_GetAcisColor(faces[2], true, &colour));
    EXPECT_EQ(colour, (RGB8{127, 127, 127}));

    TestEntity target(ENT_SOLID);
    target.Color(RGB8{1, 2, 3});
    GEI_SetEntDataColor(faces[2], &target);
    EXPECT_EQ(target.Color(), (RGB8{127, 127, 127}));
    // A kernel entity without a colour leaves the program colour alone.
    std::unique_ptr<BODY> plain(makeBoxBody());
    GEI_SetEntDataColor(plain.get(), &target);
    EXPECT_EQ(target.Color(), (RGB8{127, 127, 127}));

    EXPECT_EQ(GEI_CopyAcisColor(body, plain.get()), 1);
    EXPECT_EQ(GEI_CopyAcisColor(faces[0], plain.get()), 0);
    EXPECT_TRUE(GEI_SetDoubleSided(faces[1], true));
    EXPECT_TRUE(GEI_IsDoubleSided(faces[1]));
    EXPECT_FALSE(GEI_IsDoubleSided(faces[0]));
}
