// The Illustrator import from small files written by hand: the setup's
// end, groups, filled paths as polygons, the options, texts and their
// placement, layer names, long lines, colours and a missing file; and a
// document written by the export and read back.
#include "exchange/illustrator_import.h"

#include "entities/core/line_patterns.h"

#include <cmath>
#include <string>

#include "annotation/text.h"
#include "annotation/text_style.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/curves/line.h"
#include "entities/curves/polygon.h"
#include "exchange/entity_creation.h"
#include "exchange/entity_queries.h"
#include "exchange/illustrator_export.h"
#include "exchange/illustrator_filter.h"
#include "model_exchange_fixture.h"

using namespace exchange_testing;

namespace {

// Tests here pass a file body to read, which writes it to disk and runs the importer, and then
// look at the entity list. A test that reads several bodies empties the list between them, since
// each import adds to what is there.
class IllustratorImportTest : public ModelExchangeTest {
protected:
    // The file "%%EndSetup" and the body, read with the filter (or none).
    short read(const std::string& body, qozAIFilterC* filter = nullptr, bool withSetup = true)
    {
        // The importer's lines end in a carriage return in these files. With withSetup false the
        // body is written as it is, so a test can supply its own mark or leave it out.
        filecmd_testing::writeBytes(pathOf("in.ai"), (withSetup ? "%%EndSetup\r" : "") + body);
        FileNameSpec spec = specFor("in.ai");
        return AI_Read(&spec, filter);
    }
    std::vector<EntData*> top(EntType type) const
    {
        std::vector<EntData*> out;
        // An ownerKind of 0 means that no group owns the entity, so members of a group are left
        // out here although live still returns them.
        for (EntData* e : live(type))
            if (e->m_flags.ownerKind == 0) out.push_back(e);
        return out;
    }
    std::string layerOf(const EntData* e) const
    {
        char name[256] = {};
        layerlist->GetFullName(e->LayerId(), name, sizeof name);
        return name;
    }
    static std::string nameOf(EntData* e)
    {
        char name[256] = {};
        e->GetName(name, sizeof name);
        return name;
    }
    static void expectPoints(EntData* e, const std::vector<Pt3D>& want)
    {
        // A failed ASSERT leaves only this helper, not the calling test. It keeps the loop from
        // asking for points the entity does not have.
        ASSERT_EQ(e->GetNumDefPts(), long(want.size()));
        for (size_t i = 0; i < want.size(); ++i) {
            const Pt3D p = e->GetPts(long(i));
            EXPECT_NEAR(p.x, want[i].x, 1e-9) << "point " << i;
            EXPECT_NEAR(p.y, want[i].y, 1e-9) << "point " << i;
            EXPECT_NEAR(p.z, want[i].z, 1e-9) << "point " << i;
        }
    }
};

TEST_F(IllustratorImportTest, NothingIsImportedBeforeTheEndOfTheSetup)
{
    // The mark has to be the whole line: with two blanks behind it the second file counts as
    // having no end of the setup at all. Both reads still answer 1, so a file that yields nothing
    // is not a failure.
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"no end of the setup", "0 0 m\r72 0 L\rS\r"},
        {"the end of the setup with trailing blanks", "%%EndSetup  \r0 0 m\r72 0 L\rS\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.file, nullptr, false), 1);
        EXPECT_TRUE(live(ENT_LINE).empty());
    }
    EXPECT_EQ(read("0 0 m\r72 0 L\rS\r"), 1);
    EXPECT_EQ(live(ENT_LINE).size(), 1u) << "after the setup the same path is read";
}

TEST_F(IllustratorImportTest, ALoneGroupEndIsIgnoredAndAnUnclosedGroupIsLeftOut)
{
    // In this format *u opens a group and *U closes it. The first *U has nothing to close, and the
    // *u after the first path stays open to the end of the file.
    ASSERT_EQ(read("*U\r0 0 m\r72 0 L\rS\r*u\r0 72 m\r72 72 L\rS\r"), 1);
    EXPECT_TRUE(live(ENT_GROUP).empty()) << "the group never closed stays out";
    const std::vector<EntData*> lines = top(ENT_LINE);
    EXPECT_EQ(lines.size(), 2u) << "both lines stay, neither a member of a missing group";
}

