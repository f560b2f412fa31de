// The Claris CAD import on files the tests build, checked entity by entity
// in the document: kind, points, layer, colour and pen width; the layers it
// makes, refusals that leave the drawing alone, and the registered reader's
// one undoable command.
#include "exchange/claris_import.h"
#include "document/file_commands.h"

#include <cmath>
#include <memory>
#include <sstream>

#include "annotation/text.h"
#include "base/log.h"
#include "base/qoz_list.h"
#include "claris_files.h"
#include "document/open.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "exchange/exchange_install.h"
#include "exchange_fixture.h"
#include "kernel/kernel.h"
#include "log_texts.h"

using namespace exchange_testing;
using namespace claris_testing;

namespace {

using log_texts::LogCapture;
using log_texts::NoLayout;

// The colours that more than one test expects; the others are written out where they are used.
constexpr RGB8 kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

// Writes a built file to disk, runs the reader on it and looks at the entities left in the global
// list. The kernel's hook tables and the log manager are shared by the whole process, so the
// fixture saves or registers them before a test and puts them back after it.
class ClarisImportTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure has
        // to be tested here before the kernel is used.
        if (HasFatalFailure()) return;
        // The three tables are copied before CURVE_InstallHooks runs; copied afterwards, they
        // could already hold its changes, and TearDown would put those back.
        makersSaved = KERNEL_EntityMakers();
        readersSaved = KERNEL_CurveReaders();
        upcallsSaved = KERNEL_EntityUpcalls();
        CURVE_InstallHooks();
        capture = new LogCapture;
        target = new Log::Target(capture, new NoLayout);
        Log::LogManager::GetInstance().AddTarget(target);
    }
    void TearDown() override
    {
        // The target goes first and the base fixture last, the reverse of SetUp, so the hooks are
        // restored while the base fixture is still in place.
        Log::LogManager::GetInstance().RemoveTarget(target);
        KERNEL_EntityMakers() = makersSaved;
        KERNEL_CurveReaders() = readersSaved;
        KERNEL_EntityUpcalls() = upcallsSaved;
        ExchangeTest::TearDown();
    }
    short import(const File& f) { return importBytes(build(f)); }
    // All objects go in one layer, which the import names "0"; that is why most tests expect this
    // layer. Pen n of an object is pens[n - 1].
    short import(std::vector<Object> objects, std::vector<double> pens = {})
    {
        File f;
        f.pens = std::move(pens);
        f.layers.push_back({std::move(objects)});
        return import(f);
    }
    // Each call overwrites the same file and empties the captured log first, so logged() sees only
    // the messages of the latest import. The result is the reader's own: 1 for success, 0 for a
    // refusal.
    short importBytes(const Bytes& bytes)
    {
        filecmd_testing::writeBytes(pathOf("drawing.ccad"), bytes);
        capture->text.clear();
        return ClarisCadReader().Read(pathOf("drawing.ccad").c_str(), nullptr);
    }
    // The entities not marked deleted, in list order, which is the order the import added them;
    // type 0 takes every type. Tests that import several times mark the earlier entities deleted,
    // and this filter then returns just the new ones.
    static std::vector<EntData*> live(int type = 0)
    {
        std::vector<EntData*> out;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.deleted == 0 && (type == 0 || el->Data()->m_flags.type == type))
                out.push_back(el->Data());
        return out;
    }
    static std::string layerOf(const EntData* e) { return layerlist->GetName(e->LayerId()); }
    // The entity must be a group, since the cast is unchecked. A nested group counts as one
    // member; its own contents are not listed.
    static std::vector<EntData*> members(EntData* group)
    {
        qozList list;
        static_cast<GroupClass*>(group)->Members(list);
        std::vector<EntData*> out;
        for (long i = 0; i < list.Count(); ++i) out.push_back(static_cast<EntData*>(list.Data(i)));
        return out;
    }
    // An entity's kind, layer, colour and width.
    static void expectEntity(const EntData* e, int type, const std::string& layer, RGB8 colour, float width)
    {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_flags.type, type);
        EXPECT_EQ(layerOf(e), layer);
        EXPECT_EQ(e->Color(), colour);
        EXPECT_EQ(e->m_flags.pen.GetWidth(), width);
    }
    // Takes the horizontal position first, then the vertical, both in points as in the file; the
    // division by 72 and the change of sign give the model's inches with y upwards.
    static void expectAt(const Pt3D& p, double h, double v)
    {
        EXPECT_NEAR(p.x, h / 72, 1e-9);
        EXPECT_NEAR(p.y, -v / 72, 1e-9);
        EXPECT_NEAR(p.z, 0, 1e-9);
    }
    // The parameter runs from 0 at the curve's start to 1 at its end. The entity must be a curve,
    // as the cast is unchecked.
    static Pt3D pointAt(EntData* curve, double t)
    {
        Pt3D p, tangent;
        static_cast<CurveClass*>(curve)->CalcOnePoint(0, t, &p, &tangent);
        return p;
    }
    bool logged(const std::string& text) const { return capture->text.find(text) != std::string::npos; }

    KernelEntityMakers makersSaved;
    KernelCurveReaders readersSaved;
    KernelEntityUpcalls upcallsSaved;
    LogCapture* capture = nullptr;
    Log::Target* target = nullptr;
};

