// The snap point caches of objects: which groups each entity kind caches,
// the append and find of the cache record, the percent points and the
// scratch capacity, and what happens when memory runs out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/safe_memory.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/core/entity_stream.h"
#include "entities/core/face_list.h"
#include "entities/curves/circle.h"
#include "entities/curves/conic.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/kernel_curve.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"
#include "kernel/kernel.h"
#include "snap_pts_fixture.h"

namespace {

// A plain entity of a chosen type, sub-kind and points.
struct SnapPtsEntity : EntData {
    // The constructor only fills fields and builds no snap cache, so m_snapData stays null until a
    // test asks for a cache. An empty pts skips AssignPts and leaves the entity without defining
    // points.
    SnapPtsEntity(EntType type, unsigned char sub, std::vector<Pt3D> pts = {})
    {
        m_flags.type = type;
        m_flags.SetSubType(sub);
        if (!pts.empty()) AssignPts(pts.data(), static_cast<long>(pts.size()));
    }
    void SetDisplay(const std::vector<Pt3D>& pts)
    {
        AssignDPts(pts.data(), 0, static_cast<long>(pts.size()));
    }
};

// One group of a cache: its kind and its points.
struct SnapPtsGroup {
    short kind;
    std::vector<Pt3D> points;
};

// Unpacks the flat slot array of a cache. Each group is a header slot, whose x is the point count
// and y the kind, followed by that many points: "8:1 10:4" takes 2 + 5 = 7 slots. The counts are
// taken as they stand, without a check against slotCount, so the cache passed in must be intact. A
// null cache gives an empty list.
std::vector<SnapPtsGroup> groupsOf(const SCObjectData* cache)
{
    std::vector<SnapPtsGroup> out;
    if (cache == nullptr) return out;
    for (long i = 0; i < cache->slotCount;) {
        const long n = static_cast<long>(cache->slots[i].x);
        SnapPtsGroup g{static_cast<short>(cache->slots[i].y), {}};
        for (long k = 0; k < n; ++k) g.points.push_back(cache->slots[i + 1 + k]);
        out.push_back(g);
        // The extra 1 is the header, so an empty group still advances by one slot and the loop
        // ends.
        i += n + 1;
    }
    return out;
}

// "kind:count kind:count ..." of a cache, "none" without one.
std::string shapeOf(const SCObjectData* cache)
{
    if (cache == nullptr) return "none";
    std::string s;
    for (const SnapPtsGroup& g : groupsOf(cache))
        s += (s.empty() ? "" : " ") + std::to_string(g.kind) + ":" + std::to_string(g.points.size());
    // A record that exists but holds no group reads "empty", which the tests keep apart from the
    // "none" of an entity without a record.
    return s.empty() ? "empty" : s;
}

SCObjectData* cacheOf(EntData* e) { return static_cast<SCObjectData*>(e->m_snapData); }

// Positions are compared by distance, since evaluated curve points carry rounding errors.
bool near(const Pt3D& a, const Pt3D& b) { return (a - b).length() < 1e-6; }

// Points the global SmartCursor at a cursor owned by the test, so that each test chooses its own
// percent fraction, and puts the global back afterwards.
class SnapPtsTest : public SnapPtsCurveFixture {
protected:
    void SetUp() override
    {
        SnapPtsCurveFixture::SetUp();
        m_savedCursor = SmartCursor;
        SmartCursor = &m_cursor;
        // A fraction of 0 means that curves cache no percent group, which is the starting state of
        // each test.
        m_cursor.percentPoint = 0;
    }
    void TearDown() override
    {
        // Done here as well as in the tests, so that a test left early by a failed ASSERT does not
        // pass its failing allocator on to the rest of the teardown or to the next test.
        SafeSetAllocator(SafeAllocator{});
        SmartCursor = m_savedCursor;
        SnapPtsCurveFixture::TearDown();
    }
    // Sets the fraction used by caches built from now on. Curve constructors already build a
    // cache, so call this before making the curve; a cache that exists keeps its old percent
    // points until it is rebuilt.
    void percent(double fraction) { m_cursor.percentPoint = fraction; }

