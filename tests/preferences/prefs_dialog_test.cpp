// The preferences dialog and the Unit, Local, Select and Mouse pages,
// driven headless with framework events over a store whose user and factory
// files lie in the test's home; each step checks what the user file holds.
#include "preferences/prefs_dialog.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/units.h"
#include "base/upcalls.h"
#include "commands/tools_palette.h"
#include "display/drawing_windows.h"
#include "entities/core/pen_styles.h"
#include "platform/controls.h"
#include "platform/windows.h"
#include "sketch/constraint_colours.h"
#include "preferences/file_general_pages.h"
#include "platform/draw_hooks.h"
#include "preferences/colour_prefs_page.h"
#include "preferences/dcm_prefs.h"
#include "preferences/display_prefs_page.h"
#include "preferences/grid_copying_pages.h"
#include "preferences/prefs_pages.h"
#include "base/edition.h"
#include "support/log_capture.h"
#include "support/prefs_fixture.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"
#include "ui/ui_fixture.h"

namespace {

using testing_support::PrefsHome;
using Dlg = qozPrefsDlgC;
using UnitPage = qozUnitPrefsPage;
using SelectPage = qozSelectPrefsPage;
using LocalPage = qozLocalPrefsPage;
using CopyingPage = qozCopyingPrefsPage;
using GridPage = qozGridPrefsPage;
using DisplayPage = qozDisplayPrefsPage;
using ColourPage = qozColorPrefsPage;

// Runs the whole dialog over a store in the test's home and compares three places after each step:
// the controls, the groups in prefs and the user file. A test calls open with the text of its
// files, selects a page by its name, sets controls and pushes one of the dialog's buttons by id.
// The hooks record into the static members messages and notified, which SetUp resets. The fixtures
// further down build on this one and add helpers that also send the events a page reacts to before
// it is saved.
class PrefsDialogTest : public kestro_test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        strings = testing_support::prefsStrings();
        SS = strings.get();
        messages.clear();
        notified = 0;
        BASE_Upcalls().messageBox = [](const char* text, const char*, short) {
            messages.push_back(text);
            return short(1);
        };
        // Counts how often the program is told of a change of units; the counter is static because
        // the lambda captures nothing.
        BASE_Upcalls().unitsChanged = [] { ++notified; };
        PREFSDLG_InstallHooks();
        std::filesystem::create_directories(home.file("install/Environ"));
    }
    void TearDown() override
    {
        // The dialog holds pages over the store's groups, so it must be gone before PREFS_CleanUp.
        // The upcalls are put back to their defaults afterwards, which also removes those that a
        // derived fixture has set.
        dialog.reset();
        PREFS_CleanUp();
        PREFS_Upcalls() = PrefsUpcalls();
        BASE_Upcalls().unitsChanged = nullptr;
        SS = nullptr;
        UiTest::TearDown();
    }

    std::string userPath() const { return PREFS_UserFilePath(); }
    std::string factoryPath() const { return home.file("install/Environ/drFactoryPrefs.ini"); }
    std::string user(const char* section, const char* key) const
    {
        std::string v;
        PrefsHome::value(userPath(), section, key, &v);
        return v;
    }
    bool userHas(const char* section, const char* key) const { return PrefsHome::value(userPath(), section, key); }

    // Starts the store over the given files and opens the dialog.
    void open(const std::string& userText = "", const std::string& factoryText = "")
    {
        // Both files have to stand on disk before the store starts. An empty argument writes
        // nothing, so that a test can run without the file in question.
        if (!factoryText.empty()) PrefsHome::write(factoryPath(), factoryText);
        if (!userText.empty()) PrefsHome::write(userPath(), userText);
        if (prefs == nullptr) PREFS_Init();
        reopen();
    }
    // Builds a new dialog over the running store, without starting the store again. The old one is
    // dropped first, so two dialogs never stand over the same groups, and edits that were not
    // saved go with it.
    void reopen()
    {
        dialog.reset();
        dialog = std::make_unique<Dlg>(*prefs, 0, QOZ_DLG_MODAL);
        // The event that a window system would send on opening is sent by hand, since no window
        // system runs the dialog here.
        qozEvent init(EVT_DLG_INIT, EVTGRP_DIALOG);
        dialog->SysDispatchEvent(dialog.get(), Dlg::kDialogId, init);
    }
    void push(unsigned id)
    {
        qozEventPushBtn hit(EVT_PUSHBTN_HIT, dialog->FindControl(id));
        dialog->SysDispatchEvent(dialog.get(), id, hit);
    }
    void page(const char* name)
    {
        // A failed assertion in a helper leaves only the helper, not the test that called it, so
        // the name is added to the message to show which page was meant.
        ASSERT_TRUE(dialog->Categories()->SetCurItem(name)) << name;
    }
    std::string currentPage() const
    {
        qozCtlPage* p = dialog->Categories()->PageMgr().GetCurrentPage();
        return p != nullptr ? p->GetTagLine() : "";
    }
    // Changes the list's item without sending an event, so the page learns of it only when it
    // reads its controls, for instance on Apply. The derived fixture's select sends the event too.
    void choose(unsigned id, const char* item)
    {
        auto* list = static_cast<qozDropDownControl*>(dialog->FindControl(id));
        ASSERT_NE(list, nullptr) << id;
        ASSERT_TRUE(list->SetCurItem(item)) << item;
    }
    // Gives an empty string both when the control is missing and when the list has no current
    // item.
    std::string chosen(unsigned id) const
    {
        char text[64] = "";
        auto* list = static_cast<qozDropDownControl*>(dialog->FindControl(id));
        if (list == nullptr || !list->GetCurItem(text, short(sizeof text))) return "";
        return text;
    }
    // Reads the list by making each item current in turn and asking for its text. The item that
    // was current before is put back at the end, so that looking at the list does not change what
    // a later save stores.
    std::vector<std::string> items(unsigned id) const
    {
        auto* list = static_cast<qozDropDownControl*>(dialog->FindControl(id));
        std::vector<std::string> all;
        unsigned count = 0, current = 0;
        list->GetItemCount(&count);
        const bool had = list->GetCurItem(&current) != 0;
        for (unsigned i = 0; i < count; ++i) {
            char text[64] = "";
            list->SetCurItem(i);
            list->GetCurItem(text, short(sizeof text));
            all.push_back(text);
        }
        if (had) list->SetCurItem(current);
        return all;
    }
    // Sets the box without an event, which is enough for pages that read it when they are saved;
    // click in the derived fixture is for those that react at once.
    void check(unsigned id, bool on) { static_cast<qozCheckBtnControl*>(dialog->FindControl(id))->SetChecked(on ? 1 : 0); }
    bool checked(unsigned id) const { return static_cast<qozCheckBtnControl*>(dialog->FindControl(id))->IsChecked() == 1; }
    void type(unsigned id, const char* text) { SYS_SetText(dialog->FindControl(id)->GetSysObj(), text); }
    std::string text(unsigned id) const
    {
        char t[64] = "";
        dialog->GetControlText(id, t, short(sizeof t));
        return t;
    }
    // Sets the value and then reports it as a drag, not as a finished change, so the tests see
    // what the page does while the slider still moves.
    void slide(int value)
    {
        auto* s = static_cast<qozSliderControl*>(dialog->FindControl(SelectPage::kTransparencyId));
        s->SetValue(double(value));
        qozEventSlider drag(EVT_SLIDER_VALDRAG, s);
        dialog->SysDispatchEvent(dialog.get(), SelectPage::kTransparencyId, drag);
    }
    // Replaces the user file on disk behind the store's back, so that what a
    // later save writes can be told from what stood there.
    void replaceUserFile(const std::string& text)
    {
        // Only a copy with nothing left to write can be dropped.
        IniFile::ForgetCopy(userPath());
        PrefsHome::write(userPath(), text);
    }

    std::unique_ptr<InternationalString> strings;
    std::unique_ptr<Dlg> dialog;
    static inline std::vector<std::string> messages;
    static inline int notified = 0;
};

