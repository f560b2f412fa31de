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
#include "seltool_fixture.h"

using seltool_testing::SelToolTest;

namespace {

class SelToolMarkers : public SelToolTest {
protected:
    // Where the markers of `e` went: the window points whose pixel is black,
    // and whether every black pixel belongs to one of those squares.
    void expectMarkersAt(EntData* e, const std::vector<std::pair<int, int>>& at)
    {
        DoOnePoint(Pt3D(500, 500, 0), 1);
        const long perMarker = blackPixels();
        ASSERT_GT(perMarker, 0);
        DoOnePoint(Pt3D(500, 500, 0), 0);
        ASSERT_EQ(blackPixels(), 0);

        ENTSEL_DrawEnds(e, 1);
        for (const auto& [x, y] : at) EXPECT_EQ(port->pixel(x, y), 0u) << "no marker at " << x << "," << y;
        EXPECT_EQ(blackPixels(), perMarker * static_cast<long>(at.size()));
        ENTSEL_DrawEnds(e, 0);
        EXPECT_EQ(blackPixels(), 0) << "erasing leaves marks";
    }
};

} // namespace

TEST_F(SelToolMarkers, EndMarkersSitAtTheTabledPointsOfEachKind)
{
    struct Case {
        const char* what;
        std::function<EntData*()> make;
        std::vector<std::pair<int, int>> at;
    };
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
             return add(new CircleClass(Pt3D(500, 500, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 100.0, 0.0, 90.0));
         },
         {{600, 500}, {500, 400}}},
        {"a full ellipse: the centre and the first point on it",
         [&] {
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

TEST_F(SelToolMarkers, ACurveDueForRegenerationShowsNoMarkers)
{
    LineClass* l = line(Pt3D(100, 100, 0), Pt3D(300, 100, 0));
    l->m_flags.regenDue = 1;
    ENTSEL_DrawEnds(l, 1);
    EXPECT_EQ(blackPixels(), 0);
}

TEST_F(SelToolMarkers, InvertingTwiceRestoresThePicture)
{
    LineClass* l = line(Pt3D(100, 100, 0), Pt3D(300, 100, 0));
    for (short mode : {2, -2, 10, -10}) {
        SCOPED_TRACE(mode);
        ENTSEL_DrawEnds(l, mode);
        EXPECT_GT(blackPixels(), 0);
        ENTSEL_DrawEnds(l, mode);
        EXPECT_EQ(blackPixels(), 0);
    }
    for (short mode : {3, 5, -1}) {
        ENTSEL_DrawEnds(l, mode);
        EXPECT_EQ(blackPixels(), 0) << "mode " << mode << " draws nothing";
    }
}

TEST_F(SelToolMarkers, InstallingPutsTheMarkersBehindTheEntitiesSlot)
{
    ENT_Hooks().drawEnds = nullptr;
    ENTSEL_InstallToolHooks();
    EXPECT_EQ(ENT_Hooks().drawEnds, &ENTSEL_DrawEnds);
}

// ---- Preselection ----

namespace {

class SelToolPreselected : public SelToolTest {};

} // namespace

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
        thelist->FreeList(1);
        std::vector<EntData*> made;
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            const double y = 100.0 * static_cast<double>(i + 1);
            Pt3D p(100, y, 0);
            EntData* e = c.kinds[i] == Curve  ? static_cast<EntData*>(line(Pt3D(0, y, 0), Pt3D(50, y, 0)))
                         : c.kinds[i] == Point ? static_cast<EntData*>(add(new PointClass(p)))
                                               : add(new entity_testing::TestEntity(ENT_TEXT));
            e->m_flags.selected = c.selected[i] ? 1 : 0;
            made.push_back(e);
        }
        qozList list;
        EXPECT_EQ(ENTSEL_CurvesArePreselected(c.allowText, &list), c.answer);
        EXPECT_EQ(ENTSEL_CurvesArePreselected(c.allowText, nullptr), c.answer);
        long expected = 0;
        if (c.answer)
            for (size_t i = 0; i < made.size(); ++i) expected += c.selected[i] ? 1 : 0;
        EXPECT_EQ(list.Count(), expected) << "the list holds the selection only when it is taken";
    }
}
