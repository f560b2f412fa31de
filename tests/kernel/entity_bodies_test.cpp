#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_Circle.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Iterator.hxx>
#include <TColgp_HArray1OfPnt.hxx>

#include <memory>
#include <string>
#include <vector>

#include "curve_doubles.h"

using EntityBodies = KernelTest;

TEST_F(EntityBodies, SolidsAndCurvesKeepAKernelEntityAndOtherEntitiesNone)
{
    TestEntity solid(ENT_SOLID), line(ENT_LINE), group(ENT_GROUP);
    BODY* body = makeBoxBody();
    EXPECT_EQ(GEI_SetEntity(&solid, body), body);
    EXPECT_EQ(GEI_GetEntity(&solid), body);
    BODY* other = makeBoxBody();
    EXPECT_EQ(GEI_SetEntity(&group, other), nullptr);
    EXPECT_EQ(GEI_GetEntity(&group), nullptr);
    EXPECT_EQ(GEI_GetEntity(nullptr), nullptr);
    EXPECT_EQ(GEI_GetEntity(&line), nullptr);
    Delete(other);
}

// The slot lives in the entity: an entity that goes takes its body with it
// (the bridge owns it), and one made where it was starts without a body.
TEST_F(EntityBodies, AnEntityMadeWhereAnotherWasStartsWithoutItsBody)
{
    struct Plain : EntData {
        Plain() { m_flags.type = ENT_SOLID; }
    };
    alignas(Plain) unsigned char storage[sizeof(Plain)];
    Plain* first = new (storage) Plain;
    BODY* body = makeBoxBody();
    GEI_SetEntity(first, body);
    ASSERT_EQ(GEI_GetEntity(first), body);
    first->~Plain();
    Plain* second = new (storage) Plain;
    EXPECT_EQ(GEI_GetEntity(second), nullptr);
    EXPECT_EQ(*KERNEL_CurveSlot(second), nullptr);
    second->~Plain();
}

TEST_F(EntityBodies, AssigningANewBodyCarriesTheOldIdsByPositionAndMakesThemUnique)
{
    TestEntity solid(ENT_SOLID);
    GEI_AssignBody(&solid, makeBoxBody(), 0);
    std::vector<long> before = faceIds(GEI_GetEntity(&solid));
    EXPECT_EQ(before, (std::vector<long>{1, 2, 3, 4, 5, 6}));
    // Regenerated with another size: the same faces in the same order.
    GEI_AssignBody(&solid, makeBoxBody(20, 5, 5), 0);
    EXPECT_EQ(faceIds(GEI_GetEntity(&solid)), before);
    EXPECT_EQ(edgeIds(GEI_GetEntity(&solid)).size(), 12u);
}

TEST_F(EntityBodies, CopyingAnEntityGivesItsOwnBodyWithTheSameIds)
{
    TestEntity a(ENT_SOLID), b(ENT_SOLID);
    GEI_AssignBody(&a, makeBoxBody(), 0);
    GEI_CopyEntity(&a, &b, 0);
    ASSERT_NE(GEI_GetEntity(&b), nullptr);
    EXPECT_NE(GEI_GetEntity(&b), GEI_GetEntity(&a));
    EXPECT_EQ(faceIds(GEI_GetEntity(&b)), faceIds(GEI_GetEntity(&a)));
    BODY* copy = nullptr;
    EXPECT_EQ(GEI_CopyBody(&a, &copy), 1);
    EXPECT_EQ(edgeIds(copy), edgeIds(GEI_GetEntity(&a)));
    Delete(copy);
    EXPECT_EQ(GEI_Delete(&a), 1);
    EXPECT_EQ(GEI_GetEntity(&a), nullptr);
}

TEST_F(EntityBodies, ClosedBodiesAreThoseWhoseEveryEdgeHasTwoCoedges)
{
    std::unique_ptr<BODY> box(makeBoxBody());
    std::unique_ptr<BODY> sphere(KERNEL_MakeBody(BRepPrimAPI_MakeSphere(3).Shape()));
    std::unique_ptr<BODY> torus(KERNEL_MakeBody(BRepPrimAPI_MakeTorus(5, 1).Shape()));
    std::unique_ptr<BODY> sheet(
        KERNEL_MakeBody(BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 1, 0, 1).Shape()));
    std::unique_ptr<BODY> empty(KERNEL_MakeBody(TopoDS_Shape()));
    EXPECT_EQ(GEI_ClosedBody(box.get(), 0), 1);
    EXPECT_EQ(GEI_ClosedBody(sphere.get(), 0), 1);
    EXPECT_EQ(GEI_ClosedBody(torus.get(), 0), 1);
    EXPECT_EQ(GEI_ClosedBody(sheet.get(), 0), 0);
    EXPECT_EQ(GEI_ClosedBody(empty.get(), 0), 0);
    EXPECT_EQ(GEI_CheckEntity(box.get()), 1);
    EXPECT_EQ(GEI_CheckEntity(empty.get()), 0);
}

