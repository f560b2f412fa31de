// The picture's image forms and image files: pixel buffer, display image,
// render image and FreeImage bitmaps; loading, saving and converting files by
// their extension; the text colour file; the stock file icons; the hand-over
// to the image converter program.
#include <FreeImage.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>
#include <thread>

#include "annotation/picture.h"
#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/msglog.h"
#include "base/private_files.h"
#include "platform/launching.h"
#include "platform/rgb_planes.h"

namespace {

// Passed with __LINE__ to the message log, so that an entry leads back to the place that wrote it.
constexpr const char* kSource = "annotation/picture_images";

// FreeImage keeps 32-bit pixels in its own byte order; the pixel buffer is
// red, green, blue, alpha.
constexpr int kRed = FI_RGBA_RED, kGreen = FI_RGBA_GREEN, kBlue = FI_RGBA_BLUE, kAlpha = FI_RGBA_ALPHA;

// Extensions stand in lower case and without the dot, because GetFormatFromFileName lowers the
// name's extension and compares for equality. An upper-case entry here would never match.
struct FormatRow {
    const char* extension;
    short format;
};
// FreeImage's own format numbers.
constexpr FormatRow kFormats[] = {
    {"bmp", FIF_BMP},    {"ico", FIF_ICO},    {"jpg", FIF_JPEG},  {"jif", FIF_JPEG},  {"jpeg", FIF_JPEG},
    {"jpe", FIF_JPEG},   {"jng", FIF_JNG},    {"koa", FIF_KOALA}, {"iff", FIF_LBM},   {"lbm", FIF_LBM},
    {"mng", FIF_MNG},    {"pbm", FIF_PBM},    {"pcd", FIF_PCD},   {"pcx", FIF_PCX},   {"pgm", FIF_PGM},
    {"png", FIF_PNG},    {"ppm", FIF_PPM},    {"ras", FIF_RAS},   {"tga", FIF_TARGA}, {"targa", FIF_TARGA},
    {"tif", FIF_TIFF},   {"tiff", FIF_TIFF},  {"wbmp", FIF_WBMP}, {"psd", FIF_PSD},   {"cut", FIF_CUT},
    {"xbm", FIF_XBM},    {"xpm", FIF_XPM},    {"dds", FIF_DDS},   {"gif", FIF_GIF},   {"hdr", FIF_HDR},
    {"g3", FIF_FAXG3},   {"sgi", FIF_SGI},
};

// The renderer's file types that FreeImage writes for its file drivers.
struct DriverRow {
    // The renderer's number for the type, not FreeImage's; PICT_WriteDriverFile looks it up and
    // takes the FreeImage number from the same row.
    short type;
    FREE_IMAGE_FORMAT format;
};
constexpr DriverRow kDrivers[] = {{19, FIF_BMP}, {20, FIF_TARGA}, {21, FIF_TIFF}, {22, FIF_JPEG}, {69, FIF_PNG}};

// Sole owner of a FreeImage bitmap: it can be moved but not copied, so that each bitmap is
// unloaded once. An empty one stands for a failed step, and callers test it with operator bool.
struct Bitmap {
    FIBITMAP* b = nullptr;
    Bitmap() = default;
    explicit Bitmap(FIBITMAP* p) : b(p) {}
    Bitmap(const Bitmap&) = delete;
    // The source gives up its pointer; otherwise both destructors would unload the same bitmap.
    Bitmap(Bitmap&& o) noexcept : b(o.b) { o.b = nullptr; }
    Bitmap& operator=(Bitmap&& o) noexcept
    {
        // Without this test a move onto itself would unload the bitmap and then keep only a null
        // pointer.
        if (this != &o) {
            reset();
            b = o.b;
            o.b = nullptr;
        }
        return *this;
    }
    ~Bitmap() { reset(); }
    void reset()
    {
        if (b != nullptr) FreeImage_Unload(b);
        b = nullptr;
    }
    // The pointer is only lent: it is good until this object is reset, assigned or destroyed, and
    // the caller must not unload it.
    FIBITMAP* get() const { return b; }
    explicit operator bool() const { return b != nullptr; }
};

// A loaded bitmap as 32 bits a pixel: deeper images tone-mapped first, odd
// types through the standard type.
Bitmap to32(FIBITMAP* loaded)
{
    // Null is accepted so that callers can hand on the result of a load without testing it first.
    if (loaded == nullptr) return {};
    Bitmap out;
    // Depths such as 48 or 96 bits hold more range than 8 bits a channel can show, so they are
    // tone-mapped before the conversion.
    if (FreeImage_GetBPP(loaded) > 32) {
        Bitmap mapped(FreeImage_ToneMapping(loaded, FITMO_DRAGO03, 0, 0));
        if (mapped) out = Bitmap(FreeImage_ConvertTo32Bits(mapped.get()));
    } else {
        out = Bitmap(FreeImage_ConvertTo32Bits(loaded));
    }
    // Depth alone does not tell the type: 16-bit greys or floats have 32 bits or fewer, yet the
    // direct conversion can refuse them. They are scaled to 8 bits first (TRUE stretches the range
    // of the values) and converted from there.
    if (!out || FreeImage_GetBPP(out.get()) != 32) {
        Bitmap standard(FreeImage_ConvertToStandardType(loaded, TRUE));
        out = standard ? Bitmap(FreeImage_ConvertTo32Bits(standard.get())) : Bitmap();
    }
    // Callers step through the lines four bytes a pixel, so the result is either exactly 32 bits
    // deep or empty.
    if (out && FreeImage_GetBPP(out.get()) != 32) out.reset();
    return out;
}

// The bitmap a format is saved from.
Bitmap forSaving(FIBITMAP* b, short format)
{
    // Every case makes a new bitmap, so the caller's stays unchanged and its own. An icon becomes
    // 128 x 128 whatever its proportions: a 256 x 64 picture is stretched in height. JPEG loses
    // its alpha, WBMP is dithered to black and white, and GIF is reduced to a palette by way of 24
    // bits.
    switch (format) {
    case FIF_ICO: return Bitmap(FreeImage_Rescale(b, 128, 128, FILTER_CATMULLROM));
    case FIF_JPEG:
    case FIF_PBM:
    case FIF_PGM:
    case FIF_PPM: return Bitmap(FreeImage_ConvertTo24Bits(b));
    case FIF_WBMP: return Bitmap(FreeImage_Dither(b, FID_FS));
    case FIF_GIF: {
        Bitmap rgb(FreeImage_ConvertTo24Bits(b));
        return rgb ? Bitmap(FreeImage_ColorQuantize(rgb.get(), FIQ_WUQUANT)) : Bitmap();
    }
    case FIF_HDR: return Bitmap(FreeImage_ConvertToRGBF(b));
    default: return Bitmap(FreeImage_Copy(b, 0, 0, static_cast<int>(FreeImage_GetWidth(b)),
                                          static_cast<int>(FreeImage_GetHeight(b))));
    }
}

// Returns false for a null bitmap, so the result of PictToFreeImage can be passed in untested. The
// flags are those of the format's FreeImage writer; 0 takes its defaults.
bool saveBitmap(FIBITMAP* b, short format, const std::string& name, int flags = 0)
{
    if (b == nullptr) return false;
    // The picture library's run-length writer of Photoshop files loses a row
    // buffer at every save: they are written uncompressed.
    if (format == FIF_PSD && (flags & (PSD_NONE | PSD_RLE)) == 0) flags |= PSD_NONE;
    // When the conversion fails the save is not tried, so a file already at that name is not
    // touched.
    Bitmap out = forSaving(b, format);
    return out && FreeImage_Save(static_cast<FREE_IMAGE_FORMAT>(format), out.get(), name.c_str(), flags) != 0;
}

// A display image whose row i is pixel-buffer row height - 1 - i, opaque.
CGImageRef displayImageOf(const uint8_t* pixels, int w, int h, int step)
{
    // The step is the bytes from one source pixel to the next, 3 or 4; the source rows must follow
    // each other without padding.
    if (pixels == nullptr || w <= 0 || h <= 0) return nullptr;
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
    for (int i = 0; i < h; ++i) {
        // With w = 2, h = 3 and step = 4, display row 0 is read from offset (3 - 1 - 0) * 2 * 4 =
        // 16, the last row of the pixel buffer.
        const uint8_t* from = pixels + static_cast<size_t>(h - 1 - i) * w * step;
        uint8_t* to = rows.data() + static_cast<size_t>(i) * w * 4;
        for (int j = 0; j < w; ++j) {
            to[j * 4] = from[j * step];
            to[j * 4 + 1] = from[j * step + 1];
            to[j * 4 + 2] = from[j * step + 2];
            // The source alpha is dropped, so a key-coloured pixel, transparent in the texture,
            // shows its own colour in 2-D drawing.
            to[j * 4 + 3] = 255;
        }
    }
    return CreateCGImageFromRGBABitmap(w, h, rows.data());
}

// All three channels must match exactly: 251, 252, 253 is the key, while 251, 252, 254 is an
// ordinary colour. Alpha is not looked at.
bool isKey(const uint8_t* p) { return p[0] == PICT_KeyRed && p[1] == PICT_KeyGreen && p[2] == PICT_KeyBlue; }

// The render image of a 32-bit FreeImage bitmap (scan line y at render row
// height - 1 - y).
PictRenderImage renderOf(FIBITMAP* b)
{
    // The bitmap must have 32 bits a pixel, as to32 delivers it, since the loop reads four bytes
    // for each pixel. The resize can throw std::bad_alloc, which PICT_ReadImageFile catches.
    PictRenderImage r;
    r.width = static_cast<int>(FreeImage_GetWidth(b));
    r.height = static_cast<int>(FreeImage_GetHeight(b));
    r.rgb.resize(static_cast<size_t>(r.width) * r.height * 3);
    for (int y = 0; y < r.height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(b, y);
        uint8_t* to = r.rgb.data() + static_cast<size_t>(r.height - 1 - y) * r.width * 3;
        for (int x = 0; x < r.width; ++x) {
            // The channel offsets come from FreeImage because its byte order differs between
            // platforms; fixed offsets 0, 1, 2 could swap red and blue.
            to[x * 3] = line[x * 4 + kRed];
            to[x * 3 + 1] = line[x * 4 + kGreen];
            to[x * 3 + 2] = line[x * 4 + kBlue];
        }
    }
    return r;
}

// True for anything that has this name, directories included; a link counts only when its target
// exists. ConvertPicture also polls with it for the converter's wait file.
bool exists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// The file decoded by FreeImage once its header has been read and its size
// found within the readers' limit (formats whose reader cannot stop after
// the header are decoded as they are); null when refused or unreadable.
Bitmap loadSized(FREE_IMAGE_FORMAT format, const std::string& name)
{
    // The file is opened twice, first for the header alone, so that a refused size costs no pixel
    // memory. An unreadable header returns empty without a message here; a refused size is logged.
    if (FreeImage_FIFSupportsNoPixels(format)) {
        Bitmap header(FreeImage_Load(format, name.c_str(), FIF_LOAD_NOPIXELS));
        if (!header) return {};
        if (!PICT_SizeFitsReader(FreeImage_GetWidth(header.get()), FreeImage_GetHeight(header.get()), name.c_str()))
            return {};
    }
    return Bitmap(FreeImage_Load(format, name.c_str(), 0));
}

}  // namespace

