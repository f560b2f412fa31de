// The standards dialog run modally over a standards table of the shipped
// maker's file and a user's file of the test's own, with the user's steps
// scripted one per tick on whatever dialog is up (the dialog, its name
// input, its questions through the message box slot).
#include "dimensions/dimension_standards_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "dimensions/dimension.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "support/dialog_events.h"
#include "ui/edit_controls.h"
#include "ui/input_dialogs.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"
#include "ui/ui_fixture.h"
#include "dimension_dialog_fixture.h"

namespace {

using dialog_events::push;
using dialog_events::type;
using Dlg = qozDimensionStdDlgC;
using Step = std::function<void(qozDialog&)>;

class StandardsDialogTest;
// The message box hook captures nothing and runStep is static, so both reach the running test
// through this pointer. It is null outside a test, and runStep then does nothing.
StandardsDialogTest* g_fixture = nullptr;

// Drives a modal dialog from inside its own loop. run() stores the script and blocks in Manage(),
// while the tick hook calls runStep, which takes one step per tick for the dialog on top. What the
// steps observe goes into `seen`, and message box questions go into `asked`, for the test to check
// once run() has returned.
class StandardsDialogTest : public kestro_test::DimensionDialogTest {
protected:
    void SetUp() override
    {
        DimensionDialogTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be looked for
        // here before its results are used.
        if (HasFatalFailure()) return;
        // Kept because reload() points the global at a table owned by this fixture.
        m_savedTable = gDimStdDefs;
        std::filesystem::create_directories(home.file("standards"));
        m_system = home.file("standards/SysDimen.ini");
        m_user = home.file("standards/StdDimen.ini");
        std::filesystem::copy_file(std::string(KESTRO_RESOURCES) + "/SysDimen.ini", m_system);
        std::ofstream(m_user) << "";
        reload();
        g_fixture = this;
        // Stands in for the message box: it records "title|text", with null taken as empty, and
        // answers at once with 1 for yes or 0 for no, so no question waits for a user.
        DLGC_Hooks().messageBox = [](const char* text, const char* title, short) -> short {
            g_fixture->asked.push_back(std::string(title != nullptr ? title : "") + "|" + (text != nullptr ? text : ""));
            return g_fixture->answerYes ? 1 : 0;
        };
        // Installed last, when the table, the files and g_fixture are ready for a step.
        SYS_SetTickHook(runStep);
    }
    void TearDown() override
    {
        // The hook goes first, so that no tick can reach a fixture that is being taken down.
        SYS_SetTickHook(nullptr);
        EXPECT_EQ(unanswered, 0) << "a dialog stayed up after the last scripted step";
        g_fixture = nullptr;
        IniFile::ForgetCopy(m_system);
        IniFile::ForgetCopy(m_user);
        // The global must stop pointing at m_table before the fixture's members are destroyed.
        gDimStdDefs = m_savedTable;
        DimensionDialogTest::TearDown();
    }

    // The table as a new run loads it.
    void reload()
    {
        IniFile::ForgetCopy(m_system);
        IniFile::ForgetCopy(m_user);
        // The assignment destroys the previous table, and gDimStdDefs is only repointed after the
        // load. Items found before a reload must therefore be looked up again afterwards, as the
        // Save As test does with "Shop".
        m_table = std::make_unique<DimStdDefs>();
        m_table->Load(m_system, m_user);
        gDimStdDefs = m_table.get();
    }
    // Runs the dialog on `settings` with the steps, then Cancel.
    short run(const DimenStruct& settings, std::vector<Step> script)
    {
        steps = std::move(script);
        // Every script ends with Cancel, which closes the dialog so that Manage() can return. A
        // test's own steps must therefore leave the standards dialog on top when they are done.
        steps.push_back([](qozDialog& d) { push(d, SYS_OID_CANCEL); });
        next = 0;
        // The dialog is given a copy, so `settings`, which is often gDimenData itself, is not the
        // object it was handed.
        DimenStruct copy = settings;
        Dlg dialog(copy, 0, QOZ_DLG_MODAL);
        clock.advanceTicks(1);
        return dialog.Manage();
    }
    // Runs at each tick. The step goes to the topmost modal dialog, which is why a name() step
    // placed after saveAs() acts on the name input and the step after it on the standards dialog
    // again.
    static void runStep()
    {
        StandardsDialogTest* t = g_fixture;
        if (t == nullptr) return;
        t->clock.advanceTicks(1);
        qozDialog* d = DLGC_DialogOfHandle(SYS_TopModalDialog());
        // With no modal dialog up the step is not used up; it waits for a later tick.
        if (d == nullptr) return;
        // A dialog still up after the last step is counted and ended with -1, so a wrong script
        // makes TearDown report a failure instead of hanging the run.
        if (t->next >= t->steps.size()) {
            ++t->unanswered;
            d->Terminate(-1);
            return;
        }
        // `next` moves on before the step runs. If the step itself sets off further ticks, they
        // take the following step and do not repeat this one.
        const Step step = t->steps[t->next++];
        step(*d);
    }

