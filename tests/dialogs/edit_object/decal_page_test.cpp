// The decal page of the object editing dialog over decals placed on the
// faces of solids.
#include "dialogs/edit_object/decal_page.h"

#include <gtest/gtest.h>

#include "base/international_strings.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "render/decal.h"
#include "render_pages_fixture.h"

using namespace edit_object_testing;

namespace {

using D = qozDecalEditPage;

// Each decal sits on a block of its own. The blocks are kept in solids in the order they were
// made, so solids.back() is the block under the latest decal.
class DecalPageTest : public RenderPagesTest {
  protected:
    // A decal on the top face of a block, wrapped by its own mode, with a
    // factor mask and a colour logo.
    qozRenderDecal* decal(double factor = 0.5, double width = 1)
    {
        SolidClass* base = primitive(120, {4, 4, 2});
        // Stays -1 when no face matches, which the EXPECT_GE after the loop reports.
        long top = -1;
        for (long id : base->data.faceIds) {
            Pt3D p, n;
            double r1 = 0, r2 = 0;
            // The normal must come within 1e-9 of +Z. The bottom face, with its normal at
            // (0,0,-1), differs from it by a length of 2 and is passed over.
            if (GEI_GetFaceType(base, id, &p, &n, &r1, &r2, nullptr) == 1 &&
                (n - Pt3D(0, 0, 1)).length() < 1e-9)
                top = id;
        }
        EXPECT_GE(top, 0);
        auto* d = add(new qozRenderDecal());
        // The link ties the decal to its block and faceId names the face on it. Both have to stand
        // before Regen, which is checked below to succeed.
        LINK_AddPCLink(base, d, LINK_RENDER_DECAL, 0, LINK_CLASS_ORDINARY);
        d->Data().faceId = int32_t(top);
        d->Data().u = d->Data().v = 1000.5;
        // Automatic wrapping is off, so the planar mode set next is the decal's own. A test that
        // needs automatic wrapping turns it on after this helper returns.
        d->Data().autoWrap = 0;
        EXPECT_EQ(d->SetWrapMode(DECAL_WRAP_PLANAR, 0), 1);
        EXPECT_EQ(d->SetMaskAsFactor(factor), 1);
        EXPECT_EQ(d->SetLogoAsColor(RGB8{0, 0, 255}), 1);
        d->SetWidth(width);
        EXPECT_EQ(d->Regen(), 1);
        solids.push_back(base);
        return d;
    }
    D* decalPage() const { return page<D>(); }
    std::vector<SolidClass*> solids;
};

TEST_F(DecalPageTest, TheTabShowsOnlyForDecalsAndOffersNoShaderModes)
{
    open();
    qozRenderDecal* d = decal();
    // One solid in the selection is enough to hide the page, even though the other entity is a
    // decal.
    select({d, solids.back()});
    EXPECT_FALSE(onPage(decalPage())) << "a solid among the decals";
    select({d});
    ASSERT_TRUE(onPage(decalPage()));
    // This loop would pass on an empty list, so the exact counts after it also prove that the
    // lists were filled.
    for (unsigned id : {D::kWrapMode, D::kMaskMode, D::kLogoMode})
        for (unsigned i = 0; i < itemCount(id); ++i)
            EXPECT_NE(itemText(id, i), "Shader") << id;
    EXPECT_EQ(itemCount(D::kWrapMode), 4u);
    EXPECT_EQ(itemCount(D::kMaskMode), 2u);
    EXPECT_EQ(itemCount(D::kLogoMode), 2u);
}

// Each row of the page is labelled with its own text (the mask's label once
// showed the text numbered as the mask text field).
TEST_F(DecalPageTest, EachRowShowsItsOwnLabel)
{
    open();
    select({decal()});
    ASSERT_TRUE(onPage(decalPage()));
    // Pairs each label control with the number of the string it must show. Two labels that share a
    // text, or a label with its neighbour's number, fail on their own row.
    const struct {
        unsigned control, string;
    } rows[] = {{D::kWrapLabel, 2389},      {D::kMaskLabel, 2392},   {D::kStencilLabel, 2393},
                {D::kTextLabel, 2394},      {D::kFactorLabel, 2395}, {D::kLogoLabel, 2396},
                {D::kLogoImageLabel, 2397}, {D::kRadiusLabel, 67}};
    for (const auto& r : rows) {
        // A missing string would read as empty and match an empty label, so the text itself is
        // checked before the comparison.
        EXPECT_FALSE(ISTR_Text(r.string).empty()) << r.string;
        EXPECT_EQ(field(*pTheEntEditDlg, r.control), ISTR_Text(r.string)) << "control " << r.control;
    }
}

// A decal picked by a click comes as its outline's segment record: the
// dialog shows the decal's page for it, as for the decal selected whole.
TEST_F(DecalPageTest, ADecalPickedByAClickShowsItsPage)
{
    open();
    qozRenderDecal* d = decal();
    // The selection is emptied first, so the segment pick is the one thing selected. The dialog is
    // then refreshed by hand with DLG_EntEditUpdate.
    selection.DeSelect(0);
    pick(d, PICK_KIND_SEGMENT, 0, d->GetLocation());
    DLG_EntEditUpdate(0);
    EXPECT_TRUE(onPage(decalPage())) << status();
    // The kind's type name, as the other kinds' status reads; not the sub
    // name that joins the mask mode to it ("DecalStencil").
    EXPECT_EQ(status(), "1 Decal Object");
}

TEST_F(DecalPageTest, AutomaticWrappingDisablesTheModeAndAChosenModeIsNotApplied)
{
    open();
    qozRenderDecal* d = decal();
    // Set after decal(), which turns automatic wrapping off and regenerates with the planar mode.
    d->Data().autoWrap = 1;
    select({d});
    EXPECT_TRUE(checked(D::kAutoWrap));
    EXPECT_FALSE(enabled(D::kWrapMode));
    // The mode is chosen in the list although the list is disabled, so Apply has to go by the
    // check box and pass over the item shown.
    chooseText(D::kWrapMode, "Spherical");
    apply();
    // The check is only that the chosen mode was not written. It leaves open which mode the
    // automatic wrapping ends up with.
    EXPECT_NE(d->GetWrapMode(), DECAL_WRAP_SPHERICAL);

    // Off, the chosen mode is the decal's.
    select({d});
    // Clearing the box enables the list at once, before an Apply. That Apply then writes both the
    // cleared switch and the mode chosen after it.
    click(D::kAutoWrap, 0);
    EXPECT_TRUE(enabled(D::kWrapMode));
    chooseText(D::kWrapMode, "Spherical");
    apply();
    EXPECT_EQ(d->Data().autoWrap, 0);
    EXPECT_EQ(d->GetWrapMode(), DECAL_WRAP_SPHERICAL);
}

TEST_F(DecalPageTest, TheWrapRadiusShowsForRoundWrapsOnly)
{
    struct Case {
        const char* mode;
        bool radius;
    } cases[] = {{"Planar", false}, {"Cylindrical", true}, {"Spherical", true}, {"Normal", false}};
    open();
    qozRenderDecal* d = decal();
    select({d});
    // No Apply is made in this loop: the radius row has to follow the choice in the list itself,
    // while the decal stays planar.
    for (const Case& c : cases) {
        chooseText(D::kWrapMode, c.mode);
        EXPECT_EQ(visible(D::kRadius), c.radius) << c.mode;
    }
}

TEST_F(DecalPageTest, ChoosingTheStencilMaskAppliesTheStencilShownInTheSameApply)
{
    open();
    qozRenderDecal* d = decal();
    select({d});
    EXPECT_FALSE(visible(D::kStencil));
    // The stencil is picked while its list is still hidden, because the decal starts with a factor
    // mask. Switching the mode must then carry that item into the same Apply instead of needing a
    // second one.
    ASSERT_TRUE(list(D::kStencil).SetCurItem("RingStencil.png"));
    chooseText(D::kMaskMode, "Stencil");
    EXPECT_TRUE(visible(D::kStencil));
    EXPECT_FALSE(visible(D::kFactor));
    apply();
    EXPECT_EQ(d->GetMaskMode(), DECAL_MASK_STENCIL);
    EXPECT_STREQ(d->GetMaskStencil(), "RingStencil.png");
}

TEST_F(DecalPageTest, TheColourLogoIsTheDecalsOwnColour)
{
    open();
    qozRenderDecal* d = decal();
    // The logo starts as an image so that choosing Color is a real change of mode.
    ASSERT_EQ(d->SetLogoAsImage("KestroLogo.png"), 1);
    // This colour differs from the blue (0,0,255) that decal() gave the logo. Reading 200, 10, 20
    // back therefore shows that the logo took the decal's colour and not its earlier one.
    d->Color(RGB8{200, 10, 20});
    select({d});
    EXPECT_EQ(chosen(D::kLogoMode), "Image");
    EXPECT_TRUE(visible(D::kLogoImage));
    chooseText(D::kLogoMode, "Color");
    EXPECT_FALSE(visible(D::kLogoImage));
    apply();
    EXPECT_EQ(d->GetLogoMode(), DECAL_LOGO_COLOR);
    const RGB8 logo = d->GetLogoAsColor();
    EXPECT_EQ(logo.red, 200);
    EXPECT_EQ(logo.green, 10);
    EXPECT_EQ(logo.blue, 20);
}

TEST_F(DecalPageTest, MixedValuesLeftAloneStayAndAMovedSliderGivesBothItsFactor)
{
    open();
    // The two decals differ in both factor and width, so the page has no common value to show for
    // either.
    qozRenderDecal* a = decal(0.25, 2);
    qozRenderDecal* b = decal(0.75, 3);
    select({a, b});
    EXPECT_EQ(shown(D::kWidth), "");
    // The rotation is the one field typed into. It gives Apply something to write while the mixed
    // width and factor are left alone.
    typeInto(D::kRotation, "30");
    apply();
    EXPECT_DOUBLE_EQ(a->GetRotation(), 30);
    EXPECT_DOUBLE_EQ(b->GetRotation(), 30);
    EXPECT_DOUBLE_EQ(a->GetWidth(), 2);
    EXPECT_DOUBLE_EQ(b->GetWidth(), 3);
    EXPECT_NEAR(a->GetMaskFactor(), 0.25, 1e-9) << "an untouched mixed factor stays";
    EXPECT_NEAR(b->GetMaskFactor(), 0.75, 1e-9);

    select({a, b});
    // 0.4 is neither of the old factors, 0.25 and 0.75, so both decals must really be written for
    // the checks to hold.
    slide(D::kFactor, 0.4);
    apply();
    EXPECT_NEAR(a->GetMaskFactor(), 0.4, 1e-9);
    EXPECT_NEAR(b->GetMaskFactor(), 0.4, 1e-9);
}

TEST_F(DecalPageTest, SizesAreTypedInTheDocumentsUnitsAndAZeroWidthBecomesOne)
{
    struct Case {
        bool mm;
        const char* typed;
        // Widths are stored in inches: 25.4 typed in millimetres gives 25.4 / 25.4 = 1, and 50.8
        // gives 2. A typed zero is stored as 1.
        double stored;
    } cases[] = {{false, "0", 1}, {false, "2.5", 2.5}, {true, "25.4", 1.0}, {true, "50.8", 2.0}};
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The unit is set before the selection, so the fields are filled and read back in the same
        // unit.
        userPrefs->unitGroup->UnitType = c.mm ? UNIT_Millimeter : UNIT_Inch;
        // A starting width of 3 equals none of the expected results, so a case in which nothing is
        // written cannot pass.
        qozRenderDecal* d = decal(0.5, 3);
        const double height = d->GetHeight();
        select({d});
        typeInto(D::kWidth, c.typed);
        apply();
        EXPECT_NEAR(d->GetWidth(), c.stored, 1e-9);
        EXPECT_DOUBLE_EQ(d->GetHeight(), height) << "left alone";
    }
}

