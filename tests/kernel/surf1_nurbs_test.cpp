// NURBS surface records to and from spline faces.
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <GeomConvert.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <cstring>

#include "base/math/nurbs_records.h"
#include "kernel/surface_records.h"
#include "surf1_support.h"

namespace {

// A bicubic net of 4 x 3 spans (7 x 6 poles) on a range that does not start
// at 0, with uneven interior knots, so that normalising changes them.
Handle(Geom_BSplineSurface) bicubicNet()
{
    TColgp_Array2OfPnt poles(1, 7, 1, 6);
    for (int i = 1; i <= 7; i++)
        for (int j = 1; j <= 6; j++)
            poles(i, j) = gp_Pnt(i, j * 0.8, std::sin(i * 0.7) * std::cos(j * 0.4));
    TColStd_Array1OfReal uk(1, 5), vk(1, 4);
    TColStd_Array1OfInteger um(1, 5), vm(1, 4);
    const double u[] = {2, 2.5, 3.5, 4, 6}, v[] = {-1, 0, 0.25, 1};
    for (int k = 1; k <= 5; k++)
        uk(k) = u[k - 1], um(k) = (k == 1 || k == 5) ? 4 : 1;
    for (int k = 1; k <= 4; k++)
        vk(k) = v[k - 1], vm(k) = (k == 1 || k == 4) ? 4 : 1;
    return new Geom_BSplineSurface(poles, uk, vk, um, vm, 3, 3);
}

// A quarter of a cylinder of radius 2 about z, 3 high, as a rational spline.
Handle(Geom_BSplineSurface) quarterCylinder()
{
    Handle(Geom_CylindricalSurface) cyl = new Geom_CylindricalSurface(gp_Ax3(gp::XOY()), 2.0);
    return GeomConvert::SurfaceToBSplineSurface(
        new Geom_RectangularTrimmedSurface(cyl, 0.0, M_PI / 2, 0.0, 3.0));
}

TopoDS_Face faceOn(const Handle(Geom_Surface) & s)
{
    return BRepBuilderAPI_MakeFace(s, 1e-7).Face();
}

} // namespace

class Surf1Nurbs : public Surf1Test {
  protected:
    // The record of the first face of a body.
    static short read(BODY* body, NurbSurfClass& net, short normalise, short kind = 0,
                      SPAinterval* u = nullptr, SPAinterval* v = nullptr)
    {
        std::vector<FACE*> faces;
        api_get_faces(body, faces);
        return faces.empty() ? 0 : FillNurbData(faces[0], kind, nullptr, &net, u, v, normalise);
    }
    static void expectMatches(const NurbSurfClass& net, const Handle(Geom_BSplineSurface) & s,
                              bool normalised)
    {
        ASSERT_EQ(net.uCount, s->NbUPoles());
        ASSERT_EQ(net.vCount, s->NbVPoles());
        EXPECT_EQ(net.uDegree, s->UDegree());
        EXPECT_EQ(net.vDegree, s->VDegree());
        const bool rational = s->IsURational() || s->IsVRational();
        for (int i = 0; i < net.uCount; i++) {
            for (int j = 0; j < net.vCount; j++) {
                const double w = rational ? s->Weight(i + 1, j + 1) : 1.0;
                const double f = normalised && rational ? w : 1.0;
                const gp_Pnt p = s->Pole(i + 1, j + 1);
                const Pt3D& q = const_cast<NurbSurfClass&>(net).Point(i, j);
                EXPECT_NEAR(q.x, p.X() * f, 1e-12);
                EXPECT_NEAR(q.y, p.Y() * f, 1e-12);
                EXPECT_NEAR(q.z, p.Z() * f, 1e-12);
                EXPECT_NEAR(const_cast<NurbSurfClass&>(net).Weight(i, j), w, 1e-12);
            }
        }
        TColStd_Array1OfReal uf(1, s->NbUPoles() + s->UDegree() + 1), vf(1, s->NbVPoles() + s->VDegree() + 1);
        s->UKnotSequence(uf);
        s->VKnotSequence(vf);
        ASSERT_EQ(net.uKnotCount, uf.Length());
        ASSERT_EQ(net.vKnotCount, vf.Length());
        double u0, u1, v0, v1;
        s->Bounds(u0, u1, v0, v1);
        for (int k = 0; k < net.uKnotCount; k++)
            EXPECT_NEAR(net.uKnots[k], normalised ? (uf(k + 1) - u0) / (u1 - u0) : uf(k + 1), 1e-12);
        for (int k = 0; k < net.vKnotCount; k++)
            EXPECT_NEAR(net.vKnots[k], normalised ? (vf(k + 1) - v0) / (v1 - v0) : vf(k + 1), 1e-12);
        if (normalised) {
            EXPECT_EQ(net.uKnots[0], 0.0);
            EXPECT_EQ(net.uKnots[net.uKnotCount - 1], 1.0);
        }
    }
};

