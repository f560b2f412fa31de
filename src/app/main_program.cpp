// The main program. Start-up runs in the program's fixed order: the user
// folder's permissions, crash handling, the redirected outputs and the
// application log, the strings, the screen and the platform, the edition,
// the interface and the hook tables, the windows, the preferences and the
// process state, the first drawing window, the palettes, the prompt line,
// layers and journal, the 3D context; then the tool mode loop runs until the
// user quits, and shutdown releases everything in its own order.
#include "dialogs/design_explorer.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "app/main_program.h"
#include "app/window_menu.h"
#include "dimensions/dimension.h"
#include "tools/annotation/hatch_commands.h"
#include "dimensions/dimension_standards.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "app/app_install.h"
#include "app/crash_recovery.h"
#include "app/file_menu.h"
#include "app/splash.h"
#include "app/tool_dispatch.h"
#include "base/app_folders.h"
#include "base/edition.h"
#include "base/expression.h"
#include "base/file_system.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/log.h"
#include "base/msglog.h"
#include "base/parameters.h"
#include "base/prefs.h"
#include "base/safe_memory.h"
#include "commands/keyboard.h"
#include "commands/shortcut_manager.h"
#include "commands/menu.h"
#include "commands/menu_bar.h"
#include "commands/palette.h"
#include "commands/progress.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "commands/tools_palette.h"
#include "display/drawing_windows.h"
#include "display/gl_backend.h"
#include "display/render_options.h"
#include "display/trackball.h"
#include "display/view.h"
#include "document/journal.h"
#include "document/open.h"
#include "document/save.h"
#include "entities/core/colour_table.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/entity_utils.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/core/link_storage.h"
#include "entities/core/links.h"
#include "entities/core/pen_styles.h"
#include "host/screen.h"
#include "input/drop_input.h"
#include "input/select_mask_dialog.h"
#include "input/selection.h"
#include "input/snap_dialogs.h"
#include "input/snap_engine.h"
#include "kernel/kernel.h"
#include "platform/controls.h"
#include "platform/input.h"
#include "input/event_input.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/fonts.h"
#include "platform/launching.h"
#include "platform/screen_access.h"
#include "platform/system_info.h"
#include "platform/tooltips.h"
#include "ui/timers.h"
#include "ui/language_dialog.h"
#include "tools/context/font_palettes.h"
#include "tools/entities/pen_commands.h"
#include "preferences/dcm_prefs.h"
#include "preferences/file_general_pages.h"
#include "render/dialogs/render_library_dlg.h"
#include "render/render_world.h"
#include "sketch/equation_dialog.h"

static_assert(qozBuildId == static_cast<int>(ModelingVersion * 10), "the build id is ten times the modelling version");
short bVeruRaruInstalled = 0;

