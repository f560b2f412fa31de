// The surface primitive tools: each builder's curves, surfaces, instances
// and group, their geometry and their one undo command; the QuickBar's
// rebuilds, which never undo another command; the tools' loops through the
// input pump.
#include <cmath>
#include <string>
#include <vector>

#include "base/units.h"
#include "entities/core/group.h"
#include "kernel/kernel.h"
#include "surface_tools_fixture.h"

namespace {

using surftools_testing::SurfaceToolsTest;

// Drives the cylinder, pyramid, block and sphere builders by direct calls, by values typed into
// the QuickBar and by clicks replayed through the input pump, then checks what they leave in the
// document. The counts from made() show which entities exist, the area helpers check their size,
// and an undo count read before a step shows whether that step added a command. A typed rebuild
// must swap the earlier primitive for a new one, either inside the primitive's own command or,
// when another command has come since, as one further command. The sizes live in
// SURFPRIM_Values(), which the builders and the QuickBar handlers share, so the tests set and read
// them there.
class PrimitiveToolsTest : public SurfaceToolsTest {
protected:
    void TearDown() override
    {
        // The cast picks the overload that takes a short; a bare 0 could also be read as a null
        // entity pointer.
        QBAR_Hilite(static_cast<short>(0));
        SurfaceToolsTest::TearDown();
    }
    struct Made {
        size_t curves = 0, covers = 0, skins = 0, revolves = 0, instances = 0, groups = 0, solids = 0;
    };
    Made made() const
    {
        Made m;
        for (EntData* e : entities()) {
            const unsigned char t = e->m_flags.type, k = e->m_flags.subType;
            // Three types count as curves, so an edge is counted whether a builder makes it as a
            // line, a circle or a kernel curve.
            if (t == ENT_KERNEL_CURVE || t == ENT_CIRCLE || t == ENT_LINE) ++m.curves;
            if (t == ENT_GROUP) ++m.groups;
            if (t == ENT_SOLID) ++m.solids;
            // Only past this line is the sub-kind read as a surface kind, so a curve or group
            // whose sub-kind number happens to match is not counted as a surface.
            if (t != ENT_FREEFORM_SURFACE) continue;
            if (k == ASURF_COVER) ++m.covers;
            if (k == ASURF_SKIN) ++m.skins;
            if (k == ASURF_REVOLVE) ++m.revolves;
            if (k == ASURF_INSTANCE) ++m.instances;
        }
        return m;
    }
    static double area(EntData* e)
    {
        double a = 0;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a double. A failed call is recorded and the test goes on.
        EXPECT_NE(GEI_SurfaceArea(e, &a), 0);
        return a;
    }
    // The sum is 0 when there is no surface of the kind, so comparing it with a positive area also
    // shows that such a surface exists.
    double totalArea(unsigned char kind) const
    {
        double sum = 0;
        for (EntData* e : live(ENT_FREEFORM_SURFACE, kind)) sum += area(e);
        return sum;
    }
    static std::string nameOf(EntData* e)
    {
        char buffer[256] = "";
        e->GetName(buffer, sizeof buffer);
        return buffer;
    }
    // Indexes count from 0 in the order of the typed strings: for the cylinder, 0 to 5 are the two
    // points and 6 is the diameter.
    double barValue(int i) const { return gQBar->values[i]; }
};

TEST_F(PrimitiveToolsTest, ACylinderIsTwoEdgeCurvesThreeSurfacesThreeInstancesAndOneNamedGroupInOneCommand)
{
    const long start = undoList.UndoCount();
    EntData* group = twoPtCyl(Pt3D(1, 2, 0), Pt3D(1, 2, 5), 1);
    ASSERT_NE(group, nullptr);
    const Made m = made();
    EXPECT_EQ(m.curves, 2u);
    EXPECT_EQ(m.covers, 2u);
    EXPECT_EQ(m.skins, 1u);
    EXPECT_EQ(m.instances, 3u);
    EXPECT_EQ(m.groups, 1u);
    EXPECT_EQ(m.solids, 0u) << "the temporary cylinder never enters the document";
    EXPECT_EQ(nameOf(group), ISTR_Text(3710));
    qozList members;
    GROUP_Expand(group, &members, 0, nullptr);
    // Eight curves and surfaces were made (2 + 2 + 1 + 3), yet the group expands to three members.
    EXPECT_EQ(members.Count(), 3);
    // With radius 1 and height 5 the wall is 2 * pi * 1 * 5, about 31.4, and the two end discs
    // together are 2 * pi, about 6.28.
    EXPECT_NEAR(totalArea(ASURF_SKIN), 2 * M_PI * 5, 1e-6);
    EXPECT_NEAR(totalArea(ASURF_COVER), 2 * M_PI, 1e-6);
    for (EntData* s : live(ENT_FREEFORM_SURFACE, ASURF_INSTANCE)) EXPECT_GT(area(s), 0);
    for (EntData* s : live(ENT_FREEFORM_SURFACE, ASURF_SKIN)) EXPECT_EQ(s->m_flags.ownerKind, 1) << "out of sight";
    EXPECT_EQ(undoList.UndoCount(), start + 1);
    undoList.PerformUndo(0);
    const Made after = made();
    // The counts are unsigned and cannot cancel each other, so a sum of 0 means that each of them
    // is 0.
    EXPECT_EQ(after.curves + after.covers + after.skins + after.instances + after.groups, 0u) << "undone in one step";
}

TEST_F(PrimitiveToolsTest, TypedCylinderDiametersOfZeroChangeNothingAndFourRebuildWithRadiusTwo)
{
    ASSERT_NE(twoPtCyl(Pt3D(0, 0, 0), Pt3D(0, 0, 5), 1), nullptr);
    const long commands = undoList.UndoCount();
    // The points are those of the first build and only the diameter is 0. The entry has to be
    // refused before the old cylinder is touched, hence the checks on command count, group and
    // area.
    typeReturn(Surf_cylinderuio_QBCreate2PtCylinder, {"0", "0", "0", "0", "0", "5", "0"}, 6);
    EXPECT_EQ(undoList.UndoCount(), commands);
    EXPECT_EQ(made().groups, 1u);
    EXPECT_NEAR(totalArea(ASURF_SKIN), 2 * M_PI * 5, 1e-6) << "unchanged";
    // The QuickBar takes a diameter while the shared values hold a radius: 4 is stored as 2, and
    // the wall grows to 2 * pi * 2 * 5, about 62.8.
    typeReturn(Surf_cylinderuio_QBCreate2PtCylinder, {"0", "0", "0", "0", "0", "5", "4"}, 6);
    const Made m = made();
    EXPECT_EQ(m.groups, 1u) << "one cylinder stays in the document";
    EXPECT_EQ(m.curves, 2u);
    EXPECT_EQ(m.skins, 1u);
    EXPECT_NEAR(totalArea(ASURF_SKIN), 2 * M_PI * 2 * 5, 1e-6) << "radius 2";
    EXPECT_DOUBLE_EQ(SURFPRIM_Values().gMajorRadius, 2);
    EXPECT_EQ(undoList.UndoCount(), commands) << "the build's own command replaced";
    EXPECT_DOUBLE_EQ(barValue(6), 4);
}

TEST_F(PrimitiveToolsTest, AValueTypedAfterAnotherCommandLeavesThatCommandInPlace)
{
    ASSERT_NE(twoPtCyl(Pt3D(0, 0, 0), Pt3D(0, 0, 5), 1), nullptr);
    // Another undoable change after the cylinder.
    auto* line = new LineClass(Pt3D(9, 0, 0), Pt3D(9, 3, 0));
    doc.entities->Insert(line);
    undoList.InitList("Line", 1);
    // The line is already in the document, and the record says that undoing removes it. Its
    // deleted flag therefore tells whether the rebuild below undid this command by mistake.
    line->Undo(UNDO_REMOVE, 0);
    undoList.CloseList();
    const long commands = undoList.UndoCount();
    typeReturn(Surf_cylinderuio_QBCreate2PtCylinder, {"0", "0", "0", "0", "0", "5", "4"}, 6);
    EXPECT_EQ(line->m_flags.deleted, 0) << "the line stays";
    EXPECT_EQ(made().groups, 1u) << "the old cylinder replaced, not kept beside the new";
    EXPECT_EQ(made().skins, 1u);
    EXPECT_NEAR(totalArea(ASURF_SKIN), 2 * M_PI * 2 * 5, 1e-6);
    // The cylinder's command is no longer the latest, so it cannot be swapped in place as in the
    // test before. Removing the old cylinder and building the new one go into one added command,
    // which a single undo reverses.
    EXPECT_EQ(undoList.UndoCount(), commands + 1) << "the replacement is a command of its own";
    undoList.PerformUndo(0);
    EXPECT_EQ(made().groups, 1u);
    EXPECT_NEAR(totalArea(ASURF_SKIN), 2 * M_PI * 5, 1e-6) << "undo brings the old cylinder back";
    EXPECT_EQ(line->m_flags.deleted, 0);
}

TEST_F(PrimitiveToolsTest, PyramidCountsBelowThreeAreIgnoredAndFractionsCutToWholeSides)
{
    SURFPRIM_Values().gNumSides = 6;
    ASSERT_NE(twoPtPyramid(Pt3D(0, 0, 0), Pt3D(0, 0, 3)), nullptr);
    EXPECT_EQ(made().skins, 6u);
    typeReturn(Surf_pyramiduio_QBCreate2PtPyramid, {"0", "0", "0", "0", "0", "3", "2", "2"}, 7);
    EXPECT_EQ(SURFPRIM_Values().gNumSides, 6) << "2 sides ignored";
    EXPECT_EQ(made().skins, 6u);
    // The fraction is dropped and not rounded: 4.7 gives 4 sides, not 5.
    typeReturn(Surf_pyramiduio_QBCreate2PtPyramid, {"0", "0", "0", "0", "0", "3", "2", "4.7"}, 7);
    const Made m = made();
    EXPECT_EQ(SURFPRIM_Values().gNumSides, 4);
    EXPECT_EQ(m.skins, 4u) << "four sides";
    EXPECT_EQ(m.covers, 1u);
    // One instance for each surface: four sides and one base.
    EXPECT_EQ(m.instances, 5u);
    EXPECT_EQ(m.curves, 8u);
    EXPECT_EQ(m.groups, 1u);
    // A square of half-diagonal 1 (side sqrt 2) and four triangles up to 3.
    const double side = std::sqrt(2.0), slant = std::sqrt(9 + 0.5);
    // The base is side squared, 2. Each triangle has base sqrt 2 and slant height sqrt(3 * 3 +
    // 0.5), about 3.08, so the four together come to about 8.72.
    EXPECT_NEAR(totalArea(ASURF_COVER), 2, 1e-6);
    EXPECT_NEAR(totalArea(ASURF_SKIN), 4 * side * slant / 2, 1e-6);
    EXPECT_EQ(nameOf(live(ENT_GROUP)[0]), ISTR_Text(3716));
}

TEST_F(PrimitiveToolsTest, ANegativeBlockLengthBuildsItsSizeAndShowsIt)
{
    ASSERT_NE(twoPtBlock(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1, 1), nullptr);
    // Only the sign of the length is dropped. The size 3 must reach the shared values and the
    // QuickBar as well as the geometry, or the next rebuild would start from -3.
    typeReturn(Surf_blockuio_QBCreate2PtBlock, {"0", "0", "0", "0", "0", "2", "-3", "1"}, 6);
    const Made m = made();
    EXPECT_EQ(m.groups, 1u);
    EXPECT_EQ(m.covers, 2u);
    EXPECT_EQ(m.skins, 4u);
    EXPECT_EQ(m.curves, 8u);
    EXPECT_DOUBLE_EQ(SURFPRIM_Values().gLength, 3);
    EXPECT_DOUBLE_EQ(barValue(6), 3) << "the QuickBar shows 3";
    // The two ends are 3 x 1 each, 6 together; the four sides are the perimeter 8 times the height
    // 2, which is 16.
    EXPECT_NEAR(totalArea(ASURF_COVER), 2 * 3, 1e-6);
    EXPECT_NEAR(totalArea(ASURF_SKIN), 2 * 2 * (3 + 1), 1e-6);
    EXPECT_EQ(nameOf(live(ENT_GROUP)[0]), ISTR_Text(3712));
    // A width too small to be one changes nothing.
    typeReturn(Surf_blockuio_QBCreate2PtBlock, {"0", "0", "0", "0", "0", "2", "3", "0"}, 7);
    EXPECT_NEAR(totalArea(ASURF_SKIN), 2 * 2 * (3 + 1), 1e-6);
}

TEST_F(PrimitiveToolsTest, TheSphereIsARevolvedHalfCircleWithItsAxisAcrossThePickedDirection)
{
    const Pt3D c(1, 1, 1);
    const Pt3D p(1, 1, 3);
    EntData* s = twoPtSphere(c, p);
    ASSERT_NE(s, nullptr);
    const Made m = made();
    EXPECT_EQ(m.revolves, 1u);
    EXPECT_EQ(m.curves, 1u);
    EXPECT_EQ(m.groups, 0u);
    // The radius is the distance from c to p, 2, so the area is 4 * pi * 2 * 2.
    EXPECT_NEAR(area(s), 16 * M_PI, 1e-6);
    ASSERT_EQ(s->GetNumDefPts(), 2);
    Pt3D axis = s->GetPts(1) - s->GetPts(0);
    EXPECT_NEAR(axis.length(), 4, 1e-9) << "a diameter";
    // The dot product with p - c = (0, 0, 2), written out term by term.
    EXPECT_NEAR(axis.x * 0 + axis.y * 0 + axis.z * 2, 0, 1e-9) << "perpendicular to the picked direction";
    EXPECT_EQ(nameOf(s), ISTR_Text(3714));
    // The last three values are an offset from the centre and not a second point. (0, 0, 0) would
    // mean radius 0, while (3, 0, 0) below means radius 3 and area 36 * pi.
    typeReturn(Surf_sphereuio_QBCreate2PtSphere, {"1", "1", "1", "0", "0", "0"}, 3);
    EXPECT_EQ(made().revolves, 1u) << "a null offset changes nothing";
    typeReturn(Surf_sphereuio_QBCreate2PtSphere, {"0", "0", "0", "3", "0", "0"}, 3);
    ASSERT_EQ(made().revolves, 1u);
    EXPECT_NEAR(area(live(ENT_FREEFORM_SURFACE, ASURF_REVOLVE)[0]), 36 * M_PI, 1e-6);
}

TEST_F(PrimitiveToolsTest, TheCylinderToolBuildsFromTwoClicksAndARequestWithoutAPointEndsIt)
{
    // Input is queued first and consumed once run() starts the tool, so the whole script, Escape
    // included, stands before that call.
    click(200, 200, 20);
    move(260, 200, 20);
    click(260, 200, 20);
    move(260, 200, 20);
    // Escape: the request ends without a point; the clicks after it are
    // never taken.
    key(27);
    click(300, 300, 20);
    move(350, 300, 20);
    click(350, 300, 20);
    run(Surf_CYLINDERUIO_uio);
    // One group and not two shows that the clicks queued after Escape built nothing.
    EXPECT_EQ(made().groups, 1u);
    // The expected height comes from the plane points under the two clicks, so the test does not
    // depend on the scale of the view.
    const double h = (planePointAt(260, 200) - planePointAt(200, 200)).length();
    EXPECT_NEAR(SURFPRIM_Values().gHeight, h, 1e-9);
    EXPECT_NEAR(totalArea(ASURF_SKIN), 2 * M_PI * h, 1e-6);
    EXPECT_EQ(made().solids, 0u);
}

TEST_F(PrimitiveToolsTest, MillimetresAtTheFirstStartGiveTenMillimetreSizes)
{
    prefs->unitGroup->UnitType = UNIT_Millimeter;
    run(Surf_BLOCKUIO_uio);
    // Sizes are held in inches: 10 mm is 10 / 25.4, about 0.394.
    EXPECT_NEAR(SURFPRIM_Values().gLength, 10 / 25.4, 1e-12);
    EXPECT_NEAR(SURFPRIM_Values().gHeight, 10 / 25.4, 1e-12);
    EXPECT_DOUBLE_EQ(SURFPRIM_Values().gMajorRadius, 1) << "the cylinder's values wait for its own first start";
    // A value unlike the default shows whether the second start sets the sizes again; if it did,
    // the length would return to 0.394.
    SURFPRIM_Values().gLength = 2;
    run(Surf_BLOCKUIO_uio);
    EXPECT_DOUBLE_EQ(SURFPRIM_Values().gLength, 2) << "only the first start";
    prefs->unitGroup->UnitType = UNIT_Inch;
}

} // namespace
