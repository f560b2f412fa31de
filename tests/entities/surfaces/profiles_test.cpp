// Profiles: chains and closure tests, the planar region of closed loops
// (holes, unions, disjoint faces) and the profile's regeneration.
#include <cmath>
#include <memory>
#include <vector>

#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/point.h"
#include "entities/curves/spline.h"
#include "entities/surfaces/profiles.h"
#include "surface_test_support.h"

namespace {

using Curves = std::vector<std::unique_ptr<EntData>>;

// A square of four lines from (0, 0) with side `side`; the start of each
// line but the first lies `gap` along x from the end of the one before.
void square(Curves& out, double side, double gap, const Pt3D& at = Pt3D())
{
    const Pt3D c[4] = {at, at + Pt3D(side, 0, 0), at + Pt3D(side, side, 0), at + Pt3D(0, side, 0)};
    for (int i = 0; i < 4; ++i) {
        // Only starts are shifted, while each line still ends on its exact corner. With gap 0.005
        // the second line starts at (1.005, 0), and the joint back to the first line stays exact
        // because that line isn't shifted.
        const Pt3D start = c[i] + Pt3D(i == 0 ? 0.0 : gap, 0, 0);
        out.push_back(std::make_unique<LineClass>(start, c[(i + 1) % 4]));
    }
}

// The list borrows plain pointers, so the curves have to outlive it and must not go through
// freeEntities.
qozList listOf(const Curves& curves)
{
    qozList list;
    for (const auto& c : curves) list.Add(c.get());
    return list;
}

// Only for lists whose entries belong to the caller, such as the gap points of the closure test.
// The reset drops the pointers that the loop has just made invalid.
void freeEntities(qozList& list)
{
    for (long i = 0; i < list.Count(); ++i) delete static_cast<EntData*>(list.Data(i));
    list.Reset();
}

double areaOf(EntData* e)
{
    double area = 0;
    EXPECT_EQ(GEI_SurfaceArea(e, &area), 1);
    return area;
}

void expectArea(EntData* e, double expected)
{
    // The tolerance grows with the expected area: 7.0 allows a difference of 7e-9.
    EXPECT_NEAR(areaOf(e), expected, 1e-9 * expected);
}

class ProfileTest : public SurfaceTest {};

}  // namespace

