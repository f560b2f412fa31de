// Edge fillets, face fillets and the edge blend feature's routes, measured
// by volume and by the contact lines of the result.
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>

#include <BRepFilletAPI_MakeFillet.hxx>
#include <TopExp_Explorer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <TopExp.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>

#include "blends1_support.h"

namespace {

// The tests share one pattern: build a solid, put a feature on it, fill in its data and records,
// run the blend, then measure the feature's body. The source body stays as it was, so ids and
// volumes can be compared with it and one box can carry several features.
class Blends1FilletTest : public Blends1Test {
protected:
    // An edge blend feature over a box with one record on its top front edge.
    KOps2Entity* topFrontBlend(KOps2Entity* b, double radius)
    {
        KOps2Entity* f = feature(b, 235);
        data(f).records = {edgeRecord(edgeBetween(b, gp_Pnt(0, 0, 10), gp_Pnt(10, 0, 10)), radius)};
        // The radius goes into the record and into the feature. Tests that change the size later
        // change the record alone.
        data(f).radius = radius;
        return f;
    }
};

TEST_F(Blends1FilletTest, OneEdgeOfABoxTakesTheRadiusAndKeepsTheFaceIds)
{
    for (double radius : {2.0, 6.0}) {
        KOps2Entity* b = box();
        KOps2Entity* f = topFrontBlend(b, radius);
        ASSERT_EQ(GEI_EdgeFillet2(f), 1) << radius;
        // The loss is a square of side r less a quarter disc, along 10 units. Radius 2 loses 8.584
        // and leaves 991.416; radius 6 loses 77.257 and leaves 922.743.
        EXPECT_NEAR(volumeOf(f), 1000 - 10 * (radius * radius - radius * radius * M_PI / 4), 1e-9) << radius;
        std::vector<long> before = faceIds(bodyOf(b)), after = faceIds(bodyOf(f));
        for (long id : before)
            EXPECT_NE(std::find(after.begin(), after.end(), id), after.end()) << id;
        // The single added face is the round itself.
        EXPECT_EQ(after.size(), before.size() + 1);
        // Every edge but the filleted one keeps its id.
        std::vector<long> edgesBefore = edgeIds(bodyOf(b)), edgesAfter = edgeIds(bodyOf(f));
        long filleted = data(f).records[0].id;
        for (long id : edgesBefore) {
            if (id != filleted) {
                EXPECT_NE(std::find(edgesAfter.begin(), edgesAfter.end(), id), edgesAfter.end()) << id;
            }
        }
        // The sharp edge no longer exists, so its id must not turn up on one of the contact lines
        // that replace it.
        EXPECT_EQ(std::find(edgesAfter.begin(), edgesAfter.end(), filleted), edgesAfter.end());
        EXPECT_EQ(alerts(), 0);
    }
}

TEST_F(Blends1FilletTest, RecordsOfDifferentRadiiBlendEachEdgeWithItsOwn)
{
    KOps2Entity* b = box();
    EDGE* front = edgeBetween(b, gp_Pnt(0, 0, 10), gp_Pnt(10, 0, 10));
    EDGE* back = edgeBetween(b, gp_Pnt(0, 10, 10), gp_Pnt(10, 10, 10));
    KOps2Entity* f = feature(b, 235);
    data(f).records = {edgeRecord(front, 2), edgeRecord(back, 3)};
    long count = 0;
    // The return value tells whether the radii differ, while count gives the number of records: it
    // stays 2 further down, where both radii are 2.
    EXPECT_EQ(IsMultiRadiusBlend(f, count), 1);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(GEI_EdgeFillet2(f), 1);
    // Radius 2 takes 8.584 and radius 3 takes 19.314, which leaves 972.102. The two radius probes
    // then show that the values were not exchanged between the edges.
    EXPECT_NEAR(volumeOf(f), 1000 - filletLoss(2, 10) - filletLoss(3, 10), 1e-9);
    EXPECT_NEAR(topFrontRadius(f, 5), 2, 1e-6);
    EXPECT_NEAR(topBackRadius(f, 5), 3, 1e-6);

    // The same feature runs again with new records. The volume expected, 982.832, holds only if
    // the blend starts from the box and not from its own earlier result.
    data(f).records = {edgeRecord(front, 2), edgeRecord(back, 2)};
    EXPECT_EQ(IsMultiRadiusBlend(f, count), 0);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(GEI_EdgeFillet2(f), 1);
    EXPECT_NEAR(volumeOf(f), 1000 - 2 * filletLoss(2, 10), 1e-9);
}

TEST_F(Blends1FilletTest, ARecordWhoseEdgeIdIsGoneFindsTheEdgeBetweenItsFaces)
{
    KOps2Entity* b = box();
    KOps2Entity* f = topFrontBlend(b, 2);
    // Only the edge id is spoilt. The faces stored with the record stay valid and are what leads
    // back to the edge.
    data(f).records[0].id = 987654;
    ASSERT_EQ(GEI_EdgeFillet2(f), 1);
    EXPECT_NEAR(volumeOf(f), 1000 - filletLoss(2, 10), 1e-9);
}

TEST_F(Blends1FilletTest, TheSimpleEdgeFilletFollowsItsFacesAndRefusesTwoCandidates)
{
    KOps2Entity* b = box();
    EDGE* edge = edgeBetween(b, gp_Pnt(0, 0, 10), gp_Pnt(10, 0, 10));
    long f1 = -1, f2 = -1;
    FacesFromEdge(edge, &f1, &f2);
    KOps2Entity* f = feature(b, 210);
    data(f).radius = 2;
    data(f).edgeIdValue = 987654;  // changed by an earlier feature
    // For this feature the two fields carry the ids of the edge's faces, stored as doubles, so
    // that the edge can be found when its own id no longer exists.
    data(f).chamferSetback = double(f1);
    data(f).flipAll = double(f2);
    ASSERT_EQ(GEI_EdgeFillet(f), 1);
    EXPECT_NEAR(volumeOf(f), 1000 - filletLoss(2, 10), 1e-9);

    // A half cylinder: its flat face and its round face share two edges.
    TopoDS_Shape half = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 5, 10, M_PI).Shape();
    // The half turn leaves two coplanar flat faces that meet on the axis. Unifying joins them, so
    // that one flat face meets the round face in two straight edges, at x = 5 and x = -5.
    ShapeUpgrade_UnifySameDomain unify(half);
    unify.Build();
    KOps2Entity* h = solid(unify.Shape());
    EDGE* straight = edgeBetween(h, gp_Pnt(5, 0, 0), gp_Pnt(5, 0, 10));
    ASSERT_NE(straight, nullptr);
    FacesFromEdge(straight, &f1, &f2);
    // The plain lookup by faces still returns an edge here, so the refusal below comes from the
    // fillet and its two candidates, not from an empty lookup.
    ASSERT_NE(EdgeFromFaces(bodyOf(h), f1, f2), nullptr);
    KOps2Entity* g = feature(h, 210);
    data(g).radius = 1;
    data(g).edgeIdValue = 987654;
    data(g).chamferSetback = double(f1);
    data(g).flipAll = double(f2);
    EXPECT_EQ(GEI_EdgeFillet(g), 0);
    EXPECT_EQ(bodyOf(g), nullptr);
    EXPECT_EQ(alerts(), 0) << "no report";
}

