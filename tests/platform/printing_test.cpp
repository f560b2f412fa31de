// Printing: sessions, page format and settings queries, pages recorded into
// a PDF of the right size, and the job handed to `lp` or saved as a file.
#include "platform/printing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "base/upcalls.h"
#include "platform/draw_hooks.h"
#include "platform/platform_fixture.h"
#include "platform/launching.h"
#include "platform/print_job.h"
#include "support/temp_home.h"
#include "support/require.h"

namespace {

using kestro_test::PlatformTest;

// The page sizes (width, height in points) of every MediaBox of a PDF file.
std::vector<std::pair<double, double>> mediaBoxes(const std::string& path)
{
    std::string pdf = testing_support::readFile(path);
    // The groups are the box's left, bottom, right and top, so a width is the third number minus
    // the first: "[0 0 612 792]" gives (612, 792). The search runs over the raw bytes of the file,
    // so it finds just those boxes that stand there as plain text.
    std::regex box(R"(/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\])");
    std::vector<std::pair<double, double>> sizes;
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), box); it != std::sregex_iterator(); ++it)
        sizes.push_back({std::stod((*it)[3]) - std::stod((*it)[1]), std::stod((*it)[4]) - std::stod((*it)[2])});
    return sizes;
}

void writeScript(const std::string& path, const std::string& body)
{
    // The stream is a temporary that ends with this statement, so the script is written out and
    // closed before it is made executable and run.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
}

// Each test decides whether the machine has an `lp`: PATH holds one folder of the test's own,
// which stays empty until a script is written into it.
class PrintingTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        PRN_ResetPrinting();
        PLATFORM_PrintHooks() = PlatformPrintHooks{};
        // Counts the messages shown. The hook captures nothing, which is why the counter is a
        // static member.
        BASE_Upcalls().messageBox = [](const char*, const char*, short) { return short(++reports); };
        reports = 0;
        mkdir(home.file("bin").c_str(), 0700);
        path.set("PATH", home.file("bin"));
    }
    void TearDown() override
    {
        PRN_ResetPrinting();
        PLATFORM_PrintHooks() = PlatformPrintHooks{};
        BASE_Upcalls() = BaseUpcalls{};
        PlatformTest::TearDown();
    }
    // A fake `lp` first on PATH that records its arguments and the file.
    void installFakeLp()
    {
        // The first loop writes one argument per line, so an argument with spaces stays whole. The
        // second loop does nothing but leave the last argument, the file, in $last. The copy is
        // needed because the spool file is gone once the job ends, and cp has its full path
        // because PATH no longer leads to it.
        writeScript(home.file("bin/lp"), "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                             home.file("lp-args") + "'\nfor last; do :; done\n/bin/cp -- \"$last\" '" +
                                             home.file("printed.pdf") + "'\n");
    }
    // Prints pages of the current format, each with a line drawn on it.
    bool printPages(int pages)
    {
        // Stops at the first step that fails and then leaves the document unended; TearDown resets
        // printing. With 0 pages the loop is skipped and the result is that of SYS_PrnDocEnd for
        // an empty document.
        if (!SYS_PrnDocBegin("job"))
            return false;
        for (int page = 1; page <= pages; ++page) {
            if (!SYS_PrnPageInRange(0, short(page)) || !SYS_PrnPageBegin(0))
                return false;
            // An open page must have made the printer's port the current one, or the line would
            // land in whatever port was current before.
            host::Port* port = DRAW_CurrentPort();
            if (!port || port != SYS_PrinterPort())
                return false;
            port->moveTo(0, 0);
            port->lineTo(100, 100);
            if (!SYS_PrnPageEnd(0))
                return false;
        }
        return SYS_PrnDocEnd(0, 1);
    }

    testing_support::TempHome home;
    testing_support::ScopedEnvironment path;
    static inline int reports = 0;
};

