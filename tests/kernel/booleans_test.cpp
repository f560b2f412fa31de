/*
 * Runs the solid operations (subtract, unite, intersect, split, shave, combine) on simple boxes,
 * cylinders and sheets whose volumes can be worked out by hand. A test makes its operands as
 * entities, passes tools in a list, and reads the outcome from the result entity's body and from
 * the first slot of its record. Besides the volumes, the tests check which ids survive, that
 * operands and failed results stay as they were, and how aborts and retries at another resolution
 * or scale behave.
 */
#include <BRepAdaptor_Surface.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <set>

#include "kops2_support.h"

namespace {

class KOps2BooleanTest : public KOps2Test {
protected:
    // Order matters: when an operation gets no separate target, the first entry is taken as the
    // target and the rest as tools.
    static qozList listOf(std::initializer_list<EntData*> entities)
    {
        qozList list;
        for (EntData* e : entities)
            list.Add(e);
        return list;
    }
    // The ids of the faces of a body whose surface is of the kind.
    static std::vector<long> idsOfKind(BODY* body, GeomAbs_SurfaceType kind)
    {
        // Ids come in the order of the body's faces; callers that do not care about the order turn
        // them into a set.
        std::vector<FACE*> faces;
        api_get_faces(body, faces);
        std::vector<long> ids;
        for (FACE* f : faces)
            if (BRepAdaptor_Surface(TopoDS::Face(KERNEL_SubShape(f))).GetType() == kind)
                ids.push_back(GEI_GetId(f));
        return ids;
    }
    // Besides the order, a set drops repeats, so pieces of one face that share its id count once.
    static std::set<long> asSet(const std::vector<long>& ids) { return {ids.begin(), ids.end()}; }
    // A sheet across the box 10 at half height, its normal up.
    KOps2Entity* midSheet()
    {
        // The sheet reaches 5 beyond the box on each side, so its border stays clear of the cut.
        return surface(BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 5), gp_Dir(0, 0, 1)), -5, 15, -5, 15).Shape());
    }
    static double centreZ(BODY* body)
    {
        GProp_GProps props;
        BRepGProp::VolumeProperties(KERNEL_Shape(body), props);
        return props.CentreOfMass().Z();
    }
};

}  // namespace

TEST_F(KOps2BooleanTest, AThroughHoleKeepsTheBoxFaceIdsAndGivesTheNewFaceAFreshId)
{
    KOps2Entity* block = solid(box(0, 0, 0, 10, 10, 10));
    std::vector<long> boxIds = faceIds(bodyOf(block));
    // The drill runs from z = -1 to 11 and so sticks out at both ends. Its end faces never
    // coincide with the block's, and it removes 4 pi * 10 = 40 pi.
    KOps2Entity* drill = solid(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, -1), gp_Dir(0, 0, 1)), 2, 12).Shape());
    std::set<long> drillIds = asSet(faceIds(bodyOf(drill)));
    KOps2Entity* result = empty();
    qozList tools = listOf({block, drill});
    ASSERT_EQ(GEI_SubtractSolid(nullptr, &tools, result), 1);
    EXPECT_NEAR(volumeOf(result), 1000 - 40 * M_PI, 1e-9);
    EXPECT_EQ(result->record().values[0], 1);
    // The two faces pierced by the drill are still planes and keep their ids; the cylinder is the
    // one new face.
    EXPECT_EQ(asSet(idsOfKind(bodyOf(result), GeomAbs_Plane)), asSet(boxIds));
    std::vector<long> hole = idsOfKind(bodyOf(result), GeomAbs_Cylinder);
    ASSERT_EQ(hole.size(), 1u);
    EXPECT_NE(hole[0], -1);
    EXPECT_EQ(asSet(boxIds).count(hole[0]), 0u);
    EXPECT_EQ(drillIds.count(hole[0]), 0u) << "the tool's ids do not come along";
    EXPECT_NEAR(volumeOf(block), 1000, 1e-9) << "the target is left as it was";
    EXPECT_EQ(alerts(), 0);
}

TEST_F(KOps2BooleanTest, ARegeneratedSubtractionKeepsTheIdOfItsOwnNewFace)
{
    KOps2Entity* block = solid(box(0, 0, 0, 10, 10, 10));
    KOps2Entity* drill = solid(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, -1), gp_Dir(0, 0, 1)), 2, 12).Shape());
    KOps2Entity* feature = empty();
    qozList tools = listOf({drill});
    ASSERT_EQ(GEI_SubtractSolid(block, &tools, feature), 1);
    std::vector<long> first = idsOfKind(bodyOf(feature), GeomAbs_Cylinder);
    // The feature still holds the body of the first run. An id drawn afresh for the hole would
    // differ from the one recorded.
    ASSERT_EQ(GEI_SubtractSolid(block, &tools, feature), 1);
    EXPECT_EQ(idsOfKind(bodyOf(feature), GeomAbs_Cylinder), first);
}

