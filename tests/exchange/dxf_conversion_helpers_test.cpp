// The DXF converters' shared helpers: line weights as pen widths and the
// text codes of the format rewritten into the program's characters.
#include <gtest/gtest.h>

#include <string>

#include "exchange/dxf_dumpers.h"
#include "support/log_capture.h"

namespace {

// Weights count hundredths of a millimetre: 35 is 0.35 mm, which over 25.4 and negated gives about
// -0.0138 inch. Zero stays zero, -3 gives the default -0.01, and -1 and -2 give zero with a logged
// message.
TEST(DxfConversionHelpers, LineWeightsBecomeMinusInchesAndTheDefaultAHundredth)
{
    struct Case {
        int weight;
        double width;
        bool reported;
    } cases[] = {{35, -0.35 / 25.4, false}, {0, 0.0, false}, {-3, -0.01, false}, {211, -2.11 / 25.4, false},
                 {-1, 0.0, true}, {-2, 0.0, true}};
    for (const Case& c : cases) {
        // A fresh capture for each case, so that the message logged for -1 cannot pass for the one
        // expected of -2.
        testing_support::LogCapture log;
        EXPECT_NEAR(ConvertLineWeight(c.weight), c.width, 1e-15) << c.weight;
        EXPECT_EQ(log.contains("Incorrect line weight value"), c.reported) << c.weight;
    }
}

TEST(DxfConversionHelpers, TextCodesBecomeTheProgramsCharactersAndStyles)
{
    struct Case {
        const char* in;
        const char* out;
        // The expected return value: 4 once an underline code was met, even if \l has ended it
        // again, otherwise 0.
        int style;
    } cases[] = {
        {"%%d", "\xA1", 0},
        {"%%D", "\xA1", 0},
        {"%%p", "\xB1", 0},
        {"%%c", "\xAF", 0},
        {"%%%", "%", 0},
        {"%%233", "\x8E", 0},
        {"%%u", "", 4},
        {"\\Lx\\l", "x", 4},
        {"\\C1;x", "x", 0},
        {"{\\H2;y}", "y", 0},
        {"%%q", "%%q", 0},
        {"a{b}c", "abc", 0},
        {"\\{literal\\}", "{literal}", 0},
        {"one\\Ptwo", "one\\Ptwo", 0},
        {"\\fArial|b0;bold", "bold", 0},
        {"\\H2.5", "", 0},
        {"%%", "%%", 0},
        {"100%%d%%p0.5", "100\xA1\xB1" "0.5", 0},
    };
    for (const Case& c : cases) {
        // The parser rewrites its argument in place, so each case works on its own copy.
        std::string text = c.in;
        EXPECT_EQ(_dxfread_ParseText(text, "ANSI_1252"), c.style) << c.in;
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST(DxfConversionHelpers, PercentNumbersAreCharactersOfTheDrawingsCodePage)
{
    struct Case {
        const char* codePage;
        const char* in;
        // The number is looked up in the code page first: 233 is é in ANSI_1252, hence 0x8E, while
        // 999 fits no single byte and gives a question mark.
        const char* out;
    } cases[] = {
        {"ANSI_1252", "%%233", "\x8E"},   // é
        {"ANSI_1252", "%%065", "A"},
        {"ANSI_1251", "%%233", "?"},      // a Cyrillic letter Mac Roman lacks
        {"ANSI_1252", "%%999", "?"},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        _dxfread_ParseText(text, c.codePage);
        EXPECT_EQ(text, c.out) << c.codePage << " " << c.in;
    }
}

TEST(DxfConversionHelpers, DrawingStringsAreTurnedIntoTheProgramsCharacterSetFirst)
{
    int style = 0;
    // The two UTF-8 bytes C3 A9 become the one byte 8E before %%d adds A1, which on its own would
    // be malformed UTF-8.
    EXPECT_EQ(DXF_ProgramText("caf\xC3\xA9 30%%d", "ANSI_1252", &style), "caf\x8E 30\xA1");
    EXPECT_EQ(style, 0);
}

}  // namespace
