// The PDF file primitives: object numbering and the cross-reference table,
// attachments read back by qpdf and pdfdetach, images copied as they are,
// documents larger than any fixed table, a failed attachment leaving a
// whole document, and the operators' number text.
#include "exchange/pdf_file.h"

#include <filesystem>

#include "base/file_system.h"
#include "exchange/pdf_fonts.h"
#include "pdf_test_support.h"

using namespace pdf_testing;

namespace {

class PdfFileTest : public ::testing::Test {
protected:
    // Has to stay declared before pdfPath, whose initializer calls folder.path(): members are
    // built in the order of their declaration.
    PdfFolder folder;
    std::string pdfPath = folder.path("out.pdf");

    // A JPEG of the given size in pixels, written by a second program.
    std::string jpeg(const std::string& name, int width, int height)
    {
        const std::string path = folder.path(name);
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        // A failed run is reported but does not end the test, so the path is returned even when no
        // image was written there.
        EXPECT_EQ(kestro_test::runProgram({"convert", "-size", size, "xc:orange", path}), 0);
        return path;
    }

    std::string finish()
    {
        // Ending the document comes before reading it back, because the cross-reference table and
        // the end marker close the file and the callers check both.
        EXPECT_EQ(end_document(), 0);
        return readBytes(pdfPath);
    }
};

// Pins the numbering of the smallest document: the page's contents and their length are objects 1
// and 2, fonts and encodings 3 to 326, then catalog 327, outlines 328, page tree 329 and page 330.
// /Size is 331 because it also counts the free entry 0.
TEST_F(PdfFileTest, EmptyOnePageDocumentNumbersItsObjects)
{
    ASSERT_EQ(begin_document(pdfPath.c_str()), 1);
    begin_page(612, 792);
    end_page();
    const std::string pdf = finish();
    EXPECT_EQ(qpdfProblems(folder, pdf.empty() ? "" : pdfPath), "");
    EXPECT_EQ(xrefOffsets(pdf).size(), 330u);
    EXPECT_NE(pdf.find("/Size 331\n"), std::string::npos);
    EXPECT_EQ(misplacedObjects(pdf), std::vector<int>());
    // The stream names object 2 as its length instead of giving a number, so the length can follow
    // the data it measures.
    EXPECT_NE(objectText(pdf, 1).find("/Length 2 0 R"), std::string::npos);
    EXPECT_NE(objectText(pdf, 3).find("/Type/FontDescriptor"), std::string::npos);
    EXPECT_NE(objectText(pdf, 325).find("/Type/Encoding"), std::string::npos);
    EXPECT_NE(objectText(pdf, 326).find("/Type/Encoding"), std::string::npos);
    EXPECT_NE(objectText(pdf, 327).find("/Type/Catalog"), std::string::npos);
    EXPECT_NE(objectText(pdf, 328).find("/Type/Outlines"), std::string::npos);
    EXPECT_NE(objectText(pdf, 329).find("/Type/Pages"), std::string::npos);
    // The newline belongs to the search text: without it "/Type/Pages" would match as well.
    EXPECT_NE(objectText(pdf, 330).find("/Type/Page\n"), std::string::npos);
    // With no attachment and no image, the catalog and the page must leave out the entries that
    // would refer to them.
    EXPECT_EQ(objectText(pdf, 327).find("/PageMode/UseAttachments"), std::string::npos);
    EXPECT_EQ(objectText(pdf, 330).find("/XObject"), std::string::npos);
    EXPECT_EQ(pdf.substr(pdf.size() - 5), "%%EOF");
    ASSERT_EQ(pageContents(pdf).size(), 1u);
    EXPECT_EQ(pageContents(pdf)[0], "");
}

TEST_F(PdfFileTest, AttachmentsComeBackByteForByteUnderKeysOfTheirOwn)
{
    struct Case {
        size_t size;
        std::string name;
    };
    const Case cases[] = {{0, "empty.txt"}, {16384, "one (chunk).bin"}, {100000, "back\\slash).dat"}};
    ASSERT_EQ(begin_document(pdfPath.c_str()), 1);
    std::vector<std::string> contents;
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string bytes;
        // The values run from 0 to 250, so zero bytes, line ends and bytes above 127 all occur.
        // Adding i shifts the pattern for each attachment: the one with i = 1 starts 1, 139, 26.
        // Contents returned under the wrong key would therefore differ.
        for (size_t k = 0; k < cases[i].size; ++k) bytes += static_cast<char>((k * 7919 + i) % 251);
        contents.push_back(bytes);
        const std::string source = folder.path("source" + std::to_string(i));
        writeBytes(source, bytes);
        const std::string size = std::to_string(bytes.size());
        EXPECT_EQ(attach_file(source.c_str(), "Attached file", cases[i].name.c_str(), "20270102030405", size.c_str()), 0);
    }
    begin_page(100, 100);
    end_page();
    const std::string pdf = finish();
    EXPECT_EQ(qpdfProblems(folder, pdfPath), "");
    EXPECT_EQ(misplacedObjects(pdf), std::vector<int>());
    // Each attachment takes four objects, so the three that the name tree lists start at 1, 5 and
    // 9. They are numbered from 1 because they are attached before the first page begins.
    EXPECT_NE(pdf.find("/PageMode/UseAttachments\n/Names <</EmbeddedFiles <</Kids[\n1 0 R\n5 0 R\n9 0 R\n]"),
              std::string::npos);
    // In a PDF string a backslash and an unpaired parenthesis need a backslash before them. The
    // name back\slash).dat must therefore stand in the file as back\\slash\).dat, or the string
    // would end at the parenthesis.
    EXPECT_NE(pdf.find("/F(back\\\\slash\\).dat)"), std::string::npos);
    const ToolRun list = runTool(folder, {"qpdf", "--list-attachments", pdfPath});
    for (size_t i = 0; i < std::size(cases); ++i) {
        char key[32];
        // The key is the description given to attach_file and a four-digit count from 1, here
        // "Attached file 0001" to "Attached file 0003". It keeps attachments with the same
        // description apart.
        std::snprintf(key, sizeof key, "Attached file %04zu", i + 1);
        EXPECT_NE(list.output.find(key), std::string::npos) << list.output;
        const std::string shown = folder.path("shown");
        EXPECT_EQ(kestro_test::runProgram({"qpdf", "--show-attachment=" + std::string(key), pdfPath}, "", shown), 0);
        // Comparing to a bool keeps up to 100000 raw bytes out of a failure message; the key tells
        // which attachment differs.
        EXPECT_EQ(readBytes(shown) == contents[i], true) << key;
    }
    const ToolRun names = runTool(folder, {"pdfdetach", "-list", pdfPath});
    EXPECT_NE(names.output.find("3 embedded files"), std::string::npos) << names.output;
    // A second reader must show the names as they were passed in, with the escapes undone.
    for (const Case& c : cases) EXPECT_NE(names.output.find(c.name), std::string::npos) << names.output;
}

