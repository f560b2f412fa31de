// The eye dropper as a tool, driven by scripted clicks through the input
// pump: a source pick, then target picks that take its pen, until another
// tool is chosen; with every switch off and the filters shown, a note and no
// change.
#include "tools/entities/eye_dropper.h"

#include <string>

#include <gtest/gtest.h>

#include "ctx_fixture.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace {

std::string& noteShown()
{
    static std::string title;
    return title;
}

// A note that comes up is read and closed at its first event fetch.
void closeNote()
{
    qozDialog* box = DLGC_DialogOfHandle(SYS_TopModalDialog());
    if (box == nullptr) return;
    noteShown() = dynamic_cast<qozMessageBoxDlgC*>(box) != nullptr ? "note" : "other";
    box->Terminate(1);
}

class CtxEyeDropToolTest : public ctx_testing::CtxMenuTest {
protected:
    void SetUp() override
    {
        CtxMenuTest::SetUp();
        noteShown().clear();
        a = add(new LineClass(Pt3D(20, 20, 0), Pt3D(40, 20, 0)));
        b = add(new LineClass(Pt3D(60, 50, 0), Pt3D(80, 50, 0)));
        a->m_flags.pen.SetWidth(4.0f);
        a->m_flags.pen.SetLineStyle(3);
        a->Color(RGB8{255, 0, 0});
        b->Color(RGB8{0, 0, 255});
        SYS_SetTickHook(closeNote);
    }
    void TearDown() override
    {
        SYS_SetTickHook(nullptr);
        CtxMenuTest::TearDown();
    }
    LineClass* a = nullptr;
    LineClass* b = nullptr;
};

TEST_F(CtxEyeDropToolTest, ASourceGivesItsPenToTheTargetPickedNextUntilAnotherTool)
{
    entlist_EDFlags = qozEyeDropFlags{1, 0, 1, 1};
    clickOn(Pt3D(30, 20, 0));
    clickOn(Pt3D(70, 50, 0));
    ENTLIST_EyeDrop();
    EXPECT_TRUE(ranOut);
    EXPECT_FLOAT_EQ(b->m_flags.pen.GetWidth(), 4.0f);
    EXPECT_EQ(b->m_flags.pen.GetLineStyle(), 3);
    EXPECT_EQ(b->Color(), (RGB8{0, 0, 255}));
    EXPECT_FLOAT_EQ(a->m_flags.pen.GetWidth(), 4.0f);
    EXPECT_EQ(globals->GetExecuteWhenOptionHit(), nullptr) << "the tool's hooks go when it ends";
    EXPECT_EQ(entlist_pEyeDropDlg, nullptr);
    EXPECT_TRUE(noteShown().empty());
}

TEST_F(CtxEyeDropToolTest, EverySwitchOffWithTheFiltersOpenShowsTheNoteAndCopiesNothing)
{
    EyeDropOptionsCallback(0);
    entlist_pEyeDropDlg->Unmanage();
    entlist_EDFlags = qozEyeDropFlags{0, 0, 0, 0};
    clickOn(Pt3D(30, 20, 0));
    clickOn(Pt3D(70, 50, 0));
    ENTLIST_EyeDrop();
    EXPECT_EQ(noteShown(), "note");
    EXPECT_FLOAT_EQ(b->m_flags.pen.GetWidth(), 1.0f);
    EXPECT_EQ(entlist_pEyeDropDlg, nullptr) << "deleted when the tool ends";
}

} // namespace
