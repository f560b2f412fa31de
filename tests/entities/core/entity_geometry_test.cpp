// The geometry utilities that take entities: the centre of an entity, and
// the plane normal of a list of entities and of one entity.
#include <cmath>
#include <memory>
#include <vector>

#include "base/qoz_list.h"
#include "entities/core/entity_utils.h"
#include "entities/core/group.h"
#include "entity_test_support.h"

using namespace entity_testing;

namespace {

// A straight curve from a to b that can be told to fail its evaluation.
class SampleLine : public EntData {
public:
    // The type flag is set here in the constructor, so a test gets an object that reports itself
    // as ENT_LINE without any further call.
    SampleLine(Pt3D a, Pt3D b) : m_a(a), m_b(b) { m_flags.SetType(ENT_LINE); }
    // The parameter runs linearly from a at 0 to b at 1 whatever the line's length: from (0, 0, 0)
    // to (5, 0, 0), t = 0.5 gives (2.5, 0, 0). The last argument is left unwritten.
    short CalcOnePoint(short, double t, Pt3D* point, Pt3D*) override
    {
        // Returning before the assignment leaves *point as the caller had it, so only the return
        // value tells that there is no sample.
        if (failing) return 0;
        *point = m_a + (m_b - m_a) * t;
        return 1;
    }
    // The normal is written even when planeResult is 0, unlike in PlanarEntity, so a test can
    // check the result and the vector independently.
    short GetPlane(Pt3D* normal, Pt3D*) override
    {
        *normal = plane;
        return planeResult;
    }
    bool failing = false;
    // Length 3 rather than 1, so that an expected (0, 0, 1) also proves that the normal was scaled
    // to unit length.
    Pt3D plane{0, 0, 3};
    short planeResult = 1;

private:
    Pt3D m_a, m_b;
};

// An entity of any type that holds a plane normal of its own, or none.
class PlanarEntity : public EntData {
public:
    PlanarEntity(EntType type, Pt3D normal, bool hasPlane = true, unsigned char subType = 0)
        : m_normal(normal), m_hasPlane(hasPlane)
    {
        m_flags.SetType(type);
        m_flags.SetSubType(subType);
    }
    short GetPlane(Pt3D* normal, Pt3D*) override
    {
        if (!m_hasPlane) return 0;
        *normal = m_normal;
        return 1;
    }

private:
    Pt3D m_normal;
    bool m_hasPlane;
};

class EntityGeometryTest : public EntityTest {
protected:
    // Lines through the points in order, closing back to the first.
    qozList loop(const std::vector<Pt3D>& corners)
    {
        qozList list;
        for (size_t i = 0; i < corners.size(); ++i) {
            // The modulo closes the outline: with four corners, i = 3 joins corner 3 to corner (3
            // + 1) % 4 = 0. Two corners give one line out and one line back.
            m_owned.push_back(std::make_unique<SampleLine>(corners[i], corners[(i + 1) % corners.size()]));
            list.Add(m_owned.back().get());
        }
        return list;
    }
    // The index counts all curves made so far in the test, not those of one list. The cast holds
    // because loop() alone fills m_owned, and only with SampleLine objects.
    SampleLine* lineAt(size_t i) { return static_cast<SampleLine*>(m_owned[i].get()); }
    static void expectNear(const Pt3D& got, const Pt3D& want, const char* what)
    {
        EXPECT_NEAR(got.x, want.x, 1e-9) << what;
        EXPECT_NEAR(got.y, want.y, 1e-9) << what;
        EXPECT_NEAR(got.z, want.z, 1e-9) << what;
    }
    // Owns the curves whose plain pointers the lists hold. Growth of the vector moves the
    // unique_ptrs but not the curves, so lists from earlier loop() calls stay valid.
    std::vector<std::unique_ptr<EntData>> m_owned;
};

const std::vector<Pt3D> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
// An L, counter-clockwise seen from +Z, starting at its one reflex corner: the
// first turn of the outline is to the right.
const std::vector<Pt3D> kLFromReflexCorner = {{2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0}};

TEST_F(EntityGeometryTest, CentreIsTheMiddleOfTheModelBoxOnceThereIsOne)
{
    TestEntity e;
    Pt3D centre(7, 7, 7);
    EXPECT_EQ(GEOMU_CalcCenter(&e, &centre), 0) << "no box computed yet";
    const Pt3D corners[] = {{-1, 2, 0}, {3, 6, 10}};
    e.AssignPts(corners, 2);
    e.CalcExtents(17);
    ASSERT_EQ(GEOMU_CalcCenter(&e, &centre), 1);
    // Each axis is the mean of its two ends: (-1 + 3) / 2 = 1, (2 + 6) / 2 = 4, (0 + 10) / 2 = 5.
    expectNear(centre, Pt3D(1, 4, 5), "middle of the box");
    TestEntity empty;
    empty.CalcExtents(17);
    EXPECT_EQ(GEOMU_CalcCenter(&empty, &centre), 0) << "an empty box has no middle";
    EXPECT_EQ(GEOMU_CalcCenter(nullptr, &centre), 0);
    EXPECT_EQ(GEOMU_CalcCenter(&e, nullptr), 0);
}

TEST_F(EntityGeometryTest, CurvesInTheXYPlaneGiveTheNormalOfTheirWinding)
{
    struct Case {
        const char* what;
        std::vector<Pt3D> corners;
        bool reversed;
        double z;
    };
    // The first turn of the L goes from direction (-1, 0) to (0, 1), whose cross product is -1,
    // yet its signed area is +3. Only a result taken from the whole outline gives +Z.
    const Case cases[] = {
        {"square counter-clockwise", kSquare, false, 1},
        {"square clockwise", kSquare, true, -1},
        // Here the turn at the first corner gives -Z: the winding decides.
        {"L counter-clockwise from its reflex corner", kLFromReflexCorner, false, 1},
        {"L clockwise from its reflex corner", kLFromReflexCorner, true, -1},
    };
    for (const Case& c : cases) {
        std::vector<Pt3D> corners = c.corners;
        // Reversal keeps the points and flips the winding. The range comes from c.corners because
        // a vector must not be assigned from its own elements.
        if (c.reversed) corners.assign(c.corners.rbegin(), c.corners.rend());
        qozList list = loop(corners);
        Pt3D n;
        ASSERT_EQ(GEOMU_NormFromList(&list, &n), 1) << c.what;
        expectNear(n, Pt3D(0, 0, c.z), c.what);
        Pt3D fromGroup;
        std::unique_ptr<GroupClass> group(GROUP_CreateFromList(list));
        ASSERT_EQ(GEOMU_NormFromEntity(group.get(), &fromGroup), 1) << c.what;
        expectNear(fromGroup, Pt3D(0, 0, c.z), c.what);
    }
}

TEST_F(EntityGeometryTest, ATiltedPlaneKeepsTheNormalOfItsFirstTurn)
{
    // The unit square turned about X: its plane holds X and (0, 1, 1).
    const double h = std::sqrt(0.5);
    qozList list = loop({{0, 0, 0}, {1, 0, 0}, {1, h, h}, {0, h, h}});
    Pt3D n;
    ASSERT_EQ(GEOMU_NormFromList(&list, &n), 1);
    // The first two edges are (1, 0, 0) and (0, h, h); their cross product is (0, -h, h), already
    // of length 1 since h * h = 0.5.
    expectNear(n, Pt3D(0, -h, h), "normal of the tilted square");
}

TEST_F(EntityGeometryTest, APolygonOrTextInTheListGivesItsOwnNormal)
{
    qozList list = loop(kSquare);
    // Text along X, polygon along Y and the square's curves along Z: the three normals differ, so
    // the result shows which entity supplied it.
    PlanarEntity text(ENT_TEXT, Pt3D(1, 0, 0));
    PlanarEntity polygon(ENT_POLYGON, Pt3D(0, 1, 0));
    PlanarEntity planeless(ENT_POLYGON, Pt3D(0, 0, 0), false);
    list.Add(&planeless);
    list.Add(&polygon);
    list.Add(&text);
    Pt3D n;
    ASSERT_EQ(GEOMU_NormFromList(&list, &n), 1);
    expectNear(n, Pt3D(0, 1, 0), "the first polygon with a plane, before any curve");
}

TEST_F(EntityGeometryTest, NoNormalWithoutThreePointsOffALine)
{
    qozList empty;
    Pt3D n;
    EXPECT_EQ(GEOMU_NormFromList(&empty, &n), 0);
    EXPECT_EQ(GEOMU_NormFromList(nullptr, &n), 0);
    qozList straight = loop({{0, 0, 0}, {5, 0, 0}});
    EXPECT_EQ(GEOMU_NormFromList(&straight, &n), 0) << "collinear samples";
    qozList failing = loop(kSquare);
    // Counts back from the end because m_owned also holds the two curves of straight. Of six
    // curves, indices 5 down to 2 fail, and straight still answers for the group check below.
    for (size_t i = 0; i < 4; ++i) lineAt(m_owned.size() - 1 - i)->failing = true;
    EXPECT_EQ(GEOMU_NormFromList(&failing, &n), 0) << "curves that give no points are skipped";
    std::unique_ptr<GroupClass> group(GROUP_CreateFromList(straight));
    EXPECT_EQ(GEOMU_NormFromEntity(group.get(), &n), 0) << "a group whose curves give no plane";
}

TEST_F(EntityGeometryTest, ValueModeListsAreReadAsWell)
{
    qozList pointers = loop(kSquare);
    qozList values(sizeof(EntData*), 10);
    for (long i = 0; i < pointers.Count(); ++i) {
        EntData* e = static_cast<EntData*>(pointers.Data(i));
        // Add gets the address of the pointer, not the pointer itself. As e ends with each round,
        // the list has to copy the value out of it.
        values.Add(&e);
    }
    Pt3D n;
    ASSERT_EQ(GEOMU_NormFromList(&values, &n), 1);
    expectNear(n, Pt3D(0, 0, 1), "value mode");
}

TEST_F(EntityGeometryTest, EachKindOfEntityGivesItsUnitNormal)
{
    struct Case {
        const char* what;
        std::unique_ptr<EntData> entity;
        short result;
        Pt3D normal;
    };
    auto curve = std::make_unique<SampleLine>(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    auto failingCurve = std::make_unique<SampleLine>(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // The plane and result are set while the SampleLine type is still known; the table holds only
    // EntData pointers. The expected (0, 1, 0) shows that the normal is scaled even when the
    // result is 0.
    failingCurve->plane = Pt3D(0, 4, 0);
    failingCurve->planeResult = 0;
    // The two solids carry the same plane and differ in subtype alone: 237 yields its own normal,
    // 1 yields the default (0, 0, 1) with result 1, as do the planeless polygon and the point.
    Case cases[] = {
        {"curve", std::move(curve), 1, {0, 0, 1}},
        {"curve whose plane query fails passes its result on", std::move(failingCurve), 0, {0, 1, 0}},
        {"polygon", std::make_unique<PlanarEntity>(ENT_POLYGON, Pt3D(0, 2, 0)), 1, {0, 1, 0}},
        {"text", std::make_unique<PlanarEntity>(ENT_TEXT, Pt3D(-3, 0, 0)), 1, {-1, 0, 0}},
        {"free-form surface", std::make_unique<PlanarEntity>(ENT_FREEFORM_SURFACE, Pt3D(0, 0, -2)), 1, {0, 0, -1}},
        {"sketch", std::make_unique<PlanarEntity>(ENT_SOLID, Pt3D(0, 5, 0), true, 237), 1, {0, 1, 0}},
        {"solid that is no sketch", std::make_unique<PlanarEntity>(ENT_SOLID, Pt3D(0, 5, 0), true, 1), 1, {0, 0, 1}},
        {"polygon without a plane", std::make_unique<PlanarEntity>(ENT_POLYGON, Pt3D(), false), 1, {0, 0, 1}},
        {"point", std::make_unique<TestEntity>(ENT_POINT), 1, {0, 0, 1}},
    };
    for (Case& c : cases) {
        // Declared afresh in each round so that a normal left from the previous case cannot
        // satisfy the comparison, which is made for result 0 too.
        Pt3D n;
        EXPECT_EQ(GEOMU_NormFromEntity(c.entity.get(), &n), c.result) << c.what;
        expectNear(n, c.normal, c.what);
    }
    Pt3D n;
    EXPECT_EQ(GEOMU_NormFromEntity(nullptr, &n), 0);
    // The first case's entity succeeded in the loop, so the 0 here can only come from the null
    // output pointer.
    EXPECT_EQ(GEOMU_NormFromEntity(cases[0].entity.get(), nullptr), 0);
}

}  // namespace
