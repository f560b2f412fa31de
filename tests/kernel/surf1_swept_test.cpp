// Tubes, path and vector sweeps and lathes of free-form surfaces.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <Bnd_Box.hxx>

#include <cmath>
#include <cstring>
#include <string>

#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "surf1_support.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

// A circle double that can be copied through a transform, as the path
// sweep's placement of its profile copies it.
struct Surf1CopyableCircle : CurveDouble {
    Surf1CopyableCircle() : CurveDouble(ENT_CIRCLE) {}
    // Builds a new circle from transformed fields. A direction is mapped as the difference between
    // two transformed points, so the translation cancels: under a shift by (5,0,0), centre (0,0,0)
    // and tip (1,0,0) go to (5,0,0) and (6,0,0), and the axis stays (1,0,0). The radius is copied
    // unscaled, so the result is right only for transforms that keep lengths. Regen comes last,
    // once the fields are set.
    EntData* Copy(const Matrix4& m) override
    {
        auto* c = new Surf1CopyableCircle;
        auto along = [&](const Pt3D& v) {
            Pt3D a = centre * m, b = Pt3D(centre.x + v.x, centre.y + v.y, centre.z + v.z) * m;
            return Pt3D(b.x - a.x, b.y - a.y, b.z - a.z);
        };
        c->centre = centre * m, c->normal = along(normal), c->xAxis = along(xAxis);
        c->radius = radius, c->start = start, c->end = end, c->sweep = sweep;
        c->Regen();
        return c;
    }
    using CurveDouble::Copy;
};
} // namespace

// Fixture that keeps the text of the latest alert as well as the count, so a test can tell which
// message was raised.
class Surf1Swept : public Surf1Test {
  protected:
    void SetUp() override
    {
        // The base set-up runs first, so the two callbacks installed below are the ones in force
        // during the test.
        Surf1Test::SetUp();
        lastAlert().clear();
        // Null text or title becomes an empty string, and the two are joined by a bar. The comma
        // expression counts the alert and then returns 1.
        KERNEL_Upcalls().alert = [](short, const char* text, const char* title) -> short {
            lastAlert() = std::string(text ? text : "") + "|" + (title ? title : "");
            return ++alerts(), 1;
        };
        // Only numbers 39 and 40 have a text; any other number gives null.
        KERNEL_Upcalls().string = [](short n) -> const char* {
            return n == 39 ? "crosses its axis" : n == 40 ? "Lathe" : nullptr;
        };
    }
    // A function-local static, because the alert callback captures nothing and must still reach
    // it. It outlives a single test, which is why SetUp clears it.
    static std::string& lastAlert()
    {
        static std::string s;
        return s;
    }
    // A surface entity for a lathe about the z axis by `angle` degrees.
    KOps2Entity* lathe(double angle)
    {
        auto* s = empty(ENT_FREEFORM_SURFACE);
        const Pt3D axis[2] = {Pt3D(0, 0, 0), Pt3D(0, 0, 1)};
        s->AssignPts(axis, 2);
        s->record().block.R1 = angle;
        return s;
    }
};

