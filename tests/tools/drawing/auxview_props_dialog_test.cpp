// The drawing view properties dialog, run modally with the user's actions
// scripted at the first event fetch: the greying of OK and the pen styles,
// the empty name that keeps the dialog open, the frame values kept exactly
// when untouched, and the section boxes.
#include "tools/drawing/auxview_props_dialog.h"

#include <gtest/gtest.h>

#include "support/dialog_events.h"
#include "tools/drawing/drawing_dialog_fixture.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"

namespace {

using dialog_events::push;
using Dlg = qozAuxPropsDlgC;

// Holds what the tests share: one way to pick from a drop-down as a user would, and one filled-in
// starting state.
class AuxPropsDialogTest : public drawing_dialog_testing::DrawingDialogTest {
protected:
    static void choose(qozDialog& d, unsigned id, unsigned index)
    {
        // Setting the item is followed by the change event, since the greying the tests look at is
        // the dialog's answer to that event.
        ASSERT_NE(dynamic_cast<qozDropDownControl*>(d.FindControl(id))->SetCurItem(index), 0);
        changed(d, id);
    }
    // Must run before the dialog does. The left edge is a third because no decimal text can hold
    // it exactly, which shows whether a field was read back.
    static void filled(Dlg& dialog)
    {
        dialog.SetName("Front");
        dialog.scale = 1;
        dialog.frameLeft = 1.0 / 3.0, dialog.frameRight = 10, dialog.frameBottom = 2, dialog.frameTop = 8;
        dialog.lineMode = 20;
        dialog.shadeMode = 0;
    }
};

TEST_F(AuxPropsDialogTest, OkIsDisabledOnlyWhileBothModesAreNone)
{
    Dlg dialog(0, QOZ_DLG_MODAL);
    filled(dialog);
    // The flags start at the opposite of what is expected, so a script that did not run cannot
    // pass.
    bool atStart = false, bothNone = true, shadedOnly = false;
    runModal(dialog, [&](qozDialog& d) {
        atStart = enabled(d, SYS_OID_OK);
        // Shading is off from the start, so choosing no lines leaves the view with nothing to show
        // and OK greyed. Choosing a shading below brings it back while the lines stay off.
        choose(d, Dlg::kLineList, 0);
        bothNone = enabled(d, SYS_OID_OK);
        choose(d, Dlg::kShadeList, 2);
        shadedOnly = enabled(d, SYS_OID_OK);
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_TRUE(atStart);
    EXPECT_FALSE(bothNone);
    EXPECT_TRUE(shadedOnly);
}

TEST_F(AuxPropsDialogTest, OnlyPreciseHiddenLinesEnableThePenStyles)
{
    Dlg dialog(0, QOZ_DLG_MODAL);
    filled(dialog);
    bool interactive = true, precise = false, none = true;
    runModal(dialog, [&](qozDialog& d) {
        // Joined with "or", so one enabled control is enough to fail. The check for precise lines
        // uses "and", so there one greyed control fails.
        interactive = enabled(d, Dlg::kFirstPenStyle) || enabled(d, Dlg::kPenGroup);
        choose(d, Dlg::kLineList, 1);
        precise = enabled(d, Dlg::kFirstPenStyle) && enabled(d, Dlg::kPenGroup) && enabled(d, Dlg::kFirstPenStyle + 4);
        choose(d, Dlg::kLineList, 0);
        none = enabled(d, Dlg::kFirstPenStyle + 2);
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_FALSE(interactive);
    EXPECT_TRUE(precise);
    EXPECT_FALSE(none);
}

TEST_F(AuxPropsDialogTest, AnEmptyNameKeepsTheDialogOpen)
{
    Dlg dialog(0, QOZ_DLG_MODAL);
    filled(dialog);
    // The field is locked for the user, yet the rule about empty names still holds. The script can
    // write into it all the same.
    dialog.nameEditable = 0;
    bool nameEnabled = true;
    const short result = runModal(dialog, [&](qozDialog& d) {
        nameEnabled = enabled(d, Dlg::kName);
        d.SetControlText(Dlg::kName, "");
        // This OK must be refused. Had it ended the dialog, the name typed next would not be the
        // one returned.
        push(d, SYS_OID_OK);
        // Still open: the name comes back and OK ends it.
        d.SetControlText(Dlg::kName, "Side");
        push(d, SYS_OID_OK);
    });
    EXPECT_FALSE(nameEnabled);
    EXPECT_EQ(result, 1);
    char name[256];
    EXPECT_STREQ(dialog.GetName(name, sizeof name), "Side");
}

TEST_F(AuxPropsDialogTest, UntouchedFrameFieldsKeepTheirExactValuesAndTypedOnesAreTaken)
{
    Dlg dialog(0, QOZ_DLG_MODAL);
    filled(dialog);
    const short result = runModal(dialog, [&](qozDialog& d) {
        auto* right = dynamic_cast<qozFloatControl*>(d.FindControl(Dlg::kFrameRight));
        // Changes the right edge alone, so the other edges count as untouched.
        right->SetText(12.5, static_cast<unsigned char>(3), static_cast<unsigned char>(0));
        push(d, SYS_OID_OK);
    });
    EXPECT_EQ(result, 1);
    // Compared exactly on purpose: a value rounded for display and read back, such as 0.333, would
    // differ from a third.
    EXPECT_EQ(dialog.frameLeft, 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(dialog.frameRight, 12.5);
    EXPECT_EQ(dialog.frameBottom, 2.0);
    EXPECT_EQ(dialog.lineMode, 20);
}

TEST_F(AuxPropsDialogTest, TheSectionBoxesAreReadOnlyForSections)
{
    for (short section : {0, 1}) {
        Dlg dialog(0, QOZ_DLG_MODAL);
        filled(dialog);
        dialog.isSection = section;
        dialog.sectionHatch = 1;
        runModal(dialog, [&](qozDialog& d) {
            // The box starts at 1 and is switched off in both runs. For a section the 0 is taken
            // over, otherwise the old 1 stays although OK was pressed.
            toggle(d, Dlg::kSectionHatch);
            push(d, SYS_OID_OK);
        });
        EXPECT_EQ(dialog.sectionHatch, section != 0 ? 0 : 1) << section;
    }
}

}  // namespace

namespace {

TEST_F(AuxPropsDialogTest, ThePhotoRenderedModesAreNamedByTheShippedStrings)
{
    // Loaded before the dialog is built, so that the list's names come from the shipped strings
    // and not from the fixture's.
    ASSERT_TRUE(SS->LoadFile(KESTRO_SHIPPED_STRINGS));
    Dlg dialog(0, QOZ_DLG_MODAL);
    filled(dialog);
    std::vector<std::pair<unsigned, std::string>> shown;
    runModal(dialog, [&](qozDialog& d) {
        auto* list = dynamic_cast<qozDropDownControl*>(d.FindControl(Dlg::kShadeList));
        for (unsigned mode : {17u, 19u}) {
            unsigned index = 0;
            char name[256] = "";
            // The mode is looked up by the number stored with the item and not by its position. If
            // it is missing the name stays empty, and the pair is still added, so the comparison
            // shows which mode failed.
            if (list != nullptr && list->SetCurItemByUserData(mode, index) != 0) list->GetCurItem(name, sizeof name);
            shown.emplace_back(mode, name);
        }
        push(d, SYS_OID_CANCEL);
    });
    const std::vector<std::pair<unsigned, std::string>> expected = {{17u, "Photo-Rendered"},
                                                                    {19u, "Photo-Rendered (no materials)"}};
    EXPECT_EQ(shown, expected);
}

}  // namespace