TEST_F(PrintingTest, PagesGoToLpAsAPdfOfThePaperSizeWithTheFileAfterTheDashes)
{
    installFakeLp();
    PLATFORM_PrintHooks().documentName = [] { return "Bracket.ke"; };
    // The hook stands in for the dialog: returning true accepts it, and the 2 copies set here must
    // come back as "-n", "2" in the arguments.
    PLATFORM_PrintHooks().printDialog = [](PrintSettings* s, const PrintPageFormat*) {
        s->copies = 2;
        return true;
    };
    ASSERT_EQ(SYS_SetUpPrint(0), 1);
    ASSERT_EQ(SYS_SetPrintLandscape(1), 1);
    ASSERT_TRUE(printPages(2));

    std::string args = testing_support::readFile(home.file("lp-args"));
    // The arguments end with "--", a newline, the path and a newline. Skipping the 3 characters of
    // "--\n" leaves the path with its newline, whose name is not known beforehand; the next check
    // therefore compares what comes before it.
    std::string spool = args.substr(args.rfind("--\n") + 3);
    EXPECT_EQ(args, "-t\nBracket.ke\n-n\n2\n--\n" + spool);
    EXPECT_NE(spool.find("print-"), std::string::npos);
    auto boxes = mediaBoxes(home.file("printed.pdf"));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], std::make_pair(792.0, 612.0)); // landscape letter
    struct stat st {};
    // The last character is the newline written by the script, so it is cut off before the path is
    // looked up.
    EXPECT_NE(stat(spool.substr(0, spool.size() - 1).c_str(), &st), 0) << "the spool file is removed";
    EXPECT_EQ(reports, 0);
}

TEST_F(PrintingTest, WithoutLpThePdfIsSavedOverTheChosenFile)
{
    // Static so that the hook below, which captures nothing, can reach it; it is set anew on each
    // run because the folder changes.
    static std::string target;
    target = home.file("out.pdf");
    std::ofstream(target) << "old";
    PLATFORM_PrintHooks().choosePdfFile = [](const char* suggested, std::string* chosen) {
        EXPECT_STREQ(suggested, "Untitled.pdf");
        *chosen = target;
        return true;
    };
    // Makes sure PATH hides the machine's own `lp`; with one found, the job would go there and the
    // save hook would not be asked.
    ASSERT_TRUE(PRN_FindProgram("lp").empty());
    // The page format has to exist before the next lines write through the pointer to it.
    CreateOrValidatePageFormat();
    SYS_GetPageFormat()->paperName = "A4";
    SYS_GetPageFormat()->paperWidth = 595;
    SYS_GetPageFormat()->paperHeight = 842;
    ASSERT_TRUE(printPages(1));
    auto boxes = mediaBoxes(target);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::make_pair(595.0, 842.0));

    // The line from dot (0, 0) to dot (100, 100) of a 300 dpi page starts at
    // the printable corner (18, 18) points and ends 24 points further.
    const char* renderer = "/usr/bin/pdftoppm";
    if (access(renderer, X_OK) != 0)
        KESTRO_SKIP_UNLESS_REQUIRED("poppler-utils are not installed");
    // At 72 dots per inch one pixel is one point, so the A4 page becomes 595 x 842 pixels and
    // points serve as pixel positions.
    ASSERT_EQ(SYS_RunProgramAndWait({renderer, "-r", "72", "-gray", "--", target, home.file("page")}), 0);
    std::string pgm = testing_support::readFile(home.file("page-1.pgm"));
    ASSERT_EQ(pgm.compare(0, 2, "P5"), 0);
    // A raw grey file holds one byte per pixel after a header of varying length. Counting 595 *
    // 842 bytes back from the end finds the first pixel without reading the header.
    size_t pixels = pgm.size() - 595 * 842;
    auto grey = [&](int x, int y) { return (unsigned char)pgm[pixels + size_t(y) * 595 + size_t(x)]; };
    // The line runs from (18, 18) to (42, 42), so (30, 30) is its middle. Taking the darkest of
    // four neighbours allows for a thin line being rounded to the next pixel.
    EXPECT_LT(std::min({grey(30, 30), grey(29, 30), grey(30, 29), grey(31, 30)}), 200) << "on the line";
    EXPECT_EQ(grey(60, 30), 255) << "off the line";
}

