// Solid-looking handles drawn into a 3-D frame for the user to grab: the
// drag marker (a shaft with a cone on its tip) and the rotation marker (a
// three-quarter circular tube ending in a cone), with their building blocks.
// All geometry is in model coordinates; the handles are lit and shaded
// smoothly. Without a current context nothing is drawn.
#pragma once

#include "base/math/pt3d.h"

// A shaft from base to base + direction with a cone (radius 2 * radius,
// height 3 * radius) on its tip; up gives the marker's x axis as it stands.
void Draw3DDragMarker(Pt3D& base, Pt3D& up, Pt3D& direction, double radius);
// A tube of radius / 6 along 270 degrees of the circle of that radius about
// axis through centre, starting towards radial, with a cone at its end.
// Radius 0 draws nothing.
void Draw3DRotateMarker(Pt3D& centre, Pt3D& axis, Pt3D& radial, double radius);
// A fan of 20 triangles from the rim to the apex, closed by its base disc.
void DrawCone(Pt3D& baseCentre, Pt3D& apex, Pt3D& rimDirection, double baseRadius);
// A tube of 20 quads round each segment of the polyline, capped at both
// ends; directions (null: the chord of the whole line) are the tangents.
void DrawCylinderLine(Pt3D* points, int count, double radius, Pt3D* directions);
// How many segments DrawCylinderLine draws for count points: the first
// three quarters of the line, never past its last point (0 below 2 points).
int CylinderLineSegments(int count);

// One quad or triangle with culling off for it (restored afterwards); the
// normal, when given, goes before the vertices.
void SYS_drawUnculledQuad(Pt3D& a, Pt3D& b, Pt3D& c, Pt3D& d, Pt3D* normal);
void SYS_drawUnculledTriangle(Pt3D& a, Pt3D& b, Pt3D& c, Pt3D* normal);

// A point of the plane through point with that normal ((0, 0, 0) for a null
// normal).
Pt3D pickRandomPlanePt(Pt3D& point, Pt3D normal);
// A point at distance radius from centre in the plane through centre with
// that normal; (0, 0, 0) for a zero radius or a null normal.
Pt3D calcCircleStartPt(Pt3D& centre, Pt3D normal, double radius);
