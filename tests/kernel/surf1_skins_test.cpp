// Skins, nets and lofted nets of free-form surfaces.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Bnd_Box.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <cmath>

#include "base/globals.h"
#include "shipped_strings.h"
#include "surf1_support.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The exact parabola of z = x^2 + y^2 over y from -1 to 1 at x = c (or, with
// `alongX`, over x at y = c): a quadratic Bezier.
Handle(Geom_Curve) paraboloidLine(double c, bool alongX)
{
    TColgp_Array1OfPnt poles(1, 3);
    auto at = [&](double a, double z) { return alongX ? gp_Pnt(a, c, z) : gp_Pnt(c, a, z); };
    poles(1) = at(-1, c * c + 1), poles(2) = at(0, c * c - 1), poles(3) = at(1, c * c + 1);
    TColStd_Array1OfReal knots(1, 2);
    TColStd_Array1OfInteger mults(1, 2);
    knots(1) = 0, knots(2) = 1, mults(1) = mults(2) = 3;
    return new Geom_BSplineCurve(poles, knots, mults, 2);
}

} // namespace

class Surf1Skins : public Surf1Test {
  protected:
    // A circle of radius r about the z axis at height z.
    EntData* ring(double z, double r = 2.0)
    {
        return curve(makeCircle(Pt3D(0, 0, z), Pt3D(0, 0, 1), Pt3D(1, 0, 0), r, 0, 360));
    }
};

TEST_F(Surf1Skins, APlainSkinMeetsBothCircles)
{
    EntData *a = ring(0), *b = ring(3, 1.5);
    auto* s = empty(ENT_FREEFORM_SURFACE);
    ASSERT_EQ(GEI_SkinSurface(&list({a, b}), nullptr, s, 1), 1);
    EXPECT_LT(curveGap(s, a), 1e-6);
    EXPECT_LT(curveGap(s, b), 1e-6);
    EXPECT_TRUE(GEI_IsDoubleSided(bodyOf(s)));
    EXPECT_EQ(alerts(), 0);
    // The skin-options form of an open skin builds too.
    auto* options = empty(ENT_FREEFORM_SURFACE);
    options->record().block.I1 = 1;
    ASSERT_EQ(GEI_SkinSurface(&list({a, b}), nullptr, options, 1), 1);
    EXPECT_LT(curveGap(options, b), 1e-6);
}

// With section normals (the skin-options form) the skin leaves the first
// circle and reaches the second along their normals: upright at both ends,
// where the plain skin from radius 2 to radius 1 over 3 leans by atan(1/3).
TEST_F(Surf1Skins, SectionNormalsStandTheSkinUprightOnItsEndSections)
{
    EntData *a = ring(0, 2), *b = ring(3, 1);
    struct Case {
        const char* name;
        int optionsForm;
        double lean;  // sine of the skin's lean off z at the end circles
    };
    const Case cases[] = {
        {"plain", 0, std::sin(std::atan(1.0 / 3))},
        {"with section normals", 1, 0},
    };
    for (const Case& c : cases) {
        auto* s = empty(ENT_FREEFORM_SURFACE);
        s->record().block.I1 = c.optionsForm;
        ASSERT_EQ(GEI_SkinSurface(&list({a, b}), nullptr, s, 1), 1) << c.name;
        EXPECT_LT(curveGap(s, a), 1e-6) << c.name;
        EXPECT_LT(curveGap(s, b), 1e-6) << c.name;
        std::vector<FACE*> faces = facesOf(s);
        ASSERT_EQ(faces.size(), 1u) << c.name;
        const TopoDS_Face face = TopoDS::Face(KERNEL_SubShape(faces[0]));
        for (const gp_Pnt& p : {gp_Pnt(2, 0, 0), gp_Pnt(0, -2, 0), gp_Pnt(0, 1, 3), gp_Pnt(-1, 0, 3)}) {
            GeomAPI_ProjectPointOnSurf on(p, BRep_Tool::Surface(face));
            ASSERT_GT(on.NbPoints(), 0) << c.name;
            double u, v;
            on.LowerDistanceParameters(u, v);
            BRepAdaptor_Surface surface(face);
            gp_Pnt at;
            gp_Vec du, dv;
            surface.D1(u, v, at, du, dv);
            const gp_Vec n = du.Crossed(dv).Normalized();
            EXPECT_NEAR(std::abs(n.Z()), c.lean, 1e-6) << c.name;
        }
    }
}

