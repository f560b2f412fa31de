// The picture export filter: the image type and its extension, the capture
// of the drawing window's area, and the preferences, palettes and view it
// leaves behind.
#include "exchange/picture_filter.h"

#include <sys/stat.h>

#include "annotation/picture.h"
#include "base/ini_file.h"
#include "base/prefs.h"
#include "display/view.h"
#include "host/screen.h"
#include "display/view_hooks.h"
#include "entities/curves/point.h"
#include "exchange_fixture.h"
#include "platform/platform_hooks.h"
#include "platform/windows.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

using namespace exchange_testing;

namespace {

// What the capture saw of the world around it.
struct CaptureSeen {
    // Both hooks append here, so the vector gives the order in which the filter toggles the
    // palettes and grabs the image. It is not cleared between exports within one test.
    std::vector<std::string> events; // "palettes", "capture"
    // Read inside the capture hook, because the filter has put the user's colours back by the time
    // Export returns.
    RGB8 backgroundAtCapture{};
    // Stays at -1 until a capture reads the flag, so a 0 found here shows that the hook ran and
    // saw the background picture switched off.
    short pictureOnAtCapture = -1;
};

// Runs the filter against an in-memory screen and replaces two platform hooks with recorders. The
// hook lambdas capture nothing and reach the current test's record through the static pointer
// seen.
class PictureFilterTest : public ExchangeTest {
protected:
    // A failed ASSERT leaves SetUp early and the test body is skipped, but TearDown still runs, so
    // it has to cope with members that were never set.
    void SetUp() override
    {
        ExchangeTest::SetUp();
        // The screen is composed in memory, so that it can be grabbed.
        host::ScreenOptions options;
        options.sdlWindow = false;
        ASSERT_TRUE(screen.open(options));
        seen = &capture;
        userPrefs = std::make_unique<UserPrefs>();
        prefs = userPrefs.get();
        ASSERT_NE(prefs->colorGroup, nullptr);
        // The grabbed image becomes a picture as the picture tools make it.
        PLATFORM_Hooks().placePictureEntity = [](short, const unsigned char* rgba, int w, int h, bool,
                                                 EntData** out) -> bool {
            seen->events.push_back("capture");
            // The settings are sampled at the moment of the grab; the guard lets the hook also
            // work without preferences.
            if (prefs != nullptr && prefs->colorGroup != nullptr) {
                RGB8 bottom{};
                prefs->colorGroup->GetBackground(seen->backgroundAtCapture, bottom);
                seen->pictureOnAtCapture = prefs->colorGroup->GetEnableBgImage();
            }
            // The cast makes the whole product size_t, so a large image does not overflow int.
            std::vector<uint8_t> rows(size_t(w) * h * 4);
            // Turns the image upside down: output row r comes from input row h-1-r. With h = 3,
            // row 0 is copied from the bytes 2*w*4 up to 3*w*4, which is the last input row.
            for (int r = 0; r < h; ++r)
                std::copy(rgba + size_t(h - 1 - r) * w * 4, rgba + size_t(h - r) * w * 4, rows.data() + size_t(r) * w * 4);
            // On success the new picture is handed to the caller through out; when the pixels are
            // refused it is deleted here and out stays untouched.
            auto* pict = new PictClass();
            if (!pict->SetPixels(w, h, rows.data())) {
                delete pict;
                return false;
            }
            *out = pict;
            return true;
        };
        VIEW_Hooks().instreamOptions = [](unsigned menu, unsigned item) {
            // Other menu commands pass unrecorded. Hiding and showing send the same command, so
            // only the position relative to "capture" tells them apart.
            if (menu == 138 && item == 24) seen->events.push_back("palettes");
        };
        // A drawing window of 816 x 616 pixels, scroll bars included.
        qozWindowClass* w = current();
        // The system window and the window object's own rectangle are set to the same size, so
        // code that reads either one agrees. The expected image is 800 x 600, which leaves 16
        // pixels each way for the scroll bars.
        SYS_setwinsize(w->WindowId, 816, 616);
        w->Right = short(w->Left + 816);
        w->Bottom = short(w->Top + 616);
    }
    // The global prefs is cleared before the object behind it is destroyed, so the base class's
    // teardown does not meet a dangling pointer.
    void TearDown() override
    {
        PLATFORM_Hooks().placePictureEntity = nullptr;
        prefs = nullptr;
        userPrefs.reset();
        seen = nullptr;
        ExchangeTest::TearDown();
    }
    // Finds the filter by its dynamic type rather than by position, so the order of the catalogue
    // does not matter. Returns null when no entry matches, which callers must check.
    static qozPictureFilterC* pictureFilterOf(qozImportExportDlgC& dialog)
    {
        for (long i = 0; i < dialog.Formats().Count(); ++i)
            if (auto* f = dynamic_cast<qozPictureFilterC*>(static_cast<qozFileFilterC*>(dialog.Formats().Data(i))))
                return f;
        return nullptr;
    }
    // Sets the item first and then sends the selection event by hand, so the filter's handler
    // reads the new item. A failed ASSERT here leaves only this helper; the calling test goes on.
    static void choose(qozPictureFilterC& filter, const char* type)
    {
        ASSERT_NE(filter.TypeList()->SetCurItem(type), 0) << type;
        qozEvent changed(EVT_LIST_SELCHANGE, 0);
        filter.DispatchEvent(qozPictureFilterC::kTypeList, changed);
    }
    // Loads the written file again to measure it. A file that cannot be loaded gives {0, 0}, which
    // fails the size comparison instead of stopping the test.
    static std::pair<int, int> sizeOf(const std::string& path)
    {
        PictClass pict(path.c_str(), false);
        if (pict.invalid != 0) return {0, 0};
        return {pict.width, pict.height};
    }

