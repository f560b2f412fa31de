// The drawing window's document options: the "PdfOpts" block in every form,
// with and without a current window, damaged blocks, and the surface-analysis
// record's delegation.
#include <string>

#include <gtest/gtest.h>

#include "base/fileio.h"
#include "base/globals.h"
#include "display/window_options.h"
#include "view_test_support.h"

using view_testing::kAllKinds;
using view_testing::Stream;
using view_testing::ViewTest;

namespace {

// The hook lambdas in SetUp capture nothing, so the window they hand out, the write count and the
// result they report have to live at namespace scope. SetUp sets all three again, which keeps one
// test's values out of the next.
WindowPdfOptions* gWindow = nullptr;
int gSurfWrites = 0;
short gSurfResult = 1;

// Stands in for the rest of the program through WINDOW_OptionHooks: the code under test asks the
// hook for its window and gets m_window. A test therefore prepares m_window, calls the WINDOW_
// functions, and looks at m_window or the stream afterwards.
class WindowOptionsTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        globals = new GlobalClass;
        globals->curWindowId = 0;
        gWindow = &m_window;
        gSurfWrites = 0;
        gSurfResult = 1;
        WINDOW_OptionHooks() = WindowOptionHooks{[] { return gWindow; },
                                                 [](FileStream f, char m) {
                                                     ++gSurfWrites;
                                                     FILEIO_write_short(f, m, 7);
                                                 },
                                                 [](FileStream f, char m) {
                                                     // The configured result comes back only if the short
                                                     // just read is the 7 that the write hook stored. An
                                                     // expected 1 thus also proves that the stream stood
                                                     // at the start of the record.
                                                     return FILEIO_read_short(f, m) == 7 ? gSurfResult : short(0);
                                                 }};
    }
    void TearDown() override
    {
        WINDOW_OptionHooks() = WindowOptionHooks{};
        gWindow = nullptr;
        ViewTest::TearDown();
    }
    // Being without a window takes both steps, a negative id and a hook that returns null. A test
    // that wants the window back must undo both, as the loop in
    // WithoutAWindowTheBlockIsStillWrittenAndReadInStep does.
    void noWindow()
    {
        globals->curWindowId = -1;
        gWindow = nullptr;
    }

    WindowPdfOptions m_window;
};

WindowPdfOptions someOptions()
{
    WindowPdfOptions o;
    // The ids are given out of order, one set is empty, and 65535 would turn into -1 if it passed
    // through a signed 16-bit value on its way.
    o.PdfLayers = {SetID{3, 1, 2}, SetID{}, SetID{65535}};
    PageSize a;
    a.width = 8.5;
    a.height = 11;
    // 8.5, 11 and -0.25 are exact in binary floating point, so expectSame can compare with plain
    // equality even after a trip through text.
    a.right = -0.25;
    a.standard = true;
    a.autofit = false;
    a.standardIndex = 42;
    o.PdfPageSizes = {a, PageSize{}};
    o.PdfUnits = 3;
    return o;
}

// The size check is an ASSERT because the loop indexes b with a's count. It leaves this helper
// only; the calling test carries on with its next statement.
void expectSame(const WindowPdfOptions& a, const WindowPdfOptions& b, const std::string& what)
{
    EXPECT_EQ(a.PdfLayers, b.PdfLayers) << what;
    ASSERT_EQ(a.PdfPageSizes.size(), b.PdfPageSizes.size()) << what;
    for (size_t i = 0; i < a.PdfPageSizes.size(); ++i) {
        const PageSize &p = a.PdfPageSizes[i], &q = b.PdfPageSizes[i];
        EXPECT_EQ(p.width, q.width) << what;
        EXPECT_EQ(p.height, q.height) << what;
        EXPECT_EQ(p.top, q.top) << what;
        EXPECT_EQ(p.bottom, q.bottom) << what;
        EXPECT_EQ(p.left, q.left) << what;
        EXPECT_EQ(p.right, q.right) << what;
        EXPECT_EQ(p.standard, q.standard) << what;
        EXPECT_EQ(p.autofit, q.autofit) << what;
        EXPECT_EQ(p.standardIndex, q.standardIndex) << what;
    }
    EXPECT_EQ(a.PdfUnits, b.PdfUnits) << what;
}

// Takes no options: it writes whatever the window hook supplies at that moment. Set m_window or
// call noWindow() first.
std::string blockBytes(char kind)
{
    Stream s;
    WINDOW_WritePdfOpts(s.get(), kind);
    return s.bytes();
}

} // namespace

