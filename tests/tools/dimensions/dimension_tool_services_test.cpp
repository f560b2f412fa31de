// The services the dimension tools share: the QuickBar of the default text
// and tolerances, the links of a new dimension to what it measures, the
// drag test of a dimension's text and the ids of definition points.
#include "tools/dimensions/dimension_tool_services.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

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
#include "dimension_tools_fixture.h"

namespace {

using DimensionServicesTest = DimensionToolsTest;

char fields[3][255];

void setFields(const char* text, const char* upper, const char* lower)
{
    std::snprintf(fields[0], 255, "%s", text);
    std::snprintf(fields[1], 255, "%s", upper);
    std::snprintf(fields[2], 255, "%s", lower);
}

TEST_F(DimensionServicesTest, ATolerancesFieldThatDoesNotReadKeepsTheValueItHad)
{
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
    const struct {
        short which;
        char* text;
    } rows[] = {{DIMTOOLS_TextRadius, gRadDimStr}, {DIMTOOLS_TextDiameter, gDiaDimStr}, {DIMTOOLS_TextAngle, gAngDimStr},
                {0, gDimenStr}, {77, gDimenStr}};
    for (const auto& r : rows) {
        QBLoadDimension(r.which);
        setFields("typed", "0", "0");
        QBDimension(fields, nullptr, 0, 1);
        EXPECT_STREQ(r.text, "typed") << r.which;
    }
    DIMEN_InitDefaults();
}

TEST_F(DimensionServicesTest, EditingTheQuickBarsDimensionIsOneUndoCommand)
{
    auto* d = linear(DIMKIND_Horizontal, Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 1, 0)).release();
    d->Regen();
    thelist->Insert(d);
    QBLoadDimension(0);
    onQuickBar(d);
    const double upperBefore = d->TolUpper();
    setFields("<>", "0.25", "0.125");
    QBDimension(fields, nullptr, 0, 0);
    EXPECT_EQ(undoCommands(), 1) << "the change can be undone and marks the document changed";
    EXPECT_EQ(topUndoName(), ISTR_Text(6347));
    EXPECT_DOUBLE_EQ(d->TolUpper(), 0.25);
    EXPECT_DOUBLE_EQ(d->TolLower(), 0.125);
    UNDO_UndoCmd(1);
    EXPECT_DOUBLE_EQ(d->TolUpper(), upperBefore) << "undone";
    DIMEN_InitDefaults();
}

TEST_F(DimensionServicesTest, AFirstPickWithoutAnEntityLinksNothing)
{
    auto line = std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(5, 0, 0));
    auto d = linear(DIMKIND_Horizontal, Pt3D(0, 0, 0), Pt3D(5, 0, 0), Pt3D(2, 1, 0));
    gSnapCurve1 = line.get();
    AddHVPLink(d.get(), kLinkDimensionMeasured);
    EXPECT_EQ(LINK_CountLinks(d.get()), 0) << "no parent, no link";
    EXPECT_EQ(gSnapCurve1, nullptr) << "the snaps are used up";
    gSnapEnt1 = gSnapCurve1 = line.get();
    AddHVPLink(d.get(), kLinkDimensionMeasured);
    EntData* parent = nullptr;
    EXPECT_TRUE(LINK_GetPLink(d->Links(), kLinkDimensionMeasured, 1, &parent));
    EXPECT_EQ(parent, line.get());
    EXPECT_EQ(d->pointId1, -1);
    EXPECT_EQ(d->pointId2, -3);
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
    EXPECT_EQ(parentsOf(d.get(), kLinkDimensionMeasured), 2);
    EXPECT_EQ(d->parentId1, 0) << "no solid edges";
    LINK_RemoveLinks(d.get(), 0, 0);
}

TEST_F(DimensionServicesTest, ADimensionOnALooseEdgeCopyHasNoLinks)
{
    auto circle = std::make_unique<CircleClass>(Pt3D(0, 0, 0), 2.0);
    circle->SetEdgeId(17);
    thelist->Insert(circle.get());
    Pt3D at(2, 0, 0);
    DimenClass* d = DIMTOOLS_CreateRadial(circle.get(), at, 92, 461);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(LINK_CountLinks(d), 0) << "the edge's copy is no drawing view's";
    circle->SetEdgeId(0);
    DimenClass* kept = DIMTOOLS_CreateRadial(circle.get(), at, 92, 461);
    EXPECT_EQ(parentsOf(kept, kLinkDimension), 1) << "a plain circle keeps its dimension";
    thelist->Remove(circle.get());
    LINK_RemoveLinks(kept, 0, 0);
}

