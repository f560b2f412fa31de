// The screen the platform layer drives: one host screen for the process.
// (The current drawing port is the drawing layer's, DRAW_CurrentPort.)
#pragma once

#include "host/port.h"
#include "host/screen.h"

namespace platform {

// The installed screen; without one, a screen composed in memory only, made
// on first use (tests and early start-up).
host::Screen& screen();
// Installs the program's screen (null puts the in-memory one back); the
// caller keeps it alive. The current port is cleared.
void useScreen(host::Screen* replacement);

// The window whose content port is the given port, or null.
host::Window* windowOfPort(const host::Port* port);

} // namespace platform
