// The interference check: pairs in order through the kernel, the box test
// before any boolean, unmeasured overlaps listed, the kept solids and their
// undo, the text report and its printed pages.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/verify_interference.h"
#include "platform/printing.h"
#include "support/run_program.h"
#include "support/temp_home.h"
#include "ui/list_controls.h"
#include "verify_fixture.h"

namespace {

using verify_testing::VerifyTest;

// Runs the interference command on small blocks and checks what it lists, keeps in the document,
// undoes, saves and prints. The kernel calls it makes sit in one replaceable table, so a test can
// count them, force them or make them fail. A test picks its solids, changes the table and queues
// its dialog steps with answer() before it calls the command, because the dialogs run inside that
// call. The replacement functions are static and reach the running test through `self`, and the
// table is reset on both sides of each test so that no replacement carries over.
class InterferenceCheckTest : public VerifyTest {
protected:
    void SetUp() override
    {
        VerifyTest::SetUp();
        VERIFY_ResetInterferenceKernel();
        pairs.clear();
        self = this;
    }
    // The table is reset before `self` is cleared, so countingIntersect is no longer installed
    // when there is no test for it to write to.
    void TearDown() override
    {
        VERIFY_ResetInterferenceKernel();
        self = nullptr;
        VerifyTest::TearDown();
    }

    // The bridge's intersection, counted and its pairs noted.
    static short countingIntersect(const EntData* a, const EntData* b, EntData* result, short report)
    {
        // The pair is noted before the real intersection runs, so a pair that gives no solid is
        // counted as well, and the result stays that of the kernel.
        self->pairs.emplace_back(a, b);
        return GEI_IntersectSolid(a, b, result, report);
    }
    // Boxes that always meet, so that every pair reaches the kernel.
    static void everywhere(EntData*, short, Pt3D* lo, Pt3D* hi)
    {
        *lo = Pt3D(-1e6, -1e6, -1e6);
        *hi = Pt3D(1e6, 1e6, 1e6);
    }
    // Reports failure and leaves the values unwritten, so the caller has no volume to print.
    static short failingMeasure(EntData*, double*) { return 0; }

    long liveCount() const
    {
        long n = 0;
        doc.ForEachData([&](EntData* e) {
            // Deleted entities can still be in the list with their flag set, so a plain count
            // would not show that a solid is gone.
            if (e->m_flags.deleted == 0) ++n;
        });
        return n;
    }
    std::vector<SolidClass*> liveInterferenceSolids() const
    {
        std::vector<SolidClass*> out;
        doc.ForEachData([&](EntData* e) {
            // The kept overlaps are told from the blocks by subtype 202. An undone solid may still
            // be listed as deleted, hence the flag test.
            if (e->m_flags.deleted == 0 && e->m_flags.type == ENT_SOLID && e->m_flags.subType == 202)
                out.push_back(static_cast<SolidClass*>(e));
        });
        return out;
    }
    // The results dialog's step: its lines kept, the keep box as told, OK.
    Step readResults(bool keep)
    {
        // The step runs while the command has its dialog open, so the lines are copied out here
        // for the test to check after the command returns.
        return [this, keep](qozDialog& d) {
            auto* list = dynamic_cast<qozListControl*>(d.FindControl(qozInterferenceDlgC::kListId));
            unsigned count = 0;
            // If the control is missing, count stays 0 and no line is kept, which the test then
            // sees as a wrong number of lines.
            if (list != nullptr) list->GetItemCount(&count);
            for (unsigned i = 0; i < count; ++i) {
                char line[512] = "";
                list->GetItem(i, line, sizeof line);
                shownLines.push_back(line);
            }
            // The box is only ever ticked here. With keep false it stays as the dialog opened it,
            // so the test also covers the state it starts in.
            if (keep) dynamic_cast<qozCheckBtnControl*>(d.FindControl(qozInterferenceDlgC::kKeepId))->SetChecked(1);
            push(d, SYS_OID_OK);
        };
    }

