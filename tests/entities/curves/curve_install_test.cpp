// Every curve kind installed at once, as the program does at start-up: a
// document holding one of each kind is written and read back as the real
// classes, each kind survives the trip through a kernel edge, and a group of
// lines becomes one wire through the installed chain sorter.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/assertion.h"
#include "base/qoz_list.h"
#include "curve_kind_fixture.h"
#include "curve_test_support.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/core/select_records.h"
#include "entities/curves/circle.h"
#include "entities/curves/conic.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/kernel_curve.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "input/entity_pick_tests.h"
#include "kernel/kernel.h"

namespace {

class CurveInstallTest : public CurveKindTest {
  protected:
    void SetUp() override
    {
        CurveKindTest::SetUp();
        CURVE_InstallHooks();
        ENTSEL_InstallPickTests();
        for (EntType t : {ENT_LINE, ENT_POINT, ENT_CIRCLE, ENT_ELLIPSE, ENT_CONIC, ENT_KERNEL_CURVE})
            registered(t);
    }
};

const std::vector<Pt3D> kControl = {{0, 0, 0}, {1, 2, 0}, {3, -1, 1}, {4, 2, 0}, {6, 0, 0}};

struct Kind {
    const char* name;
    std::function<EntData*()> make;
    // Whether the entity is of the real class of its kind.
    std::function<bool(EntData*)> isReal;
};

template <class T> bool is(EntData* e)
{
    return dynamic_cast<T*>(e) != nullptr;
}

EntData* line()
{
    return new LineClass(Pt3D(1, 2, 3), Pt3D(4, -1, 2));
}

EntData* fullEllipse()
{
    return new EllipseClass(Pt3D(2, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 3, 0.5, 0, 360, 2);
}

EntData* ellipticalArc()
{
    return new EllipseClass(Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 0, 1), 4, 0.375, 20, 160, 2);
}

EntData* constructionLine()
{
    auto* l = new LineClass(Pt3D(-1, -1, 0), Pt3D(3, 2, 0));
    l->m_flags.SetSubType(LINE_SUBKIND_CONSTRUCTION);
    l->Regen();
    return l;
}

EntData* controlPointCurve()
{
    auto* c = new ACurveClass();
    c->m_flags.SetSubType(20);
    c->AssignPts(kControl.data(), static_cast<long>(kControl.size()));
    UpdateNurbData(c, kControl.data());
    c->Regen();
    return c;
}

EntData* arc()
{
    Pt3D pts[2] = {{1, 1, 0}, {3, 1, 0}};
    return CIRCLE_Create2PtAngle(pts, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 130, 2);
}

EntData* conic()
{
    const Pt3D pts[3] = {{0, 0, 0}, {4, 0, 0}, {2, 3, 0}};
    return CONIC_Create3Pt(pts, 0.7);
}

const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> all = {
        {"line", line, is<LineClass>},
        {"construction line", constructionLine, is<LineClass>},
        {"point",
         [] {
             Pt3D p(7, 8, 9);
             return new PointClass(&p);
         },
         is<PointClass>},
        {"circle", [] { return new CircleClass(Pt3D(0, 1, 0), 2.0); }, is<CircleClass>},
        {"arc", arc, is<CircleClass>},
        {"ellipse", fullEllipse, is<EllipseClass>},
        {"elliptical arc", ellipticalArc, is<EllipseClass>},
        {"conic", conic, is<ConicClass>},
        {"kernel curve", controlPointCurve, is<ACurveClass>},
    };
    return all;
}

// The curve's points at 17 fractions of its kernel edge; none for a point.
std::vector<Pt3D> edgePoints(EntData* e)
{
    std::vector<Pt3D> pts;
    if (e->m_flags.type == ENT_POINT) return pts;
    for (int i = 0; i <= 16; ++i) {
        Pt3D p;
        EXPECT_TRUE(GEI_CurveEvalPoint(e, i / 16.0, &p, nullptr)) << i;
        pts.push_back(p);
    }
    return pts;
}

void expectSamePoints(const std::vector<Pt3D>& a, const std::vector<Pt3D>& b, double tolerance,
                      const char* what)
{
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_LT((a[i] - b[i]).length(), tolerance) << what << " " << i;
}

