#include "input/snap_hints.h"

#include <cstring>

#include "snap_view_fixture.h"

namespace snapview_testing {
namespace {

// The hint items a test expects on screen, drawn by hand with the 2D calls
// so that the overlay they leave can be compared with the engine's.
struct SnapViewExpected {
    SnapViewTest* test;
    void marker(const Pt3D& p, int entry)
    {
        short x = 0, y = 0;
        test->pixelOf(p, &x, &y);
        G2D_SnapPtDraw(x, y, gPatsX[entry], 2);
    }
    void text(const Pt3D& p, const char* text, bool bold, int dx = 0)
    {
        short x = 0, y = 0;
        test->pixelOf(p, &x, &y);
        G2D_DrawTextXOR(static_cast<short>(x + 5 + dx), static_cast<short>(y - 5), text, bold ? 1 : 0);
    }
    void line(const Pt3D& a, const Pt3D& b) { SC_DrawAlignment(a, b, 1, 2); }
};

class SnapViewHintsTest : public SnapViewTest {
protected:
    void SetUp() override
    {
        SnapViewTest::SetUp();
        if (HasFatalFailure()) return;
        repaint();
        before = shown();
        beforeMask = mask();
    }
    // The engine's hints leave exactly the overlay of `expect`, and erasing
    // them gives back the drawing pixel for pixel.
    template <typename Expect>
    void checkHints(Expect expect, const char* what)
    {
        sc->Draw(1);
        const std::vector<uint8_t> hints = mask();
        EXPECT_GT(setPixels(hints), setPixels(beforeMask)) << what << ": nothing drawn";
        sc->Draw(0);
        EXPECT_EQ(mask(), beforeMask) << what << ": the erase left marks";
        EXPECT_TRUE(shown() == before) << what << ": the drawing is not restored";
        SnapViewExpected e{this};
        expect(e);
        EXPECT_TRUE(mask() == hints) << what << ": the overlay holds other items than expected";
        expect(e);
        EXPECT_EQ(mask(), beforeMask);
    }
    std::vector<uint32_t> before;
    std::vector<uint8_t> beforeMask;
};

TEST_F(SnapViewHintsTest, TheDrawingIsShownWithAnEmptyOverlay)
{
    int dark = 0;
    for (uint32_t p : before) dark += (p & 0xFF) < 128 ? 1 : 0;
    EXPECT_GT(dark, 100) << "the curves were not drawn";
    EXPECT_EQ(setPixels(beforeMask), 0);
}

TEST_F(SnapViewHintsTest, AnEndPointShowsACrossAndItsBoldTextAndMovingAwayRemovesBoth)
{
    for (bool persp : {false, true}) {
        perspective(persp);
        before = shown();
        beforeMask = mask();
        const Pt3D end(90, 10, 0);
        sc->curSnap.point = end;
        sc->curSnap.kind = SK_EndPoint;
        pixelOf(end, &sc->curSnap.winX, &sc->curSnap.winY);
        checkHints(
            [&](SnapViewExpected& e) {
                e.marker(end, 5);
                e.text(end, "endpoint", true);
            },
            persp ? "perspective" : "parallel");
    }
}

} // namespace
} // namespace snapview_testing
