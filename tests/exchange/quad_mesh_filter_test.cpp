// The quad-mesh filter: a four-node mesh and a control-curve mesh of 3
// curves and 31 vertices in both formats, the CMARC frame from the shipped
// data files only in format 2 with the flag, IREV of a new and a turned
// mesh, a saved format 3, a section mesh whose counts exceed its vertices,
// and the filter's absence without the add-on pack.
#include "exchange/quad_mesh_filter.h"

#include <sstream>

#include "base/ini_file.h"
#include "entities/core/links.h"
#include "exchange/filter_catalogue.h"
#include "mesh_exchange_fixture.h"

using namespace exchange_testing;

namespace {

// Builds small meshes in the document and reads exported files back as lines, so the tests can
// check the layout by counting.
class QuadMeshFilterTest : public MeshExchangeTest {
protected:
    // A unit square that both layouts write as two rows of two. The mesh is put in the global
    // list, where the export finds it, and is returned so that a test can turn it.
    MeshClass* fourNodes()
    {
        const Pt3D nodes[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        auto* m = new MeshClass(nodes, 4);
        m->SetName("nodes");
        thelist->Insert(m);
        return m;
    }
    // A mesh through three curves holding 31 vertices (as a mesh whose
    // last row was left over).
    MeshClass* curveMesh()
    {
        auto* m = new MeshClass();
        m->m_flags.SetSubType(MESH_CURVES);
        std::vector<Pt3D> v;
        // 31 is 3 * 10 + 1: with three curves the count line reads "3 10" and one vertex is left
        // over.
        for (int i = 0; i < 31; ++i) v.emplace_back(i, 0, 0);
        m->AssignVertex(v.data(), long(v.size()));
        for (int c = 0; c < 3; ++c) LINK_AddPCLink(add(ENT_LINE, "curve", false), m, LINK_CMESH, 0, 1);
        m->SetName("curves");
        thelist->Insert(m);
        return m;
    }
    // Expects Export to report success even where the caller then expects no lines. An empty file
    // gives an empty vector, and a final newline adds no extra line.
    std::vector<std::string> write(qozMeshFilterC& filter, const std::string& name)
    {
        FileNameSpec spec = specFor(name);
        EXPECT_EQ(filter.Export(spec), 1);
        std::istringstream in(filecmd_testing::readBytes(pathOf(name)));
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    // Counts the lines that contain the text, so two occurrences on one line count once.
    static size_t count(const std::vector<std::string>& lines, const std::string& text)
    {
        return size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
};

}  // namespace

TEST_F(QuadMeshFilterTest, BothFormatsWriteExactlyTheCountedPoints)
{
    fourNodes();
    qozMeshFilterC filter(nullptr, 0, nullptr, "*.QM");
    auto lines = write(filter, "f1.qm");
    // The name, the count line and four points.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "nodes");
    EXPECT_EQ(lines[1], "2 2");
    filter.quadFormat = 2;
    lines = write(filter, "f2.qm");
    EXPECT_EQ(count(lines, "&SECT1"), 2u);
    // One of the two sections carries 0 and the other 5, so the closing value appears once however
    // many sections there are.
    EXPECT_EQ(count(lines, "TNODS = 0,"), 1u);
    EXPECT_EQ(count(lines, "TNODS = 5,"), 1u);
    EXPECT_EQ(lines[0], " &PATCH1 IDPAT = 2, IREV = -1, MAKE = 0,");

    // The square must go first, or its lines would be counted with those of the curve mesh.
    clearDocument();
    curveMesh();
    filter.quadFormat = 1;
    lines = write(filter, "c1.qm");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "3 10");
    EXPECT_EQ(lines.size(), 2u + 30) << "the points the count line announces, not all 31";
    filter.quadFormat = 2;
    lines = write(filter, "c2.qm");
    EXPECT_EQ(count(lines, "&SECT1"), 3u);
    // Three lines outside the sections, then 14 for each section, ten of them points: 3 + 3 * 14 =
    // 45.
    EXPECT_EQ(lines.size(), 3u + 3 * (3 + 10 + 1));
}

TEST_F(QuadMeshFilterTest, TheCmarcFrameComesFromItsDataFilesOnlyInFormatTwoWithTheFlag)
{
    fourNodes();
    qozMeshFilterC filter(nullptr, 0, nullptr, "*.QM");
    // The flag is set while quadFormat still has its starting value, so the first export shows
    // that the flag alone adds no frame.
    filter.headerFooter = 1;
    const std::string header = filecmd_testing::readBytes(QM_HeaderPath());
    const std::string footer = filecmd_testing::readBytes(QM_FooterPath());
    // Also guards the later comparison: an empty header would count as a prefix of any file.
    ASSERT_EQ(header.rfind(" BOILERPLATE MINIMUM FILE\n", 0), 0u) << "the shipped header";
    ASSERT_NE(header.find("\n\t\tWRX=0.0,"), std::string::npos);
    ASSERT_NE(footer.find(" &WAKE1"), std::string::npos);
    FileNameSpec spec = specFor("h1.qm");
    ASSERT_EQ(filter.Export(spec), 1);
    EXPECT_EQ(filecmd_testing::readBytes(pathOf("h1.qm")).find("BOILERPLATE"), std::string::npos);
    filter.quadFormat = 2;
    spec = specFor("h2.qm");
    ASSERT_EQ(filter.Export(spec), 1);
    const std::string framed = filecmd_testing::readBytes(pathOf("h2.qm"));
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(framed.rfind(header, 0), 0u);
    EXPECT_EQ(framed.substr(framed.size() - footer.size()), footer);
    filter.headerFooter = 0;
    // Writes to the same name again, so the framed content has to be replaced and not added to.
    ASSERT_EQ(filter.Export(spec), 1);
    EXPECT_EQ(filecmd_testing::readBytes(pathOf("h2.qm")).rfind(" &PATCH1", 0), 0u) << "only the patches";
}

TEST_F(QuadMeshFilterTest, DirectionSavedFormatThreeAndSectionCountsBeyondTheVertices)
{
    MeshClass* m = fourNodes();
    qozMeshFilterC filter(nullptr, 0, nullptr, "*.QM");
    filter.quadFormat = 2;
    EXPECT_EQ(write(filter, "d.qm")[0], " &PATCH1 IDPAT = 2, IREV = -1, MAKE = 0,");
    // Turning the mesh is the only change between the two exports, so IREV going from -1 to 0
    // comes from the direction alone.
    m->ChangeDirection();
    EXPECT_EQ(write(filter, "d.qm")[0], " &PATCH1 IDPAT = 2, IREV = 0, MAKE = 0,");
    // A saved format 3 writes no mesh data.
    {
        qozImportExportDlgC dialog(nullptr, 0, 0, 0);
        const std::string ini = dialog.QueryIniFolderFile(nullptr, 0);
        {
            // The inner block ends the ini object, and so writes the value, before RestoreSettings
            // reads it.
            IniFile file(ini, true);
            file.PutINT16("*.QM", "QuadFormat", 3);
        }
        qozMeshFilterC saved(&dialog, 0, nullptr, "*.QM");
        saved.RestoreSettings();
        EXPECT_EQ(saved.quadFormat, 3);
        EXPECT_TRUE(write(saved, "three.qm").empty());
    }
    // A section mesh whose stored counts ask for more than its vertices.
    clearDocument();
    auto* section = new MeshClass();
    section->m_flags.SetSubType(MESH_CURVES_COPY);
    const std::vector<Pt3D> v(6, Pt3D(1, 2, 3));
    section->AssignVertex(v.data(), long(v.size()));
    // 3 rows of 4 ask for 12 points where only 6 exist, so the mesh is left out and a note names
    // it. Further down, 2 rows of 3 match the 6 vertices exactly and the mesh is written.
    section->Data().gridRows = 3;
    section->Data().density = 4;
    section->SetName("short");
    thelist->Insert(section);
    script.notes.clear();
    filter.quadFormat = 1;
    EXPECT_TRUE(write(filter, "s.qm").empty());
    // The notes were cleared just before the export, so this one belongs to the short mesh.
    ASSERT_EQ(script.notes.size(), 1u);
    EXPECT_NE(script.notes[0].first.find("short"), std::string::npos);
    section->Data().gridRows = 2;
    section->Data().density = 3;
    EXPECT_EQ(write(filter, "s.qm").size(), 2u + 6);
}

TEST_F(QuadMeshFilterTest, TheFilterIsOfferedOnlyWithTheAddOnPack)
{
    for (const FilterRow& row : EXCH_FilterCatalogue())
        if (row.fileType == 17) {
            // Checks the stored condition and also its evaluation, since the second decides
            // whether the row is offered.
            EXPECT_EQ(row.condition, FilterCondition::FyrnPak);
            EXPECT_FALSE(EXCH_RowConditionHolds(row, 0)) << "no edition offers the pack";
        }
}
