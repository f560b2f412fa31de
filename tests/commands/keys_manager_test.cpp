// The shortcut manager's handlers on the in-memory screen: opening, Assign
// with the conflict question, Remove, strokes offered while it is open,
// Revert, Factory and Cancel.
#include "ui/ui_fixture.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/keyboard.h"
#include "commands/shortcut_manager.h"
#include "commands/strokes.h"
#include "host/controls.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Drives the shortcut manager dialog through its controls and checks both what its lists show and
// what the store holds. SetUp fills the store from the factory table and opens the dialog. Tests
// select a command with choose, push buttons with press, and read results with rows, enabled and
// keyOf. Conflict questions go to a hook that counts them and returns the answer set here, 0 to
// refuse or 1 to accept. Control 98 commits the changes and control 99 undoes them.
short gKeysManagerAnswer = 1;
int gKeysManagerAlerts = 0;

class KeysManagerTest : public kestro_test::UiTest {
protected:
    void SetUp() override
    {
        // The path is worked out before UiTest::SetUp, so it does not depend on the folder state
        // which that call leaves behind.
        const std::string table = std::string(SYS_QueryInstallFolder(nullptr, 0)) + "resources/shortcuts/factory_shortcuts.txt";
        UiTest::SetUp();  // the platform fixture's GlobalClass serves
        savedStrings = SS;
        strings.LoadFile(KESTRO_SHIPPED_STRINGS);
        SS = &strings;
        // The table has to be named before KB_Init, which builds the store from it.
        KB_SetFactoryTableFile(table.c_str());
        gKeysManagerAnswer = 1;
        gKeysManagerAlerts = 0;
        KB_AlertHook() = [](short, const char*, const char*) -> short {
            ++gKeysManagerAlerts;
            return gKeysManagerAnswer;
        };
        KB_Init();
        // A store this full shows that the factory table was really read; otherwise later checks
        // would fail for unclear reasons.
        ASSERT_GT(kb->count, 200);
        DLG_ShortCutMgr(1);
        dialog = GetShortCutMgrDlgC(false);
        ASSERT_TRUE(dialog->IsManaged());
    }
    void TearDown() override
    {
        // The dialog is closed while the store it works on still exists.
        DLG_ShortCutMgr(0);
        KB_CleanUp();
        KB_AlertHook() = nullptr;
        KB_SetFactoryTableFile(nullptr);
        SS = savedStrings;
        UiTest::TearDown();
    }

    // The cast is unchecked, so the id must be that of a list control.
    qozListControl* list(unsigned id) { return static_cast<qozListControl*>(dialog->FindControl(id)); }
    // Selects a command as clicks in the two lists would. Setting a selection from code is
    // followed by the matching load calls, which refill the commands, the key field and the
    // strokes.
    void choose(const char* category, const char* command)
    {
        list(qozShortCutMgrDlgC::kCategories)->SetCurItem(category);
        dialog->_LoadCommandList(0);
        auto* commands = list(qozShortCutMgrDlgC::kCommands);
        unsigned count = 0;
        commands->GetItemCount(&count);
        for (unsigned i = 0; i < count; ++i) {
            char text[128];
            commands->GetItem(i, text, sizeof text);
            // A row reads "Zoom All" or "Zoom All --> e", so the name must be followed by the end
            // or a space. A longer name that goes on after a space also matches, and the last
            // match wins; the check on CurrentCommand below reports a wrong choice.
            if (std::string(text).rfind(std::string(command), 0) == 0 &&
                (text[std::strlen(command)] == 0 || text[std::strlen(command)] == ' '))
                commands->SetCurItem(i);
        }
        dialog->_LoadKeyEdit();
        dialog->_LoadStrokeLst(false);
        ASSERT_EQ(dialog->CurrentCommand(), command);
    }
    void press(unsigned id)
    {
        qozEvent e(EVT_PUSHBTN_HIT, EVTGRP_PUSHBTN);
        dialog->DispatchEvent(id, e);
    }
    bool enabled(unsigned id)
    {
        // The state is read from the platform's control record, not from the dialog. A missing
        // record or control counts as disabled.
        const ControlClass* record = SYS_ControlRecord(dialog->FindControl(id)->GetSysObj());
        return record != nullptr && record->control != nullptr && record->control->enabled;
    }
    std::vector<std::string> rows(unsigned id)
    {
        std::vector<std::string> out;
        unsigned count = 0;
        list(id)->GetItemCount(&count);
        for (unsigned i = 0; i < count; ++i) {
            char text[128];
            list(id)->GetItem(i, text, sizeof text);
            out.emplace_back(text);
        }
        return out;
    }
    char keyOf(const char* category, const char* command)
    {
        // Stays 0 for a command without a key.
        char key = 0;
        KB_GetInfo(category, command, &key, nullptr);
        return key;
    }

