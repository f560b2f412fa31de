// The light page of the object editing dialog over lights of every kind.
#include "dialogs/edit_object/light_page.h"

#include <gtest/gtest.h>

#include "display/entity_facets.h"
#include "document/undo.h"
#include "render_pages_fixture.h"

using namespace edit_object_testing;

namespace {

using L = qozLightEditPage;

class LightPageTest : public RenderPagesTest {
  protected:
    L* lightPage() const { return page<L>(); }
    static bool near(const Pt3D& a, const Pt3D& b) { return (a - b).length() < 1e-9; }
};

TEST_F(LightPageTest, TheTabShowsOnlyWhenEverySelectedObjectIsALight)
{
    open();
    LightClass* a = light(LIGHT_POINT);
    select({a, line(Pt3D(0, 0, 0), Pt3D(1, 0, 0))});
    EXPECT_FALSE(onPage(lightPage())) << "a line among the lights";
    select({a, light(LIGHT_SPOT)});
    EXPECT_TRUE(onPage(lightPage()));
    EXPECT_EQ(lightPage()->Entities().size(), 2u);
}

TEST_F(LightPageTest, AMixedSwitchKeepsTheFieldsEnabledAndTurnsBothOnWhenChecked)
{
    open();
    LightClass* a = light(LIGHT_POINT);
    LightClass* b = light(LIGHT_POINT);
    b->EditData().isOn = 0;
    select({a, b});
    EXPECT_TRUE(box(L::kOn).IsUnknown());
    for (unsigned id : {L::kType, L::kIntensity, L::kShadows})
        EXPECT_TRUE(enabled(id)) << id;
    click(L::kOn, 1);
    apply();
    EXPECT_EQ(a->Data().isOn, 1);
    EXPECT_EQ(b->Data().isOn, 1);

    // Both off now: the fields follow the box.
    b->EditData().isOn = 0;
    a->EditData().isOn = 0;
    select({a, b});
    for (unsigned id : {L::kType, L::kIntensity, L::kShadows, L::kAttenuation})
        EXPECT_FALSE(enabled(id)) << id;
}

TEST_F(LightPageTest, APointLightWithASpotShowsTheSpotRowsAndGetsThemOnlyAsASpot)
{
    open();
    LightClass* point = light(LIGHT_POINT);
    LightClass* spot = light(LIGHT_SPOT);
    point->EditData().coneAngle = 45;
    spot->EditData().coneAngle = 60;
    spot->EditData().beamDistribution = 3;
    select({point, spot});
    EXPECT_EQ(chosen(L::kType), "") << "the kinds differ";
    for (unsigned id : {L::kCone, L::kDelta, L::kBeam, L::kUseSlide, L::kSlide})
        EXPECT_TRUE(visible(id)) << id;
    EXPECT_DOUBLE_EQ(value(L::kCone), 60);
    EXPECT_DOUBLE_EQ(value(L::kBeam), 3);
    typeInto(L::kCone, "70");
    apply();
    EXPECT_DOUBLE_EQ(spot->Data().coneAngle, 70);
    EXPECT_DOUBLE_EQ(point->Data().coneAngle, 45) << "a point light has no cone";
    EXPECT_EQ(point->Kind(), LIGHT_POINT);

    select({point, spot});
    chooseText(L::kType, "Spot");
    typeInto(L::kCone, "80");
    apply();
    EXPECT_EQ(point->Kind(), LIGHT_SPOT);
    EXPECT_DOUBLE_EQ(point->Data().coneAngle, 80);
    EXPECT_DOUBLE_EQ(spot->Data().coneAngle, 80);

    // Choosing Point hides the spot rows.
    select({point});
    chooseText(L::kType, "Point");
    EXPECT_FALSE(visible(L::kCone));
}

TEST_F(LightPageTest, SpotValuesAreKeptWithinTheirRanges)
{
    struct Case {
        unsigned field;
        const char* typed;
        double LightData::*stored;
        double expected;
    } cases[] = {
        {L::kCone, "200", &LightData::coneAngle, 179},      {L::kCone, "-5", &LightData::coneAngle, 2},
        {L::kDelta, "40", &LightData::coneDeltaAngle, 30},  {L::kDelta, "-3", &LightData::coneDeltaAngle, 0},
        {L::kBeam, "12", &LightData::beamDistribution, 10}, {L::kBeam, "-1", &LightData::beamDistribution, 0},
        {L::kBeam, "4", &LightData::beamDistribution, 4},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        LightClass* spot = light(LIGHT_SPOT);
        spot->EditData().coneAngle = 60;
        spot->EditData().coneDeltaAngle = 5;
        select({spot});
        typeInto(c.field, c.typed);
        apply();
        EXPECT_DOUBLE_EQ(spot->Data().*c.stored, c.expected);
    }
}

TEST_F(LightPageTest, TheKindDecidesWhichRowsShowAndWhichAreEnabled)
{
    struct Case {
        unsigned char kind;
        bool typeEnabled, visualizeShown, flipShown, spotShown, attenuationEnabled;
        const char* typeShown;
    } cases[] = {
        {LIGHT_AREA, false, true, true, false, true, "Area"},
        {LIGHT_LINE, false, true, false, false, true, "Line"},
        {LIGHT_DISTANT, true, false, true, false, false, "Distant"},
        {LIGHT_SPOT, true, false, true, true, true, "Spot"},
        {LIGHT_POINT, true, false, false, false, true, "Point"},
        {LIGHT_AMBIENT, true, false, false, false, true, ""},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        LightClass* l = light(c.kind);
        l->EditData().attenuation = 3;
        select({l});
        EXPECT_EQ(enabled(L::kType), c.typeEnabled);
        EXPECT_EQ(chosen(L::kType), c.typeShown);
        EXPECT_EQ(visible(L::kVisualize), c.visualizeShown);
        EXPECT_EQ(visible(L::kFlip), c.flipShown);
        EXPECT_EQ(visible(L::kCone), c.spotShown);
        EXPECT_EQ(enabled(L::kAttenuation), c.attenuationEnabled);
        EXPECT_EQ(chosen(L::kAttenuation), c.kind == LIGHT_DISTANT ? "None" : "Clamped Quadratic");
    }
}

TEST_F(LightPageTest, ALineLightAmongOtherLightsKeepsItsKind)
{
    open();
    LightClass* lineLight = light(LIGHT_LINE);
    LightClass* point = light(LIGHT_POINT);
    select({lineLight, point});
    EXPECT_FALSE(enabled(L::kType));
    // Even a kind chosen behind the disabled list leaves the line light.
    list(L::kType).SetCurItem("Spot");
    qozEventDropDown picked(EVT_LIST_SELCHANGE, &list(L::kType));
    pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, L::kType, picked);
    apply();
    EXPECT_EQ(lineLight->Kind(), LIGHT_LINE);
    EXPECT_EQ(point->Kind(), LIGHT_SPOT);
}

