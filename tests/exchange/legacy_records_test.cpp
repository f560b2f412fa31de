// The legacy drawing object records: every kind written and read back field
// for field, the oldest arc layout, spline knots by order, text styles
// shared by reference, skipped and unknown records, crafted counts and deep
// nesting.
#include "exchange/legacy_records.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <numbers>

#include "legacy_fixture.h"

using namespace legacy_testing;

namespace {

// What the reader handed on, by kind.
struct Seen {
    std::vector<std::pair<unsigned short, int>> order;  // class id, depth
    std::vector<line> lines;
    std::vector<arc> arcs;
    std::vector<ellipse> ellipses;
    std::vector<std::vector<double>> knots;  // of each spline's first piece
    std::vector<int> pieces;
    // The point count of each spline's first piece as the reader left it; the crafted counts
    // further down are expected to arrive here as 0.
    std::vector<int> counts;
    std::vector<_textObj> texts;
    std::vector<std::vector<std::string>> styleNames;  // text, line, run
    // Copies of the styles the texts kept point to: the reader's own go
    // when its file is closed.
    std::deque<SarnixStyle> styles;
    std::vector<ldimen> linear;
    std::vector<rdimen> radial;
    std::vector<adimen> angular;
    std::vector<clump> groups;
    std::vector<nurbSurf> surfaces;
    std::vector<volume> volumes;
    std::vector<gobject> headers;
    // Depth is 0 for a record at the top of the stream and grows by one inside each container.
    int deepest = 0;
};
// The hook gets no context argument, so record finds the running test's Seen through this pointer.
// It is set in SetUp and null outside a test.
Seen* gSeen = nullptr;

// A missing style gets a name of its own, so that it still takes its place in the list and the
// positions of the others stay comparable.
std::string nameOf(const SarnixStyle* s) { return s ? s->name : "(none)"; }

// The hook that the reader calls with each record it has read. The class id alone decides the type
// r is cast to, so a wrong pairing here would read the wrong struct without any error. What the
// tests look at is copied, since they do so after readBack has closed the file.
void record(unsigned short classId, void* r, int depth)
{
    Seen& s = *gSeen;
    s.order.emplace_back(classId, depth);
    if (depth > s.deepest) s.deepest = depth;
    switch (classId) {
    case kClassLine: s.lines.push_back(*static_cast<line*>(r)); break;
    // Four classes share the arc struct; which one a record was can be told from `order` alone.
    case kClassArc:
    case kClassArc3Pt:
    case kClassArcTan:
    case kClassArcCtr: s.arcs.push_back(*static_cast<arc*>(r)); break;
    case kClassEllipse: s.ellipses.push_back(*static_cast<ellipse*>(r)); break;
    case kClassSpline: {
        // A spline record is the head of a linked chain of pieces. Its knots and count are taken
        // from the head, and the chain is walked from the head itself, so a spline without a
        // successor counts as 1 piece.
        auto* sp = static_cast<vspline*>(r);
        s.knots.push_back(sp->knots);
        s.counts.push_back(sp->count);
        int n = 0;
        for (vspline* p = sp; p; p = p->next.get()) ++n;
        s.pieces.push_back(n);
        break;
    }
    case kClassText: {
        auto* t = static_cast<_textObj*>(r);
        s.texts.push_back(*t);
        // Replaces a style pointer by one to a copy that Seen owns. The copies must stay in a
        // deque: push_back there leaves the addresses of the earlier elements valid, while a
        // vector would move them on growth and leave the kept texts with dangling pointers.
        auto keep = [&s](SarnixStyle*& style) {
            if (style == nullptr) return;
            s.styles.push_back(*style);
            style = &s.styles.back();
        };
        // The pointers are changed in the stored copy, not in the reader's record, which goes on
        // pointing to the reader's own styles.
        _textObj& kept = s.texts.back();
        keep(kept.style);
        for (auto& l : kept.lines) {
            keep(l.style);
            for (auto& run : l.runs) keep(run.style);
        }
        // The names are flattened in reading order: the text's style, then for each line its own
        // style followed by those of its runs. One line with one run gives three names, such as
        // Whole, Para, Body.
        std::vector<std::string> names = {nameOf(t->style)};
        for (const auto& l : t->lines) {
            names.push_back(nameOf(l.style));
            for (const auto& run : l.runs) names.push_back(nameOf(run.style));
        }
        s.styleNames.push_back(names);
        break;
    }
    case kClassLinearDim: s.linear.push_back(*static_cast<ldimen*>(r)); break;
    // Radial, radius and diameter dimensions share one struct as well, so a test that cares which
    // it was has to look in `order`.
    case kClassRadialDim:
    case kClassRadiusDim:
    case kClassDiameterDim: s.radial.push_back(*static_cast<rdimen*>(r)); break;
    case kClassAngularDim: s.angular.push_back(*static_cast<adimen*>(r)); break;
    case kClassClump: s.groups.push_back(*static_cast<clump*>(r)); break;
    case kClassNurbSurf: s.surfaces.push_back(*static_cast<nurbSurf*>(r)); break;
    case kClassVolume: s.volumes.push_back(*static_cast<volume*>(r)); break;
    case kClassPoint: s.headers.push_back(static_cast<pointRec*>(r)->hdr); break;
    case kClassChain: s.headers.push_back(static_cast<chain*>(r)->hdr); break;
    case kClassInstance: s.headers.push_back(static_cast<instance*>(r)->hdr); break;
    case kClassLight: s.headers.push_back(static_cast<light*>(r)->hdr); break;
    // Classes without a case of their own are kept by their header. The cast holds only for a
    // record struct that begins with its gobject, so a class whose struct begins otherwise needs a
    // case above.
    default: s.headers.push_back(*static_cast<gobject*>(r)); break;
    }
}

class LegacyRecordsTest : public LegacyFileTest {
protected:
    void SetUp() override
    {
        LegacyFileTest::SetUp();
        // The pointer is set before the hook is installed, because record dereferences it without
        // a check.
        gSeen = &seen;
        SARNIX_RecordHooks().recordRead = record;
    }
    void TearDown() override
    {
        // The hooks are cleared before the pointer, the reverse of SetUp, so that record cannot be
        // called while gSeen is null. Assigning a fresh struct resets the whole set of hooks,
        // which outlives the test.
        SARNIX_RecordHooks() = SarnixRecordHooks{};
        gSeen = nullptr;
        LegacyFileTest::TearDown();
    }
    // Writes the records, then reads every top-level record back; the class
    // ids objRead returned.
    std::vector<unsigned short> roundTrip(const std::function<void(io_buf*)>& write)
    {
        io_buf* w = openWrite(pathOf("r.srx"));
        EXPECT_NE(w, nullptr);
        // EXPECT_NE goes on after a failure, and ASSERT_NE cannot be used in a function that
        // returns a value, hence the explicit return.
        if (w == nullptr) return {};
        write(w);
        // The file has to be closed before readBack opens it again under the same path.
        EXPECT_EQ(ioClose(w), 1);
        return readBack(pathOf("r.srx"));
    }
    // Reads top-level records until objRead sets stop. Members of containers do not appear in the
    // returned ids; they reach the test through the hook, in seen.order with a depth above 0.
    std::vector<unsigned short> readBack(const std::string& path)
    {
        io_buf* r = openRead(path);
        EXPECT_NE(r, nullptr);
        if (r == nullptr) return {};
        std::vector<unsigned short> ids;
        int stop = 0;
        // The bound turns a stream whose end is not recognised into a failed comparison instead of
        // an endless loop. A test with more than 1000 top-level records would be cut off here.
        for (int guard = 0; guard < 1000; ++guard) {
            const unsigned short id = objRead(r, &stop);
            // The id that comes back together with stop belongs to no record and is dropped.
            if (stop != 0) break;
            ids.push_back(id);
        }
        EXPECT_EQ(ioClose(r), 1);
        return ids;
    }
    // GoogleTest builds a new fixture object for each test, so this starts empty; two reads within
    // one test add up.
    Seen seen;
};

gobject header(uint8_t colour, uint8_t layer)
{
    gobject h;
    // The low five bits hold the line type, here 5, and the three bits above them hold 3, which
    // makes 5 + 96 = 101. The fields below get values other than zero so that one lost on the way
    // shows up.
    h.style = uint8_t(5 | (3 << 5));
    h.colour = colour;
    h.layer = layer;
    h.flags = kObjLocked | kObjFurther;
    h.user = 9;
    h.id = 0x123456;
    return h;
}

// Compares the six plain header fields and leaves the attribute list out; the test of attributes
// looks at that itself.
void expectHeader(const gobject& got, const gobject& want)
{
    EXPECT_EQ(got.style, want.style);
    EXPECT_EQ(got.colour, want.colour);
    EXPECT_EQ(got.layer, want.layer);
    EXPECT_EQ(got.flags, want.flags);
    EXPECT_EQ(got.user, want.user);
    EXPECT_EQ(got.id, want.id);
}

// Compares the bits, not the values: 0.0 and -0.0 count as different. The coordinates have to come
// back exactly, without any rounding on the way.
bool same(const double* a, const double* b, int n)
{
    return std::memcmp(a, b, sizeof(double) * size_t(n)) == 0;
}

TEST_F(LegacyRecordsTest, LinesCarryArrowAndPatternFieldsOnlyWhereTheirFlagsAsk)
{
    struct Case {
        uint8_t lineType;
        int16_t arrows;
    } cases[] = {{2, 0}, {5, 0}, {3, kArrowAtStart | 7}, {6, int16_t(kArrowAtEnd | 3)}};
    // The four cases cover a plain line, one with pattern bytes, one with an arrow, and one with
    // both. The copies kept here are what the read records are compared with.
    std::vector<line> written;
    std::vector<int> lengths;
    roundTrip([&](io_buf* w) {
        for (const Case& c : cases) {
            line l;
            l.hdr = header(4, 2);
            l.hdr.style = uint8_t(c.lineType | (1 << 5));
            const double a[3] = {1, 2, 3}, b[3] = {-4.5, 0.1, 1e10};
            std::memcpy(l.start, a, sizeof a);
            std::memcpy(l.end, b, sizeof b);
            // The pattern bytes are set on every line, also on those whose type does not store
            // them, so that a 0 read back proves that they were left out of the record.
            l.extra[0] = 11;
            l.extra[1] = 12;
            l.arrows = c.arrows;
            l.arrowSize = 0.25f;
            // WriteRecord's result is taken as the length of the record, which lets the checks at
            // the end measure what the optional fields cost.
            lengths.push_back(SARNIX_WriteRecord(w, kClassLine, &l, lineIO));
            written.push_back(l);
        }
    });
    ASSERT_EQ(seen.lines.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const line& got = seen.lines[i];
        expectHeader(got.hdr, written[i].hdr);
        EXPECT_TRUE(same(got.start, written[i].start, 3));
        EXPECT_TRUE(same(got.end, written[i].end, 3));
        // The word is split on reading: the two arrow flags stay in arrows, and the low byte comes
        // back as arrowType. The third line, written with kArrowAtStart | 7, reads as
        // kArrowAtStart and type 7.
        EXPECT_EQ(got.arrows, int16_t(written[i].arrows & (kArrowAtStart | kArrowAtEnd))) << i;
        // Line types above 3 store the pattern bytes: types 5 and 6 bring back 11, types 2 and 3
        // leave the 0 of a new line.
        const bool pattern = cases[i].lineType > 3;
        EXPECT_EQ(got.extra[0], pattern ? 11 : 0) << i;
        if (cases[i].arrows != 0) {
            EXPECT_EQ(got.arrowType, uint8_t(cases[i].arrows & 0xFF)) << i;
            EXPECT_EQ(got.arrowSize, 0.25f) << i;
        }
    }
    // The pattern bytes and arrow fields take exactly their own room.
    EXPECT_EQ(lengths[1] - lengths[0], 2) << "two pattern bytes";
    EXPECT_EQ(lengths[2] - lengths[0], 1 + 1 + 3) << "type, size (0.25) and the direction (0, 0, 1)";
}

TEST_F(LegacyRecordsTest, ArcsOfEveryClassComeBackWithTheirPointsAndArrows)
{
    const unsigned short classes[] = {kClassArc, kClassArc3Pt, kClassArcTan, kClassArcCtr};
    std::vector<arc> written;
    roundTrip([&](io_buf* w) {
        for (unsigned short c : classes) {
            arc a;
            a.hdr = header(3, 1);
            // Start and end both lie at distance 2 from the centre, a quarter turn apart, and the
            // third vector is the direction of that quarter.
            const double centre[3] = {1, 1, 0}, start[3] = {3, 1, 0}, end[3] = {1, 3, 0}, q[3] = {0, 1, 0},
                         fifth[3] = {0, 0, 1};
            std::memcpy(a.centre, centre, sizeof centre);
            std::memcpy(a.start, start, sizeof start);
            std::memcpy(a.end, end, sizeof end);
            std::memcpy(a.third, q, sizeof q);
            std::memcpy(a.fifth, fifth, sizeof fifth);
            // The clockwise flag goes to one class and the arrow to another, so that a value
            // carried over from a neighbouring record would show.
            a.flags = c == kClassArcTan ? kArcClockwise : 0;
            a.arrows = c == kClassArc ? kArrowAtStart : 0;
            a.arrowType = 2;
            a.arrowSize = 1.5f;
            // The four routines have the same signature, so the compiler would accept any of them
            // here; the routine has to be the one that belongs to the class id written with it.
            int (*routine)(arc*, io_buf*) = c == kClassArc ? arcIO : c == kClassArc3Pt ? arc3PtIO : c == kClassArcTan ? arcTanIO : arcCtrIO;
            SARNIX_WriteRecord(w, c, &a, routine);
            written.push_back(a);
        }
    });
    ASSERT_EQ(seen.arcs.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const arc& got = seen.arcs[i];
        EXPECT_EQ(seen.order[i].first, classes[i]);
        expectHeader(got.hdr, written[i].hdr);
        EXPECT_TRUE(same(got.centre, written[i].centre, 3));
        EXPECT_TRUE(same(got.start, written[i].start, 3));
        EXPECT_TRUE(same(got.end, written[i].end, 3));
        EXPECT_TRUE(same(got.third, written[i].third, 3));
        EXPECT_TRUE(same(got.fifth, written[i].fifth, 3));
        // No radius is set before writing; the 2 expected is the distance from the centre (1, 1,
        // 0) to the start (3, 1, 0).
        EXPECT_EQ(got.radius, 2.0);
        // The mask limits the check to the clockwise bit and leaves the other flag bits open.
        EXPECT_EQ(got.flags & kArcClockwise, written[i].flags & kArcClockwise);
        EXPECT_EQ(got.arrows, written[i].arrows);
    }
    EXPECT_EQ(seen.arcs[0].arrowType, 2);
    EXPECT_EQ(seen.arcs[0].arrowSize, 1.5f);
}

// A stream of framed records: class index and body.
Bytes frames(const std::vector<std::pair<int, Bytes>>& records)
{
    Bytes out;
    for (const auto& [tag, body] : records) {
        appendLong(out, tag);
        // The byte count in front of the body lets the reader go on with the next record, however
        // much of this one it understood.
        appendLong(out, int32_t(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }
    // A pair of -1 in place of a class index and a size ends the stream, and with it the loop in
    // readBack.
    appendLong(out, -1);
    appendLong(out, -1);
    return out;
}

TEST_F(LegacyRecordsTest, AnArcOfVersionZeroGetsItsEndsFromRadiusAndAngles)
{
    // Header version 0 objects: line type and pen width only.
    Bytes body;
    appendLong(body, 0);
    appendLong(body, 0);
    // Three zeros for the centre, the radius 2, and the two angles 0 and pi/2. The ends follow as
    // (2 cos 0, 2 sin 0) = (2, 0) and (2 cos pi/2, 2 sin pi/2) = (0, 2).
    for (double d : {0.0, 0.0, 0.0, 2.0, 0.0, std::numbers::pi / 2}) appendReal(body, d);
    FileImage image;
    image.stream = frames({{0, body}});
    // The frame's tag 0 is a position in this class table, not a class id: the reader goes by the
    // name and the version found there.
    image.sections = {{1, classSection({{"arc", 0}})}};
    writeAll(pathOf("arc0.srx"), image.assemble());
    EXPECT_EQ(readBack(pathOf("arc0.srx")), std::vector<unsigned short>{kClassArc});
    ASSERT_EQ(seen.arcs.size(), 1u);
    const arc& a = seen.arcs[0];
    // The ends are computed and compared with a tolerance, since cos(pi/2) in doubles is about
    // 6e-17 and not 0.
    EXPECT_NEAR(a.start[0], 2, 1e-12);
    EXPECT_NEAR(a.start[1], 0, 1e-12);
    EXPECT_NEAR(a.end[0], 0, 1e-12);
    EXPECT_NEAR(a.end[1], 2, 1e-12);
    EXPECT_NEAR(a.third[1], 1, 1e-12) << "the quarter direction about +z";
    EXPECT_EQ(a.radius, 2);
    EXPECT_NEAR(a.sweep, std::numbers::pi / 2, 1e-15);
}

TEST_F(LegacyRecordsTest, EllipsesKeepTheirMatrixAndAnglesAndDeriveTheRest)
{
    ellipse e;
    e.hdr = header(1, 0);
    const double m[9] = {3, 0, 1, 0, 2, 2, -1, 1, 0};
    std::memcpy(e.matrix, m, sizeof m);
    e.angles[0] = 0.5L;
    e.angles[1] = 2.5L;
    e.flags = 1;
    e.second = -7;
    roundTrip([&](io_buf* w) { SARNIX_WriteRecord(w, kClassEllipse, &e, ellipseIO); });
    ASSERT_EQ(seen.ellipses.size(), 1u);
    const ellipse& got = seen.ellipses[0];
    EXPECT_TRUE(same(got.matrix, m, 9));
    EXPECT_EQ(got.angles[0], 0.5L);
    EXPECT_EQ(got.angles[1], 2.5L);
    EXPECT_EQ(got.flags, 1);
    EXPECT_EQ(got.second, -7);
    EXPECT_DOUBLE_EQ(got.cosines[1], std::cos(2.5));
    // The angle of a matrix row comes from its first two elements: row 2 is (-1, 1, 0), which
    // gives atan2(1, -1) = 3 pi / 4, and row 0 is (3, 0, 1), which gives 0.
    EXPECT_DOUBLE_EQ(got.rowAngles[2], std::atan2(1.0, -1.0));
    EXPECT_DOUBLE_EQ(got.rowAngles[0], 0.0);
}

// A spline piece through the points (i, i * i, -i). The caller has to pass n + order knots, such
// as 8 for 5 points of order 3. Flags and weights stay at their defaults, which makes it
// non-rational.
vspline splineOf(int order, int n, std::vector<double> knots)
{
    vspline s;
    s.order = int16_t(order);
    s.count = s.room = n;
    for (int i = 0; i < n; ++i) {
        s.x.push_back(i);
        s.y.push_back(double(i) * i);
        s.z.push_back(-i);
    }
    s.knots = std::move(knots);
    return s;
}

TEST_F(LegacyRecordsTest, OnlyRationalOrderThreeSplinesTakeTheQuadraticKnots)
{
    // This spline and `plain` below have the same points and knots and differ in flags and weights
    // alone, so their different results can come from nothing else.
    vspline quadratic = splineOf(3, 5, {0, 0, 0, 0.2, 0.7, 1, 1, 1});
    quadratic.flags = 1 | 2;
    quadratic.weights.assign(5, 1.0);
    vspline cubic = splineOf(4, 5, {0, 0, 0, 0, 0.25, 1, 1, 1, 1});
    // Knots that run to 200 are expected back divided by 200.
    vspline scaled = splineOf(4, 4, {0, 0, 0, 0, 200, 200, 200, 200});
    vspline pieces = splineOf(2, 2, {0, 0, 1, 1});
    pieces.next = std::make_unique<vspline>(splineOf(2, 3, {0, 0, 0.5, 1, 1}));
    vspline plain = splineOf(3, 5, {0, 0, 0, 0.2, 0.7, 1, 1, 1});
    roundTrip([&](io_buf* w) {
        for (vspline* s : {&quadratic, &cubic, &scaled, &pieces, &plain})
            SARNIX_WriteRecord(w, kClassSpline, s, splineIO);
    });
    // Five records although there are six pieces: the chained piece travels within the record of
    // its head and is not handed on by itself.
    ASSERT_EQ(seen.knots.size(), 5u);
    // The inner knots 0.2 and 0.7 are replaced by a double knot at 0.5. Five points of order 3
    // then make two quadratic arcs that meet at the middle point.
    EXPECT_EQ(seen.knots[0], (std::vector<double>{0, 0, 0, 0.5, 0.5, 1, 1, 1}));
    EXPECT_EQ(seen.knots[1], (std::vector<double>{0, 0, 0, 0, 0.25, 1, 1, 1, 1})) << "order 4 keeps its own";
    EXPECT_EQ(seen.knots[2], (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1})) << "normalised to end at 1";
    EXPECT_EQ(seen.pieces[3], 2);
    EXPECT_EQ(seen.counts[0], 5);
    EXPECT_EQ(seen.knots[4], (std::vector<double>{0, 0, 0, 0.2, 0.7, 1, 1, 1}))
        << "a non-rational one keeps its own";
}

TEST_F(LegacyRecordsTest, ASplineOfManyPointsKeepsItsCountThroughChunkedRecords)
{
    // More points than a signed 16-bit count can hold, whose largest value is 32767.
    const int n = 50000;
    std::vector<double> knots(size_t(n) + 4);
    // The knots run evenly from 0 to exactly 1, the last being 50003 / 50003, so normalising has
    // nothing to change.
    for (size_t i = 0; i < knots.size(); ++i) knots[i] = double(i) / double(knots.size() - 1);
    vspline big = splineOf(4, n, knots);
    roundTrip([&](io_buf* w) { SARNIX_WriteRecord(w, kClassSpline, &big, splineIO); });
    ASSERT_EQ(seen.counts.size(), 1u);
    EXPECT_EQ(seen.counts[0], n);
    EXPECT_EQ(seen.knots[0].size(), knots.size());
    EXPECT_EQ(seen.knots[0].back(), 1.0);
}

TEST_F(LegacyRecordsTest, TextsComeBackWithTheirLineAndStylesAndAWidthCapped)
{
    // The text refers to these styles by pointer, so they must live until roundTrip has written
    // it.
    SarnixStyle character, paragraph, text;
    character.kind = 0x300;
    character.name = "Body";
    character.fontName = "Times";
    character.height = 12;
    character.raw = 3;
    paragraph.kind = 0x200;
    paragraph.name = "Para";
    paragraph.paragraph = 2;
    paragraph.reals[4] = 1.25L;
    text.kind = 0x100;
    text.name = "Whole";
    text.reals[0] = -3.5L;
    _textObj t;
    t.hdr = header(2, 3);
    t.placement[0] = t.placement[5] = t.placement[10] = t.placement[15] = 1;
    t.placement[12] = 10;
    // Ten times the largest width that is read back: 1e16 returns as 1e15.
    t.width = 1e16L;
    t.second = 4.5L;
    // Of 0x1102 the bits 0x1000 and 0x0100 come back, while the 0x0002 is dropped.
    t.flags = int16_t(0x1100 | 0x0002);
    t.position[1] = 7;
    t.value = 99;
    t.style = &text;
    _textObj::Line l;
    l.style = &paragraph;
    // The literal is split after \xB1 because a hex escape takes every hex digit that follows it;
    // joined up, it would swallow the 0 of 0.1. The text is 8 bytes long, two of them above 127.
    l.characters = "25\xA1 \xB1" "0.1";
    // The run's length is counted in bytes and covers the whole line.
    l.runs.push_back({&character, int32_t(l.characters.size())});
    t.lines.push_back(l);
    roundTrip([&](io_buf* w) { SARNIX_WriteRecord(w, kClassText, &t, textEdIO); });
    ASSERT_EQ(seen.texts.size(), 1u);
    const _textObj& got = seen.texts[0];
    expectHeader(got.hdr, t.hdr);
    EXPECT_TRUE(same(got.placement, t.placement, 16));
    EXPECT_EQ(got.width, 1e15L);
    EXPECT_EQ(got.second, 4.5L);
    EXPECT_EQ(got.flags, 0x1100) << "only the two text bits travel";
    EXPECT_EQ(got.position[1], 7);
    EXPECT_EQ(got.value, 99);
    ASSERT_EQ(got.lines.size(), 1u);
    EXPECT_EQ(got.lines[0].characters, l.characters);
    ASSERT_EQ(got.lines[0].runs.size(), 1u);
    EXPECT_EQ(got.lines[0].runs[0].count, int32_t(l.characters.size()));
    EXPECT_EQ(seen.styleNames[0], (std::vector<std::string>{"Whole", "Para", "Body"}));
    // The file is closed by now; this pointer leads to the copy in seen.styles.
    const SarnixStyle* c = got.lines[0].runs[0].style;
    EXPECT_EQ(c->fontName, "Times");
    EXPECT_EQ(c->height, 12);
    EXPECT_EQ(c->raw, 3);
    EXPECT_EQ(got.lines[0].style->reals[4], 1.25L);
    EXPECT_EQ(got.style->reals[0], -3.5L);
}

TEST_F(LegacyRecordsTest, EachStyleReferenceWritesTheStyleAgainUnderTheNextNumber)
{
    SarnixStyle shared;
    shared.kind = 0x400;
    shared.name = "Tabs";
    shared.tabs.resize(2);
    shared.tabs[1].six[5] = 6;
    // The files are opened by hand here, since the style tables have to be inspected while each
    // buffer is still open.
    io_buf* w = openWrite(pathOf("styles.srx"));
    ASSERT_NE(w, nullptr);
    styleWrite(&shared, w);
    styleWrite(&shared, w);
    EXPECT_EQ(w->styleTable.size(), 2u);
    ASSERT_EQ(ioClose(w), 1);
    io_buf* r = openRead(pathOf("styles.srx"));
    ASSERT_NE(r, nullptr);
    SarnixStyle* first = styleRead(r);
    SarnixStyle* second = styleRead(r);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Two references to one style become two separate objects with the same content, so identity
    // of pointers cannot be used after reading to find out which texts shared a style.
    EXPECT_NE(first, second);
    EXPECT_EQ(r->styleTable.size(), 2u);
    EXPECT_EQ(second->tabs.size(), 2u);
    EXPECT_EQ(second->tabs[1].six[5], 6);
    // Closing comes last because first and second belong to the reader and go with its file.
    ioClose(r);
}

dimen dimensionCommon()
{
    dimen d;
    d.hdr = header(5, 4);
    d.text = "R#mm";
    d.upper = 0.1f;
    d.lower = -0.05f;
    d.decimals = 3;
    d.tolKind = 1;
    d.arrowKind = 2;
    d.dimFlags = 0x10;
    return d;
}

// Each dimension kind passes a different zeros value (5, 2 and 3), so a format that ended up in
// the wrong record would be noticed.
SarnixDimFormat formatOf(uint8_t zeros)
{
    SarnixDimFormat f;
    f.placement = 1;
    f.placement2 = 2;
    f.zeros = zeros;
    f.fourth = 4;
    f.arrowHeight = 0.125f;
    f.arrowWidth = 0.0625f;
    f.tolDecimals = 2;
    f.real = 9.5f;
    f.first = "pre";
    f.second = "post";
    return f;
}

void expectFormat(const SarnixDimFormat& got, const SarnixDimFormat& want, bool whole)
{
    EXPECT_EQ(got.placement, want.placement);
    EXPECT_EQ(got.placement2, want.placement2);
    EXPECT_EQ(got.zeros, want.zeros);
    EXPECT_EQ(got.fourth, want.fourth);
    EXPECT_EQ(got.arrowHeight, want.arrowHeight);
    EXPECT_EQ(got.arrowWidth, want.arrowWidth);
    EXPECT_EQ(got.tolDecimals, want.tolDecimals);
    // The real and the two strings are skipped for angular dimensions, the one kind compared with
    // whole set to false.
    if (!whole) return;
    EXPECT_EQ(got.real, want.real);
    EXPECT_EQ(got.first, want.first);
    EXPECT_EQ(got.second, want.second);
}

TEST_F(LegacyRecordsTest, DimensionsComeBackFieldForField)
{
    ldimen lin;
    lin.dim = dimensionCommon();
    lin.dim.hasText = true;
    lin.dim.textBody.hdr = header(1, 1);
    lin.dim.textBody.width = 3;
    lin.points[2][1] = 5;
    lin.reals[1] = 2.5f;
    lin.raw = 8;
    lin.three[2] = -1;
    lin.word = 77;
    lin.more[0][0] = 4;
    lin.gap = 0.5f;
    lin.witness = 3;
    lin.overshoot = 0.25f;
    lin.value = -2;
    lin.six[5] = 6;
    lin.format = formatOf(5);
    rdimen rad;
    rad.dim = dimensionCommon();
    rad.points[1][0] = 2;
    rad.reals[0] = 1.5f;
    rad.kind = 1;
    rad.axes[0][2] = 1;
    rad.axes[1][0] = 1;
    // The record's own fields are made to disagree with its format: 4 against 2 for the tolerance
    // decimals, 1 against 2 for the zeros. Both come back as 2, which shows that the format's
    // values replace the record's own.
    rad.tolDecimals = 4;
    rad.zeros = 1;
    rad.format = formatOf(2);  // the second copy of the zero suppression
    adimen ang;
    ang.dim = dimensionCommon();
    ang.vertices[7][2] = -3;
    ang.reals[3] = 4.5f;
    ang.format = formatOf(3);
    roundTrip([&](io_buf* w) {
        SARNIX_WriteRecord(w, kClassLinearDim, &lin, ldimIO);
        SARNIX_WriteRecord(w, kClassDiameterDim, &rad, rdimIO);
        SARNIX_WriteRecord(w, kClassAngularDim, &ang, adimIO);
    });
    ASSERT_EQ(seen.linear.size(), 1u);
    ASSERT_EQ(seen.radial.size(), 1u);
    ASSERT_EQ(seen.angular.size(), 1u);
    const ldimen& l = seen.linear[0];
    expectHeader(l.dim.hdr, lin.dim.hdr);
    EXPECT_EQ(l.dim.text, "R#mm");
    EXPECT_EQ(l.dim.upper, 0.1f);
    EXPECT_EQ(l.dim.lower, -0.05f);
    EXPECT_EQ(l.dim.decimals, 3);
    EXPECT_EQ(l.dim.arrowKind, 2);
    EXPECT_EQ(l.dim.dimFlags, 0x10);
    ASSERT_TRUE(l.dim.hasText);
    EXPECT_EQ(l.dim.textBody.width, 3);
    EXPECT_EQ(l.points[2][1], 5);
    EXPECT_EQ(l.reals[1], 2.5f);
    EXPECT_EQ(l.raw, 8);
    EXPECT_EQ(l.three[2], -1);
    EXPECT_EQ(l.word, 77);
    EXPECT_EQ(l.more[0][0], 4);
    EXPECT_EQ(l.gap, 0.5f);
    EXPECT_EQ(l.witness, 3);
    EXPECT_EQ(l.overshoot, 0.25f);
    EXPECT_EQ(l.value, -2);
    EXPECT_EQ(l.six[5], 6);
    expectFormat(l.format, lin.format, true);
    const rdimen& r = seen.radial[0];
    // Counted from the end, as the angular dimension is last and this one comes before it; the
    // position then does not depend on what the linear dimension and its text add in front.
    EXPECT_EQ(seen.order[seen.order.size() - 2].first, kClassDiameterDim);
    EXPECT_EQ(r.points[1][0], 2);
    EXPECT_EQ(r.reals[0], 1.5f);
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.axes[0][2], 1);
    EXPECT_EQ(r.zeros, 2) << "the second copy wins";
    EXPECT_EQ(r.tolDecimals, 2) << "the second copy wins";
    expectFormat(r.format, rad.format, true);
    const adimen& a = seen.angular[0];
    EXPECT_EQ(a.vertices[7][2], -3);
    EXPECT_EQ(a.reals[3], 4.5f);
    expectFormat(a.format, ang.format, false);
    EXPECT_EQ(a.dim.dimFlags, 0x10);
}

TEST_F(LegacyRecordsTest, GroupsReadTheirMembersInsideTheirFrame)
{
    clump g;
    g.hdr = header(6, 2);
    g.count = 2;
    g.transform[3] = 5;
    // Called once for each member with its index, which is stored as the start's x, so that the
    // order of the members can be checked after reading.
    g.writeMember = [](io_buf* w, int i) {
        line l;
        l.start[0] = i;
        SARNIX_WriteRecord(w, kClassLine, &l, lineIO);
    };
    // A line behind the group shows that the reader continues at the right place once the group's
    // frame ends.
    line after;
    after.end[2] = 9;
    const auto ids = roundTrip([&](io_buf* w) {
        SARNIX_WriteRecord(w, kClassClump, &g, clumpIO);
        SARNIX_WriteRecord(w, kClassLine, &after, lineIO);
    });
    EXPECT_EQ(ids, (std::vector<unsigned short>{kClassClump, kClassLine}));
    ASSERT_EQ(seen.groups.size(), 1u);
    EXPECT_EQ(seen.groups[0].membersRead, 2);
    EXPECT_EQ(seen.groups[0].transform[3], 5);
    EXPECT_EQ(seen.groups[0].hdr.colour, 6);
    ASSERT_EQ(seen.lines.size(), 3u);
    EXPECT_EQ(seen.order[0], std::make_pair((unsigned short)kClassLine, 1));
    EXPECT_EQ(seen.order[1], std::make_pair((unsigned short)kClassLine, 1));
    EXPECT_EQ(seen.lines[1].start[0], 1);
    EXPECT_EQ(seen.order[3], std::make_pair((unsigned short)kClassLine, 0));
    EXPECT_EQ(seen.lines[2].end[2], 9);
}

TEST_F(LegacyRecordsTest, AnOldGroupTakesColour254AndHasNoTransform)
{
    // A group of version 1 in a file of header version 0: objects carry only
    // their line type and pen width, and no versions stand in the class table.
    Bytes lineBody;
    appendLong(lineBody, 0);
    appendLong(lineBody, 0);
    for (double d : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0}) appendReal(lineBody, d);
    // A member is framed like a top-level record, with class index and size, but no end marker
    // follows: the count in the group's body says how many there are.
    Bytes member;
    appendLong(member, 1);
    appendLong(member, int32_t(lineBody.size()));
    member.insert(member.end(), lineBody.begin(), lineBody.end());
    Bytes group;
    appendLong(group, 0);
    appendLong(group, 0);
    appendLong(group, 1);
    group.insert(group.end(), member.begin(), member.end());
    FileImage image;
    image.version = 0;
    image.magic = 0xEF;
    image.stream = frames({{0, group}, {1, lineBody}});
    image.sections = {{1, classSection({{"clump", 1}, {"line", 1}}, false)}};
    writeAll(pathOf("clump1.srx"), image.assemble());
    EXPECT_EQ(readBack(pathOf("clump1.srx")), (std::vector<unsigned short>{kClassClump, kClassLine}));
    ASSERT_EQ(seen.groups.size(), 1u);
    // Neither the group's bytes nor its header version carry a colour, so the 254 is supplied by
    // the reader.
    EXPECT_EQ(seen.groups[0].hdr.colour, 254);
    EXPECT_EQ(seen.groups[0].membersRead, 1);
    EXPECT_EQ(seen.groups[0].transform[0], 1) << "the identity stays";
    ASSERT_EQ(seen.lines.size(), 2u);
    EXPECT_EQ(seen.lines[0].end[2], 6);
}