TEST_F(Surf1Nurbs, SplineFacesRoundTripThroughTheRecord)
{
    struct Case {
        const char* name;
        Handle(Geom_BSplineSurface) surface;
    } cases[] = {{"bicubic 4 x 3 spans", bicubicNet()}, {"rational quarter cylinder", quarterCylinder()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* from = surface(faceOn(c.surface));
        for (short normalise : {0, 1}) {
            SCOPED_TRACE(normalise);
            NurbSurfClass net;
            SPAinterval u, v;
            ASSERT_EQ(read(bodyOf(from), net, normalise, 0, &u, &v), 1);
            expectMatches(net, c.surface, normalise != 0);
            double u0, u1, v0, v1;
            c.surface->Bounds(u0, u1, v0, v1);
            EXPECT_EQ(u.low, u0);
            EXPECT_EQ(v.high, v1);
        }
        // The plain record builds the same surface again, read back exactly.
        NurbSurfClass net;
        ASSERT_EQ(read(bodyOf(from), net, 0), 1);
        auto* to = empty(ENT_FREEFORM_SURFACE);
        ASSERT_EQ(GEI_ControlPtsToSurf(&net, to), 1);
        EXPECT_TRUE(GEI_IsDoubleSided(bodyOf(to)));
        NurbSurfClass back;
        ASSERT_EQ(read(bodyOf(to), back, 0), 1);
        expectMatches(back, c.surface, false);
    }
    // The cylinder's record really is the cylinder: radius 2 everywhere.
    NurbSurfClass net;
    auto* cyl = surface(faceOn(quarterCylinder()));
    ASSERT_EQ(read(bodyOf(cyl), net, 0), 1);
    auto* rebuilt = empty(ENT_FREEFORM_SURFACE);
    ASSERT_EQ(GEI_SetSurfControlPoints(cyl, &net), 1);
    (void)rebuilt;
    Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(KERNEL_SubShape(facesOf(cyl)[0])));
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    for (int k = 0; k <= 8; k++) {
        gp_Pnt p = s->Value(u0 + (u1 - u0) * k / 8, v0 + (v1 - v0) * k / 8);
        EXPECT_NEAR(std::hypot(p.X(), p.Y()), 2.0, 1e-12);
    }
}

TEST_F(Surf1Nurbs, NonSplineFacesLeaveTheRecordAlone)
{
    auto* plane = surface(BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 3, 0, 2).Face());
    NurbSurfClass net;
    SPAinterval u{7, 8};
    EXPECT_EQ(read(bodyOf(plane), net, 1, 0, &u), 0);
    EXPECT_EQ(net.controlPoints, nullptr);
    EXPECT_EQ(u.low, 7.0);
    EXPECT_EQ(GEI_ControlPtsToSurf(nullptr, plane), 0);
    EXPECT_EQ(alerts(), 0);
    // A surface without a body is not rebuilt from a record.
    ASSERT_EQ(read(bodyOf(surface(faceOn(bicubicNet()))), net, 0), 1);
    EXPECT_EQ(GEI_SetSurfControlPoints(empty(ENT_FREEFORM_SURFACE), &net), 0);
    // A record that cannot be built: 0, nothing reported, the body kept.
    auto* edited = surface(faceOn(bicubicNet()));
    BODY* kept = bodyOf(edited);
    net.uKnots[1] = 100; // the knots decrease
    EXPECT_EQ(GEI_SetSurfControlPoints(edited, &net), 0);
    EXPECT_EQ(bodyOf(edited), kept);
    EXPECT_EQ(alerts(), 0);
}

