// The DWG and DXF filters: the version list and its stored index, the layer
// boxes, the units taken from the document, the settings of each direction,
// the DWG entry's own labels, the question about kernel data and the DXF
// name it leads to, and imports into the open drawing, into a new window,
// cancelled and of a broken file; then an export through the dialog read
// back into a new drawing.
#include "exchange/dxf_filters.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/ini_file.h"
#include "base/msglog.h"
#include "base/units.h"
#include "base/upcalls.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "document/file_types.h"
#include "document/undo.h"
#include "dxf_convert_fixture.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "exchange/convert_files_dialog.h"
#include "exchange/filter_catalogue.h"
#include "exchange/stl_filter.h"
#include "host/controls.h"
#include "host/windows.h"
#include "kernel/bodies/test_bodies.h"
#include "kernel/kernel.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/windows.h"
#include "support/log_capture.h"
#include "support/scoped_prefs.h"
#include "ui/file_dialog.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

using namespace exchange_testing;

namespace {

// The message boxes shown (their texts) and the answers given, in turn
// (1 the first button); boxes beyond the answers get 0.
std::vector<std::string> gBoxes;
std::vector<short> gAnswers;
// Counts the calls that reach the message box upcall. Those are plain function calls with no
// dialog behind them, so answerBox does not see them and they use up none of gAnswers.
int gLogOffers = 0;

// SetUp installs this as the tick hook, so a test can call an export that stops on a question and
// still have it answered. It looks only at the topmost modal dialog and leaves dialogs of other
// kinds alone. With gAnswers = {1}, the first box ends with 1 and a second one with 0.
void answerBox()
{
    qozDialog* box = DLGC_DialogOfHandle(SYS_TopModalDialog());
    // A box already answered is on its way out.
    if (box == nullptr || dynamic_cast<qozMessageBoxDlgC*>(box) == nullptr || box->IsTerminated() != 0) return;
    // The buffer is zeroed and its last byte held back, so the text stays terminated; at most 511
    // characters are taken.
    char text[512] = {};
    box->GetControlText(qozMessageBoxDlgC::kTextId, text, sizeof text - 1);
    gBoxes.push_back(text);
    short answer = 0;
    if (!gAnswers.empty()) {
        answer = gAnswers.front();
        gAnswers.erase(gAnswers.begin());
    }
    // The hook can run again before the box has gone. Terminating it makes the IsTerminated test
    // above skip it next time, so one box takes one answer and is recorded once.
    box->Terminate(answer);
}

// Adds to the base fixture what the filters need to run unattended: canned answers to message
// boxes, a counter for log offers, and helpers that build drawings and read back files, lists and
// windows. The helpers work on the global drawing list, so what they see depends on which drawing
// is current.
class DxfFiltersTest : public dxfconvert_testing::DxfConvertTest {
protected:
    void SetUp() override
    {
        DxfConvertTest::SetUp();
        // A fatal failure inside the base SetUp returns only from that function, so it has to be
        // tested for here before more is set up on top of it.
        if (HasFatalFailure()) return;
        GEI_InitFacetter(1);
        LFM_InitTable();
        // These are globals shared by the tests of one process, so what an earlier test left
        // behind is dropped here.
        gBoxes.clear();
        gAnswers.clear();
        gLogOffers = 0;
        // The saved copy must be taken before the messageBox entry is replaced, since TearDown
        // puts this copy back.
        savedUpcalls = BASE_Upcalls();
        BASE_Upcalls().messageBox = [](const char*, const char*, short) -> short {
            ++gLogOffers;
            return 2;  // the log is not shown
        };
        SYS_SetTickHook(answerBox);
    }
    // Undoes SetUp, with the base class last because its part was set up first.
    void TearDown() override
    {
        SYS_SetTickHook(nullptr);
        // Tests put lambdas here that capture their local variables by reference. Those variables
        // are gone once the test body ends, so the hooks must not outlive it.
        FILEDLG_Hooks() = FileDialogHooks{};
        BASE_Upcalls() = savedUpcalls;
        LFM_CleanUp();
        DxfConvertTest::TearDown();
    }

