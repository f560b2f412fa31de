#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepGProp.hxx>
#include <ElCLib.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_OffsetCurve.hxx>
#include <GProp_GProps.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <gp_Vec2d.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLProp_SLProps.hxx>
#include <GeomAPI_IntCS.hxx>
#include <Geom_Line.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <ShapeAnalysis_Surface.hxx>

#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <GeomAPI_IntSS.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <gp_Elips.hxx>
#include <cmath>
#include <string>

#include "blends1_support.h"
#include "kernel/blend_shapes.h"

namespace {

class Blends2AdvancedTest : public Blends1Test {
protected:
    // The id of the planar face of the solid through the point with the normal.
    static long planeFaceId(EntData* solid, const gp_Pnt& p, const gp_Dir& n)
    {
        std::vector<FACE*> faces;
        api_get_faces(bodyOf(solid), faces);
        for (FACE* f : faces) {
            BRepAdaptor_Surface s(TopoDS::Face(KERNEL_SubShape(f)));
            if (s.GetType() == GeomAbs_Plane && s.Plane().Axis().Direction().IsParallel(n, 1e-9) &&
                std::fabs(gp_Vec(s.Plane().Location(), p).Dot(gp_Vec(n))) < 1e-9)
                return GEI_GetId(f);
        }
        return -1;
    }
    // The solid's planar face at the height of 10, facing up.
    static FACE* topFace(EntData* solid)
    {
        return ACISIdToFace(bodyOf(solid), planeFaceId(solid, gp_Pnt(0, 0, 10), gp_Dir(0, 0, 1)), 0);
    }
    // The last of the solid's faces whose surface passes the test.
    template <class Test>
    static FACE* lastFaceWhere(EntData* solid, Test test)
    {
        std::vector<FACE*> faces;
        api_get_faces(bodyOf(solid), faces);
        return lastWhere(faces, [&](FACE* f) { return test(BRepAdaptor_Surface(TopoDS::Face(KERNEL_SubShape(f)))); });
    }
    // The last of the solid's edges whose curve passes the test.
    template <class Test>
    static EDGE* lastEdgeWhere(EntData* solid, Test test)
    {
        std::vector<EDGE*> edges;
        api_get_edges(bodyOf(solid), edges);
        return lastWhere(edges, [&](EDGE* e) { return test(BRepAdaptor_Curve(TopoDS::Edge(KERNEL_SubShape(e)))); });
    }
    template <class T, class Test>
    static T* lastWhere(const std::vector<T*>& all, Test test)
    {
        T* found = nullptr;
        for (T* t : all)
            if (test(t)) found = t;
        return found;
    }
    // The surface normal of a face (as it looks) at the foot of the point.
    static gp_Dir normalAt(const TopoDS_Face& face, const gp_Pnt& p)
    {
        Handle(Geom_Surface) s = BRep_Tool::Surface(face);
        GeomAPI_ProjectPointOnSurf foot(p, s);
        double u, v;
        foot.LowerDistanceParameters(u, v);
        BRepAdaptor_Surface a(face);
        BRepLProp_SLProps props(a, u, v, 1, 1e-9);
        gp_Dir n = props.Normal();
        return face.Orientation() == TopAbs_REVERSED ? n.Reversed() : n;
    }
};

// The faces of the result that are neither planes nor of the support's
// kind, each sampled on a 5 by 24 grid: every point lies at the ball's
// radius 1 from the path of its centre. How many such faces there are.
int ballFacesKeepingTo(const TopoDS_Shape& result, const Handle(Geom_Curve)& path, GeomAbs_SurfaceType support,
                       const std::string& name)
{
    GeomAPI_ProjectPointOnCurve toPath;
    toPath.Init(path, path->FirstParameter(), path->LastParameter());
    int faces = 0;
    for (TopExp_Explorer x(result, TopAbs_FACE); x.More(); x.Next()) {
        BRepAdaptor_Surface f(TopoDS::Face(x.Current()));
        if (f.GetType() == GeomAbs_Plane || f.GetType() == support)
            continue;
        faces++;
        for (int i = 0; i <= 4; i++)
            for (int j = 0; j < 24; j++) {
                double u = f.FirstUParameter() + (f.LastUParameter() - f.FirstUParameter()) * (i + 0.5) / 5;
                double v = f.FirstVParameter() + (f.LastVParameter() - f.FirstVParameter()) * (j + 0.5) / 24;
                toPath.Perform(f.Value(u, v));
                EXPECT_GT(toPath.NbPoints(), 0) << name;
                if (toPath.NbPoints() > 0)
                    EXPECT_NEAR(toPath.LowerDistance(), 1, 1e-5) << name << " " << i << " " << j;
            }
    }
    return faces;
}

}  // namespace

TEST_F(Blends2AdvancedTest, AFaceToFaceFilletBetweenABoxTopAndAWallOnItRollsABallOfTheRadius)
{
    TopoDS_Shape united =
        BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(10, 10, 10).Shape(), BRepPrimAPI_MakeBox(gp_Pnt(4, 2, 10), 2, 6, 5).Shape())
            .Shape();
    KOps2Entity* solid = this->solid(united);
    KOps2Entity* f = feature(solid, 236);
    data(f).blendKind = 2;
    data(f).radius = 1;
    data(f).firstId = planeFaceId(solid, gp_Pnt(0, 0, 10), gp_Dir(0, 0, 1));
    data(f).secondId = planeFaceId(solid, gp_Pnt(4, 0, 0), gp_Dir(1, 0, 0));
    ASSERT_NE(data(f).firstId, -1);
    ASSERT_NE(data(f).secondId, -1);
    ASSERT_EQ(GEI_AdvancedBlends(f), 1);
    EXPECT_EQ(alerts(), 0);
    EXPECT_NEAR(volumeOf(f), 1000 + 60 + 6 * (1 - M_PI / 4), 1e-6);
    // One blend face: a cylinder of radius 1 on the axis x = 3, z = 11,
    // whose normal along its contact lines is that of the wall and the top.
    int blends = 0;
    for (TopExp_Explorer x(KERNEL_Shape(bodyOf(f)), TopAbs_FACE); x.More(); x.Next()) {
        TopoDS_Face face = TopoDS::Face(x.Current());
        BRepAdaptor_Surface s(face);
        if (s.GetType() != GeomAbs_Cylinder)
            continue;
        blends++;
        EXPECT_NEAR(s.Cylinder().Radius(), 1, 1e-6);
        gp_Pnt o = s.Cylinder().Location();
        EXPECT_NEAR(o.X(), 3, 1e-6);
        EXPECT_NEAR(o.Z(), 11, 1e-6);
        gp_Dir onWall = normalAt(face, gp_Pnt(4, 5, 11)), onTop = normalAt(face, gp_Pnt(3, 5, 10));
        EXPECT_LT(onWall.Angle(gp_Dir(-1, 0, 0)), 1e-6);
        EXPECT_LT(onTop.Angle(gp_Dir(0, 0, 1)), 1e-6);
    }
    EXPECT_EQ(blends, 1);
}

