// The local face tools: drafts along the work plane's normal, offsets and
// their typed edits, removals picked as one record or several, moves by a
// vector typed before the points, matches with and without a second body,
// the direction arrow and the remembered move kind.
#include <cmath>
#include <string>
#include <vector>

#include "entities/solids/feature_params.h"
#include "tools/entities/modify_tool.h"
#include "face_tools_fixture.h"

namespace {

using facetools_testing::FaceToolsTest;

constexpr double kPi = 3.14159265358979323846;

// The block spans x and y from -5 to 5 and z from -10 to 0, so its volume is 1000. The points
// given to faceAt and the expected volumes below are worked out from these numbers; a change of
// the block's size or place changes them all.
class LocalFaceToolsTest : public FaceToolsTest {
protected:
    // The 10-unit block standing on z = -10 with its top face in the work
    // plane, the top seen from above.
    SolidClass* cube() { return block(Pt3D(0, 0, -10), 10, 10, 10); }
    // A selection record of the solid's faces, as one pick gives them.
    void selectFaces(SolidClass* solid, std::vector<long> faces)
    {
        // The record points into the by-value vector, so the ids stay alive until the function
        // returns. Each call adds one more record to the selection, so a test that wants a fresh
        // selection clears the count first.
        SelectInfoStruct rec;
        rec.ent = solid;
        rec.kind = PICK_KIND_FACE;
        rec.partIds = faces.data();
        rec.partCapacity = static_cast<long>(faces.size());
        rec.partCount = rec.partCapacity;
        gSelect->entsel_AddSelect(0, &rec, 1, 1);
    }
    // A constant radial fillet of the edges, made on `base` as the
    // feature chain does.
    BlendSolidClass* filleted(SolidClass* base, const std::vector<long>& edges, double radius)
    {
        auto* fillet = new BlendSolidClass();
        fillet->m_flags.SetSubType(235);
        fillet->data.values[0] = radius;
        // A missing edge is reported here, but the loop goes on, because a function that returns a
        // value cannot use the fatal assertions.
        for (long e : edges) {
            EXPECT_GT(e, 0);
            fillet->SetEdgeProperties(e, -1, -1, radius, 0);
        }
        GEI_CopyEntity(base, fillet, 0);
        fillet->SetEdgeFaceIds(0);
        doc.entities->Insert(fillet);
        LINK_AddPCLink(base, fillet, LINK_SOLID_FILLET, 1, LINK_CLASS_HISTORY);
        // The rebuild comes last, when the radius, the edges, the copied body and the link from
        // the base are all in place.
        EXPECT_GT(fillet->Regen(), 0);
        return fillet;
    }
};

TEST_F(LocalFaceToolsTest, ADraftWithoutAReferencePullsAlongTheWorkPlaneNormalAndMeetsItAtTheAngle)
{
    SolidClass* b = cube();
    Pt3D pull, at;
    FACETOOLS_PullDirection(nullptr, 0, -1, 0, 0, &pull, &at);
    // With no reference object the direction and its origin fall back to the work plane's.
    expectPoint(pull, plane->CurNormal(), "the work plane's normal");
    expectPoint(at, plane->CurLoc(), "the work plane's origin");
    // MakeDraft has no angle argument: it takes the remembered value, here 5 degrees, and stores
    // it as the feature's first value.
    SOLIDTOOLS_Values().gTaper1 = 5;
    const long side = faceAt(b, Pt3D(5, 0, -5));
    SolidClass* draft = FACETOOLS_MakeDraft(b, {side}, Pt3D(0, 0, -10), pull);
    ASSERT_NE(draft, nullptr);
    EXPECT_EQ(draft->SubType(), 231);
    EXPECT_EQ(parentsOf(draft, LINK_SOLID_TAPER), std::vector<EntData*>{b});
    EXPECT_DOUBLE_EQ(draft->data.values[0], 5);
    EXPECT_EQ(draft->data.firstRefId, side);
    expectPoint(draft->data.xAxis, pull, "the pull direction");
    ASSERT_NE(draft->data.misc, nullptr);
    EXPECT_EQ(draft->data.misc->size(), 1u);
    Pt3D point, normal;
    ASSERT_NE(GEI_SolidPtNorm(draft, side, 1000.5, 1000.5, &point, &normal), 0);
    // The side's normal starts at right angles to the pull, where this product is 0. Tilted by 5
    // degrees the product becomes sin 5° = 0.0872, and its arcsine gives the angle back. The
    // absolute value accepts a tilt to either side.
    const double cosine = std::fabs(normal.normal().x * pull.x + normal.normal().y * pull.y + normal.normal().z * pull.z);
    EXPECT_NEAR(std::asin(cosine), 5 * kPi / 180, 1e-9) << "the drafted face meets the pull at the angle";
    // The face turns about its bottom edge, as the fixed point lies at z = -10. At the top it has
    // moved by 10 * tan 5° = 0.875, so the wedge is 0.5 * 10 * 0.875 * 10 = 43.7. Whether that is
    // added or taken away is left open by the absolute value.
    expectRelative(std::fabs(volume(draft) - 1000), 0.5 * 10 * 10 * 10 * std::tan(5 * kPi / 180), "the wedge");
    EXPECT_EQ(undoList.UndoCount(), 1);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(1172));
    undoList.PerformUndo(0);
    EXPECT_TRUE(ofKind(231).empty());
}

