// The triangle cache of shaded entities, built from their facet lists, and
// the two-sided normal turn, without a context.
#include "display/entity_facets.h"

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/math/dpt3d.h"
#include "entities/core/face_list.h"

namespace {

// A grid face: n triangles then q quadrilaterals over a row of points.
void addFace(FaceListClass& faces, long id, int triangles, int quads)
{
    faces.Init(id, 0, 0, 0);
    // Four points for each facet, with x equal to the point's index and y alternating 0 and 1. A
    // test can therefore read from an x value which vertex was used; a triangle leaves its fourth
    // point unused.
    for (int i = 0; i < 4 * (triangles + quads); ++i) faces.AddVertex(id, i, i % 2, 0);
    const DPt3D up(0, 0, 1);
    faces.AddNormal(id, &up);
    int v = 0;
    // The -1 in the fourth place marks a triangle. v moves on by 4 for both shapes, so facet k
    // starts at vertex 4 * k.
    for (int i = 0; i < triangles; ++i, v += 4) faces.AddFacet(id, v, v + 1, v + 2, -1, 0, 0, 0, -1);
    for (int i = 0; i < quads; ++i, v += 4) faces.AddFacet(id, v, v + 1, v + 2, v + 3, 0, 0, 0, 0);
}

} // namespace

TEST(EntityFacets, TrianglesTakeNineFloatsAndQuadrilateralsEighteenOverEveryFace)
{
    FaceListClass faces;
    addFace(faces, 0, 6, 2);
    addFace(faces, 1, 4, 3);
    FacetCache cache;
    // Triangles 6 + 4 give 90 floats and quadrilaterals 2 + 3 give 90 more, 180 in all.
    EXPECT_EQ(RND_BuildFacetCache(&faces, &cache), 10 * 9 + 5 * 18);
    EXPECT_EQ(cache.normals.size(), cache.vertices.size());
    // The first quadrilateral of face 0 (vertices 24..27) is (0, 1, 2), (2, 3, 0).
    const float* q = cache.vertices.data() + 6 * 9;
    const float expectX[6] = {24, 25, 26, 26, 27, 24};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(q[3 * k], expectX[k]) << "corner " << k;
}

TEST(EntityFacets, AZeroNormalIsDrawnAsUpAndRepairedInTheFacesOwnTable)
{
    FaceListClass faces;
    faces.Init(0, 0, 0, 0);
    faces.AddVertex(0, 0, 0, 0), faces.AddVertex(0, 1, 0, 0), faces.AddVertex(0, 0, 1, 0);
    // The facet uses normal 0, then 1, then 0, so a zero normal and a good one meet in one
    // triangle.
    const DPt3D zero(0, 0, 0), side(1, 0, 0);
    faces.AddNormal(0, &zero), faces.AddNormal(0, &side);
    faces.AddFacet(0, 0, 1, 2, -1, 0, 1, 0, -1);
    FacetCache cache;
    ASSERT_EQ(RND_BuildFacetCache(&faces, &cache), 9);
    // Index 2 is the z of the first corner, repaired to up; index 3 is the x of the second corner,
    // which stays as given.
    EXPECT_EQ(cache.normals[2], 1.0f);
    EXPECT_EQ(cache.normals[3], 1.0f);
    const DPt3D* n = faces.FaceAt(0)->Normals();
    // The repair also reaches the face list itself, not just the cache, while the good normal
    // beside it is unchanged.
    EXPECT_EQ(n[0].z, 1.0f);
    EXPECT_EQ(n[1].x, 1.0f);
}

TEST(EntityFacets, FacetsWithIndexesOutsideTheirFaceAndEmptyListsLeaveNothingInTheCache)
{
    FaceListClass faces;
    faces.Init(0, 0, 0, 0);
    faces.AddVertex(0, 0, 0, 0), faces.AddVertex(0, 1, 0, 0), faces.AddVertex(0, 0, 1, 0);
    // The face has three vertices, so index 7 is outside it and the facet is dropped.
    faces.AddFacet(0, 0, 1, 7, -1, -1, -1, -1, -1);
    // Only -1 marks a triangle; -5 is neither that nor a vertex.
    faces.AddFacet(0, 0, 1, 2, -5, -1, -1, -1, -1);
    // A bad normal index does not drop the facet: the plane through its three corners, taken in
    // order, gives +z instead.
    faces.AddFacet(0, 0, 1, 2, -1, 9, -1, -1, -1);
    FacetCache cache;
    // Only the last facet stands; its normals come from its plane.
    ASSERT_EQ(RND_BuildFacetCache(&faces, &cache), 9);
    EXPECT_EQ(cache.normals[2], 1.0f);
    FaceListClass empty;
    // The cache still holds nine floats from the build before, so an empty list has to clear it
    // and not merely add nothing.
    EXPECT_EQ(RND_BuildFacetCache(&empty, &cache), 0);
    EXPECT_EQ(RND_BuildFacetCache(nullptr, &cache), 0);
    EXPECT_TRUE(cache.normals.empty());
    EXPECT_EQ(RND_BuildFacetCache(&faces, nullptr), 0);
}

