// The PDF page writer: pens, line patterns, arrowheads, segments, texts,
// pictures in groups and on several pages, and the calls it refuses, each
// checked in the page's content stream of a file that qpdf accepts.
#include "exchange/pdf_writer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "annotation/picture.h"
#include "annotation/text.h"
#include "base/encodings.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/core/line_patterns.h"
#include "base/file_system.h"
#include "entities/curves/line.h"
#include "entities/curves/spline.h"
#include "exchange/entity_creation.h"
#include "exchange/pdf_file.h"
#include "base/prefs.h"
#include "annotation/hatch.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/linear_dimension.h"
#include "display/render_options.h"
#include "drawing/auxview.h"
#include "entities/curves/circle.h"
#include "entities/surfaces/mesh.h"
#include "kernel/bodies/test_bodies.h"
#include "drawing_sheet_fixture.h"
#include "model_exchange_fixture.h"
#include "pdf_test_support.h"

using namespace exchange_testing;
using namespace pdf_testing;

namespace {

// Each test runs with a temporary folder, no current drawing view and alerts collected in a list,
// and the changed globals are put back afterwards. Tests make entities with the helpers, hand them
// to page() or pages(), which take a whole document through the writer, and then search the
// returned content streams for exact operators. With no view in the way one model inch is 72 page
// points, so (1, 1) is written as 72.000000 72.000000. Entities passed through keep() live until
// TearDown.
class PdfWriterTest : public ModelExchangeTest {
protected:
    PdfFolder folder;
    // Built from folder, so it has to stay declared after it: members are initialised in the order
    // they are declared.
    std::string pdfPath = folder.path("page.pdf");
    // The writer is given raw pointers; this list is what deletes the entities, after the document
    // that drew them has been closed.
    std::vector<std::unique_ptr<EntData>> owned;
    ViewClass* savedView = nullptr;
    // Set only when SetUp found no RenderOptions. TearDown reads it to know whether the global has
    // to go back to null.
    std::unique_ptr<RenderClass> ownRender;
    unsigned char savedMode = 1;

    // The alert hook is a lambda without captures, so it can reach the running test's list only
    // through a static pointer.
    static inline std::vector<std::string>* alerts = nullptr;
    std::vector<std::string> alertsSeen;

    void SetUp() override
    {
        ModelExchangeTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it is asked for
        // here, before more globals are changed.
        if (HasFatalFailure()) return;
        if (RenderOptions == nullptr) {
            ownRender = std::make_unique<RenderClass>(false);
            RenderOptions = ownRender.get();
        }
        // Read after the block above, which makes sure that RenderOptions points to something.
        savedMode = RenderOptions->staticMode;
        // The program turns the faceter on at start-up.
        GEI_InitFacetter(1);
        alerts = &alertsSeen;
        // Only the text of an alert is kept, in the order the alerts come; the fixed answer 1 lets
        // the writer go on without anyone to reply.
        PDF_WriterHooks().alert = [](short, const char* text, const char*) -> short {
            alerts->push_back(text);
            return 1;
        };
        // Model inches become page points as they are: no view turns them.
        savedView = curDrawView;
        // A test that needs a drawing view sets one for itself, as the sheet and offset tests do.
        curDrawView = nullptr;
    }
    void TearDown() override
    {
        curDrawView = savedView;
        // Default hooks go in before alerts becomes null, so the recording lambda can no longer be
        // called once its list is gone.
        PDF_WriterHooks() = PdfWriterHooks {};
        alerts = nullptr;
        // The entities are deleted while RenderOptions and the base fixture's state still stand.
        owned.clear();
        // Has to come before ownRender is reset, because RenderOptions may point to that very
        // object.
        RenderOptions->staticMode = savedMode;
        if (ownRender != nullptr) {
            RenderOptions = nullptr;
            ownRender.reset();
        }
        ModelExchangeTest::TearDown();
    }

    // Takes ownership and returns the same pointer, so an entity can be made and registered in one
    // expression. Pass each entity once: a second entry would delete it twice.
    template <class T> T* keep(T* entity)
    {
        owned.emplace_back(entity);
        return entity;
    }

    // Makes a polyline through the points. The width goes to the pen unchanged, and its sign
    // matters: 5 is written as 5 points, while -0.01 is taken as inches and written as 0.72.
    LineClass* line(std::vector<Pt3D> pts, RGB8 colour = RGB8 {0, 0, 0}, float width = 1)
    {
        LineClass* l = nullptr;
        EXPECT_EQ(kx_PolyLine(pts.data(), long(pts.size()), &l), 0);
        keep(l);
        l->Color(colour);
        l->m_flags.pen.SetWidth(width);
        return l;
    }

    // Makes a text at (1, 1) of height 0.25 inch, which the page shows as position 72 72 and font
    // size 0.25 * 72 = 18. The angle is in degrees.
    TextClass* text(const std::string& s, double angle = 0)
    {
        TextClass* t = nullptr;
        EXPECT_EQ(kx_Text(Pt3D(1, 1, 0), &t), 0);
        keep(t);
        kx_strText(s.c_str(), t);
        kx_heightText(0.25, t);
        kx_angleText(angle, t);
        // Regenerated last, when string, height and angle are all set; a later change of position
        // needs another Regen, as the page of every kind does it.
        t->Regen();
        return t;
    }

    // Makes a picture that fills the rectangle from (x0, y0) to (x1, y1).
    PictClass* picture(double x0, double y0, double x1, double y1)
    {
        auto* p = keep(new PictClass(200, 100, 50, true));
        // The corners go in as upper left, lower right, lower left, upper right, not round the
        // rectangle.
        const Pt3D corners[4] = {Pt3D(x0, y1, 0), Pt3D(x1, y0, 0), Pt3D(x0, y0, 0), Pt3D(x1, y1, 0)};
        p->AssignPts(corners, 4);
        return p;
    }

    // One document of pages, each drawing its entities; the page streams.
    std::vector<std::string> pages(const std::vector<std::vector<EntData*>>& content, EntListClass* images = nullptr)
    {
        qozPdf::PDFWriter writer;
        EXPECT_TRUE(writer.BeginDocument(pdfPath));
        // Images are loaded between BeginDocument and the first BeginPage, since LoadImage is
        // refused while a page is open.
        if (images != nullptr) {
            EXPECT_TRUE(writer.LoadImagesFromList(images));
        }
        for (const std::vector<EntData*>& entities : content) {
            // A page of 612 by 792 points, 8.5 by 11 inches, at scale 1. The two zeros after the
            // scale are the page's own offsets, which the offset test sets to 10 and 20.
            EXPECT_TRUE(writer.BeginPage(612, 792, 1, 0, 0, 0, 0, 0, 0));
            // The result of DrawEntity is not looked at here; the tests judge by what reached the
            // stream.
            for (EntData* e : entities) writer.DrawEntity(e);
            EXPECT_TRUE(writer.EndPage());
        }
        EXPECT_TRUE(writer.EndDocument());
        // The file is read only after EndDocument, when it is complete; an empty string means that
        // qpdf had nothing to report.
        EXPECT_EQ(qpdfProblems(folder, pdfPath), "");
        const std::vector<std::string> streams = pageContents(readBytes(pdfPath));
        for (const std::string& s : streams) expectBalanced(s);
        return streams;
    }
    // Draws the entities on a single page. The file stays at pdfPath, so a test may go on to read
    // it there.
    std::string page(const std::vector<EntData*>& entities) { return pages({entities}).at(0); }