TEST_F(PrefsDialogTest, EveryGroupBuildsItsPageInTheStoresOrder)
{
    open();
    auto& pages = dialog->Categories()->PageMgr();
    ASSERT_EQ(pages.PageCount(), prefs->GroupCount());
    const char* names[] = {"Colors", "Display", "Copying", "File",         "General", "Grid",
                           "Localization", "Mouse", "Select", "Units"};
    // The rows follow the order of names, because both are read with the same index below; a page
    // added to one must be added at the same place in the other.
    const std::vector<std::vector<unsigned>> controls = {
        {ColourPage::kBackgroundId, ColourPage::kBackground2Id, ColourPage::kPictureId, ColourPage::kPicturesId,
         ColourPage::kForegroundId, ColourPage::kGradientId},
        {DisplayPage::kCategoryId, DisplayPage::kResolutionId, DisplayPage::kIsoUId, DisplayPage::kIsoVId,
         DisplayPage::kSilhouetteId, DisplayPage::kEdgeModeId, DisplayPage::kEdgeColorId, DisplayPage::kTransparentId,
         DisplayPage::kSPSliderId},
        {CopyingPage::kMode0Id, CopyingPage::kMode1Id, CopyingPage::kMode2Id, CopyingPage::kObjTypeId,
         CopyingPage::kConfirmId, CopyingPage::kPercentId, CopyingPage::kMinLengthId},
        {qozFilePrefsPage::kNativeOnlyId, qozFilePrefsPage::kMenuMaxId, qozFilePrefsPage::kAutoSaveId,
         qozFilePrefsPage::kMaxTmpId, qozFilePrefsPage::kPreviewStyleId},
        {qozGeneralPrefsPage::kToolTipsId, qozGeneralPrefsPage::kSaveNowId, qozGeneralPrefsPage::kResetId,
         qozGeneralPrefsPage::kFyrnspaceAxesId, qozGeneralPrefsPage::kNudgeId},
        {GridPage::kGridDXId, GridPage::kGridDYId, GridPage::kSnapXId, GridPage::kSnapYId, GridPage::kSizeXId,
         GridPage::kSizeYId, GridPage::kDotsId, GridPage::kLinesId, GridPage::kOnAtStartId,
         GridPage::kColorButtonId, GridPage::kInfinityId},
        {LocalPage::kCommaId, LocalPage::kLanguageId, LocalPage::kNoteId, LocalPage::kNote2Id},
        {qozMousePrefsPage::kInvertId},
        {SelectPage::kPickSizeId, SelectPage::kAmbPopupId, SelectPage::kColorButtonId, SelectPage::kWeightId,
         SelectPage::kTransparencyId, SelectPage::kEntireId, SelectPage::kCrossingId},
        {UnitPage::kUnitId, UnitPage::kDigitsId, UnitPage::kAnglesId},
    };
    for (long i = 0; i < long(std::size(names)); ++i) {
        qozCtlPage* p = pages.PageAt(i);
        EXPECT_STREQ(p->GetTagLine(), names[i]);
        // A page's id carries its group's id in the low part with bit 16 set above it: a group
        // with id 5 would have the page id 65536 + 5 = 65541.
        EXPECT_EQ(p->GetId(), (1u << 16) | prefs->FindPrefsGroup(names[i])->GroupId());
        for (unsigned id : controls[size_t(i)]) EXPECT_NE(p->FindControl(id), nullptr) << names[i] << " " << id;
    }
    EXPECT_EQ(currentPage(), "Colors") << "the first page without a remembered one";
}

