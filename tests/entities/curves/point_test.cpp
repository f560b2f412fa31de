// The point entity: records, extents, picking, drawing, undo, copies, the
// point sets along a curve with their children, and the layer buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "kernel/kernel.h"
#include "line_point_support.h"
#include "ui/dialog.h"

namespace {

using entity_testing::kAllKinds;
using entity_testing::Stream;

using PointTest = CurveEntityTest;

// Walks the child links of one kind by index, which starts at 1, until the lookup returns zero.
// The children come back in link order, and the tests rely on that when they compare positions by
// index. A child marked deleted still appears as long as its link exists.
std::vector<EntData*> childrenOf(EntData* master)
{
    std::vector<EntData*> out;
    EntData* c = nullptr;
    for (long k = 1; LINK_GetCLink(master->Links(), LINK_PT_ALONG_CURVE, k, &c); ++k) out.push_back(c);
    return out;
}

TEST_F(PointTest, PointsRoundTripThroughTheRecordsInBothForms)
{
    for (char kind : kAllKinds) {
        for (short level : {1, 5, 9}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " level " << level);
            EntListClass written;
            Pt3D a(1, 2, 3), b(-4, 0.5, 1e6);
            auto* p = new PointClass(a);
            p->m_flags.pen.SetArrowStart(3);
            written.Insert(p);
            auto* q = new PointClass(b);
            q->m_flags.SetSubType(POINT_SUBKIND_LAYER_DOWN);
            written.Insert(q);
            std::string bytes;
            EntListClass read;
            // Each pass writes both points in one record form and level and reads them into a
            // separate list, so nothing checked below can come from the original objects.
            ASSERT_TRUE(writeAndReadBack(written, kind, level, read, &bytes));
            auto* ra = dynamic_cast<PointClass*>(read.GetFirstData());
            auto* rb = dynamic_cast<PointClass*>(read.GetLastData());
            ASSERT_NE(ra, nullptr);
            ASSERT_NE(rb, nullptr);
            // A tolerance of 0 asks for exact equality. That is fair because 1, 2, 3, -4, 0.5 and
            // 1e6 all have exact binary values, so storing them loses nothing.
            EXPECT_TRUE(near3(ra->GetPts(0), a, 0));
            EXPECT_TRUE(near3(rb->GetPts(0), b, 0));
            EXPECT_EQ(ra->m_flags.pen.GetArrowStart(), 3) << "the marker symbol";
            EXPECT_EQ(rb->m_flags.subType, POINT_SUBKIND_LAYER_DOWN);
            // Writing the list just read must give the same bytes again. This also covers record
            // fields that the lines above don't check one by one.
            EXPECT_EQ(writtenBytes(read, kind, level), bytes);
        }
    }
}

TEST_F(PointTest, APointTakesTheCurrentSymbolAndKeepsItsPositionAsExtents)
{
    // The constructor takes the symbol from this global. It goes back to 0 straight after
    // construction, so the 5 found below must be held by the point itself, and later points don't
    // inherit it.
    CurSymbol = 5;
    Pt3D at(1, 2, 3);
    PointClass p(at);
    CurSymbol = 0;
    EXPECT_EQ(p.m_flags.type, ENT_POINT);
    EXPECT_EQ(p.m_flags.pen.GetArrowStart(), 5);
    ASSERT_NE(p.Extents(), nullptr);
    EXPECT_TRUE(near3(p.Extents()->modelMin, at, 0));
    EXPECT_TRUE(near3(p.Extents()->modelMax, at, 0));
    // The cast selects the pointer constructor. A null pointer gives a point without defining
    // points, which is how the masters of the point sets below are made.
    PointClass none(static_cast<Pt3D*>(nullptr));
    EXPECT_EQ(none.GetNumDefPts(), 0);
    Pt3D point, tangent;
    EXPECT_EQ(p.CalcPointAtLength(0, &point, &tangent, nullptr), 1);
}

