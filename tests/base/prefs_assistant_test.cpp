// The drafting assistant's preferences over a stand-in snap engine: the
// engine is made once and loaded from the files, the angle lists grow with
// what the files and the engine hold, and the policy decides whose settings
// are kept at shutdown.
#include "base/prefs_assistant.h"

#include <string>

#include <gtest/gtest.h>

#include "base/international_strings.h"
#include "support/prefs_fixture.h"

using testing_support::PrefsHome;

namespace {

// The engine is a plain static struct reached through the three upcalls make, read and load. The
// members the upcalls use are static because lambdas without captures have no fixture object to
// work on.
class DraftAsstPrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        strings = testing_support::prefsStrings();
        SS = strings.get();
        // The statics outlive a test, so each one has to start from a blank engine and zero
        // counts.
        engine = SnapEngineSettings{};
        made = loads = 0;
        exists = false;
        PREFS_SnapEngineUpcalls().make = [] {
            // Only a call that finds no engine counts, so "made" tells how many engines were
            // really created.
            if (!exists) ++made;
            exists = true;
            return true;
        };
        PREFS_SnapEngineUpcalls().read = [](SnapEngineSettings& out) {
            // The settings are copied out even when no engine exists; the result alone tells
            // whether they count.
            out = engine;
            return exists;
        };
        PREFS_SnapEngineUpcalls().load = [](const SnapEngineSettings& in) {
            engine = in;
            ++loads;
        };
    }
    void TearDown() override
    {
        // The store is dropped while the upcalls and strings it may use are still in place, and
        // these are reset afterwards.
        PREFS_CleanUp();
        PREFS_SnapEngineUpcalls() = SnapEngineUpcalls{};
        SS = nullptr;
    }
    qozDraftAsstPrefsGroup& group() const { return *prefs->draftAsstGroup; }
    std::string user(const char* key) const { return home.userValue("Drafting Assistant", key); }
    bool userHas(const char* key) const { return home.userHas("Drafting Assistant", key); }
    // The program quits and starts again.
    void restart()
    {
        // The order matters: PREFS_Quitting keeps the engine's state, while PREFS_CleanUp alone
        // would drop it. Clearing "exists" makes PREFS_Init create and load a new engine.
        PREFS_Quitting();
        PREFS_CleanUp();
        exists = false;
        PREFS_Init();
    }

    PrefsHome home;
    std::unique_ptr<InternationalString> strings;
    static inline SnapEngineSettings engine;
    static inline int made = 0, loads = 0;
    static inline bool exists = false;
};

TEST_F(DraftAsstPrefsTest, WithoutFilesTheOneEngineTakesTheCompiledDefaults)
{
    // A value other than the default 12 shows that the load really overwrites the engine.
    engine.hitRadius = 3;  // whatever it held before
    PREFS_Init();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(group().lastActiveSettings);
    EXPECT_TRUE(group().theseSettings);
    EXPECT_EQ(engine.hitRadius, 12);
    EXPECT_EQ(engine.percentPoint, 0);
    const bool on[] = {engine.enable, engine.endPoint, engine.midPoint, engine.intersect, engine.tanPerp,
                       engine.xyzAlign, engine.curveOn, engine.edgeOn, engine.faceOn};
    for (bool kind : on) EXPECT_TRUE(kind);
    EXPECT_FALSE(engine.toGrid);
    EXPECT_FALSE(engine.workPlane);
    EXPECT_FALSE(engine.planeOnly);
    EXPECT_EQ(engine.alignAngles, (std::vector<double>{0, 90}));
    EXPECT_EQ(engine.creationAngles, (std::vector<double>{45, -45}));
}

TEST_F(DraftAsstPrefsTest, AnAngleListEndsAtItsFirstMissingKeyWhateverItsLength)
{
    struct Case {
        const char* what;
        std::string keys;
        std::vector<double> expected;
    };
    std::string twelve;
    std::vector<double> twelveAngles;
    for (int i = 0; i < 12; ++i) {
        char key[48];
        // The key number has two digits, so the lines run from AlignAngle00=0 to AlignAngle11=55.
        std::snprintf(key, sizeof key, "AlignAngle%02d=%d\r\n", i, 5 * i);
        twelve += key;
        twelveAngles.push_back(5 * i);
    }
    const Case cases[] = {
        {"one key", "AlignAngle00=30\r\n", {30}},
        {"twelve keys", twelve, twelveAngles},
        {"a gap ends the list", "AlignAngle00=10\r\nAlignAngle02=20\r\n", {10}},
        {"an empty first key gives the default list", "AlignAngle00=\r\nAlignAngle01=7\r\n", {0, 90}},
    };
    for (const Case& c : cases) {
        // The old store goes before the file is replaced, so that PREFS_Init below reads the new
        // keys.
        PREFS_CleanUp();
        home.writeUser("[Drafting Assistant]\r\n" + c.keys);
        exists = false;
        PREFS_Init();
        EXPECT_EQ(engine.alignAngles, c.expected) << c.what;
    }
}