    SCData m_cursor;

private:
    SCData* m_savedCursor = nullptr;
};

// Makes a zigzag of n points, (0,0), (1,1), (2,0), (3,1) and so on, so that no two points coincide
// and no segment has zero length.
std::vector<Pt3D> polylinePoints(int n)
{
    std::vector<Pt3D> pts;
    for (int i = 0; i < n; ++i) pts.emplace_back(i, (i % 2) * 1.0, 0);
    return pts;
}

TEST_F(SnapPtsTest, EveryEntityKindCachesTheGroupsOfItsRow)
{
    const struct {
        const char* what;
        double fraction;
        // A factory instead of a ready entity, because the entity must be made after the row's
        // fraction is set.
        std::function<EntData*()> make;
        const char* shape;
    } cases[] = {
        {"full circle: centre, quadrants, its point", 0,
         [] { return new CircleClass(Pt3D(1, 2, 0), 3.0); }, "8:1 10:4 13:1"},
        {"quarter arc: centre, ends, two quadrants", 0,
         [] { return new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2.0, 0.0, 90.0); },
         "8:1 2:2 10:2"},
        {"line, 25 percent", 0.25, [] { return new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)); }, "1:1 14:3 2:2"},
        {"line, 50 percent", 0.5, [] { return new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)); }, "1:1 14:1 2:2"},
        {"line, 100 percent", 1.0, [] { return new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)); }, "1:1 14:0 2:2"},
        {"line, no percent points", 0, [] { return new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)); }, "1:1 2:2"},
        {"polyline of 5 vertices", 0,
         [] {
             // Five vertices bound four segments, hence four mid points beside five ends.
             auto pts = polylinePoints(5);
             return new LineClass(pts.data(), 5);
         },
         "1:4 2:5"},
        {"construction line: its points only, even with percent", 0.25,
         [] {
             auto* l = new LineClass();
             l->m_flags.SetSubType(LINE_SUBKIND_CONSTRUCTION);
             const Pt3D pts[2] = {{0, 0, 0}, {10, 0, 0}};
             l->AssignPts(pts, 2);
             l->Regen();
             return l;
         },
         "2:2"},
        {"separate segments: percent points, no mid points", 0.5,
         [] {
             // Four points form two separate segments, yet 50 percent gives a single point for the
             // entity as a whole and not one for each segment.
             auto* l = new LineClass();
             l->m_flags.SetSubType(LINE_SUBKIND_SEGMENTS);
             const Pt3D pts[4] = {{0, 0, 0}, {4, 0, 0}, {0, 1, 0}, {4, 1, 0}};
             l->AssignPts(pts, 4);
             l->Regen();
             return l;
         },
         "14:1 2:4"},
        {"point", 0, [] {
             Pt3D p(1, 1, 1);
             return new PointClass(p);
         },
         "13:1"},
        {"full ellipse: centre and quadrants as defining points", 0,
         [] { return new EllipseClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(0, 0, 1), 0.5, 0.0, 360.0, 1); },
         "8:1 13:4"},
        {"half ellipse: the evaluated ends too", 0,
         [] { return new EllipseClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(0, 0, 1), 0.5, 0.0, 180.0, 1); },
         "8:1 2:2 13:4"},
        {"conic: its evaluated ends and percent points", 0.5,
         [] {
             const Pt3D pts[3] = {{0, 0, 0}, {4, 0, 0}, {2, 3, 0}};
             return static_cast<EntData*>(CONIC_Create3Pt(pts, 0.7));
         },
         "2:2 14:1"},
        {"conic showing its points: its defining points as ends", 0,
         [] {
             const Pt3D pts[3] = {{0, 0, 0}, {4, 0, 0}, {2, 3, 0}};
             EntData* c = CONIC_Create3Pt(pts, 0.7);
             // This flag alone changes the outcome: without it the conic caches its two evaluated
             // ends, with it all three defining points go in as kind 2.
             c->m_flags.displayFlags |= DISPLAY_ShowPoints;
             return c;
         },
         "2:3"},
        {"interpolated kernel curve: its points but the two slopes", 0,
         [] {
             // The last two of the five points are the slopes, so 5 - 2 = 3 points reach the
             // cache.
             const Pt3D pts[5] = {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {0, 0, 0}, {0, 0, 0}};
             auto* c = new ACurveClass();
             c->m_r[0] = 1.0;
             c->AssignPts(pts, 5);
             c->m_flags.SetSubType(2);
             c->Regen();
             return c;
         },
         "13:3"},
        {"control-point kernel curve: its evaluated ends and percent points", 0.25,
         [] {
             const Pt3D pts[5] = {{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 2, 1}, {4, 0, 0}};
             auto* c = new ACurveClass();
             c->m_flags.SetSubType(20);
             c->AssignPts(pts, 5);
             // The curve data is derived from the same points before Regen, because the ends and
             // percent points of this sub-kind are evaluated from the curve and not copied from
             // its points.
             UpdateNurbData(c, pts);
             c->Regen();
             return c;
         },
         "2:2 14:3"},
        {"polygon: side mid points, display points, defining points", 0,
         [] {
             // Three display points give two side mid points and three ends, and the two defining
             // points follow as a second group of kind 2. A kind may therefore occur twice in one
             // cache.
             auto* p = new SnapPtsEntity(ENT_POLYGON, 1, {{0, 0, 0}, {1, 0, 0}});
             p->SetDisplay({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
             return p;
         },
         "1:2 2:3 2:2"},
        {"polygon of sub-kind 5: no defining points", 0,
         [] {
             auto* p = new SnapPtsEntity(ENT_POLYGON, 5, {{0, 0, 0}, {1, 0, 0}});
             p->SetDisplay({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
             return p;
         },
         "1:2 2:3"},
        {"polygon of 75 display points: empty", 0,
         [] {
             // The record is still made, but it holds no group at all: even the single defining
             // point is left out.
             auto* p = new SnapPtsEntity(ENT_POLYGON, 1, {{0, 0, 0}});
             p->SetDisplay(polylinePoints(75));
             return p;
         },
         "empty"},
        {"hatch of one point: empty", 0, [] { return new SnapPtsEntity(ENT_HATCH, 0, {{0, 0, 0}}); }, "empty"},
        {"hatch of three points", 0,
         [] { return new SnapPtsEntity(ENT_HATCH, 0, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}); }, "13:3"},
        {"surface of sub-kind 73: its first point", 0,
         [] { return new SnapPtsEntity(ENT_SURFACE, 73, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}); }, "13:1"},
        {"drawing view: its corners", 0,
         [] { return new SnapPtsEntity(ENT_DRAWING_VIEW, 0, {{0, 0, 0}, {1, 0, 0}}); }, "13:2"},
        {"light: its position", 0,
         [] { return new SnapPtsEntity(ENT_LIGHT, 1, {{0, 0, 0}, {1, 0, 0}}); }, "13:1"},
        {"spline: ends, interior points and handles", 0,
         [] { return new SnapPtsEntity(ENT_SPLINE, 0, polylinePoints(5)); }, "2:2 13:3"},
        {"B-spline of sub-kind 1", 0, [] { return new SnapPtsEntity(ENT_BSPLINE, 1, polylinePoints(7)); },
         "2:2 13:3"},
        {"B-spline of sub-kind 4: the first half", 0,
         [] { return new SnapPtsEntity(ENT_BSPLINE, 4, polylinePoints(7)); }, "2:3"},
        {"B-spline of sub-kind 2: no cache", 0,
         [] { return new SnapPtsEntity(ENT_BSPLINE, 2, polylinePoints(7)); }, "none"},
        {"symbol with its points hidden: no cache", 0,
         [] { return new SnapPtsEntity(ENT_SYMBOL, 0, {{0, 0, 0}}); }, "none"},
        {"a type without a row: no cache", 0,
         [] { return new SnapPtsEntity(ENT_MATERIAL, 0, {{0, 0, 0}}); }, "none"},
        {"a derived line: no cache", 0,
         [] {
             auto* l = new SnapPtsEntity(ENT_LINE, 1, {{0, 0, 0}, {1, 0, 0}});
             // Owner kind 1 is what suppresses the cache here; the group member in a later test
             // has owner kind 2 and does get one.
             l->m_flags.ownerKind = 1;
             return l;
         },
         "none"},
    };
    for (const auto& c : cases) {
        // Must come before make(), since the curve constructors already read the fraction when
        // they build their first cache.
        percent(c.fraction);
        std::unique_ptr<EntData> e(c.make());
        // Needed for the rows made from SnapPtsEntity, whose constructor builds nothing; for the
        // curves it rebuilds the cache they already have.
        SNAP_UpdateEntity(e.get());
        EXPECT_EQ(shapeOf(cacheOf(e.get())), c.shape) << c.what;
    }
}

