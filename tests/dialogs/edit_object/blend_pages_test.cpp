// The blend pages of the object editing dialog: the rows, labels and layout
// of every per-edge blend type, what Apply writes of an edited row, the two-
// and one-value pages, fillets rebuilt at the typed radii, and the edge the
// page highlights on the drawing.
#include "dialogs/edit_object/blend_pages.h"

#include <cmath>

#include <gtest/gtest.h>

#include "base/string_utils.h"
#include "base/math/math_upcalls.h"
#include "display/drawing_windows.h"
#include "display/line_drawing.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "entities/core/links.h"
#include "entities/solids/feature_params.h"
#include "platform/windows.h"
#include "solid_pages_fixture.h"
#include "support/inverted_pixels.h"
#include "entities/core/select_records.h"
#include "input/selection.h"
#include "tools/solids/feature_commit.h"
#include "tools/solids/solid_tool_values.h"
#include "tools/solids/variable_blends.h"

using namespace edit_object_testing;

namespace {

using M = qozSolBlendMultiEdgeEditPage;
constexpr double kPi = 3.14159265358979323846;

class BlendPagesTest : public SolidPagesTest {
protected:
    // A blend of the code, not built, with one record per id whose values
    // are `v` (lengths in inches).
    SolidClass* blendOf(unsigned code, const std::vector<long>& ids, const double (&v)[4])
    {
        struct Make {
            unsigned code;
            unsigned char sub;
            std::initializer_list<short> options;
            double third;
        };
        static const Make kMakes[] = {
            {0xd00001, 235, {0, 0, 0, 22}, 0},  {0x500002, 235, {0, 0, 0, 22}, 0.5}, {0x400800, 235, {0, 1}, 0},
            {0x001000, 235, {0, 0, 0, 21}, 0},  {0x000100, 235, {4}, 0},             {0xf00001, 211, {0, 0}, 0},
            {0xf00002, 211, {0, 20}, 0},        {0x600800, 211, {0, 22}, 0},         {0x601000, 211, {0, 51}, 0},
            {0xf00004, 175, {0, 0}, 0},         {0xe00400, 175, {0, 40}, 0},         {0xe00100, 176, {0, 0}, 0},
            {0xe00200, 176, {0, 30}, 0},        {0x400200, 236, {3}, 0},             {0x100008, 236, {1}, 0},
            {0x100004, 222, {}, 0},
        };
        for (const Make& m : kMakes) {
            if (m.code != code) continue;
            SolidClass* s = feature(m.sub, {1.0, 0.25, m.third, 0, 0, 0.125}, m.options);
            EXPECT_EQ(BLEND_TypeOf(*s), code);
            long sequence = 1;
            for (long id : ids) {
                const BlendCodeRow* row = BLENDPAGE_Row(code);
                if (row != nullptr && row->record == BlendRecordKind::Variable)
                    BLEND_SetVariableEdgeProperties(*s, sequence++, id, v[0], v[1]);
                else if (row != nullptr && row->record == BlendRecordKind::Chamfer)
                    BLEND_SetChamferEdgeProperties(*s, id, v[0], v[1], v[2], v[3]);
                else
                    BLEND_SetLinearEdgeProperties(*s, id, 100 + id, 200 + id, v[0], v[1], 1);
            }
            return s;
        }
        ADD_FAILURE() << "no such code";
        return nullptr;
    }
    static KernelBlendData dataOf(SolidClass* s)
    {
        KernelBlendData d;
        EXPECT_TRUE(SOLIDS_BlendData(s, &d));
        return d;
    }
    static qozListControl& edges() { return *dynamic_cast<qozListControl*>(pTheEntEditDlg->FindControl(M::kList)); }
    void chooseRow(unsigned i)
    {
        edges().SetCurItem(i);
        qozEventList picked(EVT_LIST_SELCHANGE, &edges());
        pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, M::kList, picked);
    }
    std::string row(unsigned i) const
    {
        char t[256] = "";
        edges().GetItem(i, t, sizeof t);
        return t;
    }
    unsigned rowCount() const
    {
        unsigned n = 0;
        edges().GetItemCount(&n);
        return n;
    }
    qozRect bounds(unsigned id) const
    {
        qozRect r;
        pTheEntEditDlg->GetControlBounds(id, r);
        return r;
    }
    static std::string num(double v)
    {
        char t[40];
        STR_Format(v, t, 32, 1, 0);
        return t;
    }
    static std::string angle(double degrees)
    {
        char t[40];
        STR_FormatAngle(degrees, 6, t, 32);
        return t;
    }
    // The top edges of a block that run along X, at its low and high Y.
    static std::vector<long> topEdgesAlongX(SolidClass* block)
    {
        qozList ids(sizeof(long), 16);
        GEI_GetEntityIds(block, 2, &ids);
        std::vector<std::pair<double, long>> found;
        double top = -1e300;
        struct Edge {
            long id;
            Pt3D s, e;
        };
        std::vector<Edge> edges;
        for (long i = 0; i < ids.Count(); ++i) {
            Edge x{*static_cast<const long*>(ids.Data(i)), {}, {}};
            GEI_EdgeProperties(block, x.id, nullptr, &x.s, &x.e, nullptr, nullptr, nullptr, nullptr);
            top = std::max(top, std::max(x.s.z, x.e.z));
            edges.push_back(x);
        }
        for (const Edge& x : edges)
            if (std::fabs(x.s.z - top) < 1e-9 && std::fabs(x.e.z - top) < 1e-9 && std::fabs(x.s.y - x.e.y) < 1e-9)
                found.emplace_back(x.s.y, x.id);
        std::sort(found.begin(), found.end());
        std::vector<long> out;
        for (auto& f : found)
            out.push_back(f.second);
        return out;
    }
    // A constant fillet of the block's two top edges along X, committed as
    // the fillet tool commits one.
    SolidClass* filletedBlock(SolidClass*& block, double radius)
    {
        block = primitive(120, {10, 10, 10});
        auto* f = new BlendSolidClass();
        f->m_flags.SetSubType(235);
        f->data.options[3] = 22;
        f->data.values[0] = radius;
        for (long edge : topEdgesAlongX(block)) {
            long face1 = 0, face2 = 0;
            GEI_GetFaceFromEdge(block, edge, &face1, &face2);
            f->SetEdgeProperties(edge, face1, face2, radius, 0);
        }
        FeatureCommit commit;
        commit.parent = block;
        commit.feature = f;
        commit.linkKind = LINK_SOLID_FILLET;
        commit.undoName = 1159;
        EXPECT_EQ(SOLIDU_CommitFeature(commit), 1);
        return f;
    }
    static double filletVolume(std::initializer_list<double> radii)
    {
        double cut = 0;
        for (double r : radii)
            cut += (1 - kPi / 4) * r * r * 10;
        return 1000 - cut;
    }
};

