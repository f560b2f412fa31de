#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include <cmath>

#include "curve_doubles.h"

using BodyMeasures = KernelTest;

namespace {

// A solid entity holding the shape as its body, moved by `offset`.
struct Solid {
    TestEntity entity{ENT_SOLID};
    BODY* body;
    explicit Solid(const TopoDS_Shape& shape) : body(giveBody(entity, KERNEL_MakeBody(shape))) {}
};

double relative(double value, double expected)
{
    return std::abs(value - expected) / std::max(1.0, std::abs(expected));
}

}  // namespace

// Mass properties of solids of revolution against their closed forms:
// volume, centroid, the tensor about the box centre, principal moments.
struct ClosedForm {
    const char* name;
    TopoDS_Shape shape;
    double volume;
    gp_XYZ centroid;
    double ixx, iyy, izz;  // about the box centre
    double principal[3];   // about the centroid, any order
};

TEST_F(BodyMeasures, MassPropertiesOfSphereTorusAndConeMatchTheirClosedForms)
{
    const double pi = M_PI;
    const double r = 2.0, R = 5.0, a = 1.5, cr = 3.0, h = 4.0;
    const double vs = 4.0 / 3.0 * pi * r * r * r;
    const double vt = 2.0 * pi * pi * R * a * a;
    const double vc = pi * cr * cr * h / 3.0;
    // The cone's box centre is at h/2, its centroid at h/4: the tensor moves.
    const double cxx = vc * (3.0 / 20.0 * cr * cr + 3.0 / 80.0 * h * h);
    const double cshift = vc * (h / 4.0) * (h / 4.0);
    const double tz = vt * (R * R + 0.75 * a * a), tx = vt * (0.5 * R * R + 5.0 / 8.0 * a * a);
    const ClosedForm cases[] = {
        {"sphere", BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), r).Shape(), vs, gp_XYZ(1, 2, 3), 0.4 * vs * r * r,
         0.4 * vs * r * r, 0.4 * vs * r * r, {0.4 * vs * r * r, 0.4 * vs * r * r, 0.4 * vs * r * r}},
        {"torus", BRepPrimAPI_MakeTorus(R, a).Shape(), vt, gp_XYZ(0, 0, 0), tx, tx, tz, {tx, tx, tz}},
        {"cone", BRepPrimAPI_MakeCone(cr, 0.0, h).Shape(), vc, gp_XYZ(0, 0, h / 4.0), cxx + cshift, cxx + cshift,
         0.3 * vc * cr * cr, {cxx, cxx, 0.3 * vc * cr * cr}},
    };
    for (const ClosedForm& c : cases) {
        SCOPED_TRACE(c.name);
        Solid solid(c.shape);
        double record[30];
        std::fill(record, record + 30, 7.0);
        ASSERT_EQ(GEI_MassProperties(&solid.entity, record), 1);
        EXPECT_LT(relative(record[0], c.volume), 1e-9);
        EXPECT_LT(std::abs(record[1] - c.centroid.X()), 1e-9);
        EXPECT_LT(std::abs(record[2] - c.centroid.Y()), 1e-9);
        EXPECT_LT(std::abs(record[3] - c.centroid.Z()), 1e-9);
        EXPECT_LT(relative(record[4], c.ixx), 1e-9);
        EXPECT_LT(relative(record[5], c.iyy), 1e-9);
        EXPECT_LT(relative(record[6], c.izz), 1e-9);
        for (int i = 7; i <= 9; i++)
            EXPECT_LT(std::abs(record[i]), 1e-9 * c.volume) << "product " << i;
        std::vector<double> got(record + 10, record + 13), want(c.principal, c.principal + 3);
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        for (int i = 0; i < 3; i++)
            EXPECT_LT(relative(got[i], want[i]), 1e-9);
        // Principal axes are unit vectors; the record ends at index 22.
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(std::hypot(record[13 + 3 * i], record[14 + 3 * i], record[15 + 3 * i]), 1.0, 1e-12);
        EXPECT_LT(record[22], 1e-6);
        EXPECT_EQ(record[23], 7.0);
    }
}

