// Feature histories: children and parents, reordering, removal, relations.
#include <memory>
#include <vector>

#include "entities/core/links.h"
#include "entity_test_support.h"

using entity_testing::EntityTest;
using entity_testing::TestEntity;

namespace {

// Undo of kind 5, flag 1 marks an entity deleted, as the undo recorder does.
class Feature : public TestEntity {
public:
    Feature() : TestEntity(ENT_SOLID) {}
    void Undo(UndoActionType action, UndoFlagType flag) override
    {
        if (action == 5 && flag == 1) m_flags.SetDeleted(2);
    }
};

// The four features are owned by m_f, while base, x, y and z are plain aliases into it. SetUp
// chains them as base, x, y, z with history links numbered 11, 12 and 13.
class LinkHistoryTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        for (int i = 0; i < 4; ++i) m_f.push_back(std::make_unique<Feature>());
        base = m_f[0].get();
        x = m_f[1].get();
        y = m_f[2].get();
        z = m_f[3].get();
        // Each link carries its own kind and order, to follow where they go.
        LINK_AddPCLink(base, x, LINK_SOLID_HOLE, 11, LINK_CLASS_HISTORY);
        LINK_AddPCLink(x, y, LINK_SOLID_FILLET, 12, LINK_CLASS_HISTORY);
        LINK_AddPCLink(y, z, LINK_SOLID_SHELL, 13, LINK_CLASS_HISTORY);
    }
    std::vector<EntData*> sequence() const
    {
        std::vector<EntData*> out{base};
        EntData* next = nullptr;
        // The bound of ten entries ends the walk if a faulty history loops back on itself, so a
        // broken chain fails the comparison instead of hanging.
        for (EntData* cur = base; LINK_GetFeatureChild(cur, 1, &next, 0) && out.size() < 10; cur = next)
            out.push_back(next);
        return out;
    }
    // Walks the parent records and puts each one found in front, so the result reads first to last
    // and compares directly with sequence(). Checking both walks proves that the two directions of
    // the chain agree.
    static std::vector<EntData*> backwards(EntData* last)
    {
        std::vector<EntData*> out{last};
        EntData* prev = nullptr;
        for (EntData* cur = last; LINK_GetFeatureParent(cur, 1, &prev) && out.size() < 10; cur = prev)
            out.insert(out.begin(), prev);
        return out;
    }
    std::vector<std::unique_ptr<Feature>> m_f;
    Feature* base = nullptr;
    Feature* x = nullptr;
    Feature* y = nullptr;
    Feature* z = nullptr;
};

TEST_F(LinkHistoryTest, ReorderingAMiddleFeatureCarriesTheMovedLinksContents)
{
    // Moves x behind y, which turns base, x, y, z into base, y, x, z.
    EXPECT_EQ(LINK_ReorderFeature(x, y), 1);
    EXPECT_EQ(sequence(), (std::vector<EntData*>{base, y, x, z}));
    EXPECT_EQ(backwards(z), (std::vector<EntData*>{base, y, x, z}));
    for (EntData* e : {static_cast<EntData*>(base), static_cast<EntData*>(y), static_cast<EntData*>(x)}) {
        EntData* child = nullptr;
        const SmartStruct* r = LINK_GetHistoryLink(e, &child);
        ASSERT_NE(r, nullptr);
        // Kind 11's contents came from the link that led into x. After the move the links base to
        // y, y to x and x to z all carry them, so the contents of 12 and 13 are gone.
        EXPECT_EQ(r->kind, LINK_SOLID_HOLE);
        EXPECT_EQ(r->order, 11);
        // The copied contents must not include the partner id, which has to name the child this
        // link now leads to.
        EXPECT_EQ(r->partnerId, child->m_flags.id);
    }
    EXPECT_EQ(y->m_flags.regenDue, 1);
}