TEST_F(LegacyRecordsTest, GroupsNestedAThousandDeepAreRefusedAtDepthSixtyFour)
{
    // The writer nests by recursion: a thousand levels are far beyond the
    // limit and within the stack of a sanitized build.
    std::function<void(io_buf*, int)> nest;
    int depth = 0;
    nest = [&](io_buf* w, int) {
        clump inner;
        // The counter goes up before the test, so groups 1 to 999 have one member and group 1000
        // has none, which ends the recursion.
        inner.count = ++depth < 1000 ? 1 : 0;
        inner.writeMember = nest;
        SARNIX_WriteRecord(w, kClassClump, &inner, clumpIO);
    };
    line after;
    const auto ids = roundTrip([&](io_buf* w) {
        nest(w, 0);
        SARNIX_WriteRecord(w, kClassLine, &after, lineIO);
    });
    EXPECT_EQ(ids, (std::vector<unsigned short>{kClassClump, kClassLine})) << "the outer frame skips the rest";
    // Depths start at 0, so the deepest group accepted lies at the limit minus one, and as many
    // groups are handed on as the limit allows. The refusal of the next one does not cost the
    // groups around it.
    EXPECT_EQ(seen.deepest, kIoMaxNesting - 1);
    EXPECT_EQ(seen.groups.size(), size_t(kIoMaxNesting));
}

