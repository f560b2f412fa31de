// Picking in a drawing window: the click pick and its candidates, the
// toggle, selection levels, the box pick, and the picks that must leave
// the selection as it is.
#include <gtest/gtest.h>

#include "base/qoz_list.h"
#include "entities/core/face_list.h"
#include "input/entity_pick_tests.h"
#include "select_fixture.h"

namespace {

using select_testing::SelectDrawingTest;

// A solid of two square faces side by side in the plane z = 0 (face 1 over
// x 20..40, face 2 over x 40..60, y 30..50), picked through its facets.
struct SelectTwoFaceSolid : EntData {
    // The two corners span both faces, x 20..60 and y 30..50, and serve as the object's defining
    // points. The loop then builds each square from its left edge x0: face 2 starts at 40 and ends
    // at 60, sharing the edge x = 40 with face 1.
    SelectTwoFaceSolid()
    {
        m_flags.type = ENT_SOLID;
        const Pt3D corners[2] = {Pt3D(20, 30, 0), Pt3D(60, 50, 0)};
        AssignPts(corners, 2);
        for (long id : {1L, 2L}) {
            const double x0 = id == 1 ? 20 : 40;
            faces.Init(id, 4, 0, 1);
            for (Pt3D p : {Pt3D(x0, 30, 0), Pt3D(x0 + 20, 30, 0), Pt3D(x0 + 20, 50, 0), Pt3D(x0, 50, 0)})
                faces.AddVertex(id, p.x, p.y, p.z);
            faces.AddFacet(id, 0, 1, 2, 3, -1, -1, -1, -1);
        }
        // The extents are worked out last, once the type, the points and the faces are in place.
        CalcExtents(17);
    }
    FaceListClass* GetFaceList() override { return &faces; }
    // Picks on this object are handed to the shared facet test, which works on the list
    // GetFaceList() returns. That is how a click gets a face id from an object that has no
    // geometry of its own besides its facets.
    short EntSelect(const SelectStruct& req, double* box, SelectInfoStruct* rec) override
    {
        return ENTSEL_SelectFacets(this, req, box, rec);
    }
    FaceListClass faces;
};

class SelectPickTest : public SelectDrawingTest {
protected:
    // A click area PickBoxSize wide centred dx, dy pixels from a model point.
    void areaNear(const Pt3D& p, short dx, short dy, short* rect) const
    {
        // The area is first centred on the point and then moved as a whole. Entries 0 and 2 are
        // the x sides, 1 and 3 the y sides, so its size stays the same.
        clickArea(p, rect);
        rect[0] += dx;
        rect[2] += dx;
        rect[1] += dy;
        rect[3] += dy;
    }
    // The request is taken by value, so a test can pass gSelect->defaults without the pick being
    // able to change them. The mode goes to GetSelect unchanged; 1 is an ordinary pick.
    short clickNear(const Pt3D& p, short dx, short dy, SelectStruct req, short mode = 1)
    {
        short rect[4];
        areaNear(p, dx, dy, rect);
        return gSelect->GetSelect(req, rect, 1, mode, nullptr, "");
    }
    // The model point at a window position.
    Pt3D modelAt(short x, short y) const
    {
        // The reverse of projecting a point, which lets a test place geometry on exact pixels.
        Pt3D p;
        curview->WinToMod(x, y, &p.x, &p.y, &p.z);
        return p;
    }
    void usePerspective()
    {
        // The extents are set again after the switch to perspective, and then the window is
        // brought up to date. Window extents worked out for the parallel view do not fit the new
        // one, so they are marked dirty.
        curDrawView->Perspective(1);
        curDrawView->UpdateExtents(Pt3D(0, 0, -50), Pt3D(100, 80, 50));
        window->UpdateWindowPtrs();
        globals->extentsDirty = 1;
    }

