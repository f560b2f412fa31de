// Picking solids by box and by click, parts recorded on the solid, the
// primitive's definition points, extents and the ray and triangle test.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "display/view.h"
#include "entities/core/select_records.h"
#include "entities/solids/solid_intersect.h"
#include "input/entity_pick_tests.h"
#include "solid_fixture.h"

using namespace solid_testing;

namespace {

class SolidPickingTest : public SolidTest {
protected:
    void SetUp() override
    {
        SolidTest::SetUp();
        // Saved here because the base fixture does not keep this table; TearDown puts it back.
        pick = KERNEL_PickUpcalls();
        VIEW_InstallHooks();
        KernelPickUpcalls& p = KERNEL_PickUpcalls();
        p.pickBits = [](const SelectStruct& r) { return static_cast<long>(r.pickParts); };
        p.setPickKind = [](SelectInfoStruct* r, short kind) { r->kind = static_cast<unsigned char>(kind); };
        p.storeFacePick = [](SelectInfoStruct* r, const KernelFacePick& face) {
            r->ent = face.object;
            r->kind = PICK_KIND_FACE;
            r->partCount = 0;
            // Stores at most 10 ids, and no more than the record has room for: a count of 12 with
            // a capacity of 2000 stores 10, with a capacity of 4 it stores 4.
            for (long i = 0; i < std::min<long>(face.count, 10) && i < r->partCapacity; ++i)
                r->partIds[r->partCount++] = face.ids[i];
        };
        // Reads curview at the time of the call, so a test that turns the view with MakeView gets
        // the new eye without setting the slot again.
        p.viewEyeAndReference = [](Pt3D* eye, Pt3D* ref) {
            *eye = curview->data.eyePt;
            *ref = curview->data.refPt;
            return true;
        };
        // Needs no restoring here: the base SetUp has already saved the ENT_Hooks table, and its
        // TearDown puts it back.
        ENT_Hooks().viewToMod = [](double x, double y, double z, double* mx, double* my, double* mz) {
            curview->ViewToMod(x, y, z, mx, my, mz);
        };
        view.MakeView(3, 0);  // from the top, down the z axis
        view.SetWinLimits(0, 0, 800, 600);
        // The range of 8 by 6 has the window's own 4 to 3 shape.
        view.UpdateExtents(Pt3D(-4, -3, -10), Pt3D(4, 3, 10));
        curview = &view;
        // The result records point into this vector, so it must not be resized while one of them
        // is in use.
        ids.assign(2000, -1);
        result.partIds = ids.data();
        result.partCapacity = static_cast<long>(ids.size());
    }
    void TearDown() override
    {
        KERNEL_PickUpcalls() = pick;
        SolidTest::TearDown();
    }
    // The pick box in view coordinates around two model corners.
    std::vector<double> boxAround(Pt3D a, Pt3D b)
    {
        // The corners are sorted after the transform, since a view may reverse an axis; the result
        // is min x, min y, max x, max y, and the depth is dropped.
        Pt3D p[2] = {a, b};
        curview->ModToView(2, p);
        return {std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x),
                std::max(p[0].y, p[1].y)};
    }
    // A click: a small box about a model point.
    std::vector<double> clickAt(Pt3D at, double half = 0.02)
    {
        // The margin is laid along model x and y, which suits a view down the z axis. In a front
        // view model y is depth, and the box would have no height.
        return boxAround(at - Pt3D(half, half, 0), at + Pt3D(half, half, 0));
    }
    // Starts a result with no earlier findings. The records share one id array, so a second pick
    // overwrites the ids that an earlier record points to.
    SelectInfoStruct fresh(bool click)
    {
        SelectInfoStruct r;
        r.partIds = ids.data();
        r.partCapacity = static_cast<long>(ids.size());
        r.clickPick = click ? 1 : 0;
        return r;
    }
    KernelPickUpcalls pick;
    ViewClass view;
    std::vector<long> ids;
    SelectInfoStruct result;
};

}  // namespace

