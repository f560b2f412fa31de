// Walks of the feature history: first and last solid, the latest feature,
// the creator of a face or edge, new edges, the temporary display of a
// feature through its history, and moving a feature's defining point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/qoz_list.h"
#include "base/safe_memory.h"
#include "entities/core/group.h"
#include "entities/core/instances.h"
#include "entities/core/links.h"
#include "display/shaded_display.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid_utilities.h"
#include "regen_fixture.h"
#include "solid_fixture.h"

using namespace solid_testing;

namespace {

class FeatureHistoryTest : public SolidTest {
protected:
    SolidClass* add(unsigned char sub)
    {
        auto* s = new SolidClass();
        s->m_flags.SetSubType(sub);
        doc.Insert(s);
        return s;
    }
    static void history(EntData* parent, EntData* child)
    {
        LINK_AddPCLink(parent, child, LINK_SOLID_UNION, 0, LINK_CLASS_HISTORY);
    }
    void TearDown() override
    {
        doc.FreeList(1);
        SolidTest::TearDown();
    }
    EntListClass doc;
};

}  // namespace

TEST_F(FeatureHistoryTest, ChainWalksGiveTheFirstAndLastSolidThroughASplitForEveryFlag)
{
    SolidClass* base = add(16);
    SolidClass* a = add(16);
    SolidClass* split = add(205);
    SolidClass* piece1 = add(204);
    SolidClass* piece2 = add(204);
    SolidClass* last = add(16);
    history(base, a);
    LINK_AddPCLink(a, split, LINK_SOLID_SPLIT, 0, LINK_CLASS_ORDINARY);
    LINK_AddPCLink(split, piece1, LINK_SOLID_SPLIT, 0, LINK_CLASS_ORDINARY);
    LINK_AddPCLink(split, piece2, LINK_SOLID_SPLIT, 0, LINK_CLASS_ORDINARY);
    history(piece1, last);
    // The last feature is being rebuilt: its hide byte is set meanwhile.
    last->m_flags.shown = 0;
    EXPECT_EQ(SOLIDU_GetFirstHistoryParent(a), base);
    EXPECT_EQ(SOLIDU_GetFirstHistoryParent(base), base);
    for (short withDeleted : {0, 1})
        for (short withHidden : {0, 1}) {
            EXPECT_EQ(SOLIDU_GetLastHistory(base, withDeleted, withHidden, 0), last) << withDeleted << withHidden;
            EXPECT_EQ(SOLIDU_GetLastHistory(a, withDeleted, withHidden, 0), last) << withDeleted << withHidden;
        }
    EXPECT_EQ(SOLIDU_GetLastHistory(nullptr, 0, 0, 0), nullptr);
    EXPECT_EQ(SOLIDU_GetLastHistory(last, 0, 0, 0), last);
}

TEST_F(FeatureHistoryTest, TheLatestFeatureChildGoesOnThroughOrdinaryChildren)
{
    SolidClass* a = add(16);
    SolidClass* b = add(16);
    SolidClass* c = add(16);
    SolidClass* gone = add(16);
    history(a, b);
    LINK_AddPCLink(b, gone, LINK_COPY, 0, LINK_CLASS_ORDINARY);
    LINK_AddPCLink(b, c, LINK_COPY, 0, LINK_CLASS_ORDINARY);
    gone->SetDeleted(1);
    EXPECT_EQ(SOLIDU_GetLatestFeatureChild(a), c);
    EXPECT_EQ(SOLIDU_GetLatestFeatureChild(c), c);
}

