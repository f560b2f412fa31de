// Document-wide list operations: extents, purging, compaction, drawing order,
// drawing the list and the link questions.
#include "entities/core/entity_list_ops.h"

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "base/qoz_list.h"
#include "entities/core/links.h"
#include "entities/core/entity_stream.h"
#include "entities/core/record_threads.h"
#include "entity_test_support.h"

using entity_testing::EntityTest;
using entity_testing::TestEntity;

namespace {

class EntListOpsTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        globals = new GlobalClass;
        thelist = &m_list;
    }
    void TearDown() override
    {
        m_list.FreeList(1);
        thelist = nullptr;
        EntityTest::TearDown();
    }
    TestEntity* add(Pt3D a, Pt3D b, EntType type = ENT_LINE)
    {
        auto* e = new TestEntity(type);
        Pt3D pts[2] = {a, b};
        e->AssignPts(pts, 2);
        e->CalcExtents(17);
        m_list.Insert(e);
        return e;
    }
    std::vector<EntData*> order() const
    {
        std::vector<EntData*> out;
        for (EntListElement* el = m_list.GetFirst(); el != nullptr; el = el->Next()) out.push_back(el->Data());
        return out;
    }
    struct Box {
        double v[6];
    };
    static Box extents(short mode, short skip = 0)
    {
        Box b{};
        ENTLIST_Extents(mode, &b.v[0], &b.v[1], &b.v[2], &b.v[3], &b.v[4], &b.v[5], skip);
        return b;
    }
    EntListClass m_list;
};

TEST_F(EntListOpsTest, AnEmptyDocumentGivesTheEmptyBoxAndTheDefaultExtents)
{
    Box b = extents(1);
    EXPECT_EQ(b.v[0], 1e12);
    EXPECT_EQ(b.v[3], -1e12);
    EXPECT_EQ(globals->modelExtentsMin.x, -10.0);
    EXPECT_EQ(globals->modelExtentsMax.z, 10.0);
    qozList none;
    ENTLIST_ListExtents(&none, 1, &b.v[0], &b.v[1], &b.v[2], &b.v[3], &b.v[4], &b.v[5]);
    EXPECT_EQ(b.v[1], 1e12);
    Pt3D centre(5, 5, 5), lo, hi;
    EXPECT_EQ(ENTLIST_GetCenterExtents(2, &centre, &lo, &hi), 1);
    EXPECT_EQ(centre.x, 0.0);
    ENTLIST_Extents(1, nullptr, &b.v[1], &b.v[2], &b.v[3], &b.v[4], &b.v[5], 0);  // returns without writing
}

TEST_F(EntListOpsTest, ExtentsModesChooseTheirEntities)
{
    TestEntity* line = add(Pt3D(1, 2, 3), Pt3D(4, 5, 6));
    TestEntity* clip = add(Pt3D(-50, 0, 0), Pt3D(-40, 1, 1), ENT_SURFACE);
    clip->m_flags.SetSubType(10);
    TestEntity* inView = add(Pt3D(100, 100, 100), Pt3D(200, 200, 200));
    inView->m_flags.owningViewId = 7;
    TestEntity* marked = add(Pt3D(0, -30, 0), Pt3D(1, -20, 1));
    marked->SetLayerId(3);
    LayerClass layers;
    layers.SetName(3, "A #4789 layer");
    layerlist = &layers;
    SS = entity_testing::makeStrings();
    struct Case {
        short mode;
        short skip;
        double minX, minY, maxX;
    } cases[] = {
        {1, 0, -50, -30, 4},
        {6, 0, 0, -30, 4},
        {6, 1, 1, 2, 4},
        {-1, 1, -50, 0, 4},
    };
    for (const Case& c : cases) {
        Box b = extents(c.mode, c.skip);
        EXPECT_EQ(b.v[0], c.minX) << c.mode << " " << c.skip;
        EXPECT_EQ(b.v[1], c.minY) << c.mode << " " << c.skip;
        EXPECT_EQ(b.v[3], c.maxX) << c.mode << " " << c.skip;
    }
    line->m_flags.SetSelected(1);
    Box sel = extents(3);
    EXPECT_EQ(sel.v[0], 1);
    EXPECT_EQ(sel.v[5], 6);
}

