// The surface parameter pages of the object editing dialog: the values they
// show, what they refuse, what they write, and the surfaces rebuilt at it.
#include "dialogs/edit_object/surface_parameter_pages.h"

#include <gtest/gtest.h>

#include "base/math/nurbs_surface_record.h"
#include "surface_pages_fixture.h"

using namespace edit_object_testing;

namespace {

// Adds two makers of surfaces to the surface fixture. unbuilt() gives an entity with block values
// and no body, enough for checking what a page stores and marks; such surfaces go through the
// page's own Apply without a rebuild unless nothing marks them. pipe() gives a real body whose
// area can be measured after the dialog's full Apply.
class SurfaceParametersTest : public SurfacePagesTest {
protected:
    // A history surface of the kind, not built, its block set by `setup`.
    template <class Setup>
    ASurfClass* unbuilt(unsigned char kind, Setup setup)
    {
        // With an empty parent list the link kind 0 is not used, and the last argument skips
        // Regen, which would have nothing to build from.
        return surface(kind, {}, 0, setup, false);
    }
    ASurfClass* pipe(double radius)
    {
        // The path is 3 long, so the side area is 2 * pi * radius * 3. The block holds the radius,
        // while the page shows and takes the diameter.
        LineClass* path = line(Pt3D(0, 0, 0), Pt3D(0, 0, 3));
        return surface(ASURF_TUBE, {path}, LINK_TUBE_SURF, [&](ASurfClass& s) { s.Block().R1 = radius; });
    }
};

TEST_F(SurfaceParametersTest, APipeShowsItsDiameterAndEveryPipeTakesTheTypedOne)
{
    open();
    ASurfClass* a = pipe(2);
    ASurfClass* b = pipe(2);
    EXPECT_NEAR(area(a), 2 * M_PI * 2 * 3, 1e-6);
    select({a, b});
    EXPECT_DOUBLE_EQ(value(qozSurfPipeEditPage::kDiameter), 4);
    // The diameter 10 is stored as R1 = 5, in both pipes and under one undo command.
    typeInto(qozSurfPipeEditPage::kDiameter, "10");
    const long undos = undoList.UndoCount();
    apply();
    for (ASurfClass* s : {a, b}) {
        EXPECT_DOUBLE_EQ(s->Block().R1, 5);
        EXPECT_NEAR(area(s), 2 * M_PI * 5 * 3, 1e-6) << "rebuilt at radius 5";
    }
    EXPECT_EQ(undoList.UndoCount(), undos + 1);
    UNDO_UndoCmd(0);
    EXPECT_DOUBLE_EQ(a->Block().R1, 2);
    EXPECT_DOUBLE_EQ(b->Block().R1, 2);

    // Two pipes of different radius: blank, and a typed 0 is a change.
    ASurfClass* c = pipe(3);
    // The undo has put the first pipe back to radius 2, so it differs from the new one of radius
    // 3.
    select({a, c});
    EXPECT_EQ(shown(qozSurfPipeEditPage::kDiameter), "");
    typeInto(qozSurfPipeEditPage::kDiameter, "0");
    // Stores the zero without rebuilding, so the check is about the written value and not about a
    // pipe of no width.
    applyOnly(page<qozSurfPipeEditPage>());
    EXPECT_DOUBLE_EQ(a->Block().R1, 0);
    EXPECT_DOUBLE_EQ(c->Block().R1, 0);
}

TEST_F(SurfaceParametersTest, AnOffsetIsRebuiltAtTheTypedDistance)
{
    open();
    // A full cylinder of radius 1 from z = 0 to z = 2; the heights probed below lie inside that
    // range.
    ASurfClass* base = lathe(1, 2, 360);
    ASurfClass* offset = surface(ASURF_OFFSET, {base}, LINK_SURFACE_OFFSET, [](ASurfClass& s) { s.Block().R1 = 0.5; });
    select({offset});
    EXPECT_DOUBLE_EQ(value(qozSurfOffsetEditPage::kDistance), 0.5);
    typeInto(qozSurfOffsetEditPage::kDistance, "0.25");
    apply();
    EXPECT_DOUBLE_EQ(offset->Block().R1, 0.25);
    for (double z : {0.2, 1.0, 1.8}) {
        Pt3D on;
        double u = 0, v = 0;
        long id = -1;
        ASSERT_TRUE(GEI_FindClosestPoint(offset, Pt3D(3, 0, z), &on, &u, &v, &id));
        // The distance from the Z axis is compared with the base radius in absolute value, so an
        // offset to either side passes: radius 0.75 or 1.25.
        EXPECT_NEAR(std::fabs(std::hypot(on.x, on.y) - 1.0), 0.25, 1e-6) << "at z = " << z;
    }
}

TEST_F(SurfaceParametersTest, TypedValuesAreRefusedOrStoredByEachPagesRule)
{
    open();
    // Each row types one value into one page. A refused value must bring one note, keep the stored
    // number and leave the surface unmarked.
    const struct {
        const char* what;
        unsigned char kind;
        unsigned fieldId;
        const char* typed;
        bool refused;
        // The block field to read differs by row; a lambda without captures converts to this plain
        // function pointer.
        double (*stored)(ASurfClass&);
        // Compared exactly, so the draft angle is given as double(10.3f), which is not the double
        // 10.3. For the resolution typed as 100, R6 must read 10 with no note, and the surface is
        // still marked.
        double expected;
        bool marked;
    } cases[] = {
        {"fillet radius 0", ASURF_FILLET, qozSurfBlendEditPage::kRadius, "0", true,
         [](ASurfClass& s) { return s.Block().R1; }, 1, false},
        {"fillet radius 2", ASURF_FILLET, qozSurfBlendEditPage::kRadius, "2", false,
         [](ASurfClass& s) { return s.Block().R1; }, 2, true},
        {"draft length 0", ASURF_DRAFT, qozSurfDraftEditPage::kLength, "0", true,
         [](ASurfClass& s) { return s.Block().R1; }, 1, false},
        {"draft angle alone, single precision", ASURF_DRAFT, qozSurfDraftEditPage::kAngle, "10.3", false,
         [](ASurfClass& s) { return s.Block().R3; }, double(10.3f), true},
        {"cover resolution 100", ASURF_TANGENT_COONS, qozSurfTanCoverEditPage::kResolution, "100", false,
         [](ASurfClass& s) { return s.Block().R6; }, 10, true},
        {"cover resolution 50", ASURF_TANGENT_COONS, qozSurfTanCoverEditPage::kResolution, "50", false,
         [](ASurfClass& s) { return s.Block().R6; }, 50, true},
        {"cap second magnitude", ASURF_CAP, qozSurfCapPage::kSecond, "0.7", false,
         [](ASurfClass& s) { return s.Block().R2; }, 0.7, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Known starting values: a refused radius or length has to leave R1 at 1.
        ASurfClass* s = unbuilt(k.kind, [](ASurfClass& a) {
            a.Block().R1 = 1;
            a.Block().R6 = 10;
            a.Block().R3 = 5;
        });
        select({s});
        typeInto(k.fieldId, k.typed);
        std::vector<std::string> notes;
        answer({readBox(notes)});
        doc.ForEachData([](EntData* e) { e->m_flags.SetRegenDue(0); });
        // The undo list is opened before the pages write and closed after the last of them, so
        // that their changes are recorded together.
        undoList.InitList("page", 1);
        // Every shown page's own Apply, without the regeneration: these
        // surfaces have no parents to be rebuilt from.
        for (long i = 0; i < pTheEntEditDlg->PageCount(); ++i)
            if (pTheEntEditDlg->PageAt(i)->QryShowIt())
                pTheEntEditDlg->PageAt(i)->ApplyChanges();
        undoList.CloseList();
        // Rows without a refusal leave the reader unused. It is replaced here because it collects
        // into notes, which ends with this pass.
        answer({});
        EXPECT_EQ(notes.size(), k.refused ? 1u : 0u);
        EXPECT_EQ(k.stored(*s), k.expected);
        EXPECT_EQ(due(s), k.marked);
    }
}

TEST_F(SurfaceParametersTest, ATinyStoredFilletRadiusSaysNothingOnAnApplyOfAnotherPage)
{
    open();
    // The probe page carries the one typed value, so the fillet page takes part in the Apply with
    // nothing typed into it.
    ProbePage* other = probe("Every", EditKinds().set(), 303);
    other->point = -1;
    // The radius is close to the zero that the fillet page refuses when typed. It must bring no
    // note and stay exactly as stored, since the user did not enter it.
    ASurfClass* s = unbuilt(ASURF_FILLET, [](ASurfClass& a) { a.Block().R1 = 1e-9; });
    select({s});
    typeInto(303, "4");
    std::vector<std::string> notes;
    answer({readBox(notes)});
    apply();
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(s->m_flags.resolution, 4);
    EXPECT_EQ(s->Block().R1, 1e-9);
}

TEST_F(SurfaceParametersTest, TheTangentPageWritesOnlyWhatTheUserChanged)
{
    open();
    using Page = qozSurfTangentEditPage;
    auto* page = this->page<Page>();
    // The two blends agree in S1 and differ in S2, I1 and I2, so one box loads checked and three
    // load mixed.
    ASurfClass* a = unbuilt(ASURF_BLEND, [](ASurfClass& s) {
        s.Block().R1 = s.Block().R2 = 1;
        s.Block().S1 = 0, s.Block().S2 = 1;
        s.Block().I1 = 1, s.Block().I2 = 0;
    });
    ASurfClass* b = unbuilt(ASURF_BLEND, [](ASurfClass& s) {
        s.Block().R1 = s.Block().R2 = 1;
        s.Block().S1 = 0, s.Block().S2 = 0;
        s.Block().I1 = 0, s.Block().I2 = 1;
    });
    select({a, b});
    EXPECT_TRUE(box(Page::kFirstDirection).IsChecked()) << "flag 0 shows checked";
    EXPECT_TRUE(box(Page::kSecondDirection).IsUnknown());
    EXPECT_TRUE(box(Page::kFirstOption).IsUnknown());
    EXPECT_TRUE(box(Page::kSecondOption).IsUnknown());
    typeInto(Page::kFirstMagnitude, "2");
    applyOnly(page);
    EXPECT_EQ(a->Block().R1, 2);
    EXPECT_EQ(b->Block().R1, 2);
    // The options still differ between the surfaces: the mixed boxes were not clicked, so the
    // Apply of the magnitude must not level them.
    EXPECT_EQ(a->Block().I1, 1);
    EXPECT_EQ(a->Block().I2, 0);
    EXPECT_EQ(b->Block().I1, 0);
    EXPECT_EQ(b->Block().I2, 1);
    EXPECT_EQ(a->Block().S2, 1);
    EXPECT_EQ(b->Block().S2, 0);

    // Unchecking the first direction stores 1; a clicked mixed box ends
    // unchecked and stores 0 to both options.
    select({a, b});
    // The direction flags are stored inverted, checked as 0 and unchecked as 1, while an unchecked
    // option stores 0. The two clicks cover both senses.
    click(Page::kFirstDirection, 0);
    click(Page::kSecondOption, 2);
    EXPECT_TRUE(box(Page::kSecondOption).IsUnchecked());
    applyOnly(page);
    EXPECT_EQ(a->Block().S1, 1);
    EXPECT_EQ(b->Block().S1, 1);
    EXPECT_EQ(a->Block().I2, 0);
    EXPECT_EQ(b->Block().I2, 0);
    EXPECT_EQ(b->Block().I1, 0) << "the untouched option is kept";
    EXPECT_EQ(a->Block().I1, 1);
    EXPECT_TRUE(due(a) && due(b));

    // Nothing touched: nothing written.
    select({a, b});
    // The fresh selection has reloaded the fields, so the clicks of the previous round must not
    // count as changes again.
    applyOnly(page);
    EXPECT_FALSE(due(a) || due(b));
}

TEST_F(SurfaceParametersTest, AMatchConditionIsWrittenOnlyWhenChosenAndOnlyWhereItDiffers)
{
    open();
    auto* page = this->page<qozSurfMatchEditPage>();
    // S1 holds the condition, 0 for tangent and 1 for curvature. With one surface of each, neither
    // button is checked.
    ASurfClass* tangent = unbuilt(ASURF_MATCH, [](ASurfClass& s) { s.Block().S1 = 0; });
    ASurfClass* curvature = unbuilt(ASURF_MATCH, [](ASurfClass& s) { s.Block().S1 = 1; });
    select({tangent, curvature});
    EXPECT_FALSE(radioChecked(qozSurfMatchEditPage::kTangent));
    EXPECT_FALSE(radioChecked(qozSurfMatchEditPage::kCurvature));
    const long undos = undoList.UndoCount();
    applyOnly(page);
    // applyOnly opens and closes an undo list even so; with nothing written in between, the count
    // must not rise.
    EXPECT_EQ(undoList.UndoCount(), undos) << "nothing chosen, nothing recorded";
    chooseRadio(qozSurfMatchEditPage::kCurvature);
    applyOnly(page);
    EXPECT_EQ(tangent->Block().S1, 1);
    EXPECT_TRUE(due(tangent));
    EXPECT_FALSE(due(curvature)) << "a surface that has the condition is not touched";

    // Despite its name this surface now holds S1 = 1 from the Apply above, so the curvature button
    // is the one to be checked.
    select({tangent});
    EXPECT_TRUE(radioChecked(qozSurfMatchEditPage::kCurvature));
    chooseRadio(qozSurfMatchEditPage::kTangent);
    // chooseRadio() checks the one button and sends its event; the other must have been released
    // as a result.
    EXPECT_FALSE(radioChecked(qozSurfMatchEditPage::kCurvature));
    applyOnly(page);
    EXPECT_EQ(tangent->Block().S1, 0);
}

TEST_F(SurfaceParametersTest, LawCurvesAreHiddenWithoutRebuildingAndOneUndoShowsThemAgain)
{
    open();
    // Curve i runs along X at y = i, so the y of a curve tells its place among the parents. They
    // are linked in the order of creation, and the law curve is found among them by place.
    auto lawSurface = [&](unsigned char kind, int curves) {
        std::vector<EntData*> parents;
        for (int i = 0; i < curves; ++i)
            parents.push_back(line(Pt3D(0, i, 0), Pt3D(1, i, 0)));
        ASurfClass* s = unbuilt(kind, [](ASurfClass&) {});
        for (EntData* p : parents)
            LINK_AddPCLink(p, s, LINK_POLY_SURF, 0, 1);
        return s;
    };
    ASurfClass* a = lawSurface(ASURF_POLY_RHO, 3);
    ASurfClass* b = lawSurface(ASURF_POLY_EDGE_TANGENT, 5);
    // Two curves are too few for this kind to have a law curve, whereas three are enough.
    ASurfClass* none = lawSurface(ASURF_POLY_RHO, 2);
    EntData* lawA = qozSurfPolyCEditPage::_LawCurve(a);
    EntData* lawB = qozSurfPolyCEditPage::_LawCurve(b);
    ASSERT_NE(lawA, nullptr);
    ASSERT_NE(lawB, nullptr);
    EXPECT_EQ(lawB->GetPts(0).y, 4) << "the fifth curve of kind 59";
    EXPECT_EQ(qozSurfPolyCEditPage::_LawCurve(none), nullptr);
    select({a, b, none});
    ASSERT_TRUE(page<qozSurfPolyCEditPage>()->QryShowIt());
    EXPECT_TRUE(box(qozSurfPolyCEditPage::kShow).IsUnknown()) << "the surface without a law curve differs";
    // The click is reported while the box is mixed and leaves it unchecked, which asks for the law
    // curves to be hidden.
    click(qozSurfPolyCEditPage::kShow, 2);
    EXPECT_TRUE(box(qozSurfPolyCEditPage::kShow).IsUnchecked());
    const long undos = undoList.UndoCount();
    apply();
    // A nonzero ownerKind is the hidden state; the undo sets both curves back to 0. The surfaces
    // carry no regeneration mark, since their shape does not depend on whether the curve is
    // displayed.
    EXPECT_NE(lawA->m_flags.ownerKind, 0);
    EXPECT_NE(lawB->m_flags.ownerKind, 0);
    EXPECT_FALSE(due(a) || due(b) || due(none));
    EXPECT_EQ(undoList.UndoCount(), undos + 1);
    UNDO_UndoCmd(0);
    EXPECT_EQ(lawA->m_flags.ownerKind, 0);
    EXPECT_EQ(lawB->m_flags.ownerKind, 0);
}

TEST_F(SurfaceParametersTest, AControlNetSurfaceShowsItsDegreesAndCountsAndTwoShowNoPage)
{
    open();
    auto netSurface = [&]() {
        NurbSurfClass net;
        // A knot vector has count + degree + 1 entries: 7 + 3 + 1 = 11 in u and 5 + 2 + 1 = 8 in
        // v. Changing a degree or a count means changing these sizes too.
        EXPECT_TRUE(net.Allocate(7, 5, 11, 8));
        net.uDegree = 3, net.vDegree = 2;
        net.uRational = net.vRational = 1;
        // The end knots are repeated degree + 1 times, four times in u and three in v, so the
        // surface reaches the border of its control net.
        const double uk[11] = {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4}, vk[8] = {0, 0, 0, 1, 2, 3, 3, 3};
        std::copy(uk, uk + 11, net.uKnots);
        std::copy(vk, vk + 8, net.vKnots);
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 5; ++j) {
                net.Point(i, j) = Pt3D(i, j, (i + j) % 2 ? 0.5 : 0);
                // One weight differs from the rest. With equal weights the surface would be
                // polynomial in effect, whatever the rational flags say.
                net.Weight(i, j) = (i == 3 && j == 2) ? 2.0 : 1.0;
            }
        ASurfClass* s = unbuilt(ASURF_PLAIN, [](ASurfClass&) {});
        EXPECT_EQ(GEI_ControlPtsToSurf(&net, s), 1);
        return s;
    };
    ASurfClass* s = netSurface();
    auto* page = this->page<qozSurfFaceEditPage>();
    select({s});
    ASSERT_TRUE(page->QryShowIt());
    EXPECT_EQ(shown(qozSurfFaceEditPage::kUDegree), "3");
    EXPECT_EQ(shown(qozSurfFaceEditPage::kVDegree), "2");
    EXPECT_EQ(shown(qozSurfFaceEditPage::kUCount), "7");
    EXPECT_EQ(shown(qozSurfFaceEditPage::kVCount), "5");
    EXPECT_EQ(shown(qozSurfFaceEditPage::kURational), text(qozSurfFaceEditPage::kRationalText));
    EXPECT_EQ(shown(qozSurfFaceEditPage::kVRational), text(qozSurfFaceEditPage::kRationalText));
    // The second surface has a net of the same size, so the page is withheld because of the number
    // selected, not because the values differ.
    select({s, netSurface()});
    EXPECT_FALSE(page->QryShowIt());
}

} // namespace