TEST_F(DimensionServicesTest, ThePointIdIsTheFirstDefinitionPointAtThePlace)
{
    auto line = std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(5, 0, 0));
    EXPECT_EQ(GetId(line.get(), Pt3D(5, 0, 0)), 1);
    EXPECT_EQ(GetId(line.get(), Pt3D(5.00005, 0, 0)), 1) << "within 1e-4";
    EXPECT_EQ(GetId(line.get(), Pt3D(2, 0, 0)), 0) << "none there";
    EXPECT_EQ(GetId(nullptr, Pt3D()), 0);
}

TEST_F(DimensionServicesTest, ATextDragHoldsOnlyWhileTheCursorIsOnTheCornerPolygon)
{
    auto d = linear(DIMKIND_Horizontal, Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 1, 0));
    const Pt3D corners[5] = {Pt3D(1, 1, 0), Pt3D(3, 1, 0), Pt3D(3, 2, 0), Pt3D(1, 2, 0), Pt3D(1, 1, 0)};
    EXPECT_TRUE(DIMTOOLS_OnDimension(Pt3D(2, 1.5, 0), d.get(), corners, 5));
    EXPECT_FALSE(DIMTOOLS_OnDimension(Pt3D(3.2, 1.5, 0), d.get(), corners, 5)) << "just outside ends the drag";
    EXPECT_FALSE(DIMTOOLS_OnDimension(Pt3D(2, 1.5, 0), d.get(), corners, 0)) << "no texts, no polygon";
}

TEST_F(DimensionServicesTest, ANewDimensionLandsOnTheDimensionLayerAsOneCommand)
{
    auto* d = linear(DIMKIND_Horizontal, Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 1, 0)).release();
    DIMSetDimensionLayer(d);
    EXPECT_EQ(d->m_flags.layerId, dimensionLayer);
    d->Regen();
    DIMTOOLS_Place(d, 463);
    EXPECT_EQ(undoCommands(), 1);
    EXPECT_EQ(topUndoName(), ISTR_Text(463));
    EXPECT_TRUE(thelist->Contains(d));
}


TEST_F(DimensionServicesTest, ASolidPickedWhereAPointEntityLiesIsThatPoint)
{
    // Twenty pixels a unit, the model's x and y along the screen's.
    ViewClass view;
    view.SetWinLimits(0, 0, 400, 400);
    view.UpdateExtents(Pt3D(0, 0, -1000), Pt3D(20, 20, 1000));
    ViewClass* savedView = curview;
    const MathUpcalls savedMath = MATH_Upcalls();
    curview = &view;
    VIEW_InstallHooks();
    SCData engine;
    SCData* savedEngine = SmartCursor;
    SmartCursor = &engine;

    Pt3D at(2, 3, 0);
    auto* point = new PointClass(at);
    thelist->Insert(point);
    point->Regen();
    SolidClass solid;
    LineClass edge(Pt3D(0, 3, 0), Pt3D(5, 3, 0));
    const struct {
        Pt3D snap;
        bool replaced;
    } rows[] = {{Pt3D(2, 3.00005, 0), true}, {Pt3D(2.01, 3, 0), false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.snap.x);
        engine.snapEntity = &solid;
        engine.snapCurve = &edge;
        engine.curSnap.point = r.snap;
        EntData* ent = nullptr;
        EntData* curve = nullptr;
        Pt3D p;
        EXPECT_EQ(GetSnapCurve(&ent, &curve, &p), 1);
        EXPECT_EQ(ent, r.replaced ? static_cast<EntData*>(point) : &solid);
        EXPECT_EQ(curve, r.replaced ? static_cast<EntData*>(point) : &edge);
    }
    engine.snapEntity = engine.snapCurve = nullptr;
    SmartCursor = savedEngine;
    curview = savedView;
    MATH_Upcalls() = savedMath;
}

}  // namespace
