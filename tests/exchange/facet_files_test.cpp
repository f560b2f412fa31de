// The facet text files: the layout written, the selection honoured, a
// triangle among quads read back, blocks read in order, colours, and
// files that are cut short or announce more than they hold.
#include "exchange/facet_files.h"

#include <sstream>

#include "base/prefs.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity_list.h"
#include "entities/surfaces/mesh.h"
#include "exchange_fixture.h"

using namespace exchange_testing;

namespace {

// These tests write small meshes through FAC_Write and read facet text through FAC_Read, then
// check the lines on disk and the meshes that come back into the document. addMesh builds the
// input, lines splits a written file for checking, and clearDocument empties the document between
// a write and a read, so that the meshes counted afterwards come from the file alone. Preferences
// and the colour table are process-wide pointers that the colour test needs; the class supplies
// its own where none is set and takes back only those.
class FacetFileTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        // An object already in place is used as it is, and the own pointer then stays null, which
        // tells TearDown to leave the global alone.
        if (prefs == nullptr) prefs = ownPrefs = new UserPrefs;
        if (rgbTable == nullptr) rgbTable = ownTable = new RGBTableClass;
    }
    void TearDown() override
    {
        if (ownPrefs != nullptr) {
            // The global is cleared before the object goes, so that nothing run later in the
            // teardown finds a pointer to freed memory.
            prefs = nullptr;
            delete ownPrefs;
        }
        if (ownTable != nullptr) {
            rgbTable = nullptr;
            delete ownTable;
        }
        ExchangeTest::TearDown();
    }
    UserPrefs* ownPrefs = nullptr;
    RGBTableClass* ownTable = nullptr;
    // A mesh of the corner lists (3 or 4 corners, counted from 0) over the
    // vertices, in the document.
    MeshClass* addMesh(const std::vector<Pt3D>& vertices, const std::vector<std::vector<int>>& facets,
                       const char* name = "Facets")
    {
        auto* mesh = new MeshClass();
        mesh->AssignVertex(vertices.data(), long(vertices.size()));
        std::vector<FacetStruct> f;
        std::vector<Pt3D> normals;
        for (const auto& corners : facets) {
            FacetStruct s{};
            for (int k = 0; k < 4; ++k) {
                // A triangle keeps -1 in its fourth place, the mark that tells it from a quad: {0,
                // 2, 3} becomes 0, 2, 3, -1.
                s.vIndex[k] = k < int(corners.size()) ? corners[size_t(k)] : -1;
                // All corners of a facet share one normal. The size is taken before the facet's
                // normal is appended below, so it is the index that normal will get: 0 for the
                // first facet, 1 for the second.
                s.nIndex[k] = k < int(corners.size()) ? int32_t(normals.size()) : -1;
            }
            normals.emplace_back(0, 0, 1);
            f.push_back(s);
        }
        mesh->AssignNormals(normals.data(), long(normals.size()));
        mesh->AssignFacets(f.data(), long(f.size()));
        mesh->SetName(name);
        mesh->Regen();
        thelist->Insert(mesh);
        return mesh;
    }
    std::vector<std::string> lines(const std::string& fileName) const
    {
        // A line end at the very end of the file adds no empty entry, so the sizes compared in the
        // tests count written lines only.
        std::istringstream in(filecmd_testing::readBytes(pathOf(fileName)));
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    std::vector<MeshClass*> meshes() const { return liveOfType<MeshClass>(ENT_MESH); }
    void clearDocument()
    {
        // meshes() hands back a vector of its own, so the document's list can shrink during the
        // loop. Each mesh leaves the list before it is deleted, or the list would keep a dangling
        // pointer.
        for (MeshClass* m : meshes()) {
            thelist->Remove(m);
            delete m;
        }
    }
    // Unit square in the plane z = 0, listed anticlockwise seen from above, which agrees with the
    // normal (0, 0, 1) that addMesh gives. {0, 1, 2} and {0, 2, 3} split it along one diagonal.
    const std::vector<Pt3D> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
};

