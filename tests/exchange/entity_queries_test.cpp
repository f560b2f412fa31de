// The second half of the exchange entity functions: grid meshes and their
// counts, normals and windings, the ellipse's major-axis form, text and
// layer queries, symbol definitions and their look-up in an exchange list.
#include "exchange/entity_queries.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "annotation/symbol.h"
#include "annotation/symbol_library.h"
#include "annotation/text.h"
#include "base/math/vector_geometry.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_utils.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "entities/curves/polygon.h"
#include "entities/surfaces/mesh.h"
#include "exchange_fixture.h"

using namespace exchange_testing;

namespace {

// Calls the kx_ functions with small hand-made geometry and compares the return code, 0 for
// success and -1 for refusal, as well as what was left in the output arguments. Outputs are often
// seeded with a recognisable value first, so that a cleared result can be told from an untouched
// one. Entities that a test makes and does not hand to a list are deleted by that test, while
// definitions and instances go into the document list or into an entity list opened by handle.
class EntityQueriesTest : public ExchangeTest {};

// A 3 x 4 grid on a cylinder: row j at height j, column k at angle k·90°,
// so that a facet normal of the whole grid would be wrong for most cells.
std::vector<Pt3D> cylinderGrid(long rows, long columns, bool repeatFirstRow)
{
    std::vector<Pt3D> pts;
    // The extra pass has j equal to rows, and j % rows brings its height back to 0. With rows = 3
    // the heights run 0, 1, 2, 0, which makes 16 points instead of 12.
    for (long j = 0; j < rows + (repeatFirstRow ? 1 : 0); ++j)
        for (long k = 0; k < columns; ++k) {
            const double a = k * M_PI / 2;
            pts.emplace_back(std::cos(a), std::sin(a), double(j % rows));
        }
    return pts;
}

TEST_F(EntityQueriesTest, GridMeshesCountTheirFacetsByTheirClosedDirections)
{
    // The facet count is the number of cells: (rows - 1 + closedM) * (columns - 1 + closedN). For
    // 3 x 4 points this gives 2*3 = 6, 2*4 = 8, 3*3 = 9 and 3*4 = 12.
    struct Case {
        short closedM, closedN;
        long facets;
    } cases[] = {{0, 0, 6}, {0, 1, 8}, {1, 0, 9}, {1, 1, 12}};
    for (const Case& c : cases) {
        const std::vector<Pt3D> pts = cylinderGrid(3, 4, c.closedM != 0);
        MeshClass* mesh = nullptr;
        // The row count stays 3 even when closedM is set. The repeated row is visible to the
        // function only through the larger number of points.
        ASSERT_EQ(kx_Mesh(pts.data(), long(pts.size()), 3, 4, c.closedM, c.closedN, &mesh), 0);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->NumFacets(), c.facets) << c.closedM << c.closedN;
        // Every facet's normal is that of its own corners.
        for (long f = 0; f < mesh->NumFacets(); ++f) {
            const FacetStruct& facet = mesh->Facets()[f];
            Pt3D corner[4];
            for (int i = 0; i < 4; ++i) {
                const DPt3D& v = mesh->Vertices()[facet.vIndex[i]];
                corner[i] = Pt3D(v.x, v.y, v.z);
            }
            // The closing row of cells runs from height 2 back down to 0, so its facets face the
            // opposite way to the others. Comparing with the facet's own corners still holds
            // there, where a fixed outward direction would not.
            const Pt3D own = V3QuadNormal(corner[0], corner[1], corner[2], corner[3]);
            const DPt3D& n = mesh->Normals()[facet.nIndex[0]];
            // For unit normals a dot product above 0.999 means less than about 2.6 degrees apart.
            // The sign counts, so a flipped normal fails too.
            EXPECT_GT(own.x * n.x + own.y * n.y + own.z * n.z, 0.999) << "facet " << f;
        }
        delete mesh;
    }
}