TEST_F(WindowOptionsTest, ThePdfOptionsComeBackInEveryForm)
{
    for (char kind : kAllKinds) {
        m_window = someOptions();
        Stream s;
        ASSERT_EQ(WINDOW_WritePdfOpts(s.get(), kind), 1);
        // A marker right behind the block. Reading 4242 back shows that the reader consumed
        // exactly the block, no more and no less, which later records in the same stream depend
        // on.
        FILEIO_write_short(s.get(), kind, 4242);
        s.rewind();
        m_window = WindowPdfOptions{};
        ASSERT_EQ(WINDOW_ReadPdfOpts(s.get(), kind), 1) << int(kind);
        expectSame(someOptions(), m_window, "kind " + std::to_string(kind));
        EXPECT_EQ(FILEIO_read_short(s.get(), kind), 4242) << int(kind);
    }
}

// Pins the layout by building the same block by hand: version 2, a layer set count of 0, a page
// count of 0, and -1 for no units.
TEST_F(WindowOptionsTest, EmptyOptionsAreWrittenAsZeroCountsAndNoUnits)
{
    for (char kind : kAllKinds) {
        Stream expected;
        FILEIO_write_start(expected.get(), kind, "PdfOpts");
        FILEIO_write_short(expected.get(), kind, 2);
        FILEIO_write_int(expected.get(), kind, 0);
        FILEIO_write_int(expected.get(), kind, 0);
        FILEIO_write_int(expected.get(), kind, -1);
        FILEIO_write_end(expected.get(), kind);
        ASC_ResetDepth();
        EXPECT_EQ(blockBytes(kind), expected.bytes()) << int(kind);
        Stream s;
        Stream::fill(s, expected.bytes());
        // -1 is also what fresh options hold, so the units start at 5; finding -1 afterwards then
        // proves that the value was read from the block.
        m_window.PdfUnits = 5;
        ASSERT_EQ(WINDOW_ReadPdfOpts(s.get(), kind), 1);
        EXPECT_TRUE(m_window.PdfLayers.empty());
        EXPECT_TRUE(m_window.PdfPageSizes.empty());
        EXPECT_EQ(m_window.PdfUnits, -1);
    }
}

TEST_F(WindowOptionsTest, ALayerSetIsWrittenAsItsCountThenAscendingIds)
{
    m_window.PdfLayers = {SetID{3, 1, 2}};
    const std::string text = blockBytes(10);
    // Version 2, one set of three ids in ascending order, no pages, no units.
    EXPECT_NE(text.find("# PdfOpts\n2 1 3 1 2 3 0 -1"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 3), "\n#\n") << text;
    Stream expected;
    FILEIO_write_int(expected.get(), 11, 1);
    FILEIO_write_int(expected.get(), 11, 3);
    for (long id : {1, 2, 3}) FILEIO_write_long(expected.get(), 11, id);
    const std::string binary = blockBytes(11);
    // The binary form begins directly with the version, a short of two bytes, so the set count
    // starts at offset 2. The expected bytes are the count 1, the size 3 and then the ids as
    // longs.
    EXPECT_EQ(binary.substr(2, expected.bytes().size()), expected.bytes()) << "version, then 1 set of 3: 1, 2, 3";
}

TEST_F(WindowOptionsTest, TheExportFilterCanClearEachOption)
{
    m_window = someOptions();
    WINDOW_ClearPdfLayersList(&m_window);
    EXPECT_TRUE(m_window.PdfLayers.empty());
    EXPECT_EQ(m_window.PdfPageSizes.size(), 2u);
    WINDOW_ClearPdfPageSizes(&m_window);
    EXPECT_TRUE(m_window.PdfPageSizes.empty());
    EXPECT_EQ(m_window.PdfUnits, 3);
    WINDOW_ResetPdfUnits(&m_window);
    EXPECT_EQ(m_window.PdfUnits, -1);
    // A null window must be accepted quietly; the checks after this call still have to run.
    WINDOW_ClearPdfLayersList(nullptr);
    m_window.SetPdfLayers({SetID{4}});
    EXPECT_EQ(m_window.GetPdfLayers().size(), 1u);
}

TEST_F(WindowOptionsTest, ReadingReplacesTheWindowsOptionsInsteadOfAddingPages)
{
    for (char kind : kAllKinds) {
        m_window = someOptions();
        Stream s;
        WINDOW_WritePdfOpts(s.get(), kind);
        s.rewind();
        ASSERT_EQ(WINDOW_ReadPdfOpts(s.get(), kind), 1);
        // Appending would give 4 pages here, the 2 already in the window plus the 2 from the
        // block.
        EXPECT_EQ(m_window.PdfPageSizes.size(), 2u) << "read over the same options: " << int(kind);
        EXPECT_EQ(m_window.PdfLayers.size(), 3u);
    }
}

