// The arbitrary mesh and curve mesh pages of the object editing dialog.
#include "dialogs/edit_object/mesh_pages.h"

#include <gtest/gtest.h>

#include "display/drawing_windows.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "entities/surfaces/mesh.h"
#include "surface_pages_fixture.h"
#include "ui/list_controls.h"

using namespace edit_object_testing;

namespace {

using Arb = qozMeshArbEditPage;
using Curves = qozMeshCCrvEditPage;

// Fixture for both mesh pages: it makes meshes straight from points or from stored mode and
// density, and keeps a drawing window open so that vertex marks have somewhere to appear.
class MeshPagesTest : public SurfacePagesTest {
protected:
    void SetUp() override
    {
        SurfacePagesTest::SetUp();
        // A drawing window, so that the chosen vertex is marked.
        openDrawingWindow(window, views, view, Pt3D(0, 0, 100), Pt3D(-5, -5, 0), Pt3D(5, 5, 0), 1, &undoList);
    }
    void TearDown() override
    {
        // The dialog is dealt with while the window that carries its vertex marks still exists.
        // The window is closed after that, and the base fixture goes last.
        DLG_EditEntity(0);
        closeDrawingWindow(window);
        SurfacePagesTest::TearDown();
    }
    MeshClass* nodes(std::vector<Pt3D> p)
    {
        // Up to four points the constructor is enough. With more, the points and the vertices are
        // both assigned again, so that the mesh really holds all of them.
        auto* m = new MeshClass(p.data(), long(p.size()));
        if (p.size() > 4) {
            // A mesh of more nodes: its points and vertices, one facet a
            // triangle fan.
            m->AssignPts(p.data(), long(p.size()));
            m->AssignVertex(p.data(), long(p.size()));
        }
        m->m_flags.SetSubType(MESH_NODES);
        return add(m);
    }
    MeshClass* curveMesh(unsigned char sub, short type, double density)
    {
        // The mesh has no curves behind it. Only the sub-type, mode and density are set, which are
        // what the curve mesh tests work with.
        auto* m = add(new MeshClass());
        m->m_flags.SetSubType(sub);
        m->Data().meshMode = type;
        m->Data().density = density;
        return m;
    }
    qozListControl& rows() const { return *dynamic_cast<qozListControl*>(pTheEntEditDlg->FindControl(Arb::kList)); }
    void chooseRow(unsigned i)
    {
        // The current row is set first and the event is sent by hand after it, so the page finds
        // the new row when it handles the event.
        rows().SetCurItem(i);
        qozEventList picked(EVT_LIST_SELCHANGE, &rows());
        pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, Arb::kList, picked);
    }
    std::string row(unsigned i) const
    {
        char t[256] = "";
        rows().GetItem(i, t, sizeof t);
        return t;
    }

    qozWindowClass* window = nullptr;
    EntListClass views;
    ViewClass view;
};

TEST_F(MeshPagesTest, AMeshOfFiveVerticesShowsItsCountsAloneAndTwoMeshesShowNoPage)
{
    open();
    MeshClass* five = nodes({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0), Pt3D(0.5, 2, 0)});
    select({five});
    auto* page = this->page<Arb>();
    ASSERT_TRUE(page->QryShowIt());
    chooseTab(0);
    EXPECT_EQ(shown(Arb::kVertexCount), "5");
    EXPECT_FALSE(page->Editable());
    EXPECT_FALSE(controlVisible(*pTheEntEditDlg, Arb::kList));
    EXPECT_FALSE(controlVisible(*pTheEntEditDlg, Arb::kX));
    // Rebuild flags left from making the mesh are cleared first, so they cannot be mistaken for
    // the work of the Apply below.
    doc.ForEachData([](EntData* e) { e->m_flags.SetRegenDue(0); });
    const long undos = undoList.UndoCount();
    apply();
    EXPECT_EQ(undoList.UndoCount(), undos + 1) << "Apply still records and rebuilds the mesh";

    MeshClass* other = nodes({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)});
    select({five, other});
    EXPECT_FALSE(page->QryShowIt());
}