// A plane face turned into a spline: its 2 x 2 net is squared to the longer
// side and grown by an eighth of it on every side, so that the face's own
// corners sit at 0.1 and 0.9 of the grown patch along the longer side.
TEST_F(Surf1Nurbs, APlaneNetGrowsByAnEighthOfItsSide)
{
    const double sizes[][2] = {{1, 1}, {4, 2}, {2, 5}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size[0] * 10 + size[1]);
        TopoDS_Face plane = BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, size[0], 0, size[1]).Face();
        BRepBuilderAPI_NurbsConvert convert(plane, Standard_True);
        auto* e = surface(convert.Shape());
        NurbSurfClass net;
        ASSERT_EQ(read(bodyOf(e), net, 1, 1), 1);
        ASSERT_EQ(net.uCount, 2);
        ASSERT_EQ(net.vCount, 2);
        const double side = std::max(size[0], size[1]);
        // Bilinear point of the grown net at (s, t).
        auto at = [&](double s, double t) {
            const Pt3D &p0 = net.Point(0, 0), &p1 = net.Point(0, 1), &p2 = net.Point(1, 0),
                       &p3 = net.Point(1, 1);
            return Pt3D((1 - s) * ((1 - t) * p0.x + t * p1.x) + s * ((1 - t) * p2.x + t * p3.x),
                        (1 - s) * ((1 - t) * p0.y + t * p1.y) + s * ((1 - t) * p2.y + t * p3.y), 0);
        };
        Pt3D corner = at(0.1, 0.1), far = at(0.9, 0.9);
        EXPECT_NEAR(corner.x, 0, 1e-9);
        EXPECT_NEAR(corner.y, 0, 1e-9);
        EXPECT_NEAR(far.x, side, 1e-9);
        EXPECT_NEAR(far.y, side, 1e-9);
    }
}

