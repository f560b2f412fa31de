#include <gtest/gtest.h>

#include <vector>

#include "display/view.h"
#include "entities/core/entity.h"
#include "entities/core/face_list.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "base/safe_memory.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/select_records.h"
#include "input/entity_pick_tests.h"

namespace {

struct Polyline : EntData {
    Polyline(std::vector<Pt3D> pts, EntType type = ENT_LINE, unsigned char subKind = 0)
    {
        m_flags.type = type;
        m_flags.SetSubType(subKind);
        AssignPts(pts.data(), static_cast<long>(pts.size()));
    }
};

// The default view maps model x and y to view x and y unchanged.
class PickTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = curview;
        view.SetWinLimits(0, 0, 1000, 1000);
        curview = &view;
        rec.partIds = ids;
        rec.partCapacity = 8;
    }
    void TearDown() override { curview = saved; }

    ViewClass view;
    ViewClass* saved = nullptr;
    long ids[8] = {};
    SelectInfoStruct rec;
    SelectStruct req;
    double box[4] = {10, 10, 20, 20};
};

TEST_F(PickTests, SegmentsCrossingTheBoxAreHitAtTheMiddleOfTheirInsidePiece)
{
    const struct {
        Pt3D a, b;
        short hit;
        double t;
        const char* what;
    } cases[] = {
        {{0, 15, 0}, {40, 15, 0}, 1, 0.375, "through, both ends outside"},
        {{15, 15, 0}, {15, 15, 0}, 1, 0.0, "a point inside"},
        {{12, 12, 0}, {18, 12, 0}, 1, 0.5, "wholly inside"},
        {{0, 0, 0}, {40, 0, 0}, 0, 0, "below"},
        {{0, 0, 0}, {9, 30, 0}, 0, 0, "past the corner"},
        {{15, 0, 0}, {15, 40, 0}, 1, 0.375, "vertical"},
    };
    for (const auto& c : cases) {
        double t = -1;
        EXPECT_EQ(ENTSEL_SegInBox(c.a, c.b, box, t), c.hit) << c.what;
        if (c.hit) {
            EXPECT_NEAR(t, c.t, 1e-12) << c.what;
        }
    }
    curview = nullptr;
    double t = 0;
    EXPECT_EQ(ENTSEL_SegInBox(Pt3D(0, 15, 0), Pt3D(40, 15, 0), box, t), 0);
}

TEST_F(PickTests, DefiningPointSegmentsRecordTheirFirstHit)
{
    Polyline line({Pt3D(0, 0, 0), Pt3D(0, 15, 0), Pt3D(40, 15, 0), Pt3D(15, 40, 0), Pt3D(15, 0, 0)});
    EXPECT_EQ(ENTSEL_CheckPtSegInBox(&line, req, box, &rec), 1);
    EXPECT_EQ(rec.partCount, 1);
    EXPECT_EQ(rec.ent, &line);
    EXPECT_EQ(rec.kind, PICK_KIND_SEGMENT);
    EXPECT_EQ(ids[0], -1);
    EXPECT_NEAR(rec.points[0].x, 15, 1e-12);
    EXPECT_NEAR(rec.points[0].y, 15, 1e-12);
}

TEST_F(PickTests, EveryHitWhenTheRequestAsksForAll)
{
    Polyline line({Pt3D(0, 15, 0), Pt3D(40, 15, 0), Pt3D(15, 40, 0), Pt3D(15, 0, 0)});
    req.multiHit = 1;
    EXPECT_EQ(ENTSEL_CheckPtSegInBox(&line, req, box, &rec), 1);
    EXPECT_EQ(rec.partCount, 2);  // the diagonal 40,15 - 15,40 misses
    // A full record takes no more hits.
    SelectInfoStruct full;
    long one[1];
    full.partIds = one;
    full.partCapacity = 1;
    EXPECT_EQ(ENTSEL_CheckPtSegInBox(&line, req, box, &full), 1);
    EXPECT_EQ(full.partCount, 1);
}

