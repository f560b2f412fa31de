// The growable list.
#include "base/qoz_list.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/safe_memory.h"

namespace {

// Adds 0, 1, 2 and so on, and notes the capacity each time it changes. A growth rule thus shows as
// a short list: step 3 with seven adds gives 3, 6, 9.
std::vector<long> capacitiesWhileAdding(qozList& list, int count)
{
    std::vector<long> seen;
    for (int i = 0; i < count; ++i) {
        if (list.Add(&i) != 1) {
            ADD_FAILURE() << "Add failed at " << i;
            break;
        }
        if (seen.empty() || seen.back() != list.Capacity()) seen.push_back(list.Capacity());
    }
    return seen;
}

int compareInts(const void* a, const void* b)
{
    const int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
    // The difference of the two tests is -1, 0 or 1, without the overflow that x - y could cause
    // for values far apart.
    return (x > y) - (x < y);
}

// Counts calls across tests, so a test that uses it sets it to 0 first.
int g_compareCalls = 0;
int countingCompare(const void* a, const void* b)
{
    ++g_compareCalls;
    return compareInts(a, b);
}

}  // namespace

TEST(QozList, NewPointerListHasNoStorageAndFirstAddMakesRoomForTen)
{
    qozList list;
    EXPECT_TRUE(list.IsPointerMode());
    EXPECT_EQ(list.Count(), 0);
    // Storage is made by the first Add; until then there is no address to give.
    EXPECT_EQ(list.GetBasePtr(), nullptr);
    EXPECT_EQ(list.Data(0), nullptr);
    int target = 7;
    ASSERT_EQ(list.Add(&target), 1);
    EXPECT_EQ(list.Capacity(), 10);
    EXPECT_EQ(list.Data(0), &target);  // the pointer itself, not a copy
}

TEST(QozList, GrowthFollowsTheStep)
{
    // Each number of adds is one more than the last full capacity, so the final growth is seen
    // too. With step -2, the 31st element makes a list of 30 grow by 2 * 30 to 90.
    struct Case {
        long step;
        int adds;
        std::vector<long> capacities;
    } cases[] = {
        {0, 31, {10, 20, 30, 40}},   // 0 means 10
        {10, 21, {10, 20, 30}},
        {-2, 31, {10, 30, 90}},      // grows by twice the count
        {-1, 41, {10, 20, 40, 80}},  // doubles
        {3, 7, {3, 6, 9}},
    };
    for (const Case& c : cases) {
        qozList list(sizeof(int), c.step);
        EXPECT_EQ(capacitiesWhileAdding(list, c.adds), c.capacities) << "step " << c.step;
        // Reads everything back after the last growth, to show that enlarging the storage kept the
        // earlier values.
        for (int i = 0; i < c.adds; ++i) ASSERT_EQ(*static_cast<int*>(list.Data(i)), i) << "step " << c.step;
    }
}

TEST(QozList, SetIncrChangesInitialRoomOnlyBeforeStorageExists)
{
    qozList list(sizeof(int), 10);
    // The constructor takes 0 as 10, but SetIncr refuses it.
    EXPECT_FALSE(list.SetIncr(0));
    EXPECT_TRUE(list.SetIncr(5));
    int v = 1;
    list.Add(&v);
    EXPECT_EQ(list.Capacity(), 5);
    // Storage exists now, so the capacity stays at 5 until the sixth element, which then adds the
    // new step: 5 + 2 = 7.
    EXPECT_TRUE(list.SetIncr(2));
    for (int i = 0; i < 5; ++i) list.Add(&v);
    EXPECT_EQ(list.Capacity(), 7);
}

TEST(QozList, SetAndDeleteRefuseIndexesOutOfRange)
{
    qozList list(sizeof(int), 10);
    for (int i = 0; i < 3; ++i) list.Add(&i);
    int nine = 9;
    // Index 3 equals the count. It lies within the capacity of 10 and is still refused, so Set
    // cannot be used to append.
    EXPECT_EQ(list.Set(3, &nine), 0);
    EXPECT_EQ(list.Set(-1, &nine), 0);
    // The long literal picks the overload that deletes by index; the other one takes a pointer to
    // a value to look for.
    EXPECT_EQ(list.Delete(-1L), 0);
    EXPECT_EQ(list.Delete(3L), 0);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Data(3), nullptr);
    EXPECT_EQ(list.Data(-1), nullptr);
}

TEST(QozList, SetWithNullSourceZeroFillsAValue)
{
    qozList list(sizeof(double), 10);
    double x = 3.5;
    list.Add(&x);
    // A null source clears the bytes of the slot, which reads as 0.0 for a double.
    EXPECT_EQ(list.Set(0, nullptr), 1);
    EXPECT_EQ(*static_cast<double*>(list.Data(0)), 0.0);
}

