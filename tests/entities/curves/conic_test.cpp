/*
 * Exercises the conic curve kind through its own methods and through the generic curve calls, with
 * the fixture installing the kind before each test. Most shapes start from one set of points: a
 * chord from (0, 0) to (4, 0) and a slope control at (2, 3), with rho setting how far the shoulder
 * rises between them. Curve results are checked geometrically, by evaluating points and projecting
 * them back onto the conic. Undo, drawing and picking run against recorders and replaced hooks, so
 * those tests check which calls were made. Pieces, copies and projections come back as raw
 * pointers that the tests take over and free.
 */
#include <cstring>
#include <limits>
#include <memory>

#include "curve_kind_fixture.h"
#include "curve_test_support.h"
#include "entities/curves/conic.h"
#include "entities/curves/curve_support.h"

namespace {

using curves::PointAt;

class ConicTest : public CurveKindTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, so the conic kind is installed on top of its state.
        CurveKindTest::SetUp();
        CONIC_InstallKind();
        registered(ENT_CONIC);
    }
};

double distance(const Pt3D& a, const Pt3D& b) { return (a - b).length(); }

// How far the point lies from the conic's edge.
double offCurve(EntData* curve, const Pt3D& p)
{
    Pt3D foot;
    double t = 0;
    // A failed projection returns a huge distance, so the callers' "less than" checks fail instead
    // of passing on an unset foot.
    if (!GEI_CurveProjectPoint(curve, p, &foot, nullptr, &t)) return 1e9;
    return distance(foot, p);
}

// Start, end and slope control. The chord's midpoint is (2, 0, 0), directly below the slope
// control, so the shoulder lies on x = 2.
const Pt3D kA(0, 0, 0), kB(4, 0, 0), kS(2, 3, 0);

std::unique_ptr<ConicClass> threePoint(double rho = 0.7)
{
    // The order is start, end, slope control. The result is null when the conic cannot be built,
    // and the caller owns it otherwise.
    const Pt3D pts[3] = {kA, kB, kS};
    return std::unique_ptr<ConicClass>(CONIC_Create3Pt(pts, rho));
}

// A two-point conic from (0, 0) to (4, 4) starting along +X, rho 0.6.
void twoPoint(ConicClass& two)
{
    const Pt3D ends[2] = {{0, 0, 0}, {4, 4, 0}};
    two.AssignPts(ends, 2);
    // Sub-kind 1 selects the two-point form, which takes its start tangent from the X axis. The
    // slope control is not derived here; callers run Regen before reading it.
    two.m_flags.SetSubType(1);
    two.XAxis(Pt3D(1, 0, 0));
    two.Rho(0.6);
}

TEST_F(ConicTest, RegenerationByForm)
{
    // Three points: the shoulder from rho.
    auto three = threePoint(0.75);
    ASSERT_NE(three, nullptr);
    EXPECT_TRUE(near(three->SlopeCtl(), kS));
    // At rho 0.75 the shoulder is halfway from the chord's midpoint (2, 0, 0) to the slope control
    // (2, 3, 0), which gives y = 1.5.
    EXPECT_TRUE(near(three->Should(), Pt3D(2, 1.5, 0)));
    EXPECT_LT(offCurve(three.get(), three->Should()), 1e-7);
    EXPECT_LT(distance(PointAt(three.get(), 0), kA), 1e-9);
    EXPECT_LT(distance(PointAt(three.get(), 1), kB), 1e-9);

    // Four points: rho from the shoulder, which the curve passes.
    const Pt3D four[4] = {kA, kB, kS, {2, 2, 0}};
    std::unique_ptr<ConicClass> c(CONIC_Create4Pt(four));
    ASSERT_NE(c, nullptr);
    EXPECT_GT(c->Rho(), 0.5);
    EXPECT_LT(c->Rho(), 1.0);
    EXPECT_LT(offCurve(c.get(), Pt3D(2, 2, 0)), 1e-6);

    // Two points: the slope control where the start tangent (X axis) meets
    // the perpendicular through the end.
    ConicClass two;
    twoPoint(two);
    ASSERT_EQ(two.Regen(), 1);
    // The start tangent runs along y = 0 and the perpendicular to it through (4, 4) is x = 4, so
    // they meet at (4, 0).
    EXPECT_TRUE(near(two.SlopeCtl(), Pt3D(4, 0, 0)));
    // A chord along the X axis gives none.
    const Pt3D flat[2] = {{0, 0, 0}, {4, 0, 0}};
    // Only the points change; sub-kind, axis and rho carry over. The perpendicular through (4, 0)
    // now meets the axis at the end itself, which leaves no tangent direction there, and Regen
    // returns 0.
    two.AssignPts(flat, 2);
    EXPECT_EQ(two.Regen(), 0);
}