const Rect kBox{10, 20, 30, 60};

TEST_F(ClarisImportTest, LayersAreMadeHighestFirstAndTheFirstLayersObjectsGoOnIt)
{
    File f;
    // The last layer in the file is named "0", the one before it "1" and the first "2".
    f.layers = {{{object(2, kBox)}}, {{object(2, kBox)}}, {{object(2, kBox), object(14, kBox)}}};
    // The name must be unknown beforehand; otherwise finding it after the import would not show
    // that the import made the layer.
    const uint16_t before = layerlist->FindByNameUser("2", 1, LAYER_None);
    ASSERT_EQ(before, LAYER_None);
    ASSERT_EQ(import(f), 1);
    const uint16_t two = layerlist->FindByNameUser("2", 1, LAYER_None);
    const uint16_t one = layerlist->FindByNameUser("1", 1, LAYER_None);
    ASSERT_NE(two, LAYER_None);
    ASSERT_NE(one, LAYER_None);
    // The lower id belongs to "2", so it was created before "1".
    EXPECT_LT(two, one);
    const uint16_t zero = layerlist->FindByNameUser("0", 1, LAYER_None);
    ASSERT_NE(zero, LAYER_None);
    // Records convert last first: the third layer's point, then its line,
    // then the second layer's line, then the first's.
    const std::vector<EntData*> all = live();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0]->m_flags.type, ENT_POINT);
    EXPECT_EQ(layerOf(all[0]), "0");
    EXPECT_EQ(layerOf(all[2]), "1");
    EXPECT_EQ(layerOf(all[3]), "2");
}

TEST_F(ClarisImportTest, LinesTakeTheirPointsColourAndFullPenWidth)
{
    // A 2-point pen moves both ends inwards by half its width, 1 point: left 300.5 and top 300.25
    // become 301.5 and 301.25, right 500.0625 and bottom 400.125 become 499.0625 and 399.125. The
    // entity still gets the full width of 2.
    ASSERT_EQ(import({attrs(object(2, {300.25, 300.5, 400.125, 500.0625}), 1, 3)}, {2.0}), 1);
    const std::vector<EntData*> lines = live(ENT_LINE);
    ASSERT_EQ(lines.size(), 1u);
    expectEntity(lines[0], ENT_LINE, "0", kRed, 2.0f);
    expectAt(lines[0]->GetPts(0), 301.5, 301.25);
    expectAt(lines[0]->GetPts(1), 499.0625, 399.125);
}

TEST_F(ClarisImportTest, ColourIndexesMapToEightColours)
{
    // Indexes 3 to 8 have colours of their own; 0 to 2 and the tested values above 8, up to the
    // largest index 255, fall back to black.
    struct Case {
        int index;
        RGB8 colour;
    } cases[] = {{0, kBlack}, {1, kBlack}, {2, kBlack}, {3, kRed}, {4, kGreen}, {5, kBlue},
                 {6, {255, 255, 0}}, {7, {0, 255, 255}}, {8, {255, 0, 255}}, {9, kBlack}, {255, kBlack}};
    for (const Case& c : cases) EXPECT_EQ(ClarisToQozConverter::Colour(c.index), c.colour) << c.index;
}

