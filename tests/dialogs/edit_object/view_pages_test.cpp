// The drawing view, assembly constraint and curve projection pages of the
// object editing dialog.
#include "dialogs/edit_object/view_pages.h"

#include <gtest/gtest.h>

#include "drawing/auxview.h"
#include "entities/solids/assembly.h"
#include "solid_pages_fixture.h"

using namespace edit_object_testing;

namespace {

// Builds a standard drawing view at the given scale. It belongs to no document yet: the callers
// pass it to add() before they select it.
AuxViewClass* view(double scale)
{
    auto* v = new AuxViewClass();
    v->m_flags.SetSubType(AUXVIEW_Standard);
    v->Scale(scale);
    return v;
}

// Three rounds share one open dialog: a typed zero, a zero that was already stored, and a typed
// value that one of two views already has.
TEST_F(SolidPagesTest, AZeroViewScaleIsRefusedOnlyWhenTypedAndTheOtherPagesStillWrite)
{
    open();
    ProbePage* other = probe("Every", EditKinds().set(), 303);
    other->point = -1; // the resolution
    AuxViewClass* v = add(view(0.5));
    select({v});
    typeInto(qozAuxViewEditPage::kScale, "0");
    typeInto(303, "5");
    std::vector<std::string> notes;
    answer({readBox(notes)});
    apply();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], text(2387));
    EXPECT_EQ(v->Scale(), 0.5);
    EXPECT_EQ(v->m_flags.resolution, 5) << "the other page of the same Apply is written";

    // A scale of zero already stored: an Apply of another page says nothing.
    AuxViewClass* bad = add(view(0));
    select({bad});
    typeInto(303, "3");
    answer({});
    apply();
    EXPECT_EQ(bad->m_flags.resolution, 3);
    EXPECT_EQ(bad->Scale(), 0.0);

    // Scales 0.5 and 1 with 0.5 typed: only the second changes.
    AuxViewClass* half = add(view(0.5));
    AuxViewClass* whole = add(view(1));
    select({half, whole});
    // 0.5 and 1 differ, so the field is blank instead of showing one of them.
    EXPECT_EQ(shown(qozAuxViewEditPage::kScale), "");
    typeInto(qozAuxViewEditPage::kScale, "0.5");
    applyOnly(page<qozAuxViewEditPage>());
    EXPECT_EQ(whole->Scale(), 0.5);
    EXPECT_TRUE(due(whole));
    // The first view already had 0.5, so it is not marked for regeneration; the page compares
    // before it writes.
    EXPECT_FALSE(due(half));
}

TEST_F(SolidPagesTest, TheOffsetGoesToEverySelectedConstraintAndAConnectionShowsNoTab)
{
    open();
    // Makes a constraint of the given kind and offset and puts it in the document.
    auto constraint = [&](short kind, double offset) {
        auto* a = add(new AssemblyClass());
        a->m_flags.SetSubType(qozAssemblyEditPage::kSubType);
        a->SetAsmType(kind);
        a->SetOffset(offset);
        return a;
    };
    AssemblyClass* mate = constraint(1, 2);
    AssemblyClass* align = constraint(2, 3);
    AssemblyClass* connection = constraint(qozAssemblyEditPage::kConnection, 0);
    auto* page = this->page<qozAssemblyEditPage>();
    select({mate, connection});
    // One connection in the selection hides the page, even beside a mate that has an offset.
    EXPECT_FALSE(page->QryShowIt());
    select({mate, align});
    ASSERT_TRUE(page->QryShowIt());
    // Offsets 2 and 3 share no value to show.
    EXPECT_EQ(shown(qozAssemblyEditPage::kOffset), "");
    typeInto(qozAssemblyEditPage::kOffset, "3");
    applyOnly(page);
    EXPECT_EQ(mate->GetOffset(), 3.0);
    EXPECT_EQ(align->GetOffset(), 3.0);
    EXPECT_TRUE(due(align)) << "written also where the offset was already 3";
}

TEST_F(SolidPagesTest, TheProjectionDirectionIsWrittenToEverySelectedProjection)
{
    open();
    // The start lies one unit before the tip along x, so each projection begins with direction (1,
    // 0, 0); tip (5, 5, 5) gives the start (4, 5, 5).
    auto projection = [&](Pt3D tip) {
        auto* s = add(new SolidClass());
        s->m_flags.SetSubType(46);
        const Pt3D pts[2] = {tip - Pt3D(1, 0, 0), tip};
        s->AssignPts(pts, 2);
        return s;
    };
    SolidClass* a = projection(Pt3D(5, 5, 5));
    SolidClass* b = projection(Pt3D(1, 2, 3));
    auto* bare = add(new SolidClass());
    bare->m_flags.SetSubType(46); // no points: neither edited nor foreign
    select({a, b, bare});
    auto* page = this->page<qozCurSurfProjEditPage>();
    ASSERT_TRUE(page->QryShowIt());
    EXPECT_EQ(page->Entities().size(), 2u);
    // The points differ, but both directions have x = 1, so that common value is shown.
    EXPECT_DOUBLE_EQ(value(qozCurSurfProjEditPage::kX), 1);
    // Y is left alone at 0, so typing X and Z turns (1, 0, 0) into (0, 0, 1).
    typeInto(qozCurSurfProjEditPage::kX, "0");
    typeInto(qozCurSurfProjEditPage::kZ, "1");
    applyOnly(page);
    for (SolidClass* s : {a, b}) {
        const Pt3D d = s->GetPts(1) - s->GetPts(0);
        EXPECT_DOUBLE_EQ(d.x, 0);
        EXPECT_DOUBLE_EQ(d.y, 0);
        EXPECT_DOUBLE_EQ(d.z, 1);
        EXPECT_TRUE(due(s));
    }
    // The tip stays and the start is moved to fit the new direction: (5, 5, 5) - (0, 0, 1) = (5,
    // 5, 4).
    EXPECT_DOUBLE_EQ(a->GetPts(0).x, 5);
    EXPECT_DOUBLE_EQ(a->GetPts(0).y, 5);
    EXPECT_DOUBLE_EQ(a->GetPts(0).z, 4);
}

} // namespace
