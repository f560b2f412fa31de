// The construction plane entity: record, conversions, projection, lock,
// standard planes, in-plane tests, view alignment, the document record,
// undo and the plane store.
#include "entities/core/construction_plane.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "base/math/math_upcalls.h"
#include "base/prefs.h"
#include "base/string_utils.h"
#include "cplane_test_view.h"
#include "entities/core/entity_stream.h"
#include "entity_test_support.h"
#include "ui/dialog.h"

using namespace entity_testing;
using namespace cplane_testing;

namespace {

// Strings where every entry reads "#id", with the plane texts set.
InternationalString* planeStrings(const std::string& prefix = "Plane ")
{
    // The table is indexed by id minus one, so id 1 reads "#1" from texts[0]. The named entries
    // below must be set after the fill loop, which would otherwise overwrite them.
    std::vector<std::string> texts(7000);
    for (unsigned int i = 0; i < texts.size(); ++i) texts[i] = "#" + std::to_string(i + 1);
    texts[4666 - 1] = prefix;
    texts[4667 - 1] = "Global";
    texts[4668 - 1] = "Dynamic";
    texts[853 - 1] = "bad plane record";
    return new InternationalString(texts);
}

// Fixture for code that works through globals: the string table, preferences, entity list, current
// plane, pending plane and hooks. They are reset both before and after each test, so neither an
// earlier test nor this one leaves a plane or hook behind.
class CPlaneTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        resetPlanes();
        SS = planeStrings();
        prefs = new UserPrefs();
        list = std::make_unique<EntListClass>();
        // The global is a plain alias and the unique_ptr keeps ownership, which is why TearDown
        // clears the alias before it destroys the list.
        thelist = list.get();
    }
    void TearDown() override
    {
        thelist = nullptr;
        list.reset();
        delete prefs;
        prefs = nullptr;
        resetPlanes();
        EntityTest::TearDown();
    }
    static void resetPlanes()
    {
        // This replaces the whole CPlaneHooks record, so hooks a test set directly, such as
        // setCplMode or drawPopups, go together with the view.
        removeView();
        delete cp;
        cp = nullptr;
        delete pStartingCP;
        pStartingCP = nullptr;
        gNewCPOnOff = 0;
        // With the plane's factory and the math upcalls cleared, tests that read planes from a
        // list or ask the math routines for the axes call CP_Init themselves.
        ENT_RegisterKind(ENT_CONSTRUCTION_PLANE, nullptr);
        MATH_Upcalls() = MathUpcalls{};
    }

    // A plane tilted about X by 30 degrees, its origin off the model's.
    static void tilt(CPClass& plane)
    {
        // The axes are orthonormal and right-handed: with c = 0.866 and s = 0.5, X ^ Y = (1,0,0) ^
        // (0,c,s) = (0,-s,c), the normal passed below. The round trips through local coordinates
        // rely on this.
        const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
        plane.cp_defconpln(Pt3D(1, 0, 0), Pt3D(0, c, s), Pt3D(0, -s, c), Pt3D(1, 2, 3));
        // The stored axes must be defined first, because set_viewcp derives the current axes from
        // them for whatever view is installed.
        plane.set_viewcp();
    }

    std::unique_ptr<EntListClass> list;
};

TEST_F(CPlaneTest, NewPlaneHasTheModelAxesTheSymbolAndTheLastDisplayDefault)
{
    // The constructor argument is the subtype. In these tests 1 is the global plane, 0 the dynamic
    // one and 10 a plane made by name.
    CPClass first(10);
    EXPECT_EQ(first.m_flags.type, ENT_CONSTRUCTION_PLANE);
    EXPECT_EQ(first.m_flags.subType, 10);
    EXPECT_EQ(first.m_flags.ownerKind, 1);
    EXPECT_FALSE(first.CheckFlags());
    const CPClass::CPStruct& r = first.Record();
    for (const Pt3D* p : {&r.xAxis, &r.curXAxis}) expectNear(*p, Pt3D(1, 0, 0));
    for (const Pt3D* p : {&r.yAxis, &r.curYAxis}) expectNear(*p, Pt3D(0, 1, 0));
    for (const Pt3D* p : {&r.normal, &r.curNormal}) expectNear(*p, Pt3D(0, 0, 1));
    expectNear(r.origin, Pt3D());
    ASSERT_EQ(first.GetNumDefPts(), 13);
    expectNear(first.GetPts(3), Pt3D(8, 0, 0));
    expectNear(first.GetPts(9), Pt3D(0, 5, 0));
    EXPECT_EQ(first.DisplayCP(), 0);

    // Setting the display on one plane also changes what later planes start with: the plane made
    // on the next line has another subtype and was never set, yet it reads 1.
    first.DisplayCP(1);
    EXPECT_EQ(CPClass(0).DisplayCP(), 1);
}

