// Section, aligned-section and detail views: cut curves and their hatches,
// the halves kept behind the plane, the shaded pass, bent sections, and
// details trimmed to their circle.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "annotation/hatch.h"
#include "base/globals.h"
#include "drawing/auxview_refinement.h"
#include "drawing/auxview_regen.h"
#include "drawing_fixture.h"
#include "edit/curve_clipping.h"
#include "edit/transform_engine.h"
#include "entities/core/line_patterns.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/primitive_data.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/free_surface.h"
#include "kernel/bodies/test_bodies.h"
#include "kernel/hidden_lines.h"
#include "kernel/kernel.h"

using drawing_testing::ModelDrawingTest;
using drawing_testing::TestEntity;

namespace {

// The plane y = 5 seen from the top view: its normal points to -y, so the
// side kept lies at y > 5.
const std::vector<Pt3D> kAcross = {Pt3D(-10, 5, 10), Pt3D(40, 5, 10)};

// Each test runs with editing hooks and solid fields of its own. SetUp keeps copies of both global
// tables before changing them and TearDown writes them back, so replacements made inside a test,
// as in the aligned-section test, end with it too.
class SectionViewTest : public ModelDrawingTest {
protected:
    void SetUp() override
    {
        ModelDrawingTest::SetUp();
        // Both copies must be taken before the install call and the assignments below. Taken
        // later, they would hold the test's own entries, and TearDown would restore those for the
        // tests that follow.
        m_edit = AUXVIEW_EditHooks();
        m_fields = KERNEL_FeatureFields();
        SOLIDS_InstallPrimitiveFields();
        // The solid's own axes place the detail's cutting cylinder.
        KERNEL_FeatureFields().frame = [](EntData* e, Pt3D* x, Pt3D* y) {
            auto* s = dynamic_cast<SolidClass*>(e);
            // For an entity that is not a solid the lambda returns false and leaves both axes
            // unwritten, so a caller has to look at the result before using them.
            if (s == nullptr) return false;
            *x = s->data.xAxis;
            *y = s->data.yAxis;
            return true;
        };
        // The tests inspect curves and halves directly after Regen returns, so background
        // refinement is turned off to keep the view from changing between the call and the checks.
        AUXVIEW_SetBackgroundRefinement(false);
        AuxViewEditHooks& edit = AUXVIEW_EditHooks();
        edit.trimListToCircle = TrimListToCircle;
        edit.cutListWithLine = CutListWithLine;
        edit.transformList = TransformList;
    }
    void TearDown() override
    {
        // Pending refinements are cancelled before the hook tables go back, so none is left to run
        // against entries that have changed under it.
        AUXVIEW_CancelRefinements();
        AUXVIEW_SetBackgroundRefinement(true);
        AUXVIEW_EditHooks() = m_edit;
        KERNEL_FeatureFields() = m_fields;
        ModelDrawingTest::TearDown();
    }