    qozShortCutMgrDlgC* dialog = nullptr;
    InternationalString strings;
    InternationalString* savedStrings = nullptr;
};

} // namespace

TEST_F(KeysManagerTest, OpensOnTheDefaultSetWithDeleteAndRevertDisabled)
{
    EXPECT_FALSE(enabled(qozShortCutMgrDlgC::kDeleteKeySet));
    EXPECT_FALSE(enabled(qozShortCutMgrDlgC::kRevert));
    const std::vector<std::string> categories = rows(qozShortCutMgrDlgC::kCategories);
    EXPECT_NE(std::find(categories.begin(), categories.end(), "View"), categories.end());
    choose("View", "Zoom All");
    const std::vector<std::string> commands = rows(qozShortCutMgrDlgC::kCommands);
    EXPECT_NE(std::find(commands.begin(), commands.end(), "Zoom All --> e"), commands.end());
    char field[8] = "";
    dialog->GetControlText(qozShortCutMgrDlgC::kKeyEdit, field, sizeof field);
    EXPECT_STREQ(field, "e");
    EXPECT_TRUE(enabled(qozShortCutMgrDlgC::kRemove));
}

TEST_F(KeysManagerTest, AssigningAHeldKeyAsksAndOkMovesItCancelKeepsBoth)
{
    choose("View", "Zoom In");
    // The factory table gives "e" to Zoom All, so assigning it to Zoom In raises the conflict
    // question.
    dialog->SetControlText(qozShortCutMgrDlgC::kKeyEdit, "e");
    gKeysManagerAnswer = 0;
    press(qozShortCutMgrDlgC::kAssign);
    EXPECT_EQ(gKeysManagerAlerts, 1);
    EXPECT_EQ(keyOf("View", "Zoom All"), 'e');
    EXPECT_EQ(keyOf("View", "Zoom In"), ']');

    // The field is filled again so that the second try does not depend on what the refused one
    // left there.
    dialog->SetControlText(qozShortCutMgrDlgC::kKeyEdit, "e");
    gKeysManagerAnswer = 1;
    press(qozShortCutMgrDlgC::kAssign);
    EXPECT_EQ(keyOf("View", "Zoom All"), 0);
    EXPECT_EQ(keyOf("View", "Zoom In"), 'e');
    const std::vector<std::string> commands = rows(qozShortCutMgrDlgC::kCommands);
    // The whole row is compared, so a plain "Zoom All" shows that the list has dropped the key
    // too.
    EXPECT_NE(std::find(commands.begin(), commands.end(), "Zoom All"), commands.end());
    EXPECT_NE(std::find(commands.begin(), commands.end(), "Zoom In --> e"), commands.end());
    EXPECT_TRUE(enabled(qozShortCutMgrDlgC::kRevert));

    // Cancel restores every key of the transaction's start.
    press(99);
    EXPECT_FALSE(dialog->IsManaged());
    EXPECT_EQ(keyOf("View", "Zoom All"), 'e');
    EXPECT_EQ(keyOf("View", "Zoom In"), ']');
}

TEST_F(KeysManagerTest, StrokesGoToTheSelectedCommandWhileItIsOpenAndRevertClearsTheMark)
{
    choose("Edit", "Undo");
    EXPECT_EQ(HandleStroke(4242), 1);
    EXPECT_EQ(rows(qozShortCutMgrDlgC::kStrokes), std::vector<std::string>{"4242"});
    // The command already holds it: nothing added.
    EXPECT_EQ(HandleStroke(4242), 0);
    EXPECT_EQ(rows(qozShortCutMgrDlgC::kStrokes).size(), 1u);
    EXPECT_TRUE(enabled(qozShortCutMgrDlgC::kRevert));
    // One held by another command asks first.
    choose("Edit", "Redo");
    gKeysManagerAnswer = 0;
    // With the answer 0 the stroke stays with Undo and the call reports that nothing was added.
    // The single alert counted below also shows that repeating the stroke on Undo itself asked
    // nothing.
    EXPECT_EQ(HandleStroke(4242), 0);
    EXPECT_EQ(gKeysManagerAlerts, 1);

    press(qozShortCutMgrDlgC::kRevert);
    std::vector<unsigned>* strokes = nullptr;
    // Read from the store, to show that Revert undid the assignment itself and not just the list.
    KB_GetInfoStroke("Edit", "Undo", &strokes, nullptr);
    EXPECT_TRUE(strokes->empty());
    // After a rollback nothing is pending: Revert is off again.
    EXPECT_FALSE(dialog->ChangesPending());
    EXPECT_FALSE(enabled(qozShortCutMgrDlgC::kRevert));
}

