// Tapering, offsetting and removing faces of a parent's body.
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <gp_Pln.hxx>

#include <cmath>

#include "kops4_support.h"
#include "shipped_strings.h"

namespace {

// The tests run against a parent block of side 10, with volume 1000, unless they build their own.
// The feature under test names faces by their ids on the parent's body.
class KOps4FaceOperations : public KOps4Test {
protected:
    void SetUp() override
    {
        KOps4Test::SetUp();
        parent = solid(box(0, 0, 0, 10, 10, 10));
    }
    // The value is the angle in degrees for a taper and the distance for an offset; removals pass
    // 0. Records are appended, so a second call on the same feature adds to the faces it already
    // names.
    KOps4Entity* withFaces(KOps4Entity* f, const std::vector<long>& ids, double value)
    {
        f->record().hasRecords = true;
        for (long id : ids)
            f->record().records.push_back({id, 1, value, 0});
        return f;
    }
    long face(const Pt3D& near) { return faceIdNear(bodyOf(parent), near); }
    KOps4Entity* parent = nullptr;
};

// The side at x = 10 leans inwards about its edge at z = 0. The wedge lost has a triangular
// section 10 high and 10 tan 5 wide at the top, over a length of 10: 500 tan 5 = 43.744, which
// leaves 956.256.
TEST_F(KOps4FaceOperations, ATaperOfOneSideAboutTheBottomRemovesAWedge)
{
    KOps4Entity* taper = withFaces(feature(231, LINK_SOLID_TAPER, {parent}), {face(Pt3D(10, 5, 5))}, 5);
    taper->AssignPts(std::vector<Pt3D>{Pt3D(0, 0, 0)}.data(), 1);
    taper->record().hasLocal = true;
    taper->record().local.direction = Pt3D(0, 0, 1);
    ASSERT_EQ(GEI_SolidTaper(parent, taper), 1);
    EXPECT_NEAR(volumeOf(taper), 1000 - 500 * std::tan(5 * M_PI / 180), 1e-9);
    EXPECT_NEAR(volumeOf(taper), 956.2556682, 1e-7);
    // Every face keeps the parent's id, the tapered one included.
    std::vector<long> mine = faceIds(bodyOf(taper)), theirs = faceIds(bodyOf(parent));
    std::sort(mine.begin(), mine.end());
    std::sort(theirs.begin(), theirs.end());
    EXPECT_EQ(mine, theirs);
    expectOptionsBack();
}

// An angle of 5e-8 counts as none. The feature still gets a body of its own, not the parent's
// pointer, and the face ids match even in their order, so they are compared unsorted.
TEST_F(KOps4FaceOperations, AZeroTaperHandsOverAnUnchangedCopyOfTheParent)
{
    KOps4Entity* taper = withFaces(feature(231, LINK_SOLID_TAPER, {parent}), {face(Pt3D(10, 5, 5))}, 5e-8);
    ASSERT_EQ(GEI_SolidTaper(parent, taper), 1);
    ASSERT_NE(bodyOf(taper), nullptr) << "the feature holds a body";
    EXPECT_NE(bodyOf(taper), bodyOf(parent));
    EXPECT_NEAR(volumeOf(taper), 1000, 1e-9);
    EXPECT_EQ(faceIds(bodyOf(taper)), faceIds(bodyOf(parent)));
    EXPECT_EQ(alerts(), 0u);
}

// The one recorded id is on no face of the parent. The call fails with one alert, and the body
// assigned beforehand stays, checked both by its pointer and by its ids. A null parent fails as
// well.
TEST_F(KOps4FaceOperations, ATaperWhoseFacesAreAllMissingIsReportedAndKeepsTheBody)
{
    KOps4Entity* taper = withFaces(feature(231, LINK_SOLID_TAPER, {parent}), {999999}, 5);
    GEI_AssignBody(taper, KERNEL_MakeBody(box(0, 0, 0, 1, 1, 1)), 0);
    BODY* before = bodyOf(taper);
    std::vector<long> ids = faceIds(before);
    EXPECT_EQ(GEI_SolidTaper(parent, taper), 0);
    EXPECT_EQ(alerts(), 1u);
    EXPECT_EQ(bodyOf(taper), before);
    EXPECT_EQ(faceIds(before), ids);
    EXPECT_EQ(GEI_SolidTaper(nullptr, taper), 0);
}

// The top moves from z = 10 to 12 and the sides grow with it: 10 * 10 * 12 = 1200. The moved face
// keeps its id, so whatever refers to it by id still finds it.
TEST_F(KOps4FaceOperations, OffsettingTheTopFaceRaisesIt)
{
    long top = face(Pt3D(5, 5, 10));
    KOps4Entity* offset = withFaces(feature(239, LINK_SOLID_OFFSET_FACE, {parent}), {top}, 2);
    ASSERT_EQ(GEI_SolidOffsetFace(parent, offset), 1);
    EXPECT_NEAR(volumeOf(offset), 1200, 1e-9);
    EXPECT_EQ(faceIdNear(bodyOf(offset), Pt3D(5, 5, 12)), top);
    expectUniqueIds(bodyOf(offset));
}

// The alert must not contain the message for code 0, which would tell the user that nothing went
// wrong while the call fails.
TEST_F(KOps4FaceOperations, AnOffsetOfZeroIsReportedInWordsAndFails)
{
    KOps4Entity* offset = withFaces(feature(239, LINK_SOLID_OFFSET_FACE, {parent}), {face(Pt3D(5, 5, 10))}, 0);
    EXPECT_EQ(GEI_SolidOffsetFace(parent, offset), 0);
    ASSERT_EQ(alerts(), 1u);
    EXPECT_EQ(alertTexts()[0].find(find_err_mess(0)), std::string::npos) << "not the text of no error";
    EXPECT_EQ(bodyOf(offset), nullptr);
}

TEST_F(KOps4FaceOperations, RemovingAThroughHolesFaceClosesTheBlock)
{
    // The cylinder runs from z = -1 to 11, beyond the block at both ends, so the cut goes right
    // through and leaves no end faces.
    BRepAlgoAPI_Cut cut(box(0, 0, 0, 10, 10, 10),
                        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, -1), gp_Dir(0, 0, 1)), 1, 12).Shape());
    KOps4Entity* holed = solid(cut.Shape());
    std::vector<long> holeFaces;
    std::vector<FACE*> faces;
    api_get_faces(bodyOf(holed), faces);
    for (FACE* f : faces)
        if (BRepAdaptor_Surface(TopoDS::Face(KERNEL_SubShape(f))).GetType() == GeomAbs_Cylinder)
            holeFaces.push_back(GEI_GetId(f));
    // With no faces recorded the removal would fail for a different reason, so the search is
    // checked first.
    ASSERT_FALSE(holeFaces.empty());
    KOps4Entity* removal = withFaces(feature(233, LINK_SOLID_REMOVE_FACE, {holed}), holeFaces, 0);
    // The hole had taken 10 pi from the block; a volume of 1000 and a closed body show that it was
    // filled and its rims healed.
    ASSERT_EQ(GEI_SolidRemoveFace(holed, removal), 1);
    EXPECT_NEAR(volumeOf(removal), 1000, 1e-9);
    EXPECT_EQ(GEI_ClosedBody(bodyOf(removal), 0), 1);
    EXPECT_EQ(alerts(), 0u);
}