TEST_F(Blends2AdvancedTest, ARollingBallBetweenEntitiesThatDoNotMeetFillsOrCutsItsSectionAlongTheSpine)
{
    const double theta = 2 * std::asin(2.0 / 3);
    TopoDS_Shape base = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    // The first: a tower on a low pedestal, its wall and the base's top
    // kept apart by the pedestal (clear of the ball of radius 2).
    TopoDS_Shape pedestal = BRepAlgoAPI_Fuse(BRepAlgoAPI_Fuse(base, BRepPrimAPI_MakeBox(gp_Pnt(3.7, 2, 10), 2.6, 6, 0.3).Shape()).Shape(),
                                             BRepPrimAPI_MakeBox(gp_Pnt(4, 2, 10.3), 2, 6, 4.7).Shape())
                                .Shape();
    // A box whose top front edge is chamfered: the ball inside it, between
    // the top and the front, cuts the fillet of radius 2 of that edge (the
    // chamfer's wedge lies inside what it cuts).
    TopoDS_Shape chamfered;
    {
        BRepFilletAPI_MakeChamfer c(base);
        TopTools_IndexedDataMapOfShapeListOfShape facesOf;
        TopExp::MapShapesAndAncestors(base, TopAbs_EDGE, TopAbs_FACE, facesOf);
        for (int i = 1; i <= facesOf.Extent(); i++) {
            BRepAdaptor_Curve e(TopoDS::Edge(facesOf.FindKey(i)));
            gp_Pnt m = e.Value((e.FirstParameter() + e.LastParameter()) / 2);
            if (m.Distance(gp_Pnt(5, 0, 10)) < 1e-9)
                c.Add(0.5, TopoDS::Edge(facesOf.FindKey(i)));
        }
        chamfered = c.Shape();
    }
    // A short tower whose top edge and the base's top hold the ball.
    TopoDS_Shape step = BRepAlgoAPI_Fuse(base, BRepPrimAPI_MakeBox(gp_Pnt(4, 2, 10), 2, 6, 1).Shape()).Shape();
    // A V-shaped valley between two edges, bridged by the ball of radius 3.
    BRepBuilderAPI_MakePolygon outline;
    for (gp_Pnt p : {gp_Pnt(-3, 0, 0), gp_Pnt(7, 0, 0), gp_Pnt(7, 0, 10), gp_Pnt(4, 0, 10), gp_Pnt(2, 0, 8),
                     gp_Pnt(0, 0, 10), gp_Pnt(-3, 0, 10)})
        outline.Add(p);
    outline.Close();
    TopoDS_Shape valley = BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(outline.Wire()).Face(), gp_Vec(0, 10, 0)).Shape();
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        short kind;
        gp_Pnt first[2], second[2];  // a face: a point and the normal; an edge: its ends
        double radius, change;
        gp_Pnt section;              // a point of the spine's middle section, square to y or x
        gp_Dir across;
        gp_Pnt contacts[2];
    } cases[] = {
        {"two faces kept apart", pedestal, 2, {gp_Pnt(0, 0, 10), gp_Pnt(0, 0, 1)}, {gp_Pnt(4, 5, 12), gp_Pnt(1, 0, 0)}, 2,
         6 * (4 - M_PI - 0.09), gp_Pnt(0, 5, 0), gp_Dir(0, 1, 0), {gp_Pnt(2, 5, 10), gp_Pnt(4, 5, 12)}},
        {"two faces across a chamfer", chamfered, 2, {gp_Pnt(0, 5, 10), gp_Pnt(0, 0, 1)}, {gp_Pnt(0, 0, 5), gp_Pnt(0, 1, 0)},
         2, 10 * 0.5 * 0.5 / 2 - 10 * 4 * (1 - M_PI / 4), gp_Pnt(5, 0, 0), gp_Dir(1, 0, 0), {gp_Pnt(5, 2, 10), gp_Pnt(5, 0, 8)}},
        {"an edge and a face", step, 1, {gp_Pnt(4, 2, 11), gp_Pnt(4, 8, 11)}, {gp_Pnt(0, 0, 10), gp_Pnt(0, 0, 1)}, 2,
         6 * (1.5 * std::sqrt(3.0) - 2 * M_PI / 3), gp_Pnt(0, 5, 0), gp_Dir(0, 1, 0),
         {gp_Pnt(4, 5, 11), gp_Pnt(4 - std::sqrt(3.0), 5, 10)}},
        {"two edges", valley, 10, {gp_Pnt(0, 0, 10), gp_Pnt(0, 10, 10)}, {gp_Pnt(4, 0, 10), gp_Pnt(4, 10, 10)}, 3,
         10 * (4 - 4.5 * (theta - std::sin(theta))), gp_Pnt(0, 5, 0), gp_Dir(0, 1, 0),
         {gp_Pnt(0, 5, 10), gp_Pnt(4, 5, 10)}},
    };
    for (const Case& c : cases) {
        KOps2Entity* solid = this->solid(c.shape);
        double before = volumeOf(solid);
        KOps2Entity* f = feature(solid, 236);
        data(f).blendKind = c.kind;
        data(f).radius = c.radius;
        auto idOf = [&](const gp_Pnt (&e)[2], bool edge) {
            return edge ? GEI_GetId(edgeBetween(solid, e[0], e[1])) : planeFaceId(solid, e[0], e[1].XYZ());
        };
        data(f).firstId = idOf(c.first, c.kind != 2);
        data(f).secondId = idOf(c.second, c.kind == 10);
        ASSERT_GE(data(f).firstId, 0) << c.name;
        ASSERT_GE(data(f).secondId, 0) << c.name;
        alerts() = 0;
        ASSERT_EQ(GEI_AdvancedBlends(f), 1) << c.name;
        EXPECT_EQ(alerts(), 0) << c.name;
        TopoDS_Shape result = KERNEL_Shape(bodyOf(f));
        EXPECT_TRUE(BRepCheck_Analyzer(result).IsValid()) << c.name;
        TopTools_IndexedDataMapOfShapeListOfShape facesOf;
        TopExp::MapShapesAndUniqueAncestors(result, TopAbs_EDGE, TopAbs_FACE, facesOf);
        for (int i = 1; i <= facesOf.Extent(); i++)
            EXPECT_EQ(facesOf(i).Extent(), 2) << c.name;
        EXPECT_NEAR(volumeOf(f), before + c.change, 1e-6 * before) << c.name;
        // The middle section's corners include the two contacts.
        for (const gp_Pnt& contact : c.contacts) {
            double nearest = 1e9;
            gp_Pnt at = contact;
            for (const gp_Pnt& q : sectionPoints(f, c.section, c.across))
                nearest = std::min(nearest, q.Distance(at));
            EXPECT_LT(nearest, 1e-7) << c.name;
        }
    }
}

