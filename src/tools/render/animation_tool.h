// The Animation menu's rendered movies: walk-through (item 1), look-at
// (2), two-path (3) and fixed-camera (14) movies. The tool gathers the
// camera motion from picked path curves or points, asks for the movie's
// settings in the render-to-file dialog and renders the movie through the
// render world.
#pragma once

#include <vector>

#include "base/math/pt3d.h"

class CurveClass;

// Runs the movie tool of an Animation item; other items do nothing. It ends
// the running tool when it is done.
void RENDER_AnimationUIO(short kind);

// Points along curves walked one after another by arc length: from length
// 0 in steps of (total length / frames), the spacing running on from one
// curve into the next. A curve gives its samples while the length walked
// lies within its length (within 1e-8 with `endTolerance`, else not past
// it); with `skipClosedEnd` a closed curve leaves out the sample at its
// full length, which is its start again; at most `limit` samples (0 for no
// limit). False, with nothing sampled, for a frame count below 1 or curves
// of no total length.
struct PathSample {
    Pt3D point;
    Pt3D tangent;
};
struct PathWalk {
    bool endTolerance = true;
    bool skipClosedEnd = false;
    size_t limit = 0;
};
bool RENDER_SamplePath(const std::vector<CurveClass*>& curves, long frames, const PathWalk& walk,
                       std::vector<PathSample>& samples);
