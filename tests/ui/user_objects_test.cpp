/*
 * Exercises the control layer on a real dialog over the in-memory screen: text to number
 * conversion in an edit field, change events, size hooks, paint handling and tooltips, with
 * rectangle arithmetic and event descriptions beside them. The fixture builds the dialog and its
 * edit control after the platform is up and drops the dialog before the platform goes down. Small
 * qozControl subclasses override the underscore hooks, and the tests call the public methods to
 * see when those hooks run and how their results are used.
 */
#include "ui/user_objects.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ui/ui_fixture.h"

using namespace kestro_test;

namespace {

class UserObjectsTest : public UiTest {
protected:
    // The base set-up must run first: it opens the screen and initialises the interface that the
    // dialog and the native edit control are created on.
    void SetUp() override
    {
        UiTest::SetUp();
        dialog = std::make_unique<TestDialog>(0);
        edit = new TestEdit(dialog.get(), 101, {20, 20, 200, 42});
        dialog->AddControl(edit);
    }
    // The reverse order of SetUp: the dialog goes while the platform it was created on still
    // exists.
    void TearDown() override
    {
        dialog.reset();
        UiTest::TearDown();
    }
    std::unique_ptr<TestDialog> dialog;
    // A plain pointer for the tests; the control is handed to the dialog through AddControl and is
    // not deleted here.
    TestEdit* edit = nullptr;
};

TEST_F(UserObjectsTest, TypedNumbersReadBackWithTruncationAndTheUnsignedRules)
{
    // Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2. A product is evaluated, so
    // 2*3 gives 6. A value too large is held at the type's maximum: 1e12 reads as 2147483647 or
    // 4294967295.
    struct Case {
        const char* text;
        bool intOk;
        int asInt;
        bool unsignedOk;
        unsigned asUnsigned;
    } cases[] = {
        {"2.9", true, 2, true, 2},
        {"-2.9", true, -2, false, 0},
        {"2*3", true, 6, true, 6},
        {"1e12", true, 2147483647, true, 4294967295u},
        {"abc", false, 0, false, 0},
        {"", false, 0, false, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(edit->SetText(c.text), 1);
        int i = 0;
        unsigned u = 0;
        EXPECT_EQ(edit->GetText(&i) != 0, c.intOk) << c.text;
        if (c.intOk) {
            EXPECT_EQ(i, c.asInt) << c.text;
        }
        EXPECT_EQ(edit->GetText(&u) != 0, c.unsignedOk) << c.text;
        if (c.unsignedOk) {
            EXPECT_EQ(u, c.asUnsigned) << c.text;
        }
    }
}

TEST_F(UserObjectsTest, NegativeUnsignedIsTakenOnlyWhenAllowedAndReported)
{
    edit->SetText("-5");
    // The odd starting values show what a refused read writes: u keeps its 77, while the negative
    // flag is set from 9 to 0.
    unsigned u = 77;
    short negative = 9;
    EXPECT_EQ(edit->GetText(&u, 0, &negative), 0);
    EXPECT_EQ(u, 77u);
    EXPECT_EQ(negative, 0);
    // When negatives are allowed the result is the magnitude, so -5 gives 5 and the sign is
    // reported through the flag.
    EXPECT_EQ(edit->GetText(&u, 1, &negative), 1);
    EXPECT_EQ(u, 5u);
    EXPECT_EQ(negative, 1);
    edit->SetText("300");
    unsigned char byte = 0;
    EXPECT_EQ(edit->GetText(&byte), 1);
    // A byte does not stop at its maximum as the wider types do: 300 - 256 leaves 44, and the read
    // still succeeds.
    EXPECT_EQ(byte, 44);
    // The cast picks the double overload; a null target gives 0.
    EXPECT_EQ(edit->GetText(static_cast<double*>(nullptr)), 0);
}

TEST_F(UserObjectsTest, NumericTextAcceptsEmptyOnlyWhenAsked)
{
    edit->SetText("");
    EXPECT_EQ(edit->IsNumericText(1), 1);
    EXPECT_EQ(edit->IsNumericText(0), 0);
    edit->SetText("letters");
    EXPECT_EQ(edit->IsNumericText(1), 0);
    EXPECT_EQ(edit->IsNumericText(0), 0);
}

TEST_F(UserObjectsTest, ProgramTextChangeIsMarkedForTheTextChangedHandler)
{
    // Stays at -1 if the handler never runs. The mark is asked for inside the handler, while
    // SetText is still under way.
    short markSeen = -1;
    dialog->onEvent = [&](unsigned id, qozEvent& e) {
        if (id == 101 && e.reason == EVT_EDIT_TEXTCHANGE)
            markSeen = edit->QryAPISetText();
    };
    char old[16];
    edit->SetText("first");
    EXPECT_EQ(edit->SetText("second", old, sizeof old), 1);
    EXPECT_STREQ(old, "first");
    EXPECT_EQ(markSeen, 1);
    char now[16];
    // The result is the length of the text, 6 for "second", without the terminator.
    EXPECT_EQ(edit->GetText(now, sizeof now), 6);
    EXPECT_STREQ(now, "second");
    EXPECT_EQ(edit->SetText(3.25, 2), 1);
    double value = 0;
    EXPECT_EQ(edit->GetText(&value), 1);
    EXPECT_DOUBLE_EQ(value, 3.25);
}

TEST_F(UserObjectsTest, RectangleOperationsGiveTheListedResults)
{
    qozRect r{0, 0, 9, 9};
    // An inset of 10 is too much for edges 0 and 9. With the flag at 1 both sides meet at the
    // middle, 4; with 0 they cross, 0 + 10 = 10 and 9 - 10 = -1.
    EXPECT_EQ(qozRect(r).InsetBy(10, 10, 1), (qozRect{4, 4, 4, 4}));
    EXPECT_EQ(qozRect(r).InsetBy(10, 10, 0), (qozRect{10, 10, -1, -1}));
    qozRect s{10, 10, 20, 20};
    EXPECT_EQ(qozRect(s).SetRightBottom(5, 5, 1), (qozRect{5, 5, 5, 5}));
    EXPECT_EQ(qozRect(s).SetRightBottom(5, 5, 0), (qozRect{10, 10, 5, 5}));
    // SetLeftTop differs from SetRightBottom here: even with 0 the far corner is pulled along to
    // 30, and the rectangle does not end up crossed.
    EXPECT_EQ(qozRect(s).SetLeftTop(qozPoint{30, 30}, 0), (qozRect{30, 30, 30, 30}));
    EXPECT_EQ(qozRect(s).OffsetTo(0, 5), (qozRect{0, 5, 10, 15}));
    EXPECT_EQ(qozRect(s).OffsetBy(qozPoint{-1, 2}), (qozRect{9, 12, 19, 22}));
    // A rectangle whose right and bottom lie before its left and top counts as empty and adds
    // nothing to a union. Two empty ones give the default rectangle.
    EXPECT_EQ((qozRect{} | qozRect{5, 5, 1, 1}), qozRect{});
    EXPECT_EQ((qozRect{} | s), s);
    EXPECT_EQ(r | s, (qozRect{0, 0, 20, 20}));
    qozRect u = s;
    u |= qozRect{};
    EXPECT_EQ(u, s);
    // Plus adds the edges one by one, 0 + 10, 0 + 10, 9 + 20 and 9 + 20; it is neither a union nor
    // a move.
    EXPECT_EQ(r + s, (qozRect{10, 10, 29, 29}));
    EXPECT_EQ(qozRect{}, (qozRect{0, 0, -1, -1}));
}

class SizeHooks : public qozControl {
public:
    explicit SizeHooks(qozDialog* d) : qozControl(d, QOZ_KIND_OWNERDRAW, 102, 0)
    {
        SetSysObj(SYS_CreateOwnerDraw(d->GetSysObj(), 102, {10, 10, 60, 60}));
    }
    // Both hooks return their own count after the increment, so the result is nonzero from the
    // first call on.
    short _SetSize(qozPoint&) override { return ++before; }
    short _NotifySize(const qozPoint&) override { return ++after; }
    short before = 0, after = 0;
};

TEST_F(UserObjectsTest, SizeWithAZeroWidthRunsTheHooksButNotThePlatform)
{
    auto* c = new SizeHooks(dialog.get());
    dialog->AddControl(c);
    // The 0 returned tells that the size was not applied, yet the hooks before and after have each
    // run once. With both sides positive the same call returns 1.
    EXPECT_EQ(c->SetSize(qozPoint{0, 20}), 0);
    EXPECT_EQ(c->before, 1);
    EXPECT_EQ(c->after, 1);
    EXPECT_EQ(c->SetSize(qozPoint{30, 20}), 1);
}

TEST_F(UserObjectsTest, PaintRequestIsHandledByEveryControl)
{
    qozControl plain(dialog.get(), QOZ_KIND_BOX, 103, 0);
    qozEvent paint(EVT_PAINT, EVTGRP_MOUSEKEY, &plain);
    plain.HandleEvent(dialog.get(), paint);
    EXPECT_TRUE(paint.handled);
    // The same plain control leaves a mouse button event unhandled, so handling the paint request
    // is not just a blanket answer to each event.
    qozEvent click(EVT_MOUSEBTN, EVTGRP_MOUSEKEY, &plain);
    plain.HandleEvent(dialog.get(), click);
    EXPECT_FALSE(click.handled);
}

TEST_F(UserObjectsTest, EventDescriptionsNameTheReason)
{
    qozEvent move(EVT_MOUSEMOVE, EVTGRP_MOUSEKEY);
    move.modifiers = EVTMOD_SETCURSOR;
    char text[128];
    EXPECT_EQ(move.EvtDesc(text, sizeof text), text);
    EXPECT_NE(std::strstr(text, "qozEvent:MOUSEMOVE(SETCURSOR)"), nullptr) << text;
    qozEvent paint(EVT_PAINT, EVTGRP_MOUSEKEY);
    // A paint event has no description: the result is null even though a buffer is supplied.
    EXPECT_EQ(paint.EvtDesc(text, sizeof text), nullptr);
    qozEventEdit focus(EVT_EDIT_KILLFOCUS);
    // Without a buffer the text comes back in storage that the caller did not provide.
    EXPECT_STREQ(focus.EvtDesc(nullptr, 0), "qozEventEdit:KILLFOCUS");
    qozEventSlider slider(EVT_SLIDER_PAGE_VALDROP);
    EXPECT_STREQ(slider.EvtDesc(nullptr, 0), "qozEventSlider:PAGE_VALDROP");
    // Built without a reason, the event is described by its group and reason numbers instead of a
    // name.
    qozEventPushBtn push;
    EXPECT_NE(std::strstr(push.EvtDesc(nullptr, 0), "Group=0x0005 Reason=0x0500"), nullptr);
}

class PositionalTip : public qozControl {
public:
    explicit PositionalTip(qozDialog* d) : qozControl(d, QOZ_KIND_BOX, 104, 0) {}
    // Null for the left part makes GetToolTipTxt fall back to the stored text, so x = 10 gives
    // "stored" and x = 60 the positional one.
    const char* _GetToolTipTxt(short x, short) override { return x > 50 ? "right half" : nullptr; }
};

TEST_F(UserObjectsTest, ToolTipTextPrefersThePositionalText)
{
    PositionalTip c(dialog.get());
    c.SetToolTipTxt("stored", 7);
    EXPECT_EQ(c.GetToolTipId(), 7u);
    EXPECT_STREQ(c.GetToolTipTxt(10, 0), "stored");
    // Eight bytes hold seven characters and the terminator.
    char buffer[8];
    EXPECT_EQ(c.GetToolTipTxt(60, 0, buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "right h"); // cut to the buffer
    // The id 9 is not kept: clearing the text clears the id with it.
    c.SetToolTipTxt("", 9);
    EXPECT_EQ(c.GetToolTipTxtPtr(), nullptr);
    EXPECT_EQ(c.GetToolTipId(), 0u);
}

} // namespace