// Checks positions, where the table above checks only kinds and counts.
TEST_F(SnapPtsTest, CachedPointsLieWhereTheCurveHasThem)
{
    percent(0.25);
    LineClass line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    // No update call is needed: the LineClass constructor has built the cache, in the order mid
    // point, percent points, ends.
    const auto groups = groupsOf(cacheOf(&line));
    // An ASSERT and not an EXPECT, because the lines below index the groups and would read past
    // the vector if one were missing.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_TRUE(near(groups[0].points[0], Pt3D(5, 0, 0)));
    // On a length of 10 a fraction of 0.25 steps by 2.5; the next step would land on the end at
    // 10, which belongs to the end group.
    const Pt3D percents[3] = {{2.5, 0, 0}, {5, 0, 0}, {7.5, 0, 0}};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(near(groups[1].points[i], percents[i])) << i;
    EXPECT_TRUE(near(groups[2].points[1], Pt3D(10, 0, 0)));

    percent(0);
    // Radius 2 from 0 to 90 degrees, measured from the x axis about z, so the ends are (2,0,0) and
    // (0,2,0).
    CircleClass arc(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2.0, 0.0, 90.0);
    const auto arcGroups = groupsOf(cacheOf(&arc));
    ASSERT_EQ(arcGroups.size(), 3u);
    EXPECT_TRUE(near(arcGroups[0].points[0], Pt3D(0, 0, 0)));
    EXPECT_TRUE(near(arcGroups[1].points[0], Pt3D(2, 0, 0)));
    EXPECT_TRUE(near(arcGroups[1].points[1], Pt3D(0, 2, 0)));
}

