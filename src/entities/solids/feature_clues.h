// The clue by which a feature finds a face or edge of its parent again after
// the parent was rebuilt: points, neighbour ids, a value and the type taken
// when the feature was made. The feature code fills and reads clues; the
// solid keeps them, copies them with itself and stores them.
#pragma once

#include <cstdint>

#include "base/math/pt3d.h"

struct FeatureStruct {
    // A face: a point on it, its normal there, its defining point and
    // direction. An edge: start, end and the curve's vectors at both ends.
    Pt3D point1, point2, point3, point4;
    // A face: its first edge and the face across that edge; an edge: its
    // two faces.
    int32_t neighbour1 = 0;
    int32_t neighbour2 = 0;
    // A face: 0; an edge: its length.
    double value = 0;
    // The face type (1 plane, 2 cone or cylinder, 3 sphere, 4 torus, 5
    // other, 0 none) or the edge's curve type.
    int32_t type = 0;
    // The face or edge id the clue was taken for.
    int32_t id = 0;
    // The parent's number of faces (or edges) when the clue was taken.
    int32_t count = 0;
};

// ---------------------------------------------------------------------------
// The feature clue module of the entity model (FEATU_ clues), built beside
// the solids because it reads the parents' bodies through the kernel
// bridge: taking clues per feature kind, finding the faces and edges again
// on a rebuilt parent, and the clues' file form.

#include "base/fileio.h"

class EntData;
class SolidClass;
class qozList;

// One clue and its file form.
class FeatureClues {
public:
    FeatureClues() = default;
    ~FeatureClues() = default;
    // Level 0 writes nothing (1); else the record, 101.
    short WriteOther(FileStream file, char kind, short level) const;
    // A version of 0 or less reads nothing more; 101.
    short ReadOther(FileStream file, char kind);

    FeatureStruct clue;
};

// The least bytes one clue record takes in the stream kind: readers check a
// clue count against what is left of their record with it.
long FEATU_ClueRecordBytes(char kind);
// The most clues a feature's record may hold.
inline constexpr long kMaxFeatureClues = 1000000;

// Appends a copy of the clue to the feature's clue list (made on the first).
void AddClues(SolidClass* feature, const FeatureClues& clue);
// The count (0 without a list) and each clue's record; 1.
short FEATU_WriteClues(SolidClass* feature, FileStream file, char kind, short level);
// Reads the count and that many clues, appended. 0 for a count below 0,
// above kMaxFeatureClues or beyond `bytesLeft` (the bytes left of the
// enclosing record; -1: of the stream), and for a record cut short; then
// nothing is appended.
short FEATU_ReadClues(SolidClass* feature, FileStream file, char kind, long bytesLeft = -1);

// Discards the feature's clues and takes new ones for its sub-type; 1, or
// 0 when a shell's or local face operation's clue could not be taken.
short FEATU_AttachFeatureClues(SolidClass* feature);
// FEATU_AttachFeatureClues for each solid of the list; 1 when it is not empty.
short FEATU_BuildFeatureClues(qozList* features);
// Finds the feature's referenced faces or edges again on its rebuilt
// parent from their clues; 0 when one could not be found.
short FEATU_UpdateIds(SolidClass* feature);

// The steps, open to their tests.
short AttachFaceClues(SolidClass* parent, long faceId, SolidClass* feature);
short AttachLocalOptsClues(SolidClass* feature);
short AttachFillet2ChamferClues(SolidClass* parent, SolidClass* feature);
// The face of the parent that the feature's clue i describes, 0 when none.
long UpdateFaceId(SolidClass* parent, long i, SolidClass* feature);
short UpdateFaceIds(SolidClass* parent, SolidClass* feature);
// The edge of the parent that the edge clue describes, 0 when none.
long FindNewEdgeId(EntData* parent, const FeatureClues& clue);
short UpdateFillet2ChamferIds(SolidClass* parent, SolidClass* feature);
// Whether the face has the clue's type and defining direction and its
// defining point lies within 0.001 of the clue's plane (either side).
bool _CheckOrientation(SolidClass* parent, const FeatureClues& clue, long faceId);