TEST_F(LocalFaceToolsTest, AnOffsetFaceMovesByTheDistanceAndTypedEditsAreUsedAsTypedOrUndone)
{
    SolidClass* b = cube();
    clickOn(Pt3D(1, 1, 0));
    run(SolidOffsetFaceLoop);
    ASSERT_EQ(ofKind(239).size(), 1u);
    SolidClass* offset = ofKind(239)[0];
    EXPECT_EQ(parentsOf(offset, LINK_SOLID_OFFSET_FACE), std::vector<EntData*>{b});
    // The click at (1, 1, 0) names the top face, so 10 * 10 * 0.25 = 25 is added to 1000.
    expectRelative(volume(offset), 1025, "offset by the remembered 0.25");
    EXPECT_EQ(undoList.UndoCount(), 1);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(1173));
    // The typed edits go to the object the QuickBar shows, so the offset has to be put there
    // first.
    QBAR_Hilite(offset);
    typeInto(QBModifyOffset, {"-1"});
    EXPECT_DOUBLE_EQ(SOLIDTOOLS_Values().gOffsetFace, -1) << "a negative distance is used as typed";
    EXPECT_DOUBLE_EQ(offset->data.values[0], -1);
    // The typed distance replaces the old one and is measured from the parent's face: 1000 - 100 =
    // 900. Added to the earlier 0.25 it would have given 925.
    expectRelative(volume(offset), 900, "offset inwards");
    EXPECT_EQ(undoList.UndoCount(), 2);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(1185));
    // Through the whole block: the rebuild fails and the edit is undone.
    typeInto(QBModifyOffset, {"-20"});
    // An offset of -20 is more than the block's height of 10. The value, the body and the undo
    // count all have to return to the state after the edit to -1, so the failed edit leaves no
    // command behind.
    EXPECT_DOUBLE_EQ(offset->data.values[0], -1);
    expectRelative(volume(offset), 900, "as before the failed edit");
    EXPECT_EQ(undoList.UndoCount(), 2);
}

TEST_F(LocalFaceToolsTest, TypedNegativeAnglesAndDistancesAreRememberedAsTyped)
{
    // Each row pairs a callback with the remembered value it must write. The angle comes twice, so
    // that the last row also shows a positive value taking the place of the earlier -3.
    const struct {
        QBarCallback callback;
        const char* typed;
        double* value;
    } cases[] = {
        {QBModifyTaper, "-3", &SOLIDTOOLS_Values().gTaper1},
        {QBModifyOffset, "-0.75", &SOLIDTOOLS_Values().gOffsetFace},
        {QBModifyTaper, "12.5", &SOLIDTOOLS_Values().gTaper1},
    };
    for (const auto& c : cases) {
        typeInto(c.callback, {c.typed}, 0, 1);
        EXPECT_DOUBLE_EQ(*c.value, std::stod(c.typed)) << c.typed;
    }
    // No solid exists in this test, so the callbacks have just the remembered values to change,
    // and that alone must not make an undo command.
    EXPECT_EQ(undoList.UndoCount(), 0) << "nothing to edit";
}