TEST_F(SolidPickingTest, ABoxAroundABlockSelectsItsSixFacesAndACuttingBoxOnlyTheFacesInside)
{
    auto s = block(Pt3D(0, 0, 0), 2, 2, 2, 120);
    SelectStruct request;
    request.pickParts = PICK_PART_FACES;
    std::vector<double> box = boxAround(Pt3D(-2, -2, 0), Pt3D(2, 2, 0));
    SelectInfoStruct r = fresh(false);
    ASSERT_EQ(s->EntSelect(request, box.data(), &r), 1);
    EXPECT_EQ(r.kind, PICK_KIND_FACE);
    ASSERT_EQ(r.partCount, 6);
    std::set<long> picked(r.partIds, r.partIds + r.partCount);
    EXPECT_EQ(picked, std::set<long>(s->data.faceIds.begin(), s->data.faceIds.end()));
    EXPECT_EQ(s->SelectPIdCount(), 6);
    // Parts recorded for faces have kind 6; an edge pick below records kind 5.
    for (long i = 0; i < s->SelectPIdCount(); ++i) EXPECT_EQ(s->SelectPIds()[i].kind, 6);

    // A box over the left half holds every edge of the face at x = -1 only.
    s->SetSelectPIds(0, nullptr, 0);
    box = boxAround(Pt3D(-2, -2, 0), Pt3D(0.5, 2, 0));
    r = fresh(false);
    ASSERT_EQ(s->EntSelect(request, box.data(), &r), 1);
    // The other five faces reach x = 1, past the box's right side at 0.5.
    EXPECT_EQ(r.partCount, 1);
}

TEST_F(SolidPickingTest, AClickOnAnEdgeGivesTheEdgeWithTheEdgeMaskAndTheSolidWithTheObjectMask)
{
    auto s = block(Pt3D(0, 0, 0), 2, 2, 2, 120);
    SelectStruct request;
    request.pickParts = PICK_PART_EDGES;
    // The middle of the top front edge. Seen from the top, the bottom front edge lies right behind
    // it.
    std::vector<double> box = clickAt(Pt3D(0, -1, 1));
    SelectInfoStruct r = fresh(true);
    ASSERT_EQ(s->EntSelect(request, box.data(), &r), 1);
    EXPECT_EQ(r.kind, PICK_KIND_EDGE);
    EXPECT_EQ(r.ent, s.get());
    ASSERT_GE(r.partCount, 1);
    // When more than one id comes back, the last is the one expected on the solid's own list.
    const long edge = r.partIds[r.partCount - 1];
    EXPECT_NE(std::find(s->data.edgeIds.begin(), s->data.edgeIds.end(), edge), s->data.edgeIds.end());
    ASSERT_EQ(s->SelectPIdCount(), 1);
    EXPECT_EQ(s->SelectPIds()[0].id, edge);
    EXPECT_EQ(s->SelectPIds()[0].kind, 5);

    s->SetSelectPIds(0, nullptr, 0);
    request.pickParts = PICK_PART_OBJECTS;
    r = fresh(true);
    // The same click as before; only the mask differs, so the empty part list must come from the
    // object mask.
    ASSERT_EQ(s->EntSelect(request, box.data(), &r), 1);
    EXPECT_EQ(r.ent, s.get());
    EXPECT_EQ(s->SelectPIdCount(), 0) << "a whole-object pick records no parts";
}

// Seen along an axis, a block's edges lie one behind the other in pairs: a
// click on such a pair gives the edge nearer to the eye, from whichever
// side the block is seen, and wherever the view's reference point lies.
TEST_F(SolidPickingTest, AClickOnTwoEdgesOneBehindTheOtherGivesTheOneNearerTheEye)
{
    auto s = block(Pt3D(0, 0, 0), 2, 2, 2, 120);
    SelectStruct request;
    request.pickParts = PICK_PART_EDGES;
    const struct {
        int view;
        Pt3D click, expected;
    } cases[] = {
        // The block spans -1 to 1 on each axis.
        {3, Pt3D(0, -1, 0), Pt3D(0, -1, 1)}, // from the top: the top front edge
        {6, Pt3D(0, -1, 0), Pt3D(0, -1, -1)}, // from below: the bottom one
        {2, Pt3D(0, 0, 1), Pt3D(0, -1, 1)},  // from the front: the front top edge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        view.MakeView(c.view, 0);
        // Set again for each view so that the whole block is in range whichever way it is seen.
        view.UpdateExtents(Pt3D(-4, -4, -10), Pt3D(4, 4, 10));
        Pt3D at = c.click;
        curview->ModToView(1, &at);
        // Built around the transformed point in view coordinates, so it has width and height in
        // the front view as well, where clickAt would not.
        std::vector<double> box = {at.x - 0.5, at.y - 0.5, at.x + 0.5, at.y + 0.5};
        s->SetSelectPIds(0, nullptr, 0);
        SelectInfoStruct r = fresh(true);
        ASSERT_EQ(s->EntSelect(request, box.data(), &r), 1);
        ASSERT_EQ(r.kind, PICK_KIND_EDGE);
        ASSERT_EQ(r.partCount, 1);
        Pt3D a, b, ta, tb;
        long type = 0;
        double length = 0;
        ASSERT_TRUE(GEI_EdgeProperties(s.get(), r.partIds[0], &type, &a, &b, &ta, &tb, &length, nullptr));
        // No two edges of the block share a midpoint, so it names the edge: the top front one runs
        // from (-1, -1, 1) to (1, -1, 1), with its middle at (0, -1, 1).
        const Pt3D mid = V3AffComb(0.5, a, b);
        EXPECT_NEAR((mid - c.expected).length(), 0, 1e-9);
        EXPECT_NEAR((r.points[0] - c.expected).length(), 0, 0.5) << "the hit lies on that edge";
    }
}

