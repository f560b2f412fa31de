// The surface-analysis menu (204) reaches the analysis command: its item is
// the analysis kind, and the command ends the running tool.
#include "switch_fixture.h"

using switch_testing::gSwitchPrompts;

namespace {

class Views4SwitchTest : public switch_testing::SwitchTest {};

} // namespace

TEST_F(Views4SwitchTest, TheSurfaceAnalysisItemsRunTheAnalysisCommand)
{
    // A kind the command does not know (nothing selected either) still ends
    // the tool, and the switch no longer calls it not available.
    gSwitchPrompts.clear();
    NewOption = 0;
    instream_options(204, 2);
    EXPECT_EQ(NewOption, 1);
    for (const std::string& p : gSwitchPrompts) EXPECT_EQ(p.find(ISTR_Text(6096)), std::string::npos) << p;
}
