// Shows the open and the save dialog on a small demo folder, to look at them.
//   file_dialog_demo [--png-open file] [--png-save file]
// With a PNG path the dialog is drawn, the screen written and the dialog
// closed; without any the open dialog runs until it is closed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "ui/file_dialog.h"
#include "ui/file_kinds.h"

namespace {

// A home of its own holding a small project folder; removed at the end.
std::string gHome;

// Returns the project folder with its trailing slash, or an empty string when no temporary folder
// can be made. It also points HOME and the XDG folders of this process into the temporary folder,
// so main calls it before it creates the globals and the preferences.
std::string makeDemoHome()
{
    char pattern[] = "/tmp/kestro-file-dialog-demo-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so the pattern has to be a writable
    // array.
    const char* made = ::mkdtemp(pattern);
    if (!made) return "";
    const std::string home = std::string(made) + "/";
    gHome = home;
    const std::string demo = home + "Projects/Gearbox/";
    for (const char* file : {"Housing.ke", "Cover plate.ke", "Shaft.ke", "Gear 24T.ke", "Assembly.ke",
                             "Housing drawing.dxf", "Bearing seat.stl", "Notes.txt", ".backup.ke",
                             "Fixtures/Clamp.ke", "Renders/Housing.png", "Old versions/Housing v1.kx"}) {
        const std::string path = demo + file;
        // Names such as "Fixtures/Clamp.ke" need their subfolder first; the first file also brings
        // the project folder itself into being.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << "demo";
    }
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + ".config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + ".local/share").c_str(), 1);
    return demo;
}

// The order matters: the dialog is shown and its waiting events are handled before the screen is
// composed and written. The result is that of writing the picture.
bool snapshot(host::Screen& screen, qozFileDialogC& dialog, const char* png)
{
    dialog.Show(1);
    SYS_FlushDlgEvents(0);
    screen.present();
    return screen.writePng(png);
}

} // namespace

int main(int argc, char** argv)
{
    const char* openPng = nullptr;
    const char* savePng = nullptr;
    // Stops one short of the last argument, so an option always has a value behind it; a trailing
    // option without a file is ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--png-open") == 0) openPng = argv[++i];
        else if (std::strcmp(argv[i], "--png-save") == 0) savePng = argv[++i];
    }
    const std::string demo = makeDemoHome();
    if (demo.empty()) {
        std::fprintf(stderr, "file_dialog_demo: cannot make the demo folder\n");
        return 1;
    }
    host::Screen screen;
    host::ScreenOptions options;
    options.width = 760;
    options.height = 560;
    options.title = "Kestro file dialogs";
    if (!screen.open(options)) {
        std::fprintf(stderr, "file_dialog_demo: cannot open the screen\n");
        return 1;
    }
    platform::useScreen(&screen);
    globals = new GlobalClass;
    // The dialogs' labels from the build's strings file.
    InternationalString strings;
    // A missing strings file is only reported; the demo goes on without it.
    if (!strings.LoadFile(KESTRO_DEMO_STRINGS))
        std::fprintf(stderr, "file_dialog_demo: no strings file %s\n", KESTRO_DEMO_STRINGS);
    SS = &strings;
    SYS_InitUniverse(0);
    SYS_InitInterface();
    DLGC_InstallPlatformHooks();
    UserPrefs userPrefs;
    prefs = &userPrefs;
    prefs->docFileSpec.name = "Housing.ke";
    prefs->docFileSpec.path = demo;

    int failures = 0;
    if (openPng) {
        // Each dialog lives in its own block, so it is destroyed before the next one is built and
        // before the globals go.
        qozFileDialogC open(qozFileDialogMode::Open, demo);
        open.SelectRow(5); // Cover plate.ke
        if (!snapshot(screen, open, openPng)) ++failures;
    }
    if (savePng) {
        std::string enforced;
        // The call returns the name and also fills enforced, so it must come before the dialog
        // that takes both.
        const std::string proposal = FILE_ProposeSaveName(prefs->docFileSpec.name, 3, &enforced);
        qozFileDialogC save(qozFileDialogMode::Save, demo, proposal, enforced);
        if (!snapshot(screen, save, savePng)) ++failures;
    }
    if (!openPng && !savePng) {
        FileNameSpec spec;
        if (SYS_OpenFile(&spec, 0)) std::printf("%s\n", spec.FullName().c_str());
    }
    // SS and prefs point at locals of main, so both are cleared before those locals are destroyed.
    prefs = nullptr;
    SS = nullptr;
    delete globals;
    globals = nullptr;
    platform::useScreen(nullptr);
    // With an error code remove_all reports failure without throwing, so a folder that cannot be
    // removed does not change the exit code.
    std::error_code ignored;
    std::filesystem::remove_all(gHome, ignored);
    return failures ? 1 : 0;
}