// Without the top, the four sides are upright and parallel and never meet, so the body stays open.
// The feature must then keep the body it had.
TEST_F(KOps4FaceOperations, ARemovalThatOpensTheBodyAlertsAndKeepsThePreviousBody)
{
    KOps4Entity* removal = withFaces(feature(233, LINK_SOLID_REMOVE_FACE, {parent}), {face(Pt3D(5, 5, 10))}, 0);
    GEI_AssignBody(removal, KERNEL_MakeBody(box(0, 0, 0, 1, 1, 1)), 0);
    BODY* before = bodyOf(removal);
    std::vector<long> ids = faceIds(before);
    // Answers for number 31 alone, so the exact comparison below proves which text the alert asked
    // for.
    KERNEL_Upcalls().string = [](short n) -> const char* { return n == 31 ? "text 31" : nullptr; };
    EXPECT_EQ(GEI_SolidRemoveFace(parent, removal), 0);
    ASSERT_EQ(alerts(), 1u);
    EXPECT_EQ(alertTexts()[0], "text 31");
    EXPECT_EQ(bodyOf(removal), before);
    EXPECT_EQ(faceIds(before), ids);
    // On a body the caller owns, the open result stays in it.
    BODY* owned = nullptr;
    api_copy_body(bodyOf(parent), owned);
    std::unique_ptr<BODY> keep(owned);
    // Works directly on the body passed in, which is a copy of the parent's. It also fails and
    // adds a second alert, but here the body is left open.
    EXPECT_EQ(GEI_SolidRemoveFeature(owned, removal), 0);
    EXPECT_EQ(alerts(), 2u);
    EXPECT_EQ(GEI_ClosedBody(owned, 0), 0);
}