    std::vector<std::pair<const EntData*, const EntData*>> pairs;
    std::vector<std::string> shownLines;
    static inline InterferenceCheckTest* self = nullptr;
};

// The first block spans 0 to 1 on each axis, the third 0.5 to 1.5, and the second starts at x = 5.
// Only the first and third share space: a cube from 0.5 to 1.
TEST_F(InterferenceCheckTest, OfThreeSolidsOnlyTheOverlappingFirstAndThirdGiveALineAndASolidInPairOrder)
{
    SolidClass* a = block(Pt3D(0, 0, 0), 1, 1, 1);
    SolidClass* b = block(Pt3D(5, 0, 0), 1, 1, 1);
    SolidClass* c = block(Pt3D(0.5, 0.5, 0.5), 1, 1, 1);
    for (SolidClass* s : {a, b, c}) pick(s);
    VERIFY_InterferenceKernel().intersect = countingIntersect;
    // Without this the far block would be dropped by the box test, and the order of all three
    // pairs could not be seen.
    VERIFY_InterferenceKernel().extents = everywhere;
    const long before = liveCount();
    answer({readResults(true)});
    verify_interference();

    using P = std::pair<const EntData*, const EntData*>;
    EXPECT_EQ(pairs, (std::vector<P>{P(a, b), P(a, c), P(b, c)}));
    ASSERT_EQ(shownLines.size(), 1u);
    char nameA[65], nameC[65];
    // rfind with position 0 matches only at the start of the line, so the first solid of the pair
    // must be named first.
    EXPECT_EQ(shownLines[0].rfind(std::string(a->GetName(nameA, 65)), 0), 0u) << shownLines[0];
    // The search starts at column 20, past the first name, so a match there cannot come from the
    // first column.
    EXPECT_NE(shownLines[0].find(c->GetName(nameC, 65), 20), std::string::npos) << shownLines[0];
    // The shared cube has the side 0.5, so its volume is 0.125, and the point in the next check is
    // its middle, 0.75 on each axis.
    EXPECT_NE(shownLines[0].find("   0.1250 "), std::string::npos) << "the volume in nine places: " << shownLines[0];
    EXPECT_NE(shownLines[0].find("(  0.7500,   0.7500,   0.7500)"), std::string::npos) << shownLines[0];
    const auto kept = liveInterferenceSolids();
    ASSERT_EQ(kept.size(), 1u);
    // One entity more in all: the two pairs that do not overlap leave no empty solid behind.
    EXPECT_EQ(liveCount(), before + 1);
    double volume = 0;
    ASSERT_EQ(GEI_ClosedVolume(kept[0], &volume), 1);
    EXPECT_NEAR(volume, 0.125, 1e-9);
}

// The blocks have the side 2 and every pair overlaps: the first and second by 1, the first and
// third by 1.5, the second and third by 2. Three lines and three solids are due.
TEST_F(InterferenceCheckTest, WithoutTheKeepBoxTheDocumentIsAsBeforeAndWithItOneUndoRemovesEverySolid)
{
    SolidClass* a = block(Pt3D(0, 0, 0), 2, 2, 2);
    SolidClass* b = block(Pt3D(1, 1, 1), 2, 2, 2);
    SolidClass* c = block(Pt3D(1, -0.5, 1), 2, 2, 2);
    for (SolidClass* s : {a, b, c}) pick(s);
    const long before = liveCount();
    answer({readResults(false)});
    verify_interference();
    EXPECT_EQ(shownLines.size(), 3u);
    EXPECT_EQ(liveCount(), before) << "the solids go again without the keep box";
    EXPECT_TRUE(liveInterferenceSolids().empty());

    // The lines add up from run to run, so they are cleared. The selection is not made again: the
    // second run relies on the first having left it in place.
    shownLines.clear();
    answer({readResults(true)});
    verify_interference();
    EXPECT_EQ(liveInterferenceSolids().size(), 3u);
    // A single undo must be enough for three solids, so they have to go into the document as one
    // command.
    UNDO_UndoCmd(0);
    EXPECT_TRUE(liveInterferenceSolids().empty()) << "one undo removes all of them";
    EXPECT_EQ(liveCount(), before);
}

// At x = 1 the boxes share a face, so the pair goes to the kernel once and the empty result must
// give no line. At x = 3 there is a gap of 2 and the kernel must not be called.
TEST_F(InterferenceCheckTest, SolidsTouchingAtAFaceGiveNothingAndApartBoxesRunNoBoolean)
{
    struct Case {
        const char* what;
        Pt3D second;
        size_t booleans;
    };
    const Case cases[] = {
        {"touching at a face", Pt3D(1, 0, 0), 1},
        {"boxes apart", Pt3D(3, 0, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pairs.clear();
        // The selection records point at the entities, so they go before the document frees its
        // list.
        selection.DeSelect(0);
        doc.FreeList(1);
        SolidClass* a = block(Pt3D(0, 0, 0), 1, 1, 1);
        SolidClass* b = block(c.second, 1, 1, 1);
        pick(a);
        pick(b);
        VERIFY_InterferenceKernel().intersect = countingIntersect;
        std::vector<std::string> alerts;
        answer({readBox(alerts)});
        verify_interference();
        EXPECT_EQ(pairs.size(), c.booleans);
        ASSERT_EQ(alerts.size(), 1u) << "no line: the alert that nothing was found";
        EXPECT_EQ(alerts[0], text(2982));
        EXPECT_TRUE(liveInterferenceSolids().empty());
    }
}

TEST_F(InterferenceCheckTest, AnOverlapWhoseSolidCannotBeMeasuredIsListedWithAnUnknownVolume)
{
    pick(block(Pt3D(0, 0, 0), 1, 1, 1));
    pick(block(Pt3D(0.5, 0, 0), 1, 1, 1));
    // Only the measuring fails. The intersection still succeeds, so the overlap is real and must
    // be listed with text 6590 in place of a volume.
    VERIFY_InterferenceKernel().massProperties = failingMeasure;
    answer({readResults(true)});
    verify_interference();
    ASSERT_EQ(shownLines.size(), 1u);
    EXPECT_NE(shownLines[0].find(text(6590)), std::string::npos) << shownLines[0];
    EXPECT_EQ(liveInterferenceSolids().size(), 1u) << "the overlap is kept, not dropped";
}

TEST_F(InterferenceCheckTest, NothingSelectedOnlyPromptsAndADisabledItemDoesNothing)
{
    block(Pt3D(0, 0, 0), 1, 1, 1);
    const long before = undoList.UndoCount();
    verify_interference();
    EXPECT_EQ(prompt(), text(696));
    SolidClass* a = block(Pt3D(0, 0, 0), 1, 1, 1);
    SolidClass* b = block(Pt3D(0.5, 0, 0), 1, 1, 1);
    pick(a);
    pick(b);
    // The two picked blocks overlap, so the disabled menu item is the only thing that can stop the
    // check.
    menuBar->EnableItem(137, 10, 0);
    VERIFY_InterferenceKernel().intersect = countingIntersect;
    verify_interference();
    EXPECT_TRUE(pairs.empty()) << "no pair is intersected while the item is disabled";
    EXPECT_EQ(undoList.UndoCount(), before);
    EXPECT_TRUE(liveInterferenceSolids().empty());
}

TEST_F(InterferenceCheckTest, TheBoxTestNeverSkipsSolidsWhoseBoxesMeet)
{
    SolidClass* a = block(Pt3D(0, 0, 0), 1, 1, 1);
    struct Case {
        Pt3D at;
        bool apart;
    };
    // Touching at x = 1 counts as meeting, since only a real gap, such as 0.5 in z or 1 in x here,
    // may spare the kernel call.
    for (const Case& c : {Case{Pt3D(0.5, 0.5, 0.5), false}, Case{Pt3D(1, 0, 0), false}, Case{Pt3D(0, 0, 1.5), true},
                          Case{Pt3D(-2, 0, 0), true}}) {
        SolidClass* b = block(c.at, 1, 1, 1);
        EXPECT_EQ(VERIFY_BoxesApart(a, b), c.apart) << c.at.x << " " << c.at.y << " " << c.at.z;
    }
}

TEST_F(InterferenceCheckTest, ASavedReportHoldsTheTitleASpaceTheHeaderTheRuleAndOneLineAPair)
{
    const std::vector<std::string> lines = {VERIFY_FailedPairLine("Block 1", "Block 2"),
                                            VERIFY_OverlapLine("Block 1", "Block 3", "Overlap", 0.125, Pt3D(1, 2, 3))};
    const std::string path = home.file("report.log");
    ASSERT_TRUE(VERIFY_WriteInterferenceReport(path, lines));
    std::ifstream in(path);
    std::vector<std::string> got;
    for (std::string line; std::getline(in, line);) got.push_back(line);
    // Six lines: title, a single space, header, rule, and one for each of the two pairs.
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0], text(2992));
    EXPECT_EQ(got[1], " ");
    EXPECT_EQ(got[2].rfind(text(2987), 0), 0u);
    EXPECT_NE(got[2].find(text(2993)), std::string::npos);
    EXPECT_EQ(got[3], std::string(110, '-'));
    EXPECT_EQ(got[4], "Block 1             Block 2            " + text(3471) + ".");
    EXPECT_EQ(got[5], lines[1]);
    EXPECT_NE(lines[1].find("   0.1250 in3  (  1.0000,   2.0000,   3.0000)"), std::string::npos) << lines[1];
}

TEST_F(InterferenceCheckTest, AReportToAFolderThatCannotBeWrittenGivesAnAlertWithThePathAndTheError)
{
    // A "folder" that is a plain file: nobody, not even the superuser,
    // can write into it.
    const std::string folder = home.file("not-a-folder");
    // The temporary stream closes at the end of this statement, so the plain file exists before
    // the report is written.
    std::ofstream(folder) << "x";
    const std::string path = folder + "/report.log";
    std::vector<std::string> alerts;
    answer({readBox(alerts)});
    EXPECT_FALSE(VERIFY_WriteInterferenceReport(path, {"a line"}));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find(path), std::string::npos) << alerts[0];
    // The path goes through a plain file, so the system's error is ENOTDIR, and its text must
    // appear in the alert.
    EXPECT_NE(alerts[0].find(std::strerror(ENOTDIR)), std::string::npos) << alerts[0];
}

