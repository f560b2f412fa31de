// The CGM export of small drawings, each file walked whole by the tests'
// decoder: which shapes curves become, colours in force at each primitive,
// fonts, polygons, the empty selection and coordinates at high zoom.
#include "exchange/cgm_writer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/encodings.h"
#include "cgm_decoder.h"
#include "drawing/auxview.h"
#include "entities/core/line_patterns.h"
#include "entities/core/links.h"
#include "kernel/bodies/test_bodies.h"
#include "platform/fonts.h"
#include "vector_output_fixture.h"

using namespace exchange_testing;
using cgm_testing::CgmElement;
using cgm_testing::CgmStream;
using cgm_testing::decodeCgm;

namespace {

// A primitive with the line, edge, fill and text colours in force when it
// was met.
struct Drawn {
    // A copy of the element, so the list outlives the stream it was read from, as in
    // primitives(write()).
    CgmElement element;
    int lineColour, fillColour, edgeColour, fillStyle, textFont, textHeight;
};

// Replays the attribute elements of class 5 in stream order and attaches the values then in force
// to each element of class 4. BEGIN PICTURE BODY, 0/4, puts them back to the starting values, so
// attributes do not leak from one picture to the next. Colours are single bytes and the rest are
// 16-bit words; a text height of -1 means none was set.
std::vector<Drawn> primitives(const CgmStream& s)
{
    std::vector<Drawn> out;
    int line = 1, fill = 1, edge = 1, style = 0, font = 1, height = -1;
    for (const CgmElement& e : s.elements) {
        if (e.is(0, 4)) line = fill = edge = 1, style = 0, font = 1, height = -1;
        else if (e.is(5, 4)) line = e.params[0];
        else if (e.is(5, 23)) fill = e.params[0];
        else if (e.is(5, 29)) edge = e.params[0];
        else if (e.is(5, 22)) style = e.word(0);
        else if (e.is(5, 10)) font = e.word(0);
        else if (e.is(5, 15)) height = e.word(0);
        else if (e.cls == 4) out.push_back({e, line, fill, edge, style, font, height});
    }
    return out;
}

// Tests fill the current drawing, export it to out.cgm through CGM_Write, decode the file and
// compare element kinds and parameters. A second write in the same test replaces the file, so
// whatever is in the drawing at that moment is what gets decoded.
class CgmWriterTest : public VectorOutputTest {
protected:
    CgmStream write(short mode = 2)
    {
        const FileNameSpec spec = specFor("out.cgm");
        EXPECT_EQ(CGM_Write(spec, mode), 1);
        const CgmStream s = decodeCgm(filecmd_testing::readBytes(pathOf("out.cgm")));
        EXPECT_EQ(s.error, "");
        return s;
    }
    static std::vector<std::pair<int, int>> kinds(const std::vector<Drawn>& drawn)
    {
        std::vector<std::pair<int, int>> out;
        for (const Drawn& d : drawn) out.emplace_back(d.element.cls, d.element.id);
        return out;
    }
    // The VDC extent of the picture.
    static std::pair<int, int> extent(const CgmStream& s)
    {
        const CgmElement* e = s.first(2, 6);
        return e != nullptr ? std::make_pair(e->word(2), e->word(3)) : std::make_pair(-1, -1);
    }
};

const std::pair<int, int> kPolyline{4, 1}, kCircle{4, 12}, kArc{4, 13}, kEllipse{4, 17}, kPolygon{4, 7}, kText{4, 4};

TEST_F(CgmWriterTest, ACircleFacingTheViewerIsACgmCircleAndTurnedSlightlyItsPolyline)
{
    circle(Pt3D(1, 1, 0), 0.5);
    std::vector<Drawn> drawn = primitives(write());
    ASSERT_EQ(kinds(drawn), (std::vector<std::pair<int, int>>{kCircle}));
    // Words 0 and 1 are the centre. One unit is 72 pixels in this view, so 0.5 gives 36.
    EXPECT_EQ(drawn[0].element.word(2), 36) << "the radius in pixels";
    // The new view direction is half a unit aside for 100 of height, a tilt of about 0.3 degrees,
    // and that is enough to lose the circle.
    topView(720, 10, Pt3D(0.5, 0, 100));
    drawn = primitives(write());
    EXPECT_EQ(kinds(drawn), (std::vector<std::pair<int, int>>{kPolyline}));
}

TEST_F(CgmWriterTest, AnArcFacingTheViewerIsACgmArcThroughItsEndsAndMiddle)
{
    CircleClass* arc = nullptr;
    kx_Arc(Pt3D(1, 1, 0), 0.5, 0, 90, &arc);
    arc->Color(RGB8{0, 0, 0});
    arc->Regen();
    thelist->Insert(arc);
    const std::vector<Drawn> drawn = primitives(write());
    ASSERT_EQ(kinds(drawn), (std::vector<std::pair<int, int>>{kArc}));
    // Start, middle and end on one circle of 36 pixels, the middle between.
    const CgmElement& e = drawn[0].element;
    const double ax = e.word(0), ay = e.word(1), bx = e.word(2), by = e.word(3), cx = e.word(4), cy = e.word(5);
    // The circumradius is the product of the sides over four times the area. For a quarter arc of
    // radius 36 the sides are about 27.6, 27.6 and 50.9 and the area 268, giving 36.
    const double ab = std::hypot(ax - bx, ay - by), bc = std::hypot(bx - cx, by - cy), ca = std::hypot(cx - ax, cy - ay);
    const double area = std::fabs((bx - ax) * (cy - ay) - (cx - ax) * (by - ay)) / 2;
    // Points in a line or on top of each other would make the area 0 and the division below
    // meaningless.
    ASSERT_GT(area, 1);
    EXPECT_NEAR(ab * bc * ca / (4 * area), 36, 1.5) << "the radius through the three points";
    EXPECT_NEAR(ab, bc, 1.5) << "the middle point halves the arc";
}

TEST_F(CgmWriterTest, AFullEllipseIsACgmEllipseAndAnArcOf359Point9DegreesItsPolyline)
{
    ellipse(Pt3D(2, 2, 0), 1, 0.5, 0, 360);
    EXPECT_EQ(kinds(primitives(write())), (std::vector<std::pair<int, int>>{kEllipse}));
    // The list is emptied so that the second file holds the open arc alone.
    thelist->FreeList(1);
    ellipse(Pt3D(2, 2, 0), 1, 0.5, 0, 359.9);
    EXPECT_EQ(kinds(primitives(write())), (std::vector<std::pair<int, int>>{kPolyline}));
}

TEST_F(CgmWriterTest, WhiteLinesTakeBlacksIndexAndAWhiteFillIndexZero)
{
    polyline({{0, 0, 0}, {1, 0, 0}}, RGB8{255, 0, 0});
    polyline({{0, 1, 0}, {1, 1, 0}}, RGB8{255, 255, 255});
    polygon({{2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 0, 0}}, RGB8{255, 255, 255});
    const CgmStream s = write();
    const std::vector<Drawn> drawn = primitives(s);
    ASSERT_EQ(kinds(drawn), (std::vector<std::pair<int, int>>{kPolyline, kPolyline, kPolygon}));
    // Indices follow the colour table the file starts with: 0 is white, 1 black and 2 red. The
    // same white entity colour thus ends in 1 for a line and 0 for a fill.
    EXPECT_EQ(drawn[0].lineColour, 2) << "red";
    EXPECT_EQ(drawn[1].lineColour, 1) << "white lines are drawn black";
    EXPECT_EQ(drawn[2].fillColour, 0) << "a white fill";
    EXPECT_EQ(drawn[2].fillStyle, 1) << "solid";
    EXPECT_EQ(s.count(5, 34), 9u) << "the nine colours and no slot for white";
}

TEST_F(CgmWriterTest, FamilyNamesMapToTheTwelveStandardFonts)
{
    // Each family takes four places in the order plain, bold, italic, bold italic, from 1 for
    // Times, 5 for Helvetica and 9 for Courier. Arial counts as Helvetica, so Arial Bold Italic is
    // 5 + 1 + 2 = 8; Geneva names none of the three and also lands on 5.
    struct Case {
        const char* family;
        int index;
        const char* name;
    } cases[] = {
        {"Arial Bold Italic", 8, "Helvetica Bold Italic"},
        {"Times", 1, "Times"},
        {"Times New Roman Italic", 3, "Times Italic"},
        {"Courier New Bold", 10, "Courier Bold"},
        {"Courier Italic", 11, "Courier Italic"},
        {"Geneva", 5, "Helvetica"},
        {"Helvetica Bold", 6, "Helvetica Bold"},
    };
    for (const Case& c : cases) {
        const char* name = nullptr;
        EXPECT_EQ(CGM_FontIndex(c.family, &name), c.index) << c.family;
        EXPECT_STREQ(name, c.name) << c.family;
    }
}

TEST_F(CgmWriterTest, ATextIsWrittenInItsStandardFontAtThreeQuartersOfItsPixelHeight)
{
    // Families of the table the texts' font numbers name.
    const std::vector<FontTableData> saved = gFontTable.Entries();
    if (gFontTable.Count() == 0) gFontTable.Add("System", 0, 0, 0);
    gFontTable.Add("Arial Bold Italic", 901, 1, 1);
    gFontTable.Add("Courier New", 902, 1, 1);
    TEXT_ForgetFontAnswers();
    text(Pt3D(1, 1, 0), "ab", "Arial Bold Italic", 0.5);
    text(Pt3D(1, 2, 0), "cd", "Courier New", 0.5);
    // The third text is turned by 30 degrees and the expected list has two entries, so it must not
    // appear as a CGM text.
    TextClass* turned = text(Pt3D(1, 3, 0), "turned");
    turned->SetAngle(30);
    const std::vector<Drawn> drawn = primitives(write());
    // The table is put back before the first ASSERT, which would return on failure and leave it
    // changed for later tests.
    gFontTable.Entries() = saved;
    TEXT_ForgetFontAnswers();
    ASSERT_EQ(kinds(drawn), (std::vector<std::pair<int, int>>{kText, kText}));
    // 0.5 inches are 36 pixels: 27 for Helvetica, 21 for Courier.
    EXPECT_EQ(drawn[0].textFont, 8) << "Helvetica Bold Italic";
    EXPECT_EQ(drawn[0].textHeight, 27);
    // Two coordinates and a flag take the first 6 bytes, so the string begins at 6.
    EXPECT_EQ(drawn[0].element.text(6), "ab");
    EXPECT_EQ(drawn[1].textFont, 9);
    EXPECT_EQ(drawn[1].textHeight, 21);
}

// A text typed with accents reads back as typed in the character set the
// metafile declares: ISO 8859-1, its upper half selected as the alternate
// set before the text.
TEST_F(CgmWriterTest, TextsAreWrittenInTheDeclaredLatin1CharacterSet)
{
    text(Pt3D(1, 1, 0), UTF8ToSystem(std::string("Caf\xC3\xA9 50\xC2\xB0")).c_str());
    const CgmStream s = write();
    const CgmElement* list = s.first(1, 14);
    ASSERT_NE(list, nullptr) << "no character set list";
    // (94-character set "B") and (96-character set "A"): ASCII and Latin-1.
    EXPECT_EQ(list->params, (std::vector<unsigned char>{0, 0, 1, 'B', 0, 1, 1, 'A'}));
    const CgmElement* announcer = s.first(1, 15);
    ASSERT_NE(announcer, nullptr);
    EXPECT_EQ(announcer->word(0), 1) << "basic 8-bit";
    const CgmElement* alternate = s.first(5, 20);
    ASSERT_NE(alternate, nullptr) << "the alternate set not selected";
    EXPECT_EQ(alternate->word(0), 2);
    const std::vector<Drawn> drawn = primitives(s);
    ASSERT_EQ(kinds(drawn), (std::vector<std::pair<int, int>>{kText}));
    EXPECT_LT(alternate->offset, drawn[0].element.offset);
    // Latin-1 bytes read as Unicode code points, one byte a character.
    std::string typed;
    // A byte from 0x80 up becomes two UTF-8 bytes: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 =
    // 0xA9.
    for (const unsigned char c : drawn[0].element.text(6)) {
        if (c < 0x80) typed += char(c);
        else typed += char(0xC0 | c >> 6), typed += char(0x80 | (c & 0x3F));
    }
    EXPECT_EQ(typed, "Caf\xC3\xA9 50\xC2\xB0");
}

// A view of hidden lines on a sheet writes the curves its line pass made,
// the hidden one dashed (line type 2), and not its body's own edges, which
// would draw every edge of it solid.
TEST_F(CgmWriterTest, AHiddenLineViewWritesItsLinePassCurvesWithTheHiddenOnesDashed)
{
    LFM_InitTable();
    ASSERT_GT(LFM_Hidden_ID, 0);
    topView(720, 10);
    Pt3D corners[2] = {Pt3D(1, 6, 0), Pt3D(4, 4, 0)};
    auto* v = new AuxViewClass(&view, corners, 0);
    v->m_flags.SetSubType(AUXVIEW_Standard);
    v->view->MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    v->renderMode = 7;
    v->shadeMode = 0;
    thelist->Insert(v);
    AUXVIEW_UpdateWindowFrame(v);
    EntData* box = solid(test_bodies::box(1, 1, 1), RGB8{0, 0, 0});
    LINK_AddPCLink(v, box, LINK_AUXVIEW_CHILD, 0, 1);
    // The curves are added by hand as the line pass would have left them: a closed outline at z =
    // 1 and one line at z = 0 beneath it.
    LineClass* outline = polyline({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}});
    LINK_AddPCLink(v, outline, LINK_AUXVIEW_CHILD, 0, 1);
    LineClass* hidden = polyline({{0.5, 0, 0}, {0.5, 1, 0}});
    hidden->m_flags.pen.SetLineStyle(LFM_Hidden_ID);
    LINK_AddPCLink(v, hidden, LINK_AUXVIEW_CHILD, 0, 1);
    for (EntData* e : {static_cast<EntData*>(box), static_cast<EntData*>(outline), static_cast<EntData*>(hidden)})
        e->m_flags.owningViewId = v->m_flags.id;
    v->CenterObjects(0);
    const CgmStream s = write();
    // Line type 1 holds until a 5/2 element changes it, so the current type is carried along and
    // noted at each polyline.
    int type = 1;
    std::vector<int> polylineTypes;
    for (const CgmElement& e : s.elements) {
        if (e.is(5, 2)) type = e.word(0);
        if (e.is(4, 1)) polylineTypes.push_back(type);
    }
    // The outline's four sides solid, the hidden edge dashed, no edge of
    // the body's own.
    EXPECT_EQ(polylineTypes, (std::vector<int>{1, 1, 1, 1, 2}));
}

