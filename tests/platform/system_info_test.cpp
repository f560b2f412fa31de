#include "platform/system_info.h"

#include "platform_fixture.h"

namespace {

using kestro_test::PlatformTest;

TEST_F(PlatformTest, TheStandardAlertIsOurOwnBoxAnsweredByScriptedEvents)
{
    ASSERT_TRUE(openScreen());
    // Escape answers with the cancel button, Return with the default one.
    events().post(event(host::kKeyDown, 0, 0, 27));
    EXPECT_EQ(SYS_ModalMessageBox("Save the changes?", "Closing", "Cancel", "Save", "Discard"), 2);
    events().post(event(host::kKeyDown, 0, 0, 13));
    EXPECT_EQ(SYS_ModalMessageBox("Unable to load 'strings' file.", "Installation problem!", nullptr, "Ok", nullptr), 1);
    EXPECT_EQ(screen.windows().count(), 0u) << "the box is gone";
}

// Escape is Cancel: the button labelled so, wherever the caller put it; a
// declining answer in the cancel slot ("No", as the save question has it)
// never answers Escape, and an alert without Cancel ignores it.
TEST_F(PlatformTest, EscapeAtTheStandardAlertAnswersOnlyTheCancelButton)
{
    ASSERT_TRUE(openScreen());
    const struct {
        const char* cancel;
        const char* ok;
        const char* other;
        short expected;
    } cases[] = {
        {"No", "Yes", "Cancel", 3},
        {"Cancel", "Save", "Discard", 2},
        {"No", "Yes", nullptr, 1},
        {nullptr, "Ok", nullptr, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SYS_AlertCancelButton(c.cancel, c.ok, c.other), c.expected == 1 ? 0 : c.expected) << c.ok;
        events().post(event(host::kKeyDown, 0, 0, 27));
        events().post(event(host::kKeyDown, 0, 0, 13)); // answers when Escape did not
        EXPECT_EQ(SYS_ModalMessageBox("Save the changes to this drawing?", " Untitled 1", c.cancel, c.ok, c.other),
                  c.expected)
            << c.ok;
        events().flush();
    }
}

} // namespace
