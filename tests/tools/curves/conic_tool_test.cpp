// The ellipse and conic tool driven through the input pump: each
// construction makes its curve from the clicked points, one undo removes the
// last curve, typed values create and edit ellipses and conics.
#include "tools/curves/conic_tool.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/globals.h"
#include "curve_tool_fixture.h"
#include "entities/curves/conic.h"
#include "entities/curves/ellipse.h"
#include "host/events.h"

namespace linetool_testing {
namespace {

// Each test first queues pointer and key events with click, move and hold, then calls run, which
// plays that script through the tool until it is used up. Results are read afterwards from the
// document's entity list and the undo list. Typed values skip the script: typeReturn calls the
// QuickBar callback at once.
class ConicToolTest : public LineToolBase {
protected:
    // Gives the model point under a window point, so expected geometry comes from the same
    // positions the script clicks.
    Pt3D at(short x, short y) const { return planePointAt(x, y); }
    // Sets the construction the tool will use, so it must come before run. A failed assertion here
    // leaves this helper alone; the calling test carries on.
    void choose(short option)
    {
        ASSERT_NE(conic_popup, nullptr);
        conic_popup->SetCurOption(option, 0);
    }
    // Lets one test run many cases from an empty document. The QuickBar is detached from its curve
    // before FreeList empties the entity list, so that values typed later cannot reach a curve of
    // the previous case.
    void reset()
    {
        undoList.Clear();
        QBAR_Hilite(static_cast<short>(0));
        doc.entities->FreeList(1);
    }
};

// One construction: its clicks, the curve expected (type, form), and for
// ellipses the centre and radii expected, as functions of the clicked
// model points.
struct ConicCase {
    const char* name;
    short option;
    std::vector<std::pair<short, short>> clicks;
    unsigned char type;
    // Compared with the entity's subType: an ELLIPSE_Kind value for ellipses, and 1, 2 or 3 for
    // the two-, three- and four-point conics.
    unsigned char form;
    // Centre and radii from the clicked points (ellipses only).
    std::function<void(const std::vector<Pt3D>&, Pt3D&, double&, double&)> expected;
};

TEST_F(ConicToolTest, EachConstructionDrawsItsCurveFromTheClickedPoints)
{
    // Declared ahead of the table because the diagonal and parallelogram entries capture it by
    // reference and call it later, inside the loop.
    const auto half = [](const Pt3D& a, const Pt3D& b) {
        return Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
    };
    const std::vector<ConicCase> cases = {
        {"centre and corner", CONIC_OptionCenter, {{200, 200}, {260, 160}}, ENT_ELLIPSE, ELLIPSE_KindCenter,
         [](const std::vector<Pt3D>& p, Pt3D& c, double& major, double& minor) {
             c = p[0];
             major = std::fabs(p[1].x - p[0].x);
             minor = std::fabs(p[1].y - p[0].y);
         }},
        {"centre and a tall corner keeps major along X", CONIC_OptionCenter, {{200, 200}, {220, 140}}, ENT_ELLIPSE,
         ELLIPSE_KindCenter,
         [](const std::vector<Pt3D>& p, Pt3D& c, double& major, double& minor) {
             // The corner is 20 window units across and 60 up or down, so the major radius
             // expected here is the shorter one. Major means the X direction, not the longer axis.
             c = p[0];
             major = std::fabs(p[1].x - p[0].x);
             minor = std::fabs(p[1].y - p[0].y);
         }},
        {"diagonal", CONIC_OptionDiag, {{100, 100}, {180, 140}}, ENT_ELLIPSE, ELLIPSE_KindDiag,
         [&](const std::vector<Pt3D>& p, Pt3D& c, double& major, double& minor) {
             // In window units the corners (100,100) and (180,140) give the centre (140,120) and
             // radii of 40 and 20, half of each side of the box.
             c = half(p[0], p[1]);
             major = std::fabs(p[1].x - p[0].x) / 2;
             minor = std::fabs(p[1].y - p[0].y) / 2;
         }},
        {"centre and conjugate semi-diameters", CONIC_OptionThreePoint, {{200, 200}, {260, 200}, {260, 170}},
         ENT_ELLIPSE, ELLIPSE_KindThreePoint,
         [](const std::vector<Pt3D>& p, Pt3D& c, double& major, double& minor) {
             // The second click ends one semi-diameter and the third is offset from the second by
             // the other: 60 across, then 30 up or down in window units. Neither is halved, unlike
             // in the parallelogram case.
             c = p[0];
             major = std::fabs(p[1].x - p[0].x);
             minor = std::fabs(p[2].y - p[1].y);
         }},
        {"three corners of the parallelogram", CONIC_OptionMajor, {{100, 200}, {180, 200}, {180, 160}}, ENT_ELLIPSE,
         ELLIPSE_KindMajor,
         [&](const std::vector<Pt3D>& p, Pt3D& c, double& major, double& minor) {
             // Here the clicks are corners, so the centre is midway between the first and third,
             // window point (140,180), and the sides of 80 and 40 are halved to radii of 40 and
             // 20.
             c = half(p[0], p[2]);
             major = std::fabs(p[1].x - p[0].x) / 2;
             minor = std::fabs(p[2].y - p[1].y) / 2;
         }},
        {"two-point conic", CONIC_OptionConic2, {{100, 200}, {200, 120}}, ENT_CONIC, 1, nullptr},
        {"three-point conic", CONIC_OptionConic3, {{100, 200}, {200, 200}, {150, 100}}, ENT_CONIC, 2, nullptr},
        {"four-point conic", CONIC_OptionConic4, {{100, 200}, {200, 200}, {150, 100}, {150, 160}}, ENT_CONIC, 3,
         nullptr},
    };
    for (const ConicCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        choose(c.option);
        std::vector<Pt3D> pts;
        for (const auto& [x, y] : c.clicks) {
            move(x, y);
            click(x, y);
            // Recorded in click order, so that pts[k] can be compared with the curve's defining
            // point k.
            pts.push_back(at(x, y));
        }
        run(CONIC_uio);
        const std::vector<EntData*> got = entities();
        ASSERT_EQ(got.size(), 1u);
        // Fatal on a mismatch, because the casts to EllipseClass and ConicClass below rely on this
        // type.
        ASSERT_EQ(got[0]->m_flags.type, c.type);
        EXPECT_EQ(got[0]->m_flags.subType, c.form);
        ASSERT_EQ(got[0]->GetNumDefPts(), static_cast<long>(pts.size()));
        for (size_t k = 0; k < pts.size(); ++k) expectPoint(got[0]->GetPts(static_cast<long>(k)), pts[k], "point");
        // The conic entries hold nullptr here, which makes the std::function test false and sends
        // them to the rho check.
        if (c.expected) {
            auto* e = static_cast<EllipseClass*>(got[0]);
            Pt3D centre;
            double major = 0, minor = 0;
            c.expected(pts, centre, major, minor);
            expectPoint(e->Center(), centre, "centre");
            EXPECT_NEAR(e->MajorRadius(), major, 1e-9);
            EXPECT_NEAR(e->MinorRadius(), minor, 1e-9);
        } else if (c.form != 3) {
            // The four-point conic takes its rho from the shoulder instead.
            EXPECT_NEAR(static_cast<ConicClass*>(got[0])->Rho(), CONIC_Rho(), 1e-12);
        }
        // Its display points are one polyline, so that it is drawn at all
        // (the box ellipses are sampled in closed form; the others through
        // the kernel edge, which these tests do not start).
        got[0]->CalcDisplayPts(2, 0.0);
        if (c.type == ENT_ELLIPSE && (c.form == ELLIPSE_KindCenter || c.form == ELLIPSE_KindDiag)) {
            EXPECT_GT(got[0]->NumDisplayPts(), 1);
        }
        if (got[0]->NumDisplayPts() > 0) {
            EXPECT_EQ(got[0]->DisplayPtKind(), 1);
        }
        // The curve is the one the Option-key copies follow; one undo command.
        EXPECT_EQ(CONIC_PreviousCurve(), got[0]);
        EXPECT_EQ(undoList.UndoCount(), 1);
    }
}

// Each case gives points that leave the curve without a width, a height or a usable tangent. An
// empty undo list matters as much as an empty document: a refused curve must not leave a command
// behind.
TEST_F(ConicToolTest, PointsThatFailTheChecksMakeNoCurve)
{
    struct Refused {
        const char* name;
        short option;
        std::vector<std::pair<short, short>> clicks;
    };
    const std::vector<Refused> cases = {
        {"corner on the centre's horizontal line", CONIC_OptionCenter, {{200, 200}, {260, 200}}},
        {"corner on the centre's vertical line", CONIC_OptionCenter, {{200, 200}, {200, 140}}},
        {"three collinear points", CONIC_OptionThreePoint, {{200, 200}, {260, 200}, {300, 200}}},
        {"conic chord along the start tangent", CONIC_OptionConic2, {{100, 200}, {200, 200}}},
        {"conic chord across the start tangent", CONIC_OptionConic2, {{100, 200}, {100, 100}}},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        choose(c.option);
        for (const auto& [x, y] : c.clicks) {
            move(x, y);
            click(x, y);
        }
        run(CONIC_uio);
        EXPECT_TRUE(entities().empty());
        EXPECT_EQ(undoList.UndoCount(), 0);
    }
}

// The script ends with the first corner placed and the second still following the pointer, so the
// tool has to drop the unfinished ellipse itself.
TEST_F(ConicToolTest, AnAbandonedPreviewLeavesNothingBehind)
{
    choose(CONIC_OptionDiag);
    click(100, 100);
    move(150, 150);
    move(180, 170);
    run(CONIC_uio);
    EXPECT_TRUE(entities().empty());
    EXPECT_EQ(undoList.UndoCount(), 0);
}

// Both ellipses are drawn in a single run, which also shows that the tool starts a new curve after
// finishing one.
TEST_F(ConicToolTest, OneUndoRemovesExactlyTheLastCurve)
{
    choose(CONIC_OptionDiag);
    click(100, 100);
    click(180, 140);
    click(200, 200);
    click(300, 260);
    run(CONIC_uio);
    // The helper's own assertions would return from the helper alone; this wrapper stops the test
    // as well. The helper clears docChanged just before the undo, so the next check shows that the
    // undo itself marks the document as changed.
    ASSERT_NO_FATAL_FAILURE(expectOneUndoLeavesTheFirstOfTwo());
    EXPECT_NE(globals->docChanged, 0);
}

TEST_F(ConicToolTest, TypedValuesCreateAnEllipseOrEditTheLastOne)
{
    // No ellipse attached: a "Center" ellipse on the plane's axes.
    QBAR_Hilite(static_cast<short>(0));
    // Fields 0 to 2 are the centre, field 3 the major radius and field 5 the minor radius.
    typeReturn(QBEllipse, {"1", "2", "0", "3", "0", "1.5", "90"}, 3);
    ASSERT_EQ(entities().size(), 1u);
    auto* e = static_cast<EllipseClass*>(entities()[0]);
    EXPECT_EQ(e->m_flags.subType, ELLIPSE_KindCenter);
    expectPoint(e->Center(), Pt3D(1, 2, 0), "centre");
    EXPECT_NEAR(e->MajorRadius(), 3, 1e-9);
    EXPECT_NEAR(e->MinorRadius(), 1.5, 1e-9);
    EXPECT_EQ(undoList.UndoCount(), 1);
    undoList.PerformUndo(0);
    EXPECT_TRUE(entities().empty());

    // A drawn "Diag" ellipse: typed X, Y, Z move its first corner and the
    // whole ellipse; typed radii resize it; the edit is undone on its own.
    undoList.Clear();
    choose(CONIC_OptionDiag);
    click(100, 100);
    click(180, 140);
    run(CONIC_uio);
    ASSERT_EQ(entities().size(), 1u);
    auto* diag = static_cast<EllipseClass*>(entities()[0]);
    // Attaching the ellipse turns the next typed values into an edit of it instead of a new
    // ellipse.
    QBAR_Hilite(diag);
    // Copied before typing, since the edit changes this same ellipse in place.
    const Pt3D p0 = diag->GetPts(0), p1 = diag->GetPts(1);
    const double major = diag->MajorRadius(), minor = diag->MinorRadius();
    char x[64], y[64], r1[64], r2[64];
    // Seventeen significant digits bring a double back exactly, so a value typed unchanged does
    // not shift the ellipse.
    std::snprintf(x, 64, "%.17g", p0.x + 1);
    std::snprintf(y, 64, "%.17g", p0.y - 2);
    std::snprintf(r1, 64, "%.17g", major);
    std::snprintf(r2, 64, "%.17g", minor);
    typeReturn(QBEllipse, {x, y, "0", r1, "0", r2, "90"}, 0);
    ASSERT_EQ(entities().size(), 1u);
    expectPoint(diag->GetPts(0), p0 + Pt3D(1, -2, 0), "moved corner");
    expectPoint(diag->GetPts(1), p1 + Pt3D(1, -2, 0), "moved opposite corner");
    EXPECT_NEAR(diag->MajorRadius(), major, 1e-9);
    // One command for drawing and one for the edit, so a single undo restores the corner and keeps
    // the ellipse.
    ASSERT_EQ(undoList.UndoCount(), 2);
    undoList.PerformUndo(0);
    ASSERT_EQ(entities().size(), 1u);
    expectPoint(diag->GetPts(0), p0, "corner back");

    // A typed radius of a "Diag" ellipse applies too, not only to "Center".
    QBAR_Hilite(diag);
    std::snprintf(x, 64, "%.17g", p0.x);
    std::snprintf(y, 64, "%.17g", p0.y);
    typeReturn(QBEllipse, {x, y, "0", "4", "0", r2, "90"}, 3);
    EXPECT_NEAR(diag->MajorRadius(), 4, 1e-9);
    EXPECT_NEAR(diag->MinorRadius(), minor, 1e-9);

    // Radii of no size and fields that do not parse are refused.
    const long commands = undoList.UndoCount();
    typeReturn(QBEllipse, {x, y, "0", "0", "0", r2, "90"}, 3);
    // The major radius of 2 is valid by itself. The radius staying at 4 shows that one unreadable
    // field rejects the whole entry.
    typeReturn(QBEllipse, {"abc", y, "0", "2", "0", r2, "90"}, 0);
    EXPECT_NEAR(diag->MajorRadius(), 4, 1e-9);
    EXPECT_EQ(undoList.UndoCount(), commands);
}

TEST_F(ConicToolTest, HoldingOptionPlacesCopiesOfTheLastCurveAtEachClick)
{
    choose(CONIC_OptionDiag);
    click(100, 100);
    click(180, 140);
    move(120, 300);
    // Option goes down after the ellipse is complete, while the tool waits for a new first point.
    // From here each click places a copy, until hold(0) lets the key go.
    hold(host::kModOption);
    move(130, 300);
    click(300, 300);
    click(400, 250);
    hold(0);
    move(410, 250);
    move(420, 250);
    run(CONIC_uio);
    const std::vector<EntData*> got = entities();
    ASSERT_EQ(got.size(), 3u);
    const Pt3D first = got[0]->GetPts(0), opposite = got[0]->GetPts(1);
    // Each copy sits at its click relative to the drawn ellipse's first point.
    const Pt3D clicks[2] = {at(300, 300), at(400, 250)};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(got[1 + i]->m_flags.type, ENT_ELLIPSE);
        expectPoint(got[1 + i]->GetPts(0), clicks[i], "copy corner");
        expectPoint(got[1 + i]->GetPts(1), clicks[i] + (opposite - first), "copy opposite corner");
    }
    // One command for the drawn ellipse and one for each of the two copies, so one undo leaves two
    // ellipses.
    EXPECT_EQ(undoList.UndoCount(), 3);
    undoList.PerformUndo(0);
    EXPECT_EQ(entities().size(), 2u);
}

TEST_F(ConicToolTest, TypedRhoIsClampedAndMovesTheShoulder)
{
    struct RhoCase {
        const char* typed;
        double stored;
    };
    // Typed rho is kept within 0.501 to 0.999: 0.3 is raised to 0.501, 2 is lowered to 0.999, and
    // 0.8 passes unchanged.
    for (const RhoCase& c : {RhoCase{"0.3", 0.501}, RhoCase{"2", 0.999}, RhoCase{"0.8", 0.8}}) {
        SCOPED_TRACE(c.typed);
        // With no conic attached, the typed value becomes the tool's current rho.
        QBAR_Hilite(static_cast<short>(0));
        typeReturn(QBConic, {c.typed}, 0);
        EXPECT_NEAR(CONIC_Rho(), c.stored, 1e-12);
    }
    choose(CONIC_OptionConic4);
    click(100, 200);
    click(200, 200);
    click(150, 100);
    click(150, 160);
    run(CONIC_uio);
    ASSERT_EQ(entities().size(), 1u);
    auto* conic = static_cast<ConicClass*>(entities()[0]);
    QBAR_Hilite(conic);
    typeReturn(QBConic, {"0.6"}, 0);
    EXPECT_NEAR(conic->Rho(), 0.6, 1e-12);
    // The first three points and the new rho determine the shoulder, so the fourth point must
    // leave its clicked place when rho is edited.
    expectPoint(conic->GetPts(3), CONIC_CalcShoulder(0.6, conic->GetPts(0), conic->GetPts(1), conic->GetPts(2)),
                "shoulder");
    // Drawing and editing the conic make the two commands; the three values typed with nothing
    // attached added none.
    EXPECT_EQ(undoList.UndoCount(), 2);
}

} // namespace
} // namespace linetool_testing