TEST_F(CPlaneTest, LocalAndModelCoordinatesConvertBothWays)
{
    CPClass plane(10);
    tilt(plane);
    const Pt3D local(2, -3, 0.5);
    Pt3D model, back, vec, backVec;
    plane.LocalToMod(local, model);
    plane.ModToLocal(model, back);
    expectNear(back, local);
    plane.LocalToModVec(local, vec);
    // A point is rotated and shifted, a vector only rotated, so the same local triple differs by
    // the origin. Here vec is about (2, -2.848, -1.067) and model about (3, -0.848, 1.933).
    expectNear(model - vec, Pt3D(1, 2, 3));
    plane.ModToLocalVec(vec, backVec);
    expectNear(backVec, local);
}

TEST_F(CPlaneTest, ProjectionInAParallelViewFollowsTheLineOfSight)
{
    installView(topView());
    CPClass plane(10);
    plane.cp_defconpln(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(0, 0, 2));
    plane.set_viewcp();
    Pt3D on;
    // The sight is (0,0,-1), so the point slides 5 units down from z = 7 to the plane at z = 2
    // while x and y stay as they were.
    plane.ModToCon(Pt3D(1, -2, 7), &on);
    expectNear(on, Pt3D(1, -2, 2));
}

TEST_F(CPlaneTest, ProjectionOfAPlaneSeenEdgeOnReturnsThePointWithTinyCoordinatesZeroed)
{
    // The sight (0,1,0) is perpendicular to the plane's normal (0,0,1), so a line of sight never
    // crosses the plane at a single point and the projection has to fall back to the given point.
    installView(frontView());
    CPClass plane(10);
    // Current axes as defined, so that the plane stays edge-on to the view.
    Pt3D on;
    plane.ModToCon(Pt3D(5e-7, 3, -4e-7), &on);
    // Exact comparison is intended: 5e-7 and -4e-7 must become true zeros, not merely stay small,
    // while 3 passes through unchanged.
    EXPECT_EQ(on.x, 0.0);
    EXPECT_EQ(on.y, 3.0);
    EXPECT_EQ(on.z, 0.0);
}

TEST_F(CPlaneTest, ProjectionInAPerspectiveViewLandsUnderTheCursor)
{
    // With the centre at the origin the eye is at -40 * sight = (0,-24,32), above all three sample
    // points, so each ray meets z = 0 in front of the eye. For (3,4,7) the ray is stretched by
    // 32/25 = 1.28 and lands at (3.84, 11.84, 0).
    TestView v;
    v.right = Pt3D(1, 0, 0);
    v.sight = Pt3D(0, 0.6, -0.8);
    v.up = Pt3D(0, 0.8, 0.6);
    v.perspective = true;
    v.eyeDistance = 40.0;
    installView(v);
    CPClass plane(10);
    for (const Pt3D& p : {Pt3D(3, 4, 7), Pt3D(-6, 1, 2), Pt3D(0.5, -3, 9)}) {
        SCOPED_TRACE(testing::Message() << p.x << " " << p.y << " " << p.z);
        Pt3D on;
        plane.ModToCon(p, &on);
        EXPECT_NEAR(on.z, 0.0, 1e-9);
        double px, py, ox, oy;
        view().toWin(p, &px, &py);
        view().toWin(on, &ox, &oy);
        // The two points are compared in the window rather than in the model, since a point and
        // its projection lie on one ray but may be far apart in space. The bound matches the two
        // pixels of ToleranceCheck.
        EXPECT_LT(std::fabs(px - ox), 2.0);
        EXPECT_LT(std::fabs(py - oy), 2.0);
    }
}

TEST_F(CPlaneTest, ToleranceIsStrictlyBelowTwoPixels)
{
    // At one pixel per unit the model origin falls on the window centre (200,150), so the offsets
    // added to wx below are the pixel distances themselves.
    installView(topView(1.0));
    CPClass plane(10);
    Pt3D p(0, 0, 0);
    double wx = view().cx() + 1.999, wy = view().cy();
    EXPECT_EQ(plane.ToleranceCheck(wx, wy, &p), 1);
    wx = view().cx() + 2.0;
    EXPECT_EQ(plane.ToleranceCheck(wx, wy, &p), 0);
}