TEST_F(PrefsDialogTest, ApplyingTwiceWritesOnlyTheVersionTheSecondTime)
{
    open();
    page("Units");
    choose(UnitPage::kUnitId, "Millimeters");
    push(Dlg::kApplyId);
    EXPECT_EQ(user("Units", "UnitType"), "4");
    EXPECT_EQ(user("Units", "PrefsGroupVersion"), "1.0.0");
    // 9 is a value the page did not write. If the second Apply wrote the unit again, the file
    // would show 4 instead, so the 9 that remains proves that the key was left alone.
    replaceUserFile("[Units]\r\nUnitType=9\r\n");
    push(Dlg::kApplyId);
    EXPECT_EQ(user("Units", "UnitType"), "9") << "no value key the second time";
    EXPECT_EQ(user("Units", "PrefsGroupVersion"), "1.0.0");
    // Pages that were not edited add no value keys to the file either.
    EXPECT_FALSE(userHas("Select", "PickBoxSize"));
}

TEST_F(PrefsDialogTest, CancelAfterApplyKeepsAndShowsTheAppliedValues)
{
    open();
    page("Units");
    choose(UnitPage::kUnitId, "Millimeters");
    push(Dlg::kApplyId);
    // This second choice is never applied. Cancel must fall back to the 4 saved by Apply, not to
    // the unit the dialog was opened with, and the list must show Millimeters again.
    choose(UnitPage::kUnitId, "Meters");
    push(Dlg::kCancelId);
    EXPECT_EQ(prefs->unitGroup->UnitType, 4);
    EXPECT_EQ(user("Units", "UnitType"), "4");
    EXPECT_EQ(chosen(UnitPage::kUnitId), "Millimeters");
    EXPECT_TRUE(dialog->IsTerminated());
}

TEST_F(PrefsDialogTest, RevertPageKeepsTheOtherPagesEditsAndRevertAllDropsThem)
{
    open();
    page("Units");
    // Two pages now hold edits that are not saved, one on Units and one on Mouse, which lets the
    // test tell the two revert buttons apart.
    type(UnitPage::kDigitsId, "5");
    page("Mouse");
    check(qozMousePrefsPage::kInvertId, true);
    page("Units");
    choose(UnitPage::kUnitId, "Meters");
    push(Dlg::kRevertPageId);
    // Inches is what the store holds here, as nothing has been applied yet.
    EXPECT_EQ(chosen(UnitPage::kUnitId), "Inches");
    EXPECT_TRUE(checked(qozMousePrefsPage::kInvertId)) << "the mouse page's edit stays";
    push(Dlg::kRevertAllId);
    EXPECT_FALSE(checked(qozMousePrefsPage::kInvertId));
    // With all edits dropped, OK has nothing to store: the group keeps its value and the file gets
    // no InvertMouse key.
    push(Dlg::kOkId);
    EXPECT_FALSE(prefs->mouseGroup->InvertMouse);
    EXPECT_FALSE(userHas("Mouse", "InvertMouse"));
}

TEST_F(PrefsDialogTest, TheLastPageOpensAgainAndAnUnknownOneOpensTheFirst)
{
    open();
    page("Select");
    push(Dlg::kOkId);
    reopen();
    // OK has remembered the page, so a new dialog over the same store starts on it.
    EXPECT_EQ(currentPage(), "Select");
    {
        // The block ends the life of this IniFile before the dialog is opened again. The
        // remembered name is replaced by that of a group which this store does not hold.
        IniFile dialogs(dialog->QueryIniFolderFile(nullptr, 0), true);
        dialogs.PutStr(Dlg::kSection, Dlg::kLastGroupKey, "DCM");
    }
    reopen();
    EXPECT_EQ(currentPage(), "Colors") << "the first page";
}

TEST_F(PrefsDialogTest, TheDigitsAreClampedAndAFieldThatIsNoNumberChangesNothing)
{
    struct Case {
        const char* typed;
        const char* shown;
        int16_t digits;
    };
    // The cases build on one another: 9 is cut to 8 and -1 raised to 0, then 4 is taken as it is.
    // The text of the last case is no number, so the 4 of the case before it must remain, and the
    // order matters.
    const Case cases[] = {{"9", "8", 8}, {"-1", "0", 0}, {"4", "4", 4}, {"many", "many", 4}};
    // The pen style manager hears of every save of the page (it then
    // deselects everything, which is what can be seen of it here).
    InitStyleManager();
    static int told = 0;
    // A static local is set only once per process, so it is cleared here for the case that the
    // test runs more than once.
    told = 0;
    EDIT_Hooks().deselectAll = [] { ++told; };
    open();
    page("Units");
    for (const Case& c : cases) {
        type(UnitPage::kDigitsId, c.typed);
        // The unit is changed together with the bad digits, to show that the page then refuses the
        // whole save and not just the one field.
        if (std::string(c.typed) == "many") choose(UnitPage::kUnitId, "Meters");
        push(Dlg::kApplyId);
        EXPECT_EQ(text(UnitPage::kDigitsId), c.shown) << c.typed;
        EXPECT_EQ(prefs->unitGroup->DisplayDecimalDigits, c.digits) << c.typed;
    }
    EXPECT_EQ(prefs->unitGroup->UnitType, 1) << "nothing changes when the digits are no number";
    // Four cases make four calls, so the refused save is reported as well.
    EXPECT_EQ(told, 4) << "the style manager is told every time";
    // The counting hook is taken out before the style manager is cleaned up, and no later test
    // counts into this one.
    EDIT_Hooks() = EditControlHooks{};
    CleanUpStyleManager();
}

