// The program's start-up, run in this process as main() runs it (headless),
// then checked: the order of its steps, the state it leaves, every hook
// table filled, the crash-recovery copy, and the shutdown order.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/app_hook_exceptions.h"
#include "app/crash_recovery.h"
#include "app/hook_slot_list.h"
#include "app/main_program.h"
#include "app/app_program.h"
#include "base/app_folders.h"
#include "base/edition.h"
#include "base/upcalls.h"
#include "base/globals.h"
#include "input/selection.h"
#include "base/prefs.h"
#include "commands/menu.h"
#include "commands/menu_bar.h"
#include "commands/palette.h"
#include "commands/progress.h"
#include "commands/prompt.h"
#include "commands/tools_palette.h"
#include "display/drawing_windows.h"
#include "display/gl_backend.h"
#include "display/trackball.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "document/file_commands.h"
#include "document/file_types.h"
#include "document/save.h"
#include "entities/core/entity_list.h"
#include "entities/curves/line.h"
#include "exchange/convert_files_dialog.h"
#include "exchange/file_filter.h"
#include "exchange/import_export_dialog.h"
#include "preferences/prefs_dialog.h"
#include "platform/dialog_routing.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "platform/platform_hooks.h"
#include "platform/windows.h"
#include "preferences/colour_prefs_page.h"
#include "host/port.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"
#include "ui/dialog.h"
#include "ui/progress_dialog.h"
#include "support/temp_home.h"
#include "entities/core/entity.h"
#include "entities/core/entity_stream.h"
#include "commands/menus_more.h"
#include "base/international_strings.h"
#include "render/env_map.h"
#include "render/render_props.h"
#include "render/render_utils.h"
#include "render/sun_settings.h"
#include "render/wireframe_settings.h"
#include "render/dialogs/render_library_dlg.h"
#include "render/dialogs/render_settings_dlg.h"
#include "render/dialogs/sun_light_settings_dlg.h"
#include "render/dialogs/env_map_settings_dlg.h"
#include "render/dialogs/wireframe_settings_dlg.h"

namespace {

testing_support::TempHome* gAppHome = nullptr;
AppStartResult gAppStart;

// Starts the program in this process as main() starts it, in a home of its own.
void startProgram()
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    gAppHome = new testing_support::TempHome;
    std::filesystem::create_directories(gAppHome->file("run"));
    // The tests that ran before in this process filled slots of their
    // own: the program starts from the empty tables of a fresh process.
    for (const AppHookSlot& s : APP_HookSlots())
        if (s.clear != nullptr) s.clear();
    const char* argv[] = {"app_tests"};
    gAppStart = APP_StartUp(APP_ParseCommandLine(1, argv), false);
}

// Ends the program as its main loop ends it: quitting closes every window
// (nothing is left to save), then the shutdown runs; its exit code. What
// the program leaves to the end of the process goes too: the menu bars,
// the hook tables and palette builders the start-up filled, so that the
// tests after it find them as in a fresh process.
int stopProgram()
{
    if (globals != nullptr) globals->docChanged = 0;
    WINDOW_SetFileChanged(0);
    WINDOW_Quit();
    const int code = APP_ShutDown();
    MENUBAR_DestroyMenus();
    for (const AppHookSlot& s : APP_HookSlots())
        if (s.clear != nullptr) s.clear();
    POPUP_ForgetBuilders();
    return code;
}

// What the program keeps to the end of the process (the process state and
// the selection) goes once a test has looked at it, so that a test after it
// in this process that makes its own does not lose it.
void forgetProcessState()
{
    delete gSelect;
    gSelect = nullptr;
    delete globals;
    globals = nullptr;
}

void removeHome()
{
    delete gAppHome;
    gAppHome = nullptr;
}

// The tests of the started program share one start-up; it is shut down
// after the last of them, whichever that is.
class AppStartupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startProgram(); }
    static void TearDownTestSuite()
    {
        if (gAppStart.running) stopProgram();
        gAppStart = AppStartResult{};
        forgetProcessState();
        removeHome();
    }
};

// Where a step ran in the start-up, -1 when it did not.
long stepAt(const std::string& name, long from = 0)
{
    const std::vector<std::string>& trace = APP_StartUpTrace();
    for (size_t i = static_cast<size_t>(from); i < trace.size(); ++i)
        if (trace[i] == name) return static_cast<long>(i);
    return -1;
}

} // namespace