TEST_F(Blends1FilletTest, AFaceFilletRoundsTheSharpEdgesOfItsFace)
{
    KOps2Entity* b = box();
    EDGE* edge = edgeBetween(b, gp_Pnt(0, 0, 10), gp_Pnt(10, 0, 10));
    long top = -1;
    FacesFromEdge(edge, &top, nullptr);
    long a = -1, c = -1;
    FacesFromEdge(edge, &a, &c);
    // The top face is the one at z = 10 of the two.
    FACE* face = ACISIdToFace(bodyOf(b), a, 0);
    // The order in which the edge's two faces are returned is not assumed. The midpoint height
    // tells the top face, at z = 10, from the front one.
    Pt3D mid = GetFaceMidPt(bodyOf(b), face);
    top = std::fabs(mid.z - 10) < 1e-9 ? a : c;
    KOps2Entity* f = feature(b, 221);
    data(f).firstId = top;
    data(f).radius = 1;
    ASSERT_EQ(GEI_FaceFillet(f), 1);
    // The top face keeps its id through the fillet, so it can be looked up in the new body and its
    // present border edges examined.
    std::vector<EDGE*> left;
    api_get_edges(ACISIdToFace(bodyOf(f), top, 0), left);
    for (EDGE* e : left)
        EXPECT_EQ(BlendedEdge(bodyOf(f), e), 1) << "every edge of the top face is a fillet's contact line";
    // Four rounds of radius 1, counted over the 8 units between the corners, take 6.867. The
    // corners lose some more, so the volume must lie below 993.133.
    EXPECT_LT(volumeOf(f), 1000 - 4 * filletLoss(1, 8));

    // A face whose edges are all tangent: nothing to do, no report.
    BRepFilletAPI_MakeFillet round(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    for (TopExp_Explorer it(BRepPrimAPI_MakeBox(10, 10, 10).Shape(), TopAbs_EDGE); it.More(); it.Next())
        round.Add(1, TopoDS::Edge(it.Current()));
    TopoDS_Shape boxShape = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    // With all twelve edges rounded, each flat face left over joins its neighbours smoothly and
    // has no sharp edge for a face fillet to take.
    BRepFilletAPI_MakeFillet all(boxShape);
    for (TopExp_Explorer it(boxShape, TopAbs_EDGE); it.More(); it.Next())
        all.Add(1, TopoDS::Edge(it.Current()));
    KOps2Entity* rounded = solid(all.Shape());
    std::vector<FACE*> faces;
    api_get_faces(bodyOf(rounded), faces);
    long flat = -1;
    // The flat top is recognised by its midpoint at z = 10, and its id is kept because the feature
    // names its face by id.
    for (FACE* candidate : faces)
        if (std::fabs(GetFaceMidPt(bodyOf(rounded), candidate).z - 10) < 1e-9)
            flat = GEI_GetId(candidate);
    ASSERT_NE(flat, -1);
    KOps2Entity* g = feature(rounded, 221);
    data(g).firstId = flat;
    data(g).radius = 0.5;
    EXPECT_EQ(GEI_FaceFillet(g), 0);
    EXPECT_EQ(alerts(), 0);
}

TEST_F(Blends1FilletTest, ARadiusTooLargeFailsOnceAndLeavesTheBodyAndIds)
{
    KOps2Entity* b = box();
    KOps2Entity* f = topFrontBlend(b, 2);
    // Interaction is switched on so that the run changes the kernel option whose return to 0 is
    // checked at the end.
    data(f).featureInteraction = 1;
    ASSERT_EQ(GEI_EdgeFillet2(f), 1);
    // The reference values come from a successful first run, so the failing second run has a good
    // body and ids that it could damage.
    BODY* before = bodyOf(f);
    std::vector<long> faces = faceIds(bodyOf(f)), edges = edgeIds(bodyOf(f));
    double volume = volumeOf(f);
    // A radius of 11 cannot fit on faces only 10 wide, so the blend must fail.
    data(f).records[0].value1 = 11;
    alerts() = 0;
    EXPECT_EQ(GEI_EdgeFillet2(f), 0);
    EXPECT_EQ(alerts(), 1);
    EXPECT_EQ(bodyOf(f), before);
    EXPECT_EQ(faceIds(bodyOf(f)), faces);
    EXPECT_EQ(edgeIds(bodyOf(f)), edges);
    // Exact equality is meant: together with the pointer check above, it shows that the same body
    // is still there and not one rebuilt to nearly the same size.
    EXPECT_EQ(volumeOf(f), volume);
    // The loose resolutions and the interaction switch are back.
    EXPECT_EQ(KERNEL_CurrentResolutions().absolute, KERNEL_Resolutions::kAbsolute);
    EXPECT_EQ(KERNEL_CurrentResolutions().fit, KERNEL_Resolutions::kFit);
    EXPECT_EQ(KERNEL_IntOption("bl_remote_ints"), 0);
}

TEST_F(Blends1FilletTest, AnAbortDuringTheFirstAttemptRunsNoRetryAndReportsNothing)
{
    KOps2Entity* b = box();
    // Radius 11 cannot succeed, so without the abort the failure would lead on to a retry and a
    // report. That makes their absence meaningful.
    KOps2Entity* f = topFrontBlend(b, 11);
    // The escape has to be armed before the fillet starts, since it is picked up by a poll during
    // the first attempt.
    escapeAtNextPoll();
    alerts() = 0;
    EXPECT_EQ(GEI_EdgeFillet2(f), 0);
    EXPECT_EQ(globals->errorCode, 333);
    EXPECT_EQ(alerts(), 1) << "only the abort question";
    EXPECT_EQ(bodyOf(f), nullptr);
    // The error code and the key callback are global; left set, they would abort blends in later
    // tests.
    globals->errorCode = 0;
    KERNEL_Upcalls().keyHit = nullptr;
}

TEST_F(Blends1FilletTest, RadiusPointsGiveTheirRadiiAtThePoints)
{
    KOps2Entity* b = box();
    EDGE* front = edgeBetween(b, gp_Pnt(0, 0, 10), gp_Pnt(10, 0, 10));
    EDGE* back = edgeBetween(b, gp_Pnt(0, 10, 10), gp_Pnt(10, 10, 10));
    // The direction of the edge is not assumed. Positions are worked out from its own start and
    // end: if it ran from x = 10 to 0, t = 0.25 would mean x = 7.5.
    gp_Pnt start = edgePoint(front, 0), end = edgePoint(front, 1);
    KOps2Entity* f = feature(b, 236);
    data(f).blendKind = 3;
    data(f).blendVariant = 1;
    data(f).records = {pointRecord(front, 1, 0.25), pointRecord(front, 2, 0.5), pointRecord(front, 1, 0.75)};
    BODY* body = nullptr;
    ASSERT_TRUE(GEI_BlendVariableRadius(f, &body, 1.0).ok());
    // The blend hands its result back through body, and the feature has it only after this
    // assignment. The radius probes below read the feature, so they must come after it.
    GEI_AssignBody(f, body, 0);
    for (auto [t, r] : {std::pair{0.25, 1.0}, {0.5, 2.0}, {0.75, 1.0}}) {
        double x = start.X() + t * (end.X() - start.X());
        EXPECT_NEAR(topFrontRadius(f, x), r, 1e-3) << t;
    }

    // Points on two edges.
    KOps2Entity* g = feature(b, 236);
    data(g).blendKind = 3;
    data(g).blendVariant = 1;
    // Each edge has a single point at its middle, and the two radii differ, so a point applied to
    // the wrong edge would show in the probes.
    data(g).records = {pointRecord(front, 1.5, 0.5), pointRecord(back, 2.5, 0.5)};
    body = nullptr;
    ASSERT_TRUE(GEI_BlendVariableRadius(g, &body, 1.0).ok());
    GEI_AssignBody(g, body, 0);
    EXPECT_NEAR(topFrontRadius(g, 5), 1.5, 1e-3);
    EXPECT_NEAR(topBackRadius(g, 5), 2.5, 1e-3);

    // A radius point whose edge has gone fails the blend.
    data(g).records[1].pointEdgeId = 987654;
    // The pointer is cleared because the earlier body now belongs to g. Whatever the failed call
    // leaves in it is deleted here and never assigned.
    body = nullptr;
    EXPECT_FALSE(GEI_BlendVariableRadius(g, &body, 1.0).ok());
    api_del_entity(body);
}

TEST_F(Blends1FilletTest, ScaledRadiusPointsComeBackAtFullSize)
{
    KOps2Entity* b = box();
    EDGE* front = edgeBetween(b, gp_Pnt(0, 0, 10), gp_Pnt(10, 0, 10));
    KOps2Entity* f = feature(b, 236);
    data(f).blendVariant = 1;
    // Equal radii at both ends make a constant round, so the ordinary volume formula applies even
    // though this goes through the variable radius route.
    data(f).records = {pointRecord(front, 2, 0), pointRecord(front, 2, 1)};
    BODY* body = nullptr;
    // The last argument is the scale, 1.0 in the other tests. The result must still measure
    // 991.416, the full-size box less a round of radius 2.
    ASSERT_TRUE(GEI_BlendVariableRadius(f, &body, 0.1).ok());
    GEI_AssignBody(f, body, 0);
    EXPECT_NEAR(volumeOf(f), 1000 - filletLoss(2, 10), 1e-6);
}

TEST_F(Blends1FilletTest, TwoEndsRunLinearlyFromStartToEnd)
{
    KOps2Entity* b = box();
    EDGE* front = edgeBetween(b, gp_Pnt(0, 0, 10), gp_Pnt(10, 0, 10));
    gp_Pnt start = edgePoint(front, 0), end = edgePoint(front, 1);
    KOps2Entity* f = feature(b, 235);
    data(f).blendKind = 4;
    // The two values are the radii at the start and the end of the edge. In between, the radius is
    // 1 + 2t, so t = 0.25 gives 1.5 and t = 0.75 gives 2.5.
    data(f).records = {edgeRecord(front, 1, 3)};
    ASSERT_EQ(GEI_EdgeFillet2(f), 1);
    for (auto [t, r] : {std::pair{0.25, 1.5}, {0.5, 2.0}, {0.75, 2.5}}) {
        double x = start.X() + t * (end.X() - start.X());
        EXPECT_NEAR(topFrontRadius(f, x), r, 0.01) << t;
    }
    // Without blend kind 4 the start value holds throughout.
    data(f).blendKind = 0;
    BODY* body = nullptr;
    // The blend is run directly on a body here, so it gets a copy and the box of b stays whole.
    // The result is then assigned to f in place of its earlier body.
    GEI_CopyBody(b, &body);
    ASSERT_TRUE(AdvancedRadiusBlend(f, body).ok());
    GEI_AssignBody(f, body, 0);
    // A constant radius of 1 loses 2.146; the end value of 3 in the record must have no effect.
    EXPECT_NEAR(volumeOf(f), 1000 - filletLoss(1, 10), 1e-9);
}

TEST_F(Blends1FilletTest, AFixedWidthPutsTheContactLinesThatFarApart)
{
    // A prism whose vertical edge at (10, 0) lies between faces whose normals
    // are 60 degrees apart.
    double h = 10 * std::sin(M_PI / 3);
    BRepBuilderAPI_MakePolygon outline(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), gp_Pnt(15, h, 0), gp_Pnt(0, h, 0),
                                       Standard_True);
    KOps2Entity* p =
        solid(BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(outline.Wire()).Face(), gp_Vec(0, 0, 10)).Shape());
    EDGE* edge = edgeBetween(p, gp_Pnt(10, 0, 0), gp_Pnt(10, 0, 10));
    ASSERT_NE(edge, nullptr);
    KOps2Entity* f = feature(p, 235);
    // With this method the record's value is the distance between the two contact lines.
    data(f).blendMethod = 1;
    data(f).records = {edgeRecord(edge, 2)};
    ASSERT_EQ(GEI_EdgeFillet2(f), 1);
    std::vector<gp_Pnt> near;
    // The cut at half height turns the contact lines into points. Those wanted lie about 1.155
    // from the corner, while the other corners of the outline are at least 10 away, so the limit
    // of 4 separates them.
    for (const gp_Pnt& q : sectionPoints(f, gp_Pnt(0, 0, 5), gp_Dir(0, 0, 1)))
        if (q.Distance(gp_Pnt(10, 0, 5)) < 4)
            near.push_back(q);
    ASSERT_EQ(near.size(), 2u);
    EXPECT_NEAR(near[0].Distance(near[1]), 2, 1e-3);
}