TEST_F(LocalFaceToolsTest, ATypedDraftAngleRebuildsTheDraftWithEveryFaceRecord)
{
    SolidClass* b = cube();
    const long sides[2] = {faceAt(b, Pt3D(5, 0, -5)), faceAt(b, Pt3D(-5, 0, -5))};
    SOLIDTOOLS_Values().gTaper1 = 2;
    SolidClass* draft = FACETOOLS_MakeDraft(b, {sides[0], sides[1]}, Pt3D(0, 0, -10), Pt3D(0, 0, 1));
    ASSERT_NE(draft, nullptr);
    typeInto(QBModifyTaper, {"-4"});
    EXPECT_DOUBLE_EQ(draft->data.values[0], -4);
    // MakeDraft hands the feature back as a plain solid; the angles kept for single faces are read
    // through the draft's own class.
    auto& taper = static_cast<TaperSolidClass&>(*draft);
    // The angle is held twice: once as the feature's first value and once in the record of each
    // face. An edit that changed just the first would leave the faces at the 2 degrees they were
    // made with.
    for (long face : sides) {
        double angle = 0;
        long method = 0;
        ASSERT_NE(taper.GetFaceProperties(face, &method, &angle), 0);
        EXPECT_DOUBLE_EQ(angle, -4) << face;
    }
    // Two opposite sides each turn by 4 degrees in the same sense, so the change is twice one
    // wedge: 2 * 500 * tan 4° = 69.9.
    expectRelative(std::fabs(volume(draft) - 1000), 2 * 0.5 * 10 * 10 * 10 * std::tan(4 * kPi / 180), "two wedges");
    EXPECT_EQ(undoList.UndoCount(), 2);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(1184));
}

TEST_F(LocalFaceToolsTest, PickedFacesComeFromOneRecordsPartsOrEachRecordsFirstPart)
{
    SolidClass* b = cube();
    SolidClass* other = block(Pt3D(20, 0, -10), 2, 2, 2);
    // The ids here are plain numbers, not faces of the block. A single record gives all its parts
    // when several are asked for, and its first part when one is.
    selectFaces(b, {11, 12, 13});
    EXPECT_EQ(FACETOOLS_PickedParts(b, true), (std::vector<long>{11, 12, 13}));
    EXPECT_EQ(FACETOOLS_PickedParts(b, false), std::vector<long>{11});
    gSelect->SetCount(0);
    // With several records each gives its first part: 11 from {11, 21}, 12 from {12} and 13 from
    // {13, 11}. The 21 and the last 11 are second parts and are passed over, and the 5 belongs to
    // the other block.
    selectFaces(b, {11, 21});
    selectFaces(b, {12});
    selectFaces(other, {5});
    selectFaces(b, {13, 11});
    EXPECT_EQ(FACETOOLS_PickedParts(b, true), (std::vector<long>{11, 12, 13}))
        << "each record's first part, of the solid only, each once";
}

TEST_F(LocalFaceToolsTest, ThreeFacesRemovedAsOneRecordOrAsThreeGiveThreeRecordsAndTheSameSolid)
{
    SolidClass* base = cube();
    // Three fillets on edges that share no corner: the top's front and back
    // edges and the bottom's left edge.
    SolidClass* fillet = filleted(base, {edgeBetween(base, Pt3D(-5, -5, 0), Pt3D(5, -5, 0)),
                                         edgeBetween(base, Pt3D(-5, 5, 0), Pt3D(5, 5, 0)),
                                         edgeBetween(base, Pt3D(-5, -5, -10), Pt3D(-5, 5, -10))},
                                  1);
    // A fillet of radius 1 takes a strip of section 1 - π/4 off a 10-unit edge, which is 2.146.
    // The three together leave 993.56; the plain sum holds because the edges share no corner, so
    // the strips do not overlap.
    const double rounded = 1000 - 3 * (1 - kPi / 4) * 10;
    ASSERT_NEAR(volume(fillet), rounded, 1e-6 * rounded);
    // The middle of a fillet's arc lies √0.5 from the arc's axis in both directions, and the axis
    // is 1 in from each face. The middle is therefore 1 - 0.7071 = 0.2929 in from both faces, a
    // point on the rounded face itself.
    const double r = 1 - std::sqrt(0.5);
    const std::vector<long> faces = {faceAt(fillet, Pt3D(0, -5 + r, -r)), faceAt(fillet, Pt3D(0, 5 - r, -r)),
                                     faceAt(fillet, Pt3D(-5 + r, 0, -10 + r))};
    for (const bool asOne : {true, false}) {
        SCOPED_TRACE(asOne ? "one record" : "three records");
        // The records of the first round would otherwise be counted again in the second.
        gSelect->SetCount(0);
        if (asOne)
            selectFaces(fillet, faces);
        else
            for (long f : faces) selectFaces(fillet, {f});
        SolidClass* removal = FACETOOLS_MakeRemove(fillet, FACETOOLS_PickedParts(fillet, true));
        ASSERT_NE(removal, nullptr);
        EXPECT_EQ(removal->SubType(), 233);
        ASSERT_NE(removal->data.misc, nullptr);
        ASSERT_EQ(removal->data.misc->size(), 3u);
        // The feature's face records keep the order of the picks, in both ways of picking.
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ((*removal->data.misc)[i].id, faces[i]);
        expectRelative(volume(removal), 1000, "the block without its fillets");
        EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(1169));
        // The removal is undone so that the second round starts from the same fillet.
        undoList.PerformUndo(0);
        EXPECT_TRUE(ofKind(233).empty());
    }
}

