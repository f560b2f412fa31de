// The slabs of entity memory.
#include "entities/core/entity_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

// Under the address sanitizer blocks come from the heap.
#if defined(__SANITIZE_ADDRESS__)
#define KESTRO_ENTITY_SLABS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRO_ENTITY_SLABS 0
#endif
#endif
#ifndef KESTRO_ENTITY_SLABS
#define KESTRO_ENTITY_SLABS 1
#endif

namespace {

constexpr std::size_t kSlab = kEntSlabBytes;
constexpr std::size_t kLine = 64;
// A slab's first line holds its header; blocks follow.
constexpr std::size_t kHeader = kEntSlabHeaderBytes;
static_assert(kHeader == kLine);
// Larger blocks get a region of their own, given back when freed.
constexpr std::size_t kLargestShared = 64 * 1024;

std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

struct SlabHeader {
    // The size of the slab's blocks; 0 for a region holding one block.
    std::size_t blockSize;
    // The bytes of a region of one block.
    std::size_t regionBytes;
};

struct FreeBlock {
    FreeBlock* next;
};

// `bytes` (a multiple of the slab size) at an address that is a multiple of
// the slab size, so that a block's slab is its address rounded down.
unsigned char* mapAligned(std::size_t bytes)
{
    const std::size_t span = bytes + kSlab;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto at = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t start = (at + kSlab - 1) & ~(kSlab - 1);
    const std::size_t head = start - at;
    const std::size_t tail = span - head - bytes;
    if (head != 0) munmap(raw, head);
    if (tail != 0) munmap(reinterpret_cast<void*>(start + bytes), tail);
    return reinterpret_cast<unsigned char*>(start);
}

// Asks for the lines of a block that a constructor writes first.
void prefetchBlock(const void* block, std::size_t blockSize)
{
    constexpr std::size_t kAheadBytes = 1024;
    const auto* p = static_cast<const char*>(block);
    const std::size_t bytes = blockSize < kAheadBytes ? blockSize : kAheadBytes;
    for (std::size_t at = 0; at < bytes; at += kLine) __builtin_prefetch(p + at, 1);
}

// The blocks a thread took ahead while it keeps a run (ENT_BlockRun), by
// size: handed out in the order they were taken. A run takes many at a
// time: while eight threads read a document beside each other, runs of 64
// held the slabs' lock so often that the waits went to the system (the
// reopen of 100,000 lines took 9.3-10.2 ms with them, 7.3-7.6 ms with these).
struct RunCache {
    static constexpr std::size_t kRun = kEntBlockRunBlocks;
    struct Blocks {
        std::size_t blockSize = 0;
        std::size_t at = 0;
        std::size_t count = 0;
        void* block[kRun];
    };
    std::vector<Blocks> sizes;
    // Blocks given back during the run, handed to the slabs under one hold
    // of the lock when there are enough of them and when the run ends.
    void* given[kRun];
    std::size_t givenCount = 0;
};
thread_local RunCache* tRun = nullptr;

class Slabs {
public:
    void* take(std::size_t size) noexcept
    {
        const std::size_t blockSize = size == 0 ? kLine : roundUp(size, kLine);
        if (blockSize > kLargestShared) return takeRegion(blockSize);
        if (RunCache* run = tRun) return takeFromRun(*run, blockSize);
        std::lock_guard<std::mutex> lock(m_mutex);
        return takeLocked(blockSize, true);
    }

    // Gives back the blocks a run took and did not hand out, and those
    // given back during it.
    void giveBackRun(RunCache& run) noexcept
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        giveRunLocked(run);
        for (RunCache::Blocks& blocks : run.sizes)
            for (std::size_t i = blocks.count; i > blocks.at; --i) giveLocked(blocks.block[i - 1], blocks.blockSize);
        run.sizes.clear();
    }

