// The PDF export: pages of layer sets with their sizes, fits and line-width
// allowances, the size questions, the attachments (the drawing itself,
// plain files, converted copies), the layer state after every way out and
// the opening of the result; each PDF checked by qpdf and poppler.
#include "exchange/pdf_export.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <thread>

#include "annotation/text.h"
#include "base/app_folders.h"
#include "base/file_system.h"
#include "display/markers.h"
#include "display/render_options.h"
#include "display/view.h"
#include "document/file_commands.h"
#include "document/save.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/layers.h"
#include "entities/curves/line.h"
#include "exchange/entity_creation.h"
#include "exchange/import_export_dialog.h"
#include "exchange/pdf_filter.h"
#include "exchange/pdf_writer.h"
#include "kernel/bodies/test_bodies.h"
#include "model_exchange_fixture.h"
#include "pdf_test_support.h"
#include "platform/controls.h"
#include "platform/event_pump.h"
#include "platform/launching.h"
#include "support/log_capture.h"
#include "ui/message_box.h"

using namespace exchange_testing;
using namespace pdf_testing;
namespace fs = std::filesystem;

namespace {

// What the size questions were asked, and how each is answered.
struct Questions {
    // The box texts in the order they came up, so a test can count the questions as well as read
    // them.
    std::vector<std::string> texts;
    // 1 goes on with the export, 0 cancels it; the same answer is given to each question.
    short answer = 1;
};
// The tick hook is a plain function, so it finds the running test's questions through this
// pointer. While it is null, message boxes are answered with 0 and not recorded.
Questions* gQuestions = nullptr;

// Runs as the tick hook while the export waits in a message box. It walks the open dialogs from
// the last to the first and ends at most one box a call, so a box under another one gets its
// answer at a later tick.
void answerQuestions()
{
    qozList& list = DLGC_ActiveDialogList();
    for (long i = list.Count() - 1; i >= 0; --i) {
        auto* d = static_cast<qozDialog*>(list.Data(i));
        // A box that already has its answer can still be in the list; without this test it would
        // be recorded a second time.
        if (d == nullptr || !d->IsManaged() || d->IsTerminated() != 0) continue;
        auto* box = dynamic_cast<qozMessageBoxDlgC*>(d);
        // Other dialogs are passed over rather than ended, as the converters of the attachment
        // tests are dialogs too and must stay usable.
        if (box == nullptr) continue;
        if (gQuestions != nullptr) {
            // The buffer is filled with zeros, and c_str() below cuts the copy at the first one,
            // so the stored text carries no padding.
            std::string shown(4096, '\0');
            if (qozControl* c = box->FindControl(qozMessageBoxDlgC::kTextId))
                SYS_GetText(c->GetSysObj(), shown.data(), short(shown.size()));
            gQuestions->texts.push_back(shown.c_str());
        }
        d->Terminate(gQuestions != nullptr ? gQuestions->answer : 0);
        return;
    }
}

// A page's size in points, as pdfinfo prints it.
struct PageBox {
    double width = 0, height = 0;
};

// Each test draws into three user layers, exports to pdfPath and looks at the result with outside
// tools, so the checks do not rest on the exporter's own view of its file. The size questions are
// answered from the tick hook; without it an export that asks something would wait in its message
// box. Drawing coordinates are inches and page sizes points, 72 to the inch.
class PdfExportTest : public ModelExchangeTest {
  protected:
    PdfFolder pdfFolder;
    // Built from pdfFolder, so it has to be declared after it: members are initialised in the
    // order of their declaration.
    std::string pdfPath = pdfFolder.path("drawing.pdf");
    Questions questions;
    std::unique_ptr<qozPDFFilterC> filter;
    uint16_t plan = 0, electrical = 0, details = 0;

    void SetUp() override
    {
        ModelExchangeTest::SetUp();
        if (HasFatalFailure()) return;
        // Set before the hook is installed, so the first box that comes up is already recorded.
        gQuestions = &questions;
        SYS_SetTickHook(answerQuestions);
        ASSERT_NE(layerlist, nullptr);
        layerlist->Clear(0);
        plan = layerlist->AddLayerUser("Plan", 0, 0);
        electrical = layerlist->AddLayerUser("Electrical", 0, 0);
        details = layerlist->AddLayerUser("Details", 0, 0);
        for (uint16_t id : {plan, electrical, details})
            layerlist->SetVisible(id, 1);
        layerlist->SetWork(plan);
        filter = std::make_unique<qozPDFFilterC>(nullptr, nullptr, "*.PDF");
        // Attaching the drawing and opening the result are switched off here; the tests about them
        // switch them on, and the others get a plain PDF.
        filter->attachItself = false;
        filter->openResult = false;
        // No other tool was chosen: the questions wait for their answers.
        NewOption = 0;
    }
    void TearDown() override
    {
        // The hook goes first, while the questions it uses still exist.
        SYS_SetTickHook(nullptr);
        SYS_SetDesktopOpener("", false);
        gQuestions = nullptr;
        // The attach list can hold the last reference to a converter dialog, so the filter is
        // released while the world that dialog was made in still stands.
        filter.reset();
        ModelExchangeTest::TearDown();
    }

