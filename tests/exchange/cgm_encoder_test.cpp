// The CGM encoder byte for byte: the metafile header, picture names,
// colour and attribute elements, primitive bounds and header forms, and
// the element stream walked whole by the tests' own decoder.
#include "exchange/cgm_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "cgm_decoder.h"

using cgm_testing::CgmElement;
using cgm_testing::CgmStream;
using cgm_testing::decodeCgm;

namespace {

// Checks the metafile bytes the cdImage functions build in memory, mostly as hexadecimal text. An
// Image owns its cdImageStruct and frees it through this deleter when the test ends, early returns
// included. bytesOf copies the buffer, appended cuts out what a single operation added, and hex
// makes it readable; decodeCgm then confirms that the stream still divides into whole elements. A
// header word packs the class in 4 bits, the id in 7 and the length in 5, where 31 announces a
// second word holding the real length.
struct Destroy {
    void operator()(cdImageStruct* im) const { cdImageDestroy(im); }
};
using Image = std::unique_ptr<cdImageStruct, Destroy>;

// Thirty characters and a count byte make 31, one more than the short header form can hold, so
// this description forces the long form.
const std::string kThirty = "012345678901234567890123456789";

// The length comes from the byte count because the stream contains zero bytes, at which a C string
// would end. The result is a copy, so later drawing leaves it as it was.
std::string bytesOf(const cdImageStruct* im)
{
    return std::string(reinterpret_cast<const char*>(cdImageBytes(im)), size_t(cdImageByteCount(im)));
}

// The bytes an operation appended.
template <class Op>
std::string appended(cdImageStruct* im, Op op)
{
    // The count must be read before op runs; the slice then relies on op adding at the end and
    // leaving earlier bytes where they are.
    const size_t before = size_t(cdImageByteCount(im));
    op();
    return bytesOf(im).substr(before);
}

std::string hex(const std::string& bytes)
{
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", c);
        out += buf;
    }
    return out;
}

TEST(CgmEncoder, ANewImageStartsWithTheMetafileDescriptorLaidOutByTheBinaryEncoding)
{
    Image im(cdImageCreate(100, 50, kThirty.c_str()));
    ASSERT_NE(im, nullptr);
    const std::string b = bytesOf(im.get());
    ASSERT_GT(b.size(), 70u);
    // BEGIN METAFILE of 22 bytes: header, count, name, pad byte.
    EXPECT_EQ(hex(b.substr(0, 3)), "003312");
    // 0x0033 is class 0, id 1, length 19: the count byte 0x12 and 18 characters. The odd length
    // brings the zero at 21.
    EXPECT_EQ(b.substr(3, 18), "cgmw: Tovrel, Inc.");
    EXPECT_EQ(b[21], 0);
    EXPECT_EQ(hex(b.substr(22, 2)), "0000") << "a NO-OP";
    EXPECT_EQ(hex(b.substr(24, 4)), "10220001") << "METAFILE VERSION 1";
    // The description in long form at 28: 4 + 1 + 30 bytes and a zero byte.
    EXPECT_EQ(hex(b.substr(28, 5)), "105F001F1E");
    // The long header takes 28 to 31 and the count byte 32; 31 parameter bytes and a pad byte put
    // the next element at 64.
    EXPECT_EQ(b.substr(33, 30), kThirty);
    EXPECT_EQ(b[63], 0);
    EXPECT_EQ(hex(b.substr(64, 4)), "10E20008") << "COLOUR PRECISION at 64";
    EXPECT_EQ(hex(b.substr(68, 4)), "11020008");
    EXPECT_EQ(hex(b.substr(72, 4)), "1121FF00");
    EXPECT_EQ(hex(b.substr(76, 8)), "11660001FFFF0001");

    const CgmStream s = decodeCgm(b);
    EXPECT_EQ(s.error, "");
    // NO-OPs are dropped here, so the order below concerns the elements that carry meaning and not
    // the padding between them.
    const std::vector<CgmElement> real = s.real();
    const std::vector<std::pair<int, int>> order = {{0, 1}, {1, 1}, {1, 2}, {1, 7}, {1, 8}, {1, 9}, {1, 11},
                                                    {1, 13}, {1, 14}, {1, 15}, {0, 3}, {2, 2}, {2, 6}, {0, 4}};
    ASSERT_EQ(real.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_TRUE(real[i].is(order[i].first, order[i].second)) << "element " << i;
    // The font list: twelve names, each a count byte and its characters.
    const CgmElement* fonts = s.first(1, 13);
    ASSERT_NE(fonts, nullptr);
    EXPECT_EQ(fonts->text(0), "TIMES_ROMAN");
    // The last name has 19 characters and a count byte, which places it 20 bytes before the end.
    EXPECT_EQ(fonts->text(fonts->params.size() - 20), "COURIER_BOLD_ITALIC");
    // The VDC extent of the picture.
    const CgmElement* extent = s.first(2, 6);
    ASSERT_NE(extent, nullptr);
    EXPECT_EQ(extent->word(2), 100);
    EXPECT_EQ(extent->word(3), 50);
}

TEST(CgmEncoder, TheDescriptionDefaultsToTheSharedHeaderTextAndKeeps250Characters)
{
    // The shared text is read during creation and cleared before the first assertion, so a failure
    // cannot leave it for later tests. Of its 300 characters 250 remain, which one count byte can
    // still express.
    cgm_header = std::string(300, 'd');
    Image im(cdImageCreate(10, 10));
    cgm_header.clear();
    ASSERT_NE(im, nullptr);
    const CgmStream s = decodeCgm(bytesOf(im.get()));
    const CgmElement* d = s.first(1, 2);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->text(0), std::string(250, 'd'));
}