// A ball resting on two edges a right angle or more apart, seen from its
// centre, bridges what lies between them: across a rectangular channel 5
// wide and 3 deep it fills the channel up to its arc, for a ball that only
// just spans the channel as for one that sits high; across a V 6 wide and
// 4 deep likewise. The volume gained is the channel's or the V's section
// less the segment of the ball below the edges, along the 10 of the run.
TEST_F(Blends2AdvancedTest, ARollingBallOnTwoEdgesFillsAChannelOrAWideVUpToItsArc)
{
    const TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(-20, 0, -10), gp_Pnt(25, 10, 0)).Shape();
    const TopoDS_Shape channel =
        BRepAlgoAPI_Cut(block, BRepPrimAPI_MakeBox(gp_Pnt(0, -1, -3), gp_Pnt(5, 11, 1)).Shape()).Shape();
    BRepBuilderAPI_MakePolygon outline;
    for (gp_Pnt p : {gp_Pnt(-20, 0, -10), gp_Pnt(26, 0, -10), gp_Pnt(26, 0, 0), gp_Pnt(6, 0, 0), gp_Pnt(3, 0, -4),
                     gp_Pnt(0, 0, 0), gp_Pnt(-20, 0, 0)})
        outline.Add(p);
    outline.Close();
    const TopoDS_Shape vee =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(outline.Wire()).Face(), gp_Vec(0, 10, 0)).Shape();
    // The segment of a ball of radius r whose edges lie `width` apart.
    const auto segment = [](double r, double width) {
        const double theta = 2 * std::asin(width / 2 / r);
        return r * r / 2 * (theta - std::sin(theta));
    };
    struct Case {
        const char* name;
        const TopoDS_Shape* shape;
        double width;  // the edges at x = 0 and x = width, z = 0
        double radius;
        double area;   // the section between the edges, below them
    } cases[] = {
        {"channel, r 2.6", &channel, 5, 2.6, 15}, {"channel, r 3", &channel, 5, 3, 15},
        {"channel, r 4", &channel, 5, 4, 15},     {"channel, r 6", &channel, 5, 6, 15},
        {"V, r 4", &vee, 6, 4, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KOps2Entity* solid = this->solid(*c.shape);
        const double before = volumeOf(solid);
        KOps2Entity* f = feature(solid, 236);
        data(f).blendKind = 10;
        data(f).radius = c.radius;
        data(f).firstId = GEI_GetId(edgeBetween(solid, gp_Pnt(0, 0, 0), gp_Pnt(0, 10, 0)));
        data(f).secondId = GEI_GetId(edgeBetween(solid, gp_Pnt(c.width, 0, 0), gp_Pnt(c.width, 10, 0)));
        ASSERT_GE(data(f).firstId, 0);
        ASSERT_GE(data(f).secondId, 0);
        alerts() = 0;
        ASSERT_EQ(GEI_AdvancedBlends(f), 1);
        EXPECT_EQ(alerts(), 0);
        const TopoDS_Shape result = KERNEL_Shape(bodyOf(f));
        EXPECT_TRUE(BRepCheck_Analyzer(result).IsValid());
        TopTools_IndexedDataMapOfShapeListOfShape facesOf;
        TopExp::MapShapesAndUniqueAncestors(result, TopAbs_EDGE, TopAbs_FACE, facesOf);
        for (int i = 1; i <= facesOf.Extent(); i++)
            EXPECT_EQ(facesOf(i).Extent(), 2);
        const double gained = 10 * (c.area - segment(c.radius, c.width));
        EXPECT_NEAR(volumeOf(f), before + gained, 1e-6 * before);
    }
}

TEST_F(Blends2AdvancedTest, ARollingBallBetweenACurvedFaceAndAPlaneCutsTheSectionItTouches)
{
    // A block under a cylindrical top (axis along x through y = 5, z = 2,
    // radius sqrt 41, so that it meets the front y = 0 at z = 6), its front
    // top edge chamfered by 0.1: the ball of radius 1.5 inside it between
    // the front and the top.
    const double R = std::sqrt(41.0), r = 1.5;
    TopoDS_Shape loaf = BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(10, 10, 6).Shape(),
                                         BRepAlgoAPI_Common(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 5, 2), gp_Dir(1, 0, 0)), R, 10).Shape(),
                                                            BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 6), 10, 10, 10).Shape())
                                             .Shape())
                            .Shape();
    ShapeUpgrade_UnifySameDomain unify(loaf);
    unify.Build();
    loaf = unify.Shape();
    double full = 0;
    {
        GProp_GProps props;
        BRepGProp::VolumeProperties(loaf, props);
        full = props.Mass();
    }
    BRepFilletAPI_MakeChamfer chamfer(loaf);
    for (TopExp_Explorer x(loaf, TopAbs_EDGE); x.More(); x.Next()) {
        BRepAdaptor_Curve e(TopoDS::Edge(x.Current()));
        if (e.Value((e.FirstParameter() + e.LastParameter()) / 2).Distance(gp_Pnt(5, 0, 6)) < 1e-7)
            chamfer.Add(0.1, TopoDS::Edge(x.Current()));
    }
    KOps2Entity* solid = this->solid(chamfer.Shape());
    KOps2Entity* f = feature(solid, 236);
    data(f).blendKind = 2;
    data(f).radius = r;
    data(f).firstId = planeFaceId(solid, gp_Pnt(0, 0, 3), gp_Dir(0, 1, 0));
    std::vector<FACE*> faces;
    api_get_faces(bodyOf(solid), faces);
    for (FACE* face : faces)
        if (BRepAdaptor_Surface(TopoDS::Face(KERNEL_SubShape(face))).GetType() == GeomAbs_Cylinder)
            data(f).secondId = GEI_GetId(face);
    ASSERT_GE(data(f).firstId, 0);
    ASSERT_GE(data(f).secondId, 0);
    ASSERT_EQ(GEI_AdvancedBlends(f), 1);
    EXPECT_EQ(alerts(), 0);
    TopoDS_Shape result = KERNEL_Shape(bodyOf(f));
    EXPECT_TRUE(BRepCheck_Analyzer(result).IsValid());
    TopTools_IndexedDataMapOfShapeListOfShape facesOf;
    TopExp::MapShapesAndUniqueAncestors(result, TopAbs_EDGE, TopAbs_FACE, facesOf);
    for (int i = 1; i <= facesOf.Extent(); i++)
        EXPECT_EQ(facesOf(i).Extent(), 2);
    // The ball's centre in the section x: r from the front, R - r from the
    // axis; its contacts, on the front and towards the axis.
    double cz = 2 + std::sqrt((R - r) * (R - r) - (5 - r) * (5 - r));
    gp_Pnt2d centre(r, cz), onFront(0, cz);
    gp_Vec2d out(gp_Pnt2d(5, 2), centre);
    gp_Pnt2d onTop = gp_Pnt2d(5, 2).Translated(out.Normalized() * R);
    for (const gp_Pnt2d& contact : {onFront, onTop}) {
        double nearest = 1e9;
        for (const gp_Pnt& q : sectionPoints(f, gp_Pnt(5, 0, 0), gp_Dir(1, 0, 0)))
            nearest = std::min(nearest, gp_Pnt(5, contact.X(), contact.Y()).Distance(q));
        EXPECT_LT(nearest, 1e-5);
    }
    // What the fillet takes off the unchamfered block: the section bounded by
    // the front from its contact to the edge (0, 6), the top's arc to its
    // contact and the ball's arc back, by the boundary integral.
    auto arc = [](gp_Pnt2d o, double rho, gp_Pnt2d a, gp_Pnt2d b) {
        double t0 = std::atan2(a.Y() - o.Y(), a.X() - o.X()), t1 = std::atan2(b.Y() - o.Y(), b.X() - o.X());
        double d = t1 - t0;
        while (d > M_PI)
            d -= 2 * M_PI;
        while (d < -M_PI)
            d += 2 * M_PI;
        // 1/2 the integral of x dy - y dx along the shorter arc.
        return 0.5 * (rho * rho * d + rho * (o.X() * (std::sin(t0 + d) - std::sin(t0)) + o.Y() * (std::cos(t0) - std::cos(t0 + d))));
    };
    auto line = [](gp_Pnt2d a, gp_Pnt2d b) { return 0.5 * (a.X() * b.Y() - a.Y() * b.X()); };
    double area = std::fabs(line(onFront, gp_Pnt2d(0, 6)) + arc(gp_Pnt2d(5, 2), R, gp_Pnt2d(0, 6), onTop) +
                            arc(centre, r, onTop, onFront));
    EXPECT_NEAR(volumeOf(f), full - 10 * area, 1e-7 * full);
}

