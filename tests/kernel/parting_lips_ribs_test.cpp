// Lips, grooves and ribs: a cross-section swept along a solid's edges and
// added or cut; rib walls swept from profile curves, thickened by kind,
// trimmed by the solid and united with it.
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopExp_Explorer.hxx>

#include <algorithm>
#include <cmath>

#include "parting_support.h"

namespace {

// A channel: a floor 20 x 10 x 2 and two walls 2 thick, 10 high, at x 0 and 18.
TopoDS_Shape channel()
{
    BRepAlgoAPI_Fuse fuse;
    TopTools_ListOfShape objects, tools;
    objects.Append(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 20, 10, 2).Shape());
    tools.Append(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 2, 10, 10).Shape());
    tools.Append(BRepPrimAPI_MakeBox(gp_Pnt(18, 0, 0), 2, 10, 10).Shape());
    fuse.SetArguments(objects);
    fuse.SetTools(tools);
    fuse.Build();
    return fuse.Shape();
}
constexpr double kChannelVolume = 400 + 2 * 2 * 10 * 8;

}  // namespace

class PartingLips : public PartingTest {
protected:
    // How much the lip (`add` 1) or groove changes the parent's volume; the
    // result is checked to be a sound solid with unique ids.
    double lipChange(EntData* parent, KernelLipData data, qozList& curves, short add)
    {
        data.add = add;
        KOps4Entity* lip = lipFeature(parent, data);
        Pt3D origin(0, 0, 0);
        if (GEI_Lip(parent, lip, curves, origin) != 1) {
            ADD_FAILURE() << "the lip was not made";
            return 0;
        }
        expectSoundSolid(bodyOf(lip));
        expectUniqueIds(bodyOf(lip));
        return std::abs(volumeOf(lip) - volumeOf(parent));
    }
};

TEST_F(PartingLips, ALipGainsAndAGrooveLosesTogetherTheSweptSection)
{
    KOps4Entity* parent = solid(box(0, 0, 0, 10, 10, 10), 16);
    // A circle of radius 1 about the origin, swept along the bottom front edge.
    CurveDouble* circle = keep(makeCircle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 0, 360));
    qozList curves;
    fill(curves, {circle});
    KernelLipData data;
    data.reference = {1, 0, 0};
    data.ids = {edgeIdNear(bodyOf(parent), {5, 0, 0})};
    const double gained = lipChange(parent, data, curves, 1), lost = lipChange(parent, data, curves, 0);
    // Three quarters of the tube lie outside the block, one inside.
    EXPECT_NEAR(gained + lost, 10 * M_PI, 1e-6);
    EXPECT_NEAR(gained, 7.5 * M_PI, 1e-6);
    EXPECT_NEAR(lost, 2.5 * M_PI, 1e-6);
    EXPECT_EQ(alerts(), 0u);
    EXPECT_NEAR(volumeOf(parent), 1000, 1e-9);
}

TEST_F(PartingLips, TheOriginMarkerPlacesTheSectionAndFailuresKeepTheBody)
{
    KOps4Entity* parent = solid(box(0, 0, 0, 10, 10, 10), 16);
    // The section drawn away from the block, placed by the marker's point.
    CurveDouble* circle = keep(makeCircle({50, 50, 50}, {0, 0, 1}, {1, 0, 0}, 1, 0, 360));
    qozList curves;
    fill(curves, {circle});
    KernelLipData data;
    data.add = 0;
    data.ids = {edgeIdNear(bodyOf(parent), {5, 0, 0})};
    KOps4Entity* lip = lipFeature(parent, data);
    KOps4Entity* marker = entity(ENT_POINT);
    Pt3D at(50, 50, 50);
    marker->AssignPts(&at, 1);
    LINK_AddPCLink(marker, lip, LINK_ORIGIN_MARKER, 0, LINK_CLASS_HISTORY);
    Pt3D origin(0, 0, 0);
    ASSERT_EQ(GEI_Lip(parent, lip, curves, origin), 1);
    EXPECT_TRUE(near(origin, {50, 50, 50}));
    EXPECT_NEAR(1000 - volumeOf(lip), 2.5 * M_PI, 1e-6);

    // An edge id that is not on the solid, and a section that is not closed:
    // the lip keeps its body.
    BODY* before = bodyOf(lip);
    KernelLipData missing = data;
    missing.ids = {99999};
    KOps4Entity* lost = lipFeature(parent, missing);
    GEI_AssignBody(lost, KERNEL_MakeBody(box(0, 0, 0, 1, 1, 1)), 0);
    BODY* lostBefore = bodyOf(lost);
    EXPECT_EQ(GEI_Lip(parent, lost, curves, origin), 0);
    EXPECT_EQ(bodyOf(lost), lostBefore);
    qozList open;
    fill(open, {line({0, 0, 0}, {1, 0, 0})});
    EXPECT_EQ(GEI_Lip(parent, lip, open, origin), 0);
    EXPECT_EQ(bodyOf(lip), before);
}