// End drafts: stored with 360 added, in force when both exceed 180 in
// magnitude. Just above the first circle (at height h) the skin lies at
// radius 2 + h tan(start), just below the second at 2 + h tan(-end).
TEST_F(Surf1Skins, EndDraftsLeaveAndReachTheCirclesAtTheirAngles)
{
    struct Case {
        const char* name;
        double R5, R6;
        double start, end; // degrees
    } cases[] = {
        {"370 and 350", 370, 350, 10, -10},
        {"negative stored values", -350, 350, 10, -10},
        {"180 is no draft", 180, 350, 0, 0},
        {"-180 is no draft", 370, -180, 0, 0},
    };
    const double h = 1e-3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntData *a = ring(0), *b = ring(3);
        auto* s = empty(ENT_FREEFORM_SURFACE);
        s->record().block.R5 = c.R5, s->record().block.R6 = c.R6;
        s->record().block.axisX = Pt3D(0, 0, 0); // zero magnitudes stand for 1.0
        ASSERT_EQ(GEI_SkinSurface(&list({a, b}), nullptr, s, 1), 1);
        EXPECT_LT(curveGap(s, a), 1e-6);
        EXPECT_LT(curveGap(s, b), 1e-6);
        for (double angle : {0.0, 1.0, 2.5, 4.0}) {
            const double ca = std::cos(angle), sa = std::sin(angle);
            const double r0 = 2 + h * std::tan(c.start * kPi / 180), r1 = 2 - h * std::tan(c.end * kPi / 180);
            EXPECT_LT(distanceTo(s, gp_Pnt(r0 * ca, r0 * sa, h)), 2e-5);
            EXPECT_LT(distanceTo(s, gp_Pnt(r1 * ca, r1 * sa, 3 - h)), 2e-5);
            if (c.start != 0) {
                // The other sign would be plainly off.
                const double wrong = 2 - h * std::tan(c.start * kPi / 180);
                EXPECT_GT(distanceTo(s, gp_Pnt(wrong * ca, wrong * sa, h)), 1e-4);
            }
        }
    }
}

