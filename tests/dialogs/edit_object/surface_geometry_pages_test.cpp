// The plane, revolved surface and swept surface pages of the object editing
// dialog: what they show, what they write, and the surfaces rebuilt at it.
#include "dialogs/edit_object/surface_geometry_pages.h"

#include <gtest/gtest.h>

#include "surface_pages_fixture.h"

using namespace edit_object_testing;

namespace {

using Plane = qozSurfPlnEditPage;
using Revolve = qozSurfRevEditPage;
using Sweep = qozSurfSweepEditPage;

// Takes its argument by value, so the caller's vector keeps its length. The tables use it to write
// expected normals such as (1, 0, 1) without their square roots.
Pt3D unit(Pt3D p)
{
    p.normalize();
    return p;
}

TEST_F(SurfacePagesTest, ThePlanePageMovesAndTurnsPlanesByWhatWasTyped)
{
    open();
    // Each row gives the starting normals, the texts typed and the expected result. Where the two
    // starting normals agree, one plane is selected and the second column of expectations is not
    // read.
    const struct {
        const char* what;
        Pt3D firstNormal, secondNormal;
        // The texts are typed in this order before a single Apply, so a row can combine fields
        // that compete, such as an angle and a normal.
        std::vector<std::pair<unsigned, const char*>> typed;
        Pt3D firstExpected, secondExpected; // the normals after the Apply
        // The planes start at (1, 2, 3), so a Y of 7 typed over 2 is a shift of 5. A zero shift
        // means that the plane turns about its first point.
        Pt3D originShift;                   // of both planes
    } cases[] = {
        {"a new origin Y", Pt3D(0, 0, 1), Pt3D(0, 0, 1), {{Plane::kOriginY, "7"}}, Pt3D(0, 0, 1), Pt3D(0, 0, 1),
         Pt3D(0, 5, 0)},
        {"normal and angle together: the normal decides", Pt3D(0, 0, 1), Pt3D(0, 0, 1),
         {{Plane::kFirstAngle, "45"}, {Plane::kNormalX, "1"}, {Plane::kNormalZ, "0"}}, Pt3D(1, 0, 0),
         Pt3D(1, 0, 0), Pt3D()},
        {"only Z typed over two normals", Pt3D(1, 0, 0), Pt3D(0, 1, 0), {{Plane::kNormalZ, "1"}},
         unit(Pt3D(1, 0, 1)), unit(Pt3D(0, 1, 1)), Pt3D()},
        {"a normal typed at length 2", Pt3D(0, 0, 1), Pt3D(0, 0, 1), {{Plane::kNormalX, "2"}, {Plane::kNormalZ, "0"}},
         Pt3D(1, 0, 0), Pt3D(1, 0, 0), Pt3D()},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        SurfClass* a = plane(Pt3D(1, 2, 3), k.firstNormal);
        SurfClass* b = plane(Pt3D(1, 2, 3), k.secondNormal);
        // Compares the normals through the length of their difference. For (1, 0, 0) and (0, 1, 0)
        // that is about 1.41, so both planes are selected and the page has to work on differing
        // values.
        const bool same = !MATHU_ValChanged((k.firstNormal - k.secondNormal).length(), 0.0);
        std::vector<EntData*> sel = {a};
        if (!same)
            sel.push_back(b);
        // The picks go straight to the selection, so the old one is emptied first and the dialog
        // is told to reload afterwards. Typing before the update would meet fields of the previous
        // case.
        selection.DeSelect(0);
        for (EntData* e : sel)
            pick(e);
        DLG_EntEditUpdate(0);
        ASSERT_TRUE(page<Plane>()->QryShowIt());
        // The points are copied because AccessPts gives the plane's own array, which the Apply
        // changes.
        const std::vector<Pt3D> before(a->AccessPts(0), a->AccessPts(0) + a->GetNumDefPts());
        for (const auto& [id, t] : k.typed)
            typeInto(id, t);
        const long undos = undoList.UndoCount();
        apply();
        EXPECT_EQ(undoList.UndoCount(), undos + 1);
        expectNear(a->Plane().planeNormal, k.firstExpected, 1e-9);
        if (!same)
            expectNear(b->Plane().planeNormal, k.secondExpected, 1e-9);
        expectNear(a->GetPts(0), Pt3D(1, 2, 3) + k.originShift, 1e-12);
        ASSERT_EQ(a->GetNumDefPts(), long(before.size())) << "the size is kept";
        // All points are compared just for a shift; in a turn the points other than the first are
        // expected to move.
        if (k.originShift.length() > 0)
            for (size_t i = 0; i < before.size(); ++i)
                expectNear(a->GetPts(long(i)), before[i] + k.originShift, 1e-12);
        UNDO_UndoCmd(0);
        expectNear(a->Plane().planeNormal, unit(k.firstNormal), 1e-12);
        expectNear(a->GetPts(0), Pt3D(1, 2, 3), 0);
    }
}

TEST_F(SurfacePagesTest, UntouchedPlaneAnglesTurnNothingAndDifferingOnesShowBlank)
{
    open();
    // A page for every kind gives Apply something to write while the plane page stays untouched.
    // Writing back angles rounded for display would turn the plane slightly and show in the points
    // below.
    ProbePage* other = probe("Every", EditKinds().set(), 303);
    other->point = -1; // the resolution
    // A plane turned onto a normal whose angles do not print exactly.
    SurfClass* turned = plane(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    turned->RotateToNormal(unit(Pt3D(1, 2, 3)));
    const std::vector<Pt3D> points(turned->AccessPts(0), turned->AccessPts(0) + turned->GetNumDefPts());
    select({turned});
    typeInto(303, "5");
    apply();
    EXPECT_EQ(turned->m_flags.resolution, 5);
    for (size_t i = 0; i < points.size(); ++i)
        expectNear(turned->GetPts(long(i)), points[i], 1e-12);

    // Two planes whose angles differ: both angle fields blank; an origin
    // change turns neither.
    SurfClass* a = plane(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    SurfClass* b = plane(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    a->RotateToAngle(10, 20);
    b->RotateToAngle(30, 40);
    // The normals are recorded after the turns, as the state that the origin change has to
    // preserve.
    const Pt3D na = a->Plane().planeNormal, nb = b->Plane().planeNormal;
    select({a, b});
    EXPECT_EQ(shown(Plane::kFirstAngle), "");
    EXPECT_EQ(shown(Plane::kSecondAngle), "");
    // Both angle fields are blank at this point. Blank has to count as unchanged: read as 0 it
    // would turn both planes away from na and nb.
    typeInto(Plane::kOriginZ, "4");
    apply();
    expectNear(a->Plane().planeNormal, na, 1e-12);
    expectNear(b->Plane().planeNormal, nb, 1e-12);
    EXPECT_DOUBLE_EQ(a->GetPts(0).z, 4);
    EXPECT_DOUBLE_EQ(b->GetPts(0).z, 4);

    // Only the first angle typed: each plane keeps its own second angle.
    select({a, b});
    // The first angles 10 and 30 both become 0, while the blank second field leaves 20 with one
    // plane and 40 with the other.
    typeInto(Plane::kFirstAngle, "0");
    apply();
    EXPECT_NEAR(a->Plane().angleAboutX, 0, 1e-12);
    EXPECT_NEAR(b->Plane().angleAboutX, 0, 1e-12);
    EXPECT_NEAR(a->Plane().angleAboutY, 20, 1e-9);
    EXPECT_NEAR(b->Plane().angleAboutY, 40, 1e-9);
}

TEST_F(SurfacePagesTest, ANormalWithoutLengthIsRefusedWithANote)
{
    open();
    SurfClass* p = plane(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    select({p});
    // A 0 typed over the Z of (0, 0, 1) leaves the vector (0, 0, 0), which has no direction to
    // turn to.
    typeInto(Plane::kNormalZ, "0");
    std::vector<std::string> notes;
    // The answer is set before Apply because the note comes up during the call; readBox collects
    // its text.
    answer({readBox(notes)});
    const long undos = undoList.UndoCount();
    apply();
    // This has to stop the test on failure, since the next line reads notes[0].
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], text(Plane::kNullNormalText));
    expectNear(p->Plane().planeNormal, Pt3D(0, 0, 1), 0);
    EXPECT_EQ(undoList.UndoCount(), undos);
}

TEST_F(SurfacePagesTest, TheRevolvePageWritesTheAngleAndTheAxisOfLatheSurfaces)
{
    open();
    // The call needs this-> because the new variable is already in scope in its own initialiser
    // and hides the member template of the same name.
    auto* page = this->page<Revolve>();
    ASurfClass* quarter = lathe(1, 2, 90);
    // A full lathe of radius 1 and height 2 has the side area 2 * pi * 1 * 2 = 4 pi; 90 degrees
    // give a quarter of it, pi, and 180 degrees give 2 pi.
    EXPECT_NEAR(area(quarter), M_PI, 1e-6);
    select({quarter});
    chooseTab(0);
    EXPECT_TRUE(controlVisible(*pTheEntEditDlg, Revolve::kStartX));
    EXPECT_TRUE(controlVisible(*pTheEntEditDlg, Revolve::kEndZLabel));
    typeInto(Revolve::kAngle, "180");
    const long undos = undoList.UndoCount();
    apply();
    EXPECT_DOUBLE_EQ(quarter->Block().R1, 180);
    EXPECT_NEAR(area(quarter), 2 * M_PI, 1e-6) << "rebuilt at the typed angle";
    EXPECT_EQ(undoList.UndoCount(), undos + 1);
    UNDO_UndoCmd(0);
    EXPECT_DOUBLE_EQ(quarter->Block().R1, 90);

    // A lathe and a surface revolved about a curve: only the angle.
    ASurfClass* fitted = lathe(1, 2, 90, ASURF_FIT_REVOLVE);
    select({quarter, fitted});
    ASSERT_TRUE(page->QryShowIt());
    chooseTab(0);
    EXPECT_FALSE(controlVisible(*pTheEntEditDlg, Revolve::kStartX));
    EXPECT_FALSE(controlVisible(*pTheEntEditDlg, Revolve::kStartXLabel));
    EXPECT_TRUE(controlVisible(*pTheEntEditDlg, Revolve::kAngle));
    typeInto(Revolve::kAngle, "45");
    applyOnly(page);
    EXPECT_DOUBLE_EQ(quarter->Block().R1, 45);
    EXPECT_DOUBLE_EQ(fitted->Block().R1, 45);
    // The axis end is still where lathe() put it: an angle typed while the axis fields are hidden
    // must not write the axis.
    expectNear(quarter->GetPts(1), Pt3D(0, 0, 1), 0);

    // Two lathes with different angles and axis start X: the angle is blank,
    // a typed 0 is a change, a typed start Y keeps each one's own X.
    ASurfClass* a = lathe(1, 2, 90);
    ASurfClass* b = lathe(1, 2, 120);
    // Moves the axis start of one lathe so that X differs, 0.5 against 0, while Y is 0 in both.
    a->SetPts(0, Pt3D(0.5, 0, 0));
    select({a, b});
    EXPECT_EQ(shown(Revolve::kAngle), "");
    EXPECT_EQ(shown(Revolve::kStartX), "");
    typeInto(Revolve::kAngle, "0");
    typeInto(Revolve::kStartY, "3");
    applyOnly(page);
    EXPECT_DOUBLE_EQ(a->Block().R1, 0);
    EXPECT_DOUBLE_EQ(b->Block().R1, 0);
    expectNear(a->GetPts(0), Pt3D(0.5, 3, 0), 0);
    expectNear(b->GetPts(0), Pt3D(0, 3, 0), 0);
    // applyOnly clears the marks before the page writes, so these come from this Apply.
    EXPECT_TRUE(due(a) && due(b));
}

TEST_F(SurfacePagesTest, TheSweepPageStoresAUnitDirectionAndTheDistanceInModelUnits)
{
    // The unit is changed before the dialog opens, after SetUp has set inches.
    millimetres();
    open();
    LineClass* profile = line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    ASurfClass* s = surface(ASURF_SWEEP_2PTS, {profile}, LINK_SWEEP_SURF, [](ASurfClass& a) {
        a.Block().axisX = Pt3D(0, 1, 0);
        a.Block().R1 = 3;
    });
    // A profile of length 2 swept by 3 at a right angle covers 6; at the distance typed later, 127
    // mm or 5 inches, it covers 10.
    EXPECT_NEAR(area(s), 6, 1e-6);
    select({s});
    EXPECT_DOUBLE_EQ(value(Sweep::kDistance), 76.2) << "three inches shown in millimetres";
    EXPECT_DOUBLE_EQ(value(Sweep::kY), 1);
    typeInto(Sweep::kDistance, "127");
    typeInto(Sweep::kX, "0");
    typeInto(Sweep::kY, "0");
    // The typed direction (0, 0, 2) has to be stored as (0, 0, 1), and its length must not stretch
    // the distance.
    typeInto(Sweep::kZ, "2");
    const long undos = undoList.UndoCount();
    apply();
    EXPECT_NEAR(s->Block().R1, 5, 1e-12) << "stored in inches";
    expectNear(s->Block().axisX, Pt3D(0, 0, 1), 0);
    EXPECT_NEAR(area(s), 10, 1e-6);
    Pt3D lo, hi;
    GEI_GetExtents(s, 0, &lo, &hi);
    // The profile lies flat at z = 0, so the extent along Z is the sweep distance alone.
    EXPECT_NEAR(hi.z - lo.z, 5, 1e-6) << "swept along Z";
    EXPECT_EQ(undoList.UndoCount(), undos + 1);
    UNDO_UndoCmd(0);
    EXPECT_DOUBLE_EQ(s->Block().R1, 3);

    // A direction of the same sense typed at another length writes nothing.
    select({s});
    // The undo has restored the direction (0, 1, 0). Typing 4 gives (0, 4, 0), which has the same
    // unit vector, so the surface must not be marked for regeneration.
    typeInto(Sweep::kY, "4");
    applyOnly(page<Sweep>());
    EXPECT_FALSE(due(s));
}

} // namespace
