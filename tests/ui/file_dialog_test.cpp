/*
 * Runs the file dialog and the calls built on it against a small folder tree in a test home,
 * without a user. script() installs an onShown hook that carries out one step for each dialog run,
 * so a call such as SYS_OpenFile is answered from inside its own loop. The message box and the
 * alert are replaced by recorders, whose texts the tests compare afterwards. Hooks, strings, prefs
 * and edition are process-wide, so SetUp installs what the tests need and TearDown clears it.
 */
#include "ui/file_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/file_name_spec.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "platform/controls.h"
#include "platform/input.h"
#include "ui/list_controls.h"
#include "ui/ui_fixture.h"

using namespace kestro_test;

namespace {

// What the message box was asked and how it answers.
struct BoxLog {
    std::vector<std::string> texts;
    // 0 refuses and 1 agrees, so a fresh log declines to replace a file.
    short answer = 0;
};
// Global because answerBox is a plain function and has no fixture to write to; SetUp replaces it,
// so no box is carried over from an earlier test.
BoxLog gBox;

short answerBox(const char* text, const char* title, short)
{
    // A null title or text becomes an empty one, since building a std::string from a null pointer
    // is undefined.
    gBox.texts.push_back(std::string(title ? title : "") + ": " + (text ? text : ""));
    return gBox.answer;
}

class FileDialogTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        gBox = BoxLog{};
        DLGC_Hooks().messageBox = answerBox;
        // Clears the hooks first; the alert set next would be lost the other way round.
        FILEDLG_Hooks() = FileDialogHooks{};
        FILEDLG_Hooks().alert = [this](const char* text, const char* title, const char* button) {
            alerts.push_back(std::string(title) + "|" + text + "|" + button);
        };
        // The shipped texts (the dialog's labels and questions), with the
        // alerts' texts made recognisable.
        InternationalString shipped;
        ASSERT_TRUE(shipped.LoadFile(KESTRO_SHIPPED_STRINGS)) << KESTRO_SHIPPED_STRINGS;
        std::vector<std::string> texts(6200);
        for (unsigned id = 1; id <= texts.size(); ++id)
            texts[id - 1] = shipped.Str(id);
        texts[128 - 1] = "OK";
        texts[813 - 1] = "Open File";
        texts[3760 - 1] = "Save File";
        texts[5894 - 1] = "Save name too long";
        texts[5895 - 1] = "Open name too long";
        strings = std::make_unique<InternationalString>(texts);
        // SS is a plain pointer into the fixture's strings, valid until TearDown clears it.
        SS = strings.get();
        // The folder keeps its final slash, so file names can be appended directly and it compares
        // equal to what Folder() gives.
        demo = home.file("demo/");
        for (const char* file : {"Bracket.ke", "Housing.KE", "plan.dxf", "notes.txt", ".hidden.ke", "Parts/gear.stl",
                                 ".secret/key.ke", "Parts/Deep/axle.ke"})
            write(demo + file);
    }
    void TearDown() override
    {
        // The installed hooks capture this fixture, and SS and prefs may point into it, so all of
        // them are dropped before the fixture is destroyed.
        FILEDLG_Hooks() = FileDialogHooks{};
        SS = nullptr;
        prefs = nullptr;
        BASE_SetEdition(qozEdition::Kestro);
        RunSaveOpenDialogFirstTime = false;
        UiTest::TearDown();
    }
    static void write(const std::string& path, const std::string& text = "x")
    {
        // The parent folders are made on demand, which is how "Parts/Deep/" and ".secret/" come
        // into being.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
    }
    static std::string read(const std::string& path)
    {
        // A missing file reads as an empty string, so a result of "x" shows that the file still
        // exists as well as that its content is unchanged.
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::vector<std::string> shown(const qozFileDialogC& dialog)
    {
        std::vector<std::string> names;
        for (const auto& entry : dialog.Entries()) names.push_back(entry.isFolder ? entry.name + "/" : entry.name);
        return names;
    }
    // Scripts the dialogs: each run gets the next step.
    void script(std::vector<std::function<void(qozFileDialogC&)>> steps)
    {
        runs = 0;
        FILEDLG_Hooks().onShown = [this, steps](qozFileDialogC& dialog) {
            const size_t at = static_cast<size_t>(runs++);
            if (at < steps.size())
                steps[at](dialog);
            else
                dialog.Cancel();
        };
    }
    // Makes name and folder the current document, from which the save dialogs take their proposal
    // and starting folder.
    void useDocument(const std::string& name, const std::string& folder)
    {
        userPrefs = std::make_unique<UserPrefs>();
        prefs = userPrefs.get();
        prefs->docFileSpec.name = name;
        prefs->docFileSpec.path = folder;
    }

    std::unique_ptr<InternationalString> strings;
    std::unique_ptr<UserPrefs> userPrefs;
    std::string demo;
    std::vector<std::string> alerts;
    int runs = 0;
};

