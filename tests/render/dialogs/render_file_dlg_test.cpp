// The render-to-file dialog, run modally with the user's actions scripted
// over a temporary home: the size kept to the aspect ratio or not, the
// entries that keep OK disabled for each kind of movie (the panorama types
// through a forced type, the list offering only the still images the image
// writer writes), the title of a forced type, the setting kept in the
// dialogs file, the camera points between inches and millimetres, and the
// sunlight check box that changes the document at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/prefs.h"
#include "base/units.h"
#include "display/drawing_windows.h"
#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "render/render_file_dialogs.h"
#include "render/render_image.h"
#include "render/render_utils.h"
#include "render/sun_settings.h"
#include "render_engine/render_engine.h"
#include "support/dialog_events.h"
#include "support/scoped_prefs.h"
#include "ui/list_controls.h"
#include "ui/scripted_dialog_fixture.h"
#include "document_dialog_fixture.h"
#include "ui/standard_controls.h"

namespace {

using Dlg = qozRenFileDlgC;
using dialog_events::push;
using dialog_events::type;

// Fixture for the scripted runs: it installs the image writers the file-type list depends on,
// gives the tests small readers for the controls, and takes writers and document away again
// afterwards. The readers take the live dialog, so they belong inside the steps handed to run().
class RenderFileDialog : public kestro_test::DocumentDialogTest {
protected:
    void SetUp() override
    {
        ScriptedDialogTest::SetUp();
        RND2_InstallImageWriters();
    }
    void TearDown() override
    {
        // The writers are registered with the engine and not with this fixture, so they would stay
        // for the next test. These are the six types the unforced list offers (12, 19, 20, 21, 22
        // and 69); a null writer unregisters a type, as the list test shows for 20.
        for (uint32_t t : {12u, 19u, 20u, 21u, 22u, 69u}) engine::setImageFileWriter(t, nullptr);
        closeDocument();
        ScriptedDialogTest::TearDown();
    }
    // The steps are queued before Manage() because the dialog is modal and control comes back here
    // only once it has ended. The steps therefore have to finish with OK or Cancel. The result is
    // 1 after OK and 0 after Cancel.
    short run(Dlg& dialog, std::function<void(qozDialog&)> steps)
    {
        script(std::move(steps));
        return dialog.Manage();
    }
    static std::string text(qozDialog& d, unsigned id) { return dialog_events::controlText(d, id); }
    static bool enabled(qozDialog& d, unsigned id) { return dialog_events::controlEnabled(d, id); }
    static bool visible(qozDialog& d, unsigned id) { return d.FindControl(id)->IsVisible() != 0; }
    // The id must name a check box: the cast yields null for another kind of control and is
    // dereferenced at once.
    static bool isChecked(qozDialog& d, unsigned id)
    {
        return dynamic_cast<qozCheckBtnControl*>(d.FindControl(id))->IsChecked() != 0;
    }
    // Acts as a user's click in two steps: the box is flipped first and the hit event sent second,
    // so a handler that reads the box finds the new state. A failed assertion leaves this helper
    // but does not stop the calling test.
    static void click(qozDialog& d, unsigned id)
    {
        auto* box = dynamic_cast<qozCheckBtnControl*>(d.FindControl(id));
        ASSERT_NE(box, nullptr) << id;
        box->SetChecked(box->IsChecked() != 0 ? 0 : 1);
        qozEventCheckBtn hit(EVT_CHECKBTN_HIT, box);
        d.SysDispatchEvent(&d, id, hit);
    }
    // Reads the rows by selecting them one after another, as GetCurItem gives the text of the
    // current row. No selection event is sent here, and the row that was current is selected again
    // at the end, so the dialog still returns the type it had.
    static std::vector<std::string> items(qozDialog& d, unsigned id)
    {
        auto* list = dynamic_cast<qozDropDownControl*>(d.FindControl(id));
        std::vector<std::string> out;
        unsigned n = 0, was = 0;
        list->GetCurItem(&was);
        list->GetItemCount(&n);
        for (unsigned i = 0; i < n; ++i) {
            char item[96] = "";
            list->SetCurItem(i);
            list->GetCurItem(item, sizeof item);
            out.push_back(item);
        }
        list->SetCurItem(was);
        return out;
    }
    // The window's height (its bounds hold their last row).
    static short height(qozDialog& d)
    {
        qozRect r;
        d.GetBounds(r);
        return short(r.bottom - r.top + 1);
    }

};

}  // namespace

