// Ruled, draft, grid and conic surfaces, the spline rebuild and the
// extruded solid's placement.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <Bnd_Box.hxx>
#include <Geom_BSplineSurface.hxx>

#include <algorithm>
#include <cmath>

#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "surf1_support.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

class Surf1Ruled : public Surf1Test {};

TEST_F(Surf1Ruled, RuledSurfacesTruncateTheirOptionsAndCloseOnlyForTwo)
{
    // The middle line is raised to z = 1 between two at z = 0, so the strips form a ridge and the
    // midpoint of the first one is (1, 0.5, 0.5).
    EntData* a = line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    EntData* b = line(Pt3D(0, 1, 1), Pt3D(2, 1, 1));
    EntData* c = line(Pt3D(0, 2, 0), Pt3D(2, 2, 0));
    struct Case {
        // Three curves bound two strips. Only an S2 of exactly 2 adds a third, from the last curve
        // back to the first. The fractional R1 of 0.7 must leave the face count at 2.
        const char* name;
        short S2;
        double R1;
        int faces;
    } cases[] = {{"open", 0, 0.7, 2}, {"closed", 2, 0, 3}, {"S2 1 stays open", 1, 0, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* s = empty(ENT_FREEFORM_SURFACE);
        s->record().block.S2 = k.S2, s->record().block.R1 = k.R1;
        ASSERT_EQ(GEI_RuledSurface(&list({a, b, c}), s), 1);
        EXPECT_EQ(faceCount(s), k.faces);
        // Ruled: the middle of each strip lies on the straight rule.
        EXPECT_LT(distanceTo(s, gp_Pnt(1, 0.5, 0.5)), 1e-6);
    }
    // One curve: reported; one that cannot be converted: not reported.
    auto* s = empty(ENT_FREEFORM_SURFACE);
    EXPECT_EQ(GEI_RuledSurface(&list({a}), s), 0);
    // The alert count accumulates, so the same value of 1 after the second failure shows that an
    // unusable curve in the list adds no report of its own.
    EXPECT_EQ(alerts(), 1);
    TestEntity nothing(ENT_POINT);
    EXPECT_EQ(GEI_RuledSurface(&list({a, &nothing, b}), s), 0);
    EXPECT_EQ(alerts(), 1);
}

TEST_F(Surf1Ruled, ARuledSurfaceTakesTheFirstHundredCurves)
{
    qozList& curves = list({});
    // The curves lie at y = 0 to 100, and alternating heights of 0 and 0.1 keep neighbouring
    // strips out of a common plane.
    for (int k = 0; k < 101; k++)
        curves.Add(line(Pt3D(0, k, 0), Pt3D(1, k, (k % 2) * 0.1)));
    auto* s = empty(ENT_FREEFORM_SURFACE);
    ASSERT_EQ(GEI_RuledSurface(&curves, s), 1);
    // A hundred curves make 99 strips, the last ending at y = 99. A probe at y = 100 is therefore
    // at least 1 away, unless the 101st curve was used.
    EXPECT_EQ(faceCount(s), 99);
    EXPECT_GT(distanceTo(s, gp_Pnt(0.5, 100, 0.05)), 0.5);
}

TEST_F(Surf1Ruled, GridFacesPassThroughTheirPoints)
{
    // Points are stored row by row, with (i, j) at i * 5 + j, matching the counts 4 and 5 passed
    // below.
    std::vector<Pt3D> grid;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 5; j++)
            grid.emplace_back(i, j, std::sin(i * 0.5) * std::cos(j * 0.3));
    auto* s = empty(ENT_FREEFORM_SURFACE);
    ASSERT_EQ(GEI_FaceFromGrid(4, 5, grid.data(), nullptr, nullptr, s), 1);
    for (const Pt3D& p : grid)
        EXPECT_LT(distanceTo(s, KERNEL_Pnt(p)), 1e-7);
    EXPECT_EQ(GEI_FaceFromGrid(4, 5, nullptr, nullptr, nullptr, s), 0);
    // A single row of points spans no surface, so it is refused just as missing points are.
    EXPECT_EQ(GEI_FaceFromGrid(1, 5, grid.data(), nullptr, nullptr, s), 0);
}