TEST_F(BodyMeasures, MassPropertiesOfAFilletedSplineBoxMatchAFineIntegration)
{
    // A box with its edges rounded, converted to B-spline faces, and moved
    // off the origin so that products of inertia appear about the box centre.
    TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(1, 2, 3), 4, 3, 2).Shape();
    BRepFilletAPI_MakeFillet fillet(box);
    for (TopExp_Explorer ex(box, TopAbs_EDGE); ex.More(); ex.Next())
        fillet.Add(0.4, TopoDS::Edge(ex.Current()));
    TopoDS_Shape rounded = fillet.Shape();
    TopoDS_Shape spline = BRepBuilderAPI_NurbsConvert(rounded, Standard_True).Shape();
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 1, 0)), 0.5);
    spline = spline.Moved(TopLoc_Location(turn));
    Solid solid(spline);

    GProp_GProps reference;
    BRepGProp::VolumeProperties(spline, reference, 1e-9);
    gp_Mat tensor = reference.MatrixOfInertia();
    gp_XYZ g = reference.CentreOfMass().XYZ();
    double record[23];
    ASSERT_EQ(GEI_MassProperties(&solid.entity, record), 1);
    EXPECT_LT(relative(record[0], reference.Mass()), 1e-6);
    EXPECT_LT(std::abs(record[1] - g.X()), 1e-6);
    EXPECT_LT(std::abs(record[2] - g.Y()), 1e-6);
    EXPECT_LT(std::abs(record[3] - g.Z()), 1e-6);
    // Back to the centroid: I_G = I_ref - m (|d|^2 E - d d^T).
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    GEI_GetExtents(&solid.entity, 0, &lo, &hi);
    gp_XYZ ref((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
    gp_XYZ d = g - ref;
    double m = record[0];
    auto back = [&](double value, int i, int j) {
        return value - m * ((i == j ? d.SquareModulus() : 0.0) - d.Coord(i) * d.Coord(j));
    };
    const int rows[6][2] = {{1, 1}, {2, 2}, {3, 3}, {2, 3}, {3, 1}, {1, 2}};
    double scale = std::abs(tensor.Value(1, 1));
    for (int k = 0; k < 6; k++)
        EXPECT_LT(std::abs(back(record[4 + k], rows[k][0], rows[k][1]) - tensor.Value(rows[k][0], rows[k][1])),
                  1e-6 * scale)
            << "tensor entry " << k;
    EXPECT_GT(std::abs(record[9]), 1e-3 * scale) << "the turned box has a product of inertia";

    // About the centroid the tensor is the integration's own.
    double centroidal[23];
    ASSERT_EQ(GEI_CentroidalMassProperties(&solid.entity, centroidal), 1);
    for (int k = 0; k < 6; k++)
        EXPECT_LT(std::abs(centroidal[4 + k] - tensor.Value(rows[k][0], rows[k][1])), 1e-6 * scale) << "entry " << k;
    for (int i = 0; i < 4; i++) EXPECT_EQ(centroidal[i], record[i]) << i;
    for (int i = 10; i < 23; i++) EXPECT_EQ(centroidal[i], record[i]) << i;
}

TEST_F(BodyMeasures, AMovedBodyIsMeasuredWhereItStands)
{
    Solid solid(BRepPrimAPI_MakeBox(2, 3, 4).Shape());
    gp_Trsf t;
    t.SetTranslation(gp_Vec(10, 0, 0));
    solid.body->data().trsf = t;
    double record[23];
    ASSERT_EQ(GEI_MassProperties(&solid.entity, record), 1);
    EXPECT_NEAR(record[0], 24.0, 1e-9);
    EXPECT_NEAR(record[1], 11.0, 1e-9);
    double volume = 0;
    EXPECT_EQ(GEI_ClosedVolume(&solid.entity, &volume), 1);
    EXPECT_NEAR(volume, 24.0, 1e-9);
    double area = 0;
    EXPECT_EQ(GEI_SurfaceArea(&solid.entity, &area), 1);
    EXPECT_NEAR(area, 2 * (6 + 8 + 12), 1e-9);
}

TEST_F(BodyMeasures, AnOpenSheetIsNotClosedButStillGetsAVolumeAnswer)
{
    TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 2, 0, 3).Face();
    TestEntity surface(ENT_FREEFORM_SURFACE);
    giveBody(surface, KERNEL_MakeBody(face));
    double volume = 5;
    EXPECT_EQ(GEI_ClosedVolume(&surface, &volume), 0);
    EXPECT_NEAR(volume, 0.0, 1e-9);  // the plane through the origin encloses nothing
    TestEntity empty(ENT_SOLID);
    EXPECT_EQ(GEI_ClosedVolume(&empty, &volume), 0);
    BODY* none = nullptr;
    EXPECT_EQ(ACISCalcVolume(none, &volume), 0);
    EXPECT_EQ(volume, -1.0);
}

