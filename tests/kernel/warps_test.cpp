// Bend, bend along a curve, stretch and twist of bodies: the shape each
// gives, the ids it keeps and the feature body kept when it fails.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Shell.hxx>

#include "shipped_strings.h"
#include "warps_support.h"

namespace {

class WarpsFeatures : public WarpsTest {
protected:
    static double edgeLength(EDGE* edge)
    {
        GProp_GProps props;
        BRepGProp::LinearProperties(KERNEL_SubShape(edge), props);
        return props.Mass();
    }
    static gp_Pnt middleOf(EDGE* edge) { return edgePoint(edge, 0.5); }
    // The id of the body's edge whose middle lies nearest the point.
    static long edgeIdNear(BODY* body, const gp_Pnt& p)
    {
        std::vector<EDGE*> edges;
        api_get_edges(body, edges);
        long best = -1;
        double bestDistance = 1e300;
        for (EDGE* e : edges)
            if (double d = middleOf(e).Distance(p); d < bestDistance)
                bestDistance = d, best = GEI_GetId(e);
        return best;
    }
    static bool hasVertexNear(BODY* body, const gp_Pnt& p, double tolerance)
    {
        for (const gp_Pnt& v : vertexPoints(body))
            if (v.Distance(p) <= tolerance)
                return true;
        return false;
    }
    KOps4Entity* bend(const Pt3D& root, double radius, double angleDegrees, short mode)
    {
        KernelWarpData data;
        data.xAxis = Pt3D(1, 0, 0), data.yAxis = Pt3D(0, 0, 1), data.radius = radius;
        data.angleDegrees = angleDegrees, data.mode = mode;
        return warpFeature(50, {root}, data);
    }
    KOps4Entity* twist(double startDegrees, double endDegrees, double continuity = 1)
    {
        KernelWarpData data;
        data.startDegrees = startDegrees, data.endDegrees = endDegrees, data.continuity = continuity;
        return warpFeature(51, {Pt3D(0, 0, 0), Pt3D(0, 0, 10)}, data);
    }
};

TEST_F(WarpsFeatures, AQuarterTwistOfABarKeepsItsVolumeAndTurnsItsEndFace)
{
    KOps4Entity* bar = solid(box(-1, -1, 0, 2, 2, 10));
    const long topEdge = edgeIdNear(bodyOf(bar), gp_Pnt(1, 0, 10));
    const long sideFace = faceIdNear(bodyOf(bar), Pt3D(1, 0, 5));
    KOps4Entity* feature = twist(0, 90);
    ASSERT_EQ(GEI_TwistSolid(bar, feature), 1);
    BODY* twisted = bodyOf(feature);
    EXPECT_TRUE(validClosed(twisted));
    EXPECT_NEAR(volumeOf(twisted), 40, 40e-3);
    // The end face turned a quarter about the axis: its edge on the +x side
    // now lies on the +y side; the foot stays.
    EDGE* edge = ACISIdToEdge(twisted, topEdge, 0);
    ASSERT_NE(edge, nullptr);
    EXPECT_LT(middleOf(edge).Distance(gp_Pnt(0, 1, 10)), 1e-3);
    EXPECT_TRUE(hasVertexNear(twisted, gp_Pnt(1, 1, 0), 1e-9));
    // The faces keep their ids: the +x side's middle turned by 45 degrees.
    FACE* side = ACISIdToFace(twisted, sideFace, 0);
    ASSERT_NE(side, nullptr);
    EXPECT_LT(KERNEL_Pnt(GetFaceMidPt(twisted, side)).Distance(gp_Pnt(M_SQRT1_2, M_SQRT1_2, 5)), 1e-3);
    expectUniqueIds(twisted);
    EXPECT_EQ(alerts(), 0u);
    // The parent is left as it was.
    EXPECT_NEAR(volumeOf(bar), 40, 1e-9);
}

TEST_F(WarpsFeatures, ATwistFromZeroToZeroLeavesTheBodyAsItWas)
{
    KOps4Entity* bar = solid(box(-1, -1, 0, 2, 2, 10));
    KOps4Entity* feature = twist(0, 0, 3);
    ASSERT_EQ(GEI_TwistSolid(bar, feature), 1);
    BODY* result = bodyOf(feature);
    EXPECT_TRUE(validClosed(result));
    EXPECT_NEAR(volumeOf(result), 40, 40e-9);
    const std::vector<gp_Pnt> before = vertexPoints(bodyOf(bar)), after = vertexPoints(result);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); i++)
        EXPECT_LT(before[i].Distance(after[i]), 1e-9);
    // The faces too: their middles stay where they were.
    std::vector<FACE*> was, is;
    api_get_faces(bodyOf(bar), was);
    api_get_faces(result, is);
    ASSERT_EQ(was.size(), is.size());
    for (size_t i = 0; i < was.size(); i++)
        EXPECT_LT(KERNEL_Pnt(GetFaceMidPt(bodyOf(bar), was[i])).Distance(KERNEL_Pnt(GetFaceMidPt(result, is[i]))), 1e-9);
    EXPECT_EQ(faceIds(result), faceIds(bodyOf(bar)));
}

