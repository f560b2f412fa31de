// The constraint palette and its tools with scripted picks in sketch mode:
// the palette's items in and out of sketch mode, the refusal without a
// sketch, one undo step per pick, the fixed tool's ends, the symmetric
// tool's axis pen taken back by the same undo, equal kinds, coincident
// point ids, and no tool ever moving a definition point.
#include <cmath>
#include <map>
#include <vector>

#include "document/undo.h"
#include "entities/curves/circle.h"
#include "entities/core/line_patterns.h"
#include "sketch/constraint.h"
#include "sketch/constraint_creation.h"
#include "sketch/sketch_bookkeeping.h"
#include "sketch_tools_fixture.h"

namespace sketch_tools_testing {
namespace {

class ConstraintToolsTest : public SketchToolsTest {
protected:
    CircleClass* circle(Pt3D centre, double r)
    {
        return add(new CircleClass(centre, Pt3D(0, 0, 1), Pt3D(1, 0, 0), r, 0, 360));
    }
    static std::vector<DCMClass*> constraints()
    {
        std::vector<DCMClass*> out;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (auto* c = dynamic_cast<DCMClass*>(el->Data()); c != nullptr && c->m_flags.deleted == 0) out.push_back(c);
        return out;
    }
    static std::vector<Pt3D> allPoints()
    {
        std::vector<Pt3D> out;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            if (e == nullptr || e->ClassType() != 1) continue;
            for (long k = 0; k < e->GetNumDefPts(); ++k) out.push_back(e->GetPts(k));
        }
        return out;
    }
    static void expectSamePoints(const std::vector<Pt3D>& before)
    {
        const std::vector<Pt3D> after = allPoints();
        ASSERT_EQ(before.size(), after.size());
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_TRUE(before[i].x == after[i].x && before[i].y == after[i].y && before[i].z == after[i].z)
                << "definition point " << i << " moved";
    }
    static long undoCount() { return undo != nullptr ? undo->UndoCount() : 0; }
};

TEST_F(ConstraintToolsTest, ThePaletteHasFifteenItemsInSketchModeAndTwoOutside)
{
    EXPECT_EQ(DCMpopup->GetNumItems(), 2);
    EXPECT_EQ(globals->FindSysWinId(kConstraintPaletteSlot), DCMpopup->WinId) << "input slot 20";
    enterSketch();
    EXPECT_EQ(DCMpopup->GetNumItems(), 15);
    ExitSketchMode();
    EXPECT_EQ(DCMpopup->GetNumItems(), 2);
}

TEST_F(ConstraintToolsTest, AConstraintToolWithoutASketchAlertsAndFallsBackToSketchMode)
{
    runItem(DCM_ItemParallel);
    ASSERT_FALSE(notes().empty());
    EXPECT_EQ(notes().front(), text(5008));
    short item = -1;
    DCMpopup->GetCurOption(&item, nullptr);
    EXPECT_EQ(item, DCM_ItemSketch);
    EXPECT_TRUE(constraints().empty());
}

TEST_F(ConstraintToolsTest, ABoxPickOfThreeLinesMakesThreeHorizontalsInOneUndoStep)
{
    enterSketch();
    LineClass* a = line(Pt3D(1, 1, 0), Pt3D(3, 1.5, 0));
    LineClass* b = line(Pt3D(1, 2, 0), Pt3D(3, 2.5, 0));
    LineClass* c = line(Pt3D(1, 3, 0), Pt3D(3, 3.5, 0));
    const std::vector<Pt3D> before = allPoints();
    const long commands = undoCount();
    dragBox(Pt3D(0.5, 0.5, 0), Pt3D(3.5, 4, 0));
    runItem(DCM_ItemHorizontal);
    EXPECT_EQ(constraints().size(), 3u);
    for (EntData* l : {a, b, c}) EXPECT_EQ(NoPreviousConstraint(l, nullptr, DCM_HORIZONTAL), 0);
    EXPECT_EQ(undoCount(), commands + 1) << "one undo step";
    expectSamePoints(before);
    EXPECT_EQ(globals->GetExecuteWhenOptionHit(), nullptr) << "the Option hook removed";

    clickOn(Pt3D(2, 1.25, 0));
    runItem(DCM_ItemHorizontal);
    EXPECT_EQ(constraints().size(), 3u) << "a line with a live one gets none";
}

TEST_F(ConstraintToolsTest, FixedTakesTheEndWithinTheApertureAndTheWholeCircle)
{
    enterSketch();
    LineClass* longLine = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* endLine = line(Pt3D(0, 2, 0), Pt3D(4, 2, 0));
    CircleClass* round = circle(Pt3D(2, -3, 0), 1);
    clickOn(Pt3D(0.01, 0, 0));
    clickOn(Pt3D(3.99, 2, 0));
    clickOn(Pt3D(3, -3, 0));
    runItem(DCM_ItemFixed);
    std::map<EntData*, double> values;
    for (DCMClass* c : constraints()) {
        EntData* p = nullptr;
        LINK_GetPLink(c->Links(), LINK_CONSTRAINTS, 1, &p);
        EXPECT_EQ(c->kind, DCM_FIXED);
        values[p] = c->value;
    }
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[longLine], 0.0) << "the start";
    EXPECT_EQ(values[endLine], 1.0) << "the end";
    EXPECT_EQ(values[round], -1.0) << "a circle is fixed whole";
}

