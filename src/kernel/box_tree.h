// Inside the kernel bridge: a tree of axis-aligned boxes over numbered
// items, visited nearest first from a point. Included by src/kernel and its
// tests only.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace kernel {

class BoxTree {
public:
    // An item's box; lo above hi in any axis (an empty box) stands for an
    // item whose place is unknown, which is taken to be everywhere.
    struct Box {
        double lo[3] = {0, 0, 0}, hi[3] = {-1, -1, -1};
    };

    BoxTree() = default;
    explicit BoxTree(std::vector<Box> boxes) : m_boxes(std::move(boxes))
    {
        for (Box& b : m_boxes)
            if (b.lo[0] > b.hi[0] || b.lo[1] > b.hi[1] || b.lo[2] > b.hi[2])
                for (int k = 0; k < 3; k++)
                    b.lo[k] = -HUGE_VAL, b.hi[k] = HUGE_VAL;
        m_order.resize(m_boxes.size());
        for (size_t i = 0; i < m_order.size(); i++)
            m_order[i] = static_cast<int>(i);
        if (!m_order.empty())
            build(0, static_cast<int>(m_order.size()));
    }

    size_t Size() const { return m_boxes.size(); }

    // The distance from p to the item's box: 0 inside it, never more than
    // the distance to anything the box holds.
    double Distance(size_t item, const double p[3]) const { return distance(m_boxes[item], p); }

    // Calls visit(item, bound) for the items in order of their boxes'
    // distance `bound` from p, until visit answers false. Items at equal
    // distances come in no particular order.
    template <class Visit>
    void Nearest(const double p[3], Visit&& visit) const
    {
        if (m_nodes.empty())
            return;
        // A min-heap of nodes (index >= 0) and items (-1 - item) by distance.
        struct Entry {
            double bound;
            int index;
        };
        const auto later = [](const Entry& a, const Entry& b) { return a.bound > b.bound; };
        std::vector<Entry> heap;
        heap.reserve(64);
        heap.push_back({distance(m_nodes.front().box, p), 0});
        while (!heap.empty()) {
            std::pop_heap(heap.begin(), heap.end(), later);
            const Entry e = heap.back();
            heap.pop_back();
            if (e.index < 0) {
                if (!visit(static_cast<size_t>(-1 - e.index), e.bound))
                    return;
                continue;
            }
            const Node& n = m_nodes[static_cast<size_t>(e.index)];
            if (n.count > 0) {
                for (int k = n.first; k < n.first + n.count; k++) {
                    const int item = m_order[static_cast<size_t>(k)];
                    heap.push_back({std::max(e.bound, distance(m_boxes[static_cast<size_t>(item)], p)), -1 - item});
                    std::push_heap(heap.begin(), heap.end(), later);
                }
            } else {
                for (const int child : {n.left, n.right}) {
                    heap.push_back({std::max(e.bound, distance(m_nodes[static_cast<size_t>(child)].box, p)), child});
                    std::push_heap(heap.begin(), heap.end(), later);
                }
            }
        }
    }

private:
    struct Node {
        Box box;
        int left = -1, right = -1, first = 0, count = 0;
    };

    static double distance(const Box& b, const double p[3])
    {
        double sum = 0;
        for (int k = 0; k < 3; k++) {
            const double d = p[k] < b.lo[k] ? b.lo[k] - p[k] : p[k] > b.hi[k] ? p[k] - b.hi[k] : 0.0;
            sum += d * d;
        }
        return std::sqrt(sum);
    }

    // Halves the items at the middle of their boxes' centres along the
    // longest side of the node's box, down to four items a leaf.
    int build(int first, int last)
    {
        Node n;
        for (int k = 0; k < 3; k++)
            n.box.lo[k] = HUGE_VAL, n.box.hi[k] = -HUGE_VAL;
        for (int i = first; i < last; i++) {
            const Box& b = m_boxes[static_cast<size_t>(m_order[static_cast<size_t>(i)])];
            for (int k = 0; k < 3; k++)
                n.box.lo[k] = std::min(n.box.lo[k], b.lo[k]), n.box.hi[k] = std::max(n.box.hi[k], b.hi[k]);
        }
        const int at = static_cast<int>(m_nodes.size());
        m_nodes.push_back(n);
        if (last - first <= 4) {
            m_nodes[static_cast<size_t>(at)].first = first;
            m_nodes[static_cast<size_t>(at)].count = last - first;
            return at;
        }
        int axis = 0;
        double widest = -1;
        for (int k = 0; k < 3; k++) {
            const double w = n.box.hi[k] - n.box.lo[k];
            if (w > widest)
                widest = w, axis = k;
        }
        // A box that is everywhere has no finite middle: it sorts by its low side.
        const auto middle = [&](int item) {
            const Box& b = m_boxes[static_cast<size_t>(item)];
            return std::isfinite(b.lo[axis] + b.hi[axis]) ? b.lo[axis] + b.hi[axis] : b.lo[axis];
        };
        const int mid = (first + last) / 2;
        std::nth_element(m_order.begin() + first, m_order.begin() + mid, m_order.begin() + last,
                         [&](int a, int b) { return middle(a) < middle(b); });
        const int left = build(first, mid);
        const int right = build(mid, last);
        m_nodes[static_cast<size_t>(at)].left = left;
        m_nodes[static_cast<size_t>(at)].right = right;
        return at;
    }

    std::vector<Box> m_boxes;
    std::vector<int> m_order;
    std::vector<Node> m_nodes;
};

}  // namespace kernel
