#include <gp_Ax3.hxx>

#include <cmath>

#include "kernel_test_support.h"

namespace {

// The view matrix (model to view, row vectors) of an eye looking along
// -direction: the view's x, y and z axes as the matrix columns.
Matrix4 lookingAlong(const gp_Dir& towardsEye)
{
    gp_Ax3 frame(gp_Pnt(0, 0, 0), towardsEye);
    gp_Dir x = frame.XDirection(), y = frame.YDirection(), z = frame.Direction();
    Matrix4 m;
    m.m[0][0] = x.X(), m.m[1][0] = x.Y(), m.m[2][0] = x.Z();
    m.m[0][1] = y.X(), m.m[1][1] = y.Y(), m.m[2][1] = y.Z();
    m.m[0][2] = z.X(), m.m[1][2] = z.Y(), m.m[2][2] = z.Z();
    return m;
}

using HiddenLines = KernelTest;

}  // namespace

// A box seen from a corner shows nine edges and hides three, whether the
// exact or the faceted algorithm sees it; seen along an axis, it hides the
// back square behind the front one.
TEST_F(HiddenLines, HiddenLinesOfABoxSeenFromACornerAndAlongAnAxis)
{
    std::unique_ptr<BODY> box(makeBoxBody(10, 10, 10));
    for (bool faceted : {false, true}) {
        SCOPED_TRACE(faceted ? "faceted" : "exact");
        HiddenLineResult corner;
        ASSERT_EQ(GEI_HiddenLines({box.get()}, lookingAlong(gp_Dir(1, 1, 1)), 0, 0.1, faceted, &corner), 1);
        EXPECT_EQ(corner.visible.size(), 9u);
        EXPECT_EQ(corner.hidden.size(), 3u);
        for (const auto& line : corner.visible)
            for (const Pt3D& p : line)
                EXPECT_NEAR(p.z, 0.0, 1e-7) << "on the view plane";
        HiddenLineResult top;
        ASSERT_EQ(GEI_HiddenLines({box.get()}, lookingAlong(gp_Dir(0, 0, 1)), 0, 0.1, faceted, &top), 1);
        double visibleLength = 0;
        for (const auto& line : top.visible)
            for (size_t i = 1; i < line.size(); i++)
                visibleLength += (line[i] - line[i - 1]).length();
        EXPECT_NEAR(visibleLength, 40.0, 1e-6) << "the top square";
    }
    HiddenLineResult none;
    EXPECT_EQ(GEI_HiddenLines({}, Matrix4(), 0, 0.1, false, &none), 0);
}

namespace {

struct HiddenCall {
    int calls = 0;
    short mode = 0, perspective = -1;
    double tolerance = 0;
    bool listsNull = false;
};
HiddenCall g_call;

}  // namespace

TEST_F(HiddenLines, TheHiddenLineEntryAsksTheDrawingViewsWithTheViewsPerspective)
{
    EXPECT_EQ(GEI_Hidden(nullptr, 0, 7, nullptr, 0), 0) << "no hidden lines without the drawing views";
    g_call = HiddenCall{};
    KERNEL_DrawingUpcalls().fhlHidden = [](ViewClass*, short mode, double tolerance, short perspective,
                                           qozList* visible, qozList* hidden, unsigned char* flags) -> short {
        g_call.calls++;
        g_call.mode = mode;
        g_call.tolerance = tolerance;
        g_call.perspective = perspective;
        g_call.listsNull = visible == nullptr && hidden == nullptr && flags == nullptr;
        return 5;
    };
    KERNEL_DrawingUpcalls().perspective = [](ViewClass*) -> short { return 1; };
    EXPECT_EQ(GEI_Hidden(nullptr, 3, 8, nullptr, 2.5), 5);
    EXPECT_EQ(g_call.calls, 1);
    EXPECT_EQ(g_call.mode, 8);
    EXPECT_EQ(g_call.tolerance, 0.1);
    EXPECT_EQ(g_call.perspective, 1);
    EXPECT_TRUE(g_call.listsNull);
    KERNEL_DrawingUpcalls() = KernelDrawingUpcalls{};
}
