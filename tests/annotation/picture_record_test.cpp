// The picture record: the version chosen by the document level, round trips
// of each version in both forms with a record after it, the colour planes'
// run-length form, old version 2, and damaged records passed over whole.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "annotation/picture.h"
#include "annotation_fixture.h"
#include "base/fileio.h"
#include "base/safe_memory.h"
#include "entities/core/test_stream.h"
#include "platform/quartz.h"
#include "platform/rgb_planes.h"
#include "support/scoped_prefs.h"

namespace {

using entity_testing::Stream;
using PictureRecordTest = AnnotationTest;

// Written straight after a record. Reading it back shows that the reader stopped exactly at the
// record's end, whether it accepted the record or passed over it.
constexpr short kSentinel = 4321;

// Builds a w x h picture whose neighbouring pixels differ in each colour channel, with its corner
// points and display fields set, so that a round trip has something to compare in every field. The
// tests rely on its opaque alpha and on corner 1 being (w, h, 0).
std::unique_ptr<PictClass> patterned(int w, int h)
{
    auto p = std::make_unique<PictClass>();
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    // Every fourth byte is alpha and stays 255; the others are i * 13 modulo 256. The first pixel
    // is 0, 13, 26, 255 and the second begins with 52, so a channel steps by 52 from pixel to
    // pixel and holds no runs.
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : (i * 13) & 0xFF);
    p->SetPixels(w, h, px.data());
    p->RGBToPict();
    // Points 0 and 1 are the ends of one diagonal and points 2 and 3 the ends of the other, not a
    // walk around the edge.
    const Pt3D c[4] = {Pt3D(0, 0, 0), Pt3D(w, h, 0), Pt3D(0, h, 0), Pt3D(w, 0, 0)};
    p->AssignPts(c, 4);
    p->scaled = 0;
    p->displayMode = 2;
    // Quarters and halves are exact in binary, so the tests can compare them with plain equality
    // after a round trip.
    p->overlayX = 0.25;
    p->overlayY = 0.5;
    return p;
}

// Copies the pixel block into a vector so that two pictures compare by content and length. A
// picture without pixels gives an empty vector.
std::vector<uint8_t> bytes(const PictClass& p)
{
    return p.pixels != nullptr ? std::vector<uint8_t>(p.pixels.get(), p.pixels.get() + p.dataSize) : std::vector<uint8_t>{};
}

// The version field follows the block's size field.
short versionOf(const std::string& record, char form)
{
    // The record goes into a stream of its own, so looking at the version does not move the stream
    // that the caller reads from.
    Stream s;
    Stream::fill(s, record);
    (void)FILEIO_GetDataSize(s.get(), form);
    return FILEIO_read_short(s.get(), form);
}

// Writes a picture and the sentinel, then reads both from a second stream into an empty picture,
// once for each pair of level and form.
TEST_F(PictureRecordTest, EachLevelWritesItsVersionAndEveryVersionRoundTripsInBothForms)
{
    // Level 8 gives version 1, level 9 version 3 and level 10 version 4. None of these levels
    // gives version 2, so the test of that version builds its record by hand.
    struct Case {
        short level, version;
    } cases[] = {{8, 1}, {9, 3}, {10, 4}};
    for (const Case& c : cases)
        for (char form : entity_testing::kAllKinds) {
            auto p = patterned(5, 3);
            p->source.name = "photo.png";
            p->source.path = "/home/me/";
            Stream s;
            ASSERT_EQ(p->WriteOther(s.get(), form, c.level), ENT_IO_DONE);
            FILEIO_write_short(s.get(), form, kSentinel);
            const std::string record = s.bytes();
            // The version is looked up only in forms 1 and 2; the round trip below is checked for
            // every form in the list.
            if (form == 1 || form == 2) {
                EXPECT_EQ(versionOf(record, form), c.version) << "level " << c.level;
            }
            Stream in;
            Stream::fill(in, record);
            PictClass back;
            ASSERT_EQ(back.ReadOther(in.get(), form), ENT_IO_DONE) << "level " << c.level << " form " << int(form);
            EXPECT_EQ(FILEIO_read_short(in.get(), form), kSentinel) << "the next record reads correctly";
            EXPECT_EQ(back.width, 5);
            EXPECT_EQ(back.height, 3);
            EXPECT_EQ(back.scaled, 0);
            EXPECT_EQ(back.displayMode, 2);
            EXPECT_EQ(back.source.name, "photo.png");
            EXPECT_EQ(back.source.stream, nullptr);
            // This must hold for version 1 too, where the pixels have to come back from the three
            // colour planes. The planes carry no alpha, so the equality depends on patterned()
            // making every pixel opaque.
            EXPECT_EQ(bytes(back), bytes(*p)) << "level " << c.level;
            ASSERT_NE(back.DisplayImage(), nullptr) << "the display image comes back";
            // The overlay position and the corner points are expected only from version 3 on;
            // nothing is asserted about them for version 1.
            if (c.version >= 3) {
                EXPECT_EQ(back.overlayX, 0.25);
                EXPECT_EQ(back.overlayY, 0.5);
                EXPECT_EQ(back.GetNumDefPts(), 4);
                EXPECT_EQ(back.GetPts(1), Pt3D(5, 3, 0));
            }
        }
}

