// The measuring items of the Verify menu: point coordinates, the distance
// of two objects, lengths, areas, volumes and the mass properties of the
// selection (solids together in one dialog and each planar object, or the
// region the selected curves bound, in a dialog of its own). Each measured
// object is shown green and deselected while its result is on screen.
#pragma once

#include "base/math/pt3d.h"

class ASurfClass;
class EntData;
class qozList;

// Verify > Point Location: the coordinates of each selection record in
// turn, a typed change moving a picked definition point (one undo command).
// Cancel ends the item. 0 when it was cancelled.
short verify_xyz();
// Verify > Minimum Distance between the first two selection records; with
// fewer than two selected objects a note on the prompt line. 1 when a
// distance was shown.
short verify_distance();
// The two result points of the distance of a and b, p on a and q on b; 0
// when no rule measures the pair or the measurement failed.
short VERIFY_DistancePoints(EntData* a, EntData* b, Pt3D* p, Pt3D* q);
// Distance, X, Y and Z of q - p, in the document unit.
void VERIFY_DistanceValues(const Pt3D& p, const Pt3D& q, double values[4]);

// Verify > Length, Area and Volume; 0 when nothing was measured.
short verify_length();
short verify_area();
short verify_volume();
// Verify > Properties: 0 when nothing is selected (said on the prompt line).
short verify_properties();

// The object's area (0 when it has none or for a null object).
double GetObjectArea(EntData* object);
// The sum of the areas of the object's facets (a four-sided facet as two
// triangles); 0 without facets.
double VERIFY_FacetArea(EntData* object);
// The signed area a polygon encloses, in its own plane.
double CalcPtArea(Pt3D* points, long count);
// The area dialog of an area in the internal unit: square millimetres,
// centimetres and metres in a metric document, else square inches, feet
// and yards.
short DisplayArea(const char* title, double area);
// The length of the object's picked edge, or of all its edges when it was
// picked whole or at a face; -1 without such a record, 0 for other kinds.
// highlight 1 draws the picked edge highlighted, 0 restores every picked
// edge of the object.
double GetSolidEdgeLength(EntData* object, short highlight);
// A temporary planar surface bounded by the curves, never put into the
// document; null, after an alert, when they bound no planar region.
ASurfClass* BuildAreaProfile(qozList& curves);

// The most corners of the polygon picked with nothing selected.
inline constexpr long VERIFY_MaxAreaCorners = 100;
// Picks the corners of a polygon in the drawing (at most
// VERIFY_MaxAreaCorners, with a note on the prompt line when the input
// stops there) and shows the area they enclose. 0 when the pick was left or
// the area is 0.
short VERIFY_PickedArea();
