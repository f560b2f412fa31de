// The import/export dialog: the options it shows, the remembered filter,
// the line end of IGES, the import flag, and the exports that replace a
// file only once they are complete, also one file per object.
#include "exchange/import_export_dialog.h"

#include "base/ini_file.h"
#include "entities/core/links.h"
#include "base/international_strings.h"
#include "exchange_fixture.h"
#include "host/controls.h"
#include "platform/controls.h"
#include "ui/control_pages.h"
#include "ui/standard_controls.h"

using namespace exchange_testing;

namespace {

using D = qozImportExportDlgC;

class ImportExportDialogTest : public ExchangeTest {
protected:
    static int enabled(qozControl* c)
    {
        // A control without a platform record counts as disabled, so a check for 0 does not by
        // itself show that the control exists.
        ControlClass* record = SYS_ControlRecord(c->GetSysObj());
        return record != nullptr && record->control != nullptr && record->control->enabled ? 1 : 0;
    }
    static void remember(const char* section, const char* tag)
    {
        IniFile ini(DLGC_DialogsIniPath(), true);
        // This is the entry the dialog reads for its first choice, so it has to be written before
        // the dialog is started.
        ini.PutStr(section, "CurFilter", tag);
    }
    static unsigned lineEnd(D& dialog)
    {
        // No item has the number 99, so a query that leaves the variable alone cannot pass for a
        // valid choice.
        unsigned item = 99;
        static_cast<qozDropDownControl*>(dialog.FindControl(D::kLineEnds))->GetCurItem(&item);
        return item;
    }
    static void setLineEnd(D& dialog, unsigned item)
    {
        static_cast<qozDropDownControl*>(dialog.FindControl(D::kLineEnds))->SetCurItem(item);
    }
    static void check(D& dialog, unsigned id, short on)
    {
        static_cast<qozCheckBtnControl*>(dialog.FindControl(id))->SetChecked(on);
        // Setting the box is followed by the event a user's click would bring, so the dialog's own
        // handling runs too and updates the controls that depend on it.
        qozEvent hit(EVT_CHECKBTN_HIT, 0);
        dialog.DispatchEvent(id, hit);
    }
    // An export dialog with a text filter of the type listed first.
    std::unique_ptr<D> exportWith(short type, const char* tag, const char* postFix)
    {
        useType(type);
        auto dialog = std::make_unique<D>(nullptr, 0, 0, 0);
        // The filter is added and its tag remembered before start, so the dialog comes up with
        // this filter chosen. The type is made available first, before the dialog is built.
        dialog->AddFilter(new qozFileFilterC(dialog.get(), type, tag, postFix, 1, 1, 1), short(0));
        remember("Export", tag);
        start(*dialog);
        return dialog;
    }
};

TEST_F(ImportExportDialogTest, AnApplicationEntryWithoutOptionsNamesItsFormat)
{
    useType(3);
    D dialog(nullptr, 0, 0, 0);
    // AddFilter2 puts the entry among the application formats, which is why it is chosen from the
    // software list below.
    dialog.AddFilter2(new qozFileFilterC(&dialog, 3, "Plain 2D", "dxf", 1, 1, 1), short(0));
    start(dialog);
    choose(dialog, D::kSoftwareList, "Plain 2D");
    qozControl* text = dialog.FindControl(D::kSoftwareNoOptions);
    char shown[80] = {};
    text->GetText(shown, sizeof shown);
    // The label is the shipped text followed by the filter's ending in brackets, here " (*.dxf)".
    EXPECT_EQ(std::string(shown), ISTR_Text(2699) + " (*.dxf)");
    EXPECT_NE(text->IsVisible(), 0);
    // A text format shows the line ends.
    EXPECT_NE(dialog.FindControl(D::kLineEnds)->IsVisible(), 0);
}

TEST_F(ImportExportDialogTest, IgesTakesCRLFAndTheNextFilterGivesTheEarlierLineEndBack)
{
    auto dialog = exportWith(7, "*.FAC", "fac");
    useType(6);
    dialog->AddFilter(new qozFileFilterC(dialog.get(), 6, "*.IGS, *.IGES", "igs", 1, 1, 1), short(0));
    // This filter joins after the dialog was started, so its row has to be added to the list by
    // hand before it can be chosen.
    list(*dialog, D::kFormatsList)->AddItem("*.IGS, *.IGES");
    EXPECT_EQ(dialog->CurrentFilter()->GetFileType(), 7);
    // Item 2 is LF. IGES moves the list to item 1, CR LF, and going back has to restore the 2 and
    // not keep the 1.
    setLineEnd(*dialog, 2);
    choose(*dialog, D::kFormatsList, "*.IGS, *.IGES");
    EXPECT_EQ(lineEnd(*dialog), 1u);
    EXPECT_STREQ(dialog->QryEOLChar(nullptr, 0), "\r\n");
    choose(*dialog, D::kFormatsList, "*.FAC");
    EXPECT_EQ(lineEnd(*dialog), 2u);
    EXPECT_STREQ(dialog->QryEOLChar(nullptr, 0), "\n");
}

TEST_F(ImportExportDialogTest, TextExportsStartOnUnixLineEndsAndEachFilterKeepsTheUsersLastChoice)
{
    auto dialog = exportWith(7, "*.FAC", "fac");
    useType(6);
    dialog->AddFilter(new qozFileFilterC(dialog.get(), 6, "*.IGS, *.IGES", "igs", 1, 1, 1), short(0));
    list(*dialog, D::kFormatsList)->AddItem("*.IGS, *.IGES");
    // A text format starts on the shipped text of item 2, LF; IGES on CR LF.
    char shown[40] = {};
    // Read as text here, so that the wording of the item is checked along with the line end it
    // stands for.
    ASSERT_NE(static_cast<qozDropDownControl*>(dialog->FindControl(D::kLineEnds))->GetCurItem(shown, sizeof shown), 0);
    EXPECT_STREQ(shown, "Unix (LF)");
    EXPECT_STREQ(dialog->QryEOLChar(nullptr, 0), "\n");
    choose(*dialog, D::kFormatsList, "*.IGS, *.IGES");
    EXPECT_EQ(lineEnd(*dialog), 1u);
    // The user's choice for the faceted format is written with the export
    // and kept in its settings section.
    choose(*dialog, D::kFormatsList, "*.FAC");
    // Item 0 is a lone carriage return, which neither format starts on, so finding it later can
    // only come from this choice.
    setLineEnd(*dialog, 0);
    script.saveAs = specFor("mac.fac");
    press(*dialog, SYS_OID_OK);
    EXPECT_EQ(filecmd_testing::readBytes(pathOf("mac.fac")), "line 1\rline 2\r");
    {
        IniFile ini(DLGC_DialogsIniPath(), false);
        // The default of 9 is no valid item: a 0 must have been stored, and a 9 means that the
        // section has no entry.
        EXPECT_EQ(ini.GetUINT16("*.FAC", "LineEnd", 9), 0);
        EXPECT_EQ(ini.GetUINT16("*.IGS, *.IGES", "LineEnd", 9), 9) << "a filter that did not run keeps nothing";
    }
    // The next dialog starts the faceted format on that choice, IGES on its own.
    auto next = exportWith(7, "*.FAC", "fac");
    // The second dialog shares nothing with the first but the settings file, so the 0 below was
    // read from there.
    next->AddFilter(new qozFileFilterC(next.get(), 6, "*.IGS, *.IGES", "igs", 1, 1, 1), short(0));
    list(*next, D::kFormatsList)->AddItem("*.IGS, *.IGES");
    EXPECT_EQ(lineEnd(*next), 0u);
    choose(*next, D::kFormatsList, "*.IGS, *.IGES");
    EXPECT_EQ(lineEnd(*next), 1u);
}

TEST_F(ImportExportDialogTest, TheLineEndTextIsCutToItsBuffer)
{
    struct Case {
        long item;
        unsigned size;
        // The size includes the closing null: CR LF in two bytes is cut to the CR, and one byte
        // leaves an empty text. Item 7 does not exist and falls back to CR LF.
        std::string want;
    } cases[] = {{0, 8, "\r"}, {1, 8, "\r\n"}, {2, 8, "\n"}, {7, 8, "\r\n"}, {1, 2, "\r"}, {1, 1, ""}};
    for (const Case& c : cases) {
        // The buffer is filled beforehand, so a missing closing null would show as trailing
        // letters.
        char buffer[8] = "zzzzzzz";
        EXPECT_EQ(std::string(EXCH_LineEndOfItem(c.item, buffer, c.size)), c.want);
    }
    // Without a buffer the text itself is returned.
    EXPECT_STREQ(EXCH_LineEndOfItem(2, nullptr, 0), "\n");
}

TEST_F(ImportExportDialogTest, TheRememberedFilterIsFoundExactlyOrByPartOrNotAtAll)
{
    struct Case {
        const char* remembered;
        const char* want; // null: no filter
    } cases[] = {{"*.KX", "*.KX"}, {"KX", "*.KX"}, {"Sarnix Solids", nullptr}, {"", "*.KE"}};
    for (const Case& c : cases) {
        remember("Export", c.remembered);
        D dialog(nullptr, 0, 0, 0);
        start(dialog);
        if (c.want == nullptr) {
            EXPECT_EQ(dialog.CurrentFilter(), nullptr) << c.remembered;
            // OK without a filter runs nothing and keeps the dialog up.
            press(dialog, SYS_OID_OK);
            EXPECT_EQ(script.saveDialogs, 0);
            EXPECT_EQ(dialog.GetResult(), 0);
        } else {
            ASSERT_NE(dialog.CurrentFilter(), nullptr) << c.remembered;
            EXPECT_STREQ(dialog.CurrentFilter()->TagLine(), c.want);
        }
    }
}

TEST_F(ImportExportDialogTest, AnImportInsertsWithTheImportFlagSetOnlyWhileItReads)
{
    useType(45);
    for (bool fails : {false, true}) {
        // The fresh record also clears fail, so the outcome for this round is set after it.
        record = Record();
        record.fail = fails;
        D dialog(nullptr, 1, 0, 0);
        remember("Import", "*.COB");
        start(dialog);
        auto* box = static_cast<qozCheckBtnControl*>(dialog.FindControl(D::kOptionFlag));
        EXPECT_EQ(box->IsChecked(), 1);
        // The box is hidden but checked, so this format goes through insertion without offering
        // the user a choice.
        EXPECT_EQ(box->IsVisible(), 0);
        filecmd_testing::writeBytes(pathOf("in.cob"), "x");
        script.saveAs = specFor("in.cob");
        press(dialog, SYS_OID_OK);
        EXPECT_EQ(record.modes, std::vector<short>{kInsertMode});
        EXPECT_EQ(record.importFlags, std::vector<short>{1});
        // The reader saw the flag at 1, and it has to be 0 again after a failed read just as after
        // a good one.
        EXPECT_EQ(IsImport, 0);
        EXPECT_EQ(dialog.RunResult(), fails ? 0 : 1);
    }
}

TEST_F(ImportExportDialogTest, AFailedExportLeavesTheOldFileAndNoStrayFile)
{
    auto dialog = exportWith(7, "*.FAC", "fac");
    filecmd_testing::writeBytes(pathOf("old.fac"), "the old file");
    struct Case {
        std::string target;
        bool writerFails;
    } cases[] = {{pathOf("old.fac"), true}, {"/proc/self/old.fac", false}};
    // In the first case the writer fails on a file that exists. In the second the writer would
    // succeed, but /proc/self takes no new files, whoever runs the test.
    for (const Case& c : cases) {
        record.fail = c.writerFails;
        script.notes.clear();
        EXPECT_EQ(dialog->ExportToFile(c.target), 0);
        EXPECT_EQ(filecmd_testing::readBytes(pathOf("old.fac")), "the old file");
        // The old file has to be the only one left, so whatever was written on the way to it must
        // be gone after a failure.
        EXPECT_EQ(filesIn(folder), std::vector<std::string>{"old.fac"});
        EXPECT_EQ(script.notes.size(), 1u) << "a failure is reported once";
    }
    // Permission bits do not hold root back, so this part makes sense only for an ordinary user.
    if (::geteuid() != 0) {
        std::filesystem::create_directory(folder / "locked");
        // Written before the folder loses its write permission; afterwards no file can be created
        // or renamed in it.
        filecmd_testing::writeBytes(pathOf("locked/old.fac"), "locked");
        ::chmod((folder / "locked").c_str(), 0555);
        record.fail = false;
        EXPECT_EQ(dialog->ExportToFile(pathOf("locked/old.fac")), 0);
        // Reading still works without write permission. The permission is then given back, so the
        // folder's contents can be removed again.
        EXPECT_EQ(filecmd_testing::readBytes(pathOf("locked/old.fac")), "locked");
        ::chmod((folder / "locked").c_str(), 0755);
    }
}

TEST_F(ImportExportDialogTest, AnExportReplacesTheFileWithTheChosenLineEnds)
{
    auto dialog = exportWith(7, "*.FAC", "fac");
    filecmd_testing::writeBytes(pathOf("old.fac"), "the old file");
    setLineEnd(*dialog, 1);
    script.saveAs = specFor("old.fac");
    press(*dialog, SYS_OID_OK);
    EXPECT_EQ(dialog->RunResult(), 1);
    EXPECT_EQ(filecmd_testing::readBytes(pathOf("old.fac")), "line 1\r\nline 2\r\n");
    // The replaced file stands alone, so no intermediate file stays beside it.
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"old.fac"});
    // The choice is remembered for the next export.
    IniFile ini(DLGC_DialogsIniPath(), false);
    char tag[40] = {};
    ini.GetStr("Export", "CurFilter", "", tag, sizeof tag);
    EXPECT_STREQ(tag, "*.FAC");
}

