#include "input/snap_hints.h"

#include <cstring>

#include "input/snap_points.h"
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
        snapTo(end, SK_EndPoint);
        checkHints(
            [&](SnapViewExpected& e) {
                e.marker(end, 5);
                e.text(end, "endpoint", true);
            },
            persp ? "perspective" : "parallel");
    }
}

TEST_F(SnapViewHintsTest, HintsOverTheOpenGLImageAreErasedWithoutARepaint)
{
    if (SYS_3DLibStart(curDrawView) == 0) KESTRO_SKIP_UNLESS_REQUIRED("no OpenGL through EGL here");
    for (bool persp : {false, true}) {
        perspective(persp);
        repaint(3);
        before = shown();
        beforeMask = mask();
        int dark = 0;
        for (uint32_t p : before) dark += (p & 0xFF) < 128 ? 1 : 0;
        ASSERT_GT(dark, 100) << "the shaded frame shows no curves";
        const Pt3D centre(60, 45, 0);
        snapTo(centre, SK_Center);
        sc->AddAlignSegment(Pt3D(20, 45, 0), centre, SK_AlignAngle, 0);
        checkHints(
            [&](SnapViewExpected& e) {
                e.marker(centre, 5);
                e.text(centre, "center", true);
                e.line(Pt3D(20, 45, 0), centre);
                e.marker(Pt3D(20, 45, 0), 8);
                e.text(Pt3D(20, 45, 0), "align 0", false);
                e.text(centre, "on curve", false);
            },
            persp ? "shaded perspective" : "shaded parallel");
        sc->alignData.segCount = 0;
    }
}

TEST_F(SnapViewHintsTest, CursorStepsOverTheDrawingLeaveNoTraceOnceErased)
{
    sc->SetFilterOption(SK_Grid, 0, 0); // as the preferences start it
    for (bool persp : {false, true}) {
        perspective(persp);
        before = shown();
        beforeMask = mask();
        sc->InitCursor(1);
        sc->AddWakeUpPoint(Pt3D(20, 40, 0), nullptr);
        sc->AddWakeUpPoint(Pt3D(50, 15, 0), nullptr);
        const Pt3D path[] = {{50.1, 40.1, 0}, {70, 40.1, 0}, {30, 60, 0}, {88, 11, 0}, {50.1, 60, 0}, {50.1, 40.1, 0},
                            {70, 40.1, 0}};
        for (const Pt3D& p : path) {
            short x = 0, y = 0;
            pixelOf(p, &x, &y);
            sc->CheckCursorSnaps(&x, &y, 0, '~');
        }
        // The alignment at the end of the walk is on screen; erasing it gives
        // the drawing back.
        EXPECT_NE(mask(), beforeMask) << "no hints on screen";
        sc->InitCursor(1);
        EXPECT_EQ(mask(), beforeMask) << (persp ? "perspective" : "parallel");
        EXPECT_TRUE(shown() == before);

        // At the crossing of the two alignments: the crossing text alone.
        sc->AddWakeUpPoint(Pt3D(20, 40, 0), nullptr);
        sc->AddWakeUpPoint(Pt3D(50, 15, 0), nullptr);
        short x = 0, y = 0;
        pixelOf(Pt3D(50.1, 40.1, 0), &x, &y);
        x = static_cast<short>(-x); // search even at the same position
        sc->CheckCursorSnaps(&x, &y, 0, '~');
        EXPECT_EQ(sc->curSnap.kind, SK_XYZAlign);
        EXPECT_NEAR(sc->curSnap.point.x, 50, 1e-6);
        EXPECT_NEAR(sc->curSnap.point.y, 40, 1e-6);
        EXPECT_EQ(sc->eraseAlign.segCount, 2);
        EXPECT_EQ(sc->eraseCrossing, 1);
        sc->InitCursor(1);
        EXPECT_EQ(mask(), beforeMask);
    }
}