// Reversal swaps the ends; a two-point conic's start tangent turns with
// them, so that the same conic is run the other way.
TEST_F(ConicTest, ReversalTurnsTheTwoPointConicsAxis)
{
    ConicClass two;
    twoPoint(two);
    ASSERT_EQ(two.Regen(), 1);
    // Taken before the reversal. Swapping the ends maps parameter 0.5 to itself, so the same point
    // must come back afterwards.
    const Pt3D middle = PointAt(&two, 0.5);
    two.Direction(0);
    EXPECT_TRUE(near(two.GetPts(0), Pt3D(4, 4, 0)));
    EXPECT_TRUE(near(two.GetPts(1), Pt3D(0, 0, 0)));
    // The new axis points from the new start (4, 4) to the old slope control (4, 0): the
    // difference (0, -4, 0), not normalised. With the old axis, Regen would put the slope control
    // somewhere else.
    EXPECT_TRUE(near(two.XAxis(), Pt3D(0, -4, 0)));
    ASSERT_EQ(two.Regen(), 1);
    EXPECT_TRUE(near(two.SlopeCtl(), Pt3D(4, 0, 0)));
    EXPECT_LT(distance(PointAt(&two, 0.5), middle), 1e-6);

    // A three-point conic keeps its axis.
    auto three = threePoint(0.7);
    three->Direction(0);
    // This form stores its slope control as a point, so swapping the ends needs no new tangent.
    EXPECT_TRUE(near(three->XAxis(), Pt3D(1, 0, 0)));
    EXPECT_TRUE(near(three->GetPts(0), kB));
}

TEST_F(ConicTest, RhoEditsAreClampedAndFourPointConicsMoveTheirShoulder)
{
    // Rho is held within 0.501 to 0.999, and a clamped value still counts as success. NaN compares
    // false with both limits, so it has to be refused separately: the result is 0 and the old 0.7
    // stays.
    struct Case {
        double rho;
        short result;
        double stored;
    } cases[] = {
        {0.5, 1, 0.501},
        {0.2, 1, 0.501},
        {1.0, 1, 0.999},
        {7, 1, 0.999},
        {0.75, 1, 0.75},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rho);
        auto conic = threePoint(0.7);
        EXPECT_EQ(conic->ModifyRho(c.rho), c.result);
        EXPECT_DOUBLE_EQ(conic->Rho(), c.stored);
    }
    const Pt3D four[4] = {kA, kB, kS, {2, 2, 0}};
    std::unique_ptr<ConicClass> c(CONIC_Create4Pt(four));
    // A four-point conic derives rho from its shoulder, so an edit has to move the fourth point.
    // Storing rho alone would be undone by the next Regen, which is why Regen is run below before
    // rho is checked again.
    ASSERT_EQ(c->ModifyRho(0.75), 1);
    const Pt3D m(2, 0, 0);
    EXPECT_TRUE(near(c->GetPts(3), m + curves::along(kS - m, 0.5)));
    ASSERT_EQ(c->Regen(), 1);
    EXPECT_NEAR(c->Rho(), 0.75, 1e-9);
}

