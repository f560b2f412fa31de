#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <tuple>
#include <map>

#include "base/qoz_list.h"

#include "kernel_test_support.h"

namespace {

// A facet target that keeps what it is given.
struct RecordingTarget : KernelFacetTarget {
    std::vector<KernelFaceFacets> faces;
    bool reversed = false;
    bool precise = false;
    bool refuse = false;
    int freed = 0;
    int failed = 0;
    bool UsePreciseFacets() override { return precise; }
    bool ReversedNormals() override { return reversed; }
    void FreeFacets() override
    {
        freed++;
        faces.clear();
    }
    bool StoreFace(KernelFaceFacets&& face) override
    {
        if (refuse)
            return false;
        faces.push_back(std::move(face));
        return true;
    }
    void FacetingFailed() override { failed++; }
};

RecordingTarget* g_target = nullptr;

class Faceting : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        g_target = &target;
        KERNEL_EntityUpcalls().facetTarget = [](EntData* e) -> KernelFacetTarget* {
            return e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_FREEFORM_SURFACE ? g_target : nullptr;
        };
    }
    void TearDown() override
    {
        KERNEL_EntityUpcalls() = KernelEntityUpcalls{};
        g_target = nullptr;
        KernelTest::TearDown();
    }
    RecordingTarget target;
    double params[4] = {0, 0, 15, 0};
};

KernelFaceFacets quadFace(bool flipped)
{
    KernelFaceFacets f;
    f.vertices = {DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(1, 1, 0), DPt3D(0, 1, 0)};
    f.normals.assign(4, DPt3D(0, 0, flipped ? -1.0f : 1.0f));
    FacetStruct q{{0, 1, 2, 3}, {0, 1, 2, 3}, 0, nullptr};
    f.facets = {q};
    return f;
}

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

TEST_F(Faceting, ABoxGivesOneRecordPerFaceWithOutwardWindingAndNormals)
{
    TestEntity solid(ENT_SOLID);
    BODY* body = giveBody(solid, makeBoxBody(2, 2, 2));
    long nodes = 0;
    long polygons = GEI_EntityMesh(&solid, params, 0, 0, &nodes);
    EXPECT_EQ(polygons, 12);
    EXPECT_EQ(nodes, 24);
    ASSERT_EQ(target.faces.size(), 6u);
    EXPECT_EQ(std::vector<long>({target.faces[0].faceId}), std::vector<long>({faceIds(body)[0]}));
    for (const KernelFaceFacets& f : target.faces) {
        ASSERT_EQ(f.vertices.size(), f.normals.size());
        for (const FacetStruct& facet : f.facets) {
            Pt3D p0(f.vertices[facet.vIndex[0]]), p1(f.vertices[facet.vIndex[1]]), p2(f.vertices[facet.vIndex[2]]);
            Pt3D winding = (p1 - p0) ^ (p2 - p0);
            Pt3D centre((p0.x + p1.x + p2.x) / 3 - 1, (p0.y + p1.y + p2.y) / 3 - 1, (p0.z + p1.z + p2.z) / 3 - 1);
            EXPECT_GT(dot(winding, centre), 0.0) << "facet faces outwards";
            EXPECT_GT(dot(Pt3D(f.normals[facet.nIndex[0]]), centre), 0.0) << "normal points outwards";
            EXPECT_EQ(facet.vIndex[0], facet.nIndex[0]);
            EXPECT_EQ(facet.vIndex[3], -1);
        }
    }
}

TEST_F(Faceting, CountingDiscardsTheFacetsAndStoresNothing)
{
    TestEntity solid(ENT_SOLID);
    giveBody(solid, KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(1.0, 3.0).Shape()));
    GEI_EntityMesh(&solid, params, 0, 0, nullptr);
    ASSERT_FALSE(target.faces.empty());
    long nodes = 0;
    long stored = GEI_EntityMesh(&solid, params, 0, 0, nullptr);
    long counted = GEI_EntityMesh(&solid, params, 1, 0, &nodes);
    EXPECT_EQ(counted, stored);
    EXPECT_GT(nodes, 0);
    EXPECT_TRUE(target.faces.empty());
}

