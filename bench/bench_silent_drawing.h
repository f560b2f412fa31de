// The 2-D drawing calls made to draw nothing: moves, lines and polygons
// dropped and pen widths taken as asked, so that a benchmark of drawing
// measures the program's own work and no port's.
#pragma once

#include "display/drawing_outputs.h"

inline void BENCH_SilentDrawing()
{
    Display2DCalls& g = DSP_2DCalls();
    g.moveTo = [](short, short) {};
    g.lineTo = [](short, short) {};
    g.drawPoly = [](short, long, const short*, const short*, short) {};
    g.penWidth = [](short w) { return w; };
}
