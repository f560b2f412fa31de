// The services the dimension tools share: the QuickBar of the default text
// and tolerances, the links of a new dimension to what it measures, the
// drag test of a dimension's text and the ids of definition points.
#include "tools/dimensions/dimension_tool_services.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <type_traits>

#include "dimensions/dimension.h"
#include "dimensions/dimension_layer.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "entities/solids/solid.h"
#include "base/math/math_upcalls.h"
#include "display/view.h"
#include "input/snap_engine.h"
#include "tools/dimensions/radial_dimension_tools.h"
#include "base/math/vector_geometry.h"
#include "display/entity_facets.h"
#include "display/shaded_display.h"
#include "display/surface_analysis.h"
#include "entities/core/entity_hooks.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid_install.h"
#include "input/select_tools.h"
#include "input/snap_points.h"
#include "kernel/kernel.h"
#include "tools/context/context_menus.h"
#include "dimension_tools_fixture.h"

namespace {

using DimensionServicesTest = DimensionToolsTest;

// Row 0 holds the text, row 1 the upper and row 2 the lower tolerance, the order in which
// QBDimension reads them.
char fields[3][255];

// All three rows are written on each call, so nothing typed earlier is left over. A longer
// argument is cut to 254 characters and its terminator instead of running into the next row.
void setFields(const char* text, const char* upper, const char* lower)
{
    std::snprintf(fields[0], 255, "%s", text);
    std::snprintf(fields[1], 255, "%s", upper);
    std::snprintf(fields[2], 255, "%s", lower);
}

TEST_F(DimensionServicesTest, ATolerancesFieldThatDoesNotReadKeepsTheValueItHad)
{
    // The two starting values differ from each other and from the typed ones, so a kept value can
    // be told from a written one: upper stays 0.1, lower goes from 0.2 to 0.05.
    gDimenData.tolUpper = 0.1;
    gDimenData.tolLower = 0.2;
    QBLoadDimension(0);
    setFields("## mm", "abc", "0.05");
    QBDimension(fields, nullptr, 0, 1);
    EXPECT_STREQ(gDimenStr, "## mm");
    EXPECT_DOUBLE_EQ(gDimenData.tolUpper, 0.1) << "the unreadable field keeps its value";
    EXPECT_DOUBLE_EQ(gDimenData.tolLower, 0.05);
    EXPECT_EQ(undoCommands(), 0) << "only the defaults changed";
    DIMEN_CopyDefault(gDimenStr, "#");
}

TEST_F(DimensionServicesTest, TheQuickBarsTextGoesToTheDefaultOfItsKind)
{
    // The last row's 77 is none of the named kinds and ends in gDimenStr, just as 0 does.
    const struct {
        short which;
        char* text;
    } rows[] = {{DIMTOOLS_TextRadius, gRadDimStr}, {DIMTOOLS_TextDiameter, gDiaDimStr}, {DIMTOOLS_TextAngle, gAngDimStr},
                {0, gDimenStr}, {77, gDimenStr}};
    for (const auto& r : rows) {
        // QBDimension gets the same arguments in each row, so the kind that picks the target text
        // is the one remembered from this call.
        QBLoadDimension(r.which);
        setFields("typed", "0", "0");
        QBDimension(fields, nullptr, 0, 1);
        EXPECT_STREQ(r.text, "typed") << r.which;
    }
    // The loop has overwritten four global default texts, which get their start-up values again
    // here.
    startUpDefaults();
}

TEST_F(DimensionServicesTest, EditingTheQuickBarsDimensionIsOneUndoCommand)
{
    // release() is needed because the list takes the dimension below; without it the temporary
    // owner would delete the dimension at the end of this statement.
    auto* d = linear(DIMKIND_Horizontal, Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 1, 0)).release();
    d->Regen();
    thelist->Insert(d);
    QBLoadDimension(0);
    // QBDimension is handed a null pointer below, so it reaches the dimension only through what
    // the QuickBar holds. This must come before that call.
    onQuickBar(d);
    const double upperBefore = d->TolUpper();
    setFields("<>", "0.25", "0.125");
    // The last argument is 0 here, and the dimension on the QuickBar changes; the tests that pass
    // 1 change the defaults.
    QBDimension(fields, nullptr, 0, 0);
    EXPECT_EQ(undoCommands(), 1) << "the change can be undone and marks the document changed";
    EXPECT_EQ(topUndoName(), ISTR_Text(6347));
    EXPECT_DOUBLE_EQ(d->TolUpper(), 0.25);
    EXPECT_DOUBLE_EQ(d->TolLower(), 0.125);
    UNDO_UndoCmd(1);
    EXPECT_DOUBLE_EQ(d->TolUpper(), upperBefore) << "undone";
    startUpDefaults();
}