TEST_F(PdfFileTest, ImageStreamIsTheJpegFileAsItIs)
{
    const std::string image = jpeg("a.jpg", 8, 4);
    const std::string bytes = readBytes(image);
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(begin_document(pdfPath.c_str()), 1);
    // The failed load must not use up an object number: the next image still gets 1, with its
    // length in object 2.
    EXPECT_EQ(load_image(folder.path("missing.jpg").c_str(), 1, 1), -1);
    EXPECT_EQ(load_image(image.c_str(), 8, 4), 1);
    begin_page(200, 200);
    draw_image(1, 80, 40, 10, 20);
    end_page();
    const std::string pdf = finish();
    EXPECT_EQ(qpdfProblems(folder, pdfPath), "");
    EXPECT_EQ(misplacedObjects(pdf), std::vector<int>());
    EXPECT_EQ(objectText(pdf, 2), "2 0 obj\n" + std::to_string(bytes.size()) + "\nendobj");
    EXPECT_NE(pdf.find("stream\n" + bytes + "\nendstream"), std::string::npos);
    EXPECT_NE(pdf.find("/XObject <<\n/Im1 1 0 R\n>>"), std::string::npos);
    // The matrix scales the unit square in which an image is drawn to 80 by 40 and moves its
    // corner to 10, 20. The q and Q around it keep that matrix from later drawing.
    EXPECT_EQ(pageContents(pdf)[0], "q\n80 0 0 40 10 20 cm\n/Im1 Do\nQ\n");
}

TEST_F(PdfFileTest, ManyPagesAndImagesGrowTheTables)
{
    const std::string image = jpeg("b.jpg", 2, 2);
    ASSERT_EQ(begin_document(pdfPath.c_str()), 1);
    std::vector<int> images;
    // An image takes two objects and load_image returns the first, so image m gets number 2m + 1
    // and the last of the 120 gets 239.
    for (int m = 0; m < 120; ++m) images.push_back(load_image(image.c_str(), 2, 2));
    for (int page = 0; page < 150; ++page) {
        begin_page(300, 200);
        moveto(0, 0);
        lineto(page, page);
        stroke();
        if (page == 7)
            for (int k = 0; k < 120; ++k) draw_image(images[k], 2, 2, k, k);
        end_page();
    }
    const std::string pdf = finish();
    EXPECT_EQ(qpdfProblems(folder, pdfPath), "");
    EXPECT_EQ(misplacedObjects(pdf), std::vector<int>());
    // 2 objects an image and a page, 324 fonts and encodings, catalog,
    // outlines, page tree and 150 page objects.
    EXPECT_EQ(xrefOffsets(pdf).size(), size_t(240 + 300 + 324 + 3 + 150));
    // The resource name is built from the object number, and the entry may stand in the file once,
    // however many pages there are.
    EXPECT_EQ(countOf(pdf, "/Im239 239 0 R\n"), 1);
    EXPECT_EQ(pageContents(pdf).size(), 150u);
    EXPECT_NE(pageContents(pdf)[149].find("149.000000 149.000000 l\n"), std::string::npos);
}

