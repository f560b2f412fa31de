// The File and General pages driven headless through the preferences
// dialog, and the layout of windows and palettes written to and read from
// the General group's file.
#include "preferences/file_general_pages.h"

#include <filesystem>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/upcalls.h"
#include "commands/palette.h"
#include "display/drawing_windows.h"
#include "display/window_hooks.h"
#include "platform/controls.h"
#include "platform/windows.h"
#include "support/prefs_fixture.h"
#include "tools/drawing/attribute_dialog.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"
#include "ui/ui_fixture.h"

namespace {

using testing_support::PrefsHome;
using Dlg = qozPrefsDlgC;
using FilePage = qozFilePrefsPage;
using GeneralPage = qozGeneralPrefsPage;

// The test rows push their names here in call order. It is global because the rows hold plain
// function pointers, whose lambdas can't capture a fixture member. SetUp clears it for each test.
std::vector<std::string> gRequests;

class FileGeneralPagesTest : public kestro_test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        strings = testing_support::prefsStrings();
        SS = strings.get();
        gRequests.clear();
        PREFSDLG_InstallHooks();
        std::filesystem::create_directories(home.file("install/Environ"));
    }
    // The dialog was built over *prefs, so it goes before PREFS_CleanUp. The upcalls and window
    // hooks are then replaced by default-constructed ones, so that a lambda installed by one test
    // can't be called in the next.
    void TearDown() override
    {
        dialog.reset();
        PREFS_SetPalletDialogsForTest(nullptr, 0);
        PREFS_CleanUp();
        PREFS_Upcalls() = PrefsUpcalls();
        WINDOW_Hooks() = WindowHooks{};
        SS = nullptr;
        UiTest::TearDown();
    }
    // Reads the user file on disk rather than the group in memory, so a value found here has
    // really been saved. A key that isn't found can look like an empty value; userHas tells the
    // two apart.
    std::string user(const char* section, const char* key) const
    {
        std::string v;
        PrefsHome::value(PREFS_UserFilePath(), section, key, &v);
        return v;
    }
    bool userHas(const char* section, const char* key) const
    {
        return PrefsHome::value(PREFS_UserFilePath(), section, key);
    }
    // Text for the user file has to be written before PREFS_Init. If prefs already exists, Init is
    // skipped and only the dialog is built anew, as happens on the second pass of the
    // associativity test. The old dialog is destroyed before its successor is constructed. The
    // init event is sent by hand because Manage is not called here.
    void open(const std::string& userText = "")
    {
        if (!userText.empty()) PrefsHome::write(PREFS_UserFilePath(), userText);
        if (prefs == nullptr) PREFS_Init();
        dialog.reset();
        dialog = std::make_unique<Dlg>(*prefs, 0, QOZ_DLG_MODAL);
        qozEvent init(EVT_DLG_INIT, EVTGRP_DIALOG);
        dialog->SysDispatchEvent(dialog.get(), Dlg::kDialogId, init);
    }
    // A failed ASSERT in a helper returns from the helper only; the test that called it is marked
    // failed but carries on. The same holds for chooseIndex.
    void page(const char* name) { ASSERT_TRUE(dialog->Categories()->SetCurItem(name)) << name; }
    void push(unsigned id)
    {
        qozEventPushBtn hit(EVT_PUSHBTN_HIT, dialog->FindControl(id));
        dialog->SysDispatchEvent(dialog.get(), id, hit);
    }
    // The box takes its new state first and the hit event follows, so a handler that reads the box
    // finds the state the user would have left. The cast is unchecked: id must belong to a check
    // box.
    void click(unsigned id, bool on)
    {
        static_cast<qozCheckBtnControl*>(dialog->FindControl(id))->SetChecked(on ? 1 : 0);
        qozEventCheckBtn hit(EVT_CHECKBTN_HIT, dialog->FindControl(id));
        dialog->SysDispatchEvent(dialog.get(), id, hit);
    }
    void chooseIndex(unsigned id, unsigned index)
    {
        auto* list = static_cast<qozDropDownControl*>(dialog->FindControl(id));
        ASSERT_TRUE(list->SetCurItem(index));
        qozEventPopBox change(EVT_POPBOX_CHANGED, list);
        dialog->SysDispatchEvent(dialog.get(), id, change);
    }
    // A control without a system record reads as disabled, so a false result alone doesn't prove
    // that the control was greyed. The id itself must exist in the dialog, since FindControl's
    // result is used unchecked.
    bool enabled(unsigned id) const
    {
        ControlClass* c = SYS_ControlRecord(dialog->FindControl(id)->GetSysObj());
        return c && c->control && c->control->enabled;
    }
    // Sets the text without dispatching an event. The tests push Apply afterwards, and that is
    // where the typed value is picked up.
    void type(unsigned id, const char* text) { SYS_SetText(dialog->FindControl(id)->GetSysObj(), text); }
    std::string text(unsigned id) const
    {
        char t[64] = "";
        dialog->GetControlText(id, t, short(sizeof t));
        return t;
    }

    std::unique_ptr<InternationalString> strings;
    std::unique_ptr<Dlg> dialog;
};

