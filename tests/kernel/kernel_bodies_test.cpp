#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Tool.hxx>
#include <Message_ProgressScope.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>

#include "kernel_test_support.h"

using KernelBodies = KernelTest;

TEST_F(KernelBodies, ABoxListsSixFacesTwelveEdgesEightVerticesOwnedByTheBody)
{
    std::unique_ptr<BODY> body(makeBoxBody());
    std::vector<FACE*> faces;
    std::vector<EDGE*> edges;
    std::vector<VERTEX*> vertices;
    EXPECT_TRUE(api_get_faces(body.get(), faces).ok());
    EXPECT_TRUE(api_get_edges(body.get(), edges).ok());
    EXPECT_TRUE(api_get_vertices(body.get(), vertices).ok());
    EXPECT_EQ(faces.size(), 6u);
    EXPECT_EQ(edges.size(), 12u);
    EXPECT_EQ(vertices.size(), 8u);
    ENTITY* owner = nullptr;
    EXPECT_TRUE(api_get_owner(edges[3], owner).ok());
    EXPECT_EQ(owner, body.get());
    // The edges of one face: four, in the body's order.
    std::vector<EDGE*> faceEdges;
    api_get_edges(faces[0], faceEdges);
    ASSERT_EQ(faceEdges.size(), 4u);
    EXPECT_LT(faceEdges[0]->Index(), faceEdges[1]->Index());
}

TEST_F(KernelBodies, ACopyListsItsFacesInTheSameOrderWithTheSameIdsAndColours)
{
    std::unique_ptr<BODY> body(KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(2, 5).Shape()));
    GEI_SetEdgeFaceID(body.get(), 0);
    std::vector<FACE*> faces;
    api_get_faces(body.get(), faces);
    GEI_SetACISColor(RGB8{200, 10, 30}, faces[1]);
    BODY* copy = nullptr;
    ASSERT_TRUE(api_copy_body(body.get(), copy).ok());
    std::unique_ptr<BODY> owned(copy);
    EXPECT_EQ(faceIds(copy), faceIds(body.get()));
    EXPECT_EQ(edgeIds(copy), edgeIds(body.get()));
    std::vector<FACE*> copied;
    api_get_faces(copy, copied);
    RGB8 colour;
    ASSERT_TRUE(GEI_GetAcisColor(copied[1], false, &colour));
    EXPECT_EQ(colour, (RGB8{200, 10, 30}));
    EXPECT_FALSE(GEI_GetAcisColor(copied[0], false, &colour));
    // The copy is geometry of its own: the same face areas, other shapes.
    EXPECT_FALSE(KERNEL_SubShape(copied[0]).IsSame(KERNEL_SubShape(faces[0])));
}

TEST_F(KernelBodies, AnOcctFailureBecomesAnOutcomeAndNeverLeavesTheBracket)
{
    outcome result = KERNEL_Bracket([] { BRepPrimAPI_MakeBox(0, 0, 0).Shape(); });
    EXPECT_EQ(result.err, KERR_EXCEPTION);
    EXPECT_STRNE(find_err_mess(result.err), find_err_mess(KERR_NONE));
    EXPECT_TRUE(KERNEL_Bracket([] {}).ok());
}

TEST_F(KernelBodies, FreePointsAndNullEntitiesAnswerWithoutFailing)
{
    std::vector<FACE*> faces;
    EXPECT_EQ(api_get_faces(nullptr, faces).err, KERR_NULL_ENTITY);
    ENTITY* copy = nullptr;
    APOINT point(Pt3D(1, 2, 3));
    ASSERT_TRUE(api_copy_entity(&point, copy).ok());
    EXPECT_EQ(static_cast<APOINT*>(copy)->Position().y, 2.0);
    EXPECT_TRUE(api_del_entity(copy).ok());
    EXPECT_TRUE(api_get_faces(&point, faces).ok());
    EXPECT_TRUE(faces.empty());
}
