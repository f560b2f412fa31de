// Stitched, filled, branched, lofted, blended and covered surfaces, the
// NURBS listing of a surface, and explosions into surfaces and sheets.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_SphericalSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

#include "base/math/nurbs_surface_record.h"
#include "kops2_support.h"

namespace {

// The surfaces the maker made during a test.
std::vector<KOps2Entity*>& madeSurfaces()
{
    static std::vector<KOps2Entity*> made;
    return made;
}

double sheetArea(const TopoDS_Shape& s)
{
    GProp_GProps props;
    BRepGProp::SurfaceProperties(s, props, 1e-9);
    return props.Mass();
}

double gapTo(BODY* body, const gp_Pnt& p)
{
    BRepExtrema_DistShapeShape d(KERNEL_Shape(body), BRepBuilderAPI_MakeVertex(p).Vertex());
    return d.IsDone() ? d.Value() : 1e9;
}

// Half of the sphere of radius 2 about the origin: the upper or the lower.
TopoDS_Face halfSphere(bool upper)
{
    Handle(Geom_SphericalSurface) sphere = new Geom_SphericalSurface(gp_Ax3(), 2);
    return upper ? BRepBuilderAPI_MakeFace(sphere, 0, 2 * M_PI, 0, M_PI / 2, 1e-7).Face()
                 : BRepBuilderAPI_MakeFace(sphere, 0, 2 * M_PI, -M_PI / 2, 0, 1e-7).Face();
}

// The edges of a shape bounding more than two faces.
int edgesOfMoreThanTwoFaces(const TopoDS_Shape& shape)
{
    TopTools_IndexedDataMapOfShapeListOfShape faces;
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, faces);
    int n = 0;
    for (int i = 1; i <= faces.Extent(); i++)
        n += faces(i).Extent() > 2;
    return n;
}

// The length of the edges of a shape that bound one face only.
double freeLength(const TopoDS_Shape& shape)
{
    TopTools_IndexedDataMapOfShapeListOfShape faces;
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, faces);
    double length = 0;
    for (int i = 1; i <= faces.Extent(); i++)
        if (faces(i).Extent() == 1) {
            GProp_GProps props;
            BRepGProp::LinearProperties(faces.FindKey(i), props);
            length += props.Mass();
        }
    return length;
}

} // namespace

class Surf2Surfaces : public KOps2Test {
  protected:
    void SetUp() override
    {
        KOps2Test::SetUp();
        madeSurfaces().clear();
        KERNEL_EntityMakers().newSurface = []() -> EntData* {
            auto* e = new KOps2Entity(ENT_FREEFORM_SURFACE);
            madeSurfaces().push_back(e);
            return e;
        };
    }
    void TearDown() override
    {
        for (KOps2Entity* e : madeSurfaces())
            delete e;
        madeSurfaces().clear();
        KOps2Test::TearDown();
    }
    static KernelSurfaceBlock& blockOf(KOps2Entity* e) { return e->record().block; }
    // The id of the edge of the entity's body nearest to the point.
    static long edgeNear(EntData* e, const gp_Pnt& p)
    {
        std::vector<EDGE*> edges;
        api_get_edges(KERNEL_EntityBody(e), edges);
        long best = -1;
        double bestGap = 1e9;
        for (EDGE* edge : edges) {
            BRepExtrema_DistShapeShape d(KERNEL_SubShape(edge), BRepBuilderAPI_MakeVertex(p).Vertex());
            if (d.IsDone() && d.Value() < bestGap)
                bestGap = d.Value(), best = GEI_GetId(edge);
        }
        return best;
    }
};

