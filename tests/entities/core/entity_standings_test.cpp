// The entity list's standings: the layer, deleted state and owner kind of
// every listed entity, which the layer counts read instead of the entities.
// They must stay exact through every path of the entity core that changes
// one of the three: the list's own inserts and removals, layer changes,
// groups, deleting layers and reading them back, reading an entity's
// header, the delete and undo steps of links and histories, and more
// changes than the lists note one by one.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "base/qoz_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/core/standing_epoch.h"
#include "layer_test_support.h"

using entity_testing::Stream;
using entity_testing::TestEntity;
using layer_testing::LayerTest;

namespace {

// Every slot holds its entity's standing (none for a slot without one), and
// every element that holds an entity has a slot.
::testing::AssertionResult exact(const EntListClass& list)
{
    const std::vector<uint32_t>& standings = list.Standings();
    long held = 0;
    for (size_t slot = 0; slot < standings.size(); ++slot) {
        const EntData* e = list.StandingEntity(slot);
        const uint32_t want = e != nullptr ? EntListClass::StandingOf(e) : EntListClass::kNoStanding;
        if (e != nullptr) ++held;
        if (standings[slot] != want)
            return ::testing::AssertionFailure()
                   << "slot " << slot << " holds " << std::hex << standings[slot] << ", its entity stands at " << want;
    }
    long elements = 0;
    for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next())
        if (el->Data() != nullptr) ++elements;
    if (held != elements)
        return ::testing::AssertionFailure() << held << " standings for " << elements << " entities";
    return ::testing::AssertionSuccess();
}

// An entity whose undo step for a deletion marks it deleted itself, as the
// entity kinds above the core do.
class UndoableEntity : public TestEntity {
public:
    using TestEntity::TestEntity;
    void Undo(UndoActionType action, UndoFlagType flag) override
    {
        if (action == 5 && (flag == 1 || flag == 5)) m_flags.SetDeleted(2);
    }
};

class StandingsTest : public LayerTest {};

TEST_F(StandingsTest, TheListsOwnChangesKeepThemExact)
{
    TestEntity* a = add(1);
    TestEntity* b = add(2);
    TestEntity* c = add(3);
    EXPECT_TRUE(exact(m_doc));
    m_doc.Remove(b);
    EXPECT_TRUE(exact(m_doc));
    m_doc.InsertBefore(a, b);
    // The same entity twice, and an element given another entity, then none.
    m_doc.Insert(c);
    EXPECT_TRUE(exact(m_doc));
    auto* other = new TestEntity;
    other->m_flags.layerId = 5;
    m_doc.GetFirst()->SetData(other, false);
    EXPECT_TRUE(exact(m_doc));
    c->SetDeleted(2);
    EXPECT_TRUE(exact(m_doc));
    m_doc.Remove(c);
    EXPECT_TRUE(exact(m_doc));
    m_doc.GetLast()->SetData(nullptr, false);
    EXPECT_TRUE(exact(m_doc));
    delete b;
    delete c;
    m_doc.FreeList(1);
    EXPECT_TRUE(exact(m_doc));
    EXPECT_TRUE(m_doc.Standings().empty());
    add(4);
    EXPECT_TRUE(exact(m_doc));
}

TEST_F(StandingsTest, EntityChangesReachEveryListThatHoldsTheEntity)
{
    TestEntity* a = add(1);
    EntListClass second;
    second.Insert(a);
    const uint16_t layer = m_layers->AddLayerUser("Other", 0, 0);
    a->ChangeLayer(layer, nullptr);
    EXPECT_TRUE(exact(m_doc));
    EXPECT_TRUE(exact(second));
    EXPECT_EQ(m_layers->GetEntityCount(layer), 1);
    a->SetOwnerKind(1);
    EXPECT_TRUE(exact(second));
    EXPECT_TRUE(exact(m_doc));
    EXPECT_EQ(m_layers->GetEntityCount(layer), 0);
    a->SetOwnerKind(0);
    a->SetLayerId(1);
    // A noted entity freed before the lists read again is never looked at.
    auto* gone = new TestEntity;
    m_doc.Insert(gone);
    gone->SetDeleted(1);
    m_doc.Remove(gone);
    delete gone;
    EXPECT_TRUE(exact(m_doc));
    second.Remove(a);
}