// Over the twelve per-edge codes in a millimetre document: the labels shown,
// the row text, lengths converted and angles and positions not, and the
// setback row with the layout it takes.
TEST_F(BlendPagesTest, EveryPerEdgeCodeShowsItsLabelsRowTextAndSetbackRow)
{
    millimetres();
    open();
    struct Case {
        unsigned code;
        std::vector<std::string> labels; // empty: hidden
        std::string rowText;              // of edge 7
        std::vector<double> shownValues;
        bool setback;
    };
    const std::string e = text(2487) + "_7  ";
    const Case cases[] = {
        {0xd00001, {text(67), "", "", ""}, e + text(153) + "=" + num(25.4), {25.4}, true},
        {0xf00001, {text(618), "", "", ""}, e + "L=" + num(25.4), {25.4}, true},
        {0x400800, {text(2203), "", "", ""}, e + text(647) + "=" + num(25.4), {25.4}, false},
        {0x601000, {text(2203), "", "", ""}, e + text(647) + "=" + num(25.4), {25.4}, false},
        {0x500002, {text(1160), text(1161), "", ""}, e + text(1160) + "=" + num(25.4) + " " + text(1161) + "=" + num(1143), {25.4, 1143},
         false},
        {0xe00100, {text(256), text(257), "", ""}, e + text(256) + "=" + num(25.4) + " " + text(257) + "=" + num(1143), {25.4, 1143}, true},
        {0xf00002, {text(256), text(257), "", ""}, e + text(256) + "=" + num(25.4) + " " + text(257) + "=" + num(1143), {25.4, 1143}, true},
        {0xf00004, {text(618), "Angle", "", ""}, e + text(256) + "=" + num(25.4) + " " + text(154) + "=" + angle(45), {25.4, 45},
         true},
        {0xe00200, {text(256), text(257), text(3105), text(3106)},
         "E_7  " + text(256) + "=" + num(25.4) + " " + text(257) + "=" + num(1143) + " " + text(3105) + "=" + num(50.8) + " " + text(3106) + "=" + num(762),
         {25.4, 1143, 50.8, 762}, true},
        {0xe00400, {text(256), "Angle 1", text(257), "Angle 2"},
         "E_7  " + text(256) + "=" + num(25.4) + " " + text(258) + "=" + angle(45) + " " + text(257) + "=" + num(50.8) + " " + text(259) + "=" +
             angle(30),
         {25.4, 45, 50.8, 30}, true},
        {0x400200, {text(67), text(2458), "", ""}, e + text(153) + "=" + num(25.4) + " " + text(2493) + "=" + num(0.25), {25.4, 0.25},
         false},
        {0x600800, {text(2203), text(2458), "", ""}, e + text(647) + "=" + num(25.4) + " " + text(2493) + "=" + num(0.25), {25.4, 0.25},
         false},
    };
    qozRect listWithSetback{}, groupWithSetback{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const BlendCodeRow* r = BLENDPAGE_Row(c.code);
        ASSERT_NE(r, nullptr);
        // Lengths of 1, 45, 2 and 30 inches; angles of 45 and 30 degrees; a
        // position of 0.25.
        double v[4] = {1, 45, 2, 30};
        if (r->record == BlendRecordKind::Variable) v[1] = 0.25;
        SolidClass* b = blendOf(c.code, {7, 9}, v);
        select({b});
        ASSERT_TRUE(page<M>()->QryShowIt());
        chooseTab(0);
        ASSERT_EQ(rowCount(), 2u);
        EXPECT_EQ(row(0), c.rowText);
        EXPECT_EQ(field(*pTheEntEditDlg, M::kGroup), text(2489)) << "no row is current after the fill";
        chooseRow(0);
        EXPECT_EQ(field(*pTheEntEditDlg, M::kGroup),
                  text((c.code & 0x200000) ? 3108 : 2488) + " 1 / 2");
        for (unsigned k = 0; k < 4; ++k) {
            const bool on = !c.labels[k].empty();
            EXPECT_EQ(controlVisible(*pTheEntEditDlg, M::kValueLabel + 2 * k), on) << k;
            EXPECT_EQ(controlVisible(*pTheEntEditDlg, M::kValue + 2 * k), on) << k;
            if (!on) continue;
            EXPECT_EQ(field(*pTheEntEditDlg, M::kValueLabel + 2 * k), c.labels[k]);
            EXPECT_NEAR(numberField(M::kValue + 2 * k).CurrentValue(), c.shownValues[k], 1e-9) << k;
        }
        EXPECT_EQ(controlVisible(*pTheEntEditDlg, M::kSetback), c.setback);
        EXPECT_EQ(controlVisible(*pTheEntEditDlg, M::kSetbackLabel), c.setback);
        if (c.code == 0xd00001) {
            listWithSetback = bounds(M::kList);
            groupWithSetback = bounds(M::kGroup);
            EXPECT_NEAR(numberField(M::kSetback).CurrentValue(), 0.25 * 25.4, 1e-9) << "the constant fillet's setback in value 2";
        }
        if (c.code == 0x500002) {
            EXPECT_EQ(bounds(M::kList).bottom, listWithSetback.bottom + 25);
            EXPECT_EQ(bounds(M::kGroup).bottom, groupWithSetback.bottom + 25);
            EXPECT_EQ(bounds(M::kList).top, listWithSetback.top);
        }
        if (c.code == 0xe00200) EXPECT_EQ(bounds(M::kList).top, listWithSetback.top + 25) << "under the second row";
    }
}