TEST_F(Surf2Surfaces, TwoHalfSpheresStitchIntoAClosedBody)
{
    KOps2Entity* upper = surface(halfSphere(true));
    KOps2Entity* lower = surface(halfSphere(false));
    KOps2Entity* result = empty(ENT_FREEFORM_SURFACE);
    EXPECT_EQ(GEI_StitchFaces(upper, lower, result), 2);
    ASSERT_NE(bodyOf(result), nullptr);
    EXPECT_EQ(GEI_ClosedBody(bodyOf(result), 0), 1);
    EXPECT_NEAR(std::abs(volumeOf(bodyOf(result))), 4.0 / 3 * M_PI * 8, 1e-2);
    // The sources stay as they were.
    EXPECT_EQ(GEI_ClosedBody(bodyOf(upper), 0), 0);

    // The list form with its own gaps; one half alone stays open.
    qozList both, one;
    both.Add(upper), both.Add(lower), one.Add(upper);
    KOps2Entity* joined = empty(ENT_FREEFORM_SURFACE);
    blockOf(joined).R1 = 0.01, blockOf(joined).R3 = 0.01, blockOf(joined).R4 = 1;
    EXPECT_EQ(GEI_StitchFaceList(&both, joined), 2);
    EXPECT_EQ(GEI_ClosedBody(bodyOf(joined), 0), 1);
    KOps2Entity* open = empty(ENT_FREEFORM_SURFACE);
    blockOf(open).R1 = 0.01;
    EXPECT_EQ(GEI_StitchFaceList(&one, open), 1);
    ASSERT_NE(KERNEL_EntityBody(open), nullptr);
    EXPECT_TRUE(GEI_IsDoubleSided(KERNEL_EntityBody(open)) ||
                GEI_IsDoubleSided(KERNEL_EntityBody(open)->data().faceHandles.front().get()));
    EXPECT_EQ(alerts(), 0);
}

TEST_F(Surf2Surfaces, AStitchThatFailsTheCheckIsAFailureAndTheSurfaceKeepsItsBody)
{
    // A face bounded by a wire that crosses itself: the healed body fails
    // the check.
    BRepBuilderAPI_MakePolygon bowtie(gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0), gp_Pnt(0, 3, 0), gp_Pnt(4, 3, 0),
                                      Standard_True);
    KOps2Entity* bad = surface(BRepBuilderAPI_MakeFace(gp_Pln(), bowtie.Wire()).Face());
    ASSERT_EQ(GEI_CheckEntity(bodyOf(bad)), 0);
    qozList list;
    list.Add(bad);
    KOps2Entity* result = surface(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    BODY* before = bodyOf(result);
    blockOf(result).R1 = 0.001;
    EXPECT_EQ(GEI_StitchFaceList(&list, result), 0);
    EXPECT_EQ(bodyOf(result), before);
}

TEST_F(Surf2Surfaces, AReversedSourceIsReversedBeforeTheStitch)
{
    KOps2Entity* upper = surface(halfSphere(true));
    TopoDS_Face flipped = halfSphere(false);
    flipped.Reverse();
    KOps2Entity* lower = surface(flipped);
    blockOf(lower).reversed = 1;
    KOps2Entity* result = empty(ENT_FREEFORM_SURFACE);
    EXPECT_EQ(GEI_StitchFaces(upper, lower, result), 2);
    EXPECT_GT(volumeOf(bodyOf(result)), 0) << "outward faces";
}

