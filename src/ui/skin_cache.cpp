// The skin-picture cache: loading skin bitmaps (sizes checked before any
// allocation), the picture-resource fallback, the recolouring of a skin kind
// and the cache of built pictures, which releases its pictures with its
// entries.
#include "ui/skin_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/app_folders.h"
#include "base/bmp_reader.h"
#include "base/prefs.h"
#include "base/prefs_skins.h"
#include "base/safe_memory.h"
#include "platform/draw_hooks.h"
#include "platform/g2d.h"
#include "platform/rgb_planes.h"

// ---------------------------------------------------------------- the skin preferences' answers

bool SKIN_IsSkinEnabled(SKIN_TYPE kind) { return PREFS_IsSkinEnabled(kind); }
SkinParameters SKIN_GetSkinTypeParameters(SKIN_TYPE kind) { return PREFS_SkinTypeParameters(kind); }
RGB8 SKIN_ToolBarColour() { return PREFS_SkinToolBarColour(); }
bool SKIN_ToolBarOption() { return PREFS_SkinToolBarOption(); }

// ---------------------------------------------------------------- images

_BitmapImage::_BitmapImage(_BitmapImage&& other) noexcept { *this = std::move(other); }

// The move constructor comes through here too, with this image still in its default empty state.
// The image's own picture is released first; then the other's picture and the duty to release it
// move over together, so that the picture has one owner.
_BitmapImage& _BitmapImage::operator=(_BitmapImage&& other) noexcept
{
    // Without this test a self-move would reach Clear() and kill the picture it is about to take
    // over.
    if (this == &other)
        return *this;
    Clear();
    width = other.width;
    height = other.height;
    picture = other.picture;
    ownsPicture = other.ownsPicture;
    pixels = std::move(other.pixels);
    // The source must let go of the picture before its own Clear(), which would otherwise release
    // the picture now held here.
    other.picture = nullptr;
    other.ownsPicture = false;
    other.Clear();
    return *this;
}

// An owned picture is killed, a borrowed one is just forgotten. The flag drops with the handle, so
// a second Clear(), from the destructor for instance, has nothing to release. clear() alone would
// keep the vector's capacity, hence the shrink request.
void _BitmapImage::Clear()
{
    if (picture && ownsPicture)
        Q2D_KillPicture(picture);
    picture = nullptr;
    ownsPicture = false;
    width = height = 0;
    pixels.clear();
    pixels.shrink_to_fit();
}

namespace {

constexpr uint32_t pack(uint8_t r, uint8_t g, uint8_t b) { return r | (uint32_t(g) << 8) | (uint32_t(b) << 16); }
constexpr uint8_t red(uint32_t c) { return c & 0xFF; }
constexpr uint8_t green(uint32_t c) { return (c >> 8) & 0xFF; }
constexpr uint8_t blue(uint32_t c) { return (c >> 16) & 0xFF; }

// Planes from SafeMalloc, freed together.
struct Planes {
    // Null until SYS_PictToRGB fills them; the destructor skips those still null, so an early
    // return frees just what was allocated.
    uint8_t* plane[3] = {};
    ~Planes()
    {
        for (uint8_t*& p : plane)
            if (p)
                SafeFree(reinterpret_cast<long*>(p));
    }
};

// A picture of packed pixels (through the raw planes of the platform).
PicHandle pictureOfPixels(const std::vector<uint32_t>& pixels, int width, int height)
{
    const long n = static_cast<long>(width) * height;
    std::vector<uint8_t> r(static_cast<size_t>(n)), g(static_cast<size_t>(n)), b(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        r[size_t(i)] = red(pixels[size_t(i)]);
        g[size_t(i)] = green(pixels[size_t(i)]);
        b[size_t(i)] = blue(pixels[size_t(i)]);
    }
    PicHandle picture = nullptr;
    if (!SYS_RGBToPict(r.data(), g.data(), b.data(), -n, -n, -n, width, height, &picture, nullptr, true))
        return nullptr;
    return picture;
}

// The picture of a bitmap file, every row present, no side beyond
// kSkinMaxSide.
bool readBitmapFile(const char* path, std::vector<uint32_t>& pixels, int& width, int& height)
{
    CBmpRead bitmap;
    if (bitmap.LoadImageFile(path, kSkinMaxSide) == 0 || !bitmap.IsComplete())
        return false;
    const int w = bitmap.Width(), h = bitmap.Height();
    // Filled aside and moved out at the end, so a failure leaves the caller's values untouched.
    // Pixel (x, y) lands at y * w + x, the layout pixelAt() reads.
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char r = 0, g = 0, b = 0;
            bitmap.GetRGB(static_cast<unsigned long>(x), static_cast<unsigned long>(y), r, g, b);
            out[static_cast<size_t>(y) * w + x] = pack(r, g, b);
        }
    pixels = std::move(out);
    width = w;
    height = h;
    return true;
}