TEST_F(AppStartupTest, RunsEveryStepInTheProgramsOrder)
{
    ASSERT_TRUE(gAppStart.running);
    // Each step after the one before it, as the program's order says.
    const std::vector<std::string> order = {
        "SYS_HasAccessToCurUser", "EnableBugReporter", "KXOUT.LOG", "AppLog.log", "Init_InternationalStrings",
        "SYS_InitUniverse", "RTI_PushApplicationEdition", "SYS_InitInterface", "APP_InstallAll",
        "MENUBAR_BuildMenus", "WINDOW_Init", "RenderOptions", "PROMPT_CreateWindow", "WINDOW_CreateStatusWindow",
        "CP_Init", "PREFS_Init", "GlobalClass", "LanguageChoice", "DLG_SplashSetUp", "gSelect", "rgbTable",
        "InitStyleManager", "LINK_InitLinkEngine", "gQBar", "REN2_Init", "WINDOW_AddDrawing", "LoadStartupFile",
        "LFM_InitTable", "MENU_Init", "PROMPT_Init", "LAYER_Init", "JOURN_Init", "SYS_3DLibInit", "SYS_ToolTip",
        "TrackBall", "DLG_SplashTearDown", "SYS_GetEvent", "RestorePalletPositions", "SYS_HandleCommandLine", "MainLoop"};
    long at = -1;
    for (const std::string& name : order) {
        const long next = stepAt(name, at + 1);
        EXPECT_GT(next, at) << name << " is missing or out of order";
        if (next > at) at = next;
    }
    // What start-up leaves: the edition, the full menu bar, the prompt and
    // status windows, one untitled drawing window current, the tools palette
    // on its selection tool.
    EXPECT_TRUE(rtiMgr == rtiKestro);
    ASSERT_NE(menuBar, nullptr);
    EXPECT_EQ(menuBar->Active(), 1);
    EXPECT_NE(PromptWindowId, -1);
    EXPECT_NE(StatusWindowId, -1);
    ASSERT_NE(globals, nullptr);
    EXPECT_NE(globals->curWindowId, -1);
    EXPECT_EQ(globals->closeRequest, -1);
    EXPECT_EQ(globals->Quitting, 0);
    ASSERT_NE(tools_popup, nullptr);
    short item = -1, sub = -1;
    tools_popup->GetCurOption(&item, &sub);
    EXPECT_EQ(item, 0);
    EXPECT_NE(Prompt, nullptr);
    // The trackball is there from the start, its window input window 12,
    // hidden.
    ASSERT_NE(TrackBall, nullptr);
    EXPECT_GE(TrackBall->windowId, 0);
    EXPECT_EQ(globals->FindSysWinId(12), TrackBall->windowId);
    EXPECT_EQ(globals->inputWinShown[11], 0);
    EXPECT_EQ(qozBuildId, 877);
    // 3-D drawing counts as available, but the first window's wireframe
    // made no OpenGL context: the first shaded view makes it.
    EXPECT_EQ(globals->gl3DAvailable, 1);
    EXPECT_FALSE(SYS_3DLibStarted());
    EXPECT_EQ(SYS_3DContextCount(), 0);
}

TEST_F(AppStartupTest, TheFactoryLayoutPutsTheToolsPaletteBackShownAndTheTrackballAside)
{
    ASSERT_TRUE(gAppStart.running);
    ASSERT_NE(tools_popup, nullptr);
    ASSERT_NE(TrackBall, nullptr);
    tools_popup->SetPosition(400, 300);
    tools_popup->SetShown(false);
    SYS_movewindow(TrackBall->windowId, 600, 500, 0);
    qozRect before;
    SYS_GetWindowRect(TrackBall->windowId, before);
    PREFS_FactorySettings();
    EXPECT_EQ(tools_popup->X(), 2);
    EXPECT_EQ(tools_popup->Y(), 76);
    EXPECT_TRUE(tools_popup->Shown());
    const short input = globals->FindInputWinId(tools_popup->WinId);
    ASSERT_GT(input, 0);
    EXPECT_EQ(globals->inputWinShown[input - 1], 1);
    // The trackball's window goes to its own place and is closed.
    qozRect after;
    SYS_GetWindowRect(TrackBall->windowId, after);
    EXPECT_EQ(after.left - before.left, 200 - 600);
    EXPECT_EQ(after.top - before.top, 100 - 500);
    EXPECT_EQ(globals->inputWinShown[11], 0);
}