TEST_F(SolidPickingTest, AClickOnASphereHitsThroughItsFacetsOrWithoutThemThroughTheKernelRay)
{
    auto s = sphere(Pt3D(0, 0, 0), 2);
    ASSERT_EQ(s->CalcFacets(), 1);
    SelectStruct request;
    request.pickParts = PICK_PART_FACES;
    std::vector<double> box = clickAt(Pt3D(0.5, 0.5, 0));
    SelectInfoStruct r = fresh(true);
    ASSERT_EQ(s->EntSelect(request, box.data(), &r), 1);
    EXPECT_EQ(r.kind, PICK_KIND_FACE);
    // Compared exactly, and only in this half of the test: the value shows that the hit came by
    // way of the facets.
    EXPECT_EQ(r.params[0], 0.5) << "a facet hit carries the facet test's parameters";

    // With the facets gone the same click has to be answered from the body.
    s->FreeFacets();
    ASSERT_EQ(s->data.facets->NumFaces(), 0);
    r = fresh(true);
    ASSERT_EQ(s->EntSelect(request, box.data(), &r), 1);
    EXPECT_EQ(r.kind, PICK_KIND_FACE);
    ASSERT_GE(r.partCount, 1);
    // A sphere has one face, so the first id is the only one possible.
    EXPECT_EQ(r.partIds[0], s->data.faceIds[0]);
    EXPECT_EQ(s->data.facets->NumFaces(), 0) << "the kernel ray made no facets";
}

TEST_F(SolidPickingTest, ACylinderWithoutBodyPickingIsPickedAtItsDefinitionPoints)
{
    auto s = cylinder(Pt3D(1, 1, 0), Pt3D(1, 1, 3), 0.5);
    SelectStruct request;
    // Switches off picking on the body, which leaves the definition points; for sub-type 140 that
    // is the base centre, where the click lands.
    request.pickSegments = 0;
    request.pickPoints = 1;
    request.pickParts = PICK_PART_OBJECTS;
    std::vector<double> box = clickAt(Pt3D(1, 1, 0));
    SelectInfoStruct r = fresh(true);
    EXPECT_EQ(s->EntSelect(request, box.data(), &r), 1);
    EXPECT_EQ(r.kind, PICK_KIND_DEF_POINTS);
    request.pickParts = PICK_PART_EDGES;
    r = fresh(true);
    EXPECT_EQ(s->EntSelect(request, box.data(), &r), 0) << "not with the edge mask";
    request.pickParts = PICK_PART_OBJECTS;
    // Back to the object mask that worked, now without points, so that a single setting differs
    // from the successful pick.
    request.pickPoints = 0;
    r = fresh(true);
    EXPECT_EQ(s->EntSelect(request, box.data(), &r), 0);
}

