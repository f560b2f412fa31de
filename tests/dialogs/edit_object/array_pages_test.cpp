// The array, duplicate, stitch and trim pages of the object editing dialog:
// counts and steps written to the arrays that differ, each duplicate
// reopened in the dialog of its own kind as a command of its own, the
// stitch tolerances, and the trim direction and flip kept per trim.
#include "dialogs/edit_object/array_pages.h"

#include <gtest/gtest.h>

#include "edit/cylin_dup_dialog.h"
#include "edit/feature_patterns.h"
#include "edit/polar_dup_dialog.h"
#include "entities/core/links.h"
#include "platform/controls.h"
#include "solid_pages_fixture.h"

using namespace edit_object_testing;

namespace {

using Dup = qozSolDuplicateEditPage;
using Tr = qozSolTrimEditPage;

// A feature pattern whose rebuild is counted; one made to fail rebuilds
// only with the copies it was made with: the pages' undo commands and
// regeneration are what is checked.
class CountedPattern : public SolidClass {
public:
    explicit CountedPattern(unsigned char kind, bool rebuilds = true) : rebuilds(rebuilds)
    {
        m_flags.SetSubType(kind);
    }
    short Regen() override
    {
        ++regens;
        return rebuilds || FaSlots(*this).count(0) == madeWith ? 1 : 0;
    }
    int regens = 0;
    bool rebuilds;
    short madeWith = 0;
};

class ArrayPagesTest : public SolidPagesTest {
protected:
    CountedPattern* pattern(unsigned char kind, short copies, bool rebuilds = true)
    {
        auto* p = new CountedPattern(kind, rebuilds);
        FaSlots s(*p);
        s.count(0) = copies;
        p->madeWith = copies;
        s.count(1) = 1;
        s.real(0) = 360.0 / copies;
        s.real(1) = 360;
        s.real(2) = 2; // the ring spacing, as the dialogs keep it
        s.flag(0) = 1;
        s.point(3) = Pt3D(0, 0, 1);
        doc.Insert(p);
        return p;
    }
    SolidClass* trim(const Pt3D& direction, short flip, EntData* tool)
    {
        SolidClass* base = primitive(120, {1, 1, 1});
        SolidClass* t = feature(228, {}, {flip});
        t->data.xAxis = direction;
        LINK_AddPCLink(base, t, LINK_SOLID_SHAVE, 0, LINK_CLASS_HISTORY);
        if (tool != nullptr) LINK_AddPCLink(tool, t, LINK_SOLID_SHAVE, 0, 1);
        return t;
    }
    static Step pressCancel()
    {
        return [](qozDialog& d) { push(d, SYS_OID_CANCEL); };
    }
    static Step pressOK()
    {
        return [](qozDialog& d) { push(d, SYS_OID_OK); };
    }
    void options() { push(*pTheEntEditDlg, Dup::kOptions); }
    // Typing into a field of the dialog that is up.
    Step typeStep(unsigned id, const char* t) { return kestro_test::DialogAnswerTest::typeInto(id, t); }
};

// A count typed as 3.9 is written as 3; two arrays of different row steps
// show the step blank; a count typed for both is written to the one that
// differs, and only that one is rebuilt.
TEST_F(ArrayPagesTest, CountsAreTruncatedAndOnlyTheArraysThatDifferAreWritten)
{
    millimetres();
    open();
    using L = qozSolLinearArrayEditPage;
    SolidClass* a = feature(FA_SubKindLinear, {2, -1.5}, {5, 3});
    SolidClass* b = feature(FA_SubKindLinear, {2, 1.5}, {3, 3});
    select({a, b});
    EXPECT_DOUBLE_EQ(value(L::kRows), 3);
    EXPECT_EQ(shown(L::kPerRow), "");
    EXPECT_NEAR(value(L::kColumnStep), 50.8, 1e-9);
    EXPECT_EQ(shown(L::kRowStep), "");
    typeInto(L::kPerRow, "3.9");
    applyOnly(page<L>());
    EXPECT_EQ(FaSlots(*a).count(0), 3);
    EXPECT_EQ(FaSlots(*b).count(0), 3);
    EXPECT_TRUE(due(a));
    EXPECT_FALSE(due(b)) << "already 3 per row";
    EXPECT_DOUBLE_EQ(FaSlots(*a).real(1), -1.5) << "the negative row step kept";

    select({a});
    typeInto(L::kRowStep, "-76.2");
    applyOnly(page<L>());
    EXPECT_NEAR(FaSlots(*a).real(1), -3, 1e-12);
}

// Two polar duplicates: the polar dialog comes up twice, once each; the
// first cancelled, the second changed: one undo command, for the second.
// An OK without a change leaves no command.
TEST_F(ArrayPagesTest, EachDuplicateGetsItsOwnDialogAndItsOwnCommand)
{
    open();
    CountedPattern* first = pattern(FA_SubKindPolar, 4);
    CountedPattern* second = pattern(FA_SubKindPolar, 6);
    select({first, second});
    ASSERT_TRUE(page<Dup>()->QryShowIt());
    const long before = undoList.UndoCount();
    int polarDialogs = 0;
    const Step count = [&](qozDialog& d) { polarDialogs += dynamic_cast<qozPolarDupDlgC*>(&d) != nullptr ? 1 : 0; };
    answer({count, pressCancel(), count, typeStep(qozPolarDupDlgC::kCopies, "8"), pressOK()});
    options();
    EXPECT_EQ(polarDialogs, 2) << "one dialog per duplicate";
    EXPECT_EQ(FaSlots(*first).count(0), 4);
    EXPECT_EQ(FaSlots(*second).count(0), 8);
    EXPECT_EQ(undoList.UndoCount(), before + 1);
    EXPECT_GE(second->regens, 1);
    UNDO_UndoCmd(0);
    EXPECT_EQ(FaSlots(*second).count(0), 6);

    const long kept = undoList.UndoCount();
    answer({pressOK(), pressOK()});
    options();
    EXPECT_EQ(undoList.UndoCount(), kept) << "an OK without a change leaves no command";
    EXPECT_EQ(undoList.RedoCount(), 0) << "nor one to redo";
}

// A polar and a cylindrical duplicate: each in its own dialog, the other's
// parameters kept; afterwards the dialog shows the new values.
TEST_F(ArrayPagesTest, DuplicatesOfTwoKindsOpenTheirOwnDialogsAndKeepEachOthersParameters)
{
    open();
    CountedPattern* polar = pattern(FA_SubKindPolar, 4);
    CountedPattern* cylinder = pattern(FA_SubKindCylindrical, 3);
    FaSlots(*polar).point(2) = Pt3D(1, 2, 3);
    FaSlots(*cylinder).point(1) = Pt3D(4, 5, 6);
    FaSlots(*cylinder).real(3) = 30;
    // A page that shows the solids' resolution: what it shows after the
    // dialogs tells whether the dialog was refreshed.
    ProbePage* probe = this->probe("Probe", kindsOf({ENT_SOLID}), 990);
    probe->point = -1;
    select({polar, cylinder});
    polar->m_flags.resolution = cylinder->m_flags.resolution = 7;
    std::vector<std::string> kinds;
    auto kindOf = [&](qozDialog& d) {
        kinds.push_back(dynamic_cast<qozPolarDupDlgC*>(&d) != nullptr  ? "polar"
                        : dynamic_cast<qozCylinDupDlgC*>(&d) != nullptr ? "cylindrical"
                                                                         : "other");
    };
    answer({kindOf, typeStep(qozPolarDupDlgC::kCopies, "5"), pressOK(), kindOf,
            typeStep(qozCylinDupDlgC::kCopies, "7"), pressOK()});
    options();
    EXPECT_EQ(kinds, (std::vector<std::string>{"polar", "cylindrical"}));
    EXPECT_EQ(FaSlots(*polar).count(0), 5);
    EXPECT_EQ(FaSlots(*cylinder).count(0), 7);
    EXPECT_EQ(FaSlots(*polar).point(2).z, 3) << "the polar centre kept";
    EXPECT_EQ(FaSlots(*cylinder).point(1).x, 4) << "the cylindrical centre kept";
    EXPECT_DOUBLE_EQ(FaSlots(*cylinder).real(3), 30) << "the turn kept";
    EXPECT_DOUBLE_EQ(value(990), 7) << "the dialog refreshed after the dialogs";
}

// A duplicate whose rebuild fails: the note is shown and the change undone.
TEST_F(ArrayPagesTest, AFailedRebuildIsReportedAndItsChangeUndone)
{
    open();
    CountedPattern* p = pattern(FA_SubKindPolar, 4, false);
    select({p});
    const long before = undoList.UndoCount();
    std::vector<std::string> notes;
    answer({typeStep(qozPolarDupDlgC::kCopies, "9"), pressOK(), readBox(notes), readBox(notes)});
    options();
    ASSERT_EQ(notes.size(), 2u) << "the rebuild's own report, then the page's note";
    EXPECT_EQ(notes.back(), text(1627));
    EXPECT_EQ(FaSlots(*p).count(0), 4);
    EXPECT_EQ(undoList.UndoCount(), before);
    answer({});
}

// Two stitched solids with one stitch tolerance and two heal tolerances: a
// stitch tolerance typed alone goes to both; the heal tolerance is shown
// and stored unconverted in a millimetre document.
TEST_F(ArrayPagesTest, AStitchToleranceTypedAloneGoesToBothAndTheHealToleranceIsNeverConverted)
{
    millimetres();
    open();
    using St = qozSolStitchEditPage;
    SolidClass* a = feature(223, {0.01, 1, 0.5});
    SolidClass* b = feature(223, {0.01, 1, 0.25});
    select({a, b});
    // The page's own fields: the dimension page numbers two controls alike.
    auto text = [](qozEditControl* f) {
        char t[256] = "";
        SYS_GetText(f->GetSysObj(), t, sizeof t);
        return std::string(t);
    };
    auto type = [](qozEditControl* f, const char* t) { SYS_SetText(f->GetSysObj(), t); };
    St* p = page<St>();
    EXPECT_NEAR(std::atof(text(p->StitchField()).c_str()), 0.254, 1e-9);
    EXPECT_EQ(text(p->HealField()), "");
    type(p->StitchField(), "0.508");
    applyOnly(p);
    EXPECT_NEAR(a->data.values[0], 0.02, 1e-12);
    EXPECT_NEAR(b->data.values[0], 0.02, 1e-12);
    EXPECT_DOUBLE_EQ(a->data.values[2], 0.5);
    EXPECT_DOUBLE_EQ(b->data.values[2], 0.25);

    select({a});
    EXPECT_DOUBLE_EQ(std::atof(text(p->HealField()).c_str()), 0.5);
    type(p->HealField(), "0.75");
    applyOnly(p);
    EXPECT_DOUBLE_EQ(a->data.values[2], 0.75);
}

// Trims: a solid tool disables the direction and Flip still works; Flip
// twice changes nothing; two trims of different flips are each turned by
// one Flip; a trim left alone keeps its direction and flip.
TEST_F(ArrayPagesTest, EveryTrimKeepsItsOwnFlipAndOnlyWhatWasChangedIsWritten)
{
    open();
    SolidClass* cutter = primitive(100, {1});
    SolidClass* bySolid = trim(Pt3D(0, 0, 1), 0, cutter);
    select({bySolid});
    EXPECT_FALSE(page<Tr>()->DirectionEnabled());
    push(*pTheEntEditDlg, Tr::kFlip);
    applyOnly(page<Tr>());
    EXPECT_EQ(bySolid->data.options[0], 1) << "flipped";
    EXPECT_EQ(bySolid->data.xAxis.z, 1) << "the stored direction stays the unflipped one";

    SolidClass* a = trim(Pt3D(0.6, 0, 0.8), 0, nullptr);
    select({a});
    EXPECT_TRUE(page<Tr>()->DirectionEnabled());
    push(*pTheEntEditDlg, Tr::kFlip);
    push(*pTheEntEditDlg, Tr::kFlip);
    const long before = undoList.UndoCount();
    doc.ForEachData([](EntData* e) { e->m_flags.SetRegenDue(0); });
    page<Tr>()->ApplyChanges();
    EXPECT_EQ(undoList.UndoCount(), before);
    EXPECT_FALSE(due(a)) << "Flip twice: nothing";
    EXPECT_EQ(a->data.xAxis.x, 0.6);

    SolidClass* b = trim(Pt3D(0, 1, 0), 1, nullptr);
    select({a, b});
    push(*pTheEntEditDlg, Tr::kFlip);
    applyOnly(page<Tr>());
    EXPECT_EQ(a->data.options[0], 1);
    EXPECT_EQ(b->data.options[0], 0);
    EXPECT_EQ(b->data.xAxis.y, 1);

    // A typed component: written into the direction in effect of each.
    select({b});
    typeInto(Tr::kZ, "0.5");
    applyOnly(page<Tr>());
    EXPECT_DOUBLE_EQ(b->data.xAxis.z, 0.5);
    EXPECT_DOUBLE_EQ(b->data.xAxis.y, 1);

    SolidClass* untouched = trim(Pt3D(1, 0, 0), 1, nullptr);
    select({untouched});
    doc.ForEachData([](EntData* e) { e->m_flags.SetRegenDue(0); });
    page<Tr>()->ApplyChanges();
    EXPECT_EQ(untouched->data.options[0], 1);
    EXPECT_EQ(untouched->data.xAxis.x, 1);
    EXPECT_FALSE(due(untouched));
}

} // namespace
