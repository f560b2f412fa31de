// The spatial index of constraint inference: boxes filed in a hash grid.
#include "sketch/pair_index.h"

#include <algorithm>
#include <cmath>

#include "entities/core/entity.h"
#include "entities/curves/circle.h"

namespace sketch {

namespace {

// A box spanning more cells than this is not filed but kept aside.
constexpr int64_t kMaxCellsPerBox = 64;
// Bound on a cell number. Differences of two such numbers, at most 2e15, still fit an int64_t and
// are exact in a double.
constexpr double kMaxCellIndex = 1e15;

// Casting a double beyond the int64_t range is undefined, so the floor is clamped first. The
// negated comparisons also catch NaN, which fails every comparison and so ends at the lower bound.
int64_t cellIndex(double v, double cell)
{
    const double c = std::floor(v / cell);
    if (!(c > -kMaxCellIndex)) return static_cast<int64_t>(-kMaxCellIndex);
    if (!(c < kMaxCellIndex)) return static_cast<int64_t>(kMaxCellIndex);
    return static_cast<int64_t>(c);
}

}  // namespace

// Grows one box over the extents, both ends and up to 16 definition points. An entity that yields
// no point, or a null one, leaves both corners at the origin.
void entityBox(EntData* e, Pt3D& lo, Pt3D& hi)
{
    bool any = false;
    // The first point replaces the zero corners instead of joining them; otherwise every box would
    // stretch to the origin.
    auto merge = [&](const Pt3D& p) {
        if (!any) {
            lo = hi = p;
            any = true;
            return;
        }
        lo.x = std::min(lo.x, p.x), lo.y = std::min(lo.y, p.y), lo.z = std::min(lo.z, p.z);
        hi.x = std::max(hi.x, p.x), hi.y = std::max(hi.y, p.y), hi.z = std::max(hi.z, p.z);
    };
    lo = hi = Pt3D(0, 0, 0);
    if (e == nullptr) return;
    if (const EntExtents* x = e->Extents()) {
        merge(x->modelMin);
        merge(x->modelMax);
    }
    Pt3D p, tangent;
    if (e->CalcOnePoint(0, 0.0, &p, &tangent)) merge(p);
    if (e->CalcOnePoint(0, 1.0, &p, &tangent)) merge(p);
    for (long k = 0; k < e->GetNumDefPts() && k < 16; ++k) merge(e->GetPts(k));
}

// Builds the grid in a fixed order: cell size, table size, count per cell, start of each run, then
// the entries. Each stage reads what the one before it left.
PairIndex::PairIndex(const std::vector<Pt3D>& mins, const std::vector<Pt3D>& maxs, double tolerance,
                     const std::vector<char>* filed)
    : m_min(mins), m_max(maxs), m_tolerance(tolerance > 0 ? tolerance : 0.0)
{
    // An entry beyond the end of a shorter mark list counts as not filed.
    const auto isFiled = [&](size_t i) { return filed == nullptr || (i < filed->size() && (*filed)[i] != 0); };
    // Corner lists of unequal length are cut to the shorter, so each index has both corners.
    const size_t n = std::min(m_min.size(), m_max.size());
    m_min.resize(n);
    m_max.resize(n);
    m_stamp.assign(n, 0);
    if (filed != nullptr) {
        m_filed.assign(n, 0);
        for (size_t i = 0; i < n; ++i) m_filed[i] = isFiled(i) ? 1 : 0;
    }
    // Cells never smaller than the tolerance, so that a near pair shares one.
    double sum = 0.0;
    size_t counted = 0;
    for (size_t i = 0; i < n; ++i) {
        // Entries left out of the grid must not sway the average that sets the cell size.
        if (!isFiled(i)) continue;
        const Pt3D d = m_max[i] - m_min[i];
        sum += std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
        ++counted;
    }
    const double mean = counted > 0 ? sum / static_cast<double>(counted) : 0.0;
    // Cells twice the average box, so that a box meets few of them.
    m_cell = std::max({2.0 * mean, 2.0 * m_tolerance, 1e-9});
    // A table of half as many slots again as the boxes visit cells (so
    // never full), then two walks over the boxes: the count of each cell,
    // and its entries.
    size_t visits = 0;
    // cellsOf needs m_cell, set just above. Only boxes it accepts are counted, so each adds at
    // most 64 visits.
    for (size_t i = 0; i < n; ++i) {
        Cell lo, hi;
        if (isFiled(i) && cellsOf(static_cast<long>(i), lo, hi))
            visits += static_cast<size_t>((hi.x - lo.x + 1) * (hi.y - lo.y + 1) * (hi.z - lo.z + 1));
    }
    // The capacity stays a power of two because slotOf wraps with a mask. With 20 visits, 30 slots
    // are wanted and 16 doubles to 32.
    size_t capacity = 16;
    while (capacity < visits + visits / 2) capacity *= 2;
    m_slots.assign(capacity, Slot());
    const auto eachCell = [&](auto&& visit) {
        for (size_t i = 0; i < n; ++i) {
            if (!isFiled(i)) continue;
            Cell lo, hi;
            if (!cellsOf(static_cast<long>(i), lo, hi)) continue;
            for (int64_t x = lo.x; x <= hi.x; ++x)
                for (int64_t y = lo.y; y <= hi.y; ++y)
                    for (int64_t z = lo.z; z <= hi.z; ++z) visit(static_cast<long>(i), key(x, y, z));
        }
    };
    eachCell([&](long, uint64_t k) {
        if (Slot* slot = slotOf(k, true)) ++slot->count;
    });
    // Running sum over the slots: counts of 2, 0 and 3 give starts 0, 2 and 2, and 5 entries in
    // total.
    uint32_t total = 0;
    for (Slot& slot : m_slots) {
        slot.start = total;
        total += slot.count;
    }
    m_entries.resize(total);
    // Each cell's start moves along as it is filled, and is put back after.
    eachCell([&](long i, uint64_t k) {
        if (Slot* slot = slotOf(k, false)) m_entries[slot->start++] = i;
    });
    // After filling, each start stands at the end of its run, so taking off the count returns it
    // to the beginning.
    for (Slot& slot : m_slots) slot.start -= slot.count;
    for (size_t i = 0; i < n; ++i) {
        Cell lo, hi;
        if (isFiled(i) && !cellsOf(static_cast<long>(i), lo, hi)) m_wide.push_back(static_cast<long>(i));
    }
}

// Works out the block of cells under box i, and answers whether it is at most 64 cells: 4 by 4 by
// 4 is filed, 5 by 4 by 4 is not. lo and hi are set either way.
bool PairIndex::cellsOf(long i, Cell& lo, Cell& hi) const
{
    // Each box grows by half the tolerance, so two boxes a full tolerance apart still meet. With
    // tolerance 1, one ending at 5 and one starting at 6 both reach 5.5.
    const double half = 0.5 * m_tolerance;
    lo = cellOf(m_min[i] - Pt3D(half, half, half));
    hi = cellOf(m_max[i] + Pt3D(half, half, half));
    // Multiplied as doubles, since the product of three huge spans would overflow an int64_t.
    const double span = static_cast<double>(hi.x - lo.x + 1) * static_cast<double>(hi.y - lo.y + 1) *
                        static_cast<double>(hi.z - lo.z + 1);
    return span <= static_cast<double>(kMaxCellsPerBox);
}

// Linear probing from the hashed slot. With `add`, a free slot is given the key but stays free
// until the caller raises its count, which must happen before the next lookup.
PairIndex::Slot* PairIndex::slotOf(uint64_t k, bool add)
{
    if (m_slots.empty()) return nullptr;
    const size_t mask = m_slots.size() - 1;
    // The key's high bits, mixed once more, choose the first slot.
    const size_t first = static_cast<size_t>((k * 0x9E3779B97F4A7C15ull) >> 32);
    for (size_t at = first & mask, probes = 0; probes <= mask; at = (at + 1) & mask, ++probes) {
        Slot& slot = m_slots[at];
        if (slot.count != 0 && slot.key == k) return &slot;
        if (slot.count == 0) {
            if (!add) return nullptr;
            slot.key = k;
            return &slot;
        }
    }
    return nullptr;
}

// Two cells may hash to the same key and then share a slot. That only adds entries to look at, as
// candidates tests each box with near.
uint64_t PairIndex::key(int64_t x, int64_t y, int64_t z)
{
    uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return h;
}

PairIndex::Cell PairIndex::cellOf(const Pt3D& p) const
{
    return {cellIndex(p.x, m_cell), cellIndex(p.y, m_cell), cellIndex(p.z, m_cell)};
}

// Overlapping boxes give negative gaps and pass. The small slack on the tolerance keeps rounding
// from dropping a pair exactly at the limit. Axes are tested separately, so boxes 1 apart on all
// three pass a tolerance of 1 though their corners are about 1.73 apart.
bool PairIndex::near(long i, long j) const
{
    // The gap between the two boxes on each axis.
    const double t = m_tolerance * (1.0 + 1e-9) + 1e-12;
    return m_min[j].x - m_max[i].x <= t && m_min[i].x - m_max[j].x <= t && m_min[j].y - m_max[i].y <= t &&
           m_min[i].y - m_max[j].y <= t && m_min[j].z - m_max[i].z <= t && m_min[i].z - m_max[j].z <= t;
}

// The result is a reference to m_out, which the next call overwrites. An index out of range gives
// an empty list.
const std::vector<long>& PairIndex::candidates(long i)
{
    m_out.clear();
    if (i < 0 || static_cast<size_t>(i) >= m_min.size()) return m_out;
    // A new round number makes all old stamps stale without clearing them. Only when the counter
    // wraps to 0 are they reset, so that no ancient stamp matches.
    if (++m_round == 0) {
        std::fill(m_stamp.begin(), m_stamp.end(), 0);
        m_round = 1;
    }
    // Stamping the entry itself first keeps it out of its own candidates.
    m_stamp[i] = m_round;
    auto take = [&](long j) {
        // A box filed in several cells turns up once per shared cell; the stamp lets it through
        // once.
        if (m_stamp[j] == m_round) return;
        m_stamp[j] = m_round;
        if (near(i, j)) m_out.push_back(j);
    };
    Cell lo, hi;
    if (!cellsOf(i, lo, hi)) {
        // A wide box looks at every filed entry rather than at every cell
        // it spans.
        for (long j = 0; j < static_cast<long>(m_min.size()); ++j)
            if (m_filed.empty() || m_filed[j] != 0) take(j);
    } else {
        for (int64_t x = lo.x; x <= hi.x; ++x)
            for (int64_t y = lo.y; y <= hi.y; ++y)
                for (int64_t z = lo.z; z <= hi.z; ++z) {
                    const Slot* slot = slotOf(key(x, y, z), false);
                    if (slot == nullptr) continue;
                    for (uint32_t k = 0; k < slot->count; ++k) take(m_entries[slot->start + k]);
                }
        // Wide boxes are in no cell, so each query must test them separately.
        for (long j : m_wide) take(j);
    }
    // Entries were gathered cell by cell with the wide ones last; sorting restores list order.
    std::sort(m_out.begin(), m_out.end());
    return m_out;
}

// Files each circle's point as a box of no size, then settles each candidate by true distance. The
// average size is 0, so the cell is twice the tolerance.
void eachCirclePair(const qozList& list, double tolerance, Pt3D (*pointOf)(const CircleClass*),
                    const std::function<void(CircleClass*, CircleClass*)>& visit)
{
    const long n = list.Count();
    std::vector<CircleClass*> circles(n, nullptr);
    std::vector<Pt3D> points(n);
    std::vector<char> filed(n, 0);
    for (long i = 0; i < n; ++i) {
        auto* e = static_cast<EntData*>(list.Data(i));
        if (e != nullptr && e->m_flags.type == ENT_CIRCLE) circles[i] = dynamic_cast<CircleClass*>(e);
        if (circles[i] != nullptr) points[i] = pointOf(circles[i]);
        filed[i] = circles[i] != nullptr ? 1 : 0;
    }
    PairIndex index(points, points, tolerance, &filed);
    for (long i = 0; i < n; ++i) {
        if (circles[i] == nullptr) continue;
        for (long j : index.candidates(i)) {
            // The same circle may stand in the list twice; it is not paired with itself.
            if (circles[j] == nullptr || circles[j] == circles[i]) continue;
            // The limit is strict: points exactly the tolerance apart are not paired, and a
            // tolerance of 0 pairs nothing, not even coincident points.
            if ((points[i] - points[j]).length() >= tolerance) continue;
            visit(circles[i], circles[j]);
        }
    }
}

}  // namespace sketch