TEST_F(BodyMeasures, PlanarPropertiesOfARectangleAndOfACurvedFace)
{
    // A 4 x 2 rectangle at z = 1: area 8, centroid (2, 1, 1), moments
    // b h^3 / 12 about its two axes, perimeter 12.
    TopoDS_Face rect = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 1), gp_Dir(0, 0, 1)), 0, 4, 0, 2).Face();
    TestEntity surface(ENT_FREEFORM_SURFACE);
    giveBody(surface, KERNEL_MakeBody(rect));
    double record[13];
    ASSERT_EQ(GEI_PlanarProperties(&surface, nullptr, record), 1);
    EXPECT_NEAR(record[0], 8.0, 1e-9);
    EXPECT_TRUE(near(Pt3D(record[1], record[2], record[3]), Pt3D(2, 1, 1)));
    std::vector<double> moments = {record[4], record[5]};
    std::sort(moments.begin(), moments.end());
    EXPECT_NEAR(moments[0], 4.0 * 8.0 / 12.0, 1e-9);   // about the long axis: b h^3/12 = 4*2^3/12
    EXPECT_NEAR(moments[1], 2.0 * 64.0 / 12.0, 1e-9);  // about the short axis: 2*4^3/12
    // Both axes lie in the plane.
    EXPECT_NEAR(record[8], 0.0, 1e-9);
    EXPECT_NEAR(record[11], 0.0, 1e-9);
    EXPECT_NEAR(record[12], 12.0, 1e-9);

    // A cylinder's first face is not planar: area and perimeter only.
    Solid cylinder(BRepPrimAPI_MakeCylinder(1.0, 3.0).Shape());
    std::fill(record, record + 13, 9.0);
    ASSERT_EQ(GEI_PlanarProperties(&cylinder.entity, nullptr, record), 1);
    EXPECT_NEAR(record[0], 2 * M_PI * 3.0, 1e-9);
    for (int i = 1; i <= 11; i++)
        EXPECT_EQ(record[i], 0.0) << i;
    // Two circles and a seam counted once.
    EXPECT_NEAR(record[12], 4 * M_PI + 3.0, 1e-9);
}

