/*
 * Checks that a dialog's layout can be written to an ini file, and that such a file can move,
 * resize and relabel the dialog and its controls. DumpDialogDef writes a file ending in _Dump.ini,
 * while ApplyDialogDef reads the file of the same name without that ending, so a dump takes effect
 * only once its text is put there with IgnoreThisDlg set to FALSE. Most tests write layout text by
 * hand, apply it and compare the bounds the controls then report. Hooks, ini files and the
 * evaluator's parameters are shared state, so several tests use section names of their own or put
 * things back.
 */
#include "ui/dialog_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "base/app_folders.h"
#include "base/expression.h"
#include "base/file_system.h"
#include "base/parameters.h"
#include "ui/edit_controls.h"
#include "ui/progress_dialog.h"
#include "ui/ui_fixture.h"

using namespace kestro_test;

namespace {

namespace fs = std::filesystem;
using IniText = std::map<std::string, std::map<std::string, std::string>>;

// A text control whose window is created from the dialog's window, so the dialog must be
// constructed first. The tests give it the id SYS_OID_DONTCARE, which a layout file can still
// address by that name.
class TestLabel : public qozControl {
public:
    TestLabel(qozDialog* dialog, unsigned id, const qozRect& r, const char* text)
        : qozControl(dialog, QOZ_KIND_TEXT, id, 0)
    {
        SetSysObj(SYS_CreateText(dialog->GetSysObj(), id, r, text, 0));
    }
};

// Keeps one standard dialog for each test, a scratch dialog for measuring, and pointers to the
// controls of the dialog made last.
class DialogLayoutTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // A dump does not create its folder, so the folder has to exist before a test starts.
        fs::create_directories(dialogsFolder());
        dialog = makeDialog("Layout Test", "Layout");
    }
    void TearDown() override
    {
        // The dialogs are destroyed here because fixture members would otherwise outlive
        // UiTest::TearDown.
        dialog.reset();
        probeDialog.reset();
        UiTest::TearDown();
    }

    // The slash at the end matters: the path helpers below append the file name directly.
    std::string dialogsFolder() const { return home.file("install/Dialogs/"); }

    // Builds the standard dialog and points ok, label and edit at its controls, away from those of
    // any earlier dialog. A test that calls it again must read bounds after the call and keep the
    // returned dialog alive while it uses the pointers. The order of the AddControl calls is the
    // order of the dump's sections: c1 is the button, c2 the label, c3 the edit box. With a null
    // section the title names the files.
    std::unique_ptr<TestDialog> makeDialog(const char* section, const char* title)
    {
        auto d = std::make_unique<TestDialog>(0, section, title, qozRect{100, 100, 399, 299});
        ok = new TestButton(d.get(), SYS_OID_OK, {200, 150, 279, 169}, nullptr);
        d->AddControl(ok);
        label = new TestLabel(d.get(), SYS_OID_DONTCARE, {10, 10, 150, 25}, "Width:");
        d->AddControl(label);
        // The id 103 has no name in the id map, so a dump shows it as digits.
        edit = new qozEditControl(d.get(), 103, 0, "12", qozRect{10, 40, 150, 62});
        d->AddControl(edit);
        return d;
    }

    // What the platform reports for a control placed at r (its own
    // convention for right and bottom edges, whatever it is).
    qozRect asSet(const qozRect& r)
    {
        // Built directly and not through makeDialog, which would point ok, label and edit at the
        // scratch dialog.
        if (!probeDialog) {
            probeDialog = std::make_unique<TestDialog>(0, "Probe", "Probe");
            probe = new TestButton(probeDialog.get(), 101, {0, 0, 10, 10}, nullptr);
            probeDialog->AddControl(probe);
        }
        // Setting a rectangle and reading it back turns the figures of a layout file into the
        // figures GetBounds reports, so the comparison does not depend on how edges are counted.
        probe->SetBounds(r);
        return boundsOf(*probe);
    }
    static qozRect boundsOf(const qozUserObj& object)
    {
        qozRect r;
        object.GetBounds(r, 1);
        return r;
    }
    // Layout files give sizes and parameters in terms of the client area, while the dialog reports
    // its frame, so the platform is asked to convert.
    qozRect clientOf(const qozDialog& d) const
    {
        qozRect frame = boundsOf(d), client;
        SYS_FrameToClient(d.GetSysObj(), frame, client);
        return client;
    }

    static void write(const std::string& path, const std::string& text)
    {
        // Replaces the whole file. The temporary stream closes at the end of the statement, so the
        // text is complete before the next call reads it, and binary mode keeps the line ends as
        // given.
        std::ofstream(path, std::ios::binary) << text;
    }
    // Reads a file into sections of keys and values, splitting at the first equals sign, so
    // Rect=$w=3 gives the value $w=3. Nothing is trimmed apart from the carriage return, and lines
    // without an equals sign are dropped.
    static IniText parse(const std::string& path)
    {
        IniText out;
        std::ifstream in(path, std::ios::binary);
        std::string line, section;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.size() > 1 && line[0] == '[') {
                section = line.substr(1, line.size() - 2);
                // Indexing creates the section even when it holds no keys, so count can tell an
                // empty section from a missing one.
                out[section];
            } else if (auto eq = line.find('='); eq != std::string::npos) {
                out[section][line.substr(0, eq)] = line.substr(eq + 1);
            }
        }
        return out;
    }
    // Answers yes to message boxes, so that a dump over an existing file goes ahead.
    static void answerYes()
    {
        DLGC_Hooks().messageBox = [](const char*, const char*, short) -> short { return 1; };
    }
    // The two names differ by the _Dump ending, so dumping does not overwrite the layout that is
    // applied.
    std::string appliedPath(const char* name = "Layout Test") const { return dialogsFolder() + name + ".ini"; }
    std::string dumpPath(const char* name = "Layout Test") const { return dialogsFolder() + name + "_Dump.ini"; }

    std::unique_ptr<TestDialog> dialog;
    std::unique_ptr<TestDialog> probeDialog;
    TestButton* probe = nullptr;
    // These three follow the dialog that makeDialog built last, which is not always the member
    // dialog.
    TestButton* ok = nullptr;
    TestLabel* label = nullptr;
    qozEditControl* edit = nullptr;
};