TEST_F(AppStartupTest, FillsEverySlotOfEveryHookTableButThoseOfLaterOwners)
{
    ASSERT_TRUE(gAppStart.running);
    const std::vector<AppHookSlot>& slots = APP_HookSlots();
    // The generator read the headers: the tables of today are all there.
    std::set<std::string> tables;
    for (const AppHookSlot& s : slots) tables.insert(s.table);
    EXPECT_GE(tables.size(), 50u);
    for (const char* known : {"BaseUpcalls", "PlatformHooks", "KernelUpcalls", "EntHooks", "WindowHooks"})
        EXPECT_EQ(tables.count(known), 1u) << known;

    const std::set<std::string> later(APP_LaterOwnerSlots().begin(), APP_LaterOwnerSlots().end());
    std::set<std::string> seen;
    for (const AppHookSlot& s : slots) {
        const std::string name = std::string(s.table) + "::" + s.slot;
        ASSERT_NE(s.filled, nullptr) << s.table << " in " << s.header << " has no accessor the check can find";
        seen.insert(name);
        if (later.count(name) != 0) {
            // An owner that has landed installs its slot: off the list then.
            EXPECT_FALSE(s.filled()) << name << " is filled now: take it off the list of later owners";
            continue;
        }
        EXPECT_TRUE(s.filled()) << name << " (" << s.header << ") is empty";
    }
    // Every entry of the list names a slot that exists.
    for (const std::string& name : later) EXPECT_EQ(seen.count(name), 1u) << name << " is no slot";
}

// Every kind the program reads makes an entity of its own type, which the
// list reader holds each entity's record to (a record naming another type
// is left out), and which dispatch by type relies on.
TEST_F(AppStartupTest, EveryKindMakesAnEntityOfItsOwnType)
{
    ASSERT_TRUE(gAppStart.running);
    int kinds = 0;
    for (int code = 0; code < 256; ++code) {
        std::unique_ptr<EntData> e(ENT_MakeEntity(static_cast<EntType>(code)));
        ASSERT_NE(e, nullptr) << code;
        if (dynamic_cast<GenericClass*>(e.get()) != nullptr) continue;
        ++kinds;
        EXPECT_EQ(static_cast<int>(e->m_flags.type), code);
    }
    EXPECT_GE(kinds, 25);
}

// The Render menu's sunlight, environment map and wireframe items and the
// repaint's sun compass follow the active document's render settings.
TEST_F(AppStartupTest, TheRenderMenuAndTheSunCompassFollowTheDocumentRenderSettings)
{
    ASSERT_TRUE(gAppStart.running);
    ASSERT_NE(thelist, nullptr);
    ASSERT_EQ(_FindModelRenProps(0), nullptr);
    bool sun = true, envMap = true, wireframe = true;
    const WindowHooks& window = WINDOW_Hooks();
    ASSERT_NE(window.documentRenderChecks, nullptr);
    EXPECT_FALSE(window.documentRenderChecks(&sun, &envMap, &wireframe)) << "no settings in the document";
    ASSERT_NE(VIEW_Upcalls().sunCompass, nullptr);
    EXPECT_FALSE(VIEW_Upcalls().sunCompass());
    EXPECT_EQ(_FindModelRenProps(0), nullptr) << "asking makes none";

    struct Case {
        short sun, envMap, wireframe, compass;
    };
    const Case cases[] = {{1, 0, 1, 1}, {0, 1, 0, 1}, {1, 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sun << c.envMap << c.wireframe << c.compass);
        SunLightRenderProperties* light = RENU_GetSunLightRenderProperties(1);
        light->on = c.sun;
        light->drawCompass = c.compass;
        light->north = Pt3D(1, 0, 0);
        RENU_GetLwEnvMap(1)->on = c.envMap;
        RENU_GetWireframeGeometryRenderProperties(1)->isOn = c.wireframe;
        ASSERT_TRUE(window.documentRenderChecks(&sun, &envMap, &wireframe));
        EXPECT_EQ(sun, c.sun != 0);
        EXPECT_EQ(envMap, c.envMap != 0);
        EXPECT_EQ(wireframe, c.wireframe != 0);
        EXPECT_EQ(VIEW_Upcalls().sunCompass(), c.sun != 0 && c.compass != 0);
        // What window activation does with them: the Render menu's items 14
        // to 16 (at positions 13 to 15 from 0).
        ASSERT_NE(window.checkRenderItem, nullptr);
        window.checkRenderItem(14, sun);
        window.checkRenderItem(15, envMap);
        window.checkRenderItem(16, wireframe);
        const qozMenu* render = menuBar != nullptr && menuBar->Menu() != nullptr ? menuBar->Menu()->FindMenu(139) : nullptr;
        ASSERT_NE(render, nullptr);
        EXPECT_EQ(render->ItemAt(13)->IsChecked(), c.sun);
        EXPECT_EQ(render->ItemAt(14)->IsChecked(), c.envMap);
        EXPECT_EQ(render->ItemAt(15)->IsChecked(), c.wireframe);
        Pt3D north, up;
        ASSERT_TRUE(VIEW_Upcalls().sunDirections(&north, &up));
        EXPECT_EQ(north.x, 1.0);
        EXPECT_EQ(up.z, 1.0);
    }
    qozModelRenderProps* settings = _FindModelRenProps(0);
    thelist->Remove(settings);
    delete settings;
}

