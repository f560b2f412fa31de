// The palette and tool switch tests' ground: an in-memory 1280 x 1024
// screen on a manual clock, a private home, and the program's globals with
// the shipped strings, started and given back.
#pragma once

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/international_strings.h"
#include "host/clock.h"
#include "host/screen.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "support/temp_home.h"
#include "ui/dialog.h"

namespace testing_support {

class PaletteScreenTest : public ::testing::Test {
protected:
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 1024;

    // The screen in use, its clock a little past its start.
    void openScreen()
    {
        host::setClock(&clock);
        clock.advanceTicks(100);
        screen.windows().setScreen({0, 0, kScreenWidth, kScreenHeight});
        platform::useScreen(&screen);
    }
    // The globals and the shipped strings, and the platform's universe.
    void startProgram()
    {
        globals = new GlobalClass;
        SS = &strings;
        strings.LoadFile(KESTRO_SHIPPED_STRINGS);
        SYS_SetTickHook(nullptr);
        SYS_InitUniverse(0);
        SYS_SetTickHook(nullptr);
    }
    // Gives back the globals, the strings, the screen and the clock.
    void closeProgram()
    {
        NewOption = 0;
        SS = nullptr;
        delete globals;
        globals = nullptr;
        platform::useScreen(nullptr);
        host::setClock(nullptr);
    }

    TempHome home;
    host::ManualClock clock;
    host::Screen screen;
    InternationalString strings;
};

}  // namespace testing_support
