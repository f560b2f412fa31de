// Entity memory: which slabs ask for huge pages.
#include "entities/core/entity_memory.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/heap_reserve.h"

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

TEST(EntityMemoryTest, ASizesFirstSlabTakesHugePagesOnlyDuringABulkBuild)
{
    // Sizes no other entity has, so that each case meets its size's first slab.
    struct Case {
        std::size_t size;
        bool reserved;
        std::size_t blocks;  // 40 reach the size's second slab
        bool firstHuge, lastHuge;
    };
    const bool slabs = HeapReserve::available();
    for (const Case& c : {Case{60000, false, 1, false, false}, Case{61000, true, 1, slabs, slabs},
                          Case{62000, false, 40, false, slabs}}) {
        SCOPED_TRACE(c.size);
        HeapReserve room(c.reserved ? 1 : 0);
        std::vector<void*> blocks;
        for (std::size_t k = 0; k < c.blocks; ++k) blocks.push_back(ENT_AllocateBlock(c.size));
        ASSERT_NE(blocks.back(), nullptr);
        EXPECT_EQ(markedHuge(blocks.front()), c.firstHuge);
        EXPECT_EQ(markedHuge(blocks.back()), c.lastHuge);
        for (void* b : blocks) ENT_FreeBlock(b);
    }
}

}  // namespace