TEST(EntityFacets, NormalsFacingAwayFromTheViewerAreTurnedAndTheOthersKept)
{
    FacetCache cache;
    // Three normals: along +z, along -z and along +x.
    cache.normals = {0, 0, 1, 0, 0, -1, 1, 0, 0};
    cache.vertices.assign(9, 0.0f);
    // The eye on +z looks down -z: the normal along -z turns round.
    RND_FaceNormalsToViewer(&cache, Pt3D(0, 0, -2));
    const std::vector<float> expected = {0, 0, 1, 0, 0, 1, 1, 0, 0};
    EXPECT_EQ(cache.normals, expected);
}

TEST(EntityFacets, FeatureStateAndWireframeModesDrawNothingAndLeaveTheCacheAlone)
{
    GlobalClass g;
    // Facets are drawn only during a 3-D draw; the test clears this flag near its end to see that.
    g.in3DDraw = 1;
    globals = &g;
    // Fresh for every run, so the test does not depend on earlier ones.
    static FacetCache cache;
    static FaceListClass faces;
    cache = FacetCache{};
    faces.DeleteAll();
    addFace(faces, 0, 2, 0);
    RND_FacetHooks() = FacetDrawHooks{};
    RND_FacetHooks().kind = [](EntData*) -> short { return kFacetMesh; };
    RND_FacetHooks().cache = [](EntData*) { return &cache; };
    RND_FacetHooks().faceList = [](EntData*) { return &faces; };
    // The hooks here ignore the entity they are given, so an address that is not null is enough.
    EntData* ent = reinterpret_cast<EntData*>(&cache);
    for (short mode : {1, 7, 8, 12, 16}) {
        EXPECT_EQ(RND_EntFacets(ent, mode), 0) << "mode " << mode;
        // These modes must return before the cache is built, or memory would be spent on triangles
        // that are not drawn.
        EXPECT_EQ(cache.Length(), 0) << "mode " << mode;
    }
    // Two triangles, from a new cache or face by face (on a small machine).
    EXPECT_EQ(RND_EntFacets(ent, 3), 2);
    g.in3DDraw = 0;
    EXPECT_EQ(RND_EntFacets(ent, 3), 0);
    RND_FacetHooks() = FacetDrawHooks{};
    // g is local to the test, so the global pointer must not outlive it.
    globals = nullptr;
}

TEST(EntityFacets, ASolidBuildsItsCacheButIsDrawnFaceByFaceWithCullingOnlyWhenAsked)
{
    GlobalClass g;
    g.in3DDraw = 1;
    globals = &g;
    static FacetCache cache;
    static FaceListClass faces;
    static int solidDraws, lastCull, updates;
    // The counters are static for the lambdas' sake, so they are set by hand for each run. The -1
    // differs from both cull values and shows whether the hook ran.
    solidDraws = 0, lastCull = -1, updates = 0;
    g.cullBackFaces = 0;
    cache = FacetCache{};
    faces.DeleteAll();
    addFace(faces, 0, 3, 1);
    RND_FacetHooks() = FacetDrawHooks{};
    RND_FacetHooks().kind = [](EntData*) -> short { return kFacetSolid; };
    RND_FacetHooks().cache = [](EntData*) { return &cache; };
    RND_FacetHooks().faceList = [](EntData*) { return &faces; };
    RND_FacetHooks().updateFacets = [](EntData*) { ++updates; };
    RND_FacetHooks().drawSolidFacets = [](EntData*, short, short cull) { ++solidDraws, lastCull = cull; };
    EntData* ent = reinterpret_cast<EntData*>(&cache);
    // A built cache takes the cached path whatever the memory.
    RND_BuildFacetCache(&faces, &cache);
    // Three triangles and one quadrilateral split in two make 5. The count comes back although the
    // hook, and not the cache, does the drawing.
    EXPECT_EQ(RND_EntFacets(ent, 3), 5);
    EXPECT_EQ(solidDraws, 1);
    EXPECT_EQ(lastCull, 0);
    EXPECT_EQ(updates, 1);
    // The render options' back-face switch.
    g.cullBackFaces = 1;
    RND_EntFacets(ent, 3);
    EXPECT_EQ(lastCull, 1);
    // Any other entity draws nothing.
    RND_FacetHooks().kind = [](EntData*) -> short { return 0; };
    EXPECT_EQ(RND_EntFacets(ent, 3), 0);
    // Still the two draws from before: the entity of kind 0 did not reach the solid hook.
    EXPECT_EQ(solidDraws, 2);
    RND_FacetHooks() = FacetDrawHooks{};
    globals = nullptr;
}