TEST_F(LinkHistoryTest, ReorderingTheLastFeatureLeavesItsPredecessorLast)
{
    EXPECT_EQ(LINK_ReorderFeature(z, x), 1);
    EXPECT_EQ(sequence(), (std::vector<EntData*>{base, x, z, y}));
    EXPECT_EQ(backwards(y), (std::vector<EntData*>{base, x, z, y}));
    EntData* none = nullptr;
    // y has become the end of the chain, so asking for its child answers 0.
    EXPECT_EQ(LINK_GetFeatureChild(y, 1, &none, 0), 0);
}

TEST_F(LinkHistoryTest, ReorderingAfterTheLastFeatureChangesNothing)
{
    // The call still reports 1 although the order stays as it was.
    EXPECT_EQ(LINK_ReorderFeature(x, z), 1);
    EXPECT_EQ(sequence(), (std::vector<EntData*>{base, x, y, z}));
}

TEST_F(LinkHistoryTest, RemovingFeaturesReconnectsTheirNeighbours)
{
    EXPECT_EQ(LINK_RemoveFromHistory(x), 1);
    EXPECT_EQ(sequence(), (std::vector<EntData*>{base, y, z}));
    EXPECT_EQ(backwards(z), (std::vector<EntData*>{base, y, z}));
    EXPECT_EQ(LINK_CountLinks(x), 0);
    // The value 2 is what Feature::Undo stores, so it shows that the removal went through the undo
    // call.
    EXPECT_EQ(x->m_flags.deleted, 2);
    EXPECT_EQ(y->m_flags.regenDue, 1);
    // The link that remains between base and y has the kind of the former x to y link, not that of
    // base to x.
    EXPECT_EQ(LINK_GetHistoryLink(base, nullptr)->kind, LINK_SOLID_FILLET);

    // Removing the last feature answers 2, where a middle one answered 1, and its predecessor y is
    // displayed.
    EXPECT_EQ(LINK_RemoveFromHistory(z), 2);
    EXPECT_EQ(sequence(), (std::vector<EntData*>{base, y}));
    EXPECT_EQ(y->m_flags.displayed, 1);
}

TEST_F(LinkHistoryTest, ASplitFeatureAnswersThroughALiveSplitResult)
{
    TestEntity split(ENT_SOLID, 205);
    TestEntity piece(ENT_SOLID);
    LINK_AddPCLink(x, &split, LINK_SOLID_SPLIT, 0, 1);
    LINK_AddPCLink(&split, &piece, LINK_SOLID_SPLIT, 0, 1);
    EntData* out = nullptr;
    // With the last argument 1 the answer comes through the split entity: x leads to split and
    // split to piece, ahead of the history child y.
    EXPECT_EQ(LINK_GetFeatureChild(x, 1, &out, 1), 1);
    EXPECT_EQ(out, &piece);
    // Once the split entity is deleted the same question falls back to y.
    split.m_flags.SetDeleted(1);
    EXPECT_EQ(LINK_GetFeatureChild(x, 1, &out, 1), 1);
    EXPECT_EQ(out, y);
    // split and piece end with this body while x lives on in the fixture, so their links are taken
    // off first.
    LINK_RemovePCLink(x, &split);
    LINK_RemovePCLink(&split, &piece);
}

TEST_F(LinkHistoryTest, SolidsOfOneHistoryAreRelated)
{
    // The hook is a lambda without captures, so what it returns has to be static.
    static EntData* first;
    first = base;
    ENT_Hooks().firstHistoryParent = [](EntData*) { return first; };
    TestEntity tool(ENT_SOLID);
    TestEntity other(ENT_SOLID);
    LINK_AddPCLink(&tool, base, LINK_SOLID_UNION, 0, 1);
    LINK_AddPCLink(&tool, &other, LINK_SOLID_UNION, 0, 1);
    EXPECT_EQ(LINK_ObjectsRelated(x, z), 1);
    EXPECT_EQ(LINK_ObjectsRelated(x, nullptr), 0);
    // Without the hook, base and other can still be found related, because tool is a parent of
    // both.
    ENT_Hooks().firstHistoryParent = nullptr;
    EXPECT_EQ(LINK_ObjectsRelated(base, &other), 1);
    LINK_RemovePCLink(&tool, base);
    LINK_RemovePCLink(&tool, &other);
}

}  // namespace