TEST_F(EntityQueriesTest, TheClosingFacetsKeepTheWindingOfTheOthers)
{
    // A flat ring seen from +z: all facets of a consistently wound grid
    // face the same way.
    std::vector<Pt3D> pts;
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 6; ++k) {
            // Row 0 is the inner circle of radius 1 and row 1 the outer one of radius 2. Six
            // points 60 degrees apart, closed along the columns, give 1 * 6 = 6 facets, the last
            // joining column 5 to column 0.
            const double a = k * M_PI / 3, r = 1.0 + j;
            pts.emplace_back(r * std::cos(a), r * std::sin(a), 0.0);
        }
    MeshClass* mesh = nullptr;
    ASSERT_EQ(kx_Mesh(pts.data(), long(pts.size()), 2, 6, 0, 1, &mesh), 0);
    ASSERT_EQ(mesh->NumFacets(), 6);
    for (long f = 0; f < 6; ++f) {
        const DPt3D& n = mesh->Normals()[mesh->Facets()[f].nIndex[0]];
        // Each facet is compared with the first normal and not with +1, so either winding is
        // accepted as long as the whole ring shares it.
        EXPECT_NEAR(n.z, mesh->Normals()[0].z, 1e-9) << "facet " << f;
        EXPECT_NEAR(std::fabs(n.z), 1.0, 1e-9);
    }
    delete mesh;
}

TEST_F(EntityQueriesTest, GridMeshesRefuseTooFewPointsAndHaveNoFacetsWithoutCells)
{
    const std::vector<Pt3D> three = cylinderGrid(3, 4, false);
    // A non-null pointer that is not a mesh, used as a marker and not dereferenced. The null check
    // below then proves that the refusal itself cleared the output.
    MeshClass* mesh = reinterpret_cast<MeshClass*>(this);
    // Closed across rows the first row must follow the third.
    EXPECT_EQ(kx_Mesh(three.data(), long(three.size()), 3, 4, 1, 0, &mesh), -1);
    EXPECT_EQ(mesh, nullptr);
    const std::vector<Pt3D> row = cylinderGrid(1, 4, false);
    // A single row is valid input: the call succeeds and returns a mesh without facets, which
    // still has to be deleted.
    ASSERT_EQ(kx_Mesh(row.data(), long(row.size()), 1, 4, 0, 0, &mesh), 0);
    EXPECT_EQ(mesh->NumFacets(), 0);
    delete mesh;
    const std::vector<Pt3D> column = {Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(0, 0, 2)};
    // Closing a single column must not make cells. The plain cell formula would give 2 * (0 + 1) =
    // 2 facets, each joining the column to itself, but the expected count is 0.
    ASSERT_EQ(kx_Mesh(column.data(), 3, 3, 1, 0, 1, &mesh), 0);
    EXPECT_EQ(mesh->NumFacets(), 0);
    delete mesh;
    EXPECT_EQ(kx_Mesh(three.data(), long(three.size()), 3, 4, 0, 0, nullptr), -1);
}