TEST_F(FileGeneralPagesTest, TheFilePageWritesItsBoxesCountsAndTheRecentCount)
{
    open();
    page("File");
    click(FilePage::kSharingId, true);
    chooseIndex(FilePage::kMenuMaxId, 3);
    click(FilePage::kAutoSaveId, true);
    type(FilePage::kCommandsId, "4");
    // 25 is above the limit. Apply must store 10 in the file and also put 10 back in the edit box,
    // which the last check of this test reads.
    type(FilePage::kMaxTmpId, "25");
    push(Dlg::kApplyId);
    EXPECT_EQ(user("Filing", "NetFileSharing"), "TRUE");
    EXPECT_EQ(user("Filing", "MenuMaxFiles"), "3");
    EXPECT_EQ(user("Filing", "AutoSave"), "TRUE");
    EXPECT_EQ(user("Filing", "AutoSaveCommands"), "4");
    EXPECT_EQ(user("Filing", "MaxTmpFiles"), "10") << "at most ten backup names";
    // The group in memory has to follow the file, since code that asks prefs doesn't read the file
    // again.
    EXPECT_EQ(prefs->fileGroup->current.MenuMaxFiles, 3u);
    EXPECT_EQ(text(FilePage::kMaxTmpId), "10");
}

TEST_F(FileGeneralPagesTest, TheFilePageEnablesTheRowsThatFollowItsSwitches)
{
    open();
    page("File");
    struct Case {
        const char* what;
        unsigned control;
        bool on;
        unsigned follower;
    } cases[] = {
        {"auto-save off greys its rows", FilePage::kAutoSaveId, false, FilePage::kMinutesId},
        {"auto-save on enables them", FilePage::kAutoSaveId, true, FilePage::kMaxTmpId},
        {"no preview greys its style", FilePage::kPreviewId, false, FilePage::kPreviewStyleId},
        {"a preview enables it", FilePage::kPreviewId, true, FilePage::kLastRenderedId},
    };
    // The cases share one dialog and run in order. Each switch is turned off before it is turned
    // on, so the "on" case has a greyed row to enable.
    for (const Case& c : cases) {
        click(c.control, c.on);
        EXPECT_EQ(enabled(c.follower), c.on) << c.what;
    }
    // The index in this list is also the count of recent files: index 3 was saved as "3" in the
    // test above, so index 0 means none.
    chooseIndex(FilePage::kMenuMaxId, 0);
    EXPECT_FALSE(enabled(FilePage::kShowPathId)) << "no recent files: no path to show";
    chooseIndex(FilePage::kMenuMaxId, 7);
    EXPECT_TRUE(enabled(FilePage::kShowPathId));
}

TEST_F(FileGeneralPagesTest, ANudgeTypedInMillimetresIsStoredInInchesAndShownAsTyped)
{
    // The unit must be in the user file before the dialog opens. The typed 1 is then stored as 1 /
    // 25.4, about 0.03937 inches, and converted back for display, where it must read "1" and not a
    // rounded neighbour.
    open("[Units]\nUnitType=4\n");
    page("General");
    type(GeneralPage::kNudgeId, "1");
    push(Dlg::kApplyId);
    EXPECT_NEAR(prefs->generalGroup->NudgeDistance, 1.0 / 25.4, 1e-12);
    EXPECT_EQ(text(GeneralPage::kNudgeId), "1");
}