TEST_F(ConicTest, AShoulderOnTheChordGivesTheLeastRho)
{
    const Pt3D four[4] = {kA, kB, kS, {2, 0, 0}};
    ConicClass c;
    c.AssignPts(four, 4);
    c.SlopeCtl(kS);
    c.Should(four[3]);
    // The shoulder is the chord's midpoint, so it has no rise at all. The result is about 0.5005,
    // just above 0.5 and slightly under the 0.501 that ModifyRho clamps to.
    EXPECT_NEAR(c.CalcRhoValue(), 0.501 / 1.001, 1e-12);
}

// A four-point conic that does not regenerate is not handed out.
TEST_F(ConicTest, FourPointConicsThatFailAreDeleted)
{
    const Pt3D bad[4] = {kA, kB, kA, {2, 0, 0}};  // slope control on the start
    EXPECT_EQ(CONIC_Create4Pt(bad), nullptr);
    // Here the slope control coincides with the end point, so the end has no tangent direction.
    const Pt3D badThree[3] = {kA, kB, kB};
    EXPECT_EQ(CONIC_Create3Pt(badThree, 0.7), nullptr);
}

TEST_F(ConicTest, InstallFillsTheReaders)
{
    auto c = threePoint(0.65);
    EXPECT_TRUE(near(KERNEL_CurveReaders().conicSlopeCtl(c.get()), kS));
    EXPECT_EQ(KERNEL_CurveReaders().conicRho(c.get()), 0.65);
    std::unique_ptr<EntData> made(ENT_MakeEntity(ENT_CONIC));
    // The cast shows that the generic maker builds the conic class itself and not just some
    // entity.
    EXPECT_NE(dynamic_cast<ConicClass*>(made.get()), nullptr);
}

// ---------------------------------------------------------------------------
// The record

TEST_F(ConicTest, RecordRoundTripsInBothForms)
{
    for (char kind : kRecordKinds) {
        SCOPED_TRACE(int(kind));
        auto c = threePoint(0.7123456789);
        // An axis other than the (1, 0, 0) a three-point conic starts with, so a record that
        // dropped it would be noticed.
        c->XAxis(Pt3D(0.6, 0.8, 0));
        RecordStream s;
        EXPECT_EQ(c->WriteOther(s.get(), kind, 10), ENT_IO_DONE);
        // A marker behind the record. Reading 4321 back shows that ReadOther consumed exactly what
        // WriteOther produced, no more and no less.
        FILEIO_write_short(s.get(), kind, 4321);
        s.rewind();
        ConicClass back;
        ASSERT_EQ(back.ReadOther(s.get(), kind), ENT_IO_DONE);
        EXPECT_EQ(FILEIO_read_short(s.get(), kind), 4321);
        // Kinds 11 and 2 must return every value exactly, and rho bit for bit; the other kinds may
        // differ by 1e-12.
        const double tol = (kind == 11 || kind == 2) ? 0 : 1e-12;
        EXPECT_NEAR(back.Rho(), c->Rho(), tol);
        EXPECT_TRUE(near(back.SlopeCtl(), c->SlopeCtl(), tol));
        EXPECT_TRUE(near(back.Should(), c->Should(), tol));
        EXPECT_TRUE(near(back.XAxis(), c->XAxis(), tol));
        if (kind == 11 || kind == 2) {
            EXPECT_EQ(std::memcmp(&back.Data().rho, &c->Data().rho, sizeof(double)), 0);
        }
    }
}

