#include "ui/owner_draw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/control_utilities.h"
#include "host/port.h"
#include "platform/draw_hooks.h"
#include "platform/platform_hooks.h"
#include "ui/controls_fixture.h"

using namespace kestro_test;

namespace {

// A drawn area with a canvas of a given size, a text to edit and a record
// of what was applied; it paints its client area in one colour.
class TreeODCanvas : public qozOwnerDrawControl {
public:
    TreeODCanvas(qozDialog* dialog, unsigned id, const qozRect& bounds, int canvasWidth, int canvasHeight)
        : qozOwnerDrawControl(dialog, id, 0, "", bounds), width(canvasWidth), height(canvasHeight)
    {
    }
    bool _QryCanvasInfo(qozODCanvasInfo& info) override
    {
        info.width = width;
        info.height = height;
        info.vStep = 10;
        info.hStep = 10;
        return true;
    }
    bool _ipeGetBounds(qozRect& r) override
    {
        GetClientBounds(r);
        r.bottom = static_cast<short>(r.top + 22);
        r.right = static_cast<short>(r.left + 120);
        return true;
    }
    const char* _ipeGetText(char* buffer, short size) override
    {
        std::snprintf(buffer, size_t(size), "%s", text.c_str());
        return buffer;
    }
    bool _ipeSetText(char* typed) override
    {
        applied.push_back(typed);
        text = typed;
        return true;
    }
    void _OnPaint(qozDialog*, qozEventOwnerDraw& event) override
    {
        ++paints;
        host::Port* port = DRAW_CurrentPort();
        port->setForeColor({200 * 257, 30 * 257, 30 * 257});
        port->paintRect({event.rect.left, event.rect.top, event.rect.right + 1, event.rect.bottom + 1});
        event.SetHandled();
    }
    int width, height;
    std::string text = "Layer 1";
    std::vector<std::string> applied;
    int paints = 0;
};

class TreeOwnerDrawTest : public ControlsTest {
protected:
    TreeODCanvas* canvas(unsigned policy = 0, unsigned id = 101, qozRect bounds = {20, 20, 319, 219})
    {
        auto* c = add(new TreeODCanvas(dialog.get(), id, bounds, 280, 500));
        *c->GUIFlags() |= policy;
        c->UpdateScrollBars(1);
        return c;
    }
    static unsigned short rawMax(qozSliderControl* bar)
    {
        unsigned short lo = 0, hi = 0;
        bar->GetMinMax(lo, hi);
        return hi;
    }
    // Time passes, then the next event fetch fires the due timers.
    void ticks(unsigned n)
    {
        clock.advanceTicks(n);
        pumpOnce();
    }
    void key(qozControl* target, char code)
    {
        qozEvent e(EVT_KEYDOWN, EVTGRP_MOUSEKEY);
        e.key = code;
        e.source = target->GetSysObj();
        dialog->SysDispatchEvent(dialog.get(), target->GetId(), e);
    }
    void focusLost(qozControl* target)
    {
        qozEventEdit e(EVT_EDIT_KILLFOCUS);
        e.source = target->GetSysObj();
        dialog->SysDispatchEvent(dialog.get(), target->GetId(), e);
    }
};

TEST_F(TreeOwnerDrawTest, ScrollBarsFollowTheCanvasAndThePolicy)
{
    struct Case {
        unsigned policy;
        bool hShown;
        int vMax;
    };
    // A 300 x 200 area over a 280 x 500 canvas: 284 pixels are left beside
    // the vertical bar, so there is nothing to scroll sideways. Without the
    // policy bit the horizontal bar still shows (disabled), and the view is
    // 184 high; with it the view keeps its 200 pixels.
    for (const Case& c : {Case{0, true, 316}, Case{OD_HBAR_WHEN_NEEDED, false, 300}}) {
        SCOPED_TRACE(c.policy);
        dialog = std::make_unique<TestDialog>(0, "Controls", "Controls", qozRect{100, 100, 499, 399});
        TreeODCanvas* area = canvas(c.policy);
        show();
        unsigned flags = *area->GUIFlags();
        EXPECT_TRUE(flags & OD_VSCROLL_NEEDED);
        EXPECT_FALSE(flags & OD_HSCROLL_NEEDED);
        ASSERT_NE(area->VScrollBar(), nullptr);
        EXPECT_TRUE(area->VScrollBar()->IsVisible());
        EXPECT_TRUE(SYS_ControlRecord(area->VScrollBar()->GetSysObj())->control->enabled);
        EXPECT_EQ(area->VScrollBar()->GetScrollMax(), c.vMax);
        EXPECT_EQ(rawMax(area->VScrollBar()), c.vMax);
        if (c.hShown) {
            ASSERT_NE(area->HScrollBar(), nullptr);
            EXPECT_TRUE(area->HScrollBar()->IsVisible());
            EXPECT_FALSE(SYS_ControlRecord(area->HScrollBar()->GetSysObj())->control->enabled);
        } else {
            EXPECT_TRUE(area->HScrollBar() == nullptr || !area->HScrollBar()->IsVisible());
        }
        // The full area is reported; the platform control is the view.
        qozRect full, view;
        ASSERT_TRUE(area->GetBounds(full, 1));
        EXPECT_EQ(full.right - full.left + 1, 300);
        EXPECT_EQ(full.bottom - full.top + 1, 200);
        SYS_GetBounds(area->GetSysObj(), view, 1);
        EXPECT_EQ(view.right, 319 - 16);
        EXPECT_EQ(view.bottom, c.hShown ? 219 - 16 : 219);
        // The paint fills the client area and leaves the bar's strip alone.
        qozRect client;
        ASSERT_TRUE(area->GetClientBounds(client));
        EXPECT_GT(area->paints, 0);
        EXPECT_EQ(pixel(*dialog, client.left + 5, client.top + 5), 0xC81E1Eu);
        EXPECT_NE(pixel(*dialog, 319 - 8, 60), 0xC81E1Eu);
    }
}

TEST_F(TreeOwnerDrawTest, ScrollPositionsAreClampedToTheBarAndReturnThePrevious)
{
    TreeODCanvas* area = canvas(OD_HBAR_WHEN_NEEDED);
    show();
    EXPECT_EQ(area->SetVScroll(1000), 0);
    EXPECT_EQ(area->GetVScroll(), 300);
    EXPECT_EQ(area->SetVScroll(-5), 300);
    EXPECT_EQ(area->GetVScroll(), 0);
    // No horizontal bar: the position stays.
    EXPECT_EQ(area->SetHScroll(40), 0);
    EXPECT_EQ(area->GetHScroll(), 0);
}

TEST_F(TreeOwnerDrawTest, ACanvasBeyondTheBarsNativeRangeScrollsToItsEnd)
{
    auto* area = add(new TreeODCanvas(dialog.get(), 101, {20, 20, 319, 219}, 200, 2300000));
    *area->GUIFlags() |= OD_HBAR_WHEN_NEEDED;
    area->UpdateScrollBars(1);
    show();
    int end = 20 + 2300000 - 219 - 1;
    ASSERT_NE(area->VScrollBar(), nullptr);
    EXPECT_EQ(area->VScrollBar()->GetScrollMax(), end);
    area->SetVScroll(end + 50);
    EXPECT_EQ(area->GetVScroll(), end);
    // The bar's own events come back scaled to the canvas.
    qozEventSlider moved(EVT_SLIDER_VALCHANGE);
    moved.rawPosition = 65535 / 2;
    moved.source = area->VScrollBar()->GetSysObj();
    dialog->SysDispatchEvent(dialog.get(), area->VScrollBar()->GetId(), moved);
    EXPECT_NEAR(area->GetVScroll(), end / 2, end / 60000 + 1);
}

TEST_F(TreeOwnerDrawTest, InPlaceEditOpensAfterTheDelayAndEndsByEachWay)
{
    enum End { Escape, Return, FocusLost, Resize };
    struct Case {
        End how;
        bool applied;
    };
    for (const Case& c : {Case{Escape, false}, Case{Return, true}, Case{FocusLost, true}, Case{Resize, true}}) {
        SCOPED_TRACE(int(c.how));
        dialog = std::make_unique<TestDialog>(0, "Controls", "Controls", qozRect{100, 100, 499, 399});
        TreeODCanvas* area = canvas(OD_HBAR_WHEN_NEEDED);
        show();
        dialog->SetAllowCollapse(1);
        ASSERT_TRUE(area->BeginInPlaceEdit(1));
        qozEditControl* field = area->GetInPlaceEditCtrl();
        ASSERT_NE(field, nullptr);
        ticks(11);
        EXPECT_FALSE(area->InPlaceEditIsActive());
        EXPECT_FALSE(field->IsVisible());
        ticks(1);
        ASSERT_TRUE(area->InPlaceEditIsActive());
        EXPECT_TRUE(field->IsVisible());
        char shown[64] = {};
        field->GetText(shown, sizeof shown);
        EXPECT_STREQ(shown, "Layer 1");
        EXPECT_EQ(dialog->GetAllowCollapse(), 0) << "the dialog stays open while the user types";

        field->SetText("Walls");
        switch (c.how) {
        case Escape: key(field, 5); break;
        case Return: key(field, 7); break;
        case FocusLost: focusLost(field); break;
        case Resize: area->SetSize({280, 180}); break;
        }
        EXPECT_FALSE(area->InPlaceEditIsActive());
        EXPECT_FALSE(field->IsVisible());
        EXPECT_EQ(dialog->GetAllowCollapse(), 1);
        EXPECT_EQ(area->applied, c.applied ? std::vector<std::string>{"Walls"} : std::vector<std::string>{});
        EXPECT_EQ(area->text, c.applied ? "Walls" : "Layer 1");
    }
}

// A played journal's events come without pauses: the delayed editor opens
// at once, so the keys that follow reach it.
TEST_F(TreeOwnerDrawTest, WhileAJournalPlaysTheDelayedEditorOpensAtOnce)
{
    TreeODCanvas* area = canvas(OD_HBAR_WHEN_NEEDED);
    show();
    PLATFORM_Hooks().journalPlaying = [] { return true; };
    ASSERT_TRUE(area->BeginInPlaceEdit(1));
    EXPECT_TRUE(area->InPlaceEditIsActive());
    PLATFORM_Hooks().journalPlaying = nullptr;
}

TEST_F(TreeOwnerDrawTest, TypedEscapeKeepsTheOldTextAndTypedReturnTheNew)
{
    struct Case {
        unsigned char key;
        bool applied;
    };
    for (const Case& c : {Case{27, false}, Case{13, true}}) {
        SCOPED_TRACE(int(c.key));
        dialog = std::make_unique<TestDialog>(0, "Controls", "Controls", qozRect{100, 100, 499, 399});
        TreeODCanvas* area = canvas(OD_HBAR_WHEN_NEEDED);
        show();
        ASSERT_TRUE(area->BeginInPlaceEdit(0));
        qozPoint p = onScreen(area->GetInPlaceEditCtrl()->GetSysObj(), {5, 5});
        for (unsigned char ch : {(unsigned char)'X', c.key})
            events().post(event(host::kKeyDown, p.x, p.y, ch));
        drain();
        EXPECT_FALSE(area->InPlaceEditIsActive());
        EXPECT_EQ(area->applied.empty(), !c.applied);
    }
}

TEST_F(TreeOwnerDrawTest, ASecondBeginWhileEditingIsRefused)
{
    TreeODCanvas* area = canvas(OD_HBAR_WHEN_NEEDED);
    show();
    ASSERT_TRUE(area->BeginInPlaceEdit(0));
    EXPECT_FALSE(area->BeginInPlaceEdit(0));
    EXPECT_TRUE(area->EndInPlaceEdit(1));
    EXPECT_FALSE(area->EndInPlaceEdit(1)) << "nothing left to end";
}

TEST_F(TreeOwnerDrawTest, TwoDrawnAreasOfOneDialogEachHearTheirOwnBarsAndField)
{
    TreeODCanvas* a = canvas(OD_HBAR_WHEN_NEEDED, 101, {20, 20, 189, 219});
    TreeODCanvas* b = canvas(OD_HBAR_WHEN_NEEDED, 102, {200, 20, 369, 219});
    show();
    ASSERT_TRUE(a->VScrollBar() && b->VScrollBar());
    ASSERT_TRUE(a->BeginInPlaceEdit(0));
    std::vector<unsigned> ids;
    for (qozControl* c : {static_cast<qozControl*>(a), static_cast<qozControl*>(b),
                          static_cast<qozControl*>(a->VScrollBar()), static_cast<qozControl*>(b->VScrollBar()),
                          static_cast<qozControl*>(a->GetInPlaceEditCtrl())})
        ids.push_back(c->GetId());
    for (size_t i = 0; i < ids.size(); ++i)
        for (size_t j = i + 1; j < ids.size(); ++j)
            EXPECT_NE(ids[i], ids[j]) << i << " and " << j;

    // The dialog finds the control of an event by its id.
    auto scroll = [&](qozODSliderControl* bar, unsigned short raw) {
        qozEventSlider moved(EVT_SLIDER_VALCHANGE);
        moved.rawPosition = raw;
        dialog->SysDispatchEvent(dialog.get(), bar->GetId(), moved);
    };
    scroll(b->VScrollBar(), 70);
    EXPECT_EQ(a->GetVScroll(), 0);
    EXPECT_EQ(b->GetVScroll(), 70);
    EXPECT_TRUE(a->InPlaceEditIsActive()) << "b's scrolling is none of a's edit";
    a->GetInPlaceEditCtrl()->SetText("for a");
    key(a->GetInPlaceEditCtrl(), 7);
    EXPECT_EQ(a->applied, std::vector<std::string>{"for a"});
    EXPECT_TRUE(b->applied.empty());

    ASSERT_TRUE(b->BeginInPlaceEdit(0));
    ASSERT_NE(b->GetInPlaceEditCtrl()->GetId(), a->GetInPlaceEditCtrl()->GetId());
    b->GetInPlaceEditCtrl()->SetText("for b");
    key(b->GetInPlaceEditCtrl(), 7);
    EXPECT_EQ(b->applied, std::vector<std::string>{"for b"});
    EXPECT_EQ(a->applied, std::vector<std::string>{"for a"});
    scroll(a->VScrollBar(), 40);
    EXPECT_EQ(a->GetVScroll(), 40);
    EXPECT_EQ(b->GetVScroll(), 70);
}

TEST_F(TreeOwnerDrawTest, HidingOrDisablingTheAreaTakesItsBarsAlongAndSavesTheEdit)
{
    auto* area = add(new TreeODCanvas(dialog.get(), 101, {20, 20, 319, 219}, 600, 500));
    area->UpdateScrollBars(1);
    show();
    ASSERT_TRUE(area->VScrollBar() && area->HScrollBar());
    EXPECT_TRUE(*area->GUIFlags() & OD_HSCROLL_NEEDED) << "600 wide in 284";
    EXPECT_EQ(area->HScrollBar()->GetScrollMax(), 20 + 600 - (319 - 16) - 1);
    EXPECT_EQ(area->SetHScroll(5000), 0);
    EXPECT_EQ(area->GetHScroll(), area->HScrollBar()->GetScrollMax());

    ASSERT_TRUE(area->BeginInPlaceEdit(0));
    area->GetInPlaceEditCtrl()->SetText("Hidden");
    area->Hide();
    EXPECT_FALSE(area->VScrollBar()->IsVisible());
    EXPECT_FALSE(area->HScrollBar()->IsVisible());
    EXPECT_FALSE(area->InPlaceEditIsActive());
    EXPECT_EQ(area->applied, std::vector<std::string>{"Hidden"});
    area->Show();
    EXPECT_TRUE(area->VScrollBar()->IsVisible());
    EXPECT_TRUE(area->HScrollBar()->IsVisible());
    EXPECT_FALSE(area->GetInPlaceEditCtrl()->IsVisible()) << "the field shows only while editing";

    area->Disable();
    EXPECT_FALSE(SYS_ControlRecord(area->VScrollBar()->GetSysObj())->control->enabled);
    area->Enable();
    EXPECT_TRUE(SYS_ControlRecord(area->VScrollBar()->GetSysObj())->control->enabled);
    EXPECT_TRUE(SYS_ControlRecord(area->HScrollBar()->GetSysObj())->control->enabled);
}

TEST_F(TreeOwnerDrawTest, TheBaseAreaRefusesEveryEditedText)
{
    auto* plain = add(new qozOwnerDrawControl(dialog.get(), 101, 0, "", {20, 20, 119, 119}));
    show();
    EXPECT_FALSE(plain->BeginInPlaceEdit(0)) << "no bounds: no editing";
    char text[] = "x";
    EXPECT_FALSE(plain->_ipeSetText(text));
    EXPECT_FALSE(plain->UpdateScrollBars(1)) << "no canvas: no bars";
}

} // namespace