    std::string pathOf(const std::string& name) const { return (folder / name).string(); }
    FileNameSpec specFor(const std::string& name) const { return FileNameSpec(folder.string() + "/", name); }
    // The throwaway dialog is made only to ask where the settings file lies. Tests use the path to
    // plant values before a dialog opens and to read what a dialog stored, for both directions.
    std::string iniPath()
    {
        qozImportExportDlgC probe(nullptr, 0, 0, 0);
        return probe.QueryIniFolderFile(nullptr, 0);
    }
    // The list holds the new line from here on and nothing in the tests deletes it by hand. The
    // returned pointer must not be used after thelist->FreeList.
    static LineClass* line(Pt3D a, Pt3D b)
    {
        auto* l = new LineClass(a, b);
        thelist->Insert(l);
        return l;
    }
    // Puts a 1 by 2 by 3 solid with a real kernel body into the drawing, which is what makes a
    // drawing contain kernel data for the DWG export tests. The body is assigned before Regen and
    // before the insert.
    static EntData* box()
    {
        EntData* solid = KERNEL_EntityMakers().newSolid();
        GEI_AssignBody(solid, test_bodies::box(1, 2, 3), 0);
        solid->Regen();
        thelist->Insert(solid);
        return solid;
    }
    // The version stamp of a written drawing ($ACADVER), empty when none.
    std::string stampOf(const std::string& name) const
    {
        // In a DXF header the variable's name is followed by a group code line and then by the
        // value, so the second line after the name is returned. For "$ACADVER", "  1", "AC1015",
        // after is 1 at the code and 2 at the stamp. getline splits at LF, so a file with bare CR
        // line ends would give an empty result.
        std::ifstream in(pathOf(name));
        std::string lineText;
        bool header = false;
        int after = 0;
        while (std::getline(in, lineText)) {
            if (!lineText.empty() && lineText.back() == '\r') lineText.pop_back();
            if (lineText == "$ACADVER") header = true;
            else if (header && ++after == 2) return lineText;
        }
        return "";
    }
    // Returns the first entry that passes both tests, or null. The cast also accepts classes
    // derived from Filter, and several entries may share a class, so the file type number is
    // needed to pick one.
    template <class Filter>
    static Filter* findIn(qozList& filters, short fileType)
    {
        for (long i = 0; i < filters.Count(); ++i)
            if (auto* f = dynamic_cast<Filter*>(static_cast<qozFileFilterC*>(filters.Data(i))))
                if (f->GetFileType() == fileType) return f;
        return nullptr;
    }
    // Reads the state from the system's control record instead of asking the filter's own object.
    // A control without a record counts as not enabled, so a false means greyed only when the
    // record is known to exist.
    static bool enabled(qozControl* c)
    {
        ControlClass* record = SYS_ControlRecord(c->GetSysObj());
        return record != nullptr && record->control != nullptr && record->control->enabled;
    }
    static std::string label(qozControl* c)
    {
        char text[128] = {};
        c->GetText(text, sizeof text - 1);
        return text;
    }
    static std::vector<std::string> itemsOf(qozDropDownControl* list)
    {
        // Each item is made current in turn to read its text; the current
        // item is given back.
        std::vector<std::string> out;
        // was starts as "no item", so a list without a current item is set back to having none.
        unsigned n = 0, was = QOZ_LIST_NONE;
        list->GetItemCount(&n);
        list->GetCurItem(&was);
        char text[80];
        for (unsigned i = 0; i < n; ++i) {
            unsigned at = 0;
            list->SetCurItem(i);
            if (list->GetCurItem(&at, text, sizeof text) != 0) out.push_back(text);
        }
        // The export takes its version from the current item, so leaving the last item read as
        // current would change the file a test writes afterwards.
        list->SetCurItem(was);
        return out;
    }
    // Elements can stay in the list with their deleted flag set, so the list's length would count
    // too many. Only those without the flag are counted.
    static long live()
    {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.deleted == 0) ++n;
        return n;
    }
    // Slots of gWindows may be null and may hold windows of other kinds; both are skipped. Tests
    // compare the count before and after an import to tell whether a new window was opened.
    static int drawingWindows()
    {
        int n = 0;
        for (short i = 0; i < gWinCount; ++i)
            if (gWindows[i] != nullptr && gWindows[i]->Kind == kDrawingWindowKind) ++n;
        return n;
    }
    // A drawing of two lines written by the DXF filter, the document emptied.
    void writeTwoLines(const std::string& name)
    {
        line(Pt3D(0, 0, 0), Pt3D(1, 2, 0));
        line(Pt3D(1, 2, 0), Pt3D(3, 1, 0));
        qozDXFFilterC writer(nullptr, nullptr);
        FileNameSpec spec = specFor(name);
        ASSERT_EQ(writer.Export(spec), 1);
        // Emptying the document means that what live() counts later comes from the import or from
        // lines added after this call. It is skipped when the export fails, since the ASSERT above
        // returns from this helper.
        thelist->FreeList(1);
    }

    BaseUpcalls savedUpcalls;
};

// Runs for import (1) and export (0). The DWG filters exist as objects in the dialog but must not
// show up as "*.DWG" in the formats list, so the objects and the visible items are checked
// separately.
TEST_F(DxfFiltersTest, TheFiveEntriesAreMadeAndOnlyTheDxfOnesListed)
{
    for (short direction : {short(1), short(0)}) {
        qozImportExportDlgC dialog(nullptr, direction, 0, 0);
        start(dialog);
        EXPECT_NE(findIn<qozDWGFilterC>(dialog.Formats(), 18), nullptr);
        EXPECT_NE(findIn<qozDXFFilterC>(dialog.Formats(), 3), nullptr);
        qozAutocadFilterC* autocad = findIn<qozAutocadFilterC>(dialog.Software(), 64);
        ASSERT_NE(autocad, nullptr);
        EXPECT_STREQ(autocad->PostFix(), "dwg");
        EXPECT_EQ(autocad->QueryTagLine(direction), nullptr);
        EXPECT_EQ(findIn<qozDWGFilterC>(dialog.Formats(), 18)->QueryTagLine(direction), nullptr);
        int dxfEntries = 0;
        for (long i = 0; i < dialog.Software().Count(); ++i)
            if (dynamic_cast<qozDXFFilterC*>(static_cast<qozFileFilterC*>(dialog.Software().Data(i)))) ++dxfEntries;
        // The two are the entries that the version test below chooses by the tags "2D" and
        // "ArchiCAD".
        EXPECT_EQ(dxfEntries, 2);
        const auto formats = items(dialog, qozImportExportDlgC::kFormatsList);
        EXPECT_EQ(std::count(formats.begin(), formats.end(), "*.DXF"), 1);
        EXPECT_EQ(std::count(formats.begin(), formats.end(), "*.DWG"), 0);
    }
}