TEST_F(PrintingTest, CancelledSaveOrFailingLpReportsNoPrintedDocument)
{
    ASSERT_FALSE(printPages(1)) << "no save hook: the user cancelled";
    installFakeLp();
    // Now `lp` exists, yet a document without pages must not start it: the missing argument file
    // shows that it did not run.
    ASSERT_FALSE(printPages(0)) << "no page, no job";
    EXPECT_FALSE(std::ifstream(home.file("lp-args")).good());
    EXPECT_EQ(reports, 0);
    writeScript(home.file("bin/lp"), "exit 3\n");
    ASSERT_FALSE(printPages(1));
    // The count is still 1 after three failed jobs, so just the failing command was reported.
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(SYS_PrintErrorText(), "The print command failed.");
}

TEST_F(PrintingTest, SaveThatCannotWriteKeepsTheOldFile)
{
    std::string source = home.file("src.pdf"), target = home.file("old.pdf");
    std::ofstream(source) << "new";
    std::ofstream(target) << "old";
    EXPECT_FALSE(PRN_SaveFileAs(source, home.file("missing/dir/x.pdf")));
    // An absent source must be noticed before the target is emptied, or "old" would be lost.
    EXPECT_FALSE(PRN_SaveFileAs(home.file("absent.pdf"), target));
    EXPECT_EQ(testing_support::readFile(target), "old");
    EXPECT_TRUE(PRN_SaveFileAs(source, target));
    EXPECT_EQ(testing_support::readFile(target), "new");
}

TEST_F(PrintingTest, LpArgumentsPutTheFileAfterTheDashes)
{
    // An empty title and a single copy leave out "-t" and "-n". Without the dashes, "-x.pdf" would
    // be read as an option.
    EXPECT_EQ(PRN_LpArguments({"", 1}, "-x.pdf"), (std::vector<std::string>{"lp", "--", "-x.pdf"}));
    EXPECT_EQ(PRN_LpArguments({"a b; rm", 3}, "/t/p.pdf"),
              (std::vector<std::string>{"lp", "-t", "a b; rm", "-n", "3", "--", "/t/p.pdf"}));
}

TEST_F(PrintingTest, ResolutionAndPageRectanglesFollowThePrinter)
{
    // The two resolutions differ so that a mix-up of the axes shows in the numbers below.
    PRN_Printer().maxHRes = 600;
    PRN_Printer().maxVRes = 300;
    int x = 0, y = 0;
    EXPECT_EQ(SYS_PrnQryDotsPerInch(0, x, y), 0) << "no page format yet";
    ASSERT_EQ(PrinterOpen(), 1);
    ASSERT_EQ(SYS_PrnQryDotsPerInch(0, x, y), 1);
    EXPECT_EQ(x, 600);
    EXPECT_EQ(y, 300);
    float scale = 0;
    ASSERT_EQ(SYS_PrnQryResolution(0, scale), 1);
    // The scale comes from the vertical resolution: 300 / 72 = 4.1667, where 600 would give 8.33.
    EXPECT_FLOAT_EQ(scale, 4.1666665f);
    EXPECT_FLOAT_EQ(globals->outputScale, 4.1666665f);
    int top, bottom, left, right;
    ASSERT_EQ(SYS_PrnQryUsablePage(0, top, bottom, left, right), 1);
    EXPECT_EQ(left, 0);
    // The margins of 18 points on both sides take 36 off the paper: 576 * 600 / 72 = 4800 dots
    // across and 756 * 300 / 72 = 3150 down.
    EXPECT_EQ(right, (612 - 36) * 600 / 72);
    EXPECT_EQ(bottom, (792 - 36) * 300 / 72);
    ASSERT_EQ(SYS_PrnQryPhysicalPage(0, top, bottom, left, right), 1);
    // The physical page is measured from the printable corner, so its top edge lies above zero, at
    // -75 dots.
    EXPECT_EQ(top, -18 * 300 / 72);
    EXPECT_EQ(right - left, 612 * 600 / 72);
}

