// The drawing wizard's sheet: its settings record, the title block's texts,
// what of the selection is tied to a view, the views' settings, the sheet
// number and the sheet's layers.
#include "drawing/drawing_wizard.h"

#include <memory>
#include <string>

#include "annotation/text.h"
#include "base/prefs.h"
#include "drawing_fixture.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/curves/line.h"

namespace {

using drawing_testing::DrawingTest;

class DrawingWizardTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        savedLayers = layerlist;
        layerlist = &layers;
    }
    void TearDown() override
    {
        layerlist = savedLayers;
        DrawingTest::TearDown();
    }
    TextClass* text(const char* s)
    {
        auto* t = new TextClass(Pt3D(0, 0, 0), s);
        list.Insert(t);
        return t;
    }
    LineClass* line(bool selected)
    {
        auto* l = new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        l->m_flags.selected = selected ? 1 : 0;
        list.Insert(l);
        return l;
    }
    static long parentsOf(AuxViewClass* v)
    {
        long n = 0;
        EntData* parent = nullptr;
        for (long i = 1; LINK_GetPLink(v->Links(), LINK_AUXVIEW_PARENT, i, &parent); ++i) ++n;
        return n;
    }

    LayerClass layers;
    LayerClass* savedLayers = nullptr;
};

TEST_F(DrawingWizardTest, TheRecordStartsWithThePreferencesCompanyAndNoName)
{
    UserPrefs own;
    UserPrefs* saved = prefs;
    prefs = &own;
    own.userCompany = "Acme Tools";
    own.userName = "Pat";
    const WizClass wiz;
    prefs = saved;
    EXPECT_STREQ(wiz.company, "Acme Tools");
    EXPECT_STREQ(wiz.userName, "Pat");
    EXPECT_STREQ(wiz.drawingTitle, "No Name");
    EXPECT_STREQ(wiz.date, "No Date");
    EXPECT_STREQ(wiz.layout, "");
    EXPECT_EQ(wiz.scale, 1.0);
    EXPECT_EQ(wiz.usePenStyles, 1);
}

TEST_F(DrawingWizardTest, OnlyTextsAfterTheLastEntityThatReadThePlaceholderExactlyAreReplaced)
{
    TextClass* before = text("Company Name");
    TextClass* exact = text("Company Name");
    TextClass* blank = text("Company Name ");
    TextClass* title = text("Drawing Title");
    EXPECT_EQ(ReplaceText(before, "Company Name", "Acme"), 1);
    EXPECT_STREQ(before->GetText(), "Company Name") << "made before the command";
    EXPECT_STREQ(exact->GetText(), "Acme");
    EXPECT_STREQ(blank->GetText(), "Company Name ") << "the match is exact";
    EXPECT_STREQ(title->GetText(), "Drawing Title");
}

TEST_F(DrawingWizardTest, SelectedModelCurvesAreTiedButGroupsOfCurvesAndViewCurvesAreNot)
{
    AuxViewClass* view = frame(0, 100, 100, 0);
    line(true);
    line(false);
    LineClass* ofAView = line(true);
    ofAView->m_flags.owningViewId = view->m_flags.id + 1;
    LineClass* member = line(false);
    auto* group = new GroupClass;
    list.Insert(group);
    ASSERT_EQ(GROUP_AddMember(group, member), 1);
    group->m_flags.selected = 1;
    EXPECT_EQ(DRAWWIZ_TieSelection(view), 1);
    EXPECT_EQ(parentsOf(view), 1);
}

TEST_F(DrawingWizardTest, PenStyleOneIsKeptAsTheDefaultPenAndZoomExtentsIgnoresTheScale)
{
    AuxViewClass* view = frame(0, 100, 100, 0, 2.0);
    WizClass wiz;
    wiz.scale = 0.5;
    wiz.penStyles[0] = 1;
    wiz.penStyles[1] = 0;
    wiz.penStyles[2] = 3;
    wiz.shadedMode = 2;
    wiz.lineMode = 7;
    wiz.confirmed = 1;
    DRAWWIZ_SetUpView(view, wiz);
    EXPECT_EQ(view->hlOptions[0], 255);
    EXPECT_EQ(view->hlOptions[1], 0) << "hidden edges left out";
    EXPECT_EQ(view->hlOptions[2], 3);
    EXPECT_EQ(view->shadeMode, 2);
    EXPECT_EQ(view->lineMode, 7);
    EXPECT_EQ(view->scale, 1.0);
    EXPECT_EQ(view->m_flags.subType, 6);
    EXPECT_EQ(view->projectCurves, 1);
    EXPECT_EQ(view->view->data.hiddenLineFlag, 1);

    AuxViewClass* zoomed = frame(0, 100, 100, 0, 2.0);
    wiz.zoomExtents = 1;
    DRAWWIZ_SetUpView(zoomed, wiz);
    EXPECT_EQ(zoomed->scale, 2.0) << "the layout's scale, unscaled";
    // Layout settings keep the view's own modes and styles.
    AuxViewClass* own = frame(0, 100, 100, 0);
    own->shadeMode = 5;
    wiz.usePenStyles = 0;
    DRAWWIZ_SetUpView(own, wiz);
    EXPECT_EQ(own->shadeMode, 5);
    EXPECT_EQ(own->hlOptions[0], 0);
}

TEST_F(DrawingWizardTest, WithSheetsOneAndThreePresentTheNewSheetIsTwoWithItsFourLayers)
{
    layers.AddLayerUser(DRAWWIZ_SheetLayerName(1).c_str(), 0, 0, 1);
    layers.AddLayerUser(DRAWWIZ_SheetLayerName(3).c_str(), 0, 0, 1);
    EXPECT_EQ(DRAWWIZ_SheetNumber(), 2);
    WizClass wiz;
    short total = 0;
    EntData* last = list.GetLast() != nullptr ? list.GetLast()->Data() : nullptr;
    EXPECT_EQ(CreateDrawing(last, &wiz, &total), 1) << "a layout without views still gives a sheet";
    EXPECT_EQ(total, 1);
    EXPECT_EQ(layers.FindByNameUser(DRAWWIZ_SheetLayerName(2).c_str(), 1, 0xFFFF), wiz.sheetLayer);
    EXPECT_EQ(layers.FindByNameUser("Title Block 2", 1, 0xFFFF), wiz.titleBlockLayer);
    EXPECT_EQ(layers.FindByNameUser("Dimensions 2", 1, 0xFFFF), wiz.dimensionsLayer);
    EXPECT_EQ(layers.FindByNameUser("Drawing 2", 1, 0xFFFF), wiz.drawingLayer);
    EXPECT_EQ(layers.GetWork(), wiz.drawingLayer);
    for (uint16_t id : {wiz.sheetLayer, wiz.titleBlockLayer, wiz.dimensionsLayer, wiz.drawingLayer})
        EXPECT_TRUE(layers.IsVisible(id)) << id;
}

} // namespace