bool PICT_SizeFitsReader(long long w, long long h, const char* what)
{
    // The sides are tested before the product, which therefore stays at or below 2^30. 16384 x
    // 16384 is exactly 2^28 pixels and passes, as does 32768 x 8192; 32768 x 8193 is refused
    // although both sides are within the limit.
    if (w > 0 && h > 0 && w <= PICT_MaxReadSide && h <= PICT_MaxReadSide && w * h <= PICT_MaxReadPixels) return true;
    char text[512];
    // The name is cut at 300 characters so that the two sizes after it still fit into the buffer.
    std::snprintf(text, sizeof text, "Picture: \"%.300s\" is %lld x %lld pixels, larger than a picture may be; it is not read",
                  what != nullptr ? what : "", w, h);
    MSGLOG_AddErrorMsg(text, kSource, __LINE__);
    return false;
}

CGImageRef PICT_DisplayImageOf(const PictClass& pict)
{
    // 24 bits give a step of 3 and 32 bits one of 4; a depth below 24, such as the initial 0, is
    // taken as four bytes a pixel.
    const int step = pict.bitsPerPixel >= 24 ? static_cast<int>(pict.bitsPerPixel / 8) : 4;
    // The size fields and the buffer are separate members, so the buffer's length is checked
    // before rows are read by those fields: 100 x 50 at 32 bits needs 20000 bytes.
    if (pict.pixels == nullptr || pict.dataSize < static_cast<long>(pict.width) * pict.height * step) return nullptr;
    return displayImageOf(pict.pixels.get(), pict.width, pict.height, step);
}