// The rebuild approximates a sphere of radius 2 by polynomial splines: each
// within its tolerance of the sphere (and no nearer than it needs: a coarser
// tolerance gives fewer poles), the body closed around the sphere's volume.
TEST_F(Surf1Ruled, ARebuildApproximatesEveryFaceBySplinesWithinItsTolerance)
{
    auto* sphere = solid(BRepPrimAPI_MakeSphere(2.0).Shape());
    struct Case {
        double tolerance;
    };
    // Keep these ordered from coarse to fine, because the pole counts of the first and last
    // entries are compared after the loop.
    const Case cases[] = {{1e-2}, {1e-4}, {1e-6}};
    std::vector<int> poles;
    for (const Case& c : cases) {
        auto* target = empty(ENT_FREEFORM_SURFACE);
        ASSERT_EQ(GEI_RebuildSurface(sphere, c.tolerance, target), 1) << c.tolerance;
        std::vector<FACE*> faces = facesOf(target);
        ASSERT_FALSE(faces.empty());
        int count = 0;
        double worst = 0;
        for (FACE* f : faces) {
            const TopoDS_Face face = TopoDS::Face(KERNEL_SubShape(f));
            BRepAdaptor_Surface surface(face);
            ASSERT_EQ(surface.GetType(), GeomAbs_BSplineSurface) << c.tolerance;
            Handle(Geom_BSplineSurface) spline = surface.BSpline();
            // An exact spline form of a sphere needs weights, so a polynomial result shows that
            // the face was really approximated.
            EXPECT_FALSE(spline->IsURational() || spline->IsVRational()) << c.tolerance;
            count += spline->NbUPoles() * spline->NbVPoles();
            // The 21 x 21 samples cover the face's parameter range including its borders. The
            // sphere is centred at the origin, so the error is the distance from there minus 2.
            for (int i = 0; i <= 20; i++)
                for (int j = 0; j <= 20; j++) {
                    const double u0 = surface.FirstUParameter(), u1 = surface.LastUParameter();
                    const double v0 = surface.FirstVParameter(), v1 = surface.LastVParameter();
                    const double u = u0 + (u1 - u0) * i / 20, v = v0 + (v1 - v0) * j / 20;
                    worst = std::max(worst, std::abs(surface.Value(u, v).Distance(gp_Pnt(0, 0, 0)) - 2));
                }
        }
        EXPECT_LE(worst, c.tolerance) << c.tolerance;
        poles.push_back(count);
        // A radial error of t changes the volume by about area times t, here 16 pi t. For 1e-2
        // that allows about 0.5 on a volume of 33.5.
        EXPECT_NEAR(volumeOf(target), 4.0 / 3.0 * kPi * 8, 4 * kPi * 4 * c.tolerance) << c.tolerance;
        EXPECT_TRUE(BRepCheck_Analyzer(KERNEL_Shape(bodyOf(target))).IsValid()) << c.tolerance;
    }
    EXPECT_LT(poles.front(), poles.back()) << "a coarser tolerance needs fewer poles";
    EXPECT_EQ(GEI_RebuildSurface(empty(ENT_SOLID), 1e-6, empty(ENT_FREEFORM_SURFACE)), 0);
}