// Covers a feature with no records at all and then one whose record names a face that is not on
// the parent. Both return 0 without an alert, whereas a taper with a missing face reports it.
TEST_F(KOps4FaceOperations, ARemovalWithoutRecordsOrFacesFailsQuietly)
{
    KOps4Entity* removal = feature(233, LINK_SOLID_REMOVE_FACE, {parent});
    EXPECT_EQ(GEI_SolidRemoveFace(parent, removal), 0);
    withFaces(removal, {999999}, 0);
    EXPECT_EQ(GEI_SolidRemoveFace(parent, removal), 0);
    EXPECT_EQ(alerts(), 0u);
}

}  // namespace

namespace {

class KOps4ReplaceFace : public KOps4Test {};

// The parent argument is null, so the block comes from the feature's links: the block first, the
// new surface second. ids[0] names the face to replace.
TEST_F(KOps4ReplaceFace, TheTopFaceIsReplacedByASurfacesSheetAndHealedClosed)
{
    KOps4Entity* block = solid(box(0, 0, 0, 10, 10, 10));
    // A sheet where the top face lies: the five other faces and the sheet heal into the block.
    KOps4Entity* sheet = surface(BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 10), gp_Dir(0, 0, 1)), 0, 10, 0, 10).Shape());
    KOps4Entity* replace = feature(243, LINK_SOLID_REPLACE_FACE, {block, sheet});
    replace->record().ids[0] = faceIdNear(bodyOf(block), Pt3D(5, 5, 10));
    ASSERT_EQ(GEI_SolidReplaceFace(nullptr, replace), 1);
    // The absolute value is taken because a healed shell may be oriented either way, and the sign
    // of its volume follows the orientation.
    EXPECT_NEAR(std::abs(volumeOf(replace)), 1000, 1e-6);
    EXPECT_EQ(GEI_ClosedBody(bodyOf(replace), 0), 1);
}

// Two failures, both without an alert: a face id that is not on the block, and a feature with no
// second link to supply the surface.
TEST_F(KOps4ReplaceFace, AMissingFaceOrSurfaceFailsAndKeepsTheBody)
{
    KOps4Entity* block = solid(box(0, 0, 0, 10, 10, 10));
    KOps4Entity* sheet = surface(BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 10), gp_Dir(0, 0, 1)), 0, 10, 0, 10).Shape());
    KOps4Entity* replace = feature(243, LINK_SOLID_REPLACE_FACE, {block, sheet});
    replace->record().ids[0] = 999999;
    EXPECT_EQ(GEI_SolidReplaceFace(nullptr, replace), 0);
    EXPECT_EQ(bodyOf(replace), nullptr);
    KOps4Entity* alone = feature(243, LINK_SOLID_REPLACE_FACE, {block});
    EXPECT_EQ(GEI_SolidReplaceFace(nullptr, alone), 0);
    EXPECT_EQ(alerts(), 0u);
}

}  // namespace

