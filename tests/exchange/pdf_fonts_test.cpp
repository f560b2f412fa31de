// The PDF writer's fonts: resources of font indexes and families, the
// encodings the fonts name, accented text read back by pdftotext, and the
// width arrays against the installed faces.
#include "exchange/pdf_fonts.h"

#include <algorithm>
#include <cstdio>

#include "base/encodings.h"
#include "exchange/pdf_file.h"
#include "host/fonts.h"
#include "pdf_test_support.h"

using namespace pdf_testing;

namespace {

std::string resourceSelected(unsigned index)
{
    _Init();
    setfont(index, 12);
    return PDF_State().font_name;
}

TEST(PdfFonts, FontIndexSelectsItsResource)
{
    struct Case {
        unsigned index;
        const char* resource;
    };
    const Case cases[] = {
        {4, "F21"},                // Book Antiqua plain
        {5, "F2"},                 // Book Antiqua bold
        {399, "F161"},             // ZapfDingbats italic
        {400, "F1"},               // out of the table
        {4 * 64, "F109"},          // Times plain
        {4 * 69 + 3, "F121"},      // Verdana italic
        {4 * 69 + 2, "F122"},      // Verdana bold italic
        {4 * 79, "F137"},          // Helvetica
    };
    for (const Case& c : cases) EXPECT_EQ(resourceSelected(c.index), c.resource) << c.index;
    EXPECT_EQ(GetFontNameAt(100), "");
    EXPECT_EQ(GetFontNameAt(64), "Times");
}

TEST(PdfFonts, FamiliesTheProgramDrawsWithFindTheirFaces)
{
    struct Case {
        const char* family;
        int style; // 0 plain, 1 bold, 2 italic, 3 bold italic
        const char* resource;
    };
    const Case cases[] = {
        {"Liberation Serif", 1, "F111"}, // Times New Roman bold
        {"Geneva", 0, "F137"},           // Helvetica
        {"DejaVu Sans", 2, "F136"},      // Helvetica italic
        {"Liberation Sans", 3, "F7"},    // Arial bold italic
        {"Liberation Mono", 0, "F34"},   // Courier New
        {"Verdana", 2, "F121"},
        {"A family nowhere", 1, "F137"},
        {"times", 0, "F137"},            // names match exactly
    };
    for (const Case& c : cases)
        EXPECT_EQ(resourceSelected(pdf::fontIndexOf(c.family, c.style)), c.resource) << c.family;
}

class PdfFontBlockTest : public ::testing::Test {
protected:
    PdfFolder folder;
    std::string pdfPath = folder.path("fonts.pdf");

