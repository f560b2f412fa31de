// The surface-analysis menu (204) reaches the analysis command: its item is
// the analysis kind, and the command ends the running tool.
#include "display/render_options.h"
#include "display/render_options_dialog.h"
#include "switch_fixture.h"

using switch_testing::gSwitchPrompts;

namespace {

class Views4SwitchTest : public switch_testing::SwitchTest {};

int gRenderOptionsDialogs = 0;

// Cancels the render options dialog while it is up, counting it.
void cancelRenderOptions()
{
    if (qozRenderOptionsDlgC* d = DLG_RenderOptionsDialog(); d != nullptr && !d->IsTerminated()) {
        ++gRenderOptionsDialogs;
        d->Terminate(0);
    }
}

} // namespace

TEST_F(Views4SwitchTest, ViewRenderOptionsRunsTheRenderOptionsDialog)
{
    RenderClass options(false);
    RenderClass* saved = RenderOptions;
    RenderOptions = &options;
    gRenderOptionsDialogs = 0;
    gSwitchPrompts.clear();
    SYS_SetTickHook(cancelRenderOptions);
    clock.advanceTicks(1);
    instream_options(132, 35);
    SYS_SetTickHook(nullptr);
    RenderOptions = saved;
    EXPECT_EQ(gRenderOptionsDialogs, 1);
    for (const std::string& p : gSwitchPrompts) EXPECT_EQ(p.find(ISTR_Text(6096)), std::string::npos) << p;
}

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