// A name that stays inside the folder it is looked up in.
bool isPlainName(const std::string& name)
{
    // The ".." test looks anywhere in the name, so "a..b.bmp" is refused as well. An empty name
    // fails too, which is why the loader tests the skin and icon-set names for emptiness
    // separately.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

PicHandle pictureResource(long id)
{
    // The sign is dropped, so -200 and 200 name the same resource. The limit of 32767 keeps the
    // cast to short exact, and a platform without the hook gives null, as an id of 0 does.
    const long number = std::labs(id);
    if (number <= 0 || number > 32767 || !PLATFORM_DrawHooks().pictureResource)
        return nullptr;
    return PLATFORM_DrawHooks().pictureResource(static_cast<short>(number));
}

// scale(v, k): v x k truncated, 255 from 256 on, else its low eight bits.
uint8_t scale(uint8_t v, double k)
{
    // With k = 0.5 a value of 129 gives 64; with k = 1.5 a value of 200 gives 300 and so 255. A
    // negative product wraps through the mask: 10 at -0.5 becomes -5 and then 251.
    const double product = std::trunc(static_cast<double>(v) * k);
    if (product >= 256.0)
        return 255;
    return static_cast<uint8_t>(static_cast<long long>(product) & 0xFF);
}

bool within5(uint32_t c, uint8_t r, uint8_t g, uint8_t b)
{
    return std::abs(red(c) - r) <= 5 && std::abs(green(c) - g) <= 5 && std::abs(blue(c) - b) <= 5;
}

// Either within 5 of (63, 63, 192) in each channel, so that (58, 68, 197) still matches and (57,
// 63, 192) does not, or nearly white.
bool isMarker(uint32_t c) { return within5(c, 63, 63, 192) || (red(c) >= 254 && green(c) >= 254 && blue(c) >= 254); }

uint32_t pixelAt(const _BitmapImage& image, int i, int j)
{
    // Positions past the right or bottom edge repeat the last column or row, so a larger output
    // extends the edge instead of scaling the image: column 20 of a 16-wide image reads column 15.
    // Nothing bounds i and j from below, so they must not be negative.
    const int x = std::min(i, image.width - 1), y = std::min(j, image.height - 1);
    return image.pixels[static_cast<size_t>(y) * image.width + x];
}

} // namespace

// ---------------------------------------------------------------- recolouring

