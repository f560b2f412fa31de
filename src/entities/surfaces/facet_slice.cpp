// Plane sections of faceted geometry, chained into one line.
#include "entities/surfaces/facet_slice.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <unordered_map>

#include "base/math/facet_intersections.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "base/safe_memory.h"
#include "entities/curves/line.h"
#include "entities/surfaces/facet_data.h"

namespace {

// Segment ends are matched on a grid much finer than any facet: two
// facets compute a shared edge's crossing from its ends in either order,
// which differs only in the last bits.
struct EndKey {
    int64_t x, y, z;
    bool operator==(const EndKey&) const = default;
};
struct EndKeyHash {
    size_t operator()(const EndKey& k) const
    {
        uint64_t h = static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint64_t>(k.y) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        h ^= static_cast<uint64_t>(k.z) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
        return static_cast<size_t>(h);
    }
};

class Chainer {
public:
    Chainer(const Pt3D* points, long segments, double cell) : m_points(points), m_count(segments), m_cell(cell)
    {
        m_ends.reserve(static_cast<size_t>(2 * segments));
        m_used.assign(static_cast<size_t>(segments), false);
    }

    // Ends shared by exactly the segments that meet there; a segment equal
    // to one seen before is marked used so that it is never output.
    void index()
    {
        std::unordered_map<uint64_t, long> seen;
        for (long s = 0; s < m_count; ++s) {
            const EndKey a = key(m_points[2 * s]), b = key(m_points[2 * s + 1]);
            if (a == b) {
                m_used[static_cast<size_t>(s)] = true;
                continue;
            }
            const uint64_t pair = EndKeyHash()(a) ^ (EndKeyHash()(b) * 31);
            const uint64_t back = EndKeyHash()(b) ^ (EndKeyHash()(a) * 31);
            if (duplicate(seen, pair, a, b) || duplicate(seen, back, b, a)) {
                m_used[static_cast<size_t>(s)] = true;
                continue;
            }
            seen.emplace(pair, s);
            m_ends[a].push_back(s);
            m_ends[b].push_back(s);
        }
    }

    std::vector<Pt3D> chains()
    {
        std::vector<Pt3D> out;
        out.reserve(static_cast<size_t>(2 * m_count));
        for (long s = 0; s < m_count; ++s) {
            if (m_used[static_cast<size_t>(s)]) continue;
            // Walk back from the segment's start to the chain's first end,
            // then forward from there to its last.
            m_used[static_cast<size_t>(s)] = true;
            std::vector<std::pair<long, bool>> back;
            Pt3D at = m_points[2 * s];
            for (long next; (next = unusedAt(at)) >= 0;) {
                m_used[static_cast<size_t>(next)] = true;
                const bool startsHere = key(m_points[2 * next]) == key(at);
                back.emplace_back(next, startsHere);
                at = m_points[2 * next + (startsHere ? 1 : 0)];
            }
            // The segments walked back from, in chain order, each turned to
            // run towards the first segment.
            for (auto it = back.rbegin(); it != back.rend(); ++it) {
                const Pt3D* p = m_points + 2 * it->first;
                if (it->second) out.push_back(p[1]), out.push_back(p[0]);
                else out.push_back(p[0]), out.push_back(p[1]);
            }
            out.push_back(m_points[2 * s]);
            out.push_back(m_points[2 * s + 1]);
            at = m_points[2 * s + 1];
            for (long next; (next = unusedAt(at)) >= 0;) {
                m_used[static_cast<size_t>(next)] = true;
                const bool startsHere = key(m_points[2 * next]) == key(at);
                const Pt3D* p = m_points + 2 * next;
                if (startsHere) out.push_back(p[0]), out.push_back(p[1]);
                else out.push_back(p[1]), out.push_back(p[0]);
                at = startsHere ? p[1] : p[0];
            }
        }
        return out;
    }

private:
    EndKey key(const Pt3D& p) const
    {
        return {static_cast<int64_t>(std::llround(p.x / m_cell)), static_cast<int64_t>(std::llround(p.y / m_cell)),
                static_cast<int64_t>(std::llround(p.z / m_cell))};
    }
    bool duplicate(const std::unordered_map<uint64_t, long>& seen, uint64_t hash, const EndKey& a,
                   const EndKey& b) const
    {
        auto it = seen.find(hash);
        return it != seen.end() && key(m_points[2 * it->second]) == a && key(m_points[2 * it->second + 1]) == b;
    }
    long unusedAt(const Pt3D& p)
    {
        auto it = m_ends.find(key(p));
        if (it == m_ends.end()) return -1;
        for (long s : it->second)
            if (!m_used[static_cast<size_t>(s)]) return s;
        return -1;
    }

    const Pt3D* m_points;
    long m_count;
    double m_cell;
    std::unordered_map<EndKey, std::vector<long>, EndKeyHash> m_ends;
    std::vector<bool> m_used;
};

}  // namespace

std::vector<Pt3D> SURFU_SliceSegments(const Pt3D& origin, const Pt3D& normal, EntData* entity)
{
    const double length = normal.length();
    if (entity == nullptr || !(length > 0) || !std::isfinite(length)) return {};
    FacetStruct* facets = nullptr;
    DPt3D* vertices = nullptr;
    long vertexCount = 0, facetCount = 0;
    if (!SURFU_GetFacetPtr(entity, &facets, &vertexCount, &facetCount, nullptr, &vertices, nullptr, 0) ||
        facets == nullptr || vertices == nullptr || facetCount <= 0)
        return {};
    const Pt3D n = normal.normal();
    Pt3D* cut = nullptr;
    long count = 0;
    if (!ISECT_Pln_FacetPtr(facets, vertices, facetCount, origin, n, &cut, &count) || cut == nullptr) return {};
    // The crossings are put exactly onto the plane (they lie within
    // rounding of it), and the match grid follows the section's size.
    double extent = 1.0;
    for (long i = 0; i < count; ++i) {
        cut[i] = V3ProjPtPlane(cut[i], n, origin);
        extent = std::fmax(extent, std::fmax(std::fabs(cut[i].x), std::fmax(std::fabs(cut[i].y), std::fabs(cut[i].z))));
    }
    Chainer chainer(cut, count / 2, extent * 1e-10);
    chainer.index();
    std::vector<Pt3D> out = chainer.chains();
    SafeFree(reinterpret_cast<long*>(cut));
    return out;
}

short SURFU_SliceMesh(const Pt3D& origin, const Pt3D& normal, EntData* entity, qozList* out)
{
    if (out == nullptr) return 0;
    std::vector<Pt3D> points = SURFU_SliceSegments(origin, normal, entity);
    if (points.size() < 2) return 0;
    auto* line = new (std::nothrow) LineClass();
    if (line == nullptr) return 0;
    line->m_flags.SetSubType(LINE_SUBKIND_SEGMENTS);
    line->AssignPts(points.data(), static_cast<long>(points.size()));
    if (line->GetNumDefPts() != static_cast<long>(points.size())) {
        delete line;
        return 0;
    }
    line->Regen();
    line->DrawAllWindows(1);
    out->Add(line);
    return 1;
}
