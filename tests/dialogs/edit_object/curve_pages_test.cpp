// The geometry pages of points and analytic curves, driven through the
// dialog as the user would: what each shows of a selection, what an Apply
// writes (and leaves alone), in an inch and a millimetre document, with one
// undo command that takes it all back.
#include "dialogs/edit_object/curve_pages.h"
#include "dialogs/edit_object/attributes_page.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "edit_object_fixture.h"
#include "entities/curves/conic.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/kernel_curve.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "tools/curves/helix_tool.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

using namespace edit_object_testing;

namespace {

// Used mostly for numbers read from the entities themselves. Numbers read back from the dialog
// have been through its text, so they are compared at 1e-6 instead.
constexpr double kTol = 1e-9;

// Each test body runs twice, once per unit, against the same expected numbers. Lengths therefore
// go through typeLen and shownLen, while angles and ratios are typed as plain text with typeInto.
class CurvePagesTest : public EditObjectUnitsTest {
  protected:
    // The suite parameter: false is the inch run and true the millimetre run, matching the names
    // given at the instantiation.
    bool millimetres() const { return GetParam(); }

    // Searches the dialog's pages in order by id and gives null when none has it, so a caller must
    // test the result before using it, as shows() does.
    qozEntEditCtlPage* page(unsigned id) const
    {
        for (long i = 0; i < pTheEntEditDlg->PageCount(); ++i)
            if (pTheEntEditDlg->PageAt(i)->GetId() == id) return pTheEntEditDlg->PageAt(i);
        return nullptr;
    }
    // A page that is absent and a page that declines to be shown both give false. The null test
    // comes first because QryShowIt is called through the pointer.
    bool shows(unsigned id) const { return page(id) != nullptr && page(id)->QryShowIt(); }
    std::string shownText(unsigned id) const { return field(*pTheEntEditDlg, id); }
    // The commands an Apply added to the undo list.
    long commands() const { return undoList.UndoCount(); }