TEST_F(Blends1FilletTest, AnEllipticalRecordCutsAnEllipticCorner)
{
    KOps2Entity* b = box();
    KOps2Entity* f = topFrontBlend(b, 0);
    data(f).ellipseRatio = 0.5;
    data(f).records[0].value1 = 2;
    // The record now holds two different lengths, one for each face. The section removed has the
    // area 2 * 1 * (1 - pi/4) = 0.429, so 10 units of edge leave 995.708.
    data(f).records[0].value2 = 1;
    ASSERT_EQ(GEI_EdgeFillet2(f), 1);
    GProp_GProps props;
    BRepGProp::VolumeProperties(KERNEL_Shape(bodyOf(f)), props, 1e-12);
    // The elliptic face's volume integral is good to some 4e-9 here.
    EXPECT_NEAR(props.Mass(), 1000 - 20 * (1 - M_PI / 4), 1e-8);
    std::vector<long> before = faceIds(bodyOf(b)), after = faceIds(bodyOf(f));
    for (long id : before)
        EXPECT_NE(std::find(after.begin(), after.end(), id), after.end()) << id;

    // The flip flag and the flip-all value cancel; either alone swaps.
    for (auto [flip, all] : {std::pair{1, 1.0}, {1, 0.0}, {0, 1.0}}) {
        data(f).records[0].flip = short(flip);
        data(f).flipAll = all;
        ASSERT_EQ(GEI_EdgeFillet2(f), 1);
        bool swapped = (flip != 0) != (all != 0);
        // a on the first face of the edge, b on the second.
        double onTop = topFrontRadius(f, 5);
        EXPECT_TRUE(std::fabs(onTop - 2) < 1e-6 || std::fabs(onTop - 1) < 1e-6) << onTop;
        // Static storage carries the value from one pass of the loop to the next; an ordinary
        // local would be 0 again each time and the comparison would be skipped.
        static double unswapped = 0;
        if (!swapped) {
            unswapped = onTop;
        } else if (unswapped != 0) {
            // The two lengths are 2 and 1 and add up to 3, so a swap turns whichever one was on
            // top into 3 less that value.
            EXPECT_NEAR(onTop, 3 - unswapped, 1e-6);
        }
    }
}