TEST_F(SnapViewHintsTest, AnEndPointSnappedOnceAlignsThePointerLater)
{
    SNAPPTS_InstallHooks();
    bottomLine->Regen(); // its snap points and its place in the index
    sc->SetFilterOption(SK_Grid, 0, 0);
    sc->InitCursor(1);
    short x = 0, y = 0;
    pixelOf(Pt3D(90, 10, 0), &x, &y);
    x = static_cast<short>(x + 2);
    y = static_cast<short>(y - 1);
    sc->CheckCursorSnaps(&x, &y, 0, '~');
    ASSERT_EQ(sc->curSnap.kind, SK_EndPoint);
    // The end point's cross and bold text are on screen.
    std::vector<uint8_t> hints = mask();
    sc->InitCursor(11);
    SnapViewExpected e{this};
    e.marker(Pt3D(90, 10, 0), 5);
    e.text(Pt3D(90, 10, 0), "endpoint", true);
    EXPECT_TRUE(mask() == hints) << "the end point's hints";
    e.marker(Pt3D(90, 10, 0), 5);
    e.text(Pt3D(90, 10, 0), "endpoint", true);
    sc->Draw(1);

    // Straight above it, in empty space: aligned at 90 degrees with it.
    pixelOf(Pt3D(90.1, 60, 0), &x, &y);
    sc->CheckCursorSnaps(&x, &y, 0, '~');
    EXPECT_EQ(sc->curSnap.kind, SK_XYZAlign);
    EXPECT_NEAR(sc->curSnap.point.x, 90, 1e-9);
    ASSERT_EQ(sc->alignData.segCount, 1);
    EXPECT_EQ(sc->alignData.segValue[0], 90);
    hints = mask();
    sc->InitCursor(11);
    EXPECT_EQ(mask(), beforeMask) << "moving on erased the end point's hints exactly";
    e.marker(sc->curSnap.point, 8);
    e.line(Pt3D(90, 10, 0), sc->curSnap.point);
    e.marker(Pt3D(90, 10, 0), 8);
    e.text(Pt3D(90, 10, 0), "align 90", false);
    e.text(sc->curSnap.point, "on curve", false);
    EXPECT_TRUE(mask() == hints) << "the alignment's hints";
}

TEST_F(SnapViewHintsTest, AMarkerIsErasedAsItWasDrawnWhenTheMarkerSwitchChanges)
{
    for (short atDraw : {1, 0}) {
        snapTo(Pt3D(90, 10, 0), SK_EndPoint);
        sc->drawMarkers = atDraw;
        sc->Draw(1);
        sc->drawMarkers = static_cast<short>(1 - atDraw);
        sc->Draw(0);
        EXPECT_EQ(mask(), beforeMask) << "markers " << atDraw << " at drawing";
    }
    sc->drawMarkers = 0;
    checkHints([&](SnapViewExpected& e) { e.text(Pt3D(90, 10, 0), "endpoint", true); }, "without markers");
}

TEST_F(SnapViewHintsTest, FaceTextsFollowOrStandAlone)
{
    const Pt3D end(90, 10, 0);
    pixelOf(end, &sc->curSnap.winX, &sc->curSnap.winY);
    sc->curSnap.point = end;

    // An end point on a face: the bold end point text, then the plain face
    // text 10 pixels per character further right.
    sc->curSnap.kind = SK_EndPoint;
    sc->curSnap.onFace = 1;
    checkHints(
        [&](SnapViewExpected& e) {
            e.marker(end, 5);
            e.text(end, "endpoint", true);
            e.text(end, "on face", false, 10 * 8);
        },
        "end point on a face");

    // A face snap: the cross and the face text once.
    sc->curSnap.kind = SK_OnFace;
    checkHints(
        [&](SnapViewExpected& e) {
            e.marker(end, 5);
            e.text(end, "on face", false);
        },
        "face snap");

    // No snap kind, but on a face (the face search sets the kind after the
    // drawing): the face text alone at the first text's place.
    sc->curSnap.kind = SK_None;
    checkHints([&](SnapViewExpected& e) { e.text(end, "on face", false); }, "only on a face");
}

TEST_F(SnapViewHintsTest, AnAngleAlignmentShowsItsLineDiamondAndTexts)
{
    const Pt3D anchor(30, 20, 0), aligned(30, 60, 0);
    struct Case {
        double angle;
        const char* text;
    } cases[] = {{90, "align 90"}, {-90, "align 90"}, {0, "align 0"}, {75, "align  75"}, {45, "align 45"},
                 {-45, "align -45"}, {210, "align 30"}, {-60, "align -60"}};
    for (const Case& c : cases) {
        snapTo(aligned, SK_XYZAlign);
        sc->alignData.segCount = 0;
        ASSERT_EQ(sc->AddAlignSegment(anchor, aligned, SK_AlignAngle, c.angle), 1);
        checkHints(
            [&](SnapViewExpected& e) {
                e.marker(aligned, 8);
                e.line(anchor, aligned);
                e.marker(anchor, 8);
                e.text(anchor, c.text, false);
                e.text(aligned, "on curve", false);
            },
            c.text);
    }
}

