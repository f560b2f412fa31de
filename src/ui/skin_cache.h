// The skin-picture cache of the dialog framework: the pictures that palettes,
// prompt-line menus, tree icons and the trackball draw with, built once per
// (picture id, skin kind) from a skin bitmap (or, failing that, the picture
// resource of the same number), recoloured to the look of the skin kind and
// kept until the skin changes. Users ask whether a picture is built, build
// it with the kind's parameters, draw it, and draw the plain picture
// resource when that fails.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/draw_records.h"
#include "base/skin_parameters.h"
#include "platform/quartz.h"

// The skin preferences' answers: whether skinning is on for a kind, the
// kind's parameters, the toolbar colour and its option.
bool SKIN_IsSkinEnabled(SKIN_TYPE kind);
SkinParameters SKIN_GetSkinTypeParameters(SKIN_TYPE kind);
RGB8 SKIN_ToolBarColour();
bool SKIN_ToolBarOption();

// Skin folders as the skin path builder numbers them.
enum SkinFolder : long {
    kSkinOwnFolder = 0,
    kSkinNormalFolder = 1,
    kSkinHiliteFolder = 2,
    kSkinOtherFolder = 3,
    kSkinDEFolder = 4,
    kSkinBmpFolder = 5,
    kSkinCursorsFolder = 6,
};

// The second source of the recolouring.
enum SkinSourceType : int {
    kSkinSourceSelf = 0,     // replacement colours from the pixel itself
    kSkinSourceColour = 1,   // a packed colour (red in the low byte)
    kSkinSourcePicture = 2,  // a picture resource id
    kSkinSourceFile = 3,     // a pointer to a bitmap file name (folder "Other")
    kSkinSourceAsIs = 4,     // the picture stored without recolouring
};

// The largest side of a skin bitmap that is read. Skin pictures are icons;
// a header claiming more is refused before anything is allocated.
constexpr int kSkinMaxSide = 4096;

// The cache key: picture id, then skin kind; ordered by kind first.
struct _ImageID {
    int32_t id = 0;
    int32_t kind = 0;
    bool operator<(const _ImageID& other) const
    {
        return kind != other.kind ? kind < other.kind : id < other.id;
    }
};

// An image: its size, its picture and, when it came from a bitmap file or
// was converted from a picture, its pixels (packed 0x00BBGGRR, row 0 the
// top). A picture resource is borrowed from the resource store and never
// released here; every other picture is the image's own.
struct _BitmapImage {
    int32_t width = 0;
    int32_t height = 0;
    PicHandle picture = nullptr;
    std::vector<uint32_t> pixels;
    bool ownsPicture = false;

    _BitmapImage() = default;
    _BitmapImage(const _BitmapImage&) = delete;
    _BitmapImage& operator=(const _BitmapImage&) = delete;
    _BitmapImage(_BitmapImage&& other) noexcept;
    _BitmapImage& operator=(_BitmapImage&& other) noexcept;
    ~_BitmapImage() { Clear(); }

    // Releases an owned picture and empties the record.
    void Clear();
    bool HasPixels() const { return !pixels.empty(); }
};

// The recolouring's settings, beside the source and the second image.
struct SkinRecolouring {
    int sourceType = kSkinSourceSelf;
    uint32_t colour = 0;           // type 1: packed, red in the low byte
    RGB8 key{255, 0, 255};
    bool markerA = false, markerB = false;
    double keyCoef[3] = {1, 1, 1};  // red, green, blue
    double greyCoef[3] = {1, 1, 1}; // red, green, blue
    bool toolbar = false;
    int width = 0, height = 0;      // below 1: the source's
};

// The recoloured pixels of `source` (which must have pixels) at the output
// size of `how`, `second` the second image of types 2 and 3. Empty when the
// source is smaller than 2 x 2 or the second image is empty.
std::vector<uint32_t> SKIN_Recolour(const _BitmapImage& source, const _BitmapImage* second,
                                    const SkinRecolouring& how, int* width, int* height);

class SkinDB {
public:
    // The grey band of the recolouring (both bounds exclusive).
    static constexpr uint8_t kGreyLow = 30, kGreyHigh = 250;

    SkinDB() = default;
    ~SkinDB() { Reset(); }
    SkinDB(const SkinDB&) = delete;
    SkinDB& operator=(const SkinDB&) = delete;

    // A bitmap file: pixels and picture. False (the image left as it was)
    // for a missing, damaged or oversized file.
    bool Load_BitmapImage(const char* path, _BitmapImage& image);
    // The file `name` of a skin folder; names with separators or "..", and a
    // skin whose name holds them, are refused.
    bool Load_BitmapImage(const char* name, long folder, _BitmapImage& image);
    // "<id>.bmp" from a skin folder, else the picture resource |id| (no
    // pixels).
    bool Load_BitmapImage(long id, long folder, _BitmapImage& image);
    // The pixels of a picture.
    bool Create_BitmapImage(PicHandle picture, _BitmapImage* image);
    // Picture `id` stored unrecoloured under (id, kind), loaded or not.
    bool CreatePict(long id, long skinKind, long folder);
    // Picture `id` from `folder` recoloured under (id, kind).
    bool CreateSkinPict(long id, long skinKind, long folder, const _BitmapImage* second, SkinRecolouring how);
    // The same with the source already loaded: a source without pixels (a
    // picture resource) is stored as it is.
    bool CreateSkinPictFrom(long id, long skinKind, _BitmapImage&& source, const _BitmapImage* second,
                            const SkinRecolouring& how);
    // The entry's picture, null when there is no entry (never makes one).
    PicHandle GetSkinPictBitmap(long id, long skinKind) const;
    // Removes every entry, releasing their pictures.
    void Reset() { entries.clear(); }
    size_t Count() const { return entries.size(); }

private:
    void store(long id, long skinKind, _BitmapImage&& image);
    std::map<_ImageID, _BitmapImage> entries;
};

// The process-wide cache.
SkinDB& SKIN_Cache();

// Builds the picture of (pictId, skinKind) from picture `pictId` of skin
// folder `folder`, recoloured as the source type and the other values say,
// and stores it in the cache; true on success. `sourceValue` is a packed
// colour (type 1), a picture id (type 2) or a `const char*` file name
// (type 3). The real number is not used.
bool G2D_createSkinPict(long pictId, long skinKind, int sourceType, intptr_t sourceValue, RGB8 key, double unused,
                        bool markerA, bool markerB, double keyR, double keyG, double keyB, double greyR, double greyG,
                        double greyB, long folder, bool toolbar, int width, int height);
// The same with a skin kind's parameters; `state` is the skin folder
// (1 normal, 2 pressed, 3 background).
bool G2D_createSkinPict(long pictId, long cacheKind, const SkinParameters& parameters, long state, bool flag,
                        int width, int height);
// Whether the cache holds a picture under exactly (pictId, skinKind).
bool G2D_IsPictureSkinCreated(long pictId, long skinKind);
// Draws the picture of (|pictId|, skinKind) scaled into the rectangle (or
// centred at its own size); false, drawing nothing, when there is none.
bool G2D_drawpictureSkin(short left, short top, short right, short bottom, long pictId, long skinKind,
                         bool centred = false);
// Empties the cache.
void G2D_RemoveAllPictureSkins();