TEST_F(EntityBodies, ReversingABodyKeepsItsIdsAndFlipsItsFaces)
{
    std::unique_ptr<BODY> body(makeBoxBody());
    GEI_SetEdgeFaceID(body.get(), 0);
    std::vector<long> ids = faceIds(body.get());
    std::vector<FACE*> faces;
    api_get_faces(body.get(), faces);
    TopAbs_Orientation before = KERNEL_SubShape(faces[0]).Orientation();
    EXPECT_EQ(GEI_ReverseBody(body.get()), 1);
    api_get_faces(body.get(), faces);
    EXPECT_NE(KERNEL_SubShape(faces[0]).Orientation(), before);
    EXPECT_EQ(faceIds(body.get()), ids);
}

TEST_F(EntityBodies, ColoursPassBetweenProgramAndKernelWithInheritance)
{
    TestEntity solid(ENT_SOLID);
    GEI_AssignBody(&solid, makeBoxBody(), 0);
    ENTITY* body = GEI_GetEntity(&solid);
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    EXPECT_TRUE(GEI_SetAcisColor(rgb_color{0.5, 0.5, 0.5}, body));
    RGB8 colour;
    EXPECT_FALSE(GEI_GetAcisColor(faces[2], false, &colour));
    ASSERT_TRUE(GEI_GetAcisColor(faces[2], true, &colour));
    EXPECT_EQ(colour, (RGB8{127, 127, 127}));

    TestEntity target(ENT_SOLID);
    target.Color(RGB8{1, 2, 3});
    GEI_SetEntDataColor(faces[2], &target);
    EXPECT_EQ(target.Color(), (RGB8{127, 127, 127}));
    // A kernel entity without a colour leaves the program colour alone.
    std::unique_ptr<BODY> plain(makeBoxBody());
    GEI_SetEntDataColor(plain.get(), &target);
    EXPECT_EQ(target.Color(), (RGB8{127, 127, 127}));

    EXPECT_EQ(GEI_CopyAcisColor(body, plain.get()), 1);
    EXPECT_EQ(GEI_CopyAcisColor(faces[0], plain.get()), 0);
    EXPECT_TRUE(GEI_SetDoubleSided(faces[1], true));
    EXPECT_TRUE(GEI_IsDoubleSided(faces[1]));
    EXPECT_FALSE(GEI_IsDoubleSided(faces[0]));
}

// ---------------------------------------------------------------------------
// Reversal, spline conversion, the check, snapshot records and the builders

namespace {

BODY* splineEdgeBody()
{
    // Only part of the spline is the edge.
    Handle(Geom_Curve) c = sampleCubic();
    double f = c->FirstParameter(), l = c->LastParameter();
    return KERNEL_MakeBody(BRepBuilderAPI_MakeEdge(c, f + 0.2 * (l - f), f + 0.9 * (l - f)).Edge());
}

}  // namespace

TEST_F(EntityBodies, ReversingACurvesSplineEdgeRunsItBackOverTheSamePart)
{
    TestEntity curve(ENT_KERNEL_CURVE);
    GEI_AssignBody(&curve, splineEdgeBody(), 0);
    EDGE* before = GEI_GetEdge(&curve);
    std::vector<Pt3D> points;
    for (int i = 0; i <= 10; i++) {
        Pt3D p;
        EdgeEvalPoint(before, i / 10.0, &p, nullptr);
        points.push_back(p);
    }
    ASSERT_EQ(GEI_ReverseQOZ(&curve), 1);
    EDGE* after = GEI_GetEdge(&curve);
    ASSERT_NE(after, nullptr);
    for (int i = 0; i <= 10; i++) {
        Pt3D p;
        EdgeEvalPoint(after, i / 10.0, &p, nullptr);
        EXPECT_TRUE(near(p, points[10 - i], 1e-9)) << i;
    }
    // A solid's body is reversed as a body.
    TestEntity solid(ENT_SOLID);
    GEI_AssignBody(&solid, makeBoxBody(), 0);
    TopAbs_Orientation o = KERNEL_Shape(KERNEL_EntityBody(&solid)).Orientation();
    ASSERT_EQ(GEI_ReverseQOZ(&solid), 1);
    EXPECT_NE(KERNEL_Shape(KERNEL_EntityBody(&solid)).Orientation(), o);
    TestEntity none(ENT_KERNEL_CURVE);
    EXPECT_EQ(GEI_ReverseQOZ(&none), 0);
}