TEST_F(ProfileTest, ChainsAndClosureFollowTheirTolerances)
{
    struct Case {
        const char* name;
        double gap;
        short loose;
        short closed;   // the closure test of the set after the chaining
        short chains;   // closed chains found
    };
    // The first two gaps lie on either side of 0.00005, the limit for shared ends. The loose cases
    // show that only a gap strictly between 0 and 0.01 is pulled together.
    const Case cases[] = {
        {"joints 0.00004 apart close", 0.00004, 0, 1, 1},
        {"joints 0.00006 apart are chained and reported open", 0.00006, 0, 0, 0},
        {"a loose end 0.005 away moves onto its neighbour", 0.005, 1, 1, 1},
        {"a loose gap of exactly 0 is left alone", 0.0, 1, 1, 1},
        {"a loose gap of 0.01 is left alone", 0.01, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Curves curves;
        // Each case needs fresh curves, because loose chaining moves the ends of the input curves
        // themselves.
        square(curves, 1.0, c.gap);
        // The start of the second line is the first shifted end, so its movement shows whether the
        // chaining closed the gap.
        const Pt3D before = curves[1]->GetPts(0);
        qozList input = listOf(curves), chains;
        // The start value -1 matches no expected count, so a call that leaves the count unwritten
        // fails.
        short count = -1;
        PROF_SortAllCurveChains(&input, &chains, &count, c.loose);
        EXPECT_EQ(count, c.chains);
        if (c.chains == 1) {
            EXPECT_EQ(static_cast<qozList*>(chains.Data(0))->Count(), 4);
        }
        // Closure has to be tested after the sort: the gap of 0.005 is beyond the shared-end limit
        // and only closes because the loose sort has moved the ends.
        EXPECT_EQ(PROF_CheckCurvesClosed(&input, nullptr) != 0, c.closed != 0);
        const double moved = (curves[1]->GetPts(0) - before).length();
        if (c.loose && c.gap > 0 && c.gap < 0.01) {
            EXPECT_NEAR(moved, c.gap, 1e-12) << "the end did not move";
        } else {
            // Compared exactly, without a tolerance: an end that should stay must not change by
            // even a rounding error.
            EXPECT_EQ(moved, 0.0) << "an end moved";
        }
        // Curves that end up in no closed chain are recognised by scratchMark 1, which the sort
        // leaves on them.
        if (c.chains == 0) {
            for (const auto& e : curves) EXPECT_EQ(e->m_flags.scratchMark, 1);
        }
        // This releases the chain lists. The curves in them still belong to `curves`, which
        // deletes them at the end of the pass.
        PROF_FreeCurveChains(&chains);
    }
}

TEST_F(ProfileTest, EndsJustInsideTheSharedEndToleranceCloseInEveryDirectionAndPlace)
{
    // A triangle whose third line starts a gap away from the second's end:
    // the gap along an axis, a diagonal of a face and of the cube, with the
    // corner at the origin, on round values and just either side of them.
    const Pt3D directions[] = {Pt3D(1, 0, 0), Pt3D(0, -1, 0), Pt3D(0, 0, 1), Pt3D(1, 1, 0) * 1.0,
                               Pt3D(-1, 1, -1) * 1.0};
    const double places[] = {0, 1e-4, -1e-4, 1e-4 + 1e-9, 3e-4 - 1e-9, 0.37, -12.5};
    for (const Pt3D& direction : directions)
        for (double place : places)
            for (const auto& [gap, closed] : {std::pair{4.9e-5, 1}, std::pair{5.1e-5, 0}}) {
                SCOPED_TRACE(testing::Message() << direction.x << " " << direction.y << " " << direction.z << " at "
                                                << place << ", gap " << gap);
                // The place is used for all three coordinates, so a cell border is met in x, y and
                // z together.
                const Pt3D corner(place, place, place), a = corner + Pt3D(1, 0, 0), b = corner + Pt3D(0, 1, 0);
                Curves curves;
                curves.push_back(std::make_unique<LineClass>(corner, a));
                curves.push_back(std::make_unique<LineClass>(a, b));
                // The line ends exactly on the corner and the other joints share their points, so
                // the gap at b alone decides the answer.
                curves.push_back(std::make_unique<LineClass>(b + direction * gap, corner));
                qozList input = listOf(curves);
                EXPECT_EQ(PROF_CheckCurvesClosed(&input, nullptr), closed);
            }
}

// Coordinates of a hostile file, beyond what a cell number of the end grid
// holds or no numbers at all: the closure test gives its answer without a
// conversion out of range (the sanitizers stop the test at one).
TEST_F(ProfileTest, EndsFarBeyondTheGridOrNotNumbersAreTestedWithoutAnUndefinedConversion)
{
    // Converting a double to an integer type that can't hold its value is undefined in C++, and
    // that includes NaN. 5.5e37 is beyond a 64-bit integer.
    const double far = 5.51682e+37, nan = std::nan("");
    // The closed cases reuse identical coordinates, so their differences are exactly 0 at any
    // size. NaN compares unequal even to itself, so a corner that holds it can't meet its copy.
    const struct {
        const char* name;
        Pt3D corners[3];
        double gap;
        short closed;
    } cases[] = {
        {"a closed triangle far out", {Pt3D(-far, 0, 0), Pt3D(far, 0, 0), Pt3D(0, far, -far)}, 0, 1},
        {"an open triangle far out", {Pt3D(-far, 0, 0), Pt3D(far, 0, 0), Pt3D(0, far, -far)}, 1e30, 0},
        {"a corner that is no number", {Pt3D(0, 0, 0), Pt3D(nan, 0, 0), Pt3D(0, 1, 0)}, 0, 0},
        {"beyond a double's range of integers", {Pt3D(0, 0, 0), Pt3D(1e300, 0, 0), Pt3D(0, -1e300, 0)}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Curves curves;
        curves.push_back(std::make_unique<LineClass>(c.corners[0], c.corners[1]));
        curves.push_back(std::make_unique<LineClass>(c.corners[1], c.corners[2]));
        // The gap is added to an x of 0 here, so 1e30 isn't lost by rounding as a small step added
        // to 5.5e37 would be.
        curves.push_back(std::make_unique<LineClass>(c.corners[2] + Pt3D(c.gap, 0, 0), c.corners[0]));
        qozList input = listOf(curves);
        EXPECT_EQ(PROF_CheckCurvesClosed(&input, nullptr), c.closed);
    }
}

TEST_F(ProfileTest, AFullCircleIsOneClosedChainOfOneMember)
{
    CircleClass circle(Pt3D(0, 0, 0), 1.0);
    qozList input, chains;
    input.Add(&circle);
    short count = 0;
    PROF_SortAllCurveChains(&input, &chains, &count, 0);
    ASSERT_EQ(count, 1);
    auto* chain = static_cast<qozList*>(chains.Data(0));
    ASSERT_EQ(chain->Count(), 1);
    // The chain holds the input entity itself and not a copy.
    EXPECT_EQ(chain->Data(0), &circle);
    EXPECT_NE(PROF_CheckCurvesClosed(&input, nullptr), 0);
    // `chain` points into `chains`, so it must not be used after this call.
    PROF_FreeCurveChains(&chains);
}

TEST_F(ProfileTest, AGroupIsNoChainMemberAndItsOpenCurvesOpenTheSet)
{
    CircleClass circle(Pt3D(0, 0, 0), 1.0);
    auto open = std::make_unique<LineClass>(Pt3D(5, 0, 0), Pt3D(6, 0, 0));
    qozList members;
    members.Add(open.get());
    std::unique_ptr<GroupClass> group(GROUP_CreateFromList(members));
    ASSERT_NE(group, nullptr);
    qozList input, chains;
    input.Add(&circle);
    input.Add(group.get());
    // The circle alone is closed; the answer 0 comes from the open line inside the group, so the
    // closure test looks into groups.
    EXPECT_EQ(CheckCurveClosure(&input, nullptr), 0);
    short count = 0;
    PROF_SortAllCurveChains(&input, &chains, &count, 0);
    // The sort treats the group differently from the closure test: it doesn't enter a chain, and
    // the circle is still found.
    ASSERT_EQ(count, 1);
    auto* chain = static_cast<qozList*>(chains.Data(0));
    EXPECT_EQ(chain->Find(group.get()), 0);
    EXPECT_EQ(chain->Find(&circle), 1);
    PROF_FreeCurveChains(&chains);
    // The group goes while its member line, which `open` owns, is still alive.
    group.reset();
}

TEST_F(ProfileTest, TheGapsOfOneOpenSplineAreTwoPointsTheEndFirst)
{
    const Pt3D through[3] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 0, 0)};
    SplineClass spline(through, 3, 0);
    qozList input, gaps;
    input.Add(&spline);
    // With a list as second argument the test also reports the open ends, as new point entities
    // that the caller has to delete.
    EXPECT_EQ(PROF_CheckCurvesClosed(&input, &gaps), 0);
    ASSERT_EQ(gaps.Count(), 2);
    Pt3D start, end;
    // The expected places come from the spline itself, at its parameters 0 and 1, so they don't
    // depend on how it was fitted through the three points.
    spline.CalcOnePoint(1, 0.0, &start, nullptr);
    spline.CalcOnePoint(1, 1.0, &end, nullptr);
    auto* first = static_cast<EntData*>(gaps.Data(0));
    auto* second = static_cast<EntData*>(gaps.Data(1));
    EXPECT_EQ(first->m_flags.type, ENT_POINT);
    EXPECT_TRUE(near(first->GetPts(0), end, 1e-9));
    EXPECT_TRUE(near(second->GetPts(0), start, 1e-9));
    EXPECT_EQ(first->m_flags.pen.GetArrowStart(), 11);
    freeEntities(gaps);
}

