// The polygon's PostScript drawing: while PostScript output is on, a filled
// polygon hands its whole outline, fill colour and pattern to the
// drawing-format writer's slot, besides the screen.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/globals.h"
#include "entities/core/entity_list.h"
#include "entities/curves/polygon.h"
#include "curve_kind_fixture.h"

namespace {

// The record of what the writer's slot received. A fill of -1 differs from the pattern set in the
// test, so a call that never came can't pass for one.
struct Poly2Written {
    long calls = 0, count = 0;
    short fill = -1;
    RGB8 colour{};
    std::vector<DPt3D> pts;
};
// The slot's lambda captures nothing and reaches the record through this static. It survives from
// one test to the next, which is why SetUp resets it.
Poly2Written& poly2Written()
{
    static Poly2Written w;
    return w;
}

class Poly2OutputTest : public CurveKindTest {
protected:
    void SetUp() override
    {
        CurveKindTest::SetUp();
        POLY_InstallKind();
        // Creates the globals only when none exist and remembers that, so TearDown deletes just
        // what this fixture made.
        ownGlobals = globals == nullptr;
        if (ownGlobals) globals = new GlobalClass;
        poly2Written() = Poly2Written{};
        POLY_OutputHooks().psDrawPoly = [](const RGB8& colour, short fill, long count, DPt3D* pts) {
            Poly2Written& w = poly2Written();
            ++w.calls;
            w.colour = colour;
            w.fill = fill;
            w.count = count;
            // Copies the points, so the checks don't depend on the drawing code's array after the
            // call.
            w.pts.assign(pts, pts + count);
        };
    }
    void TearDown() override
    {
        // The empty hooks and the cleared flag keep later tests from writing here. The flag must
        // be cleared before the globals may be deleted.
        POLY_OutputHooks() = PolyOutputHooks{};
        globals->epsOutput = 0;
        if (ownGlobals) {
            delete globals;
            globals = nullptr;
        }
        CurveKindTest::TearDown();
    }
    bool ownGlobals = false;
};

} // namespace

TEST_F(Poly2OutputTest, AFilledPolygonGoesToThePostScriptWriterWhileItIsOn)
{
    const Pt3D pts[4] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
    std::unique_ptr<PolyClass> p(POLY_CreateArb(pts, 4, 0));
    ASSERT_NE(p, nullptr);
    p->Info().fillPattern = 3;
    p->Info().fillColor = RGB8{10, 20, 30};

    globals->epsOutput = 0;
    p->Draw(1);
    EXPECT_EQ(poly2Written().calls, 0) << "no PostScript output: the screen only";

    globals->epsOutput = 1;
    p->Draw(1);
    ASSERT_EQ(poly2Written().calls, 1);
    EXPECT_EQ(poly2Written().fill, 3);
    EXPECT_TRUE(poly2Written().colour == p->FillColor());
    // Four corners go in; the fifth point repeats the first.
    ASSERT_EQ(poly2Written().count, 5) << "the closed outline";
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(poly2Written().pts[i].x, static_cast<float>(pts[i].x)) << i;
        EXPECT_EQ(poly2Written().pts[i].y, static_cast<float>(pts[i].y)) << i;
    }

    // A polygon without fill, and a preview drawing, write nothing.
    p->Info().fillPattern = 0;
    p->Draw(1);
    p->Info().fillPattern = 3;
    p->Draw(2);
    // The count runs on from the drawing above, so 1 means that neither of these two added a call.
    EXPECT_EQ(poly2Written().calls, 1);
}