TEST_F(Surf2Surfaces, FillThroughTheCentreClosesTheRingOfEdges)
{
    KOps2Entity* box = solid(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    const long ids[4] = {edgeNear(box, gp_Pnt(5, 0, 10)), edgeNear(box, gp_Pnt(10, 5, 10)),
                         edgeNear(box, gp_Pnt(5, 10, 10)), edgeNear(box, gp_Pnt(0, 5, 10))};
    qozList parents;
    for (int i = 0; i < 4; i++)
        parents.Add(box);
    KOps2Entity* fill = empty(ENT_FREEFORM_SURFACE);
    const Pt3D centre(5, 5, 12);
    fill->AssignPts(&centre, 1);
    KernelSurfaceBlock& b = blockOf(fill);
    b.I2 = ids[0], b.I1 = ids[1], b.R3 = ids[2], b.R4 = ids[3];
    ASSERT_EQ(GEI_SurfaceFill(fill, parents), 1);
    EXPECT_LT(gapTo(bodyOf(fill), gp_Pnt(5, 5, 12)), 1e-3);
    for (const gp_Pnt& p : {gp_Pnt(2, 0, 10), gp_Pnt(10, 7, 10), gp_Pnt(1, 10, 10), gp_Pnt(0, 9, 10)})
        EXPECT_LT(gapTo(bodyOf(fill), p), 1e-4);
    EXPECT_EQ(alerts(), 0);
    // No edge found for any parent: reported once.
    KOps2Entity* none = empty(ENT_FREEFORM_SURFACE);
    none->AssignPts(&centre, 1);
    blockOf(none).I2 = blockOf(none).I1 = 99999;
    EXPECT_EQ(GEI_SurfaceFill(none, parents), 0);
    EXPECT_EQ(alerts(), 1);
}

TEST_F(Surf2Surfaces, BranchedSkinThroughTheMainChainAndEachBranch)
{
    auto circle = [&](double x, double z, double r) {
        return curve(makeCircle(Pt3D(x, 0, z), Pt3D(0, 0, 1), Pt3D(1, 0, 0), r, 0, 360));
    };
    EntData* sections[4] = {circle(0, 0, 4), circle(0, 3, 4), circle(-2, 6, 1), circle(2, 6, 1)};
    qozList curves;
    for (EntData* c : sections)
        curves.Add(c);
    struct Case {
        const char* name;
        short mainCount, branches;
        double counts[2];
        short result;
        int alerts;
    };
    const Case cases[] = {
        {"two branches", 2, 2, {1, 1}, 1, 0},
        {"no main section", 0, 2, {1, 1}, 0, 0},
        {"too many main sections", 201, 2, {1, 1}, 0, 0},
        {"one branch", 2, 1, {2, 0}, 0, 1},
        {"more sections than curves", 2, 2, {1, 2}, 0, 1},
        {"an empty branch", 2, 2, {2, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        alerts() = 0;
        KOps2Entity* skin = empty(ENT_FREEFORM_SURFACE);
        KernelSurfaceBlock& b = blockOf(skin);
        b.S1 = c.mainCount, b.S2 = c.branches, b.R1 = c.counts[0], b.R2 = c.counts[1];
        EXPECT_EQ(GEI_BranchedSurface(&curves, skin), c.result) << c.name;
        EXPECT_EQ(alerts(), c.alerts) << c.name;
        if (c.result != 1) continue;
        const TopoDS_Shape sheet = KERNEL_Shape(bodyOf(skin));
        EXPECT_EQ(edgesOfMoreThanTwoFaces(sheet), 0) << c.name;
        EXPECT_TRUE(BRepCheck_Analyzer(sheet).IsValid()) << c.name;
        for (const gp_Pnt& p : {gp_Pnt(4, 0, 0), gp_Pnt(0, -4, 3), gp_Pnt(-3, 0, 6), gp_Pnt(2, 1, 6)})
            EXPECT_LT(gapTo(bodyOf(skin), p), 1e-6) << c.name;
        // The sheet is open only at the bottom circle and the two branch
        // ends: no piece of the cut section is left free or skinned twice.
        EXPECT_NEAR(freeLength(sheet), 8 * M_PI + 2 * 2 * M_PI, 1e-6) << c.name;
    }
}

// Three branches, and a main chain of one section only: the last main
// section is cut into three pieces, each skinned to its branch; the sheet
// is open at the bottom (or the cut section) and at the branch ends only.
TEST_F(Surf2Surfaces, BranchedSkinOfThreeBranchesAroundTheMainSection)
{
    auto circle = [&](double x, double y, double z, double r) {
        return curve(makeCircle(Pt3D(x, y, z), Pt3D(0, 0, 1), Pt3D(1, 0, 0), r, 0, 360));
    };
    std::vector<EntData*> branches;
    for (double degrees : {90.0, 210.0, 330.0}) {
        const double a = degrees * M_PI / 180;
        branches.push_back(circle(2.2 * std::cos(a), 2.2 * std::sin(a), 6, 1));
    }
    struct Case {
        const char* name;
        short mainCount;
        double free;  // the length of the sheet's open edges
    };
    const Case cases[] = {
        {"a main chain of two", 2, 8 * M_PI + 3 * 2 * M_PI},
        // Open at the cut section itself.
        {"a main section alone", 1, 8 * M_PI + 3 * 2 * M_PI},
    };
    for (const Case& c : cases) {
        qozList curves;
        if (c.mainCount == 2)
            curves.Add(circle(0, 0, 0, 4));
        curves.Add(circle(0, 0, 3, 4));
        for (EntData* b : branches)
            curves.Add(b);
        KOps2Entity* skin = empty(ENT_FREEFORM_SURFACE);
        KernelSurfaceBlock& b = blockOf(skin);
        b.S1 = c.mainCount, b.S2 = 3, b.R1 = b.R2 = b.R3 = 1;
        ASSERT_EQ(GEI_BranchedSurface(&curves, skin), 1) << c.name;
        const TopoDS_Shape sheet = KERNEL_Shape(bodyOf(skin));
        EXPECT_EQ(edgesOfMoreThanTwoFaces(sheet), 0) << c.name;
        EXPECT_TRUE(BRepCheck_Analyzer(sheet).IsValid()) << c.name;
        EXPECT_NEAR(freeLength(sheet), c.free, 1e-6) << c.name;
        EXPECT_EQ(alerts(), 0) << c.name;
    }
}

// Branches that rise from the halves of a square section by translation:
// every face is a parallelogram, so the sheet's area is exact.
TEST_F(Surf2Surfaces, BranchedSkinOfTranslatedHalvesHasTheAreaOfItsParallelograms)
{
    KERNEL_CurveReaders().polygonOutline = [](EntData* e, std::vector<Pt3D>& outline) {
        outline.clear();
        for (long i = 0; i < e->GetNumDefPts(); i++)
            outline.push_back(e->GetPts(i));
        return !outline.empty();
    };
    auto polygon = [&](const std::vector<Pt3D>& corners) {
        auto* p = new CurveDouble(ENT_POLYGON);
        p->regenerates = false;
        p->points(corners);
        return curve(p);
    };
    auto square = [&](double z) { return polygon({{-2, -2, z}, {2, -2, z}, {2, 2, z}, {-2, 2, z}}); };
    // The half of the square on the side `side` (-1 or 1) closed through its
    // centre, moved out by `shift` and up to z = 6.
    auto half = [&](double side, double shift) {
        const double x = side * 2, s = side * shift;
        return polygon({{s, -2, 6}, {x + s, -2, 6}, {x + s, 2, 6}, {s, 2, 6}, {s, 0, 6}});
    };
    struct Case {
        const char* name;
        double shift; // how far each branch leans out over the 3 it rises
        double area;
    };
    const Case cases[] = {
        // The main chain's four walls are 4 x 3. A branch leaning by
        // (s, 0, 3): its faces over the edges along x keep 2 x 3, those over
        // the side and the two spokes (4 and 2 + 2 long) are 4 x sqrt(9 + s^2).
        {"leaning by one", 1, 48 + 2 * (12 + 8 * std::sqrt(10.0))},
        {"leaning by two", 2, 48 + 2 * (12 + 8 * std::sqrt(13.0))},
    };
    for (const Case& c : cases) {
        qozList curves;
        curves.Add(square(0)), curves.Add(square(3)), curves.Add(half(-1, c.shift)),
            curves.Add(half(1, c.shift));
        KOps2Entity* skin = empty(ENT_FREEFORM_SURFACE);
        KernelSurfaceBlock& b = blockOf(skin);
        b.S1 = 2, b.S2 = 2, b.R1 = 1, b.R2 = 1;
        ASSERT_EQ(GEI_BranchedSurface(&curves, skin), 1) << c.name;
        const TopoDS_Shape sheet = KERNEL_Shape(bodyOf(skin));
        EXPECT_EQ(edgesOfMoreThanTwoFaces(sheet), 0) << c.name;
        EXPECT_TRUE(BRepCheck_Analyzer(sheet).IsValid()) << c.name;
        EXPECT_NEAR(sheetArea(sheet), c.area, 1e-6 * c.area) << c.name;
        EXPECT_EQ(alerts(), 0) << c.name;
    }
}

TEST_F(Surf2Surfaces, LoftThroughCurvesAndBlendTangentToTwoSheets)
{
    // Two lines: a smooth skin through them is the flat strip between.
    EntData* a = curve(makeLine(Pt3D(0, 0, 0), Pt3D(4, 0, 0)));
    EntData* b = curve(makeLine(Pt3D(0, 3, 0), Pt3D(4, 3, 0)));
    qozList lines;
    lines.Add(a), lines.Add(b);
    KOps2Entity* strip = empty(ENT_FREEFORM_SURFACE);
    blockOf(strip).S1 = blockOf(strip).S2 = 1;
    ASSERT_EQ(GEI_LoftedSkin(&lines, strip), 1);
    EXPECT_NEAR(sheetArea(KERNEL_Shape(bodyOf(strip))), 12, 1e-6);
    // Three lines on z = y^2: a smooth skin through all three.
    EntData* c = curve(makeLine(Pt3D(0, -2, 4), Pt3D(4, -2, 4)));
    EntData* d = curve(makeLine(Pt3D(0, 0, 0), Pt3D(4, 0, 0)));
    EntData* e = curve(makeLine(Pt3D(0, 2, 4), Pt3D(4, 2, 4)));
    qozList three;
    three.Add(c), three.Add(d), three.Add(e);
    KOps2Entity* trough = empty(ENT_FREEFORM_SURFACE);
    ASSERT_EQ(GEI_LoftedSkin(&three, trough), 1);
    for (const gp_Pnt& p : {gp_Pnt(1, -2, 4), gp_Pnt(2, 0, 0), gp_Pnt(3, 2, 4)})
        EXPECT_LT(gapTo(bodyOf(trough), p), 1e-6);
    EXPECT_GT(gapTo(bodyOf(trough), gp_Pnt(2, 1, 2)), 0.2) << "curved, not ruled";
    // One section only: reported once.
    qozList single;
    single.Add(a);
    KOps2Entity* lonely = empty(ENT_FREEFORM_SURFACE);
    EXPECT_EQ(GEI_LoftedSkin(&single, lonely), 0);
    EXPECT_EQ(alerts(), 1);

    // Two horizontal sheets a step apart: the blend between their facing
    // edges leaves each tangent to its sheet.
    KOps2Entity* low = surface(BRepBuilderAPI_MakeFace(gp_Pln(), -4, 0, 0, 4).Face());
    KOps2Entity* high =
        surface(BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 2), gp_Dir(0, 0, 1)), 3, 7, 0, 4).Face());
    KOps2Entity* blend = empty(ENT_FREEFORM_SURFACE);
    KernelSurfaceBlock& k = blockOf(blend);
    k.R3 = edgeNear(low, gp_Pnt(0, 2, 0)), k.R4 = edgeNear(high, gp_Pnt(3, 2, 2));
    ASSERT_EQ(GEI_EdgeBlend(low, high, blend), 1);
    BODY* body = bodyOf(blend);
    EXPECT_LT(gapTo(body, gp_Pnt(0, 2, 0)), 1e-4);
    EXPECT_LT(gapTo(body, gp_Pnt(3, 2, 2)), 1e-4);
    // Tangent to the low sheet at its edge: the blend's normal there is
    // the sheet's (up to its sense).
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    ASSERT_FALSE(faces.empty());
    TestEntity probe(ENT_FREEFORM_SURFACE);
    GEI_SetEntity(&probe, body);
    // Tangent to each sheet along its edge, and not flat in between.
    for (const Pt3D& at : {Pt3D(0, 2, 0), Pt3D(0, 0.5, 0), Pt3D(3, 2, 2), Pt3D(3, 3.5, 2)}) {
        Pt3D nearest, du, dv;
        GEI_SurfaceDerivatives(&probe, at, &nearest, &du, &dv);
        const Pt3D n(du.y * dv.z - du.z * dv.y, du.z * dv.x - du.x * dv.z, du.x * dv.y - du.y * dv.x);
        EXPECT_LT(std::hypot(n.x, n.y) / n.length(), 1e-3) << at.x << " " << at.y;
    }
    Pt3D nearest, du, dv;
    GEI_SurfaceDerivatives(&probe, Pt3D(1.5, 2, 1), &nearest, &du, &dv);
    const Pt3D n(du.y * dv.z - du.z * dv.y, du.z * dv.x - du.x * dv.z, du.x * dv.y - du.y * dv.x);
    EXPECT_GT(std::hypot(n.x, n.y) / n.length(), 0.3) << "the blend climbs between the sheets";
    GEI_SetEntity(&probe, nullptr);

    // Equal end factors keep the blend's middle halfway between the edges;
    // a heavier first factor pushes it on.
    EXPECT_LT(gapTo(body, gp_Pnt(1.5, 2, 1)), 1e-6);
    KOps2Entity* weighted = empty(ENT_FREEFORM_SURFACE);
    blockOf(weighted) = k;
    blockOf(weighted).R1 = 3, blockOf(weighted).R2 = 1;
    ASSERT_EQ(GEI_EdgeBlend(low, high, weighted), 1);
    EXPECT_GT(gapTo(bodyOf(weighted), gp_Pnt(1.5, 2, 1)), 0.1);
    EXPECT_LT(gapTo(bodyOf(weighted), gp_Pnt(0, 2, 0)), 1e-4);

    // An edge blend with a solid parent whose face id names no face finds
    // no edge.
    KOps2Entity* box = solid(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    KOps2Entity* none = empty(ENT_FREEFORM_SURFACE);
    blockOf(none).R3 = edgeNear(box, gp_Pnt(0.5, 0, 0)), blockOf(none).R5 = 99999;
    blockOf(none).R4 = k.R4;
    alerts() = 0;
    EXPECT_EQ(GEI_EdgeBlend(box, high, none), 0);
    EXPECT_EQ(alerts(), 0);
}

TEST_F(Surf2Surfaces, ExplodingACubeGivesSixControlNetSurfacesInTheFaceColours)
{
    KOps2Entity* cube = solid(BRepPrimAPI_MakeBox(2, 2, 2).Shape());
    cube->m_flags.layerId = 3;
    std::vector<FACE*> faces;
    api_get_faces(bodyOf(cube), faces);
    ASSERT_EQ(faces.size(), 6u);
    for (size_t i = 0; i < faces.size(); i++)
        GEI_SetACISColor(RGB8{static_cast<unsigned char>(40 * i), 7, static_cast<unsigned char>(200 - i)}, faces[i]);
    ASSERT_EQ(GEI_ExplodeSolid(cube, 0), 1);
    ASSERT_EQ(madeSurfaces().size(), 6u);
    for (size_t i = 0; i < 6; i++) {
        KOps2Entity* s = madeSurfaces()[i];
        EXPECT_EQ(s->m_flags.IsSubType(FLAG_Stored), 225);
        EXPECT_EQ(blockOf(s).I2, static_cast<int32_t>(i));
        const RGB8 colour = s->m_flags.pen.GetRGB();
        EXPECT_EQ(colour.red, 40 * i);
        EXPECT_EQ(colour.blue, 200 - i);
        EXPECT_EQ(s->LayerId(), 3);
        EXPECT_EQ(s->m_flags.IsSelected(FLAG_Stored), 1);
        std::vector<FACE*> own;
        api_get_faces(bodyOf(s), own);
        ASSERT_EQ(own.size(), 1u);
        EXPECT_NEAR(sheetArea(KERNEL_SubShape(own[0])), 4, 1e-9);
        EXPECT_EQ(GEI_GetId(own[0]), GEI_GetId(faces[i]));
    }
    // The cube keeps its body and faces.
    EXPECT_EQ(bodyOf(cube)->data().faces.Extent(), 6);
}

TEST_F(Surf2Surfaces, ExplodedSurfacesAreRecordedForUndoAndShownLikeTheirSolid)
{
    static int undoRecords = 0, methodOne = 0;
    undoRecords = methodOne = 0;
    ENT_Hooks().undoRemoveEnt = [](EntData*, UndoFlagType) { undoRecords++; };
    KERNEL_EntityUpcalls().setDisplayMethod = [](EntData*, short method) { methodOne += method == 1; };
    KOps2Entity* shown = solid(BRepPrimAPI_MakeBox(2, 2, 2).Shape());
    shown->m_flags.SetSubType(31);
    EXPECT_EQ(GEI_ExplodeSolid(shown, 0), 1);
    ENT_Hooks().undoRemoveEnt = nullptr;
    KERNEL_EntityUpcalls().setDisplayMethod = nullptr;
    EXPECT_EQ(undoRecords, 6);
    EXPECT_EQ(methodOne, 6);
    // Nothing to explode.
    KOps2Entity* nothing = empty(ENT_SOLID);
    EXPECT_EQ(GEI_ExplodeSolid(nothing, 0), 0);
}

TEST_F(Surf2Surfaces, ExplodingIntoSheets)
{
    KOps2Entity* torus = solid(BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(1, 1, 0), gp_Dir(0, 0, 1)), 5, 1).Shape());
    torus->m_flags.SetSubType(150);
    std::vector<BODY*> sheets;
    ASSERT_EQ(GEI_ExplodeFaces(torus, sheets), 1);
    ASSERT_EQ(sheets.size(), 2u);
    std::set<long> ids;
    double area = 0;
    for (BODY* sheet : sheets) {
        std::unique_ptr<BODY> owned(sheet);
        std::vector<FACE*> faces;
        api_get_faces(sheet, faces);
        ASSERT_EQ(faces.size(), 1u);
        TopoDS_Face f = TopoDS::Face(KERNEL_SubShape(faces[0]));
        EXPECT_EQ(BRepAdaptor_Surface(f).GetType(), GeomAbs_BSplineSurface);
        area += sheetArea(f);
        ids.insert(GEI_GetId(faces[0]));
        EXPECT_TRUE(GEI_IsDoubleSided(faces[0]));
    }
    EXPECT_NEAR(area, 4 * M_PI * M_PI * 5 * 1, 1e-3);
    EXPECT_EQ(ids.size(), 2u);

    KOps2Entity* box = solid(BRepPrimAPI_MakeBox(1, 2, 3).Shape());
    std::vector<BODY*> boxSheets;
    ASSERT_EQ(GEI_ExplodeFaces(box, boxSheets), 1);
    EXPECT_EQ(boxSheets.size(), 6u);
    for (BODY* b : boxSheets)
        delete b;
}

