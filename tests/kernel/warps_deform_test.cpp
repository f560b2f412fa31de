// Deformations of one face (pressure, through a point, toward curves),
// knot insertion into a body's faces and the shrinking of its surfaces.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS_Shell.hxx>

#include "base/qoz_list.h"
#include "shipped_strings.h"
#include "warps_support.h"

namespace {

class WarpsDeform : public WarpsTest {
protected:
    // A sheet of one square face in z = 0 from (0, 0) to (side, side), its
    // normal +z.
    static TopoDS_Shape square(double side)
    {
        TopoDS_Shell shell;
        BRep_Builder builder;
        builder.MakeShell(shell);
        builder.Add(shell, BRepBuilderAPI_MakeFace(gp_Pln(gp::Origin(), gp::DZ()), 0, side, 0, side).Face());
        return shell;
    }
    // A deformable surface of the kind over the source, with its block.
    KOps4Entity* deformSurface(EntData* source, short kind, double magnitude, double resolution = 20)
    {
        KOps4Entity* e = entity(ENT_FREEFORM_SURFACE, 58);
        LINK_AddPCLink(source, e, LINK_SOLID_DEFORM, 0, LINK_CLASS_HISTORY);
        WarpsRecord& r = fields(e);
        r.hasBlock = true;
        r.block.S1 = kind;
        r.block.R1 = magnitude;
        r.block.R6 = resolution;
        return e;
    }
    KOps4Entity* pointAt(const Pt3D& p)
    {
        KOps4Entity* e = entity(ENT_POINT);
        e->AssignPts(&p, 1);
        return e;
    }
    static Handle(Geom_BSplineSurface) firstSpline(const EntData* e)
    {
        std::vector<FACE*> faces;
        api_get_faces(bodyOf(e), faces);
        Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(KERNEL_SubShape(faces.front())));
        return Handle(Geom_BSplineSurface)::DownCast(s);
    }
    static std::vector<double> uKnots(const Handle(Geom_BSplineSurface)& s)
    {
        std::vector<double> out;
        for (int i = 1; i <= s->NbUKnots(); i++)
            out.push_back(s->UKnot(i));
        return out;
    }
    static std::vector<double> vKnots(const Handle(Geom_BSplineSurface)& s)
    {
        std::vector<double> out;
        for (int i = 1; i <= s->NbVKnots(); i++)
            out.push_back(s->VKnot(i));
        return out;
    }
    static gp_Pnt centreOf(EntData* e)
    {
        Pt3D p, n;
        EXPECT_EQ(GEI_SurfaceEvalPtNormal(e, 0.5, 0.5, &p, &n, 1), 1);
        return KERNEL_Pnt(p);
    }
    // The largest distance between the edges of two bodies, edge by edge.
    static double edgeShift(BODY* a, BODY* b)
    {
        std::vector<EDGE*> ea, eb;
        api_get_edges(a, ea);
        api_get_edges(b, eb);
        EXPECT_EQ(ea.size(), eb.size());
        double gap = 0;
        for (size_t i = 0; i < ea.size() && i < eb.size(); i++)
            gap = std::max(gap, edgeGap(ea[i], eb[i]));
        return gap;
    }
};

TEST_F(WarpsDeform, TheResolutionGivesTheIntervalsAndTheCountGivesTheSplits)
{
    for (auto [resolution, intervals] :
         {std::pair{20.0, 5}, std::pair{0.0, 2}, std::pair{100.0, 15}, std::pair{1000.0, 60}, std::pair{-30.0, 5}})
        EXPECT_EQ(KERNEL_DeformIntervals(resolution), intervals) << resolution;
    using Splits = std::vector<std::pair<double, double>>;
    EXPECT_EQ(KERNEL_KnotSplits(3, 0.7, 0.2), (Splits{{1.0 / 3, 1.0 / 3}, {2.0 / 3, 2.0 / 3}}));
    EXPECT_EQ(KERNEL_KnotSplits(0, 0.7, 0.2), (Splits{{0.7, 0.2}}));
    EXPECT_EQ(KERNEL_KnotSplits(1, 0.7, 0.2), Splits{});
}

