// The free-form surface entity: its display-method marker and bit fields,
// its constructor of the module, planarity, the control net of a plain
// surface, its facet cache, its curve resolution size and its display name.
#include <string>

#include "base/international_strings.h"
#include "surface_test_support.h"

namespace {

// The net of the surface's body as the bridge reads it back.
std::unique_ptr<NurbSurfClass> netOf(ASurfClass& s)
{
    auto net = std::make_unique<NurbSurfClass>();
    // EXPECT rather than ASSERT, because ASSERT leaves by a plain return, which a function with a
    // return value does not allow.
    EXPECT_EQ(GEI_SurfToArray(&s, net.get(), nullptr), 1);
    return net;
}

}  // namespace

TEST_F(SurfaceTest, TheDisplayMethodKeepsThePreciseFacetsMarker)
{
    ASurfClass s;
    s.UsePreciseFacets(1);
    s.DisplayMethod(1);
    // The marker adds 100 to the stored method, 1 + 100 = 101, while the getter on the next line
    // still gives the bare method.
    EXPECT_EQ(s.Surf().displayMethod, 101);
    EXPECT_EQ(s.DisplayMethod(), 1);
    EXPECT_TRUE(s.UsePreciseFacets());
    // Adding without looking first would give 201 here.
    s.UsePreciseFacets(1);
    EXPECT_EQ(s.Surf().displayMethod, 101) << "a marker already set is not added again";
    s.UsePreciseFacets(0);
    EXPECT_EQ(s.Surf().displayMethod, 1);
}

TEST_F(SurfaceTest, BitsOfS1AndS2AreSetQueriedAndCleared)
{
    ASurfClass s;
    s.SetS2BitPos(3, 1);
    EXPECT_TRUE(s.QryS2BitPos(3));
    // Bit positions count from 0, so position 3 has the value 8. S1 and S2 are separate words: the
    // next check finds bit 3 of S1 still clear.
    EXPECT_EQ(s.Block().S2, 8);
    EXPECT_FALSE(s.QryS1BitPos(3));
    s.SetS1BitPos(0, 1);
    s.SetS1BitPos(2, 1);
    // S1 now holds bits 0 and 2, the value 5. Mask 5 finds both set; mask 7 also wants bit 1, so
    // its query fails.
    EXPECT_TRUE(s.QryS1BitMask(5, 1));
    EXPECT_FALSE(s.QryS1BitMask(7, 1));
    // Mask 6 covers bit 1, clear, and bit 2, set. Asking for 0 still holds, so it means that not
    // all bits of the mask are set, not that all are clear.
    EXPECT_TRUE(s.QryS1BitMask(6, 0));
    s.ClrS2BitPos(3);
    EXPECT_FALSE(s.QryS2BitPos(3));
}

TEST_F(SurfaceTest, ANewSurfaceTakesTheFitToleranceOfItsKind)
{
    // Kinds 15, 16, 17, 26 and 65 get the coarser 0.001, the other kinds listed get 1e-6. Kind 99
    // stands in the second group too.
    const struct {
        short kind;
        double r7;
    } cases[] = {{15, 0.001}, {16, 0.001}, {17, 0.001}, {26, 0.001}, {65, 0.001},
                 {13, 1e-6},  {11, 1e-6},  {225, 1e-6}, {99, 1e-6}};
    for (const auto& c : cases) {
        // The new surface belongs to the caller, so each turn of the loop frees its own.
        std::unique_ptr<ASurfClass> s(SURFU_GetNewSurface(c.kind));
        ASSERT_NE(s, nullptr);
        EXPECT_DOUBLE_EQ(s->Block().R7, c.r7) << c.kind;
        EXPECT_EQ(s->m_flags.subType, 0) << "the caller sets the sub-kind";
    }
}

TEST_F(SurfaceTest, ANewSurfaceWithoutPreferencesTakesTheFixedDefaults)
{
    ASurfClass s;
    EXPECT_EQ(s.m_flags.type, ENT_FREEFORM_SURFACE);
    EXPECT_EQ(s.Block().I2, -1);
    EXPECT_EQ(s.Block().S3, 0);
    EXPECT_EQ(s.Block().S4, 0);
    EXPECT_EQ(s.DisplayMethod(), 2);
    EXPECT_EQ(s.m_flags.resolution, 2);
    EXPECT_EQ(s.Surf().facetState, 1);
    EXPECT_EQ(s.Surf().displayState, 0);
    EXPECT_EQ(s.m_flags.pen.QryShowArrowStart(), 0);
    EXPECT_EQ(GEI_GetEntity(&s), nullptr);
}

