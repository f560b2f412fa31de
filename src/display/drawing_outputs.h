// Where the drawing primitives (lines, arrowheads, markers) send what they
// draw: the platform's 2-D drawing calls, the 3-D drawing layer while a view
// is drawn through OpenGL, the EPS writer and the plotter, and the few
// settings of the render options and the window's drawing size they read.
// The 2-D calls are the G2D_ functions unless a test or benchmark puts its
// own sink in their place; the other tables are filled by their owners (the
// OpenGL layer of this folder, the drawing-format writers above it) and an
// empty slot draws nothing or answers with the default given.
#pragma once

#include "base/draw_records.h"
#include "base/math/pt3d.h"

struct Display2DCalls {
    void (*moveTo)(short x, short y);
    void (*lineTo)(short x, short y);
    void (*drawPoly)(short pattern, long count, const short* x, const short* y, short mode);
    void (*oval)(short mode, short x1, short y1, short x2, short y2, short pattern);
    void (*showPoint)(short x, short y);
    void (*hilitePoint)(short x, short y, short mode);
    void (*penDrawMode)(short mode, short width, short pattern);
    short (*penWidth)(short width);
    void (*rect)(short mode, short x1, short y1, short x2, short y2, short pattern);
    void (*box)(short x1, short y1, short x2, short y2);
    void (*line2d)(short x1, short y1, short x2, short y2);
    void (*triangle)(RGB8 colour, short x1, short y1, short x2, short y2, short x3, short y3);
    void (*setRGBColor)(RGB8 colour);
    // lineTo to each of the n points in turn, in one call. Taken only while
    // lineTo is the platform's own: a sink that takes lineTo gets every
    // line through it.
    void (*linesTo)(const short* x, const short* y, long n);
};

// The calls in use; DSP_Reset2DCalls puts the G2D_ functions back.
Display2DCalls& DSP_2DCalls();
// Whether lineTo is the platform's own, so that linesTo may take its runs.
bool DSP_PlatformLines();
void DSP_Reset2DCalls();

// The 3-D drawing layer (SYS_Draw3D, SYS_DrawPoint3D, SYS_3D_SetLineStyle):
// a model-space polyline with lighting off, a point of `size` pixels, and
// the line stipple on (1) or off (0).
struct Draw3DHooks {
    void (*draw3D)(const Pt3D* points, long n) = nullptr;
    void (*drawPoint3D)(short size, const Pt3D& point) = nullptr;
    void (*setLineStyle)(short on) = nullptr;
};
Draw3DHooks& DSP_3DHooks();

// The drawing-format writers: PS_Draw writes a model-space polyline to the
// open EPS file; PLOT_Line sends a view-space polyline to the plotter; the
// shaded display hands each lit triangle (view coordinates) to the EPS file.
// They are called while `globals` has epsOutput or plotterOutput set.
struct DrawingFormatHooks {
    void (*psDraw)(long n, Pt3D* points) = nullptr;
    void (*plotLine)(long n, Pt3D* points) = nullptr;
    void (*psTriangle)(RGB8 colour, double x1, double y1, double x2, double y2, double x3, double y3) = nullptr;
};
DrawingFormatHooks& DSP_FormatHooks();

// The render options' depth-clipping switch (empty: off), dynamic-drawing
// flag (empty: off) and anti-alias switch (empty: off), and the drawing scale
// of the window's drawing-size properties (empty: 1).
struct DisplayOptionHooks {
    bool (*depthClip)() = nullptr;
    bool (*dynamicDrawing)() = nullptr;
    double (*drawingScale)() = nullptr;
    bool (*antiAlias)() = nullptr;
};
DisplayOptionHooks& DSP_OptionHooks();

// The drawing state the primitives read: the 3-D drawing flag, the printing
// flag, EPS and plotter output, the pen mode last set (signed), and marking
// that something visible was drawn.
bool DSP_Drawing3D();
bool DSP_Printing();
bool DSP_EpsOutput();
bool DSP_PlotterOutput();
short DSP_CurrentPenMode();
void DSP_SetDrawn();
