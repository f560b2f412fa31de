/*
 * Checks the font table, the lookup of font numbers, the conversion of text to contours and the
 * way family numbers outlast a restart. FontsTest fills gFontTable before each test and gives its
 * tests one array of contour entries, which TearDown releases, so a test may stop at a failed
 * assertion without cleaning up. The restart test runs on the platform fixture instead, because it
 * closes and starts the whole platform and compares the table and the numbers file across the
 * restarts. Tests that replace the allocator reset it before they assert anything.
 */
#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "host/fonts.h"
#include "host/port.h"
#include "base/safe_memory.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "platform/platform_fixture.h"
#include "support/temp_home.h"

namespace {

class FontsTest : public ::testing::Test {
protected:
    // The temporary home is a member, so it is constructed before SetUp runs and destroyed after
    // TearDown.
    void SetUp() override { SYS_InitFonts(); }
    testing_support::TempHome home; // the font numbers file goes here
    // The count must match the size of the array. Entries that a test never filled are passed too,
    // so a fresh entry must be in a state that can be freed.
    void TearDown() override { SYS_FreeCharContours(out, 8); }
    TextData helvetica() const
    {
        TextData style;
        style.font = SYS_GetTrueTypeFont();
        return style;
    }
    CharContours out[8];
};

TEST_F(FontsTest, TableListsSystemPlotterThenOutlineFontsBeforeBitmapFonts)
{
    // An assertion that stops the test, because the lines below index the table directly.
    ASSERT_GE(gFontTable.Count(), 3);
    EXPECT_EQ(gFontTable[0].number, host::kSystemFontNumber);
    EXPECT_EQ(gFontTable[0].outline, 0);
    EXPECT_STREQ(gFontTable[1].name, "Plotter");
    EXPECT_EQ(gFontTable[1].number, 32000);
    bool seenBitmap = false;
    // The first two entries have fixed places; the ordering rules apply from index 2 on.
    for (long i = 2; i < gFontTable.Count(); ++i) {
        const FontTableData& entry = gFontTable[i];
        // The mark is two characters long, so in "<OHelvetica" the family name starts at index 2
        // and in a bitmap entry at index 0.
        const bool prefixed = std::strncmp(entry.name, "<O", 2) == 0;
        EXPECT_EQ(prefixed, entry.outline == 1) << entry.name;
        EXPECT_NE(entry.name[prefixed ? 2 : 0], '.') << entry.name;
        EXPECT_NE(std::strncmp(entry.name, "ZZZ", 3), 0) << entry.name;
        if (!entry.outline) {
            seenBitmap = true;
        } else {
            EXPECT_FALSE(seenBitmap) << "outline font after a bitmap font: " << entry.name;
        }
        // Names are sorted within a run of one kind. The check skips the first entry, which
        // follows the plotter, and the change from outline to bitmap, where the alphabet starts
        // again.
        if (i > 2 && gFontTable[i - 1].outline == entry.outline) {
            EXPECT_LT(std::strcmp(gFontTable[i - 1].name, entry.name), 0) << "sorted by name";
        }
        for (long k = 2; k < i; ++k)
            EXPECT_NE(gFontTable[k].number, entry.number) << "each number once";
    }
    EXPECT_EQ(gPromptFont, host::kGenevaFontNumber);
}

TEST_F(FontsTest, FontNumbersComeFromThePlatformThenFromTheTable)
{
    EXPECT_EQ(SYS_GetFontNumber("Helvetica"), host::kHelveticaFontNumber);
    EXPECT_EQ(SYS_GetTrueTypeFont(), host::kHelveticaFontNumber);
    // Only the table knows "<OHelvetica"; a part of it finds the last entry holding it.
    EXPECT_EQ(SYS_GetFontNumber("<OHelvetica"), host::kHelveticaFontNumber);
    EXPECT_EQ(SYS_GetFontNumber("Plott"), 32000);
    // Zero is the answer for a name found nowhere as well as for a null pointer.
    EXPECT_EQ(SYS_GetFontNumber("No Such Family At All"), 0);
    EXPECT_EQ(SYS_GetFontNumber(nullptr), 0);
}

TEST_F(FontsTest, LetterOGivesAnOuterThenAnInnerContour)
{
    // With index -1 the characters fill the array in order from entry 0. The cast is needed for
    // the plain char* parameter; the conversion must not write to the text, which is a literal.
    ASSERT_TRUE(SYS_TextToBezier(const_cast<char*>("O"), helvetica(), out, -1));
    ASSERT_EQ(out[0].contourCount, 2);
    EXPECT_EQ(out[0].contours[0].inner, 0);
    EXPECT_EQ(out[0].contours[1].inner, 1);
    for (int k = 0; k < 2; ++k) {
        const ContourRecord& c = out[0].contours[k];
        ASSERT_GT(c.pointCount, 4);
        for (int i = 0; i < c.pointCount; ++i) {
            // The cast to long drops any fraction, so the two sides are equal just for whole
            // coordinates.
            EXPECT_EQ(c.points[i].x, static_cast<float>(static_cast<long>(c.points[i].x))) << "whole numbers";
            EXPECT_GE(c.points[i].y, -5) << "y grows upwards from the baseline";
            EXPECT_EQ(c.points[i].z, 0);
        }
        EXPECT_EQ(c.flags[0], 1) << "a contour starts on the curve";
    }
    EXPECT_GT(gCurFontSize, 0);
    EXPECT_EQ(gCurFontSize, 120);
}

TEST_F(FontsTest, SpaceGivesNoContourAndTheNextLetterItsOffset)
{
    // A character without an outline still uses up an entry, so the A lands in entry 1.
    ASSERT_TRUE(SYS_TextToBezier(const_cast<char*>(" A"), helvetica(), out, -1));
    EXPECT_EQ(out[0].contourCount, 0);
    ASSERT_GT(out[1].contourCount, 0);
    float minX = 1e9f;
    for (int i = 0; i < out[1].contours[0].pointCount; ++i)
        minX = std::min(minX, out[1].contours[0].points[i].x);
    EXPECT_GT(minX, 20) << "A sits after the space's advance";
}

TEST_F(FontsTest, IndexFormFillsOnlyThatEntryNearXZero)
{
    // Index 3 sends the single character to that entry, and its x starts from zero again instead
    // of following a pen advance.
    ASSERT_TRUE(SYS_TextToBezier(const_cast<char*>("A"), helvetica(), out, 3));
    EXPECT_EQ(out[0].contourCount, 0);
    EXPECT_EQ(out[0].contours, nullptr);
    ASSERT_GT(out[3].contourCount, 0);
    float minX = 1e9f;
    for (int k = 0; k < out[3].contourCount; ++k)
        for (int i = 0; i < out[3].contours[k].pointCount; ++i)
            minX = std::min(minX, out[3].contours[k].points[i].x);
    EXPECT_GE(minX, -2);
    EXPECT_LT(minX, 10);
}

TEST_F(FontsTest, InnerFirstContoursAreSwappedWithTheFirstOuterOne)
{
    ASSERT_TRUE(InitNewChar(out, 0));
    // InitNewChar has already given the entry a block, which must be freed before the test puts
    // its own array there.
    SafeFree(reinterpret_cast<long*>(out[0].contours));
    out[0].contours = static_cast<ContourRecord*>(SafeMalloc(3 * sizeof(ContourRecord), 1));
    for (int k = 0; k < 3; ++k)
        out[0].contours[k] = ContourRecord{};
    out[0].contourCount = 2;
    out[0].contours[0].inner = 1;
    // The counts 7 and 9 are labels that tell the two records apart after the swap; no points are
    // stored for them.
    out[0].contours[0].pointCount = 7;
    out[0].contours[1].pointCount = 9;
    SwapInsideContours(out, 0);
    EXPECT_EQ(out[0].contours[0].inner, 0);
    EXPECT_EQ(out[0].contours[0].pointCount, 9);
    EXPECT_EQ(out[0].contours[1].inner, 1);
    out[0].contours[0].inner = 1;
    SwapInsideContours(out, 0); // all inner: nothing changes
    EXPECT_EQ(out[0].contours[0].pointCount, 9);
}

TEST_F(FontsTest, ShortMemoryFailsTheConversionAndKeepsWhatWasBuilt)
{
    // Each character takes one block: the first is built, the second fails.
    static int allowed = 0;
    // The lambdas capture nothing, so the counter has to be static, and it is set here again in
    // case the test is repeated in one process.
    allowed = 1;
    // Allocating and growing draw on the same allowance: the first request finds 1 and succeeds,
    // the next finds 0 and gets null.
    SafeSetAllocator({[](std::size_t size) { return allowed-- > 0 ? std::malloc(size) : nullptr; },
                      [](void* block, std::size_t size) { return allowed-- > 0 ? std::realloc(block, size) : nullptr; }});
    const bool done = SYS_TextToBezier(const_cast<char*>("OO"), helvetica(), out, -1);
    SafeSetAllocator({});
    EXPECT_FALSE(done);
    // TearDown frees what was built; the sanitizer build checks that nothing leaks.
}

// A text's regeneration builds its outlines anew each time: each character
// takes one block for its records, points and flags, and freeing releases
// it whole.
TEST_F(FontsTest, EachCharacterOfAnOutlineTextTakesOneBlock)
{
    static int blocks = 0;
    blocks = 0;
    // Growing a block counts as well, so a character that was built and then enlarged would push
    // the total above three.
    SafeSetAllocator({[](std::size_t size) { return ++blocks, std::malloc(size); },
                      [](void* block, std::size_t size) { return ++blocks, std::realloc(block, size); }});
    const bool done = SYS_TextToBezier(const_cast<char*>("OB8"), helvetica(), out, -1);
    SafeSetAllocator({});
    ASSERT_TRUE(done);
    EXPECT_EQ(blocks, 3);
    // An O has one outer contour and one hole; B and 8 have two holes, which makes three.
    EXPECT_EQ(out[0].contourCount, 2);
    EXPECT_EQ(out[1].contourCount, 3);
    EXPECT_EQ(out[2].contourCount, 3);
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < out[c].contourCount; ++k) EXPECT_GT(out[c].contours[k].pointCount, 2) << c << " " << k;
}

