// Raw memory blocks that never crash the program: a failed allocation sets
// the process error code to -100 and returns null. Around them, the
// low-memory watch of every main-loop turn, with an emergency reserve that is
// given back when memory is nearly gone.
#pragma once

#include <cstddef>
#include <cstdint>

// Blocks are at least 16 bytes. The tag is the caller's marker.
void* SafeMalloc(long size, long tag);
void* SafeRealloc(long* block, long size, long tag);
void SafeFree(long* block);
// 1 for a block; for null, gives the reserve back so that the next check
// warns, and returns 0.
short SafeCheckPtr(long* block, const char* label);
void SafeInitMalloc();
void SafeLowMemoryCheck(short show);
// 2 after a reported failure, 1 after the low-memory warning, else 0.
short SafeMemError();

// The allocator behind the safe functions; tests put one in that fails on
// demand. Null functions restore the standard allocator.
struct SafeAllocator {
    void* (*allocate)(std::size_t size) = nullptr;
    void* (*reallocate)(void* block, std::size_t size) = nullptr;
};
void SafeSetAllocator(const SafeAllocator& allocator);
// The allocator itself, without the error code: for the memory handles.
void* SafeRawAllocate(std::size_t size);
void* SafeRawReallocate(void* block, std::size_t size);

// The state of the watch, for the status display and for tests.
struct SafeMemoryState {
    uint32_t compactMem;   // the low-water mark in bytes
    uint32_t freeMemory;   // free memory at the last check
    uint8_t noMemWarning;  // 2 after a failure reported through SafeCheckPtr
    uint8_t lowMemWarning; // 1 once the warning was given
};
SafeMemoryState SafeGetMemoryState();
// Back to the state before SafeInitMalloc (tests).
void SafeResetMemoryState();