TEST_F(PictureRecordTest, APictureWithKeyAlphaKeepsItsAlphaInVersionThreeAndFour)
{
    for (short level : {9, 10}) {
        auto p = patterned(4, 4);
        // Byte 3 is the alpha of the first pixel. Level 8 is left out of the loop because a
        // version 1 record holds only colour planes.
        p->pixels[3] = 0;
        Stream s;
        ASSERT_EQ(p->WriteOther(s.get(), 2, level), ENT_IO_DONE);
        s.rewind();
        PictClass back;
        ASSERT_EQ(back.ReadOther(s.get(), 2), ENT_IO_DONE);
        EXPECT_EQ(back.pixels[3], 0) << level;
    }
}

TEST_F(PictureRecordTest, NativeOnlyWritesNoPlanesAndVersionFourStillCarriesThePng)
{
    testing_support::ScopedPrefs store;
    ASSERT_NE(store->fileGroup, nullptr);
    // Must be set before WriteOther, whose output it changes: the three plane lengths read below
    // are then 0.
    store->fileGroup->current.NativeOnly = true;
    auto p = patterned(6, 4);
    Stream s;
    ASSERT_EQ(p->WriteOther(s.get(), 2, 10), ENT_IO_DONE);
    const std::string record = s.bytes();
    // The three plane lengths follow the two strings (255 + 1 bytes each in
    // the binary form is not assumed): read the fields back.
    Stream in;
    // From here the head is read field by field, in the order in which RecordWriter::head writes
    // it. A field skipped with the wrong type would shift every later read, so a change to the
    // head's layout must be made here as well.
    Stream::fill(in, record);
    (void)FILEIO_GetDataSize(in.get(), 2);
    (void)FILEIO_read_short(in.get(), 2);
    char name[256];
    FILEIO_read_string(in.get(), 2, name, 255);
    FILEIO_read_string(in.get(), 2, name, 255);
    (void)FILEIO_read_short(in.get(), 2);
    (void)FILEIO_read_long(in.get(), 2);
    EXPECT_EQ(FILEIO_read_short(in.get(), 2), 0) << "no file reference is written";
    EXPECT_EQ(FILEIO_read_long(in.get(), 2), 0) << "no stream slot is written";
    (void)FILEIO_read_short(in.get(), 2);
    (void)FILEIO_read_short(in.get(), 2);
    (void)FILEIO_read_char(in.get(), 2);
    (void)FILEIO_read_char(in.get(), 2);
    // Four longs stand between the two single characters and the plane lengths.
    for (int i = 0; i < 4; ++i) (void)FILEIO_read_long(in.get(), 2);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(FILEIO_read_long(in.get(), 2), 0) << "plane " << c;
    Stream back;
    Stream::fill(back, record);
    PictClass read;
    ASSERT_EQ(read.ReadOther(back.get(), 2), ENT_IO_DONE);
    // The planes are empty, so equal bytes here can only come from the PNG, alpha included.
    EXPECT_EQ(bytes(read), bytes(*p)) << "the PNG carries the image";
}