    // The solid is a cube of edge 10 whose low corner lands at (x, y, 0): box(20, 20) covers 20 to
    // 30 in x and in y. Row 3 of the matrix holds the shift.
    SolidClass* box(double x, double y = 0)
    {
        auto* s = new SolidClass();
        GEI_AssignBody(s, test_bodies::box(10, 10, 10), 0);
        Matrix4 m;
        m.m[3][0] = x;
        m.m[3][1] = y;
        s->Modify(2, m, nullptr);
        list.Insert(s);
        return s;
    }
    // A top view of the solids.
    AuxViewClass* source(std::vector<EntData*> shown, short mode = 7)
    {
        AuxViewClass* v = frame(50, 900, 450, 500);
        v->m_flags.SetSubType(AUXVIEW_Standard);
        v->view->MakeView(Pt3D(5, 5, 100), Pt3D(5, 5, 5), Pt3D(0, 1, 0));
        v->lineMode = mode;
        v->shadeMode = 0;
        v->hlOptions[0] = 255;
        v->hlOptions[1] = 255;
        // The solids become parents of the view in the order given. Tests that look at results by
        // index, such as hatches[0] and hatches[1], rely on that order.
        for (EntData* e : shown) LINK_AddPCLink(e, v, LINK_AUXVIEW_PARENT, 0, 2);
        return v;
    }
    // A section of the source along the line points given (two for a plain
    // section, more for an aligned one).
    AuxViewClass* section(AuxViewClass* from, std::vector<Pt3D> line, unsigned char kind = AUXVIEW_Section)
    {
        AuxViewClass* v = frame(500, 900, 950, 500);
        v->m_flags.SetSubType(kind);
        v->alignment = 2;
        v->lineMode = 7;
        v->shadeMode = 0;
        // The section takes over the source's hidden-line switches, so the two views do not differ
        // in them.
        std::memcpy(v->hlOptions, from->hlOptions, sizeof v->hlOptions);
        // AssignPts replaces the whole point array, so the two frame corners are read out first
        // and put back in front. The cutting line therefore starts at index 2: a plain section has
        // four points, a section of three segments has six.
        std::vector<Pt3D> pts = {v->GetPts(0), v->GetPts(1)};
        pts.insert(pts.end(), line.begin(), line.end());
        v->AssignPts(pts.data(), static_cast<long>(pts.size()));
        // The section's parent is the source view, not the solids. It reaches the bodies through
        // the source's own parent links.
        LINK_AddPCLink(from, v, LINK_AUXVIEW_PARENT, 0, 2);
        return v;
    }
    static std::vector<EntData*> childrenOf(AuxViewClass* v, short kind)
    {
        qozList children;
        v->GetChildren(kind, &children);
        std::vector<EntData*> out;
        for (long i = 0; i < children.Count(); ++i) out.push_back(LINK_ListEntity(&children, i));
        return out;
    }
    static std::vector<HatchClass*> hatchesOf(AuxViewClass* v)
    {
        std::vector<HatchClass*> out;
        // The hatches hang on the view-dependent link, apart from the cut curves, which are
        // children of the view. Other entities may share that link, so the type is tested before
        // the cast.
        for (EntData* e : childrenOf(v, LINK_AUXVIEW_VIEWDEPEND))
            if (e->m_flags.type == ENT_HATCH) out.push_back(static_cast<HatchClass*>(e));
        return out;
    }
    // Linked children of kind 91 that are deleted: reachable through links
    // though no longer shown.
    static int deletedButLinked(AuxViewClass* v)
    {
        int n = 0;
        EntData* c = nullptr;
        // Link indices start at 1 and the walk ends when no further link is found. It reads the
        // links directly because GetChildren leaves deleted entities out and would hide what is
        // counted here.
        for (long i = 1; LINK_GetCLink(v->Links(), LINK_AUXVIEW_CHILD, i, &c); ++i)
            if (c != nullptr && c->m_flags.deleted != 0) ++n;
        return n;
    }
    // A section across two boxes side by side, hatched.
    AuxViewClass* hatchedSectionOfTwoBoxes(SolidClass** second)
    {
        // The boxes cover x from 0 to 10 and from 20 to 30, both with y from 0 to 10. The line at
        // y = 5 runs from x = -10 to 40, so it cuts each of them in half.
        SolidClass* a = box(0);
        *second = box(20);
        AuxViewClass* v = section(source({a, *second}), kAcross);
        v->sectionHatch = 1;
        return v;
    }
    // Measures how far a body extends in y. Asked from far below (y = -100) it gives the body's
    // lowest y, from far above (y = 100) its highest.
    static double closestY(EntData* solid, const Pt3D& from)
    {
        Pt3D closest;
        EXPECT_TRUE(GEI_FindClosestPoint(solid, from, &closest, nullptr, nullptr, nullptr));
        return closest.y;
    }

private:
    AuxViewEditHooks m_edit;
    KernelFeatureFields m_fields;
};

}  // namespace

