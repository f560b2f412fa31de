// The surface under the editing commands: transforms in place or by
// regeneration, plain copies, reversal, and undo of its parameters and of
// dissolved links.
#include <memory>
#include <vector>

#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/links.h"
#include "surface_test_support.h"

namespace {

// The type tag is set by hand once the matrix is filled, here and in the two builders below, so a
// new builder has to set both.
Matrix4 translation(double x, double y, double z)
{
    Matrix4 m;
    m.translate(x, y, z);
    m.Type(MAT_TYPE_TRANSLATION);
    return m;
}

// Uniform and non-uniform scales get the same tag, so the choice between moving facets and
// regenerating can't rest on the tag: (2, 2, 2) and (2, 2, 3) differ only in their factors.
Matrix4 scaling(double sx, double sy, double sz)
{
    Matrix4 m;
    m.scale(sx, sy, sz);
    m.Type(MAT_TYPE_SCALING);
    return m;
}

// The mirror in the plane x = 0.
Matrix4 mirrorX()
{
    Matrix4 m;
    m.m[0][0] = -1;
    m.Type(MAT_TYPE_MIRROR);
    // Axis and origin describe the same plane as the negated entry, with its normal along x and
    // passing through the origin; change one and the other must follow.
    m.XAxis(Pt3D(1, 0, 0));
    m.Origin(Pt3D(0, 0, 0));
    return m;
}

// Copies the vertices by value, face by face in list order, so a snapshot taken before an edit can
// be compared index by index with one taken after it.
std::vector<DPt3D> vertices(ASurfClass& s)
{
    std::vector<DPt3D> out;
    FaceListClass* list = s.Facets();
    for (long i = 0; i < list->NumFaces(); ++i) {
        PerFaceInfo* face = list->FaceAt(i);
        for (long k = 0; k < face->NumVertex(); ++k) out.push_back(face->Vertices()[k]);
    }
    return out;
}

// Normals have their own count per face, so this result need not be as long as the one from
// vertices().
std::vector<DPt3D> normals(ASurfClass& s)
{
    std::vector<DPt3D> out;
    FaceListClass* list = s.Facets();
    for (long i = 0; i < list->NumFaces(); ++i) {
        PerFaceInfo* face = list->FaceAt(i);
        for (long k = 0; k < face->NumNormal(); ++k) out.push_back(face->Normals()[k]);
    }
    return out;
}

// The reversal test passes a tolerance of 0 to demand exact equality, which relies on near()
// accepting a distance equal to its tolerance.
bool same(const DPt3D& a, const DPt3D& b, double tol) { return near(Pt3D(a), Pt3D(b), tol); }

// Points the global undo at a list owned by the fixture, so what a test records and replays stays
// out of the list that was there before.
class SurfaceTransformTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        m_savedUndo = undo;
        undo = &m_undo;
    }
    void TearDown() override
    {
        // Emptied while the global still points here and before the base class puts the saved hook
        // tables back.
        m_undo.Clear();
        undo = m_savedUndo;
        SurfaceTest::TearDown();
    }
    UndoList m_undo;

private:
    UndoList* m_savedUndo = nullptr;
};

}  // namespace