    // Walks the stream line by line and counts the lines that are exactly q or Q. The depth is
    // checked at each line, so "Q" followed by "q" fails at -1 although the two cancel out in the
    // end.
    static void expectBalanced(const std::string& stream)
    {
        int depth = 0;
        for (size_t at = 0; at < stream.size(); at = stream.find('\n', at) + 1) {
            const std::string line = stream.substr(at, stream.find('\n', at) - at);
            if (line == "q") ++depth;
            if (line == "Q") --depth;
            EXPECT_GE(depth, 0) << stream;
            // Leaves the loop at a last line without a newline. Otherwise npos + 1 would wrap
            // round to 0 and the walk would start again from the top.
            if (stream.find('\n', at) == std::string::npos) break;
        }
        EXPECT_EQ(depth, 0) << stream;
    }
};

TEST_F(PdfWriterTest, PenColourAndWidthAreWrittenBeforeTheEntitysGroup)
{
    struct Case {
        float width;
        const char* written;
    };
    // Three kinds of width: zero becomes a hairline of 0.002 points, a positive one is written as
    // it is, and a negative one is a size in inches, 0.01 * 72 = 0.72 points.
    const Case cases[] = {{0, "0.002000 w\nq\n"}, {5, "5.000000 w\nq\n"}, {-0.01f, "0.720000 w\nq\n"}};
    for (const Case& c : cases) {
        const std::string s = page({line({Pt3D(0, 0, 0), Pt3D(1, 1, 0)}, RGB8 {255, 128, 0}, c.width)});
        // Each channel is divided by 255, so 128 gives 0.501961. Stroke colour (RG) and fill
        // colour (rg) are both set.
        EXPECT_NE(s.find("1.000000 0.501961 0.000000 RG\n1.000000 0.501961 0.000000 rg\n"), std::string::npos) << s;
        EXPECT_NE(s.find(c.written), std::string::npos) << c.width << "\n" << s;
        EXPECT_NE(s.find("0.000000 0.000000 m\n72.000000 72.000000 l\nS\nQ\n"), std::string::npos) << s;
    }
}

TEST_F(PdfWriterTest, DashedSegmentOfTooManyPeriodsIsOnlyItsMove)
{
    // The shipped patterns; the first with dashes.
    const bool loaded = LFM_GetTableSize() <= 1;
    // A table of at most one entry has no patterns from id 1 on, so the test loads the shipped
    // ones, and unloads them only in that case.
    if (loaded) LFM_InitTable();
    // A guard object, so that the table is also cleaned up when the ASSERT below leaves the test
    // early.
    struct Unload {
        bool on;
        ~Unload()
        {
            if (on) LFM_CleanUp();
        }
    } unload {loaded};
    long pattern = -1;
    // params[0] is the number of lengths and the lengths follow from params[1]. The search stops
    // at the first pattern with two or more lengths whose first two are not both zero.
    for (long id = 1; id < LFM_GetTableSize() && pattern < 0; ++id) {
        double params[10] = {};
        LFM_GetParams(id, 1, params);
        if (params[0] >= 2 && std::fabs(params[1]) + std::fabs(params[2]) > 0) pattern = id;
    }
    ASSERT_GE(pattern, 1) << "the shipped line patterns have dashes";
    double params[10] = {};
    // At pen scale 1 the pattern is asked for at 50, the factor the arc test uses too, so period
    // is the first two lengths together in page points.
    LFM_GetParams(pattern, 50, params);
    const double period = std::fabs(params[1]) + std::fabs(params[2]);
    // About 101001 periods long: 100001 and one per cent more, to be clear of the limit in spite
    // of rounding. Dividing by 72 turns points into model inches.
    LineClass* far = line({Pt3D(0, 0, 0), Pt3D(period * 100001 / 72.0 * 1.01, 0, 0)});
    far->m_flags.pen.SetLineStyle(static_cast<unsigned char>(pattern));
    far->m_flags.pen.SetScale(1);
    const std::string s = page({far});
    // The group is still opened and closed and the path stroked, but after the move there is no
    // line to draw.
    EXPECT_NE(s.find("q\n0.000000 0.000000 m\nS\nQ\n"), std::string::npos) << s.substr(0, 400);
    // A short one is dashed: strokes along it.
    LineClass* near = line({Pt3D(0, 0, 0), Pt3D(period * 10 / 72.0, 0, 0)});
    near->m_flags.pen.SetLineStyle(static_cast<unsigned char>(pattern));
    near->m_flags.pen.SetScale(1);
    // Ten periods give at least five strokes, since each dash is stroked by itself.
    EXPECT_GE(countOf(page({near}), "S\n"), 5);
}

TEST_F(PdfWriterTest, StartArrowheadIsAGroupInsideTheLines)
{
    LineClass* l = line({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)}, RGB8 {0, 0, 255});
    // The pen holds the kind of arrowhead and whether it is shown as two settings, and both are
    // made here.
    l->m_flags.pen.SetArrowStart(2);
    l->m_flags.pen.ShowArrowStart(1);
    const std::string s = page({l});
    // The search for the second q starts two characters on, past the first "q\n". If it stands
    // before the first Q, one group is nested in the other.
    const size_t first = s.find("q\n"), second = s.find("q\n", first + 2), close = s.find("Q\n");
    ASSERT_NE(second, std::string::npos) << s;
    EXPECT_LT(second, close) << s;
    // The arrowhead is filled black, and the line's path follows it.
    EXPECT_NE(s.find("0.000000 0.000000 0.000000 rg\n", first), std::string::npos) << s;
    // The arrowhead ends with B, fill and stroke, and its Q brings back the pen from before the
    // group. The three points of the line then follow as one path, so the black fill does not leak
    // into the blue line.
    EXPECT_NE(s.find("B\nQ\n0.000000 0.000000 m\n72.000000 0.000000 l\n72.000000 72.000000 l\nS\nQ\n"),
              std::string::npos)
        << s;
}

TEST_F(PdfWriterTest, SegmentsLineDrawsPairsInItsOwnColour)
{
    LineClass* red = line({Pt3D(0, 0, 0), Pt3D(1, 0, 0)}, RGB8 {255, 0, 0});
    LineClass* segments = line({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0)}, RGB8 {0, 0, 255});
    // Subtype 2 makes the points separate pairs: 0 to 1 and 2 to 3, with nothing drawn from 1 to
    // 2.
    segments->m_flags.SetSubType(2);
    const std::string s = page({red, segments});
    const size_t own = s.find("0.000000 0.000000 1.000000 RG\n");
    ASSERT_NE(own, std::string::npos) << s;
    // The red line comes first on the page; cutting the stream at the blue pen keeps its operators
    // out of the counts.
    const std::string after = s.substr(own);
    EXPECT_EQ(countOf(after, " m\n"), 2) << after;
    EXPECT_EQ(countOf(after, "S\n"), 2) << after;
    // The second pair, (0, 1) to (1, 1), has a move and a stroke of its own.
    EXPECT_NE(after.find("0.000000 72.000000 m\n72.000000 72.000000 l\nS\n"), std::string::npos) << after;
}

