// Surfaces imprinted by planes, bodies and curves and split into one sheet
// per face.
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include <algorithm>
#include <set>

#include "surf3_support.h"

namespace {

// Checks which sheets GEI_SplitFaces returns when planes, curves or solids cut a flat sheet, and
// that GEI_ImprintSkin divides its target instead. Most tests build a sheet on z = 0, pass tools
// to splitAreas and compare sorted areas through expectAreas, so a cut is located by the areas it
// leaves. Curves that carry history links are placed where their own geometry would give different
// areas, which shows whether the links were followed.
class Surf3SplitTest : public Surf3Test {
protected:
    // Splits the surface by the tools: the sheets' areas, smallest first.
    std::vector<double> splitAreas(EntData* surface, std::vector<EntData*> tools, short* result)
    {
        qozList list, out;
        for (EntData* t : tools)
            list.Add(t);
        *result = GEI_SplitFaces(surface, &list, &out);
        std::vector<double> areas;
        for (long i = 0; i < out.Count(); i++) {
            BODY* sheet = static_cast<BODY*>(out.Data(i));
            // The fixture's TearDown deletes every body in this list, so each returned sheet is
            // handed over at once and must not be deleted elsewhere.
            sheets().Add(sheet);
            double area = 0;
            GEI_GetSurfaceArea(sheet, &area);
            areas.push_back(area);
        }
        // Sorting keeps the comparison independent of the order in which the split lists its
        // sheets.
        std::sort(areas.begin(), areas.end());
        return areas;
    }
    static void expectAreas(const std::vector<double>& got, const std::vector<double>& want, const char* what)
    {
        // The sizes must agree before the loop, since it indexes both vectors by the length of
        // `got`.
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < got.size(); i++)
            EXPECT_NEAR(got[i], want[i], 1e-4) << what;
    }
    // Links `child` to each parent with the kind, in order.
    static void link(EntData* child, short kind, std::vector<EntData*> parents)
    {
        for (EntData* p : parents)
            LINK_AddPCLink(p, child, kind, 0, LINK_CLASS_HISTORY);
    }
};

TEST_F(Surf3SplitTest, PlaneEntityGivesOneDoubleSidedSheetPerFaceWithFreshIds)
{
    Surf3Entity* sheet = surface(flatSheet(0, 0, 10, 10));
    // Read before the split, to compare against the ids of the pieces.
    long sourceId = GEI_GetId(facesOf(bodyOf(sheet)).front());
    qozList tools, out;
    tools.Add(plane({3, 5, 0}, {1, 0, 0}));
    ASSERT_EQ(GEI_SplitFaces(sheet, &tools, &out), 1);
    ASSERT_EQ(out.Count(), 2);
    std::set<long> ids;
    for (long i = 0; i < out.Count(); i++) {
        BODY* piece = static_cast<BODY*>(out.Data(i));
        sheets().Add(piece);
        std::vector<FACE*> faces = facesOf(piece);
        ASSERT_EQ(faces.size(), 1u);
        EXPECT_TRUE(GEI_IsDoubleSided(faces.front()));
        // One set collects the ids of both pieces, so an id used twice would collapse and leave
        // fewer than the ten expected below.
        for (long id : faceIds(piece))
            ids.insert(id);
        for (long id : edgeIds(piece))
            ids.insert(id);
        EXPECT_EQ(ids.count(sourceId), 0u);
        EXPECT_EQ(ids.count(-1), 0u);
    }
    // Two faces and eight edges, every id its own.
    EXPECT_EQ(ids.size(), 10u);
    // The surface itself is not changed.
    EXPECT_EQ(facesOf(bodyOf(sheet)).size(), 1u);
}

TEST_F(Surf3SplitTest, PlaneFarFromItsPointStillCutsAcrossALongSurface)
{
    Surf3Entity* sheet = surface(flatSheet(0, -2500, 10, 2500));
    short result = 0;
    // The plane's point is 100 from one end of the sheet and 4900 from the other. A cut over the
    // full length at x = 3 gives 3 x 5000 = 15000 and 7 x 5000 = 35000.
    std::vector<double> areas = splitAreas(sheet, {plane({3, -2400, 0}, {1, 0, 0})}, &result);
    EXPECT_EQ(result, 1);
    expectAreas(areas, {15000, 35000}, "plane");
}

TEST_F(Surf3SplitTest, CurvesOnOrAboveTheSurfaceSplitIt)
{
    struct Case {
        const char* what;
        Pt3D a, b;
    } cases[] = {
        {"on the surface", {3, -1, 0}, {3, 11, 0}},
        {"within the tolerance", {3, -1, 0.0005}, {3, 11, 0.0005}},
        {"above it, projected onto the face", {3, -1, 4}, {3, 11, 4}},
    };
    for (const Case& c : cases) {
        Surf3Entity* sheet = surface(flatSheet(0, 0, 10, 10));
        short result = 0;
        std::vector<double> areas = splitAreas(sheet, {line(c.a, c.b)}, &result);
        EXPECT_EQ(result, 1) << c.what;
        expectAreas(areas, {30, 70}, c.what);
    }
}

