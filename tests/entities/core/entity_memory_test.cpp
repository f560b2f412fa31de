// Entity memory: its blocks aligned, apart from each other while held and
// sound when taken again after being given back in any order; no slab and
// no room of a bulk build asks for huge pages.
#include "entities/core/entity_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/heap_reserve.h"

namespace {

struct Held {
    unsigned char* at;
    std::size_t size;
};

// Every block held is 64-aligned, lies clear of every other, and still
// holds the byte pattern written into it when it was taken.
void expectSound(const std::vector<Held>& held)
{
    std::vector<Held> byAddress = held;
    std::sort(byAddress.begin(), byAddress.end(), [](const Held& a, const Held& b) { return a.at < b.at; });
    for (size_t i = 0; i < byAddress.size(); ++i) {
        const Held& h = byAddress[i];
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(h.at) % 64, 0u);
        if (i + 1 < byAddress.size()) {
            EXPECT_LE(h.at + h.size, byAddress[i + 1].at) << "blocks overlap";
        }
        const auto mark = static_cast<unsigned char>(reinterpret_cast<std::uintptr_t>(h.at) >> 6);
        EXPECT_EQ(h.at[0], mark);
        EXPECT_EQ(h.at[h.size - 1], mark);
    }
}

Held take(std::size_t size)
{
    auto* at = static_cast<unsigned char*>(ENT_AllocateBlock(size));
    EXPECT_NE(at, nullptr);
    const auto mark = static_cast<unsigned char>(reinterpret_cast<std::uintptr_t>(at) >> 6);
    std::memset(at, mark, size);
    return {at, size};
}

TEST(EntityMemoryTest, BlocksGivenBackInAnyOrderAreTakenAgainWithoutSharing)
{
    // Sizes of one line, of several, not a multiple of a line, and one past
    // the largest shared block (a region of its own).
    const std::size_t sizes[] = {1, 64, 200, 1408, 664, 70000};
    struct Order {
        const char* name;
        bool reversed;
        bool alternate;
    };
    const Order orders[] = {{"first to last", false, false}, {"last to first", true, false}, {"every other first", false, true}};
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        std::vector<Held> held;
        for (int round = 0; round < 300; ++round)
            for (std::size_t size : sizes) held.push_back(take(size));
        expectSound(held);
        std::vector<Held> giving = held;
        if (order.reversed) std::reverse(giving.begin(), giving.end());
        if (order.alternate) {
            std::vector<Held> evenFirst;
            for (int odd = 0; odd < 2; ++odd)
                for (size_t i = static_cast<size_t>(odd); i < held.size(); i += 2) evenFirst.push_back(held[i]);
            giving = evenFirst;
        }
        // Half back, half again, then the rest back: taken blocks mix with
        // ones still held.
        const size_t half = giving.size() / 2;
        for (size_t i = 0; i < half; ++i) ENT_FreeBlock(giving[i].at);
        std::vector<Held> now(giving.begin() + static_cast<long>(half), giving.end());
        for (size_t i = 0; i < half; ++i) now.push_back(take(giving[i].size));
        expectSound(now);
        std::set<unsigned char*> distinct;
        for (const Held& h : now) distinct.insert(h.at);
        EXPECT_EQ(distinct.size(), now.size());
        for (const Held& h : now) ENT_FreeBlock(h.at);
    }
    ENT_FreeBlock(nullptr);
}

// Blocks given back during a run go back in groups: while it runs, what is
// taken lies clear of every block held, and once it ends every block given
// back is there to be taken again (the slabs hand out blocks given back,
// the last given first, before new ones).
TEST(EntityMemoryTest, BlocksGivenBackDuringARunAreTakenAgainOnceItEnds)
{
    // Not a multiple of the groups, so that whole groups go back during the
    // run and the last one as it ends.
    constexpr int kBlocks = 2 * static_cast<int>(kEntBlockRunBlocks) + 333;
    constexpr std::size_t kSize = 1344;
    std::vector<Held> first;
    for (int i = 0; i < kBlocks; ++i) first.push_back(take(kSize));
    std::set<unsigned char*> given;
    {
        ENT_BlockRun run;
        std::vector<Held> held;
        for (int i = 0; i < kBlocks; ++i) {
            ENT_FreeBlock(first[static_cast<size_t>(i)].at);
            given.insert(first[static_cast<size_t>(i)].at);
            if (i % 3 == 0) held.push_back(take(kSize));
        }
        expectSound(held);
        for (const Held& h : held) {
            ENT_FreeBlock(h.at);
            given.insert(h.at);
        }
    }
    // Besides them the run gives back what it took ahead and did not hand
    // out (at most a group).
    std::vector<Held> again;
    for (size_t i = 0; i < given.size() + kEntBlockRunBlocks; ++i) again.push_back(take(kSize));
    expectSound(again);
    std::set<unsigned char*> taken;
    for (const Held& h : again) taken.insert(h.at);
    if (ENT_BlocksFromSlabs()) {
        for (unsigned char* at : given) EXPECT_EQ(taken.count(at), 1u) << "a block given back during the run is lost";
    }
    for (const Held& h : again) ENT_FreeBlock(h.at);
}

}  // namespace

namespace {

// Whether the mapping holding `p` is marked for huge pages ("hg" among its
// flags in /proc/self/smaps).
bool markedHuge(const void* p)
{
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(maps, line)) {
        unsigned long from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-' && line.find(':') > line.find(' ')) {
            inside = at >= from && at < to;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0) return (line + " ").find(" hg ") != std::string::npos;
    }
    return false;
}

TEST(EntityMemoryTest, NeitherTheSlabsNorTheRoomOfABulkBuildAskForHugePages)
{
    // Sizes no other entity has, so that each case meets its size's first
    // slab, alone or during a bulk build; 40 blocks reach its second slab.
    struct Case {
        std::size_t size;
        bool reserved;
        std::size_t blocks;
    };
    for (const Case& c : {Case{60000, false, 1}, Case{61000, true, 1}, Case{62000, false, 40}, Case{63000, true, 40}}) {
        SCOPED_TRACE(c.size);
        HeapReserve room(c.reserved ? 1 : 0);
        std::vector<void*> blocks;
        for (std::size_t k = 0; k < c.blocks; ++k) blocks.push_back(ENT_AllocateBlock(c.size));
        ASSERT_NE(blocks.back(), nullptr);
        EXPECT_FALSE(markedHuge(blocks.front()));
        EXPECT_FALSE(markedHuge(blocks.back()));
        // The small blocks of the build come from the reserve's room, in
        // small pages too.
        std::vector<void*> small;
        while (c.reserved && room.bytes() > 0 && small.size() < 200000 &&
               (small.empty() || !room.holds(small.back())))
            small.push_back(std::malloc(256));
        if (!small.empty() && room.holds(small.back())) {
            EXPECT_FALSE(markedHuge(small.back()));
        }
        for (void* b : small) std::free(b);
        for (void* b : blocks) ENT_FreeBlock(b);
    }
}

}  // namespace