TEST_F(SectionViewTest, EveryCutBodyGetsAHatchTurnedFortyFiveDegreesFromTheLast)
{
    SolidClass* b = nullptr;
    AuxViewClass* v = hatchedSectionOfTwoBoxes(&b);
    v->sectionOnly = 1;
    ASSERT_EQ(v->Regen(1), 1);
    std::vector<HatchClass*> hatches = hatchesOf(v);
    ASSERT_EQ(hatches.size(), 2u);
    EXPECT_NEAR(hatches[1]->GetRotation(), hatches[0]->GetRotation() + 45, 1e-9);
    // The plane cuts each cube in a square, so two boxes give 2 * 4 = 8 curves. With sectionOnly
    // set, no edges from behind the plane are added to that number.
    EXPECT_EQ(childrenOf(v, LINK_AUXVIEW_CHILD).size(), 8u) << "four cut edges per box";

    // The second box moves off the plane: its hatch is retired for good.
    Matrix4 away;
    // The shift takes the second box to y from 100 to 110, clear of the plane at y = 5. It is
    // still a parent of the source, so the next Regen has to notice the miss itself.
    away.m[3][1] = 100;
    b->Modify(2, away, nullptr);
    ASSERT_EQ(v->Regen(1), 1);
    EXPECT_EQ(hatches[0]->m_flags.deleted, 0);
    EXPECT_EQ(hatches[1]->m_flags.deleted, 2);
    // Marking the hatch deleted is not enough: its links must go as well, or the view would still
    // reach it.
    EXPECT_EQ(LINK_CountLinks(hatches[1]), 0);
    EXPECT_EQ(hatchesOf(v).size(), 1u);
}

TEST_F(SectionViewTest, AMissedSolidIsKeptWholeBehindThePlaneAndDroppedInFront)
{
    // Against the plane y = 5, the first box spans 0 to 10 and is split, the second spans 20 to 30
    // on the kept side, and the third spans -30 to -20 on the side that is dropped.
    SolidClass* crossing = box(0);
    SolidClass* behind = box(20, 20);
    SolidClass* inFront = box(40, -30);
    AuxViewClass* from = source({crossing, behind, inFront});
    AuxViewClass* v = section(from, kAcross);
    v->renderMode = 3;  // the halves are stored, not drawn
    Pt3D point = kAcross[0], normal;
    // The call fills in the normal that GetHiddenLists needs next, so the two must run in this
    // order. The normal points towards the dropped side, hence -1 in y.
    GetViewPosition(from, v, &normal, &point, nullptr, nullptr, nullptr, 0);
    EXPECT_NEAR(normal.y, -1, 1e-9);
    qozList curves;
    GetHiddenLists(from, v, point, normal, &curves);
    ASSERT_EQ(v->sectionSolids.Count(), 2) << "the crossing box's half and the box behind";
    EntData* half = LINK_ListEntity(&v->sectionSolids, 0);
    EntData* whole = LINK_ListEntity(&v->sectionSolids, 1);
    // The split keeps the side the whole box lies on.
    EXPECT_NEAR(closestY(half, Pt3D(5, -100, 5)), 5, 1e-6);
    // Together with the check above, this shows that the half runs from y = 5 to y = 10. Had the
    // wrong half been kept, the two values would be 0 and 5.
    EXPECT_NEAR(closestY(half, Pt3D(5, 100, 5)), 10, 1e-6);
    EXPECT_NEAR(closestY(whole, Pt3D(25, -100, 5)), 20, 1e-6);
    EXPECT_EQ(half->m_flags.subType, 204);
}

