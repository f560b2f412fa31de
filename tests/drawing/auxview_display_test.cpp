// Drawing views drawn on the sheet: what a draw outputs (recorded in order),
// the scale labels, the frame drawn twice with the exclusive-or pen in a
// port of its own, and the state a failed draw leaves.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <algorithm>
#include <cstring>

#include "base/globals.h"
#include "base/prefs.h"
#include "drawing_fixture.h"
#include "entities/core/line_patterns.h"
#include "entities/core/links.h"
#include "host/port.h"
#include "platform/draw_hooks.h"

namespace {

using drawing_testing::DrawingTest;
using drawing_testing::TestEntity;

// Everything a draw puts out, as words in order.
std::vector<std::string>* gOut = nullptr;
void note(const std::string& s) { gOut->push_back(s); }

class RecordedEntity : public TestEntity {
public:
    explicit RecordedEntity(bool fails = false, EntType type = ENT_LINE, const char* word = "content")
        : TestEntity(type), m_fails(fails), m_word(word)
    {
    }
    void Draw(short) override
    {
        if (m_fails) throw std::runtime_error("child failed");
        note(m_word);
    }

private:
    bool m_fails;
    const char* m_word;
};

class DisplayTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        gOut = &out;
        AuxViewDrawCalls& d = AUXVIEW_DrawCalls();
        d.winClip = [](short, short, short, short) {};
        d.penMode = [](short mode, short, short) { note("pen " + std::to_string(mode)); };
        d.setColor = [](short i) { note("colour " + std::to_string(i)); };
        d.setRGBColor = [](const RGB8& c) {
            note(c == PREFS_SelectColor() ? "highlight" : "rgb");
        };
        d.line = [](short, short, short, short) { note("frame"); };
        d.box = [](short, short, short, short) { note("box"); };
        d.rect = [](short, short, short, short, short, short) { note("border"); };
        d.poly = [](short, long, const short*, const short*, short) { note("handle"); };
        d.text = [](short, short, const char* s) { note(std::string("text ") + s); };
        d.textWidth = [](const char* s) -> short { return short(6 * std::strlen(s)); };
        d.font = [](short, short, short) {};
        ENT_Hooks().drawLine = [](long n, Pt3D*, kxLineFont*, short) { note("outline " + std::to_string(n)); };
        ENT_Hooks().drawEnds = [](EntData*, short) { note("marks"); };
        globals->curWindowId = -1;
        globals->printing = 1;
    }
    void TearDown() override
    {
        gOut = nullptr;
        DrawingTest::TearDown();
    }
    bool saw(const std::string& word) const { return std::find(out.begin(), out.end(), word) != out.end(); }
    long first(const std::string& word) const
    {
        auto it = std::find(out.begin(), out.end(), word);
        return it == out.end() ? -1 : long(it - out.begin());
    }
    long last(const std::string& word) const
    {
        auto it = std::find(out.rbegin(), out.rend(), word);
        return it == out.rend() ? -1 : long(out.rend() - it - 1);
    }
    AuxViewClass* shown(double left, double top, double right, double bottom)
    {
        auto* v = frame(left, top, right, bottom);
        v->showFrame = 1;
        v->drawName = 1;
        v->drawScale = 1;
        v->SetName("A");
        auto* child = new RecordedEntity();
        list.Insert(child);
        LINK_AddPCLink(v, child, LINK_AUXVIEW_CHILD, 0, 1);
        return v;
    }

    std::vector<std::string> out;
};

TEST_F(DisplayTest, WhatAViewDrawsDependsOnWhereItLiesAndItsMode)
{
    const struct {
        const char* what;
        Pt3D normal;
        double shift;
        short renderMode;
        bool content, frame, labels, outline;
    } cases[] = {
        {"plain", {0, 0, 1}, 0, 7, true, true, true, false},
        {"frame outside the window", {0, 0, 1}, 5000, 7, false, false, false, false},
        {"frame left of the window", {0, 0, 1}, -5000, 7, false, false, false, false},
        {"tilted", {0, 1, 0}, 0, 7, false, false, false, true},
        {"mode 0", {0, 0, 1}, 0, 0, false, true, true, false},
    };
    for (const auto& c : cases) {
        out.clear();
        list.FreeList(1);
        AuxViewClass* v = shown(100 + c.shift, 300, 200 + c.shift, 200);
        v->sheetNormal = c.normal;
        v->renderMode = c.renderMode;
        v->m_flags.SetSelected(1);
        v->Draw(31);
        EXPECT_EQ(saw("content"), c.content) << c.what;
        EXPECT_EQ(saw("frame"), c.frame) << c.what;
        EXPECT_EQ(saw("text A"), c.labels) << c.what;
        EXPECT_EQ(saw("outline 5"), c.outline) << c.what;
        EXPECT_EQ(saw("marks"), true) << c.what << ": a selected view always shows its marks";
    }
}

