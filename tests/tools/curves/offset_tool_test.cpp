// The curve utilities: offsets by distance and through a point, the typed
// distance that replaces the last offset, wireframe extrusions and
// revolutions, and projections onto planes.
#include "tools/curves/offset_tool.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/qoz_list.h"
#include "curve_tool_fixture.h"
#include "entities/core/entity_hooks.h"
#include "entities/curves/circle.h"
#include "entities/curves/point.h"
#include "input/selection.h"
#include "tools/curves/explode_project_tools.h"
#include "tools/curves/tool_support.h"

#include "entities/core/entity_hooks.h"
#include "entities/core/layers.h"
#include "explode_solid.h"
#include "kernel/kernel.h"

namespace linetool_testing {
namespace {

// A solid of the document: a program entity holding a kernel body.
struct ExplodeSolid : EntData {
    ExplodeSolid() { m_flags.type = ENT_SOLID; }
    // GEI_AssignBody ties a body to this entity, so the tie is dropped while the entity still
    // exists.
    ~ExplodeSolid() override { GEI_ForgetEntity(this); }
};

// Adds to the picking fixture the choice of a curve utility and a filter by entity type. The tool
// functions work on queued clicks, while several tests call the curve functions directly.
class OffsetToolTest : public PickingToolBase {
protected:
    // Keeps document order, which the tests rely on: the curves they add come first and the ones a
    // tool makes follow, so index 1 is the result when one line was there.
    std::vector<EntData*> ofType(unsigned char type) const
    {
        std::vector<EntData*> out;
        for (EntData* e : entities())
            if (e->m_flags.type == type) out.push_back(e);
        return out;
    }
    void choose(short item)
    {
        ASSERT_NE(off_popup, nullptr);
        off_popup->SetCurOption(item, 0);
    }
    // The offset tool at half a unit picks the line at (200, 200) and
    // its side at (200, sideY).
    void offsetHalfTowards(short sideY)
    {
        typeReturn(QBOffset, {"0.5"}, 0);
        choose(OFFSET_ItemOffset);
        // 0 offsets by the typed distance; 1 offsets through the clicked point and takes the
        // distance from it.
        LastOffsetSelect = 0;
        // The clicks are merely queued here; the caller still has to run OFFSET_uio.
        click(200, 200);
        move(200, 200);
        click(200, sideY);
    }
};

TEST_F(OffsetToolTest, ALineIsOffsetByTheDistanceTowardsTheSidePoint)
{
    struct Case {
        const char* name;
        short sideY;
    };
    for (const Case& c : {Case{"above", 150}, Case{"below", 260}}) {
        SCOPED_TRACE(c.name);
        undoList.Clear();
        doc.entities->FreeList(1);
        addLine(at(100, 200), at(300, 200));
        offsetHalfTowards(c.sideY);
        run(OFFSET_uio);
        const std::vector<EntData*> lines = ofType(ENT_LINE);
        ASSERT_EQ(lines.size(), 2u);
        const Pt3D a = at(100, 200), b = at(300, 200), side = at(200, c.sideY);
        // The expected direction comes from the model points, so the test does not depend on which
        // way window y runs.
        const double sign = side.y > a.y ? 1 : -1;
        const Pt3D p0 = lines[1]->GetPts(0), p1 = lines[1]->GetPts(1);
        // The offset lies 0.5 away, on the side point's side, as long as the line.
        EXPECT_NEAR(p0.y, a.y + sign * 0.5, 1e-9);
        EXPECT_NEAR(p1.y, b.y + sign * 0.5, 1e-9);
        // Only the extent in x is compared, so the offset may run in either direction.
        EXPECT_NEAR(std::fabs(p1.x - p0.x), std::fabs(b.x - a.x), 1e-9);
        EXPECT_EQ(undoList.UndoCount(), 1);
        undoList.PerformUndo(0);
        EXPECT_EQ(ofType(ENT_LINE).size(), 1u);
    }
}

TEST_F(OffsetToolTest, ATypedDistanceReplacesTheOffsetJustMade)
{
    addLine(at(100, 200), at(300, 200));
    offsetHalfTowards(150);
    // Typed while the tool is still running, straight after the click that made the offset at 0.5.
    then([&] { typeReturn(QBOffset, {"1.25"}, 0); });
    run(OFFSET_uio);
    const std::vector<EntData*> lines = ofType(ENT_LINE);
    ASSERT_EQ(lines.size(), 2u);
    // Measured from the picked line. An offset of the offset would lie at 0.75 or 1.75, and one
    // added beside the old would make three lines.
    EXPECT_NEAR(std::fabs(lines[1]->GetPts(0).y - at(100, 200).y), 1.25, 1e-9);
    EXPECT_NEAR(OFFSET_Distance(), 1.25, 1e-12);
    EXPECT_EQ(undoList.UndoCount(), 1);
    undoList.PerformUndo(0);
    EXPECT_EQ(ofType(ENT_LINE).size(), 1u);
    // A distance of 0 only beeps.
    typeReturn(QBOffset, {"0"}, 0);
    EXPECT_NEAR(OFFSET_Distance(), 1.25, 1e-12);
}

TEST_F(OffsetToolTest, ATypedDistanceNeverUndoesAnotherCommand)
{
    addLine(at(100, 200), at(300, 200));
    offsetHalfTowards(150);
    then([&] {
        // Another command after the offset: a line of its own.
        LineClass* other = addLine(Pt3D(0, 5, 0), Pt3D(1, 5, 0));
        undoList.InitList("other", 1);
        // Records the new line in the open command, so that undoing the command removes it. This
        // command now lies on top of the offset's own.
        other->Undo(UNDO_REMOVE, 0);
        undoList.CloseList();
        typeReturn(QBOffset, {"1.25"}, 0);
    });
    run(OFFSET_uio);
    // The other line stays, and so does the offset at 0.5.
    const std::vector<EntData*> lines = ofType(ENT_LINE);
    // The picked line, its offset and the other line. Replacing the offset would mean undoing the
    // newest command, which belongs to the other line, so the typed distance must leave both
    // alone.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(std::fabs(lines[1]->GetPts(0).y - at(100, 200).y), 0.5, 1e-9);
    EXPECT_EQ(undoList.UndoCount(), 2);
}

TEST_F(OffsetToolTest, ThroughAPointTheDistanceIsLeftForTheNextOffset)
{
    addLine(at(100, 200), at(300, 200));
    choose(OFFSET_ItemOffset);
    LastOffsetSelect = 1;
    click(200, 200);
    move(200, 200);
    // The line is horizontal, so the distance is the difference in y alone; the 50 pixels sideways
    // do not count.
    click(250, 160);
    run(OFFSET_uio);
    const std::vector<EntData*> lines = ofType(ENT_LINE);
    ASSERT_EQ(lines.size(), 2u);
    const double d = std::fabs(at(250, 160).y - at(100, 200).y);
    EXPECT_NEAR(std::fabs(lines[1]->GetPts(0).y - at(100, 200).y), d, 1e-9);
    EXPECT_NEAR(OFFSET_Distance(), d, 1e-9);
    // The mode is a global, so it is set back to offsetting by distance for the tests that follow.
    LastOffsetSelect = 0;
}

TEST_F(OffsetToolTest, AChainIsOffsetWholeAndCurvesOffItAreOffsetToo)
{
    // Two lines joined end to end: one chain, offset towards the side point
    // (inside the corner), with the offset at the distance from both.
    LineClass* a = addLine(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* b = addLine(Pt3D(4, 0, 0), Pt3D(4, 4, 0));
    typeReturn(QBOffset, {"0.5"}, 0);
    qozList chain;
    chain.Add(a);
    chain.Add(b);
    undoList.InitList("offset", 1);
    // Called directly, so the test opens and closes the undo command around it.
    const long made = OffsetCurveList(&chain, Pt3D(3, 1, 0), 1, nullptr, 0);
    undoList.CloseList();
    // The number of pieces is left open above two; the loop checks whatever was made, and the
    // later call is measured against the same count.
    ASSERT_GE(made, 2);
    const std::vector<EntData*> got = entities();
    ASSERT_EQ(got.size(), 2u + static_cast<size_t>(made));
    for (size_t i = 2; i < got.size(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(got[i]);
        ASSERT_NE(c, nullptr);
        Pt3D mid, tangent;
        c->CalcOnePoint(1, 0.5, &mid, &tangent);
        // Every piece lies inside the corner, 0.5 from the nearer line.
        EXPECT_LT(mid.x, 4.0);
        EXPECT_GT(mid.y, 0.0);
        // A piece is 0.5 from its own line but may be farther from the other. The offset of the
        // first line at y = 0.5 has toA = 0.5 and a larger toB, so the smaller one is tested.
        const double toA = std::fabs(mid.y), toB = std::fabs(4 - mid.x);
        EXPECT_NEAR(std::min(toA, toB), 0.5, 1e-6) << "piece " << i;
    }
    undoList.PerformUndo(0);
    EXPECT_EQ(entities().size(), 2u);

    // A third line that touches neither is offset on its own, not dropped.
    LineClass* far = addLine(Pt3D(10, 0, 0), Pt3D(12, 0, 0));
    // The list still holds the two joined lines. The undo took away just their offsets, so the
    // second call starts from the same chain plus this line, 6 units beyond the corner.
    chain.Add(far);
    undoList.InitList("offset", 1);
    const long withFar = OffsetCurveList(&chain, Pt3D(3, 1, 0), 1, nullptr, 0);
    undoList.CloseList();
    EXPECT_EQ(withFar, made + 1);
    // Looks for a line starting at x = 10 and 0.5 from the axis on either side, since the side is
    // not what this part tests.
    bool farOffset = false;
    for (EntData* e : entities())
        if (e != far && e->m_flags.type == ENT_LINE && std::fabs(e->GetPts(0).x - 10) < 1e-9 &&
            std::fabs(std::fabs(e->GetPts(0).y) - 0.5) < 1e-9)
            farOffset = true;
    EXPECT_TRUE(farOffset);
}

TEST_F(OffsetToolTest, TwoLinesMeetingAreExtrudedWithThreeJoiningLines)
{
    LineClass* a = addLine(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    LineClass* b = addLine(Pt3D(2, 0, 0), Pt3D(2, 3, 0));
    qozList curves;
    curves.Add(a);
    curves.Add(b);
    Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(0, 0, 4)};
    // No InitList here: the extrusion opens its own undo command, as the count of 1 below
    // confirms. The two points give the vector (0, 0, 4).
    ExtrudeCurves(curves, pts, nullptr);
    const std::vector<EntData*> lines = ofType(ENT_LINE);
    // Two picked lines, two copies and three joining lines. The shared corner at (2, 0, 0) gets a
    // single joining line; one per line end would make four.
    ASSERT_EQ(lines.size(), 2u + 2u + 3u);
    expectPoint(lines[2]->GetPts(0), Pt3D(0, 0, 4), "copy of the first");
    expectPoint(lines[3]->GetPts(1), Pt3D(2, 3, 4), "copy of the second");
    const Pt3D starts[3] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 3, 0)};
    for (int i = 0; i < 3; ++i) {
        expectPoint(lines[4 + i]->GetPts(0), starts[i], "joining line start");
        expectPoint(lines[4 + i]->GetPts(1), starts[i] + Pt3D(0, 0, 4), "joining line end");
    }
    EXPECT_EQ(undoList.UndoCount(), 1);
    undoList.PerformUndo(0);
    EXPECT_EQ(entities().size(), 2u);
}

TEST_F(OffsetToolTest, ATypedLengthKeepsTheExtrusionsDirectionAndReplacesIt)
{
    LineClass* line = addLine(at(100, 200), at(300, 200));
    choose(OFFSET_ItemExtrude);
    // The first click picks the line and the next two give the vector, from (150, 150) to (180,
    // 110) in window points.
    click(200, 200);
    move(200, 200);
    click(150, 150);
    click(180, 110);
    then([&] {
        const Pt3D v = EXTRUDE_Vector();
        char x[64], y[64], z[64];
        std::snprintf(x, 64, "%.17g", v.x);
        std::snprintf(y, 64, "%.17g", v.y);
        std::snprintf(z, 64, "%.17g", v.z);
        // The vector's components go back as they were, and the typed field is 3, the length, so
        // only the length should change.
        typeReturn(curveuio_QBExtrusion, {x, y, z, "5"}, 3);
    });
    run(OFFSET_uio);
    const Pt3D drawn = at(180, 110) - at(150, 150);
    const Pt3D typed = drawn * 5.0;
    EXPECT_NEAR(EXTRUDE_Vector().length(), 5, 1e-9);
    const std::vector<EntData*> lines = ofType(ENT_LINE);
    // The line, its copy and the two joining lines of the typed extrusion only.
    ASSERT_EQ(lines.size(), 4u);
    expectPoint(lines[1]->GetPts(0), line->GetPts(0) + typed, "copy start");
    expectPoint(lines[1]->GetPts(1), line->GetPts(1) + typed, "copy end");
    EXPECT_EQ(undoList.UndoCount(), 1);
    // A zero vector only beeps.
    typeReturn(curveuio_QBExtrusion, {"0", "0", "0", "5"}, 0);
    EXPECT_NEAR(EXTRUDE_Vector().length(), 0, 1e-12);
    // Puts a unit vector along Z in place of the zero one.
    typeReturn(curveuio_QBExtrusion, {"0", "0", "1", "1"}, 0);
}

TEST_F(OffsetToolTest, ARevolutionMakesItsCopiesAndTheSweptArcs)
{
    LineClass* line = addLine(Pt3D(1, 0, 0), Pt3D(1, 2, 0));
    qozList curves;
    curves.Add(line);
    undoList.InitList("revolve", 1);
    // Eight positions over 180 degrees include the line itself at 0, so the steps are 180 / 7,
    // about 25.7 degrees, and the last copy falls exactly on 180.
    RevolveCurves(curves, Pt3D(0, 0, 0), Pt3D(0, 1, 0), 8, 180);
    undoList.CloseList();
    const std::vector<EntData*> lines = ofType(ENT_LINE);
    ASSERT_EQ(lines.size(), 8u);
    // The last copy lies at 180 degrees about the Y axis.
    expectPoint(lines.back()->GetPts(0), Pt3D(-1, 0, 0), "last copy start");
    expectPoint(lines.back()->GetPts(1), Pt3D(-1, 2, 0), "last copy end");
    const std::vector<EntData*> arcs = ofType(ENT_CIRCLE);
    // One arc for either end of the line, each of radius 1, as both ends lie 1 from the Y axis.
    ASSERT_EQ(arcs.size(), 2u);
    for (EntData* e : arcs) {
        auto* arc = static_cast<CircleClass*>(e);
        EXPECT_NEAR(arc->Radius(), 1, 1e-9);
        EXPECT_NEAR(arc->Angle(), 180, 1e-9);
    }
    expectPoint(static_cast<CircleClass*>(arcs[1])->GetPts(0), Pt3D(0, 2, 0), "centre on the axis");
    // Fewer than two positions would divide by zero: refused.
    typeReturn(QBRevolve, {"1", "90"}, 0);
    // The refused entry must leave the old step count in place, as must 0.5 below.
    EXPECT_EQ(REVOLVE_Steps(), 8);
    typeReturn(QBRevolve, {"0.5", "90"}, 0);
    EXPECT_EQ(REVOLVE_Steps(), 8);
    typeReturn(QBRevolve, {"4", "90"}, 0);
    EXPECT_EQ(REVOLVE_Steps(), 4);
    // Puts back the 8 positions over 180 degrees used above.
    typeReturn(QBRevolve, {"8", "180"}, 0);
}

TEST_F(OffsetToolTest, AProjectionReplacesTheCurveUntilUndone)
{
    LineClass* line = addLine(Pt3D(0, 0, 1), Pt3D(2, 1, 3));
    auto* point = new PointClass();
    Pt3D p(1, 1, 5);
    point->AssignPts(&p, 1);
    doc.entities->Insert(point);
    point->Regen();
    qozList items;
    items.Add(line);
    items.Add(point);
    // The plane passes through the origin with its normal along Z, so projecting sets z to 0 and
    // leaves x and y alone.
    ProjectCurves(&items, Pt3D(0, 0, 0), Pt3D(0, 0, 1), nullptr);
    const std::vector<EntData*> live = entities();
    std::vector<EntData*> shown;
    for (EntData* e : live)
        if (e->m_flags.ownerKind == 0) shown.push_back(e);
    // The originals are still in the document's list but marked by a nonzero ownerKind, so
    // counting without that filter would include them. Undo has to bring the mark back to 0.
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_EQ(shown[0]->m_flags.type, ENT_LINE);
    expectPoint(shown[0]->GetPts(0), Pt3D(0, 0, 0), "projected start");
    expectPoint(shown[0]->GetPts(1), Pt3D(2, 1, 0), "projected end");
    ASSERT_EQ(shown[1]->m_flags.type, ENT_POINT);
    expectPoint(shown[1]->GetPts(0), Pt3D(1, 1, 0), "projected point");
    EXPECT_NE(line->m_flags.ownerKind, 0);
    EXPECT_EQ(undoList.UndoCount(), 1);
    undoList.PerformUndo(0);
    EXPECT_EQ(line->m_flags.ownerKind, 0);
    EXPECT_EQ(entities().size(), 2u);
}

TEST_F(OffsetToolTest, BezierFittingAddsOneApproximationPerCurveAsOneUndoableCommand)
{
    LineClass* line = addLine(Pt3D(0, 0, 0), Pt3D(4, 3, 0));
    auto* circle = new CircleClass(Pt3D(10, 0, 0), 3);
    doc.entities->Insert(circle);
    circle->Regen();
    const Pt3D lineEnd = line->GetPts(1);
    qozList items;
    items.Add(line);
    items.Add(circle);
    EXPECT_EQ(FitBezierCurves(&items), 2);
    const std::vector<EntData*> splines = ofType(ENT_SPLINE);
    ASSERT_EQ(splines.size(), 2u);
    // The picked curves stay as they were.
    EXPECT_EQ(ofType(ENT_LINE).size(), 1u);
    EXPECT_EQ(ofType(ENT_CIRCLE).size(), 1u);
    expectPoint(line->GetPts(1), lineEnd, "line untouched");
    // The approximations go with one undo.
    EXPECT_EQ(undoList.UndoCount(), 1);
    undoList.PerformUndo(0);
    for (EntData* e : entities())
        if (e->m_flags.type == ENT_SPLINE) {
            // An undone spline may still be in the list, so it is accepted as long as ownerKind
            // marks it as no longer live.
            EXPECT_NE(e->m_flags.ownerKind, 0);
        }
    EXPECT_EQ(ofType(ENT_LINE).size(), 1u);
}

} // namespace
} // namespace linetool_testing