    static inline CaptureSeen* seen = nullptr;
    // The framework builds a new fixture object for each test, so every test starts with an empty
    // record.
    CaptureSeen capture;
    std::unique_ptr<UserPrefs> userPrefs;
};

TEST_F(PictureFilterTest, EachImageTypeGivesItsFileTypeAndExtension)
{
    qozImportExportDlgC dialog(nullptr, 0, 0, 0);
    qozPictureFilterC* filter = pictureFilterOf(dialog);
    ASSERT_NE(filter, nullptr) << "the catalogue makes the picture filter";
    ASSERT_EQ(filter->Activate(0), 1);
    const struct {
        const char* type;
        short fileType;
        const char* extension;
    } cases[] = {{"BMP", 19, ".bmp"}, {"PNG", 69, ".png"}, {"TIFF", 21, ".tif"}, {"ICO", 83, ".ico"}, {"LWI", 77, ".lwi"}};
    // One filter goes through all the types in turn, so each pass also shows that the previous
    // choice has been replaced.
    for (const auto& c : cases) {
        choose(*filter, c.type);
        EXPECT_EQ(filter->GetFileType(), c.fileType) << c.type;
        EXPECT_STREQ(EXCH_PictureExtension(filter->GetFileType()), c.extension);
    }
    // A file type that is not one of the five image types gets the fallback extension.
    EXPECT_STREQ(EXCH_PictureExtension(67), ".unknown");
}

// The list and the stored file type have to agree after the controls are built again; otherwise
// the user would read one type and get another's extension.
TEST_F(PictureFilterTest, AReactivatedFilterShowsTheTypeThatDecidesTheExtension)
{
    qozImportExportDlgC dialog(nullptr, 0, 0, 0);
    qozPictureFilterC* filter = pictureFilterOf(dialog);
    ASSERT_NE(filter, nullptr);
    filter->Activate(0);
    choose(*filter, "PNG");
    filter->Deactivate();
    filter->Activate(0);
    char shown[32] = {};
    unsigned index = 0;
    ASSERT_NE(filter->TypeList()->GetCurItem(&index, shown, sizeof shown), 0);
    EXPECT_STREQ(shown, "PNG");
    EXPECT_STREQ(EXCH_PictureExtension(filter->GetFileType()), ".png");
}

TEST_F(PictureFilterTest, TheImageIsTheWindowsDrawingAreaAndAnIconIs128Square)
{
    const struct {
        const char* name;
        std::pair<int, int> size;
    } cases[] = {{"shot.png", {800, 600}}, {"shot.ico", {128, 128}}};
    // No type is chosen in either pass, so the file name's extension is the only thing that
    // differs between the two exports.
    for (const auto& c : cases) {
        qozPictureFilterC filter(nullptr, nullptr, "Image");
        FileNameSpec out = specFor(c.name);
        ASSERT_EQ(filter.Export(out), 1) << c.name;
        EXPECT_EQ(sizeOf(pathOf(c.name)), c.size) << c.name;
    }
    // The palettes were hidden for each capture and shown again after it.
    EXPECT_EQ(capture.events,
              (std::vector<std::string>{"palettes", "capture", "palettes", "palettes", "capture", "palettes"}));
}

TEST_F(PictureFilterTest, APlainBackgroundIsWhiteForTheCaptureAndTheUsersComesBackEvenAfterAFailure)
{
    qozColorPrefsGroup& colours = *prefs->colorGroup;
    // Top and bottom colours differ from each other and from white, and gradient and picture are
    // both on, so any setting that is not restored shows up in the comparison.
    colours.SetBackground(RGB8{10, 20, 30}, RGB8{200, 100, 50});
    colours.SetEnableGradient(1);
    colours.SetEnableBgImage(1);
    ASSERT_TRUE(colours.SetBgImageName("sky.png"));
    // A copy by value; a reference would follow the changes made during the export and compare
    // equal to itself.
    const qozColorPrefsGroup::Values before = colours.Current();
    // The second name lies in a folder that the test never creates, so Export returns 0 and the
    // settings must come back on that path too.
    for (const char* name : {"white.png", "no-such-folder/none.png"}) {
        SCOPED_TRACE(name);
        qozPictureFilterC filter(nullptr, nullptr, "Image");
        filter.ignoreBackground = true;
        FileNameSpec out = specFor(name);
        const short written = filter.Export(out);
        EXPECT_EQ(written, std::string(name) == "white.png" ? 1 : 0);
        EXPECT_EQ(capture.backgroundAtCapture, (RGB8{255, 255, 255}));
        EXPECT_EQ(capture.pictureOnAtCapture, 0);
        EXPECT_EQ(colours.Current(), before) << "the user's colours and picture are back";
    }
    PictClass white(pathOf("white.png").c_str(), false);
    ASSERT_EQ(white.invalid, 0);
    ASSERT_NE(white.pixels, nullptr);
    // Four bytes per pixel; the three colour bytes of the first pixel are checked and its alpha is
    // left out.
    const uint8_t* corner = white.pixels.get();
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[1], 255);
    EXPECT_EQ(corner[2], 255);
}