TEST_F(PrefsDialogTest, AUnitOutsideTheSixItemsShowsTheFirstAndMillimetresConvertALine)
{
    open("[Units]\r\nUnitType=8\r\n");
    page("Units");
    EXPECT_EQ(chosen(UnitPage::kUnitId), items(UnitPage::kUnitId).front());
    EXPECT_EQ(items(UnitPage::kUnitId).size(), 6u);
    push(Dlg::kApplyId);
    // Apply stores the item that is shown, not the value that was read: 8 has no item, the first
    // one stands for 1, and so 1 replaces 8 without any choice by the user.
    EXPECT_EQ(user("Units", "UnitType"), "1");
    choose(UnitPage::kUnitId, "Millimeters");
    push(Dlg::kOkId);
    // One inch is 25.4 millimetres, which shows that the conversion already follows the unit just
    // saved.
    EXPECT_NEAR(UNIT_ConvertTo(1.0, -1), 25.4, 1e-9) << "a line one inch long";
    // Both saves changed the unit, from 8 to 1 on Apply and from 1 to 4 on OK, so two notices are
    // expected.
    EXPECT_EQ(notified, 2);
}

TEST_F(PrefsDialogTest, AnotherLanguageIsWrittenOnceAndTheOneInUseStays)
{
    // The language lies in a settings file of its own, apart from the user file, and must be there
    // before open starts the store.
    PrefsHome::write(qozLocalPrefsGroup::StringsSettingsPath(), "[IString]\r\nLanguage_new=English USA\r\n");
    open();
    const std::string inUse = prefs->localGroup->LanguageInUse();
    page("Localization");
    EXPECT_EQ(chosen(LocalPage::kLanguageId), "English USA");
    choose(LocalPage::kLanguageId, "French");
    push(Dlg::kApplyId);
    std::string written;
    PrefsHome::value(qozLocalPrefsGroup::StringsSettingsPath(), "IString", "Language_new", &written);
    EXPECT_EQ(written, "French");
    // A third language is planted to make a second write visible. The list still shows French, so
    // an Apply that wrote it again would replace Swedish.
    PrefsHome::write(qozLocalPrefsGroup::StringsSettingsPath(), "[IString]\r\nLanguage_new=Swedish\r\n");
    push(Dlg::kApplyId);
    PrefsHome::value(qozLocalPrefsGroup::StringsSettingsPath(), "IString", "Language_new", &written);
    EXPECT_EQ(written, "Swedish") << "written once";
    // The choice goes only to the file; the running program keeps the language it started with.
    EXPECT_EQ(prefs->localGroup->LanguageInUse(), inUse);
}

TEST_F(PrefsDialogTest, TheSelectPageOffersItsLimitsShowsThePickBoxAndTheSliderOff)
{
    open("[Select]\r\nPickBoxSize=5\r\nMaxPickSize=7\r\nMaxSelectSize=25\r\n");
    page("Select");
    // The sizes go up in steps of two and stop at the limit from the file: with a maximum of 7, 6
    // still fits and 8 does not. The stored 5 lies between two items, so the first one, 2, is
    // shown.
    EXPECT_EQ(items(SelectPage::kPickSizeId), (std::vector<std::string>{"2", "4", "6"}));
    EXPECT_EQ(items(SelectPage::kWeightId).size(), 11u);
    EXPECT_EQ(chosen(SelectPage::kPickSizeId), "2");
    // The lowest position is shown as a word, while any other tested here is shown as its number.
    slide(0);
    EXPECT_EQ(text(SelectPage::kTransparencyTextId), "Off");
    slide(35);
    EXPECT_EQ(text(SelectPage::kTransparencyTextId), "35");
    // No button has been pushed yet; the group already has the value from the drag event alone.
    EXPECT_DOUBLE_EQ(prefs->selectGroup->SelectTransparency, 35.0) << "applied while dragging";
    push(Dlg::kOkId);
    // The pick box was never touched, yet the 5 from the file becomes 2, because the page saves
    // the item it shows.
    EXPECT_EQ(user("Select", "PickBoxSize"), "2");
    EXPECT_EQ(prefs->selectGroup->PickBoxSize, 2);
    EXPECT_DOUBLE_EQ(std::stod(user("Select", "SelectTransparency")), 35.0);
}

TEST_F(PrefsDialogTest, TheFactoryButtonWritesEveryKeyAndTheColourKeepsItsValue)
{
    // The user file sets a colour and a size, the factory file the digits and the mouse switch.
    // After the button the digits and the switch come from the factory file, the size goes from 12
    // to 8, which neither file holds, and only the colour stays as the user had it.
    open("[Select]\r\nSelectColor=0,0,255\r\nPickBoxSize=12\r\n",
         "[Units]\r\nDisplayDecimalDigits=4\r\n[Mouse]\r\nInvertMouse=TRUE\r\n");
    push(Dlg::kFactoryId);
    EXPECT_EQ(user("Select", "SelectColor"), "0,0,255");
    EXPECT_EQ(user("Select", "PickBoxSize"), "8");
    EXPECT_EQ(user("Units", "DisplayDecimalDigits"), "4");
    EXPECT_EQ(user("Mouse", "InvertMouse"), "TRUE");
    page("Mouse");
    EXPECT_TRUE(checked(qozMousePrefsPage::kInvertId)) << "the pages show the factory values";
    // Unlike OK and Cancel, the factory button leaves the dialog open.
    EXPECT_FALSE(dialog->IsTerminated());
}

TEST_F(PrefsDialogTest, AFailedWriteShowsOneMessageKeepsTheOldFileAndTheValues)
{
    open("[Units]\r\nUnitType=1\r\n");
    // The whole text is kept, so that the comparison after the failed save also finds a file that
    // was cut short or partly written.
    const std::string before = PrefsHome::text(userPath());
    // Without write permission the save has to fail. The permission is given back at the end of
    // the test.
    ASSERT_EQ(::chmod(userPath().c_str(), 0444), 0);
    page("Units");
    choose(UnitPage::kUnitId, "Millimeters");
    push(Dlg::kOkId);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(userPath()), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("read-only"), std::string::npos) << messages[0];
    EXPECT_EQ(PrefsHome::text(userPath()), before);
    // Memory and file differ from here on: the group holds 4 and the file still has 1.
    EXPECT_EQ(prefs->unitGroup->UnitType, 4) << "the values stay in effect";
    ::chmod(userPath().c_str(), 0644);
}