// The quarter turn sweeps a line of length 2 at radius 1: 2 pi * 1 * 2 * 90/360 = pi. The two
// touching lines make cones of radius 2 and slant sqrt(4 + 4), hence pi * 2 * sqrt(8). The last
// case crosses at z = 2.5, beyond the axis points at z = 0 and 1, so the axis counts as an endless
// line.
TEST_F(Surf1Swept, LatheProfilesMeetingTheAxisOnlyAtAnEndRevolve)
{
    struct Case {
        const char* name;
        Pt3D a, b;
        double angle;
        short built;
        double area; // of the revolved sheet; 0: not built
        int alerts;
    } cases[] = {
        {"off the axis, a quarter turn", {1, 0, 0}, {1, 0, 2}, 90, 1, kPi, 0},
        {"touching the axis at its start", {0, 0, 0}, {2, 0, 2}, 360, 1, kPi * 2 * std::sqrt(8.0), 0},
        {"touching the axis at its end", {2, 0, 0}, {0, 0, 2}, 360, 1, kPi * 2 * std::sqrt(8.0), 0},
        {"crossing the axis in its middle", {-1, 0, 1}, {1, 0, 1}, 360, 0, 0, 1},
        {"crossing the lengthened axis", {-1, 0, 2.5}, {1, 0, 2.5}, 360, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter is shared by the cases, so each starts from zero. The stored text is not
        // cleared here; the count is what shows that a refused case raised its own alert.
        alerts() = 0;
        KOps2Entity* s = lathe(c.angle);
        EXPECT_EQ(GEI_LatheSurface(line(c.a, c.b), s), c.built);
        EXPECT_EQ(alerts(), c.alerts);
        if (c.built) {
            EXPECT_NEAR(areaOf(bodyOf(s)), c.area, 1e-6);
            EXPECT_TRUE(GEI_IsDoubleSided(bodyOf(s)));
        } else {
            EXPECT_EQ(bodyOf(s), nullptr);
            EXPECT_EQ(lastAlert(), "crosses its axis|Lathe");
        }
    }
}

// Each surface starts with a box as its body, so a refused radius can be seen to leave that same
// body in place, without an alert.
TEST_F(Surf1Swept, TubesOfAPositiveRadiusOnly)
{
    EntData* path = line(Pt3D(0, 0, 0), Pt3D(0, 0, 5));
    struct Case {
        double radius;
        short built;
    } cases[] = {{1.0, 1}, {0.0, 0}, {-1.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        auto* s = surface(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
        BODY* before = bodyOf(s);
        s->record().block.R1 = c.radius;
        EXPECT_EQ(GEI_TubeSurface(path, s), c.built);
        EXPECT_EQ(alerts(), 0);
        if (c.built) {
            EXPECT_NEAR(areaOf(bodyOf(s)), 2 * kPi * 5, 1e-6);
        } else {
            EXPECT_EQ(bodyOf(s), before);
        }
    }
}

// GEI_MakeTube gets only the surface and finds the path through the link of kind 44; a surface
// without that link yields 0.
TEST_F(Surf1Swept, ATubeOfThePathLinkIsSweptFromACircle)
{
    // Circles that the path sweep can place.
    KERNEL_EntityMakers().newCircle = [](const Pt3D pts[2], const Pt3D& n, const Pt3D& x, double sweep,
                                         unsigned char) -> EntData* {
        auto* c = new Surf1CopyableCircle;
        c->centre = pts[0], c->normal = n, c->xAxis = x;
        // The second point lies on the circle, so its distance from the centre is the radius.
        c->radius = std::hypot(pts[1].x - pts[0].x, pts[1].y - pts[0].y, pts[1].z - pts[0].z);
        c->end = c->sweep = sweep;
        c->Regen();
        return c;
    };
    EntData* path = line(Pt3D(1, 1, 0), Pt3D(1, 1, 4));
    KOps2Entity* s = empty(ENT_FREEFORM_SURFACE);
    s->record().block.R1 = 0.5;
    ASSERT_EQ(LINK_AddPCLink(path, s, 44, 0, 0), 1);
    EXPECT_EQ(GEI_MakeTube(s), 1);
    EXPECT_NEAR(areaOf(bodyOf(s)), 2 * kPi * 0.5 * 4, 1e-6);
    // The path runs at x = 1, y = 1, so this point is one radius (0.5) off it, halfway up the
    // tube.
    EXPECT_LT(distanceTo(s, gp_Pnt(1.5, 1, 2)), 1e-6);
    LINK_RemovePCLink(path, s);
    EXPECT_EQ(GEI_MakeTube(empty(ENT_FREEFORM_SURFACE)), 0);
}

// In both cases the lines have lengths 1 and 2 and are swept by 3, giving an area of 3 * 3 = 9 on
// two faces, joined or not.
TEST_F(Surf1Swept, VectorSweepsJoinOrUniteTheirStrips)
{
    struct Case {
        const char* name;
        std::vector<std::pair<Pt3D, Pt3D>> lines;
        int faces;
        double area;
    } cases[] = {
        {"a joined pair", {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 2, 0}}}, 2, 3 * 3},
        {"two unconnected lines", {{{0, 0, 0}, {1, 0, 0}}, {{5, 0, 0}, {5, 2, 0}}}, 2, 3 * 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = empty(ENT_FREEFORM_SURFACE);
        s->record().block.axisX = Pt3D(0, 0, 1);
        s->record().block.R1 = 3;
        qozList& curves = list({});
        for (auto& [a, b] : c.lines)
            curves.Add(line(a, b));
        ASSERT_EQ(GEI_Sweep2Pts(&curves, s), 1);
        EXPECT_EQ(faceCount(s), c.faces);
        EXPECT_NEAR(areaOf(bodyOf(s)), c.area, 1e-6);
        // The distances add up to 4 + 0 for the joined pair and 0 + 1 for the separate lines. A
        // sweep towards negative z would give about 6.5 and 4.2, both over the bound.
        EXPECT_LT(distanceTo(s, gp_Pnt(5, 1, 2)) + distanceTo(s, gp_Pnt(1, 1, 2)), 4.1 + 1e-6);
    }
}

// The profile is drawn around (5,5,5), away from the path and facing along x, so the sweep has to
// move and turn it. An area of 0 in the table marks the curved case, whose listed points are not
// used.
TEST_F(Surf1Swept, AProfileSweptAlongAPath)
{
    auto* circle = new Surf1CopyableCircle;
    circle->centre = Pt3D(5, 5, 5), circle->normal = Pt3D(1, 0, 0), circle->xAxis = Pt3D(0, 1, 0);
    circle->radius = 1, circle->end = circle->sweep = 360;
    EntData* profile = curve(circle);
    struct Case {
        const char* name;
        std::vector<std::pair<Pt3D, Pt3D>> path;
        double area;
    } cases[] = {
        {"one straight edge", {{{0, 0, 0}, {0, 0, 3}}}, 2 * kPi * 3},
        {"a curved edge", {{{0, 0, 0}, {0, 0, 3}}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = empty(ENT_FREEFORM_SURFACE);
        EntData* path = c.area > 0
                            ? line(c.path[0].first, c.path[0].second)
                            : edgeCurve(cubicThrough({{0, 0, 0}, {0, 0.5, 1}, {0, 0.3, 2}, {0.5, 0, 3}}));
        // For the curved path the expected area is the circumference times the path's length,
        // compared within 0.1 percent.
        const double area = c.area > 0 ? c.area : 2 * kPi * GetEdgeLength(GEI_GetEdge(path));
        Pt3D centre(5, 5, 5);
        ASSERT_EQ(GEI_SweepSurface(profile, path, s, &centre), 1);
        // The profile was placed about the path's start.
        EXPECT_NEAR(distanceTo(s, gp_Pnt(0, 0, 0)), 1.0, 1e-6);
        EXPECT_NEAR(areaOf(bodyOf(s)), area, 1e-3 * area);
        EXPECT_EQ(alerts(), 0);
    }
}

// S1 0 and S2 2: the 3D path sweep up to the target body, the surface's
// third parent of link kind 45.
TEST_F(Surf1Swept, APathSweepStopsAtItsTargetBody)
{
    auto* circle = new Surf1CopyableCircle;
    circle->normal = Pt3D(0, 0, 1), circle->radius = 1, circle->end = circle->sweep = 360;
    EntData* profile = curve(circle);
    EntData* path = line(Pt3D(0, 0, 0), Pt3D(0, 0, 10));
    auto* target = solid(BRepPrimAPI_MakeBox(gp_Pnt(-3, -3, 4), 6, 6, 1).Shape());
    auto* s = empty(ENT_FREEFORM_SURFACE);
    s->record().block.S2 = 2;
    // The order of these calls matters: profile, path, then target, which makes the target the
    // third parent.
    ASSERT_EQ(LINK_AddPCLink(profile, s, 45, 0, 0), 1);
    ASSERT_EQ(LINK_AddPCLink(path, s, 45, 0, 0), 1);
    ASSERT_EQ(LINK_AddPCLink(target, s, 45, 0, 0), 1);
    Pt3D centre(0, 0, 0);
    EXPECT_EQ(GEI_SweepSurface(profile, path, s, &centre), 1);
    Bnd_Box box;
    BRepBndLib::Add(KERNEL_Shape(bodyOf(s)), box);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    // The bounds accept a stop at either side of the slab, with a margin for the bounding box's
    // tolerance, while an unstopped sweep would reach z = 10.
    EXPECT_LT(z1, 5.5);
    EXPECT_GT(z1, 3.9);
    LINK_RemovePCLink(profile, s);
    LINK_RemovePCLink(path, s);
    LINK_RemovePCLink(target, s);
}
