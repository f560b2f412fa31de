// The heap reserve: the room it takes, the blocks that come from it, and
// the room it gives back.
#include "base/heap_reserve.h"

#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// About 10 MiB of small blocks.
constexpr std::size_t kHeldBlocks = 40000;

std::size_t heapBytes() { return ::mallinfo2().arena; }

TEST(HeapReserveTest, TakesWholePiecesAndTheSmallBlocksAfterComeFromThem)
{
    const std::size_t piece = HeapReserve::pieceBytes();
    struct Case {
        std::size_t asked;
        std::size_t pieces;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{piece, 1}, Case{piece + 1, 2}, Case{100 * kMiB, 4}}) {
        SCOPED_TRACE(c.asked);
        HeapReserve room(c.asked);
        const std::size_t expected = HeapReserve::available() ? c.pieces * piece : 0;
        EXPECT_EQ(room.bytes(), expected);
        // Blocks of a build: once the heap's own free blocks are used up,
        // they come from the room.
        std::vector<void*> blocks;
        std::size_t held = 0;
        while (held < kHeldBlocks && blocks.size() < 200000) {
            blocks.push_back(std::malloc(256));
            held += room.holds(blocks.back()) ? 1 : 0;
        }
        EXPECT_EQ(held, expected == 0 ? 0 : kHeldBlocks);
        for (void* b : blocks) std::free(b);
    }
}

TEST(HeapReserveTest, GivesTheUnusedRoomBack)
{
    const std::size_t before = heapBytes();
    {
        HeapReserve room(300 * kMiB);
        EXPECT_GE(heapBytes(), before + (HeapReserve::available() ? 300 * kMiB : 0));
    }
    // The C library keeps at most twice its largest mapped block's worth
    // at the top of its heap.
    EXPECT_LE(heapBytes(), before + 64 * kMiB);
}

TEST(HeapReserveTest, IsBoundByTheMachinesMemory)
{
    struct Case {
        std::size_t physical, limit;
    };
    for (const Case& c : {Case{0, 0}, Case{8 * 1024 * kMiB, 2 * 1024 * kMiB}, Case{64 * 1024 * kMiB, 4 * 1024 * kMiB}})
        EXPECT_EQ(HeapReserve::limitFor(c.physical), c.limit) << c.physical;
}

}  // namespace