// The one set of hooks, built at the first call; code that runs during start-up can therefore fill
// it before other globals exist. A slot stays as set until it is overwritten.
PictHooks& PICT_Hooks()
{
    static PictHooks hooks;
    return hooks;
}

PictSettings& PICT_Settings()
{
    static PictSettings settings;
    return settings;
}

// The opposite way of DisplayImage: it fills the pixel buffer from the display image, turning the
// rows over and making every pixel opaque.
short SYS_SetRGBdata(PictClass* pict)
{
    if (pict == nullptr || pict->cgImage == nullptr) return 0;
    int w = 0, h = 0;
    SYS_GetCGImageSizes(pict->cgImage, &w, &h);
    if (w <= 0 || h <= 0) return 0;
    if (!pict->SetPixels(w, h, nullptr)) return 0;
    // SetPixels has already run here, so the loop depends on it leaving the display image in
    // place.
    const CGImageRef image = pict->cgImage;
    for (int i = 0; i < h; ++i) {
        // Source rows are found by bytesPerRow, which may exceed w * 4; the pixel buffer has no
        // padding, so its rows are exactly w * 4 apart.
        const uint8_t* from = image->pixels + static_cast<size_t>(i) * image->bytesPerRow;
        uint8_t* to = pict->pixels.get() + static_cast<size_t>(h - 1 - i) * w * 4;
        for (int j = 0; j < w; ++j) {
            std::memcpy(to + j * 4, from + j * 4, 3);
            to[j * 4 + 3] = 255;
        }
    }
    return 1;
}

// The picture keeps the image and lends it out. Once made it does not follow later changes to the
// pixels: code that rewrites them must release it and set cgImage to null, as LoadRenderImage
// does, or the old image goes on being shown. A failed attempt is not remembered, so the next call
// tries again.
CGImageRef PictClass::DisplayImage()
{
    if (cgImage == nullptr && invalid == 0) cgImage = PICT_DisplayImageOf(*this);
    return cgImage;
}

void PictClass::RGBToPict()
{
    // With a display image already there nothing happens, and the corners keep their values too.
    if (invalid || cgImage != nullptr) return;
    AssignPixelRect();
    cgImage = PICT_DisplayImageOf(*this);
}

void PictClass::LoadRenderImage(const PictRenderImage& image)
{
    const long w = image.width, h = image.height;
    // The length of rgb is tested before SetPixels, so an image with too few bytes is refused
    // without replacing the pixels; the picture is marked invalid either way.
    if (w <= 0 || h <= 0 || image.rgb.size() < static_cast<size_t>(w * h * 3) || !SetPixels(w, h, nullptr)) {
        invalid = 1;
        return;
    }
    AssignPixelRect();
    uint8_t* p = pixels.get();
    // p climbs through the pixel buffer while y goes down the image: with h = 3, image row 2 fills
    // buffer row 0 and image row 0 fills buffer row 2.
    for (long y = h - 1; y >= 0; --y) {
        const uint8_t* row = image.rgb.data() + static_cast<size_t>(y) * w * 3;
        for (long x = 0; x < w; ++x, p += 4) {
            std::memcpy(p, row + x * 3, 3);
            // The colour has just been copied to p, so the test sees the new pixel. Render images
            // carry no alpha; the key colour alone marks what is transparent.
            p[3] = isKey(p) ? 0 : 255;
        }
    }
    // The display image, a second copy of the pixels, is made when a 2-D
    // drawing first asks for it (DisplayImage): a rendered picture drawn
    // only as a texture, as a drawing view's is, never holds one.
    if (cgImage != nullptr) Q2D_ReleaseImage(cgImage);
    // DisplayImage makes a new image only when this is null; the released pointer would otherwise
    // be handed out again.
    cgImage = nullptr;
}