namespace {

// The File menu's Print item.
constexpr short kFilePrintItem = 19;

std::vector<std::string> g_trace;
std::vector<long> g_traceRss;
std::vector<double> g_traceMs;
std::unique_ptr<host::Screen> g_screen;
std::string g_journal;
std::string g_record;
// The redirected outputs, kept to be closed at shutdown.
int g_savedOut = -1;
int g_savedErr = -1;

// A quit asked from outside (the screen's close box, SIGTERM, SIGINT) must
// end the running tool even while it waits for input: this timer turns it
// into the quit request that CheckFileClose carries out.
//
// The timer is made on first use, and its constructor registers it with the
// timer manager (itself made on first use), so the manager is complete
// first and ends last: however the program leaves, the timer never outlives
// the manager it drops itself from.
qozTimer& quitWatch()
{
    static qozTimer watch([](unsigned code) {
        // The request becomes close request 2 with NewOption set, which no
        // palette's own check clears.
        if (code == TIMER_FIRED && globals != nullptr && !globals->Quitting) SYS_CheckQuitRequest();
    }, 6);
    return watch;
}
bool g_watchingQuit = false;

void watchQuitRequests()
{
    // A quit request wakes the waiting program by itself: the watch then
    // finds it at once, and never has to wake a resting program.
    quitWatch().SetWakesIdle(false);
    quitWatch().Enable(1);
    g_watchingQuit = true;
}

// The resident size of the process in KB (one read of /proc).
long residentKb()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The settings files that a quit stores into piece by piece (every open
// dialog's place, each preferences group in turn): a writable handle on
// each for the quit's length, so that each is written once, when the last
// handle goes at its end, and only when something in it changed.
constexpr short kSettingsFolder = 2;
constexpr short kQuitHeldFiles[] = {0, 1};  // "drPrefs.ini", "drDialogs.ini"

std::vector<std::unique_ptr<IniFile>>& quitHolds()
{
    static std::vector<std::unique_ptr<IniFile>> holds;
    return holds;
}

void holdSettingsForQuit(bool hold)
{
    std::vector<std::unique_ptr<IniFile>>& holds = quitHolds();
    if (!hold) {
        holds.clear();
        return;
    }
    if (!holds.empty()) return;
    for (short file : kQuitHeldFiles) {
        const std::string path = FILE_BuildIniFile(kSettingsFolder, file);
        if (!path.empty()) holds.push_back(std::make_unique<IniFile>(path, true));
    }
}

void step(const char* name)
{
    g_trace.emplace_back(name);
    g_traceRss.push_back(residentKb());
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    g_traceMs.push_back(now.tv_sec * 1000.0 + now.tv_nsec / 1e6);
}

// A tick of the busy cursor between start-up steps.
void tick() { PROMPT_ShowStatus(3, nullptr, 0, 0, 0); }

// Reopens a standard stream on a file of the private temporary folder,
// keeping the original to put back at shutdown.
void redirect(int fd, const char* name, int* saved)
{
    const std::string path = FILE_BuildTempFile(name);
    if (path.empty()) return;
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0) return;
    std::fflush(fd == 1 ? stdout : stderr);
    *saved = ::dup(fd);
    ::dup2(file, fd);
    ::close(file);
}

void restore(int fd, int* saved)
{
    if (*saved < 0) return;
    std::fflush(fd == 1 ? stdout : stderr);
    ::dup2(*saved, fd);
    ::close(*saved);
    *saved = -1;
}

// A failure before the program's own message boxes exist: the platform's
// standard alert (on the console when there is no display).
void startupAlert(const char* title, const std::string& text)
{
    // The console's copy of the alert goes where the user started us, not
    // into the redirected logs.
    restore(1, &g_savedOut);
    restore(2, &g_savedErr);
    SYS_ModalMessageBox(text.c_str(), title, nullptr, "Ok", nullptr);
}

// The language files installed ("Strings_<language>.lng").
int installedLanguages()
{
    const std::string folder = FILE_BuildAppFile(0, "") + "Strings/mac/";
    int count = 0;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".lng") == 0) ++count;
        }
        ::closedir(dir);
    }
    return count;
}

// The first run's language choice, when more than one language is
// installed. Whether it was offered is kept in the user's "installinit.ini"
// (the all-users folder is never written).
void firstRunLanguage()
{
    // With one language there is no choice to offer, and nothing to keep.
    if (installedLanguages() < 2) return;
    const std::string flagFile = std::string(SYS_GetUserHiddenDirectory()) + "installinit.ini";
    IniFile ini(flagFile, true);
    if (!ini.GetBool("IString", "FirstTime", true)) return;
    ini.PutBool("IString", "FirstTime", false);
    const std::string before = ISTR_GetCurrentLanguageName();
    qozLanguageSelectDlgC dialog(0, 1);
    dialog.Manage();
    // The new language's strings load at the next start.
    if (ISTR_GetCurrentLanguageName() != before)
        MSGLOG_AddInfoMsg("The interface language changes at the next start.", "app/main", __LINE__);
}

