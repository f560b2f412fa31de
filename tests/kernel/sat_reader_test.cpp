/*
 * Tests the SAT text reader on its own, without the document's list. Hand-written texts, whole or
 * edited by substring, go through `ReadText`, and the resulting bodies are judged by OCCT's
 * validity check, their counts of faces, and their area or volume. Edited texts also check which
 * message the log gets and that a bad body is left out while the read itself goes on. The later
 * tests build OCCT shapes, write them with our own writer and read them back, so there a failure
 * may lie on either side.
 */
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Circ.hxx>

#include <memory>

#include <cmath>

#include "kernel_test_support.h"
#include "sat_fixtures.h"

using namespace sat_fixtures;
using kernel::sat::ReadText;

namespace {

class SatReader : public KernelTest {};

// Compares just the start of each line, so a log line may carry details after the message text.
bool logHas(const kernel::sat::ReadResult& r, short number)
{
    const std::string text = kernel::sat::MessageText(number);
    for (const std::string& line : r.log)
        if (line.rfind(text, 0) == 0) return true;
    return false;
}

}  // namespace

TEST_F(SatReader, TheNotesSquareIsARedDoubleSidedSheetOfAreaOne)
{
    auto r = ReadText(square());
    BODY* body = onlyBody(r);
    // On failure the reader's first message is shown, which usually says why no body came back.
    ASSERT_NE(body, nullptr) << (r.log.empty() ? "" : r.log.front());
    const TopoDS_Shape s = KERNEL_Shape(body);
    EXPECT_TRUE(valid(s));
    EXPECT_EQ(count(s, TopAbs_FACE), 1);
    EXPECT_EQ(count(s, TopAbs_EDGE), 4);
    EXPECT_EQ(count(s, TopAbs_VERTEX), 4);
    EXPECT_NEAR(area(s), 1.0, 1e-9);
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    ASSERT_EQ(faces.size(), 1u);
    rgb_color c;
    ASSERT_TRUE(GEI_GetAcisColor(faces[0], false, &c));
    EXPECT_EQ(c.red, 1);
    EXPECT_EQ(c.green, 0);
    EXPECT_TRUE(GEI_IsDoubleSided(faces[0]));
    // A sheet of one face encloses nothing, so it must not count as closed.
    EXPECT_FALSE(GEI_ClosedBody(body, 0));
}

TEST_F(SatReader, HandWrittenCubeAndCylinderAreValidClosedSolidsOfTheirVolumes)
{
    // The cylinder's three faces are its lateral face and two discs; a seam must not split the
    // lateral one.
    const struct {
        const char* what;
        std::string text;
        double volume;
        int faces;
    } cases[] = {{"unit cube", cube(), 1.0, 6}, {"cylinder", cylinder(), M_PI, 3}};
    for (const auto& c : cases) {
        auto r = ReadText(c.text);
        BODY* body = onlyBody(r);
        ASSERT_NE(body, nullptr) << c.what << ": " << (r.log.empty() ? "" : r.log.front());
        const TopoDS_Shape s = KERNEL_Shape(body);
        EXPECT_TRUE(valid(s)) << c.what;
        EXPECT_EQ(count(s, TopAbs_SOLID), 1) << c.what;
        EXPECT_EQ(count(s, TopAbs_FACE), c.faces) << c.what;
        EXPECT_NEAR(volume(s), c.volume, 1e-6) << c.what;
        EXPECT_TRUE(GEI_ClosedBody(body, 0)) << c.what;
    }
}

