// The drawing wizard's sheet: its settings record, the title block's texts,
// what of the selection is tied to a view, the views' settings, the sheet
// number and the sheet's layers.
#include "drawing/drawing_wizard.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "annotation/text.h"
#include "base/prefs.h"
#include "drawing/auxview_refinement.h"
#include "drawing/auxview_regen.h"
#include "drawing_fixture.h"
#include "base/edition.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/core/line_patterns.h"
#include "entities/core/pen_styles.h"
#include "entities/curves/curve.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/core/link_regen.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "entities/solids/solid_regen.h"
#include "display/shaded_display.h"
#include "kernel/kernel.h"
#include "render/render_install.h"
#include "render/render_material.h"
#include "render/render_utils.h"
#include "base/upcalls.h"
#include "base/math/math_upcalls.h"
#include "display/markers.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"
#include "entities/core/construction_plane.h"
#include "document/undo.h"
#include "kernel/bodies/reference_lines.h"
#include "kernel/bodies/test_bodies.h"

namespace {

using drawing_testing::ModelDrawingTest;

// Model points and boxes mapped into a view as the program maps them (the
// view's and the display's slots), so that a view's content is measured in
// the view as on screen; taken down with the test.
struct ProgramViewMapping {
    EntHooks entities = ENT_Hooks();
    MathUpcalls math = MATH_Upcalls();
    CPlaneHooks plane = CP_Hooks();
    BaseUpcalls base = BASE_Upcalls();
    ProgramViewMapping()
    {
        VIEW_InstallHooks();
        ENT_Hooks().boxViewExtents = DSP_BoxViewExtents;
    }
    ~ProgramViewMapping()
    {
        ENT_RegisterKind(ENT_VIEW, nullptr);
        BASE_Upcalls() = base;
        CP_Hooks() = plane;
        MATH_Upcalls() = math;
        ENT_Hooks() = entities;
    }
};

class DrawingWizardTest : public ModelDrawingTest {
protected:
    void SetUp() override
    {
        ModelDrawingTest::SetUp();
        mapping.emplace();
        AUXVIEW_SetBackgroundRefinement(false);
        savedLayers = layerlist;
        layerlist = &layers;
    }
    void TearDown() override
    {
        layerlist = savedLayers;
        AUXVIEW_CancelRefinements();
        AUXVIEW_SetBackgroundRefinement(true);
        mapping.reset();
        ModelDrawingTest::TearDown();
    }
    TextClass* text(const char* s)
    {
        auto* t = new TextClass(Pt3D(0, 0, 0), s);
        list.Insert(t);
        return t;
    }
    // A layout's title text moved to (x, y).
    TextClass* titleAt(double x, double y)
    {
        TextClass* t = text("Drawing Title");
        Matrix4 m;
        m.m[3][0] = x;
        m.m[3][1] = y;
        t->Modify(2, m, nullptr);
        return t;
    }
    // A layout's standard view looking down, framed by the sheet corners.
    AuxViewClass* standardFrame(double left, double top, double right, double bottom)
    {
        AuxViewClass* v = frame(left, top, right, bottom);
        v->m_flags.SetSubType(AUXVIEW_Standard);
        v->view->MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        return v;
    }
    LineClass* line(bool selected)
    {
        auto* l = new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        l->m_flags.selected = selected ? 1 : 0;
        list.Insert(l);
        return l;
    }
    // The wizard set for views in line and shade mode none.
    static WizClass wireframeWizard()
    {
        WizClass wiz;
        wiz.method = 0;
        wiz.shadedMode = 0;
        wiz.lineMode = 0;
        return wiz;
    }
    // The confirmed wizard set for the layout's own views, in line mode 7
    // with every pen style 1.
    static WizClass layoutWizard(short shadedMode)
    {
        WizClass wiz;
        wiz.method = 7, wiz.lineMode = 7, wiz.shadedMode = shadedMode;
        for (int32_t& style : wiz.penStyles) style = 1;
        wiz.confirmed = 1;
        return wiz;
    }
    // Makes the drawing of the part in this program's edition.
    static short createDrawing(EntData* part, WizClass& wiz)
    {
        rtiMgr.PushRuntimeFlavor(rtiKestro);
        short total = 0;
        const short made = CreateDrawing(part, &wiz, &total);
        rtiMgr.PopRuntimeFlavor();
        return made;
    }
    // A selected line above the sheet's plane and a selected circle on it.
    void selectedAboveAndRound()
    {
        auto* raised = new LineClass(Pt3D(2, 3, 5), Pt3D(8, 9, 5));
        auto* ring = new CircleClass(Pt3D(20, 5, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 4, 0, 360);
        for (EntData* e : std::initializer_list<EntData*>{raised, ring}) {
            e->m_flags.selected = 1;
            list.Insert(e);
        }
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
    std::optional<ProgramViewMapping> mapping;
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

TEST_F(DrawingWizardTest, WithoutAssociativityTheLayoutIsEnlargedAndTheViewsAreFlattenedWithAllTheirContent)
{
    ASSERT_EQ(rtiMgr.HasAssoc(), 0) << "the tests' edition has no associativity";
    LineClass* model = line(true);
    EntData* last = model;
    // The layout: a title block text and a view in line mode none.
    TextClass* title = titleAt(10, 20);
    const Pt3D at = title->GetPts(0);
    AuxViewClass* view = standardFrame(100, 600, 500, 200);
    WizClass wiz = wireframeWizard();
    wiz.scale = 0.5;
    std::snprintf(wiz.drawingTitle, sizeof wiz.drawingTitle, "%s", "Bracket");
    short total = 0;
    ASSERT_EQ(CreateDrawing(last, &wiz, &total), 1);
    EXPECT_EQ(total, 2);
    EXPECT_STREQ(title->GetText(), "Bracket");
    EXPECT_NEAR(title->GetPts(0).x, 2 * at.x, 1e-9) << "enlarged by 2 about the origin";
    EXPECT_NEAR(title->GetPts(0).y, 2 * at.y, 1e-9);
    EXPECT_EQ(wiz.scale, 1.0);
    EXPECT_EQ(view->m_flags.deleted, 2) << "the view is flattened and deleted";
    long owned = 0, sheetLines = 0;
    for (EntListElement* e = list.GetFirst(); e != nullptr; e = e->Next()) {
        EntData* d = e->Data();
        if (d == nullptr || d == view) continue;
        if (d->m_flags.deleted == 0 && d->m_flags.owningViewId == view->m_flags.id) ++owned;
        if (d->m_flags.deleted == 0 && d != model && d->m_flags.type == ENT_LINE) ++sheetLines;
    }
    EXPECT_EQ(owned, 0) << "nothing live is left owned by the view";
    EXPECT_GE(sheetLines, 1) << "the view's lines stay as plain geometry";
    EXPECT_EQ(view->Links(), nullptr);
}

TEST_F(DrawingWizardTest, AViewThatFailsToRegenerateUndoesTheWholeSheetAndTakesItsPresetAway)
{
    drawing_testing::DrawingUndoScope scope;
    struct FailingRegen {
        DrawWizardCalls saved = DRAWWIZ_Calls();
        FailingRegen()
        {
            DRAWWIZ_Calls().regenView = [](AuxViewClass*, short, AuxViewGivenContent*) {
                return short(0);
            };
        }
        ~FailingRegen() { DRAWWIZ_Calls() = saved; }
    } failing;
    layers.AddDefaultPreset();
    const std::string before = layers.CurrentPreset();
    const size_t presets = layers.Presets().size();
    LineClass* model = line(true);
    AuxViewClass* view = frame(100, 600, 500, 200);
    WizClass wiz;
    wiz.lineMode = 0;
    // The failure's alert answers at once.
    globals->isRepainting = 1;
    const short made = DRAWWIZ_MakeSheet(wiz, model);
    globals->isRepainting = 0;
    EXPECT_EQ(made, 0);
    EXPECT_EQ(layers.CurrentPreset(), before) << "the earlier preset is current again";
    EXPECT_EQ(layers.Presets().size(), presets) << "the sheet's preset is gone";
    EXPECT_EQ(layers.FindByNameUser(DRAWWIZ_SheetLayerName(1).c_str(), 1, 0xFFFF), LAYER_None)
        << "the sheet's layers are undone";
    EXPECT_NE(view->m_flags.deleted, 0) << "the layout's view is undone";
    EXPECT_EQ(model->m_flags.deleted, 0);
}

TEST_F(DrawingWizardTest, TheSheetsProgressNamesEachViewAsItsStepAndEndsCleared)
{
    drawing_testing::DrawingUndoScope scope;
    // The progress reports, the view regenerations among them, and the end.
    static std::vector<std::string> shown;
    shown.clear();
    struct RecordingCalls {
        DrawWizardCalls saved = DRAWWIZ_Calls();
        RecordingCalls()
        {
            DRAWWIZ_Calls().showStatus = [](const char* text, long total, long current) {
                shown.push_back(std::string(text) + " " + std::to_string(current) + "/" + std::to_string(total));
            };
            DRAWWIZ_Calls().clearStatus = [] { shown.push_back("cleared"); };
            DRAWWIZ_Calls().regenView = [](AuxViewClass*, short, AuxViewGivenContent*) {
                shown.push_back("regen");
                return short(1);
            };
        }
        ~RecordingCalls() { DRAWWIZ_Calls() = saved; }
    } recording;
    layers.AddDefaultPreset();
    LineClass* model = line(true);
    const struct {
        Pt3D eye, up;
    } looks[] = {{Pt3D(0, 0, 100), Pt3D(0, 1, 0)}, {Pt3D(100, 100, 100), Pt3D(0, 0, 1)}};
    for (size_t k = 0; k < std::size(looks); ++k) {
        AuxViewClass* v = frame(100 + 200 * static_cast<short>(k), 600, 280 + 200 * static_cast<short>(k), 200);
        v->view->MakeView(looks[k].eye, Pt3D(0, 0, 0), looks[k].up);
    }
    WizClass wiz;
    wiz.lineMode = 0;
    ASSERT_EQ(DRAWWIZ_MakeSheet(wiz, model), 1);
    // Two views and the layout: step i + 2 of three for view i, reported
    // before it is drawn, with the name of the standard view it looks along
    // (an isometric look is none of them).
    const std::vector<std::string> expected{
        ISTR_Text(6568) + " 0/6",  ISTR_Text(6569) + " Top 2/3", "regen", ISTR_Text(6569) + " Unassigned 3/3", "regen",
        ISTR_Text(6570) + " 3/3", "cleared"};
    EXPECT_EQ(shown, expected);
    for (unsigned id : {6568u, 6569u, 6570u}) EXPECT_FALSE(ISTR_Text(id).empty()) << id;
}


// The window shows the whole new sheet once made, its views kept or
// flattened: every entity left on show lies inside, and the model its
// layers now hide is not fitted.
TEST_F(DrawingWizardTest, TheWindowIsFittedToTheMadeSheet)
{
    for (const short assoc : {0, 1}) {
        SCOPED_TRACE(assoc);
        list.FreeList(1);
        drawing_testing::DrawingUndoScope scope;
        LayerClass fresh;
        layerlist = &fresh;
        fresh.AddDefaultPreset();
        rtiMgr.PushRuntimeFlavor(assoc != 0 ? static_cast<const qozRTInfo&>(rtiKestro) : rtiKestro_Core);
        line(true);
        auto* far = new LineClass(Pt3D(-9000, -9000, 0), Pt3D(-8990, -9000, 0));
        list.Insert(far);
        titleAt(2100, 2300);
        AuxViewClass* view = standardFrame(2000, 3000, 2600, 2400);
        WizClass wiz = wireframeWizard();
        const short made = DRAWWIZ_MakeSheet(wiz, far);
        rtiMgr.PopRuntimeFlavor();
        ASSERT_EQ(made, 1);
        const ViewData& shown = sheet.data;
        long onShow = 0;
        bool viewShown = false;
        for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            if (!e->CheckFlags() || e->m_flags.owningViewId != 0) continue;
            e->CalcExtents(17);
            const EntExtents* box = e->Extents();
            ASSERT_NE(box, nullptr);
            ++onShow;
            viewShown = viewShown || e == view;
            EXPECT_GE(box->viewMin.x, shown.viewMin.x) << e->m_flags.type;
            EXPECT_LE(box->viewMax.x, shown.viewMax.x) << e->m_flags.type;
            EXPECT_GE(box->viewMin.y, shown.viewMin.y) << e->m_flags.type;
            EXPECT_LE(box->viewMax.y, shown.viewMax.y) << e->m_flags.type;
        }
        EXPECT_GE(onShow, 2) << "the title and the view or its lines";
        EXPECT_EQ(viewShown, assoc != 0);
        EXPECT_FALSE(far->CheckFlags());
        EXPECT_GT(shown.viewMin.x, -8000) << "the hidden model is not fitted";
        list.FreeList(1);
        layerlist = &layers;
    }
}


// What a flattened sheet leaves of its views: each view's frame and its
// deletion, and each live entity after the last model entity but the
// views.
struct FlatSheet {
    struct Entity {
        short type;
        std::vector<Pt3D> points;
        uint16_t layer;
        kxLineFont pen;
        long owner;
        // The document's order of the two makings differs: one sorted
        // order to compare them in.
        bool operator<(const Entity& o) const
        {
            auto key = [](const Entity& e) {
                std::vector<double> k{double(e.type)};
                for (const Pt3D& p : e.points) k.insert(k.end(), {p.x, p.y, p.z});
                return k;
            };
            return key(*this) < key(o);
        }
        bool operator==(const Entity& o) const
        {
            return type == o.type && points == o.points && layer == o.layer && owner == o.owner &&
                   std::memcmp(&pen, &o.pen, sizeof pen) == 0;
        }
    };
    struct View {
        double frame[4];
        Pt3D corners[2];
        short deleted;
        bool operator==(const View& o) const
        {
            return std::equal(frame, frame + 4, o.frame) && corners[0] == o.corners[0] &&
                   corners[1] == o.corners[1] && deleted == o.deleted;
        }
    };
    std::vector<Entity> entities;
    std::vector<View> views;
};

// How the regenerations went: views given unlinked content, and anything
// found tied or listed while it was made (the view, the model it shows, the
// curves made).
struct UnlinkedWatch {
    static inline DrawWizardCalls defaults;
    static inline long offered = 0, tied = 0;
    static short regen(AuxViewClass* v, short render, AuxViewGivenContent* unlinked)
    {
        const short made = defaults.regenView(v, render, unlinked);
        if (unlinked == nullptr) return made;
        ++offered;
        if (v->Links() != nullptr) ++tied;
        for (EntData* p : unlinked->shown->entities)
            if (p->Links() != nullptr) ++tied;
        for (EntData* e : unlinked->made)
            if (e->Links() != nullptr || thelist->Contains(e)) ++tied;
        return made;
    }
    // The old way: the view tied to what it shows, regenerated through links.
    static short linked(AuxViewClass* v, short render, AuxViewGivenContent* unlinked)
    {
        if (unlinked != nullptr)
            for (EntData* p : unlinked->shown->entities) LINK_AddPCLink(p, v, LINK_AUXVIEW_PARENT, 0, 2);
        return v->Regen(render);
    }
};

// A view whose sheet is flattened once made makes its content without links
// to the model it shows or to what it makes, and the sheet is the one the
// view tied and regenerated through its links gives: the same lines, on and
// off the sheet plane, the circle copied, a line seen end-on left out, the same
// pens and layers, each frame centred (and shrunk) on the same content.
TEST_F(DrawingWizardTest, AViewMadeWithoutLinksFlattensToTheSheetItsLinkedRegenerationGives)
{
    const struct {
        const char* name;
        Pt3D eye, up;
        double scale;
        short shrink;
    } cases[] = {
        {"top", Pt3D(0, 0, 100), Pt3D(0, 1, 0), 1, 0},
        {"front at 2", Pt3D(0, -100, 0), Pt3D(0, 0, 1), 2, 0},
        {"right at 0.5, shrunk", Pt3D(100, 0, 0), Pt3D(0, 0, 1), 0.5, 1},
        {"isometric, shrunk", Pt3D(100, 100, 100), Pt3D(0, 0, 1), 1, 1},
    };
    ASSERT_EQ(rtiMgr.HasAssoc(), 0);
    const DrawWizardCalls saved = DRAWWIZ_Calls();
    UnlinkedWatch::defaults = saved;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheetMade = [&](short (*regen)(AuxViewClass*, short, AuxViewGivenContent*)) {
            list.FreeList(1);
            LayerClass fresh;
            layerlist = &fresh;
            line(true);
            selectedAboveAndRound();
            auto* upright = new LineClass(Pt3D(1, 1, 0), Pt3D(1, 1, 7));
            upright->m_flags.selected = 1;
            list.Insert(upright);
            EntData* last = line(false);
            // The case's view, and an isometric one shrunk beside it.
            AuxViewClass* view = standardFrame(100, 600, 500, 200);
            view->view->MakeView(c.eye, Pt3D(0, 0, 0), c.up);
            view->Scale(c.scale);
            view->autoShrink = c.shrink;
            AuxViewClass* beside = standardFrame(600, 600, 900, 300);
            beside->view->MakeView(Pt3D(-100, 100, 100), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
            beside->autoShrink = 1;
            WizClass wiz = wireframeWizard();
            wiz.penStyles[0] = 3;
            DRAWWIZ_Calls().regenView = regen;
            short total = 0;
            const short made = CreateDrawing(last, &wiz, &total);
            DRAWWIZ_Calls() = saved;
            EXPECT_EQ(made, 1);
            FlatSheet out;
            bool after = false;
            for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next()) {
                EntData* e = el->Data();
                if (after && e != view && e != beside && e->m_flags.deleted == 0) {
                    FlatSheet::Entity kept{short(e->m_flags.type), {}, e->m_flags.layerId, e->m_flags.pen,
                                           long(e->m_flags.owningViewId)};
                    for (long k = 0; k < e->GetNumDefPts(); ++k) kept.points.push_back(e->GetPts(k));
                    out.entities.push_back(kept);
                }
                after = after || e == last;
            }
            std::sort(out.entities.begin(), out.entities.end());
            for (AuxViewClass* v : {view, beside})
                out.views.push_back({{v->frameLeft, v->frameTop, v->frameRight, v->frameBottom},
                                     {v->GetPts(0), v->GetPts(1)},
                                     v->m_flags.deleted});
            list.FreeList(1);
            layerlist = &layers;
            return out;
        };
        UnlinkedWatch::offered = UnlinkedWatch::tied = 0;
        const FlatSheet unlinked = sheetMade(&UnlinkedWatch::regen);
        EXPECT_EQ(UnlinkedWatch::offered, 2) << "both views are made unlinked";
        EXPECT_EQ(UnlinkedWatch::tied, 0) << "nothing is tied or listed while they are made";
        const FlatSheet linked = sheetMade(&UnlinkedWatch::linked);
        ASSERT_EQ(unlinked.views.size(), 2u);
        for (size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(unlinked.views[k].deleted, 2) << k;
            EXPECT_TRUE(unlinked.views[k] == linked.views[k]) << "view " << k << " framed alike";
        }
        ASSERT_EQ(unlinked.entities.size(), linked.entities.size());
        EXPECT_GE(unlinked.entities.size(), 7u) << "the circle and the lines not seen end-on, in each view";
        for (size_t i = 0; i < linked.entities.size(); ++i) {
            EXPECT_TRUE(unlinked.entities[i] == linked.entities[i]) << "entity " << i << " of type "
                                                                     << linked.entities[i].type;
            EXPECT_EQ(unlinked.entities[i].owner, 0);
        }
    }
}

// Which views make their content unlinked: a standard view tied to nothing,
// empty (owning no dimension), not frozen, in mode none for lines and
// shading, projecting in a parallel view, showing curves and nothing else.
TEST_F(DrawingWizardTest, OnlyAnEmptyUntiedWireframeStandardViewShowingCurvesMakesItsContentUnlinked)
{
    LineClass* model = line(true);
    auto* body = new drawing_testing::TestEntity();
    list.Insert(body);
    const struct {
        const char* name;
        void (*change)(AuxViewClass*, EntData*);
        bool withBody, noCurves;
        bool expected;
    } cases[] = {
        {"as the wizard sets it up", [](AuxViewClass*, EntData*) {}, false, false, true},
        {"line mode 1", [](AuxViewClass* v, EntData*) { v->lineMode = 1; }, false, false, false},
        {"shade mode 2", [](AuxViewClass* v, EntData*) { v->shadeMode = 2; }, false, false, false},
        {"frozen", [](AuxViewClass* v, EntData*) { v->frozen = 1; }, false, false, false},
        {"curves kept unprojected", [](AuxViewClass* v, EntData*) { v->projectCurves = 0; }, false, false,
         false},
        {"perspective", [](AuxViewClass* v, EntData*) { v->view->data.perspDist = 50; }, false, false, false},
        {"a detail view", [](AuxViewClass* v, EntData*) { v->m_flags.SetSubType(AUXVIEW_Detail); }, false,
         false, false},
        {"tied to a model line",
         [](AuxViewClass* v, EntData* m) { LINK_AddPCLink(m, v, LINK_AUXVIEW_PARENT, 0, 2); }, false, false,
         false},
        {"owning a dimension it is not tied to",
         [](AuxViewClass* v, EntData*) {
             auto* dim = new drawing_testing::TestEntity(ENT_DIMENSION);
             dim->m_flags.owningViewId = v->m_flags.id;
             thelist->Insert(dim);
         },
         false, false, false},
        {"showing a body too", [](AuxViewClass*, EntData*) {}, true, false, false},
        {"showing nothing", [](AuxViewClass*, EntData*) {}, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AuxViewClass* view = standardFrame(100, 600, 500, 200);
        WizClass wiz = wireframeWizard();
        DRAWWIZ_SetUpView(view, wiz);
        c.change(view, model);
        std::vector<EntData*> shown;
        if (!c.noCurves) shown.push_back(model);
        if (c.withBody) shown.push_back(body);
        EXPECT_EQ(AUXVIEW_MakesUnlinkedContent(view, shown), c.expected);
        LINK_RemoveLinks(view, 0, 0);
        LINK_RemoveLinks(model, 0, 0);
    }
}

// The wizard makes views unlinked only on a sheet it flattens without
// zooming to extents; a sheet whose second view fails leaves nothing the
// first made in the document, and flattens nothing.
TEST_F(DrawingWizardTest, TheWizardMakesViewsUnlinkedOnlyWhenItFlattensThemAsMade)
{
    const struct {
        const char* name;
        short assoc, zoom, failSecond;
        long offered;
    } cases[] = {
        {"flattened", 0, 0, 0, 2},
        {"flattened, zoomed to extents", 0, 1, 0, 0},
        {"associative", 1, 0, 0, 0},
        {"flattened, the second view failing", 0, 0, 1, 2},
    };
    const DrawWizardCalls saved = DRAWWIZ_Calls();
    UnlinkedWatch::defaults = saved;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list.FreeList(1);
        LayerClass fresh;
        layerlist = &fresh;
        rtiMgr.PushRuntimeFlavor(c.assoc != 0 ? static_cast<const qozRTInfo&>(rtiKestro) : rtiKestro_Core);
        LineClass* model = line(true);
        AuxViewClass* first = standardFrame(100, 600, 300, 400);
        standardFrame(400, 600, 600, 400);
        WizClass wiz = wireframeWizard();
        wiz.zoomExtents = c.zoom;
        UnlinkedWatch::offered = UnlinkedWatch::tied = 0;
        static long calls;
        static short failSecond;
        calls = 0;
        failSecond = c.failSecond;
        DRAWWIZ_Calls().regenView = [](AuxViewClass* v, short render, AuxViewGivenContent* unlinked) {
            if (++calls == 2 && failSecond != 0) {
                ++UnlinkedWatch::offered;
                return short(0);
            }
            return UnlinkedWatch::regen(v, render, unlinked);
        };
        short total = 0;
        const short made = CreateDrawing(model, &wiz, &total);
        DRAWWIZ_Calls() = saved;
        rtiMgr.PopRuntimeFlavor();
        EXPECT_EQ(made, c.failSecond != 0 ? 0 : 1);
        EXPECT_EQ(UnlinkedWatch::offered, c.offered);
        EXPECT_EQ(UnlinkedWatch::tied, 0);
        long lines = 0;
        for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next())
            if (EntData* e = el->Data(); e != model && e->m_flags.type == ENT_LINE && e->m_flags.deleted == 0)
                ++lines;
        EXPECT_EQ(lines, c.failSecond != 0 ? 0 : 2) << "a line per view, flattened or in its view";
        EXPECT_EQ(first->m_flags.deleted != 0, c.assoc == 0 && c.failSecond == 0);
        list.FreeList(1);
        layerlist = &layers;
    }
}

// A flattened sheet whose views were made unlinked is one undo command:
// undo takes away every sheet line and the title block, and leaves the
// model as it was, untied.
TEST_F(DrawingWizardTest, OneUndoTakesAFlattenedSheetMadeWithoutLinksAway)
{
    ASSERT_EQ(rtiMgr.HasAssoc(), 0);
    drawing_testing::DrawingUndoScope scope;
    layers.AddDefaultPreset();
    LineClass* model = line(true);
    titleAt(10, 20);
    standardFrame(100, 600, 300, 400);
    standardFrame(400, 600, 600, 400);
    WizClass wiz = wireframeWizard();
    auto live = [&] {
        long n = 0;
        for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next())
            if (el->Data() != model && el->Data()->m_flags.deleted == 0) ++n;
        return n;
    };
    ASSERT_EQ(DRAWWIZ_MakeSheet(wiz, model), 1);
    EXPECT_EQ(live(), 3) << "the title and a line from each view";
    EXPECT_EQ(model->Links(), nullptr);
    UNDO_UndoCmd(0);
    EXPECT_EQ(live(), 0) << "the whole sheet is undone";
    EXPECT_EQ(model->m_flags.deleted, 0);
    EXPECT_EQ(model->Links(), nullptr);
    EXPECT_EQ(layers.FindByNameUser(DRAWWIZ_SheetLayerName(1).c_str(), 1, 0xFFFF), LAYER_None);
}

