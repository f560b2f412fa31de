// Fuzz target of the settings files read for their meaning: the same bytes
// are handed in turn to the reader of the pen styles file, the user's macros
// file, the last-tool options, the render options and the environment map,
// the trackball settings, "help.ini", the shortcuts file, the colour table,
// the line pattern file and a stroke sample. Each gives values or a clean
// refusal, never a crash, a leak or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "base/app_folders.h"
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

namespace {

namespace fs = std::filesystem;

// A private folder for the run: the user folder of the program points into
// it, so the readers that build their own paths read the fuzz input too.
const fs::path& home()
{
    static const fs::path path = [] {
        static char name[] = "/tmp/kestro-fuzz-settings-XXXXXX";
        if (mkdtemp(name) == nullptr) std::abort();
        setenv("XDG_DATA_HOME", name, 1);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(name, ignored);
        });
        return fs::path(name);
    }();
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

void setUp()
{
    static bool done = false;
    if (done) return;
    done = true;
    (void)home();
    // The colour table, the pen styles and the line patterns read the input.
    ENT_Hooks().configFilePath = [](short) { return inputPath(); };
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
    // The pen styles are written back when their store goes: every reader
    // after it gets the input afresh.
    writeInput(path, data, size);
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
    writeInput(path, data, size);
    {
        RGBTableClass colours;
        (void)colours.ReadTableFromFile(0);
    }
    writeInput(path, data, size);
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
    IniFile::ForgetCopy(path);
    ::unlink(path.c_str());
    return 0;
}
