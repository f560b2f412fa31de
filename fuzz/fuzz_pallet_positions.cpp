// Reads arbitrary bytes as the General group's layout of windows and palettes
// (the "PalletPositions" section with the first drawing window's rectangle,
// each palette's place, orientation, shown mark and collapse edges, and the
// two colour palettes' grids) over a headless screen with a drawing window,
// a column and a row palette and both colour palettes: the layout is applied
// (with or without the reset's uncollapse, by the first byte), the drawing
// window is sized from it, and it is written back: a file that read cleanly
// must be written so that it reads cleanly again.
// Palettes and windows are made afresh for each input. Input: a flag byte,
// then the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sanitizer/lsan_interface.h>

#include "base/file_system.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/prefs.h"
#include "commands/palette.h"
#include "display/drawing_windows.h"
#include "host/clock.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "preferences/file_general_pages.h"
#include "support/temp_home.h"
#include "ui/dialog.h"

namespace {

void setUp()
{
    static bool done = false;
    if (done) return;
    done = true;
    // A home and an installation folder of the run's own.
    static const testing_support::TempHome home;
    std::filesystem::create_directories(home.file("install/Environ"));
    SYS_SetAppPath(home.file("install/"));
    SYS_ResetFileState();
    FILE_ResetFolderState();
    static host::ManualClock clock;
    host::setClock(&clock);
    clock.advanceTicks(100);
    static host::Screen screen;
    platform::useScreen(&screen);
    globals = new GlobalClass;
    // What fontconfig keeps of its configuration for the whole run (the
    // platform's fonts) is not a leak of an input.
    __lsan_disable();
    SYS_InitUniverse(0);
    host::ScreenOptions options;
    options.sdlWindow = false;
    options.width = 1024;
    options.height = 768;
    if (!screen.open(options)) std::abort();
    SYS_InitInterface();
    __lsan_enable();
    DLGC_InstallPlatformHooks();
    PREFS_Init();
    // The modeless dialogs keep records of their own elsewhere: none takes
    // part here.
    static const PalletDialogRequests none[] = {{"none", nullptr, nullptr, nullptr}};
    PREFS_SetPalletDialogsForTest(none, 0);
}

PopUpClass* palette(short id, short kind, short cols, short rows, short items, const char* name)
{
    auto* p = new PopUpClass(kind, POPUP_CUSTOM, PopUpClass::OtherTools, 0, 200, 100);
    p->SetGeometry2D(cols > 0 ? cols : 1, rows > 0 ? rows : 1, 10, 10);
    p->nc = cols;
    p->nr = rows;
    for (short i = 0; i < items; ++i) p->AddItemDummy();
    p->SetMenuID(id);
    p->SetName(name);
    if (p->Create(0) == 0) {
        delete p;
        return nullptr;
    }
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    setUp();
    const std::string path = prefs->generalGroup->QryPrefsFile();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    IniFile::ForgetCopy(path);
    const bool clean = IniFile(path, false).ReadCleanly();

    SYS_InitWindows();
    WINDOW_Init();
    std::vector<PopUpClass*> palettes;
    for (PopUpClass* p : {palette(251, kColourPaletteKind, 8, 2, 16, "Pen Color"),
                          palette(250, kColourPaletteKind, 3, -1, 24, "Fill Color"),
                          palette(120, kColumnPaletteKind, 1, 4, 4, "Column"),
                          palette(121, kRowPaletteKind, 4, 1, 4, "Row")})
        if (p != nullptr) palettes.push_back(p);
    POPUP_Display(121, 300, 200, 3);
    WINDOW_AddDrawing(0);
    short drawing = -1;
    WINDOW_FindFirstDrawWindow(nullptr, nullptr, nullptr, nullptr, &drawing);

    RestorePalletPositions((data[0] & 1) != 0);
    if (drawing >= 0) RestoreDrawSize(drawing, nullptr);
    SavePalletPositions();
    IniFile::ForgetCopy(path);
    {
        const IniFile again(path, false);
        if (clean && !again.ReadCleanly()) std::abort();
    }

    for (PopUpClass* p : palettes) delete p;
    WINDOW_Quit();
    WINDOW_CleanUp();
    SYS_InitWindows();
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    IniFile::ForgetCopy(path);
    return 0;
}
