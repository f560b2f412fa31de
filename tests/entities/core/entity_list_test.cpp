// The entity list.
#include "entities/core/entity_list.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <random>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "entities/core/links.h"
#include "entities/core/record_threads.h"
#include "entity_test_support.h"

using namespace entity_testing;

namespace {

class EntListTest : public EntityTest {};

std::vector<EntData*> contents(const EntListClass& list)
{
    std::vector<EntData*> out;
    for (EntListElement* e = list.GetFirst(); e != nullptr; e = e->Next()) out.push_back(e->Data());
    return out;
}

std::vector<EntData*> backwards(const EntListClass& list)
{
    std::vector<EntData*> out;
    for (EntListElement* e = list.GetLast(); e != nullptr; e = e->Prev()) out.insert(out.begin(), e->Data());
    return out;
}

// Counts destructions, so that tests see which entities a list deletes.
int g_destroyed = 0;
class CountedEntity : public TestEntity {
public:
    ~CountedEntity() override { ++g_destroyed; }
};

// Tells, as it is destroyed, whether it still held link records.
std::vector<bool> g_linkedAtDeath;
class LinkWatchingEntity : public TestEntity {
public:
    ~LinkWatchingEntity() override { g_linkedAtDeath.push_back(Links() != nullptr); }
};

// A one-way record is kept by its owner alone: were its partner, earlier in
// the list, deleted first, the owner's destructor would follow the record
// into freed memory. Freeing a list takes every record away first.
TEST_F(EntListTest, FreeingAListTakesEveryLinkAwayBeforeDeletingAnEntity)
{
    g_linkedAtDeath.clear();
    EntListClass list;
    auto* partner = new LinkWatchingEntity;
    auto* parent = new LinkWatchingEntity;
    auto* child = new LinkWatchingEntity;
    auto* owner = new LinkWatchingEntity;
    for (EntData* e : {static_cast<EntData*>(partner), static_cast<EntData*>(parent), static_cast<EntData*>(child),
                       static_cast<EntData*>(owner)})
        list.Insert(e);
    ASSERT_EQ(LINK_AddOneLink(owner, partner, 0, LINK_SPATIAL), 1);
    LINK_AddPCLink(parent, child, LINK_GROUP, 0, 1);
    list.FreeList(1);
    EXPECT_EQ(g_linkedAtDeath, std::vector<bool>(4, false));
}

TEST_F(EntListTest, InsertAppendsAndRefusesNullAndUntypedEntities)
{
    EntListClass list;
    TestEntity a, b;
    TestEntity untyped(ENT_NONE);
    list.Insert(nullptr);
    list.Insert(&untyped);
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.GetLast(), nullptr);
    list.Insert(&a);
    list.Insert(&b);
    EXPECT_EQ(contents(list), (std::vector<EntData*>{&a, &b}));
    EXPECT_EQ(backwards(list), contents(list));
    EXPECT_EQ(list.GetFirstData(), &a);
    EXPECT_EQ(list.GetLastData(), &b);
    list.FreeList(0);
}

TEST_F(EntListTest, InsertBeforeTheAnchorOrAppendWithTheInsertTests)
{
    struct Case {
        const char* what;
        int anchor;  // index of the anchor, -1 null, -2 not in the list
        bool untyped;
        std::vector<int> expected;  // indexes, 9 the new entity
    };
    const Case cases[] = {
        {"before the head", 0, false, {9, 0, 1}},
        {"before the tail", 1, false, {0, 9, 1}},
        {"null anchor appends", -1, false, {0, 1, 9}},
        {"absent anchor appends", -2, false, {0, 1, 9}},
        {"untyped before an anchor", 1, true, {0, 9, 1}},
        {"untyped appended is refused", -1, true, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEntity e0, e1, outsider;
        TestEntity added(c.untyped ? ENT_NONE : ENT_LINE);
        EntData* all[] = {&e0, &e1};
        EntListClass list;
        list.Insert(&e0);
        list.Insert(&e1);
        EntData* anchor = c.anchor >= 0 ? all[c.anchor] : (c.anchor == -2 ? &outsider : nullptr);
        list.InsertBefore(anchor, &added);
        std::vector<EntData*> expected;
        for (int i : c.expected) expected.push_back(i == 9 ? &added : all[i]);
        EXPECT_EQ(contents(list), expected);
        EXPECT_EQ(backwards(list), expected);
        list.FreeList(0);
    }
}

TEST_F(EntListTest, RemoveReturnsThePredecessorAndRefusesForeignElements)
{
    TestEntity a, b, c;
    EntListClass list, other;
    list.Insert(&a);
    list.Insert(&b);
    list.Insert(&c);
    other.Insert(&a);
    EXPECT_EQ(list.Remove(list.GetFirst()), nullptr);
    EXPECT_EQ(list.GetFirstData(), &b);
    EXPECT_EQ(list.Remove(&c)->Data(), &b);
    EXPECT_EQ(list.GetLastData(), &b);

    EntListElement* foreign = other.GetFirst();
    EXPECT_EQ(list.Remove(foreign), foreign);
    EXPECT_TRUE(loggedContains("EntListClass::Remove -- not (cur && cur->IsOwner(this))"));
    EXPECT_EQ(contents(other), (std::vector<EntData*>{&a}));
    EXPECT_EQ(contents(list), (std::vector<EntData*>{&b}));
    EXPECT_EQ(list.Remove(static_cast<EntListElement*>(nullptr)), nullptr);

    EXPECT_EQ(list.Remove(&a), nullptr) << "not in the list: nothing removed";
    EXPECT_EQ(list.Remove(&b), nullptr);
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.GetLast(), nullptr);
    other.FreeList(0);
}

TEST_F(EntListTest, SetCurrentGivesTheElementAfterAnEntity)
{
    EntListClass list;
    EXPECT_EQ(list.SetCurrent(nullptr), nullptr);
    TestEntity a, b, outsider;
    list.Insert(&a);
    list.Insert(&b);
    EXPECT_EQ(list.SetCurrent(nullptr), list.GetFirst());
    EXPECT_EQ(list.SetCurrent(&a)->Data(), &b);
    EXPECT_EQ(list.SetCurrent(&b), nullptr);
    EXPECT_EQ(list.SetCurrent(&outsider), nullptr);

    // The idiom of readers: remember the last entity, append, visit the new.
    EntData* before = list.GetLastData();
    TestEntity n1, n2;
    list.Insert(&n1);
    list.Insert(&n2);
    std::vector<EntData*> added;
    for (EntListElement* e = list.SetCurrent(before); e != nullptr; e = e->Next()) added.push_back(e->Data());
    EXPECT_EQ(added, (std::vector<EntData*>{&n1, &n2}));
    list.FreeList(0);
}