TEST_F(BodyMeasures, ExtentsWidenByTheCornersOfTheMovedBox)
{
    Solid a(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), M_PI / 4);
    a.body->data().trsf = turn;
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    GEI_GetExtents(&a.entity, 0, &lo, &hi);
    // The unit square turned by 45 degrees spans x from -sqrt(2)/2 to sqrt(2)/2.
    const double s = std::sqrt(0.5);
    EXPECT_TRUE(near(lo, Pt3D(-s, 0, 0), 1e-9)) << lo.x << " " << lo.y;
    EXPECT_TRUE(near(hi, Pt3D(s, 2 * s, 1), 1e-9));
    Solid b(BRepPrimAPI_MakeBox(gp_Pnt(5, 5, 5), 1, 1, 1).Shape());
    GEI_GetExtents(&b.entity, 0, &lo, &hi);
    EXPECT_TRUE(near(lo, Pt3D(-s, 0, 0), 1e-9));
    EXPECT_TRUE(near(hi, Pt3D(6, 6, 6), 1e-9));
    // An entity without a body leaves them as they are.
    TestEntity none(ENT_SOLID);
    GEI_GetExtents(&none, 0, &lo, &hi);
    EXPECT_TRUE(near(hi, Pt3D(6, 6, 6), 1e-9));
    EXPECT_NEAR(GEI_GetSurfaceDeviation(b.body), std::sqrt(3.0) / 100, 1e-12);
    EXPECT_EQ(GEI_GetSurfaceDeviation(nullptr), 1.0);
}

namespace {

// The box with every edge filleted to radius 0.5; null when OCCT fails.
TopoDS_Shape roundedBox(const TopoDS_Shape& box)
{
    BRepFilletAPI_MakeFillet fillet(box);
    for (TopExp_Explorer e(box, TopAbs_EDGE); e.More(); e.Next()) fillet.Add(0.5, TopoDS::Edge(e.Current()));
    fillet.Build();
    return fillet.IsDone() ? fillet.Shape() : TopoDS_Shape();
}

}  // namespace

// The quick sign of the volume: a closed body inside out, an open sheet and
// a body-less entity enclose none; a moved box and a filleted one do.
TEST_F(BodyMeasures, OnlyAClosedBodyTheRightWayOutEnclosesAVolume)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(2, 3, 4).Shape(), filleted = roundedBox(box);
    ASSERT_FALSE(filleted.IsNull());
    Solid moved(box), rounded(filleted), insideOut(box.Reversed());
    gp_Trsf t;
    t.SetTranslation(gp_Vec(-10, 4, 0));
    moved.body->data().trsf = t;
    TestEntity sheet(ENT_FREEFORM_SURFACE), empty(ENT_SOLID);
    giveBody(sheet, KERNEL_MakeBody(BRepBuilderAPI_MakeFace(gp_Pln(), 0, 2, 0, 3).Face()));
    // Two solids in one body count together, each face about the same
    // point: two boxes far from the origin enclose a volume; a small box
    // with a larger one inside out encloses less than none.
    auto twoSolids = [](const TopoDS_Shape& first, const TopoDS_Shape& second) {
        TopoDS_Compound both;
        BRep_Builder builder;
        builder.MakeCompound(both);
        builder.Add(both, first);
        builder.Add(both, second);
        return both;
    };
    Solid farPair(twoSolids(BRepPrimAPI_MakeBox(gp_Pnt(100, 0, 0), 1, 1, 1).Shape(),
                            BRepPrimAPI_MakeBox(gp_Pnt(0, 200, 50), 2, 1, 1).Shape()));
    Solid netInsideOut(twoSolids(BRepPrimAPI_MakeBox(gp_Pnt(10, 0, 0), 1, 1, 1).Shape(),
                                 BRepPrimAPI_MakeBox(gp_Pnt(-10, 0, 0), 2, 2, 2).Shape().Reversed()));
    const std::pair<const char*, const EntData*> encloses[] = {
        {"moved box", &moved.entity}, {"filleted box", &rounded.entity}, {"two far boxes", &farPair.entity}};
    for (const auto& [what, entity] : encloses) EXPECT_EQ(GEI_EnclosesVolume(entity), 1) << what;
    const std::pair<const char*, const EntData*> enclosesNone[] = {{"box inside out", &insideOut.entity},
                                                                   {"open sheet", &sheet},
                                                                   {"no body", &empty},
                                                                   {"larger box inside out", &netInsideOut.entity}};
    for (const auto& [what, entity] : enclosesNone) EXPECT_EQ(GEI_EnclosesVolume(entity), 0) << what;
}

