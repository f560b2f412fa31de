// The plane surface: its record at each file level and version, undo of its
// parameter block, transformed copies, and its orientation and handle steps.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "base/math/geometry_utils.h"
#include "base/math/transforms.h"
#include "base/safe_memory.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/pen.h"
#include "entities/surfaces/plane_surface.h"
#include "input/selection.h"
#include "surface_test_support.h"

namespace {

// Compares axis by axis, so the tolerance bounds a box round the point and not a distance. A
// tolerance of 0 asks for exactly equal coordinates.
bool samePoint(const Pt3D& a, const Pt3D& b, double tolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

// Returns the unsigned angle in degrees, 0 to 180. Dividing by both lengths means the vectors need
// not be unit vectors, but neither may have length zero.
double angleBetween(const Pt3D& a, const Pt3D& b)
{
    const double c = (a.x * b.x + a.y * b.y + a.z * b.z) / (a.length() * b.length());
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos gives NaN, so
    // it is clamped first.
    return std::acos(std::fmax(-1.0, std::fmin(1.0, c))) * 180 / 3.141592653589793;
}

// A plane as the plane tool makes it: normal and home frame from one normal.
std::unique_ptr<SurfClass> makePlane(const Pt3D& origin, const Pt3D& normal, unsigned char subKind = PSURF_PLANE)
{
    auto plane = std::make_unique<SurfClass>();
    plane->m_flags.subType = subKind;
    SurfStruct& p = plane->Plane();
    // The plane frame and the home frame start out equal. The two angles are measured from the
    // home frame, so a new plane stands at angles 0 and 0.
    p.planeNormal = p.homeNormal = normal.normal();
    GEOMU_AxisFromNormal(p.planeNormal, &p.planeXAxis, &p.planeYAxis);
    p.homeXAxis = p.planeXAxis;
    p.homeYAxis = p.planeYAxis;
    // Only the origin is assigned here. The other eight points, corners and edge middles, exist
    // only after Scale with a mode other than 0.
    plane->AssignPts(&origin, 1);
    return plane;
}

// Fixture that puts its own view and selection behind the globals curview and gSelect, so pointer
// movements and handle selections do not depend on other tests. The drag state is reset on both
// sides of each test, because all planes share it.
class PlaneSurfaceTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        m_savedView = curview;
        m_view.SetWinLimits(0, 0, 1000, 1000);
        curview = &m_view;
        m_savedSelect = gSelect;
        m_select = std::make_unique<SelectClass>();
        gSelect = m_select.get();
        // Forgets the last drag point. Otherwise the first step of a test would be measured from
        // where an earlier test left the pointer.
        SURF_BeginPlaneDrag();
    }
    void TearDown() override
    {
        // Shift changes how rotation handles step, so a key left down would carry over into the
        // next test.
        if (globals != nullptr) globals->keyState[GlobalClass::shiftKeyState] = 0;
        // The globals must stop pointing at m_select and m_view before the fixture, which owns
        // both, is destroyed.
        gSelect = m_savedSelect;
        curview = m_savedView;
        SURF_BeginPlaneDrag();
        SurfaceTest::TearDown();
    }

