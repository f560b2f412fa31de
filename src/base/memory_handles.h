// Memory handles (blocks that know their size, for pictures and file
// images), the two-part emergency reserve, and the memory figure.
#pragma once

#include <cstddef>

using MemHandle = void*;

// Sets up the safe allocator (reserving 250,000 bytes) and returns the
// memory figure.
unsigned long long SYS_InitMemory();
void SYS_ReserveMemory(long size);
void SYS_FreeReserve();
bool SYS_HasReserve();
// The memory figure: the memory the system can still give us
// (MemAvailable); the physical memory size goes to `physical` when given.
unsigned long long SYS_CheckMem(unsigned long* physical);
short SYS_CompactMem();

// Kind 23456 asks for temporary memory first, any other kind for the
// application heap first. Null after one beep when neither can give it.
MemHandle SYS_CreateLockedHandle(long size, long kind);
// Resizes; null (the handle unchanged) on failure or for a null handle.
MemHandle SYS_GrowHandle(MemHandle handle, long size);
short SYS_FreeLockedHandle(MemHandle handle);
void* SYS_GetPtrFromHandle(MemHandle handle);
long SYS_HandleSize(MemHandle handle);

// Where the memory figure comes from; tests put in a meter of their own.
// Null restores the system's.
struct MemoryMeter {
    unsigned long long (*available)() = nullptr;
    unsigned long long (*physical)() = nullptr;
};
void SYS_SetMemoryMeter(const MemoryMeter& meter);