TEST_F(FileGeneralPagesTest, TheGeneralPageWritesItsBoxesAndTheViewConvention)
{
    // Static so that the captureless lambda below can reach it. It therefore outlives the test
    // body and is cleared first, in case the test is run repeatedly in one process.
    static std::vector<bool> rebuilt;
    rebuilt.clear();
    open();
    // Installed after open, so that only calls made by the two Apply pushes are counted.
    PREFS_Upcalls().standardViewsChanged = [](bool aircraft) { rebuilt.push_back(aircraft); };
    page("General");
    // This box and the radio button below are set without an event, so the page has to read their
    // state when Apply is pushed.
    static_cast<qozCheckBtnControl*>(dialog->FindControl(GeneralPage::kToolTipsId))->SetChecked(0);
    static_cast<qozRadioBtnControl*>(dialog->FindControl(GeneralPage::kFyrnspaceAxesId))
        ->SetChecked(prefs->generalGroup->AircraftViews != 0 ? 0 : 1);
    // Taken before Apply, which changes AircraftViews. The radio button was set to the opposite of
    // the current convention, so the first Apply is a real change whichever convention is the
    // default.
    const bool wanted = prefs->generalGroup->AircraftViews == 0;
    push(Dlg::kApplyId);
    EXPECT_EQ(user("General", "ToolTips"), "FALSE");
    EXPECT_FALSE(PREFS_ToolTips());
    EXPECT_EQ(user("General", "FyrnspaceViewDefs"), wanted ? "TRUE" : "FALSE");
    EXPECT_EQ(rebuilt, std::vector<bool>{wanted}) << "the standard views are rebuilt at once";
    push(Dlg::kApplyId);
    EXPECT_EQ(rebuilt.size(), 1u) << "applied unchanged: no rebuild";
}

// The layout needs windows and palettes of its own.
class PalletPositionsTest : public FileGeneralPagesTest {
protected:
    // The preferences are started here because layout and the save and restore calls work with
    // generalGroup's file.
    void SetUp() override
    {
        FileGeneralPagesTest::SetUp();
        SYS_InitWindows();
        WINDOW_Init();
        PREFS_Init();
        // The table is static so that its rows outlive SetUp. The second row has no on-screen
        // request: a caller has to skip a null entry, and the reset test relies on that by
        // expecting "on screen first" alone.
        static const PalletDialogRequests rows[] = {
            {"first", [] { gRequests.push_back("record first"); }, [] { gRequests.push_back("restore first"); },
             [] { gRequests.push_back("on screen first"); }},
            {"second", [] { gRequests.push_back("record second"); }, [] { gRequests.push_back("restore second"); },
             nullptr},
        };
        PREFS_SetPalletDialogsForTest(rows, std::size(rows));
    }
    // The palettes are deleted while the window module is still up, then the windows are shut
    // down, and the base TearDown comes last because it ends the preferences.
    void TearDown() override
    {
        for (PopUpClass* p : palettes) delete p;
        WINDOW_Quit();
        WINDOW_CleanUp();
        SYS_InitWindows();
        FileGeneralPagesTest::TearDown();
    }
    // Builds a palette of dummy items and leaves it to TearDown to delete. SetGeometry2D gets at
    // least 1 for each count, then nc and nr are overwritten with the raw arguments, so a count of
    // -1 survives in the palette. The id and name are set before Create.
    PopUpClass* palette(short id, short kind, short cols, short rows, short items, const char* name)
    {
        auto* p = new PopUpClass(kind, POPUP_CUSTOM, PopUpClass::OtherTools, 0, 200, 100);
        p->SetGeometry2D(cols > 0 ? cols : 1, rows > 0 ? rows : 1, 10, 10);
        p->nc = cols;
        p->nr = rows;
        for (short i = 0; i < items; ++i) p->AddItemDummy();
        p->SetMenuID(id);
        p->SetName(name);
        EXPECT_NE(p->Create(0), 0);
        palettes.push_back(p);
        return p;
    }
    // Looks in the file that generalGroup names, where the layout is kept, and not in
    // PREFS_UserFilePath as user does.
    std::string layout(const char* section, const char* key) const
    {
        std::string v;
        PrefsHome::value(prefs->generalGroup->QryPrefsFile(), section, key, &v);
        return v;
    }
    std::vector<PopUpClass*> palettes;
};