TEST_F(CPlaneTest, LockMovesThePointOntoTheChosenAlignmentLine)
{
    CPClass plane(10);
    const Pt3D ref(1, 1, 0);
    // Modes 1 and 2 keep the point on the line through ref along X or Y, 3 on the X+Y diagonal, 4
    // on the normal; 0 takes the nearest line and an unknown mode changes nothing. Mode 0 also
    // tries the other diagonal: (-2,4.1) is (-3,3.1) from ref, which projects to (-3.05,3.05) and
    // gives (-2.05,4.05).
    struct Case {
        short mode;
        Pt3D pt;
        Pt3D expected;
    } cases[] = {
        {1, Pt3D(3, 2, 0), Pt3D(3, 1, 0)},
        {2, Pt3D(3, 2, 0), Pt3D(1, 2, 0)},
        // The X+Y diagonal only, even for a point on the other diagonal.
        {3, Pt3D(0, 2, 0), Pt3D(1, 1, 0)},
        {3, Pt3D(3, 2, 0), Pt3D(2.5, 2.5, 0)},
        {4, Pt3D(3, 2, 5), Pt3D(1, 1, 5)},
        {0, Pt3D(5, 1.2, 0), Pt3D(5, 1, 0)},
        {0, Pt3D(1.1, 6, 0), Pt3D(1, 6, 0)},
        {0, Pt3D(3, 3.2, 0), Pt3D(3.1, 3.1, 0)},
        {0, Pt3D(-2, 4.1, 0), Pt3D(-2.05, 4.05, 0)},
        // Equally far from all four lines: unchanged.
        {0, Pt3D(1, 1, 5), Pt3D(1, 1, 5)},
        {7, Pt3D(3, 2, 0), Pt3D(3, 2, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.pt.x << "," << c.pt.y);
        // LockPt changes the point in place, so it works on a copy and the table entry stays as it
        // was.
        Pt3D pt = c.pt;
        plane.LockPt(c.mode, ref, &pt);
        expectNear(pt, c.expected);
    }
}

TEST_F(CPlaneTest, StandardPlanesAreRecognisedUnderBothConventions)
{
    // Only subtype 0 is judged by its axes: subtype 1 is global even with a front normal, and
    // subtype 10 is "other" even with the top plane's axes. The aircraft setting swaps front and
    // side, so normal (0,-1,0) is front without it and side with it.
    struct Case {
        unsigned char subType;
        Pt3D normal;
        Pt3D xAxis;
        short aircraft;
        short code;
    } cases[] = {
        {0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0, CP_CODE_TOP},
        {10, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0, CP_CODE_OTHER},
        {1, Pt3D(0, -1, 0), Pt3D(1, 0, 0), 0, CP_CODE_GLOBAL},
        {0, Pt3D(0, -1, 0), Pt3D(1, 0, 0), 0, CP_CODE_FRONT},
        {0, Pt3D(0, -1, 0), Pt3D(1, 0, 0), 1, CP_CODE_SIDE},
        {0, Pt3D(1, 0, 0), Pt3D(0, 1, 0), 0, CP_CODE_SIDE},
        {0, Pt3D(1, 0, 0), Pt3D(0, 1, 0), 1, CP_CODE_FRONT},
        {0, Pt3D(0, 0, -1), Pt3D(1, 0, 0), 0, CP_CODE_OTHER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case code " << c.code << " aircraft " << c.aircraft);
        prefs->generalGroup->AircraftViews = c.aircraft;
        CPClass plane(c.subType);
        // Y is the normal crossed with X, which keeps the frame right-handed: (0,0,1) ^ (1,0,0) =
        // (0,1,0) for the top plane.
        plane.cp_defconpln(c.xAxis, c.normal ^ c.xAxis, c.normal, Pt3D());
        plane.set_viewcp();
        EXPECT_EQ(plane.GetStringSymbol(nullptr, 0), c.code);
        // The planes the commands make are the planes recognised.
        Pt3D x, n;
        // This is the reverse check: the axes produced for a code must lead back to that code
        // under the same AircraftViews value. Codes for which CP_StandardPlaneAxes returns false
        // have no axes to try.
        if (c.subType == 0 && CP_StandardPlaneAxes(c.code, &x, &n)) {
            plane.cp_defconpln(x, n ^ x, n, Pt3D());
            plane.set_viewcp();
            EXPECT_EQ(plane.GetStringSymbol(nullptr, 0), c.code);
        }
    }
}

TEST_F(CPlaneTest, APlaneFacingTheViewIsTheViewPlaneAndNamesAreCopiedWithinTheBuffer)
{
    TestView v;
    // The view is oblique, so its plane matches no standard plane and only the comparison with the
    // view can name it. The normal (0.8,-0.6,0) crossed with right gives (0,0,1), the view's up.
    v.right = Pt3D(0.6, 0.8, 0);
    v.up = Pt3D(0, 0, 1);
    v.sight = Pt3D(-0.8, 0.6, 0);  // the view's z (towards the viewer) is -sight
    installView(v);
    CPClass plane(0);
    const Pt3D n = v.sight.neg();
    plane.cp_defconpln(v.right, n ^ v.right, n, Pt3D());
    plane.set_viewcp();
    // Four bytes leave room for three characters and the terminator, so a correct result fills the
    // buffer exactly.
    char name[4];
    EXPECT_EQ(plane.GetStringSymbol(name, sizeof name), CP_CODE_VIEW);
    EXPECT_STREQ(name, "#85");

    CPClass global(1);
    char full[16];
    EXPECT_EQ(global.GetStringSymbol(full, sizeof full), CP_CODE_GLOBAL);
    EXPECT_STREQ(full, "GLOBAL");
}

TEST_F(CPlaneTest, InPlaneTestsUseTheirThresholds)
{
    CPClass plane(10);
    plane.cp_defconpln(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(0, 0, 1));
    plane.set_viewcp();
    TestEntity point(ENT_POINT);
    // The deviation counts on both sides of the plane at z = 1: 0.00005 above or below is in,
    // 0.0002 is out, so the limit for a point lies between the two.
    for (auto [z, in] : {std::pair{1.00005, 1}, {1.0002, 0}, {0.99995, 1}}) {
        point.AssignPts(std::vector<Pt3D>{Pt3D(4, 5, z)}.data(), 1);
        EXPECT_EQ(plane.EntInWorkPlane(&point), in) << z;
    }
    // An entity without points is reported as outside; there is no coordinate to test.
    TestEntity empty(ENT_POINT);
    EXPECT_EQ(plane.EntInWorkPlane(&empty), 0);

    TestCurve line;
    // The ends lie 0.00015 off on opposite sides and the line still counts as in the plane. The
    // next pair lies wholly above, by 0.0002 and 0.0006, and is rejected.
    const Pt3D across[] = {Pt3D(0, 0, 1.00015), Pt3D(1, 0, 0.99985)};
    line.AssignPts(across, 2);
    EXPECT_EQ(plane.EntInWorkPlane(&line), 1);
    const Pt3D above[] = {Pt3D(0, 0, 1.0002), Pt3D(1, 0, 1.0006)};
    line.AssignPts(above, 2);
    EXPECT_EQ(plane.EntInWorkPlane(&line), 0);
    // The text's point lies exactly on the plane, so the 0 comes from the entity's kind and not
    // from its distance.
    TestEntity other(ENT_TEXT);
    other.AssignPts(std::vector<Pt3D>{Pt3D(0, 0, 1)}.data(), 1);
    EXPECT_EQ(plane.EntInWorkPlane(&other), 0);
}

TEST_F(CPlaneTest, CurvesAndPointsOutsideThePlaneFadeTowardsTheBackground)
{
    CPClass plane(10);
    prefs->colorGroup->SetBackground(RGB8{255, 255, 255});
    TestEntity off(ENT_POINT);
    off.AssignPts(std::vector<Pt3D>{Pt3D(0, 0, 1)}.data(), 1);
    TestEntity on(ENT_POINT);
    on.AssignPts(std::vector<Pt3D>{Pt3D(0, 0, 0)}.data(), 1);
    // The surface lies off the plane just like the first point, which shows that its kind keeps it
    // from fading.
    TestEntity surface(ENT_SURFACE);
    surface.AssignPts(std::vector<Pt3D>{Pt3D(0, 0, 1)}.data(), 1);

    RGB8 c{0, 100, 255};
    plane.EntInWorkPlaneColor(&off, c);
    EXPECT_EQ(c, (RGB8{0, 100, 255})) << "no fading without the switch";
    globals = new GlobalClass();
    globals->workPlaneColoring = 1;
    plane.EntInWorkPlaneColor(&off, c);
    // Each channel moves four fifths of the way to the white background: 0 becomes 204, 100
    // becomes 100 + 0.8 * 155 = 224, and 255 is already there.
    EXPECT_EQ(c, (RGB8{204, 224, 255}));
    for (EntData* kept : {static_cast<EntData*>(&on), static_cast<EntData*>(&surface)}) {
        RGB8 k{10, 20, 30};
        plane.EntInWorkPlaneColor(kept, k);
        EXPECT_EQ(k, (RGB8{10, 20, 30}));
    }
}

TEST_F(CPlaneTest, APlaneSeenEdgeOnWorksInAPlaneFacingTheViewer)
{
    installView(frontView());
    CPClass plane(10);
    plane.set_viewcp();
    const CPClass::CPStruct& r = plane.Record();
    // Only the current axes turn towards the viewer; the stored ones keep the plane's real
    // orientation, so that it can be restored when the view changes.
    expectNear(r.normal, Pt3D(0, 0, 1));
    EXPECT_NEAR(std::fabs(TestView::dot(r.curNormal, view().sight)), 1.0, kTol);
    expectNear(r.curXAxis, Pt3D(1, 0, 0));
    expectNear(r.curYAxis, Pt3D(0, 0, 1));
    // A triple product of 1 proves the substituted axes are still right-handed: (1,0,0) ^ (0,0,1)
    // = (0,-1,0), which faces a viewer looking along +Y.
    EXPECT_NEAR(TestView::dot(r.curXAxis ^ r.curYAxis, r.curNormal), 1.0, kTol);

    installView(topView());
    // The current axes are derived afresh from the stored ones, so the turn made for the front
    // view does not carry over.
    plane.set_viewcp();
    expectNear(plane.CurNormal(), Pt3D(0, 0, 1));
}

TEST_F(CPlaneTest, DrawingViewAlignmentFollowsTheWindow)
{
    installView(topView());
    CPClass plane(10);
    // The plane is turned 90 degrees about its normal, so its own X runs up the window. Alignment
    // has to replace the current axes with the window's right and up, yet keep the origin.
    plane.cp_defconpln(Pt3D(0, 1, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1), Pt3D(4, 4, 0));
    plane.set_auxviewcp();
    expectNear(plane.CurXAxis(), Pt3D(1, 0, 0));
    expectNear(plane.CurYAxis(), Pt3D(0, 1, 0));
    expectNear(plane.CurNormal(), Pt3D(0, 0, 1));
    expectNear(plane.CurLoc(), Pt3D(4, 4, 0));

    double x, y, z;
    // The first pair is the reference position and the second the point measured from it, at ten
    // pixels per unit: (70 - 20) / 10 = 5 across and (300 - 100) / 10 = 20 up, as window y grows
    // downwards.
    WinToView(20, 300, 70, 100, &x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 5.0);
    EXPECT_DOUBLE_EQ(y, 20.0);
    EXPECT_DOUBLE_EQ(z, 0.0);
}

// The record in documents.

class CPlaneRecordTest : public CPlaneTest {
protected:
    void SetUp() override
    {
        CPlaneTest::SetUp();
        // The list reader needs a factory for the point that follows the plane in the test
        // streams; it is removed again in TearDown.
        ENT_RegisterKind(ENT_POINT, [] { return static_cast<EntData*>(new TestEntity(ENT_POINT)); });
    }
    void TearDown() override
    {
        ENT_RegisterKind(ENT_POINT, nullptr);
        CPlaneTest::TearDown();
    }
    // A written plane followed by a point, as a list block.
    std::string writeList(char kind, CPClass* plane)
    {
        EntListClass out;
        out.Insert(plane);
        // The trailing point is a marker: its id 77 comes back only if the reader consumed exactly
        // the plane's record and no more.
        auto* after = new TestEntity(ENT_POINT);
        after->SetId(77);
        out.Insert(after);
        Stream s;
        EXPECT_EQ(ENTLIST_WriteEntities(s.get(), kind, out, -1), 1);
        return s.bytes();
    }
};

TEST_F(CPlaneRecordTest, RecordsRoundTripInEveryFormWithCurrentAxesForTheReadingView)
{
    CP_Init();
    for (char kind : kAllKinds) {
        SCOPED_TRACE(testing::Message() << "kind " << int(kind));
        // The view left by the previous kind is removed first, so that tilt derives the current
        // axes without it.
        removeView();
        auto* plane = new CPClass(10);
        tilt(*plane);
        plane->DisplayCP(1);
        plane->SetName("Bench");
        plane->SetId(12);
        // The record is copied because writeList puts the plane into a list local to that
        // function; the pointer is not used after the call.
        const CPClass::CPStruct written = plane->Record();
        const std::string bytes = writeList(kind, plane);

        // Seen edge-on from the reading view: the current axes are recomputed.
        TestView v = frontView();
        // Looking along the plane's own Y axis puts the sight within the plane, which makes it
        // edge-on. The plane's X equals the view's right and its normal becomes up, so the view
        // stays orthonormal.
        v.sight = written.yAxis;
        v.up = written.normal;
        installView(v);
        Stream s;
        Stream::fill(s, bytes);
        EntListClass in;
        ASSERT_EQ(ENTLIST_ReadEntities(s.get(), kind, in), 1);
        auto* read = dynamic_cast<CPClass*>(in.GetFirstData());
        ASSERT_NE(read, nullptr);
        const CPClass::CPStruct& r = read->Record();
        for (auto [a, b] : {std::pair{&r.xAxis, &written.xAxis}, {&r.yAxis, &written.yAxis},
                            {&r.normal, &written.normal}, {&r.origin, &written.origin}})
            expectNear(*a, *b, 1e-12);
        EXPECT_EQ(read->DisplayCP(), 1);
        EXPECT_EQ(read->m_flags.subType, 10);
        EXPECT_STREQ(read->StoredName(), "Bench");
        ASSERT_EQ(read->GetNumDefPts(), 13);
        EXPECT_NEAR(std::fabs(TestView::dot(r.curNormal, v.sight)), 1.0, 1e-9);
        EXPECT_EQ(in.GetLastData()->m_flags.id, 77);
    }
}

TEST_F(CPlaneRecordTest, ARecordOfAnotherVersionIsPassedOverWhereItsSizeTellsItsEnd)
{
    for (char kind : kAllKinds) {
        SCOPED_TRACE(testing::Message() << "kind " << int(kind));
        Stream s;
        // The stream is built by hand: a count of two, then a plane whose body is a version number
        // and five doubles, then an ordinary point.
        FILEIO_write_long(s.get(), kind, 2);
        FILEIO_write_short(s.get(), kind, ENT_CONSTRUCTION_PLANE);
        CPClass plane(10);
        plane.WriteBinaryHeader(s.get(), kind, -1);
        // The position must be taken before the body is written, since SetDataSize uses it to
        // record how long the body is.
        const long at = FILEIO_GetDataPos(s.get(), kind);
        FILEIO_write_short(s.get(), kind, 2);
        for (int i = 0; i < 5; ++i) FILEIO_write_double(s.get(), kind, i);
        FILEIO_SetDataSize(s.get(), kind, at);
        FILEIO_write_short(s.get(), kind, ENT_POINT);
        TestEntity point(ENT_POINT);
        point.SetId(55);
        point.WriteHeader(s.get(), kind, -1);
        s.rewind();

        EntListClass in;
        CP_Init();
        const short result = ENTLIST_ReadEntities(s.get(), kind, in);
        // Kinds 1 and 2 carry the size, so the reader can step over the plane. Two entities were
        // announced, but the point alone ends up in the list, hence first equals last.
        if (kind == 1 || kind == 2) {
            ASSERT_EQ(result, 1);
            ASSERT_NE(in.GetFirstData(), nullptr);
            EXPECT_EQ(in.GetFirstData()->m_flags.id, 55);
            EXPECT_EQ(in.GetFirstData(), in.GetLastData());
        } else {
            // Without a size the rest of the stream cannot be found.
            EXPECT_EQ(result, 0);
            EXPECT_EQ(in.GetFirstData(), nullptr);
        }
    }
}

TEST_F(CPlaneRecordTest, DamagedAxesAreReplacedByTheModelAxesWithAWarning)
{
    for (char kind : kAllKinds) {
        SCOPED_TRACE(testing::Message() << "kind " << int(kind));
        // The log is emptied for each kind, so a warning from the previous pass cannot satisfy the
        // check at the end.
        m_logged.clear();
        CPClass plane(10);
        // One zero axis and one NaN coordinate are enough to discard the whole frame: the sound
        // normal and the origin are replaced as well, and reading still ends with ENT_IO_DONE.
        plane.cp_defconpln(Pt3D(), Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(NAN, 1, 1));
        Stream s;
        plane.WriteHeader(s.get(), kind, -1);
        s.rewind();
        CPClass read(0);
        ASSERT_EQ(read.ReadHeader(s.get(), kind), ENT_IO_DONE);
        expectNear(read.Record().xAxis, Pt3D(1, 0, 0));
        expectNear(read.Record().normal, Pt3D(0, 0, 1));
        expectNear(read.Record().origin, Pt3D());
        EXPECT_TRUE(loggedContains("damaged axes"));
    }
}

TEST_F(CPlaneRecordTest, ACutRecordFailsAtEveryLength)
{
    for (char kind : kAllKinds) {
        CPClass plane(10);
        tilt(plane);
        Stream full;
        plane.WriteHeader(full.get(), kind, -1);
        const std::string bytes = full.bytes();
        // Every seventh length is sampled, starting with an empty stream, and the loop condition
        // means each cut drops at least the last two bytes.
        for (size_t cut = 0; cut + 1 < bytes.size(); cut += 7) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " cut at " << cut);
            Stream s;
            Stream::fill(s, bytes.substr(0, cut));
            CPClass read(0);
            EXPECT_NE(read.ReadHeader(s.get(), kind), ENT_IO_DONE);
        }
        Stream s;
        CPClass read(0);
        EXPECT_EQ(read.ReadOther(s.get(), 4), ENT_IO_SKIPPED);
    }
}