TEST_F(ConicTest, UnknownVersionsAreSkippedWholeAndCutRecordsFail)
{
    for (char kind : {char(1), char(2)}) {
        SCOPED_TRACE(int(kind));
        RecordStream s;
        writeUnknownVersion(s, kind, 3);
        auto c = threePoint(0.7);
        EXPECT_EQ(c->ReadOther(s.get(), kind), ENT_IO_SKIPPED);
        // The marker must be the next value, so the whole unknown record was passed over, and the
        // conic keeps its rho.
        EXPECT_EQ(FILEIO_read_short(s.get(), kind), 4321);
        EXPECT_EQ(c->Rho(), 0.7);
    }
    auto c = threePoint(0.7);
    RecordStream s;
    c->WriteOther(s.get(), 11, 10);
    const std::string bytes = s.bytes();
    RecordStream cut;
    RecordStream::fill(cut, bytes.substr(0, bytes.size() - 10));
    ConicClass back;
    // A recognisable value set beforehand: a read that fails on the shortened record must leave
    // the conic as it was, not half filled.
    back.Rho(0.55);
    EXPECT_EQ(back.ReadOther(cut.get(), 11), ENT_IO_FAILED);
    EXPECT_EQ(back.Rho(), 0.55);
    EXPECT_EQ(back.ReadOther(nullptr, 4), ENT_IO_SKIPPED);
}

// ---------------------------------------------------------------------------
// Undo