TEST_F(Faceting, AMovedSolidIsFacetedWhereItShowsAndReversedNormalsAreNegated)
{
    TestEntity solid(ENT_SOLID);
    giveBody(solid, KERNEL_MakeBody(BRepPrimAPI_MakeSphere(1.0).Shape()));
    Matrix4 shift;
    shift.m[3][2] = 50.0;
    shift.Type(MAT_TYPE_TRANSLATION);
    GEI_XFormEntity(&solid, shift);
    target.reversed = true;
    ASSERT_GT(GEI_EntityMesh(&solid, params, 0, 0, nullptr), 0);
    for (const KernelFaceFacets& f : target.faces)
        for (size_t i = 0; i < f.vertices.size(); i++) {
            Pt3D p(f.vertices[i]);
            Pt3D radial(p.x, p.y, p.z - 50.0);
            EXPECT_NEAR(radial.length(), 1.0, 1e-3);
            if (Pt3D(f.normals[i]).length() > 0.5) {
                EXPECT_LT(dot(Pt3D(f.normals[i]), radial), 0.0) << "negated: points inwards";
            }
        }
}

TEST_F(Faceting, FacesSharingAnIdShareOneRecordWithoutLosingEither)
{
    TestEntity solid(ENT_SOLID);
    BODY* body = giveBody(solid, makeBoxBody());
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    GEI_SetId(faces[1], GEI_GetId(faces[0]));
    EXPECT_EQ(GEI_EntityMesh(&solid, params, 0, 0, nullptr), 12);
    ASSERT_EQ(target.faces.size(), 5u);
    EXPECT_EQ(target.faces[0].facets.size(), 4u);
    EXPECT_EQ(target.faces[0].vertices.size(), 8u);
    for (const FacetStruct& f : target.faces[0].facets)
        for (int c = 0; c < 3; c++)
            EXPECT_LT(f.vIndex[c], 8);
}

TEST_F(Faceting, FailuresStoreNothingAndSayWhy)
{
    TestEntity solid(ENT_SOLID);
    EXPECT_EQ(GEI_EntityMesh(&solid, params, 0, 0, nullptr), 0);  // no body
    giveBody(solid, makeBoxBody());
    target.refuse = true;
    EXPECT_EQ(GEI_EntityMesh(&solid, params, 0, 0, nullptr), 0);
    EXPECT_EQ(globals->errorCode, -100);
    EXPECT_TRUE(target.faces.empty());
    globals->errorCode = 0;
    // A curve entity is neither a solid nor a surface: nowhere to store.
    TestEntity curve(ENT_KERNEL_CURVE);
    giveBody(curve, makeBoxBody());
    EXPECT_EQ(GEI_EntityMesh(&curve, params, 0, 0, nullptr), 0);
    globals->errorCode = 0;
    // Too little memory.
    target.refuse = false;
    KERNEL_DisplayUpcalls().memorySize = [] { return 99999ul; };
    EXPECT_EQ(GEI_EntityMesh(&solid, params, 0, 0, nullptr), 0);
    KERNEL_DisplayUpcalls().memorySize = [] { return 100000ul; };
    EXPECT_EQ(GEI_EntityMesh(&solid, params, 0, 0, nullptr), 12);
    // Faceting off.
    GEI_InitFacetter(0);
    EXPECT_EQ(GEI_EntityMesh(&solid, params, 0, 0, nullptr), 0);
    GEI_InitFacetter(1);
    // An empty body has nothing to facet and fails no one.
    std::unique_ptr<BODY> empty(KERNEL_MakeBody(TopoDS_Shape()));
    std::vector<KernelFaceFacets> out;
    EXPECT_EQ(GEI_FacetBody(empty.get(), params, 0, &out, nullptr), 0);
    EXPECT_TRUE(out.empty());
}

TEST_F(Faceting, AMaximumEdgeLengthSubdividesPreciseFacets)
{
    std::unique_ptr<BODY> body(makeBoxBody(1, 1, 1));
    double precise[4] = {0, 0.01, 15, 0.25};
    std::vector<KernelFaceFacets> out;
    EXPECT_GT(GEI_FacetBody(body.get(), precise, 1, &out, nullptr), 6 * 2 * 16);  // sides over 0.25 are split
    for (const KernelFaceFacets& f : out)
        for (const FacetStruct& facet : f.facets)
            for (int c = 0; c < 3; c++) {
                Pt3D a(f.vertices[facet.vIndex[c]]), b(f.vertices[facet.vIndex[(c + 1) % 3]]);
                EXPECT_LE((a - b).length(), 0.25 + 1e-6);
            }
    // Not precise: the limit is not applied.
    EXPECT_EQ(GEI_FacetBody(body.get(), precise, 0, &out, nullptr), 12);
}

