// The spatial index through which constraint inference finds the pairs of a
// list that may meet: each entry is a box; the candidates of an entry are
// the entries whose boxes come within the tolerance of its own, in list
// order. The exact test still decides, so the pairs found are those of a
// test of every pair, in the same order, at a cost that grows with the
// pairs rather than with the square of the list.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/math/pt3d.h"

class EntData;

namespace sketch {

// The model box of an entity as the index files it: its extents, with its
// ends and first definition points, so that a box made before the last
// regeneration still holds the ends.
void entityBox(EntData* e, Pt3D& lo, Pt3D& hi);

class PairIndex {
public:
    // One box per entry (min, max), entries numbered in list order.
    PairIndex(const std::vector<Pt3D>& mins, const std::vector<Pt3D>& maxs, double tolerance);
    // The entries other than i whose boxes lie within the tolerance of i's,
    // in increasing order.
    const std::vector<long>& candidates(long i);

private:
    struct Cell {
        int64_t x, y, z;
    };
    static uint64_t key(int64_t x, int64_t y, int64_t z);
    Cell cellOf(const Pt3D& p) const;
    bool near(long i, long j) const;

    std::vector<Pt3D> m_min, m_max;
    double m_tolerance;
    double m_cell = 1.0;
    std::unordered_map<uint64_t, std::vector<long>> m_cells;
    // Entries whose boxes span too many cells to be filed: candidates of all.
    std::vector<long> m_wide;
    std::vector<long> m_out;
    std::vector<uint32_t> m_stamp;
    uint32_t m_round = 0;
};

}  // namespace sketch