    // A plane of size mode 2 in z = 0, selected alone with handle h active.
    std::unique_ptr<SurfClass> draggedPlane(long handle)
    {
        auto plane = makePlane(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        // Mode 2 gives the plane its nine points, so handles 1 to 8 exist before one is selected.
        // The check is an EXPECT because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_EQ(plane->Scale(2), 1);
        gSelect->SelectOne(plane.get(), 1, 1, 0);
        plane->SetSelectPIds(1, &handle, PICK_KIND_DEF_POINTS);
        return plane;
    }
    // The model offset along x that moves the pointer by `pixels` in the
    // window (the movement D sums the window x and y movements).
    Pt3D pixelsAlongX(double pixels)
    {
        // Measures how far one model unit along x moves the pointer, then divides. If one unit
        // gave 20 in window x and 0 in y, 40 pixels would need an offset of 2.
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        curview->ModToWin(Pt3D(0, 0, 0), &x0, &y0);
        curview->ModToWin(Pt3D(1, 0, 0), &x1, &y1);
        return Pt3D(pixels / ((x1 - x0) + (y1 - y0)), 0, 0);
    }
    // One drag step of the plane to the model point.
    void step(SurfClass& plane, Pt3D at)
    {
        // The point is taken by value, so Modify gets the address of a copy and the caller's point
        // stays as it was for the next offset.
        Matrix4 none;
        plane.Modify(1, none, &at);
    }

    ViewClass m_view;
    ViewClass* m_savedView = nullptr;
    SelectClass* m_savedSelect = nullptr;
    // Owns the selection that gSelect points to during a test. m_savedSelect is only borrowed and
    // goes back in TearDown.
    std::unique_ptr<SelectClass> m_select;
};

// A plane with every field away from its default.
std::unique_ptr<SurfClass> fullPlane()
{
    // The normal (0, 0.6, 0.8) already has length 1, since 0.36 + 0.64 = 1, so normalizing it
    // changes it by rounding at most.
    auto plane = makePlane(Pt3D(1, 2, 3), Pt3D(0, 0.6, 0.8));
    SurfStruct& p = plane->Plane();
    p.revolveStart = 10, p.revolveEnd = 20, p.fitTolerance = 0.25;
    p.clipOn = 1, p.hotHandle = 3, p.clipSlot = 2, p.sizeMode = 4;
    p.sectionColorMode = 3, p.sectionColor = RGB8{10, 20, 30};
    // Both angles, like the fit tolerance 0.25, are exact in binary, so the block comparison can
    // ask for equality without a tolerance.
    p.angleAboutX = 33.5, p.angleAboutY = 300.25;
    // The home frame differs from the plane frame, so a reader or writer that mixed up the two
    // would be noticed.
    p.homeNormal = Pt3D(1, 0, 0), p.homeXAxis = Pt3D(0, 1, 0), p.homeYAxis = Pt3D(0, 0, 1);
    p.clipSelectedOnly = true;
    return plane;
}

// Compares vectors within 1e-12 and all other listed fields exactly. The facets are left out, so a
// test that cares about them checks them itself.
void expectSameBlock(const SurfStruct& a, const SurfStruct& b, const char* what)
{
    for (auto [x, y] : {std::pair{a.planeNormal, b.planeNormal}, {a.planeXAxis, b.planeXAxis},
                        {a.planeYAxis, b.planeYAxis}, {a.homeNormal, b.homeNormal}, {a.homeXAxis, b.homeXAxis},
                        {a.homeYAxis, b.homeYAxis}})
        EXPECT_TRUE(samePoint(x, y, 1e-12)) << what;
    EXPECT_EQ(a.angleAboutX, b.angleAboutX) << what;
    EXPECT_EQ(a.angleAboutY, b.angleAboutY) << what;
    EXPECT_EQ(a.revolveStart, b.revolveStart) << what;
    EXPECT_EQ(a.revolveEnd, b.revolveEnd) << what;
    EXPECT_EQ(a.fitTolerance, b.fitTolerance) << what;
    EXPECT_EQ(a.clipOn, b.clipOn) << what;
    EXPECT_EQ(a.clipSlot, b.clipSlot) << what;
    EXPECT_EQ(a.sizeMode, b.sizeMode) << what;
    EXPECT_EQ(a.hotHandle, b.hotHandle) << what;
    EXPECT_EQ(a.sectionColorMode, b.sectionColorMode) << what;
    EXPECT_EQ(a.sectionColor, b.sectionColor) << what;
    EXPECT_EQ(a.clipSelectedOnly, b.clipSelectedOnly) << what;
}

// Writes the plane's record followed by the marker 4321 and rewinds.
void writeRecord(SurfClass& plane, RecordStream& out, char kind, short level)
{
    // An ASSERT that fails here leaves only this helper. The calling test goes on, and its own
    // checks on the record then fail too.
    ASSERT_EQ(plane.WriteOther(out.get(), kind, level), ENT_IO_DONE);
    FILEIO_write_short(out.get(), kind, 4321);
    out.rewind();
}

}  // namespace

// Level 9 holds the whole block, so every field set by fullPlane has to come back. The marker
// behind the record shows that the reader used up exactly the bytes that were written.
TEST_F(PlaneSurfaceTest, APlaneWrittenAtLevelNineReadsBackEqualInEveryFileForm)
{
    for (char kind : kRecordKinds) {
        auto plane = fullPlane();
        RecordStream out;
        writeRecord(*plane, out, kind, 9);
        SurfClass back;
        // Cleared beforehand, so the 1 expected below can only come from ReadOther.
        back.m_transparent = 0;
        ASSERT_EQ(back.ReadOther(out.get(), kind), ENT_IO_DONE) << int(kind);
        EXPECT_EQ(FILEIO_read_short(out.get(), kind), 4321) << "the next record does not read";
        expectSameBlock(plane->Plane(), back.Plane(), "level 9");
        EXPECT_EQ(back.m_transparent, 1);
    }
}

// Level 8 keeps the early fields, such as the normal, fit tolerance and clip switch. The later
// ones are lost: size mode 4 reads back as 0, section colour mode 3 as 2, and angle 33.5 as 0.
TEST_F(PlaneSurfaceTest, LevelEightWritesVersionOneWhichReadsBackWithTheDefaultsOfTheLaterGroups)
{
    for (char kind : kRecordKinds) {
        auto plane = fullPlane();
        RecordStream out;
        writeRecord(*plane, out, kind, 8);
        // The size stands before the version number, so it has to be read past to reach the
        // version.
        FILEIO_GetDataSize(out.get(), kind);
        EXPECT_EQ(FILEIO_read_short(out.get(), kind), 1) << int(kind);
        // ReadOther expects to start at the size, so the peek at the version is undone first.
        out.rewind();
        SurfClass back;
        ASSERT_EQ(back.ReadOther(out.get(), kind), ENT_IO_DONE);
        EXPECT_EQ(FILEIO_read_short(out.get(), kind), 4321);
        const SurfStruct& p = back.Plane();
        EXPECT_TRUE(samePoint(p.planeNormal, plane->Plane().planeNormal, 1e-12));
        EXPECT_EQ(p.fitTolerance, 0.25);
        EXPECT_EQ(p.clipOn, 1);
        EXPECT_EQ(p.sizeMode, 0);
        EXPECT_EQ(p.sectionColorMode, 2);
        EXPECT_EQ(p.angleAboutX, 0);
        EXPECT_EQ(p.angleAboutY, 0);
        // A tolerance of 0 demands an all-zero home frame, which tells a record that held none
        // from one that did.
        for (const Pt3D& v : {p.homeNormal, p.homeXAxis, p.homeYAxis}) EXPECT_TRUE(samePoint(v, Pt3D(0, 0, 0), 0));
        EXPECT_FALSE(p.clipSelectedOnly);
    }
}