TEST_F(KeysManagerTest, RemoveAndFactorySettings)
{
    choose("View", "Zoom All");
    press(qozShortCutMgrDlgC::kRemove);
    EXPECT_EQ(keyOf("View", "Zoom All"), 0);
    EXPECT_FALSE(enabled(qozShortCutMgrDlgC::kRemove));
    const short count = kb->count;
    press(qozShortCutMgrDlgC::kFactory);
    // The same count before and after shows that the factory reset neither loses commands nor adds
    // them twice.
    EXPECT_EQ(kb->count, count);
    EXPECT_EQ(keyOf("View", "Zoom All"), 'e');
    // OK commits and saves the key set.
    press(98);
    EXPECT_FALSE(dialog->IsManaged());
    // No change is left waiting to be saved once OK has closed the dialog.
    EXPECT_EQ(KB_QryUpdate(), 0);
}

namespace {

// The dialog's lists as the platform keeps them: a wheel turn over the
// categories scrolls them, an arrow key in them chooses the next category
// and the commands list shows that category's commands.
TEST_F(KeysManagerTest, TheWheelScrollsTheCategoriesAndArrowKeysChangeTheCommandList)
{
    qozListControl* categories = list(qozShortCutMgrDlgC::kCategories);
    WindowRef window = SYS_ControlRecord(dialog->GetSysObj())->window;
    ControlClass* rec = SYS_ControlRecord(categories->GetSysObj());
    ASSERT_NE(rec, nullptr);
    ASSERT_NE(rec->control, nullptr);
    // This name hides the fixture's rows() for the rest of the test, so the commands list is read
    // through the commandRows lambda instead.
    host::Control& rows = *rec->control;
    host::ControlSet& set = *SYS_ControlRecord(dialog->GetSysObj())->controls;
    // With every category in view there would be nothing to scroll, and the wheel checks would
    // mean nothing.
    ASSERT_GT(int(rows.items.size()), set.visibleRows(rows)) << "more categories than the list shows";
    const host::Rect& b = rows.bounds;
    // The wheel call takes a global point, so the middle of the list is converted from window
    // coordinates.
    const host::Point middle = window->localToGlobal({(b.left + b.right) / 2, (b.top + b.bottom) / 2});
    EXPECT_EQ(SYS_CheckDialogWheel(-1, window, middle), 1);
    EXPECT_EQ(SYS_CheckDialogWheel(-1, window, middle), 1);
    EXPECT_EQ(rows.topRow, 2) << "a turn backward scrolls a row down";
    EXPECT_EQ(SYS_CheckDialogWheel(1, window, middle), 1);
    // Two turns backward moved the top row from 0 to 2, and one turn forward brings it back to 1.
    EXPECT_EQ(rows.topRow, 1);
    EXPECT_EQ(rows.value, 0) << "the wheel keeps the chosen category";

    // The commands a click on the second category shows.
    auto commandRows = [this] {
        std::vector<std::string> out;
        unsigned count = 0;
        list(qozShortCutMgrDlgC::kCommands)->GetItemCount(&count);
        for (unsigned i = 0; i < count; ++i) {
            char text[128] = "";
            list(qozShortCutMgrDlgC::kCommands)->GetItem(i, text, sizeof text);
            out.push_back(text);
        }
        return out;
    };
    const std::vector<std::string> first = commandRows();
    char second[64] = "";
    categories->GetItem(1, second, sizeof second);
    categories->SetCurItem(second);
    dialog->_LoadCommandList(0);
    const std::vector<std::string> wanted = commandRows();
    // The selection returns to the first category so that one down arrow lands on the second. The
    // u suffix picks the overload that takes an index; a plain 0 could also be a null name.
    categories->SetCurItem(0u);
    dialog->_LoadCommandList(0);
    // If both categories showed the same commands, the arrow key checks below could pass without
    // the list changing.
    ASSERT_NE(first, wanted);

    // Key events go to the control with the focus, so the list needs it before the arrow keys are
    // sent.
    categories->SetFocus();
    EventRecord down = event(host::kKeyDown, 0, 0, 31);
    EXPECT_EQ(SYS_ProcessDialogEvent(down, window), 1);
    EXPECT_EQ(dialog->CurrentCategory(), second);
    // No load call is made here, unlike above: the key event alone has to refill the commands
    // list.
    EXPECT_EQ(commandRows(), wanted) << "the down arrow shows the next category's commands";
    EventRecord up = event(host::kKeyDown, 0, 0, 30);
    EXPECT_EQ(SYS_ProcessDialogEvent(up, window), 1);
    EXPECT_EQ(commandRows(), first);
}

} // namespace
