// The strings compiler: master text files in, strings files out, read back
// through the program's own reader.
#include "base/international_strings.h"

#include "support/run_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using testing_support::readFile;

// A test hands its master text to compile, which writes the file and runs the compiler. loadOutput
// then reads the result into table, so it has to come after a compile that succeeded.
class StringsCompiler : public ::testing::Test {
protected:
    // Runs the compiler on a master holding `bytes`; its exit status.
    int compile(const std::string& bytes)
    {
        // Binary mode keeps line ends and UTF-16 bytes as given. The stream is a temporary, closed
        // at the end of this statement, so the file is complete before the compiler starts.
        std::ofstream(master, std::ios::binary) << bytes;
        return run({KESTRO_STRINGS_COMPILER, master, output, log});
    }

    static int run(std::vector<std::string> args) { return kestro_test::runProgram(std::move(args)); }

    bool loadOutput()
    {
        const std::string image = readFile(output);
        return table.Load(reinterpret_cast<const unsigned char*>(image.data()), image.size(), false);
    }

    // Declared first because the paths below are initialised from it, and members are built in the
    // order of their declaration.
    testing_support::TempDir dir;
    std::string master = dir.file("Master_Strings_Test.txt");
    std::string output = dir.file("Strings_Test.lng");
    std::string log = dir.file("StringErrors.log");
    InternationalString table;
};

TEST_F(StringsCompiler, EachLineBecomesTheStringOfItsNumber)
{
    // The line ends are CR LF, LF and a lone CR, which make four strings. The quotes around Close
    // are dropped, and $$BR$$ becomes a carriage return inside the text.
    ASSERT_EQ(compile("Open\r\n\"Close\"\nSave$$BR$$As\rQuit"), 0);
    ASSERT_TRUE(loadOutput());
    ASSERT_EQ(table.Count(), 4u);
    EXPECT_STREQ(table.Str(1), "Open");
    EXPECT_STREQ(table.Str(2), "Close");
    EXPECT_STREQ(table.Str(3), "Save\rAs");
    EXPECT_STREQ(table.Str(4), "Quit");
    EXPECT_NE(readFile(log).find("No errors found."), std::string::npos);
}

TEST_F(StringsCompiler, QuotesAndBlankLinesFollowTheMasterRules)
{
    ASSERT_EQ(compile("\"\"\na $$DC$$b$$DC$$ c\n\n\n\"\"\"\"\n"), 0);
    ASSERT_TRUE(loadOutput());
    ASSERT_EQ(table.Count(), 5u);
    EXPECT_STREQ(table.Str(1), "");
    EXPECT_STREQ(table.Str(2), "a \"b$$DC$$ c");
    EXPECT_STREQ(table.Str(3), "3 BLANK LINE FOUND");
    EXPECT_STREQ(table.Str(4), "4 BLANK LINE FOUND");
    EXPECT_STREQ(table.Str(5), "");
    const std::string text = readFile(log);
    EXPECT_NE(text.find("Line: 3 BLANK LINE FOUND\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n2 errors found.\n"), std::string::npos) << text;
}

TEST_F(StringsCompiler, Utf16MastersBecomeMacRoman)
{
    // "Caf" U+00E9, line end, U+00B0 U+4E2D: byte 0x8E, then 0xA1 and "?".
    const std::string bytes("\xFF\xFE" "C\0a\0f\0\xE9\0\n\0\xB0\0\x2D\x4E", 16);
    // The length of 16 is two bytes for the mark and seven units of two bytes. It had to be given,
    // since the zero bytes would end a plain C string early.
    ASSERT_EQ(compile(bytes), 0);
    ASSERT_TRUE(loadOutput());
    ASSERT_EQ(table.Count(), 2u);
    EXPECT_EQ(std::string(table.Str(1)), "Caf\x8E");
    EXPECT_EQ(std::string(table.Str(2)), "\xA1?");
}

TEST_F(StringsCompiler, MissingMasterWritesNothing)
{
    // No log path is passed here, unlike in compile.
    EXPECT_EQ(run({KESTRO_STRINGS_COMPILER, dir.file("none.txt"), output}), 1);
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(StringsCompiler, MasterThatIsAFolderOrADeviceIsAnErrorNotACrash)
{
    std::filesystem::create_directory(dir.file("Master_Strings_Folder.txt"));
    // /dev/zero can be opened but has no end, so a compiler that tried to read it whole would not
    // finish.
    for (const std::string master : {dir.file("Master_Strings_Folder.txt"), std::string("/dev/zero")}) {
        EXPECT_EQ(run({KESTRO_STRINGS_COMPILER, master, output}), 1) << master;
        EXPECT_FALSE(std::filesystem::exists(output)) << master;
    }
}

}  // namespace