// A flattened sheet's view that shows nothing stays a view (there is
// nothing to flatten), and the sheet's undo takes it away with the rest.
TEST_F(DrawingWizardTest, UndoTakesAwayAViewOfAFlattenedSheetThatShowedNothing)
{
    ASSERT_EQ(rtiMgr.HasAssoc(), 0);
    drawing_testing::DrawingUndoScope scope;
    layers.AddDefaultPreset();
    LineClass* model = line(false);
    AuxViewClass* view = standardFrame(100, 600, 300, 400);
    WizClass wiz = wireframeWizard();
    ASSERT_EQ(DRAWWIZ_MakeSheet(wiz, model), 1);
    EXPECT_EQ(view->m_flags.deleted, 0) << "an empty view is not flattened";
    UNDO_UndoCmd(0);
    EXPECT_NE(view->m_flags.deleted, 0) << "the sheet's undo takes the view away";
    EXPECT_EQ(model->m_flags.deleted, 0);
}

// An associative sheet's views, tied to the selection alone, are centred
// (and shrunk) on the model as measured once for the sheet and on their
// linked content: centring and shrinking them again through all their links
// moves no own view's frame.
TEST_F(DrawingWizardTest, AssociativeViewsAreFramedAsTheirLinksFrameThem)
{
    rtiMgr.PushRuntimeFlavor(rtiKestro);
    selectedAboveAndRound();
    EntData* last = line(true);
    const struct {
        Pt3D eye, up;
        double scale;
        short shrink;
    } looks[] = {{Pt3D(0, 0, 100), Pt3D(0, 1, 0), 1, 0},
                 {Pt3D(0, -100, 0), Pt3D(0, 0, 1), 2, 1},
                 {Pt3D(100, 0, 0), Pt3D(0, 0, 1), 0.5, 1},
                 {Pt3D(100, 100, 100), Pt3D(0, 0, 1), 1, 0}};
    std::vector<AuxViewClass*> views;
    for (size_t k = 0; k < std::size(looks); ++k) {
        const double left = 100 + 220 * static_cast<double>(k);
        AuxViewClass* v = standardFrame(left, 600, left + 200, 400);
        v->view->MakeView(looks[k].eye, Pt3D(0, 0, 0), looks[k].up);
        v->Scale(looks[k].scale);
        v->autoShrink = looks[k].shrink;
        views.push_back(v);
    }
    WizClass wiz = wireframeWizard();
    short total = 0;
    const short made = CreateDrawing(last, &wiz, &total);
    rtiMgr.PopRuntimeFlavor();
    ASSERT_EQ(made, 1);
    for (size_t k = 0; k < views.size(); ++k) {
        SCOPED_TRACE(k);
        AuxViewClass* v = views[k];
        ASSERT_EQ(v->m_flags.deleted, 0) << "kept, with its links";
        EXPECT_EQ(parentsOf(v), 3);
        // The own view's frame follows from the content's box alone (the
        // sheet corners a shrink sets follow the frame it had, and move).
        const double before[4] = {v->frameLeft, v->frameTop, v->frameRight, v->frameBottom};
        v->CenterObjects(0);
        if (v->autoShrink != 0) v->ShrinkView();
        const double after[4] = {v->frameLeft, v->frameTop, v->frameRight, v->frameBottom};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], before[i]) << i;
    }
}

} // namespace


