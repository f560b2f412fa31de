// Chain selection, the table's expansions, the preselection questions and
// the end markers, on real curve entities.
#include "input/select_tools.h"

#include <functional>
#include <string>
#include <vector>

#include "base/qoz_list.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"
#include "seltool_fixture.h"

using seltool_testing::SelToolTest;

namespace {

// Document y runs up and window y runs down over 1,000 pixels here, so a document point (x, y) is
// looked for at the pixel (x, 1000 - y): a line end at (100, 100) is expected at (100, 900).
class SelToolMarkers : public SelToolTest {
protected:
    // Where the markers of `e` went: the window points whose pixel is black,
    // and whether every black pixel belongs to one of those squares.
    void expectMarkersAt(EntData* e, const std::vector<std::pair<int, int>>& at)
    {
        // The size of a marker is measured rather than written down: one is drawn alone at (500,
        // 500), its black pixels are counted, and it is erased again. The count must be above 0,
        // or the product further down would be 0 for every case and accept an empty picture.
        DoOnePoint(Pt3D(500, 500, 0), 1);
        const long perMarker = blackPixels();
        ASSERT_GT(perMarker, 0);
        DoOnePoint(Pt3D(500, 500, 0), 0);
        ASSERT_EQ(blackPixels(), 0);

        // Each listed pixel must be black, and the total must be exactly one marker's worth per
        // listed point. A stray marker raises the total and a missing one lowers it. Two
        // overlapping markers would also lower it, so the points of one case have to lie further
        // apart than a marker is wide. An empty list asks for a picture with nothing in it.
        ENTSEL_DrawEnds(e, 1);
        for (const auto& [x, y] : at) EXPECT_EQ(port->pixel(x, y), 0u) << "no marker at " << x << "," << y;
        EXPECT_EQ(blackPixels(), perMarker * static_cast<long>(at.size()));
        // Erasing has to leave a blank picture, because the callers run many cases in one test and
        // the next case counts black pixels from zero.
        ENTSEL_DrawEnds(e, 0);
        EXPECT_EQ(blackPixels(), 0) << "erasing leaves marks";
    }
};

} // namespace

