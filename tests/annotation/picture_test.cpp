// The picture entity: fitting into 2048 pixels, copies that never share
// pixels or legacy data, extents, the triangle pick, corner stretching,
// Modify's kinds and undo of an image change; its image forms and files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "annotation/picture.h"
#include "annotation_fixture.h"
#include "base/math/matrix4.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/links.h"
#include "entities/core/select_records.h"
#include "support/log_capture.h"
#include "support/misc_snapshot.h"

namespace {

Matrix4 shift(double dx, double dy, double dz)
{
    Matrix4 m;
    m.id();
    m.translate(dx, dy, dz);
    return m;
}

class PictureTest : public AnnotationTest {
protected:
    void SetUp() override
    {
        AnnotationTest::SetUp();
        PICT_InstallKind();
        // One model unit a pixel, y down as window rows go.
        view.SetWinLimits(0, 0, 400, 400);
        view.SetViewLimits(0, 0, -100, 400, 400, 100, 0);
        curview = &view;
    }
    void TearDown() override
    {
        curview = nullptr;
        ENT_RegisterKind(ENT_PICTURE, nullptr);
        AnnotationTest::TearDown();
    }
    // A w x h picture whose pixel (x, y) (row 0 the bottom) is (x, y, x ^ y, 255).
    static std::unique_ptr<PictClass> patterned(int w, int h)
    {
        auto p = std::make_unique<PictClass>();
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* q = px.data() + (static_cast<size_t>(y) * w + x) * 4;
                q[0] = static_cast<uint8_t>(x * 7), q[1] = static_cast<uint8_t>(y * 5), q[2] = static_cast<uint8_t>(x ^ y),
                q[3] = 255;
            }
        p->SetPixels(w, h, px.data());
        return p;
    }
    static std::vector<uint8_t> bytes(const PictClass& p)
    {
        return p.pixels != nullptr ? std::vector<uint8_t>(p.pixels.get(), p.pixels.get() + p.dataSize)
                                   : std::vector<uint8_t>{};
    }
    // A placed picture of corners (x0, y0) top-left and (x1, y1) bottom-right.
    static void place(PictClass& p, double x0, double y0, double x1, double y1)
    {
        const Pt3D c[4] = {Pt3D(x0, y0, 0), Pt3D(x1, y1, 0), Pt3D(x0, y1, 0), Pt3D(x1, y0, 0)};
        p.AssignPts(c, 4);
    }
    std::string writePng(const PictClass& p, const char* name)
    {
        const std::string path = file(name);
        PictClass copy(p);
        EXPECT_EQ(copy.SaveToFile(path), 1) << path;
        return path;
    }
    ViewClass view;
};

TEST(PictureFitting, LargeImagesAreFittedInto2048KeepingTheirAspect)
{
    struct Case {
        long w, h, fw, fh;
    } cases[] = {{4000, 1000, 2048, 512}, {1000, 3000, 682, 2048}, {3000, 3000, 2048, 2048}, {2049, 100, 2048, 99},
                 {2048, 2048, 2048, 2048}, {100, 50, 100, 50}};
    for (const Case& c : cases) {
        long fw = 0, fh = 0;
        PICT_FitSize(c.w, c.h, &fw, &fh);
        EXPECT_EQ(fw, c.fw) << c.w << " x " << c.h;
        EXPECT_EQ(fh, c.fh) << c.w << " x " << c.h;
    }
}

TEST_F(PictureTest, ALoadedFileWiderThan2048IsResampledTo2048By512)
{
    auto big = patterned(4000, 1000);
    const std::string path = writePng(*big, "wide.png");
    PictClass loaded(path.c_str(), true);
    EXPECT_FALSE(loaded.invalid);
    EXPECT_EQ(loaded.width, 2048);
    EXPECT_EQ(loaded.height, 512);
    EXPECT_EQ(loaded.dataSize, 2048L * 512 * 4);
    ASSERT_NE(loaded.cgImage, nullptr);
    EXPECT_EQ(loaded.cgImage->width, 2048);
}

