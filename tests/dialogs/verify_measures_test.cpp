// The Verify menu's measures: the distance rules of object pairs, point
// coordinates edited through their dialog, lengths of curves and solid
// edges, areas of regions, curves, facets and picked polygons, and volumes.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "base/international_strings.h"
#include "base/math/geometry_utils.h"
#include "base/qoz_list.h"
#include "base/units.h"
#include "dialogs/verify_dialogs.h"
#include "dialogs/verify_measures.h"
#include "entities/curves/circle.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/polygon.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/mesh.h"
#include "verify_fixture.h"

namespace {

using verify_testing::VerifyTest;
// Checks the measuring functions directly and the menu items through their dialogs. A test makes
// its objects with the fixture, picks them, queues one or more dialog steps with answer() and then
// calls the item, whose return value and dialog texts are compared with sizes worked out by hand.
// The items take their objects from the selection table, so a test that changes how an object is
// picked clears the table and picks again. Lengths are held in inches, and the unit tests change
// the unit only in the preferences made for the test.
constexpr double kPi = 3.141592653589793;

class VerifyMeasuresTest : public VerifyTest {
protected:
    // What the area dialogs showed: their titles and first values.
    struct AreaShown {
        std::string title;
        double first = 0;
        std::string firstLabel;
    };
    // The step keeps a reference to `into` and runs later, inside the command, so the vector must
    // outlive that call. The fields are read before OK ends the dialog.
    Step readArea(std::vector<AreaShown>& into)
    {
        return [&into](qozDialog& d) {
            into.push_back({field(d, 101), number(d, 102), field(d, 105)});
            push(d, SYS_OID_OK);
        };
    }
    static double distance(const Pt3D& p, const Pt3D& q) { return std::sqrt(sq(q.x - p.x) + sq(q.y - p.y) + sq(q.z - p.z)); }
    static double sq(double x) { return x * x; }
};

TEST_F(VerifyMeasuresTest, EachPairIsMeasuredByItsRule)
{
    // The sign of delta shows which object p lies on, and that is not always the first argument.
    // For the plane at z = 0 and the point at z = 7, p is the point and q its foot on the plane,
    // so delta is -7 although the plane comes first. For the line at z = 2.5 and the plane, p is
    // on the plane and q on the line, so delta is +2.5. For boxes and parallel planes, p is on the
    // first.
    const struct {
        const char* what;
        EntData *a, *b;
        bool measured;
        double distance;
        Pt3D delta;  // q - p; not checked where NAN
    } cases[] = {
        {"two points", point(Pt3D(1, 1, 1)), point(Pt3D(4, 5, 1)), true, 5, Pt3D(3, 4, 0)},
        {"a point on a line", point(Pt3D(1, 0, 0)), line(Pt3D(0, 0, 0), Pt3D(2, 0, 0)), true, 0, Pt3D(0, 0, 0)},
        {"a point off a line: its foot", point(Pt3D(1, 2, 0)), line(Pt3D(0, 0, 0), Pt3D(2, 0, 0)), true, 2,
         Pt3D(0, -2, 0)},
        {"two boxes 3 apart", block(Pt3D(0, 0, 0), 1, 1, 1), block(Pt3D(4, 0, 0), 1, 1, 1), true, 3, Pt3D(3, 0, 0)},
        {"parallel planes 5 apart", plane(Pt3D(0, 0, 0), Pt3D(0, 0, 1)), plane(Pt3D(2, 3, 5), Pt3D(0, 0, -1)), true,
         5, Pt3D(0, 0, 5)},
        {"planes at an angle meet", plane(Pt3D(1, 2, 0), Pt3D(0, 0, 1)), plane(Pt3D(4, 7, 9), Pt3D(1, 0, 0)), true, 0,
         Pt3D(0, 0, 0)},
        {"a line crossing a plane", plane(Pt3D(0, 0, 0), Pt3D(0, 0, 1)), line(Pt3D(0, 0, -1), Pt3D(1, 0, 1)), true, 0,
         Pt3D(0, 0, 0)},
        {"a line parallel to a plane", line(Pt3D(0, 0, 2.5), Pt3D(3, 1, 2.5)), plane(Pt3D(0, 0, 0), Pt3D(0, 0, 1)),
         true, 2.5, Pt3D(0, 0, 2.5)},
        {"a point and a plane", plane(Pt3D(0, 0, 0), Pt3D(0, 0, 1)), point(Pt3D(1, 1, 7)), true, 7, Pt3D(0, 0, -7)},
        {"two lines: no rule", line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), line(Pt3D(0, 1, 0), Pt3D(1, 1, 0)), false, 0,
         Pt3D()},
        {"a point and a solid: no rule", point(Pt3D(9, 9, 9)), block(Pt3D(0, 0, 0), 1, 1, 1), false, 0, Pt3D()},
    };
    for (const auto& c : cases) {
        Pt3D p, q;
        const short found = VERIFY_DistancePoints(c.a, c.b, &p, &q);
        ASSERT_EQ(found != 0, c.measured) << c.what;
        // Where no rule applies the two points have no meaning, so they are not compared.
        if (!c.measured) continue;
        EXPECT_NEAR(distance(p, q), c.distance, 1e-7) << c.what;
        EXPECT_NEAR(q.x - p.x, c.delta.x, 1e-7) << c.what;
        EXPECT_NEAR(q.y - p.y, c.delta.y, 1e-7) << c.what;
        EXPECT_NEAR(q.z - p.z, c.delta.z, 1e-7) << c.what;
    }
}