namespace {

// Zoom to extents fits the sheet's views at one scale: the largest at which
// the content of each fits its frame. The side view sees the lines 30 by 20
// in a frame 30 square: alone it would take half the scale the top view
// takes alone (100 by 30 in a frame 200 square); both take the side view's.
TEST_F(DrawingWizardTest, ZoomToExtentsGivesEveryViewOfTheSheetOneScale)
{
    rtiMgr.PushRuntimeFlavor(rtiKestro);
    auto* along = new LineClass(Pt3D(0, 0, 0), Pt3D(100, 0, 0));
    auto* across = new LineClass(Pt3D(0, 0, 0), Pt3D(0, 30, 0));
    auto* up = new LineClass(Pt3D(0, 0, 0), Pt3D(0, 0, 20));
    for (LineClass* l : {along, across, up}) {
        l->m_flags.selected = 1;
        list.Insert(l);
    }
    EntData* last = up;
    AuxViewClass* top = standardFrame(100, 600, 300, 400);
    AuxViewClass* side = standardFrame(400, 600, 430, 570);
    side->view->MakeView(Pt3D(100, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    WizClass wiz = wireframeWizard();
    wiz.zoomExtents = 1;
    short total = 0;
    const short made = CreateDrawing(last, &wiz, &total);
    rtiMgr.PopRuntimeFlavor();
    ASSERT_EQ(made, 1);
    EXPECT_GT(top->scale, 0);
    EXPECT_DOUBLE_EQ(side->scale, top->scale) << "one scale for the sheet";
    // The side view's content fills its frame at that scale: it fixes it.
    EXPECT_NEAR(side->ExtentsScale() * 0.85, side->scale, 1e-9 * side->scale);
    EXPECT_GT(top->ExtentsScale() * 0.85, 1.5 * top->scale) << "the top view alone would take a larger one";
}

// What a made sheet shows keeps the boxes it would measure now, in the
// views as on the sheet, whether the views were zoomed to extents after
// they were made or flattened: picking and fitting rely on them.
TEST_F(DrawingWizardTest, WhatTheSheetShowsKeepsTheBoxesItMeasuresNow)
{
    const struct {
        const char* name;
        short assoc, zoom;
    } cases[] = {{"associative", 1, 0},
                 {"associative, zoomed to extents", 1, 1},
                 {"flattened", 0, 0},
                 {"flattened, zoomed to extents", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list.FreeList(1);
        drawing_testing::DrawingUndoScope scope;
        LayerClass fresh;
        layerlist = &fresh;
        fresh.AddDefaultPreset();
        rtiMgr.PushRuntimeFlavor(c.assoc != 0 ? static_cast<const qozRTInfo&>(rtiKestro) : rtiKestro_Core);
        EntData* last = nullptr;
        for (const Pt3D& end : {Pt3D(100, 0, 0), Pt3D(0, 30, 0), Pt3D(0, 0, 20)}) {
            auto* l = new LineClass(Pt3D(0, 0, 0), end);
            l->m_flags.selected = 1;
            list.Insert(l);
            last = l;
        }
        standardFrame(100, 600, 300, 400);
        AuxViewClass* iso = standardFrame(400, 600, 430, 570);
        iso->view->MakeView(Pt3D(100, -100, 100), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        WizClass wiz = wireframeWizard();
        wiz.zoomExtents = c.zoom;
        short total = 0;
        const short made = CreateDrawing(last, &wiz, &total);
        rtiMgr.PopRuntimeFlavor();
        ASSERT_EQ(made, 1);
        long measured = 0;
        for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            if (!e->CheckFlags() || e->Extents() == nullptr) continue;
            const EntExtents kept = *e->Extents();
            e->CalcExtents(17);
            const EntExtents& now = *e->Extents();
            for (const auto& [a, b] :
                 {std::pair{kept.modelMin, now.modelMin}, std::pair{kept.modelMax, now.modelMax},
                  std::pair{kept.viewMin, now.viewMin}, std::pair{kept.viewMax, now.viewMax}}) {
                EXPECT_NEAR(a.x, b.x, 1e-9) << e->m_flags.type << " in view " << e->m_flags.owningViewId;
                EXPECT_NEAR(a.y, b.y, 1e-9) << e->m_flags.type << " in view " << e->m_flags.owningViewId;
                EXPECT_NEAR(a.z, b.z, 1e-9) << e->m_flags.type << " in view " << e->m_flags.owningViewId;
            }
            ++measured;
        }
        EXPECT_GE(measured, 5) << "the views' lines or their flattened copies";
        list.FreeList(1);
        layerlist = &layers;
    }
}

}  // namespace

namespace {

using test_bodies::ReferenceLines;
using test_bodies::ViewPoint;

// On a line of the reference: closer than its chords stray from its curves.
constexpr double kOn = 0.01;

// A view's curves on the view plane of the reference, in chords of about a
// tenth of a unit, visible and hidden apart (by the hidden line style), and
// every chord end in the sheet window's pixels.
struct ViewLines {
    std::vector<ReferenceLines::Segment> visible, hidden;
    std::vector<std::pair<double, double>> window;
};

ViewLines linesOf(AuxViewClass* v, const std::vector<EntData*>& content, const ReferenceLines& ref)
{
    ViewLines out;
    for (EntData* e : content) {
        auto* c = dynamic_cast<CurveClass*>(e);
        if (c == nullptr || e->m_flags.deleted != 0) continue;
        const int n = std::max(2, static_cast<int>(std::ceil(c->GetCurveLength(0, 1) / 0.1)) + 1);
        auto& into = e->m_flags.pen.GetLineStyle() == LFM_Hidden_ID ? out.hidden : out.visible;
        ViewPoint last;
        for (int i = 0; i < n; ++i) {
            Pt3D p;
            if (!c->CalcOnePoint(1, double(i) / (n - 1), &p, nullptr)) break;
            const ViewPoint here = ref.Project(p);
            if (i > 0) into.push_back({last, here});
            last = here;
            double x = 0, y = 0;
            v->view->ModToWin(p.x, p.y, p.z, &x, &y);
            out.window.emplace_back(x, y);
        }
    }
    return out;
}

std::string at(const ViewPoint& p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

// Where the view's lines and bare OCCT's differ, as text (empty when they
// agree). A hidden line of OCCT's exactly behind a visible one is drawn as
// the visible one; with `hiddenDrawn` false no hidden line is drawn at all.
std::string differences(const ViewLines& drawn, const ReferenceLines& ref, bool hiddenDrawn)
{
    if (ref.Visible().empty()) return "OCCT finds no visible line";
    for (const ViewPoint& p : ReferenceLines::points(ref.Visible()))
        if (ReferenceLines::Distance(drawn.visible, p) > kOn)
            return "OCCT's visible line at " + at(p) + " is not drawn visible";
    if (hiddenDrawn) {
        for (const ViewPoint& p : ReferenceLines::points(ref.Hidden()))
            if (ref.ToVisible(p) > kOn && ReferenceLines::Distance(drawn.hidden, p) > kOn)
                return "OCCT's hidden line at " + at(p) + " is not drawn hidden";
    } else if (!drawn.hidden.empty()) {
        return "a hidden line is drawn at " + at(drawn.hidden[0].a);
    }
    for (const ViewPoint& p : ReferenceLines::points(drawn.visible))
        if (ref.ToVisible(p) > kOn) return "a visible line at " + at(p) + " where OCCT has none";
    for (const ViewPoint& p : ReferenceLines::points(drawn.hidden))
        if (ref.ToHidden(p) > kOn) return "a hidden line at " + at(p) + " where OCCT has none";
    // Four chords in a row of a hidden curve on a visible line run along it
    // (a hidden outline touches the rim it ends on for a chord or two).
    int along = 0;
    for (size_t i = 0; i < drawn.hidden.size(); ++i) {
        const ReferenceLines::Segment& s = drawn.hidden[i];
        const bool follows = i > 0 && drawn.hidden[i - 1].b.x == s.a.x && drawn.hidden[i - 1].b.y == s.a.y;
        const bool on = ref.ToVisible(s.a) < kOn && ref.ToVisible(s.b) < kOn;
        along = on ? (follows ? along : 0) + 1 : 0;
        if (along == 4) return "a hidden line drawn over the visible one at " + at(s.b);
    }
    return "";
}

// The model x of every hidden curve of a view that runs straight along z,
// to a thousandth, once each.
std::set<long> hiddenVerticalsAt(const std::vector<EntData*>& content)
{
    std::set<long> xs;
    for (EntData* e : content) {
        auto* c = dynamic_cast<CurveClass*>(e);
        Pt3D a, b;
        if (c == nullptr || e->m_flags.deleted != 0 || e->m_flags.pen.GetLineStyle() != LFM_Hidden_ID ||
            !c->CalcOnePoint(1, 0, &a, nullptr) || !c->CalcOnePoint(1, 1, &b, nullptr))
            continue;
        if (std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.z - b.z) > 1e-6) xs.insert(std::lround(a.x * 1000));
    }
    return xs;
}

struct Look {
    const char* name;
    Pt3D eye, up;
};

struct SheetCase {
    const char* name;
    BODY* (*body)();
    Pt3D target;
    std::vector<Look> looks;
    short zoomExtents;
    // Refined in the background, and measured again once the part has moved
    // and every view has regenerated.
    bool regenerated;
    // The model x of the hidden lines straight along z in the first view.
    std::set<long> hiddenAt;
};

}  // namespace

// Sheets of the drawing wizard with its dialog's default modes (precise
// hidden lines 7 for the line pass, shade mode 5 for the shaded pass) and
// every class of edge in its default pen, each view measured against bare
// OCCT hidden lines of the same body from the same direction: the view's
// curves are OCCT's visible and hidden lines, a hidden line exactly behind
// a visible one drawn as the visible one, after the sheet is made and after
// the views regenerate for a moved part; the shaded display draws the visible ones and
// leaves the hidden ones hidden; the lines lie inside the view's frame and
// are centred in it, an isometric view's too; with zoom to extents every
// view takes the one scale at which the fullest view's lines fill its frame
// as far as the wizard leaves them (85 in a hundred).
TEST_F(DrawingWizardTest, TheSheetsViewsDrawWhatBareOcctFinds)
{
    const Pt3D bracketAt(30, 20, 5), boxAt(20, 10, 5);
    const Look front{"front", {0, -100, 0}, {0, 0, 1}}, top{"top", {0, 0, 100}, {0, 1, 0}},
        right{"right", {100, 0, 0}, {0, 0, 1}}, iso{"isometric", {100, -100, 100}, {0, 0, 1}};
    const SheetCase cases[] = {
        {"the bracket's inner corner and hole stay hidden after a regeneration", test_bodies::lBracket, bracketAt,
         {front, top, iso}, 0, true, {}},
        {"the drilled box's hole shows hidden at x = 16 and x = 24", test_bodies::drilledBox, boxAt, {front}, 0, false,
         {16000, 24000}},
        {"shade mode 5 leaves the hidden edges hidden", test_bodies::drilledBox, boxAt, {front, iso}, 0, false, {}},
        {"a hidden edge behind a visible one is drawn visible", test_bodies::lBracket, bracketAt, {right}, 0, false, {}},
        {"the isometric view fits its frame", test_bodies::lBracket, bracketAt, {iso}, 1, false, {}},
        {"zoom to extents gives the sheet one scale", test_bodies::lBracket, bracketAt, {front, top, right, iso}, 1,
         false, {}},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        list.FreeList(1);
        AUXVIEW_SetBackgroundRefinement(c.regenerated);
        auto* part = new SolidClass();
        GEI_AssignBody(part, c.body(), 0);
        BODY* body = static_cast<BODY*>(GEI_GetEntity(part));
        part->m_flags.selected = 1;
        list.Insert(part);
        std::vector<AuxViewClass*> views;
        for (size_t k = 0; k < c.looks.size(); ++k) {
            // Two by two on the sheet, 400 square.
            const double left = 50 + 500 * static_cast<double>(k % 2), top = 950 - 500 * static_cast<double>(k / 2);
            AuxViewClass* v = standardFrame(left, top, left + 400, top - 400);
            v->view->MakeView(c.target + c.looks[k].eye, c.target, c.looks[k].up);
            views.push_back(v);
        }
        WizClass wiz = layoutWizard(5);
        wiz.zoomExtents = c.zoomExtents;
        ASSERT_EQ(createDrawing(part, wiz), 1);
        EXPECT_EQ(AUXVIEW_FinishRefinements(), 0);
        for (int pass = 0; pass < (c.regenerated ? 2 : 1); ++pass) {
            SCOPED_TRACE(pass == 0 ? "as the sheet is made" : "regenerated after a move");
            if (pass == 1) {
                Matrix4 m;
                m.m[3][0] = 5;
                part->Modify(2, m, nullptr);
                for (AuxViewClass* v : views) {
                    ASSERT_EQ(v->Regen(1), 1);
                    EXPECT_EQ(AUXVIEW_FinishRefinements(), 0);
                }
                body = static_cast<BODY*>(GEI_GetEntity(part));
            }
            double fullest = 0;
            for (size_t k = 0; k < views.size(); ++k) {
                SCOPED_TRACE(c.looks[k].name);
                AuxViewClass* v = views[k];
                ASSERT_EQ(v->m_flags.deleted, 0);
                EXPECT_FALSE(AUXVIEW_IsApproximate(v));
                EXPECT_EQ(v->shadeMode, 5);
                // The frame in the window, as drawing the view sets it.
                AUXVIEW_UpdateWindowFrame(v);
                const ReferenceLines ref(body, c.target + c.looks[k].eye, c.target);
                qozList children;
                v->GetChildren(LINK_AUXVIEW_CHILD, &children);
                std::vector<EntData*> content;
                for (long i = 0; i < children.Count(); ++i) content.push_back(LINK_ListEntity(&children, i));
                const ViewLines drawn = linesOf(v, content, ref);
                EXPECT_EQ(differences(drawn, ref, true), "") << "the line pass";
                EXPECT_EQ(differences(linesOf(v, AUXVIEW_ShadedContent(v, false), ref), ref, false), "")
                    << "the shaded display";
                if (k == 0 && !c.hiddenAt.empty()) {
                    EXPECT_EQ(hiddenVerticalsAt(content), c.hiddenAt);
                }
                if (pass != 0) continue;
                // Inside the frame and centred in it, and how much of it the lines fill.
                const ViewData& d = v->view->data;
                double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
                for (const auto& [x, y] : drawn.window) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
                EXPECT_GE(x0, d.sMinX - 0.5);
                EXPECT_LE(x1, d.sMaxX + 0.5);
                EXPECT_GE(y0, d.sMinY - 0.5);
                EXPECT_LE(y1, d.sMaxY + 0.5);
                EXPECT_NEAR((x0 + x1) / 2, (d.sMinX + d.sMaxX) / 2.0, 1.0) << "centred across";
                EXPECT_NEAR((y0 + y1) / 2, (d.sMinY + d.sMaxY) / 2.0, 1.0) << "centred up and down";
                fullest = std::max({fullest, (x1 - x0) / (d.sMaxX - d.sMinX), (y1 - y0) / (d.sMaxY - d.sMinY)});
                if (c.zoomExtents != 0) {
                    EXPECT_DOUBLE_EQ(v->scale, views[0]->scale) << "one scale for the sheet";
                }
            }
            if (pass == 0 && c.zoomExtents != 0) {
                EXPECT_NEAR(fullest, 0.85, 0.01) << "the fullest view fills its frame";
            }
        }
    }
}

// A part whose history container carries a material, laid out by the
// wizard with shaded views: each view's copy of the part is the view's own
// with its own material, the document keeps the part's one container with
// its one set of render properties, and nothing waits for a regeneration.
TEST_F(DrawingWizardTest, APartWithAMaterialLaidOutKeepsOneContainerAndLeavesNothingDue)
{
    const EntHooks entities = ENT_Hooks();
    const auto kernelUp = KERNEL_EntityUpcalls();
    const auto fields = KERNEL_FeatureFields();
    const auto render = RND_Hooks();
    SOLIDS_InstallHooks();
    RENDER_InstallHooks();
    ENT_Hooks().copyRenderProps = [](EntData* from, EntData* to) { RENU_CopyRenderProps(from, to, 0); };
    rtiMgr.PushRuntimeFlavor(rtiKestro);
    const Pt3D at(30, 20, 5);
    auto* part = new SolidClass();
    GEI_AssignBody(part, test_bodies::lBracket(), 0);
    part->m_flags.selected = 1;
    list.Insert(part);
    EntData* container = SOLIDU_GetHistoryContainer(part, 1);
    ASSERT_NE(container, nullptr);
    qozRenderMaterial green("");
    green.SetUseEntityColor(0);
    ASSERT_EQ(RENU_SetEntMaterial(container, green, nullptr), 1);
    const Pt3D eyes[] = {{0, -100, 0}, {0, 0, 100}, {100, 0, 0}, {100, -100, 100}};
    std::vector<AuxViewClass*> views;
    for (size_t k = 0; k < 4; ++k) {
        const double left = 50 + 500 * static_cast<double>(k % 2), top = 950 - 500 * static_cast<double>(k / 2);
        AuxViewClass* v = standardFrame(left, top, left + 400, top - 400);
        v->view->MakeView(at + eyes[k], at, k == 1 ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1));
        views.push_back(v);
    }
    WizClass wiz;
    wiz.method = 7, wiz.lineMode = 7, wiz.shadedMode = 5;
    for (int32_t& style : wiz.penStyles) style = 1;
    wiz.confirmed = 1;
    short total = 0;
    ASSERT_EQ(CreateDrawing(part, &wiz, &total), 1);
    EXPECT_EQ(AUXVIEW_FinishRefinements(), 0);
    for (AuxViewClass* v : views) {
        ASSERT_EQ(v->m_flags.deleted, 0);
        // The shaded pass, as drawing the sheet asks for it.
        ASSERT_EQ(v->Regen(1), 1);
    }
    int containers = 0, partProps = 0, viewProps = 0, viewCopies = 0;
    for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next()) {
        const EntData* e = el->Data();
        if (e->m_flags.deleted != 0) continue;
        if (e->m_flags.type == ENT_SOLID && e->m_flags.subType == 53) ++containers;
        if (e->m_flags.type == ENT_SOLID && e->m_flags.owningViewId != 0) ++viewCopies;
        if (e->m_flags.type == ENT_RENDER_PROPS) ++(e->m_flags.owningViewId != 0 ? viewProps : partProps);
    }
    EXPECT_EQ(containers, 1);
    EXPECT_EQ(partProps, 1);
    EXPECT_EQ(viewProps, viewCopies) << "each view's copy with its own material";
    EXPECT_EQ(LINK_UpdateNeeded(nullptr), 0) << "nothing waits for a regeneration";
    rtiMgr.PopRuntimeFlavor();
    RND_Hooks() = render;
    KERNEL_FeatureFields() = fields;
    KERNEL_EntityUpcalls() = kernelUp;
    ENT_Hooks() = entities;
}

// The sides of the drilled box's hole, hidden behind its front face, seen
// from the front and from the side with the wizard's default styles
// (visible and tangent edges thick, hidden and hole edges in the default
// pen, no outlines) and with hidden and hole edges in Green Dashed: each
// side is drawn in the style's line pattern, although a hole's sides
// are outlines of its face rather than edges.
TEST_F(DrawingWizardTest, AHolesHiddenSidesAreDrawnInTheHiddenStyleWhateverStyleIsChosen)
{
    AUXVIEW_SetBackgroundRefinement(false);
    struct Styles {
        Styles() { InitStyleManager(); }
        ~Styles() { CleanUpStyleManager(); }
    } styles;
    ASSERT_NE(StyleManager, nullptr);
    const int32_t thick = StyleManager->GetStyleId(ISTR_Text(4782).c_str());
    const int32_t greenDashed = StyleManager->GetStyleId(ISTR_Text(4785).c_str());
    ASSERT_GT(thick, 0);
    ASSERT_GT(greenDashed, 0);
    const short dashed = StyleManager->GetStyle(static_cast<unsigned char>(greenDashed))->pattern;
    const struct {
        const char* name;
        int32_t styles[5];
        short pattern;
    } cases[] = {{"the wizard's defaults", {thick, 1, 1, thick, 0}, LFM_Hidden_ID},
                 {"Green Dashed", {thick, greenDashed, greenDashed, thick, 0}, dashed}};
    // The box from (0, 0, 0) to (40, 20, 10), its hole of 8 through along
    // z at (20, 10): from the front its sides run up at x = 16 and 24, from
    // the right at y = 6 and 14.
    const struct {
        const char* name;
        Pt3D eye;
        bool alongX;
    } looks[] = {{"front", Pt3D(20, -100, 5), true}, {"right", Pt3D(140, 10, 5), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.pattern, 0);
        list.FreeList(1);
        auto* part = new SolidClass();
        GEI_AssignBody(part, test_bodies::drilledBox(), 0);
        part->m_flags.selected = 1;
        list.Insert(part);
        std::vector<AuxViewClass*> views;
        for (size_t k = 0; k < std::size(looks); ++k) {
            AuxViewClass* v = standardFrame(50 + 500 * double(k), 950, 450 + 500 * double(k), 550);
            v->view->MakeView(looks[k].eye, Pt3D(20, 10, 5), Pt3D(0, 0, 1));
            views.push_back(v);
        }
        WizClass wiz = layoutWizard(5);
        for (int i = 0; i < 5; ++i) wiz.penStyles[i] = c.styles[i];
        ASSERT_EQ(createDrawing(part, wiz), 1);
        for (size_t k = 0; k < views.size(); ++k) {
            SCOPED_TRACE(looks[k].name);
            qozList children;
            views[k]->GetChildren(LINK_AUXVIEW_CHILD, &children);
            std::set<long> sides;  // by x or y in thousandths, in the pattern
            long solid = 0;
            for (long i = 0; i < children.Count(); ++i) {
                auto* curve = dynamic_cast<CurveClass*>(LINK_ListEntity(&children, i));
                Pt3D a, b;
                if (curve == nullptr || curve->m_flags.deleted != 0 || !curve->CalcOnePoint(1, 0, &a, nullptr) ||
                    !curve->CalcOnePoint(1, 1, &b, nullptr) || std::fabs(a.z - b.z) < 1e-6)
                    continue;
                const double at = looks[k].alongX ? a.x : a.y, to = looks[k].alongX ? b.x : b.y;
                if (std::fabs(at - to) > 1e-6) continue;
                const long key = std::lround(at * 1000);
                if (curve->m_flags.pen.GetLineStyle() == c.pattern) sides.insert(key);
                else if (curve->m_flags.pen.GetLineStyle() == 0) ++solid;
            }
            const std::set<long> expected =
                looks[k].alongX ? std::set<long>{16000, 24000} : std::set<long>{6000, 14000};
            EXPECT_EQ(sides, expected) << "the hole's hidden sides";
            EXPECT_GE(solid, 2) << "the box's ends, drawn solid";
        }
    }
}

// A front view of a box 50 long laid out on a sheet, at a scale of its own:
// on the sheet, without the view being opened, a pointer near a corner of
// the box as the view draws it snaps to that corner's place on the sheet,
// exactly where the view draws it, so that a dimension between the two
// lower corners measures the 50 at the view's scale; away from the view's
// frame nothing of it is offered.
TEST_F(DrawingWizardTest, OnTheSheetAViewsCornersSnapWhereTheViewDrawsThem)
{
    AUXVIEW_SetBackgroundRefinement(false);
    auto* part = new SolidClass();
    GEI_AssignBody(part, test_bodies::box(50, 20, 10), 0);
    part->m_flags.selected = 1;
    list.Insert(part);
    AuxViewClass* front = standardFrame(100, 700, 500, 300);
    front->view->MakeView(Pt3D(25, -100, 5), Pt3D(25, 10, 5), Pt3D(0, 0, 1));
    WizClass wiz = layoutWizard(0);
    wiz.scale = 2.5;
    ASSERT_EQ(createDrawing(part, wiz), 1);
    ASSERT_EQ(front->m_flags.deleted, 0);
    AUXVIEW_UpdateWindowFrame(front);
    unsigned char mask[SNAP_OPTION_COUNT];
    std::fill(std::begin(mask), std::end(mask), static_cast<unsigned char>(1));
    std::vector<Pt3D> snapped;
    for (const Pt3D& corner : {Pt3D(0, 0, 0), Pt3D(50, 0, 0)}) {
        double wx = 0, wy = 0;
        front->view->ModToWin(corner.x, corner.y, corner.z, &wx, &wy);
        Pt3D at;
        short kind = 0;
        ASSERT_EQ(AUXVIEW_SheetSnapPoint(short(std::lround(wx) + 3), short(std::lround(wy) - 2), 12, mask, &at, &kind), 1)
            << "nothing offered near the corner at " << wx << ", " << wy;
        EXPECT_EQ(kind, SK_EndPoint);
        double sx = 0, sy = 0;
        curDrawView->ModToWin(at, &sx, &sy);
        EXPECT_NEAR(sx, wx, 1e-6) << "where the view draws the corner";
        EXPECT_NEAR(sy, wy, 1e-6);
        snapped.push_back(at);
    }
    EXPECT_NEAR((snapped[0] - snapped[1]).length(), 50 * front->scale, 1e-9) << "the edge at the view's scale";
    Pt3D at;
    short kind = 0;
    EXPECT_EQ(AUXVIEW_SheetSnapPoint(20, 20, 12, mask, &at, &kind), 0) << "outside every frame";
    mask[SK_EndPoint] = 0;
    double wx = 0, wy = 0;
    front->view->ModToWin(0, 0, 0, &wx, &wy);
    if (AUXVIEW_SheetSnapPoint(short(std::lround(wx)), short(std::lround(wy)), 12, mask, &at, &kind) == 1) {
        EXPECT_NE(kind, SK_EndPoint) << "a kind the mask leaves out";
    }
    // The snap caches the search gave the view's lines are the snap
    // module's to free, whose hooks this fixture leaves out.
    qozList children;
    front->GetChildren(LINK_AUXVIEW_CHILD, &children);
    for (long i = 0; i < children.Count(); ++i)
        if (auto* e = static_cast<EntData*>(children.Data(i)); e != nullptr && e->m_snapData != nullptr) {
            SC_FreeSCData(static_cast<SCObjectData*>(e->m_snapData));
            e->m_snapData = nullptr;
        }
}

// A layout's isometric view whose frame is smaller than the part shows at
// the sheet's scale: the wizard fits the frame to what the view shows, so
// that no line of it is cut; a front view that fits keeps its frame.
TEST_F(DrawingWizardTest, AnIsometricViewWiderThanItsFrameTakesAFrameFittedToItsLines)
{
    AUXVIEW_SetBackgroundRefinement(false);
    const Pt3D target(30, 20, 5);
    auto* part = new SolidClass();
    GEI_AssignBody(part, test_bodies::lBracket(), 0);
    BODY* body = static_cast<BODY*>(GEI_GetEntity(part));
    part->m_flags.selected = 1;
    list.Insert(part);
    // The isometric lines are some 50 across and 55 high.
    AuxViewClass* iso = standardFrame(100, 900, 130, 870);
    iso->view->MakeView(target + Pt3D(100, -100, 100), target, Pt3D(0, 0, 1));
    AuxViewClass* front = standardFrame(300, 900, 500, 700);
    front->view->MakeView(target + Pt3D(0, -100, 0), target, Pt3D(0, 0, 1));
    WizClass wiz = layoutWizard(0);
    ASSERT_EQ(createDrawing(part, wiz), 1);
    const struct {
        const char* name;
        AuxViewClass* view;
        Pt3D eye;
    } views[] = {{"isometric", iso, Pt3D(100, -100, 100)}, {"front", front, Pt3D(0, -100, 0)}};
    for (const auto& c : views) {
        SCOPED_TRACE(c.name);
        AUXVIEW_UpdateWindowFrame(c.view);
        qozList children;
        c.view->GetChildren(LINK_AUXVIEW_CHILD, &children);
        std::vector<EntData*> content;
        for (long i = 0; i < children.Count(); ++i) content.push_back(LINK_ListEntity(&children, i));
        const ReferenceLines ref(body, target + c.eye, target);
        const ViewLines drawn = linesOf(c.view, content, ref);
        ASSERT_FALSE(drawn.window.empty());
        const ViewData& d = c.view->view->data;
        double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
        for (const auto& [x, y] : drawn.window) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        EXPECT_GE(x0, d.sMinX - 0.5) << "cut on the left";
        EXPECT_LE(x1, d.sMaxX + 0.5) << "cut on the right";
        EXPECT_GE(y0, d.sMinY - 0.5) << "cut at the top";
        EXPECT_LE(y1, d.sMaxY + 0.5) << "cut at the bottom";
        EXPECT_DOUBLE_EQ(c.view->scale, 1.0) << "the sheet's scale stays";
    }
    EXPECT_EQ(front->view->data.sMaxX - front->view->data.sMinX, 200) << "the front view's frame stays";
}

namespace {
std::vector<std::string> gKernelAlertTexts;
const AuxViewClass* gViewOfOneError = nullptr;
} // namespace

// Kernel errors met while the wizard draws its views' hidden lines, one in
// one view and ten in the other (one an edge, as a large part meets
// them): each view says so once in the shipped strings file's words, naming
// itself, with the first error's text and, of more than one, their number.
TEST_F(DrawingWizardTest, KernelErrorsInAViewsHiddenLinesAreSaidOnceAViewNamingIt)
{
    drawing_testing::DrawingUndoScope scope;
    gKernelAlertTexts.clear();
    const auto savedAlert = KERNEL_Upcalls().alert;
    KERNEL_Upcalls().alert = [](short, const char* text, const char*) -> short {
        gKernelAlertTexts.push_back(text != nullptr ? text : "");
        return 1;
    };
    GEI_SetShowErrorDialog(1);
    struct FailingEdges {
        DrawWizardCalls saved = DRAWWIZ_Calls();
        FailingEdges()
        {
            DRAWWIZ_Calls().regenView = [](AuxViewClass* v, short, AuxViewGivenContent*) {
                for (int edge = 0; edge < (v == gViewOfOneError ? 1 : 10); ++edge)
                    ReportError(outcome{KERR_EXCEPTION, "Standard_ConstructionError"}, nullptr, nullptr);
                return short(1);
            };
            DRAWWIZ_Calls().showStatus = [](const char*, long, long) {};
            DRAWWIZ_Calls().clearStatus = [] {};
        }
        ~FailingEdges() { DRAWWIZ_Calls() = saved; }
    } failing;
    layers.AddDefaultPreset();
    LineClass* model = line(true);
    std::vector<AuxViewClass*> views;
    for (const Pt3D& eye : {Pt3D(0, 0, 100), Pt3D(100, 100, 100)}) {
        AuxViewClass* v = frame(100 + 200 * static_cast<short>(views.size()), 600, 280 + 200 * static_cast<short>(views.size()), 200);
        v->view->MakeView(eye, Pt3D(0, 0, 0), eye.x == 0 ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1));
        views.push_back(v);
    }
    gViewOfOneError = views[0];
    WizClass wiz;
    wiz.lineMode = 0;
    ASSERT_EQ(DRAWWIZ_MakeSheet(wiz, model), 1);
    KERNEL_Upcalls().alert = savedAlert;
    gViewOfOneError = nullptr;
    ASSERT_EQ(gKernelAlertTexts.size(), views.size()) << "one alert a view";
    const std::string first = std::string(find_err_mess(KERR_EXCEPTION)) + ": Standard_ConstructionError";
    for (size_t k = 0; k < views.size(); ++k) {
        char name[256] = {};
        views[k]->GetName(name, sizeof name);
        ASSERT_NE(name[0], 0);
        // "The hidden lines of view %s met a kernel error: %s", and "... met
        // %ld kernel errors; the first: %s".
        const std::string format = ISTR_Text(k == 0 ? 6532 : 6533);
        ASSERT_NE(format.find("%s"), std::string::npos) << "the shipped text of string " << (k == 0 ? 6532 : 6533);
        char expected[1000] = {};
        if (k == 0) std::snprintf(expected, sizeof expected, format.c_str(), name, first.c_str());
        else std::snprintf(expected, sizeof expected, format.c_str(), name, 10L, first.c_str());
        EXPECT_EQ(std::count(gKernelAlertTexts.begin(), gKernelAlertTexts.end(), std::string(expected)), 1)
            << "view " << name << ": " << expected;
    }
}