// Goes through the entity list and not through ReadOther alone, so the entity type, the sub-type
// and the defining point are tested together with the block.
TEST_F(PlaneSurfaceTest, AWholePlaneSavedAtLevelsEightAndNineReadsBackEqual)
{
    for (short level : {short(8), short(9)})
        for (char kind : kRecordKinds) {
            EntListClass written, read;
            auto plane = fullPlane();
            plane->Plane().sizeMode = 0;  // one defining point, as level 8 writes it
            plane->Plane().hotHandle = -1;
            // release() ends the unique_ptr's ownership, so from here on the plane belongs to the
            // list.
            written.Insert(plane.release());
            RecordStream out;
            ASSERT_EQ(ENTLIST_WriteEntities(out.get(), kind, written, level), 1);
            out.rewind();
            ASSERT_EQ(ENTLIST_ReadEntities(out.get(), kind, read), 1) << level << " " << int(kind);
            auto* a = SURF_CastPlane(written.GetFirst()->Data());
            ASSERT_NE(read.GetFirst(), nullptr);
            auto* b = SURF_CastPlane(read.GetFirst()->Data());
            ASSERT_NE(b, nullptr) << "type 2 reads as a plane surface";
            EXPECT_EQ(b->m_flags.subType, PSURF_PLANE);
            ASSERT_EQ(b->GetNumDefPts(), 1);
            EXPECT_TRUE(samePoint(b->GetPts(0), a->GetPts(0), 1e-12));
            // Level 8 does not carry the later groups, so comparing whole blocks would fail there.
            // Only the normal is compared at that level.
            if (level == 9) expectSameBlock(a->Plane(), b->Plane(), "level 9");
            else {
                EXPECT_TRUE(samePoint(b->Plane().planeNormal, a->Plane().planeNormal, 1e-12));
            }
            // a and b point at entities in the two lists, so the lists are freed only after the
            // last comparison.
            written.FreeList(1);
            read.FreeList(1);
        }
}

TEST_F(PlaneSurfaceTest, RecordsOfVersionsTwoToFourReadTheirGroupsAndLeaveTheRestAtDefaults)
{
    // Fixtures of our own, written field by field as each version held them.
    for (short version : {short(2), short(3), short(4)})
        for (char kind : kRecordKinds) {
            RecordStream out;
            FileStream f = out.get();
            // Remembers where the record begins. Its size is known only once the body is written,
            // and FILEIO_SetDataSize fills it in from this position.
            const long at = FILEIO_GetDataPos(f, kind);
            FILEIO_write_short(f, kind, version);
            Pt3D(0, 1, 0).Write(f, kind);
            for (int i = 0; i < 4; ++i) FILEIO_write_short(f, kind, 7);  // reserved: ignored
            // In order: revolveStart, revolveEnd and fitTolerance. The checks below expect 2.0 and
            // 0.5 for the last two.
            for (double d : {1.0, 2.0, 0.5}) FILEIO_write_double(f, kind, d);
            FILEIO_write_char(f, kind, 1);
            // In order: hotHandle 5, clipSlot 1 and sizeMode 3. The values all differ, so fields
            // read in the wrong order would show.
            for (int v : {5, 1, 3}) FILEIO_write_int(f, kind, v);
            // Version 3 appends the section colour mode and colour. A version 2 record ends before
            // them, and the reader must then leave mode 2 and black.
            if (version >= 3) {
                FILEIO_write_int(f, kind, 4);
                RGB8_Write(RGB8{1, 2, 3}, f, kind);
            }
            if (version >= 4) {
                FILEIO_write_double(f, kind, 45);
                FILEIO_write_double(f, kind, 90);
                // The third vector is the home normal. It is the only (0, 1, 0) in this group, so
                // a read shifted by one vector would fail the check on homeNormal.
                for (const Pt3D& v : {Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, 1, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1)})
                    v.Write(f, kind);
            }
            FILEIO_SetDataSize(f, kind, at);
            FILEIO_write_short(f, kind, 4321);
            out.rewind();
            SurfClass back;
            back.m_transparent = 0;
            ASSERT_EQ(back.ReadOther(f, kind), ENT_IO_DONE) << version << " " << int(kind);
            EXPECT_EQ(FILEIO_read_short(f, kind), 4321) << version;
            const SurfStruct& p = back.Plane();
            EXPECT_EQ(back.m_transparent, 1);
            EXPECT_TRUE(samePoint(p.planeNormal, Pt3D(0, 1, 0), 0));
            EXPECT_EQ(p.revolveEnd, 2.0);
            EXPECT_EQ(p.fitTolerance, 0.5);
            EXPECT_EQ(p.hotHandle, 5);
            EXPECT_EQ(p.clipSlot, 1);
            EXPECT_EQ(p.sizeMode, 3);
            EXPECT_EQ(p.sectionColorMode, version >= 3 ? 4 : 2) << version;
            EXPECT_EQ(p.sectionColor, version >= 3 ? (RGB8{1, 2, 3}) : (RGB8{0, 0, 0})) << version;
            EXPECT_EQ(p.angleAboutX, version >= 4 ? 45 : 0) << version;
            EXPECT_TRUE(samePoint(p.homeNormal, version >= 4 ? Pt3D(0, 1, 0) : Pt3D(0, 0, 0), 0)) << version;
            EXPECT_FALSE(p.clipSelectedOnly);
        }
}

