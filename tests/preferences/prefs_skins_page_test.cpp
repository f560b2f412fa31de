// The Skins page: the skins offered, a skin chosen and saved, and a skin
// that fails to load saved as "None".
#include "preferences/prefs_skins_page.h"

#include <filesystem>

#include "base/prefs_skins.h"
#include "page_fixture.h"
#include "ui/skin_cache.h"

namespace {

namespace fs = std::filesystem;
using Page = qozSkinPrefsPage;

// Chooses skins on the Skins page, presses OK and checks the preference group, whether a skin is
// in force and what was saved. SetUp puts Test.ini into the skins folder before a test opens the
// page, so that the name is there to be chosen.
class SkinsPageTest : public prefs_pages_test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        skins = skinsFolder();
        fs::create_directories(skins);
        fs::copy_file(KESTRO_TEST_DATA "/skins/Test.ini", skins + "Test.ini");
    }
    std::string skins;
};

TEST_F(SkinsPageTest, ASkinChosenOnThePageIsInForceAndSaved)
{
    open("", "Skins");
    choose(Page::kSkinId, "Test");
    choose(Page::kIconsId, "Modern");
    ok();
    EXPECT_EQ(prefs->skinGroup->curSkinName, "Test");
    EXPECT_TRUE(SKIN_IsSkinEnabled(0));
    EXPECT_EQ(prefs->skinGroup->fallbackIconFolder, "Default");
    EXPECT_EQ(user("Skins", "SkinName"), "Test");
    EXPECT_EQ(user("Skins", "IconsName"), "Modern");
}

TEST_F(SkinsPageTest, ASkinThatFailsToLoadIsSavedAsNone)
{
    // The file exists while the page opens, so its name can be offered, and is gone before OK. The
    // choice is therefore valid but the loading fails.
    testing_support::PrefsHome::write(skins + "Fleeting.ini", "[Main options]\r\n");
    open("", "Skins");
    fs::remove(skins + "Fleeting.ini");
    choose(Page::kSkinId, "Fleeting");
    ok();
    EXPECT_EQ(prefs->skinGroup->curSkinName, "None");
    EXPECT_FALSE(SKIN_IsSkinEnabled(kSkinToolbarColourQuery));
    EXPECT_EQ(user("Skins", "SkinName"), "None");
}

}  // namespace