TEST_F(PointTest, PickingRejectsByTheBoxThenTestsTheDefiningPoint)
{
    PickDouble pick;
    Pt3D at(5, 5, 0);
    PointClass p(at);
    SelectStruct settings;
    SelectInfoStruct info;
    // The point at (5, 5) lies inside the box from 4 to 6 and outside the one from 10 to 12.
    double around[4] = {4, 4, 6, 6}, away[4] = {10, 10, 12, 12};
    pick.defPtHit = 1;
    EXPECT_EQ(p.EntSelect(settings, around, &info), 1);
    EXPECT_EQ(pick.calls, std::vector<std::string>{"defpt"});
    pick.calls.clear();
    EXPECT_EQ(p.EntSelect(settings, away, &info), 0);
    // The double would still answer a hit here, since defPtHit stays 1. The empty call list shows
    // that the box alone rejected the point before the defining point was tested.
    EXPECT_TRUE(pick.calls.empty());
}

TEST_F(PointTest, DrawingShowsThePointsOwnSymbolOnce)
{
    // The hook lambdas capture nothing, so they reach the list through static storage. It outlives
    // the test body and is therefore cleared before use.
    static std::vector<std::pair<Pt3D, short>> symbols;
    symbols.clear();
    ENT_Hooks().drawMarker = [](Pt3D*, short) { ADD_FAILURE() << "a point shows its symbol, not the plain marker"; };
    ENT_Hooks().drawPointSymbol = [](const Pt3D& p, short symbol, short) { symbols.emplace_back(p, symbol); };
    Pt3D at(1, 2, 3);
    PointClass p(at);
    p.m_flags.pen.SetArrowStart(12);
    p.Draw(1);
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_TRUE(near3(symbols[0].first, at, 0));
    EXPECT_EQ(symbols[0].second, 12);
}

TEST_F(PointTest, UndoAndCopies)
{
    UndoRecorder undo;
    Pt3D at(1, 0, 0);
    PointClass p(at);
    p.m_flags.selected = 1;
    // The recorder's entries contain the id as text, so the expected strings are built from the id
    // this point was given.
    const std::string id = std::to_string(p.m_flags.id);
    p.Undo(3, 0);
    p.Undo(2, 0);
    // The two Undo calls leave exactly two entries in this order: a removal and a saving of the
    // flags. A change in either the undo codes or their order shows up here.
    EXPECT_EQ(undo.calls, (std::vector<std::string>{"remove:" + id + ":0", "flags:" + id}));
    Matrix4 m;
    m.translate(0, 0, 4);
    // The caller owns the copy. The matrix shifts by 4 in z, so (1, 0, 0) becomes (1, 0, 4). The
    // copy gets its own id and starts unselected although the source is selected.
    std::unique_ptr<EntData> copy(p.Copy(m));
    ASSERT_NE(dynamic_cast<PointClass*>(copy.get()), nullptr);
    EXPECT_TRUE(near3(copy->GetPts(0), Pt3D(1, 0, 4)));
    EXPECT_NE(copy->m_flags.id, p.m_flags.id);
    EXPECT_EQ(copy->m_flags.selected, 0);
}

// Sets up a curve, and a master point without a position of its own. Regen on the master creates,
// moves or retires the child points, so each test sets a count, regenerates and then looks at the
// children rather than at the master.
class PointSetTest : public PointTest {
protected:
    // A master of form 21 along a line of length 10 from (0,0,0) to (10,0,0).
    void SetUp() override
    {
        PointTest::SetUp();
        curve = new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        thelist->Insert(curve);
        master = new PointClass(static_cast<Pt3D*>(nullptr));
        master->m_flags.SetSubType(POINT_SUBKIND_ALONG_CURVE);
        master->m_flags.ownerKind = 1;
        thelist->Insert(master);
        // The curve is the parent here and the master the child. The master's own points hang
        // below it with the same link kind, so only the direction of a link tells the curve from
        // the generated points.
        LINK_AddPCLink(curve, master, LINK_PT_ALONG_CURVE, 0, 1);
    }
    // The line starts at the origin and runs along x, so a child's x is also its arc length. A
    // deleted child reads as -1, a value no point on the line from 0 to 10 can have.
    std::vector<double> positions()
    {
        std::vector<double> xs;
        for (EntData* c : childrenOf(master)) xs.push_back(c->m_flags.deleted ? -1 : c->GetPts(0).x);
        return xs;
    }
    LineClass* curve = nullptr;
    PointClass* master = nullptr;
};

