// The screen and the current drawing port of the platform layer.
#include "platform/screen_access.h"

#include <memory>

namespace platform {

namespace {
host::Screen* g_installed = nullptr;
std::unique_ptr<host::Screen> g_inMemory;
host::Port* g_currentPort = nullptr;
} // namespace

host::Screen& screen()
{
    if (g_installed)
        return *g_installed;
    if (!g_inMemory)
        g_inMemory = std::make_unique<host::Screen>();
    return *g_inMemory;
}

void useScreen(host::Screen* replacement)
{
    g_installed = replacement;
    g_currentPort = nullptr;
}

host::Port* currentPort() { return g_currentPort; }
void setCurrentPort(host::Port* port) { g_currentPort = port; }

host::Window* windowOfPort(const host::Port* port)
{
    if (!port)
        return nullptr;
    for (host::Window* w : screen().windows().frontToBack())
        if (&w->port() == port)
            return w;
    return nullptr;
}

} // namespace platform