// A list's window boxes are brought up to date for the entities drawn on
// shown layers only, whether the layers come in runs or alternate.
TEST_F(EntListOpsTest, AListsWindowBoxesFollowTheViewOnShownLayersOnly)
{
    LayerClass layers;
    layerlist = &layers;
    const uint16_t shown = layers.AddLayerUser("Shown", 0, 0);
    const uint16_t hidden = layers.AddLayerUser("Hidden", 0, 0);
    layers.SetWork(shown);
    ASSERT_EQ(layers.SetVisible(hidden, 0), 1);
    ASSERT_TRUE(layers.IsVisible(shown));
    ASSERT_FALSE(layers.IsVisible(hidden));
    const uint16_t onLayer[] = {shown, shown, hidden, shown, hidden, hidden, shown, hidden};
    qozList ents;
    std::vector<TestEntity*> made;
    for (size_t i = 0; i < std::size(onLayer); ++i) {
        const double x = static_cast<double>(i);
        TestEntity* e = add(Pt3D(x, 0, 0), Pt3D(x + 0.5, 1, 0));
        e->SetLayerId(onLayer[i]);
        LINK_ListAdd(ents, e);
        made.push_back(e);
    }
    // The view moved: a refreshed window box lies 100 further along x.
    ENT_Hooks().boxViewExtents = [](const Pt3D& lo, const Pt3D& hi, Pt3D* viewLo, Pt3D* viewHi) {
        *viewLo = Pt3D(lo.x + 100, lo.y, lo.z);
        *viewHi = Pt3D(hi.x + 100, hi.y, hi.z);
    };
    Box b{};
    ENTLIST_ListExtentsUpdated(&ents, 2, &b.v[0], &b.v[1], &b.v[2], &b.v[3], &b.v[4], &b.v[5]);
    for (size_t i = 0; i < made.size(); ++i) {
        ASSERT_NE(made[i]->Extents(), nullptr);
        const double expected = static_cast<double>(i) + (onLayer[i] == shown ? 100 : 0);
        EXPECT_EQ(made[i]->Extents()->viewMin.x, expected) << i;
    }
    EXPECT_EQ(b.v[0], 2) << "the list's box merges the boxes as they are";
    EXPECT_EQ(b.v[3], 106.5);
}

// An entity whose view box comes from elsewhere than its model box: its
// model box shrunk by 1 on every side.
class InsetViewBoxEntity : public TestEntity {
public:
    using TestEntity::TestEntity;
    bool ViewBoxIsModelBoxSeen() const override { return false; }
    void CalcExtents(short how) override
    {
        TestEntity::CalcExtents(how);
        if (m_extents == nullptr) return;
        m_extents->viewMin = m_extents->viewMin + Pt3D(1, 1, 1);
        m_extents->viewMax = m_extents->viewMax - Pt3D(1, 1, 1);
    }
};