    std::size_t slabBlockSize(const void* slab) noexcept
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_slabSizes.find(reinterpret_cast<std::uintptr_t>(slab));
        return found != m_slabSizes.end() ? found->second : 0;
    }

    void give(void* block) noexcept
    {
        const SlabHeader header = *reinterpret_cast<const SlabHeader*>(slabOf(block));
        if (header.blockSize == 0) {
            munmap(slabOf(block), header.regionBytes);
            return;
        }
        if (RunCache* run = tRun) {
            run->given[run->givenCount++] = block;
            if (run->givenCount == RunCache::kRun) {
                std::lock_guard<std::mutex> lock(m_mutex);
                giveRunLocked(*run);
            }
            return;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        giveLocked(block, header.blockSize);
    }

private:
    static unsigned char* slabOf(void* block)
    {
        return reinterpret_cast<unsigned char*>(reinterpret_cast<std::uintptr_t>(block) & ~(kSlab - 1));
    }

    // The blocks the run holds as given back, in the order they were given.
    void giveRunLocked(RunCache& run) noexcept
    {
        for (std::size_t i = 0; i < run.givenCount; ++i)
            giveLocked(run.given[i], reinterpret_cast<const SlabHeader*>(slabOf(run.given[i]))->blockSize);
        run.givenCount = 0;
    }

    // A block of the size, with the lock held; `ahead` asks for the next
    // one's first lines when it comes from the blocks given back.
    void* takeLocked(std::size_t blockSize, bool ahead) noexcept
    {
        const std::size_t index = blockSize / kLine;
        if (m_sizes.size() <= index) {
            try {
                m_sizes.resize(index + 1);
            } catch (const std::bad_alloc&) {
                return nullptr;
            }
        }
        Size& s = m_sizes[index];
        if (!s.given.empty()) {
            void* b = s.given.back();
            s.given.pop_back();
            // The block the next call hands out, up to its first lines: the
            // caller is about to fill this one, and that one is likely cold
            // by now.
            if (ahead && !s.given.empty()) prefetchBlock(s.given.back(), blockSize);
            return b;
        }
        if (s.spare != nullptr) {
            FreeBlock* b = s.spare;
            s.spare = b->next;
            return b;
        }
        if (s.next == nullptr || s.next + blockSize > s.end) {
            unsigned char* slab = mapAligned(kSlab);
            if (slab == nullptr) return nullptr;
            // Small pages, asked for no huge ones: a huge page's first touch
            // clears all 2 MB of it, and where the system must first gather
            // free pages into one (it does so when asked, on a busy machine)
            // a document's first read into fresh memory waits on that for
            // longer than it reads.
            *reinterpret_cast<SlabHeader*>(slab) = SlabHeader{blockSize, kSlab};
            try {
                m_slabSizes.emplace(reinterpret_cast<std::uintptr_t>(slab), blockSize);
            } catch (const std::bad_alloc&) {
                // Unnoted, the slab is answered as none (ENT_SlabBlockSize).
            }
            s.next = slab + kHeader;
            s.end = slab + kSlab;
        }
        void* b = s.next;
        s.next += blockSize;
        return b;
    }

    void giveLocked(void* block, std::size_t blockSize) noexcept
    {
        Size& s = m_sizes[blockSize / kLine];
        try {
            s.given.push_back(block);
            return;
        } catch (const std::bad_alloc&) {
            // Without room for its address the block keeps it itself.
        }
        auto* b = static_cast<FreeBlock*>(block);
        b->next = s.spare;
        s.spare = b;
    }

    // A block from the thread's run, which takes the next several under
    // one hold of the lock when it is spent.
    void* takeFromRun(RunCache& run, std::size_t blockSize) noexcept
    {
        RunCache::Blocks* blocks = nullptr;
        for (RunCache::Blocks& b : run.sizes)
            if (b.blockSize == blockSize) blocks = &b;
        if (blocks == nullptr) {
            try {
                run.sizes.emplace_back();
            } catch (const std::bad_alloc&) {
                std::lock_guard<std::mutex> lock(m_mutex);
                return takeLocked(blockSize, true);
            }
            blocks = &run.sizes.back();
            blocks->blockSize = blockSize;
        }
        if (blocks->at == blocks->count) {
            blocks->at = 0;
            std::lock_guard<std::mutex> lock(m_mutex);
            blocks->count = takeRunLocked(blockSize, blocks->block, RunCache::kRun);
            if (blocks->count == 0) return nullptr;
        }
        // The block after it, up to its first lines, as take() does.
        if (blocks->at + 1 < blocks->count) prefetchBlock(blocks->block[blocks->at + 1], blockSize);
        return blocks->block[blocks->at++];
    }

    // Up to `wanted` blocks of the size into `out`, with the lock held, in
    // the order single takes would give them; how many there were room for.
    std::size_t takeRunLocked(std::size_t blockSize, void** out, std::size_t wanted) noexcept
    {
        std::size_t taken = 0;
        // The first take makes the size's entry and, when needed, a slab.
        void* first = takeLocked(blockSize, false);
        if (first == nullptr) return 0;
        out[taken++] = first;
        Size& s = m_sizes[blockSize / kLine];
        // Blocks given back, the last given first, all at once.
        const std::size_t fromGiven = std::min(wanted - taken, s.given.size());
        for (std::size_t i = 0; i < fromGiven; ++i) out[taken++] = s.given[s.given.size() - 1 - i];
        s.given.resize(s.given.size() - fromGiven);
        // Then the slab's unused end, as far as it goes without a new slab.
        if (s.given.empty() && s.spare == nullptr)
            while (taken < wanted && s.next != nullptr && s.next + blockSize <= s.end) {
                out[taken++] = s.next;
                s.next += blockSize;
            }
        while (taken < wanted) {
            void* b = takeLocked(blockSize, false);
            if (b == nullptr) break;
            out[taken++] = b;
        }
        return taken;
    }

    static void* takeRegion(std::size_t blockSize) noexcept
    {
        const std::size_t bytes = roundUp(blockSize + kHeader, kSlab);
        unsigned char* region = mapAligned(bytes);
        if (region == nullptr) return nullptr;
        *reinterpret_cast<SlabHeader*>(region) = SlabHeader{0, bytes};
        return region + kHeader;
    }

    // The blocks of one size: the current slab's unused end, and the blocks
    // given back (reused last given, first taken). Their addresses are kept
    // apart from them, so that taking one reads no cold block to find the
    // next (a document read after another was freed takes thousands in a
    // row); only when that list cannot grow does a block hold the link to
    // the next one itself.
    struct Size {
        unsigned char* next = nullptr;
        unsigned char* end = nullptr;
        std::vector<void*> given;
        FreeBlock* spare = nullptr;
    };
    std::mutex m_mutex;
    std::vector<Size> m_sizes;
    // Every slab of blocks made, by address: its block size.
    std::unordered_map<std::uintptr_t, std::size_t> m_slabSizes;
};