TEST_F(ImportExportDialogTest, OneFilePerObjectWritesSafeUniqueNamesAndKeepsTheSelection)
{
    struct Case {
        std::vector<std::pair<EntType, const char*>> objects;
        // The decal is selected too but gets no file. Of two objects with one name the second gets
        // "-2", and that name comes first in the list because "-" sorts before ".".
        std::vector<std::string> files;
    } cases[] = {
        {{{ENT_POINT, "A"}, {ENT_POINT, "B"}, {ENT_RENDER_DECAL, "D"}}, {"base_A.fac", "base_B.fac"}},
        {{{ENT_POINT, "A"}, {ENT_POINT, "A"}}, {"base_A-2.fac", "base_A.fac"}},
        {{{ENT_POINT, "../x"}}, {"base__x.fac"}},
    };
    for (const Case& c : cases) {
        // Emptied for each case, or files of the case before would turn up in the listing and
        // could bring up the question about replacing.
        std::filesystem::remove_all(folder / "out");
        std::filesystem::create_directory(folder / "out");
        thelist->FreeList(1);
        std::vector<EntData*> made;
        for (const auto& [type, name] : c.objects) made.push_back(add(type, name, true));
        // An unselected object that must neither get a file nor be counted in another one's.
        add(ENT_POINT, "left alone", false);
        auto dialog = exportWith(7, "*.FAC", "fac");
        // The selection option comes first, because the box for one file per object is enabled
        // only while it is on.
        check(*dialog, D::kOptionFlag, 1);
        check(*dialog, D::kOneFilePerObject, 1);
        script.saveAs = specFor("out/base.fac");
        record = Record();
        press(*dialog, SYS_OID_OK);
        EXPECT_EQ(dialog->RunResult(), 1);
        EXPECT_EQ(filesIn(folder / "out"), c.files);
        // Each file held its object alone; the selection is as it was.
        EXPECT_EQ(record.selectedAtWrite, std::vector<int>(c.files.size(), 1));
        for (EntData* e : made) EXPECT_EQ(e->m_flags.selected, 1);
        // The folder itself holds no loose file; the listing does not count the "out" directory.
        EXPECT_EQ(filesIn(folder), std::vector<std::string>{});
    }
}