TEST_F(IllustratorImportTest, AFilledPathOfLinesBecomesAPolygon)
{
    // F fills the path without closing or framing it, while b closes, fills and strokes. The F
    // polygon repeats its first point as a fourth, and the b polygon keeps three points and gets a
    // frame.
    struct Case {
        const char* op;
        std::vector<Pt3D> points;
        char frame;
    } cases[] = {
        {"F", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, 0},
        {"b", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        thelist->FreeList(1);
        // Coordinates are in points, 72 to the inch, so 72 72 becomes (1, 1). Full cyan and
        // magenta without yellow or black leave only blue, hence the fill colour of {0, 0, 255}.
        ASSERT_EQ(read(std::string("1 1 0 0 k\r0 0 m\r72 0 L\r72 72 L\r") + c.op + "\r"), 1);
        const std::vector<EntData*> polys = live(ENT_POLYGON);
        ASSERT_EQ(polys.size(), 1u);
        auto* p = static_cast<PolyClass*>(polys[0]);
        EXPECT_EQ(p->Kind(), 5);
        expectPoints(p, c.points);
        EXPECT_NE(p->Info().fillPattern, 0) << "filled";
        EXPECT_EQ(p->Info().frame, c.frame);
        EXPECT_EQ(p->Info().fillColor, (RGB8{0, 0, 255}));
        EXPECT_TRUE(live(ENT_LINE).empty()) << "the pieces are gone";
    }
}

TEST_F(IllustratorImportTest, WithoutPolygonsAStrokedPathOfTwoPiecesInAGroupIsAnUnnamedGroupBesideIt)
{
    qozAIFilterC filter(nullptr, nullptr, "Illustrator");
    // With polygons off and segment grouping on, the two pieces of the path are put in a group. A
    // straight piece followed by a curve cannot become one polyline, so both pieces remain.
    filter.createPolyFromFills = 0;
    filter.groupCurveSegs = 1;
    ASSERT_EQ(read("*u\r0 0 m\r72 0 L\r72 72 144 72 144 0 c\rS\r*U\r", &filter), 1);
    const std::vector<EntData*> groups = top(ENT_GROUP);
    // Both groups are on the top level: the one that *u and *U make, and the one for the path's
    // pieces. The second is not a member of the first.
    ASSERT_EQ(groups.size(), 2u);
    std::vector<std::string> names = {nameOf(groups[0]), nameOf(groups[1])};
    std::sort(names.begin(), names.end());
    // Exactly one of the two carries the name "AI Group". Counting the names makes the check
    // independent of the order in which the groups were inserted.
    EXPECT_EQ(std::count(names.begin(), names.end(), "AI Group"), 1) << names[0] << ", " << names[1];
    EXPECT_EQ(live(ENT_LINE).size(), 1u);
    // ENT_NONE does not narrow the search to one kind: the line counted just above is counted here
    // again, while the two groups are not.
    EXPECT_EQ(live(ENT_NONE).size(), 2u) << "the line and the curve";
}

TEST_F(IllustratorImportTest, AStrokedPathOfStraightPiecesIsOnePolylineInItsGroup)
{
    // The two line-to operators share a path, so they give one line entity with three points and
    // not two with two points each.
    ASSERT_EQ(read("*u\r0 0 m\r72 0 L\r72 72 L\rS\r*U\r"), 1);
    const std::vector<EntData*> lines = live(ENT_LINE);
    ASSERT_EQ(lines.size(), 1u);
    expectPoints(lines[0], {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    EXPECT_NE(lines[0]->m_flags.ownerKind, 0) << "a member of the AI group";
    ASSERT_EQ(top(ENT_GROUP).size(), 1u);
}

TEST_F(IllustratorImportTest, TextsTakeTheirSizeFontAndPlacement)
{
    // Each file is read into an emptied list, and the expected values follow from the operands at
    // 72 points to the inch. A size of 36 gives 36 / 72 = 0.5, and without a Tf the size is 12
    // points.
    struct Case {
        const char* name;
        std::string file;
        // The first six Tp operands are a matrix and its offset. An offset of 72 144 places the
        // text at (1, 2); the matrix 0 1 -1 0 sends the x axis to (0, 1), which is a turn of 90
        // degrees.
        Pt3D at;
        double angle, height;
        const char* family;
    } cases[] = {
        {"before any size", "(ab) Tx\r", {0, 0, 0}, 0, 12.0 / 72, "Helvetica"},
        {"moved", "0 To\r1 0 0 1 72 144 0 Tp\r(ab) Tx\r", {1, 2, 0}, 0, 12.0 / 72, "Helvetica"},
        {"turned", "0 To\r0 1 -1 0 0 0 0 Tp\r(ab) Tx\r", {0, 0, 0}, 90, 12.0 / 72, "Helvetica"},
        {"sized in Times", "/_Times-Roman 36 Tf\r(ab) Tx\r", {0, 0, 0}, 0, 0.5, "Times"},
        {"in Courier", "/_Courier 18 Tf\r(ab) Tx\r", {0, 0, 0}, 0, 0.25, "Courier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        thelist->FreeList(1);
        ASSERT_EQ(read(c.file), 1);
        const std::vector<EntData*> texts = live(ENT_TEXT);
        ASSERT_EQ(texts.size(), 1u);
        auto* t = static_cast<TextClass*>(texts[0]);
        EXPECT_STREQ(t->GetText(), "ab");
        expectPoints(t, {c.at});
        EXPECT_NEAR(t->GetAngle(), c.angle, 1e-9);
        EXPECT_NEAR(t->GetHeight(nullptr, 1), c.height, 1e-6);
        // The family is compared through its font id, so the test does not depend on the numbers
        // the font table hands out.
        EXPECT_EQ(t->GetTextType(), TEXT_GetFontID(c.family));
    }
}

TEST_F(IllustratorImportTest, LayerNamesKeepEightyCharactersAndLongLinesAreReadWhole)
{
    // The name is 20 characters over the limit. All its characters are alike, so the check is on
    // the length that is kept.
    const std::string longName(100, 'n');
    ASSERT_EQ(read("(" + longName + ") Ln\r0 0 m\r72 0 L\rS\r"), 1);
    ASSERT_EQ(live(ENT_LINE).size(), 1u);
    EXPECT_EQ(layerOf(live(ENT_LINE)[0]), std::string(80, 'n'));
    thelist->FreeList(1);
    // A text line of 1,000 characters whose first 255 end like a line-to.
    const std::string head = "(" + std::string(255 - 9, 'a') + " 72 72 L";
    ASSERT_EQ(head.size(), 255u);
    // After the 255 characters of head come 1000 - 255 - 4 = 741 letters, and ") Tx" takes the
    // last 4, so the operator stands at the very end of the 1,000.
    const std::string line = head + std::string(1000 - head.size() - 4, 'b') + ") Tx";
    // The move gives the path a start, so a line-to wrongly taken from the middle of the text
    // would have a point to begin from.
    ASSERT_EQ(read("0 0 m\r" + line + "\r"), 1);
    EXPECT_TRUE(live(ENT_LINE).empty()) << "no piece from the middle of the line";
    ASSERT_EQ(live(ENT_TEXT).size(), 1u);
    EXPECT_EQ(std::string(static_cast<TextClass*>(live(ENT_TEXT)[0])->GetText()).substr(0, 3), "aaa");
}

TEST_F(IllustratorImportTest, EscapedLayerNamesAndOctalCodesAreRead)
{
    // Behind the C++ escapes the file holds a\(b\)c\\d\101 between the brackets. Escaped brackets
    // do not end the string, the doubled backslash gives one, and octal 101 is 65, the letter A.
    ASSERT_EQ(read("(a\\(b\\)c\\\\d\\101) Ln\r0 0 m\r72 0 L\rS\r"), 1);
    ASSERT_EQ(live(ENT_LINE).size(), 1u);
    EXPECT_EQ(layerOf(live(ENT_LINE)[0]), "a(b)c\\dA");
}

TEST_F(IllustratorImportTest, OperatorsWithTooFewOperandsAreSkipped)
{
    // Each short operator has fewer operands than it needs, such as one number for m or three for
    // c. It has to leave the path as it was, so that the complete move and line-to around it still
    // join from (0, 0) to (1, 0).
    ASSERT_EQ(read("0 m\r0 0 m\r72 L\r0 0 72 c\r72 0 L\r1 0 0 1 Tp\r/_Courier Tf\r0 0 k\rS\r"), 1);
    const std::vector<EntData*> lines = live(ENT_LINE);
    ASSERT_EQ(lines.size(), 1u);
    expectPoints(lines[0], {{0, 0, 0}, {1, 0, 0}});
    // No colour operator in this file is complete, so the line has the black that a path gets when
    // no colour was set.
    EXPECT_EQ(lines[0]->Color(), (RGB8{0, 0, 0}));
}

TEST_F(IllustratorImportTest, ProcessColoursBecomeRedGreenAndBlue)
{
    // Every result follows 255 * (1 - min(1, ink + black)), rounded. For {0.5, 0, 0, 0.75} red is
    // held at 0 because 0.5 + 0.75 exceeds 1, and green and blue are 0.25 * 255 = 63.75, so 64.
    struct Case {
        cmykcol in;
        RGB8 out;
    } cases[] = {
        {{0, 0, 0, 0}, {255, 255, 255}},
        {{1, 1, 1, 0}, {0, 0, 0}},
        {{0, 1, 1, 0}, {255, 0, 0}},
        {{0.5, 0, 0, 0.75}, {0, 64, 64}},
        {{1.0, 0.498039, 0, 0}, {0, 128, 255}},
    };
    for (const Case& c : cases) {
        RGB8 got{};
        convertCYMKtoRGB(c.in, &got);
        EXPECT_EQ(got, c.out) << c.in.c << " " << c.in.m << " " << c.in.y << " " << c.in.k;
    }
}

TEST_F(IllustratorImportTest, CurvePiecesOfEveryKindEndWhereTheirOperatorsSay)
{
    // The v operator takes the current point as its first control point, and y takes the end point
    // as its second, so both have four operands where c has six. The last v has only two and adds
    // no piece.
    ASSERT_EQ(read("0 0 m\r0 72 72 72 72 0 c\r144 72 216 0 v\r288 72 360 0 y\r360 72 v\rS\r"), 1);
    std::vector<EntData*> curves = live(ENT_NONE);
    ASSERT_EQ(curves.size(), 3u) << "a cubic, a v piece and a y piece; the short v line has too few operands";
    Pt3D end;
    // Parameter 1.0 is the end of the curve. The v piece ends at 216 0, which is (3, 0), and the y
    // piece at x = 360 / 72 = 5.
    ASSERT_EQ(curves[1]->CalcOnePoint(1, 1.0, &end, nullptr), 1);
    EXPECT_NEAR(end.x, 3, 1e-6);
    EXPECT_NEAR(end.y, 0, 1e-6);
    ASSERT_EQ(curves[2]->CalcOnePoint(1, 1.0, &end, nullptr), 1);
    EXPECT_NEAR(end.x, 5, 1e-6);
}

TEST_F(IllustratorImportTest, WithoutPolygonsTangentPiecesOfAFillAreJoinedOnlyWithKeepBezier)
{
    // With keepBezier on, the two pieces become a single curve that needs no group. With it off
    // they stay two curves held together by one.
    struct Case {
        short keepBezier;
        size_t curves, groups;
    } cases[] = {{1, 1, 0}, {0, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keepBezier);
        thelist->FreeList(1);
        qozAIFilterC filter(nullptr, nullptr, "Illustrator");
        filter.createPolyFromFills = 0;
        filter.keepBezier = c.keepBezier;
        // The first curve arrives at 72 0 from 72 72 and the second leaves towards 72 -72. Both
        // run straight down at the joint, which is what makes the pieces tangent.
        ASSERT_EQ(read("0 0 m\r0 72 72 72 72 0 c\r72 -72 144 -72 144 0 c\rf\r", &filter), 1);
        EXPECT_EQ(live(ENT_NONE).size(), c.curves);
        EXPECT_EQ(live(ENT_GROUP).size(), c.groups);
        EXPECT_TRUE(live(ENT_POLYGON).empty());
    }
}

TEST_F(IllustratorImportTest, AMissingFileAnswersZero)
{
    FileNameSpec spec = specFor("nowhere.ai");
    EXPECT_EQ(AI_Read(&spec, nullptr), 0);
    // A null file name is answered like a missing file, with 0.
    EXPECT_EQ(AI_Read(nullptr, nullptr), 0);
}

} // namespace

namespace {

// Written by the export in a top view of 72 pixels an inch at 72 dpi, and
// read back into an empty document.
class IllustratorRoundTripTest : public IllustratorImportTest {
protected:
    void SetUp() override
    {
        IllustratorImportTest::SetUp();
        // A fatal failure in the base class's SetUp ends only that function, so it is asked for
        // here before the views are touched.
        if (HasFatalFailure()) return;
        VIEW_InstallHooks();
        savedView = curview;
        savedDrawView = curDrawView;
        // The eye looks straight down the z axis with y up, so model x and y reach the page
        // without tilt or foreshortening.
        view.MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        view.SetWinLimits(0, 0, 720, 720);
        // Ten model units across 720 pixels give 72 pixels a unit, the same as the page's 72
        // points an inch.
        view.SetViewLimits(0, 0, -1000, 10, 10, 1000, 0);
        curview = curDrawView = &view;
    }
    void TearDown() override
    {
        // The globals point at a member of this fixture, so they are put back before the fixture
        // and its view are destroyed.
        curview = savedView;
        curDrawView = savedDrawView;
        IllustratorImportTest::TearDown();
    }
    template <class T>
    T* put(T* e, const char* layer, RGB8 colour)
    {
        // Layer and colour are set before Regen and the entity is inserted last, so the list
        // receives it finished.
        kx_layerEntity(e, layer, 1);
        e->Color(colour);
        e->Regen();
        thelist->Insert(e);
        return e;
    }
    // A copy by value of what has to survive the trip. The entities themselves are freed before
    // the file is read back, so pointers to them could not be compared afterwards.
    struct Seen {
        EntType type;
        std::string layer;
        RGB8 colour;
        std::vector<Pt3D> points;
        std::string text;
        int members;
    };
    std::vector<Seen> seen() const
    {
        std::vector<Seen> out;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            // A deleted entity can still be in the list with only its flag set, so it is passed
            // over.
            if (e->m_flags.deleted != 0) continue;
            Seen s{e->m_flags.type, layerOf(e), e->Color(), {}, "", 0};
            for (long i = 0; i < e->GetNumDefPts(); ++i) s.points.push_back(e->GetPts(i));
            if (e->m_flags.type == ENT_TEXT) s.text = static_cast<TextClass*>(e)->GetText();
            if (e->m_flags.type == ENT_GROUP) {
                qozList members;
                GROUP_Expand(e, &members, 1, nullptr);
                // A group is compared by its number of members alone, 2 for the pair below. Its
                // own points are dropped so that they play no part in the match.
                s.members = int(members.Count());
                s.points.clear();
            }
            out.push_back(s);
        }
        return out;
    }

    ViewClass view;
    ViewClass* savedView = nullptr;
    ViewClass* savedDrawView = nullptr;
};

TEST_F(IllustratorRoundTripTest, PolylinesPolygonsGroupsAndTextsOnThreeLayersComeBackAsTheyWere)
{
    const std::vector<Pt3D> zigzag = {{0, 0, 0}, {2, 0.5, 0}, {3.25, 2, 0}};
    LineClass* line = nullptr;
    kx_PolyLine(zigzag.data(), long(zigzag.size()), &line);
    put(line, "One", RGB8{255, 0, 0});
    PolyClass* poly = nullptr;
    const std::vector<Pt3D> triangle = {{4, 0, 0}, {5, 0, 0}, {5, 1.5, 0}};
    kx_ArbPoly(triangle.data(), 3, &poly);
    // Outline and fill get different colours, blue and green, so a mix-up of the two on the way
    // out or back would show.
    poly->Info().frame = 1;
    poly->Info().fillColor = RGB8{0, 255, 0};
    put(poly, "Two", RGB8{0, 0, 255});
    GroupClass* group = nullptr;
    kx_Group("pair", &group);
    kx_layerEntity(group, "Two", 1);
    for (double y : {3.0, 3.5}) {
        LineClass* member = nullptr;
        const Pt3D ends[2] = {{1, y, 0}, {2, y, 0}};
        kx_PolyLine(ends, 2, &member);
        // Each member is inserted before it joins the group, and the group itself follows its
        // members into the list once it has been regenerated over them.
        put(member, "Two", RGB8{0, 0, 0});
        kx_GroupAdd(member, group);
    }
    group->Regen();
    thelist->Insert(group);
    TextClass* text = nullptr;
    kx_Text(Pt3D(1, 5, 0), &text);
    kx_strText("Kestro (AI)", text);
    kx_heightText(0.5, text);
    put(text, "Three", RGB8{0, 128, 255});
    // Taken now because FreeList below removes the originals.
    const std::vector<Seen> before = seen();

    const FileNameSpec spec = specFor("trip.ai");
    ASSERT_EQ(AI_Write(&spec, 2), 1);
    thelist->FreeList(1);
    FileNameSpec in = specFor("trip.ai");
    ASSERT_EQ(AI_Read(&in, nullptr), 1);
    const std::vector<Seen> after = seen();

    // Order: each layer's entities in the order written, groups after
    // their members.
    auto find = [&](const Seen& want) -> const Seen* {
        // The search goes by content, since the order in the list differs after the trip. Colour
        // is left out of the match, so a wrong colour is reported as such and not as a missing
        // entity.
        for (const Seen& s : after)
            if (s.type == want.type && s.layer == want.layer && s.text == want.text &&
                s.points.size() == want.points.size() && s.members == want.members) {
                bool same = true;
                for (size_t i = 0; i < s.points.size(); ++i)
                    same = same && std::fabs(s.points[i].x - want.points[i].x) < 1e-6 &&
                           std::fabs(s.points[i].y - want.points[i].y) < 1e-6 &&
                           std::fabs(s.points[i].z - want.points[i].z) < 1e-6;
                if (same) return &s;
            }
        return nullptr;
    };
    // Equal counts rule out extra entities. The entities made above all differ from one another,
    // so no two of them can be matched by the same one read back.
    ASSERT_EQ(after.size(), before.size());
    for (const Seen& want : before) {
        SCOPED_TRACE(std::to_string(int(want.type)) + " on " + want.layer + " " + want.text);
        const Seen* got = find(want);
        ASSERT_NE(got, nullptr);
        // The test gives the group no colour of its own, so there is none to compare.
        if (want.type != ENT_GROUP) {
            EXPECT_EQ(got->colour, want.colour);
        }
    }
    const std::vector<EntData*> polys = live(ENT_POLYGON);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(static_cast<PolyClass*>(polys[0])->Info().fillColor, (RGB8{0, 255, 0}));
    EXPECT_EQ(static_cast<PolyClass*>(polys[0])->Info().frame, 1);
    const std::vector<EntData*> texts = live(ENT_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(static_cast<TextClass*>(texts[0])->GetHeight(nullptr, 1), 0.5, 1e-6);
}

// A sheet shown zoomed, as a window shows it at 86 pixels an inch: the
// page is the drawing at its size whatever the zoom, so a border of 254 mm
// comes back 254 mm long and a text 0.5 inch high as high, and a hidden
// edge's dashes come back as its hidden-line pattern at its scale.
TEST_F(IllustratorRoundTripTest, AZoomedSheetComesBackAtItsSizeWithItsHiddenEdgesDashed)
{
    LFM_InitTable();
    // Style 0 is what the solid lines have below, so a hidden pattern with that id would prove
    // nothing about the dashes.
    ASSERT_GT(LFM_Hidden_ID, 0);
    // The same ten units now cover 860 pixels, 86 a unit. If the export wrote pixels as points,
    // every length would come back larger by 86 / 72, about 1.19 times.
    view.SetWinLimits(0, 0, 860, 860);
    view.SetViewLimits(0, 0, -1000, 10, 10, 1000, 0);
    ASSERT_NEAR(view.data.xScale, 86, 1e-9);
    // Ten by seven inches, or 254 by 177.8 mm, with the first point repeated to close the outline.
    const std::vector<Pt3D> border = {{0, 0, 0}, {10, 0, 0}, {10, 7, 0}, {0, 7, 0}, {0, 0, 0}};
    LineClass* frame = nullptr;
    kx_PolyLine(border.data(), long(border.size()), &frame);
    put(frame, "Sheet", RGB8{0, 0, 0});
    LineClass* hidden = nullptr;
    const Pt3D ends[2] = {{2, 2, 0}, {2, 5, 0}};
    kx_PolyLine(ends, 2, &hidden);
    // Pattern and scale are set before put, which regenerates the line.
    hidden->m_flags.pen.SetLineStyle(LFM_Hidden_ID);
    hidden->m_flags.pen.SetScale(0.5f);
    put(hidden, "Sheet", RGB8{0, 0, 0});
    // Drawn after the hidden edge on purpose: a dash setting left on in the file would carry over
    // to this line.
    LineClass* visible = nullptr;
    const Pt3D other[2] = {{3, 2, 0}, {3, 5, 0}};
    kx_PolyLine(other, 2, &visible);
    put(visible, "Sheet", RGB8{0, 0, 0});
    TextClass* text = nullptr;
    kx_Text(Pt3D(1, 6, 0), &text);
    kx_strText("A1", text);
    kx_heightText(0.5, text);
    put(text, "Sheet", RGB8{0, 0, 0});

    const FileNameSpec spec = specFor("sheet.ai");
    ASSERT_EQ(AI_Write(&spec, 2), 1);
    thelist->FreeList(1);
    FileNameSpec in = specFor("sheet.ai");
    ASSERT_EQ(AI_Read(&in, nullptr), 1);

    const std::vector<EntData*> lines = live(ENT_LINE);
    ASSERT_EQ(lines.size(), 3u);
    const LineClass* back = nullptr;
    std::vector<const EntData*> uprights;
    for (EntData* e : lines) {
        // The border is told from the two edges by its five points; the edges have two each.
        if (e->GetNumDefPts() == 5) back = static_cast<const LineClass*>(e);
        else uprights.push_back(e);
    }
    ASSERT_NE(back, nullptr);
    double length = 0;
    for (long i = 0; i + 1 < back->GetNumDefPts(); ++i) length += (back->GetPts(i + 1) - back->GetPts(i)).length();
    // The outline is 10 + 7 + 10 + 7 = 34 inches, or 863.6 mm. The tolerance is one millionth of
    // that length.
    EXPECT_NEAR(length * 25.4, 2 * (254 + 177.8), 1e-6 * 2 * (254 + 177.8));
    EXPECT_NEAR((back->GetPts(1) - back->GetPts(0)).length() * 25.4, 254, 254e-6);
    EXPECT_EQ(back->m_flags.pen.GetLineStyle(), 0);
    ASSERT_EQ(uprights.size(), 2u);
    // Written in the order drawn: the hidden edge, then the visible one.
    const EntData* dashed = uprights[0]->GetPts(0).x < uprights[1]->GetPts(0).x ? uprights[0] : uprights[1];
    const EntData* solid = dashed == uprights[0] ? uprights[1] : uprights[0];
    EXPECT_EQ(dashed->m_flags.pen.GetLineStyle(), LFM_Hidden_ID);
    // The scale has to come back as well as the pattern, so the dash lengths in the file must
    // carry the factor of 0.5.
    EXPECT_NEAR(dashed->m_flags.pen.GetScale(), 0.5, 1e-5);
    EXPECT_EQ(solid->m_flags.pen.GetLineStyle(), 0) << "the dashes end with the hidden edge";
    EXPECT_NEAR((dashed->GetPts(1) - dashed->GetPts(0)).length(), 3, 3e-6);
    const std::vector<EntData*> texts = live(ENT_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(static_cast<TextClass*>(texts[0])->GetHeight(nullptr, 1), 0.5, 1e-6);
}

} // namespace