// Replaces any earlier render image. Afterwards renderImage can be null, when there was no memory,
// or have a width and height but an empty rgb, when the picture lacks enough pixels.
void PictClass::SaveToRenderImage()
{
    renderImage.reset(new (std::nothrow) PictRenderImage);
    if (renderImage == nullptr) return;
    renderImage->width = width;
    renderImage->height = height;
    const int step = bitsPerPixel >= 24 ? static_cast<int>(bitsPerPixel / 8) : 4;
    if (pixels == nullptr || dataSize < static_cast<long>(width) * height * step) return;
    renderImage->rgb.resize(static_cast<size_t>(width) * height * 3);
    const uint8_t* p = pixels.get();
    // Undoes the turning of LoadRenderImage: buffer row 0 goes to the last image row. The step
    // passes over the alpha byte, which a render image cannot hold.
    for (long y = height - 1; y >= 0; --y) {
        uint8_t* row = renderImage->rgb.data() + static_cast<size_t>(y) * width * 3;
        for (long x = 0; x < width; ++x, p += step) std::memcpy(row + x * 3, p, 3);
    }
}

// The caller owns the returned bitmap; the methods here wrap it in a Bitmap at once. Pictures of
// any depth other than 32 bits give null, which callers treat as a failed operation.
void* PictClass::PictToFreeImage() const
{
    if (pixels == nullptr || width <= 0 || height <= 0 || bitsPerPixel != 32 ||
        dataSize < static_cast<long>(width) * height * 4)
        return nullptr;
    FIBITMAP* b = FreeImage_Allocate(width, height, 32, 0, 0, 0);
    if (b == nullptr) return nullptr;
    // FreeImage counts its scan lines from the bottom just as the pixel buffer does, so row j goes
    // to line j without turning.
    for (int j = 0; j < height; ++j) {
        BYTE* line = FreeImage_GetScanLine(b, j);
        const uint8_t* row = pixels.get() + static_cast<size_t>(j) * width * 4;
        for (int i = 0; i < width; ++i) {
            line[i * 4 + kRed] = row[i * 4];
            line[i * 4 + kGreen] = row[i * 4 + 1];
            line[i * 4 + kBlue] = row[i * 4 + 2];
            line[i * 4 + kAlpha] = row[i * 4 + 3];
        }
    }
    return b;
}

void PictClass::FreeImageToPict(void* bitmap)
{
    // The old image goes first, even when the new bitmap then proves null or unsuitable. The
    // bitmap must therefore not depend on this picture's memory; it stays the caller's to unload.
    _CleanupData();
    auto* b = static_cast<FIBITMAP*>(bitmap);
    if (b == nullptr) {
        invalid = 1;
        return;
    }
    // The sizes are checked as 32-bit values before the 16-bit fields take
    // them. Every byte of the pixels is written below.
    const unsigned long w = FreeImage_GetWidth(b), h = FreeImage_GetHeight(b);
    const unsigned bpp = FreeImage_GetBPP(b);
    // The type is checked besides the depth: a bitmap of floats also has 32 bits a pixel, but its
    // four bytes are one number and not four channels.
    if ((bpp != 32 && bpp != 24) || FreeImage_GetImageType(b) != FIT_BITMAP ||
        w > static_cast<unsigned long>(PICT_MaxStoredSide) ||
        h > static_cast<unsigned long>(PICT_MaxStoredSide) ||
        !allocatePixels(static_cast<long>(w), static_cast<long>(h))) {
        invalid = 1;
        return;
    }
    // Colour alone (24 bits, a PNG without alpha as pictures are stored) is
    // opaque; 32-bit pixels keep their alpha unless it is zero throughout.
    const unsigned step = bpp / 8;
    // Starts true for 24 bits, whose pixels get alpha 255 in the loop, so the repair after it
    // concerns 32-bit bitmaps only.
    bool anyAlpha = bpp == 24;
    for (unsigned long j = 0; j < h; ++j) {
        const BYTE* line = FreeImage_GetScanLine(b, static_cast<int>(j));
        uint8_t* row = pixels.get() + j * w * 4;
        for (unsigned long i = 0; i < w; ++i) {
            const BYTE* in = line + i * step;
            // A 24-bit pixel has no fourth byte; reading one would take a byte of the next pixel
            // or run past the line.
            const BYTE alpha = bpp == 32 ? in[kAlpha] : 255;
            row[i * 4] = in[kRed];
            row[i * 4 + 1] = in[kGreen];
            row[i * 4 + 2] = in[kBlue];
            row[i * 4 + 3] = alpha;
            anyAlpha = anyAlpha || alpha > 0;
        }
    }
    // One pixel with alpha above zero keeps every alpha as read. If all are zero the channel is
    // taken as unused and filled with 255, at bytes 3, 7, 11 and so on; otherwise the whole
    // picture would be transparent.
    if (!anyAlpha)
        for (long k = 3; k < dataSize; k += 4) pixels[k] = 255;
}

// The picture is changed only once the scaled bitmap exists, so a failed conversion or scaling
// leaves it as it was.
void PictClass::Rescale(unsigned w, unsigned h)
{
    Bitmap from(static_cast<FIBITMAP*>(PictToFreeImage()));
    if (!from) return;
    Bitmap to(FreeImage_Rescale(from.get(), static_cast<int>(w), static_cast<int>(h), FILTER_CATMULLROM));
    if (!to) return;
    FreeImageToPict(to.get());
    // Sets the corners to the new size and makes the display image, which FreeImageToPict does not
    // do.
    RGBToPict();
}

// The position is that of the source's top left corner, counted from the top left of this picture.
// Both pictures need 32-bit pixels.
short PictClass::PastePict(PictClass& src, int left, int top, int alpha)
{
    if (left < 0 || top < 0 || left >= width || top >= height) return 0;
    Bitmap dst(static_cast<FIBITMAP*>(PictToFreeImage()));
    Bitmap part(static_cast<FIBITMAP*>(src.PictToFreeImage()));
    // The paste goes into a copy, so when it fails this picture is unchanged.
    if (!dst || !part || !FreeImage_Paste(dst.get(), part.get(), left, top, alpha)) return 0;
    FreeImageToPict(dst.get());
    return invalid ? 0 : 1;
}