TEST_F(CPlaneRecordTest, TheDocumentsCurrentPlaneBecomesCurrentAfterReading)
{
    int popups = 0;
    // The hook is a lambda without captures, so it reaches the local counter through a static
    // pointer, which is aimed at the counter on each run.
    static int* popupCount;
    popupCount = &popups;
    CP_Hooks().drawPopups = [] { ++*popupCount; };
    for (char kind : kAllKinds) {
        SCOPED_TRACE(testing::Message() << "kind " << int(kind));
        cp = new CPClass(1);
        tilt(*cp);
        // The subtype is changed from 1 to 10 so that it differs from the fresh plane made below;
        // the later check then shows it came from the record.
        cp->m_flags.subType = 10;
        Stream s;
        CP_Write(s.get(), kind);
        s.rewind();
        const CPClass::CPStruct written = cp->Record();
        delete cp;
        cp = new CPClass(1);
        // The display state is set on the plane about to be updated, because adopting the record
        // keeps the current plane's state.
        cp->DisplayCP(1);

        ASSERT_EQ(CP_Read(s.get(), kind), 1);
        // Reading only parks the plane in pStartingCP. CP_DoAfterReadFile makes it current and
        // clears the pointer, so the two calls must come in this order.
        ASSERT_NE(pStartingCP, nullptr);
        CP_DoAfterReadFile();
        EXPECT_EQ(pStartingCP, nullptr);
        expectNear(cp->Record().normal, written.normal);
        expectNear(cp->CurLoc(), Pt3D(1, 2, 3));
        EXPECT_EQ(cp->m_flags.subType, 10);
        EXPECT_EQ(cp->DisplayCP(), 1);
        delete cp;
        cp = nullptr;
    }
    EXPECT_EQ(popups, 4);
}

