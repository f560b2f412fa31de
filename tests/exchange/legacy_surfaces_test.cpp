// Legacy NURBS surfaces and volumes read into the document: weights and
// iso-line counts, control nets the kernel refuses rebuilt through their
// boundaries, trimmed surfaces with their hidden edges, and volumes whose
// faces are bounded by the volume's curves, stitched into a solid or
// grouped.
#include <cmath>
#include <functional>
#include <memory>

#include "entities/core/group.h"
#include "entities/curves/point.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/free_surface.h"
#include "exchange/legacy_read.h"
#include "exchange/legacy_surfaces.h"
#include "legacy_read_fixture.h"

using namespace legacy_testing;

namespace {

class LegacySurfacesTest : public LegacyReadTest {
protected:
    // Read as File > Import reads, with the filter's healing option, or
    // (kOpened) as File > Open reads, without a filter.
    static constexpr short kOpened = -1;
    void readModel(const std::vector<Writer>& records, short autoHeal = 0)
    {
        for (EntData* e : live()) e->m_flags.deleted = 1;
        qozSRXFilterC filter(nullptr, 0, nullptr, "legacy");
        filter.autoHeal = autoHeal;
        ASSERT_EQ(read(writeFile("surfaces.srx", {{"Model 1", records}}), autoHeal == kOpened ? nullptr : &filter), 1);
    }
    static std::vector<ASurfClass*> surfaces()
    {
        std::vector<ASurfClass*> out;
        for (EntData* e : ofType(ENT_FREEFORM_SURFACE)) out.push_back(static_cast<ASurfClass*>(e));
        return out;
    }
    static Pt3D at(EntData* s, double u, double v)
    {
        Pt3D p, n;
        EXPECT_NE(GEI_SurfaceEvalPtNormal(s, u, v, &p, &n, 1), 0);
        return p;
    }
};

TEST_F(LegacySurfacesTest, ZeroWeightsAreOnesAndIsoValuesLoseTwo)
{
    // A curved 3 by 3 net of order 3.
    SurfaceSpec curved;
    curved.rows = curved.columns = 3;
    curved.order = 3;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) curved.points.push_back(Pt3D(i, j, (i == 1 && j == 1) ? 2.0 : 0.0));
    SurfaceSpec zeros = curved, ones = curved;
    zeros.weights.assign(9, 0.0);
    ones.weights.assign(9, 1.0);
    zeros.iso[0] = 0;
    zeros.iso[1] = 5;
    readModel({surfaceRecord(zeros), surfaceRecord(ones)});
    const auto s = surfaces();
    ASSERT_EQ(s.size(), 2u);
    for (double u : {0.0, 0.3, 0.5, 0.9})
        for (double v : {0.0, 0.25, 0.6, 1.0}) EXPECT_TRUE(near(at(s[0], u, v), at(s[1], u, v), 1e-6)) << u << " " << v;
    EXPECT_NEAR(at(s[0], 0.5, 0.5).z, 0.5, 1e-6);
    EXPECT_EQ(s[0]->Block().S3, 0);
    EXPECT_EQ(s[0]->Block().S4, 3);
    EXPECT_EQ(s[0]->m_flags.subType, ASURF_PLAIN);
}