TEST_F(PdfWriterTest, TextsAreTurnedCutEscapedAndLaidOutByLine)
{
    const std::string turned = page({text("up", 90)});
    const size_t bt = turned.find("BT\n");
    // At 90 degrees the cosine is 0 and the sine 1, which gives the matrix 0 1 -1 0. It is sought
    // backwards from BT, and the opposite turn forwards from it, so that what follows the text is
    // not turned.
    EXPECT_NE(turned.rfind("0.000000 1.000000 -1.000000 0.000000 0 0 cm\n", bt), std::string::npos) << turned;
    EXPECT_NE(turned.find("0.000000 -1.000000 1.000000 0.000000 0 0 cm\n", bt), std::string::npos) << turned;

    // 200 parentheses escape to 400 bytes: the string holds 255 at most,
    // never half an escape.
    const std::string longText = page({text(std::string(200, '('))});
    std::string escaped;
    // 127 escaped pairs are 254 bytes. One pair more would make 256, so the string stops one byte
    // short of its limit rather than end in a lone backslash.
    for (int i = 0; i < 127; ++i) escaped += "\\(";
    EXPECT_NE(longText.find("(" + escaped + ") Tj"), std::string::npos) << longText;

    // Parentheses mark the ends of a PDF string, so those inside the text have to carry a
    // backslash.
    EXPECT_NE(page({text("a(b)c")}).find("(a\\(b\\)c) Tj"), std::string::npos);

    // The two characters \P in a text break the line: each part becomes a string of its own, and
    // the mark itself is not printed.
    const std::string twoLines = page({text("first\\Psecond")});
    EXPECT_NE(twoLines.find("(first) Tj"), std::string::npos) << twoLines;
    EXPECT_NE(twoLines.find("(second) Tj"), std::string::npos) << twoLines;
    EXPECT_EQ(twoLines.find("\\P"), std::string::npos) << twoLines;
    EXPECT_EQ(countOf(twoLines, " Td\n"), 2);
    // The second baseline is one line pitch (1.1 sizes) below the first.
    EXPECT_NE(twoLines.find("/F137 18.000000 Tf\n72.000 72.000 Td\n(first)"), std::string::npos) << twoLines;
    // The pitch is 18 * 1.1 = 19.8 points, so the second baseline is at 72 - 19.8 = 52.2.
    EXPECT_NE(twoLines.find("72.000 52.200 Td\n(second)"), std::string::npos) << twoLines;
}

TEST_F(PdfWriterTest, TypedAccentsReadBackFromThePage)
{
    // Entity texts are in the system encoding, hence the conversion from the UTF-8 of this source.
    // The returned stream is not needed: the next step reads the file that page() left at pdfPath.
    page({text(UTF8ToSystem("café àçñ öüß"))});
    std::string read = pdfText(folder, pdfPath);
    while (!read.empty() && (read.back() == '\n' || read.back() == '\f')) read.pop_back();
    EXPECT_EQ(read, "café àçñ öüß");
}

TEST_F(PdfWriterTest, PicturesInGroupsAreDrawnAndEachImageIsWrittenOnce)
{
    // Two inches by one with its lower left corner at (1, 1), which is placed as 144 by 72 points
    // at 72 72.
    PictClass* pict = picture(1, 1, 3, 2);
    pict->SetOwnerKind(2);
    GroupClass* group = nullptr;
    ASSERT_EQ(kx_Group("pictures", &group), 0);
    keep(group);
    GROUP_AddMember(group, pict);
    EntListClass list;
    list.Insert(group);
    // The picture is in the list twice over, inside the group and by itself, and still has to be
    // loaded only once.
    list.Insert(pict);
    const std::vector<std::string> streams = pages({{group}, {pict}}, &list);
    // The list goes, but the group and the picture stay with owned.
    list.FreeList(0);
    ASSERT_EQ(streams.size(), 2u);
    for (const std::string& s : streams) {
        EXPECT_NE(s.find("q\n144 0 0 72 72 72 cm\n/Im1 Do\nQ\n"), std::string::npos) << s;
        EXPECT_EQ(countOf(s, " Do\n"), 1) << s;
    }
    const std::string pdf = readBytes(pdfPath);
    // Counted in the whole file, not in one page's stream: both pages refer to the same image
    // object.
    EXPECT_EQ(countOf(pdf, "/Subtype/Image"), 1);
}

// A solid on many pages of one view is written once, as a form each page
// shows; another solid, or the same one seen otherwise, has a form of its
// own.
TEST_F(PdfWriterTest, ASolidOnManyPagesIsWrittenOnceAndShownOnEach)
{
    EntData* box = solid(test_bodies::box(1, 2, 3), RGB8 {200, 40, 40});
    EntData* other = solid(test_bodies::box(2, 1, 1), RGB8 {40, 40, 200});
    RenderOptions->staticMode = 1;
    // The third page has both solids, so one page can show several forms and a solid can come back
    // after another one was drawn.
    const std::vector<std::string> streams = pages({{box}, {box}, {box, other}, {box}});
    ASSERT_EQ(streams.size(), 4u);
    EXPECT_GT(countOf(streams[0], "S\n"), 0) << streams[0];
    // Indices 1 and 3 are the second and fourth pages, which hold the box alone like the first;
    // their streams have to match it byte for byte.
    for (size_t i : {1u, 3u}) EXPECT_EQ(streams[i], streams[0]) << "page " << i + 1;
    EXPECT_GT(streams[2].size(), streams[0].size());
    const std::string pdf = readBytes(pdfPath);
    EXPECT_EQ(countOf(pdf, "/Subtype/Form"), 2) << "one form for each solid";
    // Another render mode and a new document at the same path. A form kept from the first document
    // would leave this file without one.
    RenderOptions->staticMode = 7;
    pages({{box}, {box}});
    EXPECT_EQ(countOf(readBytes(pdfPath), "/Subtype/Form"), 1) << "a document's forms are its own";
}

