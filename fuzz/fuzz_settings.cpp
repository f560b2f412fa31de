// Fuzz target of the settings files read for their meaning: the same bytes
// are handed in turn to the reader of the pen styles file, the user's macros
// file, the last-tool options, the render options and the environment map,
// the trackball settings, "help.ini", the shortcuts file, the colour table,
// the line pattern file, a stroke sample, the dialog positions of
// "drDialogs.ini" and the crash hand-over file. Each gives values or a clean
// refusal, never a crash, a leak or a sanitizer report; a restored dialog
// keeps a size it can have, and the hand-over gives one absolute path or
// nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/crash_recovery.h"
#include "base/app_folders.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/last_tool_options.h"
#include "base/parameters.h"
#include "commands/help_menu.h"
#include "commands/keyboard.h"
#include "commands/strokes.h"
#include "display/render_options.h"
#include "display/trackball.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/line_patterns.h"
#include "entities/core/pen_styles.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/screen_access.h"
#include "support/settings_home.h"
#include "ui/dialog.h"

namespace {

namespace fs = std::filesystem;

// A private home for the run: HOME, the XDG folders and the installation
// point into it, so the readers that build their own paths read the fuzz
// input too.
const fs::path& home()
{
    static const testing_support::SettingsHome settings;
    static const fs::path path(settings.path());
    return path;
}

const std::string& inputPath()
{
    static const std::string path = (home() / "input.ini").string();
    return path;
}

void writeInput(const std::string& path, const uint8_t* data, size_t size)
{
    std::error_code ignored;
    fs::create_directories(fs::path(path).parent_path(), ignored);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    IniFile::ForgetCopy(path);
}

// A sizable dialog whose place is restored from the input.
class PlacedDialog : public qozDialog {
public:
    PlacedDialog() : qozDialog(100, "Fuzz", qozRect{100, 100, 399, 299}, QOZ_DLG_SIZABLE, 0, "Fuzz Dialog") {}
    void DispatchEvent(unsigned, qozEvent&) override {}
};

void setUp()
{
    static bool done = false;
    if (done) return;
    done = true;
    (void)home();
    // The dialogs live on a screen in memory.
    static host::Screen screen;
    host::ScreenOptions options;
    options.sdlWindow = false;
    options.width = 1024;
    options.height = 768;
    if (!screen.open(options)) std::abort();
    platform::useScreen(&screen);
    if (globals == nullptr) globals = new GlobalClass;
    SYS_InitInterface();
}

void restoreDialog()
{
    const std::string& file = DLGC_DialogsIniPath();
    if (file.empty()) return;
    (void)DLGC_DialogDumpIsOn();
    PlacedDialog dialog;
    (void)dialog.RestorePosition(QOZ_REF_SCREEN, 0);
    qozRect r;
    if (dialog.GetBounds(r, 1) && (r.Width() < 0 || r.Height() < 0)) __builtin_trap();
}

void takeHandOver()
{
    const std::string copy = CRASH_TakeLastRecoveryCopy();
    if (!copy.empty() && (copy.front() != '/' || copy.find_first_of(std::string("\n\r\0", 3)) != std::string::npos))
        __builtin_trap();
}

void readHelp(const IniFile& ini)
{
    char text[256];
    for (const HelpMenuEntry& entry : HELP_MenuEntries(ini)) {
        getHelpMenuText(ini, "MenuText", entry.key.c_str(), "default", text, sizeof text);
        (void)qozMenuCmdTypeIs(ini, entry.key.c_str(), "Submenu");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setUp();
    const std::string& path = inputPath();
    // The colour table, the pen styles and the line patterns read their
    // own files of the settings folder. The pen styles are written back when
    // their store goes: every reader after it gets the input afresh.
    const std::string colourFile = testing_support::SettingsHome::settingsFile(3);
    const std::string stylesFile = testing_support::SettingsHome::settingsFile(14);
    const std::string patternFile = testing_support::SettingsHome::settingsFile(28);
    writeInput(stylesFile, data, size);
    {
        StyleMgr styles;
        (void)styles.Qty();
    }
    writeInput(path, data, size);
    {
        _ParamMgr params;
        params.ReadUserMacros(path.c_str(), nullptr, nullptr, nullptr);
    }
    writeInput(path, data, size);
    STORE_InitLast(path);
    writeInput(path, data, size);
    {
        const IniFile ini(path, false);
        RenderClass render(false);
        render.RestoreRenderModes(ini);
        render.envMap.RestoreSettings(ini);
        double angle = 0;
        RestoreTrackBallData(ini, angle);
        readHelp(ini);
    }
    writeInput(colourFile, data, size);
    {
        RGBTableClass colours;
        (void)colours.ReadTableFromFile(0);
    }
    writeInput(patternFile, data, size);
    LFM_InitTable();
    LFM_CleanUp();
    writeInput(path, data, size);
    {
        short points[256][2];
        (void)STROKE_ReadSample(path, points, 256);
    }
    // The shortcuts file is found by its own name in the user folder.
    const std::string shortcuts = FILE_BuildIniFile(2, 12);
    if (!shortcuts.empty()) {
        writeInput(shortcuts, data, size);
        KB_Init();
        IniFile::ForgetCopy(shortcuts);
        ::unlink(shortcuts.c_str());
    }
    // The dialog positions are read from "drDialogs.ini" of the user folder.
    const std::string& dialogs = DLGC_DialogsIniPath();
    if (!dialogs.empty()) {
        writeInput(dialogs, data, size);
        restoreDialog();
        IniFile::ForgetCopy(dialogs);
        ::unlink(dialogs.c_str());
    }
    // The crash hand-over file of the temporary folder, taken once.
    const std::string handOver = FILE_BuildTempFile("BugReporter.tmp");
    if (!handOver.empty()) {
        writeInput(handOver, data, size);
        takeHandOver();
        ::unlink(handOver.c_str());
    }
    IniFile::ForgetCopy(path);
    ::unlink(path.c_str());
    return 0;
}
