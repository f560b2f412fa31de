// The line tool of the 2D tools palette (item 1): its option palette, the
// rubber-band single line, the midpoint, connected, parallel and
// construction lines, the step that makes a finished preview a document
// entity, the line's QuickBar and the horizontal and vertical construction
// lines through a picked point.
#pragma once

#include "base/math/pt3d.h"

class CurveClass;
class EntData;
class EVT_DAClass;
class LineClass;
class PopUpClass;

// Options of the line palette.
enum : short {
    LINE_OptionSingle = 0,
    LINE_OptionMidpoint = 1,
    LINE_OptionConnected = 2,
    LINE_OptionParallel = 3,
    LINE_OptionConstruction = 4,
    LINE_OptionPoint = 5,
};

// Line kinds, carried in the acquisition's user value so that UpdateLine
// knows which option it serves.
enum : long {
    LINE_KindSingle = 1,
    LINE_KindConnected = 2,
    LINE_KindMidpoint = 3,
    LINE_KindConstruction = 4,
};

// The line option palette (null until LINE_menu has built it).
extern PopUpClass* line_popup;

// Builds the line palette under item 1 of palette 100 and sets the
// QuickBar's first values by the document unit.
void LINE_menu();
// The tool: runs the palette's current option until a new tool is chosen.
void LINE_uio();

// The options; each returns when NewOption is set.
void LINEUIO_rubber();
void LINEUIO_midline();
void LINEUIO_poly();
void LINEUIO_infinite();
void LINEUIO_parallel();

// The drag callback of every two-point line option: 1, or 0 when no
// preview could be made.
short UpdateLine(EVT_DAClass* da, Pt3D point, short code);
// The drag callback of the connected line's chain.
short connectLine(EVT_DAClass* da, Pt3D point, short code);
// Inserts a finished preview (a line, or an arc of the connected line):
// the list, Regen, the QuickBar, one undo command.
void AddLine(CurveClass* curve, EVT_DAClass* da);

// The line's QuickBar: the eight fields with lineuio_QBCreate as callback
// (the caller lends the label buffer), the fields of one line, and the
// QuickBar of a selected line.
void QBarLineInit(char labels[8][255]);
void lineuio_QBCreate(char (*texts)[255], const unsigned char* kinds, unsigned char editedField, short liveUpdate);
void lineuio_QBLoad(LineClass* line);
void LINEUIO_Quickbar(EntData* line);
// The parallel option's distance field: moves the copy the bar holds to the
// typed distance from the picked line, else makes a new copy at it.
void QBLineParallel(char (*texts)[255], const unsigned char* kinds, unsigned char editedField, short liveUpdate);

// The connected line's arc QuickBar: one field, the diameter (of the arc,
// else of the radius typed last), and its callback.
class CircleClass;
void QBLoadCircle(CircleClass* circle);
void QBCircleCenter(char (*texts)[255], const unsigned char* kinds, unsigned char editedField, short liveUpdate);

// The menu command's construction line through a picked point: type 2
// along the construction plane's X axis, 3 along its Y axis.
void LINE_Construct(short type);
// The construction line of a mouse stroke: through the snapped window point
// start along the plane's X axis (axis 1) or Y axis (2).
void LINE_StrokeLine(short axis, short* start, short* end);

// What the tools remember: the last curve the running option inserted, the
// QuickBar values of a line (ten), the parallel distance.
CurveClass* LINE_PreviousCurve();
const double* LINE_QuickBarValues();
double LINE_ParallelOffset();

// Registers the line palette's builder with the palette start-up.
void LINE_InstallHooks();
