/*
 * Checks that the ids and colours attached to faces and edges stay with the right one while the
 * body under them is cut, fused, filleted, rebuilt, moved, mirrored, copied or saved. The tests of
 * modelling operations number a box first, because a result can inherit nothing that was not there
 * before. They then run OpenCASCADE on the bare shape and wrap the outcome in a body that takes
 * its attributes from the old one. Ids read back are compared face by face, found by height or id,
 * or as whole lists, where the order has to match too.
 */
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <BRep_Tool.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <map>
#include <functional>
#include <set>

#include "kernel_test_support.h"

namespace {

// The face of a body that lies flat in the plane z = height.
FACE* faceAtHeight(BODY* body, double z)
{
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    for (FACE* f : faces) {
        GProp_GProps props;
        BRepGProp::SurfaceProperties(KERNEL_SubShape(f), props);
        // The centroid alone would also accept an upright face: the sides of a box 10 high have
        // theirs at z = 5. Checking the height of the vertices as well rules these out.
        if (std::abs(props.CentreOfMass().Z() - z) < 1e-7) {
            TopoDS_Shape s = KERNEL_SubShape(f);
            TopExp_Explorer ex(s, TopAbs_VERTEX);
            bool flat = true;
            for (; ex.More(); ex.Next())
                flat = flat && std::abs(BRep_Tool::Pnt(TopoDS::Vertex(ex.Current())).Z() - z) < 1e-7;
            // The first match wins, so with several faces at one height the body's face order
            // decides which is returned.
            if (flat)
                return f;
        }
    }
    return nullptr;
}

// Returns all matches, so a caller can tell a lost id (none) from a split face (two or more).
// Passing -1 collects the faces without an id, since that is what GEI_GetId gives for them.
std::vector<FACE*> facesWithId(BODY* body, long id)
{
    std::vector<FACE*> faces, out;
    api_get_faces(body, faces);
    for (FACE* f : faces)
        if (GEI_GetId(f) == id)
            out.push_back(f);
    return out;
}

}  // namespace

using TopologyIds = KernelTest;

TEST_F(TopologyIds, SettingMinusOneGivesAnIdOnceAndAGivenIdReplacesTheOld)
{
    std::unique_ptr<BODY> body(makeBoxBody());
    std::vector<FACE*> faces;
    api_get_faces(body.get(), faces);
    long first = GEI_SetId(faces[0], -1);
    EXPECT_EQ(GEI_SetId(faces[0], -1), first);
    // The counter moved on by one, not two: the second request with -1 returned the existing id
    // and used up no number.
    EXPECT_EQ(cur_qoz_id, first + 1);
    GEI_SetId(faces[1], 3);
    EXPECT_EQ(GEI_SetId(faces[1], 7), 7);
    EXPECT_EQ(GEI_GetId(faces[1]), 7);
    // This face was not numbered, and an unnumbered face reads the same as a null one.
    EXPECT_EQ(GEI_GetId(faces[2]), -1);
    EXPECT_EQ(GEI_GetId(nullptr), -1);
    EXPECT_EQ(GEI_SetId(nullptr, 5), -1);
    // A body without faces and edges carries its own id.
    std::unique_ptr<BODY> empty(KERNEL_MakeBody(TopoDS_Shape()));
    GEI_SetEdgeFaceID(empty.get(), 0);
    EXPECT_NE(GEI_GetId(empty.get()), -1);
}