TEST_F(PalletPositionsTest, TheColourPalettesGridsAreWrittenResolvedAndComeBack)
{
    PopUpClass* pen = palette(251, kColourPaletteKind, 8, 2, 16, "Pen Color");
    // Rows are left open with -1. 24 items in 3 columns need 24 / 3 = 8 rows, and the entry lists
    // rows before columns, hence "8,3".
    PopUpClass* fill = palette(250, kColourPaletteKind, 3, -1, 24, "Fill Color");
    SavePalletPositions();
    EXPECT_EQ(layout("PenColor", "BtnRowsCols"), "2,8");
    EXPECT_EQ(layout("FillColor", "BtnRowsCols"), "8,3") << "rows -1 written as the rows the items need";
    // Moves the grid and button size away from what was saved, so that 2 rows, 8 columns and a
    // width of 10 can only come from the restore.
    pen->SetGeometry2D(4, 4, 12, 12);
    RestorePalletPositions(false);
    EXPECT_EQ(pen->GetNumRows(), 2);
    EXPECT_EQ(pen->GetNumCols(), 8);
    EXPECT_EQ(pen->GetNumItems(), 16);
    EXPECT_EQ(pen->bw, 10);
    EXPECT_EQ(fill->GetNumRows(), 8);
}

// A colour palette the user never opened is saved hidden and stays hidden at
// the next start; one saved shown comes back shown at its place.
TEST_F(PalletPositionsTest, AColourPaletteSavedHiddenStaysHiddenAndOneSavedShownComesBack)
{
    PopUpClass* pen = palette(251, kColourPaletteKind, 8, 2, 16, "Pen Color");
    PopUpClass* fill = palette(250, kColourPaletteKind, 3, -1, 24, "Fill Color");
    POPUP_Display(250, 300, 200, 3);
    ASSERT_FALSE(pen->Shown());
    ASSERT_TRUE(fill->Shown());
    SavePalletPositions();
    EXPECT_EQ(layout("PenColor", "Displayed"), "FALSE");
    // Hides the fill palette after the save. It must then be the stored entry that shows it again,
    // at x 300.
    POPUP_Display(250, -1, -1, 0);
    ASSERT_FALSE(fill->Shown());
    RestorePalletPositions(false);
    EXPECT_FALSE(pen->Shown());
    // The palette's own flag and its window are checked separately, because a window could be made
    // visible while Shown still says no.
    EXPECT_FALSE(windowptr[pen->WinId]->visible()) << "the pen colours' window stays hidden";
    EXPECT_TRUE(fill->Shown());
    EXPECT_TRUE(windowptr[fill->WinId]->visible());
    EXPECT_EQ(fill->X(), 300);
}

TEST_F(PalletPositionsTest, AHiddenPaletteGetsNoEntriesAndAShownOneItsPlaceAndOrientation)
{
    PopUpClass* hidden = palette(120, kColumnPaletteKind, 1, 4, 4, "Hidden");
    PopUpClass* shown = palette(121, kRowPaletteKind, 4, 1, 4, "Shown");
    POPUP_Display(121, 300, 200, 3);
    ASSERT_TRUE(shown->Shown());
    ASSERT_FALSE(hidden->Shown());
    SavePalletPositions();
    // The keys are built from the internal name: the bare name holds the position, and the
    // suffixes Flip and Displayed hold the orientation and the visibility.
    const std::string name = shown->InternalName();
    EXPECT_EQ(layout("PalletPositions", (name + "Flip").c_str()), "Horizontal");
    EXPECT_EQ(layout("PalletPositions", (name + "Displayed").c_str()), "TRUE");
    EXPECT_FALSE(PrefsHome::value(prefs->generalGroup->QryPrefsFile(), "PalletPositions",
                                  hidden->InternalName().c_str()));
    // A save asks each dialog row to record, in table order, and asks none to restore.
    EXPECT_EQ(gRequests, (std::vector<std::string>{"record first", "record second"}));
}