TEST_F(SnapViewHintsTest, AVerticalAlignmentLineCrossesTheWholeView)
{
    const Pt3D anchor(30, 20, 0), aligned(30, 60, 0);
    sc->AddAlignSegment(anchor, aligned, SK_AlignAngle, 90);
    sc->Draw(1);
    short x = 0, y = 0;
    pixelOf(anchor, &x, &y);
    const std::vector<uint8_t> m = mask();
    const int width = osWindow()->overlay()->width();
    const ViewData& d = curDrawView->data;
    int top = 0, bottom = 0;
    for (int row = d.sMinY; row < d.sMinY + 10; ++row) top += m[size_t(row) * width + x] != 0 ? 1 : 0;
    for (int row = d.sMaxY - 10; row < d.sMaxY; ++row) bottom += m[size_t(row) * width + x] != 0 ? 1 : 0;
    EXPECT_GT(top, 0);
    EXPECT_GT(bottom, 0);
    sc->Draw(0);
    EXPECT_EQ(mask(), beforeMask);
}

TEST_F(SnapViewHintsTest, TwoCrossingAlignmentsShowTheIntersectionTextAlone)
{
    const Pt3D a(20, 40, 0), b(50, 15, 0), crossing(50, 40, 0);
    snapTo(crossing, SK_XYZAlign);
    sc->AddAlignSegment(a, crossing, SK_AlignAngle, 0);
    sc->AddAlignSegment(b, crossing, SK_AlignAngle, 90);
    sc->alignData.crossing = 1;
    checkHints(
        [&](SnapViewExpected& e) {
            e.marker(crossing, 8);
            e.line(a, crossing);
            e.marker(a, 8);
            e.text(a, "align 0", false);
            e.line(b, crossing);
            e.marker(b, 8);
            e.text(b, "align 90", false);
            e.text(crossing, "intersection", true);
        },
        "crossing");
    EXPECT_EQ(sc->eraseCrossing, 0);
}

TEST_F(SnapViewHintsTest, NothingIsDrawnForAPointLineOrAMarkerOutsideTheView)
{
    SC_DrawAlignment(Pt3D(20, 20, 0), Pt3D(20, 20, 5), 1, 2); // seen end-on in the top view
    EXPECT_EQ(mask(), beforeMask);
    DrawPtPattern(Pt3D(-500, 20, 0), SK_EndPoint);
    EXPECT_EQ(mask(), beforeMask);
    // An end point outside the view: only its text reaches the window, and
    // the erase takes exactly that away again.
    sc->curSnap.point = Pt3D(-500, 20, 0);
    sc->curSnap.kind = SK_EndPoint;
    sc->curSnap.winX = 0;
    sc->Draw(1);
    sc->Draw(0);
    EXPECT_EQ(mask(), beforeMask);
}

TEST_F(SnapViewHintsTest, InitCursorModesEraseRedrawAndReset)
{
    const Pt3D end(90, 10, 0), centre(60, 45, 0);
    auto snapToEnd = [&] {
        snapTo(end, SK_EndPoint);
        sc->AddAlignSegment(Pt3D(20, 10, 0), end, SK_AlignAngle, 0);
    };
    snapToEnd();
    sc->Draw(1);
    const std::vector<uint8_t> hints = mask();

    // 11 erases and keeps the state.
    sc->InitCursor(11);
    EXPECT_EQ(mask(), beforeMask);
    EXPECT_EQ(sc->alignData.segCount, 1);

    // 10 after a repaint: the frame cleared the overlay, the hints and the
    // circle-centre markers come back.
    sc->Draw(1);
    ASSERT_EQ(sc->AddCircleWakeUps(centre), 1);
    repaint();
    EXPECT_EQ(setPixels(mask()), 0);
    sc->InitCursor(10);
    SnapViewExpected e{this};
    e.marker(centre, 2);
    EXPECT_TRUE(mask() == hints) << "the hints and the circle marker were not drawn again";
    e.marker(centre, 2);

    // 1 erases everything (circle markers too) and resets the gesture.
    sc->AddWakeUpPoint(Pt3D(1, 2, 0), nullptr);
    sc->inputCount = 3;
    sc->InitCursor(1);
    EXPECT_EQ(mask(), beforeMask);
    EXPECT_EQ(sc->wakeUpCount, 0);
    EXPECT_EQ(sc->circleCount, 0);
    EXPECT_EQ(sc->inputCount, 0);
    EXPECT_EQ(sc->alignData.segCount, 0);
    EXPECT_EQ(sc->prevSnap.winX, -1);
    EXPECT_EQ(sc->curSnap.winX, -1);

    // 2 resets without drawing anything: the caller repaints.
    snapToEnd();
    sc->Draw(1);
    sc->AddCircleWakeUps(centre);
    const std::vector<uint8_t> left = mask();
    sc->InitCursor(2);
    EXPECT_EQ(mask(), left);
    EXPECT_EQ(sc->circleCount, 0);
    EXPECT_EQ(sc->eraseAlign.segCount, 0);
    repaint();
    sc->InitCursor(10);
    EXPECT_EQ(setPixels(mask()), 0) << "nothing was left to draw after the reset";
}