// The open line can neither close nor join the circle, so it is left over in each pass and only
// the pass limit ends the loop.
TEST_F(ProfileTest, ASetTheSortCannotReduceStopsAfter101PassesWithTheChainsFound)
{
    CircleClass circle(Pt3D(0, 0, 0), 1.0);
    LineClass open(Pt3D(5, 0, 0), Pt3D(6, 0, 0));
    qozList input, chains;
    input.Add(&circle);
    input.Add(&open);
    short count = 0;
    PROF_SortAllCurveChains(&input, &chains, &count, 0);
    // The counter belongs to the most recent sort, so it has to be read before another one runs.
    EXPECT_EQ(PROF_LastChainPasses(), kProfChainPassLimit);
    // Reaching the limit doesn't discard the result: the circle's chain is still delivered.
    ASSERT_EQ(count, 1);
    EXPECT_EQ(static_cast<qozList*>(chains.Data(0))->Data(0), &circle);
    PROF_FreeCurveChains(&chains);
}

TEST_F(ProfileTest, ClosedLoopsMakeFacesWithHolesUnionsAndDisjointFaces)
{
    struct Case {
        const char* name;
        int faces;
        double area;
    };
    // The areas are 4π - π for the ring, 4 + 4 - 1 for squares of side 2 that share a unit square,
    // and 4 + 4 for squares that lie apart.
    const Case cases[] = {
        {"two concentric circles give one face with a hole", 1, M_PI * (4.0 - 1.0)},
        {"two overlapping rectangles give their union", 1, 7.0},
        {"two disjoint rectangles give one body of two faces", 2, 8.0},
    };
    // The index also selects the geometry built below, so the order of the table has to match: 0
    // circles, 1 overlapping, 2 disjoint.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(cases[k].name);
        Curves curves;
        if (k == 0) {
            curves.push_back(std::make_unique<CircleClass>(Pt3D(0, 0, 0), 2.0));
            curves.push_back(std::make_unique<CircleClass>(Pt3D(0, 0, 0), 1.0));
        } else {
            square(curves, 2.0, 0.0);
            square(curves, 2.0, 0.0, k == 1 ? Pt3D(1, 1, 0) : Pt3D(5, 0, 0));
        }
        qozList input = listOf(curves);
        ASurfClass profile;
        // Starts at a value other than 0, so the check below proves that the build wrote it.
        long out = 7;
        ASSERT_EQ(PROF_MakePlanarSurface(&input, &profile, &out, 0), 1);
        EXPECT_EQ(out, 0);
        // The surface was never given a subtype here, so the build has to set it.
        EXPECT_EQ(profile.m_flags.subType, ASURF_PROFILE);
        EXPECT_EQ(faceCount(profile), cases[k].faces);
        expectArea(&profile, cases[k].area);
    }
}