    // Angles are in degrees, measured from +X about +Z, so 0 to 180 is the upper half circle.
    CircleClass* arc(Pt3D centre, double radius, double start, double end)
    {
        return add(new CircleClass(centre, Pt3D(0, 0, 1), Pt3D(1, 0, 0), radius, start, end));
    }
    // An arc through three points: (1, 0), (0, 1), (-1, 0) about `centre`.
    CircleClass* threePointArc(Pt3D centre)
    {
        // The fields are given values that already agree with the three points: radius 1 from 0 to
        // 180 degrees passes through all of them. Its ends are 2 apart, the chord that later
        // limits the radius.
        CircleClass* c = arc(centre, 1, 0, 180);
        c->m_flags.SetSubType(4);
        const Pt3D pts[3] = {centre + Pt3D(1, 0, 0), centre + Pt3D(0, 1, 0), centre + Pt3D(-1, 0, 0)};
        c->AssignPts(pts, 3);
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_EQ(c->Regen(), 1);
        return c;
    }
};

INSTANTIATE_TEST_SUITE_P(Units, CurvePagesTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Millimetres" : "Inches"; });

using Page = qozArcEditPage;

TEST_P(CurvePagesTest, ArcPageShowsWhatTheArcsShareAndWritesOnlyWhatWasTyped)
{
    // In each array index 0 is the value expected of the first arc after Apply and index 1 that of
    // the second.
    struct Case {
        const char* name;
        // Held as a function so that the typing happens inside the loop, after this case's arcs
        // have been selected and the page filled from them.
        std::function<void()> type;
        double radius[2], start[2], end[2];
    };
    const Case cases[] = {
        {"an end angle alone", [this] { typeInto(Page::kEndAngle, "120"); }, {2, 2}, {10, 30}, {120, 120}},
        {"0 into the blank start angle",
         [this] { typeInto(Page::kStartAngle, "0"); },
         {2, 2},
         {0, 0},
         {90, 90}},
        {"a new diameter", [this] { typeLen(Page::kDiameter, 3); }, {1.5, 1.5}, {10, 30}, {90, 90}},
        {"nothing", [] {}, {2, 2}, {10, 30}, {90, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two arcs share the radius (2) and the end angle (90) but not the start angle (10 and
        // 30), which gives the page both filled and blank fields.
        CircleClass* a = arc(Pt3D(0, 0, 0), 2, 10, 90);
        CircleClass* b = arc(Pt3D(5, 0, 0), 2, 30, 90);
        select({a, b});
        ASSERT_TRUE(shows(Page::kPageId));
        EXPECT_NEAR(shownLen(Page::kDiameter), 4, 1e-6) << "the shared diameter";
        EXPECT_EQ(shownText(Page::kStartAngle), "") << "the start angles differ";
        // Counted before anything is typed, so a command added by typing alone would show up in
        // the check as well as one added by Apply.
        const long before = commands();
        c.type();
        apply();
        // Two arcs changed by one Apply must still make one command, and an Apply with nothing
        // typed must make none. The empty case is recognised by its name, so renaming it in the
        // table means changing it here too.
        EXPECT_EQ(commands(), before + (std::string(c.name) == "nothing" ? 0 : 1));
        CircleClass* arcs[2] = {a, b};
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(arcs[i]->Radius(), c.radius[i], kTol);
            EXPECT_NEAR(arcs[i]->StartAngle(), c.start[i], kTol);
            EXPECT_NEAR(arcs[i]->EndAngle(), c.end[i], kTol);
            EXPECT_EQ(arcs[i]->m_flags.regenDue, 0) << "regenerated";
            // The definition points agree with the fields after regeneration.
            EXPECT_NEAR((arcs[i]->StartPt() - arcs[i]->Center()).length(), c.radius[i], 1e-6);
        }
        // Undo runs only if Apply added a command; otherwise it would take back whatever came
        // before this Apply.
        if (commands() > before) {
            UNDO_UndoCmd(0);
            EXPECT_NEAR(a->StartAngle(), 10, kTol) << "one undo restores both";
            EXPECT_NEAR(b->StartAngle(), 30, kTol);
            EXPECT_NEAR(b->EndAngle(), 90, kTol);
            EXPECT_NEAR(b->Radius(), 2, kTol);
        }
        selection.DeSelect(0);
    }
}

TEST_P(CurvePagesTest, AThreePointArcKeepsItsRadiusBelowHalfItsChordAndACircleWithAnArcShowsNeitherPage)
{
    // The arc's ends lie 2 apart, and no circle of radius below 1 passes through both. A diameter
    // of 1.5 asks for 0.75 and is refused, leaving radius 1; a diameter of 3 asks for 1.5 and is
    // accepted.
    CircleClass* a = threePointArc(Pt3D(0, 0, 0));
    select({a});
    typeLen(Page::kDiameter, 1.5); // radius 0.75, chord 2
    apply();
    EXPECT_NEAR(a->Radius(), 1, kTol);
    // Typed without selecting again, so the page must still take a valid value after refusing one.
    typeLen(Page::kDiameter, 3);
    apply();
    EXPECT_NEAR(a->Radius(), 1.5, kTol) << "a radius the chord allows is taken";

    auto* full = add(new CircleClass(Pt3D(0, 0, 0), 1, Pt3D(0, 0, 1)));
    select({full});
    EXPECT_TRUE(shows(qozCircleEditPage::kPageId));
    EXPECT_FALSE(shows(Page::kPageId));
    // Each page needs every selected object to be of its own kind, so a full circle together with
    // an arc satisfies neither.
    select({full, a});
    EXPECT_FALSE(shows(qozCircleEditPage::kPageId));
    EXPECT_FALSE(shows(Page::kPageId));
}

TEST_P(CurvePagesTest, CirclePageMovesTheCentreByTheTypedCoordinateOnly)
{
    // The circles differ in diameter and in both centre coordinates. Typing only X must give them
    // a common X of 7 while their Y values, 2 and 4, stay apart.
    auto* c = add(new CircleClass(Pt3D(1, 2, 0), 1, Pt3D(0, 0, 1)));
    auto* d = add(new CircleClass(Pt3D(3, 4, 0), 2, Pt3D(0, 0, 1)));
    select({c, d});
    EXPECT_EQ(shownText(qozCircleEditPage::kDiameter), "");
    typeLen(qozCircleEditPage::kCentreX, 7);
    apply();
    EXPECT_NEAR(c->Center().x, 7, kTol);
    EXPECT_NEAR(c->Center().y, 2, kTol);
    EXPECT_NEAR(d->Center().x, 7, kTol);
    EXPECT_NEAR(d->Center().y, 4, kTol);
    EXPECT_NEAR(d->Radius(), 2, kTol) << "the blank diameter left alone";
}

TEST_P(CurvePagesTest, EllipseAndConicPages)
{
    auto* e = add(new EllipseClass());
    {
        // The points and the fields set below describe the same ellipse: centre at the origin, 2
        // along X and 1 along Y. They are made to agree before Regen is called.
        const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 1, 0)};
        e->AssignPts(pts, 3);
        e->m_flags.SetSubType(1);
        e->Center(Pt3D(0, 0, 0));
        e->MajorRadius(2);
        e->MinorRadius(1);
        e->Regen();
    }
    select({e});
    // The page works in full axis lengths while the entity stores radii: a major radius of 2 shows
    // as 4, and 1 typed for the minor axis is stored as 0.5.
    EXPECT_NEAR(shownLen(qozEllipseEditPage::kMajor), 4, 1e-6);
    typeLen(qozEllipseEditPage::kMinor, 1);
    typeLen(qozEllipseEditPage::kCentreX, 1);
    apply();
    EXPECT_NEAR(e->MinorRadius(), 0.5, kTol);
    EXPECT_NEAR(e->MajorRadius(), 2, kTol);
    EXPECT_NEAR(e->Center().x, 1, kTol);

    // Rho is clamped by the conic; the refresh after Apply shows the stored value.
    struct RhoCase {
        unsigned char subType;
        const char* typed;
        double stored;
    };
    // Typing 2 is above the upper limit and ends at 0.999; typing 0.3 is below the lower limit and
    // ends at 0.501. Both limits are tried on both sub-types, since each must clamp in the same
    // way.
    for (const RhoCase& c : {RhoCase{1, "2", 0.999}, RhoCase{1, "0.3", 0.501}, RhoCase{2, "2", 0.999},
                             RhoCase{2, "0.3", 0.501}}) {
        // std::to_string takes the unsigned char as an int, so the trace shows the digit and not a
        // control character.
        SCOPED_TRACE(std::to_string(c.subType) + " " + c.typed);
        const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 2, 0)};
        ConicClass* conic = CONIC_Create3Pt(pts, 0.7);
        ASSERT_NE(conic, nullptr);
        // Only the sub-type 1 cases are converted, which takes a start tangent and a fresh Regen.
        // The others use the conic just as CONIC_Create3Pt made it.
        if (c.subType == 1) {
            // The start tangent points at the slope control (2, 2).
            conic->m_flags.SetSubType(1);
            conic->XAxis(Pt3D(1, 1, 0) * 1.0); // a unit vector
            ASSERT_EQ(conic->Regen(), 1);
        }
        add(conic);
        select({conic});
        EXPECT_NEAR(number(*pTheEntEditDlg, qozConicEditPage::kRho), 0.7, 1e-6);
        typeInto(qozConicEditPage::kRho, c.typed);
        apply();
        EXPECT_NEAR(conic->Rho(), c.stored, kTol);
        EXPECT_NEAR(number(*pTheEntEditDlg, qozConicEditPage::kRho), c.stored, 1e-6)
            << "shown so after the refresh";
    }