// ---- The group walks and the print triangles ----

#include "base/qoz_list.h"
#include "display/sorted_facets.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "host/clock.h"
#include "host/screen.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "ui/dialog.h"
#include "entities/core/entity_hooks.h"

namespace {

class Member : public EntData {
public:
    // The mesh type matters for the edges flag checked in the print triangles.
    Member() { m_flags.SetType(ENT_MESH); }
};

// At file level so that the faceList lambda, which captures nothing, can return its address.
FaceListClass gMemberFaces;

} // namespace

TEST(EntityFacetGroups, MembersGoIntoTheListAndThePrintTrianglesUnlessDeletedAndTheWalkGoesOn)
{
    Member live, gone;
    gone.m_flags.deleted = 1;
    qozList list(sizeof(EntData*), 4);
    // The result is 1 even for a deleted member, a null member or a null list, since another value
    // would end the walk over the group early.
    EXPECT_EQ(group_AddFacets(&live, &list), 1);
    EXPECT_EQ(group_AddFacets(&gone, &list), 1);
    EXPECT_EQ(group_AddFacets(nullptr, &list), 1);
    EXPECT_EQ(group_AddFacets(&live, nullptr), 1);
    ASSERT_EQ(list.Count(), 1);
    // The list holds the entity's pointer, not a copy of it, so live has to outlast the list's
    // use.
    EXPECT_EQ(*static_cast<EntData**>(list.GetBasePtr()), &live);

    // Two triangles and a quadrilateral: four print triangles in the colour,
    // in view coordinates (an untransformed view whose box holds them).
    ViewClass view;
    // Kept and put back at the end, because the view made current here is a local.
    ViewClass* savedView = curview;
    curview = &view;
    gMemberFaces.DeleteAll();
    addFace(gMemberFaces, 0, 2, 1);
    RND_FacetHooks() = FacetDrawHooks{};
    RND_FacetHooks().kind = [](EntData*) -> short { return kFacetMesh; };
    RND_FacetHooks().faceList = [](EntData*) { return &gMemberFaces; };
    ASSERT_TRUE(RND_StartSortedFacets(1));
    GroupPrintFacets data{RGB8{9, 8, 7}, 4};
    EXPECT_EQ(group_AddPrintFacets(&live, &data), 1);
    EXPECT_EQ(group_AddPrintFacets(&gone, &data), 1);
    EXPECT_EQ(group_AddPrintFacets(nullptr, &data), 1);
    EXPECT_EQ(group_AddPrintFacets(&live, nullptr), 1);
    const SortedFacetList& got = RND_SortedFacets();
    // Two triangles plus the quadrilateral's two halves. The deleted member, the null member and
    // the null data add none.
    ASSERT_EQ(got.count, 4);
    for (long i = 0; i < got.count; ++i) {
        EXPECT_EQ(got.facets[i].colour, (RGB8{9, 8, 7}));
        EXPECT_EQ(got.facets[i].edges, 1) << "a mesh in Gouraud w/Edges";
    }
    // The quadrilateral (vertices 8..11) is (8, 9, 10) and (10, 11, 8).
    EXPECT_EQ(got.facets[2].vertices[0][0], 8);
    EXPECT_EQ(got.facets[3].vertices[0][0], 10);
    EXPECT_EQ(got.facets[3].vertices[2][0], 8);
    RND_FreeSortedFacets();
    curview = savedView;
    RND_FacetHooks() = FacetDrawHooks{};
}