TEST_F(SnapPtsTest, TheBuildersWorkInTheProgramsScratchPoints)
{
    // A buffer left small by another user is grown before the builders write.
    ENT_State().scratchPoints.assign(10, Pt3D());
    // Asking for the buffer is what grows it. The pointer is compared with data() only after the
    // call, because growing a vector may move its storage.
    Pt3D* scratch = SNAP_ScratchPoints();
    EXPECT_EQ(scratch, ENT_State().scratchPoints.data());
    EXPECT_GE(ENT_State().scratchPoints.size(), static_cast<size_t>(SNAP_ScratchCapacity));
    percent(0.25);
    LineClass line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    cacheOf(&line);
    // The last group built there: the end points.
    EXPECT_TRUE(near(ENT_State().scratchPoints[1], Pt3D(10, 0, 0)));
    // Leaves no trace of the resized scratch buffer for the tests that follow.
    ENT_ResetState();
}

// SNAP_GetSCPoints has two modes: with a points pointer it appends a group of *n points, and with
// a null pointer it looks the kind up and writes the group's size to *n.
TEST_F(SnapPtsTest, FindReturnsTheFirstGroupOfTheKindAndStepsOverEmptyGroups)
{
    SnapPtsEntity e(ENT_POINT, 0);
    // A second argument of 1 gives the entity a new record without groups, whatever its type would
    // cache. With 0 the existing cache is returned, or built if there is none.
    SCObjectData* cache = SNAP_GetSCData(&e, 1);
    ASSERT_NE(cache, nullptr);
    Pt3D centre[1] = {{1, 1, 1}};
    Pt3D defs[3] = {{2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    Pt3D more[2] = {{9, 9, 9}, {8, 8, 8}};
    long n = 1;
    // An append returns null even when it succeeds, so the result cannot be used to detect a
    // failure.
    EXPECT_EQ(SNAP_GetSCPoints(cache, SK_Center, centre, &n), nullptr);
    n = 0;
    SNAP_GetSCPoints(cache, SK_EndPoint, defs, &n);
    n = 3;
    SNAP_GetSCPoints(cache, SK_DefPoint, defs, &n);
    n = 2;
    SNAP_GetSCPoints(cache, SK_DefPoint, more, &n);
    // One header for each group plus its points: centre 1 + 1, the empty end group 1 + 0, then 1 +
    // 3 and 1 + 2, which makes 10 slots.
    EXPECT_EQ(cache->slotCount, 2 + 1 + 4 + 3);

    // A value no real count can have, so that a lookup which writes nothing can be told from one
    // that writes 0.
    long count = -7;
    Pt3D* found = SNAP_GetSCPoints(cache, SK_DefPoint, nullptr, &count);
    ASSERT_NE(found, nullptr);
    // The second group of this kind holds two points, so a count of 3 shows that the earlier group
    // wins and the two are not merged.
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(near(found[0], defs[0]));
    EXPECT_TRUE(near(found[2], defs[2]));

    count = -7;
    found = SNAP_GetSCPoints(cache, SK_EndPoint, nullptr, &count);
    // An empty group is found: the pointer is not null and the count is 0. A missing kind gives a
    // null pointer instead.
    EXPECT_NE(found, nullptr);
    EXPECT_EQ(count, 0);

    count = -7;
    EXPECT_EQ(SNAP_GetSCPoints(cache, SK_Quadrant, nullptr, &count), nullptr);
    EXPECT_EQ(count, -7) << "a kind no group has leaves the count alone";
    EXPECT_EQ(SNAP_GetSCPoints(nullptr, SK_DefPoint, nullptr, &count), nullptr);
    EXPECT_EQ(SNAP_GetSCPoints(nullptr, SK_DefPoint, defs, &count), nullptr);
}

TEST_F(SnapPtsTest, FindStopsAtAHeaderThatRunsPastTheBlock)
{
    SnapPtsEntity e(ENT_POINT, 0);
    SCObjectData* cache = SNAP_GetSCData(&e, 1);
    Pt3D p[1] = {{1, 2, 3}};
    long n = 1;
    SNAP_GetSCPoints(cache, SK_Center, p, &n);
    // A damaged count: the walk must not read past the two slots.
    cache->slots[0].x = 50;
    long count = 0;
    EXPECT_EQ(SNAP_GetSCPoints(cache, SK_DefPoint, nullptr, &count), nullptr);
}

TEST_F(SnapPtsTest, AMissingCacheIsBuiltOnFirstUseAndAFreshOneReplacesIt)
{
    SnapPtsEntity e(ENT_HATCH, 0, {{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(e.m_snapData, nullptr);
    SCObjectData* built = SNAP_GetSCData(&e, 0);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(shapeOf(built), "13:2");
    // The earlier pointer is not used after this call, because the record it refers to has been
    // replaced as the entity's cache.
    SCObjectData* fresh = SNAP_GetSCData(&e, 1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->slotCount, 0);
    EXPECT_EQ(fresh->slots, nullptr);
    EXPECT_EQ(e.m_snapData, fresh);
    // The record points back to its entity, so the link has to hold in both directions after a
    // replacement.
    EXPECT_EQ(fresh->owner, &e);
}

// A regeneration while the clipboard is the current list (a copy being made
// for it) drops the entity's cache instead of building one: nothing snaps
// to the clipboard. The first use builds it as for a read entity, and a
// regeneration in the document builds it at once again.
TEST_F(SnapPtsTest, AnEntityRegeneratedInTheClipboardKeepsNoCacheUntilOneIsAsked)
{
    SnapPtsEntity e(ENT_HATCH, 0, {{0, 0, 0}, {1, 0, 0}});
    ASSERT_NE(SNAP_GetSCData(&e, 0), nullptr);
    // A reference to the owning pointer itself, so that the test can create the clipboard in place
    // and remove it again.
    std::unique_ptr<EntListClass>& clipboard = ENT_State().clipboard;
    // Remembers whether the clipboard is the test's own; one that already existed must be left
    // alone at the end.
    const bool madeClipboard = clipboard == nullptr;
    if (madeClipboard) clipboard = std::make_unique<EntListClass>();
    EntListClass document;
    EntListClass* const kept = thelist;
    thelist = clipboard.get();
    // Called through the entity hook and not by SNAP_UpdateEntity directly, as this is the way a
    // regeneration reaches the snap code.
    ENT_Hooks().snapUpdateEntity(&e);
    EXPECT_EQ(e.m_snapData, nullptr) << "regenerated in the clipboard";
    SCObjectData* asked = SNAP_GetSCData(&e, 0);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(shapeOf(asked), "13:2") << "built when first asked";
    thelist = &document;
    // The cache from the request above is removed by hand, so that the one found below can only
    // come from the hook. The free function gets just the record, so the entity's pointer has to
    // be cleared separately.
    SC_FreeSCData(static_cast<SCObjectData*>(e.m_snapData));
    e.m_snapData = nullptr;
    ENT_Hooks().snapUpdateEntity(&e);
    ASSERT_NE(e.m_snapData, nullptr) << "regenerated in the document";
    EXPECT_EQ(shapeOf(static_cast<SCObjectData*>(e.m_snapData)), "13:2");
    // The document list is a local object, so the global must stop pointing at it before the test
    // returns.
    thelist = kept;
    if (madeClipboard) clipboard.reset();
}

// Hiding the points skips the update altogether; it does not clear the cache. An entity whose
// points were never shown has none, as the hidden symbol in the table shows.
TEST_F(SnapPtsTest, HiddenPointsOfASymbolOrGroupLeaveTheOldCacheInPlace)
{
    for (EntType type : {ENT_SYMBOL, ENT_GROUP}) {
        SnapPtsEntity e(type, 0, {{0, 0, 0}, {1, 1, 1}});
        e.m_flags.displayFlags |= DISPLAY_ShowPoints;
        SNAP_UpdateEntity(&e);
        SCObjectData* shown = cacheOf(&e);
        EXPECT_EQ(shapeOf(shown), "13:2") << type;
        e.m_flags.displayFlags &= ~DISPLAY_ShowPoints;
        SNAP_UpdateEntity(&e);
        // The same address as before: the record was neither freed nor rebuilt.
        EXPECT_EQ(cacheOf(&e), shown) << type;
        EXPECT_EQ(shapeOf(cacheOf(&e)), "13:2") << type;
    }
}

TEST_F(SnapPtsTest, BuildersStopAtTheScratchCapacity)
{
    // Without a limit these vertices would give 4499 mid points and 4500 ends; each group is cut
    // at 4000 on its own.
    auto pts = polylinePoints(4500);
    LineClass line(pts.data(), 4500);
    const auto groups = groupsOf(cacheOf(&line));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].points.size(), 4000u);
    EXPECT_EQ(groups[1].points.size(), 4000u);

    // This fraction would place 99999 points inside the line, so the percent group is cut as well.
    percent(0.00001);
    LineClass shortStep(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    const auto fine = groupsOf(cacheOf(&shortStep));
    ASSERT_EQ(fine.size(), 3u);
    EXPECT_EQ(fine[1].kind, SK_Percent);
    EXPECT_EQ(fine[1].points.size(), 4000u);
}

TEST_F(SnapPtsTest, ACurveShorterThanTheLimitHasNoPercentPoints)
{
    percent(0.25);
    // Below the length limit the percent group is missing altogether, whereas the 100 percent row
    // of the table has one with no points. The mid point and the ends are still cached.
    LineClass tiny(Pt3D(0, 0, 0), Pt3D(0.00005, 0, 0));
    EXPECT_EQ(shapeOf(cacheOf(&tiny)), "1:1 2:2");
    SnapPtsEntity notACurve(ENT_HATCH, 0, {{0, 0, 0}, {10, 0, 0}});
    SCObjectData* cache = SNAP_GetSCData(&notACurve, 1);
    // Called directly on an entity that is no curve, it must append nothing, not even an empty
    // header.
    AddOnPercent(cache, &notACurve, 0.25);
    EXPECT_EQ(shapeOf(cache), "empty");
}

// The allocator fails from a chosen call on.
int g_snapPtsAllocations = 0;
// Counts from 1: with a value of 1 the very first call fails. Set it and clear the counter before
// the allocator is installed, as allocation and reallocation share that one counter.
int g_snapPtsFailFrom = 0;
void* snapPtsAllocate(std::size_t size)
{
    return ++g_snapPtsAllocations >= g_snapPtsFailFrom ? nullptr : std::malloc(size);
}
void* snapPtsReallocate(void* block, std::size_t size)
{
    // On failure the old block is neither freed nor changed, which is also how realloc behaves, so
    // it still belongs to the caller.
    return ++g_snapPtsAllocations >= g_snapPtsFailFrom ? nullptr : std::realloc(block, size);
}

TEST_F(SnapPtsTest, ARecordThatCannotBeMadeLeavesNoCacheAndIsTriedAgain)
{
    SnapPtsEntity e(ENT_HATCH, 0, {{0, 0, 0}, {1, 0, 0}});
    g_snapPtsAllocations = 0;
    g_snapPtsFailFrom = 1;
    SafeSetAllocator(SafeAllocator{snapPtsAllocate, snapPtsReallocate});
    // The entity must not be left pointing at a half-made record.
    EXPECT_EQ(SNAP_GetSCData(&e, 0), nullptr);
    EXPECT_EQ(e.m_snapData, nullptr);
    SafeSetAllocator(SafeAllocator{});
    // The same call succeeds once memory is back, so a failure is not remembered anywhere.
    EXPECT_EQ(shapeOf(SNAP_GetSCData(&e, 0)), "13:2");
}

TEST_F(SnapPtsTest, AGroupThatCannotGrowEmptiesTheCacheAndLaterAppendsStartAgain)
{
    SnapPtsEntity e(ENT_POINT, 0);
    SCObjectData* cache = SNAP_GetSCData(&e, 1);
    Pt3D p[16];
    for (int i = 0; i < 16; ++i) p[i] = Pt3D(i, 0, 0);
    long n = 2;
    // This group of 3 slots is stored before the allocator starts to fail, so there is something
    // to lose.
    SNAP_GetSCPoints(cache, SK_EndPoint, p, &n);
    g_snapPtsAllocations = 0;
    g_snapPtsFailFrom = 1;
    SafeSetAllocator(SafeAllocator{snapPtsAllocate, snapPtsReallocate});
    // More than the room behind the record holds: the slots need a block.
    n = 16;
    // Needs 17 more slots on top of the 3 in use.
    SNAP_GetSCPoints(cache, SK_Center, p, &n);
    // The end points stored earlier go too, but the record itself survives, and the cache pointer
    // stays usable for the append below.
    EXPECT_EQ(cache->slotCount, 0);
    EXPECT_EQ(cache->slots, nullptr);
    SafeSetAllocator(SafeAllocator{});
    n = 1;
    SNAP_GetSCPoints(cache, SK_Center, p, &n);
    // Only the new group is there; the lost one does not come back.
    EXPECT_EQ(shapeOf(cache), "8:1");
}

TEST_F(SnapPtsTest, ACacheOutgrowingTheRoomOfItsRecordKeepsEveryGroupInOrder)
{
    SnapPtsEntity e(ENT_POINT, 0);
    SCObjectData* cache = SNAP_GetSCData(&e, 1);
    ASSERT_NE(cache, nullptr);
    // The record must bring some room of its own, or the move from that room to a separate block
    // would not be tested.
    ASSERT_GT(cache->inlineCapacity, 3);
    std::vector<Pt3D> p;
    // Each point differs from the others, so a slot copied to the wrong place shows up as a wrong
    // position.
    for (int i = 0; i < 40; ++i) p.emplace_back(i, 2 * i, 0);
    // Groups of 1, 2 and 30 points: the first two fit behind the record, the
    // third moves them all to a block of their own; a later group grows it.
    const struct {
        short kind;
        long count;
    } groups[] = {{SK_Center, 1}, {SK_EndPoint, 2}, {SK_DefPoint, 30}, {SK_MidPoint, 3}};
    std::string expected;
    for (const auto& g : groups) {
        long n = g.count;
        SNAP_GetSCPoints(cache, g.kind, p.data(), &n);
        expected += (expected.empty() ? "" : " ") + std::to_string(g.kind) + ":" + std::to_string(g.count);
        // Checked after each append and not just at the end, so that a failure names the group
        // whose storage step lost or reordered something.
        EXPECT_EQ(shapeOf(cache), expected) << "after the group of " << g.count;
    }
    // A second pass through the lookup, which checks the coordinates as well. Each kind occurs
    // once here, so the first match is the only one.
    for (const auto& g : groups) {
        long n = 0;
        const Pt3D* found = SNAP_GetSCPoints(cache, g.kind, nullptr, &n);
        ASSERT_NE(found, nullptr) << "kind " << g.kind;
        ASSERT_EQ(n, g.count) << "kind " << g.kind;
        for (long i = 0; i < n; ++i) EXPECT_TRUE(near(found[i], p[static_cast<size_t>(i)])) << "kind " << g.kind;
    }
}

TEST_F(SnapPtsTest, ACentreMarkWithAShortDisplayOffersOnlyItsCentre)
{
    // The centre lines' ends are display points 9 to 12: a display of fewer
    // points must not be read past its end.
    SnapPtsEntity mark(ENT_DIMENSION, 82, {{0, 0, 0}});
    // Two display points are far too few to reach index 9, so the group of centre line ends must
    // be left out.
    mark.SetDisplay({{5, 5, 0}, {6, 5, 0}});
    SNAP_UpdateEntity(&mark);
    EXPECT_EQ(shapeOf(cacheOf(&mark)), "8:1");
    std::vector<Pt3D> full;
    // Thirteen points are the fewest that include index 12. The x of each equals its index, so the
    // positions below show exactly which display points were taken.
    for (int i = 0; i < 13; ++i) full.emplace_back(i, 0, 0);
    mark.SetDisplay(full);
    SNAP_UpdateEntity(&mark);
    const auto groups = groupsOf(cacheOf(&mark));
    EXPECT_EQ(shapeOf(cacheOf(&mark)), "8:1 2:4");
    EXPECT_TRUE(near(groups[1].points[0], Pt3D(9, 0, 0)));
    EXPECT_TRUE(near(groups[1].points[3], Pt3D(12, 0, 0)));
}

TEST_F(SnapPtsTest, RegenerationRebuildsAndTheDestructorFreesThroughTheHooks)
{
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    EXPECT_EQ(shapeOf(cacheOf(line)), "1:1 2:2");
    line->SetPts(1, Pt3D(20, 0, 0));
    // The rebuild moves the mid point from (5,0,0) to (10,0,0), as the line now ends at 20.
    line->Regen();
    EXPECT_TRUE(near(groupsOf(cacheOf(line))[0].points[0], Pt3D(10, 0, 0)));
    delete line; // the freeing hook runs; a leak or double free shows under the sanitizers
}

TEST_F(SnapPtsTest, PercentChangeReachesEveryFreeLiveEntityOfTheDocument)
{
    EntListClass list;
    EntListClass* saved = thelist;
    // SC_UpdatePercentChange takes no list and works on the current one, so the test's list has to
    // be made current first.
    thelist = &list;
    auto* a = new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    auto* deleted = new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    deleted->SetDeleted(1);
    list.Insert(a);
    list.Insert(deleted);
    // Both lines were made with a fraction of 0, so neither has a percent group until the update
    // runs.
    percent(0.5);
    SC_UpdatePercentChange();
    EXPECT_EQ(shapeOf(cacheOf(a)), "1:1 14:1 2:2");
    // The deleted line keeps the cache from its construction: it is skipped, not emptied.
    EXPECT_EQ(shapeOf(cacheOf(deleted)), "1:1 2:2");
    thelist = saved;
}

TEST_F(SnapPtsTest, AGroupRebuildsItsMembersFirst)
{
    SnapPtsEntity group(ENT_GROUP, 0, {{0, 0, 0}});
    auto* member = new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    member->SetOwnerKind(2);
    // The link is how the update of the group finds its member.
    LINK_AddPCLink(member, &group, LINK_GROUP, 0, 1);
    percent(0.5);
    SNAP_UpdateEntity(&group);
    // The member was built with a fraction of 0, so its percent point proves that updating the
    // group rebuilt it.
    EXPECT_EQ(shapeOf(cacheOf(member)), "1:1 14:1 2:2");
    EXPECT_EQ(cacheOf(&group), nullptr) << "its own points hidden: no cache of its own";
    // The links go first, so that neither the deleted member nor the group leaving scope is still
    // referred to by the other.
    LINK_RemoveLinks(&group, 0, 0);
    delete member;
}

} // namespace

namespace {

// An area light whose first face holds three corners and two normals.
struct SnapPtsAreaLight : SnapPtsEntity {
    SnapPtsAreaLight() : SnapPtsEntity(ENT_LIGHT, 6, {{0, 0, 0}, {0, 0, 1}})
    {
        faces.Init(0, 3, 2, 0);
        const DPt3D v[3] = {DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(0, 1, 0)};
        for (const DPt3D& p : v) faces.AddVertex(0, &p);
        const DPt3D n(0, 0, 1);
        faces.AddNormal(0, &n);
        // Two normals for three corners leave the last corner without one, which is the case the
        // test checks at its end.
        faces.AddNormal(0, &n);
    }
    FaceListClass* GetFaceList() override { return &faces; }
    FaceListClass faces;
};

// The snap code reaches text corners, drawing view edges, display curves, solids and meshes
// through replaceable function slots. The test fills them with fixed answers and checks what the
// caches make of these.
TEST_F(SnapPtsTest, KindsAboveTheCurvesAnswerThroughTheirSlots)
{
    SnapPointsHooks& h = SNAPPTS_Hooks();
    h.drawingViewEdgeType = [](EntData*, Pt3D* centre, double*, double*, Pt3D*) -> short {
        *centre = Pt3D(7, 7, 0);
        return 10;
    };
    h.textCorners = [](EntData*, Pt3D* c) -> short {
        // The fifth corner repeats the first and closes the 4 by 2 box, so the fourth side can be
        // taken from corners 3 and 4.
        const Pt3D k[5] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}, {0, 0, 0}};
        std::copy(k, k + 5, c);
        return 1;
    };
    // Static, so that the lambda below can use it without a capture.
    static LineClass* edge = nullptr;
    h.displayCurves = [](EntData*, std::vector<EntData*>* out) { out->push_back(edge); };
    ENT_Hooks().isPrimitiveSolid = [](EntData*) { return true; };
    ENT_Hooks().meshVertex = [](EntData*, long i, Pt3D* p) {
        *p = Pt3D(i, 0, 0);
        // Goes on answering past the capacity, so that the limit and not the end of the mesh stops
        // the collection.
        return i < 5000;
    };

    auto* segments = new LineClass();
    segments->m_flags.SetSubType(LINE_SUBKIND_SEGMENTS);
    const Pt3D pts[2] = {{0, 0, 0}, {4, 0, 0}};
    segments->AssignPts(pts, 2);
    SNAP_UpdateEntity(segments);
    EXPECT_EQ(shapeOf(cacheOf(segments)), "8:1 2:2") << "a circular model edge of a drawing view";
    delete segments;

    SnapPtsEntity text(ENT_TEXT, 0, {{0, 0, 0}});
    SNAP_UpdateEntity(&text);
    EXPECT_EQ(shapeOf(cacheOf(&text)), "1:4 2:4");
    // The fourth side runs from (0,2,0) to the closing corner (0,0,0), so its mid point is
    // (0,1,0).
    EXPECT_TRUE(near(groupsOf(cacheOf(&text))[0].points[3], Pt3D(0, 1, 0)));

    edge = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // The constructor has already built a cache for the edge. It is removed so that finding one
    // later proves that the update of the solid rebuilt its display curves.
    SC_FreeSCData(cacheOf(edge));
    edge->m_snapData = nullptr;
    SnapPtsEntity solid(ENT_SOLID, 0, {{0, 0, 0}, {1, 1, 1}});
    SNAP_UpdateEntity(&solid);
    EXPECT_EQ(shapeOf(cacheOf(&solid)), "13:2");
    EXPECT_EQ(shapeOf(cacheOf(edge)), "1:1 2:2") << "its display curves first";
    delete edge;

    SnapPtsEntity mesh(ENT_MESH, 0);
    SNAP_UpdateEntity(&mesh);
    EXPECT_EQ(shapeOf(cacheOf(&mesh)), "13:3999");

    SnapPtsAreaLight light;
    SNAP_UpdateEntity(&light);
    const auto groups = groupsOf(cacheOf(&light));
    EXPECT_EQ(shapeOf(cacheOf(&light)), "13:3 2:3");
    // The tip is the corner plus its normal: (1,0,0) + (0,0,1).
    EXPECT_TRUE(near(groups[1].points[1], Pt3D(1, 0, 1)));
    EXPECT_TRUE(near(groups[1].points[2], Pt3D(0, 1, 0))) << "a corner without a normal is its own tip";
}

} // namespace

namespace {

// A spline whose points along its length cannot be found.
struct SnapPtsFailingCurve : CurveClass {
    SnapPtsFailingCurve()
    {
        m_flags.type = ENT_SPLINE;
        const Pt3D pts[2] = {{0, 0, 0}, {10, 0, 0}};
        AssignPts(pts, 2);
    }
    // Reports a length well above the limit for short curves, so that the search for percent
    // points does start.
    double GetCurveLength(double, double) override { return 10.0; }
    // Returns 0 for failure and leaves the output arguments unwritten, counting the attempts.
    short CalcPointAtLength(double, Pt3D*, Pt3D*, double*) override
    {
        ++calls;
        return 0;
    }
    long calls = 0;
};

// A fraction of 1e-9 asks for nearly a billion points. As none is ever found, a limit on stored
// points alone would not end the loop; the attempts themselves have to be limited.
TEST_F(SnapPtsTest, PercentPointsThatCannotBeFoundStopAfterTheScratchCapacity)
{
    SnapPtsFailingCurve curve;
    SCObjectData* cache = SNAP_GetSCData(&curve, 1);
    AddOnPercent(cache, &curve, 1e-9);
    // The percent group is still appended, with a count of 0.
    EXPECT_EQ(shapeOf(cache), "14:0");
    EXPECT_EQ(curve.calls, SNAP_ScratchCapacity);
}

} // namespace