TEST(FacetOrientation, AFaceWhoseNormalsPointAgainstItsWindingIsTurnedQuadsIncluded)
{
    KernelFaceFacets agree = quadFace(false);
    KERNEL_OrientFacets(agree);
    EXPECT_EQ(agree.facets[0].vIndex[0], 0);
    KernelFaceFacets against = quadFace(true);
    KERNEL_OrientFacets(against);
    const FacetStruct& f = against.facets[0];
    EXPECT_EQ((std::vector<int>{f.vIndex[0], f.vIndex[1], f.vIndex[2], f.vIndex[3]}),
              (std::vector<int>{2, 1, 0, 3}));
    EXPECT_EQ((std::vector<int>{f.nIndex[0], f.nIndex[2], f.nIndex[3]}), (std::vector<int>{2, 0, 3}));
}

TEST(FacetOrientation, AZeroNormalTakesTheNextOneButTheLastIsNeverReplaced)
{
    DPt3D normals[3] = {DPt3D(0, 0, 0), DPt3D(0, 0, 1), DPt3D(0, 0, 0)};
    long bound = 3, first = 0, last = 2;
    DPt3D repaired = GetNormal(first, bound, normals);
    EXPECT_EQ(repaired.z, 1.0f) << "the repaired value is the one returned";
    EXPECT_EQ(normals[0].z, 1.0f);
    DPt3D kept = GetNormal(last, bound, normals);
    EXPECT_EQ(kept.z, 0.0f);
}

namespace {

// A body whose one face has no surface: the mesher cannot facet it.
BODY* brokenFaceBody()
{
    BRep_Builder builder;
    TopoDS_Face face;
    builder.MakeFace(face);
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    builder.Add(compound, face);
    return KERNEL_MakeBody(compound);
}

int g_alerts = 0;

}  // namespace

TEST_F(Faceting, AFaceThatCannotBeFacetedFailsTheRunReportedOnceUnlessTheUserAborted)
{
    KERNEL_Upcalls().alert = [](short, const char*, const char*) -> short { return ++g_alerts, 1; };
    g_alerts = 0;
    TestEntity solid(ENT_SOLID);
    giveBody(solid, brokenFaceBody());
    EXPECT_EQ(GEI_EntityMesh(&solid, params, 0, 0, nullptr), 0);
    EXPECT_EQ(g_alerts, 1);
    EXPECT_EQ(target.failed, 1);
    EXPECT_TRUE(target.faces.empty());
    globals->errorCode = 333;
    EXPECT_EQ(GEI_EntityMesh(&solid, params, 0, 0, nullptr), 0);
    EXPECT_EQ(g_alerts, 1);
    EXPECT_EQ(target.failed, 1);
    globals->errorCode = 0;
}

TEST_F(Faceting, ARawFacetFileHoldsEveryBodyWithItsFacetTotal)
{
    TestEntity box(ENT_SOLID), none(ENT_SOLID), cylinder(ENT_SOLID);
    giveBody(box, makeBoxBody());
    giveBody(cylinder, KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(1.0, 1.0).Shape()));
    qozList entities;
    for (EntData* e : {static_cast<EntData*>(&box), static_cast<EntData*>(&none), static_cast<EntData*>(&cylinder)})
        entities.Add(e);
    EXPECT_EQ(GEI_WriteRAWFacets(entities, nullptr, nullptr), 0);
    FILE* file = std::tmpfile();
    long bodies = 0;
    long total = GEI_WriteRAWFacets(entities, file, &bodies);
    EXPECT_EQ(bodies, 2);
    EXPECT_GT(total, 12);
    std::rewind(file);
    char header[64] = {};
    ASSERT_NE(std::fgets(header, sizeof header, file), nullptr);
    EXPECT_STREQ(header, "KESTRO RAW FACETS 1\n");
    std::fclose(file);
}