TEST_F(Blends1FilletTest, EllipticalSectionsAreCutOffConvexEdgesAndFilledIntoConcaveOnesAtAnyAngle)
{
    // The section between the edge, the contact lines (a on one face, b on
    // the other) and the ellipse tangent to both has the area
    // a b sin(t) (1 - pi/4) where the faces meet at the angle t.
    const double h = 10 * std::sin(M_PI / 3), q = 1 - M_PI / 4;
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        gp_Pnt from, to;
        // The volumes before the blend follow from the outlines: 1000 - 250 = 750 for the L-block,
        // a trapezoid of 12.5 h for the third, and a 10 by 3 strip plus a triangle of 4.5 for the
        // last, each 10 high.
        double before, change;
    } cases[] = {
        {"a box's convex edge at 90 degrees", BRepPrimAPI_MakeBox(10, 10, 10).Shape(), gp_Pnt(0, 0, 10),
         gp_Pnt(10, 0, 10), 1000, -20 * q},
        {"the inside edge of an L-block",
         BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(10, 10, 10).Shape(), BRepPrimAPI_MakeBox(gp_Pnt(-1, 5, 5), 12, 6, 6).Shape())
             .Shape(),
         gp_Pnt(0, 5, 5), gp_Pnt(10, 5, 5), 750, 20 * q},
        {"a convex edge at 120 degrees", prism({gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), gp_Pnt(15, h, 0), gp_Pnt(0, h, 0)}),
         gp_Pnt(10, 0, 0), gp_Pnt(10, 0, 10), 10 * 12.5 * h, -20 * std::sin(2 * M_PI / 3) * q},
        {"a concave edge at 135 degrees",
         prism({gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), gp_Pnt(10, 3, 0), gp_Pnt(3, 3, 0), gp_Pnt(0, 6, 0)}), gp_Pnt(3, 3, 0),
         gp_Pnt(3, 3, 10), 10 * (30 + 4.5), 20 * std::sin(3 * M_PI / 4) * q},
    };
    for (const Case& c : cases) {
        KOps2Entity* b = solid(c.shape);
        // The starting volume is checked first, so that a badly built solid is not mistaken for a
        // blend error.
        ASSERT_NEAR(volumeOf(b), c.before, 1e-9) << c.name;
        EDGE* edge = edgeBetween(b, c.from, c.to);
        ASSERT_NE(edge, nullptr) << c.name;
        KOps2Entity* f = feature(b, 235);
        data(f).ellipseRatio = 0.5;
        data(f).records = {edgeRecord(edge, 2, 1)};
        alerts() = 0;
        ASSERT_EQ(GEI_EdgeFillet2(f), 1) << c.name;
        EXPECT_EQ(alerts(), 0) << c.name;
        TopoDS_Shape result = KERNEL_Shape(bodyOf(f));
        EXPECT_TRUE(BRepCheck_Analyzer(result).IsValid()) << c.name;
        GProp_GProps props;
        BRepGProp::VolumeProperties(result, props, 1e-12);
        EXPECT_NEAR(props.Mass(), c.before + c.change, 1e-6 * c.before) << c.name;
        // One elliptic blend face, tangent to the faces along its contact lines.
        int elliptic = 0;
        // All the input solids have flat faces only, so whatever is not a plane in the result must
        // come from the blend.
        for (TopExp_Explorer x(result, TopAbs_FACE); x.More(); x.Next())
            if (BRepAdaptor_Surface(TopoDS::Face(x.Current())).GetType() != GeomAbs_Plane)
                elliptic++;
        EXPECT_EQ(elliptic, 1) << c.name;
        TopTools_IndexedDataMapOfShapeListOfShape facesOf;
        // Each edge of a closed solid borders two different faces. Counting every face once per
        // edge shows a gap, where an edge would have only one.
        TopExp::MapShapesAndUniqueAncestors(result, TopAbs_EDGE, TopAbs_FACE, facesOf);
        for (int i = 1; i <= facesOf.Extent(); i++)
            EXPECT_EQ(facesOf(i).Extent(), 2) << c.name;
    }
}

