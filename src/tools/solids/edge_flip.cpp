// The direction resolution of two-value blends, the edges picked on a solid
// and the feature-wide flip of a held blend.
#include "tools/solids/edge_flip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/globals.h"
#include "base/msglog.h"
#include "base/qoz_list.h"
#include "commands/quickbar.h"
#include "entities/core/select_records.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/solid.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "tools/solids/feature_commit.h"

namespace {

// Two points touch below this distance (model units); the nearest-edge
// search starts from far beyond any model.
constexpr double kTouch = 0.0001;
constexpr double kFarAway = 1e12;

// The run's consistency checks: where each one is reported, its text, and
// whether the message log gets it too (with its own text). A failed check
// is printed and the run goes on with the values it has.
enum FlipCheck {
    kPickedEdgeFaces, kChainEdgeFaces, kEdgeOnFace, kEndPoints, kFaceHasEdges, kNearestFound, kChainComplete,
    kFirstEdgeFree, kNeighboursOneWay, kNeighboursNotBoth, kFollowedEdgeFree, kSuccessorOneEnd, kPredecessorOneEnd,
};
struct FlipCheckRow {
    unsigned line;
    const char* text;
    const char* logText; // null: printed only
};
constexpr const char* kCheckSource = "cad_entities/solids/soliduio";
constexpr FlipCheckRow kFlipChecks[] = {
    {371, "bOK", nullptr},
    {408, "bOK", nullptr},
    {409, "face1 == faceID || face2 == faceID", " face1 == faceID || face2 == faceID "},
    {418, "bOK2 && bOK", nullptr},
    {428, "countEdges", nullptr},
    {456, "iNearestEdgeId != -1", nullptr},
    {463, "countEdges == faceInf.m_aEdgesID.size()", "countEdges == faceInf.m_aEdgesID.size()"},
    {544, "FixedEdges.count( firstEdge ) == 0", "FixedEdges.count( firstEdge ) == 0"},
    {564, "!bEndStart && !bStartEnd", nullptr},
    {565, "bStartStart != bEndEnd", nullptr},
    {567, "FixedEdges.count( faceInfo->m_aEdgesID[t] ) == 0", "FixedEdges.count( faceInfo->m_aEdgesID[t] ) == 0"},
    {294, "bEnd != (bStartStart||bStartEnd)", "bEnd != (bStartStart||bStartEnd)"},
    {310, "bStart != (bEndEnd || bStartEnd)", "bStart != (bEndEnd || bStartEnd)"},
};

// Reports the check when `holds` is false; answers `holds`.
bool check(bool holds, FlipCheck which)
{
    if (holds) return true;
    const FlipCheckRow& row = kFlipChecks[which];
    std::fprintf(stderr, "%s:%u: failed assertion `%s'\n", kCheckSource, row.line, row.text);
    std::fflush(stderr);
    if (row.logText != nullptr) MSGLOG_AddErrorMsg(row.logText, kCheckSource, static_cast<int>(row.line));
    return false;
}

bool touches(const Pt3D& a, const Pt3D& b) { return (a - b).length() < kTouch; }

double edgeDistance(const EdgeInfo& a, const EdgeInfo& b)
{
    double d = (a.start - b.start).length();
    for (double e : {(a.start - b.end).length(), (a.end - b.start).length(), (a.end - b.end).length()})
        if (e < d) d = e;
    return d;
}

const EdgeInfo& recordOf(const EdgeInfoTable& edges, long id)
{
    static const EdgeInfo kNone;
    const auto it = edges.find(id);
    return it != edges.end() ? it->second : kNone;
}

// The body of a solid as the run sees it.
class SolidTopology : public FlipTopology {
public:
    explicit SolidTopology(SolidClass* solid) : m_solid(solid) {}
    bool facesOfEdge(long edge, long* face1, long* face2) override
    {
        return GEI_GetFaceFromEdge(m_solid, edge, face1, face2) != 0;
    }
    void edgesOfFace(long face, std::vector<long>& edges) override
    {
        qozList ids(sizeof(long), 16);
        GEI_EdgesFromFaceId(m_solid, face, &ids);
        for (long i = 0; i < ids.Count(); ++i) edges.push_back(*static_cast<const long*>(ids.Data(i)));
    }
    bool endPoints(long edge, Pt3D* start, Pt3D* end) override
    {
        return GEI_EdgeProperties(m_solid, edge, nullptr, start, end, nullptr, nullptr, nullptr, nullptr) != 0;
    }

private:
    SolidClass* m_solid;
};

// The chain of a face: its first edge, then again and again the nearest
// edge not yet taken to the one taken last (the earliest in the face's
// list on a tie).
std::vector<int32_t> chainOf(const std::vector<long>& list, const EdgeInfoTable& edges)
{
    std::vector<int32_t> chain;
    if (list.empty()) return chain;
    std::vector<bool> used(list.size(), false);
    chain.push_back(static_cast<int32_t>(list[0]));
    used[0] = true;
    for (size_t step = 1; step < list.size(); ++step) {
        const EdgeInfo& last = recordOf(edges, chain.back());
        double best = kFarAway;
        long nearest = -1;
        size_t at = 0;
        for (size_t i = 1; i < list.size(); ++i) {
            if (used[i]) continue;
            const double d = edgeDistance(last, recordOf(edges, list[i]));
            if (d < best) best = d, nearest = list[i], at = i;
        }
        if (!check(nearest != -1, kNearestFound)) break;
        used[at] = true;
        chain.push_back(static_cast<int32_t>(nearest));
    }
    check(list.size() == chain.size(), kChainComplete);
    return chain;
}

} // namespace

