// The line pattern table, its pattern file and its document record.
#include "entities/core/line_patterns.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "entity_test_support.h"
#include "support/log_capture.h"

using namespace entity_testing;

namespace {

std::string g_patternFile;

class LinePatternTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        std::vector<std::string> texts(5000);
        texts[4152 - 1] = "Solid";
        texts[4153 - 1] = "Dashed";
        texts[4154 - 1] = "Phantom";
        texts[4155 - 1] = "Hidden";
        SS = new InternationalString(texts);
        g_patternFile = testing_support::SettingsHome::settingsFile(28);
        writePatternFile(
            ";; the program's own patterns\n"
            "*Dashed,__ __ __ __ __\n"
            "A,0.5,-0.25\n"
            "*Hidden;_ _ _ _ _ _ _\n"
            "A, 0.25, -0.125\n"
            "*DashDot,__ . __ . __\n"
            "A,0.5,-0.25,0,-0.25\n"
            "*Dashed,duplicate\n"
            "A,1,-1\n"
            "*Long,_______ _______\n"
            "A,1,-1,1,-1,1,-1,1,-1,1,-1,1,-1\n");
        LFM_InitTable();
    }
    void TearDown() override
    {
        LFM_CleanUp();
        EntityTest::TearDown();
    }
    void writePatternFile(const std::string& text) { std::ofstream(g_patternFile) << text; }
};

TEST_F(LinePatternTest, PatternFileLoadsAfterTheSolidLine)
{
    // Head lines name the pattern after the "*" that the file puts first.
    char name[32], description[32];
    ASSERT_EQ(LFM_GetTableSize(), 5);
    ASSERT_EQ(LFM_GetInfo(0, name, description), 1);
    EXPECT_STREQ(name, "Solid");
    EXPECT_STREQ(description, "__________________") << "18 characters of the picture";
    LFM_GetInfo(1, name, description);
    EXPECT_STREQ(name, "*Dashed");
    double out[10];
    LFM_GetParams(1, 2.0, out);
    EXPECT_EQ(out[0], 2);
    EXPECT_DOUBLE_EQ(out[1], 1.0);
    EXPECT_DOUBLE_EQ(out[2], -0.5);
    LFM_GetParams(4, 1.0, out);
    EXPECT_EQ(out[0], 9) << "at most nine dashes";
    LFM_GetParams(200, 2.0, out);
    EXPECT_EQ(out[0], 0) << "an unknown id answers the solid line";
    EXPECT_EQ(LFM_GetInfo(5, name, description), 0);
}

TEST_F(LinePatternTest, FindingByNameIsAPrefixMatch)
{
    EXPECT_EQ(LFM_FindFontId("*Dash"), 1);
    EXPECT_EQ(LFM_FindFontId("*DashD"), 3);
    EXPECT_EQ(LFM_FindFontId(""), -1);
    EXPECT_EQ(LFM_FindFontId("none"), -1);
    EXPECT_EQ(LFM_Dashed_ID, -1) << "the file's names start with *";
    char name[32];
    EXPECT_EQ(LFM_FindFontName(3, name), 1);
    EXPECT_STREQ(name, "*DashDot");
    EXPECT_EQ(LFM_FindFontName(-1, name), 0);
    EXPECT_EQ(LFM_FindFontName(9, name), 0);
}

TEST_F(LinePatternTest, AddingRefusesEmptyDuplicateAndOverflowingPatterns)
{
    const double values[] = {1, -1};
    EXPECT_EQ(LFM_AddFont("New", "", 0, values), 0);
    EXPECT_EQ(LFM_AddFont("*Dashed", "", 2, values), 0);
    EXPECT_EQ(LFM_AddFont("A name longer than nineteen", "", 2, values), 1);
    char name[32];
    LFM_FindFontName(5, name);
    EXPECT_STREQ(name, "A name longer than ");
    while (LFM_GetTableSize() < LFM_MaxPatterns)
        ASSERT_EQ(LFM_AddFont(("p" + std::to_string(LFM_GetTableSize())).c_str(), "", 2, values), 1);
    EXPECT_EQ(LFM_AddFont("one more", "", 2, values), 0);
}

TEST_F(LinePatternTest, WithoutAPatternFileOnlyTheSolidLineExists)
{
    LFM_CleanUp();
    std::filesystem::remove(g_patternFile);
    LFM_InitTable();
    EXPECT_EQ(LFM_GetTableSize(), 1);
}

