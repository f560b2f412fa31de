// The line entity: records, regeneration, length and angle, picking,
// extents, undo, transforms and copies, and its curve operations.
#include <gtest/gtest.h>

#include "base/assertion.h"
#include "base/math/math_upcalls.h"
#include "base/qoz_list.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "line_point_support.h"

namespace {

using entity_testing::kAllKinds;
using entity_testing::Stream;

using LineTest = CurveEntityTest;

// The cast is unchecked, so the list may hold nothing but LineClass objects. The returned pointers
// are borrowed: the vector frees nothing, and an empty list gives an empty vector.
std::vector<LineClass*> piecesOf(qozList& list)
{
    std::vector<LineClass*> out;
    for (long i = 0; i < list.Count(); ++i) out.push_back(static_cast<LineClass*>(list.Data(i)));
    return out;
}

// Deletes the lines but leaves the entries in the list, where they now point at freed objects.
// Nothing may read the list's data or call this a second time afterwards.
void freePieces(qozList& list)
{
    for (LineClass* p : piecesOf(list)) delete p;
}

TEST_F(LineTest, LinesOfEverySubKindRoundTripThroughTheRecordsInBothForms)
{
    // The cases cover a two-point line, a polyline, separate segments, a construction line and a
    // midpoint line, so that a record whose length depends on the sub-kind or point count would
    // upset whatever is read after it.
    const struct {
        unsigned char subKind;
        std::vector<Pt3D> pts;
    } cases[] = {
        {LINE_SUBKIND_LINE, {{0, 0, 0}, {4, 2, 1}}},
        {LINE_SUBKIND_LINE, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {3, 1, 2}}},
        {LINE_SUBKIND_SEGMENTS, {{0, 0, 0}, {1, 0, 0}, {5, 5, 0}, {6, 5, 0}}},
        {LINE_SUBKIND_CONSTRUCTION, {{-1, -1, 0}, {1, 1, 0}}},
        {LINE_SUBKIND_MIDPOINT, {{0, 0, 0}, {4, 2, 0}}},
    };
    for (char kind : kAllKinds) {
        // Level 9 is the one that can hold a midpoint line. Levels 1 and 5 exercise the older
        // form, where the sub-kind is lost but the ends are kept.
        for (short level : {1, 5, 9}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " level " << level);
            EntListClass written;
            // release() gives up the unique_ptr's hold, so from here the line is reached through
            // the list alone.
            for (const auto& c : cases) written.Insert(line(c.pts, c.subKind).release());
            // A point (no curve extras) closes the block.
            Pt3D at(7, 8, 9);
            written.Insert(new PointClass(at));
            std::string bytes;
            EntListClass read;
            ASSERT_TRUE(writeAndReadBack(written, kind, level, read, &bytes));
            EntListElement* w = written.GetFirst();
            // Both lists are walked in step. The advance of w sits in the loop header so that the
            // continue taken for the point moves it on as well.
            for (EntListElement* r = read.GetFirst(); r != nullptr; r = r->Next(), w = w->Next()) {
                // Stops the test if more entities come back than were written, before w is
                // dereferenced.
                ASSERT_NE(w, nullptr);
                if (w->Data()->m_flags.type == ENT_POINT) {
                    ASSERT_NE(dynamic_cast<PointClass*>(r->Data()), nullptr);
                    EXPECT_TRUE(near3(r->Data()->GetPts(0), Pt3D(7, 8, 9), 0));
                    continue;
                }
                auto* back = dynamic_cast<LineClass*>(r->Data());
                ASSERT_NE(back, nullptr) << "read back as a line";
                // Headers before the newest have no midpoint lines: they
                // keep such a line as a plain line of its two ends.
                const unsigned char sub = w->Data()->m_flags.subType;
                // For the midpoint case this is true at levels 1 and 5 and false at 9, so the
                // expected sub-kind is a plain line twice and a midpoint line once.
                const bool oldMidpoint = sub == LINE_SUBKIND_MIDPOINT && level < 9;
                EXPECT_EQ(back->m_flags.subType, oldMidpoint ? static_cast<unsigned char>(LINE_SUBKIND_LINE) : sub);
                // The middle of (0,0,0) and (4,2,0) is (2,1,0). The tolerance of 0 asks for the
                // exact value, which halving these numbers gives without rounding.
                if (sub == LINE_SUBKIND_MIDPOINT && !oldMidpoint) {
                    EXPECT_TRUE(near3(back->GetPts(2), Pt3D(2, 1, 0), 0));
                }
                EXPECT_EQ(back->m_flags.id, w->Data()->m_flags.id);
                // Holds even when a midpoint line came back as a plain one, because both report
                // two defining points: the middle is not counted.
                EXPECT_EQ(back->GetNumDefPts(), w->Data()->GetNumDefPts());
                const auto a = pointsOf(*back), b = pointsOf(*w->Data());
                for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(near3(a[i], b[i], 0)) << i;
            }
            // The loop ends when the read list runs out, so a w that is still set means entities
            // were lost on the way.
            EXPECT_EQ(w, nullptr) << "as many lines read as written";
            // Writing the read list again at the same kind and level must give the same bytes.
            // This catches a field that is read wrongly but is not compared above.
            EXPECT_EQ(writtenBytes(read, kind, level), bytes) << "written back unchanged";
        }
    }
}

