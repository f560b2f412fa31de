// The exact hidden-line scene as a job of the helper process kestro-hlr:
// the bodies go to it as binary streams over a socket, progress and the
// result in index form come back. The helper stays up between jobs and
// takes them one at a time; a cancel, a crash or a hang ends it by its pid,
// and the next job starts it anew. A job the cache can answer never reaches
// the helper.
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <string>
#include <thread>

#include "base/globals.h"
#include "kernel/helper_process.h"
#include "kernel/hidden_line_scene.h"
#include "kernel/occt_body.h"

namespace {

using Clock = std::chrono::steady_clock;

// The helper, started beside the program (or the test), else from the
// build tree. Hidden lines make and drop a great many small kernel objects,
// which the kernel's pooling allocator serves faster than the C heap it
// uses by default, and better after a big job has left the heap scattered;
// a MMGT_OPT of the user's own still wins.
#ifndef KESTRO_HLR_WORKER_PATH
#define KESTRO_HLR_WORKER_PATH nullptr
#endif
kernel::HelperProcess g_worker("kestro-hlr", "KESTRO_HLR_WORKER", KESTRO_HLR_WORKER_PATH, "MMGT_OPT=2");
// What the helper sent that the job in its hands has not taken yet.
std::string g_incoming;
// The shapes the running helper keeps, as far as we know (no shapes here).
kernel::HlrKeptShapes g_kept;
long g_streamsSent = 0;
int g_fault = 0;
double g_timeout = 300;

void stopWorker()
{
    g_worker.Stop();
    g_incoming.clear();
    g_kept.Clear();
}

bool startWorker()
{
    if (g_worker.Alive())
        return true;
    stopWorker();
    return g_worker.Start();
}

}  // namespace

struct HiddenLineJob {
    std::vector<BODY*> bodies;
    std::vector<uint64_t> hashes;
    uint64_t key = 0;
    short state = 0;  // 0 running, 1 done, -1 failed
    double progress = 0;
    // What the request is made of when the job is sent: the view, the
    // options, the shapes with the streams written so far, the test fault.
    HiddenLineView view;
    HiddenLineOptions options;
    std::vector<TopoDS_Shape> shapes;
    std::vector<std::string> streams;
    int fault = 0;
    bool sent = false;
    size_t resultLength = 0;  // once the result's header came
    kernel::HlrIndexResult result;
    bool haveResult = false;
    Clock::time_point lastNews;
    std::string failure;  // why it failed
};