TEST_F(LinePatternTest, DocumentPatternsMapOntoTheReadingTable)
{
    for (char kind : kAllKinds) {
        SCOPED_TRACE(testing::Message() << "kind " << int(kind));
        // The writing system: patterns at other places, one the reader lacks,
        // and a name that is only a prefix of one the reader has.
        LFM_CleanUp();
        writePatternFile(
            "*Long,_______ _______\nA,1,-1\n"
            "*Hidden,_ _ _ _\nA,0.25,-0.125\n"
            "*Private,_ .. _ ..\nA,0.5,-0.1,0,-0.1\n"
            "*Dash,__ __\nA,0.3,-0.3\n");
        LFM_InitTable();
        EntListClass written;
        thelist = &written;
        for (unsigned char p : {1, 2, 3, 4, 2, 0}) {
            auto* e = new TestCurve();
            e->m_flags.pen.SetLineStyle(p);
            written.Insert(e);
        }
        Stream s;
        LFM_Write(s.get(), kind);
        thelist = nullptr;

        // The reading system has the standard file.
        LFM_CleanUp();
        writePatternFile(
            "*Dashed,__ __ __\nA,0.5,-0.25\n"
            "*Hidden,_ _ _ _\nA,0.25,-0.125\n"
            "*DashDot,__ . __\nA,0.5,-0.25,0,-0.25\n"
            "*Long,_______ _______\nA,1,-1\n");
        LFM_InitTable();
        EntListClass document;
        TestCurve before;
        document.Insert(&before);
        before.m_flags.pen.SetLineStyle(2);
        std::vector<TestCurve*> read;
        for (unsigned char p : {1, 2, 3, 4, 2, 0}) {
            read.push_back(new TestCurve());
            read.back()->m_flags.pen.SetLineStyle(p);
            read.back()->m_flags.pen.SetPenStyleId(5);
            document.Insert(read.back());
        }
        thelist = &document;
        s.rewind();
        ASSERT_EQ(LFM_Read(s.get(), kind, &before), 1);
        EXPECT_EQ(read[0]->m_flags.pen.GetLineStyle(), 4) << "Long is 4 here";
        EXPECT_EQ(read[1]->m_flags.pen.GetLineStyle(), 2) << "Hidden stays 2";
        EXPECT_EQ(read[1]->m_flags.pen.GetPenStyle(), 5) << "an unchanged id keeps the pen style";
        EXPECT_EQ(read[2]->m_flags.pen.GetLineStyle(), 5) << "Private is added at the end";
        EXPECT_EQ(read[3]->m_flags.pen.GetLineStyle(), 6) << "Dash is not Dashed: added too";
        EXPECT_EQ(read[3]->m_flags.pen.GetPenStyle(), 0);
        EXPECT_EQ(read[4]->m_flags.pen.GetLineStyle(), 2);
        EXPECT_EQ(read[5]->m_flags.pen.GetLineStyle(), 0);
        EXPECT_EQ(before.m_flags.pen.GetLineStyle(), 2) << "entities before the read are left alone";
        document.Remove(&before);
        thelist = nullptr;
    }
}

TEST_F(LinePatternTest, WritingSetsPatternsWithoutDashesSolidAndSkipsUnused)
{
    EntListClass list;
    thelist = &list;
    auto* unknown = new TestCurve();
    unknown->m_flags.pen.SetLineStyle(60);
    auto* dashed = new TestCurve();
    dashed->m_flags.pen.SetLineStyle(1);
    list.Insert(unknown);
    list.Insert(dashed);
    list.Insert(new TestCurve());
    Stream s;
    LFM_Write(s.get(), 11);
    EXPECT_EQ(unknown->m_flags.pen.GetLineStyle(), 0);
    s.rewind();
    EXPECT_EQ(FILEIO_read_short(s.get(), 11), 1) << "one pattern in use";
    thelist = nullptr;
}

