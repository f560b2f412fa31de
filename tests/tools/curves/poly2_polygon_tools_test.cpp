// The polygon tools driven through the input pump: the arbitrary-points
// polygon closed on its first point, its typed point, the rectangle
// methods and the lines option on the prompt line, and the copies placed
// while Option is held.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "commands/prompt.h"
#include "curve_tool_fixture.h"
#include "entities/curves/polygon.h"
#include "tools/curves/polygon_tool.h"

namespace linetool_testing {
namespace {

class Poly2ToolTest : public LineToolBase {
protected:
    void SetUp() override
    {
        LineToolBase::SetUp();
        POLY_InstallKind();
        saved = POLY_ToolDefaults();
        savedMethod = LastPolygonSelect;
        POLY_ToolDefaults().linesMode = 0;
        Prompt = new PromptMenuClass;
        ASSERT_EQ(POPUP_GetPopup(TOOLS_Polygon, &palette), 1);
        ASSERT_NE(palette, nullptr);
    }
    void TearDown() override
    {
        QBAR_Hilite(static_cast<short>(0));
        POLY_SetPreviousPoly(nullptr);
        POLY_ToolDefaults() = saved;
        LastPolygonSelect = savedMethod;
        delete Prompt;
        Prompt = nullptr;
        LineToolBase::TearDown();
    }
    void choose(short item) { palette->SetCurOption(item, 0); }
    void clickAll(const std::vector<std::pair<short, short>>& clicks)
    {
        for (const auto& [x, y] : clicks) {
            click(x, y, 20);
            move(x, y, 20);
        }
    }
    std::vector<PolyClass*> polygons() const
    {
        std::vector<PolyClass*> out;
        for (EntData* e : entities())
            if (e->m_flags.type == ENT_POLYGON) out.push_back(static_cast<PolyClass*>(e));
        return out;
    }

    PopUpClass* palette = nullptr;
    PolyToolDefaults saved;
    unsigned char savedMethod = 1;
};

} // namespace

// Clicking the first point again as the fourth point or later ends the
// input: the click itself closes the outline and no point is appended; an
// input of two points makes nothing; in lines mode the closed outline
// becomes its lines.
TEST_F(Poly2ToolTest, ArbitraryPointsCloseOnTheFirstPoint)
{
    choose(4);
    const std::vector<std::pair<short, short>> corners = {{100, 300}, {250, 120}, {400, 300}, {260, 360}};
    std::vector<std::pair<short, short>> clicks = corners;
    clicks.push_back(corners[0]);
    clickAll(clicks);
    // Two more points, then the script runs out: no polygon of them.
    clickAll({{50, 50}, {80, 60}});
    run(POLY_uio);
    const std::vector<PolyClass*> made = polygons();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->Kind(), 5);
    std::vector<Pt3D> want;
    for (const auto& [x, y] : clicks) want.push_back(planePointAt(x, y));
    expectPoints(pointsOf(made[0]), want, "the clicked outline, closed by the last click");
    EXPECT_EQ(entities().size(), 1u);
    EXPECT_EQ(undoList.UndoCount(), 1);
    undoList.PerformUndo(0);
    EXPECT_TRUE(entities().empty());

    // Lines mode: one line per side of the closed outline.
    undoList.Clear();
    POLY_ToolDefaults().linesMode = 1;
    choose(4);
    clickAll(clicks);
    run(POLY_uio);
    const std::vector<EntData*> lines = entities();
    ASSERT_EQ(lines.size(), corners.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i]->m_flags.type, ENT_LINE);
        expectPoint(lines[i]->GetPts(0), want[i], "line start");
        expectPoint(lines[i]->GetPts(1), want[i + 1], "line end");
    }
}

// A typed point replaces the last placed point while the input runs; a
// field that does not parse changes nothing.
TEST_F(Poly2ToolTest, ATypedPointReplacesTheLastPlacedPoint)
{
    choose(4);
    clickAll({{100, 300}, {250, 120}, {400, 300}});
    then([] { typeReturn(QBPolyArb, {"1", "2", "0"}, 0); });
    then([] { typeReturn(QBPolyArb, {"x", "2", "0"}, 0); });
    then([] {
        char live[3][255] = {"5", "6", "0"};
        QBPolyArb(live, nullptr, 3, 1);  // a live update: nothing
    });
    clickAll({{100, 300}});
    run(POLY_uio);
    const std::vector<PolyClass*> made = polygons();
    ASSERT_EQ(made.size(), 1u);
    expectPoints(pointsOf(made[0]),
                 {planePointAt(100, 300), planePointAt(250, 120), Pt3D(1, 2, 0), planePointAt(100, 300)},
                 "the third point typed");
    // Without a running input only the QuickBar shows the typed point.
    typeReturn(QBPolyArb, {"7", "8", "0"}, 0);
    EXPECT_EQ(polygons().size(), 1u);
}

// The first point typed before any click (X, Tab, Y, Return) starts the
// outline, as a click there would: the clicks after it and the click back
// on it close the polygon through it.
TEST_F(Poly2ToolTest, TheFirstPointTypedBeforeAnyClickStartsTheOutline)
{
    choose(4);
    const Pt3D typed = planePointAt(100, 300);
    static Pt3D first;
    first = typed;
    static char x[255], y[255];
    std::snprintf(x, sizeof x, "%.17g", typed.x);
    std::snprintf(y, sizeof y, "%.17g", typed.y);
    // The pointer rests first: the tool waits for its first point.
    then([] {});
    then([] { typeReturn(QBPolyArb, {x, y, "0"}, 0); });
    clickAll({{250, 120}, {400, 300}, {100, 300}});
    run(POLY_uio);
    const std::vector<PolyClass*> made = polygons();
    ASSERT_EQ(made.size(), 1u);
    expectPoints(pointsOf(made[0]), {first, planePointAt(250, 120), planePointAt(400, 300), first},
                 "the typed first point, two clicks and the click back on it");
}

