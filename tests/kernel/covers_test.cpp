/*
 * Covers loops of lines and wire bodies with faces and checks the result by its area, its normal,
 * its owner and the number of alerts raised. The fixture installs the curve readers and makers,
 * then strings lines into one list that a test passes on to be covered. A successful call hands
 * back a body that the test takes into a unique_ptr, while a refused one gives 0 or a null
 * pointer. Alerts add up within a test, so a test that checks several failures sets the count back
 * to zero between them.
 */
#include <cmath>
#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "curve_doubles.h"
#include "kops1_support.h"
#include "made_curves.h"

namespace {

// The lists refer to curves kept in m_made, and m_list is declared after it so that the list is
// destroyed first.
class KOps1CoversTest : public KOps1Test {
protected:
    void SetUp() override
    {
        KOps1Test::SetUp();
        installCurveReaders();
        installCurveMakers();
    }
    void TearDown() override
    {
        // The reader and maker tables outlive the fixture, so empty ones are put back before the
        // base fixture is torn down.
        KERNEL_CurveReaders() = KernelCurveReaders{};
        KERNEL_EntityMakers() = KernelEntityMakers{};
        KOps1Test::TearDown();
    }
    // Lines through the points in turn (closed: back to the first).
    qozList& polyline(const std::vector<Pt3D>& pts, bool closed)
    {
        // A closed loop takes one more step, and the modulo brings its last line home: four points
        // give 0-1, 1-2, 2-3 and 3-0, while three points left open give 0-1 and 1-2. Lines are
        // appended, so a test that builds a second loop must reset m_list first.
        for (size_t i = 0; i + 1 < pts.size() + (closed ? 1 : 0); i++)
            m_list.Add(m_made.add(makeLine(pts[i], pts[(i + 1) % pts.size()])));
        return m_list;
    }
    // The same loop with each line running from the next point back to its
    // own, against the order of the list.
    qozList& reversedPolyline(const std::vector<Pt3D>& pts)
    {
        for (size_t i = 0; i < pts.size(); i++)
            m_list.Add(m_made.add(makeLine(pts[(i + 1) % pts.size()], pts[i])));
        return m_list;
    }
    MadeCurves m_made;
    qozList m_list;
};

// The outward normal of a flat face. The plane's own axis knows nothing of the face's orientation,
// so a reversed face needs it turned round. Plane() throws on a surface that is not a plane.
gp_Dir faceNormal(FACE* face)
{
    TopoDS_Face f = TopoDS::Face(KERNEL_SubShape(face));
    gp_Dir n = BRepAdaptor_Surface(f).Plane().Axis().Direction();
    return f.Orientation() == TopAbs_REVERSED ? n.Reversed() : n;
}

}  // namespace

