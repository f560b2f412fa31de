// The point entity: records, extents, picking, drawing, undo, copies, the
// point sets along a curve with their children, and the layer buttons.
#include <gtest/gtest.h>

#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "line_point_support.h"
#include "ui/dialog.h"

namespace {

using entity_testing::kAllKinds;
using entity_testing::Stream;

using PointTest = CurveEntityTest;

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
            Stream s;
            ASSERT_EQ(ENTLIST_WriteEntities(s.get(), kind, written, level), 1);
            const std::string bytes = s.bytes();
            s.rewind();
            EntListClass read;
            ASSERT_EQ(ENTLIST_ReadEntities(s.get(), kind, read), 1);
            auto* ra = dynamic_cast<PointClass*>(read.GetFirstData());
            auto* rb = dynamic_cast<PointClass*>(read.GetLastData());
            ASSERT_NE(ra, nullptr);
            ASSERT_NE(rb, nullptr);
            EXPECT_TRUE(near3(ra->GetPts(0), a, 0));
            EXPECT_TRUE(near3(rb->GetPts(0), b, 0));
            EXPECT_EQ(ra->m_flags.pen.GetArrowStart(), 3) << "the marker symbol";
            EXPECT_EQ(rb->m_flags.subType, POINT_SUBKIND_LAYER_DOWN);
            Stream again;
            ENTLIST_WriteEntities(again.get(), kind, read, level);
            EXPECT_EQ(again.bytes(), bytes);
        }
    }
}

TEST_F(PointTest, APointTakesTheCurrentSymbolAndKeepsItsPositionAsExtents)
{
    CurSymbol = 5;
    Pt3D at(1, 2, 3);
    PointClass p(at);
    CurSymbol = 0;
    EXPECT_EQ(p.m_flags.type, ENT_POINT);
    EXPECT_EQ(p.m_flags.pen.GetArrowStart(), 5);
    ASSERT_NE(p.Extents(), nullptr);
    EXPECT_TRUE(near3(p.Extents()->modelMin, at, 0));
    EXPECT_TRUE(near3(p.Extents()->modelMax, at, 0));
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
    double around[4] = {4, 4, 6, 6}, away[4] = {10, 10, 12, 12};
    pick.defPtHit = 1;
    EXPECT_EQ(p.EntSelect(settings, around, &info), 1);
    EXPECT_EQ(pick.calls, std::vector<std::string>{"defpt"});
    pick.calls.clear();
    EXPECT_EQ(p.EntSelect(settings, away, &info), 0);
    EXPECT_TRUE(pick.calls.empty());
}

TEST_F(PointTest, DrawingShowsOneMarker)
{
    static std::vector<Pt3D> markers;
    markers.clear();
    ENT_Hooks().drawMarker = [](Pt3D* p, short) { markers.push_back(*p); };
    Pt3D at(1, 2, 3);
    PointClass p(at);
    p.Draw(1);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_TRUE(near3(markers[0], at, 0));
}

TEST_F(PointTest, UndoAndCopies)
{
    UndoRecorder undo;
    Pt3D at(1, 0, 0);
    PointClass p(at);
    p.m_flags.selected = 1;
    const std::string id = std::to_string(p.m_flags.id);
    p.Undo(3, 0);
    p.Undo(2, 0);
    EXPECT_EQ(undo.calls, (std::vector<std::string>{"remove:" + id + ":0", "flags:" + id}));
    Matrix4 m;
    m.translate(0, 0, 4);
    std::unique_ptr<EntData> copy(p.Copy(m));
    ASSERT_NE(dynamic_cast<PointClass*>(copy.get()), nullptr);
    EXPECT_TRUE(near3(copy->GetPts(0), Pt3D(1, 0, 4)));
    EXPECT_NE(copy->m_flags.id, p.m_flags.id);
    EXPECT_EQ(copy->m_flags.selected, 0);
}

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
        LINK_AddPCLink(curve, master, LINK_PT_ALONG_CURVE, 0, 1);
    }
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
    master->SetCount(3);
    EXPECT_EQ(master->Regen(), 1);
    EXPECT_EQ(positions(), (std::vector<double>{0, 5, 10}));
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
    LINK_RemoveLinks(curve, 0, 0);
    master->m_flags.regenDue = 1;
    EXPECT_EQ(master->Regen(), 0);
    EXPECT_EQ(master->m_flags.regenDue, 0);
}

TEST_F(PointTest, LayerButtonsAnswerClicksCloseToThem)
{
    LayerClass layers(1);
    layerlist = &layers;
    // Room to step up: another visible layer after the working one.
    const uint16_t next = layers.AddLayerUser("Next", 0, 0);
    layers.SetLayerBit(next, 1, LAYER_Visible);
    ENT_Hooks().modToWin = [](const Pt3D& p, short* h, short* v) {
        *h = static_cast<short>(p.x);
        *v = static_cast<short>(p.y);
    };
    Pt3D at(100, 100, 0);
    auto* up = new PointClass(at);
    up->m_flags.SetSubType(POINT_SUBKIND_LAYER_UP);
    up->m_flags.layerId = layers.GetWork();
    thelist->Insert(up);
    const struct {
        short h, v;
        short hit;
    } rows[] = {{129, 100, 1}, {130, 100, 0}, {71, 109, 1}, {100, 110, 0}, {100, 90, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.h << "," << r.v);
        NewOption = 0;
        layers.SetWork(up->m_flags.layerId);
        const uint16_t before = layers.GetWork();
        EXPECT_EQ(POINT_CheckNext(r.h, r.v), r.hit);
        EXPECT_EQ(NewOption, r.hit);
        if (r.hit) EXPECT_NE(layers.GetWork(), before) << "the working layer stepped";
    }
    // Hot buttons answer after the layer buttons.
    static int actions;
    actions = 0;
    ENT_Hooks().hotButtonAction = [](EntData*, short h, short) {
        ++actions;
        return h > 500;
    };
    auto* button = new entity_testing::TestEntity(ENT_HOT_BUTTON);
    button->m_flags.layerId = layers.GetWork();
    thelist->Insert(button);
    NewOption = 0;
    EXPECT_EQ(POINT_CheckNext(600, 100), 1);
    EXPECT_EQ(NewOption, 1);
    EXPECT_EQ(POINT_CheckNext(300, 100), 0);
    EXPECT_EQ(actions, 2);
    globals->keyState[GlobalClass::optionKeyState] = 1;
    EXPECT_EQ(POINT_CheckNext(100, 100), 0) << "Option held";
    EXPECT_EQ(POINT_CheckNext(600, 100), 0);
    NewOption = 0;
    layerlist = nullptr;
}

}  // namespace