    // Returns a polyline already in the document, which owns it from then on. The points come by
    // value because the creating call takes a pointer it may write through. The width is the
    // pen's, which the autofitted page sizes depend on.
    LineClass* line(uint16_t layer, std::vector<Pt3D> pts, float width = 1)
    {
        LineClass* l = nullptr;
        EXPECT_EQ(kx_PolyLine(pts.data(), long(pts.size()), &l), 0);
        l->SetLayerId(layer);
        l->m_flags.pen.SetWidth(width);
        l->Regen();
        thelist->Insert(l);
        return l;
    }
    TextClass* text(uint16_t layer, const std::string& s, Pt3D at)
    {
        TextClass* t = nullptr;
        EXPECT_EQ(kx_Text(at, &t), 0);
        kx_strText(s.c_str(), t);
        kx_heightText(0.25, t);
        t->SetLayerId(layer);
        t->Regen();
        thelist->Insert(t);
        return t;
    }
    // A box of the layer, `w` by `h` inches from `at`, with its name inside.
    void drawing(uint16_t layer, const std::string& name, Pt3D at, double w, double h)
    {
        // Five points, as the first corner is repeated to close the outline.
        line(layer, {at, Pt3D(at.x + w, at.y, 0), Pt3D(at.x + w, at.y + h, 0), Pt3D(at.x, at.y + h, 0), at});
        // The text starts inside the box and is small, so the outline alone sets the extents that
        // the page sizes are worked out from.
        text(layer, name, Pt3D(at.x + 0.1, at.y + 0.1, 0));
    }
    void threeLayers()
    {
        // The boxes do not overlap, and each has a width of its own, 4, 5 and 3 inches, so a
        // page's size tells which layer it shows. The plan covers x 0 to 4 and y 0 to 2, the
        // electrical box x 1 to 6 and y 3 to 6, the details x 0 to 3 and y 7 to 8.
        drawing(plan, "PLANTEXT", Pt3D(0, 0, 0), 4, 2);
        drawing(electrical, "ELECTEXT", Pt3D(1, 3, 0), 5, 3);
        drawing(details, "DETAILTEXT", Pt3D(0, 7, 0), 3, 1);
    }

