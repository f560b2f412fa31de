// The Render menu's commands against a drawing window of a document with one
// block: the toggles and their marks, the render of the current view and
// what stops it before anything is rendered.
#include "render/render_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "commands/menu.h"
#include "commands/menu_bar.h"
#include "commands/menus_more.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/upcalls.h"
#include "commands/prompt.h"
#include "display/drawing_windows.h"
#include "display/render_options.h"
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
#include "input/input_hooks.h"
#include "platform/screen_access.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/windows.h"
#include "render/env_map.h"
#include "render/dialogs/render_material_dlg.h"
#include "render/dialogs/wireframe_settings_dlg.h"
#include "render/render_image.h"
#include "render_engine/render_engine.h"
#include "annotation/picture.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render/sun_settings.h"
#include "render/wireframe_settings.h"
#include "render_testing.h"
#include "render_windows_fixture.h"
#include "support/temp_home.h"
#include "ui/dialog.h"
#include "ui/list_controls.h"
#include "ui/file_dialog.h"
#include "ui/list_controls.h"
#include "ui/timers.h"
#include "platform/dialog_routing.h"
#include "render/render_file_dialogs.h"
#include "support/render_file_answers.h"

namespace fs = std::filesystem;
using namespace render_testing;

namespace {

// The hooks installed in SetUp capture nothing, so they can't hold a pointer to the test. They
// write into this one record instead, and the tests read it back through seen(). SetUp assigns a
// fresh Seen before the program opens, so no list or count carries over from an earlier test.
struct Seen {
    std::vector<std::string> checks;  // "item on|off" of the Render menu
    std::vector<std::string> enables; // "item on|off" of the Render menu
    std::vector<std::string> messages;
    std::vector<std::string> prompts; // information lines
    int renders = 0;       // renders started (the object dialog told -5)
    // Counted by whichever onShown hook is installed, the cancelling one of SetUp or the
    // confirming one of confirmFileAs. Zero therefore means that the command stopped before it
    // asked for a file.
    int fileDialogs = 0;
    bool repaintInside = false; // a repaint in a photorender mode during each render
    size_t primitivesSeen = 0;  // the scene's primitives after that repaint
};
Seen& seen()
{
    static Seen s;
    return s;
}

// Gives the one spelling that the mark and enable lists are compared in: onOff(14, true) is "14
// on" and onOff(12, false) is "12 off".
std::string onOff(unsigned item, bool on) { return std::to_string(item) + (on ? " on" : " off"); }

// Stands for the user at the chooser of the last image's type: at the
// first event fetch while it is up, it chooses the item of `type` and
// confirms (type 0: Cancel).
struct ChooserAnswer {
    static inline short type = 19;
    static inline int shown = 0;
    static inline std::unique_ptr<qozTimer> timer;
    static inline host::ManualClock* clock = nullptr;
    // Must be called before the command that opens the chooser, because that command runs the
    // dialog and returns only once it is closed. The clock moves by hand, so the advance of 2
    // ticks is what makes the 1-tick timer due at the first fetch. Arming again replaces the timer
    // and sets shown back to 0, so each arming counts its own chooser.
    static void arm(host::ManualClock& c, short answer)
    {
        clock = &c;
        type = answer;
        shown = 0;
        timer = std::make_unique<qozTimer>(onTimer, 1);
        timer->Enable(1);
        clock->advanceTicks(2);
    }
    static void disarm() { timer.reset(); }
    static void onTimer(unsigned code)
    {
        // The timer is enabled again and the clock moved before the dialog is looked for. A tick
        // that arrives while no chooser is on top, or while another dialog is, returns below and
        // leaves a later tick to do the work. This goes on until disarm drops the timer.
        if (code != TIMER_FIRED || !timer) return;
        timer->Enable(1);
        clock->advanceTicks(1);
        auto* d = dynamic_cast<qozSaveLastImageDlgC*>(DLGC_DialogOfHandle(SYS_TopModalDialog()));
        if (d == nullptr) return;
        // Reached only when the top modal dialog is the chooser, so a count of 1 after a command
        // means that one chooser came up and was answered at the first tick that found it.
        ++shown;
        if (type == 0) {
            d->Terminate(0);
            return;
        }
        // The row of the list is taken to be the type's position among the offered types, counted
        // from 0. A type that isn't offered ends the dialog as a cancel, so the test fails on its
        // expectations instead of waiting in a dialog that nobody answers.
        const auto& offered = d->OfferedTypes();
        const auto at = std::find(offered.begin(), offered.end(), type);
        auto* list = static_cast<qozBaseListControl*>(d->FindControl(qozSaveLastImageDlgC::kTypeList));
        if (at == offered.end() || list == nullptr) {
            d->Terminate(0);
            return;
        }
        list->SetCurItem(unsigned(at - offered.begin()));
        // The change event is sent by hand before Terminate, so the dialog's own handling of a
        // selection has run by the time it closes with 1.
        qozEventBaseList change(EVT_LIST_SELCHANGE, list);
        d->SysDispatchEvent(d, qozSaveLastImageDlgC::kTypeList, change);
        d->Terminate(1);
    }
};

// Each test starts with a program, one drawing window holding a single line, a render world in
// mode 11 and hooks that record into seen(). The opening and closing helpers, the clock and the
// window pointer come from the base fixture.
class RenderCommandsTest : public RenderWindowsTest {
protected:
    void SetUp() override
    {
        seen() = Seen{};
        openProgram();
        // An ASSERT inside openProgram returns only from openProgram, so the failure has to be
        // asked for here. Without this return the setup would go on with a program that did not
        // open. The same check follows openDrawing.
        if (HasFatalFailure()) return;
        // Each message box is recorded and answered with 1 at once, so a refusal can be checked by
        // its text without a dialog waiting for a user.
        BASE_Upcalls().messageBox = [](const char* text, const char*, short) -> short {
            seen().messages.emplace_back(text != nullptr ? text : "");
            return 1;
        };
        DLGC_Hooks().promptMessage = [](short kind, short, const char* text) {
            if (kind == kPromptInformation) seen().prompts.emplace_back(text != nullptr ? text : "");
        };
        DLGC_Hooks().checkMenuItem = [](unsigned menu, unsigned item, bool on) {
            if (menu == 139) seen().checks.push_back(onOff(item, on));
        };
        VIEW_Upcalls().enableMenuItem = [](short menu, short item, bool on) {
            if (menu == 139) seen().enables.push_back(onOff(unsigned(item), on));
        };
        // The command tells the object dialog -5 as a render starts, which makes this hook the
        // place to count renders. With repaintInside set it also asks for a repaint while that
        // render is still under way, then notes how many primitives the scene holds, so a reset of
        // the scene would show.
        INPUT_Hooks().editEntity = [](short mode) {
            if (mode != -5) return;
            ++seen().renders;
            if (seen().repaintInside) {
                REN2_RenderRepaintedView(2);
                seen().primitivesSeen = REN2_pRenderWorld->Primitives().size();
            }
        };
        // By default the file dialog is counted and cancelled, so a command that asks for a file
        // unexpectedly neither blocks the test nor writes anything. Tests that want a file call
        // confirmFileAs, which replaces this hook.
        FILEDLG_Hooks().onShown = [](qozFileDialogC& dialog) {
            ++seen().fileDialogs;
            dialog.Cancel();
        };
        openDrawing(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 5, 0)));
        if (HasFatalFailure()) return;
        // The shader modes are in place before the world is made, and TearDown undoes the two in
        // the opposite order: the world is deleted first, then the modes are reset.
        modes = std::make_unique<ShaderModes>(Mode::Library);
        REN2_pRenderWorld = new qozRenderWorld;
        REN2_pRenderWorld->_RenderMode = 11;
        bShowProgress = 0;
    }
    void TearDown() override
    {
        // The chooser's timer is static and its handler advances the clock of this fixture through
        // a pointer. It has to go before the fixture does, also when a test ended early at an
        // ASSERT and skipped its own disarm.
        ChooserAnswer::disarm();
        delete REN2_pRenderWorld;
        REN2_pRenderWorld = nullptr;
        modes.reset();
        bShowProgress = 0;
        closeWindows();
        // The window driver keeps the picture it last showed, for a refresh
        // of its window; the driver table lives for the process, so the
        // next test starts with no picture held.
        engine::driverReset(engine::driverFind("lidrvcar"));
        FILEDLG_Hooks() = FileDialogHooks{};
        DLGC_Hooks().checkMenuItem = nullptr;
        DLGC_Hooks().promptMessage = nullptr;
        INPUT_Hooks().editEntity = nullptr;
        BASE_Upcalls() = BaseUpcalls{};
        // TearDown runs even when SetUp stopped at a failed openProgram, hence the test for null.
        // The key state and NewOption are globals that the area test changes, and a value left
        // behind would turn a later window render into an area render.
        if (globals != nullptr) globals->keyState[GlobalClass::optionKeyState] = 0;
        NewOption = 0;
        closeProgram();
        // The pump's last tick belongs to this test's clock: the next test's
        // timers fire from its own first tick.
        platform::resetPump();
    }
    // The file dialog, each time it shows, goes to the folder and confirms
    // the name, counting its showings.
    static void confirmFileAs(const fs::path& folder, const std::string& name)
    {
        // Static because the hook below captures nothing and runs long after this function has
        // returned. A second call overwrites both the folder and the name, so the last call before
        // a command decides which file is confirmed.
        static fs::path where;
        static std::string chosen;
        where = folder;
        chosen = name;
        FILEDLG_Hooks().onShown = [](qozFileDialogC& dialog) {
            ++seen().fileDialogs;
            dialog.GoTo(where.string());
            dialog.SetName(chosen);
            dialog.Confirm();
        };
    }
    // Takes back the image writers and the picture hooks a test installed.
    static void dropImageWriters()
    {
        // The writers are registered with the library for the whole process, not with the fixture.
        // The tests that install them therefore call this as their last step.
        for (uint32_t type : {12u, 19u, 20u, 21u, 22u, 69u})
            engine::setImageFileWriter(type, nullptr);
        PICT_Hooks() = PictHooks{};
    }
    testing_support::TempHome home;
    std::unique_ptr<ShaderModes> modes;
};