TEST(CgmEncoder, PictureNamesArePaddedToWholeWordsWhenTheirLengthIsEven)
{
    Image im(cdImageCreate(100, 100, ""));
    ASSERT_NE(im, nullptr);
    const CgmStream s = decodeCgm(bytesOf(im.get()));
    const CgmElement* first = s.first(0, 3);
    ASSERT_NE(first, nullptr);
    // "picture 1": 9 characters, a count byte, no pad, no NO-OP.
    EXPECT_EQ(first->params.size(), 10u);
    EXPECT_EQ(first->text(0), "picture 1");
    EXPECT_EQ(first->size, 12u);
    // first points into s.elements, so the difference is its index and the element after it can be
    // checked for being no NO-OP.
    EXPECT_TRUE(s.elements[size_t(first - &s.elements[0]) + 1].is(2, 2));

    // Creation opened picture 1, so nine more calls reach picture 10, the first name of even
    // length.
    for (int k = 2; k <= 10; ++k) ASSERT_EQ(cdCgmNewPic(im.get(), 0), 1) << k;
    const std::string b = bytesOf(im.get());
    const size_t at = b.rfind("picture 10");
    ASSERT_NE(at, std::string::npos);
    // Header 0x006B, count 10, the name, a pad byte and a NO-OP.
    EXPECT_EQ(hex(b.substr(at - 3, 3)), "006B0A");
    EXPECT_EQ(hex(b.substr(at + 10, 3)), "000000");
    EXPECT_EQ(hex(b.substr(at + 13, 2)), "2042") << "COLOUR SELECTION MODE follows";
    EXPECT_EQ(decodeCgm(b).error, "");
}

