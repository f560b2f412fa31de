// The closed skin by net fitting: a net surface whose first family is the
// profiles (the first repeated last) and whose second is closed cross-
// sections through the points the profiles share at one parameter, added
// where the net built so far misses a new cross-section by more than the
// tolerance.
#pragma once

#include <cstdint>

#include "base/math/pt3d.h"

class ASurfClass;
class CurveClass;
class qozList;
struct SectionStruct;
struct SurfRules;

// 1 when the start and end cross-sections exist and a net was built (the
// surface holds the last one), 0 otherwise, the surface's body unchanged.
// The cross-sections are deleted before it returns.
short NETFIT_ClosedSkin(qozList* profiles, ASurfClass* surface);
// The fit on a filled record: 1 when it started from its end sections.
short NetSurfFit(SectionStruct* s);
// The net through the profiles and the cross-sections held; 1 when built.
short UpdateSurface(SectionStruct* s);
// The closed cross-section at t: a spline through every profile's point at
// t whose two ends leave the seam in one direction, or a point entity where
// two neighbouring profiles meet; null when there is none.
CurveClass* GetClosedSkin(double t, SurfRules* rules);