TEST_F(DimensionServicesTest, AFirstPickWithoutAnEntityLinksNothing)
{
    auto line = std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(5, 0, 0));
    auto d = linear(DIMKIND_Horizontal, Pt3D(0, 0, 0), Pt3D(5, 0, 0), Pt3D(2, 1, 0));
    // Only the curve is set; the entity stays as DIMTOOLS_ClearSnaps left it in SetUp.
    gSnapCurve1 = line.get();
    AddHVPLink(d.get(), kLinkDimensionMeasured);
    EXPECT_EQ(LINK_CountLinks(d.get()), 0) << "no parent, no link";
    EXPECT_EQ(gSnapCurve1, nullptr) << "the snaps are used up";
    // Both have to be set anew, because the call above cleared the snapped curve although it made
    // no link.
    gSnapEnt1 = gSnapCurve1 = line.get();
    AddHVPLink(d.get(), kLinkDimensionMeasured);
    EntData* parent = nullptr;
    EXPECT_TRUE(LINK_GetPLink(d->Links(), kLinkDimensionMeasured, 1, &parent));
    EXPECT_EQ(parent, line.get());
    EXPECT_EQ(d->pointId1, -1);
    EXPECT_EQ(d->pointId2, -3);
    // The link goes while both ends still exist, since the line and the dimension are each
    // destroyed at the end of the test.
    LINK_RemoveLinks(d.get(), 0, 0);
}

TEST_F(DimensionServicesTest, TwoPickedCurvesAreBothParents)
{
    auto a = std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(0, 5, 0));
    auto b = std::make_unique<LineClass>(Pt3D(4, 0, 0), Pt3D(4, 5, 0));
    auto d = linear(DIMKIND_Linear, Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 1, 0));
    gSnapEnt1 = gSnapCurve1 = a.get();
    gSnapEnt2 = gSnapCurve2 = b.get();
    gSnapPt1 = Pt3D(0, 0, 0);
    gSnapPt2 = Pt3D(4, 5, 0);
    AddHVPLink(d.get(), kLinkDimensionMeasured);
    // parentsOf asks for the first, second and further parents until one is missing, so 2 also
    // means that there is no third.
    EXPECT_EQ(parentsOf(d.get(), kLinkDimensionMeasured), 2);
    EXPECT_EQ(d->parentId1, 0) << "no solid edges";
    LINK_RemoveLinks(d.get(), 0, 0);
}

TEST_F(DimensionServicesTest, ADimensionOnALooseEdgeCopyHasNoLinks)
{
    auto circle = std::make_unique<CircleClass>(Pt3D(0, 0, 0), 2.0);
    // The edge id is all that differs between the two calls: with 17 the new dimension has no
    // link, with 0 it has one to the circle.
    circle->SetEdgeId(17);
    thelist->Insert(circle.get());
    Pt3D at(2, 0, 0);
    DimenClass* d = DIMTOOLS_CreateRadial(circle.get(), at, 92, 461);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(LINK_CountLinks(d), 0) << "the edge's copy is no drawing view's";
    circle->SetEdgeId(0);
    DimenClass* kept = DIMTOOLS_CreateRadial(circle.get(), at, 92, 461);
    EXPECT_EQ(parentsOf(kept, kLinkDimension), 1) << "a plain circle keeps its dimension";
    // The circle belongs to the unique_ptr, so the list has to let go of it before the test ends,
    // or it would keep a pointer to a destroyed entity.
    thelist->Remove(circle.get());
    LINK_RemoveLinks(kept, 0, 0);
}