TEST_F(SurfaceTransformTest, TransformsMoveTheFacetsInPlaceOrRegenerate)
{
    struct Case {
        const char* name;
        Matrix4 m;
        bool inPlace;
    };
    const Case cases[] = {
        {"a translation moves the facets", translation(1, 2, 3), true},
        {"a uniform scale moves the facets", scaling(2, 2, 2), true},
        {"a scale of (2, 2, 3) regenerates", scaling(2, 2, 3), false},
        {"a mirror regenerates", mirrorX(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = bicubicSurface(1.0);
        const Pt3D point(1, 2, 3);
        // The defining point checks that the matrix is applied once: the translation takes (1, 2,
        // 3) to (2, 4, 6), and a second pass would give (3, 6, 9).
        s->AssignPts(&point, 1);
        ASSERT_EQ(s->CalcFacets(), 1);
        const std::vector<DPt3D> before = vertices(*s);
        ASSERT_FALSE(before.empty());
        s->Modify(2, c.m, nullptr);
        EXPECT_TRUE(near(s->GetPts(0), point * c.m, 1e-12)) << "the defining point moved other than once";
        if (c.inPlace) {
            EXPECT_EQ(s->Surf().facetState, 0);
            const std::vector<DPt3D> after = vertices(*s);
            ASSERT_EQ(after.size(), before.size());
            for (size_t i = 0; i < after.size(); ++i) EXPECT_TRUE(same(after[i], before[i] * c.m, 1e-5));
        } else {
            EXPECT_EQ(s->Surf().facetState, 1) << "not regenerated";
            // Facets() hands back the list as it stands and builds nothing, so a surface waiting
            // for regeneration shows no faces.
            EXPECT_EQ(s->Facets()->NumFaces(), 0);
        }
        // The body went with the facets.
        Pt3D moved = Pt3D(1.5, 1.5, 0) * c.m, closest;
        double u = 0, v = 0;
        long id = -1;
        ASSERT_TRUE(GEI_FindClosestPoint(s.get(), moved, &closest, &u, &v, &id));
        Pt3D onSource;
        // An untouched twin supplies the expected point. Below the net's centre the nearest point
        // is the peak at z = 0.75 * 0.75 = 0.5625. Non-uniform scaling doesn't keep nearest points
        // in general, but by symmetry this one stays nearest under (2, 2, 3).
        auto source = bicubicSurface(1.0);
        id = -1;
        ASSERT_TRUE(GEI_FindClosestPoint(source.get(), Pt3D(1.5, 1.5, 0), &onSource, &u, &v, &id));
        EXPECT_TRUE(near(closest, onSource * c.m, 1e-4));
    }
}

TEST_F(SurfaceTransformTest, ACopyOfASkinIsAPlainSurfaceWithTheSourcesParameters)
{
    auto skin = bicubicSurface(1.0);
    // Only the sub-kind changes; the body is still the one built from the net.
    skin->m_flags.subType = ASURF_SKIN;
    KernelSurfaceBlock& b = skin->Block();
    // The values all differ, so a parameter copied into the wrong field shows up.
    b.I1 = 7, b.S1 = 3, b.R1 = 1.5, b.R2 = 2.5, b.R3 = 3.5, b.R4 = 4.5, b.R5 = 5.5, b.R6 = 6.5, b.R7 = 0.125;
    ASSERT_EQ(skin->CalcFacets(), 1);
    std::unique_ptr<EntData> made(skin->Copy(translation(0, 0, 4)));
    ASurfClass* copy = SURF_Cast(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_flags.subType, ASURF_PLAIN);
    EXPECT_NE(copy->m_flags.id, skin->m_flags.id);
    const KernelSurfaceBlock& c = copy->Block();
    EXPECT_EQ(c.I1, 7);
    EXPECT_EQ(c.S1, 3);
    const double expected[7] = {1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 0.125};
    const double got[7] = {c.R1, c.R2, c.R3, c.R4, c.R5, c.R6, c.R7};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(got[i], expected[i]) << "R" << i + 1;
    EXPECT_EQ(copy->Surf().facetState, 0);
    EXPECT_NE(GEI_GetEntity(copy), GEI_GetEntity(skin.get()));
    Pt3D closest;
    double u = 0, v = 0;
    long id = -1;
    // The net's corner (0, 0, 0) lies on the surface, so the translated body must pass through (0,
    // 0, 4).
    ASSERT_TRUE(GEI_FindClosestPoint(copy, Pt3D(0, 0, 4), &closest, &u, &v, &id));
    EXPECT_TRUE(near(closest, Pt3D(0, 0, 4), 1e-6));
}

TEST_F(SurfaceTransformTest, ReversingTwiceRestoresFacetsNormalsAndTheFlag)
{
    auto s = bicubicSurface(1.0);
    ASSERT_EQ(s->CalcFacets(), 1);
    const std::vector<DPt3D> v0 = vertices(*s), n0 = normals(*s);
    s->ChangeDirection();
    EXPECT_EQ(s->Block().reversed, 1);
    const std::vector<DPt3D> n1 = normals(*s);
    ASSERT_EQ(n1.size(), n0.size());
    // One reversal keeps the number and order of the normals and flips each in its place.
    for (size_t i = 0; i < n1.size(); ++i) EXPECT_TRUE(same(n1[i], DPt3D(-n0[i].x, -n0[i].y, -n0[i].z), 1e-6));
    s->ChangeDirection();
    EXPECT_EQ(s->Block().reversed, 0);
    const std::vector<DPt3D> v2 = vertices(*s), n2 = normals(*s);
    ASSERT_EQ(v2.size(), v0.size());
    for (size_t i = 0; i < v2.size(); ++i) EXPECT_TRUE(same(v2[i], v0[i], 0));
    for (size_t i = 0; i < n2.size(); ++i) EXPECT_TRUE(same(n2[i], n0[i], 0));
}

TEST_F(SurfaceTransformTest, UndoOfAnEditRecordedWholeRestoresItsParameters)
{
    auto s = bicubicSurface(1.0);
    s->Block().I1 = 4;
    s->Block().R3 = 0.75;
    ASSERT_EQ(m_undo.InitList("edit"), 1);
    // Must come after the list is opened and before the writes, since it records the values 4 and
    // 0.75 that undo brings back.
    s->Undo(6, 0);
    s->Block().I1 = 9;
    s->Block().R3 = 2.0;
    m_undo.CloseList();
    m_undo.PerformUndo(0);
    EXPECT_EQ(s->Block().I1, 4);
    EXPECT_EQ(s->Block().R3, 0.75);
    EXPECT_NE(GEI_GetEntity(s.get()), nullptr) << "the body went with the undo";
    m_undo.PerformRedo(0);
    EXPECT_EQ(s->Block().I1, 9);
    EXPECT_EQ(s->Block().R3, 2.0);
}

TEST_F(SurfaceTransformTest, DissolvingTheLinksAndUndoingRestoresTheSubKind)
{
    LineClass a(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), b(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    auto s = std::make_unique<ASurfClass>();
    s->m_flags.subType = ASURF_RULED;
    LINK_AddPCLink(&a, s.get(), LINK_RULED_SURF, 0, 1);
    LINK_AddPCLink(&b, s.get(), LINK_RULED_SURF, 0, 1);
    ASSERT_EQ(m_undo.InitList("dissolve"), 1);
    // The test makes no Undo call of its own, so RemoveLinks itself has to record the old sub-kind
    // in the open list.
    EXPECT_EQ(s->RemoveLinks(1, 0), 1);
    m_undo.CloseList();
    EXPECT_EQ(s->m_flags.subType, ASURF_PLAIN);
    m_undo.PerformUndo(0);
    EXPECT_EQ(s->m_flags.subType, ASURF_RULED);
}

TEST_F(SurfaceTransformTest, AnAbortDuringATransformLeavesTheSurfaceUnregeneratedAndItsDependantsUnmarked)
{
    auto s = bicubicSurface(1.0);
    auto dependant = std::make_unique<ASurfClass>();
    dependant->m_flags.subType = ASURF_OFFSET;
    LINK_AddPCLink(s.get(), dependant.get(), LINK_SURFACE_OFFSET, 0, 1);
    ASSERT_EQ(s->CalcFacets(), 1);
    // Set only after the facets exist. The scale (2, 2, 3) would otherwise leave state 1 and an
    // empty list, so state 0 with faces still present shows that regeneration was skipped.
    globals->errorCode = 333;
    s->Modify(2, scaling(2, 2, 3), nullptr);
    EXPECT_EQ(s->Surf().facetState, 0) << "regenerated";
    EXPECT_GT(s->Facets()->NumFaces(), 0);
    EXPECT_EQ(dependant->m_flags.regenDue, 0);
    globals->errorCode = 0;
}
