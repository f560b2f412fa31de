/*
 * Builds shapes, writes them as SAT text with WriteText and checks the result by reading that text
 * back. In the main round trip, decorate first gives the source body ids and colours, then
 * signatures reduces source and copy to maps from id to text that can be compared directly. Other
 * tests cover a free point, refused versions, loading in an outside Python program and the header
 * date. The helpers in the unnamed namespace hold no state, but the date test swaps the process's
 * wall clock and has to put it back.
 */
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>

#include <array>
#include <cmath>
#include <ctime>
#include <fstream>
#include <map>

#include "kernel_test_support.h"
#include "sat_fixtures.h"
#include "base/wall_clock.h"

using namespace sat_fixtures;
using kernel::sat::ReadText;
using kernel::sat::WriteOptions;
using kernel::sat::WriteText;

namespace {

class SatWriter : public KernelTest {};

TopoDS_Shape holedBox()
{
    // The cutter runs from z = -1 to z = 11, past both ends of the box (0 to 10), so no cutter
    // face coincides with a box face and the hole goes right through.
    gp_Ax2 axis(gp_Pnt(5, 5, -1), gp_Dir(0, 0, 1));
    return BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(10, 10, 10).Shape(), BRepPrimAPI_MakeCylinder(axis, 2, 12).Shape())
        .Shape();
}

TopoDS_Shape splineSheet()
{
    // The arrays are indexed from 1, so the loops run from 1 to 4 and those indices also serve as
    // x and y.
    TColgp_Array2OfPnt poles(1, 4, 1, 4);
    for (int i = 1; i <= 4; i++)
        for (int j = 1; j <= 4; j++) poles(i, j) = gp_Pnt(i, j, std::sin(i * 0.7) * std::cos(j * 0.5));
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0, knots(2) = 1;
    TColStd_Array1OfInteger mults(1, 2);
    // Multiplicity 4 is degree 3 plus 1, which clamps the patch at both ends. It also fixes the
    // pole count: 4 + 4 - 3 - 1 = 4 in each direction, matching the 4 x 4 array.
    mults(1) = mults(2) = 4;
    Handle(Geom_BSplineSurface) s = new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
    return BRepBuilderAPI_MakeFace(s, 1e-7).Shape();
}

TopoDS_Shape twoBoxes()
{
    BRep_Builder b;
    TopoDS_Compound c;
    b.MakeCompound(c);
    b.Add(c, BRepPrimAPI_MakeBox(1, 2, 3).Shape());
    b.Add(c, BRepPrimAPI_MakeBox(gp_Pnt(5, 0, 0), 2, 2, 2).Shape());
    return c;
}

// A sheet encloses no volume, so a shape without solids is measured by its area.
double measure(const TopoDS_Shape& s) { return count(s, TopAbs_SOLID) > 0 ? volume(s) : area(s); }

// Every face, edge and vertex of a body gets an id and a colour of its own.
void decorate(BODY* body)
{
    // The counter runs on through faces, edges and vertices without restarting, so no id is shared
    // between kinds.
    long id = 100;
    int k = 0;
    auto paint = [&](auto& handles, bool colour) {
        for (auto& h : handles) {
            GEI_SetId(h.get(), id++);
            // Red takes five values and blue three, so a pair repeats after 15 elements; k = 7
            // gives red 0.5 and blue 0.5. All are exact binary fractions, so they print the same
            // before and after the trip.
            if (colour) GEI_SetAcisColor(rgb_color{(k % 5) / 4.0, 0.5, 1 - (k % 3) / 2.0}, h.get());
            ++k;
        }
    };
    paint(body->data().faceHandles, true);
    paint(body->data().edgeHandles, true);
    paint(body->data().vertexHandles, false);
}

