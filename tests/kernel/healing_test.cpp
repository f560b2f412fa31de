/*
 * Heals, simplifies and repairs bodies and checks the results by return code, face count, volume
 * and closure. The input is built with Open CASCADE, often damaged on purpose by a gap, a left-out
 * face or a moved vertex, then wrapped by KERNEL_MakeBody. GEI_HealBody takes a list of bodies and
 * returns new ones that the test must own, while the entity forms work on the body held by a
 * record. Its result is 1 for a closed body, -1 for an open one and 0 when nothing comes back. The
 * healer's settings outlive a call, so several tests read them afterwards through KERNEL_Healer().
 */
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <Geom_BezierSurface.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <BRep_Tool.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "kops1_support.h"
#include "ui/validation_log_dialog.h"

namespace {

// Owns the loose bodies of a test through m_bodies. Bodies handed to a record with giveBody are
// not entered there.
class KOps1HealingTest : public KOps1Test {
protected:
    void TearDown() override
    {
        // The bodies go before the base class tears down, while what its set-up provided is still
        // in place.
        for (BODY* b : m_bodies)
            delete b;
        KOps1Test::TearDown();
    }
    // Sheets of the faces of a unit box, one body each; the top face raised
    // by `gap`; without the top face when `leaveOut`.
    std::vector<BODY*> boxSheets(double gap = 0, bool leaveOut = false)
    {
        // The polygon is closed from the last corner back to the first, and the face is made only
        // if the corners lie in one plane.
        auto quad = [](gp_Pnt a, gp_Pnt b, gp_Pnt c, gp_Pnt d) {
            BRepBuilderAPI_MakePolygon p(a, b, c, d, Standard_True);
            return BRepBuilderAPI_MakeFace(p.Wire(), Standard_True).Face();
        };
        // With a gap of 0.005 the top face lies at z = 1.005 while the sides end at z = 1, so it
        // is apart from all four of them.
        double t = 1 + gap;
        // Each quad builds its own edges and vertices. Even with no gap the faces only touch and
        // share nothing until they are stitched.
        std::vector<TopoDS_Face> faces = {
            quad({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}), quad({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}),
            quad({1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}), quad({1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}),
            quad({0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 1}),
        };
        if (!leaveOut)
            faces.push_back(quad({0, 0, t}, {1, 0, t}, {1, 1, t}, {0, 1, t}));
        std::vector<BODY*> out;
        for (const TopoDS_Face& f : faces) {
            out.push_back(KERNEL_MakeBody(f));
            // The fixture owns the sheets as well as returning them, so callers must neither
            // delete them nor pass them to keep().
            m_bodies.push_back(out.back());
        }
        return out;
    }
    // Use it once per body: TearDown deletes each entry, so a body entered twice would be deleted
    // twice.
    BODY* keep(BODY* b)
    {
        m_bodies.push_back(b);
        return b;
    }
    std::vector<BODY*> m_bodies;
};

// The other options keep the defaults of StitchOptions.
StitchOptions stitchAt(double gap)
{
    StitchOptions o;
    o.maxStitchGapSize = gap;
    return o;
}

double bodyVolume(BODY* body)
{
    // A volume that is never filled in stays at -1 and so fails the comparisons with the expected
    // positive volumes.
    double v = -1;
    ACISCalcVolume(body, &v);
    return v;
}

}  // namespace