TEST_F(StandingsTest, GroupsDeletedLayersAndTheirReadingKeepThemExact)
{
    const uint16_t top = m_layers->AddLayerUser("Top", 0, 0);
    const uint16_t sub = m_layers->AddLayerUser("Sub", top, 0);
    qozList members;
    TestEntity* m1 = add(sub);
    TestEntity* m2 = add(top);
    TestEntity* free1 = add(top);
    members.Add(m1);
    members.Add(m2);
    GroupClass* group = GROUP_CreateFromList(members);
    ASSERT_NE(group, nullptr);
    m_doc.Insert(group);
    EXPECT_TRUE(exact(m_doc)) << "members are owned";
    EXPECT_EQ(m_layers->GetEntityCount(top), 1);

    group->RemoveLinks(0, 0);
    EXPECT_TRUE(exact(m_doc)) << "members freed";
    EXPECT_EQ(m_layers->GetEntityCount(top), 3);

    members.Reset();
    members.Add(m1);
    GroupClass* again = GROUP_CreateFromList(members);
    m_doc.Insert(again);
    // Deleting the branch moves the owned member to the work layer and marks
    // the others deleted.
    ASSERT_TRUE(m_layers->DeleteLayer(top, 1, 0));
    EXPECT_TRUE(exact(m_doc));
    EXPECT_EQ(free1->m_flags.deleted, 2);
    EXPECT_EQ(m1->LayerId(), m_layers->GetWork());

    // Cleared and read back: every entity renumbered through its layer.
    Stream s;
    m_layers->WriteLayers(s.get(), 2, 10);
    s.rewind();
    m_layers->Clear(0);
    EXPECT_TRUE(exact(m_doc));
    for (EntListElement* el = m_doc.GetFirst(); el != nullptr; el = el->Next()) el->Data()->SetDeleted(0);
    ASSERT_EQ(m_layers->ReadLayers(s.get(), 2, nullptr, 10, nullptr, 1), 1);
    EXPECT_TRUE(exact(m_doc));
    std::vector<long> totals;
    m_layers->GetEntityCounts(totals);
    long live = 0;
    for (EntListElement* el = m_doc.GetFirst(); el != nullptr; el = el->Next()) {
        const EntData* e = el->Data();
        if (e->m_flags.deleted == 0 && e->m_flags.ownerKind == 0) ++live;
    }
    EXPECT_EQ(totals[0], live);
}

TEST_F(StandingsTest, ReadingAListedEntitysHeaderKeepsThemExact)
{
    TestEntity written(ENT_LINE);
    written.m_flags.layerId = 7;
    written.m_flags.deleted = 2;
    written.m_flags.ownerKind = 1;
    Stream s;
    ASSERT_EQ(written.WriteHeader(s.get(), 11, 10), ENT_IO_DONE);
    s.rewind();
    TestEntity* listed = add(1);
    EXPECT_TRUE(exact(m_doc));
    ASSERT_EQ(listed->ReadHeader(s.get(), 11), ENT_IO_DONE);
    EXPECT_EQ(listed->m_flags.layerId, 7);
    EXPECT_TRUE(exact(m_doc));
}

TEST_F(StandingsTest, DeleteAndUndoStepsOfLinksKeepThemExact)
{
    auto* parent = new UndoableEntity(ENT_LINE);
    auto* child = new UndoableEntity(ENT_LINE);
    auto* grandchild = new UndoableEntity(ENT_LINE);
    for (EntData* e : {static_cast<EntData*>(parent), static_cast<EntData*>(child), static_cast<EntData*>(grandchild)})
        m_doc.Insert(e);
    LINK_AddPCLink(parent, child, LINK_SPATIAL, 0, 1);
    LINK_AddPCLink(child, grandchild, LINK_SPATIAL, 0, 1);
    // With undo, each entity's own undo step marks it; without, the core does.
    LINK_SetChildDeletePending(parent, 1, 0);
    EXPECT_EQ(grandchild->m_flags.deleted, 2);
    EXPECT_TRUE(exact(m_doc));
    for (EntData* e : {static_cast<EntData*>(child), static_cast<EntData*>(grandchild)}) e->SetDeleted(0);
    LINK_SetChildDeletePending(parent, 0, 0);
    EXPECT_TRUE(exact(m_doc));
    // Deleted entities go from the list altogether.
    for (EntData* e : {static_cast<EntData*>(child), static_cast<EntData*>(grandchild)}) e->SetDeleted(1);
    ENTLIST_Delete(nullptr);
    EXPECT_EQ(m_doc.Count(), 1);
    EXPECT_TRUE(exact(m_doc));
}

TEST_F(StandingsTest, TheOneFlagUndoRecordKeepsThemExact)
{
    // A curve's own Undo(5, kind) marks the entity through this record,
    // whoever calls it.
    auto* deleted = new TestEntity(ENT_LINE);
    auto* derived = new TestEntity(ENT_LINE);
    m_doc.Insert(deleted);
    m_doc.Insert(derived);
    ENTU_SaveWhichFlag(deleted, 1);
    ENTU_SaveWhichFlag(derived, 2);
    EXPECT_EQ(deleted->m_flags.deleted, 2);
    EXPECT_EQ(derived->m_flags.ownerKind, 1);
    EXPECT_TRUE(exact(m_doc));
}