TEST_F(PointSetTest, PointsAlongACurveAreSpacedByArcLength)
{
    // Both ends of the curve are included: three points on a length of 10 leave two gaps of 10 / 2
    // = 5, which gives 0, 5 and 10.
    master->SetCount(3);
    EXPECT_EQ(master->Regen(), 1);
    EXPECT_EQ(positions(), (std::vector<double>{0, 5, 10}));
    // With a single point only the start of the curve is used. The other two children stay linked,
    // so raising the count again can revive them instead of making new ones.
    master->SetCount(1);
    EXPECT_EQ(master->Regen(), 1);
    EXPECT_EQ(positions(), (std::vector<double>{0, -1, -1})) << "surplus children marked deleted, links kept";
    master->SetCount(3);
    master->Regen();
    EXPECT_EQ(positions(), (std::vector<double>{0, 5, 10})) << "reused children come back";
    master->SetCount(0);
    master->Regen();
    EXPECT_TRUE(childrenOf(master).empty()) << "no position: children deleted and unlinked";
}

TEST_F(PointSetTest, APointSetWithoutItsCurveFailsButStillRefreshes)
{
    master->SetCount(2);
    master->Regen();
    // Cuts the curve from its master, so the next Regen finds no parent to measure along.
    LINK_RemoveLinks(curve, 0, 0);
    // The flag is set by hand so that the check below proves something: Regen must clear it even
    // when it returns 0, or the master would stay due for regeneration.
    master->m_flags.regenDue = 1;
    EXPECT_EQ(master->Regen(), 0);
    EXPECT_EQ(master->m_flags.regenDue, 0);
}

// A plane surface as the point sets see it: sub-kind 10, its point 0 on the
// plane, its normal from GetPlane.
class PlaneDouble : public EntData {
public:
    PlaneDouble(const Pt3D& at, const Pt3D& normal) : m_normal(normal)
    {
        m_flags.SetType(ENT_SURFACE);
        m_flags.SetSubType(10);
        AssignPts(&at, 1);
    }
    // Either output may be null. The point is read from point 0 at the time of the call, so
    // assigning a new point 0 moves the plane, while the normal stays as constructed.
    short GetPlane(Pt3D* normal, Pt3D* point) override
    {
        if (normal != nullptr) *normal = m_normal;
        if (point != nullptr) *point = GetPts(0);
        return 1;
    }
    Pt3D m_normal;
};

// Same walk as the one-argument form, but with the link kind chosen by the caller. The plane
// crossings need it because their children hang on LINK_PLNCURVE_ISECT.
std::vector<EntData*> childrenOf(EntData* master, unsigned char kind)
{
    std::vector<EntData*> out;
    EntData* c = nullptr;
    for (long k = 1; LINK_GetCLink(master->Links(), kind, k, &c); ++k) out.push_back(c);
    return out;
}