TEST_F(Blends2AdvancedTest, SeveralRollingBallsAreMadeTogetherOrNotAtAll)
{
    // A box with its top front and bottom back edges chamfered by 0.5: the
    // balls of radius 2 inside it cut both fillets of radius 2.
    TopoDS_Shape base = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    BRepFilletAPI_MakeChamfer c(base);
    for (TopExp_Explorer x(base, TopAbs_EDGE); x.More(); x.Next()) {
        BRepAdaptor_Curve e(TopoDS::Edge(x.Current()));
        gp_Pnt m = e.Value((e.FirstParameter() + e.LastParameter()) / 2);
        if (m.Distance(gp_Pnt(5, 0, 10)) < 1e-9 || m.Distance(gp_Pnt(5, 10, 0)) < 1e-9)
            c.Add(0.5, TopoDS::Edge(x.Current()));
    }
    KOps2Entity* solid = this->solid(c.Shape());
    auto face = [&](const gp_Pnt& p, const gp_Dir& n) { return ACISIdToFace(bodyOf(solid), planeFaceId(solid, p, n), 0); };
    std::vector<KERNEL_BallPair> pairs(2);
    pairs[0].first.face = face(gp_Pnt(0, 5, 10), gp_Dir(0, 0, 1));
    pairs[0].second.face = face(gp_Pnt(0, 0, 5), gp_Dir(0, 1, 0));
    pairs[1].first.face = face(gp_Pnt(0, 5, 0), gp_Dir(0, 0, 1));
    pairs[1].second.face = face(gp_Pnt(0, 10, 5), gp_Dir(0, 1, 0));
    for (const KERNEL_BallPair& p : pairs) {
        ASSERT_NE(p.first.face, nullptr);
        ASSERT_NE(p.second.face, nullptr);
    }
    // With a pair that has no ball (the top and the bottom) nothing is made.
    std::vector<KERNEL_BallPair> withBad = pairs;
    KERNEL_BallPair bad;
    bad.first.face = pairs[0].first.face;
    bad.second.face = pairs[1].first.face;
    withBad.push_back(bad);
    EXPECT_FALSE(KERNEL_RollingBallFillets(bodyOf(solid), withBad, 2, false).ok());
    EXPECT_NEAR(volumeOf(solid), 1000 - 2 * 1.25, 1e-9);
    ASSERT_TRUE(KERNEL_RollingBallFillets(bodyOf(solid), pairs, 2, false).ok());
    EXPECT_TRUE(BRepCheck_Analyzer(KERNEL_Shape(bodyOf(solid))).IsValid());
    EXPECT_NEAR(volumeOf(solid), 1000 - 2 * 10 * 4 * (1 - M_PI / 4), 1e-6 * 1000);
}

TEST_F(Blends2AdvancedTest, ARollingBallRoundACircleFillsOrCutsTheRevolvedSection)
{
    // Between a plate and a drum standing on it (radius 2, ball 1 outside),
    // and between a plate and the wall of a hole through it (radius 2.5,
    // ball 1 inside), the ball's centres run round a circle about the axis
    // x = y = 5. The section is the unit square at the corner less the
    // ball's quarter, its radial moment (Pappus) that of the square less the
    // quarter's, whose centroid lies 4 / (3 pi) in from the ball's centre.
    auto moment = [](double inner) {
        double outer = inner + 1;
        return (inner + 0.5) - M_PI / 4 * (outer - 4 / (3 * M_PI));
    };
    TopoDS_Shape drum = BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(10, 10, 10).Shape(),
                                         BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, 10), gp_Dir(0, 0, 1)), 2, 4).Shape())
                             .Shape();
    TopoDS_Shape holed = BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(10, 10, 10).Shape(),
                                         BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, -1), gp_Dir(0, 0, 1)), 2.5, 12).Shape())
                             .Shape();
    // The rim of a boss of height 1 and the plate: the ball's centres lie
    // on the rim's tube (a torus) and 1 above the plate, the same section.
    TopoDS_Shape boss = BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(10, 10, 10).Shape(),
                                         BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, 10), gp_Dir(0, 0, 1)), 2, 1).Shape())
                             .Shape();
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        double wall;
        bool outside, rim;  // rim: the support is the wall's top edge, not the wall
        double change;
    } cases[] = {
        {"a drum on a plate", drum, 2, true, false, 2 * M_PI * moment(2)},
        {"the rim of a hole", holed, 2.5, false, false, -2 * M_PI * moment(2.5)},
        {"a boss's rim and the plate", boss, 2, true, true, 2 * M_PI * moment(2)},
    };
    for (const Case& c : cases) {
        KOps2Entity* solid = this->solid(c.shape);
        double before = volumeOf(solid);
        KERNEL_BallSupport top, wall;
        top.face = topFace(solid);
        wall.face = lastFaceWhere(solid, [&](const BRepAdaptor_Surface& s) {
            return s.GetType() == GeomAbs_Cylinder && std::fabs(s.Cylinder().Radius() - c.wall) < 1e-9;
        });
        if (c.rim) {
            wall.edge = lastEdgeWhere(solid, [](const BRepAdaptor_Curve& e) {
                return e.GetType() == GeomAbs_Circle && std::fabs(e.Circle().Location().Z() - 11) < 1e-9;
            });
            wall.face = nullptr;
            ASSERT_NE(wall.edge, nullptr) << c.name;
        } else {
            ASSERT_NE(wall.face, nullptr) << c.name;
        }
        ASSERT_NE(top.face, nullptr) << c.name;
        outcome made = KERNEL_RollingBallFillet(bodyOf(solid), top, wall, 1, c.outside);
        ASSERT_TRUE(made.ok()) << c.name << ": " << made.message;
        TopoDS_Shape result = KERNEL_Shape(bodyOf(solid));
        EXPECT_TRUE(BRepCheck_Analyzer(result).IsValid()) << c.name;
        // Every edge bounds two faces, or one face twice along its seam.
        TopTools_IndexedDataMapOfShapeListOfShape facesOf;
        TopExp::MapShapesAndUniqueAncestors(result, TopAbs_EDGE, TopAbs_FACE, facesOf);
        for (int i = 1; i <= facesOf.Extent(); i++) {
            const TopoDS_Edge& edge = TopoDS::Edge(facesOf.FindKey(i));
            bool seam = facesOf(i).Extent() == 1 && BRep_Tool::IsClosed(edge, TopoDS::Face(facesOf(i).First()));
            EXPECT_TRUE(facesOf(i).Extent() == 2 || seam) << c.name;
        }
        EXPECT_NEAR(volumeOf(solid), before + c.change, 1e-6 * before) << c.name;
    }
}

