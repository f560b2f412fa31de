// The legacy drawing descriptors: repeat counts, flag bits, counted strings
// with their escapes, heap strings, unregistered and registered codes, and
// the stream's end reported.
#include "exchange/legacy_format.h"

#include <cstdlib>
#include <cstring>
#include <functional>

#include "legacy_fixture.h"
#include "support/log_capture.h"

using namespace legacy_testing;

namespace {

// Checks the drawing format's descriptor strings in both directions, against exact bytes.
// written() runs a callback on a file open for writing and hands back just the object stream, and
// reading() wraps given bytes in an otherwise empty file and runs a callback on it open for
// reading. Many tests pass the result of the first into the second, so a value is checked as bytes
// and again as it comes back. Codes registered with ioDefFormat are state shared between files
// until one is closed, so a registration has to come after the last close and before the read that
// uses it.
class LegacyFormatTest : public LegacyFileTest {
protected:
    // The object stream that `fill` writes (the end marker left off).
    Bytes written(const std::function<void(io_buf*)>& fill)
    {
        io_buf* w = openWrite(pathOf("w.srx"));
        EXPECT_NE(w, nullptr);
        if (w == nullptr) return {};
        fill(w);
        // The file is read back only after the close, because the section offsets are looked up in
        // the finished header.
        EXPECT_EQ(ioClose(w), 1);
        const Bytes file = readAll(pathOf("w.srx"));
        // Offset 28 is 8 + 4 * 5, the header's word for section 5, and the end marker takes the
        // two bytes before that section. A word of 75 gives end 73, so the stream is bytes 64 to
        // 72.
        const uint32_t end = wordAt(file, 28) - 2;  // the index table follows the end marker
        return Bytes(file.begin() + 64, file.begin() + long(end));
    }
    // Reads `stream` with `read`; the buffer is closed afterwards.
    void reading(const Bytes& stream, const std::function<void(io_buf*)>& read)
    {
        FileImage image;
        image.stream = stream;
        io_buf* r = openImage(image);
        ASSERT_NE(r, nullptr);
        // An ASSERT that fails inside the callback leaves only the callback, so the close below
        // still runs.
        read(r);
        ioClose(r);
    }
};

TEST_F(LegacyFormatTest, RepeatCountsTransferThatManyValuesBothWays)
{
    double three[3] = {1.0, 0.75, 25.4};
    double six[6] = {0, 1, 2, 3, 4, 100};
    int16_t two[2] = {-65, 1000};
    const Bytes bytes = written([&](io_buf* w) {
        // Writing answers the number of bytes: 1.0 takes one, 0.75 two and 25.4 eight, which makes
        // 11.
        EXPECT_EQ(ioFormat(w, "3d", three), 11);
        EXPECT_EQ(ioFormat(w, "*d", 6, six), 9);
        EXPECT_EQ(ioFormat(w, "2 s", two), 4);
    });
    const Bytes expected = {0x01, 0x16, 0x80, 0x78, 0x39, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66,  // 3d
                            0x00, 0x01, 0x02, 0x18, 0x80, 0x19, 0x00, 0x1D, 0x90,              // *d
                            0xBF, 0xBF, 0x43, 0xE8};                                           // 2 s
    EXPECT_EQ(bytes, expected);
    reading(bytes, [&](io_buf* r) {
        double a[3] = {}, b[6] = {};
        int16_t c[2] = {};
        // Reading answers 0 on success, not a byte count as writing does.
        EXPECT_EQ(ioFormat(r, "3d", a), 0);
        EXPECT_EQ(ioFormat(r, "*d", 6, b), 0);
        EXPECT_EQ(ioFormat(r, "2 s", c), 0);
        EXPECT_EQ(std::memcmp(a, three, sizeof a), 0);
        EXPECT_EQ(std::memcmp(b, six, sizeof b), 0);
        EXPECT_EQ(c[0], -65);
        EXPECT_EQ(c[1], 1000);
    });
}

TEST_F(LegacyFormatTest, NarrowFieldsAreSignExtendedAndCutBackToTheirWidth)
{
    unsigned char bytes8[2] = {0xFF, 0x80};
    uint16_t word = 0xFFFF;
    float f = 0.1f;
    long double x = 2.5L;
    // The narrow fields go out as signed numbers: 0xFF is -1 and takes one byte, 0x80 is -128 and
    // takes two (BF 80), and the word 0xFFFF is again -1.
    const Bytes bytes = written([&](io_buf* w) { ioFormat(w, "2b s f x", bytes8, &word, &f, &x); });
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0xFF, 0xBF, 0x80, 0xFF}));
    reading(bytes, [&](io_buf* r) {
        unsigned char b[2] = {};
        uint16_t s = 0;
        float g = 0;
        long double y = 0;
        ioFormat(r, "2b s f x", b, &s, &g, &y);
        EXPECT_EQ(b[0], 0xFF);
        EXPECT_EQ(b[1], 0x80);
        EXPECT_EQ(s, 0xFFFF);
        EXPECT_EQ(g, 0.1f);
        EXPECT_EQ(y, 2.5L);
    });
}