TEST_F(FacetFileTest, ABlockOfTrianglesIsWrittenLineByLine)
{
    addMesh(square, {{0, 1, 2}, {0, 2, 3}});
    ASSERT_EQ(FAC_Write(specFor("t.fac"), 2), 1);
    const auto l = lines("t.fac");
    // Fourteen lines: two for the file, three that open the block, four vertices, three that open
    // the facet group and two facets. The indices below follow from this, with vertices at 5 to 8
    // and facets at 12 and 13.
    ASSERT_EQ(l.size(), 2u + 3 + 4 + 3 + 2);
    EXPECT_EQ(l[0].rfind("FACET FILE ", 0), 0u);
    EXPECT_EQ(l[1], "1");
    EXPECT_EQ(l[2], "Facets");
    EXPECT_EQ(l[3], "9");
    EXPECT_EQ(l[4], "4 0 0");
    EXPECT_EQ(l[9], "1");
    EXPECT_EQ(l[10], "AllFaces");
    EXPECT_EQ(l[11], "2 3");
    long a = 0, b = 0, c = 0, colour = 0;
    ASSERT_EQ(std::sscanf(l[12].c_str(), "%ld %ld %ld %ld", &a, &b, &c, &colour), 4);
    // Corners count from 1 in the file and from 0 in the mesh, so vertex 0 is written as 1.
    EXPECT_EQ(a, 1);
}

TEST_F(FacetFileTest, ATriangleAmongQuadsSurvivesTheRoundTrip)
{
    addMesh(square, {{0, 1, 2, 3}, {0, 2, 3}});
    ASSERT_EQ(FAC_Write(specFor("q.fac"), 2), 1);
    // The triangle {0, 2, 3} goes out as 1 3 4 with 0 filling the fourth place, since no vertex
    // has that number. The colour after these eight characters is left unchecked. Reading must
    // turn the 0 back into -1.
    EXPECT_EQ(lines("q.fac").back().substr(0, 8), "1 3 4 0 ");
    clearDocument();
    ASSERT_EQ(FAC_Read(specFor("q.fac")), 1);
    ASSERT_EQ(meshes().size(), 1u);
    MeshClass* back = meshes()[0];
    ASSERT_EQ(back->NumFacets(), 2);
    EXPECT_NE(back->Facets()[0].vIndex[3], -1);
    EXPECT_EQ(back->Facets()[1].vIndex[3], -1);
}

TEST_F(FacetFileTest, TheSelectionIsHonouredAndNothingVisibleWritesAnEmptyFile)
{
    MeshClass* first = addMesh(square, {{0, 1, 2}}, "first");
    MeshClass* second = addMesh(square, {{0, 2, 3}}, "second");
    second->m_flags.SetSelected(1);
    // Mode 3 writes the selected mesh alone, whereas mode 2 in the other tests writes without
    // regard to selection.
    ASSERT_EQ(FAC_Write(specFor("s.fac"), 3), 1);
    auto l = lines("s.fac");
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[1], "1");
    EXPECT_EQ(l[2], "second");
    first->m_flags.shown = 0;
    second->m_flags.shown = 0;
    // With both meshes hidden the write still succeeds and leaves a valid file that announces 0
    // blocks.
    ASSERT_EQ(FAC_Write(specFor("e.fac"), 2), 1);
    l = lines("e.fac");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1], "0");
    // A path that cannot be written reports the failure.
    FileNameSpec nowhere = specFor("x.fac");
    nowhere.path = pathOf("missing-folder") + "/";
    EXPECT_EQ(FAC_Write(nowhere, 2), 0);
}

TEST_F(FacetFileTest, BlocksAreReadInOrderAndALargeBlockComesBackEqual)
{
    std::vector<Pt3D> grid;
    std::vector<std::vector<int>> facets;
    const int side = 201;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) grid.emplace_back(x, y, 0);
    // One triangle per grid cell: 200 rows of 200 cells give 40000 facets over 201 x 201 = 40401
    // vertices.
    for (int y = 0; y + 1 < side && facets.size() < 40000; ++y)
        for (int x = 0; x + 1 < side; ++x) facets.push_back({y * side + x, y * side + x + 1, (y + 1) * side + x});
    addMesh(grid, facets, "grid");
    addMesh(square, {{0, 1, 2}, {0, 2, 3}}, "small");
    ASSERT_EQ(FAC_Write(specFor("g.fac"), 2), 1);
    clearDocument();
    ASSERT_EQ(FAC_Read(specFor("g.fac")), 1);
    const auto back = meshes();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->NumFacets(), 40000);
    EXPECT_EQ(back[0]->NumVertices(), long(grid.size()));
    // The last facet lies at x = 199, y = 199, so its third corner is 200 * 201 + 199 = 40399,
    // beyond what a signed 16-bit index holds.
    EXPECT_EQ(back[0]->Facets()[39999].vIndex[2], facets[39999][2]);
    EXPECT_EQ(back[1]->NumFacets(), 2);
}

