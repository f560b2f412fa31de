// The primitive pages of the object editing dialog over solids built by the
// kernel: what they show in inch and millimetre documents, what Apply
// writes and refuses, and the bodies the one regeneration makes of it; and
// the solid page base's face picks.
#include "dialogs/edit_object/primitive_pages.h"

#include <cmath>

#include <gtest/gtest.h>

#include "entities/core/links.h"
#include "solid_pages_fixture.h"

using namespace edit_object_testing;

namespace {

// Drives the dialog the way a user would: a solid with known sizes is built and selected, numbers
// are typed into fields by control id, and Apply is pressed. The checks then compare the stored
// values, the volume or extent of the rebuilt body, and the undo count. Solids store inches and
// radii, while the fields show the document's unit and diameters, so expected numbers often differ
// by 25.4 or by 2. The last test applies nothing; it picks faces and edges and reads which page
// and which feature name the dialog shows.
constexpr double kPi = 3.14159265358979323846;

TEST_F(SolidPagesTest, AMillimetreDocumentShowsASphereOfOneInchAsFiftyPointEightAndAnUntouchedApplyWritesNothing)
{
    millimetres();
    open();
    SolidClass* ball = primitive(100, {1.0}, Pt3D(1, 2, 3));
    select({ball});
    // Field 953 is a diameter and 950 the centre's x: radius 1 inch shows as 1 * 2 * 25.4 = 50.8,
    // and x = 1 shows as 25.4.
    EXPECT_DOUBLE_EQ(value(953), 50.8);
    EXPECT_DOUBLE_EQ(value(950), 25.4);
    const long before = undoList.UndoCount();
    apply();
    EXPECT_EQ(undoList.UndoCount(), before) << "nothing recorded";
    // Compared exactly, because a size converted to millimetres and written back could return with
    // a rounding error.
    EXPECT_EQ(ball->data.values[0], 1.0);
    // 101.6 mm is 4 inches across, so a radius of 2 is stored and the volume becomes 4/3 * pi *
    // 2^3.
    typeInto(953, "101.6");
    apply();
    EXPECT_NEAR(ball->data.values[0], 2.0, 1e-12);
    EXPECT_NEAR(volume(ball), 4.0 / 3.0 * kPi * 8, 1e-6);
    EXPECT_EQ(undoList.UndoCount(), before + 1);
    UNDO_UndoCmd(0);
    EXPECT_EQ(ball->data.values[0], 1.0) << "one undo brings the sphere back";
}

TEST_F(SolidPagesTest, TypedSizesAreWrittenAndTheBodyIsBuiltAtThemAfterTheOneRegeneration)
{
    open();
    SolidClass* box = primitive(120, {2, 3, 4});
    SolidClass* can = primitive(140, {1, 1, 1, 2});
    SolidClass* cone = primitive(160, {2, 1, 1, 3});

    select({box});
    // The control ids run against the stored order: 1052, 1051 and 1050 are values[0], values[1]
    // and values[2]. Three different sizes make a swapped pair show up, in the fields here and in
    // the extents below.
    EXPECT_DOUBLE_EQ(value(1052), 2);
    EXPECT_DOUBLE_EQ(value(1051), 3);
    EXPECT_DOUBLE_EQ(value(1050), 4);
    typeInto(1052, "5");
    typeInto(1051, "6");
    typeInto(1050, "7");
    apply();
    EXPECT_NEAR(volume(box), 210, 1e-6);
    const Pt3D e = extent(box);
    EXPECT_NEAR(e.x, 5, 1e-6);
    EXPECT_NEAR(e.y, 6, 1e-6);
    EXPECT_NEAR(e.z, 7, 1e-6);

    select({can});
    // Both fields read 2 for different reasons: 1100 is the diameter of radius 1, and 1101 is the
    // height in values[3].
    EXPECT_DOUBLE_EQ(value(1100), 2);
    EXPECT_DOUBLE_EQ(value(1101), 2);
    typeInto(1100, "4");
    apply();
    EXPECT_NEAR(can->data.values[0], 2, 1e-12);
    EXPECT_NEAR(volume(can), kPi * 4 * 2, 1e-6);

    // Height -5 is stored as 5; a top diameter of 0 makes a pointed cone.
    select({cone});
    // From {2, 1, 1, 3}: 1150 is the height in values[3], 1151 twice the top radius in values[2],
    // and 1153 twice the base radius in values[0].
    EXPECT_DOUBLE_EQ(value(1150), 3);
    EXPECT_DOUBLE_EQ(value(1151), 2);
    EXPECT_DOUBLE_EQ(value(1153), 4);
    typeInto(1150, "-5");
    typeInto(1151, "0");
    apply();
    EXPECT_EQ(cone->data.values[3], 5.0);
    EXPECT_EQ(cone->data.values[2], 0.0);
    EXPECT_NEAR(volume(cone), kPi * 4 * 5 / 3, 1e-6);
    EXPECT_NEAR(extent(cone).z, 5, 1e-6);
}

TEST_F(SolidPagesTest, ASizeTooSmallIsRefusedWithTheNoteWhileTheOtherFieldsOfTheApplyAreWritten)
{
    open();
    // The limit on a diameter lies between 0.0001 and 0.001. A negative one is judged by its size,
    // so -10 passes and is stored as radius -5 with its sign, unlike the cone's height, which
    // loses it.
    const struct {
        const char* typed;
        bool refused;
        double radius; // after the Apply
    } cases[] = {
        {"0.0001", true, 1.0},
        {"0.001", false, 0.0005},
        {"-10", false, -5.0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        SolidClass* ball = primitive(100, {1.0}, Pt3D(0, 0, 0));
        select({ball});
        typeInto(953, k.typed);
        typeInto(950, "3");
        std::vector<std::string> notes;
        // Two readers are queued because an accepted size may still bring up a box of its own
        // after the page has written.
        answer({readBox(notes), readBox(notes)});
        apply();
        ASSERT_FALSE(notes.empty() && k.refused);
        EXPECT_EQ(!notes.empty() && notes[0] == text(4652), k.refused);
        // The stored values are compared after a refusal or after an Apply without any box. If an
        // accepted size brings up another message, the check above only makes sure that it is not
        // the refusal note.
        if (k.refused || notes.empty()) {
            EXPECT_DOUBLE_EQ(ball->data.values[0], k.radius);
            EXPECT_DOUBLE_EQ(ball->GetPts(0).x, 3.0) << "the centre of the same Apply is written";
        }
        // The queued readers fill a vector that lives for this pass only, so the queue is emptied
        // before the vector goes.
        answer({});
    }

    // Block: X 0 refused, the height of the same Apply set to 5.
    SolidClass* box = primitive(120, {2, 3, 4});
    select({box});
    typeInto(1052, "0");
    typeInto(1050, "5");
    std::vector<std::string> notes;
    answer({readBox(notes)});
    apply();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], text(4652));
    EXPECT_EQ(box->data.values[0], 2.0);
    EXPECT_EQ(box->data.values[2], 5.0);
    // The refused X stays 2 and the new height is 5, so the rebuilt block measures 2 * 3 * 5 = 30.
    EXPECT_NEAR(volume(box), 30, 1e-6);
}