    // The fourth point lies on the curve. It is 1.4 of the 2 units from the chord's middle (2, 0)
    // to the slope control (2, 2), which makes rho 0.7.
    const Pt3D four[4] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 2, 0), Pt3D(2, 1.4, 0)};
    ConicClass* shoulder = CONIC_Create4Pt(four);
    ASSERT_NE(shoulder, nullptr);
    add(shoulder);
    const long n = shoulder->GetNumDefPts();
    // A copy of the last definition point, taken before the edit so that regeneration cannot alter
    // it. Rho 0.9 puts the shoulder at (2, 1.8), 0.4 away, well over the threshold checked below.
    const Pt3D before = shoulder->GetPts(n - 1);
    select({shoulder});
    typeInto(qozConicEditPage::kRho, "0.9");
    apply();
    EXPECT_NEAR(shoulder->Rho(), 0.9, 1e-6);
    EXPECT_GT((shoulder->GetPts(n - 1) - before).length(), 1e-3) << "the shoulder point moved";
}

TEST_P(CurvePagesTest, LinePageAppliesEveryChangeTypedInOrder)
{
    using L = qozLineEditPage;
    // The end points expected after Apply. The line's direction is (0.6, 0.8), so length 10 adds
    // (6, 8) to the start and gives (7, 9). An angle of 90 keeps length 5 and gives (1, 6). The
    // control after kEndX is the end's Y, so typing 2 there gives (4, 2).
    struct Case {
        const char* name;
        std::function<void()> type;
        Pt3D start, end;
    };
    // A line from (1, 1) to (4, 5): length 5.
    const Case cases[] = {
        {"length alone", [this] { typeLen(L::kLength, 10); }, Pt3D(1, 1, 0), Pt3D(7, 9, 0)},
        {"angle alone", [this] { typeInto(L::kAngle, "90"); }, Pt3D(1, 1, 0), Pt3D(1, 6, 0)},
        {"end point alone", [this] { typeLen(L::kEndX + 1, 2); }, Pt3D(1, 1, 0), Pt3D(4, 2, 0)},
        {"start point, angle and length",
         [this] {
             // The start has to be applied before the angle and length, which are then laid off
             // from (0, 1) to reach (2, 1). If the start were moved last with the end held, the
             // end would be (3, 1).
             typeLen(L::kStartX, 0);
             typeInto(L::kAngle, "0");
             typeLen(L::kLength, 2);
         },
         Pt3D(0, 1, 0), Pt3D(2, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineClass* l = line(Pt3D(1, 1, 0), Pt3D(4, 5, 0));
        select({l});
        EXPECT_NEAR(shownLen(L::kLength), 5, 1e-6);
        const long before = commands();
        c.type();
        apply();
        // One command however many fields were typed, so the single undo below must bring back the
        // whole line.
        EXPECT_EQ(commands(), before + 1);
        EXPECT_NEAR((l->GetPts(0) - c.start).length(), 0, 1e-9);
        EXPECT_NEAR((l->GetPts(1) - c.end).length(), 0, 1e-9);
        EXPECT_EQ(l->m_flags.regenDue, 0);
        UNDO_UndoCmd(0);
        EXPECT_NEAR((l->GetPts(1) - Pt3D(4, 5, 0)).length(), 0, 1e-12);
    }

    // Two lines of different angles: 0 typed into the blank angle turns both.
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(0, 2, 0));
    // The angles are 90 and 45 degrees and the lengths 2 and the square root of 18, so both fields
    // start out blank.
    LineClass* b = line(Pt3D(0, 0, 0), Pt3D(3, 3, 0));
    select({a, b});
    EXPECT_EQ(shownText(L::kAngle), "");
    typeInto(L::kAngle, "0");
    apply();
    EXPECT_NEAR(a->Angle(), 0, 1e-9);
    EXPECT_NEAR(b->Angle(), 0, 1e-9);
    // Turning the line keeps its own length, although the length field was blank.
    EXPECT_NEAR(b->Length(), std::sqrt(18.0), 1e-9);
}

// Lines are merged against the first by the tolerances of the shown values
// (lengths 1e-8 apart, angles 3.6e-5 degrees apart): lines whose numbers
// differ in the last bits, or that lie far apart, still share a length and
// an angle, and lines of one length in other directions share the length.
TEST_P(CurvePagesTest, LinePageLeavesBlankOnlyTheLengthOrAngleThatDiffersAsShown)
{
    using L = qozLineEditPage;
    const Pt3D a(1, 1, 0), b(4, 5, 0); // length 5, angle atan2(4, 3)
    // The cases below rely on a Pt3D times a number being a vector of that length along the same
    // direction, not a plain scaling. So d * (5 + 3e-9) is 5.000000003 long, where scaling the 5
    // long d would give about 25.
    const Pt3D d = b - a;
    // Gives the end of a line that starts at a, turned from d in the XY plane and of a chosen
    // length, so angle and length can be varied separately. The degrees are converted because
    // std::cos and std::sin take radians.
    auto turned = [&](double degrees, double length) {
        const double t = std::atan2(d.y, d.x) + degrees * M_PI / 180;
        return a + Pt3D(length * std::cos(t), length * std::sin(t), 0);
    };
    // The lines picked after the line from a to b, as pairs of ends, and which fields must then be
    // blank.
    struct Case {
        const char* name;
        std::vector<std::pair<Pt3D, Pt3D>> later;
        bool lengthBlank, angleBlank;
    };
    // The small differences sit on either side of the tolerances: 3e-9 and 1e-6 degrees still
    // count as equal, 2e-8 and 1e-3 degrees do not. Near 1e7 neighbouring doubles are about 2e-9
    // apart, so rounding there stays within the length tolerance. A matching line in between must
    // not hide a later one that differs.
    const Case cases[] = {
        {"the same numbers", {{a, b}, {a, b}}, false, false},
        {"moved by whole units", {{a + Pt3D(10, -20, 0), b + Pt3D(10, -20, 0)}}, false, false},
        {"moved by fractions, run rounded", {{a + Pt3D(1000.1, 0.3, 0.7), b + Pt3D(1000.1, 0.3, 0.7)}}, false, false},
        {"far away", {{a + Pt3D(1e7 + 0.1, 0, 0), b + Pt3D(1e7 + 0.1, 0, 0)}}, false, false},
        {"reversed", {{b, a}}, false, true},
        {"turned a right angle", {{a, a + Pt3D(-4, 3, 0)}}, false, true},
        {"longer by 3e-9", {{a, a + d * (5 + 3e-9)}}, false, false},
        {"longer by 2e-8", {{a, a + d * (5 + 2e-8)}}, true, false},
        {"shorter by 1e-7 after a same one", {{a, b}, {a, a + d * (5 - 1e-7)}}, true, false},
        {"turned 1e-6 degrees", {{a, turned(1e-6, 5)}}, false, false},
        {"turned 1e-3 degrees", {{a, turned(1e-3, 5)}}, false, true},
        {"out of the plane", {{a, b + Pt3D(0, 0, 0.1)}}, true, true},
        {"a polyline of the same first segment", {{a, b}}, true, false},
    };
    // What the first line shows alone.
    select({line(a, b)});
    // Kept as text so that the cases can demand exactly what one line shows, in either unit. They
    // must not be empty, or a filled field could not be told from a blank one.
    const std::string lengthText = shownText(L::kLength), angleText = shownText(L::kAngle);
    ASSERT_FALSE(lengthText.empty());
    ASSERT_FALSE(angleText.empty());
    EXPECT_NEAR(shownLen(L::kLength), 5, 1e-6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference line goes in first and is picked first, because the others are merged
        // against the first.
        std::vector<EntData*> lines{line(a, b)};
        for (const auto& [from, to] : c.later)
            lines.push_back(line(from, to));
        // This case, found by its name, replaces the last line's points with two segments. The
        // first still runs from a to b, so the angle is shared, but the added segment of 1 makes
        // the total length 6 instead of 5.
        if (std::strcmp(c.name, "a polyline of the same first segment") == 0) {
            auto* poly = static_cast<LineClass*>(lines.back());
            const Pt3D pts[3] = {a, b, b + Pt3D(1, 0, 0)};
            poly->AssignPts(pts, 3);
            poly->m_flags.SetSubType(LINE_SUBKIND_LINE);
            ASSERT_EQ(poly->Regen(), 1);
        }
        // Starts from an empty selection, then picks in the order of the vector; the dialog is
        // updated once, after the last pick.
        selection.DeSelect(0);
        for (EntData* e : lines)
            pick(e);
        DLG_EntEditUpdate(0);
        ASSERT_TRUE(shows(L::kPageId));
        EXPECT_EQ(shownText(L::kLength), c.lengthBlank ? "" : lengthText);
        EXPECT_EQ(shownText(L::kAngle), c.angleBlank ? "" : angleText);
    }
}

// An object with two records (two of its parts picked) is merged and
// written once, like an object picked whole.
TEST_P(CurvePagesTest, ALinePickedByTwoPartsIsHeldOnceBesideALinePickedWhole)
{
    using L = qozLineEditPage;
    LineClass* twice = line(Pt3D(0, 0, 0), Pt3D(3, 4, 0));
    // Also runs by (3, 4), so both lines are 5 long and have the same angle.
    LineClass* once = line(Pt3D(0, 1, 0), Pt3D(3, 5, 0));
    selection.DeSelect(0);
    // The two parts of this line are picked with the other line in between, so its second record
    // does not directly follow its first. Three records must give two entities, in the order in
    // which each was first picked.
    pick(twice, PICK_KIND_EXTENTS, 0);
    pick(once);
    pick(twice, PICK_KIND_EXTENTS, 1);
    ASSERT_EQ(selection.Count(), 3);
    DLG_EntEditUpdate(0);
    ASSERT_TRUE(shows(L::kPageId));
    EXPECT_EQ(page(L::kPageId)->Entities(), (std::vector<EntData*>{twice, once}));
    // The common page must hold the same list as the line page, not one entry per record.
    EXPECT_EQ(pTheEntEditDlg->CommonPage()->Entities(), (std::vector<EntData*>{twice, once}));
    const long before = commands();
    typeLen(L::kLength, 10);
    apply();
    EXPECT_EQ(commands(), before + 1);
    EXPECT_NEAR(twice->Length(), 10, 1e-9);
    EXPECT_NEAR(once->Length(), 10, 1e-9);
    UNDO_UndoCmd(0);
    EXPECT_NEAR(twice->Length(), 5, 1e-9);
    EXPECT_NEAR(once->Length(), 5, 1e-9);
}

TEST_P(CurvePagesTest, LinePageShowsAPolylinesTotalLengthAndEditsItsFirstSegment)
{
    using L = qozLineEditPage;
    LineClass* l = line(Pt3D(0, 0, 0), Pt3D(3, 0, 0));
    const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(3, 0, 0), Pt3D(3, 4, 0)};
    l->AssignPts(pts, 3);
    // Three points under a different sub-type from the polyline in the merging test, so this
    // covers the other way of storing several segments.
    l->m_flags.SetSubType(LINE_SUBKIND_SEGMENTS);
    ASSERT_EQ(l->Regen(), 1);
    const double total = l->Length();
    select({l});
    EXPECT_NEAR(shownLen(L::kLength), total, 1e-6);
    EXPECT_NEAR(shownLen(L::kEndX), 3, 1e-6) << "the first segment's end";
    typeLen(L::kLength, total + 1); // the first segment grows by 1
    apply();
    // The typed number becomes the length of the segment from point 0 to point 1 by itself; the
    // later segment is not counted in it.
    EXPECT_NEAR((l->GetPts(1) - l->GetPts(0)).length(), total + 1, 1e-9);
}