TEST_F(PalletPositionsTest, AStoredHorizontalPaletteThatStartsVerticalIsFlippedAndPlaced)
{
    PopUpClass* p = palette(122, kColumnPaletteKind, 1, 4, 4, "Flipper");
    const std::string name = p->InternalName();
    {
        // The inner braces end the IniFile's life before RestorePalletPositions reads the same
        // file. The other tests that write entries by hand do likewise.
        IniFile ini(prefs->generalGroup->QryPrefsFile(), true);
        ini.PutPoint("PalletPositions", name.c_str(), 400, 220);
        ini.PutStr("PalletPositions", (name + "Flip").c_str(), "Horizontal");
        ini.PutBool("PalletPositions", (name + "Displayed").c_str(), true);
    }
    RestorePalletPositions(false);
    // The palette was created as a column; the stored "Horizontal" must turn it into the row kind
    // before its place is of use.
    EXPECT_EQ(p->WindowKind(), kRowPaletteKind);
    EXPECT_EQ(p->X(), 400);
    EXPECT_EQ(p->Y(), 220);
    EXPECT_EQ(gRequests, (std::vector<std::string>{"restore first", "restore second"}));
}

TEST_F(PalletPositionsTest, TheResetAsksTheDialogsForgetsThePositionsAndKeepsTheColourGrids)
{
    palette(251, kColourPaletteKind, 8, 2, 16, "Pen Color");
    PopUpClass* shown = palette(121, kRowPaletteKind, 4, 1, 4, "Shown");
    POPUP_Display(121, 300, 200, 3);
    SavePalletPositions();
    // Drops the record requests left by the save above, so the list checked next belongs to the
    // reset alone.
    gRequests.clear();
    PREFS_ResetPalletPositions();
    // The order matters: dialogs are first brought on screen, then all rows record, and only then
    // do all rows restore.
    EXPECT_EQ(gRequests, (std::vector<std::string>{"on screen first", "record first", "record second",
                                                   "restore first", "restore second"}));
    EXPECT_FALSE(PrefsHome::value(prefs->generalGroup->QryPrefsFile(), "PalletPositions",
                                  shown->InternalName().c_str()));
    // The colour grids lie in sections of their own, so forgetting the PalletPositions entries
    // must not take them along.
    EXPECT_EQ(layout("PenColor", "BtnRowsCols"), "2,8");
}

TEST_F(PalletPositionsTest, DrawWinPlacesAndSizesADrawingWindowOrKeepsItsDefaultSize)
{
    WINDOW_AddDrawing(0);
    qozWindowClass* w = nullptr;
    ASSERT_EQ(WINDOW_CurDrawWinClass(&w), 1);
    short index = -1;
    ASSERT_EQ(WINDOW_FindFirstDrawWindow(nullptr, nullptr, nullptr, nullptr, &index), 1);
    // The default size is measured before any DrawWin value is applied; the first three cases must
    // leave it as it is.
    short width0 = 0, height0 = 0;
    SYS_GetWinWidthHeight(w->WindowId, &width0, &height0);
    const std::string path = prefs->generalGroup->QryPrefsFile();
    struct Case {
        const char* value;
        // The order of the cases matters. The values without a usable rectangle come first, while
        // the window still has its default size. The last, left 20, top 60, width 800, height 600,
        // changes it, and the position checks after the loop depend on that.
        short width, height;
    } cases[] = {{"Iconic", width0, height0}, {"", width0, height0}, {"abc", width0, height0}, {"20,60,800,600", 800, 600}};
    for (const Case& c : cases) {
        {
            IniFile ini(path, true);
            ini.PutStr("PalletPositions", "DrawWin", c.value);
        }
        RestoreDrawSize(index, nullptr);
        short width = 0, height = 0;
        SYS_GetWinWidthHeight(w->WindowId, &width, &height);
        EXPECT_EQ(width, c.width) << c.value;
        EXPECT_EQ(height, c.height) << c.value;
    }
    short left = 0, top = 0;
    WINDOW_FindFirstDrawWindow(&left, &top, nullptr, nullptr, nullptr);
    EXPECT_EQ(left, 20);
    EXPECT_EQ(top, 60);
    {
        IniFile ini(path, true);
        // The window is 800 by 600 at this point, so a larger result shows that the word was acted
        // on and not ignored like "abc".
        ini.PutStr("PalletPositions", "DrawWin", "maximized");
    }
    RestoreDrawSize(index, nullptr);
    short width = 0, height = 0;
    SYS_GetWinWidthHeight(w->WindowId, &width, &height);
    EXPECT_GT(width, 800) << "fills the screen";
    EXPECT_GT(height, 600);
}

}  // namespace