TEST_F(ConstraintToolsTest, FixedOnAShortLineWithBothEndsInTheApertureTakesTheEnd)
{
    enterSketch();
    short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    curview->ModToWin(Pt3D(0, 0, 0), &x0, &y0);
    curview->ModToWin(Pt3D(1, 0, 0), &x1, &y1);
    const double unitPixels = std::abs(x1 - x0);
    ASSERT_GT(unitPixels, 0);
    // Four pixels long: both ends lie within the aperture of a click on it.
    const double length = 4.0 / unitPixels;
    line(Pt3D(0, 0, 0), Pt3D(length, 0, 0));
    clickOn(Pt3D(length / 2, 0, 0));
    runItem(DCM_ItemFixed);
    ASSERT_EQ(constraints().size(), 1u);
    EXPECT_EQ(constraints()[0]->value, 1.0);
}

TEST_F(ConstraintToolsTest, SymmetricRefusesMixedCurvesAndOneUndoTakesBackConstraintAndDashedAxis)
{
    enterSketch();
    LineClass* axis = line(Pt3D(2, -2, 0), Pt3D(2, 4, 0));
    LineClass* left = line(Pt3D(0, 0, 0), Pt3D(1, 2, 0));
    LineClass* right = line(Pt3D(4, 0, 0), Pt3D(3, 2, 0));
    CircleClass* arc = add(new CircleClass(Pt3D(3.5, -1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.5, 0, 180));
    const unsigned char pen = axis->m_flags.pen.GetLineStyle();
    clickOn(Pt3D(2, 3, 0));
    clickOn(Pt3D(0.5, 1, 0));
    clickOn(Pt3D(3.5, -0.5, 0));
    runItem(DCM_ItemSymmetric);
    ASSERT_FALSE(notes().empty());
    EXPECT_EQ(notes().back(), text(4846));
    EXPECT_TRUE(constraints().empty());
    EXPECT_EQ(axis->m_flags.pen.GetLineStyle(), pen) << "the axis keeps its pen";
    (void)arc;

    const long commands = undoCount();
    clickOn(Pt3D(2, 3, 0));
    clickOn(Pt3D(0.5, 1, 0));
    clickOn(Pt3D(3.5, 1, 0));
    runItem(DCM_ItemSymmetric);
    ASSERT_EQ(constraints().size(), 1u);
    DCMClass* c = constraints()[0];
    EXPECT_EQ(c->kind, DCM_SYMMETRIC);
    EXPECT_EQ(LINK_CountLinks(c, LINK_DIR_PARENT, LINK_CONSTRAINTS), 3);
    EXPECT_EQ(axis->m_flags.pen.GetLineStyle(), static_cast<unsigned char>(LFM_Dashed_ID));
    ASSERT_EQ(undoCount(), commands + 1);
    undo->PerformUndo(0);
    EXPECT_TRUE(constraints().empty());
    EXPECT_EQ(axis->m_flags.pen.GetLineStyle(), pen) << "one undo gives the axis its pen back";
    (void)left;
    (void)right;
}

TEST_F(ConstraintToolsTest, EqualMakesOneConstraintPerListedCurveOfItsKind)
{
    enterSketch();
    CircleClass* a = circle(Pt3D(0, 0, 0), 0.5);
    CircleClass* b = circle(Pt3D(2, 0, 0), 0.6);
    CircleClass* c = circle(Pt3D(4, 0, 0), 0.7);
    CircleClass* reference = circle(Pt3D(2, 3, 0), 0.8);
    dragBox(Pt3D(-1, -1, 0), Pt3D(5, 1, 0));
    clickOn(Pt3D(2.8, 3, 0));
    runItem(DCM_ItemEqual);
    std::vector<DCMClass*> made = constraints();
    ASSERT_EQ(made.size(), 3u);
    for (DCMClass* k : made) {
        EXPECT_EQ(k->kind, DCM_EQUAL2);
        EntData* second = nullptr;
        LINK_GetPLink(k->Links(), LINK_CONSTRAINTS, 2, &second);
        EXPECT_EQ(second, reference);
    }
    (void)a, (void)b, (void)c;

    LineClass* l = line(Pt3D(0, -3, 0), Pt3D(2, -3, 0));
    LineClass* m = line(Pt3D(0, -4, 0), Pt3D(3, -4, 0));
    clickOn(Pt3D(1, -3, 0));
    clickOn(Pt3D(1.5, -4, 0));
    runItem(DCM_ItemEqual);
    ASSERT_EQ(constraints().size(), 4u);
    EXPECT_EQ(constraints().back()->kind, DCM_EQUAL) << "a line takes kind 31";
    (void)l, (void)m;
}

TEST_F(ConstraintToolsTest, CoincidentStoresThePointIdsOfTheGivenPoints)
{
    struct Case {
        const char* name;
        double along;  // of the first line
        long id;
        double param;
    } cases[] = {{"at the end", 1.0, -3, 1.0}, {"at a third", 1.0 / 3, -10, 1.0 / 3}, {"at the middle", 0.5, -2, 0.5}};
    enterSketch();
    double y = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LineClass* first = line(Pt3D(0, y, 0), Pt3D(3, y, 0));
        LineClass* second = line(Pt3D(3, y + 0.5, 0), Pt3D(5, y + 1, 0));
        const Pt3D on(3 * k.along, y, 0);
        clickOn(Pt3D(1.5, y, 0));
        clickOn(on);
        clickOn(Pt3D(4, y + 0.75, 0));
        clickOn(Pt3D(3, y + 0.5, 0));
        const size_t before = constraints().size();
        runItem(DCM_ItemCoincident);
        ASSERT_EQ(constraints().size(), before + 1);
        DCMClass* c = constraints().back();
        EXPECT_EQ(c->kind, DCM_COINCIDENT);
        EXPECT_EQ(c->pointId1, k.id);
        EXPECT_NEAR(c->param1, k.param, 1e-3);
        EXPECT_EQ(c->pointId2, -1);
        (void)first, (void)second;
        y += 3;
    }
}