TEST_F(PdfWriterTest, SolidFollowsTheRenderMode)
{
    EntData* box = solid(test_bodies::box(1, 2, 3), RGB8 {200, 40, 40});
    // The view shows the solid whole, as the export's fitted view does.
    ASSERT_NE(curview, nullptr);
    const Pt3D shownMin = curview->data.viewMin, shownMax = curview->data.viewMax;
    curview->data.viewMin = Pt3D(-100, -100, -1000);
    curview->data.viewMax = Pt3D(100, 100, 1000);
    struct Restore {
        Pt3D lo, hi;
        // Runs at the end of the test, also after a failed ASSERT, so the widened view does not
        // reach later tests.
        ~Restore()
        {
            if (curview != nullptr) curview->data.viewMin = lo, curview->data.viewMax = hi;
        }
    } restore {shownMin, shownMax};
    struct Case {
        unsigned char mode;
        bool triangles;
        bool lines;
    };
    // Modes 1 and 7 draw only lines, 3 only shaded triangles, and 4 both.
    const Case cases[] = {{1, false, true}, {3, true, false}, {4, true, true}, {7, false, true}};
    for (const Case& c : cases) {
        RenderOptions->staticMode = c.mode;
        const std::string s = page({box});
        // Triangles are painted with B and edges with S. The last fill and the first stroke are
        // enough to tell whether each kind is there and which comes first.
        const size_t lastFill = s.rfind("B\n"), firstStroke = s.find("S\n");
        EXPECT_EQ(lastFill != std::string::npos, c.triangles) << int(c.mode);
        EXPECT_EQ(firstStroke != std::string::npos, c.lines) << int(c.mode);
        if (c.triangles && c.lines) {
            // A page paints in order, so an edge written before a triangle could be covered by it.
            EXPECT_LT(lastFill, firstStroke) << "hidden edges over the shading";
        }
        // The faces towards the eye, two triangles at least each.
        if (c.triangles) {
            EXPECT_GE(countOf(s, "B\n"), 2) << int(c.mode);
        }
    }
    // The hidden edges of mode 4 take the edge colour the display gives.
    RGB8 edge = box->Color();
    // Without preferences edge keeps the body's own colour, set on the line before.
    if (prefs != nullptr && prefs->displayGroup != nullptr)
        prefs->displayGroup->GetEdgeColor(ENT_SOLID, 4, PREFS_Foreground(), PREFS_Background(), edge);
    RenderOptions->staticMode = 4;
    const std::string s = page({box});
    std::string rg;
    // The expected colour is formatted by pdf::appendFixed, so that the comparison is between
    // texts with the same digits.
    pdf::appendFixed(rg, edge.red / 255.0);
    rg += ' ';
    pdf::appendFixed(rg, edge.green / 255.0);
    rg += ' ';
    pdf::appendFixed(rg, edge.blue / 255.0);
    // Sought from the last fill onwards, so that a pen set for the shading cannot stand in for
    // that of the edges.
    EXPECT_NE(s.find(rg + " RG\n", s.rfind("B\n")), std::string::npos) << rg;
}

TEST_F(PdfWriterTest, MeshQuadrilateralThatIsNotPlanarIsTwoTriangles)
{
    RenderOptions->staticMode = 1;
    struct Case {
        double lift;
        int surfaces;
    };
    for (const Case c : {Case {0, 1}, Case {0.5, 2}}) {
        // Three corners lie at z = 0 and the third is raised by lift. At 0 the four share a plane
        // and make one surface; at 0.5 they do not, and the quadrilateral is split in two.
        const Pt3D quad[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, c.lift), Pt3D(0, 1, 0)};
        auto* mesh = keep(new MeshClass(quad, 4));
        mesh->Regen();
        const std::string s = page({mesh});
        // Each facet surface is one pen group.
        EXPECT_EQ(countOf(s, "w\nq\n"), c.surfaces) << c.lift << "\n" << s;
    }
}

