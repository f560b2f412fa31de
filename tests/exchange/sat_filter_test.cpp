// The SAT filter: the version list and its stored index, the version each
// index writes (and the one it refuses before any file is made), an export
// with nothing to write, and an insertion undone whole.
#include "exchange/sat_filter.h"

#include <filesystem>
#include <fstream>

#include "base/ini_file.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "model_exchange_fixture.h"
#include "kernel/bodies/test_bodies.h"
#include "kernel/kernel.h"
#include "ui/list_controls.h"

using namespace exchange_testing;

namespace {

// Adds helpers that look at the two results of the SAT filter: the first line of a written file
// and the number of live solids in the document.
class SatFilterTest : public ModelExchangeTest {
protected:
    static qozSATFilterC* open(qozImportExportDlgC& dialog) { return openFormat<qozSATFilterC>(dialog, "*.SAT"); }
    // A file that is missing or empty gives an empty string.
    std::string firstLine(const std::string& name) const
    {
        std::ifstream in(pathOf(name));
        std::string line;
        std::getline(in, line);
        return line;
    }
    // Entities with the deleted flag are skipped even while they are still in the list, so the
    // count follows undo.
    long solids() const
    {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.type == ENT_SOLID && el->Data()->m_flags.deleted == 0) ++n;
        return n;
    }
};

TEST_F(SatFilterTest, TheStoredIndexChoosesTheVersionAndOldVersionsAreRefusedBeforeAnyFile)
{
    solid(test_bodies::box(1, 2, 3));
    // Without a stored value the index is 14, and a stored 40 is brought down to 15, the highest
    // index. Index 6 is kept as it is, but its export is refused.
    struct Case {
        long stored;  // -1: no value in the ini file
        int32_t index;
        bool written;
    } cases[] = {{-1, 14, true}, {14, 14, true}, {15, 15, true}, {40, 15, true}, {9, 9, true}, {6, 6, false}};
    for (const Case& c : cases) {
        // The case without a stored value has to come first, because the later cases leave their
        // value in the ini file.
        if (c.stored >= 0) {
            std::string path;
            {
                // This dialog is made only to learn the path of the ini file, and it is gone
                // before the value is written.
                qozImportExportDlgC probe(nullptr, 0, 0, 0);
                path = probe.QueryIniFolderFile(nullptr, 0);
            }
            // Written when the ini object ends, before the dialog reads it.
            IniFile ini(path, true);
            ini.PutUINT32("*.SAT", "FlavorExport", static_cast<unsigned>(c.stored));
        }
        qozImportExportDlgC dialog(nullptr, 0, 0, 0);
        qozSATFilterC* filter = open(dialog);
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->versionIndex, c.index) << c.stored;
        unsigned shown = 0;
        ASSERT_NE(filter->VersionList()->GetCurItem(&shown), 0);
        // The list has 15 items, 0 to 14, while the index runs to 15, so the last two indexes
        // share an item: 15 shows as 14, and 9 shows as 9.
        EXPECT_EQ(shown, static_cast<unsigned>(c.index < 15 ? c.index : 14));
        // Each case gets its own name (-1 gives v0.sat, 40 gives v41.sat), so a file from an
        // earlier case cannot pass for this one's.
        const std::string name = "v" + std::to_string(c.stored + 1) + ".sat";
        FileNameSpec spec = specFor(name);
        script.notes.clear();
        kernelAlerts().clear();
        EXPECT_EQ(filter->Export(spec), c.written ? 1 : 0) << c.stored;
        EXPECT_EQ(std::filesystem::exists(pathOf(name)), c.written) << c.stored;
        if (c.written) {
            // The same leading number is expected for each index that is written: 9, 14 and 15.
            EXPECT_EQ(firstLine(name).rfind("700 ", 0), 0u) << firstLine(name);
        } else {
            // The reason may come from the filter's notes or from the kernel's alerts, but the
            // user must see it only once.
            EXPECT_EQ(script.notes.size() + kernelAlerts().size(), 1u) << "the refusal says why";
        }
    }
}

TEST_F(SatFilterTest, TheVersionTableGivesEachItemsVersionAndTheKernelsOwnPastIt)
{
    // The row number is the index. The versions have gaps, with 8.0 followed by 10.0 and 12.0 by
    // 16.0, so they cannot be calculated from the index. Index 6, refused in the export test, is
    // 4.0, and index 9, accepted there, is 7.0.
    const unsigned want[15][2] = {{1, 5}, {1, 6}, {1, 7}, {2, 0},  {2, 1},  {3, 0},  {4, 0}, {5, 0},
                                  {6, 0}, {7, 0}, {8, 0}, {10, 0}, {11, 0}, {12, 0}, {16, 0}};
    for (int32_t i = 0; i < 15; ++i) {
        unsigned major = 0, minor = 0;
        SAT_VersionOfIndex(i, major, minor);
        EXPECT_EQ(major, want[i][0]) << i;
        EXPECT_EQ(minor, want[i][1]) << i;
    }
    unsigned major = 0, minor = 0, ownMajor = 0, ownMinor = 0;
    // Index 15 lies just past the table and takes whatever version the kernel reports, so the test
    // asks the kernel instead of fixing a number.
    SAT_VersionOfIndex(15, major, minor);
    GEI_GetGEVersion(&ownMajor, &ownMinor);
    EXPECT_EQ(major, ownMajor);
    EXPECT_EQ(minor, ownMinor);
}

