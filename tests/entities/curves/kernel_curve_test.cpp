/*
 * Exercises kernel curves through their whole life: building an edge from points, writing and
 * reading records, undo, point editing, reversal, picking, transforms, conversion and the recipes
 * that maintain a child curve. Three builders supply the curves: a plain one that just holds an
 * edge, a control-point one (form 20) and an interpolated one (form 2). Form, points and
 * description go in first and Regen then makes the edge, so evaluations with PointAt come after a
 * Regen or after an edge was handed over. The recipe tests also swap the global thelist for a
 * local list and put the old one back at the end.
 */
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <TColgp_HArray1OfPnt.hxx>

#include <memory>

#include "base/qoz_list.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "curve_kind_fixture.h"
#include "curve_test_support.h"
#include "entities/curves/conic.h"
#include "entities/curves/curve_support.h"
#include "entities/curves/kernel_curve.h"
#include "entities/curves/line.h"

namespace {

using curves::PointAt;

class KernelCurveTest : public CurveKindTest {
protected:
    // The base fixture is set up first, and the two kinds are installed before any test makes an
    // entity through the registry or reads a curve back.
    void SetUp() override
    {
        CurveKindTest::SetUp();
        ACURVE_InstallKind();
        CONIC_InstallKind();
        registered(ENT_KERNEL_CURVE);
        registered(ENT_CONIC);
    }
};

double distance(const Pt3D& a, const Pt3D& b) { return (a - b).length(); }

// The largest distance between points at the same fractions of two curves.
double gap(EntData* a, EntData* b, bool reversed = false)
{
    double worst = 0;
    // Samples 21 fractions, 0, 0.05 and so on up to 1. With reversed set, fraction 0.25 of a is
    // held against 0.75 of b, so a curve and its reversal give a gap near zero. Differences
    // between the samples go unseen.
    for (int i = 0; i <= 20; i++) {
        const double f = i / 20.0;
        worst = std::max(worst, distance(PointAt(a, f), PointAt(b, reversed ? 1 - f : f)));
    }
    return worst;
}

// A plain kernel curve holding a cubic through the points.
std::unique_ptr<ACurveClass> plainCubic()
{
    // The kernel array is one-based, with bounds 1 to 4, unlike the zero-based point arrays
    // elsewhere in these tests.
    Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, 4);
    pts->SetValue(1, gp_Pnt(0, 0, 0));
    pts->SetValue(2, gp_Pnt(1, 2, 0));
    pts->SetValue(3, gp_Pnt(3, 1, 1));
    pts->SetValue(4, gp_Pnt(4, 3, 0));
    GeomAPI_Interpolate fit(pts, Standard_False, 1e-7);
    fit.Perform();
    // No form and no defining points are set: the curve is nothing but the edge it is given, which
    // is what separates it from the two builders below.
    auto c = std::make_unique<ACurveClass>();
    EDGE* edge = KERNEL_MakeFreeEdge(BRepBuilderAPI_MakeEdge(fit.Curve()).Edge());
    GEI_SetEntity(c.get(), edge->Owner());
    return c;
}

// Five points, one more than the four a cubic needs, so one can be removed. Tests count on the
// number: 5 becomes 6 after an addition and 4 after a removal.
const std::vector<Pt3D> kControl = {{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 2, 1}, {4, 0, 0}};

std::unique_ptr<ACurveClass> controlCurve(const std::vector<Pt3D>& pts = kControl)
{
    auto c = std::make_unique<ACurveClass>();
    c->m_flags.SetSubType(20);
    c->AssignPts(pts.data(), static_cast<long>(pts.size()));
    // The description must exist before Regen: form 20 builds its edge from it, and with points
    // alone there is nothing to build.
    UpdateNurbData(c.get(), pts.data());
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be used
    // in a function that returns one.
    EXPECT_EQ(c->Regen(), 1);
    return c;
}