TEST_F(Blends2AdvancedTest, ARollingBallAlongACurvedSpineIsTheFilletTheBallWouldRollWereTheFacesToMeet)
{
    // A drum leaning on a plate (the ball of radius 1 outside) and a leaning
    // hole through a block (the ball inside), the corner where the plate's
    // top meets the drum or the hole chamfered by 0.15: the ball rolls
    // between the top and the side with its centre on an ellipse, clear of
    // the chamfer. Its fillet is the constant fillet of radius 1 of the
    // unchamfered corner, which the kernel's own fillet makes to within
    // its approximation.
    gp_Ax2 drumAxis(gp_Pnt(5, 5, 8), gp_Dir(0, 0.2, 1)), holeAxis(gp_Pnt(7, 6, -1), gp_Dir(0, 0.2, 1));
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        gp_Ax2 axis;
        double wall;
        bool outside;
    } cases[] = {
        {"a drum leaning on a plate",
         BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(10, 10, 10).Shape(), BRepPrimAPI_MakeCylinder(drumAxis, 2, 8).Shape())
             .Shape(),
         drumAxis, 2, true},
        {"a leaning hole through a block",
         BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(14, 14, 10).Shape(), BRepPrimAPI_MakeCylinder(holeAxis, 2.5, 14).Shape())
             .Shape(),
         holeAxis, 2.5, false},
    };
    for (const Case& c : cases) {
        // The edges where the top meets the side, and the top.
        BRepFilletAPI_MakeChamfer chamfer(c.shape);
        BRepFilletAPI_MakeFillet reference(c.shape);
        TopTools_IndexedDataMapOfShapeListOfShape facesOf;
        TopExp::MapShapesAndUniqueAncestors(c.shape, TopAbs_EDGE, TopAbs_FACE, facesOf);
        for (int i = 1; i <= facesOf.Extent(); i++) {
            if (facesOf(i).Extent() != 2)
                continue;
            const TopoDS_Face &f1 = TopoDS::Face(facesOf(i).First()), &f2 = TopoDS::Face(facesOf(i).Last());
            GeomAbs_SurfaceType t1 = BRepAdaptor_Surface(f1).GetType(), t2 = BRepAdaptor_Surface(f2).GetType();
            BRepAdaptor_Curve e(TopoDS::Edge(facesOf.FindKey(i)));
            if (t1 != t2 && (t1 == GeomAbs_Cylinder || t2 == GeomAbs_Cylinder) &&
                std::fabs(e.Value(e.FirstParameter()).Z() - 10) < 1e-7) {
                chamfer.Add(0.15, 0.15, TopoDS::Edge(facesOf.FindKey(i)), t1 == GeomAbs_Plane ? f1 : f2);
                reference.Add(1, TopoDS::Edge(facesOf.FindKey(i)));
            }
        }
        chamfer.Build();
        reference.Build();
        ASSERT_TRUE(chamfer.IsDone() && reference.IsDone()) << c.name;
        KOps2Entity* solid = this->solid(chamfer.Shape());
        double before = volumeOf(solid);
        KERNEL_BallSupport top, side;
        top.face = topFace(solid);
        side.face =
            lastFaceWhere(solid, [](const BRepAdaptor_Surface& s) { return s.GetType() == GeomAbs_Cylinder; });
        ASSERT_NE(top.face, nullptr) << c.name;
        ASSERT_NE(side.face, nullptr) << c.name;
        // The ball's centres: 1 from the top and from the side, on the
        // ball's side of each.
        double sign = c.outside ? 1 : -1;
        Handle(Geom_Surface) wall = new Geom_CylindricalSurface(gp_Ax3(c.axis), c.wall);
        GeomAPI_IntSS spineOf(new Geom_Plane(gp_Pnt(0, 0, 10 + sign), gp_Dir(0, 0, 1)),
                              new Geom_CylindricalSurface(gp_Ax3(c.axis), c.wall + 1), 1e-9);
        ASSERT_TRUE(spineOf.IsDone() && spineOf.NbLines() == 1) << c.name;
        Handle(Geom_Curve) spine = spineOf.Line(1);
        // A point behind the ball, towards the corner a little further out
        // than the ball's face: filled by a ball outside, cut by one inside.
        auto behind = [&](double t) {
            gp_Pnt centre = spine->Value(t);
            GeomAPI_ProjectPointOnSurf onWall(centre, wall);
            gp_Vec towards = gp_Vec(centre, onWall.NearestPoint()).Normalized() - gp_Vec(0, 0, sign);
            return centre.Translated(towards.Normalized() * 1.05);
        };
        const double t0 = spine->FirstParameter(), span = spine->LastParameter() - t0;
        {
            BRepClass3d_SolidClassifier was(KERNEL_Shape(bodyOf(solid)));
            for (int k = 0; k < 24; k++) {
                was.Perform(behind(t0 + span * k / 24), 1e-7);
                EXPECT_EQ(was.State(), c.outside ? TopAbs_OUT : TopAbs_IN) << c.name << " " << k;
            }
        }
        outcome made = KERNEL_RollingBallFillet(bodyOf(solid), top, side, 1, c.outside);
        ASSERT_TRUE(made.ok()) << c.name << ": " << made.message;
        TopoDS_Shape result = KERNEL_Shape(bodyOf(solid));
        EXPECT_TRUE(BRepCheck_Analyzer(result).IsValid()) << c.name;
        EXPECT_EQ(GEI_ClosedBody(bodyOf(solid), 0), 1) << c.name;
        BRepClass3d_SolidClassifier now(result);
        for (int k = 0; k < 24; k++) {
            double t = t0 + span * (k + 0.5) / 24;
            now.Perform(behind(t), 1e-7);
            EXPECT_EQ(now.State(), c.outside ? TopAbs_IN : TopAbs_OUT) << c.name << " " << k;
            // The ball rests on the result (outside) or in it (inside),
            // touching its boundary and crossing it nowhere.
            BRepExtrema_DistShapeShape gap(BRepBuilderAPI_MakeVertex(spine->Value(t)).Vertex(), result);
            ASSERT_TRUE(gap.IsDone()) << c.name;
            EXPECT_NEAR(gap.Value(), 1, 1e-5) << c.name << " " << k;
        }
        // The faces the fillet made keep to the ball's radius from the
        // spine (the kernel's own fillet, an approximation, strays up to
        // 4e-4 from it).
        EXPECT_GE(ballFacesKeepingTo(result, spine, GeomAbs_Cylinder, c.name), 1) << c.name;
        GProp_GProps filleted;
        BRepGProp::VolumeProperties(reference.Shape(), filleted);
        EXPECT_EQ(volumeOf(solid) > before, c.outside) << c.name;
        EXPECT_NEAR(volumeOf(solid), filleted.Mass(), 1e-5 * filleted.Mass()) << c.name;
    }
}

