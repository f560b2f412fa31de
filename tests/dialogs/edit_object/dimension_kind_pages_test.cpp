// The balloon, centre mark, GD&T and section line pages: what each shows of
// its kind of dimension and what Apply writes, and leaves alone.
#include "dialogs/edit_object/dimension_kind_pages.h"

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "dimensions/aligned_section_line.h"
#include "dimensions/balloon_dimension.h"
#include "dimensions/center_mark.h"
#include "dimensions/dimension_text.h"
#include "dimensions/gdt_dialog.h"
#include "dimensions/gdt_frame.h"
#include "dimensions/section_line.h"
#include "display/view.h"
#include "dimension_pages_fixture.h"

using namespace edit_object_testing;

namespace {

using Balloon = qozDimBalloonEditPage;
using Centre = qozDimCenterEditPage;
using GDT = qozDimGDTEditPage;
using Section = qozDimSectionEditPage;

// Points several globals at test values and builds the entities for the four pages. Each global is
// saved in SetUp and put back in TearDown, so a new one has to be handled in both.
class DimensionKindPagesTest : public DimensionPagesTest {
protected:
    void SetUp() override
    {
        DimensionPagesTest::SetUp();
        // The folder has to exist before the copy, as copy_file does not create it.
        std::filesystem::create_directories(home.file("install/Environ"));
        std::filesystem::copy_file(std::string(KESTRO_RESOURCES) + "/gdt.ini", home.file("install/Environ/gdt.ini"));
        // FontNoteDue hands out a reference, so the same call serves to read the old value, to
        // clear it and later to restore it.
        savedFontNote = qozGDTDlgC::FontNoteDue();
        qozGDTDlgC::FontNoteDue() = false;
        savedView = curview;
        view.SetWinLimits(0, 0, 1000, 1000);
        // curview points at a member of the fixture. TearDown must set it back, or it would be
        // left pointing at a view that is destroyed with the fixture.
        curview = &view;
        savedDimHooks = DIMEN_Hooks();
        // Replaces the hook with one that does nothing, after the whole set of hooks was saved.
        DIMEN_Hooks().autoNameView = [](EntData*, const char*) {};
    }
    void TearDown() override
    {
        // The fixture's own changes are undone before the base class tears down what they were
        // built on.
        DIMEN_Hooks() = savedDimHooks;
        curview = savedView;
        qozGDTDlgC::FontNoteDue() = savedFontNote;
        DimensionPagesTest::TearDown();
    }

    BalloonDim* balloon(unsigned char kind, const char* first, const char* second = nullptr)
    {
        auto* b = new BalloonDim(&gDimenData);
        b->m_flags.SetSubType(kind);
        b->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        b->SetWidth(1);
        b->ArrowLeader(0.25, 1);
        const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(3, 4, 0)};
        b->AssignPts(pts, 2);
        // A null text is not set at all, which leaves the balloon without that item. This differs
        // from an empty text, and the tests of the second text depend on it.
        if (first != nullptr)
            b->SetTextStr(0, first);
        if (second != nullptr)
            b->SetTextStr(1, second);
        add(b);
        EXPECT_EQ(b->Regen(), 1);
        return b;
    }
    CenterMark* centreMark(double overlap)
    {
        auto* c = new CenterMark(&gDimenData);
        c->AxisOverlap(overlap, 1);
        add(c);
        return c;
    }
    GDTDim* callout()
    {
        auto* g = new GDTDim(&gDimenData);
        g->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        // r refers to the callout's own record, so the lines below change the callout directly.
        GDTDimData& r = *g->Settings().gdtData;
        r.tolFormat = 2; // a value with a tolerance: fields 118 and 119
        r.featureRows[0].geomCharac = 1;
        r.featureRows[0].tolerance = 0.1;
        // The callout's tolerance type repeats the format in its record. The two must agree, and
        // the test of the Advanced button checks that they still do after OK.
        g->ToleranceType(r.tolFormat);
        const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(2, 1, 0)};
        g->AssignPts(pts, 2);
        add(g);
        return g;
    }
    DimenClass* sectionLine(unsigned char kind, short flip = 0)
    {
        DimenClass* d = nullptr;
        // The aligned section has a class of its own and takes five points. The other kinds share
        // SectionDimen, take three points and are told apart by the sub type.
        if (kind == DIMKIND_AlignedSection) {
            d = new AlignedSectionDimen(&gDimenData);
            const Pt3D pts[5] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 2, 0), Pt3D(9, 9, 0), Pt3D(8, 8, 0)};
            d->AssignPts(pts, 5);
        } else {
            d = new SectionDimen(&gDimenData);
            d->m_flags.SetSubType(kind);
            const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(0, 2, 0), Pt3D(0, 4, 0)};
            d->AssignPts(pts, 3);
        }
        d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->FirstOffset(0.5, 1);
        SECTION_SetFlip(*d, flip);
        d->SetText("A");
        add(d);
        EXPECT_EQ(d->Regen(), 1);
        return d;
    }
    // Gives "(none)" for an item that does not exist, so a deleted text can be told from an empty
    // one, which gives "".
    static std::string itemOf(const DimenClass* d, short item)
    {
        const TextClass* t = d->GetTextPtr(item);
        return t != nullptr ? t->GetText() : "(none)";
    }
    void clearDocument()
    {
        // The selection is emptied before the entities are freed, so it does not hold on to
        // entities that are gone. The undo records go as well, so the next case starts with an
        // empty list.
        selection.DeSelect(0);
        doc.FreeList(1);
        undoList.Clear();
    }
    void showAttributes() { pTheEntEditDlg->getTabPageMgr()->SetCurTab(text(3990).c_str()); }

    ViewClass view;
    ViewClass* savedView = nullptr;
    DimensionHooks savedDimHooks;
    bool savedFontNote = true;
};

