#include <memory>

#include "base/qoz_list.h"
#include "curve_kind_fixture.h"
#include "curve_test_support.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/curve_support.h"
#include "entities/curves/ellipse.h"

namespace {

using Stream = RecordStream;

// Placing points at multiples of this root makes the radii come out whole. For the rhombus with
// corners at 3 * kR2 and 2 * kR2 on the axes, the half sides are (1.5 * kR2, kR2) and (1.5 * kR2,
// -kR2), whose ellipse reaches 3 in x and 2 in y.
const double kR2 = std::sqrt(2.0);

class EllipseTest : public CurveKindTest {
protected:
    void SetUp() override
    {
        CurveKindTest::SetUp();
        ELLIPSE_InstallKind();
        registered(ENT_ELLIPSE);
    }
};

// Sets the sub-type and the defining points but derives nothing: a caller that needs radii, axes
// or an edge must still call CalcEllipseParameters or Regen.
std::unique_ptr<EllipseClass> formEllipse(unsigned char form, std::vector<Pt3D> pts)
{
    auto e = std::make_unique<EllipseClass>();
    e->m_flags.SetSubType(form);
    e->AssignPts(pts.data(), static_cast<long>(pts.size()));
    return e;
}

// A parameter arc in the top plane.
std::unique_ptr<EllipseClass> arc(double a, double b, double start, double end, Pt3D centre = {})
{
    // The constructor takes the second radius as a ratio of the first, so a must not be zero:
    // arc(3, 2, ...) passes 2 / 3. The angles are in degrees and the X axis lies along (1, 0, 0).
    return std::make_unique<EllipseClass>(centre, Pt3D(1, 0, 0), Pt3D(0, 0, 1), a, b / a, start, end, 2);
}

double distance(const Pt3D& a, const Pt3D& b) { return (a - b).length(); }

// The largest distance from the ellipse's centre among points of the
// ellipse with the given conjugate half-diameters, and where it is.
Pt3D farthestOf(const Pt3D& u, const Pt3D& v)
{
    // Searches by brute force in steps of 0.01 degrees, which keeps the answer independent of the
    // formula under test. The centre is taken to be the origin. Opposite ends of the major axis
    // are equally far away, so the result may be either of them.
    Pt3D best;
    for (int i = 0; i < 36000; i++) {
        const double t = i * M_PI / 18000;
        const Pt3D p(u.x * std::cos(t) + v.x * std::sin(t), u.y * std::cos(t) + v.y * std::sin(t), 0);
        if (p.length() > best.length()) best = p;
    }
    return best;
}

// The parallelogram row can be checked by hand. Its outer points (1,5) and (4,0) have the midpoint
// (2.5,2.5), and its half sides from the middle point are (0.5,2.5) and (2,0). Their squares add
// up to a^2 + b^2 = 10.5 and their cross product gives a * b = 5, hence a = 2.6174 and b = 1.9103.
TEST_F(EllipseTest, FormsGiveTheirParameters)
{
    struct Case {
        const char* name;
        unsigned char form;
        std::vector<Pt3D> pts;
        Pt3D centre;
        double a, b;
    } cases[] = {
        {"rhombus", 4, {{0, 2 * kR2, 0}, {-3 * kR2, 0, 0}, {0, -2 * kR2, 0}}, {0, 0, 0}, 3, 2},
        {"parallelogram", 4, {{1, 5, 0}, {0, 0, 0}, {4, 0, 0}}, {2.5, 2.5, 0}, 2.6174, 1.9103},
        {"conjugate diameters", 2, {{0, 0, 0}, {3 / kR2, -2 / kR2, 0}, {3 * kR2, 0, 0}}, {0, 0, 0}, 3, 2},
        {"box corners", 1, {{0, 0, 0}, {6, 4, 0}}, {3, 2, 0}, 3, 2},
        {"centre and corner", 6, {{0, 0, 0}, {-5, 2, 0}}, {0, 0, 0}, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = formEllipse(c.form, c.pts);
        EXPECT_EQ(e->CalcEllipseParameters(false), 1);
        EXPECT_TRUE(near(e->Center(), c.centre, 1e-9));
        EXPECT_NEAR(e->MajorRadius(), c.a, 1e-4);
        EXPECT_NEAR(e->MinorRadius(), c.b, 1e-4);
        EXPECT_NEAR(e->XAxis().length(), 1, 1e-12);
        EXPECT_NEAR(curves::dot(e->XAxis(), e->YAxis()), 0, 1e-12);
        // The edge lies where the parameters say: the point at angle 0.
        ASSERT_EQ(e->Regen(), 1);
        Pt3D foot;
        double t = 0;
        // The start point is projected back onto the edge and must land on itself, which fails if
        // the edge was built from other axes or radii than the block holds.
        EXPECT_EQ(GEI_CurveProjectPoint(e.get(), e->StartPt(), &foot, nullptr, &t), 1);
        EXPECT_LT(distance(foot, e->StartPt()), 1e-6);
    }
}

// Equal sums of squares with a negative cross sum: the major axis lies at
// 3 pi / 4 of the first side, and the X axis must go there, not to pi / 4.
TEST_F(EllipseTest, EqualSumsWithNegativeCrossSumPutTheXAxisAlongTheMajorAxis)
{
    // Sides from p1: (2, 0) and (-1, sqrt 5): both sums of squares are 5.
    const Pt3D p1(0, 0, 0), p2(2, 0, 0), p0(-1, std::sqrt(5.0), 0);
    // The corner shared by both sides goes in the middle. In x the squares add up to 4 + 1, in y
    // to 0 + 5, and the cross sum is 2 * 0 - 1 * sqrt 5, so the signs alone decide between the two
    // diagonal directions.
    auto e = formEllipse(4, {p0, p1, p2});
    ASSERT_EQ(e->CalcEllipseParameters(false), 1);
    // Half of each side serves as a conjugate half-diameter. The search finds a length of about
    // 1.345, against a minor radius of about 0.831, so mistaking one axis for the other cannot
    // pass.
    const Pt3D far = farthestOf(Pt3D(1, 0, 0), Pt3D(-0.5, std::sqrt(5.0) / 2, 0));
    EXPECT_GT(e->MajorRadius(), e->MinorRadius());
    EXPECT_NEAR(e->MajorRadius(), far.length(), 1e-6);
    // The absolute value accepts an X axis pointing to either end of the major axis; 0.99999
    // allows about a quarter of a degree.
    EXPECT_GT(std::fabs(curves::dot(e->XAxis(), far.normal())), 0.99999);
}

// Three points on one line span no parallelogram, so the derivation returns 0. The centre is still
// expected at (1,1,0), the midpoint of the outer points, while the radius and the X axis keep
// their former values.
TEST_F(EllipseTest, DegenerateParallelogramsKeepThePreviousParameters)
{
    auto e = formEllipse(4, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}});
    e->StartAngle(0);
    // A copy of the block, not a reference, so that the derivation below cannot change the values
    // it is compared with.
    const EllipseStruct before = e->Data();
    EXPECT_EQ(e->CalcEllipseParameters(false), 0);
    EXPECT_TRUE(near(e->Center(), Pt3D(1, 1, 0)));
    EXPECT_EQ(e->MajorRadius(), before.majorRadius);
    EXPECT_TRUE(near(e->XAxis(), before.xAxis));
}