namespace {

// The helper answers one job at a time, in the order they were sent, over
// one stream: the jobs wait here in the order they were started, and only
// the first is sent, once the one before it has its answer. What the helper
// sends is then always the first job's, whichever job is polled, and a
// cancel that ends the helper loses no other job's answer: the next job
// goes to a new helper.
std::deque<HiddenLineJob*> g_queue;

void dropInput(HiddenLineJob* job)
{
    job->shapes.clear();
    job->streams.clear();
    job->streams.shrink_to_fit();
}

void settleFromCache(HiddenLineJob* job, const kernel::CacheEntry* hit)
{
    job->result = hit->result;
    job->haveResult = true;
    job->state = 1;
    job->progress = 1;
    dropInput(job);
}

// The request for the helper now running ("J length fault" and the job's
// bytes): a shape it keeps goes as its hash, any other as its stream.
std::string requestOf(HiddenLineJob* job)
{
    std::vector<kernel::HlrJobShape> shapes(job->shapes.size());
    for (size_t i = 0; i < shapes.size(); i++) {
        kernel::HlrJobShape& s = shapes[i];
        s.hash = job->hashes[i];
        s.null = job->shapes[i].IsNull();
        if (s.null)
            continue;
        s.kept = g_kept.Find(s.hash) != nullptr;
        if (s.kept)
            continue;
        s.stream = job->streams[i].empty() ? kernel::hlrWriteShape(job->shapes[i]) : std::move(job->streams[i]);
        g_kept.Keep(s.hash, TopoDS_Shape(), s.stream.size());
        g_streamsSent++;
    }
    std::string message = kernel::hlrWriteJob(job->view, job->options, shapes);
    return "J " + std::to_string(message.size()) + " " + std::to_string(job->fault) + "\n" + message;
}

// Sends the job to the helper, starting it when none runs: false when the
// helper cannot be started or takes nothing.
bool sendJob(HiddenLineJob* job)
{
    for (int attempt = 0; attempt < 2; attempt++) {
        if (!startWorker())
            return false;
        bool written = false;
        KERNEL_Bracket([&] {
            const std::string request = requestOf(job);
            written = g_worker.Send(request);
        });
        if (written) {
            job->sent = true;
            dropInput(job);
            job->lastNews = Clock::now();
            return true;
        }
        // A helper that ended between jobs: start it once more (it keeps
        // nothing, so every stream goes again).
        stopWorker();
    }
    return false;
}

void parseAnswer(HiddenLineJob* job);

// Reads what the helper sent for the job in its hands: progress lines
// "P phase done", then "R length" and the result's bytes, or "F reason".
void readWorker(HiddenLineJob* job)
{
    const size_t before = g_incoming.size();
    const bool ended = !g_worker.Receive(g_incoming);  // the helper closed its end
    if (g_incoming.size() > before)
        job->lastNews = Clock::now();
    parseAnswer(job);
    if (job->state == 0 && ended) {
        job->state = -1;
        job->failure = "the hidden-line helper ended";
        stopWorker();
    }
}

// Takes what the job's answer holds so far out of the helper's bytes.
void parseAnswer(HiddenLineJob* job)
{
    for (;;) {
        if (job->resultLength > 0) {
            if (g_incoming.size() < job->resultLength)
                return;
            // The answer is most often all that came: it is taken whole
            // rather than copied out, a copy that costs a large block of
            // the heap for every view.
            std::string bytes;
            if (g_incoming.size() == job->resultLength) {
                bytes.swap(g_incoming);
            } else {
                bytes = g_incoming.substr(0, job->resultLength);
                g_incoming.erase(0, job->resultLength);
            }
            if (kernel::hlrReadResult(bytes, job->result)) {
                job->state = 1;
                job->haveResult = true;
                job->progress = 1;
                kernel::hlrCachePut(job->key, job->hashes, job->result, true, false);
            } else {
                job->state = -1;
                job->failure = "the helper's answer could not be read";
                stopWorker();
            }
            return;
        }
        size_t eol = g_incoming.find('\n');
        if (eol == std::string::npos)
            return;
        std::string line = g_incoming.substr(0, eol);
        g_incoming.erase(0, eol + 1);
        if (line.size() > 2 && line[0] == 'P') {
            int phase = 0;
            double done = 0;
            if (std::sscanf(line.c_str() + 2, "%d %lf", &phase, &done) == 2 && phase >= 1 && phase <= 3)
                job->progress = ((phase - 1) + std::clamp(done, 0.0, 1.0)) / 3.0;
        } else if (line.size() > 2 && line[0] == 'R') {
            unsigned long long length = 0;
            if (std::sscanf(line.c_str() + 2, "%llu", &length) != 1 || length == 0 || length > (1ull << 34)) {
                job->state = -1;
                job->failure = "the helper's answer could not be read";
                stopWorker();
                return;
            }
            job->resultLength = static_cast<size_t>(length);
        } else if (!line.empty() && line[0] == 'F') {
            // The helper stays up: its scene failed, not it. What it keeps
            // is no longer counted on: the next job sends every stream.
            job->state = -1;
            job->failure = line.size() > 2 ? line.substr(2) : "the kernel failed";
            g_kept.Clear();
            return;
        }
    }
}

// Moves the queue on: the first job is sent when it has not been, what the
// helper sent is read for it, and when it ends the next one follows.
void pump()
{
    while (!g_queue.empty()) {
        HiddenLineJob* first = g_queue.front();
        if (!first->sent) {
            // A job of the same scene as one answered meanwhile.
            if (const kernel::CacheEntry* hit = kernel::hlrCacheFind(first->key))
                settleFromCache(first, hit);
            else if (!sendJob(first)) {
                first->state = -1;
                first->failure = "the hidden-line helper could not be started";
            }
        }
        if (first->state == 0) {
            // A helper that ended is read to its end before it is let go.
            const bool alive = g_worker.Pid() > 0 && waitpid(g_worker.Pid(), nullptr, WNOHANG) != g_worker.Pid();
            if (!alive)
                g_worker.Forget();
            readWorker(first);
            if (first->state == 0 && !alive) {
                first->state = -1;
                first->failure = "the hidden-line helper ended";
                stopWorker();
            }
            if (first->state == 0 && g_timeout > 0 &&
                std::chrono::duration<double>(Clock::now() - first->lastNews).count() > g_timeout) {
                first->state = -1;  // hung
                first->failure = "the hidden-line helper stopped answering";
                stopWorker();
            }
        }
        if (first->state == 0)
            return;
        g_queue.pop_front();
    }
}

}  // namespace

