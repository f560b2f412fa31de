/*
 * Checks how faces, edges and vertices are found by id, position or point, and how their ids are
 * listed, dumped and drawn. The tests build a box, read its entities in body order and hold the
 * lookups against them. Lookups that take an entity search the body given to it, so an entity left
 * empty shows the result when there is none. Upcalls and hooks stand in for the rest of the
 * program; the lists at namespace scope that they use outlive a single test and are refilled or
 * cleared before use.
 */
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/scoped_prefs.h"
#include "base/file_system.h"
#include "base/qoz_list.h"
#include "kernel_test_support.h"

using IdLookup = KernelTest;

namespace {

// Reads each element as a long, so the list must have been made with sizeof(long) as its element
// size.
std::vector<long> longsOf(const qozList& list)
{
    std::vector<long> out;
    for (long i = 0; i < list.Count(); i++)
        out.push_back(*static_cast<long*>(list.Data(i)));
    return out;
}

}  // namespace

TEST_F(IdLookup, AVariantIdIsFoundOnlyWhenVariantsAreAsked)
{
    std::unique_ptr<BODY> body(makeBoxBody());
    std::vector<FACE*> faces;
    api_get_faces(body.get(), faces);
    // 100005 is a variant of 5, so a search for 5 reaches it only with 1 as the last argument.
    // Once another face holds 5 itself, that face is returned.
    GEI_SetId(faces[3], 100005);
    EXPECT_EQ(ACISIdToFace(body.get(), 5, 1), faces[3]);
    EXPECT_EQ(ACISIdToFace(body.get(), 5, 0), nullptr);
    EXPECT_EQ(ACISIdToFace(nullptr, 5, 1), nullptr);
    GEI_SetId(faces[1], 5);
    EXPECT_EQ(ACISIdToFace(body.get(), 5, 1), faces[1]);
}