TEST_F(WindowOptionsTest, AVersionOneBlockKeepsTheWindowsUnits)
{
    for (char kind : kAllKinds) {
        const WindowPdfOptions o = someOptions();
        Stream s;
        FILEIO_write_start(s.get(), kind, "PdfOpts");
        // Version 1 ends after the pages and has no units field. A reader that still expected one
        // would eat into the end of the block or the marker after it, and 4242 would not come
        // back.
        FILEIO_write_short(s.get(), kind, 1);
        FILEIO_write_vector_SetID(s.get(), kind, o.PdfLayers);
        FILEIO_write_vector_PageSize(s.get(), kind, o.PdfPageSizes);
        FILEIO_write_end(s.get(), kind);
        FILEIO_write_short(s.get(), kind, 4242);
        s.rewind();
        m_window = WindowPdfOptions{};
        ASSERT_EQ(WINDOW_ReadPdfOpts(s.get(), kind), 1);
        EXPECT_EQ(m_window.PdfLayers, o.PdfLayers);
        EXPECT_EQ(m_window.PdfUnits, -1);
        EXPECT_EQ(FILEIO_read_short(s.get(), kind), 4242) << int(kind);
    }
}

TEST_F(WindowOptionsTest, WithoutAWindowTheBlockIsStillWrittenAndReadInStep)
{
    for (char kind : kAllKinds) {
        m_window = someOptions();
        Stream s;
        WINDOW_WritePdfOpts(s.get(), kind);
        FILEIO_write_short(s.get(), kind, 4242);
        s.rewind();
        // The window goes away only after its full options were written, so the reader has to step
        // over real layers and pages with nowhere to store them.
        noWindow();
        ASSERT_EQ(WINDOW_ReadPdfOpts(s.get(), kind), 1);
        EXPECT_EQ(FILEIO_read_short(s.get(), kind), 4242) << "the block is read past: " << int(kind);
        const std::string withoutWindow = blockBytes(kind);
        globals->curWindowId = 0;
        gWindow = &m_window;
        m_window = WindowPdfOptions{};
        EXPECT_EQ(withoutWindow, blockBytes(kind)) << "empty options: " << int(kind);
    }
    EXPECT_TRUE(loggedContains("globals->curWindowId < 0"));
}

TEST_F(WindowOptionsTest, ADamagedBlockLeavesTheWindowsOptionsAlone)
{
    for (char kind : kAllKinds) {
        m_window = someOptions();
        const std::string bytes = blockBytes(kind);
        // Cut anywhere after the version word.
        for (size_t keep : {bytes.size() / 2, bytes.size() - 6}) {
            Stream cut;
            Stream::fill(cut, bytes.substr(0, keep));
            m_window = WindowPdfOptions{};
            // 9 differs from the 3 stored in the block and from the -1 of fresh options, so both a
            // partial assignment and a reset would show up.
            m_window.PdfUnits = 9;
            EXPECT_EQ(WINDOW_ReadPdfOpts(cut.get(), kind), 0) << int(kind) << " " << keep;
            EXPECT_TRUE(m_window.PdfLayers.empty());
            EXPECT_EQ(m_window.PdfUnits, 9);
        }
        // A page count far beyond what the file holds.
        Stream hostile;
        FILEIO_write_start(hostile.get(), kind, "PdfOpts");
        FILEIO_write_short(hostile.get(), kind, 2);
        FILEIO_write_int(hostile.get(), kind, 0);
        // Two billion still fits a signed 32-bit int, so it arrives as a positive count. The read
        // has to fail with 0 and leave the page list empty.
        FILEIO_write_int(hostile.get(), kind, 2000000000);
        FILEIO_write_int(hostile.get(), kind, 1);
        hostile.rewind();
        EXPECT_EQ(WINDOW_ReadPdfOpts(hostile.get(), kind), 0) << int(kind);
        EXPECT_TRUE(m_window.PdfPageSizes.empty());
    }
    EXPECT_EQ(WINDOW_ReadPdfOpts(nullptr, 11), 0);
    EXPECT_EQ(WINDOW_WritePdfOpts(nullptr, 11), 0);
}

TEST_F(WindowOptionsTest, TheSurfaceAnalysisRecordIsTheSettingsOwnersOwn)
{
    Stream s;
    WINDOW_WriteSurfAnalsOpts(s.get(), 11);
    EXPECT_EQ(gSurfWrites, 1);
    s.rewind();
    EXPECT_EQ(WINDOW_ReadSurfAnalsOpts(s.get(), 11), 1);
    s.rewind();
    gSurfResult = 0;
    EXPECT_EQ(WINDOW_ReadSurfAnalsOpts(s.get(), 11), 0) << "a failed read stops the document";

    noWindow();
    // Checked before the read, so that the message found afterwards can only come from reading
    // without a window.
    EXPECT_FALSE(loggedContains("Cannot get current window"));
    s.rewind();
    gSurfResult = 1;
    EXPECT_EQ(WINDOW_ReadSurfAnalsOpts(s.get(), 11), 1) << "read into scratch settings";
    EXPECT_TRUE(loggedContains("Cannot get current window"));

    WINDOW_OptionHooks() = WindowOptionHooks{};
    s.rewind();
    // With default hooks the answer is -1, distinct from the 0 of a reader that ran and failed.
    EXPECT_EQ(WINDOW_ReadSurfAnalsOpts(s.get(), 11), -1) << "nothing can read the record";
}
