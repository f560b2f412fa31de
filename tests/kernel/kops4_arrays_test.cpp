// Rectangular, polar and polar face arrays.
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepCheck_Analyzer.hxx>

#include "kops4_support.h"

namespace {

// Compares all three coordinates to within 1e-6, so a copy at the right place in plan but the
// wrong height does not count.
bool hasCentre(const std::vector<Pt3D>& centres, const Pt3D& p)
{
    for (const Pt3D& c : centres)
        if (near(c, p, 1e-6))
            return true;
    return false;
}

// Leaves the height out, for tests whose copies stand on one plate and can differ in x and y
// alone. The number of arguments picks the overload.
bool hasCentre(const std::vector<Pt3D>& centres, double x, double y)
{
    for (const Pt3D& c : centres)
        if (std::abs(c.x - x) < 1e-6 && std::abs(c.y - y) < 1e-6)
            return true;
    return false;
}

// Two kinds of arrangement share this fixture. build() followed by array() or grid() makes a plate
// and a separate feature that links to it; bossOnPlate() makes one body with the boss fused in,
// and an array that refers to the boss by face ids.
class KOps4Arrays : public KOps4Test {
protected:
    // A plate, a boss tool standing on it at (x, y) and a union feature of the two.
    void build(double plateX, double plateY, double plateW, double plateD, double x, double y, double r = 1)
    {
        // The plate fills z = 0 to 2 and the boss starts at z = 2, so the two touch without
        // overlapping. A copy therefore adds its full volume, 2 pi r^2, which is 2 pi for the
        // default radius.
        plate = solid(box(plateX, plateY, 0, plateW, plateD, 2));
        boss = solid(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, 2), gp_Dir(0, 0, 1)), r, 2).Shape());
        unionFeature = feature(200, LINK_SOLID_UNION, {plate, boss});
    }
    // Needs build() first, since plate is null until then. The plate is linked first and the
    // feature to be repeated second.
    KOps4Entity* array(short linkKind, EntData* featureEntity)
    {
        KOps4Entity* a = feature(linkKind == LINK_SOLID_RECT_ARRAY ? 208 : 209, linkKind, {plate, featureEntity});
        a->record().hasArray = true;
        return a;
    }
    // A rectangular array of the union feature.
    KOps4Entity* grid(EntData* featureEntity, short nx, short ny, double sx, double sy)
    {
        // Index 0 of counts and lengths belongs together, as does index 1: grid(f, 3, 2, 10, 12)
        // asks for three places 10 apart in x and two places 12 apart in y.
        KOps4Entity* a = array(LINK_SOLID_RECT_ARRAY, featureEntity);
        a->record().array.counts[0] = nx;
        a->record().array.counts[1] = ny;
        a->record().array.lengths[0] = sx;
        a->record().array.lengths[1] = sy;
        return a;
    }
    // A 60 x 60 plate centred on the z axis with a boss of radius 1 at
    // (x, 0) on top, and a face array whose feature is the boss.
    KOps4Entity* bossOnPlate(double x, unsigned char subType, KOps4Entity** arrayOut)
    {
        // The plate's volume is 60 * 60 * 2 = 7200 and a boss adds 2 pi; the volume checks on face
        // arrays start from these two numbers.
        KOps4Entity* base = solid(box(-30, -30, 0, 60, 60, 2));
        BRepAlgoAPI_Fuse withBoss(KERNEL_Shape(bodyOf(base)),
                                  BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, 0, 2), gp_Dir(0, 0, 1)), 1, 2).Shape());
        KOps4Entity* parent = solid(withBoss.Shape());
        KOps4Entity* a = entity(ENT_SOLID, subType);
        a->record().hasArray = true;
        // The array names its feature by the ids of faces on the parent's body, so the records can
        // be filled only once the fused parent exists.
        a->record().hasRecords = true;
        std::vector<FACE*> faces;
        api_get_faces(bodyOf(parent), faces);
        for (FACE* f : faces) {
            BRepAdaptor_Surface s(TopoDS::Face(KERNEL_SubShape(f)));
            // Picks the boss's side and its top, which lies at 2 + 2 = 4, while the plate ends at
            // z = 2. The fuse leaves no face at the boss's foot, so two records describe the whole
            // boss.
            if (s.GetType() == GeomAbs_Cylinder ||
                (s.GetType() == GeomAbs_Plane && std::abs(s.Plane().Location().Z() - 4) < 1e-9))
                a->record().records.push_back({GEI_GetId(f), 0, 0, 0});
        }
        *arrayOut = a;
        return parent;
    }
    KOps4Entity *plate = nullptr, *boss = nullptr, *unionFeature = nullptr;
};