TEST_F(ConstraintToolsTest, ABoxPickOfFourCurvesWithTangentRunsTheInferenceInOneStep)
{
    enterSketch();
    // A slot: two lines and the two half circles that close it.
    line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    line(Pt3D(2, 1, 0), Pt3D(0, 1, 0));
    add(new CircleClass(Pt3D(2, 0.5, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.5, 270, 450));
    add(new CircleClass(Pt3D(0, 0.5, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.5, 90, 270));
    const std::vector<Pt3D> before = allPoints();
    const long commands = undoCount();
    dragBox(Pt3D(-1, -1, 0), Pt3D(3, 2, 0));
    runItem(DCM_ItemTangent);
    EXPECT_EQ(constraints().size(), 4u) << "each arc tangent to both lines";
    for (DCMClass* c : constraints()) EXPECT_EQ(c->kind, DCM_TANGENT);
    EXPECT_EQ(undoCount(), commands + 1);
    expectSamePoints(before);
}

TEST_F(ConstraintToolsTest, ANewOptionPressRestartsTheHorizontalTool)
{
    enterSketch();
    runItem(DCM_ItemHorizontal);
    EXPECT_EQ(globals->GetExecuteWhenOptionHit(), nullptr);
    globals->keyState[GlobalClass::optionKeyState] = 500;
    NewOption = 0;
    ShareHorizontalOptions(0);
    EXPECT_EQ(NewOption, 1) << "a new press ends the tool once";
    NewOption = 0;
    ShareHorizontalOptions(0);
    EXPECT_EQ(NewOption, 0) << "the same press is seen once";
    globals->keyState[GlobalClass::optionKeyState] = 0;
}

}  // namespace
}  // namespace sketch_tools_testing