TEST_F(VerifyMeasuresTest, ACurveAndAFreeFormSurfaceAreMeasuredByTheKernel)
{
    // A 2 x 2 planar face bounded by four lines, and a line 2.5 above it.
    const Pt3D corners[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    qozList sides;
    // The index wraps round, so the fourth line runs from the last corner back to the first and
    // the outline is closed.
    for (int i = 0; i < 4; ++i) sides.Add(line(corners[i], corners[(i + 1) % 4]));
    // The face is not put into the document, so the test owns it and frees it.
    std::unique_ptr<ASurfClass> face(BuildAreaProfile(sides));
    ASSERT_NE(face, nullptr);
    // The line lies over the inside of the face, x from 0.5 to 1.5 at y = 1, so the shortest way
    // is straight down, 2.5.
    LineClass* above = line(Pt3D(0.5, 1, 2.5), Pt3D(1.5, 1, 2.5));
    // Both orders are tried, because the result must not depend on which of the two was picked
    // first.
    for (auto [a, b] : {std::pair<EntData*, EntData*>{above, face.get()}, {face.get(), above}}) {
        Pt3D p, q;
        ASSERT_TRUE(VERIFY_DistancePoints(a, b, &p, &q));
        EXPECT_NEAR(distance(p, q), 2.5, 1e-6);
    }
}

TEST_F(VerifyMeasuresTest, PlanesAtAnAngleMeetAtAPointOfBoth)
{
    SurfClass* a = plane(Pt3D(1, 2, 0), Pt3D(0, 0, 1));
    // The second plane holds the points where (y - 7) + (z - 9) = 0. On the first plane z is 0, so
    // the shared line is at y = 16, and p may lie anywhere along x.
    SurfClass* b = plane(Pt3D(4, 7, 9), Pt3D(0, std::sqrt(0.5), std::sqrt(0.5)));
    Pt3D p, q;
    ASSERT_TRUE(VERIFY_DistancePoints(a, b, &p, &q));
    EXPECT_NEAR(p.z, 0, 1e-9) << "on the first plane";
    EXPECT_NEAR((p.y - 7) * std::sqrt(0.5) + (p.z - 9) * std::sqrt(0.5), 0, 1e-9) << "and on the second";
}

TEST_F(VerifyMeasuresTest, TheDistanceItemMeasuresTheFirstTwoRecords)
{
    PointClass* a = point(Pt3D(0, 0, 0));
    PointClass* b = point(Pt3D(0, 3, 4));
    LineClass* third = line(Pt3D(10, 0, 0), Pt3D(11, 0, 0));
    pick(a);
    // With one record there is no pair: the item prompts and returns 0 without a dialog, so no
    // step is queued.
    EXPECT_EQ(verify_distance(), 0);
    EXPECT_EQ(prompt(), text(1620)) << "one object";
    pick(b);
    // The third object is there to be ignored. The first two differ by 0, 3 and 4, which gives the
    // distance 5.
    pick(third);
    double shown[4] = {};
    std::string title;
    answer({[&](qozDialog& d) {
        const unsigned ids[4] = {102, 105, 107, 109};
        for (int i = 0; i < 4; ++i) shown[i] = number(d, ids[i]);
        push(d, SYS_OID_OK);
    }});
    EXPECT_EQ(verify_distance(), 1);
    EXPECT_DOUBLE_EQ(shown[0], 5);
    EXPECT_DOUBLE_EQ(shown[1], 0);
    EXPECT_DOUBLE_EQ(shown[2], 3);
    EXPECT_DOUBLE_EQ(shown[3], 4);
}

TEST_F(VerifyMeasuresTest, APairNoRuleMeasuresGetsANoteAndNoDistance)
{
    // Two parallel lines are 1 apart, but no rule covers a pair of lines, so the item must say so
    // and not show a number.
    pick(line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    pick(line(Pt3D(0, 1, 0), Pt3D(1, 1, 0)));
    std::vector<std::string> boxes;
    answer({readBox(boxes)});
    EXPECT_EQ(verify_distance(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind(text(6521), 0), 0u) << "a note, not a distance dialog: " << boxes[0];
}

TEST_F(VerifyMeasuresTest, TheDistanceIsShownInTheDocumentUnit)
{
    userPrefs->unitGroup->UnitType = UNIT_Millimeter;
    double values[4];
    // One inch along x is 25.4 mm, both as the distance in values[0] and as the x component in
    // values[1].
    VERIFY_DistanceValues(Pt3D(0, 0, 0), Pt3D(1, 0, 0), values);
    EXPECT_NEAR(values[0], 25.4, 1e-9);
    EXPECT_NEAR(values[1], 25.4, 1e-9);
    for (double noise : {-0.0, -1e-17}) {
        VERIFY_DistanceValues(Pt3D(0, 0, 0), Pt3D(3, noise, 0), values);
        // Since -0.0 equals 0, the comparison before this one cannot tell them apart; the sign bit
        // is what would print as a minus.
        EXPECT_EQ(values[2], 0) << noise;
        EXPECT_FALSE(std::signbit(values[2])) << "no component reads -0";
    }
}

TEST_F(VerifyMeasuresTest, AnEditedPointMovesInOneCommandAndOnlyWhenItsPointWasPicked)
{
    PointClass* dot = point(Pt3D(1, 2, 3));
    SolidClass* solid = block(Pt3D(0, 0, 0), 1, 1, 1);
    // A copy taken before any edit, to compare with after the dialog.
    const Pt3D solidPoint = solid->GetPts(0);
    auto typeX = [&](const char* x) {
        return std::vector<Step>{typeInto(qozVerifyXYZDlgC::kXId, x), [](qozDialog& d) { push(d, SYS_OID_OK); }};
    };
    // OK without a change: nothing recorded.
    pick(dot);
    answer({[](qozDialog& d) { push(d, SYS_OID_OK); }});
    EXPECT_EQ(verify_xyz(), 1);
    // The count is 0 here, so neither making nor picking the objects records a command, and the
    // later count of 1 belongs to the edit alone.
    EXPECT_EQ(undoList.UndoCount(), 0);

    // The point is still selected from the run before, so the same record is used again. Only x is
    // typed; y and z must stay 2 and 3.
    answer(typeX("7"));
    EXPECT_EQ(verify_xyz(), 1);
    EXPECT_TRUE(dot->GetPts(0) == Pt3D(7, 2, 3));
    ASSERT_EQ(undoList.UndoCount(), 1);
    EXPECT_STREQ(undoList.TopUndoCmd()->Name(), text(1629).c_str());
    UNDO_UndoCmd(0);
    EXPECT_TRUE(dot->GetPts(0) == Pt3D(1, 2, 3)) << "one undo puts it back";

    // A solid picked as a whole shows its picked point, and keeps its points.
    selection.DeSelect(0);
    // Part -1 means no vertex or other part was picked. The typed 7 then has no point of the solid
    // to go to, so nothing may move or be recorded.
    pick(solid, PICK_KIND_EXTENTS, -1, Pt3D(0.5, 0.5, 1));
    const long commands = undoList.UndoCount();
    answer(typeX("7"));
    EXPECT_EQ(verify_xyz(), 1);
    EXPECT_TRUE(solid->GetPts(0) == solidPoint);
    EXPECT_EQ(undoList.UndoCount(), commands);
}

TEST_F(VerifyMeasuresTest, CancelInThePointDialogEndsTheItemAtOnce)
{
    pick(point(Pt3D(1, 2, 3)));
    pick(point(Pt3D(4, 5, 6)));
    int shown = 0;
    // One step is queued for two picked points. The return value 0 tells a cancelled item from a
    // finished one.
    answer({[&](qozDialog& d) {
        ++shown;
        push(d, SYS_OID_CANCEL);
    }});
    EXPECT_EQ(verify_xyz(), 0);
    EXPECT_EQ(shown, 1) << "the second point is not offered";
}

// The function answers -1 for a solid that has no length to give, and 0 for an object that is not
// a solid. A caller that adds lengths must tell the two apart.
TEST_F(VerifyMeasuresTest, SolidEdgeLengthsByHowTheSolidWasPicked)
{
    SolidClass* solid = block(Pt3D(0, 0, 0), 1, 2, 3);
    ASSERT_FALSE(solid->data.edgeIds.empty());
    EXPECT_EQ(GetSolidEdgeLength(solid, 1), -1) << "not selected";
    pick(solid);
    // A block has four edges in each direction, so 1, 2 and 3 give 4 * 6 = 24.
    EXPECT_NEAR(GetSolidEdgeLength(solid, 1), 4 * (1 + 2 + 3), 1e-6) << "picked whole: all its edges";
    // The old record must go first, or the solid would be in the table both as a whole and by its
    // edge.
    selection.DeSelect(0);
    const long edge = solid->data.edgeIds[0];
    pick(solid, PICK_KIND_EDGE, edge);
    EXPECT_NEAR(GetSolidEdgeLength(solid, 1), GEI_EdgeLength(solid, edge), 1e-12) << "picked at an edge: that edge";
    selection.DeSelect(0);
    pick(solid, PICK_KIND_VERTEX, 1);
    EXPECT_EQ(GetSolidEdgeLength(solid, 1), -1) << "picked at a vertex: nothing";
    EXPECT_EQ(GetSolidEdgeLength(point(Pt3D()), 1), 0) << "not a solid";
}

TEST_F(VerifyMeasuresTest, LengthsAreShownObjectByObjectUntilCancelled)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    LineClass* b = line(Pt3D(0, 1, 0), Pt3D(0, 4, 0));
    // The colour is read before the item runs, so that the check below can show that the object
    // has its own colour again.
    const RGB8 colour = a->m_flags.pen.GetRGB();
    pick(a);
    pick(b);
    std::vector<std::string> boxes;
    answer({readBox(boxes), readBox(boxes)});
    EXPECT_EQ(verify_length(), 1);
    ASSERT_EQ(boxes.size(), 2u);
    for (double length : {2.0, 3.0}) {
        char value[128] = "";
        // The expected text is made with the same unit function and digits preference, so the
        // check holds whatever number of digits is set.
        UNIT_ConvertToString(length, -1, 2, PREFS_DisplayDecimalDigits(), value);
        bool found = false;
        // Each length is looked for in both boxes, so the order in which the objects are shown
        // does not matter.
        for (const std::string& box : boxes) found = found || box.find(value) != std::string::npos;
        EXPECT_TRUE(found) << value;
    }
    boxes.clear();
    answer({readBox(boxes, true)});
    // Cancelling still returns 1 here, since one length was shown, whereas the point dialog's item
    // returns 0 on cancel.
    EXPECT_EQ(verify_length(), 1);
    EXPECT_EQ(boxes.size(), 1u) << "cancel ends the item after the current object";
    for (LineClass* l : {a, b}) {
        EXPECT_TRUE(l->m_flags.pen.GetRGB() == colour) << "its colour comes back";
        EXPECT_TRUE(l->m_flags.IsSelected(1)) << "and its selection";
    }
    selection.DeSelect(0);
    // pick() marks the object as well as the table, so both are cleared to reach the state where
    // nothing is selected.
    a->m_flags.SetSelected(0);
    b->m_flags.SetSelected(0);
    EXPECT_EQ(verify_length(), 0);
    EXPECT_EQ(prompt(), text(696));
}

TEST_F(VerifyMeasuresTest, ARectangleOfLinesIsOneRegion)
{
    const Pt3D corners[4] = {{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {0, 2, 0}};
    for (int i = 0; i < 4; ++i) pick(line(corners[i], corners[(i + 1) % 4]));
    std::vector<AreaShown> shown;
    answer({readArea(shown)});
    EXPECT_EQ(verify_area(), 1);
    ASSERT_EQ(shown.size(), 1u) << "one dialog for the region";
    // The sides are 3 and 2, so the area is 6, shown in square inches.
    EXPECT_NEAR(shown[0].first, 6, 1e-6);
    EXPECT_EQ(shown[0].firstLabel, "in2");
    EXPECT_EQ(doc.Count(), 4) << "the region is not put into the document";
}

TEST_F(VerifyMeasuresTest, AnOpenArcIsNoRegionAndHasNoArea)
{
    // A quarter circle from 0 to 90 degrees. Its ends do not meet, so it bounds no region.
    pick(add(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2.0, 0.0, 90.0)));
    std::vector<std::string> boxes;
    answer({readBox(boxes)});
    EXPECT_EQ(verify_area(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], text(3467)) << "the alert, and no area dialog";
}

TEST_F(VerifyMeasuresTest, CurveAreas)
{
    auto* circle = add(new CircleClass(Pt3D(1, 1, 0), 2.0));
    // The tolerance of one part in 10^9 rules out an area taken from a polygon of points.
    EXPECT_NEAR(GetObjectArea(circle), kPi * 4, kPi * 4 * 1e-9) << "a full circle, exactly";
    auto* ellipse = add(new EllipseClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(0, 0, 1), 0.5, 0, 360, 2));
    Pt3D points[100];
    // The parameter is worked out in float, and the next check allows almost no difference, so the
    // points must be the same ones the function uses. The first and last are the two ends of the
    // full turn.
    for (int i = 0; i < 100; ++i) ellipse->CalcOnePoint(1, float(i) / 99.0f, &points[i], nullptr);
    EXPECT_DOUBLE_EQ(GetObjectArea(ellipse), CalcPtArea(points, 100)) << "the polygon of 100 of its points";
    // The half axes are 4 and 2, so the true area is about 25.133. A polygon inside the ellipse
    // falls short by about 0.017, hence the wide tolerance. The sign depends on the direction of
    // the points, so it is dropped.
    EXPECT_NEAR(std::fabs(GetObjectArea(ellipse)), kPi * 4 * 2, 0.02);
    EXPECT_EQ(GetObjectArea(nullptr), 0);

    std::vector<AreaShown> shown;
    pick(circle);
    answer({readArea(shown)});
    EXPECT_EQ(verify_area(), 1);
    ASSERT_EQ(shown.size(), 1u) << "the circle through its region";
    EXPECT_NEAR(shown[0].first, kPi * 4, 1e-3);
}

// The area item passes over a polygon object and returns 0, while GetObjectArea and the properties
// dialog both give 2 * 2 = 4.
TEST_F(VerifyMeasuresTest, APolygonObjectHasNoAreaItemDialogButAnArea)
{
    const Pt3D corners[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    PolyClass* polygon = add(POLY_CreateArb(corners, 4, 0));
    ASSERT_NE(polygon, nullptr);
    pick(polygon);
    EXPECT_EQ(verify_area(), 0) << "no dialog";
    EXPECT_NEAR(std::fabs(GetObjectArea(polygon)), 4, 1e-9);
    double area = 0;
    answer({[&](qozDialog& d) {
        // The area is read from field 104 before Cancel. Closing that dialog by Cancel still makes
        // the item return 1.
        area = number(d, 104);
        push(d, SYS_OID_CANCEL);
    }});
    EXPECT_EQ(verify_properties(), 1);
    EXPECT_NEAR(area, 4, 1e-3) << "the properties item measures it";
}

TEST_F(VerifyMeasuresTest, APolygonEitherWayRoundEnclosesTheSameArea)
{
    // The outline turns inward at (1, 1). The strip is 4 by 1, and the triangle over it has the
    // base 1 and the height 2, so 4 + 1 = 5.
    Pt3D ccw[5] = {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}, {0, 3, 0}};
    Pt3D cw[5];
    for (int i = 0; i < 5; ++i) cw[i] = ccw[4 - i];
    const double expected = 4 + 1;  // the strip and the triangle over its left end
    // The direction of the corners may change the sign of the result, so only its size is
    // compared.
    EXPECT_NEAR(std::fabs(CalcPtArea(ccw, 5)), expected, 1e-12);
    EXPECT_NEAR(std::fabs(CalcPtArea(cw, 5)), expected, 1e-12);
    EXPECT_EQ(CalcPtArea(ccw, 2), 0) << "two corners enclose nothing";
}

TEST_F(VerifyMeasuresTest, MetricDocumentsShowSquareMillimetresCentimetresAndMetres)
{
    // The input is one square inch: 25.4 * 25.4 = 645.16 square millimetres, or 1/144 square foot
    // and 1/1296 square yard. The four metric rows must show the same three units whichever length
    // unit is set.
    const struct {
        short unit;
        const char* labels[3];
        double values[3];
    } cases[] = {
        {UNIT_Millimeter, {"mm2", "cm2", "m2"}, {645.16, 6.4516, 0.00064516}},
        {5, {"mm2", "cm2", "m2"}, {645.16, 6.4516, 0.00064516}},
        {6, {"mm2", "cm2", "m2"}, {645.16, 6.4516, 0.00064516}},
        {9, {"mm2", "cm2", "m2"}, {645.16, 6.4516, 0.00064516}},
        {1, {"in2", "ft2", "yd2"}, {1, 1.0 / 144, 1.0 / 1296}},
    };
    for (const auto& c : cases) {
        userPrefs->unitGroup->UnitType = c.unit;
        std::string labels[3];
        double values[3] = {};
        answer({[&](qozDialog& d) {
            for (unsigned i = 0; i < 3; ++i) {
                // Value and label of a row are three ids apart: 102 goes with 105, 103 with 106
                // and 104 with 107.
                labels[i] = field(d, 105 + i);
                values[i] = number(d, 102 + i);
            }
            push(d, SYS_OID_OK);
        }});
        DisplayArea("Area", 1.0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(labels[i], c.labels[i]) << "unit " << c.unit;
            // The tolerance scales with the value, since a fixed one would let the small square
            // metre figure pass with few correct digits.
            EXPECT_NEAR(values[i], c.values[i], c.values[i] * 1e-9) << "unit " << c.unit;
        }
    }
}

TEST_F(VerifyMeasuresTest, AConvexQuadrilateralFacetAddsExactlyItsOwnArea)
{
    // A kite whose first three corners alone would miss half of it.
    const Pt3D corners[4] = {{0, 0, 0}, {3, -1, 0}, {4, 2, 0}, {0.5, 1.5, 0}};
    MeshClass* kite = add(new MeshClass(corners, 4));
    Pt3D outline[4] = {corners[0], corners[1], corners[2], corners[3]};
    // The first three corners make a triangle of 5 and the fourth adds one of 2.5, so the facet
    // must give 7.5.
    const double expected = std::fabs(CalcPtArea(outline, 4));
    EXPECT_NEAR(VERIFY_FacetArea(kite), expected, expected * 1e-12);
    EXPECT_NEAR(GetObjectArea(kite), expected, expected * 1e-12);
}

TEST_F(VerifyMeasuresTest, VolumesOfTwoBoxesAndACylinder)
{
    std::vector<SolidClass*> solids = {block(Pt3D(0, 0, 0), 1, 2, 3), block(Pt3D(5, 0, 0), 2, 2, 2),
                                       cylinder(Pt3D(10, 0, 0), 1, 2)};
    for (SolidClass* s : solids) pick(s);
    std::vector<std::string> boxes;
    answer({readBox(boxes), readBox(boxes), readBox(boxes)});
    EXPECT_EQ(verify_volume(), 1);
    ASSERT_EQ(boxes.size(), 3u) << "one report a solid";
    double sum = 0, shown = 0;
    for (SolidClass* s : solids) {
        double values[23] = {};
        ASSERT_TRUE(GEI_MassProperties(s, values));
        // The first of the mass properties is the volume. It is summed apart from the boxes, so a
        // wrong solid and a wrongly printed number show up as different failures.
        sum += values[0];
        EXPECT_TRUE(s->m_flags.IsSelected(1));
    }
    for (const std::string& box : boxes) {
        const size_t equals = box.find('=');
        ASSERT_NE(equals, std::string::npos) << box;
        // Reading starts after the equals sign; atof skips the blanks and stops at the unit text.
        shown += std::atof(box.c_str() + equals + 1);
    }
    const double closed = 6 + 8 + kPi * 2;
    EXPECT_NEAR(sum, closed, closed * 1e-9);
    // Rounding to four decimals can be off by 0.00005 in each box, and three boxes are added.
    EXPECT_NEAR(shown, closed, 3 * 0.00005 + 1e-9) << "four decimals each";
}

// The sentence of the volume box with the shipped texts: the label of the
// mass properties field loses its colon before the "=".
TEST_F(VerifyMeasuresTest, TheVolumeSentenceReadsVolumeEqualsWithTheShippedTexts)
{
    InternationalString shipped;
    // The file is loaded and checked before SS is changed, so a failed load leaves the old texts
    // in use.
    ASSERT_TRUE(shipped.LoadFile(KESTRO_SHIPPED_STRINGS));
    InternationalString* saved = SS;
    SS = &shipped;
    pick(block(Pt3D(0, 0, 0), 1, 2, 3));
    std::vector<std::string> boxes;
    answer({readBox(boxes)});
    EXPECT_EQ(verify_volume(), 1);
    // The saved texts go back before the checks. A failing ASSERT returns at once, and SS would
    // then point at a local object that no longer exists.
    SS = saved;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind(" Volume =   6.0000 ", 0), 0u) << boxes[0];
    EXPECT_EQ(boxes[0].find(':'), std::string::npos) << boxes[0];
}

}  // namespace
