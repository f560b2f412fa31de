// State the two halves of the OpenGL layer share (not for other modules).
#pragma once

#include <cstdint>

#include "base/draw_records.h"

namespace gl_layer {

// The last colour sent and the alpha every colour goes with.
extern RGB8 lastColor;
extern uint8_t AlphaValue;
extern bool (*contextProbe)();
extern void* (*procAddress)(const char* name);
// Whether the current context has EXT_compiled_vertex_array (-1: unknown).
extern int lockArrays;

void sendColour(const RGB8& c, uint8_t alpha);

} // namespace gl_layer