namespace {

// The exact outward normal of each test shape at a point of a triangle whose
// own (winding) normal is given: the triangle tells which face a point on a
// face boundary belongs to.
struct ClosedShapeCase {
    const char* name;
    std::function<TopoDS_Shape()> make;
    std::function<DPt3D(const DPt3D& point, const DPt3D& winding)> normalAt;
};

DPt3D unit(double x, double y, double z)
{
    double l = std::sqrt(x * x + y * y + z * z);
    return DPt3D(x / l, y / l, z / l);
}

DPt3D boxNormal(const DPt3D&, const DPt3D& w)  // the cube from 0 to 2
{
    const double c[3] = {w.x, w.y, w.z};
    int axis = 0;
    for (int i = 1; i < 3; i++)
        if (std::fabs(c[i]) > std::fabs(c[axis]))
            axis = i;
    double n[3] = {0, 0, 0};
    n[axis] = c[axis] > 0 ? 1 : -1;
    return DPt3D(n[0], n[1], n[2]);
}

DPt3D cylinderNormal(const DPt3D& p, const DPt3D& w)  // radius 1, height 3 on z
{
    if (std::fabs(w.z) > 0.9 * std::hypot(std::hypot(w.x, w.y), w.z))
        return DPt3D(0, 0, w.z > 0 ? 1 : -1);
    return unit(p.x, p.y, 0);
}

DPt3D torusNormal(const DPt3D& p, const DPt3D&)  // major radius 3, minor 1, round z
{
    double rho = std::hypot(p.x, p.y);
    return unit(p.x - 3 * p.x / rho, p.y - 3 * p.y / rho, p.z);
}

using EdgeKey = std::tuple<long, long, long, long, long, long>;

std::tuple<long, long, long> weld(const DPt3D& p)
{
    return {std::lround(p.x * 1e5), std::lround(p.y * 1e5), std::lround(p.z * 1e5)};
}

}  // namespace

// Every side of every triangle, its corners welded by position across faces,
// is shared by exactly two triangles of opposite direction: the mesh closes.
TEST_F(Faceting, ClosedSolidsGiveClosedMeshesWithFaceIdsAndTrueNormals)
{
    const ClosedShapeCase cases[] = {
        {"box", [] { return BRepPrimAPI_MakeBox(2, 2, 2).Shape(); }, boxNormal},
        {"cylinder", [] { return BRepPrimAPI_MakeCylinder(1.0, 3.0).Shape(); }, cylinderNormal},
        {"torus", [] { return BRepPrimAPI_MakeTorus(3.0, 1.0).Shape(); }, torusNormal},
    };
    for (const ClosedShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        target.faces.clear();
        TestEntity solid(ENT_SOLID);
        BODY* body = giveBody(solid, KERNEL_MakeBody(c.make()));
        std::vector<long> ids = faceIds(body);
        ASSERT_GT(GEI_EntityMesh(&solid, params, 0, 0, nullptr), 0);
        ASSERT_EQ(target.faces.size(), ids.size());

        std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> sides;
        for (const KernelFaceFacets& f : target.faces) {
            EXPECT_NE(std::find(ids.begin(), ids.end(), f.faceId), ids.end()) << "face id " << f.faceId;
            for (const FacetStruct& facet : f.facets) {
                const DPt3D &p0 = f.vertices[facet.vIndex[0]], &p1 = f.vertices[facet.vIndex[1]],
                            &p2 = f.vertices[facet.vIndex[2]];
                DPt3D winding((p1.y - p0.y) * (p2.z - p0.z) - (p1.z - p0.z) * (p2.y - p0.y),
                              (p1.z - p0.z) * (p2.x - p0.x) - (p1.x - p0.x) * (p2.z - p0.z),
                              (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x));
                for (int k = 0; k < 3; k++) {
                    const DPt3D& a = f.vertices[facet.vIndex[k]];
                    const DPt3D& b = f.vertices[facet.vIndex[(k + 1) % 3]];
                    sides[{weld(a), weld(b)}]++;
                    const DPt3D& n = f.normals[facet.nIndex[k]];
                    DPt3D exact = c.normalAt(a, winding);
                    double along = n.x * exact.x + n.y * exact.y + n.z * exact.z;
                    EXPECT_GT(along, 0.9999) << "normal at " << a.x << " " << a.y << " " << a.z;
                }
            }
        }
        long open = 0;
        for (const auto& [side, count] : sides) {
            auto reverse = sides.find({side.second, side.first});
            if (count != 1 || reverse == sides.end() || reverse->second != 1)
                open++;
        }
        EXPECT_EQ(open, 0) << sides.size() << " sides";
    }
}