short PictClass::GetFormatFromFileName(const std::string& name)
{
    const size_t dot = name.find_last_of('.');
    // A name without a dot is itself taken as the extension, so "png" gives FIF_PNG. Only the part
    // after the last dot counts: "plan.old.JPG" becomes "jpg" and gives FIF_JPEG.
    std::string ext = dot == std::string::npos ? name : name.substr(dot + 1);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 would be as signed char.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const FormatRow& row : kFormats)
        if (ext == row.extension) return row.format;
    return -1;
}

bool PictClass::CanWriteFileOf(const std::string& name)
{
    const short format = GetFormatFromFileName(name);
    // A known extension is not enough: FreeImage reads some formats, "pcd" and "koa" among them,
    // without being able to write them.
    return format >= 0 && FreeImage_FIFSupportsWriting(static_cast<FREE_IMAGE_FORMAT>(format)) != 0;
}

bool PICT_ReadImageFile(const std::string& name, PictRenderImage& image)
{
    short format = PictClass::GetFormatFromFileName(name);
    // The content is consulted only when the extension is unknown. A JPEG file named "a.png" is
    // still tried as PNG and fails.
    if (format < 0) format = static_cast<short>(FreeImage_GetFileType(name.c_str(), 0));
    if (format < 0 || !exists(name)) return false;
    Bitmap file = loadSized(static_cast<FREE_IMAGE_FORMAT>(format), name);
    Bitmap b = to32(file.get());
    if (!b) return false;
    // The decoded file is let go before the render image is built, so that at most two copies of
    // the pixels are in memory.
    file.reset();
    try {
        image = renderOf(b.get());
    } catch (const std::bad_alloc&) {
        MSGLOG_AddErrorMsg("Picture: no memory for the picture's pixels", kSource, __LINE__);
        // The caller gets an empty image and not one with a size but no pixels. After the earlier
        // returns its image is as it was.
        image = PictRenderImage();
        return false;
    }
    return image.width > 0 && image.height > 0;
}

bool PICT_ReadImageSize(const std::string& name, long* width, long* height)
{
    short format = PictClass::GetFormatFromFileName(name);
    if (format < 0) format = static_cast<short>(FreeImage_GetFileType(name.c_str(), 0));
    if (format < 0 || !exists(name)) return false;
    Bitmap header(FreeImage_Load(static_cast<FREE_IMAGE_FORMAT>(format), name.c_str(), FIF_LOAD_NOPIXELS));
    if (!header) return false;
    const long w = static_cast<long>(FreeImage_GetWidth(header.get()));
    const long h = static_cast<long>(FreeImage_GetHeight(header.get()));
    if (w <= 0 || h <= 0) return false;
    // Either pointer may be null when only one side is wanted; on failure neither value is
    // written.
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
    return true;
}

// An unknown extension goes to the renderer's reader, and unlike PICT_ReadImageFile the content is
// not examined. When nothing could be decoded the picture keeps its old image and the result is 0.
short PictClass::LoadFromFile(const std::string& name)
{
    const short format = GetFormatFromFileName(name);
    short loaded = 0;
    if (format < 0) {
        PictRenderImage image;
        if (PICT_Hooks().readRenderImage != nullptr && PICT_Hooks().readRenderImage(name.c_str(), &image)) {
            // LoadRenderImage does not clear the picture itself, while FreeImageToPict in the
            // other branch does.
            _CleanupData();
            LoadRenderImage(image);
            loaded = invalid ? 0 : 1;
        }
    } else {
        Bitmap file = loadSized(static_cast<FREE_IMAGE_FORMAT>(format), name);
        Bitmap b = to32(file.get());
        if (b) {
            // Sides beyond what the size fields hold are fitted while still 32-bit.
            const long w = FreeImage_GetWidth(b.get()), h = FreeImage_GetHeight(b.get());
            // Where the header was checked, sides reach at most 32768, so only a side of exactly
            // that length gets here; formats decoded without that check can bring longer ones.
            if (w > PICT_MaxStoredSide || h > PICT_MaxStoredSide) {
                long fw = 0, fh = 0;
                PICT_FitSize(w, h, &fw, &fh);
                b = Bitmap(FreeImage_Rescale(b.get(), static_cast<int>(fw), static_cast<int>(fh), FILTER_CATMULLROM));
            }
        }
        // Tested again because the scaling above can fail and leave b empty.
        if (b) {
            FreeImageToPict(b.get());
            loaded = invalid ? 0 : 1;
        }
    }
    RGBToPict();
    return loaded;
}

short PictClass::SaveToFile(const std::string& name)
{
    const short format = GetFormatFromFileName(name);
    if (format < 0) {
        // The renderer's own format: the answer is what its save did.
        SaveToRenderImage();
        if (renderImage == nullptr || PICT_Hooks().saveRenderImage == nullptr) return 0;
        return PICT_Hooks().saveRenderImage(name.c_str(), *renderImage, 23) ? 1 : 0;
    }
    // A picture without 32-bit pixels gives a null bitmap here; saveBitmap answers it with false
    // and no file is written.
    Bitmap b(static_cast<FIBITMAP*>(PictToFreeImage()));
    return saveBitmap(b.get(), format, name) ? 1 : 0;
}

short PictClass::SaveToFile(const std::string& name, bool bestQuality)
{
    const short format = GetFormatFromFileName(name);
    // For every other format the flag changes nothing, and the plain save also covers names with
    // an unknown extension.
    if (!bestQuality || format != FIF_JPEG) return SaveToFile(name);
    Bitmap b(static_cast<FIBITMAP*>(PictToFreeImage()));
    return saveBitmap(b.get(), format, name, JPEG_QUALITYSUPERB | JPEG_SUBSAMPLING_444) ? 1 : 0;
}

