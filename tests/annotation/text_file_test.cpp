/*
 * Writes small text files, imports them with TEXT_ReadFile and checks the texts that result; one
 * test writes an entity list out and compares the file. Results are read from the fixture's entity
 * list, into which the import puts its texts. Both that list and the import height outlast a
 * single import, so SetUp sets the height again and tests that call import twice empty the list in
 * between.
 */
#include "annotation/text_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "annotation_fixture.h"
#include "base/file_name_spec.h"
#include "entities/curves/line.h"
#include "input/selection.h"

namespace {

class TextFileTest : public AnnotationTest {
protected:
    void SetUp() override
    {
        AnnotationTest::SetUp();
        // A TextHeight line changes this setting beyond its own file, so it is set back to 0.25
        // for each test.
        TEXT_SetImportHeight(0.25);
    }
    // Imports the bytes; the texts made, in list order.
    std::vector<TextClass*> import(const std::string& bytes, short comma = 1)
    {
        const std::string path = file("import.txt");
        // The temporary stream closes at the end of this statement, so the bytes are written
        // before the read. Binary mode keeps \r and \r\n as given.
        std::ofstream(path, std::ios::binary) << bytes;
        // ASSERT can't be used in a function that returns a value, so a failed read is recorded
        // and the list is still walked.
        EXPECT_EQ(TEXT_ReadFile(FileNameSpec(path), comma), 1);
        std::vector<TextClass*> out;
        for (EntListElement* e = list.GetFirst(); e != nullptr; e = e->Next())
            if (e->Data()->m_flags.type == ENT_TEXT) out.push_back(static_cast<TextClass*>(e->Data()));
        return out;
    }
    std::string read(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(TextFileTest, ColumnSpacingSetsTheColumnsAndItsLastEntryRepeats)
{
    const auto texts = import("ColumnSpacing,1,2,3\na,b,c,d");
    ASSERT_EQ(texts.size(), 4u);
    // The spacings add up: 1, 1 + 2 = 3, 3 + 3 = 6, and the fourth column repeats the 3 to reach
    // 9.
    const double xs[] = {1, 3, 6, 9};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(texts[i]->GetPts(0).x, xs[i], 1e-12);
}

TEST_F(TextFileTest, WithoutSpacingTheColumnsFollowTheLongestField)
{
    const auto texts = import("12345678,b\nc,d");
    ASSERT_EQ(texts.size(), 4u);
    // The 8 characters of the longest field set one step for both columns: 1.5, then 2 * 1.5.
    EXPECT_NEAR(texts[0]->GetPts(0).x, 1.5, 1e-12);
    EXPECT_NEAR(texts[1]->GetPts(0).x, 3.0, 1e-12);
    EXPECT_FLOAT_EQ(texts[0]->Info().textData.height, 0.25f);
}

TEST_F(TextFileTest, RowsRunDownFromTheTopAndAFinalBreakAddsARow)
{
    struct Case {
        // A row takes 1.1 heights, here 0.275, and the last row lies at y 0. In the second case
        // the final \n opens an empty fourth row, which lifts c to 0.275.
        const char* bytes;
        std::vector<double> ys;
    } cases[] = {{"a\nb\nc", {0.55, 0.275, 0}}, {"a\r\nb\rc\n", {0.825, 0.55, 0.275}}};
    for (const Case& c : cases) {
        list.FreeList(1);
        const auto texts = import(c.bytes);
        ASSERT_EQ(texts.size(), 3u) << c.bytes;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(texts[i]->GetPts(0).y, c.ys[i], 1e-12) << c.bytes;
    }
}

TEST_F(TextFileTest, TextHeightLinesSetTheHeightForLaterImportsToo)
{
    auto texts = import("TextHeight,0.5\na\nb");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_FLOAT_EQ(texts[0]->Info().textData.height, 0.5f);
    EXPECT_NEAR(texts[0]->GetPts(0).y - texts[1]->GetPts(0).y, 0.55, 1e-12);
    EXPECT_DOUBLE_EQ(TEXT_ImportHeight(), 0.5);
    list.FreeList(1);
    texts = import("TextHeight\nx");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FLOAT_EQ(texts[0]->Info().textData.height, 0.5f) << "a line without the value changes nothing";
}

TEST_F(TextFileTest, BlankLinesTakeARowAndTheCommaStaysWithoutSeparators)
{
    auto texts = import("a\n   \t\nb");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(texts[1]->GetPts(0).y, 0, 1e-12);
    list.FreeList(1);
    // With 0 for the comma argument the line isn't split.
    texts = import("left,right", 0);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_STREQ(texts[0]->GetText(), "left,right");
}

TEST_F(TextFileTest, ALineOfAThousandCharactersLosesNone)
{
    std::string line;
    for (int i = 0; i < 1000; ++i) line.push_back(static_cast<char>('a' + i % 26));
    const auto texts = import(line + "\nnext", 0);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(std::string(texts[0]->GetStrPtr()), line);
    // GetText stops at 255 characters; GetStrPtr gives the whole string.
    EXPECT_EQ(std::string(texts[0]->GetText()), line.substr(0, 255));
    EXPECT_STREQ(texts[1]->GetText(), "next");
}

TEST_F(TextFileTest, LinesOfTooManyOrTooLongFieldsAreCut)
{
    std::string line;
    // The line has 26 fields, of which f0 to f19 are kept.
    for (int i = 0; i < 25; ++i) line += "f" + std::to_string(i) + ",";
    line += std::string(100, 'x');
    const auto texts = import(line);
    ASSERT_EQ(texts.size(), 20u);
    EXPECT_STREQ(texts[19]->GetText(), "f19");
    list.FreeList(1);
    const auto wide = import(std::string(100, 'y') + ",z");
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(std::string(wide[0]->GetText()), std::string(79, 'y'));
}

TEST_F(TextFileTest, ExportWritesTypeNamesAndTextsInListOrder)
{
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    list.Insert(line);
    list.Insert(new TextClass(Pt3D(0, 0, 0), "hello"));
    char name[256];
    const std::string lineName = line->GetName(name, sizeof name);
    const std::string path = file("out.txt");
    ASSERT_EQ(TEXT_WriteFile(FileNameSpec(path), 0), 1);
    EXPECT_EQ(read(path), lineName + "\nhello\n");
}

}  // namespace

namespace {

// At namespace scope the hook's lambda can count without a capture.
int gNotes = 0;

TEST_F(TextFileTest, EmptyOrBinaryFilesGiveTheNoteAndChangeNothing)
{
    gNotes = 0;
    ENT_Hooks().alertNote = [](const char*, const char*) { ++gNotes; };
    // The length 5 keeps the zero byte and what follows it; the literal alone would end after
    // "ab".
    struct Case {
        std::string bytes;
    } cases[] = {{""}, {std::string("ab\0cd", 5)}};
    for (const Case& c : cases) {
        const std::string path = file("bad.txt");
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(TEXT_ReadFile(FileNameSpec(path), 1), 0);
    }
    EXPECT_EQ(TEXT_ReadFile(FileNameSpec(file("missing.txt")), 1), 0);
    // One note for each of the two bad files and one for the missing file.
    EXPECT_EQ(gNotes, 3);
    EXPECT_EQ(list.GetFirst(), nullptr);
}

}  // namespace