TEST_F(PointTest, APlaneCrossingSetFollowsWhereItsCurveCrossesThePlane)
{
    // The line runs along x = 2 from y = -5 to y = 5 and the plane stands at y = 1 across it, so
    // they meet at (2, 1, 0).
    auto* curve = new LineClass(Pt3D(2, -5, 0), Pt3D(2, 5, 0));
    auto* plane = new PlaneDouble(Pt3D(0, 1, 0), Pt3D(0, 1, 0));
    auto* master = new PointClass(static_cast<Pt3D*>(nullptr));
    master->m_flags.SetSubType(POINT_SUBKIND_PLANE_CURVE);
    master->m_flags.ownerKind = 1;
    for (EntData* e : {static_cast<EntData*>(curve), static_cast<EntData*>(plane), static_cast<EntData*>(master)})
        thelist->Insert(e);
    // Both parents use the same link kind. The curve is linked first and the plane second, the
    // order in which the next test swaps the plane for something else.
    LINK_AddPCLink(curve, master, LINK_PLNCURVE_ISECT, 0, 1);
    LINK_AddPCLink(plane, master, LINK_PLNCURVE_ISECT, 0, 1);

    EXPECT_EQ(master->Regen(), 1);
    const auto children = childrenOf(master, LINK_PLNCURVE_ISECT);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_TRUE(near3(children[0]->GetPts(0), Pt3D(2, 1, 0), 1e-9));

    // The temporary vector lives only until the end of this statement. The child pointer fetched
    // earlier is used again below, so the test also requires that the same point is moved and not
    // replaced by a new one.
    plane->AssignPts(std::vector<Pt3D>{Pt3D(0, 3, 0)}.data(), 1);
    EXPECT_EQ(master->Regen(), 1);
    EXPECT_TRUE(near3(children[0]->GetPts(0), Pt3D(2, 3, 0), 1e-9)) << "the child moves with the plane";

    // At y = 30 the plane lies beyond the end of the line at y = 5. The child is only marked, so
    // its pointer can still be read.
    plane->AssignPts(std::vector<Pt3D>{Pt3D(0, 30, 0)}.data(), 1);
    master->Regen();
    EXPECT_EQ(children[0]->m_flags.deleted, 2) << "a plane that misses the curve leaves no point";
}

TEST_F(PointTest, APlaneCrossingSetWhoseSecondParentIsNoPlaneLeavesItsChildren)
{
    auto* curve = new LineClass(Pt3D(2, -5, 0), Pt3D(2, 5, 0));
    // A line in the place of the plane: the set has two parents but no plane to cross.
    auto* other = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    auto* master = new PointClass(static_cast<Pt3D*>(nullptr));
    master->m_flags.SetSubType(POINT_SUBKIND_PLANE_CURVE);
    auto* child = new PointClass(std::vector<Pt3D>{Pt3D(7, 7, 7)}.data());
    for (EntData* e : {static_cast<EntData*>(curve), static_cast<EntData*>(other), static_cast<EntData*>(master),
                       static_cast<EntData*>(child)})
        thelist->Insert(e);
    LINK_AddPCLink(curve, master, LINK_PLNCURVE_ISECT, 0, 1);
    LINK_AddPCLink(other, master, LINK_PLNCURVE_ISECT, 0, 1);
    // Linked by hand, as if an earlier Regen had made it. Regen reports success below but must
    // neither move this point from (7, 7, 7) nor mark it deleted.
    LINK_AddPCLink(master, child, LINK_PLNCURVE_ISECT, 0, 1);
    EXPECT_EQ(master->Regen(), 1);
    EXPECT_TRUE(near3(child->GetPts(0), Pt3D(7, 7, 7), 0));
    EXPECT_EQ(child->m_flags.deleted, 0);
}