TEST_F(SolidPagesTest, DifferingValuesShowBlankAndAnyNumberTypedIntoTheBlankIsAChange)
{
    open();
    SolidClass* a = primitive(160, {2, 1, 1, 3});
    SolidClass* b = primitive(160, {2, 1, 0.5, 3});
    select({a, b});
    EXPECT_EQ(shown(1151), "") << "the top diameters differ";
    EXPECT_DOUBLE_EQ(value(1150), 3);
    // Zero is the telling number here: if a blank field counted as 0, typing 0 would look like no
    // change and both tops would keep their radii.
    typeInto(1151, "0");
    apply();
    EXPECT_EQ(a->data.values[2], 0.0);
    EXPECT_EQ(b->data.values[2], 0.0);
    EXPECT_EQ(a->data.values[0], 2.0) << "each keeps its own base";

    // Two spheres: the blank diameter left alone keeps each one's radius.
    SolidClass* s1 = primitive(100, {1.0}, Pt3D(0, 0, 0));
    SolidClass* s2 = primitive(100, {2.0}, Pt3D(0, 5, 0));
    select({s1, s2});
    EXPECT_EQ(shown(953), "");
    // Only the centre's x is typed. The diameter stays blank and must not be written, and the
    // differing y values, 0 and 5, must survive too.
    typeInto(950, "7");
    apply();
    EXPECT_EQ(s1->data.values[0], 1.0);
    EXPECT_EQ(s2->data.values[0], 2.0);
    EXPECT_EQ(s1->GetPts(0).x, 7.0);
    EXPECT_EQ(s2->GetPts(0).x, 7.0);
    EXPECT_EQ(s2->GetPts(0).y, 5.0);
}

