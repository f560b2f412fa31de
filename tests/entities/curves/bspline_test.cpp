// The B-spline entity without its kernel curve: layout of the points by
// kind, the BSpline record in both forms and at every file level (old
// versions and damaged counts included), point editing, reversal, moving
// selected points, copies, undo and redo through the document's undo list,
// slopes and the display resolution.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "base/qoz_list.h"
#include "spline_fixture.h"

namespace {

// Has the set-up of SplinesTest unchanged; the empty class only gives the tests their suite name.
class SplinesBSplineTest : public SplinesTest {};

// All four points lie in the XY plane, so slope angles can be given as plain degrees and moves
// along z stand out.
const std::vector<Pt3D> kThrough = {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {6, 2, 0}};

// A through-point B-spline of the points (the two slope points follow).
std::unique_ptr<BSplClass> through(const std::vector<Pt3D>& pts = kThrough)
{
    // For the default four points the entity holds six, with the slope points at 4 and 5.
    // m_slopeStart is not set here; tests that need it before a regeneration set it themselves.
    return std::make_unique<BSplClass>(pts.data(), static_cast<long>(pts.size()), BSPL_THROUGH);
}

// A Bezier spline of the points with the given handles.
std::unique_ptr<BSplClass> bezier(const std::vector<Pt3D>& pts, const std::vector<Pt3D>& handles)
{
    // The handles follow all the points, so handle i is at pts.size() + i. Give one handle for
    // each point, or the two halves no longer match.
    std::vector<Pt3D> all = pts;
    all.insert(all.end(), handles.begin(), handles.end());
    auto s = std::make_unique<BSplClass>();
    s->m_flags.SetSubType(BSPL_BEZIER);
    s->AssignPts(all.data(), static_cast<long>(all.size()));
    // The first handle's index, set by hand because the points come in through AssignPts and not
    // through the constructor.
    s->m_slopeStart = static_cast<int16_t>(pts.size());
    return s;
}

std::unique_ptr<BSplClass> vectorSpline(const std::vector<Pt3D>& pts)
{
    // This kind has no slope points, so the entity holds just the points given.
    return std::make_unique<BSplClass>(pts.data(), static_cast<long>(pts.size()), BSPL_VECTOR);
}

// Every field the record and undo carry, set to values none has by default.
void setAllFields(BSplClass& s)
{
    // Meant for the through-point kind with its two slope points at the end: with six points
    // m_slopeStart becomes 4. A value outside the points would be read back from a record as 0 and
    // spoil the comparison.
    s.m_s1 = 11, s.m_s2 = -12, s.m_s3 = 13, s.m_s4 = BSPL_OWN_NURBS;
    s.m_slopeStart = static_cast<int16_t>(s.GetNumDefPts() - 2);
    // 0.5, 1.75, 3 and so on up to 8 are exact in binary, so they can be compared for equality
    // after a trip through a file.
    for (int i = 0; i < 7; i++) s.m_r[i] = 0.5 + i * 1.25;
    s.m_reverseNormals = 1;
    // The failure mark stays clear, and expectSameFields does not compare it.
    s.m_displayMethod = 0;
    s.m_slopeStatus = {1, 1};
    s.m_degree = 2;
    s.m_knots = {0, 0, 0, 0.25, 0.5, 1, 1, 1};
    // One weight for each of the six points; the reader refuses a record with any other number
    // except none.
    s.m_weights = {1, 2, 3, 4, 5, 6};
}

// Pass false for nurbs when the record is of a form without the degree, knots and weights. Points
// are not compared here, so callers check them separately with pointsOf.
void expectSameFields(const BSplClass& a, const BSplClass& b, bool nurbs = true)
{
    EXPECT_EQ(a.m_s1, b.m_s1);
    EXPECT_EQ(a.m_s2, b.m_s2);
    EXPECT_EQ(a.m_s3, b.m_s3);
    EXPECT_EQ(a.m_s4, b.m_s4);
    EXPECT_EQ(a.m_slopeStart, b.m_slopeStart);
    for (int i = 0; i < 7; i++) EXPECT_EQ(a.m_r[i], b.m_r[i]) << "R" << i + 1;
    EXPECT_EQ(a.m_reverseNormals, b.m_reverseNormals);
    // The statuses are compared end by end through the accessor, so two lists of different length
    // still agree if both ends do.
    EXPECT_EQ(a.SlopeStatus(0), b.SlopeStatus(0));
    EXPECT_EQ(a.SlopeStatus(1), b.SlopeStatus(1));
    if (nurbs) {
        EXPECT_EQ(a.m_degree, b.m_degree);
        EXPECT_EQ(a.m_knots, b.m_knots);
        EXPECT_EQ(a.m_weights, b.m_weights);
    }
}

TEST_F(SplinesBSplineTest, ConstructionLaysOutThePointsByKind)
{
    // held is larger than given by the two slope points for each kind but the vector spline, which
    // keeps exactly what it gets: 4 becomes 6, 5 stays 5.
    struct Case {
        unsigned char kind;
        long given, held;
    } cases[] = {
        {BSPL_THROUGH, 4, 6},
        {BSPL_BEZIER_POLYGON, 7, 9},
        {BSPL_VECTOR, 5, 5},
        {BSPL_BEZIER, 3, 5},
    };
    // Seven points are enough for the largest case; each case takes as many as it needs from the
    // front.
    const Pt3D pts[7] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}, {4, 1, 0}, {5, 0, 0}, {6, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        BSplClass s(pts, c.given, c.kind);
        EXPECT_EQ(s.m_flags.type, ENT_BSPLINE);
        EXPECT_EQ(s.SubKind(), c.kind);
        ASSERT_EQ(s.GetNumDefPts(), c.held);
        // The given points keep their indices, so whatever the constructor adds comes after them.
        for (long i = 0; i < c.given; i++) EXPECT_TRUE(samePt(s.GetPts(i), pts[i]));
        EXPECT_EQ(s.Tolerance(), 0.0005);
        EXPECT_EQ(s.m_degree, 3);
        EXPECT_EQ(s.m_s4, 0);
        EXPECT_TRUE(s.m_knots.empty() && s.m_weights.empty() && s.m_slopeStatus.empty());
    }
    // From lists: a vector spline with its own NURBS data; no weight list
    // gives no weights.
    qozList points(sizeof(Pt3D), 4), knots(sizeof(double), 8);
    for (int i = 0; i < 4; i++) points.Add(&pts[i]);
    // Four points of degree 3 need 4 + 3 + 1 = 8 knots; four zeros and four ones make a single
    // clamped span.
    for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0}) knots.Add(&k);
    // The arguments are degree, points, weights, knots, so the null in third place stands for the
    // weights.
    BSplClass own(3, &points, nullptr, &knots);
    EXPECT_EQ(own.SubKind(), BSPL_VECTOR);
    EXPECT_EQ(own.m_s4, BSPL_OWN_NURBS);
    EXPECT_EQ(own.GetNumDefPts(), 4);
    EXPECT_EQ(own.m_knots.size(), 8u);
    EXPECT_TRUE(own.m_weights.empty());
}

