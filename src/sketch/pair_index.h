// The spatial index through which constraint inference finds the pairs of a
// list that may meet: each entry is a box; the candidates of an entry are
// the entries whose boxes come within the tolerance of its own, in list
// order. The exact test still decides, so the pairs found are those of a
// test of every pair, in the same order, at a cost that grows with the
// pairs rather than with the square of the list.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/math/pt3d.h"
#include "base/qoz_list.h"

class CircleClass;
class EntData;

namespace sketch {

// The model box of an entity as the index files it: its extents, with its
// ends and first definition points, so that a box made before the last
// regeneration still holds the ends.
void entityBox(EntData* e, Pt3D& lo, Pt3D& hi);

class PairIndex {
public:
    // One box per entry (min, max), entries numbered in list order. With
    // `filed`, only the entries it marks can be candidates; every entry can
    // still ask for its own.
    PairIndex(const std::vector<Pt3D>& mins, const std::vector<Pt3D>& maxs, double tolerance,
              const std::vector<char>* filed = nullptr);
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

    // A cell's entries: a slot of the open-addressed table of cells, its
    // entries a run of m_entries in increasing order.
    struct Slot {
        uint64_t key = 0;
        uint32_t start = 0, count = 0;  // a slot of no entries is free
    };
    Slot* slotOf(uint64_t key, bool add);
    // The cells a box spans (false when too many to file).
    bool cellsOf(long i, Cell& lo, Cell& hi) const;

    std::vector<Pt3D> m_min, m_max;
    double m_tolerance;
    double m_cell = 1.0;
    std::vector<Slot> m_slots;
    std::vector<long> m_entries;
    // Entries whose boxes span too many cells to be filed: candidates of all.
    std::vector<long> m_wide;
    // Which entries were filed (empty: all).
    std::vector<char> m_filed;
    std::vector<long> m_out;
    std::vector<uint32_t> m_stamp;
    uint32_t m_round = 0;
};

// Every two circles of the list whose points (one each, `pointOf`) lie
// within the tolerance of one another, as `visit(first, second)`: each pair
// twice, first in list order, as a test of every pair in list order meets
// them. Other entries of the list are never paired.
void eachCirclePair(const qozList& list, double tolerance, Pt3D (*pointOf)(const CircleClass*),
                    const std::function<void(CircleClass*, CircleClass*)>& visit);

}  // namespace sketch