TEST_F(KOps2BooleanTest, ASheetToolCutsAwayTheHalfBehindItAndItsReversedFlagTheOther)
{
    for (unsigned char reversed : {0, 1}) {
        KOps2Entity* block = solid(box(0, 0, 0, 10, 10, 10));
        KOps2Entity* sheet = midSheet();
        sheet->record().block.reversed = reversed;
        KOps2Entity* result = empty();
        qozList tools = listOf({sheet});
        ASSERT_EQ(GEI_SubtractSolid(block, &tools, result), 1) << int(reversed);
        // Both halves measure 500, so the volume cannot tell the sides apart; the height of the
        // centre does.
        EXPECT_NEAR(volumeOf(result), 500, 1e-9) << int(reversed);
        // The sheet looks up: what lies under it goes, unless it is reversed.
        EXPECT_NEAR(centreZ(bodyOf(result)), reversed ? 2.5 : 7.5, 1e-9) << int(reversed);
    }
}

TEST_F(KOps2BooleanTest, BoxesOverlappingByAUnitCubeUniteIntersectAndSplitIntoCells)
{
    KOps2Entity* a = solid(box(0, 0, 0, 2, 2, 2));
    // The cubes share the unit cube from 1 to 2 on each axis: united they measure 8 + 8 - 1 = 15,
    // and the cells are 1, 7 and 7.
    KOps2Entity* b = solid(box(1, 1, 1, 2, 2, 2));

    KOps2Entity* united = empty();
    qozList both = listOf({a, b});
    ASSERT_EQ(GEI_UnionSolid(nullptr, &both, united), 1) << "the first entry is the target";
    EXPECT_NEAR(volumeOf(united), 15, 1e-9);
    EXPECT_EQ(united->record().values[0], 1);

    KOps2Entity* common = empty();
    ASSERT_EQ(GEI_IntersectSolid(a, b, common, 1), 1);
    EXPECT_NEAR(volumeOf(common), 1, 1e-9);
    EXPECT_EQ(common->record().values[0], 1) << "they interfere";

    qozList cells;
    outcome result;
    ASSERT_EQ(GEI_NonRegBoolean(a, b, 0, &cells, result), 1);
    std::vector<double> volumes;
    for (BODY* cell : takeBodies(cells))
        volumes.push_back(volumeOf(cell));
    // Sorted so that the test does not depend on the order in which the cells are returned.
    std::sort(volumes.begin(), volumes.end());
    ASSERT_EQ(volumes.size(), 3u);
    EXPECT_NEAR(volumes[0], 1, 1e-9);
    EXPECT_NEAR(volumes[1], 7, 1e-9);
    EXPECT_NEAR(volumes[2], 7, 1e-9);

    qozList ofA;
    // With 1 as the third argument the cell lying in b alone is left out, which leaves the shared
    // cube and the rest of a.
    ASSERT_EQ(GEI_NonRegBoolean(a, b, 1, &ofA, result), 1);
    std::vector<double> kept;
    for (BODY* cell : takeBodies(ofA))
        kept.push_back(volumeOf(cell));
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 2u) << "only the cells of a";
    EXPECT_NEAR(kept[0], 1, 1e-9);
    EXPECT_NEAR(kept[1], 7, 1e-9);

    qozList pieces;
    EXPECT_EQ(GEI_SolidSplitSolid(a, b, 0, &pieces), 1);
    EXPECT_EQ(takeBodies(pieces).size(), 3u) << "the cutter's own cell too";
}

TEST_F(KOps2BooleanTest, DisjointSolidsIntersectWithoutInterference)
{
    KOps2Entity* a = solid(box(0, 0, 0, 2, 2, 2));
    KOps2Entity* b = solid(box(5, 0, 0, 2, 2, 2));
    KOps2Entity* result = empty();
    // Starts at a value that is neither 0 nor 1, so a 0 afterwards must have been written by the
    // call.
    result->record().values[0] = 7;
    GEI_IntersectSolid(a, b, result, 0);
    EXPECT_EQ(result->record().values[0], 0);
}