// A free-form surface: a square sheet of the kernel, 10 by 10 at z = 0.
class SheetDouble : public EntData {
public:
    SheetDouble()
    {
        m_flags.SetType(ENT_FREEFORM_SURFACE);
        float p[4][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
        // If the kernel returns no quad, nothing is assigned and the entity stays without a body.
        // The test asserts on GEI_GetEntity first, so it stops there and not in the grid checks.
        if (BODY* body = ACISQuad(p[0], p[1], p[2], p[3])) GEI_AssignBody(this, body, 0);
    }
    ~SheetDouble() override { GEI_ForgetEntity(this); }
};

TEST_F(PointTest, ASurfaceGridPlacesRowsOfPointsOnTheSurfacesIsolines)
{
    auto* sheet = new SheetDouble;
    ASSERT_NE(GEI_GetEntity(sheet), nullptr);
    auto* master = new PointClass(static_cast<Pt3D*>(nullptr));
    master->m_flags.SetSubType(POINT_SUBKIND_SURFACE_GRID);
    master->m_flags.ownerKind = 1;
    // The count gives the 3 and GridColumns the 4 of the grid, so Regen has to produce 3 * 4 = 12
    // children.
    master->SetCount(3);
    master->GridColumns(4);
    thelist->Insert(sheet);
    thelist->Insert(master);
    LINK_AddPCLink(sheet, master, LINK_PT_ALONG_CURVE, 0, 1);
    EXPECT_EQ(master->Regen(), 1);
    const auto children = childrenOf(master, LINK_PT_ALONG_CURVE);
    ASSERT_EQ(children.size(), 12u) << "the 3 x 4 grid";
    std::vector<Pt3D> grid;
    for (EntData* c : children) grid.push_back(c->GetPts(0));
    std::set<double> rows, columns;
    for (const Pt3D& p : grid) {
        EXPECT_NEAR(p.z, 0, 1e-9);
        EXPECT_GE(p.x, -1e-9);
        EXPECT_LE(p.x, 10 + 1e-9);
        EXPECT_GE(p.y, -1e-9);
        EXPECT_LE(p.y, 10 + 1e-9);
        // The sets compare doubles exactly, so coordinates are rounded to a thousandth first.
        // Otherwise rounding noise along one isoline would count as several lines.
        rows.insert(std::round(p.x * 1000) / 1000);
        columns.insert(std::round(p.y * 1000) / 1000);
    }
    // Points on a regular grid share coordinates, giving 3 distinct values on one axis and 4 on
    // the other. The product leaves open which axis has the 3; twelve scattered points could give
    // as much as 12 * 12 = 144.
    EXPECT_EQ(rows.size() * columns.size(), 12u) << "three lines of four points";
    for (EntData* c : children) EXPECT_EQ(c->m_flags.ownerKind, 0) << "every point lies on the untrimmed sheet";
    master->Regen();
    EXPECT_EQ(childrenOf(master, LINK_PT_ALONG_CURVE).size(), 12u) << "a second regeneration reuses the points";
}

// The screen of the layer buttons' tests: a model point shows at its x and y.
void modelPointsAtTheirPixels()
{
    ENT_Hooks().modToWin = [](const Pt3D& p, short* h, short* v) {
        *h = static_cast<short>(p.x);
        *v = static_cast<short>(p.y);
    };
}

// A layer button of the kind on the layer, not yet in the document.
PointClass* layerButton(Pt3D at, unsigned char kind, uint16_t layer)
{
    auto* button = new PointClass(at);
    button->m_flags.SetSubType(kind);
    button->m_flags.layerId = layer;
    return button;
}

TEST_F(PointTest, LayerButtonsAnswerClicksCloseToThem)
{
    LayerClass layers(1);
    // The global now points at an object on the stack, so it must be set back to null before this
    // function returns.
    layerlist = &layers;
    // Room to step up: another visible layer after the working one.
    const uint16_t next = layers.AddLayerUser("Next", 0, 0);
    layers.SetLayerBit(next, 1, LAYER_Visible);
    modelPointsAtTheirPixels();
    PointClass* up = layerButton(Pt3D(100, 100, 0), POINT_SUBKIND_LAYER_UP, layers.GetWork());
    thelist->Insert(up);
    const struct {
        short h, v;
        // The button sits at (100, 100). A click 29 pixels to the side hits and one at 30 misses;
        // 9 pixels down hits and 10 misses, up or down. The limits are therefore 30 and 10, both
        // exclusive.
        short hit;
    } rows[] = {{129, 100, 1}, {130, 100, 0}, {71, 109, 1}, {100, 110, 0}, {100, 90, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.h << "," << r.v);
        // A hit sets NewOption and steps the working layer. Both are put back before each row, or
        // a hit would leak into the rows that expect a miss.
        NewOption = 0;
        layers.SetWork(up->m_flags.layerId);
        const uint16_t before = layers.GetWork();
        EXPECT_EQ(POINT_CheckNext(r.h, r.v), r.hit);
        EXPECT_EQ(NewOption, r.hit);
        if (r.hit) {
            EXPECT_NE(layers.GetWork(), before) << "the working layer stepped";
        }
    }
    // Hot buttons answer after the layer buttons.
    static int actions;
    actions = 0;
    // Counts every time it is asked and accepts only clicks right of 500. That way the test can
    // tell a hot button that refused from one that was never asked.
    ENT_Hooks().hotButtonAction = [](EntData*, short h, short) {
        ++actions;
        return h > 500;
    };
    auto* button = new entity_testing::TestEntity(ENT_HOT_BUTTON);
    button->m_flags.layerId = layers.GetWork();
    thelist->Insert(button);
    NewOption = 0;
    // 500 pixels away from the layer button, so that one doesn't answer and the click reaches the
    // hot button. The click at 300 is passed on too but refused, which makes two actions in all.
    EXPECT_EQ(POINT_CheckNext(600, 100), 1);
    EXPECT_EQ(NewOption, 1);
    EXPECT_EQ(POINT_CheckNext(300, 100), 0);
    EXPECT_EQ(actions, 2);
    // With Option down, the same function ignores a click on the centre of the layer button as
    // well as one the hot button would accept.
    globals->keyState[GlobalClass::optionKeyState] = 1;
    EXPECT_EQ(POINT_CheckNext(100, 100), 0) << "Option held";
    EXPECT_EQ(POINT_CheckNext(600, 100), 0);
    NewOption = 0;
    layerlist = nullptr;
}

// Buttons on top of one another answer in the document's order, whatever
// order they were made in; a removed one answers no more.
TEST_F(PointTest, OverlappingButtonsAnswerInTheDocumentsOrder)
{
    LayerClass layers(1);
    layerlist = &layers;
    const uint16_t below = layers.GetWork();
    const uint16_t above = layers.AddLayerUser("Above", 0, 0);
    layers.SetLayerBit(above, 1, LAYER_Visible);
    modelPointsAtTheirPixels();
    PointClass* up = layerButton(Pt3D(100, 100, 0), POINT_SUBKIND_LAYER_UP, below);
    thelist->Insert(up);
    // Made later, but placed before it.
    PointClass* down = layerButton(Pt3D(100, 100, 0), POINT_SUBKIND_LAYER_DOWN, below);
    thelist->InsertBefore(up, down);
    // Starts on the upper layer so that a step down is possible. Both buttons lie under the click,
    // and the working layer shows which of them answered.
    layers.SetWork(above);
    NewOption = 0;
    EXPECT_EQ(POINT_CheckNext(100, 100), 1);
    EXPECT_NE(layers.GetWork(), above) << "the button first in the document stepped down";
    // Taken out of the list before it is freed, so the list never holds a dangling pointer. The
    // next click at the same place has to reach the button that remains.
    thelist->Remove(down);
    delete down;
    layers.SetWork(below);
    NewOption = 0;
    EXPECT_EQ(POINT_CheckNext(100, 100), 1);
    EXPECT_EQ(layers.GetWork(), above) << "the one left steps up";

    // Two hot buttons that both take the click: the first in the document
    // acts.
    thelist->Remove(up);
    delete up;
    static EntData* acted;
    acted = nullptr;
    // Accepts every click and remembers the last button asked. If the search went on after the
    // first acceptance, this would end up holding the other button.
    ENT_Hooks().hotButtonAction = [](EntData* b, short, short) {
        acted = b;
        return true;
    };
    auto* first = new entity_testing::TestEntity(ENT_HOT_BUTTON);
    auto* second = new entity_testing::TestEntity(ENT_HOT_BUTTON);
    for (EntData* b : {static_cast<EntData*>(second), static_cast<EntData*>(first)}) b->m_flags.layerId = layers.GetWork();
    // The button created first is inserted last, in front of the other, so creation order and
    // document order differ and only the latter can explain the result.
    thelist->Insert(second);
    thelist->InsertBefore(second, first);
    NewOption = 0;
    EXPECT_EQ(POINT_CheckNext(300, 300), 1);
    EXPECT_EQ(acted, first);
    NewOption = 0;
    layerlist = nullptr;
}

}  // namespace