TEST_F(PictureTest, AFilesIconIsTheStockIconOfItsKindAt128Square)
{
    // Copied: the folder the query names changes with the next call.
    const std::string withoutIcons = SYS_QueryInstallFolder(nullptr, 0);
    SYS_SetAppPath();  // the built installation, with its icons
    PictClass document, other;
    ASSERT_EQ(SYS_RefIconToPictClass(FileNameSpec("/parts/Bracket.ke"), document), 1);
    ASSERT_EQ(SYS_RefIconToPictClass(FileNameSpec("/parts/notes.txt"), other), 1);
    for (PictClass* p : {&document, &other}) {
        EXPECT_FALSE(p->invalid);
        EXPECT_EQ(p->width, 128);
        EXPECT_EQ(p->height, 128);
        ASSERT_NE(p->pixels, nullptr);
        EXPECT_EQ(p->dataSize, 128L * 128 * 4);
    }
    EXPECT_NE(std::memcmp(document.pixels.get(), other.pixels.get(), 128 * 128 * 4), 0) << "each kind its own icon";
    // An installation without its icons: nothing, and the picture as it was.
    SYS_SetAppPath(withoutIcons);
    PictClass kept(1, 2, 3, true);
    EXPECT_EQ(SYS_RefIconToPictClass(FileNameSpec("/parts/Bracket.ke"), kept), 0);
    EXPECT_EQ(kept.pixels[0], 1);
}

TEST_F(PictureTest, CopiesAndAssignmentsNeverShareLegacyDataOrPixels)
{
    auto a = patterned(3, 2);
    a->pictHandle.reset(new uint8_t[5]{1, 2, 3, 4, 5});
    a->pictHandleSize = 5;
    a->bmpHandle.reset(new uint8_t[2]{9, 9});
    a->bmpHandleSize = 2;
    a->RGBToPict();
    place(*a, 10, 10, 40, 30);
    a->m_flags.selected = 1;

    PictClass copied(*a);
    EXPECT_NE(copied.pixels.get(), a->pixels.get());
    EXPECT_EQ(bytes(copied), bytes(*a));
    EXPECT_EQ(copied.pictHandle, nullptr);
    EXPECT_EQ(copied.pictHandleSize, 0);
    EXPECT_EQ(copied.bmpHandle, nullptr);
    ASSERT_NE(copied.cgImage, nullptr);
    EXPECT_NE(copied.cgImage, a->cgImage);
    // The copy constructor keeps an empty entity's corners and flags.
    EXPECT_EQ(copied.GetPts(1), Pt3D(0, 0, 0));
    EXPECT_EQ(copied.m_flags.selected, 0);

    PictClass assigned;
    assigned = *a;
    EXPECT_NE(assigned.pixels.get(), a->pixels.get());
    EXPECT_EQ(bytes(assigned), bytes(*a));
    EXPECT_EQ(assigned.pictHandle, nullptr);
    EXPECT_EQ(assigned.GetPts(1), Pt3D(40, 30, 0)) << "assignment takes the corners";
    EXPECT_EQ(assigned.m_flags.selected, 0);
    EXPECT_NE(assigned.m_flags.id, a->m_flags.id);

    std::unique_ptr<EntData> moved(a->Copy(shift(5, 0, 0)));
    auto* m = static_cast<PictClass*>(moved.get());
    EXPECT_EQ(m->GetPts(0), Pt3D(15, 10, 0));
    EXPECT_NE(m->pixels.get(), a->pixels.get());
    EXPECT_EQ(m->pictHandle, nullptr);

    const uint8_t* before = a->pixels.get();
    PictClass& self = *a;
    self = *a;
    EXPECT_EQ(a->pixels.get(), before) << "self-assignment changes nothing";
    EXPECT_EQ(a->pictHandleSize, 5);
    EXPECT_EQ(a->m_flags.selected, 1);
}

