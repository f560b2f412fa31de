// The blocks of entity memory: aligned, apart from each other while held,
// and sound when taken again after being given back in any order.
#include "entities/core/entity_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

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

}  // namespace