TEST_F(FileDialogTest, TheOpenDialogListsFoldersThenFilesAndHidesDotFiles)
{
    qozFileDialogC dialog(qozFileDialogMode::Open, demo);
    EXPECT_EQ(dialog.Folder(), demo);
    EXPECT_EQ(shown(dialog), (std::vector<std::string>{"Parts/", "Bracket.ke", "Housing.KE", "notes.txt", "plan.dxf"}));
    // The path drop-down runs from the current folder up to the root.
    EXPECT_EQ(dialog.PathItems().front(), demo);
    EXPECT_EQ(dialog.PathItems().back(), "/");
}

TEST_F(FileDialogTest, LabelsAndTitlesComeFromTheShippedStringsFile)
{
    struct Case {
        qozFileDialogMode mode;
        const char* pathLabel;
        const char* okLabel;
        const char* title;
    } cases[] = {
        {qozFileDialogMode::Open, "Look in:", "Open", "Open"},
        {qozFileDialogMode::Save, "Save in:", "Save", "Save"},
        {qozFileDialogMode::Folder, "Look in:", "Choose", "Choose a Folder"},
    };
    for (const Case& c : cases) {
        // The name and extension are passed in every mode, including those whose labels do not
        // depend on them.
        qozFileDialogC dialog(c.mode, demo, "x", ".dxf");
        char text[64] = {};
        dialog.GetControlText(qozFileDialogC::kPathLabelId, text, sizeof text);
        EXPECT_STREQ(text, c.pathLabel);
        dialog.GetControlText(SYS_OID_OK, text, sizeof text);
        EXPECT_STREQ(text, c.okLabel);
        dialog.GetControlText(SYS_OID_CANCEL, text, sizeof text);
        EXPECT_STREQ(text, "Cancel");
        dialog.GetText(text, sizeof text);
        EXPECT_STREQ(text, c.title);
        // The name and kind labels are checked only for opening and saving.
        if (c.mode == qozFileDialogMode::Folder) continue;
        dialog.GetControlText(qozFileDialogC::kNameLabelId, text, sizeof text);
        EXPECT_STREQ(text, "Name:");
        dialog.GetControlText(qozFileDialogC::kKindLabelId, text, sizeof text);
        EXPECT_STREQ(text, "Show:");
    }
    qozFileDialogC open(qozFileDialogMode::Open, demo);
    EXPECT_EQ(open.KindLabels()[0], "All files");
}

TEST_F(FileDialogTest, NavigationGoesIntoFoldersUpAndThroughThePathDropDown)
{
    qozFileDialogC dialog(qozFileDialogMode::Open, demo);
    ASSERT_TRUE(dialog.OpenRow(0)); // "Parts/"
    EXPECT_EQ(dialog.Folder(), demo + "Parts/");
    EXPECT_EQ(shown(dialog), (std::vector<std::string>{"Deep/", "gear.stl"}));

    // The list's double click goes through the dialog's handler.
    auto* list = static_cast<qozListControl*>(dialog.FindControl(qozFileDialogC::kListId));
    // The double click event says only which list was hit, so the row has to be current before the
    // event is sent.
    ASSERT_TRUE(list->SetCurItem(0u));
    qozEventList twice(EVT_LIST_DBLCLICK, list);
    dialog.SysDispatchEvent(&dialog, qozFileDialogC::kListId, twice);
    EXPECT_EQ(dialog.Folder(), demo + "Parts/Deep/");

    ASSERT_TRUE(dialog.GoUp());
    EXPECT_EQ(dialog.Folder(), demo + "Parts/");
    // Item 2 of the path drop-down is two levels up.
    ASSERT_EQ(dialog.PathItems()[2], home.file(""));
    ASSERT_TRUE(dialog.ChoosePathItem(2));
    EXPECT_EQ(dialog.Folder(), home.file(""));
    EXPECT_FALSE(dialog.GoTo(demo + "missing/"));
    EXPECT_EQ(dialog.Folder(), home.file("")) << "an unreadable folder leaves the dialog where it was";
    ASSERT_TRUE(dialog.GoTo("/"));
    // The root has no parent, so GoUp reports failure.
    EXPECT_FALSE(dialog.GoUp());
}