TEST_F(SurfaceTest, PlanarityAsksTheFaceKindFirstAndSamplesOnlySplineFaces)
{
    const struct {
        const char* what;
        // Lambdas without captures convert to plain function pointers, so each surface is built in
        // its own turn rather than while the table is set up.
        std::unique_ptr<ASurfClass> (*make)();
        short planar;
    } cases[] = {
        {"a cylindrical face", [] { return cylinderSurface(); }, 0},
        {"a flat spline face", [] { return bicubicSurface(0.0); }, 1},
        {"a curved spline face", [] { return bicubicSurface(1.0); }, 0},
        {"a plane face", [] { return twoFaceSurface(); }, 1},
    };
    for (const auto& c : cases) {
        auto s = c.make();
        EXPECT_EQ(s->IsPlanar(), c.planar) << c.what;
    }
    // With no body there is neither a face kind to ask nor a face to sample, and the answer is 0
    // rather than a failure.
    ASurfClass empty;
    EXPECT_EQ(empty.IsPlanar(), 0) << "a surface without a body";
}

TEST_F(SurfaceTest, MovingAControlPointOfAPlainSurfaceMovesItInTheBodysNet)
{
    auto s = bicubicSurface(1.0);
    ASSERT_EQ(s->CalcControlPoints(), 1);
    // The bicubic net is 4 by 4, and its control points become the definition points of the entity
    // once CalcControlPoints has run.
    ASSERT_EQ(s->GetNumDefPts(), 16);
    EXPECT_EQ(s->CalcControlPoints(), 0) << "a net exists already";
    const Pt3D moved(1.25, 2.5, 3.75);
    s->SetPts(5, moved);
    ASSERT_EQ(s->MoveControlPoint(5, moved), 1);
    EXPECT_EQ(s->Surf().displayState, 0);
    // The net is read back from the body, not from the definition points that SetPts changed, so a
    // match shows that the move reached the body.
    auto net = netOf(*s);
    ASSERT_EQ(net->uCount * net->vCount, 16);
    // A fresh net of the same height gives the expected places of the 15 points that must not
    // move.
    auto before = bicubicNet(1.0);
    for (int k = 0; k < 16; ++k) {
        const Pt3D want = k == 5 ? moved : before->controlPoints[k];
        EXPECT_LT((net->controlPoints[k] - want).length(), 1e-12) << "point " << k;
    }
}

TEST_F(SurfaceTest, OnlyAPlainSurfaceHasAControlNet)
{
    auto s = cylinderSurface();
    EXPECT_EQ(s->CalcControlPoints(), 0);
    EXPECT_EQ(s->MoveControlPoint(0, Pt3D()), 0);
    // The refused calls have not given the face a net's worth of points.
    EXPECT_EQ(s->GetNumDefPts(), 2);
}

TEST_F(SurfaceTest, FacetingValidFacetsAgainDoesNothing)
{
    auto s = bicubicSurface();
    ASSERT_EQ(s->CalcFacets(), 1);
    const long faces = s->Facets()->NumFaces();
    // The address of the first facet is kept because a rebuild of the same surface could give the
    // same count.
    const FacetStruct* first = s->Facets()->FacePtrIndex(0);
    // A 0 here means that nothing had to be done. A failed faceting returns 0 too, so the return
    // value alone does not tell the two apart.
    EXPECT_EQ(s->CalcFacets(), 0);
    EXPECT_EQ(s->Facets()->NumFaces(), faces);
    EXPECT_EQ(s->Facets()->FacePtrIndex(0), first) << "the facets were made again";
}

TEST_F(SurfaceTest, AFailedFacetingLeavesNoFacetsAndAsksAgainNextTime)
{
    ASurfClass s;  // no body
    EXPECT_EQ(s.CalcFacets(), 0);
    // State 1 is also that of a new surface, so the next call tries again; a successful faceting
    // leaves 0.
    EXPECT_EQ(s.Surf().facetState, 1);
    EXPECT_EQ(s.Facets()->NumFaces(), 0);
}

TEST_F(SurfaceTest, FacetingUsesTheSolidsValuesOfTheResolution)
{
    static double seen[5];
    // The hook is shared by all surfaces. Only values[2], the normal deviation of 5 degrees, is
    // set; the other four are 0.
    SURF_Hooks().getValues = [](EntData*, double values[5], short* precise) -> short {
        values[0] = 0, values[1] = 0, values[2] = 5, values[3] = 0, values[4] = 0;
        *precise = 0;
        return 1;
    };
    auto s = bicubicSurface();
    // A new surface starts in state 1. State 2 must be faceted as well: the call returns 1 and
    // leaves state 0.
    s->Surf().facetState = 2;
    ASSERT_EQ(s->CalcFacets(), 1);
    (void)seen;
    EXPECT_EQ(s->Surf().facetState, 0);
    long fine = 0, coarse = 0, nv = 0;
    SURFU_GetFacetCounts(s.get(), &nv, &fine);
    // The hook has to go before the second surface is faceted, or both would use the 5 degrees and
    // the counts could not differ.
    SURF_Hooks().getValues = nullptr;
    auto c = bicubicSurface();
    c->CalcFacets();
    SURFU_GetFacetCounts(c.get(), &nv, &coarse);
    EXPECT_GT(fine, coarse) << "the 5 degree normal deviation made no finer facets";
}