namespace {

class KOps4MatchFace : public KOps4Test {};

// ids[0] is the face to move, on the first linked body, and ids[1] the target, on the second. The
// target is only 5 x 5 and stands off to the side, so its plane counts and not its extent: the
// block grows to 10 * 10 * 12 = 1200.
TEST_F(KOps4MatchFace, ATopFaceMatchedOntoAParallelOrATiltedPlane)
{
    KOps4Entity* block = solid(box(0, 0, 0, 10, 10, 10));
    long top = faceIdNear(bodyOf(block), Pt3D(5, 5, 10));
    KOps4Entity* higher = solid(box(20, 0, 0, 5, 5, 12));
    KOps4Entity* raise = feature(225, LINK_SOLID_REPLACE_FACE, {block, higher});
    raise->record().ids[0] = top;
    raise->record().ids[1] = faceIdNear(bodyOf(higher), Pt3D(22.5, 2.5, 12));
    ASSERT_EQ(GEI_SolidTweakFace(nullptr, raise), 1);
    EXPECT_NEAR(volumeOf(raise), 1200, 1e-9);
    EXPECT_EQ(faceIdNear(bodyOf(raise), Pt3D(5, 5, 12)), top);

    // A plane rising from z = 10 at x = 0 to z = 15 at x = 10.
    gp_Pln tilted(gp_Pnt(0, 0, 10), gp_Dir(gp_Vec(-5, 0, 10).Normalized()));
    KOps4Entity* wedge = solid(BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(tilted, -1, 1, -1, 1).Face(),
                                                     gp_Vec(0, 0, -1)).Shape());
    KOps4Entity* slope = feature(225, LINK_SOLID_REPLACE_FACE, {block, wedge});
    slope->record().ids[0] = top;
    std::vector<FACE*> faces;
    api_get_faces(bodyOf(wedge), faces);
    for (FACE* f : faces) {
        BRepAdaptor_Surface s(TopoDS::Face(KERNEL_SubShape(f)));
        // The prism's underside is parallel to the tilted plane too, about 0.89 away from it, so
        // the direction alone would not tell the two apart; the distance does.
        if (s.GetType() == GeomAbs_Plane && s.Plane().Axis().Direction().IsParallel(tilted.Axis().Direction(), 1e-9) &&
            std::abs(tilted.Distance(s.Plane().Location())) < 1e-9)
            slope->record().ids[1] = GEI_GetId(f);
    }
    ASSERT_EQ(GEI_SolidTweakFace(nullptr, slope), 1);
    // The slope adds a wedge of 10 * 10 * 5 / 2 = 250 to the block's 1000. It starts again from
    // the same block, which the first match must have left unchanged.
    EXPECT_NEAR(volumeOf(slope), 1250, 1e-9);
    expectOptionsBack();
}