TEST_F(PictureTest, AnIconHasTheExtentsOfA200By20BoxButIsPickedByItsCorners)
{
    auto p = patterned(4, 4);
    place(*p, 100, 100, 150, 300);
    p->DisplayMode(2);
    // The caller starts the box; the picture grows it.
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    p->GetExtents(0, &lo, &hi);
    short x0 = 0, y0 = 0;
    view.ModToWin(Pt3D(100, 100, 0), &x0, &y0);
    double ex = 0, ey = 0, ez = 0;
    view.WinToMod(static_cast<short>(x0 + 200), static_cast<short>(y0 + 20), &ex, &ey, &ez);
    // Window rounding may add a pixel.
    EXPECT_NEAR(std::fabs(hi.x - lo.x), std::fabs(ex - 100), 1.01);
    EXPECT_NEAR(std::fabs(hi.y - lo.y), std::fabs(ey - 100), 1.01);
    // A window point inside the stored quadrilateral, far outside the box.
    double mx = 0, my = 0;
    view.ModToWin(Pt3D(125, 250, 0), &mx, &my);
    EXPECT_EQ(PictInExtents(p.get(), static_cast<int>(mx), static_cast<int>(my)), 1);
}

TEST_F(PictureTest, APickOnTheSharedDiagonalOrAnOuterEdgeMisses)
{
    auto p = patterned(2, 2);
    place(*p, 100, 100, 200, 200);
    auto win = [&](double x, double y) {
        double wx = 0, wy = 0;
        view.ModToWin(Pt3D(x, y, 0), &wx, &wy);
        return std::pair<int, int>(static_cast<int>(std::lround(wx)), static_cast<int>(std::lround(wy)));
    };
    const auto inside = win(130, 120), diagonal = win(150, 150), edge = win(150, 100), outside = win(250, 150);
    EXPECT_EQ(PictInExtents(p.get(), inside.first, inside.second), 1);
    EXPECT_EQ(PictInExtents(p.get(), diagonal.first, diagonal.second), 0) << "on the diagonal from corner 2 to corner 3";
    EXPECT_EQ(PictInExtents(p.get(), edge.first, edge.second), 0);
    EXPECT_EQ(PictInExtents(p.get(), outside.first, outside.second), 0);
}

TEST_F(PictureTest, StretchingACornerMovesItsTwoNeighboursAlongTheirEdges)
{
    auto p = patterned(2, 2);
    place(*p, 0, 0, 100, 50);  // corner 0 top-left (0, 0), 1 (100, 50), 2 (0, 50), 3 (100, 0)
    const long part = 0;
    p->SetSelectPIds(1, &part, 1);
    p->Modify(1, shift(-10, -5, 0), nullptr);
    EXPECT_EQ(p->GetPts(0), Pt3D(-10, -5, 0));
    EXPECT_EQ(p->GetPts(3), Pt3D(100, -5, 0)) << "corner 3 moves by (0, dy)";
    EXPECT_EQ(p->GetPts(2), Pt3D(-10, 50, 0)) << "corner 2 moves by (dx, 0)";
    EXPECT_EQ(p->GetPts(1), Pt3D(100, 50, 0));
}

TEST_F(PictureTest, AStretchOntoTheOppositeCornerIsRefused)
{
    auto p = patterned(2, 2);
    place(*p, 0, 0, 100, 50);
    const long part = 0;
    p->SetSelectPIds(1, &part, 1);
    // Corner 3 would land on corner 1: refused, and corner 0 stays.
    p->Modify(1, shift(0, 50, 0), nullptr);
    EXPECT_EQ(p->GetPts(0), Pt3D(0, 0, 0));
    EXPECT_EQ(p->GetPts(3), Pt3D(100, 0, 0));
}

TEST_F(PictureTest, ModifyWithoutSelectedPartsMovesTheWholePicture)
{
    auto p = patterned(2, 2);
    place(*p, 0, 0, 100, 50);
    p->Modify(1, shift(7, 3, 0), nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p->GetPts(i) - Pt3D(7, 3, 0), Pt3D(i == 1 || i == 3 ? 100 : 0, i == 1 || i == 2 ? 50 : 0, 0));
}

