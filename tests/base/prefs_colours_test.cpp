// The colour preferences: their defaults, the read of "Colors", the one
// limit of the picture's name, which picture kinds load, the gradient's rows
// and the background picture loaded through the picture slots.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/prefs.h"
#include "base/upcalls.h"
#include "support/log_capture.h"
#include "support/prefs_fixture.h"

using testing_support::PrefsHome;

// The picture type is defined at global scope, outside the unnamed namespace, so that it is the
// type the picture slots hand around. The path is all a test needs to keep.
class PictClass {
public:
    std::string path;
};

namespace {

// Holds a temporary home, the strings and a record of the pictures asked for. The picture slots
// stay empty unless a test calls installPictureLoader().
class ColourPrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        strings = testing_support::prefsStrings();
        SS = strings.get();
        loads.clear();
    }
    void TearDown() override
    {
        // The store goes first, while deletePicture is still set for a picture it may hold.
        PREFS_CleanUp();
        PREFS_Upcalls() = PrefsUpcalls();
        BASE_Upcalls().loadPicture = nullptr;
        SS = nullptr;
    }
    // The picture slots of a test double: every load of an existing file
    // succeeds.
    static void installPictureLoader()
    {
        PREFS_Upcalls().newPicture = [] { return new PictClass; };
        PREFS_Upcalls().deletePicture = [](PictClass* p) { delete p; };
        BASE_Upcalls().loadPicture = [](const char* path, short, short, PictClass* p) {
            // The path is noted before the file is looked for, so "loads" also holds attempts that
            // fail.
            loads.push_back(path);
            p->path = path;
            return std::filesystem::exists(path);
        };
    }
    void writePicture(const std::string& name) const
    {
        // Pictures are found by bare name in this one folder under the application's folder.
        PrefsHome::write(home.file("app/PhotoRender/Textures/RT_BG/" + name), "picture");
    }

    PrefsHome home;
    std::unique_ptr<InternationalString> strings;
    static inline std::vector<std::string> loads;
};

TEST_F(ColourPrefsTest, WithoutFilesTheCompiledDefaultsStand)
{
    PREFS_Init();
    const qozColorPrefsGroup& g = *prefs->colorGroup;
    EXPECT_EQ(g.GetForeground(), (RGB8{0, 0, 0}));
    EXPECT_EQ(g.GetBackground(), (RGB8{255, 255, 255}));
    EXPECT_EQ(g.Current().background2, (RGB8{0, 64, 128}));
    EXPECT_EQ(g.IsGradientEnabled(), 1);
    EXPECT_EQ(g.GetEnableBgImage(), 0);
    EXPECT_EQ(g.GetBgImageName(), "");
}

TEST_F(ColourPrefsTest, ColoursComeFromTheUserFileElseTheFactoryFileAndThePictureFromTheUserFileAlone)
{
    home.writeFactory("[Colors]\r\nForeground=11,12,13\r\nBackground=9,9,9\r\nEnable_Gradient=FALSE\r\n"
                      "Enable Background Image=TRUE\r\nBackground Image=factory.png\r\n");
    // The user file holds just the background, so each other value shows where a missing key is
    // taken from: the foreground and the gradient flag from the factory file, the picture from
    // nowhere.
    home.writeUser("[Colors]\r\nBackground=4,5,6\r\n");
    PREFS_Init();
    const qozColorPrefsGroup& g = *prefs->colorGroup;
    EXPECT_EQ(g.GetForeground(), (RGB8{11, 12, 13})) << "the factory file fills in";
    EXPECT_EQ(g.GetBackground(), (RGB8{4, 5, 6})) << "the user file wins";
    EXPECT_EQ(g.IsGradientEnabled(), 0);
    EXPECT_EQ(g.GetEnableBgImage(), 0) << "the picture is the user's alone";
    EXPECT_EQ(g.GetBgImageName(), "");
}

TEST_F(ColourPrefsTest, APictureNameOfThePagesLengthSurvivesARestart)
{
    // 35 letters and the 4 of ".png" make 39, exactly the limit, so one more letter must be
    // refused.
    const std::string name = std::string(35, 'p') + ".png";
    ASSERT_EQ(name.size(), qozColorPrefsGroup::kPictureNameMax);
    PREFS_Init();
    ASSERT_TRUE(prefs->colorGroup->SetBgImageName(name));
    // A refused name leaves the accepted one in place, and that one is saved below.
    EXPECT_FALSE(prefs->colorGroup->SetBgImageName(name + "x")) << "longer than the page allows";
    prefs->colorGroup->SetEnableBgImage(1);
    prefs->colorGroup->SaveSettings();
    PREFS_CleanUp();
    // IniFile keeps a copy of a file it has read. Forgetting it makes the next start read what is
    // really on the disk.
    IniFile::ForgetCopy(home.userPath());
    PREFS_Init();
    EXPECT_EQ(prefs->colorGroup->GetBgImageName(), name);
    EXPECT_EQ(prefs->colorGroup->GetEnableBgImage(), 1);
}