TEST_F(LinePatternTest, AFullTableMapsUnknownDocumentPatternsToSolid)
{
    const double values[] = {1, -1};
    EntListClass source;
    thelist = &source;
    auto* e = new TestCurve();
    e->m_flags.pen.SetLineStyle(3);
    source.Insert(e);
    Stream s;
    LFM_Write(s.get(), 11);
    // The record names *DashDot; the reading table lacks it and is full.
    LFM_CleanUp();
    std::filesystem::remove(g_patternFile);
    LFM_InitTable();
    while (LFM_GetTableSize() < LFM_MaxPatterns)
        LFM_AddFont(("q" + std::to_string(LFM_GetTableSize())).c_str(), "", 2, values);
    s.rewind();
    ASSERT_EQ(LFM_Read(s.get(), 11, nullptr), 1);
    EXPECT_EQ(e->m_flags.pen.GetLineStyle(), 0);
    EXPECT_TRUE(loggedContains("drawn solid"));
    thelist = nullptr;
    EXPECT_EQ(LFM_Read(nullptr, 4, nullptr), ENT_IO_SKIPPED);
}

TEST_F(LinePatternTest, DamagedCountsAndTextsAreRefused)
{
    Stream s;
    FILEIO_write_short(s.get(), 11, 30000);
    s.rewind();
    EXPECT_EQ(LFM_Read(s.get(), 11, nullptr), 0);
    // A stored name without its terminator reads cut to 19 characters.
    Stream t;
    FILEIO_write_short(t.get(), 11, 1);
    for (int i = 0; i < 10; ++i) FILEIO_write_double(t.get(), 11, i == 0 ? 2 : 0.5);
    FILEIO_write_string(t.get(), 11, "ABCDEFGHIJKLMNOPQRST", 20);
    FILEIO_write_string(t.get(), 11, "abcdefghijklmnopqrst", 20);
    FILEIO_write_char(t.get(), 11, 7);
    t.rewind();
    ASSERT_EQ(LFM_Read(t.get(), 11, nullptr), 1);
    EXPECT_EQ(LFM_FindFontId("ABCDEFGHIJKLMNOPQRS"), LFM_GetTableSize() - 1);
    char name[32];
    LFM_FindFontName(static_cast<short>(LFM_GetTableSize() - 1), name);
    EXPECT_EQ(std::string(name).size(), 19u);
}

}  // namespace

TEST_F(LinePatternTest, BadHeadLinesAreReportedAndThePatternsAfterThemStillLoad)
{
    testing_support::LogCapture log;
    LFM_CleanUp();
    writePatternFile(";; a head too short to tell from a blank line, then one too long\n"
                     "*D\n"
                     "A,1,-1\n"
                     "*Hidden;_ _ _ _ _ _ _\n"
                     "A,0.25,-0.125\n"
                     "*" + std::string(300, 'x') + ",far too long\n"
                     "A,2,-2\n"
                     "\n"
                     "*Phantom,__ _ _ __\n"
                     "A,1,-0.25,0.25,-0.25\n");
    LFM_InitTable();
    char name[32];
    ASSERT_EQ(LFM_GetTableSize(), 3) << log.all();
    LFM_FindFontName(1, name);
    EXPECT_STREQ(name, "*Hidden");
    LFM_FindFontName(2, name);
    EXPECT_STREQ(name, "*Phantom");
    double out[10];
    LFM_GetParams(2, 1.0, out);
    EXPECT_EQ(out[0], 4) << "the values stay with their own pattern";
    EXPECT_TRUE(log.contains("brnv.lin, line 2: the name line is too short")) << log.all();
    EXPECT_TRUE(log.contains("brnv.lin, line 6: the name line is longer than 250 characters")) << log.all();
}

TEST_F(LinePatternTest, TheListScrollsByRowsOrToAFractionWithinTheTable)
{
    ASSERT_EQ(LFM_GetTableSize(), 5);
    LFMStart = 0;
    const struct {
        short byRows;
        double amount;
        int16_t start;
        double fraction;
    } steps[] = {
        {1, 1, 1, 0.25}, {1, 2, 3, 0.75}, {1, 7, 4, 1.0},   // down, and no further than the last row
        {1, -1, 3, 0.75}, {1, -9, 0, 0.0},                   // up, and no further than the first
        {0, 0.5, 2, 0.5}, {0, 1.0, 4, 1.0}, {0, -0.5, 0, 0.0}, // to a fraction, kept within
    };
    for (const auto& s : steps) {
        EXPECT_DOUBLE_EQ(LFMSetStart(s.byRows, s.amount), s.fraction) << s.byRows << " " << s.amount;
        EXPECT_EQ(LFMStart, s.start);
    }
    EXPECT_EQ(LFMSetStart(0, std::nan("")), 0.0);
    EXPECT_EQ(LFMStart, 0);
}