TEST_F(PartingLips, TheChainFlagFollowsTheSmoothRunAndTheFaceFlagTheFaceBoundary)
{
    // A block whose vertical edge at (10, 0) is rounded by 2: its bottom
    // front edge runs smoothly on around the round and along the side.
    TopoDS_Shape cube = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    BRepFilletAPI_MakeFillet round(cube);
    for (TopExp_Explorer ex(cube, TopAbs_EDGE); ex.More(); ex.Next()) {
        BRepAdaptor_Curve c(TopoDS::Edge(ex.Current()));
        gp_Pnt m = c.Value((c.FirstParameter() + c.LastParameter()) / 2);
        if (m.Distance(gp_Pnt(10, 0, 5)) < 1e-9)
            round.Add(2, TopoDS::Edge(ex.Current()));
    }
    KOps4Entity* rounded = solid(round.Shape(), 16);
    CurveDouble* circle = keep(makeCircle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.5, 0, 360));
    qozList curves;
    fill(curves, {circle});
    struct Case {
        const char* name;
        short chain;
        double length;  // of the path the tube runs along
    };
    const Case cases[] = {{"one edge", 0, 8}, {"its chain", 1, 16 + M_PI}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KernelLipData data;
        data.chain = c.chain;
        data.ids = {edgeIdNear(bodyOf(rounded), {4, 0, 0})};
        EXPECT_NEAR(lipChange(rounded, data, curves, 1) + lipChange(rounded, data, curves, 0), M_PI * 0.25 * c.length,
                    1e-6);
    }

    // The face flag: around the top rim of a cylinder of radius 5, a torus.
    KOps4Entity* drum = solid(BRepPrimAPI_MakeCylinder(5, 10).Shape(), 16);
    KernelLipData data;
    data.face = 1;
    data.ids = {faceIdNear(bodyOf(drum), {0, 0, 10})};
    EXPECT_NEAR(lipChange(drum, data, curves, 1) + lipChange(drum, data, curves, 0), 2 * M_PI * M_PI * 5 * 0.25,
                1e-6);
}

class PartingRibs : public PartingTest {
protected:
    void SetUp() override
    {
        PartingTest::SetUp();
        parent = solid(channel(), 16);
    }
    // The rib across the channel at y = 5, 6 above the floor.
    KOps4Entity* rib(short kind, short flip, double thickness, double second, qozList& curves, short extend = 0,
                     CurveDouble* profile = nullptr)
    {
        KernelRibData data;
        data.thicknessKind = kind, data.flip = flip, data.thickness = thickness, data.second = second;
        data.extend = extend;
        fill(curves, {profile ? profile : line({2, 5, 8}, {18, 5, 8})});
        return ribFeature(parent, data);
    }
    // The extent of the rib's material in y, measured between the walls.
    static void ribSides(BODY* body, double* low, double* high)
    {
        BRepAlgoAPI_Common common(KERNEL_Shape(body), box(4, -1, 3, 12, 12, 4));
        Bnd_Box b;
        BRepBndLib::AddOptimal(common.Shape(), b, Standard_False, Standard_False);
        double x0, z0, x1, z1;
        b.Get(x0, *low, z0, x1, *high, z1);
    }
    KOps4Entity* parent = nullptr;
};