TEST_F(EntityBodies, ABodyConvertedToSplinesKeepsItsShapeAndIds)
{
    TestEntity solid(ENT_SOLID);
    GEI_AssignBody(&solid, KERNEL_MakeBody(BRepPrimAPI_MakeSphere(3).Shape()), 0);
    std::vector<long> ids = faceIds(GEI_GetEntity(&solid));
    ASSERT_EQ(GEI_ConvertToSpline(&solid), 1);
    BODY* body = KERNEL_EntityBody(&solid);
    for (TopExp_Explorer it(KERNEL_Shape(body), TopAbs_FACE); it.More(); it.Next())
        EXPECT_EQ(BRepAdaptor_Surface(TopoDS::Face(it.Current())).GetType(), GeomAbs_BSplineSurface);
    EXPECT_EQ(faceIds(body), ids);
    GProp_GProps props;
    BRepGProp::VolumeProperties(KERNEL_Shape(body), props, 1e-7);
    EXPECT_NEAR(props.Mass(), 4.0 / 3 * M_PI * 27, 1e-3);
    TestEntity empty(ENT_SOLID);
    EXPECT_EQ(GEI_ConvertToSpline(&empty), 0);
}

TEST_F(EntityBodies, TheCheckWritesItsReportAndJudgesByItsFindings)
{
    TestEntity solid(ENT_SOLID);
    GEI_AssignBody(&solid, makeBoxBody(), 0);
    FILE* log = tmpfile();
    ASSERT_NE(log, nullptr);
    short warning = 7;
    EXPECT_EQ(GEI_CheckValidEntityFile(&solid, warning, log), 1);
    EXPECT_EQ(warning, 0);
    rewind(log);
    char line[512] = {};
    ASSERT_NE(fgets(line, sizeof line, log), nullptr);
    EXPECT_STREQ(line, "0 errors, 0 warnings\n");
    fclose(log);

    // An edge of loose tolerance: sound, with a warning.
    TopoDS_Edge loose = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge();
    BRep_Builder().UpdateEdge(loose, 0.01);
    std::unique_ptr<BODY> looseBody(KERNEL_MakeBody(loose));
    EXPECT_EQ(GEI_CheckEntityFile(looseBody.get(), warning, nullptr), 1);
    EXPECT_EQ(warning, 1);

    // A face whose boundary is not closed fails, and the report says where.
    BRepBuilderAPI_MakeWire open;
    open.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge());
    open.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0)).Edge());
    TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(), open.Wire(), Standard_True).Face();
    std::unique_ptr<BODY> bad(KERNEL_MakeBody(face));
    FILE* report = tmpfile();
    EXPECT_EQ(GEI_CheckEntityFile(bad.get(), warning, report), 0);
    rewind(report);
    std::string text;
    while (fgets(line, sizeof line, report))
        text += line;
    fclose(report);
    EXPECT_NE(text.find("Error: "), std::string::npos) << text;
    // Without a kernel entity there is nothing valid.
    TestEntity nothing(ENT_SOLID);
    EXPECT_EQ(GEI_CheckValidEntityFile(&nothing, warning, nullptr), 0);
    EXPECT_EQ(GEI_CheckEntity(bad.get()), 0);
    EXPECT_EQ(GEI_CheckValidEntity(&solid), 1);
}

namespace {

// A plate 125 x 10 x 2 with a row of twelve round holes through it.
TopoDS_Shape plateOfTwelveHoles()
{
    BRep_Builder builder;
    TopoDS_Compound holes;
    builder.MakeCompound(holes);
    for (int i = 0; i < 12; i++)
        builder.Add(holes, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5 + 10 * i, 5, -1), gp::DZ()), 2, 4).Shape());
    const TopoDS_Shape plate = BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(125, 10, 2).Shape(), holes).Shape();
    return plate;
}

}  // namespace

