// Room on the C library's heap for a bulk build of many small blocks (a
// drawing read into the document), grown at once, so that the build's blocks
// are carved in order from one free block instead of growing the heap's top
// step by step. The room is only address space until used (it takes small
// pages as it is touched); what the build leaves unused goes back to the
// system when the reserve ends.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

class HeapReserve {
public:
    // Reserves about `bytes` (rounded up to whole pieces of some 30 MiB, at
    // most a quarter of the machine's memory). Nothing is reserved for 0 or
    // where the heap cannot be grown so (another C library, or the mapping
    // threshold fixed by the program): blocks then come as they always do.
    explicit HeapReserve(std::size_t bytes);
    ~HeapReserve();
    HeapReserve(const HeapReserve&) = delete;
    HeapReserve& operator=(const HeapReserve&) = delete;

    // The bytes reserved, 0 for none.
    std::size_t bytes() const { return bytes_; }
    // Whether a block lies in the reserved room.
    bool holds(const void* block) const;

    // The bytes of one piece of the room.
    static std::size_t pieceBytes();
    // The largest reserve, for a machine of `physicalBytes` of memory.
    static std::size_t limitFor(std::size_t physicalBytes);
    // Whether this build reserves at all (not under the address sanitizer,
    // only with the GNU C library).
    static bool available();
    // Whether a reserve holds room now: a bulk build runs.
    static bool active();

private:
    // The highest piece stays allocated until the end, so that the free
    // room below it is not handed back to the system while the build runs.
    void* plug_ = nullptr;
    // The room's pieces, those that follow one another joined.
    std::vector<std::pair<const unsigned char*, const unsigned char*>> spans_;
    std::size_t bytes_ = 0;
};
