// Feature histories: a solid model is a chain of solids, each feature built
// on its predecessor and tied to it by a feature-history link. These walk the
// chain (its first and last solid, the latest feature), find the solid that
// created a face or edge and what a feature is built on, list the faces and
// edges a feature added, show a feature where later steps move it for a
// while, and move a defining point of a hole or solid.
#pragma once

#include <vector>

#include "base/math/pt3d.h"

class EntData;
class SolidClass;
class qozList;

// The first solid of the entity's chain; the entity itself when it is not a
// solid or has no solid predecessor.
EntData* SOLIDU_GetFirstHistoryParent(EntData* entity);
// The last solid of the chain that starts at `solid` (null in, null out; any
// other entity comes back unchanged). The flags do not change the result: a
// feature whose hide byte is set while it is rebuilt is still found.
EntData* SOLIDU_GetLastHistory(EntData* solid, short withDeleted, short withHidden, short unused);
// The end of the chain of successors, going on through the first live child
// of any kind where a solid has no feature child.
EntData* SOLIDU_GetLatestFeatureChild(EntData* entity);

// 1 when the id is among the solid's stored edge ids (kind 2) or face ids
// (kind 1); 0 for any other kind.
short SOLID_IdInBody(long id, short kind, const SolidClass* solid);
// The solid of the chain that created the face (kind 1) or edge (kind 2):
// the first, from the chain's start, whose ids hold it. 1 and *out, else 0
// and null.
short SOLIDU_GetFeatureParent(SolidClass* solid, long id, SolidClass** out, short kind, short unused);
// The solid a feature is built on (the creator of the face or edge it
// refers to, by its kind); 1 and *out, else 0 and null.
short SOLIDU_GetFeatureParent(SolidClass* feature, SolidClass** out);

// The solid's edge ids: from its edge curves, else its body's edges, else
// its stored edge ids. Face ids: its body's faces, else its stored face ids.
std::vector<long> SOLIDU_EdgeIds(SolidClass* solid);
std::vector<long> SOLIDU_FaceIdsOf(SolidClass* solid);
// Appends the edge ids; fills an empty list with the face ids (longs).
void SOLIDU_GetIds(SolidClass* solid, qozList* ids);
void SOLIDU_GetFaceIds(SolidClass* solid, qozList* ids);
// The edge (face) ids of a solid that its first parent lacks, as a new
// array (the caller frees it with SafeFree) of at least `*capacity` slots;
// no array and count 0 for any other entity or when it cannot be allocated.
void SOLIDU_GetNewEdges(EntData* entity, long* capacity, long** ids, long* count);
void SOLIDU_GetNewFaces(EntData* entity, long* capacity, long** ids, long* count);
void SOLIDU_GetNewDifferenceEdges(SolidClass* solid, long* capacity, long** ids, long* count);
void SOLIDU_GetNewDifferenceFaces(SolidClass* solid, long* capacity, long** ids, long* count);
// Refresh the solid's new-edge (new-face) ids.
void SOLIDU_ReCalcNewEdges(SolidClass* solid);
void SOLIDU_ReCalcNewFaces(SolidClass* solid);
// Appends the ids of the faces the feature created; 1.
short SOLIDU_GetFeatureFaceIds(EntData* feature, qozList* out);

// The solid before `solid` on the walk of its chain from the start (each
// entity to its first feature child, through entities that are no solids);
// null for the first solid of a chain.
SolidClass* SOLIDU_ChainPredecessor(SolidClass* solid);
// The face ids the solid brought to its chain: its face ids that
// `predecessor` (the solid before it on the chain's walk, null for the
// first) lacks. Taken from the solid's record when it was made from the two
// lists as they are now, else made again and recorded. The first solid
// from the chain's start whose list holds an id is the one whose face ids
// first hold it (what SOLIDU_GetFeatureParent answers).
const std::vector<long>& SOLIDU_FacesMade(SolidClass* solid, const SolidClass* predecessor);
// Records what the solid brought against the solid before it in its chain.
void SOLIDU_RecordFacesMade(SolidClass* solid);

// The temporary history display: the solid's body moved to where the later
// steps of its chain (transformed groups) put it, its own body kept aside
// until UnModify puts it back exactly. Modify twice keeps the body once.
short SOLIDU_ModifyTroughHist2(SolidClass* solid);
// 1 when the solid was in that display and its body is back; else 0.
short SOLIDU_UnModifyTroughHist2(SolidClass* solid);
// The same for every selected solid of the document whose history-wide
// display byte is set.
void SOLIDU_ModifyAllThroughHist2();
void SOLIDU_UnModifyAllThroughHist2();

// Moves defining point `index` (mode 1 to `point`, mode 2 by it for a
// hole's location); a hole that owns the point is moved instead: its first
// location entity goes to the point projected onto the hole's face of its
// base, and the hole takes that face and its parameters. 1.
short SOLIDU_ChangePt(SolidClass* solid, short mode, long index, Pt3D point);