    // The id of the standard selected in the list, or 0 when there is no such list, no current
    // item, or an index of 0xFFFFFFFF. Ids start at 1, so 0 can stand for none.
    static unsigned short chosen(qozDialog& d)
    {
        auto* list = dynamic_cast<qozDropDownControl*>(d.FindControl(Dlg::kStandardsId));
        unsigned value = 0, index = 0;
        if (list == nullptr || list->GetCurItemUserData(value, index) == 0 || index == 0xFFFFFFFFu) return 0;
        return static_cast<unsigned short>(value);
    }
    // Selects by id and then sends the selection change event itself, so the dialog reacts as it
    // would to a user's choice. A failed ASSERT leaves only this function; the script goes on.
    static void pick(qozDialog& d, unsigned short id)
    {
        auto* list = dynamic_cast<qozDropDownControl*>(d.FindControl(Dlg::kStandardsId));
        ASSERT_NE(list, nullptr);
        unsigned index = 0;
        ASSERT_NE(list->SetCurItemByUserData(id, index), 0) << id;
        qozEvent change(EVT_LIST_SELCHANGE, EVTGRP_LIST, list);
        d.SysDispatchEvent(&d, Dlg::kStandardsId, change);
    }
    // The control must exist in `d`, since the result of FindControl is used directly.
    static bool enabled(qozDialog& d, unsigned id) { return SYS_ControlRecord(d.FindControl(id)->GetSysObj())->enabled != 0; }
    static std::string text(qozDialog& d, unsigned id)
    {
        char s[256] = "";
        d.GetControlText(id, s, short(sizeof s));
        return s;
    }
    // The name typed into the name dialog and confirmed.
    static Step name(const char* typed)
    {
        // Only the pointer is captured, so the typed string must stay alive until run() has
        // returned.
        return [typed](qozDialog& d) {
            type(d, qozInputStrDlgC::kEditId, typed);
            push(d, SYS_OID_OK);
        };
    }
    static Step saveAs() { return [](qozDialog& d) { push(d, Dlg::kSaveAsId); }; }
    // Notes the state of the standards dialog under the key `what`. It must run while that dialog
    // is on top, because enabled() needs its Save and Delete controls.
    Step record(const char* what)
    {
        return [this, what](qozDialog& d) {
            seen[what].chosen = chosen(d);
            seen[what].save = enabled(d, Dlg::kSaveId);
            seen[what].del = enabled(d, Dlg::kDeleteId);
            seen[what].cancel = text(d, SYS_OID_CANCEL);
            seen[what].percent = text(d, Dlg::kTolPercentId);
        };
    }
    // A user standard of the defaults under `label`, added to the table and
    // written to the user's file; its id (0 when the label was taken).
    static unsigned short addUserStandard(const char* label)
    {
        // Add() assigns the id in the item it is given, so the same item is written to the file
        // afterwards and its id returned. Writing before adding would store an item without its
        // own id.
        DimStdDefItem item;
        item.editable = 1;
        item.data = gDimenData;
        item.data.SetDimStdLabel(label);
        if (gDimStdDefs->Add(item) == 0) return 0;
        gDimStdDefs->WriteItemToIni(item);
        return item.data.dimStandard;
    }
    unsigned short idOf(const char* label) const
    {
        const DimStdDefItem* item = gDimStdDefs->Data(label, nullptr);
        return item != nullptr ? item->data.dimStandard : 0;
    }
    std::string userFile() const
    {
        // Read as binary, so that two calls compare the file byte for byte.
        std::ifstream in(m_user, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // These defaults are also what seen[] gives for a key that was never recorded.
    struct Seen {
        unsigned short chosen = 0;
        bool save = false, del = false;
        std::string cancel, percent;
    };
    std::map<std::string, Seen> seen;
    std::vector<std::string> asked;
    bool answerYes = true;
    std::vector<Step> steps;
    size_t next = 0;
    int unanswered = 0;

private:
    DimStdDefs* m_savedTable = nullptr;
    std::unique_ptr<DimStdDefs> m_table;
    std::string m_system, m_user;
};

TEST_F(StandardsDialogTest, SettingsOfNoStandardChooseNoneAndCannotBeSaved)
{
    DimenStruct odd = gDimenData;
    odd.dimStandard = 0;
    odd.textOffset = 0.77;
    EXPECT_EQ(run(odd, {record("open")}), 0);
    EXPECT_EQ(seen["open"].chosen, 0);
    EXPECT_FALSE(seen["open"].save);
    EXPECT_FALSE(seen["open"].del);
}

TEST_F(StandardsDialogTest, ABuiltInStandardIsShownButNotChangedAndItsNameIsRefused)
{
    const unsigned short iso = idOf(DIMEN_BuiltInStandardLabel(3).c_str());
    const long count = gDimStdDefs->Count();
    const std::string before = userFile();
    // The label's temporary string lives until the end of this whole run() expression, which keeps
    // the pointer held by name() valid while the script runs.
    run(gDimenData, {[iso](qozDialog& d) { pick(d, iso); }, record("iso"), saveAs(),
                     name(DIMEN_BuiltInStandardLabel(3).c_str())});
    EXPECT_EQ(seen["iso"].chosen, iso);
    EXPECT_FALSE(seen["iso"].save);
    EXPECT_FALSE(seen["iso"].del);
    ASSERT_EQ(asked.size(), 1u);
    // The title comes first in an entry, so string 2966 is the title and 2965 the message.
    EXPECT_EQ(asked[0], ISTR_Text(2966) + "|" + ISTR_Text(2965));
    EXPECT_EQ(gDimStdDefs->Count(), count);
    EXPECT_EQ(userFile(), before);
}

TEST_F(StandardsDialogTest, SaveAsANewNameAddsAUserStandardWithTheCurrentTextAndArrows)
{
    gDimenData.textHeight = 0.4;
    gDimenData.arrowWidth = 0.3;
    gDimenData.arrowType = 5;
    gDimenData.textPlacement = 3;
    // The two counts differ on purpose: with 4 and 1, storing the tolerance's decimals as the
    // value's would show.
    gDimenData.dimNumDecimals = 4;
    gDimenData.tolNumDecimals = 1;
    // Save As opens the name input, the name is typed and confirmed there, and the record step
    // then sees the standards dialog with the new standard chosen.
    run(gDimenData, {saveAs(), name("Shop"), record("saved")});
    const DimStdDefItem* shop = gDimStdDefs->Data("Shop", nullptr);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->editable, 1);
    EXPECT_DOUBLE_EQ(shop->data.textHeight, 0.4);
    EXPECT_DOUBLE_EQ(shop->data.arrowWidth, 0.3);
    EXPECT_EQ(shop->data.arrowType, 5);
    EXPECT_EQ(shop->data.textPlacement, 3);
    EXPECT_EQ(shop->data.dimNumDecimals, 4) << "the value's decimals, not the tolerance's";
    EXPECT_EQ(seen["saved"].chosen, shop->data.dimStandard);
    EXPECT_TRUE(seen["saved"].save);
    EXPECT_EQ(seen["saved"].cancel, ISTR_Text(6544));
    // A new run finds it in the user's file.
    reload();
    ASSERT_NE(gDimStdDefs->Data("Shop", nullptr), nullptr);
    EXPECT_EQ(gDimStdDefs->Data("Shop", nullptr)->data.arrowType, 5);
}

TEST_F(StandardsDialogTest, ANameInOtherLetterCaseReplacesThatStandardUnderItsOwnNameAndId)
{
    const unsigned short id = addUserStandard("Shop Floor");
    ASSERT_NE(id, 0);
    const long count = gDimStdDefs->Count();
    // answerYes is true by default, so the question about replacing is answered with 1 and the
    // script carries on in the standards dialog.
    run(gDimenData, {saveAs(), name("shop floor"), [](qozDialog& d) { type(d, Dlg::kTextOffsetId, "0.5"); }, record("x")});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], ISTR_Text(6547) + "|" + ISTR_Text(2967));
    EXPECT_EQ(gDimStdDefs->Count(), count);
    // Looked up by the old id, which shows that the replacement kept it; the label keeps its
    // capitals although "shop floor" was typed.
    const DimStdDefItem* replaced = gDimStdDefs->Data(id, nullptr);
    ASSERT_NE(replaced, nullptr);
    EXPECT_STREQ(replaced->data.stdLabel, "Shop Floor");
}

