// The render dialogs' tests that act on an open drawing: the scripted
// dialog fixture with a drawing window opened on demand and closed again
// at the end.
#pragma once

#include <gtest/gtest.h>

#include "base/prefs.h"
#include "display/drawing_windows.h"
#include "ui/scripted_dialog_fixture.h"

namespace kestro_test {

class DocumentDialogTest : public ScriptedDialogTest {
protected:
    // An open drawing, its changed flag cleared.
    qozWindowClass* openDocument()
    {
        prefs = new UserPrefs;
        WINDOW_Init();
        WINDOW_AddDrawing(1);
        document = true;
        qozWindowClass* window = nullptr;
        EXPECT_EQ(WINDOW_CurDrawWinClass(&window), 1);
        WINDOW_SetFileChanged(0);
        return window;
    }
    // Closes the drawing a test opened, with its preferences.
    void closeDocument()
    {
        if (!document) return;
        WINDOW_Quit();
        WINDOW_CleanUp();
        delete prefs;
        prefs = nullptr;
        document = false;
    }

    bool document = false;
};

}  // namespace kestro_test