TEST_F(CPlaneRecordTest, ADamagedCurrentPlaneRecordChangesNothing)
{
    static std::string prompted;
    prompted.clear();
    DLGC_Hooks().promptMessage = [](short, short, const char* text) { prompted = text; };
    cp = new CPClass(1);
    for (char kind : kAllKinds) {
        SCOPED_TRACE(testing::Message() << "kind " << int(kind));
        Stream wrong;
        // A kind code other than ENT_CONSTRUCTION_PLANE has to be refused before any plane data is
        // read.
        FILEIO_write_short(wrong.get(), kind, 23);
        wrong.rewind();
        EXPECT_EQ(CP_Read(wrong.get(), kind), 0);
        EXPECT_EQ(prompted, "bad plane record");
        EXPECT_EQ(pStartingCP, nullptr);

        CPClass other(10);
        tilt(other);
        Stream full;
        FILEIO_write_short(full.get(), kind, ENT_CONSTRUCTION_PLANE);
        other.WriteHeader(full.get(), kind, -1);
        const std::string bytes = full.bytes();
        Stream cut;
        // The kind code is right this time and the last 30 bytes are missing, so the failure comes
        // inside the record. No half-read plane may be left in pStartingCP.
        Stream::fill(cut, bytes.substr(0, bytes.size() - 30));
        EXPECT_EQ(CP_Read(cut.get(), kind), 0);
        EXPECT_EQ(pStartingCP, nullptr);
        // With nothing pending this call has to leave the current plane alone, so its origin is
        // still zero.
        CP_DoAfterReadFile();
        expectNear(cp->CurLoc(), Pt3D());
    }
    Stream none;
    EXPECT_EQ(CP_Read(none.get(), 4), ENT_IO_SKIPPED);
}