TEST_F(WarpsDeform, KnotsGoInAtThirdsOrAtTheGivenParametersAndTheShapeStays)
{
    KOps4Entity* sheet = surface(square(3));
    const std::vector<long> ids = faceIds(bodyOf(sheet));
    EXPECT_EQ(GEI_AddUVKnot(sheet, 3, 0, 0), 1);
    Handle(Geom_BSplineSurface) s = firstSpline(sheet);
    ASSERT_FALSE(s.IsNull());
    EXPECT_EQ(uKnots(s), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(vKnots(s), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(faceIds(bodyOf(sheet)), ids);
    KOps4Entity* other = surface(square(3));
    EXPECT_EQ(GEI_AddUVKnot(other, 0, 1.2, 2.5), 1);
    s = firstSpline(other);
    ASSERT_FALSE(s.IsNull());
    EXPECT_EQ(uKnots(s), (std::vector<double>{0, 1.2, 3}));
    EXPECT_EQ(vKnots(s), (std::vector<double>{0, 2.5, 3}));
    EXPECT_NEAR(centreOf(other).Z(), 0, 1e-12);
    // Nothing to copy: still 1, nothing made.
    KOps4Entity* empty = entity(ENT_FREEFORM_SURFACE);
    EXPECT_EQ(GEI_AddUVKnot(empty, 3, 0, 0), 1);
    EXPECT_EQ(bodyOf(empty), nullptr);
}

TEST_F(WarpsDeform, APressureBulgesTheFaceAlongOrAgainstItsNormalWithItsEdgesHeld)
{
    KOps4Entity* sheet = surface(square(10));
    struct Case {
        double magnitude;
        int side;
    };
    for (Case c : {Case{0, 0}, Case{5, 1}, Case{-5, -1}}) {
        KOps4Entity* deform = deformSurface(sheet, 0, c.magnitude);
        ASSERT_EQ(GEI_DeformableSurface(sheet, deform, nullptr, 1), 1) << c.magnitude;
        const double z = centreOf(deform).Z();
        if (c.side == 0) {
            EXPECT_NEAR(z, 0, 1e-12);
        } else {
            EXPECT_GT(z * c.side, 0.01) << c.magnitude;
        }
        EXPECT_LT(edgeShift(bodyOf(sheet), bodyOf(deform)), 1e-9);
        EXPECT_EQ(faceIds(bodyOf(deform)), faceIds(bodyOf(sheet)));
        // Refined to 5 intervals each way.
        Handle(Geom_BSplineSurface) s = firstSpline(deform);
        ASSERT_FALSE(s.IsNull());
        EXPECT_EQ(s->NbUKnots(), 6);
        EXPECT_EQ(s->NbVKnots(), 6);
    }
    EXPECT_EQ(alerts(), 0u);
}

TEST_F(WarpsDeform, ASurfaceUsesItsOwnResistancesAndAFinerModelIsNotRefined)
{
    // Four times the resistances: a quarter of the bulge.
    KOps4Entity* sheet = surface(square(10));
    KOps4Entity* soft = deformSurface(sheet, 0, 5);
    KOps4Entity* stiff = deformSurface(sheet, 0, 5);
    fields(stiff).block.R2 = fields(stiff).block.R3 = 400;
    ASSERT_EQ(GEI_DeformableSurface(sheet, soft, nullptr, 0), 1);
    ASSERT_EQ(GEI_DeformableSurface(sheet, stiff, nullptr, 0), 1);
    EXPECT_NEAR(centreOf(stiff).Z() * 4, centreOf(soft).Z(), 1e-9);
    // A face already split into 16 elements keeps its knots.
    KOps4Entity* fine = surface(square(10));
    GEI_AddUVKnot(fine, 5, 0, 0);
    KOps4Entity* deform = deformSurface(fine, 0, 5);
    ASSERT_EQ(GEI_DeformableSurface(fine, deform, nullptr, 0), 1);
    EXPECT_EQ(firstSpline(deform)->NbUKnots(), 6);
    EXPECT_EQ(uKnots(firstSpline(deform)), (std::vector<double>{0, 2, 4, 6, 8, 10}));
}

TEST_F(WarpsDeform, APressureOnASolidsFaceChangesItsVolumeAndKeepsItClosed)
{
    KOps4Entity* block = solid(box(0, 0, 0, 10, 10, 10));
    const long top = faceIdNear(bodyOf(block), Pt3D(5, 5, 10));
    for (double magnitude : {5.0, -5.0}) {
        KOps4Entity* deform = feature(244, LINK_SOLID_DEFORM, {block});
        WarpsRecord& r = fields(deform);
        r.hasDeform = true;
        r.deform.faceId = top, r.deform.kind = 0, r.deform.magnitude = magnitude, r.deform.tangent = 1;
        ASSERT_EQ(GEI_DeformableSurface(block, deform, nullptr, 0), 1);
        EXPECT_TRUE(validClosed(bodyOf(deform)));
        if (magnitude > 0) {
            EXPECT_GT(volumeOf(deform), 1000.01);
        } else {
            EXPECT_LT(volumeOf(deform), 999.99);
        }
        EXPECT_LT(edgeShift(bodyOf(block), bodyOf(deform)), 1e-9);
        expectUniqueIds(bodyOf(deform));
    }
}

// A pressure on a face that does not fill its surface, a cylinder's end
// disc: the plate through the disc's rim (held with its tangent plane) and
// the pushed points. The rim
// stays, the disc bulges out or in about its centre, alike in the four
// directions of its grid, and the solid stays closed and valid.
TEST_F(WarpsDeform, APressureOnACylindersEndDiscBulgesItWithItsRimHeld)
{
    KOps4Entity* drum = solid(BRepPrimAPI_MakeCylinder(5, 3).Shape());
    const long top = faceIdNear(bodyOf(drum), Pt3D(0, 0, 3));
    const double volume = volumeOf(drum);
    useShippedStrings();
    struct Case {
        double magnitude;
        short tangent;
        int side;  // 0: refused
    };
    // Held at the rim without its tangent plane the plate does not pass
    // through the pushed points: refused rather than left flat.
    for (Case c : {Case{5, 1, 1}, Case{-5, 1, -1}, Case{5, 0, 0}}) {
        KOps4Entity* deform = feature(244, LINK_SOLID_DEFORM, {drum});
        WarpsRecord& r = fields(deform);
        r.hasDeform = true;
        r.deform.faceId = top, r.deform.kind = 0, r.deform.magnitude = c.magnitude, r.deform.tangent = c.tangent;
        alertTexts().clear();
        if (c.side == 0) {
            EXPECT_EQ(GEI_DeformableSurface(drum, deform, nullptr, 0), 0);
            ASSERT_EQ(alerts(), 1u);
            EXPECT_NE(alertTexts()[0].find(shippedText(6253)), std::string::npos) << alertTexts()[0];
            EXPECT_EQ(bodyOf(deform), nullptr);
            continue;
        }
        ASSERT_EQ(GEI_DeformableSurface(drum, deform, nullptr, 0), 1) << c.magnitude << " " << c.tangent;
        EXPECT_EQ(alerts(), 0u);
        EXPECT_TRUE(validClosed(bodyOf(deform)));
        EXPECT_GT((volumeOf(deform) - volume) * c.side, 0.1) << c.magnitude << " " << c.tangent;
        expectUniqueIds(bodyOf(deform));
        FACE* disc = ACISIdToFace(bodyOf(deform), top, 0);
        ASSERT_NE(disc, nullptr);
        const TopoDS_Face face = TopoDS::Face(KERNEL_SubShape(disc));
        // The rim stays on the disc.
        for (double a = 0; a < 6.28; a += 0.5) {
            BRepExtrema_DistShapeShape gap(BRepBuilderAPI_MakeVertex(gp_Pnt(5 * std::cos(a), 5 * std::sin(a), 3)).Vertex(),
                                           face);
            EXPECT_LT(gap.Value(), 1e-5) << a;
        }
        // The disc's height along lines from its centre, alike each way.
        auto heightAt = [&](double x, double y) {
            BRepExtrema_DistShapeShape foot(BRepBuilderAPI_MakeVertex(gp_Pnt(x, y, 3)).Vertex(), face);
            return foot.IsDone() && foot.NbSolution() > 0 ? foot.PointOnShape2(1).Z() : 1e9;
        };
        const double centre = heightAt(0, 0);
        EXPECT_GT((centre - 3) * c.side, 0.01) << c.magnitude << " " << c.tangent;
        for (double radius : {1.5, 3.0}) {
            const double east = heightAt(radius, 0);
            for (auto [x, y] : {std::pair{0.0, radius}, std::pair{-radius, 0.0}, std::pair{0.0, -radius}})
                EXPECT_NEAR(heightAt(x, y), east, 1e-4) << radius;
            EXPECT_GT((centre - east) * c.side, 0) << "highest at the centre";
        }
    }
}

TEST_F(WarpsDeform, ThroughAPointPassesItAndHoldsTheEdges)
{
    KOps4Entity* sheet = surface(square(10));
    KOps4Entity* target = pointAt(Pt3D(5, 5, 1));
    KOps4Entity* deform = deformSurface(sheet, 1, 0);
    LINK_AddPCLink(target, deform, LINK_SOLID_DEFORM, 0, LINK_CLASS_HISTORY);
    ASSERT_EQ(GEI_DeformableSurface(sheet, deform, nullptr, 0), 1);
    BRepExtrema_DistShapeShape distance(KERNEL_Shape(bodyOf(deform)),
                                        BRepBuilderAPI_MakeVertex(gp_Pnt(5, 5, 1)).Vertex());
    ASSERT_TRUE(distance.IsDone());
    EXPECT_LT(distance.Value(), 1e-4);
    EXPECT_LT(edgeShift(bodyOf(sheet), bodyOf(deform)), 1e-6);
    EXPECT_EQ(faceIds(bodyOf(deform)), faceIds(bodyOf(sheet)));
    EXPECT_EQ(GEI_CheckEntity(bodyOf(deform)), 1);
    // Without its target point: 0, nothing reported.
    KOps4Entity* lonely = deformSurface(sheet, 1, 0);
    EXPECT_EQ(GEI_DeformableSurface(sheet, lonely, nullptr, 0), 0);
    EXPECT_EQ(bodyOf(lonely), nullptr);
    EXPECT_EQ(alerts(), 0u);
}

TEST_F(WarpsDeform, TowardCurvesDrawsTheFaceByTheGainWithItsEdgesHeld)
{
    KOps4Entity* sheet = surface(square(10));
    std::unique_ptr<CurveDouble> line(makeLine(Pt3D(3, 5, 1), Pt3D(7, 5, 1)));
    GEI_CurveRegen(line.get());
    qozList curves;
    curves.Add(line.get());
    for (double gain : {1.0, 0.5}) {
        KOps4Entity* deform = deformSurface(sheet, 2, gain);
        ASSERT_EQ(GEI_DeformableSurface(sheet, deform, &curves, 0), 1);
        EXPECT_NEAR(centreOf(deform).Z(), gain, 1e-3) << gain;
        EXPECT_LT(edgeShift(bodyOf(sheet), bodyOf(deform)), 1e-6);
        EXPECT_EQ(GEI_CheckEntity(bodyOf(deform)), 1);
    }
    EXPECT_EQ(alerts(), 0u);
}

TEST_F(WarpsDeform, ThroughAPointOnASolidsFaceKeepsAClosedSolid)
{
    KOps4Entity* block = solid(box(0, 0, 0, 10, 10, 10));
    KOps4Entity* target = pointAt(Pt3D(5, 5, 11));
    KOps4Entity* deform = feature(244, LINK_SOLID_DEFORM, {block, target});
    WarpsRecord& r = fields(deform);
    r.hasDeform = true;
    r.deform.kind = 1, r.deform.tangent = 1;
    ASSERT_EQ(GEI_DeformableSurface(block, deform, nullptr, 0), 1);
    EXPECT_TRUE(validClosed(bodyOf(deform)));
    EXPECT_GT(volumeOf(deform), 1010);
    EXPECT_LT(edgeShift(bodyOf(block), bodyOf(deform)), 1e-6);
    expectUniqueIds(bodyOf(deform));
    EXPECT_EQ(faceIds(bodyOf(deform)), faceIds(bodyOf(block)));
}

TEST_F(WarpsDeform, AFaceWithItsNeighboursBulgesThemTogetherOrAloneByTheMode)
{
    KOps4Entity* block = solid(box(0, 0, 0, 10, 10, 10));
    const long top = faceIdNear(bodyOf(block), Pt3D(5, 5, 10));
    auto deformed = [&](short kind, short mode) {
        KOps4Entity* deform = feature(244, LINK_SOLID_DEFORM, {block});
        WarpsRecord& r = fields(deform);
        r.hasDeform = true;
        r.deform.faceId = top, r.deform.kind = kind, r.deform.magnitude = 5, r.deform.multiFaceMode = mode;
        EXPECT_EQ(GEI_DeformableSurface(block, deform, nullptr, 0), 1) << kind << " " << mode;
        EXPECT_TRUE(validClosed(bodyOf(deform)));
        // Modes 1 and 2 move the edges between the face and its sides.
        if (mode != 1 && mode != 2) {
            EXPECT_LT(edgeShift(bodyOf(block), bodyOf(deform)), 1e-9);
        }
        EXPECT_EQ(faceIds(bodyOf(deform)), faceIds(bodyOf(block)));
        return volumeOf(deform) - 1000;
    };
    const double alone = deformed(0, 0);
    // Modes 3 and 4 hold the neighbours whole: the face alone, mode 4 with
    // its tangent planes held (less bulge).
    EXPECT_NEAR(deformed(0, 3), alone, 1e-9);
    EXPECT_LT(deformed(0, 4), alone);
    // Modes 1 and 2, and kind 10: the four sides bulge as well.
    EXPECT_GT(deformed(0, 1), 4 * alone);
    EXPECT_GT(deformed(10, 0), 4 * alone);
    EXPECT_GT(deformed(0, 2), 0);
    EXPECT_EQ(alerts(), 0u);
}

TEST_F(WarpsDeform, ModesOneAndTwoMoveTheEdgesBetweenTheFaceAndItsSides)
{
    KOps4Entity* block = solid(box(0, 0, 0, 10, 8, 6));
    auto deformed = [&](KOps4Entity* source, short kind, short mode, double magnitude, short resolution = 20) {
        KOps4Entity* deform = feature(244, LINK_SOLID_DEFORM, {source});
        WarpsRecord& r = fields(deform);
        r.hasDeform = true;
        r.deform.faceId = faceIdNear(bodyOf(source), Pt3D(5, 4, 6.01)), r.deform.kind = kind;
        r.deform.magnitude = magnitude, r.deform.multiFaceMode = mode, r.deform.resolution = resolution;
        EXPECT_EQ(GEI_DeformableSurface(source, deform, nullptr, 0), 1) << kind << " " << mode;
        return deform;
    };
    // The top pressed alone first: a finer spline than its sides will be,
    // so the knots along the shared edges differ until they are matched.
    KOps4Entity* pressed = solid(KERNEL_Shape(bodyOf(deformed(block, 0, 0, 1))));
    // The top's four edges: their midpoints and the outward bisector of the
    // two faces' normals there.
    struct Edge {
        gp_Pnt middle;
        gp_Vec out;
    };
    const std::vector<Edge> edges{{gp_Pnt(5, 0, 6), gp_Vec(0, -1, 1)},
                                  {gp_Pnt(5, 8, 6), gp_Vec(0, 1, 1)},
                                  {gp_Pnt(0, 4, 6), gp_Vec(-1, 0, 1)},
                                  {gp_Pnt(10, 4, 6), gp_Vec(1, 0, 1)}};
    // The edge of the shape nearest the point, its middle and its two faces.
    auto nearestEdge = [](const TopoDS_Shape& shape, const gp_Pnt& p, gp_Pnt* middle,
                          std::vector<TopoDS_Face>* faces) {
        TopTools_IndexedDataMapOfShapeListOfShape facesOf;
        TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, facesOf);
        double best = 1e100;
        for (int i = 1; i <= facesOf.Extent(); i++) {
            BRepAdaptor_Curve c(TopoDS::Edge(facesOf.FindKey(i)));
            const gp_Pnt m = c.Value((c.FirstParameter() + c.LastParameter()) / 2);
            if (m.Distance(p) < best) {
                best = m.Distance(p), *middle = m;
                faces->clear();
                for (const TopoDS_Shape& f : facesOf(i))
                    faces->push_back(TopoDS::Face(f));
            }
        }
    };
    auto normalAt = [](const TopoDS_Face& face, const gp_Pnt& p) {
        BRepAdaptor_Surface s(face);
        GeomAPI_ProjectPointOnSurf on(p, BRep_Tool::Surface(face));
        double u, v;
        on.LowerDistanceParameters(u, v);
        gp_Pnt at;
        gp_Vec du, dv;
        s.D1(u, v, at, du, dv);
        gp_Vec n = du.Crossed(dv);
        return face.Orientation() == TopAbs_REVERSED ? -n.Normalized() : n.Normalized();
    };
    struct Case {
        short mode;
        double magnitude;
        bool pressedFirst;
        short resolution;
    };
    for (const Case c : {Case{1, 2, false, 20}, Case{2, 2, false, 20}, Case{1, -2, false, 20},
                         Case{2, -2, false, 20}, Case{1, 2, true, 40}, Case{2, -2, true, 40}}) {
        KOps4Entity* source = c.pressedFirst ? pressed : block;
        const double before = volumeOf(source);
        const double held = volumeOf(deformed(source, 10, 0, 2, c.resolution)) - before;
        ASSERT_GT(held, 0);
        KOps4Entity* deform = deformed(source, 0, c.mode, c.magnitude, c.resolution);
        BODY* body = bodyOf(deform);
        ASSERT_TRUE(validClosed(body)) << c.mode << " " << c.magnitude;
        EXPECT_EQ(faceIds(body), faceIds(bodyOf(source)));
        const TopoDS_Shape shape = KERNEL_Shape(body);
        // The corners stay.
        const std::vector<gp_Pnt> corners = vertexPoints(body), old = vertexPoints(bodyOf(source));
        ASSERT_EQ(corners.size(), old.size());
        for (size_t k = 0; k < old.size(); k++)
            EXPECT_LT(corners[k].Distance(old[k]), 1e-9);
        for (const Edge& e : edges) {
            gp_Pnt middle;
            std::vector<TopoDS_Face> faces;
            nearestEdge(shape, e.middle, &middle, &faces);
            ASSERT_EQ(faces.size(), 2u);
            // The edge moved out (or in) across both faces, and lies on both.
            const gp_Vec moved(e.middle, middle);
            EXPECT_GT(moved.Dot(e.out.Normalized()) * c.magnitude, 0.01) << c.mode << " " << c.magnitude;
            for (const TopoDS_Face& f : faces) {
                BRepExtrema_DistShapeShape gap(BRepBuilderAPI_MakeVertex(middle).Vertex(), f);
                ASSERT_TRUE(gap.IsDone());
                EXPECT_LT(gap.Value(), 1e-7);
            }
            // Mode 2 keeps the faces' angle across the edge.
            gp_Pnt was;
            std::vector<TopoDS_Face> before;
            nearestEdge(KERNEL_Shape(bodyOf(source)), e.middle, &was, &before);
            ASSERT_EQ(before.size(), 2u);
            const double angle = normalAt(faces[0], middle).Angle(normalAt(faces[1], middle));
            const double oldAngle = normalAt(before[0], was).Angle(normalAt(before[1], was));
            if (c.mode == 2)
                EXPECT_NEAR(angle, oldAngle, 1e-6) << "mode 2";
            else
                EXPECT_GT(std::abs(angle - oldAngle), 1e-3) << "mode 1";
        }
        // The volume follows the pressure; in mode 1 the moving edges add to
        // the bulge of the faces held at them (mode 2 holds the tangent
        // planes at the bottom and the corners, which stiffens the sides).
        const double change = (volumeOf(body) - before) * (c.magnitude > 0 ? 1 : -1);
        EXPECT_GT(change, c.mode == 1 ? 2 * held : 0.5 * held) << c.mode << " " << c.magnitude;
    }
    // A face whose neighbour closes on itself cannot move its edges: the
    // feature says so and keeps its body.
    KOps4Entity* drum = solid(BRepPrimAPI_MakeCylinder(gp_Ax2(gp::Origin(), gp::DZ()), 3, 5).Shape());
    KOps4Entity* deform = feature(244, LINK_SOLID_DEFORM, {drum});
    WarpsRecord& r = fields(deform);
    r.hasDeform = true;
    r.deform.faceId = faceIdNear(bodyOf(drum), Pt3D(0, 0, 5)), r.deform.magnitude = 2, r.deform.multiFaceMode = 1;
    useShippedStrings();
    EXPECT_EQ(GEI_DeformableSurface(drum, deform, nullptr, 0), 0);
    EXPECT_EQ(bodyOf(deform), nullptr);
    ASSERT_EQ(alerts(), 1u);
    EXPECT_NE(alertTexts()[0].find(shippedText(6571)), std::string::npos) << alertTexts()[0];
}

TEST_F(WarpsDeform, AFailedDeformationLeavesTheFeaturesBodyAndIds)
{
    // A top face with a hole has two loops: no multi-face deformation.
    BRepAlgoAPI_Cut cut(box(0, 0, 0, 10, 10, 10), BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(2, 2, -1), gp::DZ()), 1, 12).Shape());
    ASSERT_TRUE(cut.IsDone());
    KOps4Entity* block = solid(cut.Shape());
    KOps4Entity* deform = feature(244, LINK_SOLID_DEFORM, {block});
    GEI_AssignBody(deform, KERNEL_MakeBody(box(0, 0, 0, 1, 1, 1)), 0);
    BODY* kept = bodyOf(deform);
    const std::vector<long> ids = faceIds(kept);
    WarpsRecord& r = fields(deform);
    r.hasDeform = true;
    r.deform.faceId = faceIdNear(bodyOf(block), Pt3D(5, 5, 10)), r.deform.kind = 0, r.deform.multiFaceMode = 1;
    r.deform.magnitude = 5;
    useShippedStrings();
    EXPECT_EQ(GEI_DeformableSurface(block, deform, nullptr, 0), 0);
    EXPECT_EQ(bodyOf(deform), kept);
    EXPECT_EQ(faceIds(bodyOf(deform)), ids);
    ASSERT_EQ(alerts(), 1u);
    // In the shipped text of its number.
    EXPECT_NE(alertTexts()[0].find(shippedText(6256)), std::string::npos) << alertTexts()[0];
    // An unknown kind or face: 0 without a word.
    r.deform.multiFaceMode = 0;
    r.deform.kind = 7;
    EXPECT_EQ(GEI_DeformableSurface(block, deform, nullptr, 0), 0);
    r.deform.kind = 0, r.deform.faceId = 9999;
    EXPECT_EQ(GEI_DeformableSurface(block, deform, nullptr, 0), 0);
    EXPECT_EQ(alerts(), 1u);
    EXPECT_EQ(bodyOf(deform), kept);
    // A pressure on the face alone is built through the plate held at both
    // its loops.
    r.deform.faceId = faceIdNear(bodyOf(block), Pt3D(5, 5, 10));
    ASSERT_EQ(GEI_DeformableSurface(block, deform, nullptr, 0), 1);
    EXPECT_TRUE(validClosed(bodyOf(deform)));
    EXPECT_GT(volumeOf(deform), volumeOf(block) + 0.01);
    EXPECT_EQ(alerts(), 1u);
}

