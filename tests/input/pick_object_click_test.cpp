// The pick-object dialog in a real click pick: an ambiguous click in a
// drawing window asks through the installed dialog, and the line the user
// clicks is the object that ends up selected.
#include <gtest/gtest.h>

#include "input/dlg_script.h"
#include "input/pick_object_dialog.h"
#include "platform/dialog_routing.h"
#include "select_fixture.h"
#include "ui/list_controls.h"

namespace {

using select_testing::SelectDrawingTest;

class DlgClickPickTest : public SelectDrawingTest {
protected:
    void SetUp() override
    {
        SelectDrawingTest::SetUp();
        DLGC_InstallPlatformHooks();
        PICKDLG_InstallHooks();
    }
    dlg_testing::DlgScript<qozPickObjDlgC> dialog{[this] { clock.advanceTicks(1); }};
};

TEST_F(DlgClickPickTest, TheLineClickedInTheDialogIsTheObjectSelected)
{
    // The two lines cross at (50, 40), so a click there has two candidates and has to ask.
    LineClass* across = addLine(Pt3D(20, 40, 0), Pt3D(80, 40, 0));
    LineClass* up = addLine(Pt3D(50, 10, 0), Pt3D(50, 70, 0));
    ASSERT_NE(SELECT_Hooks().pickObjectDialog, nullptr);
    std::vector<std::string> lines;
    EntData* offered = nullptr;
    // The script is handed over before the pick, because the dialog is opened and run inside
    // GetSelect.
    dialog.play([&](qozPickObjDlgC& d) {
        lines = d.Lines();
        ASSERT_EQ(d.LineCandidates().size(), 2u);
        // The object is looked up through the line-to-candidate map, so the test does not depend
        // on which line is listed second.
        offered = oneSelect[d.LineCandidates()[1]].ent;
        auto* list = static_cast<qozListControl*>(d.FindControl(qozPickObjDlgC::kListId));
        list->SetCurItem(1u);
        qozEventList click(EVT_LIST_SELCHANGE, list);
        d.SysDispatchEvent(&d, qozPickObjDlgC::kListId, click);
    });
    short rect[4];
    clickArea(Pt3D(50, 40, 0), rect);
    ASSERT_EQ(gSelect->GetSelect(gSelect->defaults, rect, 1, 1, nullptr, ""), 1);
    EXPECT_EQ(lines.size(), 2u);
    // An ASSERT inside the script leaves only the script. If it failed there, offered is still
    // null and the test stops here.
    ASSERT_NE(offered, nullptr);
    ASSERT_EQ(gSelect->Count(), 1);
    EXPECT_EQ(gSelect->Record(0).ent, offered);
    EXPECT_EQ(offered->m_flags.selected, 1);
    EntData* other = offered == across ? static_cast<EntData*>(up) : static_cast<EntData*>(across);
    EXPECT_EQ(other->m_flags.selected, 0);
}

} // namespace