// A reader that does not know a version can still find the next record through the stored size.
// The versions tried lie both below and above those the reader knows.
TEST_F(PlaneSurfaceTest, ARecordOfAnUnknownVersionIsSkippedAndTheNextRecordReads)
{
    for (short version : {short(0), short(6), short(100)})
        for (char kind : kRecordKinds) {
            RecordStream out;
            FileStream f = out.get();
            const long at = FILEIO_GetDataPos(f, kind);
            FILEIO_write_short(f, kind, version);
            // Filler with no meaning as a plane. It gives the record a body that must be jumped
            // over by its size, because its layout is unknown.
            for (int i = 0; i < 9; ++i) FILEIO_write_double(f, kind, 3.5);
            FILEIO_SetDataSize(f, kind, at);
            FILEIO_write_short(f, kind, 4321);
            out.rewind();
            SurfClass back;
            back.m_transparent = 0;
            const short result = back.ReadOther(f, kind);
            // For the other kinds the call itself is the whole test, and its result is not judged.
            if (kind != 1 && kind != 2) continue;  // only sized records can be passed over
            EXPECT_EQ(result, ENT_IO_SKIPPED) << version;
            EXPECT_EQ(FILEIO_read_short(f, kind), 4321) << version << " " << int(kind);
            // Even a skipped record leaves the plane marked transparent, just as a record that was
            // read does.
            EXPECT_EQ(back.m_transparent, 1);
        }
}

// Replaces the undo hooks with two that keep the saved bytes and points in memory, changes the
// plane, then calls the captured restore function as an undo would.
TEST_F(PlaneSurfaceTest, UndoOfTheParameterBlockRestoresItAndThePointsAndMarksTheDependants)
{
    // These are static so that the hooks below can use them without a capture.
    static std::vector<unsigned char> saved;
    static UndoMiscRestore restore = nullptr;
    static std::vector<Pt3D> points;
    ENT_Hooks().undoSaveMiscData = [](EntData*, long* data, long size, UndoMiscRestore r, UndoMiscRelease) {
        saved.assign(reinterpret_cast<unsigned char*>(data), reinterpret_cast<unsigned char*>(data) + size);
        restore = r;
    };
    ENT_Hooks().undoSavePts = [](EntData* e) {
        points.clear();
        for (long i = 0; i < e->GetNumDefPts(); ++i) points.push_back(e->GetPts(i));
    };
    auto plane = fullPlane();
    ASSERT_EQ(plane->Scale(2), 1);
    // A copy by value, so the later changes to the plane do not reach it.
    const SurfStruct before = plane->Plane();
    // This one call has to reach both hooks: the block with its restore function, and the defining
    // points.
    plane->Undo(6, 0);
    ASSERT_NE(restore, nullptr);
    ASSERT_EQ(points.size(), 9u) << "the points travel with the block";
    plane->RotateToAngle(30, 60);
    plane->Plane().sectionColorMode = 0;
    // Facets made after the save belong to the changed plane. The restore has to leave a null
    // pointer and a count of 0, not this buffer.
    plane->Plane().facets = SafeMalloc(16, 0);
    plane->Plane().facetCount = 3;
    // Cleared so that a nonzero value afterwards proves the restore asked for regeneration.
    plane->m_flags.regenDue = 0;
    EXPECT_EQ(restore(plane.get(), reinterpret_cast<long*>(saved.data()), static_cast<long>(saved.size())), 1);
    expectSameBlock(before, plane->Plane(), "restored");
    EXPECT_EQ(plane->Plane().facets, nullptr);
    EXPECT_EQ(plane->Plane().facetCount, 0);
    EXPECT_NE(plane->m_flags.regenDue, 0) << "the plane and its dependants are due for regeneration";
    EXPECT_EQ(RestoreSurfData(nullptr, reinterpret_cast<long*>(saved.data()), 1), 0);
    EXPECT_EQ(RestoreSurfData(plane.get(), nullptr, 1), 0);
}