TEST_F(SurfaceTest, TheCurveResolutionSizeIsTheDiagonalKeptWithinItsBounds)
{
    // The flat patch is 3 by 3 with a diagonal of sqrt(18), about 4.243. Scaled by 0.001 it is
    // 0.0042 and is raised to 0.01; scaled by 1000 it is 4243 and is cut to 1000. A size of -1
    // marks the case inside the bounds, compared with the diagonal itself.
    const struct {
        double scale;
        double size;
    } cases[] = {{0.001, 0.01}, {1.0, -1}, {1000.0, 1000.0}};
    for (const auto& c : cases) {
        auto net = bicubicNet(0.0);
        for (int k = 0; k < 16; ++k) {
            Pt3D& p = net->controlPoints[k];
            p = Pt3D(p.x * c.scale, p.y * c.scale, p.z * c.scale);
        }
        ASurfClass s;
        ASSERT_EQ(GEI_ControlPtsToSurf(net.get(), &s), 1);
        const double size = s.CurveResolutionSize();
        if (c.size > 0) {
            EXPECT_DOUBLE_EQ(size, c.size) << c.scale;
        } else {
            EXPECT_NEAR(size, std::sqrt(18.0), 0.01) << "a 3 by 3 patch";
        }
    }
}

TEST_F(SurfaceTest, TheDisplayNameComesFromTheShippedStringsByKind)
{
    InternationalString shipped;
    ASSERT_TRUE(shipped.LoadFile(KESTRO_SHIPPED_STRINGS));
    // SS is global and shipped is local to this test, so the old pointer must be back before the
    // test returns, or SS would point to a dead object.
    InternationalString* saved = SS;
    SS = &shipped;
    ASurfClass s;
    s.SetId(17);
    char buffer[64];
    // Kind 99 takes the general text followed by its number, while 225 and 10 have a text of their
    // own. With the id, an underscore and 17 follow.
    const struct {
        unsigned char kind;
        short withId;
        std::string text;
    } cases[] = {
        {99, 0, ISTR_Text(3609) + " 99"},
        {99, 1, ISTR_Text(3609) + " 99_17"},
        {225, 0, ISTR_Text(3884)},
        {225, 1, ISTR_Text(3884) + "_17"},
        {10, 0, ISTR_Text(3864)},
    };
    for (const auto& c : cases) {
        s.m_flags.subType = c.kind;
        EXPECT_EQ(std::string(s.GetSubName(buffer, sizeof buffer, c.withId)), c.text) << int(c.kind);
    }
    EXPECT_EQ(ISTR_Text(3609), "Object");
    EXPECT_FALSE(ISTR_Text(3884).empty()) << "the plain surface has a name in the shipped strings";
    // A short buffer keeps its last byte for the end.
    s.m_flags.subType = 99;
    // Four bytes hold three characters and the ending zero, so "Object 99" is cut to "Obj".
    char small[4];
    s.GetSubName(small, sizeof small, 0);
    EXPECT_EQ(std::string(small), ISTR_Text(3609).substr(0, 3));
    SS = saved;
}

TEST_F(SurfaceTest, AFaceListCopyIsTheCallersAndMovingListsLeavesTheSourceWithout)
{
    auto s = bicubicSurface();
    s->CalcFacets();
    // GetFaceList gives a new list that the caller must free; Facets() gives the surface's own
    // list, which must not be freed here.
    std::unique_ptr<FaceListClass> copy(s->GetFaceList());
    EXPECT_EQ(copy->NumFaces(), s->Facets()->NumFaces());
    EXPECT_NE(copy.get(), s->Facets());
    ASurfClass other;
    // The move takes the list itself, so the source is left with a null pointer and a second move
    // finds nothing and returns 0.
    EXPECT_EQ(other.MoveFacetLists(s.get()), 1);
    EXPECT_EQ(s->Facets(), nullptr);
    // The copy serves as the measure, because the source no longer has a list to count.
    EXPECT_EQ(other.Facets()->NumFaces(), copy->NumFaces());
    EXPECT_EQ(other.MoveFacetLists(s.get()), 0) << "a source without a list";
}