// Menu states that start-up sets once the first window and the palettes exist.
void initialMenuStates()
{
    if (menuBar == nullptr) return;
    if (gSelect != nullptr) menuBar->CheckItem(130, 13, gSelect->SelectablePts() ? 1 : 0);
    menuBar->CheckItem(132, 32, PREFS_ShowAxis() ? 1 : 0);
    menuBar->CheckItem(133, 16, PREFS_ShowTriad() ? 1 : 0);
    if (cp != nullptr) menuBar->CheckItem(133, 18, cp->DisplayCP() ? 1 : 0);
    if (!(rtiMgr == rtiShare)) {
        menuBar->EnableItem(130, 1, 1);
        menuBar->EnableItem(130, 6, 1);
        menuBar->EnableItem(129, 7, 0);
        menuBar->EnableItem(129, 5, 0);
        menuBar->EnableItem(129, 6, 1);
    }
    // The pen menus' check marks, weight labels and palettes.
    PEN_Init();
}

} // namespace

const std::vector<std::string>& APP_StartUpTrace() { return g_trace; }
const std::vector<long>& APP_StartUpResidentKb() { return g_traceRss; }
const std::vector<double>& APP_StartUpMs() { return g_traceMs; }

AppCommandLine APP_ParseCommandLine(int argc, const char* const* argv)
{
    AppCommandLine c;
    c.rest.push_back(argc > 0 && argv[0] ? argv[0] : "kestro");
    bool operandsOnly = false;
    for (int i = 1; i < argc && argv[i]; ++i) {
        const std::string arg = argv[i];
        if (operandsOnly) {
            c.rest.push_back(arg);
        } else if (arg == "--") {
            operandsOnly = true;
            c.rest.push_back(arg);
        } else if (arg == "--help" || arg == "-h") {
            c.help = true;
        } else if (arg == "--version") {
            c.version = true;
        } else if (arg == "--journal") {
            if (i + 1 >= argc || argv[i + 1] == nullptr) c.error = "--journal needs a journal file";
            else c.journal = argv[++i];
        } else if (arg == "--record") {
            if (i + 1 >= argc || argv[i + 1] == nullptr) c.error = "--record needs a journal file";
            else c.record = argv[++i];
        } else {
            c.rest.push_back(arg);
        }
    }
    return c;
}

std::string APP_HelpText()
{
    return "Usage: kestro [--journal FILE] [--record FILE] [--print] [--] [DOCUMENT...]\n"
           "Kestro, a CAD modeller: 2D drafting, 3D wireframe, surfaces and solids.\n"
           "\n"
           "  DOCUMENT...      opens each document in a drawing window of its own\n"
           "  --print          prints the documents named after it, then quits\n"
           "  --journal FILE   replays a recorded journal once the program is up\n"
           "  --record FILE    records the session into a journal until you quit\n"
           "  --               every argument after it is a document\n"
           "  --help           shows this text and quits\n"
           "  --version        shows the version and quits\n";
}

std::string APP_VersionText()
{
    char text[128];
    std::snprintf(text, sizeof text, "Kestro %s (build %d)\n", kProductVersion, qozBuildId);
    return text;
}