// The Render menu's sun light and wireframe settings items start enabled
// and open their dialogs.
TEST_F(AppStartupTest, TheRenderMenuOpensTheSunLightAndWireframeSettings)
{
    ASSERT_TRUE(gAppStart.running);
    const qozMenu* render = menuBar != nullptr && menuBar->Menu() != nullptr ? menuBar->Menu()->FindMenu(139) : nullptr;
    ASSERT_NE(render, nullptr);
    for (unsigned label : {5429u, 5957u}) {
        const qozMenuItem* item = render->FindItem(ISTR_Text(label).c_str());
        ASSERT_NE(item, nullptr) << label;
        EXPECT_NE(item->IsEnabled(), 0) << label;
    }
    EXPECT_EQ(MENU_CallbackHooks().sunlightSettings, &SUNLIGHTSETDLG);
    EXPECT_EQ(MENU_CallbackHooks().wireframeSettings, &WIREFRAMEGEOMETRYSETDLG);
}

// The Render menu's Environment Map Settings item starts enabled and opens
// its dialog.
TEST_F(AppStartupTest, TheRenderMenuOpensTheEnvironmentMapSettings)
{
    ASSERT_TRUE(gAppStart.running);
    const qozMenu* render = menuBar != nullptr && menuBar->Menu() != nullptr ? menuBar->Menu()->FindMenu(139) : nullptr;
    ASSERT_NE(render, nullptr);
    const qozMenuItem* item = render->FindItem(ISTR_Text(5433).c_str());
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->IsEnabled(), 0);
    EXPECT_EQ(MENU_CallbackHooks().envMapSettings, &LWENVMAPSETDLGCB);
}

// Render > Advanced Settings starts enabled and runs the settings dialog on
// the render world's current preset (cancelled here as soon as it is up).
namespace {

std::string gAdvancedSettingsPreset;
int gAdvancedSettingsRuns = 0;

void cancelAdvancedSettings()
{
    auto* dialog = dynamic_cast<qozRenSettingsDlgC*>(DLGC_DialogOfHandle(SYS_TopModalDialog()));
    if (dialog == nullptr || dialog->IsTerminated()) return;
    ++gAdvancedSettingsRuns;
    gAdvancedSettingsPreset = dialog->presetName;
    dialog->Terminate(0);
}

} // namespace

TEST_F(AppStartupTest, TheRenderMenuOpensTheAdvancedSettings)
{
    ASSERT_TRUE(gAppStart.running);
    EXPECT_EQ(MENU_CallbackHooks().advancedSettings, &RENSETDLG_MenuAdvSettingsCB);
    const qozMenuItem* item = menuBar != nullptr && menuBar->Menu() != nullptr
                                  ? menuBar->Menu()->FindItem(MENU_CommandNumber(139, 22))
                                  : nullptr;
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->IsEnabled(), 0);
    gAdvancedSettingsRuns = 0;
    SYS_SetTickHook(cancelAdvancedSettings);
    item->Callback();
    SYS_SetTickHook(nullptr);
    EXPECT_EQ(gAdvancedSettingsRuns, 1);
    EXPECT_EQ(gAdvancedSettingsPreset, qozRenSettingsDlgC::CustomName()) << "no preset chosen yet";
    EXPECT_EQ(_FindModelRenProps(0), nullptr) << "a dialog cancelled leaves the document without render settings";
}

// Window > Render Library opens the browser over the shipped libraries.
TEST_F(AppStartupTest, TheWindowMenuOpensTheRenderLibrary)
{
    ASSERT_TRUE(gAppStart.running);
    EXPECT_EQ(MENU_CallbackHooks().renderLibrary, &RENLIBDLG_MenuRenLibraryCB);
    const qozMenuItem* item = menuBar != nullptr && menuBar->Menu() != nullptr
                                  ? menuBar->Menu()->FindItem(MENU_CommandNumber(138, 15))
                                  : nullptr;
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->IsEnabled(), 0);
    item->Callback();
    qozRenderLibraryDlgC* browser = RENLIBDLG_Dialog();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->IsManaged(), 1);
    EXPECT_GE(browser->Materials()->Count(), 10u);
    EXPECT_GE(RENLIBDLG_GetDecalDB()->Count(), 1u);
    item->Callback();
    EXPECT_EQ(browser->IsManaged(), 0) << "the item shows and hides it";
}

