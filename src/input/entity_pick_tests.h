// The shared pick tests that the entities' EntSelect is built from: a hit
// recorded in the selection record, a segment against the pick box, and
// the segments between an entity's defining points. The pick box is
// (xmin, ymin, xmax, ymax) in view coordinates of the current view; hit
// points are model points.
#pragma once

#include "base/math/pt3d.h"

class EntData;
struct SelectStruct;
struct SelectInfoStruct;

// Records one hit: the entity, the part id, the point (while fewer than
// ten are held), the kind and the two params (0 and 0 for null). The
// part-id array belongs to whoever made the record: a hit is recorded only
// while partCount < partCapacity; 0 when it is full.
short ENTSEL_AddPId(SelectInfoStruct* rec, EntData* ent, long partId, Pt3D point, const double* params,
                    unsigned char kind);
// Whether some piece of the model segment a-b crosses the box; t is the
// relative position along the segment of the middle of that piece.
short ENTSEL_SegInBox(const Pt3D& a, const Pt3D& b, const double* box, double& t);
// The segments between successive defining points, (i, i + 1), or the
// separate pairs (0, 1), (2, 3), ... of a line of sub-kind 2: a hit is
// recorded with part id -1, kind 2 and the point on the segment (also left
// in the record's first point). After the first hit it stops unless the
// request asks for every hit.
short ENTSEL_CheckPtSegInBox(EntData* ent, const SelectStruct& req, double* box, SelectInfoStruct* rec);

// Fills the pick-test slots of the entity hooks that this module answers.
void ENTSEL_InstallPickTests();