std::vector<uint32_t> SKIN_Recolour(const _BitmapImage& source, const _BitmapImage* second,
                                    const SkinRecolouring& how, int* widthOut, int* heightOut)
{
    const int w = how.width < 1 ? source.width : how.width;
    const int h = how.height < 1 ? source.height : how.height;
    const bool secondImage = how.sourceType == kSkinSourcePicture || how.sourceType == kSkinSourceFile;
    if (!source.HasPixels() || source.width < 2 || source.height < 2 || w < 1 || h < 1)
        return {};
    if (secondImage && (!second || !second->HasPixels() || second->width < 1 || second->height < 1))
        return {};
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    // One output column at a time: es holds its recoloured pixels, fs the colours they could be
    // replaced from. Writing waits until the column is complete, because the toolbar look takes
    // pixels from other rows after recolouring.
    std::vector<uint32_t> es(static_cast<size_t>(h)), fs(static_cast<size_t>(h));
    for (int i = 0; i < w; ++i) {
        for (int j = h - 1; j >= 0; --j) {
            uint32_t e = pixelAt(source, i, j);
            // Unless a fixed colour or the second image replaces it, the pixel is its own source,
            // and a key pixel is then merely scaled by keyCoef.
            uint32_t f = e;
            if (how.sourceType == kSkinSourceColour)
                f = how.colour & 0xFFFFFF;
            else if (secondImage)
                f = pixelAt(*second, i, j);
            const uint32_t keyed =
                pack(scale(red(f), how.keyCoef[0]), scale(green(f), how.keyCoef[1]), scale(blue(f), how.keyCoef[2]));
            const int r = red(e), g = green(e), b = blue(e);
            // The key test comes first, so a key colour that is itself grey gets the keyed colour
            // and not the grey scaling. Greys need neighbouring channels within 2 and green from
            // 31 to 249: (128, 129, 127) at a greyCoef of 0.5 becomes (64, 64, 63). A band of pale
            // blues is scaled the same way.
            if (within5(e, how.key.red, how.key.green, how.key.blue)) {
                e = keyed;
            } else if ((std::abs(r - g) <= 2 && std::abs(g - b) <= 2 && g > SkinDB::kGreyLow && g < SkinDB::kGreyHigh) ||
                       (r >= 151 && r <= 229 && g >= 171 && g <= 229 && b >= 252)) {
                e = pack(scale(uint8_t(r), how.greyCoef[0]), scale(uint8_t(g), how.greyCoef[1]),
                         scale(uint8_t(b), how.greyCoef[2]));
            }
            // This looks at the pixel after the step above, so a grey that scaling pushed to white
            // counts too: (200, 200, 200) at 1.5 becomes (255, 255, 255) and then the keyed
            // colour. With both flags set markers are kept, except in the bottom row, which the
            // next test covers.
            if (!(how.markerA && how.markerB) && isMarker(e))
                e = keyed;
            if (j == h - 1 && isMarker(e))
                e = keyed;
            es[size_t(j)] = e;
            fs[size_t(j)] = f;
        }
        auto put = [&](int row, uint32_t c) { out[static_cast<size_t>(row) * w + i] = c; };
        if (!how.toolbar) {
            for (int j = 0; j < h; ++j)
                put(j, es[size_t(j)]);
            continue;
        }
        // The toolbar look moves the middle rows down by one: row 1 is
        // doubled (its near-black pixels taking the source colour on the
        // first copy) and row h - 2 is dropped.
        put(0, es[0]);
        // For h = 5 the output rows come from rows 0, 1, 1, 2 and 4. The tests on h keep short
        // pictures inside the column: at h = 3 the rows are 0, 1 and 1, and the last row is copied
        // from h = 4 on.
        if (h >= 2) {
            const uint32_t e1 = es[1];
            put(1, red(e1) <= 4 && green(e1) <= 4 && blue(e1) <= 4 ? fs[1] : e1);
        }
        if (h >= 3)
            put(2, es[1]);
        for (int row = 3; row <= h - 2; ++row)
            put(row, es[size_t(row - 1)]);
        if (h >= 4)
            put(h - 1, es[size_t(h - 1)]);
    }
    if (widthOut)
        *widthOut = w;
    if (heightOut)
        *heightOut = h;
    return out;
}

// ---------------------------------------------------------------- loading

bool SkinDB::Load_BitmapImage(const char* path, _BitmapImage& image)
{
    if (!path || !*path)
        return false;
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!readBitmapFile(path, pixels, w, h))
        return false;
    PicHandle picture = pictureOfPixels(pixels, w, h);
    if (!picture)
        return false;
    // Reached once both the pixels and the picture exist. Clear() then releases what the image
    // held before, so a record can be loaded again without leaking its picture.
    image.Clear();
    image.width = w;
    image.height = h;
    image.picture = picture;
    image.ownsPicture = true;
    image.pixels = std::move(pixels);
    return true;
}

bool SkinDB::Load_BitmapImage(const char* name, long folder, _BitmapImage& image)
{
    if (!name || !isPlainName(name) || folder < kSkinOwnFolder || folder > kSkinCursorsFolder)
        return false;
    // The skin and icon-set names come from the preferences; one that would
    // leave the skins folder is refused rather than mended.
    const std::string skin = PREFS_SkinName(), icons = PREFS_SkinIconsName();
    if ((!skin.empty() && !isPlainName(skin)) || (!icons.empty() && !isPlainName(icons)))
        return false;
    const std::string path = FILE_BuildResSkinsFile(name, static_cast<short>(folder));
    return !path.empty() && Load_BitmapImage(path.c_str(), image);
}

