// The deformed solid and surface pages and the bend, twist and stretch
// pages of the object editing dialog.
#include "dialogs/edit_object/deformation_pages.h"

#include <gtest/gtest.h>

#include "entities/solids/solid_slots.h"
#include "surface_pages_fixture.h"

using namespace edit_object_testing;

namespace {

using SolidDeform = qozSolDeformEditPage;
using SurfDeform = qozSurfDeformEditPage;

// Builds the same deformation in its two forms, as a solid feature and as a surface, so that one
// test can run the same steps against both pages.
class DeformationPagesTest : public SurfacePagesTest {
protected:
    // A deformed solid with its magnitude, resistances, resolution, method
    // and mode.
    SolidClass* deformed(double magnitude, short level, short method, short mode)
    {
        // The option order differs from the parameter order: method goes to options[1], level to
        // options[2] and mode to options[3]. deformed(1, 20, 1, 0) therefore gives options {0, 1,
        // 20, 0}. The values are the magnitude followed by two resistances of 2.
        SolidClass* s = feature(SolidDeform::kSubType, {magnitude, 2, 2}, {0, method, level, mode});
        return s;
    }
    ASurfClass* deformedSurface(double magnitude, double resolution, short tangent)
    {
        // The surface keeps the same settings in its block: the magnitude in R1, the two
        // resistances of 2 in R2 and R3, the resolution in R6 and the tangent switch in S2.
        return surface(ASURF_DEFORM, {}, 0, [&](ASurfClass& s) {
            s.Block().R1 = magnitude;
            s.Block().R2 = s.Block().R3 = 2;
            s.Block().R6 = resolution;
            s.Block().S2 = tangent;
        }, false);
    }
};

TEST_F(DeformationPagesTest, ASliderAndItsFieldFollowEachOther)
{
    open();
    for (bool onSurface : {false, true}) {
        SCOPED_TRACE(onSurface ? "surface" : "solid");
        // Both pages hand out their rows as DeformRows, so the steps below need no second version
        // for the surface; only the control numbers differ.
        const DeformRows& rows = onSurface ? page<SurfDeform>()->Rows() : page<SolidDeform>()->Rows();
        EntData* e = onSurface ? static_cast<EntData*>(deformedSurface(1, 20, 0)) : deformed(1, 20, 0, 0);
        select({e});
        chooseTab(0);
        const unsigned field = rows.FieldId(DeformRows::Stretch), bar = rows.SliderId(DeformRows::Stretch);
        // The 2 is the resistance that both helpers store, so the slider must have been set from
        // the entity's value.
        EXPECT_DOUBLE_EQ(sliderValue(bar), 2) << "set from the field after the fill";
        slide(bar, 40);
        EXPECT_DOUBLE_EQ(value(field), 40);
        // Moving the slider writes the field, and the field in turn moves the slider. That loop
        // has to end with the slider where it was put.
        EXPECT_DOUBLE_EQ(sliderValue(bar), 40) << "not moved back";
        // 250 lies past the slider's range, so the slider stops at 100.
        typeInto(field, "250");
        EXPECT_DOUBLE_EQ(sliderValue(bar), 100) << "at its end";
    }
}

TEST_F(DeformationPagesTest, TheDeformedSolidsPairIsWrittenOnlyWhenAButtonIsChosen)
{
    open();
    auto* page = this->page<SolidDeform>();
    // The two solids differ in method and mode alike, 0 and 2 against 1 and 0, so no single button
    // can stand for both.
    SolidClass* modeTwo = deformed(1, 20, 0, 2);
    SolidClass* held = deformed(1, 20, 1, 0);
    select({modeTwo, held});
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_FALSE(radioChecked(SolidDeform::kFirstRadio + i)) << i;
    // Apply writes the magnitude to both solids. With no button chosen, method and mode must stay
    // as each solid had them.
    typeInto(page->Rows().FieldId(DeformRows::Magnitude), "3");
    applyOnly(page);
    EXPECT_EQ(modeTwo->data.values[0], 3);
    EXPECT_EQ(solid_slots::mode(*modeTwo), 2);
    EXPECT_EQ(solid_slots::method(*held), 1);

    SolidClass* modeThree = deformed(1, 20, 0, 3);
    select({modeThree});
    // Each button stands for a pair of method and mode: the one at offset 4 for method 0 with mode
    // 3, the one at offset 1 for method 1 with mode 0.
    EXPECT_TRUE(radioChecked(SolidDeform::kFirstRadio + 4));
    chooseRadio(SolidDeform::kFirstRadio + 1);
    applyOnly(page);
    EXPECT_EQ(solid_slots::method(*modeThree), 1);
    // The mode falls from 3 to 0 although only one button was clicked, because the button writes
    // both halves of its pair.
    EXPECT_EQ(solid_slots::mode(*modeThree), 0);
    EXPECT_TRUE(due(modeThree));
}

TEST_F(DeformationPagesTest, ResolutionsAreWholeAndNegativeValuesAreRefusedOnBothPages)
{
    open();
    // 12.7 becomes 12, so a resolution is cut and not rounded. A refused negative leaves the
    // helper's value, 20 for the resolution and 2 for the stretch. The magnitude does take a
    // negative, as the -4 shows.
    const struct {
        const char* typed;
        DeformRows::Row row;
        double expected;
    } cases[] = {
        {"12.7", DeformRows::Resolution, 12},
        {"-3", DeformRows::Resolution, 20},
        {"-1", DeformRows::Stretch, 2},
        {"5", DeformRows::Bend, 5},
        {"-4", DeformRows::Magnitude, -4},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        SolidClass* solid = deformed(1, 20, 0, 0);
        select({solid});
        typeInto(page<SolidDeform>()->Rows().FieldId(k.row), k.typed);
        applyOnly(page<SolidDeform>());
        // The array is indexed by DeformRows::Row, so its order has to match that enum. The
        // resolution comes last because the solid keeps it among its options and not its values.
        const double solidValues[4] = {solid->data.values[0], solid->data.values[1], solid->data.values[2],
                                       double(solid->data.options[2])};
        EXPECT_EQ(solidValues[k.row], k.expected);

        // The same input goes to a surface with the same starting values, so the expected column
        // serves both pages.
        ASurfClass* surface = deformedSurface(1, 20, 0);
        select({surface});
        typeInto(page<SurfDeform>()->Rows().FieldId(k.row), k.typed);
        applyOnly(page<SurfDeform>());
        const double surfaceValues[4] = {surface->Block().R1, surface->Block().R2, surface->Block().R3,
                                         surface->Block().R6};
        EXPECT_EQ(surfaceValues[k.row], k.expected);
    }
}

TEST_F(DeformationPagesTest, AMixedTangentBoxLeftAloneWritesNothingAndAClickedOneWritesItsState)
{
    open();
    auto* page = this->page<SurfDeform>();
    ASurfClass* a = deformedSurface(1, 20, 0);
    ASurfClass* b = deformedSurface(1, 20, 1);
    select({a, b});
    EXPECT_TRUE(box(SurfDeform::kTangent).IsUnknown());
    // The typed magnitude makes the Apply a real one, so the unchanged switches are not merely the
    // result of nothing having been applied.
    typeInto(page->Rows().FieldId(DeformRows::Magnitude), "2");
    applyOnly(page);
    EXPECT_EQ(a->Block().S2, 0);
    EXPECT_EQ(b->Block().S2, 1);
    EXPECT_EQ(b->Block().R1, 2);

    select({a, b});
    // The first click takes the box out of its mixed state to unchecked and the second one checks
    // it. Only then does the box hold a state for Apply to write to both surfaces.
    click(SurfDeform::kTangent, 2);
    EXPECT_TRUE(box(SurfDeform::kTangent).IsUnchecked());
    click(SurfDeform::kTangent, 1);
    applyOnly(page);
    EXPECT_EQ(a->Block().S2, 1);
    EXPECT_EQ(b->Block().S2, 1);
}

TEST_F(DeformationPagesTest, TwistAnglesBlankWhereTheyDifferAndAnyTypedAngleGoesToEvery)
{
    open();
    using Twist = qozSolTwistEditPage;
    auto* page = this->page<Twist>();
    // The second pass types 0, which must be written as an angle and not be taken for a blank
    // field.
    for (const char* typed : {"60", "0"}) {
        SCOPED_TRACE(typed);
        // The start angles differ, 30 and 45, and the end angles agree at 90. The same page thus
        // shows one blank field and one filled one.
        SolidClass* a = feature(51, {30, 90, 1});
        SolidClass* b = feature(51, {45, 90, 1});
        select({a, b});
        EXPECT_EQ(shown(Twist::kStart), "");
        EXPECT_DOUBLE_EQ(value(Twist::kEnd), 90);
        typeInto(Twist::kStart, typed);
        applyOnly(page);
        EXPECT_EQ(a->data.values[0], std::stod(typed));
        EXPECT_EQ(b->data.values[0], std::stod(typed));
        EXPECT_EQ(a->data.values[1], 90);
        EXPECT_EQ(a->data.values[2], 1) << "the continuity is not edited";
        EXPECT_TRUE(due(a) && due(b));
    }
}

TEST_F(DeformationPagesTest, ABendRadiusIsShownInTheDocumentsUnitsAndKeptWhole)
{
    // The unit is chosen before the dialog opens and the page is filled.
    millimetres();
    open();
    using Bend = qozSolBendEditPage;
    SolidClass* s = feature(50, {2, 30});
    select({s});
    // The stored radius is 2 inches, and 2 x 25.4 = 50.8 millimetres.
    EXPECT_DOUBLE_EQ(value(Bend::kRadius), 50.8);
    typeInto(Bend::kAngle, "45");
    applyOnly(page<Bend>());
    // Compared exactly on purpose: a radius read back out of the field and converted again could
    // come out slightly off 2.
    EXPECT_EQ(s->data.values[0], 2.0) << "the radius left alone stays two inches";
    EXPECT_EQ(s->data.values[1], 45.0);

    using Stretch = qozSolStretchEditPage;
    // The distance is values[1]. It starts at 1, and the typed 50.8 millimetres must turn it into
    // 2 inches, with a tolerance for the conversion.
    SolidClass* t = feature(52, {0, 1, 1});
    select({t});
    typeInto(Stretch::kDistance, "50.8");
    applyOnly(page<Stretch>());
    EXPECT_NEAR(t->data.values[1], 2, 1e-12);
}

} // namespace