// Each row makes one curve with known geometry, and the marked pixels are worked out by hand from
// it. The last two rows pin the window check: an end at x = -50 is outside, and an end at x = 0,
// exactly on the border, is not marked either.
TEST_F(SelToolMarkers, EndMarkersSitAtTheTabledPointsOfEachKind)
{
    // The object is made by a function, so it comes into being when its own row runs and not while
    // the table is being set up.
    struct Case {
        const char* what;
        std::function<EntData*()> make;
        std::vector<std::pair<int, int>> at;
    };
    // As a line of three points, this is expected to be marked at its first point (100, 100) and
    // its next-to-last (200, 100). The last point (300, 300) must stay unmarked; a marker there
    // would blacken (300, 700) and spoil the total.
    Pt3D polyline[3] = {Pt3D(100, 100, 0), Pt3D(200, 100, 0), Pt3D(300, 300, 0)};
    Pt3D single(400, 300, 0);
    const Case cases[] = {
        {"a line: its two ends", [&] { return line(Pt3D(100, 100, 0), Pt3D(300, 100, 0)); }, {{100, 900}, {300, 900}}},
        {"a line of three points: the first and the next-to-last",
         [&] { return add(new LineClass(polyline, 3)); }, {{100, 900}, {200, 900}}},
        {"a full circle: the centre and the first point on it",
         [&] { return add(new CircleClass(Pt3D(500, 500, 0), 100.0)); }, {{500, 500}, {600, 500}}},
        {"an arc: its first and last display points",
         [&] {
             // Centre (500, 500), radius 100, from 0 to 90 degrees: the arc starts at (600, 500)
             // and ends at (500, 600), which the window shows at (500, 400). Unlike the full
             // circle, its centre is not marked.
             return add(new CircleClass(Pt3D(500, 500, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 100.0, 0.0, 90.0));
         },
         {{600, 500}, {500, 400}}},
        {"a full ellipse: the centre and the first point on it",
         [&] {
             // The first axis is (200, 0, 0) from the centre (500, 500), so the first point at 0
             // degrees is (700, 500). The ratio 0.5 shortens the other axis and does not move that
             // point.
             return add(new EllipseClass(Pt3D(500, 500, 0), Pt3D(200, 0, 0), Pt3D(0, 0, 1), 0.5, 0.0, 360.0, 0));
         },
         {{500, 500}, {700, 500}}},
        {"a point: its one point", [&] { return add(new PointClass(single)); }, {{400, 700}}},
        {"a line leaving the window: only the end inside is marked",
         [&] { return line(Pt3D(-50, 500, 0), Pt3D(200, 500, 0)); }, {{200, 500}}},
        {"a line on the window's border: not marked", [&] { return line(Pt3D(0, 500, 0), Pt3D(200, 500, 0)); },
         {{200, 500}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectMarkersAt(c.make(), c.at);
    }
}

// These rows give bare test entities a type, a sub-kind and points, so that the choice of marked
// points depends on those alone. Several rows carry both defining and display points on purpose,
// to show which of the two wins: the symbol and the clipping plane take the defining point
// although display points are there.
TEST_F(SelToolMarkers, ObjectsWithoutCurvesOfTheirOwnAreMarkedByTheirTabledPoints)
{
    // Objects given by their type, defining points and display points.
    struct Case {
        const char* what;
        EntType type;
        unsigned char subType;
        std::vector<Pt3D> defs;
        std::vector<Pt3D> display;
        std::vector<std::pair<int, int>> at;
    };
    // In window pixels these are p1 (100, 900), p2 (200, 900), p3 (300, 700) and p4 (400, 700);
    // the expected lists below use those values.
    const Pt3D p1(100, 100, 0), p2(200, 100, 0), p3(300, 300, 0), p4(400, 300, 0);
    // A plane surface's packed polylines: one polyline of three points,
    // then a second one that is not marked.
    const std::vector<Pt3D> packed = {Pt3D(2, 0, 0), Pt3D(3, 0, 0), p1, p2, p3, Pt3D(1, 0, 0), p4};
    // In the packed layout the x of the first point is the number of polylines, and each polyline
    // is preceded by a point whose x is its own point count. In `packed` that reads 2 polylines,
    // then 3 points p1 to p3, then 1 point p4, so the marks go to p1 and p3. The row with a count
    // of 9 and a single point behind it must be refused before anything past the array is read.
    const Case cases[] = {
        {"a text: its first defining point", ENT_TEXT, 0, {p1, p2}, {}, {{100, 900}}},
        {"a symbol: its first defining point", ENT_SYMBOL, 0, {p3, p4}, {p1, p2}, {{300, 700}}},
        {"a polygon: first and last defining points", ENT_POLYGON, 0, {p1, p2, p3}, {}, {{100, 900}, {300, 700}}},
        {"a polygon of sub-kind 5: first and next-to-last", ENT_POLYGON, 5, {p1, p2, p3}, {}, {{100, 900}, {200, 900}}},
        {"a clipping plane: its first defining point", ENT_SURFACE, 10, {p2, p3}, packed, {{200, 900}}},
        {"a plane surface: its first packed polyline's ends", ENT_SURFACE, 0, {}, packed, {{100, 900}, {300, 700}}},
        {"a packed count past the array: nothing", ENT_SURFACE, 0, {}, {Pt3D(1, 0, 0), Pt3D(9, 0, 0), p1}, {}},
        {"an object with display points: their ends", ENT_CONSTRUCTION_PLANE, 0, {p4}, {p1, p2, p3}, {{100, 900}, {300, 700}}},
        {"an object with defining points only: their ends", ENT_CONSTRUCTION_PLANE, 0, {p2, p4}, {}, {{200, 900}, {400, 700}}},
        {"ends that coincide: one marker", ENT_CONSTRUCTION_PLANE, 0, {p2, p2}, {}, {{200, 900}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* e = add(new entity_testing::TestEntity(c.type, c.subType));
        // An empty list is not assigned at all, so the entity then has no points of that sort,
        // which is the state the rows with only one sort of points need.
        if (!c.defs.empty()) e->AssignPts(c.defs.data(), static_cast<long>(c.defs.size()));
        if (!c.display.empty()) e->AssignDPts(c.display.data(), 5, static_cast<long>(c.display.size()));
        expectMarkersAt(e, c.at);
    }
}

TEST_F(SelToolMarkers, SolidsAreMarkedAtTheDefiningPointsOfTheirSnapCache)
{
    // The cache is freed with the solid, as the program's hooks do it.
    SNAPPTS_InstallHooks();
    // Both end points and defining points are put into the cache, at different places. If the end
    // points were used, (100, 900) and (200, 900) would turn black; the expected three pixels come
    // from the defining points alone.
    auto* solid = add(new entity_testing::TestEntity(ENT_SOLID));
    SCObjectData* cache = SNAP_GetSCData(solid, 1);
    ASSERT_NE(cache, nullptr);
    Pt3D ends[2] = {Pt3D(100, 100, 0), Pt3D(200, 100, 0)};
    Pt3D defs[3] = {Pt3D(300, 300, 0), Pt3D(400, 300, 0), Pt3D(500, 300, 0)};
    long two = 2, three = 3;
    SNAP_GetSCPoints(cache, SK_EndPoint, ends, &two);
    SNAP_GetSCPoints(cache, SK_DefPoint, defs, &three);
    expectMarkersAt(solid, {{300, 700}, {400, 700}, {500, 700}});
}

TEST_F(SelToolMarkers, APictureShowsItsSecondCornerOnlyInItsFramedMode)
{
    // The same picture is drawn twice. At first the display mode hook is as the fixture left it
    // and only the corner (100, 100) shows; once the hook answers 1, the opposite corner (300,
    // 300) must appear as well.
    auto* picture = add(new entity_testing::TestEntity(ENT_PICTURE));
    Pt3D corners[2] = {Pt3D(100, 100, 0), Pt3D(300, 300, 0)};
    picture->AssignPts(corners, 2);
    expectMarkersAt(picture, {{100, 900}});
    ENTSEL_ToolHooks().pictureDisplayMode = [](EntData*) -> short { return 1; };
    expectMarkersAt(picture, {{100, 900}, {300, 700}});
}

TEST_F(SelToolMarkers, ACurveDueForRegenerationShowsNoMarkers)
{
    // This is the line that the table of kinds expects at (100, 900) and (300, 900). Only the
    // regenDue flag differs, so the blank picture can be put down to the flag.
    LineClass* l = line(Pt3D(100, 100, 0), Pt3D(300, 100, 0));
    l->m_flags.regenDue = 1;
    ENTSEL_DrawEnds(l, 1);
    EXPECT_EQ(blackPixels(), 0);
}

TEST_F(SelToolMarkers, InvertingTwiceRestoresThePicture)
{
    // Drawing in one of these four modes inverts pixels, so a second call with the same mode takes
    // the marks away without any erase call. Each mode therefore starts from the blank picture the
    // previous one left.
    LineClass* l = line(Pt3D(100, 100, 0), Pt3D(300, 100, 0));
    for (short mode : {2, -2, 10, -10}) {
        SCOPED_TRACE(mode);
        ENTSEL_DrawEnds(l, mode);
        EXPECT_GT(blackPixels(), 0);
        ENTSEL_DrawEnds(l, mode);
        EXPECT_EQ(blackPixels(), 0);
    }
    // Modes outside the known ones must leave the picture untouched. They run on the blank picture
    // left above, so a single black pixel is a failure.
    for (short mode : {3, 5, -1}) {
        ENTSEL_DrawEnds(l, mode);
        EXPECT_EQ(blackPixels(), 0) << "mode " << mode << " draws nothing";
    }
}

TEST_F(SelToolMarkers, InstallingPutsTheMarkersBehindTheEntitiesSlot)
{
    // The slot is emptied first, so that the pointer found afterwards can only have been put there
    // by ENTSEL_InstallToolHooks and not by an earlier set-up.
    ENT_Hooks().drawEnds = nullptr;
    ENTSEL_InstallToolHooks();
    EXPECT_EQ(ENT_Hooks().drawEnds, &ENTSEL_DrawEnds);
}

// ---- Preselection ----

namespace {

class SelToolPreselected : public SelToolTest {};

} // namespace

// One selected object that does not qualify spoils the whole answer, wherever it stands in the
// document, while an unselected one has no say. The curve and the point are tried in both orders
// so that an answer taken from the last object looked at would be caught.
TEST_F(SelToolPreselected, CurvesArePreselectedOnlyWhenEverySelectedObjectQualifies)
{
    // One row per document: the kinds in document order, which are
    // selected, the text switch, and the answer.
    enum Kind { Curve, Point, Text };
    struct Case {
        const char* what;
        std::vector<Kind> kinds;
        std::vector<bool> selected;
        short allowText;
        bool answer;
    };
    const Case cases[] = {
        {"two curves", {Curve, Curve}, {true, true}, 0, true},
        {"curves and an unselected point", {Curve, Point, Curve}, {true, false, true}, 0, true},
        {"a curve, then a point", {Curve, Point}, {true, true}, 0, false},
        {"a point, then a curve (the last one made is a curve)", {Point, Curve}, {true, true}, 0, false},
        {"nothing selected", {Curve, Curve}, {false, false}, 0, false},
        {"a text without the switch", {Curve, Text}, {true, true}, 0, false},
        {"a text with the switch", {Text, Curve}, {true, true}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a document of its own; a selected object left from the row before would
        // take part in the answer.
        thelist->FreeList(1);
        std::vector<EntData*> made;
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            const double y = 100.0 * static_cast<double>(i + 1);
            Pt3D p(100, y, 0);
            EntData* e = c.kinds[i] == Curve  ? static_cast<EntData*>(line(Pt3D(0, y, 0), Pt3D(50, y, 0)))
                         : c.kinds[i] == Point ? static_cast<EntData*>(add(new PointClass(p)))
                                               : add(new entity_testing::TestEntity(ENT_TEXT));
            // The selection is made through the flag alone and the table is never filled, so these
            // answers have to come from a walk over the document's objects.
            e->m_flags.selected = c.selected[i] ? 1 : 0;
            made.push_back(e);
        }
        qozList list;
        EXPECT_EQ(ENTSEL_CurvesArePreselected(c.allowText, &list), c.answer);
        // The list is optional: passing null must give the same answer without handing the objects
        // over.
        EXPECT_EQ(ENTSEL_CurvesArePreselected(c.allowText, nullptr), c.answer);
        // With curve, point, curve and the point unselected, 2 objects are expected in the list.
        // With a selected curve followed by a selected point, 0 are expected: the curve met first
        // must not be left behind in the list once the answer turns out to be no.
        long expected = 0;
        if (c.answer)
            for (size_t i = 0; i < made.size(); ++i) expected += c.selected[i] ? 1 : 0;
        EXPECT_EQ(list.Count(), expected) << "the list holds the selection only when it is taken";
    }
}

// ---- Chain selection ----

namespace {

class SelToolChain : public SelToolTest {};

// A line that counts how often a walk asks whether it is shown.
class SelToolCountingLine : public LineClass {
public:
    // The counter belongs to the test and is shared by the lines of the chain, so it adds up the
    // questions asked of all of them.
    SelToolCountingLine(const Pt3D& a, const Pt3D& b, long* asked) : LineClass(a, b), m_asked(asked) {}
    // The method is const, yet it can count, because the number lies behind a pointer. The answer
    // is still the one of LineClass, so these lines chain as plain lines do.
    bool CheckFlags() const override
    {
        ++*m_asked;
        return LineClass::CheckFlags();
    }

private:
    long* m_asked;
};

} // namespace

TEST_F(SelToolChain, EndsCloserThanTheToleranceChain)
{
    // The selected line ends (or starts) at the origin; the other starts or
    // ends `gap` away from it.
    struct Case {
        const char* what;
        double gap;
        bool reversed;
        bool atStart;
        bool chains;
    };
    // The comparison is strict: a gap of exactly 1e-6 does not chain, 0.9e-6 does. Direction does
    // not matter, so end to end and start to start are held to the same limit as end to start.
    const Case cases[] = {
        {"touching", 0.0, false, false, true},
        {"0.9e-6 apart", 0.9e-6, false, false, true},
        {"1e-6 apart", 1e-6, false, false, false},
        {"1.1e-6 apart", 1.1e-6, false, false, false},
        {"0.9e-6 apart, end to end", 0.9e-6, true, false, true},
        {"1e-6 apart, end to end", 1e-6, true, false, false},
        {"0.9e-6 apart, at the start", 0.9e-6, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The selection is dropped while its objects still exist, and the document is emptied
        // after that.
        gSelect->DeSelect(0);
        thelist->FreeList(1);
        // Measured from the origin, the gap is the double given.
        LineClass* a = c.atStart ? line(Pt3D(0, 0, 0), Pt3D(-1, 0, 0)) : line(Pt3D(-1, 0, 0), Pt3D(0, 0, 0));
        // The second line runs between (gap, 0, 0) and (1, 0, 0). Reversed, it ends near the
        // origin instead of starting there, which lets the same two points serve both kinds of
        // row.
        const Pt3D near(c.gap, 0, 0), far(1, 0, 0);
        LineClass* b = c.reversed ? line(far, near) : line(near, far);
        select(a);
        // The answer is 1 whether or not a curve was added, so what happened has to be read from
        // the table and the flags.
        EXPECT_EQ(gSelect->ChainSelect(), 1);
        EXPECT_EQ(tabled(), c.chains ? (std::vector<EntData*>{a, b}) : (std::vector<EntData*>{a}));
        EXPECT_EQ(b->m_flags.selected, c.chains ? 1 : 0);
    }
}

TEST_F(SelToolChain, FromTheMiddleCurveOnlyTheNeighbourMadeFirstAndTheCurvesBeyondItAreAdded)
{
    // The order in which the lines are made decides the result. Both `left` and `right` touch
    // `middle`, but `left` was made first and is the one taken. The chain then goes on from
    // `left`, whose free end at x = 0 leads to `beyondLeft`. Nothing goes back to the other end of
    // `middle`, so the two lines on the right stay out.
    LineClass* middle = line(Pt3D(1, 0, 0), Pt3D(2, 0, 0));
    LineClass* left = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* right = line(Pt3D(2, 0, 0), Pt3D(3, 0, 0));
    LineClass* beyondLeft = line(Pt3D(-1, 0, 0), Pt3D(0, 0, 0));
    LineClass* beyondRight = line(Pt3D(3, 0, 0), Pt3D(4, 0, 0));
    select(middle);
    gSelect->ChainSelect();
    EXPECT_EQ(tabled(), (std::vector<EntData*>{middle, left, beyondLeft}));
    EXPECT_EQ(right->m_flags.selected, 0);
    EXPECT_EQ(beyondRight->m_flags.selected, 0);
}

TEST_F(SelToolChain, LockedAndFilteredCurvesDoNotContinueAChain)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* locked = line(Pt3D(1, 0, 0), Pt3D(2, 0, 0));
    locked->m_flags.locked = 1;
    // With centre (1, 1) and radius 1, the arc starts at 270 degrees in (1, 0), where `a` ends,
    // and runs to (2, 1). It therefore competes with the locked line for the same joint.
    CircleClass* arc = add(new CircleClass(Pt3D(1, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.0, 270.0, 360.0));
    select(a);
    // With circles masked out, neither candidate at the joint may be taken. When the mask is put
    // back, a second call picks up the arc from the unchanged table, while the locked line is
    // still passed over.
    LastSelect.typeMask[ENT_CIRCLE] = 0;
    gSelect->ChainSelect();
    EXPECT_EQ(tabled(), (std::vector<EntData*>{a}));
    LastSelect.typeMask[ENT_CIRCLE] = 1;
    gSelect->ChainSelect();
    EXPECT_EQ(tabled(), (std::vector<EntData*>{a, arc}));
}

TEST_F(SelToolChain, ChainingLooksAtEachCurveOnceNotOncePerRecord)
{
    // A chain of n segments made from its far end back, so that each
    // record finds its successor only at the end of the document: a walk of
    // the document per record asks every curve n times.
    constexpr long n = 300;
    long asked = 0;
    std::vector<EntData*> made;
    // The segment from 299 to 300 is made first and the one from 0 to 1 last, so the selected
    // start of the chain is the last object of the document.
    for (long i = n - 1; i >= 0; --i)
        made.push_back(add(new SelToolCountingLine(Pt3D(i, 0, 0), Pt3D(i + 1, 0, 0), &asked)));
    select(made.back());
    // Making and selecting the lines may have asked them already, so the count starts again just
    // before the call to be measured.
    asked = 0;
    gSelect->ChainSelect();
    EXPECT_EQ(gSelect->Count(), n);
    // The limit is 600 questions for 300 lines. A full walk for each record would ask about 300 *
    // 300 = 90,000.
    EXPECT_LE(asked, 2 * n) << "the document is walked once, not once per record";
}

// ---- Expansions ----

namespace {

class SelToolExpand : public SelToolTest {
protected:
    // Appends a record of `e` with the part ids and kind given.
    void addRecord(EntData* e, std::vector<long> ids, unsigned char kind)
    {
        SelectInfoStruct rec;
        SelectClass::InitDefaultInfo(&rec);
        rec.ent = e;
        rec.kind = kind;
        // The record borrows the vector's storage, which ends with this call. The tests read the
        // ids back from the table later, through idsOf.
        rec.partIds = ids.data();
        rec.partCapacity = static_cast<long>(ids.size());
        rec.partCount = static_cast<long>(ids.size());
        // The record's array of points has a fixed size while the list of ids can be far longer,
        // as the 1,500 ids of the growth test are, so the loop stops at whichever ends first.
        for (size_t i = 0; i < ids.size() && i < SelectInfoStruct::kPointCount; ++i)
            rec.points[i] = Pt3D(static_cast<double>(ids[i]), 0, 0);
        // The last argument allows duplicates, so a record goes in whatever the table holds
        // already.
        gSelect->entsel_AddSelect(0, &rec, 1, 1);
    }
    std::vector<long> idsOf(long r)
    {
        const SelectInfoStruct& rec = gSelect->Record(r);
        return std::vector<long>(rec.partIds, rec.partIds + rec.partCount);
    }
};

// The display-curve lists of the test's solid or surface.
qozList* gCurveLists[2] = {nullptr, nullptr};

} // namespace

TEST_F(SelToolExpand, EveryPartIdAfterTheFirstGetsARecordOfItsOwn)
{
    LineClass* l = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* plain = line(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    // One record with three ids and one without any: the result is 2 + (3 - 1) = 4 records. The
    // new ones go behind `plain`, in the order of their ids, and take over the object and the kind
    // of the record they come from.
    addRecord(l, {3, 5, 7}, PICK_KIND_DEF_POINTS);
    addRecord(plain, {}, PICK_KIND_OBJECT);
    EXPECT_EQ(ENTSEL_ExpandPIdSelects(), 1);
    ASSERT_EQ(gSelect->Count(), 4);
    EXPECT_EQ(idsOf(0), (std::vector<long>{3, 5, 7})) << "the first record keeps all its ids";
    EXPECT_EQ(gSelect->Record(1).ent, plain);
    for (long r : {2L, 3L}) {
        EXPECT_EQ(gSelect->Record(r).ent, l);
        EXPECT_EQ(gSelect->Record(r).kind, PICK_KIND_DEF_POINTS);
    }
    EXPECT_EQ(idsOf(2), (std::vector<long>{5}));
    EXPECT_EQ(idsOf(3), (std::vector<long>{7}));
    EXPECT_EQ(l->m_flags.selected, 1) << "flags stay as they were";
}

TEST_F(SelToolExpand, PickedEdgesOfSolidsAndSurfacesBecomeTheirDisplayCurves)
{
    // Each owner draws its edges with two lists; edge 20 is in both.
    struct Case {
        const char* what;
        EntType type;
        unsigned char kind;
        short family;
        bool expands;
    };
    const Case cases[] = {
        {"solid edges", ENT_SOLID, PICK_KIND_EDGE, ENT_SOLID, true},
        {"surface edges", ENT_FREEFORM_SURFACE, PICK_KIND_EDGE, ENT_FREEFORM_SURFACE, true},
        {"surface segments", ENT_FREEFORM_SURFACE, PICK_KIND_SEGMENT, ENT_FREEFORM_SURFACE, true},
        {"solid faces", ENT_SOLID, PICK_KIND_FACE, ENT_SOLID, false},
        {"solid edges asked as surfaces", ENT_SOLID, PICK_KIND_EDGE, ENT_FREEFORM_SURFACE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table is cut to nothing before the objects its records point to are freed by the
        // next line.
        gSelect->SetCount(0);
        thelist->FreeList(1);
        auto* owner = add(new entity_testing::TestEntity(c.type));
        LineClass* e10 = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        LineClass* e20a = line(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
        LineClass* e20b = line(Pt3D(1, 1, 0), Pt3D(0, 1, 0));
        e10->SetEdgeId(10);
        e20a->SetEdgeId(20);
        e20b->SetEdgeId(20);
        qozList first, second;
        LINK_ListAdd(first, e10);
        LINK_ListAdd(first, e20a);
        LINK_ListAdd(second, e20b);
        gCurveLists[0] = &first;
        gCurveLists[1] = &second;
        // The lambda captures nothing and so reaches the two lists of this turn through the
        // globals. The second argument picks the list.
        ENTSEL_ToolHooks().displayCurves = [](EntData*, short which) { return gCurveLists[which]; };
        addRecord(owner, {20, 10}, c.kind);
        EXPECT_EQ(ENTSel_ExpandEdgeSelects(0, c.family), 1);
        // A record of another kind or another family is left as it is, and the call still answers
        // 1, so the table has to be looked at to see that nothing was expanded.
        if (!c.expands) {
            EXPECT_EQ(tabled(), (std::vector<EntData*>{owner}));
            continue;
        }
        // Edge 20 (index 0) replaces the record from the first list, then
        // again from the second; edge 10 (index 1) is appended.
        EXPECT_EQ(tabled(), (std::vector<EntData*>{e20b, e10}));
        for (long r = 0; r < gSelect->Count(); ++r) {
            EXPECT_EQ(gSelect->Record(r).kind, PICK_KIND_SEGMENT);
            EXPECT_EQ(gSelect->Record(r).partIds[0], 0);
        }
        EXPECT_EQ(e10->m_flags.selected, 0) << "a display curve is not flagged selected";
    }
    // The lists were locals of the loop and are gone by now; the globals must not go on pointing
    // at them.
    gCurveLists[0] = gCurveLists[1] = nullptr;
}

TEST_F(SelToolExpand, AnEdgeWithoutADisplayCurveLeavesTheTableAlone)
{
    LineClass* e10 = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    e10->SetEdgeId(10);
    qozList curves;
    LINK_ListAdd(curves, e10);
    auto* solid = add(new entity_testing::TestEntity(ENT_SOLID));
    // No curve carries edge id 99. Whether asked to append (1) or to replace (0), the call then
    // answers 0 and the solid's record survives. With id 10 the append succeeds and puts the curve
    // behind the solid.
    addRecord(solid, {99}, PICK_KIND_EDGE);
    EXPECT_EQ(ExpandCurveList(&curves, 1, 0, 99), 0);
    EXPECT_EQ(ExpandCurveList(&curves, 0, 0, 99), 0);
    EXPECT_EQ(tabled(), (std::vector<EntData*>{solid}));
    EXPECT_EQ(ExpandCurveList(&curves, 1, 0, 10), 1);
    EXPECT_EQ(tabled(), (std::vector<EntData*>{solid, e10}));
    EXPECT_EQ(gSelect->Record(1).partCount, 0);
}

TEST_F(SelToolExpand, AGroupBecomesItsMemberCurves)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    Pt3D at(5, 5, 0);
    PointClass* p = add(new PointClass(at));
    CircleClass* c = add(new CircleClass(Pt3D(3, 3, 0), 1.0));
    qozList members;
    for (EntData* e : {static_cast<EntData*>(a), static_cast<EntData*>(p), static_cast<EntData*>(c)})
        LINK_ListAdd(members, e);
    GroupClass* group = add(GROUP_CreateFromList(members));
    ASSERT_NE(group, nullptr);
    LineClass* other = line(Pt3D(0, 9, 0), Pt3D(1, 9, 0));
    addRecord(group, {}, PICK_KIND_OBJECT);
    addRecord(other, {}, PICK_KIND_OBJECT);
    ENTSel_ExpandEdgeSelects(0, ENT_SOLID);
    EXPECT_EQ(tabled(), (std::vector<EntData*>{group, other})) << "groups only when asked";
    // The first member curve takes the group's place at index 0, and the remaining one goes to the
    // end, behind `other`. The point is not a curve and is dropped, so a, point, c become a and c.
    EXPECT_EQ(ENTSel_ExpandEdgeSelects(0, ENT_GROUP), 1);
    EXPECT_EQ(tabled(), (std::vector<EntData*>{a, other, c}));
    EXPECT_EQ(gSelect->Record(0).kind, PICK_KIND_SEGMENT);
    EXPECT_EQ(gSelect->Record(2).kind, PICK_KIND_SEGMENT);
}

TEST_F(SelToolPreselected, WithNothingSelectedToolsHandBackToTheSelectionTool)
{
    // The hook's lambda captures nothing, so the counter has to be static; it is set to 0
    // separately because a static keeps its value if the test is run again in the same process.
    static int handedBack = 0;
    handedBack = 0;
    ENTSEL_ToolHooks().setArrowTool = [] { ++handedBack; };
    // The note cannot come up while a repaint runs, so the test needs no
    // one to close it; the answer and the hand-back do not depend on it.
    globals->isRepainting = 1;
    LineClass* l = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_FALSE(ENTSel_PreSelectsExist("Select the curves first."));
    EXPECT_EQ(handedBack, 1);
    // With something selected the answer is yes and the tool stays: the hand-back count must
    // remain at 1.
    select(l);
    EXPECT_TRUE(ENTSel_PreSelectsExist("Select the curves first."));
    EXPECT_EQ(handedBack, 1);
    globals->isRepainting = 0;
}

TEST_F(SelToolExpand, ExpandingPastTheTablesRoomGrowsItAndLosesNoRecord)
{
    // 1,500 part ids on one record give 1,499 records more than the 1,000
    // the table holds at start: none may overwrite another.
    LineClass* l = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    std::vector<long> ids;
    for (long i = 0; i < 1500; ++i) ids.push_back(i);
    addRecord(l, ids, PICK_KIND_DEF_POINTS);
    EXPECT_EQ(ENTSEL_ExpandPIdSelects(), 1);
    ASSERT_EQ(gSelect->Count(), 1500);
    EXPECT_GE(gSelect->Capacity(), 1500);
    // The ids equal their indices, so record r must hold just the id r. Record 0 is left out
    // because it keeps all 1,500 ids. The loop stops at the first wrong record to avoid hundreds
    // of equal messages.
    for (long r = 1; r < 1500; ++r)
        if (idsOf(r) != std::vector<long>{r}) {
            ADD_FAILURE() << "record " << r << " lost its part id";
            break;
        }
}