TEST(CgmEncoder, AnAttributeIsWrittenOnlyWhenItsValueChanges)
{
    Image im(cdImageCreate(100, 100, ""));
    ASSERT_NE(im, nullptr);
    ASSERT_EQ(cdImageColorAllocate(im.get(), 255, 255, 255), 0) << "the first colour is index 0";
    ASSERT_EQ(cdImageColorAllocate(im.get(), 0, 0, 0), 1);
    ASSERT_EQ(cdImageColorAllocate(im.get(), 255, 0, 0), 2);
    const std::string twice = appended(im.get(), [&] {
        EXPECT_EQ(cdSetLineColor(im.get(), 2), 1);
        EXPECT_EQ(cdSetLineColor(im.get(), 2), 1);
    });
    // 0x5081 is class 5, id 4, length 1: index 2 and a pad byte. The second call succeeds too but
    // finds the value already in force.
    EXPECT_EQ(hex(twice), "50810200") << "one LINE COLOUR";
    // -1 is accepted without writing anything, whereas an unallocated slot is refused with 0.
    EXPECT_EQ(appended(im.get(), [&] { EXPECT_EQ(cdSetLineColor(im.get(), -1), 1); }), "");
    EXPECT_EQ(appended(im.get(), [&] { EXPECT_EQ(cdSetLineColor(im.get(), 3), 0); }), "") << "no such slot";
    EXPECT_EQ(appended(im.get(), [&] { EXPECT_EQ(cdSetLineType(im.get(), 6), 0); }), "");
    EXPECT_EQ(appended(im.get(), [&] { EXPECT_EQ(cdSetFillStyle(im.get(), 2), 0); }), "");
    EXPECT_EQ(hex(appended(im.get(), [&] { EXPECT_EQ(cdSetFillStyle(im.get(), 1), 1); })), "52C20001");
    // The width is a 16-bit whole part and a 16-bit fraction, so 3 becomes 0003 0000.
    EXPECT_EQ(hex(appended(im.get(), [&] { EXPECT_EQ(cdSetLineWidth(im.get(), 3), 1); })), "506400030000")
        << "a scaled width as fixed point";
    EXPECT_EQ(hex(appended(im.get(), [&] { EXPECT_EQ(cdSetTextHeight(im.get(), 12), 1); })), "51E2000C");
    EXPECT_EQ(appended(im.get(), [&] { EXPECT_EQ(cdSetTextFont(im.get(), 13), 0); }), "") << "twelve fonts";
    EXPECT_EQ(hex(appended(im.get(), [&] { EXPECT_EQ(cdSetShapeEdgeAttrib(im.get(), 1, 1, 2, 1), 1); })),
              "53A1020053C20001")
        << "edge type and width unchanged; colour and visibility written";
}

TEST(CgmEncoder, TheColourTableHolds256ColoursEachWrittenAsItIsAllocated)
{
    Image im(cdImageCreate(100, 100, ""));
    ASSERT_NE(im, nullptr);
    const std::string one = appended(im.get(), [&] { EXPECT_EQ(cdImageColorAllocate(im.get(), 1, 2, 3), 0); });
    // 0x5444 is id 34, length 4: the start index 0 and the three components, then two zero bytes.
    EXPECT_EQ(hex(one), "5444000102030000") << "COLOUR TABLE of one slot and a NO-OP";
    for (int i = 1; i < 256; ++i) ASSERT_EQ(cdImageColorAllocate(im.get(), i, 0, 0), i);
    EXPECT_EQ(appended(im.get(), [&] { EXPECT_EQ(cdImageColorAllocate(im.get(), 9, 9, 9), -1); }), "")
        << "the 257th colour";
    EXPECT_EQ(cdImageColorExact(im.get(), 5, 0, 0), 5);
    // (6, 1, 1) was not allocated; slot 6 differs from it by 1 in green and blue, while slots 5
    // and 7 are also off in red.
    EXPECT_EQ(cdImageColorClosest(im.get(), 6, 1, 1), 6);
    // Ten colours take the long form.
    const std::string ten = appended(im.get(), [&] { EXPECT_EQ(cdImageAddColor(im.get(), 0, 9), 1); });
    // The start index and ten colours of three bytes are 31 bytes, 0x1F; with a four-byte header
    // and one pad byte that is 36.
    EXPECT_EQ(hex(ten.substr(0, 4)), "545F001F");
    EXPECT_EQ(ten.size(), 36u);
    EXPECT_EQ(cdImageAddColor(im.get(), 0, 255), -1);
    EXPECT_EQ(cdImageAddColor(im.get(), 0, -1), -1);
}

