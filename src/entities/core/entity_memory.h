// Memory for entities and their extents records: slabs of 2 MB, each holding
// blocks of one size (a multiple of 64 bytes, each starting a cache line),
// handed out in order and taken back for reuse. Entities made one after
// another so lie one after another, with no allocator headers between them,
// and each one's first line holds what walks of the whole document read.
// The slabs ask for no huge pages: a first read into fresh memory would wait
// on the system clearing and gathering them. Under the address sanitizer
// blocks come from the heap, so that a block used after it was freed is
// still caught.
#pragma once

#include <cstddef>

// A block of at least `size` bytes aligned to 64; null when out of memory.
void* ENT_AllocateBlock(std::size_t size) noexcept;
// The bytes a block of ENT_AllocateBlock(size) holds, all of them the
// caller's: `size` rounded up to the cache line.
std::size_t ENT_BlockBytes(std::size_t size) noexcept;
// Gives back a block of ENT_AllocateBlock; null is ignored.
void ENT_FreeBlock(void* block) noexcept;

// The slabs' span and the header at the start of each: a block of a slab
// lies at the slab's address (its own rounded down to kEntSlabBytes) plus
// kEntSlabHeaderBytes plus a whole number of blocks.
inline constexpr std::size_t kEntSlabBytes = std::size_t{2} << 20;
inline constexpr std::size_t kEntSlabHeaderBytes = 64;
// The size of the blocks of the slab at `slab` (a multiple of
// kEntSlabBytes), or 0 when no slab of blocks lies there (a block of its
// own, the heap, anything else); asked of the allocator, without reading
// the memory at `slab`. A slab, once made, holds blocks of its size for
// the rest of the run.
std::size_t ENT_SlabBlockSize(const void* slab) noexcept;
// Whether blocks come from the slabs (a block given back is the next one of
// its size handed out); false under the address sanitizer, whose heap holds
// freed blocks back.
bool ENT_BlocksFromSlabs() noexcept;

// While one lives on a thread, the thread takes the blocks of each size in
// runs of several under one hold of the allocator's lock, instead of one at
// a time: for threads that make many entities at once beside others. The
// blocks of a run not handed out go back when it ends. Blocks given back
// during a run go back in groups, under one hold of the lock for each, the
// last group when the run ends. (Runs do not nest: an inner one does
// nothing.) A run and a group are kEntBlockRunBlocks blocks.
inline constexpr std::size_t kEntBlockRunBlocks = 1024;
class ENT_BlockRun {
public:
    ENT_BlockRun();
    ~ENT_BlockRun();
    ENT_BlockRun(const ENT_BlockRun&) = delete;
    ENT_BlockRun& operator=(const ENT_BlockRun&) = delete;

private:
    void* m_cache = nullptr;
};