// A chamfer of lengths and angles in a millimetre document: typed angles are
// stored as typed, typed lengths converted back to inches.
TEST_F(BlendPagesTest, AnglesAreWrittenUnconvertedWhileLengthsConvert)
{
    millimetres();
    open();
    SolidClass* b = blendOf(0xe00400, {7}, {1, 45, 2, 30});
    select({b});
    chooseTab(0);
    chooseRow(0);
    typeInto(M::kValue + 2, "40");
    typeInto(M::kValue + 4, "76.2");
    applyOnly(page<M>());
    double v[4] = {0, 0, 0, 0};
    ASSERT_EQ(dataOf(b).GetChamferEdgeProperties(7, &v[0], &v[1], &v[2], &v[3]), 1);
    EXPECT_DOUBLE_EQ(v[0], 1);
    EXPECT_DOUBLE_EQ(v[1], 40);
    EXPECT_NEAR(v[2], 3, 1e-12);
    EXPECT_DOUBLE_EQ(v[3], 30);
    EXPECT_TRUE(due(b));
}

// Value 1 of row 2 edited, then row 5 picked: row 2's text shows the new
// value and row 5's values fill the fields; Apply writes row 2's record only.
// A row edited and edited back is not written, nor is anything recorded.
TEST_F(BlendPagesTest, OnlyTheRowsWhoseValuesChangedAreWritten)
{
    open();
    SolidClass* b = blendOf(0x500002, {11, 12, 13, 14, 15}, {1, 2, 0, 0});
    BLEND_SetLinearEdgeProperties(*b, 15, 115, 215, 5, 6, 1);
    select({b});
    chooseTab(0);
    chooseRow(1);
    typeInto(M::kValue, "1.75");
    chooseRow(4);
    EXPECT_EQ(row(1), text(2487) + "_12  " + text(1160) + "=" + num(1.75) + " " + text(1161) + "=" + num(2));
    EXPECT_DOUBLE_EQ(value(M::kValue), 5);
    EXPECT_DOUBLE_EQ(value(M::kValue + 2), 6);
    applyOnly(page<M>());
    const KernelBlendData d = dataOf(b);
    for (long id : {11L, 12L, 13L, 14L, 15L}) {
        long f1 = 0, f2 = 0;
        double v1 = 0, v2 = 0;
        short chain = 0;
        ASSERT_EQ(d.GetLinearEdgeProperties(id, &f1, &f2, &v1, &v2, &chain), 1);
        EXPECT_DOUBLE_EQ(v1, id == 12 ? 1.75 : id == 15 ? 5 : 1) << id;
        EXPECT_DOUBLE_EQ(v2, id == 15 ? 6 : 2) << id;
        EXPECT_EQ(f1, 100 + id) << "the faces of the record kept";
        EXPECT_EQ(chain, 1);
    }
    EXPECT_TRUE(due(b));

    select({b});
    chooseTab(0);
    chooseRow(2);
    typeInto(M::kValue, "3");
    chooseRow(3);
    chooseRow(2);
    typeInto(M::kValue, "1");
    chooseRow(3);
    const long before = undoList.UndoCount();
    doc.ForEachData([](EntData* e) { e->m_flags.SetRegenDue(0); });
    page<M>()->ApplyChanges();
    EXPECT_EQ(undoList.UndoCount(), before);
    EXPECT_FALSE(due(b)) << "a row edited back to its loaded value is no change";
}