TEST_F(DraftAsstPrefsTest, TwelveAnglesOfTheEngineAreWrittenAndReadBack)
{
    PREFS_Init();
    // The list is changed in the engine itself, not in the page's values, so it can reach the file
    // only through the quit in restart().
    engine.alignAngles.clear();
    for (int i = 0; i < 12; ++i) engine.alignAngles.push_back(10 + i);
    restart();
    // The angles run from 10 to 21, so the twelfth, key 11, is 21. It is compared as a number
    // because the text may carry decimals.
    EXPECT_DOUBLE_EQ(std::stod(user("AlignAngle11")), 21);
    ASSERT_EQ(engine.alignAngles.size(), 12u);
    EXPECT_EQ(engine.alignAngles[11], 21);
}

TEST_F(DraftAsstPrefsTest, AShorterListEmptiesTheOldKeysAndAnUnchangedOneWritesNothing)
{
    // With LastActiveSettings off, the quit in restart() keeps the page's lists and does not take
    // those of the engine.
    home.writeUser("[Drafting Assistant]\r\nAlignAngle00=1\r\nAlignAngle01=2\r\nAlignAngle02=3\r\n"
                   "AlignAngle03=4\r\nAlignAngle04=5\r\nLastActiveSettings=FALSE\r\n");
    PREFS_Init();
    group().edited.alignAngles = {7, 8, 9};
    group().SaveSettings();
    EXPECT_DOUBLE_EQ(std::stod(user("AlignAngle02")), 9);
    // Surplus keys stay in the file with an empty value. The read stops at the first empty key, so
    // 7, 8, 9 come back without the old 4 and 5.
    EXPECT_TRUE(userHas("AlignAngle03"));
    EXPECT_EQ(user("AlignAngle03"), "");
    EXPECT_EQ(user("AlignAngle04"), "");
    restart();
    EXPECT_EQ(engine.alignAngles, (std::vector<double>{7, 8, 9}));

    // Unchanged, even with every key to be written: the lists are left alone.
    PrefsHome::write(home.userPath(), "[Drafting Assistant]\r\nLastActiveSettings=FALSE\r\n");
    // forceSave makes SaveSettings write keys whose values have not changed, but the angle lists
    // are an exception.
    group().forceSave = 1;
    group().SaveSettings();
    EXPECT_FALSE(userHas("AlignAngle00"));
    EXPECT_FALSE(userHas("CreationAngle00"));
    EXPECT_TRUE(userHas("HitRadius")) << "the other keys are written";
}

TEST_F(DraftAsstPrefsTest, TheLastActiveSettingsAreThoseOfTheEngineAtShutdown)
{
    home.writeUser("[Drafting Assistant]\r\nLastActiveSettings=TRUE\r\nTheseSettings=FALSE\r\n");
    PREFS_Init();
    // Changed from the snap palette meanwhile.
    engine.endPoint = false;
    engine.toGrid = true;
    engine.workPlane = true;
    engine.hitRadius = 20;
    // The engine is read here, so the changes above reach the file although the group's own values
    // were never edited.
    PREFS_Quitting();
    PREFS_CleanUp();
    EXPECT_EQ(user("EndPoint"), "FALSE");
    EXPECT_EQ(user("ToGrid"), "TRUE");
    EXPECT_EQ(user("WorkPlane"), "TRUE");
    EXPECT_EQ(user("HitRadius"), "20");

    // With these settings kept, the page's values stand.
    home.writeUser("[Drafting Assistant]\r\nLastActiveSettings=FALSE\r\nTheseSettings=TRUE\r\n");
    // A new engine is made and loaded. The user file has no MidPoint, so the page holds the
    // default TRUE, and the engine's later FALSE must not replace it.
    exists = false;
    PREFS_Init();
    engine.midPoint = false;
    PREFS_Quitting();
    PREFS_CleanUp();
    EXPECT_EQ(user("MidPoint"), "TRUE");
}

TEST_F(DraftAsstPrefsTest, AStoreDroppedWithoutQuittingWritesNothing)
{
    PREFS_Init();
    engine.endPoint = false;
    PREFS_CleanUp();
    EXPECT_FALSE(userHas("EndPoint")) << "only a quit keeps the engine's state";
}

TEST_F(DraftAsstPrefsTest, ThePercentPointIsKeptAsAPercentage)
{
    home.writeUser("[Drafting Assistant]\r\nPercentPoint=25\r\nHitRadius=300\r\n");
    PREFS_Init();
    // The file holds a percentage and the engine a fraction: 25 becomes 0.25.
    EXPECT_DOUBLE_EQ(engine.percentPoint, 0.25);
    // The expected value is 300 - 256 = 44, the low eight bits; larger radii wrap round and are
    // not limited to 255.
    EXPECT_EQ(engine.hitRadius, 300 % 256) << "held in eight bits";
}

}  // namespace
