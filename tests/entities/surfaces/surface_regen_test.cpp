// The history regeneration: one case per row of the kinds' table, the
// geometry of the rebuilt bodies, the holders' children and the states a
// failure leaves.
#include <cmath>
#include <memory>
#include <vector>

#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/surfaces/plane_surface.h"
#include "entities/surfaces/surface_regen.h"
#include "surface_test_support.h"

namespace {

// Counts the kernel's alerts. The upcall is a lambda without captures, so the count has to be
// global, and SetUp resets it.
int gAlerts = 0;

// An entity that calls itself a solid, holding whatever body it is given.
class SolidStandIn : public EntData {
public:
    // Only the type is set. Left without a body, it also serves as a source that can give no face.
    SolidStandIn() { m_flags.SetType(ENT_SOLID); }
};

using Lines = std::vector<std::unique_ptr<LineClass>>;

// The vector owns the line and the plain pointer is for linking. The pointer stays good as the
// vector grows, because growing moves the owners and not the lines.
LineClass* addLine(Lines& lines, const Pt3D& a, const Pt3D& b)
{
    lines.push_back(std::make_unique<LineClass>(a, b));
    return lines.back().get();
}

// The surface passes through the curve: five of its points lie on it.
void expectThrough(EntData* surface, EntData* curve)
{
    // The parameter runs from 0 to 1 over the curve, so both ends, the middle and the quarter
    // points are tested.
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        Pt3D p;
        ASSERT_TRUE(curve->CalcOnePoint(1, t, &p, nullptr));
        EXPECT_LT(distanceToFaces(surface, p), 1e-6) << "at t = " << t;
    }
}

// Makes a surface of the given kind with no parents and no body yet. The tests add links and block
// values, then call Regen.
std::unique_ptr<ASurfClass> historySurface(unsigned char kind)
{
    std::unique_ptr<ASurfClass> s(SURFU_GetNewSurface(kind));
    s->m_flags.subType = kind;
    return s;
}

// The order of the calls matters: kinds such as the net tell their parents apart by position, so
// the curves have to be linked in the order the kind expects.
void link(EntData* parent, EntData* child, short kind) { LINK_AddPCLink(parent, child, kind, 0, 1); }

class SurfaceRegenTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        gAlerts = 0;
        // The comma raises the count and then returns 1, whatever the count is.
        KERNEL_Upcalls().alert = [](short, const char*, const char*) -> short { return ++gAlerts, 1; };
    }
};

}  // namespace

TEST_F(SurfaceRegenTest, ARuledSurfaceNeedsTwoCurvesBeforeTheKernelIsAsked)
{
    Lines lines;
    auto ruled = historySurface(ASURF_RULED);
    link(addLine(lines, Pt3D(0, 0, 0), Pt3D(2, 0, 0)), ruled.get(), LINK_RULED_SURF);
    // One curve of the two needed. No alert from the kernel shows that the missing parent is
    // noticed before the kernel gets any work.
    EXPECT_EQ(ruled->Regen(), 0);
    EXPECT_EQ(ruled->Surf().kernelState, 3);
    EXPECT_EQ(ruled->Surf().displayState, 2) << "a failed surface is drawn";
    EXPECT_EQ(GEI_GetEntity(ruled.get()), nullptr);
    EXPECT_EQ(gAlerts, 0) << "the kernel was asked";
    // The same surface is used again, so this also shows that state 3 does not stick: the second
    // curve brings both states back to 0.
    link(addLine(lines, Pt3D(0, 1, 1), Pt3D(2, 1, 1)), ruled.get(), LINK_RULED_SURF);
    ASSERT_EQ(ruled->Regen(), 1);
    EXPECT_EQ(ruled->Surf().kernelState, 0);
    EXPECT_EQ(ruled->Surf().displayState, 0);
    for (auto& l : lines) expectThrough(ruled.get(), l.get());
}