// The faces and edges of an id found through a kept index are those found
// one by one: the first of a repeated id, none of a missing one, the
// variants still searched; a body replaced meanwhile gets an index of its
// own.
TEST_F(IdLookup, AKeptIdIndexFindsWhatTheWalkOverTheFacesAndEdgesFinds)
{
    std::unique_ptr<BODY> body(makeBoxBody());
    std::vector<FACE*> faces;
    api_get_faces(body.get(), faces);
    GEI_SetId(faces[1], 77);
    GEI_SetId(faces[4], 77);
    GEI_SetId(faces[2], 100003);
    GEI_LoseId(faces[5]);
    const struct {
        long id;
        short variants;
    } cases[] = {{77, 0}, {GEI_GetId(faces[0]), 0}, {3, 1}, {3, 0}, {100003, 0}, {-1, 0}, {123456, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        std::vector<FACE*> walked, kept;
        // The walks run before the scope below opens. Inside it they could use the index too, and
        // the comparison would prove nothing.
        FACE* first = ACISIdToFace(body.get(), c.id, c.variants);
        KERNEL_FacesWithId(body.get(), c.id, walked);
        {
            const KERNEL_KeepFaceIndex keep;
            EXPECT_EQ(ACISIdToFace(body.get(), c.id, c.variants), first);
            KERNEL_FacesWithId(body.get(), c.id, kept);
        }
        EXPECT_EQ(kept, walked);
    }
    // Edges the same way: a repeated id, a variant, a missing one.
    std::vector<EDGE*> edges;
    api_get_edges(body.get(), edges);
    // The later edge gets 88 first, so the order of setting differs from the body order. The
    // lookup goes by the body order and returns edges[2].
    GEI_SetId(edges[7], 88);
    GEI_SetId(edges[2], 88);
    GEI_SetId(edges[5], 200009);
    for (const auto& c : {std::pair<long, short>{88, 0}, {9, 1}, {9, 0}, {GEI_GetId(edges[0]), 0}, {-1, 0}}) {
        SCOPED_TRACE(c.first);
        EDGE* first = ACISIdToEdge(body.get(), c.first, c.second);
        // Made only after the walk and gone at the end of each round, so the first lookup of each
        // case runs outside its scope.
        const KERNEL_KeepFaceIndex keep;
        EXPECT_EQ(ACISIdToEdge(body.get(), c.first, c.second), first);
    }
    EXPECT_EQ(ACISIdToEdge(body.get(), 88, 0), edges[2]);
    EXPECT_EQ(ACISIdToFace(body.get(), 77, 0), faces[1]);
    std::vector<FACE*> both;
    KERNEL_FacesWithId(body.get(), 77, both);
    EXPECT_EQ(both, (std::vector<FACE*>{faces[1], faces[4]}));

    // A shape replaced inside the scope: its faces indexed again.
    const KERNEL_KeepFaceIndex keep;
    // This lookup puts the index to use on the box before the shape changes; without it the test
    // could not show an outdated index.
    ASSERT_NE(ACISIdToFace(body.get(), 77, 0), nullptr);
    KERNEL_ReplaceShape(body.get(), BRepPrimAPI_MakeCylinder(1, 2).Shape(), AttributeMap{});
    api_get_faces(body.get(), faces);
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_EQ(ACISIdToFace(body.get(), 77, 0), nullptr);
    // The empty attribute map leaves the cylinder without ids, and a search for -1 gives the first
    // face that has none.
    EXPECT_EQ(ACISIdToFace(body.get(), -1, 0), faces[0]);
}

TEST_F(IdLookup, VertexLookupIsByPositionAndIdListsFollowTheBodyOrder)
{
    TestEntity solid(ENT_SOLID);
    BODY* body = giveBody(solid, makeBoxBody());
    std::vector<VERTEX*> vertices;
    api_get_vertices(body, vertices);
    EXPECT_EQ(ACISIdToVertex(body, 0), vertices[0]);
    // A box has eight vertices, at positions 0 to 7, so 8 is one past the end.
    EXPECT_EQ(ACISIdToVertex(body, 8), nullptr);
    qozList ids(sizeof(long), 10);
    // A leftover value shows that the list is emptied before it is filled. The edge ids then
    // replace the face ids in the same way.
    long junk = 42;
    ids.Add(&junk);
    GEI_GetEntityIds(&solid, 1, &ids);
    EXPECT_EQ(longsOf(ids), faceIds(body));
    GEI_GetEntityIds(&solid, 2, &ids);
    EXPECT_EQ(longsOf(ids), edgeIds(body));
}

TEST_F(IdLookup, IdInEntitySearchesTheKindsAskedAndRefusesNegativeIds)
{
    TestEntity solid(ENT_SOLID);
    BODY* body = giveBody(solid, makeBoxBody());
    long face = faceIds(body)[0], edge = edgeIds(body)[0];
    // The third argument chooses the kinds: 1 faces, 2 edges, 3 both. An id of -1 is refused even
    // with both kinds and variants asked, since it means that an entity has no id.
    EXPECT_EQ(GEI_IDInEntity(face, &solid, 1, 0), 1);
    EXPECT_EQ(GEI_IDInEntity(face, &solid, 2, 0), 0);
    EXPECT_EQ(GEI_IDInEntity(edge, &solid, 3, 0), 1);
    EXPECT_EQ(GEI_IDInEntity(-1, &solid, 3, 1), 0);
    EXPECT_EQ(EntHasFace(&solid, face), 1);
    EXPECT_EQ(EntHasEdge(&solid, face + 100000), 0);
    TestEntity empty(ENT_SOLID);
    EXPECT_EQ(GEI_IDInEntity(face, &empty, 3, 0), 0);
}

TEST_F(IdLookup, EdgesAtAPointAreThoseOfTheVertexThereWithinOneMillionth)
{
    TestEntity solid(ENT_SOLID);
    giveBody(solid, makeBoxBody());
    qozList ids(sizeof(long), 10);
    // Three edges meet in a box corner. A point 2e-6 away is out of reach, yet the call still
    // returns 1 and adds nothing; 0 comes back when the entity has no body.
    EXPECT_EQ(GEI_EdgeIdsAtVertex(&solid, Pt3D(10, 10, 10), &ids), 1);
    EXPECT_EQ(ids.Count(), 3);
    qozList none(sizeof(long), 10);
    EXPECT_EQ(GEI_EdgeIdsAtVertex(&solid, Pt3D(10, 10, 10 + 2e-6), &none), 1);
    EXPECT_EQ(none.Count(), 0);
    TestEntity empty(ENT_SOLID);
    EXPECT_EQ(GEI_EdgeIdsAtVertex(&empty, Pt3D(), &none), 0);
}

TEST_F(IdLookup, TheFaceOfAnEdgeAndTheEdgesOfAFaceAgree)
{
    TestEntity solid(ENT_SOLID);
    BODY* body = giveBody(solid, makeBoxBody());
    long face = faceIds(body)[4];
    qozList edges(sizeof(long), 10);
    ASSERT_EQ(GEI_EdgesFromFaceId(&solid, face, &edges), 1);
    ASSERT_EQ(edges.Count(), 4);
    for (long edge : longsOf(edges)) {
        long found = -1;
        // An edge of the box borders two faces, so found may differ from face. The check therefore
        // goes through the edges of found.
        ASSERT_EQ(GEI_FaceFromEdge(&solid, edge, &found), 1);
        std::vector<long> facesOfEdge;
        qozList check(sizeof(long), 10);
        GEI_EdgesFromFaceId(&solid, found, &check);
        EXPECT_NE(std::find(longsOf(check).begin(), longsOf(check).end(), edge), longsOf(check).end());
    }
    // The odd start value shows that a failed search leaves the output alone. An unknown face id,
    // by contrast, still returns 1.
    long none = -7;
    EXPECT_EQ(GEI_FaceFromEdge(&solid, 999999, &none), 0);
    EXPECT_EQ(none, -7);
    EXPECT_EQ(GEI_EdgesFromFaceId(&solid, 999999, &edges), 1);
    EXPECT_EQ(edges.Count(), 4);  // nothing appended, nothing emptied
}

namespace {

// The lambdas that serve these records capture nothing, so the records have to live at namespace
// scope.
std::vector<EdgeCurveIds> g_curves;

}  // namespace

TEST_F(IdLookup, EdgeCurveIdsAreRefreshedOnlyWhenInStepWithTheBody)
{
    TestEntity solid(ENT_SOLID);
    BODY* body = giveBody(solid, makeBoxBody());
    KERNEL_EntityUpcalls().edgeCurveCount = [](EntData*) { return static_cast<long>(g_curves.size()); };
    KERNEL_EntityUpcalls().edgeCurveIds = [](EntData*, long i) { return &g_curves[i]; };
    // The box has twelve edges. With eleven records a pairing by position cannot hold, so the ids
    // stay unset; with twelve, record i gets the id of edge i and those of the two different faces
    // beside it.
    g_curves.assign(11, EdgeCurveIds{});
    GEI_UpdateCurveParentIds(&solid);
    EXPECT_EQ(g_curves[0].edgeId, -1);  // out of step: unchanged
    g_curves.assign(12, EdgeCurveIds{});
    GEI_UpdateCurveParentIds(&solid);
    std::vector<long> edges = edgeIds(body);
    for (size_t i = 0; i < 12; i++) {
        EXPECT_EQ(g_curves[i].edgeId, edges[i]);
        EXPECT_GT(g_curves[i].firstFaceId, 0);
        EXPECT_GT(g_curves[i].secondFaceId, 0);
        EXPECT_NE(g_curves[i].firstFaceId, g_curves[i].secondFaceId);
    }
    // The upcalls outlive the test. Without this reset, later tests would still be answered from
    // g_curves.
    KERNEL_EntityUpcalls() = KernelEntityUpcalls{};
}

TEST_F(IdLookup, AnEdgePointAtHalfOfAReversedEdgeIsTheMiddleOfItsOwnRange)
{
    std::unique_ptr<BODY> body(makeBoxBody(4, 4, 4));
    std::vector<EDGE*> edges;
    api_get_edges(body.get(), edges);
    for (EDGE* edge : edges) {
        // The edges of a box are straight, so the point at half the range is the mean of the two
        // end points, whichever way the edge runs.
        Pt3D mid = CalcOneEdgePoint(edge, SPAtransf(), 0.5);
        Pt3D a, b;
        EdgeEvalPoint(edge, 0.0, &a, nullptr);
        EdgeEvalPoint(edge, 1.0, &b, nullptr);
        EXPECT_TRUE(near(mid, Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2)));
    }
    EXPECT_TRUE(near(CalcOneEdgePoint(nullptr, SPAtransf(), 0.5), Pt3D()));
}