TEST_F(WarpsFeatures, TheStoredContinuityShapesTheTwistAlongTheAxis)
{
    // The bar's end lies a quarter of the way along the axis: C0 has turned
    // it by a quarter of the twist there, C1 by 5/32, C2 by 53/512; a stored
    // value out of range counts as the nearest.
    struct Case {
        double stored;
        double fraction;
    };
    KOps4Entity* bar = solid(box(-1, -1, 0, 2, 2, 10));
    const long topEdge = edgeIdNear(bodyOf(bar), gp_Pnt(1, 0, 10));
    for (Case c : {Case{1, 0.25}, Case{2, 5.0 / 32}, Case{3, 53.0 / 512}, Case{0, 0.25}, Case{7, 53.0 / 512}}) {
        KernelWarpData data;
        data.startDegrees = 0, data.endDegrees = 90, data.continuity = c.stored;
        KOps4Entity* feature = warpFeature(51, {Pt3D(0, 0, 0), Pt3D(0, 0, 40)}, data);
        ASSERT_EQ(GEI_TwistSolid(bar, feature), 1) << c.stored;
        EDGE* edge = ACISIdToEdge(bodyOf(feature), topEdge, 0);
        ASSERT_NE(edge, nullptr);
        const gp_Pnt middle = middleOf(edge);
        EXPECT_NEAR(std::atan2(middle.Y(), middle.X()), c.fraction * M_PI / 2, 1e-6) << c.stored;
    }
}

TEST_F(WarpsFeatures, ABendToRadiusTenKeepsTheNeutralLineLength)
{
    // A 1 x 1 x 20 bar; the neutral surface is its foot, bent upward.
    KOps4Entity* bar = solid(box(0, 0, 0, 20, 1, 1));
    const long footEdge = edgeIdNear(bodyOf(bar), gp_Pnt(10, 0, 0));
    KOps4Entity* feature = bend(Pt3D(0, 0, 0), 10, 90, 2);
    ASSERT_EQ(GEI_BendSolid(bar, feature), 1);
    BODY* bent = bodyOf(feature);
    EXPECT_TRUE(validClosed(bent));
    EDGE* edge = ACISIdToEdge(bent, footEdge, 0);
    ASSERT_NE(edge, nullptr);
    EXPECT_NEAR(edgeLength(edge), 20, 20e-3);
    // The bent part ends a quarter turn round; the rest rises straight.
    const double rest = 20 - 10 * M_PI / 2;
    EXPECT_TRUE(hasVertexNear(bent, gp_Pnt(10, 0, 10 + rest), 1e-4));
    EXPECT_TRUE(hasVertexNear(bent, gp_Pnt(0, 1, 0), 1e-9));
    expectUniqueIds(bent);
    // The inside of the bend is shortened by its distance from the neutral
    // surface: the volume of the bent part shrinks by 1/20.
    EXPECT_NEAR(volumeOf(bent), 20 - 0.05 * 10 * M_PI / 2, 1e-2);
}