TEST_F(ImportExportDialogTest, OneFilePerObjectAsksBeforeItReplacesAFile)
{
    add(ENT_POINT, "A", true);
    std::filesystem::create_directory(folder / "out");
    filecmd_testing::writeBytes(pathOf("out/base_A.fac"), "keep");
    // Refusing comes first, because agreeing overwrites the text that the refusal has to find
    // untouched.
    for (bool replace : {false, true}) {
        auto dialog = exportWith(7, "*.FAC", "fac");
        check(*dialog, D::kOptionFlag, 1);
        check(*dialog, D::kOneFilePerObject, 1);
        script.saveAs = specFor("out/base.fac");
        script.answer = replace;
        // Cleared in each round, so the count of one belongs to this export alone.
        script.questions.clear();
        press(*dialog, SYS_OID_OK);
        EXPECT_EQ(script.questions.size(), 1u);
        // The dialog starts with LF line ends.
        EXPECT_EQ(filecmd_testing::readBytes(pathOf("out/base_A.fac")), replace ? "line 1\nline 2\n" : "keep");
    }
}

TEST_F(ImportExportDialogTest, SafePartNamesStayInTheFolder)
{
    struct Case {
        std::string in;
        std::string want;
    } cases[] = {{"A", "A"}, {"../x", "_x"}, {"a/b", "a_b"}, {"", "part"}, {"...", "part"},
                 {std::string("t\tab\x7f", 5), "t_ab_"}, {std::string(80, 'n'), std::string(63, 'n')}};
    // Leading dots are dropped and separators and control characters become "_", so "../x" gives
    // "_x". A name with nothing left becomes "part", and 80 letters are cut to 63.
    for (const Case& c : cases) EXPECT_EQ(EXCH_SafePartName(c.in), c.want) << c.in;
}

