// Safe allocation, the low-memory watch and the memory handles.
#include "base/safe_memory.h"

#include <cstdlib>
#include <malloc.h>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/memory_handles.h"
#include "base/upcalls.h"

namespace {

// The figure the fixture's meter reports. It is read anew at each measurement, so a test changes
// the memory situation by assigning to it.
unsigned long long g_available = 0;
int g_dialogs = 0;
int g_beeps = 0;

// A fixture with a memory meter under the test's control and counters for
// the dialog and the beep.
class SafeMemoryTest : public ::testing::Test {
protected:
    // Drops the state and the reserve an earlier test may have left, then installs the meter and
    // the counters. The start figure of 8,000,000 bytes is far above the warning limit of 150,000.
    void SetUp() override
    {
        globals = &m_state;
        SafeResetMemoryState();
        SYS_FreeReserve();
        MemoryMeter meter;
        meter.available = [] { return g_available; };
        SYS_SetMemoryMeter(meter);
        g_available = 8'000'000;
        g_dialogs = g_beeps = 0;
        BASE_Upcalls().lowMemoryDialog = [] { ++g_dialogs; };
        BASE_Upcalls().beep = [](short) { ++g_beeps; };
    }
    // The allocator, meter and upcalls are shared by the whole process, so the defaults must
    // return before another test runs. The globals pointer is cleared while m_state still exists.
    void TearDown() override
    {
        SafeSetAllocator(SafeAllocator{});
        SYS_SetMemoryMeter(MemoryMeter{});
        BASE_Upcalls() = BaseUpcalls{};
        SYS_FreeReserve();
        SafeResetMemoryState();
        globals = nullptr;
    }

    GlobalClass m_state;
};

// Refuses new and resized blocks; the rest of SafeAllocator keeps its defaults.
SafeAllocator failingAllocator()
{
    SafeAllocator failing;
    failing.allocate = [](std::size_t) -> void* { return nullptr; };
    failing.reallocate = [](void*, std::size_t) -> void* { return nullptr; };
    return failing;
}

}  // namespace