TEST_F(Blends2AdvancedTest, ARollingBallAlongAnEllipticalRimRestsOnThePlateAndTheRimAllRound)
{
    // A boss of height 1 with an elliptical outline (3 by 2) on a plate: the
    // ball of radius 1 rolls on the plate against the rim, its centre 1
    // above the plate and 1 out from the rim in the rim's plane. The fillet
    // fills the corner between the plate and the boss's wall: the square of
    // side 1 less the quarter of the ball, swept round the rim, which by
    // the offset curve's length (the rim's own plus 2 pi times the
    // distance out) is A (L + 2 pi x) for the region's area A and its
    // centroid's distance x from the wall.
    gp_Elips outline(gp_Ax2(gp_Pnt(5, 5, 10), gp_Dir(0, 0, 1)), 3, 2);
    TopoDS_Face base =
        BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(outline).Edge()).Wire()).Face();
    TopoDS_Shape boss = BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(10, 10, 10).Shape(),
                                         BRepPrimAPI_MakePrism(base, gp_Vec(0, 0, 1)).Shape())
                            .Shape();
    KOps2Entity* solid = this->solid(boss);
    double before = volumeOf(solid);
    KERNEL_BallSupport top, rim;
    top.face = topFace(solid);
    rim.edge = lastEdgeWhere(solid, [](const BRepAdaptor_Curve& e) {
        return e.GetType() == GeomAbs_Ellipse && std::fabs(e.Ellipse().Location().Z() - 11) < 1e-9;
    });
    ASSERT_NE(top.face, nullptr);
    ASSERT_NE(rim.edge, nullptr);
    // The ball's centre beside the rim point at angle t, and a point behind
    // the ball towards the corner, a little further out than its face.
    auto centre = [&](double t) {
        gp_Pnt p;
        gp_Vec d;
        ElCLib::D1(t, outline, p, d);
        gp_Vec out = gp_Vec(d.Y(), -d.X(), 0).Normalized();
        return p.Translated(out + gp_Vec(0, 0, 1));
    };
    auto behind = [&](double t) {
        gp_Pnt c = centre(t), p = ElCLib::Value(t, outline);
        gp_Vec towards = gp_Vec(c, gp_Pnt(p.X(), p.Y(), c.Z())) - gp_Vec(0, 0, 1);
        return c.Translated(towards.Normalized() * 1.05);
    };
    {
        BRepClass3d_SolidClassifier was(KERNEL_Shape(bodyOf(solid)));
        for (int k = 0; k < 24; k++) {
            was.Perform(behind(2 * M_PI * k / 24), 1e-7);
            EXPECT_EQ(was.State(), TopAbs_OUT) << k;
        }
    }
    outcome made = KERNEL_RollingBallFillet(bodyOf(solid), top, rim, 1, true);
    ASSERT_TRUE(made.ok()) << made.message;
    TopoDS_Shape result = KERNEL_Shape(bodyOf(solid));
    EXPECT_TRUE(BRepCheck_Analyzer(result).IsValid());
    EXPECT_EQ(GEI_ClosedBody(bodyOf(solid), 0), 1);
    BRepClass3d_SolidClassifier now(result);
    for (int k = 0; k < 24; k++) {
        double t = 2 * M_PI * (k + 0.5) / 24;
        now.Perform(behind(t), 1e-7);
        EXPECT_EQ(now.State(), TopAbs_IN) << k;
        BRepExtrema_DistShapeShape gap(BRepBuilderAPI_MakeVertex(centre(t)).Vertex(), result);
        ASSERT_TRUE(gap.IsDone());
        EXPECT_NEAR(gap.Value(), 1, 1e-5) << k;
    }
    // The faces the fillet made keep to the ball's radius from the path of
    // its centre: the rim offset out by 1 in its own plane.
    Handle(Geom_Curve) path = new Geom_OffsetCurve(
        new Geom_Ellipse(gp_Elips(gp_Ax2(gp_Pnt(5, 5, 11), gp_Dir(0, 0, 1)), 3, 2)), 1, gp_Dir(0, 0, 1));
    EXPECT_GE(ballFacesKeepingTo(result, path, GeomAbs_SurfaceOfExtrusion, "the elliptical rim"), 1);
    const double rimLength = GCPnts_AbscissaPoint::Length(GeomAdaptor_Curve(new Geom_Ellipse(outline)), 1e-12);
    const double area = 1 - M_PI / 4, out = (10 - 3 * M_PI) / (12 - 3 * M_PI);
    const double added = area * (rimLength + 2 * M_PI * out);
    EXPECT_NEAR(volumeOf(solid) - before, added, 1e-5 * added);
}