TEST_F(SolidPickingTest, ExtentsFreeBrokenFacetsIncludeADeformsBodyAndASplitResultHasNone)
{
    auto s = block(Pt3D(0, 0, 0), 2, 2, 2, 16);
    ASSERT_EQ(s->CalcFacets(), 1);
    // Makes the display curves that have to supply the box once the facets are dropped.
    s->CalcDisplayPts(1, 0);
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    // A face far out: its facets are broken.
    s->ReallocSolid(999, 1, 1, 1);
    // Beyond the 1e12 that lo and hi start from, so the vertex would show up in the box if it were
    // used.
    s->data.facets->AddVertex(999, 3e12, 0, 0);
    s->GetExtents(0, &lo, &hi);
    EXPECT_EQ(s->data.facets->NumFaces(), 0) << "broken facets are freed";
    EXPECT_NEAR(hi.x, 1, 1e-6) << "and the display curves measure the solid";

    auto deform = block(Pt3D(0, 0, 0), 2, 2, 2, 244);
    // With no curves and none to be rebuilt, only the body is left to give the box its size.
    deform->data.edgeCurves.Clear();
    deform->data.regenBusy = 1;  // its display curves are not rebuilt
    deform->CalcExtents(17);
    ASSERT_NE(deform->Extents(), nullptr);
    // These extents are in view coordinates, so the model corner (1, 1, 1) is transformed before
    // the comparison.
    const Pt3D viewMax = deform->Extents()->viewMax;
    Pt3D corner(1, 1, 1);
    curview->ModToView(1, &corner);
    EXPECT_NEAR(viewMax.x, corner.x, 1e-6) << "the body's box is included";

    // This solid does have a block's body, so the missing extents come from its sub-type and not
    // from a lack of geometry.
    auto split = block(Pt3D(0, 0, 0), 2, 2, 2, 205);
    split->CalcExtents(17);
    EXPECT_EQ(split->Extents(), nullptr);
}

TEST_F(SolidPickingTest, GetExtentsWalksTheFacetsOncePerChangeOfFacets)
{
    auto s = block(Pt3D(0, 0, 0), 2, 2, 2, 16);
    ASSERT_EQ(s->CalcFacets(), 1);
    // The counter is shared by all solids, so only the difference from this point on counts.
    const long before = SolidClass::s_facetExtentWalks;
    for (int i = 0; i < 5; ++i) {
        // Reset on each pass, so that every call has to deliver the box itself and cannot lean on
        // the previous result.
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        s->GetExtents(0, &lo, &hi);
        EXPECT_NEAR(hi.z, 1, 1e-9);
    }
    EXPECT_EQ(SolidClass::s_facetExtentWalks, before) << "the facets were measured when they were made";
    s->FreeFacets();
    ASSERT_EQ(s->CalcFacets(), 1);
    for (int i = 0; i < 5; ++i) {
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        s->GetExtents(0, &lo, &hi);
    }
    // One walk for the rebuilt facets and none for the five calls after it.
    EXPECT_EQ(SolidClass::s_facetExtentWalks, before + 1);
}

// A plain TEST, since the routine works on the ray and corners passed in and needs neither kernel
// nor view.
TEST(SolidRayTriangle, TheTriangleTestHitsInsideAndMissesParallelBehindAndOutside)
{
    Pt3D tri[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
    Pt3D normals[3] = {Pt3D(0, 0, 1), Pt3D(0, 0, 1), Pt3D(0, 0, 1)};
    const struct {
        Pt3D origin, dir;
        double t;
    } cases[] = {
        {Pt3D(0.25, 0.25, 5), Pt3D(0, 0, -1), 5},   // straight down onto it
        {Pt3D(0.25, 0.25, 5), Pt3D(1, 0, 0), -1},   // parallel to its plane
        {Pt3D(0.25, 0.25, -5), Pt3D(0, 0, -1), -1}, // it lies behind the ray
        {Pt3D(0.8, 0.8, 5), Pt3D(0, 0, -1), -1},    // outside: u + v > 1
        {Pt3D(-0.1, 0.2, 5), Pt3D(0, 0, -1), -1},   // outside: u < 0
        {Pt3D(0.25, 0.25, 0.00001), Pt3D(0, 0, -1), -1}, // too close
    };
    for (const auto& c : cases) {
        Pt3D rel, n;
        // The directions have length 1, so t is the distance: from z = 5 down to the plane z = 0
        // it is 5. A miss gives -1.
        const double t = SOLIDINT_TriIntersect(c.origin, c.dir, tri, normals, &rel, &n, nullptr);
        EXPECT_NEAR(t, c.t, 1e-12) << c.origin.x << " " << c.origin.y << " " << c.origin.z;
        // The hit position and normal are checked for a hit only.
        if (c.t > 0) {
            EXPECT_NEAR(rel.x, 0.25, 1e-12);
            EXPECT_NEAR(n.z, 1, 1e-12);
        }
    }
}
