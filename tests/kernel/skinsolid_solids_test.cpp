// Skinned solids, lofted faces and solids from faces.
#include <BRepAdaptor_Surface.hxx>

#include <algorithm>
#include <cmath>

#include "base/globals.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "skinsolid_support.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegrees = kPi / 180;
}  // namespace

class SkinsolidSolids : public SkinsolidTest {};

TEST_F(SkinsolidSolids, ASkinThroughTwoCirclesIsCappedIntoAClosedSolid)
{
    EntData *a = ring(0), *b = ring(5);
    auto* s = feature();
    ASSERT_EQ(GEI_SkinSolid(&list({a, b}), nullptr, s), 1);
    expectClosedSolid(s, 5 * kPi);
    EXPECT_EQ(alerts(), 0);
    EXPECT_EQ(ClosedSection(a), 1);

    // Open sections: nothing to cap, no solid and no alert, even when the
    // failures of the skin are to be shown.
    EntData *c = openLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), *d = openLine(Pt3D(0, 0, 5), Pt3D(1, 0, 5));
    auto* open = feature();
    recordOf(open).skin.noTwist = 1;
    EXPECT_EQ(ClosedSection(c), 0);
    EXPECT_EQ(GEI_SkinSolid(&list({c, d}), nullptr, open), 0);
    EXPECT_EQ(bodyOf(open), nullptr);
    EXPECT_EQ(alerts(), 0);

    // One section: the skin fails, shown only when no-twist is above 0.1.
    auto* quiet = feature();
    EXPECT_EQ(GEI_SkinSolid(&list({a}), nullptr, quiet), 0);
    EXPECT_EQ(alerts(), 0);
    auto* loud = feature();
    recordOf(loud).skin.noTwist = 0.5;
    EXPECT_EQ(GEI_SkinSolid(&list({a}), nullptr, loud), 0);
    EXPECT_EQ(alerts(), 1);
}

// The stored draft angles carry 360: 370 and 380 are drafts of 10 and 20
// degrees; with one of them not beyond 180 the skin has no draft. Just
// above the first circle (height h) the skin lies at radius 1 + h tan(10),
// just below the second at 1 + h tan(-20).
TEST_F(SkinsolidSolids, StoredDraftAnglesTakeTheirDegreesOnlyWhenBothAreBeyond180)
{
    struct Case {
        const char* name;
        double startDraft, endDraft, start, end;
    } cases[] = {{"370 and 380", 370, 380, 10, 20}, {"170 and 380", 170, 380, 0, 0}};
    const double h = 1e-3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = feature();
        recordOf(s).skin.startDraft = c.startDraft, recordOf(s).skin.endDraft = c.endDraft;
        ASSERT_EQ(GEI_SkinSolid(&list({ring(0), ring(5)}), nullptr, s), 1);
        EXPECT_EQ(GEI_ClosedBody(bodyOf(s), 0), 1);
        EXPECT_LT(distanceTo(s, gp_Pnt(1 + h * std::tan(c.start * kDegrees), 0, h)), 1e-5);
        EXPECT_LT(distanceTo(s, gp_Pnt(1 + h * std::tan(-c.end * kDegrees), 0, 5 - h)), 1e-5);
    }
}

