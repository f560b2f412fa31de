// The process-wide state: hook slots, input windows, colours, scratch
// arrays and the error log.
#include "base/globals.h"

#include <gtest/gtest.h>

#include <map>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/app_folders.h"
#include "base/upcalls.h"
#include "support/temp_home.h"

namespace {
// Gives 42 for 21, a result that cannot be mistaken for the 0 of an empty slot.
short doubleKey(short key) { return static_cast<short>(key * 2); }
// Uses all three arguments, so a dropped one changes the sum: 129, 2 and 1 give 132.
short sumMenu(short menu, short item, short phase) { return static_cast<short>(menu + item + phase); }
}  // namespace

// Callers need not test a slot before calling through it; an empty one answers 0 by itself.
TEST(GlobalClass, EmptyHookSlotsCallNothingAndGiveZero)
{
    GlobalClass state;
    EXPECT_EQ(state.GetExecuteWhenShiftHit(), nullptr);
    EXPECT_EQ(state.CallExecuteWhenShiftHit('a'), 0);
    EXPECT_EQ(state.CallExecuteInstreamCmd(129, 1, 1), 0);
    EXPECT_EQ(state.CallExecuteWinDblClick(3), 0);
}

TEST(GlobalClass, InstalledHooksAreCalledWithTheirArguments)
{
    GlobalClass state;
    state.SetExecuteWhenOptionHit(doubleKey);
    state.SetExecuteInstreamCmd(sumMenu);
    EXPECT_EQ(state.GetExecuteWhenOptionHit(), &doubleKey);
    EXPECT_EQ(state.CallExecuteWhenOptionHit(21), 42);
    EXPECT_EQ(state.CallExecuteInstreamCmd(129, 2, 1), 132);
    // Installing null empties the slot again, and the same call that gave 42 falls back to 0.
    state.SetExecuteWhenOptionHit(nullptr);
    EXPECT_EQ(state.CallExecuteWhenOptionHit(21), 0);
}

TEST(GlobalClass, DefaultsSayNoWindowNoRequestNoError)
{
    GlobalClass state;
    EXPECT_EQ(state.curWindowId, -1);
    EXPECT_EQ(state.closeRequest, -1);
    EXPECT_EQ(state.errorCode, 0);
    EXPECT_EQ(state.curMenuId, 100);
}