TEST_F(RenderCommandsTest, EachToggleFlipsItsSettingAndItsMark)
{
    struct Case {
        // The command is called twice for each row, so both directions are tested whatever the
        // setting was at the start. Only the progress row has marksDocument false: its setting is
        // a program global, while the other three are read from render properties.
        const char* what;
        short (*command)(unsigned, unsigned);
        unsigned item;
        bool marksDocument;
        bool (*setting)();
    };
    const Case cases[] = {
        {"sunlight", REN2_MenuUseSunlight, 14, true,
         [] { return RENU_GetSunLightRenderProperties(1)->on != 0; }},
        {"environment map", REN2_MenuUseLwEnvMap, 15, true, [] { return RENU_GetLwEnvMap(1)->on != 0; }},
        {"wireframe geometry", REN2_MenuRenderWireframeGeometry, 16, true,
         [] { return RENU_GetWireframeGeometryRenderProperties(1)->isOn != 0; }},
        {"show progress", REN2_MenuShowProgressCB, 27, false, [] { return bShowProgress != 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The changed mark is cleared in each round, since the row before may have set it.
        // Otherwise the progress row, which expects no change, would fail on the mark left by the
        // wireframe row.
        WINDOW_SetFileChanged(0);
        seen().checks.clear();
        const bool before = c.setting();
        EXPECT_EQ(c.command(0, 0), 1);
        EXPECT_EQ(c.setting(), !before);
        EXPECT_EQ(window->Changed != 0, c.marksDocument);
        EXPECT_EQ(c.command(0, 0), 1);
        EXPECT_EQ(c.setting(), before);
        // The whole list is compared, so a toggle must mark its item exactly once a call. For
        // sunlight that starts off, the two calls leave "14 on" and then "14 off".
        EXPECT_EQ(seen().checks, (std::vector<std::string>{onOff(c.item, !before), onOff(c.item, before)}));
    }
}

TEST_F(RenderCommandsTest, ShowProgressIsKeptInTheDialogSettings)
{
    const std::string path = FILE_BuildIniFile(2, 1);
    ASSERT_FALSE(path.empty());
    // SetUp leaves bShowProgress at 0, so the first call turns it on and the second off, which is
    // the order of the expected values.
    for (const bool expected : {true, false}) {
        REN2_MenuShowProgressCB(0, 0);
        // The settings file is opened anew in each round, so the value comes from what the command
        // stored. The default handed to GetBool is the opposite of the expected value: a key that
        // was not written gives the wrong answer and fails.
        const IniFile dialogs(path, false);
        EXPECT_EQ(dialogs.GetBool("Photorender", "ShowProgress", !expected), expected);
    }
}

TEST_F(RenderCommandsTest, AFileRenderWithoutADrawingWindowIsRefusedWithAMessage)
{
    WINDOW_Quit();
    qozWindowClass* none = nullptr;
    ASSERT_EQ(WINDOW_CurDrawWinClass(&none) != 0 && none != nullptr, false);
    const std::string target = home.file("never.bmp");
    // The second argument is 1 for a render to a file; the window renders in these tests pass 0
    // there. The refusal must come before the file dialog and before the render starts, which the
    // two zero counts below check.
    ren2_MenuRender(1, 1, 0);
    ASSERT_EQ(seen().messages.size(), 1u);
    EXPECT_EQ(seen().messages[0], ISTR_Text(598));
    EXPECT_EQ(seen().fileDialogs, 0) << "no file is asked for";
    EXPECT_EQ(seen().renders, 0);
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(RenderCommandsTest, TheLastImageItemsWaitForTheFirstWindowRender)
{
    REN2_EnableLastImageItems(0);
    EXPECT_EQ(seen().enables, (std::vector<std::string>{"11 off", "12 off"}));
    seen().enables.clear();
    // The enables are cleared first, so what is found afterwards comes from this render. Item 12
    // must end as the last one switched on, while item 11 only has to have been switched on at
    // some point.
    ren2_MenuRender(1, 0, 0);
    EXPECT_EQ(seen().renders, 1);
    ASSERT_FALSE(seen().enables.empty());
    EXPECT_EQ(seen().enables.back(), "12 on");
    EXPECT_NE(std::find(seen().enables.begin(), seen().enables.end(), "11 on"), seen().enables.end());
}

TEST_F(RenderCommandsTest, ARepaintDuringARenderShowsTheLastPictureInsteadOfRenderingAgain)
{
    VIEW_Upcalls().photorender = REN2_RenderRepaintedView;
    seen().repaintInside = true;
    ren2_MenuRender(1, 0, 0);
    // Taken after the render and compared with the number seen from inside it. Had the repaint
    // reset or rebuilt the scene while the outer render was using it, the two could differ, and
    // the render count would have reached 2.
    const size_t primitives = REN2_pRenderWorld->Primitives().size();
    EXPECT_EQ(seen().renders, 1) << "one render, not a second one from the repaint";
    EXPECT_EQ(seen().primitivesSeen, primitives) << "the scene was not reset under the render";
    EXPECT_FALSE(REN2_Rendering());
}

TEST_F(RenderCommandsTest, AnAbandonedAreaRendersNothingAndKeepsTheFieldOfView)
{
    // A perspective view, whose own field of view a window render takes.
    curDrawView->data.perspDist = 40.0;
    // 33 is a marker. A window render of this perspective view would replace it with the view's
    // own field of view, so finding 33 afterwards shows that the abandoned command left the
    // world's camera alone.
    REN2_pRenderWorld->_PerspFieldOfView = 33.0;
    const struct {
        const char* what;
        bool option;
        unsigned askArea;
    } cases[] = {
        {"Option held with a render item", true, 0},
        {"an area render", false, 1},
    };
    // The two rows reach the same area prompt by different ways: the Option key held with askArea
    // 0, or askArea 1 without the key. Each must ask once, start no render and leave no rendering
    // state behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seen().renders = 0;
        seen().prompts.clear();
        globals->keyState[GlobalClass::optionKeyState] = c.option ? 1 : 0;
        // The area input ends at once, given nothing.
        NewOption = 1;
        REN2_MenuRenToWindowCB(1, c.askArea);
        // Put back right after the call, as the flag is what ends the area input at once. The
        // test's own globals must not leak into the next row.
        NewOption = 0;
        EXPECT_EQ(seen().prompts, (std::vector<std::string>{ISTR_Text(3178)})) << "an area is asked for";
        EXPECT_EQ(seen().renders, 0);
        EXPECT_DOUBLE_EQ(REN2_pRenderWorld->_PerspFieldOfView, 33.0);
        EXPECT_FALSE(REN2_Rendering());
    }
}

// The insets that crop a window render to an area: the picture is the
// window less its margin each way, and the insets are its own.
TEST(RenderAreaCrop, TheInsetsAreMeasuredOnTheRenderedPicture)
{
    // The insets are in the order left, right, top, bottom, and the area's right and bottom edges
    // are inclusive. For the first row the picture is 185 by 135, so right is 184 - 109 = 75 and
    // bottom is 134 - 79 = 55. An edge in the margin is pulled back to the picture's last pixel: a
    // left of 190 becomes 184 with a right inset of 0, which leaves one column and not an empty
    // area.
    const struct {
        const char* what;
        short left, top, right, bottom;
        int width, height;
        uint32_t insets[4];
    } cases[] = {
        // A 200 x 150 window renders a 185 x 135 picture.
        {"an area inside the picture", 10, 20, 109, 79, 200, 150, {10, 75, 20, 55}},
        {"the whole picture", 0, 0, 184, 134, 200, 150, {0, 0, 0, 0}},
        {"an area reaching into the margin", 100, 100, 199, 149, 200, 150, {100, 0, 100, 0}},
        {"an area wholly in the margin", 190, 140, 199, 149, 200, 150, {184, 0, 134, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled with 9, a value that no row expects, so an inset the function does not write is
        // noticed.
        uint32_t insets[4] = {9, 9, 9, 9};
        REN2_AreaCropInsets(c.left, c.top, c.right, c.bottom, c.width, c.height, insets);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(insets[i], c.insets[i]) << "inset " << i;
    }
}

TEST_F(RenderCommandsTest, TheSketchStylesAreListedByNameAndTheChosenOneRelabelsTheSketchItem)
{
    // The install folder is a process-wide setting, so it is remembered here and put back at the
    // end. The folder state is reset after each of the two changes, so that paths worked out for
    // the former folder are not used again.
    const std::string installed = SYS_QueryInstallFolder(nullptr, 0);
    fs::create_directories(home.file("install"));
    SYS_SetAppPath(home.file("install/"));
    FILE_ResetFolderState();
    const fs::path sketches = home.file(".local/share/kestro/PhotoRender/Sketch");
    fs::create_directories(sketches);
    // Three style files and one that is none. The expected list leaves out notes.txt and ignores
    // case in its order: charcoal, Ink, Pencil, where a plain byte comparison would put charcoal
    // last.
    for (const char* name : {"Pencil.kxs", "charcoal.kxs", "Ink.kxs", "notes.txt"})
        std::ofstream(sketches / name) << "[Settings]\n";
    MENUBAR_BuildMenus();
    ASSERT_NE(menuBar, nullptr);
    qozMenu* styles = menuBar->Menu()->FindMenu(MENU_IdSketchStyles);
    ASSERT_NE(styles, nullptr);

    REN2_pRenderWorld->_CurrentSketchPreset = "Ink";
    REN2_UpdateSketchMenu();
    // Turns the submenu into text, one string an entry: the label, " *" if it is checked, and the
    // command number. Entries are counted from 1, and those without a label are skipped. The
    // separator stays, as "- 0".
    const auto listed = [&] {
        std::vector<std::string> out;
        for (long i = 1; i <= styles->EntryCount(); ++i) {
            const qozMenuItem* item = styles->ItemAt(int(i));
            if (item == nullptr || item->Label() == nullptr || item->Label()[0] == '\0') continue;
            out.push_back(std::string(item->Label()) + (item->IsChecked() != 0 ? " *" : "") + " " +
                          std::to_string(item->Cmd()));
        }
        return out;
    };
    // The command numbers are 29 * 256 plus an item: the settings entry has item 30, which gives
    // 7454, and the styles follow from item 31, so charcoal is 7455, Ink 7456 and Pencil 7457.
    const std::string settings = ISTR_Text(6038) + " " + std::to_string(29 * 256 + 30);
    EXPECT_EQ(listed(), (std::vector<std::string>{"charcoal 7455", "Ink * 7456", "Pencil 7457", "- 0", settings}));
    const qozMenuItem* settingsItem = styles->ItemAt(int(styles->EntryCount()));
    ASSERT_NE(settingsItem, nullptr);
    EXPECT_EQ(settingsItem->Cmd(), 29u * 256 + 30);
    EXPECT_NE(settingsItem->IsEnabled(), 0) << "the sketch settings open from the submenu";
    char label[256] = "";
    menuBar->GetString(139, 28, label, sizeof label);
    EXPECT_EQ(std::string(label), ISTR_Text(6039) + " [Ink]");

    // Choosing the third style makes it current, relabels and renders.
    seen().renders = 0;
    // Item 33 is the third style, as items 31 and 32 are charcoal and Ink. The one call must move
    // the check mark, change the label in the Render menu and start a single render.
    EXPECT_EQ(REN2_MenuSketchRenToWindowCB(33, 0), 1);
    EXPECT_EQ(REN2_pRenderWorld->_CurrentSketchPreset, "Pencil");
    EXPECT_EQ(listed(), (std::vector<std::string>{"charcoal 7455", "Ink 7456", "Pencil * 7457", "- 0", settings}));
    menuBar->GetString(139, 28, label, sizeof label);
    EXPECT_EQ(std::string(label), ISTR_Text(6039) + " [Pencil]");
    EXPECT_EQ(seen().renders, 1);

    MENUBAR_DestroyMenus();
    SYS_SetAppPath(installed);
    FILE_ResetFolderState();
}

TEST_F(RenderCommandsTest, AScrolledParallelViewRendersWhatTheWindowShows)
{
    ViewClass& view = *curDrawView;
    ASSERT_FALSE(view.Perspective());
    const struct {
        const char* what;
        double dx, dy;
    } cases[] = {
        {"as made", 0.0, 0.0},
        {"scrolled right and down", 7.0, -3.0},
        {"scrolled far left", -40.0, 12.5},
    };
    // Each row starts from this copy, so the scrolls do not add up from row to row.
    const ViewData made = view.data;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view.data = made;
        // Both ends of the box move by the same amount, so the view keeps its size and only its
        // middle moves. A scroll of 7 and -3 moves the middle by 7 and -3, and the camera has to
        // follow it.
        view.data.viewMin.x += c.dx;
        view.data.viewMax.x += c.dx;
        view.data.viewMin.y += c.dy;
        view.data.viewMax.y += c.dy;
        ren2_MenuRender(1, 0, 0);
        const qozRenderWorld& world = *REN2_pRenderWorld;
        // The camera looks along the view's own direction ...
        const Pt3D look = world._Ref - world._Eye, own = view.data.refPt - view.data.eyePt;
        EXPECT_NEAR(look.x, own.x, 1e-9);
        EXPECT_NEAR(look.y, own.y, 1e-9);
        EXPECT_NEAR(look.z, own.z, 1e-9);
        // ... at the middle of the box the window shows.
        Pt3D ref = world._Ref;
        // ModToView rewrites the point it is given, so a copy of the world's reference point is
        // converted. In view coordinates it can be compared directly with the middle of viewMin
        // and viewMax.
        view.ModToView(1, &ref);
        EXPECT_NEAR(ref.x, (view.data.viewMin.x + view.data.viewMax.x) / 2.0, 1e-9);
        EXPECT_NEAR(ref.y, (view.data.viewMin.y + view.data.viewMax.y) / 2.0, 1e-9);
    }
}

TEST_F(RenderCommandsTest, AFileRenderTakesItsSettingsAndItsTypeFromTheUserAndTheFileChosen)
{
    RND2_InstallImageWriters();
    const std::string ini = FILE_BuildIniFile(2, 7);
    ASSERT_FALSE(ini.empty());
    fs::create_directories(fs::path(ini).parent_path());
    const fs::path folder = home.file("renders");
    fs::create_directories(folder);
    // The width and height are what the user's answer puts into the render file dialog; type and
    // crop say what the world must hold afterwards. In the cancelled row the sizes are 0 and
    // nothing may be written.
    struct Case {
        const char* what;
        bool cancel;
        unsigned type;
        bool crop;
        const char* name;
        bool written;
        unsigned width, height;
    };
    const Case cases[] = {
        {"a BMP file at the stored size", false, 19, false, "out.bmp", true, 32, 24},
        {"a cropped Targa file", false, 20, true, "crop.tga", true, 40, 30},
        {"the dialog cancelled", true, 19, false, "never.bmp", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner block ends the life of this IniFile before the command runs, so the render
            // does not start while the settings are still held open here. LeftInset is stored as 2
            // in each row but is checked only where DoCrop is on.
            IniFile settings(ini, true);
            settings.PutBool("ToFile", "DoCrop", c.crop);
            settings.PutUINT32("ToFile", "LeftInset", 2);
        }
        // Static because the hook on the next lines captures nothing. It is assigned anew for each
        // row, so the dialog is answered with the size and type of the row in hand.
        static kestro_test::RenFileAnswer answer;
        answer = {c.cancel, c.width, c.height, static_cast<unsigned short>(c.type), -1};
        REN2_RenFileDlgHooks().onShown = [](qozRenFileDlgC& dialog) { kestro_test::answerRenFile(dialog, answer); };
        confirmFileAs(folder, c.name);
        seen().fileDialogs = 0;
        // Emptied so that the cancelled row proves something: without this, the name from the row
        // before would still be there.
        window->RenderFileName.clear();
        REN2_MenuRenToFileCB(11, 0);
        const fs::path target = folder / c.name;
        EXPECT_EQ(fs::exists(target), c.written);
        if (!c.written) {
            EXPECT_EQ(seen().fileDialogs, 0) << "no file is asked for";
            EXPECT_TRUE(window->RenderFileName.empty());
            continue;
        }
        EXPECT_EQ(window->RenderFileName, target.string());
        EXPECT_GT(fs::file_size(target), 0u);
        if (c.type == 19) {
            // A Windows bitmap of the stored size.
            std::ifstream in(target, std::ios::binary);
            // 26 bytes reach just past the height. A bitmap keeps its width at byte 18 and its
            // height at byte 22, low byte first, so the stored 32 by 24 reads as 32, 0 and 24, 0.
            // The shift binds tighter than the bar, so no brackets are needed.
            unsigned char header[26] = {};
            in.read(reinterpret_cast<char*>(header), sizeof header);
            EXPECT_EQ(header[0], 'B');
            EXPECT_EQ(header[1], 'M');
            EXPECT_EQ(header[18] | header[19] << 8, int(c.width));
            EXPECT_EQ(header[22] | header[23] << 8, int(c.height));
        }
        const qozRenderWorld& world = *REN2_pRenderWorld;
        EXPECT_EQ(world._ImgWidth, c.width);
        EXPECT_EQ(world._ImgHeight, c.height);
        EXPECT_EQ(world._ImgType, c.type);
        EXPECT_EQ(world._Crop != 0, c.crop);
        if (c.crop) EXPECT_EQ(world._CropLeft, 2u);
    }
    REN2_RenFileDlgHooks() = RenFileDialogHooks{};
    dropImageWriters();
}

TEST_F(RenderCommandsTest, TheLastPictureIsSavedToTheFileChosenOnceThereIsOne)
{
    RND2_InstallImageWriters();
    const fs::path folder = home.file("pictures");
    fs::create_directories(folder);
    confirmFileAs(folder, "last.bmp");
    // Before any render: nothing to save, and the item greys.
    EXPECT_EQ(REN2_MenuSaveLastImageCB(0, 0), 0);
    EXPECT_EQ(seen().enables, (std::vector<std::string>{"12 off"}));
    EXPECT_EQ(seen().fileDialogs, 0);
    EXPECT_FALSE(fs::exists(folder / "last.bmp"));

    ren2_MenuRender(1, 0, 0);
    ASSERT_NE(REN2_pRenderWorld->LastImage(), nullptr);
    // Cancel at the chooser saves nothing.
    ChooserAnswer::arm(clock, 0);
    // The user cancels the first dialog, so the second, which asks for the file, must not come up.
    // The count of file dialogs stays 0 here, and the next save brings it to exactly 1.
    EXPECT_EQ(REN2_MenuSaveLastImageCB(0, 0), 0);
    EXPECT_EQ(ChooserAnswer::shown, 1);
    EXPECT_EQ(seen().fileDialogs, 0);
    ChooserAnswer::arm(clock, 19);
    EXPECT_NE(REN2_MenuSaveLastImageCB(0, 0), 0);
    EXPECT_EQ(ChooserAnswer::shown, 1);
    EXPECT_EQ(seen().fileDialogs, 1);
    EXPECT_TRUE(fs::exists(folder / "last.bmp"));
    EXPECT_GT(fs::file_size(folder / "last.bmp"), 0u);

    // PNG chosen: the file is a PNG of the render's size, also when the
    // name was typed without its extension.
    confirmFileAs(folder, "shot");
    ChooserAnswer::arm(clock, 69);
    EXPECT_NE(REN2_MenuSaveLastImageCB(0, 0), 0);
    EXPECT_EQ(ChooserAnswer::shown, 1);
    // The typed name was "shot", and the file is looked for as "shot.png". Reading it back with
    // the picture reader checks that the content really is an image of the last render's size, not
    // merely that a file with the right name exists.
    PictRenderImage read;
    ASSERT_TRUE(PICT_ReadImageFile((folder / "shot.png").string(), read));
    EXPECT_EQ(read.width, REN2_pRenderWorld->LastImage()->width);
    EXPECT_EQ(read.height, REN2_pRenderWorld->LastImage()->height);
    ChooserAnswer::disarm();
    dropImageWriters();
}

// Save Last Image after a render that built up in the window saves the
// picture the render made there: the same pixels as the render of the same
// view into the last image.
TEST_F(RenderCommandsTest, AfterARenderShownAsItBuildsUpSaveLastImageSavesThePictureOfTheWindow)
{
    RND2_InstallImageWriters();
    const fs::path folder = home.file("pictures");
    fs::create_directories(folder);
    confirmFileAs(folder, "built.png");
    ren2_MenuRender(1, 0, 0);
    const PictClass* made = REN2_pRenderWorld->LastImage();
    ASSERT_NE(made, nullptr);
    // A copy of the pixels, because the second render below works on the same world and the
    // pointer to its last image may not outlive that.
    const PictClass rendered(*made);
    bShowProgress = 1;
    ren2_MenuRender(1, 0, 0);
    ChooserAnswer::arm(clock, 69);
    EXPECT_NE(REN2_MenuSaveLastImageCB(0, 0), 0);
    PictRenderImage read;
    ASSERT_TRUE(PICT_ReadImageFile((folder / "built.png").string(), read));
    ASSERT_EQ(read.width, rendered.width);
    ASSERT_EQ(read.height, rendered.height);
    ASSERT_EQ(read.rgb.size(), size_t(read.width) * read.height * 3);
    int differing = 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < read.height; ++y)
        for (int x = 0; x < read.width; ++x) {
            // The kept picture has its rows from the bottom and four bytes a pixel, the one read
            // back has them from the top and three bytes. Row y of the file is therefore row
            // height - 1 - y of the copy: with a height of 135, row 0 is compared with row 134.
            const uint8_t* want = rendered.pixels.get() + (size_t(rendered.height - 1 - y) * rendered.width + x) * 4;
            const uint8_t* got = &read.rgb[(size_t(y) * read.width + x) * 3];
            colours.insert(uint32_t(want[0]) << 16 | uint32_t(want[1]) << 8 | want[2]);
            // A difference of up to 2 in a channel is let pass. The break makes the count one of
            // pixels, not of channels.
            for (int k = 0; k < 3; ++k)
                if (std::abs(int(got[k]) - int(want[k])) > 2) {
                    ++differing;
                    break;
                }
        }
    EXPECT_EQ(differing, 0) << "of " << read.width * read.height << " pixels";
    // Two blank pictures would also agree with each other. More than one colour in the first
    // render rules that out.
    EXPECT_GT(colours.size(), 1u) << "the render shows the drawing";
    ChooserAnswer::disarm();
    dropImageWriters();
}

} // namespace

// A window render's picture stays on the window's screen: the window's
// updates (a palette shown or hidden over it, the render's own redraw of
// every window) keep it instead of drawing the view over it, until the view
// itself is drawn again. A repaint in a photorender mode shows its picture
// and keeps it the same way.
TEST_F(RenderCommandsTest, ARenderedPictureStaysThroughTheWindowsUpdatesUntilTheViewIsDrawnAgain)
{
    // The upcall below captures nothing, so the count has to be static, and it is set to 0 here
    // because a static keeps its value when the test is run again. One call of initSnapCursor is
    // taken as one drawing of the view.
    static int repaints = 0;
    repaints = 0;
    VIEW_Upcalls().initSnapCursor = [] { ++repaints; };
    WINDOW_Hooks().promptExists = [] { return true; };
    RenderClass options(false);
    options.drawMode = 1;
    RenderOptions = &options;
    // RenderOptions points at the local object above. The guard is declared after it and so is
    // destroyed before it, which clears the pointer while the object still exists, also when an
    // ASSERT leaves the test early.
    struct Guard {
        ~Guard() { RenderOptions = nullptr; }
    } guard;
    struct Case {
        const char* what;
        void (*render)();
    };
    const Case cases[] = {
        {"the Render menu", [] { REN2_MenuRenToWindowCB(1, 0); }},
        {"a repaint in a photorender mode", [] { curDrawView->Repaint(21, 1, 1, nullptr); }},
    };
    VIEW_Upcalls().photorender = REN2_RenderRepaintedView;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each row, so that the 1 expected after the render is this row's and not left
        // from the one before.
        bDisplayLastImage = 0;
        c.render();
        EXPECT_EQ(bDisplayLastImage, 1) << "the picture is drawn into the window";
        ASSERT_TRUE(window->KeepsRenderShown());
        const int before = repaints;
        window->Update();
        EXPECT_EQ(repaints, before) << "an update keeps the picture";
        curDrawView->Repaint(1, 1, 1, nullptr);
        EXPECT_FALSE(window->KeepsRenderShown());
        window->Update();
        // The count is 2 above the one taken after the render: the explicit Repaint in mode 1
        // draws the view once, and the Update after it, no longer held back by the picture, draws
        // it a second time.
        EXPECT_EQ(repaints, before + 2) << "once the view was drawn, updates draw it";
    }
}