// The bounding box holds the exact one; on a moved box they are the same,
// on a filleted one the bounding box is no more than the fillet radius off.
TEST_F(BodyMeasures, TheBoundingExtentsHoldTheExactOnesAndMoveWithTheBody)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(2, 3, 4).Shape(), filleted = roundedBox(box);
    ASSERT_FALSE(filleted.IsNull());
    Solid moved(box), rounded(filleted);
    gp_Trsf t;
    t.SetTranslation(gp_Vec(-10, 4, 0));
    moved.body->data().trsf = t;
    for (Solid* s : {&moved, &rounded}) {
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12), exactLo = lo, exactHi = hi;
        GEI_GetBoundingExtents(&s->entity, &lo, &hi);
        GEI_GetExtents(&s->entity, 0, &exactLo, &exactHi);
        const double off = s == &moved ? 1e-9 : 0.5;
        const double low[3] = {lo.x, lo.y, lo.z}, high[3] = {hi.x, hi.y, hi.z};
        const double exactLow[3] = {exactLo.x, exactLo.y, exactLo.z}, exactHigh[3] = {exactHi.x, exactHi.y, exactHi.z};
        for (int i = 0; i < 3; ++i) {
            EXPECT_LE(low[i], exactLow[i] + 1e-9) << i;
            EXPECT_GE(high[i], exactHigh[i] - 1e-9) << i;
            EXPECT_GE(low[i], exactLow[i] - off) << i;
            EXPECT_LE(high[i], exactHigh[i] + off) << i;
        }
    }
    // An entity without a body leaves them as they are.
    TestEntity none(ENT_SOLID);
    Pt3D lo(1, 2, 3), hi(4, 5, 6);
    GEI_GetBoundingExtents(&none, &lo, &hi);
    EXPECT_TRUE(near(lo, Pt3D(1, 2, 3), 0) && near(hi, Pt3D(4, 5, 6), 0));
}

TEST_F(BodyMeasures, CountsOfTopologyItems)
{
    Solid box(BRepPrimAPI_MakeBox(1, 2, 3).Shape());
    Solid cylinder(BRepPrimAPI_MakeCylinder(1, 2).Shape());
    TopoDS_Wire wire = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)),
                                               BRepBuilderAPI_MakeEdge(gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0)))
                           .Wire();
    TestEntity curve(ENT_KERNEL_CURVE);
    giveBody(curve, KERNEL_MakeBody(wire));
    struct Row {
        EntData* entity;
        short kind;
        long count;
    } rows[] = {
        {&box.entity, 0, 0},  {&box.entity, 1, 1},  {&box.entity, 2, 1},  {&box.entity, 3, 6},
        {&box.entity, 4, 6},  {&box.entity, 5, 0},  {&box.entity, 6, 12}, {&box.entity, 7, 24},
        {&box.entity, 8, 8},  {&box.entity, 9, 0},  {&box.entity, 11, 0}, {&box.entity, 12, 0},
        // The cylinder's seam is used twice by its side face.
        {&cylinder.entity, 6, 3}, {&cylinder.entity, 7, 6}, {&cylinder.entity, 8, 2},
        {&curve, 1, 1}, {&curve, 4, 0}, {&curve, 5, 1}, {&curve, 6, 2}, {&curve, 7, 2}, {&curve, 8, 3},
    };
    for (const Row& r : rows)
        EXPECT_EQ(GEI_CountItems(r.entity, r.kind), r.count) << "kind " << r.kind;
    TestEntity none(ENT_SOLID);
    EXPECT_EQ(GEI_CountItems(&none, 4), 0);
    long faces = -1, edges = -1;
    EXPECT_EQ(GEI_GetFaceEdgeQty(&box.entity, &faces, &edges), 1);
    EXPECT_EQ(faces, 6);
    EXPECT_EQ(edges, 12);
    EXPECT_EQ(GEI_GetFaceEdgeQty(&none, &faces, &edges), 0);
}