// The filters share each page and put their options in the same place:
// what one filter shows is drawn whichever filters built theirs before it,
// and nothing of the hidden page is.
TEST_F(ImportExportDialogTest, TheChosenFiltersOptionsAreDrawnOnBothTabsInBothDirections)
{
    // Gives the Sarnix format a reader for the import direction; the reader does nothing but
    // report success.
    EXCH_SarnixHooks().read = [](FileNameSpec&, qozSRXFilterC&) -> short { return 1; };
    useEveryCatalogueType();
    for (unsigned direction : {1u, 0u}) {
        SCOPED_TRACE(direction == 1 ? "import" : "export");
        D dialog(nullptr, direction, 0, 0);
        start(dialog);
        auto* tabs = static_cast<qozTabPgMgrControl*>(dialog.FindControl(D::kTabs));
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(misdrawn(*tabs), "");
        for (const auto& [page, listId] : {std::pair{D::kFormatsPage, D::kFormatsList}, {D::kSoftwarePage, D::kSoftwareList}}) {
            ASSERT_TRUE(tabs->SetCurTab(page));
            qozEvent changed(EVT_TAB_CHANGED, 0);
            // The tab is switched by code, so the event a user's click would bring is sent by hand
            // for the dialog to follow.
            dialog.DispatchEvent(D::kTabs, changed);
            const std::vector<std::string> tags = items(dialog, listId);
            // A lower bound on the rows, since an empty list would let the loop below pass without
            // checking a single filter.
            EXPECT_GE(tags.size(), listId == D::kFormatsList ? 8u : 1u);
            for (const std::string& tag : tags) {
                choose(dialog, listId, tag.c_str());
                ASSERT_NE(dialog.CurrentFilter(), nullptr) << tag;
                EXPECT_EQ(misdrawn(*tabs), "") << tag;
            }
        }
    }
}

