// The shape mark of curves: every write of a curve's points and every
// change of the fields its kind keeps its shape in give a new mark; reading
// the curve, and writing the same points again, keep it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "entities/curves/circle.h"
#include "entities/curves/ellipse.h"
#include "line_point_support.h"

namespace {

using ShapeMarkTest = CurveEntityTest;

// A translation in the xy plane only. The matrix is set to identity first, so the curves it is
// applied to are moved and not otherwise changed.
Matrix4 moveBy(double dx, double dy)
{
    Matrix4 m;
    m.id();
    m.translate(dx, dy, 0);
    return m;
}

// One action on a curve and whether it has to give a new mark. With changes false the mark must
// stay exactly the same, not merely be valid.
struct Case {
    const char* what;
    std::function<void(CurveClass&)> act;
    bool changes;
};

// Makes a fresh curve for each case, so no case sees the writes of an earlier one and each mark is
// compared with that of an untouched curve. The mark is asked for twice before the action, because
// asking must not itself count as a change.
void expectCases(const std::function<std::unique_ptr<CurveClass>()>& make, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        auto curve = make();
        const uint64_t before = curve->ShapeMark();
        EXPECT_EQ(curve->ShapeMark(), before) << c.what << ": asked twice";
        c.act(*curve);
        // Only a difference is required; nothing here relies on marks growing or on their order.
        if (c.changes) EXPECT_NE(curve->ShapeMark(), before) << c.what;
        else EXPECT_EQ(curve->ShapeMark(), before) << c.what;
    }
}

TEST_F(ShapeMarkTest, EveryWriteOfALinesPointsChangesTheMarkAndReadingKeepsIt)
{
    const auto line = [] { return std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(10, 0, 0)); };
    // These must equal the points the factory above uses, since the case that writes the same
    // points again depends on it.
    const Pt3D ends[2] = {Pt3D(0, 0, 0), Pt3D(10, 0, 0)};
    // Only the x of the second point differs, 12 in place of 10, so a change of a single
    // coordinate has to be noticed.
    const Pt3D moved[2] = {Pt3D(0, 0, 0), Pt3D(12, 0, 0)};
    expectCases(line, {
        {"one point moved", [](CurveClass& c) { c.SetPts(1, Pt3D(12, 0, 0)); }, true},
        {"the points replaced", [&](CurveClass& c) { c.AssignPts(moved, 2); }, true},
        {"written through the reference", [](CurveClass& c) { c.RefPts(0).y = 1; }, true},
        {"written through the array", [](CurveClass& c) { c.AccessPts(0)[1].x = 11; }, true},
        {"transformed", [](CurveClass& c) { c.Modify(2, moveBy(1, 2), nullptr); }, true},
        {"reversed", [](CurveClass& c) { c.Direction(0); }, true},
        {"read as separate segments", [](CurveClass& c) { c.m_flags.SetSubType(LINE_SUBKIND_SEGMENTS); }, true},
        {"the same sub-kind again", [](CurveClass& c) { c.m_flags.SetSubType(c.m_flags.subType); }, false},
        {"the same point again", [](CurveClass& c) { c.SetPts(1, Pt3D(10, 0, 0)); }, false},
        {"the same points again", [&](CurveClass& c) { c.AssignPts(ends, 2); }, false},
        {"read", [](CurveClass& c) {
             // Evaluation, projection and length are run for their side effects alone: whatever
             // they compute or store on the way must not touch the mark. The results are not
             // checked.
             Pt3D p, t, f;
             double at = 0;
             Pt3D pts[5], tangents[5];
             c.GetPts(1);
             c.ReadPts();
             c.CalcOnePoint(2, 0.5, &p, &t);
             c.CalcEvenPoints(2, 0, 1, 5, pts, tangents);
             c.ProjectPoint(0, Pt3D(3, 4, 0), &f, &t, &at);
             c.GetCurveLength(0, 1);
         }, false},
    });
}

TEST_F(ShapeMarkTest, TheFieldsOfCirclesAndEllipsesTakePartInTheMark)
{
    // The radius is 3 and the end angle 90, so Radius(4) and EndAngle(120) are changes while
    // Radius(3) writes what is already there. The centre case differs from this arc in z alone.
    const auto arc = [] {
        return std::make_unique<CircleClass>(Pt3D(1, 2, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 3, 0, 90);
    };
    expectCases(arc, {
        {"radius", [](CurveClass& c) { static_cast<CircleClass&>(c).Radius(4); }, true},
        {"end angle", [](CurveClass& c) { static_cast<CircleClass&>(c).EndAngle(120); }, true},
        {"centre", [](CurveClass& c) { static_cast<CircleClass&>(c).Center(Pt3D(1, 2, 1)); }, true},
        {"transformed", [](CurveClass& c) { c.Modify(2, moveBy(0, 1), nullptr); }, true},
        {"the same radius", [](CurveClass& c) { static_cast<CircleClass&>(c).Radius(3); }, false},
        {"read", [](CurveClass& c) {
             Pt3D p, t;
             c.CalcOnePoint(2, 0.25, &p, &t);
             c.GetCurveLength(0, 1);
         }, false},
    });
    const auto ellipse = [] {
        return std::make_unique<EllipseClass>(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 5, 0.5, 0, 360, 2);
    };
    expectCases(ellipse, {
        {"transformed", [](CurveClass& c) { c.Modify(2, moveBy(3, 0), nullptr); }, true},
        {"recopied from a larger one", [](CurveClass& c) {
             // Equal to the ellipse under test except for 7 in place of 5, so the new mark has to
             // come from that one copied value.
             EllipseClass larger(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 7, 0.5, 0, 360, 2);
             static_cast<EllipseClass&>(c).CopyData(&larger);
         }, true},
        {"read", [](CurveClass& c) {
             Pt3D p, t;
             c.CalcOnePoint(2, 0.25, &p, &t);
         }, false},
    });
}

TEST_F(ShapeMarkTest, NoTwoCurvesShareAMarkEvenAtTheSameAddress)
{
    // All fifty lines have the same points, so a mark worked out from the coordinates would
    // repeat, and so might one taken from the address. insert gives false in second for a mark
    // already seen.
    std::set<uint64_t> seen;
    for (int i = 0; i < 50; ++i) {
        // Each freed before the next is made, so the allocator may well
        // hand out the same block again.
        auto line = std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        EXPECT_TRUE(seen.insert(line->ShapeMark()).second) << i;
    }
}

}  // namespace