std::unique_ptr<ACurveClass> interpolated()
{
    // The curve passes through the first three points. The last two are places for the free
    // handles, left at the origin for Regen to fill in; m_r[0] is the handle length.
    const Pt3D pts[5] = {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    auto c = std::make_unique<ACurveClass>();
    c->m_r[0] = 1.0;
    c->AssignPts(pts, 5);
    c->m_flags.SetSubType(2);
    EXPECT_EQ(c->Regen(), 1);
    return c;
}

TEST_F(KernelCurveTest, FormsRegenerateTheirEdges)
{
    auto control = controlCurve();
    EXPECT_LT(distance(PointAt(control.get(), 0), kControl.front()), 1e-9);
    EXPECT_LT(distance(PointAt(control.get(), 1), kControl.back()), 1e-9);
    EXPECT_GT(control->NumDisplayPts(), 4);

    // The free handles of the interpolated form are placed along the end
    // tangents at the handle length.
    auto c = interpolated();
    Pt3D p, t;
    ASSERT_EQ(GEI_CurveEvalPoint(c.get(), 0, &p, &t), 1);
    EXPECT_TRUE(near(c->GetPts(3), p + t * 1.0, 1e-9));
    EXPECT_NEAR(distance(c->GetPts(3), Pt3D(0, 0, 0)), 1, 1e-9);
    // The curve ends at the third point, (4, 0, 0), although five are stored: the handles after it
    // are not passed through.
    EXPECT_LT(distance(PointAt(c.get(), 1), Pt3D(4, 0, 0)), 1e-9);

    // A helix of two points gets its third at the radius.
    auto helix = std::make_unique<ACurveClass>();
    // m_r[1] is a diameter: 4 puts the third point at distance 2 from the axis start. Its z of 0
    // shows that it lies square to the axis, level with the first axis point.
    helix->m_r[0] = 1, helix->m_r[1] = 4, helix->m_r[3] = 5;
    const Pt3D axis[2] = {{0, 0, 0}, {0, 0, 5}};
    helix->AssignPts(axis, 2);
    helix->m_flags.SetSubType(10);
    helix->Regen();
    ASSERT_EQ(helix->GetNumDefPts(), 3);
    EXPECT_NEAR(distance(helix->GetPts(2), Pt3D()), 2, 1e-9);
    EXPECT_NEAR(helix->GetPts(2).z, 0, 1e-12);
}

// A failed regeneration is reported every time, until one succeeds.
TEST_F(KernelCurveTest, EveryFailedRegenerationIsReported)
{
    auto c = std::make_unique<ACurveClass>();
    c->m_flags.SetSubType(20);  // no description: nothing to build
    EXPECT_EQ(c->Regen(), 0);
    EXPECT_TRUE(c->Failed());
    EXPECT_EQ(c->Regen(), 0);
    c->AssignPts(kControl.data(), static_cast<long>(kControl.size()));
    UpdateNurbData(c.get(), kControl.data());
    EXPECT_EQ(c->Regen(), 1);
    EXPECT_FALSE(c->Failed());
    // The points are still there; taking away the description alone is enough to make the next
    // Regen fail after a successful one.
    c->SetNurbs(nullptr);
    EXPECT_EQ(c->Regen(), 0);
}

// Ten points at level 2 give 500. One point gives 250 at level 4 but 125 at level 5, so a higher
// level number does not mean a finer curve. Having no points still yields 125 rather than 0, and
// 40 points at level 4 stop at 3998.
TEST_F(KernelCurveTest, ResolutionByLevelFormAndPoints)
{
    struct Case {
        const char* name;
        unsigned char level, form;
        long points;
        double pitch, height;
        short expected;
    } cases[] = {
        {"level 2, 10 points", 2, 20, 10, 0, 0, 500},
        {"level 5 below level 4", 5, 20, 1, 0, 0, 125},
        {"level 4", 4, 20, 1, 0, 0, 250},
        {"helix of 12 turns", 2, 10, 3, 1, 12.5, 900},
        {"helix of 3 turns", 2, 10, 3, 1, 3, 300},
        {"capped", 4, 20, 40, 0, 0, 3998},
        {"no points", 2, 20, 0, 0, 0, 125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ACurveClass curve;
        curve.m_flags.SetSubType(c.form);
        curve.m_flags.resolution = c.level;
        std::vector<Pt3D> pts(c.points);
        // The height goes in as the z of the second axis point, and the turns follow from height
        // over pitch: 3 over 1 is 3 turns. The guard keeps the cases with 0 or 1 point from
        // writing past the vector.
        if (c.points >= 2) pts[1] = Pt3D(0, 0, c.height);
        curve.AssignPts(pts.data(), c.points);
        curve.m_r[0] = c.pitch;
        EXPECT_EQ(curve.GetResolution(), c.expected);
    }
}

// ---------------------------------------------------------------------------
// The record

TEST_F(KernelCurveTest, RecordVersionsFollowTheFlavour)
{
    // The level asked for picks the record version: 2 gives 1, 4 gives 2 and 6 gives 3. The
    // description appears from version 2 on, the body from version 3.
    struct Case {
        short level, version;
        bool description, body;
    } cases[] = {
        {2, 1, false, false},
        {4, 2, true, false},
        {6, 3, true, true},
    };
    for (char kind : kRecordKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " level " << c.level);
            auto curve = controlCurve();
            // The non-zero values differ from one another, so fields read in the wrong order show
            // up. 1.25 and -7.5 have exact binary forms, which allows the comparison with
            // EXPECT_EQ below.
            curve->m_pid = 77, curve->m_s1 = 1, curve->m_s3 = 3, curve->m_s4 = 0;
            curve->m_r[2] = 1.25, curve->m_r[6] = -7.5;
            curve->m_reverseNormals = 1;
            curve->m_bodyState = 2;
            RecordStream s;
            EXPECT_EQ(curve->WriteOther(s.get(), kind, c.level), ENT_IO_DONE);
            // A marker behind the record. Reading 4321 after ReadOther proves that the reader
            // consumed exactly what the writer produced, neither stopping early nor running on.
            FILEIO_write_short(s.get(), kind, 4321);
            s.rewind();
            // The data size stands ahead of the version, so it has to be read first to reach it.
            // The stream is then rewound for the real read.
            EXPECT_GE(FILEIO_GetDataSize(s.get(), kind), 0);
            EXPECT_EQ(FILEIO_read_short(s.get(), kind), c.version);
            s.rewind();
            ACurveClass back;
            // WriteOther does not carry the form in this test, since no header is written; the
            // reading curve is given it by hand.
            back.m_flags.SetSubType(20);
            ASSERT_EQ(back.ReadOther(s.get(), kind), ENT_IO_DONE);
            EXPECT_EQ(FILEIO_read_short(s.get(), kind), 4321);
            EXPECT_EQ(back.m_pid, 77);
            EXPECT_EQ(back.m_s1, 1);
            EXPECT_EQ(back.m_s3, 3);
            EXPECT_EQ(back.m_r[2], 1.25);
            EXPECT_EQ(back.m_r[6], -7.5);
            EXPECT_EQ(back.m_reverseNormals, 1);
            EXPECT_EQ(back.m_surfacesPtr, nullptr);
            // ASSERT, because the comparison below dereferences both descriptions.
            ASSERT_EQ(back.Nurbs() != nullptr, c.description);
            if (c.description) {
                const NURBCurveClass& a = *curve->Nurbs();
                const NURBCurveClass& b = *back.Nurbs();
                EXPECT_EQ(b.degree, a.degree);
                EXPECT_EQ(b.ctrlCount, a.ctrlCount);
                EXPECT_EQ(b.knots, a.knots);
                EXPECT_EQ(b.weights, a.weights);
                for (size_t i = 0; i < a.ctrlPts.size(); i++) EXPECT_TRUE(near(b.ctrlPts[i], a.ctrlPts[i], 1e-12));
            }
            // The body goes only into the document kinds.
            const bool body = c.body && (kind == 1 || kind == 2);
            EXPECT_EQ(GEI_GetEntity(&back) != nullptr, body);
            if (body) {
                EXPECT_EQ(back.m_bodyState, 2);
                EXPECT_LT(gap(curve.get(), &back), 1e-9);
            }
        }
    }
}