TEST_F(PartingRibs, KindsFlipAndThicknessesPutTheWallOnTheirSides)
{
    // The wall stands from the profile down to the floor: 16 long, 6 high.
    struct Case {
        const char* name;
        short kind, flip;
        double thickness, second;
        double width;
    };
    const Case cases[] = {
        {"kind 1", 1, 0, 2, 0, 2},           {"kind 1 flipped", 1, 1, 2, 0, 2},
        {"kind 2, 2 and 3", 2, 0, 2, 3, 5},  {"kind 2 flipped", 2, 1, 2, 3, 5},
        {"kind 3, 2 each way", 3, 0, 2, 0, 4},
    };
    double sides[5][2] = {};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qozList curves;
        Pt3D direction(0, 0, -1);
        KOps4Entity* r = rib(c.kind, c.flip, c.thickness, c.second, curves);
        ASSERT_EQ(GEI_Rib(parent, r, curves, direction), 1);
        expectSoundSolid(bodyOf(r));
        // The pieces below the floor are dropped.
        EXPECT_NEAR(volumeOf(r), kChannelVolume + 16 * 6 * c.width, 1e-6);
        ribSides(bodyOf(r), &sides[i][0], &sides[i][1]);
        EXPECT_NEAR(sides[i][1] - sides[i][0], c.width, 1e-6);
        i++;
    }
    // Kind 1 goes to one side of the profile, flipped to the other.
    EXPECT_TRUE(std::abs(sides[0][0] - 5) < 1e-6 || std::abs(sides[0][1] - 5) < 1e-6);
    EXPECT_NEAR(sides[0][0] + sides[0][1] + sides[1][0] + sides[1][1], 20, 1e-6);
    EXPECT_GT(std::abs(sides[0][0] - sides[1][0]), 1);
    // Kind 2: 2 on one side and 3 on the other; flipped, exchanged.
    EXPECT_TRUE(std::abs(sides[2][0] - 3) < 1e-6 || std::abs(sides[2][0] - 2) < 1e-6) << sides[2][0];
    EXPECT_NEAR(sides[2][0] + sides[3][1], 10, 1e-6) << "the flip mirrors the wall about the profile";
    // Kind 3: centred on the profile.
    EXPECT_NEAR(sides[4][0], 3, 1e-6);
    EXPECT_NEAR(sides[4][1], 7, 1e-6);
    EXPECT_EQ(alerts(), 0u);
}

TEST_F(PartingRibs, TheDraftLeansTheWall)
{
    // Kind 1 with a draft of 5 degrees in its second field: the sheet leans
    // by 5 degrees from the direction, and so does the wall of thickness 2,
    // square to the sheet at its top and cut level by the floor (which
    // adds or takes the triangle 2 x 2 tan 5 across).
    qozList curves;
    Pt3D direction(0, 0, -1);
    KOps4Entity* r = rib(1, 0, 2, 5, curves);
    ASSERT_EQ(GEI_Rib(parent, r, curves, direction), 1);
    expectSoundSolid(bodyOf(r));
    const double lean = 5 * M_PI / 180;
    EXPECT_NEAR(std::abs(volumeOf(r) - kChannelVolume - 16 * 6 * 2 / std::cos(lean)), 16 * 2 * std::tan(lean), 1e-6);
    double low = 0, high = 0;
    ribSides(bodyOf(r), &low, &high);
    EXPECT_NEAR(high - low, 2 / std::cos(5 * M_PI / 180) + 4 * std::tan(5 * M_PI / 180), 1e-6);
}

TEST_F(PartingRibs, TheExtendFlagCarriesTheProfileToTheWalls)
{
    // A profile short of both walls: extended, the wall spans the channel.
    qozList curves;
    Pt3D direction(0, 0, -1);
    KOps4Entity* r = rib(1, 0, 2, 0, curves, 1, line({6, 5, 8}, {14, 5, 8}));
    EntData* given = static_cast<EntData*>(curves.Data(0));
    ASSERT_EQ(GEI_Rib(parent, r, curves, direction), 1);
    EXPECT_NEAR(volumeOf(r), kChannelVolume + 16 * 6 * 2, 1e-6);
    ASSERT_NE(curves.Data(0), given) << "the list holds the extended curve";
    std::unique_ptr<EntData> extended(static_cast<EntData*>(curves.Data(0)));
    EXPECT_EQ(alerts(), 0u);
    // Without the flag it stays 8 long.
    qozList plain;
    KOps4Entity* shorter = rib(1, 0, 2, 0, plain, 0, line({6, 5, 8}, {14, 5, 8}));
    ASSERT_EQ(GEI_Rib(parent, shorter, plain, direction), 1);
    EXPECT_NEAR(volumeOf(shorter), kChannelVolume + 8 * 6 * 2, 1e-6);
    // A profile that meets no wall along its tangents: kept as it is, and
    // the shipped message says so once.
    qozList across;
    KOps4Entity* lone = rib(1, 0, 2, 0, across, 1, line({6, 3, 8}, {6, 7, 8}));
    ASSERT_EQ(GEI_Rib(parent, lone, across, direction), 1);
    ASSERT_EQ(alerts(), 1u);
    EXPECT_EQ(alertTexts()[0], shipped().Str(5342));
    EXPECT_EQ(alertTitles()[0], "Error");
    EXPECT_NEAR(volumeOf(lone), kChannelVolume + 4 * 6 * 2, 1e-6);
}