TEST_F(DimensionKindPagesTest, BalloonsOfTwoKindsShowNoKindAndKeepTheirKindsUnlessOneIsPicked)
{
    BalloonDim* a = balloon(84, "1");
    BalloonDim* b = balloon(85, "2");
    select({a, b});
    EXPECT_EQ(current(Balloon::kKind), QOZ_LIST_NONE);
    // The leader is typed and applied from another tab, so the kind list is not in view when the
    // blank kind must be left alone.
    showAttributes();
    typeInto(Balloon::kLeader, "0.5");
    apply();
    EXPECT_EQ(a->Kind(), 84) << "an Apply from another tab";
    EXPECT_EQ(b->Kind(), 85);
    EXPECT_DOUBLE_EQ(a->ArrowLeader(1), 0.5);
    EXPECT_DOUBLE_EQ(b->ArrowLeader(1), 0.5);
    // A second refresh, with no tab change, still shows no kind and writes none.
    DLG_EntEditUpdate(0);
    apply();
    EXPECT_EQ(a->Kind(), 84);
    EXPECT_EQ(b->Kind(), 85);
    // Items are counted from 0: item 0 is kind 84, item 1 is 85, and so on up to item 5, which is
    // 89.
    choose(Balloon::kKind, 5); // the sixth kind, 89
    apply();
    EXPECT_EQ(a->Kind(), 89);
    EXPECT_EQ(b->Kind(), 89);
    UNDO_UndoCmd(0);
    EXPECT_EQ(a->Kind(), 84) << "one undo takes the kinds back";
    EXPECT_EQ(b->Kind(), 85);
}