AppStartResult APP_StartUp(const AppCommandLine& commandLine, bool redirectOutputs)
{
    g_trace.clear();
    g_traceRss.clear();
    g_traceMs.clear();
    g_journal = commandLine.journal;
    g_record = commandLine.record;

    // 1. The user's folder must be writable.
    step("SYS_HasAccessToCurUser");
    std::string why;
    if (!SYS_HasAccessToCurUser(why)) {
        startupAlert("Permissions error!", why);
        return {false, 1};
    }

    // 2. Crash handling: our own handlers, the recovery copy as callback.
    step("EnableBugReporter");
    EnableBugReporter();
    SetBugReporterCrashCallback(BugReporterCallback);

    // 3. The standard outputs go to the temporary folder.
    step("KXOUT.LOG");
    if (redirectOutputs) {
        redirect(1, "KXOUT.LOG", &g_savedOut);
        redirect(2, "KXERR.LOG", &g_savedErr);
    }

    // 4. The application log at level Info. Without it the program does not
    // run: the user is told why, and the exit code says it failed.
    step("AppLog.log");
    const std::string logPath = FILE_BuildTempFile("AppLog.log");
    auto* appender = new Log::FileAppender(logPath, Log::Level::Info);
    if (logPath.empty() || !appender->IsOpen()) {
        const std::string text = "Can't open file 'AppLog.log'. System error: " + std::string(std::strerror(errno));
        delete appender;
        startupAlert("Installation problem!", text);
        return {false, 1};
    }
    auto* target = new Log::Target(appender, new Log::LogLayout);
    Log::LogManager::GetInstance().AddTarget(target);
    CRASH_SetApplicationLog(target, appender);

    // 5. The build id is the product's constant. 6. The strings, before the
    // screen opens, so that the failure shows the platform's own alert (or
    // the console's text).
    step("Init_InternationalStrings");
    if (Init_InternationalStrings() == 0) {
        startupAlert("Installation problem!", "Unable to load 'strings' file.");
        return {false, 1};
    }

    // The screen and the toolbox layer.
    step("SYS_InitUniverse");
    g_screen = std::make_unique<host::Screen>();
    host::ScreenOptions options;
    options.geometryFile = FILE_BuildAppFile(0, "").empty() ? std::string() : std::string(SYS_GetUserHiddenDirectory()) + "Screen.geometry";
    if (!g_screen->open(options)) {
        startupAlert("Installation problem!", "Unable to open the screen.");
        g_screen.reset();
        return {false, 1};
    }
    platform::useScreen(g_screen.get());
    SYS_InitUniverse(ModelingVersion);

    // 7. The edition.
    step("RTI_PushApplicationEdition");
    RTI_PushApplicationEdition();
    {
        char line[128];
        std::snprintf(line, sizeof line, "Product: %s %s (build %d)",
                      rtiMgr.Top().AppTitle() ? rtiMgr.Top().AppTitle() : "", kProductVersion, qozBuildId);
        MSGLOG_AddInfoMsg(line, "app/main", __LINE__);
    }

    // 8. The interface tables, the hook tables, the menu bar, the window
    // table, the render options.
    step("SYS_InitInterface");
    SYS_InitInterface();
    step("APP_InstallAll");
    APP_InstallAll();
    tick();
    bVeruRaruInstalled = 0;
    step("MENUBAR_BuildMenus");
    MENUBAR_BuildMenus();
    step("WINDOW_Init");
    WINDOW_Init();
    tick();
    step("RenderOptions");
    RenderOptions = new RenderClass;
    tick();

    // 9. The prompt and status windows, the full menu bar, the construction
    // plane and the preferences (their defaults until the preference pages
    // read them).
    step("PROMPT_CreateWindow");
    PROMPT_CreateWindow();
    step("WINDOW_CreateStatusWindow");
    WINDOW_CreateStatusWindow();
    if (menuBar != nullptr) menuBar->SetMenuBar(1);
    step("CP_Init");
    CP_Init();
    step("PREFS_Init");
    PREFS_Init();
    // The background picture the preferences name, loaded once now.
    if (prefs != nullptr && prefs->colorGroup != nullptr && prefs->colorGroup->GetEnableBgImage() != 0)
        prefs->colorGroup->ReadBackgroundImage();
    // The dimension defaults: the standard, then the user's "DefaultDim".
    step("DIMEN_InitDefaults");
    DIMEN_InitDefaults();
    // The constraint colours exist in the editions with associativity.
    if (prefs != nullptr) PREFS_AddDCMGroup(*prefs);
    tick();

    // 10. The viewer edition draws without snapping.
    if (rtiMgr == rtiShare && SmartCursor != nullptr) SmartCursor->DisableSnaps(0);

    // 12. The process state.
    step("GlobalClass");
    if (globals == nullptr) globals = new GlobalClass;
    globals->Quitting = 0;
    NewOption = 0;
    tick();

    // 13. The language choice: only when there is more than one language
    // to choose from.
    step("LanguageChoice");
    firstRunLanguage();

    // 14. The splash window.
    step("DLG_SplashSetUp");
    DLG_SplashSetUp(0);
    tick();
    SYS_FlushDlgEvents(0);

    // 15. Selection, colours, styles, links, page set-up, the numeric entry
    // bar, the first drawing window and its template, line fonts, palettes.
    step("gSelect");
    if (gSelect == nullptr) gSelect = new SelectClass;
    tick();
    step("rgbTable");
    if (rgbTable == nullptr) rgbTable = new RGBTableClass;
    tick();
    step("InitStyleManager");
    InitStyleManager();
    step("LINK_InitLinkEngine");
    LINK_InitLinkEngine();
    tick();
    step("gQBar");
    gQBar = new QuickBarClass;
    // The photorender world, once the strings and the preferences are read
    // and before the first window asks for it.
    step("REN2_Init");
    REN2_Init(1);
    step("WINDOW_AddDrawing");
    WINDOW_AddDrawing(1);
    tick();
    step("LoadStartupFile");
    LoadStartupFile();
    step("LFM_InitTable");
    LFM_InitTable();
    tick();
    step("MENU_Init");
    MENU_Init();
    tick();

    // 16. Menu states that follow the selection, the views and the plane.
    initialMenuStates();

    // 17. The prompt line, layers, journal, keyboard shortcuts.
    tick();
    step("PROMPT_Init");
    PROMPT_Init();
    tick();
    step("LAYER_Init");
    LAYER_Init();
    tick();
    step("JOURN_Init");
    JOURN_Init();
    tick();
    step("KB_Init");
    KB_Init();
    tick();

    // 18. The current window again, and the 3D drawing context on its view.
    step("SYS_3DLibInit");
    WINDOW_SetCurrentWindow(globals->curWindowId, 6);
    globals->gl3DAvailable = curview != nullptr ? SYS_3DLibInit(curview) : 0;
    tick();

    // 19. Key hooks, tooltips on, the input cursor.
    step("SYS_ToolTip");
    if (SELECT_Hooks().setMenus != nullptr) SELECT_Hooks().setMenus(0);
    globals->SetExecuteWhenCmdHit(EVT_ExecuteStrokeCmd);
    // The window layer hands the palette's address over as a number.
    globals->SetExecutePopDblClick(
        [](long palette) { return POPUP_ExecuteDblClick(reinterpret_cast<long*>(palette)); });
    // Tool tips only when the General preferences want them.
    if (PREFS_ToolTips()) SYS_ToolTip(2, 0, 0, nullptr);
    EVT_SetCursor(2, 0, 0);
    // The trackball and its window (hidden until the Window menu shows it).
    step("TrackBall");
    TrackBall = new qozTrackBall;

    // 20. The splash goes; the menu bar is drawn.
    step("DLG_SplashTearDown");
    SYS_FlushDlgEvents(0);
    DLG_SplashRefresh();
    DLG_SplashTearDown();
    if (SELECT_Hooks().setMenus != nullptr) SELECT_Hooks().setMenus(0);
    if (menuBar != nullptr && menuBar->Menu() != nullptr) {
        menuBar->Menu()->SetOwnerDraw(2);
        menuBar->Draw();
    }

    // The evaluator's screen constants.
    const host::Rect screenBox = platform::screen().bounds();
    EXPEVAL_PMgr.UpdateParam("screenWd", screenBox.right - screenBox.left, 0);
    EXPEVAL_PMgr.UpdateParam("screenHt", screenBox.bottom - screenBox.top, 0);

    // 21. Pending events drained until the pump has been idle once.
    step("SYS_GetEvent");
    for (int i = 0; i < 1000 && !globals->idleEventSeen; ++i) {
        short x = 0, y = 0, button = 0, window = 0;
        char key = 0;
        SYS_GetEvent(&x, &y, &key, &button, &window, 2);
    }
    globals->idleEventSeen = 0;

    // 22. The palettes where the General preferences put them; until those
    // pages exist, the tools palette at its own place.
    step("RestorePalletPositions");
    // A fresh start has no layout: the tools palette at its own place.
    if (!PREFS_PalletLayoutStored()) POPUP_Display(kToolsPaletteId, -1, -1, 3);
    // The palettes, the first drawing window and the modeless dialogs where
    // the last run left them.
    RestorePalletPositions(false);
    WINDOWMENU_MarkBuiltPalettes();

    // 23. The viewer edition closes its first window at once.
    if (rtiMgr == rtiShare) {
        globals->closeRequest = 1;
        CheckFileClose();
    }

    // 24. Fonts in use, the selection tool current.
    ENTU_UpdateUsedFonts();
    if (tools_popup != nullptr) tools_popup->SetCurOption(0, 0);

    // The documents and requests of the command line; the last crash's
    // recovery copy; the journal asked for.
    step("SYS_HandleCommandLine");
    std::vector<const char*> argv;
    for (const std::string& a : commandLine.rest) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    SYS_HandleCommandLine(static_cast<int>(argv.size() - 1), argv.data());
    // What saves of killed runs left beside their documents goes.
    FILE_RemoveSavesOfEndedRuns();
    CRASH_StartPreparing();
    watchQuitRequests();
    if (!g_journal.empty()) {
        // The journal plays over the documents just opened, as the user's
        // own input would (a demonstration journal of the Animation menu
        // starts from an empty drawing instead).
        step("OpenPlayEventFile");
        // The fixed window place, units and zoom that a recording starts
        // from, so that its clicks land where they were made.
        PrepForJournal();
        if (OpenPlayEventFile(g_journal.c_str()) != 0) {
            gPlayEvents = 1;
            gRecordEvents = 0;
        } else {
            MSGLOG_AddErrorMsg(("journal cannot be played: " + g_journal).c_str(), "app/main", __LINE__);
        }
    } else if (!g_record.empty()) {
        // Everything the user does from here on goes into the journal, as
        // the Animation menu's recording does; quitting closes it.
        step("JOURN_StartRecording");
        if (!JOURN_StartRecording(g_record)) {
            const std::string why = SYS_UserFileKind(g_record) == UserFileKind::Regular ||
                                            SYS_UserFileKind(g_record) == UserFileKind::Missing
                                        ? std::string(std::strerror(errno))
                                        : SYS_UserFileKindText(SYS_UserFileKind(g_record), g_record);
            MSGLOG_AddErrorMsg(("journal cannot be recorded: " + g_record + ": " + why).c_str(), "app/main", __LINE__);
            std::fprintf(stderr, "kestro: the journal cannot be recorded: %s: %s\n", g_record.c_str(), why.c_str());
        }
    }
    // The last crash's recovery copy: after the journal is open, so that a
    // journal answers its question as the user would.
    CRASH_ReportLastRecoveryCopy();
    step("MainLoop");
    return {true, 0};
}