TEST_F(KOps1HealingTest, SheetsOfABoxHealClosedOpenOrNotAtAll)
{
    struct Case {
        const char* name;
        double gap;
        bool leaveOut;
        double stitchGap;
        short expected;
    };
    // The stitch gap decides the last two rows: 0.005 is within 0.01, so the box closes, but
    // beyond 0.001, so it stays open. Five faces cannot close at any of these gaps.
    const Case cases[] = {
        {"six faces", 0, false, 0.001, 1},
        {"five faces", 0, true, 0.001, -1},
        {"six faces, 0.005 gaps, stitch gap 0.01", 0.005, false, 0.01, 1},
        {"six faces, 0.005 gaps, stitch gap 0.001", 0.005, false, 0.001, -1},
    };
    for (const Case& c : cases) {
        std::vector<BODY*> sheets = boxSheets(c.gap, c.leaveOut);
        std::vector<long> before;
        for (BODY* s : sheets)
            before.push_back(s->data().faces.Extent());
        std::vector<BODY*> out;
        EXPECT_EQ(GEI_HealBody(sheets, out, stitchAt(c.stitchGap)), c.expected) << c.name;
        // An open result is still handed out as a single body, so -1 is not a failure that leaves
        // the list empty.
        ASSERT_EQ(out.size(), 1u) << c.name;
        keep(out.front());
        if (c.expected == 1) {
            // Exact sheets close on the unit volume; stitched gaps move the
            // faces they join by less than the gap.
            EXPECT_NEAR(bodyVolume(out.front()), 1, c.gap > 0 ? c.gap : 1e-9) << c.name;
            EXPECT_EQ(GEI_ClosedBody(out.front(), 0), 1) << c.name;
        }
        EXPECT_EQ(KERNEL_Healer().stitchTolerance, c.stitchGap) << c.name;
        // The caller's sheets stay as they were.
        for (size_t i = 0; i < sheets.size(); i++)
            EXPECT_EQ(sheets[i]->data().faces.Extent(), before[i]) << c.name;
    }
    EXPECT_EQ(alerts(), 0);
}

TEST_F(KOps1HealingTest, AStitchGapOfZeroSwitchesStitchingOff)
{
    // The full pipeline runs (a heal gap is given), but nothing is stitched.
    StitchOptions noStitch{0, 0, 0, 0.01, 0, 0, 0};
    std::vector<BODY*> out;
    // These sheets meet exactly, yet the result is open: without stitching, touching faces do not
    // become neighbours.
    EXPECT_EQ(GEI_HealBody(boxSheets(), out, noStitch), -1);
    ASSERT_EQ(out.size(), 1u);
    keep(out.front());
    EXPECT_EQ(KERNEL_Healer().stitchTolerance, 0);
    // The 0.01 given as the fourth option arrives as the heal tolerance.
    EXPECT_EQ(KERNEL_Healer().healTolerance, 0.01);
}

TEST_F(KOps1HealingTest, AnEmptyListGivesNothingAndLeavesTheHealerAsItWas)
{
    std::vector<BODY*> out;
    // This first heal only gives the healer a known state, so its return value is not looked at.
    GEI_HealBody(boxSheets(), out, stitchAt(0.02));
    for (BODY* b : out)
        keep(b);
    // A copy and not a reference, so the next call cannot change the values compared against.
    KERNEL_HealerState before = KERNEL_Healer();
    std::vector<BODY*> none, result;
    // The 0.5 differs from the 0.02 set before, so it would show up below if an empty list still
    // reached the healer's settings.
    EXPECT_EQ(GEI_HealBody(none, result, stitchAt(0.5)), 0);
    EXPECT_TRUE(result.empty());
    EXPECT_EQ(KERNEL_Healer().stitchTolerance, before.stitchTolerance);
    EXPECT_EQ(KERNEL_Healer().healTolerance, before.healTolerance);
    EXPECT_EQ(KERNEL_Healer().simplify, before.simplify);
}

TEST_F(KOps1HealingTest, TheHealedBodyKeepsTheColourAndTheFaceIdsOfItsSheets)
{
    std::vector<BODY*> sheets = boxSheets();
    std::vector<long> ids;
    for (size_t i = 0; i < sheets.size(); i++) {
        std::vector<FACE*> f;
        api_get_faces(sheets[i], f);
        // Each sheet has one face, so the six sheets carry the ids 100 to 105.
        GEI_SetId(f.front(), 100 + static_cast<long>(i));
        ids.push_back(100 + static_cast<long>(i));
    }
    rgb_color red{1, 0, 0};
    // Only the first sheet is coloured, and the joined body has to take its colour from that one.
    GEI_SetAcisColor(red, sheets.front());
    std::vector<BODY*> out;
    ASSERT_EQ(GEI_HealBody(sheets, out, stitchAt(0.001)), 1);
    keep(out.front());
    std::vector<long> healed = faceIds(out.front());
    // Healing may return the faces in another order. The expected ids were collected in rising
    // order, so sorting one side is enough.
    std::sort(healed.begin(), healed.end());
    EXPECT_EQ(healed, ids);
    rgb_color colour;
    ASSERT_TRUE(GEI_GetAcisColor(out.front(), false, &colour));
    EXPECT_EQ(colour.red, 1);
}