TEST_F(DimensionKindPagesTest, TheKindDecidesTheSecondTextOnApply)
{
    // Only kinds 90 and 91 carry a second text. Moving to one of them creates it, empty unless
    // something is typed, and moving away deletes it.
    const struct {
        const char* what;
        unsigned char from;
        const char* second;
        unsigned item; // of the kind list
        unsigned char to;
        const char* typed; // into the second text field, or null
        const char* expected;
    } cases[] = {
        {"kind 90 chosen creates an empty second text", 84, nullptr, 6, 90, nullptr, ""},
        {"kind 91 chosen creates the typed second text", 85, nullptr, 7, 91, "B", "B"},
        {"another kind deletes the second text", 90, "B", 1, 85, nullptr, "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BalloonDim* b = balloon(c.from, "1", c.second);
        select({b});
        choose(Balloon::kKind, c.item);
        // Checked before Apply: the second field appears or disappears with the choice in the
        // list, while the balloon still has its old kind.
        EXPECT_EQ(pTheEntEditDlg->FindControl(Balloon::kSecond)->IsVisible() != 0, c.to == 90 || c.to == 91);
        if (c.typed != nullptr)
            typeInto(Balloon::kSecond, c.typed);
        apply();
        EXPECT_EQ(b->Kind(), c.to);
        // An empty string here means that the text exists and is empty; a deleted one reads
        // "(none)".
        EXPECT_EQ(itemOf(b, 1), c.expected);
        EXPECT_EQ(itemOf(b, 0), "1");
        clearDocument();
    }
}

TEST_F(DimensionKindPagesTest, AFeatureTagTakesTheWidthOfItsFirstText)
{
    BalloonDim* b = balloon(84, "ABCDEF");
    select({b});
    EXPECT_TRUE(controlEnabled(*pTheEntEditDlg, Balloon::kWidth));
    // Choosing the kind disables the width field at once, since for this kind Apply works the
    // width out from the text.
    choose(Balloon::kKind, 8); // 103
    EXPECT_FALSE(controlEnabled(*pTheEntEditDlg, Balloon::kWidth));
    apply();
    ASSERT_EQ(b->Kind(), 103);
    // Measured after Apply, so that the width is compared with the text as it then stands. The
    // helper gave the balloon a width of 1.
    const double textWidth = b->GetTextPtr(0)->GetTextWidth();
    // Guards the comparison below, which would also hold if both widths were zero.
    ASSERT_GT(textWidth, 0.1);
    EXPECT_DOUBLE_EQ(b->GetWidth(), textWidth);
}

TEST_F(DimensionKindPagesTest, FirstTextsThatDifferOnlyInCaseCountAsOne)
{
    BalloonDim* a = balloon(84, "Abc");
    BalloonDim* b = balloon(84, "aBC");
    BalloonDim* c = balloon(84, "xyz");
    select({a, b});
    // The texts count as equal, so the field is filled, and it shows the spelling of the first
    // balloon.
    EXPECT_EQ(field(*pTheEntEditDlg, Balloon::kFirst), "Abc");
    typeInto(Balloon::kFirst, "Q");
    apply();
    EXPECT_EQ(itemOf(a, 0), "Q");
    EXPECT_EQ(itemOf(b, 0), "Q");
    // The first balloon now reads "Q" and the third "xyz". These differ by more than case, so the
    // field goes blank.
    select({a, c});
    EXPECT_EQ(field(*pTheEntEditDlg, Balloon::kFirst), "") << "texts that differ show blank";
    apply();
    EXPECT_EQ(itemOf(c, 0), "xyz") << "and a blank field writes nothing";
}

TEST_F(DimensionKindPagesTest, ACentreMarkOverlapIsStoredAsItsSize)
{
    CenterMark* a = centreMark(0.1);
    CenterMark* b = centreMark(0.3);
    select({a, b});
    EXPECT_EQ(field(*pTheEntEditDlg, Centre::kOverlap), "");
    // The sign is dropped: -0.2 is stored as 0.2 in both marks, which started apart at 0.1 and
    // 0.3.
    typeInto(Centre::kOverlap, "-0.2");
    apply();
    EXPECT_DOUBLE_EQ(a->AxisOverlap(1), 0.2);
    EXPECT_DOUBLE_EQ(b->AxisOverlap(1), 0.2);
}

TEST_F(DimensionKindPagesTest, AdvancedIsForOneCalloutAndItsOkAppliesTheWholeDialog)
{
    GDTDim* a = callout();
    GDTDim* b = callout();
    select({a, b});
    EXPECT_FALSE(controlEnabled(*pTheEntEditDlg, GDT::kAdvanced)) << "two callouts";
    select({a});
    ASSERT_TRUE(controlEnabled(*pTheEntEditDlg, GDT::kAdvanced));

    // Cancel changes nothing.
    typeInto(GDT::kLeader, "0.75");
    const long undos = undoList.UndoCount();
    // The answer is set up before the push, because the push opens the dialog that the answer has
    // to type into and close.
    answer({[](qozDialog& d) {
        dialog_events::type(d, 119, "0.05");
        push(d, qozGDTDlgC::kCancelId);
    }});
    push(*pTheEntEditDlg, GDT::kAdvanced);
    EXPECT_EQ(undoList.UndoCount(), undos);
    // Field 119 edits tol1, which still holds its starting 0, so the value typed before Cancel was
    // dropped.
    EXPECT_DOUBLE_EQ(a->Settings().gdtData->tol1, 0);
    EXPECT_NE(a->ArrowLeader(1), 0.75);
    EXPECT_TRUE(pTheEntEditDlg->InputEnabled()) << "the dialog takes input again";

    // OK writes the edited frame and applies the whole dialog at once.
    answer({[](qozDialog& d) {
        dialog_events::type(d, 119, "0.05");
        push(d, qozGDTDlgC::kOkId);
    }});
    push(*pTheEntEditDlg, GDT::kAdvanced);
    // The frame and the leader are written as one step, so the single undo below is enough to take
    // the change back.
    EXPECT_EQ(undoList.UndoCount(), undos + 1);
    EXPECT_DOUBLE_EQ(a->Settings().gdtData->tol1, 0.05);
    EXPECT_DOUBLE_EQ(a->ArrowLeader(1), 0.75) << "the typed leader went with it";
    EXPECT_EQ(a->ToleranceType(), a->Settings().gdtData->tolFormat);
    EXPECT_DOUBLE_EQ(b->Settings().gdtData->tol1, 0) << "only the selected callout";
    EXPECT_TRUE(pTheEntEditDlg->InputEnabled());
    UNDO_UndoCmd(0);
    EXPECT_DOUBLE_EQ(a->Settings().gdtData->tol1, 0);
}

TEST_F(DimensionKindPagesTest, TwoSectionLinesShowNoTextAndAMixedFlipWritesOnlyAfterAClick)
{
    // One line is flipped and the other is not, so the box starts in its mixed state.
    DimenClass* a = sectionLine(99, 0);
    DimenClass* b = sectionLine(99, 1);
    select({a, b});
    EXPECT_FALSE(controlEnabled(*pTheEntEditDlg, Section::kText));
    EXPECT_EQ(field(*pTheEntEditDlg, Section::kText), "");
    EXPECT_TRUE(box(Section::kFlip).IsUnknown());
    // Apply with the mixed box untouched must add no undo record and leave both flips as they are.
    const long undos = undoList.UndoCount();
    apply();
    EXPECT_EQ(undoList.UndoCount(), undos);
    EXPECT_EQ(SECTION_IsFlipped(*a), 0);
    EXPECT_EQ(SECTION_IsFlipped(*b), 1);
    // The first click leaves the mixed state for unchecked and the second one checks the box. The
    // first line then goes from 0 to 1, and the second ends at the 1 it already had.
    click(Section::kFlip, 2);
    EXPECT_TRUE(box(Section::kFlip).IsUnchecked());
    click(Section::kFlip, 1);
    apply();
    EXPECT_EQ(SECTION_IsFlipped(*a), 1);
    EXPECT_EQ(SECTION_IsFlipped(*b), 1);
    EXPECT_EQ(itemOf(a, DIMEN_ItemValue), "A") << "the text is never written over several";
}

TEST_F(DimensionKindPagesTest, EverySectionKindTakesItsFlipArrowsOffsetAndText)
{
    for (unsigned char kind : {99, 100, 101, int(DIMKIND_AlignedSection)}) {
        // The kind is an unsigned char and would print as a character, so it is turned into an int
        // for the trace.
        SCOPED_TRACE(int(kind));
        DimenClass* d = sectionLine(kind, 0);
        // Set to 0 so that the arrows box starts unchecked for each kind and the click has
        // something to change.
        d->Settings().sectionStyle = 0;
        select({d});
        EXPECT_TRUE(controlEnabled(*pTheEntEditDlg, Section::kText));
        EXPECT_EQ(field(*pTheEntEditDlg, Section::kText), "A");
        EXPECT_TRUE(box(Section::kArrowsOutside).IsUnchecked());
        click(Section::kFlip, 1);
        click(Section::kArrowsOutside, 1);
        typeInto(Section::kFirstOffset, "0.75");
        typeInto(Section::kText, "C");
        apply();
        EXPECT_EQ(SECTION_IsFlipped(*d), 1);
        EXPECT_EQ(d->Settings().sectionStyle, 1);
        EXPECT_DOUBLE_EQ(d->FirstOffset(1), 0.75);
        EXPECT_EQ(itemOf(d, DIMEN_ItemValue), "C");
        clearDocument();
    }
}

} // namespace