TEST_F(PrefsDialogTest, TheMousePageSwitchReachesTheFileAndTheWheel)
{
    open();
    page("Mouse");
    check(qozMousePrefsPage::kInvertId, true);
    EXPECT_FALSE(PREFS_InvertMouse()) << "only after the page is saved";
    push(Dlg::kOkId);
    EXPECT_TRUE(PREFS_InvertMouse());
    EXPECT_EQ(user("Mouse", "InvertMouse"), "TRUE");
}

TEST_F(PrefsDialogTest, TheFactoryLayoutWithoutAToolsPaletteMovesOnlyTheWindows)
{
    // This test needs real window records, which the fixture does not make, so it starts the
    // window modules itself and ends them below.
    SYS_InitWindows();
    WINDOW_Init();
    ASSERT_EQ(tools_popup, nullptr);
    struct Case {
        short kind;
        bool moves;
        short left, top;  // where the factory layout puts a window that moves
    };
    const Case cases[] = {
        {kPromptKind, false, 0, 0}, {kStatusKind, false, 0, 0}, {kTrackballKind, true, 200, 100},
        {kFloatingKind, true, 100, 100}, {kFramedKind, false, 0, 0},
    };
    std::vector<short> ids;
    std::vector<qozRect> before;
    for (size_t i = 0; i < std::size(cases); ++i) {
        short id = -1;
        // Each window gets its own place, 30 further right and down than the one before: 300, 330,
        // 360, 390 and 420. None stands where the factory layout would put it, so a move cannot go
        // unseen.
        const short at = short(300 + 30 * i);
        ASSERT_EQ(WINDOW_Create(at, at, short(at + 120), short(at + 40), cases[i].kind, nullptr, &id), 1);
        ids.push_back(id);
        qozRect r;
        SYS_GetWindowRect(id, r);
        before.push_back(r);
    }
    // Called directly, with neither the store started nor a dialog opened in this test.
    PREFS_FactorySettings();
    for (size_t i = 0; i < ids.size(); ++i) {
        qozRect r;
        SYS_GetWindowRect(ids[i], r);
        // The shift is measured against the place of creation. The trackball window has index 2
        // and was made at 360, so it moves by 200 - 360 = -160 across and 100 - 360 = -260 down;
        // the floating one, made at 390, moves by -290 both ways. The other kinds must show a
        // shift of 0.
        const short at = short(300 + 30 * i);
        // The window's frame lies around the place it was made at.
        const short dx = cases[i].moves ? short(cases[i].left - at) : 0;
        const short dy = cases[i].moves ? short(cases[i].top - at) : 0;
        EXPECT_EQ(r.left - before[i].left, dx) << "kind " << cases[i].kind;
        EXPECT_EQ(r.top - before[i].top, dy) << "kind " << cases[i].kind;
    }
    WINDOW_Quit();
    WINDOW_CleanUp();
    SYS_InitWindows();
}


// ---- The Copying and Grid pages

class CopyingGridPagesTest : public PrefsDialogTest {
protected:
    // Chooses an item and then reports the change, as a user's click would. Pages whose other
    // controls depend on the list need the event; choose alone would leave them as they were.
    void select(unsigned id, const char* item)
    {
        choose(id, item);
        qozEventDropDown change(EVT_LIST_SELCHANGE, dialog->FindControl(id));
        dialog->SysDispatchEvent(dialog.get(), id, change);
    }
    void click(unsigned id, bool on)
    {
        check(id, on);
        qozEventCheckBtn hit(EVT_CHECKBTN_HIT, dialog->FindControl(id));
        dialog->SysDispatchEvent(dialog.get(), id, hit);
    }
    // Sets the text and reports it as typed, for fields whose page takes note of an edit when it
    // happens.
    void edit(unsigned id, const char* typed)
    {
        type(id, typed);
        qozEventEdit change(EVT_EDIT_TEXTCHANGE, dialog->FindControl(id));
        dialog->SysDispatchEvent(dialog.get(), id, change);
    }
    bool radio(unsigned id) const
    {
        return static_cast<qozRadioBtnControl*>(dialog->FindControl(id))->IsChecked() == 1;
    }
    // Checks this one button and sends no event, so the page finds the new mode only when it next
    // reads its radio buttons.
    void setRadio(unsigned id) { static_cast<qozRadioBtnControl*>(dialog->FindControl(id))->SetChecked(1); }
    bool enabled(unsigned id) const
    {
        const ControlClass* rec = SYS_ControlRecord(dialog->FindControl(id)->GetSysObj());
        return rec != nullptr && rec->control != nullptr && rec->control->enabled;
    }
};

TEST_F(CopyingGridPagesTest, TheDragCopyGroupNamesTheAltKey)
{
    open("");
    page("Copying");
    const ControlClass* rec = SYS_ControlRecord(dialog->GetSysObj());
    ASSERT_NE(rec, nullptr);
    std::vector<std::string> keyTitles;
    // Titles with either key name are gathered, so a group that named the other key is found as
    // well and then fails the check for Alt, instead of just not being found.
    for (const auto& c : rec->controls->controls())
        if (c->title.rfind("Alt ", 0) == 0 || c->title.rfind("Option ", 0) == 0) keyTitles.push_back(c->title);
    ASSERT_EQ(keyTitles.size(), 1u) << "the drag copy group";
    EXPECT_EQ(keyTitles[0].rfind("Alt ", 0), 0u) << keyTitles[0];
}