TEST_F(FileDialogTest, TheKindFilterShowsOnlyFilesOfThatKindIgnoringCase)
{
    qozFileDialogC dialog(qozFileDialogMode::Open, demo);
    ASSERT_EQ(dialog.KindLabels()[0], "All files");
    ASSERT_EQ(dialog.KindLabels()[1], "KE files (*.ke)");
    dialog.ChooseKind(1);
    EXPECT_EQ(shown(dialog), (std::vector<std::string>{"Parts/", "Bracket.ke", "Housing.KE"}));
    auto* kinds = static_cast<qozDropDownControl*>(dialog.FindControl(qozFileDialogC::kKindId));
    // Chosen by its label and followed by the event a user's choice would cause, so this takes the
    // handler's path while ChooseKind above is a direct call.
    ASSERT_TRUE(kinds->SetCurItem("DXF files (*.dxf)"));
    qozEventDropDown chosen(EVT_LIST_SELCHANGE, kinds);
    dialog.SysDispatchEvent(&dialog, qozFileDialogC::kKindId, chosen);
    EXPECT_EQ(shown(dialog), (std::vector<std::string>{"Parts/", "plan.dxf"}));

    qozFileDialogC save(qozFileDialogMode::Save, demo, "drawing.dxf", ".dxf");
    // In Save the kind being written comes first and is in force at once, so the list starts out
    // with plan.dxf as its only file. Folders stay visible under any filter, or the user could not
    // move on.
    EXPECT_EQ(save.KindLabels(), (std::vector<std::string>{"DXF files (*.dxf)", "All files"}));
    EXPECT_EQ(shown(save), (std::vector<std::string>{"Parts/", "plan.dxf"}));
    qozFileDialogC folders(qozFileDialogMode::Folder, demo);
    EXPECT_EQ(shown(folders), (std::vector<std::string>{"Parts/"}));
}

// The keys go where the user types first: a name typed at once in Save
// replaces the proposal before its extension, and Open's arrows move in
// the list; the folder drop-down is reached with Tab.
TEST_F(FileDialogTest, EachDialogOpensWithTheFocusWhereTheUserTypesFirst)
{
    const struct {
        qozFileDialogMode mode;
        const char* proposal;
        unsigned focused;
        // "Bracket.ke" is selected up to 7, just before the dot, so typing keeps the extension;
        // "notes" has none and is selected whole, up to 5.
        int selectedTo; // the name's selection end, -1 for none
    } cases[] = {
        {qozFileDialogMode::Save, "Bracket.ke", qozFileDialogC::kNameId, 7},
        {qozFileDialogMode::Save, "notes", qozFileDialogC::kNameId, 5},
        {qozFileDialogMode::Open, "", qozFileDialogC::kListId, -1},
        {qozFileDialogMode::Folder, "", qozFileDialogC::kListId, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proposal);
        unsigned focused = 0;
        int selStart = -1, selEnd = -1;
        // The focus is looked up from inside the run, where the dialog is on show, and copied into
        // locals for the checks after Manage() returns.
        script({[&](qozFileDialogC& d) {
            for (unsigned id : {unsigned(qozFileDialogC::kPathId), unsigned(qozFileDialogC::kListId),
                                unsigned(qozFileDialogC::kNameId)}) {
                qozControl* control = d.FindControl(id);
                // A control that a mode does not have is skipped instead of read through a null
                // pointer.
                ControlClass* rec = control ? SYS_ControlRecord(control->GetSysObj()) : nullptr;
                if (rec && rec->dialog && rec->dialog->controls->focus() == rec->control) {
                    focused = id;
                    selStart = rec->control->selStart;
                    selEnd = rec->control->selEnd;
                }
            }
            d.Cancel();
        }});
        qozFileDialogC dialog(c.mode, demo, c.proposal);
        dialog.Manage();
        EXPECT_EQ(focused, c.focused);
        if (c.selectedTo >= 0) {
            // Checked only for Save, since a list has no text selection.
            EXPECT_EQ(selStart, 0);
            EXPECT_EQ(selEnd, c.selectedTo);
        }
    }
}