TEST_F(LightPageTest, TheSlideIsClearedByUntickingAndSetOnlyWithAFile)
{
    open();
    LightClass* spot = light(LIGHT_SPOT);
    select({spot});
    EXPECT_FALSE(checked(L::kUseSlide));
    EXPECT_FALSE(enabled(L::kSlide));
    const long before = undoList.UndoCount();
    click(L::kUseSlide, 1);
    EXPECT_TRUE(enabled(L::kSlide));
    apply();
    EXPECT_STREQ(spot->GetImgFile(), "") << "no file was chosen";
    EXPECT_FALSE(due(spot));

    select({spot});
    click(L::kUseSlide, 1);
    chooseText(L::kSlide, "Checker.tga");
    apply();
    EXPECT_STREQ(spot->GetImgFile(), "Checker.tga");
    EXPECT_GT(undoList.UndoCount(), before);

    select({spot});
    EXPECT_TRUE(checked(L::kUseSlide));
    EXPECT_EQ(chosen(L::kSlide), "Checker.tga");
    click(L::kUseSlide, 0);
    apply();
    EXPECT_STREQ(spot->GetImgFile(), "");
}

TEST_F(LightPageTest, FlipReversesEachLightOnceInOneCommandAndRefreshesThePage)
{
    open();
    LightClass* a = light(LIGHT_DISTANT, Pt3D(0, 0, -1), 0.5);
    LightClass* b = light(LIGHT_SPOT, Pt3D(1, 0, 0), 0.5);
    // An area light over a unit square facing +z.
    LightClass* c = add(new LightClass(LIGHT_AREA, 0.5));
    auto* faces = new FaceListClass();
    faces->Init(0, 4, 4, 2);
    const DPt3D up(0, 0, 1);
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}) {
        faces->AddVertex(0, x, y, 0.0);
        faces->AddNormal(0, &up);
    }
    faces->AddFacet(0, 0, 1, 2, -1, 0, 1, 2, -1);
    faces->AddFacet(0, 2, 3, 0, -1, 2, 3, 0, -1);
    c->EditData().areaNormal = Pt3D(0, 0, 1);
    c->SetFaceList(faces);
    ASSERT_EQ(c->Regen(), 1);
    select({a, b, c});
    EXPECT_TRUE(visible(L::kFlip)) << "the kinds differ";
    EXPECT_DOUBLE_EQ(value(L::kIntensity), 0.5);
    // Changed behind the dialog: the refresh after the flip shows it.
    a->EditData().intensity = 0.9;
    const long before = undoList.UndoCount();
    push(*pTheEntEditDlg, L::kFlip);
    EXPECT_TRUE(near(a->Direction(), Pt3D(0, 0, 1)));
    EXPECT_TRUE(near(b->Direction(), Pt3D(-1, 0, 0)));
    EXPECT_TRUE(near(c->Data().areaNormal, Pt3D(0, 0, -1))) << "the area light's face turned";
    EXPECT_EQ(undoList.UndoCount(), before + 1);
    EXPECT_EQ(shown(L::kIntensity), "") << "the intensities now differ";
    apply();
    EXPECT_DOUBLE_EQ(a->Data().intensity, 0.9) << "no stale value is written back";
    EXPECT_DOUBLE_EQ(b->Data().intensity, 0.5);

    UNDO_UndoCmd(0);
    EXPECT_TRUE(near(a->Direction(), Pt3D(0, 0, -1)));
    EXPECT_TRUE(near(b->Direction(), Pt3D(1, 0, 0)));
    EXPECT_TRUE(near(c->Data().areaNormal, Pt3D(0, 0, 1)));
}