namespace {
int gEditorRuns = 0;
short gEditorAnswer = 0;
// Set as the dialog's script, this stands for the user in the shader editor: it counts the opening
// and returns the prepared answer, 1 for a confirmed edit and 0 for a cancelled one.
short answerEditor(qozRenderMaterialDlgC&)
{
    ++gEditorRuns;
    return gEditorAnswer;
}
} // namespace

TEST_F(RenderCommandsTest, EditBackgroundOpensTheShaderEditorAndAConfirmedEditEndsTheDefaultBackground)
{
    qozRenderMaterialDlgC::SetScript(&answerEditor);
    ASSERT_NE(RENU_GetBackground(1), nullptr);
    const struct {
        short answer;
        short result;
        short stillDefault;
    } cases[] = {{0, 0, 1}, {1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Set back to the default in each round, so the round with answer 1 has something to end
        // and the round with answer 0 something to keep.
        RENU_SetIsDefaultBackground(1);
        gEditorRuns = 0;
        gEditorAnswer = c.answer;
        EXPECT_EQ(REN2_MenuEditBgCB(139, 18), c.result);
        EXPECT_EQ(gEditorRuns, 1);
        EXPECT_EQ(RENU_GetIsDefaultBackground() != 0, c.stillDefault != 0);
    }
    // The foreground opens the same editor once the document has one; none
    // opens nothing.
    gEditorRuns = 0;
    gEditorAnswer = 1;
    // The expectations hold for a document with a foreground and for one without: the count of
    // openings and the result are both 1 in the first case and both 0 in the second.
    const short withForeground = REN2_MenuEditFgCB(139, 17);
    EXPECT_EQ(gEditorRuns, RENU_GetForeground() != nullptr ? 1 : 0);
    EXPECT_EQ(withForeground, RENU_GetForeground() != nullptr ? 1 : 0);
    qozRenderMaterialDlgC::SetScript(nullptr);
}

namespace {
// What the user does in the wireframe settings dialog: picks a weight, or
// not, and confirms or cancels.
short gWireAnswer = 0;
bool gWirePicks = false;
int gWireRuns = 0;
// Runs as the pump's tick hook while the settings dialog is modal. Until the dialog is up it
// returns and stays installed for a later tick. Once it finds the dialog it removes itself before
// it dispatches anything, so a tick that arrives while the events are handled cannot answer a
// second time.
void answerWireframeDialog()
{
    qozDialog* dialog = DLGC_DialogOfHandle(SYS_TopModalDialog());
    if (dialog == nullptr) return;
    SYS_SetTickHook(nullptr);
    ++gWireRuns;
    using Dlg = qozWireframeGeometrySettingsDlgC;
    if (gWirePicks) {
        auto* weights = dynamic_cast<qozDropDownControl*>(dialog->FindControl(Dlg::kEdgesLineWeightId));
        // Row 3 of the weight list is the one that the confirmed case expects to give a weight of
        // 4.0. The change event is sent as well, so that the dialog's handler takes the choice in.
        weights->SetCurItem(3u);
        qozEventDropDown picked(EVT_LIST_SELCHANGE, weights);
        dialog->SysDispatchEvent(dialog, Dlg::kEdgesLineWeightId, picked);
    }
    const unsigned button = gWireAnswer == 1 ? SYS_OID_OK : SYS_OID_CANCEL;
    qozEventPushBtn hit(EVT_PUSHBTN_HIT, dialog->FindControl(button));
    dialog->SysDispatchEvent(dialog, button, hit);
}
} // namespace

TEST_F(RenderCommandsTest, WireframeSettingsOkKeepsTheValuesAndMarksTheDocumentChanged)
{
    // Only the OK button decides whether the document is marked: confirming without an edit marks
    // it too, while a picked weight that is then cancelled leaves both the weight of 1.0 and the
    // mark alone.
    const struct {
        const char* what;
        short answer;
        bool picks;
        float weight;
        bool changed;
    } cases[] = {
        {"cancelled edit", 0, true, 1.0f, false},
        {"confirmed without an edit", 1, false, 1.0f, true},
        {"confirmed edit", 1, true, 4.0f, true},
    };
    // The dialog framework's side of the platform, for a modal run.
    SYS_InitInterface();
    DLGC_InstallPlatformHooks();
    struct Guard {
        // Cleans up however the test ends. The tick hook goes first, so it can't run while the
        // dialogs left on the modal stack are taken off, and the framework's hooks are reset last.
        ~Guard()
        {
            SYS_SetTickHook(nullptr);
            while (SYS_ModalDepth() > 0) SYS_PopModalDialog(SYS_TopModalDialog());
            DLG_FrameworkHooks() = DialogFrameworkHooks{};
        }
    } guard;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WireframeGeometryRenderProperties* w = RENU_GetWireframeGeometryRenderProperties(1);
        ASSERT_NE(w, nullptr);
        w->edgesLineWeight = 1.0f;
        WINDOW_SetFileChanged(0);
        gWireAnswer = c.answer;
        gWirePicks = c.picks;
        gWireRuns = 0;
        // The pump calls the hook at a tick it has not seen yet.
        SYS_SetTickHook(answerWireframeDialog);
        clock.advanceTicks(7);
        // The command returns 1 after a cancel as well as after OK, so the outcome has to be read
        // from the weight and from the window's changed mark.
        EXPECT_EQ(WIREFRAMEGEOMETRYSETDLG(139, 21), 1);
        SYS_SetTickHook(nullptr);
        EXPECT_EQ(gWireRuns, 1);
        EXPECT_EQ(RENU_GetWireframeGeometryRenderProperties(0)->edgesLineWeight, c.weight);
        EXPECT_EQ(window->Changed != 0, c.changed);
    }
}