TEST_F(KOps1HealingTest, WithBothGapsZeroTheBodyIsOnlyMadeTolerantOrOnlySimplified)
{
    StitchOptions tolerantOnly{0, 0, 0, 0, 1, 0, 0};
    std::vector<BODY*> out;
    // Nothing is stitched: six loose faces stay an open body.
    EXPECT_EQ(GEI_HealBody(boxSheets(), out, tolerantOnly), -1);
    ASSERT_EQ(out.size(), 1u);
    keep(out.front());
    EXPECT_EQ(out.front()->data().faces.Extent(), 6);

    // Both gaps are zero here too; only the first option is set, where the tolerant run sets the
    // fifth.
    StitchOptions simplifyOnly{1, 0, 0, 0, 0, 0, 0};
    TopoDS_Shape spline = BRepBuilderAPI_NurbsConvert(KERNEL_Shape(boxSheets().front())).Shape();
    BODY* sheet = keep(KERNEL_MakeBody(spline));
    long other = 0, analytic = 0;
    GetFaceTypes(sheet, &other, &analytic);
    // Proves that the flat face really became a spline, so the later count of 0 is the work of the
    // healer.
    EXPECT_EQ(other, 1);
    // The list still holds the first result, which is already kept. Clearing it makes sure that
    // front() is the new body and not one that would be kept twice.
    out.clear();
    // A single sheet stays open, so -1 goes together with a successful simplification.
    EXPECT_EQ(GEI_HealBody({sheet}, out, simplifyOnly), -1);
    ASSERT_EQ(out.size(), 1u);
    keep(out.front());
    GetFaceTypes(out.front(), &other, &analytic);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(analytic, 1);
}

TEST_F(KOps1HealingTest, SimplifyingSplineBodiesGivesAnalyticFacesAndKeepsTheResolution)
{
    double resolution = KERNEL_CurrentResolutions().absolute;
    KOps1Record box(ENT_SOLID);
    giveBody(box, KERNEL_MakeBody(BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeBox(2, 3, 4).Shape()).Shape()));
    // Starting from -1 shows that the zeros expected below were really written.
    long counts[4] = {-1, -1, -1, -1};
    ASSERT_EQ(GEI_SimplifyBody(&box, counts), 1);
    // Two pairs, before and after, each with the spline faces first and the analytic ones second.
    // The box goes from 6 and 0 to 0 and 6.
    EXPECT_EQ(std::vector<long>(counts, counts + 4), (std::vector<long>{6, 0, 0, 6}));
    EXPECT_NEAR(volumeOf(box), 24, 1e-9);
    EXPECT_EQ(KERNEL_CurrentResolutions().absolute, resolution);

    KOps1Record cylinder(ENT_SOLID);
    giveBody(cylinder,
             KERNEL_MakeBody(BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(1, 2, 3), gp_Dir(1, 1, 0)),
                                                                                2, 3)
                                                              .Shape())
                                 .Shape()));
    ASSERT_EQ(GEI_SimplifyBody(&cylinder, counts), 1);
    // One side face and two caps, all three splines before and analytic after.
    EXPECT_EQ(std::vector<long>(counts, counts + 4), (std::vector<long>{3, 0, 0, 3}));
    // Radius 2 and height 3 give pi * 4 * 3, which is 12 pi.
    EXPECT_NEAR(volumeOf(cylinder), 12 * M_PI, 1e-6);
    int cylinders = 0;
    for (TopExp_Explorer f(KERNEL_Shape(KERNEL_EntityBody(&cylinder)), TopAbs_FACE); f.More(); f.Next()) {
        BRepAdaptor_Surface s(TopoDS::Face(f.Current()));
        if (s.GetType() == GeomAbs_Cylinder) {
            cylinders++;
            EXPECT_NEAR(s.Cylinder().Radius(), 2, 1e-6);
        }
    }
    // Exactly one: the side must come back as a single cylinder face, and the two caps are planes.
    EXPECT_EQ(cylinders, 1);
    EXPECT_EQ(GEI_CheckEntity(KERNEL_EntityBody(&cylinder)), 1);
    EXPECT_EQ(KERNEL_CurrentResolutions().absolute, resolution);

    KOps1Record empty(ENT_SOLID);
    EXPECT_EQ(GEI_SimplifyBody(&empty, counts), 0);
    // The array still held 3, 0, 0, 3 from the cylinder, so an entity without a body must have its
    // counts set to zero.
    EXPECT_EQ(std::vector<long>(counts, counts + 4), (std::vector<long>{0, 0, 0, 0}));
}