TEST_F(Blends2AdvancedTest, RollingBallsBetweenFacesThatMeetAreTheConstantFilletOfTheirEdges)
{
    // The pairs of neighbouring faces of a block 10, ball 2 inside: one
    // pair takes off 10 (4 - pi) along its edge; all twelve give the block
    // rounded by 2 (the inner block of 6, its six slabs, twelve quarter
    // cylinders and eight eighths of the ball), corners and all.
    const gp_Dir sides[6] = {gp_Dir(1, 0, 0), gp_Dir(-1, 0, 0), gp_Dir(0, 1, 0),
                             gp_Dir(0, -1, 0), gp_Dir(0, 0, 1), gp_Dir(0, 0, -1)};
    auto pointOn = [](const gp_Dir& n) { return gp_Pnt(5 + 5 * n.X(), 5 + 5 * n.Y(), 5 + 5 * n.Z()); };
    const double a = 6, r = 2;
    struct Case {
        const char* name;
        size_t pairs;
        double volume;
    } cases[] = {
        {"one edge", 1, 1000 - 10 * (4 - M_PI)},
        {"all twelve edges", 12, a * a * a + 6 * a * a * r + 3 * M_PI * a * r * r + 4 * M_PI * r * r * r / 3},
    };
    for (const Case& c : cases) {
        KOps2Entity* solid = this->solid(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
        std::vector<KERNEL_BallPair> pairs;
        for (int i = 0; i < 6; i++)
            for (int j = i + 1; j < 6; j++)
                if (!sides[i].IsOpposite(sides[j], 1e-9) && pairs.size() < c.pairs) {
                    KERNEL_BallPair pair;
                    pair.first.face = ACISIdToFace(bodyOf(solid), planeFaceId(solid, pointOn(sides[i]), sides[i]), 0);
                    pair.second.face = ACISIdToFace(bodyOf(solid), planeFaceId(solid, pointOn(sides[j]), sides[j]), 0);
                    ASSERT_NE(pair.first.face, nullptr) << c.name;
                    ASSERT_NE(pair.second.face, nullptr) << c.name;
                    pairs.push_back(pair);
                }
        ASSERT_TRUE(KERNEL_RollingBallFillets(bodyOf(solid), pairs, r, false).ok()) << c.name;
        TopoDS_Shape result = KERNEL_Shape(bodyOf(solid));
        EXPECT_TRUE(BRepCheck_Analyzer(result).IsValid()) << c.name;
        EXPECT_EQ(GEI_ClosedBody(bodyOf(solid), 0), 1) << c.name;
        EXPECT_NEAR(volumeOf(solid), c.volume, 1e-6 * 1000) << c.name;
    }
}

TEST_F(Blends2AdvancedTest, ARollingBallWithNoPlaceIsRefusedWithItsMessage)
{
    useShippedStrings();
    // A leaning drum on a low pedestal on a plate: the ball's centres
    // between the drum's side and the plate run round an ellipse, but a
    // ball there would cut into the pedestal.
    TopoDS_Shape drum =
        BRepAlgoAPI_Fuse(BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(10, 10, 10).Shape(),
                                          BRepPrimAPI_MakeBox(gp_Pnt(2, 2, 10), 6, 6, 0.3).Shape())
                             .Shape(),
                         BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, 10.1), gp_Dir(0, 0.5, 1)), 2, 5).Shape())
            .Shape();
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        short kind;
        bool drumSide;
        short message;
    } cases[] = {
        {"the top and the bottom of a box", BRepPrimAPI_MakeBox(10, 10, 10).Shape(), 2, false, 5284},
        {"a leaning drum's side and the plate round its pedestal", drum, 2, true, 5284},
    };
    for (const Case& c : cases) {
        KOps2Entity* solid = this->solid(c.shape);
        KOps2Entity* f = feature(solid, 236);
        data(f).blendKind = c.kind;
        data(f).radius = 1;
        data(f).firstId = planeFaceId(solid, gp_Pnt(0, 0, 10), gp_Dir(0, 0, 1));
        data(f).secondId = planeFaceId(solid, gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
        if (c.drumSide) {
            std::vector<FACE*> faces;
            api_get_faces(bodyOf(solid), faces);
            for (FACE* face : faces) {
                BRepAdaptor_Surface s(TopoDS::Face(KERNEL_SubShape(face)));
                if (s.GetType() == GeomAbs_Cylinder && std::fabs(s.Cylinder().Radius() - 2) < 1e-9)
                    data(f).secondId = GEI_GetId(face);
            }
        }
        ASSERT_GE(data(f).secondId, 0) << c.name;
        alertTexts().clear();
        EXPECT_EQ(GEI_AdvancedBlends(f), 0) << c.name;
        EXPECT_EQ(bodyOf(f), nullptr) << c.name;
        EXPECT_TRUE(alerted(c.message)) << c.name;
    }
}

TEST_F(Blends2AdvancedTest, TheBulgeFromTheSetbackFieldHoldsThePatchAtItsShareOfTheFullRise)
{
    // The corner (10, 10, 10) cut back by 1: the patch's rise over the
    // setback triangle's centroid along the diagonal, measured on the
    // result, is the bulge's share of the fullest rise (bulge 1).
    struct Case {
        double field, bulge;
    } cases[] = {{0, 1}, {3, 1}, {0.6, 0.6}, {0.3, 0.3}};
    const gp_Pnt centroid(29.0 / 3, 29.0 / 3, 29.0 / 3);
    double fullRise = -1, fullVolume = -1, lastVolume = 2000;
    for (const Case& c : cases) {
        EXPECT_EQ(KERNEL_VertexBlendBulge(c.field), c.bulge) << c.field;
        KOps2Entity* block = box();
        KOps2Entity* f = feature(block, 222);
        for (gp_Pnt from : {gp_Pnt(0, 10, 10), gp_Pnt(10, 0, 10), gp_Pnt(10, 10, 0)})
            data(f).records.push_back(edgeRecord(edgeBetween(block, from, gp_Pnt(10, 10, 10)), 1));
        data(f).radius = 1;
        data(f).setback = c.field;
        ASSERT_EQ(GEI_VertexBlend(f), 1) << c.field;
        TopoDS_Shape result = KERNEL_Shape(bodyOf(f));
        EXPECT_TRUE(BRepCheck_Analyzer(result).IsValid()) << c.field;
        TopTools_IndexedDataMapOfShapeListOfShape facesOf;
        TopExp::MapShapesAndUniqueAncestors(result, TopAbs_EDGE, TopAbs_FACE, facesOf);
        for (int i = 1; i <= facesOf.Extent(); i++)
            EXPECT_EQ(facesOf(i).Extent(), 2) << c.field;
        double rise = -1;
        for (TopExp_Explorer x(result, TopAbs_FACE); x.More(); x.Next()) {
            TopoDS_Face face = TopoDS::Face(x.Current());
            if (BRepAdaptor_Surface(face).GetType() == GeomAbs_Plane)
                continue;
            GeomAPI_IntCS hit(new Geom_Line(centroid, gp_Dir(1, 1, 1)), BRep_Tool::Surface(face));
            ASSERT_TRUE(hit.IsDone());
            for (int i = 1; i <= hit.NbPoints(); i++)
                if (hit.Point(i).Distance(centroid) < 1)
                    rise = hit.Point(i).Distance(centroid);
        }
        ASSERT_GT(rise, 0) << c.field;
        EXPECT_LT(rise, std::sqrt(3.0) / 3) << "the patch stays inside the corner";
        double v = volumeOf(f);
        EXPECT_GT(v, 1000 - 1.0 / 6) << c.field;
        EXPECT_LT(v, 1000) << c.field;
        if (c.bulge == 1) {
            if (fullRise < 0)
                fullRise = rise, fullVolume = v;
            EXPECT_NEAR(rise, fullRise, 1e-9);
            EXPECT_NEAR(v, fullVolume, 1e-9);
        } else {
            EXPECT_NEAR(rise / fullRise, c.bulge, 2e-3) << c.field;
            EXPECT_LT(v, lastVolume - 1e-3) << "a flatter patch leaves less of the corner";
        }
        lastVolume = v;
    }
}