TEST_F(PictureFilterTest, WithoutViewAreaOnlyTheWindowIsLeftZoomedToTheWholeModel)
{
    // Two points, at (9000, 7000) and (9100, 7100), give the model an extent in both directions.
    for (double d : {0.0, 100.0}) {
        Pt3D far(9000 + d, 7000 + d, 0);
        auto* point = new PointClass(far);
        point->Regen();
        thelist->Insert(point);
    }
    // The order matters: the first pass needs a view that does not yet show the points, and the
    // second zooms out to them and leaves the view that way.
    for (bool viewOnly : {true, false}) {
        SCOPED_TRACE(viewOnly);
        const ViewData before = curDrawView->data;
        qozPictureFilterC filter(nullptr, nullptr, "Image");
        filter.viewAreaOnly = viewOnly;
        FileNameSpec out = specFor("view.png");
        ASSERT_EQ(filter.Export(out), 1);
        double wx = 0, wy = 0;
        // Projects the first point into window coordinates; it counts as inside when it falls
        // within the view's window limits, edges included.
        curDrawView->ModToWin(9000.0, 7000.0, 0.0, &wx, &wy);
        const bool inside = wx >= curDrawView->data.sMinX && wx <= curDrawView->data.sMaxX &&
                            wy >= curDrawView->data.sMinY && wy <= curDrawView->data.sMaxY;
        EXPECT_EQ(inside, !viewOnly);
        if (viewOnly) {
            EXPECT_EQ(curDrawView->data.viewMax.x, before.viewMax.x) << "exactly the view";
        }
    }
}

}  // namespace
