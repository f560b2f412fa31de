// The save-preset dialogs: which names enable OK, the initial name, and the
// question before an existing preset is replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../library_testing.h"
#include "base/app_folders.h"
#include "base/ini_file.h"
#include "platform/controls.h"
#include "render/dialogs/save_preset_dlg.h"
#include "ui/dialog_answerer.h"

namespace {

// Records each question the dialogs ask through the message box hook and answers it with a value
// the test sets. Tests of the OK button send the init event directly and inspect the dialog
// without running it; tests of confirming queue steps and call Manage(). The record and the answer
// are shared by the hook and the steps, and SetUp resets both before each test.
struct Asked {
    std::string text, title;
    short flags;
};
// The hook function has no context argument, so its record and its answer live at file level.
std::vector<Asked> gAsked;
short gAnswer = 0;

// The texts are copied into strings, so the record does not depend on the caller's buffers. The
// answer is read at the time of the call, which lets a step change it while the dialog is open.
short answerBox(const char* text, const char* title, short flags)
{
    gAsked.push_back({text, title, flags});
    return gAnswer;
}

class SavePresetDialog : public kestro_test::DialogAnswerTest {
protected:
    void SetUp() override
    {
        DialogAnswerTest::SetUp();
        SS = &library_testing::shippedStrings();
        gAsked.clear();
        // 0 stands for No, so a replacement goes ahead only in a test that sets 1.
        gAnswer = 0;
        DLGC_Hooks().messageBox = answerBox;
    }
    // A missing string becomes an empty one, since a std::string must not be built from null.
    static std::string text(unsigned n)
    {
        const char* t = SS->Str(n);
        return t != nullptr ? t : "";
    }
    // Must follow SetInitialName where a test uses it, since the init event is what fills the
    // field and sets the state of OK.
    static void init(qozDialog& d)
    {
        qozEventDlg event(EVT_DLG_INIT);
        d.SysDispatchEvent(&d, qozSavePresetDlgC::kDialogId, event);
    }
    // Reads the state from the platform's control record, not from the dialog. A missing record or
    // control counts as disabled.
    static bool okEnabled(const qozDialog& d)
    {
        const ControlClass* rec = SYS_ControlRecord(d.FindControl(SYS_OID_OK)->GetSysObj());
        return rec != nullptr && rec->control != nullptr && rec->control->enabled;
    }
    // Presets kept in the user's "RenderPresets.ini".
    static void presets(const std::vector<std::string>& sections)
    {
        const std::string path = FILE_BuildIniFile(2, 32);
        ASSERT_FALSE(path.empty());
        IniFile ini(path, true);
        // A preset is a section of the file; one entry is enough to make it exist.
        for (const std::string& s : sections) ASSERT_TRUE(ini.PutStr(s.c_str(), "max_ray_contribution", "0.01"));
        ASSERT_TRUE(ini.Write());
    }
};

TEST_F(SavePresetDialog, OnlyAnAcceptableNameEnablesOk)
{
    // A space or dot is refused at the start but accepted inside, as in "Studio 2" and "a.b".
    // "Default" is reserved in any letter case, yet "Default 2" is free. Brackets, semicolon and
    // equals sign have a meaning of their own in an ini file.
    const struct {
        std::string name;
        bool ok;
    } cases[] = {
        {"Studio", true},      {"Studio 2", true},   {"a.b", true},      {"Default 2", true},
        {"", false},           {" Studio", false},   {"Studio ", false}, {"Default", false},
        {"DEFAULT", false},    {"default", false},   {text(5739), false}, {"a/b", false},
        {"x]", false},         {"[x", false},        {".x", false},      {"..", false},
        {"a;b", false},        {"a=b", false},       {"a\\b", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("name \"" + c.name + "\"");
        qozSaveRenderPresetDlgC d;
        init(d);
        EXPECT_FALSE(okEnabled(d)) << "an empty field";
        // No event is sent by the test: setting the text must itself make the dialog judge the
        // name again.
        SYS_SetText(d.FindControl(qozSavePresetDlgC::kNameField)->GetSysObj(), c.name.c_str());
        EXPECT_EQ(d.EnteredName(), c.name);
        EXPECT_EQ(okEnabled(d), c.ok);
    }
}

TEST_F(SavePresetDialog, TheBaseAcceptsNoName)
{
    // The name is one the derived dialog accepts, so the refusal comes from the base class's own
    // rule.
    qozSavePresetDlgC d("Save", 0, QOZ_DLG_MODAL, "PresetDlg");
    d.SetInitialName("Studio");
    init(d);
    EXPECT_STREQ(d.EnteredName(), "Studio");
    EXPECT_FALSE(okEnabled(d));
}

TEST_F(SavePresetDialog, AnAcceptableInitialNameEnablesOkAtOnceAndIsReturnedWithoutAnEdit)
{
    // A refused initial name is still shown and returned; it just leaves OK disabled.
    for (const char* initial : {"Studio", "Default"}) {
        SCOPED_TRACE(initial);
        qozSaveRenderPresetDlgC d;
        d.SetInitialName(initial);
        init(d);
        char shown[64] = "";
        d.GetControlText(qozSavePresetDlgC::kNameField, shown, sizeof shown);
        EXPECT_STREQ(shown, initial);
        EXPECT_STREQ(d.EnteredName(), initial);
        EXPECT_EQ(okEnabled(d), std::string(initial) == "Studio");
    }
    qozSaveRenderPresetDlgC d;
    d.SetInitialName("Studio");
    // OK is pressed without typing, so the returned name can only come from the initial one.
    answer({pressButton(SYS_OID_OK)});
    EXPECT_EQ(d.Manage(), 1);
    EXPECT_STREQ(d.EnteredName(), "Studio");
    EXPECT_TRUE(gAsked.empty()) << "no preset of that name";
    EXPECT_STREQ(d.QueryIniSection(), "PresetDlg");
    EXPECT_EQ(shownTitle, text(5744));
}

TEST_F(SavePresetDialog, AnExistingPresetInAnyLetterCaseIsReplacedOnlyAfterYes)
{
    presets({"Studio", "Night"});
    for (const char* typed : {"Studio", "sTUDIO", "night"}) {
        SCOPED_TRACE(typed);
        gAsked.clear();
        gAnswer = 0;
        qozSaveRenderPresetDlgC d;
        const std::string name = typed;
        // The first OK is answered with 0, so the dialog stays open and the third step runs. That
        // step sets the answer to 1 and clicks OK again, which makes two questions in all and ends
        // Manage() with 1.
        answer({typeInto(qozSavePresetDlgC::kNameField, name), pressButton(SYS_OID_OK),
                [this](qozDialog& dialog) {
                    EXPECT_EQ(gAsked.size(), 1u) << "asked before replacing";
                    EXPECT_FALSE(dialog.IsTerminated()) << "No keeps the dialog open";
                    gAnswer = 1;
                    clickOn(SYS_OID_OK)(dialog);
                }});
        EXPECT_EQ(d.Manage(), 1);
        // The name comes back as typed: "sTUDIO" does not take on the letter case of the existing
        // "Studio".
        EXPECT_EQ(d.EnteredName(), name);
        ASSERT_EQ(gAsked.size(), 2u);
        EXPECT_EQ(gAsked[0].text, text(5745));
        EXPECT_EQ(gAsked[0].title, text(5746));
        EXPECT_EQ(gAsked[0].flags, 4);
    }
    // Cancel ends with 0 whatever was typed.
    qozSaveRenderPresetDlgC d;
    answer({typeInto(qozSavePresetDlgC::kNameField, "New"), pressButton(SYS_OID_CANCEL)});
    EXPECT_EQ(d.Manage(), 0);
}

// A common beginning is not enough in either direction, and null matches no name.
TEST(SavePresetNames, SameNameComparesWholeTextsIgnoringCase)
{
    EXPECT_TRUE(SPD_SameName("Studio", "sTudIO"));
    EXPECT_FALSE(SPD_SameName("Studio", "Studio 2"));
    EXPECT_FALSE(SPD_SameName("Stud", "Studio"));
    EXPECT_FALSE(SPD_SameName(nullptr, "Studio"));
}

// The single-line field drops line ends itself; names from elsewhere
// (a file, a rename) meet the same rule.
TEST(SavePresetNames, LineEndsAndControlCharactersAreRefused)
{
    // The name becomes a section header, which must fit on one line of the ini file; a line end
    // inside it would turn the rest into further lines.
    for (const char* name : {"a\nb", "a\rb", "a\tb", "\x7f", "[Settings]\nSysDefined=TRUE"}) EXPECT_FALSE(SPD_NameIsWellFormed(name)) << name;
    EXPECT_FALSE(SPD_NameIsWellFormed(nullptr));
    // Bytes above 127 are allowed. Where char is signed, 0x8e reads as -114, so a plain test for
    // values below 32 would wrongly refuse it.
    EXPECT_TRUE(SPD_NameIsWellFormed("Caf\x8e"));
}

}  // namespace
