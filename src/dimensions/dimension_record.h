// How a dimension is kept: its record in the document (every kind, the
// frame block of kind 104 inside), the undo copy of its settings, and its
// attachment to what it measures: parents, point ids and the clues that
// find a solid's edge again after the solid was rebuilt.
#pragma once

#include <cstdint>

#include "base/math/pt3d.h"
#include "dimensions/dimension.h"

// The record version written for a file level (negative: the newest).
short DIMEN_RecordVersion(short level);
// The text slots a record may name; more are read and dropped.
inline constexpr int DIMEN_OldTextSlots = 7;

// The undo copy of a dimension's settings: the values, and copies of its
// texts and frame record that the copy owns.
struct DimenUndoBlock {
    DimenValues values;
    TextClass* texts[DIMEN_TextSlots];
    GDTDimData* gdtData;
};
// The copy of the dimension's settings, its texts and frame record copied.
DimenUndoBlock SaveDimData(const DimenClass& dim);
// Gives the dimension the saved settings, which it then owns; 1, or 0 when
// the entity is no dimension or the block is not one.
short RestoreDimData(EntData* entity, long* data, long size);
// Deletes the copies a saved block owns.
void ReleaseDimData(EntData* entity, long* data, long size);

// The edge id kept for the parent: 0 for an id of 0 or less or no parent;
// else the clue (made when absent) is filled from the edge when the edge
// and its two faces can be read.
long AttachClue(EntData* parent, long edgeId, FeatureClues*& clue);
// The edge id to use from now on: the first edge of the parent's body that
// matches the clue, else the clue's edge while it still lies between the
// clue's two faces, else `edgeId`.
long UpdateClue(long edgeId, EntData* parent, const FeatureClues* clue);

// Point ids: 0 and above a definition point, -1 a curve's start, -2 a
// line's middle, -3 a curve's end, -4 a circle's or ellipse's centre, -10
// no particular point.
long DIMEN_PtToId(EntData* entity, const Pt3D& point);
Pt3D DIMEN_IdToPt(EntData* entity, long id);
short DIMEN_IsSketchDimension(const EntData* entity);

// Documents read dimensions as dimensions from here on.
void DIMEN_RegisterRecord();
