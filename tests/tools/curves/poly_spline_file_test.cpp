// The spline text file read into the document: groups and their kinds, the
// fit tolerance, comments, stray lines, units, line endings, long lines,
// large groups and law curves, through the file-type opener.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "base/prefs.h"
#include "document/file_commands.h"
#include "document/file_types.h"
#include "document/open.h"
#include "entities/curves/bspline.h"
#include "tools/curves/spline_file.h"
#include "curve_tool_fixture.h"

namespace {

// Feeds spline text to the reader and checks the entities it leaves in the document. The fixture
// puts its own preferences behind the global pointer, so a test can change the document's unit
// without touching the shared ones. Most tests pass a string to SPLINE_ReadText, which returns 0
// when it read the whole text or else the number, counted from 1, of the line that stopped it, and
// then look through the entity list. That list lasts for a whole test, so tests with several texts
// free it in between. The last test goes through a real file and the file-type reader instead.
class PolySplineFileTest : public linetool_testing::LineToolBase {
protected:
    void SetUp() override
    {
        // The base runs first, so the pointer saved next is the one in force after its setup.
        LineToolBase::SetUp();
        m_savedPrefs = prefs;
        prefs = &m_prefs;
    }
    void TearDown() override
    {
        // Put back before the base tears down, since m_prefs dies with the fixture and the global
        // pointer must not outlive it.
        prefs = m_savedPrefs;
        LineToolBase::TearDown();
    }
    static BSplClass* bspline(EntData* e)
    {
        // Null for a null entity as well as for another type, so callers can use the result as the
        // type test.
        return e != nullptr && e->m_flags.type == ENT_BSPLINE ? static_cast<BSplClass*>(e) : nullptr;
    }

    UserPrefs m_prefs;
    UserPrefs* m_savedPrefs = nullptr;
};

}  // namespace

TEST_F(PolySplineFileTest, GroupsKindsAndTolerances)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::pair<EntType, unsigned char>> made;  // type and sub-kind of each entity
        // Compared only for entities of sub-kind 1; in the vector spline, polyline and empty rows
        // the value is not looked at.
        double tolerance;                                     // R7 of every B-spline made
        long stopped;
    };
    const Case cases[] = {
        {"plain points", "0 0 0\n1 1 0\n2 0 0\n3 1 0\n", {{ENT_BSPLINE, 1}}, 0.001, 0},
        {"tolerance, then two groups", "THROUGHTOLERANCE\n0.01\n0 0 0\n1 1 0\n2 0 0\nNEWSPLINE\n0 5 0\n1 6 0\n2 5 0\n",
         {{ENT_BSPLINE, 1}, {ENT_BSPLINE, 1}}, 0.01, 0},
        {"two numbers and a comment", "0 0\n1 2\n// 9 9 9\n5 9 0 // not a point\n2 0\n", {{ENT_BSPLINE, 1}}, 0.001, 0},
        {"a stray word ends the file", "0 0 0\n1 1 0\n2 0 0\nbanana\n7 7 7\n8 8 8\n", {{ENT_BSPLINE, 1}}, 0.001, 4},
        {"vector spline of three points", "VECTORSPLINE\n0 0 0\n1 1 0\n2 0 0\n", {}, 0.001, 0},
        {"vector spline of four points", "VECTORSPLINE\n0 0 0\n1 1 0\n2 0 0\n3 1 0\n", {{ENT_BSPLINE, 3}}, 0.001, 0},
        {"polyline", "POLYLINE\n0 0 0\n1 1 0\n2 0 0\n", {{ENT_LINE, 1}}, 0.001, 0},
        {"one point", "1 1 1\n", {}, 0.001, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        thelist->FreeList(1);
        EXPECT_EQ(SPLINE_ReadText(c.text), c.stopped);
        const std::vector<EntData*> made = entities();
        // Must stop the test on a mismatch, because the loop below indexes the expected list by
        // the entities found.
        ASSERT_EQ(made.size(), c.made.size());
        for (size_t i = 0; i < made.size(); i++) {
            EXPECT_EQ(made[i]->m_flags.type, c.made[i].first) << i;
            EXPECT_EQ(made[i]->m_flags.subType, c.made[i].second) << i;
            if (BSplClass* s = bspline(made[i]); s != nullptr && s->m_flags.subType == 1) {
                EXPECT_DOUBLE_EQ(s->Tolerance(), c.tolerance) << i;
            }
        }
    }
    // The point (1, 2) of two numbers lies at z 0.
    thelist->FreeList(1);
    SPLINE_ReadText("POLYLINE\n0 0\n1 2\n");
    ASSERT_EQ(entities().size(), 1u);
    EXPECT_EQ(entities()[0]->GetPts(1), Pt3D(1, 2, 0));
}