// The type is the renderer's number and decides the format; the extension of the name is not
// looked at. w and h are set even when the save then fails, and are 0 when no render image could
// be made.
short PictClass::SaveToFile(const std::string& name, short type, long& w, long& h)
{
    SaveToRenderImage();
    w = renderImage != nullptr ? renderImage->width : 0;
    h = renderImage != nullptr ? renderImage->height : 0;
    if (renderImage == nullptr || name.size() > 255) return 0;
    if (PICT_Hooks().saveRenderImage != nullptr) return PICT_Hooks().saveRenderImage(name.c_str(), *renderImage, type) ? 1 : 0;
    // Without the renderer its file drivers' writer writes the file itself.
    std::FILE* stream = std::fopen(name.c_str(), "wb");
    if (stream == nullptr) return 0;
    // Rows from the top, three bytes a pixel and unpadded. The quality of 75 matters only for type
    // 22, JPEG.
    const bool written = PICT_WriteDriverFile(type, stream, renderImage->rgb.data(), renderImage->width,
                                              renderImage->height, renderImage->width * 3, 3, 75, "", "");
    // Buffered bytes may reach the disk only now, so a failed close counts as a failed save.
    const bool closed = std::fclose(stream) == 0;
    if (!written) std::remove(name.c_str());
    return written && closed ? 1 : 0;
}

bool PICT_WriteDriverFile(short type, std::FILE* stream, const uint8_t* rows, int width, int height, int bytesPerRow,
                          int bytesPerPixel, int jpegQuality, const char* description, const char* copyright)
{
    // Rows may be longer than their pixels: 100 pixels of three bytes need at least 300, and 304
    // with padding is accepted.
    if (stream == nullptr || rows == nullptr || width <= 0 || height <= 0 || (bytesPerPixel != 3 && bytesPerPixel != 4) ||
        bytesPerRow < width * bytesPerPixel)
        return false;
    const DriverRow* driver = nullptr;
    for (const DriverRow& row : kDrivers)
        if (row.type == type) driver = &row;
    // An unlisted type is refused before anything is written to the stream.
    if (driver == nullptr) return false;
    Bitmap b(FreeImage_Allocate(width, height, 24));
    if (!b) return false;
    // FreeImage keeps its scan lines from the bottom.
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = rows + static_cast<size_t>(y) * bytesPerRow;
        BYTE* line = FreeImage_GetScanLine(b.get(), height - 1 - y);
        // The source advances by bytesPerPixel, so a fourth byte is passed over; the file gets
        // colour only.
        for (int x = 0; x < width; ++x, from += bytesPerPixel) {
            line[x * 3 + FI_RGBA_RED] = from[0];
            line[x * 3 + FI_RGBA_GREEN] = from[1];
            line[x * 3 + FI_RGBA_BLUE] = from[2];
        }
    }
    // The texts go where the format has a place that FreeImage writes: the
    // comment of a JPEG file, the description on its first line.
    std::string comment = description != nullptr ? description : "";
    if (copyright != nullptr && *copyright != '\0')
        comment += (comment.empty() ? "" : "\n") + std::string("Copyright: ") + copyright;
    if (driver->format == FIF_JPEG && !comment.empty()) {
        FITAG* tag = FreeImage_CreateTag();
        // Without memory for the tag the picture is still written, only without its comment.
        if (tag != nullptr) {
            // Counts the closing zero, so "Hall" has length 5. Count and length are equal because
            // an ASCII element is one byte.
            const DWORD length = static_cast<DWORD>(comment.size() + 1);
            FreeImage_SetTagKey(tag, "Comment");
            FreeImage_SetTagType(tag, FIDT_ASCII);
            FreeImage_SetTagCount(tag, length);
            FreeImage_SetTagLength(tag, length);
            FreeImage_SetTagValue(tag, comment.c_str());
            FreeImage_SetMetadata(FIMD_COMMENTS, b.get(), "Comment", tag);
            // The bitmap holds its own copy of the tag, so this one must be deleted here or it
            // leaks.
            FreeImage_DeleteTag(tag);
        }
    }
    // FreeImage writes through these callbacks because the stream is already open and belongs to
    // the caller, who also closes it.
    FreeImageIO io{};
    io.read_proc = [](void* buffer, unsigned size, unsigned count, fi_handle handle) -> unsigned {
        return static_cast<unsigned>(std::fread(buffer, size, count, static_cast<std::FILE*>(handle)));
    };
    io.write_proc = [](void* buffer, unsigned size, unsigned count, fi_handle handle) -> unsigned {
        return static_cast<unsigned>(std::fwrite(buffer, size, count, static_cast<std::FILE*>(handle)));
    };
    io.seek_proc = [](fi_handle handle, long offset, int origin) -> int {
        return std::fseek(static_cast<std::FILE*>(handle), offset, origin);
    };
    io.tell_proc = [](fi_handle handle) -> long { return std::ftell(static_cast<std::FILE*>(handle)); };
    // The lower bound is 1 because a flag value of 0 would mean FreeImage's default quality; 0
    // becomes 1 and 250 becomes 100.
    const int flags = driver->format == FIF_JPEG ? std::clamp(jpegQuality, 1, 100) : 0;
    // Flushing here brings out a write error that the stream's buffer still hides, so true means
    // that the stream took all the bytes.
    return FreeImage_SaveToHandle(driver->format, b.get(), &io, static_cast<fi_handle>(stream), flags) != 0 &&
           std::fflush(stream) == 0 && std::ferror(stream) == 0;
}

