// The growable list.
#include "base/qoz_list.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/safe_memory.h"

namespace {
constexpr long kListTag = 54321;
constexpr long kDefaultStep = 10;
}  // namespace

qozList::qozList()
    : m_pointerMode(1), m_step(kDefaultStep), m_elementSize(sizeof(void*)), m_free(kDefaultStep)
{
}

// m_free holds the room for the first allocation while no block exists. A step of -1 thus starts
// with room for 10, and the negative step only counts once that room is used up.
qozList::qozList(long elementSize, long step)
    : m_pointerMode(0),
      m_step(step == 0 ? kDefaultStep : step),
      m_elementSize(elementSize),
      m_free(step > 0 ? step : kDefaultStep)
{
}

qozList::qozList(const qozList& other)
    : m_pointerMode(other.m_pointerMode), m_step(other.m_step), m_elementSize(other.m_elementSize),
      m_free(other.m_free)
{
    copyFrom(other);
}

qozList& qozList::operator=(const qozList& other)
{
    if (this != &other) {
        // copyFrom makes a block only when the other list has one, so the old block must be gone
        // and the pointer null before it runs.
        SafeFree(reinterpret_cast<long*>(m_storage));
        m_storage = nullptr;
        m_allocated = 0;
        copyFrom(other);
    }
    return *this;
}

void qozList::copyFrom(const qozList& other)
{
    m_pointerMode = other.m_pointerMode;
    m_free = other.m_free;
    m_elementSize = other.m_elementSize;
    m_step = other.m_step;
    m_count = other.m_count;
    // Only the capacity is copied, not the spare slots beneath it: a list with capacity 110 in a
    // block of 150 slots gives a copy with a block of 110.
    const long bytes = (other.m_count + other.m_free) * other.m_elementSize;
    if (other.m_storage && bytes > 0) {
        m_storage = static_cast<char*>(SafeMalloc(bytes, kListTag));
        if (m_storage) {
            std::memcpy(m_storage, other.m_storage, bytes);
            m_allocated = other.m_count + other.m_free;
        } else {
            // Out of memory: an empty list rather than one that claims elements.
            m_free += m_count;
            m_count = 0;
        }
    }
}

qozList::~qozList()
{
    SafeFree(reinterpret_cast<long*>(m_storage));
    m_storage = nullptr;
    m_count = 0;
    m_free = 0;
    m_allocated = 0;
}

// In pointer mode the slot's content is the answer, in value mode the slot's address, so a null
// stored in pointer mode looks the same as a bad index.
void* qozList::Data(long index) const
{
    if (index < 0 || !m_storage || index >= m_count) return nullptr;
    if (m_pointerMode) {
        void* stored;
        std::memcpy(&stored, slot(index), sizeof stored);
        return stored;
    }
    return slot(index);
}

// Pointer mode stores the argument itself, so null is a valid element there; in value mode a null
// source clears the slot to zero bytes.
short qozList::Set(long index, const void* source)
{
    if (index < 0 || index >= m_count) return 0;
    if (m_pointerMode)
        std::memcpy(slot(index), &source, sizeof source);
    else if (source)
        std::memcpy(slot(index), source, m_elementSize);
    else
        std::memset(slot(index), 0, m_elementSize);
    return 1;
}

short qozList::Add(const void* source, long* index)
{
    if (!m_storage) {
        // The first Add makes the block, with the room that the constructor or SetIncr left in
        // m_free.
        const long bytes = m_elementSize * m_free;
        m_storage = static_cast<char*>(SafeMalloc(bytes, kListTag));
        if (!m_storage) return 0;
        std::memset(m_storage, 0, bytes);
        m_allocated = m_free;
    }
    if (m_free == 0) {
        // A negative step scales with the count: step -1 at 10 elements grows by 10 to a capacity
        // of 20, step -2 by 20 to 30. The minimum of 1 guarantees room for the new element.
        long grow = m_step > 0 ? m_step : -m_step * m_count;
        if (grow < 1) grow = 1;
        const long needed = m_count + grow;
        // With step 10 and 100 slots all in use, the capacity becomes 110 but the block 150, so
        // the next four growths need no reallocation.
        if (needed > m_allocated) {
            // The list's capacity grows by its step, but the block beneath it
            // by at least half again, so that long lists with small steps
            // append in amortised constant time.
            const long slots = std::max(needed, m_allocated + m_allocated / 2);
            char* grown = static_cast<char*>(
                SafeRealloc(reinterpret_cast<long*>(m_storage), slots * m_elementSize, kListTag));
            // The old block, the count and the free room are still untouched here, so a failed
            // growth leaves the list as it was.
            if (!grown) return 0;
            m_storage = grown;
            m_allocated = slots;
        }
        m_free = grow;
    }
    --m_free;
    ++m_count;
    if (index) *index = m_count - 1;
    // Set refuses an index at or beyond the count, so the count has to be raised first.
    return Set(m_count - 1, source);
}

short qozList::Delete(long index)
{
    if (index < 0 || index >= m_count) return 0;
    const long later = m_count - index - 1;
    // The two ranges overlap, hence memmove. Deleting index 1 of 5 moves three elements down,
    // which also shifts the addresses that Data gave for them.
    if (later > 0) std::memmove(slot(index), slot(index + 1), later * m_elementSize);
    --m_count;
    ++m_free;
    return 1;
}

// Removes the first match only, and never a null element, even in pointer mode.
bool qozList::Delete(const void* element)
{
    long index;
    return element && Find(element, &index) && Delete(index);
}

short qozList::Find(const void* element, long* index) const
{
    if (!m_storage || (!m_pointerMode && !element)) return 0;
    for (long i = 0; i < m_count; ++i) {
        // Values are compared byte for byte, padding included, so elements with padding should be
        // zeroed before they are filled.
        const bool same = m_pointerMode ? Data(i) == element
                                        : std::memcmp(slot(i), element, m_elementSize) == 0;
        if (same) {
            if (index) *index = i;
            return 1;
        }
    }
    return 0;
}

void qozList::Reset(short fill, short value)
{
    // The capacity and the block stay. Since m_free now covers the whole capacity, the fill below
    // clears every usable slot.
    m_free += m_count;
    m_count = 0;
    if (fill && m_storage) std::memset(m_storage, value & 0xFF, m_free * m_elementSize);
}

void* qozList::GetBasePtr(long* elementSize) const
{
    if (elementSize) *elementSize = m_elementSize;
    return m_storage;
}

bool qozList::SetIncr(long step)
{
    if (step == 0) return false;
    m_step = step;
    // Without a block m_free is still only a plan and may follow the step; once a block exists it
    // counts real slots and must not be changed here.
    if (step > 0 && !m_storage) m_free = step;
    return true;
}

void qozList::QSort(int (*compare)(const void*, const void*))
{
    // The comparison receives slot addresses, so in pointer mode it gets pointers to the stored
    // pointers.
    if (m_count > 1 && compare) std::qsort(m_storage, m_count, m_elementSize, compare);
}
