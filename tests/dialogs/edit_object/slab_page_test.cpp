// The slab page of the object editing dialog: height and taper of every
// selected slab, and one slab's outline point by point.
#include <gtest/gtest.h>

#include "dialogs/edit_object/primitive_pages.h"
#include "entities/solids/slab_solid.h"
#include "solid_pages_fixture.h"

using namespace edit_object_testing;

namespace {

using Page = qozSolSlabEditPage;

// Slabs start from known numbers: a 4 by 4 outline of height 1 has a volume of 16 when untapered.
// Height is kept in values[0] and the taper angle in values[1], which the tests read directly.
class SlabPageTest : public SolidPagesTest {
protected:
    // A square slab of side 4 (five points with the closing one), height 1.
    SolidClass* slab(double angle = 0, double x = 0)
    {
        Pt3D pts[4] = {Pt3D(x, 0, 0), Pt3D(x + 4, 0, 0), Pt3D(x + 4, 4, 0), Pt3D(x, 4, 0)};
        return add(new SlabClass(4, pts, 1, angle));
    }
};

TEST_F(SlabPageTest, OneSlabOfFivePointsListsFourRowsAndTwoSlabsHideThePoints)
{
    open();
    SolidClass* s = slab();
    ASSERT_EQ(s->GetNumDefPts(), 5);
    select({s});
    auto* page = this->page<Page>();
    ASSERT_TRUE(page->QryShowIt());
    // The fifth point only closes the outline, so it gets no row of its own and the caption counts
    // to 4.
    EXPECT_EQ(page->Points().Records().size(), 4u);
    EXPECT_EQ(shown(Page::kGroup), text(2375) + " 1 / 4");
    EXPECT_NEAR(volume(s), 16, 1e-6);
    // The second slab is offset by 10 along X, clear of the first. Point controls describe one
    // outline and go away, while the height applies to both slabs and stays.
    select({s, slab(0, 10)});
    chooseTab(0);
    EXPECT_FALSE(controlVisible(*pTheEntEditDlg, Page::kList));
    EXPECT_FALSE(controlVisible(*pTheEntEditDlg, Page::kX));
    EXPECT_TRUE(controlVisible(*pTheEntEditDlg, Page::kHeight));
}

TEST_F(SlabPageTest, ASquareTaperOrAZeroHeightIsRefusedWhileTheOtherValueIsWritten)
{
    open();
    auto* page = this->page<Page>();
    // -270 is the same direction as 90, a full turn apart, so both are refused and the slab keeps
    // its 5. 89.99 shows that only the right angle itself is barred, not steep tapers near it.
    const struct {
        const char* angle;
        bool refused;
        double stored;
    } cases[] = {{"90", true, 5}, {"-270", true, 5}, {"89.99", false, 89.99}, {"0", false, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.angle);
        // A new slab for each row keeps the stored angle at 5 beforehand, so a refused value is
        // told apart from one written by an earlier row.
        SolidClass* s = slab(5);
        select({s});
        typeInto(Page::kAngle, k.angle);
        std::vector<std::string> notes;
        answer({readBox(notes)});
        applyOnly(page);
        answer({});
        EXPECT_EQ(notes.size(), k.refused ? 1u : 0u);
        EXPECT_NEAR(s->data.values[1], k.stored, 1e-9);
    }
    // Height 0 refused, the new angle of the same Apply written.
    SolidClass* s = slab(5);
    select({s});
    typeInto(Page::kHeight, "0");
    typeInto(Page::kAngle, "10");
    std::vector<std::string> notes;
    answer({readBox(notes)});
    applyOnly(page);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], text(4652));
    EXPECT_EQ(s->data.values[0], 1.0);
    EXPECT_NEAR(s->data.values[1], 10, 1e-9);
}

TEST_F(SlabPageTest, AMovedPointIsWrittenAndOneWithinAMillionthIsNotWhileAnUntouchedSlabIsStillRebuilt)
{
    open();
    auto* page = this->page<Page>();
    SolidClass* s = slab();
    select({s});
    // The shift of 4e-7 is below the 1e-6 tolerance, so the coordinate stays exactly 0, though the
    // Apply still marks the slab for rebuilding and adds an undo step.
    typeInto(Page::kX, "0.0000004"); // row 1, (0, 0, 0)
    const long before = undoList.UndoCount();
    applyOnly(page);
    EXPECT_EQ(s->GetPts(0).x, 0.0) << "within 1e-6: not written";
    EXPECT_TRUE(due(s)) << "a single slab is rebuilt on every Apply";
    EXPECT_EQ(undoList.UndoCount(), before + 1);

    select({s});
    typeInto(Page::kX, "-1");
    apply();
    EXPECT_EQ(s->GetPts(0).x, -1.0);
    // Moving the corner from (0, 0) to (-1, 0) makes a trapezoid with parallel sides 5 and 4, 4
    // apart: (5 + 4) / 2 * 4 = 18 at height 1.
    EXPECT_NEAR(volume(s), 18, 1e-6) << "the outline rebuilt with its moved corner";
}

} // namespace
