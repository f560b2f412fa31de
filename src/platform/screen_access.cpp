// The screen of the platform layer.
#include "platform/screen_access.h"

#include "platform/draw_hooks.h"
#include "platform/journal_events.h"

#include <memory>

namespace platform {

namespace {
// Not owned; while it is null, screen() falls back to g_inMemory.
host::Screen* g_installed = nullptr;
std::unique_ptr<host::Screen> g_inMemory;
} // namespace

host::Screen& screen()
{
    if (g_installed)
        return *g_installed;
    // Kept once made, so taking an installed screen away brings back this same object with its
    // state.
    if (!g_inMemory) {
        g_inMemory = std::make_unique<host::Screen>();
        g_inMemory->events().setPointerSource(journaledPointer);
    }
    return *g_inMemory;
}

void useScreen(host::Screen* replacement)
{
    g_installed = replacement;
    // Dragging and sizing windows follow a played journal's pointer.
    if (replacement)
        replacement->events().setPointerSource(journaledPointer);
    // The current port may belong to a window of the screen just replaced.
    DRAW_SetCurrentPort(nullptr);
}

host::Window* windowOfPort(const host::Port* port)
{
    if (!port)
        return nullptr;
    // Ports are matched by address, not by content.
    for (host::Window* w : screen().windows().frontToBack())
        if (&w->port() == port)
            return w;
    return nullptr;
}

} // namespace platform