TEST_F(EntListTest, AnEntityInsertedTwiceIsFoundAtItsFirstPlace)
{
    TestEntity a, b, added;
    EntListClass list;
    list.Insert(&a);
    list.Insert(&b);
    list.Insert(&a);
    EXPECT_EQ(list.SetCurrent(&a)->Data(), &b);
    list.InsertBefore(&a, &added);
    EXPECT_EQ(list.GetFirstData(), &added);
    list.Remove(&a);
    EXPECT_EQ(contents(list), (std::vector<EntData*>{&added, &b, &a}));
    list.FreeList(0);
}

TEST_F(EntListTest, FreeListDeletesTheEntitiesOnlyWhenAsked)
{
    g_destroyed = 0;
    auto* a = new CountedEntity();
    auto* b = new CountedEntity();
    {
        EntListClass list;
        list.Insert(a);
        list.Insert(b);
        list.FreeList(0);
        EXPECT_EQ(g_destroyed, 0);
        EXPECT_EQ(list.GetFirst(), nullptr);
        list.Insert(a);
        list.FreeList(1);
        EXPECT_EQ(g_destroyed, 1);
        list.Insert(b);
    }
    EXPECT_EQ(g_destroyed, 2) << "the destructor deletes its entities";
}

TEST_F(EntListTest, ElementsHoldAndReplaceEntities)
{
    g_destroyed = 0;
    EntListClass list;
    EntListElement orphan;
    EXPECT_TRUE(loggedContains("EntListElement::EntListElement -- never use the default constructor"));
    EXPECT_FALSE(orphan.IsOwner(&list));
    TestEntity a;
    auto* b = new CountedEntity();
    list.Insert(&a);
    EntListElement* e = list.GetFirst();
    EXPECT_EQ(e->IsData(&a), &a);
    EXPECT_EQ(e->IsData(nullptr), nullptr);
    e->SetData(b, true);
    EXPECT_EQ(e->Data(), b);
    EXPECT_EQ(g_destroyed, 0) << "replacing never deletes";
    EXPECT_EQ(e->IsData(&a), nullptr);
    e->SetData(nullptr, true);
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(e->Data(), nullptr);
    EXPECT_EQ(list.GetNext(nullptr), nullptr);
    EXPECT_EQ(list.GetPrev(e), nullptr);
}

// What a walk from the head finds: the index must always agree with it.
EntListElement* walkFind(const EntListClass& list, const EntData* entity)
{
    for (EntListElement* e = list.GetFirst(); e != nullptr; e = e->Next())
        if (e->Data() == entity) return e;
    return nullptr;
}

EntData* walkFindId(const EntListClass& list, int32_t id)
{
    for (EntListElement* e = list.GetFirst(); e != nullptr; e = e->Next())
        if (e->Data() != nullptr && e->Data()->m_flags.id == id) return e->Data();
    return nullptr;
}

void expectIndexAgrees(const EntListClass& list, const std::vector<std::unique_ptr<TestEntity>>& pool,
                       const std::string& step)
{
    long count = 0;
    for (EntListElement* e = list.GetFirst(); e != nullptr; e = e->Next()) ++count;
    ASSERT_EQ(list.Count(), count) << step;
    for (const auto& entity : pool) {
        ASSERT_EQ(list.Find(entity.get()), walkFind(list, entity.get())) << step << ", entity " << entity->m_flags.id;
        ASSERT_EQ(list.SetCurrent(entity.get()), walkFind(list, entity.get()) != nullptr
                                                     ? walkFind(list, entity.get())->Next()
                                                     : nullptr)
            << step;
        ASSERT_EQ(list.FindById(entity->m_flags.id), walkFindId(list, entity->m_flags.id)) << step;
    }
    ASSERT_EQ(list.FindById(-12345), nullptr) << step;
}

TEST_F(EntListTest, TheIndexFollowsInsertRemoveReorderClearAndReinsertion)
{
    std::vector<std::unique_ptr<TestEntity>> pool;
    for (int i = 0; i < 40; ++i) pool.push_back(std::make_unique<TestEntity>());
    EntListClass list;
    std::mt19937 random(7);
    auto pick = [&] { return pool[random() % pool.size()].get(); };
    // What undo would put back: the entity and the entity it stood before.
    std::vector<std::pair<EntData*, EntData*>> removed;
    // A second list that holds some of the same entities, one of them
    // twice, follows their renumbering too.
    EntListClass other;
    for (int i = 0; i < 10; ++i) other.Insert(pool[static_cast<size_t>(i)].get());
    other.Insert(pool[3].get());
    for (int step = 0; step < 3000; ++step) {
        std::string what;
        switch (random() % 10) {
        case 0:
        case 1:
            what = "insert";
            list.Insert(pick());
            break;
        case 2:
            what = "insert before";
            list.InsertBefore(pick(), pick());
            break;
        case 3: {
            what = "remove an entity";
            EntData* e = pick();
            EntListElement* at = walkFind(list, e);
            EntData* successor = at != nullptr && at->Next() != nullptr ? at->Next()->Data() : nullptr;
            list.Remove(e);
            if (at != nullptr) removed.emplace_back(e, successor);
            break;
        }
        case 4: {
            what = "remove an element";
            EntListElement* at = walkFind(list, pick());
            if (at != nullptr) list.Remove(at);
            break;
        }
        case 5: {
            what = "undo a removal";
            if (removed.empty()) break;
            auto [e, successor] = removed.back();
            removed.pop_back();
            list.InsertBefore(successor, e);
            break;
        }
        case 6: {
            what = "bring to front and to back";
            EntData* e = pick();
            if (walkFind(list, e) == nullptr) break;
            list.Remove(e);
            if (random() % 2) list.Insert(e);
            else list.InsertBefore(list.GetFirstData(), e);
            break;
        }
        case 7: {
            what = "replace an element's entity";
            EntListElement* at = walkFind(list, pick());
            if (at != nullptr) at->SetData(pick(), false);
            break;
        }
        case 8: {
            what = "renumber";
            EntData* e = pick();
            // A fresh id, or one that another entity holds.
            e->SetId(random() % 2 ? 1000 + step : pick()->m_flags.id);
            break;
        }
        case 9:
            if (random() % 20 == 0) {
                what = "clear";
                list.FreeList(0);
                removed.clear();
            }
            break;
        }
        expectIndexAgrees(list, pool, "step " + std::to_string(step) + " " + what);
        expectIndexAgrees(other, pool, "the other list, step " + std::to_string(step) + " " + what);
    }
    list.FreeList(0);
    other.FreeList(0);
}