TEST_F(PdfFileTest, AttachmentThatCannotBeCompressedLeavesNoTrace)
{
    // Lives to the end of the test, so that the attachments' temporary files and the search for
    // leftovers below use the same folder.
    const OwnTemporaryFolder temporary(folder);
    ASSERT_EQ(begin_document(pdfPath.c_str()), 1);
    // The two failures have different codes: -1 for a file that cannot be opened, -2 for one that
    // opens but cannot be read.
    EXPECT_EQ(attach_file(folder.path("missing").c_str(), "Attached file", "missing", "20270102030405", "1"), -1);
    // A folder opens for reading but gives a read error.
    const std::string folderPath = folder.path("a-folder");
    std::filesystem::create_directory(folderPath);
    EXPECT_EQ(attach_file(folderPath.c_str(), "Attached file", "a-folder", "20270102030405", "1"), -2);
    EXPECT_EQ(PDF_State().attachment_count, 0);
    const std::string source = folder.path("kept.txt");
    writeBytes(source, "kept");
    // Attaching a good file after both failures shows that the document is still usable and its
    // object offsets still right.
    EXPECT_EQ(attach_file(source.c_str(), "Attached file", "kept.txt", "20270102030405", "4"), 0);
    begin_page(100, 100);
    end_page();
    const std::string pdf = finish();
    EXPECT_EQ(qpdfProblems(folder, pdfPath), "");
    EXPECT_EQ(misplacedObjects(pdf), std::vector<int>());
    EXPECT_EQ(pdf.find("a-folder"), std::string::npos);
    const ToolRun names = runTool(folder, {"pdfdetach", "-list", pdfPath});
    EXPECT_NE(names.output.find("1 embedded files"), std::string::npos) << names.output;
    // Nothing was left behind in the private temporary folder.
    for (const auto& entry : std::filesystem::directory_iterator(SYS_GetTempDirectory()))
        EXPECT_EQ(entry.path().filename().string().rfind("pdf-attachment-", 0), std::string::npos) << entry.path();
}

TEST_F(PdfFileTest, OperatorsWriteTheirNumbersInTheCLocale)
{
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the text that the returned
    // pointer refers to.
    const std::string saved = before != nullptr ? before : "C";
    // A German locale writes a decimal comma, which PDF numbers do not allow. Where it is not
    // installed the call changes nothing and the cases still run.
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    _Init();
    struct Case {
        void (*draw)();
        const char* text;
    };
    // The values aim at the edges of number formatting: 6.123e-17 must not come out with an
    // exponent, -0.0000001 must lose its sign when it rounds to zero, and 128 / 255.0 rounds to
    // 0.501961. Text positions have three decimals, so 1.23456 becomes 1.235. The text of show_xy
    // is passed already escaped and goes through unchanged.
    const Case cases[] = {
        {[] { moveto(1.5, -2.25); }, "1.500000 -2.250000 m\n"},
        {[] { curveto(1, 2, 3, 4, 5, 6); }, "1.000000 2.000000 3.000000 4.000000 5.000000 6.000000 c\n"},
        {[] { rectangle(0, 0, 0.0001, 0.0001); }, "0.000000 0.000000 0.000100 0.000100 re\n"},
        {[] { setcolor(1, 128 / 255.0, 0); }, "1.000000 0.501961 0.000000 RG\n1.000000 0.501961 0.000000 rg\n"},
        {[] { setdash(5, 5); }, "[5 5] 0 d\n"},
        {[] { rotate_xy(6.123e-17, 1); }, "0.000000 1.000000 -1.000000 0.000000 0 0 cm\n"},
        {[] { translate_xy(-3, 4); }, "1 0 0 1 -3.000000 4.000000 cm\n"},
        {[] { setlinewidth(-0.0000001); }, "0.000000 w\n"},
        {[] { show_xy("a\\(b", 1.23456, 2); }, "BT\n/F1 20.000000 Tf\n1.235 2.000 Td\n(a\\(b) Tj\nET\n"},
    };
    for (const Case& c : cases) {
        // The operators append to this string, so each case has to start with it empty.
        PDF_State().content.clear();
        c.draw();
        EXPECT_EQ(PDF_State().content, c.text);
    }
    // The locale belongs to the whole process and would reach later tests. The loop uses EXPECT,
    // not ASSERT, so that a failed case still gets here.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!german) GTEST_LOG_(INFO) << "no German locale: the numbers were checked in the C locale only";
}

TEST_F(PdfFileTest, DocumentThatCannotBeCreatedIsRefused)
{
    EXPECT_EQ(begin_document(folder.path("no/such/folder/out.pdf").c_str()), -1);
    // After a refused begin there is no document to end, and that too is reported as -1.
    EXPECT_EQ(end_document(), -1);
}

} // namespace