namespace {

// The shapes of the limits table.
struct LimitBody {
    const char* name;
    std::function<TopoDS_Shape()> make;
    bool closed;
    // The corners where two boundary edges of a face meet at an angle
    // narrower than the aspect ratio allows: a triangle in such a corner
    // keeps the corner's angle, so those triangles, and only those, may be
    // thinner than the limit.
    std::vector<gp_Pnt> narrowCorners = {};
};

TopoDS_Shape filletedBox()
{
    TopoDS_Shape box = BRepPrimAPI_MakeBox(2, 2, 2).Shape();
    BRepFilletAPI_MakeFillet fillet(box);
    for (TopExp_Explorer ex(box, TopAbs_EDGE); ex.More(); ex.Next())
        fillet.Add(0.3, TopoDS::Edge(ex.Current()));
    return fillet.Shape();
}

// A wavy B-spline sheet of 2 by 2 (an open body).
TopoDS_Shape bsplineSheet()
{
    TColgp_Array2OfPnt poles(1, 4, 1, 4);
    for (int i = 1; i <= 4; i++)
        for (int j = 1; j <= 4; j++)
            poles(i, j) = gp_Pnt((i - 1) * 2.0 / 3, (j - 1) * 2.0 / 3, ((i + j) % 2) * 0.6);
    Handle(Geom_BSplineSurface) surface = GeomAPI_PointsToBSplineSurface(poles).Surface();
    return BRepBuilderAPI_MakeFace(surface, 1e-7).Face();
}

// A prism on a triangle with a corner of 10 degrees, which no triangle with
// an aspect ratio of 3 fits into (it needs at least 19.2 degrees).
constexpr double kWedgeAngle = 10 * M_PI / 180;

TopoDS_Shape wedge()
{
    BRepBuilderAPI_MakePolygon base(gp_Pnt(0, 0, 0), gp_Pnt(3, 0, 0), gp_Pnt(3, 3 * std::tan(kWedgeAngle), 0), true);
    return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(base.Wire()).Face(), gp_Vec(0, 0, 1)).Shape();
}

const LimitBody kLimitBodies[] = {
    {"box", [] { return BRepPrimAPI_MakeBox(2, 2, 2).Shape(); }, true},
    {"cylinder", [] { return BRepPrimAPI_MakeCylinder(1.0, 3.0).Shape(); }, true},
    {"sphere", [] { return BRepPrimAPI_MakeSphere(1.0).Shape(); }, true},
    {"torus", [] { return BRepPrimAPI_MakeTorus(3.0, 1.0).Shape(); }, true},
    {"B-spline cylinder", [] { return BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeCylinder(1.0, 2.0).Shape()).Shape(); },
     true},
    {"B-spline sheet", bsplineSheet, false},
    {"filleted box", filletedBox, true},
    {"wedge", wedge, true, {gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 1)}},
    {"plate with a hole", [] { return BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(4, 4, 0.5).Shape(), BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(2, 2, -1), gp::DZ()), 1.0, 3).Shape()).Shape(); }, true},
    {"box with a round notch", [] { return BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(4, 4, 2).Shape(), BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0.5, 2, -1), gp::DZ()), 1.0, 4).Shape()).Shape(); }, true},
};

struct LimitSet {
    const char* name;
    double params[4];  // aspect ratio, surface tolerance, normal tolerance, edge length
};

const LimitSet kLimitSets[] = {
    {"no limits", {0, 0, 15, 0}},
    {"edge length", {0, 0, 15, 0.5}},
    {"aspect ratio", {3, 0, 15, 0}},
    {"both", {3, 0, 15, 0.5}},
    {"both, fine", {3, 0, 10, 0.2}},
};

// The sides of a welded mesh not shared by exactly two triangles of
// opposite direction.
long openSides(const std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int>& sides)
{
    long open = 0;
    for (const auto& [side, count] : sides) {
        auto reverse = sides.find({side.second, side.first});
        if (count != 1 || reverse == sides.end() || reverse->second != 1)
            open++;
    }
    return open;
}

double angleBetween(const Pt3D& a, const Pt3D& b)
{
    double c = dot(a, b) / (a.length() * b.length());
    return std::acos(std::clamp(c, -1.0, 1.0)) * 180.0 / M_PI;
}

}  // namespace