namespace {

TEST_F(PalletPositionsTest, ACollapsedPaletteIsStoredWithItsEdgesComesBackCollapsedAndTheResetOpensIt)
{
    PopUpClass* p = palette(123, kColumnPaletteKind, 1, 4, 4, "Folding");
    POPUP_Display(123, 300, 200, 3);
    qozWindowClass* w = nullptr;
    // Finds the window that carries this palette. Slots in gWindows can be null, so each is tested
    // before use.
    for (qozWindowClass* rec : gWindows)
        if (rec != nullptr && rec->Palette == p) w = rec;
    ASSERT_NE(w, nullptr);
    // The edge is chosen before Collapse. It becomes the second of the four flags in the stored
    // entry, "0,1,0,0".
    w->CollapseTop = 1;
    w->Collapse();
    ASSERT_EQ(w->Collapsed, 1);
    SavePalletPositions();
    const std::string name = p->InternalName();
    EXPECT_EQ(layout("PalletPositions", (name + "Collapse").c_str()), "0,1,0,0");
    // Opens the window and clears its edge flag, so that the collapsed state found after the
    // restore must have come from the file.
    w->UnCollapse();
    w->CollapseTop = 0;
    RestorePalletPositions(false);
    EXPECT_EQ(w->Collapsed, 1) << "back collapsed";
    PREFS_ResetPalletPositions();
    EXPECT_EQ(w->Collapsed, 0) << "the reset uncollapses every window";
}

}  // namespace

namespace {

TEST_F(PalletPositionsTest, AStoredDrawWinPlacesTheFirstDrawingWindowAndTheSecondTakesItsSize)
{
    {
        IniFile ini(prefs->generalGroup->QryPrefsFile(), true);
        ini.PutStr("PalletPositions", "DrawWin", "20,60,800,600");
    }
    // The slot start-up installs for new drawing windows.
    struct Slot {
        // Keeps the previous hook and puts it back in the destructor, which also runs when a
        // failed ASSERT leaves the test early.
        void (*kept)(short) = WINDOW_Hooks().restoreDrawSize;
        ~Slot() { WINDOW_Hooks().restoreDrawSize = kept; }
    } slot;
    // With this slot filled, WINDOW_AddDrawing itself leads to RestoreDrawSize; the test never
    // calls it directly.
    WINDOW_Hooks().restoreDrawSize = [](short index) { RestoreDrawSize(index, nullptr); };
    // The first window has to open with no current window, since that is the state at start-up
    // that this test covers.
    ASSERT_EQ(globals->curWindowId, -1) << "no window current when the first one opens";

    auto sizeOf = [](const qozWindowClass* w) {
        short width = 0, height = 0;
        SYS_GetWinWidthHeight(w->WindowId, &width, &height);
        return std::vector<short>{width, height};
    };
    WINDOW_AddDrawing(0);
    qozWindowClass* first = nullptr;
    ASSERT_EQ(WINDOW_CurDrawWinClass(&first), 1);
    short left = 0, top = 0;
    WINDOW_FindFirstDrawWindow(&left, &top, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::vector<short>({left, top}), std::vector<short>({20, 60}));
    EXPECT_EQ(sizeOf(first), std::vector<short>({800, 600}));

    WINDOW_AddDrawing(0);
    qozWindowClass* second = nullptr;
    ASSERT_EQ(WINDOW_CurDrawWinClass(&second), 1);
    ASSERT_NE(second, first);
    // Only the size is checked for the second window; the stored place 20,60 is claimed for the
    // first one alone.
    EXPECT_EQ(sizeOf(second), std::vector<short>({800, 600})) << "the second window takes the stored size";
}

}  // namespace

namespace {

TEST_F(PalletPositionsTest, AFirstDrawingWindowSavedAndRestoredKeepsItsRectangle)
{
    WINDOW_AddDrawing(1);
    short index = -1;
    short before[4] = {};
    ASSERT_EQ(WINDOW_FindFirstDrawWindow(&before[0], &before[1], &before[2], &before[3], &index), 1);
    short w0 = 0, h0 = 0;
    SYS_GetWinWidthHeight(gWindows[index]->WindowId, &w0, &h0);
    SavePalletPositions();
    // Nothing moves between save and restore, so all four values must come back exactly. If the
    // two measured the window differently, say with and without its frame, the rectangle would
    // drift at each start.
    RestoreDrawSize(index, nullptr);
    short after[4] = {};
    WINDOW_FindFirstDrawWindow(&after[0], &after[1], &after[2], &after[3], nullptr);
    short w1 = 0, h1 = 0;
    // These sizes, like w0 and h0, serve only the failure message, where they help tell a wrong
    // size from a wrong place.
    SYS_GetWinWidthHeight(gWindows[index]->WindowId, &w1, &h1);
    EXPECT_EQ(std::vector<short>(after, after + 4), std::vector<short>(before, before + 4))
        << layout("PalletPositions", "DrawWin") << " size " << w0 << "x" << h0 << " then " << w1 << "x" << h1;
}

}  // namespace