TEST_F(LegacyFormatTest, FlagBitsWriteOnesAndReadIntoTheirMasks)
{
    int16_t arrows = int16_t(0xC003);
    const Bytes bytes = written([&](io_buf* w) { ioFormat(w, ".s .s", 0x4000, &arrows, 0x8000, &arrows); });
    EXPECT_EQ(bytes, (Bytes{0x01, 0x01}));
    // The word starts as 0x4005. The 0 clears 0x4000, the 1 sets 0x8000, and the low bits 0x0005
    // outside both masks stay, which gives 0x8005.
    reading(Bytes{0x00, 0x01}, [&](io_buf* r) {
        int16_t word = 0x4005;
        ioFormat(r, ".s .s", 0x4000, &word, 0x8000, &word);
        EXPECT_EQ(uint16_t(word), 0x8005);
    });
    // A flag ignores the repeat count before it.
    int32_t flags = 0x10;
    const Bytes one = written([&](io_buf* w) { ioFormat(w, "3.i", 0x10, &flags); });
    EXPECT_EQ(one, (Bytes{0x01}));
}

TEST_F(LegacyFormatTest, StringsEscapeTheFiveSpecialBytes)
{
    char degrees[] = "50\xA1";
    char* text = degrees;
    int16_t count = 3;
    // S stores one more than its escaped length, here 5 for the four bytes 35 30 FF 02, while C
    // stores the 4 itself. Both answer 4, leaving out the count byte.
    const Bytes bytes = written([&](io_buf* w) {
        EXPECT_EQ(ioFormat(w, "S", &text), 4);
        EXPECT_EQ(ioFormat(w, "C", &count, degrees), 4);
    });
    EXPECT_EQ(bytes, (Bytes{0x05, 0x35, 0x30, 0xFF, 0x02, 0x04, 0x35, 0x30, 0xFF, 0x02}));
    char every[] = "\xFF\xA1\xB1\xAF\xD1";
    char* all = every;
    const Bytes escaped = written([&](io_buf* w) { ioFormat(w, "S", &all); });
    // Five characters become five pairs, so the count is 5 * 2 + 1 = 11.
    EXPECT_EQ(escaped, (Bytes{11, 0xFF, 1, 0xFF, 2, 0xFF, 3, 0xFF, 4, 0xFF, 5}));
    reading(Bytes(escaped.begin(), escaped.end()), [&](io_buf* r) {
        char* back = nullptr;
        ioFormat(r, "S", &back);
        ASSERT_NE(back, nullptr);
        EXPECT_STREQ(back, every);
        std::free(back);
    });
}

TEST_F(LegacyFormatTest, EscapePairsReadAsTheirCharacters)
{
    // From 0x06 to 0x19 the samples give 'A' plus the second byte, so 0x06 is 'G' and 0x19 is 'Z'.
    // Zero and the samples above 0x19 give 0xA5.
    const struct {
        unsigned char second;
        unsigned char character;
    } cases[] = {{0x01, 0xFF}, {0x02, 0xA1}, {0x04, 0xAF}, {0x05, 0xD1}, {0x06, 'G'},
                 {0x07, 'H'},  {0x19, 'Z'},  {0x00, 0xA5}, {0x1A, 0xA5}, {0xF0, 0xA5}};
    for (const auto& c : cases)
        reading(Bytes{0x02, 0xFF, c.second}, [&](io_buf* r) {
            char text[4 + 1] = {};
            // The count goes both ways: the room on entry, the characters stored on return. Two
            // bytes in the file make one character here.
            int16_t room = 4;
            ioFormat(r, "C", &room, text);
            EXPECT_EQ(room, 1) << int(c.second);
            EXPECT_EQ(static_cast<unsigned char>(text[0]), c.character) << int(c.second);
            EXPECT_EQ(text[1], 0);
        });
}

TEST_F(LegacyFormatTest, HeapStringsOfCountZeroAreNullAndOneIsEmpty)
{
    reading(Bytes{0x00, 0x01, 0x03, 'a', 'b', 0x70, 0x00, 0x10, 0x00, 0x00, 'x'}, [&](io_buf* r) {
        // This has to be a heap block, because reading into the pointer frees the string it held.
        char* none = strdup("old");
        char* empty = nullptr;
        char* two = nullptr;
        char* huge = nullptr;
        ioFormat(r, "S S S", &none, &empty, &two);
        EXPECT_EQ(none, nullptr) << "the old string is freed and the count 0 gives none";
        ASSERT_NE(empty, nullptr);
        EXPECT_STREQ(empty, "");
        ASSERT_NE(two, nullptr);
        EXPECT_STREQ(two, "ab");
        // A count past the record reads nothing and makes no block.
        ioFormat(r, "S", &huge);
        EXPECT_EQ(huge, nullptr);
        std::free(empty);
        std::free(two);
    });
    char* none = nullptr;
    const Bytes bytes = written([&](io_buf* w) { ioFormat(w, "S", &none); });
    EXPECT_EQ(bytes, Bytes{0x00});
}