TEST_F(SolidPagesTest, ACylindersTopFollowsItsBaseAndSideCountsOfTwoOrLessAreIgnored)
{
    open();
    SolidClass* can = primitive(140, {1, 1, 1, 2});
    can->data.values[2] = 0.5; // a top that no longer matches
    select({can});
    // Only the height is typed, yet the Apply also copies the base radius, 1, over the stray top
    // radius of 0.5.
    typeInto(1101, "3");
    apply();
    EXPECT_EQ(can->data.values[3], 3.0);
    EXPECT_EQ(can->data.values[2], can->data.values[0]) << "the top radius is the base radius";

    SolidClass* pyramid = primitive(130, {2, 1, 1, 0.5}, Pt3D(), 4);
    // A copy of the sizes, since both Applies below may touch nothing but the side count in
    // options[0].
    const double values[4] = {pyramid->data.values[0], pyramid->data.values[1], pyramid->data.values[2],
                              pyramid->data.values[3]};
    select({pyramid});
    EXPECT_DOUBLE_EQ(value(1254), 4);
    const long before = undoList.UndoCount();
    typeInto(1254, "2");
    apply();
    EXPECT_EQ(pyramid->data.options[0], 4);
    EXPECT_EQ(undoList.UndoCount(), before) << "two sides write nothing";
    typeInto(1254, "6");
    apply();
    EXPECT_EQ(pyramid->data.options[0], 6);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pyramid->data.values[i], values[i]) << "no size changed";
}

TEST_F(SolidPagesTest, APickedFaceBringsTheFeatureThatMadeItToTheSolidPages)
{
    open();
    SolidClass* box = block(Pt3D(0, 0, 0), 2, 2, 2);
    ASSERT_GE(box->data.faceIds.size(), 6u);
    // A blend on the block: the block's faces and one of its own.
    auto* blend = add(new SolidClass());
    blend->m_flags.SetSubType(175);
    LINK_AddPCLink(box, blend, LINK_SOLID_FILLET, 0, LINK_CLASS_HISTORY);
    // The result of a blend carries the ids of the faces it kept. An id also found on the block
    // belongs to the block, and 90001, found on the blend alone, belongs to the blend.
    blend->data.faceIds = box->data.faceIds;
    blend->data.faceIds.push_back(90001);
    blend->data.edgeIds = box->data.edgeIds;
    auto* blockPage = page<qozSolBlockEditPage>();
    ASSERT_NE(blockPage, nullptr);

    const long blockFace = box->data.faceIds[0];
    const long otherFace = box->data.faceIds[1];
    // An edge pick is not traced back: even with an edge id of the block, the blend stays the
    // named feature and the block page stays hidden.
    const struct {
        const char* what;
        std::vector<std::pair<unsigned char, long>> picks;
        bool blockShown;
        EntData* named;
    } cases[] = {
        {"the blend's own face", {{PICK_KIND_FACE, 90001}}, false, blend},
        {"a block face on the blended result", {{PICK_KIND_FACE, blockFace}}, true, box},
        {"two faces of the block", {{PICK_KIND_FACE, blockFace}, {PICK_KIND_FACE, otherFace}}, true, box},
        {"an edge", {{PICK_KIND_EDGE, box->data.edgeIds.empty() ? 1 : box->data.edgeIds[0]}}, false, blend},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Picks add up, so those of the previous case are dropped first.
        selection.DeSelect(0);
        for (const auto& [kind, part] : k.picks)
            pick(blend, kind, part);
        // The picks were made directly on the selection, so the dialog is told to read it again
        // before its pages are asked.
        DLG_EntEditUpdate(0);
        EXPECT_EQ(blockPage->QryShowIt() != 0, k.blockShown);
        if (k.blockShown) {
            ASSERT_EQ(blockPage->Entities().size(), 1u) << "the block counts once";
            EXPECT_EQ(blockPage->Entities()[0], box);
        }
        char name[64] = "";
        k.named->GetSubName(name, 64, 0);
        EXPECT_EQ(status(), std::string("1 ") + name + " " + text(2333)) << "the status line names the feature";
    }
}

} // namespace