bool SkinDB::Load_BitmapImage(long id, long folder, _BitmapImage& image)
{
    char name[32];
    // The file name keeps the sign of the id, while the resource fallback drops it: -200 looks for
    // "-200.bmp" and then for resource 200. The 32 bytes hold the longest 64-bit number with its
    // ending.
    std::snprintf(name, sizeof name, "%ld.bmp", id);
    if (Load_BitmapImage(name, folder, image))
        return true;
    PicHandle picture = pictureResource(id);
    if (!picture)
        return false;
    PreparePicHandleForiMac(picture);
    image.Clear();
    // The frame's edges are inclusive here, so 0 to 15 means 16 pixels. The pixels stay empty, and
    // that is how CreateSkinPictFrom tells a resource picture from a loaded file.
    image.width = picture->frameRight - picture->frameLeft + 1;
    image.height = picture->frameBottom - picture->frameTop + 1;
    image.picture = picture;
    image.ownsPicture = false;
    return true;
}

bool SkinDB::Create_BitmapImage(PicHandle picture, _BitmapImage* image)
{
    // Fills in pixels and size and leaves the record's picture and ownsPicture as they were. A
    // null picture is plain failure, so the result of a resource lookup can be passed straight in.
    if (!picture || !image)
        return false;
    PreparePicHandleForiMac(picture);
    const int w = picture->frameRight - picture->frameLeft + 1;
    const int h = picture->frameBottom - picture->frameTop + 1;
    if (w < 0 || h < 0 || w > kSkinMaxSide || h > kSkinMaxSide)
        return false;
    Planes planes;
    long lengths[3] = {};
    if (!SYS_PictToRGB(&picture, &planes.plane[0], &planes.plane[1], &planes.plane[2], &lengths[0], &lengths[1],
                       &lengths[2], nullptr, false))
        return false;
    // Each plane must have the length the frame promises, negated as in pictureOfPixels: -256 for
    // 16 x 16. With a shorter plane the loop below would read past its end.
    const long n = static_cast<long>(w) * h;
    for (long length : lengths)
        if (length != -n)
            return false;
    std::vector<uint32_t> pixels(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i)
        pixels[size_t(i)] = pack(planes.plane[0][i], planes.plane[1][i], planes.plane[2][i]);
    image->pixels = std::move(pixels);
    image->width = w;
    image->height = h;
    return true;
}

// ---------------------------------------------------------------- the cache

void SkinDB::store(long id, long skinKind, _BitmapImage&& image)
{
    // The entry gets the size and the picture but not the pixels, which are needed for building
    // alone. The ids are cut to 32 bits just as GetSkinPictBitmap cuts them, so both arrive at the
    // same key.
    const _ImageID key{static_cast<int32_t>(id), static_cast<int32_t>(skinKind)};
    _BitmapImage entry;
    entry.width = image.width;
    entry.height = image.height;
    entry.picture = image.picture;
    entry.ownsPicture = image.ownsPicture;
    image.picture = nullptr;
    image.ownsPicture = false;
    image.Clear();
    // The entry replaced releases its picture.
    entries[key] = std::move(entry);
}

bool SkinDB::CreatePict(long id, long skinKind, long folder)
{
    // A failed load still stores an entry, with a null picture, over any earlier one, and the
    // result is true. Whether there is something to draw is told by G2D_IsPictureSkinCreated,
    // which answers false for such an entry.
    _BitmapImage image;
    Load_BitmapImage(id, folder, image);
    store(id, skinKind, std::move(image));
    return true;
}

bool SkinDB::CreateSkinPict(long id, long skinKind, long folder, const _BitmapImage* second, SkinRecolouring how)
{
    _BitmapImage source;
    if (!Load_BitmapImage(id, folder, source))
        return false;
    return CreateSkinPictFrom(id, skinKind, std::move(source), second, how);
}

bool SkinDB::CreateSkinPictFrom(long id, long skinKind, _BitmapImage&& source, const _BitmapImage* second,
                                const SkinRecolouring& how)
{
    if (!source.HasPixels()) {
        store(id, skinKind, std::move(source));
        return true;
    }
    // A failure from here on returns before store(), so an entry already under this key stays in
    // use.
    int w = 0, h = 0;
    std::vector<uint32_t> out = SKIN_Recolour(source, second, how, &w, &h);
    if (out.empty())
        return false;
    PicHandle picture = pictureOfPixels(out, w, h);
    if (!picture)
        return false;
    _BitmapImage built;
    built.width = w;
    built.height = h;
    built.picture = picture;
    built.ownsPicture = true;
    store(id, skinKind, std::move(built));
    return true;
}

