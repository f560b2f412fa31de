// What the tests and benchmarks with drawing windows on a screen in memory
// share: opening that screen, the hook tables cleared between tests, the
// windows of a document that reads and writes, and the program's end.
#pragma once

#include "base/globals.h"
#include "base/international_strings.h"
#include "display/surface_analysis.h"
#include "display/view_hooks.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "document/document_stream.h"
#include "document/file_commands.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/curves/line.h"
#include "host/screen.h"
#include "platform/screen_access.h"
#include "platform/windows.h"

namespace testing_support {

// A screen of width by height in memory, with no window of the system's;
// false when it did not open.
inline bool openMemoryScreen(host::Screen& screen, int width, int height)
{
    host::ScreenOptions options;
    options.sdlWindow = false;
    options.width = width;
    options.height = height;
    return screen.open(options);
}

// The entities', views' and windows' hook tables and the work plane's
// emptied, so that nothing an earlier test installed answers.
inline void clearWindowHooks()
{
    ENT_Hooks() = EntHooks{};
    VIEW_Hooks() = ViewHooks{};
    VIEW_Upcalls() = ViewUpcalls{};
    WINDOW_Hooks() = WindowHooks{};
    CP_Hooks() = CPlaneHooks{};
}

// The work plane, the views' and windows' hooks, the windows' surface
// analysis records, lines and the document streams: what a drawing window
// whose document reads and writes needs.
inline void installDocumentWindows()
{
    CP_Init();
    VIEW_InstallHooks();
    WINDOW_InstallHooks();
    SA_Install();
    LINE_InstallKind();
    FILECMD_InstallDocumentIO();
    DOC_InstallDocumentStreams();
}

// The end of the program on the screen: the texts let go (not deleted),
// the windows' table emptied, the globals deleted and the screen no longer
// the platform's.
inline void endScreenProgram()
{
    SS = nullptr;
    SYS_InitWindows();
    delete globals;
    globals = nullptr;
    platform::useScreen(nullptr);
}

}  // namespace testing_support