TEST_F(LightPageTest, AppliedFieldsAreOneUndoableChangeOfEachLight)
{
    open();
    LightClass* a = light(LIGHT_POINT, Pt3D(0, 0, -1), 0.5);
    LightClass* b = light(LIGHT_POINT, Pt3D(0, 0, -1), 0.6);
    select({a, b});
    EXPECT_EQ(shown(L::kIntensity), "");
    typeInto(L::kIntensity, "0.3");
    chooseText(L::kAttenuation, "Unclamped Linear");
    click(L::kShadows, 0);
    apply();
    for (LightClass* l : {a, b}) {
        EXPECT_DOUBLE_EQ(l->Data().intensity, 0.3);
        EXPECT_EQ(l->Data().attenuation, 4);
        EXPECT_EQ(l->Data().castShadows, 0);
    }
    UNDO_UndoCmd(0);
    EXPECT_DOUBLE_EQ(a->Data().intensity, 0.5);
    EXPECT_DOUBLE_EQ(b->Data().intensity, 0.6);
    EXPECT_EQ(a->Data().attenuation, 1);
    EXPECT_EQ(b->Data().castShadows, 1);
}

} // namespace

namespace {

TEST_F(LightPageTest, LightsOfDifferentKindsShowTheRowsOfNoSingleKind)
{
    struct Case {
        unsigned char first, second;
        bool flipShown, attenuationEnabled;
    } cases[] = {
        {LIGHT_DISTANT, LIGHT_POINT, false, true},
        {LIGHT_DISTANT, LIGHT_SPOT, true, true},
        {LIGHT_POINT, LIGHT_DISTANT, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
        // Each time a dialog of its own: its tabs appear with the selection.
        open();
        LightClass* a = light(c.first);
        LightClass* b = light(c.second);
        b->EditData().attenuation = 2;
        select({a, b});
        EXPECT_EQ(chosen(L::kType), "");
        EXPECT_EQ(visible(L::kFlip), c.flipShown);
        EXPECT_EQ(enabled(L::kAttenuation), c.attenuationEnabled);
        EXPECT_FALSE(visible(L::kVisualize));
        DLG_EditEntity(0);
    }
}

} // namespace