TEST_F(CopyingGridPagesTest, AnUndefinedCopyModeChecksNoRadioIsLoggedAndIsSavedAsZero)
{
    // The capture starts before the dialog is built, since the page may log as soon as it fills
    // its controls.
    testing_support::LogCapture log;
    open("[Copying]\r\nSolidDragCopyMode=3\r\n");
    page("Copying");
    // The file asks for mode 3, while the page has buttons for 0, 1 and 2 only, so none of them
    // may be checked.
    EXPECT_FALSE(radio(CopyingPage::kMode0Id) || radio(CopyingPage::kMode1Id) || radio(CopyingPage::kMode2Id));
    EXPECT_NE(log.all().find("undefined CopyMode"), std::string::npos) << log.all();
    push(Dlg::kOkId);
    EXPECT_EQ(prefs->copyingGroup->SolidDragCopyMode, 0);
    // With no button checked, OK still has to store a mode, and 0 takes the place of the 3 in the
    // file.
    EXPECT_EQ(user("Copying", "SolidDragCopyMode"), "0");
}

TEST_F(CopyingGridPagesTest, ThePercentageShowsItsItemAndTheMinimumLengthReadsAsTyped)
{
    open();
    page("Copying");
    EXPECT_EQ(chosen(CopyingPage::kPercentId), "300%") << "0, the compiled default, shows as 300%";
    push(Dlg::kApplyId);
    // The list shows 300% for a stored 0, but saving must not turn the shown item into the value
    // 300 unless the user has chosen it.
    EXPECT_EQ(prefs->copyingGroup->MovePercent, 0) << "kept while the list is not touched";
    const struct {
        const char* typed;
        double length;
    } lengths[] = {{"2.5", 2.5}, {"", 1.0}, {"abc", 1.0}};
    for (const auto& c : lengths) {
        // The cases share one dialog. The first leaves 2.5 in the group, so the 1.0 after the
        // empty field is really set by the save and not left over; the text that is no number
        // gives 1.0 too.
        edit(CopyingPage::kMinLengthId, c.typed);
        push(Dlg::kApplyId);
        EXPECT_EQ(prefs->copyingGroup->MinLength, c.length) << "typed \"" << c.typed << "\"";
    }
    select(CopyingPage::kPercentId, "750%");
    push(Dlg::kApplyId);
    // Now the list was touched, with its event, and the number in front of the percent sign is
    // stored.
    EXPECT_EQ(prefs->copyingGroup->MovePercent, 750);
    EXPECT_EQ(user("Copying", "MovePercent"), "750");
}

TEST_F(CopyingGridPagesTest, SolidsAndSurfacesEachKeepTheirOwnModeAcrossSwitches)
{
    open();
    page("Copying");
    // No event tells the page of this choice. It must read the buttons when the object type
    // changes, or the solids' mode would be lost on the switch to the surfaces.
    setRadio(CopyingPage::kMode2Id);
    select(CopyingPage::kObjTypeId, "Surfaces");
    EXPECT_TRUE(radio(CopyingPage::kMode0Id)) << "the surfaces' own mode";
    setRadio(CopyingPage::kMode1Id);
    select(CopyingPage::kObjTypeId, "Solids");
    EXPECT_TRUE(radio(CopyingPage::kMode2Id)) << "the solids' mode chosen before the switch";
    push(Dlg::kOkId);
    // Only one of the two modes is on show when OK is pushed, yet both are saved.
    EXPECT_EQ(prefs->copyingGroup->SolidDragCopyMode, 2);
    EXPECT_EQ(prefs->copyingGroup->SurfaceDragCopyMode, 1);
}

TEST_F(CopyingGridPagesTest, SnapDivisionsAndExtentsAreRepairedAsTheyAreSaved)
{
    open();
    page("Grid");
    const struct {
        const char* divisions;
        const char* extent;
        double snap;
        uint16_t size;
        // The snap is the grid distance divided by the divisions. With a distance of 1, 0
        // divisions count as 1 and give 1.0, and 3 give a third. The extent is kept within 1 to
        // 9999, so 0 becomes 1 and 20000 becomes 9999, and the field shows the repaired number at
        // once.
        const char* shown;
    } cases[] = {{"0", "0", 1.0, 1, "1"}, {"3", "20000", 1.0 / 3, 9999, "9999"}};
    for (const auto& c : cases) {
        type(GridPage::kGridDXId, "1");
        type(GridPage::kSnapXId, c.divisions);
        type(GridPage::kSizeXId, c.extent);
        push(Dlg::kApplyId);
        EXPECT_NEAR(prefs->gridGroup->SnapDX, c.snap, 1e-12) << c.divisions;
        EXPECT_EQ(prefs->gridGroup->SizeX, c.size) << c.extent;
        EXPECT_EQ(text(GridPage::kSizeXId), c.shown) << c.extent;
    }
    // Reverting fills the page from the group again, so the divisions are worked out backwards: 1
    // divided by a third gives 3, although the stored third is not exact.
    push(Dlg::kRevertPageId);
    EXPECT_EQ(text(GridPage::kSnapXId), "3") << "a third of an inch shows as 3 divisions again";
}

TEST_F(CopyingGridPagesTest, GridInfinityDisablesTheExtentFieldsAtOnce)
{
    open();
    page("Grid");
    // The event is needed here: the fields must change while the page is open, before anything is
    // saved.
    click(GridPage::kInfinityId, true);
    EXPECT_FALSE(enabled(GridPage::kSizeXId));
    EXPECT_FALSE(enabled(GridPage::kSizeYId));
    click(GridPage::kInfinityId, false);
    EXPECT_TRUE(enabled(GridPage::kSizeXId));
    EXPECT_TRUE(enabled(GridPage::kSizeYId));
}

TEST_F(CopyingGridPagesTest, TheGridTypedOnThePageReachesTheFileUnderGrid)
{
    open();
    page("Grid");
    type(GridPage::kGridDXId, "2");
    type(GridPage::kGridDYId, "2");
    type(GridPage::kSnapXId, "4");
    type(GridPage::kSnapYId, "4");
    check(GridPage::kOnAtStartId, true);
    push(Dlg::kOkId);
    EXPECT_EQ(std::stod(user("Grid", "GridDX")), 2.0);
    // The page takes divisions and the file keeps the distance: a grid of 2 with 4 divisions gives
    // 2 / 4 = 0.5.
    EXPECT_EQ(std::stod(user("Grid", "SnapDX")), 0.5);
    EXPECT_EQ(user("Grid", "GridOnAtStart"), "TRUE");
}

