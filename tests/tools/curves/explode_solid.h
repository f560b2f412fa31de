// A kernel box and the ends of an edge for the explode test, made with OCCT
// in a source of their own: OCCT's names meet some of the fixture's.
#pragma once

#include "base/math/pt3d.h"

class BODY;
class EDGE;

BODY* explodeBoxBody(double dx, double dy, double dz);
// The edge's start and end in model space, as its orientation runs.
void explodeEdgeEnds(EDGE* edge, Pt3D* start, Pt3D* end);