TEST_F(PickTests, SeparateSegmentLinesPairTheirPoints)
{
    // As a polyline the middle leg crosses the box; as separate segments
    // only the pairs (0, 1) and (2, 3) count, and both miss.
    const std::vector<Pt3D> pts{Pt3D(0, 0, 0), Pt3D(5, 15, 0), Pt3D(25, 15, 0), Pt3D(25, 30, 0)};
    Polyline polyline(pts);
    Polyline segments(pts, ENT_LINE, 2);
    EXPECT_EQ(ENTSEL_CheckPtSegInBox(&polyline, req, box, &rec), 1);
    rec.partCount = 0;
    EXPECT_EQ(ENTSEL_CheckPtSegInBox(&segments, req, box, &rec), 0);
    Polyline none({});
    EXPECT_EQ(ENTSEL_CheckPtSegInBox(&none, req, box, &rec), 0);
}

TEST_F(PickTests, InstalledInTheEntitySlot)
{
    EntHooks saved = ENT_Hooks();
    ENTSEL_InstallPickTests();
    EXPECT_EQ(ENT_Hooks().checkPtSegInBox, &ENTSEL_CheckPtSegInBox);
    EXPECT_EQ(ENT_Hooks().checkDefPtInBox, &ENTSEL_CheckDefPtInBox);
    EXPECT_EQ(ENT_Hooks().checkDPtSegInBox, &ENTSEL_CheckDPtSegInBox);
    ENT_Hooks() = saved;
}


TEST_F(PickTests, DefiningPointsOnTheBoxEdgeAreOutside)
{
    const struct {
        Pt3D p;
        short hit;
    } cases[] = {
        {{15, 15, 0}, 1}, {{10, 15, 0}, 0}, {{20, 15, 0}, 0}, {{15, 10, 0}, 0}, {{15, 20, 0}, 0}, {{10.001, 19.999, 0}, 1},
    };
    for (const auto& c : cases) {
        Polyline one({Pt3D(0, 0, 0), c.p});
        rec.partCount = 0;
        EXPECT_EQ(ENTSEL_CheckDefPtInBox(&one, req, box, &rec), c.hit) << c.p.x << "," << c.p.y;
        if (c.hit) {
            EXPECT_EQ(ids[0], 1);
            EXPECT_EQ(rec.kind, PICK_KIND_DEF_POINTS);
        }
    }
}

// A line whose display points are packed polylines (layout 5).
struct SelectPackedLines : EntData {
    explicit SelectPackedLines(std::vector<DPt3D> pts, short layout)
    {
        m_flags.type = ENT_POLYGON;
        m_displayPts = new DPt3D[pts.size()];
        for (size_t i = 0; i < pts.size(); ++i) m_displayPts[i] = pts[i];
        m_numDisplayPts = static_cast<int32_t>(pts.size());
        m_displayPtKind = layout;
    }
    ~SelectPackedLines() override
    {
        delete[] m_displayPts;
        m_displayPts = nullptr;
        m_numDisplayPts = 0;
    }
};

TEST_F(PickTests, DisplaySegmentsByTheirLayout)
{
    // Two packed polylines: the first misses, the second crosses the box.
    SelectPackedLines packed({DPt3D(2, 0, 0), DPt3D(2, 0, 0), DPt3D(0, 0, 0), DPt3D(40, 0, 0), DPt3D(2, 0, 0),
                              DPt3D(0, 15, 0), DPt3D(40, 15, 0)},
                             5);
    EXPECT_EQ(ENTSEL_CheckDPtSegInBox(&packed, req, box, &rec), 1);
    EXPECT_EQ(rec.kind, PICK_KIND_SEGMENT);
    EXPECT_EQ(ids[0], -1);
    EXPECT_NEAR(rec.points[0].x, 15, 1e-6);
    // A damaged count is read no further than the array goes.
    SelectPackedLines damaged({DPt3D(3, 0, 0), DPt3D(900, 0, 0), DPt3D(0, 15, 0)}, 5);
    rec.partCount = 0;
    EXPECT_EQ(ENTSEL_CheckDPtSegInBox(&damaged, req, box, &rec), 0);
    // Separate segments pair their points; one polyline joins them.
    const std::vector<DPt3D> pts{DPt3D(0, 0, 0), DPt3D(5, 15, 0), DPt3D(25, 15, 0), DPt3D(25, 30, 0)};
    SelectPackedLines pairs(pts, 6), chain(pts, 0);
    rec.partCount = 0;
    EXPECT_EQ(ENTSEL_CheckDPtSegInBox(&pairs, req, box, &rec), 0);
    EXPECT_EQ(ENTSEL_CheckDPtSegInBox(&chain, req, box, &rec), 1);
    // Display points inside: kind 2 for a curve.
    rec.partCount = 0;
    SelectPackedLines inside({DPt3D(0, 0, 0), DPt3D(12, 13, 0)}, 0);
    EXPECT_EQ(ENTSEL_CheckDPtInBox(&inside, req, box, &rec), 1);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(rec.kind, PICK_KIND_SEGMENT);
}

