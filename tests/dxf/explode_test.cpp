// Exploding hatches, multilines and tables into simple entities.
#include "dxf/explode.h"

#include "dxf/geometry.h"
#include "dxf_testing.h"

using namespace dxf;
using namespace dxf_testing;

namespace {

// The corners run counterclockwise and the first is not repeated at the end, so the edge from the
// last corner back to the first is implied.
HatchPath square(double lo, double hi)
{
    HatchPath path;
    path.flags = 2;
    for (Pt3D q : {Pt3D(lo, lo, 0), Pt3D(hi, lo, 0), Pt3D(hi, hi, 0), Pt3D(lo, hi, 0)}) {
        Vertex v;
        v.point = q;
        path.vertices.push_back(v);
    }
    return path;
}

// The squares' edges lie at half units while rows one unit apart fall on whole ones, so no row
// runs along an edge and the expected pieces are unambiguous. The offset is the step from one row
// to the next, so the spacing alone sets the number of rows.
Entity hatch(Database& db, double spacing)
{
    Entity h = db.newEntity(Kind::Hatch);
    h.data().paths = {square(0.5, 10.5), square(3.5, 5.5)};
    PatternLine line;
    line.offset = Pt3D(0, spacing, 0);
    h.data().patternLines.push_back(line);
    return h;
}

// A kind that does not occur has no entry, so comparing the whole map also rules out entities of
// unexpected kinds.
std::map<Kind, int> kindsOf(const std::vector<Entity>& list)
{
    std::map<Kind, int> kinds;
    for (const Entity& e : list)
        kinds[e.kind]++;
    return kinds;
}

} // namespace

TEST(Explode, AHatchGivesItsBoundariesAndItsPatternLinesClippedEvenOdd)
{
    auto db = Database::createDatabase();
    std::vector<Entity> out;
    std::string warning;
    ASSERT_TRUE(explodeGeometry(*db, hatch(*db, 1.0), &out, &warning).ok());
    // Eight rows stay whole and two are cut into two pieces each, which gives 8 + 4 = 12 lines.
    EXPECT_TRUE(warning.empty());
    // Rows y = 1..10: ten across the outer square, the rows y = 4 and 5 cut by the hole.
    EXPECT_EQ(kindsOf(out), (std::map<Kind, int>{{Kind::LwPolyline, 2}, {Kind::Line, 12}}));
    double length = 0;
    for (const Entity& e : out)
        if (e.kind == Kind::Line) {
            length += vlen(vsub(e.endPoint(), e.startPoint()));
            for (Pt3D q : {e.startPoint(), e.endPoint()}) {
                EXPECT_GE(q.x, 0.5 - 1e-12);
                EXPECT_LE(q.x, 10.5 + 1e-12);
                EXPECT_FALSE(q.x > 3.5 + 1e-12 && q.x < 5.5 - 1e-12 && q.y > 3.5 && q.y < 5.5) << q.x << " " << q.y;
            }
        }
    // Ten rows of length 10, less the hole's width of 2 in two rows, come to 96.
    EXPECT_NEAR(length, 10 * 10.0 - 2 * 2.0, 1e-9);
}

TEST(Explode, AHatchOfMoreThanAHundredThousandPiecesGivesItsBoundariesAndAWarning)
{
    auto db = Database::createDatabase();
    std::vector<Entity> out;
    std::string warning;
    // Rows 1e-5 apart over a height of 10 would make about a million lines. The call still
    // succeeds, so a caller learns that the pattern was left out only from the warning.
    ASSERT_TRUE(explodeGeometry(*db, hatch(*db, 1e-5), &out, &warning).ok());
    EXPECT_EQ(kindsOf(out), (std::map<Kind, int>{{Kind::LwPolyline, 2}}));
    EXPECT_NE(warning.find("100,000"), std::string::npos);
}

TEST(Explode, EzdxfsPatternHatchGivesLinesInsideItsBoundary)
{
    auto db = readOrFail(fixtureFolder() + "/AC1015.dxf");
    ASSERT_TRUE(db);
    const Entity* h = firstOfKind(*db, Kind::Hatch);
    ASSERT_NE(h, nullptr);
    std::vector<Entity> out;
    ASSERT_TRUE(explodeGeometry(*db, *h, &out).ok());
    int lines = 0;
    for (const Entity& e : out)
        if (e.kind == Kind::Line) {
            ++lines;
            for (Pt3D q : {e.startPoint(), e.endPoint()}) {
                EXPECT_GE(q.x, -1e-9);
                EXPECT_LE(q.x, 10 + 1e-9);
                EXPECT_GE(q.y, -1e-9);
                EXPECT_LE(q.y, 10 + 1e-9);
            }
        }
    // ANSI31 at half scale: rows 1.5875 apart across the square's 14.1 diagonal.
    EXPECT_GE(lines, 8);
    // The diagonal of 14.14 divided by 1.5875 is about 8.9; the exact number depends on where the
    // first row falls, hence a range.
    EXPECT_LE(lines, 10);
}

TEST(Explode, AMultilineGivesItsElementLinesAndATableItsBlocksEntities)
{
    auto db = Database::createDatabase();
    Entity m = db->newEntity(Kind::Mline);
    for (Pt3D q : {Pt3D(0, 0, 0), Pt3D(5, 0, 0), Pt3D(10, 0, 0)}) {
        MlineVertex v;
        v.point = q;
        v.direction = Pt3D(1, 0, 0);
        v.miter = Pt3D(0, 1, 0);
        // Each element's parameter is its distance along the miter, so the two lines run at y =
        // 0.5 and y = -0.5. Three vertices make two segments, and two elements over two segments
        // give four lines.
        v.elementParams = {{0.5}, {-0.5}};
        m.data().mlineVertices.push_back(v);
    }
    std::vector<Entity> out;
    ASSERT_TRUE(explodeGeometry(*db, m, &out).ok());
    ASSERT_EQ(out.size(), 4u);
    EXPECT_LT(vlen(vsub(out[0].startPoint(), Pt3D(0, 0.5, 0))), 1e-12);
    EXPECT_LT(vlen(vsub(out[3].endPoint(), Pt3D(10, -0.5, 0))), 1e-12);

    BlockRecord b;
    b.name = "*T1";
    b.flags = 1;
    // The block has to be in the table before its entity can be appended, since appendEntity takes
    // the block's id.
    const BlockId block = db->blocks.add(b);
    Entity cell = db->newEntity(Kind::Line);
    cell.setEndPoint({2, 0, 0});
    db->appendEntity(block, std::move(cell));
    Entity table = db->newEntity(Kind::Table);
    // The table finds its block by this name. The block's contents are moved by the table's
    // position, so the line's end at (2, 0) comes out at (12, 5).
    table.data().name = "*T1";
    table.setPosition({10, 5, 0});
    // The size check below counts the whole list, so the multiline's four lines are removed first.
    out.clear();
    ASSERT_TRUE(explodeGeometry(*db, table, &out).ok());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_LT(vlen(vsub(out[0].endPoint(), Pt3D(12, 5, 0))), 1e-12);
    // A line has nothing to be exploded into and is refused with an error, not returned as it is.
    EXPECT_EQ(explodeGeometry(*db, db->newEntity(Kind::Line), &out).code, ErrorCode::WrongKind);
}