// Works on the bitmap and not on a PictClass where FreeImage reads the source, so depths from 8 to
// 32 bits are kept: an 8-bit picture going to PNG stays 8-bit. Deeper ones are tone-mapped, and
// 1-bit and 4-bit ones are widened to 32 bits.
short PictClass::Convert(const std::string& src, const std::string& dst)
{
    const short from = GetFormatFromFileName(src), to = GetFormatFromFileName(dst);
    if (from < 0) {
        PictRenderImage image;
        if (PICT_Hooks().readRenderImage == nullptr || !PICT_Hooks().readRenderImage(src.c_str(), &image)) return 0;
        PictClass temp(image, true);
        // SaveToFile looks at the destination's extension itself, so this one call serves both
        // FreeImage's formats and the renderer's.
        return temp.SaveToFile(dst);
    }
    Bitmap b = loadSized(static_cast<FREE_IMAGE_FORMAT>(from), src);
    if (!b) return 0;
    const unsigned bpp = FreeImage_GetBPP(b.get());
    if (bpp > 32) {
        Bitmap mapped(FreeImage_ToneMapping(b.get(), FITMO_DRAGO03, 0, 0));
        b = mapped ? Bitmap(FreeImage_ConvertTo32Bits(mapped.get())) : Bitmap();
    } else if (bpp <= 7) {
        b = Bitmap(FreeImage_ConvertTo32Bits(b.get()));
    }
    if (!b) return 0;
    if (to < 0) {
        // renderOf reads four bytes a pixel, while b may still have 8 or 24 bits here.
        Bitmap b32(FreeImage_ConvertTo32Bits(b.get()));
        if (!b32 || PICT_Hooks().saveRenderImage == nullptr) return 0;
        return PICT_Hooks().saveRenderImage(dst.c_str(), renderOf(b32.get()), 23) ? 1 : 0;
    }
    return saveBitmap(b.get(), to, dst) ? 1 : 0;
}

short PictClass::LoadBmpFile(const char* path)
{
    if (path == nullptr) return 0;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    bool read = false;
    if (PICT_Hooks().readBmp != nullptr) {
        // The reader's sizes and buffer length are checked together, since the copying below
        // relies on them. The sides are known to be positive before their product is taken as
        // size_t.
        read = PICT_Hooks().readBmp(path, &w, &h, &rgba) && w > 0 && h > 0 && w <= PICT_MaxStoredSide &&
               h <= PICT_MaxStoredSide && rgba.size() >= static_cast<size_t>(w) * h * 4;
    } else {
        // Without the file filters' reader, FreeImage reads the file.
        Bitmap b = to32(loadSized(FIF_BMP, path).get());
        if (b) {
            // A temporary picture takes the conversion, so this one keeps its image until the
            // whole file has been read.
            PictClass p;
            p.FreeImageToPict(b.get());
            if (!p.invalid) {
                w = p.width, h = p.height;
                rgba.resize(static_cast<size_t>(p.dataSize));
                // Rows from the top, as the reader gives them.
                for (int r = 0; r < h; ++r)
                    std::memcpy(rgba.data() + static_cast<size_t>(r) * w * 4,
                                p.pixels.get() + static_cast<size_t>(h - 1 - r) * w * 4, static_cast<size_t>(w) * 4);
                read = true;
            }
        }
    }
    if (!read) {
        // The old pixels are still there but the picture no longer counts as valid.
        invalid = 1;
        return 0;
    }
    _CleanupData();
    if (!SetPixels(w, h, nullptr)) return 0;
    AssignPixelRect();
    source = FileNameSpec(path);
    for (int r = 0; r < h; ++r)
        std::memcpy(pixels.get() + static_cast<size_t>(h - 1 - r) * w * 4, rgba.data() + static_cast<size_t>(r) * w * 4,
                    static_cast<size_t>(w) * 4);
    // Made at once from the turned rows. The pixel buffer keeps the alpha that was read, while the
    // display image is opaque.
    cgImage = displayImageOf(pixels.get(), w, h, 4);
    return 1;
}

short PictClass::ReadRGBdataFromTXTfile(const char* name, const char* path)
{
    if (path == nullptr || !exists(path)) return 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    // A file of 2048 x 2048 pixels with alpha is at most about 68 MB of lines.
    constexpr std::streamoff kMaxText = 128L << 20;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A failed tellg gives -1, which must be caught before the cast to size_t. The limit of
    // 134217728 bytes also leaves room for lines ending in two characters.
    if (size < 0 || size > kMaxText) return 0;
    in.seekg(0);
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), size);
    return ReadRGBdataFromText(name, text);
}

short PictClass::ReadRGBdataFromText(const char* name, const std::string& text)
{
    size_t at = 0;
    bool short_ = false;
    // One decimal integer a line, lines of up to 127 characters.
    auto next = [&]() -> long {
        // Past the end every call gives 0 and leaves short_ set, so callers may read several
        // values and test once afterwards.
        if (at >= text.size()) {
            short_ = true;
            return 0;
        }
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, std::min<size_t>(end - at, 127));
        // Continues after the whole line, even if only its first 127 characters were kept. After a
        // last line without a line break, at is one past the text's size.
        at = end + 1;
        // Reading stops at the first character that is no digit, so a carriage return does no
        // harm; a line without a number counts as 0.
        return std::strtol(line.c_str(), nullptr, 10);
    };
    // Clears the picture before the first value is read, so a refused text leaves it without its
    // earlier image.
    _CleanupData();
    const long w = next(), h = next();
    // The sides are checked before anything is allocated.
    if (short_ || w <= 0 || h <= 0 || w > PICT_MaxSide || h > PICT_MaxSide) {
        invalid = 1;
        return 0;
    }
    const long alphaFlag = next();
    // A 2 x 1 picture without alpha needs 6 values. With 10 characters left the bound below is 10
    // / 2 + 1 = 6 and it goes on; with 9 it is 5 and the text is refused. The 1 allows for a last
    // line without a line break, and std::min keeps the subtraction from wrapping when at is past
    // the end.
    const long perPixel = alphaFlag != 0 ? 4 : 3;
    // Each value takes at least two characters: the file must hold them all.
    if (short_ || static_cast<unsigned long>(w * h * perPixel) > (text.size() - std::min(at, text.size())) / 2 + 1) {
        invalid = 1;
        return 0;
    }
    if (!SetPixels(w, h, nullptr)) return 0;
    AssignPixelRect();
    source = FileNameSpec(name != nullptr ? name : "");
    source.stream = nullptr;
    for (long r = 0; r < h; ++r) {
        uint8_t* row = pixels.get() + static_cast<size_t>(h - 1 - r) * w * 4;
        for (long c = 0; c < w; ++c) {
            // Each value keeps its low 8 bits: 256 becomes 0 and -1 becomes 255. The statements
            // must stay in this order, since every call to next uses up a line.
            row[c * 4] = static_cast<uint8_t>(next());
            row[c * 4 + 1] = static_cast<uint8_t>(next());
            row[c * 4 + 2] = static_cast<uint8_t>(next());
            // The fourth line is read only when the flag announced it; otherwise every later pixel
            // would shift by one value.
            row[c * 4 + 3] = alphaFlag != 0 ? static_cast<uint8_t>(next()) : 255;
        }
    }
    // The earlier estimate counts two characters a value, so a text with longer numbers can pass
    // it and still run out here.
    if (short_) {
        invalid = 1;
        return 0;
    }
    return 1;
}