TEST_F(RenderFileDialog, TheSizeFollowsTheLockedAspectRatioAndNotAnUnlockedOne)
{
    {
        // The defaults: 1024 by 1024, aspect 1 locked.
        Dlg dialog(0, QOZ_DLG_MODAL);
        // Three readings: the height follows to 800 when the width is typed; with the lock off,
        // typing 600 as the height leaves the width at 800; locking again recomputes the height
        // from the width, so 600 gives way to 800.
        std::vector<std::string> seen;
        ASSERT_EQ(run(dialog,
                      [&](qozDialog& d) {
                          type(d, Dlg::kWidth, "800");
                          seen.push_back(text(d, Dlg::kHeight));
                          click(d, Dlg::kLockAspect);
                          type(d, Dlg::kHeight, "600");
                          seen.push_back(text(d, Dlg::kWidth));
                          click(d, Dlg::kLockAspect);
                          seen.push_back(text(d, Dlg::kHeight));
                          push(d, SYS_OID_OK);
                      }),
                  1);
        EXPECT_EQ(seen, (std::vector<std::string>{"800", "800", "800"}));
        EXPECT_EQ(dialog.imageWidth, 800u);
        EXPECT_EQ(dialog.imageHeight, 800u);
        // The sign of aspect carries the lock: positive is locked, negative is unlocked with the
        // ratio remembered, and zero means no ratio is known, which also disables the check box.
        // The cases below start from all three.
        EXPECT_GT(dialog.aspect, 0.0);
    }
    struct Case {
        const char* what;
        double aspect;
        const char* width;
        unsigned wantWidth, wantHeight;
        bool lockEnabled, lockChecked;
    };
    // With 1.5 locked, 320 / 1.5 = 213.33 is cut to 213. Without a lock the height stays at its
    // default of 1024. An entry such as "32a" is refused as a whole instead of being read as 32:
    // the width becomes 0, and the locked height follows it to 0.
    const Case cases[] = {
        {"aspect 1.5 truncates", 1.5, "320", 320, 213, true, true},
        {"an unlocked aspect", -1.5, "320", 320, 1024, true, false},
        {"no aspect known", 0.0, "320", 320, 1024, false, false},
        {"a width that is no number", 1.5, "32a", 0, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dlg dialog(0, QOZ_DLG_MODAL);
        dialog.aspect = c.aspect;
        bool lockEnabled = false, lockChecked = false, ok = false;
        run(dialog, [&](qozDialog& d) {
            type(d, Dlg::kWidth, c.width);
            lockEnabled = enabled(d, Dlg::kLockAspect);
            lockChecked = isChecked(d, Dlg::kLockAspect);
            ok = enabled(d, SYS_OID_OK);
            // The sizes are checked after a Cancel, so the members must follow the typing at once
            // and not wait for OK.
            push(d, SYS_OID_CANCEL);
        });
        EXPECT_EQ(dialog.imageWidth, c.wantWidth);
        EXPECT_EQ(dialog.imageHeight, c.wantHeight);
        EXPECT_EQ(lockEnabled, c.lockEnabled);
        EXPECT_EQ(lockChecked, c.lockChecked);
        // OK is expected exactly when both sizes are non-zero, which makes 0 the mark of an
        // unusable entry.
        EXPECT_EQ(ok, c.wantWidth != 0 && c.wantHeight != 0);
    }
}

TEST_F(RenderFileDialog, EachKindOfMovieEnablesOkOnlyForEntriesItCanUse)
{
    struct Case {
        const char* what;
        unsigned forced;
        unsigned field;
        const char* typed;
        bool ok;
    };
    // The limits differ by type: 29 is the object movie, 28 the panorama, 40 the fly-by and 65 the
    // static movie. A bound may belong to the range (tilt 90 passes, 95 does not) or be excluded
    // (a field of view of 0 or 180). The two static rows type values that other kinds refuse, to
    // show that those checks do not apply there.
    const Case cases[] = {
        {"object movie, tilt start beyond the range", 29, Dlg::kTiltStart, "95", false},
        {"object movie, tilt start at the maximum", 29, Dlg::kTiltStart, "90", true},
        {"object movie, tilt start no angle", 29, Dlg::kTiltStart, "up", false},
        {"object movie, pan minimum at the maximum", 29, Dlg::kPanMin, "360", false},
        {"object movie, 100 tilt frames", 29, Dlg::kTiltFrames, "100", false},
        {"panorama, no pan frames", 28, Dlg::kPanFrames, "0", false},
        {"panorama, 99 pan frames", 28, Dlg::kPanFrames, "99", true},
        {"panorama, the eye on the target", 28, Dlg::kEyeX, "4", false},
        {"panorama, a field of view of 180", 28, Dlg::kField, "180", false},
        {"fly-by, one frame", 40, Dlg::kFrames, "1", false},
        {"fly-by, two frames", 40, Dlg::kFrames, "2", true},
        {"fly-by, frames no number", 40, Dlg::kFrames, "two", false},
        {"fly-by, a field of view of 0", 40, Dlg::kField, "0", false},
        {"static movie, frames are not checked", 65, Dlg::kFrames, "0", true},
        {"static movie, the eye on the target", 65, Dlg::kEyeX, "4", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dlg dialog(c.forced, QOZ_DLG_MODAL);
        // Eye and target differ in x alone, so typing 4 into the eye's x field puts both at (4, 2,
        // 3). The "eye on the target" rows depend on this.
        dialog.SetCameraEye(Pt3D(1, 2, 3));
        dialog.SetCameraRef(Pt3D(4, 2, 3));
        // Both start at the value that would fail: before must become true, and after must become
        // false in the refused rows, so a script that never ran is noticed.
        bool before = false, after = true;
        const short result = run(dialog, [&](qozDialog& d) {
            before = enabled(d, SYS_OID_OK);
            type(d, c.field, c.typed);
            after = enabled(d, SYS_OID_OK);
            push(d, SYS_OID_OK);
            // A disabled OK leaves the modal dialog running, and without this Cancel the run would
            // not end. The check keeps Cancel from being pressed on a dialog that OK has already
            // ended.
            if (!d.IsTerminated()) push(d, SYS_OID_CANCEL);
        });
        EXPECT_TRUE(before) << "the presets are valid";
        EXPECT_EQ(after, c.ok);
        EXPECT_EQ(result, c.ok ? 1 : 0) << "OK ends the dialog only when enabled";
    }
}

TEST_F(RenderFileDialog, AForcedTypeNamesTheWindowAndTheListOffersOnlyWrittenStillImages)
{
    std::vector<std::string> offered;
    bool listEnabled = true;
    std::string title, chosen;
    {
        // A forced type fixes the choice: the list shows its row but is disabled, and OK gives the
        // same type back.
        Dlg dialog(41, QOZ_DLG_MODAL);
        run(dialog, [&](qozDialog& d) {
            listEnabled = enabled(d, Dlg::kFileType);
            char buffer[64] = "";
            SYS_GetText(d.GetSysObj(), buffer, sizeof buffer);
            title = buffer;
            char item[96] = "";
            dynamic_cast<qozDropDownControl*>(d.FindControl(Dlg::kFileType))->GetCurItem(item, sizeof item);
            chosen = item;
            push(d, SYS_OID_OK);
        });
        EXPECT_EQ(dialog.fileType, 41);
    }
    EXPECT_EQ(title, "QT Paths Movie");
    EXPECT_EQ(chosen, "mov (QT Paths Movie)");
    EXPECT_FALSE(listEnabled);

    // Without a forced type: the still images the image writer writes; a
    // preset the list does not hold becomes the first row's type.
    Dlg dialog(0, QOZ_DLG_MODAL);
    // Type 28 is a panorama, which the unforced list lacks, so the dialog falls back to the first
    // row, bmp, and returns 19.
    dialog.fileType = 28;
    run(dialog, [&](qozDialog& d) {
        listEnabled = enabled(d, Dlg::kFileType);
        offered = items(d, Dlg::kFileType);
        push(d, SYS_OID_OK);
    });
    EXPECT_TRUE(listEnabled);
    EXPECT_EQ(offered, (std::vector<std::string>{"bmp (Windows Bitmap)", "tga (Targa)", "tif (TIFF)", "jpeg (JPEG)",
                                                 "png (PNG)", "eps (Encapsulated Postscript)"}));
    EXPECT_EQ(dialog.fileType, 19);
    for (const unsigned short t : dialog.OfferedTypes()) {
        EXPECT_NE(t, 28) << "the renderer makes no panorama movies";
        EXPECT_NE(t, 29);
    }
    // The offered types are worked out from the writers registered at the time of the call:
    // without the writer for 20 the tga row drops out and the others keep their order, which is
    // that of the rows and not of the numbers. With true the writers are not consulted and all
    // rows come back.
    engine::setImageFileWriter(20, nullptr);
    EXPECT_EQ(REN2_RenFileOfferedTypes(false), (std::vector<unsigned short>{19, 21, 22, 69, 12}));
    EXPECT_EQ(REN2_RenFileOfferedTypes(true).size(), std::size(kRenFileRows));
}

TEST_F(RenderFileDialog, TheWindowShowsTheControlsOfTheFileType)
{
    // extra is the height a type adds below kUpperHeight; a still image adds none.
    struct Case {
        unsigned forced;
        short extra;
        std::vector<unsigned> shown, hidden;
    };
    const Case cases[] = {
        {0, 0, {Dlg::kField}, {Dlg::kDesc, Dlg::kFrames, Dlg::kUseSunlight, Dlg::kPanFrames, Dlg::kObjectMovie}},
        {28, Dlg::kPanoramaExtra, {Dlg::kDesc, Dlg::kEyeX, Dlg::kRefZ, Dlg::kPanFrames}, {Dlg::kPanMin, Dlg::kTiltMin, Dlg::kFrames}},
        {29, Dlg::kObjectExtra, {Dlg::kObjectMovie, Dlg::kPanStart, Dlg::kTiltStart, Dlg::kEyeZ}, {Dlg::kFrames, Dlg::kUseSunlight}},
        {39, Dlg::kPathExtra, {Dlg::kFrames, Dlg::kUseSunlight, Dlg::kSunlightSettings, Dlg::kField}, {Dlg::kEyeX, Dlg::kRefX, Dlg::kPanFrames}},
        {65, Dlg::kStaticExtra, {Dlg::kFrames, Dlg::kUseSunlight, Dlg::kEyeX, Dlg::kRefZ}, {Dlg::kPanFrames, Dlg::kObjectMovie}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forced);
        Dlg dialog(c.forced, QOZ_DLG_MODAL);
        short h = 0;
        // The ids are collected instead of asserted inside the script, so a wrong control does not
        // cut the script short before Cancel ends the dialog.
        std::vector<unsigned> wrongShown, wrongHidden;
        run(dialog, [&](qozDialog& d) {
            h = height(d);
            for (unsigned id : c.shown)
                if (!visible(d, id)) wrongHidden.push_back(id);
            for (unsigned id : c.hidden)
                if (visible(d, id)) wrongShown.push_back(id);
            push(d, SYS_OID_CANCEL);
        });
        EXPECT_EQ(h, Dlg::kUpperHeight + c.extra);
        // front() is evaluated only when the expectation fails, as the message is streamed only
        // then; the vector then has an element.
        EXPECT_TRUE(wrongHidden.empty()) << wrongHidden.front();
        EXPECT_TRUE(wrongShown.empty()) << wrongShown.front();
    }
}

TEST_F(RenderFileDialog, OpeningTheResultIsKeptByOkAndNotByCancel)
{
    // Returns what the check box showed on opening and what openResult held after closing. A new
    // dialog is made on each call, so a setting can pass from one call to the next only through
    // what was stored.
    const auto open = [&](std::function<void(qozDialog&)> steps) {
        Dlg dialog(0, QOZ_DLG_MODAL);
        bool shown = false;
        run(dialog, [&](qozDialog& d) {
            shown = isChecked(d, Dlg::kOpenResult);
            steps(d);
        });
        return std::make_pair(shown, dialog.openResult);
    };
    // The three calls build on one another and must keep this order. This first one finds the box
    // clear, ticks it and stores that with OK.
    EXPECT_EQ(open([](qozDialog& d) {
                  click(d, Dlg::kOpenResult);
                  push(d, SYS_OID_OK);
              }),
              std::make_pair(false, short(1)));
    // The click clears the member even though the dialog is cancelled, hence the 0; the stored
    // setting remains 1, as the next call shows.
    EXPECT_EQ(open([](qozDialog& d) {
                  click(d, Dlg::kOpenResult);
                  push(d, SYS_OID_CANCEL);
              }),
              std::make_pair(true, short(0)))
        << "reopened, the dialog shows the kept setting; Cancel keeps nothing";
    EXPECT_EQ(open([](qozDialog& d) { push(d, SYS_OID_CANCEL); }), std::make_pair(true, short(1)));
}

TEST_F(RenderFileDialog, TheCameraIsShownInTheLengthUnitAndGivenBackInInches)
{
    testing_support::ScopedPrefs scoped;
    prefs->unitGroup->UnitType = UNIT_Millimeter;
    {
        Dlg dialog(65, QOZ_DLG_MODAL);
        dialog.SetCameraEye(Pt3D(1, 2, 3));
        // A third of an inch is 8.4666... mm, which no finite decimal text holds exactly. Reading
        // the field back would lose digits, so the value survives to 1e-12 only if an unedited
        // field is not parsed again.
        dialog.SetCameraRef(Pt3D(1.0 / 3.0, 0, 0));
        std::vector<double> shown;
        ASSERT_EQ(run(dialog,
                      [&](qozDialog& d) {
                          for (unsigned id : {Dlg::kEyeX, Dlg::kEyeY, Dlg::kEyeZ}) shown.push_back(std::stod(text(d, id)));
                          push(d, SYS_OID_OK);
                      }),
                  1);
        // Exact comparison works here because the shown text and the literals are the same
        // decimals turned into doubles: 1, 2 and 3 inches times 25.4.
        EXPECT_EQ(shown, (std::vector<double>{25.4, 50.8, 76.2}));
        const Pt3D eye = dialog.GetCameraEye(), ref = dialog.GetCameraRef();
        EXPECT_NEAR(eye.x, 1.0, 1e-12);
        EXPECT_NEAR(eye.y, 2.0, 1e-12);
        EXPECT_NEAR(eye.z, 3.0, 1e-12);
        EXPECT_NEAR(ref.x, 1.0 / 3.0, 1e-12) << "a point not edited keeps its full value";
    }
    // The other direction: edited fields are read as millimetres, 50.8 / 25.4 = 2 and -12.7 / 25.4
    // = -0.5, and negative coordinates are accepted.
    Dlg dialog(65, QOZ_DLG_MODAL);
    run(dialog, [&](qozDialog& d) {
        type(d, Dlg::kRefX, "50.8");
        type(d, Dlg::kRefZ, "-12.7");
        push(d, SYS_OID_OK);
    });
    EXPECT_NEAR(dialog.GetCameraRef().x, 2.0, 1e-12);
    EXPECT_NEAR(dialog.GetCameraRef().z, -0.5, 1e-12);
}

TEST_F(RenderFileDialog, TheSunlightCheckBoxChangesTheDocumentAtOnceAndCancelKeepsIt)
{
    qozWindowClass* window = openDocument();
    ASSERT_NE(window, nullptr);
    SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(1);
    ASSERT_NE(sun, nullptr);
    // Document and dialog both start with the sun off, so the one click has to turn it on; a start
    // at 1 would hide a click that did nothing.
    sun->on = 0;
    Dlg dialog(39, QOZ_DLG_MODAL);
    dialog.useSunlight = 0;
    short during = -1;
    const short result = run(dialog, [&](qozDialog& d) {
        click(d, Dlg::kUseSunlight);
        // Read while the dialog is still up, which separates a change made by the click from one
        // made on closing. The -1 it starts with shows if the script did not run.
        during = RENU_GetSunLightRenderProperties(0)->on;
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(during, 1);
    // Cancel does not roll the click back: the sun stays on although the result is 0.
    EXPECT_EQ(RENU_GetSunLightRenderProperties(0)->on, 1);
    EXPECT_EQ(window->Changed, 1) << "the document is marked changed";
}

TEST_F(RenderFileDialog, TheMovieTextsAreReadIntoTheCallersBufferOrTheDialogsOwn)
{
    Dlg dialog(40, QOZ_DLG_MODAL);
    dialog.SetMovieDesc("Walk");
    // A null text is taken as an empty one, which the last expectation reads back as "".
    dialog.SetMovieCopyright(nullptr);
    std::string preset;
    run(dialog, [&](qozDialog& d) {
        preset = text(d, Dlg::kDesc);
        // 70 characters are typed to go past the limit; the 64 that fit are kept and OK still
        // closes the dialog.
        type(d, Dlg::kDesc, std::string(70, 'd').c_str());
        push(d, SYS_OID_OK);
    });
    EXPECT_EQ(preset, "Walk");
    // Room for four characters and the terminating zero, so the 64 are cut to "dddd". With a null
    // buffer the getter hands out the dialog's own text, uncut.
    char small[5];
    EXPECT_STREQ(dialog.GetMovieDesc(small, sizeof small), "dddd");
    EXPECT_EQ(std::string(dialog.GetMovieDesc(nullptr, 0)).size(), 64u) << "a text holds 64 characters";
    EXPECT_STREQ(dialog.GetMovieCopyright(nullptr, 0), "");
}
