// The skinned surface and skinned solid pages of the object editing dialog.
#include "dialogs/edit_object/skin_pages.h"

#include <gtest/gtest.h>

#include "surface_pages_fixture.h"

using namespace edit_object_testing;

namespace {

// Control ids are the page's first id plus an offset from SkinOptions. The surface page and the
// solid page use the same offsets on different bases, so these constants serve the surface page
// only and the last test adds the offsets to the solid page's own first id.
constexpr unsigned kBase = qozSurfSkinEditPage::kFirstId;
constexpr unsigned kClose = kBase + SkinOptions::kClose, kSimplify = kBase + SkinOptions::kSimplify,
                   kPerpendicular = kBase + SkinOptions::kPerpendicular, kArcLength = kBase + SkinOptions::kArcLength,
                   kMinTwist = kBase + SkinOptions::kMinTwist, kDraft = kBase + SkinOptions::kDraft,
                   kStartAngle = kBase + SkinOptions::kStartAngle, kEndAngle = kBase + SkinOptions::kEndAngle,
                   kStartMagnitude = kBase + SkinOptions::kStartMagnitude,
                   kEndMagnitude = kBase + SkinOptions::kEndMagnitude;

// Supplies the skins that the surface tests edit. Option tests leave them unbuilt and read the
// stored block fields after applyOnly(), while the test that measures area asks for a built skin
// and goes through apply().
class SkinPagesTest : public SurfacePagesTest {
protected:
    // A skin through two parallel lines 1 apart, of length 2; with guides a
    // guide curve linked and the guide flag set.
    ASurfClass* skin(short closedCode = 0, bool guides = false, bool build = false)
    {
        LineClass* a = line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
        LineClass* b = line(Pt3D(0, 1, 0), Pt3D(2, 1, 0));
        ASurfClass* s = surface(ASURF_SKIN, {a, b}, LINK_SURFACE_SKIN, [&](ASurfClass& k) {
            // S2 holds the closed code: 0 is open, and both 1 and 2 show as a checked Close box.
            // The page itself writes 2 when the user checks the box.
            k.Block().S2 = closedCode;
            k.Block().R1 = k.Block().R2 = k.Block().R3 = 1;
            k.Block().S1 = guides ? 1 : 0;
        }, build);
        // The guide curve joins the start points of the two section lines. Flag and link are set
        // together, so a guided skin never carries one without the other.
        if (guides)
            LINK_AddPCLink(line(Pt3D(0, 0, 0), Pt3D(0, 1, 0)), s, LINK_SURFACE_GUIDECURVE, 0, 1);
        return s;
    }
    bool enabled(unsigned id) const { return controlEnabled(*pTheEntEditDlg, id); }
};

TEST_F(SkinPagesTest, ASkinnedSurfaceWithASkinnedSolidShowsNeitherPage)
{
    open();
    SolidClass* solid = feature(224, {1, 1, 1, 0});
    ASurfClass* s = skin();
    select({s, solid});
    EXPECT_FALSE(page<qozSurfSkinEditPage>()->QryShowIt());
    EXPECT_FALSE(page<qozSolSkinEditPage>()->QryShowIt());
    // The same solid on its own does show its page, so the refusal above comes from mixing the two
    // kinds and not from the solid itself.
    select({solid});
    EXPECT_TRUE(page<qozSolSkinEditPage>()->QryShowIt());
}

TEST_F(SkinPagesTest, TheCloseBoxWritesOnlyWhereTheUserChangedItAndNeverOverGuideCurves)
{
    open();
    auto* page = this->page<qozSurfSkinEditPage>();
    // Each row pairs the starting skins with the codes expected after one Apply. The second row
    // guards against normalising: a code of 1 also reads as checked, yet it must stay 1 when the
    // box is not touched. In the last row the checked box turns the unguided skin's 0 into 2,
    // while the guided skin beside it keeps 0.
    const struct {
        const char* what;
        std::vector<std::pair<short, bool>> skins; // closed code, guide curves
        int clickClose;                            // -1 untouched, else the state clicked
        bool hidden;
        std::vector<short> codes;                  // after the Apply
    } cases[] = {
        {"closed and open, left mixed", {{2, false}, {0, false}}, -1, false, {2, 0}},
        {"code 1 left checked", {{1, false}}, -1, false, {1}},
        {"checked on an open skin", {{0, false}}, 1, false, {2}},
        {"every skin guided", {{0, true}, {2, true}}, -1, true, {0, 2}},
        {"a mixed selection checked", {{0, true}, {0, false}}, 1, false, {0, 2}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<ASurfClass*> skins;
        // Skins from earlier rows must leave the selection, or they would be edited along with
        // this row's and could change whether the box is mixed or hidden.
        selection.DeSelect(0);
        for (const auto& [code, guides] : k.skins) {
            skins.push_back(skin(code, guides));
            pick(skins.back());
        }
        DLG_EntEditUpdate(0);
        ASSERT_TRUE(page->QryShowIt());
        chooseTab(0);
        EXPECT_EQ(!controlVisible(*pTheEntEditDlg, kClose), k.hidden);
        // Only differing codes make the box mixed. This also covers the row where every skin is
        // guided, where the hidden box still has to be in the unknown state so that 0 and 2 both
        // survive.
        if (k.skins.size() == 2 && k.skins[0].first != k.skins[1].first)
            EXPECT_TRUE(box(kClose).IsUnknown());
        if (k.clickClose >= 0)
            click(kClose, unsigned(k.clickClose));
        click(kSimplify, 1); // a change, so that the page applies
        applyOnly(page);
        for (size_t i = 0; i < skins.size(); ++i)
            EXPECT_EQ(skins[i]->Block().S2, k.codes[i]) << "skin " << i;
    }
}

TEST_F(SkinPagesTest, CloseAndPerpendicularCloseTheBoxesTheyRuleOut)
{
    open();
    // The skin starts open, so arc length and minimum twist begin enabled. Checking Close disables
    // both, and clearing it must give them back.
    select({skin()});
    chooseTab(0);
    EXPECT_TRUE(enabled(kArcLength));
    click(kClose, 1);
    EXPECT_FALSE(enabled(kArcLength));
    EXPECT_FALSE(enabled(kMinTwist));
    click(kClose, 0);
    EXPECT_TRUE(enabled(kArcLength));
    EXPECT_TRUE(enabled(kMinTwist));

    // Draft is checked first so that its four fields are open when Perpendicular shuts them.
    // Clearing Perpendicular reopens them only because the draft check itself was kept.
    click(kDraft, 1);
    EXPECT_TRUE(enabled(kStartAngle));
    click(kPerpendicular, 1);
    EXPECT_FALSE(enabled(kDraft));
    for (unsigned id : {kStartAngle, kEndAngle, kStartMagnitude, kEndMagnitude})
        EXPECT_FALSE(enabled(id));
    click(kPerpendicular, 0);
    EXPECT_TRUE(enabled(kDraft));
    EXPECT_TRUE(enabled(kEndMagnitude)) << "draft is checked";

    // A mixed box clicked ends unchecked.
    ASurfClass* a = skin();
    ASurfClass* b = skin();
    // R4 stores the simplify option. Setting it on one skin of the two is what makes the box
    // mixed.
    b->Block().R4 = 1;
    select({a, b});
    EXPECT_TRUE(box(kSimplify).IsUnknown());
    // The click passes state 2, but the box does not stay there: it reads unchecked afterwards.
    click(kSimplify, 2);
    EXPECT_TRUE(box(kSimplify).IsUnchecked());
}

TEST_F(SkinPagesTest, DraftsAreStoredPlusAFullTurnAndKeptWhereTheUserLeftThem)
{
    open();
    auto* page = this->page<qozSurfSkinEditPage>();
    ASurfClass* plain = skin();
    select({plain});
    EXPECT_FALSE(box(kDraft).IsChecked());
    EXPECT_DOUBLE_EQ(value(kStartAngle), 0);
    EXPECT_DOUBLE_EQ(value(kEndAngle), 0);
    EXPECT_DOUBLE_EQ(value(kStartMagnitude), 1);
    EXPECT_DOUBLE_EQ(value(kEndMagnitude), 1);
    click(kDraft, 1);
    typeInto(kStartAngle, "5");
    typeInto(kEndAngle, "-5");
    applyOnly(page);
    // An angle is stored with 360 added: 5 becomes 365 and -5 becomes 355. That leaves a plain 0
    // to mean no draft, which is what switching the draft off stores further down.
    EXPECT_DOUBLE_EQ(plain->Block().R5, 365);
    EXPECT_DOUBLE_EQ(plain->Block().R6, 355);

    // Two skins with different drafts: only simplify changed keeps both.
    ASurfClass* other = skin();
    // These stand for angles of 10 and -10. Against the 5 and -5 of the first skin they differ, so
    // the angle field comes up blank, and a blank field the user left alone must not be written to
    // either skin.
    other->Block().R5 = 370, other->Block().R6 = 350;
    select({plain, other});
    EXPECT_EQ(shown(kStartAngle), "");
    click(kSimplify, 1);
    applyOnly(page);
    EXPECT_EQ(plain->Block().R4, 1);
    EXPECT_EQ(other->Block().R4, 1);
    EXPECT_DOUBLE_EQ(plain->Block().R5, 365);
    EXPECT_DOUBLE_EQ(other->Block().R5, 370);
    EXPECT_DOUBLE_EQ(other->Block().R6, 350);

    // Draft switched off: the angles go, the magnitudes stay.
    select({other});
    click(kDraft, 0);
    applyOnly(page);
    EXPECT_EQ(other->Block().R5, 0);
    EXPECT_EQ(other->Block().R6, 0);
}

TEST_F(SkinPagesTest, ASkinIsRebuiltWithItsNewOptionsAndOneUndoTakesThemBack)
{
    open();
    ASurfClass* s = skin(0, false, true);
    // The sections are 2 long and 1 apart, so the flat skin between them has area 2. Simplifying
    // must not change that.
    EXPECT_NEAR(area(s), 2, 1e-6);
    select({s});
    click(kSimplify, 1);
    // Counted after the selection and the click, so the difference below belongs to the Apply
    // alone.
    const long undos = undoList.UndoCount();
    apply();
    EXPECT_EQ(s->Block().R4, 1);
    EXPECT_NEAR(area(s), 2, 1e-6) << "rebuilt through the same sections";
    EXPECT_EQ(undoList.UndoCount(), undos + 1);
    UNDO_UndoCmd(0);
    EXPECT_EQ(s->Block().R4, 0);
}

TEST_F(SkinPagesTest, TheSolidPageWritesTheSolidsOwnSlots)
{
    open();
    using Solid = qozSolSkinEditPage;
    constexpr unsigned base = Solid::kFirstId;
    // Nine values and two options reach the highest slots checked below, values[8] and options[1].
    SolidClass* s = feature(224, {1, 1, 1, 0, 0, 0, 0, 0, 0}, {0, 0});
    select({s});
    ASSERT_TRUE(page<Solid>()->QryShowIt());
    click(base + SkinOptions::kClose, 1);
    click(base + SkinOptions::kDraft, 1);
    typeInto(base + SkinOptions::kStartAngle, "5");
    typeInto(base + SkinOptions::kEndAngle, "-5");
    typeInto(base + SkinOptions::kEndMagnitude, "2");
    // Perpendicular comes last on purpose: the draft is already checked and its angles typed, yet
    // closing those fields must keep them from being stored, so values[4] stays 0.
    click(base + SkinOptions::kPerpendicular, 1);
    applyOnly(page<Solid>());
    EXPECT_EQ(s->data.options[1], 2);
    EXPECT_EQ(s->data.values[6], 1);
    EXPECT_EQ(s->data.values[4], 0) << "a perpendicular skin's draft fields are closed";
    select({s});
    // Perpendicular has to be cleared before Draft is clicked, because it keeps the draft box
    // disabled.
    click(base + SkinOptions::kPerpendicular, 0);
    click(base + SkinOptions::kDraft, 1);
    typeInto(base + SkinOptions::kStartAngle, "5");
    typeInto(base + SkinOptions::kEndAngle, "-5");
    typeInto(base + SkinOptions::kEndMagnitude, "2");
    applyOnly(page<Solid>());
    EXPECT_DOUBLE_EQ(s->data.values[4], 365);
    EXPECT_DOUBLE_EQ(s->data.values[5], 355);
    // The start magnitude was never typed and keeps its 1; only the end magnitude takes the new 2.
    EXPECT_DOUBLE_EQ(s->data.values[7], 1);
    EXPECT_DOUBLE_EQ(s->data.values[8], 2);
    EXPECT_TRUE(due(s));
}

} // namespace