TEST_F(PartingRibs, AProfileInAPlaneHoldingTheDirectionIsSweptAlongTheTiltedVector)
{
    // An L in the plane y = 5, which holds the direction -z.
    qozList curves;
    fill(curves, {line({4, 5, 8}, {10, 5, 8}), line({10, 5, 8}, {10, 5, 4})});
    std::vector<BODY*> sheets;
    ASSERT_EQ(GetSweepBodies(&curves, {0, 0, -1}, 0, nullptr, sheets), 1);
    ASSERT_EQ(sheets.size(), 1u) << "the joined curves make one wire";
    std::unique_ptr<BODY> sheet(sheets[0]);
    // V = (0, 0, -30), l = 0.003: the normal part 0.003 along y, the
    // in-plane part 0.3 along x; the far corners are the profile's moved by it.
    std::vector<VERTEX*> vertices;
    api_get_vertices(sheet.get(), vertices);
    ASSERT_EQ(vertices.size(), 6u);
    auto hasVertex = [&](const Pt3D& at) {
        return std::any_of(vertices.begin(), vertices.end(),
                           [&](VERTEX* v) { return near(KERNEL_VertexPoint(v), at, 1e-9); });
    };
    int tilts = 0;
    for (double sx : {-1.0, 1.0})
        for (double sy : {-1.0, 1.0}) {
            Pt3D v(0.3 * sx, 0.003 * sy, -30);
            bool all = true;
            for (Pt3D p : {Pt3D(4, 5, 8), Pt3D(10, 5, 8), Pt3D(10, 5, 4)})
                all = all && hasVertex(p) && hasVertex(Pt3D(p.x + v.x, p.y + v.y, p.z + v.z));
            tilts += all ? 1 : 0;
        }
    EXPECT_EQ(tilts, 1);
    // A straight profile spans no plane: swept straight along 30 times the direction.
    qozList straight;
    fill(straight, {line({4, 5, 8}, {10, 5, 8})});
    ASSERT_EQ(GetSweepBodies(&straight, {0, 0, -1}, 0, nullptr, sheets), 1);
    ASSERT_EQ(sheets.size(), 1u);
    std::unique_ptr<BODY> plain(sheets[0]);
    Bnd_Box b = boxOf(plain.get());
    double x0, y0, z0, x1, y1, z1;
    b.Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(z0, -22, 1e-9);
    EXPECT_NEAR(y1 - y0, 0, 1e-9);
}

TEST_F(PartingRibs, ARibWithoutFieldsOrParentOrProfileFails)
{
    Pt3D direction(0, 0, -1);
    qozList curves;
    fill(curves, {line({2, 5, 8}, {18, 5, 8})});
    KOps4Entity* bare = feature(227, LINK_SOLID_RIB, {parent});
    EXPECT_EQ(GEI_Rib(parent, bare, curves, direction), 0);
    KernelRibData data;
    data.thickness = 2;
    KOps4Entity* r = ribFeature(parent, data);
    GEI_AssignBody(r, KERNEL_MakeBody(box(0, 0, 0, 1, 1, 1)), 0);
    BODY* before = bodyOf(r);
    EXPECT_EQ(GEI_Rib(entity(), r, curves, direction), 0);
    qozList none;
    EXPECT_EQ(GEI_Rib(parent, r, none, direction), 0);
    EXPECT_EQ(alerts(), 1u) << "no profile makes no wire: reported";
    EXPECT_EQ(bodyOf(r), before);
    // A thickness kind other than 1 to 3 would fuse a bare sheet into the
    // solid: refused, reported, the body kept.
    KernelRibData odd = data;
    odd.thicknessKind = 4;
    KOps4Entity* sheetOnly = ribFeature(parent, odd);
    GEI_AssignBody(sheetOnly, KERNEL_MakeBody(box(0, 0, 0, 1, 1, 1)), 0);
    BODY* kept = bodyOf(sheetOnly);
    EXPECT_EQ(GEI_Rib(parent, sheetOnly, curves, direction), 0);
    EXPECT_EQ(alerts(), 2u);
    EXPECT_EQ(bodyOf(sheetOnly), kept);
}
