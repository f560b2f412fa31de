#include <gtest/gtest.h>

#include <vector>

#include "display/view.h"
#include "entities/core/entity.h"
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
    ENT_Hooks() = saved;
}

}  // namespace