// A fit's box (mode 5) is the box of the shown entities' view boxes made
// again in the current view (mode 2 after every box was made again), also
// when the boxes on hand were made in another view: in a view that maps
// boxes onto boxes and in one that does not.
TEST_F(EntListOpsTest, AFitsBoxIsTheBoxOfEveryViewBoxMadeAgain)
{
    LayerClass layers;
    layerlist = &layers;
    const uint16_t hidden = layers.AddLayerUser("Hidden", 0, 0);
    ASSERT_EQ(layers.SetVisible(hidden, 0), 1);
    add(Pt3D(1, 2, 3), Pt3D(4, 5, 6));
    add(Pt3D(-3, 0, 0), Pt3D(-2, 1, 1));
    add(Pt3D(-90, -90, -90), Pt3D(-80, -80, -80))->SetLayerId(hidden);
    add(Pt3D(100, 100, 100), Pt3D(200, 200, 200))->m_flags.owningViewId = 7;
    auto* inset = new InsetViewBoxEntity(ENT_SOLID);
    Pt3D pts[2] = {Pt3D(0, 20, 0), Pt3D(10, 30, 10)};
    inset->AssignPts(pts, 2);
    inset->CalcExtents(17);
    m_list.Insert(inset);
    // The boxes on hand were made in the plan view; the view now turns the
    // model a quarter about z and flips z.
    static bool mapsBoxes = true;
    ENT_Hooks().boxViewExtents = [](const Pt3D& lo, const Pt3D& hi, Pt3D* viewLo, Pt3D* viewHi) {
        *viewLo = Pt3D(10 - hi.y, lo.x, -hi.z);
        *viewHi = Pt3D(10 - lo.y, hi.x, -lo.z);
    };
    ENT_Hooks().viewMapsBoxesOntoBoxes = [] { return mapsBoxes; };
    for (bool maps : {true, false}) {
        SCOPED_TRACE(maps ? "a view that maps boxes onto boxes" : "a turned view");
        mapsBoxes = maps;
        const Box fit = extents(5, 1);
        ENTLIST_AssignObjectUpdate(1);
        const Box made = extents(2, 1);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(fit.v[i], made.v[i]) << i;
        // The inset entity's box made again reaches to x -19 and y 9, the
        // second line's to x 10 and y -3; the hidden and the drawing view's
        // entities are left out.
        EXPECT_EQ(fit.v[0], -19);
        EXPECT_EQ(fit.v[3], 10);
        EXPECT_EQ(fit.v[1], -3);
        EXPECT_EQ(fit.v[4], 9);
    }
}

// The fit's box and the whole box that one walk gives are those of mode 5
// with the marked layers left out and with them, in a view that maps boxes
// onto boxes and in one that does not: whether the entities on the marked
// layer have view boxes of their own or their model boxes seen.
TEST_F(EntListOpsTest, OneWalkGivesTheFitsBoxAndTheWholeBoxOfModeFive)
{
    LayerClass layers;
    layerlist = &layers;
    SS = entity_testing::makeStrings();
    const uint16_t markable = layers.AddLayerUser("A #4789 layer", 0, 0);
    add(Pt3D(1, 2, 3), Pt3D(4, 5, 6));
    add(Pt3D(-3, 0, 0), Pt3D(-2, 1, 1));
    add(Pt3D(100, 100, 100), Pt3D(200, 200, 200))->m_flags.owningViewId = 7;
    TestEntity* markedLine = add(Pt3D(40, 50, 60), Pt3D(41, 52, 61));
    markedLine->SetLayerId(markable);
    auto inset = [&](Pt3D a, Pt3D b, bool onMarkable) {
        auto* e = new InsetViewBoxEntity(ENT_SOLID);
        Pt3D pts[2] = {a, b};
        e->AssignPts(pts, 2);
        e->CalcExtents(17);
        if (onMarkable) e->SetLayerId(markable);
        m_list.Insert(e);
    };
    inset(Pt3D(0, 20, 0), Pt3D(10, 30, 10), false);
    inset(Pt3D(-70, -60, -50), Pt3D(-40, -30, -20), true);
    static bool mapsBoxes = true;
    ENT_Hooks().boxViewExtents = [](const Pt3D& lo, const Pt3D& hi, Pt3D* viewLo, Pt3D* viewHi) {
        *viewLo = Pt3D(10 - hi.y, lo.x, -hi.z);
        *viewHi = Pt3D(10 - lo.y, hi.x, -lo.z);
    };
    ENT_Hooks().viewMapsBoxesOntoBoxes = [] { return mapsBoxes; };
    for (bool maps : {true, false}) {
        for (bool marked : {true, false}) {
            SCOPED_TRACE(std::string(maps ? "a view that maps boxes onto boxes" : "a turned view") +
                         (marked ? ", a marked layer" : ", no layer marked"));
            mapsBoxes = maps;
            layers.SetName(markable, marked ? "A #4789 layer" : "A plain layer");
            ENTLIST_AssignObjectUpdate(1);
            const Box fit = extents(5, 1);
            ENTLIST_AssignObjectUpdate(1);
            const Box whole = extents(5, 0);
            ENTLIST_AssignObjectUpdate(1);
            Pt3D fitMin, fitMax, wholeMin, wholeMax;
            ENTLIST_FitExtents(fitMin, fitMax, wholeMin, wholeMax);
            const double gotFit[6] = {fitMin.x, fitMin.y, fitMin.z, fitMax.x, fitMax.y, fitMax.z};
            const double gotWhole[6] = {wholeMin.x, wholeMin.y, wholeMin.z, wholeMax.x, wholeMax.y, wholeMax.z};
            for (int i = 0; i < 6; ++i) {
                EXPECT_EQ(gotFit[i], fit.v[i]) << i;
                EXPECT_EQ(gotWhole[i], whole.v[i]) << i;
            }
            // The marked layer's line reaches to x -42 and its solid to y
            // -69 in the view: the whole box holds both, the fit's neither.
            EXPECT_EQ(gotWhole[0], -42);
            EXPECT_EQ(gotWhole[1], -69);
            EXPECT_EQ(gotFit[0], marked ? -19 : -42);
            EXPECT_EQ(gotFit[1], marked ? -3 : -69);
        }
    }
}