TEST_F(SafeMemoryTest, BlocksAreAtLeastSixteenBytes)
{
    for (long size : {0L, 1L, 15L, 16L}) {
        void* block = SafeMalloc(size, 1);
        ASSERT_NE(block, nullptr);
        // The usable size may exceed the request, so this is a lower bound and not an exact match.
        EXPECT_GE(malloc_usable_size(block), 16u) << size;
        SafeFree(static_cast<long*>(block));
    }
    // With no old block, SafeRealloc acts as a fresh allocation and keeps the same minimum.
    void* fresh = SafeRealloc(nullptr, 3, 1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_GE(malloc_usable_size(fresh), 16u);
    SafeFree(static_cast<long*>(fresh));
    SafeFree(nullptr);
}

TEST_F(SafeMemoryTest, ReallocKeepsTheContents)
{
    auto* block = static_cast<char*>(SafeMalloc(16, 1));
    for (int i = 0; i < 16; ++i) block[i] = static_cast<char>(i);
    block = static_cast<char*>(SafeRealloc(reinterpret_cast<long*>(block), 4096, 1));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(block[i], i);
    SafeFree(reinterpret_cast<long*>(block));
}

TEST_F(SafeMemoryTest, FailedAllocationReturnsNullAndSetsMinus100)
{
    // Taken while memory can still be had, so that the failing SafeRealloc has a live block to
    // leave alone.
    long* old = static_cast<long*>(SafeMalloc(32, 1));
    SafeSetAllocator(failingAllocator());
    EXPECT_EQ(SafeMalloc(64, 1), nullptr);
    EXPECT_EQ(m_state.errorCode, -100);
    // Cleared so that the next -100 must come from SafeRealloc and not from the SafeMalloc before
    // it.
    m_state.errorCode = 0;
    EXPECT_EQ(SafeRealloc(old, 1 << 20, 1), nullptr);
    EXPECT_EQ(m_state.errorCode, -100);
    SafeSetAllocator(SafeAllocator{});
    SafeFree(old);  // the old block stayed allocated

    globals = nullptr;  // before the state exists a failure only returns null
    SafeSetAllocator(failingAllocator());
    EXPECT_EQ(SafeMalloc(8, 1), nullptr);
}

TEST_F(SafeMemoryTest, CheckCompactsBelowTheMarkAndLowersItToFifteenPercent)
{
    g_available = 10'000'000;
    SafeInitMalloc();
    // 15 percent of 10,000,000.
    EXPECT_EQ(SafeGetMemoryState().compactMem, 1'500'000u);
    EXPECT_TRUE(SYS_HasReserve());

    g_available = 2'000'000;  // above the mark: nothing changes
    SafeLowMemoryCheck(0);
    EXPECT_EQ(SafeGetMemoryState().compactMem, 1'500'000u);
    EXPECT_EQ(SafeGetMemoryState().freeMemory, 2'000'000u);

    // 1,000,000 is under the mark of 1,500,000, so the mark drops to 15 percent of it, 150,000. At
    // the second check the same figure lies above the new mark and nothing moves.
    g_available = 1'000'000;  // below: the mark follows the measured figure
    SafeLowMemoryCheck(0);
    EXPECT_EQ(SafeGetMemoryState().compactMem, 150'000u);
    SafeLowMemoryCheck(0);
    EXPECT_EQ(SafeGetMemoryState().compactMem, 150'000u);
    EXPECT_EQ(g_dialogs, 0);
    EXPECT_EQ(SafeMemError(), 0);
}

TEST_F(SafeMemoryTest, WarningComesOnceBelow150000Bytes)
{
    // Creates the reserve whose release is tested below.
    SafeInitMalloc();
    // The limit itself does not count as low: 150,000 brings no dialog, one byte less does.
    g_available = 150'000;
    SafeLowMemoryCheck(0);
    EXPECT_EQ(g_dialogs, 0);
    EXPECT_TRUE(SYS_HasReserve());

    g_available = 149'999;
    SafeLowMemoryCheck(0);
    // A second check at the same figure must not repeat the dialog.
    SafeLowMemoryCheck(0);
    EXPECT_EQ(g_dialogs, 1);
    EXPECT_FALSE(SYS_HasReserve());
    EXPECT_EQ(SafeMemError(), 1);
}

TEST_F(SafeMemoryTest, ReportedNullBlockReleasesReserveAndWarnsAtNextCheck)
{
    SafeInitMalloc();
    long block = 0;
    EXPECT_EQ(SafeCheckPtr(&block, "label"), 1);
    // Reporting a null block gives up the reserve and sets the error to 2 at once, while the
    // dialog waits for the next SafeLowMemoryCheck.
    EXPECT_EQ(SafeCheckPtr(nullptr, "Ent Assign Points Malloc"), 0);
    EXPECT_FALSE(SYS_HasReserve());
    EXPECT_EQ(SafeMemError(), 2);
    SafeLowMemoryCheck(0);  // plenty of memory, still a warning
    EXPECT_EQ(g_dialogs, 1);
    // Another null report after the warning does not bring the dialog back.
    EXPECT_EQ(SafeCheckPtr(nullptr, nullptr), 0);
    SafeLowMemoryCheck(0);
    EXPECT_EQ(g_dialogs, 1);
    EXPECT_EQ(SafeMemError(), 2);  // even after the warning
}

TEST_F(SafeMemoryTest, CheckWithShowRedrawsTheIndicator)
{
    // Static so that the lambda can count without a capture. It keeps its value if the test runs
    // again in the same process, hence the separate reset.
    static int redraws;
    redraws = 0;
    BASE_Upcalls().showFreeMemory = [] { ++redraws; };
    SafeLowMemoryCheck(0);
    SafeLowMemoryCheck(1);
    EXPECT_EQ(redraws, 1);
}

TEST_F(SafeMemoryTest, SystemFigureIsTheAvailableMemory)
{
    // Takes out the fixture's meter, so the machine itself is measured. Its figures are not known
    // in advance, so bounds are all that can be tested.
    SYS_SetMemoryMeter(MemoryMeter{});
    unsigned long physical = 0;
    const unsigned long long figure = SYS_CheckMem(&physical);
    EXPECT_GT(figure, 0u);
    EXPECT_GT(physical, 0u);
    EXPECT_LE(figure, physical);
}

TEST_F(SafeMemoryTest, HandlesKnowTheirSizeAndGrowKeepingData)
{
    MemHandle handle = SYS_CreateLockedHandle(10, 23456);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(SYS_HandleSize(handle), 10);
    auto* data = static_cast<char*>(SYS_GetPtrFromHandle(handle));
    for (int i = 0; i < 10; ++i) data[i] = static_cast<char>('a' + i);
    // Growing may move the data, so the returned handle takes the place of the old one and the
    // pointer is fetched again.
    handle = SYS_GrowHandle(handle, 100000);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(SYS_HandleSize(handle), 100000);
    EXPECT_EQ(static_cast<char*>(SYS_GetPtrFromHandle(handle))[9], 'j');
    EXPECT_EQ(SYS_FreeLockedHandle(handle), 1);

    EXPECT_EQ(SYS_GrowHandle(nullptr, 10), nullptr);
    EXPECT_EQ(SYS_GetPtrFromHandle(nullptr), nullptr);
    EXPECT_EQ(SYS_FreeLockedHandle(nullptr), 1);
}

TEST_F(SafeMemoryTest, HandleThatCannotBeHadBeepsOnceAndGivesUpTheReserve)
{
    // Sets up a reserve first, so that its loss can be seen after the failure.
    SYS_ReserveMemory(1000);
    SafeSetAllocator(failingAllocator());
    EXPECT_EQ(SYS_CreateLockedHandle(64, 0), nullptr);
    SafeSetAllocator(SafeAllocator{});
    EXPECT_EQ(g_beeps, 1);
    EXPECT_FALSE(SYS_HasReserve());
    SYS_FreeReserve();  // a second release gives nothing back
    EXPECT_FALSE(SYS_HasReserve());

    MemHandle handle = SYS_CreateLockedHandle(8, 0);
    SafeSetAllocator(failingAllocator());
    // The result is not assigned to handle: a failed growth returns null while the old block stays
    // valid and must still be freed.
    EXPECT_EQ(SYS_GrowHandle(handle, 1 << 20), nullptr);
    SafeSetAllocator(SafeAllocator{});
    EXPECT_EQ(SYS_HandleSize(handle), 8);  // unchanged
    SYS_FreeLockedHandle(handle);
}