    // What the pick-object dialog saw: the candidates' objects in order.
    static std::vector<EntData*>& dialogSaw()
    {
        // The dialog hooks here are lambdas without captures, so they hand their findings to the
        // test through this static list. It lives on between tests, and the hook clears it on each
        // call.
        static std::vector<EntData*> saw;
        return saw;
    }
};

TEST_F(SelectPickTest, AClickPicksTheObjectWithinHalfThePickSize)
{
    // With the popup off an ambiguous click is settled without asking, so these picks never wait
    // for a dialog.
    prefs->selectGroup->AmbPopup = 0;
    for (bool perspective : {false, true}) {
        SCOPED_TRACE(perspective ? "perspective" : "parallel");
        // The selection is cleared before the list is emptied, so the table keeps no record of a
        // line that is no longer in the drawing.
        gSelect->DeSelect(1);
        thelist->FreeList(1);
        if (perspective) usePerspective();
        const Pt3D a(20, 40, 0), b(80, 40, 0);
        LineClass* line = addLine(a, b);
        addLine(Pt3D(20, 70, 0), Pt3D(80, 70, 0));
        const Pt3D mid(50, 40, 0);
        // Six pixels off is outside the pick box (half of 8, give or take
        // a pixel of rounding), two is inside.
        ASSERT_EQ(clickNear(mid, 0, 6, gSelect->defaults), 1);
        // The result 1 only says that the pick ran. A miss returns 1 as well, so the count is what
        // tells a hit from a miss.
        EXPECT_EQ(gSelect->Count(), 0);
        ASSERT_EQ(clickNear(mid, 0, -6, gSelect->defaults), 1);
        EXPECT_EQ(gSelect->Count(), 0);
        ASSERT_EQ(clickNear(mid, 0, 2, gSelect->defaults), 1);
        ASSERT_EQ(gSelect->Count(), 1);
        EXPECT_EQ(gSelect->Record(0).ent, line);
        EXPECT_EQ(line->m_flags.selected, 1);
        EXPECT_EQ(gSelect->Record(0).kind, PICK_KIND_SEGMENT);
        EXPECT_TRUE(tableAgreesWithFlags());
    }
}

TEST_F(SelectPickTest, TheQuickTestUsesTheCachedWindowExtentsGrownByHalfThePickBox)
{
    prefs->selectGroup->AmbPopup = 0;
    // A diagonal line whose window extents are x 100..120.
    LineClass* line = addLine(modelAt(100, 300), modelAt(120, 320));
    // These two checks make sure that the line landed on the exact pixels after the trip through
    // model coordinates. The one-pixel difference tested below means nothing otherwise.
    ASSERT_EQ(line->Extents()->winMinX, 100);
    ASSERT_EQ(line->Extents()->winMaxX, 120);
    const SelectStruct req = gSelect->defaults;
    // Half the pick box is 4 pixels and the line starts at x = 100. A centre at 96 is exactly 4
    // away and misses, while 97 is 3 away and hits, so the limit itself counts as outside.
    short rect[4] = {96 - 4, 300 - 4, 96 + 4, 300 + 4};  // centre x 96
    ASSERT_EQ(gSelect->GetSelect(const_cast<SelectStruct&>(req), rect, 1, 1, nullptr, ""), 1);
    EXPECT_EQ(gSelect->Count(), 0);
    short nearer[4] = {97 - 4, 300 - 4, 97 + 4, 300 + 4};  // centre x 97
    SelectStruct copy = req;
    ASSERT_EQ(gSelect->GetSelect(copy, nearer, 1, 1, nullptr, ""), 1);
    EXPECT_EQ(gSelect->Count(), 1);
}

TEST_F(SelectPickTest, CandidatesComeInReverseDocumentOrderAtMostTen)
{
    // Twelve lines through one point, made one after another.
    std::vector<LineClass*> lines;
    const Pt3D centre(50, 40, 0);
    for (int i = 0; i < 12; ++i) {
        // Twelve steps over half a turn are 15 degrees apart, so no two lines coincide and all of
        // them pass through the centre.
        const double a = 3.14159265 * i / 12;
        lines.push_back(addLine(Pt3D(50 - 30 * std::cos(a), 40 - 30 * std::sin(a), 0),
                                Pt3D(50 + 30 * std::cos(a), 40 + 30 * std::sin(a), 0)));
    }
    // This takes the place of the dialog. It notes the candidates while the pick is still waiting
    // for an answer, as a later pick fills oneSelect anew.
    SELECT_Hooks().pickObjectDialog = [](const SelectStruct&, std::vector<EntData*>*, const std::string&) {
        dialogSaw().clear();
        for (short i = 0; i < gSelect->candidateCount; ++i) dialogSaw().push_back(oneSelect[i].ent);
        return false;  // cancelled
    };
    ASSERT_EQ(clickNear(centre, 0, 0, gSelect->defaults), 1);
    ASSERT_EQ(dialogSaw().size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(dialogSaw()[i], lines[11 - i]) << i;
    EXPECT_EQ(gSelect->pickDialogShown, 1);
    EXPECT_EQ(gSelect->Count(), 0);  // cancelled: nothing picked
    EXPECT_TRUE(tableAgreesWithFlags());

    // The dialog's choice is the candidate it leaves flagged selected.
    SELECT_Hooks().pickObjectDialog = [](const SelectStruct&, std::vector<EntData*>*, const std::string&) {
        oneSelect[3].ent->m_flags.selected = 1;
        return true;
    };
    ASSERT_EQ(clickNear(centre, 0, 0, gSelect->defaults), 1);
    ASSERT_EQ(gSelect->Count(), 1);
    EXPECT_EQ(gSelect->Record(0).ent, lines[8]);
    EXPECT_TRUE(tableAgreesWithFlags());
}

TEST_F(SelectPickTest, WithoutTheDialogTheLaterObjectWinsAndASecondClickTogglesIt)
{
    prefs->selectGroup->AmbPopup = 0;
    // Any call here is an error. The failure is reported without stopping the test, and false then
    // lets the pick end as if cancelled.
    SELECT_Hooks().pickObjectDialog = [](const SelectStruct&, std::vector<EntData*>*, const std::string&) {
        ADD_FAILURE() << "no dialog with AmbPopup off";
        return false;
    };
    LineClass* first = addLine(Pt3D(20, 40, 0), Pt3D(80, 40, 0));
    LineClass* later = addLine(Pt3D(30, 40, 0), Pt3D(70, 40, 0));
    const Pt3D spot(50, 40, 0);
    ASSERT_EQ(clickNear(spot, 0, 0, gSelect->defaults), 1);
    // Candidates are gathered from the newest object back, and without a dialog the first of them
    // is taken.
    EXPECT_EQ(tableObjects(), std::vector<EntData*>{later});
    EXPECT_EQ(first->m_flags.selected, 0);
    // The same object is found first again and, being selected, is turned off. The pick does not
    // move on to the line beneath it.
    ASSERT_EQ(clickNear(spot, 0, 0, gSelect->defaults), 1);
    EXPECT_EQ(gSelect->Count(), 0);
    EXPECT_EQ(later->m_flags.selected, 0);
    EXPECT_TRUE(tableAgreesWithFlags());

    // keepSelected: a click on a selected object keeps it.
    SelectStruct keep = gSelect->defaults;
    keep.keepSelected = 1;
    // The toggle above left nothing selected, so the first of these clicks selects the line. The
    // second would turn it off again without keepSelected.
    ASSERT_EQ(clickNear(spot, 0, 0, keep), 1);
    ASSERT_EQ(clickNear(spot, 0, 0, keep), 1);
    EXPECT_EQ(tableObjects(), std::vector<EntData*>{later});
    EXPECT_EQ(later->m_flags.selected, 1);
}

TEST_F(SelectPickTest, ASecondLevelPickPassesOverObjectsOfTheFirst)
{
    prefs->selectGroup->AmbPopup = 0;
    LineClass* first = addLine(Pt3D(20, 40, 0), Pt3D(80, 40, 0));
    LineClass* later = addLine(Pt3D(30, 40, 0), Pt3D(70, 40, 0));
    // Without a level, later would win the click, as it is the newer object. Holding it at level 1
    // makes the level 2 pick go on to the older line under the same spot.
    gSelect->SelectOne(later, 0, 1, 1);
    SelectStruct second = gSelect->defaults;
    second.selectLevel = 2;
    ASSERT_EQ(clickNear(Pt3D(50, 40, 0), 0, 0, second, 2), 1);
    EXPECT_EQ(later->m_flags.selected, 1);
    EXPECT_EQ(first->m_flags.selected, 2);
    EXPECT_EQ(tableObjects(), (std::vector<EntData*>{later, first}));

    // The box pick with whole extents passes over them too.
    gSelect->DeSelect(1);
    gSelect->SelectOne(later, 0, 1, 1);
    // The box holds both lines completely, so only the level keeps later from being changed to 2.
    boxPick(Pt3D(10, 30, 0), Pt3D(90, 50, 0), second);
    EXPECT_EQ(later->m_flags.selected, 1);
    EXPECT_EQ(first->m_flags.selected, 2);
    EXPECT_TRUE(tableAgreesWithFlags());
}

TEST_F(SelectPickTest, TheBoxPickTakesWholeObjectsOrAlsoThoseItCrosses)
{
    // The box used below covers x 20..70 and y 20..50. This line lies within it, the next runs
    // from x 10 to 95 straight through it, and the third at y = 70 is clear of it.
    LineClass* inside = addLine(Pt3D(30, 30, 0), Pt3D(60, 30, 0));
    // Both ends outside: it is hit by a segment crossing the box.
    LineClass* crossing = addLine(Pt3D(10, 40, 0), Pt3D(95, 40, 0));
    LineClass* outside = addLine(Pt3D(30, 70, 0), Pt3D(60, 70, 0));
    const Pt3D a(20, 20, 0), b(70, 50, 0);
    boxPick(a, b, gSelect->defaults);
    EXPECT_EQ(tableObjects(), std::vector<EntData*>{inside});
    EXPECT_TRUE(inside->m_flags.ChkBitFlag(FLAG_SelectedWhole, 0));

    gSelect->DeSelect(1);
    // From here on an object need not lie wholly inside, so the crossing line is taken too. The
    // outside line still has to be left out.
    prefs->selectGroup->EntireExtents = 0;
    boxPick(a, b, gSelect->defaults);
    // Walked from the most recent object back.
    EXPECT_EQ(tableObjects(), (std::vector<EntData*>{crossing, inside}));
    EXPECT_EQ(outside->m_flags.selected, 0);
    EXPECT_TRUE(tableAgreesWithFlags());
}

TEST_F(SelectPickTest, ListingAndPreviewLeaveTheSelectionAlone)
{
    prefs->selectGroup->AmbPopup = 0;
    LineClass* chosen = addLine(Pt3D(20, 20, 0), Pt3D(40, 20, 0));
    LineClass* other = addLine(Pt3D(50, 40, 0), Pt3D(80, 40, 0));
    gSelect->SelectOne(chosen, 0, 1, 1);
    // A part id of -1 marks a record of the whole object. It is checked here as the starting
    // value, since the listing and the preview must both leave it that way.
    ASSERT_EQ(gSelect->Record(0).partIds[0], -1);

    // Listing the objects under a click on the other line's end point,
    // with defining points picked: its part id is that point's index.
    SelectStruct points = gSelect->defaults;
    points.pickPoints = 1;
    short rect[4];
    clickArea(Pt3D(80, 40, 0), rect);
    qozList list;
    // The value -7 is no point index of the line, so finding 1 afterwards proves that the call
    // wrote it. The click is on the line's second end, index 1.
    long firstPart = -7;
    ASSERT_EQ(gSelect->GetSelect(points, rect, &list, &firstPart), 1);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Data(0), other);
    EXPECT_EQ(firstPart, 1);
    EXPECT_EQ(gSelect->Record(0).partIds[0], -1);
    EXPECT_EQ(gSelect->Record(0).kind, PICK_KIND_OBJECT);
    // Listing uses the candidates only in passing and leaves none behind, unlike the preview
    // below.
    EXPECT_EQ(gSelect->candidateCount, 0);

    // A preview marks the candidate and changes no record.
    ASSERT_EQ(gSelect->GetSelect(points, rect, 1, 4, nullptr, ""), 1);
    // Mode 4 shows up as the flag value 4 on the object. The candidate stays in oneSelect, but the
    // table still holds only the line chosen before.
    EXPECT_EQ(other->m_flags.selected, 4);
    EXPECT_EQ(gSelect->candidateCount, 1);
    EXPECT_EQ(oneSelect[0].kind, PICK_KIND_DEF_POINTS);
    EXPECT_EQ(gSelect->Count(), 1);
    EXPECT_EQ(gSelect->Record(0).partIds[0], -1);
    EXPECT_EQ(gSelect->Record(0).kind, PICK_KIND_OBJECT);
    EXPECT_EQ(gSelect->Record(0).ent, chosen);
    // The preview mark has no record in the table, so the test takes it off by hand.
    other->m_flags.selected = 0;
}

TEST_F(SelectPickTest, APickStartedWhileAnotherRunsOrAfterANewToolDoesNothing)
{
    LineClass* line = addLine(Pt3D(20, 40, 0), Pt3D(80, 40, 0));
    short rect[4];
    clickArea(Pt3D(50, 40, 0), rect);
    SelectStruct req = gSelect->defaults;
    // Both forms of the pick have to refuse while another runs. They return 0, which differs from
    // the 1 given by a pick that ran and found nothing.
    gSelect->busy = 1;
    EXPECT_EQ(gSelect->GetSelect(req, rect, 1, 1, nullptr, ""), 0);
    qozList list;
    EXPECT_EQ(gSelect->GetSelect(req, rect, &list), 0);
    gSelect->busy = 0;
    // NewOption is global and is set back right after the call, so later picks are not refused as
    // well.
    NewOption = 1;
    EXPECT_EQ(gSelect->GetSelect(req, rect, 1, 1, nullptr, ""), 0);
    NewOption = 0;
    EXPECT_EQ(line->m_flags.selected, 0);
}

TEST_F(SelectPickTest, TheBoxPicksDefiningPointsAsPartsOfTheirObjects)
{
    // The box covers 20..50 both ways. This line has its start at x = 30 inside and its end at x =
    // 90 outside, so just the point with index 0 is caught.
    LineClass* across = addLine(Pt3D(30, 30, 0), Pt3D(90, 30, 0));
    LineClass* inside = addLine(Pt3D(25, 25, 0), Pt3D(35, 35, 0));
    SelectStruct req = gSelect->defaults;
    req.pickPoints = 1;
    boxPick(Pt3D(20, 20, 0), Pt3D(50, 50, 0), req);
    // The line inside is taken whole; the one across by its end inside.
    EXPECT_EQ(inside->m_flags.selected, 1);
    // An object picked only by its points has a record in the table but a selected flag of 0. Code
    // that looks at the flag alone would miss it.
    EXPECT_EQ(across->m_flags.selected, 0);
    ASSERT_EQ(across->SelectPIdCount(), 1);
    EXPECT_EQ(across->SelectPIds()[0].id, 0);
    EXPECT_EQ(tableObjects(), (std::vector<EntData*>{inside, across}));
    EXPECT_TRUE(tableAgreesWithFlags());
    // The same box again toggles the point off.
    boxPick(Pt3D(20, 20, 0), Pt3D(50, 50, 0), req);
    // The second box finds the same point already selected and takes it off, so the object has no
    // part left.
    EXPECT_EQ(across->SelectPIdCount(), 0);
    EXPECT_TRUE(tableAgreesWithFlags());
}

TEST_F(SelectPickTest, ClickedDefiningPointsOfAnObjectShowingThemBecomeItsParts)
{
    prefs->selectGroup->AmbPopup = 0;
    LineClass* line = addLine(Pt3D(20, 40, 0), Pt3D(80, 40, 0));
    line->m_flags.displayFlags |= DISPLAY_ShowPoints;
    SelectStruct req = gSelect->defaults;
    req.pickPoints = 1;
    // The click is on the line's second end, so the selected part is point 1 and the object's own
    // flag stays 0.
    click(Pt3D(80, 40, 0), req);
    EXPECT_EQ(line->m_flags.selected, 0);
    ASSERT_EQ(line->SelectPIdCount(), 1);
    EXPECT_EQ(line->SelectPIds()[0].id, 1);
    ASSERT_EQ(gSelect->Count(), 1);
    EXPECT_EQ(gSelect->Record(0).kind, PICK_KIND_DEF_POINTS);
    EXPECT_TRUE(tableAgreesWithFlags());
    // A click on the line itself then takes the whole object instead.
    click(Pt3D(50, 40, 0), gSelect->defaults);
    // The whole object replaces the point selection. The part ids are cleared and the count stays
    // at 1, so the object does not end up with two records.
    EXPECT_EQ(line->m_flags.selected, 1);
    EXPECT_EQ(line->SelectPIdCount(), 0);
    EXPECT_EQ(gSelect->Count(), 1);
    EXPECT_TRUE(tableAgreesWithFlags());
}

TEST_F(SelectPickTest, SelectLastTakesTheNewestObject)
{
    addLine(Pt3D(20, 40, 0), Pt3D(80, 40, 0));
    LineClass* last = addLine(Pt3D(20, 50, 0), Pt3D(80, 50, 0));
    gSelect->SelectLast();
    // The second call must neither toggle the object off nor add a second record for it.
    gSelect->SelectLast();
    EXPECT_EQ(tableObjects(), std::vector<EntData*>{last});
    last->m_flags.shown = 0;
    gSelect->DeSelect(1);
    // With the newest object hidden nothing is selected. The call does not fall back to the older
    // line, which is still shown.
    gSelect->SelectLast();
    EXPECT_EQ(gSelect->Count(), 0);
}

TEST_F(SelectPickTest, ClickingASelectedFaceRemovesThatFaceOnly)
{
    prefs->selectGroup->AmbPopup = 0;
    auto* solid = new SelectTwoFaceSolid;
    thelist->Insert(solid);
    SelectStruct faces = gSelect->defaults;
    faces.pickParts = PICK_PART_FACES;
    // The clicks go to the middle of face 1 and then of face 2. Each face gets a record of its
    // own, so a single solid accounts for two entries in the table.
    click(Pt3D(30, 40, 0), faces);
    click(Pt3D(50, 40, 0), faces);
    ASSERT_EQ(gSelect->Count(), 2);
    EXPECT_EQ(gSelect->Record(0).kind, PICK_KIND_FACE);
    EXPECT_EQ(gSelect->Record(0).partIds[0], 1);
    EXPECT_EQ(gSelect->Record(1).partIds[0], 2);
    click(Pt3D(30, 40, 0), faces);
    ASSERT_EQ(gSelect->Count(), 1);
    // Removing the record of face 1 closes the gap, so face 2 moves from index 1 to index 0.
    EXPECT_EQ(gSelect->Record(0).partIds[0], 2);
    EXPECT_EQ(solid->m_flags.selected, 1);  // its other face is still selected
    click(Pt3D(50, 40, 0), faces);
    EXPECT_EQ(gSelect->Count(), 0);
    // The flag on the solid goes off only when its last selected face has been removed.
    EXPECT_EQ(solid->m_flags.selected, 0);
    EXPECT_TRUE(tableAgreesWithFlags());
}

TEST_F(SelectPickTest, TheSelectedObjectsAreListedFromTheTableOrTheFlags)
{
    LineClass* a = addLine(Pt3D(20, 40, 0), Pt3D(80, 40, 0));
    LineClass* b = addLine(Pt3D(20, 50, 0), Pt3D(80, 50, 0));
    // The lines are selected in the opposite order to their place in the document, so the two
    // sources below give different first objects.
    gSelect->SelectOne(b, 0, 1, 1);
    gSelect->SelectOne(a, 0, 1, 1);
    qozList fromTable, fromFlags;
    // The second argument picks the source: 1 walks the selection table, 0 walks the document and
    // looks at the flags.
    ENTSel_MakeQList(nullptr, 1, &fromTable);
    ENTSel_MakeQList(nullptr, 0, &fromFlags);
    ASSERT_EQ(fromTable.Count(), 2);
    EXPECT_EQ(fromTable.Data(0), b);  // table order
    ASSERT_EQ(fromFlags.Count(), 2);
    EXPECT_EQ(fromFlags.Data(0), a);  // document order
    // A deleted object is left out of the list and of the count, although its selected flag stays
    // set. That is why the count is 2 again once the deletion is taken back.
    b->SetDeleted(1);
    qozList live;
    ENTSel_MakeQList(nullptr, 1, &live);
    EXPECT_EQ(live.Count(), 1);
    EXPECT_EQ(ENTSEL_GetFlagCount(0), 1);
    b->SetDeleted(0);
    EXPECT_EQ(ENTSEL_GetFlagCount(1), 2);
}

}  // namespace
