// Shells, thickening and the offset of a solid's faces into sheets.
#include <BRepBuilderAPI_MakeFace.hxx>
#include <gp_Pln.hxx>

#include "base/qoz_list.h"
#include "kops4_support.h"

namespace {

// Each test starts with a cube of side 10 as the parent. The helpers only fill in records; the
// kernel calls read them through the field table, so a field can be changed until the call is
// made.
class KOps4Shelling : public KOps4Test {
protected:
    void SetUp() override
    {
        // The base goes first: it installs the field table and clears the alerts before the parent
        // is made.
        KOps4Test::SetUp();
        parent = solid(box(0, 0, 0, 10, 10, 10));
    }
    // Both flags must be set, or the table reports that the feature has no such data. The list of
    // face records starts empty and is filled by face().
    KOps4Entity* shell(double wall)
    {
        KOps4Entity* s = feature(230, LINK_SOLID_SHELL, {parent});
        s->record().hasLocal = true;
        s->record().local.values[0] = wall;
        s->record().hasRecords = true;
        return s;
    }
    // Picks the parent's face by a point near its middle, so (5, 5, 10) means the top. An opened
    // face is given with removed 1 and thickness 0, a wall of its own with removed 0.
    void face(KOps4Entity* f, const Pt3D& near, double thickness, short removed)
    {
        f->record().records.push_back({faceIdNear(bodyOf(parent), near), 0, thickness, removed});
    }
    // No link to a parent is made, since the tests pass the parent in the call. The face id
    // chooses the work: -1 for a sheet, 0 for a whole solid, otherwise the one face with that id.
    KOps4Entity* thicken(double thickness, short kind, long faceId = -1)
    {
        KOps4Entity* t = entity(ENT_SOLID, 242);
        t->record().hasLocal = true;
        t->record().local.values[0] = thickness;
        t->record().local.kind = kind;
        t->record().ids[0] = faceId;
        return t;
    }
    static void expectZ(BODY* body, double z0, double z1)
    {
        // Get fills the three minima and then the three maxima, so c and f are the z bounds.
        double a, b, c, d, e, f;
        boxOf(body).Get(a, b, c, d, e, f);
        EXPECT_NEAR(c, z0, 1e-6);
        EXPECT_NEAR(f, z1, 1e-6);
    }
    // Owned by the base's entity list and valid until TearDown.
    KOps4Entity* parent = nullptr;
};

TEST_F(KOps4Shelling, ABoxWithItsTopOpenGetsWallsOfOne)
{
    KOps4Entity* s = shell(1);
    face(s, Pt3D(5, 5, 10), 0, 1);
    ASSERT_EQ(GEI_ShellSolid(parent, s), 1);
    // The cavity is 8 * 8 * 9 = 576, open at the top, which leaves 1000 - 576 = 424.
    EXPECT_NEAR(volumeOf(s), 424, 1e-9);
    EXPECT_EQ(GEI_CheckEntity(bodyOf(s)), 1);
    expectUniqueIds(bodyOf(s));
    expectOptionsBack();
}

TEST_F(KOps4Shelling, OneSideWallOfTwoTakesThePerFacePath)
{
    KOps4Entity* s = shell(1);
    face(s, Pt3D(5, 5, 10), 0, 1);
    face(s, Pt3D(10, 5, 5), 2, 0);
    // With this flag the wall at x = 10 is 2 thick and the others stay 1: the cavity is 7 * 8 * 9
    // = 504, leaving 496.
    s->record().multiWall = 1;
    ASSERT_EQ(GEI_ShellSolid(parent, s), 1);
    EXPECT_NEAR(volumeOf(s), 496, 1e-9);
    EXPECT_EQ(GEI_CheckEntity(bodyOf(s)), 1);
}

TEST_F(KOps4Shelling, RecordsOfOneOtherThicknessShellTheWholeBodyWithIt)
{
    KOps4Entity* s = shell(1);
    face(s, Pt3D(5, 5, 10), 0, 1);
    face(s, Pt3D(10, 5, 5), 2, 0);
    face(s, Pt3D(0, 5, 5), 2, 0);
    // multiWall stays 0, so the 2 of the side records replaces the feature's 1 on every wall, the
    // bottom included. That makes the cavity 6 * 6 * 8.
    ASSERT_EQ(GEI_ShellSolid(parent, s), 1);
    EXPECT_NEAR(volumeOf(s), 1000 - 6 * 6 * 8, 1e-9);
}

TEST_F(KOps4Shelling, AShellThatCannotBeMadeKeepsTheFeaturesBodyAndPutsTheOptionsBack)
{
    // Two walls of 6 do not fit into a width of 10.
    KOps4Entity* s = shell(6);
    face(s, Pt3D(5, 5, 10), 0, 1);
    // A unit box as the earlier body, to show that a failed shell leaves body and ids in place.
    GEI_AssignBody(s, KERNEL_MakeBody(box(0, 0, 0, 1, 1, 1)), 0);
    BODY* before = bodyOf(s);
    std::vector<long> ids = faceIds(before);
    EXPECT_EQ(GEI_ShellSolid(parent, s), 0);
    EXPECT_EQ(alerts(), 1u);
    EXPECT_EQ(bodyOf(s), before);
    EXPECT_EQ(faceIds(before), ids);
    expectOptionsBack();
}

TEST_F(KOps4Shelling, AShellThatComesOutInvalidIsNeverHandedOver)
{
    // Walls of half the box: the kernel says done, but the body fails its check.
    KOps4Entity* s = shell(5);
    face(s, Pt3D(5, 5, 10), 0, 1);
    GEI_AssignBody(s, KERNEL_MakeBody(box(0, 0, 0, 1, 1, 1)), 0);
    BODY* before = bodyOf(s);
    std::vector<long> ids = faceIds(before);
    EXPECT_EQ(GEI_ShellSolid(parent, s), 0);
    EXPECT_EQ(bodyOf(s), before);
    EXPECT_EQ(faceIds(before), ids);
    EXPECT_EQ(GEI_CheckEntity(bodyOf(s)), 1);
    EXPECT_EQ(alerts(), 1u);
    expectOptionsBack();
}

TEST_F(KOps4Shelling, AfterAUserAbortTheShellStopsWithoutAnAlert)
{
    KOps4Entity* s = shell(6);
    face(s, Pt3D(5, 5, 10), 0, 1);
    // The wall is the same impossible 6 that raises an alert above, so the silence here comes from
    // the error code alone.
    globals->errorCode = 333;
    EXPECT_EQ(GEI_ShellSolid(parent, s), 0);
    EXPECT_EQ(alerts(), 0u);
    EXPECT_EQ(bodyOf(s), nullptr);
    expectOptionsBack();
    globals->errorCode = 0;
}

TEST_F(KOps4Shelling, ASheetThickensToItsSideTheOtherSideOrBoth)
{
    KOps4Entity* sheet = surface(BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 0, 10, 0, 10).Shape());
    struct Case {
        short kind;
        double volume, z0, z1;
    } cases[] = {{0, 100, 0, 1}, {1, 100, 0, 1}, {2, 100, -1, 0}, {3, 200, -1, 1}};
    for (const Case& c : cases) {
        KOps4Entity* t = thicken(1, c.kind);
        ASSERT_EQ(GEI_SheetThicken(sheet, t), 1) << c.kind;
        // The sheet measures 10 * 10, so one unit of thickness gives 100. Kinds 0 and 1 go along
        // the normal to z = 1, kind 2 against it to -1, and kind 3 goes one unit both ways for
        // 200.
        EXPECT_NEAR(volumeOf(t), c.volume, 1e-9) << c.kind;
        expectZ(bodyOf(t), c.z0, c.z1);
        EXPECT_EQ(GEI_ClosedBody(bodyOf(t), 0), 1);
    }
    expectOptionsBack();
}