TEST_F(FeatureHistoryTest, TheCreatorOfAFaceIsTheFirstSolidOfTheChainHoldingIt)
{
    SolidClass* block = add(120);
    SolidClass* tool = add(140);
    SolidClass* unite = add(200);
    history(block, unite);
    LINK_AddPCLink(tool, unite, LINK_SOLID_UNION, 0, LINK_CLASS_ORDINARY);
    block->data.faceIds = {1, 2, 3, 4, 5, 6};
    tool->data.faceIds = {7, 8, 9};
    unite->data.faceIds = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    block->data.edgeIds = {10, 11};
    unite->data.edgeIds = {10, 11, 40000};
    SolidClass* found = nullptr;
    EXPECT_EQ(SOLIDU_GetFeatureParent(unite, 8, &found, 1, 0), 1);
    EXPECT_EQ(found, unite) << "a face the tool brought in is the union's";
    EXPECT_EQ(SOLIDU_GetFeatureParent(unite, 3, &found, 1, 0), 1);
    EXPECT_EQ(found, block);
    EXPECT_EQ(SOLIDU_GetFeatureParent(block, 40000, &found, 2, 0), 1);
    EXPECT_EQ(found, unite) << "edge ids above 32767 are whole ids";
    EXPECT_EQ(SOLIDU_GetFeatureParent(block, 12345, &found, 1, 0), 0);
    EXPECT_EQ(found, nullptr);
    // A feature's base by its kind: a union is built on the chain's first solid.
    EXPECT_EQ(SOLIDU_GetFeatureParent(unite, &found), 1);
    EXPECT_EQ(found, block);
    unite->m_flags.SetSubType(236);
    unite->data.options[0] = 4;
    EXPECT_EQ(SOLIDU_GetFeatureParent(unite, &found), 0) << "an advanced blend of option 4 has no base";
}