TEST_F(CurveInstallTest, ADocumentOfEveryKindReadsBackAsTheRealClasses)
{
    // The document's two forms: text (1) and binary (2).
    for (char kind : {char(1), char(2)}) {
        SCOPED_TRACE(testing::Message() << "file kind " << int(kind));
        EntListClass written;
        for (const Kind& k : kinds()) {
            EntData* e = k.make();
            ASSERT_NE(e, nullptr) << k.name;
            ASSERT_TRUE(k.isReal(e)) << k.name;
            written.Insert(e);
        }
        EntListClass read;
        ASSERT_TRUE(writeAndReadBack(written, kind, -1, read));
        EntListElement* r = read.GetFirst();
        for (const Kind& k : kinds()) {
            SCOPED_TRACE(k.name);
            EntListElement* w = written.GetFirst();
            for (size_t i = 0; &kinds()[i] != &k; ++i)
                w = w->Next();
            ASSERT_NE(r, nullptr) << "as many entities read as written";
            EntData* back = r->Data();
            EXPECT_TRUE(k.isReal(back)) << "read back as the real class, not a generic entity";
            EXPECT_EQ(back->m_flags.type, w->Data()->m_flags.type);
            EXPECT_EQ(back->m_flags.subType, w->Data()->m_flags.subType);
            expectSamePoints(pointsOf(*back), pointsOf(*w->Data()), 1e-12, "defining points");
            expectSamePoints(edgePoints(back), edgePoints(w->Data()), 1e-9, "edge points");
            r = r->Next();
        }
        EXPECT_EQ(r, nullptr);
        read.FreeList(1);
        written.FreeList(1);
    }
}

// Every kind records undo through the one table: the one-flag action
// applies the change it records (kind 1 deletes and deselects, kind 2 makes
// the entity derived), and an action outside 1 to 15 fails the assertion
// and records nothing.
TEST_F(CurveInstallTest, EveryKindRecordsUndoThroughTheOneTable)
{
    static int failures;
    QOZ_SetAssertionHandler([](const char*, unsigned, const char*) { ++failures; });
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<EntData> e(k.make());
        e->SetId(5);
        e->m_flags.selected = 1;
        UndoRecorder undo;
        e->Undo(5, 1);
        EXPECT_EQ(e->m_flags.deleted, 2);
        EXPECT_EQ(e->m_flags.selected, 0);
        e->Undo(5, 2);
        EXPECT_EQ(e->m_flags.ownerKind, 1);
        EXPECT_EQ(undo.calls, (std::vector<std::string>{"flag:5:1", "flag:5:2"}));
        undo.calls.clear();
        failures = 0;
        e->Undo(0, 0);
        e->Undo(16, 0);
        EXPECT_EQ(failures, 2);
        EXPECT_TRUE(undo.calls.empty());
    }
    QOZ_SetAssertionHandler(nullptr);
}

// A negative file level is the newest format: the records carry their
// newest versions, as at the highest numbered level.
TEST_F(CurveInstallTest, TheNewestLevelWritesTheNewestRecordVersions)
{
    const struct {
        const char* name;
        std::function<EntData*()> make;
        short newest, version;
    } cases[] = {
        {"ellipse", [] { return new EllipseClass(Pt3D(), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 3, 0.5, 0, 360, 2); },
         10, 2},
        {"kernel curve", controlPointCurve, 6, 3},
    };
    for (const auto& c : cases) {
        for (short level : {short(-1), c.newest}) {
            SCOPED_TRACE(testing::Message() << c.name << " level " << level);
            std::unique_ptr<EntData> e(c.make());
            RecordStream s;
            ASSERT_EQ(e->WriteOther(s.get(), 2, level), ENT_IO_DONE);
            s.rewind();
            EXPECT_GE(FILEIO_GetDataSize(s.get(), 2), 0);
            EXPECT_EQ(FILEIO_read_short(s.get(), 2), c.version);
        }
    }
}