TEST_F(ClarisImportTest, RectanglesAndPolygonsBecomeGroupsOfLinesInTheirLayerAndColour)
{
    struct Case {
        const char* what;
        Object obj;
        size_t lines;  // 0: a single line, no group
    };
    const Rect at{100, 200, 300, 400};
    const std::vector<Pnt> triangle = {{0, 0}, {0, 10}, {10, 0}};
    // An open outline of n vertices gives n - 1 lines, and a closed one adds the line back to the
    // start: the triangle gives 2 or 3. Two vertices make one line, which needs no group.
    const Case cases[] = {
        {"a rectangle", attrs(object(3, kBox), 1, 5), 4},
        {"a polygon of two vertices", attrs(withExt(object(8, at), polyExt({{0, 0}, {5, 5}})), 1, 5), 0},
        {"a closed triangle", attrs(withExt(object(8, at, kBit5), polyExt(triangle)), 1, 5), 3},
        {"an open triangle", attrs(withExt(object(8, at), polyExt(triangle)), 1, 5), 2},
        {"a freehand curve", attrs(withExt(object(7, at), polyExt(triangle)), 1, 5), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (EntData* e : live()) e->m_flags.deleted = 1;
        File f;
        f.pens = {1.5};
        // The empty second layer takes the name "0" and pushes the object's layer to "1", so an
        // entity left on layer "0" by mistake would be noticed.
        f.layers = {{{c.obj}}, {}};
        ASSERT_EQ(import(f), 1);
        const std::vector<EntData*> lines = live(ENT_LINE);
        const std::vector<EntData*> groups = live(ENT_GROUP);
        if (c.lines == 0) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_TRUE(groups.empty());
            expectEntity(lines[0], ENT_LINE, "1", kBlue, 1.5f);
            continue;
        }
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(layerOf(groups[0]), "1");
        EXPECT_EQ(groups[0]->m_flags.pen.GetWidth(), 1.5f);
        // Group members are in the entity list as well, so live() finds them. With both counts
        // equal to the expected one, no line is missing from the group and none lies loose beside
        // it.
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(members(groups[0]).size(), c.lines);
        for (EntData* line : lines) expectEntity(line, ENT_LINE, "1", kBlue, 1.5f);
    }
}