TEST_F(FileDialogTest, OpenReturnsTheChosenFileAndRemembersItsFolder)
{
    script({[this](qozFileDialogC& d) {
        EXPECT_EQ(d.Folder(), home.file("")) << "without recent folders the dialog starts at home";
        d.GoTo(demo);
        d.OpenRow(0); // into Parts/
        // Row 0 of Parts/ is the folder Deep/, so row 1 is the file.
        d.SelectRow(1);
        EXPECT_EQ(d.GetName(), "gear.stl");
        EXPECT_TRUE(d.Confirm());
    }});
    FileNameSpec spec;
    ASSERT_EQ(SYS_OpenFile(&spec, 0), 1);
    EXPECT_EQ(spec.name, "gear.stl");
    EXPECT_EQ(spec.path, demo + "Parts/");
    EXPECT_NE(spec.volume, kUnresolvedLocation);
    EXPECT_TRUE(RunSaveOpenDialogFirstTime);
    EXPECT_FALSE(g_bNavDialogCancel);
    ASSERT_FALSE(qozFileDialogC::RecentFolders().empty());
    EXPECT_EQ(qozFileDialogC::RecentFolders()[0], demo + "Parts/");

    // The next dialog starts in the recent folder and offers it in the path drop-down.
    qozFileDialogC next(qozFileDialogMode::Open, "");
    EXPECT_EQ(next.Folder(), demo + "Parts/");
    qozFileDialogC elsewhere(qozFileDialogMode::Open, home.file(""));
    // Recent folders follow the path's own items, so the last entry is no longer the root once a
    // folder has been remembered.
    EXPECT_EQ(elsewhere.PathItems().back(), demo + "Parts/");
}

// Return typed in the Open dialog opens the file as a click on Open does:
// with the file chosen in the list (the list has the keys), with its name
// typed into the name field, and on the keypad. The key ends with the
// dialog: none is left waiting, and no abort is asked, so the import that
// follows reads the file instead of asking to stop.
TEST_F(FileDialogTest, ReturnInTheOpenDialogOpensTheFileAsOpenDoes)
{
    // Posts a key press and its release. The character goes into the low byte and the key code
    // into the next one: Return is 13 | (0x24 << 8) = 0x240D.
    auto key = [this](unsigned char ch, unsigned char code) {
        host::EventRecord down = event(host::kKeyDown, 2, 598, ch | (unsigned(code) << 8));
        host::EventRecord up = event(host::kKeyUp, 2, 598, ch | (unsigned(code) << 8));
        events().post(down);
        events().post(up);
    };
    const struct {
        const char* what;
        bool typedName;
        unsigned char ch, code;  // the key: Return, or the keypad's Enter
    } cases[] = {
        {"Return on the file chosen in the list", false, 13, 0x24},
        {"Return on the name typed", true, 13, 0x24},
        {"Enter on the keypad", false, 3, 0x4c},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        script({[&](qozFileDialogC& d) {
            d.GoTo(demo);
            if (c.typedName) {
                // The name field needs the focus before the key arrives, or the case would repeat
                // the one where the list has the keys.
                if (qozControl* name = d.FindControl(qozFileDialogC::kNameId)) name->SetFocus(true);
                d.SetName("plan.dxf");
            } else {
                // The row is found by name, so the case does not depend on the order of the list.
                for (unsigned row = 0; row < d.Entries().size(); ++row)
                    if (d.Entries()[row].name == "plan.dxf") d.SelectRow(row);
            }
            // Only queued here: the dialog's own loop takes the key after this step returns, just
            // as it would a real one.
            key(c.ch, c.code);
        }});
        // Cleared before the run, so a flag found set afterwards can only come from this dialog's
        // key.
        if (globals != nullptr) globals->keyState[GlobalClass::abortRequested] = 0;
        FileNameSpec spec;
        ASSERT_EQ(SYS_OpenFile(&spec, 0), 1);
        EXPECT_EQ(runs, 1) << "the dialog came back";
        EXPECT_EQ(spec.FullName(), demo + "plan.dxf");
        EXPECT_FALSE(g_bNavDialogCancel);
        host::EventRecord left;
        // Return must be consumed by the dialog. A press left in the queue would reach the code
        // that runs after SYS_OpenFile.
        EXPECT_FALSE(events().firstKeyDown(left)) << "a key is left for the import: " << int(left.character());
        EXPECT_EQ(SYS_AbortKeyHit(), 0);
        if (globals != nullptr) EXPECT_EQ(globals->keyState[GlobalClass::abortRequested], 0);
        EXPECT_TRUE(gBox.texts.empty()) << gBox.texts.front();
    }
}