TEST_F(KOps1HealingTest, RepairsByTheirPresets)
{
    // Loose faces of a box in one body: repaired closed.
    BRep_Builder builder;
    TopoDS_Compound loose;
    builder.MakeCompound(loose);
    // The compound only collects the six separate faces. They share no edges, and the top one lies
    // 0.005 too high.
    for (BODY* sheet : boxSheets(0.005))
        builder.Add(loose, KERNEL_Shape(sheet));
    BODY* body = keep(KERNEL_MakeBody(loose));
    BODY* repaired = nullptr;
    ASSERT_EQ(GEI_RepairBody(body, &repaired), 1);
    keep(repaired);
    EXPECT_EQ(GEI_ClosedBody(repaired, 0), 1);

    // An open one is not a repair: out stays untouched.
    TopoDS_Compound open;
    builder.MakeCompound(open);
    for (BODY* sheet : boxSheets(0, true))
        builder.Add(open, KERNEL_Shape(sheet));
    // Never followed as a pointer; it is just a value that any write to the out parameter would
    // change.
    BODY* marker = reinterpret_cast<BODY*>(0x1);
    BODY* out = marker;
    EXPECT_EQ(GEI_RepairBody(keep(KERNEL_MakeBody(open)), &out), 0);
    EXPECT_EQ(out, marker);

    // The entity form repairs in place.
    KOps1Record solid(ENT_SOLID);
    // A second body from the same compound, so the entity form gets the same input as the body
    // form above.
    giveBody(solid, KERNEL_MakeBody(loose));
    EXPECT_EQ(GEI_RepairBody(&solid), 1);
    EXPECT_EQ(GEI_ClosedBody(KERNEL_EntityBody(&solid), 0), 1);
    KOps1Record nothing(ENT_SOLID);
    EXPECT_EQ(GEI_RepairBody(&nothing), 0);
}

TEST_F(KOps1HealingTest, BadEdgesTolerantEdgesAndTheValidationLogsSlots)
{
    KOps1Record solid(ENT_SOLID);
    BODY* box = giveBody(solid, makeBoxBody());
    double tolerance = 0.01;
    EXPECT_EQ(GEI_FixBadEdges(&solid, tolerance), 1);
    // The tolerance is passed as a variable and must come back with the value it went in with.
    EXPECT_EQ(tolerance, 0.01);
    EXPECT_EQ(GEI_GetEntity(&solid), box) << "a valid body is left as it is";
    KOps1Record empty(ENT_SOLID);
    EXPECT_EQ(GEI_FixBadEdges(&empty, tolerance), 0);

    long edges = -1, vertices = -1;
    // The second argument turns drawing on. Even so, a box without tolerant edges returns 0, sets
    // both counts to 0 and draws nothing.
    EXPECT_EQ(GEI_CountTolEdgesVertices(&solid, 1, edges, vertices), 0);
    EXPECT_EQ(edges, 0);
    EXPECT_EQ(vertices, 0);
    EXPECT_TRUE(DrawRecord::current().lines.empty());
    // Sheets stitched across 0.005 gaps carry tolerant edges.
    std::vector<BODY*> out;
    ASSERT_EQ(GEI_HealBody(boxSheets(0.005), out, stitchAt(0.01)), 1);
    KOps1Record sewn(ENT_SOLID);
    // The record takes the healed body here, so it is not passed to keep() as well.
    giveBody(sewn, out.front());
    EXPECT_EQ(GEI_CountTolEdgesVertices(&sewn, 0, edges, vertices), 1);
    EXPECT_GT(edges, 0);
    EXPECT_GT(vertices, 0);
    // Has to be checked before the drawing call below, because the record of drawn lines would no
    // longer be empty after it.
    EXPECT_TRUE(DrawRecord::current().lines.empty());
    EXPECT_EQ(GEI_CountTolEdgesVertices(&sewn, 1, edges, vertices), 1);
    EXPECT_FALSE(DrawRecord::current().lines.empty());

    // The hooks are shared by the whole program. They are saved, set to null so that the checks
    // prove the install filled them, and put back at the end.
    ValidationHooks saved = VALOBJ_Hooks();
    VALOBJ_Hooks().fixBadEdges = nullptr;
    VALOBJ_Hooks().repairBody = nullptr;
    KERNELOPS_InstallHooks();
    ASSERT_NE(VALOBJ_Hooks().fixBadEdges, nullptr);
    ASSERT_NE(VALOBJ_Hooks().repairBody, nullptr);
    EXPECT_TRUE(VALOBJ_Hooks().fixBadEdges(&solid, 0.01));
    VALOBJ_Hooks() = saved;
}