// ---------------------------------------------------------------------------
// The record

TEST_F(SplinesBSplineTest, RecordRoundTripsInBothFormsAtEachLevel)
{
    // Levels 0 and 1 must give version 3, which has no NURBS section; level 2 and up and the level
    // -1 give version 4 with it.
    struct Case {
        short level, version;
        bool nurbs;
    } cases[] = {
        {0, 3, false},
        {1, 3, false},
        {2, 4, true},
        {12, 4, true},
        {-1, 4, true},
    };
    for (char kind : kRecordKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " level " << c.level);
            auto s = through();
            setAllFields(*s);
            RecordStream st;
            EXPECT_EQ(s->WriteOther(st.get(), kind, c.level), ENT_IO_DONE);
            // A marker behind the record. If the reader took too little or too much, the next
            // short read would not be 4321.
            FILEIO_write_short(st.get(), kind, 4321);
            st.rewind();
            // The size stands before the version, so it has to be read first to reach the version
            // number.
            EXPECT_GE(FILEIO_GetDataSize(st.get(), kind), 0);
            EXPECT_EQ(FILEIO_read_short(st.get(), kind), c.version);
            // Back to the start, because ReadOther reads the size and version itself.
            st.rewind();
            // The record does not carry the points, so the receiving entity must already have
            // them: the counts and the first slope index in the record are checked against its
            // points.
            auto back = through();
            ASSERT_EQ(back->ReadOther(st.get(), kind), ENT_IO_DONE);
            EXPECT_EQ(FILEIO_read_short(st.get(), kind), 4321) << "the reader stays in step";
            expectSameFields(*s, *back, c.nurbs);
            if (!c.nurbs) {
                // The source had degree 2, so a 3 here is the receiver's own default, left alone
                // because the record had nothing to put in its place.
                EXPECT_EQ(back->m_degree, 3);
                EXPECT_TRUE(back->m_knots.empty());
            }
        }
    }
}