TEST_F(FileDialogTest, OpenRefusesAMissingFileAndAsksAgainInTheSameDialog)
{
    script({[](qozFileDialogC& d) {
        d.GoTo(d.Folder());
        d.SetName("nothing.ke");
        EXPECT_FALSE(d.Confirm());
        d.SetName("Parts");
        // Confirm answers false because no file has been chosen yet, although the move into the
        // folder succeeded.
        EXPECT_FALSE(d.Confirm()) << "a folder's name moves into it";
        EXPECT_EQ(d.Folder().substr(d.Folder().size() - 6), "Parts/");
        d.SetName("gear.stl");
        EXPECT_TRUE(d.Confirm());
    }});
    // Makes SYS_OpenFile start in demo/, since it begins in the most recent folder.
    qozFileDialogC::AddRecentFolder(demo);
    FileNameSpec spec;
    ASSERT_EQ(SYS_OpenFile(&spec, 0), 1);
    // A refusal keeps the same dialog open, so there is one run; the missing file brings the only
    // box and entering the folder brings none.
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(gBox.texts.size(), 1u);
    EXPECT_NE(gBox.texts[0].find("nothing.ke"), std::string::npos);
    EXPECT_EQ(spec.FullName(), demo + "Parts/gear.stl");
}

TEST_F(FileDialogTest, CancelReturnsNothingAndTouchesNoFileNorTheDocument)
{
    useDocument("Bracket.ke", demo);
    qozFileDialogC::AddRecentFolder(demo);
    // A copy, so that later changes to the list would show up in the comparison at the end.
    const auto recent = qozFileDialogC::RecentFolders();
    script({[](qozFileDialogC& d) {
        d.SetName("Housing.KE");
        d.Cancel();
    }});
    FileNameSpec spec;
    // Filled with old values to prove that a cancelled call empties the spec; a caller that misses
    // the 0 finds no stale path to write to.
    spec.name = "old";
    spec.path = "/old/";
    EXPECT_EQ(SYS_OpenFile(&spec, 0), 0);
    EXPECT_EQ(spec.name, "");
    EXPECT_EQ(spec.path, "");
    EXPECT_TRUE(g_bNavDialogCancel);

    script({[](qozFileDialogC& d) {
        // "plan" would mean the existing plan.dxf, yet no question appears, because Cancel skips
        // the checks that Confirm makes.
        d.SetName("plan");
        d.Cancel();
    }});
    EXPECT_EQ(SYS_SafeSaveFile(3, &spec), 0);
    EXPECT_EQ(spec.name, "");
    EXPECT_EQ(spec.path, "");
    EXPECT_EQ(prefs->docFileSpec.name, "Bracket.ke");
    EXPECT_EQ(read(demo + "plan.dxf"), "x");
    EXPECT_EQ(qozFileDialogC::RecentFolders(), recent);
    EXPECT_TRUE(gBox.texts.empty());
}

TEST_F(FileDialogTest, SaveProposesTheDocumentNameWithTheKindsExtensionAndEnforcesIt)
{
    // The edition decides the extension of the document's own kind, which shows in the "untitled"
    // case below; TearDown restores it.
    BASE_SetEdition(qozEdition::Druvo);
    useDocument("Part.dr", demo);
    std::string proposed;
    script({[&](qozFileDialogC& d) {
        proposed = d.GetName();
        EXPECT_EQ(d.Folder(), demo) << "the document's folder";
        d.SetName("drawing");
        EXPECT_TRUE(d.Confirm());
    }});
    FileNameSpec spec;
    ASSERT_EQ(SYS_SafeSaveFile(5, &spec), 1);
    // The document's own extension is taken off before the kind's is added, so "Part.dr" becomes
    // "Part.stl" and not "Part.dr.stl".
    EXPECT_EQ(proposed, "Part.stl");
    EXPECT_EQ(spec.name, "drawing.stl");
    EXPECT_EQ(spec.path, demo);

    script({[](qozFileDialogC& d) {
        d.SetName("drawing.stl");
        EXPECT_TRUE(d.Confirm());
    }});
    ASSERT_EQ(SYS_SafeSaveFile(5, &spec), 1);
    EXPECT_EQ(spec.name, "drawing.stl") << "a typed extension is not doubled";

    // A document without a name still needs a proposal, which is then "untitled" with the
    // extension of the kind.
    prefs->docFileSpec.name.clear();
    script({[&](qozFileDialogC& d) {
        proposed = d.GetName();
        d.Confirm();
    }});
    ASSERT_EQ(SYS_SafeSaveFile(1, &spec), 1);
    EXPECT_EQ(proposed, "untitled.dr");
    EXPECT_EQ(spec.name, "untitled.dr");
}

