// The display preferences' file: the category keys, the read of the two
// files, the save policy and the section-plane transparency applied on read.
#include <string>

#include <gtest/gtest.h>

#include "base/prefs.h"
#include "support/prefs_fixture.h"

using testing_support::PrefsHome;

namespace {

// The upcall notes the last transparency handed to the view. It is static because the lambda has
// no captures, and -1 means that no call has come yet.
class DisplayPrefsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        strings = testing_support::prefsStrings();
        SS = strings.get();
        applied = -1;
        PREFS_Upcalls().setSPTransparency = [](double percent) { applied = percent; };
    }
    void TearDown() override
    {
        PREFS_CleanUp();
        PREFS_Upcalls() = PrefsUpcalls();
        SS = nullptr;
    }

    PrefsHome home;
    std::unique_ptr<InternationalString> strings;
    static inline double applied = -1;
};

TEST_F(DisplayPrefsFileTest, KeysArePrefixedByTheirCategoryAndOthersKeepTheirName)
{
    EXPECT_EQ(qozDisplayPrefsGroup::MakeEntry(qozDisplayPrefsGroup::Solid, "EdgeMode"), "Solid_EdgeMode");
    EXPECT_EQ(qozDisplayPrefsGroup::MakeEntry(qozDisplayPrefsGroup::Curve, "IsoU"), "Curve_IsoU");
    // 3 is none of the three categories, so the name gets no prefix; a null name gives an empty
    // key.
    EXPECT_EQ(qozDisplayPrefsGroup::MakeEntry(3, "IsoU"), "IsoU");
    EXPECT_EQ(qozDisplayPrefsGroup::MakeEntry(0, nullptr), "");
    // A long name is never cut or written past anything.
    const std::string longName(300, 'k');
    EXPECT_EQ(qozDisplayPrefsGroup::MakeEntry(1, longName.c_str()), "Surface_" + longName);
}

TEST_F(DisplayPrefsFileTest, WithoutFilesEveryValueIsItsCompiledDefaultAndTheTransparencyIs75)
{
    PREFS_Init();
    const qozDisplayPrefsGroup& g = *prefs->displayGroup;
    EXPECT_EQ(g.saved.sectionPlaneTransparency, 75.0);
    // The value has to reach the view as well as the store, so both are checked.
    EXPECT_EQ(applied, 75.0) << "restoring applies the section-plane transparency";
    for (const auto& r : g.saved.records) {
        EXPECT_EQ(r.resolution, 2);
        EXPECT_EQ(r.silhouette, 2);
        EXPECT_EQ(r.edgeMode, 3);
        EXPECT_EQ(r.edgeColor, (RGB8{255, 255, 255}));
    }
}

TEST_F(DisplayPrefsFileTest, TheShippedFactoryFileGivesTheTransparencyOfThePage)
{
    home.writeFactory(PrefsHome::text(KESTRO_SHIPPED_FACTORY_PREFS));
    PREFS_Init();
    // 50 instead of the compiled 75 shows that the factory file was read and wins over the
    // default.
    EXPECT_EQ(prefs->displayGroup->saved.sectionPlaneTransparency, 50.0);
    EXPECT_EQ(applied, 50.0);
}

TEST_F(DisplayPrefsFileTest, ValuesReadFromTheFilesReachTheGetters)
{
    // Solid_IsoU stands in both files, so the read has to prefer the user's 6 to the factory's 4.
    // The other keys stand in one file each and are taken from there.
    home.writeFactory("[Display]\r\nCurve_Resolution=0\r\nSolid_EdgeColor=11,12,13\r\nSolid_IsoU=4\r\n");
    home.writeUser("[Display]\r\nSolid_IsoU=6\r\nSolid_EdgeMode=5\r\nSurface_TransparentByDefault=TRUE\r\n");
    PREFS_Init();
    const qozDisplayPrefsGroup& g = *prefs->displayGroup;
    // The getters take an entity type, not a category: here 1 leads to the Curve record, 4 to
    // Solid and 15 to Surface.
    EXPECT_EQ(g.GetETypeResolution(1), 0) << "a resolution of 0 is kept as read";
    EXPECT_EQ(g.GetETypeIsoU(4), 6);
    EXPECT_TRUE(g.GetTransparentByDefault(15));
    RGB8 colour{9, 9, 9};
    // The result 1 says that a rule applied, even when that rule is to keep the colour passed in.
    EXPECT_EQ(g.GetEdgeColor(4, 2, RGB8{}, RGB8{}, colour), 1);
    EXPECT_EQ(colour, (RGB8{9, 9, 9})) << "edge mode 5 leaves the colour as passed";
    // The colour from the file is held in the record although edge mode 5 does not use it.
    EXPECT_EQ(g.saved.records[qozDisplayPrefsGroup::Solid].edgeColor, (RGB8{11, 12, 13}));
}