TEST_F(CPlaneTest, TheMathRoutinesSeeTheCurrentPlanesAxes)
{
    CP_Init();
    // No current plane exists yet, so the model's X axis is returned. Once cp is set the same call
    // gives its axes, without a second CP_Init.
    EXPECT_EQ(MATH_ConstructionXAxis(), Pt3D(1, 0, 0));
    cp = new CPClass(1);
    cp->cp_defconpln(Pt3D(0, 1, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1), Pt3D());
    cp->set_viewcp();
    EXPECT_EQ(MATH_ConstructionXAxis(), Pt3D(0, 1, 0));
    EXPECT_EQ(MATH_ConstructionNormal(), Pt3D(0, 0, 1));
}

TEST_F(CPlaneTest, UndoRecordsThroughTheUndoList)
{
    static std::string calls;
    calls.clear();
    EntHooks& h = ENT_Hooks();
    h.undoSavePts = [](EntData*) { calls += "P"; };
    h.undoSaveFlags = [](EntData*) { calls += "F"; };
    h.undoRemoveEnt = [](EntData*, short f) { calls += "R" + std::to_string(f); };
    h.undoSaveWhichFlag = [](EntData*, short f) { calls += "W" + std::to_string(f); };
    CPClass plane(10);
    // Of the 15 valid actions only five reach a hook, in the order recorded below. The flag
    // argument 3 is passed on to the remove and which-flag hooks.
    for (short action = 1; action <= 15; ++action) plane.Undo(action, 3);
    EXPECT_EQ(calls, "PFR3W3P");
    // Both limits are exclusive: 16 and 0 are just outside, so they are logged and add nothing to
    // the calls.
    plane.Undo(16, 0);
    plane.Undo(0, 0);
    EXPECT_EQ(calls, "PFR3W3P");
    EXPECT_TRUE(loggedContains("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE"));
}