TEST_F(FileDialogTest, ReplacingAnExistingFileIsConfirmedAndNothingIsDeletedBeforeTheWrite)
{
    useDocument("plan", demo);
    for (short answer : {short(0), short(1)}) {
        gBox = BoxLog{};
        gBox.answer = answer;
        bool first = false;
        script({[&](qozFileDialogC& d) {
            EXPECT_EQ(d.GetName(), "plan.dxf");
            // With the answer 0 Confirm fails and leaves the dialog open for another name. "fresh"
            // does not exist yet, so it is accepted without a second box, and both answers end
            // with exactly one.
            first = d.Confirm();
            if (!first) {
                d.SetName("fresh");
                EXPECT_TRUE(d.Confirm());
            }
        }});
        FileNameSpec spec;
        ASSERT_EQ(SYS_SafeSaveFile(3, &spec), 1);
        ASSERT_EQ(gBox.texts.size(), 1u) << "answer " << answer;
        EXPECT_NE(gBox.texts[0].find("\xD2plan.dxf\xD3 exists already. Replace it?"), std::string::npos)
            << "the shipped question, Mac Roman quotes around the name";
        EXPECT_EQ(first, answer == 1);
        EXPECT_EQ(spec.name, answer ? "plan.dxf" : "fresh.dxf");
        // Holds for the answer 1 too: agreeing to replace a file only returns its name, so a write
        // that fails later has not already cost the user the old file.
        EXPECT_EQ(read(demo + "plan.dxf"), "x") << "the old file stays until the writer replaces it";
    }
    // The question is about the name with its extension: "plan" typed means plan.dxf.
    gBox = BoxLog{};
    // The fresh log answers 0, so Confirm is refused and the dialog has to be cancelled to end.
    script({[](qozFileDialogC& d) {
        d.SetName("plan");
        EXPECT_FALSE(d.Confirm());
        d.Cancel();
    }});
    FileNameSpec spec;
    EXPECT_EQ(SYS_SafeSaveFile(3, &spec), 0);
    EXPECT_EQ(gBox.texts.size(), 1u);
}

TEST_F(FileDialogTest, BadNamesAreRefusedAndTheDialogAsksAgain)
{
    useDocument("Part", demo);
    script({[](qozFileDialogC& d) {
        for (const char* bad : {"", "..", "a/b"}) {
            d.SetName(bad);
            EXPECT_FALSE(d.Confirm()) << bad;
        }
        // "Folder" is harmless as typed; the clash appears only once ".dxf" is added, so the check
        // must use the completed name.
        std::filesystem::create_directory(d.Folder() + "Folder.dxf");
        d.SetName("Folder");
        EXPECT_FALSE(d.Confirm()) << "the name with its extension is a folder";
        d.SetName("good");
        EXPECT_TRUE(d.Confirm());
    }});
    FileNameSpec spec;
    ASSERT_EQ(SYS_SafeSaveFile(3, &spec), 1);
    EXPECT_EQ(runs, 1);
    // The boxes belong to "..", "a/b" and "Folder.dxf"; an empty name is refused silently.
    ASSERT_EQ(gBox.texts.size(), 3u) << "one box for each refused name but the empty one";
    EXPECT_EQ(gBox.texts[0], "Save: A file name cannot contain \xD2/\xD3 and cannot be \xD2.\xD3 or \xD2..\xD3.");
    // The literal is split after \xD2 because the F of "Folder" is a hexadecimal digit and would
    // be read as part of the escape.
    EXPECT_EQ(gBox.texts[2], "Save: \xD2" "Folder.dxf\xD3 is a folder. Choose another name.");
    EXPECT_EQ(spec.name, "good.dxf");
}