TEST_P(CurvePagesTest, PointPageWritesAChosenMarkerToEveryPointAndLeavesOtherKindsAlone)
{
    using P = qozPointEditPage;
    // The list items 0 to 3 stand for the marker kinds 10 to 13, kept in the pen's arrow start
    // field. New points are made for each item so that every round begins with differing kinds, 10
    // and 12.
    for (unsigned item = 0; item < 4; ++item) {
        SCOPED_TRACE(item);
        PointClass* a = point(Pt3D(0, 0, 0));
        PointClass* b = point(Pt3D(1, 0, 0));
        a->m_flags.pen.SetArrowStart(10);
        b->m_flags.pen.SetArrowStart(12);
        select({a, b});
        EXPECT_EQ(current(P::kMarker), QOZ_LIST_NONE) << "differing kinds show no item";
        // Applying with no item chosen must keep both kinds, not write a default over them.
        apply();
        EXPECT_EQ(a->m_flags.pen.GetArrowStart(), 10);
        EXPECT_EQ(b->m_flags.pen.GetArrowStart(), 12);
        choose(P::kMarker, item);
        apply();
        EXPECT_EQ(a->m_flags.pen.GetArrowStart(), 10 + item);
        EXPECT_EQ(b->m_flags.pen.GetArrowStart(), 10 + item);
        EXPECT_EQ(current(P::kMarker), item);
    }
    // A kind of its own, outside the four pictures, stays through an Apply
    // that writes something else.
    PointClass* odd = point(Pt3D(2, 3, 0));
    odd->m_flags.pen.SetArrowStart(7);
    select({odd});
    typeLen(P::kY, 5);
    apply();
    EXPECT_EQ(odd->m_flags.pen.GetArrowStart(), 7);
    EXPECT_NEAR(odd->GetPts(0).y, 5, kTol);
    EXPECT_NEAR(odd->GetPts(0).x, 2, kTol);
    // Changed before selecting again, because the page decides from the selected point whether it
    // is shown.
    odd->m_flags.SetSubType(4);
    select({odd});
    EXPECT_FALSE(shows(P::kPageId)) << "a point of another sub-type";
}