TEST_F(ImportExportDialogTest, TheExportOptionsEnableOneFilePerObjectOnlyForTheSelection)
{
    auto dialog = exportWith(7, "*.FAC", "fac");
    qozControl* perObject = dialog->FindControl(D::kOneFilePerObject);
    EXPECT_NE(perObject->IsVisible(), 0);
    // The selection option is off when the dialog starts, so the dependent box is visible but
    // disabled.
    EXPECT_EQ(enabled(perObject), 0);
    check(*dialog, D::kOptionFlag, 1);
    EXPECT_NE(enabled(perObject), 0);
    check(*dialog, D::kOneFilePerObject, 1);
    // Turning the selection option off has to clear the dependent box as well as disable it, so a
    // choice the user can no longer see as active does not stay in force.
    check(*dialog, D::kOptionFlag, 0);
    EXPECT_EQ(enabled(perObject), 0);
    EXPECT_EQ(static_cast<qozCheckBtnControl*>(perObject)->IsChecked(), 0);
}

}  // namespace

namespace {

TEST_F(ImportExportDialogTest, EachObjectsFileCarriesWhatItIsBuiltOnAndLeavesItUnselected)
{
    EntData* base = add(ENT_POINT, "base", false);
    EntData* built = add(ENT_POINT, "built", true);
    // Makes base the parent that built rests on. Only built is selected by the user.
    LINK_AddPCLink(base, built, LINK_SPATIAL, 0, 1);
    std::filesystem::create_directory(folder / "out");
    auto dialog = exportWith(7, "*.FAC", "fac");
    check(*dialog, D::kOptionFlag, 1);
    check(*dialog, D::kOneFilePerObject, 1);
    script.saveAs = specFor("out/part.fac");
    record = Record();
    press(*dialog, SYS_OID_OK);
    EXPECT_EQ(filesIn(folder / "out"), std::vector<std::string>{"part_built.fac"});
    // A single write took place, with two objects selected: built and, for the time of the write,
    // its parent. Afterwards the parent is unselected again and the user's selection is as before.
    EXPECT_EQ(record.selectedAtWrite, std::vector<int>{2});
    EXPECT_EQ(base->m_flags.selected, 0);
    EXPECT_EQ(built->m_flags.selected, 1);
}

}  // namespace
