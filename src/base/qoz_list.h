// qozList: a growable array of fixed-size elements in one raw block, holding
// either pointers (handed back unchanged, never owned) or values (copied in,
// handed back by address). The block grows in steps and never shrinks.
#pragma once

#include <cstdint>

class qozList {
public:
    // Pointer mode: element size of a pointer, step 10, initial room 10.
    qozList();
    // Value mode. A step of 0 means 10; the initial room is the step when it
    // is positive, else 10. A negative step grows by |step| times the count.
    qozList(long elementSize, long step);
    qozList(const qozList& other);
    qozList& operator=(const qozList& other);
    virtual ~qozList();

    virtual void Sort(short) {}

    // Pointer mode: the stored pointer; value mode: the slot's address (valid
    // until the next growing Add). Null for an index out of range.
    void* Data(long index) const;
    short Set(long index, const void* source);
    short Add(const void* source, long* index = nullptr);
    short Delete(long index);
    bool Delete(const void* element);
    short Find(const void* element, long* index = nullptr) const;
    void Reset(short fill = 0, short value = 0);
    void* GetBasePtr(long* elementSize = nullptr) const;
    bool SetIncr(long step);
    void QSort(int (*compare)(const void*, const void*));

    long Count() const { return m_count; }
    long Capacity() const { return m_count + m_free; }
    bool IsPointerMode() const { return m_pointerMode != 0; }

private:
    void copyFrom(const qozList& other);
    void* slot(long index) const { return m_storage + index * m_elementSize; }

    int16_t m_pointerMode;
    long m_step;
    long m_elementSize;
    long m_count = 0;
    // Allocated slots not in use; before the first allocation, the room the
    // first allocation will make.
    long m_free;
    char* m_storage = nullptr;
    // Slots the block really holds: at least the capacity.
    long m_allocated = 0;
};