TEST_F(SplinesBSplineTest, DocumentReaderMakesTheKindBack)
{
    for (char kind : kRecordKinds) {
        SCOPED_TRACE(int(kind));
        EntListClass list, read;
        // Made with new because the list takes it over; FreeList(1) at the end of the pass deletes
        // it together with v.
        auto* s = new BSplClass(kThrough.data(), 4, BSPL_THROUGH);
        setAllFields(*s);
        list.Insert(s);
        // Degree 2 over three points with 3 + 2 + 1 = 6 knots. A second entity after the first
        // also shows that the reader stops at the right place between two records.
        auto* v = new BSplClass(2, std::vector<Pt3D>{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {}, {0, 0, 0, 1, 1, 1});
        list.Insert(v);
        ASSERT_TRUE(writeAndReadBack(list, kind, -1, read));
        ASSERT_EQ(read.Count(), 2);
        // The order of the list is kept, so the first entity read must be the through-point spline
        // and the second the vector spline.
        auto* a = dynamic_cast<BSplClass*>(read.GetFirst()->Data());
        auto* b = dynamic_cast<BSplClass*>(read.GetFirst()->Next()->Data());
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        expectSameFields(*s, *a);
        // The points travel with the entity's general data, so they are compared apart from the
        // fields of the record.
        EXPECT_EQ(pointsOf(*a), pointsOf(*s));
        EXPECT_EQ(b->SubKind(), BSPL_VECTOR);
        EXPECT_EQ(b->m_degree, 2);
        EXPECT_EQ(b->m_knots, v->m_knots);
        EXPECT_TRUE(b->m_slopeStatus.empty()) << "a vector spline keeps no slope status";
        list.FreeList(1);
        read.FreeList(1);
    }
}

// A record of an older version, written field by field as it was.
void writeOldRecord(RecordStream& st, char kind, short version, long statusBytes, double tolerance,
                    short slopeStart = 0)
{
    // The start position is remembered because the size can be filled in only after the whole
    // record has been written.
    const long at = FILEIO_GetDataPos(st.get(), kind);
    FILEIO_write_short(st.get(), kind, version);
    FILEIO_write_start(st.get(), kind, "BSpline");
    FILEIO_write_record(st.get(), kind, "S1..S4,SlopeStart", [&] {
        // S1 to S4 are 1, 2, 3, 0; the nonzero ones differ, so a reader that mixed up the order
        // would be noticed.
        for (short v : {short(1), short(2), short(3), short(0), slopeStart}) FILEIO_write_short(st.get(), kind, v);
    });
    FILEIO_write_record(st.get(), kind, "R1..R7", [&] {
        for (int i = 0; i < 6; i++) FILEIO_write_double(st.get(), kind, 0);
        // The tolerance is the last of the seven reals, the other six are zero.
        FILEIO_write_double(st.get(), kind, tolerance);
    });
    FILEIO_write_record(st.get(), kind, "ReverseNormals, DisplayMethod, Surfaces Ptr", [&] {
        FILEIO_write_char(st.get(), kind, 0);
        FILEIO_write_char(st.get(), kind, 0);
    });
    FILEIO_write_record(st.get(), kind, "Slope Status", [&] {
        // The number of status bytes depends on the version, so the caller gives it: one for each
        // through point in version 1, two from version 2 on.
        for (long i = 0; i < statusBytes; i++) FILEIO_write_char(st.get(), kind, 1);
    });
    FILEIO_write_end(st.get(), kind);
    // Must come after the end of the record and before the marker, so that the size covers the
    // record alone.
    FILEIO_SetDataSize(st.get(), kind, at);
    FILEIO_write_short(st.get(), kind, 4321);
    st.rewind();
}

TEST_F(SplinesBSplineTest, OlderVersionsAreBroughtUpToDate)
{
    for (char kind : kRecordKinds) {
        SCOPED_TRACE(int(kind));
        // Version 1: one status byte per through point, with the point
        // count of the header; it comes back with both slopes automatic and
        // its two slope points after the through points.
        {
            // Six points as version 1 held them: three through points and three more. Reading
            // keeps the first three, drops the rest and adds two slope points, so 3 + 2 = 5 remain
            // and the first slope is at 3.
            const std::vector<Pt3D> old = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
            RecordStream st;
            writeOldRecord(st, kind, 1, 3, 0.02);
            BSplClass s;
            // The points have to be in place before ReadOther, since the conversion works on them.
            s.AssignPts(old.data(), 6);
            ASSERT_EQ(s.ReadOther(st.get(), kind), ENT_IO_DONE);
            EXPECT_EQ(FILEIO_read_short(st.get(), kind), 4321);
            ASSERT_EQ(s.GetNumDefPts(), 5);
            EXPECT_EQ(s.m_slopeStart, 3);
            EXPECT_EQ(s.SlopeStatus(0), 0);
            EXPECT_EQ(s.SlopeStatus(1), 0);
            // The stored 0.02 is replaced by 0.001 for this version, as it is for version 2 below.
            EXPECT_EQ(s.Tolerance(), 0.001);
            EXPECT_EQ(s.m_s2, 2);
        }
        // Version 2: two status bytes, the old fit tolerance.
        {
            RecordStream st;
            writeOldRecord(st, kind, 2, 2, 0.02);
            auto s = through();
            ASSERT_EQ(s->ReadOther(st.get(), kind), ENT_IO_DONE);
            EXPECT_EQ(FILEIO_read_short(st.get(), kind), 4321);
            EXPECT_EQ(s->GetNumDefPts(), 6);
            // Unlike version 1, the status bytes of version 2 already belong to the two ends and
            // are kept.
            EXPECT_EQ(s->SlopeStatus(0), 1);
            EXPECT_EQ(s->Tolerance(), 0.001);
        }
        // A first slope index outside the points is taken as unknown.
        for (short slopeStart : {short(-3), short(7), short(4)}) {
            RecordStream st;
            writeOldRecord(st, kind, 3, 2, 0.02, slopeStart);
            auto s = through();
            ASSERT_EQ(s->ReadOther(st.get(), kind), ENT_IO_DONE);
            // The entity has six points, indices 0 to 5: -3 and 7 fall outside and become 0, while
            // 4 is a real slope index and stays.
            EXPECT_EQ(s->m_slopeStart, slopeStart == 4 ? 4 : 0) << slopeStart;
        }
        // An unknown version is passed over whole (the document forms
        // carry the record's size).
        if (kind == 1 || kind == 2) {
            RecordStream st;
            writeUnknownVersion(st, kind, 5);
            auto s = through();
            // Passing over an unknown version needs the record's size; the marker read next shows
            // that the stream stands right behind the record.
            EXPECT_EQ(s->ReadOther(st.get(), kind), ENT_IO_SKIPPED);
            EXPECT_EQ(FILEIO_read_short(st.get(), kind), 4321);
        }
    }
    // The stream kind that holds no class data reads nothing.
    BSplClass s;
    // The stream is null here, so the kind must be looked at before the stream is used.
    EXPECT_EQ(s.ReadOther(nullptr, 4), ENT_IO_SKIPPED);
}

// A version 4 record whose NURBS section holds the given counts (and as
// many values as fit the counts, up to eight).
void writeCounts(RecordStream& st, char kind, long knotCount, long weightCount)
{
    // Kept so that the size can be written back once the record is complete.
    const long at = FILEIO_GetDataPos(st.get(), kind);
    FILEIO_write_short(st.get(), kind, 4);
    FILEIO_write_start(st.get(), kind, "BSpline");
    FILEIO_write_record(st.get(), kind, "S1..S4,SlopeStart", [&] {
        // The first slope index is 0, which suits a vector spline without slope points.
        for (short v : {0, 0, 0, 10, 0}) FILEIO_write_short(st.get(), kind, v);
    });
    FILEIO_write_record(st.get(), kind, "R1..R7", [&] {
        for (int i = 0; i < 7; i++) FILEIO_write_double(st.get(), kind, 0);
    });
    FILEIO_write_record(st.get(), kind, "ReverseNormals, DisplayMethod, Surfaces Ptr", [&] {
        FILEIO_write_char(st.get(), kind, 0);
        FILEIO_write_char(st.get(), kind, 0);
    });
    FILEIO_write_record(st.get(), kind, "Slope Status", [&] {
        FILEIO_write_char(st.get(), kind, 0);
        FILEIO_write_char(st.get(), kind, 0);
    });
    FILEIO_write_record(st.get(), kind, "More nurb data...", [&] {
        FILEIO_write_short(st.get(), kind, 3);
        // Each count stands before its values, so a reader meets the number before it can know
        // whether the values are really there.
        FILEIO_write_long(st.get(), kind, knotCount);
        // The loop is bounded by eight: a count of a billion still writes only eight values, and a
        // negative count writes none. The first four are 0 and the rest 1, which makes a clamped
        // cubic for four points.
        for (long i = 0; i < std::min(knotCount, 8L); i++) FILEIO_write_double(st.get(), kind, i < 4 ? 0.0 : 1.0);
        FILEIO_write_long(st.get(), kind, weightCount);
        for (long i = 0; i < std::min(weightCount, 8L); i++) FILEIO_write_double(st.get(), kind, 1.0);
    });
    FILEIO_write_end(st.get(), kind);
    FILEIO_SetDataSize(st.get(), kind, at);
    st.rewind();
}

TEST_F(SplinesBSplineTest, CountsFromTheFileAreCheckedBeforeAnyRoomIsTaken)
{
    struct Case {
        const char* name;
        // With four points and degree 3 at most 4 + 3 + 1 = 8 knots are allowed, so 9 is the first
        // count refused. Weights must number 0 or 4.
        long knots, weights;
        bool read;
    } cases[] = {
        {"a sound record", 8, 4, true},
        {"no weights", 8, 0, true},
        {"a billion knots", 1000000000L, 0, false},
        {"negative knots", -5, 0, false},
        {"more knots than points and degree allow", 9, 0, false},
        {"weights not one per point", 8, 3, false},
        {"a negative weight count", 8, -1, false},
    };
    const std::vector<Pt3D> four = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    for (char kind : kRecordKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " " << c.name);
            RecordStream st;
            writeCounts(st, kind, c.knots, c.weights);
            auto s = vectorSpline(four);
            // A mark to recognise: after a refused record the single 7 must still be there, and
            // after a good one eight knots have taken its place.
            s->m_knots = {7};
            // A bad count gives ENT_IO_FAILED and not ENT_IO_SKIPPED, which is the answer for a
            // version the reader does not know.
            EXPECT_EQ(s->ReadOther(st.get(), kind), c.read ? ENT_IO_DONE : ENT_IO_FAILED);
            if (c.read) {
                EXPECT_EQ(s->m_knots.size(), 8u);
                EXPECT_EQ(static_cast<long>(s->m_weights.size()), c.weights);
            } else {
                EXPECT_EQ(s->m_knots, std::vector<double>{7}) << "a damaged record changes nothing";
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Resolution, slopes

TEST_F(SplinesBSplineTest, ResolutionByLevelAndPointCount)
{
    // Level 4 takes 100 samples a point: 39 points give 3900, while 40 would give 4000 and are
    // held at 3998. With 150 points the levels 1, 2, 3 and 5 take 1, 5, 10 and 20 a point; with 6
    // points they give 25, 50, 75 and 100. Levels 0 and 7 give 10.
    struct Case {
        unsigned char level;
        long points;
        short samples;
    } cases[] = {
        {1, 6, 25},    {2, 6, 50},     {3, 6, 75},     {4, 6, 600},    {4, 39, 3900}, {4, 40, 3998},
        {5, 6, 100},   {0, 6, 10},     {7, 6, 10},     {1, 150, 150},  {2, 150, 750}, {3, 150, 1500},
        {5, 150, 3000}, {5, 250, 3998}, {3, 500, 3998}, {4, 0, 3998},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << int(c.level) << " points " << c.points);
        std::vector<Pt3D> pts(c.points);
        // Only the number of points matters to the resolution; their positions just keep them
        // apart.
        for (long i = 0; i < c.points; i++) pts[i] = Pt3D(i, 0, 0);
        auto s = vectorSpline(pts);
        s->m_flags.resolution = c.level;
        EXPECT_EQ(s->GetResolution(), c.samples);
    }
}

TEST_F(SplinesBSplineTest, ExplicitSlopesAndTheirAngles)
{
    struct Case {
        bool start;
        double angle;
    } cases[] = {{true, 30}, {true, 270}, {false, 0}, {false, 135}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.start ? "start " : "end ") << c.angle);
        auto s = through();
        s->m_slopeStart = 4;
        s->m_slopeStatus = {0, 0};
        // The start slope is (0, 2, 0) from the origin, 2 long; the end slope, measured from (6,
        // 2, 0), is (0, 3, 0), 3 long. Different lengths show if the ends get mixed up.
        s->SetPts(4, Pt3D(0, 2, 0));
        s->SetPts(5, Pt3D(6, 5, 0));
        if (c.start) s->ModifyStartAngle(c.angle);
        else s->ModifyEndAngle(c.angle);
        EXPECT_EQ(s->SlopeStatus(c.start ? 0 : 1), 1);
        // Setting one end's angle must not make the other end explicit.
        EXPECT_EQ(s->SlopeStatus(c.start ? 1 : 0), 0);
        EXPECT_NEAR(c.start ? s->StartAngle() : s->EndAngle(), c.angle, 1e-9);
        // The slope keeps its magnitude.
        const Pt3D base = c.start ? s->GetPts(0) : s->GetPts(3);
        // Turning to 30 degrees moves the start slope point to about (1.732, 1, 0), still 2 away
        // from its through point.
        EXPECT_NEAR((s->GetPts(c.start ? 4 : 5) - base).length(), c.start ? 2.0 : 3.0, 1e-12);
        // The slope is named by the index of its point, 4 or 5, and not by the end number that
        // SlopeStatus takes.
        s->FreeSlope(c.start ? 4 : 5, 0);
        EXPECT_EQ(s->SlopeStatus(c.start ? 0 : 1), 0);
    }
    // An index that is neither slope changes nothing.
    auto s = through();
    s->m_slopeStart = 4;
    s->m_slopeStatus = {0, 0};
    const std::vector<Pt3D> before = pointsOf(*s);
    // Index 2 is a through point, so the call has to leave both the points and the statuses alone.
    ExplicitSlope(s.get(), 2, 45);
    EXPECT_EQ(pointsOf(*s), before);
    EXPECT_EQ(s->SlopeStatus(0) + s->SlopeStatus(1), 0);
}