TEST_F(Surf2Surfaces, NurbsListingOfASurface)
{
    // A bicubic-by-quadratic net of 4 x 3 points.
    TColgp_Array2OfPnt poles(1, 4, 1, 3);
    for (int i = 1; i <= 4; i++)
        for (int j = 1; j <= 3; j++)
            poles(i, j) = gp_Pnt(i, j, 0.1 * i * j);
    TColStd_Array1OfReal uKnots(1, 2), vKnots(1, 2);
    uKnots(1) = 0, uKnots(2) = 1, vKnots(1) = 0, vKnots(2) = 1;
    TColStd_Array1OfInteger uMults(1, 2), vMults(1, 2);
    uMults.Init(4), vMults.Init(3);
    Handle(Geom_BSplineSurface) spline = new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, 3, 2);
    KOps2Entity* net = surface(BRepBuilderAPI_MakeFace(spline, 1e-7).Face());
    char path[] = "/tmp/surf2_listing_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    NurbSurfClass record;
    ASSERT_EQ(GEI_SurfToArray(net, &record, path), 1);
    EXPECT_EQ(record.uDegree, 3);
    EXPECT_EQ(record.vDegree, 2);
    EXPECT_EQ(record.uCount, 4);
    EXPECT_EQ(record.vCount, 3);
    EXPECT_EQ(record.uRational, 0);
    std::ifstream in(path);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line))
        lines.push_back(line);
    std::remove(path);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "u degree 3 rational  0 ");
    EXPECT_EQ(lines[1], "num u knots 8    ");
    int weights = 0;
    for (const std::string& l : lines)
        if (l.rfind("weights ", 0) == 0) {
            EXPECT_EQ(l, "weights " + std::to_string(weights) + "   1.000000 ");
            weights++;
        }
    EXPECT_EQ(weights, 12);

    // A planar face is converted first; both outputs null give 0.
    KOps2Entity* plane = surface(BRepBuilderAPI_MakeFace(gp_Pln(), 0, 4, 0, 2).Face());
    NurbSurfClass flat;
    EXPECT_EQ(GEI_SurfToArray(plane, &flat, nullptr), 1);
    EXPECT_EQ(flat.uCount * flat.vCount, 4);
    EXPECT_EQ(GEI_SurfToArray(plane, nullptr, nullptr), 0);
}

TEST_F(Surf2Surfaces, CoverALoopOfTheBodyOnItsFirstFace)
{
    KOps2Entity* sheet = surface(BRepBuilderAPI_MakeFace(gp_Pln(), 0, 4, 0, 2).Face());
    KOps2Entity* cover = empty(ENT_FREEFORM_SURFACE);
    ASSERT_EQ(GEI_CoverEdgeList(sheet, cover), 1);
    EXPECT_NEAR(sheetArea(KERNEL_Shape(bodyOf(cover))), 8, 1e-9);
    KOps2Entity* nothing = empty(ENT_FREEFORM_SURFACE);
    EXPECT_EQ(GEI_CoverEdgeList(nothing, cover), 0);
}