// The collapsed borders of an imported net: a 5 x 5 biquadratic net with
// knots 0 0 0 1 2 3 3 3 in both directions.
TEST_F(Surf1Nurbs, CollapsedBordersOfAnImportedNetAreRemoved)
{
    struct Case {
        const char* name;
        void (*shape)(std::vector<Pt3D>& pts); // point (i, j) at i * 5 + j
        long uCount, vCount;
        std::vector<double> uKnots, vKnots;
    };
    const std::vector<double> all = {0, 0, 0, 1, 2, 3, 3, 3};
    const Case cases[] = {
        {"collapsed first column",
         [](std::vector<Pt3D>& p) {
             for (int i = 0; i < 5; i++)
                 p[i * 5 + 0] = p[i * 5 + 1];
         },
         5,
         4,
         all,
         {0, 0, 0, 2, 3, 3, 3}},
        {"first two rows equal",
         [](std::vector<Pt3D>& p) {
             for (int j = 0; j < 5; j++)
                 p[0 * 5 + j] = p[1 * 5 + j];
         },
         4,
         5,
         {0, 0, 0, 2, 3, 3, 3},
         all},
        {"collapsed last row",
         [](std::vector<Pt3D>& p) {
             for (int j = 0; j < 5; j++)
                 p[4 * 5 + j] = p[3 * 5 + j];
         },
         4,
         5,
         {0, 0, 0, 1, 3, 3, 3},
         all},
        {"points exactly 1e-6 apart",
         [](std::vector<Pt3D>& p) {
             for (int i = 0; i < 5; i++)
                 p[i * 5 + 0] = p[i * 5 + 1], p[i * 5 + 0].z = 1e-6, p[i * 5 + 1].z = 0;
         },
         5, 5, all, all},
        {"points 0.9e-6 apart",
         [](std::vector<Pt3D>& p) {
             for (int i = 0; i < 5; i++)
                 p[i * 5 + 4] = p[i * 5 + 3], p[i * 5 + 4].x += 0.9e-6;
         },
         5,
         4,
         all,
         {0, 0, 0, 1, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Pt3D> pts(25);
        for (int i = 0; i < 5; i++)
            for (int j = 0; j < 5; j++)
                pts[i * 5 + j] = Pt3D(i, j, 0.1 * i * j);
        c.shape(pts);
        std::vector<double> uk = all, vk = all, w(25, 1.0);
        long nu = 5, nv = 5, nuk = 8, nvk = 8;
        auto* s = empty(ENT_FREEFORM_SURFACE);
        ASSERT_EQ(GEI_ControlPtsToSurf(2, 0, &nu, &nuk, uk.data(), 2, 0, &nv, &nvk, vk.data(), pts.data(),
                                       w.data(), s, 1),
                  1);
        EXPECT_EQ(nu, c.uCount);
        EXPECT_EQ(nv, c.vCount);
        EXPECT_EQ(std::vector<double>(uk.begin(), uk.begin() + nuk), c.uKnots);
        EXPECT_EQ(std::vector<double>(vk.begin(), vk.begin() + nvk), c.vKnots);
        NurbSurfClass back;
        ASSERT_EQ(read(bodyOf(s), back, 0), 1);
        EXPECT_EQ(back.uCount, c.uCount);
        EXPECT_EQ(back.vCount, c.vCount);
    }
}

TEST_F(Surf1Nurbs, CountsThatDisagreeAreRefusedBeforeAnythingIsRead)
{
    struct Case {
        const char* name;
        long uDegree, uCount, uKnotCount, vDegree, vCount, vKnotCount;
        short rational;
        bool weights;
    } cases[] = {
        {"u knot count one too many", 2, 3, 7, 2, 3, 6, 0, true},
        {"v count above the arrays' knots", 2, 3, 6, 2, 40, 6, 0, true},
        {"degree 0", 0, 3, 4, 2, 3, 6, 0, true},
        {"negative count", 2, -3, 0, 2, 3, 6, 0, true},
        {"huge counts", 2, 1 << 20, (1 << 20) + 3, 2, 1 << 20, (1 << 20) + 3, 0, true},
        {"rational without weights", 2, 3, 6, 2, 3, 6, 1, false},
    };
    auto* s = surface(faceOn(bicubicNet()));
    BODY* before = bodyOf(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Arrays of exactly 3 x 3 points and 6 knots: a faulty count would
        // read beyond them (the sanitizer build sees that).
        std::vector<Pt3D> pts(9);
        std::vector<double> uk = {0, 0, 0, 1, 1, 1}, vk = uk, w(9, 1.0);
        long nu = c.uCount, nv = c.vCount, nuk = c.uKnotCount, nvk = c.vKnotCount;
        const int reported = alerts();
        EXPECT_EQ(GEI_ControlPtsToSurf(c.uDegree, c.rational, &nu, &nuk, uk.data(), c.vDegree, 0, &nv, &nvk,
                                       vk.data(), pts.data(), c.weights ? w.data() : nullptr, s, 1),
                  0);
        EXPECT_EQ(alerts(), reported + 1);
        EXPECT_EQ(bodyOf(s), before);
    }
    // Decreasing knots pass the count check but not the build.
    std::vector<Pt3D> pts(9);
    std::vector<double> uk = {0, 0, 0, 1, 0.5, 1}, vk = {0, 0, 0, 1, 1, 1}, w(9, 1.0);
    long nu = 3, nv = 3, nuk = 6, nvk = 6;
    EXPECT_EQ(GEI_ControlPtsToSurf(2, 0, &nu, &nuk, uk.data(), 2, 0, &nv, &nvk, vk.data(), pts.data(),
                                   w.data(), s, 0),
              0);
    EXPECT_EQ(
        GEI_ControlPtsToSurf(2, 0, &nu, &nuk, uk.data(), 2, 0, &nv, &nvk, vk.data(), nullptr, w.data(), s, 0),
        0);
    EXPECT_EQ(bodyOf(s), before);
}

TEST_F(Surf1Nurbs, GridsAreFittedFromTheArgumentsOrTheSurface)
{
    std::vector<Pt3D> grid;
    for (int i = 0; i < 6; i++)
        for (int j = 0; j < 5; j++)
            grid.emplace_back(i, j, 0.05 * (i * i - j * j));
    auto* s = empty(ENT_FREEFORM_SURFACE);
    ASSERT_EQ(GEI_FitFaceFromGrid(6, 5, 1e-4, grid.data(), s), 1);
    for (const Pt3D& p : grid)
        EXPECT_LT(distanceTo(s, KERNEL_Pnt(p)), 1e-4);
    // From the surface's own fields: S2 rows of S1 points, R1 the tolerance.
    auto* own = empty(ENT_FREEFORM_SURFACE);
    own->AssignPts(grid.data(), static_cast<long>(grid.size()));
    own->record().block.S2 = 6, own->record().block.S1 = 5, own->record().block.R1 = 1e-4;
    ASSERT_EQ(GEI_FitFaceFromGrid(0, 0, 0, nullptr, own), 1);
    EXPECT_LT(distanceTo(own, KERNEL_Pnt(grid[17])), 1e-4);
    // Counts beyond the surface's points build nothing.
    own->record().block.S2 = 7;
    BODY* kept = bodyOf(own);
    EXPECT_EQ(GEI_FitFaceFromGrid(0, 0, 0, nullptr, own), 0);
    EXPECT_EQ(bodyOf(own), kept);
}

// The parameter curves of a face's boundary, each along its edge as the face
// uses it, join head to tail into the face's loop in parameter space.
TEST_F(Surf1Nurbs, ParameterCurvesFollowTheFaceLoop)
{
    auto* s = surface(faceOn(quarterCylinder()));
    std::vector<FACE*> faces = facesOf(s);
    ASSERT_EQ(faces.size(), 1u);
    TopoDS_Face face = TopoDS::Face(KERNEL_SubShape(faces[0]));
    std::vector<EDGE*> edges;
    api_get_edges(bodyOf(s), edges);
    ASSERT_EQ(edges.size(), 4u);
    std::vector<std::pair<Pt3D, Pt3D>> ends;
    for (EDGE* edge : edges) {
        EdgeGuard made;
        PCurveFromCoEdge(faces[0], edge, &made.edge);
        ASSERT_NE(made.edge, nullptr);
        Pt3D a, b;
        EdgeEvalPoint(made.edge, 0, &a, nullptr);
        EdgeEvalPoint(made.edge, 1, &b, nullptr);
        EXPECT_EQ(a.z, 0.0);
        ends.emplace_back(a, b);
    }
    // Every end is the start of exactly one other curve; the corners are
    // those of the face's parameter rectangle.
    for (auto& [start, end] : ends) {
        int starts = 0;
        for (auto& other : ends)
            starts += std::hypot(other.first.x - end.x, other.first.y - end.y) < 1e-9;
        EXPECT_EQ(starts, 1);
        EXPECT_TRUE(std::fabs(start.x) < 1e-9 || std::fabs(start.x - M_PI / 2) < 1e-9);
        EXPECT_TRUE(std::fabs(start.y) < 1e-9 || std::fabs(start.y - 3) < 1e-9);
    }
    EdgeGuard none;
    PCurveFromCoEdge(faces[0], nullptr, &none.edge);
    EXPECT_EQ(none.edge, nullptr);
}

TEST_F(Surf1Nurbs, TheKitRecordOfASurfaceEntityComesWithItsEdgeCurve)
{
    auto* s = surface(faceOn(bicubicNet()));
    std::vector<EDGE*> edges;
    api_get_edges(bodyOf(s), edges);
    ASSERT_FALSE(edges.empty());
    NURBSurfaceDataStruct record;
    NURBCurveData pcurve;
    short forms[2] = {9, 9}, poles[2] = {9, 9};
    ASSERT_EQ(FillNurbData(s, GEI_GetId(edges[0]), &record, &pcurve, forms, poles), 1);
    EXPECT_EQ(record.ctrlCountU, 7);
    EXPECT_EQ(record.ctrlCountV, 6);
    EXPECT_EQ(record.knotCountU, 11);
    EXPECT_EQ(record.knotMultU[0], 4);
    EXPECT_EQ(record.weights[3][2], 1.0);
    EXPECT_EQ(forms[0], 0);
    EXPECT_GE(pcurve.ctrlCount, 2);
    for (const PT3D& p : pcurve.ctrlPts)
        EXPECT_EQ(p.z, 0.0);
    // Without an edge: the surface alone.
    NURBCurveData untouched;
    ASSERT_EQ(FillNurbData(s, -1, &record, &untouched, nullptr, nullptr), 0 + 1);
    EXPECT_EQ(untouched.ctrlCount, 0);
    EXPECT_EQ(FillNurbData(empty(ENT_FREEFORM_SURFACE), -1, &record, nullptr, nullptr, nullptr), 0);
}

// A face placed by a location of its own in a moved body (as a body read
// from a document may be) still gives its edges' curves.
TEST_F(Surf1Nurbs, ALocatedFaceGivesTheRecordWithItsEdgeCurve)
{
    gp_Trsf up;
    up.SetTranslation(gp_Vec(0, 0, 5));
    auto* s = surface(TopoDS::Face(faceOn(bicubicNet()).Moved(TopLoc_Location(up))));
    ASSERT_EQ(GEI_Translate(s, Pt3D(0, 0, 10)), 1);
    std::vector<EDGE*> edges;
    api_get_edges(bodyOf(s), edges);
    ASSERT_FALSE(edges.empty());
    for (EDGE* edge : edges) {
        NURBSurfaceDataStruct record;
        NURBCurveData pcurve;
        ASSERT_EQ(FillNurbData(s, GEI_GetId(edge), &record, &pcurve, nullptr, nullptr), 1) << GEI_GetId(edge);
        EXPECT_EQ(record.ctrlCountU, 7);
        EXPECT_GE(pcurve.ctrlCount, 2);
    }
}

// Points are read in the body's own space and moved by the transform given,
// by the body's own transform when none is.
TEST_F(Surf1Nurbs, PointsAreMovedByTheTransformGiven)
{
    auto* s = surface(faceOn(bicubicNet()));
    ASSERT_EQ(GEI_Translate(s, Pt3D(0, 0, 10)), 1);
    std::vector<FACE*> faces = facesOf(s);
    ASSERT_FALSE(faces.empty());
    NurbSurfClass model, own;
    ASSERT_EQ(FillNurbData(faces[0], 0, nullptr, &model, nullptr, nullptr, 0), 1);
    SPAtransf identity;
    ASSERT_EQ(FillNurbData(faces[0], 0, &identity, &own, nullptr, nullptr, 0), 1);
    const Handle(Geom_BSplineSurface) net = bicubicNet();
    for (int i = 0; i < 7; i++)
        for (int j = 0; j < 6; j++) {
            EXPECT_NEAR(model.Point(i, j).z, net->Pole(i + 1, j + 1).Z() + 10, 1e-12);
            EXPECT_NEAR(own.Point(i, j).z, net->Pole(i + 1, j + 1).Z(), 1e-12);
        }
}