TEST_F(PdfWriterTest, DrawingViewImageIsTwoPointsLargerThanItsFrame)
{
    ViewClass sheet;
    sheet.MakeView(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    sheet.SetWinLimits(0, 0, 1000, 1000);
    sheet.UpdateExtents(Pt3D(0, 0, -1000), Pt3D(1000, 1000, 1000));
    // A frame of 2 by 1 inches at (1, 3) on the sheet, photo-rendered.
    Pt3D corners[2] = {Pt3D(1, 4, 0), Pt3D(3, 3, 0)};
    // The frame is given by its upper left and lower right corners, (1, 4) and (3, 3).
    auto* view = new AuxViewClass(&sheet, corners, 0);
    view->m_flags.SetSubType(AUXVIEW_Standard);
    view->view->MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    thelist->Insert(view);
    AUXVIEW_UpdateWindowFrame(view);
    view->shadeMode = 17;
    view->image = new PictClass(20, 120, 220, true);
    // The flag goes with the picture set above: together they give the view a finished image to
    // print.
    view->imageValid = 1;
    // thelist is passed as the source of images too, so that the view's picture is loaded before
    // its page begins.
    const std::vector<std::string> streams = pages({{view}}, thelist);
    ASSERT_EQ(streams.size(), 1u);
    // The frame is 144 by 72 points at (72, 216). The image is 146 by 74 from the same lower left
    // corner, so the two extra points lie to the right and above.
    EXPECT_NE(streams[0].find("q\n146 0 0 74 72 216 cm\n/Im1 Do\nQ\n"), std::string::npos) << streams[0];
}

// A sheet's drawing views print as the sheet shows them, whatever the
// window's render mode, each in its frame: a view of hidden lines and a
// section view show their bodies through the curves their line pass made
// (visible edges solid, hidden ones dashed, the body's inside paper); a
// shaded view shows its bodies in their shade, seen through its own view,
// neither black nor paper, with its line pass's curves over them, the
// hidden ones dashed. Read by
// poppler at 72 dpi: one pixel a point.
TEST_F(PdfWriterTest, DrawingViewsOfEachKindPrintInTheirFramesAsTheSheetShowsThem)
{
    LFM_InitTable();
    ASSERT_GT(LFM_Hidden_ID, 0);
    // The window shows shaded faces; the views do not follow it.
    RenderOptions->staticMode = 3;
    ViewClass sheet;
    sheet.MakeView(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    // A hundred window pixels an inch, the sheet the page's drawing view.
    sheet.SetWinLimits(0, 0, 1000, 1000);
    sheet.UpdateExtents(Pt3D(0, 0, -1000), Pt3D(10, 10, 1000));
    ViewClass* const drawView = curDrawView;
    // curDrawView now points to a local object. The guard below is declared after sheet and so is
    // destroyed first, which puts the old view back while sheet still exists.
    curDrawView = &sheet;
    struct DrawView {
        ViewClass* saved;
        ~DrawView() { curDrawView = saved; }
    } drawViewBack {drawView};
    ASSERT_NE(curview, nullptr);
    const Pt3D shownMin = curview->data.viewMin, shownMax = curview->data.viewMax;
    curview->data.viewMin = Pt3D(-100, -100, -1000);
    curview->data.viewMax = Pt3D(100, 100, 1000);
    struct Restore {
        Pt3D lo, hi;
        ~Restore()
        {
            if (curview != nullptr) curview->data.viewMin = lo, curview->data.viewMax = hi;
        }
    } restore {shownMin, shownMax};
    DrawingSheet drawn;
    // The lambda makes a new solid each time it is called, so the sheet builder can have as many
    // bodies as it needs.
    buildDrawingSheet(drawn, sheet, thelist, [&] { return solid(test_bodies::box(1.2, 1.2, 1.2), RGB8 {0, 0, 0}); });
    const FramedView &lines = drawn.lines, &shaded = drawn.shaded, &section = drawn.section;
    const std::vector<std::string> streams = pages({{lines.view, shaded.view, section.view}});
    ASSERT_EQ(streams.size(), 1u);
    const std::string image = folder.path("sheet");
    // With -gray and -singlefile pdftoppm writes one binary PGM and adds .pgm to the name it is
    // given.
    ASSERT_EQ(kestro_test::runProgram({"pdftoppm", "-gray", "-r", "72", "-singlefile", pdfPath, image}), 0);
    const std::string pgm = readBytes(image + ".pgm");
    ASSERT_EQ(pgm.compare(0, 3, "P5\n"), 0);
    int width = 0, height = 0, maxValue = 0;
    std::sscanf(pgm.c_str() + 3, "%d %d %d", &width, &height, &maxValue);
    ASSERT_EQ(width, 612);
    ASSERT_EQ(height, 792);
    // The pixels are the last width * height bytes, one byte each, so the length of the header
    // need not be known.
    const size_t start = pgm.size() - size_t(width) * height;
    // The darkest pixel within one of a page point.
    auto at = [&](const Pt3D& sheetPoint) {
        // Page y runs upwards and image rows run downwards: the sheet point (1, 3) is column 72
        // and row 792 - 216 = 576.
        const int x = int(std::lround(72 * sheetPoint.x)), y = int(std::lround(792 - 72 * sheetPoint.y));
        int darkest = 255;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                // Near the border the neighbour is held inside the image, so the index below stays
                // in range.
                const int px = std::clamp(x + dx, 0, width - 1), py = std::clamp(y + dy, 0, height - 1);
                darkest = std::min(darkest, int(static_cast<unsigned char>(pgm[start + size_t(py) * width + px])));
            }
        return darkest;
    };
    // Samples a segment at 81 places from 10 to 90 per cent of its length and counts them as dark
    // or light. The ends are left out because other edges meet there. Both counters start again
    // from zero at each call.
    auto along = [&](const EntData* l, int* ink, int* paper) {
        *ink = *paper = 0;
        const Pt3D a = l->GetPts(0), b = l->GetPts(1);
        for (int k = 10; k <= 90; ++k) {
            const int v = at(a + (b - a) * (k / 100.0));
            (v < 128 ? *ink : *paper) += 1;
        }
    };
    for (const FramedView* f : drawn.all()) {
        // Names the view in failure messages, as the checks are the same for each view.
        SCOPED_TRACE(std::to_string(f->view->m_flags.subType) + " shaded " + std::to_string(f->view->shadeMode));
        const EntData* outline = f->outline;
        const EntData* hidden = f->hidden;
        // Starts turned inside out, so that the first outline point sets both corners.
        Pt3D lo(1e9, 1e9, 0), hi(-1e9, -1e9, 0);
        ASSERT_NE(outline, nullptr);
        ASSERT_NE(hidden, nullptr);
        for (long i = 0; i < outline->GetNumDefPts(); ++i) {
            const Pt3D p = outline->GetPts(i);
            lo = Pt3D(std::min(lo.x, p.x), std::min(lo.y, p.y), 0);
            hi = Pt3D(std::max(hi.x, p.x), std::max(hi.y, p.y), 0);
        }
        int ink = 0, paper = 0;
        // The outline's bottom edge: solid.
        const Pt3D bottom[2] = {outline->GetPts(0), outline->GetPts(1)};
        // along() wants an entity, so the first two outline points are put into a temporary line.
        LineClass edge(bottom[0], bottom[1]);
        along(&edge, &ink, &paper);
        EXPECT_EQ(paper, 0) << "a visible edge drawn solid";
        // Inside the outline, away from its edges and the hidden one.
        const Pt3D inside((lo.x + hi.x) / 2 + 0.2, (lo.y + hi.y) / 2, 0);
        // The hidden edge is dashed, over the shading too, as the sheet
        // draws a shaded view's line pass over its shaded one.
        along(hidden, &ink, &paper);
        // The samples of one edge have to fall on both sides of the threshold: a solid line would
        // leave no paper, and a missing one no ink.
        EXPECT_GT(ink, 10) << "the hidden edge is dashed: runs of ink";
        EXPECT_GT(paper, 5) << "and of paper or shade";
        // Shade mode 0 has no shading, so the inside has to be nearly white; a shaded body may be
        // any grey between the two limits below.
        if (f->view->shadeMode == 0) {
            EXPECT_GE(at(inside), 250) << "a hidden-line view's body is paper inside its outline";
        } else {
            EXPECT_GT(at(inside), 30) << "a shaded view's body is its shade, not black";
            EXPECT_LT(at(inside), 240) << "nor paper";
        }
        // Nothing of the view outside its frame: the body's copy, drawn
        // unplaced, would stand at the sheet's origin.
        EXPECT_GE(at(Pt3D(0.3, 0.3, 0)), 250);
    }
}

TEST_F(PdfWriterTest, PageOfEveryKindRendersWhereEachEntityStands)
{
    DIMEN_InitDimenStruct(&gDimenData, 3);
    RenderOptions->staticMode = 3;
    ASSERT_NE(curview, nullptr);
    // Kept by hand and put back right after the page is written, before the first later check that
    // could leave the test.
    const Pt3D shownMin = curview->data.viewMin, shownMax = curview->data.viewMax;
    curview->data.viewMin = Pt3D(-100, -100, -1000);
    curview->data.viewMax = Pt3D(100, 100, 1000);
    // Each kind in an inch square of its own: solid, line, hatch, text,
    // dimension.
    EntData* box = solid(test_bodies::box(0.6, 0.6, 0.6), RGB8 {200, 40, 40});
    LineClass* l = line({Pt3D(1.1, 0.1, 0), Pt3D(1.9, 0.9, 0), Pt3D(1.9, 0.1, 0)}, RGB8 {0, 0, 200}, 2);
    auto* hatch = keep(new HatchClass);
    hatch->m_flags.SetSubType(HATCH_KindDissociated);
    std::vector<Pt3D> segments;
    // Eight level strokes, each a pair of points, from x = 2.1 to 2.9 at heights 0.1 to 0.8.
    for (int k = 0; k < 8; ++k) segments.push_back(Pt3D(2.1, 0.1 + k * 0.1, 0)), segments.push_back(Pt3D(2.9, 0.1 + k * 0.1, 0));
    hatch->AssignPts(segments.data(), long(segments.size()));
    hatch->CalcDisplayPts(0, 0);
    hatch->Color(RGB8 {0, 140, 0});
    TextClass* words = text(UTF8ToSystem("Wäge 12°"));
    const Pt3D at(3.05, 0.4, 0);
    words->AssignPts(&at, 1);
    // The helper laid the text out at (1, 1); moving its point to the fourth square calls for a
    // new layout.
    words->Regen();
    auto* dimension = keep(new HVPDim(&gDimenData));
    dimension->m_flags.SetSubType(77);
    dimension->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    const Pt3D ends[3] = {Pt3D(4.1, 0.2, 0), Pt3D(4.9, 0.2, 0), Pt3D(4.5, 0.7, 0)};
    // Two measured points at the same height, and a third one above and between them.
    dimension->AssignPts(ends, 3);
    dimension->SetText("#");
    dimension->Regen();
    const std::vector<std::string> streams = pages({{l, hatch, words, dimension, box}});
    curview->data.viewMin = shownMin;
    curview->data.viewMax = shownMax;
    ASSERT_EQ(streams.size(), 1u);
    const std::string image = folder.path("page");
    // Renders only a strip 432 wide and 144 high from row 648 down, that is the lowest two inches
    // of the 792-point page and six inches across.
    ASSERT_EQ(kestro_test::runProgram({"pdftoppm", "-gray", "-r", "72", "-x", "0", "-y", "648", "-W", "432", "-H",
                                       "144", "-singlefile", pdfPath, image}),
              0);
    const std::string pgm = readBytes(image + ".pgm");
    ASSERT_EQ(pgm.compare(0, 3, "P5\n"), 0);
    int width = 0, height = 0, maxValue = 0;
    std::sscanf(pgm.c_str() + 3, "%d %d %d", &width, &height, &maxValue);
    const size_t pixels = pgm.size() - size_t(width) * height;
    ASSERT_EQ(width, 432);
    // Ink in each inch square: line, hatch, text, dimension, solid.
    for (int square = 0; square < 5; ++square) {
        int ink = 0;
        // Rows 72 to 143 of the strip are the lowest inch of the page, where the entities stand.
        for (int y = 72; y < 144; ++y)
            for (int x = square * 72; x < square * 72 + 72; ++x)
                if (static_cast<unsigned char>(pgm[pixels + size_t(y) * width + x]) < 200) ++ink;
        // Asks only that something is there: the look of each kind is checked by other tests.
        EXPECT_GT(ink, 20) << "square " << square;
    }
}

TEST_F(PdfWriterTest, CallsOutOfOrderAreRefusedWithTheirTextsAndChangeNothing)
{
    using Call = std::function<bool(qozPdf::PDFWriter&)>;
    // Each call is wrapped to return true when the writer accepts it, whatever else comes of it,
    // so the table can treat them alike.
    const Call beginDocument = [&](qozPdf::PDFWriter& w) { return w.BeginDocument(pdfPath); };
    const Call attach = [&](qozPdf::PDFWriter& w) { return w.AttachFile(pdfPath, "Attached file", "x"); };
    // The file does not exist, so nothing is loaded, but only -2 means refused. The call therefore
    // serves both as a refused one and as the step that leads into the loading state.
    const Call load = [&](qozPdf::PDFWriter& w) { return w.LoadImage(folder.path("none.jpg"), 1, 1, nullptr) != -2; };
    const Call beginPage = [](qozPdf::PDFWriter& w) { return w.BeginPage(100, 100, 1, 0, 0, 0, 0, 0, 0); };
    // Even a null entity tells a refusal from an accepted call, since only kDrawRefused counts as
    // the former.
    const Call draw = [](qozPdf::PDFWriter& w) { return w.DrawEntity(nullptr) != qozPdf::kDrawRefused; };
    const Call endPage = [](qozPdf::PDFWriter& w) { return w.EndPage(); };
    const Call endDocument = [](qozPdf::PDFWriter& w) { return w.EndDocument(); };
    struct Case {
        const char* state;
        std::vector<Call> before;
        Call refused;
        const char* text;
    };
    // Each row gives the calls that lead to a state, the call to be refused there and its text.
    // Together the rows fix the order: attachments, then images, then pages, with EndDocument only
    // after a finished page.
    const std::vector<Case> cases = {
        {"idle", {}, attach, qozPdf::kRefusedAttachFile},
        {"idle", {}, beginPage, qozPdf::kRefusedBeginPage},
        {"idle", {}, draw, qozPdf::kRefusedDrawEntity},
        {"idle", {}, endPage, qozPdf::kRefusedEndPage},
        {"idle", {}, endDocument, qozPdf::kRefusedEndDocumentIdle},
        {"idle", {}, load, qozPdf::kRefusedLoadImage},
        {"attaching", {beginDocument}, beginDocument, qozPdf::kRefusedBeginDocument},
        {"attaching", {beginDocument}, endDocument, qozPdf::kRefusedEndDocumentNoPage},
        {"attaching", {beginDocument}, draw, qozPdf::kRefusedDrawEntity},
        {"loading", {beginDocument, load}, attach, qozPdf::kRefusedAttachFile},
        {"in page", {beginDocument, beginPage}, beginPage, qozPdf::kRefusedBeginPage},
        {"in page", {beginDocument, beginPage}, load, qozPdf::kRefusedLoadImage},
        {"in page", {beginDocument, beginPage}, endDocument, qozPdf::kRefusedEndDocumentInPage},
        {"between pages", {beginDocument, beginPage, endPage}, endPage, qozPdf::kRefusedEndPage},
        {"between pages", {beginDocument, beginPage, endPage}, attach, qozPdf::kRefusedAttachFile},
        {"between pages", {beginDocument, beginPage, endPage}, draw, qozPdf::kRefusedDrawEntity},
    };
    for (const Case& c : cases) {
        // A fresh writer for each row. Rows that open a document also finish it below, because
        // only one can be open at a time.
        qozPdf::PDFWriter writer;
        for (const Call& call : c.before) call(writer);
        // The number of objects and the place in the file are noted before the refused call; if
        // either moves, something was written in spite of the refusal.
        const int objects = PDF_State().object_count;
        const int64_t position = PDF_State().position;
        EXPECT_FALSE(c.refused(writer)) << c.state << ": " << c.text;
        // Fatal, because the comparison that follows needs a string to read.
        ASSERT_NE(writer.LastRefusal(), nullptr) << c.state << ": " << c.text;
        EXPECT_STREQ(writer.LastRefusal(), c.text) << c.state;
        EXPECT_EQ(PDF_State().object_count, objects) << c.state << ": " << c.text;
        EXPECT_EQ(PDF_State().position, position) << c.state << ": " << c.text;
        // The state is the one before: its next step is still accepted.
        if (std::string(c.state) == "in page") {
            EXPECT_TRUE(endPage(writer));
            EXPECT_TRUE(endDocument(writer)) << c.text;
        } else if (std::string(c.state) == "between pages") {
            EXPECT_TRUE(endDocument(writer)) << c.text;
        } else if (std::string(c.state) != "idle") {
            // EndDocument is refused before the first page, so attaching and loading have to go
            // through an empty page to close the document.
            EXPECT_TRUE(beginPage(writer)) << c.text;
            EXPECT_TRUE(endPage(writer));
            EXPECT_TRUE(endDocument(writer));
        }
    }
}

TEST_F(PdfWriterTest, AttachedFileIsNamedAfterItsPathAndDated)
{
    const std::string source = folder.path("drawing.ke");
    // Nine bytes, which is the /Size expected for the attachment below.
    writeBytes(source, "a drawing");
    qozPdf::PDFWriter writer;
    ASSERT_TRUE(writer.BeginDocument(pdfPath));
    EXPECT_TRUE(writer.AttachFile(source, "Attached file", ""));
    // A folder cannot be read: the alert names it, and the document goes on.
    EXPECT_FALSE(writer.AttachFile(folder.path(""), "Attached file", "folder"));
    // Compares the whole list, so it also shows that attaching the readable file raised no alert.
    EXPECT_EQ(alertsSeen, std::vector<std::string> {"Can't load file: '" + folder.path("") + "'"});
    EXPECT_TRUE(writer.BeginPage(100, 100, 1, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(writer.EndPage());
    EXPECT_TRUE(writer.EndDocument());
    EXPECT_EQ(qpdfProblems(folder, pdfPath), "");
    const std::string pdf = readBytes(pdfPath);
    // Only the last part of the path is written as the name, without the folder.
    EXPECT_NE(pdf.find("/F(drawing.ke)"), std::string::npos);
    EXPECT_NE(pdf.find("/Params<</Size 9\n"), std::string::npos);
    std::string date;
    ASSERT_EQ(SYS_FileModificationDate(source.c_str(), date), 1);
    // Fourteen characters, as a PDF date needs them for year, month, day, hour, minute and second.
    EXPECT_EQ(date.size(), 14u);
    EXPECT_NE(pdf.find("/ModDate (D:" + date + ")"), std::string::npos);
}

TEST_F(PdfWriterTest, ImagesOfOneDocumentAreNotPlacedInTheNext)
{
    const OwnTemporaryFolder temporary(folder);
    PictClass* pict = picture(0, 0, 1, 1);
    EntListClass list;
    list.Insert(pict);
    qozPdf::PDFWriter writer;
    ASSERT_TRUE(writer.BeginDocument(pdfPath));
    ASSERT_TRUE(writer.LoadImagesFromList(&list));
    EXPECT_EQ(writer.ImageCount(), 1u);
    ASSERT_TRUE(writer.BeginPage(100, 100, 1, 0, 0, 0, 0, 0, 0));
    // 1 means that the picture was placed; further down -1 means that the document holds no image
    // for it.
    EXPECT_EQ(writer.DrawEntity(pict), 1);
    ASSERT_TRUE(writer.EndPage());
    ASSERT_TRUE(writer.EndDocument());
    // The same writer, a second file: the picture was not loaded into it.
    const std::string second = folder.path("second.pdf");
    ASSERT_TRUE(writer.BeginDocument(second));
    // BeginDocument starts with an empty set of images, although the writer object is the same.
    EXPECT_EQ(writer.ImageCount(), 0u);
    ASSERT_TRUE(writer.BeginPage(100, 100, 1, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(writer.DrawEntity(pict), -1);
    ASSERT_TRUE(writer.EndPage());
    ASSERT_TRUE(writer.EndDocument());
    list.FreeList(0);
    EXPECT_EQ(qpdfProblems(folder, second), "");
    // No image was loaded into the second file, so neither it nor its page may mention an
    // /XObject.
    EXPECT_EQ(readBytes(second).find("/XObject"), std::string::npos);
    // The picture's JPEG went through a private file that is gone.
    for (const auto& entry : std::filesystem::directory_iterator(SYS_GetTempDirectory()))
        EXPECT_EQ(entry.path().filename().string().rfind("pdf-image-", 0), std::string::npos) << entry.path();
}

TEST_F(PdfWriterTest, CurveIsOneBezierPathThroughItsPoints)
{
    // Four points leave three spans, hence at least three curve operators after a single move.
    const Pt3D through[4] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 0, 0), Pt3D(3, 1, 0)};
    auto* curve = keep(new SplineClass(through, 4, 0));
    curve->Color(RGB8 {0, 128, 0});
    // The view plane the curve is projected onto: the sheet, seen from +z.
    const EntHooks savedHooks = ENT_Hooks();
    ENT_Hooks().viewReferencePoint = [](Pt3D* p) {
        *p = Pt3D(0, 0, 0);
        return true;
    };
    ENT_Hooks().viewNormalAndWidth = [](Pt3D* n, double* w) {
        // Either output may be null, so each is checked before it is written.
        if (n) *n = Pt3D(0, 0, 1);
        if (w) *w = 10;
        return true;
    };
    const std::string s = page({curve});
    // Put back as soon as the page is written, so the checks below already run with the usual
    // hooks.
    ENT_Hooks() = savedHooks;
    EXPECT_EQ(countOf(s, " m\n"), 1) << s;
    EXPECT_GE(countOf(s, " c\n"), 3) << s;
    EXPECT_NE(s.find("0.000000 0.000000 m\n"), std::string::npos) << s;
    // The last point (3, 1) is 216 72 on the page, and the stroke comes straight after it, so the
    // curve is neither closed nor continued.
    EXPECT_NE(s.find("216.000000 72.000000 c\nS\n"), std::string::npos) << s;
}

// Circles and arcs are Bezier arcs in closed form: a full circle four
// cubic segments, a half circle two, every point of them within 3e-4 of
// the radius of the true circle, ending where the arc ends.
TEST_F(PdfWriterTest, CirclesAndArcsAreQuarterTurnBezierArcsCloseToTheCircle)
{
    auto* full = keep(new CircleClass(Pt3D(3, 4, 0), 2.0));
    full->Regen();
    // Radius 1.5 about (6, 4), from 30 to 210 degrees: it starts at (6 + 1.5 cos 30, 4 + 0.75) and
    // ends opposite, at (6 - 1.5 cos 30, 4 - 0.75).
    auto* half = keep(new CircleClass(Pt3D(6, 4, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.5, 30, 210));
    half->Regen();
    struct Case {
        EntData* entity;
        Pt3D centre;
        double radius;
        int segments;
        Pt3D first, last;
    } cases[] = {{full, Pt3D(3, 4, 0), 2.0, 4, Pt3D(5, 4, 0), Pt3D(5, 4, 0)},
                 {half, Pt3D(6, 4, 0), 1.5, 2, Pt3D(6 + 1.5 * std::cos(M_PI / 6), 4 + 0.75, 0),
                  Pt3D(6 - 1.5 * std::cos(M_PI / 6), 4 - 0.75, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segments);
        const std::string s = page({c.entity});
        EXPECT_EQ(countOf(s, " m\n"), 1) << s;
        ASSERT_EQ(countOf(s, " c\n"), c.segments) << s;
        // The path's numbers, in page points (72 a model inch).
        std::vector<double> v;
        // Steps back 40 characters from the move operator to take in its two numbers; "360.000000
        // 288.000000" for the full circle needs 21. Whatever else is caught in front is dropped
        // below.
        std::istringstream in(s.substr(s.find(" m\n") - 40));
        for (std::string word; in >> word;) {
            if (word == "S") break;
            char* end = nullptr;
            const double d = std::strtod(word.c_str(), &end);
            // Keeps only words that are a number from start to end, so operators such as m and c
            // fall out.
            if (end != word.c_str() && *end == 0) v.push_back(d);
        }
        ASSERT_GE(v.size(), size_t(2 + 6 * c.segments)) << s;
        // Keeps the last 2 + 6 * segments numbers: the start point and three points for each
        // curve, 26 for the full circle and 14 for the half.
        v.erase(v.begin(), v.end() - (2 + 6 * c.segments));
        const double cx = 72 * c.centre.x, cy = 72 * c.centre.y, r = 72 * c.radius;
        EXPECT_NEAR(v[0], 72 * c.first.x, 1e-4);
        EXPECT_NEAR(v[1], 72 * c.first.y, 1e-4);
        EXPECT_NEAR(v[v.size() - 2], 72 * c.last.x, 1e-4);
        EXPECT_NEAR(v[v.size() - 1], 72 * c.last.y, 1e-4);
        double worst = 0;
        for (int k = 0; k < c.segments; ++k) {
            // Curves share their ends, so each begins six numbers after the one before: p[0] and
            // p[1] are its start, p[6] and p[7] its end.
            const double* p = &v[size_t(6 * k)];
            for (int i = 0; i <= 100; ++i) {
                const double t = i / 100.0, u = 1 - t;
                // The cubic Bezier formula at t, with 101 samples on each curve; worst keeps the
                // largest distance from the true circle, inside or outside.
                const double bx = u * u * u * p[0] + 3 * u * u * t * p[2] + 3 * u * t * t * p[4] + t * t * t * p[6];
                const double by = u * u * u * p[1] + 3 * u * u * t * p[3] + 3 * u * t * t * p[5] + t * t * t * p[7];
                worst = std::max(worst, std::fabs(std::hypot(bx - cx, by - cy) - r));
            }
        }
        // The limit grows with the radius: 3e-4 * 144 = 0.0432 points for the full circle.
        EXPECT_LT(worst, 3e-4 * r) << s;
    }
}

// A hidden arc takes its pen's pattern as its dashes, in the lengths its
// lines are dashed with, not a fixed dash of its own.
TEST_F(PdfWriterTest, AHiddenArcIsDashedInItsPensPattern)
{
    LFM_InitTable();
    ASSERT_GT(LFM_Hidden_ID, 0);
    auto* arc = keep(new CircleClass(Pt3D(3, 4, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.5, 0, 180));
    arc->m_flags.pen.SetLineStyle(LFM_Hidden_ID);
    arc->m_flags.pen.SetScale(0.5f);
    arc->Regen();
    double params[10] = {};
    // The pen's scale of 0.5 times the factor 50 gives the lengths in page points.
    LFM_GetParams(LFM_Hidden_ID, 0.5 * 50.0, params);
    ASSERT_GE(params[0], 1);
    std::string want = "[";
    const int n = int(params[0]);
    // A pattern with an odd number of lengths is written out twice, so three lengths give six
    // numbers and dashes and gaps still alternate when it repeats.
    for (int round = 0; round < (n % 2 == 1 ? 2 : 1); ++round)
        for (int i = 1; i <= n; ++i) {
            // want starts as "[", so a size above 1 means that a number is already there and a
            // space is due.
            if (want.size() > 1) want += ' ';
            pdf::appendFixed(want, std::fabs(params[i]));
        }
    want += "] 0 d\n";
    const std::string s = page({arc});
    EXPECT_NE(s.find(want), std::string::npos) << want << s;
    EXPECT_EQ(s.find("[5 5] 0 d"), std::string::npos) << s;
    EXPECT_EQ(countOf(s, " c\n"), 2) << s;
}

TEST_F(PdfWriterTest, OneDocumentAtATimeAndAnAbandonedOneIsClosed)
{
    auto first = std::make_unique<qozPdf::PDFWriter>();
    ASSERT_TRUE(first->BeginDocument(pdfPath));
    ASSERT_TRUE(first->BeginPage(100, 100, 1, 0, 0, 0, 0, 0, 0));
    {
        qozPdf::PDFWriter second;
        // The open document is shared state, not the writer's own, so another writer object is
        // refused as well.
        EXPECT_FALSE(second.BeginDocument(folder.path("second.pdf")));
        EXPECT_STREQ(second.LastRefusal(), qozPdf::kRefusedBeginDocument);
    }
    // The first document is still whole after the refusal.
    EXPECT_TRUE(first->EndPage());
    EXPECT_TRUE(first->EndDocument());
    EXPECT_EQ(qpdfProblems(folder, pdfPath), "");
    // Abandoned in a page: its file is closed, and the next export may begin.
    ASSERT_TRUE(first->BeginDocument(folder.path("abandoned.pdf")));
    ASSERT_TRUE(first->BeginPage(100, 100, 1, 0, 0, 0, 0, 0, 0));
    first.reset();
    // Destroying the writer in the middle of a page closes the output file and clears the shared
    // handle, which is what lets the next BeginDocument through.
    EXPECT_EQ(PDF_State().out_file, nullptr);
    qozPdf::PDFWriter next;
    EXPECT_TRUE(next.BeginDocument(folder.path("next.pdf")));
    EXPECT_TRUE(next.BeginPage(100, 100, 1, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(next.EndPage());
    EXPECT_TRUE(next.EndDocument());
}

TEST_F(PdfWriterTest, OffsetsMoveTheDrawingsLowerCornerToThePagesOrigin)
{
    // The offsets are worked out in the drawing view, which SetUp had taken away.
    curDrawView = savedView;
    ASSERT_NE(curDrawView, nullptr);
    LineClass* l = line({Pt3D(2, 3, 0), Pt3D(4, 5, 0)});
    // The document's list owns it.
    owned.back().release();
    // The pointer was released on the line above, so this removes only an empty entry; without
    // that the line would be deleted here while thelist still uses it.
    owned.pop_back();
    thelist->Insert(l);
    l->CalcExtents(0);
    qozPdf::PDFWriter writer;
    writer.UpdateOffsets();
    Pt3D corner(2, 3, 0);
    // Turns one point in place from model to view coordinates, the ones the offsets are measured
    // in.
    curDrawView->ModToView(1, &corner);
    // The origin is minus the corner in points, so that adding it brings the corner to 0.
    EXPECT_NEAR(writer.OriginX(), -72 * corner.x, 1e-3);
    EXPECT_NEAR(writer.OriginY(), -72 * corner.y, 1e-3);
    // The line's start lands on the page's origin, shifted by the page's
    // own offsets.
    ASSERT_TRUE(writer.BeginDocument(pdfPath));
    ASSERT_TRUE(writer.BeginPage(612, 792, 1, 10, 20, 0, 0, 0, 0));
    writer.DrawEntity(l);
    ASSERT_TRUE(writer.EndPage());
    ASSERT_TRUE(writer.EndDocument());
    const std::string s = pageContents(readBytes(pdfPath)).at(0);
    // The corner itself comes to 0 0, so what is left is the page's own offset of 10 and 20.
    EXPECT_NE(s.find("10.000000 20.000000 m\n"), std::string::npos) << s;
    curDrawView = nullptr;
}

TEST_F(PdfWriterTest, FileThatCannotBeCreatedIsSaidSo)
{
    qozPdf::PDFWriter writer;
    EXPECT_FALSE(writer.BeginDocument(folder.path("no/such/folder/x.pdf")));
    // A file that cannot be created is no call out of order: it is told through the alert hook,
    // and LastRefusal stays null.
    EXPECT_EQ(writer.LastRefusal(), nullptr);
    EXPECT_EQ(alertsSeen, std::vector<std::string> {"Cannot create file"});
    // The failed start leaves no document open, so a page cannot begin.
    EXPECT_FALSE(writer.BeginPage(100, 100, 1, 0, 0, 0, 0, 0, 0));
}

} // namespace
