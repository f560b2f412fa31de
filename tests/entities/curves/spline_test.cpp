// The slope spline: automatic slopes, the parameter mapping, direct
// evaluation against the kernel curve, splitting, trimming, breaking and
// inserting (the pieces follow the curve), removing, transforms, copies,
// picking, the Spline record and undo and redo through the document's list.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "entities/curves/curve_support.h"
#include "spline_fixture.h"

namespace {

class SplinesSlopeTest : public SplinesTest {};

// Five points make four segments, each a quarter of the parameter range, so kPoints[2] lies at
// 0.5. The tests below count on these positions, on x running from 0 to 12 and on the highest
// point having y = 3.
const std::vector<Pt3D> kPoints = {{0, 0, 0}, {3, 2, 0}, {6, 1, 0}, {9, 3, 0}, {12, 0, 0}};

// The definition points are the through points followed by one slope point for each, so n points
// give 2n: with kPoints, indices 0 to 4 are on the curve and 5 to 9 are slope points.
std::unique_ptr<SplineClass> slopeSpline(const std::vector<Pt3D>& pts = kPoints)
{
    return std::make_unique<SplineClass>(pts.data(), static_cast<long>(pts.size()), 0);
}

// Uses the direct evaluation, not CalcOnePoint, whose parameter is the kernel's own. The fractions
// in these tests therefore follow the segments evenly.
Pt3D at(SplineClass& s, double t)
{
    Pt3D p;
    s.OldCalcOnePoint(1, t, &p, nullptr);
    return p;
}

// The distance from p to the spline's own curve.
double distanceTo(SplineClass& s, const Pt3D& p)
{
    // 400 steps put 100 samples on each segment of a four-segment spline, close enough for the
    // narrowing search to start beside the nearest point.
    return distanceToCurve([&s](double f) { return at(s, f); }, p, 400);
}

// The largest distance from samples of `piece` to the curve of `whole`.
double worstGap(SplineClass& piece, SplineClass& whole)
{
    // Measured one way only: a piece that covers just part of the whole still gives 0. To show
    // that two curves are the same, it has to be called both ways round.
    double worst = 0;
    for (int i = 0; i <= 40; i++) worst = std::max(worst, distanceTo(whole, at(piece, i / 40.0)));
    return worst;
}

// Changes the kind alone and leaves slope points and magnitudes as they are, so the present shape
// is frozen and later edits no longer recompute it from the neighbours.
void allExplicit(SplineClass& s)
{
    for (SlopeData& r : s.Slopes()) r.kind = SLOPE_EXPLICIT;
}

TEST_F(SplinesSlopeTest, AutomaticSlopes)
{
    // Three collinear points: along the line, a quarter of the chords long.
    auto line = slopeSpline({{0, 0, 0}, {2, 0, 0}, {6, 0, 0}});
    // The chords are 2 and 4 long. Point 0 gets 2/4 = 0.5, giving x = 0.5; point 1 gets 4/4 = 1
    // along the next chord, giving 3; the last point has no next chord and uses the one before it,
    // giving 6 + 1 = 7.
    const Pt3D want[3] = {{0.5, 0, 0}, {3, 0, 0}, {7, 0, 0}};
    for (long i = 0; i < 3; i++) EXPECT_TRUE(samePt(line->GetControlSlope(i), want[i])) << i;
    EXPECT_EQ(line->Slopes()[0].magnitude, 0) << "point 0 has no incoming handle";
    // The magnitude is the length of the incoming handle, while the slope point gives the outgoing
    // one: at point 1 the chord before it is 2 long, so 2/4 = 0.5, although its slope point lies 1
    // away.
    EXPECT_DOUBLE_EQ(line->Slopes()[1].magnitude, 0.5);
    EXPECT_DOUBLE_EQ(line->Slopes()[2].magnitude, 1.0);
    // Two points: both slopes point from P0 to P1.
    auto two = slopeSpline({{0, 0, 0}, {0, 4, 0}});
    // The chord is 4 long, so both handles are 1: the slope points are at y = 0 + 1 and y = 4 + 1.
    EXPECT_TRUE(samePt(two->GetControlSlope(0), Pt3D(0, 1, 0)));
    EXPECT_TRUE(samePt(two->GetControlSlope(1), Pt3D(0, 5, 0)));
    // Points on a circle: the slopes are its tangents, from the first
    // point towards the last.
    const double r = 5;
    std::vector<Pt3D> arc;
    for (int i = 0; i < 4; i++) arc.emplace_back(r * std::cos(i * 0.5), r * std::sin(i * 0.5), 0);
    auto round = slopeSpline(arc);
    for (long i = 0; i < 4; i++) {
        const Pt3D tangent(-std::sin(i * 0.5), std::cos(i * 0.5), 0);
        const Pt3D d = (round->GetControlSlope(i) - arc[i]).normal();
        // For unit vectors a dot product of 1 means the same direction and the same sense; a slope
        // pointing back along the arc would give -1.
        EXPECT_NEAR(curves::dot(d, tangent), 1.0, 1e-9) << i;
    }
    // Explicit slopes are kept through a regeneration.
    round->Slopes()[1] = SlopeData{SLOPE_EXPLICIT, 0.7};
    // With four through points, index 5 is the slope point of point 1 (4 + 1). Neither this
    // position nor the 0.7 is what the automatic rule would give, so a recomputation would show.
    round->SetPts(5, arc[1] + Pt3D(1, 0, 0));
    ASSERT_EQ(round->Regen(), 1);
    EXPECT_TRUE(samePt(round->GetControlSlope(1), arc[1] + Pt3D(1, 0, 0)));
    EXPECT_EQ(round->Slopes()[1].magnitude, 0.7);
    // Slopes from directions: explicit, 0.390625 of the shorter chord.
    SplineClass given;
    const Pt3D dirs[3] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const Pt3D pts[3] = {{0, 0, 0}, {4, 0, 0}, {6, 0, 0}};
    given.AssignSplineData(3, pts, dirs);
    // Point 0 touches only the chord of 4, giving 1.5625. Point 1 lies between chords of 4 and 2
    // and takes the shorter, giving 0.78125.
    EXPECT_DOUBLE_EQ(given.Slopes()[0].magnitude, 4 * 0.390625);
    EXPECT_DOUBLE_EQ(given.Slopes()[1].magnitude, 2 * 0.390625);
    EXPECT_EQ(given.Slopes()[1].kind, SLOPE_EXPLICIT);
    EXPECT_TRUE(samePt(given.GetControlSlope(1), Pt3D(4, 2 * 0.390625, 0)));
}

TEST_F(SplinesSlopeTest, ParameterMapping)
{
    // A parameter over the whole spline with the segment it falls in and the local parameter
    // there. With four segments, 4t = segment + u: 0.375 gives 1.5, so segment 1 at 0.5. Close to
    // a segment's end u snaps to it: 0.2499 gives 0.9996, taken as 1 in segment 0, and 0.2502
    // gives 1.0008, taken as 0 in segment 1. Exactly 0.25 belongs to the segment that starts
    // there, while 1.0 stays at the end of segment 3.
    struct Case {
        double t, u;
        short segment;
    } cases[] = {
        {0.00005, 0, 0}, {0.0, 0, 0}, {0.9995, 1, 3}, {1.0, 1, 3}, {0.25, 0, 1},
        {0.375, 0.5, 1}, {0.5, 0, 2}, {0.2499, 1, 0}, {0.24, 0.96, 0}, {0.7498, 1, 2}, {0.2502, 0, 1},
    };
    auto s = slopeSpline();  // five points, four segments
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        // Neither start value is a valid answer, so an output left unwritten fails the checks.
        double u = -1;
        short k = -1;
        s->globalToLocal(c.t, &u, &k);
        EXPECT_EQ(k, c.segment);
        EXPECT_NEAR(u, c.u, 1e-9);
    }
}