TEST_F(WarpsFeatures, ACentredBendBendsBothSidesOfItsPoint)
{
    KOps4Entity* bar = solid(box(-10, 0, -0.5, 20, 1, 1));
    KOps4Entity* feature = bend(Pt3D(0, 0, 0), 10, 60, 1);
    ASSERT_EQ(GEI_BendSolid(bar, feature), 1);
    BODY* bent = bodyOf(feature);
    EXPECT_TRUE(validClosed(bent));
    double x0, y0, z0, x1, y1, z1;
    boxOf(bent).Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(x0, -x1, 1e-4);  // symmetric
    EXPECT_GT(z1, 1);            // both ends rise
    // The neutral surface in the middle keeps its volume on either side.
    EXPECT_NEAR(volumeOf(bent), 20, 1e-3);
}

TEST_F(WarpsFeatures, ABendThatWouldFoldTheBodyFailsAndKeepsTheFeaturesBody)
{
    KOps4Entity* bar = solid(box(0, 0, 0, 20, 1, 2));
    KOps4Entity* feature = bend(Pt3D(0, 0, 0), 1.5, 90, 0);
    GEI_AssignBody(feature, KERNEL_MakeBody(box(0, 0, 0, 1, 1, 1)), 0);
    const std::vector<long> ids = faceIds(bodyOf(feature));
    BODY* before = bodyOf(feature);
    EXPECT_EQ(GEI_BendSolid(bar, feature), 0);
    EXPECT_EQ(bodyOf(feature), before);
    EXPECT_EQ(faceIds(bodyOf(feature)), ids);
    EXPECT_EQ(alerts(), 1u);
    // So do a zero radius and a whole turn.
    for (auto [radius, angle] : {std::pair{0.0, 90.0}, std::pair{10.0, 360.0}}) {
        fields(feature).warp.radius = radius, fields(feature).warp.angleDegrees = angle;
        EXPECT_EQ(GEI_BendSolid(bar, feature), 0);
        EXPECT_EQ(bodyOf(feature), before);
    }
}

TEST_F(WarpsFeatures, AModeZeroBendBendsTheSideWhereTheBodyLies)
{
    // The point lies beyond the bar's end: the body's nearest point is on
    // the negative side of the axis, so the part toward it bends.
    KOps4Entity* bar = solid(box(0, 0, 0, 20, 1, 1));
    KOps4Entity* feature = bend(Pt3D(25, 0, 0), 10, 90, 0);
    ASSERT_EQ(GEI_BendSolid(bar, feature), 1);
    BODY* bent = bodyOf(feature);
    EXPECT_TRUE(validClosed(bent));
    // The bend runs from x = 25 back to 25 - 10 pi / 2; the end at x = 0
    // lies 25 - 10 pi / 2 past it, rising from (15, 0, 10).
    EXPECT_TRUE(hasVertexNear(bent, gp_Pnt(15, 0, 10 + 25 - 10 * M_PI / 2), 1e-4));
}

TEST_F(WarpsFeatures, ABendRefusedOnTheBodysSideIsTriedOnceMoreWithoutIt)
{
    // The body's nearest point names the side toward x = 0, where a block
    // 5 high would reach past the centre of a bend of radius 3: that try
    // fails quietly, and the bend without the side goes the axis's way,
    // where nothing of the body lies.
    BRepAlgoAPI_Fuse fuse(box(0, 0, 0, 20, 1, 1), box(15, 0, 0, 5, 1, 5));
    ASSERT_TRUE(fuse.IsDone());
    KOps4Entity* body = solid(fuse.Shape());
    KOps4Entity* feature = bend(Pt3D(22, 0.5, 0), 3, 90, 0);
    ASSERT_EQ(GEI_BendSolid(body, feature), 1);
    EXPECT_TRUE(validClosed(bodyOf(feature)));
    EXPECT_NEAR(volumeOf(feature), 40, 1e-6);
    EXPECT_EQ(alerts(), 0u);
}