TEST_F(EllipseTest, RadiusSettersMoveTheDefiningPoints)
{
    struct Case {
        const char* name;
        unsigned char form;
        std::vector<Pt3D> pts;
    } cases[] = {
        {"box corners", 1, {{0, 0, 0}, {6, 4, 0}}},
        {"centre and corner", 6, {{1, 1, 0}, {-4, 3, 0}}},
        {"conjugate diameters", 2, {{0, 0, 0}, {3 / kR2, -2 / kR2, 0}, {3 * kR2, 0, 0}}},
        {"rhombus", 4, {{0, 2 * kR2, 0}, {-3 * kR2, 0, 0}, {0, -2 * kR2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = formEllipse(c.form, c.pts);
        e->CalcEllipseParameters(false);
        e->MajorRadius(7);
        e->MinorRadius(1.5);
        // Deriving again from the points shows that the setters moved them. Had a setter changed
        // just the stored radius, this call would bring back the old one, such as 3 instead of 7
        // for the box.
        ASSERT_EQ(e->CalcEllipseParameters(false), 1);
        EXPECT_NEAR(e->MajorRadius(), 7, 1e-9);
        EXPECT_NEAR(e->MinorRadius(), 1.5, 1e-9);
        // Zero is refused.
        const Pt3D p1 = e->GetPts(1);
        e->MajorRadius(0);
        EXPECT_NEAR(e->MajorRadius(), 7, 1e-9);
        EXPECT_TRUE(near(e->GetPts(1), p1));
    }
}

TEST_F(EllipseTest, InstallFillsTheReadersAndTheMaker)
{
    ASSERT_NE(KERNEL_EntityMakers().newEllipse, nullptr);
    // The maker takes the major axis as a vector whose length is the major radius: (0,3,0) with
    // ratio 0.5 gives radii 3 and 1.5 and the X axis (0,1,0). The Y axis is the normal crossed
    // with it, (-1,0,0).
    std::unique_ptr<EntData> made(KERNEL_EntityMakers().newEllipse({1, 2, 0}, {0, 3, 0}, {0, 0, 1}, 0.5, 0, 360, 2));
    ASSERT_EQ(made->m_flags.type, ENT_ELLIPSE);
    Pt3D c, n, x;
    double a = 0, b = 0;
    KERNEL_CurveReaders().ellipseInfo(made.get(), &c, &n, &x, &a, &b);
    EXPECT_TRUE(near(c, Pt3D(1, 2, 0)));
    EXPECT_TRUE(near(n, Pt3D(0, 0, 1)));
    EXPECT_TRUE(near(x, Pt3D(0, 1, 0)));
    EXPECT_DOUBLE_EQ(a, 3);
    EXPECT_DOUBLE_EQ(b, 1.5);
    EXPECT_TRUE(near(KERNEL_CurveReaders().ellipseYAxis(made.get()), Pt3D(-1, 0, 0)));
    EXPECT_EQ(KERNEL_CurveReaders().ellipseEndAngle(made.get()), 360);
    std::unique_ptr<EntData> registeredKind(ENT_MakeEntity(ENT_ELLIPSE));
    EXPECT_NE(dynamic_cast<EllipseClass*>(registeredKind.get()), nullptr);
}

// ---------------------------------------------------------------------------
// The record

TEST_F(EllipseTest, RecordRoundTripsInBothFormsAndAtBothLevels)
{
    for (char kind : kRecordKinds) {
        for (short level : {9, 10}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " level " << level);
            auto e = arc(3, 1.25, 20, 200, {1, -2, 0.5});
            e->ReverseNormals(1);
            Stream s;
            EXPECT_EQ(e->WriteOther(s.get(), kind, level), ENT_IO_DONE);
            // A marker behind the record: reading 4321 after ReadOther shows that the reader used
            // up exactly what the writer wrote, so whatever follows in a file stays in step.
            FILEIO_write_short(s.get(), kind, 4321);
            s.rewind();
            EllipseClass back;
            // The sub-type is set by hand before reading. It is the one of ellipses given by
            // parameters, as back has no defining points from which a level 9 record could be
            // derived again.
            back.m_flags.SetSubType(5);
            ASSERT_EQ(back.ReadOther(s.get(), kind), ENT_IO_DONE);
            EXPECT_EQ(FILEIO_read_short(s.get(), kind), 4321);
            const EllipseStruct& a = e->Data();
            const EllipseStruct& b = back.Data();
            // Kinds 11 and 2 must return the numbers unchanged; the other kinds may differ by
            // 1e-12.
            const double tol = (kind == 11 || kind == 2) ? 0 : 1e-12;
            EXPECT_NEAR(b.majorRadius, a.majorRadius, tol);
            EXPECT_NEAR(b.minorRadius, a.minorRadius, tol);
            EXPECT_NEAR(b.startAngle, a.startAngle, tol);
            EXPECT_NEAR(b.endAngle, a.endAngle, tol);
            EXPECT_TRUE(near(b.center, a.center, tol));
            EXPECT_TRUE(near(b.xAxis, a.xAxis, tol));
            EXPECT_TRUE(near(b.yAxis, a.yAxis, tol));
            EXPECT_EQ(b.reverseNormals, 1);
        }
    }
}

// Level 9 writes version 1, which the reader derives again from the
// defining points; level 10 writes version 2, read as stored.
TEST_F(EllipseTest, VersionOneRecordsAreDerivedAgainFromThePoints)
{
    for (char kind : kRecordKinds) {
        for (short level : {9, 10}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " level " << level);
            auto e = formEllipse(2, {{0, 0, 0}, {3 / kR2, -2 / kR2, 0}, {3 * kR2, 0, 0}});
            e->CalcEllipseParameters(false);
            EllipseStruct odd = e->Data();
            // A radius that contradicts the points tells the two ways of reading apart: 99 comes
            // back if the stored value is used, 3 if the points are derived again.
            odd.majorRadius = 99;
            e->CopyData(reinterpret_cast<const long*>(&odd));
            Stream s;
            e->WriteOther(s.get(), kind, level);
            s.rewind();
            // Reading the data size moves the stream on to the version number, which the next line
            // reads. The stream is then rewound so that ReadOther starts at the beginning of the
            // record.
            EXPECT_EQ(FILEIO_GetDataSize(s.get(), kind) >= 0, true);
            EXPECT_EQ(FILEIO_read_short(s.get(), kind), level >= 10 ? 2 : 1);
            s.rewind();
            // The reading ellipse gets the same form and points as the written one, since a
            // version 1 record is derived from the points the entity already holds.
            auto back = formEllipse(2, {{0, 0, 0}, {3 / kR2, -2 / kR2, 0}, {3 * kR2, 0, 0}});
            ASSERT_EQ(back->ReadOther(s.get(), kind), ENT_IO_DONE);
            EXPECT_NEAR(back->MajorRadius(), level >= 10 ? 99 : 3, 1e-9);
        }
    }
}

TEST_F(EllipseTest, UnknownVersionsAreSkippedWhole)
{
    for (char kind : {char(1), char(2)}) {
        SCOPED_TRACE(int(kind));
        RecordStream s;
        writeUnknownVersion(s, kind, 3);
        auto e = arc(3, 2, 0, 90);
        const EllipseStruct before = e->Data();
        EXPECT_EQ(e->ReadOther(s.get(), kind), ENT_IO_SKIPPED);
        // Finding 4321 next shows that the reader stepped over the whole record although it could
        // not use the contents.
        EXPECT_EQ(FILEIO_read_short(s.get(), kind), 4321);
        EXPECT_EQ(e->MajorRadius(), before.majorRadius);
        EXPECT_EQ(e->EndAngle(), before.endAngle);
    }
    EllipseClass e;
    // A null stream counts as skipped, not as failed.
    EXPECT_EQ(e.ReadOther(nullptr, 4), ENT_IO_SKIPPED);
}

// A record that ends too early must be reported and must not be taken over in part. The reading
// ellipse starts with radius 5 and the record holds 3, so a leaked value would show.
TEST_F(EllipseTest, TruncatedRecordsFailAndLeaveTheEllipse)
{
    auto e = arc(3, 2, 0, 90);
    Stream s;
    e->WriteOther(s.get(), 11, 10);
    const std::string bytes = s.bytes();
    Stream cut;
    // The record must be longer than 20 bytes: for a shorter one the unsigned subtraction would
    // wrap round and substr would keep the whole text.
    Stream::fill(cut, bytes.substr(0, bytes.size() - 20));
    auto back = arc(5, 1, 10, 20);
    EXPECT_EQ(back->ReadOther(cut.get(), 11), ENT_IO_FAILED);
    EXPECT_EQ(back->MajorRadius(), 5);
}

// ---------------------------------------------------------------------------
// Undo

TEST_F(EllipseTest, UndoRecordsByAction)
{
    // Each row gives an action, its flag and the calls the recorder should see, in order; 7 is the
    // id set below. Action 6 needs two records, first the parameter block and then the points, and
    // an empty list means that the action must record nothing.
    struct Case {
        short action, flag;
        std::vector<std::string> calls;
    } cases[] = {
        {1, 0, {"pts:7"}},
        {2, 0, {"flags:7"}},
        {3, 1, {"remove:7:1"}},
        {4, 0, {}},
        {5, 10, {"flag:7:10"}},
        {6, 0, {"misc:7:" + std::to_string(sizeof(EllipseStruct)), "pts:7"}},
        {7, 0, {}},
        {15, 0, {}},
        {16, 0, {}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        auto e = arc(3, 2, 0, 90);
        e->SetId(7);
        UndoRecorder undo;
        e->Undo(c.action, c.flag);
        EXPECT_EQ(undo.calls, c.calls);
    }
}

// The class-data record holds the whole block, sized by the block (the
// reverse-normals byte at its end included), and restores it.
TEST_F(EllipseTest, ClassDataUndoRestoresTheWholeBlock)
{
    UndoRecorder undo;
    auto e = arc(3, 2, 10, 100);
    e->ReverseNormals(1);
    const EllipseStruct before = e->Data();
    // The record is made before the setters run, so it holds the state to return to.
    e->Undo(6, 0);
    ASSERT_EQ(undo.misc.size(), sizeof(EllipseStruct));
    const UndoMiscRestore restore = undo.miscRestore;
    long* saved = undo.miscBlock();
    // The changes touch several fields of the block, among them the byte at its end, so a restore
    // that copies too little leaves one of them changed.
    e->MajorRadius(8);
    e->StartAngle(45);
    e->ReverseNormals(0);
    ASSERT_NE(restore, nullptr);
    EXPECT_EQ(restore(e.get(), saved, undo.miscSize()), 1);
    EXPECT_EQ(e->MajorRadius(), before.majorRadius);
    EXPECT_EQ(e->StartAngle(), before.startAngle);
    EXPECT_EQ(e->ReverseNormals(), 1);
    // A short block, a null block and another kind are refused.
    EXPECT_EQ(restore(e.get(), saved, 108), sizeof(EllipseStruct) <= 108 ? 1 : 0);
    EXPECT_EQ(restore(e.get(), nullptr, undo.miscSize()), 0);
    // The saved block and its size are valid here; just the kind of the entity is wrong, so the
    // refusal must come from a check of the entity.
    TestEntity other(ENT_CIRCLE);
    EXPECT_EQ(restore(&other, saved, undo.miscSize()), 0);
}

// ---------------------------------------------------------------------------
// Display, extents and picking

TEST_F(EllipseTest, DisplayPointsAndExtents)
{
    // With centre (1,1) and radii 3 and 2 the box must run from 1 - 3 = -2 to 1 + 3 = 4 in x and
    // from 1 - 2 = -1 to 1 + 2 = 3 in y.
    auto e = arc(3, 2, 0, 360, {1, 1, 0});
    ASSERT_EQ(GEI_CurveCalcDisplay(e.get(), KERNEL_DisplayTolerance(2)), 1);
    ASSERT_GT(e->NumDisplayPts(), 8);
    for (long i = 0; i < e->NumDisplayPts(); i++) {
        const Pt3D p(e->DisplayPts()[i]);
        // Moved to the centre and divided by the radii, a point on the ellipse lies on the unit
        // circle, whatever its angle.
        const double x = (p.x - 1) / 3, y = (p.y - 1) / 2;
        EXPECT_NEAR(x * x + y * y, 1, 1e-5);
    }
    e->CalcExtents(17);
    const EntExtents* box = e->Extents();
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->modelMin.x, -2, 5e-3);
    EXPECT_NEAR(box->modelMax.x, 4, 5e-3);
    EXPECT_NEAR(box->modelMin.y, -1, 5e-3);
    EXPECT_NEAR(box->modelMax.y, 3, 5e-3);
    // Shown points widen the box by the defining points too.
    Pt3D min(1e12, 1e12, 1e12), max(-1e12, -1e12, -1e12);
    // This defining point is moved well outside the curve, so a maximum of 9 can come from the
    // shown points alone, not from the ellipse, which ends at 4.
    e->SetPts(0, Pt3D(9, 9, 9));
    e->m_flags.displayFlags = DISPLAY_ShowPoints;
    e->GetExtents(2, &min, &max);
    EXPECT_EQ(max.x, 9);
    // With the points hidden again, the box is also reset to its inverted start, which keeps the 9
    // of the first call out of the second result.
    e->m_flags.displayFlags = 0;
    min = Pt3D(1e12, 1e12, 1e12), max = Pt3D(-1e12, -1e12, -1e12);
    e->GetExtents(2, &min, &max);
    EXPECT_NEAR(max.x, 4, 5e-3);
}

// A hit on defining points counts if the pick box holds all of them or if the points are shown. A
// box around some hidden corners, which lie off the drawn curve, must not select the ellipse,
// while a hit on the curve itself does.
TEST_F(EllipseTest, EntSelectKeepsOrRejectsHits)
{
    struct Case {
        const char* name;
        unsigned char form;
        unsigned char display;
        long pointsHit;  // 0: a hit on the drawn curve
        short expected;
    } cases[] = {
        {"one corner of a box ellipse", 1, 0, 1, 0},
        {"both corners of a box ellipse", 1, 0, 2, 1},
        {"two of three corners", 4, 0, 2, 0},
        {"all three corners", 4, 0, 3, 1},
        {"one corner with the points shown", 1, DISPLAY_ShowPoints, 1, 1},
        {"the drawn curve", 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Pt3D> pts = c.form == 1 ? std::vector<Pt3D>{{0, 0, 0}, {6, 4, 0}}
                                            : std::vector<Pt3D>{{0, 2 * kR2, 0}, {-3 * kR2, 0, 0}, {0, -2 * kR2, 0}};
        auto e = formEllipse(c.form, pts);
        ASSERT_EQ(e->Regen(), 1);
        e->m_flags.displayFlags = c.display;
        PickDouble pick;
        // Static so that the hook below can read it without a capture, which lets the lambda be
        // used as a plain function. A static is initialised once, hence the separate assignment
        // for every case.
        static long pointsHit;
        pointsHit = c.pointsHit;
        pick.dptSegHit = 1;
        ENT_Hooks().checkDefPtInBox = [](EntData* ent, const SelectStruct&, double*, SelectInfoStruct* info) -> short {
            // Reporting no point hit sends the selection on to the drawn curve, where the pick
            // double answers with a hit.
            if (pointsHit == 0) return 0;
            info->ent = ent;
            info->kind = PICK_KIND_DEF_POINTS;
            info->partCount = pointsHit;
            return 1;
        };
        SelectStruct settings;
        settings.pickPoints = 1;
        SelectInfoStruct info;
        // The box is far larger than the ellipse, so the extents cannot reject it and the outcome
        // rests on the hits reported by the hook and the pick double.
        double box[4] = {-1e6, -1e6, 1e6, 1e6};
        EXPECT_EQ(e->EntSelect(settings, box, &info), c.expected);
    }
}

TEST_F(EllipseTest, PickBoxesAwayFromTheExtentsMissWithoutAPickTest)
{
    auto e = arc(3, 2, 0, 360);
    // Display points and extents are calculated first because the pick box is compared with the
    // extents.
    ASSERT_EQ(GEI_CurveCalcDisplay(e.get(), KERNEL_DisplayTolerance(2)), 1);
    e->CalcExtents(17);
    PickDouble pick;
    // The double is set to report a hit, so the 0 for the far box must come from the extents. The
    // empty call list confirms that the segment test was not reached.
    pick.dptSegHit = 1;
    SelectStruct settings;
    SelectInfoStruct info;
    double away[4] = {10, 10, 12, 12};
    EXPECT_EQ(e->EntSelect(settings, away, &info), 0);
    EXPECT_TRUE(pick.calls.empty());
    // This box surrounds (3,0), the end of the major axis, and so leads to exactly one segment
    // test.
    double over[4] = {2.5, -0.5, 3.5, 0.5};
    EXPECT_EQ(e->EntSelect(settings, over, &info), 1);
    EXPECT_EQ(pick.calls, std::vector<std::string>{"dptseg"});
    // The cursor test goes by the window box of the extents.
    const EntExtents* x = e->Extents();
    EXPECT_EQ(e->CursorSelect(x->winMinX, x->winMinY, 4), 1);
    EXPECT_EQ(e->CursorSelect(x->winMaxX + 20, x->winMaxY + 20, 4), 0);
}

// ---------------------------------------------------------------------------
// Projection, breaking, reversal and tangents

TEST_F(EllipseTest, ProjectPointOnArcsClampsToTheNearerEnd)
{
    // Points beyond the arc give result 0, yet the outputs are still filled with the nearer end.
    // From (1.5,-2) the start (2,0) is about 2.06 away and the end (0,1) about 3.35, so the start
    // is chosen with parameter 0. A param of -1 in the table means that the value is checked by
    // range and against the edge.
    auto e = arc(2, 1, 0, 90);
    struct Case {
        const char* name;
        Pt3D in;
        short mode, result;
        double param;
        Pt3D out;
    } cases[] = {
        {"inside the arc", {2 * std::cos(M_PI / 6) * 1.2, std::sin(M_PI / 6) * 1.2, 0}, 0, 1, -1, {}},
        {"at the start", {2, 0, 0}, 0, 1, 0, {2, 0, 0}},
        {"at the end", {0, 1, 0}, 0, 1, 1, {0, 1, 0}},
        {"beyond, nearer the start", {1.5, -2, 0}, 0, 0, 0, {2, 0, 0}},
        {"beyond, nearer the end", {-2, 0.4, 0}, 0, 0, 1, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pt3D out, tangent;
        double t = 0;
        EXPECT_EQ(e->ProjectPoint(c.mode, c.in, &out, &tangent, &t), c.result);
        if (c.param >= 0) {
            EXPECT_NEAR(t, c.param, 1e-9);
            EXPECT_TRUE(near(out, c.out, 1e-7));
        } else {
            EXPECT_GT(t, 0.05);
            EXPECT_LT(t, 0.95);
            // The parameter is the edge's own fraction.
            EXPECT_LT(distance(curves::PointAt(e.get(), t), out), 1e-7);
        }
        EXPECT_GT(tangent.length(), 0);
    }
    // The parallelogram forms give the fraction of their edge.
    auto rhombus = formEllipse(4, {{0, 2 * kR2, 0}, {-3 * kR2, 0, 0}, {0, -2 * kR2, 0}});
    ASSERT_EQ(rhombus->Regen(), 1);
    for (const Pt3D& in : {Pt3D(4, 1, 0), Pt3D(-1, -3, 0), Pt3D(0.5, 2.5, 0)}) {
        Pt3D out;
        double t = 0;
        EXPECT_EQ(rhombus->ProjectPoint(0, in, &out, nullptr, &t), 1);
        EXPECT_LT(distance(curves::PointAt(rhombus.get(), t), out), 1e-7);
    }
    // The kernel's own parameter when asked with -10.
    Pt3D out;
    // The -10 is an input, read before the parameter is written over it. The point (0,3) projects
    // to the top of the arc, so the answer is the angle pi / 2 in radians, where the fraction
    // would be 1.
    double raw = -10;
    EXPECT_EQ(e->ProjectPoint(0, Pt3D(0, 3, 0), &out, nullptr, &raw), 1);
    EXPECT_NEAR(raw, M_PI / 2, 1e-7);
}

TEST_F(EllipseTest, QuadrantsAreFourAlsoOnArcs)
{
    // The arc ends at 90 degrees, so two of the four quadrant points lie off it and are still
    // reported.
    auto e = arc(2, 1, 0, 90);
    Pt3D q[4];
    short n = 0;
    e->GetQuadrants(q, &n);
    EXPECT_EQ(n, 4);
    EXPECT_TRUE(near(q[0], Pt3D(2, 0, 0), 1e-7));
    EXPECT_TRUE(near(q[1], Pt3D(0, 1, 0), 1e-7));
}

// The cast is unchecked, so the entity must be an ellipse. The sweep is in degrees and would be
// negative for a piece whose end angle is stored below its start.
double sweepOf(EntData* e)
{
    auto* el = static_cast<EllipseClass*>(e);
    return el->EndAngle() - el->StartAngle();
}

TEST_F(EllipseTest, BreakMakesPiecesThatCoverTheEllipse)
{
    // Both points are on the curve, at 0.5 and 2.5 radians. On the full ellipse they cut off
    // 114.59 degrees, and the other piece crosses the seam with 245.41. The total of 360 holds
    // just if that piece's end angle counts on past its start. A single cut of a closed ellipse
    // gives no pieces.
    const Pt3D on1(2 * std::cos(0.5), std::sin(0.5), 0), on2(2 * std::cos(2.5), std::sin(2.5), 0);
    struct Case {
        const char* name;
        double start, end;
        std::vector<Pt3D> at;
        size_t pieces;
        double total;
    } cases[] = {
        {"full, one point", 0, 360, {on1}, 0, 0},
        {"full, two points", 0, 360, {on1, on2}, 2, 360},
        {"arc, one point", 0, 180, {on1}, 2, 180},
        {"arc, two points", 0, 180, {on1, on2}, 3, 180},
        {"arc, at its start", 0, 180, {{2, 0, 0}}, 1, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = arc(2, 1, c.start, c.end);
        qozList pieces;
        std::vector<Pt3D> at = c.at;
        e->Break(at.data(), static_cast<long>(at.size()), &pieces);
        ASSERT_EQ(static_cast<size_t>(pieces.Count()), c.pieces);
        double total = 0;
        for (long i = 0; i < pieces.Count(); i++) {
            // The test owns the pieces and frees them here; the list is then used for nothing but
            // its count and the remaining entries.
            std::unique_ptr<EntData> piece(LINK_ListEntity(&pieces, i));
            EXPECT_EQ(piece->m_flags.subType, 5);
            total += sweepOf(piece.get());
        }
        EXPECT_NEAR(total, c.total, 1e-6);
        EXPECT_EQ(sweepOf(e.get()), c.end - c.start);  // the ellipse itself stays
    }
}

// The two pieces of a break meet at the point of the parameter, also on a
// ellipse that is no circle.
TEST_F(EllipseTest, EntBreakPiecesMeetAtTheBreakPoint)
{
    for (double t : {0.1, 0.3, 0.55, 0.9}) {
        SCOPED_TRACE(t);
        auto e = arc(4, 1, 20, 300);
        e->m_flags.pen.SetWidth(3);
        const Pt3D p = curves::PointAt(e.get(), t);
        e->EntBreak(1, t, p);
        ASSERT_NE(EntList.first, nullptr);
        ASSERT_NE(EntList.second, nullptr);
        // The pieces belong to the test from here on and are freed at the end of each pass, while
        // EntList keeps the stale pointers until the next break.
        std::unique_ptr<EntData> a(EntList.first), b(EntList.second);
        EXPECT_LT(distance(curves::PointAt(a.get(), 1), p), 1e-7);
        EXPECT_LT(distance(curves::PointAt(b.get(), 0), p), 1e-7);
        EXPECT_LT(distance(curves::PointAt(a.get(), 0), curves::PointAt(e.get(), 0)), 1e-7);
        EXPECT_LT(distance(curves::PointAt(b.get(), 1), curves::PointAt(e.get(), 1)), 1e-7);
        EXPECT_EQ(b->m_flags.pen.GetWidth(), 3);
    }
    auto e = arc(4, 1, 20, 300);
    // A fraction of 1.5 lies outside the curve. No pieces may come back, and the pointers left in
    // EntList by the loop above must be cleared.
    e->EntBreak(1, 1.5, Pt3D());
    EXPECT_EQ(EntList.first, nullptr);
    EXPECT_EQ(EntList.second, nullptr);
    EXPECT_EQ(e->TrimCurve(Pt3D(), 1), 0);
}

TEST_F(EllipseTest, ReversalKeepsTheCurveAndTurnsItsSense)
{
    struct Case {
        const char* name;
        // A function rather than an ellipse, so that each case builds its own one when it runs.
        std::function<std::unique_ptr<EllipseClass>()> make;
    } cases[] = {
        {"parameter arc", [] { return arc(3, 2, 30, 120); }},
        {"box corners", [] { return formEllipse(1, {{0, 0, 0}, {6, 4, 0}}); }},
        {"conjugate diameters", [] { return formEllipse(2, {{0, 0, 0}, {3 / kR2, -2 / kR2, 0}, {3 * kR2, 0, 0}}); }},
        {"parallelogram", [] { return formEllipse(4, {{1, 5, 0}, {0, 0, 0}, {4, 0, 0}}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = c.make();
        ASSERT_EQ(e->Regen(), 1);
        // The curve is sampled before the reversal at 0, a quarter and 1, to be found afterwards
        // at 1, three quarters and 0. A quarter point is used because the middle would stay in
        // place whichever way the curve runs.
        const Pt3D s = curves::PointAt(e.get(), 0), m = curves::PointAt(e.get(), 0.25),
                   f = curves::PointAt(e.get(), 1);
        e->Direction(0);
        ASSERT_EQ(e->Regen(), 1);
        EXPECT_LT(distance(curves::PointAt(e.get(), 1), s), 1e-6);
        EXPECT_LT(distance(curves::PointAt(e.get(), 0.75), m), 1e-6);
        EXPECT_LT(distance(curves::PointAt(e.get(), 0), f), 1e-6);
    }
    auto e = arc(3, 2, 30, 120);
    e->Direction(0);
    // Reversal turns the Y axis over, which changes the sign of the angles: the new start is 360 -
    // 120 = 240 and the new end 360 - 30 = 330.
    EXPECT_EQ(e->StartAngle(), 240);
    EXPECT_EQ(e->EndAngle(), 330);
    EXPECT_TRUE(near(e->YAxis(), Pt3D(0, -1, 0)));
}

TEST_F(EllipseTest, TangentPointsFromAPointOutside)
{
    auto e = arc(2, 1, 0, 360);
    Pt3D pts[10];
    short n = 0;
    EXPECT_EQ(e->TangentPoints(Pt3D(4, 0, 0), pts, &n), 2);
    ASSERT_EQ(n, 2);
    for (int i = 0; i < 2; i++) {
        // x = a^2 / 4 for the touching points seen from (4, 0).
        EXPECT_NEAR(pts[i].x, 1, 1e-6);
        // At x = 1 the ellipse gives y^2 = 1 - 1 / 4 = 0.75. The absolute value leaves the order
        // of the upper and lower point open.
        EXPECT_NEAR(std::fabs(pts[i].y), std::sqrt(0.75), 1e-6);
    }
}

// ---------------------------------------------------------------------------
// Transforms, copies and projection onto planes

TEST_F(EllipseTest, TransformsAndCopies)
{
    Matrix4 scale;
    scale.scale(2.0);
    Matrix4 move;
    move.translate(1, 2, 3);
    // In this matrix convention a turn by 90 takes the centre (1,0,0) to (0,-1,0), as the rotation
    // row expects.
    const Matrix4 turn = Matrix4().rotate(Pt3D(), Pt3D(0, 0, 1), 90);
    struct Case {
        const char* name;
        Matrix4 m;
        double a, b;
        Pt3D centre;
    } cases[] = {
        {"translation", move, 3, 2, {2, 2, 3}},
        {"scaling by 2", scale, 6, 4, {2, 0, 0}},
        {"rotation", turn, 3, 2, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = arc(3, 2, 0, 90, {1, 0, 0});
        e->SetId(5);
        std::unique_ptr<EntData> copy(e->Copy(c.m));
        ASSERT_NE(copy, nullptr);
        auto* el = static_cast<EllipseClass*>(copy.get());
        EXPECT_NEAR(el->MajorRadius(), c.a, 1e-9);
        EXPECT_NEAR(el->MinorRadius(), c.b, 1e-9);
        EXPECT_TRUE(near(el->Center(), c.centre, 1e-9));
        // The copy must not carry on the id of the original, which was set to 5 for this check.
        EXPECT_NE(copy->m_flags.id, 5);
        EXPECT_EQ(e->MajorRadius(), 3);  // the original stays
        // The copy's edge lies where its block says.
        Pt3D p = el->Center() + curves::along(el->XAxis(), el->MajorRadius());
        EXPECT_LT(distance(curves::PointAt(copy.get(), 0), p), 1e-7);
        // Modify does the same in place.
        e->Modify(2, c.m, nullptr);
        EXPECT_NEAR(e->MajorRadius(), c.a, 1e-9);
        EXPECT_TRUE(near(e->Center(), c.centre, 1e-9));
    }
    // Scaling by axis keeps a parameter ellipse on the scaled points.
    Matrix4 stretch;
    stretch.scale(2, 1, 1);
    auto wide = arc(3, 2, 0, 360);
    wide->Modify(2, stretch, nullptr);
    EXPECT_NEAR(wide->MajorRadius(), 6, 1e-9);
    EXPECT_NEAR(wide->MinorRadius(), 2, 1e-9);
    EXPECT_LT(distance(curves::PointAt(wide.get(), 0.25), Pt3D(0, 2, 0)), 1e-7);
    // A form whose radii come from its points is scaled once.
    auto box = formEllipse(1, {{0, 0, 0}, {6, 4, 0}});
    // The points become (0,0) and (12,8), giving radii 6 and 4. Scaling the radii as well as the
    // points they are derived from would give 12 and 8.
    box->Regen();
    box->Modify(2, scale, nullptr);
    EXPECT_NEAR(box->MajorRadius(), 6, 1e-9);
    EXPECT_NEAR(box->MinorRadius(), 4, 1e-9);
}

TEST_F(EllipseTest, ProjectCurveOntoAParallelPlaneKeepsTheShape)
{
    for (unsigned char form : {5, 1}) {
        SCOPED_TRACE(int(form));
        std::unique_ptr<EllipseClass> e = form == 5 ? arc(3, 2, 0, 180, {1, 1, 0}) : formEllipse(1, {{0, 0, 0}, {6, 4, 0}});
        e->Regen();
        // The target plane lies at z = 5 and its normal points against that of the ellipse, so the
        // shape must survive opposite normals too. The caller owns the returned curve.
        std::unique_ptr<CurveClass> p(e->ProjectCurve(Pt3D(0, 0, 5), Pt3D(0, 0, -1), 0));
        ASSERT_NE(p, nullptr);
        // The result must still be an ellipse and not some more general curve of the same shape.
        auto* el = dynamic_cast<EllipseClass*>(p.get());
        ASSERT_NE(el, nullptr);
        EXPECT_NEAR(el->MajorRadius(), 3, 1e-9);
        EXPECT_NEAR(el->MinorRadius(), 2, 1e-9);
        EXPECT_NEAR(el->Center().z, 5, 1e-9);
        EXPECT_NEAR(curves::PointAt(p.get(), 0.5).z, 5, 1e-9);
    }
}

TEST_F(EllipseTest, CentreAndEndSetters)
{
    auto e = formEllipse(1, {{0, 0, 0}, {6, 4, 0}});
    e->CalcEllipseParameters(false);
    // Moving the centre from (3,2) to (10,10) shifts both corners by (7,8).
    e->Center(Pt3D(10, 10, 0));
    EXPECT_TRUE(near(e->GetPts(0), Pt3D(7, 8, 0)));
    EXPECT_TRUE(near(e->GetPts(1), Pt3D(13, 12, 0)));
    auto a = arc(2, 1, 0, 360);
    // The given point need not be on the curve: (0,5,0) lies straight above the centre and sets
    // the end angle to 90.
    a->EndPt(Pt3D(0, 5, 0));
    EXPECT_NEAR(a->EndAngle(), 90, 1e-9);
    a->StartPt(Pt3D(-1, 0, 0));
    EXPECT_NEAR(a->StartAngle(), 180, 1e-9);
    // The setter changed the start angle alone; the reader still gives the point at angle 0 of the
    // axes, not the point where the arc now begins.
    EXPECT_TRUE(near(a->StartPt(), Pt3D(2, 0, 0)));
}

TEST_F(EllipseTest, CircleAnglesConvertOnThePointsSide)
{
    auto e = arc(2, 1, 0, 360);
    struct Case {
        double angle, expected;
    } cases[] = {
        {45, std::atan2(std::sqrt(2.0) / 2, std::sqrt(2.0)) * 180 / M_PI},
        {315, 360 - std::atan2(std::sqrt(2.0) / 2, std::sqrt(2.0)) * 180 / M_PI},
        {90, 90},
        {180, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        double result = 0;
        EXPECT_EQ(ELL_ConvertCircleAngle(e.get(), c.angle, result), 1);
        EXPECT_NEAR(result, c.expected, 1e-9);
    }
    auto part = arc(2, 1, 0, 90);
    double result = 0;
    // An angle off the arc is refused with 0, but the result is still set, to the angle that was
    // passed in.
    EXPECT_EQ(ELL_ConvertCircleAngle(part.get(), 200, result), 0);
    EXPECT_EQ(result, 200);
}

// ---------------------------------------------------------------------------
// Curve -> edge -> curve

TEST_F(EllipseTest, EllipsesSurviveTheRoundTripThroughKernelEdges)
{
    const Pt3D tilted(0.2, -0.3, 0.9);
    struct Case {
        const char* name;
        // The cases hand over new ellipses as plain pointers, which the loop below takes into
        // ownership.
        std::function<EllipseClass*()> make;
    } cases[] = {
        {"ellipse arc", [] { return new EllipseClass({0, 0, 0}, {1, 1, 0}, {0, 0, 1}, 4, 1.5 / 4, 20, 160, 2); }},
        {"full ellipse", [&] { return new EllipseClass({2, 0, 1}, {0.9, 0, -0.2}, tilted, 3, 2.0 / 3, 0, 360, 2); }},
        {"box corners", [] {
             auto* e = new EllipseClass();
             e->m_flags.SetSubType(1);
             Pt3D pts[2] = {{0, 0, 0}, {6, 4, 0}};
             e->AssignPts(pts, 2);
             // Derives the radii and axes from the two corners; the other cases pass them to the
             // constructor.
             e->Regen();
             return e;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<EllipseClass> curve(c.make());
        // The predicate demands that the curve made back from the edge is an ellipse, so the right
        // shape in another kind of entity does not pass.
        expectEdgeRoundTrip(curve.get(), [](EntData* e) { return dynamic_cast<EllipseClass*>(e) != nullptr; });
    }
}

}  // namespace
