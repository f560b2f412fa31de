// The reader's pool of threads: work shared among its threads runs each
// number once and is done when the call returns.
#include "entities/core/record_threads.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(RecordThreadsTest, SharedWorkRunsEachNumberOnceAndIsDoneOnReturn)
{
    struct Case {
        int threads;
        std::size_t count;
    };
    constexpr Case kCases[] = {{1, 0}, {1, 5}, {2, 1}, {2, 100}, {8, 3}, {8, 1000}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.count << " numbers");
        // Again and again, so that a thread that comes late to one call
        // meets the next.
        for (int round = 0; round < 50; ++round) {
            std::vector<std::atomic<int>> runs(c.count);
            std::mutex mutex;
            std::set<std::thread::id> threads;
            entity_read::RunShared(c.threads, c.count, [&](std::size_t k) {
                runs[k].fetch_add(1, std::memory_order_relaxed);
                std::lock_guard<std::mutex> lock(mutex);
                threads.insert(std::this_thread::get_id());
            });
            for (std::size_t k = 0; k < c.count; ++k) ASSERT_EQ(runs[k].load(), 1) << "number " << k;
            EXPECT_LE(threads.size(), static_cast<std::size_t>(c.threads));
        }
    }
}

// A batch of jobs that each must run after shared work runs every one of
// them, however late the pool's threads came to the shared work.
TEST(RecordThreadsTest, JobsAfterSharedWorkAllRun)
{
    for (int round = 0; round < 50; ++round) {
        entity_read::RunShared(4, 2, [](std::size_t) {});
        std::atomic<int> ran{0};
        std::atomic<int> returned{0};
        const int count = 4;
        if (!entity_read::RunAside(count, [&](int) {
                ran.fetch_add(1);
                returned.fetch_add(1);
            }))
            GTEST_SKIP() << "no threads here";
        while (returned.load() < count - 1) std::this_thread::yield();
        EXPECT_EQ(ran.load(), count - 1);
    }
}

// A read takes the calling thread and one more a core that nothing runs
// on, as the system's count of running threads tells (the caller among
// them); a limit set is taken as asked whatever the load.
TEST(RecordThreadsTest, AReadTakesOnlyTheIdleCores)
{
    struct Case {
        const char* loadavg;
        int most;
        int cores;
        int threads;
    };
    constexpr Case kCases[] = {
        {"0.02 0.10 0.08 1/402 1234\n", 8, 15, 8},   // only the caller runs
        {"3.50 3.10 2.90 4/402 1234\n", 8, 8, 5},    // three others on eight cores
        {"9.00 9.00 9.00 8/402 1234\n", 8, 8, 1},    // every core taken
        {"36.46 27.16 18.78 37/394 22522\n", 8, 15, 1},  // more ready than cores
        {"0.00 0.00 0.00 2/10 7", 1, 15, 1},         // one thread at most
        {"", 8, 15, 8},                              // nothing told: as many as may be
        {"0.00 0.00 0.00 /10 7", 8, 15, 8},
        {"0.00 0.00 0.00 0/10 7", 8, 15, 8},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.loadavg);
        EXPECT_EQ(entity_read::ThreadsForLoad(c.loadavg, c.most, c.cores), c.threads);
    }
    EXPECT_EQ(entity_read::ThreadsForLoad(nullptr, 4, 15), 4);
    const int before = entity_read::SetReadThreadLimit(2);
    EXPECT_EQ(entity_read::ReadThreads(), std::min(2, entity_read::MostReadThreads()));
    entity_read::SetReadThreadLimit(before);
    EXPECT_GE(entity_read::ReadThreads(), 1);
    EXPECT_LE(entity_read::ReadThreads(), entity_read::MostReadThreads());
}

// A thread bound to some cores reads with no more threads than those
// cores: more would only take turns with it.
TEST(RecordThreadsTest, AReadBoundToOneCoreStaysOnItsThread)
{
    cpu_set_t before;
    CPU_ZERO(&before);
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    int first = 0;
    while (first < CPU_SETSIZE && !CPU_ISSET(first, &before)) ++first;
    ASSERT_LT(first, CPU_SETSIZE);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int most = entity_read::MostReadThreads();
    const int now = entity_read::ReadThreads();
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(most, 1);
    EXPECT_EQ(now, 1);
    EXPECT_EQ(entity_read::MostReadThreads(), std::min(CPU_COUNT(&before), entity_read::kMostReadThreads));
}

}  // namespace