TEST_F(SatReader, AHandWrittenSplinePatchPassesThroughItsCornerPoints)
{
    auto r = ReadText(patch());
    BODY* body = onlyBody(r);
    ASSERT_NE(body, nullptr) << (r.log.empty() ? "" : r.log.front());
    const TopoDS_Shape s = KERNEL_Shape(body);
    EXPECT_TRUE(valid(s));
    TopExp_Explorer it(s, TopAbs_FACE);
    ASSERT_TRUE(it.More());
    // The cast gives null when the face lies on any other kind of surface, so this also checks
    // that the spline was kept as a spline.
    Handle(Geom_BSplineSurface) bs = Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(TopoDS::Face(it.Current())));
    ASSERT_FALSE(bs.IsNull());
    const gp_Pnt corners[4] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}};
    // Both knot ranges run from 0 to 2, with u along x and v along y, so the parameters of a
    // corner equal its coordinates. A reader that swapped the two directions would fail at the
    // second corner.
    const double uv[4][2] = {{0, 0}, {2, 0}, {0, 2}, {2, 2}};
    for (int k = 0; k < 4; k++)
        EXPECT_LT(bs->Value(uv[k][0], uv[k][1]).Distance(corners[k]), 1e-12) << k;
    // At the middle the quadratic weight of the centre control point is 1/2 each way, so the
    // height is 1/2 * 1/2 * 1 = 0.25. The tolerance here is wide enough to let a flat patch
    // through; the next check rules that out.
    EXPECT_NEAR(bs->Value(1, 1).Z(), 0.25 * 1 + 0.0, 0.26);  // raised in the middle
    EXPECT_GT(bs->Value(1, 1).Z(), 0.1);
}

TEST_F(SatReader, LineEndsOfEveryKindAndAByteFFInAStringReadTheSame)
{
    const std::string lf = square();
    // In the last case one letter gives way to one byte, so the length 6 still holds. As a signed
    // char 0xFF is -1, the usual value of EOF, and a reader that mixed up the two would stop
    // there.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"LF", lf},
        {"CR LF", replaced(lf, "\n", "\r\n")},
        {"CR", replaced(lf, "\n", "\r")},
        {"0xFF in the product id", replaced(lf, "@6 Kestro", "@6 Kes\xffro")},
    };
    for (const auto& c : cases) {
        auto r = ReadText(c.text);
        BODY* body = onlyBody(r);
        ASSERT_NE(body, nullptr) << c.what;
        EXPECT_NEAR(area(KERNEL_Shape(body)), 1.0, 1e-9) << c.what;
        EXPECT_EQ(r.failure, 0) << c.what;
    }
}

TEST_F(SatReader, TwoSavesInOneTextGiveTheEntitiesOfBoth)
{
    // The second text starts its record numbers from 0 again, so pointers have to be resolved
    // within their own save.
    auto r = ReadText(square() + cube());
    ASSERT_EQ(r.saves.size(), 2u);
    EXPECT_EQ(r.EntityCount(), 2u);
    EXPECT_NEAR(volume(KERNEL_Shape(static_cast<BODY*>(r.saves[1].entities[0].get()))), 1.0, 1e-9);
}

TEST_F(SatReader, UnknownRecordsAndAttributesAreSkippedAndLoggedAndAnUnknownBlockLeavesItsBodyOut)
{
    const std::string sq = square();
    std::string unknownRecord = replaced(sq, "End-of-ACIS-data", "mystery-thing $-1 -1 $-1 1 2 3 #\nEnd-of-ACIS-data");
    // The square's records run from 0 to 26, so the attribute appended below becomes $27. The
    // colour record now points to it, and it points back to $4 and to the face $3.
    std::string unknownAttribute = replaced(sq, "rgb_color-st-attrib $-1 -1 $-1 $-1 $3 1 0 0 #",
                                            "rgb_color-st-attrib $27 -1 $-1 $-1 $3 1 0 0 #");
    unknownAttribute = replaced(unknownAttribute, "End-of-ACIS-data",
                                "other_name-app-attrib $-1 -1 $-1 $4 $3 @4 text 7 #\nEnd-of-ACIS-data");
    // Renaming the block makes the face's surface unreadable. The whole body is then left out,
    // which is why this case expects no entities.
    std::string unknownBlock = replaced(patch(), "{ exactsur full", "{ rbblnsur full");
    const struct {
        const char* what;
        std::string text;
        size_t entities;
        short logged;
    } cases[] = {
        {"unknown record", unknownRecord, 1, kernel::sat::STR_SatUnknownRecord},
        {"unknown attribute", unknownAttribute, 1, kernel::sat::STR_SatUnknownAttribute},
        {"unknown sub-type block", unknownBlock, 0, kernel::sat::STR_SatSubtype},
    };
    for (const auto& c : cases) {
        auto r = ReadText(c.text);
        EXPECT_EQ(r.EntityCount(), c.entities) << c.what;
        EXPECT_TRUE(logHas(r, c.logged)) << c.what;
        // Skipping a part is logged but does not count as a failure of the read.
        EXPECT_EQ(r.failure, 0) << c.what;
    }
    // The face keeps its colour past the unknown attribute.
    auto r = ReadText(unknownAttribute);
    std::vector<FACE*> faces;
    ASSERT_NE(onlyBody(r), nullptr);
    api_get_faces(onlyBody(r), faces);
    rgb_color colour;
    EXPECT_TRUE(GEI_GetAcisColor(faces.at(0), false, &colour));
}