// Angles are relative to the home frame. When a copy turns that frame along with the plane, the
// same angles still describe it, so they are compared exactly.
TEST_F(PlaneSurfaceTest, ASketchPlaneCopiedThroughARotationKeepsAnglesOfTheSameOrientation)
{
    auto sketch = makePlane(Pt3D(1, 1, 0), Pt3D(0, 0, 1), PSURF_SKETCH);
    const Pt3D pts[3] = {Pt3D(1, 1, 0), Pt3D(2, 1, 0), Pt3D(1, 2, 0)};
    sketch->AssignPts(pts, 3);
    sketch->RotateToAngle(20, 35);
    Matrix4 turn;
    ASSERT_EQ(MAT_RotateArbAxis(Pt3D(0, 0, 0), Pt3D(1, 2, 3), 50, &turn), 1);
    // Copy hands back a new object that the caller owns, hence the unique_ptr round it.
    std::unique_ptr<EntData> made(sketch->Copy(turn));
    auto* copy = SURF_CastPlane(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Plane().angleAboutX, sketch->Plane().angleAboutX);
    // Kept before RotateToAngle below works out the normal afresh from the home frame and the
    // angles.
    const Pt3D turned = copy->Plane().planeNormal;
    // The angles applied to the copy's own home frame give its normal back.
    copy->RotateToAngle(copy->Plane().angleAboutX, copy->Plane().angleAboutY);
    EXPECT_TRUE(samePoint(copy->Plane().planeNormal, turned, 1e-9));
    EXPECT_EQ(copy->Plane().facets, nullptr);
    EXPECT_EQ(copy->m_transparent, 1);
    // A legacy spline kind cannot be copied.
    sketch->m_flags.subType = 14;
    // A kind that cannot be copied gives null and not a half-filled plane, so callers have to test
    // the result.
    EXPECT_EQ(sketch->Copy(turn), nullptr);
}