TEST_F(DialogLayoutTest, DumpWritesTheDialogAndEachControlAsTheFileNamesThem)
{
    EXPECT_EQ(dialog->DumpDialogDef(), 1);
    IniText ini = parse(dumpPath());
    EXPECT_EQ(ini["Dialog"]["UName"], "Layout Test");
    EXPECT_EQ(ini["Dialog"]["IgnoreThisDlg"], "TRUE");
    EXPECT_EQ(ini["Dialog"]["ApplyText"], "FALSE");
    EXPECT_EQ(ini["Dialog"]["Text"], "Layout");
    qozRect client = clientOf(*dialog);
    EXPECT_EQ(ini["Dialog"]["ClientWdHt"],
              std::to_string(client.Width()) + "," + std::to_string(client.Height()));
    struct Row {
        const char* section;
        const char* id;
        const char* type;
        const char* text; // null: no Text key
    } rows[] = {
        {"c1", "OK", "PUSHBTN", "Button"},
        {"c2", "DONTCARE", "TEXT", "Width:"},
        {"c3", "103", "EDIT", nullptr},
    };
    for (const Row& r : rows) {
        auto& s = ini[r.section];
        EXPECT_EQ(s["Id"], r.id) << r.section;
        EXPECT_EQ(s["Type"], r.type) << r.section;
        // The key is counted before it is read, because operator[] would insert it. For c3 the
        // count must be 0: the edit box's content is left out of the dump.
        EXPECT_EQ(s.count("Text"), r.text ? 1u : 0u) << r.section;
        if (r.text) {
            EXPECT_EQ(s["Text"], r.text) << r.section;
        }
    }
    for (auto [section, control] : {std::pair<const char*, qozControl*>{"c1", ok}, {"c2", label}, {"c3", edit}}) {
        qozRect r = boundsOf(*control);
        EXPECT_EQ(ini[section]["Rect"], std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                                            std::to_string(r.right) + "," + std::to_string(r.bottom));
    }
    // Nothing above indexes c4, so a count of 0 shows that the dump ended after the three
    // controls.
    EXPECT_EQ(ini.count("c4"), 0u);

    // The walk shows its progress, one step a control.
    answerYes();
    // The first dump is already on disk, which is why the answer about replacing it is set before
    // this walk. Three controls make 3 steps of 3, a progress value of 1.0.
    _DumpIter it;
    EXPECT_EQ(dialog->IterateControls(it, dialog.get()), 1);
    EXPECT_EQ(it.ProgressTotal(), 3);
    EXPECT_EQ(it.ProgressCount(), 3);
    ASSERT_NE(it.Progress(), nullptr);
    EXPECT_DOUBLE_EQ(it.Progress()->GetProgressVal1(), 1.0);
}