TEST_F(DimensionServicesTest, ThePointIdIsTheFirstDefinitionPointAtThePlace)
{
    auto line = std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(5, 0, 0));
    EXPECT_EQ(GetId(line.get(), Pt3D(5, 0, 0)), 1);
    // The place is 0.00005 from the line's end, half the tolerance. The next one, (2, 0, 0), lies
    // on the line but at neither end, which is not enough to get an id.
    EXPECT_EQ(GetId(line.get(), Pt3D(5.00005, 0, 0)), 1) << "within 1e-4";
    EXPECT_EQ(GetId(line.get(), Pt3D(2, 0, 0)), 0) << "none there";
    EXPECT_EQ(GetId(nullptr, Pt3D()), 0);
}

TEST_F(DimensionServicesTest, ATextDragHoldsOnlyWhileTheCursorIsOnTheCornerPolygon)
{
    auto d = linear(DIMKIND_Horizontal, Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 1, 0));
    // A rectangle from x = 1 to 3 and y = 1 to 2; the fifth corner repeats the first to close it
    // and is part of the count. The cursor at x = 3.2 is 0.2 past its right side.
    const Pt3D corners[5] = {Pt3D(1, 1, 0), Pt3D(3, 1, 0), Pt3D(3, 2, 0), Pt3D(1, 2, 0), Pt3D(1, 1, 0)};
    EXPECT_TRUE(DIMTOOLS_OnDimension(Pt3D(2, 1.5, 0), d.get(), corners, 5));
    EXPECT_FALSE(DIMTOOLS_OnDimension(Pt3D(3.2, 1.5, 0), d.get(), corners, 5)) << "just outside ends the drag";
    EXPECT_FALSE(DIMTOOLS_OnDimension(Pt3D(2, 1.5, 0), d.get(), corners, 0)) << "no texts, no polygon";
}

TEST_F(DimensionServicesTest, ANewDimensionLandsOnTheDimensionLayerAsOneCommand)
{
    auto* d = linear(DIMKIND_Horizontal, Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 1, 0)).release();
    DIMSetDimensionLayer(d);
    // The layer is not passed in: DIMSetDimensionLayer has to arrive at the "Dimension" layer that
    // SetUp added to the layer table.
    EXPECT_EQ(d->m_flags.layerId, dimensionLayer);
    d->Regen();
    DIMTOOLS_Place(d, 463);
    EXPECT_EQ(undoCommands(), 1);
    EXPECT_EQ(topUndoName(), ISTR_Text(463));
    EXPECT_TRUE(thelist->Contains(d));
}


// A table of slots, given back as it was when this goes.
template <auto Table>
class KeptTable {
public:
    ~KeptTable() { Table() = m_saved; }

private:
    // The decay makes this a copy even though Table() returns a reference. A reference member
    // would follow the table's changes, and the destructor would assign the table to itself.
    std::decay_t<decltype(Table())> m_saved = Table();
};

// The kernel running with the curves' and solids' slots installed, as the
// program has them, and the tables they fill given back afterwards.
class BridgeRunning {
public:
    // The members below are initialised before this body runs, so they copy the tables before the
    // install calls fill them.
    BridgeRunning()
    {
        GEI_ResetACISId();
        GEI_CleanUp();
        GEI_Init();
        CURVE_InstallHooks();
        SOLIDS_InstallHooks();
    }

private:
    // A table that the install calls fill but that has no member here would stay changed for the
    // tests that follow.
    KeptTable<ENT_Hooks> m_ent;
    KeptTable<RND_FacetHooks> m_facets;
    KeptTable<KERNEL_EntityUpcalls> m_kernelUp;
    KeptTable<KERNEL_EntityMakers> m_makers;
    KeptTable<KERNEL_FeatureFields> m_fields;
    KeptTable<KERNEL_CurveReaders> m_readers;
    KeptTable<MATH_Upcalls> m_math;
    KeptTable<RND_Hooks> m_rnd;
    KeptTable<ENTSEL_ToolHooks> m_select;
    KeptTable<SNAPPTS_Hooks> m_snap;
    KeptTable<RND_AnalysisHooks> m_analysis;
    KeptTable<CTX_Hooks> m_context;
};