TEST_F(FileDialogTest, NamesOverOneHundredCharactersBringTheAlertAndTheDialogBack)
{
    useDocument("Part.ke", demo);
    const std::string longName(97, 'n'); // 101 characters with ".dxf"
    std::vector<std::string> proposals;
    script({[&](qozFileDialogC& d) {
                proposals.push_back(d.GetName());
                d.SetName(longName);
                // Confirm ends this run; the alert follows, and a second dialog, the next step of
                // the script, proposes the long name again.
                d.Confirm();
            },
            [&](qozFileDialogC& d) {
                proposals.push_back(d.GetName());
                // 96 characters and the four of ".dxf" make exactly 100.
                d.SetName(std::string(96, 'n'));
                d.Confirm();
            }});
    FileNameSpec spec;
    ASSERT_EQ(SYS_SafeSaveFile(3, &spec), 1);
    ASSERT_EQ(proposals.size(), 2u);
    EXPECT_EQ(proposals[0], "Part.dxf");
    EXPECT_EQ(proposals[1], longName + ".dxf") << "the long name is proposed for shortening";
    EXPECT_EQ(alerts, (std::vector<std::string>{"Save File|Save name too long|OK"}));
    EXPECT_EQ(spec.name, std::string(96, 'n') + ".dxf");
    EXPECT_EQ(FILEDLG_NameLength(spec.name), 100u) << "exactly 100 is accepted";
    EXPECT_EQ(prefs->docFileSpec.name, "Part.ke") << "the document keeps its name";

    // Opening: a 101-character file name is refused; characters, not bytes, count.
    const std::string longFile = std::string(101, 'o');
    const std::string wide = std::string(50, 'o') + "\xc3\xa9\xc3\xa9"; // 52 characters, 54 bytes
    write(demo + longFile);
    write(demo + wide);
    alerts.clear();
    script({[&](qozFileDialogC& d) {
                d.GoTo(demo);
                d.SetName(longFile);
                // Confirm accepts the file because it exists. Its length is judged by SYS_OpenFile
                // after the dialog has closed, which is why a second run is needed here.
                EXPECT_TRUE(d.Confirm());
            },
            [&](qozFileDialogC& d) {
                d.GoTo(demo);
                // Both new files sort between notes.txt and plan.dxf: the long one is row 4 and
                // this one row 5. The name is checked first, so a changed order fails here rather
                // than opening another file.
                ASSERT_EQ(d.Entries()[5].name, wide);
                d.SelectRow(5);
                EXPECT_TRUE(d.Confirm());
            }});
    ASSERT_EQ(SYS_OpenFile(&spec, 0), 1);
    EXPECT_EQ(alerts, (std::vector<std::string>{"Open File|Open name too long|OK"}));
    EXPECT_EQ(spec.name, wide) << "the name on disk, not its screen text";
}

TEST_F(FileDialogTest, TheFolderDialogReturnsTheChosenFolderEndingInOneSlash)
{
    // One script serves the three calls below, as its run counter goes on from one call to the
    // next.
    script({[&](qozFileDialogC& d) {
                d.GoTo(demo);
                // With no row chosen, the folder on display is the answer.
                d.Confirm();
            },
            [&](qozFileDialogC& d) {
                d.GoTo(demo);
                d.SelectRow(0);
                static_cast<qozListControl*>(d.FindControl(qozFileDialogC::kListId))->SetCurItem(0u);
                d.Confirm();
            },
            [](qozFileDialogC& d) { d.Cancel(); }});
    EXPECT_EQ(SYS_OpenDirDialog(), demo);
    EXPECT_EQ(SYS_OpenDirDialog(), demo + "Parts/");
    // Cancel gives an empty string, which cannot be mistaken for a folder since a real one ends in
    // a slash.
    EXPECT_EQ(SYS_OpenDirDialog(), "");
}

TEST_F(FileDialogTest, TheWarmUpSaveDialogIsMadeOnceAndNeverShown)
{
    int shownCount = 0;
    // Counts instead of scripting, so a warm-up dialog that did reach the screen would be noticed
    // below.
    FILEDLG_Hooks().onShown = [&](qozFileDialogC&) { ++shownCount; };
    SYS_CrashOnSave();
    EXPECT_TRUE(RunSaveOpenDialogFirstTime);
    SYS_CrashOnSave();
    EXPECT_EQ(shownCount, 0);
    FileNameSpec spec;
    EXPECT_EQ(SYS_GetFileName(&spec), 0);
    EXPECT_EQ(SYS_GetPICTFile(&spec), 0);
}

} // namespace