TEST_F(PrintingTest, PageRangeEndsAreLimitedTo9999)
{
    short first = 0, last = 0;
    EXPECT_EQ(SYS_PrnQryPageRange(0, first, last), 0) << "no print settings yet";
    PLATFORM_PrintHooks().printDialog = [](PrintSettings* s, const PrintPageFormat*) {
        // Too large for a short: narrowed before being limited, 100000 would turn into -31072.
        s->lastPage = 100000;
        return true;
    };
    ASSERT_EQ(SYS_SetUpPrint(0), 1);
    ASSERT_EQ(SYS_PrnQryPageRange(0, first, last), 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 9999);
    EXPECT_EQ(SYS_PrnPageInRange(0, 9999), 1);
    EXPECT_EQ(SYS_PrnPageInRange(0, short(10000)), 0);
}

TEST_F(PrintingTest, QuietJobOpensTheSessionAndKeepsTheWindowPortWithoutADocument)
{
    static host::Port* windowPort;
    auto port = host::Port::create(50, 50);
    windowPort = port.get();
    globals->curWindowId = 3;
    PLATFORM_DrawHooks().setCurrentWindow = [](short, short) { DRAW_SetCurrentPort(windowPort); };
    // This job name opens a session but begins no document, so the page calls that follow must
    // fail.
    ASSERT_EQ(SYS_PrnDocBegin("@quiet"), 1);
    EXPECT_NE(SYS_GetPrintSession(), nullptr);
    EXPECT_EQ(SYS_StretchBlt(0, 0, 0, 10, 10, 0, 0, 0, 5, 5), 0) << "no page is open";
    EXPECT_EQ(SYS_PrnPageBegin(0), 0) << "no document was begun";
    EXPECT_EQ(reports, 1);
    // Reports that nothing was printed, but still has to close the session and bring back the
    // window's port.
    EXPECT_FALSE(SYS_PrnDocEnd(0, 1));
    EXPECT_EQ(SYS_GetPrintSession(), nullptr);
    EXPECT_EQ(DRAW_CurrentPort(), windowPort);
    // The port is destroyed when the test returns, so it must not stay the current one.
    DRAW_SetCurrentPort(nullptr);
}

TEST_F(PrintingTest, PageSetUpStoresTheAcceptedFormatAndTellsTheDrawingWindow)
{
    static short told = -1;
    // The comma expression notes the value and then returns true. Starting from -1, a 1 shows that
    // the hook ran and that reverse landscape counts as landscape.
    PLATFORM_PrintHooks().pageSetupAccepted = [](short landscape) { return told = landscape, true; };
    PLATFORM_PrintHooks().pageSetupDialog = [](PrintPageFormat* f) {
        f->orientation = PRN_REVERSE_LANDSCAPE;
        return true;
    };
    ASSERT_TRUE(SYS_SetUpPage(0));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(SYS_IsPrintLandscape(), 1);
    EXPECT_EQ(SYS_GetPrintSession(), nullptr) << "the set-up closes its session";
    PLATFORM_PrintHooks().pageSetupDialog = [](PrintPageFormat* f) {
        // The dialog changes the format it was given and then cancels, so that change must not
        // reach the stored format.
        f->orientation = PRN_PORTRAIT;
        return false;
    };
    EXPECT_FALSE(SYS_SetUpPage(0));
    EXPECT_EQ(SYS_IsPrintLandscape(), 1) << "a cancelled dialog changes nothing";
}

} // namespace