// An elliptical blend of a vertical edge whose foot a chamfer of the bottom
// edge has cut: the blend runs on down through the chamfer, so no corner of
// the chamfer is left standing below it. Where the body goes on beyond the
// edge's end (the upper step of an L-block) the blend stops at the end.
TEST_F(Blends1FilletTest, AnEllipticalBlendRunsOnThroughAChamferAtItsFootButNotIntoTheBodyBeyond)
{
    const double corner = 2 * 1 * (1 - M_PI / 4);
    TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    BRepFilletAPI_MakeChamfer chamfer(box);
    TopTools_IndexedDataMapOfShapeListOfShape facesOf;
    // An unequal chamfer needs a face to measure its first distance on, so the map supplies a face
    // for the chosen edge.
    TopExp::MapShapesAndAncestors(box, TopAbs_EDGE, TopAbs_FACE, facesOf);
    for (TopExp_Explorer it(box, TopAbs_EDGE); it.More(); it.Next()) {
        BRepAdaptor_Curve c(TopoDS::Edge(it.Current()));
        gp_Pnt m = c.Value((c.FirstParameter() + c.LastParameter()) / 2);
        // The bottom front edge is picked by its midpoint, (5, 0, 0), so neither the order nor the
        // direction of the edges matters.
        if (m.Distance(gp_Pnt(5, 0, 0)) < 1e-9)
            chamfer.Add(1, 1, TopoDS::Edge(it.Current()), TopoDS::Face(facesOf.FindFromKey(it.Current()).First()));
    }
    TopoDS_Shape step = BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(10, 10, 5).Shape(),
                                         BRepPrimAPI_MakeBox(gp_Pnt(0, 5, 5), 10, 5, 5).Shape())
                            .Shape();
    // The fuse leaves the sides of the two blocks as separate coplanar faces. Unifying joins them,
    // so that the face beside the blended edge runs on below the edge's end.
    ShapeUpgrade_UnifySameDomain unify(step);
    unify.Build();
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        gp_Pnt from, to;
        // Zero marks the case without an exact volume, which is checked between two bounds
        // instead.
        double volume;
        gp_Pnt cut;  // a point of the corner the blend takes off
    } cases[] = {
        {"above a chamfer", chamfer.Shape(), gp_Pnt(10, 0, 1), gp_Pnt(10, 0, 10), 0, gp_Pnt(9.95, 0.55, 0.5)},
        {"above a step", unify.Shape(), gp_Pnt(10, 5, 5), gp_Pnt(10, 5, 10), 750 - 5 * corner, gp_Pnt(9.95, 5.05, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KOps2Entity* b = solid(c.shape);
        EDGE* edge = edgeBetween(b, c.from, c.to);
        ASSERT_NE(edge, nullptr);
        KOps2Entity* f = feature(b, 235);
        data(f).ellipseRatio = 0.5;
        data(f).records = {edgeRecord(edge, 2, 1)};
        ASSERT_EQ(GEI_EdgeFillet2(f), 1);
        const TopoDS_Shape& result = KERNEL_Shape(bodyOf(f));
        EXPECT_TRUE(BRepCheck_Analyzer(result).IsValid());
        // Classifying the same point before and after makes sure that the blend removed it and
        // that it was not outside from the start.
        BRepClass3d_SolidClassifier before(c.shape, c.cut, 1e-9), after(result, c.cut, 1e-9);
        EXPECT_EQ(before.State(), TopAbs_IN);
        EXPECT_EQ(after.State(), TopAbs_OUT) << "the corner is taken off";
        GProp_GProps props;
        BRepGProp::VolumeProperties(result, props, 1e-12);
        if (c.volume > 0) {
            EXPECT_NEAR(props.Mass(), c.volume, 1e-6 * c.volume) << "nothing beyond the edge's end is cut";
        } else {
            // The chamfered box less the corner along the edge, 9 high,
            // and less part of the corner below it, at most 1 high.
            EXPECT_LT(props.Mass(), 995 - 9 * corner - 1e-6);
            EXPECT_GT(props.Mass(), 995 - 10 * corner);
        }
    }
}

TEST_F(Blends1FilletTest, EllipticalSectionsThatDoNotExistAreRefusedWithTheirMessage)
{
    // The texts have to be loaded before the blends run, because the alerts are then matched
    // against messages by number.
    useShippedStrings();
    struct Case {
        const char* name;
        bool drum;
        double a, b;
        short message;
    } cases[] = {
        {"a circular edge", true, 2, 1, 5282},
        {"a section wider than the face", false, 12, 1, 5283},
    };
    for (const Case& c : cases) {
        KOps2Entity* b = c.drum ? solid(BRepPrimAPI_MakeCylinder(5, 10).Shape()) : box();
        EDGE* edge = nullptr;
        std::vector<EDGE*> edges;
        api_get_edges(bodyOf(b), edges);
        // On the cylinder the curve type rules out the straight seam, and the height above 5 picks
        // the rim at z = 10 rather than the one at 0. On the box it is the usual top front edge.
        for (EDGE* e : edges)
            if (c.drum ? GEI_EdgeCurveType(e) == 2 && edgePoint(e, 0).Z() > 5 : e == edgeBetween(b, gp_Pnt(0, 0, 10), gp_Pnt(10, 0, 10)))
                edge = e;
        ASSERT_NE(edge, nullptr) << c.name;
        KOps2Entity* f = feature(b, 235);
        data(f).ellipseRatio = 0.5;
        data(f).records = {edgeRecord(edge, c.a, c.b)};
        // The texts are emptied for each case, so a message from the case before cannot satisfy
        // the check.
        alertTexts().clear();
        EXPECT_EQ(GEI_EdgeFillet2(f), 0) << c.name;
        EXPECT_EQ(bodyOf(f), nullptr) << c.name;
        EXPECT_TRUE(alerted(c.message)) << c.name;
    }
}

// On a box with rounded vertical edges a straight top edge lies in a
// tangent chain of all eight top edges: a record with the chain flag rounds
// them all, one without it that edge alone: the round and the two flat ends
// where it stops at the rounded corners, the box's volume less the quarter
// round along the straight part, 6 long.
TEST_F(Blends1FilletTest, OnlyARecordWithTheChainFlagTakesItsTangentChain)
{
    TopoDS_Shape boxShape = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    BRepFilletAPI_MakeFillet round(boxShape);
    for (TopExp_Explorer it(boxShape, TopAbs_EDGE); it.More(); it.Next()) {
        BRepAdaptor_Curve c(TopoDS::Edge(it.Current()));
        // The tangent at the start of an edge tells its direction: its z part has size 1 on a
        // vertical edge and 0 on a horizontal one, so 0.5 separates them.
        if (std::fabs(c.DN(c.FirstParameter(), 1).Z()) > 0.5)
            round.Add(2, TopoDS::Edge(it.Current()));
    }
    KOps2Entity* b = solid(round.Shape());
    // The rounds of radius 2 shorten the top edge to the stretch from x = 2 to 8, which is where
    // the length of 6 in the volume check comes from.
    EDGE* top = edgeBetween(b, gp_Pnt(2, 0, 10), gp_Pnt(8, 0, 10));
    ASSERT_NE(top, nullptr);
    ENTITY_LIST chain;
    api_smooth_edge_seq(top, chain);
    // Four straight edges and four arcs make up the chain. The number is asserted first because
    // the face count below relies on it.
    ASSERT_EQ(chain.size(), 8u);
    for (short flag : {0, 1}) {
        SCOPED_TRACE(flag);
        KOps2Entity* f = feature(b, 235);
        data(f).records = {edgeRecord(top, 1, 0, flag)};
        ASSERT_EQ(GEI_EdgeFillet2(f), 1);
        // With the flag each of the eight chain edges adds a round; without it there are three new
        // faces, the round and its two flat ends.
        EXPECT_EQ(faceIds(bodyOf(f)).size(), faceIds(bodyOf(b)).size() + (flag ? chain.size() : 3));
        if (!flag) {
            GProp_GProps before, after;
            BRepGProp::VolumeProperties(round.Shape(), before);
            BRepGProp::VolumeProperties(KERNEL_Shape(bodyOf(f)), after);
            // A round of radius 1 along 6 units takes 0.215 * 6 = 1.288. The comparison is with
            // the rounded box, not with the full cube of 1000.
            EXPECT_NEAR(after.Mass(), before.Mass() - (1 - M_PI / 4) * 6, 1e-6 * before.Mass());
        }
    }
}

}  // namespace