    std::string write(const std::string& macRomanText)
    {
        EXPECT_EQ(begin_document(pdfPath.c_str()), 1);
        begin_page(300, 100);
        if (!macRomanText.empty()) {
            SetEncoding(2);
            setfont(pdf::fontIndexOf("Arial", 0), 12);
            show_xy(pdf::westernText(macRomanText), 10, 50);
        }
        end_page();
        EXPECT_EQ(end_document(), 0);
        EXPECT_EQ(qpdfProblems(folder, pdfPath), "");
        return readBytes(pdfPath);
    }
};

TEST_F(PdfFontBlockTest, WithoutTextEveryFontIsMacRoman)
{
    const std::string pdf = write("");
    EXPECT_EQ(countOf(pdf, "/Encoding /MacRomanEncoding\n"), 161);
    EXPECT_EQ(countOf(pdf, "/Type/Encoding"), 2);
    EXPECT_NE(objectText(pdf, 325).find("168/afii10023\n184/afii10071\n192/afii10017\n/afii10018\n"), std::string::npos);
    EXPECT_NE(objectText(pdf, 325).find("/afii10097\n176/degree"), std::string::npos);
}

TEST_F(PdfFontBlockTest, AccentedTextReadsBackAsTyped)
{
    // The text as the program holds it: Mac Roman bytes.
    const std::string typed = "café àçñ öüß ° ±";
    // The diameter mark (Mac Roman's "Ø") prints with the oslash glyph.
    const std::string pdf = write(UTF8ToSystem(typed + " Ø"));
    EXPECT_EQ(countOf(pdf, "/Encoding 326 0 R\n"), 161);
    EXPECT_NE(objectText(pdf, 326).find("/BaseEncoding/WinAnsiEncoding"), std::string::npos);
    std::string text = pdfText(folder, pdfPath);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\f')) text.pop_back();
    EXPECT_EQ(text, typed + " ø");
}

TEST_F(PdfFontBlockTest, RenderedGlyphsSitAtTheirWidths)
{
    // "Illuminations" at 40 points in Arial: a viewer places each glyph by
    // the width array, so the ink spans about the sum of the widths.
    const std::string word = "Illuminations";
    EXPECT_EQ(begin_document(pdfPath.c_str()), 1);
    begin_page(400, 100);
    SetEncoding(2);
    setfont(pdf::fontIndexOf("Arial", 0), 40);
    show_xy(pdf::westernText(word), 10, 40);
    end_page();
    EXPECT_EQ(end_document(), 0);
    const std::string image = folder.path("page");
    ASSERT_EQ(kestro_test::runProgram({"pdftoppm", "-gray", "-r", "72", "-singlefile", pdfPath, image}), 0);
    // A binary PGM: "P5\n400 100\n255\n" and the pixels.
    const std::string pgm = readBytes(image + ".pgm");
    ASSERT_EQ(pgm.compare(0, 3, "P5\n"), 0);
    size_t at = 3;
    int width = 0, height = 0, maxValue = 0;
    std::sscanf(pgm.c_str() + at, "%d %d %d", &width, &height, &maxValue);
    for (int fields = 0; fields < 3; ++at)
        if (pgm[at] == '\n' || pgm[at] == ' ') ++fields;
    ASSERT_EQ(pgm.size() - at, size_t(width) * height);
    int left = width, right = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (static_cast<unsigned char>(pgm[at + size_t(y) * width + x]) < 128) left = std::min(left, x), right = std::max(right, x);
    ASSERT_GE(right, left) << "nothing was drawn";
    // The face that stands in for Arial, measured by the program's own
    // font layer.
    const double advance = host::fonts().textWidth(host::fonts().familyNumber("Liberation Sans"), 40, 0, word);
    EXPECT_NEAR(right - left + 1, advance, 0.08 * advance);
}

TEST(PdfFonts, WesternTextEscapesAndCuts)
{
    EXPECT_EQ(pdf::westernText("a(b)c\\"), "a\\(b\\)c\\\\");
    EXPECT_EQ(pdf::westernText(std::string(300, 'x')).size(), 255u);
    // An escape that would pass the limit is left out whole.
    EXPECT_EQ(pdf::westernText(std::string(254, 'x') + "(").size(), 254u);
    // Mac Roman's apple logo has no Windows-1252 code.
    EXPECT_EQ(pdf::westernText("\xF0"), "?");
}

TEST(PdfFonts, WidthsFollowTheInstalledFaces)
{
    struct Case {
        const char* installedFamily;
        int face; // host face bits: 1 bold, 2 italic
        int resource;
    };
    const Case cases[] = {
        {"Liberation Sans", 0, 5},   // Arial
        {"Liberation Sans", 1, 62},  // Helvetica-Bold
        {"Liberation Serif", 2, 113}, // Times New Roman italic
        {"Liberation Mono", 0, 41},  // Courier
    };
    for (const Case& c : cases) {
        const int number = host::fonts().familyNumber(c.installedFamily);
        ASSERT_GE(number, 0) << c.installedFamily;
        for (const char* glyph : {"W", "i", "m", "\x8A" /* a with diaeresis, Mac Roman */}) {
            const double advance = host::fonts().textWidth(number, 1000, c.face, glyph);
            const int code = UnicodeToWindowsLatin1(MacRomanToUnicode(static_cast<unsigned char>(glyph[0])));
            EXPECT_NEAR(pdf::glyphWidth(c.resource, code), advance, 1.0) << c.installedFamily << " " << code;
        }
    }
}

} // namespace