TEST(CgmEncoder, PrimitivesOutsideTheVdcExtentWriteNothing)
{
    Image im(cdImageCreate(100, 50, ""));
    ASSERT_NE(im, nullptr);
    struct Case {
        const char* what;
        int result;
        std::string bytes;
        std::function<int()> op;
    };
    std::vector<cdPointStruct> eight, seven;
    for (int i = 0; i < 8; ++i) eight.push_back({i, i, 0});
    seven.assign(eight.begin(), eight.begin() + 7);
    // The third member is the edge flag, written as a word after x and y by the polygon set.
    const cdPointStruct flagged[3] = {{1, 1, 1}, {2, 2, 1}, {3, 3, 3}};
    const cdPointStruct outside[3] = {{1, 1, 1}, {2, 50, 1}, {3, 3, 3}};
    const std::string text32700(32700, 'x'), text32701(32701, 'x');
    // The extent is 100 x 50, so x runs to 99 and y to 49, and a refusal must be both a 0 result
    // and no bytes. The circle passes with its centre inside although radius 200 reaches far
    // beyond. The text uses the long header for 13 bytes: two coordinates and a flag in 6, FF and
    // a 16-bit count in 3, four characters.
    const std::vector<Case> cases = {
        {"a line inside", 1, "40280001000200630031", [&] { return cdLine(im.get(), 1, 2, 99, 49); }},
        {"x equal to the width", 0, "", [&] { return cdLine(im.get(), 100, 2, 3, 4); }},
        {"y below 0", 0, "", [&] { return cdLine(im.get(), 1, -1, 3, 4); }},
        {"a circle", 1, "41860032001900C8", [&] { return cdCircle(im.get(), 50, 25, 200); }},
        {"an ellipse", 1, "422C003200190040001900320020", [&] { return cdEllipse(im.get(), 50, 25, 64, 25, 50, 32); }},
        {"an arc out of bounds", 0, "", [&] { return cdArc3Pt(im.get(), 1, 1, 2, 2, 3, 60); }},
        {"a polyline of 1 point", 0, "", [&] { return cdPolyLine(im.get(), eight.data(), 1); }},
        {"a polygon of 2 points", 0, "", [&] { return cdPolygon(im.get(), eight.data(), 2); }},
        {"a rectangle", 1, "41680001000200630031", [&] { return cdRectangle(im.get(), 1, 2, 99, 49); }},
        {"a closed arc", 1, "41CE0001000200030004000500060001",
         [&] { return cdArc3PtClose(im.get(), 1, 2, 3, 4, 5, 6, 1); }},
        {"a marker", 1, "406400050006", [&] { return cdMarker(im.get(), 5, 6); }},
        {"a polygon set with its edge flags", 1, "4112000100010001000200020001000300030003",
         [&] { return cdPolygonSet(im.get(), flagged, 3); }},
        {"a polygon set out of bounds", 0, "", [&] { return cdPolygonSet(im.get(), outside, 3); }},
        {"a text orientation", 1, "52080000000100010000", [&] { return cdSetTextOrient(im.get(), 0, 1, 1, 0); }},
        {"a text at (1, 2)", 1, "409F000D000100020001FF00046162636400" "0000",
         [&] { return cdText(im.get(), 1, 2, "abcd"); }},
        {"a text of 32,701 characters", 0, "", [&] { return cdText(im.get(), 1, 2, text32701.c_str()); }},
    };
    for (const Case& c : cases) {
        int result = -2;
        const std::string got = appended(im.get(), [&] { result = c.op(); });
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(hex(got), c.bytes) << c.what;
    }
    // The short form holds seven points, eight take the long form.
    EXPECT_EQ(hex(appended(im.get(), [&] { EXPECT_EQ(cdPolyLine(im.get(), seven.data(), 7), 1); }).substr(0, 2)),
              "403C");
    // A plain point is 4 bytes: seven make 28, eight make 32, which is 0x20 in the long header.
    EXPECT_EQ(hex(appended(im.get(), [&] { EXPECT_EQ(cdPolyLine(im.get(), eight.data(), 8), 1); }).substr(0, 4)),
              "403F0020");
    // Five flagged points fill 30 bytes, the short form's most; six take the
    // long form.
    EXPECT_EQ(hex(appended(im.get(), [&] { EXPECT_EQ(cdPolygonSet(im.get(), eight.data(), 5), 1); }).substr(0, 2)),
              "411E");
    EXPECT_EQ(hex(appended(im.get(), [&] { EXPECT_EQ(cdPolygonSet(im.get(), eight.data(), 6), 1); }).substr(0, 4)),
              "411F0024");
    // 6 bytes of position and flag, 3 of count and 32,700 characters are 32,709, within the 32,767
    // a long header can state.
    EXPECT_EQ(cdText(im.get(), 1, 2, text32700.c_str()), 1) << "32,700 characters are the most";
    EXPECT_EQ(decodeCgm(bytesOf(im.get())).error, "");
}

