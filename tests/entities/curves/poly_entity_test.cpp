// The polygon entity and its outline geometry: the outline of every
// sub-kind against its construction, the record of each version, undo of
// the data block, links, copies, explosion, the curves made for the kernel
// and the chaining of curves into a curve-bounded outline.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/curves/polygon.h"
#include "entities/curves/polygon_geometry.h"
#include "host/port.h"
#include "kernel/kernel.h"
#include "platform/draw_hooks.h"
#include "platform/g2d.h"
#include "curve_kind_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Each test gets a fresh document list with the line, circle and polygon kinds installed. Polygons
// from make stay outside that list and belong to the test, so a change in the list's count reveals
// curves that leaked into the document.
class PolyEntityTest : public CurveKindTest {
protected:
    void SetUp() override
    {
        CurveKindTest::SetUp();
        LINE_InstallKind();
        CIRCLE_InstallKind();
        POLY_InstallKind();
        registered(ENT_LINE);
        registered(ENT_CIRCLE);
        registered(ENT_POLYGON);
        thelist = new EntListClass;
    }
    void TearDown() override
    {
        // The list is emptied before it is deleted, and the global is nulled so that nothing
        // reaches the dead list afterwards.
        thelist->FreeList(1);
        delete thelist;
        thelist = nullptr;
        CurveKindTest::TearDown();
    }

    // Builds a polygon in the xy plane. Axes, kind and sizes are set before the points, and Regen
    // comes last because it works from all of them. Values a test sets later, such as the radius,
    // were not part of that Regen.
    static std::unique_ptr<PolyClass> make(unsigned char kind, std::vector<Pt3D> pts, double sides = 0,
                                           double length = 0, double width = 0)
    {
        auto p = std::make_unique<PolyClass>();
        p->Info().xAxis = Pt3D(1, 0, 0);
        p->Info().yAxis = Pt3D(0, 1, 0);
        p->Kind(kind);
        p->Info().sides = sides;
        p->Info().length = length;
        p->Info().width = width;
        if (!pts.empty()) p->AssignPts(pts.data(), static_cast<long>(pts.size()));
        p->Regen();
        return p;
    }
    static std::vector<Pt3D> outline(PolyClass& p)
    {
        std::vector<Pt3D> out;
        p.GetDFloatPts(out);
        return out;
    }
};

// A failed ASSERT here leaves only this helper, not the test that called it. Callers that go on to
// index the points need their own check, as the outline test does before it uses front().
void expectPoints(const std::vector<Pt3D>& got, const std::vector<Pt3D>& want, double tol)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); i++)
        EXPECT_LT((got[i] - want[i]).length(), tol) << "point " << i << " (" << got[i].x << ", " << got[i].y
                                                   << ", " << got[i].z << ")";
}

Pt3D polar(double r, double degrees, double z = 0)
{
    return Pt3D(r * std::cos(degrees * kPi / 180), r * std::sin(degrees * kPi / 180), z);
}

}  // namespace

