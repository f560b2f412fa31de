// Movies rendered from a camera motion: the document's scene is built once
// in the main render world, then each frame moves the camera (and, for a
// sun study, the sun) and renders into the movie image, which becomes the
// movie's next frame.
#pragma once

#include <vector>

#include "base/math/pt3d.h"

// Renders the movie of a camera motion: one frame a position, the camera
// at eyes[F] looking at targets[F] with ups[F] upwards ((0, 0, 1) without
// an up list). The movie's file is asked for through the movie functions;
// the image size, mode and field of view are the main world's. Escape or
// the progress dialog's Cancel ends it before the next frame, the movie
// keeping the frames done; a frame that fails to render is left out. With
// the sun's time line on, the sun runs from the start to the end date in
// n - 1 steps over n frames and its start is put back at the end. A missing
// list, a list of no positions or a target or up list shorter than the eye
// list is refused with a log line. 1 when a movie was written.
short ren2_RenderPath(const std::vector<Pt3D>* eyes, const std::vector<Pt3D>* targets,
                      const std::vector<Pt3D>* ups);
