// The link engine: adding, finding, walking, removing and repointing links.
#include "entities/core/links.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "base/qoz_list.h"
#include "entity_test_support.h"

using entity_testing::EntityTest;
using entity_testing::TestEntity;

namespace {

class LinksTest : public EntityTest {
protected:
    TestEntity* make(EntType type = ENT_POINT)
    {
        m_owned.push_back(std::make_unique<TestEntity>(type));
        return m_owned.back().get();
    }
    static std::vector<int16_t> orders(const EntData* e)
    {
        std::vector<int16_t> out;
        for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next) out.push_back(r->order);
        return out;
    }
    static short collect(EntData* e, void* user)
    {
        static_cast<std::vector<EntData*>*>(user)->push_back(e);
        return 1;
    }
    static short stopAtOnce(EntData* e, void* user)
    {
        static_cast<std::vector<EntData*>*>(user)->push_back(e);
        return 0;
    }
    // Entities are destroyed in reverse order of making, each removing its links.
    std::vector<std::unique_ptr<TestEntity>> m_owned;
};

TEST_F(LinksTest, ALinkToItselfIsNotMadeAndPairsPointAtEachOther)
{
    TestEntity* a = make();
    TestEntity* b = make();
    EXPECT_EQ(LINK_AddPCLink(a, a, LINK_SPATIAL, 0, 1), 0);
    EXPECT_EQ(LINK_CountLinks(a), 0);
    ASSERT_EQ(LINK_AddPCLink(a, b, LINK_HATCH, 7, 2), 1);
    const SmartStruct* ra = a->Links();
    const SmartStruct* rb = b->Links();
    EXPECT_EQ(ra->partner, b);
    EXPECT_EQ(ra->partnerId, b->m_flags.id);
    EXPECT_EQ(ra->direction, LINK_DIR_CHILD);
    EXPECT_EQ(rb->partner, a);
    EXPECT_EQ(rb->direction, LINK_DIR_PARENT);
    EXPECT_EQ(rb->order, 7);
    EXPECT_EQ(rb->linkClass, 2);
    EXPECT_EQ(rb->kind, LINK_HATCH);
}

TEST_F(LinksTest, AutomaticOrdersCountUpPerParentWhateverTheKind)
{
    TestEntity* p = make();
    TestEntity* c[4] = {make(), make(), make(), make()};
    LINK_AddPCLink(p, c[0], LINK_GROUP, 0, 1);
    LINK_AddPCLink(p, c[1], LINK_HATCH, 0, 2);
    LINK_AddPCLink(p, c[2], LINK_SOLID_HOLE, 0, 4);
    EXPECT_EQ(orders(p), (std::vector<int16_t>{0, 1, 2}));
    TestEntity* q = make();
    LINK_AddPCLink(q, c[3], LINK_GROUP, 9, 1);
    LINK_AddPCLink(q, c[0], LINK_SPATIAL, 0, 1);
    EXPECT_EQ(orders(q), (std::vector<int16_t>{9, 10}));
    // The largest order stays the largest rather than wrapping round.
    TestEntity* r = make();
    LINK_AddPCLink(r, c[1], LINK_GROUP, INT16_MAX, 1);
    LINK_AddPCLink(r, c[2], LINK_GROUP, 0, 1);
    EXPECT_EQ(orders(r).back(), INT16_MAX);
}

TEST_F(LinksTest, WalkersVisitTheChainOwnersPartnersInLinkOrderAndStopOnZero)
{
    TestEntity* group = make(ENT_GROUP);
    TestEntity* m[3] = {make(), make(), make()};
    for (TestEntity* member : m) LINK_AddPCLink(member, group, LINK_GROUP, 0, 1);
    LINK_AddPCLink(m[0], group, LINK_SPATIAL, 0, 1);
    std::vector<EntData*> seen;
    LINK_ForEachChild(group, LINK_GROUP, collect, &seen);
    EXPECT_EQ(seen, (std::vector<EntData*>{m[0], m[1], m[2]}));
    seen.clear();
    LINK_ForEachChild(group, LINK_ALL, collect, &seen);
    EXPECT_EQ(seen.size(), 4u);
    seen.clear();
    LINK_ForEachParent(m[1]->Links(), LINK_GROUP, collect, &seen);
    EXPECT_EQ(seen, (std::vector<EntData*>{group}));
    seen.clear();
    LINK_ForEachChild(group, LINK_GROUP, stopAtOnce, &seen);
    EXPECT_EQ(seen.size(), 1u);
    seen.clear();
    LINK_ForEachParent(m[0]->Links(), LINK_ALL, stopAtOnce, &seen);
    EXPECT_EQ(seen.size(), 1u);
    LINK_ForEachChild(nullptr, LINK_ALL, collect, &seen);
}