// A variable point whose edge is no longer the row's edge is passed over;
// the other point is written, its radius converted and its position not.
TEST_F(BlendPagesTest, AVariablePointThatLeftItsEdgeIsNotWritten)
{
    millimetres();
    open();
    SolidClass* b = blendOf(0x400200, {21, 22}, {1, 0.5, 0, 0});
    select({b});
    chooseTab(0);
    chooseRow(0);
    typeInto(M::kValue, "50.8");
    typeInto(M::kValue + 2, "0.75");
    chooseRow(1);
    typeInto(M::kValue, "76.2");
    BLEND_SetVariableEdgeProperties(*b, 2, 99, 1, 0.5);
    applyOnly(page<M>());
    const KernelBlendData d = dataOf(b);
    long edge = 0;
    double radius = 0, position = 0;
    ASSERT_EQ(d.GetVariableEdgeProperties(1, &edge, &radius, &position), 1);
    EXPECT_EQ(edge, 21);
    EXPECT_NEAR(radius, 2, 1e-12);
    EXPECT_DOUBLE_EQ(position, 0.75);
    ASSERT_EQ(d.GetVariableEdgeProperties(2, &edge, &radius, &position), 1);
    EXPECT_EQ(edge, 99);
    EXPECT_DOUBLE_EQ(radius, 1) << "the point moved to another edge keeps its radius";
}