// Every body of the table under every set of limits: the mesh closes where
// the body does (no gap, no hanging node where two faces meet), no triangle
// has a side longer than the edge length or an aspect ratio (longest side
// over shortest side) above the limit (but for the one or two in a corner
// narrower than the limit allows), the triangle count stays modest, and the
// corner normals of every triangle lie within the normal tolerance of
// one another and of the triangle's own normal.
TEST_F(Faceting, EveryLimitIsMetAndEveryMeshOfAClosedBodyCloses)
{
    for (const LimitBody& b : kLimitBodies)
        for (const LimitSet& l : kLimitSets) {
            SCOPED_TRACE(std::string(b.name) + ", " + l.name);
            std::unique_ptr<BODY> body(KERNEL_MakeBody(b.make()));
            GEI_SetEdgeFaceID(body.get(), 0);
            std::vector<KernelFaceFacets> out;
            double params[4] = {l.params[0], l.params[1], l.params[2], l.params[3]};
            long polygons = GEI_FacetBody(body.get(), params, 1, &out, nullptr);
            ASSERT_GT(polygons, 0);
            std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> sides;
            long tooLong = 0, tooThin = 0, bentNormals = 0, total = 0;
            long exempt = 0;  // triangles over the aspect ratio in narrow corners
            double worstAspect = 0;
            for (const KernelFaceFacets& f : out)
                for (const FacetStruct& facet : f.facets) {
                    total++;
                    Pt3D p[3];
                    for (int k = 0; k < 3; k++)
                        p[k] = Pt3D(f.vertices[facet.vIndex[k]]);
                    double longest = 0, shortest = HUGE_VAL;
                    for (int k = 0; k < 3; k++) {
                        longest = std::max(longest, (p[k] - p[(k + 1) % 3]).length());
                        shortest = std::min(shortest, (p[k] - p[(k + 1) % 3]).length());
                        sides[{weld(f.vertices[facet.vIndex[k]]), weld(f.vertices[facet.vIndex[(k + 1) % 3]])}]++;
                    }
                    Pt3D winding = (p[1] - p[0]) ^ (p[2] - p[0]);
                    double aspect = longest / shortest;
                    bool inNarrowCorner = false;
                    for (const gp_Pnt& corner : b.narrowCorners)
                        for (int k = 0; k < 3; k++)
                            inNarrowCorner = inNarrowCorner || corner.Distance(gp_Pnt(p[k].x, p[k].y, p[k].z)) < 1e-6;
                    if (l.params[3] > 0 && longest > l.params[3] * (1 + 1e-5))
                        tooLong++;
                    if (inNarrowCorner) {
                        exempt += l.params[0] > 0 && aspect > l.params[0] * (1 + 1e-5);
                    } else {
                        worstAspect = std::max(worstAspect, aspect);
                        if (l.params[0] > 0 && aspect > l.params[0] * (1 + 1e-5))
                            tooThin++;
                    }
                    for (int k = 0; k < 3; k++) {
                        Pt3D n(f.normals[facet.nIndex[k]]), m(f.normals[facet.nIndex[(k + 1) % 3]]);
                        if (angleBetween(n, m) > l.params[2] + 0.01 || angleBetween(n, winding) > l.params[2] + 0.01)
                            bentNormals++;
                    }
                }
            EXPECT_EQ(tooLong, 0) << "of " << total;
            EXPECT_EQ(tooThin, 0) << "of " << total << ", worst " << worstAspect;
            EXPECT_LT(total, 40000) << "the refinement ends long before its caps";
            EXPECT_LE(exempt, 2 * static_cast<long>(b.narrowCorners.size())) << "thin triangles in narrow corners";
            EXPECT_EQ(bentNormals, 0) << "of " << total;
            if (b.closed) {
                EXPECT_EQ(openSides(sides), 0) << "open sides of " << sides.size();
            }
        }
}

// Refining for the aspect ratio flips sides freely; the mesh still follows
// the surface within the surface tolerance where the normal tolerance alone
// would allow much more: the middle of every side of a cylinder's round
// face lies that close to it.
TEST_F(Faceting, AnAspectRatioKeepsTheMeshOnTheSurfaceWithinItsTolerance)
{
    std::unique_ptr<BODY> body(KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(1.0, 3.0).Shape()));
    for (double aspect : {0.0, 3.0}) {
        double params[4] = {aspect, 0.001, 30, 0};
        std::vector<KernelFaceFacets> out;
        ASSERT_GT(GEI_FacetBody(body.get(), params, 1, &out, nullptr), 0);
        double worst = 0;
        for (const KernelFaceFacets& f : out)
            for (const FacetStruct& facet : f.facets)
                for (int k = 0; k < 3; k++) {
                    Pt3D a(f.vertices[facet.vIndex[k]]), b(f.vertices[facet.vIndex[(k + 1) % 3]]);
                    bool onCap = std::fabs(a.z - b.z) < 1e-6 && (std::fabs(a.z) < 1e-6 || std::fabs(a.z - 3) < 1e-6);
                    if (!onCap && std::fabs(std::hypot(a.x, a.y) - 1) < 1e-5 && std::fabs(std::hypot(b.x, b.y) - 1) < 1e-5)
                        worst = std::max(worst, 1 - std::hypot((a.x + b.x) / 2, (a.y + b.y) / 2));
                }
        EXPECT_LE(worst, 0.001 * (1 + 1e-3)) << "aspect ratio " << aspect;
    }
}