TEST(PictureRunLength, EqualBytesEncodeInRunsOf255AndAlternatingBytesStayPlain)
{
    auto* plane = static_cast<uint8_t*>(SafeMalloc(1000, 1));
    // A plane of one value is the best case for runs: 1000 = 3 x 255 + 235, which makes four pairs
    // of count and value, or 8 bytes.
    std::memset(plane, 7, 1000);
    long length = 0;
    uint8_t* encoded = RunLengthEncode(plane, 1000, &length);
    ASSERT_EQ(length, 8);
    const std::vector<uint8_t> pairs(encoded, encoded + 8);
    EXPECT_EQ(pairs, (std::vector<uint8_t>{255, 7, 255, 7, 255, 7, 235, 7}));
    // After the call only the returned pointer is used and freed, not the plane that was passed
    // in.
    SafeFree(reinterpret_cast<long*>(encoded));
    auto* alternating = static_cast<uint8_t*>(SafeMalloc(4, 1));
    const uint8_t abab[4] = {1, 2, 1, 2};
    std::memcpy(alternating, abab, 4);
    uint8_t* kept = RunLengthEncode(alternating, 4, &length);
    // A negative length marks plain bytes, and its size is their number. As pairs, 1 2 1 2 would
    // take 8 bytes instead of 4, so the plain form is kept.
    EXPECT_EQ(length, -4);
    SafeFree(reinterpret_cast<long*>(kept));
}

// The planes taken straight from a picture's pixels are those of its display
// image, raw and encoded: runs, plain stretches and both at once.
TEST_F(PictureRecordTest, PlanesFromThePixelsAreThoseOfTheDisplayImage)
{
    // Gets the planes in two ways, from the pixels and from the display image, and compares
    // lengths and bytes. A failed ASSERT leaves only this lambda, so the later checks still run.
    auto check = [](PictClass& p, bool compress, const char* what) {
        uint8_t* direct[3] = {};
        uint8_t* shown[3] = {};
        long directLength[3] = {}, shownLength[3] = {};
        ASSERT_EQ(SYS_PixelsToRGB(p.pixels.get(), p.width, p.height, p.width * 4, true, &direct[0], &direct[1],
                                  &direct[2], &directLength[0], &directLength[1], &directLength[2], compress),
                  1)
            << what;
        CGImageRef image = PICT_DisplayImageOf(p);
        ASSERT_EQ(SYS_CGImageRefToRGB(&image, &shown[0], &shown[1], &shown[2], &shownLength[0], &shownLength[1],
                                      &shownLength[2], nullptr, compress),
                  1)
            << what;
        // The planes have buffers of their own, so the image can be released before they are
        // compared.
        Q2D_ReleaseImage(image);
        for (int c = 0; c < 3; ++c) {
            // Lengths are compared with their sign, so both ways must also choose the same form,
            // runs or plain. The sign is dropped afterwards to get the byte count for memcmp.
            ASSERT_EQ(directLength[c], shownLength[c]) << what << " plane " << c;
            const long n = directLength[c] < 0 ? -directLength[c] : directLength[c];
            EXPECT_EQ(std::memcmp(direct[c], shown[c], static_cast<size_t>(n)), 0) << what << " plane " << c;
            SafeFree(reinterpret_cast<long*>(direct[c]));
            SafeFree(reinterpret_cast<long*>(shown[c]));
        }
    };
    auto varied = patterned(7, 5);
    check(*varied, true, "varied pixels, encoded");
    check(*varied, false, "varied pixels, raw");
    // Rows of one colour each (runs), but for a few plain pixels.
    auto p = std::make_unique<PictClass>();
    std::vector<uint8_t> px(static_cast<size_t>(300) * 4 * 4, 0);
    // Red is 0, 60, 120 and 180 in the four rows. A row of 300 equal bytes is longer than the 255
    // one count can hold, so it needs at least two pairs, such as 255 and 45.
    for (size_t i = 0; i < px.size(); i += 4) px[i] = static_cast<uint8_t>(i / (300 * 4) * 60), px[i + 3] = 255;
    // Green rises 0, 4, 8 up to 36 over the first ten pixels and is 0 after them, which puts a
    // plain stretch and a long run into the same plane.
    for (size_t i = 0; i < 40; i += 4) px[i + 1] = static_cast<uint8_t>(i);
    p->SetPixels(300, 4, px.data());
    check(*p, true, "runs");
}