TEST_F(LegacySurfacesTest, AnUnfitNetIsRebuiltThroughItsBoundaries)
{
    struct Case {
        const char* what;
        std::function<Pt3D(int, int)> point;
        std::vector<Pt3D> corners;  // where the surface's corners lie
    };
    // Four rows of four points over the square 0..3.
    const std::vector<Case> cases = {
        {"the first two rows on top of each other",
         [](int i, int j) { return Pt3D(i == 0 ? 1 : i, j, 0.25 * (i == 0 ? 1 : i) * j / 3.0); },
         {{1, 0, 0}, {1, 3, 0.25}, {3, 0, 0}, {3, 3, 0.75}}},
        {"the first row one point", [](int i, int j) { return i == 0 ? Pt3D(0, 1.5, 0) : Pt3D(i, j, 0.1 * i * j); },
         {{0, 1.5, 0}, {3, 0, 0}, {3, 3, 0.9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurfaceSpec net;
        net.rows = net.columns = 4;
        net.order = 3;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) net.points.push_back(c.point(i, j));
        readModel({surfaceRecord(net)});
        const auto s = surfaces();
        ASSERT_EQ(s.size(), 1u);
        EXPECT_NE(GEI_CheckValidEntity(s[0]), 0);
        EXPECT_EQ(live().size(), 1u) << "the boundaries were only the surface's inputs";
        // Each corner of the net is a corner of the surface (sampled just
        // inside, where a collapsed edge has its normal too).
        for (const Pt3D& corner : c.corners) {
            bool found = false;
            for (double u : {1e-7, 1 - 1e-7})
                for (double v : {1e-7, 1 - 1e-7}) {
                    Pt3D p, n;
                    if (GEI_SurfaceEvalPtNormal(s[0], u, v, &p, &n, 1) != 0) found = found || near(p, corner, 1e-5);
                }
            EXPECT_TRUE(found) << corner.x << " " << corner.y << " " << corner.z;
        }
    }
}

TEST_F(LegacySurfacesTest, TheNetRepairMovesNearNeighboursApartWithinTheNet)
{
    struct Case {
        const char* what;
        long rows, columns;
        std::vector<Pt3D> net;
        bool changed;
        std::vector<Pt3D> after;
    };
    const std::vector<Case> cases = {
        {"first two rows coincide", 3, 2, {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 1, 0}, {10, 0, 0}, {10, 1, 0}}, true,
         {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {10, 0, 0}, {10, 1, 0}}},
        {"a collapsed row", 2, 3, {{0, 0, 0}, {0, 0, 0.0005}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}}, true,
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}}},
        // Two columns: the last pair is also the first, and nothing lies
        // before it to move towards.
        {"two columns", 2, 2, {{0, 0, 0}, {0.0001, 0, 0}, {5, 0, 0}, {5, 5, 0}}, true,
         {{0, 0, 0}, {0, 0, 0}, {5, 0, 0}, {5, 5, 0}}},
        {"nothing near", 2, 2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, false,
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Pt3D> p = c.net;
        EXPECT_EQ(SARNIX_RepairNet(p, c.rows, c.columns), c.changed);
        ASSERT_EQ(p.size(), c.after.size());
        for (size_t i = 0; i < p.size(); ++i) EXPECT_TRUE(near(p[i], c.after[i], 1e-12)) << i;
    }
}

TEST_F(LegacySurfacesTest, ABoundaryOfOnePointIsAPointAndAnyOtherASpline)
{
    const Pt3D same[3] = {{1, 1, 1}, {1, 1, 1.0005}, {1, 1, 1}};
    std::unique_ptr<EntData> point(SARNIX_SplineOrPoint(same, 3));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->m_flags.type, ENT_POINT);
    EXPECT_TRUE(near(point->GetPts(0), same[0]));
    const Pt3D apart[4] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}};
    std::unique_ptr<EntData> spline(SARNIX_SplineOrPoint(apart, 4));
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->m_flags.type, ENT_BSPLINE);
    EXPECT_EQ(spline->m_flags.subType, 3);
}

