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

// A context is current and the 3-D library is present, without drawing
// what the line batch holds (SYS_3DReady draws it first).
bool contextReady();

// Polylines of the same width, stipple and smoothing are gathered into one
// batch of line segments, each vertex with its colour, and drawn with one
// call when anything else is about to touch the GL state (every SYS_ entry
// point goes through SYS_3DReady, which draws the batch first) and at the
// end of a frame. A drawing of many small curves then costs one call rather
// than one per curve.
void flushLines();
// Drops the batch without drawing it (its context is gone).
void dropLines();
// Forgets what the layer knows of the context's line state (the frame's
// begin has just set it): width 1, stipple off.
void resetLineState();
// The line width and stipple last sent, and sending them (only what differs).
void lineState(float* width, int* stipple);
void setLineState(float width, int stipple);

// The open recording (gl_recording.h) breaks at every entry point that
// passes SYS_3DReady, unless the entry point is one whose drawing the
// recording keeps: those hold a RecordableCall while they run.
void breakRecording();
struct RecordableCall {
    RecordableCall();
    ~RecordableCall();
    RecordableCall(const RecordableCall&) = delete;
    RecordableCall& operator=(const RecordableCall&) = delete;
};
// Changes with every new context probe: recordings of an earlier one are
// never replayed.
extern unsigned contextEpoch;

} // namespace gl_layer