TEST_F(WarpsFeatures, AStretchMovesItsFarPlaneAndRefusesToFold)
{
    KOps4Entity* block = solid(box(0, 0, 0, 10, 2, 2));
    KernelWarpData data;
    data.stretch = 5, data.continuity = 1;
    KOps4Entity* feature = warpFeature(52, {Pt3D(0, 0, 0), Pt3D(10, 0, 0)}, data);
    ASSERT_EQ(GEI_StretchSolid(block, feature), 1);
    EXPECT_TRUE(validClosed(bodyOf(feature)));
    EXPECT_NEAR(volumeOf(feature), 60, 1e-6);
    double x0, y0, z0, x1, y1, z1;
    boxOf(bodyOf(feature)).Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(x1, 15, 1e-6);
    // A smooth stretch ends at the same place.
    fields(feature).warp.continuity = 2;
    ASSERT_EQ(GEI_StretchSolid(block, feature), 1);
    EXPECT_NEAR(volumeOf(feature), 60, 1e-4);
    // Pulling the far plane back past the near one would fold the body.
    BODY* kept = bodyOf(feature);
    fields(feature).warp.stretch = -12;
    fields(feature).warp.continuity = 1;
    EXPECT_EQ(GEI_StretchSolid(block, feature), 0);
    EXPECT_EQ(bodyOf(feature), kept);
    EXPECT_EQ(alerts(), 1u);
}

TEST_F(WarpsFeatures, ABendAlongAnArcLaysTheBarOntoIt)
{
    // A quarter circle of length 10 and a bar of length 10 along x.
    const double radius = 20 / M_PI;
    std::unique_ptr<CurveDouble> arc(makeCircle(Pt3D(0, radius, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0), radius, 0, 90));
    KOps4Entity* bar = solid(box(0, -0.25, -0.25, 10, 0.5, 0.5));
    const long footEdge = edgeIdNear(bodyOf(bar), gp_Pnt(5, -0.25, -0.25));
    KOps4Entity* feature = warpFeature(54, {Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1)}, {});
    ASSERT_EQ(GEI_BendToCurve(bar, arc.get(), feature), 1);
    BODY* bent = bodyOf(feature);
    EXPECT_TRUE(validClosed(bent));
    // The middle of the bar's end lies at the arc's end, the bar square to
    // it; an edge along the bar keeps its length within the bend's change.
    double x0, y0, z0, x1, y1, z1;
    boxOf(bent).Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(x1, radius + 0.25, 1e-3);
    EXPECT_NEAR(y1, radius, 1e-3);
    EXPECT_NEAR(z1, 0.25, 1e-6);
    EDGE* edge = ACISIdToEdge(bent, footEdge, 0);
    ASSERT_NE(edge, nullptr);
    EXPECT_NEAR(edgeLength(edge), 10 * (radius + 0.25) / radius, 1e-3);
    EXPECT_NEAR(volumeOf(bent), 2.5, 1e-3);
}

TEST_F(WarpsFeatures, CurvedBodiesStayValidClosedSolids)
{
    // A rod of radius 1 and length 10 along x, bent a quarter turn about its
    // axis's foot, and twisted off its axis.
    gp_Ax2 alongX(gp_Pnt(0, 0, 0), gp::DX());
    KOps4Entity* rod = solid(BRepPrimAPI_MakeCylinder(alongX, 1, 10).Shape());
    KOps4Entity* bent = bend(Pt3D(0, 0, 0), 5, 90, 2);
    ASSERT_EQ(GEI_BendSolid(rod, bent), 1);
    EXPECT_TRUE(validClosed(bodyOf(bent)));
    // The neutral surface runs through the axis: the volume stays.
    EXPECT_NEAR(volumeOf(bent), 10 * M_PI, 10 * M_PI * 1e-3);
    KernelWarpData data;
    data.startDegrees = 0, data.endDegrees = 60, data.continuity = 2;
    KOps4Entity* twisted = warpFeature(51, {Pt3D(0, 0.5, 0), Pt3D(10, 0.5, 0)}, data);
    ASSERT_EQ(GEI_TwistSolid(rod, twisted), 1);
    EXPECT_TRUE(validClosed(bodyOf(twisted)));
    EXPECT_NEAR(volumeOf(twisted), 10 * M_PI, 10 * M_PI * 1e-3);
    expectUniqueIds(bodyOf(twisted));
    EXPECT_EQ(alerts(), 0u);
}

