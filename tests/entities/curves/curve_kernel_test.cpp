// The curve base's projection and point at a length through the kernel, and
// lines and points through kernel edges and back. OCCT's headers and the
// entity model's test fixture cannot meet in one file, so these have their
// own.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <gp_Circ.hxx>

#include "entities/core/entity_stream.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "curve_check_support.h"
#include "kernel/kernel_test_support.h"

namespace {

// A curve held by the kernel, with its display points as every curve has
// them: a quarter circle of radius 2 about the origin from (2, 0, 0) to
// (0, 2, 0), or a straight edge.
struct KernelCurve : CurveClass {
    explicit KernelCurve(const TopoDS_Edge& edge)
    {
        m_flags.SetType(ENT_KERNEL_CURVE);
        GEI_SetEntity(this, KERNEL_MakeFreeEdge(edge)->Owner());
        GEI_CurveCalcDisplay(this, 0.01);
    }
    short CalcOnePoint(short, double t, Pt3D* point, Pt3D* tangent) override
    {
        return GEI_CurveEvalPoint(this, t, point, tangent);
    }
    short Regen() override { return 1; }
};

TopoDS_Edge quarterCircle()
{
    gp_Circ c(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 2);
    return BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(c, 0, M_PI / 2, Standard_True).Value()).Edge();
}

class KernelProjectionTest : public KernelTest {};

TEST_F(KernelProjectionTest, OtherCurvesProjectThroughTheKernelAndClampToTheirEnds)
{
    KernelCurve arc(quarterCircle());
    KernelCurve straight(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Edge());
    const double s = std::sqrt(2.0);
    const struct {
        const char* name;
        CurveClass* curve;
        short extend;
        Pt3D p;
        double tIn;
        short result;
        Pt3D foot;
        double t;
    } rows[] = {
        {"arc middle", &arc, 0, {3, 3, 0}, 0, 1, {s, s, 0}, 0.5},
        {"straight inside", &straight, 0, {4, 1, 0}, 0, 1, {4, 0, 0}, 0.4},
        {"straight beyond the end: clamped", &straight, 0, {12, 1, 0}, 0, 0, {10, 0, 0}, 1},
        {"straight before the start: clamped", &straight, 0, {-3, 1, 0}, 0, 0, {0, 0, 0}, 0},
        {"kernel parameter asked: unclamped", &straight, 0, {12, 1, 0}, -10, 1, {12, 0, 0}, 12},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const Projection got = project(*r.curve, r.extend, r.p, r.tIn);
        EXPECT_EQ(got.result, r.result);
        EXPECT_TRUE(near3(got.foot, r.foot, 1e-7));
        EXPECT_NEAR(got.t, r.t, 1e-7);
    }
    // No kernel edge: a failure with cleared outputs.
    struct Empty : CurveClass {
        Empty() { m_flags.SetType(ENT_KERNEL_CURVE); }
    } empty;
    const Projection none = project(empty, 0, Pt3D(1, 1, 0));
    EXPECT_EQ(none.result, 0);
    EXPECT_TRUE(near3(none.foot, Pt3D()));
}

TEST_F(KernelProjectionTest, OtherCurvesFindThePointAtALengthThroughTheKernel)
{
    KernelCurve arc(quarterCircle());
    Pt3D p, tangent;
    double t = 0;
    EXPECT_EQ(arc.CalcPointAtLength(M_PI / 2, &p, &tangent, &t), 1);
    EXPECT_TRUE(near3(p, Pt3D(std::sqrt(2.0), std::sqrt(2.0), 0), 1e-6));
    EXPECT_NEAR(t, 0.5, 1e-6);
    EXPECT_EQ(arc.CalcPointAtLength(0, &p, &tangent, &t), 1);
    EXPECT_TRUE(near3(p, Pt3D(2, 0, 0), 1e-9));
    struct Empty : CurveClass {
        Empty() { m_flags.SetType(ENT_KERNEL_CURVE); }
    } empty;
    EXPECT_EQ(empty.CalcPointAtLength(1, &p, &tangent, &t), 0) << "a kernel failure is no point";
}

class LineEdgeTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        m_makers = KERNEL_EntityMakers();
        LINE_InstallKind();
        POINT_InstallKind();
    }
    void TearDown() override
    {
        ENT_RegisterKind(ENT_LINE, nullptr);
        ENT_RegisterKind(ENT_POINT, nullptr);
        KERNEL_EntityMakers() = m_makers;
        KernelTest::TearDown();
    }
    KernelEntityMakers m_makers;
};

// Each line becomes an edge, the edge a line again, and that line an edge
// over the same points.
TEST_F(LineEdgeTest, LinesSurviveTheRoundTripThroughKernelEdges)
{
    const struct {
        const char* name;
        Pt3D a, b;
    } rows[] = {
        {"slanted", {1, 2, 3}, {4, -1, 2}},
        {"along x", {0, 0, 0}, {10, 0, 0}},
        {"short", {5, 5, 5}, {5, 5, 5.001}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        LineClass line(r.a, r.b);
        EDGE* edge = nullptr;
        ASSERT_EQ(GEI_QOZToEdge(&line, &edge), 1);
        EntData* back = nullptr;
        ASSERT_EQ(GEI_ConvertEdge(edge, nullptr, 3, 2, &back), 1);
        std::unique_ptr<EntData> owned(back);
        auto* backLine = dynamic_cast<LineClass*>(back);
        ASSERT_NE(backLine, nullptr) << "the bridge makes a real line";
        EXPECT_TRUE(near3(backLine->GetPts(0), r.a, 1e-9));
        EXPECT_TRUE(near3(backLine->GetPts(1), r.b, 1e-9));
        EDGE* again = nullptr;
        ASSERT_EQ(GEI_QOZToEdge(back, &again), 1);
        for (double u : {0.0, 0.25, 0.5, 1.0}) {
            Pt3D p, q;
            EdgeEvalPoint(edge, u, &p, nullptr);
            EdgeEvalPoint(again, u, &q, nullptr);
            EXPECT_TRUE(near3(p, q, 1e-9)) << u;
        }
        Delete(edge);
        Delete(again);
    }
}

// Lines build their edge when first asked and drop it on Regen.
TEST_F(LineEdgeTest, RegenDropsTheCachedEdge)
{
    LineClass line(Pt3D(0, 0, 0), Pt3D(3, 4, 0));
    EXPECT_FALSE(line.HoldsKernelEntity()) << "nothing built by the constructor";
    ASSERT_NE(GEI_GetEdge(&line), nullptr);
    EXPECT_TRUE(line.HoldsKernelEntity());
    double length = 0;
    EXPECT_EQ(GEI_GetCurveLength(&line, 0.01, &length, 0, 1), 1);
    EXPECT_NEAR(length, 5, 1e-9);
    line.Regen();
    EXPECT_FALSE(line.HoldsKernelEntity());
}

TEST_F(LineEdgeTest, ThePointMakerRefusesFarPoints)
{
    std::unique_ptr<EntData> p(KERNEL_EntityMakers().newPoint(Pt3D(1, 2, 3)));
    ASSERT_NE(dynamic_cast<PointClass*>(p.get()), nullptr);
    EXPECT_TRUE(near3(p->GetPts(0), Pt3D(1, 2, 3)));
    EXPECT_EQ(KERNEL_EntityMakers().newPoint(Pt3D(5e8, 5e8, 0)), nullptr);
}

}  // namespace