PicHandle SkinDB::GetSkinPictBitmap(long id, long skinKind) const
{
    // find() is used because operator[] would add an empty entry. The handle remains the cache's:
    // replacing the entry or calling Reset() kills an owned picture, so ask again rather than keep
    // it.
    const auto found = entries.find({static_cast<int32_t>(id), static_cast<int32_t>(skinKind)});
    return found == entries.end() ? nullptr : found->second.picture;
}

SkinDB& SKIN_Cache()
{
    static SkinDB cache;
    return cache;
}

// ---------------------------------------------------------------- the cache's functions

bool G2D_createSkinPict(long pictId, long skinKind, int sourceType, intptr_t sourceValue, RGB8 key, double,
                        bool markerA, bool markerB, double keyR, double keyG, double keyB, double greyR, double greyG,
                        double greyB, long folder, bool toolbar, int width, int height)
{
    SkinDB& db = SKIN_Cache();
    if (sourceType == kSkinSourceAsIs)
        return db.CreatePict(pictId, skinKind, folder);
    if (sourceType < kSkinSourceSelf || sourceType > kSkinSourceAsIs)
        return false;
    SkinRecolouring how;
    how.sourceType = sourceType;
    how.colour = sourceType == kSkinSourceColour ? static_cast<uint32_t>(sourceValue) & 0xFFFFFF : 0;
    how.key = key;
    how.markerA = markerA;
    how.markerB = markerB;
    how.keyCoef[0] = keyR;
    how.keyCoef[1] = keyG;
    how.keyCoef[2] = keyB;
    how.greyCoef[0] = greyR;
    how.greyCoef[1] = greyG;
    how.greyCoef[2] = greyB;
    how.toolbar = toolbar;
    how.width = width;
    how.height = height;
    if (sourceType == kSkinSourceSelf || sourceType == kSkinSourceColour)
        return db.CreateSkinPict(pictId, skinKind, folder, nullptr, how);
    // A second image is loaded only once the source has proved to have
    // pixels: a resource picture is cached as it is, whatever the source.
    _BitmapImage source;
    if (!db.Load_BitmapImage(pictId, folder, source))
        return false;
    if (!source.HasPixels())
        return db.CreateSkinPictFrom(pictId, skinKind, std::move(source), nullptr, how);
    _BitmapImage second;
    if (sourceType == kSkinSourcePicture) {
        if (!db.Create_BitmapImage(pictureResource(static_cast<long>(sourceValue)), &second))
            return false;
    } else {
        // The integer carries a pointer, so the name must stay alive for the whole call; a null
        // one is refused by the loader.
        const char* file = reinterpret_cast<const char*>(sourceValue);
        if (!db.Load_BitmapImage(file, kSkinOtherFolder, second))
            return false;
    }
    return db.CreateSkinPictFrom(pictId, skinKind, std::move(source), &second, how);
}

bool G2D_createSkinPict(long pictId, long cacheKind, const SkinParameters& p, long state, bool flag, int width,
                        int height)
{
    intptr_t value = 0;
    switch (p.sourceKind) {
    case kSkinSourceColour: value = pack(p.colour.red, p.colour.green, p.colour.blue); break;
    case kSkinSourcePicture: value = p.extra; break;
    case kSkinSourceFile: value = reinterpret_cast<intptr_t>(p.bitmapFile.c_str()); break;
    default: break;
    }
    return G2D_createSkinPict(pictId, cacheKind, p.sourceKind, value, p.key, 0.0, p.vertSeparate != 0,
                              p.horzSeparate != 0, p.background[0], p.background[1], p.background[2],
                              p.foreground[0][0], p.foreground[0][1], p.foreground[0][2], state, flag, width, height);
}

bool G2D_IsPictureSkinCreated(long pictId, long skinKind)
{
    return SKIN_Cache().GetSkinPictBitmap(pictId, skinKind) != nullptr;
}

bool G2D_drawpictureSkin(short left, short top, short right, short bottom, long pictId, long skinKind, bool centred)
{
    // The sign is dropped for the lookup, so -200 draws the entry stored under 200.
    PicHandle picture = SKIN_Cache().GetSkinPictBitmap(std::labs(pictId), skinKind);
    if (!picture)
        return false;
    G2D_drawpicture(2, left, top, right, bottom, static_cast<long>(reinterpret_cast<intptr_t>(picture)), centred);
    return true;
}

void G2D_RemoveAllPictureSkins() { SKIN_Cache().Reset(); }
