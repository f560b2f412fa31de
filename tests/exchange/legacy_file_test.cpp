// The legacy drawing container: the compact codings byte for byte, the
// header's units and versions, written files reopened, long records in
// chunks, sections absent or past the end, failed writes and crafted counts.
#include "exchange/legacy_file.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <limits>

#include "base/international_strings.h"
#include "exchange/legacy_format.h"
#include "legacy_fixture.h"

using namespace legacy_testing;

namespace {

// Starts from an empty buffer, so the result can be compared whole with the bytes of a case.
Bytes encodeLong(int32_t v)
{
    Bytes b;
    appendLong(b, v);
    return b;
}

Bytes encodeReal(double v)
{
    Bytes b;
    appendReal(b, v);
    return b;
}

// Comparing bits instead of values lets a NaN equal itself and tells -0.0 from 0.0, which == would
// get wrong both ways.
uint64_t bitsOf(double d)
{
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

TEST(LegacyCodings, CompactIntegersHaveTheirBytesAndComeBackExactly)
{
    struct Case {
        int32_t value;
        Bytes bytes;  // empty: only the round trip and the length are checked
        int length;
    };
    // The values sit on both sides of the points where the coding grows: 63 still fits one byte
    // and 64 needs two, 4095 fits two and 4096 needs three. The first half-byte selects the length
    // and the rest holds the number, so 1000, which is 0x3E8, becomes 0x43 0xE8. Negative numbers
    // keep their two's complement digits: -1000 ends in 0xC18 and becomes 0xBC 0x18.
    const Case cases[] = {
        {63, {0x3F}, 1},
        {64, {0x40, 0x40}, 2},
        {-64, {0xC0}, 1},
        {-65, {0xBF, 0xBF}, 2},
        {1000, {0x43, 0xE8}, 2},
        {-1000, {0xBC, 0x18}, 2},
        {4095, {0x4F, 0xFF}, 2},
        {4096, {0x50, 0x10, 0x00}, 3},
        {-4096, {0xB0, 0x00}, 2},
        {-4097, {0xAF, 0xEF, 0xFF}, 3},
        {100000, {0x51, 0x86, 0xA0}, 3},
        {524287, {0x57, 0xFF, 0xFF}, 3},
        {524288, {0x58, 0x00, 0x00}, 3},
        {1048576, {0x60, 0x10, 0x00, 0x00}, 4},
        {2147483647, {0x70, 0x7F, 0xFF, 0xFF, 0xFF}, 5},
        {-2147483647 - 1, {0x8F, 0x80, 0x00, 0x00, 0x00}, 5},
    };
    for (const Case& c : cases) {
        const Bytes got = encodeLong(c.value);
        EXPECT_EQ(got, c.bytes) << c.value;
        int32_t back = 0;
        // The decoder answers the number of bytes it used, which is how a caller finds the next
        // value.
        EXPECT_EQ(SARNIX_DecodeLong(got.data(), got.size(), &back), c.length) << c.value;
        EXPECT_EQ(back, c.value);
    }
}

TEST(LegacyCodings, CompactRealsHaveTheirBytesAndTheSameBitsBack)
{
    struct Case {
        double value;
        Bytes bytes;
        int length;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The longest form is the byte 0x80 followed by the eight bytes of the double, highest byte
    // first, nine in all.
    auto full = [](double d) {
        Bytes b = {0x80};
        const uint64_t bits = bitsOf(d);
        for (int i = 7; i >= 0; --i) b.push_back(uint8_t(bits >> (8 * i)));
        return b;
    };
    // Lengths run from one byte for values such as 1.0 and 0.5, through two for 0.75 and eight for
    // 25.4, to nine. The nine-byte form takes what the shorter ones cannot hold: huge and tiny
    // exponents, infinities and NaN.
    const Case cases[] = {
        {0.0, {0x00}, 1},
        {-0.0, {0x08}, 1},
        {1.0, {0x01}, 1},
        {0.5, {0x06}, 1},
        {0.75, {0x16, 0x80}, 2},
        {3.0, {0x18, 0x80}, 2},
        {1.5, {0x17, 0x80}, 2},
        {100.0, {0x1D, 0x90}, 2},
        {-2.5, {0x98, 0x40}, 2},
        {25.4, {0x78, 0x39, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66}, 8},
        {0.1, {0x77, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A}, 8},
        {1e300, full(1e300), 9},
        {inf, full(inf), 9},
        {-inf, full(-inf), 9},
        {nan, full(nan), 9},
        {5e-324, full(5e-324), 9},
    };
    for (const Case& c : cases) {
        const Bytes got = encodeReal(c.value);
        EXPECT_EQ(got, c.bytes) << c.value;
        // No case has this value, so a decoder that leaves its output untouched fails even for
        // 0.0.
        double back = 1234.5;
        EXPECT_EQ(SARNIX_DecodeReal(got.data(), got.size(), &back), c.length) << c.value;
        EXPECT_EQ(bitsOf(back), bitsOf(c.value)) << c.value;
    }
    // Values between the short forms keep every bit too.
    for (double v : {1.0 / 3, -123456.789, 1e-250, 6.02e23, -0.25, 2.0, -0.75, 1024.0, 65535.0})
        EXPECT_EQ(bitsOf([&] {
                      const Bytes b = encodeReal(v);
                      double d = 0;
                      SARNIX_DecodeReal(b.data(), b.size(), &d);
                      return d;
                  }()),
                  bitsOf(v))
            << v;
}

// The first bytes are those of the five-byte 2147483647 and the eight-byte 25.4, but only three
// bytes are passed. The decoders must answer 0 instead of reading past the size they are given.
TEST(LegacyCodings, TruncatedBytesDecodeToNothing)
{
    int32_t v = 0;
    const unsigned char longBytes[] = {0x70, 0x7F, 0xFF};
    EXPECT_EQ(SARNIX_DecodeLong(longBytes, sizeof longBytes, &v), 0);
    double d = 0;
    const unsigned char realBytes[] = {0x78, 0x39, 0x66};
    EXPECT_EQ(SARNIX_DecodeReal(realBytes, sizeof realBytes, &d), 0);
}

// A test section: writes a count and that many reals, and records what the
// reads and messages saw.
struct SectionLog {
    std::vector<int> messages;
    std::vector<double> read;
    // Stays -1 until a read message arrives, so a test can tell a section that was skipped from
    // one that was read and empty.
    long readAt = -1;
};
// Global because the hook is handed only the buffer and the message and has no other way to reach
// the test.
SectionLog gSection;

// One function serves every message: it writes on IO_WRITE, reads on IO_READ and merely logs the
// opening and closing ones.
int documentVariables(io_buf* buf, int message)
{
    gSection.messages.push_back(message);
    if (message == IO_WRITE) {
        putlong(3, buf);
        for (double d : {25.4, 0.1, -2.5}) putfloat(&d, buf);
    } else if (message == IO_READ) {
        gSection.readAt = ioTell(buf);
        const long n = getlong(buf);
        // A real takes at least one byte, so asking for room for one more each time ends the loop
        // at the end of the data, however large the stored count is.
        for (long i = 0; i < n && ioCountFits(buf, 1, 1); ++i) {
            double d = 0;
            getfloat(buf, &d);
            gSection.read.push_back(d);
        }
    }
    return 0;
}

class LegacyContainerTest : public LegacyFileTest {
protected:
    void SetUp() override
    {
        LegacyFileTest::SetUp();
        // The log outlives a single test, so it has to be emptied before each one.
        gSection = SectionLog{};
    }
};

TEST_F(LegacyContainerTest, WrittenFileReopensWithItsHeaderAndTables)
{
    // Set before the file is opened, since the opening sends a message too and the list checked at
    // the end begins with it.
    SARNIX_SectionHooks().documentVariables = documentVariables;
    io_buf* w = openWrite(pathOf("a.srx"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ioVersion(w, kClassLine, 3), 3u);
    EXPECT_EQ(ioVersion(w, kClassArc, 4), 4u);
    EXPECT_EQ(ioVersion(w, kClassLine, 9), 3u);  // the first call fixes it
    // The record is tagged with the class's place in the class table. Line was registered first
    // and so has tag 0, which the reader gets back below.
    ioPushBufA(w, unsigned(ioFindClass(w, kClassLine, 1)));
    // 40000 bytes are more than a plain length frame takes, so this record also puts an entry into
    // the index table.
    std::vector<unsigned char> big(40000, 0x5A);
    ioWrite(w, big.data(), unsigned(big.size()));
    ioWriteBufA(w, 1);
    ASSERT_EQ(ioClose(w), 1);

    const Bytes file = readAll(pathOf("a.srx"));
    ASSERT_GE(file.size(), 64u);
    EXPECT_EQ(wordAt(file, 0), 0x00ABCDE0u);
    EXPECT_EQ(wordAt(file, 4), 5u);
    // The records begin at 64, directly behind the header.
    EXPECT_EQ(wordAt(file, 8), 64u);
    EXPECT_EQ(wordAt(file, 32), 0u) << "no view definitions were written";
    for (size_t i = 36; i < 64; ++i) EXPECT_EQ(file[i], 0) << i;

    io_buf* r = openRead(pathOf("a.srx"));
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->classTable.size(), 2u);
    EXPECT_EQ(r->classTable[0].classId, kClassLine);
    EXPECT_EQ(r->classTable[0].version, 3);
    EXPECT_EQ(r->classTable[1].classId, kClassArc);
    EXPECT_EQ(r->classTable[1].version, 4);
    ASSERT_EQ(r->indexTable.size(), 2u);
    // Entry 0 is not used for a record, so the first long one lands at 1 and the table has two
    // entries.
    EXPECT_EQ(r->indexTable[1], 40000u);
    EXPECT_EQ(gSection.readAt, long(wordAt(file, 24)));
    EXPECT_EQ(gSection.read, (std::vector<double>{25.4, 0.1, -2.5}));
    // Opening has already visited the tables and sections elsewhere in the file. It must come back
    // to the first record, or the frame read next would start in the wrong place.
    EXPECT_EQ(ioTell(r), 64);
    int32_t tag = -1;
    long length = 0;
    ASSERT_TRUE(ioReadFrame(r, &tag, &length));
    EXPECT_EQ(tag, 0);
    // The frame holds only an index, and ioReadFrame answers the true length looked up in the
    // table.
    EXPECT_EQ(length, 40000);
    Bytes body(static_cast<size_t>(length));
    ASSERT_TRUE(r->in.read(body.data(), body.size()));
    EXPECT_EQ(body, Bytes(big.begin(), big.end()));
    // The end marker and a damaged frame both answer false. Only the corrupt flag, checked next,
    // tells them apart.
    EXPECT_FALSE(ioReadFrame(r, &tag, &length)) << "the end marker";
    EXPECT_FALSE(r->corrupt);
    EXPECT_EQ(ioClose(r), 1);
    EXPECT_TRUE(gAlerts.empty());
    const std::vector<int> expected = {IO_OPEN_WRITE, IO_WRITE, IO_CLOSE_WRITE, IO_OPEN_READ, IO_READ, IO_CLOSE_READ};
    EXPECT_EQ(gSection.messages, expected);
}

TEST_F(LegacyContainerTest, OneFileIsOpenAtATime)
{
    io_buf* w = openWrite(pathOf("one.srx"));
    ASSERT_NE(w, nullptr);
    // The second open fails while the first file is still open, and the same name succeeds once
    // that one is closed.
    EXPECT_EQ(openWrite(pathOf("two.srx")), nullptr);
    EXPECT_EQ(ioClose(w), 1);
    io_buf* again = openWrite(pathOf("two.srx"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ioClose(again), 1);
    EXPECT_EQ(ioClose(nullptr), 0);
}

TEST_F(LegacyContainerTest, TheMagicsFourthByteGivesTheUnits)
{
    // Only a low half-byte of 1 gives units 1, and the others give 0. unitCode keeps the half-byte
    // as it stands, so 0xE5 has units 0 and code 5.
    const struct {
        uint8_t magic;
        int units;
    } cases[] = {{0xE1, 1}, {0xE0, 0}, {0xEF, 0}, {0xE5, 0}};
    for (const auto& c : cases) {
        FileImage image;
        image.magic = c.magic;
        io_buf* r = openImage(image);
        ASSERT_NE(r, nullptr) << int(c.magic);
        EXPECT_EQ(r->sarnixreadUnits, c.units) << int(c.magic);
        EXPECT_EQ(r->unitCode, c.magic & 0xF);
        ioClose(r);
    }
    FileImage notOurs;
    // Here the upper half-byte differs, which makes it another kind of file and not another unit.
    notOurs.magic = 0xD0;
    EXPECT_EQ(openImage(notOurs), nullptr);
    EXPECT_TRUE(gAlerts.empty()) << "a file of another kind is refused silently";
    // The magic is right, but six bytes cannot hold the 64-byte header.
    writeAll(pathOf("short.srx"), Bytes{0x00, 0xAB, 0xCD, 0xE0, 0, 0});
    EXPECT_EQ(openRead(pathOf("short.srx")), nullptr);
    EXPECT_EQ(openRead(pathOf("missing.srx")), nullptr);
}

// Files are written as version 5, and the reader accepts one version beyond that.
TEST_F(LegacyContainerTest, VersionSixOpensAndSevenIsRefusedWithItsAlert)
{
    FileImage six;
    six.version = 6;
    io_buf* r = openImage(six);
    ASSERT_NE(r, nullptr);
    ioClose(r);
    EXPECT_TRUE(gAlerts.empty());
    FileImage seven;
    seven.version = 7;
    EXPECT_EQ(openImage(seven), nullptr);
    ASSERT_EQ(gAlerts.size(), 1u);
    EXPECT_EQ(gAlerts[0].first, ISTR_Text(kSarnixTooNewText));
    EXPECT_EQ(gAlerts[0].second, ISTR_Text(kSarnixTooNewTitle));
    EXPECT_FALSE(gAlerts[0].first.empty());
    EXPECT_FALSE(gAlerts[0].second.empty());
}

TEST_F(LegacyContainerTest, ASectionPastTheEndIsTruncationAndOffsetZeroIsAbsent)
{
    SARNIX_SectionHooks().documentVariables = documentVariables;
    FileImage cut;
    // Offset 5000 lies far behind the end of this small image.
    cut.offsets = {{4, 5000}};
    EXPECT_EQ(openImage(cut), nullptr);
    ASSERT_EQ(gAlerts.size(), 1u);
    EXPECT_EQ(gAlerts[0].first, ISTR_Text(kSarnixTruncatedText));
    EXPECT_EQ(gAlerts[0].second, ISTR_Text(kSarnixTruncatedTitle));
    EXPECT_FALSE(gAlerts[0].first.empty());
    // What opened before the refusal is closed again.
    EXPECT_EQ(gSection.messages.back(), IO_CLOSE_READ);

    // Both logs are cleared so that the second half sees only its own alerts and messages.
    gAlerts.clear();
    gSection = SectionLog{};
    FileImage absent;
    io_buf* r = openImage(absent);
    ASSERT_NE(r, nullptr);
    ioClose(r);
    EXPECT_EQ(gSection.readAt, -1) << "a section at offset 0 is not read";
    EXPECT_TRUE(gAlerts.empty());
}

TEST_F(LegacyContainerTest, LongRecordsTakeAnIndexFrameAndComeBackByteForByte)
{
    // The first two sizes lie on either side of the largest record with a plain length, and the
    // third is more than twice as long.
    const size_t sizes[] = {32512, 32513, 70000};
    for (size_t size : sizes) {
        io_buf* w = openWrite(pathOf("long.srx"));
        ASSERT_NE(w, nullptr);
        Bytes body(size);
        // Neighbouring bytes differ, so a byte lost or doubled where two chunks meet shifts all
        // that follow and shows in the comparison.
        for (size_t i = 0; i < size; ++i) body[i] = uint8_t(i * 7 + 3);
        ioPushBufA(w, unsigned(ioFindClass(w, kClassSpline, 1)));
        // Half at once, the rest byte by byte, as records mix both.
        ioWrite(w, body.data(), unsigned(size / 2));
        for (size_t i = size / 2; i < size; ++i) ioPutc(w, body[i]);
        ioWriteBufA(w, 1);
        ASSERT_EQ(ioClose(w), 1);

        const Bytes file = readAll(pathOf("long.srx"));
        // The first frame follows the header: a tag, then a length, both compact integers. The
        // second is decoded from where the first ended.
        Bytes frameBytes(file.begin() + 64, file.begin() + 64 + 5);
        int32_t tag = -1, length = -1;
        int used = SARNIX_DecodeLong(frameBytes.data(), frameBytes.size(), &tag);
        used += SARNIX_DecodeLong(frameBytes.data() + used, frameBytes.size() - size_t(used), &length);
        EXPECT_EQ(tag, 0);
        if (size <= kIoRecordRoom) {
            EXPECT_EQ(length, int32_t(size)) << "a plain length";
        } else {
            EXPECT_EQ(length, int32_t(kIoIndexFrame | 1)) << "an index frame";
        }

        io_buf* r = openRead(pathOf("long.srx"));
        ASSERT_NE(r, nullptr);
        if (size > kIoRecordRoom) {
            ASSERT_EQ(r->indexTable.size(), 2u);
            EXPECT_EQ(r->indexTable[1], uint32_t(size));
        }
        long got = 0;
        int32_t t = -1;
        ASSERT_TRUE(ioReadFrame(r, &t, &got));
        EXPECT_EQ(got, long(size));
        Bytes back(size);
        // One plain read is enough, because the chunks lie in the file without anything between
        // them.
        ASSERT_TRUE(r->in.read(back.data(), size));
        EXPECT_EQ(back, body) << size;
        ioClose(r);
    }
}

// A count held in front of what follows it: whether its reserved room was
// right, too small or too big, and whether what follows was still in memory
// or already in the file, the file is the one written straight.
TEST_F(LegacyContainerTest, AHeldCountComesOutInFrontOfWhatFollowsIt)
{
    // reserve is the room guessed for the count before its coded length is known. 100000 and 5000
    // take three bytes, 7 and 9 take one. A reserve of 1 for 5000 is therefore two short, and 3
    // for 7 is two too many.
    struct Case {
        size_t reserve;
        int32_t count;
        size_t following;
    };
    const Case cases[] = {{3, 100000, 300000}, {1, 100000, 300000}, {5, 7, 300000},
                          {1, 9, 40},          {1, 5000, 40},       {3, 7, 40}};
    for (const Case& c : cases) {
        Bytes following(c.following);
        for (size_t i = 0; i < following.size(); ++i)
            following[i] = uint8_t(i * 13 + 1);
        unsigned char count[9];
        const int n = SARNIX_EncodeLong(c.count, count);

        // This file, with the count written first in the ordinary way, is what the held one must
        // match byte for byte.
        io_buf* straight = openWrite(pathOf("straight.srx"));
        ASSERT_NE(straight, nullptr);
        ioWrite(straight, count, unsigned(n));
        ioWrite(straight, following.data(), unsigned(following.size()));
        ASSERT_EQ(ioClose(straight), 1);

        io_buf* held = openWrite(pathOf("held.srx"));
        ASSERT_NE(held, nullptr);
        ioHoldOutput(held, c.reserve);
        ioWrite(held, following.data(), unsigned(following.size()));
        // While output is held the position includes the reserved room, not the count's final
        // length: a reserve of 3 and 40 bytes give 64 + 43 = 107.
        EXPECT_EQ(ioTell(held), 64 + long(c.reserve + c.following));
        // The count goes in only now, after the bytes it precedes, and before the file is closed.
        ioReleaseOutput(held, count, size_t(n));
        ASSERT_EQ(ioClose(held), 1);

        const Bytes want = readAll(pathOf("straight.srx"));
        EXPECT_EQ(readAll(pathOf("held.srx")), want) << c.reserve << " " << c.count << " " << c.following;
        ASSERT_GT(want.size(), 64 + size_t(n) + c.following) << "the end marker follows";
    }
}

TEST_F(LegacyContainerTest, NestedRecordsGoInsideTheirOwnersFrame)
{
    io_buf* w = openWrite(pathOf("nested.srx"));
    ASSERT_NE(w, nullptr);
    // The order of these two calls fixes the tags: 0 for the group and 1 for the line.
    const unsigned group = unsigned(ioFindClass(w, kClassClump, 1));
    const unsigned line = unsigned(ioFindClass(w, kClassLine, 1));
    ioPushBufA(w, group);
    putlong(2, w);
    for (int i = 0; i < 2; ++i) {
        ioPushBufA(w, line);
        putlong(100 + i, w);
        // The inner record is closed before the next one starts and before its owner, so that its
        // frame lands in the owner's bytes. The owner's length counts those frames: 1 byte for the
        // count and 4 for each line make 9.
        ioWriteBufA(w, 1);
    }
    ioWriteBufA(w, 1);
    ASSERT_EQ(ioClose(w), 1);
    const Bytes file = readAll(pathOf("nested.srx"));
    // group frame (0, 9): count 2, then (1, 2, 100) and (1, 2, 101)
    const Bytes expected = {0x00, 0x09, 0x02, 0x01, 0x02, 0x40, 0x64, 0x01, 0x02, 0x40, 0x65, 0xFF, 0xFF};
    EXPECT_EQ(Bytes(file.begin() + 64, file.begin() + 64 + long(expected.size())), expected);
}

TEST_F(LegacyContainerTest, AClassTheFileDoesNotNameIsVersionZero)
{
    FileImage image;
    image.sections = {{1, classSection({{"line", 2}, {"arclendimension", 1}, {"point", 1}, {"nosuch", 3}})}};
    io_buf* r = openImage(image);
    ASSERT_NE(r, nullptr);
    // The version answered is the one in the file, 2, and not the 3 the caller offers. When
    // writing, the offered version is the one recorded.
    EXPECT_EQ(ioVersion(r, kClassLine, 3), 2u);
    EXPECT_EQ(ioVersion(r, kClassArc, 4), 0u);
    EXPECT_EQ(ioVersion(r, 43, 1), 1u) << "names compare on their first 8 characters";
    // Unknown names keep their places with class 0. Records refer to classes by position, so
    // dropping an entry would shift the tags of those behind it.
    ASSERT_EQ(r->classTable.size(), 4u);
    EXPECT_EQ(r->classTable[2].classId, 0) << "point reads as unknown";
    EXPECT_EQ(r->classTable[3].classId, 0);
    ioClose(r);

    FileImage old;
    old.version = 0;
    old.sections = {{1, classSection({{"line", 0}, {"arc", 0}}, false)}};
    r = openImage(old);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->classTable.size(), 2u);
    EXPECT_EQ(r->classTable[1].classId, kClassArc);
    EXPECT_EQ(ioVersion(r, kClassLine, 3), 0u);
    ioClose(r);
}

TEST_F(LegacyContainerTest, CraftedCountsAreRefusedWithoutALargeAllocation)
{
    // A negative count, the largest one and a moderate one, each in front of a single class entry.
    // None of them agrees with the bytes that are there.
    for (int32_t count : {-1, 2147483647, 2049}) {
        Bytes classes;
        appendLong(classes, count);
        appendName(classes, "line");
        appendLong(classes, 3);
        Bytes index;
        appendLong(index, 0);
        appendLong(index, count);
        appendLong(index, 0);
        appendLong(index, 10);
        FileImage image;
        image.sections = {{1, classes}, {5, index}};
        io_buf* r = openImage(image);
        // A bad count empties its table but does not stop the file from opening.
        ASSERT_NE(r, nullptr) << count;
        EXPECT_TRUE(r->classTable.empty()) << count;
        EXPECT_TRUE(r->indexTable.empty()) << count;
        // The capacity is checked as well as the size, since a reserve made from the claimed count
        // would remain visible there even with the table empty.
        EXPECT_LT(r->classTable.capacity(), 100u);
        EXPECT_LT(r->indexTable.capacity(), 100u);
        ioClose(r);
    }
}

TEST_F(LegacyContainerTest, AContinuationIndexPastTheTableMarksTheFileCorrupt)
{
    // An index table of two entries, 0 and 3. Entry 1 gives the length of the three bytes put into
    // the stream below.
    Bytes index;
    appendLong(index, 0);
    appendLong(index, 2);
    appendLong(index, 0);
    appendLong(index, 3);
    // Index 1 is the only usable one: 2 and 0x10005 lie past the table, and 0 is not a record's
    // entry. The plain length 500 is refused because the stream holds far fewer bytes.
    struct Case {
        int32_t length;
        bool reads;
    } cases[] = {{int32_t(kIoIndexFrame | 1), true}, {int32_t(kIoIndexFrame | 2), false},
                 {int32_t(kIoIndexFrame | 0x10005), false}, {int32_t(kIoIndexFrame), false}, {500, false}};
    for (const Case& c : cases) {
        FileImage image;
        appendLong(image.stream, 0);
        appendLong(image.stream, c.length);
        image.stream.insert(image.stream.end(), {1, 2, 3});
        appendLong(image.stream, -1);
        appendLong(image.stream, -1);
        image.sections = {{5, index}};
        io_buf* r = openImage(image);
        ASSERT_NE(r, nullptr);
        int32_t tag;
        long length = 0;
        EXPECT_EQ(ioReadFrame(r, &tag, &length), c.reads) << std::hex << c.length;
        EXPECT_EQ(r->corrupt, !c.reads) << std::hex << c.length;
        if (c.reads) {
            EXPECT_EQ(length, 3);
        }
        ioClose(r);
    }
}

TEST_F(LegacyContainerTest, NestingStopsAtItsDepthAndEndsAreKeptInsideTheirOwners)
{
    FileImage image;
    // The stream covers positions 64 to 164. The loop below gives each record an end one byte
    // before its owner's, so the ends stay properly nested while the depth grows.
    image.stream.assign(100, 0);
    io_buf* r = openImage(image);
    ASSERT_NE(r, nullptr);
    int entered = 0;
    while (entered < 10000 && ioEnterRecord(r, 64 + 100 - entered)) ++entered;
    EXPECT_EQ(entered, kIoMaxNesting);
    // Nothing has been read, so the position is still 64. The last record entered ends
    // kIoMaxNesting - 1 bytes before the end of the stream.
    EXPECT_EQ(ioBytesLeft(r), 100 - (kIoMaxNesting - 1));
    // Every level has to be left again, or the two records entered next would be refused for
    // depth.
    for (int i = 0; i < entered; ++i) ioLeaveRecord(r);
    ASSERT_TRUE(ioEnterRecord(r, 64 + 10));
    ASSERT_TRUE(ioEnterRecord(r, 64 + 1000)) << "an inner end past its owner's is cut to it";
    EXPECT_EQ(ioBytesLeft(r), 10);
    // Ten bytes are left: 11 items of one byte do not fit, 5 of two bytes fit exactly, and a
    // negative count is refused outright.
    EXPECT_FALSE(ioCountFits(r, 11, 1));
    EXPECT_TRUE(ioCountFits(r, 5, 2));
    EXPECT_FALSE(ioCountFits(r, -1, 1));
    ioClose(r);
}

TEST_F(LegacyContainerTest, AFileThatCannotBeWrittenAnswersZero)
{
    // A full device refuses the header at once.
    io_buf* full = nullptr;
    EXPECT_EQ(ioOpen(&full, "/dev/full", 9, kIoOpenWrite), 0);
    // A file size limit is met in the middle of the records: the child's
    // answer comes back as its exit status.
    const std::string path = pathOf("limited.srx");
    // The size limit holds for a whole process, so it is set in a child and the test run itself
    // stays unlimited.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Unless the signal is ignored, passing the limit kills the process. Ignored, it lets the
        // write fail with an error that ioClose can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        // 20000 bytes leave room for the header, so the open succeeds and the failure comes in the
        // 100000-byte record.
        limit.rlim_cur = limit.rlim_max = 20000;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        io_buf* w = nullptr;
        // 10 is neither of the answers ioClose gives in these tests, so a failed open is not
        // mistaken for the expected 0. _exit leaves without running the exit handlers copied from
        // the test program.
        if (ioOpen(&w, path.c_str(), int(path.size()), kIoOpenWrite) != 1) ::_exit(10);
        std::vector<unsigned char> big(100000, 1);
        ioPushBufA(w, unsigned(ioFindClass(w, kClassLine, 1)));
        ioWrite(w, big.data(), unsigned(big.size()));
        ioWriteBufA(w, 1);
        ::_exit(ioClose(w));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to look at, so this is checked before the
    // value is used.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write past the limit answers 0";
}

}  // namespace