TEST_F(CopyingGridPagesTest, TheViewerEditionHasNoCopyingAndNoGridPage)
{
    // The viewer edition over whatever the test began with, taken off again
    // so that no later test inherits an edition.
    ASSERT_EQ(rtiMgr.PushRuntimeFlavor(rtiShare), 1);
    // The edition must be in force by now, as open starts the store and builds the pages that the
    // loop looks through.
    open();
    auto& pages = dialog->Categories()->PageMgr();
    for (long i = 0; i < pages.PageCount(); ++i) {
        EXPECT_STRNE(pages.PageAt(i)->GetTagLine(), "Copying");
        EXPECT_STRNE(pages.PageAt(i)->GetTagLine(), "Grid");
    }
    // The dialog made under this edition is dropped while the edition still holds; the pop then
    // matches the push above.
    dialog.reset();
    rtiMgr.PopRuntimeFlavor();
}


// ---- The Display page

TEST_F(CopyingGridPagesTest, AResolutionOutsideTheListShowsTheFirstItemAndIsSavedAsItsValue)
{
    open("[Display]\r\nCurve_Resolution=0\r\nPrefsGroupVersion=1.0.0\r\n");
    // The store keeps the 0 from the file as it is; only the page, when it is saved, replaces it.
    EXPECT_EQ(prefs->displayGroup->GetETypeResolution(1), 0);
    page("Display");
    select(DisplayPage::kCategoryId, "Curves");
    auto* list = static_cast<qozDropDownControl*>(dialog->FindControl(DisplayPage::kResolutionId));
    // Starts at a number other than the expected one, so the 0 checked below must have been
    // written by GetCurItem.
    unsigned index = 9;
    ASSERT_TRUE(list->GetCurItem(&index));
    EXPECT_EQ(index, 0u) << "the first item (value 4)";
    push(Dlg::kOkId);
    EXPECT_EQ(prefs->displayGroup->GetETypeResolution(1), 4);
    // The shown first item is saved with its value, 4, and not with its index, 0.
    EXPECT_EQ(user("Display", "Curve_Resolution"), "4");
    EXPECT_FALSE(userHas("Display", "Solid_EdgeMode")) << "only what changed";
}

TEST_F(CopyingGridPagesTest, SwitchingToCurvesHidesTheSurfaceRowsAndKeepsTheSolidValues)
{
    open();
    page("Display");
    select(DisplayPage::kCategoryId, "Solids");
    // Asks the platform whether the control is visible, since a hidden control still exists in the
    // dialog and FindControl would find it.
    auto shown = [&](unsigned id) { return SYS_IsVisible(dialog->FindControl(id)->GetSysObj()) != 0; };
    EXPECT_TRUE(shown(DisplayPage::kIsoUId));
    EXPECT_FALSE(shown(DisplayPage::kSPSliderId)) << "the section-plane slider is never shown here";
    // Typed without an event and never applied. The switch to Curves has to carry the 6 into the
    // page's working copy for solids before the field is hidden.
    type(DisplayPage::kIsoUId, "6");
    select(DisplayPage::kCategoryId, "Curves");
    for (unsigned id : {DisplayPage::kIsoUId, DisplayPage::kIsoVId, DisplayPage::kSilhouetteId,
                        DisplayPage::kEdgeModeId, DisplayPage::kTransparentId})
        EXPECT_FALSE(shown(id)) << id;
    EXPECT_TRUE(shown(DisplayPage::kResolutionId));
    // The cast relies on the Display page being the current one, which the call of page above has
    // seen to.
    auto* displayPage = static_cast<DisplayPage*>(dialog->Categories()->PageMgr().GetCurrentPage());
    EXPECT_EQ(displayPage->Working(qozDisplayPrefsGroup::Solid).isoU, 6);
}

TEST_F(CopyingGridPagesTest, ThePagesFactoryValuesSetTheTransparencyTo50)
{
    open("[Display]\r\nSolid_IsoV=3\r\n");
    page("Display");
    auto* displayPage = static_cast<DisplayPage*>(dialog->Categories()->PageMgr().GetCurrentPage());
    EXPECT_EQ(displayPage->Transparency(), 75);
    // Called on the page itself, not through the dialog's factory button, so this checks what the
    // page holds and not what reaches the file.
    displayPage->FactorySettings();
    EXPECT_EQ(displayPage->Transparency(), 50);
    // The 3 came from the user file, so the 0 shows that the factory values replace the user's in
    // the working copy.
    EXPECT_EQ(displayPage->Working(qozDisplayPrefsGroup::Solid).isoV, 0);
}


// ---- The Colors page

class ColourPageTest : public CopyingGridPagesTest {
protected:
    void SetUp() override
    {
        CopyingGridPagesTest::SetUp();
        // The hooks are global, so the whole set is copied before one of them is replaced;
        // TearDown puts it back before the base fixture takes down the rest.
        savedDraw = PLATFORM_DrawHooks();
        // The colour picker of a test double: confirms the colour it is given.
        PLATFORM_DrawHooks().pickColor = [](RGB8* colour, const char*) {
            *colour = picked;
            return true;
        };
        changes = 0;
        // Counts the requests to redraw the background. The base fixture's TearDown resets this
        // upcall with the others.
        PREFS_Upcalls().backgroundChanged = [] { ++changes; };
    }
    void TearDown() override
    {
        PLATFORM_DrawHooks() = savedDraw;
        CopyingGridPagesTest::TearDown();
    }
    // The colour is set before the button is pushed, because the picker is called while the push
    // is handled and reads picked at that moment.
    void pickFor(unsigned button, RGB8 colour)
    {
        picked = colour;
        push(button);
    }