TEST(CgmEncoder, TheEndWritesEndPictureAndEndMetafileAndEveryByteToTheFile)
{
    Image im(cdImageCreate(100, 50, ""));
    ASSERT_NE(im, nullptr);
    ASSERT_EQ(cdLine(im.get(), 1, 1, 2, 2), 1);
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(cdImageCgm(im.get(), f), 1);
    // The bytes are read after cdImageCgm because it also adds the two closing elements to the
    // image's own buffer.
    const std::string b = bytesOf(im.get());
    EXPECT_EQ(hex(b.substr(b.size() - 4)), "00A00040");
    std::fflush(f);
    EXPECT_EQ(std::ftell(f), long(b.size()));
    std::fclose(f);
    EXPECT_EQ(cdImageEndPic(im.get()), 0) << "no picture open";
    const CgmStream s = decodeCgm(b);
    EXPECT_EQ(s.error, "");
    EXPECT_EQ(s.count(0, 2), 1u);
}

TEST(CgmEncoder, APictureThatKeepsItsAttributesWritesThoseThatDifferFromTheDefaults)
{
    Image im(cdImageCreate(100, 50, ""));
    ASSERT_NE(im, nullptr);
    ASSERT_EQ(cdImageColorAllocate(im.get(), 0, 0, 0), 0);
    ASSERT_EQ(cdImageColorAllocate(im.get(), 9, 9, 9), 1);
    ASSERT_EQ(cdSetLineType(im.get(), 3), 1);
    ASSERT_EQ(cdSetFillColor(im.get(), 0), 1);
    // The argument 1 carries the attributes over. Line type 3 and fill colour 0 differ from the
    // defaults of 1 and are written again after the picture body opens, along with the colour
    // table.
    const std::string next = appended(im.get(), [&] { EXPECT_EQ(cdCgmNewPic(im.get(), 1), 1); });
    const CgmStream s = decodeCgm(next);
    ASSERT_EQ(s.error, "");
    const std::vector<CgmElement> real = s.real();
    std::vector<std::pair<int, int>> got;
    for (const CgmElement& e : real) got.emplace_back(e.cls, e.id);
    const std::vector<std::pair<int, int>> want = {{0, 5}, {0, 3}, {2, 2}, {2, 6}, {0, 4}, {5, 34}, {5, 2}, {5, 23}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(im->ltype, 3);
    EXPECT_EQ(im->shapecolor, 0);
    // A fresh picture starts from the defaults again.
    ASSERT_EQ(cdCgmNewPic(im.get(), 0), 1);
    EXPECT_EQ(im->ltype, 1);
    EXPECT_EQ(im->shapecolor, 1);
}

TEST(CgmEncoder, TheBufferGrowsByDoublingAndKeepsEveryElement)
{
    Image im(cdImageCreate(1000, 1000, ""));
    ASSERT_NE(im, nullptr);
    const long start = cdImageByteCount(im.get());
    for (int i = 0; i < 100000; ++i) ASSERT_EQ(cdLine(im.get(), i % 1000, 1, 2, 3), 1);
    EXPECT_EQ(cdImageByteCount(im.get()), start + 100000L * 10);
    // Doubling from 4 KB: the block is a power-of-two multiple of it.
    long size = 4096;
    while (size < im->listlen) size *= 2;
    EXPECT_EQ(size, im->listlen);
    // Each line takes 10 bytes, so 100,000 of them need a block of at least 4096 x 256 =
    // 1,048,576. The block may not reach twice the need, which rules out one doubling too many.
    EXPECT_LT(im->listlen, 2 * (start + 100000L * 10 + 2));
    const CgmStream s = decodeCgm(bytesOf(im.get()));
    EXPECT_EQ(s.error, "");
    EXPECT_EQ(s.count(4, 1), 100000u);
}

} // namespace