TEST_F(LinksTest, NthChildSkipsRecordsWithoutPartnerWhileNthParentCountsThem)
{
    TestEntity* p = make();
    TestEntity* c1 = make();
    TestEntity* c2 = make();
    TestEntity* q = make();
    LINK_AddPCLink(p, c1, LINK_SPATIAL, 0, 1);
    LINK_AddPCLink(p, c2, LINK_SPATIAL, 0, 1);
    LINK_AddPCLink(c1, q, LINK_SPATIAL, 0, 1);
    LINK_AddPCLink(p, q, LINK_SPATIAL, 0, 1);
    p->Links()->partner = nullptr;  // unresolved child record
    q->Links()->partner = nullptr;  // unresolved parent record
    EntData* out = nullptr;
    EXPECT_EQ(LINK_GetCLink(p->Links(), LINK_ALL, 1, &out), 1);
    EXPECT_EQ(out, c2);
    EXPECT_EQ(LINK_GetCLink(p->Links(), LINK_ALL, 3, &out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(LINK_GetPLink(q->Links(), LINK_ALL, 1, &out), 0);
    EXPECT_EQ(LINK_GetPLink(q->Links(), LINK_ALL, 2, &out), 1);
    EXPECT_EQ(out, p);
    // Back to whole pairs so that destruction finds both sides.
    p->Links()->partner = c1;
    q->Links()->partner = c1;
}

TEST_F(LinksTest, KindSelectorsTellHistoryRecordsApart)
{
    TestEntity* p = make(ENT_SOLID);
    TestEntity* c = make(ENT_SOLID);
    LINK_AddPCLink(p, c, LINK_SOLID_HOLE, 0, LINK_CLASS_HISTORY);
    LINK_AddPCLink(p, c, LINK_SOLID_BOSS, 0, LINK_CLASS_HISTORY);
    struct Case {
        short selector;
        long found;
    } cases[] = {{LINK_ALL, 2}, {LINK_ALL_BUT_HISTORY, 0}, {LINK_HISTORY_ONLY, 2}, {LINK_SOLID_BOSS, 1}};
    for (const Case& k : cases) {
        EXPECT_EQ(LINK_CountLinks(p, LINK_DIR_CHILD, k.selector), k.found) << k.selector;
        EntData* out = nullptr;
        EXPECT_EQ(LINK_GetCLink(p->Links(), k.selector, 1, &out), k.selector == LINK_HISTORY_ONLY ? 0 : (k.found > 0))
            << k.selector;
    }
    c->m_flags.SetDeleted(1);
    EXPECT_EQ(LINK_CountLinks(p, LINK_DIR_CHILD, LINK_ALL), 0);
    qozList list(sizeof(EntData*), 4);
    EXPECT_EQ(LINK_GetLinks(list, c, LINK_DIR_PARENT, LINK_ALL), 2);
}

TEST_F(LinksTest, OneWayRemovalTakesOnlyTheOwnersRecord)
{
    TestEntity* p = make();
    TestEntity* e = make();
    LINK_AddPCLink(p, e, LINK_SPATIAL, 0, 1);
    EXPECT_EQ(LINK_RemoveOneWayLink(p, e), 1);
    EXPECT_EQ(LINK_CountLinks(e), 0);
    EXPECT_EQ(LINK_CountLinks(p), 1);
    EXPECT_EQ(LINK_RemoveOneWayLink(p, e), 0);
    EXPECT_EQ(LINK_RemoveOneWayLink(nullptr, e), 0);
    LINK_RemovePCLink(p, e);
    EXPECT_EQ(LINK_CountLinks(p), 0);
}

TEST_F(LinksTest, RemovingLinksCascadesThroughOrdinaryAndHistoryDependants)
{
    TestEntity* curve = make(ENT_LINE);
    TestEntity* solid = make(ENT_SOLID);
    TestEntity* feature = make(ENT_SOLID);
    TestEntity* surface = make(ENT_FREEFORM_SURFACE);
    TestEntity* other = make(ENT_LINE);
    LINK_AddPCLink(curve, solid, LINK_SOLID_EXTRUDE_VEC, 0, LINK_CLASS_ORDINARY);
    LINK_AddPCLink(solid, feature, LINK_SOLID_HOLE, 0, LINK_CLASS_HISTORY);
    LINK_AddPCLink(feature, surface, LINK_SURFACE_OFFSET, 0, LINK_CLASS_ORDINARY);
    LINK_AddPCLink(other, feature, LINK_SOLID_HOLE, 0, LINK_CLASS_ORDINARY);
    std::vector<EntData*> prepared;
    static std::vector<EntData*>* sink;
    sink = &prepared;
    ENT_Hooks().prepareForRemoveLinks = [](EntData* s) { sink->push_back(s); };
    LINK_RemoveLinks(curve, 0, 1);
    for (EntData* e : {static_cast<EntData*>(curve), static_cast<EntData*>(solid), static_cast<EntData*>(feature),
                       static_cast<EntData*>(surface), static_cast<EntData*>(other)})
        EXPECT_EQ(LINK_CountLinks(e), 0);
    EXPECT_EQ(solid->m_flags.subType, 16);
    EXPECT_EQ(feature->m_flags.subType, 16);
    EXPECT_EQ(surface->m_flags.subType, 225);
    // Each parent record the solids lose asks for their preparation.
    EXPECT_EQ(std::count(prepared.begin(), prepared.end(), solid), 1);
    EXPECT_EQ(std::count(prepared.begin(), prepared.end(), feature), 2);
}

TEST_F(LinksTest, RemovingAWeakParentsLinksKeepsTheChildsOtherLinks)
{
    TestEntity* b1 = make(ENT_LINE);
    TestEntity* b2 = make(ENT_LINE);
    TestEntity* hatch = make(ENT_HATCH);
    LINK_AddPCLink(b1, hatch, LINK_HATCH, 0, LINK_CLASS_WEAK);
    LINK_AddPCLink(b2, hatch, LINK_HATCH, 0, LINK_CLASS_WEAK);
    LINK_RemoveLinks(b1, 0, 0);
    EXPECT_EQ(LINK_CountLinks(hatch), 1);
    EXPECT_EQ(hatch->Links()->partner, b2);
    EXPECT_EQ(LINK_CountLinks(b2), 1);
}

TEST_F(LinksTest, RemovingLinksEndsOnCyclesOneSidedRecordsAndLongChains)
{
    static int beeps;
    beeps = 0;
    ENT_Hooks().beep = [](short) { ++beeps; };
    TestEntity* a = make();
    TestEntity* b = make();
    LINK_AddPCLink(a, b, LINK_SPATIAL, 0, 1);
    LINK_AddPCLink(b, a, LINK_SPATIAL, 0, 1);
    LINK_AddOneLink(a, make(), 0, LINK_SPATIAL);  // a child record without its reverse
    LINK_AddOneLink(a, a, 0, LINK_SPATIAL);       // a link to itself
    LINK_RemoveLinks(a, 0, 0);
    EXPECT_EQ(LINK_CountLinks(a), 0);
    EXPECT_EQ(LINK_CountLinks(b), 0);
    EXPECT_EQ(beeps, 1);

    // A dependency chain far deeper than any call stack would take.
    std::vector<TestEntity*> chain;
    for (int i = 0; i < 200000; ++i) {
        chain.push_back(make());
        if (i > 0) LINK_AddPCLink(chain[i - 1], chain[i], LINK_SPATIAL, 0, 1);
    }
    LINK_RemoveLinks(chain.front(), 0, 0);
    EXPECT_EQ(LINK_CountLinks(chain.back()), 0);
    EXPECT_EQ(LINK_CountLinks(chain[100000]), 0);
}

TEST_F(LinksTest, DeletePendingMarksDependantsAndOwnedHistoryParents)
{
    TestEntity* base = make(ENT_SOLID);
    TestEntity* tool = make(ENT_SOLID);
    TestEntity* curve = make(ENT_LINE);
    TestEntity* feature = make(ENT_SOLID);
    TestEntity* hatch = make(ENT_HATCH);
    tool->m_flags.ownerKind = 1;
    LINK_AddPCLink(tool, curve, LINK_SOLID_HOLE, 0, LINK_CLASS_HISTORY);
    LINK_AddPCLink(curve, feature, LINK_SOLID_EXTRUDE_VEC, 0, LINK_CLASS_ORDINARY);
    LINK_AddPCLink(feature, curve, LINK_SPATIAL, 0, LINK_CLASS_ORDINARY);  // a cycle
    LINK_AddPCLink(curve, hatch, LINK_HATCH, 0, LINK_CLASS_WEAK);
    LINK_AddPCLink(base, curve, LINK_SOLID_HOLE, 0, LINK_CLASS_HISTORY);
    LINK_SetChildDeletePending(curve, 0, 1);
    EXPECT_EQ(feature->m_flags.deleted, 2);
    EXPECT_EQ(hatch->m_flags.deleted, 0);
    EXPECT_EQ(tool->m_flags.deleted, 2);
    EXPECT_EQ(base->m_flags.deleted, 0);  // a free-standing solid stays
}

TEST_F(LinksTest, ReplacingLinksRepointsPartnersAndKeepsTheReplacementsOwn)
{
    EntListClass list;
    thelist = &list;
    auto* parent = new TestEntity;
    auto* old = new TestEntity;
    auto* repl = new TestEntity;
    auto* other = new TestEntity;
    for (EntData* e : {parent, old, repl, other}) list.Insert(e);
    EXPECT_EQ(LINK_ReplaceLinks(old, repl), 0);
    EXPECT_EQ(LINK_CountLinks(old), 0);

    LINK_AddPCLink(parent, old, LINK_SPATIAL, 0, 1);
    LINK_AddPCLink(other, repl, LINK_HATCH, 0, 2);
    LINK_ReplaceLinks(old, repl);
    EXPECT_EQ(LINK_CountLinks(old), 0);
    EXPECT_EQ(parent->Links()->partner, repl);
    EXPECT_EQ(parent->Links()->partnerId, repl->m_flags.id);
    EXPECT_NE(LINK_GetLinkFromObjects(repl, parent), nullptr);
    EXPECT_NE(LINK_GetLinkFromObjects(repl, other), nullptr);

    auto* newParent = new TestEntity;
    list.Insert(newParent);
    LINK_RepaceChildLinks(parent, newParent, repl);
    EXPECT_EQ(LINK_CountLinks(parent), 0);
    const SmartStruct* moved = LINK_GetLinkFromParent(newParent, repl, LINK_SPATIAL);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->direction, LINK_DIR_PARENT);
    list.FreeList(1);
    thelist = nullptr;
}

TEST_F(LinksTest, DestroyingAnEntityLeavesNoRecordPointingAtIt)
{
    TestEntity* p = make();
    auto* c = new TestEntity;
    LINK_AddPCLink(p, c, LINK_SPATIAL, 0, 1);
    LINK_AddFALink(p, c, LINK_SPATIAL, 0, 1);
    delete c;
    EXPECT_EQ(LINK_CountLinks(p), 0);
    LINK_RemoveLinks(p, 0, 0);
}

TEST_F(LinksTest, CopiedRecordsOwnTheirData)
{
    SmartStruct src;
    src.kind = LINK_COPY;
    src.dataLength = 3;
    unsigned char bytes[3] = {1, 2, 3};
    src.data = bytes;
    src.next = &src;
    SmartStruct dst;
    LINK_CopyOneLink(&src, &dst);
    EXPECT_EQ(dst.next, nullptr);
    ASSERT_NE(dst.data, bytes);
    EXPECT_EQ(dst.data[2], 3);
    delete[] dst.data;
    TestEntity* a = make();
    TestEntity* b = make();
    EXPECT_EQ(LINK_AddOneLink(a, b, src), 1);
    EXPECT_EQ(a->Links()->data[1], 2);
    EXPECT_EQ(LINK_AddOneLink(a, a, src), 0);
    RemoveLinkFromObj(a, a->Links());
}

// The engine keeps each chain's end and largest order: whatever mix of
// additions and removals (at the head, in the middle, at the end, records of
// the largest order), new records go to the end of the chain with one more
// than the largest order left in it.
TEST_F(LinksTest, AddingAfterRemovalsAppendsWithOneMoreThanTheLargestOrderLeft)
{
    TestEntity* hub = make(ENT_GROUP);
    std::vector<TestEntity*> partners;
    for (int i = 0; i < 30; ++i) partners.push_back(make());
    std::mt19937 random(11);
    std::vector<EntData*> expected;  // the hub's partners in chain order
    for (int step = 0; step < 2000; ++step) {
        EntData* p = partners[random() % partners.size()];
        const bool linked = std::find(expected.begin(), expected.end(), p) != expected.end();
        int16_t wanted = -1;
        for (int16_t o : orders(hub)) wanted = std::max(wanted, o);
        ++wanted;
        switch (random() % 4) {
        case 0:
        case 1:
            if (linked) break;
            ASSERT_EQ(LINK_AddPCLink(hub, p, LINK_SPATIAL, 0, 1), 1);
            expected.push_back(p);
            ASSERT_EQ(orders(hub).back(), wanted) << "step " << step;
            break;
        case 2:
            if (!linked) break;
            LINK_RemovePCLink(hub, p);
            expected.erase(std::find(expected.begin(), expected.end(), p));
            break;
        case 3:
            if (!linked) break;
            ASSERT_EQ(LINK_RemoveOneWayLink(p, hub), 1);
            ASSERT_EQ(LINK_RemoveOneWayLink(hub, p), 1);
            expected.erase(std::find(expected.begin(), expected.end(), p));
            break;
        }
        std::vector<EntData*> chain;
        for (const SmartStruct* r = hub->Links(); r != nullptr; r = r->next) chain.push_back(r->partner);
        ASSERT_EQ(chain, expected) << "step " << step;
    }
}

TEST_F(LinksTest, AChainInstalledOrRewrittenInPlaceIsFollowedByTheNextAddition)
{
    TestEntity* a = make();
    TestEntity* b = make();
    TestEntity* c = make();
    LINK_AddPCLink(a, b, LINK_SPATIAL, 0, 1);
    // A reader installs a chain of its own; orders are rewritten in place.
    auto* first = new SmartStruct;
    first->partner = c;
    first->order = 40;
    auto* second = new SmartStruct;
    second->partner = c;
    second->order = 7;
    first->next = second;
    SmartStruct* old = a->Links();
    a->SetLinks(first);
    LINK_FreeRecord(old);
    LINK_AddPCLink(a, b, LINK_SPATIAL, 0, 1);
    EXPECT_EQ(orders(a), (std::vector<int16_t>{40, 7, 41}));
    a->Links()->order = 90;
    a->LinksChanged();
    LINK_AddPCLink(a, c, LINK_SPATIAL, 0, 1);
    EXPECT_EQ(orders(a), (std::vector<int16_t>{90, 7, 41, 91}));
    LINK_RemovePCLink(a, b);
    LINK_RemovePCLink(a, c);
    EXPECT_EQ(a->Links(), nullptr);
    LINK_AddPCLink(a, c, LINK_SPATIAL, 0, 1);
    EXPECT_EQ(orders(a), (std::vector<int16_t>{0}));
}

}  // namespace