TEST(GlobalClass, DisplayPasteAndExtentsStateStartsAtItsDefaults)
{
    GlobalClass state;
    struct Case {
        const char* member;
        double got;
        double want;
    };
    const Case cases[] = {
        {"shadedDisplayOption", double(state.shadedDisplayOption), 1},
        {"drawArrowheads", double(state.drawArrowheads), 1},
        {"perspectiveRatio", state.perspectiveRatio, 0.8},
        {"featureTreeUpdates", double(state.featureTreeUpdates), 1},
        {"sketchDisplay", double(state.sketchDisplay), 1},
        {"repaintEnabled", double(state.repaintEnabled), 1},
        {"cursorId", double(state.cursorId), 0},
        {"extentsDirty", double(state.extentsDirty), 0},
        {"pasteCount", double(state.pasteCount), 0},
        {"pasteX", double(state.pasteX), -1},
        {"pasteY", double(state.pasteY), -1},
        {"modelExtentsMin", state.modelExtentsMin.x + state.modelExtentsMin.y + state.modelExtentsMin.z, 0},
        {"modelExtentsMax", state.modelExtentsMax.x + state.modelExtentsMax.y + state.modelExtentsMax.z, 0},
        {"extentsChanged", double(state.extentsChanged), 1}, // nothing computed yet
        {"workPlaneColoring", double(state.workPlaneColoring), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.member;
}

// Slots count from 1 but the arrays from 0, so index 11 belongs to slot 12. A slot in range
// without a window and a slot out of range give the same -1.
TEST(GlobalClass, InputWindowSlotsOutsideOneToTwentyFourHaveNoWindow)
{
    GlobalClass state;
    state.inputWinSysId[11] = 7;
    EXPECT_EQ(state.FindSysWinId(12), 7);
    EXPECT_EQ(state.FindSysWinId(1), -1);
    EXPECT_EQ(state.FindSysWinId(0), -1);
    EXPECT_EQ(state.FindSysWinId(25), -1);
}

namespace {

// The hooks below record their calls here. These vectors outlive a single test, which is why SetUp
// clears them.
std::vector<std::pair<short, short>> checkedItems;
std::vector<std::pair<short, RGB8>> refreshedPalettes;

// The Window menu and the colour palettes as the base slots see them; the
// file tests get a fresh home of their own.
class GlobalState : public ::testing::Test {
protected:
    void SetUp() override
    {
        checkedItems.clear();
        refreshedPalettes.clear();
        BASE_Upcalls().checkWindowItem = [](short item, short on) { checkedItems.emplace_back(item, on); };
        BASE_Upcalls().refreshColorPalette = [](short id, const RGB8& c) { refreshedPalettes.emplace_back(id, c); };
    }
    // The upcall table is shared by the whole process. Left installed, the hooks would go on
    // recording calls made by tests outside this fixture.
    void TearDown() override
    {
        BASE_Upcalls().checkWindowItem = nullptr;
        BASE_Upcalls().refreshColorPalette = nullptr;
    }
    // Built before SetUp runs and destroyed after TearDown, so its lifetime covers the whole test.
    testing_support::TempHome home;
};

// A file that cannot be opened also reads as an empty string, so an empty result alone does not
// prove that the file exists.
std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(GlobalState, ShowInputWinChecksTheSlotsWindowItemThroughTheBaseSlot)
{
    GlobalClass state;
    // Slot, whether it is in range, and the Window item it checks (0: none).
    struct Case {
        unsigned short slot;
        short result;
        short item;
    };
    // Slots 11, 23 and 24 are valid but have no menu item: the state changes and no check is sent.
    // Slots 0 and 25 lie just outside the range and are refused with 0.
    for (const Case& c : {Case{1, 1, 1}, Case{5, 1, 5}, Case{11, 1, 0}, Case{22, 1, 22}, Case{23, 1, 0},
                          Case{24, 1, 0}, Case{0, 0, 0}, Case{25, 0, 0}}) {
        SCOPED_TRACE(c.slot);
        checkedItems.clear();
        EXPECT_EQ(state.ShowInputWin(c.slot, 1), c.result);
        if (c.item != 0) {
            EXPECT_EQ(checkedItems, (std::vector<std::pair<short, short>>{{c.item, 1}}));
        } else {
            EXPECT_TRUE(checkedItems.empty());
        }
        if (c.result != 0) {
            EXPECT_EQ(state.InputWinIsVisible(c.slot), 1);
            // Drops the record of showing, so the comparison below sees only the one made by
            // hiding.
            checkedItems.clear();
            EXPECT_EQ(state.HideInputWin(c.slot), 1);
            EXPECT_EQ(state.InputWinIsVisible(c.slot), 0);
            if (c.item != 0) {
                EXPECT_EQ(checkedItems, (std::vector<std::pair<short, short>>{{c.item, 0}}));
            }
        }
    }
    // Out of range: nothing changed anywhere.
    for (uint8_t shown : state.inputWinShown) EXPECT_EQ(shown, 0);
    // Without the slot installed the state still follows.
    BASE_Upcalls().checkWindowItem = nullptr;
    // With no hook to call, showing still succeeds and marks slot 3, which is index 2.
    EXPECT_EQ(state.ShowInputWin(3, 1), 1);
    EXPECT_EQ(state.inputWinShown[2], 1);
}

// A window counts as visible only if its shown mark is set and its id is not 0. The reverse lookup
// returns the slot counted from 1, so index 4 gives 5, which leaves 0 free to mean not found. The
// id -1 needs its own refusal, or it would match the first slot without a window.
TEST_F(GlobalState, InputWindowLookupsRefuseSlotsWithoutAWindow)
{
    GlobalClass state;
    state.inputWinSysId[4] = 0;
    state.inputWinShown[4] = 1;
    EXPECT_EQ(state.InputWinIsVisible(5), 0) << "window id 0";
    state.inputWinSysId[4] = 12;
    EXPECT_EQ(state.InputWinIsVisible(5), 1);
    EXPECT_EQ(state.InputWinIsVisible(0), 0);
    EXPECT_EQ(state.InputWinIsVisible(25), 0);
    EXPECT_EQ(state.FindInputWinId(12), 5);
    EXPECT_EQ(state.FindInputWinId(13), 0);
    // Slots without a window hold -1; no window has that id.
    EXPECT_EQ(state.FindInputWinId(-1), 0);
}

// FillColor without an argument reads; with a colour it sets, returning 1 for a change and 0 when
// the colour is already current. Only a change reaches the palette, under id 250.
TEST_F(GlobalState, ANewFillColourRefreshesTheFillPaletteOnce)
{
    GlobalClass state;
    EXPECT_EQ(state.FillColor(), RGB8{}) << "the default pen's colour";
    const RGB8 red{255, 0, 0};
    EXPECT_EQ(state.FillColor(red), 1);
    EXPECT_EQ(state.FillColor(), red);
    ASSERT_EQ(refreshedPalettes.size(), 1u);
    EXPECT_EQ(refreshedPalettes[0].first, 250);
    EXPECT_EQ(refreshedPalettes[0].second, red);
    EXPECT_EQ(state.FillColor(red), 0) << "already current";
    EXPECT_EQ(refreshedPalettes.size(), 1u);
}

// Both arrays have as many elements as scratchCapacity says, so an index from 0 up to but not
// including it is valid in either.
TEST_F(GlobalState, TheScratchArraysStartAtTheirCapacity)
{
    GlobalClass state;
    EXPECT_EQ(state.scratchCapacity, 4000);
    EXPECT_EQ(state.scratchShortsA.size(), 4000u);
    EXPECT_EQ(state.scratchShortsB.size(), 4000u);
}

TEST_F(GlobalState, TheErrorLogIsTruncatedAndNeverOpenedThroughALink)
{
    const std::string path = FILE_BuildTempFile("BRNVErr.log");
    ASSERT_FALSE(path.empty());
    {
        // The unnamed stream closes at the end of the statement, so the old text is on disk before
        // the state below opens the log.
        std::ofstream(path) << "old run";
    }
    {
        GlobalClass state;
        // Constructing the state is what opens the log; no separate call is made.
        ASSERT_NE(state.errorLogFile, nullptr);
        EXPECT_EQ(readAll(path), "") << "truncated";
        std::fputs("written", state.errorLogFile);
        // A stream open for both reading and writing needs a flush or a repositioning between a
        // write and the read that follows. The flush also brings out write errors before the
        // rewind.
        std::fflush(state.errorLogFile);
        std::rewind(state.errorLogFile);
        char back[16] = {};
        ASSERT_NE(std::fgets(back, sizeof back, state.errorLogFile), nullptr) << "opened for reading too";
        EXPECT_STREQ(back, "written");
    }
    // A link planted at the name is not followed: its target keeps its text.
    const std::string victim = home.file("victim.txt");
    {
        std::ofstream(victim) << "precious";
    }
    // The name must be free first, as symlink fails on an existing one.
    std::remove(path.c_str());
    ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
    GlobalClass state;
    // A refused log leaves the pointer null while the state itself is still constructed, so code
    // that writes to the log has to expect null.
    EXPECT_EQ(state.errorLogFile, nullptr);
    EXPECT_EQ(readAll(victim), "precious");
}

namespace {

// Stands in for the stored preferences. It lies outside the states, so what one of them writes can
// be restored by the next.
std::map<std::string, std::string> textPrefs;

// The text defaults go to their preference keys and come back from them;
// without stored keys the system font and a height from the view apply.
TEST_F(GlobalState, TextDefaultsAreKeptAsPreferenceKeysAndRestored)
{
    textPrefs.clear();
    BaseUpcalls& up = BASE_Upcalls();
    // A copy of the whole table, put back at the end. TearDown resets just the two hooks of the
    // fixture, not the ones replaced here.
    const BaseUpcalls saved = up;
    // A missing key returns false and leaves *value untouched, which is how the restore learns
    // that nothing is stored.
    up.readTextPref = [](const char* key, std::string* value) {
        auto it = textPrefs.find(key);
        if (it == textPrefs.end()) return false;
        *value = it->second;
        return true;
    };
    up.writeTextPref = [](const char* key, const std::string& value) { textPrefs[key] = value; };
    // This and the next hook map font 7 to "Serif" and back; another family gives 3. The font is
    // stored by family name, not by number.
    up.fontFamilyName = [](short font) { return std::string(font == 7 ? "Serif" : ""); };
    up.fontOfFamily = [](const std::string& family) { return short(family == "Serif" ? 7 : 3); };
    // Differs from 7 and 3, so a result of 21 can only be the system default.
    up.trueTypeFont = [] { return short(21); };
    up.currentViewWidth = nullptr;

    GlobalClass state;
    // Nothing stored, no view: the system's TrueType font, style 0, height 1.
    state.RestoreTextFontSettings();
    EXPECT_EQ(state.TextFontType(), 21);
    EXPECT_EQ(state.TextFontStyle(), 0);
    EXPECT_FLOAT_EQ(state.TextFontHeight(1.0f), 1.0f);

    // The argument's type picks the overload: a short sets the font, no argument reads it. The
    // setters return 1 and write their key at once, with no separate save.
    EXPECT_EQ(state.TextFontType(short(7)), 1);
    EXPECT_EQ(state.TextFontStyle(static_cast<unsigned char>(3)), 1);
    EXPECT_EQ(state.TextFontHeight(10.0, 2.0), 1);  // 10 at scale 2 is 5 at scale 1
    EXPECT_EQ(textPrefs["TextFontType"], "Serif");
    EXPECT_EQ(textPrefs["TextFontStyle"], "3");
    // Compared as a number, so the test does not depend on how the height is written as text.
    EXPECT_DOUBLE_EQ(std::stod(textPrefs["TextFontHeight"]), 5.0);
    // The stored 5 belongs to scale 1; at scale 4 it reads as 5 * 4 = 20.
    EXPECT_FLOAT_EQ(state.TextFontHeight(4.0f), 20.0f);

    // A new state has only the preference keys to go by, so matching values prove the round trip:
    // "Serif" becomes 7 again through fontOfFamily.
    GlobalClass next;
    next.RestoreTextFontSettings();
    EXPECT_EQ(next.TextFontType(), 7);
    EXPECT_EQ(next.TextFontStyle(), 3);
    EXPECT_FLOAT_EQ(next.TextFontHeight(1.0f), 5.0f);

    // A stored height that is not a positive number gives the view's default.
    textPrefs["TextFontHeight"] = "-4";
    // A view 200 wide gives a default height of 10. With no view hook, as at the start of the
    // test, the default was 1.
    up.currentViewWidth = [](double* width) {
        *width = 200.0;
        return true;
    };
    // `next` still held 5 from the restore before, so reading 10 shows that the rejected "-4" led
    // to the default and did not leave the old height in place.
    next.RestoreTextFontSettings();
    EXPECT_FLOAT_EQ(next.TextFontHeight(1.0f), 10.0f);
    up = saved;
}

}  // namespace