TEST_F(ClarisImportTest, ARoundedRectangleIsFourLinesAndFourQuarterArcs)
{
    // A 40 by 20 box inside the 2-point pen, with round ends.
    ASSERT_EQ(import({attrs(object(4, {0, 0, 22, 42}, kBit5), 1, 4)}, {2.0}), 1);
    const std::vector<EntData*> groups = live(ENT_GROUP);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(layerOf(groups[0]), "0");
    const std::vector<EntData*> lines = live(ENT_LINE), arcs = live(ENT_CIRCLE);
    ASSERT_EQ(lines.size(), 4u);
    ASSERT_EQ(arcs.size(), 4u);
    EXPECT_EQ(members(groups[0]).size(), 8u);
    for (EntData* line : lines) expectEntity(line, ENT_LINE, "0", kGreen, 2.0f);
    // Each corner turns a quarter about its centre, 10 points in from the
    // box's sides.
    for (EntData* e : arcs) {
        expectEntity(e, ENT_CIRCLE, "0", kGreen, 2.0f);
        auto* arc = static_cast<CircleClass*>(e);
        EXPECT_NEAR(arc->Radius(), 10.0 / 72, 1e-9);
        EXPECT_NEAR(arc->Angle(), 90.0, 1e-9);
    }
    // The top-left corner runs from the left side to the top side.
    bool found = false;
    for (EntData* e : arcs) {
        const Pt3D s = pointAt(e, 0), t = pointAt(e, 1);
        if (std::fabs(s.x - 1.0 / 72) < 1e-9 && std::fabs(s.y + 11.0 / 72) < 1e-9) {
            found = true;
            expectAt(t, 11, 1);
            // Radius and ends alone would also fit an arc about (1, 1) that bulges into the box.
            // The midpoint settles it: about the centre (11, 11) it is at 11 - 7.07 = 3.93 points
            // both ways, towards the corner.
            expectAt(pointAt(e, 0.5), 11 - 10 * std::sqrt(0.5), 11 - 10 * std::sqrt(0.5));
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(ClarisImportTest, ARotatedRoundedRectangleKeepsItsSidesWithoutCornersTheFileLacks)
{
    // The extension record gives an empty box and the offsets 5 and 2, but no corner radii, so no
    // arcs can be expected. Pen 0 gives the lines a width of 0.
    ASSERT_EQ(import({attrs(withExt(object(4, kBox, kRotated), rctExt({}, 5, 2)), 0, 4)}), 1);
    EXPECT_EQ(live(ENT_GROUP).size(), 1u);
    EXPECT_EQ(live(ENT_LINE).size(), 4u);
    EXPECT_TRUE(live(ENT_CIRCLE).empty());
    for (EntData* line : live(ENT_LINE)) expectEntity(line, ENT_LINE, "0", kGreen, 0.0f);
}

TEST_F(ClarisImportTest, OvalsBecomeCirclesOrEllipsesByTheirRadii)
{
    // The radii differ by 0.00005 inch in the first case and by 0.001 in the second, so the
    // tolerance for a circle has to lie between them.
    struct Case {
        double rh, rv;
        int type;
    } cases[] = {{1.0, 1.00005, ENT_CIRCLE}, {1.0, 1.001, ENT_ELLIPSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rv);
        for (EntData* e : live()) e->m_flags.deleted = 1;
        // Radii in inches, about the centre (100, 200) points.
        const Object o = attrs(object(5, {200 - 72 * c.rv, 100 - 72 * c.rh, 200 + 72 * c.rv, 100 + 72 * c.rh}), 0, 8);
        ASSERT_EQ(import({o}), 1);
        const std::vector<EntData*> made = live(c.type);
        ASSERT_EQ(made.size(), 1u);
        expectEntity(made[0], c.type, "0", {255, 0, 255}, 0.0f);
        if (c.type == ENT_CIRCLE) {
            // The tolerance of 1e-6 is tighter than the mean of the two radii, 1.000025, would
            // allow: the circle has the horizontal radius. It starts at 3 o'clock, 72 points right
            // of the centre.
            EXPECT_NEAR(static_cast<CircleClass*>(made[0])->Radius(), 1.0, 1e-6);
            expectAt(pointAt(made[0], 0), 172, 200);
        } else {
            // Every point lies on the ellipse of 1 inch across and 1.001 up,
            // and the quarter points reach both radii.
            // The radii as the file holds them, to 1/65536 point.
            const int64_t top = fix(200 - 72 * c.rv), bottom = fix(200 + 72 * c.rv);
            // The centre is the mean of both edges with halves rounded up, and the radius is
            // measured from it to the bottom. Here that is 17830511 - 13107200 = 4723311 units, or
            // 72.072006 points where 72.072 was asked for. The difference of 9e-8 inch is far more
            // than the 1e-9 tolerance below.
            const double rv = double(bottom - ((top + bottom + 1) >> 1)) / 65536 / 72;
            double widest = 0, tallest = 0;
            // Eight even steps include 0, 0.25, 0.5 and 0.75, where the curve crosses its axes, so
            // the largest distances found are the radii themselves.
            for (int i = 0; i < 8; ++i) {
                const Pt3D p = pointAt(made[0], i / 8.0);
                const double dx = p.x - 100.0 / 72, dy = p.y + 200.0 / 72;
                EXPECT_NEAR(dx * dx + dy * dy / (rv * rv), 1.0, 1e-9);
                widest = std::max(widest, std::fabs(dx));
                tallest = std::max(tallest, std::fabs(dy));
            }
            EXPECT_NEAR(widest, 1.0, 1e-9);
            EXPECT_NEAR(tallest, rv, 1e-9);
            EXPECT_NEAR(rv, 1.001, 1e-7);
        }
    }
}

TEST_F(ClarisImportTest, ArcsTurnCounterClockwiseAndReachTheKernelInRadians)
{
    // The file measures clockwise from 12 o'clock, the kernel counter-clockwise from 3 o'clock.
    // The ends therefore change places: start = 90 - (s + w) and end = 90 - s, with a negative
    // start raised by 360. For s = 45 and w = 90 that is -45, so 315, and 45.
    struct Case {
        double s, w, start, end;
    } cases[] = {{90, 90, 270, 360}, {0, 90, 0, 90}, {45, 90, 315, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        for (EntData* e : live()) e->m_flags.deleted = 1;
        // The two end points in the record stay the same for all cases and match only the arc that
        // starts at 0, so the ends expected below follow from the angles.
        const Object o = attrs(withExt(object(6, {0, 0, 144, 144}), arcExt(c.s, c.w, {0, 72}, {72, 144}, {0, 0, 144, 144})), 0, 3);
        ASSERT_EQ(import({o}), 1);
        const std::vector<EntData*> made = live();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(layerOf(made[0]), "0");
        EXPECT_EQ(made[0]->Color(), kRed);
        // A circle of 1 inch about (72, 72) points, from the start angle to
        // the end angle counter-clockwise.
        const double a0 = c.start * M_PI / 180, a1 = c.end * M_PI / 180;
        const Pt3D s = pointAt(made[0], 0), e = pointAt(made[0], 1);
        EXPECT_NEAR(s.x, 1 + std::cos(a0), 1e-9);
        EXPECT_NEAR(s.y, -1 + std::sin(a0), 1e-9);
        EXPECT_NEAR(e.x, 1 + std::cos(a1), 1e-9);
        EXPECT_NEAR(e.y, -1 + std::sin(a1), 1e-9);
    }
    // Elliptical arcs, wide and tall, keep their ends on the ellipse.
    struct Ellipse {
        double rh, rv;
    } ellipses[] = {{72, 36}, {36, 72}};
    for (const Ellipse& c : ellipses) {
        SCOPED_TRACE(c.rv);
        for (EntData* e : live()) e->m_flags.deleted = 1;
        const Rect box{72 - c.rv, 72 - c.rh, 72 + c.rv, 72 + c.rh};
        // The object's extents are empty, so the size of the ellipse can come only from the box in
        // the extension record.
        ASSERT_EQ(import({withExt(object(6, {0, 0, 0, 0}), arcExt(0, 90, {}, {}, box))}), 1);
        const std::vector<EntData*> made = live();
        ASSERT_EQ(made.size(), 1u);
        // Clockwise from 12 o'clock to 3 o'clock: from +y round to +x.
        const Pt3D s = pointAt(made[0], 0), e = pointAt(made[0], 1);
        EXPECT_NEAR(s.x, 1 + c.rh / 72, 1e-9);
        EXPECT_NEAR(s.y, -1, 1e-9);
        EXPECT_NEAR(e.x, 1, 1e-9);
        EXPECT_NEAR(e.y, -1 + c.rv / 72, 1e-9);
    }
    // A start of 360 stays 2 pi instead of folding to 0, and an end below the start is passed on
    // as it is.
    ClarisCad::EntArc arc;
    arc.startAngle = 360;
    arc.endAngle = 90;
    double start = 0, end = 0;
    ClarisToQozConverter::ArcRadians(arc, &start, &end);
    EXPECT_DOUBLE_EQ(start, 2 * M_PI);
    EXPECT_DOUBLE_EQ(end, M_PI / 2);
}

TEST_F(ClarisImportTest, TextsTakeTheirJustificationHeightAndFirst255Characters)
{
    // Code -1 is stored as the 16-bit word 0xFFFF and must be read back as signed. Code 2 gives
    // justification 0 without a message, whereas 5 gives the same justification but is logged as
    // unknown.
    struct Case {
        int code;
        short just;
        bool unknown;
    } cases[] = {{0, 0, false}, {1, 1, false}, {-1, 2, false}, {2, 0, false}, {5, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        for (EntData* e : live()) e->m_flags.deleted = 1;
        File f;
        f.styles = {{3, 1, 12}};
        f.layers.push_back({{attrs(withText(withExt(object(1, {10, 20, 30, 60}), textExt(c.code, 3, 0)), "abc"), 0, 6)}});
        ASSERT_EQ(import(f), 1);
        const std::vector<EntData*> texts = live(ENT_TEXT);
        ASSERT_EQ(texts.size(), 1u);
        auto* text = static_cast<TextClass*>(texts[0]);
        expectEntity(text, ENT_TEXT, "0", {255, 255, 0}, 0.0f);
        EXPECT_EQ(text->GetJust(), c.just);
        EXPECT_EQ(logged("Unknown justification found"), c.unknown);
        EXPECT_STREQ(text->GetText(), "abc");
        // Texts keep their height in single precision.
        EXPECT_NEAR(text->GetHeight(nullptr, 1), 12.0 / 72, 1e-7);
        EXPECT_EQ(text->m_flags.subType, 2);
        // The text is anchored at the left and bottom of its extents, 20 and 30 points.
        expectAt(text->GetPts(0), 20, 30);
    }
    for (EntData* e : live()) e->m_flags.deleted = 1;
    // This file has no styles although the text names style 0, and the text must still come
    // through. All 300 characters are in block 7, so the cut to 255 happens in the import and not
    // for lack of data.
    File f;
    const std::string long300(300, 'x');
    f.layers.push_back({{withText(withExt(object(1, kBox), textExt(0, 300, 0)), long300)}});
    ASSERT_EQ(import(f), 1);
    const std::vector<EntData*> texts = live(ENT_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::string(static_cast<TextClass*>(texts[0])->GetText()), std::string(255, 'x'));
}

TEST_F(ClarisImportTest, GroupsNestAsGroupEntities)
{
    // Type 26 opens a group and 27 closes it. The outer group holds the inner one and the point,
    // hence two members; the inner group holds just the line.
    ASSERT_EQ(import({attrs(object(26, kBox), 0, 3), object(26, kBox), object(2, kBox), object(27, kBox),
                      object(14, kBox), object(27, kBox)}),
              1);
    const std::vector<EntData*> groups = live(ENT_GROUP);
    ASSERT_EQ(groups.size(), 2u);
    // The inner group is made first, as a member of the outer.
    EXPECT_EQ(members(groups[1]).size(), 2u);
    EXPECT_EQ(members(groups[0]).size(), 1u);
    EXPECT_EQ(live(ENT_LINE).size(), 1u);
    EXPECT_EQ(live(ENT_POINT).size(), 1u);
}

TEST_F(ClarisImportTest, AFileWithNothingToConvertAddsNothingAndSucceeds)
{
    // Skipped types, deleted objects, a group of nothing, and ovals and arcs
    // without a size (no circle or ellipse of radius 0 is made).
    EXPECT_EQ(import({object(9, kBox), object(2, kBox, kDeleted), object(26, kBox), object(27, kBox),
                      object(5, {10, 20, 10, 20}), object(5, {10, 20, 10, 60}),
                      withExt(object(6, kBox), arcExt(0, 90, {}, {}, {0, 0, 0, 40}))}),
              1);
    EXPECT_TRUE(live().empty());
}

TEST_F(ClarisImportTest, DamagedFilesAreRefusedWithTheirMessageAndAddNothing)
{
    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    File cut;
    cut.headerSize = 100;
    cut.layers.push_back({{object(2, kBox)}});
    File huge;
    // The header claims INT32_MAX objects while the layer's data holds one, so the count has to be
    // checked against the data before it is used.
    huge.layers.push_back({{object(2, kBox)}, INT32_MAX});
    File deep;
    // Every type 26 opens another level and none is closed. The file is well formed for Read, so
    // the depth is refused by Parse, as the expected message shows.
    deep.layers.push_back({std::vector<Object>(10000, object(26, kBox))});
    deep.layers[0].objects.push_back(object(2, kBox));
    File pastBlock;
    pastBlock.layers.push_back({{withExt(object(8, kBox), rctExt(kBox, 0, 0, INT32_MAX))}});
    const Case cases[] = {
        {"a header that does not take its 256 bytes", build(cut), "Claris CAD file reading failed"},
        {"a count of 2^31 - 1 objects", build(huge), "Claris CAD file reading failed"},
        {"groups nested 10,000 deep", build(deep), "Claris CAD file parsing failed"},
        {"a polygon record past its block", build(pastBlock), "Claris CAD file parsing failed"},
        {"no file at all", "", "Claris CAD file reading failed"},
    };
    // Each is refused on screen too.
    static std::vector<std::string> notes;
    const FileCommandHooks saved = FILECMD_Hooks();
    FILECMD_Hooks().note = [](const char* text, const char*) { notes.push_back(text); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notes.clear();
        EXPECT_EQ(importBytes(c.bytes), 0);
        EXPECT_TRUE(logged(c.message)) << capture->text;
        EXPECT_TRUE(live().empty());
        // One refusal gives exactly one message, which is why the list is emptied before each
        // case.
        ASSERT_EQ(notes.size(), 1u) << "no message on screen";
        EXPECT_NE(notes[0].find("damaged"), std::string::npos) << notes[0];
    }
    EXPECT_EQ(layerlist->FindByNameUser("1", 1, LAYER_None), LAYER_None);
    // A missing file and a null path return 0 as well. Both run before the hooks are put back, so
    // a note they raise goes to the vector instead of the screen.
    EXPECT_EQ(ClarisCadReader().Read(pathOf("missing.ccad").c_str(), nullptr), 0);
    EXPECT_EQ(ClarisCadReader().Read(nullptr, nullptr), 0);
    FILECMD_Hooks() = saved;
}

TEST_F(ClarisImportTest, TheLinesOnlyImportMakesPlainLines)
{
    File f;
    f.pens = {2.0};
    // Colour 3 and a layer that the full import would name "1" are given so that the test can see
    // both being ignored; the point between the lines is left out.
    f.layers = {{{attrs(object(2, kBox), 1, 3), object(14, kBox), attrs(object(2, {0, 0, 72, 72}), 1, 3)}}, {}};
    filecmd_testing::writeBytes(pathOf("lines.ccad"), build(f));
    ASSERT_EQ(ClarisRead(pathOf("lines.ccad").c_str()), 1);
    const std::vector<EntData*> lines = live();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->m_flags.type, ENT_LINE);
    EXPECT_EQ(lines[0]->Color(), kBlack);
    EXPECT_NE(layerOf(lines[0]), "1");
    // Records convert last first here too, so the first entity is the file's last line. Its end at
    // 72 points moves in by half the 2-point pen, to 71.
    expectAt(lines[0]->GetPts(1), 71, 71);
    // Four bytes hold the magic but no full header, so the reading fails.
    filecmd_testing::writeBytes(pathOf("bad.ccad"), "CAD2");
    EXPECT_EQ(ClarisRead(pathOf("bad.ccad").c_str()), 0);
}

TEST_F(ClarisImportTest, TheRegisteredReaderImportsAsOneUndoableCommand)
{
    // The reader is reached through FILE_ReadExplicit, so the exchange hooks have to be installed
    // first.
    EXCHANGE_InstallHooks();
    File f;
    f.layers = {{{object(2, kBox), object(3, kBox)}}};
    filecmd_testing::writeBytes(pathOf("drawing.ccad"), build(f));
    FileNameSpec spec = specFor("drawing.ccad");
    ASSERT_EQ(FILE_ReadExplicit(spec, 98, 0), 1);
    // One line comes from the line object and four from the rectangle, whose sides are held by the
    // single group.
    EXPECT_EQ(live(ENT_LINE).size(), 5u);
    EXPECT_EQ(live(ENT_GROUP).size(), 1u);
    // A single undo has to take away the five lines and the group together; with a command for
    // each entity some would remain.
    UNDO_UndoCmd(0);
    EXPECT_TRUE(live().empty());
}

}  // namespace