namespace {

// Records given back in a scrambled order, many at once (as a closed
// document gives them, after which the pool puts them in order of address),
// are handed out again each to one owner only, and hold what is written to
// them.
TEST(LinkRecordPool, RecordsGivenBackInAnyOrderAreHandedOutOnceEach)
{
    for (const size_t count : {size_t{10}, size_t{20000}}) {
        SCOPED_TRACE(count);
        std::vector<SmartStruct*> first;
        for (size_t i = 0; i < count; ++i) first.push_back(new SmartStruct);
        std::shuffle(first.begin(), first.end(), std::mt19937(7));
        for (SmartStruct* r : first) delete r;
        std::vector<SmartStruct*> again;
        for (size_t i = 0; i < count; ++i) {
            again.push_back(new SmartStruct);
            again.back()->partnerId = static_cast<int32_t>(i);
        }
        for (size_t i = 0; i < count; ++i) ASSERT_EQ(again[i]->partnerId, static_cast<int32_t>(i));
        std::sort(again.begin(), again.end());
        EXPECT_EQ(std::adjacent_find(again.begin(), again.end()), again.end()) << "no record twice";
        for (SmartStruct* r : again) delete r;
    }
}

// Many records taken in a row make the pool's stack of spare records larger
// a few times, each time to at least twice its room, rather than once for
// every block of records: the stack's copies then cost a few times the
// records, not their square.
TEST(LinkRecordPool, ManyRecordsTakenInARowGrowThePoolInFewSteps)
{
    constexpr size_t kRecords = 300000;
    const size_t before = LINK_RecordPoolGrowths();
    std::vector<SmartStruct*> held;
    held.reserve(kRecords);
    for (size_t i = 0; i < kRecords; ++i) held.push_back(new SmartStruct);
    const size_t growths = LINK_RecordPoolGrowths() - before;
    for (SmartStruct* r : held) delete r;
    // Doubling from one block of 1,024 records to 300,000 takes ten steps;
    // the exact size each block would take about 290.
    EXPECT_LE(growths, 12u);
}

// The pool grows in waves while records it gave out come back between
// them: every record is handed to one owner at a time, whatever the size of
// the pool when it was taken.
TEST(LinkRecordPool, RecordsTakenAndGivenBackInGrowingWavesStayDistinct)
{
    std::vector<SmartStruct*> held;
    std::mt19937 random(11);
    int32_t next = 0;
    for (const size_t wave : {size_t{700}, size_t{3000}, size_t{9000}, size_t{40000}}) {
        SCOPED_TRACE(wave);
        for (size_t i = 0; i < wave; ++i) {
            held.push_back(new SmartStruct);
            held.back()->partnerId = next++;
        }
        std::shuffle(held.begin(), held.end(), random);
        // A third goes back before the next, larger wave.
        const size_t back = held.size() / 3;
        for (size_t i = 0; i < back; ++i) delete held[held.size() - 1 - i];
        held.resize(held.size() - back);
        std::vector<int32_t> ids;
        for (const SmartStruct* r : held) ids.push_back(r->partnerId);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "every record holds its own value";
        std::vector<SmartStruct*> sorted = held;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "no record held twice";
    }
    for (SmartStruct* r : held) delete r;
}

}  // namespace

