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

} // namespace
