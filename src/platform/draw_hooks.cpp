// The drawing layer's hooks and its current port.
#include "platform/draw_hooks.h"

namespace {
PlatformDrawHooks g_hooks;
host::Port* g_currentPort = nullptr;
} // namespace

PlatformDrawHooks& PLATFORM_DrawHooks() { return g_hooks; }

host::Port* DRAW_CurrentPort() { return g_currentPort; }

void DRAW_SetCurrentPort(host::Port* port) { g_currentPort = port; }
