// The mesh tools driven through the input pump: node facets, a mesh through
// picked curves, extruded meshes and the QuickBar's changes of them, the
// density rules, the start-up vector in millimetres and palette 110.
#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/prefs.h"
#include "base/units.h"
#include "entities/core/links.h"
#include "entities/curves/polygon.h"
#include "entities/core/entity_stream.h"
#include "entities/surfaces/mesh.h"
#include "input/selection.h"
#include "tools/curves/curve_tool_fixture.h"
#include "tools/surfaces/mesh_tools.h"

namespace linetool_testing {
namespace {

// Queues clicks and moves, chooses a palette item and runs MESH_uio, then inspects the meshes left
// in the document. The QuickBar tests skip the tool and feed typed fields directly to QBSetN or
// QBExtrude. Both routes share MESH_ToolState(), which holds the density, the extrusion vector and
// the list of last meshes. It is reset before and after every test, because values left there
// would change the next result.
class MeshToolTest : public LineToolBase {
protected:
    void SetUp() override
    {
        LineToolBase::SetUp();
        // Copied before the selection and mesh hooks are installed, so TearDown can restore the
        // tables as they were.
        m_ent = ENT_Hooks();
        m_facets = RND_FacetHooks();
        SELECT_InstallHooks();
        MESH_InstallHooks();
        m_savedPrefs = prefs;
        m_prefs = std::make_unique<UserPrefs>();
        prefs = m_prefs.get();
        MESH_ResetToolState();
        // Builds the palette that choose() and the palette test find in mesh_popup, so it has to
        // follow the state reset.
        MESH_menu();
    }
    void TearDown() override
    {
        MESH_ResetToolState();
        // Clears the pointer so that no later test takes this test's palette for its own.
        MESH_ToolState().mesh_popup = nullptr;
        prefs = m_savedPrefs;
        ENT_Hooks() = m_ent;
        RND_FacetHooks() = m_facets;
        ENT_RegisterKind(ENT_MESH, nullptr);
        LineToolBase::TearDown();
    }

    std::vector<MeshClass*> meshes() const
    {
        std::vector<MeshClass*> out;
        // The cast gives null for other kinds, so lines and polygons in the document are left out.
        for (EntData* e : entities())
            if (MeshClass* m = MESH_Cast(e)) out.push_back(m);
        return out;
    }
    LineClass* addLine(const Pt3D& a, const Pt3D& b)
    {
        auto* line = new LineClass(a, b);
        doc.entities->Insert(line);
        line->Regen();
        return line;
    }
    // An extruded mesh of a line, as the extrusion tool makes it.
    MeshClass* extruded(LineClass* profile, const Pt3D& vector)
    {
        auto* mesh = new MeshClass();
        mesh->m_flags.SetSubType(MESH_EXTRUDED);
        // MESH_Extrude receives only the mesh and its profile, so vector and density must already
        // be in the mesh's data when it is called.
        mesh->Data().extrudeVector = vector;
        mesh->Data().density = 25;
        LINK_AddPCLink(profile, mesh, LINK_EXTRUDE_MESH, 0, 1);
        MESH_Extrude(mesh, profile);
        doc.entities->Insert(mesh);
        return mesh;
    }
    // Items count from 0: three-corner facet, four-corner facet, mesh through curves, extrusion. A
    // failed assertion leaves only this helper, and the calling test goes on.
    void choose(short item)
    {
        ASSERT_NE(MESH_ToolState().mesh_popup, nullptr);
        POPUP_SetCurOption(110, item);
    }

