// The heap reserve. With the GNU C library, blocks below the mapping
// threshold come from the heap's top, which grows a page at a time as
// they are touched; a freed mapped block of up to 32 MiB raises that
// threshold to its size. So one such block is taken and freed first, and
// the room is then taken as pieces below the new threshold, which come from
// the heap. All but the highest are freed: they join into one free block,
// which the small blocks of the build are carved from in order. The highest, one piece more than asked,
// stays taken, so that the free block does not join the top and go back to
// the system before it is used; only its header is touched.
#include "base/heap_reserve.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__) && defined(__linux__)
#include <unistd.h>
#define KESTRO_HEAP_RESERVE 1
#else
#define KESTRO_HEAP_RESERVE 0
#endif

// Under the address sanitizer, the heap is the sanitizer's.
#if defined(__SANITIZE_ADDRESS__)
#undef KESTRO_HEAP_RESERVE
#define KESTRO_HEAP_RESERVE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#undef KESTRO_HEAP_RESERVE
#define KESTRO_HEAP_RESERVE 0
#endif
#endif

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kPiece = 30 * kMiB;
// Above a piece and below the 32 MiB the threshold rises to at most.
constexpr std::size_t kRaiser = 31 * kMiB;
constexpr std::size_t kMostBytes = std::size_t{4} << 30;

// The reserves holding room.
std::atomic<int> gActive{0};

#if KESTRO_HEAP_RESERVE
std::size_t physicalBytes()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long size = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? std::size_t(pages) * std::size_t(size) : 0;
}

#endif

}  // namespace

std::size_t HeapReserve::pieceBytes() { return kPiece; }

bool HeapReserve::available() { return KESTRO_HEAP_RESERVE != 0; }

bool HeapReserve::active() { return gActive.load(std::memory_order_relaxed) > 0; }

std::size_t HeapReserve::limitFor(std::size_t physical) { return std::min(physical / 4, kMostBytes); }

HeapReserve::HeapReserve(std::size_t bytes)
{
#if KESTRO_HEAP_RESERVE
    bytes = std::min(bytes, limitFor(physicalBytes()));
    if (bytes == 0) return;
    const std::size_t count = (bytes + kPiece - 1) / kPiece;
    std::vector<unsigned char*> pieces;
    pieces.reserve(count + 1);
    // Through a volatile pointer, which keeps the compiler from leaving out
    // a block that is freed unused.
    void* volatile raiser = std::malloc(kRaiser);
    std::free(raiser);
    // One piece more, the plug: only its header is ever touched.
    for (std::size_t k = 0; k <= count; ++k) {
        auto* p = static_cast<unsigned char*>(std::malloc(kPiece));
        if (p == nullptr) break;
        // A mapped piece (the threshold stayed where it was) is no room on
        // the heap: it would go back to the system when freed.
        if (static_cast<void*>(p) >= ::sbrk(0)) {
            std::free(p);
            break;
        }
        pieces.push_back(p);
    }
    std::sort(pieces.begin(), pieces.end());
    if (pieces.size() < 2) {
        for (unsigned char* p : pieces) std::free(p);
        return;
    }
    plug_ = pieces.back();
    pieces.pop_back();
    // Pieces one after the other are kept as one span. The room asks for no
    // huge pages: their first touch clears 2 MB at a time, and on a busy
    // machine waits for the system to gather them, longer than the small
    // pages' faults take.
    const unsigned char* run = pieces.front();
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const unsigned char* end = pieces[k] + kPiece;
        const bool joined = k + 1 < pieces.size() &&
                            reinterpret_cast<std::uintptr_t>(pieces[k + 1]) - reinterpret_cast<std::uintptr_t>(end) <= 64;
        if (!joined) {
            spans_.emplace_back(run, end);
            if (k + 1 < pieces.size()) run = pieces[k + 1];
        }
    }
    bytes_ = pieces.size() * kPiece;
    for (unsigned char* p : pieces) std::free(p);
    gActive.fetch_add(1, std::memory_order_relaxed);
#else
    (void)bytes;
#endif
}

HeapReserve::~HeapReserve()
{
    if (bytes_ != 0) gActive.fetch_sub(1, std::memory_order_relaxed);
    std::free(plug_);
}

bool HeapReserve::holds(const void* block) const
{
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    for (const auto& [from, to] : spans_)
        if (at >= reinterpret_cast<std::uintptr_t>(from) && at < reinterpret_cast<std::uintptr_t>(to)) return true;
    return false;
}
