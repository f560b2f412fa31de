// The few threads that read parts of a long entity block ahead of the
// calling thread: made when first wanted, kept for the program's life, and
// made again in a child process (a fork copies only the calling thread).
#pragma once

#include <cstddef>
#include <functional>

namespace entity_read {

// The most threads a read uses, the calling one included.
inline constexpr int kMostReadThreads = 8;

// Runs job(1) .. job(count - 1) on the pool's threads and returns at once;
// false (nothing run) when the threads cannot be had. Each job tells its end
// itself; the caller waits for every job before it runs the next batch. (A
// caller whose jobs share their work through what they hold may instead go
// on once the work is done: a job that has not begun when the next batch
// comes is then never run.)
bool RunAside(int count, std::function<void(int)> job);

// Runs work(0) .. work(count - 1), each once, on up to `threads` threads,
// the calling one included: each by whichever thread comes for it next, so
// that a thread that starts late finds the others have taken its share.
// Returns when every one is done (on the calling thread alone when the pool
// cannot be had), without waiting for a thread that came after all were
// taken: `work` may refer to the caller's objects (it is never called
// after the return), but must own none.
void RunShared(int threads, std::size_t count, std::function<void(std::size_t)> work);

// The most threads a read may use here, the calling one included: the cores
// the calling thread may run on (all the machine's unless the process is
// bound to some), at most kMostReadThreads, and at most the limit set.
int MostReadThreads();
// The threads a read takes now: with a limit set, MostReadThreads(); without
// one, no more than the calling thread and the cores idle at the moment (a
// thread of a read that waits for a core holds up the whole read: on a
// machine busy with other work, the read is quicker on its own thread).
int ReadThreads();
// Sets that limit (1: every read stays on the calling thread; 0: no limit
// but the machine's and its idle cores) and returns the one before.
int SetReadThreadLimit(int limit);
// Of `most` threads, those a read takes when the system's load reads
// `loadavg` (the text of /proc/loadavg, whose fourth field counts the
// threads running or ready to run, the caller among them): the caller and
// one a core no thread takes; all `most` when the text tells no count.
int ThreadsForLoad(const char* loadavg, int most, int cores);

} // namespace entity_read
