// The display page of the object editing dialog and the display values of
// groups.
#include "dialogs/edit_object/display_page.h"

#include <gtest/gtest.h>

#include "base/log.h"
#include "platform/controls.h"
#include "display/render_options.h"
#include "display/surface_analysis.h"
#include "entities/core/group.h"
#include "entities/core/pen.h"
#include "entities/surfaces/mesh.h"
#include "support/temp_dir.h"
#include "surface_pages_fixture.h"

using namespace edit_object_testing;

namespace {

using D = qozDisplayEditPage;

class DisplayPageTest : public SurfacePagesTest {
protected:
    // V is fixed at 3 while U and the first blend value are the caller's, so two blocks can differ
    // in U and still agree on V.
    SolidClass* block(short isoU = 4, double curvatureBlend = 100)
    {
        SolidClass* s = primitive(120, {1, 1, 1});
        s->data.isoU = isoU;
        s->data.isoV = 3;
        s->data.analysis.values[0] = curvatureBlend;
        return s;
    }
    MeshClass* mesh(unsigned char transparent = 0)
    {
        const Pt3D p[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
        auto* m = add(new MeshClass(p, 3));
        m->m_transparent = transparent;
        return m;
    }
    // The members stay the caller's own objects, so a test can edit through the group and then
    // check each member through its own pointer.
    GroupClass* group(std::initializer_list<EntData*> members)
    {
        qozList list;
        for (EntData* e : members)
            list.Add(e);
        return add(GROUP_CreateFromList(list));
    }
    D* displayPage() const { return page<D>(); }
    // The display tab chosen, as the user would.
    void chooseDisplayTab()
    {
        // The tab is looked up by its title because its position depends on what is selected. The
        // ASSERT_NE ends this helper alone: the calling test runs on with whatever tab was in
        // front.
        const std::vector<std::string> t = tabs();
        const auto at = std::find(t.begin(), t.end(), text(3499));
        ASSERT_NE(at, t.end());
        chooseTab(long(at - t.begin()));
    }
};

TEST_F(DisplayPageTest, TheTabShowsForDisplayObjectsAndMeshesShowOnlyTransparency)
{
    open();
    SolidClass* s = block();
    LineClass* l = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    select({s, l});
    ASSERT_TRUE(displayPage()->QryShowIt());
    EXPECT_EQ(displayPage()->Entities().size(), 1u) << "the line is left out";

    select({mesh(), mesh()});
    ASSERT_TRUE(displayPage()->QryShowIt());
    chooseDisplayTab();
    EXPECT_TRUE(controlVisible(*pTheEntEditDlg, D::kTransparency));
    // One or two ids stand for each kind of control on the page: counts, method, switches, blend
    // sliders and buttons.
    for (unsigned id : {D::kU, D::kV, D::kMethod, D::kSwitch[0], D::kBlendSlider[2], D::kEdit[1]})
        EXPECT_FALSE(controlVisible(*pTheEntEditDlg, id)) << id;

    // A group of curves is no display object.
    GroupClass* curves = group({line(Pt3D(0, 0, 0), Pt3D(0, 1, 0))});
    GrpDisplayEntData g;
    EXPECT_FALSE(_IsDisplayEnt(curves, g));
    select({curves});
    EXPECT_FALSE(displayPage()->QryShowIt());
}

TEST_F(DisplayPageTest, MixedValuesAreShownMixedAndKeptWhenLeftAlone)
{
    open();
    ProbePage* other = probe("Every", EditKinds().set(), 303);
    other->point = -1;
    SolidClass* a = block(4, 30);
    SolidClass* b = block(6, 80);
    b->m_transparent = 1;
    // The solids differ in transparency, in U (4 and 6) and in the first blend value (30 and 80).
    // The box turns unknown and the count goes blank, but the blend field shows the first solid's
    // 30, so a number in it need not be shared by the selection.
    select({a, b});
    EXPECT_TRUE(box(D::kTransparency).IsUnknown());
    EXPECT_EQ(shown(D::kU), "");
    EXPECT_DOUBLE_EQ(value(D::kBlendText[0]), 30) << "the first solid's blend value";
    EXPECT_DOUBLE_EQ(value(D::kV), 3);
    typeInto(D::kV, "5");
    apply();
    EXPECT_EQ(a->data.isoV, 5);
    EXPECT_EQ(b->data.isoV, 5);
    EXPECT_EQ(a->data.isoU, 4) << "blank left alone";
    EXPECT_EQ(b->data.isoU, 6);
    EXPECT_EQ(a->m_transparent, 0);
    EXPECT_EQ(b->m_transparent, 1);
    // The blend field showed 30 for both solids. Writing back whatever the page displays would
    // turn b's 80 into 30, so Apply must write just what was typed.
    EXPECT_EQ(a->data.analysis.values[0], 30);
    EXPECT_EQ(b->data.analysis.values[0], 80);

    // Blend values: 150 stored, a negative one ignored.
    for (const auto& [typed, expected] : {std::pair<const char*, double>{"150", 150}, {"-5", 150}}) {
        // The second pass starts from the 150 that the first one stored. Finding 150 again after
        // typing -5 therefore shows that the negative value changed nothing, and the two cases
        // must keep this order.
        select({a});
        typeInto(D::kBlendText[1], typed);
        apply();
        EXPECT_EQ(a->data.analysis.values[1], expected) << typed;
    }
}

TEST_F(DisplayPageTest, AGroupKeepsItsMembersCountsAndItsSwitchesReachOnlyObjectsSelectedDirectly)
{
    open();
    SolidClass* inA = block(4);
    SolidClass* inB = block(7);
    GroupClass* g = group({inA, inB});
    SolidClass* direct = block(4);
    select({g, direct});
    ASSERT_TRUE(displayPage()->QryShowIt());
    EXPECT_EQ(shown(D::kU), "");
    // The test gives the three solids no differing switches. The boxes are unknown because the
    // selection holds a group.
    for (unsigned id : D::kSwitch)
        EXPECT_TRUE(box(id).IsUnknown()) << id;
    click(D::kSwitch[0], 1);
    // U stays blank while V is typed, so one Apply shows both rules for counts: the members keep
    // their own 4 and 7, and the 9 goes to each of them.
    typeInto(D::kV, "9");
    apply();
    EXPECT_EQ(inA->data.isoU, 4);
    EXPECT_EQ(inB->data.isoU, 7);
    EXPECT_EQ(inA->data.isoV, 9) << "a typed count reaches the members";
    EXPECT_TRUE(direct->data.analysis.switches[0]);
    EXPECT_FALSE(inA->data.analysis.switches[0]) << "members' switches are not touched";
    EXPECT_FALSE(inB->data.analysis.switches[0]);
}

TEST_F(DisplayPageTest, ASliderWritesItsValueBesideItAndLeavesTheStoredOne)
{
    open();
    SolidClass* s = block(4, 100);
    select({s});
    chooseDisplayTab();
    // The slider is set first and the change event dispatched by hand, so the slider already
    // stands at 40 when the dialog hears of the change.
    slider(D::kBlendSlider[0]).SetValue(40.0);
    qozEventSlider moved(EVT_SLIDER_VALCHANGE, &slider(D::kBlendSlider[0]));
    pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, D::kBlendSlider[0], moved);
    EXPECT_DOUBLE_EQ(value(D::kBlendText[0]), 40);
    EXPECT_EQ(s->data.analysis.values[0], 100) << "untouched until Apply";
}

TEST_F(DisplayPageTest, ABlendValueShowsWholeInItsNarrowField)
{
    open();
    // Whole numbers are expected without decimals and 37.5 with two. Each text must also fit the
    // field's width, and the value behind it must still equal the stored one.
    const struct {
        double stored;
        const char* text;
    } cases[] = {{100, "100"}, {0, "0"}, {37.5, "37.50"}, {150, "150"}};
    for (const auto& c : cases) {
        SolidClass* s = block(4, c.stored);
        select({s});
        chooseDisplayTab();
        EXPECT_EQ(shown(D::kBlendText[0]), c.text) << c.stored;
        EXPECT_EQ(SYS_TextFitsField(pTheEntEditDlg->FindControl(D::kBlendText[0])->GetSysObj(), c.text), 1) << c.text;
        EXPECT_DOUBLE_EQ(value(D::kBlendText[0]), c.stored);
    }
    // The slider's whole percentages show the same way.
    slider(D::kBlendSlider[0]).SetValue(100.0);
    // The field still holds 150 from the last case, so the 100 read below comes from this event.
    qozEventSlider moved(EVT_SLIDER_VALCHANGE, &slider(D::kBlendSlider[0]));
    pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, D::kBlendSlider[0], moved);
    EXPECT_EQ(shown(D::kBlendText[0]), "100");
}