TEST_F(Surf1Ruled, ADraftSurfaceStandsOnAnEdgeOfTheBase)
{
    // A flat square sheet; the draft on its edge along y = 0 leans 30
    // degrees off the sheet's normal, 2 long.
    auto* base = surface(BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 4, 0, 4).Face());
    std::vector<EDGE*> edges;
    api_get_edges(bodyOf(base), edges);
    long id = -1;
    for (EDGE* e : edges) {
        Pt3D p, q;
        EdgeEvalPoint(e, 0, &p, nullptr);
        EdgeEvalPoint(e, 1, &q, nullptr);
        // Both ends must have y = 0, since the two neighbouring edges also touch that line, but
        // with one end only.
        if (std::fabs(p.y) < 1e-9 && std::fabs(q.y) < 1e-9) id = GEI_GetId(e);
    }
    ASSERT_NE(id, -1);
    auto* s = empty(ENT_FREEFORM_SURFACE);
    ASSERT_EQ(GEI_DraftSurface(base, nullptr, id, 2.0, 30.0, 0, s), 1);
    EXPECT_LT(distanceTo(s, gp_Pnt(2, 0, 0)), 1e-6);
    // Its far rim lies 2 away from the edge at 30 degrees from the normal.
    BODY* b = bodyOf(s);
    Bnd_Box box;
    BRepBndLib::Add(KERNEL_Shape(b), box);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    // The draft may lean to either side of the sheet, so the larger absolute height counts: 2 *
    // cos 30 = 1.732. The margin of 1e-3 absorbs the slight enlargement of the bounding box.
    EXPECT_NEAR(std::max(std::fabs(z0), std::fabs(z1)), 2 * std::cos(30 * kPi / 180), 1e-3);
    EXPECT_EQ(GEI_DraftSurface(base, nullptr, 987654, 2.0, 30.0, 0, s), 0);
}

TEST_F(Surf1Ruled, AConicTroughIsANewSurface)
{
    // The maker has to be set before the call, which returns a new entity that the caller then
    // owns.
    KERNEL_EntityMakers().newSurface = []() -> EntData* { return new KOps2Entity(ENT_FREEFORM_SURFACE); };
    std::unique_ptr<EntData> trough(GEI_ConicSurfaceTrough(0.5, 0, 1, 2));
    ASSERT_NE(trough, nullptr);
    // Both probes satisfy z = 0.5 * x * x + 1, the first three arguments being the coefficients: x
    // = 1 gives 1.5 and x = -2 gives 3.
    EXPECT_LT(distanceTo(trough.get(), gp_Pnt(1, 0.5, 1.5)), 1e-9);
    EXPECT_LT(distanceTo(trough.get(), gp_Pnt(-2, -1, 3)), 1e-9);
    EXPECT_EQ(GEI_ConicSurfaceTrough(0.5, 0, 1, 0), nullptr);
}

TEST_F(Surf1Ruled, AnExtrudedSolidIsLinkedListedAndRegenerated)
{
    struct Counted : TestEntity {
        Counted() : TestEntity(ENT_SOLID) {}
        short Regen() override { return ++regens, 1; }
        int regens = 0;
    };
    // The global list is swapped for a fresh one, so that deleting it later destroys only what
    // this test added.
    EntListClass* saved = thelist;
    thelist = new EntListClass;
    auto* solidEntity = new Counted; // the list owns it
    EntData* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EntData* b = line(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    EXPECT_EQ(AddExtrudeSolid(solidEntity, a, b, Pt3D(0, 0, 1)), 1);
    EXPECT_TRUE(thelist->Contains(solidEntity));
    EXPECT_EQ(solidEntity->regens, 1);
    EntData *first = nullptr, *second = nullptr;
    // The two curves are kept under link type 31 in argument order, the first in slot 1 and the
    // second in slot 2.
    EXPECT_EQ(LINK_GetPLink(solidEntity->Links(), 31, 1, &first), 1);
    EXPECT_EQ(LINK_GetPLink(solidEntity->Links(), 31, 2, &second), 1);
    EXPECT_EQ(first, a);
    EXPECT_EQ(second, b);
    // The links go while the solid still exists. Deleting the list destroys the solid, whereas the
    // two curves live on.
    LINK_RemovePCLink(a, solidEntity);
    LINK_RemovePCLink(b, solidEntity);
    delete thelist;
    thelist = saved;
    EXPECT_EQ(AddExtrudeSolid(nullptr, a, b, Pt3D()), 0);
}