TEST_F(LocalFaceToolsTest, AClickedFilletFaceIsRemovedAloneThoughTheFacesBehindItLieUnderThePointer)
{
    // Seen from above, the pointer on the rounded back edge lies over the
    // fillet face and the bottom face behind it: the click names the
    // fillet face only, and the removal gives the block back.
    SolidClass* base = cube();
    SolidClass* fillet = filleted(base, {edgeBetween(base, Pt3D(-5, 5, 0), Pt3D(5, 5, 0))}, 1);
    // The block lies hidden below its feature, as the fillet tool leaves it.
    base->SetDeleted(2);
    const double r = 1 - std::sqrt(0.5);
    const long face = faceAt(fillet, Pt3D(0, 5 - r, -r));
    ASSERT_GT(face, 0);
    // The point is the middle of the rounded edge, 0.293 in from the back face and as far below
    // the top.
    clickOn(Pt3D(0, 5 - r, -r));
    run(SolidRemoveFaceLoop);
    ASSERT_EQ(ofKind(233).size(), 1u);
    SolidClass* removal = ofKind(233)[0];
    ASSERT_NE(removal->data.misc, nullptr);
    ASSERT_EQ(removal->data.misc->size(), 1u) << "the fillet face alone";
    EXPECT_EQ((*removal->data.misc)[0].id, face);
    expectRelative(volume(removal), 1000, "the block without its fillet");
    EXPECT_EQ(undoList.UndoCount(), 1);
}

TEST_F(LocalFaceToolsTest, AMoveVectorTypedBeforeThePointsMovesFromTheObjectsFirstPoint)
{
    SolidClass* b = cube();
    const long top = faceAt(b, Pt3D(0, 0, 0));
    clickOn(Pt3D(1, 1, 0));
    then([this] { typeInto(QBModifyMoveFace, {"0", "0", "1"}); });
    run(SolidMoveFaceUIO);
    ASSERT_EQ(ofKind(234).size(), 1u);
    SolidClass* move = ofKind(234)[0];
    // No points are given after the vector, so the move needs a start of its own: it takes the
    // solid's first point and ends at that point plus the typed vector.
    expectPoints(pointsOf(move), {b->GetPts(0), b->GetPts(0) + Pt3D(0, 0, 1)}, "from the block's first point");
    EXPECT_EQ(move->data.options[3], 3) << "a move of faces";
    EXPECT_EQ(move->data.firstRefId, top);
    EXPECT_EQ(parentsOf(move, LINK_SOLID_MOVE_FACE), std::vector<EntData*>{b});
    expectRelative(volume(move), 1100, "the top raised by 1");
    EXPECT_EQ(undoList.UndoCount(), 1);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(1174));
    // The flag has to drop once the vector is used, or it would still stand for the next move.
    EXPECT_FALSE(FACETOOLS_State().vectorTyped);
    // Typed again with the move shown: the move is changed.
    QBAR_Hilite(move);
    typeInto(QBModifyMoveFace, {"0", "0", "-2"});
    // The new vector takes the place of the first one: 1000 - 2 * 100 = 800. On top of the earlier
    // raise by 1 it would have given 900.
    expectRelative(volume(move), 800, "the top lowered by 2");
    EXPECT_EQ(undoList.UndoCount(), 2);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(1186));
}