// The rectangle tool's prompt line shows the four method pictures with
// the current method chosen and the lines option; choosing a method there
// goes on with it, and the lines check box changes the lines option alone.
TEST_F(Poly2ToolTest, RectangleMethodsAndTheLinesOptionOnThePromptLine)
{
    LastPolygonSelect = 0;
    choose(0);
    clickAll({{200, 200}, {260, 240}});  // centre and corner
    then([] {
        EXPECT_EQ(Prompt->kind[0], kPromptPictureButton);
        const short pictures[4] = {177, 179, 178, 180};
        for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(Prompt->value[slot], pictures[slot]) << slot;
        EXPECT_EQ(Prompt->kind[4], kPromptCheckBox);
        EXPECT_EQ(Prompt->value[4], 0);
        EXPECT_EQ(Prompt->pickedSlot, 0);
        // The user chooses the corner method with its picture.
        Prompt->pickedSlot = 3;
        Prompt->SelectOneItem(-1, -1, 0, 3);
    });
    clickAll({{100, 100}, {200, 100}, {200, 150}});  // corner, second corner, side
    then([] {
        EXPECT_EQ(Prompt->pickedSlot, 3) << "the method chosen is shown";
        Prompt->pickedSlot = 4;
        Prompt->SelectOneItem(-1, -1, 0, 4);  // lines on
    });
    clickAll({{300, 300}, {400, 300}, {400, 350}});
    run(POLY_uio);
    EXPECT_EQ(LastPolygonSelect, 3) << "the check box leaves the method alone";
    EXPECT_EQ(POLY_ToolDefaults().linesMode, 1);
    const std::vector<EntData*> got = entities();
    ASSERT_EQ(got.size(), 2u + 4u);
    ASSERT_EQ(got[0]->m_flags.type, ENT_POLYGON);
    EXPECT_EQ(static_cast<PolyClass*>(got[0])->Kind(), 9);
    ASSERT_EQ(got[1]->m_flags.type, ENT_POLYGON);
    EXPECT_EQ(static_cast<PolyClass*>(got[1])->Kind(), 12);
    for (size_t i = 2; i < got.size(); ++i) EXPECT_EQ(got[i]->m_flags.type, ENT_LINE);
    EXPECT_EQ(Prompt->slotCount, 0) << "the options leave the prompt line with the tool";
}

// Holding Option after a rectangle, three clicks make three copies, each
// placed by its first corner at the click and each its own undo command;
// releasing Option ends the copying.
TEST_F(Poly2ToolTest, HoldingOptionPlacesCopiesOfTheLastPolygon)
{
    LastPolygonSelect = 1;
    choose(0);
    clickAll({{100, 100}, {180, 140}});
    move(120, 300);
    hold(host::kModOption);
    move(130, 300);
    const std::vector<std::pair<short, short>> copies = {{300, 300}, {400, 250}, {200, 350}};
    for (const auto& [x, y] : copies) click(x, y, 20);
    hold(0);
    move(410, 250);
    move(420, 250);
    run(POLY_uio);
    const std::vector<PolyClass*> made = polygons();
    ASSERT_EQ(made.size(), 1u + copies.size());
    const Pt3D first = made[0]->GetPts(0), opposite = made[0]->GetPts(1);
    for (size_t i = 0; i < copies.size(); ++i) {
        const Pt3D at = planePointAt(copies[i].first, copies[i].second);
        expectPoint(made[1 + i]->GetPts(0), at, "copy corner");
        expectPoint(made[1 + i]->GetPts(1), at + (opposite - first), "copy opposite corner");
    }
    EXPECT_EQ(undoList.UndoCount(), 4);
    undoList.PerformUndo(0);
    EXPECT_EQ(polygons().size(), 3u);
}

} // namespace linetool_testing

namespace linetool_testing {

// The polygon and spline palettes carry their internal names (the keys of
// their saved window positions) beside their display names.
TEST_F(Poly2ToolTest, ThePalettesCarryTheirInternalNames)
{
    EXPECT_EQ(palette->InternalName(), "Polygon:");
    EXPECT_EQ(palette->Name(), ISTR_Text(676));
    PopUpClass* splines = nullptr;
    ASSERT_EQ(POPUP_GetPopup(TOOLS_Spline, &splines), 1);
    EXPECT_EQ(splines->InternalName(), "Spline:");
    EXPECT_EQ(splines->Name(), ISTR_Text(386));
}

} // namespace linetool_testing

namespace linetool_testing {

// The star's inner point counts by its distance alone unless Shift is held
// while it is placed; then it is used where it lies.
TEST_F(Poly2ToolTest, TheStarsInnerPointIsFreeOnlyWithShift)
{
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "Shift held" : "no Shift");
        QBAR_Hilite(static_cast<short>(0));
        POLY_SetPreviousPoly(nullptr);
        thelist->FreeList(1);
        choose(3);
        clickAll({{250, 200}, {350, 200}});
        if (shift) hold(host::kModShift);
        move(300, 240, 20);
        click(300, 240, 20);
        move(300, 240, 20);
        hold(0);
        run(POLY_uio);
        const std::vector<PolyClass*> made = polygons();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->Kind(), 13);
        EXPECT_EQ(made[0]->Info().innerFree, shift ? 1 : 0);
    }
}

} // namespace linetool_testing