// The General page's "Tool Tips" and "Save Dialog Positions" switches are
// what the tool tips and the dialogs ask before they show or keep a place.
TEST_F(AppStartupTest, TheGeneralSwitchesRuleToolTipsAndDialogPlaces)
{
    ASSERT_TRUE(gAppStart.running);
    ASSERT_TRUE(prefs != nullptr && prefs->generalGroup != nullptr);
    qozGeneralPrefsGroup& general = *prefs->generalGroup;
    const int16_t tips = general.ToolTips, places = general.SaveDlgPos;
    ASSERT_NE(WINDOW_Hooks().toolTipsOn, nullptr);
    ASSERT_NE(DLGC_Hooks().saveDialogPositions, nullptr);
    for (int16_t on : {0, 1}) {
        general.ToolTips = on;
        general.SaveDlgPos = static_cast<int16_t>(1 - on);
        EXPECT_EQ(WINDOW_Hooks().toolTipsOn(), on != 0);
        EXPECT_EQ(DLGC_Hooks().saveDialogPositions(), on == 0);
    }
    general.ToolTips = tips;
    general.SaveDlgPos = places;
}

// OK on the Colors page with a new plain background: the drawing window is
// painted in it.
TEST_F(AppStartupTest, OkOnTheColorsPageWithANewBackgroundPaintsTheDrawingWindowInIt)
{
    ASSERT_TRUE(gAppStart.running);
    qozWindowClass* window = nullptr;
    ASSERT_NE(WINDOW_CurDrawWinClass(&window), 0);
    ASSERT_NE(window, nullptr);
    qozColorPrefsGroup& colours = *prefs->colorGroup;
    RGB8 top, bottom;
    colours.GetBackground(top, bottom);
    const short gradient = colours.IsGradientEnabled();
    const PlatformDrawHooks savedDraw = PLATFORM_DrawHooks();
    PLATFORM_DrawHooks().pickColor = [](RGB8* colour, const char*) {
        *colour = RGB8{10, 20, 30};
        return true;
    };
    {
        qozPrefsDlgC dialog(*prefs, 0, QOZ_DLG_MODAL);
        qozEvent init(EVT_DLG_INIT, EVTGRP_DIALOG);
        dialog.SysDispatchEvent(&dialog, qozPrefsDlgC::kDialogId, init);
        ASSERT_TRUE(dialog.Categories()->SetCurItem("Colors"));
        auto* plain = static_cast<qozCheckBtnControl*>(dialog.FindControl(qozColorPrefsPage::kGradientId));
        ASSERT_NE(plain, nullptr);
        plain->SetChecked(0);
        qozEventCheckBtn off(EVT_CHECKBTN_HIT, plain);
        dialog.SysDispatchEvent(&dialog, qozColorPrefsPage::kGradientId, off);
        for (unsigned id : {qozColorPrefsPage::kBackgroundId, qozPrefsDlgC::kOkId}) {
            qozEventPushBtn hit(EVT_PUSHBTN_HIT, dialog.FindControl(id));
            dialog.SysDispatchEvent(&dialog, id, hit);
        }
    }
    PLATFORM_DrawHooks() = savedDraw;
    window->Update();
    long os = 0;
    SYS_GetOSWinId(window->WindowId, os);
    const host::Port* port = GetWinPort(reinterpret_cast<WindowRef>(os));
    ASSERT_NE(port, nullptr);
    // Away from the axes at the middle and the triad at the top left.
    const uint32_t shown = port->pixel(port->width() * 3 / 4, port->height() * 3 / 4) & 0xFFFFFF;
    EXPECT_EQ(shown, 0x0A141Eu) << std::hex << shown;
    colours.SetBackground(top, bottom);
    colours.SetEnableGradient(gradient);
    if (PREFS_Upcalls().backgroundChanged != nullptr) PREFS_Upcalls().backgroundChanged();
}