// The copy at row 0, column 0 falls on the boss's own place (5, 5), so 3 x 2 gives six bosses and
// not seven. The plate holds 40 * 30 * 2 = 2400.
TEST_F(KOps4Arrays, ARectangularArrayOfThreeByTwoPlacesSixCopiesWithTheirOwnIds)
{
    build(0, 0, 40, 30, 5, 5);
    KOps4Entity* a = grid(unionFeature, 3, 2, 10, 12);
    ASSERT_EQ(GEI_RectArray(a), 1);
    EXPECT_NEAR(volumeOf(a), 2400 + 6 * 2 * M_PI, 1e-9);
    std::vector<Pt3D> centres = cylinderCentres(bodyOf(a));
    EXPECT_EQ(centres.size(), 6u);
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 2; c++)
            EXPECT_TRUE(hasCentre(centres, 5 + 10 * r, 5 + 12 * c)) << r << " " << c;
    expectUniqueIds(bodyOf(a));
    // The plate's faces keep their ids; a second regeneration keeps every id.
    long bottom = faceIdNear(bodyOf(plate), Pt3D(20, 15, 0));
    EXPECT_EQ(faceIdNear(bodyOf(a), Pt3D(20, 15, 0)), bottom);
    std::vector<long> ids = faceIds(bodyOf(a));
    // Runs again on the entity that already holds a result. The id lists are sorted before the
    // comparison, so a different order of faces would pass but a new id would not.
    ASSERT_EQ(GEI_RectArray(a), 1);
    std::vector<long> again = faceIds(bodyOf(a));
    std::sort(ids.begin(), ids.end());
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, ids);
}

// Unlike the rectangular array, the polar one leaves the feature's own place empty: the boss at
// (25, 15) is 5 from the centre (20, 15), and copies appear after turns of 90, 180 and 270
// degrees.
TEST_F(KOps4Arrays, APolarArrayOfFourOverAFullTurnPlacesThreeCopies)
{
    build(0, 0, 40, 30, 25, 15);
    KOps4Entity* a = array(LINK_SOLID_POLAR_ARRAY, unionFeature);
    // For this array the vector is the axis of rotation; the point assigned below is where that
    // axis passes.
    a->record().xAxis = Pt3D(0, 0, 1);
    a->record().array.counts[0] = 4;
    a->record().array.lengths[0] = 360;
    a->AssignPts(std::vector<Pt3D>{Pt3D(20, 15, 0)}.data(), 1);
    ASSERT_EQ(GEI_PolarArray(a), 1);
    std::vector<Pt3D> centres = cylinderCentres(bodyOf(a));
    ASSERT_EQ(centres.size(), 3u);
    EXPECT_TRUE(hasCentre(centres, 20, 20));  // 90 degrees
    EXPECT_TRUE(hasCentre(centres, 15, 15));  // 180
    EXPECT_TRUE(hasCentre(centres, 20, 10));  // 270
    EXPECT_NEAR(volumeOf(a), 2400 + 3 * 2 * M_PI, 1e-9);
    expectUniqueIds(bodyOf(a));
}