// A plate face of many holes has each edge and vertex checked on a face of
// its own wire: a curve on the face moved off its edge, and a vertex's place
// on the face far from the vertex, are still found.
TEST_F(EntityBodies, EdgesAndVerticesOfAFaceOfManyHolesAreCheckedOnIt)
{
    const TopoDS_Shape plate = plateOfTwelveHoles();
    BRep_Builder builder;
    std::unique_ptr<BODY> sound(KERNEL_MakeBody(plate));
    EXPECT_EQ(GEI_CheckEntity(sound.get()), 1);

    const TopoDS_Shape broken = BRepBuilderAPI_Copy(plate).Shape();
    TopoDS_Face top;
    for (TopExp_Explorer f(broken, TopAbs_FACE); f.More() && top.IsNull(); f.Next()) {
        int wires = 0;
        for (TopoDS_Iterator w(f.Current()); w.More(); w.Next()) wires++;
        if (wires == 13 && BRepAdaptor_Surface(TopoDS::Face(f.Current())).Value(0, 0).Z() > 1) top = TopoDS::Face(f.Current());
    }
    ASSERT_FALSE(top.IsNull());
    auto holeAt = [&](double x) {
        for (TopExp_Explorer e(top, TopAbs_EDGE); e.More(); e.Next()) {
            double t0, t1;
            const Handle(Geom_Circle) circle =
                Handle(Geom_Circle)::DownCast(BRep_Tool::Curve(TopoDS::Edge(e.Current()), t0, t1));
            if (!circle.IsNull() && std::abs(circle->Location().X() - x) < 1e-6) return TopoDS::Edge(e.Current());
        }
        return TopoDS_Edge();
    };
    const TopoDS_Edge hole = holeAt(55), other = holeAt(95);
    ASSERT_FALSE(hole.IsNull());
    ASSERT_FALSE(other.IsNull());
    builder.UpdateVertex(TopExp::FirstVertex(other), 0, 0, top, BRep_Tool::Tolerance(TopExp::FirstVertex(other)));
    double t0, t1;
    const Handle(Geom2d_Curve) onTop = BRep_Tool::CurveOnSurface(hole, top, t0, t1);
    ASSERT_FALSE(onTop.IsNull());
    builder.UpdateEdge(hole, Handle(Geom2d_Curve)::DownCast(onTop->Translated(gp_Vec2d(0.5, 0))), top,
                       BRep_Tool::Tolerance(hole));
    ASSERT_FALSE(BRepCheck_Analyzer(broken).IsValid()) << "the reference check finds the fault";

    std::unique_ptr<BODY> bad(KERNEL_MakeBody(broken));
    FILE* report = tmpfile();
    ASSERT_NE(report, nullptr);
    short warning = 0;
    EXPECT_EQ(GEI_CheckEntityFile(bad.get(), warning, report), 0);
    rewind(report);
    std::string text;
    char line[512];
    while (fgets(line, sizeof line, report)) text += line;
    fclose(report);
    EXPECT_NE(text.find("Error: edge"), std::string::npos) << text;
    EXPECT_NE(text.find("Error: vertex"), std::string::npos) << text;
}

struct SolidStruct {
    ENTITY* body = nullptr;
};

TEST_F(EntityBodies, DeletingASolidRecordClearsItsBody)
{
    KERNEL_CurveReaders().solidRecordBody = [](SolidStruct* r) { return &r->body; };
    SolidStruct record;
    record.body = makeBoxBody();
    GEI_DeleteSolid(&record);
    EXPECT_EQ(record.body, nullptr);
    GEI_DeleteSolid(&record);
    GEI_DeleteSolid(nullptr);
    KERNEL_CurveReaders() = KernelCurveReaders{};
}

using CurveBuilders = CurveTest;