TEST_F(PictureTest, AnUndoneImageChangeLeavesAConsistentPicture)
{
    auto& [block, restore, release, saves] = testing_support::catchMiscSnapshots();
    auto p = patterned(4, 3);
    place(*p, 0, 0, 40, 30);
    const std::vector<uint8_t> before = bytes(*p);
    p->Undo(UndoActionType(6), 0);
    ASSERT_NE(restore, nullptr);
    {
        auto bigger = patterned(16, 9);
        p->CopyData(bigger.get());
    }
    ASSERT_EQ(p->width, 16);
    ASSERT_EQ(restore(p.get(), reinterpret_cast<long*>(block.data()), static_cast<long>(block.size())), 1);
    EXPECT_EQ(p->width, 4);
    EXPECT_EQ(p->height, 3);
    EXPECT_EQ(p->dataSize, 4L * 3 * 4) << "width x height always matches the pixel buffer";
    EXPECT_EQ(bytes(*p), before);
    // The restore took the saved copy over: releasing the block frees nothing twice.
    release(p.get(), reinterpret_cast<long*>(block.data()), static_cast<long>(block.size()));
    // An action outside 1 to 15 is refused without ending the program.
    p->Undo(UndoActionType(16), 0);
    p->Undo(UndoActionType(0), 0);
}

// ---- Image forms and files ----

TEST(PictureFormats, TheExtensionChoosesFreeImagesFormatWithoutRegardToCase)
{
    struct Case {
        const char* name;
        short format;
    } cases[] = {{"a.JPG", 2}, {"b.jpeg", 2}, {"c.jpe", 2}, {"a.tar.tga", 17}, {"noextension", -1},
                 {"png", 13},  {"x.Tiff", 18}, {"y.lwi", -1}, {"z.gif", 25},     {"w.ico", 1}};
    for (const Case& c : cases) EXPECT_EQ(PictClass::GetFormatFromFileName(c.name), c.format) << c.name;
}

TEST_F(PictureTest, SmallImagesRoundTripThroughEveryWritableFormat)
{
    auto p = patterned(16, 8);
    struct Case {
        const char* ext;
        int tolerance;  // per channel
        bool exactSize;
    } cases[] = {{"png", 0, true}, {"bmp", 0, true}, {"tif", 0, true}, {"tga", 0, true}, {"jpg", 24, true},
                 {"gif", 64, true}, {"ico", 0, false}};
    for (const Case& c : cases) {
        const std::string path = file(std::string("round.") + c.ext);
        PictClass copy(*p);
        ASSERT_EQ(copy.SaveToFile(path), 1) << c.ext;
        PictClass back;
        ASSERT_EQ(back.LoadFromFile(path), 1) << c.ext;
        if (!c.exactSize) {
            EXPECT_EQ(back.width, 128) << "icons are written at 128 x 128";
            EXPECT_EQ(back.height, 128);
            continue;
        }
        ASSERT_EQ(back.width, 16) << c.ext;
        ASSERT_EQ(back.height, 8) << c.ext;
        int worst = 0;
        for (long i = 0; i < p->dataSize; ++i)
            if (i % 4 != 3) worst = std::max(worst, std::abs(int(back.pixels[i]) - int(p->pixels[i])));
        EXPECT_LE(worst, c.tolerance) << c.ext;
        EXPECT_EQ(back.pixels[3], 255) << c.ext;
    }
}