TEST_F(KOps2BooleanTest, TheInterferenceFlagOfAnIntersectionCoversTouchingAndContainedSolids)
{
    struct Case {
        const char* what;
        double x, size;
        int interfere;
        double volume;
    };
    const Case cases[] = {
        {"overlapping", 1, 2, 1, 4},
        {"touching at a face: no common part, yet the boundaries meet", 2, 2, 1, 0},
        {"held whole inside the other", 0.5, 1, 1, 1},
        {"apart", 3, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KOps2Entity* a = solid(box(0, 0, 0, 2, 2, 2));
        // The second box is centred on the first in y and z: size 2 starts at 0, size 1 at 0.5.
        // With size 1 and x = 0.5 it lies inside without touching a face.
        KOps2Entity* b = solid(box(c.x, 0.5 * (2 - c.size), 0.5 * (2 - c.size), c.size, c.size, c.size));
        KOps2Entity* result = empty();
        result->record().values[0] = 7;
        GEI_IntersectSolid(a, b, result, 0);
        EXPECT_EQ(result->record().values[0], c.interfere);
        // Where no common part is expected the body is not measured; the flag is what counts
        // there.
        if (c.volume > 0) EXPECT_NEAR(volumeOf(result), c.volume, 1e-9);
    }
}

TEST_F(KOps2BooleanTest, AFailedBooleanLeavesTheResultsBodyAndIdsAsTheyWere)
{
    KOps2Entity* block = solid(box(0, 0, 0, 10, 10, 10));
    // The result starts out with a body of its own, so there is something a failure could damage.
    KOps2Entity* result = solid(box(0, 0, 0, 1, 1, 1));
    BODY* before = bodyOf(result);
    std::vector<long> faces = faceIds(before), edges = edgeIds(before);
    KOps2Entity* hollow = empty();  // a tool without a body
    qozList tools = listOf({hollow});
    EXPECT_EQ(GEI_SubtractSolid(block, &tools, result), 0);
    EXPECT_EQ(GEI_UnionSolid(block, &tools, result), 0);
    EXPECT_EQ(GEI_IntersectSolid(block, hollow, result, 1), 0);
    // Compared by pointer: the same body has to be still in place, not an equal replacement. The
    // id checks below use that pointer too.
    EXPECT_EQ(bodyOf(result), before);
    EXPECT_EQ(faceIds(before), faces);
    EXPECT_EQ(edgeIds(before), edges);
}

TEST_F(KOps2BooleanTest, ASplitBySurfaceGivesTheLumpsOnEitherSide)
{
    KOps2Entity* block = solid(box(0, 0, 0, 10, 10, 10));
    qozList pieces;
    ASSERT_EQ(GEI_SolidSplitSurface(block, midSheet(), &pieces), 1);
    std::vector<BODY*> bodies = takeBodies(pieces);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_NEAR(volumeOf(bodies[0]) + volumeOf(bodies[1]), 1000, 1e-9);
    // The halves are centred at z = 2.5 and 7.5. The absolute difference leaves open which is
    // listed first.
    EXPECT_NEAR(std::abs(centreZ(bodies[0]) - centreZ(bodies[1])), 5, 1e-9);
}

TEST_F(KOps2BooleanTest, AShaveByAPlaneCrossesATargetFarLargerThanAFixedDisk)
{
    // A fixed disk of radius 300 would leave the far corners of this block.
    KOps2Entity* block = solid(box(-1000, -1000, 0, 2000, 2000, 10));
    KOps2Entity* plane = own(new KOps2Entity(ENT_SURFACE));
    // The entity is given just a point and a normal, with no body, so the shave has to make its
    // sheet from these.
    plane->record().planePoint = Pt3D(0, 0, 5);
    plane->record().planeNormal = Pt3D(0, 0, 1);
    for (short flip : {0, 1}) {
        KOps2Entity* result = empty();
        // For a shave this slot is an input that picks the side to keep, whereas the subtractions
        // and intersections above report through it. With 0 the half the normal points away from
        // stays (centre 2.5), with 1 the other.
        result->record().values[0] = flip;
        ASSERT_EQ(GEI_SolidShave(block, plane, result), 1) << flip;
        EXPECT_NEAR(volumeOf(result), 2000.0 * 2000.0 * 5, 1e-3) << flip;
        EXPECT_NEAR(centreZ(bodyOf(result)), flip ? 7.5 : 2.5, 1e-6) << flip;
    }
}

TEST_F(KOps2BooleanTest, AShaveByALineSweepsASheetAcrossTheTarget)
{
    KOps2Entity* block = solid(box(0, 0, 0, 10, 10, 10));
    EntData* line = curve(makeLine(Pt3D(-5, 0, 4), Pt3D(15, 0, 4)));
    // The sheet runs along y through z = 4; the flip flag picks the side.
    double volumes[2] = {};
    for (short flip : {0, 1}) {
        KOps2Entity* result = empty();
        // The direction in which the line is swept into a sheet. The line itself overhangs the
        // block by 5 at both ends.
        result->record().xAxis = Pt3D(0, 1, 0);
        result->record().values[0] = flip;
        ASSERT_EQ(GEI_SolidShave(block, line, result), 1);
        volumes[flip] = volumeOf(result);
    }
    // The cut at z = 4 leaves 10 * 10 * 4 = 400 and 600. Taking the smaller and the larger checks
    // that the flag changes the side without fixing which value gives which.
    EXPECT_NEAR(std::min(volumes[0], volumes[1]), 400, 1e-9);
    EXPECT_NEAR(std::max(volumes[0], volumes[1]), 600, 1e-9);
}

TEST_F(KOps2BooleanTest, CombiningKeepsBothBodiesWithoutABoolean)
{
    KOps2Entity* a = solid(box(0, 0, 0, 2, 2, 2));
    KOps2Entity* b = solid(box(1, 1, 1, 2, 2, 2));
    KOps2Entity* result = empty();
    ASSERT_EQ(GEI_CombineBodies(a, b, result), 1);
    EXPECT_EQ(faceIds(bodyOf(result)).size(), 12u);
}

TEST_F(KOps2BooleanTest, AnAbortedUnionOrSubtractionStopsWithoutRetryOrAlert)
{
    KOps2Entity* block = solid(box(0, 0, 0, 10, 10, 10));
    KOps2Entity* drill = solid(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, -1), gp_Dir(0, 0, 1)), 2, 12).Shape());
    KOps2Entity* result = solid(box(0, 0, 0, 1, 1, 1));
    BODY* before = bodyOf(result);
    qozList tools = listOf({drill});
    for (int which = 0; which < 2; which++) {
        // Armed again for each pass, since the end of the loop takes the key hook away.
        escapeAtNextPoll();
        alerts() = 0;
        short done = which == 0 ? GEI_UnionSolid(block, &tools, result) : GEI_SubtractSolid(block, &tools, result);
        EXPECT_EQ(done, 0) << which;
        EXPECT_EQ(globals->errorCode, 333) << which;
        EXPECT_EQ(alerts(), 1) << "only the abort question, no failure alert: " << which;
        EXPECT_EQ(bodyOf(result), before) << which;
        // Clears what the abort left behind: neither the error code nor the key hook may carry
        // over into the second pass or a later test.
        globals->errorCode = 0;
        KERNEL_Upcalls().keyHit = nullptr;
    }
}