// Matches onto curved surfaces and of curved faces: the body gains what
// lies between the face and the surface and loses what lies beyond it, its
// neighbours running on. A block's top onto a cylinder of radius 20 whose
// axis runs along y 20 below the top's middle (the top touches it there and
// rises to it at the sides); the block's top cut by that cylinder onto a
// plane at 9.
TEST_F(KOps4MatchFace, AFaceMatchedOntoACurvedSurfaceOrACurvedFaceOntoAPlane)
{
    // Its seam below the axis, so that the block's top stays one face.
    const TopoDS_Shape drum =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, -20, -10), gp_Dir(0, 1, 0), gp_Dir(0, 0, -1)), 20, 60).Shape();
    // 10 times the area under the arc z = -10 + sqrt(400 - (x - 5)^2) over [0, 10].
    const double underArc = 10 * (-100 + 5 * std::sqrt(375.0) + 400 * std::asin(0.25));
    // Returns the first cylindrical face's id, or -1 if there is none. The literal is a long so
    // that both returns give the lambda the same type.
    auto cylinderFace = [](BODY* body) {
        std::vector<FACE*> faces;
        api_get_faces(body, faces);
        for (FACE* f : faces)
            if (BRepAdaptor_Surface(TopoDS::Face(KERNEL_SubShape(f))).GetType() == GeomAbs_Cylinder)
                return GEI_GetId(f);
        return -1L;
    };
    KOps4Entity* block = solid(box(0, 0, 0, 10, 10, 10));
    // The drum's arc is 10 high in the middle and -10 + sqrt(375) = 9.36 at the sides, so the
    // plane at 9 lies below all of it. Matching the curved top down to that plane leaves 10 * 10 *
    // 9 = 900.
    KOps4Entity* domed = solid(KERNEL_SolidOf(BRepAlgoAPI_Common(box(0, 0, 0, 10, 10, 20), drum).Shape()));
    KOps4Entity* roller = solid(drum);
    KOps4Entity* step = solid(box(20, 0, 0, 5, 5, 9));
    struct Case {
        const char* name;
        KOps4Entity* parent;
        long face;
        KOps4Entity* onto;
        long target;
        double volume;
    };
    const Case cases[] = {
        {"a planar top onto a cylinder", block, faceIdNear(bodyOf(block), Pt3D(5, 5, 10)), roller,
         cylinderFace(bodyOf(roller)), underArc},
        {"a cylindrical top onto a plane", domed, cylinderFace(bodyOf(domed)), step,
         faceIdNear(bodyOf(step), Pt3D(22.5, 2.5, 9)), 900},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.face, -1) << c.name;
        ASSERT_NE(c.target, -1) << c.name;
        KOps4Entity* match = feature(225, LINK_SOLID_REPLACE_FACE, {c.parent, c.onto});
        match->record().ids[0] = c.face;
        match->record().ids[1] = c.target;
        ASSERT_EQ(GEI_SolidTweakFace(nullptr, match), 1) << c.name;
        const TopoDS_Shape shape = KERNEL_Shape(bodyOf(match));
        EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid()) << c.name;
        EXPECT_EQ(GEI_ClosedBody(bodyOf(match), 0), 1) << c.name;
        // The tolerance is relative, about 1e-3 here, looser than for the planar matches above.
        EXPECT_NEAR(volumeOf(match), c.volume, 1e-6 * c.volume) << c.name;
        EXPECT_EQ(alerts(), 0u) << c.name;
    }
    expectOptionsBack();
}

// A surface that does not lie across the face's run (an upright drum off to
// the side) is refused with its shipped text, and the feature keeps its body.
TEST_F(KOps4MatchFace, ASurfaceNotOverTheFaceIsRefusedAndTheFeatureKeepsItsBody)
{
    // Must come before the match, so that the alert is worded with the text the last part of the
    // test looks up.
    useShippedStrings();
    KOps4Entity* block = solid(box(0, 0, 0, 10, 10, 10));
    KOps4Entity* drum = solid(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(20, 0, 0), gp_Dir(0, 0, 1)), 2, 5).Shape());
    KOps4Entity* match = feature(225, LINK_SOLID_REPLACE_FACE, {block, drum});
    match->record().ids[0] = faceIdNear(bodyOf(block), Pt3D(5, 5, 10));
    std::vector<FACE*> faces;
    api_get_faces(bodyOf(drum), faces);
    // Takes the drum's side and passes over its two flat ends. The side spans x = 18 to 22, so no
    // upright line over the block's top, x = 0 to 10, meets it.
    for (FACE* f : faces)
        if (BRepAdaptor_Surface(TopoDS::Face(KERNEL_SubShape(f))).GetType() == GeomAbs_Cylinder)
            match->record().ids[1] = GEI_GetId(f);
    GEI_AssignBody(match, KERNEL_MakeBody(box(0, 0, 0, 1, 1, 1)), 0);
    BODY* before = bodyOf(match);
    EXPECT_EQ(GEI_SolidTweakFace(nullptr, match), 0);
    ASSERT_EQ(alerts(), 1u);
    // Looks for the shipped text inside the alert, which may hold more than that text.
    EXPECT_NE(alertTexts()[0].find(shippedText(6260)), std::string::npos) << alertTexts()[0];
    EXPECT_EQ(bodyOf(match), before);
    // A face that is not on the body: nothing tried, nothing said.
    match->record().ids[0] = 999999;
    EXPECT_EQ(GEI_SolidTweakFace(nullptr, match), 0);
    EXPECT_EQ(alerts(), 1u);
    expectOptionsBack();
}

}  // namespace