TEST_F(SectionViewTest, TheShadedPassRefillsTheHalvesAndLeavesTheCurvesAlone)
{
    SolidClass* b = nullptr;
    AuxViewClass* v = hatchedSectionOfTwoBoxes(&b);
    v->shadeMode = 3;
    ASSERT_EQ(v->Regen(1), 1);
    const std::vector<EntData*> curves = childrenOf(v, LINK_AUXVIEW_CHILD);
    EXPECT_FALSE(curves.empty());
    EXPECT_EQ(deletedButLinked(v), 0) << "no curves left linked but not shown";
    EXPECT_EQ(v->sectionSolids.Count(), 2) << "one kept half per box";
    const size_t hatches = hatchesOf(v).size();
    // A second Regen must replace the halves and hatches rather than add to them. If the old ones
    // stayed, the counts would grow from 2 to 4.
    ASSERT_EQ(v->Regen(1), 1);
    EXPECT_EQ(deletedButLinked(v), 0);
    EXPECT_EQ(hatchesOf(v).size(), hatches);
    EXPECT_EQ(v->sectionSolids.Count(), 2);
}

TEST_F(SectionViewTest, AnAlignedSectionKeepsTheCurvesOfEverySegment)
{
    SolidClass* a = box(0);
    AuxViewClass* from = source({a});
    // The plain section lies along the first segment of the bent one below, so its number of
    // curves is the measure for one segment.
    AuxViewClass* plain = section(from, {Pt3D(-10, 2, 10), Pt3D(3, 2, 10)});
    plain->sectionOnly = 1;
    ASSERT_EQ(plain->Regen(1), 1);
    const size_t oneSegment = childrenOf(plain, LINK_AUXVIEW_CHILD).size();
    ASSERT_GT(oneSegment, 0u);

    // Cuts that keep every curve and turns that move none: what stays is
    // what the three segments cut.
    AUXVIEW_EditHooks().cutListWithLine = [](qozList* in, qozList* out, LineClass*, Pt3D*) {
        for (long i = 0; i < in->Count(); ++i) LINK_ListAdd(*out, LINK_ListEntity(in, i));
    };
    AUXVIEW_EditHooks().transformList = [](const qozList*, const Matrix4&, short, short, qozList*) -> short {
        return 1;
    };
    // Four points give three segments: along y = 2, along x = 3 and along y = 8. Each plane passes
    // through the box, which covers 0 to 10 in both directions, so each cuts the same number of
    // curves.
    AuxViewClass* bent = section(from, {Pt3D(-10, 2, 10), Pt3D(3, 2, 10), Pt3D(3, 8, 10), Pt3D(30, 8, 10)},
                                 AUXVIEW_AlignedSection);
    bent->sectionOnly = 1;
    ASSERT_EQ(bent->Regen(1), 1);
    const std::vector<EntData*> curves = childrenOf(bent, LINK_AUXVIEW_CHILD);
    EXPECT_EQ(curves.size(), 3 * oneSegment) << "every segment's curves stay, replaced once";
    for (EntData* c : curves) EXPECT_EQ(c->m_flags.deleted, 0);
    EXPECT_EQ(deletedButLinked(bent), 0);
}