TEST_F(LegacyRecordsTest, SurfacesAndVolumesComeBackWithTheirNets)
{
    nurbSurf s;
    s.hdr = header(7, 1);
    s.orders[0] = 2;
    s.orders[1] = 3;
    s.counts[0] = 2;
    s.counts[1] = 3;
    s.iso[0] = 4;
    s.iso[1] = 5;
    s.flags = 1;
    // A net of 2 by 3 points: each point has a byte, three coordinates and a weight. Point 2 is
    // (20, 21, 22) with weight 2, so a swapped row or axis would show.
    for (int i = 0; i < 6; ++i) {
        s.pointBytes.push_back(uint8_t(i));
        for (int k = 0; k < 3; ++k) s.points.push_back(i * 10 + k);
        s.weights.push_back(1 + i * 0.5);
    }
    // Each direction needs its count plus its order in knots: 2 + 2 = 4 for u and 3 + 3 = 6 for v.
    s.uKnots = {0, 0, 1, 1};
    s.vKnots = {0, 0, 0, 1, 1, 1};
    volume v;
    v.hdr = header(8, 0);
    v.values[1] = 42;
    v.transform[11] = 3;
    roundTrip([&](io_buf* w) {
        SARNIX_WriteRecord(w, kClassNurbSurf, &s, nurbSurfIO);
        SARNIX_WriteRecord(w, kClassVolume, &v, volumeIO);
    });
    ASSERT_EQ(seen.surfaces.size(), 1u);
    const nurbSurf& got = seen.surfaces[0];
    EXPECT_EQ(got.points, s.points);
    EXPECT_EQ(got.weights, s.weights);
    EXPECT_EQ(got.pointBytes, s.pointBytes);
    EXPECT_EQ(got.uKnots, s.uKnots);
    EXPECT_EQ(got.vKnots, s.vKnots);
    EXPECT_EQ(got.iso[1], 5);
    ASSERT_EQ(seen.volumes.size(), 1u);
    EXPECT_EQ(seen.volumes[0].values[1], 42);
    EXPECT_EQ(seen.volumes[0].transform[11], 3);
}