TEST_F(CgmWriterTest, AClosedPolygonOfFivePointsIsAPolygonOfFour)
{
    // The fifth point repeats the first. A CGM polygon closes itself, so the repeat is dropped and
    // 4 points of 4 bytes remain.
    polygon({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {0, 0, 0}}, RGB8{0, 0, 255}, false);
    const std::vector<Drawn> drawn = primitives(write());
    ASSERT_EQ(kinds(drawn), (std::vector<std::pair<int, int>>{kPolygon}));
    EXPECT_EQ(drawn[0].element.params.size(), 16u) << "four points";
    EXPECT_EQ(drawn[0].fillStyle, 0) << "hollow";
}

TEST_F(CgmWriterTest, TheSelectionOfNothingIsTheHeaderNineColoursAndAnEmptyPicture)
{
    // The line is in the drawing but not selected, so mode 3 must leave it out.
    polyline({{0, 0, 0}, {1, 0, 0}});
    const CgmStream s = write(3);
    const std::vector<CgmElement> real = s.real();
    size_t body = 0;
    while (body < real.size() && !real[body].is(0, 4)) ++body;
    ASSERT_LT(body, real.size());
    // Elements up to and including BEGIN PICTURE BODY are body + 1, then come nine colours and the
    // two closing elements.
    ASSERT_EQ(real.size(), body + 1 + 9 + 2);
    for (size_t i = 0; i < 9; ++i) EXPECT_TRUE(real[body + 1 + i].is(5, 34)) << i;
    EXPECT_TRUE(real[body + 10].is(0, 5));
    EXPECT_TRUE(real[body + 11].is(0, 2));
    // White, black ... grey at 0 to 8.
    EXPECT_EQ(real[body + 9].params, (std::vector<unsigned char>{8, 128, 128, 128}));
    const CgmElement* d = s.first(1, 2);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->text(0).find("'Source:"), 0u);
    EXPECT_NE(d->text(0).find("'Date: Sat Jan  2 02:13:54 2027'"), std::string::npos) << d->text(0);
}