TEST_F(KOps1CoversTest, AClosedRectangleIsCoveredWithOneDoubleSidedFace)
{
    BODY* body = nullptr;
    ASSERT_EQ(GEI_CoverList(&polyline({{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {0, 2, 0}}, true), &body), 1);
    std::unique_ptr<BODY> own(body);
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_TRUE(GEI_IsDoubleSided(faces.front()));
    double area = 0;
    ASSERT_EQ(GEI_GetSurfaceArea(body, &area), 1);
    EXPECT_NEAR(area, 6, 1e-9);
    EXPECT_EQ(alerts(), 0);
}

TEST_F(KOps1CoversTest, CurvesThatCannotBeCoveredAreReportedOnce)
{
    // An open chain: no face.
    BODY* body = reinterpret_cast<BODY*>(0x1);
    // The body starts as a non-null dummy, so the null check below shows that a failed cover
    // clears the output.
    EXPECT_EQ(GEI_CoverList(&polyline({{0, 0, 0}, {3, 0, 0}, {3, 2, 0}}, false), &body), 0);
    EXPECT_EQ(body, nullptr);
    EXPECT_EQ(alerts(), 1);

    // Two pieces that do not meet: the union of the wires fails, reported
    // by the chain itself and not again by the cover.
    alerts() = 0;
    qozList apart;
    apart.Add(m_made.add(makeLine({0, 0, 0}, {1, 0, 0})));
    apart.Add(m_made.add(makeLine({5, 5, 0}, {6, 5, 0})));
    EXPECT_EQ(GetClosedWireBody(&apart, 0), nullptr);
    EXPECT_EQ(alerts(), 1);
    alerts() = 0;
    EXPECT_EQ(GEI_CoverList(&apart, &body), 0);
    EXPECT_EQ(alerts(), 1);
}

TEST_F(KOps1CoversTest, AChainEnclosingNoAreaSelectsItsCurvesAndShowsItsText)
{
    // Only one message number has a text here, so the text shown also tells which message was
    // raised.
    KERNEL_Upcalls().string = [](short n) -> const char* { return n == 5269 ? "no area" : nullptr; };
    // Static, so that the alert lambda can reach it without a capture. It is cleared because it
    // keeps its value if the test runs again in the same process.
    static std::string shown;
    shown.clear();
    KERNEL_Upcalls().alert = [](short, const char* text, const char*) -> short {
        shown = text ? text : "";
        return ++alerts(), 1;
    };
    // A bow tie: its two halves cancel.
    qozList& bow = polyline({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}, true);
    BODY* body = nullptr;
    // The lines cross at (1, 1) and leave two triangles of area 1, wound opposite ways, so the
    // signed area is 0 although the chain is closed.
    short done = GEI_CoverList(&bow, &body);
    std::unique_ptr<BODY> own(body);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(body, nullptr);
    EXPECT_EQ(alerts(), 1) << "shown once";
    EXPECT_EQ(shown, "no area");
    for (long i = 0; i < bow.Count(); i++)
        EXPECT_EQ(static_cast<EntData*>(bow.Data(i))->m_flags.selected, 1);
}

TEST_F(KOps1CoversTest, AWireBodyIsCoveredInPlaceAndTurnedTowardsTheWantedSide)
{
    Pt3D square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The square is the same both times, so a face that was not turned would fail for one of the
    // two sides.
    for (double side : {1.0, -1.0}) {
        BODY* wire = nullptr;
        ASSERT_EQ(GEI_PtsToWire(square, 4, 1, 0, &wire), 1);
        std::unique_ptr<BODY> own(wire);
        Pt3D toward(0, 0, side);
        FACE* face = nullptr;
        ASSERT_EQ(GEI_WireToFace(wire, &toward, &face), 1);
        EXPECT_EQ(face->Owner(), wire) << "covered in place";
        EXPECT_NEAR(faceNormal(face).Z(), side, 1e-12);
        EXPECT_TRUE(GEI_IsDoubleSided(face));
    }
    // Towards a perpendicular side the face stays as the cover made it.
    BODY* plain = nullptr;
    GEI_PtsToWire(square, 4, 1, 0, &plain);
    std::unique_ptr<BODY> ownPlain(plain);
    FACE* made = nullptr;
    ASSERT_EQ(GEI_WireToFace(plain, nullptr, &made), 1);
    BODY* third = nullptr;
    GEI_PtsToWire(square, 4, 1, 0, &third);
    std::unique_ptr<BODY> ownThird(third);
    Pt3D along(1, 0, 0);
    FACE* perpendicular = nullptr;
    // The x axis has no component along the square's normal and so favours neither side. The face
    // made without a direction serves as the reference.
    ASSERT_EQ(GEI_WireToFace(third, &along, &perpendicular), 1);
    EXPECT_NEAR(faceNormal(perpendicular).Z(), faceNormal(made).Z(), 1e-12);
    // A wire that bounds nothing: reported, 0.
    Pt3D line[2] = {{0, 0, 0}, {1, 0, 0}};
    BODY* open = nullptr;
    ASSERT_EQ(GEI_PtsToWire(line, 2, 0, 0, &open), 1);
    std::unique_ptr<BODY> ownOpen(open);
    FACE* face = reinterpret_cast<FACE*>(0x1);
    EXPECT_EQ(GEI_WireToFace(open, nullptr, &face), 0);
    EXPECT_EQ(face, nullptr);
    EXPECT_EQ(alerts(), 1);
}

TEST_F(KOps1CoversTest, APlaneEntityBecomesADiskAroundItsPoint)
{
    KOps1Record plane(ENT_SURFACE, KOPS1_PLANE);
    plane.planePoint = Pt3D(1, 2, 3);
    // The normal has length 5, so the disk must not depend on a unit vector.
    plane.planeNormal = Pt3D(0, 0, 5);
    std::unique_ptr<BODY> disk(GEI_GetPlaneBody(&plane, 100));
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(disk->data().faces.Extent(), 1);
    GProp_GProps props;
    BRepGProp::SurfaceProperties(KERNEL_Shape(disk.get()), props);
    // For surface properties the mass is the area, here pi times the radius squared.
    EXPECT_NEAR(props.Mass(), M_PI * 100 * 100, 1e-6);
    EXPECT_NEAR(props.CentreOfMass().Distance(gp_Pnt(1, 2, 3)), 0, 1e-9);

    // Neither a freeform surface nor a surface of kind 3 gives a body, and neither raises an
    // alert.
    KOps1Record surface(ENT_FREEFORM_SURFACE);
    EXPECT_EQ(GEI_GetPlaneBody(&surface, 100), nullptr);
    KOps1Record notClip(ENT_SURFACE, 3);
    EXPECT_EQ(GEI_GetPlaneBody(&notClip, 100), nullptr);
    EXPECT_EQ(alerts(), 0);
}

// Regular polygons of radius 2 (area n/2 r^2 sin(2 pi / n)), their lines
// listed along the loop and each running with it or against it.
TEST_F(KOps1CoversTest, ALoopOfLinesIsCoveredWhicheverWayEachRuns)
{
    for (int n = 3; n <= 9; ++n)
        for (bool against : {false, true}) {
            // Both helpers append, so the lines of the previous polygon must leave the list.
            m_list.Reset();
            std::vector<Pt3D> pts;
            for (int i = 0; i < n; ++i)
                pts.emplace_back(2 * std::cos(2 * M_PI * i / n), 2 * std::sin(2 * M_PI * i / n), 0);
            BODY* body = nullptr;
            ASSERT_EQ(GEI_CoverList(against ? &reversedPolyline(pts) : &polyline(pts, true), &body), 1)
                << n << " sides, against " << against;
            std::unique_ptr<BODY> own(body);
            double area = 0;
            ASSERT_EQ(GEI_GetSurfaceArea(body, &area), 1) << n;
            // For n = 4 this is 2 * 4 * sin(90 degrees) = 8, the area of a square with a diagonal
            // of 4.
            EXPECT_NEAR(area, n / 2.0 * 4 * std::sin(2 * M_PI / n), 1e-9) << n << " sides, against " << against;
        }
    EXPECT_EQ(alerts(), 0);
}