    EntHooks m_ent;
    FacetDrawHooks m_facets;
    UserPrefs* m_savedPrefs = nullptr;
    std::unique_ptr<UserPrefs> m_prefs;
};

TEST_F(MeshToolTest, PaletteHoldsTheFourToolsAndStartsHiddenInSlotTwo)
{
    PopUpClass* palette = MESH_ToolState().mesh_popup;
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetNumItems(), 4);
    EXPECT_EQ(palette->InternalNameStr, "Mesh:");
    EXPECT_EQ(globals->FindSysWinId(2), palette->WinId);
    // The shown flags count from 0 while window ids count from 1, so index 1 belongs to slot 2.
    EXPECT_EQ(globals->inputWinShown[1], 0);
}

TEST_F(MeshToolTest, ClickedNodesMakeOneFacetACommand)
{
    const struct {
        short item;
        long corners;
    } cases[] = {{0, 3}, {1, 4}};
    for (const auto& c : cases) {
        // Corners step 60 across and alternate between heights 100 and 140, as in (100, 100),
        // (160, 140), (220, 100), so no three neighbours lie on one line.
        for (long i = 0; i < c.corners; ++i) click(static_cast<short>(100 + 60 * i), static_cast<short>(100 + 40 * (i % 2)));
        const long commands = undoList.UndoCount();
        // Meshes from the earlier case stay in the document, so each case expects one more than
        // before and looks at the last.
        const size_t before = meshes().size();
        choose(c.item);
        run(MESH_uio);
        ASSERT_EQ(meshes().size(), before + 1) << c.corners << " corners";
        MeshClass* m = meshes().back();
        EXPECT_EQ(m->m_flags.subType, MESH_NODES);
        EXPECT_EQ(m->NumFacets(), 1);
        EXPECT_EQ(m->NumVertices(), c.corners);
        EXPECT_EQ(m->GetNumDefPts(), c.corners);
        EXPECT_EQ(undoList.UndoCount(), commands + 1);
    }
}

TEST_F(MeshToolTest, CurveMeshRowsFollowThePickOrder)
{
    LineClass* first = addLine(planePointAt(100, 100), planePointAt(300, 100));
    LineClass* second = addLine(planePointAt(100, 200), planePointAt(300, 200));
    // Two rows at density 7 give the 14 vertices expected below.
    MESH_ToolState().gN = 7;
    // Picked bottom first.
    click(200, 200);
    move(200, 200);
    click(200, 100);
    move(200, 100);
    choose(2);
    run(MESH_uio);
    ASSERT_EQ(meshes().size(), 1u);
    MeshClass* m = meshes()[0];
    EXPECT_EQ(m->m_flags.subType, MESH_CURVES);
    EXPECT_EQ(m->Data().gridRows, 2);
    EXPECT_EQ(m->Data().density, 7);
    EXPECT_EQ(m->NumVertices(), 14);
    EntData* row1 = nullptr;
    EntData* row2 = nullptr;
    // Row links are numbered from 1. The line at height 200 was added second but picked first, so
    // it has to be row 1.
    ASSERT_TRUE(LINK_GetPLink(m->Links(), LINK_CMESH, 1, &row1));
    ASSERT_TRUE(LINK_GetPLink(m->Links(), LINK_CMESH, 2, &row2));
    EXPECT_EQ(row1, second);
    EXPECT_EQ(row2, first);
    EXPECT_NEAR(m->Vertices()[0].y, second->GetPts(0).y, 1e-5) << "the first row lies on the first pick";
    EXPECT_EQ(m->Data().meshMode, MESH_SPACE_UNIFORM) << "no spacing chosen: uniform";
}

TEST_F(MeshToolTest, TypedDensitiesBelowTwoAreIgnoredAndNegativesLoseTheirSign)
{
    // The cases build on each other: -30 stores 30, 1.9 and abc must leave that 30 alone, and 12.7
    // is cut to 12, not rounded to 13.
    const struct {
        const char* typed;
        long stored;
    } cases[] = {{"-30", 30}, {"1.9", 30}, {"abc", 30}, {"12.7", 12}};
    for (const auto& c : cases) {
        typeReturn(QBSetN, {c.typed}, 0);
        EXPECT_EQ(MESH_ToolState().gN, c.stored) << c.typed;
    }
}

TEST_F(MeshToolTest, TypedVectorReExtrudesTheLastMeshesOnceInOneCommand)
{
    std::vector<MeshClass*> made;
    MeshToolState& s = MESH_ToolState();
    s.mesh_ents = new qozList();
    for (int i = 0; i < 3; ++i) {
        MeshClass* m = extruded(addLine(Pt3D(0, i, 0), Pt3D(4, i, 0)), Pt3D(0, 0, 1));
        LINK_ListAdd(*s.mesh_ents, m);
        // The test keeps its own list of the meshes, since it checks them again after the QuickBar
        // has finished with the tool's list.
        made.push_back(m);
    }
    const long commands = undoList.UndoCount();
    typeReturn(QBExtrude, {"0", "0", "5", "25"}, 0);
    EXPECT_EQ(undoList.UndoCount(), commands + 1) << "one undoable command";
    for (MeshClass* m : made) {
        EXPECT_NEAR(m->Data().extrudeVector.z, 5, 1e-9);
        // The last vertex lies on the extruded end of the mesh, so its height shows that the
        // geometry was rebuilt and not just the stored vector.
        EXPECT_NEAR(m->Vertices()[m->NumVertices() - 1].z, 5, 1e-5) << "re-extruded";
    }
    // The second entry only sets the value for later meshes: gdZ becomes 9 while the meshes keep
    // 5, and no command is added.
    typeReturn(QBExtrude, {"0", "0", "9", "25"}, 0);
    EXPECT_EQ(undoList.UndoCount(), commands + 1);
    for (MeshClass* m : made) EXPECT_NEAR(m->Data().extrudeVector.z, 5, 1e-9) << "only the QuickBar changed";
    EXPECT_DOUBLE_EQ(s.gdZ, 9);
    // One undo takes all three meshes from 5 back to the 1 they were built with.
    undoList.PerformUndo(0);
    for (MeshClass* m : made) EXPECT_NEAR(m->Data().extrudeVector.z, 1, 1e-9);
}

TEST_F(MeshToolTest, AVectorShorterThanTheToleranceChangesNoMesh)
{
    MeshToolState& s = MESH_ToolState();
    s.mesh_ents = new qozList();
    MeshClass* m = extruded(addLine(Pt3D(0, 0, 0), Pt3D(4, 0, 0)), Pt3D(0, 0, 1));
    LINK_ListAdd(*s.mesh_ents, m);
    const long commands = undoList.UndoCount();
    // With x and y at 0 the vector's length is 0.00005, so the entry must leave both the mesh and
    // the undo count unchanged.
    typeReturn(QBExtrude, {"0", "0", "0.00005", "25"}, 0);
    EXPECT_EQ(undoList.UndoCount(), commands);
    EXPECT_NEAR(m->Data().extrudeVector.z, 1, 1e-9);
}

TEST_F(MeshToolTest, ExtrusionToolExtrudesThePickedPolygonAlongTheTwoPoints)
{
    const Pt3D corners[4] = {planePointAt(100, 100), planePointAt(300, 100), planePointAt(300, 250),
                             planePointAt(100, 250)};
    PolyClass* polygon = POLY_CreateArb(corners, 4, 0);
    ASSERT_NE(polygon, nullptr);
    doc.entities->Insert(polygon);
    // The point (200, 100) lies on the edge from (100, 100) to (300, 100); picking one edge takes
    // the whole polygon, hence four facets, one a side.
    click(200, 100);  // its top edge
    move(200, 100);
    click(400, 300);
    click(400, 200);
    choose(3);
    run(MESH_uio);
    ASSERT_EQ(meshes().size(), 1u);
    MeshClass* m = meshes()[0];
    EXPECT_EQ(m->m_flags.subType, MESH_EXTRUDED);
    EXPECT_EQ(m->NumFacets(), 4);
    // The vector runs from the first click to the second, so swapping the two would reverse its
    // sign.
    const Pt3D want = planePointAt(400, 200) - planePointAt(400, 300);
    EXPECT_NEAR(m->Data().extrudeVector.y, want.y, 1e-6);
    EXPECT_EQ(MESH_ToolState().mesh_ents, nullptr) << "the tool's list lives while it runs";
}

TEST_F(MeshToolTest, MillimetresAtStartUpMakeTheFirstVectorTenMillimetres)
{
    prefs->unitGroup->UnitType = UNIT_Millimeter;
    choose(0);  // no points given: only the start-up has an effect
    run(MESH_uio);
    // The stored value is in inches, about 0.394, and is converted back before it is compared with
    // 10.
    EXPECT_NEAR(UNIT_ConvertTo(MESH_ToolState().gdX, UNIT_Millimeter), 10, 1e-9);
    prefs->unitGroup->UnitType = UNIT_Inch;
    // A value unlike the start-up one shows whether the second run sets the vector again. The
    // first run counts as start-up because SetUp has reset the tool state.
    MESH_ToolState().gdX = 2;
    run(MESH_uio);
    EXPECT_DOUBLE_EQ(MESH_ToolState().gdX, 2) << "only the first call after start-up";
}

}  // namespace
}  // namespace linetool_testing