// A fit of a list long enough to be shared among the read threads gives,
// bit for bit, the fit's box, the whole box and mode 5's boxes the walk on
// the calling thread alone gives, and the same window boxes made again: with
// entities whose view box is their own among those whose model box is seen,
// on the marked layer and off it, hidden ones, ones in a drawing view, and
// ends at 0 and -0 that tie at the boxes' edges (so that the boxes tell the
// order in which their entities were taken).
TEST_F(EntListOpsTest, AFitSharedAmongTheReadThreadsGivesTheBoxesOfTheWalkOnOneThread)
{
    LayerClass layers;
    layerlist = &layers;
    SS = entity_testing::makeStrings();
    const uint16_t markable = layers.AddLayerUser("A #4789 layer", 0, 0);
    const uint16_t hidden = layers.AddLayerUser("Hidden", 0, 0);
    ASSERT_EQ(layers.SetVisible(hidden, 0), 1);
    std::vector<EntData*> insets;
    for (long i = 0; i < 9000; ++i) {
        const double zero = i % 3 == 0 ? -0.0 : 0.0;
        const Pt3D a(zero, double(i % 40), zero), b(double(i % 600), zero, double(i % 7));
        EntData* e;
        if (i % 37 == 0) {
            auto* inset = new InsetViewBoxEntity(ENT_SOLID);
            Pt3D pts[2] = {a - Pt3D(0, 5, 0), b};
            inset->AssignPts(pts, 2);
            inset->CalcExtents(17);
            m_list.Insert(inset);
            insets.push_back(inset);
            e = inset;
        } else {
            e = add(a, b);
        }
        if (i % 11 == 0) e->SetLayerId(markable);
        if (i % 53 == 0) e->SetLayerId(hidden);
        if (i % 211 == 0) e->m_flags.owningViewId = 7;
    }
    // Far out on the marked layer, near the list's end: a solid whose view
    // box is made again and a line whose model box is seen.
    auto* far = new InsetViewBoxEntity(ENT_SOLID);
    Pt3D farPts[2] = {Pt3D(0, 1000, 0), Pt3D(1, 2000, 1)};
    far->AssignPts(farPts, 2);
    far->CalcExtents(17);
    far->SetLayerId(markable);
    m_list.Insert(far);
    insets.push_back(far);
    add(Pt3D(0, 0, 0), Pt3D(1, 1, 3000))->SetLayerId(markable);
    for (long i = 0; i < 700; ++i) add(Pt3D(0, 1, 0), Pt3D(2, 3, 4));
    ENT_Hooks().boxViewExtents = [](const Pt3D& lo, const Pt3D& hi, Pt3D* viewLo, Pt3D* viewHi) {
        *viewLo = Pt3D(10 - hi.y, lo.x, -hi.z);
        *viewHi = Pt3D(10 - lo.y, hi.x, -lo.z);
    };
    ENT_Hooks().viewMapsBoxesOntoBoxes = [] { return true; };
    struct Outcome {
        std::vector<double> boxes;
        std::vector<unsigned char> insetExtents;
    };
    auto fitOn = [&](int threads) {
        const int before = ENTLIST_SetReadThreads(threads);
        Outcome out;
        Pt3D fitMin, fitMax, wholeMin, wholeMax;
        ENTLIST_AssignObjectUpdate(1);
        ENTLIST_FitExtents(fitMin, fitMax, wholeMin, wholeMax);
        for (const Pt3D& p : {fitMin, fitMax, wholeMin, wholeMax})
            out.boxes.insert(out.boxes.end(), {p.x, p.y, p.z});
        for (short skip : {0, 1}) {
            ENTLIST_AssignObjectUpdate(1);
            const Box b = extents(5, skip);
            out.boxes.insert(out.boxes.end(), std::begin(b.v), std::end(b.v));
        }
        for (const EntData* e : insets) {
            if (e->Extents() == nullptr) continue;
            const auto* bytes = reinterpret_cast<const unsigned char*>(e->Extents());
            out.insetExtents.insert(out.insetExtents.end(), bytes, bytes + sizeof(EntExtents));
        }
        ENTLIST_SetReadThreads(before);
        return out;
    };
    const Outcome alone = fitOn(1);
    const Outcome shared = fitOn(entity_read::kMostReadThreads);
    ASSERT_EQ(alone.boxes.size(), shared.boxes.size());
    for (size_t i = 0; i < alone.boxes.size(); ++i) {
        EXPECT_EQ(std::signbit(alone.boxes[i]), std::signbit(shared.boxes[i])) << "value " << i;
        EXPECT_EQ(alone.boxes[i], shared.boxes[i]) << "value " << i;
    }
    EXPECT_TRUE(alone.insetExtents == shared.insetExtents);
    // The far entities are in the whole box alone: the solid's view box
    // (10 - 2000, inset by 1) and the line's seen model box (-3000).
    EXPECT_EQ(alone.boxes[6], -1989);
    EXPECT_EQ(alone.boxes[8], -3000);
    EXPECT_GT(alone.boxes[0], -1989);
    EXPECT_GT(alone.boxes[2], -3000);
}

