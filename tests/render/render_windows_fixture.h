// The render command tests' program: an in-memory screen on a test clock,
// the shipped strings, the preferences and a drawing window whose document
// reads and writes through the document streams.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "display/drawing_windows.h"
#include "display/surface_analysis.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "document/document_stream.h"
#include "document/file_commands.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/line.h"
#include "host/clock.h"
#include "host/screen.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "support/memory_screen.h"

namespace render_testing {

class RenderWindowsTest : public ::testing::Test {
protected:
    // Opens the screen and starts the windows, the views and the document
    // streams, with the hooks of an earlier test cleared.
    void openProgram()
    {
        host::setClock(&clock);
        platform::useScreen(&screen);
        ASSERT_TRUE(testing_support::openMemoryScreen(screen, 1024, 768));
        globals = new GlobalClass;
        ASSERT_TRUE(shipped.LoadFile(KESTRO_SHIPPED_STRINGS));
        SS = &shipped;
        prefs = new UserPrefs;
        SYS_InitWindows();
        WINDOW_Init();
        resetHooks();
        testing_support::installDocumentWindows();
    }
    // A drawing window over one line from the origin to (10, 5), seen from
    // the top.
    void openDrawing(LineClass* line)
    {
        WINDOW_AddDrawing(1);
        ASSERT_EQ(WINDOW_CurDrawWinClass(&window), 1);
        thelist->Insert(line);
        curDrawView->MakeView(3, 0);
        curDrawView->UpdateExtents(Pt3D(0, 0, -5), Pt3D(10, 5, 5));
        window->UpdateWindowPtrs();
    }
    void closeWindows()
    {
        WINDOW_Quit();
        WINDOW_CleanUp();
        resetHooks();
    }
    // Gives back the preferences, the strings, the globals, the screen and
    // the clock.
    void closeProgram()
    {
        delete prefs;
        prefs = nullptr;
        testing_support::endScreenProgram();
        host::setClock(nullptr);
    }
    static void resetHooks() { testing_support::clearWindowHooks(); }

    host::ManualClock clock;
    host::Screen screen;
    InternationalString shipped{std::vector<std::string>{}};
    qozWindowClass* window = nullptr;
};

}  // namespace render_testing