TEST_F(PickTests, AnOwnedPartIdArrayGrowsBeforeItFills)
{
    SelectInfoStruct owned;
    owned.partIds = static_cast<long*>(SafeMalloc(2 * sizeof(long), 0));
    owned.partCapacity = 2;
    owned.ownsPartIds = 1;
    for (long i = 0; i < 30; ++i) ASSERT_EQ(ENTSEL_AddPId(&owned, nullptr, i, Pt3D(i, 0, 0), nullptr, 1), 1);
    EXPECT_EQ(owned.partCount, 30);
    EXPECT_GE(owned.partCapacity, 31);
    EXPECT_EQ(owned.partIds[29], 29);
    EXPECT_EQ(owned.points[9].x, 9);  // points for the first ten only
    SafeFree(owned.partIds);
    // A lent array is never grown.
    long two[2];
    SelectInfoStruct lent;
    lent.partIds = two;
    lent.partCapacity = 2;
    EXPECT_EQ(ENTSEL_AddPId(&lent, nullptr, 1, Pt3D(), nullptr, 1), 1);
    EXPECT_EQ(ENTSEL_AddPId(&lent, nullptr, 2, Pt3D(), nullptr, 1), 1);
    EXPECT_EQ(ENTSEL_AddPId(&lent, nullptr, 3, Pt3D(), nullptr, 1), 0);
}

// An object whose facets come from a face list of the test's own.
struct SelectFaceted : EntData {
    explicit SelectFaceted(EntType type) { m_flags.type = type; }
    FaceListClass* GetFaceList() override { return &faces; }
    // A face of these vertices and the triangles (i, i + 1, i + 2) at the
    // given first indexes.
    void face(long id, std::vector<Pt3D> vertices, std::vector<long> firsts)
    {
        faces.Init(id, static_cast<long>(vertices.size()), 0, static_cast<long>(firsts.size()));
        for (const Pt3D& p : vertices) faces.AddVertex(id, p.x, p.y, p.z);
        for (long i : firsts) faces.AddFacet(id, i, i + 1, i + 2, -1, -1, -1, -1, -1);
    }
    FaceListClass faces;
};

TEST_F(PickTests, TwoFacetsOfOneFaceUnderTheCentreLeaveTheNearerHit)
{
    view.data.eyePt = Pt3D(15, 15, 100);
    view.data.viewNorm = Pt3D(0, 0, -1);
    SelectFaceted solid(ENT_SOLID);
    // Face 7: two triangles over the box centre, at z 5 and z 9 (nearer).
    solid.face(7, {Pt3D(0, 0, 5), Pt3D(30, 0, 5), Pt3D(15, 30, 5), Pt3D(0, 0, 9), Pt3D(30, 0, 9), Pt3D(15, 30, 9)},
               {0, 3});
    // Face 3, farther still.
    solid.face(3, {Pt3D(0, 0, 1), Pt3D(30, 0, 1), Pt3D(15, 30, 1)}, {0});
    req.multiHit = 1;
    ASSERT_EQ(ENTSEL_SelectFacets(&solid, req, box, &rec), 1);
    ASSERT_EQ(rec.partCount, 2);
    EXPECT_EQ(rec.kind, PICK_KIND_FACE);
    EXPECT_EQ(ids[0], 7);  // nearest first
    EXPECT_NEAR(rec.points[0].z, 9, 1e-6);
    EXPECT_EQ(ids[1], 3);
    EXPECT_NEAR(rec.points[1].z, 1, 1e-6);
    EXPECT_EQ(rec.params[0], 0.5);
}

