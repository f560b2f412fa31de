// The primitive tools and the solid QuickBar over the faces of solids: a
// one-point cylinder clicked on a face stands on it, a sphere never takes
// the face's axes, and a selected face loads the bar of the feature of its
// chain that made it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "feature_tools_fixture.h"
#include "input/selection.h"
#include "support/part_select.h"
#include "base/math/geometry_utils.h"
#include "input/snap_engine.h"
#include "tools/solids/palette_tools.h"

namespace {

class PrimitiveFacesTest : public featuretools_testing::FeatureToolsTest {
protected:
    static Pt3D normalOf(const SolidClass* s) { return (s->data.xAxis ^ s->data.yAxis).normal(); }
    static void expectNear(const Pt3D& got, const Pt3D& want, double tolerance, const char* what)
    {
        EXPECT_NEAR(got.x, want.x, tolerance) << what;
        EXPECT_NEAR(got.y, want.y, tolerance) << what;
        EXPECT_NEAR(got.z, want.z, tolerance) << what;
    }
};

// A block whose top lies 3 above a work plane turned about its normal, so
// that the face's frame and the work plane's differ in height and in their
// X axes. A one-point cylinder clicked on the top stands on it in the
// face's frame; clicked where no face is, it stands on the work plane in
// the work plane's axes. A sphere clicked on the top keeps the work plane's
// axes.
TEST_F(PrimitiveFacesTest, AOnePointCylinderOnAFaceStandsOnItAndASphereKeepsTheWorkPlanesAxes)
{
    const Pt3D planeX(0.6, 0.8, 0), planeY(-0.8, 0.6, 0), up(0, 0, 1);
    plane->cp_defconpln(planeX, planeY, up, Pt3D(0, 0, 0));
    plane->set_viewcp();
    ASSERT_NEAR(plane->CurXAxis().y, planeX.y, 1e-12);
    block(Pt3D(0, 0, -7), 10, 10, 10);
    // Points snap onto the faces under the pointer.
    SmartCursor->SetFilterOption(SK_OnFace, 1, 0);
    Pt3D faceX, faceY;
    GEOMU_AxisFromNormal(up, &faceX, &faceY);
    ASSERT_GT(std::fabs(faceX.x - planeX.x) + std::fabs(faceX.y - planeX.y), 0.1) << "the frames differ";
    const double pi = std::acos(-1.0);
    const struct {
        const char* what;
        uint8_t* method;
        void (*tool)();
        Pt3D click;
        Pt3D x;
        // The body's centre of mass above its point: half the unit height
        // for the cylinder, none for the sphere of unit diameter.
        double rise;
        double volume;
    } cases[] = {
        {"a cylinder on the block's top", &LastCylinderSelect, CYLINDERUIO_uio, Pt3D(1, 2, 3), faceX, 0.5, pi},
        {"a sphere on the block's top", &LastSphereSelect, SPHEREUIO_uio, Pt3D(-2, -1, 3), planeX, 0, pi / 6},
        {"a cylinder on empty space", &LastCylinderSelect, CYLINDERUIO_uio, Pt3D(15, 12, 0), planeX, 0.5, pi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = solids().size();
        *c.method = 0;
        clickOn(c.click);
        run(c.tool);
        ASSERT_EQ(solids().size(), before + 1);
        SolidClass* made = solids().back();
        expectNear(normalOf(made), up, 1e-9, "the axis");
        expectNear(made->data.xAxis, c.x, 1e-9, "the X axis");
        // The click lands within a pixel (a tenth of a unit) of its point,
        // at its height.
        const Pt3D at = made->GetPts(0);
        expectNear(at, c.click, 0.15, "the point");
        EXPECT_NEAR(at.z, c.click.z, 1e-9) << "the point's height";
        expectNear(made->GetCG(), at + up * c.rise, 1e-9, "the centre of mass");
        EXPECT_NEAR(volume(made), c.volume, 1e-9);
    }
}

// A hole through the top of a block: a face of the hole's solid that the
// block made loads the block's sizes; the hole's own wall, or the solid
// picked whole, loads the hole's bar.
TEST_F(PrimitiveFacesTest, ASelectedFaceLoadsTheBarOfTheFeatureOfItsChainThatMadeIt)
{
    SolidClass* base = block(Pt3D(0, 0, -10), 10, 10, 10);
    SolidClass* hole = drillThrough(2, Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    ASSERT_NE(hole, nullptr);
    long blockFace = 0, wall = 0;
    for (long id : hole->data.faceIds) {
        const bool fromBlock = std::find(base->data.faceIds.begin(), base->data.faceIds.end(), id) != base->data.faceIds.end();
        if (fromBlock && blockFace == 0) blockFace = id;
        if (!fromBlock && wall == 0) wall = id;
    }
    ASSERT_NE(blockFace, 0);
    ASSERT_NE(wall, 0);
    const struct {
        const char* what;
        long face; // -1: the solid picked whole
        QBarCallback callback;
        EntData* blockTarget;
        EntData* featureTarget;
    } cases[] = {
        {"a face the block made", blockFace, QBModifyBlock, base, nullptr},
        {"the hole's wall", wall, soliduio_QBSimpleHole, nullptr, hole},
        {"the solid whole", -1, soliduio_QBSimpleHole, nullptr, hole},
    };
    // The hole's own bar, as its loader fills it, for the field count.
    LoadHoleStatusLine(hole);
    const int holeFields = gQBar->fieldCount;
    ASSERT_NE(holeFields, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gSelect->DeSelect(0);
        QBAR_Activate(nullptr, 1);
        gQBarEnt = nullptr;
        qBarModifyEnt = nullptr;
        ASSERT_EQ(testing_support::selectPart(hole, c.face), 1);
        SOLIDUIO_Quickbar(hole);
        EXPECT_EQ(gQBar->callback, c.callback);
        EXPECT_EQ(gQBar->mdUpdates, 1) << "update mode 1";
        EXPECT_EQ(gQBar->fieldCount, c.blockTarget != nullptr ? 3 : holeFields);
        EXPECT_EQ(qBarModifyEnt, c.blockTarget);
        EXPECT_EQ(gQBarEnt, c.featureTarget);
        if (c.blockTarget != nullptr) EXPECT_DOUBLE_EQ(gQBar->values[2], 10) << "the block's height";
    }
    gSelect->DeSelect(0);
}

} // namespace