TEST(QozList, DeleteKeepsTheOrderOfLaterElements)
{
    qozList list(sizeof(int), 10);
    for (int i = 0; i < 5; ++i) list.Add(&i);
    EXPECT_EQ(list.Delete(1L), 1);
    // The list is 0, 2, 3, 4 by now, so index 3 means the 4 and not the original 3.
    EXPECT_EQ(list.Delete(3L), 1);  // the last one: nothing moves
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(*static_cast<int*>(list.Data(0)), 0);
    EXPECT_EQ(*static_cast<int*>(list.Data(1)), 2);
    EXPECT_EQ(*static_cast<int*>(list.Data(2)), 3);
    EXPECT_EQ(list.Capacity(), 10);  // never shrinks
}

TEST(QozList, FindReportsTheFirstMatchAndLeavesTheIndexAloneOtherwise)
{
    qozList values(sizeof(int), 10);
    for (int v : {4, 8, 8, 15}) values.Add(&v);
    // A start value no search can produce, so an untouched index can be told from a written one.
    long index = -7;
    const int absent = 16, eight = 8;
    EXPECT_EQ(values.Find(&absent, &index), 0);
    EXPECT_EQ(index, -7);
    EXPECT_EQ(values.Find(&eight, &index), 1);
    EXPECT_EQ(index, 1);
    // The cast picks deletion by content. One of the two 8s goes and three elements remain.
    EXPECT_TRUE(values.Delete(static_cast<const void*>(&eight)));
    EXPECT_EQ(values.Count(), 3);

    qozList pointers;
    int a = 1, b = 1;
    pointers.Add(&a);
    EXPECT_EQ(pointers.Find(&b, &index), 0);  // same value, other pointer
    EXPECT_EQ(pointers.Find(&a, &index), 1);
}

TEST(QozList, ResetEmptiesAndKeepsCapacityFillingTheWholeBlockOnRequest)
{
    qozList list(1, 10);
    for (unsigned char c = 0; c < 4; ++c) list.Add(&c);
    // The fill value is cut to its low byte, 0xFF. All ten bytes of the block are filled, although
    // four were in use.
    list.Reset(1, 0x1FF);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 10);
    const auto* bytes = static_cast<const unsigned char*>(list.GetBasePtr());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(bytes[i], 0xFF) << i;

    unsigned char c = 5;
    list.Add(&c);
    // The address in bytes is still good here, because Reset keeps the storage and the Add fitted
    // into it.
    list.Reset(0, 0);
    EXPECT_EQ(bytes[0], 5);  // left alone
}

TEST(QozList, CopiesAreDeepForValuesAndShallowForPointers)
{
    qozList empty(sizeof(int), -3);
    qozList emptyCopy(empty);
    EXPECT_EQ(emptyCopy.GetBasePtr(), nullptr);
    EXPECT_EQ(emptyCopy.Count(), 0);
    // Without storage the copy still reports 10, the room that a negative step gives the first
    // Add.
    EXPECT_EQ(emptyCopy.Capacity(), 10);

    qozList values(sizeof(int), 10);
    for (int i = 0; i < 3; ++i) values.Add(&i);
    // Starts out in pointer mode; the assignment brings over the value mode along with the
    // elements.
    qozList copy;
    copy = values;
    EXPECT_FALSE(copy.IsPointerMode());
    EXPECT_NE(copy.GetBasePtr(), values.GetBasePtr());
    int changed = 42;
    values.Set(0, &changed);
    EXPECT_EQ(*static_cast<int*>(copy.Data(0)), 0);

    qozList pointers;
    pointers.Add(&changed);
    qozList pointerCopy(pointers);
    EXPECT_EQ(pointerCopy.Data(0), &changed);
}

TEST(QozList, QSortSortsValuesAndSkipsShortLists)
{
    qozList list(sizeof(int), 10);
    g_compareCalls = 0;
    // Lists of no elements and of one must return without calling the comparison, so the counter
    // stays 0.
    list.QSort(countingCompare);
    int one = 1;
    list.Add(&one);
    list.QSort(countingCompare);
    EXPECT_EQ(g_compareCalls, 0);
    for (int v : {9, -2, 5}) list.Add(&v);
    list.QSort(compareInts);
    const int* sorted = static_cast<const int*>(list.GetBasePtr());
    EXPECT_EQ(std::vector<int>(sorted, sorted + 4), (std::vector<int>{-2, 1, 5, 9}));
}

TEST(QozList, FailedGrowthKeepsTheListAndSetsTheErrorCode)
{
    GlobalClass state;
    // The failing Add reports its error code through this pointer. It is cleared again before
    // state goes out of scope.
    globals = &state;
    qozList list(sizeof(int), 2);
    // Two elements fill the first storage exactly, so the third Add has to reallocate and meets
    // the failing function.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(list.Add(&i), 1);
    SafeAllocator failing;
    failing.reallocate = [](void*, std::size_t) -> void* { return nullptr; };
    SafeSetAllocator(failing);
    int more = 2;
    EXPECT_EQ(list.Add(&more), 0);
    SafeSetAllocator(SafeAllocator{});
    globals = nullptr;
    EXPECT_EQ(state.errorCode, -100);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(*static_cast<int*>(list.Data(1)), 1);
    EXPECT_EQ(list.Add(&more), 1);  // memory is back: the list goes on
}