namespace {

TEST_F(FileGeneralPagesTest, WithoutAssociativityTheAutoRegenBoxIsHiddenAndItsValueStillSaved)
{
    // The edition without associativity runs first, as the one the test program starts in. The
    // second pass reuses the same preferences, with a new dialog.
    for (const bool assoc : {false, true}) {
        SCOPED_TRACE(assoc ? "an edition with associativity" : "an edition without");
        if (assoc) {
            // Pushed before open, so that the dialog is built under the edition being tested. The
            // pop at the end of the pass takes it off again for later tests.
            ASSERT_EQ(rtiMgr.PushRuntimeFlavor(rtiKestro), 1);
        }
        open();
        ASSERT_EQ(rtiMgr.HasAssoc() != 0, assoc);
        page("General");
        EXPECT_EQ(SYS_IsVisible(dialog->FindControl(GeneralPage::kAutoRegenId)->GetSysObj()) != 0, assoc);
        // The box is set even while hidden. The passes use opposite values, FALSE and then TRUE,
        // so the second can't succeed on what the first left in the file.
        static_cast<qozCheckBtnControl*>(dialog->FindControl(GeneralPage::kAutoRegenId))->SetChecked(assoc ? 1 : 0);
        push(Dlg::kApplyId);
        EXPECT_EQ(user("General", "AutoRegen"), assoc ? "TRUE" : "FALSE");
        if (assoc) rtiMgr.PopRuntimeFlavor();
    }
}

// Putting the palettes back on screen brings the design explorer back too,
// through its slot.
TEST(PalletDialogs, TheDesignExplorerComesBackOnScreenThroughItsSlot)
{
    // No fixture and no test table here: the rows are the program's own.
    size_t count = 0;
    const PalletDialogRequests* rows = PREFS_PalletDialogs(&count);
    // Starts at -1, so the final check for 0 tells a call with force 0 from no call at all.
    static short asked = -1;
    const auto saved = WINDOW_Hooks().designExplorerOnScreen;
    WINDOW_Hooks().designExplorerOnScreen = [](short force) { asked = force; };
    bool found = false;
    for (size_t i = 0; i < count; ++i)
        if (std::string(rows[i].name) == "design explorer" && rows[i].onScreen != nullptr) {
            rows[i].onScreen();
            found = true;
        }
    // With no TearDown to do it, the hook is put back by hand, before the checks.
    WINDOW_Hooks().designExplorerOnScreen = saved;
    EXPECT_TRUE(found);
    EXPECT_EQ(asked, 0);
}

}  // namespace

namespace {

// The attribute dialog takes part in the layout: putting the palettes back
// hides it, uncollapsed, like the other modeless dialogs.
TEST_F(FileGeneralPagesTest, TheAttributeDialogGoesOffScreenWithTheOtherDialogs)
{
    size_t count = 0;
    const PalletDialogRequests* rows = PREFS_PalletDialogs(&count);
    const PalletDialogRequests* attributes = nullptr;
    for (size_t i = 0; i < count; ++i)
        if (std::string(rows[i].name) == "attributes") attributes = &rows[i];
    ASSERT_NE(attributes, nullptr);
    ASSERT_TRUE(attributes->record != nullptr && attributes->restore != nullptr && attributes->onScreen != nullptr);
    // The argument 1 brings the dialog up and 0 destroys it, leaving _pAttBomDlg null. The
    // on-screen request in between only hides it: the pointer is still used afterwards, so the
    // object has to survive that call.
    DLG_AttBom(1);
    ASSERT_NE(_pAttBomDlg, nullptr);
    EXPECT_TRUE(_pAttBomDlg->IsManaged());
    attributes->onScreen();
    EXPECT_FALSE(_pAttBomDlg->IsManaged());
    DLG_AttBom(0);
    EXPECT_EQ(_pAttBomDlg, nullptr);
}

}  // namespace
