// The constraint kit link: the callbacks on geometry and dimension nodes,
// their registration with a dimension system, and sketches solved by the
// solver behind it (the geometry moves only when the solve succeeds).
#include <cmath>
#include <cstring>

#include "base/units.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_record.h"
#include "dimensions/linear_dimension.h"
#include "entities/curves/circle.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/point.h"
#include "entities/solids/solid.h"
#include "sketch/constraint.h"
#include "sketch/constraint_creation.h"
#include "sketch/constraint_kit.h"
#include "sketch/dimension_system.h"
#include "sketch/sketch_bookkeeping.h"
#include "sketch_fixture.h"

namespace sketch_testing {
namespace {

// The rectangle of four lines: horizontal bottom and top, vertical sides,
// corners coincident, the start fixed and the bottom of a given length.
struct Rectangle {
    // The sides run head to tail in this order, each one's end at the next one's start. The corner
    // constraints depend on it, as they tie an end (-3) to a start (-1) all the way round.
    LineClass* bottom;
    LineClass* right;
    LineClass* top;
    LineClass* left;
};

// The fixture makes one sketch in the XY plane. Tests of single callbacks use loose entities from
// line() and add(), while tests that solve use member() and circle(), which link what they make to
// the sketch. The solving tests call DCM_SolveSketch directly, without opening the sketch for
// editing.
class ConstraintKitTest : public SketchTest {
protected:
    void SetUp() override
    {
        SketchTest::SetUp();
        // With the normal along z and the x axis along x, the sketch's own coordinates agree with
        // the drawing's x and y, so the tests can write expected positions directly.
        Pt3D n(0, 0, 1), x(1, 0, 0);
        EntData* plane = nullptr;
        sketch = Create2DSketchEntity(Pt3D(), n, x, &plane);
        ASSERT_NE(sketch, nullptr);
    }
    LineClass* member(Pt3D a, Pt3D b)
    {
        LineClass* l = line(a, b);
        LINK_AddPCLink(l, sketch, LINK_SKETCH, 0, 2);
        return l;
    }
    CircleClass* circle(Pt3D c, double r)
    {
        auto* e = add(new CircleClass(c, r, Pt3D(0, 0, 1)));
        LINK_AddPCLink(e, sketch, LINK_SKETCH, 0, 2);
        return e;
    }
    // A point of the sketch at the origin, fixed, on the start of `on`.
    PointClass* fixedOrigin(EntData* on)
    {
        Pt3D origin(0, 0, 0);
        auto* corner = add(new PointClass(origin));
        LINK_AddPCLink(corner, sketch, LINK_SKETCH, 0, 2);
        // Only the point is fixed and the curve is tied to it by its start, so the curve can still
        // turn and change length about that corner.
        constrain(DCM_FIXED, corner, nullptr);
        constrain(DCM_COINCIDENT, corner, on, -1, -1);
        return corner;
    }
    // The rectangle's sides constrained, with the bottom's driving length
    // dimension (returned) and its start fixed at the origin.
    DCMClass* constrainRectangle(const Rectangle& r, double length)
    {
        // Nothing in this function ties the rectangle to a place; the tests also call fixedOrigin
        // on the bottom, without which the whole shape could slide.
        constrain(DCM_HORIZONTAL, r.bottom, nullptr);
        constrain(DCM_HORIZONTAL, r.top, nullptr);
        constrain(DCM_VERTICAL, r.right, nullptr);
        constrain(DCM_VERTICAL, r.left, nullptr);
        constrain(DCM_COINCIDENT, r.bottom, r.right, -3, -1);
        constrain(DCM_COINCIDENT, r.right, r.top, -3, -1);
        constrain(DCM_COINCIDENT, r.top, r.left, -3, -1);
        constrain(DCM_COINCIDENT, r.left, r.bottom, -3, -1);
        // The dimension is returned so that a test can change its value and solve again.
        return constrain(DCM_DIM_DISTANCE, r.bottom, nullptr, -10, -10, length);
    }
    static Pt3D start(LineClass* l) { return l->GetPts(0); }
    static Pt3D end(LineClass* l) { return l->GetPts(1); }