namespace {

void bigEndian(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

uint32_t crc32Of(const std::string& bytes)
{
    uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xffffffffu;
}

void chunk(std::string& png, const char* type, const std::string& data)
{
    bigEndian(png, static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    png += body;
    bigEndian(png, crc32Of(body));
}

// A small PNG file whose header announces w x h grey pixels, with the first
// bytes of its pixel rows only (as a bomb has a few megabytes of them).
std::string announcingPng(uint32_t w, uint32_t h)
{
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    bigEndian(header, w);
    bigEndian(header, h);
    header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, deflate, no filter, no interlace
    chunk(png, "IHDR", header);
    // A zlib stream of one stored block of 64 zero bytes, not the last.
    std::string data = "\x78\x01";
    data += std::string("\x00\x40\x00\xbf\xff", 5);
    data += std::string(64, '\0');
    chunk(png, "IDAT", data);
    chunk(png, "IEND", "");
    return png;
}

}  // namespace

// A picture's header is read before its pixels: one that announces more
// than the readers take (a small compressed file can announce billions of
// pixels) is refused with a message, without a byte decoded, by the
// renderer's reader and by the picture's own load alike.
TEST_F(PictureTest, APictureAnnouncingMorePixelsThanTheReadersTakeIsRefusedFromItsHeader)
{
    const struct {
        uint32_t w, h;
    } cases[] = {{40000, 40000}, {40000, 10}, {20000, 20000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const std::string path = file("announcing.png");
        std::ofstream(path, std::ios::binary) << announcingPng(c.w, c.h);
        testing_support::LogCapture log;
        PictRenderImage image;
        EXPECT_FALSE(PICT_ReadImageFile(path, image));
        EXPECT_TRUE(log.contains("larger than a picture may be")) << log.all();
        EXPECT_TRUE(log.contains(path)) << "the message names the file";
        log.clear();
        PictClass picture;
        EXPECT_EQ(picture.LoadFromFile(path), 0);
        EXPECT_TRUE(log.contains("larger than a picture may be")) << log.all();
    }
    // Within the limits the same kind of file is decoded (and found short).
    const std::string path = file("small.png");
    std::ofstream(path, std::ios::binary) << announcingPng(8, 8);
    testing_support::LogCapture log;
    PictRenderImage image;
    PICT_ReadImageFile(path, image);
    EXPECT_FALSE(log.contains("larger than a picture may be")) << log.all();
}

TEST_F(PictureTest, TheRedChannelStaysRedThroughFreeImage)
{
    PictClass red(255, 0, 0, true);
    const std::string path = file("red.png");
    ASSERT_EQ(red.SaveToFile(path), 1);
    PictClass back;
    ASSERT_EQ(back.LoadFromFile(path), 1);
    EXPECT_EQ(back.pixels[0], 255);
    EXPECT_EQ(back.pixels[2], 0);
    // The display image is top-down: its row 0 is pixel-buffer row height - 1.
    ASSERT_NE(back.cgImage, nullptr);
    EXPECT_EQ(back.cgImage->pixels[0], 255);
}

TEST_F(PictureTest, AllZeroAlphaLoadsOpaqueAndOtherAlphaIsKept)
{
    auto p = patterned(4, 4);
    for (long i = 3; i < p->dataSize; i += 4) p->pixels[i] = 0;
    const std::string clear = file("clear.png");
    ASSERT_EQ(PictClass(*p).SaveToFile(clear), 1);
    PictClass a;
    ASSERT_EQ(a.LoadFromFile(clear), 1);
    for (long i = 3; i < a.dataSize; i += 4) ASSERT_EQ(a.pixels[i], 255);

    p->pixels[3] = 77;
    const std::string some = file("some.png");
    ASSERT_EQ(PictClass(*p).SaveToFile(some), 1);
    PictClass b;
    ASSERT_EQ(b.LoadFromFile(some), 1);
    EXPECT_EQ(b.pixels[3], 77);
    EXPECT_EQ(b.pixels[7], 0);
}

TEST_F(PictureTest, SixteenBitsAChannelAreToneMappedTo32Bits)
{
    // A 48-bit TIFF written by FreeImage through our own save path is not
    // possible; a deep HDR image is: its floats are tone-mapped on load.
    auto p = patterned(8, 8);
    const std::string hdr = file("deep.hdr");
    ASSERT_EQ(PictClass(*p).SaveToFile(hdr), 1);
    PictClass back;
    ASSERT_EQ(back.LoadFromFile(hdr), 1);
    EXPECT_EQ(back.bitsPerPixel, 32);
    EXPECT_EQ(back.width, 8);
}

TEST_F(PictureTest, AGifIsAPaletteImage)
{
    auto p = patterned(8, 8);
    const std::string gif = file("pal.gif");
    ASSERT_EQ(PictClass(*p).SaveToFile(gif), 1);
    std::ifstream in(gif, std::ios::binary);
    char head[6] = {};
    in.read(head, 6);
    EXPECT_EQ(std::string(head, 3), "GIF");
}

TEST_F(PictureTest, TheKeyColourOfARenderImageIsTransparent)
{
    PictRenderImage r;
    r.width = 2, r.height = 1;
    r.rgb = {251, 252, 253, 251, 252, 254};
    PictClass p(r, true);
    ASSERT_EQ(p.width, 2);
    EXPECT_EQ(p.pixels[3], 0);
    EXPECT_EQ(p.pixels[7], 255);
}

// A picture of a render image holds its pixels once: the display image is
// made when first asked for, top-down as every display image.
TEST_F(PictureTest, APictureOfARenderImageMakesItsDisplayImageWhenFirstAsked)
{
    PictRenderImage r;
    r.width = 2, r.height = 2;
    r.rgb = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    PictClass p(r, true);
    EXPECT_EQ(p.cgImage, nullptr) << "no second copy of the pixels before a drawing asks";
    const CGImageRef shown = p.DisplayImage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width, 2);
    EXPECT_EQ(shown->pixels[0], 10) << "render row 0 is the display image's top row";
    EXPECT_EQ(shown->pixels[shown->bytesPerRow + 4], 100);
    EXPECT_EQ(p.DisplayImage(), shown) << "made once";
}

TEST_F(PictureTest, ARenderImageWiderThan2048IsFittedLikeALoadedFile)
{
    PictRenderImage r;
    r.width = 3000, r.height = 10;
    r.rgb.assign(static_cast<size_t>(3000) * 10 * 3, 90);
    PictClass p(r, true);
    EXPECT_FALSE(p.invalid);
    EXPECT_EQ(p.width, 2048);
    EXPECT_EQ(p.height, 6);
    EXPECT_EQ(p.dataSize, 2048L * 6 * 4);
}

TEST_F(PictureTest, RenderImagesRoundTripWithRenderRowZeroAtTheTop)
{
    auto p = patterned(3, 2);
    p->SaveToRenderImage();
    ASSERT_NE(p->renderImage, nullptr);
    // Render row 0 holds pixel-buffer row height - 1 (the top of the image).
    EXPECT_EQ(p->renderImage->rgb[1], p->pixels[(1 * 3 + 0) * 4 + 1]);
    PictClass back(*p->renderImage, true);
    EXPECT_EQ(bytes(back), bytes(*p));
}

TEST_F(PictureTest, RescaleGivesTheNewSizeAndItsPixelRectangle)
{
    auto p = patterned(10, 6);
    p->Rescale(20, 3);
    EXPECT_EQ(p->width, 20);
    EXPECT_EQ(p->height, 3);
    EXPECT_EQ(p->dataSize, 20L * 3 * 4);
    EXPECT_EQ(p->GetPts(1), Pt3D(20, 3, 0));
    ASSERT_NE(p->cgImage, nullptr);
}

TEST_F(PictureTest, PastePictLeavesTheCornersAtTheOriginAndRefusesOutsidePositions)
{
    auto p = patterned(8, 8);
    PictClass white(255, 255, 255, true);
    white.Rescale(2, 2);
    EXPECT_EQ(p->PastePict(white, 8, 0, 256), 0);
    EXPECT_EQ(p->PastePict(white, 0, 8, 256), 0);
    ASSERT_EQ(p->PastePict(white, 0, 0, 256), 1);
    EXPECT_EQ(p->cgImage, nullptr);
    EXPECT_EQ(p->GetPts(1), Pt3D(0, 0, 0));
    // FreeImage's top is the image's top row: pixel-buffer row height - 1.
    EXPECT_EQ(p->pixels[(7 * 8 + 0) * 4], 255);
}

TEST_F(PictureTest, ATextColourFileWithoutAlphaIsOpaqueWithItsFirstLineOnTop)
{
    PictClass p;
    ASSERT_EQ(p.ReadRGBdataFromText("colours", "2\n2\n0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n268\n"), 1);
    EXPECT_EQ(p.width, 2);
    EXPECT_EQ(p.height, 2);
    // The file's first pixel is the top-left: pixel-buffer row 1.
    EXPECT_EQ(p.pixels[(1 * 2 + 0) * 4], 1);
    EXPECT_EQ(p.pixels[(0 * 2 + 1) * 4 + 2], 12) << "only the low 8 bits of 268 count";
    for (long i = 3; i < p.dataSize; i += 4) EXPECT_EQ(p.pixels[i], 255);
}

TEST_F(PictureTest, ATextColourFileWithAbsurdSidesOrTooFewValuesIsRefused)
{
    for (const char* text : {"100000\n100000\n0\n", "-1\n2\n0\n", "3\n3\n1\n1\n2\n", ""}) {
        PictClass p;
        EXPECT_EQ(p.ReadRGBdataFromText("x", text), 0) << text;
        EXPECT_EQ(p.dataSize == 0 || p.invalid, true);
    }
}

// ---- The converter hand-over ----

class ConverterTest : public PictureTest {
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        saved = PICT_Settings();
        src = writePng(*patterned(8, 8), "src.png");
    }
    void TearDown() override
    {
        PICT_Settings() = saved;
        PictureTest::TearDown();
    }
    // A converter script of its own: a shell script stands for the program.
    std::string script(const char* name, const std::string& body)
    {
        const std::string path = file(name);
        std::ofstream(path) << "#!/bin/sh\n" << body;
        ::chmod(path.c_str(), 0700);
        return path;
    }
    PictSettings saved;
    std::string src;
};

TEST_F(ConverterTest, UpperCaseJpgIsConvertedHereAndLowerCaseGoesToTheConverter)
{
    PICT_Settings().converterPath = "/nonexistent/converter";
    PICT_Settings().converterWaitMs = 500;
    const std::string dst = file("out.jpg");
    EXPECT_EQ(ConvertPicture(src.c_str(), dst.c_str(), "JPG"), 1);
    struct stat st {};
    EXPECT_EQ(::stat(dst.c_str(), &st), 0);
    EXPECT_GT(st.st_size, 0);
    // "jpg" goes to the converter, which does not exist here.
    EXPECT_EQ(ConvertPicture(src.c_str(), file("out2.jpg").c_str(), "jpg"), 0);
}

TEST_F(ConverterTest, AConverterThatNeverAnswersGivesZeroWithinTheLimit)
{
    PICT_Settings().converterPath = script("sleepy.sh", "sleep 30\n");
    PICT_Settings().converterWaitMs = 300;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ConvertPicture(src.c_str(), file("never.png").c_str(), "png"), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(ConverterTest, AConverterThatWritesNothingGivesZero)
{
    // It creates the wait file only: the destination is missing.
    PICT_Settings().converterPath = script("lazy.sh", "for a; do f=$a; done\nw=$(sed -n 3p \"$f\")\n: > \"$w\"\n");
    PICT_Settings().converterWaitMs = 3000;
    EXPECT_EQ(ConvertPicture(src.c_str(), file("nothing.png").c_str(), "png"), 0);
}

TEST_F(ConverterTest, AWorkingConverterWritesTheDestination)
{
    PICT_Settings().converterPath =
        script("copy.sh", "for a; do f=$a; done\ns=$(sed -n 1p \"$f\"); d=$(sed -n 2p \"$f\"); w=$(sed -n 3p \"$f\")\n"
                          "cp \"$s\" \"$d\"; : > \"$w\"\n");
    PICT_Settings().converterWaitMs = 3000;
    EXPECT_EQ(ConvertPicture(src.c_str(), file("copied.png").c_str(), "png"), 1);
}

TEST_F(ConverterTest, APreMadeLinkUnderAHandOverNameChangesNothing)
{
    // Names are unique and made exclusively in the private folder: a link
    // planted under the old fixed names is never followed.
    const std::string tempDir = SYS_GetTempDirectory();
    const std::string victim = file("victim.txt");
    std::ofstream(victim) << "keep";
    for (const char* name : {"ImgConvFileInfo.txt", "waitFile.tmp"}) ::symlink(victim.c_str(), (tempDir + "/" + name).c_str());
    PICT_Settings().converterPath = "/nonexistent/converter";
    PICT_Settings().converterWaitMs = 200;
    EXPECT_EQ(ConvertPicture(src.c_str(), file("x.png").c_str(), "png"), 0);
    std::ifstream in(victim);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "keep");
    for (const char* name : {"ImgConvFileInfo.txt", "waitFile.tmp"}) ::unlink((tempDir + "/" + name).c_str());
}

}  // namespace