TEST_F(SurfaceRegenTest, ARevolvedLineIsACylinderAndAnOffsetLiesAtItsDistance)
{
    LineClass profile(Pt3D(1, 0, 0), Pt3D(1, 0, 2));
    auto revolved = historySurface(ASURF_REVOLVE);
    // Two points on the z axis give the axis of revolution, and R1 holds the angle in degrees.
    const Pt3D axis[2] = {Pt3D(0, 0, 0), Pt3D(0, 0, 1)};
    revolved->AssignPts(axis, 2);
    revolved->Block().R1 = 360;
    link(&profile, revolved.get(), LINK_SOR_SURF);
    ASSERT_EQ(revolved->Regen(), 1);
    double area = 0;
    ASSERT_EQ(GEI_SurfaceArea(revolved.get(), &area), 1);
    // The line stands at distance 1 from the axis and is 2 long, so a full turn sweeps 2 * pi * 1
    // * 2, about 12.57.
    EXPECT_NEAR(area, 2 * M_PI * 1.0 * 2.0, 1e-6);

    auto offset = historySurface(ASURF_OFFSET);
    offset->Block().R1 = 0.5;
    link(revolved.get(), offset.get(), LINK_SURFACE_OFFSET);
    ASSERT_EQ(offset->Regen(), 1);
    // Heights inside the cylinder's range of 0 to 2, away from its rims.
    for (double z : {0.2, 1.0, 1.8}) {
        Pt3D onOffset;
        double u = 0, v = 0;
        long id = -1;
        ASSERT_TRUE(GEI_FindClosestPoint(offset.get(), Pt3D(3, 0, z), &onOffset, &u, &v, &id));
        const double radius = std::hypot(onOffset.x, onOffset.y);
        // The offset may lie on either side. A radius of 0.5 and one of 1.5 both differ from 1 by
        // 0.5 and both pass.
        EXPECT_NEAR(std::fabs(radius - 1.0), 0.5, 1e-6) << "at z = " << z;
    }
}

TEST_F(SurfaceRegenTest, ClosedSkinsTakeTheNetFitOrTheBridgesClosedSkinByTheirEncoding)
{
    struct Case {
        const char* name;
        // The value put in S2. Both encodings get the same three lines, so only the route through
        // the regeneration differs.
        short encoding;
        short result;
    };
    const Case cases[] = {
        {"S2 1 takes the net fit through the lines and closed cross-sections", 1, 1},
        {"S2 2, as the skin tool stores it, is the bridge's closed skin", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lines lines;
        auto skin = historySurface(ASURF_SKIN);
        skin->Block().S2 = c.encoding;
        // Three upright lines at the corners of a triangle. Linked in this order and closed, they
        // give a skin that runs round all three sides.
        for (const Pt3D& at : {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 2, 0)})
            link(addLine(lines, at, at + Pt3D(0, 0, 1)), skin.get(), LINK_SURFACE_SKIN);
        EXPECT_EQ(skin->Regen(), c.result);
        EXPECT_EQ(skin->Surf().kernelState, c.result ? 0 : 3);
        if (c.result)
            for (auto& l : lines) expectThrough(skin.get(), l.get());
    }
}