TEST_F(ConicTest, UndoRecordsByActionAndRestoresTheBlock)
{
    // Expected calls for entity 3. Action 6 saves the conic's data block first and then its
    // points, action 5 passes its flag on, and actions 4, 9 and 16 record nothing.
    struct Case {
        short action, flag;
        std::vector<std::string> calls;
    } cases[] = {
        {1, 0, {"pts:3"}},
        {2, 0, {"flags:3"}},
        {3, 0, {"remove:3:0"}},
        {4, 0, {}},
        {5, 2, {"flag:3:2"}},
        {6, 0, {"misc:3:" + std::to_string(sizeof(ConicStruct)), "pts:3"}},
        {9, 0, {}},
        {16, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        auto conic = threePoint();
        conic->SetId(3);
        UndoRecorder undo;
        conic->Undo(c.action, c.flag);
        EXPECT_EQ(undo.calls, c.calls);
    }
    UndoRecorder undo;
    auto conic = threePoint(0.7);
    // The block has to be saved before the edits, since the restore below can only bring back what
    // it held at this moment.
    conic->Undo(6, 0);
    conic->ModifyRho(0.9);
    conic->SlopeCtl(Pt3D(9, 9, 9));
    const UndoMiscRestore restore = undo.miscRestore;
    ASSERT_NE(restore, nullptr);
    long* saved = undo.miscBlock();
    ASSERT_EQ(restore(conic.get(), saved, undo.miscSize()), 1);
    EXPECT_EQ(conic->Rho(), 0.7);
    EXPECT_TRUE(near(conic->SlopeCtl(), kS));
    EXPECT_EQ(restore(nullptr, saved, undo.miscSize()), 0);
    TestEntity other(ENT_ELLIPSE);
    // An entity of another kind is refused as null is, because the block's layout fits a conic
    // only.
    EXPECT_EQ(restore(&other, saved, undo.miscSize()), 0);
}

// ---------------------------------------------------------------------------
// Display and picking

TEST_F(ConicTest, DisplayPointsExtentsAndControlLines)
{
    auto c = threePoint(0.7);
    ASSERT_EQ(GEI_CurveCalcDisplay(c.get(), KERNEL_DisplayTolerance(2)), 1);
    ASSERT_GT(c->NumDisplayPts(), 4);
    for (long i = 0; i < c->NumDisplayPts(); i++) EXPECT_LT(offCurve(c.get(), Pt3D(c->DisplayPts()[i])), 1e-5);
    c->CalcExtents(17);
    EXPECT_NEAR(c->Extents()->modelMin.x, 0, 1e-6);
    EXPECT_NEAR(c->Extents()->modelMax.x, 4, 1e-6);
    // The top of the box is the shoulder, held to 5e-3, while the x limits are the end points and
    // are held to 1e-6.
    EXPECT_NEAR(c->Extents()->modelMax.y, c->Should().y, 5e-3);

    // Static because a lambda without captures cannot reach a local variable of the test. It
    // outlives the test run, hence the clear.
    static std::vector<std::pair<Pt3D, Pt3D>> dashes;
    dashes.clear();
    ENT_Hooks().drawDashedVector = [](Pt3D a, Pt3D b) -> short {
        dashes.emplace_back(a, b);
        return 1;
    };
    c->Draw(1);
    EXPECT_TRUE(dashes.empty());
    c->m_flags.displayFlags = DISPLAY_ShowPoints;
    c->Draw(1);
    // With the show-points flag set, one dashed line runs from each end to the slope control.
    ASSERT_EQ(dashes.size(), 2u);
    EXPECT_TRUE(near(dashes[0].first, kA) && near(dashes[0].second, kS));
    EXPECT_TRUE(near(dashes[1].first, kB) && near(dashes[1].second, kS));
}

TEST_F(ConicTest, EntSelectRejectsByTheBoxFirst)
{
    auto c = threePoint(0.7);
    GEI_CurveCalcDisplay(c.get(), KERNEL_DisplayTolerance(2));
    c->CalcExtents(17);
    PickDouble pick;
    // The segment test is preset to report a hit, so the 0 for the distant box can only come from
    // the extents check, and the empty call list confirms it.
    pick.dptSegHit = 1;
    SelectStruct settings;
    SelectInfoStruct info;
    double away[4] = {10, 10, 11, 11};
    EXPECT_EQ(c->EntSelect(settings, away, &info), 0);
    EXPECT_TRUE(pick.calls.empty());
    double over[4] = {1.9, 1.1, 2.1, 1.3};
    EXPECT_EQ(c->EntSelect(settings, over, &info), 1);
    EXPECT_EQ(info.ent, c.get());
}

// ---------------------------------------------------------------------------
// Breaking, trimming, transforms and projection

TEST_F(ConicTest, BreakPiecesAreTheSameConic)
{
    for (double t : {0.005, 0.25, 0.5, 0.8}) {
        SCOPED_TRACE(t);
        auto c = threePoint(0.7);
        c->m_flags.pen.SetWidth(2);
        const Pt3D b = PointAt(c.get(), t);
        c->EntBreak(1, t, b);
        ASSERT_NE(EntList.first, nullptr);
        ASSERT_NE(EntList.second, nullptr);
        // EntBreak leaves both pieces in EntList, and the test takes ownership of them.
        std::unique_ptr<EntData> first(EntList.first), second(EntList.second);
        EXPECT_LT(distance(PointAt(first.get(), 0), kA), 1e-9);
        EXPECT_LT(distance(PointAt(first.get(), 1), b), 1e-9);
        // The second piece runs backwards, from the conic's end to the break point, so both pieces
        // finish at the break.
        EXPECT_LT(distance(PointAt(second.get(), 0), kB), 1e-9);
        EXPECT_LT(distance(PointAt(second.get(), 1), b), 1e-9);
        // Matching ends alone would not prove the shape, so points inside each piece must lie on
        // the original conic too.
        for (double u : {0.3, 0.6}) {
            EXPECT_LT(offCurve(c.get(), PointAt(first.get(), u)), 1e-6);
            EXPECT_LT(offCurve(c.get(), PointAt(second.get(), u)), 1e-6);
        }
        EXPECT_EQ(first->m_flags.pen.GetWidth(), 2);
        EXPECT_FALSE(c->m_flags.deleted);
    }
    auto c = threePoint(0.7);
    for (double t : {0.0, 1.0, -0.5, 1.5}) {
        c->EntBreak(1, t, Pt3D());
        // The loop above left EntList pointing at pieces already freed. A break at an end or
        // outside 0 to 1 makes no pieces and must clear both entries.
        EXPECT_EQ(EntList.first, nullptr);
        EXPECT_EQ(EntList.second, nullptr);
    }
}

TEST_F(ConicTest, TrimmingKeepsTheOtherPiece)
{
    auto c = threePoint(0.7);
    const Pt3D middle = PointAt(c.get(), 0.5);
    // The pick lies just off the middle of the curve. Trimming marks the original and the first
    // piece as deleted and keeps the piece that starts at the conic's end; the marked objects
    // still exist and are freed by their owners.
    EXPECT_EQ(c->TrimCurve(middle + Pt3D(0, 0.01, 0), 1), 2);
    std::unique_ptr<EntData> first(EntList.first), second(EntList.second);
    EXPECT_TRUE(c->m_flags.deleted);
    EXPECT_TRUE(first->m_flags.deleted);
    EXPECT_FALSE(second->m_flags.deleted);
    EXPECT_LT(distance(PointAt(second.get(), 0), kB), 1e-9);

    auto d = threePoint(0.7);
    // This pick lies beyond the start, so nothing is trimmed and the conic survives.
    EXPECT_EQ(d->TrimCurve(kA + Pt3D(-1, -1, 0), 1), 0);
    EXPECT_FALSE(d->m_flags.deleted);
}

TEST_F(ConicTest, TransformsCopiesAndProjection)
{
    auto c = threePoint(0.7);
    c->SetId(9);
    Matrix4 move;
    move.translate(1, 2, 3);
    std::unique_ptr<EntData> copy(c->Copy(move));
    ASSERT_NE(copy, nullptr);
    auto* cc = static_cast<ConicClass*>(copy.get());
    EXPECT_NE(cc->m_flags.id, 9);
    EXPECT_TRUE(near(cc->GetPts(0), Pt3D(1, 2, 3)));
    // The slope control moves with the end points: (2, 3, 0) plus (1, 2, 3) is (3, 5, 3). Left
    // behind, it would change the copy's shape.
    EXPECT_TRUE(near(cc->SlopeCtl(), Pt3D(3, 5, 3)));
    EXPECT_LT(distance(PointAt(copy.get(), 1), Pt3D(5, 2, 3)), 1e-9);
    EXPECT_TRUE(near(c->GetPts(0), kA));

    const Matrix4 turn = Matrix4().rotate(Pt3D(), Pt3D(0, 0, 1), 90);
    c->Modify(2, turn, nullptr);
    // A positive angle turns clockwise seen from +Z, so the end (4, 0, 0) goes to (0, -4, 0).
    EXPECT_TRUE(near(c->GetPts(1), Pt3D(0, -4, 0), 1e-9));
    EXPECT_LT(distance(PointAt(c.get(), 1), Pt3D(0, -4, 0)), 1e-9);
    // Moving one selected point.
    auto d = threePoint(0.7);
    // Point 1, the end, is selected. Modify with mode 1 moves just that point, whereas mode 2
    // above moved the whole conic.
    d->SetSelectPIds(1, std::vector<long>{1}.data(), 1);
    Matrix4 step;
    step.translate(1, 0, 0);
    d->Modify(1, step, nullptr);
    EXPECT_TRUE(near(d->GetPts(1), Pt3D(5, 0, 0)));
    EXPECT_TRUE(near(d->GetPts(0), kA));

    auto e = threePoint(0.7);
    std::unique_ptr<CurveClass> flat(e->ProjectCurve(Pt3D(0, 0, 5), Pt3D(0, 0, 1), 0));
    ASSERT_NE(flat, nullptr);
    EXPECT_NEAR(PointAt(flat.get(), 0.5).z, 5, 1e-9);
    // Projecting along Z onto the plane z = 5 changes height only, so the middle keeps its y.
    EXPECT_NEAR(PointAt(flat.get(), 0.5).y, PointAt(e.get(), 0.5).y, 1e-9);
}

}  // namespace