TEST_F(DecalPageTest, AnAppliedChangeIsUndoneAsOne)
{
    open();
    qozRenderDecal* d = decal(0.5, 2);
    select({d});
    // A typed number and a check box are changed together, so the single undo below has to bring
    // back both kinds of setting.
    typeInto(D::kWidth, "3");
    click(D::kLockNormal, 0);
    apply();
    EXPECT_DOUBLE_EQ(d->GetWidth(), 3);
    EXPECT_EQ(d->Data().lockNormal, 0);
    UNDO_UndoCmd(0);
    EXPECT_DOUBLE_EQ(d->GetWidth(), 2);
    EXPECT_EQ(d->Data().lockNormal, 1);
}

} // namespace

namespace {

TEST_F(DecalPageTest, ATextMaskKeepsItsWholeTextAndTakesATypedOne)
{
    open();
    qozRenderDecal* d = decal();
    // The mode and the text go straight into the decal's data, so the page meets a text that it
    // did not write itself.
    d->Data().maskMode = DECAL_MASK_TEXT;
    const std::string longText = "A mask text of more than thirty-one characters";
    // snprintf cuts at the size of the field and ends the text with a null. The text is 46
    // characters long; if it were cut here, the comparison with the shown text would fail.
    std::snprintf(d->Data().maskText, sizeof d->Data().maskText, "%s", longText.c_str());
    select({d});
    EXPECT_TRUE(visible(D::kMaskText));
    EXPECT_EQ(shown(D::kMaskText), longText);
    // Apply runs with the text field untouched, so a text shortened on its way through the field
    // would show up in the next check.
    typeInto(D::kRotation, "15");
    apply();
    EXPECT_EQ(std::string(d->GetMaskText()), longText);

    select({d});
    // The new text is much shorter than the old one. The comparison stops at the null, so it fails
    // if a tail of the old text is left readable.
    typeInto(D::kMaskText, "KESTRO");
    apply();
    EXPECT_STREQ(d->GetMaskText(), "KESTRO");
}

} // namespace