TEST_F(LocalFaceToolsTest, AFaceDraggedInTheModifyToolMovesOnceAsOneUndoCommand)
{
    // The hook table is shared by the whole program, so the former entry is kept and put back.
    const auto saved = MODIFY_Hooks().moveFace;
    MODIFY_Hooks().moveFace = FACETOOLS_DragMoveFace;
    SolidClass* b = cube();
    selectFaces(b, {faceAt(b, Pt3D(5, 0, -5))});
    // The two window positions are those of x = 5 and x = 7 on the top face's level, so the drag
    // covers 2 units along x.
    const auto [x1, y1] = at(Pt3D(5, 0, 0));
    const auto [x2, y2] = at(Pt3D(7, 0, 0));
    press(x1, y1);
    // The stop halfway gives the drag two pointer moves; they must still end in one feature and
    // one undo command.
    move(static_cast<short>((x1 + x2) / 2), y1);
    move(x2, y2);
    release(x2, y2);
    NewOption = 0;
    ModifyFace();
    NewOption = 0;
    // The hook is put back before the assertion below, which leaves the test at once when it
    // fails.
    MODIFY_Hooks().moveFace = saved;
    ASSERT_EQ(ofKind(234).size(), 1u);
    expectRelative(volume(ofKind(234)[0]), 1200, "the side moved out by 2");
    EXPECT_EQ(undoList.UndoCount(), 1);
    undoList.PerformUndo(0);
    EXPECT_TRUE(ofKind(234).empty());
}

TEST_F(LocalFaceToolsTest, AMatchToAnotherBodyLinksItAndAMatchWithinTheSolidAddsNoSecondLink)
{
    SolidClass* a = cube();
    SolidClass* taller = block(Pt3D(20, 0, -10), 10, 10, 12);
    const long top = faceAt(a, Pt3D(0, 0, 0));
    SolidClass* match = FACETOOLS_MakeMatch(a, top, taller, faceAt(taller, Pt3D(20, 0, 2)));
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->SubType(), 225);
    EXPECT_EQ(match->data.options[0], 1);
    EXPECT_EQ(parentsOf(match, LINK_SOLID_REPLACE_FACE), (std::vector<EntData*>{a, taller}));
    // The taller block also stands on z = -10 but reaches z = 2, so the matched top rises by 2:
    // 1000 + 200 = 1200.
    expectRelative(volume(match), 1200, "the top raised to the taller block's");
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(3065));
    undoList.PerformUndo(0);
    // The solid is here both the one changed and the one matched to, and a second link would name
    // the same parent twice.
    SolidClass* within = FACETOOLS_MakeMatch(a, top, a, top);
    ASSERT_NE(within, nullptr);
    EXPECT_EQ(parentsOf(within, LINK_SOLID_REPLACE_FACE), std::vector<EntData*>{a});
    expectRelative(volume(within), 1000, "a face matched to its own plane");
}

TEST_F(LocalFaceToolsTest, AFaceReplacedByAFreeFormSheetOnItsEdgesIsHealedIntoAClosedSolid)
{
    SolidClass* b = cube();
    // The sheet covers the top face exactly, edge on edge at z = 0, so the volume stays 1000 and
    // the count of faces stays six.
    ASurfClass* above = sheet(Pt3D(-5, -5, 0), Pt3D(5, 5, 0));
    const long top = faceAt(b, Pt3D(0, 0, 0));
    SolidClass* replace = FACETOOLS_MakeReplace(b, top, above, faceAt(above, Pt3D(0, 0, 0)));
    ASSERT_NE(replace, nullptr);
    EXPECT_EQ(replace->SubType(), 243);
    EXPECT_EQ(parentsOf(replace, LINK_SOLID_REPLACE_FACE), (std::vector<EntData*>{b, above}));
    expectRelative(volume(replace), 1000, "the sheet in the top's place");
    EXPECT_EQ(replace->data.faceIds.size(), 6u);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(1170));
    undoList.PerformUndo(0);
    EXPECT_TRUE(ofKind(243).empty());
}

