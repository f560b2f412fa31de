// The pool of threads of the entity reader.
#include "entities/core/record_threads.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace entity_read {

namespace {

std::atomic<int> gLimit{0};

// Threads that wait for a batch, each taking the job of its own number.
// Never destroyed: a thread still waiting when the program ends is ended
// with it.
class Pool {
  public:
    // A pool of the parent, left behind by a fork, is kept reachable.
    Pool(pid_t owner, Pool* before) : m_owner(owner), m_before(before) {}
    pid_t Owner() const { return m_owner; }

    bool Run(int count, std::function<void(int)> job)
    {
        if (!grow(count - 1)) return false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_job = std::move(job);
            m_count = count;
            ++m_batch;
        }
        m_wake.notify_all();
        return true;
    }

  private:
    bool grow(int wanted)
    {
        while (static_cast<int>(m_threads.size()) < wanted) {
            const int number = static_cast<int>(m_threads.size()) + 1;
            try {
                m_threads.emplace_back([this, number] { serve(number); });
            } catch (const std::system_error&) {
                return false;
            }
        }
        return true;
    }

    void serve(int number)
    {
        unsigned long seen = 0;
        for (;;) {
            std::function<void(int)> job;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [&] { return m_batch != seen; });
                seen = m_batch;
                if (number >= m_count) continue;
                job = m_job;
            }
            job(number);
        }
    }

    const pid_t m_owner;
    [[maybe_unused]] Pool* const m_before;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::function<void(int)> m_job;
    int m_count = 0;
    unsigned long m_batch = 0;
    std::vector<std::thread> m_threads;
};

Pool* gPool = nullptr;

} // namespace

bool RunAside(int count, std::function<void(int)> job)
{
    if (count <= 1) return true;
    // A child of a fork has the pool's memory but none of its threads: it
    // makes a pool of its own.
    const pid_t self = getpid();
    if (gPool == nullptr || gPool->Owner() != self) gPool = new Pool(self, gPool);
    return gPool->Run(count, std::move(job));
}

void RunShared(int threads, std::size_t count, std::function<void(std::size_t)> work)
{
    // What the threads hold with the caller: the next number to take and
    // how many are done.
    struct Shared {
        std::function<void(std::size_t)> work;
        std::size_t count = 0;
        std::atomic<std::size_t> next{0};
        std::mutex mutex;
        std::condition_variable changed;
        std::size_t done = 0;

        void take()
        {
            for (;;) {
                const std::size_t k = next.fetch_add(1, std::memory_order_relaxed);
                if (k >= count) return;
                work(k);
                std::lock_guard<std::mutex> lock(mutex);
                if (++done == count) changed.notify_all();
            }
        }
    };
    std::shared_ptr<Shared> shared;
    try {
        shared = std::make_shared<Shared>();
    } catch (const std::bad_alloc&) {
        for (std::size_t k = 0; k < count; ++k) work(k);
        return;
    }
    shared->work = std::move(work);
    shared->count = count;
    const std::size_t helpers = std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), count);
    if (helpers > 1) RunAside(static_cast<int>(helpers), [shared](int) { shared->take(); });
    shared->take();
    std::unique_lock<std::mutex> lock(shared->mutex);
    shared->changed.wait(lock, [&] { return shared->done == shared->count; });
}

namespace {

// The cores of the machine. Asked once: the library reads a system file to
// answer.
int machineCores()
{
    static const int machine = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return machine;
}

// The cores the calling thread may run on: fewer than the machine's when
// the process is bound to some (taskset, a container's cpuset). Threads
// beyond them would only take turns with the reading thread on its cores.
int allowedCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return machineCores();
    const int allowed = CPU_COUNT(&set);
    return allowed > 0 ? std::min(allowed, machineCores()) : machineCores();
}

} // namespace

int MostReadThreads()
{
    int threads = std::min(allowedCores(), kMostReadThreads);
    const int limit = gLimit.load(std::memory_order_relaxed);
    if (limit > 0) threads = std::min(threads, limit);
    return threads;
}

int ThreadsForLoad(const char* loadavg, int most, int cores)
{
    // "0.52 0.48 0.40 3/812 40127": the running count ends at the slash.
    const char* slash = loadavg != nullptr ? std::strchr(loadavg, '/') : nullptr;
    if (slash == nullptr) return most;
    const char* digits = slash;
    while (digits > loadavg && digits[-1] >= '0' && digits[-1] <= '9') --digits;
    if (digits == slash) return most;
    const long running = std::strtol(digits, nullptr, 10);
    if (running < 1) return most;
    const long idle = static_cast<long>(cores) - running;
    return static_cast<int>(std::clamp<long>(1 + idle, 1, most));
}

int ReadThreads()
{
    const int most = MostReadThreads();
    if (most < 2 || gLimit.load(std::memory_order_relaxed) > 0) return most;
    const int cores = machineCores();
    char text[128];
    const int fd = open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return most;
    const ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    if (got <= 0) return most;
    text[got] = '\0';
    return ThreadsForLoad(text, most, cores);
}

int SetReadThreadLimit(int limit)
{
    return gLimit.exchange(std::max(0, limit), std::memory_order_relaxed);
}

} // namespace entity_read