    SolidClass* sketch = nullptr;
};

// Only x and y are compared. A tolerance of 0.0 asks for exactly the same position, which the
// tests use after a solve that must not move anything.
void expectNear(const Pt3D& p, double x, double y, double tolerance, const char* what)
{
    EXPECT_NEAR(p.x, x, tolerance) << what;
    EXPECT_NEAR(p.y, y, tolerance) << what;
}

TEST_F(ConstraintKitTest, GeometryCodesByEntityType)
{
    struct Case {
        EntData* e;
        int code;
    };
    LineClass* l = line(Pt3D(), Pt3D(1, 0, 0));
    CircleClass* c = add(new CircleClass(Pt3D(), 1.0));
    Case cases[] = {{l, DCM_G_LINE}, {c, DCM_G_CIRCLE}};
    for (const Case& k : cases) {
        DCMGEIClass* node = DCM_GetDCMClass(k.e);
        EXPECT_EQ(DCM_g_identify(node), k.code);
    }
    // This node is made from an entity type alone, without an entity behind it, so the callback
    // has to answer from the type.
    DCMGEIClass polygon(static_cast<short>(ENT_POLYGON));
    EXPECT_EQ(DCM_g_identify(&polygon), 0) << "a polygon node answers 0 (and beeps)";
    EXPECT_EQ(DCM_g_identify(nullptr), 0);
}

TEST_F(ConstraintKitTest, DimensionCodesByConstraintKind)
{
    // Each pair is a constraint kind and the code the callback must give for it. Seven kinds share
    // code 4. Code 0 belongs to kind 24 but is also the answer for 19 and 44, so a 0 alone does
    // not tell which was meant.
    const std::pair<short, int> table[] = {
        {24, 0}, {25, 1}, {27, 2}, {26, 3}, {21, 4}, {23, 4}, {28, 4}, {29, 4}, {32, 4}, {42, 4}, {43, 4},
        {22, 5}, {20, 6}, {18, 7}, {30, 9}, {38, 10}, {39, 11}, {33, 12}, {31, 13}, {11, 14}, {41, 15}, {34, 18},
        {19, 0}, {44, 0}};
    for (const auto& [kind, code] : table) {
        DCMGEIClass node(kind);
        EXPECT_EQ(DCM_dimension_type(&node), code) << "kind " << kind;
    }
    DCMGEIClass valued(static_cast<short>(24));
    // The value is set on the node itself, with no constraint behind it, and must be read from
    // there. Without a node the answer is 0.
    valued.node.value = 2.5;
    EXPECT_EQ(DCM_dimension_value(&valued), 2.5);
    EXPECT_EQ(DCM_dimension_value(nullptr), 0.0);
}

TEST_F(ConstraintKitTest, CallbacksReadCirclesEllipsesAndLines)
{
    CircleClass* c = add(new CircleClass(Pt3D(2, 3, 0), 1.5));
    double out[2] = {};
    DCM_circle_center(out, DCM_GetDCMClass(c));
    EXPECT_NEAR(out[0], 2, 1e-12);
    EXPECT_NEAR(out[1], 3, 1e-12);
    EXPECT_NEAR(DCM_circle_radius(DCM_GetDCMClass(c)), 1.5, 1e-12);
    EXPECT_EQ(DCM_circle_radius(nullptr), 0.0);

    auto* e = add(new EllipseClass());
    e->Center(Pt3D(1, 1, 0));
    // The x axis is the direction of the major radius, so turning it to +y makes the callback
    // report (0, 1).
    e->XAxis(Pt3D(0, 1, 0));
    e->MajorRadius(4);
    e->MinorRadius(2);
    DCMGEIClass* en = DCM_GetDCMClass(e);
    EXPECT_NEAR(DCM_ellipse_major_radius(en), 4, 1e-12);
    EXPECT_NEAR(DCM_ellipse_minor_radius(en), 2, 1e-12);
    DCM_ellipse_direction(out, en);
    EXPECT_NEAR(out[1], 1, 1e-12);
    EXPECT_EQ(DCM_ellipse_major_radius(DCM_GetDCMClass(c)), 0.0) << "a circle is no ellipse";

    // The line goes 3 across and 4 up, so its length is 5 and its direction (0.6, 0.8).
    LineClass* l = line(Pt3D(1, 1, 0), Pt3D(4, 5, 0));
    DCMGEIClass* ln = DCM_GetDCMClass(l);
    DCM_parametric_direction(out, ln);
    EXPECT_NEAR(out[0], 0.6, 1e-12);
    EXPECT_NEAR(out[1], 0.8, 1e-12);
    // The second derivative starts at 9, so the zeros expected below must have been written by the
    // callback.
    double p[2] = {}, d1[2] = {}, d2[2] = {9, 9};
    // The parameter is a share of the line: 0.5 gives the midpoint (2.5, 3), even though the
    // derivative is by length.
    DCM_parametric_evaluator(p, d1, d2, ln, 0.5);
    EXPECT_NEAR(p[0], 2.5, 1e-12);
    EXPECT_NEAR(p[1], 3.0, 1e-12);
    // The kernel's line is parametrised by length: its first derivative is
    // the unit direction.
    EXPECT_NEAR(d1[0], 0.6, 1e-12);
    EXPECT_NEAR(d1[1], 0.8, 1e-12);
    EXPECT_NEAR(d2[0], 0.0, 1e-12);
    EXPECT_NEAR(d2[1], 0.0, 1e-12);
    double a = 0, b = 0;
    EXPECT_EQ(DCM_parametric_limits(&a, &b, ln), 1);
    // The limits come back with the higher one first, 1 and then 0, so a caller may not take the
    // first as the lower bound.
    EXPECT_EQ(a, 1.0);
    EXPECT_EQ(b, 0.0);
    EXPECT_EQ(DCM_parametric_period(ln), 1.0);
}

TEST_F(ConstraintKitTest, TransformMovesTheEntityByTheTwoByThreeMatrix)
{
    LineClass* l = line(Pt3D(1, 0, 0), Pt3D(3, 0, 0));
    // A quarter turn about the origin, then (5, 1).
    double m[2][3] = {{0, -1, 5}, {1, 0, 1}};
    DCM_transform(m, DCM_GetDCMClass(l));
    expectNear(start(l), 5, 2, 1e-12, "start");
    expectNear(end(l), 5, 4, 1e-12, "end");

    // With no entity to move, the node's own point takes the transform: (1, 1) shifted by (2, -1)
    // gives (3, 0).
    DCMGEIClass free;
    free.node.point = Pt3D(1, 1, 0);
    double shift[2][3] = {{1, 0, 2}, {0, 1, -1}};
    DCM_transform(shift, &free);
    expectNear(free.node.point, 3, 0, 1e-12, "a node without entity moves its point");
}

TEST_F(ConstraintKitTest, RegistrationFillsEveryEntryInOrder)
{
    dimension_system ds(sketch);
    DCM_FrustumTable before;
    ds.enquire_frustum_functions(&before);
    EXPECT_EQ(before.g_identify, nullptr);
    EXPECT_EQ(DCM_InitFrustrum(&ds), 1);
    EXPECT_TRUE(ds.registered());
    DCM_FrustumTable t;
    ds.enquire_frustum_functions(&t);
    // Every slot is compared by name. Many callbacks have the same signature, so two of them
    // swapped would still compile and only these checks would show it.
    EXPECT_EQ(t.g_identify, &DCM_g_identify);
    EXPECT_EQ(t.point_point, &DCM_point_point);
    EXPECT_EQ(t.line_point, &DCM_line_point);
    EXPECT_EQ(t.line_direction, &DCM_line_direction);
    EXPECT_EQ(t.circle_center, &DCM_circle_center);
    EXPECT_EQ(t.circle_radius, &DCM_circle_radius);
    EXPECT_EQ(t.ellipse_center, &DCM_ellipse_center);
    EXPECT_EQ(t.ellipse_direction, &DCM_ellipse_direction);
    EXPECT_EQ(t.ellipse_major_radius, &DCM_ellipse_major_radius);
    EXPECT_EQ(t.ellipse_minor_radius, &DCM_ellipse_minor_radius);
    EXPECT_EQ(t.dimension_type, &DCM_dimension_type);
    EXPECT_EQ(t.dimension_value, &DCM_dimension_value);
    EXPECT_EQ(t.dimension_point, &DCM_dimension_point);
    EXPECT_EQ(t.dimension_point_update, &DCM_dimension_point_update);
    EXPECT_EQ(t.directed_distance, &DCM_directed_distance);
    EXPECT_EQ(t.pattern_multiplier, &DCM_pattern_multiplier);
    EXPECT_EQ(t.transform, &DCM_transform);
    EXPECT_EQ(t.set_radius, &DCM_set_radius);
    EXPECT_EQ(t.set_major_radius, &DCM_set_major_radius);
    EXPECT_EQ(t.set_minor_radius, &DCM_set_minor_radius);
    EXPECT_EQ(t.parametric_limits, &DCM_parametric_limits);
    EXPECT_EQ(t.parametric_period, &DCM_parametric_period);
    EXPECT_EQ(t.parametric_direction, &DCM_parametric_direction);
    EXPECT_EQ(t.parametric_evaluator, &DCM_parametric_evaluator);
    EXPECT_EQ(t.parametric_regenerate, &DCM_parametric_regenerate);
    EXPECT_EQ(t.dimension_parameter, &DCM_dimension_parameter);
    EXPECT_EQ(t.dimension_parameter_update, &DCM_dimension_parameter_update);
    EXPECT_EQ(t.variable_start_value, &DCM_variable_start_value);
    EXPECT_EQ(t.variable_dist_start_sign, &DCM_variable_dist_start_sign);
    EXPECT_EQ(t.variable_new_value, &DCM_variable_new_value);
    EXPECT_EQ(t.equation_type, &DCM_equation_type);
    EXPECT_EQ(t.equation_constant_value, &DCM_equation_constant_value);
    EXPECT_EQ(t.equation_coefficient_value, &DCM_equation_coefficient_value);
    EXPECT_EQ(t.equation_residual, &DCM_equation_residual);
    EXPECT_EQ(t.equation_derivative_value, &DCM_equation_derivative_value);
    EXPECT_EQ(t.abort, &DCM_abort);
    EXPECT_EQ(t.erased_node, &DCM_erased_node);
    // The size check holds only while the table is made of pointers alone, and it fails to compile
    // when an entry is added without raising DCM_FrustumEntries.
    static_assert(sizeof(DCM_FrustumTable) == DCM_FrustumEntries * sizeof(void*), "37 entries");

    // One empty entry out of 37 is enough for a refusal. A second system is used so that the
    // attempt starts from one with nothing registered.
    DCM_FrustumTable partial = t;
    partial.abort = nullptr;
    dimension_system refused(sketch);
    EXPECT_EQ(refused.register_frustum_functions(&partial), 0) << "an incomplete table is refused";
}

TEST_F(ConstraintKitTest, VariableAndEquationCallbacks)
{
    VarEquation v(VAR_KIND_USER);
    v.value = 3;
    EXPECT_EQ(DCM_variable_start_value(&v), 3);
    DCM_variable_new_value(7, &v);
    EXPECT_EQ(v.value, 7);
    EXPECT_EQ(DCM_variable_dist_start_sign(&v), 0);
    // Of the types tried, 4 gives 1 and 2 gives 0, the same answer as for no equation at all.
    v.equType = 4;
    EXPECT_EQ(DCM_equation_type(&v), 1);
    v.equType = 2;
    EXPECT_EQ(DCM_equation_type(&v), 0);
    EXPECT_EQ(DCM_equation_type(nullptr), 0);
    // The output starts at 9 so that the zero has to be written by the callback. It is set back to
    // 9 before the derivative call for the same reason.
    double c = 2.5, out = 9;
    EXPECT_EQ(DCM_equation_coefficient_value(&v, &v, &c), 2.5);
    EXPECT_EQ(DCM_equation_residual(&v, &out), 0);
    EXPECT_EQ(out, 0.0);
    out = 9;
    // The derivative callback returns 1 where the residual callback returns 0, although both write
    // 0.0 to their output.
    EXPECT_EQ(DCM_equation_derivative_value(&v, &v, nullptr, &out), 1);
    EXPECT_EQ(out, 0.0);
    EXPECT_EQ(DCM_abort(), 0);
    DCM_ErasedNodeSeen(true);
    DCM_erased_node(1, nullptr, nullptr);
    EXPECT_TRUE(DCM_ErasedNodeSeen(true));
}

TEST_F(ConstraintKitTest, ConnectionParametersByParent)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = line(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    DCMClass* c = constrain(DCM_COINCIDENT, a, b, -3, -1);
    // The two parameters differ, so the checks below show which parent was matched: a is the first
    // parent and goes with param1, b is the second and goes with param2.
    c->param1 = 1.0;
    c->param2 = 0.0;
    DCMGEIClass* node = DCM_GetDCMClass(c);
    node->node.kind = DCM_COINCIDENT;
    EXPECT_EQ(DCM_dimension_parameter(node, DCM_GetDCMClass(a)), 1.0);
    EXPECT_EQ(DCM_dimension_parameter(node, DCM_GetDCMClass(b)), 0.0);
    // An update has to reach both the constraint and the copy on its node; if only one changed,
    // the two would disagree on where the curves connect.
    DCM_dimension_parameter_update(0.25, node, DCM_GetDCMClass(b));
    EXPECT_EQ(c->param2, 0.25);
    EXPECT_EQ(node->node.param2, 0.25);
    DCM_dimension_parameter_update(0.75, node, DCM_GetDCMClass(a));
    EXPECT_EQ(c->param1, 0.75);
}

TEST_F(ConstraintKitTest, ParallelNodeTurnsTheSecondLineAndRadiusNodeSetsTheRadius)
{
    LineClass* first = member(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* second = member(Pt3D(0, 2, 0), Pt3D(3, 3, 0));
    // With the first line held, the only way to make the two parallel is to turn the second, which
    // rises 1 over 3 as drawn. The end points checked below confirm that the first did not move.
    first->m_flags.locked = 1;  // given: the solver turns the other
    constrain(DCM_PARALLEL, first, second);
    CircleClass* c = circle(Pt3D(8, 8, 0), 1.0);
    constrain(DCM_DIM_RADIUS, c, nullptr, -10, -10, 2.5);

    const DCM_SolveOutcome out = DCM_SolveSketch(sketch);
    ASSERT_EQ(out.solved, 1) << out.refused;
    const Pt3D d = end(second) - start(second);
    EXPECT_NEAR(d.y, 0.0, 1e-9) << "turned parallel to the first";
    EXPECT_NEAR(start(first).x, 0.0, 1e-12);
    EXPECT_NEAR(end(first).x, 4.0, 1e-12);
    EXPECT_NEAR(c->Radius(), 2.5, 1e-9) << "through DCM_set_radius";
}

TEST_F(ConstraintKitTest, DrivingDimensionSolvesTheRectangleAndAConflictLeavesItAsItWas)
{
    // The corners meet exactly but no side is quite level or upright, so the solve has to
    // straighten all four while keeping them joined.
    Rectangle r{member(Pt3D(0, 0, 0), Pt3D(7, 0.5, 0)), member(Pt3D(7, 0.5, 0), Pt3D(7.2, 3, 0)),
                member(Pt3D(7.2, 3, 0), Pt3D(0.1, 3.1, 0)), member(Pt3D(0.1, 3.1, 0), Pt3D(0, 0, 0))};
    DCMClass* length = constrainRectangle(r, 10.0);
    // The first corner stays where it is: a point fixed at the origin.
    PointClass* corner = fixedOrigin(r.bottom);

    DCM_SolveOutcome out = DCM_SolveSketch(sketch);
    ASSERT_EQ(out.solved, 1) << out.refused;
    expectNear(start(r.bottom), 0, 0, 1e-9, "bottom start");
    expectNear(end(r.bottom), 10, 0, 1e-9, "bottom end");
    EXPECT_NEAR(end(r.right).x, 10, 1e-9);
    EXPECT_NEAR(start(r.left).x, 0, 1e-9);
    EXPECT_NEAR(end(r.top).y, start(r.top).y, 1e-9);

    // The length changed: solved again.
    length->value = 12.0;
    // The system is solved again after only the value has changed, so a solve must read the
    // dimension afresh and not reuse the earlier length of 10.
    out = DCM_SolveSketch(sketch);
    ASSERT_EQ(out.solved, 1);
    EXPECT_NEAR(end(r.bottom).x, 12, 1e-9);

    // A conflicting constraint: the bottom may not also be vertical.
    const Pt3D before = end(r.bottom);
    // A line can be horizontal and vertical at once only if it has no length, and the dimension of
    // 12 rules that out.
    DCMClass* conflict = constrain(DCM_VERTICAL, r.bottom, nullptr);
    out = DCM_SolveSketch(sketch);
    EXPECT_EQ(out.solved, 0);
    // The solver names what it cannot satisfy together: the new vertical
    // or the constraints it fights (the bottom's horizontal and length).
    ASSERT_FALSE(out.conflicting.empty()) << "the conflicting constraints are named";
    for (EntData* e : out.conflicting) {
        auto* c = dynamic_cast<DCMClass*>(e);
        ASSERT_NE(c, nullptr);
        EntData* on = nullptr;
        LINK_GetPLink(c->Links(), LINK_CONSTRAINTS, 1, &on);
        // The solver may name any of the constraints in the fight, so each one listed must be the
        // new vertical or have the bottom or its fixed corner as first parent.
        const bool aboutBottom = on == r.bottom || on == corner;
        EXPECT_TRUE(c == conflict || aboutBottom) << "kind " << c->kind;
    }
    expectNear(end(r.bottom), before.x, before.y, 0.0, "the geometry as it was");

    // What the user is told names the conflicting constraints.
    const std::string said = DCM_UnsolvedText(out);
    // A search from the back limited to position 0 finds the text only at the very start, so this
    // asks whether the message begins with it.
    EXPECT_EQ(said.rfind(text(6564), 0), 0u) << said;
    // The name is read with a limit of 255 into 256 zeroed characters, so it stays terminated.
    char name[256] = {};
    out.conflicting[0]->GetSubName(name, 255, 1);
    EXPECT_NE(said.find(name), std::string::npos) << said;
}

// A solve moves the dimensions on the geometry it moved at once: the
// rectangle's bottom driven to a new length, the right side's vertical
// dimension (which drives nothing) measures the side's new ends, keeps its
// line beside it and reads its length, without waiting for the sketch to
// be left.
TEST_F(ConstraintKitTest, ASolveMovesTheDimensionsOnTheMovedGeometry)
{
    // The rectangle is drawn true and 7 wide, so the first change in its shape comes from the new
    // length given later.
    Rectangle r{member(Pt3D(0, 0, 0), Pt3D(7, 0, 0)), member(Pt3D(7, 0, 0), Pt3D(7, 3, 0)),
                member(Pt3D(7, 3, 0), Pt3D(0, 3, 0)), member(Pt3D(0, 3, 0), Pt3D(0, 0, 0))};
    DCMClass* length = constrainRectangle(r, 7.0);
    // The first corner stays at the origin: the right side moves.
    fixedOrigin(r.bottom);
    auto* side = new HVPDim(&gDimenData);
    side->m_flags.SetSubType(DIMKIND_Vertical);
    // The first two points are the ends being measured and the third places the dimension line,
    // here 1 to the right of the side.
    const Pt3D pts[3] = {start(r.right), end(r.right), Pt3D(8, 1.5, 0)};
    side->AssignPts(pts, 3);
    side->SetText(gDimenStr);
    LINK_AddPCLink(r.right, side, LINK_DIM_TEXT, 0, 1);
    // The ids record which definition points of the side are measured. With them the dimension can
    // find the ends again after the side has moved.
    side->pointId1 = static_cast<int32_t>(DIMEN_PtToId(r.right, start(r.right)));
    side->pointId2 = static_cast<int32_t>(DIMEN_PtToId(r.right, end(r.right)));
    thelist->Insert(side);
    ASSERT_NE(side->Regen(), 0);
    // The offset is taken after Regen, so it compares the dimension's own settled position with
    // the one after the solve.
    const double offset = side->GetPts(2).x - start(r.right).x;

    // Going from 7 to 10 with the left corner held carries the right side 3 along x. Its height
    // stays 3, so the dimension must move and still read the same value.
    length->value = 10.0;
    const DCM_SolveOutcome out = DCM_SolveSketch(sketch);
    ASSERT_EQ(out.solved, 1) << out.refused;
    ASSERT_NEAR(end(r.bottom).x, 10, 1e-9) << "the bottom took its length";
    ASSERT_NEAR(start(r.right).x, 10, 1e-9) << "and the right side moved";
    expectNear(side->GetPts(0), start(r.right).x, start(r.right).y, 1e-9, "the dimension's first point");
    expectNear(side->GetPts(1), end(r.right).x, end(r.right).y, 1e-9, "the dimension's second point");
    EXPECT_NEAR(side->GetPts(2).x - start(r.right).x, offset, 1e-9) << "its line as far beside the side";
    EXPECT_NEAR(side->GetDimValue(), 3.0, 1e-9);
    // What it draws: its witness lines run from the side's new ends (past
    // their gap) to its line, none from the old corners.
    for (int i = 0; i < 4; ++i) {
        // Two witness lines have four end points. Each must lie at x = 10 or beyond and level with
        // an end of the side, y = 0 or y = 3; a point left at an old corner would have x = 7.
        const Pt3D& w = side->witnessPts[i];
        EXPECT_GE(w.x, 10.0 - 1e-9) << "witness point " << i;
        EXPECT_LE(w.x, side->GetPts(2).x + 1.0) << "witness point " << i;
        EXPECT_TRUE(std::fabs(w.y) < 1e-9 || std::fabs(w.y - 3.0) < 1e-9) << "witness point " << i << " y " << w.y;
    }
}

TEST_F(ConstraintKitTest, ADrivingDimensionWithATypedValueSetsTheLength)
{
    LineClass* l = member(Pt3D(0, 0, 0), Pt3D(7, 3, 0));
    constrain(DCM_HORIZONTAL, l, nullptr);
    fixedOrigin(l);
    auto* dim = new DimenClass();
    dim->m_flags.subType = DIMKIND_Parallel;
    // This flag makes the dimension set the length instead of only measuring it.
    dim->Settings().dimFlags |= DIMFLAG_Driving;
    ASSERT_NE(dim->SetTextStr(DIMEN_ItemValue, "10"), nullptr);
    // With automatic text off, the 10 typed above stands as the value, not the measured length of
    // the slanted line, about 7.6.
    dim->Settings().autoText = 0;  // a typed value
    LINK_AddPCLink(l, dim, LINK_DIM_TEXT, 0, 1);
    thelist->Insert(dim);

    const DCM_SolveOutcome out = DCM_SolveSketch(sketch);
    ASSERT_EQ(out.solved, 1) << out.refused;
    // The typed number is in the drawing's unit, so the expected length is converted in the same
    // way and the test does not depend on which unit that is.
    const double length = UNIT_ConvertFrom(10, -1);
    expectNear(start(l), 0, 0, 1e-9, "start");
    expectNear(end(l), length, 0, 1e-9, "the typed length, horizontal");
}

// An angle between two lines lies strictly between 0 and 180 degrees: any
// other is refused by the dimension's name and moves nothing (the solver
// would meet it by its cosine), while one inside is met.
TEST_F(ConstraintKitTest, AnAngleOutsideZeroTo180IsRefusedAndOneInsideIsMet)
{
    const struct {
        double angle;
        bool met;
    } cases[] = {{30, true}, {150, true}, {-30, false}, {0, false}, {180, false}, {200, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        LineClass* a = member(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
        LineClass* b = member(Pt3D(0, 1, 0), Pt3D(3, 4, 0));
        // Holding a along the x axis makes the direction of b alone decide the angle. As drawn b
        // is at 45 degrees, so both 30 and 150 need a real turn.
        a->m_flags.locked = 1;  // given: the solver turns the other
        constrain(DCM_DIM_ANGLE, a, b, -10, -10, c.angle);
        const Pt3D before0 = start(b), before1 = end(b);
        const DCM_SolveOutcome out = DCM_SolveSketch(sketch);
        if (c.met) {
            ASSERT_EQ(out.solved, 1) << out.refused;
            const Pt3D d = end(b) - start(b);
            const double turned = std::atan2(d.y, d.x) * 180.0 / M_PI;
            // The absolute cosine ignores which way the lines point: 30 and 150 degrees both give
            // about 0.866, so a result counts for either sense of the line.
            EXPECT_NEAR(std::fabs(std::cos(turned * M_PI / 180.0)), std::fabs(std::cos(c.angle * M_PI / 180.0)), 1e-7);
        } else {
            EXPECT_EQ(out.solved, 0);
            // A refused dimension is named in `refused`, and the message for the user has to
            // contain that name.
            EXPECT_FALSE(out.refused.empty()) << "the dimension is named";
            EXPECT_NE(DCM_UnsolvedText(out).find(out.refused), std::string::npos);
            expectNear(start(b), before0.x, before0.y, 0.0, "nothing moved");
            expectNear(end(b), before1.x, before1.y, 0.0, "nothing moved");
        }
        // The next case on lines of its own.
        for (EntData* e : {static_cast<EntData*>(a), static_cast<EntData*>(b)}) {
            // Old lines left linked to the sketch would be solved again with the next case, and an
            // angle refused earlier could then make a later refusal pass for the wrong reason.
            LINK_RemoveLinks(e, 0, 0);
            e->m_flags.deleted = 1;
        }
    }
}

TEST_F(ConstraintKitTest, AKindTheSolverCannotHoldIsRefusedByName)
{
    LineClass* a = member(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = member(Pt3D(2, 0, 0), Pt3D(3, 1, 0));
    // A symmetry between two lines with nothing to mirror them about is turned down before any
    // geometry changes. The reason is given in `refused`, where a failed solve of the rectangle
    // fills `conflicting`.
    constrain(DCM_SYMMETRIC, a, b);
    const Pt3D before = end(b);
    const DCM_SolveOutcome out = DCM_SolveSketch(sketch);
    EXPECT_EQ(out.solved, 0);
    EXPECT_FALSE(out.refused.empty());
    expectNear(end(b), before.x, before.y, 0.0, "nothing moved");
    EXPECT_NE(DCM_UnsolvedText(out).find(out.refused), std::string::npos);
}

TEST_F(ConstraintKitTest, EditingASketchMakesItsSystemAndResolveSolvesIt)
{
    // Opening the sketch for editing needs the edition to be set, which the tests that call
    // DCM_SolveSketch directly do without.
    ASSERT_EQ(rtiMgr.PushRuntimeFlavor(rtiKestro), 1) << "an edition with constraints";
    LineClass* a = member(Pt3D(0, 0, 0), Pt3D(5, 1, 0));
    constrain(DCM_HORIZONTAL, a, nullptr);
    // There is no current system until the sketch is activated, and leaving sketch mode must clear
    // it again, so the pointer from DCM_GetDS is good only while the sketch is open.
    ASSERT_EQ(DCM_GetDS(), nullptr);
    ASSERT_EQ(ActivateSketch(sketch, 0), 1);
    ASSERT_NE(DCM_GetDS(), nullptr) << "the sketch's dimension system";
    EXPECT_EQ(DCM_GetDS()->sketch(), sketch);
    // Resolving works on the active sketch and is not told which one, so the sketch has to be
    // activated first. It returns 1 when the solve succeeds, and the line drawn with a rise of 1
    // must then be level.
    EXPECT_EQ(DCM_ResolveUIO(0), 1);
    EXPECT_NEAR(end(a).y, start(a).y, 1e-9);
    ExitSketchMode();
    EXPECT_EQ(DCM_GetDS(), nullptr);
}

}  // namespace
}  // namespace sketch_testing