// Id -> colour (faces, edges) or position (vertices), rounded to 1e-9.
template <class Handles>
std::map<long, std::string> signatures(const Handles& handles)
{
    std::map<long, std::string> out;
    for (auto& h : handles) {
        // Stays empty for an element without a colour, which still gets an entry, so a lost colour
        // shows up as a difference.
        char text[128] = "";
        rgb_color c;
        if (h->Kind() == KernelKind::Vertex) {
            const Pt3D p = KERNEL_VertexPoint(h.get());
            // Adding 0.0 turns a negative zero into a plain zero; otherwise "-0.000000000" and
            // "0.000000000" would compare as different positions.
            std::snprintf(text, sizeof text, "%.9f %.9f %.9f", p.x + 0.0, p.y + 0.0, p.z + 0.0);
        } else if (GEI_GetAcisColor(h.get(), false, &c)) {
            std::snprintf(text, sizeof text, "%g %g %g", c.red, c.green, c.blue);
        }
        // A repeated id overwrites the earlier entry, leaving a shorter map.
        out[GEI_GetId(h.get())] = text;
    }
    return out;
}

}  // namespace

TEST_F(SatWriter, BodiesWrittenAndReadBackKeepKindsCountsMeasuresIdsAndColours)
{
    const struct {
        const char* what;
        TopoDS_Shape shape;
    } cases[] = {
        {"box", BRepPrimAPI_MakeBox(10, 20, 30).Shape()},
        {"cylinder", BRepPrimAPI_MakeCylinder(3, 7).Shape()},
        {"cone", BRepPrimAPI_MakeCone(4, 1, 6).Shape()},
        {"sphere", BRepPrimAPI_MakeSphere(5).Shape()},
        {"torus", BRepPrimAPI_MakeTorus(6, 2).Shape()},
        {"box with a through hole", holedBox()},
        {"B-spline patch sheet", splineSheet()},
        {"two disjoint solids", twoBoxes()},
        {"free edge", BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(1, 2, 3), gp_Dir(0, 1, 1)), 4), 0.5, 2.5).Shape()},
    };
    for (const auto& c : cases) {
        std::unique_ptr<BODY> body(KERNEL_MakeBody(c.shape));
        decorate(body.get());
        std::string text;
        short error = 0;
        ASSERT_TRUE(WriteText({body.get()}, WriteOptions{}, text, &error)) << c.what;
        auto r = ReadText(text);
        BODY* back = onlyBody(r);
        ASSERT_NE(back, nullptr) << c.what << ": " << (r.log.empty() ? "" : r.log.front()) << "\n" << text;
        // The reference is the shape held by the written body, not the one the case started from.
        const TopoDS_Shape a = KERNEL_Shape(body.get()), b = KERNEL_Shape(back);
        EXPECT_TRUE(valid(b)) << c.what;
        for (TopAbs_ShapeEnum kind : {TopAbs_SOLID, TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX})
            EXPECT_EQ(count(b, kind), count(a, kind)) << c.what << " kind " << kind;
        // The free edge has no faces and so neither area nor volume to compare.
        if (count(a, TopAbs_FACE) > 0) {
            // The tolerance is relative above 1 and absolute below: the box of volume 6000 may
            // differ by 6e-4.
            const double size = std::max(1.0, measure(a));
            EXPECT_NEAR(measure(b), measure(a), 1e-7 * size) << c.what;
        }
        EXPECT_EQ(GEI_ClosedBody(back, 0), GEI_ClosedBody(body.get(), 0)) << c.what;
        // Every id comes back on an element of the same kind, with its
        // colour or its position.
        EXPECT_EQ(signatures(back->data().faceHandles), signatures(body->data().faceHandles)) << c.what;
        EXPECT_EQ(signatures(back->data().edgeHandles), signatures(body->data().edgeHandles)) << c.what;
        EXPECT_EQ(signatures(back->data().vertexHandles), signatures(body->data().vertexHandles)) << c.what;
    }
}

TEST_F(SatWriter, AFreePointIsWrittenAndReadBackAsAFreePoint)
{
    APOINT point(Pt3D(1.5, -2, 1e-3));
    std::string text;
    ASSERT_TRUE(WriteText({&point}, WriteOptions{}, text, nullptr));
    auto r = ReadText(text);
    ASSERT_EQ(r.EntityCount(), 1u);
    ENTITY* e = r.saves[0].entities[0].get();
    ASSERT_EQ(e->Kind(), KernelKind::Point);
    // With tolerance 0 the text must carry enough digits to restore 1e-3, which binary cannot hold
    // exactly.
    EXPECT_TRUE(near(static_cast<APOINT*>(e)->Position(), point.Position(), 0));
}