TEST_P(CurvePagesTest, HelixPageIgnoresAZeroPitchAndARightAngleAndKeepsTheAxisOfAHelixOfNoLength)
{
    using H = qozHelixEditPage;
    // HELIX_Values gives access to settings shared by everything that makes a helix. They are
    // copied here, reset to defaults for known results, and put back before the first assertion,
    // so that a failed one cannot leave them changed.
    HelixValues saved = HELIX_Values();
    HELIX_Values() = HelixValues();
    ACurveClass* fixed = HELIX_Make(Pt3D(0, 0, 0), Pt3D(0, 0, 2));
    // With length 0 the helix stores no length of its own, though its axis points are still 2
    // apart. The lengths compared by the page are therefore 2 and 0.
    HELIX_Values().length = 0;
    ACurveClass* free = HELIX_Make(Pt3D(3, 0, 0), Pt3D(3, 0, 2));
    HELIX_Values() = saved;
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(free, nullptr);
    add(fixed);
    add(free);
    ASSERT_NEAR(fixed->HelixLength(), 2, kTol);
    ASSERT_EQ(free->HelixLength(), 0);

    select({fixed, free});
    EXPECT_EQ(shownText(H::kLength), "") << "the lengths differ";
    // Both values are refused, so Apply has no change left to make and must not add an empty
    // command; the pitch of 0.1 and the angle of 0 remain.
    typeInto(H::kPitch, "0");
    typeInto(H::kAngle, "90");
    const long before = commands();
    apply();
    EXPECT_EQ(commands(), before) << "nothing to write";
    EXPECT_NEAR(fixed->HelixPitch(), 0.1, kTol);
    EXPECT_NEAR(fixed->HelixAngle(), 0, kTol);

    select({free});
    // Giving a length to a helix that had none stores the 3 but leaves the axis end at z = 2.
    typeLen(H::kLength, 3);
    apply();
    EXPECT_NEAR(free->HelixLength(), 3, kTol);
    EXPECT_NEAR((free->GetPts(1) - Pt3D(3, 0, 2)).length(), 0, kTol) << "the axis end stays";

    select({fixed});
    // This helix already had a length, so the axis end moves with the new one, from z = 2 to z =
    // 3. The pitch is typed as well to show that one Apply writes both.
    typeLen(H::kLength, 3);
    typeLen(H::kPitch, 0.2);
    apply();
    EXPECT_NEAR(fixed->HelixLength(), 3, kTol);
    EXPECT_NEAR(fixed->HelixPitch(), 0.2, kTol);
    EXPECT_NEAR((fixed->GetPts(1) - Pt3D(0, 0, 3)).length(), 0, kTol) << "the axis follows its length";
    EXPECT_EQ(fixed->m_flags.regenDue, 0);
}

} // namespace
