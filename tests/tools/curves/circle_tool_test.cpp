// The circle and arc tools driven through the input pump: each method makes
// the circle it should, one undo removes it, typed values edit it.
#include <cmath>
#include "tools/curves/circle_tool.h"

#include <functional>
#include <string>
#include <vector>

#include "base/globals.h"
#include "curve_tool_fixture.h"

namespace linetool_testing {
namespace {

class CircleToolTest : public LineToolBase {
protected:
    Pt3D at(short x, short y) const { return planePointAt(x, y); }
    CircleClass* onlyCircle()
    {
        const std::vector<EntData*> got = entities();
        if (got.size() != 1 || got[0]->m_flags.type != ENT_CIRCLE) return nullptr;
        return static_cast<CircleClass*>(got[0]);
    }
};

// One case: the tool and its option, the clicks (window points), the
// sub-kind made, and a check of its geometry from the clicked model points.
struct CircleCase {
    const char* name;
    void (*tool)();
    PopUpClass** palette;
    short option;
    std::vector<std::pair<short, short>> clicks;
    unsigned char subKind;
    std::function<void(const CircleClass&, const std::vector<Pt3D>&)> check;
};

double dist(const Pt3D& a, const Pt3D& b) { return (a - b).length(); }

TEST_F(CircleToolTest, EachMethodMakesItsCircleFromTheClickedPoints)
{
    const std::vector<CircleCase> cases = {
        {"centre and point", CIRCLE_uio, &cir_popup, CIRCLE_OptionCenter, {{200, 200}, {260, 200}}, CIRCLE_KindCenter,
         [](const CircleClass& c, const std::vector<Pt3D>& p) {
             EXPECT_NEAR(c.Center().x, p[0].x, 1e-9);
             EXPECT_NEAR(c.Center().y, p[0].y, 1e-9);
             EXPECT_NEAR(c.Radius(), dist(p[0], p[1]), 1e-9);
             EXPECT_TRUE(c.IsFull());
         }},
        {"two opposite points", CIRCLE_uio, &cir_popup, CIRCLE_OptionOpposite, {{100, 200}, {300, 200}},
         CIRCLE_KindOpposite,
         [](const CircleClass& c, const std::vector<Pt3D>& p) {
             EXPECT_NEAR(c.Center().x, (p[0].x + p[1].x) / 2, 1e-9);
             EXPECT_NEAR(c.Radius(), dist(p[0], p[1]) / 2, 1e-9);
         }},
        {"three points", CIRCLE_uio, &cir_popup, CIRCLE_OptionThreePoint, {{100, 200}, {200, 100}, {300, 200}},
         CIRCLE_KindThreePoint,
         [](const CircleClass& c, const std::vector<Pt3D>& p) {
             for (const Pt3D& q : p) EXPECT_NEAR(dist(c.Center(), q), c.Radius(), 1e-9);
             EXPECT_TRUE(c.IsFull());
         }},
        {"three-point arc", ARC_uio, &arc_popup, ARC_OptionThreePoint, {{100, 200}, {200, 100}, {300, 200}},
         CIRCLE_KindThreePointArc,
         [](const CircleClass& c, const std::vector<Pt3D>& p) {
             for (const Pt3D& q : p) EXPECT_NEAR(dist(c.Center(), q), c.Radius(), 1e-9);
             EXPECT_FALSE(c.IsFull());
             EXPECT_NEAR(dist(c.StartPt(), p[0]) * dist(c.StartPt(), p[2]), 0.0, 1e-9);
         }},
        {"arc by centre", ARC_uio, &arc_popup, ARC_OptionCenter, {{200, 200}, {300, 200}, {200, 100}},
         CIRCLE_KindCenterArc,
         [](const CircleClass& c, const std::vector<Pt3D>& p) {
             EXPECT_NEAR(c.Center().x, p[0].x, 1e-9);
             EXPECT_NEAR(c.Center().y, p[0].y, 1e-9);
             EXPECT_NEAR(c.Radius(), dist(p[0], p[1]), 1e-9);
             EXPECT_NEAR(std::fabs(c.Angle()), 90.0, 1e-6);
         }},
        {"tangent arc", ARC_uio, &arc_popup, ARC_OptionTangent, {{100, 200}, {200, 200}, {200, 100}},
         CIRCLE_KindTangentArc,
         [](const CircleClass& c, const std::vector<Pt3D>& p) {
             EXPECT_NEAR(dist(c.Center(), p[0]), c.Radius(), 1e-9);
             EXPECT_NEAR(dist(c.Center(), p[2]), c.Radius(), 1e-9);
             // Tangent at the start to the direction start -> handle.
             const Pt3D r = p[0] - c.Center(), t = p[1] - p[0];
             EXPECT_NEAR(r.x * t.x + r.y * t.y + r.z * t.z, 0.0, 1e-9);
         }},
    };
    for (const CircleCase& c : cases) {
        SCOPED_TRACE(c.name);
        QBAR_Hilite(static_cast<short>(0));
        doc.entities->FreeList(1);
        undoList.Clear();
        ASSERT_NE(*c.palette, nullptr);
        (*c.palette)->SetCurOption(c.option, 0);
        std::vector<Pt3D> points;
        for (const auto& [x, y] : c.clicks) {
            move(static_cast<short>(x - 5), static_cast<short>(y - 3));
            move(x, y);
            click(x, y, 30);
            points.push_back(at(x, y));
        }
        run(c.tool);
        CircleClass* circle = onlyCircle();
        ASSERT_NE(circle, nullptr);
        EXPECT_EQ(circle->SubKind(), c.subKind);
        for (size_t i = 0; i < points.size(); ++i) expectPoint(circle->GetPts(static_cast<long>(i)), points[i], "point");
        c.check(*circle, points);
        EXPECT_EQ(undoList.UndoCount(), 1);
        undoList.PerformUndo(0);
        EXPECT_TRUE(entities().empty()) << "one undo removes the circle";
    }
}

TEST_F(CircleToolTest, ACentreDragThatStaysOnTheCentreMakesNoCircle)
{
    cir_popup->SetCurOption(CIRCLE_OptionCenter, 0);
    click(200, 200);
    click(200, 200, 40);
    run(CIRCLE_uio);
    EXPECT_TRUE(entities().empty());
    EXPECT_EQ(undoList.UndoCount(), 0);
}

TEST_F(CircleToolTest, ANewToolWhileDraggingLeavesNoCircle)
{
    click(200, 200);
    move(250, 200);
    move(260, 210);
    then([] { NewOption = 1; });
    run(CIRUIO_circle2pt);
    EXPECT_TRUE(entities().empty());
    EXPECT_EQ(undoList.UndoCount(), 0);
}

TEST_F(CircleToolTest, TypedCentreAndDiameterMakeACircleWithNothingToEdit)
{
    QBAR_Hilite(static_cast<short>(0));
    typeReturn(QBCircleCenterOn, {"1", "2", "0", "3"}, 3);
    CircleClass* circle = onlyCircle();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->SubKind(), CIRCLE_KindCenter);
    expectPoint(circle->Center(), Pt3D(1, 2, 0), "centre");
    EXPECT_NEAR(circle->Radius(), 1.5, 1e-9);
    undoList.PerformUndo(0);
    EXPECT_TRUE(entities().empty());
}

// A typed diameter of 0 is ignored; a negative one used to give a negative
// radius and is refused too.
TEST_F(CircleToolTest, ADiameterOfNoSizeOrBelowZeroMakesNothing)
{
    QBAR_Hilite(static_cast<short>(0));
    typeReturn(QBCircleCenterOn, {"1", "2", "0", "0"}, 3);
    typeReturn(QBCircleCenterOn, {"1", "2", "0", "-4"}, 3);
    EXPECT_TRUE(entities().empty());
    EXPECT_GT(CIRCLE_DefaultRadius(), 0);
}

// A circle changed from the QuickBar used to get no undo command and left
// the document unchanged; the change is now one command.
TEST_F(CircleToolTest, TypedDiameterEditsTheLastCircleAsOneUndoableCommand)
{
    cir_popup->SetCurOption(CIRCLE_OptionCenter, 0);
    click(200, 200);
    click(260, 200);
    CircleClass* circle = nullptr;
    double oldRadius = 0;
    Pt3D centre;
    then([&] {
        circle = onlyCircle();
        ASSERT_NE(circle, nullptr);
        oldRadius = circle->Radius();
        centre = circle->Center();
        globals->docChanged = 0;
        char x[64], y[64];
        std::snprintf(x, 64, "%.17g", centre.x);
        std::snprintf(y, 64, "%.17g", centre.y);
        typeReturn(QBCircleCenterOn, {x, y, "0", "10"}, 3);
    });
    run(CIRCLE_uio);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(entities().size(), 1u) << "the circle is edited, not copied";
    EXPECT_NEAR(circle->Radius(), 5.0, 1e-9);
    expectPoint(circle->Center(), centre, "centre kept");
    EXPECT_NE(globals->docChanged, 0);
    ASSERT_EQ(undoList.UndoCount(), 2);
    undoList.PerformUndo(0);
    EXPECT_NEAR(circle->Radius(), oldRadius, 1e-9);
    EXPECT_EQ(entities().size(), 1u);
}

// A selected circle loads the bar by its sub-kind; a typed diameter edits
// it as one command. Sub-kinds without a form leave the bar as it was.
TEST_F(CircleToolTest, TheBarLoadedForASelectedCircleEditsIt)
{
    cir_popup->SetCurOption(CIRCLE_OptionCenter, 0);
    click(200, 200);
    click(260, 200);
    run(CIRCLE_uio);
    CircleClass* circle = onlyCircle();
    ASSERT_NE(circle, nullptr);
    const Pt3D centre = circle->Center();
    const int commands = undoList.UndoCount();

    QBAR_Hilite(static_cast<short>(0));
    CIRUIO_Quickbar(circle);
    EXPECT_EQ(gQBar->currentField, 3u) << "the diameter is the field to type in";
    EXPECT_EQ(gQBar->callback, QBCircleCenterOn);
    char x[64], y[64];
    std::snprintf(x, 64, "%.17g", centre.x);
    std::snprintf(y, 64, "%.17g", centre.y);
    typeReturn(QBCircleCenterOn, {x, y, "0", "8"}, 3);
    EXPECT_EQ(entities().size(), 1u) << "the circle is edited, not copied";
    EXPECT_NEAR(circle->Radius(), 4.0, 1e-9);
    expectPoint(circle->Center(), centre, "centre kept");
    EXPECT_EQ(undoList.UndoCount(), commands + 1);

    // A line is not a circle: the bar is left alone.
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    CIRUIO_Quickbar(&line);
    EXPECT_EQ(gQBar->callback, QBCircleCenterOn);
}

// The tangent circle: two lines picked by snapping onto them; the circle of
// the current radius touching both, in the corner nearest the middle of the
// picks, stays with one undo command when the tool ends.
TEST_F(CircleToolTest, ATangentCircleTouchesBothPickedLinesInTheCornerOfThePicks)
{
    auto* across = new LineClass(at(100, 200), at(300, 200));
    auto* down = new LineClass(at(150, 100), at(150, 300));
    for (LineClass* l : {across, down}) {
        doc.entities->Insert(l);
        l->Regen();
    }
    SmartCursor->EnableSnaps(1, 1);
    cir_popup->SetCurOption(CIRCLE_OptionTangent, 0);
    click(250, 200);
    move(200, 160);
    click(150, 130);
    run(CIRCLE_uio);

    std::vector<CircleClass*> circles;
    for (EntData* e : entities())
        if (e->m_flags.type == ENT_CIRCLE) circles.push_back(static_cast<CircleClass*>(e));
    ASSERT_EQ(circles.size(), 1u) << "one tangent circle";
    CircleClass* c = circles[0];
    const double r = c->Radius();
    EXPECT_GT(r, 0);
    const Pt3D centre = c->Center();
    EXPECT_NEAR(std::fabs(centre.y - across->GetPts(0).y), r, 1e-9) << "touches the horizontal line";
    EXPECT_NEAR(std::fabs(centre.x - down->GetPts(0).x), r, 1e-9) << "touches the vertical line";
    // The corner of the picks: right of the vertical line, on the side of
    // the horizontal line the second pick lies on.
    const Pt3D p1 = at(250, 200), p2 = at(150, 130);
    const Pt3D middle((p1.x + p2.x) / 2, (p1.y + p2.y) / 2, 0);
    EXPECT_GT((centre.x - down->GetPts(0).x) * (middle.x - down->GetPts(0).x), 0);
    EXPECT_GT((centre.y - across->GetPts(0).y) * (middle.y - across->GetPts(0).y), 0);
    EXPECT_EQ(undoList.UndoCount(), 1);
    undoList.PerformUndo(0);
    EXPECT_EQ(entities().size(), 2u);
}

// Option held while the centre or opposite-point method waits for a first
// point: each click places a copy of the method's last circle, moved by its
// first defining point to the click, each one command, all of the same
// circle.
TEST_F(CircleToolTest, HoldingOptionPlacesCopiesOfTheLastCircleAtTheClicks)
{
    for (short option : {CIRCLE_OptionCenter, CIRCLE_OptionOpposite}) {
        SCOPED_TRACE(option == CIRCLE_OptionCenter ? "centre" : "opposite points");
        undoList.Clear();
        doc.entities->FreeList(1);
        cir_popup->SetCurOption(option, 0);
        click(200, 200);
        click(260, 200);
        optionClicks();
        run(CIRCLE_uio);
        const std::vector<EntData*> got = entities();
        ASSERT_EQ(got.size(), 3u);
        auto* first = static_cast<CircleClass*>(got[0]);
        const Pt3D targets[2] = {at(300, 300), at(320, 120)};
        for (int i = 0; i < 2; ++i) {
            auto* copy = static_cast<CircleClass*>(got[i + 1]);
            EXPECT_EQ(copy->SubKind(), first->SubKind());
            expectPoint(copy->GetPts(0), targets[i], "the copy's first point at the click");
            expectPoint(copy->Center() - copy->GetPts(0), first->Center() - first->GetPts(0), "a translation");
            EXPECT_NEAR(copy->Radius(), first->Radius(), 1e-9);
        }
        EXPECT_EQ(undoList.UndoCount(), 3) << "each copy is one command";
    }
}

TEST_F(CircleToolTest, ThreeTypedPointsMakeAThreePointCircleEvenInTheArcTool)
{
    QBAR_Hilite(static_cast<short>(0));
    typeReturn(QBCircle3Pts, {"0", "0", "0", "2", "0", "0", "1", "1", "0"}, 0);
    CircleClass* circle = onlyCircle();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->SubKind(), CIRCLE_KindThreePoint);
    expectPoint(circle->Center(), Pt3D(1, 0, 0), "centre");
    EXPECT_NEAR(circle->Radius(), 1.0, 1e-9);
}

TEST_F(CircleToolTest, TypedArcByCentreMakesTheSweepAsked)
{
    QBAR_Hilite(static_cast<short>(0));
    typeReturn(QBArcCenter, {"0", "0", "0", "2", "0", "90"}, 3);
    CircleClass* arc = onlyCircle();
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->SubKind(), CIRCLE_KindCenterArc);
    EXPECT_NEAR(arc->Radius(), 2.0, 1e-9);
    expectPoint(arc->StartPt(), Pt3D(2, 0, 0), "start");
    expectPoint(arc->EndPt(), Pt3D(0, 2, 0), "end");
}

} // namespace
} // namespace linetool_testing