// Curve -> kernel edge -> curve on the real classes: each comes back as the
// kind the bridge makes of its edge, and that curve's edge runs over the
// same points.
TEST_F(CurveInstallTest, EveryKindSurvivesTheRoundTripThroughKernelEdges)
{
    const struct {
        const char* name;
        std::function<EntData*()> make;
        std::function<bool(EntData*)> isBack;
    } cases[] = {
        {"line", line, is<LineClass>},
        {"arc", arc, is<CircleClass>},
        {"tilted arc",
         [] {
             Pt3D pts[2] = {{1, 2, 3}, {2.5, 2, 3}};
             return static_cast<EntData*>(
                 CIRCLE_Create2PtAngle(pts, Pt3D(0.2, -0.3, 0.9), Pt3D(1, 0, 0), 240, 2));
         },
         is<CircleClass>},
        {"full circle", [] { return new CircleClass(Pt3D(0, 0, 5), 2.0); }, is<CircleClass>},
        {"ellipse", fullEllipse, is<EllipseClass>},
        {"elliptical arc", ellipticalArc, is<EllipseClass>},
        // The bridge has no conic of its own: a conic's edge comes back as
        // a kernel curve.
        {"conic", conic, is<ACurveClass>},
        {"kernel curve", controlPointCurve, is<ACurveClass>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<EntData> curve(c.make());
        ASSERT_NE(curve, nullptr);
        expectEdgeRoundTrip(curve.get(), c.isBack);
    }
}

// Circles and lines meet where the kernel says they do, answered directly.
TEST_F(CurveInstallTest, CirclesAndLinesMeetWhereTheKernelSays)
{
    const struct {
        const char* name;
        std::function<EntData*()> a, b;
        long count;
    } cases[] = {
        {"line across a circle", [] { return new CircleClass(Pt3D(), 2.0); },
         [] { return new LineClass(Pt3D(-5, 1, 0), Pt3D(5, 1, 0)); }, 2},
        {"segment ending inside", [] { return new LineClass(Pt3D(0, 0.5, 0), Pt3D(5, 0.5, 0)); },
         [] { return new CircleClass(Pt3D(), 2.0); }, 1},
        {"segment missing", [] { return new CircleClass(Pt3D(), 2.0); },
         [] { return new LineClass(Pt3D(3, -5, 0), Pt3D(3, 5, 0)); }, 0},
        {"line across an arc", arc, [] { return new LineClass(Pt3D(0, 1.5, 0), Pt3D(5, 1.5, 0)); }, 1},
        {"two circles", [] { return new CircleClass(Pt3D(), 2.0); },
         [] { return new CircleClass(Pt3D(3, 1, 0), 2.5); }, 2},
        {"circle and arc", [] { return new CircleClass(Pt3D(1, 3, 0), 2.0); }, arc, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<EntData> a(c.a()), b(c.b());
        Pt3D direct[CURVE_MAX_INTERSECTIONS], kernel[CURVE_MAX_INTERSECTIONS];
        long n = -1, k = 0;
        CURVE_IntersectObjects(a.get(), b.get(), 0, direct, &n);
        Pt3D view(0, 0, 1);
        GEI_CurveCurveIntersect(a.get(), b.get(), &view, kernel, &k);
        ASSERT_EQ(n, c.count);
        ASSERT_EQ(k, n);
        for (long i = 0; i < n; ++i) {
            double nearest = 1e9;
            for (long j = 0; j < k; ++j)
                nearest = std::min(nearest, (direct[i] - kernel[j]).length());
            EXPECT_LT(nearest, 1e-7) << i;
        }
    }
}

// A line is picked through the installed shared pick test of its segments:
// hit at the middle of the piece inside the pick box, missed beside it. The
// view's choice of what to pick belongs to picking in views and is answered
// here as the request asks.
TEST_F(CurveInstallTest, ALineIsPickedThroughTheInstalledSegmentTest)
{
    ViewClass view;
    view.SetWinLimits(0, 0, 1000, 1000);
    ViewClass* const savedView = curview;
    curview = &view;
    ENT_Hooks().pickSegments = [](const SelectStruct& s) { return s.pickSegments != 0; };
    ENT_Hooks().pickDefPoints = [](const SelectStruct& s) { return s.pickPoints != 0; };
    LineClass line(Pt3D(0, 0, 0), Pt3D(30, 30, 0));
    SelectStruct request;
    long ids[8] = {};
    SelectInfoStruct info;
    info.partIds = ids;
    info.partCapacity = 8;
    double hit[4] = {10, 10, 20, 20}, miss[4] = {20, 0, 30, 10};
    EXPECT_EQ(line.EntSelect(request, hit, &info), 1);
    EXPECT_EQ(info.ent, &line);
    EXPECT_LT((info.points[0] - Pt3D(15, 15, 0)).length(), 1e-9);
    info.partCount = 0;
    EXPECT_EQ(line.EntSelect(request, miss, &info), 0);
    curview = savedView;
}

// A group of real lines, given out of order and reversed, becomes one wire:
// the installed chain sorter puts them end to end.
TEST_F(CurveInstallTest, AGroupOfLinesBecomesOneWire)
{
    EntListClass list;
    std::vector<LineClass*> lines = {new LineClass(Pt3D(1, 1, 0), Pt3D(1, 0, 0)),
                                     new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)),
                                     new LineClass(Pt3D(1, 1, 0), Pt3D(0, 1, 0))};
    qozList members;
    for (LineClass* l : lines) {
        list.Insert(l);
        LINK_ListAdd(members, l);
    }
    GroupClass* group = GROUP_CreateFromList(members);
    ASSERT_NE(group, nullptr);
    list.Insert(group);
    ASSERT_NE(ENT_Hooks().sortCurves, nullptr);
    BODY* wire = nullptr;
    ASSERT_EQ(GEI_QOZToWire(group, &wire), 1);
    std::unique_ptr<BODY> owned(wire);
    EXPECT_EQ(KERNEL_Shape(wire).ShapeType(), TopAbs_WIRE);
    EXPECT_EQ(wire->data().edges.Extent(), 3);
    // One open chain: the four corners, each once.
    EXPECT_EQ(wire->data().vertices.Extent(), 4);
    list.FreeList(1);
}

} // namespace
