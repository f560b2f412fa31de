// The EPS export of small documents repainted headless: the header and
// prolog, filled polygons and patterns, fonts and their encoding, escapes,
// the bounding box against what Ghostscript measures, every kind of shape
// in one view, the primitives outside an export, and a file that cannot be
// made.
#include "exchange/eps_writer.h"

#include <gtest/gtest.h>

#include "annotation/text_hooks.h"
#include "base/encodings.h"
#include "base/globals.h"
#include "display/drawing_outputs.h"
#include "display/line_drawing.h"
#include "display/shaded_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/solids/solid.h"
#include "ghostscript_runner.h"
#include "kernel/bodies/test_bodies.h"
#include "platform/fonts.h"
#include "vector_output_fixture.h"

using namespace exchange_testing;

namespace {

// A line that notes the PostScript-output flags each time it is drawn.
class FlagNotingLine : public LineClass {
public:
    // The flags are noted before the line is drawn, one entry for each call. An entry is true only
    // when both flags are up.
    void Draw(short mode) override
    {
        seen.push_back(globals->epsOutput != 0 && globals->postScriptActive != 0);
        LineClass::Draw(mode);
    }
    std::vector<bool> seen;
};

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    // The search resumes one character after the last match, so overlapping occurrences count as
    // well: "aa" is found twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Exports the document list through the PostScript hooks and hands the file back as a string. The
// hooks are saved and put back around each test, since installing them changes state that outlives
// the fixture.
class EpsWriterTest : public VectorOutputTest {
protected:
    void SetUp() override
    {
        VectorOutputTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // asked for here before the hooks are touched.
        if (HasFatalFailure()) return;
        savedHooks.save();
        installPostScriptOutput();
    }
    void TearDown() override
    {
        // Undone in the reverse order of the set-up: the hooks go back first, then the base
        // fixture is taken down.
        savedHooks.restore();
        VectorOutputTest::TearDown();
    }
    // Exports to a file in the test's directory and returns its bytes. Each successful export is
    // also checked for having lowered both output flags again.
    std::string write(const std::string& name = "out.eps")
    {
        const FileNameSpec spec = specFor(name);
        EXPECT_EQ(PS_Save(spec), 1);
        EXPECT_EQ(globals->epsOutput, 0) << "the flags are down after the export";
        EXPECT_EQ(globals->postScriptActive, 0);
        return filecmd_testing::readBytes(pathOf(name));
    }
    // The page description between the prolog and the trailer.
    static std::string body(const std::string& eps)
    {
        const size_t from = eps.find("4 setmiterlimit\n"), to = eps.find("showpage\n");
        // A missing or misplaced marker gives an empty string. The test also protects the unsigned
        // subtraction below, which would wrap round if the trailer came before the prolog's end.
        if (from == std::string::npos || to == std::string::npos || to < from) return {};
        // 16 is the length of the start marker with its newline: 2 + 13 + 1 characters.
        return eps.substr(from + 16, to - from - 16);
    }
    // Families of the table the texts' font numbers name, for one test.
    void addFonts(const std::vector<const char*>& names)
    {
        // The whole table is kept, so that restoreFonts can put it back in one assignment instead
        // of removing the added entries.
        savedFonts = gFontTable.Entries();
        fontsAdded = true;
        // An empty table gets a first entry of its own, so the families added here do not take
        // position 0.
        if (gFontTable.Count() == 0) gFontTable.Add("System", 0, 0, 0);
        short number = 900;
        for (const char* n : names) gFontTable.Add(n, number++, 1, 1);
        // Answers about fonts have to be dropped whenever the table changes, here and again when
        // it is restored.
        TEXT_ForgetFontAnswers();
    }
    void restoreFonts()
    {
        // Without added fonts there is no saved table, and assigning the empty one would wipe the
        // real entries.
        if (!fontsAdded) return;
        gFontTable.Entries() = savedFonts;
        TEXT_ForgetFontAnswers();
        fontsAdded = false;
    }