TEST_F(DisplayPrefsFileTest, ASaveWithoutChangesWritesNoKeyAndAForcedSaveWritesAll22)
{
    home.writeUser("[Display]\r\nPrefsGroupVersion=1.0.0\r\n");
    PREFS_Init();
    qozDisplayPrefsGroup& g = *prefs->displayGroup;
    g.SaveSettings();
    EXPECT_FALSE(home.userHas("Display", "Solid_EdgeMode"));
    EXPECT_FALSE(home.userHas("Display", "SPTransparency"));
    // Changes go into "edited". SaveSettings writes the keys that differ and carries them over to
    // "saved", which the getters read, so a new value shows up after the save and not before.
    g.edited.records[qozDisplayPrefsGroup::Surface].isoV = 7;
    g.SaveSettings();
    EXPECT_EQ(home.userValue("Display", "Surface_IsoV"), "7");
    EXPECT_EQ(g.GetETypeIsoV(15), 7) << "the getters read what was saved";
    EXPECT_FALSE(home.userHas("Display", "Surface_IsoU"));
    g.forceSave = 1;
    g.SaveSettings();
    // Three categories with seven names each make 21 keys, and the transparency, which has no
    // category, is the 22nd.
    int keys = home.userHas("Display", "SPTransparency") ? 1 : 0;
    for (const char* prefix : {"Curve", "Surface", "Solid"})
        for (const char* name :
             {"Resolution", "IsoU", "IsoV", "Silhouette", "EdgeColor", "EdgeMode", "TransparentByDefault"})
            keys += home.userHas("Display", (std::string(prefix) + "_" + name).c_str()) ? 1 : 0;
    EXPECT_EQ(keys, 22);
}


TEST_F(DisplayPrefsFileTest, EdgeColoursFollowTheRenderModeTheRecordAndItsEdgeMode)
{
    PREFS_Init();
    qozDisplayPrefsGroup& g = *prefs->displayGroup;
    const RGB8 fore{1, 1, 1}, back{2, 2, 2}, own{3, 3, 3}, edge{4, 4, 4};
    // In the modes that draw edges as lines every type keeps its own colour.
    for (short mode : {1, 7, 8, 12})
        for (short type : {0, 1, 3, 4, 9, 13, 15, 17, 18}) {
            RGB8 c = own;
            EXPECT_EQ(g.GetEdgeColor(type, mode, fore, back, c), 1) << mode << " " << type;
            EXPECT_EQ(c, own);
        }
    // In render mode 2 the record decides: edge mode 0 takes the foreground, 1 the background and
    // 3 the record's own edge colour, while 2 and 5 leave the colour passed in. The five colours
    // differ, so a mix-up cannot go unnoticed.
    const struct {
        uint8_t edgeMode;
        RGB8 expected;
    } modes[] = {{0, fore}, {1, back}, {2, own}, {3, edge}, {5, own}};
    for (const auto& m : modes)
        for (short type : {4, 3, 15}) {
            // Type 4 reads the Solid record, types 3 and 15 the Surface record. "saved" is changed
            // directly because the getters read it, so no save is needed.
            auto& record = g.saved.records[type == 4 ? qozDisplayPrefsGroup::Solid : qozDisplayPrefsGroup::Surface];
            record.edgeMode = m.edgeMode;
            record.edgeColor = edge;
            RGB8 c = own;
            EXPECT_EQ(g.GetEdgeColor(type, 2, fore, back, c), 1) << type;
            EXPECT_EQ(c, m.expected) << "type " << type << " edge mode " << int(m.edgeMode);
        }
    RGB8 c = own;
    // The result 0 tells the caller that nothing was decided, and the colour stays as it was.
    EXPECT_EQ(g.GetEdgeColor(9, 2, fore, back, c), 0) << "no rule for a line";
    EXPECT_EQ(c, own);
}

}  // namespace