TEST_F(ColourPrefsTest, APictureNameThatLeavesItsFolderIsRefusedWithALogLine)
{
    installPictureLoader();
    // The picture is switched on, so the refused name is what keeps it from loading.
    home.writeUser("[Colors]\r\nEnable Background Image=TRUE\r\nBackground Image=../x.png\r\n");
    // The capture starts before PREFS_Init because the name is already checked during the read.
    testing_support::LogCapture log;
    PREFS_Init();
    EXPECT_EQ(prefs->colorGroup->GetBgImageName(), "");
    EXPECT_EQ(prefs->colorGroup->ReadBackgroundImage(), 0);
    EXPECT_TRUE(loads.empty()) << "nothing loaded";
    EXPECT_NE(log.all().find("../x.png"), std::string::npos) << log.all();
    // The setter applies the same rule as the read: neither a separator nor a parent folder is
    // accepted.
    EXPECT_FALSE(prefs->colorGroup->SetBgImageName("a/b.png"));
    EXPECT_FALSE(prefs->colorGroup->SetBgImageName(".."));
}

TEST_F(ColourPrefsTest, OnlyThePictureKindsTheLoaderReadsAreSupported)
{
    // The whole extension must match, in any letter case: "jp" and "pngx" fail. A name without a
    // dot is taken as the extension itself, so "png" passes, while "a." has an empty one and
    // fails.
    const struct {
        const char* name;
        bool supported;
    } cases[] = {{"a.JPEG2000", true}, {"a.png", true}, {"b.jpg", true}, {"c.targa", true}, {"d.TIFF", true},
                 {"a.jp", false},      {"a.pcx", false}, {"a.pngx", false}, {"png", true}, {"a.", false}};
    for (const auto& c : cases) EXPECT_EQ(CheckExtensionSupported(c.name), c.supported) << c.name;
}

TEST_F(ColourPrefsTest, AGradientOf128RowsStartsAtTheTopColourAndEndsOneStepShortOfTheBottom)
{
    const RGB8 top{255, 0, 128}, bottom{0, 255, 0};
    EXPECT_EQ(PREFS_GradientRow(0, 128, top, bottom), top);
    const RGB8 last = PREFS_GradientRow(127, 128, top, bottom);
    // At row 127 of 128 red has 255 - 253 and a fraction left, cut to 1; green has reached 32385 /
    // 128, cut to 253; blue is 128 - 127 = 1. The pure bottom colour would need row 128, which is
    // not drawn.
    EXPECT_EQ(last, (RGB8{uint8_t(255 / 128), uint8_t(127 * 255 / 128), uint8_t(128 / 128)}));
    EXPECT_NE(last, bottom);
}

TEST_F(ColourPrefsTest, APngAndAJpegLoadAndAPcxIsStoredButNeverLoaded)
{
    installPictureLoader();
    writePicture("sky.png");
    writePicture("sea.jpg");
    writePicture("old.pcx");
    PREFS_Init();
    qozColorPrefsGroup& g = *prefs->colorGroup;
    const struct {
        const char* name;
        bool loaded;
    } cases[] = {{"sky.png", true}, {"sea.jpg", true}, {"old.pcx", false}};
    // Each name is accepted and stored, whatever its kind; the kind matters when the picture is
    // wanted. A supported one is loaded once for the save and the getter together, the pcx not at
    // all.
    for (const auto& c : cases) {
        loads.clear();
        ASSERT_TRUE(g.SetBgImageName(c.name));
        g.SetEnableBgImage(1);
        g.SaveSettings();
        EXPECT_EQ(home.userValue("Colors", "Background Image"), c.name) << "the name is stored";
        EXPECT_EQ(g.GetBackgroundImage() != nullptr, c.loaded) << c.name;
        EXPECT_EQ(loads.size(), c.loaded ? 1u : 0u) << c.name;
    }
}

TEST_F(ColourPrefsTest, OneColourKeepsTheGradientFlagAndASaveWithoutChangesWritesNothing)
{
    home.writeUser("[Colors]\r\nPrefsGroupVersion=1.0.0\r\n");
    int changed = 0;
    // A lambda without captures can use a static local, so the count on the stack is reached
    // through this pointer.
    static int* counter;
    counter = &changed;
    PREFS_Upcalls().backgroundChanged = [] { ++*counter; };
    PREFS_Init();
    qozColorPrefsGroup& g = *prefs->colorGroup;
    // One colour is stored as both top and bottom. The gradient flag stays on, but both ends are
    // now equal.
    g.SetBackground(RGB8{7, 8, 9});
    EXPECT_EQ(g.IsGradientEnabled(), 1);
    RGB8 top, bottom;
    g.GetBackground(top, bottom);
    EXPECT_EQ(top, bottom);
    // These are the compiled defaults again, so the save finds no difference from what was read
    // and writes no key.
    g.SetBackground(RGB8{255, 255, 255}, RGB8{0, 64, 128});
    g.SaveSettings();
    EXPECT_FALSE(home.userHas("Colors", "Background"));
    EXPECT_EQ(changed, 0);
    // Unlike the group's SetBackground, this call reports the change at once, without a save.
    PREFS_SetBackGround(RGB8{10, 20, 30});
    EXPECT_EQ(changed, 1) << "a document's background redraws the window";
    EXPECT_EQ(PREFS_Background(), (RGB8{10, 20, 30}));
}

}  // namespace
