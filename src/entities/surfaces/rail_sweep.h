// The two-rail sweep through section curves: copies of the sections placed
// at locations along the rails (more where rail 1's curvature turns), each
// scaled to the rail spacing there and turned to follow the rails, skinned
// into the surface or skinned and closed into a solid. Closedness comes from
// the rails at every regeneration; the surface's S2 stays the keep-height
// switch.
#pragma once

#include "base/math/pt3d.h"

class ASurfClass;
class CurveClass;
class EntData;
class qozList;

// The most locations along the rails.
inline constexpr long RAILSWEEP_MAX_LOCATIONS = 100;

// Sweeps the section curves along the rails into the target, a free-form
// surface or a solid; keepHeight non-zero scales the copies along their
// chord only. 0 when a rail is missing, the list is empty, the target is
// neither, or the sweep fails; 1 with the target's new body.
short SSURFU_RegenRailSweepGuides(EntData* target, EntData* rail1, EntData* rail2, qozList* sections,
                                  short keepHeight);
// Skins the location groups into the surface, with the guides when asked,
// else plain, else along each rail alone; `closed` closes the skin.
short SweepSurface(ASurfClass* surface, EntData* rail1, EntData* rail2, qozList& groups, qozList* guides,
                   short useGuides, short closed);
// The solid from the skin, closed by itself or by caps over the first and
// last groups; the alert 4694 when it does not close (the solid keeps its
// body).
short SweepSolid(EntData* solid, EntData* rail1, EntData* rail2, qozList& groups, qozList* guides, short useGuides,
                 short closed);
// Over the curves, the point nearest the rail: on the curve (`nearest`), and
// its foot on the rail (`point`) with the rail's unit tangent there. 1.
short FindMinPoint(CurveClass* rail, qozList& curves, Pt3D& point, Pt3D& tangent, Pt3D& nearest, double& distance);
// 1 both feet at the rails' starts, 2 both at their ends, 4 only rail 1's,
// 3 only rail 2's at the end, 5 a closed rail, 0 otherwise.
short AutoCalcMethod(CurveClass* rail1, CurveClass* rail2, Pt3D& p1, Pt3D& p2);
// The rail parameters where sections are placed (at most
// RAILSWEEP_MAX_LOCATIONS, ascending): 0, 0.5 and 1 between two lines, and
// those of GetSectionLocations on rail 1 otherwise. The count.
long SweepLocations(CurveClass* rail1, CurveClass* rail2, double* locations);
// Adds the locations where rail 1's curvature turns, and the twentieths
// when fewer than 20 are held.
void GetSectionLocations(CurveClass* rail, double* locations, long* count, long max);
// Puts t in order unless the list is full (max - 1) or holds it within 0.005.
void AddT(double t, double* locations, long* count, long max);