// The plane store.

TEST_F(CPlaneTest, DefaultNamesTakeTheFirstFreeNumberIgnoringCase)
{
    for (const char* name : {"Plane 01", "PLANE 02", "Plane 04"}) {
        auto* p = new CPClass(10);
        p->SetName(name);
        thelist->Insert(p);
    }
    EXPECT_STREQ(CP_MakeWorkPlaneName(), "Plane 03");
    // 04 is there already: 97 names are left.
    for (int i = 0; i < 97; ++i) ASSERT_NE(cp_FindAnyWorkPln(CP_MakeWorkPlaneName(), 10, 0, 1), nullptr);
    EXPECT_EQ(CP_MakeWorkPlaneName(), nullptr);
    // All names taken: the plane is made without one.
    CPClass* unnamed = cp_FindAnyWorkPln(nullptr, 0, 0, 1);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->StoredName(), nullptr);
}

TEST_F(CPlaneTest, ALongNamePrefixIsCutSoThatTheNumberFits)
{
    // The table from SetUp is freed before the global is replaced, as nothing else here would
    // release it.
    delete SS;
    SS = planeStrings(std::string(40, 'w'));
    const char* name = CP_MakeWorkPlaneName();
    ASSERT_NE(name, nullptr);
    // The 40-letter prefix is cut to 29 characters, which with the two digits makes 31; the number
    // therefore starts at index 29.
    EXPECT_EQ(std::strlen(name), 31u);
    EXPECT_STREQ(name + 29, "01");
}