TEST_F(SplinesBSplineTest, AutomaticBezierMagnitudes)
{
    const std::vector<Pt3D> pts = {{0, 0, 0}, {3, 0, 0}, {4, 0, 0}, {10, 0, 0}};
    auto s = vectorSpline(pts);
    // The magnitude is the distance to the nearer neighbour. Point 1 has neighbours 3 and 1 away
    // and gets 1, point 2 gets the smaller of 1 and 6, and each end has one neighbour, 3 and 6
    // away.
    const double want[4] = {3, 1, 1, 6};
    for (long i = 0; i < 4; i++) EXPECT_EQ(s->AutoBezMagnitude(i), want[i]) << i;
}

// ---------------------------------------------------------------------------
// Editing

TEST_F(SplinesBSplineTest, InsertingThroughPointsAndBezierPoints)
{
    // Through points: at the start, after an index, at the end; a point on
    // an existing through point is not inserted.
    struct Case {
        // -1 inserts before the first point and -2 after the last through point; other values
        // insert behind that index.
        long after;
        Pt3D p;
        long at;  // -1: not inserted
        // The end whose explicit slope is given up: 0 for the start, 1 for the end, -1 for
        // neither. A new first or last point makes the old slope there meaningless, an inner point
        // does not.
        int freedEnd;
    } cases[] = {
        {-1, {-2, 0, 0}, 0, 0},
        {1, {3, 0.5, 0}, 2, -1},
        {-2, {8, 2, 0}, 4, 1},
        {0, {2, 1, 0}, -1, -1},
        {0, {2, 1 + 5e-7, 0}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        auto s = through();
        s->m_slopeStart = 4;
        s->m_slopeStatus = {1, 1};
        // Slope points at y = 7 cannot be confused with any through point, so their new places can
        // be checked by position.
        s->SetPts(4, Pt3D(0, 7, 0));
        s->SetPts(5, Pt3D(6, 7, 0));
        AddPt(s.get(), c.p, c.after);
        if (c.at < 0) {
            // A point only 5e-7 away from an existing one counts as the same point, so nothing is
            // added in the last two cases.
            EXPECT_EQ(s->GetNumDefPts(), 6);
            continue;
        }
        ASSERT_EQ(s->GetNumDefPts(), 7);
        // The index has to move up with the slope points, or it would name the last through point
        // as a slope.
        EXPECT_EQ(s->m_slopeStart, 5);
        EXPECT_TRUE(samePt(s->GetPts(c.at), c.p));
        EXPECT_TRUE(samePt(s->GetPts(5), Pt3D(0, 7, 0))) << "the slope points stay last";
        EXPECT_TRUE(samePt(s->GetPts(6), Pt3D(6, 7, 0)));
        // A freed slope loses only its explicit status here; its stored position is unchanged
        // until the curve is regenerated.
        for (int end = 0; end < 2; end++) EXPECT_EQ(s->SlopeStatus(end), end == c.freedEnd ? 0 : 1);
    }
    // Bezier points: the new handle a fifth of the distance to its neighbour.
    auto b = bezier({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}}, {{1, 1, 0}, {5, 1, 0}, {9, 1, 0}});
    // The nearest through point is (8, 0, 0), 5 away, so the handle is 5 / 5 = 1 long and ends at
    // (14, 0, 0). Both lists grow: the point goes to index 3 and its handle to index 7.
    AddBezPt(b.get(), Pt3D(13, 0, 0), -2, Pt3D(1, 0, 0));
    ASSERT_EQ(b->GetNumDefPts(), 8);
    EXPECT_TRUE(samePt(b->GetPts(3), Pt3D(13, 0, 0)));
    EXPECT_TRUE(samePt(b->GetPts(7), Pt3D(14, 0, 0)));
    EXPECT_TRUE(samePt(b->GetPts(4), Pt3D(1, 1, 0))) << "the other handles keep their points";
    EXPECT_TRUE(samePt(b->GetPts(6), Pt3D(9, 1, 0)));
    AddBezPt(b.get(), Pt3D(5, 0, 0), 0, Pt3D(0, 2, 0));  // after point 0: min(5, 1) / 5
    ASSERT_EQ(b->GetNumDefPts(), 10);
    EXPECT_TRUE(samePt(b->GetPts(1), Pt3D(5, 0, 0)));
    // The neighbours are 5 and 1 away, so the length is 1 / 5 = 0.2. The direction (0, 2, 0)
    // counts only as a direction, its own length is dropped. With five points the handle of point
    // 1 is at 5 + 1 = 6.
    EXPECT_TRUE(samePt(b->GetPts(6), Pt3D(5, 0.2, 0)));
    AddBezPt(b.get(), Pt3D(4, 0, 0), -1, Pt3D(1, 0, 0));
    EXPECT_EQ(b->GetNumDefPts(), 10) << "on an existing through point";
}