// The last copy stands at 1 + 14 * 3 = 43 in x and y and reaches 43.5, still on the 46 wide plate.
// With radius 0.5 and height 2 a boss has the volume 0.5 pi, so a single copy left out shows in
// the sum.
TEST_F(KOps4Arrays, MoreThanTwoHundredCopiesAllTakePart)
{
    build(0, 0, 46, 46, 1, 1, 0.5);
    KOps4Entity* a = grid(unionFeature, 15, 15, 3, 3);
    ASSERT_EQ(GEI_RectArray(a), 1);
    EXPECT_EQ(cylinderCentres(bodyOf(a)).size(), 225u);
    EXPECT_NEAR(volumeOf(a), 46 * 46 * 2 + 225 * 0.5 * M_PI, 1e-8);
}

// The feature has the same link kind as the subtract feature of the next test but the type 212 in
// place of 201. The array returns 0, raises no alert and gets no body.
TEST_F(KOps4Arrays, AnArrayOfAHoleFeatureFailsWithoutAReport)
{
    build(0, 0, 40, 30, 5, 5);
    KOps4Entity* hole = feature(212, LINK_SOLID_SUBTRACT, {plate, boss});
    KOps4Entity* a = grid(hole, 2, 2, 10, 10);
    EXPECT_EQ(GEI_RectArray(a), 0);
    EXPECT_EQ(alerts(), 0u);
    EXPECT_EQ(bodyOf(a), nullptr);
}

TEST_F(KOps4Arrays, ASubtractFeaturesToolIsCutAtEveryPlace)
{
    build(0, 0, 40, 30, 5, 5);
    // A boss sunk into the plate: its copies cut blind holes of depth 1.
    KOps4Entity* sunk = solid(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, 1), gp_Dir(0, 0, 1)), 1, 2).Shape());
    // The tool runs from z = 1 to 3 and the plate ends at 2, so a copy removes pi * 1 * 1 and adds
    // nothing above the plate. Four places give 2400 - 4 pi.
    KOps4Entity* subtract = feature(201, LINK_SOLID_SUBTRACT, {plate, sunk});
    KOps4Entity* a = grid(subtract, 2, 2, 10, 10);
    ASSERT_EQ(GEI_RectArray(a), 1);
    EXPECT_NEAR(volumeOf(a), 2400 - 4 * M_PI, 1e-9);
}

// Checks the placement alone through _RotatePolar, then the whole array. The three numbers after
// the fifth argument are the ring, the index in it and the number of copies on it.
TEST_F(KOps4Arrays, EqualSpacingOverAFullCirclePutsOneAtTheCentreAndTruncTwoPiIOnRingI)
{
    SPAtransf t;
    Pt3D axis(0, 0, 1), radial(1, 0, 0), centre(0, 0, 2), seed(3, 0, 2);
    _RotatePolar(axis, radial, centre, seed, Pt3D(3, 0, 0), 0, 0, 1, 1, 1, 0, 0, 360, 10, t);
    EXPECT_TRUE(near(t.Point(seed), centre, 1e-9));
    // Ring 2 holds trunc(4 pi) = 12 copies 30 degrees apart: the fourth at 90.
    _RotatePolar(axis, radial, centre, seed, Pt3D(3, 0, 0), 2, 3, 12, 1, 1, 0, 0, 360, 10, t);
    EXPECT_TRUE(near(t.Point(seed), Pt3D(0, 20, 2), 1e-9));

    KOps4Entity* a = nullptr;
    KOps4Entity* parent = bossOnPlate(3, 254, &a);
    KernelArrayData& d = a->record().array;
    // With a count of 0 here the rings get their own numbers: rings 0, 1 and 2 hold 1, trunc(2 pi)
    // = 6 and trunc(4 pi) = 12 copies, 19 in all.
    d.counts[0] = 0;
    d.counts[1] = 3;
    d.lengths[1] = 360;
    d.lengths[2] = 10;
    d.vectors[0] = axis, d.vectors[1] = radial, d.vectors[2] = centre, d.vectors[3] = seed;
    d.flags[0] = 1, d.flags[1] = 1;
    ASSERT_EQ(a->record().records.size(), 2u);
    ASSERT_EQ(GEI_FAPolar(parent, a), 1);
    // The boss started at distance 3, which is on none of the rings. Finding 1 + 6 + 12 = 19
    // cylinders also shows that the original was taken out of the plate.
    std::vector<double> rings = cylinderAxisDistances(bodyOf(a));
    ASSERT_EQ(rings.size(), 19u);
    EXPECT_EQ(std::count_if(rings.begin(), rings.end(), [](double r) { return std::abs(r) < 1e-6; }), 1);
    EXPECT_EQ(std::count_if(rings.begin(), rings.end(), [](double r) { return std::abs(r - 10) < 1e-6; }), 6);
    EXPECT_EQ(std::count_if(rings.begin(), rings.end(), [](double r) { return std::abs(r - 20) < 1e-6; }), 12);
    EXPECT_NEAR(volumeOf(a), 7200 + 19 * 2 * M_PI, 1e-8);
    expectUniqueIds(bodyOf(a));
}

