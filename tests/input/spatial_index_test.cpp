// The spatial index of a document's entity list: it follows entities made,
// moved, deleted, undeleted, removed and destroyed, keeps document order, and
// answers window-rectangle queries in parallel and perspective views as a
// walk over every entity does.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/globals.h"
#include "display/view.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"
#include "input/spatial_index.h"
#include "kernel/kernel.h"
#include "snap_pts_fixture.h"

namespace {

// Each test gets its own empty list, installed as the global thelist, and the index fetched for
// that list. The tests change entities or the list and then query; apart from the one that calls
// Clear, they never tell the index about a change, so a right answer shows that it followed on its
// own.
class SpatialIndexTest : public SnapPtsCurveFixture {
protected:
    void SetUp() override
    {
        SnapPtsCurveFixture::SetUp();
        // The former global list is kept before thelist is redirected, so that TearDown can put it
        // back for whatever runs next.
        m_savedList = thelist;
        list = std::make_unique<EntListClass>();
        thelist = list.get();
        index = SPATIAL_IndexFor(list.get());
        view.SetWinLimits(0, 0, 1000, 1000);
    }
    void TearDown() override
    {
        // Teardown undoes SetUp in reverse: the list goes while the base fixture is still up, and
        // index must not be used after this line.
        list.reset();
        thelist = m_savedList;
        SnapPtsCurveFixture::TearDown();
    }

    // The list keeps the line and the caller only borrows the pointer. A test that removes the
    // line from the list has to delete it itself.
    LineClass* addLine(const Pt3D& a, const Pt3D& b)
    {
        auto* l = new LineClass(a, b);
        list->Insert(l);
        return l;
    }
    std::vector<EntData*> query(const WinRect& r)
    {
        // The vector starts empty and is returned unsorted, so tests may check the order of the
        // answer as well as its contents.
        std::vector<EntData*> out;
        index->Query(&view, r, &out);
        return out;
    }
    // The default view maps model (x, y) to window (x, 1000 - y).
    std::vector<EntData*> around(double x, double y, short half = 3)
    {
        // Window v runs downwards, hence the subtraction. For (150, 100) with half 3, h is 150 and
        // v is 900, giving the rectangle 147 to 153 by 897 to 903.
        const short h = static_cast<short>(x), v = static_cast<short>(1000 - y);
        return query(WinRect{static_cast<short>(h - half), static_cast<short>(v - half),
                             static_cast<short>(h + half), static_cast<short>(v + half)});
    }
    static bool has(const std::vector<EntData*>& found, const EntData* e)
    {
        return std::find(found.begin(), found.end(), e) != found.end();
    }