// A cone's apex has no normal: the normals round it turn all the way within
// any distance, so the normal tolerance asks for a fan of triangles there
// narrower than the aspect ratio allows. Only that fan keeps its thin
// triangles, and the refinement does not run on trying to widen them.
TEST_F(Faceting, AConesApexKeepsItsFanAndTheRestMeetsTheAspectRatio)
{
    std::unique_ptr<BODY> body(KERNEL_MakeBody(BRepPrimAPI_MakeCone(1.0, 0.0, 2.0).Shape()));
    double params[4] = {3, 0, 15, 0};
    std::vector<KernelFaceFacets> out;
    long polygons = GEI_FacetBody(body.get(), params, 1, &out, nullptr);
    EXPECT_GT(polygons, 0);
    EXPECT_LT(polygons, 5000);
    std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> sides;
    long thin = 0, atApex = 0;
    for (const KernelFaceFacets& f : out)
        for (const FacetStruct& facet : f.facets) {
            double longest = 0, shortest = HUGE_VAL;
            bool apex = false;
            for (int k = 0; k < 3; k++) {
                Pt3D a(f.vertices[facet.vIndex[k]]), b(f.vertices[facet.vIndex[(k + 1) % 3]]);
                longest = std::max(longest, (a - b).length());
                shortest = std::min(shortest, (a - b).length());
                apex = apex || (a - Pt3D(0, 0, 2)).length() < 1e-6;
                sides[{weld(f.vertices[facet.vIndex[k]]), weld(f.vertices[facet.vIndex[(k + 1) % 3]])}]++;
            }
            (apex ? atApex : thin) += longest > 3 * shortest * (1 + 1e-5);
        }
    EXPECT_EQ(thin, 0);
    EXPECT_GT(atApex, 0) << "the fan round the apex is as fine as the normal tolerance asks";
    EXPECT_EQ(openSides(sides), 0);
}

// An edge length below 0.01 is raised to 0.01 for the body and its spline
// faces alike, so that their facets meet those of their neighbours.
TEST_F(Faceting, SplineFacesTakeTheBodysClampedEdgeLength)
{
    TColgp_Array2OfPnt poles(1, 3, 1, 3);
    for (int i = 1; i <= 3; i++)
        for (int j = 1; j <= 3; j++)
            poles(i, j) = gp_Pnt((i - 1) * 0.02, (j - 1) * 0.02, i == 2 && j == 2 ? 0.005 : 0.0);
    Handle(Geom_BSplineSurface) surface = GeomAPI_PointsToBSplineSurface(poles).Surface();
    std::unique_ptr<BODY> body(KERNEL_MakeBody(BRepBuilderAPI_MakeFace(surface, 1e-7).Face()));
    double params[4] = {0, 0, 15, 0.004};
    std::vector<KernelFaceFacets> out;
    ASSERT_GT(GEI_FacetBody(body.get(), params, 1, &out, nullptr), 0);
    double longest = 0;
    for (const KernelFaceFacets& f : out)
        for (const FacetStruct& facet : f.facets)
            for (int k = 0; k < 3; k++)
                longest = std::max(longest, (Pt3D(f.vertices[facet.vIndex[k]]) -
                                             Pt3D(f.vertices[facet.vIndex[(k + 1) % 3]])).length());
    EXPECT_LE(longest, 0.01 * (1 + 1e-5));
    EXPECT_GT(longest, 0.005) << "refined to 0.01, not to 0.004";
}

// An aspect ratio below 2 asks for angles that Delaunay refinement does not
// reach everywhere; it is raised to 2, which it does, and the refinement
// ends with a modest mesh.
TEST_F(Faceting, AnAspectRatioBelowTwoIsRaisedToTwo)
{
    std::unique_ptr<BODY> body(KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(1.0, 3.0).Shape()));
    double params[4] = {1.2, 0, 15, 0};
    std::vector<KernelFaceFacets> out;
    long polygons = GEI_FacetBody(body.get(), params, 1, &out, nullptr);
    EXPECT_GT(polygons, 0);
    EXPECT_LT(polygons, 5000);
    double worst = 0;
    for (const KernelFaceFacets& f : out)
        for (const FacetStruct& facet : f.facets) {
            double longest = 0, shortest = HUGE_VAL;
            for (int k = 0; k < 3; k++) {
                double side = (Pt3D(f.vertices[facet.vIndex[k]]) - Pt3D(f.vertices[facet.vIndex[(k + 1) % 3]])).length();
                longest = std::max(longest, side);
                shortest = std::min(shortest, side);
            }
            worst = std::max(worst, longest / shortest);
        }
    EXPECT_LE(worst, 2 * (1 + 1e-5));
    EXPECT_GT(worst, 1.2 * (1 + 1e-5)) << "not refined towards the asked 1.2";
}