void Flip_Edge(EdgeInfo& edge)
{
    std::swap(edge.start, edge.end);
    edge.flipped = !edge.flipped;
}

short IsConflictWithAnyFixedEdge(const std::vector<int32_t>& c, const EdgeIdSet& fixedEdges,
                                 const EdgeInfoTable& edges, int b)
{
    const int n = static_cast<int>(c.size());
    if (n == 0 || b < 0 || b >= n) return 0;
    const EdgeInfo& cur = recordOf(edges, c[b]);
    const EdgeInfo& next = recordOf(edges, c[(b + 1) % n]);
    if (touches(cur.start, cur.end)) return 0;
    const bool bEnd = touches(cur.end, next.start) || touches(cur.end, next.end);
    const bool bStartStart = touches(cur.start, next.start), bStartEnd = touches(cur.start, next.end);
    check(bEnd != (bStartStart || bStartEnd), kSuccessorOneEnd);
    const bool forward = bEnd;
    for (int d = (b + 1) % n; d != b; d = (d + 1) % n) {
        if (fixedEdges.count(c[d]) == 0) continue;
        const int p = (d + n - 1) % n;
        const EdgeInfo& a = recordOf(edges, c[p]);
        const EdgeInfo& settled = recordOf(edges, c[d]);
        const bool bStart = touches(settled.start, a.end) || touches(settled.start, a.start);
        const bool bEndTouches = touches(settled.end, a.end) || touches(settled.end, a.start);
        check(bStart != bEndTouches, kPredecessorOneEnd);
        if (bStart != forward) return 1;
    }
    return 0;
}