TEST_F(LegacyRecordsTest, UnknownClassesAndPointsAreSkippedAndTheEndMarkerEndsTheLoop)
{
    Bytes lineBody;
    appendLong(lineBody, 1);
    appendLong(lineBody, 0);
    for (double d : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0}) appendReal(lineBody, d);
    FileImage image;
    image.stream = frames({{0, Bytes{1, 2, 3}}, {1, Bytes{0, 0, 1, 1, 1}}, {2, lineBody}});
    image.sections = {{1, classSection({{"nosuch", 1}, {"point", 1}, {"line", 0}})}};
    writeAll(pathOf("mixed.srx"), image.assemble());
    // A skipped record still takes a turn of the loop, with id 0, but does not reach the hook,
    // which is why seen.order holds the line alone.
    EXPECT_EQ(readBack(pathOf("mixed.srx")), (std::vector<unsigned short>{0, 0, kClassLine}));
    ASSERT_EQ(seen.lines.size(), 1u);
    EXPECT_EQ(seen.lines[0].start[0], 1);
    EXPECT_EQ(seen.lines[0].end[2], 6);
    EXPECT_EQ(seen.order.size(), 1u);
}

TEST_F(LegacyRecordsTest, TheKindsReadOnlyForTheirMembersReadThemAndStayAligned)
{
    // Objects of header version 0 (line type, pen width); members are lines.
    auto headerV0 = [] {
        Bytes b;
        appendLong(b, 0);
        appendLong(b, 0);
        return b;
    };
    auto reals = [](Bytes& b, int n, double from) {
        for (int i = 0; i < n; ++i) appendReal(b, from + i);
    };
    Bytes lineBody = headerV0();
    reals(lineBody, 6, 1);
    Bytes member;
    appendLong(member, 0);
    appendLong(member, int32_t(lineBody.size()));
    member.insert(member.end(), lineBody.begin(), lineBody.end());
    // Takes the body by value and returns it with one framed line added; what a kind stores behind
    // its members must therefore be appended afterwards.
    auto withMember = [&](Bytes b) {
        b.insert(b.end(), member.begin(), member.end());
        return b;
    };
    Bytes chain = headerV0();
    appendLong(chain, 2);
    reals(chain, 6, 0);
    Bytes instance = headerV0();
    reals(instance, 16, 0);  // the symbol reference has no reader yet: it takes no bytes
    appendLong(instance, 2);
    instance.push_back('a');
    appendLong(instance, 0);
    Bytes wall = headerV0();
    reals(wall, 7, 0);
    appendLong(wall, 5);  // the 16-bit value
    appendLong(wall, 1);  // the flag
    appendLong(wall, 1);  // one member
    wall = withMember(wall);
    Bytes hatch = headerV0();
    reals(hatch, 7, 0);
    appendLong(hatch, 9);  // a style past the table: none
    appendLong(hatch, 1);
    hatch = withMember(hatch);
    Bytes fill = headerV0();
    reals(fill, 8, 0);
    Bytes light = headerV0();
    appendLong(light, 1);
    reals(light, 11, 0);
    Bytes surface = headerV0();
    // Two orders, two counts, two iso values and the flags. The 2 in the flags announces trimming
    // regions and the missing 1 means no weights, so the four points are followed directly by 4 +
    // 4 knots.
    for (int32_t v : {2, 2, 2, 2, 0, 0, 2}) appendLong(surface, v);
    for (int i = 0; i < 4; ++i) {
        appendLong(surface, i);
        reals(surface, 3, i);
    }
    reals(surface, 8, 0);
    for (int32_t v : {1, 0, 1, 1}) appendLong(surface, v);  // a region, its flags, a loop, a curve
    surface = withMember(surface);
    Bytes solid = headerV0();
    for (int32_t v : {3, 4, 1, 0}) appendLong(solid, v);  // two values, a face, its kind
    solid = withMember(solid);
    // The transform stands behind the member, so its last element reads as 11 only if the reader
    // consumed the member exactly.
    reals(solid, 12, 0);
    FileImage image;
    // The first number of each pair is the class's position in the table below. One hatch body
    // serves for both the hatch and the units class, and the plain line at position 0 comes last.
    image.stream = frames({{1, chain}, {2, instance}, {3, wall}, {4, hatch}, {5, hatch}, {6, fill}, {7, light},
                           {8, surface}, {9, solid}, {10, Bytes{1, 2}}, {0, lineBody}});
    image.sections = {{1, classSection({{"line", 0}, {"chain", 3}, {"instanc2", 2}, {"wall", 1}, {"hatch", 3},
                                        {"units", 3}, {"fill", 0}, {"light", 1}, {"nurbsurf", 4}, {"volume", 1},
                                        {"ballon", 0}})}};
    writeAll(pathOf("kinds.srx"), image.assemble());
    const std::vector<unsigned short> expected = {kClassChain, kClassInstance, kClassWall, kClassHatch,
                                                  kClassUnits, kClassFill,     kClassLight, kClassNurbSurf,
                                                  kClassVolume, kClassBalloon, kClassLine};
    EXPECT_EQ(readBack(pathOf("kinds.srx")), expected);
    // The members of the wall, the two hatches, the surface's trim and the
    // volume's face, then the line at the top.
    ASSERT_EQ(seen.lines.size(), 6u);
    for (const line& l : seen.lines) EXPECT_EQ(l.end[2], 6);
    ASSERT_EQ(seen.surfaces.size(), 1u);
    EXPECT_EQ(seen.surfaces[0].trimCurves, 1);
    EXPECT_EQ(seen.surfaces[0].points.size(), 12u);
    ASSERT_EQ(seen.volumes.size(), 1u);
    EXPECT_EQ(seen.volumes[0].values[1], 4);
    EXPECT_EQ(seen.volumes[0].transform[11], 11);
}