TEST_F(LegacySurfacesTest, ATrimmedRecordGivesOneTrimmedSurfaceAndItsHiddenEdges)
{
    SurfaceSpec plane;
    plane.points = {{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {2, 2, 0}};
    plane.regions = {{0, square(0.25, 0.75)}, {1, square(0.1, 0.2)}};
    readModel({surfaceRecord(plane)});
    const auto s = surfaces();
    ASSERT_EQ(s.size(), 1u);
    // The square 0.5..1.5 of the plane 0..2: the ignored region trims
    // nothing.
    Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
    GEI_GetExtents(s[0], 0, &lo, &hi);
    EXPECT_TRUE(near(lo, Pt3D(0.5, 0.5, 0), 1e-6)) << lo.x << " " << lo.y;
    EXPECT_TRUE(near(hi, Pt3D(1.5, 1.5, 0), 1e-6)) << hi.x << " " << hi.y;
    std::vector<EntData*> edges;
    for (EntData* e : live())
        if (e != s[0]) edges.push_back(e);
    ASSERT_EQ(edges.size(), 4u) << "the parameter-space curves are not kept";
    for (EntData* e : edges) {
        EXPECT_EQ(e->m_flags.ownerKind, 1);
        Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
        e->GetExtents(0, &lo, &hi);
        EXPECT_GE(lo.x, 0.5 - 1e-6);
        EXPECT_LE(hi.x, 1.5 + 1e-6);
        EXPECT_GE(lo.y, 0.5 - 1e-6);
        EXPECT_LE(hi.y, 1.5 + 1e-6);
    }
}

TEST_F(LegacySurfacesTest, AVolumesFacesAreStitchedWithAutoHealAndGroupedWithout)
{
    for (short heal : {1, 0}) {
        SCOPED_TRACE(heal);
        readModel({volumeRecord(unitCube())}, heal);
        const auto faces = surfaces();
        ASSERT_EQ(faces.size(), 6u);
        for (ASurfClass* f : faces) {
            EXPECT_EQ(f->m_flags.subType, ASURF_PROFILE);
            EXPECT_EQ(f->m_flags.ownerKind, 1);
        }
        EXPECT_EQ(ofType(ENT_LINE).size(), 12u) << "the boundary curves stay";
        for (EntData* l : ofType(ENT_LINE)) EXPECT_EQ(l->m_flags.ownerKind, 1);
        const auto solids = ofType(ENT_SOLID);
        const auto groups = ofType(ENT_GROUP);
        if (heal != 0) {
            ASSERT_EQ(solids.size(), 1u);
            EXPECT_TRUE(groups.empty());
            double volume = 0;
            EXPECT_NE(GEI_ClosedVolume(solids[0], &volume), 0);
            EXPECT_NEAR(volume, 1.0, 1e-6);
            EXPECT_EQ(solids[0]->Color(), faces[0]->Color());
            EXPECT_EQ(faces[0]->Color(), SARNIX_Colour(2));
        } else {
            EXPECT_TRUE(solids.empty());
            ASSERT_EQ(groups.size(), 1u);
            EXPECT_STREQ(groups[0]->StoredName(), "Volume");
        }
    }
}

TEST_F(LegacySurfacesTest, AVolumeFaceWhoseRegionMatchesNoBoundaryIsTrimmed)
{
    CubeSpec cube = unitCube();
    // The bottom face's region is a smaller square: none of its curves lies
    // on an edge of the cube.
    cube.faces[0].regions = {{0, square(0.25, 0.75)}};
    readModel({volumeRecord(cube)}, 0);
    const auto faces = surfaces();
    ASSERT_EQ(faces.size(), 6u);
    int trimmedFaces = 0;
    for (ASurfClass* f : faces) {
        Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
        GEI_GetExtents(f, 0, &lo, &hi);
        if (near(lo, Pt3D(0.25, 0.25, 0), 1e-6) && near(hi, Pt3D(0.75, 0.75, 0), 1e-6)) ++trimmedFaces;
        else EXPECT_TRUE(near(hi - lo, Pt3D(1, 1, 0), 1e-6) || near(hi - lo, Pt3D(1, 0, 1), 1e-6) || near(hi - lo, Pt3D(0, 1, 1), 1e-6));
    }
    EXPECT_EQ(trimmedFaces, 1);
    // The bottom's own edges are kept; no boundary was used by it.
    EXPECT_EQ(ofType(ENT_LINE).size(), 12u + 4u);
}

TEST_F(LegacySurfacesTest, TheBoxIndexFindsWhatTheFullTestFinds)
{
    SurfaceSpec plane;
    plane.points = {{0, 0, 0}, {0, 4, 0}, {4, 0, 0}, {4, 4, 0}};
    readModel({surfaceRecord(plane)});
    const auto s = surfaces();
    ASSERT_EQ(s.size(), 1u);
    std::vector<std::unique_ptr<LineClass>> owned;
    auto line = [&](Pt3D a, Pt3D b) {
        owned.push_back(std::make_unique<LineClass>(a, b));
        owned.back()->Regen();
        return static_cast<CurveClass*>(owned.back().get());
    };
    // Region curves in parameter space; boundaries in model space, one
    // reversed, one only half as long as its match, one a decoy beside it.
    const std::vector<CurveClass*> region = {line({0, 0, 0}, {1, 0, 0}), line({1, 0, 0}, {1, 1, 0}),
                                             line({0.5, 0.5, 0}, {0.75, 0.5, 0})};
    const std::vector<CurveClass*> boundaries = {line({0, 1e-3, 0}, {4, 1e-3, 0}), line({4, 4, 0}, {4, 0, 0}),
                                                 line({0, 0, 0}, {4, 0, 0}), line({2, 2, 0}, {2.5, 2, 0})};
    const std::vector<long> expected = {2, 1, -1};
    EXPECT_EQ(SARNIX_MatchBoundaries(s[0], region, boundaries, true), expected);
    EXPECT_EQ(SARNIX_MatchBoundaries(s[0], region, boundaries, false), expected);
}

}  // namespace