TEST_F(SectionViewTest, ADetailTrimsItsSourcesCurvesToTheCircleAndRestoresAPhotoSource)
{
    SolidClass* a = box(0);
    AuxViewClass* from = source({a});
    // The source has to be regenerated first, since a detail takes its curves from the source's
    // children.
    ASSERT_EQ(from->Regen(1), 1);
    for (bool callout : {false, true}) {
        SCOPED_TRACE(callout ? "with a callout" : "without a callout");
        AuxViewClass* detail = frame(500, 400, 900, 100, 2.0);
        detail->m_flags.SetSubType(AUXVIEW_Detail);
        detail->view->MakeView(Pt3D(5, 5, 100), Pt3D(5, 5, 5), Pt3D(0, 1, 0));
        detail->lineMode = 7;
        LINK_AddPCLink(from, detail, LINK_AUXVIEW_PARENT, 0, 2);
        TestEntity* dim = nullptr;
        if (callout) {
            dim = new TestEntity(ENT_DIMENSION);
            // The callout's two points are the circle's centre and a point on it: (10, 10) and
            // (13, 10) give a radius of 3. The centre is a corner of the box, so the edges meeting
            // there run out through the circle and must be cut.
            Pt3D pts[2] = {Pt3D(10, 10, 10), Pt3D(13, 10, 10)};
            dim->AssignPts(pts, 2);
            list.Insert(dim);
            LINK_AddPCLink(dim, detail, LINK_AUXVIEW_DIMENSION, 0, 1);
        }
        from->renderMode = 18;
        detail->renderMode = 18;
        RegenDetail(detail);
        EXPECT_EQ(from->renderMode, 18) << "the source is back in its mode";
        // The source goes back to line mode and is regenerated before the detail is, so that the
        // trim below works on line curves.
        from->renderMode = 7;
        from->RegenDependingOnSubType();
        // Without a callout there is no circle to measure the curves against, so that round ends
        // with the render mode check.
        if (!callout) continue;
        detail->renderMode = 7;
        RegenDetail(detail);
        const std::vector<EntData*> kept = childrenOf(detail, LINK_AUXVIEW_CHILD);
        ASSERT_FALSE(kept.empty());
        for (EntData* c : kept) {
            EXPECT_EQ(c->m_flags.owningViewId, detail->m_flags.id);
            for (double t : {0.0, 0.5, 1.0}) {
                Pt3D p;
                ASSERT_TRUE(c->CalcOnePoint(1, t, &p, nullptr));
                EXPECT_LE(std::hypot(p.x - 10, p.y - 10), 3 + 1e-6) << "inside the circle";
            }
        }
    }
}

TEST_F(SectionViewTest, AShadedDetailUnitesEveryBodyBeforeTheTrim)
{
    // The three boxes touch at x = 10 and x = 20 and together cover 0 to 30.
    SolidClass* a = box(0);
    SolidClass* b = box(10);
    SolidClass* c = box(20);
    AuxViewClass* from = source({a, b, c}, 3);
    ASSERT_EQ(from->Regen(1), 1);
    ASSERT_EQ(from->renderMode, 0);
    from->renderMode = 3;
    AuxViewClass* detail = frame(500, 400, 900, 100, 2.0);
    detail->m_flags.SetSubType(AUXVIEW_Detail);
    detail->view->MakeView(Pt3D(5, 5, 100), Pt3D(5, 5, 5), Pt3D(0, 1, 0));
    detail->renderMode = 3;
    Pt3D centre(15, 5, 10);
    Pt3D xAxis(1, 0, 0);
    // A full circle of radius 14 about x = 15 covers 1 to 29, so it ends inside the first and the
    // third box.
    CircleClass circle(centre, Pt3D(0, 0, -1), xAxis, 14, 0, 360);
    qozList children, out;
    from->GetChildren(LINK_AUXVIEW_CHILD, &children);
    ASSERT_EQ(children.Count(), 3) << "the source shows copies of its three bodies";
    TrimSolidToCircle(detail, from, &children, &out, &circle);
    ASSERT_EQ(out.Count(), 1);
    EntData* surface = LINK_ListEntity(&out, 0);
    EXPECT_EQ(surface->m_flags.subType, 225);
    EXPECT_EQ(static_cast<ASurfClass*>(surface)->Surf().viewKind, 555);
    // The trimmed body reaches into the third box, and stops at the circle.
    Pt3D closest;
    ASSERT_TRUE(GEI_FindClosestPoint(surface, Pt3D(100, 5, 5), &closest, nullptr, nullptr, nullptr));
    // 15 + 14 = 29. If the third box had been left out of the union, the body would end at x = 20.
    EXPECT_NEAR(closest.x, 29, 1e-3);
    // The trimmed surface was not put in the drawing's list, so the test frees it itself.
    delete surface;
}
