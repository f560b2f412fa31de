/*
 * Checks how the faces and edges of a body get, keep and lose their numeric ids. The tests put ids
 * on a box, run the kernel calls and compare the ids read back in body order, where -1 stands for
 * no id. In GEI_SetIds, kind 1 means faces and kind 2 edges. New ids are drawn from the global
 * counter cur_qoz_id, so a test that expects exact new numbers sets it first.
 */
#include <BRepPrimAPI_MakeCylinder.hxx>

#include "kernel_test_support.h"

using IdAssignment = KernelTest;

// The first holder keeps the plain id and each later one gains another 100,000: the third 5
// becomes 5 + 2 x 100,000 = 200005.
TEST_F(IdAssignment, DuplicateIdsBecomeVariantsWithAGrowingGeneration)
{
    struct Case {
        std::vector<long> ids;
        std::vector<long> unique;
    } cases[] = {
        {{5, 5, 1, 2, 3, 4}, {5, 100005, 1, 2, 3, 4}},
        {{5, 5, 5, 1, 2, 3}, {5, 100005, 200005, 1, 2, 3}},
        // 200005 already taken: 5 + 2 x 200,000 + 100,000 is next.
        {{5, 5, 200005, 5, 1, 2}, {5, 100005, 200005, 500005, 1, 2}},
        // Faces without ids are never duplicates.
        {{}, {-1, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<BODY> body(makeBoxBody());
        GEI_SetIds(body.get(), 1, c.ids);
        GEI_MakeUniqueIds(body.get());
        EXPECT_EQ(faceIds(body.get()), c.unique);
    }
}

TEST_F(IdAssignment, EdgesAreMadeUniqueApartFromFaces)
{
    std::unique_ptr<BODY> body(makeBoxBody());
    GEI_SetIds(body.get(), 1, {9, 1, 2, 3, 4, 6});
    // Only two of the twelve edges get an id. Face 9 and edge 9 may coexist, since each kind is
    // compared with itself; the second edge 9 moves to 100009.
    GEI_SetIds(body.get(), 2, {9, 9});
    GEI_MakeUniqueIds(body.get());
    EXPECT_EQ(faceIds(body.get())[0], 9);
    EXPECT_EQ(edgeIds(body.get())[0], 9);
    EXPECT_EQ(edgeIds(body.get())[1], 100009);
}

TEST_F(IdAssignment, IdsAreCopiedByPositionAndOnlyUnusedOnesWhenTheCountsDiffer)
{
    std::unique_ptr<BODY> from(makeBoxBody()), to(makeBoxBody());
    GEI_SetIds(from.get(), 1, {3, 3, 4, 5, 6, 7});
    // Both boxes have six faces, so the ids go over by position and the repeated 3 is kept as it
    // is.
    AssignNewIds(from.get(), to.get(), 2, 0);
    EXPECT_EQ(faceIds(to.get()), (std::vector<long>{3, 3, 4, 5, 6, 7}));

    // A cylinder has three faces: the box's first three ids, the second 3 not
    // copied again but given a counter value.
    cur_qoz_id = 50;
    std::unique_ptr<BODY> cylinder(KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(1, 2).Shape()));
    AssignNewIds(from.get(), cylinder.get(), 2, 0);
    EXPECT_EQ(faceIds(cylinder.get()), (std::vector<long>{3, 50, 4}));

    // Replacing overwrites what the target had.
    GEI_SetIds(to.get(), 1, {90, 91, 92, 93, 94, 95});
    ReplaceNewIds(from.get(), to.get(), 2);
    EXPECT_EQ(faceIds(to.get()), (std::vector<long>{3, 3, 4, 5, 6, 7}));
}

TEST_F(IdAssignment, FillingMissingIdsKeepsTheGivenOnesAndRenumberingStartsWithTheFaces)
{
    std::unique_ptr<BODY> body(makeBoxBody());
    GEI_SetEdgeFaceID(body.get(), 0);
    std::vector<long> faces = faceIds(body.get()), edges = edgeIds(body.get());
    // Every face and edge has an id by now, so a second call with 0 must change nothing. With 1,
    // further down, all are drawn anew: the six faces take 100 to 105 and the first edge 106.
    GEI_SetEdgeFaceID(body.get(), 0);
    EXPECT_EQ(faceIds(body.get()), faces);
    EXPECT_EQ(edgeIds(body.get()), edges);
    cur_qoz_id = 100;
    GEI_SetEdgeFaceID(body.get(), 1);
    EXPECT_EQ(faceIds(body.get()), (std::vector<long>{100, 101, 102, 103, 104, 105}));
    EXPECT_EQ(edgeIds(body.get()).front(), 106);
}

TEST_F(IdAssignment, TheCounterIsRaisedPastTheLargestIdOfABodyRead)
{
    TestEntity solid(ENT_SOLID);
    BODY* body = makeBoxBody();
    GEI_SetIds(body, 1, {1, 40, 3});
    GEI_SetEntity(&solid, body);
    // The largest id is 40, so a counter at 12 rises to 41. One already at 50 stays there, as it
    // does for an entity without a body.
    cur_qoz_id = 12;
    EXPECT_EQ(GEI_UpdateMaxId(&solid), 41);
    cur_qoz_id = 50;
    EXPECT_EQ(GEI_UpdateMaxId(&solid), 50);
    TestEntity none(ENT_SOLID);
    EXPECT_EQ(GEI_UpdateMaxId(&none), 50);
}

TEST_F(IdAssignment, SavedIdsAreHandedOutToEntitiesThatLackOne)
{
    std::unique_ptr<BODY> body(makeBoxBody());
    std::vector<FACE*> faces;
    api_get_faces(body.get(), faces);
    GEI_SetId(faces[1], 8);
    std::vector<long> saved{8, 20, 21};
    cur_qoz_id = 70;
    // The 8 is in use on the second face and is passed over. 20 and 21 fill the first gaps, then
    // the counter supplies 70 to 72, which leaves it at 73 for the next body.
    AssignNewQOZIds(&saved, body.get(), 2, 1);
    EXPECT_EQ(faceIds(body.get()), (std::vector<long>{20, 8, 21, 70, 71, 72}));

    std::vector<long> empty;
    std::unique_ptr<BODY> other(makeBoxBody());
    EXPECT_EQ(GEI_CopyPID(&empty, &empty, other.get(), 1), 1);
    EXPECT_EQ(faceIds(other.get()).front(), 73);
    // One list without the other is refused with 0, while no lists at all, here with no body
    // either, count as success.
    EXPECT_EQ(GEI_CopyPID(nullptr, &empty, other.get(), 1), 0);
    EXPECT_EQ(GEI_CopyPID(nullptr, nullptr, nullptr, 1), 1);
}

TEST_F(IdAssignment, ZeroingRemovesFaceIdsAloneOrFaceAndEdgeIds)
{
    std::unique_ptr<BODY> body(makeBoxBody());
    GEI_SetEdgeFaceID(body.get(), 0);
    GEI_ZeroFaceIds(body.get());
    EXPECT_EQ(faceIds(body.get()), std::vector<long>(6, -1));
    EXPECT_NE(edgeIds(body.get()).front(), -1);
    GEI_ZeroIds(body.get());
    EXPECT_EQ(edgeIds(body.get()), std::vector<long>(12, -1));
}