short CheckEdgesForNeedFlip(FlipTopology& topology, std::set<long> picked, std::map<long, bool>& result)
{
    EdgeInfoTable edges;
    // The picked ids in ascending order: a picked edge is known by its place
    // here (found by halving), so that the run keeps flat tables of them.
    const std::vector<long> pickedIds(picked.begin(), picked.end());
    auto placeOfPicked = [&](long id) -> long {
        const auto it = std::lower_bound(pickedIds.begin(), pickedIds.end(), id);
        return it != pickedIds.end() && *it == id ? it - pickedIds.begin() : -1;
    };
    // A face of a picked edge has a few edges more than those picked.
    edges.reserve(4 * picked.size());
    // 1. The faces of the picked edges; a face whose id could not be found
    // (0) has nothing to chain. The picked ids come in ascending order, so
    // that each answer goes in at the end of the result.
    std::vector<long> faceIds;
    faceIds.reserve(2 * picked.size());
    for (long edge : pickedIds) {
        long face1 = 0, face2 = 0;
        check(topology.facesOfEdge(edge, &face1, &face2), kPickedEdgeFaces);
        for (long face : {face1, face2})
            if (face != 0) faceIds.push_back(face);
        result.emplace_hint(result.end(), edge, false);
    }
    // 2. A single edge is never reversed.
    if (result.size() <= 1) return 1;
    std::sort(faceIds.begin(), faceIds.end());
    faceIds.erase(std::unique(faceIds.begin(), faceIds.end()), faceIds.end());
    // 3. The chain of every face, the faces kept in ascending id order (a
    // face without edges has none and takes no further part).
    std::vector<std::pair<long, FaceInfo>> faces;
    faces.reserve(faceIds.size());
    std::vector<long> list;
    for (long faceId : faceIds) {
        list.clear();
        topology.edgesOfFace(faceId, list);
        if (!check(!list.empty(), kFaceHasEdges)) continue;
        for (long id : list) {
            if (edges.count(id) != 0) continue;
            EdgeInfo info;
            long face1 = 0, face2 = 0;
            check(topology.facesOfEdge(id, &face1, &face2), kChainEdgeFaces);
            check(face1 == faceId || face2 == faceId, kEdgeOnFace);
            info.face1 = static_cast<int32_t>(face1);
            info.face2 = static_cast<int32_t>(face2);
            Pt3D start, end;
            if (check(topology.endPoints(id, &start, &end), kEndPoints)) info.start = start, info.end = end;
            edges.emplace(id, info);
        }
        faces.push_back({faceId, FaceInfo{}});
        faces.back().second.m_aEdgesID = chainOf(list, edges);
    }
    // 4. The order: again and again the face holding the most picked edges
    // not yet covered (the lowest id on a tie, never one with none). The
    // counts are lowered as edges are covered; a heap holds a face once for
    // each count it has had, and an entry whose count is no longer the
    // face's is passed over, so that the order costs no more than the
    // chains it walks. Faces go by their place in the ascending list.
    std::vector<long> counts(faces.size(), 0);
    // The faces of each picked edge, by the edge's place: where its faces
    // start in `facesOfPicked` and how many it has.
    std::vector<long> chainPlaces; // per chain entry: the picked place, or -1
    std::vector<size_t> firstFace(pickedIds.size() + 1, 0);
    for (size_t f = 0; f < faces.size(); ++f)
        for (int32_t id : faces[f].second.m_aEdgesID) {
            const long at = placeOfPicked(id);
            chainPlaces.push_back(at);
            if (at >= 0) ++counts[f], ++firstFace[static_cast<size_t>(at) + 1];
        }
    for (size_t k = 1; k < firstFace.size(); ++k)
        firstFace[k] += firstFace[k - 1];
    std::vector<size_t> facesOfPicked(firstFace.back()), filled(firstFace.begin(), firstFace.end() - 1);
    {
        size_t entry = 0;
        for (size_t f = 0; f < faces.size(); ++f)
            for (size_t k = 0; k < faces[f].second.m_aEdgesID.size(); ++k, ++entry)
                if (chainPlaces[entry] >= 0)
                    facesOfPicked[filled[static_cast<size_t>(chainPlaces[entry])]++] = f;
    }
    // (count, place), the most edges first and then the lowest place.
    auto later = [](const std::pair<long, size_t>& a, const std::pair<long, size_t>& b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    };
    std::vector<std::pair<long, size_t>> ranked;
    ranked.reserve(2 * faces.size());
    for (size_t f = 0; f < faces.size(); ++f)
        if (counts[f] > 0) ranked.push_back({counts[f], f});
    std::make_heap(ranked.begin(), ranked.end(), later);
    std::vector<size_t> order;
    order.reserve(faces.size());
    std::vector<char> covered(pickedIds.size(), 0);
    std::vector<size_t> firstEntry(faces.size() + 1, 0);
    for (size_t f = 0; f < faces.size(); ++f)
        firstEntry[f + 1] = firstEntry[f] + faces[f].second.m_aEdgesID.size();
    while (!ranked.empty()) {
        std::pop_heap(ranked.begin(), ranked.end(), later);
        const auto [count, best] = ranked.back();
        ranked.pop_back();
        if (count != counts[best]) continue; // a count the face no longer has
        counts[best] = 0;
        order.push_back(best);
        for (size_t entry = firstEntry[best]; entry < firstEntry[best + 1]; ++entry) {
            const long at = chainPlaces[entry];
            if (at < 0 || covered[static_cast<size_t>(at)] != 0) continue;
            covered[static_cast<size_t>(at)] = 1;
            for (size_t k = firstFace[static_cast<size_t>(at)]; k < firstFace[static_cast<size_t>(at) + 1];
                 ++k) {
                long& other = counts[facesOfPicked[k]];
                if (other <= 0) continue;
                if (--other > 0) {
                    ranked.push_back({other, facesOfPicked[k]});
                    std::push_heap(ranked.begin(), ranked.end(), later);
                }
            }
        }
    }
    // 5. Settling the directions face by face.
    EdgeIdSet fixedEdges;
    fixedEdges.reserve(edges.size());
    for (size_t f : order) {
        const std::vector<int32_t>& c = faces[f].second.m_aEdgesID;
        const int n = static_cast<int>(c.size());
        if (n == 0) continue;
        int k = 0;
        while (k < n && fixedEdges.count(c[k]) == 0) ++k;
        if (k < n && IsConflictWithAnyFixedEdge(c, fixedEdges, edges, k) != 0) continue;
        if (IsConflictWithAnyFixedEdge(c, fixedEdges, edges, 0) != 0) {
            check(fixedEdges.count(c[0]) == 0, kFirstEdgeFree);
            Flip_Edge(edges[c[0]]);
        }
        fixedEdges.insert(c[0]);
        for (int t = 1; t < n; ++t) {
            const EdgeInfo& prev = edges[c[t - 1]];
            EdgeInfo& cur = edges[c[t]];
            const bool bStartStart = touches(prev.start, cur.start), bEndEnd = touches(prev.end, cur.end);
            if (bStartStart || bEndEnd) {
                const bool bEndStart = touches(prev.end, cur.start), bStartEnd = touches(prev.start, cur.end);
                check(!bEndStart && !bStartEnd, kNeighboursOneWay);
                check(bStartStart != bEndEnd, kNeighboursNotBoth);
                check(fixedEdges.count(c[t]) == 0, kFollowedEdgeFree);
                Flip_Edge(cur);
            }
            fixedEdges.insert(c[t]);
        }
    }
    // 6. The answers.
    for (auto& [edge, flip] : result) flip = recordOf(edges, edge).flipped;
    return 1;
}