namespace {

// What is gathered from link chains holds while the edits count stays: each
// kind of edit made after the count was read moves it, and a run of edits
// with no read between moves it for the next read as one edit does.
TEST_F(LinksTest, TheEditsCountMovesAtEveryKindOfEditAfterItWasRead)
{
    TestEntity* a = make();
    TestEntity* b = make();
    TestEntity* c = make();
    struct Case {
        const char* edit;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"a link added", [&] { LINK_AddPCLink(a, b, LINK_HATCH, 0, 2); }},
        {"a second link added", [&] { LINK_AddPCLink(a, c, LINK_HATCH, 0, 2); }},
        {"a chain rewritten in place", [&] { a->LinksChanged(); }},
        {"one link taken out", [&] { LINK_RemovePCLink(a, b); }},
        {"every link taken out", [&] { LINK_RemoveLinks(a, 0, 0); }},
    };
    for (const Case& k : cases) {
        const uint64_t before = ENT_LinksEpoch();
        EXPECT_EQ(ENT_LinksEpoch(), before) << "reading moves nothing";
        k.run();
        EXPECT_NE(ENT_LinksEpoch(), before) << k.edit;
    }
    // Many edits, no read between: the next read differs from the last.
    const uint64_t before = ENT_LinksEpoch();
    for (int i = 0; i < 100; ++i) LINK_AddPCLink(b, c, LINK_HATCH, 0, 2);
    const uint64_t after = ENT_LinksEpoch();
    EXPECT_NE(after, before);
    EXPECT_EQ(ENT_LinksEpoch(), after);
    LINK_RemoveLinks(b, 0, 0);
    EXPECT_NE(ENT_LinksEpoch(), after);
}

}  // namespace