TEST_F(DisplayPageTest, AnAppliedAnalysisSwitchTurnsTheAnalysisDisplayOnAndOneUndoTakesItBack)
{
    // The global RenderOptions points at this local object for the length of the test, so the
    // shaded mode set below does not reach the tests that follow.
    RenderClass options;
    RenderClass* saved = RenderOptions;
    RenderOptions = &options;
    open();
    RenderOptions->staticMode = 3; // a shaded mode
    // The analysis display starts off, so finding it on after Apply shows that Apply turned it on.
    RND_SwitchAnalysisDisplay(false);
    SolidClass* s = block();
    select({s});
    chooseDisplayTab();
    click(D::kSwitch[0], 1);
    const long undos = undoList.UndoCount();
    apply();
    EXPECT_TRUE(s->data.analysis.switches[0]);
    EXPECT_TRUE(RND_AnalysisOn());
    EXPECT_EQ(undoList.UndoCount(), undos + 1);
    UNDO_UndoCmd(0);
    EXPECT_FALSE(s->data.analysis.switches[0]);
    // The dialog is destroyed while RenderOptions still points at the local options, and the saved
    // pointer goes back before those options leave scope.
    DLG_EditEntity(0);
    RenderOptions = saved;
}

TEST_F(DisplayPageTest, TransparencyAndOverlaySwitchesOfSolidsSurfacesAndMeshesComeBackWithOneUndo)
{
    open();
    SolidClass* s = block();
    ASurfClass* surface = lathe(1, 2, 360);
    MeshClass* m = mesh();
    // The mesh takes part in the transparency checks alone. The analysis switches are read from
    // the solid's data and, for the surface, through Surf().
    select({s, surface, m});
    chooseDisplayTab();
    click(D::kTransparency, 1);
    click(D::kSwitch[2], 1); // the environment map: no plot to recolour
    const long undos = undoList.UndoCount();
    apply();
    for (EntData* e : {static_cast<EntData*>(s), static_cast<EntData*>(surface), static_cast<EntData*>(m)})
        EXPECT_EQ(e->m_transparent, 1);
    EXPECT_TRUE(s->data.analysis.switches[2]);
    EXPECT_TRUE(surface->Surf().analysis.switches[2]);
    EXPECT_EQ(undoList.UndoCount(), undos + 1);
    // A single undo has to bring back two kinds of change, the transparency of three objects and
    // the analysis switches of two, because Apply put them into one command.
    UNDO_UndoCmd(0);
    for (EntData* e : {static_cast<EntData*>(s), static_cast<EntData*>(surface), static_cast<EntData*>(m)})
        EXPECT_EQ(e->m_transparent, 0) << "the switch comes back";
    EXPECT_FALSE(s->data.analysis.switches[2]);
    EXPECT_FALSE(surface->Surf().analysis.switches[2]);
}