TEST_F(PickTests, AMeshIsNotHitWhereItHasNoFacet)
{
    view.data.eyePt = Pt3D(0, 0, 100);
    view.data.viewNorm = Pt3D(0, 0, -1);
    SelectFaceted mesh(ENT_MESH);
    // One facet over (0..6, 0..6); the vertices 3 to 5 lie under the box
    // but no facet uses them. A copy of the face with its vertex array
    // reversed but the same facet indexes would name them.
    mesh.face(0, {Pt3D(0, 0, 0), Pt3D(6, 0, 0), Pt3D(0, 6, 0), Pt3D(0, 0, 0), Pt3D(30, 0, 0), Pt3D(15, 30, 0)}, {0});
    EXPECT_EQ(ENTSEL_SelectFacets(&mesh, req, box, &rec), 0);
    EXPECT_EQ(rec.partCount, 0);
    double onFacet[4] = {1, 1, 2, 2};
    EXPECT_EQ(ENTSEL_SelectFacets(&mesh, req, onFacet, &rec), 1);
}

// An object with extents of the test's choosing (view coordinates are
// model coordinates in the default view).
struct SelectBoxed : EntData {
    SelectBoxed(Pt3D lo, Pt3D hi)
    {
        m_flags.type = ENT_LINE;
        const Pt3D pts[2] = {lo, hi};
        AssignPts(pts, 2);
        CalcExtents(17);
    }
    EntExtents& box() { return *const_cast<EntExtents*>(Extents()); }
};

TEST_F(PickTests, ExtentsDecideInAnAxisViewAndAreRecomputedInAnObliqueOne)
{
    SelectClass selection;
    gSelect = &selection;
    double big[4] = {0, 0, 100, 100};
    SelectBoxed inside(Pt3D(10, 10, 0), Pt3D(90, 90, 0));
    EXPECT_EQ(ENTSEL_CheckObjExtents(req, &inside, big, &rec), 1);
    EXPECT_EQ(rec.kind, PICK_KIND_EXTENTS);
    EXPECT_EQ(rec.ent, &inside);
    // Cached extents that stick out of the box (as a model box seen
    // askew does) while the object itself lies inside.
    SelectBoxed askew(Pt3D(10, 10, 0), Pt3D(90, 90, 0));
    askew.box().viewMin = Pt3D(-5, -5, 0);
    view.data.viewNorm = Pt3D(0, 0, -1);
    EXPECT_EQ(ENTSEL_CheckObjExtents(req, &askew, big, &rec), 0);
    view.data.viewNorm = Pt3D(0.6, 0, -0.8);
    EXPECT_EQ(ENTSEL_CheckObjExtents(req, &askew, big, &rec), 1);
    // Disjoint boxes are not recomputed.
    SelectBoxed away(Pt3D(200, 200, 0), Pt3D(300, 300, 0));
    EXPECT_EQ(ENTSEL_CheckObjExtents(req, &away, big, &rec), 0);
    gSelect = nullptr;
}

TEST_F(PickTests, EnclosingExtentsPassWithinTheHitRadius)
{
    SelectClass selection;
    gSelect = &selection;
    SCData snap;
    SmartCursor = &snap;
    snap.hitRadius = 12;
    double big[4] = {0, 0, 100, 100};
    SelectBoxed reaching(Pt3D(-50, -50, 0), Pt3D(95, 150, 0));
    SelectBoxed shortOf(Pt3D(-50, -50, 0), Pt3D(80, 150, 0));
    view.data.viewNorm = Pt3D(0, 0, -1);
    EXPECT_EQ(ENTSEL_CheckObjExtents(req, &reaching, big, &rec), 0);
    EXPECT_EQ(ENTSEL_CheckObjExtents(req, &shortOf, big, &rec), 0);
    req.enclosingMode = 1;
    EXPECT_EQ(ENTSEL_CheckObjExtents(req, &reaching, big, &rec), 1);
    EXPECT_EQ(ENTSEL_CheckObjExtents(req, &shortOf, big, &rec), 0);
    SmartCursor = nullptr;
    gSelect = nullptr;
}

TEST_F(PickTests, TheBoxCentreProjectsOntoAPlane)
{
    Pt3D out;
    ASSERT_EQ(ENTSEL_ProjSelectPoint(box, Pt3D(0, 0, 1), Pt3D(0, 0, 7), &out), 1);
    EXPECT_NEAR(out.x, 15, 1e-9);
    EXPECT_NEAR(out.y, 15, 1e-9);
    EXPECT_NEAR(out.z, 7, 1e-9);
}

}  // namespace