TEST_F(StandingsTest, MoreChangesThanAreNotedAreTakenAgainFromTheEntities)
{
    std::vector<TestEntity*> entities;
    for (int i = 0; i < 100; ++i) entities.push_back(add(static_cast<uint16_t>(1 + i % 3)));
    EntListClass second;
    second.Insert(entities[0]);
    // Far past the notes kept one by one.
    for (int round = 0; round < 800; ++round)
        for (TestEntity* e : entities) e->SetDeleted(static_cast<unsigned char>(round % 2 == 0 ? 1 : 0));
    entities[5]->SetDeleted(2);
    entities[6]->SetOwnerKind(1);
    entities[0]->SetLayerId(2);
    EXPECT_TRUE(exact(m_doc));
    EXPECT_TRUE(exact(second));
    // A list made while every list is stale is one too.
    EntListClass third;
    third.Insert(entities[1]);
    for (int i = 0; i < 70000; ++i) entities[1]->SetLayerId(static_cast<uint16_t>(1 + i % 2));
    EntListClass fourth;
    fourth.Insert(entities[1]);
    entities[1]->SetLayerId(3);
    EXPECT_TRUE(exact(fourth));
    EXPECT_TRUE(exact(third));
    EXPECT_TRUE(exact(m_doc));
    second.Remove(entities[0]);
    third.Remove(entities[1]);
    fourth.Remove(entities[1]);
}

// Many changes told of at once, before they are made (the layers of a
// document just read), leave the standings of every list as exact as the
// changes noted one by one, whether or not the notes could hold them, and
// each change still moves the epoch.
TEST_F(StandingsTest, ManyChangesToldOfAtOnceKeepThemExact)
{
    struct Case {
        const char* what;
        size_t told;
    };
    const Case cases[] = {{"fewer than the notes hold", 10}, {"more than the notes hold", size_t{1} << 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TestEntity*> entities;
        for (int i = 0; i < 50; ++i) entities.push_back(add(static_cast<uint16_t>(1 + i % 3)));
        EntListClass second;
        second.Insert(entities[3]);
        EXPECT_TRUE(exact(m_doc));
        EXPECT_TRUE(exact(second));
        const uint64_t epoch = ENT_StandingEpoch();
        ENT_StandingsChangeMany(c.told);
        for (TestEntity* e : entities) e->SetLayerId(static_cast<uint16_t>(1 + (e->LayerId() % 3)));
        entities[3]->SetOwnerKind(1);
        EXPECT_EQ(ENT_StandingEpoch() - epoch, entities.size() + 1);
        EXPECT_TRUE(exact(m_doc));
        EXPECT_TRUE(exact(second));
        // Changes after a read of the standings are noted as before.
        entities[4]->SetDeleted(1);
        EXPECT_TRUE(exact(m_doc));
        second.Remove(entities[3]);
        m_doc.FreeList(1);
    }
}

// Changes told of afterwards without naming the entities (those of a part
// of a read taken whole) are taken at once only when the notes could not
// hold them one by one: the lists then read every standing again, and the
// epoch moves by each change; otherwise nothing is done and the caller names
// them one by one.
TEST_F(StandingsTest, ChangesToldOfAfterwardsWithoutTheEntitiesKeepTheListsExact)
{
    struct Case {
        const char* what;
        size_t told;
        bool atOnce;
    };
    const Case cases[] = {{"fewer than the notes hold", 10, false}, {"more than the notes hold", size_t{1} << 20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TestEntity*> entities;
        for (int i = 0; i < 50; ++i) entities.push_back(add(static_cast<uint16_t>(1 + i % 3)));
        EXPECT_TRUE(exact(m_doc));
        // Changed without a word, as a read changes entities no list holds.
        for (TestEntity* e : entities) e->m_flags.layerId = static_cast<uint16_t>(4 + e->m_flags.layerId);
        const uint64_t epoch = ENT_StandingEpoch();
        EXPECT_EQ(ENT_StandingsChangedMany(c.told), c.atOnce);
        if (c.atOnce) {
            EXPECT_EQ(ENT_StandingEpoch() - epoch, c.told);
        } else {
            EXPECT_EQ(ENT_StandingEpoch(), epoch);
            for (TestEntity* e : entities) ENT_StandingChanged(e);
        }
        EXPECT_TRUE(exact(m_doc));
        m_doc.FreeList(1);
    }
}

}  // namespace