// The draft form hands over the first 200 sections; the plain form all.
TEST_F(Surf1Skins, TheDraftFormTakesTheFirstTwoHundredSections)
{
    qozList& sections = list({});
    for (int k = 0; k < 250; k++)
        sections.Add(ring(0.1 * k, 2 + 0.2 * std::sin(k * 0.05)));
    struct Case {
        const char* name;
        double R5, R6;
        double top;
    } cases[] = {{"drafted", 370, 370, 19.9}, {"plain", 0, 0, 24.9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = empty(ENT_FREEFORM_SURFACE);
        s->record().block.R5 = c.R5, s->record().block.R6 = c.R6;
        ASSERT_EQ(GEI_SkinSurface(&sections, nullptr, s, 1), 1);
        Bnd_Box box;
        BRepBndLib::Add(KERNEL_Shape(bodyOf(s)), box);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_NEAR(z1, c.top, 1e-3);
    }
}

TEST_F(Surf1Skins, OneSectionFailsWithErrorOneWhenReportsAreAsked)
{
    EntData* a = ring(0);
    auto* s = surface(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    BODY* before = bodyOf(s);
    EXPECT_EQ(GEI_SkinSurface(&list({a}), nullptr, s, 0), 0);
    EXPECT_EQ(alerts(), 0);
    EXPECT_EQ(GEI_SkinSurface(&list({a}), nullptr, s, 1), 0);
    EXPECT_EQ(alerts(), 1);
    EXPECT_EQ(bodyOf(s), before);
    // A section that does not convert: nothing reported.
    TestEntity nothing(ENT_POINT);
    EXPECT_EQ(GEI_SkinSurface(&list({a, &nothing}), nullptr, s, 1), 0);
    EXPECT_EQ(alerts(), 1);
}

// The Escape check is off during the skin and afterwards as it was before,
// also when it was off.
TEST_F(Surf1Skins, TheAbortPollIsPutBackAsItWas)
{
    EntData *a = ring(0), *b = ring(2);
    for (uint8_t before : {uint8_t(0), uint8_t(1)}) {
        globals->kernelInterruptEnabled = before;
        auto* skin = empty(ENT_FREEFORM_SURFACE);
        ASSERT_EQ(GEI_SkinSurface(&list({a, b}), nullptr, skin, 1), 1);
        EXPECT_EQ(globals->kernelInterruptEnabled, before);
        auto* ruled = empty(ENT_FREEFORM_SURFACE);
        ASSERT_EQ(GEI_RuledSurface(&list({a, b}), ruled), 1);
        EXPECT_EQ(globals->kernelInterruptEnabled, before);
    }
}

TEST_F(Surf1Skins, AGuidedSkinFollowsItsGuide)
{
    EntData *a = ring(0, 1), *b = ring(4, 1);
    // The guide: a gentle arc from the first circle's centre to the second's.
    EntData* guide = edgeCurve(cubicThrough({{0, 0, 0}, {0.3, 0, 1.5}, {0.3, 0, 2.5}, {0, 0, 4}}));
    auto* s = empty(ENT_FREEFORM_SURFACE);
    ASSERT_EQ(GEI_SkinSurface(&list({a, b}), &list({guide}), s, 1), 1);
    EXPECT_LT(curveGap(s, a), 1e-3);
    EXPECT_LT(curveGap(s, b), 1e-3);
    // The skin bends with the guide: its middle has moved off the z axis.
    EXPECT_LT(distanceTo(s, gp_Pnt(1.3, 0, 2)), 0.05);
}

// Three guides or more: the skin runs through every section and every guide
// (three lines each way on z = x^2 + y^2); guides that miss the sections,
// or a closed skin, are refused in the shipped text, no guide dropped.
TEST_F(Surf1Skins, ASkinThroughThreeGuidesRunsThroughEverySectionAndGuide)
{
    useShippedStrings();
    static std::vector<std::string> texts;
    texts.clear();
    KERNEL_Upcalls().alert = [](short, const char* text, const char*) -> short {
        texts.emplace_back(text ? text : "");
        return ++alerts(), 1;
    };
    std::vector<EntData*> sections, guides, missing;
    for (double c : {-1.0, 0.0, 1.0}) {
        sections.push_back(edgeCurve(paraboloidLine(c, false)));
        guides.push_back(edgeCurve(paraboloidLine(c, true)));
        missing.push_back(line(Pt3D(5 + c, 5, 0), Pt3D(5 + c, 6, 0)));
    }
    guides.insert(guides.begin() + 2, edgeCurve(paraboloidLine(0.5, true)));
    struct Case {
        const char* name;
        std::vector<EntData*> guides;
        short closure;
        short result;
    };
    const Case cases[] = {
        {"three guides", {guides[0], guides[1], guides[3]}, 0, 1},
        {"four guides", guides, 0, 1},
        {"guides that miss the sections", missing, 0, 0},
        {"guides out of order", {guides[0], guides[3], guides[1]}, 0, 0},
        {"a closed skin", {guides[0], guides[1], guides[3]}, 2, 0},
    };
    for (const Case& c : cases) {
        alerts() = 0, texts.clear();
        auto* s = empty(ENT_FREEFORM_SURFACE);
        s->record().block.S2 = c.closure;
        qozList& sectionList = list({sections[0], sections[1], sections[2]});
        qozList guideList;
        for (EntData* g : c.guides)
            guideList.Add(g);
        ASSERT_EQ(GEI_SkinSurface(&sectionList, &guideList, s, 1), c.result) << c.name;
        if (c.result == 0) {
            ASSERT_EQ(alerts(), 1) << c.name;
            EXPECT_NE(texts.back().find(shippedText(6261)), std::string::npos) << texts.back();
            continue;
        }
        for (EntData* e : sections)
            EXPECT_LT(curveGap(s, e), 1e-6) << c.name;
        for (EntData* g : c.guides)
            EXPECT_LT(curveGap(s, g), 1e-6) << c.name;
        EXPECT_EQ(alerts(), 0) << c.name;
    }
}

TEST_F(Surf1Skins, ANetOfCurvesOnAParaboloidFollowsIt)
{
    std::vector<EntData*> first, second;
    for (double c : {-1.0, 0.0, 1.0}) {
        first.push_back(edgeCurve(paraboloidLine(c, false)));
        second.push_back(edgeCurve(paraboloidLine(c, true)));
    }
    // A curve that cannot be converted is left out of the net.
    TestEntity nothing(ENT_POINT);
    auto* s = empty(ENT_FREEFORM_SURFACE);
    ASSERT_EQ(GEI_NetSurface(&list({first[0], first[1], &nothing, first[2]}),
                             &list({second[0], second[1], second[2]}), s, 1),
              1);
    for (EntData* c : first)
        EXPECT_LT(curveGap(s, c), 1e-6);
    for (EntData* c : second)
        EXPECT_LT(curveGap(s, c), 1e-6);
    std::vector<FACE*> faces = facesOf(s);
    ASSERT_EQ(faces.size(), 1u);
    BRepAdaptor_Surface a(TopoDS::Face(KERNEL_SubShape(faces[0])));
    for (int i = 0; i <= 10; i++)
        for (int j = 0; j <= 10; j++) {
            gp_Pnt p = a.Value(a.FirstUParameter() + (a.LastUParameter() - a.FirstUParameter()) * i / 10,
                               a.FirstVParameter() + (a.LastVParameter() - a.FirstVParameter()) * j / 10);
            EXPECT_NEAR(p.Z(), p.X() * p.X() + p.Y() * p.Y(), 1e-3);
        }
    // Either family empty: nothing.
    EXPECT_EQ(GEI_NetSurface(&list({}), &list({second[0], second[1]}), s, 1), 0);
}

TEST_F(Surf1Skins, ANetWhoseCurvesDoNotCrossIsReported)
{
    EntData* a = edgeCurve(paraboloidLine(-1, false));
    EntData* b = edgeCurve(paraboloidLine(1, false));
    EntData* c = edgeCurve(cubicThrough({{5, 5, 5}, {6, 5, 5}, {7, 6, 5}, {8, 5, 6}}));
    EntData* d = edgeCurve(cubicThrough({{5, 9, 5}, {6, 9, 5}, {7, 9, 5}, {8, 9, 6}}));
    auto* s = empty(ENT_FREEFORM_SURFACE);
    EXPECT_EQ(GEI_NetSurface(&list({a, b}), &list({c, d}), s, 1), 0);
    EXPECT_EQ(alerts(), 1);
    EXPECT_EQ(bodyOf(s), nullptr);
}

// A lofted net on the four edges of a box's top face: the patch is that face.
TEST_F(Surf1Skins, ALoftedNetRunsOnEdgesOfASolid)
{
    auto* box = solid(BRepPrimAPI_MakeBox(4, 3, 2).Shape());
    std::vector<EDGE*> edges;
    api_get_edges(bodyOf(box), edges);
    // The top edges along x (y = 0 and y = 3) and along y (x = 0 and x = 4).
    std::vector<long> alongX, alongY;
    for (EDGE* e : edges) {
        Pt3D p, q;
        EdgeEvalPoint(e, 0, &p, nullptr);
        EdgeEvalPoint(e, 1, &q, nullptr);
        if (std::fabs(p.z - 2) > 1e-9 || std::fabs(q.z - 2) > 1e-9) continue;
        (std::fabs(p.y - q.y) < 1e-9 ? alongX : alongY).push_back(GEI_GetId(e));
    }
    ASSERT_EQ(alongX.size(), 2u);
    ASSERT_EQ(alongY.size(), 2u);
    const std::vector<long> idsBefore = edgeIds(bodyOf(box));
    auto* s = empty(ENT_FREEFORM_SURFACE);
    KernelSurfaceBlock& b = s->record().block;
    b.R1 = alongX[0], b.R2 = alongX[1], b.R3 = alongY[0], b.R4 = alongY[1];
    ASSERT_EQ(GEI_NetSurface(&list({box, box}), &list({box, box}), s, 1), 1);
    EXPECT_NEAR(areaOf(bodyOf(s)), 12.0, 1e-6);
    EXPECT_LT(distanceTo(s, gp_Pnt(2, 1.5, 2)), 1e-6);
    EXPECT_EQ(edgeIds(bodyOf(box)), idsBefore);
    // A section edge that cannot be found fails the net.
    b.R4 = 99999;
    BODY* kept = bodyOf(s);
    EXPECT_EQ(GEI_NetSurface(&list({box, box}), &list({box, box}), s, 1), 0);
    EXPECT_EQ(bodyOf(s), kept);
}

TEST_F(Surf1Skins, LoftEdgesOfASolidComeFromASheetOfTheNamedFace)
{
    auto* box = solid(BRepPrimAPI_MakeBox(4, 3, 2).Shape());
    std::vector<EDGE*> edges;
    api_get_edges(bodyOf(box), edges);
    std::vector<FACE*> faces;
    api_get_faces(bodyOf(box), faces);
    qozList entries;
    entries.Add(box);
    std::vector<BODY*> owned;
    const long edgeId = GEI_GetId(edges[0]);
    // No face of that id: the solid's own edge.
    EXPECT_EQ(GetLoftEdge(&entries, 0, edgeId, 99999, &owned), edges[0]);
    // A face that holds the edge: the matching edge of a one-face sheet.
    long faceId = -1;
    for (FACE* f : faces) {
        std::vector<EDGE*> around;
        api_get_edges(f, around);
        TopoDS_Shape fs = KERNEL_SubShape(f);
        for (TopExp_Explorer e(fs, TopAbs_EDGE); e.More(); e.Next())
            if (e.Current().IsSame(KERNEL_SubShape(edges[0]))) faceId = GEI_GetId(f);
    }
    ASSERT_NE(faceId, -1);
    EDGE* onSheet = GetLoftEdge(&entries, 0, edgeId, faceId, &owned);
    ASSERT_NE(onSheet, nullptr);
    EXPECT_NE(onSheet->Owner(), bodyOf(box));
    // The same curve, run either way.
    double along = 0, against = 0;
    for (int i = 0; i <= 8; i++) {
        along = std::max(along, edgePoint(onSheet, i / 8.0).Distance(edgePoint(edges[0], i / 8.0)));
        against = std::max(against, edgePoint(onSheet, i / 8.0).Distance(edgePoint(edges[0], 1 - i / 8.0)));
    }
    EXPECT_LT(std::min(along, against), 1e-9);
    EXPECT_EQ(GetLoftEdge(&entries, 0, 0, faceId, &owned), nullptr);
    for (BODY* b : owned)
        Delete(b);
}

TEST_F(Surf1Skins, FindEdgeMatchesOnlyTheSameCurve)
{
    BODY* box = makeBoxBody(4, 3, 2);
    BODY* copy = nullptr;
    ASSERT_TRUE(api_copy_body(box, copy).ok());
    std::vector<EDGE*> a, b;
    api_get_edges(box, a);
    api_get_edges(copy, b);
    for (size_t k = 0; k < a.size(); k++)
        EXPECT_EQ(findEdge(a[k], copy), b[k]);
    // Moved by twice the resolution: no edge runs along them.
    GEI_EntityTranslate(copy, Pt3D(0, 0, 2e-6));
    for (EDGE* e : a)
        EXPECT_EQ(findEdge(e, copy), nullptr);
    Delete(box);
    Delete(copy);
}

TEST_F(Surf1Skins, CoversAndCopiesOfSurfaces)
{
    EntData* sides[4] = {
        curve(makeLine(Pt3D(0, 0, 0), Pt3D(3, 0, 0))), curve(makeLine(Pt3D(3, 0, 0), Pt3D(3, 2, 0))),
        curve(makeLine(Pt3D(3, 2, 0), Pt3D(0, 2, 0))), curve(makeLine(Pt3D(0, 2, 0), Pt3D(0, 0, 0)))};
    auto* cover = empty(ENT_FREEFORM_SURFACE);
    ASSERT_EQ(GEI_NSidedSurf(&list({sides[0], sides[1], sides[2], sides[3]}), cover), 1);
    EXPECT_NEAR(areaOf(bodyOf(cover)), 6.0, 1e-9);
    EXPECT_TRUE(GEI_IsDoubleSided(bodyOf(cover)));
    auto* copy = empty(ENT_FREEFORM_SURFACE);
    ASSERT_EQ(GEI_AddSurfLoops(nullptr, nullptr, cover, copy), 1);
    EXPECT_NE(bodyOf(copy), bodyOf(cover));
    EXPECT_NEAR(areaOf(bodyOf(copy)), 6.0, 1e-9);
    EXPECT_EQ(GEI_AddSurfLoops(nullptr, nullptr, empty(ENT_FREEFORM_SURFACE), copy), 0);
    // An open loop is not covered.
    auto* open = empty(ENT_FREEFORM_SURFACE);
    EXPECT_EQ(GEI_NSidedSurf(&list({sides[0], sides[1], sides[2]}), open), 0);
    EXPECT_EQ(bodyOf(open), nullptr);
}

// Crossings at different parameters along each curve (the first family's
// curves run unevenly) are put on common parameters: the net of straight
// lines on z = 0 is the flat patch they bound.
TEST_F(Surf1Skins, ANetOfUnevenlyRunCurvesIsPutOnCommonCrossings)
{
    std::vector<EntData*> first, second;
    for (double y : {0.0, 1.0, 2.0}) {
        // A straight line from x = 0 to 3 whose parameter runs unevenly.
        TColgp_Array1OfPnt poles(1, 4);
        const double speed = 0.4 + 0.3 * y;
        poles(1) = gp_Pnt(0, y, 0), poles(2) = gp_Pnt(speed, y, 0),
        poles(3) = gp_Pnt(2.9 - speed * y * 0.5, y, 0), poles(4) = gp_Pnt(3, y, 0);
        TColStd_Array1OfReal knots(1, 2);
        TColStd_Array1OfInteger mults(1, 2);
        knots(1) = 0, knots(2) = 1, mults(1) = mults(2) = 4;
        first.push_back(edgeCurve(Handle(Geom_Curve)(new Geom_BSplineCurve(poles, knots, mults, 3))));
    }
    for (double x : {0.0, 1.5, 3.0})
        second.push_back(line(Pt3D(x, 0, 0), Pt3D(x, 2, 0)));
    auto* s = empty(ENT_FREEFORM_SURFACE);
    ASSERT_EQ(
        GEI_NetSurface(&list({first[0], first[1], first[2]}), &list({second[0], second[1], second[2]}), s, 1),
        1);
    for (EntData* c : first)
        EXPECT_LT(curveGap(s, c), 1e-5);
    for (EntData* c : second)
        EXPECT_LT(curveGap(s, c), 1e-5);
    EXPECT_NEAR(areaOf(bodyOf(s)), 6.0, 1e-3);
    EXPECT_LT(distanceTo(s, gp_Pnt(2.2, 1.3, 0)), 1e-5);
    // Flat: every point of the patch on z = 0.
    BRepAdaptor_Surface a(TopoDS::Face(KERNEL_SubShape(facesOf(s)[0])));
    for (int i = 0; i <= 6; i++)
        for (int j = 0; j <= 6; j++)
            EXPECT_NEAR(a.Value(a.FirstUParameter() + (a.LastUParameter() - a.FirstUParameter()) * i / 6,
                                a.FirstVParameter() + (a.LastVParameter() - a.FirstVParameter()) * j / 6)
                            .Z(),
                        0.0, 1e-9);
}

// Three sections about a ring: S2 2 closes the skin back to the first
// (also with the skin-options switch on, whose form is then skipped).
TEST_F(Surf1Skins, AClosedSkinRunsBackToItsFirstSection)
{
    std::vector<EntData*> rings;
    for (int k = 0; k < 3; k++) {
        const double a = k * 2 * kPi / 3;
        rings.push_back(
            curve(makeCircle(Pt3D(5 * std::cos(a), 5 * std::sin(a), 0), Pt3D(-std::sin(a), std::cos(a), 0),
                             Pt3D(std::cos(a), std::sin(a), 0), 1, 0, 360)));
    }
    const double a = 5 * kPi / 3; // between the last section and the first
    const gp_Pnt between(5 * std::cos(a), 5 * std::sin(a), 0);
    struct Case {
        const char* name;
        short S2;
        int I1;
        bool closed;
    } cases[] = {{"open", 0, 0, false}, {"closed", 2, 0, true}, {"closed with options", 2, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = empty(ENT_FREEFORM_SURFACE);
        s->record().block.S2 = c.S2, s->record().block.I1 = c.I1;
        ASSERT_EQ(GEI_SkinSurface(&list({rings[0], rings[1], rings[2]}), nullptr, s, 1), 1);
        if (c.closed) {
            EXPECT_LT(distanceTo(s, between), 1.5);
        } else {
            EXPECT_GT(distanceTo(s, between), 2.0);
        }
    }
}

// A candidate whose samples cannot be taken (a sphere's pole edges have no
// curve) is no match, however early its sampling stopped.
TEST_F(Surf1Skins, FindEdgeRefusesCandidatesItCannotSample)
{
    BODY* sphere = KERNEL_MakeBody(BRepPrimAPI_MakeSphere(2.0).Shape());
    std::vector<EDGE*> edges;
    api_get_edges(sphere, edges);
    int curveless = 0;
    for (EDGE* e : edges) {
        KERNEL_EdgeCurve c;
        curveless += KERNEL_GetEdgeCurve(e, c) ? 0 : 1;
    }
    ASSERT_GT(curveless, 0);
    EdgeGuard far;
    far.edge = KERNEL_MakeFreeEdge(BRepBuilderAPI_MakeEdge(gp_Pnt(10, 10, 10), gp_Pnt(11, 10, 10)).Edge());
    EXPECT_EQ(findEdge(far.edge, sphere), nullptr);
    Delete(sphere);
}