TEST_F(CPlaneTest, PlanesAreFoundByKindNameOrIdAndMadeOnRequest)
{
    // The value 255 accepts every kind. With no name and no id either there is nothing to look
    // for, so no plane is made although the last argument asks for it.
    EXPECT_EQ(cp_FindAnyWorkPln(nullptr, 255, 0, 1), nullptr);
    EXPECT_EQ(thelist->GetFirstData(), nullptr);
    EXPECT_EQ(cp_FindGlobalWorkPln(0), nullptr);
    CPClass* global = cp_FindGlobalWorkPln(1);
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->m_flags.subType, 1);
    EXPECT_STREQ(global->StoredName(), "Global");
    EXPECT_EQ(cp_FindGlobalWorkPln(1), global);
    CPClass* dynamic = cp_FindDynWorkPln(1);
    EXPECT_EQ(dynamic->m_flags.subType, 0);
    CPClass* named = cp_FindAnyWorkPln("Desk", 255, 0, 1);
    EXPECT_EQ(named->m_flags.subType, 10);
    EXPECT_EQ(cp_FindAnyWorkPln("DESK", 255, 0, 0), named);
    EXPECT_EQ(cp_FindAnyWorkPln(nullptr, 255, named->m_flags.id, 0), named);
    // Name and kind must both match: "Desk" exists, but with subtype 10 and not 1.
    EXPECT_EQ(cp_FindAnyWorkPln("Desk", 1, 0, 0), nullptr);
    // Without an entity list there is nowhere to store a plane, so even a request to make one
    // returns null.
    thelist = nullptr;
    EXPECT_EQ(cp_FindAnyWorkPln("Desk", 255, 0, 1), nullptr);
}

TEST_F(CPlaneTest, SwitchingPlanesKeepsTheSymbolShownAndTellsTheNumericBar)
{
    static std::string calls;
    calls.clear();
    CPlaneHooks& h = CP_Hooks();
    h.setCplMode = [](short mode, short redraw) { calls += "M" + std::to_string(mode) + std::to_string(redraw); };
    h.setCurrentWindow = [](short, short) { calls += "W"; };
    h.changeView = [](short code) { calls += "C" + std::to_string(code); };
    h.updatePlaneMenu = [] { calls += "U"; };
    cp = new CPClass(1);
    cp->DisplayCP(1);
    CPClass* saved = cp_FindAnyWorkPln("Hidden", 255, 0, 1);
    saved->DisplayCP(0);
    tilt(*saved);
    gNewCPOnOff = 1;

    CP_SetWorkPlane(saved, 0);
    // The current plane takes over the saved plane's id, subtype and geometry but stays its own
    // object: it still shows its symbol while the saved one is hidden.
    EXPECT_EQ(cp->DisplayCP(), 1);
    EXPECT_EQ(gNewCPOnOff, 1);
    EXPECT_EQ(cp->m_flags.id, saved->m_flags.id);
    EXPECT_EQ(cp->m_flags.subType, 10);
    expectNear(cp->CurLoc(), Pt3D(1, 2, 3));
    EXPECT_EQ(calls, "M20");

    calls.clear();
    // The global plane is put into the list first, so that the unknown name in the next call has
    // it to fall back on.
    cp_FindGlobalWorkPln(1);
    CP_SetWorkPlane("no such plane");
    EXPECT_EQ(cp->m_flags.subType, 1);
    expectNear(cp->CurLoc(), Pt3D());
    // Mode 1 with redraw also selects the window, changes the view and updates the menu; the calls
    // made with 0 as second argument report the mode alone.
    EXPECT_EQ(calls, "M11WC1U");

    calls.clear();
    CP_SetWorkPlane(cp_FindDynWorkPln(1), 0);
    EXPECT_EQ(calls, "M00");
}

}  // namespace