// Plants a version index in the settings file, opens the export dialog and follows the index
// through the list to the stamp in the written file. Indexes 9 and -1 lie outside the six items
// and fall back to 0, giving AC1009. Index 4 would be valid in the full list but not in ArchiCAD's
// list of one, so it becomes 0 too.
TEST_F(DxfFiltersTest, TheStoredVersionIsKeptWithinTheListAndTheOneVersionEntryWritesTheOldest)
{
    line(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    struct Case {
        const char* tag;
        unsigned list;
        short stored;
        std::vector<unsigned> items;
        unsigned current;
        const char* stamp;
    };
    // Text numbers in list order, so an index is a position here: index 3 is text 3203 and is
    // written as AC1015.
    const std::vector<unsigned> all = {777, 778, 779, 3203, 5750, 5751};
    const Case cases[] = {
        {"*.DXF", qozImportExportDlgC::kFormatsList, 9, all, 0, "AC1009"},
        {"*.DXF", qozImportExportDlgC::kFormatsList, -1, all, 0, "AC1009"},
        {"*.DXF", qozImportExportDlgC::kFormatsList, 3, all, 3, "AC1015"},
        {"2D", qozImportExportDlgC::kSoftwareList, 5, all, 5, "AC1021"},
        {"ArchiCAD", qozImportExportDlgC::kSoftwareList, 4, {777}, 0, "AC1009"},
    };
    int n = 0;
    for (const Case& c : cases) {
        {
            // The inner block destroys the ini object before the dialog is made and looks for the
            // key.
            IniFile ini(iniPath(), true);
            ini.PutINT16(c.tag, "ExportVersion", c.stored);
        }
        qozImportExportDlgC dialog(nullptr, 0, 0, 0);
        start(dialog);
        choose(dialog, c.list, c.tag);
        auto* filter = dynamic_cast<qozDXFFilterC*>(dialog.CurrentFilter());
        ASSERT_NE(filter, nullptr) << c.tag;
        std::vector<std::string> want;
        for (unsigned t : c.items) want.push_back(ISTR_Text(t));
        EXPECT_EQ(itemsOf(filter->VersionList()), want) << c.tag << " " << c.stored;
        // 99 is no index of this list, so a call that reports success without setting the value is
        // caught by the comparison.
        unsigned current = 99;
        ASSERT_NE(filter->VersionList()->GetCurItem(&current), 0);
        EXPECT_EQ(current, c.current) << c.tag << " " << c.stored;
        // A fresh name per case keeps stampOf from reading the file of the case before.
        const std::string name = "v" + std::to_string(n++) + ".dxf";
        FileNameSpec spec = specFor(name);
        EXPECT_EQ(filter->Export(spec), 1);
        EXPECT_EQ(stampOf(name), c.stamp) << c.tag << " " << c.stored;
    }
}

TEST_F(DxfFiltersTest, TheTwoDimensionalEntryWritesWhatTheFormatWrites)
{
    line(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    auto* circle = new CircleClass(Pt3D(3, 4, 0), 1.5);
    thelist->Insert(circle);
    std::string written[2];
    const std::pair<const char*, unsigned> entries[2] = {{"*.DXF", qozImportExportDlgC::kFormatsList},
                                                         {"2D", qozImportExportDlgC::kSoftwareList}};
    for (int i = 0; i < 2; ++i) {
        qozImportExportDlgC dialog(nullptr, 0, 0, 0);
        start(dialog);
        choose(dialog, entries[i].second, entries[i].first);
        auto* filter = dynamic_cast<qozDXFFilterC*>(dialog.CurrentFilter());
        ASSERT_NE(filter, nullptr) << entries[i].first;
        // Both entries are set to the same version, so the choice of entry is the only thing that
        // differs between the two files.
        filter->VersionList()->SetCurItem(3u);
        const std::string name = std::string("entry") + std::to_string(i) + ".dxf";
        FileNameSpec spec = specFor(name);
        ASSERT_EQ(filter->Export(spec), 1);
        written[i] = filecmd_testing::readBytes(pathOf(name));
    }
    // Two unreadable or empty files would also compare equal, so the first must be shown to hold
    // something.
    EXPECT_FALSE(written[0].empty());
    EXPECT_EQ(written[1], written[0]);
}

// Greying must follow the click at once and must leave the marks alone. The two greyed boxes still
// read as checked, and those marks are what OK stores, next to CreateLayers as 0.
TEST_F(DxfFiltersTest, UncheckingCreateLayersGreysTheOtherTwoAtOnceAndTheirMarksAreSaved)
{
    qozImportExportDlgC dialog(nullptr, 1, 0, 0);
    auto* filter = openFormat<qozDXFFilterC>(dialog, "*.DXF");
    ASSERT_NE(filter, nullptr);
    qozCheckBtnControl* create = filter->Box(qozAutocadFilterC::kCreateLayersBox);
    qozCheckBtnControl* keep = filter->Box(qozAutocadFilterC::kKeepEmptyBox);
    qozCheckBtnControl* display = filter->Box(qozAutocadFilterC::kDisplayAllBox);
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->IsChecked(), 1);
    EXPECT_TRUE(enabled(keep));
    keep->SetChecked(1);
    create->SetChecked(0);
    // The test changes the mark itself and then sends the hit event by hand, because it is the
    // filter's handling of that event that greys the other boxes.
    qozEvent click(EVT_CHECKBTN_HIT, 0);
    dialog.DispatchEvent(qozAutocadFilterC::kCreateLayersBox, click);
    EXPECT_EQ(click.handled, 1);
    EXPECT_FALSE(enabled(keep));
    EXPECT_FALSE(enabled(display));
    EXPECT_EQ(keep->IsChecked(), 1);
    EXPECT_EQ(display->IsChecked(), 1);
    // OK: the open dialog is cancelled, the choices are kept all the same.
    press(dialog, SYS_OID_OK);
    // The default of 9 is neither 0 nor 1, so a key that was not written cannot pass for a stored
    // mark.
    IniFile ini(iniPath(), false);
    EXPECT_EQ(ini.GetINT16("*.DXF", "CreateLayers", 9), 0);
    EXPECT_EQ(ini.GetINT16("*.DXF", "KeepEmptyLayers", 9), 1);
    EXPECT_EQ(ini.GetINT16("*.DXF", "DisplayAllLayers", 9), 1);
    EXPECT_EQ(dialog.RunResult(), 0);
}

// Follows a document unit to the item preselected on the page and on to the code given to the
// drivers. Feet, for example, select item 1, which becomes code 2. Yards have no item of their own
// and share item 0 and code 1 with inches.
TEST_F(DxfFiltersTest, TheExportUnitsFollowTheDocumentsUnit)
{
    testing_support::ScopedPrefs store;
    struct Case {
        short unit;
        unsigned index;
        short code;  // handed to the drivers
    } cases[] = {{UNIT_FeetInches, 1, 2}, {UNIT_Foot, 1, 2}, {UNIT_Millimeter, 2, 4}, {UNIT_Centimeter, 3, 5},
                 {UNIT_Meter, 4, 6}, {UNIT_Yard, 0, 1}, {UNIT_Inch, 0, 1}};
    for (const Case& c : cases) {
        // The unit has to be set before the dialog is made, since the page picks its starting item
        // from the document's unit when it is opened.
        store->unitGroup->SetUnitForRun(c.unit);
        qozImportExportDlgC dialog(nullptr, 0, 0, 0);
        auto* filter = openFormat<qozDXFFilterC>(dialog, "*.DXF");
        ASSERT_NE(filter, nullptr);
        unsigned index = 99;
        ASSERT_NE(filter->UnitsList()->GetCurItem(&index), 0);
        EXPECT_EQ(index, c.index) << c.unit;
        EXPECT_EQ(qozAutocadFilterC::UnitCodeOfIndex(short(index)), c.code) << c.unit;
    }
    // The list has items 0 to 4, so 5 and -1 are the nearest values outside it and give -1 instead
    // of a code.
    EXPECT_EQ(qozAutocadFilterC::UnitCodeOfIndex(5), -1);
    EXPECT_EQ(qozAutocadFilterC::UnitCodeOfIndex(-1), -1);
}

// A file written from a document comes back at its size: the units of an
// import start on the document's unit, and a unit the user chose is kept
// only for documents of the unit it was chosen in.
TEST_F(DxfFiltersTest, ImportsStartOnTheDocumentsUnitAndKeepAChoiceForDocumentsOfItsUnit)
{
    testing_support::ScopedPrefs store;
    struct Case {
        short chosenIn;   // the document's unit when the user chose; 0: never chosen
        unsigned chosen;  // the units item chosen then
        short now;        // the document's unit at this import
        unsigned want;    // the item the page starts on
    } cases[] = {{0, 0, UNIT_Millimeter, 2}, {0, 0, UNIT_Inch, 0}, {0, 0, UNIT_Meter, 4},
                 {UNIT_Inch, 2, UNIT_Inch, 2}, {UNIT_Inch, 0, UNIT_Millimeter, 2},
                 {UNIT_Millimeter, 0, UNIT_Millimeter, 0}, {UNIT_Millimeter, 3, UNIT_Centimeter, 3}};
    // Opens the format and hands back its units list under one type, because the DXF and STL
    // filters are different classes. It returns null on failure and leaves the ASSERT to the test
    // body, as gtest's ASSERT macros can only be used in functions returning void.
    auto unitsOf = [](qozImportExportDlgC& dialog, const std::string& tag) -> qozDropDownControl* {
        if (tag == "*.STL") {
            auto* stl = openFormat<qozSTLFilterC>(dialog, "*.STL");
            return stl != nullptr ? stl->UnitsList() : nullptr;
        }
        auto* dxf = openFormat<qozDXFFilterC>(dialog, "*.DXF");
        return dxf != nullptr ? dxf->UnitsList() : nullptr;
    };
    // The STL entry is listed where its type has a reader.
    const auto stlReader = FILE_TypeReader(5);
    // The stub is there to get the entry listed. It is not expected to read anything, as the test
    // names no file to import.
    FILE_RegisterTypeReader(5, [](FileNameSpec&, short) -> short { return 0; });
    for (const std::string tag : {"*.DXF", "*.STL"})
        for (const Case& c : cases) {
            // Without this, a choice stored by the case before would still be found, and the cases
            // marked "never chosen" would not start from nothing. Removing a file that does not
            // exist is no error.
            std::filesystem::remove(iniPath());
            if (c.chosenIn != 0) {
                store->unitGroup->SetUnitForRun(c.chosenIn);
                qozImportExportDlgC dialog(nullptr, 1, 0, 0);
                qozDropDownControl* units = unitsOf(dialog, tag);
                ASSERT_NE(units, nullptr) << tag;
                units->SetCurItem(c.chosen);
                // OK is what stores the choice. This dialog is destroyed at the end of the block,
                // before the one under test is made.
                press(dialog, SYS_OID_OK);
            }
            store->unitGroup->SetUnitForRun(c.now);
            qozImportExportDlgC dialog(nullptr, 1, 0, 0);
            qozDropDownControl* units = unitsOf(dialog, tag);
            ASSERT_NE(units, nullptr) << tag;
            unsigned item = 99;
            ASSERT_NE(units->GetCurItem(&item), 0);
            EXPECT_EQ(item, c.want) << tag << " chosen " << c.chosen << " in unit " << c.chosenIn << ", now unit "
                                    << c.now;
        }
    // The table of readers is global, so the former entry is put back for the tests that follow.
    FILE_RegisterTypeReader(5, stlReader);
}

// The first dialog stores choices, the file is checked key by key, and a second dialog must load
// them into the filter's fields and show them in its controls. The same dialog then serves to
// compare the DWG page's labels with the DXF page's.
TEST_F(DxfFiltersTest, ImportChoicesComeBackInTheNextDialogAndTheDwgPageHasItsOwnLabels)
{
    {
        qozImportExportDlgC dialog(nullptr, 1, 0, 0);
        auto* filter = openFormat<qozDXFFilterC>(dialog, "*.DXF");
        ASSERT_NE(filter, nullptr);
        filter->Box(qozAutocadFilterC::kKeepEmptyBox)->SetChecked(1);
        filter->Box(qozAutocadFilterC::kDisplayAllBox)->SetChecked(0);
        filter->UnitsList()->SetCurItem(2u);
        press(dialog, SYS_OID_OK);
    }
    {
        IniFile ini(iniPath(), false);
        EXPECT_EQ(ini.GetINT16("*.DXF", "CreateLayers", 9), 1);
        EXPECT_EQ(ini.GetINT16("*.DXF", "KeepEmptyLayers", 9), 1);
        EXPECT_EQ(ini.GetINT16("*.DXF", "DisplayAllLayers", 9), 0);
        EXPECT_EQ(ini.GetUINT16("*.DXF", "Units", 9), 2);
        // Getting the default 9 back means that the key is absent.
        EXPECT_FALSE(ini.GetINT16("*.DXF", "ExportVersion", 9) != 9) << "an import writes no export key";
    }
    qozImportExportDlgC dialog(nullptr, 1, 0, 0);
    auto* filter = openFormat<qozDXFFilterC>(dialog, "*.DXF");
    ASSERT_NE(filter, nullptr);
    // Fields and controls are checked separately: the fields show that the settings were read, the
    // boxes and the list that the page was filled from them.
    EXPECT_EQ(filter->createLayers, 1);
    EXPECT_EQ(filter->keepEmptyLayers, 1);
    EXPECT_EQ(filter->displayAllLayers, 0);
    EXPECT_EQ(filter->unitsIndex, 2);
    EXPECT_EQ(filter->Box(qozAutocadFilterC::kKeepEmptyBox)->IsChecked(), 1);
    EXPECT_EQ(filter->Box(qozAutocadFilterC::kDisplayAllBox)->IsChecked(), 0);
    unsigned units = 99;
    ASSERT_NE(filter->UnitsList()->GetCurItem(&units), 0);
    EXPECT_EQ(units, 2u);
    EXPECT_EQ(label(filter->ImportGroup()), ISTR_Text(780));
    EXPECT_EQ(label(filter->UnitsGroup()), ISTR_Text(3202));

    qozDWGFilterC* dwg = findIn<qozDWGFilterC>(dialog.Formats(), 18);
    ASSERT_NE(dwg, nullptr);
    // Both filters belong to the same dialog, so the DXF page is taken down before the DWG page is
    // put up.
    filter->Deactivate();
    EXPECT_EQ(dwg->Activate(1), 1);
    EXPECT_EQ(label(dwg->ImportGroup()), ISTR_Text(771));
    EXPECT_EQ(label(dwg->UnitsGroup()), ISTR_Text(3206));
    EXPECT_EQ(dwg->Deactivate(), 1);
    // The same filter object is now used for the other direction, so it must show its export group
    // and hide the import group it showed before.
    EXPECT_EQ(dwg->Activate(0), 1);
    EXPECT_EQ(label(dwg->ExportGroup()), ISTR_Text(776));
    EXPECT_EQ(itemsOf(dwg->VersionList()).size(), 6u);
    EXPECT_EQ(dwg->ImportGroup()->IsVisible(), 0);
    EXPECT_NE(dwg->ExportGroup()->IsVisible(), 0);
}

// A filter made without a dialog can still export, but it cannot build its page: Activate returns
// 0 and logs the reason. The version then comes from exportVersion, where 1 gives AC1012 and 4
// gives AC1018.
TEST_F(DxfFiltersTest, WithoutADialogTheFaultIsLoggedAndTheExportTakesTheStoredVersion)
{
    line(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    qozDXFFilterC filter(nullptr, nullptr);
    {
        testing_support::LogCapture log;
        EXPECT_EQ(filter.Activate(0), 0);
        EXPECT_TRUE(log.contains("_pDlg==NULL in AutocadFilter")) << log.all();
    }
    // The page was never built: the stored index chooses the version.
    for (int32_t version : {1, 4}) {
        filter.exportVersion = version;
        const std::string name = "stored" + std::to_string(version) + ".dxf";
        FileNameSpec spec = specFor(name);
        EXPECT_EQ(filter.Export(spec), 1);
        EXPECT_EQ(stampOf(name), version == 1 ? "AC1012" : "AC1018");
    }
}

// Takes the DWG export through its branches. With version 3 and a solid in the drawing the
// question appears; answer 1 leads to the save dialog and an AC1015 DXF, while answer 0 goes on to
// the DWG writer, which refuses. Version 0, or a selection without the solid, skips the question
// and is refused directly.
TEST_F(DxfFiltersTest, KernelDataAtALaterDwgVersionAsksAndOKWritesADxfUnderTheApprovedName)
{
    // The solid must go in before the line, because the loop takes the last entity of the list and
    // casts it to LineClass without a check.
    box();
    line(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    struct Case {
        int32_t version;
        bool selectedOnly;
        short answer;  // to the question, when asked
        bool asked;
        short result;
        bool dxfWritten;
    } cases[] = {
        {0, false, 1, false, 0, false},  // the oldest version never asks; DWG is refused
        {3, false, 1, true, 1, true},    // OK: the save dialog with the DXF name
        {3, false, 0, true, 0, false},   // Cancel: DWG as chosen, refused
        {3, true, 1, false, 0, false},   // only the line is selected: no kernel data
    };
    for (const Case& c : cases) {
        // A DXF left by an earlier case would make the existence test below pass wrongly.
        std::filesystem::remove(pathOf("name.dxf"));
        static_cast<LineClass*>(thelist->GetLastData())->m_flags.SetSelected(c.selectedOnly ? 1 : 0);
        qozDWGFilterC filter(nullptr, nullptr);
        filter.exportVersion = c.version;
        // For an export the flag limits the output to the selected entities. The solid is not
        // selected, so with the flag set only the line counts.
        filter.optionFlag = c.selectedOnly ? 1 : 0;
        gBoxes.clear();
        // Assigned anew for each case, so an answer left over because no question came up cannot
        // reach the next one.
        gAnswers = {c.answer};
        script.saveDialogs = 0;
        // Each export starts as a new command does: the dialogs of the one
        // before leave the end-of-tool flag set.
        NewOption = 0;
        // The scripted save dialog approves this name; the target passed in keeps the .dwg name
        // that the user first chose.
        script.saveAs = specFor("name.dxf");
        FileNameSpec target = specFor("name.dwg");
        EXPECT_EQ(filter.Export(target), c.result) << c.version << " " << c.answer;
        EXPECT_EQ(gBoxes.size(), c.asked ? 1u : 0u) << c.version << " " << c.answer << " " << c.selectedOnly;
        if (!gBoxes.empty()) {
            EXPECT_EQ(gBoxes[0], ISTR_Text(3204));
        }
        EXPECT_EQ(script.saveDialogs, c.dxfWritten ? 1 : 0);
        EXPECT_FALSE(std::filesystem::exists(pathOf("name.dwg"))) << "no DWG is ever written";
        EXPECT_EQ(std::filesystem::exists(pathOf("name.dxf")), c.dxfWritten) << c.version << " " << c.answer;
        if (c.dxfWritten) {
            EXPECT_EQ(stampOf("name.dxf"), "AC1015");
        }
    }
}

// Uses the real save dialog to check the name it proposes and its replace question. The variable
// replace is both the answer given and the expected result: 0 keeps the old bytes and returns 0, 1
// writes the drawing and returns 1.
TEST_F(DxfFiltersTest, TheDxfNameIsProposedAndAnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    box();
    FILECMD_Hooks().saveDialog = nullptr;  // the program's own save dialog
    std::vector<std::string> proposed;
    FILEDLG_Hooks().onShown = [&](qozFileDialogC& dialog) {
        proposed.push_back(dialog.GetName());
        // Confirm returns false when replacing the file is refused. The dialog has to be cancelled
        // then, or it would stay open and the export would not return.
        if (!dialog.Confirm()) dialog.Cancel();
    };
    for (short replace : {short(0), short(1)}) {
        // Written afresh on each pass. The temporary stream is closed at the end of the statement,
        // so the content is on disk before the export starts.
        std::ofstream(pathOf("plan.dxf")) << "old\n";
        qozDWGFilterC filter(nullptr, nullptr);
        filter.exportVersion = 2;
        // Yes to the kernel data question, then the answer about the old file.
        gAnswers = {1};
        gBoxes.clear();
        NewOption = 0;
        // The replace question goes through this hook and not through a dialog box, so it takes
        // nothing from gAnswers. Neither lambda captures anything, so both convert to the same
        // function pointer type and can share one conditional expression.
        DLGC_Hooks().messageBox = replace != 0 ? [](const char*, const char*, short) -> short { return 1; }
                                               : [](const char*, const char*, short) -> short { return 0; };
        FileNameSpec target = specFor("plan.dwg");
        EXPECT_EQ(filter.Export(target), replace);
        ASSERT_FALSE(proposed.empty());
        EXPECT_EQ(proposed.back(), "plan.dxf");
        const std::string bytes = filecmd_testing::readBytes(pathOf("plan.dxf"));
        EXPECT_EQ(bytes == "old\n", replace == 0) << "replaced only after Yes";
        if (replace != 0) {
            EXPECT_EQ(stampOf("plan.dxf"), "AC1014");
        }
    }
    // TearDown in this class does not reset this hook, so the test does it.
    DLGC_Hooks().messageBox = nullptr;
}

TEST_F(DxfFiltersTest, AnImportIntoTheOpenDrawingIsOneCommandNamedAfterTheFile)
{
    writeTwoLines("floorplan-ground.dxf");
    LineClass* kept = line(Pt3D(5, 5, 0), Pt3D(6, 6, 0));
    qozDXFFilterC filter(nullptr, nullptr);
    // On an import the flag set to 1 means reading into the open drawing, so the window count must
    // stay the same and the two lines join the one already there, making 3.
    filter.optionFlag = 1;
    const int windows = drawingWindows();
    FileNameSpec in = specFor("floorplan-ground.dxf");
    ASSERT_EQ(filter.Import(&in), 1);
    EXPECT_EQ(drawingWindows(), windows);
    EXPECT_EQ(live(), 3);
    ASSERT_NE(undo->TopUndoCmd(), nullptr);
    // Text 770, a blank and the first ten characters, cut to 17 in all.
    EXPECT_STREQ(undo->TopUndoCmd()->Name(), (ISTR_Text(770) + " floorplan-").substr(0, 17).c_str());
    // A single undo takes back both imported lines and must leave the line drawn before, checked
    // by its pointer and not only by the count.
    UNDO_UndoCmd(0);
    EXPECT_EQ(live(), 1);
    EXPECT_EQ(thelist->GetFirst()->Data(), kept);
}

TEST_F(DxfFiltersTest, AnImportIsZoomedToTheDrawingAndLeftToTheWindowsUpdateToDraw)
{
    // Two crossing lines far from the origin, where the window does not look.
    line(Pt3D(1000, 1000, 0), Pt3D(1010, 1004, 0));
    line(Pt3D(1000, 1004, 0), Pt3D(1010, 1000, 0));
    qozDXFFilterC writer(nullptr, nullptr);
    FileNameSpec out = specFor("far.dxf");
    ASSERT_EQ(writer.Export(out), 1);
    thelist->FreeList(1);
    qozDXFFilterC filter(nullptr, nullptr);
    filter.optionFlag = 1;
    FileNameSpec in = specFor("far.dxf");
    ASSERT_EQ(filter.Import(&in), 1);
    ASSERT_NE(curview, nullptr);
    const ViewData& d = curview->data;
    EXPECT_LE(d.viewMin.x, 1000);
    EXPECT_LE(d.viewMin.y, 1000);
    EXPECT_GE(d.viewMax.x, 1010);
    EXPECT_GE(d.viewMax.y, 1004);
    // The drawing is 10 wide and 4 high. The limit of 40 leaves room for a margin and the window's
    // proportions, yet fails a view that merely stretches from the origin out to the drawing.
    EXPECT_LT(d.viewMax.x - d.viewMin.x, 40) << "the view is not closed in on the drawing";
    // The whole window waits for its update, which draws the drawing.
    long os = 0;
    // The system window comes back as a long that holds a pointer, hence the cast before its
    // update area can be read.
    ASSERT_NE(SYS_GetOSWinId(globals->curWindowId, os), 0);
    const WindowRef window = reinterpret_cast<WindowRef>(os);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->updateArea(), window->port().bounds());
    // The lines' window boxes follow the zoom before the next pick.
    EXPECT_NE(globals->extentsDirty, 0);
    EXPECT_EQ(live(), 2);
}

TEST_F(DxfFiltersTest, ImportsWithoutTheFlagCancelledOrOfABrokenFile)
{
    writeTwoLines("two.dxf");
    std::ofstream(pathOf("broken.dxf")) << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n";
    line(Pt3D(5, 5, 0), Pt3D(6, 6, 0));
    // Taken after the setup has made its own changes, so the blocks below compare only what the
    // imports do.
    const long undoCount = undo->UndoCount();
    {
        // The open dialog cancelled: nothing changes.
        qozDXFFilterC filter(nullptr, nullptr);
        filter.optionFlag = 1;
        // An empty file name makes the scripted dialog act as cancelled. Import is given null, so
        // it has to ask for a file.
        script.saveAs = FileNameSpec();
        EXPECT_EQ(filter.Import(nullptr), 0);
        EXPECT_EQ(live(), 1);
        EXPECT_EQ(undo->UndoCount(), undoCount);
    }
    {
        // A broken file: 0, the log of the import is offered, nothing added.
        qozDXFFilterC filter(nullptr, nullptr);
        filter.optionFlag = 1;
        FileNameSpec in = specFor("broken.dxf");
        EXPECT_EQ(filter.Import(&in), 0);
        // The counter runs on through the test: 1 after the broken file, 2 after the refused DWG.
        EXPECT_EQ(gLogOffers, 1);
        EXPECT_EQ(live(), 1);
        EXPECT_EQ(undo->UndoCount(), undoCount);
    }
    {
        // A DWG file: the driver refuses it with its message.
        std::ofstream(pathOf("plan.dwg"), std::ios::binary) << std::string("AC1015\0\0\0\0\0\x01", 12);
        qozDWGFilterC filter(nullptr, nullptr);
        filter.optionFlag = 1;
        FileNameSpec in = specFor("plan.dwg");
        EXPECT_EQ(filter.Import(&in), 0);
        EXPECT_EQ(gLogOffers, 2);
        EXPECT_EQ(live(), 1);
        EXPECT_EQ(undo->UndoCount(), undoCount);
    }
    {
        // The flag clear, as the batch conversion imports: a new window.
        const int windows = drawingWindows();
        qozDXFFilterC filter(nullptr, nullptr);
        filter.optionFlag = 0;
        FileNameSpec in = specFor("two.dxf");
        EXPECT_EQ(filter.Import(&in), 1);
        EXPECT_EQ(drawingWindows(), windows + 1);
        // The global list now belongs to the new window's drawing. It holds the file's two lines
        // and not the single line of the drawing that was open before.
        EXPECT_EQ(live(), 2);
    }
}

// Converts a folder with one good and one broken file. The broken one must not stop the run: the
// call still returns 1, with one file converted and the other named in the report.
TEST_F(DxfFiltersTest, TheBatchConversionListsABrokenDrawingAsFailedAndConvertsTheOthers)
{
    std::filesystem::create_directories(folder / "in");
    writeTwoLines("good.dxf");
    std::filesystem::rename(pathOf("good.dxf"), pathOf("in/good.dxf"));
    std::ofstream(pathOf("in/broken.dxf")) << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n";
    // The folder dialogs are answered in this order, first the source and then the target.
    std::vector<std::string> folders = {pathOf("in"), pathOf("out")};
    std::filesystem::create_directories(folder / "out");
    FILEDLG_Hooks().onShown = [&](qozFileDialogC& dialog) {
        // Should more dialogs come up than there are folders, they are cancelled so that the test
        // ends instead of waiting.
        if (folders.empty()) return dialog.Cancel();
        dialog.GoTo(folders.front());
        folders.erase(folders.begin());
        dialog.Confirm();
    };
    qozDXFFilterC reader(nullptr, nullptr), writer(nullptr, nullptr);
    const int windows = drawingWindows();
    ConvertReport report;
    EXPECT_EQ(EXCH_ConvertFiles(reader, writer, true, "\r\n", &report), 1);
    EXPECT_EQ(report.converted, 1);
    EXPECT_EQ(report.failed, (std::vector<std::string>{"broken.dxf"}));
    EXPECT_TRUE(std::filesystem::exists(pathOf("out/good.dxf")));
    EXPECT_FALSE(std::filesystem::exists(pathOf("out/broken.dxf"))) << "nothing is written for a broken drawing";
    // The conversion must leave no drawing window open, neither for the good file nor for the
    // failed one.
    EXPECT_EQ(drawingWindows(), windows);
}

// Exports through the dialog once for each line end, imports the file into a new window and
// compares the drawings as text. Layer names are compared instead of layer numbers, since the new
// drawing makes its own layers.
TEST_F(DxfFiltersTest, AnExportThroughTheDialogReadsBackAsTheSameDrawing)
{
    // Two layers, a dashed line, a circle and an arc.
    const uint16_t walls = layerlist->AddLayerUser("Walls", 0, 0);
    const uint16_t doors = layerlist->AddLayerUser("Doors", 0, 0);
    ASSERT_NE(walls, LAYER_None);
    LineClass* dashed = line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    dashed->SetLayerId(walls);
    dashed->m_flags.pen.SetLineStyle(2);
    auto* circle = new CircleClass(Pt3D(3, 4, 0), 1.5);
    circle->SetLayerId(doors);
    thelist->Insert(circle);
    line(Pt3D(0, 0, 0), Pt3D(0.125, 7.25, 0))->SetLayerId(doors);
    // Describes each live entity in one row: type, layer name, line style and up to two points
    // with nine decimals. It reads the current drawing, so the same lambda serves for the original
    // and the imported one.
    auto snapshot = [] {
        std::vector<std::string> out;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            if (e->m_flags.deleted != 0) continue;
            char layer[64] = {};
            layerlist->GetName(e->m_flags.layerId, layer, sizeof layer);
            // Not all entities have a second point. CheckRange asks first, and a missing one is
            // written as zeros so that the rows keep one form.
            const Pt3D p = e->GetPts(0), q = e->CheckRange(1) ? e->GetPts(1) : Pt3D(0, 0, 0);
            char text[256];
            std::snprintf(text, sizeof text, "%d %s style %d %.9f %.9f %.9f %.9f", int(e->m_flags.type), layer,
                          int(e->m_flags.pen.GetLineStyle()), p.x, p.y, q.x, q.y);
            out.push_back(text);
        }
        // The order of entities in the list is not part of the comparison, so the rows are sorted.
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto before = snapshot();
    qozWindowClass* window = nullptr;
    ASSERT_NE(WINDOW_CurDrawWinClass(&window), 0);
    // The import makes its new window current, so the id of the exported one is kept to return to
    // it before the next pass.
    const short exported = window->WindowId;
    // The dialog's line ends: CR (its first choice), CR LF, LF.
    const std::pair<unsigned, const char*> lineEnds[] = {{0, "SECTION\r  2"}, {1, "SECTION\r\n  2"}, {2, "SECTION\n  2"}};
    for (const auto& [item, written] : lineEnds) {
        const std::string name = "round" + std::to_string(item) + ".dxf";
        {
            // The block ends the dialog before the file is imported by a separate filter.
            qozImportExportDlgC dialog(nullptr, 0, 0, 0);
            ASSERT_NE(openFormat<qozDXFFilterC>(dialog, "*.DXF"), nullptr);
            static_cast<qozDropDownControl*>(dialog.FindControl(qozImportExportDlgC::kLineEnds))->SetCurItem(item);
            script.saveAs = specFor(name);
            press(dialog, SYS_OID_OK);
            EXPECT_EQ(dialog.RunResult(), 1);
        }
        ASSERT_TRUE(std::filesystem::exists(pathOf(name)));
        // The three patterns exclude one another: in "SECTION\r\n  2" the CR is followed by LF and
        // not by a blank, and the LF is not directly after the word, so neither of the other two
        // is found there.
        EXPECT_NE(filecmd_testing::readBytes(pathOf(name)).find(written), std::string::npos) << item;
        const int windows = drawingWindows();
        qozDXFFilterC filter(nullptr, nullptr);
        filter.optionFlag = 0;
        FileNameSpec in = specFor(name);
        ASSERT_EQ(filter.Import(&in), 1) << item;
        EXPECT_EQ(drawingWindows(), windows + 1);
        EXPECT_EQ(snapshot(), before) << item;
        // Back to the drawing that was exported.
        ASSERT_EQ(WINDOW_SetCurrentWindow(exported, 2), 1);
    }
}

}  // namespace