TEST_F(SplinesBSplineTest, RemovingPointsByKind)
{
    const Pt3D a(0, 0, 0), b(1, 1, 0), c(2, 0, 0), d(3, 1, 0), e(4, 0, 0);
    // left lists all points expected afterwards. A through-point spline keeps at least two through
    // points. A vector spline keeps at least four control points: taking b from a, b, c, d leaves
    // three, so the middle one is doubled to a, c, c, d, and such a doubled list is not reduced
    // again.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<BSplClass>()> make;
        Pt3D p;
        std::vector<Pt3D> left;
    } cases[] = {
        {"three through points lose one", [&] { return through({a, b, c}); }, b, {a, c, c, c}},
        {"two through points keep both", [&] { return through({a, b}); }, a, {a, b, b, b}},
        {"no match", [&] { return through({a, b, c}); }, d, {a, b, c, c, c}},
        {"four control points become a, b, b, c", [&] { return vectorSpline({a, b, c, d}); }, b, {a, c, c, d}},
        {"five control points lose one", [&] { return vectorSpline({a, b, c, d, e}); }, c, {a, b, d, e}},
        {"three control points stay", [&] { return vectorSpline({a, b, c}); }, b, {a, b, c}},
        {"a doubled middle needs five", [&] { return vectorSpline({a, b, b, c}); }, a, {a, b, b, c}},
        {"a Bezier point goes with its handle",
         [&] { return bezier({a, b, c}, {a + Pt3D(0, 1, 0), b + Pt3D(0, 1, 0), c + Pt3D(0, 1, 0)}); }, b,
         {a, c, a + Pt3D(0, 1, 0), c + Pt3D(0, 1, 0)}},
        {"a Bezier handle takes its point along",
         [&] { return bezier({a, b, c}, {a + Pt3D(0, 1, 0), b + Pt3D(0, 1, 0), c + Pt3D(0, 1, 0)}); },
         c + Pt3D(0, 1, 0), {a, b, a + Pt3D(0, 1, 0), b + Pt3D(0, 1, 0)}},
        {"a Bezier miss changes nothing",
         [&] { return bezier({a, b, c}, {a + Pt3D(0, 1, 0), b + Pt3D(0, 1, 0), c + Pt3D(0, 1, 0)}); }, e,
         {a, b, c, a + Pt3D(0, 1, 0), b + Pt3D(0, 1, 0), c + Pt3D(0, 1, 0)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto s = k.make();
        // The slope points of the through-point kind are known here: they
        // copy the last point, so the expected lists stay short.
        s->RemovePoint(k.p);
        const std::vector<Pt3D> got = pointsOf(*s);
        // The number of points includes the slope points, so it also shows that these were neither
        // lost nor added to.
        ASSERT_EQ(got.size(), k.left.size());
        if (s->SubKind() == BSPL_THROUGH) {
            // The last two entries are slope points and are left out of the comparison.
            for (size_t i = 0; i + 2 < got.size(); i++) EXPECT_TRUE(samePt(got[i], k.left[i])) << i;
        } else {
            for (size_t i = 0; i < got.size(); i++) EXPECT_TRUE(samePt(got[i], k.left[i])) << i;
        }
    }
    // Removing the first through point frees the start slope.
    auto s = through({a, b, c});
    s->m_slopeStart = 3;
    s->m_slopeStatus = {1, 1};
    s->RemovePoint(a);
    // The index of the first slope falls with the number of through points, from 3 to 2. The end
    // slope still belongs to the same last point and stays explicit.
    EXPECT_EQ(s->m_slopeStart, 2);
    EXPECT_EQ(s->SlopeStatus(0), 0);
    EXPECT_EQ(s->SlopeStatus(1), 1);
}

TEST_F(SplinesBSplineTest, ReversalByKind)
{
    // Through points: twice gives back the points and the statuses.
    auto t = through();
    t->m_slopeStart = 4;
    t->m_slopeStatus = {1, 1};
    t->SetPts(4, Pt3D(0, 2, 0));
    // The end slope is (1, 1, 0) from (6, 2, 0), the start slope (0, 2, 0) from the origin.
    t->SetPts(5, Pt3D(7, 3, 0));
    const std::vector<Pt3D> before = pointsOf(*t);
    t->Direction(0);
    EXPECT_TRUE(samePt(t->GetPts(0), kThrough[3]));
    EXPECT_TRUE(samePt(t->GetPts(3), kThrough[0]));
    // The old end slope, mirrored through the new start point.
    EXPECT_TRUE(samePt(t->GetPts(4), Pt3D(5, 1, 0)));
    // The old start slope (0, 2, 0) now belongs to the end at the origin and points the other way,
    // since the curve runs through it in the opposite direction.
    EXPECT_TRUE(samePt(t->GetPts(5), Pt3D(0, -2, 0)));
    t->Direction(0);
    // Whole-number coordinates make the mirroring exact, so the points can be compared for
    // equality after two reversals.
    EXPECT_EQ(pointsOf(*t), before);
    // The statuses change ends with their slopes.
    auto u = through();
    u->m_slopeStart = 4;
    // Different statuses at the two ends are needed to see the exchange; with equal ones it would
    // go unnoticed.
    u->m_slopeStatus = {1, 0};
    u->Direction(0);
    EXPECT_EQ(u->SlopeStatus(0), 0);
    EXPECT_EQ(u->SlopeStatus(1), 1);
    u->Direction(0);
    EXPECT_EQ(u->SlopeStatus(0), 1);
    EXPECT_EQ(u->SlopeStatus(1), 0);

    // Bezier: each handle stays with its point, mirrored through it.
    auto b = bezier({{0, 0, 0}, {4, 0, 0}}, {{1, 1, 0}, {5, 1, 0}});
    b->Direction(0);
    // The handle (1, 1, 0) of the origin becomes (-1, -1, 0) and goes to the end with it; the
    // handle of (4, 0, 0), also (1, 1, 0) away, becomes (3, -1, 0).
    const std::vector<Pt3D> want = {{4, 0, 0}, {0, 0, 0}, {3, -1, 0}, {-1, -1, 0}};
    EXPECT_EQ(pointsOf(*b), want);

    // A polygon spline has no slope points: every control point turns.
    const std::vector<Pt3D> poly = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, -1, 0}, {5, -1, 0}, {6, 0, 0}};
    // Built through AssignPts because the constructor would add two more points to this kind and
    // the list would no longer be the seven control points alone.
    auto p = std::make_unique<BSplClass>();
    p->m_flags.SetSubType(BSPL_BEZIER_POLYGON);
    p->AssignPts(poly.data(), 7);
    p->Direction(0);
    EXPECT_EQ(pointsOf(*p), std::vector<Pt3D>(poly.rbegin(), poly.rend()));

    // A vector spline with its own knots: the weights follow their points
    // and the knots are mirrored.
    auto v = vectorSpline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}});
    v->m_s4 = BSPL_OWN_NURBS;
    // Four points of degree 2 need 4 + 2 + 1 = 7 knots. The inner knot is off centre, so a knot
    // list left unmirrored would be noticed.
    v->m_knots = {0, 0, 0, 0.2, 1, 1, 1};
    v->m_weights = {1, 2, 3, 4};
    v->m_degree = 2;
    v->Direction(0);
    EXPECT_TRUE(samePt(v->GetPts(0), Pt3D(3, 1, 0)));
    EXPECT_EQ(v->m_weights, (std::vector<double>{4, 3, 2, 1}));
    const std::vector<double> mirrored = {0, 0, 0, 0.8, 1, 1, 1};
    // Each knot becomes first + last - knot in reverse order, so 0.2 turns into 0.8. That
    // subtraction may round, hence a tolerance and not equality.
    for (size_t i = 0; i < mirrored.size(); i++) EXPECT_NEAR(v->m_knots[i], mirrored[i], 1e-15);
}