TEST_F(SatReader, AFileOfVersionSixWithoutCommonFieldsIsRead)
{
    // Takes out the two fields after the first pointer of each record, so "body $-1 -1 $-1 $1"
    // becomes "body $-1 $1". Pointers such as `$-1` are not hit, because the pattern needs a space
    // before its -1.
    std::string old = replaced(square(), " -1 $-1 ", " ");
    // Strings lose their `@` as well and are led by a bare length.
    old = replaced(old, "700 0 1 0\n@6 Kestro @10 Kestro 1.0 @24 ", "600 0 1 0\n6 Kestro 10 Kestro 1.0 24 ");
    // Edges without parameters or convexity.
    for (const char* from : {" 0 $16 1 ", " 0 $17 1 ", " 0 $18 1 ", " 0 $15 1 "}) {
        std::string to = from;
        // Keeps the end vertex and drops the parameters on both sides of it: " 0 $16 1 " becomes "
        // $16 ". The reader then has to work out the range of an edge from its vertices and curve.
        to = " " + to.substr(3, 4);
        old = replaced(old, from, to);
    }
    // Coedges are untouched, as they have no such string after their sense.
    old = replaced(old, " forward @7 unknown #", " forward #");
    auto r = ReadText(old);
    BODY* body = onlyBody(r);
    ASSERT_NE(body, nullptr) << (r.log.empty() ? "" : r.log.front());
    EXPECT_NEAR(area(KERNEL_Shape(body)), 1.0, 1e-9);
}

TEST_F(SatReader, HostileInputIsRefusedOrLeftOutWithAMessageAndNeverCrashes)
{
    const std::string sq = square();
    const std::string header = kHeader + "25.4 1e-06 1e-10\n";
    // Each text breaks one thing the reader might take on trust. In the coedge case, $10 leads to
    // $8 instead of $7, so the walk goes 7, 8, 9, 10, 8 and never meets its start again. The
    // surface case points to an existing record of the wrong type, which must be noticed before it
    // is used as a surface. The value 2147483648 is one more than a signed 32-bit integer holds,
    // so a narrowed count would turn negative or ask for a huge allocation.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty file", ""},
        {"header only", header},
        {"cut inside a record", sq.substr(0, sq.find("loop $-1") + 12)},
        {"a pointer past the last record", replaced(sq, "lump $-1 -1 $-1 $-1 $2 $0 #", "lump $-1 -1 $-1 $-1 $99 $0 #")},
        {"a coedge loop that never closes",
         replaced(sq, "coedge $-1 -1 $-1 $7 $9 $-1 $14 forward", "coedge $-1 -1 $-1 $8 $9 $-1 $14 forward")},
        {"a face naming an edge as its surface", replaced(sq, "$2 $-1 $6 forward double", "$2 $-1 $11 forward double")},
        {"a knot count of 2^31", replaced(patch(), "open open none none 2 2 0 2", "open open none none 2147483648 2 0 2")},
        {"a multiplicity of 2^31", replaced(patch(), "none none 2 2 0 2 2 2", "none none 2 2 0 2147483648 2 2")},
        {"a record count of 2^31", replaced(sq, "700 0 1 0", "700 2147483648 1 0")},
        {"a string longer than the file", replaced(sq, "@10 Kestro 1.0", "@99999 Kestro 1.0")},
        {"garbage", std::string("\x01\x02\xff# $$ { } @", 12)},
    };
    for (const auto& c : cases) {
        auto r = ReadText(c.text);
        EXPECT_EQ(r.EntityCount(), 0u) << c.what;
        // An empty text may stay without a message; the others must explain themselves.
        EXPECT_FALSE(r.log.empty() && c.text.size() > 0) << c.what << ": no message";
    }
}