TEST_F(BodyMeasures, ParameterBoxAndFaceCopy)
{
    TopoDS_Face rect = BRepBuilderAPI_MakeFace(gp_Pln(), 1, 4, -2, 3).Face();
    Solid box(BRepPrimAPI_MakeBox(1, 2, 3).Shape());
    TestEntity surface(ENT_FREEFORM_SURFACE);
    giveBody(surface, KERNEL_MakeBody(rect));
    long id = faceIds(GEI_GetEntity(&surface)).front();
    double u0, u1, v0, v1;
    ASSERT_EQ(GEI_GetMinMaxUV(&surface, id, &u0, &u1, &v0, &v1), 1);
    EXPECT_NEAR(u0, 1, 1e-12);
    EXPECT_NEAR(u1, 4, 1e-12);
    EXPECT_NEAR(v0, -2, 1e-12);
    EXPECT_NEAR(v1, 3, 1e-12);
    EXPECT_EQ(GEI_GetMinMaxUV(&surface, id + 1000, &u0, &u1, &v0, &v1), 0);
    EXPECT_EQ(GEI_GetMinMaxUV(&surface, id, nullptr, &u1, &v0, &v1), 0);

    // The third face of the box as a double-sided sheet with its id.
    std::vector<long> ids = faceIds(box.body);
    TestEntity target(ENT_FREEFORM_SURFACE);
    ASSERT_EQ(GEI_CopyFace(&box.entity, ids[2], &target), 1);
    BODY* sheet = KERNEL_EntityBody(&target);
    ASSERT_NE(sheet, nullptr);
    std::vector<FACE*> faces;
    api_get_faces(sheet, faces);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(GEI_GetId(faces[0]), ids[2]);
    EXPECT_TRUE(GEI_IsDoubleSided(faces[0]));
    double a = 0, b = 0;
    GEI_GetSurfaceArea(faces[0], &a);
    std::vector<FACE*> boxFaces;
    api_get_faces(box.body, boxFaces);
    GEI_GetSurfaceArea(boxFaces[2], &b);
    EXPECT_NEAR(a, b, 1e-12);
    // Id -1 takes the first face.
    TestEntity first(ENT_FREEFORM_SURFACE);
    ASSERT_EQ(GEI_CopyFace(&box.entity, -1, &first), 1);
    EXPECT_EQ(faceIds(GEI_GetEntity(&first)).front(), ids[0]);
    EXPECT_EQ(GEI_CopyFace(&box.entity, 999999, &first), 0);
}

TEST_F(BodyMeasures, PlanarPropertiesOfAClosedChainOfCurves)
{
    // A 3 x 2 rectangle of lines, measured on the face that covers it.
    installCurveReaders();
    installCurveMakers();
    const Pt3D corners[4] = {Pt3D(0, 0, 0), Pt3D(3, 0, 0), Pt3D(3, 2, 0), Pt3D(0, 2, 0)};
    std::vector<std::unique_ptr<CurveDouble>> sides;
    for (int i = 0; i < 4; i++) {
        sides.emplace_back(makeLine(corners[i], corners[(i + 1) % 4]));
        sides.back()->Regen();
    }
    // A closed polyline curve stands for the chain.
    std::unique_ptr<CurveDouble> outline(makeLine(corners[0], corners[1]));
    outline->points({corners[0], corners[1], corners[2], corners[3], corners[0]});
    outline->Regen();
    double record[13];
    Pt3D up(0, 0, 1);
    ASSERT_EQ(GEI_PlanarProperties(outline.get(), &up, record), 1);
    EXPECT_NEAR(record[0], 6.0, 1e-9);
    EXPECT_TRUE(near(Pt3D(record[1], record[2], record[3]), Pt3D(1.5, 1, 0), 1e-9));
    EXPECT_NEAR(record[12], 10.0, 1e-9);
    // An open curve covers nothing.
    EXPECT_EQ(GEI_PlanarProperties(sides[0].get(), &up, record), 0);
    KERNEL_CurveReaders() = KernelCurveReaders{};
    KERNEL_EntityMakers() = KernelEntityMakers{};
}