TEST_F(LegacyRecordsTest, AttributeListsAreReadIntoTheHeaderAndOversizedOnesAreSkipped)
{
    auto record = [](int16_t count, int16_t size, const std::vector<std::string>& texts) {
        Bytes b;
        // The seventh of these header values is the id, 77; the attribute count and the size of
        // their texts follow, then names and values in turn.
        for (int32_t v : {1, 0, 2, 0, 0, 0, 77, 0, 0}) appendLong(b, v);
        appendLong(b, count);
        appendLong(b, size);
        for (const std::string& t : texts) appendName(b, t);
        for (int i = 0; i < 6; ++i) appendReal(b, i);
        return b;
    };
    FileImage image;
    image.stream = frames({{0, record(2, 12, {"Part", "A7", "Mass", "2kg"})}, {0, record(1, 32760, {"x", "y"})}});
    // The gobject entry is not used by any record here; it states the version of the header that
    // objects begin with. The images without such an entry use the short header of two values.
    image.sections = {{1, classSection({{"line", 0}, {"gobject", 3}})}};
    writeAll(pathOf("attributes.srx"), image.assemble());
    EXPECT_EQ(readBack(pathOf("attributes.srx")), (std::vector<unsigned short>{kClassLine, kClassLine}));
    ASSERT_EQ(seen.lines.size(), 2u);
    ASSERT_EQ(seen.lines[0].hdr.attributes.size(), 2u);
    EXPECT_EQ(seen.lines[0].hdr.attributes[1].name, "Mass");
    EXPECT_EQ(seen.lines[0].hdr.attributes[1].value, "2kg");
    EXPECT_EQ(seen.lines[0].hdr.id, 77u);
    EXPECT_EQ(seen.lines[0].start[0], 0) << "the line's points follow the attributes";
    EXPECT_EQ(seen.lines[0].end[2], 5);
    EXPECT_TRUE(seen.lines[1].hdr.attributes.empty()) << "a block above 32767 bytes is not made";
}

