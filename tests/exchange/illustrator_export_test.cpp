// The Illustrator export against golden files written from the format: the
// header and trailer, layer blocks, colours and pen widths, paths, texts,
// the filter, escapes, shaded and hidden-line solids and the bounding box.
#include "exchange/illustrator_export.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "annotation/text.h"
#include "annotation/text_style.h"
#include "base/wall_clock.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/length_dimension.h"
#include "display/render_options.h"
#include "drawing/auxview.h"
#include "entities/core/links.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/curves/polygon.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/mesh.h"
#include "exchange/entity_creation.h"
#include "vector_output_fixture.h"
#include "kernel/bodies/test_bodies.h"
#include "kernel/kernel.h"
#include "platform/windows.h"

using namespace exchange_testing;

namespace {

// Builds small drawings, exports them with AI_Write and checks the text that comes out, either
// against a golden file or by picking out single lines. The entities go into the shared list
// `thelist` and are written through the shared view and RenderOptions, so a test that needs a
// different drawing empties the list between writes. The written bytes are split here at every
// carriage return or line feed, and the helpers that search, count or cut out the body all work on
// those lines without their ends. The expected numbers rest on a top view at 72 points to the
// inch.
std::vector<std::string> crLines(const std::string& text)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

class IllustratorExportTest : public VectorOutputTest {
protected:
    // The default mode 2 writes the drawing whatever is selected, while mode 3 keeps to the
    // selection. The check is EXPECT because a fatal assertion cannot be used in a function that
    // returns a value.
    std::string write(short mode = 2)
    {
        const FileNameSpec spec = specFor("out.ai");
        EXPECT_EQ(AI_Write(&spec, mode), 1);
        return filecmd_testing::readBytes(pathOf("out.ai"));
    }
    static std::string golden(const std::string& name)
    {
        // Binary mode keeps the carriage returns as they are. A file that cannot be opened gives
        // an empty string, which expectGolden reports as missing.
        std::ifstream in(std::string(KESTRO_MESH_EXCHANGE_DATA) + "/illustrator/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The golden file's lines against the written ones. A golden line "~ m"
    // stands for one move of two numbers, "~ c*" for one or more curve lines
    // of six numbers each, whose end points are returned in `curveEnds`.
    static void expectGolden(const std::string& written, const std::string& name,
                             std::vector<std::pair<double, double>>* curveEnds = nullptr)
    {
        const std::vector<std::string> want = crLines(golden(name)), got = crLines(written);
        ASSERT_FALSE(want.empty()) << name << " is missing";
        // Two positions are kept, `i` in the golden lines and `g` in the written ones, because one
        // "~ c*" can use up many written lines.
        size_t g = 0;
        for (size_t i = 0; i < want.size(); ++i, ++g) {
            ASSERT_LT(g, got.size()) << "the file ends before line " << i + 1 << " of " << name;
            if (want[i] == "~ m") {
                double x, y;
                char op = 0;
                EXPECT_EQ(std::sscanf(got[g].c_str(), " %lf %lf %c", &x, &y, &op), 3) << "line " << g + 1;
                EXPECT_EQ(op, 'm') << "line " << g + 1 << ": " << got[g];
                continue;
            }
            if (want[i] == "~ c*") {
                size_t n = 0;
                // Takes curve lines for as long as they match, so a golden file must not spell out
                // a curve line directly after "~ c*": it would already have been used up.
                for (; g < got.size(); ++g, ++n) {
                    double v[6];
                    char op = 0;
                    if (std::sscanf(got[g].c_str(), " %lf %lf %lf %lf %lf %lf %c", &v[0], &v[1], &v[2], &v[3], &v[4],
                                    &v[5], &op) != 7 || op != 'c')
                        break;
                    // The last two of the six numbers are the end point of the Bezier piece; the
                    // first four are its control points.
                    if (curveEnds != nullptr) curveEnds->emplace_back(v[4], v[5]);
                }
                EXPECT_GT(n, 0u) << "no curve line at line " << g + 1;
                // The inner loop stops on the first line that is not a curve, and the outer loop's
                // own step would skip it; stepping back once makes that line the next one
                // compared.
                --g;
                continue;
            }
            EXPECT_EQ(got[g], want[i]) << "line " << g + 1 << " against line " << i + 1 << " of " << name;
        }
        // The loop ends with the golden lines, so surplus written lines show up only here.
        EXPECT_EQ(g, got.size()) << "lines after the end of " << name;
    }

    static bool hasLine(const std::string& written, const std::string& line)
    {
        for (const std::string& l : crLines(written))
            if (l == line) return true;
        return false;
    }
    static long countLines(const std::string& written, const std::string& suffix)
    {
        long n = 0;
        // A suffix starting with a carriage return is a whole line.
        const bool whole = !suffix.empty() && suffix[0] == '\r';
        // The lines have lost their ends by now, so the marker is taken off before comparing.
        // "\rS" counts the lines that are just S, where "S" would count every line ending in S.
        const std::string end = whole ? suffix.substr(1) : suffix;
        for (const std::string& l : crLines(written))
            if (whole ? l == end : l.size() >= end.size() && l.compare(l.size() - end.size(), end.size(), end) == 0)
                ++n;
        return n;
    }
    // The lines between the end of the setup and the trailer.
    static std::vector<std::string> body(const std::string& written)
    {
        std::vector<std::string> all = crLines(written), out;
        bool in = false;
        // The end is tested before a line is kept and the start after it, so neither marker line
        // becomes part of the body.
        for (const std::string& l : all) {
            if (l == "gsave annotatepage grestore showpage") break;
            if (in) out.push_back(l);
            if (l == "%%EndSetup") in = true;
        }
        return out;
    }
    SolidClass* box(const char* layer, RGB8 colour)
    {
        EntData* s = solid(test_bodies::box(10, 10, 10), colour);
        kx_layerEntity(s, layer, 1);
        return SOLID_Cast(s);
    }

    LineClass* polyline(const std::vector<Pt3D>& pts, const char* layer = nullptr)
    {
        LineClass* line = nullptr;
        kx_PolyLine(pts.data(), long(pts.size()), &line);
        if (layer != nullptr) kx_layerEntity(line, layer, 1);
        // The line is already in the list when it is returned; tests go on to set its colour,
        // width or selection through the pointer before they write.
        thelist->Insert(line);
        return line;
    }
    TextClass* text(const Pt3D& at, const char* s, const char* layer)
    {
        TextClass* t = nullptr;
        kx_Text(at, &t);
        kx_strText(s, t);
        kx_heightText(0.5, t);
        t->SetTextType(TEXT_GetFontID("Helvetica"));
        kx_layerEntity(t, layer, 1);
        // Regen comes after the string, height and font are set, so that the text is built from
        // them.
        t->Regen();
        thelist->Insert(t);
        return t;
    }

};

TEST_F(IllustratorExportTest, TheViewIsATopViewOf72PointsAnInch)
{
    EXPECT_EQ(SYS_GetScreenDPI(), 72);
    // A point keeps its model coordinates in the view, and the scale of 72 turns one unit into 72
    // points. Other tests rely on this, for instance when a 2 by 1 line gives a 144 by 72 box.
    Pt3D p(1, 2, 0);
    view.ModToView(1, &p);
    EXPECT_NEAR(p.x, 1, 1e-12);
    EXPECT_NEAR(p.y, 2, 1e-12);
    EXPECT_NEAR(view.data.xScale, 72, 1e-9);
}

TEST_F(IllustratorExportTest, ALineACircleAndATextOnTwoLayersAreTheGoldenFile)
{
    LineClass* line = polyline({{0, 0, 0}, {2, 1, 0}}, "A");
    line->Color(RGB8{255, 0, 0});
    line->m_flags.pen.SetWidth(1.0f);
    CircleClass* circle = nullptr;
    // The circle spans 0.5 to 1.5 by 0 to 1 and stays inside the line's 2 by 1 extent. The page
    // origin therefore remains at the model's, and the centre lands at 72, 36.
    kx_Circle(Pt3D(1, 0.5, 0), 0.5, &circle);
    kx_layerEntity(circle, "A", 1);
    circle->Color(RGB8{0, 0, 0});
    circle->m_flags.pen.SetWidth(0.0f);
    circle->Regen();
    thelist->Insert(circle);
    TextClass* t = text(Pt3D(0.5, 0.25, 0), "ab", "B");
    t->Color(RGB8{0, 0, 255});
    t->m_flags.pen.SetWidth(0.0f);
    const std::string written = write();
    std::vector<std::pair<double, double>> ends;
    expectGolden(written, "two_layers.ai", &ends);
    // The circle's Bezier pieces end on the circle, 36 points about (72, 36).
    for (auto [x, y] : ends) EXPECT_NEAR(std::hypot(x - 72, y - 36), 36, 0.2) << x << " " << y;
    // The date line alone ends with a line feed, as the C library's date
    // text does; every other line with a carriage return.
    EXPECT_NE(written.find("2027\n%%BoundingBox"), std::string::npos);
    EXPECT_EQ(written.find("\r\n"), std::string::npos);
}

TEST_F(IllustratorExportTest, NothingPassingTheFilterLeavesTheHeaderAndTrailerCountingTheLayers)
{
    polyline({{0, 0, 0}, {2, 1, 0}}, "A");
    // Mode 3 asks for selected entities and the line was never selected, so the filter drops the
    // only entity there is.
    expectGolden(write(3), "nothing_filed.ai");
}

TEST_F(IllustratorExportTest, ParenthesesAndBackslashesOfLayerNamesAndTextsAreEscaped)
{
    // One string serves as both layer name and text, so both places that write a string are
    // checked. The literal stands for a(b)c\d, and each parenthesis and the backslash gain a
    // backslash in front.
    text(Pt3D(0, 0, 0), "a(b)c\\d", "a(b)c\\d");
    const std::string written = write();
    EXPECT_TRUE(hasLine(written, "(a\\(b\\)c\\\\d) Ln")) << written;
    EXPECT_TRUE(hasLine(written, "(a\\(b\\)c\\\\d) Tx")) << written;
}

TEST_F(IllustratorExportTest, PenWidthsAreWrittenInPoints)
{
    // A positive width is already in points and is written unchanged; a negative one is in inches,
    // so -0.5 becomes 0.5 * 72 = 36. The trailing space belongs to the expected line, because
    // hasLine compares whole lines.
    struct Case {
        float width;
        const char* line;
    } cases[] = {
        {72.0f, " 72.000000 w "},
        {-0.5f, " 36.000000 w "},
        {0.25f, " 0.250000 w "},
        {0.0f, " 0.000000 w "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        thelist->FreeList(1);
        LineClass* line = polyline({{0, 0, 0}, {1, 0, 0}}, "A");
        line->m_flags.pen.SetWidth(c.width);
        EXPECT_TRUE(hasLine(write(), c.line));
    }
}

TEST_F(IllustratorExportTest, ARotatedTextIsLeftOut)
{
    polyline({{0, 0, 0}, {1, 0, 0}}, "A");
    // The text shares its layer with a plain line, so the missing text cannot be put down to the
    // layer being skipped.
    TextClass* t = text(Pt3D(0, 0, 0), "turned", "A");
    t->SetAngle(30);
    const std::string written = write();
    EXPECT_EQ(written.find("turned"), std::string::npos);
    EXPECT_EQ(countLines(written, " Tp"), 0);
    EXPECT_EQ(countLines(written, " L"), 1) << "the line is still written";
}

TEST_F(IllustratorExportTest, ALineOfSubKindThreeWritesOnlyItsColourAndWidth)
{
    LineClass* line = polyline({{0, 0, 0}, {1, 0, 0}}, "A");
    line->m_flags.subType = LINE_SUBKIND_CONSTRUCTION;
    const std::vector<std::string> lines = body(write());
    // The exact count guards the indexing below and also shows that no path was written: the width
    // at index 4 is followed at once by the end of the layer at index 5.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[3], " 1.000000 1.000000 1.000000 0 K");
    EXPECT_EQ(lines[4].substr(lines[4].size() - 3), " w ");
    EXPECT_EQ(lines[5], "LB");
}

TEST_F(IllustratorExportTest, TheSelectionWritesSelectedGroupsWholeAndLeavesOutUnselectedOnes)
{
    // Members get the opposite selection of their group in both calls, so the result shows that
    // the group's own flag decides and the members' flags do not.
    auto group = [&](const char* name, bool selectGroup, bool selectMembers) {
        GroupClass* g = nullptr;
        kx_Group(name, &g);
        kx_layerEntity(g, "A", 1);
        // Each member is a line of two points and so writes one " L", which makes two for the
        // whole group.
        for (double y : {0.0, 1.0}) {
            LineClass* member = polyline({{0, y, 0}, {1, y, 0}}, "A");
            kx_GroupAdd(member, g);
            member->m_flags.selected = selectMembers ? 1 : 0;
        }
        g->m_flags.selected = selectGroup ? 1 : 0;
        g->Regen();
        thelist->Insert(g);
        return g;
    };
    group("unselected", false, true);
    std::string written = write(3);
    EXPECT_EQ(countLines(written, "*u"), 0);
    EXPECT_EQ(countLines(written, " L"), 0) << "members of an unselected group stay out";
    thelist->FreeList(1);
    group("selected", true, false);
    written = write(3);
    EXPECT_EQ(countLines(written, "*u"), 1);
    EXPECT_EQ(countLines(written, "*U"), 1);
    EXPECT_EQ(countLines(written, " L"), 2) << "every member of a selected group";
}

TEST_F(IllustratorExportTest, AWhiteAndABlackSolidAreBothShadedFromGrey)
{
    RenderOptions->drawMode = kRenderGouraud;
    box("S", RGB8{255, 255, 255});
    const std::vector<std::string> white = body(write());
    thelist->FreeList(1);
    box("S", RGB8{0, 0, 0});
    const std::vector<std::string> black = body(write());
    // Two empty bodies would also compare equal, so the size is checked first.
    ASSERT_GT(white.size(), 10u);
    EXPECT_EQ(white, black);
    long triangles = 0;
    // A line that is just "b" closes one filled and stroked path, which here is one triangle.
    for (const std::string& l : white)
        if (l == "b") ++triangles;
    EXPECT_GE(triangles, 6) << "three faces face the viewer, two triangles each at least";
    // Pure black and pure white fills must not both occur, which would mean that the shading runs
    // the whole way from one to the other.
    EXPECT_FALSE(std::count(white.begin(), white.end(), " 0.000000 0.000000 0.000000 0 k") > 0 &&
                 std::count(white.begin(), white.end(), " 1.000000 1.000000 1.000000 0 k") > 0);
}

TEST_F(IllustratorExportTest, ABoxInHiddenLineModeWritesItsVisibleEdgesOnly)
{
    // The eye looks along the box's diagonal, so three faces are seen. The three edges that meet
    // at the far corner are hidden, which leaves nine of twelve.
    view.MakeView(Pt3D(105, 105, 105), Pt3D(5, 5, 5), Pt3D(0, 0, 1));
    view.SetWinLimits(0, 0, 720, 720);
    view.SetViewLimits(-20, -20, -1000, 20, 20, 1000, 0);
    RenderOptions->drawMode = kRenderHidden;
    box("S", RGB8{0, 0, 255});
    const std::string written = write();
    EXPECT_EQ(countLines(written, " m"), 9) << "nine of the twelve edges show";
    // Every visible edge is a path of its own, so the moves and the strokes must come to the same
    // number.
    EXPECT_EQ(countLines(written, "\rS"), 9);
    EXPECT_EQ(countLines(written, " b"), 0);
    RenderOptions->drawMode = kRenderWireframe;
    EXPECT_GE(countLines(write(), " m"), 12) << "the wireframe shows every edge";
}

TEST_F(IllustratorExportTest, TheBoundingBoxIsTheDrawingsExtentInPagePoints)
{
    struct Case {
        Pt3D from, to;
        // Only the extent counts, not the position: from (1, 1) to (3, 1.5) is 2 by 0.5 inches,
        // hence 144 by 36. The third case does the same with negative coordinates.
        const char* box;
    } cases[] = {
        {{0, 0, 0}, {2, 1, 0}, "%%BoundingBox: 0 0 144 72"},
        {{1, 1, 0}, {3, 1.5, 0}, "%%BoundingBox: 0 0 144 36"},
        {{-1, -2, 0}, {0, 0, 0}, "%%BoundingBox: 0 0 72 144"},
    };
    for (const Case& c : cases) {
        thelist->FreeList(1);
        polyline({c.from, c.to}, "A");
        const std::string written = write();
        // In each case `from` is the lower-left corner and the line's first point, so its move
        // must come out as zero, zero.
        EXPECT_TRUE(hasLine(written, c.box)) << c.box;
        // The lower-left corner lands on the page origin.
        EXPECT_TRUE(hasLine(written, " 0.000000 0.000000 m")) << c.box;
    }
}

TEST_F(IllustratorExportTest, ADimensionWritesItsPiecesAndAFilledArrowheadForEachEndItsPiecesShow)
{
    // The dimension settings are global. They are copied here and put back before the first fatal
    // assertion, so a failure cannot carry them into other tests.
    const DimenStruct saved = gDimenData;
    // The settings are filled in before the dimension is created and regenerated, so that it takes
    // its text height from them.
    DIMEN_InitDimenStruct(&gDimenData, 3);
    gDimenData.textHeight = 0.25;
    LineClass* curve = polyline({{0, 1, 0}, {6, 1, 0}}, "A");
    auto* length = new LengthDimen(curve, Pt3D(1, 1, 0), Pt3D(5, 1, 0), Pt3D(), Pt3D(0, 0, 1));
    LINK_AddPCLink(curve, length, LENGTH_ParentLink, 0, 1);
    kx_layerEntity(length, "A", 1);
    thelist->Insert(length);
    length->Regen();
    qozList pieces;
    // The expected number of arrowheads comes from the dimension's own pieces and not from a
    // constant. A piece can show one at its start and one at its end, so it may count twice.
    length->Explode(pieces);
    long ends = 0;
    for (long i = 0; i < pieces.Count(); ++i) {
        auto* e = static_cast<EntData*>(pieces.Data(i));
        const long shown = e->m_flags.pen.QryShowArrowStart() + e->m_flags.pen.QryShowArrowEnd();
        ends += shown;
        // The exploded pieces belong to the test and are freed one by one once their flags have
        // been read.
        delete e;
    }
    const std::string written = write();
    gDimenData = saved;
    ASSERT_GT(ends, 0) << "the dimension shows arrowheads";
    // One filled arrowhead a shown end, each its own closed outline.
    std::vector<std::string> firstPoints;
    const std::vector<std::string> lines = body(written);
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].size() > 2 && lines[i].compare(lines[i].size() - 2, 2, " m") == 0) {
            // From a move, all the " L" lines are passed over to reach the operator that ends the
            // path. Only "b" and "f" fill, so the dimension's stroked lines, ending in S, are not
            // taken for arrowheads.
            size_t k = i + 1;
            while (k < lines.size() && lines[k].size() > 2 && lines[k].compare(lines[k].size() - 2, 2, " L") == 0) ++k;
            if (k < lines.size() && (lines[k] == "b" || lines[k] == "f")) firstPoints.push_back(lines[i]);
        }
    EXPECT_EQ(long(firstPoints.size()), ends) << written;
    // std::unique drops only neighbouring duplicates, hence the sort. Two filled outlines with the
    // same first point would be one arrowhead written twice.
    std::sort(firstPoints.begin(), firstPoints.end());
    EXPECT_EQ(std::unique(firstPoints.begin(), firstPoints.end()), firstPoints.end()) << "no arrowhead twice";
}

TEST_F(IllustratorExportTest, AMeshIsWrittenAsShadedTrianglesInEveryRenderMode)
{
    // The mesh hooks are installed before the mesh is created and regenerated.
    MESH_InstallHooks();
    MeshClass* mesh = nullptr;
    ASSERT_EQ(kx_Mesh(Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 1, 0), Pt3D(0, 1, 0), &mesh), 0);
    kx_layerEntity(mesh, "M", 1);
    mesh->Color(RGB8{200, 40, 40});
    mesh->Regen();
    thelist->Insert(mesh);
    // The same mesh is written in both modes and must pass the same checks, so wireframe may not
    // reduce it to edges.
    for (unsigned char mode : {kRenderWireframe, kRenderGouraud}) {
        SCOPED_TRACE(int(mode));
        RenderOptions->drawMode = mode;
        const std::string written = write();
        // The triangles, cut small for the depth sort, cover the 2 by 1
        // inches of the quadrilateral once: 144 by 72 points.
        const std::vector<std::string> lines = body(written);
        double area = 0;
        long triangles = 0;
        // Looks at five lines at a time: the move, two line operators, one line that is not
        // checked, and the closing "b". The bound keeps i + 4 inside the body.
        for (size_t i = 0; i + 4 < lines.size(); ++i) {
            double x[3], y[3];
            char op[3] = {};
            if (std::sscanf(lines[i].c_str(), " %lf %lf %c", &x[0], &y[0], &op[0]) != 3 || op[0] != 'm') continue;
            for (int k = 1; k < 3; ++k) std::sscanf(lines[i + size_t(k)].c_str(), " %lf %lf %c", &x[k], &y[k], &op[k]);
            ASSERT_EQ(op[1], 'L');
            ASSERT_EQ(op[2], 'L');
            EXPECT_EQ(lines[i + 4], "b");
            // Half the cross product of two sides is the triangle's area, made positive because
            // the corners may run either way round.
            area += std::fabs((x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0])) / 2;
            ++triangles;
        }
        EXPECT_GE(triangles, 2);
        // A missing triangle lowers the sum and a repeated one raises it. The full area is 10368
        // square points, and the tolerance of a thousandth allows for about 10 of them.
        EXPECT_NEAR(area, 144.0 * 72.0, 144.0 * 72.0 * 1e-3);
        EXPECT_TRUE(hasLine(written, "%%BoundingBox: 0 0 144 72"));
    }
}