TEST_F(SatReader, EzdxfsCubeExportReadsAsAClosedSolidOfVolumeOne)
{
    testing_support::TempDir dir;
    const std::string file = dir.file("cube.sat");
    // The cube comes from a Python script, a writer independent of ours, so a misreading shared by
    // our reader and writer would show. The test needs the interpreter at the path in `kPython`.
    ASSERT_EQ(kestro_test::runProgram({kPython, peerScript(), "cube", file}), 0);
    auto r = ReadText(testing_support::readFile(file));
    BODY* body = onlyBody(r);
    ASSERT_NE(body, nullptr) << (r.log.empty() ? "" : r.log.front());
    const TopoDS_Shape s = KERNEL_Shape(body);
    EXPECT_TRUE(valid(s));
    EXPECT_EQ(count(s, TopAbs_FACE), 6);
    EXPECT_NEAR(volume(s), 1.0, 1e-9);
    EXPECT_TRUE(GEI_ClosedBody(body, 0));
}

namespace {

// A square plate on z = 0 with a grid of 4 x 4 round holes (more wires than
// the check tests all together), and the extra wires of a case.
TopoDS_Face plateWithHoles(const std::vector<std::pair<gp_Circ, bool>>& extra)
{
    // The final argument closes the polygon, giving a 50 by 50 outer wire.
    BRepBuilderAPI_MakeFace face(BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(50, 0, 0), gp_Pnt(50, 50, 0),
                                                            gp_Pnt(0, 50, 0), Standard_True)
                                     .Wire());
    // A circle about +z runs anticlockwise like the outer wire, while a hole must run the other
    // way, hence the reversal. Passing false leaves it turned the wrong way for the faulty case.
    auto hole = [&](const gp_Circ& c, bool asHole) {
        const TopoDS_Wire w = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(c).Edge()).Wire();
        face.Add(asHole ? TopoDS::Wire(w.Reversed()) : w);
    };
    // Centres lie at 10, 20, 30 and 40 both ways with radius 3, so neighbours are 4 apart and none
    // touches the border.
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) hole(gp_Circ(gp_Ax2(gp_Pnt(10 + 10 * i, 10 + 10 * j, 0), gp::DZ()), 3), true);
    for (const auto& [c, asHole] : extra) hole(c, asHole);
    return face.Face();
}

gp_Circ circle(double x, double y, double r) { return gp_Circ(gp_Ax2(gp_Pnt(x, y, 0), gp::DZ()), r); }

}  // namespace