TEST_F(SkinsolidSolids, StraightAndWeightedLoftsBetweenFacesOfTwoSolids)
{
    // A 2 x 2 face looking up at z = 1 and one looking down at z = 5,
    // shifted by 1 along x.
    auto* lower = solid(box(0, 0, 0, 2, 2, 1));
    auto* upper = solid(box(1, 0, 5, 2, 2, 1));
    const long up = faceIdNear(bodyOf(lower), Pt3D(1, 1, 1)), down = faceIdNear(bodyOf(upper), Pt3D(2, 1, 5));
    BODY* lowerBody = bodyOf(lower);
    // Every cross-section of the straight loft is the same square moved:
    // 16. The weighted loft leaves the lower face closer to its normal:
    // just above the face's left edge it stands nearer to upright.
    const gp_Pnt justAbove(0, 1, 1 + 0.05);
    double lean[2] = {0, 0};
    for (int weighted = 0; weighted < 2; weighted++) {
        SCOPED_TRACE(weighted);
        auto* loft = feature();
        recordOf(loft).loft = KernelLoftData{up, down, double(weighted), double(weighted)};
        ASSERT_EQ(GEI_LoftFaces(lower, upper, loft), 1);
        expectClosedSolid(loft, 16, 1e-5);
        lean[weighted] = distanceTo(loft, justAbove);
    }
    EXPECT_NEAR(lean[0], 0.05 / 4 / std::sqrt(1 + 1.0 / 16), 1e-4);
    EXPECT_LT(lean[1], lean[0] / 2);
    EXPECT_EQ(bodyOf(lower), lowerBody);
    EXPECT_NEAR(volumeOf(lower), 4, 1e-9);
    // A face id that is not on the solid: nothing, silently.
    auto* missing = feature();
    recordOf(missing).loft = KernelLoftData{9999, down, 0, 0};
    EXPECT_EQ(GEI_LoftFaces(lower, upper, missing), 0);
    EXPECT_EQ(bodyOf(missing), nullptr);
    EXPECT_EQ(alerts(), 0);
}

