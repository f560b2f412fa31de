// Safe allocation and the low-memory watch.
#include "base/safe_memory.h"

#include <cstdlib>

#include "base/globals.h"
#include "base/memory_handles.h"
#include "base/upcalls.h"

namespace {

constexpr long kMinimumBlock = 16;
constexpr long kReserveBytes = 250000;
constexpr uint32_t kWarningBytes = 150000;

uint32_t _compactMem = 0;
uint32_t _freeMemory = 0;
uint8_t _NoMemWarning = 0;
uint8_t _LowMemWarning = 0;

SafeAllocator g_allocator;

// Raises zero and negative sizes to 16 as well, so a request for 0 bytes cannot come back as a
// null that would be taken for a failure.
std::size_t blockSize(long size) { return static_cast<std::size_t>(size < kMinimumBlock ? kMinimumBlock : size); }

// The process globals may not exist yet; the null result then is the only sign of failure.
void* failed()
{
    if (globals) globals->errorCode = -100;
    return nullptr;
}

// 15% of the measured bytes, through single precision as the figure always was.
uint32_t fifteenPercent(uint32_t bytes)
{
    // The fraction is cut off: 1,000,000 bytes give 150,000.
    return static_cast<uint32_t>(static_cast<double>(static_cast<float>(bytes)) * 0.15);
}

// The figure is 64-bit on this machine; the watch compares 32-bit counts, so
// anything above 4 GiB counts as 4 GiB.
uint32_t memoryFigure()
{
    const unsigned long long figure = SYS_CheckMem(nullptr);
    return figure > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(figure);
}

}  // namespace

void* SafeRawAllocate(std::size_t size)
{
    return g_allocator.allocate ? g_allocator.allocate(size) : std::malloc(size);
}

void* SafeRawReallocate(void* block, std::size_t size)
{
    return g_allocator.reallocate ? g_allocator.reallocate(block, size) : std::realloc(block, size);
}

void* SafeMalloc(long size, long)
{
    void* block = SafeRawAllocate(blockSize(size));
    return block ? block : failed();
}

// On failure the old block stays valid and still belongs to the caller, who must not overwrite the
// only pointer to it with the null result.
void* SafeRealloc(long* block, long size, long)
{
    void* grown = SafeRawReallocate(block, blockSize(size));
    return grown ? grown : failed();
}

// Blocks go to the standard free whichever allocator is set, so a replacement must return blocks
// that free accepts.
void SafeFree(long* block) { std::free(block); }

short SafeCheckPtr(long* block, const char*)
{
    if (block) return 1;
    SYS_FreeReserve();
    // The value 2 makes the next SafeLowMemoryCheck take its warning branch whatever the memory
    // figure says.
    _NoMemWarning = 2;
    return 0;
}

void SafeInitMalloc()
{
    SYS_ReserveMemory(kReserveBytes);
    // The reserve is taken before the measurement, so the mark starts from the figure found with
    // the reserve already held.
    _compactMem = fifteenPercent(memoryFigure());
}

void SafeLowMemoryCheck(short show)
{
    _freeMemory = memoryFigure();
    // Each compaction lowers the mark to 15% of the current figure, so that it isn't repeated
    // every turn: with a mark of 150,000 and 140,000 free, the next mark is 21,000.
    if (_freeMemory < _compactMem) {
        SYS_CompactMem();
        _compactMem = fifteenPercent(_freeMemory);
    }
    if (_freeMemory < kWarningBytes || _NoMemWarning == 2) {
        // The flag stays set until the state is reset, so the dialog appears once. The reserve is
        // given back first, which leaves the dialog memory to work with.
        if (_LowMemWarning == 0) {
            SYS_FreeReserve();
            if (BASE_Upcalls().lowMemoryDialog) BASE_Upcalls().lowMemoryDialog();
        }
        _LowMemWarning = 1;
    }
    if (show == 1 && BASE_Upcalls().showFreeMemory) BASE_Upcalls().showFreeMemory();
}

short SafeMemError() { return _NoMemWarning ? _NoMemWarning : _LowMemWarning; }

void SafeSetAllocator(const SafeAllocator& allocator) { g_allocator = allocator; }

SafeMemoryState SafeGetMemoryState() { return {_compactMem, _freeMemory, _NoMemWarning, _LowMemWarning}; }

void SafeResetMemoryState()
{
    _compactMem = 0;
    _freeMemory = 0;
    _NoMemWarning = 0;
    _LowMemWarning = 0;
}