// Records what a watcher is told, in order.
class RecordingWatcher : public EntListWatcher {
public:
    void EntityAdded(EntListElement* element) override { added.push_back(element); }
    void EntityRemoved(EntListElement*) override {}
    void ListCleared() override {}
    void ListGone() override {}
    std::vector<EntListElement*> added;
};

TEST_F(EntListTest, AnAppendedBatchAnswersAsInsertsOneByOneWithRepeatsAndClashingIds)
{
    // Ids shared by several entities, entities listed more than once, in
    // batches small and large enough to be filled in the tables' order.
    std::vector<std::unique_ptr<TestEntity>> pool;
    for (int i = 0; i < 600; ++i) {
        pool.push_back(std::make_unique<TestEntity>());
        pool.back()->SetId(1 + i % 150);
    }
    TestEntity untyped(ENT_NONE);
    struct Case {
        const char* what;
        size_t before;  // entities inserted one by one first
        size_t batch;   // entities in the batch
    };
    const Case cases[] = {
        {"into an empty list", 0, 400},
        {"after listed entities", 200, 500},
        {"a small batch", 30, 5},
        {"an empty batch", 10, 0},
    };
    for (bool withNotes : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (withNotes ? ", with notes" : ""));
            std::mt19937 random(11);
            auto pick = [&] { return pool[random() % pool.size()].get(); };
            EntListClass appended, inserted;
            RecordingWatcher watcher;
            appended.SetWatcher(&watcher);
            for (size_t i = 0; i < c.before; ++i) {
                EntData* e = pick();
                appended.Insert(e);
                inserted.Insert(e);
            }
            std::vector<EntData*> batch;
            for (size_t i = 0; i < c.batch; ++i) batch.push_back(i % 97 == 5 ? (i % 2 ? nullptr : &untyped) : pick());
            const size_t heard = watcher.added.size();
            const uint64_t stamp = appended.Stamp();
            if (withNotes) {
                // What a read tells of each entity, given beside it.
                std::vector<EntListNote> notes;
                for (EntData* e : batch)
                    notes.push_back(e != nullptr ? EntListNote{e->m_flags.id, EntListClass::StandingOf(e), e->m_flags.type}
                                                 : EntListNote{});
                appended.Append(batch, notes);
            } else {
                appended.Append(batch);
            }
            for (EntData* e : batch) inserted.Insert(e);
            ASSERT_EQ(contents(appended), contents(inserted));
            ASSERT_EQ(backwards(appended), contents(appended));
            if (contents(appended).size() > c.before) {
                EXPECT_NE(appended.Stamp(), stamp);
            }
            // The watcher hears of each new element once, in list order.
            std::vector<EntListElement*> added(watcher.added.begin() + static_cast<long>(heard), watcher.added.end());
            std::vector<EntListElement*> tail;
            EntListElement* e = appended.GetFirst();
            for (size_t i = 0; i < c.before; ++i) e = e->Next();
            for (; e != nullptr; e = e->Next()) tail.push_back(e);
            EXPECT_EQ(added, tail);
            expectIndexAgrees(appended, pool, "after the append");
            const std::vector<uint32_t>& standings = appended.Standings();
            for (size_t slot = 0; slot < standings.size(); ++slot) {
                const EntData* held = appended.StandingEntity(slot);
                ASSERT_EQ(standings[slot], held != nullptr ? EntListClass::StandingOf(held) : EntListClass::kNoStanding);
            }
            for (const auto& entity : pool)
                ASSERT_EQ(appended.Find(entity.get()) != nullptr, inserted.Find(entity.get()) != nullptr);
            // The counts of repeats are right: removals, one by one, keep every
            // lookup exact until the list is empty.
            for (int step = 0; appended.GetFirst() != nullptr; ++step) {
                EntListElement* at = appended.GetFirst();
                for (int k = static_cast<int>(random() % 7); k > 0 && at->Next() != nullptr; --k) at = at->Next();
                appended.Remove(at);
                if (step % 25 == 0) expectIndexAgrees(appended, pool, "removal " + std::to_string(step));
            }
            expectIndexAgrees(appended, pool, "emptied");
            appended.SetWatcher(nullptr);
            appended.FreeList(0);
            inserted.FreeList(0);
        }
}