TEST_F(EntListOpsTest, ModeOneSetsTheDocumentExtentsToASingleEntitysBox)
{
    add(Pt3D(1, 2, 3), Pt3D(4, 5, 6));
    extents(1);
    EXPECT_EQ(globals->modelExtentsMin.x, 1);
    EXPECT_EQ(globals->modelExtentsMax.z, 6);
    Pt3D centre, lo, hi;
    ENTLIST_GetCenterExtents(2, &centre, &lo, &hi);
    EXPECT_EQ(centre.y, 3.5);
}

// The extents an open gathers on its walk are those mode 1 sets: shown
// entities with a box outside drawing views, the default box without any,
// and nothing taken while window extents are pending.
TEST_F(EntListOpsTest, GatheredDocumentExtentsAreThoseModeOneSets)
{
    LayerClass layers;
    layerlist = &layers;
    const uint16_t hidden = layers.AddLayerUser("Hidden", 0, 0);
    ASSERT_EQ(layers.SetVisible(hidden, 0), 1);
    enum Kind { Shown, Deleted, OnHiddenLayer, InView, NotShown, Owned, WithoutBox };
    const std::vector<std::vector<Kind>> documents = {
        {},
        {Shown},
        {Deleted, OnHiddenLayer, InView, NotShown, Owned, WithoutBox},
        {Deleted, Shown, OnHiddenLayer, Shown, InView, WithoutBox, Shown},
        {InView, Owned, Shown},
    };
    for (size_t d = 0; d < documents.size(); ++d) {
        m_list.FreeList(1);
        double x = 0;
        for (Kind kind : documents[d]) {
            x += 10;
            TestEntity* e = nullptr;
            if (kind == WithoutBox) {
                e = new TestEntity(ENT_LINE);
                const Pt3D pts[2] = {Pt3D(x, -x, 1), Pt3D(x + 1, 2 * x, 3)};
                e->AssignPts(pts, 2);
                m_list.Insert(e);
            } else {
                e = add(Pt3D(x, -x, 1), Pt3D(x + 1, 2 * x, 3));
            }
            if (kind == Deleted) e->SetDeleted(1);
            if (kind == OnHiddenLayer) e->SetLayerId(hidden);
            if (kind == InView) e->m_flags.owningViewId = 3;
            if (kind == NotShown) e->m_flags.shown = 0;
            if (kind == Owned) e->SetOwnerKind(1);
        }
        ENTLIST_ModelExtentsGather gather;
        m_list.ForEachData([&](EntData* e) { gather.Take(e, e->CheckFlags()); });
        globals->modelExtentsMin = globals->modelExtentsMax = Pt3D(77, 77, 77);
        globals->extentsChanged = 1;
        ASSERT_TRUE(gather.Commit());
        const Pt3D gatheredMin = globals->modelExtentsMin, gatheredMax = globals->modelExtentsMax;
        const short gatheredChanged = globals->extentsChanged;
        globals->modelExtentsMin = globals->modelExtentsMax = Pt3D(77, 77, 77);
        globals->extentsChanged = 1;
        extents(1);
        EXPECT_EQ(gatheredMin, globals->modelExtentsMin) << "document " << d;
        EXPECT_EQ(gatheredMax, globals->modelExtentsMax) << "document " << d;
        EXPECT_EQ(gatheredChanged, globals->extentsChanged) << "document " << d;
    }
    globals->extentsDirty = 1;
    globals->modelExtentsMin = Pt3D(77, 77, 77);
    EXPECT_FALSE(ENTLIST_ModelExtentsGather().Commit()) << "pending window extents: the caller asks mode 1";
    EXPECT_EQ(globals->modelExtentsMin, Pt3D(77, 77, 77));
    globals->extentsDirty = 0;
}