TEST_F(DisplayTest, ASelectedViewDrawsItsContentAndThenItsHighlight)
{
    AuxViewClass* v = shown(100, 300, 200, 200);
    v->m_flags.SetSelected(1);
    v->Draw(1);
    ASSERT_TRUE(saw("content")) << "selecting a view never hides its content";
    ASSERT_TRUE(saw("highlight"));
    EXPECT_LT(first("content"), first("highlight"));
    EXPECT_LT(last("content"), first("marks"));
    out.clear();
    v->m_flags.SetSelected(0);
    v->Draw(1);
    EXPECT_TRUE(saw("content"));
    EXPECT_FALSE(saw("highlight"));
    EXPECT_FALSE(saw("marks"));
}

TEST_F(DisplayTest, TheScaleLabelPrintsPlainDecimals)
{
    const struct {
        double scale;
        const char* label;
    } cases[] = {{0.5, "(1:2)"},     {2, "(2:1)"},        {1, "(1:1)"},      {100, "(100:1)"},
                 {0.01, "(1:100)"},  {12.5, "(12.5:1)"}, {0.4, "(1:2.5)"},  {0, "(1:1)"}};
    for (const auto& c : cases) {
        char label[64];
        AUXVIEW_ScaleLabel(c.scale, label, sizeof label);
        EXPECT_STREQ(label, c.label) << c.scale;
    }
    AuxViewClass* v = shown(100, 300, 200, 200);
    v->Scale(0.5);
    v->Draw(1);
    EXPECT_TRUE(saw("text (1:2)"));
    EXPECT_LT(first("text A"), first("text (1:2)")) << "the scale label follows the name";
}

TEST_F(DisplayTest, TheBorderIsLeftOutOnceAfterAShadedImage)
{
    AuxViewClass* v = shown(100, 300, 200, 200);
    v->drawBorder = 1;
    v->drawGuard = 1;
    v->Draw(31);
    EXPECT_FALSE(saw("border"));
    out.clear();
    v->Draw(31);
    EXPECT_TRUE(saw("border"));
}

TEST_F(DisplayTest, DrawingAllViewsTakesEachPassMode)
{
    AuxViewClass* v = shown(100, 300, 200, 200);
    v->shadeMode = 0;
    v->lineMode = 20;
    AUXVIEW_DrawAll(31);
    EXPECT_EQ(v->renderMode, 20);
    EXPECT_TRUE(saw("content"));
    EXPECT_EQ(globals->auxViewsDrawn, 1);
    AUXVIEW_DrawAll(30);
    EXPECT_EQ(v->renderMode, 0);
}

// The window is a sheet while it shows a drawing view, and one with shaded
// content while one of the views it shows is shaded; a hidden view counts
// for nothing.
TEST_F(DisplayTest, TheSheetTellsWhetherItShowsViewsAndWhetherOneIsShaded)
{
    EXPECT_EQ(AUXVIEW_SheetViews(), 0);
    AuxViewClass* lines = shown(100, 300, 200, 200);
    lines->shadeMode = 0;
    EXPECT_EQ(AUXVIEW_SheetViews(), 1);
    AuxViewClass* shaded = shown(300, 300, 400, 200);
    shaded->shadeMode = 5;
    EXPECT_EQ(AUXVIEW_SheetViews(), 2);
    shaded->m_flags.shown = 0;
    EXPECT_EQ(AUXVIEW_SheetViews(), 1);
    lines->m_flags.deleted = 1;
    EXPECT_EQ(AUXVIEW_SheetViews(), 0);
}