TEST_F(FontsTest, CurrentFontInfoReadsTheCurrentPort)
{
    auto port = host::Port::create(50, 50);
    port->setTextFont(host::kGenevaFontNumber);
    port->setTextSize(24);
    DRAW_SetCurrentPort(port.get());
    short ascent = 0, descent = 0;
    SYS_CurFontInfo(&ascent, &descent);
    EXPECT_GT(ascent, 10);
    EXPECT_GT(descent, 0);
    // The port dies with this test, so it must not stay the current one.
    DRAW_SetCurrentPort(nullptr);
}

// The family numbers of the installed fonts, by name, as the table has them.
std::map<std::string, short> tableNumbers()
{
    std::map<std::string, short> numbers;
    // Starts after the two fixed entries. Outline families keep their "<O" in the key.
    for (long i = 2; i < gFontTable.Count(); ++i)
        numbers[gFontTable[i].name] = gFontTable[i].number;
    return numbers;
}

class FontNumbersTest : public kestro_test::PlatformTest {};

TEST_F(FontNumbersTest, NumbersSurviveARestartThroughTheUserSettingsFolder)
{
    // The fixture started the platform as the program does, with HOME and
    // XDG_DATA_HOME in a folder of the test's own.
    const std::string file = userFolder.file(".local/share/kestro/Environ/FontNumbers.txt");
    EXPECT_EQ(SYS_FontNumbersPath(), file);
    const std::string kept = testing_support::readFile(file);
    ASSERT_FALSE(kept.empty()) << "no font numbers in " << file;
    const std::map<std::string, short> first = tableNumbers();
    // A family of the file's first line has the number written there.
    const std::string line = kept.substr(0, kept.find('\n'));
    // A line has the form number=name, so "31000=Name" splits into 31000 and Name.
    const std::string name = line.substr(line.find('=') + 1);
    const short number = static_cast<short>(std::stoi(line.substr(0, line.find('='))));
    EXPECT_EQ(SYS_GetFontNumber(name.c_str()), number) << line;

    // Closing first makes the next start build the table again, with the file as the link between
    // the two runs.
    SYS_CloseUniverse();
    SYS_InitUniverse(0);
    EXPECT_EQ(tableNumbers(), first);
    EXPECT_EQ(testing_support::readFile(file), kept) << "nothing new to write";

    // The numbers do come from the file: one moved by hand moves the family.
    {
        // Truncating leaves this one line in the file, and the inner block closes the stream so
        // that the text is written before the restart reads it.
        std::ofstream moved(file, std::ios::trunc);
        moved << "31000=" << name << "\n";
    }
    SYS_CloseUniverse();
    SYS_InitUniverse(0);
    EXPECT_EQ(SYS_GetFontNumber(name.c_str()), 31000);
    EXPECT_NE(testing_support::readFile(file).find("31000=" + name), std::string::npos);
}

} // namespace