TEST_F(SurfaceRegenTest, NetFamiliesAreSplitByTheirKindsRule)
{
    struct Case {
        const char* name;
        unsigned char kind;
        short linkKind;
        short split;
        // With S1 at 0 the cross curves start at parent 6. The two main curves fill places 1 and
        // 2, so three more are needed for places 3 to 5.
        int skipped;  // parents between the families that take no part
    };
    const Case cases[] = {
        {"a net with S1 2 and five parents: 1 and 2, then 3 to 5", ASURF_NET, LINK_SURFACE_NET, 2, 0},
        {"a polygon net with S1 2 takes its cross curves from parent 3", ASURF_POLY_NET, LINK_POLY_SURF, 2, 0},
        {"a polygon net with S1 0 takes its cross curves from parent 6", ASURF_POLY_NET, LINK_POLY_SURF, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lines lines;
        auto net = historySurface(c.kind);
        net->Block().S1 = c.split;
        std::vector<LineClass*> used;
        for (double y : {0.0, 2.0}) used.push_back(addLine(lines, Pt3D(0, y, 0), Pt3D(2, y, 0)));
        for (LineClass* l : used) link(l, net.get(), c.linkKind);
        // These lines lie far off and slanted. If one were taken into a family, the net would miss
        // the curves checked below or fail to build.
        for (int k = 0; k < c.skipped; ++k)
            link(addLine(lines, Pt3D(10, 10 + k, 5), Pt3D(11, 10 + k, 7)), net.get(), c.linkKind);
        for (double x : {0.0, 1.0, 2.0}) {
            LineClass* cross = addLine(lines, Pt3D(x, 0, 0), Pt3D(x, 2, 0));
            used.push_back(cross);
            link(cross, net.get(), c.linkKind);
        }
        ASSERT_EQ(net->Regen(), 1);
        for (LineClass* l : used) expectThrough(net.get(), l);
    }
}

TEST_F(SurfaceRegenTest, AReversedSurfaceStaysReversed)
{
    Lines lines;
    std::unique_ptr<ASurfClass> surfaces[2] = {historySurface(ASURF_RULED), historySurface(ASURF_RULED)};
    LineClass* a = addLine(lines, Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    LineClass* b = addLine(lines, Pt3D(0, 2, 0), Pt3D(2, 2, 0));
    for (auto& s : surfaces) {
        link(a, s.get(), LINK_RULED_SURF);
        link(b, s.get(), LINK_RULED_SURF);
    }
    // The only difference between the two surfaces, which share both their curves.
    surfaces[1]->Block().reversed = 1;
    Pt3D n[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(surfaces[i]->Regen(), 1);
        // The second turn matters: a regeneration that flipped the body it already had would bring
        // the normal back to the first surface's side.
        ASSERT_EQ(surfaces[i]->Regen(), 1) << "a second regeneration";
        Pt3D p;
        ASSERT_TRUE(GEI_SurfaceEvalPtNormal(surfaces[i].get(), 0.5, 0.5, &p, &n[i], 1));
    }
    // The product of two unit normals is -1 only when they point in opposite directions.
    EXPECT_NEAR(n[0].x * n[1].x + n[0].y * n[1].y + n[0].z * n[1].z, -1.0, 1e-9);
    EXPECT_EQ(surfaces[1]->Block().reversed, 1);
}

TEST_F(SurfaceRegenTest, AnIntersectionHolderWhoseSurfacesNoLongerMeetEndsWithoutChildren)
{
    auto low = bicubicSurface(0.0);
    auto high = bicubicSurface(0.0);
    Matrix4 up;
    // Both sheets are flat. Raising one by 5 keeps them parallel and apart, so no intersection
    // curve can exist.
    up.translate(0, 0, 5);
    ASSERT_EQ(GEI_XFormEntity(high.get(), up), 1);
    auto holder = historySurface(ASURF_SURF_ISECT);
    holder->Block().S1 = 0;
    link(low.get(), holder.get(), LINK_ISECT_SURFSURF);
    link(high.get(), holder.get(), LINK_ISECT_SURFSURF);
    auto child = std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // A line stands in for the result of an earlier regeneration, when the surfaces still met.
    LINK_AddPCLink(holder.get(), child.get(), LINK_ISECT_SURFSURF, 0, 1);
    ASSERT_EQ(LINK_CountLinks(holder.get(), LINK_DIR_CHILD, LINK_ISECT_SURFSURF), 1);
    // Finding no intersection is a success, not a failure. What it changes is the children: the
    // link goes and the child is flagged as deleted.
    EXPECT_EQ(holder->Regen(), 1);
    EXPECT_EQ(LINK_CountLinks(holder.get(), LINK_DIR_CHILD, LINK_ISECT_SURFSURF), 0);
    // The flag can still be read because the test owns the child. The regeneration marks it and
    // does not free it.
    EXPECT_NE(child->m_flags.deleted, 0);
}

TEST_F(SurfaceRegenTest, AnOffsetOfARenumberedSolidFaceFollowsItsReferencePoint)
{
    // A body of two square faces standing in for a solid.
    auto sheet = twoFaceSurface();
    SolidStandIn solid;
    GEI_CopyEntity(sheet.get(), &solid, 0);
    qozList ids(static_cast<long>(sizeof(long)), 10);
    GEI_GetEntityIds(&solid, 1, &ids);
    ASSERT_EQ(ids.Count(), 2);
    // The second face is chosen on purpose. Falling back to the first face would give the wrong id
    // and an offset at x below 1.
    const long face = *static_cast<long*>(ids.Data(1));
    Pt3D reference, normal;
    ASSERT_TRUE(GEI_SolidPtNorm(&solid, face, 1000.5, 1000.5, &reference, &normal));
    auto offset = historySurface(ASURF_OFFSET);
    KernelSurfaceBlock& b = offset->Block();
    b.R1 = 0.25;
    b.R2 = 99999;  // the face's old id
    b.R3 = reference.x, b.R4 = reference.y, b.R5 = reference.z;
    b.R6 = 1;  // a plane
    link(&solid, offset.get(), LINK_SURFACE_OFFSET);
    ASSERT_EQ(offset->Regen(), 1);
    // The regeneration finds the face through the stored point and writes its present id over the
    // old one in R2.
    EXPECT_EQ(static_cast<long>(b.R2), face);
    Pt3D closest;
    double u = 0, v = 0;
    long id = -1;
    ASSERT_TRUE(GEI_FindClosestPoint(offset.get(), reference, &closest, &u, &v, &id));
    // The distance proves the offset, and the sign of z is left open. The x value tells the faces
    // apart, as the second square covers x from 1 to 2.
    EXPECT_NEAR((closest - reference).length(), 0.25, 1e-6);
    EXPECT_NEAR(std::fabs(closest.z), 0.25, 1e-6);
    EXPECT_GT(closest.x, 1.0 - 1e-9) << "the offset is not of the followed face";
}

TEST_F(SurfaceRegenTest, AClipSectionOfAPlaneWithClipOffHasNoBodyAndSucceeds)
{
    SurfClass plane;
    plane.m_flags.subType = PSURF_PLANE;
    plane.Plane().clipOn = 0;
    const Pt3D origin;
    plane.AssignPts(&origin, 1);
    auto section = historySurface(ASURF_CLIP_SECTION);
    // The section gets a body first. Finding none after the regeneration then shows that it was
    // removed, not that it had never been there.
    ASSERT_EQ(GEI_ControlPtsToSurf(bicubicNet(0).get(), section.get()), 1);
    LINK_AddPCLink(&plane, section.get(), LINK_SURFACE_CLIP, 0, 4);
    EXPECT_EQ(section->Regen(), 1);
    EXPECT_EQ(GEI_GetEntity(section.get()), nullptr);
}

TEST_F(SurfaceRegenTest, AMatchSurfaceMeetsItsNeighbourWithTangentPlanesWithinOneDegree)
{
    // B: a flat patch over [3, 6] x [0, 3]; A: a raised patch over [0, 3]
    // x [0, 3] whose edge x = 3 lies on B's edge.
    auto b = std::make_unique<ASurfClass>();
    b->m_flags.subType = ASURF_PLAIN;
    auto flat = bicubicNet(0.0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) flat->Point(i, j).x += 3;
    ASSERT_EQ(GEI_ControlPtsToSurf(flat.get(), b.get()), 1);
    auto a = bicubicSurface(1.0);
    // The edge curves searched below come from this call, so it has to run before the loop.
    a->CalcDisplayPts(1, 0.0);
    b->CalcDisplayPts(1, 0.0);
    long edgeId = -1;
    for (long i = 0; i < a->EdgeCurves()->Count(); ++i) {
        // The list gives untyped pointers to entities. The cast goes through EntData first, the
        // type that was stored, and only then down to the curve.
        auto* c = static_cast<CurveClass*>(static_cast<EntData*>(a->EdgeCurves()->Data(i)));
        Pt3D mid;
        c->CalcOnePoint(1, 0.5, &mid, nullptr);
        // Among the sides of A, the midpoint lies at x = 3 only for the one shared with B: the
        // side at x = 0 is 3 away, and the other two have their middles near 1.5.
        if (std::fabs(mid.x - 3.0) < 1e-6) edgeId = c->Ids().edgeId;
    }
    ASSERT_NE(edgeId, -1) << "no edge of A at x = 3";
    auto match = historySurface(ASURF_MATCH);
    match->Block().R1 = edgeId;
    match->Block().S1 = 0;
    // B, the neighbour to be met, is linked first and A, the surface whose edge is named in R1,
    // second.
    link(b.get(), match.get(), LINK_SURFACE_MATCH);
    link(a.get(), match.get(), LINK_SURFACE_MATCH);
    ASSERT_EQ(match->Regen(), 1);
    // About 0.99985. Cosines fall as angles grow, so a product of at least this much means an
    // angle of one degree or less.
    const double cosOneDegree = std::cos(M_PI / 180.0);
    for (double y : {0.3, 1.0, 1.5, 2.0, 2.7}) {
        const Pt3D p(3, y, 0);
        ASSERT_LT(distanceToFaces(match.get(), p), 1e-3) << "the edge moved at y = " << y;
        Pt3D cm, cb, nm, nb;
        double u = 0, v = 0;
        long id = -1;
        // The two search points lie 0.001 on either side of the shared edge, so each surface is
        // evaluated right beside it and on its own side.
        ASSERT_TRUE(GEI_FindClosestPoint(match.get(), Pt3D(2.999, y, 0), &cm, &u, &v, &id));
        ASSERT_TRUE(GEI_SurfaceEvalPtNormal(match.get(), u, v, &cm, &nm, 0));
        // The first search left a face id of the match surface here, which means nothing on B.
        id = -1;
        ASSERT_TRUE(GEI_FindClosestPoint(b.get(), Pt3D(3.001, y, 0), &cb, &u, &v, &id));
        ASSERT_TRUE(GEI_SurfaceEvalPtNormal(b.get(), u, v, &cb, &nb, 0));
        // The absolute value accepts normals that point to opposite sides, since tangent planes
        // have no side. Dividing by the lengths leaves the cosine alone.
        const double dot = std::fabs(nm.x * nb.x + nm.y * nb.y + nm.z * nb.z) / (nm.length() * nb.length());
        EXPECT_GE(dot, cosOneDegree) << "at y = " << y;
    }
}

TEST_F(SurfaceRegenTest, AFailingParentChangesNothingOfTheSurfaceButItsDisplayState)
{
    LineClass only(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    auto parent = historySurface(ASURF_RULED);
    link(&only, parent.get(), LINK_RULED_SURF);
    // The parent is due and has one curve of its two, so it fails as soon as the child's
    // regeneration calls for it.
    parent->m_flags.regenDue = 1;
    auto child = historySurface(ASURF_OFFSET);
    ASSERT_EQ(GEI_ControlPtsToSurf(bicubicNet(1).get(), child.get()), 1);
    child->Block().R1 = 0.5;
    link(parent.get(), child.get(), LINK_SURFACE_OFFSET);
    child->m_flags.regenDue = 1;
    // A value other than the expected 2, so the last check proves that the failure changed it.
    child->Surf().displayState = 1;
    const ENTITY* body = GEI_GetEntity(child.get());
    EXPECT_EQ(child->Regen(), 0);
    EXPECT_EQ(GEI_GetEntity(child.get()), body);
    EXPECT_EQ(child->Surf().kernelState, 0);
    // Still due, because the child was not regenerated. Its state stays 0 as well: the failure is
    // the parent's, and the child's old body remains valid for it.
    EXPECT_EQ(child->m_flags.regenDue, 1);
    EXPECT_EQ(child->m_flags.ownerKind, 0);
    EXPECT_EQ(child->Surf().displayState, 2);
}

TEST_F(SurfaceRegenTest, TheTableNamesOneRegeneratorPerKindAndTheLaterKindsFailCleanly)
{
    for (short kind : {ASURF_POLY_RHO_SC, ASURF_RAIL_SWEEP, ASURF_FIT_TUBE, ASURF_TANGENT_COONS}) {
        SCOPED_TRACE(kind);
        // Each of these kinds has a row in the table. With no parents linked, its regeneration
        // must end in state 3 and not in a crash or a success.
        const SurfaceRegenRow* row = SURFU_RegenRow(kind);
        ASSERT_NE(row, nullptr);
        auto s = historySurface(static_cast<unsigned char>(kind));
        EXPECT_EQ(s->Regen(), 0);
        EXPECT_EQ(s->Surf().kernelState, 3);
    }
    EXPECT_EQ(SURFU_RegenRow(29), nullptr) << "a kind without work has a regenerator";
    auto free = historySurface(ASURF_FACE_COPY_FREE);
    // A free copy has no source to follow, so its regeneration succeeds without any links.
    EXPECT_EQ(free->Regen(), 1);
}

TEST_F(SurfaceRegenTest, AFaceCopyWhoseCopiesBothFailReportsFailure)
{
    auto source = bicubicSurface(1.0);
    auto copy = historySurface(ASURF_FACE_COPY);
    // An id the source is not expected to have. The copy then falls back to the first face and
    // sets R1 to -1 in place of the id it could not find.
    copy->Block().R1 = 12345;
    link(source.get(), copy.get(), LINK_COPY);
    EXPECT_EQ(copy->Regen(), 1) << "the first face stands in";
    EXPECT_EQ(copy->Block().R1, -1);
    // A source without a body gives no face at all.
    SolidStandIn empty;
    auto lost = historySurface(ASURF_FACE_COPY);
    link(&empty, lost.get(), LINK_COPY);
    EXPECT_EQ(lost->Regen(), 0);
    EXPECT_EQ(lost->Surf().kernelState, 3);
    // With the source unlinked the regeneration still reports failure, but the surface turns into
    // the free kind, which needs no parent.
    LINK_RemoveLinks(lost.get(), 0, 0);
    EXPECT_EQ(lost->Regen(), 0);
    EXPECT_EQ(lost->m_flags.subType, ASURF_FACE_COPY_FREE);
}

TEST_F(SurfaceRegenTest, TheBridgeReadsABentSurfacesBendFromItsBlock)
{
    auto bent = historySurface(ASURF_BEND);
    KernelSurfaceBlock& b = bent->Block();
    // Axes of length 2 and 3. The bridge is expected to hand out unit vectors, so a plain copy of
    // the block would fail the checks below.
    b.axisX = Pt3D(2, 0, 0);
    b.axisY = Pt3D(0, 0, 3);
    b.R1 = 5, b.R2 = 30, b.S1 = 1;
    KernelWarpData data;
    ASSERT_TRUE(KERNEL_FeatureFields().warpData(bent.get(), &data));
    EXPECT_TRUE(near(data.xAxis, Pt3D(1, 0, 0)));
    EXPECT_TRUE(near(data.yAxis, Pt3D(0, 0, 1)));
    // R1 arrives as the radius, R2 as the angle in degrees and S1 as the mode. Three different
    // values make a mix-up visible.
    EXPECT_EQ(data.radius, 5);
    EXPECT_EQ(data.angleDegrees, 30);
    EXPECT_EQ(data.mode, 1);
    auto alongCurve = historySurface(ASURF_BEND_CURVE);
    EXPECT_TRUE(KERNEL_FeatureFields().warpData(alongCurve.get(), &data));
    auto plain = bicubicSurface(0.0);
    // A plain surface has no bend, and the false return is how the bridge says so. Callers must
    // look at it before using data.
    EXPECT_FALSE(KERNEL_FeatureFields().warpData(plain.get(), &data));
}

TEST_F(SurfaceRegenTest, TheBridgesPlanarSurfaceOverProfileCurvesIsATemporaryProfile)
{
    Lines lines;
    const Pt3D c[4] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 2, 0), Pt3D(0, 2, 0)};
    std::vector<EntData*> profile;
    // The remainder takes the last side from corner 3 back to corner 0, which closes the square.
    for (int i = 0; i < 4; ++i) profile.push_back(addLine(lines, c[i], c[(i + 1) % 4]));
    std::unique_ptr<EntData> made(KERNEL_CurveReaders().planarSurface(profile));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_flags.subType, ASURF_PROFILE);
    double area = 0;
    ASSERT_EQ(GEI_SurfaceArea(made.get(), &area), 1);
    // A square of side 2. The tolerance is one part in a thousand million of its area.
    EXPECT_NEAR(area, 4.0, 4e-9);
    // Three sides are left and the outline is open, so there is no region to fill and the result
    // is null.
    profile.pop_back();
    EXPECT_EQ(KERNEL_CurveReaders().planarSurface(profile), nullptr) << "an open profile";
}