TEST_F(DialogLayoutTest, DumpFileNamesFromHostileTitlesStayInsideTheDialogsFolder)
{
    // Each character that may not stand in a file name becomes one underscore. In ../../evil the
    // four dots and two slashes give six of them; the title .. gives two, which together with
    // _Dump make ___Dump.ini. An empty title falls back to Dlg and a number.
    struct Case {
        const char* title;
        const char* file; // expected dump name in the folder
    } cases[] = {
        {"../../evil", "______evil_Dump.ini"},
        {"a/b", "a_b_Dump.ini"},
        {"..", "___Dump.ini"},
        {"/etc/passwd", "_etc_passwd_Dump.ini"},
        {"Save As...", "Save As____Dump.ini"},
        {"x\\y", "x_y_Dump.ini"},
        {"", "Dlg100_Dump.ini"},
    };
    for (const Case& c : cases) {
        // The folder is emptied for each title, so exactly one file is expected and it must be the
        // one this title produced.
        fs::remove_all(dialogsFolder());
        fs::create_directories(dialogsFolder());
        // No section name: the title names the files.
        auto d = makeDialog(nullptr, c.title);
        ASSERT_EQ(d->DumpDialogDef(), 1) << c.title;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dialogsFolder()))
            names.push_back(entry.path().filename().string());
        ASSERT_EQ(names.size(), 1u) << c.title;
        EXPECT_EQ(names[0], c.file) << c.title;
    }
    // Nothing anywhere else in the home was written.
    size_t dumps = 0;
    // Only the last title's dump is left in the folder, so one that an earlier title had written
    // elsewhere would push the count above 1.
    for (const auto& entry : fs::recursive_directory_iterator(home.file("")))
        if (entry.path().filename().string().find("_Dump") != std::string::npos)
            ++dumps;
    EXPECT_EQ(dumps, 1u);
}

TEST_F(DialogLayoutTest, FileNamesRefuseEmptyAndOverlongSectionNames)
{
    char path[1024];
    EXPECT_EQ(_BuildIniFile(nullptr, path, sizeof path, ""), nullptr);
    // The buffer of 1024 is large enough, so the refusal comes from the length of the name: 251
    // and 4 for .ini make 255 and pass, while _Dump adds 5, makes 260 and fails. The dump of this
    // dialog therefore leaves the folder empty.
    std::string longName(251, 'a'); // 255 characters with ".ini"
    auto d = makeDialog(longName.c_str(), "t");
    EXPECT_NE(_BuildIniFile(d.get(), path, sizeof path, ""), nullptr);
    EXPECT_EQ(_BuildIniFile(d.get(), path, sizeof path, "_Dump"), nullptr);
    d->DumpDialogDef();
    EXPECT_TRUE(fs::is_empty(dialogsFolder()));
    EXPECT_EQ(_BuildIniFile(dialog.get(), path, 10, ""), nullptr); // does not fit the buffer
    // Letters, digits, space, hyphen and underscore stay as they are; the byte above 127 becomes
    // an underscore.
    EXPECT_EQ(DLGLAYOUT_FileTitle("A-b_c 9\xA1"), "A-b_c 9_");
}

TEST_F(DialogLayoutTest, DumpWithoutADialogsFolderWritesNothing)
{
    // Takes away the folder that SetUp made. The dump must not bring it back.
    fs::remove_all(dialogsFolder());
    dialog->DumpDialogDef();
    EXPECT_FALSE(fs::exists(dialogsFolder()));
    EXPECT_FALSE(fs::exists(dumpPath()));
}

