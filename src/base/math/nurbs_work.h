// Work arrays of the NURBS kit: a few points on the stack for the usual
// degrees, on the heap beyond, so that no degree overruns a fixed buffer.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

template <class T, std::size_t Inline = 32>
class NurbWork {
public:
    explicit NurbWork(int count)
    {
        const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
        if (n > Inline) {
            m_heap.assign(n, T{});
            m_data = m_heap.data();
        } else {
            m_inline.fill(T{});
            m_data = m_inline.data();
        }
    }
    NurbWork(const NurbWork&) = delete;
    NurbWork& operator=(const NurbWork&) = delete;

    T& operator[](int i) { return m_data[i]; }
    const T& operator[](int i) const { return m_data[i]; }
    T* data() { return m_data; }

private:
    std::array<T, Inline> m_inline;
    std::vector<T> m_heap;
    T* m_data = nullptr;
};