// A view of hidden lines on a sheet writes the curves its line pass made,
// the hidden one under a dash array, and not its body's own edges, which
// would draw every edge of it solid; a shaded view writes the same dashed
// hidden edge over its shaded body, as the sheet draws its line pass over
// its shaded one.
TEST_F(IllustratorExportTest, AHiddenLineViewWritesItsLinePassCurvesWithTheHiddenOnesDashed)
{
    // The pattern table has to be filled before LFM_Hidden_ID can be used; the assertion makes
    // sure that the id names a pattern before the hidden edge is given it.
    LFM_InitTable();
    ASSERT_GT(LFM_Hidden_ID, 0);
    for (const short shadeMode : {short(0), short(5)}) {
        SCOPED_TRACE("shade mode " + std::to_string(shadeMode));
        thelist->FreeList(1);
        Pt3D corners[2] = {Pt3D(1, 6, 0), Pt3D(4, 4, 0)};
        auto* v = new AuxViewClass(&view, corners, 0);
        v->m_flags.SetSubType(AUXVIEW_Standard);
        v->view->MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        v->renderMode = 7;
        v->shadeMode = shadeMode;
        kx_layerEntity(v, "Sheet", 1);
        thelist->Insert(v);
        AUXVIEW_UpdateWindowFrame(v);
        EntData* box = solid(test_bodies::box(1, 1, 1), RGB8{0, 0, 0});
        LINK_AddPCLink(v, box, LINK_AUXVIEW_CHILD, 0, 1);
        // Five points close the square's outline as one polyline, so it accounts for a single
        // stroke.
        LineClass* outline = polyline({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}}, "Sheet");
        LINK_AddPCLink(v, outline, LINK_AUXVIEW_CHILD, 0, 1);
        LineClass* hidden = polyline({{0.5, 0, 0}, {0.5, 1, 0}}, "Sheet");
        // Only this line gets the hidden pattern, so a dash array in the file can be traced to it.
        hidden->m_flags.pen.SetLineStyle(LFM_Hidden_ID);
        LINK_AddPCLink(v, hidden, LINK_AUXVIEW_CHILD, 0, 1);
        // The children are tied to the view twice, by the link and by the owning view's id.
        for (EntData* e : {box, static_cast<EntData*>(outline), static_cast<EntData*>(hidden)})
            e->m_flags.owningViewId = v->m_flags.id;
        // Centring comes last, once the body and both curves hang on the view.
        v->CenterObjects(0);
        const std::string ai = write();
        size_t strokes = 0;
        // The search resumes one character on, not past the whole match, because neighbouring
        // strokes share a carriage return: "\rS\rS\r" counts as two.
        for (size_t at = ai.find("\rS\r"); at != std::string::npos; at = ai.find("\rS\r", at + 1)) ++strokes;
        // The exact count holds only without shading, where the outline and the hidden edge are
        // the only strokes. The checks after this one apply to both shade modes.
        if (shadeMode == 0) {
            EXPECT_EQ(strokes, 2u) << "the outline and the hidden edge, no edge of the body's own\n" << ai;
        }
        // The end of the dash operator is located first, and the opening bracket is then looked
        // for from the start of that same line.
        const size_t dash = ai.find("] 0 d\r");
        ASSERT_NE(dash, std::string::npos) << "the hidden edge, dashed\n" << ai;
        EXPECT_NE(ai.find(" [", ai.rfind('\r', dash)), std::string::npos);
        // The first stroke must come before the dash array and another one after it, so the
        // outline is drawn solid and the hidden edge dashed.
        EXPECT_LT(ai.find("\rS\r"), dash) << "the outline before the dashes";
        EXPECT_NE(ai.find("\rS\r", dash), std::string::npos) << "the hidden edge stroked under its dashes";
    }
}

TEST_F(IllustratorExportTest, AFileThatCannotBeCreatedAnswersZero)
{
    polyline({{0, 0, 0}, {1, 0, 0}}, "A");
    FileNameSpec spec = specFor("out.ai");
    // The folder is never created, so the file cannot be opened and AI_Write must answer 0 and not
    // 1.
    spec.path = pathOf("no such folder") + "/";
    EXPECT_EQ(AI_Write(&spec, 2), 0);
    // A width of -1 is one inch, thus exactly 72 points, which a double holds without rounding.
    EXPECT_EQ(AI_PenWidthPoints(-1.0f), 72.0);
}

} // namespace