void APP_OpenDocuments(const std::vector<std::string>& paths, short mode)
{
    for (const std::string& path : paths) {
        const std::string::size_type slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (FILE_LoadCmdLineFile(folder, name, 0) == 0) {
            MSGLOG_AddWarningMsg(("document not opened: " + path).c_str(), "app/main", __LINE__);
            continue;
        }
        // Printing goes through the File menu's Print of the opened window.
        if (mode == 2) menu_File(kFilePrintItem);
    }
}

void CheckFileClose()
{
    if (globals == nullptr) return;
    const short request = globals->closeRequest;
    if (request == 1) {
        ENT_State().activeAuxView = nullptr;
        if (globals->curWindowId != -1) WINDOW_Close(globals->curWindowId);
    } else if (request == 2) {
        holdSettingsForQuit(true);
        PREFS_Quitting();
        WINDOW_Quit();
        // A quit the user called off writes what it stored now.
        if (!globals->Quitting) holdSettingsForQuit(false);
    }
    if (request == 1 || request == 2) globals->closeRequest = -1;
    SYS_SetCursor(0);
}

void APP_MainLoopTurn()
{
    if (!rtiMgr.HasAssoc()) LINK_RemoveFileLinks();
    if (globals->curWindowId != -1) DLG_SelectMaskAll(0);
    NewOption = 0;
    if (globals->closeRequest == -1) SafeLowMemoryCheck(1);
    Perform_Option(globals->curMenuId, globals->curMenuItem);
    // A quit asked from outside (the screen's close box, SIGTERM) becomes
    // the quit request that CheckFileClose carries out.
    SYS_CheckQuitRequest();
    CheckFileClose();
    GEI_DeleteDeltaStates();
    CRASH_PrepareRecoveryCopy(false);
}

