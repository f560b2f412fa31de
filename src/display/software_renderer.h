// The software z-buffer renderer: the shaded image of the current view
// computed pixel by pixel when no OpenGL library is at hand, and always for
// the zebra stripes. It works row by row with a one-row depth buffer: every
// facet triangle of every solid and free-form surface that spans the row
// fills its part of it, each pixel shaded from interpolated normals and
// positions with the display lights.
#pragma once

#include "base/math/pt3d.h"
#include "display/display_lights.h"

// Renders the current view: mode 5 smooth shading, 33 reflected and 34
// direct zebra stripes. The triangles are taken to window coordinates once
// for the whole render and each row scans only those that span it.
void RND_ScanModel(short mode);
// Fills the part of one model-space triangle that lies on one window row,
// against the depth row of the render under way (RND_ScanModel sizes it;
// without one the call sizes it to the current view).
void RND_ScanTriangle(Pt3D* corners, Pt3D* normals, RGBFloat& colour, short row, short mode);
// The two values where a row meets the edges of a triangle whose corners
// lie on rows y0, y1, y2 and carry value0, value1, value2 (not ordered).
void GetLRExtents(short y0, short y1, short y2, short row, double value0, double value1, double value2,
                  double* first, double* second);
// out = a + t (b - a), t = (x - left) / (right - left), 1 when left == right.
void CalcNormal(short left, short right, short x, Pt3D a, Pt3D b, Pt3D& out);
// The depth row of the last render (one float a window column; a larger
// view z is nearer), for tests.
const float* RND_DepthRow(long* columns);