TEST_F(SnapViewHintsTest, SegmentsClearedBeforeARepaintAreNotErasedAfterIt)
{
    // The preferences copy their alignment record over the engine's, which
    // clears the segments; a repaint then draws the hints again. The erase
    // after it must not draw the old segments back.
    const Pt3D end(90, 10, 0);
    snapTo(end, SK_EndPoint);
    sc->AddAlignSegment(Pt3D(20, 10, 0), end, SK_AlignAngle, 0);
    sc->alignData.crossing = 1;
    sc->Draw(1);
    sc->alignData = AlignData();
    repaint();
    sc->InitCursor(10);
    sc->Draw(0);
    EXPECT_EQ(mask(), beforeMask);
    EXPECT_TRUE(shown() == before);
}

TEST_F(SnapViewHintsTest, WithoutACurrentWindowNothingIsDrawnOrRecorded)
{
    const Pt3D end(90, 10, 0);
    snapTo(end, SK_EndPoint);
    sc->AddAlignSegment(Pt3D(20, 10, 0), end, SK_AlignAngle, 0);
    const short id = globals->curWindowId;
    globals->curWindowId = -1;
    sc->Draw(1);
    sc->DrawOneMessage(end, SK_Center);
    EXPECT_EQ(sc->prevSnap.winX, -1);
    EXPECT_EQ(sc->eraseAlign.segCount, 0);
    globals->curWindowId = id;
    EXPECT_EQ(mask(), beforeMask);
    // Nothing recorded: the next erase draws nothing.
    sc->Draw(0);
    EXPECT_EQ(mask(), beforeMask);
    // DrawOneMessage shows one text in the current window.
    sc->DrawOneMessage(end, SK_Center);
    SnapViewExpected e{this};
    e.text(end, "center", true);
    EXPECT_EQ(mask(), beforeMask);
}

// Every kind's text from the shipped strings file, with its weight.
TEST_F(SnapViewHintsTest, HintTextsComeFromTheShippedStringsFile)
{
    const struct {
        short kind;
        double angle;
        unsigned id;
        bool bold;
    } rows[] = {{1, 0, 3122, true},   {2, 0, 3124, true},   {3, 0, 3129, false},  {4, 0, 3121, true},
                {5, 0, 3130, false},  {6, 0, 3120, true},   {13, 0, 3120, true},  {7, 0, 3128, true},
                {8, 0, 3123, true},   {9, 0, 3126, true},   {10, 0, 3125, true},  {11, 0, 3132, false},
                {124, 0, 3132, false}, {12, 0, 3133, false}, {125, 0, 3133, false}, {14, 0, 3127, true},
                {19, 0, 3119, true},  {20, 0, 3131, false}, {123, 0, 3142, false}, {126, 180, 3134, false},
                {126, 30, 3135, false}, {126, 330, 3136, false}, {126, -30, 3136, false},
                {126, 225, 3137, false}, {126, 135, 3138, false}, {126, 315, 3138, false},
                {126, 240, 3139, false}, {126, 120, 3140, false}, {126, -90, 3141, false}};
    for (const auto& r : rows) {
        const SnapHintText t = SNAP_HintText(r.kind, r.angle);
        EXPECT_EQ(t.stringId, r.id) << r.kind << " at " << r.angle;
        EXPECT_EQ(t.bold, r.bold) << r.kind;
        EXPECT_FALSE(t.text.empty()) << r.id << " has no text in the shipped file";
        EXPECT_EQ(t.text, ISTR_Text(r.id));
    }
    for (short kind : {0, 15, 16, 17, 18, 21, 122, 127, 300}) {
        EXPECT_EQ(SNAP_HintText(kind, 0).stringId, 0u) << kind;
        EXPECT_TRUE(SNAP_HintText(kind, 0).text.empty()) << kind;
    }
    EXPECT_EQ(SNAP_HintText(126, 75).text, "align  75");
    EXPECT_EQ(SNAP_HintText(126, 1000).text, "align 1000");
}

} // namespace
} // namespace snapview_testing