TEST_F(LegacyRecordsTest, CraftedCountsInRecordsReadNothingLargeAndTheNextRecordReads)
{
    // Each record a crafted count, then one good line after it.
    auto headerV0 = [] {
        Bytes b;
        appendLong(b, 0);
        appendLong(b, 0);
        return b;
    };
    std::vector<std::pair<int, Bytes>> records;
    // One count that is negative and one that far exceeds what the few bytes of a body could hold.
    // Each goes through five kinds, which with the line at the end makes 11 records.
    for (int32_t count : {-1, 2147483647}) {
        Bytes chain = headerV0();
        appendLong(chain, count);
        chain.insert(chain.end(), {1, 2, 3});
        records.push_back({0, chain});
        Bytes spline = headerV0();
        appendLong(spline, 4);
        appendLong(spline, 3);
        appendLong(spline, count);
        appendLong(spline, count);
        appendLong(spline, 0);
        appendLong(spline, 0);
        appendLong(spline, 0);
        records.push_back({1, spline});
        Bytes group = headerV0();
        appendLong(group, count);
        records.push_back({2, group});
        Bytes surface = headerV0();
        // Both net counts are crafted together, as their product misleads: -1 times -1 is 1, which
        // looks like a valid net, and the largest count squared does not fit in 32 bits. Each
        // count has to be judged by itself.
        for (int32_t v : {2, 2, count, count, 0, 0, 0}) appendLong(surface, v);
        records.push_back({3, surface});
        Bytes text = headerV0();
        for (int i = 0; i < 16; ++i) appendReal(text, 0);
        for (int i = 0; i < 2; ++i) appendReal(text, 0);
        appendLong(text, 0);
        for (int i = 0; i < 3; ++i) appendReal(text, 0);
        appendLong(text, 0);
        appendLong(text, count);  // lines
        appendLong(text, 5);      // a style past the table
        records.push_back({4, text});
    }
    Bytes lineBody = headerV0();
    for (double d : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0}) appendReal(lineBody, d);
    records.push_back({5, lineBody});
    FileImage image;
    image.stream = frames(records);
    image.sections = {{1, classSection({{"chain", 3}, {"spline", 0}, {"clump", 3}, {"nurbsurf", 4}, {"textEd", 1}, {"line", 0}})}};
    writeAll(pathOf("crafted.srx"), image.assemble());
    const auto ids = readBack(pathOf("crafted.srx"));
    // A refused record still yields an id, so the number of ids equals the number of frames.
    ASSERT_EQ(ids.size(), records.size());
    EXPECT_EQ(ids.back(), kClassLine);
    ASSERT_EQ(seen.lines.size(), 1u);
    EXPECT_EQ(seen.lines[0].end[2], 6);
    // The loops check what was handed on, whichever records those are: a crafted count has to end
    // as zero or as an empty list, not as a partly filled one.
    for (int c : seen.counts) EXPECT_EQ(c, 0);
    for (const clump& g : seen.groups) EXPECT_EQ(g.membersRead, 0);
    for (const nurbSurf& s : seen.surfaces) EXPECT_TRUE(s.points.empty());
    for (const _textObj& t : seen.texts) EXPECT_TRUE(t.lines.empty());
}

}  // namespace