TEST_F(EntListOpsTest, PurgingDeletedEntitiesDissolvesTheirLinksFirst)
{
    TestEntity* a = add(Pt3D(), Pt3D(1, 1, 1));
    TestEntity* b = add(Pt3D(), Pt3D(1, 1, 1));
    TestEntity* c = add(Pt3D(), Pt3D(1, 1, 1));
    LINK_AddPCLink(a, b, LINK_HATCH, 0, 2);
    LINK_AddPCLink(c, b, LINK_HATCH, 0, 2);
    a->m_flags.SetDeleted(1);
    b->m_flags.SetDeleted(1);
    ENTLIST_Delete(nullptr);
    EXPECT_EQ(order(), std::vector<EntData*>{c});
    EXPECT_EQ(LINK_CountLinks(c), 0);
}

TEST_F(EntListOpsTest, CompactingDeletesConsumedBodiesWithoutLinksOnly)
{
    TestEntity* consumed = add(Pt3D(), Pt3D(1, 1, 1), ENT_SOLID);
    TestEntity* linked = add(Pt3D(), Pt3D(1, 1, 1), ENT_SOLID);
    TestEntity* container = add(Pt3D(), Pt3D(1, 1, 1), ENT_SOLID);
    TestEntity* undoable = add(Pt3D(), Pt3D(1, 1, 1));
    TestEntity* free = add(Pt3D(), Pt3D(1, 1, 1));
    consumed->m_flags.ownerKind = 1;
    linked->m_flags.ownerKind = 1;
    LINK_AddPCLink(free, linked, LINK_SOLID_HOLE, 0, 1);
    container->m_flags.SetSubType(53);
    undoable->m_flags.SetDeleted(2);
    ENTLIST_CompactPart(0, nullptr);
    EXPECT_EQ(order(), (std::vector<EntData*>{linked, container, undoable, free}));
    ENTLIST_CompactPart(1, nullptr);
    EXPECT_EQ(order(), (std::vector<EntData*>{linked, free}));
}

