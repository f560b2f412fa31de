// The native, older-native and legacy 2-D drawing filters: the version an
// export writes, the import that the native reader takes over, and the
// legacy filter's insertion, new window and selection codes.
#include "exchange/native_filters.h"

#include "document/document_stream.h"
#include "document/export_flavour.h"
#include "document/undo.h"
#include "entities/curves/point.h"
#include "exchange_fixture.h"

using namespace exchange_testing;

namespace {

// The writer hook is a lambda without captures, so it can reach the running test only through
// static members: flavours points at this test's own vector, and failWrite makes the write report
// failure. SetUp points them at the new fixture and TearDown lets go again.
class NativeFiltersTest : public ExchangeTest {
protected:
    static inline std::vector<short>* flavours = nullptr;
    static inline bool failWrite = false;
    void SetUp() override
    {
        ExchangeTest::SetUp();
        flavours = &seen;
        // Statics outlive a fixture, so the flag is reset here; otherwise a test that ended with
        // it set would make the next test's writes fail.
        failWrite = false;
        // The stand-in writer, telling which flavour each write had.
        FILECMD_Hooks().writeDocument = [](FileStream file, char kind, bool selectedOnly) {
            // The flavour is noted before the failure is decided, so a write that fails is still
            // counted with the flavour it was given.
            flavours->push_back(FILE_GetExportFlavor());
            if (failWrite) return false;
            return filecmd_testing::writeDoc(file, kind, selectedOnly);
        };
    }
    void TearDown() override
    {
        // The vector dies with the fixture, so the static pointer must not keep its address.
        flavours = nullptr;
        ExchangeTest::TearDown();
    }
    std::vector<short> seen;
};

TEST_F(NativeFiltersTest, TheChosenVersionSetsTheFlavourOfOneWrite)
{
    addEntities({1});
    // The version is an item number in the filter's list, and the flavour is what the writer must
    // see: item 4 gives 6, item 1 gives 9, item 0 gives 10. An item past the list, 99, gives the
    // same 10 as item 0. The last case fails the write, so the export returns 0 though the flavour
    // was 6 all the same.
    struct Case {
        unsigned version;
        bool fails;
        short flavour;
        short result;
    } cases[] = {{4, false, 6, 1}, {1, false, 9, 1}, {0, false, 10, 1}, {99, false, 10, 1}, {4, true, 6, 0}};
    for (const Case& c : cases) {
        seen.clear();
        failWrite = c.fails;
        qozKestroFilterC filter(nullptr, 0, nullptr, "*.KE");
        filter.version = c.version;
        FileNameSpec out = specFor("out.ke");
        EXPECT_EQ(filter.Export(out), c.result);
        // Comparing with a vector of one element checks two things at once: that there was exactly
        // one write, and which flavour it had.
        EXPECT_EQ(seen, std::vector<short>{c.flavour}) << "version " << c.version;
        // The flavour is global to the program, so it has to be back at the current one after each
        // export, the failed one included; otherwise the next ordinary save would be written in an
        // old format.
        EXPECT_EQ(FILE_GetExportFlavor(), kCurrentFlavour);
    }
    // The older product's list starts at its newest version.
    seen.clear();
    // The last case above left the flag set.
    failWrite = false;
    qozKXFilterC kx(nullptr, 0, nullptr, "*.KX");
    FileNameSpec out = specFor("out.kx");
    EXPECT_EQ(kx.Export(out), 1);
    EXPECT_EQ(seen, std::vector<short>{4});
}

TEST_F(NativeFiltersTest, TheVersionListShowsOnlyForExportAndOkStoresItsItem)
{
    // Direction 0 is an export and 1 an import; the version list exists for the export alone.
    for (short direction : {short(0), short(1)}) {
        qozImportExportDlgC dialog(nullptr, direction, 0, 0);
        start(dialog);
        auto* native = static_cast<qozKestroFilterC*>(dialog.FindFilter("*.KE"));
        ASSERT_NE(native, nullptr);
        ASSERT_EQ(dialog.CurrentFilter(), native);
        EXPECT_EQ(native->VersionList() != nullptr, direction == 0);
        if (direction == 1) continue;
        EXPECT_NE(native->VersionList()->IsVisible(), 0);
        EXPECT_EQ(dialog.FindControl(qozImportExportDlgC::kLineEnds)->IsVisible(), 0);
        native->VersionList()->SetCurItem(4u);
        script.saveAs = FileNameSpec(); // the save dialog is cancelled
        press(dialog, SYS_OID_OK);
        // The item is stored although the save dialog was cancelled, so the choice does not depend
        // on a file being written.
        EXPECT_EQ(native->version, 4u);
    }
    // The next dialog starts with the stored version.
    qozImportExportDlgC dialog(nullptr, 0, 0, 0);
    start(dialog);
    auto* native = static_cast<qozKestroFilterC*>(dialog.FindFilter("*.KE"));
    // Starts at a value other than the expected 4, so a call that leaves it untouched fails the
    // check.
    unsigned item = 0;
    native->VersionList()->GetCurItem(&item);
    EXPECT_EQ(item, 4u);
}

// Replaces the legacy format's reader and writer, so these tests cover what the filter does around
// them: where the entities go, what can be undone and which mode is passed on. As the hooks
// capture nothing, they use static members that SetUp renews.
class LegacyFilterTest : public ExchangeTest {
protected:
    static inline short readResult = 1;
    static inline std::vector<short>* writeModes = nullptr;
    void SetUp() override
    {
        ExchangeTest::SetUp();
        readResult = 1;
        writeModes = &modes;
        // The legacy reader adds two entities; the writer tells its mode.
        EXCH_SarnixHooks().read = [](FileNameSpec&, qozSRXFilterC&) -> short {
            // The entities go into whatever list is current at the time of the call, which is how
            // a test can tell an insertion from a new window. They are added even when the result
            // is then a failure.
            for (int tag : {7, 8}) thelist->Insert(new entity_testing::TestEntity(ENT_POINT, (unsigned char)tag));
            return readResult;
        };
        EXCH_SarnixHooks().write = [](FileNameSpec&, short mode, qozFileFilterC&, short) -> short {
            writeModes->push_back(mode);
            return 1;
        };
        // The replaced reader does not look at these bytes; they only make the named file exist.
        filecmd_testing::writeBytes(pathOf("old.qk6"), "legacy");
    }
    void TearDown() override
    {
        writeModes = nullptr;
        ExchangeTest::TearDown();
    }
    std::vector<short> modes;
};

TEST_F(LegacyFilterTest, AnInsertionIsUndoneToExactlyTheOldEntities)
{
    addEntities({1, 2});
    qozSRXFilterC filter(nullptr, 0, nullptr, "*.SRX, *.QK6");
    // On import the flag asks for an insertion into the current document; left at 0, the file
    // opens in a new window.
    filter.optionFlag = 1;
    FileNameSpec in = specFor("old.qk6");
    EXPECT_EQ(filter.Import(&in), 1);
    EXPECT_EQ(tags(), (std::vector<int>{1, 2, 7, 8}));
    // The command's name is the text and the file name together, cut to 17 characters.
    EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), (filecmd::text(770) + " old.qk6").substr(0, 17));
    // One undo has to take back both entities, 7 and 8, so the whole insertion must be a single
    // command.
    UNDO_UndoCmd(0);
    EXPECT_EQ(tags(), (std::vector<int>{1, 2}));
}

