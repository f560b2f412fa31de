// The dimension page: what it shows of one or several dimensions, and what
// Apply writes to them, records for undo and regenerates, and leaves alone.
#include "dialogs/edit_object/dimension_page.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/international_strings.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "platform/controls.h"
#include "dimension_pages_fixture.h"

using namespace edit_object_testing;

namespace {

using Page = qozDimEditPage;

using DimensionPageTest = DimensionPagesTest;

TEST_F(DimensionPageTest, OneDimensionShowsEveryFieldAndAnUntouchedApplyWritesNothing)
{
    HVPDim* d = dimension();
    // The two switches are set to opposite states, so the check boxes below are tested both off
    // and on.
    d->DimLeadingZeros(0);
    d->DimTrailingZeros(1);
    d->SetScaleWithText(1);
    char stored[256] = "";
    d->GetText(stored);
    select({d});
    ASSERT_EQ(currentTab(), text(3989));
    EXPECT_EQ(shown(Page::kText), stored);
    EXPECT_TRUE(enabled(Page::kText));
    // These are the values that dimension() is expected to give. The size is listed as 60 because
    // the page shows the stored fraction, 0.6, as a percentage.
    const struct {
        unsigned id;
        double value;
    } numbers[] = {
        {Page::kTextOffset, 0.1}, {Page::kLeader, 0.2},  {Page::kWitnessOver, 0.125}, {Page::kWitnessGap, 0.0625},
        {Page::kFirstOffset, 0.5}, {Page::kTolUpper, 0.01}, {Page::kTolLower, 0.02},   {Page::kTolSize, 60},
    };
    for (const auto& n : numbers)
        EXPECT_NEAR(shownNumber(n.id), n.value, 1e-9) << n.id;
    EXPECT_EQ(shown(Page::kTolSize), "60.0");
    EXPECT_EQ(current(Page::kUnits), 0u) << "the document's units";
    EXPECT_EQ(itemCount(Page::kUnits), 7u);
    EXPECT_TRUE(box(Page::kScaleWithText).IsChecked());
    EXPECT_TRUE(box(Page::kDimLeadingZeros).IsUnchecked());
    EXPECT_TRUE(box(Page::kDimTrailingZeros).IsChecked());

    // Done just before Apply, so that regenerated(d) can tell afterwards whether the dimension was
    // rebuilt.
    displaceValue(d);
    const long undos = undoList.UndoCount();
    apply();
    EXPECT_EQ(undoList.UndoCount(), undos) << "nothing changed, nothing recorded";
    EXPECT_FALSE(regenerated(d)) << "nothing changed, nothing regenerated";
}

// The status line names the dimension's kind and word as the string tables
// give them (its sub name is upper case, the form its records keep), as the
// other kinds' names read there.
TEST_F(DimensionPageTest, TheStatusLineNamesTheKindInTheStringTablesCase)
{
    HVPDim* d = dimension();
    select({d});
    EXPECT_EQ(status(), "1 Horizontal Dimension Annotation Object");
    char sub[64] = "";
    d->GetSubName(sub, 64, 0);
    EXPECT_EQ(std::string(sub), "HORIZONTAL DIMENSION ANNOTATION") << "the records' form is kept";
}

TEST_F(DimensionPageTest, TwoDimensionsNeverShowNorWriteATextAndTakeATypedOffsetTogether)
{
    // Equal texts are tried as well: the field must stay blank and disabled for two dimensions
    // even when they agree on the text.
    for (bool sameText : {true, false}) {
        SCOPED_TRACE(sameText ? "equal texts" : "different texts");
        HVPDim* a = dimension(2);
        HVPDim* b = dimension(sameText ? 2 : 3);
        // The other dimension keeps the default offset of 0.1, so the offsets differ in both
        // passes.
        b->TextOffset(0.3, 1);
        char textA[256] = "", textB[256] = "";
        a->GetText(textA);
        b->GetText(textB);
        select({a, b});
        EXPECT_FALSE(enabled(Page::kText));
        EXPECT_EQ(shown(Page::kText), "");
        EXPECT_EQ(shown(Page::kTextOffset), "") << "differing offsets show blank";

        const long undos = undoList.UndoCount();
        apply();
        EXPECT_EQ(undoList.UndoCount(), undos) << "a blank field writes nothing";
        EXPECT_DOUBLE_EQ(a->TextOffset(1), 0.1);
        EXPECT_DOUBLE_EQ(b->TextOffset(1), 0.3);

        // Text is put into the field although it is disabled, so Apply has to pass over it while
        // it writes the offset typed next.
        typeInto(Page::kText, "typed into the disabled field");
        typeInto(Page::kTextOffset, "0.25");
        displaceValue(a);
        displaceValue(b);
        apply();
        // Both dimensions are recorded in one step, so the single undo below restores both of
        // their offsets.
        EXPECT_EQ(undoList.UndoCount(), undos + 1);
        EXPECT_DOUBLE_EQ(a->TextOffset(1), 0.25);
        EXPECT_DOUBLE_EQ(b->TextOffset(1), 0.25);
        EXPECT_TRUE(regenerated(a));
        EXPECT_TRUE(regenerated(b));
        char nowA[256] = "", nowB[256] = "";
        a->GetText(nowA);
        b->GetText(nowB);
        EXPECT_STREQ(nowA, textA) << "texts are never written over several dimensions";
        EXPECT_STREQ(nowB, textB);
        UNDO_UndoCmd(0);
        EXPECT_DOUBLE_EQ(a->TextOffset(1), 0.1) << "one undo takes the offsets back";
        EXPECT_DOUBLE_EQ(b->TextOffset(1), 0.3);
        // Deselects before the dimensions are freed, and clears the undo records that belong to
        // them before the next pass.
        selection.DeSelect(0);
        doc.FreeList(1);
        undoList.Clear();
    }
}

TEST_F(DimensionPageTest, InAViewOfHalfScaleTheDistancesGoThroughTheScaleAndTolerancesDoNot)
{
    HVPDim* d = dimension();
    // The dimension is placed in the view before it is selected, so the fields are already filled
    // through the view's scale.
    inViewOfScale(0.5, {d});
    select({d});
    // The rows marked as scaled are lengths on the drawing; the two tolerances are shown and
    // stored as they are.
    const struct {
        unsigned id;
        double stored;
        double (*read)(const DimenClass&);
        bool scaled;
    } rows[] = {
        {Page::kTextOffset, 0.1, [](const DimenClass& x) { return x.TextOffset(1); }, true},
        {Page::kLeader, 0.2, [](const DimenClass& x) { return x.ArrowLeader(1); }, true},
        {Page::kWitnessOver, 0.125, [](const DimenClass& x) { return x.WitnessOver(1); }, true},
        {Page::kWitnessGap, 0.0625, [](const DimenClass& x) { return x.WitnessGap(1); }, true},
        {Page::kFirstOffset, 0.5, [](const DimenClass& x) { return x.FirstOffset(1); }, true},
        {Page::kTolUpper, 0.01, [](const DimenClass& x) { return x.TolUpper(); }, false},
        {Page::kTolLower, 0.02, [](const DimenClass& x) { return x.TolLower(); }, false},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(shownNumber(r.id), r.scaled ? r.stored * 0.5 : r.stored, 1e-9) << r.id;
    for (const auto& r : rows)
        typeInto(r.id, "0.4");
    apply();
    // Writing divides by the scale: a typed 0.4 is stored as 0.4 / 0.5 = 0.8 in the scaled rows
    // and as 0.4 in the tolerances.
    for (const auto& r : rows)
        EXPECT_NEAR(r.read(*d), r.scaled ? 0.8 : 0.4, 1e-9) << r.id;
}

TEST_F(DimensionPageTest, TheUnitsListWritesOnlyAChoiceAndLeavesAnUnlistedUnitAlone)
{
    // Item 0 stands for the document's units and is stored as -1. The other items stand for a unit
    // each, such as 1 for inches, 2 for feet, 4 for millimetres and 6 for metres. Decimetres have
    // no item, so the list shows none.
    const struct {
        const char* what;
        short stored;
        unsigned shownItem;
        unsigned chosenItem; // QOZ_LIST_NONE: none chosen
        short expected;
    } cases[] = {
        {"document units shown as item 0", -1, 0, QOZ_LIST_NONE, -1},
        {"item 0 writes the document's units", UNIT_Millimeter, 4, 0, -1},
        {"a unit item writes its id", -1, 0, 4, UNIT_Millimeter},
        {"metres", UNIT_Inch, 1, 6, UNIT_Meter},
        {"an unlisted unit shows no item and stays", UNIT_Decimeter, QOZ_LIST_NONE, QOZ_LIST_NONE, UNIT_Decimeter},
        {"an unlisted unit takes a chosen one", UNIT_Decimeter, QOZ_LIST_NONE, 2, UNIT_Foot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HVPDim* d = dimension();
        d->SetDisplayUnits(c.stored);
        select({d});
        EXPECT_EQ(current(Page::kUnits), c.shownItem);
        // Without a choice the list is left as it was filled, so the stored unit must come through
        // the Apply unchanged, listed or not.
        if (c.chosenItem != QOZ_LIST_NONE)
            choose(Page::kUnits, c.chosenItem);
        typeInto(Page::kTolUpper, "0.05"); // an Apply of something else too
        apply();
        EXPECT_EQ(d->GetDisplayUnits(0), c.expected);
        EXPECT_DOUBLE_EQ(d->TolUpper(), 0.05);
        selection.DeSelect(0);
        doc.FreeList(1);
    }
}

TEST_F(DimensionPageTest, AUnitWhoseNameTheStringsLackIsKeptThroughAnApply)
{
    // Without the unit names every item reads the same: the item still
    // stands for its own unit.
    DLG_EditEntity(0);
    InternationalString* shippedStrings = SS;
    // blank lives only as long as this test, so SS has to be set back before the end. The checks
    // in between use EXPECT, since a failing ASSERT would return early and leave SS pointing at a
    // destroyed object.
    InternationalString blank(std::vector<std::string>(7000));
    SS = &blank;
    open();
    HVPDim* d = dimension();
    d->SetDisplayUnits(UNIT_Millimeter);
    select({d});
    // The item is found although every name is empty, so it is matched by the unit it stands for
    // and not by its text.
    EXPECT_EQ(current(Page::kUnits), 4u);
    typeInto(Page::kTolUpper, "0.05");
    apply();
    EXPECT_EQ(d->GetDisplayUnits(0), UNIT_Millimeter);
    // Closed again while the blank strings still exist, and only then are the shipped ones put
    // back.
    DLG_EditEntity(0);
    SS = shippedStrings;
}

TEST_F(DimensionPageTest, MixedUnitsShowNoItemAndAChoiceGoesToEvery)
{
    HVPDim* a = dimension();
    HVPDim* b = dimension();
    // The first dimension keeps the document's units, stored as -1, so the two differ and the list
    // shows no item.
    b->SetDisplayUnits(UNIT_Foot);
    select({a, b});
    EXPECT_EQ(current(Page::kUnits), QOZ_LIST_NONE);
    typeInto(Page::kTolUpper, "0.05");
    apply();
    EXPECT_EQ(a->GetDisplayUnits(0), -1);
    EXPECT_EQ(b->GetDisplayUnits(0), UNIT_Foot);
    // Choosing item 0 is a real choice and is written to both, unlike the blank list in the Apply
    // before it.
    choose(Page::kUnits, 0);
    apply();
    EXPECT_EQ(a->GetDisplayUnits(0), -1);
    EXPECT_EQ(b->GetDisplayUnits(0), -1);
}

TEST_F(DimensionPageTest, TheSwitchesAreTriStateAndWriteOnlyAfterAClick)
{
    // Each row holds the control with a reader and a writer for its setting. The lambdas capture
    // nothing, so they can be kept as plain function pointers, and they pick the right overload
    // where one name both reads and writes.
    const struct {
        unsigned id;
        short (*read)(const DimenClass&);
        void (*write)(DimenClass&, short);
    } switches[] = {
        {Page::kScaleWithText, [](const DimenClass& x) { return x.GetScaleWithText(); },
         [](DimenClass& x, short v) { x.SetScaleWithText(v); }},
        {Page::kDimLeadingZeros, [](const DimenClass& x) { return x.DimLeadingZeros(); },
         [](DimenClass& x, short v) { x.DimLeadingZeros(v); }},
        {Page::kDimTrailingZeros, [](const DimenClass& x) { return x.DimTrailingZeros(); },
         [](DimenClass& x, short v) { x.DimTrailingZeros(v); }},
        {Page::kTolLeadingZeros, [](const DimenClass& x) { return x.TolLeadingZeros(); },
         [](DimenClass& x, short v) { x.TolLeadingZeros(v); }},
        {Page::kTolTrailingZeros, [](const DimenClass& x) { return x.TolTrailingZeros(); },
         [](DimenClass& x, short v) { x.TolTrailingZeros(v); }},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.id);
        HVPDim* a = dimension();
        HVPDim* b = dimension();
        s.write(*a, 0);
        s.write(*b, 1);
        select({a, b});
        EXPECT_TRUE(box(s.id).IsUnknown());
        const long undos = undoList.UndoCount();
        apply();
        EXPECT_EQ(undoList.UndoCount(), undos) << "a mixed box left alone writes nothing";
        // The readers return a short, so the value is compared through != 0 and any nonzero value
        // counts as on.
        EXPECT_EQ(s.read(*a) != 0, false);
        EXPECT_EQ(s.read(*b) != 0, true);
        click(s.id, 2); // a click that leaves it mixed: unchecked
        EXPECT_TRUE(box(s.id).IsUnchecked());
        // Both dimensions are displaced so that the check can tell them apart: the second one,
        // which changes from 1 to 0, is rebuilt, and the first one, already at 0, is not.
        displaceValue(a);
        displaceValue(b);
        apply();
        EXPECT_EQ(undoList.UndoCount(), undos + 1);
        EXPECT_EQ(s.read(*a) != 0, false);
        EXPECT_EQ(s.read(*b) != 0, false) << "written where the setting differs";
        EXPECT_FALSE(regenerated(a)) << "the dimension that already had it is left alone";
        EXPECT_TRUE(regenerated(b));
        // Both settings now stand at 0, so checking the box has to change both dimensions.
        click(s.id, 1);
        apply();
        EXPECT_EQ(s.read(*a) != 0, true);
        EXPECT_EQ(s.read(*b) != 0, true);
        selection.DeSelect(0);
        doc.FreeList(1);
    }
}

TEST_F(DimensionPageTest, TheWitnessAndToleranceFieldsShowTheirValuesWhole)
{
    // Values of the standards and of typical drawings: each field shows
    // the units' text of its value and has room for it.
    const double values[] = {0.0625, 0.125, 0.049, 0.375, 12.375};
    const double tolerances[] = {0.01, 0.005, 0.125, 0.0625};
    for (size_t k = 0; k < std::size(values); ++k) {
        HVPDim* d = dimension();
        d->WitnessOver(values[k], 0);
        // The indexes wrap round, so each round pairs different values. In the last one, k = 4,
        // the gap takes values[0], the upper tolerance tolerances[0] and the lower one
        // tolerances[2]. Over the five rounds each value appears in both fields of its pair.
        d->WitnessGap(values[(k + 1) % std::size(values)], 0);
        d->TolUpper(tolerances[k % std::size(tolerances)]);
        d->TolLower(tolerances[(k + 2) % std::size(tolerances)]);
        select({d});
        for (unsigned id : {Page::kWitnessOver, Page::kWitnessGap, Page::kTolUpper, Page::kTolLower}) {
            const double v = shownNumber(id);
            char units[64];
            // Must not be null, as the buffer is not initialised and is compared with the field's
            // text below.
            ASSERT_NE(STR_Format(v, units, 32, 1, 0), nullptr);
            const std::string text = shown(id);
            EXPECT_EQ(text, units) << id << " holding " << v;
            // The right text could still be cut off on screen, so its width is also measured
            // against the real control.
            EXPECT_EQ(SYS_TextFitsField(pTheEntEditDlg->FindControl(id)->GetSysObj(), text.c_str()), 1)
                << text << " in " << id;
        }
    }
}

TEST_F(DimensionPageTest, TheToleranceSizeIsShownAsAPercentage)
{
    HVPDim* d = dimension();
    select({d});
    EXPECT_EQ(shown(Page::kTolSize), "60.0");
    typeInto(Page::kTolSize, "75");
    apply();
    // The typed percentage is divided by 100: 75 is stored as 0.75.
    EXPECT_DOUBLE_EQ(d->TolTextPercent(), 0.75);
}

TEST_F(DimensionPageTest, ALongTextShowsCutAndIsKeptWholeThroughAnApplyOfAnotherField)
{
    HVPDim* d = dimension();
    d->Settings().autoText = 0;
    // Three parts of 200 characters make 600 in all, far more than the field shows.
    const std::string prefix(200, 'p'), value(200, 'v'), suffix(200, 's');
    d->SetTextStr(DIMEN_ItemPrefix, prefix.c_str());
    d->SetTextStr(DIMEN_ItemValue, value.c_str());
    d->SetTextStr(DIMEN_ItemSuffix, suffix.c_str());
    select({d});
    const std::string whole = prefix + value + suffix;
    // The 253 characters shown are the 200 of the prefix and the first 53 of the value; nothing of
    // the suffix appears.
    EXPECT_EQ(shown(Page::kText), whole.substr(0, 253));
    // Another field is applied while the text shows cut. Writing the shown text back would lose
    // the last 347 characters, so the text may be written only when it was edited.
    typeInto(Page::kTextOffset, "0.3");
    apply();
    EXPECT_DOUBLE_EQ(d->TextOffset(1), 0.3);
    ASSERT_NE(d->GetTextPtr(DIMEN_ItemPrefix), nullptr);
    EXPECT_EQ(d->GetTextPtr(DIMEN_ItemPrefix)->GetText(), prefix);
    EXPECT_EQ(d->GetTextPtr(DIMEN_ItemValue)->GetText(), value);
    EXPECT_EQ(d->GetTextPtr(DIMEN_ItemSuffix)->GetText(), suffix);
}

TEST_F(DimensionPageTest, ATypedTextIsWrittenAndOneUndoTakesItBack)
{
    HVPDim* d = dimension();
    char before[256] = "";
    d->GetText(before);
    // The "#" stands for the measured value, so a text typed around it becomes a prefix or a
    // suffix.
    ASSERT_STREQ(before, "#") << "the measured value alone";
    select({d});
    typeInto(Page::kText, "R#");
    apply();
    char now[256] = "";
    d->GetText(now);
    EXPECT_STREQ(now, "R#");
    // "R#" is split on writing: the part before the "#" is stored as the prefix item. The pointer
    // is checked first because the next line reads through it.
    ASSERT_NE(d->GetTextPtr(DIMEN_ItemPrefix), nullptr);
    EXPECT_STREQ(d->GetTextPtr(DIMEN_ItemPrefix)->GetText(), "R");
    UNDO_UndoCmd(0);
    d->GetText(now);
    EXPECT_STREQ(now, "#");
}

TEST_F(DimensionPageTest, OtherKindsOfDimensionsAreNotThisPagesToEdit)
{
    for (unsigned char kind : {82, 84, 91, 103, 99, 106, 104}) {
        // A bare dimension with just its sub type set is enough here, as the test looks only at
        // whether the page shows for that kind.
        auto* d = new DimenClass(&gDimenData);
        d->m_flags.SetSubType(kind);
        add(d);
        select({d});
        // The page is judged by its text field, which must not be visible while such a dimension
        // is selected.
        EXPECT_FALSE(pTheEntEditDlg->FindControl(Page::kText)->IsVisible()) << int(kind);
        selection.DeSelect(0);
        doc.FreeList(1);
    }
}

} // namespace