TEST_F(StandardsDialogTest, ATolerancePercentOfZeroIsStoredAsAHundred)
{
    const unsigned short id = addUserStandard("Zero");
    ASSERT_NE(id, 0);
    run(gDimenData, {[id](qozDialog& d) { pick(d, id); }, [](qozDialog& d) { type(d, Dlg::kTolPercentId, "0"); },
                     [](qozDialog& d) { push(d, Dlg::kSaveId); }});
    // The field holds a fraction, so a hundred percent is stored as 1.0.
    EXPECT_DOUBLE_EQ(gDimStdDefs->Data(id, nullptr)->data.tolTextPercent, 1.0);
}

TEST_F(StandardsDialogTest, DeletingTheLastStandardChoosesTheOneBeforeIt)
{
    // The order matters: "Last Shop" is added last and "First Shop" just before it, which makes
    // the latter the one expected to be chosen after the deletion.
    for (const char* label : {"First Shop", "Last Shop"}) ASSERT_NE(addUserStandard(label), 0) << label;
    const unsigned short first = idOf("First Shop"), last = idOf("Last Shop");
    run(gDimenData, {[last](qozDialog& d) { pick(d, last); }, [](qozDialog& d) { push(d, Dlg::kDeleteId); }, record("after")});
    EXPECT_EQ(gDimStdDefs->Data("Last Shop", nullptr), nullptr);
    EXPECT_EQ(seen["after"].chosen, first);
    EXPECT_EQ(seen["after"].cancel, ISTR_Text(6544));
    // Reading the files again shows that the deletion reached the user's file and left the other
    // standard in it.
    reload();
    EXPECT_EQ(gDimStdDefs->Data("Last Shop", nullptr), nullptr);
    EXPECT_NE(gDimStdDefs->Data("First Shop", nullptr), nullptr);
}