TEST_F(SatReader, FaultyHolesAndAShellWithAGapAreRefusedLikeTheFullCheckRefusesThem)
{
    TopoDS_Shell open;
    BRep_Builder builder;
    builder.MakeShell(open);
    int n = 0;
    // Leaves out the third face, so the shell has five of the box's six and stays open.
    for (TopExp_Explorer it(BRepPrimAPI_MakeBox(10, 10, 10).Shape(), TopAbs_FACE); it.More(); it.Next())
        if (n++ != 2) builder.Add(open, it.Current());
    TopoDS_Solid gap;
    builder.MakeSolid(gap);
    builder.Add(gap, open);
    // The extra circles are placed against the grid. The one at (25, 25) is about 7.07 from its
    // nearest centres, clear of 3 + 1. The one at (13, 10) is 3 from a centre with radii adding up
    // to 6, so the two cross. The one at (70, 70) lies beyond the plate, the one at (0, 25)
    // straddles its side, and the small one at (10, 10) sits inside a grid hole.
    const struct {
        const char* what;
        TopoDS_Shape shape;
        bool valid;
    } cases[] = {
        {"sixteen sound holes", plateWithHoles({}), true},
        {"a hole beside a hole", plateWithHoles({{circle(25, 25, 1), true}}), true},
        {"two overlapping holes", plateWithHoles({{circle(13, 10, 3), true}}), false},
        {"a hole outside its face", plateWithHoles({{circle(70, 70, 3), true}}), false},
        {"a hole across the outer edge", plateWithHoles({{circle(0, 25, 3), true}}), false},
        {"a hole inside a hole", plateWithHoles({{circle(10, 10, 1), true}}), false},
        {"a hole turned the wrong way", plateWithHoles({{circle(25, 25, 1), false}}), false},
        {"a shell with a gap", gap, false},
    };
    for (const auto& c : cases) {
        // The case is what the full check makes of it.
        ASSERT_EQ(BRepCheck_Analyzer(c.shape).IsValid() == Standard_True, c.valid) << c.what;
        std::unique_ptr<BODY> body(KERNEL_MakeBody(c.shape));
        // Our own check has to agree with OCCT's full one, for sound and faulty shapes alike.
        EXPECT_EQ(GEI_CheckEntity(body.get()), c.valid ? 1 : 0) << c.what;
        // Read from a file, a faulty face leaves its body out with a
        // message; a shell with a gap comes back open, never as a solid.
        std::string text;
        // The writer takes faulty bodies too, which is how a faulty text gets to the reader.
        ASSERT_TRUE(kernel::sat::WriteText({body.get()}, kernel::sat::WriteOptions{}, text, nullptr)) << c.what;
        auto r = ReadText(text);
        // Just the shell with a gap comes here; the faulty plates are faces.
        if (c.shape.ShapeType() == TopAbs_SOLID && !c.valid) {
            ASSERT_NE(onlyBody(r), nullptr) << c.what;
            EXPECT_FALSE(TopExp_Explorer(KERNEL_Shape(onlyBody(r)), TopAbs_SOLID).More()) << c.what;
            continue;
        }
        EXPECT_EQ(r.EntityCount(), c.valid ? 1u : 0u) << c.what;
        if (!c.valid) {
            EXPECT_TRUE(logHas(r, kernel::sat::STR_SatInvalidBody)) << c.what;
        }
    }
}

namespace {

// The shape of a body of `shape` written by our writer and read back; null
// when it does not come back as one body.
TopoDS_Shape readBack(const TopoDS_Shape& shape)
{
    // Writes with default options, so nothing is scaled on purpose. Null stands for a failed write
    // as well as for a text that does not give exactly one body, and callers must test for it
    // before measuring.
    std::unique_ptr<BODY> body(KERNEL_MakeBody(shape));
    std::string text;
    if (!kernel::sat::WriteText({body.get()}, kernel::sat::WriteOptions{}, text, nullptr)) return TopoDS_Shape();
    auto r = ReadText(text);
    BODY* back = onlyBody(r);
    // An OCCT shape shares its geometry by handle, so it stays usable after `r` and its body are
    // gone.
    return back != nullptr ? KERNEL_Shape(back) : TopoDS_Shape();
}

}  // namespace

