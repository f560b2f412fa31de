// The lines of an entity's outline, for the document writer's older file
// levels. This belongs to the conversions of the editing tools, whose
// other routines live in src/edit (convert_curves.h); this one needs only
// lines and pens, so it lives here, below the writer that calls it.
#pragma once

#include <vector>

#include "base/math/pt3d.h"

class EntData;
class EntListClass;

// The points of an entity's outline: a polygon's from its definition
// points in double precision, closed (its display points are single
// precision and would move the geometry); any other entity's display
// polyline, made when it has none.
std::vector<Pt3D> CONVERT_OutlinePoints(EntData* entity);

// One line per piece of the entity's outline, appended to `out` with the
// entity's layer and pens; nothing is drawn, inserted into the document or
// recorded (CONVERT_OutlinePoints gives the outline). 1.
short CONVERT_Explode_dlist_to_lineList(EntData* entity, EntListClass* out);