// The recorded face is the top of a plain block. Its four neighbours are upright and parallel, so
// they cannot run on to close the gap, and the feature cannot be removed.
TEST_F(KOps4Arrays, AFaceArrayWhoseFeatureCannotBeTakenOutFailsAndKeepsItsBody)
{
    KOps4Entity* parent = solid(box(0, 0, 0, 10, 10, 10));
    KOps4Entity* a = entity(ENT_SOLID, 254);
    a->record().hasArray = true;
    a->record().array.counts[1] = 2;
    a->record().array.lengths[1] = 360;
    a->record().array.vectors[0] = Pt3D(0, 0, 1);
    a->record().hasRecords = true;
    a->record().records.push_back({faceIdNear(bodyOf(parent), Pt3D(5, 5, 10)), 0, 0, 0});
    // Gives the array a body beforehand; the pointer compared at the end shows that the failed
    // call neither replaced nor dropped it.
    GEI_AssignBody(a, KERNEL_MakeBody(box(0, 0, 0, 1, 1, 1)), 0);
    BODY* before = bodyOf(a);
    EXPECT_EQ(GEI_FAPolar(parent, a), 0);
    EXPECT_EQ(bodyOf(a), before);
}

// Row 0 stands at 0, 90, 180 and 270 degrees and row 1 at 45, 135, 225 and 315. Row 1 is also 5
// higher, with its feet at z = 7, which is why the centres are compared in three dimensions.
TEST_F(KOps4Arrays, AStaggeredCylindricalArrayTurnsEveryOddRowByHalfAStep)
{
    KOps4Entity* a = nullptr;
    KOps4Entity* parent = bossOnPlate(10, 251, &a);
    KernelArrayData& d = a->record().array;
    d.counts[0] = 4, d.counts[1] = 2;
    d.lengths[0] = 90, d.lengths[1] = 360, d.lengths[2] = 5, d.lengths[3] = 10;
    d.vectors[0] = Pt3D(0, 0, 1), d.vectors[1] = Pt3D(0, 0, 0);
    d.flags[0] = 1;
    ASSERT_EQ(GEI_FACylindrical(parent, a), 1);
    std::vector<Pt3D> centres = cylinderCentres(bodyOf(a));
    ASSERT_EQ(centres.size(), 8u);
    for (int j = 0; j < 4; j++) {
        double row0 = j * M_PI / 2, row1 = row0 + M_PI / 4;
        EXPECT_TRUE(hasCentre(centres, Pt3D(10 * std::cos(row0), 10 * std::sin(row0), 2))) << j;
        EXPECT_TRUE(hasCentre(centres, Pt3D(10 * std::cos(row1), 10 * std::sin(row1), 7))) << j;
    }
}