TEST_F(DimensionServicesTest, ASolidPickedWhereAPointEntityLiesIsThatPointAndOtherwiseItsEdge)
{
    // Declared first and so destroyed last: the installed tables stay in place until the view and
    // the snap engine below are gone.
    BridgeRunning bridge;
    // A box of 4 x 4 x 4 on the plane z = 0 with its corner at the origin,
    // through the kernel, its edges as curves.
    auto* box = new SolidClass();
    box->m_flags.SetSubType(120);
    box->data.xAxis = Pt3D(1, 0, 0), box->data.yAxis = Pt3D(0, 1, 0);
    const Pt3D bottom(2, 2, 0);
    box->AssignPts(&bottom, 1);
    box->data.values[0] = box->data.values[1] = box->data.values[2] = 4;
    ASSERT_EQ(GEI_BlockSolid(box), 1);
    box->SetEdgeFaceIds(0);
    box->CalcDisplayPts(1, 0.0);
    // A box has twelve edges. The test stops here without them, because the later rows look for
    // the picked edge among these curves.
    ASSERT_EQ(box->data.edgeCurves.Count(), 12);
    thelist->Insert(box);

    // Twenty pixels a unit, the model's x and y along the screen's.
    ViewClass view;
    view.SetWinLimits(0, 0, 400, 400);
    // x and y each span 20 units, from -5 to 15, over 400 pixels, which gives the 20 pixels a
    // unit.
    view.UpdateExtents(Pt3D(-5, -5, -1000), Pt3D(15, 15, 1000));
    ViewClass* savedView = curview;
    // The global points at a local view, as SmartCursor does at a local engine below; both are put
    // back before the locals go out of scope.
    curview = &view;
    VIEW_InstallHooks();
    SCData engine;
    SCData* savedEngine = SmartCursor;
    SmartCursor = &engine;

    // A point entity at the corner (4, 4, 4) and one in the middle of the
    // bottom edge along x.
    Pt3D corner(4, 4, 4), middle(2, 0, 0);
    PointClass* atCorner = new PointClass(corner);
    PointClass* atMiddle = new PointClass(middle);
    for (PointClass* p : {atCorner, atMiddle}) {
        thelist->Insert(p);
        p->Regen();
    }
    const struct {
        Pt3D snap;
        EntData* point;  // the point entity that stands for the pick, if any
    } rows[] = {
        {corner + Pt3D(0, 0.00005, 0), atCorner},
        {middle + Pt3D(0.00003, 0, 0), atMiddle},
        {Pt3D(3, 0, 0), nullptr},
        {corner - Pt3D(0.001, 0, 0), nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.snap.x << " " << r.snap.y << " " << r.snap.z);
        // The snap is set afresh for each row. With no snapped curve, GetSnapCurve has to find the
        // point entity or the edge from the solid and the place alone.
        engine.snapEntity = box;
        engine.snapCurve = nullptr;
        engine.snapEntity2 = nullptr;
        engine.curSnap.point = r.snap;
        EntData* ent = nullptr;
        EntData* curve = nullptr;
        Pt3D p;
        EXPECT_EQ(GetSnapCurve(&ent, &curve, &p), 1);
        if (r.point != nullptr) {
            EXPECT_EQ(ent, r.point);
            // The point entity stands for both the picked entity and its curve, so the edge checks
            // below do not apply to it.
            EXPECT_EQ(curve, r.point);
            continue;
        }
        EXPECT_EQ(ent, box) << "no point entity there: the solid stays";
        // Without a snapped curve the pick takes the box's edge through it.
        auto* edge = dynamic_cast<CurveClass*>(curve);
        ASSERT_NE(edge, nullptr);
        Pt3D foot, tangent;
        double t = 0;
        ASSERT_NE(edge->ProjectPoint(0, r.snap, &foot, &tangent, &t), 0);
        EXPECT_LT(V3Dist2Pts(foot, r.snap), 1e-4) << "an edge through the pick";
        bool ofTheBox = false;
        // Pointers are compared, so a copy of an edge with the same shape would not pass; |= keeps
        // a match once it is found.
        for (long i = 0; i < box->data.edgeCurves.Count(); ++i) ofTheBox |= box->data.edgeCurves.At(i) == curve;
        EXPECT_TRUE(ofTheBox);
    }
    engine.snapEntity = engine.snapCurve = nullptr;
    SmartCursor = savedEngine;
    curview = savedView;
    // The list must drop the box before it is deleted, or it would be left with a dangling
    // pointer.
    thelist->Remove(box);
    delete box;
}

}  // namespace