namespace {

std::string converterProgram()
{
    if (!PICT_Settings().converterPath.empty()) return PICT_Settings().converterPath;
    // Beside the running program.
    char self[4096];
    // readlink adds no closing zero and may fill all it is given, so one byte is held back for it.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "kestro_image_converter";
    self[n] = 0;
    std::string dir(self);
    // "/opt/app/main" gives "/opt/app/", the slash included. Without a slash npos + 1 is 0 and the
    // folder is empty.
    return dir.substr(0, dir.find_last_of('/') + 1) + "kestro_image_converter";
}

}  // namespace

// JPEG is written in this process; every other format goes to the converter program, which reads
// its task from an info file and creates the wait file when it has finished. The result is 1 only
// if the destination is shown to have been written meanwhile.
short ConvertPicture(const char* src, const char* dst, const char* format)
{
    if (src == nullptr || dst == nullptr || !exists(src)) return 0;
    const std::string fmt = format != nullptr ? format : "";
    // The comparison is exact, so "jpg" in lower case goes to the converter.
    if (fmt == "JPG" || fmt == "JPEG") {
        PictClass pict(src, true);
        if (pict.invalid) return 0;
        long w = 0, h = 0;
        return pict.SaveToFile(dst, 22, w, h);
    }
    // The wait file's name is reserved by creating it, then freed for the
    // converter: nobody else can write in the private folder.
    PrivateTempFile waitFile("waitFile");
    if (!waitFile.made()) return 0;
    const std::string waitPath = waitFile.keep();
    ::unlink(waitPath.c_str());
    PrivateTempFile infoFile("ImgConvFileInfo");
    if (!infoFile.made()) return 0;
    const std::string& infoPath = infoFile.path();
    std::string info;
    // One item a line: source, destination, wait file, format. An empty format is left out, which
    // makes three lines.
    for (const std::string& line : {std::string(src), std::string(dst), waitPath, fmt})
        if (!line.empty()) info += line + "\n";
    const bool written = infoFile.writeAndClose(info);
    struct stat before {};
    // The old destination's time is kept so that a file the converter never touched is not taken
    // for its result.
    const bool hadDst = ::stat(dst, &before) == 0;
    const auto start = std::chrono::system_clock::now();
    // File times are compared in whole seconds, and one second is taken off for clocks that differ
    // slightly: a start at 100.9 accepts times from 99 on.
    const time_t startSeconds = std::chrono::system_clock::to_time_t(start) - 1;
    pid_t pid = 0;
    short result = 0;
    if (written && SYS_RunProgram(converterProgram(), {}, {infoPath}, &pid)) {
        // The waiting uses the steady clock, which a change of the system time cannot lengthen or
        // cut short; the system clock above serves only for comparison with file times.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(PICT_Settings().converterWaitMs);
        while (!exists(waitPath) && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // A converter that did not answer in time is stopped.
        if (!exists(waitPath) && SYS_ChildRunning(pid)) ::kill(pid, SIGTERM);
        struct stat after {};
        // The wait file alone proves nothing about the output: the destination must also be a
        // regular file, not empty, recent and, if it existed before, have a different time down to
        // the nanosecond.
        if (exists(waitPath) && ::stat(dst, &after) == 0 && after.st_size > 0 && S_ISREG(after.st_mode) &&
            after.st_mtime >= startSeconds &&
            (!hadDst || after.st_mtim.tv_sec != before.st_mtim.tv_sec || after.st_mtim.tv_nsec != before.st_mtim.tv_nsec))
            result = 1;
    }
    // One message stands for every failure from here on: an unwritten info file, a program that
    // did not start, a timeout or an unchanged destination.
    if (result == 0) MSGLOG_AddErrorMsg("Picture: the image converter gave no result", kSource, __LINE__);
    ::unlink(waitPath.c_str());
    return result;
}

short SYS_RefIconToPictClass(const FileNameSpec& file, PictClass& pict)
{
    // System icons do not exist here: the stock icon of the file's kind.
    PictClass icon(FILE_GetFileIconFile(file).c_str(), true);
    if (icon.invalid || icon.pixels == nullptr) return 0;
    if (icon.width != 128 || icon.height != 128) icon.Rescale(128, 128);
    // Rescale can itself make the icon invalid. The test comes before the assignment, so pict is
    // unchanged whenever the result is 0.
    if (icon.invalid) return 0;
    pict = icon;
    return 1;
}