// Which pages a selection shows: a per-edge blend alone, one blend whose
// two faces were picked, two different per-edge blends, a two-value and a
// one-value blend, a blend of a type no page edits, and a blend with a block.
TEST_F(BlendPagesTest, EachBlendTypeGetsItsOwnPageAndMixedSelectionsNone)
{
    open();
    SolidClass* multi = blendOf(0xd00001, {1}, {1, 0, 0, 0});
    SolidClass* other = blendOf(0xf00001, {2}, {1, 0, 0, 0});
    SolidClass* two = blendOf(0x100, {3}, {1, 2, 0, 0});
    SolidClass* one = blendOf(0x100008, {4}, {1, 0, 0, 0});
    SolidClass* unknown = blendOf(0x1000, {5}, {1, 0, 0, 0});
    SolidClass* box = primitive(120, {1, 1, 1});
    struct Case {
        const char* name;
        std::vector<EntData*> picked;
        bool multi, two, one;
    };
    const Case cases[] = {
        {"per edge", {multi}, true, false, false},
        {"two per-edge blends", {multi, other}, false, false, false},
        {"two values", {two}, false, true, false},
        {"one value", {one}, false, false, true},
        {"a type no page edits", {unknown}, false, false, false},
        {"a blend and a block", {multi, box}, false, false, false},
        {"two values and one value", {two, one}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selection.DeSelect(0);
        for (EntData* e : c.picked)
            pick(e);
        DLG_EntEditUpdate(0);
        EXPECT_EQ(page<M>()->QryShowIt() != 0, c.multi);
        EXPECT_EQ(page<qozSolBlend2ValueEditPage>()->QryShowIt() != 0, c.two);
        EXPECT_EQ(page<qozSolBlend1ValueEditPage>()->QryShowIt() != 0, c.one);
    }
}

// Two two-value blends whose first edges hold 2 and 3: the first value is
// blank; 4 typed goes to both blends and to every edge record of each, the
// second values staying each blend's own. The one-value page writes the
// blend's value and leaves its records.
TEST_F(BlendPagesTest, TheTwoValuePageWritesEveryEdgeAndTheOneValuePageNone)
{
    open();
    SolidClass* a = blendOf(0x100, {1, 2}, {2, 5, 0, 0});
    SolidClass* b = blendOf(0x100, {3, 4, 5}, {3, 6, 0, 0});
    a->data.values[0] = 2, a->data.values[1] = 5;
    b->data.values[0] = 3, b->data.values[1] = 6;
    select({a, b});
    EXPECT_EQ(shown(qozSolBlend2ValueEditPage::kFirst), "");
    typeInto(qozSolBlend2ValueEditPage::kFirst, "4");
    applyOnly(page<qozSolBlend2ValueEditPage>());
    for (SolidClass* s : {a, b}) {
        EXPECT_DOUBLE_EQ(s->data.values[0], 4);
        const double second = s == a ? 5 : 6;
        EXPECT_DOUBLE_EQ(s->data.values[1], second);
        for (const KernelBlendRecord& r : dataOf(s).records) {
            EXPECT_DOUBLE_EQ(r.value1, 4) << r.id;
            EXPECT_DOUBLE_EQ(r.value2, second) << r.id;
        }
        EXPECT_TRUE(due(s));
    }

    SolidClass* one = blendOf(0x100008, {7}, {1.5, 0, 0, 0});
    select({one});
    EXPECT_DOUBLE_EQ(value(qozSolBlend1ValueEditPage::kValue), 1);
    typeInto(qozSolBlend1ValueEditPage::kValue, "0.5");
    applyOnly(page<qozSolBlend1ValueEditPage>());
    EXPECT_DOUBLE_EQ(one->data.values[0], 0.5);
    EXPECT_DOUBLE_EQ(dataOf(one).records[0].value1, 1.5) << "the edge record left alone";
    EXPECT_TRUE(due(one));
}

// A fillet of two edges of a block built by the kernel: the second row's
// radius typed and applied rebuilds the fillet with that radius on that
// edge only; one undo brings back the radius and the body.
TEST_F(BlendPagesTest, AnAppliedRowRadiusRebuildsTheFilletAndOneUndoRestoresIt)
{
    open();
    SolidClass* block = nullptr;
    SolidClass* fillet = filletedBlock(block, 1);
    ASSERT_EQ(fillet->MiscCount(), 2);
    EXPECT_NEAR(volume(fillet), filletVolume({1, 1}), 1e-6);
    select({fillet});
    chooseTab(0);
    chooseRow(1);
    EXPECT_DOUBLE_EQ(value(M::kValue), 1);
    typeInto(M::kValue, "2");
    const long before = undoList.UndoCount();
    apply();
    EXPECT_EQ(undoList.UndoCount(), before + 1);
    EXPECT_NEAR(volume(fillet), filletVolume({1, 2}), 1e-6);
    const KernelBlendData d = dataOf(fillet);
    EXPECT_DOUBLE_EQ(d.records[0].value1, 1);
    EXPECT_DOUBLE_EQ(d.records[1].value1, 2);
    UNDO_UndoCmd(0);
    EXPECT_DOUBLE_EQ(dataOf(fillet).records[1].value1, 1);
    fillet->Regen();
    EXPECT_NEAR(volume(fillet), filletVolume({1, 1}), 1e-6);
}

// A fillet of a block's four upright edges (they do not meet): one row,
// two rows and every row given a new radius and applied. Undo gives back
// the records byte for byte and the body's volume, redo the changed ones,
// and an undo after the rebuild of the redo still does.
TEST_F(BlendPagesTest, UndoAndRedoOfAnAppliedRowChangeRestoreTheRecordsAndTheBody)
{
    struct Case {
        const char* name;
        std::vector<unsigned> rows;
    };
    const Case cases[] = {{"one row of many", {2}}, {"several rows", {0, 3}}, {"every row", {0, 1, 2, 3}}};
    auto recordsOf = [](SolidClass* s) {
        std::vector<std::vector<double>> out;
        for (const SolidMiscClass& m : *s->data.misc)
            out.push_back({m.values[0], m.values[1], m.values[2], m.values[3], m.values[4], double(m.id),
                           double(m.longs[0]), double(m.longs[1]), double(m.longs[2]), double(m.longs[3]),
                           double(m.flags[0]), double(m.flags[1])});
        return out;
    };
    auto cut = [](double r) { return (1 - kPi / 4) * r * r * 10; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        SolidClass* block = primitive(120, {10, 10, 10});
        auto* f = new BlendSolidClass();
        f->m_flags.SetSubType(235);
        f->data.options[3] = 22;
        f->data.values[0] = 1;
        qozList ids(sizeof(long), 16);
        GEI_GetEntityIds(block, 2, &ids);
        for (long i = 0; i < ids.Count(); ++i) {
            const long edge = *static_cast<const long*>(ids.Data(i));
            Pt3D from, to;
            GEI_EdgeProperties(block, edge, nullptr, &from, &to, nullptr, nullptr, nullptr, nullptr);
            if (std::fabs(from.x - to.x) > 1e-9 || std::fabs(from.y - to.y) > 1e-9) continue;
            long face1 = 0, face2 = 0;
            GEI_GetFaceFromEdge(block, edge, &face1, &face2);
            f->SetEdgeProperties(edge, face1, face2, 1, 0);
        }
        FeatureCommit commit;
        commit.parent = block;
        commit.feature = f;
        commit.linkKind = LINK_SOLID_FILLET;
        commit.undoName = 1159;
        ASSERT_EQ(SOLIDU_CommitFeature(commit), 1);
        ASSERT_EQ(f->MiscCount(), 4);
        const double before = volume(f);
        EXPECT_NEAR(before, 1000 - 4 * cut(1), 1e-6);
        const auto loaded = recordsOf(f);

        select({f});
        chooseTab(0);
        for (unsigned r : c.rows) {
            chooseRow(r);
            typeInto(M::kValue, "2");
        }
        const long commands = undoList.UndoCount();
        apply();
        EXPECT_EQ(undoList.UndoCount(), commands + 1);
        const double changed = 1000 - double(4 - c.rows.size()) * cut(1) - double(c.rows.size()) * cut(2);
        EXPECT_NEAR(volume(f), changed, 1e-6);
        const auto written = recordsOf(f);
        for (size_t i = 0; i < written.size(); ++i) {
            const bool typed = std::find(c.rows.begin(), c.rows.end(), unsigned(i)) != c.rows.end();
            EXPECT_DOUBLE_EQ(written[i][0], typed ? 2 : 1) << "row " << i;
        }

        UNDO_UndoCmd(0);
        EXPECT_EQ(recordsOf(f), loaded);
        f->Regen();
        EXPECT_NEAR(volume(f), before, 1e-6);
        UNDO_RedoCmd(0);
        EXPECT_EQ(recordsOf(f), written);
        f->Regen();
        EXPECT_NEAR(volume(f), changed, 1e-6);
        UNDO_UndoCmd(0);
        EXPECT_EQ(recordsOf(f), loaded) << "after the rebuild";
        f->Regen();
        EXPECT_NEAR(volume(f), before, 1e-6);
        DLG_EditEntity(0);
    }
}

// The chosen row's edge drawn in exclusive-or on the drawing window: the
// invert mask covers it while the row is current, moves with the row, goes
// with another tab or selection, and comes back after a repaint.
class BlendHighlightTest : public BlendPagesTest {
protected:
    void SetUp() override
    {
        BlendPagesTest::SetUp();
        savedUpcalls = VIEW_Upcalls();
        savedEntHooks = ENT_Hooks();
        savedMath = MATH_Upcalls();
        savedPlane = CP_Hooks();
        savedKernel = KERNEL_DisplayUpcalls();
        // Edges are drawn into the window as the program draws them.
        DSP_InstallDrawingHooks();
        WINDOW_InstallRedrawHooks();
        VIEW_Upcalls().redrawDialogMarks = M::RedrawAll;
        openDrawingWindow(window, views, view, Pt3D(0, 0, 100), Pt3D(-8, -8, 0), Pt3D(8, 8, 0), 20);
    }
    void TearDown() override
    {
        DLG_EditEntity(0);
        VIEW_Upcalls() = savedUpcalls;
        closeDrawingWindow(window);
        ENT_Hooks() = savedEntHooks;
        MATH_Upcalls() = savedMath;
        CP_Hooks() = savedPlane;
        KERNEL_DisplayUpcalls() = savedKernel;
        BlendPagesTest::TearDown();
    }
    long marks() const { return testing_support::invertedPixels(window->WindowId); }

    qozWindowClass* window = nullptr;
    EntListClass views;
    ViewClass view;
    ViewUpcalls savedUpcalls;
    EntHooks savedEntHooks;
    MathUpcalls savedMath;
    CPlaneHooks savedPlane;
    KernelDisplayUpcalls savedKernel;
};

TEST_F(BlendHighlightTest, TheCurrentRowsEdgeIsDrawnInExclusiveOrUntilTheRowPageOrSelectionChanges)
{
    open();
    SolidClass* block = nullptr;
    SolidClass* fillet = filletedBlock(block, 1);
    select({fillet});
    chooseTab(0);
    EXPECT_EQ(marks(), 0) << "no row current after the fill";
    chooseRow(0);
    EXPECT_EQ(page<M>()->HighlightedEdge(), page<M>()->Rows()[0].edgeId);
    const long first = marks();
    ASSERT_GT(first, 0) << "the first row's edge";
    EXPECT_EQ(page<M>()->HighlightedEdge(), page<M>()->Rows()[0].edgeId);
    chooseRow(1);
    EXPECT_GT(marks(), 0);
    EXPECT_EQ(page<M>()->HighlightedEdge(), page<M>()->Rows()[1].edgeId);
    const long second = marks();
    view.Repaint(1, 1, 0, nullptr);
    EXPECT_EQ(marks(), second) << "drawn again after the repaint";
    chooseTab(1);
    EXPECT_EQ(marks(), 0) << "another tab: the highlight goes";
    chooseTab(0);
    EXPECT_EQ(marks(), second) << "and comes back with the page";
    select({block});
    EXPECT_EQ(marks(), 0) << "another selection: none left";
    (void)first;
}

// A variable fillet made by the fillet tool through two positions on an
// edge: the chosen row's marker lands on the position the tool placed, so
// the tool and the page read a point's place on its edge alike.
TEST_F(BlendHighlightTest, AVariablePointsMarkerLandsWhereTheToolPlacedIt)
{
    open();
    SolidClass* block = primitive(120, {10, 10, 10});
    block->CalcDisplayPts(1, 1.0);
    const std::vector<long> edges = topEdgesAlongX(block);
    ASSERT_EQ(edges.size(), 2u);
    Pt3D s, e;
    GEI_EdgeProperties(block, edges[0], nullptr, &s, &e, nullptr, nullptr, nullptr, nullptr);
    // Two places on the edge, a little way in from its start.
    const Pt3D along = e - s;
    Pt3D at[2] = {s + along * 0.25, s + along * 0.7};
    long ids[1] = {edges[0]};
    SelectInfoStruct rec;
    SelectClass::InitDefaultInfo(&rec);
    rec.ent = block;
    rec.kind = PICK_KIND_EDGE;
    rec.partIds = ids;
    rec.partCapacity = rec.partCount = 1;
    rec.points[0] = at[0];
    selection.DeSelect(0);
    selection.entsel_AddSelect(0, &rec, 1, 1);
    SOLIDTOOLS_Values().gFilletRadius1 = 0.5;
    VARBLEND_Begin();
    gVarRadius[0] = 0.5, gVarRadius[1] = 1;
    ASSERT_EQ(MakeVariableEdgeFillet(at, 2, 236), 1);
    VARBLEND_End();
    SolidClass* fillet = nullptr;
    doc.ForEachData([&](EntData* x) {
        if (x->m_flags.type == ENT_SOLID && x->m_flags.subType == 236 && x->m_flags.deleted == 0)
            fillet = SOLID_Cast(x);
    });
    ASSERT_NE(fillet, nullptr);
    ASSERT_EQ(BLEND_TypeOf(*fillet), 0x400200u);
    select({fillet});
    chooseTab(0);
    for (unsigned i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        chooseRow(i);
        ASSERT_EQ(page<M>()->HighlightMarkers().size(), 1u);
        const Pt3D m = page<M>()->HighlightMarkers()[0];
        EXPECT_NEAR(m.x, at[i].x, 1e-6);
        EXPECT_NEAR(m.y, at[i].y, 1e-6);
        EXPECT_NEAR(m.z, at[i].z, 1e-6);
    }
    // A position typed for the row: a second marker where it now lies.
    typeInto(M::kValue + 2, "0.5");
    chooseRow(0);
    chooseRow(1);
    ASSERT_EQ(page<M>()->HighlightMarkers().size(), 2u);
    const Pt3D moved = page<M>()->HighlightMarkers()[1];
    Pt3D lo, hi;
    GEI_GetExtents(block, 0, &lo, &hi);
    const Pt3D middle((lo.x + hi.x) / 2, s.y, s.z);
    EXPECT_NEAR((moved - middle).length(), 0, 1e-6);
}

} // namespace