TEST_F(AppStartupTest, TheExchangeDialogsListWhatTheProgramReadsAndWrites)
{
    ASSERT_TRUE(gAppStart.running);
    // DXF, STEP, SAT, IGES, STL, Illustrator and the facet files both ways,
    // the 3D Studio, point files', grid surface files', COB and Claris CAD
    // readers, the legacy drawings' reader (File > Open's kind 16) and draft
    // writer (kind 16 too), the text table's, EV point lists', EPS and CGM
    // writers; the VRML, text and picture filters write themselves.
    EXPECT_EQ(FILE_ReaderTypes(), (std::vector<short>{4, 5, 6, 7, 15, 16, 32, 33, 34, 44, 45, 98}));
    EXPECT_EQ(FILE_WriterTypes(), (std::vector<short>{4, 5, 6, 7, 12, 16, 32, 34, 36, 43, 61}));
    using Tags = std::vector<std::string>;
    struct Case {
        short direction;
        short attach;
        Tags formats;
        Tags software;
    } cases[] = {
        {1, 0,
         {"*.KE", "*.KX", "*.SRX, *.QK6", "*.DXF", "*.IGS, *.IGES", "*.STP, *.STEP", "*.SAT", "*.FAC", "*.COB",
          "Image", "*.STL", "*.AI", "*.3DS", "*.CCAD, *.*", "*.SPL", "*.TXT", "*.DAT"},
         {"2D", "3D", "3dMAX", "3D Studio", "Adobe Illustrator 8",
          "ArchiCAD", "Autodesk AliasStudio", "Autodesk Inventor", "Autodesk ADT",
          "Autodesk MDT", "CADKEY", "Claris CAD", "CATIA v5", "Kestro", "CoCreate Designer", "Cosmos", "Form/Z",
          "Tessoran", "Microstation", "PTC Pro/DESKTOP", "PTC Pro/Engineer", "Truespace", "Sarnix Solids"}},
        {0, 0,
         {"*.KE", "*.KX", "*.SRX, *.QK6", "*.DXF", "*.IGS, *.IGES", "*.STP, *.STEP", "*.SAT", "*.EPS", "*.CGM",
          "*.PDF", "*.FAC", "*.WRL", "Image", "*.STL", "*.AI", "*.TXT"},
         {"2D", "3D", "3dMAX", "Adobe Acrobat", "Adobe Illustrator 8",
          "ArchiCAD", "Autodesk AliasStudio", "Autodesk Inventor", "Autodesk ADT", "Autodesk MDT",
          "CADKEY", "CATIA v5", "Kestro", "CoCreate Designer", "Cosmos", "Form/Z", "Tessoran", "I-DEAS", "Image",
          "Microstation", "PTC Pro/DESKTOP", "PTC Pro/Engineer", "Think3", "Sarnix Solids"}},
        // An attachment of a PDF is never a PDF.
        {0, 1,
         {"*.KE", "*.KX", "*.SRX, *.QK6", "*.DXF", "*.IGS, *.IGES", "*.STP, *.STEP", "*.SAT", "*.EPS", "*.CGM",
          "*.FAC", "*.WRL", "Image", "*.STL", "*.AI", "*.TXT"},
         {"2D", "3D", "3dMAX", "Adobe Illustrator 8",
          "ArchiCAD", "Autodesk AliasStudio", "Autodesk Inventor", "Autodesk ADT", "Autodesk MDT",
          "CADKEY", "CATIA v5", "Kestro", "CoCreate Designer", "Cosmos", "Form/Z", "Tessoran", "I-DEAS", "Image",
          "Microstation", "PTC Pro/DESKTOP", "PTC Pro/Engineer", "Think3", "Sarnix Solids"}},
    };
    for (const Case& c : cases) {
        qozImportExportDlgC dialog(nullptr, c.direction, 0, c.attach);
        Tags listed[2];
        qozList* lists[2] = {&dialog.Formats(), &dialog.Software()};
        for (int l = 0; l < 2; ++l)
            for (long i = 0; i < lists[l]->Count(); ++i)
                if (const char* tag = static_cast<qozFileFilterC*>(lists[l]->Data(i))->QueryTagLine(c.direction))
                    listed[l].push_back(tag);
        EXPECT_EQ(listed[0], c.formats) << "direction " << c.direction << " attach " << c.attach;
        EXPECT_EQ(listed[1], c.software) << "direction " << c.direction << " attach " << c.attach;
    }
    EXPECT_EQ(FILECMD_Hooks().importExportDialog, EXCH_ImportExportDialog);
    EXPECT_EQ(FILECMD_Hooks().convertDialog, EXCH_ConvertFilesDialog);
    // The mouse poll answers the origin exactly while a conversion runs.
    ASSERT_NE(PLATFORM_Hooks().batchConversion, nullptr);
    EXPECT_FALSE(PLATFORM_Hooks().batchConversion());
    gFileConvertActive = 1;
    EXPECT_TRUE(PLATFORM_Hooks().batchConversion());
    gFileConvertActive = 0;
    EXPECT_FALSE(PLATFORM_Hooks().batchConversion());
}

TEST_F(AppStartupTest, TheReadmeTableNamesEveryFormatTheExchangeDialogsList)
{
    ASSERT_TRUE(gAppStart.running);
    std::ifstream in(std::filesystem::path(KESTRO_SOURCE_RESOURCES).parent_path() / "README.md");
    std::stringstream whole;
    whole << in.rdbuf();
    std::string readme = whole.str();
    const size_t from = readme.find("## File formats");
    ASSERT_NE(from, std::string::npos) << "the README has no file formats section";
    const size_t to = readme.find("\n## ", from + 1);
    std::string section = readme.substr(from, to == std::string::npos ? std::string::npos : to - from);
    // Names broken over two lines read as one.
    std::replace(section.begin(), section.end(), '\n', ' ');
    for (short direction : {short(1), short(0)}) {
        qozImportExportDlgC dialog(nullptr, direction, 0, 0);
        for (qozList* list : {&dialog.Formats(), &dialog.Software()})
            for (long i = 0; i < list->Count(); ++i) {
                const char* tag = static_cast<qozFileFilterC*>(list->Data(i))->QueryTagLine(direction);
                if (tag == nullptr) continue;
                const std::string line = tag;
                if (line.rfind("*.", 0) != 0) {
                    EXPECT_NE(section.find(line), std::string::npos) << "the README's formats do not name " << line;
                    continue;
                }
                // "*.IGS, *.IGES": each extension in the table as `.IGS`.
                std::stringstream parts(line);
                for (std::string part; std::getline(parts, part, ',');) {
                    part.erase(0, part.find_first_not_of(' '));
                    if (part == "*.*") continue;
                    const std::string shown = "`" + part.substr(1) + "`";
                    EXPECT_NE(section.find(shown), std::string::npos)
                        << "the README's formats table has no " << shown << " (" << line << ")";
                }
            }
    }
}