TEST_F(LegacyFormatTest, AStringThatFillsItsFieldKeepsEveryCharacterAndAZero)
{
    reading(Bytes{0x04, 'a', 'b', 'c', 'd', 0x05, 'v', 'w', 'x', 'y', 'z', 0x2A}, [&](io_buf* r) {
        char full[4 + 1];
        // The fill makes the check of full[4] meaningful: a zero there can only have been written
        // by the read.
        std::memset(full, 'Q', sizeof full);
        int16_t room = 4;
        ioFormat(r, "C", &room, full);
        EXPECT_EQ(room, 4);
        EXPECT_EQ(std::string(full, 4), "abcd");
        EXPECT_EQ(full[4], 0);
        char cut[3 + 1];
        // The room must be set again before each read, since the last call left its own count in
        // it.
        room = 3;
        int32_t after = 0;
        ioFormat(r, "C i", &room, cut, &after);
        EXPECT_EQ(room, 3);
        EXPECT_STREQ(cut, "vwx");
        EXPECT_EQ(after, 42) << "the characters past the room are consumed";
    });
}

int gGroupCalls = 0;
void* gGroupArgument = nullptr;

int groupCode(io_buf*, int count, void* argument)
{
    // Counts are summed, so "2G" adds 2 whether the handler runs once with 2 or twice with 1.
    gGroupCalls += count;
    gGroupArgument = argument;
    return 7;
}

TEST_F(LegacyFormatTest, AnUnregisteredCodeTakesNoArgumentAndIsLoggedOnce)
{
    testing_support::LogCapture log;
    reading(Bytes{0x05, 0x06, 0x07, 0x08}, [&](io_buf* r) {
        int32_t a = 0, b = 0, c = 0, d = 0;
        // Only two pointers are passed for three codes. If 'q' took an argument or a byte, b would
        // not come out as 6.
        EXPECT_EQ(ioFormat(r, "iqi", &a, &b), 0);
        EXPECT_EQ(a, 5);
        EXPECT_EQ(b, 6);
        EXPECT_EQ(ioFormat(r, "iqi", &c, &d), 0);
        EXPECT_EQ(d, 8);
    });
    int logged = 0;
    for (const std::string& line : log.lines()) logged += line.find("'q'") != std::string::npos;
    EXPECT_EQ(logged, 1);
}

TEST_F(LegacyFormatTest, RegisteredCodesGetTheirArgumentAndTheTableEndsWithTheFile)
{
    gGroupCalls = 0;
    ioDefFormat('G', groupCode);
    void* group = nullptr;
    reading(Bytes{0x01}, [&](io_buf* r) {
        int32_t a = 0;
        // The handler's 7 becomes the result, yet the codes after it still run: a is read as 1.
        EXPECT_EQ(ioFormat(r, "2G i", &group, &a), 7);
        EXPECT_EQ(a, 1);
    });
    EXPECT_EQ(gGroupCalls, 2);
    EXPECT_EQ(gGroupArgument, &group);
    reading(Bytes{0x01}, [&](io_buf* r) {
        int32_t a = 0;
        EXPECT_EQ(ioFormat(r, "G i", &group, &a), 0) << "closing the file emptied the table";
    });
    EXPECT_EQ(gGroupCalls, 2);
}

TEST_F(LegacyFormatTest, ReadingPastTheEndAnswersMinusOne)
{
    reading(Bytes{0x01, 0x02}, [&](io_buf* r) {
        int32_t v[2] = {};
        // These two values use up the whole stream, and reaching the end exactly is still a
        // success.
        EXPECT_EQ(ioFormat(r, "2i", v), 0);
        // The end marker and sections follow the stream in a real file; this
        // one ends here.
        double far[200];
        EXPECT_EQ(ioFormat(r, "200d", far), -1);
    });
}

TEST_F(LegacyFormatTest, VerticesAndTheLayerIndexTravelWithTheirRecord)
{
    double a[3] = {1, 2, 3};
    double* vertices[2] = {a, nullptr};
    gobject header;
    header.layer = 200;
    const Bytes bytes = written([&](io_buf* w) { ioFormat(w, "2V L", vertices, &header); });
    // The null vertex is written as three zeros. On reading, a null entry drops its three values,
    // so the layer index after it (40 C8, which is 200) still lines up.
    EXPECT_EQ(bytes, (Bytes{0x01, 0x02, 0x18, 0x80, 0x00, 0x00, 0x00, 0x40, 0xC8}));
    reading(bytes, [&](io_buf* r) {
        double p[3] = {};
        double* into[2] = {p, nullptr};
        gobject h;
        ioFormat(r, "2V L", into, &h);
        EXPECT_EQ(p[0], 1);
        EXPECT_EQ(p[2], 3);
        EXPECT_EQ(h.layer, 200);
    });
}

}  // namespace