// Both ends of the range occur: 0 stays 0, but -360 comes back as 360. An angle may need more than
// one turn, as in -390 + 720 = 330.
TEST_F(PlaneSurfaceTest, NormalAngleBringsAnglesIntoZeroToThreeHundredSixty)
{
    const struct {
        double in, out;
    } cases[] = {{-360, 360}, {370.5, 10.5}, {-30, 330}, {0, 0}, {359.5, 359.5}, {720.25, 0.25}, {-390, 330}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(normalAngle(c.in), c.out) << c.in;
}

// CalcAngles and RotateToAngle have to be inverses. The list includes the home normal, its
// opposite and the axes, where one angle is hard to determine, and the slanted home (1, 1, 1)
// checks that angles are taken in the home frame.
TEST_F(PlaneSurfaceTest, TheAnglesOfANormalTurnTheHomeFrameBackOntoThatNormal)
{
    const Pt3D normals[] = {Pt3D(0, 0, 1),  Pt3D(0, 0, -1), Pt3D(1, 2, 3),  Pt3D(-1, 0.5, 0.25), Pt3D(0.3, -0.9, 0.1),
                            Pt3D(0, 1, 0),  Pt3D(0, -1, 0), Pt3D(-2, -1, -3), Pt3D(1, 0, 0)};
    for (const Pt3D& home : {Pt3D(0, 0, 1), Pt3D(1, 1, 1)}) {
        auto plane = makePlane(Pt3D(0, 0, 0), home);
        for (Pt3D n : normals) {
            n.normalize();
            double a = 0, b = 0;
            plane->CalcAngles(n, a, b);
            // The same plane is used for all normals. That works only because the angles are
            // absolute from the home frame and do not add to the last orientation.
            plane->RotateToAngle(a, b);
            EXPECT_TRUE(samePoint(plane->Plane().planeNormal, n, 1e-12))
                << n.x << " " << n.y << " " << n.z << " gives " << a << ", " << b;
        }
    }
    // The home X axis itself: both angles are right angles.
    auto plane = makePlane(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    double a = 0, b = 0;
    plane->CalcAngles(plane->Plane().homeXAxis, a, b);
    // The sign of the first angle is left open here; only its size is fixed.
    EXPECT_DOUBLE_EQ(std::fabs(a), 90);
    EXPECT_DOUBLE_EQ(b, 90);
    plane->RotateToNormal(plane->Plane().homeNormal);
    EXPECT_EQ(plane->Plane().angleAboutX, 0);
    EXPECT_EQ(plane->Plane().angleAboutY, 0);
}

// One change reverses the normal, and the second must bring back the whole frame and the corner
// points, not only the normal.
TEST_F(PlaneSurfaceTest, ChangingTheDirectionTwiceRestoresTheOrientation)
{
    auto plane = makePlane(Pt3D(2, 0, 0), Pt3D(0, 0, 1));
    ASSERT_EQ(plane->Scale(2), 1);
    plane->RotateToAngle(25, 40);
    const Pt3D n = plane->Plane().planeNormal, x = plane->Plane().planeXAxis;
    const Pt3D corner = plane->GetPts(1);
    plane->ChangeDirection();
    EXPECT_TRUE(samePoint(plane->Plane().planeNormal, Pt3D(-n.x, -n.y, -n.z), 1e-12));
    plane->ChangeDirection();
    EXPECT_TRUE(samePoint(plane->Plane().planeNormal, n, 1e-12));
    EXPECT_TRUE(samePoint(plane->Plane().planeXAxis, x, 1e-12));
    EXPECT_TRUE(samePoint(plane->GetPts(1), corner, 1e-9));
    // Wrapped first, so a whole turn gained on the way would not count as a difference.
    EXPECT_DOUBLE_EQ(normalAngle(plane->Plane().angleAboutY), 40);
}

// Up to 50 pixels the expected distances follow pixels / 25 plus 0.1 in the direction of movement:
// 25 gives 1 + 0.1 = 1.1 and -50 gives -2.1. Beyond 50 the step is a fixed 2, and no movement
// counts as positive.
TEST_F(PlaneSurfaceTest, ACornerHandleStepMovesThePlaneAlongItsNormalByTheMovement)
{
    const struct {
        double pixels;
        double moved;  // along the normal
    } cases[] = {{80, 2}, {51, 2}, {50, 2.1}, {25, 1.1}, {0, 0.1}, {-50, -2.1}, {-80, -2}};
    for (const auto& c : cases) {
        auto plane = draggedPlane(1);
        // Phase 1 starts a drag and makes the next step the first one. Phase 2, used further down,
        // ends it.
        MODIFY_Hooks().clipPlaneDrag(plane.get(), 1);
        const Pt3D start(3, 3, 0);
        step(*plane, start);  // the first step of a drag: one unit
        // Taken after the first step, so the difference below holds the second step alone.
        const double z = plane->GetPts(0).z;
        EXPECT_NEAR(z, 1, 1e-12);
        step(*plane, start + pixelsAlongX(c.pixels));
        EXPECT_NEAR(plane->GetPts(0).z - z, c.moved, 1e-9) << c.pixels << " pixels";
    }
}

// With no movement a step turns 1.5 × 0.5 = 0.75 degrees. At 28 pixels it is 1.5 × (784 / 300 + 2
// + 0.5) = 7.67, and from 29 on a fixed 3. Angles are compared without sign, so -40 expects 3 as
// well.
TEST_F(PlaneSurfaceTest, ARotationHandleStepTurnsThePlaneByTheMovement)
{
    const struct {
        double pixels;
        double degrees;
    } cases[] = {{40, 3}, {29, 3}, {28, 1.5 * (28.0 * 28 / 300 + 2 + 0.5)}, {0, 0.75}, {-40, 3}};
    for (long handle : {5L, 6L, 7L, 8L})
        for (const auto& c : cases) {
            auto plane = draggedPlane(handle);
            MODIFY_Hooks().clipPlaneDrag(plane.get(), 1);
            const Pt3D start(0, 0, 0);
            step(*plane, start);
            const Pt3D n = plane->Plane().planeNormal;
            EXPECT_NEAR(angleBetween(n, Pt3D(0, 0, 1)), 1.5, 1e-9) << "the first step turns 1.5 degrees";
            step(*plane, start + pixelsAlongX(c.pixels));
            EXPECT_NEAR(angleBetween(plane->Plane().planeNormal, n), c.degrees, 1e-9)
                << "handle " << handle << ", " << c.pixels << " pixels";
        }
}

// Handles 5 and 7 turn about X in opposite directions, as 6 and 8 do about Y. From 10 degrees, 40
// pixels take handle 5 up to 45 but handle 7 down to 0. Going down from 0 gives 315, not -45.
TEST_F(PlaneSurfaceTest, WithShiftFourteenStepsDoNothingAndTheFifteenthSnapsToTheNextMultipleOf45)
{
    const struct {
        long handle;
        double startAngle;  // about X for 5 and 7, about Y for 6 and 8
        double pixels;      // per step
        double snapped;
    } cases[] = {
        {5, 10, 40, 45}, {5, 10, -40, 0}, {5, 0, -40, 315}, {5, 0, 40, 45}, {6, 60, 40, 90},
        {7, 10, 40, 0},  {7, 10, -40, 45}, {8, 50, -40, 90},
    };
    for (const auto& c : cases) {
        auto plane = draggedPlane(c.handle);
        const bool aboutX = c.handle == 5 || c.handle == 7;
        plane->RotateToAngle(aboutX ? c.startAngle : 0, aboutX ? 0 : c.startAngle);
        // The drag's first step goes to another plane (the drag point is
        // shared by all planes), so that every step of this one measures.
        auto other = makePlane(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        long corner = 1;
        other->SetSelectPIds(1, &corner, PICK_KIND_DEF_POINTS);
        MODIFY_Hooks().clipPlaneDrag(plane.get(), 1);
        Pt3D at(0, 0, 0);
        step(*other, at);
        globals->keyState[GlobalClass::shiftKeyState] = 1;
        for (int i = 0; i < 14; ++i) {
            // Each point lies the same distance from the last, so all fifteen steps measure the
            // same movement.
            at = at + pixelsAlongX(c.pixels);
            const Pt3D n = plane->Plane().planeNormal;
            step(*plane, at);
            EXPECT_TRUE(samePoint(plane->Plane().planeNormal, n, 1e-12)) << "step " << i + 1 << " turned the plane";
        }
        step(*plane, at + pixelsAlongX(c.pixels));
        const double now = aboutX ? plane->Plane().angleAboutX : plane->Plane().angleAboutY;
        // A snap to 0 may come out as 360 or a hair below it, so values there are brought back to
        // about 0 before comparing.
        EXPECT_NEAR(now >= 360 - 1e-9 ? now - 360 : now, c.snapped, 1e-9)
            << "handle " << c.handle << " from " << c.startAngle << " by " << c.pixels;
        globals->keyState[GlobalClass::shiftKeyState] = 0;
    }
}

// The first drag ends far to one side, almost where it began, or far to the other. The first step
// of the second drag must still be exactly one unit along the normal, so no old drag point may
// remain.
TEST_F(PlaneSurfaceTest, TheFirstStepOfASecondDragDoesNotDependOnWhereTheFirstDragEnded)
{
    std::vector<Pt3D> moves;
    for (double ended : {-300.0, 0.5, 300.0}) {
        auto plane = draggedPlane(2);
        MODIFY_Hooks().clipPlaneDrag(plane.get(), 1);
        step(*plane, Pt3D(0, 0, 0));
        step(*plane, pixelsAlongX(ended));
        MODIFY_Hooks().clipPlaneDrag(plane.get(), 2);
        // -1 means that no handle is hot, which is how a finished drag must leave the plane.
        EXPECT_EQ(plane->Plane().hotHandle, -1);
        MODIFY_Hooks().clipPlaneDrag(plane.get(), 1);
        const Pt3D before = plane->GetPts(0);
        step(*plane, Pt3D(5, 5, 0));
        moves.push_back(plane->GetPts(0) - before);
    }
    for (const Pt3D& m : moves) EXPECT_TRUE(samePoint(m, Pt3D(0, 0, 1), 1e-12)) << m.z;
}

// Handles 0 to 4 give cursor 20 and handles 5 to 8 give 125. Rotation needs the plane to be the
// only selected object, so handle 6 with two objects falls back to 20.
TEST_F(PlaneSurfaceTest, TheCursorFollowsTheHotHandle)
{
    const struct {
        long hot;
        int selectedObjects;
        short cursor;
    } cases[] = {{-1, 1, 0}, {0, 1, 20}, {4, 1, 20}, {5, 1, 125}, {8, 1, 125}, {6, 2, 20}};
    for (const auto& c : cases) {
        auto plane = makePlane(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        auto other = makePlane(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        gSelect->SelectOne(plane.get(), 1, 1, 0);
        // The second argument is 0 here and 1 above, so this plane joins the selection and does
        // not replace it.
        if (c.selectedObjects == 2) gSelect->SelectOne(other.get(), 0, 1, 0);
        plane->Plane().hotHandle = static_cast<int32_t>(c.hot);
        EXPECT_EQ(plane->getCursor(), c.cursor) << c.hot << " with " << c.selectedObjects;
        // Both planes are destroyed at the end of this pass, so the selection lets go of them
        // first.
        gSelect->DeSelect(0);
    }
}

// Point 0 is the centre, 1 to 4 are the corners, and 5 to 8 the middles of the edges.
TEST_F(PlaneSurfaceTest, ScaleSetsTheNinePointsAndRefusesAnUnknownMode)
{
    auto plane = makePlane(Pt3D(1, 1, 0), Pt3D(0, 0, 1));
    ASSERT_EQ(plane->Scale(3), 1);
    ASSERT_EQ(plane->GetNumDefPts(), 9);
    EXPECT_TRUE(samePoint(plane->GetPts(0), Pt3D(1, 1, 0), 0));
    for (int i = 5; i <= 8; ++i) {
        // Point 5 lies between corners 1 and 2, and point 8 closes the ring between corners 4 and
        // 1.
        const Pt3D a = plane->GetPts(i == 8 ? 4 : i - 4), b = plane->GetPts(i == 8 ? 1 : i - 3);
        EXPECT_TRUE(samePoint(plane->GetPts(i), Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2), 1e-12)) << i;
    }
    EXPECT_EQ(plane->Scale(6), 0);
    EXPECT_EQ(plane->Scale(-1), 0);
    // A refused mode changes nothing: the mode stays 3 and the nine points remain.
    EXPECT_EQ(plane->Plane().sizeMode, 3);
    EXPECT_EQ(plane->GetNumDefPts(), 9);
    ASSERT_EQ(plane->Scale(0), 1);
    EXPECT_EQ(plane->GetNumDefPts(), 1);
}

// Slots 0 to 5 are granted. Slot 6 is refused, and so is a plane whose clip switch is off, even
// for a free slot.
TEST_F(PlaneSurfaceTest, TheRepaintGivesAShownClipPlaneItsSlotAndEquationAndAPlanePastTheSixthNone)
{
    auto plane = makePlane(Pt3D(0, 0, 5), Pt3D(0, 0, 2));
    plane->m_flags.shown = 1;
    const struct {
        unsigned char clipOn;
        short slot;
        bool given;
    } cases[] = {{1, 0, true}, {1, 5, true}, {1, 6, false}, {0, 2, false}};
    for (const auto& c : cases) {
        plane->Plane().clipOn = c.clipOn;
        // Neither a granted slot nor -1, so the check shows that the hook wrote the field in both
        // outcomes.
        plane->Plane().clipSlot = 3;
        double eq[4] = {0, 0, 0, 0};
        EXPECT_EQ(RND_Hooks().clipPlane(plane.get(), c.slot, eq), c.given) << c.slot;
        EXPECT_EQ(plane->Plane().clipSlot, c.given ? c.slot : -1) << c.slot;
        if (c.given) {
            // Kept: the points below the plane, opposite its normal.
            EXPECT_EQ(eq[2], -1);
            // With (0, 0, -1, 5) a point at z = 4 gives -4 + 5 = 1 and is kept, while z = 6 gives
            // -1 and is cut away.
            EXPECT_EQ(eq[3], 5);
        }
    }
    Pt3D point, normal;
    ASSERT_TRUE(KERNEL_FeatureFields().planeData(plane.get(), &point, &normal));
    EXPECT_TRUE(samePoint(point, Pt3D(0, 0, 5), 0));
    EXPECT_TRUE(samePoint(normal, Pt3D(0, 0, 1), 0));
}

TEST_F(PlaneSurfaceTest, TheObjectMenusSwitchTurnsAPlaneIntoAClipPlaneWithHandlesAndBack)
{
    auto plane = makePlane(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    // Any handle but -1 will do, so that the reset by the switch can be seen.
    plane->Plane().hotHandle = 4;
    EXPECT_FALSE(CTX_Hooks().clipPlaneActive(plane.get()));
    CTX_Hooks().switchClipPlane(plane.get());
    EXPECT_TRUE(CTX_Hooks().clipPlaneActive(plane.get()));
    EXPECT_NE(plane->m_flags.displayFlags & DISPLAY_ShowPoints, 0);
    EXPECT_EQ(plane->Plane().sizeMode, 1);
    EXPECT_EQ(plane->GetNumDefPts(), 9);
    EXPECT_EQ(plane->Plane().hotHandle, -1);
    CTX_Hooks().switchClipPlane(plane.get());
    EXPECT_FALSE(CTX_Hooks().clipPlaneActive(plane.get()));
    EXPECT_EQ(plane->Plane().sizeMode, 1) << "switched off, it keeps its size";
    // For a plane the hook returns a pointer to its clip switch, which is 0 again after the second
    // change. A sketch plane has no such byte and gives null.
    EXPECT_EQ(*UNDO_Hooks().clipPlaneByte(plane.get()), 0);
    auto sketch = makePlane(Pt3D(0, 0, 0), Pt3D(0, 0, 1), PSURF_SKETCH);
    EXPECT_EQ(UNDO_Hooks().clipPlaneByte(sketch.get()), nullptr);
}

TEST_F(PlaneSurfaceTest, APickHitsThePlanesSquareItsFilledPlaneOrItsHandles)
{
    auto plane = makePlane(Pt3D(100, 100, 0), Pt3D(0, 0, 1));
    double x = 0, y = 0, z = 0, x1 = 0, y1 = 0, z1 = 0;
    curview->WinToView(short(0), short(0), &x, &y, &z);
    curview->WinToView(short(0), short(10), &x1, &y1, &z1);
    // Ten pixels are turned into a model length, so the cases below hold whatever the scale of the
    // view.
    const double d = std::hypot(x1 - x, y1 - y);  // the model length of ten pixels
    // Builds a pick box of half-width r round a model point. Only the centre is converted to view
    // coordinates; r is used as it is.
    auto box = [&](double cx, double cy, double r) {
        Pt3D c(cx, cy, 0);
        curview->ModToView(1, &c);
        return std::array<double, 4>{c.x - r, c.y - r, c.x + r, c.y + r};
    };
    // In mode 0 the square reaches 2 d from its centre: 1.9 d hits and 2.3 d misses, with a box of
    // only 0.05 d. In mode 3 the plane reaches 15 d, so an offset of 10 d by 12 d lies inside and
    // 16 d outside.
    const struct {
        const char* what;
        int sizeMode;
        bool points;
        double x, y, r;
        bool hit;
        long part;
    } cases[] = {
        {"on the square's centre", 0, false, 100, 100, 0.1, true, 0},
        {"just inside the square's reach", 0, false, 100 + 1.9 * d, 100, 0.05 * d, true, 0},
        {"beyond it", 0, false, 100 + 2.3 * d, 100, 0.05 * d, false, -1},
        // Fifteen squares: half a side of 15 d.
        {"inside the filled plane", 3, false, 100 + 10 * d, 100 + 12 * d, 0.01, true, 0},
        {"outside the filled plane", 3, false, 100 + 16 * d, 100, 0.01, false, -1},
        {"on a corner handle", 3, true, 100 - 15 * d, 100 - 15 * d, 0.5 * d, true, 3},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(plane->Scale(c.sizeMode), 1);
        long ids[8];
        std::fill(std::begin(ids), std::end(ids), -1);
        SelectInfoStruct info;
        info.partIds = ids;
        // Has to match the length of ids, since it tells the pick how many part numbers fit there.
        info.partCapacity = 8;
        SelectStruct req;
        req.pickPoints = c.points ? 1 : 0;
        std::array<double, 4> b = box(c.x, c.y, c.r);
        EXPECT_EQ(plane->EntSelect(req, b.data(), &info) != 0, c.hit) << c.what;
        if (c.hit) {
            EXPECT_EQ(info.ent, plane.get()) << c.what;
            EXPECT_EQ(ids[0], c.part) << c.what;
        }
    }
}