TEST_F(Surf3SplitTest, IntersectionCurveImprintsTheOtherSurfaceInstead)
{
    Surf3Entity* sheet = surface(flatSheet(0, 0, 10, 10));
    // The other surface stands upright at x = 7; the curve entity lies at
    // x = 2, where it would split otherwise.
    gp_Pln upright(gp_Ax3(gp_Pnt(7, 0, 0), gp_Dir(1, 0, 0), gp_Dir(0, 1, 0)));
    // The plane's first parameter runs along y and its second along z, so the face spans y from -1
    // to 11 and z from -1 to 1 and crosses the whole sheet.
    Surf3Entity* other = surface(BRepBuilderAPI_MakeFace(upright, -1, 11, -1, 1).Face());
    Surf3Entity* intersection = entity(ENT_FREEFORM_SURFACE);
    link(intersection, LINK_ISECT_SURFSURF, {sheet, other});
    Surf3Curve* curve = line({2, -1, 0}, {2, 11, 0});
    link(curve, LINK_ISECT_SURFSURF, {intersection});
    short result = 0;
    std::vector<double> areas = splitAreas(sheet, {curve}, &result);
    EXPECT_EQ(result, 1);
    // The cut at x = 7 leaves 70 and 30; a cut by the curve's own line at x = 2 would leave 20 and
    // 80.
    expectAreas(areas, {30, 70}, "intersection");
}

TEST_F(Surf3SplitTest, ProjectionCurveIsProjectedAgainFromItsSource)
{
    Surf3Entity* sheet = surface(flatSheet(0, 0, 10, 10));
    Surf3Entity* projection = entity(ENT_FREEFORM_SURFACE);
    projection->AssignPts(std::vector<Pt3D>{{0, 0, 0}, {0, 0, -1}}.data(), 2);
    // Lies 5 above the sheet, so projecting along -z lands it at x = 6 and gives 60 and 40, not
    // the 20 and 80 of the curve below.
    Surf3Curve* source = line({6, -1, 5}, {6, 11, 5});
    link(projection, LINK_ISECT_CRVSURFPROJ, {source, sheet});
    Surf3Curve* curve = line({2, -1, 0}, {2, 11, 0});
    link(curve, LINK_ISECT_CRVSURFPROJ, {projection});
    short result = 0;
    std::vector<double> areas = splitAreas(sheet, {curve}, &result);
    EXPECT_EQ(result, 1);
    expectAreas(areas, {40, 60}, "projection");
}

TEST_F(Surf3SplitTest, SolidToolSplitsWhereItCuts)
{
    Surf3Entity* sheet = surface(flatSheet(0, 0, 10, 10));
    // The box spans x from -1 to 4 and overhangs the sheet on the other sides, so only its face at
    // x = 4 cuts inside the sheet.
    Surf3Entity* box = solid(BRepPrimAPI_MakeBox(gp_Pnt(-1, -1, -1), 5, 12, 2).Shape());
    short result = 0;
    std::vector<double> areas = splitAreas(sheet, {box}, &result);
    EXPECT_EQ(result, 1);
    expectAreas(areas, {40, 60}, "solid");
}

TEST_F(Surf3SplitTest, NoToolsOrNoBodyGiveNothing)
{
    Surf3Entity* sheet = surface(flatSheet(0, 0, 10, 10));
    qozList none, out, some;
    EXPECT_EQ(GEI_SplitFaces(sheet, &none, &out), 0);
    some.Add(plane({3, 5, 0}, {1, 0, 0}));
    // This entity never gets a body, while the plane in `some` is a usable tool.
    EXPECT_EQ(GEI_SplitFaces(entity(ENT_FREEFORM_SURFACE), &some, &out), 0);
    EXPECT_EQ(out.Count(), 0);
    EXPECT_EQ(alerts(), 0);
}

TEST_F(Surf3SplitTest, UserAbortStopsTheSplitWithoutAnAlert)
{
    Surf3Entity* sheet = surface(flatSheet(0, 0, 10, 10));
    Surf3Curve* curve = line({3, -1, 0}, {3, 11, 0});
    // Evaluating a point on this curve still succeeds but sets the global error code to 333.
    curve->abortOnPoints = true;
    // Starts at 1 so that the 0 expected below has to come from the call.
    short result = 1;
    // The plane alone would split the sheet at x = 6, so an empty result shows that the abort ends
    // the whole operation and not just the curve's part.
    std::vector<double> areas = splitAreas(sheet, {curve, plane({6, 5, 0}, {1, 0, 0})}, &result);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(areas.empty());
    EXPECT_EQ(alerts(), 0);
    // Clears the code the curve left in the global state.
    globals->errorCode = 0;
}

TEST_F(Surf3SplitTest, SkinBetweenTwoCurvesIsImprintedOnTheTargetInPlace)
{
    Surf3Entity* sheet = surface(flatSheet(0, 0, 10, 10));
    // The lines run at x = 3 below and above the sheet, so the skin between them stands upright
    // and crosses z = 0.
    EntData* curves[2] = {line({3, -1, -1}, {3, 11, -1}), line({3, -1, 1}, {3, 11, 1})};
    ASSERT_EQ(GEI_ImprintSkin(sheet, curves), 1);
    // The faces are counted on the target's own body, which GEI_SplitFaces would have left with
    // one.
    EXPECT_EQ(facesOf(bodyOf(sheet)).size(), 2u);
}

}  // namespace