// The faces each solid of a chain brought, recorded and then some list
// changed without a regeneration: the first solid from the start whose
// brought faces hold an id is still the first whose face ids hold it.
TEST_F(FeatureHistoryTest, TheFacesEachSolidBroughtNameTheSameCreatorsAsTheWholeLists)
{
    struct Case {
        const char* name;
        std::vector<std::vector<long>> lists;
        int changed; // the solid whose list changes after the record, or -1
        std::vector<long> changedTo;
    };
    const Case cases[] = {
        {"each feature appends its faces", {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, -1, {}},
        {"a face a feature took away comes back", {{1, 2, 3}, {1, 2, 4}, {1, 2, 3, 4, 5}}, -1, {}},
        {"the ids in another order", {{1, 2, 3}, {3, 9, 1, 2}, {9, 3, 1, 2, 7}}, -1, {}},
        {"a feature with no faces", {{1, 2}, {}, {1, 2, 3}}, -1, {}},
        {"the first solid renumbered", {{1, 2, 3}, {1, 2, 3, 4}, {1, 2, 3, 4, 5}}, 0, {11, 12, 13}},
        {"a middle solid renumbered", {{1, 2, 3}, {1, 2, 3, 4}, {1, 2, 3, 4, 5}}, 1, {1, 2, 30, 40}},
        {"the last solid given its predecessor's faces", {{1, 2, 3}, {1, 2, 3, 4}, {1, 2, 3, 4, 5}}, 2, {1, 2, 3, 4}},
        {"the same ids set again", {{1, 2, 3}, {1, 2, 3, 4}, {1, 2, 3, 4, 5}}, 1, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SolidClass*> chain;
        for (size_t i = 0; i < c.lists.size(); ++i) {
            chain.push_back(add(i == 0 ? 120 : 230));
            chain.back()->data.faceIds = c.lists[i];
            if (i > 0) history(chain[i - 1], chain[i]);
        }
        for (SolidClass* s : chain) SOLIDU_RecordFacesMade(s);
        EXPECT_EQ(chain[0]->data.facesMade.ids, c.lists[0]) << "the first solid brought all its faces";
        EXPECT_EQ(SOLIDU_ChainPredecessor(chain[0]), nullptr);
        EXPECT_EQ(SOLIDU_ChainPredecessor(chain.back()), chain[chain.size() - 2]);
        if (c.changed >= 0) chain[size_t(c.changed)]->data.faceIds = c.changedTo;
        for (long id = 0; id <= 50; ++id) {
            SolidClass* whole = nullptr;
            SOLIDU_GetFeatureParent(chain.back(), id, &whole, 1, 0);
            SolidClass* brought = nullptr;
            const SolidClass* before = nullptr;
            for (SolidClass* s : chain) {
                const std::vector<long>& ids = SOLIDU_FacesMade(s, before);
                if (brought == nullptr && std::find(ids.begin(), ids.end(), id) != ids.end()) brought = s;
                before = s;
            }
            EXPECT_EQ(brought, whole) << "face " << id;
        }
    }
}

// A solid's state saved and put back, as undo does: its face ids keep their
// stamp and what it brought is still the record, not made again; a change
// of the ids is seen.
TEST_F(FeatureHistoryTest, TheFacesASolidBroughtComeBackWithItsSavedState)
{
    SolidClass* block = add(120);
    SolidClass* feature = add(230);
    history(block, feature);
    block->data.faceIds = {1, 2, 3};
    feature->data.faceIds = {1, 2, 3, 4};
    SOLIDU_RecordFacesMade(block);
    SOLIDU_RecordFacesMade(feature);
    const SolidStruct saved = feature->data;
    EXPECT_EQ(saved.faceIds.Stamp(), feature->data.faceIds.Stamp()) << "a copy keeps the stamp";
    feature->data.faceIds = {1, 2, 3, 5, 6};
    EXPECT_NE(feature->data.faceIds.Stamp(), saved.faceIds.Stamp());
    EXPECT_EQ(SOLIDU_FacesMade(feature, block), (std::vector<long>{5, 6}));
    feature->data = saved;
    EXPECT_EQ(feature->data.facesMade.ids, (std::vector<long>{4}));
    EXPECT_EQ(feature->data.facesMade.ownStamp, feature->data.faceIds.Stamp()) << "the record fits the ids put back";
    EXPECT_EQ(SOLIDU_FacesMade(feature, block), (std::vector<long>{4}));
    // The same ids read again from the body keep the stamp.
    const uint64_t stamp = block->data.faceIds.Stamp();
    block->data.faceIds = std::vector<long>{1, 2, 3};
    EXPECT_NE(block->data.faceIds.Stamp(), stamp) << "an assignment is a change";
    EXPECT_EQ(SOLIDU_FacesMade(feature, block), (std::vector<long>{4}));
}

TEST_F(FeatureHistoryTest, NewEdgesAreTheIdsTheFirstParentLacks)
{
    SolidClass* parent = add(16);
    SolidClass* feature = add(212);
    history(parent, feature);
    parent->data.edgeIds = {1, 2, 3, 40000};
    feature->data.edgeIds = {1, 2, 3, 40000, 40001, 7};
    SOLIDU_ReCalcNewEdges(feature);
    EXPECT_EQ(feature->data.newEdgeIds, (std::vector<long>{40001, 7}));
    long capacity = 0, count = 0;
    long* ids = nullptr;
    SOLIDU_GetNewEdges(feature, &capacity, &ids, &count);
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_GE(capacity, 4);
    SafeFree(ids);
    SOLIDU_GetNewEdges(nullptr, &capacity, &ids, &count);
    EXPECT_EQ(ids, nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(FeatureHistoryTest, TheThroughHistoryDisplayKeepsTheBodyOnceAndRestoresItExactly)
{
    auto owned = block(Pt3D(0, 0, 0), 2, 2, 2, 16);
    SolidClass* s = owned.release();
    doc.Insert(s);
    auto* group = new GroupClass();
    doc.Insert(group);
    SolidClass* between = add(16);
    auto* later = new GroupClass();
    doc.Insert(later);
    // solid -> group (holds the solid itself) -> feature -> a moved group.
    LINK_AddPCLink(s, group, LINK_COPY, 0, LINK_CLASS_ORDINARY);
    LINK_AddPCLink(group, between, LINK_COPY, 0, LINK_CLASS_ORDINARY);
    LINK_AddPCLink(between, later, LINK_COPY, 0, LINK_CLASS_ORDINARY);
    group->transform.translate(100, 0, 0);
    later->transform.translate(0, 50, 0);
    between->m_flags.regenDue = 1;
    ENTITY* own = GEI_GetEntity(s);
    const std::vector<long> faces = s->data.faceIds;

    EXPECT_EQ(SOLIDU_ModifyTroughHist2(s), 1);
    EXPECT_EQ(s->data.keptBody, own);
    EXPECT_EQ(SOLIDU_ModifyTroughHist2(s), 0) << "started twice, the body is kept once";
    EXPECT_EQ(s->data.keptBody, own);
    EXPECT_EQ(s->BodyToStore(), own) << "the record stores the kept body";
    Pt3D lo, hi;
    vertexBox(s, &lo, &hi);
    EXPECT_NEAR(lo.y, 49, 1e-9) << "only the group later in the chain moves the solid";
    EXPECT_NEAR(lo.x, -1, 1e-9);
    EXPECT_EQ(between->m_flags.regenDue, 1);

    EXPECT_EQ(SOLIDU_UnModifyTroughHist2(s), 1);
    EXPECT_EQ(GEI_GetEntity(s), own);
    EXPECT_EQ(s->data.keptBody, nullptr);
    vertexBox(s, &lo, &hi);
    EXPECT_NEAR(lo.y, -1, 1e-12);
    s->SetEdgeFaceIds(0);
    EXPECT_EQ(s->data.faceIds, faces);
    EXPECT_EQ(SOLIDU_UnModifyTroughHist2(s), 0);
}

TEST_F(FeatureHistoryTest, TheThroughHistoryDisplayMovesTheSolidByEachInstanceTransformWhole)
{
    Matrix4 moved;
    moved.translate(10, 0, 0);
    moved.Type(MAT_TYPE_TRANSLATION);
    Matrix4 stretched;  // twice as long along x, then up 5
    stretched.scale(2, 1, 1);
    stretched.translate(0, 0, 5);
    stretched.Type(MAT_TYPE_GENERAL);
    Matrix4 turned;  // a quarter turn about z
    turned.m[0][0] = 0, turned.m[0][1] = 1, turned.m[1][0] = -1, turned.m[1][1] = 0;
    turned.Type(MAT_TYPE_ROTATION);
    struct Case {
        const char* name;
        Matrix4 m;
        Pt3D lo, hi;  // of the 2 x 4 x 2 block centred at the origin, shown through the history
    };
    const Case cases[] = {
        {"translation", moved, Pt3D(9, -2, -1), Pt3D(11, 2, 1)},
        {"non-uniform scaling", stretched, Pt3D(-2, -2, 4), Pt3D(2, 2, 6)},
        {"rotation", turned, Pt3D(-2, -1, -1), Pt3D(2, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* s = block(Pt3D(0, 0, 0), 2, 4, 2, 16).release();
        doc.Insert(s);
        EntData* instance = nullptr;
        ASSERT_EQ(INST_MakeInstance(s, &instance, c.m, LINK_CLASS_HISTORY, 0), 1);
        doc.Insert(instance);
        // A group right after the instance holds the instance: it moves nothing.
        auto* group = new GroupClass();
        doc.Insert(group);
        LINK_AddPCLink(instance, group, LINK_COPY, 0, LINK_CLASS_ORDINARY);
        group->transform.translate(0, 100, 0);
        ENTITY* own = GEI_GetEntity(s);
        double volume = 0;
        ASSERT_TRUE(GEI_ClosedVolume(s, &volume));

        ASSERT_EQ(SOLIDU_ModifyTroughHist2(s), 1);
        Pt3D lo, hi;
        vertexBox(s, &lo, &hi);
        EXPECT_TRUE(near(lo, c.lo, 1e-9)) << lo.x << " " << lo.y << " " << lo.z;
        EXPECT_TRUE(near(hi, c.hi, 1e-9)) << hi.x << " " << hi.y << " " << hi.z;
        EXPECT_EQ(s->BodyToStore(), own);
        ASSERT_EQ(SOLIDU_UnModifyTroughHist2(s), 1);
        EXPECT_EQ(GEI_GetEntity(s), own);
        double after = 0;
        ASSERT_TRUE(GEI_ClosedVolume(s, &after));
        EXPECT_NEAR(after, volume, 1e-9);
        vertexBox(s, &lo, &hi);
        EXPECT_TRUE(near(lo, Pt3D(-1, -2, -1), 1e-12));
    }
}

TEST_F(FeatureHistoryTest, AHistoryStepIsDrawnInItsPlaceAndTheDisplayIsAlwaysUndone)
{
    auto owned = block(Pt3D(0, 0, 0), 2, 2, 2, 16);
    SolidClass* s = owned.release();
    doc.Insert(s);
    SolidClass* next = add(16);
    history(s, next);
    ENTITY* own = GEI_GetEntity(s);
    static std::vector<short> modes;
    modes.clear();
    ENT_Hooks().drawLine = [](long, Pt3D*, kxLineFont*, short) { modes.push_back(RND_RepaintMode()); };
    RND_SetRepaintMode(1);
    SolidClass::DrawSolidWithDExOpts(s);
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.front(), 16) << "a step of the history draws in mode 16";
    EXPECT_EQ(RND_RepaintMode(), 1);
    EXPECT_EQ(s->data.throughHistory, 0) << "the display ended with the drawing";
    EXPECT_EQ(GEI_GetEntity(s), own);
    EXPECT_EQ(s->data.keptBody, nullptr);
    // The latest feature is drawn as it is.
    modes.clear();
    SolidClass::DrawSolidWithDExOpts(next);
    EXPECT_EQ(next->data.throughHistory, 0);
}

// ---- moving a defining point

namespace {

constexpr double kPi = 3.14159265358979323846;

class PointChangeTest : public RegenTest {
protected:
    static void expectVolume(EntData* e, double expected)
    {
        EXPECT_NEAR(volumeOf(e), expected, std::fabs(expected) * 1e-6);
    }
};

}  // namespace

// Moving a hole's point from the point editor moves its location entity,
// projected onto the hole's face, so that the rebuilt hole stands there;
// one undo puts the location, the face parameters and the hole back.
TEST_F(PointChangeTest, MovingAHolesPointProjectsItsLocationOntoItsFaceAndRebuildsItThere)
{
    SolidClass* plate = block(Pt3D(0, 0, 0), 10, 10, 4).release();
    doc.Insert(plate);
    PointClass* centre = nullptr;
    HoleClass* hole = throughHole(plate, Pt3D(0, 0, 2), &centre);
    ASSERT_EQ(hole->Regen(), 1);
    const long top = faceLooking(plate, Pt3D(0, 0, 1));
    const double holed = 400 - 4 * kPi;
    // The distance from a point on the hole's axis to the holed body is
    // the hole's radius.
    auto wallDistance = [&](Pt3D onAxis) {
        Pt3D near;
        double u = 0, v = 0;
        long face = -1;
        EXPECT_EQ(SOLIDU_FindClosestPoint(hole, onAxis, &near, &u, &v, &face), 1);
        return (near - onAxis).length();
    };
    struct Case {
        short mode;
        Pt3D given;
        Pt3D expected;
    };
    const Case cases[] = {
        {1, Pt3D(3, 1, 7), Pt3D(3, 1, 2)},      // above the plate: dropped onto the top
        {2, Pt3D(-1, 1, -0.5), Pt3D(2, 2, 2)},  // relative to where it stands, kept on the top
    };
    for (const Case& c : cases) {
        undoList.InitList("move");
        EXPECT_EQ(SOLIDU_ChangePt(hole, c.mode, 0, c.given), 1);
        undoList.CloseList();
        for (const Pt3D& at : {centre->GetPts(0), hole->GetPts(0)}) {
            EXPECT_NEAR((at - c.expected).length(), 0, 1e-9) << c.mode;
        }
        Pt3D found;
        double u = 0, v = 0;
        long face = top;
        ASSERT_EQ(SOLIDU_FindClosestPoint(plate, c.expected, &found, &u, &v, &face), 1);
        EXPECT_EQ(hole->data.firstRefId, top);
        EXPECT_DOUBLE_EQ(hole->data.values[5], u);
        EXPECT_DOUBLE_EQ(hole->data.values[6], v);
        expectVolume(hole, holed);
        EXPECT_NEAR(wallDistance(Pt3D(c.expected.x, c.expected.y, 0)), 1, 1e-6) << c.mode;
    }
    undoList.PerformUndo(0);
    EXPECT_NEAR((centre->GetPts(0) - Pt3D(3, 1, 2)).length(), 0, 1e-9);
    EXPECT_NEAR((hole->GetPts(0) - Pt3D(3, 1, 2)).length(), 0, 1e-9);
    ASSERT_EQ(hole->Regen(), 1);
    EXPECT_NEAR(wallDistance(Pt3D(3, 1, 0)), 1, 1e-6);
}

// A point that no hole owns is moved as given in mode 1 and left alone in
// mode 2; an index past the points changes nothing.
TEST_F(PointChangeTest, APointNoHoleOwnsMovesOnlyAbsolutely)
{
    SolidClass* s = add(kStandIn);
    const Pt3D start[2] = {Pt3D(1, 2, 3), Pt3D(4, 5, 6)};
    s->AssignPts(start, 2);
    EXPECT_EQ(SOLIDU_ChangePt(s, 2, 1, Pt3D(1, 1, 1)), 1);
    EXPECT_EQ(SOLIDU_ChangePt(s, 1, 2, Pt3D(9, 9, 9)), 1);
    EXPECT_NEAR((s->GetPts(1) - start[1]).length(), 0, 0);
    EXPECT_EQ(SOLIDU_ChangePt(s, 1, 1, Pt3D(7, 8, 9)), 1);
    EXPECT_NEAR((s->GetPts(1) - Pt3D(7, 8, 9)).length(), 0, 0);
    EXPECT_NEAR((s->GetPts(0) - start[0]).length(), 0, 0);
}