TEST_F(DisplayPageTest, WithoutADrawingWindowTheEnvironmentMapButtonLogsAndOpensNothing)
{
    testing_support::TempDir dir;
    auto* appender = new Log::FileAppender(dir.file("app.log"), Log::Level::Info);
    auto* target = new Log::Target(appender, new Log::LogLayout);
    Log::LogManager::GetInstance().AddTarget(target);
    open();
    select({block()});
    chooseDisplayTab();
    // The window id is put back right after the button is pushed, so the rest of the test and the
    // teardown run with the usual one.
    const short savedWindow = globals->curWindowId;
    globals->curWindowId = -1; // no drawing window
    push(*pTheEntEditDlg, D::kEdit[2]);
    globals->curWindowId = savedWindow;
    EXPECT_TRUE(controlEnabled(*pTheEntEditDlg, D::kEdit[0]));
    EXPECT_TRUE(controlEnabled(*pTheEntEditDlg, D::kEdit[1]));
    // The log is flushed and read while its target is still registered, and the appender is not
    // used after RemoveTarget. The text is checked last, from the copy.
    appender->Flush();
    const std::string logged = testing_support::readFile(appender->Path());
    Log::LogManager::GetInstance().RemoveTarget(target);
    EXPECT_NE(logged.find("enteditdisplay"), std::string::npos) << logged;
    EXPECT_NE(logged.find("Cannot get current window"), std::string::npos) << logged;
}

} // namespace