namespace {

TEST_F(DeformationPagesTest, AStretchedBlockIsRebuiltAtTheTypedDistance)
{
    open();
    SolidClass* box = primitive(120, {1, 1, 1});
    // The corners start inside out, low above high, so the first point gathered into them replaces
    // both.
    Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    GEI_GetExtents(box, 0, &lo, &hi);
    const Pt3D mid = (lo + hi) * 0.5;
    auto* stretch = new SolidClass();
    stretch->m_flags.SetSubType(52);
    // The axis runs up the middle of the unit block from a quarter to three quarters of its
    // height, so both of its ends lie inside the solid.
    const Pt3D axis[2] = {Pt3D(mid.x, mid.y, lo.z + 0.25), Pt3D(mid.x, mid.y, lo.z + 0.75)};
    stretch->AssignPts(axis, 2);
    stretch->data.values[1] = 0.5;
    stretch->data.values[2] = 1;
    // The block is linked to the stretch as its history before the stretch is regenerated, since
    // the rebuilt solid is made from that block.
    LINK_AddPCLink(box, stretch, LINK_SOLID_STRETCH, 0, LINK_CLASS_HISTORY);
    doc.Insert(stretch);
    ASSERT_EQ(stretch->Regen(), 1);
    const double before = extent(stretch).z;
    // The block is 1 high and the distance is 0.5, which makes 1 + 0.5 = 1.5.
    EXPECT_NEAR(before, 1.5, 1e-6);
    select({stretch});
    ASSERT_TRUE(page<qozSolStretchEditPage>()->QryShowIt());
    typeInto(qozSolStretchEditPage::kDistance, "2");
    const long undos = undoList.UndoCount();
    apply();
    EXPECT_DOUBLE_EQ(stretch->data.values[1], 2);
    EXPECT_NEAR(extent(stretch).z, 3, 1e-6) << "rebuilt two units longer";
    // The cross-section stays 1 by 1, so the volume equals the new height of 1 + 2 = 3. A solid
    // that was merely scaled would fail here.
    EXPECT_NEAR(volume(stretch), 3, 1e-6);
    EXPECT_EQ(undoList.UndoCount(), undos + 1);
    UNDO_UndoCmd(0);
    EXPECT_DOUBLE_EQ(stretch->data.values[1], 0.5);
}

} // namespace