    int exportNow()
    {
        FileNameSpec spec(pdfPath);
        // Gives 1 for a written PDF and 0 for an export that was cancelled or failed.
        return PDF_Write(spec, filter.get());
    }
    std::vector<PageBox> pageBoxes(int count)
    {
        // With a page range pdfinfo prints a size line for each page; without one it prints a
        // single size for the document.
        const ToolRun run = runTool(pdfFolder, {"pdfinfo", "-f", "1", "-l", std::to_string(count), pdfPath});
        std::vector<PageBox> out;
        std::istringstream lines(run.output);
        std::string l;
        while (std::getline(lines, l)) {
            PageBox b;
            int n = 0;
            // A blank in the format matches any run of blanks, so the padding around the page
            // number does not matter. Lines that do not yield all three numbers are no page sizes
            // and are skipped.
            if (std::sscanf(l.c_str(), "Page %d size: %lf x %lf", &n, &b.width, &b.height) == 3)
                out.push_back(b);
        }
        return out;
    }
    int pageCount()
    {
        const ToolRun run = runTool(pdfFolder, {"pdfinfo", pdfPath});
        const size_t at = run.output.find("Pages:");
        // The 6 skips the label itself, and stoi skips the blanks after it. The -1 for output
        // without the label fails any comparison with a real count.
        return at == std::string::npos ? -1 : std::stoi(run.output.substr(at + 6));
    }
    std::string pageText(int k)
    {
        const std::string txt = pdfFolder.path("page.txt");
        // Pages count from 1 here, as in the other tools, while the export's own questions count
        // from 0.
        kestro_test::runProgram(
            {"pdftotext", "-f", std::to_string(k), "-l", std::to_string(k), pdfPath, txt});
        std::string t = readBytes(txt);
        // Removed so that a later run that writes nothing cannot be taken for a page with the old
        // text.
        fs::remove(txt);
        return t;
    }
    std::vector<std::pair<uint16_t, short>> layerState() const
    {
        std::vector<std::pair<uint16_t, short>> out;
        for (uint16_t id : {plan, electrical, details})
            out.emplace_back(id, layerlist->GetLayerBit(id, LAYER_Visible));
        // The work layer is added as a last pair under id 0, so a single comparison covers both
        // the visibility and the work layer.
        out.emplace_back(0, short(layerlist->GetWork()));
        return out;
    }
    std::vector<std::string> tempFiles() const
    {
        std::vector<std::string> out;
        const char* temp = SYS_GetTempDirectory();
        // A temporary folder that does not exist yet counts as empty, so a listing can be taken
        // before the first export.
        if (temp == nullptr || !fs::exists(temp)) return out;
        for (const auto& e : fs::recursive_directory_iterator(temp))
            out.push_back(e.path().string());
        return out;
    }
};

// In points. The sizes come back as printed decimals, so they cannot be compared exactly.
constexpr double kTolerance = 0.01;

TEST_F(PdfExportTest, WithoutPagesTheVisibleLayersMakeOneAutofitPageWithoutMargins)
{
    threeLayers();
    // No page list is set, so the layers visible at this moment decide what the single page shows.
    layerlist->SetVisible(details, 0);
    ASSERT_EQ(exportNow(), 1);
    EXPECT_EQ(qpdfProblems(pdfFolder, pdfPath), "");
    ASSERT_EQ(pageCount(), 1);
    const std::vector<PageBox> boxes = pageBoxes(1);
    ASSERT_EQ(boxes.size(), 1u);
    // The two boxes span 6 by 6 inches; the 1-point pens add one point.
    EXPECT_NEAR(boxes[0].width, 6 * 72 + 1, kTolerance);
    EXPECT_NEAR(boxes[0].height, 6 * 72 + 1, kTolerance);
    const std::string t = pageText(1);
    EXPECT_NE(t.find("PLANTEXT"), std::string::npos) << t;
    EXPECT_NE(t.find("ELECTEXT"), std::string::npos) << t;
    EXPECT_EQ(t.find("DETAILTEXT"), std::string::npos) << t;
    // A page of 433 by 433 points lies between the smallest and the largest size, so there is
    // nothing to ask.
    EXPECT_TRUE(questions.texts.empty());
}

TEST_F(PdfExportTest, WithoutAVisibleUserLayerThePdfIsOneEmptyPageOf1000Points)
{
    threeLayers();
    for (uint16_t id : {plan, electrical, details})
        layerlist->SetVisible(id, 0);
    // The work layer is taken away too, as the page is to be empty and a layer being worked on
    // could still show.
    layerlist->SetWork(LAYER_None);
    ASSERT_EQ(exportNow(), 1);
    EXPECT_EQ(qpdfProblems(pdfFolder, pdfPath), "");
    const std::vector<PageBox> boxes = pageBoxes(1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NEAR(boxes[0].width, 1000, kTolerance);
    EXPECT_NEAR(boxes[0].height, 1000, kTolerance);
    // All three layer texts end in these four letters, so one search rules out every one of them.
    EXPECT_EQ(pageText(1).find("TEXT"), std::string::npos);
}

TEST_F(PdfExportTest, PageGeometryFitsFixedPagesAndBoundsAutofittedOnes)
{
    // A fixed page keeps its size and the drawing is fitted between the margins: 612 by 792 less
    // 36 a side leaves 540 by 720. A drawing 1000 wide and 500 high gets the scale 540 / 1000 =
    // 0.54 and is then 270 high, so it moves up by (720 - 270) / 2 = 225. The tall one, 100 by
    // 1000, gets 720 / 1000 = 0.72, is 72 wide and moves right by (540 - 72) / 2 = 234.
    PageSize letter;
    letter.autofit = false;
    letter.width = 612, letter.height = 792;
    letter.top = letter.bottom = letter.left = letter.right = 36;
    // The same page in inches must give the same geometry in points. Its case also has an
    // allowance of 3 where the other has 0, which shows that a fixed page ignores the allowance.
    PageSize inches = letter;
    inches.width = 8.5, inches.height = 11;
    inches.top = inches.bottom = inches.left = inches.right = 0.5;
    // An autofitted page grows around the drawing: 300 + 10 + 10 + 2 = 322 wide and 200 + 5 + 5 +
    // 2 = 212 high for an allowance of 2, half of which shifts the drawing by 1 each way so that
    // thick lines at its edge stay on the page.
    PageSize margins;
    margins.left = margins.right = 10, margins.top = 5, margins.bottom = 5;
    struct Case {
        const char* what;
        double w, h;
        const PageSize* record;
        int units;
        double allowance;
        // In the order width, height, scale, shift in x and y, then the top, bottom, left and
        // right margins, all in points but the scale.
        PdfPageGeometry want;
    };
    // Near the limit of 14400 points the allowance counts as well: 14400 + 1 is too wide, so the
    // scale is 14400 / 14401, the height becomes 100 times that plus 1, and the shift is half the
    // allowance, 0.5. The extents of -1e30 stand for a page where nothing was measured; it becomes
    // 3 by 3 points shifted by 1, and an allowance of 2 makes that 5 by 5 shifted by 2.
    const Case cases[] = {
        {"fixed letter, wide drawing",
         1000,
         500,
         &letter,
         PdfUnitPoints,
         0,
         {612, 792, 0.54, 0, 225, 36, 36, 36, 36}},
        {"the same in inches",
         1000,
         500,
         &inches,
         PdfUnitInches,
         3,
         {612, 792, 0.54, 0, 225, 36, 36, 36, 36}},
        {"fixed letter, tall drawing",
         100,
         1000,
         &letter,
         PdfUnitPoints,
         0,
         {612, 792, 0.72, 234, 0, 36, 36, 36, 36}},
        {"autofit without a record", 300, 200, nullptr, PdfUnitPoints, 0, {300, 200, 1, 0, 0, 0, 0, 0, 0}},
        {"autofit with margins and allowance",
         300,
         200,
         &margins,
         PdfUnitPoints,
         2,
         {322, 212, 1, 1, 1, 5, 5, 10, 10}},
        {"autofit at the limit, no allowance",
         14400,
         100,
         nullptr,
         PdfUnitPoints,
         0,
         {14400, 100, 1, 0, 0, 0, 0, 0, 0}},
        {"autofit at the limit, allowance 1",
         14400,
         100,
         nullptr,
         PdfUnitPoints,
         1,
         {14400, 100 * 14400 / 14401.0 + 1, 14400 / 14401.0, 0.5, 0.5, 0, 0, 0, 0}},
        {"autofit past the limit",
         14400.5,
         100,
         nullptr,
         PdfUnitPoints,
         1,
         {14400, 100 * 14400 / 14401.5 + 1, 14400 / 14401.5, 0.5, 0.5, 0, 0, 0, 0}},
        {"autofit of nothing", -1e30, -1e30, nullptr, PdfUnitPoints, 0, {3, 3, 1, 1, 1, 0, 0, 0, 0}},
        {"autofit of nothing, allowance 2",
         -1e30,
         -1e30,
         nullptr,
         PdfUnitPoints,
         2,
         {5, 5, 1, 2, 2, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const PdfPageGeometry g = PDF_PageGeometry(c.w, c.h, c.record, c.units, c.allowance);
        EXPECT_NEAR(g.width, c.want.width, 1e-9) << c.what;
        EXPECT_NEAR(g.height, c.want.height, 1e-9) << c.what;
        EXPECT_NEAR(g.scale, c.want.scale, 1e-12) << c.what;
        EXPECT_NEAR(g.shiftX, c.want.shiftX, 1e-9) << c.what;
        EXPECT_NEAR(g.shiftY, c.want.shiftY, 1e-9) << c.what;
        EXPECT_NEAR(g.top, c.want.top, 1e-9) << c.what;
        EXPECT_NEAR(g.bottom, c.want.bottom, 1e-9) << c.what;
        EXPECT_NEAR(g.left, c.want.left, 1e-9) << c.what;
        EXPECT_NEAR(g.right, c.want.right, 1e-9) << c.what;
    }
}

TEST_F(PdfExportTest, AutofittedPagesPastTheLimitAreAskedAboutThenScaledToIt)
{
    struct Case {
        double inches;
        bool asked;
    };
    // Pens of width 0 and no margins: the allowance is the thinnest pixel.
    for (const Case c : {Case{200, false}, Case{200 + 0.5 / 72, true}}) {
        SCOPED_TRACE(c.inches);
        questions.texts.clear();
        // The line of the previous case is marked deleted, or it would be measured together with
        // the new one.
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            el->Data()->SetDeleted(1);
        // The path turns upwards at its end to give the page a height of an inch; a level line
        // would have none.
        line(plan, {Pt3D(0, 0, 0), Pt3D(c.inches, 0, 0), Pt3D(c.inches, 1, 0)}, 1);
        filter->pageLayers = {{plan}};
        ASSERT_EQ(exportNow(), 1);
        EXPECT_EQ(qpdfProblems(pdfFolder, pdfPath), "");
        // Asserted rather than expected, as the text is read by its index below.
        ASSERT_EQ(questions.texts.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_NE(questions.texts[0].find("exceed maximum allowed PDF page size"), std::string::npos);
            // The carriage return closes the number, so the search cannot match the start of a
            // longer one.
            EXPECT_NE(questions.texts[0].find("Page 0\r"), std::string::npos) << "pages count from 0";
        }
        const std::vector<PageBox> boxes = pageBoxes(1);
        ASSERT_EQ(boxes.size(), 1u);
        // The page and its allowance together are at most PDF's largest.
        EXPECT_NEAR(boxes[0].width, 14400, kTolerance);
    }
}

TEST_F(PdfExportTest, AnAutofitPageShowingNothingIsAskedAboutThenMadeThreePointsOrCancelled)
{
    threeLayers();
    // The second page has no layers at all, so nothing can be measured on it.
    filter->pageLayers = {{plan}, {}};
    // The number serves both as the answer given and as the result expected from the export.
    for (short answer : {1, 0}) {
        SCOPED_TRACE(answer);
        // Takes away the file of the round before, so that the check for a missing file speaks of
        // this export.
        fs::remove(pdfPath);
        questions.texts.clear();
        questions.answer = answer;
        EXPECT_EQ(exportNow(), answer);
        ASSERT_EQ(questions.texts.size(), 1u);
        EXPECT_NE(questions.texts[0].find("exceed minimum allowed PDF page size"), std::string::npos);
        EXPECT_NE(questions.texts[0].find("Page 1\r"), std::string::npos);
        // One question covers the export, and it names the empty page without the page that has a
        // proper size.
        EXPECT_EQ(questions.texts[0].find("Page 0\r"), std::string::npos);
        if (answer == 0) {
            EXPECT_FALSE(fs::exists(pdfPath)) << "a cancelled export begins no file";
            continue;
        }
        EXPECT_EQ(qpdfProblems(pdfFolder, pdfPath), "");
        const std::vector<PageBox> boxes = pageBoxes(2);
        ASSERT_EQ(boxes.size(), 2u);
        // Nothing is drawn on the page, so there is no allowance and it keeps the bare 3 points.
        EXPECT_NEAR(boxes[1].width, 3, kTolerance);
        EXPECT_NEAR(boxes[1].height, 3, kTolerance);
    }
}

TEST_F(PdfExportTest, TheLineWidthAllowanceIsTheWidestPenAndTextsNeverCount)
{
    struct Case {
        std::vector<float> pens;
        float textPen;
        double want;
    };
    // A width is cut down to whole pixels, not rounded, but is at least one: 0.5 gives 1, 2.7
    // gives 2 and 3.9 gives 3. The widest pen wins wherever it stands in the list, and the texts'
    // pens of 9 and 20 would show at once if they counted.
    const Case cases[] = {
        {{0.5f}, 9, 1},
        {{0.5f, 2.7f}, 9, 2},
        {{3.9f, 2.7f}, 20, 3},
    };
    for (const Case& c : cases) {
        std::vector<EntData*> entities;
        for (float pen : c.pens)
            entities.push_back(line(plan, {Pt3D(0, 0, 0), Pt3D(1, 1, 0)}, pen));
        TextClass* wide = text(plan, "WIDE", Pt3D(0, 0, 0));
        wide->m_flags.pen.SetWidth(c.textPen);
        entities.push_back(wide);
        EntListClass list;
        list.Append(entities);
        // Starts at a value that no width can have, which shows that the call fills it in; the
        // result is also returned, and both must agree.
        double out = -1;
        EXPECT_EQ(_CalcMaxWidth(&list, out), c.want) << c.pens.back();
        EXPECT_EQ(out, c.want);
        // Empties the list alone; the entities belong to the document.
        list.FreeList(0);
    }
    EXPECT_EQ(_GetPixelWidth(line(plan, {Pt3D(0, 0, 0), Pt3D(1, 1, 0)}, 0)), 1)
        << "the thinnest pen is one pixel";
}

TEST_F(PdfExportTest, EachPageDrawsOnlyItsLayersAndSelectedOnlyDrawsOnlyTheSelection)
{
    threeLayers();
    filter->pageLayers = {{plan}, {electrical}, {details}};
    ASSERT_EQ(exportNow(), 1);
    EXPECT_EQ(qpdfProblems(pdfFolder, pdfPath), "");
    ASSERT_EQ(pageCount(), 3);
    const char* names[] = {"PLANTEXT", "ELECTEXT", "DETAILTEXT"};
    // Nine checks: each page must hold the text of its own layer and neither of the other two.
    for (int k = 0; k < 3; ++k)
        for (int other = 0; other < 3; ++other)
            EXPECT_EQ(pageText(k + 1).find(names[other]) != std::string::npos, k == other)
                << "page " << k + 1 << ", " << names[other];
    const std::vector<PageBox> boxes = pageBoxes(3);
    ASSERT_EQ(boxes.size(), 3u);
    // Every page is measured from its own layer, so the widths are 289, 361 and 217 points, each
    // with one point for the pen.
    EXPECT_NEAR(boxes[0].width, 4 * 72 + 1, kTolerance);
    EXPECT_NEAR(boxes[1].width, 5 * 72 + 1, kTolerance);
    EXPECT_NEAR(boxes[2].width, 3 * 72 + 1, kTolerance);

    // Only the electrical text selected: the page draws it alone, at the
    // size of all that its layer shows.
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        // Every entity is set one way or the other, so no earlier selection can slip into the
        // export.
        e->m_flags.SetSelected(e->m_flags.type == ENT_TEXT && e->LayerId() == electrical ? 1 : 0);
    }
    filter->optionFlag = 1;
    filter->pageLayers = {{electrical}};
    ASSERT_EQ(exportNow(), 1);
    EXPECT_EQ(qpdfProblems(pdfFolder, pdfPath), "");
    EXPECT_NE(pageText(1).find("ELECTEXT"), std::string::npos);
    const std::vector<std::string> contents = pageContents(readBytes(pdfPath));
    ASSERT_EQ(contents.size(), 1u);
    // The letter l ends a line segment in a PDF page's contents. The box would need such segments,
    // a text alone has none.
    EXPECT_EQ(contents[0].find(" l\n"), std::string::npos)
        << "the unselected box is not drawn: " << contents[0];
    const std::vector<PageBox> selected = pageBoxes(1);
    ASSERT_EQ(selected.size(), 1u);
    // Of what is drawn only a text is left, and texts add no allowance, so the page is 360 points
    // wide and not 361, though the hidden part of the drawing, the box, still sets the size.
    EXPECT_NEAR(selected[0].width, 5 * 72, kTolerance)
        << "the size follows what is visible, the allowance what is drawn";
}

// The pages as the page writer draws them when, for each page, the view is
// fitted again and the document measured again (Change(25), UpdateOffsets()
// and ENTLIST_Extents over every entity): the export takes each page's
// extents from one walk of the document and must write the same bytes and
// leave the view fitted as this leaves it.
std::string refitEachPage(const std::string& path, const PdfPageLayers& pages,
                          const std::vector<PageSize>& sizes, const std::vector<uint16_t>& users)
{
    // Shows exactly the layers of one page. The work layer moves along, to the lowest id of the
    // set or to none for an empty page, so that the work layer of the page before does not stay in
    // view.
    auto show = [&](const std::set<unsigned short>& page) {
        layerlist->SetWork(page.empty() ? LAYER_None : *page.begin());
        for (uint16_t id : users)
            layerlist->SetLayerBit(id, page.count(id) != 0 ? 1 : 0, LAYER_Visible);
    };
    // Measures what is visible at the moment, so show() has to come first. The extents are in
    // inches and the result in points.
    auto size = [](double& w, double& h) {
        double x0, y0, z0, x1, y1, z1;
        ENTLIST_Extents(2, &x0, &y0, &z0, &x1, &y1, &z1, 0);
        w = (x1 - x0) * PdfPointsPerInch;
        h = (y1 - y0) * PdfPointsPerInch;
    };
    // A page beyond the end of the size list has no record and is autofitted like one whose record
    // says so.
    auto autofit = [&](size_t k) { return k >= sizes.size() || sizes[k].autofit; };
    std::vector<std::pair<double, double>> measured(pages.size());
    // The autofitted pages are all measured before the view is fitted for the first time; the
    // fixed ones wait until the view is fitted to their own page. In a turned or perspective view
    // the extents can depend on that fit, so this order is part of the expected bytes.
    for (size_t k = 0; k < pages.size(); ++k)
        if (autofit(k)) {
            show(pages[k]);
            size(measured[k].first, measured[k].second);
        }
    std::vector<std::vector<EntData*>> content(pages.size());
    // The drawing order within a page: layer by layer in ascending id, and in the document's order
    // inside a layer. Another order would draw the same picture with different bytes.
    for (size_t k = 0; k < pages.size(); ++k)
        for (unsigned short id : pages[k])
            for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
                if (el->Data()->LayerId() == id && el->Data()->m_flags.deleted == 0)
                    content[k].push_back(el->Data());
    qozPdf::PDFWriter writer;
    FileNameSpec spec(path);
    EXPECT_TRUE(writer.BeginDocument(&spec));
    curview->Change(25);
    writer.UpdateOffsets();
    // The images of all pages are loaded before the first page begins, in the order of the pages.
    for (std::vector<EntData*>& page : content) {
        EntListClass list;
        list.Append(page);
        EXPECT_TRUE(writer.LoadImagesFromList(&list));
        // Lets go of the list without touching the entities, which are still to be drawn below.
        list.FreeList(0);
    }
    for (size_t k = 0; k < pages.size(); ++k) {
        // The layers first, then the fit, then the offsets: the fit depends on what is visible,
        // and the writer's offsets on the fitted view.
        show(pages[k]);
        curview->Change(25);
        writer.UpdateOffsets();
        double w = measured[k].first, h = measured[k].second;
        if (!autofit(k)) size(w, h);
        double allowance = 0;
        // The same rule as in the export: fixed pages get no allowance, and texts do not count.
        for (EntData* e : content[k])
            if (autofit(k) && e->m_flags.type != ENT_TEXT) allowance = std::max(allowance, _GetPixelWidth(e));
        const PdfPageGeometry g =
            PDF_PageGeometry(w, h, k < sizes.size() ? &sizes[k] : nullptr, PdfUnitPoints, allowance);
        EXPECT_TRUE(writer.BeginPage(g.width, g.height, g.scale, g.shiftX, g.shiftY, g.top, g.bottom, g.left,
                                     g.right));
        for (EntData* e : content[k])
            writer.DrawEntity(e);
        EXPECT_TRUE(writer.EndPage());
    }
    // The bytes can be read back only after this, when the file is finished.
    EXPECT_TRUE(writer.EndDocument());
    return readBytes(path);
}

TEST_F(PdfExportTest, PagesAreWrittenAsARefitOfTheViewAndAMeasureOfTheDocumentForEachPageWriteThem)
{
    std::unique_ptr<RenderClass> ownRender;
    // The render options are a global that may not exist in a test run. A set made here is owned
    // by the test and must be taken out of the global again before it is destroyed.
    if (RenderOptions == nullptr) {
        ownRender = std::make_unique<RenderClass>(false);
        RenderOptions = ownRender.get();
    }
    // Boxes seen as the display sees them: a turned view's boxes are not
    // the model's.
    const EntHooks hooks = ENT_Hooks();
    ENT_Hooks().boxViewExtents = DSP_BoxViewExtents;
    ENT_Hooks().viewMapsBoxesOntoBoxes = DSP_ViewMapsBoxesOntoBoxes;
    // The drawing mode is a shared setting, so it is noted here and put back at the end.
    const unsigned char mode = RenderOptions->staticMode;
    // Solids are drawn shaded: their facets are clipped to the fitted view.
    RenderOptions->staticMode = kRenderGouraud;
    GEI_InitFacetter(1);
    threeLayers();
    const uint16_t solids = layerlist->AddLayerUser("Solids", 0, 0);
    layerlist->SetVisible(solids, 1);
    EntData* box = solid(test_bodies::box(2, 1, 1), RGB8{200, 40, 40});
    // The box was regenerated and inserted before it had its layer, so it is regenerated once it
    // has it.
    box->SetLayerId(solids);
    box->Regen();
    // A slanting line that passes well beyond the boxes and leaves the plane of the drawing, so
    // that turning the view really changes the extents of each page that shows it.
    line(details, {Pt3D(-2, -1, 0.5), Pt3D(9, 12, -3)}, 2.5);
    const std::vector<uint16_t> users = {plan, electrical, details, solids};
    PageSize a4;
    a4.autofit = false;
    a4.width = 595;
    a4.height = 842;
    a4.top = a4.bottom = a4.left = a4.right = 36;
    // A mixture meant to catch state carried over from page to page: an empty page in the middle,
    // layers that come back on later pages, and a page that combines the solid with flat entities.
    const PdfPageLayers pages = {{plan},   {electrical, details}, {},          {details},
                                 {solids}, {plan, solids},        {electrical}};
    // Six records for seven pages. Counted from 0, pages 1, 3 and 5 are fixed and pages 0, 2 and 4
    // autofitted by their record, while page 6 has no record and is autofitted for that reason.
    const std::vector<PageSize> sizes = {PageSize{}, a4, PageSize{}, a4, PageSize{}, a4};
    struct Case {
        const char* view;
        double aboutX, aboutY;
        bool perspective;
        bool detailsHidden;
    };
    const Case cases[] = {
        {"from the top", 0, 0, false, false},
        {"turned about two axes", 35, 20, false, false},
        {"in perspective", 35, 20, true, false},
        {"a page's layer hidden at the start", 35, 20, false, true},
    };
    // Each case starts from this view, or the rotations would add up from one case to the next.
    const ViewData start = curview->data;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        curview->data = start;
        if (c.aboutX != 0) curview->Rotate(1, Pt3D(0, 0, 0), c.aboutX);
        if (c.aboutY != 0) curview->Rotate(2, Pt3D(0, 0, 0), c.aboutY);
        if (c.perspective) {
            curview->FocalLength();
            curview->Perspective(1);
        }
        for (uint16_t id : users)
            layerlist->SetVisible(id, id == details && c.detailsHidden ? 0 : 1);
        layerlist->SetWork(plan);
        // Brings the selection and the extents in line with the layer just hidden, as they would
        // be in a drawing that has been in that state for a while.
        if (c.detailsHidden) layerlist->UpdateSelectionAndExtents();
        ENTLIST_AssignObjectUpdate(1);
        ENTLIST_UpdateWindowExtents(1);
        // Taken after the extents were updated: both runs have to start from the same view for
        // their bytes to be comparable.
        const ViewData before = curview->data;
        const auto state = layerState();

        filter->pageLayers = pages;
        filter->pageSizes = sizes;
        ASSERT_EQ(exportNow(), 1);
        const std::string exported = readBytes(pdfPath);
        // Kept now, since the reference run below fits the same view again and overwrites it.
        const ViewData exportedView = curview->data;
        EXPECT_EQ(layerState(), state);

        curview->data = before;
        // The reference run begins with every layer showing, so its page for the hidden layer is
        // measured in full. The export has to reach the same bytes although the layer was hidden
        // when it began.
        if (c.detailsHidden) {
            for (uint16_t id : users)
                layerlist->SetLayerBit(id, 1, LAYER_Visible);
            layerlist->UpdateSelectionAndExtents();
        }
        ENTLIST_AssignObjectUpdate(1);
        ENTLIST_UpdateWindowExtents(1);
        fs::create_directories(pdfFolder.path("refit"));
        // Written under the same file name in a folder of its own, so a difference cannot come
        // from the name, and the exported file is not overwritten.
        const std::string expected = refitEachPage(pdfFolder.path("refit/drawing.pdf"), pages, sizes, users);
        EXPECT_EQ(qpdfProblems(pdfFolder, pdfPath), "");
        EXPECT_EQ(pageCount(), int(pages.size()));
        // The sizes are compared first because they make a readable message; the contents are
        // compared as a plain truth value so that a failure does not print two whole PDFs.
        EXPECT_EQ(exported.size(), expected.size());
        EXPECT_TRUE(exported == expected) << "the export differs from a refit of each page";
        for (double ViewData::*field : {&ViewData::xScale, &ViewData::yScale})
            EXPECT_EQ(exportedView.*field, curview->data.*field)
                << "the view is left fitted to the last page";
        EXPECT_EQ(exportedView.viewMin, curview->data.viewMin);
        EXPECT_EQ(exportedView.viewMax, curview->data.viewMax);
        EXPECT_EQ(exportedView.zMin, curview->data.zMin);
        EXPECT_EQ(exportedView.zMax, curview->data.zMax);
        // Undoes the hidden layer before the next case begins.
        for (uint16_t id : users)
            layerlist->SetLayerBit(id, 1, LAYER_Visible);
    }
    RenderOptions->staticMode = mode;
    // The global must not point at the options once their owner goes out of scope at the end of
    // the test.
    if (ownRender != nullptr) RenderOptions = nullptr;
    ENT_Hooks() = hooks;
}

TEST_F(PdfExportTest, TheLayerStateIsKeptOnEveryWayOut)
{
    threeLayers();
    // One hidden layer and a work layer other than the first page's: a state that the export has
    // to change for its pages, so a missing restore shows up.
    layerlist->SetVisible(details, 0);
    layerlist->SetWork(electrical);
    const auto before = layerState();
    // The empty third page is there to raise a question, which gives the cancelled way out below.
    filter->pageLayers = {{plan}, {details}, {}};

    questions.answer = 0;
    EXPECT_EQ(exportNow(), 0);
    EXPECT_EQ(layerState(), before) << "cancelled at a question";

    questions.answer = 1;
    {
        // In a scope of its own, so that this capture has ended before the test starts its second
        // one.
        testing_support::LogCapture log;
        EXPECT_EQ(exportNow(), 1) << log.all();
    }
    EXPECT_EQ(layerState(), before) << "finished";

    // A failure thrown from inside the page writer (here its alert about a
    // file it cannot attach) leaves through the export as it came.
    filter->pageLayers = {{plan}, {details}};
    // An entry without a converter is a file to be attached as it is, and this one does not exist.
    filter->attachList = {{pdfFolder.path("missing.txt"), nullptr}};
    PDF_WriterHooks().alert = [](short, const char* text, const char*) -> short {
        throw std::runtime_error(text);
    };
    EXPECT_THROW(exportNow(), std::runtime_error);
    // The throwing alert is taken out straight away; left in place, it would throw in the last
    // part too, where a result of 0 is expected.
    PDF_WriterHooks() = PdfWriterHooks{};
    filter->attachList.clear();
    EXPECT_EQ(layerState(), before) << "a failure thrown";

    // Another document open in the primitives: the writer refuses to begin
    // this one, which is logged as the export's failure.
    qozPdf::PDFWriter other;
    // This document is left open on purpose until the end of the test, since it is what blocks the
    // export.
    ASSERT_TRUE(other.BeginDocument(pdfFolder.path("other.pdf")));
    testing_support::LogCapture log;
    EXPECT_EQ(exportNow(), 0);
    EXPECT_EQ(layerState(), before) << "refused";
    EXPECT_TRUE(log.contains("Exception while creating PDF document")) << log.all();
}

TEST_F(PdfExportTest, TheExportLeavesTheSelectionAndTheUnsavedStateAlone)
{
    threeLayers();
    layerlist->SetVisible(details, 0);
    TextClass* selected = nullptr;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        if (el->Data()->m_flags.type == ENT_TEXT && el->Data()->LayerId() == plan)
            selected = static_cast<TextClass*>(el->Data());
    ASSERT_NE(selected, nullptr);
    selected->m_flags.SetSelected(1);
    // Drawing the layers may have marked the document as changed, so the mark is cleared to let
    // the check below see the export's own effect.
    WINDOW_SetFileChanged(0);
    ASSERT_EQ(current()->Changed, 0);
    // The later pages hide the layer of the selection; the selected-only
    // export still draws it on its page.
    filter->pageLayers = {{plan}, {electrical}, {details}};
    filter->optionFlag = 1;
    ASSERT_EQ(exportNow(), 1);
    EXPECT_EQ(qpdfProblems(pdfFolder, pdfPath), "");
    EXPECT_NE(pageText(1).find("PLANTEXT"), std::string::npos);
    EXPECT_EQ(selected->m_flags.selected, 1) << "the selection is kept";
    EXPECT_EQ(current()->Changed, 0) << "an export is no change to the drawing";
    EXPECT_EQ(layerlist->GetLayerBit(details, LAYER_Visible), 0);
    const std::vector<PageBox> boxes = pageBoxes(3);
    ASSERT_EQ(boxes.size(), 3u);
    // Nothing on this page is selected, so nothing is drawn and no allowance is added; the size is
    // still that of the whole layer, 216 by 72 points.
    EXPECT_NEAR(boxes[2].width, 3 * 72, kTolerance)
        << "a layer hidden before the export is measured on its page";
    EXPECT_NEAR(boxes[2].height, 1 * 72, kTolerance);
}

TEST_F(PdfExportTest, TheResultIsOpenedOnlyWhenAsked)
{
    threeLayers();
    const std::string script = pdfFolder.path("opener.sh"), out = pdfFolder.path("opened.txt");
    {
        std::ofstream s(script);
        // The script stands in for the desktop's opener and writes its arguments one a line. It
        // fills a side file and then renames it, so the file the test waits for is complete as
        // soon as it exists.
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out << ".part'\nmv '" << out
          << ".part' '" << out << "'\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    SYS_SetDesktopOpener(script, false);
    ASSERT_EQ(exportNow(), 1);
    // The opener runs as a process of its own, so one started by mistake is given time to leave
    // its trace before its absence is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(out)) << "not asked to open";
    filter->openResult = true;
    ASSERT_EQ(exportNow(), 1);
    // Waits up to five seconds, 500 rounds of 10 ms, and stops as soon as the file is there.
    for (int i = 0; i < 500 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(readBytes(out), pdfPath + "\n") << "opened once, the second time";
}

// The attachments as qpdf lists them: each file name with its key.
std::map<std::string, std::string> attachmentKeys(const PdfFolder& folder, const std::string& pdf)
{
    const ToolRun run = runTool(folder, {"qpdf", "--list-attachments", "--verbose", pdf});
    std::map<std::string, std::string> out;
    std::istringstream lines(run.output);
    std::string l, key;
    while (std::getline(lines, l)) {
        const size_t arrow = l.find(" -> ");
        // An entry begins with an unindented line that has the key before the arrow; the indented
        // lines after it are its details, so an arrow in one of them does not start a new entry.
        if (arrow != std::string::npos && !l.empty() && l[0] != ' ') key = l.substr(0, arrow);
        // The 16 is the length of the label. The name is stored under the key read last, which is
        // what the tool needs to extract the file.
        const size_t named = l.find("preferred name: ");
        if (named != std::string::npos && !key.empty()) out[l.substr(named + 16)] = key;
    }
    return out;
}

std::vector<std::string> attachmentNames(const PdfFolder& folder, const std::string& pdf)
{
    std::vector<std::string> out;
    // A map iterates in the order of its keys, so the names come out sorted whatever their order
    // in the PDF; expected lists have to be sorted too.
    for (const auto& [name, key] : attachmentKeys(folder, pdf))
        out.push_back(name);
    return out;
}

std::string attachment(const PdfFolder& folder, const std::string& pdf, const std::string& name)
{
    const std::map<std::string, std::string> keys = attachmentKeys(folder, pdf);
    // A readable text instead of an exception, so a failed comparison says which attachment was
    // not there.
    if (keys.count(name) == 0) return "(no attachment " + name + ")";
    const std::string out = folder.path("attachment.out");
    // The output goes straight to a file and the tool's messages to another, so binary contents
    // come back unmixed and unchanged.
    kestro_test::runProgram({"qpdf", "--show-attachment=" + keys.at(name), pdf},
                            folder.path("attachment.err"), out);
    std::string bytes = readBytes(out);
    fs::remove(out);
    return bytes;
}

// Global because the hook that counts in it captures nothing.
int gRecentPushes = 0;

TEST_F(PdfExportTest, AttachmentsComeBackWholeAndTheDocumentKeepsItsState)
{
    threeLayers();
    // Gives the document its name, which is also the name its own copy has among the attachments.
    ownFile("plan.ke");
    // The document starts out as changed, the state that writing a copy of it could wrongly clear.
    WINDOW_SetFileChanged(1);
    const FileNameSpec before = current()->FileSpec;
    gRecentPushes = 0;
    FILECMD_Hooks().pushRecentFile = [](const FileNameSpec&) { ++gRecentPushes; };
    const std::string notes = pdfFolder.path("notes.txt"), data = pdfFolder.path("data.bin");
    writeBytes(notes, "notes of the plan\n");
    std::string binary;
    // Multiples of 7 run through all 256 byte values before they repeat, so the file has zeros and
    // both line-end characters, which a transfer as text would damage.
    for (int i = 0; i < 3000; ++i)
        binary += char(i * 7);
    writeBytes(data, binary);
    // An export dialog that serves as a converter: its chosen format and name decide the attached
    // copy. It is shared with the attach list, so the test can run the same conversion again
    // afterwards.
    auto converter = std::make_shared<qozImportExportDlgC>(nullptr, 0, 0, 1);
    start(*converter);
    choose(*converter, qozImportExportDlgC::kFormatsList, "*.DXF");
    ASSERT_NE(converter->CurrentFilter(), nullptr);
    const std::string dxfName = converter->GetFileName();
    EXPECT_NE(dxfName.find(".dxf"), std::string::npos) << dxfName;
    filter->attachItself = true;
    // A plain file on each side of the converted one, so the conversion is shown to disturb
    // neither.
    filter->attachList = {{notes, nullptr}, {dxfName, converter}, {data, nullptr}};
    const std::vector<std::string> tempBefore = tempFiles();

    ASSERT_EQ(exportNow(), 1);
    EXPECT_EQ(qpdfProblems(pdfFolder, pdfPath), "");
    std::vector<std::string> names = {"data.bin", "notes.txt", dxfName, "plan.ke"};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(attachmentNames(pdfFolder, pdfPath), names);
    EXPECT_EQ(attachment(pdfFolder, pdfPath, "notes.txt"), readBytes(notes));
    EXPECT_TRUE(attachment(pdfFolder, pdfPath, "data.bin") == binary) << "the binary file comes back whole";
    // The drawing and its DXF copy are what the document writes now.
    const std::string drawingCopy = pdfFolder.path("copy.ke"), dxfCopy = pdfFolder.path("copy.dxf");
    // The expected bytes are written only after the export, which works because the export leaves
    // the document as it was.
    ASSERT_TRUE(FILE_WriteDocumentSafely(drawingCopy, 2, false));
    EXPECT_EQ(attachment(pdfFolder, pdfPath, "plan.ke"), readBytes(drawingCopy));
    ASSERT_EQ(converter->ExportToFile(dxfCopy), 1);
    const std::string dxf = attachment(pdfFolder, pdfPath, dxfName);
    EXPECT_NE(dxf.find("ENTITIES"), std::string::npos);
    EXPECT_TRUE(dxf == readBytes(dxfCopy)) << "the DXF copy comes back as the converter writes it";
    // The attached drawing reopens as the same document.
    writeBytes(pdfFolder.path("reopened.ke"), attachment(pdfFolder, pdfPath, "plan.ke"));
    const std::vector<int> tagsBefore = tags();
    // The old entities are marked deleted, so the count below is that of the reopened drawing
    // alone.
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        el->Data()->SetDeleted(1);
    FileNameSpec reopened(pdfFolder.path("reopened.ke"));
    reopened.stream = std::fopen(reopened.FullName().c_str(), "rb");
    bool zoom = false;
    std::string why;
    ASSERT_TRUE(filecmd_testing::readDoc(reopened, 2, 0, 0, 0, &zoom, &why)) << why;
    EXPECT_EQ(tags().size(), tagsBefore.size());

    // The flag was set before the export, and writing the attached copy must not count as a save.
    EXPECT_EQ(current()->Changed, 1) << "the real changes still ask to be saved";
    EXPECT_EQ(current()->FileSpec.FullName(), before.FullName());
    EXPECT_EQ(current()->FileSpec.neverSaved, before.neverSaved);
    EXPECT_EQ(gRecentPushes, 0) << "no copy goes into the recent files";
    // The copies made for attaching have to be gone again once the PDF is finished.
    EXPECT_EQ(tempFiles(), tempBefore) << "nothing of the export is left in the temporary folder";
}

TEST_F(PdfExportTest, AConversionThatFailsIsSkippedWithOneLogEntry)
{
    threeLayers();
    useType(7, false, true);
    const std::string notes = pdfFolder.path("notes.txt");
    writeBytes(notes, "kept\n");
    auto converter = std::make_shared<qozImportExportDlgC>(nullptr, 0, 0, 1);
    start(*converter);
    choose(*converter, qozImportExportDlgC::kFormatsList, "*.FAC");
    ASSERT_NE(converter->CurrentFilter(), nullptr);
    // Makes the converter's writer fail, while the dialog and its chosen format stay valid.
    record.fail = true;
    // The failing entry comes first, so the plain file after it shows that the export goes on with
    // the rest of the list.
    filter->attachList = {{converter->GetFileName(), converter}, {notes, nullptr}};
    const std::vector<std::string> tempBefore = tempFiles();
    testing_support::LogCapture log;
    // A failed attachment does not fail the export.
    ASSERT_EQ(exportNow(), 1);
    EXPECT_EQ(qpdfProblems(pdfFolder, pdfPath), "");
    EXPECT_EQ(attachmentNames(pdfFolder, pdfPath), std::vector<std::string>{"notes.txt"});
    int entries = 0;
    for (const std::string& l : log.lines())
        entries += l.find("Error in file attaching") != std::string::npos;
    EXPECT_EQ(entries, 1) << log.all();
    // A failed conversion must clean up after itself just like a successful one.
    EXPECT_EQ(tempFiles(), tempBefore);
}

} // namespace