TEST_F(AppStartupTest, ASaveOfTheDrawingLeavesNoProgressDisplayOnScreen)
{
    // The links' save reports its progress from a few objects on; the
    // program's save (also that of the recovery copy) closes the display.
    ASSERT_TRUE(gAppStart.running);
    for (int i = 0; i < 6; ++i) thelist->Insert(new LineClass(Pt3D(i, 0, 0), Pt3D(i, 3, 0)));
    ASSERT_TRUE(FILE_WriteDocumentSafely(gAppHome->file("run/Progress.ke"), 1, false));
    const qozProgressDlgC* progress = PROMPT_ProgressDialog();
    ASSERT_NE(progress, nullptr) << "no progress was reported";
    EXPECT_EQ(progress->IsVisible(), 0) << "the progress display is left on screen";
}

TEST_F(AppStartupTest, ACrashWritesANewRecoveryCopyEachTimeAndHandsOverItsPath)
{
    ASSERT_TRUE(gAppStart.running);
    for (int i = 0; i < 2; ++i) thelist->Insert(new LineClass(Pt3D(i, 0, 0), Pt3D(i, 4, 0)));
    WINDOW_SetFileChanged(1);
    CRASH_DocumentChanged();
    ASSERT_TRUE(CRASH_PrepareRecoveryCopy(true));
    const std::string desktop = CRASH_DesktopFolder();
    auto copies = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(desktop))
            if (e.path().filename().string().rfind("CrashRecovery_", 0) == 0) names.push_back(e.path().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const size_t before = copies().size();
    // Called as the signal handler calls it, twice within one second: the
    // second copy gets a name of its own, the first stays.
    BugReporterCallback();
    const std::string first = CRASH_TakeLastRecoveryCopy();
    BugReporterCallback();
    const std::string second = CRASH_TakeLastRecoveryCopy();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(copies().size(), before + 2);
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_EQ(std::filesystem::file_size(first), std::filesystem::file_size(second));
    EXPECT_EQ(first.rfind(desktop + "CrashRecovery_", 0), 0u) << first;
    // The hand-over file is taken once.
    EXPECT_EQ(CRASH_TakeLastRecoveryCopy(), "");

    // The viewer edition prepares nothing: a crash writes nothing.
    ASSERT_EQ(rtiMgr.PushRuntimeFlavor(rtiShare), 1);
    EXPECT_FALSE(CRASH_PrepareRecoveryCopy(true));
    BugReporterCallback();
    EXPECT_EQ(CRASH_TakeLastRecoveryCopy(), "");
    rtiMgr.PopRuntimeFlavor();
    WINDOW_SetFileChanged(0);
}

TEST_F(AppStartupTest, TheCrashHandOverFileIsTakenOnlyAsOneAbsolutePath)
{
    ASSERT_TRUE(gAppStart.running);
    const std::string handOver = FILE_BuildTempFile("BugReporter.tmp");
    ASSERT_FALSE(handOver.empty());
    struct Case {
        std::string bytes;
        std::string taken;
    };
    const std::string longName = "/" + std::string(PATH_MAX + 10, 'a');
    const Case cases[] = {
        {"/home/u/Desktop/CrashRecovery_1.ke\n", "/home/u/Desktop/CrashRecovery_1.ke"},
        {"/home/u/Desktop/CrashRecovery_1.ke\r\n", "/home/u/Desktop/CrashRecovery_1.ke"},
        {"CrashRecovery_1.ke\n", ""},                      // relative: opened from wherever the program runs
        {"/home/u/a.ke\n/home/u/b.ke\n", ""},             // two lines
        {std::string("/home/u/a.ke\0/etc/passwd", 24), ""}, // a NUL inside
        {longName, ""},                                    // longer than a path: cut short otherwise
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 40));
        std::ofstream(handOver, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(CRASH_TakeLastRecoveryCopy(), c.taken);
        EXPECT_FALSE(std::filesystem::exists(handOver)) << "taken once, whatever it held";
    }
}