// Compares the display image of a version 1 record, which has only planes, with that of a version
// 3 record, which also has the pixels, and checks when each image is made.
TEST_F(PictureRecordTest, APictureReadWithItsPixelsMakesTheDisplayImageOfItsPlanesWhenFirstAsked)
{
    // Runs of several lengths and single pixels in every channel.
    auto p = std::make_unique<PictClass>();
    std::vector<uint8_t> px(static_cast<size_t>(64) * 40 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        const size_t n = i / 4, x = n % 64, y = n / 64;
        // Red changes every 8 columns. Green changes every 5 rows, so 5 x 64 = 320 equal values
        // follow each other, more than one count holds.
        px[i] = static_cast<uint8_t>((x / 8) * 30), px[i + 1] = static_cast<uint8_t>((y / 5) * 20);
        // Blue is 90 except in every third column, where it follows the pixel number, so single
        // values stand between pairs of 90.
        px[i + 2] = static_cast<uint8_t>(x % 3 == 0 ? n * 7 : 90), px[i + 3] = 255;
    }
    p->SetPixels(64, 40, px.data());
    auto readAt = [&](short level, PictClass& back) {
        Stream s;
        ASSERT_EQ(p->WriteOther(s.get(), 2, level), ENT_IO_DONE);
        s.rewind();
        ASSERT_EQ(back.ReadOther(s.get(), 2), ENT_IO_DONE);
    };
    PictClass planesOnly, withPixels;
    readAt(8, planesOnly);
    readAt(9, withPixels);
    // The member is looked at before DisplayImage() is called, because that call makes a missing
    // image and would hide the difference.
    ASSERT_NE(planesOnly.cgImage, nullptr) << "a record without pixels shows its planes at once";
    EXPECT_EQ(withPixels.cgImage, nullptr) << "nothing is decoded for the screen while a document loads";
    CGImageRef fromPlanes = planesOnly.DisplayImage(), fromPixels = withPixels.DisplayImage();
    ASSERT_NE(fromPixels, nullptr);
    // The second call must return the same pointer: the image is kept by the picture and not built
    // anew.
    EXPECT_EQ(withPixels.DisplayImage(), fromPixels) << "made once";
    ASSERT_EQ(fromPixels->width, fromPlanes->width);
    ASSERT_EQ(fromPixels->height, fromPlanes->height);
    for (int y = 0; y < fromPlanes->height; ++y)
        for (int x = 0; x < fromPlanes->width; ++x)
            for (int c = 0; c < 3; ++c) {
                // Each image is indexed with its own bytesPerRow, since the two need not pad their
                // rows alike. Only the three colour channels are compared.
                const size_t a = static_cast<size_t>(y) * fromPlanes->bytesPerRow + x * 4 + c;
                const size_t b = static_cast<size_t>(y) * fromPixels->bytesPerRow + x * 4 + c;
                ASSERT_EQ(fromPixels->pixels[b], fromPlanes->pixels[a]) << x << "," << y << " channel " << c;
            }
}

// Writes a record field by field, the way old documents and damaged ones do.
struct RecordWriter {
    Stream s;
    char form;
    long position = 0;
    explicit RecordWriter(char f) : form(f) { position = FILEIO_GetDataPos(s.get(), form); }
    // Writes the plane lengths but not the planes; their bytes must follow through raw(). A
    // negative length announces plain bytes, a positive one encoded pairs, and 0 no plane.
    void head(short version, short w, short h, long pictSize, const std::vector<long>& planes)
    {
        FILEIO_write_short(s.get(), form, version);
        char name[256] = {};
        FILEIO_write_string(s.get(), form, name, 255);
        FILEIO_write_string(s.get(), form, name, 255);
        FILEIO_write_short(s.get(), form, 0);
        FILEIO_write_long(s.get(), form, 0);
        // A file reference and a stream slot from another run.
        FILEIO_write_short(s.get(), form, 77);
        FILEIO_write_long(s.get(), form, 0x12345678);
        FILEIO_write_short(s.get(), form, w);
        FILEIO_write_short(s.get(), form, h);
        FILEIO_write_char(s.get(), form, 1);
        FILEIO_write_char(s.get(), form, 1);
        // A flag tells whether legacy picture data follows, and the next field gives its size.
        FILEIO_write_long(s.get(), form, pictSize != 0 ? 1 : 0);
        FILEIO_write_long(s.get(), form, pictSize);
        FILEIO_write_long(s.get(), form, 0);
        FILEIO_write_long(s.get(), form, 0);
        for (long l : planes) FILEIO_write_long(s.get(), form, l);
    }
    void raw(const std::vector<uint8_t>& b)
    {
        if (!b.empty()) FILEIO_write_rawdata(s.get(), form, b.data(), static_cast<long>(b.size()));
    }
    // Call it once, last. The size is filled in before the sentinel is written, so the sentinel
    // lies outside the record.
    std::string finish()
    {
        FILEIO_SetDataSize(s.get(), form, position);
        FILEIO_write_short(s.get(), form, kSentinel);
        return s.bytes();
    }
};

