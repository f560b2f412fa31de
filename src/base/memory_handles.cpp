// Memory handles, the emergency reserve and the memory figure.
#include "base/memory_handles.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <unistd.h>

#include "base/safe_memory.h"
#include "base/upcalls.h"

namespace {

// A handle is a block that carries its size in front of the data.
struct HandleBlock {
    long size;
    alignas(std::max_align_t) unsigned char data[1];
};
constexpr std::size_t kHeader = offsetof(HandleBlock, data);

HandleBlock* block(MemHandle handle) { return static_cast<HandleBlock*>(handle); }

void* g_reserveHeap = nullptr;
void* g_reserveTemporary = nullptr;
unsigned long long g_figure = 0;
MemoryMeter g_meter;

// "MemAvailable:  123456 kB" of /proc/meminfo, in bytes; 0 when unreadable.
unsigned long long readMemAvailable()
{
    std::FILE* info = std::fopen("/proc/meminfo", "r");
    if (!info) return 0;
    char line[256];
    unsigned long long kib = 0;
    while (std::fgets(line, sizeof line, info)) {
        if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1) break;
    }
    std::fclose(info);
    return kib * 1024;
}

unsigned long long readPhysical()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0 ? static_cast<unsigned long long>(pages) * pageSize : 0;
}

// A reserve block whose pages are really taken, so that giving it back frees
// memory the system can hand out again.
void* takeBlock(long size)
{
    void* taken = SafeRawAllocate(static_cast<std::size_t>(size));
    if (taken) std::memset(taken, 0, static_cast<std::size_t>(size));
    return taken;
}

HandleBlock* newBlock(long size)
{
    auto* made = static_cast<HandleBlock*>(SafeRawAllocate(kHeader + static_cast<std::size_t>(size)));
    if (made) made->size = size;
    return made;
}

}  // namespace

unsigned long long SYS_InitMemory()
{
    SafeInitMalloc();
    return SYS_CheckMem(nullptr);
}

void SYS_ReserveMemory(long size)
{
    if (size <= 0) return;
    if (!g_reserveHeap) g_reserveHeap = takeBlock(size);
    if (!g_reserveTemporary) g_reserveTemporary = takeBlock(size);
}

void SYS_FreeReserve()
{
    const bool hadTemporary = g_reserveTemporary != nullptr;
    SafeFree(static_cast<long*>(g_reserveHeap));
    SafeFree(static_cast<long*>(g_reserveTemporary));
    g_reserveHeap = g_reserveTemporary = nullptr;
    if (hadTemporary) SYS_CheckMem(nullptr);
}

bool SYS_HasReserve() { return g_reserveHeap || g_reserveTemporary; }

unsigned long long SYS_CheckMem(unsigned long* physical)
{
    if (physical) *physical = static_cast<unsigned long>(g_meter.physical ? g_meter.physical() : readPhysical());
    g_figure = g_meter.available ? g_meter.available() : readMemAvailable();
    return g_figure;
}

short SYS_CompactMem()
{
    // malloc has no movable blocks to compact; nothing to do.
    return 1;
}

// The application heap and temporary memory are both the process heap here,
// so the kind changes nothing: the first try is the preferred heap, the
// second the fallback.
MemHandle SYS_CreateLockedHandle(long size, long)
{
    if (size < 0) return nullptr;
    HandleBlock* made = newBlock(size);
    if (!made) made = newBlock(size);
    if (!made) {
        SYS_FreeReserve();
        if (BASE_Upcalls().beep) BASE_Upcalls().beep(7);
        return nullptr;
    }
    return made;
}

MemHandle SYS_GrowHandle(MemHandle handle, long size)
{
    if (!handle || size < 0) return nullptr;
    auto* grown = static_cast<HandleBlock*>(SafeRawReallocate(handle, kHeader + static_cast<std::size_t>(size)));
    if (!grown) return nullptr;
    grown->size = size;
    return grown;
}

short SYS_FreeLockedHandle(MemHandle handle)
{
    SafeFree(static_cast<long*>(handle));
    return 1;
}

void* SYS_GetPtrFromHandle(MemHandle handle) { return handle ? block(handle)->data : nullptr; }

long SYS_HandleSize(MemHandle handle) { return handle ? block(handle)->size : 0; }

void SYS_SetMemoryMeter(const MemoryMeter& meter) { g_meter = meter; }