TEST_F(MeshPagesTest, AVertexTypedIsKeptWhileAnotherIsChosenAndTheMeshIsRebuiltThrough)
{
    open();
    MeshClass* quad = nodes({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)});
    select({quad});
    auto* page = this->page<Arb>();
    ASSERT_TRUE(page->QryShowIt());
    chooseTab(0);
    EXPECT_TRUE(controlVisible(*pTheEntEditDlg, Arb::kList));
    EXPECT_EQ(shown(Arb::kVertexCount), "4");
    EXPECT_EQ(shown(Arb::kFacetCount), "1");
    // The first vertex is already chosen when the page loads, so the X typed next belongs to it
    // without a click on any row.
    ASSERT_EQ(page->Points().Chosen(), 0);
    typeInto(Arb::kX, "0.25");
    // Choosing another row must first store the typed X in row 0 and then load the fields of row
    // 1. Both halves are checked below.
    chooseRow(1);
    EXPECT_EQ(page->Points().Chosen(), 1);
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // row's text begins with the new X.
    EXPECT_EQ(row(0).rfind("0.25", 0), 0u) << row(0);
    EXPECT_DOUBLE_EQ(value(Arb::kX), 1) << "vertex 2's own X";
    chooseRow(0);
    EXPECT_EQ(page->Points().MarkerCount(), 2u) << "the loaded and the edited place";
    EXPECT_DOUBLE_EQ(value(Arb::kX), 0.25);
    const long undos = undoList.UndoCount();
    apply();
    // The definition point and the stored vertex are checked apart: Apply has to move the point
    // and also rebuild the vertices from it.
    expectNear(quad->GetPts(0), Pt3D(0.25, 0, 0), 1e-12);
    const DPt3D v = quad->Vertices()[0];
    EXPECT_NEAR(v.x, 0.25, 1e-9);
    EXPECT_NEAR(v.y, 0, 1e-9);
    EXPECT_NEAR(v.z, 0, 1e-9);
    EXPECT_EQ(undoList.UndoCount(), undos + 1);
    UNDO_UndoCmd(0);
    expectNear(quad->GetPts(0), Pt3D(0, 0, 0), 0);
}

TEST_F(MeshPagesTest, CurveMeshesTakeAChosenTypeAndADensityAboveOne)
{
    open();
    auto* page = this->page<Curves>();
    // A density must be above 1 to be taken: 10 replaces both 8 and 12, while 1 is refused and
    // both keep their own. The field starts blank because the densities differ, and blank writes
    // nothing.
    const struct {
        const char* what;
        std::vector<std::pair<unsigned char, double>> meshes; // sub-type, density
        const char* typed;
        std::vector<double> expected;
    } densities[] = {
        {"8 and 12 with 10 typed", {{MESH_CURVES, 8}, {MESH_CURVES, 12}}, "10", {10, 10}},
        {"1 typed", {{MESH_CURVES, 8}, {MESH_CURVES, 12}}, "1", {8, 12}},
        {"blank left alone", {{MESH_CURVES, 8}, {MESH_CURVES, 12}}, "", {8, 12}},
    };
    for (const auto& k : densities) {
        SCOPED_TRACE(k.what);
        std::vector<MeshClass*> made;
        selection.DeSelect(0);
        for (const auto& [sub, n] : k.meshes) {
            made.push_back(curveMesh(sub, 1, n));
            pick(made.back());
        }
        DLG_EntEditUpdate(0);
        ASSERT_TRUE(page->QryShowIt());
        EXPECT_EQ(shown(Curves::kDensity), "");
        EXPECT_EQ(shown(Curves::kVertexCount), "???");
        // With an empty string the field is not touched at all, so that case tests a field left
        // alone and not one that was cleared by typing.
        if (*k.typed)
            typeInto(Curves::kDensity, k.typed);
        applyOnly(page);
        for (size_t i = 0; i < made.size(); ++i)
            EXPECT_EQ(made[i]->Data().density, k.expected[i]) << i;
    }

    // Extruded meshes alone: no type to choose.
    MeshClass* extruded = curveMesh(MESH_EXTRUDED, 2, 4);
    select({extruded});
    chooseTab(0);
    EXPECT_FALSE(controlEnabled(*pTheEntEditDlg, Curves::kType));
    EXPECT_TRUE(controlEnabled(*pTheEntEditDlg, Curves::kDensity));

    // Both kinds: a chosen type goes to the meshes through curves only.
    MeshClass* through = curveMesh(MESH_CURVES, 2, 4);
    select({extruded, through});
    chooseTab(0);
    EXPECT_TRUE(controlEnabled(*pTheEntEditDlg, Curves::kType));
    // Items count from 0 and the stored modes from 1, so item 3 is stored as mode 4. The extruded
    // mesh in the same selection keeps mode 2.
    choose(Curves::kType, 3);
    applyOnly(page);
    EXPECT_EQ(through->Data().meshMode, 4);
    EXPECT_EQ(extruded->Data().meshMode, 2);

    // A stored type without an item is kept through an Apply of another page.
    ProbePage* other = probe("Every", EditKinds().set(), 303);
    other->point = -1;
    MeshClass* odd = curveMesh(MESH_CURVES, 7, 4);
    select({odd});
    // Mode 7 has no item, and the list falls back to the first. Writing that item back would turn
    // 7 into 1, so the mesh page may write the mode only after a choice by the user.
    EXPECT_EQ(current(Curves::kType), 0u);
    typeInto(303, "3");
    doc.ForEachData([](EntData* e) { e->m_flags.SetRegenDue(0); });
    undoList.InitList("pages", 1);
    // Applies every page that is shown within one undo list. The resolution of 3 checked at the
    // end shows that the probe page did write, so the kept mode is not due to an Apply that did
    // nothing.
    for (long i = 0; i < pTheEntEditDlg->PageCount(); ++i)
        if (pTheEntEditDlg->PageAt(i)->QryShowIt())
            pTheEntEditDlg->PageAt(i)->ApplyChanges();
    undoList.CloseList();
    EXPECT_EQ(odd->Data().meshMode, 7);
    EXPECT_EQ(odd->m_flags.resolution, 3);
}

} // namespace