    SavedOutputHooks savedHooks;
    std::vector<FontTableData> savedFonts;
    bool fontsAdded = false;
};

TEST_F(EpsWriterTest, EachFileCarriesTheHeaderAndTheWholePrologOfFortyPatterns)
{
    polyline({{0, 0, 0}, {2, 1, 0}});
    // Two exports in a row show that the prolog is written in full each time and not just for the
    // first file.
    for (const char* name : {"one.eps", "two.eps"}) {
        SCOPED_TRACE(name);
        const std::string eps = write(name);
        // Position 0 is required: the signature has to be the very first bytes of the file.
        EXPECT_EQ(eps.find("%!PS-Adobe-3.0 EPSF-3.0\n%%HiResBoundingBox:  "), 0u);
        EXPECT_NE(eps.find("\n%%Pages: 0\n%%Creator: "), std::string::npos);
        EXPECT_NE(eps.find("\n%%Title: untitled\n%%CreationDate: Sat Jan  2 02:13:54 2027\n%%EndComments\n\n"),
                  std::string::npos);
        EXPECT_NE(eps.find("%%Begin Prolog\n%%End Prolog\n\n%%Page: one 1\n\n/setuserscreendict 22 dict def\n"),
                  std::string::npos);
        // One-digit names are padded with a second space. The space and the bracket in the search
        // text also keep "/pat1" from matching "/pat10" to "/pat19".
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(count(eps, (i < 10 ? "/pat" + std::to_string(i) + "  <" : "/pat" + std::to_string(i) + " <")), 1u)
                << i;
        EXPECT_NE(eps.find("/pat0  <0000000000000000> def\n"), std::string::npos);
        EXPECT_NE(eps.find("/pat39 <0000000000000000> def\n\n"), std::string::npos);
        EXPECT_NE(eps.find("/pat16 <f87422478f172271> def\n"), std::string::npos);
        // The two closing lines are 9 + 6 = 15 characters, so nothing may follow the end mark.
        EXPECT_EQ(eps.substr(eps.size() - 15), "showpage\n%%EOF\n");
        EXPECT_NE(body(eps).find(" lineto\n0.25 setlinewidth\n0 setgray\nstroke\n"), std::string::npos);
    }
}

TEST_F(EpsWriterTest, APolygonOfThreePointsIsFilledAndOneOfTwoWritesNothing)
{
    polygon({{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}, RGB8{255, 0, 0});
    std::string b = body(write());
    EXPECT_EQ(count(b, "closepath\n1.000 0.000 0.000 setrgbcolor\nfill\n"), 1u) << b;
    // The list is emptied so that the second export holds just the entities added below.
    thelist->FreeList(1);
    // The line gives the second export something to draw, so a missing closepath is due to the
    // polygon and not to an empty page.
    polyline({{0, 0, 0}, {2, 1, 0}});
    polygon({{0, 0, 0}, {2, 0, 0}}, RGB8{255, 0, 0});
    b = body(write());
    EXPECT_EQ(count(b, "closepath"), 0u) << b;
}

TEST_F(EpsWriterTest, FillKindOneIsAnRgbFillAndOthersTheirPattern)
{
    // The blue must not appear in the fill: with a pattern number other than 1 the pattern of that
    // number is set before the fill instead of an RGB colour.
    polygon({{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}, RGB8{0, 0, 255})->Info().fillPattern = 13;
    const std::string eps = write();
    EXPECT_NE(body(eps).find("closepath\npat13 8 1 72 300 32 div div setpattern\nfill\n"), std::string::npos);
    // Ghostscript runs the pattern procedures without an error.
    const gs_testing::Run run = gs_testing::ghostscript({"-sDEVICE=bbox", pathOf("out.eps")}, pathOf("gs.log"));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Error"), std::string::npos) << run.output;
}

TEST_F(EpsWriterTest, FontNamesSelectTheStandardFamiliesByWhatTheyHold)
{
    // The style adds up as bits: 1 is bold, 2 is italic and 3 is both. A family matches by a part
    // of its name, so "Arial Narrow" still becomes Helvetica.
    struct Case {
        const char* family;
        short style;
        const char* name;
    } cases[] = {
        {"Arial Narrow", 3, "Helvetica-BoldOblique"},
        {"Geneva", 0, "Helvetica"},
        {"Times New Roman", 2, "Times-Italic"},
        {"Courier New", 1, "Courier-Bold"},
        {"Symbol", 0, "Symbol"},
        {"Liberation Serif", 1, "Times-Bold"},
    };
    for (const Case& c : cases) EXPECT_STREQ(PS_FontName(c.family, c.style), c.name) << c.family;
}

TEST_F(EpsWriterTest, TextsAreShownInTheirReencodedFontsWithTheirSpecialCharactersEscaped)
{
    addFonts({"Arial Narrow", "Times New Roman"});
    TextClass* a = text(Pt3D(1, 1, 0), "a(b)c\\d", "Arial Narrow");
    a->SetStyle(3);
    a->Regen();
    text(Pt3D(1, 2, 0), "plain", "Times New Roman");
    const std::string b = body(write());
    // The font table is put back before the checks, as they need nothing but the string.
    restoreFonts();
    EXPECT_NE(b.find("/Helvetica-BoldOblique-ISOLatin1 findfont 36 scalefont setfont\n"), std::string::npos) << b;
    EXPECT_NE(b.find("/Times-Roman-ISOLatin1 findfont 36 scalefont setfont\n"), std::string::npos) << b;
    // In the file this reads (a\(b\)c\\d): each bracket and the backslash get a backslash in
    // front, since a bare one would change where the PostScript string ends or what it holds.
    EXPECT_NE(b.find("(a\\(b\\)c\\\\d) show\n"), std::string::npos) << b;
    EXPECT_NE(b.find("0.000 0.000 0.000 setrgbcolor\n(plain) show\n"), std::string::npos) << b;
}

TEST_F(EpsWriterTest, AccentedTextsComeBackWholeThroughGhostscript)
{
    const std::string words = "café àçñ öüß ° ±";
    // The words are converted from UTF-8 to the system encoding first, because that is the form in
    // which the text entity holds them.
    text(Pt3D(1, 1, 0), UTF8ToSystem(words).c_str(), "Helvetica", 0.3);
    write();
    const std::string page = gs_testing::pageText(pathOf("out.eps"), pathOf("out.txt"), pathOf("gs.log"));
    EXPECT_NE(page.find(words), std::string::npos) << page;
    // The result is an octal escape: 351 octal is 3*64 + 5*8 + 1 = 233, which is E9 in
    // hexadecimal.
    EXPECT_EQ(PS_Latin1String("\x8E"), "\\351") << "Mac Roman e acute is Latin-1 0xE9";
    EXPECT_EQ(PS_Latin1String("\xDB"), "?") << "the euro sign has no Latin-1 byte";
}

TEST_F(EpsWriterTest, TheDrawingLiesInsideItsBoundingBox)
{
    // One view unit a pixel.
    topView(720, 720);
    // The box values below hold at this scale alone, so the test stops here if the view is set up
    // differently.
    ASSERT_NEAR(view.data.xScale, 1, 1e-9);
    // The two diagonals together touch all four corners of a 100 by 50 area. The box adds a tenth
    // of each extent on every side: 10 across and 5 up, giving -10, -5, 110 and 55.
    polyline({{0, 0, 0}, {100, 50, 0}});
    polyline({{0, 50, 0}, {100, 0, 0}});
    const std::string eps = write();
    EXPECT_NE(eps.find("%%HiResBoundingBox:  -10.000000 -5.000000 110.000000 55.000000\n"), std::string::npos)
        << eps.substr(0, 200);
    EXPECT_NE(eps.find("\n%%BoundingBox:  -10 -5 110 55\n"), std::string::npos);
    // The marks as Ghostscript finds them: the drawing and its pen, within
    // the box.
    const std::vector<double> marks = gs_testing::markBox(pathOf("out.eps"), pathOf("gs.log"));
    ASSERT_EQ(marks.size(), 4u);
    // The tolerance of 1 leaves room for the width of the pen around the line ends.
    EXPECT_NEAR(marks[0], 0, 1);
    EXPECT_NEAR(marks[1], 0, 1);
    EXPECT_NEAR(marks[2], 100, 1) << body(eps);
    EXPECT_NEAR(marks[3], 50, 1);
    EXPECT_GE(marks[0], -10);
    EXPECT_GE(marks[1], -5);
    EXPECT_LE(marks[2], 110);
    EXPECT_LE(marks[3], 55);
}

// A line drawn while another view is current, as a drawing view draws its
// content through its own view in its frame on the sheet.
class FramedLine : public LineClass {
public:
    void Draw(short mode) override
    {
        ViewClass* saved = curview;
        // Only this line's drawing may use the other view. It is put back straight afterwards, so
        // that entities drawn later go through the sheet's view again.
        curview = frame;
        LineClass::Draw(mode);
        curview = saved;
    }
    ViewClass* frame = nullptr;
};

// A drawing view's content lands in its frame: its own view's points go
// through the window they share with the sheet, not to the sheet's origin.
TEST_F(EpsWriterTest, ContentDrawnThroughAFramesOwnViewLandsInTheFrame)
{
    // The sheet: one unit a pixel; the frame's view shows 2 by 2 units in
    // the window's pixels 400 to 600 across and 100 to 300 down.
    topView(720, 720);
    polyline({{0, 0, 0}, {700, 700, 0}});
    ViewClass own;
    own.MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    // 200 pixels for 2 units make 100 pixels a unit, so x = 0.5 lands at 400 + 50 = 450 and x =
    // 1.5 at 550.
    own.SetWinLimits(400, 100, 600, 300);
    own.SetViewLimits(0, 0, -1000, 2, 2, 1000, 0);
    auto* line = new FramedLine();
    const Pt3D ends[2] = {{0.5, 1, 0}, {1.5, 1, 0}};
    line->AssignPts(ends, 2);
    line->m_flags.SetSubType(1);
    line->Color(RGB8{0, 0, 0});
    line->frame = &own;
    line->Regen();
    thelist->Insert(line);
    const std::string eps = write();
    // Window (450, 200) and (550, 200): the sheet's (450, 520) and (550, 520).
    double wx = 0, wy = 0;
    // The window position is checked first, so a failure further down points to the export and not
    // to the view's set-up.
    own.ModToWin(Pt3D(0.5, 1, 0), &wx, &wy);
    ASSERT_NEAR(wx, 450, 1e-9);
    ASSERT_NEAR(wy, 200, 1e-9);
    // Window rows count downwards and page coordinates upwards, so y = 200 in a window 720 high
    // becomes 720 - 200 = 520.
    EXPECT_NE(eps.find(" 450.000000 520.000000 moveto\n 550.000000 520.000000 lineto\n"), std::string::npos)
        << body(eps);
}

TEST_F(EpsWriterTest, ALineACircleAPolygonATextAndAShadedSolidAllReachTheStream)
{
    polyline({{0, 0, 0}, {2, 0, 0}});
    circle(Pt3D(1, 3, 0), 0.5);
    polygon({{3, 0, 0}, {4, 0, 0}, {4, 1, 0}}, RGB8{0, 200, 0});
    text(Pt3D(0, 5, 0), "label");
    EntData* s = solid(test_bodies::box(1, 1, 1), RGB8{200, 0, 0});
    (void)s;
    // The shaded mode is what makes the solid reach the file as filled triangles.
    RenderOptions->drawMode = kRenderGouraud;
    const std::string b = body(write());
    // The view maps one unit to 72 points, so the line's end at x = 2 is written as 144.
    EXPECT_NE(b.find(" moveto\n 144.000000 "), std::string::npos) << "the line";
    EXPECT_EQ(count(b, " arc\n"), 1u) << "the circle";
    // The green of 200 is written as a fraction of 255: 200 / 255 = 0.784.
    EXPECT_NE(b.find("closepath\n0.000 0.784 0.000 setrgbcolor\nfill\n"), std::string::npos) << "the polygon";
    EXPECT_NE(b.find("(label) show\n"), std::string::npos) << "the text";
    // The number of triangles depends on how the solid is divided, so one or more is enough.
    EXPECT_GT(count(b, "fill stroke\n"), 0u) << "the solid's shaded triangles";
}

TEST_F(EpsWriterTest, APrimitiveOutsideAnExportWritesNothingAndLeavesTheDrawnFlagAlone)
{
    // Cleared first, so that any of the calls below that sets the flag is noticed.
    ENT_State().lineDrawnFlag = 0;
    Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0)};
    DPt3D poly[3] = {DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(1, 1, 0)};
    PS_Draw(2, pts);
    PS_Circle(Pt3D(0, 0, 0), 1, 0, 360);
    PS_DrawPoly(RGB8{1, 2, 3}, 1, 3, poly);
    PS_DrawTriangle(RGB8{1, 2, 3}, 0.0, 0.0, 1.0, 0.0, 1.0, 1.0);
    PS_SetFont("Times", 12, 0);
    PS_DrawText(RGB8{1, 2, 3}, 10, 10, "stray");
    EXPECT_EQ(ENT_State().lineDrawnFlag, 0);
    EXPECT_FALSE(PS_Active());
    // A real export follows, to show that nothing from the stray calls was kept back and written
    // into the next file.
    polyline({{0, 0, 0}, {1, 0, 0}});
    const std::string eps = write();
    EXPECT_EQ(eps.find("stray"), std::string::npos);
    EXPECT_EQ(count(eps, " arc\n"), 0u);
}

TEST_F(EpsWriterTest, TheViewIsDrawnWithTheFlagsUpAndRestoredAfterwardsEvenWhenTheFileCannotBeMade)
{
    auto* line = new FlagNotingLine;
    const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
    kx_PolyLine(pts, 2, line);
    thelist->Insert(line);
    write();
    // The parentheses are needed: the preprocessor would otherwise split the macro's arguments at
    // the comma inside the braces.
    EXPECT_EQ(line->seen, (std::vector<bool>{true, false})) << "drawn into the file, then on the screen again";
    line->seen.clear();
    FileNameSpec spec = specFor("out.eps");
    // The directory does not exist, so the file cannot be opened. The line is then drawn once,
    // with the flags down, and not into any output.
    spec.path = pathOf("missing") + "/";
    EXPECT_EQ(PS_Save(spec), 0);
    EXPECT_EQ(line->seen, (std::vector<bool>{false})) << "restored on the screen";
    EXPECT_EQ(globals->epsOutput, 0);
}

} // namespace