// Every kind the tools make, against the points it is constructed from.
TEST_F(PolyEntityTest, OutlinesOfEveryKindFollowTheirConstruction)
{
    struct Case {
        const char* name;
        unsigned char kind;
        std::vector<Pt3D> pts;
        double sides, length, width;
        std::vector<Pt3D> want;
    };
    // A hexagon drawn around a circle of radius 1 has its corners at 1 / cos 30°, about 1.1547.
    // They sit at 30°, 90° and so on, which leaves the middle of a side at (1, 0).
    const double r30 = 1 / std::cos(kPi / 6);
    std::vector<Pt3D> hexagon, circumscribed, star;
    // The seventh point uses k % 6 = 0, so the expected outline closes on exactly its first point
    // instead of on a rounded cosine of 360°.
    for (int k = 0; k <= 6; k++) hexagon.push_back(polar(1, 60 * (k % 6)));
    for (int k = 0; k <= 6; k++) circumscribed.push_back(polar(r30, 30 + 60 * (k % 6)));
    // Ten corners, 36° apart, alternate between radius 2, from the outer defining point, and
    // radius 1, the distance of the inner one from the centre.
    for (int j = 0; j <= 10; j++) star.push_back(j % 2 == 0 ? polar(2, 36 * (j % 10)) : polar(1, 36 * (j % 10)));
    // Signs matter in these rows. Corners (0, 0) and (-3, 2) give a first side that runs towards
    // negative x. Centre (1, 1) with corner (3, 2) has half sizes 2 and 1, so it spans x from -1
    // to 3 and y from 0 to 2.
    const Case cases[] = {
        {"two corners, negative length", 10, {{0, 0, 0}, {-3, 2, 0}}, 0, 0, 0,
         {{0, 0, 0}, {-3, 0, 0}, {-3, 2, 0}, {0, 2, 0}, {0, 0, 0}}},
        {"centre and corner", 9, {{1, 1, 0}, {3, 2, 0}}, 0, 0, 0,
         {{-1, 0, 0}, {-1, 2, 0}, {3, 2, 0}, {3, 0, 0}, {-1, 0, 0}}},
        {"rotated by centre", 11, {{0, 0, 0}, {0, 2, 0}, {-1, 2, 0}}, 0, 0, 0,
         {{1, -2, 0}, {-1, -2, 0}, {-1, 2, 0}, {1, 2, 0}, {1, -2, 0}}},
        {"rotated by corner", 12, {{0, 0, 0}, {0, 2, 0}, {-1, 2, 0}}, 0, 0, 0,
         {{0, 0, 0}, {0, 2, 0}, {-1, 2, 0}, {-1, 0, 0}, {0, 0, 0}}},
        {"inscribed hexagon", 7, {{0, 0, 0}, {1, 0, 0}}, 6, 0, 0, hexagon},
        {"circumscribed hexagon", 8, {{0, 0, 0}, {1, 0, 0}}, 6, 0, 0, circumscribed},
        {"five-point star", 13, {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}, 5, 0, 0, star},
        {"arbitrary points", 5, {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {0, 0, 0}}, 0, 0, 0,
         {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = make(c.kind, c.pts, c.sides, c.length, c.width);
        std::vector<Pt3D> got = outline(*p);
        expectPoints(got, c.want, 1e-12);
        ASSERT_FALSE(got.empty());
        // Exact equality, not a tolerance: the closing point has to be the first point itself.
        EXPECT_EQ(got.front(), got.back());
        for (const Pt3D& q : got) EXPECT_NEAR(q.z, 0, 1e-12);
        // The display points are the outline.
        EXPECT_EQ(p->NumDisplayPts(), static_cast<long>(got.size()));
    }
}

TEST_F(PolyEntityTest, StarMovesItsInnerPointAndRoundedCornersShrinkToFit)
{
    auto star = make(13, {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}, 5);
    // The inner point was given at 90°. Regen keeps its distance of 1 but turns it to -36°, one
    // step before the outer point at 0°, where a corner of the star really lies.
    EXPECT_LT((star->GetPts(2) - polar(1, -36)).length(), 1e-12);

    // 10 by 4 with radius 3: drawn with radius 1, the curves keep 3.
    auto rounded = make(2, {{0, 0, 0}}, 2, 10, 4);
    rounded->Info().radius = 3;
    std::vector<Pt3D> got = outline(*rounded);
    // Four corners of 8 points each make 32, and one more closes the outline.
    ASSERT_EQ(got.size(), 33u);
    // Corner 1 (C0 = (-5, 2)) turns about (-4, 1) with radius 1.
    for (int i = 0; i < 8; i++) EXPECT_NEAR((got[i] - Pt3D(-4, 1, 0)).length(), 1, 1e-12) << i;
    EXPECT_EQ(got[32], got[0]);

    std::vector<EntData*> curves;
    const long before = thelist->Count();
    // The curves alternate: straight sides at even indices, corner arcs at odd ones, four of each.
    ASSERT_EQ(POLY_GetCurveDef(rounded.get(), curves), 8);
    // The kernel's curves stay out of the document.
    EXPECT_EQ(thelist->Count(), before);
    for (size_t i = 0; i < curves.size(); i++) {
        EXPECT_EQ(curves[i]->m_flags.type, i % 2 == 0 ? ENT_LINE : ENT_CIRCLE) << i;
        EXPECT_FALSE(thelist->Contains(curves[i]));
        if (i % 2 == 1) {
            // The arcs keep the requested radius of 3, although the drawn outline above used 1.
            EXPECT_NEAR(static_cast<CircleClass*>(curves[i])->Radius(), 3, 1e-9);
        }
        // The list only hands the curves over; the caller has to delete them. The Contains check
        // comes first because it needs a live pointer.
        delete curves[i];
    }
}

TEST_F(PolyEntityTest, RoundedRectangleBecomesOneClosedWireAndLeavesNoCurves)
{
    auto rounded = make(2, {{0, 0, 0}}, 2, 10, 4);
    rounded->Info().radius = 1;
    // make has already regenerated the polygon without a radius, so it is regenerated once more
    // before the kernel sees it.
    rounded->Regen();
    const long before = thelist->Count();
    BODY* wire = nullptr;
    ASSERT_EQ(GEI_QOZToWire(rounded.get(), &wire), 1);
    ASSERT_NE(wire, nullptr);
    // The wire is built from curves that must not remain in the document, so the count has to
    // match the one taken before.
    EXPECT_EQ(thelist->Count(), before);
    delete wire;
}

TEST_F(PolyEntityTest, RecordsOfEachVersionReadBackAndEndBehindTheirBlock)
{
    for (char kind : kRecordKinds) {
        for (short level : {8, 9, -1}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " level " << level);
            auto p = make(13, {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}, 5);
            PolyInfo& i = p->Info();
            i.innerFree = 1;
            i.frame = 0;
            i.fillPattern = 7;
            i.reversed = 1;
            i.radius = 0.25;
            i.length = -3.5;
            i.width = 2.25;
            i.fillColor = RGB8{1, 2, 3};
            i.color2 = RGB8{4, 5, 6};
            RecordStream s;
            ASSERT_EQ(p->WriteOther(s.get(), kind, level), ENT_IO_DONE);
            // A marker behind the record. Reading 4321 back proves that ReadOther consumed exactly
            // its own block, neither stopping short nor eating into what follows.
            FILEIO_write_short(s.get(), kind, 4321);
            s.rewind();
            PolyClass back;
            ASSERT_EQ(back.ReadOther(s.get(), kind), ENT_IO_DONE);
            EXPECT_EQ(FILEIO_read_short(s.get(), kind), 4321);
            const PolyInfo& b = back.Info();
            // The level 8 record doesn't bring this field back, so it reads as 0 although 1 was
            // set. Levels 9 and -1 keep it.
            EXPECT_EQ(b.innerFree, level == 8 ? 0 : 1);
            EXPECT_EQ(b.frame, 0);
            EXPECT_EQ(b.fillPattern, 7);
            EXPECT_EQ(b.reversed, 1);
            EXPECT_EQ(b.radius, 0.25);
            EXPECT_EQ(b.sides, 5);
            EXPECT_EQ(b.length, -3.5);
            EXPECT_EQ(b.width, 2.25);
            EXPECT_EQ(b.fillColor, (RGB8{1, 2, 3}));
            EXPECT_EQ(b.color2, (RGB8{4, 5, 6}));
        }
    }
}

// The document forms (1 and 2) carry the record's size.
TEST_F(PolyEntityTest, NewerRecordWithExtraFieldsIsReadLikeVersionTwo)
{
    for (char kind : {char(1), char(2)}) {
        SCOPED_TRACE(int(kind));
        RecordStream s;
        // Remembers where the record starts. SetDataSize needs this position once all fields are
        // written, because only then is the size known.
        const long at = FILEIO_GetDataPos(s.get(), kind);
        // Version 3, one above the layout whose fields follow. The order of the writes below is
        // the format itself, so a swapped line would put values into the wrong members.
        FILEIO_write_short(s.get(), kind, 3);
        FILEIO_write_char(s.get(), kind, 1);
        FILEIO_write_char(s.get(), kind, 2);
        FILEIO_write_char(s.get(), kind, 0);
        FILEIO_write_double(s.get(), kind, 1.5);
        FILEIO_write_double(s.get(), kind, 6);
        Pt3D(0, 1, 0).Write(s.get(), kind);
        Pt3D(-1, 0, 0).Write(s.get(), kind);
        for (int c = 0; c < 3; c++) RGB8_Write(RGB8{9, 9, 9}, s.get(), kind);
        FILEIO_write_double(s.get(), kind, 4);
        FILEIO_write_double(s.get(), kind, 5);
        FILEIO_write_int(s.get(), kind, 1);
        FILEIO_write_double(s.get(), kind, 99);  // a field this reader does not know
        FILEIO_write_double(s.get(), kind, 98);
        // Called after the two extra doubles so that the size covers them. The reader can then
        // step over 99 and 98 and land on the marker 4321.
        FILEIO_SetDataSize(s.get(), kind, at);
        FILEIO_write_short(s.get(), kind, 4321);
        s.rewind();
        PolyClass back;
        ASSERT_EQ(back.ReadOther(s.get(), kind), ENT_IO_DONE);
        EXPECT_EQ(FILEIO_read_short(s.get(), kind), 4321);
        EXPECT_EQ(back.Info().sides, 6);
        EXPECT_EQ(back.Info().xAxis, Pt3D(0, 1, 0));
        EXPECT_EQ(back.Info().innerFree, 1);

        RecordStream zero;
        writeUnknownVersion(zero, kind, 0);
        PolyClass none;
        // Version 0 is skipped and not treated as a failure, and the stream still has to stand at
        // the marker behind the record.
        EXPECT_EQ(none.ReadOther(zero.get(), kind), ENT_IO_SKIPPED);
        EXPECT_EQ(FILEIO_read_short(zero.get(), kind), 4321);
    }
}

TEST_F(PolyEntityTest, TriangulationCacheIsNeverCopiedOrRestored)
{
    auto p = make(10, {{0, 0, 0}, {4, 2, 0}});
    ASSERT_EQ(p->UpdateFacetPtr(), 1);
    ASSERT_NE(p->Facets(), nullptr);
    // A rectangle splits into two triangles.
    EXPECT_EQ(p->Facets()->facets.size(), 2u);

    Matrix4 identity;
    std::unique_ptr<EntData> copy(p->Copy(identity));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<PolyClass*>(copy.get())->Facets(), nullptr);

    // The dereference copies the whole block into a local while the triangulation exists, so the
    // saved block is taken from a polygon that has one.
    PolyInfo saved = *reinterpret_cast<PolyInfo*>(SavePolyData(p.get()));
    p->Info().length = 100;
    EXPECT_EQ(RestorePolyData(p.get(), reinterpret_cast<long*>(&saved), sizeof saved), 1);
    EXPECT_EQ(p->Info().length, 4);
    // Length returns to 4, but the triangulation must not come back with the block: it belongs to
    // the shape at the time of saving, and a restored pointer to it could be stale.
    EXPECT_EQ(p->Facets(), nullptr);
    // Missing data and an entity that isn't a polygon are both refused with 0.
    EXPECT_EQ(RestorePolyData(copy.get(), nullptr, sizeof saved), 0);
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_EQ(RestorePolyData(&line, reinterpret_cast<long*>(&saved), sizeof saved), 0);
}

