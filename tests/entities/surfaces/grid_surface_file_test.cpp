// The grid surface file: the reader's table of small files, the import
// into the document and the prompt texts it shows.
#include <cstdio>
#include <string>
#include <vector>

#include "base/international_strings.h"
#include "document/file_types.h"
#include "entities/core/entity_list.h"
#include "entities/surfaces/grid_surface_file.h"
#include "surface_test_support.h"
#include "ui/dialog.h"

namespace {

// The trailing slash matters: file names are appended to it directly, and it is also passed alone
// as the path of a FileNameSpec.
const std::string kGrids = std::string(KESTRO_TEST_DATA) + "/surfaces/grids/";

// The prompt hook captures nothing, so it can only collect into a variable at namespace scope.
// SetUp empties it, and tests that import several times clear it between imports.
std::vector<std::string> gPrompts;

// Swaps the global document, string table and dialog hooks for ones of its own, so that imports
// land in m_document and prompts in gPrompts, and puts the old ones back afterwards.
class GridSurfaceFileTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the globals are swapped only
        // while its own set-up is in force.
        SurfaceTest::SetUp();
        m_savedList = thelist;
        thelist = &m_document;
        m_savedStrings = SS;
        ASSERT_TRUE(m_shipped.LoadFile(KESTRO_SHIPPED_STRINGS));
        SS = &m_shipped;
        m_dialogHooks = DLGC_Hooks();
        gPrompts.clear();
        DLGC_Hooks().promptMessage = [](short, short, const char* text) { gPrompts.emplace_back(text); };
    }
    void TearDown() override
    {
        // The globals must be put back here, while the members they point to still exist; after
        // TearDown the fixture is destroyed.
        DLGC_Hooks() = m_dialogHooks;
        SS = m_savedStrings;
        thelist = m_savedList;
        SurfaceTest::TearDown();
    }
    // Goes through the same call as the user's import, path and name given apart, and passes on
    // its result: 1 for a surface made, 0 for a refusal.
    short import(const std::string& name)
    {
        FileNameSpec spec;
        spec.path = kGrids;
        spec.name = name;
        return SURFU_ImportSurface(&spec);
    }
    long documentCount()
    {
        long n = 0;
        // Counts by walking the nodes, so it sees what is really linked into the document.
        for (auto* node = m_document.GetFirst(); node != nullptr; node = node->Next()) ++n;
        return n;
    }

    // Protected, as each test is a class derived from the fixture and reads the document directly.
    EntListClass m_document;

private:
    EntListClass* m_savedList = nullptr;
    InternationalString* m_savedStrings = nullptr;
    InternationalString m_shipped;
    DialogUiHooks m_dialogHooks;
};

}  // namespace

// A file whose first line gives the counts opens as a grid, to be read or
// refused for the rest; any other is no grid to the open dialog.
TEST_F(GridSurfaceFileTest, FilesAreReadOrRefusedByWhatTheyHold)
{
    struct Case {
        const char* file;
        GridFileStatus status;
        bool opensAsGrid;
    } cases[] = {
        {"grid_4x5_with_comments.dat", GridFileStatus::Read, true},
        {"grid_one_point_too_many.dat", GridFileStatus::WrongCount, true},
        {"grid_one_point_too_few.dat", GridFileStatus::WrongCount, true},
        {"grid_zero_count.dat", GridFileStatus::BadCounts, false},
        {"grid_negative_count.dat", GridFileStatus::BadCounts, false},
        {"grid_overflowing_counts.dat", GridFileStatus::BadCounts, false},
        {"grid_huge_count.dat", GridFileStatus::BadCounts, false},
        {"grid_malformed_first_line.dat", GridFileStatus::BadCounts, false},
        {"grid_overlong_line.dat", GridFileStatus::BadLine, true},
        {"no such grid.dat", GridFileStatus::Unopenable, false},
    };
    for (const Case& c : cases) {
        const GridFile grid = SURFU_ReadGridPath(kGrids + c.file);
        EXPECT_EQ(grid.status, c.status) << c.file;
        // The good file has 4 x 5 = 20 points. The bound holds for every file, so the one with a
        // point too many must not keep a twenty-first.
        EXPECT_LE(grid.points.size(), 20u) << c.file << ": points kept beyond the counts";
        EXPECT_EQ(SURFU_IsGridFile(kGrids + c.file), c.opensAsGrid) << c.file;
    }
    EXPECT_FALSE(SURFU_IsGridFile(kGrids)) << "a folder";
    // A device whose bytes never end a line is no grid, and is not read on.
    EXPECT_FALSE(SURFU_IsGridFile("/dev/zero")) << "a device";
}

