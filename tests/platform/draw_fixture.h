// A port made current and a fresh `globals` for the drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "base/globals.h"
#include "host/port.h"
#include "platform/draw_hooks.h"

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The earlier `globals` is put back in TearDown, so a test leaves the pointer as it found
        // it.
        m_saved = globals;
        m_globals = std::make_unique<GlobalClass>();
        globals = m_globals.get();
        port = host::Port::create(100, 100);
        DRAW_SetCurrentPort(port.get());
        PLATFORM_DrawHooks() = PlatformDrawHooks{};
    }
    void TearDown() override
    {
        // The port is a member and dies after TearDown, so drawing must stop pointing at it first.
        DRAW_SetCurrentPort(nullptr);
        PLATFORM_DrawHooks() = PlatformDrawHooks{};
        globals = m_saved;
    }
    uint32_t pixel(int x, int y) const { return port->pixel(x, y); }
    // The pixels that are not white.
    int inked(host::Rect r) const
    {
        // The right and bottom edges are left out: {0, 0, 10, 10} covers 100 pixels.
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += port->pixel(x, y) != 0xFFFFFF;
        return n;
    }
    std::unique_ptr<host::Port> port;

private:
    std::unique_ptr<GlobalClass> m_globals;
    GlobalClass* m_saved = nullptr;
};
