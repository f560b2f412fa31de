// The direction resolution of two-value blends: which picked edges run
// against the others, so that the first value of an elliptical fillet or a
// two-value chamfer lies on the same side all along a run of edges; the
// edges picked on a solid; and the feature-wide flip of a blend the QuickBar
// holds (the Option key once a blend has been built).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/math/pt3d.h"

class SolidClass;

// One edge met during a run: its end points in model space (as possibly
// reversed), its two faces and whether the run reversed it.
struct EdgeInfo {
    EdgeInfo() = default;
    EdgeInfo(const EdgeInfo& other) = default;
    EdgeInfo& operator=(const EdgeInfo& other) = default;
    Pt3D start;
    Pt3D end;
    int32_t face1 = 0;
    int32_t face2 = 0;
    bool flipped = false;
};

// One face: the ids of its edges in chain order.
struct FaceInfo {
    FaceInfo() = default;
    FaceInfo(const FaceInfo& other) = default;
    FaceInfo& operator=(const FaceInfo& other) = default;
    std::vector<int32_t> m_aEdgesID;
};

// The edges met during a run by id, and a set of edge ids (looked up, never
// walked in order).
using EdgeInfoTable = std::unordered_map<long, EdgeInfo>;
using EdgeIdSet = std::unordered_set<long>;

// Reverses the record: exchanges its end points and toggles `flipped`.
void Flip_Edge(EdgeInfo& edge);

// 1 when the chain's edge at `index` runs against a settled edge of the
// same chain (positions taken round the chain), else 0; a closed edge
// never conflicts.
short IsConflictWithAnyFixedEdge(const std::vector<int32_t>& chain, const EdgeIdSet& fixedEdges,
                                 const EdgeInfoTable& edges, int index);

// What the run asks of the body: the two faces of an edge, the edges of a
// face in the body's order, and the end points of an edge (at its
// normalised parameters 0 and 1). The solid's own body answers in the
// program; tests give shapes of their own.
class FlipTopology {
public:
    virtual ~FlipTopology() = default;
    virtual bool facesOfEdge(long edge, long* face1, long* face2) = 0;
    virtual void edgesOfFace(long face, std::vector<long>& edges) = 0;
    virtual bool endPoints(long edge, Pt3D* start, Pt3D* end) = 0;
};

// Writes one entry per picked edge, true where the edge is to be reversed
// so that the chains round the faces of the picked edges run end to start;
// returns 1. A check that fails prints its text and the run goes on; a
// face without edges, or one whose id could not be found, is passed over.
short CheckEdgesForNeedFlip(SolidClass* parent, std::set<long> picked, std::map<long, bool>& result);
short CheckEdgesForNeedFlip(FlipTopology& topology, std::set<long> picked, std::map<long, bool>& result);

// The ids of the edges picked on the solid, in the selection's order:
// edge picks, and (unless edgesOnly) every edge of a picked face.
void GetSelectedEdges(SolidClass* solid, std::set<long>& edges, short edgesOnly);

// Resolves the directions of the edges picked on the solid and, in
// ascending id order, writes each edge's flip flag into the blend, then
// hands the edge to `write` for its own values.
class BlendSolidClass;
void SOLIDU_ResolveBlendEdges(SolidClass* solid, BlendSolidClass* blend, const std::function<void(long edge)>& write);

// The Option-key hook once the QuickBar holds a blend: on the key's release
// alone, the held (selected) blend's feature-wide flip is toggled and the
// blend rebuilt, as one undo command; a blend that cannot be rebuilt is
// put back as it was. 1 when it was reversed and rebuilt, else 0.
short BlendFlipOptionCallback(short key);
