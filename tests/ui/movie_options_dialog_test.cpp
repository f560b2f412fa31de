// The movie options dialog: the saved capture mode, the buttons it checks
// and the mode that OK gives.
#include "ui/movie_options_dialog.h"

#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "ui/dialog_answerer.h"

using namespace kestro_test;

namespace {

class MovieOptionsDialogTest : public DialogAnswerTest {
protected:
    static void saveMode(unsigned mode)
    {
        IniFile ini(DLGC_DialogsIniPath(), true);
        ini.PutUINT32("QTMovieOpts", "CaptureMode", mode);
    }
    struct Run {
        short result = 0;
        unsigned mode = 0;
        bool window = false;
        bool screen = false;
    };
    Run run(unsigned mode, std::vector<Step> clicks)
    {
        Run out;
        clicks.insert(clicks.begin(), [&out](qozDialog& dialog) {
            auto& options = static_cast<qozQTMovOptsDlgC&>(dialog);
            out.window = options.windowButton->IsChecked() != 0;
            out.screen = options.screenButton->IsChecked() != 0;
        });
        answer(std::move(clicks));
        qozQTMovOptsDlgC dialog(mode, 0, 0);
        out.result = dialog.Manage();
        out.mode = dialog.mode;
        return out;
    }
};

TEST_F(MovieOptionsDialogTest, SavedModeChecksItsButtonAndOkGivesTheChoice)
{
    DLGC_ForgetIniPath();
    // Nothing saved: the screen.
    Run r = run(qozQTMovOptsDlgC::kReadSavedMode, {pressButton(SYS_OID_OK)});
    EXPECT_FALSE(r.window);
    EXPECT_TRUE(r.screen);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.mode, 3u);

    // 2 saved: neither; OK gives 3 unless the window button is chosen.
    saveMode(2);
    r = run(qozQTMovOptsDlgC::kReadSavedMode, {pressButton(SYS_OID_OK)});
    EXPECT_FALSE(r.window);
    EXPECT_FALSE(r.screen);
    EXPECT_EQ(r.mode, 3u);
    r = run(qozQTMovOptsDlgC::kReadSavedMode, {clickOn(qozQTMovOptsDlgC::kWindowButton), pressButton(SYS_OID_OK)});
    EXPECT_EQ(r.mode, 1u);

    // The window saved, then the screen clicked: only one stays checked.
    saveMode(1);
    r = run(qozQTMovOptsDlgC::kReadSavedMode, {clickOn(qozQTMovOptsDlgC::kScreenButton), pressButton(SYS_OID_OK)});
    EXPECT_TRUE(r.window);
    EXPECT_EQ(r.mode, 3u);

    // A mode given by the caller is not read; Cancel ends with 0.
    r = run(qozQTMovOptsDlgC::kCaptureWindow, {pressButton(SYS_OID_CANCEL)});
    EXPECT_TRUE(r.window);
    EXPECT_EQ(r.result, 0);
}

} // namespace