// The line pass of a shaded view draws its curves and leaves its body
// copies to the shading: drawn there, every edge of theirs, the hidden ones
// too, would lie over the shaded faces. A view without shading draws them.
TEST_F(DisplayTest, TheLinePassOfAShadedViewLeavesItsBodiesToTheShading)
{
    const struct {
        short shadeMode;
        bool bodies;
    } cases[] = {{5, false}, {2, false}, {6, false}, {17, false}, {0, true}};
    for (const auto& c : cases) {
        out.clear();
        list.FreeList(1);
        AuxViewClass* v = shown(100, 300, 200, 200);
        for (EntType type : {ENT_SOLID, ENT_FREEFORM_SURFACE}) {
            auto* body = new RecordedEntity(false, type, "body");
            list.Insert(body);
            LINK_AddPCLink(v, body, LINK_AUXVIEW_CHILD, 0, 1);
        }
        v->shadeMode = c.shadeMode;
        v->lineMode = 7;
        AUXVIEW_DrawAll(31);
        EXPECT_TRUE(saw("content")) << "shade mode " << c.shadeMode << ": the curves";
        EXPECT_EQ(std::count(out.begin(), out.end(), "body"), c.bodies ? 2 : 0) << "shade mode " << c.shadeMode;
    }
}

TEST_F(DisplayTest, AFailedChildLeavesTheViewsTheViewBeingEditedAndTheDocumentList)
{
    for (short shaded : {0, 1}) {
        list.FreeList(1);
        AuxViewClass* v = frame(100, 300, 200, 200);
        auto* bad = new RecordedEntity(true);
        list.Insert(bad);
        LINK_AddPCLink(v, bad, LINK_AUXVIEW_CHILD, 0, 1);
        bad->m_flags.owningViewId = v->m_flags.id;
        v->renderMode = shaded ? 2 : 7;
        v->shadeMode = shaded ? 2 : 0;
        AuxViewClass* other = frame(300, 300, 400, 200);
        AUXVIEW_SetActive(other);
        EXPECT_THROW(v->Draw(1), std::runtime_error);
        EXPECT_EQ(curview, &sheet) << int(shaded);
        EXPECT_EQ(ENT_State().activeAuxView, other) << int(shaded);
        EXPECT_EQ(thelist, &list) << int(shaded);
        EXPECT_EQ(bad->m_flags.owningViewId, v->m_flags.id) << "the content gets its view back";
        AUXVIEW_SetActive(nullptr);
    }
}

// The frame and its handles drawn twice with the exclusive-or pen into a
// drawing window's port: the mask is clear and the image as before.
TEST_F(DrawingTest, TheActiveFrameDrawnTwiceWithTheExclusiveOrPenLeavesTheImage)
{
    globals->printing = 0;
    auto port = host::Port::create(400, 400);
    port->enableInvertMask();
    DRAW_SetCurrentPort(port.get());
    // The frame's window rectangle is (100, 100) to (200, 150).
    AuxViewClass* v = frame(100, 900, 200, 850);
    v->active = 1;
    const std::vector<uint8_t> before = port->rgbaPixels();
    AUXVIEW_DrawFrame(v, 2, 1, 0);
    const std::vector<uint8_t> mask = port->invertMask();
    EXPECT_NE(std::count(mask.begin(), mask.end(), 0), long(mask.size())) << "the frame went to the mask";
    AUXVIEW_DrawFrame(v, 2, 1, 0);
    const std::vector<uint8_t> after = port->invertMask();
    EXPECT_EQ(std::count(after.begin(), after.end(), 0), long(after.size()));
    EXPECT_EQ(port->rgbaPixels(), before);
    DRAW_SetCurrentPort(nullptr);
}

}  // namespace