TEST_F(KOps4Shelling, OneFaceOfASolidThickensOutwardsOrIsCutAway)
{
    long top = faceIdNear(bodyOf(parent), Pt3D(5, 5, 10));
    KOps4Entity* cut = thicken(-1, 0, top);
    // The sign decides: -1 takes a layer of 100 off the top, leaving 900 up to z = 9, and +1 adds
    // one for 1100 up to z = 11.
    ASSERT_EQ(GEI_SheetThicken(parent, cut), 1);
    EXPECT_NEAR(volumeOf(cut), 900, 1e-9);
    expectZ(bodyOf(cut), 0, 9);
    KOps4Entity* added = thicken(1, 0, top);
    ASSERT_EQ(GEI_SheetThicken(parent, added), 1);
    EXPECT_NEAR(volumeOf(added), 1100, 1e-9);
    expectZ(bodyOf(added), 0, 11);
    // The bottom keeps its id.
    long bottom = faceIdNear(bodyOf(parent), Pt3D(5, 5, 0));
    EXPECT_EQ(faceIdNear(bodyOf(added), Pt3D(5, 5, 0)), bottom);
}

TEST_F(KOps4Shelling, AWholeSolidIsOffset)
{
    KOps4Entity* t = thicken(1, 0, 0);
    ASSERT_EQ(GEI_SheetThicken(parent, t), 1);
    // Each side moves out by 1, so 10 grows to 12 in every direction.
    EXPECT_NEAR(volumeOf(t), 12 * 12 * 12, 1e-6);
}