TEST_F(AppStartupTest, TheNextStartSaysWhereTheLastRecoveryCopyIs)
{
    ASSERT_TRUE(gAppStart.running);
    static std::string shown;
    auto saved = BASE_Upcalls().messageBox;
    BASE_Upcalls().messageBox = [](const char* text, const char*, short) {
        shown = text;
        return short(1);
    };
    const std::string handOver = FILE_BuildTempFile("BugReporter.tmp");
    std::ofstream(handOver) << "/home/someone/Desktop/CrashRecovery_20090305T140709.ke";
    CRASH_ReportLastRecoveryCopy();
    BASE_Upcalls().messageBox = saved;
    EXPECT_NE(shown.find("/home/someone/Desktop/CrashRecovery_20090305T140709.ke"), std::string::npos) << shown;
    EXPECT_NE(shown.find("recovery copy"), std::string::npos) << shown;
    // Said once: the hand-over file is gone.
    EXPECT_FALSE(std::filesystem::exists(handOver));
    shown.clear();
    CRASH_ReportLastRecoveryCopy();
    EXPECT_TRUE(shown.empty());
}

TEST_F(AppStartupTest, TheApplicationLogIsCopiedOnceAndThenNoMoreWritten)
{
    ASSERT_TRUE(gAppStart.running);
    const std::string copy = gAppHome->file("AppLog copy.log");
    ASSERT_TRUE(SaveCurrentAppLogFile(copy.c_str()));
    const std::string text = app_testing::AppReadFile(copy);
    EXPECT_NE(text.find("Product: Kestro"), std::string::npos) << text;
    // The log's file is released: a second copy has nothing to copy.
    EXPECT_FALSE(SaveCurrentAppLogFile(gAppHome->file("again.log").c_str()));
    EXPECT_FALSE(std::filesystem::exists(gAppHome->file("again.log")));
    EXPECT_FALSE(SaveCurrentAppLogFile(nullptr));
}

// A program started for the purpose and ended as its main loop ends it.
TEST(AppShutdownTest, ShutsDownInItsOrder)
{
    startProgram();
    const bool running = gAppStart.running;
    gAppStart = AppStartResult{};
    if (!running) removeHome();
    ASSERT_TRUE(running);
    const size_t startSteps = APP_StartUpTrace().size();
    // The render library browser, made on first use, goes at shutdown.
    ASSERT_NE(RENLIBDLG_GetMatDB(), nullptr);
    EXPECT_EQ(stopProgram(), 0);
    EXPECT_EQ(RENLIBDLG_Dialog(), nullptr);
    const std::vector<std::string> order = {
        "EXPEVAL_Expression", "DLG_SelectMask", "SYS_ToolTip", "CleanUpStyleManager", "JOURN_Cleanup", "gQBar",
        "TrackBall", "SYS_CleanupInterface", "REN2_Init", "RenderOptions", "PREFS_CleanUp", "SYS_3DLibExit", "GEI_CleanUp", "WINDOW_CleanUp",
        "SYS_CleanUpFonts", "Cleanup_InternationalStrings", "DisableBugReporter"};
    long at = static_cast<long>(startSteps) - 1;
    for (const std::string& name : order) {
        const long next = stepAt(name, at + 1);
        EXPECT_GT(next, at) << name << " is missing or out of order at shutdown";
        if (next > at) at = next;
    }
    // globals stays to the end of the process; no view outlives its window.
    EXPECT_NE(globals, nullptr);
    EXPECT_EQ(curview, nullptr);
    EXPECT_EQ(curDrawView, nullptr);
    forgetProcessState();
    removeHome();
}

TEST(AppRecoveryName, PaddedIsoStampAfterTheDocumentsName)
{
    std::tm when {};
    when.tm_year = 109;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 14;
    when.tm_min = 7;
    when.tm_sec = 9;
    const struct {
        const char* name;
        bool neverSaved;
        const char* expected;
    } cases[] = {
        {"Untitled 1", true, "CrashRecovery_20090305T140709.ke"},
        {"Bracket.ke", false, "Bracket_CrashRecovery_20090305T140709.ke"},
        {"Bracket", false, "Bracket_CrashRecovery_20090305T140709.ke"},
        {"v1.2.ke", false, "v1.2_CrashRecovery_20090305T140709.ke"},
        {".hidden", false, ".hidden_CrashRecovery_20090305T140709.ke"},
    };
    for (const auto& c : cases) EXPECT_EQ(CRASH_RecoveryName(c.name, c.neverSaved, when, "ke"), c.expected) << c.name;
    // Ten seconds later the name differs: copies never share a name.
    when.tm_sec = 19;
    EXPECT_NE(CRASH_RecoveryName("Bracket.ke", false, when, "ke"), "Bracket_CrashRecovery_20090305T140709.ke");
}
