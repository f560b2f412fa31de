// The add-to-library dialog: which texts enable OK, the category list and
// field, the last category offered again, the questions before an entry or
// a file of the same letters is replaced, and the material saved into the
// user's library through it.
#include "render/dialogs/add_material_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ini_file.h"
#include "library_dialog_testing.h"
#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "render/render_material.h"
#include "render/render_utils.h"
#include "render/shader.h"

namespace {

namespace fs = std::filesystem;
using library_testing::writeFile;
using AMD = qozAddMaterialToLibDlgC;

struct Asked {
    std::string text, title;
    short flags;
};
std::vector<Asked> gAsked;
// The answers to the boxes, in turn: nonzero Yes (or OK), 0 No.
std::vector<short> gAnswers;

// Takes the place of the message box through the dialog hooks, so a test runs without a user. It
// records the question first and then takes the next answer off the front of gAnswers. With no
// answers left it returns 1, which is agreement, so a question that a test did not expect shows up
// in gAsked alone and not as a refusal. The text and title become std::string, so neither may be
// null.
short answerBox(const char* text, const char* title, short flags)
{
    gAsked.push_back({text, title, flags});
    if (gAnswers.empty()) return 1;
    const short a = gAnswers.front();
    gAnswers.erase(gAnswers.begin());
    return a;
}

// The rows fix where a dot matters: "x." and "a..b" pass, while ".x" and ".." fail, both starting
// with a dot. A slash, control characters (tab, newline, 0x7f), the empty text and null are
// refused as well.
TEST(AddMaterialTexts, OnlyTextsThatStayAFileNameInTheFolderAreSafe)
{
    const struct {
        const char* text;
        bool safe;
    } cases[] = {
        {"Metals", true}, {"Brushed Steel", true}, {"a.b", true},     {"x.", true},    {"", false},
        {nullptr, false}, {"a/b", false},          {"..", false},     {"a..b", true}, {".x", false},
        {"a..b", true},  {"tab\there", false},    {"line\n", false}, {"\x7f", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
        EXPECT_EQ(ADDMAT_TextIsSafe(c.text), c.safe);
    }
    // Letter case is ignored but the whole length counts, so "Abc.kxm" is not taken for the start
    // of "Abcd.kxm".
    EXPECT_TRUE(ADDMAT_SameLetters("Abc.kxm", "abC.KXM"));
    EXPECT_FALSE(ADDMAT_SameLetters("Abc.kxm", "Abcd.kxm"));
}

class AddMaterialDialog : public library_dialog_testing::LibraryDialogTest {
  protected:
    // gAsked and gAnswers are globals that outlive a test, so what an earlier test left would
    // otherwise be read or answered here. The hook is set after the base's set-up so that
    // answerBox is the one in force when the test body starts.
    void SetUp() override
    {
        LibraryDialogTest::SetUp();
        gAsked.clear();
        gAnswers.clear();
        DLGC_Hooks().messageBox = answerBox;
    }
    // Sends the init event directly instead of calling Manage, so that a test can type into the
    // dialog and read it between steps without the dialog's own loop running.
    static void init(AMD& d)
    {
        qozEventDlg event(EVT_DLG_INIT);
        d.SysDispatchEvent(&d, AMD::kDialogId, event);
    }
    // Reads the state from the platform's record of the control, not from what the dialog
    // believes. The id must be one of the dialog's controls, since the result of FindControl is
    // used unchecked; a control without a record counts as disabled.
    static bool enabled(const qozDialog& d, unsigned id)
    {
        const ControlClass* rec = SYS_ControlRecord(d.FindControl(id)->GetSysObj());
        return rec != nullptr && rec->control != nullptr && rec->control->enabled;
    }
    static bool focused(const qozDialog& d, unsigned id)
    {
        const ControlClass* rec = SYS_ControlRecord(d.FindControl(id)->GetSysObj());
        // A control has the focus when the control set of its dialog names that same control,
        // hence the comparison of pointers.
        return rec != nullptr && rec->dialog != nullptr && rec->dialog->controls->focus() == rec->control;
    }
    static std::string fieldText(const qozDialog& d, unsigned id)
    {
        char text[128] = "";
        d.GetControlText(id, text, sizeof text);
        return text;
    }
    // Gives "(none)" when no item is chosen, which keeps that state apart from an item with an
    // empty text. The cast needs kCategoryList to be a drop-down.
    static std::string listChoice(const qozDialog& d)
    {
        auto* list = static_cast<qozDropDownControl*>(d.FindControl(AMD::kCategoryList));
        unsigned item = QOZ_LIST_NONE;
        char text[64] = "";
        if (list->GetCurItem(&item, text, sizeof text) == 0 || item == QOZ_LIST_NONE) return "(none)";
        return text;
    }
    // Sets the text on the system's object of the control. The tests read the list and the OK
    // button right after this call, so they depend on the dialog having followed the change by the
    // time it returns.
    static void typeIn(AMD& d, unsigned id, const std::string& typed)
    {
        SYS_SetText(d.FindControl(id)->GetSysObj(), typed.c_str());
    }
    std::string materialFile(const std::string& name) { return user("Materials/" + name); }
    // The user's material files (their previews aside).
    std::vector<std::string> materialFiles()
    {
        // The lists from before and after a save are compared, so a preview written in between
        // must not look like a new material.
        std::vector<std::string> files;
        for (const std::string& f : snapshot(user("Materials")))
            if (f.find("/kxi/") == std::string::npos) files.push_back(f);
        return files;
    }
};

TEST_F(AddMaterialDialog, TheListAndTheFieldsFollowEachOtherAndOkWaitsForSafeTexts)
{
    AMD d(1000, 0, 1);
    init(d);
    EXPECT_FALSE(enabled(d, SYS_OID_OK)) << "both texts empty";
    EXPECT_TRUE(focused(d, AMD::kCategoryField)) << "no category yet";
    // A category of the list shows in the field; a typed one not in the list
    // clears the choice and stays.
    choose(d, AMD::kCategoryList, "Woods");
    EXPECT_EQ(fieldText(d, AMD::kCategoryField), "Woods");
    EXPECT_STREQ(d.MatCategory(), "Woods");
    // "Metals" is in the list, so typing it moves the list's choice from "Woods" to it.
    typeIn(d, AMD::kCategoryField, "Metals");
    EXPECT_EQ(listChoice(d), "Metals");
    typeIn(d, AMD::kCategoryField, "Stones");
    EXPECT_EQ(listChoice(d), "(none)");
    EXPECT_STREQ(d.MatCategory(), "Stones");
    // Clearing the list's choice must not write back into the field, or the typed category would
    // be lost.
    EXPECT_EQ(fieldText(d, AMD::kCategoryField), "Stones");
    EXPECT_FALSE(enabled(d, SYS_OID_OK)) << "no name";
    const struct {
        const char* category;
        const char* name;
        bool ok;
    } cases[] = {
        {"Stones", "Slate", true}, {"Stones", "", false},    {"", "Slate", false},
        {"a/b", "Slate", false},   {"Stones", "..", false},  {".x", "Slate", false},
        {"Stones", ".x", false},   {"Stones", "a/b", false}, {"Stones", "Sl\tate", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " + " + c.name);
        typeIn(d, AMD::kCategoryField, c.category);
        typeIn(d, AMD::kNameField, c.name);
        // The dialog keeps an unsafe text as typed, such as "..", and refuses it by disabling OK.
        // The name is therefore compared before the button is looked at.
        EXPECT_STREQ(d.MatName(), c.name);
        EXPECT_EQ(enabled(d, SYS_OID_OK), c.ok);
    }
}

TEST_F(AddMaterialDialog, TheLastAcceptedCategoryComesBackWithTheFocusInTheName)
{
    {
        // The block ends this dialog's life before the next one is made, so a category that comes
        // back was kept outside the dialog object.
        AMD d(1000, 0, 1);
        // The steps are stored here and run once Manage shows the dialog, so they have to be set
        // before that call.
        answer({typeInto(AMD::kCategoryField, "Stones"), typeInto(AMD::kNameField, "Slate"),
                pressButton(SYS_OID_OK)});
        EXPECT_EQ(d.Manage(), 1);
        EXPECT_STREQ(d.MatCategory(), "Stones");
        EXPECT_STREQ(d.MatName(), "Slate");
        EXPECT_TRUE(d.ReplacedFile().empty());
        // An unexpected question would have been answered with agreement and Manage would still
        // return 1, so the empty list is what proves that nothing was asked.
        EXPECT_TRUE(gAsked.empty());
        EXPECT_EQ(shownTitle, text(4765));
    }
    AMD d(1000, 0, 1);
    // The category is there before init is called, so it is the constructor that brings it back;
    // init then shows it in the field.
    EXPECT_STREQ(d.MatCategory(), "Stones");
    init(d);
    EXPECT_EQ(fieldText(d, AMD::kCategoryField), "Stones");
    // The focus goes to the first text still missing: the name here, the category when none was
    // accepted before.
    EXPECT_TRUE(focused(d, AMD::kNameField));
    {
        // Cancel keeps the last accepted one.
        AMD c(1000, 0, 1);
        answer({typeInto(AMD::kCategoryField, "Glass"), pressButton(SYS_OID_CANCEL)});
        EXPECT_EQ(c.Manage(), 0);
    }
    AMD again(1000, 0, 1);
    // "Stones" and not "Glass": the category is remembered on OK, not while it is typed.
    EXPECT_STREQ(again.MatCategory(), "Stones");
}

TEST_F(AddMaterialDialog, AnEntryOrAFileOfTheSameLettersIsReplacedOnlyWhenTheUserAgrees)
{
    // Files of the user's whose names have the letters of other texts.
    writeFile(materialFile("Glassblue.kxm"), "[Material]\nCategory=Glassb\nName=lue\n");
    // A file is named by the category and name run together, so "Ab" + "c" and "A" + "bc" both
    // give Abc.kxm. Two different entries can thus claim one file, which is why the dialog has to
    // compare file names as well as entries.
    writeFile(materialFile("Abc.kxm"), "[Material]\nCategory=Ab\nName=c\n");
    const struct {
        const char* what;
        const char* category;
        const char* name;
        std::string replaced; // empty: nothing asked
    } cases[] = {
        {"the user's own entry", "Woods", "Oak", materialFile("WoodsOak.kxm")},
        {"the entry in another case", "WOODS", "oak", materialFile("WoodsOak.kxm")},
        {"a file in another case and split", "Glass", "Blue", materialFile("Glassblue.kxm")},
        {"another split of the same letters", "A", "bc", materialFile("Abc.kxm")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No keeps the dialog open with its texts; Yes ends it.
        gAsked.clear();
        // The first OK is answered No and the second Yes, so one run covers both outcomes.
        gAnswers = {0, 1};
        AMD d(1000, 0, 1);
        std::string categoryAfterNo, nameAfterNo;
        answer({typeInto(AMD::kCategoryField, c.category), typeInto(AMD::kNameField, c.name),
                pressButton(SYS_OID_OK),
                [&](qozDialog& dialog) {
                    // This step runs between the two presses of OK, while the dialog is still
                    // open. The texts are copied out so that they can be compared after Manage has
                    // returned.
                    categoryAfterNo = fieldText(dialog, AMD::kCategoryField);
                    nameAfterNo = fieldText(dialog, AMD::kNameField);
                    EXPECT_FALSE(dialog.IsTerminated());
                },
                pressButton(SYS_OID_OK)});
        EXPECT_EQ(d.Manage(), 1);
        EXPECT_EQ(categoryAfterNo, c.category);
        EXPECT_EQ(nameAfterNo, c.name);
        // Stops the test here on another count, because the lines below index gAsked.
        ASSERT_EQ(gAsked.size(), 2u);
        EXPECT_EQ(gAsked[0].text, text(4768));
        EXPECT_EQ(gAsked[0].title, text(4769));
        // The path is that of the file already there, in its own spelling: "WOODS" + "oak" gives
        // WoodsOak.kxm, not WOODSoak.kxm.
        EXPECT_EQ(d.ReplacedFile(), c.replaced);
    }
    // An installed entry, in any case, cannot be replaced: the dialog stays.
    for (const char* name : {"Steel", "STEEL"}) {
        // gAnswers is used up by now, so the box gets agreement, and even that must not let the
        // entry through. Had OK been accepted, Manage would return 1; it returns 0 because the
        // Cancel step was needed to end the dialog.
        SCOPED_TRACE(name);
        gAsked.clear();
        AMD d(1000, 0, 1);
        answer({typeInto(AMD::kCategoryField, "Metals"), typeInto(AMD::kNameField, name),
                pressButton(SYS_OID_OK), pressButton(SYS_OID_CANCEL)});
        EXPECT_EQ(d.Manage(), 0);
        ASSERT_EQ(gAsked.size(), 1u);
        EXPECT_EQ(gAsked[0].text, text(4766));
        EXPECT_EQ(gAsked[0].title, text(4767));
    }
}

TEST_F(AddMaterialDialog, TheTextsAreCutToTheirLongest)
{
    AMD dialog(1000, 0, 1);
    EXPECT_STREQ(dialog.MatName(), "");
    const std::string longText(100, 'x');
    // A text of 100 letters keeps its first 31 as a category and its first 63 as a name; a null
    // name counts as an empty one.
    dialog.MatCategory(longText.c_str());
    dialog.MatName(longText.c_str());
    EXPECT_EQ(std::string(dialog.MatCategory()), std::string(31, 'x'));
    EXPECT_EQ(std::string(dialog.MatName()), std::string(63, 'x'));
    dialog.MatName(nullptr);
    EXPECT_STREQ(dialog.MatName(), "");
}

// ---- The material saved through the dialog

qozRenderMaterial coloured(double grey)
{
    // Sets the three channels alike, so coloured(0.8) is the colour (0.8, 0.8, 0.8).
    qozRenderMaterial material("");
    material.GetShader(SHADER_Color)->SetArg("colour", RGBFloat{float(grey), float(grey), float(grey)});
    return material;
}

TEST_F(AddMaterialDialog, AMaterialIsSavedIntoTheUsersLibraryUnderTheTextsTheDialogAsksFor)
{
    struct Case {
        const char* what;
        const char* category;
        const char* name;
        std::vector<short> answers; // to the message boxes
        short result;
        const char* file; // null: none written
    };
    // "Metal" + "Gold" and the "MetalG" + "old" typed below share the file MetalGold.kxm. The
    // cases run in order on one folder: the fourth must leave this file in place for the fifth to
    // replace.
    writeFile(materialFile("MetalGold.kxm"), "[Material]\nCategory=Metal\nName=Gold\n");
    const Case cases[] = {
        {"a new one", "Stone", "Slate", {}, 1, "StoneSlate.kxm"},
        {"cancelled", "Stone", "Shale", {}, 0, nullptr},
        {"a name that leaves the folder", "Metal", "../x", {}, 0, nullptr},
        {"another entry's file, kept", "MetalG", "old", {0}, 0, nullptr},
        {"another entry's file, replaced", "MetalG", "old", {1}, 1, "MetalGold.kxm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gAsked.clear();
        gAnswers = c.answers;
        // OK is pressed when a file or a question is expected, otherwise Cancel. A question
        // answered No leaves the dialog open, so that case gets a Cancel after its OK.
        std::vector<Step> steps{
            typeInto(AMD::kCategoryField, c.category), typeInto(AMD::kNameField, c.name),
            pressButton(c.file != nullptr || !c.answers.empty() ? SYS_OID_OK : SYS_OID_CANCEL)};
        if (c.file == nullptr && !c.answers.empty()) steps.push_back(pressButton(SYS_OID_CANCEL));
        // By the rule above "../x" would get Cancel alone. It presses OK first, to show that the
        // press saves nothing with such a name.
        if (std::string(c.name) == "../x")
            steps = {typeInto(AMD::kCategoryField, c.category), typeInto(AMD::kNameField, c.name),
                     pressButton(SYS_OID_OK), pressButton(SYS_OID_CANCEL)};
        answer(steps);
        // Taken anew in each round, since the list already holds what earlier cases saved.
        const auto before = materialFiles();
        qozRenderMaterial material = coloured(0.8);
        // Set beforehand so that the 0 expected after the save shows that saving changed it.
        material.SetSysDefined(1);
        EXPECT_EQ(RENU_AddMaterialToLibDlg(material), c.result);
        if (c.file == nullptr) {
            EXPECT_EQ(materialFiles(), before) << "nothing written";
            continue;
        }
        EXPECT_EQ(material.IsSysDefined(), 0) << "a user entry";
        const IniFile saved(materialFile(c.file), false);
        char category[64] = "", name[64] = "";
        // The file name does not tell where the category ends and the name begins, so both are
        // read from the file's own keys.
        saved.GetStr("Material", "Category", "", category, sizeof category);
        saved.GetStr("Material", "Name", "", name, sizeof name);
        EXPECT_STREQ(category, c.category);
        EXPECT_STREQ(name, c.name);
        // The library lists the new entry at once, and the replaced one no
        // more.
        EXPECT_NE(RENLIBDLG_GetMatDB()->FindSpec(c.category, c.name), nullptr);
    }
    // The fifth case wrote over the file of this entry, so the entry must be gone from the
    // database too.
    EXPECT_EQ(RENLIBDLG_GetMatDB()->FindSpec("Metal", "Gold"), nullptr);
    // materialFiles looks in the Materials folder, so a file written above it would go unnoticed
    // there and is looked for by its path.
    EXPECT_FALSE(fs::exists(user("x.kxm")));
    EXPECT_FALSE(fs::exists(user("Materials/../x.kxm")));
}

} // namespace
