// The movie player's presence: none on this platform.
#include "platform/movies.h"

namespace {
bool installed = false;
} // namespace

short QTMOV_QuickTimeInstalled() { return installed ? 1 : 0; }

void QTMOV_SetInstalled(bool on) { installed = on; }