// The feet land at x = 10, 15 and 20 for y = 0 and y = 6. No face id is given, so the two vectors
// are taken as they stand; compare the array on a turned face at the end.
TEST_F(KOps4Arrays, ALinearFaceArrayStepsAlongBothDirections)
{
    KOps4Entity* a = nullptr;
    KOps4Entity* parent = bossOnPlate(10, 253, &a);
    KernelArrayData& d = a->record().array;
    d.counts[0] = 3, d.counts[1] = 2;
    d.lengths[0] = 5, d.lengths[1] = 6;
    d.vectors[0] = Pt3D(1, 0, 0), d.vectors[1] = Pt3D(0, 1, 0);
    ASSERT_EQ(GEI_FALArray(parent, a), 1);
    std::vector<Pt3D> centres = cylinderCentres(bodyOf(a));
    ASSERT_EQ(centres.size(), 6u);
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_TRUE(hasCentre(centres, Pt3D(10 + 5 * j, 6 * i, 2))) << i << " " << j;
    EXPECT_NEAR(volumeOf(a), 7200 + 6 * 2 * M_PI, 1e-8);
}

// The second axis runs from the first point (0, 0, 2) to the second (0, 0, 12), along z, so steps
// of 90 degrees carry the boss from (10, 0) to (0, 10) and (-10, 0). With a count of 1 for the
// other direction its 30 degrees do not show.
TEST_F(KOps4Arrays, ASphericalArrayTurnsAboutItsSecondAxis)
{
    KOps4Entity* a = nullptr;
    KOps4Entity* parent = bossOnPlate(10, 252, &a);
    KernelArrayData& d = a->record().array;
    d.counts[0] = 1, d.counts[1] = 4;
    d.lengths[0] = 30, d.lengths[1] = 90;
    d.vectors[0] = Pt3D(0, 0, 2), d.vectors[1] = Pt3D(0, 0, 12), d.vectors[2] = Pt3D(10, 0, 2);
    ASSERT_EQ(GEI_FASpherical(parent, a), 1);
    std::vector<Pt3D> centres = cylinderCentres(bodyOf(a));
    ASSERT_EQ(centres.size(), 4u);
    EXPECT_TRUE(hasCentre(centres, Pt3D(0, 10, 2)));
    EXPECT_TRUE(hasCentre(centres, Pt3D(-10, 0, 2)));
    // Three points on one line: reported, and the array keeps no body.
    d.vectors[2] = Pt3D(0, 0, 20);
    KOps4Entity* b = nullptr;
    KOps4Entity* other = bossOnPlate(10, 252, &b);
    // d refers to the first array's own record, so the changed point is copied from there. The
    // alert count of 1 at the end also shows that the successful array before it raised none.
    b->record().array = d;
    EXPECT_EQ(GEI_FASpherical(other, b), 0);
    EXPECT_EQ(bodyOf(b), nullptr);
    EXPECT_EQ(alerts(), 1u);
}

}  // namespace