namespace {

// A sheet of two flat strips meeting along the line x = 1 at a crease that
// no refinement smooths: the surface normal jumps there. The second strip
// rises from the crease to the given point (in x and z) over the y range 0..2.
TopoDS_Shape creasedSheet(double endX, double endZ, double creaseZ)
{
    TColgp_Array2OfPnt poles(1, 3, 1, 2);
    const double xs[3] = {0, 1, endX}, zs[3] = {0, creaseZ, endZ};
    for (int i = 1; i <= 3; i++)
        for (int j = 1; j <= 2; j++)
            poles(i, j) = gp_Pnt(xs[i - 1], 2.0 * (j - 1), zs[i - 1]);
    TColStd_Array1OfReal uKnots(1, 3), vKnots(1, 2);
    TColStd_Array1OfInteger uMults(1, 3), vMults(1, 2);
    uKnots(1) = 0, uKnots(2) = 1, uKnots(3) = 2, uMults(1) = 2, uMults(2) = 1, uMults(3) = 2;
    vKnots(1) = 0, vKnots(2) = 1, vMults(1) = 2, vMults(2) = 2;
    Handle(Geom_BSplineSurface) surface = new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, 1, 1);
    return BRepBuilderAPI_MakeFace(surface, 1e-7).Face();
}

}  // namespace

// Where a face's normal jumps (a crease, or a fold where the surface turns
// back on itself, as at the corner of two blends), the normal tolerance can
// never be met however fine the triangles. The refinement goes down to about
// the surface tolerance there and no further, so it ends soon with a modest
// mesh instead of splitting on towards its caps (hundreds of thousands of
// triangles a tenth of a thousandth long); away from the crease the normal
// tolerance still holds.
TEST_F(Faceting, ANormalThatJumpsIsRefinedToTheSurfaceToleranceAndNoFurther)
{
    struct Case {
        const char* name;
        double endX, endZ, creaseZ;
    };
    const Case cases[] = {
        {"a crease of 90 degrees", 2, 0, 1},
        {"a fold back onto itself", 0, 0.1, 0.05},
    };
    constexpr double kSurfaceTolerance = 0.01;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BODY> body(KERNEL_MakeBody(creasedSheet(c.endX, c.endZ, c.creaseZ)));
        double limits[4] = {0, kSurfaceTolerance, 15, 0};
        std::vector<KernelFaceFacets> out;
        long polygons = GEI_FacetBody(body.get(), limits, 1, &out, nullptr);
        ASSERT_GT(polygons, 0);
        EXPECT_LT(polygons, 10000);
        double shortestLongest = HUGE_VAL, longestAtCrease = 0;
        long bentAway = 0;
        for (const KernelFaceFacets& f : out)
            for (const FacetStruct& facet : f.facets) {
                Pt3D p[3];
                for (int k = 0; k < 3; k++)
                    p[k] = Pt3D(f.vertices[facet.vIndex[k]]);
                double longest = 0, nearCrease = HUGE_VAL;
                for (int k = 0; k < 3; k++) {
                    longest = std::max(longest, (p[k] - p[(k + 1) % 3]).length());
                    nearCrease = std::min(nearCrease, std::hypot(p[k].x - 1, p[k].z - c.creaseZ));
                }
                shortestLongest = std::min(shortestLongest, longest);
                bool straddles = false;
                for (int k = 0; k < 3; k++)
                    straddles = straddles || angleBetween(Pt3D(f.normals[facet.nIndex[k]]),
                                                          Pt3D(f.normals[facet.nIndex[(k + 1) % 3]])) > 15.01;
                // A triangle across the crease has a corner within its
                // longest side of it.
                if (straddles && nearCrease <= longest)
                    longestAtCrease = std::max(longestAtCrease, longest);
                else if (straddles)
                    bentAway++;
            }
        EXPECT_EQ(bentAway, 0) << "triangles off the crease with bent normals";
        // A side across the crease ends up no longer than its bend (at
        // most pi) times the surface tolerance.
        EXPECT_LE(longestAtCrease, 4 * kSurfaceTolerance) << "refined down to about the surface tolerance";
        EXPECT_GT(shortestLongest, kSurfaceTolerance / 20) << "and not far below it";
    }
}
