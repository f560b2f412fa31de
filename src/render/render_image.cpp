// qozRenderImage: the renderer's images for the program, their drawing into
// windows and dialogs, and the writers the renderer's drivers go through.
#include "render/render_image.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "annotation/picture.h"
#include "base/edition.h"
#include "base/draw_records.h"
#include "entities/core/pen.h"
#include "host/eps_image.h"
#include "host/port.h"
#include "host/windows.h"
#include "platform/controls.h"
#include "platform/draw_hooks.h"
#include "platform/rgb_planes.h"
#include "platform/windows.h"
#include "render_engine/render_engine.h"
#include "ui/dialog.h"

namespace {

// The pixel's first byte, or null outside the image or without pixels.
const uint8_t* pixelAt(engine::Image* image, unsigned x, unsigned y)
{
    // Coordinates are unsigned, so a negative value passed by a caller arrives as a huge one and
    // fails the same upper-bound test. x equal to the width is already outside.
    if (image == nullptr || x >= unsigned(engine::imageWidth(image)) || y >= unsigned(engine::imageHeight(image)))
        return nullptr;
    // The pixels may still be undecoded. Decoding is tried here once, and the data pointer is
    // fetched again below because only a successful decode fills it.
    if (engine::imageData(image) == nullptr && engine::imageDataDecode(image) != engine::kOk) return nullptr;
    const int step = engine::imageBitsPerPixel(image) / 8;
    // Rows are stepped by the image's own bytes per row, which need not be width times step. With
    // 24-bit pixels and 300 bytes a row, pixel (2, 1) starts at 300 + 2 * 3 = 306. The size_t
    // casts keep large images from overflowing int.
    return engine::imageData(image) + size_t(y) * engine::imageBytesPerRow(image) + size_t(x) * step;
}

// Rows of 3 or 4 bytes a pixel a port takes: the image's own, or for 8-bit
// pixels a copy with the value as red.
struct PortRows {
    const uint8_t* data = nullptr;
    int bytesPerRow = 0;
    int bytesPerPixel = 3;
    // Filled for 8-bit images only; otherwise data borrows the image's pixels. Either way data
    // must not be used after its source goes: this object for a converted copy, the image for the
    // rest.
    std::vector<uint8_t> converted;
};

PortRows portRows(const engine::ImageRows& image)
{
    PortRows rows;
    // Every depth other than 8 passes through without a copy, so 24 bits gives 3 bytes a pixel and
    // 32 gives 4.
    if (image.bitsPerPixel != 8) {
        rows.data = image.data;
        rows.bytesPerRow = image.bytesPerRow;
        rows.bytesPerPixel = image.bitsPerPixel / 8;
        return rows;
    }
    // The zero fill supplies green and blue; the loop then writes just every third byte. In an
    // image 4 wide, pixel (1, 2) goes to byte (2 * 4 + 1) * 3 = 27.
    rows.converted.assign(size_t(image.width) * image.height * 3, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            rows.converted[(size_t(y) * image.width + x) * 3] = image.data[size_t(y) * image.bytesPerRow + x];
    rows.data = rows.converted.data();
    // The copy is packed, so its row length follows from the width and not from the source's row
    // length.
    rows.bytesPerRow = image.width * 3;
    return rows;
}

void putRows(host::Port& port, int x, int y, const engine::ImageRows& image)
{
    // Held in a local so that a converted copy lives until putPixels has returned.
    const PortRows rows = portRows(image);
    port.putPixels(x, y, rows.data, image.width, image.height, rows.bytesPerRow, rows.bytesPerPixel);
}

engine::ImageRows rowsOf(engine::Image* image)
{
    engine::ImageRows rows;
    // A missing image or a failed decode gives rows without data, which callers test for. Good
    // rows borrow the image's pixels and end with the image.
    if (image == nullptr || (engine::imageData(image) == nullptr && engine::imageDataDecode(image) != engine::kOk))
        return rows;
    rows.width = engine::imageWidth(image);
    rows.height = engine::imageHeight(image);
    rows.bitsPerPixel = engine::imageBitsPerPixel(image);
    rows.bytesPerRow = engine::imageBytesPerRow(image);
    rows.data = engine::imageData(image);
    return rows;
}

// The window driver's target: the port of a window or of a dialog.
bool toWindow(void* window, int x, int y, const engine::ImageRows& image)
{
    // Null data is how a failed rowsOf arrives here, so callers may pass its result on unchecked.
    if (window == nullptr || image.data == nullptr) return false;
    putRows(static_cast<WindowRef>(window)->port(), x, y, image);
    return true;
}

bool toFile(short type, std::FILE* stream, const engine::ImageRows& image, const engine::ImageFileTexts& texts)
{
    const PortRows rows = portRows(image);
    return PICT_WriteDriverFile(type, stream, rows.data, image.width, image.height, rows.bytesPerRow,
                                rows.bytesPerPixel, texts.jpegQuality, texts.description, texts.copyright);
}

// The writer slot's function has no parameter for the file type, so the type is bound at compile
// time: each number gets its own instance, which passes it on to toFile.
template <short Type>
bool toFileOf(std::FILE* stream, const engine::ImageRows& image, const engine::ImageFileTexts& texts)
{
    return toFile(Type, stream, image, texts);
}

bool toEps(std::FILE* stream, const engine::ImageRows& image, const engine::ImageFileTexts& texts)
{
    const PortRows rows = portRows(image);
    return host::writeEpsImage(stream, rows.data, image.width, image.height, rows.bytesPerRow, rows.bytesPerPixel,
                               texts.description, texts.copyright);
}

}  // namespace

qozRenderImage::qozRenderImage(unsigned width, unsigned height) { SetWdHt(width, height); }

qozRenderImage::qozRenderImage(const char* file) { ReadFromFile(file); }

qozRenderImage::qozRenderImage(const qozRect& rect)
{
    // Both edges count: left 10 and right 19 give a width of 10. An inverted rectangle leaves the
    // image null, without even a library image of size 0.
    if (rect.right >= rect.left && rect.bottom >= rect.top)
        SetWdHt(uint16_t(rect.right - rect.left + 1), uint16_t(rect.bottom - rect.top + 1));
}

qozRenderImage::qozRenderImage(const qozRenderImage& other) { *this = other; }

qozRenderImage& qozRenderImage::operator=(const qozRenderImage& other)
{
    if (this == &other) return *this;
    if (other.image == nullptr) {
        Reset();
        return *this;
    }
    // A library image already held is reused as the target. If the copy fails it is dropped, so a
    // half-copied image is not kept.
    if (image == nullptr) image = engine::imageCreateBlank();
    if (image != nullptr && engine::imageAssign(image, other.image) != engine::kOk) Reset();
    return *this;
}

qozRenderImage::~qozRenderImage() { Reset(); }

int qozRenderImage::SetWdHt(unsigned width, unsigned height, int bitsPerPixel)
{
    // Only the pixels are released when a library image exists, so a pointer from GetSysImagePtr
    // survives a successful resize. The old pixels are lost even when the new size then fails.
    if (image != nullptr) engine::imageDeallocateData(image);
    else image = engine::imageCreateBlank();
    if (image == nullptr) return 0;
    // One zero side makes both zero: 640 by 0 is set as 0 by 0, allocates nothing and still
    // returns 1, while IsValid says false.
    const bool sized = width != 0 && height != 0;
    if (engine::imageSetFormat(image, sized ? int(width) : 0, sized ? int(height) : 0, bitsPerPixel) != engine::kOk ||
        (sized && engine::imageAllocateData(image) != engine::kOk)) {
        Reset();
        return 0;
    }
    return 1;
}

void qozRenderImage::Reset()
{
    // Clearing the pointer at the end and testing it here lets Reset run repeatedly, as it does
    // when the destructor follows an explicit Reset.
    if (image == nullptr) return;
    engine::imageDeallocateData(image);
    engine::imageDestroy(image);
    image = nullptr;
}

int qozRenderImage::ReadFromFile(const char* name)
{
    // The old image goes before the read, so a failed read leaves the object empty and not showing
    // the previous picture.
    Reset();
    if (name != nullptr && *name != '\0') image = engine::imageRead(name);
    return image != nullptr ? 1 : 0;
}

int qozRenderImage::SaveToFile(const char* name) const { return RND2_SaveImageFile(image, name, 23); }

bool qozRenderImage::IsValid() const
{
    return image != nullptr && engine::imageWidth(image) > 0 && engine::imageHeight(image) > 0;
}

unsigned qozRenderImage::Width() const { return image != nullptr ? unsigned(engine::imageWidth(image)) : 0; }

unsigned qozRenderImage::Height() const { return image != nullptr ? unsigned(engine::imageHeight(image)) : 0; }

int qozRenderImage::GetRGB(unsigned x, unsigned y, RGB8& colour) const
{
    const uint8_t* p = pixelAt(image, x, y);
    if (p == nullptr) return 0;
    // An 8-bit pixel is one byte; p[1] and p[2] would belong to its neighbours, or lie past the
    // end at the last pixel.
    if (engine::imageBitsPerPixel(image) == 8) colour = {p[0], 0, 0};
    else colour = {p[0], p[1], p[2]};
    return 1;
}

int qozRenderImage::GetRGB(unsigned x, unsigned y, short& red, short& green, short& blue) const
{
    RGB8 c;
    // The three outputs keep their former values when the pixel cannot be read.
    if (GetRGB(x, y, c) == 0) return 0;
    red = c.red;
    green = c.green;
    blue = c.blue;
    return 1;
}

int qozRenderImage::GetRGB(unsigned x, unsigned y, RGBFloat& colour) const
{
    RGB8 c;
    if (GetRGB(x, y, c) == 0) return 0;
    colour.Set(c);
    return 1;
}

int qozRenderImage::SetRGB(unsigned x, unsigned y, const RGB8& colour)
{
    // The const is cast away so that writing shares the bounds and decoding checks of reading; the
    // pointer leads into this image's own pixels.
    auto* p = const_cast<uint8_t*>(pixelAt(image, x, y));
    if (p == nullptr) return 0;
    p[0] = colour.red;
    const int bits = engine::imageBitsPerPixel(image);
    // An 8-bit image keeps the red value alone. Writing green and blue there would overwrite the
    // next two pixels.
    if (bits >= 24) {
        p[1] = colour.green;
        p[2] = colour.blue;
    }
    if (bits == 32) p[3] = 0;
    return 1;
}

int qozRenderImage::SetRGB(unsigned x, unsigned y, short red, short green, short blue)
{
    // The casts wrap: 300 is stored as 44 and -1 as 255.
    return SetRGB(x, y, RGB8{uint8_t(red), uint8_t(green), uint8_t(blue)});
}

int qozRenderImage::SetRGB(unsigned x, unsigned y, const RGBFloat& colour)
{
    RGB8 c;
    RGB8_Set(c, colour);
    return SetRGB(x, y, c);
}

short _BltToSysWin(const qozRenderImage& image, long systemWindow, const qozRect& rect, short, short)
{
    if (systemWindow == 0 || !image.IsValid()) return 0;
    // Just the rectangle's left and top are used; its right and bottom neither scale nor clip the
    // image.
    toWindow(reinterpret_cast<void*>(systemWindow), rect.left, rect.top, rowsOf(image.GetSysImagePtr()));
    return 0;
}

short qozRenderImage::BltToDlg(qozDialog& dialog, const qozRect& rect, short mode)
{
    SYS_SetDialogPort(dialog.GetSysObj());
    const short done =
        _BltToSysWin(*this, reinterpret_cast<long>(SYS_GetDialogPort(dialog.GetSysObj())), rect, mode, 0);
    // An open drop-down list of the dialog stays on top of the picture.
    SYS_DrawOpenList(dialog.GetSysObj());
    return done;
}

short qozRenderImage::BltToDlgTransp(qozDialog& dialog, const qozRect& rect, short mode)
{
    return BltToDlg(dialog, rect, mode);
}

short qozRenderImage::BltToWinId(short windowId, const qozRect& rect, short mode)
{
    long window = 0;
    if (SYS_GetOSWinId(windowId, window) == 0 || window == 0) return 0;
    // The picture goes into the window of the id, current or not.
    return _BltToSysWin(*this, window, rect, mode, 0);
}

short qozRenderImage::BltToWinIdTransp(short windowId, const qozRect& rect, short mode)
{
    return BltToWinId(windowId, rect, mode);
}

void RND2_ImageOnScreen(void* source, unsigned x, unsigned y, unsigned width, unsigned height)
{
    if (source == nullptr) return;
    int w = 0, h = 0;
    // Declared outside the branch because rows.data points into it until putRows has copied the
    // pixels.
    std::vector<uint8_t> flipped;
    engine::ImageRows rows;
    // The edition alone decides what the untyped pointer is. A caller must pass a PictClass under
    // emulation and a library image otherwise, since nothing here can tell them apart.
    if (rtiMgr.IsPhotorenderEmulated()) {
        const auto* pict = static_cast<const PictClass*>(source);
        const int step = int(pict->bitsPerPixel / 8);
        w = pict->width;
        h = pict->height;
        // Guards the copy below: at least 3 bytes a pixel, and enough data for all rows. A 100 by
        // 50 picture of 24 bits needs 15000 bytes.
        if (pict->pixels == nullptr || w <= 0 || h <= 0 || step < 3 || pict->dataSize < long(w) * h * step) return;
        // The picture's rows are stored from the bottom.
        flipped.resize(size_t(w) * h * 3);
        for (int i = 0; i < h; ++i) {
            // Output row i comes from stored row h - 1 - i: with 50 rows, row 0 reads stored row
            // 49. A fourth byte in the pixel is skipped by the step and not copied.
            const uint8_t* from = pict->pixels.get() + size_t(h - 1 - i) * w * step;
            for (int j = 0; j < w; ++j)
                std::memcpy(&flipped[(size_t(i) * w + j) * 3], from + size_t(j) * step, 3);
        }
        rows = {w, h, 24, w * 3, flipped.data()};
    } else {
        rows = rowsOf(static_cast<engine::Image*>(source));
        w = rows.width;
        h = rows.height;
        if (rows.data == nullptr) return;
    }
    GWorldPtr world = SYS_MakeOffscreen(w, h);
    if (world == nullptr) return;
    // The offscreen world has the image's own size, so the pixels go in one to one and the scaling
    // is left to the stretch that follows.
    putRows(*world->port, 0, 0, rows);
    SYS_StretchBltGWorld(world, short(x), short(y), short(w), short(h), short(width), short(height));
}

bool RND2_PictureToWindow(const PictClass& picture, const qozRect& area)
{
    long window = 0;
    if (SYS_GetOSWinId(kCurrentWindowId, window) == 0 || window == 0) return false;
    const int w = picture.width, h = picture.height, step = int(picture.bitsPerPixel / 8);
    if (picture.pixels == nullptr || w <= 0 || h <= 0 || step < 3 || picture.dataSize < long(w) * h * step)
        return false;
    // The area within the picture; an empty one is the whole picture.
    const bool whole = area.right < area.left || area.bottom < area.top;
    // The area is clipped to the picture. In one 100 wide, left -5 and right 120 become 0 and 99,
    // so aw is 100.
    const int left = whole ? 0 : std::max(0, int(area.left)), top = whole ? 0 : std::max(0, int(area.top));
    const int right = whole ? w - 1 : std::min(w - 1, int(area.right));
    const int bottom = whole ? h - 1 : std::min(h - 1, int(area.bottom));
    // An area wholly outside ends up inverted by the clipping: left 150 stays while right becomes
    // 99. It draws nothing.
    if (right < left || bottom < top) return false;
    const int aw = right - left + 1, ah = bottom - top + 1;
    // The picture's rows are stored from the bottom.
    std::vector<uint8_t> rows(size_t(aw) * ah * 3);
    for (int i = 0; i < ah; ++i) {
        // In a picture 80 high with top 10, the first output row reads stored row 79 - 10 = 69,
        // starting left pixels into it.
        const uint8_t* from = picture.pixels.get() + (size_t(h - 1 - (top + i)) * w + left) * step;
        for (int j = 0; j < aw; ++j) std::memcpy(&rows[(size_t(i) * aw + j) * 3], from + size_t(j) * step, 3);
    }
    return toWindow(reinterpret_cast<void*>(window), left, top, {aw, ah, 24, aw * 3, rows.data()});
}

int RND2_SaveImageFile(const engine::Image* image, const char* name, unsigned short type)
{
    if (image == nullptr || name == nullptr || *name == '\0') return engine::kBadArgument;
    // driverSet below changes the current driver for the whole renderer, so the former one is
    // remembered and put back on success and failure alike.
    engine::Driver* before = engine::driverGet();
    engine::Driver* driver = engine::driverFind(engine::driverNameOfFileType(type));
    engine::Status status = engine::driverSet(driver);
    if (status == engine::kOk) {
        engine::File* file = engine::fileOpen(name, engine::kFileWrite);
        if (file == nullptr) {
            status = engine::kFailed;
        } else {
            status = engine::driverSetControl(driver, engine::kDriverFile, engine::Value::ofPointer(file));
            if (status == engine::kOk) status = engine::driverCopyImage(driver, image);
            // The driver outlives this call. It lets go of the file before the close, or it would
            // keep a pointer to a closed file.
            engine::driverSetControl(driver, engine::kDriverFile, engine::Value::ofPointer(nullptr));
            // Closing can fail too, so its status counts, but an earlier error is the one
            // reported.
            const engine::Status closed = engine::fileClose(file);
            if (status == engine::kOk) status = closed;
            // A file that was not written whole is not left behind.
            if (status != engine::kOk) std::remove(name);
        }
    }
    if (before != nullptr) engine::driverSet(before);
    return status;
}

bool RND2_ReadPictImage(const char* path, PictRenderImage* out)
{
    if (path == nullptr || out == nullptr) return false;
    engine::Image* image = engine::imageRead(path);
    if (image == nullptr) return false;
    const engine::ImageRows rows = rowsOf(image);
    bool read = false;
    // The output picture stays untouched when the image has no pixels to give. The rows borrow
    // from the image, which is therefore destroyed after the copy.
    if (rows.data != nullptr) {
        out->width = rows.width;
        out->height = rows.height;
        out->rgb.assign(size_t(rows.width) * rows.height * 3, 0);
        const int step = rows.bitsPerPixel / 8;
        for (int y = 0; y < rows.height; ++y)
            for (int x = 0; x < rows.width; ++x) {
                const uint8_t* from = rows.data + size_t(y) * rows.bytesPerRow + size_t(x) * step;
                uint8_t* to = &out->rgb[(size_t(y) * rows.width + x) * 3];
                to[0] = from[0];
                to[1] = step == 1 ? 0 : from[1];
                to[2] = step == 1 ? 0 : from[2];
            }
        read = true;
    }
    engine::imageDestroy(image);
    return read;
}

bool RND2_SavePictImage(const char* path, const PictRenderImage& picture, short type)
{
    // The size must match exactly, 150 bytes for 10 by 5, because the row copies below rely on it
    // without further checks.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() != size_t(picture.width) * size_t(picture.height) * 3)
        return false;
    engine::Image* image = engine::imageCreate(picture.width, picture.height);
    if (image == nullptr) return false;
    const int row = engine::imageBytesPerRow(image);
    // Copied row by row because the library's row length may differ from the packed width * 3 of
    // the picture.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(engine::imageData(image) + size_t(y) * row, picture.rgb.data() + size_t(y) * picture.width * 3,
                    size_t(picture.width) * 3);
    const int status = RND2_SaveImageFile(image, path, static_cast<unsigned short>(type));
    engine::imageDestroy(image);
    return status == engine::kOk;
}

void RND2_InstallImageReader()
{
    engine::setImageReader([](const char* path, int& width, int& height, std::vector<uint8_t>& rgb) {
        PictRenderImage image;
        // Read into a local picture first, so the renderer's outputs are set only on success; the
        // pixel buffer is then moved over, not copied.
        if (!PICT_ReadImageFile(path, image)) return false;
        width = image.width;
        height = image.height;
        rgb = std::move(image.rgb);
        return true;
    });
}

void RND2_InstallImageWriters()
{
    // Type 69 goes through the picture module just as 19 to 22 do; 12 has its own writer because
    // EPS is written by the host.
    engine::setImageFileWriter(19, toFileOf<19>);
    engine::setImageFileWriter(20, toFileOf<20>);
    engine::setImageFileWriter(21, toFileOf<21>);
    engine::setImageFileWriter(22, toFileOf<22>);
    engine::setImageFileWriter(69, toFileOf<69>);
    engine::setImageFileWriter(12, toEps);
    engine::setWindowWriter(toWindow);
}