TEST_F(PolyEntityTest, LengthsRoundTripThroughTheCornerPoints)
{
    auto p = make(9, {{0, 0, 0}, {-2, 1, 0}});
    // The corner lies at (-2, 1) from the centre, and each size is twice the offset: 2 * -2 = -4
    // and 2 * 1 = 2. The length keeps its sign, so the side the corner lies on isn't lost.
    EXPECT_DOUBLE_EQ(p->Info().length, -4);
    EXPECT_DOUBLE_EQ(p->Info().width, 2);
    p->SetPts(1, Pt3D(7, 7, 0));
    // Rebuilds the corner from the sizes and overrides the (7, 7) set just before: half of -4 and
    // half of the width 2 lead back to (-2, 1).
    p->SetLength(-4);
    EXPECT_LT((p->GetPts(1) - Pt3D(-2, 1, 0)).length(), 1e-12);
}

TEST_F(PolyEntityTest, LinksCopiesAndExplosion)
{
    // Three lines out of order chain into one loop: Q2, Q1, Q0, Q2.
    const Pt3D q0(0, 0, 0), q1(4, 0, 0), q2(4, 3, 0);
    auto* a = new LineClass(q1, q2);
    auto* b = new LineClass(q1, q0);
    auto* c = new LineClass(q2, q0);
    for (LineClass* l : {a, b, c}) {
        l->Regen();
        thelist->Insert(l);
    }
    qozList list;
    LINK_ListAdd(list, a);
    LINK_ListAdd(list, b);
    LINK_ListAdd(list, c);
    std::vector<Pt3D> chain;
    ASSERT_EQ(POLY_GetPolyPoints(&list, chain, 100, 2), 1);
    // The first curve runs from q1 to q2 but is walked backwards, so the chain can continue from
    // q1 along the second curve to q0 and then along the third, also backwards, to q2.
    expectPoints(chain, {q2, q1, q0, q2}, 1e-12);
    EXPECT_EQ(POLY_GetPolyPoints(&list, chain, 3, 2), 0);  // beyond the buffer: refused
    // The loop needs four points and only three are allowed. The earlier result is cleared as
    // well, so a caller can't mistake it for a new chain.
    EXPECT_TRUE(chain.empty());

    std::unique_ptr<PolyClass> bounded(POLY_FromCurves(&list));
    ASSERT_NE(bounded, nullptr);
    EXPECT_EQ(bounded->Kind(), 6);
    EXPECT_EQ(bounded->GetNumDefPts(), 4);

    Matrix4 identity;
    std::unique_ptr<EntData> copy(bounded->Copy(identity));
    ASSERT_NE(copy, nullptr);
    // The copy isn't linked to the curves, so it can't stay curve-bounded (6). It becomes an
    // arbitrary polygon (5) that keeps the four points.
    EXPECT_EQ(copy->m_flags.subType, 5);
    EXPECT_EQ(copy->Links(), nullptr);
    EXPECT_EQ(copy->GetNumDefPts(), 4);

    qozList pieces;
    bounded->Explode(&pieces);
    // Four points, the last one repeating the first, make three lines. They are not in the
    // document, so the test deletes them itself.
    EXPECT_EQ(pieces.Count(), 3);
    for (long i = 0; i < pieces.Count(); i++) {
        EXPECT_FALSE(thelist->Contains(LINK_ListEntity(&pieces, i)));
        delete LINK_ListEntity(&pieces, i);
    }

    auto rect = make(10, {{0, 0, 0}, {2, 1, 0}});
    qozList lines;
    rect->Explode(&lines);
    EXPECT_EQ(lines.Count(), 4);
    for (long i = 0; i < lines.Count(); i++) delete LINK_ListEntity(&lines, i);
    EXPECT_EQ(rect->RemoveLinks(0, 0), 1);
    // Removing the links turns even a constructed rectangle into an arbitrary polygon. Its two
    // defining corners are replaced by the full outline: four corners and the closing point.
    EXPECT_EQ(rect->Kind(), 5);
    ASSERT_EQ(rect->GetNumDefPts(), 5);
    EXPECT_EQ(rect->GetPts(4), rect->GetPts(0));

    bounded->RemoveLinks(0, 0);
    EXPECT_EQ(bounded->Kind(), 5);
}