TEST_F(KOps1HealingTest, AnAbortDuringTheHealReturnsNothingWithoutAnAlert)
{
    std::vector<BODY*> sheets = boxSheets(0.005);
    // Set only after the sheets are built, so that the abort falls into the heal itself.
    abortAtNextPoll();
    std::vector<BODY*> out;
    EXPECT_EQ(GEI_HealBody(sheets, out, stitchAt(0.01)), 0);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(globals->errorCode, 333);
    EXPECT_EQ(alerts(), 1) << "only the abort question";
    // The error code is global, so the abort's 333 is cleared before the next test.
    globals->errorCode = 0;
}

namespace {

// A unit box whose first vertex was moved 0.002 off its edges without its
// tolerance growing: the check fails there.
BODY* boxWithAVertexOff()
{
    // A copy of its own, because the vertex is then changed in place.
    TopoDS_Shape box = BRepBuilderAPI_Copy(BRepPrimAPI_MakeBox(1, 1, 1).Shape()).Shape();
    TopExp_Explorer v(box, TopAbs_VERTEX);
    TopoDS_Vertex vertex = TopoDS::Vertex(v.Current());
    gp_Pnt p = BRep_Tool::Pnt(vertex);
    // The vertex handle shares its point with the box, so the edges meeting there see the move.
    // They end 0.002 away from a vertex whose tolerance is still about 1e-7, and that makes the
    // check fail.
    BRep_Builder().UpdateVertex(vertex, gp_Pnt(p.X() + 0.002, p.Y(), p.Z()), 1e-7);
    return KERNEL_MakeBody(box);
}

}  // namespace

TEST_F(KOps1HealingTest, BadEdgesAreRepairedWithinTheTolerance)
{
    KOps1Record solid(ENT_SOLID);
    BODY* bad = giveBody(solid, boxWithAVertexOff());
    // Makes sure the body is bad at the start; with a valid one GEI_FixBadEdges would also return
    // 1, but without repairing.
    ASSERT_EQ(GEI_CheckEntity(bad), 0);
    double tolerance = 0.01;
    EXPECT_EQ(GEI_FixBadEdges(&solid, tolerance), 1);
    EXPECT_EQ(tolerance, 0.01);
    // A repair puts a new body on the entity, so the old pointer is only compared here and must
    // not be used any further.
    EXPECT_NE(GEI_GetEntity(&solid), bad);
    EXPECT_EQ(GEI_CheckEntity(KERNEL_EntityBody(&solid)), 1);
    EXPECT_NEAR(volumeOf(solid), 1, 1e-2);

    // Beyond the tolerance: refused and reported, the body kept.
    KOps1Record other(ENT_SOLID);
    BODY* kept = giveBody(other, boxWithAVertexOff());
    // The vertex is off by 0.002, which is within the 0.01 used above but beyond this 1e-4.
    double tight = 1e-4;
    EXPECT_EQ(GEI_FixBadEdges(&other, tight), 0);
    EXPECT_EQ(GEI_GetEntity(&other), kept);
    // One alert over both calls, so the successful repair raised none.
    EXPECT_EQ(alerts(), 1);
}