TEST_F(EntityQueriesTest, AnEllipseWhoseSecondRadiusIsLongerReportsItsMajorAxisForm)
{
    EllipseClass ellipse;
    ellipse.Center(Pt3D(1, 1, 0));
    ellipse.XAxis(Pt3D(1, 0, 0));
    ellipse.YAxis(Pt3D(0, 1, 0));
    ellipse.MajorRadius(1.0);
    ellipse.MinorRadius(2.0);
    // The longer radius lies along Y, so the reported axis is turned by 90 degrees: the axis end
    // is (1, 1 + 2, 0), the ratio 1/2, and the angles, now measured from the new axis, become 100
    // - 90 = 10 and 200 - 90 = 110.
    ellipse.StartAngle(100.0);
    ellipse.EndAngle(200.0);
    Pt3D centre, axisEnd;
    double ratio = 0, start = 0, end = 0;
    ASSERT_EQ(kx_Ellipse(&centre, &axisEnd, &ratio, &start, &end, &ellipse), 0);
    EXPECT_DOUBLE_EQ(ratio, 0.5);
    EXPECT_NEAR((axisEnd - Pt3D(1, 3, 0)).length(), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(start, 10.0);
    EXPECT_DOUBLE_EQ(end, 110.0);
    EXPECT_EQ(kx_Ellipse(&centre, nullptr, &ratio, &start, &end, &ellipse), -1);
}

TEST_F(EntityQueriesTest, TextQueriesCutToTheBufferAndRefuseAnEmptyOne)
{
    TextClass text(Pt3D(1, 2, 3), "hello");
    char buffer[8];
    // The filler shows which bytes the call wrote. With a size of 1 there is room for the
    // terminator alone, which is still a success.
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_EQ(kx_strText(buffer, 1, &text), 0);
    EXPECT_STREQ(buffer, "");
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_EQ(kx_strText(buffer, 0, &text), -1);
    EXPECT_EQ(buffer[0], 'z') << "nothing written";
    // The size includes the terminator, so 4 leaves three characters of the text.
    EXPECT_EQ(kx_strText(buffer, 4, &text), 0);
    EXPECT_STREQ(buffer, "hel");
    Pt3D at;
    EXPECT_EQ(kx_Text(&at, &text), 0);
    EXPECT_EQ(at, Pt3D(1, 2, 3));
    EXPECT_EQ(kx_Text(&at, static_cast<const TextClass*>(nullptr)), -1);
    // The refusal clears the point, unlike the zero-sized text buffer above, which stays as it
    // was.
    EXPECT_EQ(at, Pt3D(0, 0, 0));
}

TEST_F(EntityQueriesTest, LayerIdsOfMissingNamesAreMarkedAndPensAndWorkLayersFollowNames)
{
    ASSERT_EQ(kx_layerCreate("Walls", 1, 0, 3), 0);
    unsigned short id = 0;
    EXPECT_EQ(kx_layerId("no such layer", &id), -1);
    // A name that is not found writes 0xFFFF as well as returning -1, so a caller that ignores the
    // return code does not keep the 0 it started with.
    EXPECT_EQ(id, 0xFFFF);
    ASSERT_EQ(kx_layerId("Walls", &id), 0);
    EXPECT_EQ(id, layerlist->FindByNameUser("Walls", 1, LAYER_None));
    unsigned short untouched = 7;
    EXPECT_EQ(kx_layerId(nullptr, &untouched), -1);
    EXPECT_EQ(untouched, 7) << "nothing written without a name";
    kxLineFont pen;
    // A negative width must be stored with its sign, not clamped or made positive.
    pen.SetWidth(-0.02f);
    EXPECT_EQ(kx_layerSetFont("Walls", pen), 0);
    EXPECT_FLOAT_EQ(layerlist->GetFont(id).GetWidth(), -0.02f);
    EXPECT_EQ(kx_layerSetFont("no such layer", pen), -1);
    EXPECT_EQ(kx_layerWork("Walls"), 0);
    EXPECT_EQ(layerlist->GetWork(), id);
    EXPECT_EQ(kx_layerWork("no such layer"), -1);
}

TEST_F(EntityQueriesTest, PolygonQueriesGiveFourCornersOnlyOfFourPointPolygons)
{
    const Pt3D four[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    const Pt3D five[5] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 1, 0), Pt3D(1, 2, 0), Pt3D(0, 1, 0)};
    PolyClass rectangle;
    rectangle.Kind(1);
    Pt3D corners[4] = {};
    // The marker value tells the two refusals apart: a polygon of another kind is turned away
    // before the count is written, while one with the wrong number of points still reports that
    // number.
    long count = 99;
    EXPECT_EQ(kx_ArbPoly(corners, &count, &rectangle), -1);
    EXPECT_EQ(count, 99) << "another sub-kind leaves the count";
    PolyClass* pentagon = nullptr;
    ASSERT_EQ(kx_ArbPoly(five, 5, &pentagon), 0);
    EXPECT_EQ(kx_ArbPoly(corners, &count, pentagon), -1);
    EXPECT_EQ(count, 5);
    // The pentagon's second corner is (2, 0, 0), so a partial copy would show here.
    EXPECT_EQ(corners[1], Pt3D(0, 0, 0)) << "corners untouched";
    PolyClass* square = nullptr;
    ASSERT_EQ(kx_ArbPoly(four, 4, &square), 0);
    EXPECT_EQ(square->Info().frame, 0);
    EXPECT_EQ(square->Info().fillPattern, 1);
    EXPECT_EQ(kx_ArbPoly(corners, &count, square), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(corners[i], four[i]);
    delete pentagon;
    delete square;
}

TEST_F(EntityQueriesTest, SymbolDefinitionsAreNamedCutAndFoundOnlyInTheirList)
{
    SymbolClass* unnamed = nullptr;
    ASSERT_EQ(kx_Symbol(Pt3D(1, 2, 0), nullptr, &unnamed), 0);
    char expected[80];
    // The expected name is built by the same helper from the entity's own id, so the test does not
    // depend on which id was given out.
    ENTU_TypeToStr(ENT_SYMBOL, SYMBOL_KindDefinition, expected, 32, unnamed->m_flags.id);
    EXPECT_STREQ(unnamed->SymbolName(), expected);
    EXPECT_NE(std::string(expected).find(std::to_string(unnamed->m_flags.id)), std::string::npos);
    EXPECT_EQ(unnamed->LayerId(), SYMBOL_ConLayer());
    EXPECT_EQ(unnamed->m_flags.subType, SYMBOL_KindDefinition);
    const std::string hundred(100, 'n');
    SymbolClass* longName = nullptr;
    ASSERT_EQ(kx_Symbol(Pt3D(0, 0, 0), hundred.c_str(), &longName), 0);
    EXPECT_EQ(std::strlen(longName->SymbolName()), 79u);

    // A member is owned by its definition.
    LineClass* member = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_EQ(kx_SymbolAdd(longName, member), 0);
    EXPECT_EQ(member->m_flags.ownerKind, 1);
    EXPECT_EQ(kx_SymbolAdd(nullptr, member), -1);

    long handle = 0;
    ASSERT_EQ(kx_createEntityList(&handle), 0);
    ASSERT_EQ(kx_addEntity(handle, longName), 0);
    const Pt3D origin(0, 0, 0);
    // The instance goes into the same list under its own name, to show that the look-up passes
    // over symbols that are not definitions.
    SymbolClass* instance = SYMBOL_CreateInstance(longName, 1, &origin, 0, Pt3D(1, 1, 1), Pt3D(0, 0, 0));
    instance->SetSymbolName("Instance");
    ASSERT_EQ(kx_addEntity(handle, instance), 0);
    thelist->Insert(unnamed);
    SymbolClass* found = reinterpret_cast<SymbolClass*>(this);
    EXPECT_EQ(kx_FindSymbol("Instance", &found, handle), -1);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(kx_FindSymbol(expected, &found, handle), -1) << "a definition in the document only";
    // The stored name was cut to 79 characters, so the look-up has to use the cut form.
    EXPECT_EQ(kx_FindSymbol(hundred.substr(0, 79).c_str(), &found, handle), 0);
    EXPECT_EQ(found, longName);
    char name[8];
    Pt3D base;
    EXPECT_EQ(kx_Symbol(&base, name, sizeof name, longName), 0);
    EXPECT_STREQ(name, "nnnnnnn");
    // The links are removed while the member still exists, since they could not be looked up
    // through it after the delete.
    LINK_RemoveLinks(member, 0, 0);
    delete member;
    kx_destroyEntityList(handle);
}

TEST_F(EntityQueriesTest, PolylinesOfNoPointsAreRefusedAndPenQueriesAnswerWithoutAnEntity)
{
    LineClass* line = reinterpret_cast<LineClass*>(this);
    const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
    EXPECT_EQ(kx_Line(pts, 0, &line), -1);
    ASSERT_EQ(kx_Line(pts, 2, &line), 0);
    EXPECT_EQ(line->GetNumDefPts(), 2);
    RGB8 colour{9, 9, 9};
    EXPECT_EQ(kx_colorEntity(static_cast<const EntData*>(nullptr), &colour), -1);
    // Without an entity the colour is cleared from 9 to 0 although the call fails.
    EXPECT_EQ(colour.red, 0);
    EXPECT_EQ(kx_ltscaleEntity(line, 2.5f), 0);
    EXPECT_FLOAT_EQ(line->m_flags.pen.GetScale(), 2.5f);
    char pattern[4] = "zz";
    // A buffer of size 0 cannot hold even a terminator, so the call must refuse it and leave the
    // old contents.
    EXPECT_EQ(kx_ltypeEntity(line, pattern, 0), -1);
    EXPECT_STREQ(pattern, "zz");
    delete line;
}

}  // namespace
