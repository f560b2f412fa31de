// Recordings of what the OpenGL layer drew, kept on the graphics side so
// that a part of a frame can be drawn again without the code that drew it:
// the batched polylines with their colours, widths, stipple and smoothing,
// and triangle arrays with their colour and culling. A recording holds only
// what it can replay exactly: any other drawing call while it is open (a
// point, a marker, indexed facets, a matrix or clip-plane change ...)
// breaks it, and a broken recording is never replayed. The frame code and
// the repaint use this; nothing else draws through it.
#pragma once

#include <memory>

struct GLRecording;

struct GLRecordingDeleter {
    void operator()(GLRecording* r) const;
};
using GLRecordingPtr = std::unique_ptr<GLRecording, GLRecordingDeleter>;

// Opens a recording of everything drawn from now on (what is drawn still
// goes to the frame as before); null without a current context or while
// another recording is open.
GLRecordingPtr SYS_3DBeginRecording();
// Closes the open recording: true when everything drawn since its begin was
// recorded and the recording can be replayed.
bool SYS_3DEndRecording(GLRecording* recording);
// Whether the layer's drawing state now is the one the recording began
// with, so that replaying it draws what the recorded code drew. With
// `anyMatrices` the two matrices may differ from the recording's: the
// recording holds model points, so a replay then draws them where the
// matrices now put them, which is what the recorded code would have drawn
// only when nothing it drew depended on the view (the caller knows).
bool SYS_3DCanReplay(const GLRecording* recording, bool anyMatrices = false);
// Draws the recording again and leaves the drawing state as the recorded
// code left it; false (nothing drawn) when it cannot be replayed.
bool SYS_3DReplay(const GLRecording* recording, bool anyMatrices = false);