namespace linetool_testing {
namespace {

// Edges of a solid picked in the selection become curves lying on them, on
// the work layer with the user's pen, all one command, and are selected in
// place of the picks; a pick that names no edge makes nothing, not even an
// empty command.
TEST_F(OffsetToolTest, ExplodedEdgesBecomeSelectedCurvesOnThemAsOneCommand)
{
    auto* solid = new ExplodeSolid;
    doc.entities->Insert(solid);
    GEI_AssignBody(solid, explodeBoxBody(10, 20, 30), 0);
    std::vector<EDGE*> edges;
    api_get_edges(GEI_GetEntity(solid), edges);
    // A box has 12 edges. The check is fatal because edges 0 and 5 are used below.
    ASSERT_EQ(edges.size(), 12u);

    // The pick of the solid alone, without an edge.
    SelectInfoStruct whole;
    SelectClass::InitDefaultInfo(&whole);
    whole.ent = solid;
    gSelect->entsel_AddSelect(0, &whole, 1, 0);
    EXPECT_EQ(EXPLODE_Selection(), 0);
    EXPECT_EQ(undoList.UndoCount(), 0) << "no empty command";

    // A pick keeps a pointer to its ids, so they are held in an array that outlives the loop, one
    // row for each pick.
    long ids[2][1] = {{GEI_GetId(edges[0])}, {GEI_GetId(edges[5])}};
    gSelect->DeSelect(0);
    for (auto& id : ids) {
        SelectInfoStruct pick;
        SelectClass::InitDefaultInfo(&pick);
        pick.ent = solid;
        pick.partIds = id;
        pick.partCapacity = 1;
        pick.partCount = 1;
        pick.kind = PICK_KIND_EDGE;
        gSelect->entsel_AddSelect(0, &pick, 1, 1);
    }
    // A width other than the 1.0 restored at the end, so curves that ignored the user's pen would
    // be noticed.
    ENT_State().linePen.SetWidth(3.0f);
    const long before = static_cast<long>(entities().size());
    ASSERT_EQ(EXPLODE_Selection(), 2);
    EXPECT_EQ(undoList.UndoCount(), 1) << "one command for the pick";
    ASSERT_EQ(gSelect->Count(), 2) << "the curves are selected instead";
    for (long i = 0; i < 2; ++i) {
        EntData* curve = gSelect->Record(i).ent;
        ASSERT_NE(curve, nullptr);
        EXPECT_TRUE(curvetools::isCurve(curve)) << i;
        EXPECT_EQ(curve->LayerId(), layerlist->GetWork());
        EXPECT_FLOAT_EQ(curve->m_flags.pen.GetWidth(), 3.0f);
        Pt3D a, b;
        // The curves are selected in the order of the picks: record 0 belongs to edge 0 and record
        // 1 to edge 5.
        explodeEdgeEnds(edges[i == 0 ? 0 : 5], &a, &b);
        const Pt3D first = curve->GetPts(0), last = curve->GetPts(curve->GetNumDefPts() - 1);
        // The curve may run against its edge, so the direction is read from its first point and
        // the last point must then match the other end.
        const bool forward = (first - a).length() < 1e-9;
        expectPoint(first, forward ? a : b, "the curve starts at an end of its edge");
        expectPoint(last, forward ? b : a, "and ends at the other");
    }
    // The selection is emptied before the undo takes the selected curves away.
    gSelect->DeSelect(0);
    undoList.PerformUndo(0);
    EXPECT_EQ(static_cast<long>(entities().size()), before) << "the undo takes every made entity away";
    // The pen belongs to shared state, so its width is put back for later tests.
    ENT_State().linePen.SetWidth(1.0f);
}

} // namespace
} // namespace linetool_testing