TEST_F(SplinesBSplineTest, MovingSelectedPoints)
{
    // A step out of the plane of the points, so that a point moved twice ends at z = 2 and is told
    // apart from one moved once.
    const Pt3D step(0, 0, 1);
    Matrix4 move;
    move.translate(step.x, step.y, step.z);
    struct Case {
        const char* name;
        bool bezierKind;
        std::vector<long> selected;
        // All points expected to move, the dragged ones included. Through point 0 takes slope
        // point 4 along and through point 3 takes 5; a Bezier point i takes handle 4 + i.
        // Selecting both partners must not add a second move.
        std::vector<long> moved;
        unsigned char startStatus, endStatus;  // before and after: explicit
        // slopes stay where the move put them, automatic ones follow the curve
    } cases[] = {
        {"an inner through point alone", false, {1}, {1}, 1, 1},
        {"the first point carries its slope", false, {0}, {0, 4}, 1, 1},
        {"the last point carries its slope", false, {3}, {3, 5}, 1, 1},
        {"a slope point becomes explicit", false, {5}, {5}, 1, 0},
        {"both selected move once", false, {0, 4}, {0, 4}, 1, 1},
        {"a Bezier point carries its handle", true, {1}, {1, 5}, 0, 0},
        {"a Bezier handle alone", true, {5}, {5}, 0, 0},
        {"a Bezier point and its handle move once", true, {1, 5}, {1, 5}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BSplClass> s;
        if (c.bezierKind) {
            s = bezier(kThrough, {{0, 1, 0}, {2, 2, 0}, {4, 1, 0}, {6, 3, 0}});
        } else {
            s = through();
            s->m_slopeStart = 4;
            s->m_slopeStatus = {c.startStatus, c.endStatus};
        }
        const std::vector<Pt3D> before = pointsOf(*s);
        // A copy of the ids, because the case table is const and SetSelectPIds is given a pointer
        // to plain longs.
        std::vector<long> ids(c.selected.begin(), c.selected.end());
        s->SetSelectPIds(static_cast<long>(ids.size()), ids.data(), 1);
        s->Modify(1, move, nullptr);
        for (long i = 0; i < s->GetNumDefPts(); i++) {
            const bool moved = std::find(c.moved.begin(), c.moved.end(), i) != c.moved.end();
            EXPECT_TRUE(samePt(s->GetPts(i), moved ? before[i] + step : before[i])) << "point " << i;
        }
        if (!c.bezierKind) {
            // Both ends finish explicit in every through-point case: they either began so or, as
            // in the case that starts with end status 0, became so when their slope point was
            // moved.
            EXPECT_EQ(s->SlopeStatus(0), 1);
            EXPECT_EQ(s->SlopeStatus(1), 1);
        }
    }
    // Without selected parts every point goes through the matrix once.
    auto s = through();
    s->m_slopeStart = 4;
    s->m_slopeStatus = {1, 1};
    const std::vector<Pt3D> before = pointsOf(*s);
    // Nothing is selected on this new entity, so the whole spline moves, and the slope points,
    // which also follow their through points, must still get the step once.
    s->Modify(1, move, nullptr);
    for (long i = 0; i < 6; i++) EXPECT_TRUE(samePt(s->GetPts(i), before[i] + step));
}

TEST_F(SplinesBSplineTest, CopiesOwnTheirArrays)
{
    auto s = through();
    setAllFields(*s);
    // A known id to tell the copy from its source: the copy must not take over 40.
    s->SetId(40);
    Matrix4 move;
    move.translate(1, 0, 0);
    std::unique_ptr<BSplClass> copy(dynamic_cast<BSplClass*>(s->Copy(move)));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->m_flags.id, 40);
    EXPECT_EQ(copy->SubKind(), BSPL_THROUGH);
    expectSameFields(*s, *copy);
    // The matrix is applied to the copy's points while the source keeps its own.
    for (long i = 0; i < 4; i++) EXPECT_TRUE(samePt(copy->GetPts(i), s->GetPts(i) + Pt3D(1, 0, 0)));
    // One entry of each array is changed in the copy. The source must still hold 0.25, 1 and 1,
    // the values from setAllFields; shared arrays would show the new ones.
    copy->m_knots[3] = 0.3;
    copy->m_weights[0] = 9;
    copy->m_slopeStatus[1] = 0;
    EXPECT_EQ(s->m_knots[3], 0.25);
    EXPECT_EQ(s->m_weights[0], 1);
    EXPECT_EQ(s->SlopeStatus(1), 1);
    // A Bezier spline's copy has no status bytes of its own to share.
    auto b = bezier(kThrough, kThrough);
    b->m_slopeStatus = {1, 1, 1, 1};
    std::unique_ptr<BSplClass> bc(dynamic_cast<BSplClass*>(b->Copy(Matrix4())));
    ASSERT_NE(bc, nullptr);
    // Holds for a list of zeros as well as for an empty one; what must not come across are the
    // ones set on the source.
    for (unsigned char status : bc->m_slopeStatus) EXPECT_EQ(status, 0);
}

