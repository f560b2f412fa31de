// The pictures that the ray tracer's shaders show (wrapped images, masks,
// the scaled-image background), read on the calling thread before a render
// into rows of red, green and blue bytes that the workers only read.
#pragma once

#include <cstdint>
#include <vector>

#include "render_engine/render_engine.h"

namespace engine {

struct Picture {
    int width = 0, height = 0;
    bool grey = false;        // read from 8 bits a pixel: the value is the first byte
    std::vector<uint8_t> rgb; // rows from the top without padding
    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at (s, t), each 0 to 1 across the picture from its top left
    // corner, held at the edges; an empty picture has none.
    const uint8_t* pixel(double s, double t) const;
};

// The picture of a shader: the one its "image" argument points at, else
// the file its "file name" names (looked for along the image search
// paths). Empty when neither gives one; a named file that does not read is
// told of as a warning naming the file and the shader, and the render goes
// on without it.
Picture pictureOf(const Shader* shader);
// The warning for a picture that a shader names and that cannot be read or
// used.
void warnUnreadPicture(const Shader* shader, const char* name);

} // namespace engine