TEST_F(TopologyIds, VariantsShareTheirBaseIdAndIdsWithoutABaseMatchOnlyThemselves)
{
    // With variants on, 5, 100005 and 300005 match because they share the base 5 and differ by
    // multiples of 100000. With variants off, 5 and 100005 are different ids. 200000 leaves no
    // base, so it matches itself but not 300000, and 10000005 is not accepted as a variant of 5
    // although it ends in the same digits.
    struct Case {
        long a, b;
        short variants;
        short same;
    } cases[] = {
        {5, 5, 0, 1},
        {5, 100005, 1, 1},
        {100005, 300005, 1, 1},
        {5, 100005, 0, 0},
        {5, 10000005, 1, 0},
        {200000, 200000, 1, 1},
        {200000, 300000, 1, 0},
        {-1, 200000, 1, 0},
        {-1, -1, 1, 1},
        {7, 100005, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GEI_SameID(c.a, c.b, c.variants), c.same) << c.a << " " << c.b << " " << c.variants;
}

TEST_F(TopologyIds, ACutThatSplitsFacesKeepsTheIdOnBothPiecesAndUntouchedFacesKeepTheirs)
{
    std::unique_ptr<BODY> box(makeBoxBody());
    GEI_SetEdgeFaceID(box.get(), 0);
    // Coloured before the cut, so that the colour has to reach both pieces by the same route as
    // the id.
    GEI_SetACISColor(RGB8{10, 200, 10}, faceAtHeight(box.get(), 10));
    long top = GEI_GetId(faceAtHeight(box.get(), 10));
    long bottom = GEI_GetId(faceAtHeight(box.get(), 0));
    // A slab through the middle splits the box in two.
    BRepAlgoAPI_Cut cut(KERNEL_Shape(box.get()), BRepPrimAPI_MakeBox(gp_Pnt(4, -1, -1), 2, 12, 12).Shape());
    ASSERT_TRUE(cut.IsDone());
    // The history of the cut tells which new faces came from which old ones; the shape alone does
    // not say so.
    std::unique_ptr<BODY> result(KERNEL_ResultBody(box.get(), cut.Shape(), cut.History()));
    std::vector<FACE*> tops = facesWithId(result.get(), top);
    // The slab covers x from 4 to 6 and sticks out of the box in y and z, so the top is left as
    // two faces, x 0 to 4 and x 6 to 10.
    ASSERT_EQ(tops.size(), 2u);
    for (FACE* f : tops) {
        RGB8 colour;
        ASSERT_TRUE(GEI_GetAcisColor(f, false, &colour));
        EXPECT_EQ(colour, (RGB8{10, 200, 10}));
    }
    EXPECT_EQ(facesWithId(result.get(), bottom).size(), 2u);
    // The new faces of the cut have no id until they are given one; once the
    // body is assigned, duplicates become variants of the same id.
    EXPECT_FALSE(facesWithId(result.get(), -1).empty());
    TestEntity solid(ENT_SOLID);
    // From here the unique_ptr no longer deletes the body, which is handed to the entity below.
    BODY* owned = result.release();
    // Numbering comes before assigning: this step gives ids to the walls left by the slab, and the
    // duplicates inherited from the split faces are told apart afterwards.
    GEI_SetEdgeFaceID(owned, 0);
    GEI_AssignBody(&solid, owned, 0);
    std::vector<FACE*> faces;
    api_get_faces(owned, faces);
    int sameAsTop = 0;
    std::set<long> distinct;
    for (FACE* f : faces) {
        sameAsTop += GEI_SameID(GEI_GetId(f), top, 1);
        distinct.insert(GEI_GetId(f));
    }
    EXPECT_EQ(sameAsTop, 2);
    // No two faces share a number any more, yet both tops still match the old id as variants. If
    // top were 5, one piece could keep 5 and the other become 100005.
    EXPECT_EQ(distinct.size(), faces.size());
}

TEST_F(TopologyIds, AFuseKeepsTheSurvivorsIdWhereTwoFacesMerge)
{
    // Two boxes side by side whose top faces lie in one plane.
    std::unique_ptr<BODY> left(makeBoxBody());
    GEI_SetEdgeFaceID(left.get(), 0);
    long top = GEI_GetId(faceAtHeight(left.get(), 10));
    BRepAlgoAPI_Fuse fuse(KERNEL_Shape(left.get()), BRepPrimAPI_MakeBox(gp_Pnt(10, 0, 0), 10, 10, 10).Shape());
    ASSERT_TRUE(fuse.IsDone());
    // Without this the fuse keeps two coplanar top faces side by side. It has to run before
    // Shape() and History() are read, so that both describe the merged face.
    fuse.SimplifyResult();
    std::unique_ptr<BODY> result(KERNEL_ResultBody(left.get(), fuse.Shape(), fuse.History()));
    FACE* merged = faceAtHeight(result.get(), 10);
    ASSERT_NE(merged, nullptr);
    // The right-hand box was passed as a bare shape without ids, so the merged face can take its
    // id from the left body alone.
    EXPECT_EQ(GEI_GetId(merged), top);
    EXPECT_EQ(facesWithId(result.get(), top).size(), 1u);
}

TEST_F(TopologyIds, AFilletKeepsTheIdsOfTheFacesItTrims)
{
    std::unique_ptr<BODY> box(makeBoxBody());
    GEI_SetEdgeFaceID(box.get(), 0);
    std::vector<long> before = faceIds(box.get());
    std::vector<EDGE*> edges;
    api_get_edges(box.get(), edges);
    BRepFilletAPI_MakeFillet fillet(KERNEL_Shape(box.get()));
    fillet.Add(1.0, TopoDS::Edge(KERNEL_SubShape(edges[0])));
    fillet.Build();
    ASSERT_TRUE(fillet.IsDone());
    BODY* result = KERNEL_MakeBody(fillet.Shape());
    // The fillet builder itself is passed here in place of a history, as it can report which faces
    // it modified or generated.
    result->data().attributes = KERNEL_CarryAttributes(box.get(), fillet.Shape(), fillet);
    std::unique_ptr<BODY> owned(result);
    std::vector<long> after = faceIds(result);
    // Six trimmed box faces and one blend along the rounded edge.
    ASSERT_EQ(after.size(), 7u);
    // A multiset keeps duplicates, so an id that landed on two faces shows up as a count of 2.
    std::multiset<long> carried(after.begin(), after.end());
    for (long id : before)
        EXPECT_EQ(carried.count(id), 1u) << id;
    EXPECT_EQ(carried.count(-1), 1u);  // the blend face is new
}

TEST_F(TopologyIds, WithoutHistoryFacesOfTheSameGeometryAreMatched)
{
    std::unique_ptr<BODY> box(makeBoxBody());
    GEI_SetEdgeFaceID(box.get(), 0);
    // The same box rebuilt from scratch: no history links the two.
    TopoDS_Shape rebuilt = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    // The null history handle leaves geometry as the means of matching old faces and edges to new
    // ones.
    std::unique_ptr<BODY> result(KERNEL_ResultBody(box.get(), rebuilt, Handle(BRepTools_History)()));
    EXPECT_EQ(faceIds(result.get()), faceIds(box.get()));
    EXPECT_EQ(edgeIds(result.get()), edgeIds(box.get()));
}

namespace {

// Bodies whose faces share one underlying shape at two places.
struct TwinCase {
    const char* name;
    // A maker instead of a finished shape, so each test gets its own and attributes set by one
    // cannot show up in another.
    std::function<TopoDS_Shape()> make;
};

// Moved() changes the location and keeps the underlying shape, so both operands are the same box
// at two places. They span y 20 to 30 and y 50 to 60, so the fuse finds nothing to intersect.
TopoDS_Shape fuseOfLocatedCopies()
{
    TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    gp_Trsf a, b;
    a.SetTranslation(gp_Vec(0, 20, 0));
    b.SetTranslation(gp_Vec(0, 50, 0));
    BRepAlgoAPI_Fuse fuse(box.Moved(TopLoc_Location(a)), box.Moved(TopLoc_Location(b)));
    return fuse.Shape();
}

const TwinCase kTwinCases[] = {
    {"compound of a box and its moved copy", boxAndMovedCopy},
    {"fuse of two disjoint located copies", fuseOfLocatedCopies},
};

size_t distinctCount(const std::vector<long>& ids) { return std::set<long>(ids.begin(), ids.end()).size(); }

}  // namespace

TEST_F(TopologyIds, TwoInstancesOfOneShapeInABodyHaveIdsOfTheirOwn)
{
    for (const TwinCase& c : kTwinCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BODY> body(KERNEL_MakeBody(c.make()));
        // Two boxes of 6 faces and 12 edges. If instances were told apart by the underlying shape
        // without its location, the twins would collapse to 6 and 12.
        ASSERT_EQ(body->data().faces.Extent(), 12);
        ASSERT_EQ(body->data().edges.Extent(), 24);
        GEI_SetEdgeFaceID(body.get(), 0);
        EXPECT_EQ(distinctCount(faceIds(body.get())), 12u);
        EXPECT_EQ(distinctCount(edgeIds(body.get())), 24u);
        // Renumbering one face leaves its twin alone.
        std::vector<FACE*> faces;
        api_get_faces(body.get(), faces);
        std::vector<long> before = faceIds(body.get());
        GEI_SetId(faces[0], 777);
        std::vector<long> after = faceIds(body.get());
        for (size_t i = 1; i < after.size(); i++)
            EXPECT_EQ(after[i], before[i]) << "face " << i;
        // Colours are the face's own too.
        GEI_SetACISColor(RGB8{200, 0, 0}, faces[6]);
        rgb_color colour;
        // One face was coloured, so a colour reported at any other index would have leaked from
        // it, for example to its twin.
        for (size_t i = 0; i < faces.size(); i++)
            EXPECT_EQ(GEI_GetAcisColor(faces[i], false, &colour), i == 6) << "face " << i;
    }
}

TEST_F(TopologyIds, TwinIdsSurviveMovesCopiesMirrorsAndSaving)
{
    for (const TwinCase& c : kTwinCases) {
        SCOPED_TRACE(c.name);
        TestEntity solid(ENT_SOLID);
        BODY* body = giveBody(solid, KERNEL_MakeBody(c.make()));
        // There is no numbering call here; the ids must exist once the entity has the body. If
        // they did not, every face would read -1 and the distinct count would be 1.
        std::vector<long> faces = faceIds(body), edges = edgeIds(body);
        ASSERT_EQ(distinctCount(faces), 12u);
        // A rigid move keeps the geometry: only the body's transform changes.
        TopoDS_Shape base = body->data().base;
        GEI_Translate(&solid, Pt3D(1, 2, 3));
        // Fetched again after each operation, because the entity may hold a different body object
        // afterwards.
        body = static_cast<BODY*>(GEI_GetEntity(&solid));
        // IsEqual compares the underlying shape, location and orientation, so a rebuilt or
        // relocated base would fail here.
        EXPECT_TRUE(body->data().base.IsEqual(base));
        EXPECT_EQ(faceIds(body), faces);
        // A copy and a mirror carry every id to its own face.
        BODY* copy = nullptr;
        ASSERT_TRUE(api_copy_body(body, copy).ok());
        std::unique_ptr<BODY> owned(copy);
        EXPECT_EQ(faceIds(copy), faces);
        EXPECT_EQ(edgeIds(copy), edges);
        Matrix4 identity;
        ASSERT_EQ(GEI_Mirror(&solid, Pt3D(0, 0, 0), Pt3D(1, 0, 0), identity), 1);
        body = static_cast<BODY*>(GEI_GetEntity(&solid));
        EXPECT_EQ(faceIds(body), faces);
        EXPECT_EQ(edgeIds(body), edges);
        // Saved and read back, in both forms.
        for (char kind : {char(1), char(2)}) {
            FILE* file = std::tmpfile();
            ASSERT_EQ(GEI_WriteBody(body, file, kind), 1);
            // The stream stands at its end after writing; it has to be repositioned before the
            // same file can be read.
            std::rewind(file);
            std::unique_ptr<BODY> back(GEI_ReadBody(file, kind));
            // Closed before the assertion, which would leave the test early and keep the file
            // open.
            std::fclose(file);
            ASSERT_TRUE(back);
            EXPECT_EQ(faceIds(back.get()), faces) << "kind " << int(kind);
            EXPECT_EQ(edgeIds(back.get()), edges) << "kind " << int(kind);
        }
    }
}