TEST_F(PolyEntityTest, ArbitraryPolygonKeepsTheCallersArrayAndClosesItself)
{
    const Pt3D pts[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    std::unique_ptr<PolyClass> p(POLY_CreateArb(pts, 3, 0));
    ASSERT_EQ(p->GetNumDefPts(), 4);
    EXPECT_EQ(p->GetPts(3), pts[0]);
    // The last point is 0.00005 away from the first. That counts as closed, so no fourth point is
    // added.
    const Pt3D closed[3] = {{0, 0, 0}, {1, 1, 0}, {0, 0, 0.00005}};
    std::unique_ptr<PolyClass> q(POLY_CreateArb(closed, 3, 0));
    EXPECT_EQ(q->GetNumDefPts(), 3);
}

TEST_F(PolyEntityTest, ProjectPointNeverAnswersTheOrigin)
{
    // The rectangle lies well away from the origin, so an unset result of (0, 0, 0) can't pass for
    // a valid foot.
    auto p = make(10, {{10, 10, 0}, {12, 11, 0}});
    Pt3D foot, tangent;
    double t = -1;
    ASSERT_EQ(p->ProjectPoint(Pt3D(11, 9, 0), &foot, &tangent, &t), 1);
    EXPECT_LT((foot - Pt3D(11, 10, 0)).length(), 1e-12);
    // The foot (11, 10) is halfway along the side from (10, 10) to (12, 10). Starting t at -1
    // shows that the call really wrote it.
    EXPECT_NEAR(t, 0.5, 1e-12);
    // Outside the reach of every segment (beyond a corner): the corner.
    ASSERT_EQ(p->ProjectPoint(Pt3D(9, 9, 0), &foot, &tangent, &t), 1);
    EXPECT_LT((foot - Pt3D(10, 10, 0)).length(), 1e-12);
}

// A filled outline of 5,000 points is framed through all of them and filled
// over its whole inside: an outline cut short would leave a slice of the
// disc unfilled beside the chord that closes it.
TEST_F(PolyEntityTest, LongOutlinesAreFramedAndFilledWhole)
{
    static long framed = 0;
    framed = 0;
    ENT_Hooks().drawLine = [](long n, Pt3D*, kxLineFont*, short) { framed = n; };
    // Four pixels a unit about the port's centre, y up.
    ENT_Hooks().modToWin = [](const Pt3D& p, short* h, short* v) {
        *h = static_cast<short>(std::lround(50 + 4 * p.x));
        *v = static_cast<short>(std::lround(50 - 4 * p.y));
    };
    const std::unique_ptr<host::Port> port = host::Port::create(100, 100);
    // The fill draws into the current port, so the port is set before Draw and taken away again
    // before its owner goes out of scope.
    DRAW_SetCurrentPort(port.get());
    G2D_initpatterns();
    std::vector<Pt3D> pts;
    // The last point stops one step short of 360°, leaving the ring open. POLY_CreateArb closes
    // it, which is why 5001 points are framed.
    for (int i = 0; i < 5000; i++) pts.push_back(polar(10, 360.0 * i / 5000));
    std::unique_ptr<PolyClass> p(POLY_CreateArb(pts.data(), static_cast<long>(pts.size()), 0));
    p->Info().frame = 1;
    p->Info().fillPattern = 1; // solid
    p->Draw(1);
    DRAW_SetCurrentPort(nullptr);
    EXPECT_EQ(framed, 5001);
    // The disc has a radius of 40 pixels: each pixel clearly inside is
    // filled, each one clearly outside is not.
    int holes = 0, spilled = 0;
    for (int y = 0; y < 100; y++)
        for (int x = 0; x < 100; x++) {
            // Measures from the middle of each pixel to the centre of the disc. The band between
            // 38 and 42 is left out, since rounding at the rim of 40 may colour a pixel either
            // way.
            const double r = std::hypot(x + 0.5 - 50, y + 0.5 - 50);
            const bool inked = port->pixel(x, y) != 0xFFFFFF;
            holes += r < 38 && !inked;
            spilled += r > 42 && inked;
        }
    EXPECT_EQ(holes, 0) << "pixels of the inside left unfilled";
    EXPECT_EQ(spilled, 0);
}

TEST_F(PolyEntityTest, LinkedPolylineMakerAndUndoOfTheBlock)
{
    ASSERT_NE(KERNEL_EntityMakers().newLinkedPolyline, nullptr);
    // The maker doesn't insert the polygon into the document, so the caller owns it. Sub-kind 6 is
    // the same one POLY_FromCurves gives.
    std::unique_ptr<EntData> made(KERNEL_EntityMakers().newLinkedPolyline());
    EXPECT_EQ(made->m_flags.type, ENT_POLYGON);
    EXPECT_EQ(made->m_flags.subType, 6);
    EXPECT_FALSE(thelist->Contains(made.get()));

    auto p = make(7, {{0, 0, 0}, {1, 0, 0}}, 6);
    p->ChangeDirection();
    // The x and y axes set by make give a normal of +z; changing the direction flips it to -z.
    EXPECT_EQ(p->Normal(), Pt3D(0, 0, -1));
    EXPECT_EQ(p->SetAxis(nullptr), 0);
}

// Many curves in scattered order, some reversed, chain into the loop they
// make: each step finds the curve that touches the chain, wherever it lies.
TEST_F(PolyEntityTest, ScatteredCurvesChainIntoTheirLoop)
{
    for (long k : {7L, 300L}) {
        SCOPED_TRACE(k);
        // These pointers own the lines, and none is inserted in the document. The list is declared
        // after them and so is destroyed first.
        std::vector<std::unique_ptr<LineClass>> lines;
        qozList list;
        for (long i = 0; i < k; i++) {
            // For 300 the order jumps: 0, 113, 226, 39 and so on. For 7 it stays 0 to 6, because
            // 113 leaves a remainder of 1, so there only the reversed lines test the chaining.
            const long j = (i * 113) % k;  // a permutation: 113 is prime to both counts
            Pt3D a = polar(50, 360.0 * j / k), b = polar(50, 360.0 * (j + 1) / k);
            // Every third line runs the other way, so the chain has to match either end of a
            // curve.
            if (i % 3 == 0) std::swap(a, b);
            lines.emplace_back(new LineClass(a, b));
            LINK_ListAdd(list, lines.back().get());
        }
        std::vector<Pt3D> chain;
        ASSERT_EQ(POLY_GetPolyPoints(&list, chain, 1000, 2), 1);
        ASSERT_EQ(chain.size(), static_cast<size_t>(k + 1));
        EXPECT_LT((chain.front() - chain.back()).length(), 1e-9);
        const double side = (polar(50, 0) - polar(50, 360.0 / k)).length();
        // Each step of the chain must be exactly one side of the regular polygon long. A skipped
        // curve or a jump across the ring would give a longer step, and a curve used twice in a
        // row a zero or misplaced one.
        for (size_t i = 0; i + 1 < chain.size(); i++) EXPECT_NEAR((chain[i + 1] - chain[i]).length(), side, 1e-9) << i;
    }
}