TEST_F(KOps1HealingTest, ABodyThatFailsTheCheckIsReplacedByItsFacesNotHealedTwice)
{
    BODY* bad = keep(boxWithAVertexOff());
    StitchOptions separately = stitchAt(0.01);
    // With this option the bad body is taken apart and its faces are healed in its place.
    separately.healFacesSeparately = 1;
    std::vector<BODY*> out;
    EXPECT_EQ(GEI_HealBody({bad}, out, separately), 1);
    ASSERT_EQ(out.size(), 1u);
    keep(out.front());
    // Healing the body along with its own faces would bring each face in twice and give 12.
    EXPECT_EQ(out.front()->data().faces.Extent(), 6) << "each face once";
    EXPECT_NEAR(bodyVolume(out.front()), 1, 1e-2);

    // A valid body is healed as it stands.
    std::vector<BODY*> again;
    BODY* good = keep(makeBoxBody(1, 1, 1));
    EXPECT_EQ(GEI_HealBody({good}, again, separately), 1);
    ASSERT_EQ(again.size(), 1u);
    keep(again.front());
    EXPECT_EQ(again.front()->data().faces.Extent(), 6);
}

TEST_F(KOps1HealingTest, ConesSpheresAndToriAreFoundInTheirSplines)
{
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        GeomAbs_SurfaceType kind;
        double volume;
    };
    // Tilted and off the origin, so the cone and the torus must be recognised away from the
    // coordinate axes.
    gp_Ax2 tilted(gp_Pnt(1, -2, 0.5), gp_Dir(0, 1, 1));
    // The volumes come from the usual formulas. The cone has pi * h / 3 * (R*R + r*r + R*r), here
    // 7 pi; the sphere uses 1.5 cubed, which is 3.375; the torus has 2 * pi * pi * R * r * r, here
    // 8 pi squared.
    const Case cases[] = {
        {"cone", BRepPrimAPI_MakeCone(tilted, 2, 1, 3).Shape(), GeomAbs_Cone, M_PI * 3 / 3 * (4 + 1 + 2)},
        {"sphere", BRepPrimAPI_MakeSphere(gp_Pnt(3, 1, 2), 1.5).Shape(), GeomAbs_Sphere, 4.0 / 3 * M_PI * 3.375},
        {"torus", BRepPrimAPI_MakeTorus(tilted, 4, 1).Shape(), GeomAbs_Torus, 2 * M_PI * M_PI * 4},
    };
    for (const Case& c : cases) {
        KOps1Record solid(ENT_SOLID);
        giveBody(solid, KERNEL_MakeBody(BRepBuilderAPI_NurbsConvert(c.shape).Shape()));
        long counts[4] = {};
        ASSERT_EQ(GEI_SimplifyBody(&solid, counts), 1) << c.name;
        EXPECT_GT(counts[0], 0) << c.name;
        EXPECT_EQ(counts[1], 0) << c.name;
        EXPECT_EQ(counts[2], 0) << c.name << ": every spline face became analytic";
        EXPECT_EQ(counts[3], counts[0]) << c.name;
        // One face of the kind is enough, since the cone also has two flat caps.
        int found = 0;
        for (TopExp_Explorer f(KERNEL_Shape(KERNEL_EntityBody(&solid)), TopAbs_FACE); f.More(); f.Next())
            found += BRepAdaptor_Surface(TopoDS::Face(f.Current())).GetType() == c.kind;
        EXPECT_GE(found, 1) << c.name;
        EXPECT_NEAR(volumeOf(solid), c.volume, 1e-6) << c.name;
        EXPECT_EQ(GEI_CheckEntity(KERNEL_EntityBody(&solid)), 1) << c.name;
    }

    // A free-form face fits none: the entity keeps a spline face.
    KOps1Record wavy(ENT_SOLID);
    // The corners lie at height 0, the middles of the sides at 0.3 and the centre at 1, which
    // makes a bump that is no plane, cylinder, cone, sphere or torus.
    TColgp_Array2OfPnt poles(1, 3, 1, 3);
    for (int i = 1; i <= 3; i++)
        for (int j = 1; j <= 3; j++)
            poles(i, j) = gp_Pnt(i, j, (i == 2 && j == 2) ? 1.0 : (i + j) % 2 * 0.3);
    Handle(Geom_BezierSurface) bezier = new Geom_BezierSurface(poles);
    giveBody(wavy, KERNEL_MakeBody(BRepBuilderAPI_MakeFace(bezier, 1e-7).Face()));
    long counts[4] = {};
    // The call returns 1 although no face could be replaced; only the counts tell that the spline
    // stayed.
    ASSERT_EQ(GEI_SimplifyBody(&wavy, counts), 1);
    EXPECT_EQ(std::vector<long>(counts, counts + 4), (std::vector<long>{1, 0, 1, 0}));
}