// Printing to a PDF file (no print command on the path), read back with
// pdftotext.
class InterferencePrintTest : public InterferenceCheckTest {
protected:
    void SetUp() override
    {
        InterferenceCheckTest::SetUp();
        PRN_ResetPrinting();
        PLATFORM_PrintHooks() = PlatformPrintHooks{};
        mkdir(home.file("bin").c_str(), 0700);
        // The new folder is empty, so no print command is found on the path and printing goes to
        // the PDF file.
        path.set("PATH", home.file("bin"));
        target = home.file("printed.pdf");
        // The lambda captures nothing, which works because `target` is a static member.
        PLATFORM_PrintHooks().choosePdfFile = [](const char*, std::string* chosen) {
            *chosen = target;
            return true;
        };
    }
    void TearDown() override
    {
        PRN_ResetPrinting();
        PLATFORM_PrintHooks() = PlatformPrintHooks{};
        InterferenceCheckTest::TearDown();
    }
    std::string pdfText()
    {
        const std::string out = home.file("printed.txt");
        // The tool is called by its full path because PATH now names an empty folder. On failure
        // the returned text matches none of the expected lines.
        if (kestro_test::runProgram({"/usr/bin/pdftotext", "-layout", target, out}) != 0) return "(pdftotext failed)";
        return testing_support::readFile(out);
    }
    testing_support::ScopedEnvironment path;
    static inline std::string target;
};