TEST_F(WarpsDeform, ShrinkingNeedsAKernelBodyAndKeepsTheShape)
{
    KOps4Entity* empty = entity(ENT_FREEFORM_SURFACE);
    EXPECT_EQ(GEI_ShrinkBody(empty), 0);
    EXPECT_EQ(GEI_ShrinkBody(nullptr), 0);
    // A curve's edge is a kernel entity with nothing to shrink.
    std::unique_ptr<CurveDouble> line(makeLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    GEI_CurveRegen(line.get());
    ASSERT_NE(GEI_GetEntity(line.get()), nullptr);
    EXPECT_EQ(GEI_ShrinkBody(line.get()), 1);
    // A spline face trimmed to a quarter of its surface.
    KOps4Entity* sheet = surface(square(10));
    GEI_AddUVKnot(sheet, 0, 5, 5);
    Handle(Geom_BSplineSurface) s = firstSpline(sheet);
    TopoDS_Shell shell;
    BRep_Builder builder;
    builder.MakeShell(shell);
    builder.Add(shell, BRepBuilderAPI_MakeFace(s, 0, 5, 0, 5, 1e-7).Face());
    KOps4Entity* quarter = surface(shell);
    const long id = faceIds(bodyOf(quarter)).front();
    EXPECT_EQ(GEI_ShrinkBody(quarter), 1);
    Handle(Geom_BSplineSurface) shrunk = firstSpline(quarter);
    double u0, u1, v0, v1;
    shrunk->Bounds(u0, u1, v0, v1);
    EXPECT_NEAR(u1, 5, 1e-12);
    EXPECT_NEAR(v1, 5, 1e-12);
    GProp_GProps props;
    BRepGProp::SurfaceProperties(KERNEL_Shape(bodyOf(quarter)), props);
    EXPECT_NEAR(props.Mass(), 25, 1e-9);
    EXPECT_EQ(faceIds(bodyOf(quarter)).front(), id);
}

}  // namespace
