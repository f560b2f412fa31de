// A work array of the geometry routines taken from safe memory, so that a
// failed allocation becomes the routine's failure result instead of an
// exception or a crash. Freed when it goes out of scope.
#pragma once

#include "base/safe_memory.h"

#include <cstddef>

template <class T>
class WorkBuffer {
public:
    explicit WorkBuffer(long count)
        : m_data(count > 0 ? static_cast<T*>(SafeMalloc(static_cast<long>(sizeof(T)) * count, 0)) : nullptr)
    {
    }
    ~WorkBuffer() { SafeFree(reinterpret_cast<long*>(m_data)); }
    WorkBuffer(const WorkBuffer&) = delete;
    WorkBuffer& operator=(const WorkBuffer&) = delete;

    bool ok() const { return m_data != nullptr; }
    T* data() { return m_data; }
    T& operator[](long i) { return m_data[i]; }

private:
    T* m_data;
};