TEST_F(WarpsFeatures, ABentSurfaceStaysAValidSheetWithItsIds)
{
    TopoDS_Shell shell;
    BRep_Builder builder;
    builder.MakeShell(shell);
    builder.Add(shell, BRepBuilderAPI_MakeFace(gp_Pln(gp::Origin(), gp::DZ()), 0, 20, 0, 1).Face());
    KOps4Entity* sheet = surface(shell);
    KernelWarpData data;
    data.xAxis = Pt3D(1, 0, 0), data.yAxis = Pt3D(0, 0, 1), data.radius = 10, data.angleDegrees = 90, data.mode = 2;
    KOps4Entity* bent = entity(ENT_FREEFORM_SURFACE, 70);
    bent->AssignPts(std::vector<Pt3D>{Pt3D(0, 0, 0)}.data(), 1);
    fields(bent).hasWarp = true;
    fields(bent).warp = data;
    ASSERT_EQ(GEI_BendSolid(sheet, bent), 1);
    EXPECT_EQ(GEI_CheckEntity(bodyOf(bent)), 1);
    EXPECT_TRUE(hasVertexNear(bodyOf(bent), gp_Pnt(10, 1, 10 + 20 - 10 * M_PI / 2), 1e-4));
    EXPECT_EQ(faceIds(bodyOf(bent)), faceIds(bodyOf(sheet)));
}

TEST_F(WarpsFeatures, MissingInputsGiveZeroWithoutAnAlert)
{
    KOps4Entity* bar = solid(box(0, 0, 0, 2, 2, 2));
    KOps4Entity* empty = entity();
    KOps4Entity* noValues = entity(ENT_SOLID, 51);
    noValues->AssignPts(std::vector<Pt3D>{Pt3D(0, 0, 0), Pt3D(0, 0, 1)}.data(), 2);
    KOps4Entity* feature = twist(0, 90);
    EXPECT_EQ(GEI_TwistSolid(empty, feature), 0);
    EXPECT_EQ(GEI_TwistSolid(bar, noValues), 0);
    EXPECT_EQ(GEI_StretchSolid(nullptr, feature), 0);
    EXPECT_EQ(GEI_BendSolid(bar, nullptr), 0);
    EXPECT_EQ(GEI_BendToCurve(bar, nullptr, feature), 0);
    EXPECT_EQ(alerts(), 0u);
    EXPECT_EQ(bodyOf(feature), nullptr);
}

}  // namespace

// A refused warp tells the user why in the shipped text of its number.
TEST_F(WarpsFeatures, ARefusedWarpShowsItsShippedText)
{
    useShippedStrings();
    KOps4Entity* bar = solid(box(0, 0, 0, 20, 1, 2));
    KernelWarpData stretch;
    stretch.stretch = -30, stretch.continuity = 1;
    KernelWarpData flat;
    flat.startDegrees = 0, flat.endDegrees = 90, flat.continuity = 1;
    struct Case {
        const char* name;
        KOps4Entity* feature;
        short (*run)(EntData*, EntData*);
        short text;
    };
    const Case cases[] = {
        {"a bend of radius 0", bend(Pt3D(0, 0, 0), 0, 90, 0), GEI_BendSolid, 6257},
        {"a stretch that folds", warpFeature(52, {Pt3D(0, 0, 0), Pt3D(10, 0, 0)}, stretch), GEI_StretchSolid, 6258},
        {"a twist about no axis", warpFeature(51, {Pt3D(0, 0, 0), Pt3D(0, 0, 0)}, flat), GEI_TwistSolid, 6259},
    };
    for (const Case& c : cases) {
        alertTexts().clear();
        EXPECT_EQ(c.run(bar, c.feature), 0) << c.name;
        ASSERT_EQ(alerts(), 1u) << c.name;
        EXPECT_FALSE(shippedText(c.text).empty()) << c.name;
        EXPECT_NE(alertTexts()[0].find(shippedText(c.text)), std::string::npos) << alertTexts()[0];
    }
}