TEST_F(SplinesSlopeTest, DirectEvaluationIsTheKernelCurve)
{
    auto s = slopeSpline();
    // Without a kernel entity there is no kernel curve to compare with, so the test stops here.
    ASSERT_NE(GEI_GetEntity(s.get()), nullptr);
    for (int i = 0; i <= 16; i++) {
        const double t = i / 16.0;
        Pt3D mine, kernel;
        s->OldCalcOnePoint(1, t, &mine, nullptr);
        s->CalcOnePoint(1, t, &kernel, nullptr);
        // The kernel's parameter is its own; the point lies on our chain.
        EXPECT_LT(distanceTo(*s, kernel), 1e-6) << t;
    }
    EXPECT_TRUE(samePt(at(*s, 0), kPoints[0]));
    EXPECT_TRUE(samePt(at(*s, 1), kPoints[4]));
    Pt3D tangent;
    // Either output may be null. The tangent at the start is the handle vector itself, length
    // included, not a unit vector.
    s->OldCalcOnePoint(2, 0, nullptr, &tangent);
    EXPECT_TRUE(samePt(tangent, s->GetControlSlope(0) - kPoints[0]));
}

// Splitting at a parameter: each piece runs along the old curve and they
// meet at the cut.
TEST_F(SplinesSlopeTest, SplitPiecesFollowTheCurve)
{
    // 0.25, 0.5 and 0.75 fall on through points and the rest inside segments, among them the first
    // and the last one, so both ways of cutting are covered.
    for (double t : {0.1, 0.25, 0.3, 0.5, 0.62, 0.75, 0.95}) {
        SCOPED_TRACE(t);
        auto s = slopeSpline();
        std::vector<Pt3D> a, b;
        std::vector<SlopeData> ra, rb;
        SplitStartCurve(s.get(), t, a, ra);
        SplitEndCurve(s.get(), t, b, rb);
        SplineClass start, end;
        // The records are set after the points, and both must come from the same split, because
        // each record belongs to the through point with its index.
        start.AssignPts(a.data(), static_cast<long>(a.size()));
        start.Slopes() = ra;
        end.AssignPts(b.data(), static_cast<long>(b.size()));
        end.Slopes() = rb;
        // Automatic slopes would be worked out again from the neighbours within the piece, which
        // differ at the cut, and the piece would leave the old curve.
        for (const SlopeData& r : ra) EXPECT_EQ(r.kind, SLOPE_EXPLICIT);
        for (const SlopeData& r : rb) EXPECT_EQ(r.kind, SLOPE_EXPLICIT);
        // The gap below cannot tell where a piece ends, so the ends at the cut are checked on
        // their own.
        EXPECT_TRUE(samePt(at(start, 1), at(*s, t), 1e-9));
        EXPECT_TRUE(samePt(at(end, 0), at(*s, t), 1e-9));
        EXPECT_LT(worstGap(start, *s), 1e-6);
        EXPECT_LT(worstGap(end, *s), 1e-6);
    }
}

