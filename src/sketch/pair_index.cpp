// The spatial index of constraint inference: boxes filed in a hash grid.
#include "sketch/pair_index.h"

#include <algorithm>
#include <cmath>

#include "entities/core/entity.h"

namespace sketch {

namespace {

// A box spanning more cells than this is not filed but kept aside.
constexpr int64_t kMaxCellsPerBox = 64;
constexpr double kMaxCellIndex = 1e15;

int64_t cellIndex(double v, double cell)
{
    const double c = std::floor(v / cell);
    if (!(c > -kMaxCellIndex)) return static_cast<int64_t>(-kMaxCellIndex);
    if (!(c < kMaxCellIndex)) return static_cast<int64_t>(kMaxCellIndex);
    return static_cast<int64_t>(c);
}

}  // namespace

void entityBox(EntData* e, Pt3D& lo, Pt3D& hi)
{
    bool any = false;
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

PairIndex::PairIndex(const std::vector<Pt3D>& mins, const std::vector<Pt3D>& maxs, double tolerance)
    : m_min(mins), m_max(maxs), m_tolerance(tolerance > 0 ? tolerance : 0.0)
{
    const size_t n = std::min(m_min.size(), m_max.size());
    m_min.resize(n);
    m_max.resize(n);
    m_stamp.assign(n, 0);
    // Cells about the size of the average box, and never smaller than the
    // tolerance, so that a box touches few cells and a near pair shares one.
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const Pt3D d = m_max[i] - m_min[i];
        sum += std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
    }
    const double mean = n > 0 ? sum / static_cast<double>(n) : 0.0;
    m_cell = std::max({mean, 2.0 * m_tolerance, 1e-9});
    const double half = 0.5 * m_tolerance;
    for (size_t i = 0; i < n; ++i) {
        const Cell lo = cellOf(m_min[i] - Pt3D(half, half, half));
        const Cell hi = cellOf(m_max[i] + Pt3D(half, half, half));
        const double span = static_cast<double>(hi.x - lo.x + 1) * static_cast<double>(hi.y - lo.y + 1) *
                            static_cast<double>(hi.z - lo.z + 1);
        if (!(span <= static_cast<double>(kMaxCellsPerBox))) {
            m_wide.push_back(static_cast<long>(i));
            continue;
        }
        for (int64_t x = lo.x; x <= hi.x; ++x)
            for (int64_t y = lo.y; y <= hi.y; ++y)
                for (int64_t z = lo.z; z <= hi.z; ++z) m_cells[key(x, y, z)].push_back(static_cast<long>(i));
    }
}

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

bool PairIndex::near(long i, long j) const
{
    // The gap between the two boxes on each axis.
    const double t = m_tolerance * (1.0 + 1e-9) + 1e-12;
    return m_min[j].x - m_max[i].x <= t && m_min[i].x - m_max[j].x <= t && m_min[j].y - m_max[i].y <= t &&
           m_min[i].y - m_max[j].y <= t && m_min[j].z - m_max[i].z <= t && m_min[i].z - m_max[j].z <= t;
}

const std::vector<long>& PairIndex::candidates(long i)
{
    m_out.clear();
    if (i < 0 || static_cast<size_t>(i) >= m_min.size()) return m_out;
    if (++m_round == 0) {
        std::fill(m_stamp.begin(), m_stamp.end(), 0);
        m_round = 1;
    }
    m_stamp[i] = m_round;
    auto take = [&](long j) {
        if (m_stamp[j] == m_round) return;
        m_stamp[j] = m_round;
        if (near(i, j)) m_out.push_back(j);
    };
    const double half = 0.5 * m_tolerance;
    const Cell lo = cellOf(m_min[i] - Pt3D(half, half, half));
    const Cell hi = cellOf(m_max[i] + Pt3D(half, half, half));
    const double span = static_cast<double>(hi.x - lo.x + 1) * static_cast<double>(hi.y - lo.y + 1) *
                        static_cast<double>(hi.z - lo.z + 1);
    if (!(span <= static_cast<double>(kMaxCellsPerBox))) {
        // A wide box looks at every entry rather than at every cell it spans.
        for (long j = 0; j < static_cast<long>(m_min.size()); ++j) take(j);
    } else {
        for (int64_t x = lo.x; x <= hi.x; ++x)
            for (int64_t y = lo.y; y <= hi.y; ++y)
                for (int64_t z = lo.z; z <= hi.z; ++z) {
                    const auto it = m_cells.find(key(x, y, z));
                    if (it == m_cells.end()) continue;
                    for (long j : it->second) take(j);
                }
        for (long j : m_wide) take(j);
    }
    std::sort(m_out.begin(), m_out.end());
    return m_out;
}

}  // namespace sketch