TEST_F(ProfileTest, ABuildLeavesTheDocumentAndItsInputSurfacesAsTheyWere)
{
    EntListClass document;
    EntListClass* saved = thelist;
    // The global document is replaced by a local one, so anything a build inserts shows in its
    // count. It has to be put back before the local one goes out of scope.
    thelist = &document;
    Curves curves;
    square(curves, 2.0, 0.0);
    for (auto& c : curves) document.Insert(c.get());
    // A planar input surface takes part through a copy.
    ASurfClass inner;
    // A unit square strictly inside the square of side 2, so it cuts a hole: 4 - 1 gives the 3.0
    // expected below.
    EXPECT_EQ(GEI_MeshToSurf(&inner, DPt3D(0.5, 0.5, 0), DPt3D(1.5, 0.5, 0), DPt3D(1.5, 1.5, 0), DPt3D(0.5, 1.5, 0)),
              1);
    const double innerArea = areaOf(&inner);
    qozList input = listOf(curves);
    input.Add(&inner);
    ASurfClass profile;
    const long before = document.Count();
    // Repeated builds into the same surface make even one entity left behind per build visible,
    // and show that a rebuild replaces the earlier body.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(PROF_MakePlanarSurface(&input, &profile, nullptr, 0), 1);
    EXPECT_EQ(document.Count(), before) << "the build put faces into the document";
    expectArea(&profile, 3.0);
    EXPECT_NEAR(areaOf(&inner), innerArea, 1e-12) << "the input surface changed";
    // The document holds plain pointers to the curves, which are destroyed before it, so they have
    // to be taken out first.
    for (auto& c : curves) document.Remove(c.get());
    thelist = saved;
}

TEST_F(ProfileTest, ProfileRegenerationKeepsSkipsOrDeletesByMode)
{
    EntListClass document;
    EntListClass* saved = thelist;
    thelist = &document;
    Curves curves;
    square(curves, 1.0, 0.0);
    struct Case {
        const char* name;
        short mode;
        bool linked;
        bool deleted;
    };
    const Case cases[] = {
        {"a profile follows its curves", 0, true, false},
        {"a profile of mode 11 keeps its body", 11, true, false},
        {"a profile without parents is deleted by the system", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The square's first side moved down by 1 after the first build,
        // the right side stretched to meet it.
        curves.clear();
        square(curves, 1.0, 0.0);
        auto profile = std::make_unique<ASurfClass>();
        profile->m_flags.subType = ASURF_PROFILE;
        // Without these links the regeneration finds no parents, which is what the third case
        // needs.
        if (c.linked)
            for (auto& e : curves) LINK_AddPCLink(e.get(), profile.get(), LINK_PROFILE, 0, 1);
        qozList input = listOf(curves);
        ASSERT_EQ(PROF_MakePlanarSurface(&input, profile.get(), nullptr, 0), 1);
        // Set after the first build, so the mode can only affect the regeneration.
        profile->Block().S1 = c.mode;
        curves[0]->SetPts(0, Pt3D(0, -1, 0));
        curves[0]->SetPts(1, Pt3D(1, -1, 0));
        curves[0]->Regen();
        curves[1]->SetPts(0, Pt3D(1, -1, 0));
        curves[1]->Regen();
        curves[3]->SetPts(1, Pt3D(0, -1, 0));
        curves[3]->Regen();
        const long count = document.Count();
        // The call reports success even when it marks the profile as deleted.
        EXPECT_EQ(PROF_Regen(profile.get()), 1);
        // The value 2 marks a deletion by the system. The object itself stays allocated and is
        // freed by the reset below.
        EXPECT_EQ(profile->m_flags.deleted == 2, c.deleted);
        EXPECT_EQ(document.Count(), count);
        // The moved side makes the region 1 by 2, so a profile that follows has area 2.0, while
        // mode 11 keeps the 1.0 of the first build.
        if (!c.deleted) expectArea(profile.get(), c.mode == 11 ? 1.0 : 2.0);
        // The profile has to go before the next pass clears the curves, because its links refer to
        // them.
        profile.reset();
    }
    thelist = saved;
}