// Compacting tells the selection of its deletion before and after, whether
// or not anything was marked, and leaves a list with nothing marked whole.
TEST_F(EntListOpsTest, CompactingTellsTheSelectionEvenWhenNothingIsMarked)
{
    static std::vector<short> told;
    const EntHooks saved = ENT_Hooks();
    ENT_Hooks().notifySelect = [](short step) { told.push_back(step); };
    TestEntity* a = add(Pt3D(), Pt3D(1, 1, 1));
    TestEntity* b = add(Pt3D(), Pt3D(1, 1, 1));
    for (bool marked : {false, true}) {
        SCOPED_TRACE(marked);
        told.clear();
        if (marked) b->m_flags.SetDeleted(2);
        ENTLIST_CompactPart(1, nullptr);
        EXPECT_EQ(told, (std::vector<short>{1, 2}));
        EXPECT_EQ(order(), marked ? std::vector<EntData*>{a} : (std::vector<EntData*>{a, b}));
    }
    ENT_Hooks() = saved;
}

TEST_F(EntListOpsTest, CheckResetsOnlyCoordinatesBeyondTheLimit)
{
    TestEntity* e = add(Pt3D(2e12, 1e12, -3e12), Pt3D(-1e12, 5, 0));
    ENTLIST_Check(0);
    EXPECT_EQ(e->GetPts(0).x, 0.0);
    EXPECT_EQ(e->GetPts(0).y, 1e12);
    EXPECT_EQ(e->GetPts(0).z, 0.0);
    EXPECT_EQ(e->GetPts(1).x, -1e12);
}

TEST_F(EntListOpsTest, DrawingOrderMovesToTheHeadOrTheTail)
{
    TestEntity* a = add(Pt3D(), Pt3D());
    TestEntity* b = add(Pt3D(), Pt3D());
    TestEntity* c = add(Pt3D(), Pt3D());
    BringToBack(a);
    BringToFront(c);
    EXPECT_EQ(order(), (std::vector<EntData*>{a, b, c}));
    BringToBack(c);
    EXPECT_EQ(order(), (std::vector<EntData*>{c, a, b}));
    BringToFront(c);
    EXPECT_EQ(order(), (std::vector<EntData*>{a, b, c}));
}

class DrawnEntity : public TestEntity {
public:
    explicit DrawnEntity(std::vector<EntData*>* drawn) : m_drawn(drawn) {}
    void Draw(short) override { m_drawn->push_back(this); }
    std::vector<EntData*>* m_drawn;
};

TEST_F(EntListOpsTest, RepaintDrawsSelectedEntitiesOverTheOthers)
{
    std::vector<EntData*> drawn;
    auto* sel = new DrawnEntity(&drawn);
    auto* plain = new DrawnEntity(&drawn);
    auto* hidden = new DrawnEntity(&drawn);
    hidden->m_flags.shown = 0;
    sel->m_flags.SetSelected(1);
    for (EntData* e : {static_cast<EntData*>(sel), static_cast<EntData*>(plain), static_cast<EntData*>(hidden)})
        m_list.Insert(e);
    for (short mode : {1, 3}) {
        drawn.clear();
        ENTLIST_Repaint(mode);
        EXPECT_EQ(drawn, (std::vector<EntData*>{plain, sel})) << mode;
    }
    EXPECT_EQ(hidden->m_flags.displayed, 0);
    EXPECT_EQ(plain->m_flags.displayed, 1);
}