TEST_F(GridSurfaceFileTest, TextsThatAreNoGridAreRefusedWithoutKeepingPoints)
{
    struct Case {
        const char* name;
        // A string rather than a bare pointer, because one text has a zero byte inside: its length
        // is given, or the text would end at that byte.
        std::string text;
        GridFileStatus status;
    } cases[] = {
        {"a count of one", "1 4\n0 0 0\n1 0 0\n2 0 0\n3 0 0\n", GridFileStatus::BadCounts},
        {"a product beyond a record", "2000 2000\n", GridFileStatus::BadCounts},
        {"text after the counts", "2 2 2\n0 0 0\n", GridFileStatus::BadCounts},
        {"an empty file", "", GridFileStatus::BadCounts},
        {"a point that is not finite", "2 2\n0 0 0\n1 0 nan\n0 1 0\n1 1 0\n", GridFileStatus::BadPoint},
        {"a zero byte in a line", std::string("2 2\n0 0 0\n1 0\0 0\n0 1 0\n1 1 0\n", 30), GridFileStatus::BadLine},
        {"carriage returns", "2 2\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\n1 1 0\r\n", GridFileStatus::Read},
    };
    for (const Case& c : cases) {
        // The cast only satisfies the signature: the stream is opened for reading, so the text is
        // not written to.
        FILE* file = fmemopen(const_cast<char*>(c.text.data()), c.text.size(), "rb");
        // fmemopen may refuse a buffer of size zero, so the empty text is read from an empty
        // temporary file.
        if (c.text.empty()) file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        const GridFile grid = SURFU_ReadGridFile(file);
        std::fclose(file);
        EXPECT_EQ(grid.status, c.status) << c.name;
        if (c.status != GridFileStatus::Read) {
            // Four is the largest number of points that the small counts here allow (2 x 2 or 1 x
            // 4). The text asking for 2000 x 2000 must stay within it too.
            EXPECT_LE(grid.points.size(), 4u) << c.name;
        }
    }
}

TEST_F(GridSurfaceFileTest, AnAcceptedGridIsOnePlainSurfaceThroughItsPoints)
{
    ASSERT_EQ(import("grid_4x5_with_comments.dat"), 1);
    ASSERT_EQ(documentCount(), 1);
    ASurfClass* made = SURF_Cast(m_document.GetFirst()->Data());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_flags.subType, ASURF_PLAIN);
    // The file is read a second time, apart from the import, so the surface is measured against
    // the points of the file and not against its own data.
    const GridFile grid = SURFU_ReadGridPath(kGrids + "grid_4x5_with_comments.dat");
    ASSERT_EQ(grid.points.size(), 20u);
    for (const Pt3D& p : grid.points) EXPECT_LE(distanceToFaces(made, p), kGridFitTolerance);
    // A successful import shows one prompt at the start, 4381, and one at the end, 4383.
    ASSERT_EQ(gPrompts.size(), 2u);
    EXPECT_EQ(gPrompts[0], ISTR_Text(4381));
    EXPECT_EQ(gPrompts[1], ISTR_Text(4383));
    EXPECT_FALSE(gPrompts[0].empty());
}

TEST_F(GridSurfaceFileTest, RefusedFilesMakeNoSurfaceAndAnUnopenableOneSaysSo)
{
    for (const char* name : {"grid_one_point_too_many.dat", "grid_one_point_too_few.dat", "grid_zero_count.dat",
                             "grid_negative_count.dat", "grid_overflowing_counts.dat", "grid_malformed_first_line.dat",
                             "grid_overlong_line.dat"}) {
        // Cleared for each file, so that the last prompt checked below belongs to this import and
        // not to an earlier one.
        gPrompts.clear();
        EXPECT_EQ(import(name), 0) << name;
        EXPECT_EQ(gPrompts.back(), ISTR_Text(4383)) << name << ": the import does not end its prompt";
    }
    EXPECT_EQ(documentCount(), 0);
    gPrompts.clear();
    EXPECT_EQ(import("no such grid.dat"), 0);
    // The unopenable file also gives two prompts, but the second is 4382 in place of the closing
    // 4383 of the other refusals.
    ASSERT_EQ(gPrompts.size(), 2u);
    EXPECT_EQ(gPrompts[1], ISTR_Text(4382));
    EXPECT_FALSE(gPrompts[1].empty());
}

TEST_F(GridSurfaceFileTest, TheGridFileTypeIsReadBySurfaceImport)
{
    // The table of readers outlives the test, so the entry for type 44 is kept and registered
    // again at the end.
    const FileTypeReader saved = FILE_TypeReader(44);
    SURFU_InstallGridFileType();
    const FileTypeReader reader = FILE_TypeReader(44);
    ASSERT_NE(reader, nullptr);
    FileNameSpec spec;
    spec.path = kGrids;
    spec.name = "grid_4x5_with_comments.dat";
    // The import is reached through the table, and the document count below shows that the
    // registered reader really adds the surface.
    EXPECT_EQ(reader(spec, 102), 1);
    EXPECT_EQ(documentCount(), 1);
    FILE_RegisterTypeReader(44, saved);
}