namespace {

TEST_F(DecalPageTest, DecalsOfDifferentModesShowTheRowsOfAMixedMode)
{
    open();
    qozRenderDecal* a = decal();
    qozRenderDecal* b = decal();
    // The second decal is made to differ in all three modes: cylindrical, stencil and image
    // against planar, factor and colour.
    ASSERT_EQ(b->SetWrapMode(DECAL_WRAP_CYLINDRICAL, 0), 1);
    ASSERT_EQ(b->SetMaskAsStencil("RingStencil.png"), 1);
    ASSERT_EQ(b->SetLogoAsImage("KestroLogo.png"), 1);
    select({a, b});
    EXPECT_EQ(chosen(D::kWrapMode), "");
    EXPECT_TRUE(visible(D::kRadius)) << "a mixed wrap may be round";
    // With the masks mixed, none of the three mask rows is shown, whereas the radius and the image
    // rows stay visible for a mixed wrap and logo.
    for (unsigned id : {D::kStencil, D::kMaskText, D::kFactor})
        EXPECT_FALSE(visible(id)) << id;
    EXPECT_TRUE(visible(D::kLogoImage)) << "a mixed logo may be an image";
    // Apply has a rotation to write, yet each decal must keep its own wrap, mask and logo, since
    // no mode was chosen in the blank lists.
    typeInto(D::kRotation, "10");
    apply();
    EXPECT_EQ(a->GetWrapMode(), DECAL_WRAP_PLANAR);
    EXPECT_EQ(b->GetWrapMode(), DECAL_WRAP_CYLINDRICAL);
    EXPECT_EQ(a->GetMaskMode(), DECAL_MASK_FACTOR);
    EXPECT_STREQ(b->GetMaskStencil(), "RingStencil.png");
    EXPECT_EQ(a->GetLogoMode(), DECAL_LOGO_COLOR);
}

} // namespace