TEST_F(InterferencePrintTest, AThousandLinesArePrintedOnNumberedPagesWithNoLineLost)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 1000; ++i) lines.push_back("Pair line " + std::to_string(i) + " end");
    const int pages = VERIFY_PrintInterferenceReport(lines);
    ASSERT_GT(pages, 1);
    const std::string printed = pdfText();
    for (int p = 1; p <= pages; ++p)
        EXPECT_NE(printed.find(std::to_string(p) + " / " + std::to_string(pages)), std::string::npos) << "page " << p;
    for (int i = 0; i < 1000; ++i)
        EXPECT_NE(printed.find("Pair line " + std::to_string(i) + " end"), std::string::npos) << "line " << i;
}

TEST_F(InterferencePrintTest, AFontTallerThanThePagePrintsOneLineAPage)
{
    // A height of 40 holds no line of 500, yet the answer is 1, as it is for a zero line height.
    // With 1000 and 10, a hundred lines would fit and four fewer are given.
    EXPECT_EQ(VERIFY_LinesPerPage(40, 500), 1);
    EXPECT_EQ(VERIFY_LinesPerPage(0, 0), 1);
    EXPECT_EQ(VERIFY_LinesPerPage(1000, 10), 96);
    // A printer of 1,200 dots an inch across and 72 down on the smallest paper: the
    // line of the 8-point font is many times the usable height.
    const PrinterDescription saved = PRN_Printer();
    PRN_Printer().maxHRes = 1200;
    PRN_Printer().maxVRes = 72;
    CreateOrValidatePageFormat();
    PrintPageFormat* page = SYS_GetPageFormat();
    // The page sizes are set after the format has been made for the changed printer. The margins
    // take 48 of the 72, which leaves 24.
    page->paperHeight = 72;
    page->marginTop = page->marginBottom = 24;
    const int pages = VERIFY_PrintInterferenceReport({"first line", "second line", "third line"});
    PRN_Printer() = saved;
    EXPECT_EQ(pages, 3) << "one line a page";
    const std::string pdf = testing_support::readFile(target);
    size_t boxes = 0;
    // Counts the page boxes in the file itself, so the result does not rest on the number the
    // print function returned.
    for (size_t at = pdf.find("/MediaBox"); at != std::string::npos; at = pdf.find("/MediaBox", at + 1)) ++boxes;
    EXPECT_EQ(boxes, 3u) << "three pages in the file";
}

}  // namespace