// ---------------------------------------------------------------------------
// Undo and redo through the document's undo list

TEST_F(SplinesBSplineTest, UndoAndRedoGiveBackFieldsAndPoints)
{
    struct Case {
        const char* name;
        // Each change touches another part of the entity, from plain fields to the arrays and the
        // number of points, as each has to be recorded and restored.
        std::function<void(BSplClass&)> change;
    } cases[] = {
        {"fields", [](BSplClass& s) {
             s.m_s1 = 99, s.m_r[6] = 0.25, s.m_degree = 5, s.m_reverseNormals = 0;
         }},
        {"knots and weights", [](BSplClass& s) {
             s.m_knots = {0, 1};
             s.m_weights.clear();
         }},
        {"slope status", [](BSplClass& s) { s.m_slopeStatus = {1, 0}; }},
        {"a point", [](BSplClass& s) { s.SetPts(2, Pt3D(40, 40, 40)); }},
        {"an added point", [](BSplClass& s) { AddPt(&s, Pt3D(-3, 0, 0), -1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The entity has to be in the document for the undo list to find it, so it is handed over
        // to add and not deleted here.
        auto* s = add(through().release());
        setAllFields(*s);
        // A second entity filled in the same way stands for the state before the command, since s
        // itself is changed.
        auto before = through();
        setAllFields(*before);
        const std::vector<Pt3D> pointsBefore = pointsOf(*s);
        command("Spline Edit ", [&] {
            // The undo record must be taken before the change; taken afterwards it would hold the
            // new state and undo would restore nothing.
            s->Undo(6, 0);
            c.change(*s);
        });
        // The state after the command is kept for the redo, which has to bring back exactly this
        // and not merely something other than the old state.
        const std::vector<Pt3D> pointsAfter = pointsOf(*s);
        const std::vector<double> knotsAfter = s->m_knots;
        UNDO_UndoCmd(0);
        expectSameFields(*before, *s);
        EXPECT_EQ(pointsOf(*s), pointsBefore);
        UNDO_RedoCmd(0);
        // The through points (an automatic slope point follows the curve).
        ASSERT_EQ(s->GetNumDefPts(), static_cast<long>(pointsAfter.size()));
        for (long i = 0; i + 2 < s->GetNumDefPts(); i++) EXPECT_TRUE(samePt(s->GetPts(i), pointsAfter[i])) << i;
        EXPECT_EQ(s->m_knots, knotsAfter);
    }
}

TEST_F(SplinesBSplineTest, UndoActionsByType)
{
    auto* s = add(through().release());
    // The flags record gives the flags back.
    command("Flags ", [&] {
        // A record of the flags alone is enough here, because the change touches nothing else.
        s->Undo(2, 0);
        s->m_flags.shown = 0;
    });
    UNDO_UndoCmd(0);
    EXPECT_EQ(s->m_flags.shown, 1);
    // An action outside the range is reported and records nothing.
    static std::string reported;
    reported.clear();
    QOZ_SetAssertionHandler([](const char* file, unsigned line, const char* expression) {
        reported = std::string(file) + ":" + std::to_string(line) + ": " + expression;
    });
    // The value lies past the end of the allowed range, so the range assertion must fire and
    // nothing is put on the undo list.
    s->Undo(16, 0);
    EXPECT_EQ(reported,
              "cad_entities/curves/bspline:635: UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE");
    // The restore refuses what is not a B-spline or a short block.
    SplineClass other;
    // Large enough and aligned as longs, so the first and last refusals below come from the entity
    // argument and not from the block.
    long block[64] = {};
    EXPECT_EQ(RestoreBSpline(&other, block, sizeof block), 0);
    // The entity is right but 4 bytes cannot hold the saved state, so the size has to be checked
    // before anything is read from the block.
    EXPECT_EQ(RestoreBSpline(s, block, 4), 0);
    EXPECT_EQ(RestoreBSpline(s, nullptr, sizeof block), 0);
    EXPECT_EQ(RestoreBSpline(nullptr, block, sizeof block), 0);
}

}  // namespace