TEST_F(KOps2BooleanTest, BooleansTakeTheCoarserResolutionOfARetryAsTheirFuzzyValue)
{
    // Two blocks 5e-5 apart: apart at the kernel's own resolution, one
    // solid at the coarse retry's; the resolution is back afterwards.
    TopoDS_Shape a = box(0, 0, 0, 1, 1, 1), b = box(1 + 5e-5, 0, 0, 1, 1, 1);
    // A new operation is set up at each call, so it works with whatever resolution is in force at
    // that moment.
    auto solids = [&] {
        BRepAlgoAPI_Fuse fuse;
        KERNEL_RunBoolean(fuse, a, b);
        return KERNEL_Lumps(fuse.Shape()).size();
    };
    EXPECT_EQ(solids(), 2u);
    {
        // The guard puts the old resolution back when its block ends; the two checks after the
        // brace rely on that.
        KERNEL_ResolutionGuard coarser(kKernelCoarseResolution);
        EXPECT_EQ(solids(), 1u);
    }
    EXPECT_EQ(KERNEL_CurrentResolutions().absolute, KERNEL_Resolutions::kAbsolute);
    EXPECT_EQ(solids(), 2u);
}

TEST_F(KOps2BooleanTest, TheShrunkenRetryOfASubtractionGivesAResultOfFullSize)
{
    KOps2Entity* block = solid(box(0, 0, 0, 10, 10, 10));
    std::vector<long> boxIds = faceIds(bodyOf(block));
    KOps2Entity* drill = solid(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, -1), gp_Dir(0, 0, 1)), 2, 12).Shape());
    KOps2Entity* result = empty();
    qozList tools = listOf({drill});
    // The last argument is the scale at which the cut is made. A result left at a tenth of its
    // size would measure about 0.874 instead of 874.34.
    ASSERT_TRUE(DoSubtract(block, &tools, result, 0.1).ok());
    EXPECT_NEAR(volumeOf(result), 1000 - 40 * M_PI, 1e-7);
    EXPECT_EQ(asSet(idsOfKind(bodyOf(result), GeomAbs_Plane)), asSet(boxIds));
    EXPECT_NEAR(volumeOf(block), 1000, 1e-9);
    // The full drill is 4 pi * 12 = 48 pi, so neither operand may be left shrunken.
    EXPECT_NEAR(volumeOf(drill), 48 * M_PI, 1e-9) << "the tool is left as it was";
}