TEST_F(LocalFaceToolsTest, FeaturesWithoutTheirPicksAreRefusedAndLeaveNothing)
{
    SolidClass* b = cube();
    const long top = faceAt(b, Pt3D(0, 0, 0));
    // The live objects are counted before the refused calls, so a feature made and then abandoned
    // without being deleted would show up.
    const long before = liveCount();
    EXPECT_EQ(FACETOOLS_MakeDraft(b, {}, Pt3D(0, 0, 0), Pt3D(0, 0, 1)), nullptr);
    EXPECT_EQ(FACETOOLS_MakeDraft(b, {top}, Pt3D(0, 0, 0), Pt3D(0, 0, 0)), nullptr) << "no pull direction";
    EXPECT_EQ(FACETOOLS_MakeMove(nullptr, {top}, 3, Pt3D(), Pt3D(0, 0, 1)), nullptr);
    EXPECT_EQ(FACETOOLS_MakeOffset(b, {}), nullptr);
    EXPECT_EQ(FACETOOLS_MakeMatch(b, top, nullptr, 1), nullptr);
    // Replacing refuses the solid's own face, while matching accepts it, as the test of matches
    // within the solid shows.
    EXPECT_EQ(FACETOOLS_MakeReplace(b, top, b, top), nullptr) << "a face replaced from its own body";
    EXPECT_EQ(liveCount(), before);
    EXPECT_EQ(undoList.UndoCount(), 0);
}

TEST_F(LocalFaceToolsTest, TheDirectionArrowIsATenthOfTheViewWithItsArrowReplacesTheLastOneAndStaysOutOfTheDocument)
{
    const long objects = allCount();
    EntData* first = FACETOOLS_ShowArrow(Pt3D(1, 2, 3), Pt3D(0, 0, 2));
    ASSERT_NE(first, nullptr);
    const double length = (curview->data.viewMax.x - curview->data.viewMin.x) / 10;
    // The direction has length 2, but the arrow ends at 3 + length: the direction gives the way
    // and the view's width gives the size.
    expectPoints(pointsOf(first), {Pt3D(1, 2, 3), Pt3D(1, 2, 3 + length)}, "along the direction");
    const kxLineFont& pen = first->m_flags.pen;
    EXPECT_EQ(pen.GetArrowEnd(), 2);
    EXPECT_EQ(pen.QryShowArrowEnd(), 1);
    EXPECT_NEAR(pen.GetArrowLength(), length * 0.25, 1e-5);
    EXPECT_NEAR(pen.GetArrowWidth(), length * 0.125, 1e-5);
    EXPECT_EQ(allCount(), objects) << "the arrow is no object of the document, not even a deleted one";
    // The first arrow is replaced by this call, so its pointer is not used from here on.
    EntData* second = FACETOOLS_ShowArrow(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_EQ(FACETOOLS_State().arrow, second);
    expectPoints(pointsOf(second), {Pt3D(0, 0, 0), Pt3D(length, 0, 0)}, "the arrow shown now");
    FACETOOLS_DeleteArrow();
    EXPECT_EQ(FACETOOLS_State().arrow, nullptr);
    EXPECT_EQ(allCount(), objects);
    EXPECT_EQ(undoList.UndoCount(), 0);
}

TEST_F(LocalFaceToolsTest, RememberedChoicesOutOfRangeAreReadAsTheirDefaults)
{
    // The kinds 1 to 3 are read as stored; 0 and 200 lie outside them and give 3.
    const struct {
        int stored, read;
    } moves[] = {{0, 3}, {1, 1}, {2, 2}, {3, 3}, {200, 3}};
    for (const auto& c : moves) {
        LastMoveSelect = static_cast<uint8_t>(c.stored);
        EXPECT_EQ(FACETOOLS_MoveKind(), c.read) << c.stored;
    }
    // The deform kind falls back to 0 and the stretch kind to 1, so 0 is a valid reading for the
    // one and out of range for the other.
    LastDeformSelect = 3;
    EXPECT_EQ(DEFORMTOOLS_DeformKind(), 0);
    LastDeformSelect = 2;
    EXPECT_EQ(DEFORMTOOLS_DeformKind(), 2);
    LastStretchSelected = 0;
    EXPECT_EQ(DEFORMTOOLS_StretchKind(), 1);
    LastStretchSelected = 2;
    EXPECT_EQ(DEFORMTOOLS_StretchKind(), 2);
    LastStretchSelected = -7;
    EXPECT_EQ(DEFORMTOOLS_StretchKind(), 1);
}

} // namespace