TEST_F(SatWriter, AVersionBelowSevenIsRefusedAndNothingWritten)
{
    std::unique_ptr<BODY> body(makeBoxBody());
    // 699 lies just under the limit of 700.
    for (int version : {400, 500, 600, 699}) {
        WriteOptions options;
        options.version = version;
        // A marker value, to show that a refusal leaves the caller's string alone.
        std::string text = "untouched";
        short error = 0;
        EXPECT_FALSE(WriteText({body.get()}, options, text, &error)) << version;
        EXPECT_EQ(error, kernel::sat::STR_SatOldVersion) << version;
        EXPECT_EQ(text, "untouched") << version;
    }
    const std::string why = kernel::sat::MessageText(kernel::sat::STR_SatOldVersion);
    EXPECT_NE(why.find("7.0"), std::string::npos) << why;
}

TEST_F(SatWriter, OurBoxCylinderAndSquareSheetLoadInEzdxf)
{
    testing_support::TempDir dir;
    // The note's square sheet, from our reader, written again by our writer.
    auto square = ReadText(sat_fixtures::square());
    ASSERT_NE(onlyBody(square), nullptr);
    const struct {
        const char* what;
        BODY* body;
        int faces;
        std::vector<std::array<double, 3>> corners;  // empty: only loaded
    } cases[] = {
        {"box", makeBoxBody(1, 2, 3), 6,
         {{0, 0, 0}, {0, 0, 3}, {0, 2, 0}, {0, 2, 3}, {1, 0, 0}, {1, 0, 3}, {1, 2, 0}, {1, 2, 3}}},
        {"cylinder", KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(1, 2).Shape()), 3, {}},
        {"square sheet", onlyBody(square), 1, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}},
    };
    for (const auto& c : cases) {
        std::string text;
        ASSERT_TRUE(WriteText({c.body}, WriteOptions{}, text, nullptr)) << c.what;
        const std::string in = dir.file("in.sat"), out = dir.file("out.txt");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the program opens it.
        std::ofstream(in, std::ios::binary) << text;
        ASSERT_EQ(kestro_test::runProgram({kPython, peerScript(), "load", in, out}, dir.file("err.txt")), 0)
            << c.what << ": " << testing_support::readFile(dir.file("err.txt"));
        const std::string got = testing_support::readFile(out);
        EXPECT_NE(got.find("bodies 1\nfaces " + std::to_string(c.faces) + "\n"), std::string::npos) << c.what << got;
        if (c.corners.empty()) continue;
        std::string expected;
        for (const auto& p : c.corners) {
            char line[96];
            std::snprintf(line, sizeof line, "vertex %.9f %.9f %.9f\n", p[0], p[1], p[2]);
            expected += line;
        }
        EXPECT_NE(got.find(expected), std::string::npos) << c.what << ":\n" << got;
    }
    // Only the first two bodies were created for this table; the sheet stays with the read result.
    delete cases[0].body;
    delete cases[1].body;
}

TEST_F(SatWriter, TheHeaderDateComesFromTheWallClock)
{
    // 2 January 2027, noon local time: a file written twice under a set
    // clock is the same file.
    WallClock::Set([] {
        std::tm t{};
        // Years count from 1900 and months from 0; -1 lets mktime work out daylight saving.
        t.tm_year = 127, t.tm_mon = 0, t.tm_mday = 2, t.tm_hour = 12, t.tm_isdst = -1;
        return std::mktime(&t);
    });
    std::unique_ptr<BODY> body(makeBoxBody());
    std::string first, second;
    ASSERT_TRUE(WriteText({body.get()}, WriteOptions{}, first, nullptr));
    ASSERT_TRUE(WriteText({body.get()}, WriteOptions{}, second, nullptr));
    WallClock::Set(nullptr);
    // The weekday was never set above, so "Sat" has to be derived from the time itself.
    EXPECT_NE(first.find("Sat Jan 02 12:00:00 2027"), std::string::npos) << first.substr(0, 200);
    EXPECT_EQ(first, second);
}