TEST_F(CurveBuilders, CirclesArcsAndEllipsesAreMadeThroughTheMakers)
{
    double centre[3] = {1, 2, 3}, normal[3] = {0, 0, 2}, major[3] = {0, 4, 0};
    EntData* out = nullptr;
    ASSERT_EQ(GEI_AddCircle(&out, centre, normal, 2.5), 1);
    std::unique_ptr<EntData> circle(out);
    EXPECT_EQ(out->m_flags.type, ENT_CIRCLE);
    EXPECT_TRUE(near(asDouble(out)->centre, Pt3D(1, 2, 3)));
    EXPECT_NEAR(asDouble(out)->radius, 2.5, 1e-12);
    EXPECT_EQ(asDouble(out)->sweep, 360);
    EXPECT_EQ(out->m_flags.resolution, 2);

    KERNEL_CurveReaders().curveResolution = []() -> unsigned char { return 4; };
    ASSERT_EQ(GEI_AddArc(&out, centre, normal, 2, 0, M_PI / 2), 1);
    std::unique_ptr<EntData> arc(out);
    EXPECT_EQ(out->m_flags.type, ENT_CIRCLE);
    EXPECT_NEAR(asDouble(out)->sweep, 90, 1e-9);
    EXPECT_EQ(out->m_flags.resolution, 4);

    ASSERT_EQ(GEI_AddEllipse(&out, centre, normal, major, 0.5, 0, M_PI), 1);
    std::unique_ptr<EntData> ellipse(out);
    EXPECT_EQ(out->m_flags.type, ENT_ELLIPSE);
    EXPECT_NEAR(asDouble(out)->xRadius, 4, 1e-12);
    EXPECT_NEAR(asDouble(out)->yRadius, 2, 1e-12);
    EXPECT_TRUE(near(asDouble(out)->xAxis, Pt3D(0, 1, 0)));
    EXPECT_NEAR(asDouble(out)->end - asDouble(out)->start, 180, 1e-9);

    EXPECT_EQ(GEI_AddCircle(&out, centre, normal, 0), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(GEI_AddEllipse(&out, centre, normal, major, -1, 0, 1), 0);
    EXPECT_EQ(GEI_AddArc(&out, nullptr, normal, 1, 0, 1), 0);
}

namespace {

// A solid of the given faces in one shell.
TopoDS_Solid solidOf(const std::vector<TopoDS_Shape>& faces)
{
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (const TopoDS_Shape& f : faces) builder.Add(shell, f);
    shell.Closed(BRep_Tool::IsClosed(shell));
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    return solid;
}

std::vector<TopoDS_Shape> facesOf(const TopoDS_Shape& shape)
{
    std::vector<TopoDS_Shape> faces;
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) faces.push_back(f.Current());
    return faces;
}

}  // namespace

// The shells of solids are judged as the full check judges them, the sound
// ones and each kind of faulty one.
TEST_F(EntityBodies, ShellsOfSolidsAreJudgedLikeTheFullCheckJudgesThem)
{
    const std::vector<TopoDS_Shape> box = facesOf(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    std::vector<TopoDS_Shape> turned = box, twice = box, gap = box, apart = box;
    turned[2].Reverse();
    twice.push_back(box[4]);
    gap.erase(gap.begin() + 1);
    for (const TopoDS_Shape& f : facesOf(BRepPrimAPI_MakeBox(gp_Pnt(20, 0, 0), 5, 5, 5).Shape())) apart.push_back(f);
    const std::vector<TopoDS_Shape> holed =
        facesOf(BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(10, 10, 10).Shape(),
                                BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, -1), gp::DZ()), 2, 12).Shape())
                    .Shape());
    const struct {
        const char* what;
        std::vector<TopoDS_Shape> faces;
        bool valid;
    } cases[] = {
        {"a box", box, true},
        {"a box with a hole (a seam)", holed, true},
        {"a box with one face turned", turned, false},
        {"a box with a face twice", twice, false},
        {"a box with a face missing", gap, false},
        {"two boxes apart in one shell", apart, false},
    };
    for (const auto& c : cases) {
        const TopoDS_Solid solid = solidOf(c.faces);
        ASSERT_EQ(BRepCheck_Analyzer(solid).IsValid() == Standard_True, c.valid) << c.what;
        std::unique_ptr<BODY> body(KERNEL_MakeBody(solid));
        EXPECT_EQ(GEI_CheckEntity(body.get()), c.valid ? 1 : 0) << c.what;
    }
}

// A plate of many holes placed by a location: each wire, edge and vertex
// of its faces of many holes is checked on a face of its own wire placed as
// the face is, and the sound plate passes.
TEST_F(EntityBodies, APlacedFaceOfManyHolesIsCheckedWhereItLies)
{
    const TopoDS_Shape plate = plateOfTwelveHoles();
    gp_Trsf move;
    move.SetTranslation(gp_Vec(40, -15, 7));
    gp_Trsf turn;
    turn.SetRotation(gp::OZ(), 0.3);
    for (const gp_Trsf& t : {move, turn * move}) {
        const TopoDS_Shape placed = plate.Moved(TopLoc_Location(t));
        ASSERT_TRUE(BRepCheck_Analyzer(placed).IsValid());
        std::unique_ptr<BODY> body(KERNEL_MakeBody(placed));
        EXPECT_EQ(GEI_CheckEntity(body.get()), 1);
    }
}