TEST_F(SatFilterTest, OKStoresTheChosenIndexAndTheSettingIsKept)
{
    {
        qozImportExportDlgC dialog(nullptr, 0, 0, 0);
        qozSATFilterC* filter = open(dialog);
        ASSERT_NE(filter, nullptr);
        filter->VersionList()->SetCurItem(11);
        // OK copies the list's selection into versionIndex; SaveSettings then stores it.
        press(dialog, SYS_OID_OK);
        EXPECT_EQ(filter->versionIndex, 11);
        filter->SaveSettings();
    }
    // The first dialog has ended with its block, so the index can reach this one only through the
    // stored settings.
    qozImportExportDlgC again(nullptr, 0, 0, 0);
    qozSATFilterC* filter = open(again);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->versionIndex, 11);
}

TEST_F(SatFilterTest, AnExportWithNothingToWriteSaysSoAndMakesNoFile)
{
    qozSATFilterC filter(nullptr, nullptr);
    // Index 14 is one that exports a solid successfully, so the refusal here comes from the empty
    // document.
    filter.versionIndex = 14;
    FileNameSpec spec = specFor("empty.sat");
    script.notes.clear();
    EXPECT_EQ(filter.Export(spec), 0);
    EXPECT_FALSE(std::filesystem::exists(pathOf("empty.sat")));
    ASSERT_EQ(script.notes.size(), 1u);
    EXPECT_EQ(script.notes[0].first, ISTR_Text(6505));
}

TEST_F(SatFilterTest, AnExportReplacesAFileOnlyWhenWholeAndLeavesNothingBeside)
{
    solid(test_bodies::box(1, 2, 3));
    // The temporary stream closes at the end of the statement, so the old content is on disk
    // before the export starts.
    std::ofstream(pathOf("old.sat")) << "old\n";
    std::filesystem::create_directory(pathOf("folder.sat"));
    struct Case {
        std::string path;
        short result;
    } cases[] = {
        {pathOf("old.sat"), 1},
        {pathOf("folder.sat"), 0},  // a folder at the name stays
        {pathOf("missing") + "/new.sat", 0},
    };
    for (const Case& c : cases) {
        qozSATFilterC filter(nullptr, nullptr);
        filter.versionIndex = 14;
        FileNameSpec spec(c.path);
        script.notes.clear();
        EXPECT_EQ(filter.Export(spec), c.result) << c.path;
        // A failure gives exactly one note and a success none, so the user is neither left without
        // a reason nor told twice.
        EXPECT_EQ(script.notes.size(), c.result == 1 ? 0u : 1u) << c.path;
    }
    EXPECT_NE(firstLine("old.sat"), "old");
    EXPECT_TRUE(std::filesystem::is_directory(pathOf("folder.sat")));
    EXPECT_FALSE(std::filesystem::exists(pathOf("missing")));
    // Looks through the target folder for names containing ".sat-", which would be files an export
    // had left behind, whether it succeeded or failed.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(pathOf("old.sat")).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".sat-"), std::string::npos) << entry.path();
}

TEST_F(SatFilterTest, AnInsertionIsOneCommandThatUndoesExactlyWhatTheFileAdded)
{
    solid(test_bodies::box(1, 2, 3));
    solid(test_bodies::cylinder());
    qozSATFilterC writer(nullptr, nullptr);
    writer.versionIndex = 14;
    FileNameSpec out = specFor("two.sat");
    ASSERT_EQ(writer.Export(out), 1);
    // Empties the document after writing, so the solids counted later are the new box and whatever
    // the import brings in.
    thelist->FreeList(1);
    EntData* kept = solid(test_bodies::box(5, 5, 5));
    qozSATFilterC filter(nullptr, nullptr);
    filter.optionFlag = 1;
    FileNameSpec in = specFor("two.sat");
    ASSERT_EQ(filter.Import(&in), 1);
    // The box that was kept and the two solids from the file.
    EXPECT_EQ(solids(), 3);
    // A single undo takes the count from 3 to 1, which shows that both inserted solids belong to
    // one command.
    UNDO_UndoCmd(0);
    EXPECT_EQ(solids(), 1);
    // Compares the pointer, so the box must be the same object and not an equal one made again.
    EXPECT_EQ(thelist->GetFirst()->Data(), kept);
    // The repair walks the whole document when there is no last entity.
    RepairForeignSAT(nullptr);
    // The repair must neither remove the remaining box nor bring back the two solids that were
    // undone.
    EXPECT_EQ(solids(), 1);
}

}  // namespace