TEST_F(DialogLayoutTest, AnExistingDumpIsReplacedOnlyWhenTheUserSaysYes)
{
    // The lambda captures nothing, so the answer and the count have to be static. The count is set
    // again below because a static keeps its value when the test is repeated in one process.
    static short answer = 0;
    static int asked = 0;
    asked = 0;
    DLGC_Hooks().messageBox = [](const char*, const char*, short flags) -> short {
        ++asked;
        EXPECT_EQ(flags, 0x4);
        return answer;
    };
    write(dumpPath(), "[Keep]\r\nMe=1\r\n");
    // With the answer 0 the call still returns 1 although the file keeps its old text: a refused
    // replacement does not count as a failure.
    answer = 0;
    EXPECT_EQ(dialog->DumpDialogDef(), 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(parse(dumpPath()).count("Dialog"), 0u);
    answer = 1;
    EXPECT_EQ(dialog->DumpDialogDef(), 1);
    IniText ini = parse(dumpPath());
    // The file is replaced and not merged, so the old section is gone.
    EXPECT_EQ(ini.count("Keep"), 0u);
    EXPECT_EQ(ini["c1"]["Id"], "OK");
}

TEST_F(DialogLayoutTest, ApplyAddressesControlsByTheirIds)
{
    // The section is called c2 in each case, yet it does not pick the control; the Id key does.
    // DONTCARE moves the label, and 98, the number behind OK, moves the button. Blanks around an
    // id or a number are accepted. The call returns 1 even where the section is ignored.
    enum Moves { kNone, kLabel, kOk };
    struct Case {
        const char* c2; // the second section
        Moves moves;
        qozRect to;
    } cases[] = {
        // DONTCARE is the label's own id: the label moves.
        {"[c2]\r\nId=DONTCARE\r\nRect=5,5,50,20\r\n", kLabel, {5, 5, 50, 20}},
        // Another id addresses that control instead.
        {"[c2]\r\nId=98\r\nRect=5,5,50,20\r\n", kOk, {5, 5, 50, 20}},
        {"[c2]\r\nId= OK \r\nRect=1, 2, 30, 40\r\n", kOk, {1, 2, 30, 40}},
        // No id, id 0, unknown names and absent targets are ignored.
        {"[c2]\r\nRect=5,5,50,20\r\n", kNone, {}},
        {"[c2]\r\nId=0\r\nRect=5,5,50,20\r\n", kNone, {}},
        {"[c2]\r\nId=BOGUS\r\nRect=5,5,50,20\r\n", kNone, {}},
        {"[c2]\r\nId=555\r\nRect=5,5,50,20\r\n", kNone, {}},
        // A rectangle that does not read changes nothing.
        {"[c2]\r\nId=DONTCARE\r\nRect=5,5,50\r\n", kNone, {}},
        {"[c2]\r\nId=DONTCARE\r\nRect=5,5,50,zz\r\n", kNone, {}},
        {"[c2]\r\nId=DONTCARE\r\nRect=5,5,50,20,7\r\n", kNone, {}},
        {"[c2]\r\nId=DONTCARE\r\nRect=$w=3,5,50,20\r\n", kNone, {}},
        {"[c2]\r\nId=DONTCARE\r\nRect=50,20,5,5\r\n", kNone, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A section name per case: the ini layer keeps each file it parsed.
        std::string name = "Apply " + std::to_string(++n);
        auto d = makeDialog(name.c_str(), "t");
        // Read after makeDialog, since ok and label now belong to d. Both controls are checked in
        // each case, so a rectangle that reaches the wrong one is noticed.
        const qozRect labelBefore = boundsOf(*label), okBefore = boundsOf(*ok);
        write(appliedPath(name.c_str()), std::string("[Dialog]\r\nIgnoreThisDlg=FALSE\r\n") + c.c2);
        EXPECT_EQ(d->ApplyDialogDef(), 1);
        EXPECT_EQ(boundsOf(*label), c.moves == kLabel ? asSet(c.to) : labelBefore) << c.c2;
        EXPECT_EQ(boundsOf(*ok), c.moves == kOk ? asSet(c.to) : okBefore) << c.c2;
    }
    // One of the rectangles above contains the assignment $w=3. Reading it must not leave a
    // parameter w behind.
    EXPECT_EQ(EXPEVAL_PMgr.Find("w"), nullptr);
}

TEST_F(DialogLayoutTest, EditsToTheLayoutFileAreSeenAtTheNextRun)
{
    // Both layouts go to the same path, so the second result is right only if the file is read
    // afresh. The two texts have equal length, so the file size does not give the change away.
    write(appliedPath(), "[Dialog]\r\nIgnoreThisDlg=FALSE\r\n[c1]\r\nId=OK\r\nRect=1,1,40,20\r\n");
    dialog->ApplyDialogDef();
    EXPECT_EQ(boundsOf(*ok), asSet({1, 1, 40, 20}));
    write(appliedPath(), "[Dialog]\r\nIgnoreThisDlg=FALSE\r\n[c1]\r\nId=OK\r\nRect=2,2,50,30\r\n");
    dialog->ApplyDialogDef();
    EXPECT_EQ(boundsOf(*ok), asSet({2, 2, 50, 30}));
}

TEST_F(DialogLayoutTest, ClientSizeParametersPlaceControlsFromTheBottomRight)
{
    // The dialog is resized before the rectangle is evaluated, so $cliWd and $cliHt are 400 and
    // 250 and the button is sent to 310,220,390,240.
    write(appliedPath(), "[Dialog]\r\nIgnoreThisDlg=FALSE\r\nClientWdHt=400,250\r\n"
                         "[c1]\r\nId=OK\r\nRect=$cliWd-90, $cliHt-30, $cliWd-10, $cliHt-10\r\n");
    EXPECT_EQ(dialog->ApplyDialogDef(), 1);
    qozRect client = clientOf(*dialog);
    const short w = short(client.Width()), h = short(client.Height());
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 250);
    // The parameters are the size the dialog has.
    EXPECT_EQ(boundsOf(*ok), asSet({short(w - 90), short(h - 30), short(w - 10), short(h - 10)}));
}

TEST_F(DialogLayoutTest, TextsApplyOnlyWhenAskedAndOnlyToTextBearingKinds)
{
    // The switch in the Dialog section covers the title only: c1 has its own set to FALSE and
    // keeps its text. The edit box keeps 12 in spite of TRUE, because its kind takes no text from
    // a layout.
    write(appliedPath(), "[Dialog]\r\nIgnoreThisDlg=FALSE\r\nApplyText=TRUE\r\nText=Breite\r\n"
                         "[c1]\r\nId=OK\r\nApplyText=FALSE\r\nText=Nein\r\n"
                         "[c2]\r\nId=DONTCARE\r\nApplyText=TRUE\r\nText=Breite:\r\n"
                         "[c3]\r\nId=103\r\nApplyText=TRUE\r\nText=99\r\n");
    EXPECT_EQ(dialog->ApplyDialogDef(), 1);
    char text[64];
    dialog->GetText(text, sizeof text);
    EXPECT_STREQ(text, "Breite");
    ok->GetText(text, sizeof text);
    EXPECT_STREQ(text, "Button");
    label->GetText(text, sizeof text);
    EXPECT_STREQ(text, "Breite:");
    edit->GetText(text, sizeof text);
    EXPECT_STREQ(text, "12");
}

TEST_F(DialogLayoutTest, AFreshDumpChangesNothingUntilSwitchedOn)
{
    ASSERT_EQ(dialog->DumpDialogDef(), 1);
    // The text is kept in memory because it is applied twice, first as dumped and then switched
    // on.
    std::string text;
    {
        std::ifstream in(dumpPath(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    // Moved by hand after the dump; applying the dump must not move it back
    // while IgnoreThisDlg is TRUE.
    const qozRect okDumped = boundsOf(*ok), labelDumped = boundsOf(*label);
    ok->SetBounds({0, 0, 20, 20});
    write(appliedPath(), text);
    EXPECT_EQ(dialog->ApplyDialogDef(), 1); // the walk ends early, successfully
    EXPECT_EQ(boundsOf(*ok), asSet({0, 0, 20, 20}));

    // From here ok and label belong to the new dialog, while okDumped and labelDumped still hold
    // the figures of the first. The UName in the text also names the first dialog, which does not
    // stop the layout from applying.
    auto again = makeDialog("Layout Test 2", "t");
    ok->SetBounds({0, 0, 20, 20});
    label->SetBounds({0, 30, 20, 50});
    const auto pos = text.find("IgnoreThisDlg=TRUE");
    ASSERT_NE(pos, std::string::npos);
    // 18 is the length of IgnoreThisDlg=TRUE. Another count would leave a letter behind or cut
    // into the line end.
    text.replace(pos, 18, "IgnoreThisDlg=FALSE");
    write(appliedPath("Layout Test 2"), text);
    EXPECT_EQ(again->ApplyDialogDef(), 1);
    EXPECT_EQ(boundsOf(*ok), asSet(okDumped));
    EXPECT_EQ(boundsOf(*label), asSet(labelDumped));
}

TEST_F(DialogLayoutTest, ApplyingALayoutLeavesTheEvaluatorsParametersAsTheyWere)
{
    // The layout gives gap a second value, redefines pi and adds fresh and the macro right. During
    // the walk gap is 20 and not 1, so in a client area 290 wide, right would be 270.
    ASSERT_EQ(EXPEVAL_AddParam("gap", 1), 1);
    write(appliedPath(), "[Dialog]\r\nIgnoreThisDlg=FALSE\r\n"
                         "[DlgParams]\r\ngap=20\r\nfresh=7\r\npi=3\r\n"
                         "[DlgMacros]\r\nright=$cliWd-gap\r\n"
                         "[c1]\r\nId=OK\r\nRect=gap,fresh,right,40\r\n");
    // Can be read before applying, because this layout has no size key and leaves the client area
    // as it is.
    qozRect client = clientOf(*dialog);
    EXPECT_EQ(dialog->ApplyDialogDef(), 1);
    // Inside the walk the layout's definitions held, in pixels.
    EXPECT_EQ(boundsOf(*ok), asSet({20, 7, short(client.Width() - 20), 40}));
    // Afterwards the evaluator reads as before.
    struct After {
        const char* text;
        bool ok;
        double value;
    } after[] = {{"gap", true, 1}, {"pi", true, 3.141592653589793}, {"fresh", false, 0},
                 {"right", false, 0}, {"$cliWd", false, 0}, {"$cliHt", false, 0}};
    // gap and pi must be back at their earlier values, and the names that only the layout defined
    // must be unknown again.
    for (const After& a : after) {
        double v = 0;
        EXPECT_EQ(EXPEVAL_EvaluateNested(a.text, v), a.ok) << a.text;
        if (a.ok) {
            EXPECT_DOUBLE_EQ(v, a.value) << a.text;
        }
    }
    EXPECT_EQ(EXPEVAL_PMgr.Find("fresh"), nullptr);
    // The evaluator's parameters do not belong to the fixture, so the one added above is removed
    // by hand.
    EXPEVAL_PMgr.DeleteParam("gap");
}

TEST_F(DialogLayoutTest, LayoutFilesWithoutSwitchOrDialogSectionChangeNothing)
{
    // In turn: no Dialog section, no IgnoreThisDlg key, the key set to TRUE, and the key set to
    // FALSE with sizes that are zero or negative. A missing switch thus counts as ignore.
    const char* files[] = {
        "[c1]\r\nId=OK\r\nRect=1,1,2,2\r\n",
        "[Dialog]\r\nApplyText=TRUE\r\nText=No\r\n[c1]\r\nId=OK\r\nRect=1,1,2,2\r\n",
        "[Dialog]\r\nIgnoreThisDlg=TRUE\r\n[c1]\r\nId=OK\r\nRect=1,1,2,2\r\n",
        "[Dialog]\r\nIgnoreThisDlg=FALSE\r\nClientWdHt=-400,0\r\nWdHt=0,0\r\n",
    };
    int n = 0;
    for (const char* text : files) {
        std::string name = "Off " + std::to_string(++n);
        auto d = makeDialog(name.c_str(), "t");
        const qozRect before = boundsOf(*ok), frame = boundsOf(*d);
        write(appliedPath(name.c_str()), text);
        d->ApplyDialogDef();
        EXPECT_EQ(boundsOf(*ok), before) << text;
        EXPECT_EQ(boundsOf(*d), frame) << text;
        char title[16];
        d->GetText(title, sizeof title);
        EXPECT_STREQ(title, "t");
    }
    // No file at all.
    EXPECT_EQ(dialog->ApplyDialogDef(), 1);
}

TEST_F(DialogLayoutTest, ControlIdsReadFromTextFollowTheNameMapAndTheFullUnsignedRange)
{
    // 0 means no id, and applying a layout skips such a section. 4294967295 is the largest
    // unsigned value and the same id as DONTCARE; one more gives 0. Names must match in case, and
    // a number followed by letters is not read in part.
    struct Case {
        const char* text;
        unsigned id;
    } cases[] = {
        {"98", 98},           {"OK", 98},        {"DONTCARE", 0xFFFFFFFFu}, {"HELP", 90},
        {"40000", 40000},     {"4294967295", 0xFFFFFFFFu}, {"4294967296", 0}, {"12abc", 0},
        {"ok", 0},            {"", 0},           {"-5", 0},                  {"BOGUS", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(_ApplyIter::_MapStrToCtrlId(c.text), c.id) << c.text;
    // In the other direction an id without a name becomes its digits, which _MapStrToCtrlId can
    // read again, as 40000 shows.
    EXPECT_STREQ(_DumpIter::_MapCtrlIdToStr(99), "CANCEL");
    EXPECT_STREQ(_DumpIter::_MapCtrlIdToStr(40000), "40000");
    EXPECT_STREQ(_DumpIter::_MapCtrlTypeToStr(QOZ_KIND_SPIN), "SPIN");
    EXPECT_STREQ(_DumpIter::_MapCtrlTypeToStr(QOZ_KIND_OWNERDRAW), "UNKNOWN_17");
}

TEST_F(DialogLayoutTest, NameMapsRefuseRepeatsAndCopyWithinTheBuffer)
{
    // AddMap refuses a pair when either its id or its name is taken, so a lookup in either
    // direction has one answer.
    IdStrMap map;
    EXPECT_TRUE(map.AddMap(1, "ONE"));
    EXPECT_FALSE(map.AddMap(1, "UNO"));
    EXPECT_FALSE(map.AddMap(2, "ONE"));
    EXPECT_TRUE(map.AddMap(2, "TWO"));
    unsigned id = 0;
    EXPECT_TRUE(map.Find("TWO", &id));
    EXPECT_EQ(id, 2u);
    EXPECT_FALSE(map.Find("two", &id));
    // ONE needs 4 bytes. A buffer of 3 receives ON and the closing zero, and Find still returns
    // true, so the result does not tell a cut name from a whole one.
    char small[3];
    EXPECT_TRUE(map.Find(1u, small, sizeof small));
    EXPECT_STREQ(small, "ON");
    EXPECT_FALSE(map.Find(3u, small, sizeof small));
    // These counts pin the built-in tables; adding or removing a name means changing them here.
    EXPECT_EQ(CCtrlTypeMap().Count(), 16);
    EXPECT_EQ(CCtrlIdMap().Count(), 11);
}

TEST_F(DialogLayoutTest, TheLayoutMenuDumpsWhenTheDialogsFileSwitchesItOn)
{
    // The switch is written before the remembered path is dropped and the click is sent, so the
    // dialog finds it set when it looks.
    const std::string dialogsIni = FILE_BuildIniFile(2, 1);
    ASSERT_FALSE(dialogsIni.empty());
    fs::create_directories(fs::path(dialogsIni).parent_path());
    write(dialogsIni, "[Localization]\r\nDialogDumpIsOn=TRUE\r\n");
    DLGC_ForgetIniPath();
    static int menus = 0;
    menus = 0;
    // Takes the place of the menu and returns a choice at once. The choice 3 leads to the dump
    // that the last line checks.
    DLGC_Hooks().dumpMenu = [](qozDialog&) -> short {
        ++menus;
        return 3;
    };
    qozEvent click(EVT_MOUSEBTN, EVTGRP_MOUSEKEY);
    click.modifiers = EVTMOD_SECONDARY_DOWN;
    click.source = dialog->GetSysObj();
    dialog->SysDispatchEvent(dialog.get(), dialog->GetId(), click);
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(click.IsHandled());
    EXPECT_EQ(parse(dumpPath())["c1"]["Id"], "OK");
}

} // namespace