// A curve across a flat skin is projected and imprinted: the sheet is split
// along it, 0.01 beside it, into two faces of its area; a missing surface
// or curve is refused and leaves the sheet as it is.
TEST_F(SurfaceRegenTest, ACurveProjectedOntoASkinIsImprintedAlongItsLine)
{
    Lines lines;
    auto sheet = historySurface(ASURF_RULED);
    link(addLine(lines, Pt3D(0, 0, 0), Pt3D(0, 10, 0)), sheet.get(), LINK_RULED_SURF);
    link(addLine(lines, Pt3D(10, 0, 0), Pt3D(10, 10, 0)), sheet.get(), LINK_RULED_SURF);
    ASSERT_EQ(sheet->Regen(), 1);
    // Asks the body for its faces on each call. The imprint changes them, so a list taken earlier
    // would be out of date.
    const auto faces = [&] {
        std::vector<FACE*> out;
        api_get_faces(KERNEL_EntityBody(sheet.get()), out);
        return out;
    };
    ASSERT_EQ(faces().size(), 1u);

    LineClass across(Pt3D(5, 0, 0), Pt3D(5, 10, 0));
    ASSERT_EQ(SURFU_ProjectCurve(sheet.get(), &across), 1);
    const std::vector<FACE*> split = faces();
    ASSERT_EQ(split.size(), 2u);
    double area = 0;
    ASSERT_EQ(GEI_SurfaceArea(sheet.get(), &area), 1);
    // Imprinting divides the sheet without adding or losing any area, so the sum stays 10 * 10.
    EXPECT_NEAR(area, 100, 1e-6);
    // The new edge runs beside the curve: each half holds nearly half.
    for (FACE* face : split) {
        double half = 0;
        ASSERT_EQ(GEI_GetSurfaceArea(face, &half), 1);
        // An edge 0.01 beside the middle moves 0.01 * 10 = 0.1 of area from one half to the other.
        // The halves are then about 50.1 and 49.9, inside the limit of 0.2.
        EXPECT_NEAR(half, 50, 0.2);
    }

    EXPECT_EQ(SURFU_ProjectCurve(sheet.get(), nullptr), 0);
    EXPECT_EQ(SURFU_ProjectCurve(nullptr, &across), 0);
    EXPECT_EQ(faces().size(), 2u);
}
