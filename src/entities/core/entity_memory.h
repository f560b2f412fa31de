// Memory for entities and their extents records: slabs of 2 MB, each holding
// blocks of one size (a multiple of 64 bytes, each starting a cache line),
// handed out in order and taken back for reuse. Entities made one after
// another so lie one after another, with no allocator headers between them,
// and each one's first line holds what walks of the whole document read;
// from its second slab on (from its first while a heap reserve holds room
// for a bulk build), a size asks for huge pages, so that reading a document
// of millions of entities does not also miss the address translation cache
// and fault in every 4 KiB page on its own. Under the address sanitizer blocks come from the heap,
// so that a block used after it was freed is still caught.
#pragma once

#include <cstddef>

// A block of at least `size` bytes aligned to 64; null when out of memory.
void* ENT_AllocateBlock(std::size_t size) noexcept;
// The bytes a block of ENT_AllocateBlock(size) holds, all of them the
// caller's: `size` rounded up to the cache line.
std::size_t ENT_BlockBytes(std::size_t size) noexcept;
// Gives back a block of ENT_AllocateBlock; null is ignored.
void ENT_FreeBlock(void* block) noexcept;