HiddenLineJob* GEI_HiddenLineJobStart(const std::vector<BODY*>& bodies, const HiddenLineView& view,
                                      const HiddenLineOptions& options)
{
    auto job = std::make_unique<HiddenLineJob>();
    job->bodies = bodies;
    std::vector<TopoDS_Shape> shapes;
    std::vector<std::string> streams;
    outcome r = KERNEL_Bracket([&] { kernel::hlrInput(bodies, shapes, &streams, job->hashes); });
    bool any = false;
    for (const TopoDS_Shape& s : shapes)
        any = any || !s.IsNull();
    if (!r.ok() || !any) {
        job->state = -1;
        return job.release();
    }
    job->key = kernel::hlrKey(job->hashes, view, options, true);
    if (const kernel::CacheEntry* hit = kernel::hlrCacheFind(job->key)) {
        settleFromCache(job.get(), hit);
        return job.release();
    }
    job->view = view;
    job->options = options;
    job->shapes = std::move(shapes);
    job->streams = std::move(streams);
    job->fault = g_fault;
    if (g_fault != 3)
        g_fault = 0;
    g_queue.push_back(job.get());
    pump();
    return job.release();
}

short GEI_HiddenLineJobPoll(HiddenLineJob* job, double* progress)
{
    if (job == nullptr)
        return -1;
    if (job->state == 0)
        pump();
    if (progress != nullptr)
        *progress = job->progress;
    return job->state;
}

void GEI_HiddenLineJobCancel(HiddenLineJob* job)
{
    if (job == nullptr || job->state != 0)
        return;
    auto it = std::find(g_queue.begin(), g_queue.end(), job);
    if (it != g_queue.end()) {
        // The job in the helper's hands ends with the helper; one still
        // waiting only leaves the queue.
        if (job->sent)
            stopWorker();
        g_queue.erase(it);
    }
    job->state = -1;
}

const char* GEI_HiddenLineJobFailure(HiddenLineJob* job)
{
    return job != nullptr && job->state == -1 ? job->failure.c_str() : "";
}

short GEI_HiddenLineJobResult(HiddenLineJob* job, HiddenLineResult* out)
{
    if (job == nullptr || out == nullptr || job->state != 1 || !job->haveResult)
        return 0;
    short ok = kernel::hlrToHandles(job->bodies, job->result, true, false, out);
    return ok;
}

short GEI_HiddenLineJobWait(HiddenLineJob* job)
{
    if (job == nullptr)
        return 0;
    for (;;) {
        short state = GEI_HiddenLineJobPoll(job, nullptr);
        if (state != 0)
            return state == 1 ? 1 : 0;
        // The kernel's check asks the keyboard at every 75th call, a pace
        // set for steps of 2 ms: each wait of 10 ms counts as five of them,
        // so that an Escape is seen as soon as before. The longer wait (the
        // helper's answer ends it at once) spares the helper, which often
        // shares the core, a wake-up of ours every 2 ms.
        for (int step = 0; step < 5; step++)
            ACISCheckInterrupt("hidden lines");
        if (KERNEL_UserAborted()) {
            GEI_HiddenLineJobCancel(job);
            return 0;
        }
        g_worker.Wait(10);
    }
}

void GEI_HiddenLineJobFree(HiddenLineJob* job)
{
    if (job != nullptr && job->state == 0)
        GEI_HiddenLineJobCancel(job);
    delete job;
}

HiddenLineCacheStats KERNEL_HiddenLineCacheStats()
{
    HiddenLineCacheStats s;
    s.entries = kernel::hlrCacheEntries();
    s.bytes = kernel::hlrCacheBytes();
    s.hits = kernel::hlrCacheHits();
    s.workerStarts = g_worker.Starts();
    s.streamsSent = g_streamsSent;
    return s;
}

void KERNEL_HiddenLineWorkerFault(int fault) { g_fault = fault; }
void KERNEL_HiddenLineWorkerTimeout(double seconds) { g_timeout = seconds; }
long KERNEL_HiddenLineWorkerPid() { return g_worker.Alive() ? g_worker.Pid() : 0; }