namespace {

// The shaded display of a view draws its bodies and the visible curves of
// its line pass, never the hidden ones: the shading hides what lies behind
// the bodies, and the 3-D pass has no dashes. Printed, the view keeps them.
TEST_F(DisplayTest, TheShadedDisplayLeavesTheLinePassHiddenEdgesHidden)
{
    LFM_InitTable();
    ASSERT_GE(LFM_Hidden_ID, 0);
    AuxViewClass* v = frame(100, 300, 200, 200);
    std::vector<EntData*> made;
    for (bool hidden : {false, true}) {
        auto* curve = new RecordedEntity();
        curve->m_flags.SetBitFlag(FLAG_DrawingViewCurve);
        if (hidden) curve->m_flags.pen.SetLineStyle(static_cast<unsigned char>(LFM_Hidden_ID));
        list.Insert(curve);
        LINK_AddPCLink(v, curve, LINK_AUXVIEW_CHILD, 0, 1);
        made.push_back(curve);
    }
    v->shadeMode = 5;
    const std::vector<EntData*> shown = AUXVIEW_ShadedContent(v, false);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), made[0]), 1) << "the visible edge";
    EXPECT_EQ(std::count(shown.begin(), shown.end(), made[1]), 0) << "the hidden edge stays hidden";
    const std::vector<EntData*> printed = AUXVIEW_ShadedContent(v, true);
    EXPECT_EQ(printed.size(), 2u);
}

}  // namespace

namespace {
// The clips a draw sets, as words among the rest.
void noteClip(short x1, short y1, short x2, short y2)
{
    note("clip " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " + std::to_string(y2));
}

// A dimension placed in a view: it notes whether the view it is drawn
// through reaches the page's far corner, and where the view's point (1, 2)
// lands in the window.
class PlacedDimension : public TestEntity {
public:
    PlacedDimension() : TestEntity(ENT_DIMENSION) {}
    void Draw(short) override
    {
        note("placed");
        const ViewData& page = curDrawView->data;
        double vx = 0, vy = 0, vz = 0;
        curview->WinToView(double(page.sMaxX), double(page.sMinY), &vx, &vy, &vz);
        const ViewData& d = curview->data;
        reaches = vx <= d.viewMax.x + 1e-9 && vy <= d.viewMax.y + 1e-9;
        curview->ViewToWin(1.0, 2.0, 0.0, &at.first, &at.second);
    }
    bool reaches = false;
    std::pair<double, double> at;
};
} // namespace

// What the view makes is cut by its frame; a dimension placed in the view
// while it was open is drawn over the page's (the window's) whole area, the
// view's mapping unchanged, so that its text and leader outside the frame
// show; the frame's clip and the view's box (which the frame's clip is
// read from after the draw) come back after it.
TEST_F(DisplayTest, ADimensionPlacedInAViewIsNotCutByTheViewsFrame)
{
    AUXVIEW_DrawCalls().winClip = noteClip;
    AuxViewClass* v = shown(100, 300, 200, 200);
    auto* placed = new PlacedDimension();
    list.Insert(placed);
    LINK_AddPCLink(v, placed, LINK_AUXVIEW_VIEWDEPEND, 0, 1);
    v->shadeMode = 0;
    v->lineMode = 7;
    AUXVIEW_DrawAll(31);
    const long content = first("content"), dimension = first("placed");
    ASSERT_GE(content, 0);
    ASSERT_GE(dimension, 0);
    const auto clipBefore = [&](long at) {
        for (long i = at; i >= 0; --i)
            if (out[size_t(i)].rfind("clip ", 0) == 0) return out[size_t(i)];
        return std::string();
    };
    const ViewData& d = v->view->data;
    const std::string frameClip = clipBefore(content);
    EXPECT_EQ(frameClip, "clip " + std::to_string(std::max<int>(d.sMinX, 1)) + " " + std::to_string(std::max<int>(d.sMinY, 0)) +
                             " " + std::to_string(d.sMaxX) + " " + std::to_string(d.sMaxY))
        << "the view's curves are cut by its frame";
    const ViewData& page = curDrawView->data;
    EXPECT_EQ(clipBefore(dimension), "clip " + std::to_string(page.sMinX) + " " + std::to_string(page.sMinY) + " " +
                                         std::to_string(page.sMaxX) + " " + std::to_string(page.sMaxY))
        << "the placed dimension is cut by the page alone";
    EXPECT_EQ(clipBefore(long(out.size()) - 1), frameClip) << "the frame's clip comes back";
    EXPECT_TRUE(placed->reaches) << "the view's box reaches over the page while the dimension is drawn";
    double wx = 0, wy = 0;
    v->view->ViewToWin(1.0, 2.0, 0.0, &wx, &wy);
    EXPECT_NEAR(placed->at.first, wx, 1e-9) << "the view maps as ever";
    EXPECT_NEAR(placed->at.second, wy, 1e-9);
}