TEST_F(EntListOpsTest, LinkQuestionsFollowParents)
{
    TestEntity* solidA = add(Pt3D(), Pt3D(), ENT_SOLID);
    TestEntity* solidB = add(Pt3D(), Pt3D(), ENT_SOLID);
    TestEntity* solidC = add(Pt3D(), Pt3D(), ENT_SOLID);
    LINK_AddPCLink(solidA, solidB, LINK_SOLID_HOLE, 0, 4);
    LINK_AddPCLink(solidB, solidC, LINK_SOLID_HOLE, 0, 4);
    LINK_AddPCLink(solidC, solidA, LINK_SPATIAL, 0, 1);  // a cycle ends
    EXPECT_FALSE(ParentIsSelected(solidC));
    solidA->m_flags.SetSelected(1);
    for (EntListElement* el = m_list.GetFirst(); el; el = el->Next()) el->Data()->m_flags.scratchMark = 0;
    EXPECT_TRUE(ParentIsSelected(solidC));
    EXPECT_EQ(FindDefaultLayer(), solidA->LayerId());

    TestEntity* curve = add(Pt3D(), Pt3D());
    EXPECT_FALSE(ENTLIST_ObjectIsChild(curve, 0));
    LINK_AddPCLink(solidA, curve, LINK_SPATIAL, 0, 1);
    EXPECT_TRUE(ENTLIST_ObjectIsChild(curve, 0));
    ENT_Hooks().hasAssoc = [] { return false; };
    EXPECT_FALSE(ENTLIST_ObjectIsChild(curve, 0));
}

TEST_F(EntListOpsTest, RenderEntitiesOfSelectedBodiesAreSelected)
{
    TestEntity* surface = add(Pt3D(), Pt3D(), ENT_FREEFORM_SURFACE);
    TestEntity* decal = add(Pt3D(), Pt3D(), ENT_RENDER_DECAL);
    TestEntity* props = add(Pt3D(), Pt3D(), ENT_RENDER_PROPS);
    LINK_AddPCLink(surface, decal, LINK_RENDER_DECAL, 0, 3);
    LINK_AddPCLink(surface, props, LINK_RENDER_PROPS, 0, 3);
    surface->m_flags.SetSelected(1);
    qozList found;
    EXPECT_EQ(SelectRenderLinkedEntitiesOfSelectedEntities(&found), 2);
    EXPECT_EQ(LINK_ListEntity(&found, 0), decal);
    EXPECT_EQ(props->m_flags.selected, 1);
}

TEST_F(EntListOpsTest, ASelectionScopeListsTheSelectionAndGathersWhatIsSelectedMeanwhile)
{
    TestEntity* surface = add(Pt3D(), Pt3D(), ENT_FREEFORM_SURFACE);
    TestEntity* decal = add(Pt3D(), Pt3D(), ENT_RENDER_DECAL);
    TestEntity* other = add(Pt3D(), Pt3D());
    LINK_AddPCLink(surface, decal, LINK_RENDER_DECAL, 0, 3);
    surface->m_flags.SetSelected(1);
    other->m_flags.SetSelected(1);
    auto listed = [] {
        std::vector<EntData*> out;
        ENTLIST_ForEachSelected([&](EntData* e) { out.push_back(e); });
        return out;
    };
    EXPECT_EQ(listed(), (std::vector<EntData*>{surface, other}));
    {
        SelectionScope scope({surface});
        EXPECT_EQ(listed(), std::vector<EntData*>{surface});
        EXPECT_EQ(SelectRenderLinkedEntitiesOfSelectedEntities(nullptr), 1);
        EXPECT_EQ(listed(), (std::vector<EntData*>{surface, decal}));
        decal->m_flags.SetSelected(0);
        EXPECT_EQ(listed(), std::vector<EntData*>{surface});
    }
    EXPECT_EQ(SelectionScope::Active(), nullptr);
}

TEST_F(EntListOpsTest, AWindowPointMustLieStrictlyInsideTheBox)
{
    TestEntity* e = add(Pt3D(), Pt3D(1, 1, 1));
    e->CalcExtents(17);
    const EntExtents* x = e->Extents();
    ASSERT_NE(x, nullptr);
    EXPECT_FALSE(ObjInExtents(e, x->winMinX, x->winMinY));
    EXPECT_FALSE(ObjInExtents(nullptr, 0, 0));
}

}  // namespace