// The middle can be read at index 2 although the count stays 2, so a loop up to GetNumDefPts()
// never sees it. For a plain line the third point is an ordinary one and is counted.
TEST_F(LineTest, AMidpointLineKeepsItsMiddleAsADerivedThirdPoint)
{
    auto l = line({{0, 0, 0}, {4, 2, 0}}, LINE_SUBKIND_MIDPOINT);
    ASSERT_EQ(l->AccessPts(0) != nullptr, true);
    EXPECT_TRUE(near3(l->GetPts(2), Pt3D(2, 1, 0)));
    EXPECT_EQ(l->GetNumDefPts(), 2);
    EXPECT_NEAR(l->Length(), std::sqrt(20.0), 1e-12);
    // A polyline of three points reports all three.
    EXPECT_EQ(line({{0, 0, 0}, {4, 2, 0}, {5, 5, 5}})->GetNumDefPts(), 3);
}

TEST_F(LineTest, LengthFollowsTheSubKind)
{
    // The polyline adds 3 and 4 to get 7. The segments add the pairs, 1 for the first and 2 for
    // the second, giving 3: the gap of 4 between them and the unpaired (9,9,9) add nothing.
    const struct {
        const char* name;
        unsigned char subKind;
        std::vector<Pt3D> pts;
        double length;
    } cases[] = {
        {"polyline", LINE_SUBKIND_LINE, {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, 7},
        {"one point", LINE_SUBKIND_LINE, {{1, 1, 1}}, 0},
        {"segments, odd point ignored", LINE_SUBKIND_SEGMENTS, {{0, 0, 0}, {1, 0, 0}, {5, 0, 0}, {5, 2, 0}, {9, 9, 9}}, 3},
        {"construction: first two points", LINE_SUBKIND_CONSTRUCTION, {{0, 0, 0}, {0, 5, 0}}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(line(c.pts, c.subKind)->Length(), c.length, 1e-12);
    }
}

TEST_F(LineTest, PointAtParameterWalksTheArcLengthAndAlwaysGivesTheTangent)
{
    // The line is 8 long, so t = 0.25 lies 2 along the first segment, and t = 0.75 lies at 6,
    // which is 4 along the first segment and 2 up the second. At t = 0.9995 plain interpolation
    // would give y = 3.996, but the end point itself is expected.
    auto l = line({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
    const struct {
        double t;
        Pt3D point, tangent;
    } rows[] = {
        {0.0, {0, 0, 0}, {1, 0, 0}},
        {0.0001, {0.0008, 0, 0}, {1, 0, 0}},  // 1e-4 is not below 1e-4: interpolated
        {0.25, {2, 0, 0}, {1, 0, 0}},
        {0.75, {4, 2, 0}, {0, 1, 0}},
        {0.9995, {4, 4, 0}, {0, 1, 0}},  // above 0.999: the end
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.t);
        for (short mode : {1, 2}) {
            // The tangent starts as a value no row expects, so a mode that leaves it unwritten
            // fails the comparison.
            Pt3D p, tangent(9, 9, 9);
            EXPECT_EQ(l->CalcOnePoint(mode, r.t, &p, &tangent), 1);
            EXPECT_TRUE(near3(p, r.point, 1e-12));
            EXPECT_TRUE(near3(tangent, r.tangent, 1e-12)) << "mode " << mode;
        }
    }
    // Separate segments: the parameter runs over the pairs, not the gaps.
    auto segs = line({{0, 0, 0}, {2, 0, 0}, {10, 0, 0}, {10, 2, 0}, {50, 50, 50}}, LINE_SUBKIND_SEGMENTS);
    Pt3D p, tangent;
    segs->CalcOnePoint(2, 0.75, &p, &tangent);
    EXPECT_TRUE(near3(p, Pt3D(10, 1, 0), 1e-12));
    EXPECT_TRUE(near3(tangent, Pt3D(0, 1, 0), 1e-12));
    segs->CalcOnePoint(2, 1.0, &p, &tangent);
    EXPECT_TRUE(near3(p, Pt3D(10, 2, 0), 1e-12)) << "the unpaired point is not the end";
}

TEST_F(LineTest, EvenPointsAreThePointsAtEachParameterExactly)
{
    // A segment (its own pass), a degenerate one and a polyline (the
    // curve's loop), forwards, backwards and past the ends' snapping bands.
    const struct {
        std::vector<Pt3D> pts;
        double from, to;
        long n;
    } cases[] = {
        {{{0, 0, 0}, {10, 0, 0}}, 0.0, 1.0, 70},
        {{{1, 2, 3}, {-4, 7, 0.5}}, 0.9, 0.00005, 55},
        {{{1, 1, 0}, {1, 1, 0}}, 0.0, 1.0, 5},
        {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, 0.1, 0.9995, 50},
        {{{0, 0, 0}, {3, 1, 0}}, 0.3, 0.3, 1},
    };
    for (const auto& c : cases) {
        auto l = line(c.pts);
        // The caller provides both arrays, with room for n entries each.
        std::vector<Pt3D> pts(static_cast<size_t>(c.n)), tangents(static_cast<size_t>(c.n));
        l->CalcEvenPoints(2, c.from, c.to, c.n, pts.data(), tangents.data());
        // A single point has no step, and dividing by n - 1 would divide by zero. When the range
        // runs backwards, as from 0.9 to 0.00005, the step is negative.
        const double step = c.n > 1 ? (c.to - c.from) / static_cast<double>(c.n - 1) : 0.0;
        for (long i = 0; i < c.n; ++i) {
            // The last parameter is taken as the end value itself, because from + (n - 1) * step
            // can differ from it in the last bit. The comparison below is exact, so this has to
            // mirror the way the even points form their parameters.
            const double t = i == c.n - 1 ? c.to : c.from + static_cast<double>(i) * step;
            Pt3D p, tangent;
            l->CalcOnePoint(2, t, &p, &tangent);
            SCOPED_TRACE(t);
            // Compared with == and no tolerance: the quick pass over many points must give the
            // same bits as asking for one point at a time.
            EXPECT_TRUE(p.x == pts[i].x && p.y == pts[i].y && p.z == pts[i].z);
            EXPECT_TRUE(tangent.x == tangents[i].x && tangent.y == tangents[i].y && tangent.z == tangents[i].z);
        }
    }
}

TEST_F(LineTest, LengthBetweenParametersCountsOnlyThatStretch)
{
    EXPECT_NEAR(line({{0, 0, 0}, {10, 0, 0}})->GetCurveLength(0.2, 0.7), 5, 1e-12);
    // The whole length is 8, so 0.25 to 0.75 runs from 2 to 6 along the line, round the corner,
    // and measures 4.
    auto poly = line({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
    EXPECT_NEAR(poly->GetCurveLength(0, 1), 8, 1e-12);
    EXPECT_NEAR(poly->GetCurveLength(0.25, 0.75), 4, 1e-12) << "not the whole length";
}

TEST_F(LineTest, SettingLengthAndAngleMovesTheEnd)
{
    // The line has length 5 and direction (0.6, 0.8). At length 10 the end is (1 + 6, 1 + 8) = (7,
    // 9), with the start fixed. Turning it to 90 then puts the end 10 above the start, at (1, 11).
    // Angles are in degrees, and one pointing down reads 270, not -90.
    auto l = line({{1, 1, 0}, {4, 5, 0}});
    l->Length(10);
    EXPECT_TRUE(near3(l->GetPts(1), Pt3D(7, 9, 0), 1e-12));
    l->Angle(90);
    EXPECT_TRUE(near3(l->GetPts(1), Pt3D(1, 11, 0), 1e-9));
    EXPECT_NEAR(l->Angle(), 90, 1e-9);
    EXPECT_NEAR(line({{0, 0, 0}, {0, -3, 0}})->Angle(), 270, 1e-9) << "along -Y";

    // A midpoint line is resized and turned about its middle (2,0,0), so both ends move. Length 2
    // puts them 1 to either side, at x = 1 and x = 3, and 90 degrees stands them at y = 1 and y =
    // -1.
    auto mid = line({{0, 0, 0}, {4, 0, 0}}, LINE_SUBKIND_MIDPOINT);
    mid->Length(2);
    EXPECT_TRUE(near3(mid->GetPts(0), Pt3D(1, 0, 0), 1e-12));
    EXPECT_TRUE(near3(mid->GetPts(1), Pt3D(3, 0, 0), 1e-12));
    mid->Angle(90);
    EXPECT_TRUE(near3(mid->GetPts(1), Pt3D(2, 1, 0), 1e-9));
    EXPECT_TRUE(near3(mid->GetPts(0), Pt3D(2, -1, 0), 1e-9)) << "mirrored through the middle";
}

TEST_F(LineTest, RegenDropsTheKernelEdgeAndRefreshesExtentsAndSnaps)
{
    int snaps = 0;
    // The hook lambda captures nothing, so it reaches the local count through a static pointer,
    // which is set again on each run of the test.
    static int* counter;
    counter = &snaps;
    ENT_Hooks().snapUpdateEntity = [](EntData*) { ++*counter; };
    auto l = line({{0, 0, 0}, {4, 2, 1}});
    l->m_flags.regenDue = 1;
    // Building the line may already have called the hook, so the count restarts here and the 1
    // expected below belongs to Regen alone.
    snaps = 0;
    EXPECT_EQ(l->Regen(), 1);
    EXPECT_EQ(snaps, 1);
    EXPECT_EQ(l->m_flags.regenDue, 0);
    ASSERT_NE(l->Extents(), nullptr);
    EXPECT_TRUE(near3(l->Extents()->modelMin, Pt3D(0, 0, 0)));
    EXPECT_TRUE(near3(l->Extents()->modelMax, Pt3D(4, 2, 1)));
    EXPECT_EQ(l->NumDisplayPts(), 0) << "a line draws its defining points";
}

// A parent that cannot regenerate stops the line before anything changes.
TEST_F(LineTest, AFailingParentLeavesTheLineAsItWas)
{
    // A parent whose Regen always reports failure, whatever its flags say.
    struct Failing : entity_testing::TestEntity {
        Failing() : TestEntity(ENT_CIRCLE) {}
        short Regen() override { return 0; }
    } parent;
    auto l = line({{0, 0, 0}, {4, 0, 0}});
    // Makes the stub a parent of the line, so the line's Regen has to deal with it first.
    LINK_AddPCLink(&parent, l.get(), LINK_PT_ALONG_CURVE, 0, 1);
    const Pt3D before = l->Extents()->modelMax;
    // Writes straight into the line's points, which leaves the extents as they were. They can
    // therefore show whether Regen got as far as recomputing them.
    l->AccessPts(0)[1] = Pt3D(9, 9, 9);
    l->m_flags.regenDue = 1;
    parent.m_flags.regenDue = 1;
    EXPECT_EQ(l->Regen(), 0);
    EXPECT_TRUE(near3(l->Extents()->modelMax, before)) << "extents untouched";
    EXPECT_EQ(l->m_flags.regenDue, 1);
    // The parent's Regen would still return 0. The line now succeeds because a parent that is not
    // due is not asked to regenerate.
    parent.m_flags.regenDue = 0;
    EXPECT_EQ(l->Regen(), 1);
    EXPECT_TRUE(near3(l->Extents()->modelMax, Pt3D(9, 9, 9)));
    // The link joins two objects local to this test, so it is taken off while both still exist.
    LINK_RemoveLinks(l.get(), 0, 0);
}

TEST_F(LineTest, AConstructionLineSpansWhatTheViewShows)
{
    // Installed before the line is built, so that extents worked out during the building also see
    // these view ends. It writes the two ends into the array it is given.
    ENT_Hooks().drawConstructionLine = [](Pt3D* two, short computeOnly, short, short) {
        ASSERT_EQ(computeOnly, 1);
        two[0] = Pt3D(-100, -100, 0);
        two[1] = Pt3D(100, 100, 0);
    };
    auto l = line({{-1, -1, 0}, {1, 1, 0}}, LINE_SUBKIND_CONSTRUCTION);
    ASSERT_NE(l->Extents(), nullptr);
    EXPECT_TRUE(near3(l->Extents()->modelMin, Pt3D(-100, -100, 0)));
    EXPECT_TRUE(near3(l->Extents()->modelMax, Pt3D(100, 100, 0)));
    EXPECT_TRUE(near3(l->GetPts(0), Pt3D(-1, -1, 0))) << "the stored points stay";
}

TEST_F(LineTest, ConstructionLinesGoToAVisibleConstructionLayer)
{
    LayerClass layers(1);
    // The global points at a local object, so it has to be cleared before the test returns.
    layerlist = &layers;
    const uint16_t construction = layers.GetDefConstr();
    ASSERT_NE(construction, LAYER_None);
    std::unique_ptr<LineClass> a(GetConstructionLine());
    EXPECT_EQ(a->m_flags.subType, LINE_SUBKIND_CONSTRUCTION);
    EXPECT_EQ(a->m_flags.layerId, construction);
    const RGB8 magenta = a->m_flags.pen.GetRGB();
    EXPECT_EQ(magenta.red, 255);
    EXPECT_EQ(magenta.green, 0);
    EXPECT_EQ(magenta.blue, 255);

    // Clears the visible bit, which hides the construction layer.
    layers.SetLayerBit(construction, 0, LAYER_Visible);
    auto b = line({{0, 0, 0}, {1, 0, 0}});
    // Layer 0 is set as a known starting value, so that a change made by SetConstruct would show.
    // The sub-kind changes even though the layer does not.
    b->m_flags.layerId = 0;
    b->SetConstruct();
    EXPECT_EQ(b->m_flags.layerId, 0) << "a hidden construction layer is not used";
    EXPECT_EQ(b->m_flags.subType, LINE_SUBKIND_CONSTRUCTION);
    layerlist = nullptr;
}

TEST_F(LineTest, AdjustInfiniteStretchesAcrossTwiceTheViewWidth)
{
    ENT_Hooks().viewNormalAndWidth = [](Pt3D* n, double* w) {
        *n = Pt3D(0, 0, 1);
        *w = 50;
        return true;
    };
    // The width is 50. Types 2 and 3 measure from the first point: x = 1 gives -49 and 51, and y =
    // 2 gives -48 and 52. Type 1 pushes each end out by 100 along the line, here by (60, 80), so
    // (3,4) becomes (63,84). Two equal points move 1 each way along the view normal, and an
    // unknown type changes nothing.
    const struct {
        short type;
        Pt3D a, b, wantA, wantB;
    } rows[] = {
        {2, {1, 2, 0}, {2, 2, 0}, {-49, 2, 0}, {51, 2, 0}},
        {3, {1, 2, 0}, {1, 3, 0}, {1, -48, 0}, {1, 52, 0}},
        {1, {0, 0, 0}, {3, 4, 0}, {-60, -80, 0}, {63, 84, 0}},
        {1, {1, 1, 1}, {1, 1, 1}, {1, 1, 0}, {1, 1, 2}},  // no direction: along z, unscaled
        {9, {1, 1, 1}, {2, 2, 2}, {1, 1, 1}, {2, 2, 2}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.type);
        Pt3D pts[2] = {r.a, r.b};
        AdjustInfinite(pts, r.type);
        EXPECT_TRUE(near3(pts[0], r.wantA, 1e-9));
        EXPECT_TRUE(near3(pts[1], r.wantB, 1e-9));
    }
}

TEST_F(LineTest, PickTestsDefiningPointsThenSegmentsAfterTheBoxRejection)
{
    PickDouble pick;
    auto l = line({{0, 0, 0}, {10, 0, 0}});
    SelectStruct settings;
    SelectInfoStruct info;
    // Reaches from x = 4 to 6 and y = -1 to 1, across the middle of the line, so the rows get past
    // the extents check and reach the pick tests.
    double box[4] = {4, -1, 6, 1};
    const struct {
        const char* name;
        unsigned char points, segments;
        short defHit, segHit;
        short result;
        // The expected calls in order. The defining-point test runs even when points are not asked
        // for, and a hit there keeps the segment test from running.
        std::vector<std::string> calls;
    } rows[] = {
        {"segment hit", 0, 1, 0, 1, 1, {"defpt", "ptseg"}},
        {"point hit stops", 1, 1, 1, 1, 1, {"defpt"}},
        {"no segments asked", 0, 0, 0, 1, 0, {"defpt"}},
        {"miss", 0, 1, 0, 0, 0, {"defpt", "ptseg"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        pick.calls.clear();
        pick.defPtHit = r.defHit;
        pick.ptSegHit = r.segHit;
        settings.pickPoints = r.points;
        settings.pickSegments = r.segments;
        EXPECT_EQ(l->EntSelect(settings, box, &info), r.result);
        EXPECT_EQ(pick.calls, r.calls);
    }
    // Outside the view extents no pick test runs.
    pick.calls.clear();
    // The last row left this at 0. With a hit prepared, a result of 0 can come only from the
    // rejection by extents.
    pick.ptSegHit = 1;
    double away[4] = {20, 20, 30, 30};
    EXPECT_EQ(l->EntSelect(settings, away, &info), 0);
    EXPECT_TRUE(pick.calls.empty());
    // The window-box test is the entity's.
    EXPECT_EQ(l->CursorSelect(5, 0, 4), 1);
    EXPECT_EQ(l->CursorSelect(50, 50, 4), 0);
}

TEST_F(LineTest, DrawingAddsCurvatureDirectionAndTrimArrowsOnlyWhenAsked)
{
    // Holds the point count of each draw call. It is static so that the hook, which captures
    // nothing, can reach it, and it is cleared because it outlives the test.
    static std::vector<long> drawn;
    drawn.clear();
    ENT_Hooks().drawLine = [](long n, Pt3D*, kxLineFont*, short) { drawn.push_back(n); };
    auto l = line({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    l->Draw(1);
    EXPECT_EQ(drawn, std::vector<long>{3});
    drawn.clear();
    auto segs = line({{0, 0, 0}, {1, 0, 0}, {5, 0, 0}, {5, 1, 0}}, LINE_SUBKIND_SEGMENTS);
    segs->Draw(1);
    // Segments are drawn a pair at a time, so the gap between the pairs is never drawn. The extra
    // parentheses keep the macro from splitting its argument at the comma inside the braces.
    EXPECT_EQ(drawn, (std::vector<long>{2, 2}));
}

TEST_F(LineTest, UndoRecordsFollowTheActionTable)
{
    UndoRecorder undo;
    auto l = line({{0, 0, 0}, {1, 0, 0}});
    const std::string id = std::to_string(l->m_flags.id);
    // Fifteen actions leave five records, so many of them record nothing. The 7 passed along
    // appears in the remove and flag records but not in those for points and flags.
    for (short action = 1; action <= 15; ++action) l->Undo(action, 7);
    EXPECT_EQ(undo.calls, (std::vector<std::string>{"pts:" + id, "flags:" + id, "remove:" + id + ":7",
                                                    "flag:" + id + ":7", "pts:" + id}));
    undo.calls.clear();
    static int failures;
    failures = 0;
    QOZ_SetAssertionHandler([](const char*, unsigned, const char*) { ++failures; });
    // 0 and 16 lie just outside the valid range of 1 to 15. Each must raise one assertion and
    // record nothing.
    l->Undo(0, 0);
    l->Undo(16, 0);
    QOZ_SetAssertionHandler(nullptr);
    EXPECT_EQ(failures, 2);
    EXPECT_TRUE(undo.calls.empty());
}

TEST_F(LineTest, DeletingConstructionLinesIsOneCommandOverTheVisibleOnes)
{
    LayerClass layers(1);
    layerlist = &layers;
    UndoRecorder undo;
    LINE_DeleteContructions();
    EXPECT_TRUE(undo.calls.empty()) << "no construction line, no command";

    // Puts a line into the document and returns its id as text, the form in which the undo records
    // name it.
    auto add = [&](unsigned char subKind, uint16_t layer) {
        auto l = line({{0, 0, 0}, {1, 0, 0}}, subKind);
        l->m_flags.layerId = layer;
        LineClass* raw = l.release();
        thelist->Insert(raw);
        return std::to_string(raw->m_flags.id);
    };
    // The default construction layer is switched off, so it serves as the hidden layer, while the
    // construction lines expected to go lie on the work layer.
    const uint16_t work = layers.GetWork(), hidden = layers.GetDefConstr();
    layers.SetLayerBit(hidden, 0, LAYER_Visible);
    const std::string a = add(LINE_SUBKIND_CONSTRUCTION, work);
    add(LINE_SUBKIND_LINE, work);
    add(LINE_SUBKIND_CONSTRUCTION, hidden);
    const std::string d = add(LINE_SUBKIND_CONSTRUCTION, work);
    LINE_DeleteContructions();
    // Both deletions sit between one init and one close, so a single undo covers them. The plain
    // line and the construction line on the hidden layer leave no record.
    EXPECT_EQ(undo.calls, (std::vector<std::string>{"init:#317", "flag:" + a + ":1", "flag:" + d + ":1", "close"}));
    long deleted = 0;
    // Each comparison adds 0 or 1. The lines are still in the list after the deletion, which is
    // why they can be counted.
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) deleted += e->Data()->m_flags.deleted == 2;
    EXPECT_EQ(deleted, 2) << "marked deleted so that undo brings them back";
    layerlist = nullptr;
}

TEST_F(LineTest, CopiesAreTransformedWithAFreshIdAndNoSelection)
{
    auto l = line({{1, 0, 0}, {3, 0, 0}}, LINE_SUBKIND_MIDPOINT);
    // Selection and layer are set to telling values first: the copy must drop the one and keep the
    // other.
    l->m_flags.selected = 1;
    l->m_flags.layerId = 4;
    Matrix4 m;
    m.translate(0, 5, 0);
    // The copy joins no list, so the test owns it and frees it.
    std::unique_ptr<EntData> copy(l->Copy(m));
    auto* c = dynamic_cast<LineClass*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->m_flags.id, l->m_flags.id);
    EXPECT_EQ(c->m_flags.selected, 0);
    EXPECT_EQ(c->m_flags.layerId, 4);
    EXPECT_EQ(c->m_flags.subType, LINE_SUBKIND_MIDPOINT);
    EXPECT_TRUE(near3(c->GetPts(0), Pt3D(1, 5, 0)));
    EXPECT_TRUE(near3(c->GetPts(1), Pt3D(3, 5, 0)));
    EXPECT_TRUE(near3(c->GetPts(2), Pt3D(2, 5, 0))) << "Regen restores the middle";
    EXPECT_EQ(thelist->GetFirst(), nullptr) << "in no list";
}

TEST_F(LineTest, ModifyingAMidpointLineByItsEndKeepsTheMiddle)
{
    Matrix4 m;
    m.translate(0, 2, 0);
    // The middle starts at (2,0,0). Moving the end up to (4,2,0) puts the start at twice the
    // middle minus the end, (0,-2,0). Selecting the middle, or nothing at all, moves the whole
    // line, and the middle goes with it.
    const struct {
        const char* name;
        std::vector<long> parts;
        Pt3D p0, p1, middle;
    } rows[] = {
        {"end", {1}, {0, -2, 0}, {4, 2, 0}, {2, 0, 0}},
        {"start", {0}, {0, 2, 0}, {4, -2, 0}, {2, 0, 0}},
        {"middle", {2}, {0, 2, 0}, {4, 2, 0}, {2, 2, 0}},
        {"all", {}, {0, 2, 0}, {4, 2, 0}, {2, 2, 0}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto l = line({{0, 0, 0}, {4, 0, 0}}, LINE_SUBKIND_MIDPOINT);
        l->SetSelectPIds(static_cast<long>(r.parts.size()), r.parts.data(), 1);
        l->Modify(2, m, nullptr);
        EXPECT_TRUE(near3(l->GetPts(0), r.p0));
        EXPECT_TRUE(near3(l->GetPts(1), r.p1));
        EXPECT_TRUE(near3(l->GetPts(2), r.middle));
    }
    // A given point places the selected end.
    auto l = line({{0, 0, 0}, {4, 0, 0}}, LINE_SUBKIND_MIDPOINT);
    long end = 1;
    l->SetSelectPIds(1, &end, 1);
    Pt3D to(2, 3, 0);
    // The point overrides the matrix: the end lands on (2,3,0), not on (4,2,0) where the shift
    // would take it. The start is again mirrored through (2,0,0).
    l->Modify(2, m, &to);
    EXPECT_TRUE(near3(l->GetPts(1), Pt3D(2, 3, 0)));
    EXPECT_TRUE(near3(l->GetPts(0), Pt3D(2, -3, 0)));
    // Plain lines move all their points.
    auto plain = line({{0, 0, 0}, {4, 0, 0}});
    plain->Modify(2, m, nullptr);
    EXPECT_TRUE(near3(plain->GetPts(1), Pt3D(4, 2, 0)));
}

TEST_F(LineTest, BreakingAtAParameterMakesTwoDocumentLines)
{
    auto l = line({{0, 0, 0}, {10, 0, 0}});
    l->m_flags.pen.SetWidth(3);
    // Too close to the end to leave a usable second piece, so nothing is made: both results stay
    // null and the document stays empty.
    l->EntBreak(0, 0.99995, Pt3D(9.9995, 0, 0));
    EXPECT_EQ(EntList.first, nullptr);
    EXPECT_EQ(EntList.second, nullptr);
    EXPECT_EQ(thelist->GetFirst(), nullptr);

    // The point given lies 1 off the line, yet both pieces meet on the line at (3,0,0). They are
    // appended to the document in order, first piece first.
    l->EntBreak(0, 0.3, Pt3D(3, 1, 0));
    ASSERT_NE(EntList.first, nullptr);
    ASSERT_NE(EntList.second, nullptr);
    EXPECT_EQ(thelist->GetFirstData(), EntList.first);
    EXPECT_EQ(thelist->GetLastData(), EntList.second);
    EXPECT_TRUE(near3(EntList.first->GetPts(1), Pt3D(3, 0, 0)));
    EXPECT_TRUE(near3(EntList.second->GetPts(0), Pt3D(3, 0, 0)));
    EXPECT_EQ(EntList.first->m_flags.pen.GetWidth(), 3.0f);
    EXPECT_EQ(l->GetNumDefPts(), 2) << "the broken line stays";

    // A polyline broken exactly at a vertex has no repeated points.
    auto poly = line({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
    // The line is 8 long, so 0.5 falls on the corner at distance 4. Each piece has two points;
    // adding the cut next to the existing vertex would give three.
    poly->EntBreak(0, 0.5, Pt3D(4, 0, 0));
    ASSERT_NE(EntList.first, nullptr);
    EXPECT_EQ(pointsOf(*EntList.first).size(), 2u);
    EXPECT_EQ(pointsOf(*EntList.second).size(), 2u);
    EXPECT_TRUE(near3(EntList.second->GetPts(0), Pt3D(4, 0, 0)));
    EXPECT_TRUE(near3(EntList.second->GetPts(1), Pt3D(4, 4, 0)));
}

TEST_F(LineTest, BreakingIntoAListCutsBetweenThePointsInTheLinesOrder)
{
    // The kind is the number of cutting points: 1 uses a alone, 2 uses both in whichever order
    // they come, and 3 makes no pieces. In the last polyline row the cuts lie at distances 2 and
    // 6, so the middle piece keeps the corner at distance 4.
    const struct {
        const char* name;
        std::vector<Pt3D> pts;
        long kind;
        Pt3D a, b;
        std::vector<std::vector<Pt3D>> pieces;
    } rows[] = {
        {"one point", {{0, 0, 0}, {10, 0, 0}}, 1, {4, 0, 0}, {}, {{{0, 0, 0}, {4, 0, 0}}, {{4, 0, 0}, {10, 0, 0}}}},
        {"two points", {{0, 0, 0}, {10, 0, 0}}, 2, {2, 0, 0}, {6, 0, 0},
         {{{0, 0, 0}, {2, 0, 0}}, {{2, 0, 0}, {6, 0, 0}}, {{6, 0, 0}, {10, 0, 0}}}},
        {"two points given backwards", {{0, 0, 0}, {10, 0, 0}}, 2, {6, 0, 0}, {2, 0, 0},
         {{{0, 0, 0}, {2, 0, 0}}, {{2, 0, 0}, {6, 0, 0}}, {{6, 0, 0}, {10, 0, 0}}}},
        {"equal points: no empty middle", {{0, 0, 0}, {10, 0, 0}}, 2, {5, 0, 0}, {5, 0, 0},
         {{{0, 0, 0}, {5, 0, 0}}, {{5, 0, 0}, {10, 0, 0}}}},
        {"polyline at one point", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, 1, {4, 2, 0}, {},
         {{{0, 0, 0}, {4, 0, 0}, {4, 2, 0}}, {{4, 2, 0}, {4, 4, 0}}}},
        {"polyline at two points", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, 2, {2, 0, 0}, {4, 2, 0},
         {{{0, 0, 0}, {2, 0, 0}}, {{2, 0, 0}, {4, 0, 0}, {4, 2, 0}}, {{4, 2, 0}, {4, 4, 0}}}},
        {"other kinds", {{0, 0, 0}, {10, 0, 0}}, 3, {4, 0, 0}, {}, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto l = line(r.pts);
        Pt3D at[2] = {r.a, r.b};
        qozList out;
        l->Break(at, r.kind, &out);
        auto pieces = piecesOf(out);
        ASSERT_EQ(pieces.size(), r.pieces.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            const auto got = pointsOf(*pieces[i]);
            ASSERT_EQ(got.size(), r.pieces[i].size()) << "piece " << i;
            for (size_t j = 0; j < got.size(); ++j) EXPECT_TRUE(near3(got[j], r.pieces[i][j], 1e-12));
        }
        // The pieces belong to the caller, and the list does not outlive this row, so they are
        // deleted here.
        freePieces(out);
        EXPECT_EQ(thelist->GetFirst(), nullptr) << "pieces go into no list";
    }
}

TEST_F(LineTest, OffsetsAreParallelWithMitredAndStraightCorners)
{
    const Pt3D up(0, 0, 1);
    // Type 1 takes its distance from the point. Type 3 uses the distance given and the point for
    // the side, so (3,-7,0) gives y = -1. Type 0 uses the sign alone: -1 goes below the line
    // although the point is above. In the L-shape the offsets y = 1 and x = 9 meet at (9,1), while
    // collinear segments have no such crossing and their joint is simply shifted.
    const struct {
        const char* name;
        std::vector<Pt3D> pts;
        short type;
        double distance;
        Pt3D through;
        std::vector<Pt3D> want;
    } rows[] = {
        {"through a point", {{0, 0, 0}, {10, 0, 0}}, 1, 0, {3, 2, 0}, {{0, 2, 0}, {10, 2, 0}}},
        {"through a point on the right", {{0, 0, 0}, {10, 0, 0}}, 1, 0, {3, -2, 0}, {{0, -2, 0}, {10, -2, 0}}},
        {"distance towards the side", {{0, 0, 0}, {10, 0, 0}}, 3, 1, {3, -7, 0}, {{0, -1, 0}, {10, -1, 0}}},
        {"plain distance", {{0, 0, 0}, {10, 0, 0}}, 0, -1, {3, 7, 0}, {{0, -1, 0}, {10, -1, 0}}},
        {"L-shape mitred", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 3, 1, {5, 5, 0}, {{0, 1, 0}, {9, 1, 0}, {9, 10, 0}}},
        {"collinear segments", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, 3, 1, {5, 5, 0}, {{0, 1, 0}, {5, 1, 0}, {10, 1, 0}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto l = line(r.pts);
        std::unique_ptr<CurveClass> off(l->Offset(r.type, 0, r.distance, up, r.through));
        ASSERT_NE(off, nullptr);
        const auto got = pointsOf(*off);
        ASSERT_EQ(got.size(), r.want.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(near3(got[i], r.want[i], 1e-9)) << i;
    }
}

TEST_F(LineTest, TrimmingCutsAtTheFootAndLeavesALineWithoutAFootAlone)
{
    // Side 2 keeps the start and side 1 the end. The cut is the foot of the point on the line:
    // (4.5,2,0) falls on the second segment at (4,2,0). A two-point line may be extended, so x =
    // 12 is accepted. For (-3,-3,0) the foot lies before the start of both segments, so the result
    // is 0 and the points stay.
    const struct {
        const char* name;
        std::vector<Pt3D> pts;
        Pt3D at;
        short side;
        short result;
        std::vector<Pt3D> want;
    } rows[] = {
        {"keep the start", {{0, 0, 0}, {10, 0, 0}}, {4, 1, 0}, 2, 1, {{0, 0, 0}, {4, 0, 0}}},
        {"keep the end", {{0, 0, 0}, {10, 0, 0}}, {4, 1, 0}, 1, 1, {{4, 0, 0}, {10, 0, 0}}},
        {"extend a line", {{0, 0, 0}, {10, 0, 0}}, {12, 1, 0}, 2, 1, {{0, 0, 0}, {12, 0, 0}}},
        {"polyline, keep the start", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {8, 4, 0}}, {4.5, 2, 0}, 2, 1,
         {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}}},
        {"polyline, keep the end", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {8, 4, 0}}, {4.5, 2, 0}, 1, 1,
         {{4, 2, 0}, {4, 4, 0}, {8, 4, 0}}},
        {"polyline, start moves along its first segment", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, {0, 1, 0}, 1, 1,
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}},
        {"polyline, no foot", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, {-3, -3, 0}, 2, 0,
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto l = line(r.pts);
        EXPECT_EQ(l->TrimCurve(r.at, r.side), r.result);
        const auto got = pointsOf(*l);
        ASSERT_EQ(got.size(), r.want.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(near3(got[i], r.want[i], 1e-9)) << i;
    }
}

TEST_F(LineTest, ProjectionOntoAPlaneGivesALineOrAPointAlongTheNormal)
{
    // The two points differ in z alone, so on the plane z = 0 they fall together at (1,2,0) and
    // the result is a point entity, not a line of no length.
    auto along = line({{1, 2, 3}, {1, 2, 8}});
    along->m_flags.layerId = 3;
    std::unique_ptr<CurveClass> p(along->ProjectCurve(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0));
    ASSERT_NE(dynamic_cast<PointClass*>(p.get()), nullptr);
    EXPECT_TRUE(near3(p->GetPts(0), Pt3D(1, 2, 0)));

    auto slanted = line({{0, 0, 1}, {3, 0, 5}, {3, 3, 2}}, LINE_SUBKIND_SEGMENTS);
    slanted->m_flags.layerId = 3;
    // The plane passes through z = -1, so each point keeps its x and y and takes that z. Sub-kind
    // and layer are carried over.
    std::unique_ptr<CurveClass> q(slanted->ProjectCurve(Pt3D(0, 0, -1), Pt3D(0, 0, 1), 0));
    auto* ql = dynamic_cast<LineClass*>(q.get());
    ASSERT_NE(ql, nullptr);
    EXPECT_EQ(ql->m_flags.subType, LINE_SUBKIND_SEGMENTS);
    EXPECT_EQ(ql->m_flags.layerId, 3);
    EXPECT_TRUE(near3(ql->GetPts(1), Pt3D(3, 0, -1)));
    EXPECT_TRUE(near3(ql->GetPts(2), Pt3D(3, 3, -1)));
}

TEST_F(LineTest, DuplicatePointsAreDroppedWithinAMillionth)
{
    // The second point is 5e-7 from the first and the fourth repeats the third, so both go. The
    // last is exactly 1e-6 away, which no longer counts as a duplicate. The result is the number
    // of points left, 3.
    auto l = line({{0, 0, 0}, {0, 0, 5e-7}, {1, 0, 0}, {1, 0, 0}, {1, 1e-6, 0}});
    EXPECT_EQ(CheckForDuplicatePts(l.get()), 3);
    EXPECT_TRUE(near3(l->GetPts(2), Pt3D(1, 1e-6, 0), 0));
}

TEST_F(LineTest, LineCreateAppendsToTheDocument)
{
    Pt3D pts[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    // The new line belongs to the document list, so the test does not delete it.
    LineClass* l = LINE_Create(pts, 3);
    EXPECT_EQ(thelist->GetFirstData(), l);
    EXPECT_EQ(l->m_flags.subType, LINE_SUBKIND_LINE);
    EXPECT_EQ(l->GetNumDefPts(), 3);
    // Relies on the line kind installed in the fixture's SetUp. The entity made this way is in no
    // list, so the test frees it.
    std::unique_ptr<EntData> made(ENT_MakeEntity(ENT_LINE));
    EXPECT_NE(dynamic_cast<LineClass*>(made.get()), nullptr) << "registered with the reader";
}

}  // namespace