void APP_MainLoop()
{
    while (globals != nullptr && !globals->Quitting) APP_MainLoopTurn();
}

int APP_ShutDown()
{
    if (g_watchingQuit) quitWatch().Disable();
    g_watchingQuit = false;
    step("EXPEVAL_Expression");
    EXPEVAL_Expression(nullptr, nullptr, nullptr, false);
    // The modeless dialogs go (which of them were open was kept with the
    // layout when the quit was carried out).
    step("DLG_SelectMask");
    DLG_SelectMask(nullptr);
    DLG_SnapFilters(0);
    DLG_SnapSettingsFilters(0);
    DLG_SelectFont(nullptr);
    DLG_SelectDimFont(nullptr);
    DLG_ShortCutMgr(0);
    DLG_DesExplorer(0, 0);
    DLG_EditEntity(0);
    DLG_Equation(0);
    RENLIBDLG_Init(0);
    XHATCHDLG_MenuAction(99, 99);  // the cross-hatch dialog, while its window exists
    step("SYS_ToolTip");
    SYS_ToolTip(3, 0, 0, nullptr);
    step("DIMEN_CleanUp");
    DIMEN_CleanUp();
    step("CleanUpStyleManager");
    CleanUpStyleManager();
    step("JOURN_Cleanup");
    JOURN_Cleanup();
    step("gQBar");
    delete gQBar;
    gQBar = nullptr;
    PROMPT_CleanUp();
    POPUP_CleanUp();
    KB_CleanUp();
    MENU_ForgetToolsPalette();
    step("TrackBall");
    delete TrackBall;
    TrackBall = nullptr;
    step("SYS_CleanupInterface");
    SYS_CleanupInterface();
    step("REN2_Init");
    REN2_Init(0);
    step("RenderOptions");
    delete RenderOptions;
    RenderOptions = nullptr;
    step("PREFS_CleanUp");
    PREFS_CleanUp();
    step("SYS_3DLibExit");
    SYS_3DLibExit();
    step("GEI_CleanUp");
    // The clipboard's copies hold kernel bodies: they go while the kernel
    // is still there, not with the process-wide state at exit.
    if (ENT_State().clipboard != nullptr) ENT_State().clipboard->FreeList(1);
    GEI_CleanUp();
    step("IGES_CleanUp");
    IGES_CleanUp();
    step("WINDOW_CleanUp");
    WINDOW_CleanUp();
    CP_Cleanup();
    LINK_CleanUp();
    LFM_CleanUp();
    step("SYS_CleanUpFonts");
    SYS_CleanUpFonts();
    step("Cleanup_InternationalStrings");
    Cleanup_InternationalStrings();
    step("DisableBugReporter");
    holdSettingsForQuit(false);
    Log::FlushFiles();
    restore(1, &g_savedOut);
    restore(2, &g_savedErr);
    DisableBugReporter();
    // globals, gSelect and rgbTable stay to the end of the process.
    platform::useScreen(nullptr);
    if (g_screen) g_screen->close();
    g_screen.reset();
    return 0;
}

int APP_Main(int argc, char** argv)
{
    const AppCommandLine commandLine = APP_ParseCommandLine(argc, argv);
    if (!commandLine.error.empty()) {
        std::fprintf(stderr, "kestro: %s\n%s", commandLine.error.c_str(), APP_HelpText().c_str());
        return 2;
    }
    if (commandLine.help) {
        std::fputs(APP_HelpText().c_str(), stdout);
        return 0;
    }
    if (commandLine.version) {
        std::fputs(APP_VersionText().c_str(), stdout);
        return 0;
    }
    const AppStartResult start = APP_StartUp(commandLine, true);
    if (!start.running) return start.exitCode;
    APP_MainLoop();
    return APP_ShutDown();
}