TEST_F(IdLookup, DumpsGoToThePrivateTemporaryFolder)
{
    std::unique_ptr<BODY> body(makeBoxBody());
    GEI_SetEdgeFaceID(body.get(), 0);
    ACISDumpFaceIds(body.get(), 4242, "Box");
    // The file name ends in the number passed in. The first line holds the given name and each
    // line after it a position and an id.
    std::string path = std::string(SYS_GetTempDirectory()) + "face.id4242";
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << path;
    std::string name;
    std::getline(in, name);
    EXPECT_EQ(name, "Box");
    long position = -1, id = -1, lines = 0;
    while (in >> position >> id)
        lines++;
    EXPECT_EQ(lines, 6);
    // Six faces with four edges each give 24 lines.
    EXPECT_EQ(DrawRecord::current().lines.size(), 24u);  // every face drawn
    std::remove(path.c_str());
}

namespace {

struct Written {
    short x, y;
    long value;
};
std::vector<Written> g_written;

}  // namespace

TEST_F(IdLookup, EdgeIdsAreWrittenAtTheEdgesMidpointsInTheSelectionColour)
{
    TestEntity solid(ENT_SOLID);
    BODY* body = giveBody(solid, makeBoxBody());
    g_written.clear();
    KERNEL_DisplayUpcalls().writeInteger = [](short x, short y, long value, short width) {
        EXPECT_EQ(width, 6);
        g_written.push_back({x, y, value});
    };
    // A view that looks down the z axis, one pixel a tenth of an inch.
    ENT_Hooks().modToWin = [](const Pt3D& p, short* h, short* v) {
        *h = static_cast<short>(std::lround(p.x * 10));
        *v = static_cast<short>(std::lround(p.y * 10));
    };
    {
        testing_support::ScopedColours colours;
        ACISDisplayEdgeIds(&solid);
    }
    // Taken out before the checks, because a failing ASSERT leaves the test at once and the hook
    // would stay in place.
    ENT_Hooks().modToWin = nullptr;
    std::vector<EDGE*> edges;
    api_get_edges(body, edges);
    ASSERT_EQ(g_written.size(), edges.size());
    for (size_t i = 0; i < edges.size(); i++) {
        Pt3D mid = CalcOneEdgePoint(edges[i], SPAtransf(), 0.5);
        EXPECT_EQ(g_written[i].value, GEI_GetId(edges[i]));
        EXPECT_EQ(g_written[i].x, std::lround(mid.x * 10));
        EXPECT_EQ(g_written[i].y, std::lround(mid.y * 10));
    }
    EXPECT_EQ(DrawRecord::current().colours, (std::vector<short>{-1, 0}));
}
