// The curve utilities behind the offset palette's items 1 to 4 and 8: extrude and
// revolve make wireframes of curves (translated or rotated copies and the
// lines or arcs their end points sweep), project puts curves and points
// onto a plane (replacing them, or keeping them while Option is held), and
// explode makes free curves from picked edges of solids, and the Bezier
// fitting adds a slope-spline approximation of each picked curve.
#pragma once

#include "base/math/pt3d.h"

class EntData;
class qozList;

void extrudeUIO();
void revolveUIO();
void projectUIO();
// The projection's kept option joins the last tool options.
void PROJECT_InstallHooks();
void explodeCurveUIO();
// Explodes the edges picked in the selection's records into curves on the
// work layer with the user's pen, one undo command for all, and selects
// them instead; how many were made.
long EXPLODE_Selection();
// The Bezier fitting loop: picked curves get a slope-spline approximation
// each; the curves themselves stay.
void fitBezierUIO();
// A slope-spline approximation of each curve of the list, inserted into the
// drawing as one undo command. The number made.
long FitBezierCurves(qozList* items);

// Copies of the curves moved by points[1] - points[0], with one joining line
// for every distinct pair of end points, as one undo command (undoName, or
// the tool's name when null).
void ExtrudeCurves(qozList& curves, Pt3D* points, const char* undoName);
// The projections of the items onto the plane, as one undo command.
void ProjectCurves(qozList* items, Pt3D planePoint, Pt3D planeNormal, EntData* planeEntity);
void ProjectOneCurve(EntData* item, Pt3D planePoint, Pt3D planeNormal, EntData* planeEntity);
// Revolves the curves about the axis a0-a1 in steps positions over the
// angle (degrees) inside the caller's undo command: steps - 1 copies and
// the arcs swept by their end points.
void RevolveCurves(qozList& curves, const Pt3D& a0, const Pt3D& a1, short steps, double angle);

void curveuio_QBExtrusion(char (*texts)[255], const unsigned char* kinds, unsigned char edited, short live);
void QBRevolve(char (*texts)[255], const unsigned char* kinds, unsigned char edited, short live);
short CopyOptions(short key);

// The extrusion's and revolution's remembered values.
Pt3D EXTRUDE_Vector();
short REVOLVE_Steps();
double REVOLVE_Angle();
// The palette's metric start-up: the extrusion's length and Z component.
void EXTRUDE_SetMetricDefaults(double length);
