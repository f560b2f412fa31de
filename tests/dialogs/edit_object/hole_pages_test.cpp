// The hole, boss and rib pages of the object editing dialog: the hole kind
// and end rules with the bore values they suggest, holes drilled by the
// hole tool rebuilt at the applied sizes, and what the boss and rib pages
// write of several features.
#include "dialogs/edit_object/hole_pages.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "base/edition.h"
#include "entities/core/links.h"
#include "entities/solids/feature_params.h"
#include "solid_pages_fixture.h"
#include "tools/solids/hole_locations.h"
#include "tools/solids/hole_tools.h"
#include "tools/solids/solid_tool_values.h"

using namespace edit_object_testing;

namespace {

using H = qozSolHoleEditPage;
constexpr double kPi = 3.14159265358979323846;

class HolePagesTest : public SolidPagesTest {
protected:
    void SetUp() override
    {
        SolidPagesTest::SetUp();
        saved = SOLIDTOOLS_Values();
        savedThru = gHoleThruType, savedOpt = gHoleOptType, savedLoc = gHoleLocType, savedDir = gHoleDirType;
    }
    void TearDown() override
    {
        SOLIDTOOLS_Values() = saved;
        gHoleThruType = savedThru, gHoleOptType = savedOpt, gHoleLocType = savedLoc, gHoleDirType = savedDir;
        SolidPagesTest::TearDown();
    }
    // A hole of the kind (212 to 214), not built, with its sizes in inches.
    SolidClass* hole(unsigned char kind, double diameter, double depth, double boreDiameter = 0, double boreValue = 0,
                     short thru = 0, short loc = 0)
    {
        SolidClass* h = feature(kind, {diameter / 2, depth, 0, boreDiameter / 2, boreValue, 0, 0, 1.5, 0.5});
        h->data.options[3] = thru;
        h->data.options[5] = loc;
        return h;
    }
    // A blind hole of the kind (0 simple, 1 counterbore, 2 countersink)
    // drilled by the hole tool into the top of a 10-unit block.
    SolidClass* drilled(short kind, double diameter, double depth)
    {
        SolidClass* block = primitive(120, {10, 10, 10});
        Pt3D lo, hi;
        GEI_GetExtents(block, 0, &lo, &hi);
        SolidToolValues& g = SOLIDTOOLS_Values();
        g.gHoleRadius = diameter / 2;
        g.gDepth = depth;
        g.gCBRadius = diameter, g.gCBDepth = 1;
        gHoleThruType = 0, gHoleOptType = 0, gHoleLocType = 0, gHoleDirType = 0;
        blockVolume = volume(block);
        // The hole keeps its centre point, from which it is rebuilt.
        const qozEdition edition = BASE_Edition();
        const short assoc = rtiMgr.HasAssoc();
        BASE_SetEdition(qozEdition::Mirel);
        rtiMgr.SetAssoc(1);
        SolidClass* h = HOLETOOLS_MakeHole(kind, block, {{Pt3D((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, hi.z)}},
                                           Pt3D(0, 0, -1));
        BASE_SetEdition(edition);
        rtiMgr.SetAssoc(assoc);
        EXPECT_NE(h, nullptr);
        return h;
    }
    double removed(SolidClass* h) { return blockVolume - volume(h); }
    qozDropDownControl& drop(unsigned id) const
    {
        return *dynamic_cast<qozDropDownControl*>(pTheEntEditDlg->FindControl(id));
    }
    unsigned listValue(unsigned id) const
    {
        unsigned v = 0, index = 0;
        EXPECT_TRUE(drop(id).GetCurItemUserData(v, index));
        return v;
    }
    unsigned entries(unsigned id) const
    {
        unsigned n = 0;
        drop(id).GetItemCount(&n);
        return n;
    }
    void chooseValue(unsigned id, unsigned v)
    {
        unsigned index = 0;
        ASSERT_TRUE(drop(id).GetItemByUserData(v, index));
        choose(id, index);
    }
    double number(unsigned id) const { return value(id); }

    SolidToolValues saved;
    int16_t savedThru = 0, savedOpt = 0, savedLoc = 0, savedDir = 0;
    double blockVolume = 0;
};

// A counterbore switched to a countersink shows the angle 45 and writes it
// with the kind; switched back it shows the hole's own bore, unchanged.
TEST_F(HolePagesTest, AKindSwitchSuggestsTheBoreAndSwitchingBackShowsTheHolesOwn)
{
    open();
    SolidClass* h = hole(213, 1, 4, 2, 0.5);
    select({h});
    EXPECT_EQ(listValue(H::kKind), 213u);
    EXPECT_DOUBLE_EQ(number(H::kBoreDiameter), 2);
    EXPECT_DOUBLE_EQ(number(H::kBoreValue), 0.5);
    EXPECT_EQ(field(*pTheEntEditDlg, H::kBoreValueLabel), text(1218));

    chooseValue(H::kKind, 214);
    EXPECT_EQ(field(*pTheEntEditDlg, H::kBoreValueLabel), text(623));
    EXPECT_NEAR(numberField(H::kBoreValue).CurrentValue(), 45, 1e-12);
    chooseValue(H::kKind, 213);
    EXPECT_DOUBLE_EQ(numberField(H::kBoreValue).CurrentValue(), 0.5);
    double typed = 0;
    EXPECT_FALSE(numberField(H::kBoreValue).ValChanged(typed)) << "the hole's own value again";
    applyOnly(page<H>());
    EXPECT_EQ(h->SubType(), 213);
    EXPECT_DOUBLE_EQ(h->data.values[4], 0.5);

    select({h});
    chooseValue(H::kKind, 214);
    applyOnly(page<H>());
    EXPECT_EQ(h->SubType(), 214);
    EXPECT_DOUBLE_EQ(HoleFields(*h).GetBoreAngle(0), 45);
    EXPECT_DOUBLE_EQ(HoleFields(*h).GetBoreDiameter(0), 2) << "the bore diameter kept";
    EXPECT_TRUE(due(h));
}

// A simple hole drilled by the tool, switched to a counterbore: the bore
// written is 1.1 times the diameter and 0.2 times the depth, and the body
// rebuilt has that bore.
TEST_F(HolePagesTest, ASimpleHoleMadeACounterboreGetsTheSuggestedBoreAndIsRebuiltWithIt)
{
    open();
    SolidClass* h = drilled(0, 1, 4);
    ASSERT_NE(h, nullptr);
    EXPECT_NEAR(removed(h), kPi * 0.25 * 4, 1e-6);
    select({h});
    EXPECT_EQ(shown(H::kBoreDiameter), "");
    chooseValue(H::kKind, 213);
    EXPECT_NEAR(numberField(H::kBoreDiameter).CurrentValue(), 1.1, 1e-12);
    EXPECT_NEAR(numberField(H::kBoreValue).CurrentValue(), 0.8, 1e-12);
    const long before = undoList.UndoCount();
    apply();
    EXPECT_EQ(undoList.UndoCount(), before + 1);
    EXPECT_EQ(h->SubType(), 213);
    EXPECT_NEAR(HoleFields(*h).GetBoreDiameter(0), 1.1, 1e-12);
    EXPECT_NEAR(HoleFields(*h).GetBoreDepth(0), 0.8, 1e-12);
    EXPECT_NEAR(removed(h), kPi * 0.25 * 4 + kPi * (0.55 * 0.55 - 0.25) * 0.8, 1e-6);
    UNDO_UndoCmd(0);
    EXPECT_EQ(h->SubType(), 212);
}

// A typed diameter and depth rebuild a drilled counterbore at them.
TEST_F(HolePagesTest, TypedSizesRebuildTheHoleAtThem)
{
    millimetres();
    open();
    SolidClass* h = drilled(1, 1, 4);
    ASSERT_NE(h, nullptr);
    select({h});
    EXPECT_NEAR(number(H::kDiameter), 25.4, 1e-9);
    typeInto(H::kDiameter, "38.1");
    typeInto(H::kDepth, "127");
    apply();
    EXPECT_NEAR(HoleFields(*h).GetDiameter(0), 1.5, 1e-12);
    EXPECT_NEAR(HoleFields(*h).GetDepth(0), 5, 1e-12);
    EXPECT_NEAR(removed(h), kPi * 0.75 * 0.75 * 5 + kPi * (1 - 0.75 * 0.75) * 1, 1e-6);
}

// The through list by location type: three entries with a located start,
// whose third writes type 3; four otherwise; the through type kept across.
TEST_F(HolePagesTest, ALocatedStartOffersThreeEndsAndItsThirdIsUpToAFace)
{
    open();
    SolidClass* located = hole(212, 1, 4, 0, 0, 3, 1);
    select({located});
    EXPECT_EQ(entries(H::kThrough), 3u);
    EXPECT_EQ(listValue(H::kThrough), 2u);
    unsigned index = 0;
    drop(H::kThrough).GetCurItem(&index);
    EXPECT_EQ(itemText(H::kThrough, index), text(2312));
    EXPECT_TRUE(controlEnabled(*pTheEntEditDlg, H::kStart));
    EXPECT_DOUBLE_EQ(number(H::kStart), 1.5);
    applyOnly(page<H>());
    EXPECT_EQ(HoleFields(*located).GetThruType(), 3) << "untouched: the type stays";

    SolidClass* plain = hole(212, 1, 4, 0, 0, 2, 0);
    select({plain});
    EXPECT_EQ(entries(H::kThrough), 4u);
    EXPECT_FALSE(controlEnabled(*pTheEntEditDlg, H::kStart));
    chooseValue(H::kThrough, 3);
    chooseValue(H::kLocation, 1);
    EXPECT_EQ(entries(H::kThrough), 3u);
    EXPECT_EQ(listValue(H::kThrough), 2u) << "up to a face kept";
    applyOnly(page<H>());
    EXPECT_EQ(HoleFields(*plain).GetLocType(), 1);
    EXPECT_EQ(HoleFields(*plain).GetThruType(), 3);

    select({plain});
    chooseValue(H::kLocation, 0);
    EXPECT_EQ(entries(H::kThrough), 4u);
    EXPECT_EQ(listValue(H::kThrough), 3u);
    EXPECT_FALSE(controlEnabled(*pTheEntEditDlg, H::kDepth)) << "no depth up to a face";
}

// The page is filled from the hole whichever tab shows: a choice made for
// one hole is not written to the next one selected, from the attributes tab.
TEST_F(HolePagesTest, AnApplyFromAnotherTabLeavesTheHoleAsItWas)
{
    open();
    SolidClass* sink = hole(214, 1, 4, 2, 30);
    SolidClass* bore = hole(213, 1, 4, 2, 0.5, 1);
    select({sink});
    chooseValue(H::kKind, 213);
    chooseValue(H::kThrough, 0);
    select({bore});
    const std::vector<std::string> names = tabs();
    ASSERT_GE(names.size(), 2u);
    chooseTab(long(names.size()) - 1);
    applyOnly(page<H>());
    EXPECT_EQ(bore->SubType(), 213);
    EXPECT_EQ(HoleFields(*bore).GetThruType(), 1);
    EXPECT_DOUBLE_EQ(bore->data.values[3], 1);
    EXPECT_DOUBLE_EQ(bore->data.values[4], 0.5);
    EXPECT_EQ(sink->SubType(), 214);
}

// Two holes, or a hole and a boss: neither page.
TEST_F(HolePagesTest, TwoHolesOrAHoleAndABossShowNeitherPage)
{
    open();
    SolidClass* a = hole(212, 1, 4);
    SolidClass* b = hole(213, 1, 4, 2, 1);
    SolidClass* boss = feature(215, {1, 2, 0.1, 5});
    struct Case {
        const char* name;
        std::vector<EntData*> picked;
        bool hole, boss;
    };
    const Case cases[] = {
        {"one hole", {a}, true, false},
        {"two holes", {a, b}, false, false},
        {"a hole and a boss", {a, boss}, false, false},
        {"a boss", {boss}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selection.DeSelect(0);
        for (EntData* e : c.picked)
            pick(e);
        DLG_EntEditUpdate(0);
        EXPECT_EQ(page<H>()->QryShowIt() != 0, c.hole);
        EXPECT_EQ(page<qozSolBossEditPage>()->QryShowIt() != 0, c.boss);
    }
}

// Two bosses of different heights: the height is blank; a typed diameter
// writes the radius of both, and a boss already at it is not marked.
TEST_F(HolePagesTest, ABossDiameterIsWrittenAsTheRadiusOfEveryBossThatDiffers)
{
    millimetres();
    open();
    SolidClass* a = feature(215, {1, 2, 0.1, 5});
    SolidClass* b = feature(215, {2, 3, 0.1, 5});
    select({a, b});
    using B = qozSolBossEditPage;
    EXPECT_EQ(shown(B::kHeight), "");
    EXPECT_NEAR(number(B::kFillet), 2.54, 1e-9);
    typeInto(B::kDiameter, "101.6");
    const long before = undoList.UndoCount();
    applyOnly(page<B>());
    EXPECT_EQ(undoList.UndoCount(), before + 1);
    EXPECT_NEAR(a->data.values[0], 2, 1e-12);
    EXPECT_DOUBLE_EQ(b->data.values[0], 2);
    EXPECT_DOUBLE_EQ(a->data.values[1], 2) << "the heights stay each boss's own";
    EXPECT_DOUBLE_EQ(b->data.values[1], 3);
    EXPECT_TRUE(due(a));
    EXPECT_FALSE(due(b)) << "already that size";
}

// A rib of type 1 changed to type 2: the type is written, a typed second
// thickness goes into the second slot and a typed draft into the third;
// what was not retyped stays where it was. Vector components within 1e-6
// of the stored ones are not written.
TEST_F(HolePagesTest, ARibsTypedValuesGoToTheSlotsOfItsNewType)
{
    open();
    using Rb = qozSolRibEditPage;
    SolidClass* rib = feature(227, {0.25, 3, 0}, {1, 0, 1});
    rib->data.xAxis = Pt3D(0, 0, 1);
    select({rib});
    chooseTab(0);
    EXPECT_DOUBLE_EQ(number(Rb::kDraft), 3);
    EXPECT_FALSE(controlEnabled(*pTheEntEditDlg, Rb::kSecondThickness));
    choose(Rb::kType, 1);
    EXPECT_TRUE(controlEnabled(*pTheEntEditDlg, Rb::kSecondThickness));
    typeInto(Rb::kSecondThickness, "0.5");
    applyOnly(page<Rb>());
    EXPECT_EQ(rib->data.options[0], 2);
    EXPECT_DOUBLE_EQ(rib->data.values[1], 0.5);
    EXPECT_DOUBLE_EQ(rib->data.values[2], 0) << "the draft was not retyped: not moved";
    EXPECT_EQ(rib->data.options[2], 1) << "the extend flag untouched";

    select({rib});
    typeInto(Rb::kDraft, "4");
    typeInto(Rb::kZ, "1.0000005");
    applyOnly(page<Rb>());
    EXPECT_DOUBLE_EQ(rib->data.values[2], 4);
    EXPECT_DOUBLE_EQ(rib->data.values[1], 0.5);
    EXPECT_EQ(rib->data.xAxis.z, 1.0) << "within 1e-6: not written";

    select({rib});
    typeInto(Rb::kX, "0.5");
    applyOnly(page<Rb>());
    EXPECT_DOUBLE_EQ(rib->data.xAxis.x, 0.5);
    EXPECT_DOUBLE_EQ(rib->data.xAxis.z, 1);
}

// Two ribs with different vectors: a component typed alone goes to both, the
// blank components staying each rib's own.
TEST_F(HolePagesTest, ARibComponentTypedAloneKeepsEachRibsOtherComponents)
{
    open();
    using Rb = qozSolRibEditPage;
    SolidClass* a = feature(227, {0.25, 3, 0}, {1});
    SolidClass* b = feature(227, {0.25, 3, 0}, {3});
    a->data.xAxis = Pt3D(0, 1, 1);
    b->data.xAxis = Pt3D(0, 2, 1);
    select({a, b});
    EXPECT_EQ(shown(Rb::kY), "");
    typeInto(Rb::kX, "1");
    applyOnly(page<Rb>());
    EXPECT_DOUBLE_EQ(a->data.xAxis.x, 1);
    EXPECT_DOUBLE_EQ(a->data.xAxis.y, 1);
    EXPECT_DOUBLE_EQ(b->data.xAxis.y, 2);
    EXPECT_EQ(a->data.options[0], 1) << "the types left alone";
    EXPECT_EQ(b->data.options[0], 3);
}

} // namespace