short CheckEdgesForNeedFlip(SolidClass* parent, std::set<long> picked, std::map<long, bool>& result)
{
    SolidTopology topology(parent);
    return CheckEdgesForNeedFlip(topology, std::move(picked), result);
}

void GetSelectedEdges(SolidClass* solid, std::set<long>& edges, short edgesOnly)
{
    edges.clear();
    if (gSelect == nullptr || solid == nullptr) return;
    for (long i = 0; i < gSelect->Count(); ++i) {
        const SelectInfoStruct& rec = gSelect->Record(i);
        if (rec.ent != solid || rec.partIds == nullptr || rec.partCount <= 0) continue;
        if (rec.kind == PICK_KIND_EDGE) {
            edges.insert(rec.partIds[0]);
        } else if (rec.kind == PICK_KIND_FACE && edgesOnly == 0) {
            qozList ids(sizeof(long), 16);
            GEI_EdgesFromFaceId(solid, rec.partIds[0], &ids);
            for (long k = 0; k < ids.Count(); ++k) edges.insert(*static_cast<const long*>(ids.Data(k)));
        }
    }
}

void SOLIDU_ResolveBlendEdges(SolidClass* solid, BlendSolidClass* blend, const std::function<void(long edge)>& write)
{
    std::set<long> picked;
    GetSelectedEdges(solid, picked, 0);
    std::map<long, bool> flips;
    CheckEdgesForNeedFlip(solid, picked, flips);
    for (long edge : picked) {
        blend->SetFlipEdge(edge, flips[edge] ? 1 : 0);
        if (write) write(edge);
    }
}

namespace {

// The feature-wide flip's undo command name, and the value that holds it.
constexpr unsigned kFlipUndoName = 6335;
constexpr int kFlipAllValue = 6;
constexpr double kFlipOff = 0.0001;

} // namespace

short BlendFlipOptionCallback(short key)
{
    if (key != 0 || globals == nullptr || globals->keyState[GlobalClass::optionKeyState] != -1) return 0;
    auto* blend = dynamic_cast<SolidClass*>(QBAR_ModifyEnt(1));
    if (blend == nullptr || blend->m_flags.IsSelected(FLAG_Stored) == 0) return 0;
    // One undo command: the flip is undoable, marks the document changed,
    // and is taken back at once when the blend cannot be rebuilt with it.
    const short applied = SOLIDU_QuickBarEditOf(blend, kFlipUndoName, [](SolidClass& s) {
        double& flip = s.data.values[kFlipAllValue];
        flip = std::fabs(flip) < kFlipOff ? 1.0 : 0.0;
    });
    if (applied != 1) return 0;
    QBAR_Hilite(blend);
    return 1;
}