TEST_F(PolySplineFileTest, NumbersThatAreNotFiniteMakeNoGeometry)
{
    struct Case {
        const char* name;
        std::string text;
        size_t made;
        long stopped;
    };
    const Case cases[] = {
        {"nan ends the file like a stray line", "POLYLINE\n0 0 0\n1 1 0\nnan 1 0\n5 5 5\n", 1, 4},
        {"inf in z", "POLYLINE\n0 0 0\n1 1 inf\n", 0, 3},
        {"a tolerance of nan is not taken", "THROUGHTOLERANCE\nnan\n0 0 0\n1 1 0\n2 0 0\n", 1, 0},
        {"a law over an infinite range: its law line is left stray", "LAWSPLINE\n0\ninf\nvec(t, t, 0)\n", 0, 4},
        {"a law over an empty range", "LAWSPLINE\n1\n1\nvec(t, t, 0)\n", 0, 0},
        {"a law surface with a nan bound", "LAWSURFACE\n0\n1\nnan\n1\nvec(u, v, 0)\n", 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        thelist->FreeList(1);
        EXPECT_EQ(SPLINE_ReadText(c.text), c.stopped);
        ASSERT_EQ(entities().size(), c.made);
        for (EntData* e : entities())
            for (long i = 0; i < e->GetNumDefPts(); ++i) {
                const Pt3D p = e->GetPts(i);
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
            }
        // Only the row with the nan tolerance gives a B-spline here, and it must have the default
        // tolerance.
        if (BSplClass* s = bspline(entities().empty() ? nullptr : entities()[0])) {
            EXPECT_DOUBLE_EQ(s->Tolerance(), 0.001);
        }
    }
    // Finite points that the document's unit takes past the largest number.
    m_prefs.unitGroup->UnitType = 6;
    thelist->FreeList(1);
    // The text itself is well formed, so the result is 0; 1e308 is still finite, but any unit
    // factor above about 1.8 takes it past the range of a double.
    EXPECT_EQ(SPLINE_ReadText("POLYLINE\n0 0 0\n1e308 0 0\n"), 0);
    EXPECT_TRUE(entities().empty());
}

// A through-point spline reaching 1e14 inches out: its display points are
// as many as any curve's, not a faceting of 1e14 inches at the tolerance
// that would never end.
TEST_F(PolySplineFileTest, ASplineReachingFarOutIsMadeWithItsDisplayPoints)
{
    EXPECT_EQ(SPLINE_ReadText("0 0 99999999922290\n1 1 -1\n2 0 0\n"), 0);
    ASSERT_EQ(entities().size(), 1u);
    BSplClass* s = bspline(entities()[0]);
    ASSERT_NE(s, nullptr);
    // Doubles near 1e14 lie about 0.016 apart, so the margin of 1 allows for rounding on the way.
    EXPECT_NEAR(s->GetPts(0).z, 99999999922290.0, 1.0);
    EXPECT_GT(s->NumDisplayPts(), 1);
}

TEST_F(PolySplineFileTest, LineEndingsLongLinesAndLargeGroups)
{
    std::vector<Pt3D> first;
    for (const char* eol : {"\n", "\r", "\r\n"}) {
        // PrintToString escapes the control characters, which keeps the trace readable.
        SCOPED_TRACE(testing::PrintToString(std::string(eol)));
        thelist->FreeList(1);
        const std::string e(eol);
        SPLINE_ReadText("POLYLINE" + e + "0 0 0" + e + "1 2 3" + e + "NEWSPLINE" + e + "4 4 4" + e + "5 5 5" + e);
        const std::vector<EntData*> made = entities();
        ASSERT_EQ(made.size(), 2u);
        EXPECT_EQ(made[0]->GetPts(1), Pt3D(1, 2, 3));
        EXPECT_EQ(made[1]->GetPts(0), Pt3D(4, 4, 4));
    }
    // A point line of 300 characters is one point.
    thelist->FreeList(1);
    // The blanks push the numbers past column 290, so a reader that cut lines at a shorter length
    // would lose the point or split it.
    SPLINE_ReadText("POLYLINE\n" + std::string(290, ' ') + "1 2 3   \n4 5 6\n");
    ASSERT_EQ(entities().size(), 1u);
    EXPECT_EQ(entities()[0]->GetNumDefPts(), 2);
    EXPECT_EQ(entities()[0]->GetPts(0), Pt3D(1, 2, 3));

    // More points than the old fixed buffer held are all kept.
    thelist->FreeList(1);
    std::string text = "POLYLINE\n";
    // The x value grows with each line, so no two points coincide and none could be dropped as a
    // repeat.
    for (int i = 0; i < 5000; i++) text += std::to_string(i) + " " + std::to_string(i % 7) + "\n";
    SPLINE_ReadText(text);
    ASSERT_EQ(entities().size(), 1u);
    EXPECT_EQ(entities()[0]->GetNumDefPts(), 5000);
}

TEST_F(PolySplineFileTest, MillimetreDocumentsScalePointsAndTolerance)
{
    m_prefs.unitGroup->UnitType = 4;
    SPLINE_ReadText("THROUGHTOLERANCE\n0.01\n0 0 0\n12.7 5 0\n25.4 0 0\n");
    const std::vector<EntData*> made = entities();
    ASSERT_EQ(made.size(), 1u);
    BSplClass* s = bspline(made[0]);
    ASSERT_NE(s, nullptr);
    // 25.4 in the file becomes 1 in the document, and the tolerance is divided by the same 25.4.
    EXPECT_NEAR((s->GetPts(2) - Pt3D(1, 0, 0)).length(), 0, 1e-9);
    EXPECT_NEAR(s->Tolerance(), 0.01 / 25.4, 1e-12);
}

TEST_F(PolySplineFileTest, LawCurvesAndRefusedLaws)
{
    // The two numbers are the range of t, and the law traces y = x^2, so (0.5, 0.25) lies on the
    // curve and must project onto itself.
    SPLINE_ReadText("LAWSPLINE\n0\n1\nvec(t, t^2, 0)\n");
    std::vector<EntData*> made = entities();
    ASSERT_EQ(made.size(), 1u);
    Pt3D foot, tangent;
    double t = 0;
    ASSERT_TRUE(GEI_CurveProjectPoint(made[0], Pt3D(0.5, 0.25, 0), &foot, &tangent, &t));
    EXPECT_LT((foot - Pt3D(0.5, 0.25, 0)).length(), 1e-6);

    thelist->FreeList(1);
    // The list is not freed between these laws, so an entity made by one would fail the later
    // checks too.
    for (const char* law : {"vec(t, system(\"rm\"), 0)", "vec(t, x; y, 0)", "vec(t, fopen(t), 0)"}) {
        SCOPED_TRACE(law);
        SPLINE_ReadText(std::string("LAWSPLINE\n0\n1\n") + law + "\n");
        EXPECT_TRUE(entities().empty());
    }
    // A law line missing: nothing.
    SPLINE_ReadText("LAWSPLINE\n0\n1\n");
    EXPECT_TRUE(entities().empty());
}

TEST_F(PolySplineFileTest, TheSplineFileTypeOpensThroughTheDocumentReader)
{
    ASSERT_NE(FILE_TypeReader(15), nullptr);
    char name[] = "/tmp/poly_spline_XXXXXX";
    // mkstemp writes the real name over the X characters and opens the file; only the name is
    // needed, so the descriptor is closed.
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        // The inner block closes the stream, which puts the bytes on disk before the reader opens
        // the file. Binary mode keeps the line endings as written.
        std::ofstream out(name, std::ios::binary);
        out << "0 0 0\r\n1 1 0\r\n2 0 0\r\n";
    }
    FileNameSpec spec;
    ASSERT_TRUE(spec.SetFullName(name));
    EXPECT_EQ(FILE_ReadExplicit(spec, 15, kInsertMode), 1);
    // Removed ahead of the entity checks, so a failure there leaves no file behind.
    std::remove(name);
    ASSERT_EQ(entities().size(), 1u);
    EXPECT_EQ(entities()[0]->m_flags.type, ENT_BSPLINE);

    FileNameSpec missing;
    ASSERT_TRUE(missing.SetFullName("/tmp/poly_spline_missing_file.txt"));
    // Here 0 goes with a file that does not exist, unlike SPLINE_ReadText, where 0 means the whole
    // text was read.
    EXPECT_EQ(SPLINE_Read(&missing), 0);
}