TEST_F(LegacyFilterTest, WithoutTheFlagTheFileOpensInANewWindowEvenOverAnEmptyOne)
{
    qozWindowClass* before = current();
    // An empty window is the case where reuse would be tempting, so the test makes sure that it
    // starts with one.
    ASSERT_EQ(thelist->Count(), 0);
    qozSRXFilterC filter(nullptr, 0, nullptr, "*.SRX, *.QK6");
    FileNameSpec in = specFor("old.qk6");
    EXPECT_EQ(filter.Import(&in), 1);
    EXPECT_NE(current(), before);
    EXPECT_EQ(tags(), (std::vector<int>{7, 8}));
}

TEST_F(LegacyFilterTest, AFailedReadIsReportedAsAFailure)
{
    readResult = 0;
    qozSRXFilterC filter(nullptr, 0, nullptr, "*.SRX, *.QK6");
    filter.optionFlag = 1;
    FileNameSpec in = specFor("old.qk6");
    EXPECT_EQ(filter.Import(&in), 0);
    // A cancelled choice reads nothing.
    script.saveAs = FileNameSpec();
    // Without a file spec the filter has to ask for one, and the empty spec in the script is the
    // user's cancel.
    EXPECT_EQ(filter.Import(nullptr), 0);
}

TEST_F(LegacyFilterTest, TheExportWritesEverythingOrTheSelection)
{
    qozSRXFilterC filter(nullptr, 0, nullptr, "*.SRX, *.QK6");
    FileNameSpec out = specFor("new.qk6");
    for (short flag : {short(0), short(1)}) {
        filter.optionFlag = flag;
        EXPECT_EQ(filter.Export(out), 1);
    }
    // Flag 0 writes everything in mode 2, flag 1 the selection in mode 3, in the order of the
    // loop.
    EXPECT_EQ(modes, (std::vector<short>{2, 3}));
}

