// The Drafting Assistant page over the program's snap engine: its factory
// look without files, the percent point clamped with its note, the typed
// angle lists kept whole, and these settings pushed into the engine.
#include "preferences/prefs_assistant_page.h"

#include "base/string_utils.h"
#include "input/snap_engine.h"
#include "page_fixture.h"

namespace {

using Page = qozDraftAsstPrefsPage;

// Opens the page through the shared fixture and follows its values in both directions: from the
// files and defaults to the controls, and from the controls through OK to the engine and the user
// file. SmartCursor is the global engine that the tests look at; it exists once open has started
// the store.
class DraftAsstPageTest : public prefs_pages_test::PageTest {};

TEST_F(DraftAsstPageTest, WithoutFilesThePageShowsItsFactorySettingsOverOneEngine)
{
    open("", "Drafting Assistant");
    ASSERT_NE(SmartCursor, nullptr) << "the group made the engine";
    EXPECT_EQ(SmartCursor->hitRadius, 12);
    EXPECT_FALSE(checked(Page::kLastSettingsId));
    EXPECT_TRUE(checked(Page::kTheseSettingsId));
    EXPECT_TRUE(checked(Page::kEnableId));
    // The page's switches are addressed as offsets from kEnableId, here the one eight ids further
    // on.
    EXPECT_FALSE(checked(Page::kEnableId + 8)) << "face snaps off on the page";
    EXPECT_EQ(text(Page::kHitRadiusId), "12");
    EXPECT_EQ(text(Page::kAlignId), STR_ConverAnglesToString({0, 90}));
}

TEST_F(DraftAsstPageTest, APercentPointOutsideTheRangeIsClampedWithItsNote)
{
    struct Case {
        const char* typed;
        double fraction;
        unsigned note;
    };
    // 150 percent is cut to 100 and reaches the engine as the fraction 1.0, while -5 becomes 0.0.
    // Each round opens a new dialog and empties the messages, so the single note counted belongs
    // to that round alone.
    for (const Case& c : {Case{"150", 1.0, 2617}, Case{"-5", 0.0, 2616}}) {
        open("", "Drafting Assistant");
        messages.clear();
        type(Page::kPercentId, c.typed);
        ok();
        EXPECT_DOUBLE_EQ(SmartCursor->percentPoint, c.fraction) << c.typed;
        ASSERT_EQ(messages.size(), 1u) << c.typed;
        EXPECT_NE(messages[0].find(ISTR_Text(c.note)), std::string::npos) << messages[0];
    }
}

TEST_F(DraftAsstPageTest, TwelveTypedAnglesAreKeptWrittenAndReadBack)
{
    open("", "Drafting Assistant");
    type(Page::kAlignId, "1;2;3;4;5;6;7;8;9;10;11;12");
    click(Page::kEnableId + 10, true);  // to the grid
    ok();
    ASSERT_EQ(SmartCursor->alignData.alignAngles.size(), 12u);
    EXPECT_EQ(SmartCursor->filterOptions[SK_Grid], 1) << "these settings reach the engine at once";
    // The keys count from 0, so the twelfth angle stands under AlignAngle11. The number is parsed
    // because its written form is not what matters here.
    EXPECT_DOUBLE_EQ(std::stod(user("Drafting Assistant", "AlignAngle11")), 12);
    // Both the store and the engine are dropped, so the twelve angles and the grid switch seen
    // after the restart can come only from the file.
    PREFS_CleanUp();
    delete SmartCursor;
    SmartCursor = nullptr;
    PREFS_Init();
    ASSERT_NE(SmartCursor, nullptr);
    EXPECT_EQ(SmartCursor->alignData.alignAngles.size(), 12u);
    EXPECT_EQ(SmartCursor->filterOptions[SK_Grid], 1);
}

TEST_F(DraftAsstPageTest, TheFieldsEditOnlyTheseSettings)
{
    open("[Drafting Assistant]\r\nLastActiveSettings=TRUE\r\nTheseSettings=FALSE\r\n", "Drafting Assistant");
    EXPECT_TRUE(checked(Page::kLastSettingsId));
    EXPECT_FALSE(enabled(Page::kPercentId));
    // The radio buttons are driven one by one, each with its own event, so the one left behind has
    // to be switched off by hand.
    click(Page::kTheseSettingsId, true);
    click(Page::kLastSettingsId, false);
    EXPECT_TRUE(enabled(Page::kPercentId));
    click(Page::kEnableId, false);
    EXPECT_FALSE(enabled(Page::kEnableId + 1)) << "kinds need snapping on";
}

}  // namespace