TEST_F(KernelCurveTest, OldFlavoursWriteTheControlPointFormAsAPlainCurve)
{
    for (char kind : kRecordKinds) {
        SCOPED_TRACE(int(kind));
        auto curve = controlCurve();
        RecordStream s;
        curve->WriteHeader(s.get(), kind, 2);
        // Writing the older form must not alter the curve being written: the stream says 0 while
        // the entity in memory stays at 20.
        EXPECT_EQ(curve->m_flags.subType, 20);
        s.rewind();
        ACurveClass back;
        ASSERT_NE(back.ReadBinaryHeader(s.get(), kind), 0);
        EXPECT_EQ(back.m_flags.subType, 0);
    }
}

TEST_F(KernelCurveTest, VersionOneHelicesAreCompleted)
{
    ACurveClass helix;
    helix.m_flags.SetSubType(10);
    const Pt3D pts[3] = {{0, 0, 0}, {0, 0, 6}, {1, 0, 0}};
    helix.AssignPts(pts, 3);
    helix.m_r[0] = 1, helix.m_r[1] = 2;
    RecordStream s;
    // Level 2 writes version 1. Neither m_s1 nor m_r[3] was set on this helix, so the values
    // checked at the end come from the reader's completion.
    helix.WriteOther(s.get(), 2, 2);
    s.rewind();
    ACurveClass back;
    back.m_flags.SetSubType(10);
    // The points must be in place before ReadOther, because the missing height is derived from
    // them: the axis runs from (0, 0, 0) to (0, 0, 6), hence m_r[3] becomes 6.
    back.AssignPts(pts, 3);
    ASSERT_EQ(back.ReadOther(s.get(), 2), ENT_IO_DONE);
    EXPECT_EQ(back.m_s1, 1);
    EXPECT_EQ(back.m_r[3], 6);
}