// Made on first use and never destroyed: entities of static objects freed
// late still find it.
Slabs& slabs()
{
    static Slabs* s = new Slabs;
    return *s;
}

}  // namespace

std::size_t ENT_BlockBytes(std::size_t size) noexcept { return size == 0 ? kLine : roundUp(size, kLine); }

void* ENT_AllocateBlock(std::size_t size) noexcept
{
    if (!KESTRO_ENTITY_SLABS) return std::aligned_alloc(kLine, roundUp(size == 0 ? 1 : size, kLine));
    return slabs().take(size);
}

bool ENT_BlocksFromSlabs() noexcept { return KESTRO_ENTITY_SLABS != 0; }

std::size_t ENT_SlabBlockSize(const void* slab) noexcept
{
    if (!KESTRO_ENTITY_SLABS) return 0;
    return slabs().slabBlockSize(slab);
}

void ENT_FreeBlock(void* block) noexcept
{
    if (block == nullptr) return;
    if (!KESTRO_ENTITY_SLABS) {
        std::free(block);
        return;
    }
    slabs().give(block);
}

ENT_BlockRun::ENT_BlockRun()
{
    if (!KESTRO_ENTITY_SLABS || tRun != nullptr) return;
    m_cache = new (std::nothrow) RunCache;
    tRun = static_cast<RunCache*>(m_cache);
}

ENT_BlockRun::~ENT_BlockRun()
{
    if (m_cache == nullptr) return;
    auto* run = static_cast<RunCache*>(m_cache);
    tRun = nullptr;
    slabs().giveBackRun(*run);
    delete run;
}
