// The help documents' PDF maker: our markup in, a paginated PDF out, read
// back with poppler's pdftotext.
#include "support/run_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using testing_support::readFile;

// Fixture that gives each test its own temporary folder with one markup file and one PDF name in
// it. make() writes the markup and runs the tool on it, handing back the exit status, and text()
// turns a range of pages into plain text through pdftotext.
class HelpPdfTool : public ::testing::Test {
protected:
    int make(const std::string& markup)
    {
        // The stream is a temporary that dies at the end of the statement, so the markup is
        // flushed and closed before the tool opens the file.
        std::ofstream(input) << markup;
        return kestro_test::runProgram({KESTRO_HELP_PDF_TOOL, input, output});
    }
    // The text of pages first to last.
    std::string text(const std::string& pdf, int first, int last)
    {
        const std::string out = dir.file("text.txt");
        // A failed run comes back as a text that the callers' searches won't find, and the
        // expectations that print the page then show it as the reason.
        if (kestro_test::runProgram({"pdftotext", "-f", std::to_string(first), "-l", std::to_string(last), pdf, out}) != 0)
            return "(pdftotext failed)";
        return readFile(out);
    }

    // Stays above input and output: members are initialised in the order of declaration, and both
    // paths are made from dir.
    testing_support::TempDir dir;
    std::string input = dir.file("Guide.txt");
    std::string output = dir.file("Guide.pdf");
};

TEST_F(HelpPdfTool, MarkupBecomesATitledPdfOfWrappedPages)
{
    // The newline inside the paragraph is a source line break and not a paragraph end, so
    // "paragraph" and "that" must come out with a space between them.
    std::string markup = "# Test Guide\n\nAn opening paragraph\nthat spans two source lines.\n\n## First heading\n";
    for (int i = 0; i < 60; ++i)
        markup += "- item " + std::to_string(i) + " with enough words to need its own line on the page\n";
    markup += "\nclosing words\n";
    ASSERT_EQ(make(markup), 0);
    const std::string pdf = readFile(output);
    // rfind with position 0 can match at the very start alone, so this is a test for the prefix.
    ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
    // Searched in the raw bytes of the file and not in the extracted text, so the title has to be
    // stored there readably.
    EXPECT_NE(pdf.find("Test Guide"), std::string::npos) << "the title in the document's information";
    const std::string first = text(output, 1, 1);
    EXPECT_NE(first.find("Test Guide"), std::string::npos) << first;
    EXPECT_NE(first.find("An opening paragraph that spans two source lines."), std::string::npos) << first;
    EXPECT_NE(first.find("First heading"), std::string::npos);
    EXPECT_NE(first.find("item 0 with enough words"), std::string::npos);
    // Sixty items do not fit one page: the rest goes on.
    const std::string rest = text(output, 2, 9);
    // Page 9 is an upper bound: pdftotext stops at the last page there is.
    EXPECT_NE(rest.find("item 59 with enough words"), std::string::npos) << rest;
    EXPECT_NE(rest.find("closing words"), std::string::npos);
    EXPECT_EQ(first.find("item 59 "), std::string::npos);
}

TEST_F(HelpPdfTool, MissingInputFailsAndLeavesNoDocument)
{
    // missing.txt is never created, so the tool has to report failure through its exit status.
    EXPECT_NE(kestro_test::runProgram({KESTRO_HELP_PDF_TOOL, dir.file("missing.txt"), output}), 0);
    EXPECT_TRUE(readFile(output).empty());
    EXPECT_NE(kestro_test::runProgram({KESTRO_HELP_PDF_TOOL, input}), 0);
}

TEST_F(HelpPdfTool, ShippedGuidesAreBuilt)
{
    // These PDFs are read from the built help folder, not made here; each file is named after its
    // guide.
    for (const char* guide : {"Getting Started", "Users Guide", "Release Notes"}) {
        const std::string page = text(std::string(KESTRO_HELP_FOLDER) + "/" + guide + ".pdf", 1, 1);
        // Each title names its guide.
        EXPECT_NE(page.find(guide), std::string::npos) << guide << ": " << page;
        EXPECT_NE(page.find("Kestro"), std::string::npos) << guide;
    }
}

} // namespace
