// Pen plotter output: the display's clipped line drawing as a binary
// stream of pen commands. PLOT_Init(1) opens the command file and writes
// its header; PLOT_Plot repaints a view with the plot-output flag of
// `globals` up, while the display hands every polyline to PLOT_Line; the
// closing call PLOT_Close ends the file. Plotter coordinates are window
// pixels of the current view. Nothing in the program starts a plot yet.
#pragma once

#include "base/math/pt3d.h"

class ViewClass;

// Mode 1 starts a plot file at `path`, by default "plot.calcomp" in the
// user's private temporary folder (a plot already open is closed first);
// any other mode does nothing. 1 when the file was made, else 0.
short PLOT_Init(short mode, const char* path = nullptr);
// Repaints the view into the open plot file; 0 when none is open.
short PLOT_Plot(ViewClass* view);
// Closes the plot file; 1 when every byte was written.
short PLOT_Close();
// The path of the plot file last started.
const char* PLOT_Path();

// A polyline of view-space points: a pen-up, then for every visible part
// of each segment a move to its start and a pen-down move to its end.
long PLOT_Line(long count, Pt3D* pts);
// One relative move of the pen by (dx, dy) window pixels.
short CALCOMP_PenMove(short dx, short dy);
