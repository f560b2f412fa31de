// The named colour table and its colour file.
#include "entities/core/colour_table.h"

#include <filesystem>
#include <fstream>

#include "entity_test_support.h"

using namespace entity_testing;

namespace {

std::string g_colourFile;

// The fixture supplies the string table that names the fixed colours, and puts back the globals a
// test may change, since they outlive the table it builds.
class ColourTableTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        SS = makeStrings();
        g_colourFile = testing_support::SettingsHome::settingsFile(3);
    }
    void TearDown() override
    {
        // One test points this global at a table on its own stack, which is gone by now.
        rgbTable = nullptr;
        StartNdx = 9;
        EntityTest::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a table reads it.
    void writeColourFile(const std::string& text) { std::ofstream(g_colourFile) << text; }
};

TEST_F(ColourTableTest, FixedColoursPrecedeTheGreyRamp)
{
    RGBTableClass table;
    // This grey is both a fixed colour, at 6, and part of the ramp, at 128. The lower index wins.
    EXPECT_EQ(table.RGBToIndex(128, 128, 128, -1, 0), 6);
    EXPECT_STREQ(table.Entry(6).name, "#552");
    // The last argument is a tolerance: 250 is within 5 of the 255 of pure red.
    EXPECT_EQ(table.RGBToIndex(250, 0, 0, -1, 5), 2);
    EXPECT_EQ(table.RGBToIndex(0, 0, 255, -1, 0), 3);
    EXPECT_STREQ(table.Entry(128).name, "128,128,128");
    // Index 255 holds 254, not 255, since white already has its place at index 1.
    EXPECT_EQ(table.Entry(255).colour, (RGB8{254, 254, 254}));
    EXPECT_EQ(table.Entry(1).colour, (RGB8{255, 255, 255}));
    EXPECT_EQ(table.shownCount, 256);
}

TEST_F(ColourTableTest, DocumentColoursFillFrom256)
{
    RGBTableClass table;
    // An ordinary fourth argument is handed back when the colour is missing; RGB_AddWhenMissing
    // stores the colour instead.
    EXPECT_EQ(table.RGBToIndex(10, 20, 31, -7, 0), -7);
    EXPECT_EQ(table.RGBToIndex(10, 20, 31, RGB_AddWhenMissing, 0), 256);
    EXPECT_STREQ(table.Entry(256).name, "10,20,31");
    EXPECT_EQ(table.RGBToIndex(10, 20, 31, RGB_AddWhenMissing, 0), 256) << "found the second time";
    table.ClearOtherColors();
    EXPECT_EQ(table.RGBToIndex(10, 20, 31, -1, 0), -1);
}

TEST_F(ColourTableTest, AFullTableAddsNothing)
{
    RGBTableClass table;
    // The filling colours all begin with 1, 2, so the colour asked for below can neither be found
    // nor find a free place.
    for (long i = 256; i < RGB_TableSize; ++i) table.SetRGB(i, 1, 2, static_cast<unsigned char>(i - 256), "x");
    EXPECT_EQ(table.RGBToIndex(200, 201, 202, RGB_AddWhenMissing, 0), -1);
}

TEST_F(ColourTableTest, MissingFixedNamesKeepTheTableWhole)
{
    delete SS;
    SS = nullptr;
    // Without the string table the fixed colours keep their places and are named by their
    // components.
    RGBTableClass table;
    EXPECT_STREQ(table.Entry(0).name, "0,0,0");
    EXPECT_EQ(table.RGBToIndex(255, 0, 0, -1, 0), 2);
    EXPECT_EQ(table.RGBToIndex(3, 4, 5, RGB_AddWhenMissing, 0), 256) << "never over a fixed colour";
    EXPECT_EQ(table.Entry(0).colour, RGB8());
}