// ---- The layer slide show ----

namespace {

struct SlideShow {
    std::vector<uint16_t> shown;
    std::vector<uint32_t> at; // ticks
    std::vector<short> prompts;
    // The show runs until a new option is chosen, so the hook has to choose one after this many
    // layers.
    size_t stopAfter = 3;
};
SlideShow* gShow = nullptr;

class Placed : public EntData {
public:
    explicit Placed(uint16_t layer)
    {
        m_flags.SetType(ENT_LINE);
        m_flags.layerId = layer;
    }
};

} // namespace

TEST(LayerSlideShow, EachLayerWithEntitiesIsShownAloneForFiveSecondsFromTheWorkLayerUntilStopped)
{
    // Time comes from this clock and not the real one, so the test need not sit through the
    // layers' five seconds.
    host::ManualClock clock;
    host::setClock(&clock);
    host::Screen screen;
    host::ScreenOptions options;
    options.sdlWindow = false;
    ASSERT_TRUE(screen.open(options));
    platform::useScreen(&screen);
    GlobalClass g;
    globals = &g;
    NewOption = 0;
    SYS_InitWindows();
    struct Window : SysWindowRecord {} window;
    window.kind = kDrawingWindowKind;
    window.left = 100, window.top = 100, window.right = 500, window.bottom = 400;
    ASSERT_EQ(SYS_CreateWindow(&window), 1);
    LayerClass layers(0);
    const uint16_t a = layers.AddLayerUser("A", 0, 0), empty = layers.AddLayerUser("Empty", 0, 0),
                   b = layers.AddLayerUser("B", 0, 0), c = layers.AddLayerUser("C", 0, 0);
    (void)empty;
    // Work starts on b, in the middle of the list, so the expected order has to wrap round past c
    // to a.
    layers.SetWork(b);
    layerlist = &layers;
    EntListClass doc;
    thelist = &doc;
    // The empty layer gets no entity, which is what makes the show pass it by.
    for (uint16_t id : {a, b, c}) doc.Insert(new Placed(id));

    SlideShow show;
    gShow = &show;
    LAYER_Hooks().viewChange = [](short) {
        gShow->shown.push_back(layerlist->GetWork());
        gShow->at.push_back(host::ticks());
        // A new option chosen ends the show after this layer.
        if (gShow->shown.size() == gShow->stopAfter) NewOption = 1;
    };
    DLGC_Hooks().promptMessage = [](short kind, short, const char*) { gShow->prompts.push_back(kind); };
    // Takes the prompt hook away however the test body is left, since the hook refers to show, a
    // local of this test.
    struct ResetPrompt {
        ~ResetPrompt() { DLGC_Hooks().promptMessage = nullptr; }
    } resetPrompt;

    RND_SlideShow();
    // From the work layer on in tree order, the empty layer left out, round
    // again after the last; each alone.
    EXPECT_EQ(show.shown, (std::vector<uint16_t>{b, c, a}));
    // Ticks are counted 60 to the second. Each gap must exceed 240, so the five seconds, 300
    // ticks, may fall short by less than one second.
    for (size_t i = 1; i < show.at.size(); ++i) EXPECT_GT(show.at[i] - show.at[i - 1], 5u * 60u - 60u);
    // a was shown last and stays visible, while b, shown first, was hidden again.
    EXPECT_TRUE(layers.IsVisible(a));
    EXPECT_FALSE(layers.IsVisible(b));
    EXPECT_EQ(show.prompts, (std::vector<short>{4, 5}));

    // Nothing with entities: the show ends at once.
    NewOption = 0;
    // Without entities no layer qualifies, so the show must end by itself; the hook that stops it
    // is never called.
    doc.FreeList(1);
    show = SlideShow{};
    RND_SlideShow();
    EXPECT_TRUE(show.shown.empty());

    LAYER_Hooks() = LayerHooks{};
    VIEW_Hooks() = ViewHooks{};
    NewOption = 0;
    // Cleared with the hooks and the globals, because they all point at locals of this test.
    gShow = nullptr;
    thelist = nullptr;
    layerlist = nullptr;
    SYS_destroywindow(window.id);
    SYS_InitWindows();
    globals = nullptr;
    platform::useScreen(nullptr);
    host::setClock(nullptr);
}