// The region the writer puts first and marks ignored: the unit square of
// the parameter space and the last loop. Its curves trim nothing and none
// of them reaches the document, whatever their header makes of them.
TEST_F(LegacySurfacesTest, AnIgnoredFirstRegionAddsNoCurvesToTheDocument)
{
    struct Case {
        const char* name;
        gobject squareHeader;
    };
    const Case cases[] = {{"lines", header(1, 0)}, {"construction lines", header(6, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Writer record = [c](io_buf* buf) {
            SurfaceSpec plane;
            plane.points = {{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {2, 2, 0}};
            nurbSurf s;
            s.hdr = header(plane.colour);
            s.orders[0] = s.orders[1] = 2;
            s.counts[0] = s.counts[1] = 2;
            s.flags = 2;
            s.pointBytes.assign(4, 0);
            for (const Pt3D& p : plane.points) s.points.insert(s.points.end(), {p.x, p.y, p.z});
            s.weights.assign(4, 1.0);
            s.uKnots = clampedKnots(2, 2);
            s.vKnots = clampedKnots(2, 2);
            ioPushBufA(buf, unsigned(ioFindClass(buf, kClassNurbSurf, 1)));
            nurbSurfIO(&s, buf);
            int32_t regions = 2, loops = 2, four = 4;
            int16_t flags = 1;
            ioFormat(buf, "i s i i", &regions, &flags, &loops, &four);
            for (const auto& [a, b] : square(0, 1)) lineRecord(a, b, c.squareHeader)(buf);
            ioFormat(buf, "i", &four);
            for (const auto& [a, b] : square(0.25, 0.75)) lineRecord(a, b)(buf);
            flags = 0;
            loops = 1;
            ioFormat(buf, "s i i", &flags, &loops, &four);
            for (const auto& [a, b] : square(0.25, 0.75)) lineRecord(a, b)(buf);
            ioWriteBufA(buf, 1);
        };
        readModel({record});
        const std::vector<EntData*> all = live();
        ASSERT_EQ(all.size(), 5u) << "the surface and the four hidden edges of its trimming";
        ASSERT_EQ(surfaces().size(), 1u);
        for (EntData* e : all) {
            if (e->m_flags.type == ENT_FREEFORM_SURFACE) continue;
            EXPECT_EQ(e->m_flags.ownerKind, 1);
            Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
            e->GetExtents(0, &lo, &hi);
            EXPECT_GE(lo.x, 0.5 - 1e-6);
            EXPECT_LE(hi.x, 1.5 + 1e-6);
            EXPECT_GE(lo.y, 0.5 - 1e-6);
            EXPECT_LE(hi.y, 1.5 + 1e-6);
        }
    }
}

// A cube's volume without its top face stitches into no closed solid: with
// healing on (File > Import) and opened (File > Open), no solid comes, its
// five faces come as a group, and an alert says the volume made no valid
// closed solid.
TEST_F(LegacySurfacesTest, AVolumeThatStitchesIntoAnOpenSolidIsKeptOutAndTheReadSaysSo)
{
    for (const short heal : {short(1), kOpened}) {
        SCOPED_TRACE(heal == kOpened ? "opened" : "imported");
        CubeSpec cube = unitCube();
        cube.faces.erase(cube.faces.begin() + 1);
        gAlerts.clear();
        readModel({volumeRecord(cube)}, heal);
        EXPECT_TRUE(ofType(ENT_SOLID).empty()) << "an open solid was kept";
        EXPECT_EQ(surfaces().size(), 5u);
        ASSERT_EQ(ofType(ENT_GROUP).size(), 1u);
        ASSERT_EQ(gAlerts.size(), 1u);
        EXPECT_NE(gAlerts[0].first.find("did not make a valid closed solid"), std::string::npos) << gAlerts[0].first;
    }
}