namespace {

// Every POLYLINE of the stream as its four coordinates.
std::vector<std::vector<int>> linesOf(const std::string& bytes)
{
    const CgmStream s = decodeCgm(bytes);
    EXPECT_EQ(s.error, "");
    std::vector<std::vector<int>> lines;
    for (const CgmElement& e : s.real())
        if (e.is(4, 1)) lines.push_back({e.word(0), e.word(1), e.word(2), e.word(3)});
    return lines;
}

TEST(CgmEncoder, LargeImagesOneAfterAnotherAndSideBySideKeepOnlyTheirOwnElements)
{
    // A large image destroyed leaves its memory to those that follow: each
    // of them, two at once among them, holds exactly what was drawn into it.
    const int kLines = 60000;
    {
        Image first(cdImageCreate(30000, 30000, ""));
        ASSERT_NE(first, nullptr);
        // 7 is none of the marks 1 to 4 drawn later, so a leftover element could be told apart.
        for (int i = 0; i < kLines; ++i) ASSERT_EQ(cdLine(first.get(), 7, 7, 7, 7), 1);
    }
    // Round 0 draws equally many into both images; round 1 pairs 30,000 with 120,000, so one goes
    // on growing after the other has stopped.
    const std::vector<std::pair<int, int>> draws = {{kLines, 1}, {kLines, 2}, {kLines / 2, 3}, {kLines * 2, 4}};
    for (size_t round = 0; round < 2; ++round) {
        Image a(cdImageCreate(30000, 30000, "")), b(cdImageCreate(30000, 30000, ""));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        const auto [countA, markA] = draws[2 * round];
        const auto [countB, markB] = draws[2 * round + 1];
        for (int i = 0; i < std::max(countA, countB); ++i) {
            if (i < countA) {
                // The mark stands in y1 and x2; the remainders by 29,000 and 997 keep x1 and y2
                // inside the 30,000 extent while the lines vary.
                ASSERT_EQ(cdLine(a.get(), i % 29000, markA, markA, i % 997), 1);
            }
            if (i < countB) {
                ASSERT_EQ(cdLine(b.get(), i % 29000, markB, markB, i % 997), 1);
            }
        }
        EXPECT_NE(cdImageBytes(a.get()), cdImageBytes(b.get()));
        for (const auto& [im, count, mark] : {std::tuple{a.get(), countA, markA}, std::tuple{b.get(), countB, markB}}) {
            const std::vector<std::vector<int>> lines = linesOf(bytesOf(im));
            ASSERT_EQ(lines.size(), size_t(count)) << "mark " << mark;
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(lines[size_t(i)], (std::vector<int>{i % 29000, mark, mark, i % 997})) << "mark " << mark;
        }
    }
}

} // namespace