TEST_F(KernelCurveTest, DamagedRecordsFailAndUnknownVersionsAreSkipped)
{
    // Control-point counts that the stream cannot hold.
    RecordStream s;
    const char kind = 2;
    // Remembers where the size field stands; it is filled in by FILEIO_SetDataSize once the whole
    // record has been written.
    const long at = FILEIO_GetDataPos(s.get(), kind);
    FILEIO_write_short(s.get(), kind, 2);
    FILEIO_write_long(s.get(), kind, 0);
    for (int i = 0; i < 4; i++) FILEIO_write_short(s.get(), kind, 0);
    for (int i = 0; i < 7; i++) FILEIO_write_double(s.get(), kind, 0);
    FILEIO_write_char(s.get(), kind, 0);
    FILEIO_write_char(s.get(), kind, 0);
    FILEIO_write_pointer(s.get(), kind, 0);
    FILEIO_write_pointer(s.get(), kind, 1);
    FILEIO_write_short(s.get(), kind, 1);
    // The two values of 30000 promise far more data than the two doubles that follow. The read has
    // to fail and leave the curve without a description, not with a partly filled one.
    for (short v : {0, 0, 3, 0, 30000, 30000}) FILEIO_write_short(s.get(), kind, v);
    FILEIO_write_double(s.get(), kind, 0);
    FILEIO_write_double(s.get(), kind, 1);
    FILEIO_SetDataSize(s.get(), kind, at);
    s.rewind();
    ACurveClass back;
    EXPECT_EQ(back.ReadOther(s.get(), kind), ENT_IO_FAILED);
    EXPECT_EQ(back.Nurbs(), nullptr);

    for (char k : {char(1), char(2)}) {
        RecordStream t;
        // Version 4 is one past the newest version written above. The reader skips it by its size
        // and lands on the marker behind it, so later data stays readable.
        writeUnknownVersion(t, k, 4);
        ACurveClass curve;
        EXPECT_EQ(curve.ReadOther(t.get(), k), ENT_IO_SKIPPED);
        EXPECT_EQ(FILEIO_read_short(t.get(), k), 4321);
    }
    // The stream is null, so for this kind the answer must be given before the stream is touched.
    EXPECT_EQ(back.ReadOther(nullptr, 4), ENT_IO_SKIPPED);
}

// ---------------------------------------------------------------------------
// Undo