TEST_F(CgmWriterTest, AtHighZoomEveryCoordinateStaysInsideTheVdcExtent)
{
    // 1,000 times closer: 72,000 pixels an inch.
    topView(720, 0.01);
    // At that scale 2 units would be 144,000 pixels, more than a signed 16-bit coordinate holds,
    // so the writer has to shrink the picture.
    polyline({{0, 0, 0}, {2, 1, 0}});
    circle(Pt3D(1, 0.5, 0), 0.25);
    const CgmStream s = write();
    const auto [w, h] = extent(s);
    EXPECT_GT(w, 30000);
    EXPECT_LE(w, 32767);
    EXPECT_GT(h, 0);
    const std::vector<Drawn> drawn = primitives(s);
    ASSERT_EQ(kinds(drawn), (std::vector<std::pair<int, int>>{kPolyline, kCircle}));
    for (const Drawn& d : drawn) {
        // A circle's third word is its radius, so it has a single point; the polyline is made of x
        // and y pairs of 4 bytes.
        const size_t points = d.element.is(4, 12) ? 1 : d.element.params.size() / 4;
        for (size_t k = 0; k < points; ++k) {
            EXPECT_GE(d.element.word(2 * k), 0);
            EXPECT_LT(d.element.word(2 * k), w);
            EXPECT_GE(d.element.word(2 * k + 1), 0);
            EXPECT_LT(d.element.word(2 * k + 1), h);
        }
    }
    // The line runs corner to corner of the drawing less its margin.
    EXPECT_NEAR(drawn[0].element.word(2) - drawn[0].element.word(0), w / 1.2, 2);
}

TEST_F(CgmWriterTest, AFlatDrawingKeepsItsLinesInsideTheExtent)
{
    // The line has no height of its own. An extent of zero height would hold no coordinate, and
    // the encoder writes nothing for a primitive outside it.
    polyline({{0, 1, 0}, {2, 1, 0}});
    const std::vector<Drawn> drawn = primitives(write());
    EXPECT_EQ(kinds(drawn), (std::vector<std::pair<int, int>>{kPolyline}));
}

TEST_F(CgmWriterTest, AFileThatCannotBeMadeIsRefused)
{
    polyline({{0, 0, 0}, {1, 0, 0}});
    FileNameSpec spec = specFor("out.cgm");
    // The folder does not exist, so the file cannot be created; write() is not used because it
    // expects a result of 1.
    spec.path = pathOf("missing") + "/";
    EXPECT_EQ(CGM_Write(spec, 2), 0);
}

} // namespace