TEST_F(StandardsDialogTest, ANameTheStandardsFileCannotHoldIsRefusedAndTheFileStaysAsItWas)
{
    const std::string before = userFile();
    const long count = gDimStdDefs->Count();
    // These characters have a meaning in an INI file: brackets enclose section names, the equals
    // sign parts key from value, and a semicolon commonly starts a comment.
    for (const char* bad : {"Bad]Name", "Bad=Name", "[Shop", "Semi;colon"}) {
        // run() resets the script but not the questions, and each name must cause exactly one.
        asked.clear();
        run(gDimenData, {saveAs(), name(bad)});
        ASSERT_EQ(asked.size(), 1u) << bad;
        EXPECT_EQ(asked[0], ISTR_Text(6546) + "|" + ISTR_Text(6548)) << bad;
    }
    EXPECT_EQ(gDimStdDefs->Count(), count);
    EXPECT_EQ(userFile(), before);
}

TEST_F(StandardsDialogTest, StorableNamesLoseTheirBlanksAndRefuseControlCharacters)
{
    // An empty result means the name is refused. Blanks at the ends are dropped, 32 characters are
    // accepted and 33 are refused, not cut. A label set directly on a settings record is cut to 32
    // instead, as the standards files test shows.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"  Shop  ", "Shop"}, {"Tab\tInside", ""}, {"Line\nBreak", ""}, {"", ""}, {"   ", ""},
                 {"Exactly thirty-two characters ok", "Exactly thirty-two characters ok"},
                 {"Thirty-three characters too long!", ""}};
    for (const auto& c : cases) EXPECT_EQ(DIMEN_StorableStandardName(c.typed), c.stored) << "'" << c.typed << "'";
}

TEST_F(StandardsDialogTest, ACopiedSettingsRecordCarriesNoTextItems)
{
    DimenStruct owner = gDimenData;
    // A made-up address that is only compared, never followed. A copy that took over the pointer
    // would show it as non-null.
    owner.textItems[0] = reinterpret_cast<TextClass*>(&owner);
    owner.textSlotsInUse = 1;
    const DimenStruct copy = owner;
    EXPECT_EQ(copy.textItems[0], nullptr);
    EXPECT_EQ(copy.gdtData, nullptr);
    // Cleared before `owner` goes out of scope, so that the made-up address is not left in it when
    // it is destroyed.
    owner.textItems[0] = nullptr;
}

}  // namespace