TEST_F(ColourTableTest, LookupsByIndexAndName)
{
    RGBTableClass table;
    short ok = 0;
    EXPECT_EQ(table.IndexToRGB(4, &ok), (RGB8{0, 255, 0}));
    EXPECT_EQ(ok, 1);
    // A failed lookup gives the same value as black, so only the flag tells the two apart.
    EXPECT_EQ(table.IndexToRGB(512, &ok), RGB8());
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(table.NameToIndex("#549", -1), 4);
    EXPECT_EQ(table.NameToIndex(nullptr, -3), -3);
    EXPECT_EQ(table.NameToRGB("#553", &ok), (RGB8{255, 0, 255}));
    EXPECT_EQ(table.NameToRGB("none", &ok), RGB8());
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(table.SetRGB(600, 1, 1, 1, "x"), 0);
    char name[100];
    std::string longName(120, 'n');
    table.SetRGB(300, 1, 1, 1, longName.c_str());
    // A name of 120 characters is cut to 79.
    EXPECT_EQ(std::string(table.Entry(300).name).size(), 79u);

    // RGBToName is static and finds its table through this global.
    rgbTable = &table;
    EXPECT_STREQ(RGBTableClass::RGBToName((RGB8{255, 0, 0}), name, sizeof name, 0), "#548");
    EXPECT_STREQ(RGBTableClass::RGBToName((RGB8{1, 2, 3}), name, sizeof name, 0), "1,2,3");
    EXPECT_STREQ(RGBTableClass::RGBToName((RGB8{255, 0, 0}), nullptr, 0, 0), "#548");
    // A buffer of 3 holds two characters and the terminator, so the name is cut short.
    EXPECT_STREQ(RGBTableClass::RGBToName((RGB8{255, 0, 0}), name, 3, 0), "#5");
}

TEST_F(ColourTableTest, FormattedComponentsFitOrGiveNothing)
{
    char buf[16];
    EXPECT_STREQ(RGB_FmtStr(1, 22, 255, buf, sizeof buf, "(", ")"), "(1,22,255)");
    EXPECT_STREQ(RGB_FmtStr((RGB8{1, 2, 3}), buf, sizeof buf, nullptr, nullptr), "1,2,3");
    // The text has 11 characters and just fits in 12 with its terminator. One more gives an empty
    // string, not a colour with digits missing.
    EXPECT_STREQ(RGB_FmtStr(100, 100, 100, buf, 12, nullptr, nullptr), "100,100,100");
    EXPECT_STREQ(RGB_FmtStr(100, 100, 100, buf, 12, "x", nullptr), "");
}

TEST_F(ColourTableTest, ColourFileEntriesStartAtNineWithDuplicateNamesMarked)
{
    // Four of the eight lines count, and they fill 9 to 12 without gaps. The comment, the red
    // already in the table, the line with two numbers and the component above 255 take no index.
    writeColourFile(
        "! a comment line\n"
        "255 128   0 Orange\n"
        "  0   0 255 Orange\n"
        "255   0   0 #548\n"
        "12 34\n"
        "300 0 0 Too bright\n"
        "001 002 003 Nearly black\n"
        "7 7 8 3D grey\n");
    RGBTableClass table;
    EXPECT_STREQ(table.Entry(9).name, "Orange");
    EXPECT_EQ(table.Entry(9).colour, (RGB8{255, 128, 0}));
    // The components are added to the second name, so that a lookup by name can tell the two
    // apart.
    EXPECT_STREQ(table.Entry(10).name, "Orange (0,0,255)");
    EXPECT_STREQ(table.Entry(11).name, "Nearly black") << "red under its own name is skipped";
    EXPECT_STREQ(table.Entry(12).name, "3D grey") << "a name may begin with a digit";
    EXPECT_STREQ(table.Entry(13).name, "13,13,13") << "the ramp goes on";
    EXPECT_EQ(StartNdx, 9);

    ASSERT_EQ(table.WriteTableToFile(), 1);
    std::ifstream in(g_colourFile);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "255 128 000 Orange");
    EXPECT_EQ(second, "000 000 255 Orange (0,0,255)");

    // The marked name is now unique in the file, so reading it must not mark it again.
    RGBTableClass again;
    EXPECT_STREQ(again.Entry(10).name, "Orange (0,0,255)") << "a written file reads back the same";
    EXPECT_STREQ(again.Entry(200).name, table.Entry(200).name);
}

TEST_F(ColourTableTest, WithoutAColourFileTheRampStaysAndWritingMakesTheFileInTheSettingsFolder)
{
    ASSERT_FALSE(std::filesystem::exists(g_colourFile));
    RGBTableClass table;
    EXPECT_STREQ(table.Entry(9).name, "9,9,9");
    // A missing file is no failure for the reader.
    EXPECT_EQ(table.ReadTableFromFile(256), 1);
    // Searching backwards from position 0 can match only at the start, so this tests that the path
    // begins with the test's own settings folder.
    EXPECT_EQ(g_colourFile.rfind(m_settingsHome.path() + "/", 0), 0u) << g_colourFile;
    EXPECT_EQ(table.WriteTableToFile(), 1);
    EXPECT_TRUE(std::filesystem::exists(g_colourFile));
}

}  // namespace