// A batch long enough for its entity index to be filled in ranges on the
// read threads answers every lookup as inserts one by one do, whether the
// ranges run on several threads or on one: entities listed twice in the
// batch and entities listed before it included, also once their first
// element is gone.
TEST_F(EntListTest, ALongBatchFilledInRangesAnswersAsInsertsOneByOne)
{
    std::vector<std::unique_ptr<TestEntity>> pool;
    for (int i = 0; i < 40000; ++i) {
        pool.push_back(std::make_unique<TestEntity>());
        pool.back()->SetId(1 + i);
    }
    std::vector<EntData*> before, batch;
    for (size_t i = 0; i < 100; ++i) before.push_back(pool[i * 397].get());
    for (size_t i = 0; i < pool.size(); ++i) {
        batch.push_back(pool[i].get());
        if (i % 1000 == 7) batch.push_back(pool[i / 2].get());
    }
    // The position in list order of the element an entity's lookup finds,
    // and of the entity after it.
    auto answers = [&](const EntListClass& list) {
        std::unordered_map<const EntListElement*, long> at;
        long k = 0;
        for (EntListElement* e = list.GetFirst(); e != nullptr; e = e->Next()) at[e] = k++;
        std::vector<std::pair<long, long>> out;
        for (const auto& entity : pool) {
            const EntListElement* found = list.Find(entity.get());
            const EntListElement* after = list.SetCurrent(entity.get());
            out.emplace_back(found != nullptr ? at[found] : -1, after != nullptr ? at[after] : -1);
        }
        return out;
    };
    // What a read tells of each entity, given beside it.
    std::vector<EntListNote> notes;
    for (EntData* e : batch) notes.push_back({e->m_flags.id, EntListClass::StandingOf(e), e->m_flags.type});
    const int limitBefore = entity_read::SetReadThreadLimit(0);
    for (int limit : {1, entity_read::kMostReadThreads})
    for (bool withNotes : {false, true}) {
        SCOPED_TRACE(testing::Message() << (limit == 1 ? "one thread" : "the read threads")
                                        << (withNotes ? ", with notes" : ""));
        entity_read::SetReadThreadLimit(limit);
        EntListClass appended, inserted;
        for (EntData* e : before) {
            appended.Insert(e);
            inserted.Insert(e);
        }
        if (withNotes) appended.Append(batch, notes);
        else appended.Append(batch);
        for (EntData* e : batch) inserted.Insert(e);
        EXPECT_EQ(backwards(appended), contents(appended));
        EXPECT_EQ(appended.CountOfType(ENT_POINT), inserted.CountOfType(ENT_POINT));
        const std::vector<uint32_t>& standings = appended.Standings();
        for (size_t slot = 0; slot < standings.size(); ++slot) {
            const EntData* held = appended.StandingEntity(slot);
            ASSERT_EQ(standings[slot], held != nullptr ? EntListClass::StandingOf(held) : EntListClass::kNoStanding);
        }
        ASSERT_EQ(contents(appended), contents(inserted));
        EXPECT_EQ(answers(appended), answers(inserted));
        for (const auto& entity : pool) ASSERT_EQ(appended.FindById(entity->m_flags.id), entity.get());
        // The first element of every entity listed more than once goes.
        for (EntListClass* list : {&appended, &inserted}) {
            for (EntData* e : before) list->Remove(list->Find(e));
            for (size_t i = 7; i < pool.size(); i += 1000) list->Remove(list->Find(pool[i / 2].get()));
        }
        ASSERT_EQ(contents(appended), contents(inserted));
        EXPECT_EQ(answers(appended), answers(inserted));
        appended.FreeList(0);
        inserted.FreeList(0);
    }
    entity_read::SetReadThreadLimit(limitBefore);
}

// A long batch of entities each listed once, some of them held by another
// list before, has every entity follow its next id in the list, and in the
// other list those it holds, whether the batch is counted on one thread or
// on the read threads; an entity the list lets go follows no id there, and
// one that every list has let go asks none.
TEST_F(EntListTest, EveryEntityOfALongBatchFollowsItsIdInEachListThatHoldsIt)
{
    constexpr int kEntities = 40000;
    const int limitBefore = entity_read::SetReadThreadLimit(0);
    for (int limit : {1, entity_read::kMostReadThreads}) {
        for (bool withNotes : {false, true}) {
            SCOPED_TRACE(testing::Message() << (limit == 1 ? "one thread" : "the read threads")
                                            << (withNotes ? ", with notes" : ""));
            entity_read::SetReadThreadLimit(limit);
            std::vector<std::unique_ptr<TestEntity>> pool;
            std::vector<EntData*> batch;
            std::vector<EntListNote> notes;
            for (int i = 0; i < kEntities; ++i) {
                pool.push_back(std::make_unique<TestEntity>());
                pool.back()->SetId(1 + i);
                batch.push_back(pool.back().get());
                notes.push_back({pool.back()->m_flags.id, EntListClass::StandingOf(pool.back().get()),
                                 pool.back()->m_flags.type});
            }
            EntListClass other, list;
            for (size_t i = 0; i < pool.size(); i += 101) other.Insert(pool[i].get());
            if (withNotes) list.Append(batch, notes);
            else list.Append(batch);
            ASSERT_EQ(list.Count(), kEntities);
            for (int i = 0; i < kEntities; ++i) pool[static_cast<size_t>(i)]->SetId(100001 + i);
            for (int i = 0; i < kEntities; ++i) {
                EntData* e = pool[static_cast<size_t>(i)].get();
                ASSERT_EQ(list.FindById(100001 + i), e) << "entity " << i << " in the list";
                ASSERT_EQ(list.FindById(1 + i), nullptr) << "entity " << i << "'s first id in the list";
                if (i % 101 == 0) {
                    ASSERT_EQ(other.FindById(100001 + i), e) << "entity " << i << " in the other list";
                }
            }
            // Every third entity leaves the list, then the other list is freed.
            for (size_t i = 0; i < pool.size(); i += 3) list.Remove(pool[i].get());
            other.FreeList(0);
            for (int i = 0; i < kEntities; ++i) pool[static_cast<size_t>(i)]->SetId(200001 + i);
            for (int i = 0; i < kEntities; ++i) {
                EntData* e = pool[static_cast<size_t>(i)].get();
                ASSERT_EQ(list.FindById(200001 + i), i % 3 == 0 ? nullptr : e) << "entity " << i;
                ASSERT_EQ(other.FindById(200001 + i), nullptr) << "entity " << i << " in the freed list";
            }
            list.FreeList(0);
        }
    }
    entity_read::SetReadThreadLimit(limitBefore);
}

