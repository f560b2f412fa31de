// The shared pick tests that the entities' EntSelect is built from: a hit
// recorded in the selection record, defining points and display points in
// the pick box, segments crossing it, facets under its centre, and the
// whole-object extents test of box selection. The pick box is (xmin, ymin,
// xmax, ymax) in view coordinates of the current view; hit points are
// model points. After the first hit a test stops unless the request asks
// for every hit (multiHit); a hit is recorded only while the record has
// room (partCount < partCapacity).
#pragma once

#include "base/math/pt3d.h"

class EntData;
struct SelectStruct;
struct SelectInfoStruct;

// Records one hit: the entity, the part id, the point (while fewer than
// ten are held), the kind and the two params (0 and 0 for null). A record
// that owns its part-id array grows it (to four times the ids held) before
// it fills; a lent array is not grown. 0 when the id could not be added.
short ENTSEL_AddPId(SelectInfoStruct* rec, EntData* ent, long partId, Pt3D point, const double* params,
                    unsigned char kind);
// Defining points strictly inside the box: part id = index, kind 1.
short ENTSEL_CheckDefPtInBox(EntData* ent, const SelectStruct& req, double* box, SelectInfoStruct* rec);
// Display points strictly inside the box: part id = index, kind 1 for a
// mesh, 2 otherwise.
short ENTSEL_CheckDPtInBox(EntData* ent, const SelectStruct& req, double* box, SelectInfoStruct* rec);
// Whether some piece of the model segment a-b crosses the box; t is the
// relative position along the segment of the middle of that piece (0 for
// a segment of no length).
short ENTSEL_SegInBox(const Pt3D& a, const Pt3D& b, const double* box, double& t);
// The segments (i, i + 1) of the entity's display points as one polyline.
short CheckDPtSegInBox(EntData* ent, const SelectStruct& req, double* box, SelectInfoStruct* rec);
// The display segments by the display layout: packed polylines (5),
// separate segments (6) or one polyline. A hit: part id -1, kind 2, the
// point on the segment (also left in the record's first point).
short ENTSEL_CheckDPtSegInBox(EntData* ent, const SelectStruct& req, double* box, SelectInfoStruct* rec);
// The segments between successive defining points, (i, i + 1), or the
// separate pairs (0, 1), (2, 3), ... of a line of sub-kind 2; hits as for
// display segments.
short ENTSEL_CheckPtSegInBox(EntData* ent, const SelectStruct& req, double* box, SelectInfoStruct* rec);
// Facets of a solid's, surface's or mesh's face list under the box centre:
// one entry per face (kind 6, part id = face id, params 0.5 and 0.5)
// holding its hit nearest to the eye, the first ten ordered nearest first.
short ENTSEL_SelectFacets(EntData* ent, const SelectStruct& req, double* box, SelectInfoStruct* rec);
// One triangle: whether the box centre lies in the view triangle; the hit
// on the model triangle along the pick ray goes into hits[0].
short CheckOneFacet(Pt3D& centre, Pt3D* viewTri, Pt3D* modelTri, Pt3D* hits, double* box, long faceId,
                    EntData* ent, SelectInfoStruct* rec);
// Box selection's whole-object test by the extents (kind 3); some kinds use
// their own pick test instead.
short ENTSEL_CheckObjExtents(const SelectStruct& req, EntData* ent, double* box, SelectInfoStruct* rec);
// The box centre projected onto the plane through planePoint with normal
// planeNormal; 1.
short ENTSEL_ProjSelectPoint(double* box, Pt3D planeNormal, Pt3D planePoint, Pt3D* out);

// Fills the pick-test slots of the entity hooks that this module answers.
void ENTSEL_InstallPickTests();