// Which route a solid from faces takes shows in the healer's state: a heal
// records its stitch gap there, a stitch leaves it alone.
TEST_F(SkinsolidSolids, SolidFromFacesStitchesFewSheetsAndHealsMany)
{
    struct Case {
        const char* name;
        int tiles;
        bool healed;
    } cases[] = {{"six faces of a box are stitched", 1, false}, {"25 surfaces go to healing", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TopoDS_Face> faces = tiledCube(1);
        if (c.tiles == 0) {
            // The bottom in 20 strips: 25 surfaces in all.
            faces.erase(faces.begin());
            for (int i = 0; i < 20; i++)
                faces.insert(faces.begin(), polygonFace({gp_Pnt(0, i * 0.5, 0), gp_Pnt(0, (i + 1) * 0.5, 0),
                                                         gp_Pnt(0, (i + 1) * 0.5, 10), gp_Pnt(0, i * 0.5, 10)}));
        }
        std::vector<KOps2Entity*> inputs = surfaces(faces);
        qozList list;
        for (EntData* e : inputs)
            list.Add(e);
        auto* result = feature();
        KERNEL_Healer().stitchTolerance = -1;
        ASSERT_EQ(GEI_SolidFromFaces(&list, result, 0, 0, 0, 1, 0, 0.01, 0.03, 1), 1);
        expectClosedSolid(result, 1000);
        EXPECT_EQ(recordOf(result).kindWritten, 1);
        EXPECT_EQ(KERNEL_Healer().stitchTolerance == 0.01, c.healed);
        // The inputs keep their bodies.
        EXPECT_EQ(faceCount(inputs.front()), 1);
    }
}

TEST_F(SkinsolidSolids, ASingleSolidIsHealedFromACopy)
{
    auto* input = solid(box(0, 0, 0, 10, 10, 10));
    BODY* own = bodyOf(input);
    auto* result = feature();
    qozList list;
    list.Add(input);
    ASSERT_EQ(GEI_SolidFromFaces(&list, result, 1, 0, 0, 1, 0, 0.01, 0.03, 1), 1);
    expectClosedSolid(result, 1000);
    EXPECT_NE(bodyOf(result), own);
    EXPECT_EQ(bodyOf(input), own);
    EXPECT_NEAR(volumeOf(input), 1000, 1e-9);
}

// A body that stays open is not a solid: without the sheet switch nothing
// is handed over; with it the result is a sheet, and says so.
TEST_F(SkinsolidSolids, FacesThatStayOpenNeverMakeAnOpenSolid)
{
    std::vector<TopoDS_Face> faces = tiledCube(1);
    faces.pop_back();
    std::vector<KOps2Entity*> inputs = surfaces(faces);
    for (short sheetSwitch : {0, 1}) {
        SCOPED_TRACE(sheetSwitch);
        qozList list;
        for (EntData* e : inputs)
            list.Add(e);
        auto* result = feature();
        recordOf(result).fromFaces.sheetSwitch = sheetSwitch;
        for (short allowStitch : {1, 0}) {
            const short made = GEI_SolidFromFaces(&list, result, 0, 0, 1, allowStitch, 0, 0.01, 0.03, 1);
            EXPECT_EQ(made, sheetSwitch);
            EXPECT_EQ(recordOf(result).kindWritten, sheetSwitch ? 2 : 0);
        }
        if (sheetSwitch) {
            ASSERT_NE(bodyOf(result), nullptr);
            EXPECT_EQ(GEI_ClosedBody(bodyOf(result), 0), 0);
            EXPECT_TRUE(KERNEL_IsSheet(bodyOf(result)));
        } else {
            EXPECT_EQ(bodyOf(result), nullptr);
        }
    }
    EXPECT_EQ(alerts(), 0);
}

TEST_F(SkinsolidSolids, StitchingTakesAtMost490Sheets)
{
    std::vector<BODY*> sheets;
    std::vector<std::unique_ptr<BODY>> owned;
    for (const TopoDS_Face& f : tiledCube(9)) {
        owned.emplace_back(KERNEL_MakeBody(f));
        sheets.push_back(owned.back().get());
    }
    ASSERT_EQ(sheets.size(), 486u);
    auto* closed = feature();
    ASSERT_EQ(GEI_ACIS_Stitch(sheets, closed), 1);
    expectClosedSolid(closed, 1000);
    // Five more sheets, far away, that the stitch would leave out: 491 are
    // refused outright.
    for (int i = 0; i < 5; i++) {
        owned.emplace_back(KERNEL_MakeBody(polygonFace(
            {gp_Pnt(50 + i, 0, 0), gp_Pnt(51 + i, 0, 0), gp_Pnt(51 + i, 1, 0), gp_Pnt(50 + i, 1, 0)})));
        sheets.push_back(owned.back().get());
    }
    auto* refused = feature();
    EXPECT_EQ(GEI_ACIS_Stitch(sheets, refused), 0);
    EXPECT_EQ(bodyOf(refused), nullptr);
    EXPECT_EQ(GEI_ACIS_Stitch({}, refused), 0);
}

// The feature entry: its surfaces linked with kind 63, a group giving its
// free-form surfaces; a second try, unless refused, when the first fails,
// which draws the free edges of what it made (thick, in colour 3).
TEST_F(SkinsolidSolids, TheFeatureTakesItsLinkedSurfacesAndGroups)
{
    std::vector<KOps2Entity*> inputs = surfaces(tiledCube(1));
    qozList members;
    for (size_t i = 3; i < inputs.size(); i++)
        LINK_ListAdd(members, inputs[i]);
    std::unique_ptr<GroupClass> group(GROUP_CreateFromList(members));
    ASSERT_NE(group, nullptr);
    auto* result = feature();
    recordOf(result).fromFaces.gap = 0.01;
    for (size_t i = 0; i < 3; i++)
        LINK_AddPCLink(inputs[i], result, LINK_SOLID_SURFACE, 0, LINK_CLASS_HISTORY);
    LINK_AddPCLink(group.get(), result, LINK_SOLID_SURFACE, 0, LINK_CLASS_HISTORY);
    ASSERT_EQ(GEI_SolidFromFaces(result), 1);
    expectClosedSolid(result, 1000);
    EXPECT_TRUE(DrawRecord::current().lines.empty());

    // Five faces: both tries fail, the second drawing the four free edges.
    struct Case {
        const char* name;
        short noSecondTry;
        size_t drawn;
    } cases[] = {{"second try", 0, 4}, {"no second try", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawRecord::current() = DrawRecord{};
        auto* open = feature();
        recordOf(open).fromFaces.gap = 0.01;
        recordOf(open).fromFaces.noSecondTry = c.noSecondTry;
        for (size_t i = 0; i + 1 < inputs.size(); i++)
            LINK_AddPCLink(inputs[i], open, LINK_SOLID_SURFACE, 0, LINK_CLASS_HISTORY);
        EXPECT_EQ(GEI_SolidFromFaces(open), 0);
        EXPECT_EQ(bodyOf(open), nullptr);
        EXPECT_EQ(DrawRecord::current().lines.size(), c.drawn);
        if (c.drawn)
            EXPECT_NE(std::find(DrawRecord::current().colours.begin(), DrawRecord::current().colours.end(), 3),
                      DrawRecord::current().colours.end());
        LINK_RemoveLinks(open, 0, 0);
    }
    LINK_RemoveLinks(result, 0, 0);
    EXPECT_EQ(alerts(), 0);
}

// A closed skin through four circles set round the z axis closes on
// itself: a ring, with no caps, healed into a closed solid.
TEST_F(SkinsolidSolids, AClosedSkinIsARingWithoutCaps)
{
    std::vector<EntData*> sections;
    for (int k = 0; k < 4; k++) {
        const double a = k * kPi / 2;
        auto* c = new SkinsolidCurve(ENT_CIRCLE);
        c->centre = Pt3D(5 * std::cos(a), 5 * std::sin(a), 0), c->normal = Pt3D(-std::sin(a), std::cos(a), 0);
        c->xAxis = Pt3D(std::cos(a), std::sin(a), 0), c->radius = 1;
        c->start = 0, c->end = 360, c->sweep = 360;
        curve(c);
        c->Regen();
        sections.push_back(c);
    }
    auto* ring = feature();
    recordOf(ring).skin.closure = 2;
    ASSERT_EQ(GEI_SkinSolid(&list({sections[0], sections[1], sections[2], sections[3]}), nullptr, ring), 1);
    EXPECT_EQ(GEI_ClosedBody(bodyOf(ring), 0), 1);
    EXPECT_TRUE(BRepCheck_Analyzer(KERNEL_Shape(bodyOf(ring))).IsValid());
    // Near the torus of radii 5 and 1.
    EXPECT_NEAR(volumeOf(ring), 2 * kPi * kPi * 5, 0.1 * 2 * kPi * kPi * 5);
}

// A mesh gives one body of its triangles, a quadrilateral two: the six
// quadrilaterals of a cube's mesh close into the cube. A facet naming a
// corner the mesh does not have is passed over.
TEST_F(SkinsolidSolids, AMeshOfQuadrilateralsClosesIntoASolid)
{
    static std::vector<DPt3D> corners;
    static std::vector<FacetStruct> facets;
    corners.clear();
    for (int i = 0; i < 8; i++)
        corners.push_back(DPt3D(10 * (i & 1), 10 * ((i >> 1) & 1), 10 * (i >> 2)));
    auto quad = [](int a, int b, int c, int d) { return FacetStruct{{a, b, c, d}, {-1, -1, -1, -1}, 0, nullptr}; };
    facets = {quad(0, 2, 3, 1), quad(4, 5, 7, 6), quad(0, 1, 5, 4), quad(2, 6, 7, 3),
              quad(0, 4, 6, 2), quad(1, 3, 7, 5), quad(0, 1, 99, -1)};
    KERNEL_EntityUpcalls().facetArrays = [](EntData*, KernelFacetArrays* a) {
        a->facets = facets.data(), a->facetCount = static_cast<long>(facets.size());
        a->vertices = corners.data(), a->vertexCount = static_cast<long>(corners.size());
        return true;
    };
    auto* mesh = empty(ENT_MESH);
    auto* result = feature();
    qozList list;
    list.Add(mesh);
    ASSERT_EQ(GEI_SolidFromFaces(&list, result, 0, 0, 0, 1, 0, 0.01, 0.03, 1), 1);
    expectClosedSolid(result, 1000);
    EXPECT_EQ(faceCount(result), 12);
    KERNEL_EntityUpcalls() = KernelEntityUpcalls{};
}