TEST_F(LegacyFilterTest, OkStoresTheOptionsAndFeatureRecognitionStaysOff)
{
    qozImportExportDlgC dialog(nullptr, 1, 0, 0);
    start(dialog);
    choose(dialog, qozImportExportDlgC::kFormatsList, "*.SRX, *.QK6");
    auto* legacy = static_cast<qozSRXFilterC*>(dialog.CurrentFilter());
    ASSERT_NE(legacy, nullptr);
    EXPECT_EQ(legacy->Box(qozSRXFilterC::kAutoFeatRec)->IsVisible(), 0);
    EXPECT_NE(legacy->Box(qozSRXFilterC::kKeepEmptyLayers)->IsVisible(), 0);
    legacy->Box(qozSRXFilterC::kCreateLayers)->SetChecked(0);
    // The box is hidden, so it is ticked from code; OK must still leave the option at 0.
    legacy->Box(qozSRXFilterC::kAutoFeatRec)->SetChecked(1);
    script.saveAs = FileNameSpec();
    press(dialog, SYS_OID_OK);
    EXPECT_EQ(legacy->createLayers, 0);
    EXPECT_EQ(legacy->keepEmptyLayers, 0);
    EXPECT_EQ(legacy->displayAllLayers, 1);
    EXPECT_EQ(legacy->autoHeal, 1);
    EXPECT_EQ(legacy->autoFeatRec, 0);
}

// Uses the real document writer and reader, so the file's header can be read back.
class NativeDocumentTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        // The program's own document writer and reader.
        POINT_InstallKind();
        FILEIO_SetDocumentOpener(nullptr);
        FILECMD_InstallDocumentIO();
    }
};

TEST_F(NativeDocumentTest, VersionFiveWritesTheHeaderOfItsModellingVersion)
{
    Pt3D at(1, 2, 3);
    thelist->Insert(new PointClass(at));
    qozKestroFilterC filter(nullptr, 0, nullptr, "*.KE");
    filter.version = 4;
    FileNameSpec out = specFor("v5.ke");
    ASSERT_EQ(filter.Export(out), 1);
    double version = 0;
    FileStream file = FILEIO_open_file(2, 20, pathOf("v5.ke").c_str(), &version, true);
    ASSERT_NE(file, nullptr);
    FILEIO_close_file(file, 2);
    // The header's number is 4.36, compared after scaling by ten and with a tolerance because it
    // is a floating-point value.
    EXPECT_NEAR(version * 10, 43.6, 1e-6);
    EXPECT_EQ(FILE_GetExportFlavor(), kCurrentFlavour);
}

}  // namespace