TEST_F(PictureRecordTest, AVersionTwoRecordIsReadWithoutTheOverlayPosition)
{
    for (char form : {char(1), char(2)}) {
        RecordWriter w(form);
        w.head(2, 2, 1, 0, {0, 0, 0});
        // The pixel head is width 2, height 1, data size 8 and 32 bits: 2 x 1 x 4 = 8, matching
        // the eight bytes written next.
        for (long v : {2L, 1L, 8L, 32L}) FILEIO_write_long(w.s.get(), form, v);
        w.raw({1, 2, 3, 4, 5, 6, 7, 8});
        FILEIO_write_long(w.s.get(), form, 0);
        Stream in;
        Stream::fill(in, w.finish());
        PictClass back;
        ASSERT_EQ(back.ReadOther(in.get(), form), ENT_IO_DONE) << int(form);
        EXPECT_EQ(FILEIO_read_short(in.get(), form), kSentinel);
        EXPECT_EQ(bytes(back), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
        // head() stored 77 and 0x12345678 in these two fields. The stream is a pointer in memory,
        // so a value taken from a file must never end up in it.
        EXPECT_EQ(back.source.reserved, 0) << "the file reference is cleared";
        EXPECT_EQ(back.source.stream, nullptr);
    }
}

TEST_F(PictureRecordTest, LegacyPictureDataKeepsItsBytesAndItsPlanesShow)
{
    RecordWriter w(2);
    // One pixel: the planes are plain single bytes.
    w.head(1, 1, 1, 3, {-1, -1, -1});
    // The legacy bytes come before the planes, and their number must equal the pictSize of 3 given
    // to head().
    w.raw({9, 8, 7});
    w.raw({200});
    w.raw({100});
    w.raw({50});
    Stream in;
    Stream::fill(in, w.finish());
    PictClass back;
    ASSERT_EQ(back.ReadOther(in.get(), 2), ENT_IO_DONE);
    EXPECT_EQ(FILEIO_read_short(in.get(), 2), kSentinel);
    EXPECT_EQ(back.pictHandleSize, 3);
    ASSERT_NE(back.cgImage, nullptr);
    ASSERT_NE(back.pixels, nullptr);
    // The record has no pixel block, so the pixels are built from the planes: the first plane
    // gives byte 0 and the third gives byte 2.
    EXPECT_EQ(back.pixels[0], 200);
    EXPECT_EQ(back.pixels[2], 50);
    // Saved again, the legacy bytes go with it.
    Stream out;
    // Level 10 turns the version 1 record into version 4, so the legacy bytes must survive a
    // change of version.
    ASSERT_EQ(back.WriteOther(out.get(), 2, 10), ENT_IO_DONE);
    out.rewind();
    PictClass again;
    ASSERT_EQ(again.ReadOther(out.get(), 2), ENT_IO_DONE);
    EXPECT_EQ(again.pictHandleSize, 3);
}

TEST_F(PictureRecordTest, DamagedRecordsArePassedOverWholeAndTheNextRecordReads)
{
    // For a 2 x 2 picture a plane needs 4 bytes and the pixels 2 x 2 x 4 = 16. So 12 is a wrong
    // size, 16 is right but no pixel bytes follow, and planes of 3 bytes are too short. The pair
    // 200, 1 would unpack to 200 bytes where 4 fit. The absurd width comes with a size that
    // agrees, 30000 x 2 x 4 = 240000, so a check of the product alone would not catch it.
    struct Case {
        const char* what;
        short version, w, h;
        std::vector<long> planes;
        std::vector<uint8_t> planeBytes;
        std::vector<long> pixelHead;  // width, height, size, bits (versions 2 and 3)
    } cases[] = {
        {"absurd width", 3, 30000, 2, {0, 0, 0}, {}, {30000, 2, 240000, 32}},
        {"negative height", 1, 2, -5, {0, 0, 0}, {}, {}},
        {"data size not w x h x 4", 3, 2, 2, {0, 0, 0}, {}, {2, 2, 12, 32}},
        {"data size beyond the record", 3, 2, 2, {0, 0, 0}, {}, {2, 2, 16, 32}},
        {"plane beyond the record", 1, 2, 2, {-4, -4, 400000}, {1, 2, 3, 4, 1, 2, 3, 4}, {}},
        {"short plane", 1, 2, 2, {-3, -3, -3}, {1, 2, 3, 1, 2, 3, 1, 2, 3}, {}},
        {"run-length overrun", 1, 2, 2, {2, 2, 2}, {200, 1, 200, 1, 200, 1}, {}},
        {"unknown version", 9, 2, 2, {0, 0, 0}, {}, {}},
    };
    for (char form : {char(1), char(2)})
        for (const Case& c : cases) {
            RecordWriter w(form);
            w.head(c.version, c.w, c.h, 0, c.planes);
            w.raw(c.planeBytes);
            // Cases of version 1 and of the unknown version leave this empty, and their records
            // end after the planes.
            if (!c.pixelHead.empty())
                for (long v : c.pixelHead) FILEIO_write_long(w.s.get(), form, v);
            Stream in;
            Stream::fill(in, w.finish());
            PictClass back;
            // Skipped means refused but passed over: the picture gets no pixels, and the stream is
            // still moved to the end that the size field gives.
            EXPECT_EQ(back.ReadOther(in.get(), form), ENT_IO_SKIPPED) << c.what;
            EXPECT_EQ(FILEIO_read_short(in.get(), form), kSentinel) << c.what << ": the stream stands at the record's end";
            EXPECT_EQ(back.pixels, nullptr) << c.what;
        }
}

TEST_F(PictureRecordTest, ARecordWhoseSizeEndsInsideItsHeadIsNotReadPastItsEnd)
{
    // A whole 40 x 25 picture follows the head, but the size field says the
    // record ends after eight bytes: nothing of what follows is the record's.
    for (char form : {char(1), char(2)}) {
        RecordWriter w(form);
        // The data itself is sound: each plane has 40 x 25 = 1000 plain bytes, 3000 in all. Only
        // the size field is made wrong, so a reader that ignored it would succeed and fail this
        // test.
        w.head(1, 40, 25, 0, {-1000, -1000, -1000});
        w.raw(std::vector<uint8_t>(3000, 90));
        std::string record = w.finish();
        // A second, short record is written only to get a correctly formed size field for two
        // longs.
        RecordWriter small(form);
        FILEIO_write_long(small.s.get(), form, 0);
        FILEIO_write_long(small.s.get(), form, 0);
        const std::string field = small.finish();
        // The size field takes 4 bytes in form 2 and 12 in form 1. It is replaced by one of equal
        // length, so everything after it keeps its place.
        const size_t fieldBytes = form == 2 ? 4 : 12;
        record.replace(0, fieldBytes, field.substr(0, fieldBytes));
        Stream in;
        Stream::fill(in, record);
        PictClass back;
        // Any result but success will do here, and the position of the stream afterwards is not
        // checked.
        EXPECT_NE(back.ReadOther(in.get(), form), ENT_IO_DONE) << int(form);
        EXPECT_EQ(back.pixels, nullptr) << int(form);
        EXPECT_EQ(back.cgImage, nullptr) << int(form);
    }
}

TEST_F(PictureRecordTest, APngStreamAnnouncingAnotherSizeIsNotDecoded)
{
    auto p = patterned(4, 4);
    Stream s;
    ASSERT_EQ(p->WriteOther(s.get(), 2, 10), ENT_IO_DONE);
    FILEIO_write_short(s.get(), 2, kSentinel);
    std::string record = s.bytes();
    // The PNG's header chunk holds its width at bytes 16 to 19.
    const size_t png = record.find("\x89PNG");
    ASSERT_NE(png, std::string::npos);
    // PNG stores numbers with the highest byte first, so byte 19 is the lowest of the width: 4
    // becomes 9, while the record's own width field still says 4.
    record[png + 19] = 9;
    Stream in;
    Stream::fill(in, record);
    PictClass back;
    EXPECT_EQ(back.ReadOther(in.get(), 2), ENT_IO_SKIPPED);
    // Even when the PNG is refused, the whole record is passed over and the next one can be read.
    EXPECT_EQ(FILEIO_read_short(in.get(), 2), kSentinel);
}

TEST_F(PictureRecordTest, StreamKindFourIsNotRead)
{
    // The stream stays empty: kind 4 has to be turned down without needing any data.
    Stream s;
    PictClass back;
    EXPECT_EQ(back.ReadOther(s.get(), 4), ENT_IO_SKIPPED);
}

}  // namespace