TEST_F(KernelCurveTest, UndoRecordsPointsAndAFullCopy)
{
    // The first number in each expected call is the entity's id, set to 4 below. Actions 1 and 6
    // record the points and then the full copy, in that order; the flag turns up only in the calls
    // for actions 3 and 5.
    struct Case {
        short action, flag;
        std::vector<std::string> calls;
    } cases[] = {
        {1, 0, {"pts:4", "acurve:4"}},
        {2, 0, {"flags:4"}},
        {3, 1, {"remove:4:1"}},
        {4, 0, {}},
        {5, 10, {"flag:4:10"}},
        {6, 0, {"pts:4", "acurve:4"}},
        {15, 0, {}},
        {-1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        ACurveClass curve;
        curve.SetId(4);
        // Made anew for each case, so one action's calls do not run into the next case's list.
        UndoRecorder undo;
        curve.Undo(c.action, c.flag);
        EXPECT_EQ(undo.calls, c.calls);
    }
}

// ---------------------------------------------------------------------------
// Editing, reversal, picking

TEST_F(KernelCurveTest, RemovingAndAddingPoints)
{
    // Four control points are the least a cubic can have, so the removal is refused and the count
    // stays at 4.
    auto four = controlCurve({{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 0, 0}});
    four->RemovePoint(Pt3D(1, 2, 0));
    EXPECT_EQ(four->GetNumDefPts(), 4);

    auto five = controlCurve();
    five->RemovePoint(Pt3D(2, -1, 0));
    ASSERT_EQ(five->GetNumDefPts(), 4);
    EXPECT_EQ(five->Nurbs()->ctrlCount, 4);
    EXPECT_LT(distance(PointAt(five.get(), 1), Pt3D(4, 0, 0)), 1e-9);

    // Onto the end of an interpolated curve: the new last pass-through
    // point, ahead of the handles.
    auto c = interpolated();
    Pt3D end, tangent;
    GEI_CurveEvalPoint(c.get(), 1, &end, &tangent);
    // Two units past the end along the tangent. The new point takes index 3, which moves the two
    // handles to 4 and 5.
    const Pt3D beyond = end + tangent * 2.0;
    c->AddOnePoint(&beyond);
    ASSERT_EQ(c->GetNumDefPts(), 6);
    EXPECT_TRUE(near(c->GetPts(3), beyond, 1e-6));
    EXPECT_LT(distance(PointAt(c.get(), 1), beyond), 1e-6);

    // Beyond either end of a control-point curve: its new first or last
    // point, on the end tangent, where the curve now ends.
    for (double at : {0.0, 1.0}) {
        SCOPED_TRACE(at);
        auto k = controlCurve();
        Pt3D p, v;
        GEI_CurveEvalPoint(k.get(), at, &p, &v);
        // The tangent at fraction 0 points into the curve, so a negative factor is needed to step
        // outside it; at fraction 1 a positive one does.
        const Pt3D past = p + v * (at == 0 ? -1.5 : 1.5);
        k->AddOnePoint(&past);
        ASSERT_EQ(k->GetNumDefPts(), 6);
        const Pt3D added = k->GetPts(at == 0 ? 0 : 5);
        EXPECT_LT(distance(added, p + v * (at == 0 ? -1.5 : 1.5)), 1e-6);
        EXPECT_LT(distance(PointAt(k.get(), at), added), 1e-9);
    }
    // Large curves take a point as well as small ones.
    std::vector<Pt3D> many;
    for (int i = 0; i < 200; i++) many.emplace_back(i * 0.1, std::sin(i * 0.1), 0);
    auto big = controlCurve(many);
    // Slightly off the curve near its middle, so the point belongs inside the sequence and not at
    // an end. Points and description must both grow to 201.
    const Pt3D near_middle = PointAt(big.get(), 0.5) + Pt3D(0, 0.01, 0);
    big->AddOnePoint(&near_middle);
    EXPECT_EQ(big->GetNumDefPts(), 201);
    EXPECT_EQ(big->Nurbs()->ctrlCount, 201);
}

// Reversing a control-point curve with a knot vector that is not
// symmetric keeps the curve: the knots are mirrored with the points.
TEST_F(KernelCurveTest, ReversalKeepsTheCurve)
{
    auto c = controlCurve();
    NURBCurveClass n = *c->Nurbs();
    // Nine knots for five control points make a cubic (9 - 5 - 1 = 3). The inner knot at 0.15 has
    // to become 0.85 on reversal; left at 0.15 with the points turned round, it would describe
    // another curve.
    n.knots = {0, 0, 0, 0, 0.15, 1, 1, 1, 1};
    c->SetNurbs(std::make_unique<NURBCurveClass>(n));
    ASSERT_EQ(c->Regen(), 1);
    std::unique_ptr<EntData> before(c->Copy(Matrix4()));
    c->Direction(0);
    ASSERT_EQ(c->Regen(), 1);
    EXPECT_LT(gap(c.get(), before.get(), true), 1e-9);
    EXPECT_TRUE(near(c->GetPts(0), kControl.back()));

    auto i = interpolated();
    std::unique_ptr<EntData> old(i->Copy(Matrix4()));
    i->Direction(0);
    ASSERT_EQ(i->Regen(), 1);
    EXPECT_LT(distance(PointAt(i.get(), 0), PointAt(old.get(), 1)), 1e-9);
    EXPECT_LT(distance(PointAt(i.get(), 1), PointAt(old.get(), 0)), 1e-9);

    auto plain = plainCubic();
    ASSERT_EQ(plain->Regen(), 1);
    const Pt3D start = PointAt(plain.get(), 0);
    plain->Direction(0);
    // There is no Regen in between: reversing a plain curve acts on the edge it holds, as it has
    // no points or description to rebuild from.
    EXPECT_LT(distance(PointAt(plain.get(), 1), start), 1e-9);
}

TEST_F(KernelCurveTest, EntSelectHidesControlPointsAndHandles)
{
    struct Case {
        const char* name;
        unsigned char form, display;
        long offered;
    } cases[] = {
        {"control points hidden", 20, 0, 0},
        {"control points shown", 20, DISPLAY_ShowPoints, 5},
        {"handles hidden", 2, 0, 3},
        {"handles shown", 2, DISPLAY_ShowPoints, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ACurveClass> curve = c.form == 20 ? controlCurve() : interpolated();
        curve->m_flags.displayFlags = c.display;
        PickDouble pick;
        // Static, so that the hook's lambda can write to it without a capture. It outlives each
        // case, hence the reset to -1, which stands for a hook that was not called.
        static long offered;
        offered = -1;
        ENT_Hooks().checkDefPtInBox = [](EntData* e, const SelectStruct&, double*, SelectInfoStruct*) -> short {
            // The hook sees the point count as it is during the pick. Hidden points are kept out
            // by lowering that count: to 0 for control points, and to 3 for the interpolated form,
            // whose two handles come last.
            offered = e->GetNumDefPts();
            return 0;
        };
        SelectStruct settings;
        settings.pickPoints = 1;
        SelectInfoStruct info;
        double box[4] = {-100, -100, 100, 100};
        curve->EntSelect(settings, box, &info);
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(curve->GetNumDefPts(), 5);  // put back
        // A box clear of the curve: the pick finds nothing and the points are not even offered, so
        // the marker stays at -1.
        double away[4] = {50, 50, 60, 60};
        offered = -1;
        EXPECT_EQ(curve->EntSelect(settings, away, &info), 0);
        EXPECT_EQ(offered, -1);
    }
}

// ---------------------------------------------------------------------------
// Transforms and copies

TEST_F(KernelCurveTest, TransformsAndCopiesMoveTheEdge)
{
    Matrix4 move;
    move.translate(1, 2, 3);
    for (int form : {0, 20}) {
        SCOPED_TRACE(form);
        std::unique_ptr<ACurveClass> c = form == 0 ? plainCubic() : controlCurve();
        c->Regen();
        // An id the counter does not reach during the test, so that the
        // copy's fresh id cannot equal it whatever ran before.
        const int32_t original = CurId + 1000;
        c->SetId(original);
        const Pt3D start = PointAt(c.get(), 0);
        std::unique_ptr<EntData> copy(c->Copy(move));
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy->m_flags.id, original);
        EXPECT_LT(distance(PointAt(copy.get(), 0), start + Pt3D(1, 2, 3)), 1e-9);
        // Copy must leave the source where it was; the Modify that follows is what moves it.
        EXPECT_LT(distance(PointAt(c.get(), 0), start), 1e-9);
        c->Modify(2, move, nullptr);
        EXPECT_LT(distance(PointAt(c.get(), 0), start + Pt3D(1, 2, 3)), 1e-9);
        if (form == 20) {
            // The description moves along with the edge. The curve starts at its first control
            // point, so both must show the same shift.
            EXPECT_TRUE(near(c->Nurbs()->ctrlPts[0], start + Pt3D(1, 2, 3)));
        }
    }
    // A transform the kernel refuses leaves points and curve together.
    auto c = controlCurve();
    Matrix4 flat;
    flat.scale(1, 1, 0);
    // With a zero diagonal the matrix flattens the curve and has no inverse. After the refusal the
    // points, the edge and the description must each still be at the old place, or a later Regen
    // would give a different curve.
    flat.m[0][0] = flat.m[1][1] = flat.m[2][2] = 0;
    c->Modify(2, flat, nullptr);
    EXPECT_TRUE(near(c->GetPts(4), kControl[4]));
    EXPECT_LT(distance(PointAt(c.get(), 1), kControl[4]), 1e-9);
    EXPECT_TRUE(near(c->Nurbs()->ctrlPts[4], kControl[4]));
    // Copy(EntData*) takes the other curve over.
    auto a = controlCurve();
    ACurveClass b;
    EXPECT_EQ(b.Copy(a.get()), 1);
    EXPECT_LT(gap(a.get(), &b), 1e-9);
    // Each curve owns its description, so the copy needs one of its own; a shared one would be
    // freed twice.
    EXPECT_NE(b.Nurbs(), a->Nurbs());
}

TEST_F(KernelCurveTest, ImportedCurvesTurnIntoControlPointCurves)
{
    auto c = plainCubic();
    ASSERT_EQ(c->Regen(), 1);
    // Kept as the reference, since the conversion changes c in place.
    std::unique_ptr<EntData> before(c->Copy(Matrix4()));
    EXPECT_EQ(CURVE_ConvertACurve(c.get()), 1);
    EXPECT_EQ(c->m_flags.subType, 20);
    ASSERT_NE(c->Nurbs(), nullptr);
    EXPECT_EQ(c->GetNumDefPts(), c->Nurbs()->ctrlCount);
    ASSERT_EQ(c->Regen(), 1);
    EXPECT_LT(gap(c.get(), before.get()), 1e-7);
    ConicClass notOne;
    EXPECT_EQ(CURVE_ConvertACurve(&notOne), 0);
}

TEST_F(KernelCurveTest, InstallFillsTheFormReaderAndTheMaker)
{
    std::unique_ptr<EntData> made(KERNEL_EntityMakers().newKernelCurve());
    EXPECT_NE(dynamic_cast<ACurveClass*>(made.get()), nullptr);
    auto c = controlCurve();
    c->m_pid = 5, c->m_s2 = 1, c->m_r[1] = 2.5;
    KernelCurveForm form;
    ASSERT_TRUE(KERNEL_CurveReaders().kernelCurveForm(c.get(), &form));
    EXPECT_EQ(form.pid, 5);
    EXPECT_EQ(form.s2, 1);
    // The form's field names count from one while the array counts from zero: r2 is m_r[1].
    EXPECT_EQ(form.r2, 2.5);
    // The form lends the curve's own description instead of copying it, so it is valid only as
    // long as the curve keeps that description.
    EXPECT_EQ(form.nurbs, c->Nurbs());
    std::unique_ptr<EntData> registeredKind(ENT_MakeEntity(ENT_KERNEL_CURVE));
    EXPECT_NE(dynamic_cast<ACurveClass*>(registeredKind.get()), nullptr);
}

// An exploded-edge recipe keeps its one curve up to date in place:
// regenerations do not pile up deleted curves in the document.
TEST_F(KernelCurveTest, RecipesUpdateTheirCurveInPlace)
{
    EntListClass list;
    EntListClass* saved = thelist;
    thelist = &list;
    {
        auto cubic = plainCubic();
        TestEntity solid(ENT_SOLID);
        std::vector<EDGE*> edges;
        api_get_edges(GEI_GetEntity(cubic.get()), edges);
        ASSERT_EQ(edges.size(), 1u);
        EDGE* copy = nullptr;
        // The solid gets a copy of the edge, so that cubic keeps its own for the comparison at the
        // end.
        ASSERT_TRUE(api_edge(edges[0], copy).ok());
        giveBody(solid, copy->Owner());
        const std::vector<long> ids = edgeIds(GEI_GetEntity(&solid));
        ASSERT_EQ(ids.size(), 1u);
        EntData* recipe = nullptr;
        EntData* curve = CURVE_EdgeToExplodedCurve(&solid, &recipe, ids[0]);
        ASSERT_NE(curve, nullptr);
        ASSERT_NE(recipe, nullptr);
        EXPECT_EQ(recipe->m_flags.ownerKind, 1);
        // The recipe and its curve. The same count after three more regenerations, together with
        // the pointer comparison below, shows that the curve was updated and not replaced.
        EXPECT_EQ(list.Count(), 2);
        for (int i = 0; i < 3; i++) EXPECT_EQ(recipe->Regen(), 1);
        EXPECT_EQ(list.Count(), 2);
        EXPECT_FALSE(curve->m_flags.deleted);
        EXPECT_EQ(LINK_FirstPartnerOfKind(recipe, LINK_DIR_CHILD, LINK_EDGE_SURF), curve);
        EXPECT_LT(gap(curve, cubic.get()), 1e-9);
        // The solid is a local that dies with this block, while recipe and curve stay in the list.
        // Cutting the links first leaves no link to a destroyed entity.
        LINK_RemovePCLink(&solid, recipe);
        LINK_RemovePCLink(recipe, curve);
    }
    list.FreeList(1);
    thelist = saved;
}

// A plain kernel curve holding the straight edge from a to b.
std::unique_ptr<ACurveClass> straight(const Pt3D& a, const Pt3D& b)
{
    auto c = std::make_unique<ACurveClass>();
    EDGE* edge =
        KERNEL_MakeFreeEdge(BRepBuilderAPI_MakeEdge(gp_Pnt(a.x, a.y, a.z), gp_Pnt(b.x, b.y, b.z)).Edge());
    GEI_SetEntity(c.get(), edge->Owner());
    return c;
}

TEST_F(KernelCurveTest, ASpaceCurveRecipeFollowsWhereItsSweptParentsMeet)
{
    // The walls meet in a straight edge, which comes back as a line.
    LINE_InstallKind();
    registered(ENT_LINE);
    EntListClass list;
    EntListClass* saved = thelist;
    thelist = &list;
    // One line swept up makes the wall y = 0, the other the wall x = 5:
    // they meet on the vertical from (5, 0, 0) as high as the sweeps.
    ACurveClass* along = straight(Pt3D(0, 0, 0), Pt3D(10, 0, 0)).release();
    ACurveClass* across = straight(Pt3D(5, -5, 0), Pt3D(5, 5, 0)).release();
    // Starts as a diagonal that lies on neither wall, so finding the vertical edge afterwards
    // proves that the recipe rebuilt it.
    ACurveClass* child = straight(Pt3D(0, 0, 0), Pt3D(1, 1, 1)).release();
    auto* recipe = new ACurveClass();
    recipe->m_flags.SetSubType(5);
    recipe->m_s4 = 1;
    // Two sweep vectors, one per parent, in m_r[0] to m_r[2] and m_r[3] to m_r[5]. Both go up by
    // 2, which is why the expected edge ends at z = 2.
    const double sweeps[6] = {0, 0, 2, 0, 0, 2};
    std::copy(sweeps, sweeps + 6, recipe->m_r);
    for (ACurveClass* e : {along, across, recipe, child}) {
        list.Insert(e);
        e->m_flags.regenDue = 0; // the parents stand as they are
    }
    LINK_AddPCLink(along, recipe, LINK_SPACE_SPLINE, 0, 1);
    LINK_AddPCLink(across, recipe, LINK_SPACE_SPLINE, 0, 1);
    LINK_AddPCLink(recipe, child, LINK_SPACE_SPLINE, 0, 1);

    EXPECT_EQ(recipe->Regen(), 1);
    EXPECT_FALSE(recipe->Failed());
    // Looked up through the link and not taken from child, because the result comes back as a line
    // and may be another entity than the one linked at first.
    EntData* curve = LINK_FirstPartnerOfKind(recipe, LINK_DIR_CHILD, LINK_SPACE_SPLINE);
    ASSERT_NE(curve, nullptr);
    EXPECT_FALSE(curve->m_flags.deleted);
    Pt3D a = PointAt(curve, 0), b = PointAt(curve, 1);
    // The direction of the intersection is not part of the expectation, so the ends are put in
    // order of height before they are compared.
    if (a.z > b.z) std::swap(a, b);
    EXPECT_LT(distance(a, Pt3D(5, 0, 0)), 1e-6);
    EXPECT_LT(distance(b, Pt3D(5, 0, 2)), 1e-6);

    // Without its second parent the recipe cannot be rebuilt.
    LINK_RemovePCLink(across, recipe);
    EXPECT_EQ(recipe->Regen(), 0);
    EXPECT_TRUE(recipe->Failed());
    // Links go first, across the whole list, so that no entity is freed while another is still
    // linked to it.
    for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next()) LINK_RemoveLinks(el->Data(), 0, 0);
    list.FreeList(1);
    thelist = saved;
}

// ---------------------------------------------------------------------------
// Curve -> edge -> curve, for conics and kernel curves

TEST_F(KernelCurveTest, CurvesSurviveTheRoundTripThroughKernelEdges)
{
    struct Case {
        const char* name;
        std::function<EntData*()> make;
    } cases[] = {
        {"plain kernel curve", [] { return plainCubic().release(); }},
        {"control-point curve", [] { return controlCurve().release(); }},
        {"interpolated curve", [] { return interpolated().release(); }},
        {"conic", [] {
             const Pt3D pts[3] = {{0, 0, 0}, {4, 0, 0}, {2, 3, 0}};
             return static_cast<EntData*>(CONIC_Create3Pt(pts, 0.7));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<EntData> curve(c.make());
        ASSERT_NE(curve, nullptr);
        // The predicate accepts nothing but an ACurveClass, and the conic is held to it like the
        // kernel curves.
        expectEdgeRoundTrip(curve.get(), [](EntData* e) { return dynamic_cast<ACurveClass*>(e) != nullptr; });
    }
}

}  // namespace