namespace {

class KOps4FeatureArray : public KOps4Arrays {};

// Held outside the test because the hook that fills it is a lambda without captures and can reach
// only objects of static lifetime.
std::map<const EntData*, std::vector<long>>& instanceEdges()
{
    static std::map<const EntData*, std::vector<long>> edges;
    return edges;
}

// The parent's boss stands at x = 0, so a copy's foot is the instance's translation with z = 2
// added: (10, 5, 0) gives (10, 5, 2). The instances' unit boxes serve as placements and add
// nothing to the volume.
TEST_F(KOps4FeatureArray, ACopyStandsAtEveryInstanceNamedFromTheLastLinked)
{
    KOps4Entity* a = nullptr;
    KOps4Entity* parent = bossOnPlate(0, 247, &a);
    // Three instances placed by their bodies' transforms.
    std::vector<KOps4Entity*> instances;
    for (double x : {10.0, 20.0, -15.0}) {
        KOps4Entity* instance = solid(box(0, 0, 0, 1, 1, 1));
        GEI_Translate(instance, Pt3D(x, 5, 0));
        LINK_AddPCLink(instance, a, 124, 0, LINK_CLASS_HISTORY);
        instances.push_back(instance);
    }
    KERNEL_FeatureFields().setInstanceEdgeIds = [](EntData* e, const std::vector<long>& ids) {
        instanceEdges()[e] = ids;
    };
    KERNEL_Upcalls().string = [](short n) -> const char* { return n == 5476 ? "Copy" : nullptr; };
    ASSERT_EQ(GEI_FeatureArray(parent, a), 1);
    std::vector<Pt3D> centres = cylinderCentres(bodyOf(a));
    ASSERT_EQ(centres.size(), 3u);
    EXPECT_TRUE(hasCentre(centres, Pt3D(10, 5, 2)));
    EXPECT_TRUE(hasCentre(centres, Pt3D(-15, 5, 2)));
    EXPECT_NEAR(volumeOf(a), 7200 + 3 * 2 * M_PI, 1e-8);
    char name[64];
    // Numbering starts from the instance linked last: instances[2] is 1 of 3 and instances[0] is 3
    // of 3.
    EXPECT_STREQ(instances[2]->GetName(name, sizeof name), "Copy 1 of 3");
    EXPECT_STREQ(instances[0]->GetName(name, sizeof name), "Copy 3 of 3");
    EXPECT_EQ(instances[0]->m_flags.subType, 248);
    EXPECT_EQ(instances[0]->m_flags.ownerKind, 1);
    for (KOps4Entity* instance : instances)
        EXPECT_FALSE(instanceEdges()[instance].empty()) << "each copy made edges of its own";
    instanceEdges().clear();
}

// A point (x, y, z) goes to origin + x axes[0] + y axes[1] + z axes[2]. The axes need not have
// unit length or be right-handed, so a frame can also scale, stretch or mirror.
struct PlaceFrame {
    Pt3D origin, axes[3];
};
std::map<const EntData*, PlaceFrame>& placeFrames()
{
    static std::map<const EntData*, PlaceFrame> frames;
    return frames;
}

// A place that keeps a frame takes the feature through it, whatever its
// body's placement: a turn and a move, a mirror (the boss then hangs under
// the plate), a uniform scaling and a stretch along one axis, each with
// the volume it gives. A flat frame is reported and fails the array.
TEST_F(KOps4FeatureArray, APlaceThatKeepsAFrameTakesTheFeatureThroughIt)
{
    // Where the boss's foot lands and whether it stays a round cylinder.
    struct Case {
        const char* name;
        PlaceFrame frame;
        // lowest is the least z of the whole result: 0 at the plate's bottom, or -2 where the
        // mirror sends the boss's top from z = 4 to 2 - 4.
        double bossVolume, lowest;
        Pt3D foot;
        // A stretched boss has an elliptical section and no cylindrical face, so foot is looked up
        // only where round is set.
        bool round, built;
    } const cases[] = {
        {"turned a quarter and moved", {Pt3D(10, 5, 0), {Pt3D(0, 1, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1)}}, 2 * M_PI, 0,
         Pt3D(10, 5, 2), true, true},
        {"mirrored across the plate's middle", {Pt3D(10, 0, 2), {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, -1)}},
         2 * M_PI, -2, Pt3D(10, 0, 0), true, true},
        {"scaled by a half", {Pt3D(10, 0, 1), {Pt3D(0.5, 0, 0), Pt3D(0, 0.5, 0), Pt3D(0, 0, 0.5)}}, M_PI / 4, 0,
         Pt3D(10, 0, 2), true, true},
        {"stretched twice along x", {Pt3D(10, 0, 0), {Pt3D(2, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)}}, 4 * M_PI, 0,
         Pt3D(10, 0, 2), false, true},
        {"flat", {Pt3D(10, 0, 0), {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0)}}, 0, 0, Pt3D(), false, false},
    };
    // An entity without an entry gets false, with origin and axes left unwritten.
    KERNEL_FeatureFields().placeFrame = [](EntData* e, Pt3D* origin, Pt3D axes[3]) {
        auto it = placeFrames().find(e);
        if (it == placeFrames().end())
            return false;
        *origin = it->second.origin;
        for (int i = 0; i < 3; i++)
            axes[i] = it->second.axes[i];
        return true;
    };
    KERNEL_Upcalls().string = [](short n) -> const char* { return n == 5476 ? "Copy" : nullptr; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alertTexts().clear();
        KOps4Entity* a = nullptr;
        KOps4Entity* parent = bossOnPlate(0, 247, &a);
        // Its body stands elsewhere: only the frame counts.
        KOps4Entity* place = solid(box(0, 0, 0, 1, 1, 1));
        // Were the body's placement used, the foot would land at (-20, -20, 2), far from the feet
        // listed above.
        GEI_Translate(place, Pt3D(-20, -20, 0));
        LINK_AddPCLink(place, a, 124, 0, LINK_CLASS_HISTORY);
        placeFrames()[place] = c.frame;
        ASSERT_EQ(GEI_FeatureArray(parent, a), c.built ? 1 : 0);
        // The flat frame's third axis is the sum of the other two, so it has no volume. There is
        // no result to measure, only the one alert to count.
        if (!c.built) {
            EXPECT_EQ(alerts(), 1u);
            continue;
        }
        // The stretched boss is a spline, measured to about 2e-6.
        EXPECT_NEAR(volumeOf(a), 7200 + c.bossVolume, 1e-5);
        double x0, y0, z0, x1, y1, z1;
        boxOf(bodyOf(a)).Get(x0, y0, z0, x1, y1, z1);
        EXPECT_NEAR(z0, c.lowest, 1e-6);
        if (c.round) {
            EXPECT_TRUE(hasCentre(cylinderCentres(bodyOf(a)), c.foot));
        }
        // Volume and height can be right on a body whose faces or edges do not fit together, so
        // the shape itself is checked too.
        EXPECT_EQ(BRepCheck_Analyzer(KERNEL_Shape(bodyOf(a))).IsValid(), Standard_True);
    }
    placeFrames().clear();
}

}  // namespace