TEST_F(EntListTest, IdsOfEveryRangeAreFoundAsAWalkFindsThem)
{
    // Ids numbered from 1, far apart, negative and at the ends of the range,
    // given in orders that make the index take ids it first kept aside
    // into its array as the list grows.
    struct Case {
        const char* what;
        std::function<int32_t(int i)> id;
    };
    const Case cases[] = {
        {"numbered from 1", [](int i) { return i + 1; }},
        {"numbered from 1, the last first", [](int i) { return 3000 - i; }},
        {"far apart", [](int i) { return i * 700001; }},
        {"negative and zero", [](int i) { return -i; }},
        {"the ends of the range",
         [](int i) { return i % 3 == 0 ? INT32_MAX - i : i % 3 == 1 ? INT32_MIN + i : i; }},
        {"a far one among ones from 1", [](int i) { return i == 0 ? 2000000000 : i % 1500 + 1; }},
        {"every tenth held three times", [](int i) { return i % 10 == 0 ? 7 : 5 * i; }},
        {"numbered from far up, as after a long session", [](int i) { return 40000000 + i; }},
        {"from far up, the last first", [](int i) { return 40003000 - i; }},
        {"from far up, some below the first and far beyond",
         [](int i) { return i % 11 == 3 ? 39990000 + i : i % 13 == 4 ? 90000000 + i : 40000000 + i; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<TestEntity>> pool;
        for (int i = 0; i < 3000; ++i) {
            pool.push_back(std::make_unique<TestEntity>());
            pool.back()->SetId(c.id(i));
        }
        EntListClass inserted, appended;
        std::vector<EntData*> batch;
        for (const auto& e : pool) {
            inserted.Insert(e.get());
            batch.push_back(e.get());
        }
        appended.Append(batch);
        expectIndexAgrees(inserted, pool, "inserted");
        expectIndexAgrees(appended, pool, "appended");
        // Every third out, and a third of those back in front.
        for (EntListClass* list : {&inserted, &appended})
            for (size_t i = 0; i < pool.size(); i += 3) {
                list->Remove(pool[i].get());
                if (i % 9 == 0) list->InsertBefore(list->GetFirstData(), pool[i].get());
            }
        expectIndexAgrees(inserted, pool, "after removals");
        expectIndexAgrees(appended, pool, "after removals, appended");
        // Renumbered while listed, into the other ranges.
        for (size_t i = 1; i < pool.size(); i += 7)
            pool[i]->SetId(i % 2 ? -static_cast<int32_t>(i) : 900000 + static_cast<int32_t>(i));
        expectIndexAgrees(inserted, pool, "renumbered");
        expectIndexAgrees(appended, pool, "renumbered, appended");
        inserted.FreeList(0);
        appended.FreeList(0);
    }
}

// A list freed keeps its tables' memory for the next fill: filled again,
// larger, smaller, with ids of other ranges, one by one or as a batch, it
// answers as a fresh list does, and nothing of an earlier fill is found.
TEST_F(EntListTest, AListFreedAndFilledAgainAnswersAsAFreshList)
{
    struct Fill {
        const char* what;
        int count;
        std::function<int32_t(int i)> id;
        bool batch;
    };
    const Fill fills[] = {
        {"ids from far up, one by one", 5000, [](int i) { return 40000000 + i; }, false},
        {"ids from 1, fewer, one by one", 300, [](int i) { return i + 1; }, false},
        {"ids from 1, more than ever, as a batch", 9000, [](int i) { return i + 1; }, true},
        {"ids far apart, one by one", 2000, [](int i) { return i * 700001; }, false},
        {"ids below the earlier ones, as a batch", 4000, [](int i) { return -i; }, true},
        {"ids from far up again, one by one", 7000, [](int i) { return 40000000 + 7000 - i; }, false},
    };
    EntListClass list;
    std::vector<std::unique_ptr<TestEntity>> earlier;
    for (const Fill& fill : fills) {
        SCOPED_TRACE(fill.what);
        std::vector<std::unique_ptr<TestEntity>> pool;
        std::vector<EntData*> order;
        for (int i = 0; i < fill.count; ++i) {
            pool.push_back(std::make_unique<TestEntity>());
            pool.back()->SetId(fill.id(i));
            order.push_back(pool.back().get());
        }
        if (fill.batch) list.Append(order);
        else
            for (EntData* e : order) list.Insert(e);
        EXPECT_EQ(contents(list), order);
        EXPECT_EQ(backwards(list), order);
        EXPECT_EQ(list.Standings().size(), order.size());
        expectIndexAgrees(list, pool, fill.what);
        for (const auto& e : earlier) {
            ASSERT_EQ(list.Find(e.get()), nullptr) << "an entity of an earlier fill";
            ASSERT_EQ(list.FindById(e->m_flags.id), walkFindId(list, e->m_flags.id));
        }
        // Some out and in again, so that the index is changed past the fill.
        for (size_t i = 0; i < pool.size(); i += 5) list.Remove(pool[i].get());
        for (size_t i = 0; i < pool.size(); i += 10) list.Insert(pool[i].get());
        expectIndexAgrees(list, pool, std::string(fill.what) + ", after removals");
        list.FreeList(0);
        EXPECT_EQ(list.Count(), 0);
        for (const auto& e : pool) ASSERT_EQ(list.Find(e.get()), nullptr);
        earlier = std::move(pool);
    }
}

// A search by id trusts its index without reading the entity: an id cannot
// change behind the lists' back. Neither the field nor the whole flag block
// of an entity can be written but through the entity.
static_assert(!std::is_assignable_v<decltype((std::declval<EntData&>().m_flags.id)), int32_t>);
static_assert(!std::is_assignable_v<decltype((std::declval<EntData&>().m_flags.id)), EntityId>);
static_assert(!std::is_assignable_v<FlagData&, const FlagData&>);

TEST_F(EntListTest, EveryWayAnIdChangesIsFollowedByEveryListThatHoldsTheEntity)
{
    // a, b, c listed in that order; b also in a second list; d listed nowhere.
    struct Case {
        const char* what;
        std::function<void(TestEntity& a, TestEntity& b, TestEntity& c, TestEntity& d)> change;
    };
    const Case cases[] = {
        {"a fresh id", [](TestEntity& a, TestEntity&, TestEntity&, TestEntity&) { a.SetId(9001); }},
        {"the id of an entity after it",
         [](TestEntity& a, TestEntity&, TestEntity& c, TestEntity&) { a.SetId(c.m_flags.id); }},
        {"the id of an entity before it",
         [](TestEntity& a, TestEntity&, TestEntity& c, TestEntity&) { c.SetId(a.m_flags.id); }},
        {"away from a shared id",
         [](TestEntity& a, TestEntity& b, TestEntity&, TestEntity&) {
             b.SetId(a.m_flags.id);
             a.SetId(9002);
         }},
        {"the same id again", [](TestEntity&, TestEntity& b, TestEntity&, TestEntity&) { b.SetId(b.m_flags.id); }},
        {"a whole flag block put back (undo)",
         [](TestEntity&, TestEntity& b, TestEntity&, TestEntity& d) {
             FlagData saved = d.m_flags;
             b.SetFlags(saved);
         }},
        {"an unlisted entity's", [](TestEntity&, TestEntity&, TestEntity&, TestEntity& d) { d.SetId(9003); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<TestEntity>> pool;
        for (int i = 0; i < 4; ++i) pool.push_back(std::make_unique<TestEntity>());
        EntListClass list, other;
        for (int i = 0; i < 3; ++i) list.Insert(pool[static_cast<size_t>(i)].get());
        other.Insert(pool[1].get());
        other.Insert(pool[1].get());
        std::vector<int32_t> ids;
        for (const auto& e : pool) ids.push_back(e->m_flags.id);
        c.change(*pool[0], *pool[1], *pool[2], *pool[3]);
        expectIndexAgrees(list, pool, "the list");
        expectIndexAgrees(other, pool, "the other list");
        for (int32_t id : ids) {
            EXPECT_EQ(list.FindById(id), walkFindId(list, id)) << "the id " << id << " held before";
            EXPECT_EQ(other.FindById(id), walkFindId(other, id)) << "the id " << id << " held before";
        }
        // Once out of the lists, an entity leaves no trace under either id.
        EntData* b = pool[1].get();
        list.Remove(b);
        other.FreeList(0);
        for (int32_t id : {ids[1], int32_t{b->m_flags.id}}) EXPECT_NE(list.FindById(id), b);
        list.FreeList(0);
    }
}

// However an entity joined a list (one by one, before another, in a batch
// with or without its notes, put into an element), and whatever other lists
// it joined and left on the way, each list that still holds it follows its
// next id; once no list holds it, a new id is asked of none and leaves none
// holding it.
TEST_F(EntListTest, AnEntityFollowsItsIdInEveryListThatStillHoldsItHoweverItJoined)
{
    struct Case {
        const char* what;
        std::function<void(EntListClass& list, EntData* e)> join;
    };
    const Case cases[] = {
        {"inserted", [](EntListClass& l, EntData* e) { l.Insert(e); }},
        {"inserted before another", [](EntListClass& l, EntData* e) { l.InsertBefore(l.GetFirstData(), e); }},
        {"in a batch", [](EntListClass& l, EntData* e) { l.Append(std::vector<EntData*>{e}); }},
        {"in a batch with its notes",
         [](EntListClass& l, EntData* e) {
             l.Append(std::vector<EntData*>{e},
                      std::vector<EntListNote>{{e->m_flags.id, EntListClass::StandingOf(e), e->m_flags.type}});
         }},
        {"put into an element", [](EntListClass& l, EntData* e) { l.GetFirst()->SetData(e, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEntity first, entity;
        EntListClass list, passed, cleared;
        list.Insert(&first);
        // Through two other lists on the way: one it leaves, one freed whole.
        passed.Insert(&entity);
        passed.Insert(&entity);
        cleared.Insert(&entity);
        c.join(list, &entity);
        passed.Remove(&entity);
        passed.Remove(&entity);
        cleared.FreeList(0);
        entity.SetId(777001);
        EXPECT_EQ(list.FindById(777001), &entity);
        EXPECT_EQ(passed.FindById(777001), nullptr);
        list.Remove(&entity);
        entity.SetId(777002);
        EXPECT_EQ(list.FindById(777001), nullptr);
        EXPECT_EQ(list.FindById(777002), nullptr);
        list.Insert(&entity);
        entity.SetId(777003);
        EXPECT_EQ(list.FindById(777003), &entity) << "listed again";
        list.FreeList(0);
    }
}

}  // namespace

// The elements of watched kinds, kept aside, and the counts by type are
// always those a walk finds: through inserts, removals, replaced and emptied
// elements, moves, batches and clearing.
TEST_F(EntListTest, TheElementsOfWatchedKindsAndTheCountsByTypeAreThoseAWalkFinds)
{
    constexpr EntType kWatched = ENT_SOUND;
    EntListClass::WatchKind(kWatched);
    using Pair = std::pair<EntListElement*, EntData*>;
    auto walked = [](const EntListClass& list) {
        std::vector<Pair> out;
        for (EntListElement* e = list.GetFirst(); e != nullptr; e = e->Next())
            if (e->Data() != nullptr && e->Data()->m_flags.type == kWatched) out.push_back({e, e->Data()});
        std::sort(out.begin(), out.end());
        return out;
    };
    auto kept = [](const EntListClass& list) {
        const std::vector<EntListClass::Watched>* watched = nullptr;
        EXPECT_TRUE(list.WatchedElements(&watched));
        std::vector<Pair> out;
        for (const EntListClass::Watched& w : *watched) out.push_back({w.element, w.entity});
        std::sort(out.begin(), out.end());
        return out;
    };
    auto countsAgree = [](const EntListClass& list) -> ::testing::AssertionResult {
        for (EntType type : {kWatched, ENT_LINE, ENT_TEXT}) {
            long n = 0;
            for (EntListElement* e = list.GetFirst(); e != nullptr; e = e->Next())
                if (e->Data() != nullptr && e->Data()->m_flags.type == type) ++n;
            if (list.CountOfType(type) != n)
                return ::testing::AssertionFailure() << "type " << int(type) << ": " << list.CountOfType(type) << " counted, " << n << " walked";
        }
        return ::testing::AssertionSuccess();
    };
    std::vector<std::unique_ptr<TestEntity>> pool;
    for (int i = 0; i < 60; ++i) pool.push_back(std::make_unique<TestEntity>(i % 3 == 0 ? kWatched : ENT_LINE));
    EntListClass list;
    std::mt19937 random(7);
    auto any = [&] { return pool[random() % pool.size()].get(); };
    auto element = [&]() -> EntListElement* {
        long n = random() % (list.Count() + 1);
        EntListElement* e = list.GetFirst();
        while (e != nullptr && n-- > 0) e = e->Next();
        return e;
    };
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        switch (random() % 7) {
        case 0: list.Insert(any()); break;
        case 1: list.InsertBefore(any(), any()); break;
        case 2:
            if (EntListElement* e = element()) list.Remove(e);
            break;
        case 3:
            if (EntListElement* e = element()) e->SetData(any(), false);
            break;
        case 4:
            if (EntListElement* e = element()) list.MoveToTail(e);
            break;
        case 5:
            if (EntListElement* e = element(); e != nullptr && random() % 4 == 0) e->SetData(nullptr, false);
            break;
        default: list.Append({any(), any(), any()}); break;
        }
        ASSERT_EQ(kept(list), walked(list));
        ASSERT_TRUE(countsAgree(list));
    }
    EXPECT_FALSE(walked(list).empty());
    list.FreeList(0);
    EXPECT_TRUE(kept(list).empty());
    EXPECT_EQ(list.CountOfType(kWatched) + list.CountOfType(ENT_LINE), 0);
    list.Insert(pool[0].get());
    EXPECT_EQ(kept(list), walked(list)) << "watched again after clearing";
    list.FreeList(0);
}

// A batch answers every query of the list as the same entities inserted one
// by one do, in lists with the same past: the order, the elements' slots
// among the standings (the spare elements of removals taken first), the
// counts by type, the watched elements, and the entity and id lookups,
// for batches that fill the usual blocks and ones that outgrow them.
TEST_F(EntListTest, ABatchAnswersEveryQueryAsInsertsOneByOneAfterRemovals)
{
    constexpr EntType kWatched = ENT_SOUND;
    EntListClass::WatchKind(kWatched);
    const EntType types[] = {ENT_LINE, kWatched, ENT_TEXT, ENT_LINE, ENT_CIRCLE};
    std::vector<std::unique_ptr<TestEntity>> pool;
    for (int i = 0; i < 7000; ++i) {
        pool.push_back(std::make_unique<TestEntity>(types[i % std::size(types)]));
        // Ids counted from far up, some held by two entities.
        pool.back()->SetId(50000 + (i % 1000 == 7 ? i - 1 : i));
        pool.back()->SetLayerId(static_cast<uint16_t>(i % 4));
        if (i % 11 == 0) pool.back()->SetDeleted(1);
        if (i % 13 == 0) pool.back()->SetOwnerKind(2);
    }
    TestEntity untyped(ENT_NONE);
    struct Case {
        const char* what;
        size_t before;   // entities inserted one by one first
        size_t removed;  // of those, removed again (their elements spare)
        size_t batch;    // entities in the batch
    };
    const Case cases[] = {
        {"into an empty list", 0, 0, 5000},
        {"after removals", 600, 250, 5000},
        {"fewer than the spare elements", 600, 250, 100},
        {"one", 40, 3, 1},
    };
    // The place of each element of the list, counted from the head.
    auto places = [](const EntListClass& list) {
        std::unordered_map<const EntListElement*, long> out;
        long at = 0;
        for (const EntListElement* x = list.GetFirst(); x != nullptr; x = x->Next()) out[x] = at++;
        return out;
    };
    auto placeIn = [](const std::unordered_map<const EntListElement*, long>& in, const EntListElement* e) {
        auto found = in.find(e);
        return found != in.end() ? found->second : -1L;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 random(5);
        size_t next = 0;
        auto fresh = [&] { return pool[next++ % pool.size()].get(); };
        EntListClass appended, inserted;
        for (size_t i = 0; i < c.before; ++i) {
            EntData* e = fresh();
            appended.Insert(e);
            inserted.Insert(e);
        }
        for (size_t i = 0; i < c.removed; ++i) {
            const long at = static_cast<long>(random() % static_cast<unsigned long>(appended.Count()));
            EntListElement* a = appended.GetFirst();
            EntListElement* b = inserted.GetFirst();
            for (long k = 0; k < at; ++k) {
                a = a->Next();
                b = b->Next();
            }
            appended.Remove(a);
            inserted.Remove(b);
        }
        std::vector<EntData*> batch;
        for (size_t i = 0; i < c.batch; ++i) {
            if (i % 500 == 3) batch.push_back(nullptr);
            else if (i % 500 == 4) batch.push_back(&untyped);
            // Now and then an entity listed already, or twice in the batch.
            else if (i % 300 == 9 && !batch.empty() && batch.back() != nullptr) batch.push_back(batch.back());
            else batch.push_back(fresh());
        }
        appended.Append(batch);
        for (EntData* e : batch) inserted.Insert(e);

        ASSERT_EQ(contents(appended), contents(inserted));
        ASSERT_EQ(backwards(appended), contents(appended));
        ASSERT_EQ(appended.Count(), inserted.Count());
        for (int type = 0; type < 256; ++type)
            ASSERT_EQ(appended.CountOfType(static_cast<unsigned char>(type)),
                      inserted.CountOfType(static_cast<unsigned char>(type)))
                << "type " << type;
        // The same slot holds the same entity in both lists.
        const std::vector<uint32_t> standings = appended.Standings();
        ASSERT_EQ(standings, inserted.Standings());
        for (size_t slot = 0; slot < standings.size(); ++slot) {
            ASSERT_EQ(appended.StandingEntity(slot), inserted.StandingEntity(slot)) << "slot " << slot;
            const EntData* held = appended.StandingEntity(slot);
            ASSERT_EQ(standings[slot], held != nullptr ? EntListClass::StandingOf(held) : EntListClass::kNoStanding);
        }
        const auto appendedPlaces = places(appended), insertedPlaces = places(inserted);
        auto place = [&](const EntListClass& list, const EntListElement* e) {
            return placeIn(&list == &appended ? appendedPlaces : insertedPlaces, e);
        };
        // The watched elements, by their places in the list.
        auto watchedPlaces = [&](const EntListClass& list) {
            const std::vector<EntListClass::Watched>* watched = nullptr;
            EXPECT_TRUE(list.WatchedElements(&watched));
            std::vector<std::pair<long, EntData*>> out;
            for (const EntListClass::Watched& w : *watched) out.emplace_back(place(list, w.element), w.entity);
            std::sort(out.begin(), out.end());
            return out;
        };
        EXPECT_EQ(watchedPlaces(appended), watchedPlaces(inserted));
        for (const auto& entity : pool) {
            const EntData* e = entity.get();
            ASSERT_EQ(place(appended, appended.Find(e)), place(inserted, inserted.Find(e)));
            ASSERT_EQ(place(appended, appended.SetCurrent(entity.get())),
                      place(inserted, inserted.SetCurrent(entity.get())));
            ASSERT_EQ(appended.FindById(e->m_flags.id), inserted.FindById(e->m_flags.id));
        }
        // Removals one by one keep both lists alike until they are empty.
        for (int step = 0; appended.GetFirst() != nullptr; ++step) {
            appended.Remove(appended.GetFirst());
            inserted.Remove(inserted.GetFirst());
            if (step % 997 == 0) {
                ASSERT_EQ(contents(appended), contents(inserted)) << "removal " << step;
                ASSERT_EQ(appended.FindById(pool[static_cast<size_t>(step) % pool.size()]->m_flags.id),
                          inserted.FindById(pool[static_cast<size_t>(step) % pool.size()]->m_flags.id));
            }
        }
        EXPECT_EQ(inserted.GetFirst(), nullptr);
        appended.FreeList(0);
        inserted.FreeList(0);
    }
}

// An entity whose EntData part lies behind another base, so not at the
// start of the block it was made in.
struct AheadOfTheEntity {
    virtual ~AheadOfTheEntity() = default;
    double values[3] = {};
};
class EntityBehindABase : public AheadOfTheEntity, public TestEntity {};

// A long batch is indexed by the blocks its entities were made in where they
// lie densely, and its lookups answer as walks do wherever its entities lie:
// entities at the start of their blocks or behind another base, in long runs
// or scattered, some listed one by one before the batch, some twice, some
// held by a second list; after removals, a second batch, and the list freed
// and filled again.
TEST_F(EntListTest, ABatchAnswersAsAWalkWhereverItsEntitiesLieInTheirBlocks)
{
    struct Case {
        const char* what;
        // Whether the i-th entity made lies behind another base.
        bool (*behind)(int i);
    };
    const Case cases[] = {
        {"at the start of their blocks", [](int) { return false; }},
        {"behind another base", [](int) { return true; }},
        {"both, in runs", [](int i) { return (i / 100) % 2 == 1; }},
        {"both, scattered", [](int i) { return i % 2 == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<TestEntity>> pool;
        for (int i = 0; i < 6000; ++i) {
            if (c.behind(i)) pool.push_back(std::make_unique<EntityBehindABase>());
            else pool.push_back(std::make_unique<TestEntity>());
            pool.back()->SetId(1 + i);
        }
        EntListClass list, other;
        for (size_t i = 0; i < 50; ++i) list.Insert(pool[i * 7].get());
        std::vector<EntData*> batch, everySeventh;
        for (size_t i = 0; i < pool.size(); ++i) {
            batch.push_back(pool[i].get());
            if (i % 1000 == 11) batch.push_back(pool[i / 2].get());
            if (i % 7 == 3) everySeventh.push_back(pool[i].get());
        }
        other.Append(everySeventh);
        list.Append(batch);
        expectIndexAgrees(list, pool, "the batch");
        expectIndexAgrees(other, pool, "the other list");
        std::vector<EntData*> removed;
        for (size_t i = 0; i < pool.size(); i += 3) {
            list.Remove(list.Find(pool[i].get()));
            removed.push_back(pool[i].get());
        }
        expectIndexAgrees(list, pool, "after removals");
        list.Append(removed);
        expectIndexAgrees(list, pool, "after a second batch");
        list.FreeList(0);
        for (const auto& e : pool) ASSERT_EQ(list.Find(e.get()), nullptr);
        expectIndexAgrees(other, pool, "the other list, the first freed");
        std::reverse(batch.begin(), batch.end());
        list.Append(batch);
        expectIndexAgrees(list, pool, "filled again backwards");
        list.FreeList(0);
        other.FreeList(0);
    }
}

// An entity freed after it left the list is not found, nor an entity made
// since in the block it was made in, until that one is listed.
TEST_F(EntListTest, AnEntityMadeWhereAFreedOneLayIsFoundOnlyOnceListed)
{
    std::vector<std::unique_ptr<TestEntity>> pool;
    std::vector<EntData*> batch;
    for (int i = 0; i < 6000; ++i) {
        pool.push_back(std::make_unique<TestEntity>());
        pool.back()->SetId(1 + i);
        batch.push_back(pool.back().get());
    }
    EntListClass list;
    list.Append(batch);
    for (size_t i = 100; i < pool.size(); i += 500) {
        const EntData* gone = pool[i].get();
        list.Remove(list.Find(gone));
        pool[i] = std::make_unique<TestEntity>();
        pool[i]->SetId(100000 + static_cast<int32_t>(i));
        ASSERT_EQ(list.Find(pool[i].get()), nullptr);
        ASSERT_EQ(list.SetCurrent(pool[i].get()), nullptr);
        list.Insert(pool[i].get());
        ASSERT_EQ(list.Find(pool[i].get()), list.GetLast());
    }
    expectIndexAgrees(list, pool, "after the entities made again");
    list.FreeList(0);
}

TEST(EntListStamp, EveryChangeOfTheListsEntitiesOrOrderGivesANewStampAndNoTwoListsShareOne)
{
    EntListClass list, other;
    EXPECT_NE(list.Stamp(), other.Stamp());
    TestEntity a, b, c;
    uint64_t last = list.Stamp();
    auto changed = [&] {
        const bool moved = list.Stamp() != last;
        last = list.Stamp();
        return moved;
    };
    list.Insert(&a);
    EXPECT_TRUE(changed());
    list.Insert(nullptr); // refused: nothing changes
    EXPECT_FALSE(changed());
    list.InsertBefore(&a, &b);
    EXPECT_TRUE(changed());
    list.GetFirst()->SetData(&c, false);
    EXPECT_TRUE(changed());
    list.Remove(&a);
    EXPECT_TRUE(changed());
    EXPECT_EQ(list.SetCurrent(nullptr), list.GetFirst()); // looking changes nothing
    EXPECT_FALSE(changed());
    list.FreeList(0);
    EXPECT_TRUE(changed());
    other.Insert(&a);
    EXPECT_NE(other.Stamp(), list.Stamp());
    other.FreeList(0);
}