TEST_F(Blends2AdvancedTest, AVertexBlendAtABoxCornerIsOnePatchTangentToTheThreeFaces)
{
    KOps2Entity* block = box();
    KOps2Entity* f = feature(block, 222);
    gp_Pnt corner(10, 10, 10);
    for (gp_Pnt from : {gp_Pnt(0, 10, 10), gp_Pnt(10, 0, 10), gp_Pnt(10, 10, 0)})
        data(f).records.push_back(edgeRecord(edgeBetween(block, from, corner), 1));
    data(f).radius = 1;
    std::vector<long> parentFaces = faceIds(bodyOf(block));
    ASSERT_EQ(GEI_VertexBlend(f), 1);
    EXPECT_EQ(alerts(), 0);
    TopoDS_Shape result = KERNEL_Shape(bodyOf(f));
    EXPECT_TRUE(BRepCheck_Analyzer(result).IsValid());
    double v = volumeOf(f);
    EXPECT_GT(v, 1000 - 1.0 / 6);
    EXPECT_LT(v, 1000);
    std::vector<long> ids = faceIds(bodyOf(f));
    EXPECT_EQ(ids.size(), 7u);
    for (long id : parentFaces)
        EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1) << id;
    // The patch meets each face it borders tangentially along the boundary.
    TopoDS_Face patch;
    int patches = 0;
    for (TopExp_Explorer x(result, TopAbs_FACE); x.More(); x.Next())
        if (BRepAdaptor_Surface(TopoDS::Face(x.Current())).GetType() != GeomAbs_Plane)
            patch = TopoDS::Face(x.Current()), patches++;
    ASSERT_EQ(patches, 1);
    TopTools_IndexedDataMapOfShapeListOfShape facesOf;
    TopExp::MapShapesAndAncestors(result, TopAbs_EDGE, TopAbs_FACE, facesOf);
    int checked = 0;
    for (TopExp_Explorer x(patch, TopAbs_EDGE); x.More(); x.Next()) {
        BRepAdaptor_Curve c(TopoDS::Edge(x.Current()));
        gp_Pnt mid = c.Value((c.FirstParameter() + c.LastParameter()) / 2);
        for (const TopoDS_Shape& other : facesOf.FindFromKey(x.Current()))
            if (!other.IsSame(patch)) {
                EXPECT_LT(normalAt(patch, mid).Angle(normalAt(TopoDS::Face(other), mid)), 0.02);
                checked++;
            }
    }
    EXPECT_EQ(checked, 3);
}

TEST_F(Blends2AdvancedTest, AVertexBlendWhoseEdgesShareNoVertexFailsWithAReport)
{
    KOps2Entity* block = box();
    KOps2Entity* f = feature(block, 222);
    data(f).records.push_back(edgeRecord(edgeBetween(block, gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)), 1));
    data(f).records.push_back(edgeRecord(edgeBetween(block, gp_Pnt(0, 10, 10), gp_Pnt(10, 10, 10)), 1));
    data(f).radius = 1;
    EXPECT_EQ(GEI_VertexBlend(f), 0);
    EXPECT_EQ(alerts(), 1);
    EXPECT_EQ(bodyOf(f), nullptr);
}

TEST_F(Blends2AdvancedTest, AnEdgeBlendFeatureWithAHoldLineFilletsAtTheLinesDistance)
{
    KOps2Entity* block = box();
    TestEntity line(ENT_LINE);
    GEI_SetEntity(&line, KERNEL_MakeFreeEdge(BRepBuilderAPI_MakeEdge(gp_Pnt(-1, 2, 10), gp_Pnt(11, 2, 10)).Edge()));
    KOps2Entity* f = feature(block, 235, &line);
    data(f).blendVariant = 21;
    data(f).radius = 1;
    data(f).records.push_back(edgeRecord(edgeBetween(block, gp_Pnt(0, 0, 10), gp_Pnt(10, 0, 10)), 1));
    ASSERT_EQ(GEI_EdgeFillet2(f), 1);
    EXPECT_EQ(alerts(), 0);
    EXPECT_NEAR(topFrontRadius(f, 5), 2, 0.01);
    EXPECT_NEAR(volumeOf(f), 1000 - filletLoss(2, 10), 1e-3);
}

TEST_F(Blends2AdvancedTest, ARadiusFromACurveFollowsItsGraphAlongTheEdge)
{
    KOps2Entity* block = box();
    TestEntity graph(ENT_LINE);
    GEI_SetEntity(&graph, KERNEL_MakeFreeEdge(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 1, 0), gp_Pnt(10, 3, 0)).Edge()));
    KOps2Entity* f = feature(block, 236, &graph);
    data(f).blendKind = 6;
    data(f).firstId = GEI_GetId(edgeBetween(block, gp_Pnt(0, 0, 10), gp_Pnt(10, 0, 10)));
    ASSERT_EQ(GEI_AdvancedBlends(f), 1);
    EXPECT_EQ(alerts(), 0);
    EXPECT_NEAR(topFrontRadius(f, 5), 2, 0.01);
    double a = topFrontRadius(f, 1), b = topFrontRadius(f, 9);
    EXPECT_NEAR(std::min(a, b), 1.2, 0.01);
    EXPECT_NEAR(std::max(a, b), 2.8, 0.01);
    // Without the curve: 0 and nothing shown.
    KOps2Entity* lone = feature(block, 236);
    data(lone).blendKind = 6;
    data(lone).firstId = data(f).firstId;
    EXPECT_EQ(GEI_AdvancedBlends(lone), 0);
    EXPECT_EQ(alerts(), 0);
}

TEST_F(Blends2AdvancedTest, AnAbortDuringTheHoldLineSamplesEndsTheBlendAtOnceWithoutAReport)
{
    ASSERT_NE(globals, nullptr);
    KOps2Entity* block = box();
    TestEntity line(ENT_LINE);
    GEI_SetEntity(&line, KERNEL_MakeFreeEdge(BRepBuilderAPI_MakeEdge(gp_Pnt(-1, 2, 10), gp_Pnt(11, 2, 10)).Edge()));
    KOps2Entity* f = feature(block, 235, &line);
    data(f).blendVariant = 21;
    data(f).radius = 1;
    data(f).records.push_back(edgeRecord(edgeBetween(block, gp_Pnt(0, 0, 10), gp_Pnt(10, 0, 10)), 1));
    BODY* copy = nullptr;
    ASSERT_EQ(GEI_CopyBody(block, &copy), 1);
    globals->errorCode = 333;
    outcome result = GEI_HoldLineBlend(f, &line, block, copy, 1);
    EXPECT_EQ(result.err, KERR_INTERRUPTED);
    EXPECT_NEAR(volumeOf(copy), 1000, 1e-9);
    EXPECT_EQ(GEI_EdgeFillet2(f), 0);
    globals->errorCode = 0;
    EXPECT_EQ(alerts(), 0);
    EXPECT_EQ(bodyOf(f), nullptr);
    api_del_entity(copy);
}