TEST_F(FacetFileTest, ColourIndicesOutsideTheTableAndTheBackgroundColour)
{
    const std::string head = "FACET FILE Kestro\n1\nblock with spaces\n9\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n1\nAllFaces\n";
    filecmd_testing::writeBytes(pathOf("c.fac"), head + "2 3\n1 2 3 300\n1 3 2 300\n");
    ASSERT_EQ(FAC_Read(specFor("c.fac")), 1);
    ASSERT_EQ(meshes().size(), 1u);
    // An index outside the table, here 300, must leave the mesh with the colour a newly made one
    // has.
    EXPECT_EQ(meshes()[0]->Color(), MeshClass().Color());
    clearDocument();
    ASSERT_NE(prefs, nullptr);
    ASSERT_NE(rgbTable, nullptr);
    const long white = rgbTable->RGBToIndex(prefs->colorGroup->Current().background, -1, 0);
    // A negative result would mean the background has no index, and the file written next would no
    // longer test the background case.
    ASSERT_GE(white, 0);
    filecmd_testing::writeBytes(pathOf("w.fac"), head + "2 3\n1 2 3 " + std::to_string(white) + "\n1 3 2 0\n");
    ASSERT_EQ(FAC_Read(specFor("w.fac")), 1);
    // The first facet carries the background's index, in which the mesh could not be seen against
    // the window, so it must arrive in the foreground colour.
    EXPECT_EQ(meshes()[0]->Color(), prefs->colorGroup->Current().foreground);
    clearDocument();
    // A block of one facet becomes an ordinary one-facet mesh.
    filecmd_testing::writeBytes(pathOf("one.fac"), head + "1 3\n1 2 3 0\n");
    ASSERT_EQ(FAC_Read(specFor("one.fac")), 1);
    ASSERT_EQ(meshes().size(), 1u);
    EXPECT_EQ(meshes()[0]->NumFacets(), 1);
    EXPECT_EQ(meshes()[0]->GetNumDefPts(), 3);
}

TEST_F(FacetFileTest, DamagedFilesGetAMessageAndKeepOnlyCompleteBlocks)
{
    const std::string block = "b\n9\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n1\nAllFaces\n2 3\n1 2 3 0\n1 3 2 0\n";
    // The counts sit at the edge of 32 bits: 2147483648 is one more than a signed 32-bit integer
    // holds, 2147483647 the largest it does. Neither file has the data it announces. The cut file
    // promises two blocks and breaks off in the second one's vertices, so one mesh is kept.
    struct Case {
        const char* what;
        std::string bytes;
        size_t kept;
    } cases[] = {
        {"empty", "", 0},
        {"vertex count of 2^31", "FACET FILE\n1\nb\n9\n2147483648 0 0\n", 0},
        {"facet count of 2^31", "FACET FILE\n1\nb\n9\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n1\nG\n2147483647 3\n", 0},
        {"cut after one block", "FACET FILE\n2\n" + block + "b\n9\n3 0 0\n0 0", 1},
        {"random", std::string("\x01\xff\x7f garbage\n\n\n-5\n", 18), 0},
    };
    for (const Case& c : cases) {
        // Every case uses the same file name, so a note left from the case before would satisfy
        // the check below.
        script.notes.clear();
        filecmd_testing::writeBytes(pathOf("d.fac"), c.bytes);
        FAC_Read(specFor("d.fac"));
        EXPECT_EQ(meshes().size(), c.kept) << c.what;
        EXPECT_TRUE(noteContains(pathOf("d.fac"))) << c.what;
        clearDocument();
    }
    // This device delivers zero bytes without end and never a line end, so a reader that waits for
    // either would not return.
    FileNameSpec device;
    device.path = "/dev/";
    device.name = "zero";
    EXPECT_EQ(FAC_Read(device), 0);
}

}  // namespace