TEST_F(KOps4Shelling, EveryFaceBecomesAnInwardSheetImprintedByTheOthers)
{
    qozList sheets;
    // The return value is the number of sheets, one for each face of the cube.
    ASSERT_EQ(GEI_SemiShell(parent, 1, &sheets), 6);
    for (long i = 0; i < sheets.Count(); i++) {
        // The list holds plain pointers, so the test takes over each body and frees it at the end
        // of its round.
        std::unique_ptr<BODY> sheet(static_cast<BODY*>(sheets.Data(i)));
        double area = 0;
        GEI_GetSurfaceArea(sheet.get(), &area);
        // A sheet keeps the full 10 * 10 of its face; it is moved inwards, not trimmed to the
        // cavity.
        EXPECT_NEAR(area, 100, 1e-6);
        EXPECT_TRUE(GEI_IsDoubleSided(sheet.get()));
        std::vector<long> ids = faceIds(sheet.get());
        EXPECT_EQ(std::count(ids.begin(), ids.end(), -1L), 0);
        // Four imprinted lines split each sheet into nine faces.
        EXPECT_EQ(ids.size(), 9u);
        double x0, y0, z0, x1, y1, z1;
        boxOf(sheet.get()).Get(x0, y0, z0, x1, y1, z1);
        EXPECT_TRUE(std::abs(x1 - x0) < 1e-6 || std::abs(y1 - y0) < 1e-6 || std::abs(z1 - z0) < 1e-6);
        // The coordinate along the direction in which the sheet has no extent: 1 or 9, one unit
        // inside the cube.
        double flat = std::abs(x1 - x0) < 1e-6 ? x0 : std::abs(y1 - y0) < 1e-6 ? y0 : z0;
        EXPECT_TRUE(std::abs(flat - 1) < 1e-6 || std::abs(flat - 9) < 1e-6) << flat;
    }
    EXPECT_EQ(DrawRecord::current().colours.empty(), false);
}

}  // namespace

namespace {

class KOps4ThinFeature : public KOps4Test {
protected:
    // The sweep gives the direction and the length the distance: with (0, 0, 2) and length 5 the
    // volume is 10 * 5 * 1 = 50, not doubled by the vector's own length.
    KOps4Entity* thin(short kind, double length, double wall, const Pt3D& sweep)
    {
        KOps4Entity* t = entity(ENT_SOLID, 241);
        t->record().hasLocal = true;
        t->record().local.kind = kind;
        t->record().local.values[0] = length;
        t->record().local.values[1] = wall;
        t->record().local.sweep = sweep;
        return t;
    }
};

TEST_F(KOps4ThinFeature, AnOpenProfileSweptAndThickenedMakesAThinWall)
{
    std::unique_ptr<CurveDouble> line(makeLine(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
    qozList curves;
    curves.Add(line.get());
    struct Case {
        short kind;
        double length;
        Pt3D sweep;
        double volume;
    } cases[] = {
        {2, 5, Pt3D(0, 0, 2), 50},    // one side
        {3, 5, Pt3D(0, 0, 2), 50},    // the other side
        {1, 5, Pt3D(0, 0, 2), 100},   // both sides
        {0, 5, Pt3D(0, 0, 2), 100},   // any other kind: both sides
        {2, 7, Pt3D(0, 0, 0), 10},    // a null vector sweeps one unit along z
    };
    double sides[2] = {0, 0};
    for (const Case& c : cases) {
        KOps4Entity* t = thin(c.kind, c.length, 1, c.sweep);
        ASSERT_EQ(GEI_SolidThinFeature(&curves, t), 1) << c.kind;
        EXPECT_NEAR(volumeOf(t), c.volume, 1e-9) << c.kind;
        double x0, y0, z0, x1, y1, z1;
        boxOf(bodyOf(t)).Get(x0, y0, z0, x1, y1, z1);
        // y0 + y1 is twice the middle of the wall in y, so its sign tells the side. The last row
        // is also of kind 2 and overwrites slot 0.
        if (c.kind == 2 || c.kind == 3)
            sides[c.kind - 2] = y0 + y1;
    }
    EXPECT_NEAR(sides[0], -sides[1], 1e-6) << "kinds 2 and 3 thicken to opposite sides";
    // Two centred walls would give 0 and 0 and pass the comparison above, so zero is ruled out.
    EXPECT_NE(sides[0], 0);
}

TEST_F(KOps4ThinFeature, AProfileWithoutCurvesFailsQuietly)
{
    qozList curves;
    EXPECT_EQ(GEI_SolidThinFeature(&curves, thin(2, 5, 1, Pt3D(0, 0, 1))), 0);
    EXPECT_EQ(alerts(), 0u);
}

}  // namespace