TEST_F(SplinesSlopeTest, TrimBreakAndInsertKeepTheShape)
{
    // Side 2 keeps the part before the pick and side 1 the part after it. A pick near kPoints[2]
    // leaves three points either way. One between points 2 and 3 adds the cut as a new point: the
    // start keeps points 0 to 2 and the cut, four in all, and the end keeps the cut and points 3
    // and 4. If nothing would be left, the call returns 0 and all five points stay.
    struct Case {
        const char* name;
        Pt3D pick;
        short side;
        bool trimmed;
        long points;
    } cases[] = {
        {"keep the start, cut at a through point", {6, 1.2, 0}, 2, true, 3},
        {"keep the end, cut at a through point", {6, 1.2, 0}, 1, true, 3},
        {"keep the start, cut inside a segment", {7.5, 2.5, 0}, 2, true, 4},
        {"keep the end, cut inside a segment", {7.5, 2.5, 0}, 1, true, 3},
        {"start kept at the very start", {-2, 0, 0}, 2, false, 5},
        {"end kept at the very end", {14, 0, 0}, 1, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = slopeSpline();
        // Trimming edits the spline in place, so an untouched twin is needed to measure against.
        auto original = slopeSpline();
        EXPECT_EQ(s->TrimCurve(c.pick, c.side) != 0, c.trimmed);
        EXPECT_EQ(s->ThroughCount(), c.points);
        EXPECT_EQ(s->m_flags.subType, SPLINE_AUTO_KIND);
        if (c.trimmed) {
            EXPECT_LT(worstGap(*s, *original), 1e-6);
            for (const SlopeData& r : s->Slopes()) EXPECT_EQ(r.kind, SLOPE_EXPLICIT);
        }
    }
    // Breaking: two new splines in the document, the original unchanged.
    auto* s = add(slopeSpline().release());
    auto original = slopeSpline();
    // A width set by hand shows that the pieces take over the pen of the broken spline.
    s->m_flags.pen.SetWidth(3);
    // 0.4 is 1.6 segments along, so the cut is inside segment 1. The two pieces are handed back
    // through EntList.
    s->EntBreak(0, 0.4, Pt3D());
    ASSERT_NE(EntList.first, nullptr);
    ASSERT_NE(EntList.second, nullptr);
    auto* a = dynamic_cast<SplineClass*>(EntList.first);
    auto* b = dynamic_cast<SplineClass*>(EntList.second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The original stays in the list beside its two pieces; the break does not remove it.
    EXPECT_EQ(thelist->Count(), 3);
    EXPECT_EQ(pointsOf(*s), pointsOf(*original));
    EXPECT_EQ(a->m_flags.pen.GetWidth(), 3);
    EXPECT_LT(worstGap(*a, *original), 1e-6);
    EXPECT_LT(worstGap(*b, *original), 1e-6);
    EXPECT_TRUE(samePt(at(*a, 1), at(*b, 0)));
    EXPECT_NE(GEI_GetEntity(a), nullptr) << "the pieces are regenerated";
    // Inserting: one more point, on the curve, and the curve as it was
    // (explicit slopes: automatic ones would follow the new neighbours).
    auto inserted = slopeSpline();
    allExplicit(*inserted);
    allExplicit(*original);
    // The given point is 0.05 off the curve, so it has to be brought onto the curve before it is
    // inserted; used as it stands, it would bend the spline.
    const Pt3D near = at(*inserted, 0.6) + Pt3D(0, 0.05, 0);
    inserted->AddOnePoint(&near);
    ASSERT_EQ(inserted->ThroughCount(), 6);
    // Checked both ways, so the new curve neither leaves the old one nor covers only a part of it.
    EXPECT_LT(worstGap(*inserted, *original), 1e-6);
    EXPECT_LT(worstGap(*original, *inserted), 1e-6);
    // At a through point (an end of its segments) nothing is inserted.
    auto onPoint = slopeSpline();
    const Pt3D p0 = kPoints[0];
    onPoint->AddOnePoint(&p0);
    EXPECT_EQ(onPoint->ThroughCount(), 5);
}

TEST_F(SplinesSlopeTest, RemovingPoints)
{
    // The point to remove and how many through points should be left. A match needs only to be
    // close, as 5e-7 off still counts, and a spline of two points refuses, since one point makes
    // no segment.
    struct Case {
        const char* name;
        std::vector<Pt3D> pts;
        Pt3D p;
        long left;
    } cases[] = {
        {"a middle point", kPoints, kPoints[2], 4},
        {"the first point", kPoints, kPoints[0], 4},
        {"within the match distance", kPoints, kPoints[1] + Pt3D(5e-7, 0, 0), 4},
        {"no match", kPoints, Pt3D(1, 1, 1), 5},
        {"a two-point spline keeps both", {{0, 0, 0}, {1, 0, 0}}, Pt3D(0, 0, 0), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = slopeSpline(c.pts);
        // An explicit record shows that each point keeps its own.
        s->Slopes().back() = SlopeData{SLOPE_EXPLICIT, 0.75};
        s->RemovePoint(c.p);
        ASSERT_EQ(s->ThroughCount(), c.left);
        // A through point must go together with its slope point and its record, or the halves of
        // the point array and the records no longer line up.
        EXPECT_EQ(s->GetNumDefPts(), 2 * c.left);
        EXPECT_EQ(static_cast<long>(s->Slopes().size()), c.left);
        EXPECT_EQ(s->Slopes().back().kind, SLOPE_EXPLICIT);
        EXPECT_EQ(s->Slopes().back().magnitude, 0.75);
        EXPECT_TRUE(samePt(s->GetPts(c.left - 1), c.pts.back()));
    }
}

TEST_F(SplinesSlopeTest, MovingAndTransforming)
{
    Matrix4 move;
    move.translate(0, 0, 2);
    const Pt3D step(0, 0, 2);
    // Moving one through point takes its slope point along only when the slope is explicit and the
    // sub-kind is 3 or 5. Otherwise an explicit slope point stays where it was, and an automatic
    // one is worked out again.
    struct Case {
        const char* name;
        bool explicitSlope;
        unsigned char kind;
        bool carried;
    } cases[] = {
        {"an explicit slope is carried", true, 3, true},
        {"sub-kind 5 carries too", true, 5, true},
        {"an automatic slope follows the regeneration", false, 3, false},
        {"other kinds do not carry", true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = slopeSpline();
        s->m_flags.SetSubType(c.kind);
        if (c.explicitSlope) s->Slopes()[2] = SlopeData{SLOPE_EXPLICIT, 0.5};
        const Pt3D slope = s->GetControlSlope(2);
        // Point 2 alone is selected, and Modify with 1 moves the selected points; with 2, as
        // further down, it transforms the whole spline.
        long id = 2;
        s->SetSelectPIds(1, &id, 1);
        s->Modify(1, move, nullptr);
        EXPECT_TRUE(samePt(s->GetPts(2), kPoints[2] + step));
        if (c.explicitSlope) {
            EXPECT_TRUE(samePt(s->GetControlSlope(2), c.carried ? slope + step : slope));
        } else {
            // Tests only that the slope was not simply shifted with its point; the recomputed
            // position is not checked here.
            EXPECT_FALSE(samePt(s->GetControlSlope(2), slope + step));
        }
    }
    // A whole translation moves every point exactly once.
    auto s = slopeSpline();
    s->m_flags.SetSubType(1);
    const std::vector<Pt3D> before = pointsOf(*s);
    s->Modify(2, move, nullptr);
    // Runs over all ten definition points, so a slope point moved once with the whole and again
    // with its through point would show up 4 higher instead of 2.
    for (long i = 0; i < s->GetNumDefPts(); i++) EXPECT_TRUE(samePt(s->GetPts(i), before[i] + step)) << i;
    // Scaling keeps the shape, explicit handle lengths included.
    auto scaled = slopeSpline();
    scaled->m_flags.SetSubType(1);
    auto original = slopeSpline();
    Matrix4 twice;
    twice.scale(2, 2, 2);
    scaled->Modify(2, twice, nullptr);
    for (int i = 0; i <= 20; i++) {
        const Pt3D p = at(*original, i / 20.0);
        // The same fraction can be compared on both curves because the mapping depends on the
        // number of segments, not on their lengths. The incoming handle lengths in the records
        // must double with the points, or the shape would change.
        EXPECT_TRUE(samePt(at(*scaled, i / 20.0), Pt3D(2 * p.x, 2 * p.y, 2 * p.z), 1e-9)) << i;
    }
    // A copy is placed by the matrix and keeps its own records.
    auto src = slopeSpline();
    src->SetId(31);
    // Copy hands over a new entity that is not in the document list, so the test has to own it.
    std::unique_ptr<SplineClass> copy(dynamic_cast<SplineClass*>(src->Copy(move)));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->m_flags.id, 31);
    EXPECT_TRUE(samePt(copy->GetPts(0), kPoints[0] + step));
    // Writing to the copy's record must leave the source alone, which shows that the two do not
    // share their records.
    copy->Slopes()[1].magnitude = 42;
    EXPECT_NE(src->Slopes()[1].magnitude, 42);
    EXPECT_NE(GEI_GetEntity(copy.get()), nullptr);
}

TEST_F(SplinesSlopeTest, PickingOffersSlopePointsOnlyWhenShown)
{
    for (unsigned char display : {static_cast<unsigned char>(0), static_cast<unsigned char>(DISPLAY_ShowPoints)}) {
        SCOPED_TRACE(int(display));
        auto s = slopeSpline();
        s->m_flags.displayFlags = display;
        PickDouble pick;
        // Static so that the hook's lambda can write to it without a capture. It goes back to -1
        // for each round, so a hook that was not called is noticed.
        static long offered;
        offered = -1;
        // Stands in for the hit test and notes how many definition points the spline reports at
        // that moment. Returning 0 reports no hit.
        ENT_Hooks().checkDefPtInBox = [](EntData* e, const SelectStruct&, double*, SelectInfoStruct*) -> short {
            offered = e->GetNumDefPts();
            return 0;
        };
        SelectStruct settings;
        settings.pickPoints = 1;
        SelectInfoStruct info;
        s->EntSelect(settings, nullptr, &info);
        // While picking, a spline whose points are not shown reports its five through points only,
        // which keeps hidden slope points from being picked. The full count of ten must be back
        // once EntSelect returns.
        EXPECT_EQ(offered, display ? 10 : 5);
        EXPECT_EQ(s->GetNumDefPts(), 10);
    }
}

TEST_F(SplinesSlopeTest, DisplayPointsAndExtents)
{
    auto s = slopeSpline();
    ASSERT_GT(s->NumDisplayPts(), 2);
    // The box starts inside out, so the first point taken in sets both corners.
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    s->GetExtents(0, &lo, &hi);
    EXPECT_NEAR(lo.x, 0, 1e-6);
    EXPECT_NEAR(hi.x, 12, 1e-6);
    // The highest through point has y = 3, but the curve may rise a little above it, so the top is
    // given a range and not a value.
    EXPECT_GT(hi.y, 2.9);
    EXPECT_LT(hi.y, 3.5);
    // Only the display vertices have to lie on the curve; the straight pieces between them may cut
    // across it.
    for (long i = 0; i < s->NumDisplayPts(); i++) {
        const Pt3D p(s->DisplayPts()[i].x, s->DisplayPts()[i].y, s->DisplayPts()[i].z);
        EXPECT_LT(distanceTo(*s, p), 1e-6) << i;
    }
}

// ---------------------------------------------------------------------------
// The record and undo

TEST_F(SplinesSlopeTest, RecordRoundTripsInBothForms)
{
    for (char kind : kRecordKinds) {
        SCOPED_TRACE(int(kind));
        EntListClass list, read;
        auto* s = slopeSpline().release();
        // Two records are explicit with different lengths and the others stay automatic, so a
        // reader that mixes up the order or drops the kind is caught.
        s->Slopes()[1] = SlopeData{SLOPE_EXPLICIT, 0.125};
        s->Slopes()[4] = SlopeData{SLOPE_EXPLICIT, 7.5};
        list.Insert(s);
        ASSERT_TRUE(writeAndReadBack(list, kind, -1, read));
        auto* back = dynamic_cast<SplineClass*>(read.GetFirst()->Data());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(pointsOf(*back), pointsOf(*s));
        ASSERT_EQ(back->Slopes().size(), 5u);
        for (size_t i = 0; i < 5; i++) {
            EXPECT_EQ(back->Slopes()[i].kind, s->Slopes()[i].kind) << i;
            // Compared exactly: both forms must give back the same value, not a rounded one.
            EXPECT_EQ(back->Slopes()[i].magnitude, s->Slopes()[i].magnitude) << i;
        }
        list.FreeList(1);
        read.FreeList(1);
        // A record of an unknown version must be skipped as a whole. The 4321 written after it can
        // be read only if the stream stands exactly at the record's end.
        if (kind == 1 || kind == 2) {
            RecordStream st;
            writeUnknownVersion(st, kind, 2);
            SplineClass other;
            EXPECT_EQ(other.ReadOther(st.get(), kind), ENT_IO_SKIPPED);
            EXPECT_EQ(FILEIO_read_short(st.get(), kind), 4321);
        }
    }
    // Records the stream cannot hold are damage, not a reason for room.
    RecordStream st;
    const char kind = 2;
    // The start is remembered because the size can be filled in only after the contents have been
    // written.
    const long at = FILEIO_GetDataPos(st.get(), kind);
    FILEIO_write_short(st.get(), kind, 1);
    FILEIO_write_start(st.get(), kind, "Spline");
    FILEIO_write_record(st.get(), kind, "Slopes", [&] {
        FILEIO_write_char(st.get(), kind, 1);
        FILEIO_write_double(st.get(), kind, 1.0);
    });
    FILEIO_write_end(st.get(), kind);
    FILEIO_SetDataSize(st.get(), kind, at);
    st.rewind();
    SplineClass big;
    std::vector<Pt3D> many(200000);
    // The stream holds a single slope record, far too few for this many points. The read must fail
    // and leave the records empty, not make room for them first.
    big.AssignPts(many.data(), static_cast<long>(many.size()));
    EXPECT_EQ(big.ReadOther(st.get(), kind), ENT_IO_FAILED);
    EXPECT_TRUE(big.Slopes().empty());
}

TEST_F(SplinesSlopeTest, UndoAndRedoGiveBackRecordsAndPoints)
{
    struct Case {
        const char* name;
        std::function<void(SplineClass&)> change;
    } cases[] = {
        {"a record", [](SplineClass& s) { s.Slopes()[2] = SlopeData{SLOPE_EXPLICIT, 9}; }},
        {"a removed point", [](SplineClass& s) { s.RemovePoint(kPoints[1]); }},
        {"an inserted point", [](SplineClass& s) {
             const Pt3D p = at(s, 0.3);
             s.AddOnePoint(&p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round adds a new spline, and those of earlier rounds stay in the document.
        auto* s = add(slopeSpline().release());
        s->Slopes()[3] = SlopeData{SLOPE_EXPLICIT, 0.5};
        const std::vector<Pt3D> before = pointsOf(*s);
        const std::vector<SlopeData> records = s->Slopes();
        command("Spline Edit ", [&] {
            // Saves the spline's state into the open command, so it must come before the change;
            // called afterwards, it would save the changed spline and undo would have nothing to
            // go back to.
            s->Undo(6, 0);
            c.change(*s);
        });
        const std::vector<Pt3D> after = pointsOf(*s);
        const size_t recordsAfter = s->Slopes().size();
        UNDO_UndoCmd(0);
        EXPECT_EQ(pointsOf(*s), before);
        // The loop below indexes both arrays, so different sizes must stop the test here.
        ASSERT_EQ(s->Slopes().size(), records.size());
        for (size_t i = 0; i < records.size(); i++) {
            EXPECT_EQ(s->Slopes()[i].kind, records[i].kind);
            EXPECT_EQ(s->Slopes()[i].magnitude, records[i].magnitude);
        }
        UNDO_RedoCmd(0);
        // After the redo only the numbers of points and records are compared, not their values.
        EXPECT_EQ(pointsOf(*s).size(), after.size());
        EXPECT_EQ(s->Slopes().size(), recordsAfter);
    }
    // Static because the handler's lambda captures nothing.
    static std::string reported;
    reported.clear();
    QOZ_SetAssertionHandler([](const char* file, unsigned line, const char* expression) {
        reported = std::string(file) + ":" + std::to_string(line) + ": " + expression;
    });
    SplineClass s;
    // Both limits are exclusive, and 0 fails the check. The handler returns, so the test goes on
    // and compares the whole text, file and line number included.
    s.Undo(0, 0);
    EXPECT_EQ(reported, "cad_entities/curves/spline:214: UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE");
    BSplClass other;
    long block[4] = {};
    // Restoring is refused with 0 when the entity is not a slope spline, and below when there is
    // no block, whatever size is given with it.
    EXPECT_EQ(RestoreSplineData(&other, block, sizeof block), 0);
    EXPECT_EQ(RestoreSplineData(&s, nullptr, 16), 0);
}

}  // namespace