namespace {

class KOps4FaceArrayFrames : public KOps4Arrays {};

// The stored directions are turned by half a turn about y, which takes the old normal (0, 0, -1)
// to (0, 0, 1). The first becomes (-1, 0, 0) and the second stays (0, -1, 0), so x runs 10, 5, 0
// and y runs 0, -6. Used unturned, the first would give 10, 15, 20.
TEST_F(KOps4FaceArrayFrames, ALinearArrayOnAFaceThatHasTurnedFollowsTheFace)
{
    KOps4Entity* a = nullptr;
    KOps4Entity* parent = bossOnPlate(10, 253, &a);
    KernelArrayData& d = a->record().array;
    d.counts[0] = 3, d.counts[1] = 2;
    d.lengths[0] = 5, d.lengths[1] = 6;
    // Made when the face looked down: its normal (1, 0, 0) x (0, -1, 0) = (0, 0, -1).
    d.vectors[0] = Pt3D(1, 0, 0), d.vectors[1] = Pt3D(0, -1, 0);
    // The point (0, 0, 2) lies on the plate's top, clear of the boss at x = 10.
    d.faceId = faceIdNear(bodyOf(parent), Pt3D(0, 0, 2));
    d.u = d.v = 1000.5;
    ASSERT_EQ(GEI_FALArray(parent, a), 1);
    std::vector<Pt3D> centres = cylinderCentres(bodyOf(a));
    ASSERT_EQ(centres.size(), 6u);
    // The face now looks up: the pattern turns with it about its normal's frame.
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_TRUE(hasCentre(centres, Pt3D(10 - 5 * j, -6 * i, 2))) << i << " " << j;
}

}  // namespace