    std::unique_ptr<EntListClass> list;
    SpatialIndex* index = nullptr;
    ViewClass view;

private:
    EntListClass* m_savedList = nullptr;
};

TEST_F(SpatialIndexTest, FollowsAnEntityMadeMovedDeletedUndeletedAndDestroyed)
{
    LineClass* line = addLine(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    EXPECT_TRUE(has(around(150, 100), line)) << "made";
    EXPECT_FALSE(has(around(600, 600), line));

    // Both ends are set before the single Regen, and the queries wait for it. The line then runs
    // from x = 600 to 700 at y = 600, so (650, 600) is its middle.
    line->SetPts(0, Pt3D(600, 600, 0));
    line->SetPts(1, Pt3D(700, 600, 0));
    line->Regen();
    EXPECT_FALSE(has(around(150, 100), line)) << "moved away";
    EXPECT_TRUE(has(around(650, 600), line)) << "moved here";

    // Deleting only flags the line: the index still holds it and the query leaves it out, which is
    // why clearing the flag brings it back without another Insert.
    line->SetDeleted(2);
    EXPECT_FALSE(has(around(650, 600), line)) << "deleted, kept for undo";
    EXPECT_TRUE(index->Holds(line));
    line->SetDeleted(0);
    EXPECT_TRUE(has(around(650, 600), line)) << "undeleted";

    list->Remove(line);
    EXPECT_FALSE(index->Holds(line)) << "taken out of the document";
    EXPECT_FALSE(has(around(650, 600), line));
    list->Insert(line);
    EXPECT_TRUE(has(around(650, 600), line)) << "put back";
    // The line has to leave the list before it is deleted, or the list would keep a dangling
    // pointer.
    list->Remove(line);
    delete line;
    EXPECT_TRUE(around(650, 600).empty()) << "destroyed";
}

TEST_F(SpatialIndexTest, AConstructionLineIsACandidateWhereverTheViewLooks)
{
    auto* line = new LineClass();
    line->m_flags.SetSubType(LINE_SUBKIND_CONSTRUCTION);
    // The points span x = 0 to 10 only, so the probe at x = 900 can succeed only if the stored box
    // is not what decides.
    const Pt3D pts[2] = {{0, 100, 0}, {10, 100, 0}};
    line->AssignPts(pts, 2);
    line->Regen();
    list->Insert(line);
    // Its stored box is the piece one view showed; another view sees more.
    EXPECT_TRUE(has(around(900, 100), line));
    line->SetDeleted(1);
    EXPECT_FALSE(has(around(900, 100), line));
    line->SetDeleted(0);
    // With the subkind changed and Regen run on the same points, the box from 0 to 10 counts
    // again: 900 misses and 5 hits.
    line->m_flags.SetSubType(LINE_SUBKIND_LINE);
    line->Regen();
    EXPECT_FALSE(has(around(900, 100), line)) << "a plain line again";
    EXPECT_TRUE(has(around(5, 100), line));
}

TEST_F(SpatialIndexTest, ALightIsACandidateWhereverItsSymbolMayShow)
{
    // Its stored box is its location alone; its symbol grows with the view.
    auto* light = new EntData();
    // A plain EntData serves for both the light and the point below; the type flag alone makes the
    // index treat them differently.
    light->m_flags.type = ENT_LIGHT;
    const Pt3D at(100, 100, 0);
    light->AssignPts(&at, 1);
    light->Regen();
    list->Insert(light);
    EXPECT_TRUE(has(around(100, 100), light));
    // This probe covers x = 127 to 133, well off the stored box at x = 100, so an ordinary box
    // test would miss the light.
    EXPECT_TRUE(has(around(130, 110), light)) << "beside its location";
    light->SetDeleted(1);
    EXPECT_FALSE(has(around(130, 110), light));
    light->SetDeleted(0);
    // A point of the same box is found only where it lies.
    auto* point = new EntData();
    point->m_flags.type = ENT_POINT;
    point->AssignPts(&at, 1);
    point->Regen();
    list->Insert(point);
    EXPECT_TRUE(has(around(100, 100), point));
    EXPECT_FALSE(has(around(130, 110), point));
}

TEST_F(SpatialIndexTest, AnEntityDestroyedWhileStillListedLeavesNoPointerBehind)
{
    LineClass* line = addLine(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    // The two lines overlap at x = 150, so one probe sees both, and after the first is destroyed
    // the same probe shows that its neighbour is still found.
    LineClass* other = addLine(Pt3D(120, 100, 0), Pt3D(180, 100, 0));
    ASSERT_EQ(around(150, 100).size(), 2u);
    // Its snap cache goes with it and takes it out of the index.
    delete line;
    EXPECT_FALSE(index->Holds(line));
    EXPECT_EQ(around(150, 100), std::vector<EntData*>{other});
    list->FreeList(0); // the list still names it: emptied without touching it
    delete other;
}

TEST_F(SpatialIndexTest, AnEntityWithoutASnapCacheDestroyedWhileListedLeavesNoPointerBehind)
{
    LineClass* line = addLine(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    LineClass* other = addLine(Pt3D(120, 100, 0), Pt3D(180, 100, 0));
    ASSERT_EQ(around(150, 100).size(), 2u);
    // As an entity read from a file stands until a snap asks for its cache.
    SC_FreeSCData(static_cast<SCObjectData*>(line->m_snapData));
    // The field is cleared so that the destructor does not meet the cache just freed.
    line->m_snapData = nullptr;
    // The line must still be indexed without its cache; otherwise the checks after the delete
    // would prove nothing about the destructor.
    ASSERT_TRUE(index->Holds(line));
    delete line;
    EXPECT_FALSE(index->Holds(line));
    EXPECT_EQ(around(150, 100), std::vector<EntData*>{other});
    list->FreeList(0);
    delete other;
}

TEST_F(SpatialIndexTest, ATemporaryEntityIsNotIndexed)
{
    // This line never enters the list. Regen runs while thelist points at the indexed list, and
    // must not add the line by itself.
    LineClass temporary(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    temporary.Regen();
    EXPECT_FALSE(index->Holds(&temporary));
    EXPECT_TRUE(around(150, 100).empty());
}

TEST_F(SpatialIndexTest, CandidatesComeInDocumentOrder)
{
    LineClass* a = addLine(Pt3D(0, 500, 0), Pt3D(1000, 500, 0));
    LineClass* c = addLine(Pt3D(500, 0, 0), Pt3D(500, 1000, 0));
    auto* b = new LineClass(Pt3D(0, 0, 0), Pt3D(1000, 1000, 0));
    list->InsertBefore(c, b);
    auto* first = new LineClass(Pt3D(1000, 0, 0), Pt3D(0, 1000, 0));
    // Creation order and document order now differ: the list reads first, a, b, c, though c was
    // made before b and first came last.
    list->InsertBefore(a, first);
    // Many put before one entity use up the room between two order keys.
    std::vector<EntData*> squeezed;
    // Each new line goes directly before c, after the one put in before it, so the gap in front of
    // c keeps narrowing. Their y values run from 490 to 493.9, all inside the probe of 480 to 520.
    for (int i = 0; i < 40; ++i) {
        auto* s = new LineClass(Pt3D(490, 490 + i * 0.1, 0), Pt3D(510, 490 + i * 0.1, 0));
        list->InsertBefore(c, s);
        squeezed.push_back(s);
    }
    std::vector<EntData*> expected;
    // The list itself supplies the expected order. All 44 entities cross the probe, so comparing
    // whole vectors catches a missing, doubled or misplaced one.
    list->ForEachData([&](EntData* e) { expected.push_back(e); });
    EXPECT_EQ(around(500, 500, 20), expected);
}

TEST_F(SpatialIndexTest, AnEntityGivenToAnElementInPlaceIsFollowed)
{
    LineClass* old = addLine(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    auto* replacement = new LineClass(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    // Passing false leaves the old line alive, so it can still be checked for and is deleted by
    // the test. Both lines have the same ends; only the pointer tells them apart.
    list->Find(old)->SetData(replacement, false);
    const auto found = around(150, 100);
    EXPECT_TRUE(has(found, replacement));
    EXPECT_FALSE(has(found, old));
    delete old;
}

TEST_F(SpatialIndexTest, ClearTakesTheListAgainAndAGoneListLeavesNoIndex)
{
    LineClass* line = addLine(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    // Nothing is inserted after Clear, so the line can be found again only if the index reads the
    // list anew.
    index->Clear();
    EXPECT_TRUE(has(around(150, 100), line));
    list->FreeList(1);
    EXPECT_TRUE(around(150, 100).empty());
    addLine(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    EXPECT_EQ(around(150, 100).size(), 1u);
    // The address is saved first because list.get() is null after the reset. It serves only as a
    // key for the lookup.
    EntListClass* gone = list.get();
    list.reset();
    EXPECT_EQ(SPATIAL_ExistingIndex(gone), nullptr);
}

TEST_F(SpatialIndexTest, AnIndexMadeForAFilledListTakesItsEntities)
{
    auto other = std::make_unique<EntListClass>();
    auto* line = new LineClass(Pt3D(100, 100, 0), Pt3D(200, 100, 0));
    // The line goes in before the index of this list is first asked for, so it has to be picked up
    // from the existing contents.
    other->Insert(line);
    std::vector<EntData*> out;
    SPATIAL_IndexFor(other.get())->Query(&view, WinRect{140, 890, 160, 910}, &out);
    EXPECT_EQ(out, std::vector<EntData*>{line});
    EXPECT_TRUE(around(150, 100).empty()) << "one index per document";
}

TEST_F(SpatialIndexTest, AnEntityReachingBehindTheEyeIsFoundWhereItsFrontPartShows)
{
    view.MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    view.UpdateExtents(Pt3D(-50, -50, -50), Pt3D(50, 50, 50));
    // The positive distance switches the view to perspective. The eye stands at z = 100 looking
    // down on the origin, so whatever has z above 100 is behind it.
    view.data.perspDist = 100;
    // From 50 in front of the view plane to 200 behind the eye.
    LineClass* line = addLine(Pt3D(10, 0, 50), Pt3D(10, 0, 300));
    short h, v;
    // The rectangle is built around the projection of the visible end, so the test needs no
    // perspective scale of its own.
    view.ModToWin(Pt3D(10, 0, 50), &h, &v);
    const auto found = query(WinRect{static_cast<short>(h - 2), static_cast<short>(v - 2),
                                     static_cast<short>(h + 2), static_cast<short>(v + 2)});
    EXPECT_TRUE(has(found, line));
    // Wholly behind the eye: never seen.
    LineClass* behind = addLine(Pt3D(10, 0, 150), Pt3D(10, 0, 300));
    // The rectangle covers nearly the whole range of a short, so position in the window cannot be
    // the reason for leaving this line out.
    EXPECT_FALSE(has(query(WinRect{-30000, -30000, 30000, 30000}), behind));
}

// Every live entity whose box corners, seen in the view, reach the
// rectangle; in list order.
std::vector<EntData*> SpatialIndexBruteForce(EntListClass& list, const ViewClass& view, const WinRect& r)
{
    std::vector<EntData*> out;
    list.ForEachData([&](EntData* e) {
        if (e->m_flags.deleted != 0 || e->Extents() == nullptr) return;
        const EntExtents& x = *e->Extents();
        // The negated comparison rejects an inverted, empty box and also one holding NaN, for
        // which a plain greater-than test would be false.
        if (!(x.modelMin.x <= x.modelMax.x)) return;
        // The bounds start inside out, so the first corner projected sets all four.
        short l = 32767, t = 32767, rr = -32768, b = -32768;
        for (int i = 0; i < 8; ++i) {
            // The three bits of i choose minimum or maximum per axis: i = 5 takes the largest x,
            // the smallest y and the largest z.
            const Pt3D p((i & 1) ? x.modelMax.x : x.modelMin.x, (i & 2) ? x.modelMax.y : x.modelMin.y,
                         (i & 4) ? x.modelMax.z : x.modelMin.z);
            short h, v;
            view.ModToWin(p, &h, &v);
            l = std::min(l, h), rr = std::max(rr, h), t = std::min(t, v), b = std::max(b, v);
        }
        // The comparisons are inclusive: a box that just touches the rectangle counts as found.
        if (rr >= r.left && l <= r.right && b >= r.top && t <= r.bottom) out.push_back(e);
    });
    return out;
}

TEST_F(SpatialIndexTest, QueriesAgreeWithAWalkOverEveryEntityOnARandomDrawing)
{
    // The fixed seed makes a failing round and rectangle come up again on the next run with the
    // same library.
    std::mt19937 rng(20261227);
    std::uniform_real_distribution<double> coord(-100, 100), step(-8, 8), unit(0, 1);
    auto randomPoint = [&] { return Pt3D(coord(rng), coord(rng), coord(rng)); };
    auto near = [&](const Pt3D& p) { return Pt3D(p.x + step(rng), p.y + step(rng), p.z + step(rng)); };
    std::vector<EntData*> made;
    auto make = [&]() -> EntData* {
        EntData* e;
        const Pt3D a = randomPoint();
        // About a quarter are circles. One line in ten joins two far-apart points and gets a large
        // box; the others reach at most 8 along each axis.
        if (unit(rng) < 0.25) e = new CircleClass(a, 0.5 + 5 * unit(rng), Pt3D(unit(rng), unit(rng), 1));
        else e = new LineClass(a, unit(rng) < 0.1 ? Pt3D(coord(rng), coord(rng), coord(rng)) : near(a));
        return e;
    };
    for (int i = 0; i < 3000; ++i) {
        EntData* e = make();
        list->Insert(e);
        made.push_back(e);
    }
    const struct {
        const char* what;
        Pt3D eye;
        Pt3D up;
        double perspective;
    } views[] = {
        {"top", {0, 0, 500}, {0, 1, 0}, 0},
        {"oblique", {300, -200, 250}, {0, 0, 1}, 0},
        {"perspective", {-150, 260, 120}, {0, 0, 1}, 450},
        {"close perspective", {80, 90, -200}, {1, 0, 0}, 260},
    };
    int compared = 0;
    for (int round = 0; round < 12; ++round) {
        for (const auto& vw : views) {
            view.MakeView(vw.eye, Pt3D(0, 0, 0), vw.up);
            view.SetWinLimits(0, 0, 900, 700);
            view.UpdateExtents(Pt3D(-120, -120, -180), Pt3D(120, 120, 180));
            // Zero in the table stands for a parallel view, which is set here through a negative
            // distance.
            view.data.perspDist = vw.perspective > 0 ? vw.perspective : -100;
            for (int q = 0; q < 40; ++q) {
                // Seven in ten rectangles are small, like a pick, and the others up to 700 wide.
                // Some begin left of or above the window, or run past its far edges.
                const short w = static_cast<short>(unit(rng) < 0.7 ? 1 + 30 * unit(rng) : 1 + 700 * unit(rng));
                const short left = static_cast<short>(-100 + 1100 * unit(rng));
                const short top = static_cast<short>(-100 + 900 * unit(rng));
                const WinRect r{left, top, static_cast<short>(left + w), static_cast<short>(top + w * 0.8)};
                std::vector<EntData*> got;
                index->Query(&view, r, &got);
                const auto want = SpatialIndexBruteForce(*list, view, r);
                ASSERT_EQ(got, want) << vw.what << " round " << round << " rect " << r.left << "," << r.top << " "
                                     << r.right << "," << r.bottom;
                ++compared;
            }
        }
        // Change the drawing between rounds: moves, deletes and undeletes,
        // removals and destructions, new entities at the end and in between.
        for (EntData*& e : made) {
            // A slot is null once its entity has been destroyed. The loop takes slots by reference
            // so that they can be cleared or refilled.
            if (e == nullptr) continue;
            const double u = unit(rng);
            // One draw picks the change. A circle with u below 0.10 fails the type test and falls
            // into the next branch, so circles are deleted or undeleted more often than lines.
            if (u < 0.10 && e->m_flags.type == ENT_LINE) {
                const Pt3D a = unit(rng) < 0.5 ? near(e->GetPts(0)) : randomPoint();
                e->SetPts(0, a);
                e->SetPts(1, near(a));
                e->Regen();
            } else if (u < 0.13) {
                e->SetDeleted(e->m_flags.deleted != 0 ? 0 : 1);
            } else if (u < 0.15) {
                list->Remove(e);
                delete e;
                e = nullptr;
            } else if (u < 0.17) {
                EntData* fresh = make();
                list->InsertBefore(e, fresh);
                // The new entity takes over the slot. The old one stays in the list and in the
                // comparisons, but later rounds no longer change it.
                e = fresh;
            }
        }
        for (int i = 0; i < 100; ++i) {
            EntData* e = make();
            list->Insert(e);
            made.push_back(e);
        }
    }
    // 1920 comparisons show that no loop ended early.
    EXPECT_EQ(compared, 12 * 4 * 40);
}

} // namespace
