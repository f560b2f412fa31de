// The spline tool of the 2D tools palette (item 6): its option palette and
// loop, the three creators that build a spline from clicked points (a
// through-point B-spline, a vector spline on its control polygon, a Bezier
// spline with automatic handles), their QuickBar of the last point and the
// undo step of each point. The other options live beside it: the free
// sketch and fairing (sketch_tool.h), the helix (helix_tool.h) and the
// point and slope editing tools (spline_edit_tools.h).
#pragma once

#include "base/math/pt3d.h"

class BSplClass;
class CurveClass;
class EVT_DAClass;
class PopUpClass;

// Options of the spline palette; the fill tool has no palette item.
enum : short {
    SPLINE_OptionBSpline = 0,
    SPLINE_OptionVector = 1,
    SPLINE_OptionBezier = 2,
    SPLINE_OptionSketch = 3,
    SPLINE_OptionHelix = 4,
    SPLINE_OptionAddPoint = 5,
    SPLINE_OptionRemovePoint = 6,
    SPLINE_OptionSetSlope = 7,
    SPLINE_OptionElevate = 8,
    SPLINE_OptionFair = 9,
    SPLINE_OptionFill = 10,
};

// The spline palette (null until SPLINE_menu has built it).
extern PopUpClass* spl_popup;
// The spline being built and the point input that gathers its points (both
// null between splines), and whether the last point came from a click that
// a typed point replaces.
extern BSplClass* gSpline;
extern EVT_DAClass* gDA;
extern short gPointHit;

// Builds the palette under item 6 of palette 100 and sets the helix
// defaults by the unit preference.
void SPLINE_menu();
// The tool: runs the palette's current option until another tool is chosen.
void SPLINE_uio();

// The creators; each makes one spline per turn until NewOption is set.
void SPLUIO_BSplineUIO();
void SPLUIO_PolygonSplineUIO();
void SPLUIO_BezierSplineUIO();

// The creators' drag callbacks (always 1).
short UpdateBSpline(EVT_DAClass* da, Pt3D cursor, short phase);
short UpdatePolySpline(EVT_DAClass* da, Pt3D cursor, short phase);
short UpdateBezierSpline(EVT_DAClass* da, Pt3D cursor, short phase);

// A new spline: no spline yet, the QuickBar at the origin with
// QBSplineModify as its callback.
void QB_SplineInit(EVT_DAClass* da);
// The QuickBar's X, Y and Z of a point.
void QB_LoadXYZ(Pt3D p);
// The typed point (on Return only): replaces the clicked last point, else
// is appended; a field that does not parse refuses the entry with a beep.
void QBSplineModify(char (*texts)[255], const unsigned char* types, unsigned char count, short live);

// The undo of a spline being built, in two steps around each rebuild:
// SplineUndoBefore records the spline's points as they were before this
// point (an undo command of its own for each point after the spline
// exists; nothing while dragging) and SetSplineUndo, after the rebuild,
// appends a spline that is not yet in the document (a membership test,
// never its position) with its new-object record, and closes the command.
void SplineUndoBefore(CurveClass* spline, long count, short phase);
void SetSplineUndo(CurveClass* spline, long count, short phase);

// A through-point B-spline whose first and last points coincide is closed:
// both ends share one tangent, fixed by the user.
void SPLINE_CloseIfEndsMeet(BSplClass* spline);

// Registers the palette's builder with the palette start-up.
void SPLINE_InstallHooks();