    PlatformDrawHooks savedDraw;
    static inline RGB8 picked{};
    static inline int changes = 0;
};

TEST_F(ColourPageTest, CancelAfterPickingColoursChangesNothingAndWritesNothing)
{
    open("[Colors]\r\nPrefsGroupVersion=1.0.0\r\n");
    page("Colors");
    pickFor(ColourPage::kBackgroundId, RGB8{10, 20, 30});
    pickFor(ColourPage::kForegroundId, RGB8{40, 50, 60});
    push(Dlg::kCancelId);
    // The expected values are the ones in force before the picks, as the file sets no colours: a
    // white background, a black foreground and the gradient on.
    EXPECT_EQ(prefs->colorGroup->GetBackground(), (RGB8{255, 255, 255}));
    EXPECT_EQ(prefs->colorGroup->GetForeground(), (RGB8{0, 0, 0}));
    EXPECT_EQ(prefs->colorGroup->IsGradientEnabled(), 1);
    EXPECT_FALSE(userHas("Colors", "Background"));
    // Picking alone must not cause a redraw, and neither may Cancel.
    EXPECT_EQ(changes, 0);
}

TEST_F(ColourPageTest, OkAfterANewBackgroundStoresItAndRedrawsTheWindow)
{
    open();
    page("Colors");
    pickFor(ColourPage::kBackgroundId, RGB8{10, 20, 30});
    push(Dlg::kOkId);
    EXPECT_EQ(PREFS_Background(), (RGB8{10, 20, 30}));
    EXPECT_EQ(user("Colors", "Background"), "10,20,30");
    // One save with one new colour asks for exactly one redraw.
    EXPECT_EQ(changes, 1);
}

TEST_F(ColourPageTest, TheGradientSwitchEnablesTheSecondColourAtOnce)
{
    open();
    page("Colors");
    // Switched off first and then on again, so both directions are seen to work through the event
    // alone, without a save.
    click(ColourPage::kGradientId, false);
    EXPECT_FALSE(enabled(ColourPage::kBackground2Id));
    click(ColourPage::kGradientId, true);
    EXPECT_TRUE(enabled(ColourPage::kBackground2Id));
}

TEST_F(ColourPageTest, AChosenPcxIsStoredByNameButNeverLoaded)
{
    // The picture must lie in the folder before the dialog is built, so that the page can offer it
    // in its list. Its content is no real picture, which does not matter as it is never read.
    PrefsHome::write(home.file("install/PhotoRender/Textures/RT_BG/old.pcx"), "picture");
    static int loads;
    loads = 0;
    BASE_Upcalls().loadPicture = [](const char*, short, short, PictClass*) { return ++loads > 0; };
    open();
    page("Colors");
    click(ColourPage::kPictureId, true);
    select(ColourPage::kPicturesId, "old.pcx");
    push(Dlg::kOkId);
    BASE_Upcalls().loadPicture = nullptr;
    EXPECT_EQ(prefs->colorGroup->GetEnableBgImage(), 1);
    EXPECT_EQ(user("Colors", "Background Image"), "old.pcx");
    // The switch and the name are stored, but no picture is held in memory for them.
    EXPECT_EQ(prefs->colorGroup->GetBackgroundImage(), nullptr);
    EXPECT_EQ(loads, 0);
}

// The constraint colours' page, in an edition with associativity: Cancel
// leaves the constraint module's colours and switch; OK hands the picked
// colour and the switch to the module, which the file then keeps.
TEST_F(ColourPageTest, TheConstraintColourPageHandsItsColoursToTheModuleOnOkOnly)
{
    // The module's colours and switch live outside the store, so cleaning up the store would not
    // bring them back. They are noted here and restored at the end.
    const RGB8 under = DCM_GetColor(kConstrUnderDefined);
    const short shown = DCM_ShowConstraints();
    open("[DCM]\r\nPrefsGroupVersion=1.0.0\r\n");
    // The group is added while the store is already running. The dialog makes its pages from the
    // groups when it is built, so it has to be opened again before the new page can be selected.
    prefs->AddPrefsGroup(new qozDCMPrefsGroup);
    reopen();
    page("DCM");
    // The ids run on from kPickFirstId: the button at offset 2 picks the under-defined colour, and
    // the text at offset 3 shows that colour's name.
    pickFor(qozDCMPrefsPage::kPickFirstId + 2, RGB8{10, 20, 30});
    click(qozDCMPrefsPage::kShowId, true);
    push(Dlg::kCancelId);
    EXPECT_EQ(DCM_GetColor(kConstrUnderDefined), under);
    EXPECT_EQ(DCM_ShowConstraints(), shown);

    // Cancel has ended the first dialog. The same two edits are made again in a new one, so that
    // only the button differs between the two halves.
    reopen();
    page("DCM");
    EXPECT_FALSE(text(qozDCMPrefsPage::kPickFirstId + 3).empty()) << "the under-defined colour's name";
    pickFor(qozDCMPrefsPage::kPickFirstId + 2, RGB8{10, 20, 30});
    click(qozDCMPrefsPage::kShowId, true);
    push(Dlg::kOkId);
    EXPECT_EQ(DCM_GetColor(kConstrUnderDefined), (RGB8{10, 20, 30}));
    EXPECT_EQ(DCM_ShowConstraints(), 1);
    // The module has taken the values by now, and the file must hold the same ones: the colour as
    // three numbers and the switch as TRUE.
    EXPECT_EQ(user("DCM", "UnderDefined"), "10,20,30");
    EXPECT_EQ(user("DCM", "ShowConstrLayer"), "TRUE");
    DCM_SetColor(kConstrUnderDefined, under);
    DCM_ShowConstraints(shown);
}

}  // namespace