// Solids written inside out (their faces looking inwards) come back turned
// the right way, each of several on its own; sound solids stay as they are.
TEST_F(SatReader, SolidsWrittenInsideOutComeBackTurnedOutwards)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(2, 3, 4).Shape();
    // The cylinder starts at z = -1 and is 12 long, so it sticks out of the box at both ends and
    // the cut goes right through. What it removes is pi * 4 * 10.
    const TopoDS_Shape holed = BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(10, 10, 10).Shape(),
                                               BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, -1), gp::DZ()), 2, 12).Shape())
                                   .Shape();
    const TopoDS_Shape cone = BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(1, 2, 3), gp_Dir(1, 1, 0)), 2, 1, 3).Shape();
    BRep_Builder builder;
    TopoDS_Compound pair;
    builder.MakeCompound(pair);
    // One solid is reversed and the other is not, so the reader cannot decide for the body as a
    // whole: turning both together would give 24 - 1 = 23 instead of 25.
    builder.Add(pair, box.Reversed());
    builder.Add(pair, BRepPrimAPI_MakeBox(gp_Pnt(10, 0, 0), 1, 1, 1).Shape());
    // Volumes are those of the solids the right way round. The cone's is pi * h / 3 * (R^2 + R * r
    // + r^2) with h = 3, R = 2 and r = 1, that is 7 pi.
    const struct {
        const char* what;
        TopoDS_Shape shape;
        double volume;
    } cases[] = {
        {"a box", box, 24},
        {"a box inside out", box.Reversed(), 24},
        {"a box with a hole inside out", holed.Reversed(), 1000 - 40 * M_PI},
        {"a cone inside out", cone.Reversed(), M_PI * 3 / 3 * (4 + 2 + 1)},
        {"two solids, one inside out", pair, 25},
    };
    for (const auto& c : cases) {
        const TopoDS_Shape s = readBack(c.shape);
        ASSERT_FALSE(s.IsNull()) << c.what;
        EXPECT_TRUE(valid(s)) << c.what;
        EXPECT_NEAR(volume(s), c.volume, 1e-6 * c.volume) << c.what;
        // Looks at the solids one by one, since a sum does not tell which of them is turned.
        for (TopExp_Explorer it(s, TopAbs_SOLID); it.More(); it.Next())
            EXPECT_GT(volume(it.Current()), 0) << c.what;
    }
}

// Solids with parts of cylinders, cones and tori, whose arcs and lines lie
// on those surfaces a period apart from where a closed form would put them,
// read back sound and whole.
TEST_F(SatReader, SolidsWithPartsOfSurfacesOfRevolutionReadBackWhole)
{
    // Off the origin and tilted, so an error in placing or turning the surfaces cannot hide behind
    // the coordinate axes.
    const gp_Ax2 axis(gp_Pnt(3, -2, 1), gp_Dir(0, 1, 1));
    // The last argument is the sweep angle in radians. None is a full turn, so the curved faces
    // end at sides where a full solid would have its seam.
    const struct {
        const char* what;
        TopoDS_Shape shape;
    } cases[] = {
        {"half a cylinder", BRepPrimAPI_MakeCylinder(axis, 2, 5, M_PI).Shape()},
        {"three quarters of a cylinder", BRepPrimAPI_MakeCylinder(axis, 2, 5, 1.5 * M_PI).Shape()},
        {"a quarter of a cone", BRepPrimAPI_MakeCone(axis, 2, 1, 3, 0.5 * M_PI).Shape()},
        {"a third of a torus", BRepPrimAPI_MakeTorus(axis, 4, 1, 2 * M_PI / 3).Shape()},
        {"a slice of a sphere", BRepPrimAPI_MakeSphere(axis, 2, 0.7 * M_PI).Shape()},
    };
    for (const auto& c : cases) {
        // Makes sure the source is sound, so that a later failure speaks of the writing and
        // reading.
        ASSERT_TRUE(valid(c.shape)) << c.what;
        const TopoDS_Shape s = readBack(c.shape);
        ASSERT_FALSE(s.IsNull()) << c.what;
        EXPECT_TRUE(valid(s)) << c.what;
        // A face lost, or split at a seam, would change this count even where the volume still
        // agreed.
        EXPECT_EQ(count(s, TopAbs_FACE), count(c.shape, TopAbs_FACE)) << c.what;
        EXPECT_NEAR(volume(s), volume(c.shape), 1e-6 * volume(c.shape)) << c.what;
    }
}
