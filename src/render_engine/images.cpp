// Pictures: made in memory, read from files (our own format by its
// contents, others through the program's reader, along the image search
// paths), copied, and their pixels held, released and read again.
#include <sys/stat.h>

#include <cstring>
#include <new>
#include <unordered_set>

#include "render_engine/lwi_format.h"
#include "render_engine/render_engine_internal.h"

namespace engine {
namespace {

// The program's reader is kept behind a function, so the slot exists on first use whatever order
// static objects are built in. It stays null until setImageReader fills it, and fill then reads
// our own format alone.
ImageReader& reader()
{
    static ImageReader installed = nullptr;
    return installed;
}

// The addresses of the images handed out and not yet destroyed. Callers' pointers are looked up
// here before anything behind them is read, so a null or foreign pointer is refused without being
// followed.
std::unordered_set<const Image*>& liveImages()
{
    static std::unordered_set<const Image*> live;
    return live;
}

// The last step of each function that hands out an image. Failures before it can simply delete the
// image, since it is not yet in the live set.
Image* made(Image* image)
{
    liveImages().insert(image);
    return image;
}

bool knownBits(int bits) { return bits == 8 || bits == 24 || bits == 32; }

// Rows are padded up to a multiple of 4 bytes. A row of 5 pixels at 24 bits is 15 bytes: (15 + 3)
// & ~3 gives 16. At 32 bits the row is a multiple of 4 already and stays as it is.
int paddedRow(int width, int bits) { return ((width * (bits / 8)) + 3) & ~3; }

bool isFile(const std::string& path)
{
    // stat follows symbolic links, so a link to a regular file counts; folders and devices do not.
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The file a name stands for: a full path is the program's own (a picture
// folder's file, or one the user chose), taken as it stands; any other name
// is looked up by its last component in the folders of the search paths
// only, never from the current folder ("../../x" is "x"); "" for none.
std::string located(const char* given)
{
    if (given[0] == '/') return isFile(given) ? given : std::string();
    const char* last = std::strrchr(given, '/');
    const std::string name = last != nullptr ? last + 1 : given;
    // A name ending in a slash leaves nothing after it, and "." and ".." name folders; none of
    // them can be a picture's file name.
    if (name.empty() || name == "." || name == "..") return {};
    // The folders of the first control are all tried before those of the second, so on equal names
    // the first one wins. A control that gives no text is passed over.
    for (uint32_t control : {0x50017u, 0x50018u}) {
        Value paths;
        if (controlGet(control, paths) != kOk || paths.type != kString || paths.text == nullptr) continue;
        const std::string list = paths.text;
        size_t from = 0;
        // With "a;b" the first pass takes "a" and sets from to 2; the second finds no ';', takes
        // "b" and sets from to 4, past the size of 3, which ends the loop. Empty entries, as in
        // "a;;b", are skipped.
        while (from <= list.size()) {
            size_t end = list.find(';', from);
            if (end == std::string::npos) end = list.size();
            std::string folder = list.substr(from, end - from);
            from = end + 1;
            if (folder.empty()) continue;
            if (folder.back() != '/') folder += '/';
            if (isFile(folder + name)) return folder + name;
        }
    }
    return {};
}

Status setFormat(Image* image, int width, int height, int bitsPerPixel)
{
    // Checked before anything changes, so a refused format leaves the image and its pixels as they
    // were. A side of 0 passes here and is refused by allocate.
    if (width < 0 || height < 0 || width > kMaxImageSide || height > kMaxImageSide || !knownBits(bitsPerPixel))
        return kBadArgument;
    // The old pixels were laid out for the old row length and height, so they must go before those
    // fields change. The image holds none until allocate or another fill gives it some.
    image->data.reset();
    image->width = width;
    image->height = height;
    image->bitsPerPixel = bitsPerPixel;
    image->bytesPerRow = paddedRow(width, bitsPerPixel);
    return kOk;
}

Status allocate(Image* image)
{
    // Needs setFormat to have run first, because the block's size comes from the row length worked
    // out there.
    if (image->width <= 0 || image->height <= 0) return kBadArgument;
    const size_t bytes = size_t(image->bytesPerRow) * size_t(image->height);
    if (bytes > kLwiMaxPixelBytes) return kBadArgument;
    // The trailing () zeroes the block, so a new picture starts with zero bytes and the padding at
    // the row ends is defined. With nothrow a lack of memory comes back as null and turns into
    // kFailed.
    image->data.reset(new (std::nothrow) uint8_t[bytes]());
    return image->data != nullptr ? kOk : kFailed;
}

// Pixels of the image read from the path in place of those it holds.
bool fill(Image* image, const std::string& path)
{
    std::string reason;
    LwiPicture lwi;
    // Our format is tried first, by content. A damaged file of ours ends the search, while a file
    // of another format, or one that does not open, goes on to the program's reader.
    switch (lwiReadFile(path.c_str(), lwi, &reason)) {
    case LwiRead::kRead:
        if (setFormat(image, lwi.width, lwi.height, lwi.bitsPerPixel) != kOk || allocate(image) != kOk)
            return false;
        // The file's rows are unpadded and the image's are padded, so each row is copied by
        // itself. At 5 pixels of 24 bits, 15 bytes are copied and the next row starts 16 bytes on.
        for (int y = 0; y < lwi.height; ++y)
            std::memcpy(image->data.get() + size_t(y) * image->bytesPerRow,
                        lwi.pixels.data() + size_t(y) * lwiRowBytes(lwi.width, lwi.bitsPerPixel),
                        lwiRowBytes(lwi.width, lwi.bitsPerPixel));
        image->description = lwi.description;
        image->copyright = lwi.copyright;
        return true;
    case LwiRead::kDamaged: return false;
    case LwiRead::kOtherFormat: break;
    }
    if (reader() == nullptr) return false;
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    if (!reader()(path.c_str(), width, height, rgb)) return false;
    // The reader's answer is checked before it is used: the rows below are copied by width and
    // height, and a shorter buffer would be read past its end. A 4 x 2 picture must come with
    // exactly 24 bytes.
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
        rgb.size() != size_t(width) * size_t(height) * 3)
        return false;
    if (setFormat(image, width, height, 24) != kOk || allocate(image) != kOk) return false;
    for (int y = 0; y < height; ++y)
        std::memcpy(image->data.get() + size_t(y) * image->bytesPerRow, rgb.data() + size_t(y) * width * 3,
                    size_t(width) * 3);
    return true;
}

}  // namespace

// The lookup compares addresses and does not read through the pointer, so it can be asked about an
// image already destroyed.
bool imageIsLive(const Image* image) { return image != nullptr && liveImages().count(image) != 0; }

// Gives the picture as unpadded rows of 3 bytes a pixel, from the top. The result is empty for an
// image that is not live or has no pixels at the moment, so callers must test for that before they
// index it.
std::vector<uint8_t> imageRgbRows(const Image* image)
{
    std::vector<uint8_t> rgb;
    if (!imageIsLive(image) || !image->held()) return rgb;
    rgb.resize(size_t(image->width) * image->height * 3);
    const int step = image->bitsPerPixel / 8;
    for (int y = 0; y < image->height; ++y) {
        const uint8_t* from = image->data.get() + size_t(y) * image->bytesPerRow;
        uint8_t* to = rgb.data() + size_t(y) * image->width * 3;
        // Rows of 24 bits have the wanted layout already and are copied whole; the fourth byte of
        // a 32-bit pixel is left out by the loop below.
        if (step == 3) {
            std::memcpy(to, from, size_t(image->width) * 3);
            continue;
        }
        for (int x = 0; x < image->width; ++x, from += step, to += 3) {
            to[0] = from[0];
            to[1] = step == 1 ? 0 : from[1];
            to[2] = step == 1 ? 0 : from[2];
        }
    }
    return rgb;
}

void setImageReader(ImageReader installed) { reader() = installed; }

Image* imageCreate(int width, int height)
{
    // A side of 0 has to be refused here as well, since setFormat accepts it.
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return nullptr;
    auto* image = new Image;
    if (setFormat(image, width, height, 24) != kOk || allocate(image) != kOk) {
        delete image;
        return nullptr;
    }
    return made(image);
}

// The image has no pixels yet. imageSetFormat must come before imageAllocateData: the first sets
// the size and drops any pixels, the second allocates for that size.
Image* imageCreateBlank() { return made(new Image); }

Status imageSetFormat(Image* image, int width, int height, int bitsPerPixel)
{
    return imageIsLive(image) ? setFormat(image, width, height, bitsPerPixel) : kBadArgument;
}

Status imageAllocateData(Image* image) { return imageIsLive(image) ? allocate(image) : kBadArgument; }

Image* imageRead(const char* path)
{
    if (path == nullptr || *path == '\0') return nullptr;
    const std::string found = located(path);
    if (found.empty()) return nullptr;
    auto* image = new Image;
    if (!fill(image, found)) {
        delete image;
        return nullptr;
    }
    // The path that was found is kept, not the name given, so imageDataDecode reads the same path
    // again without a new search.
    image->source = found;
    return made(image);
}

// Makes an image from bytes in memory. No source is set, so once its pixels are released
// imageDataDecode has no file to read them from.
Image* imageReadLwi(const uint8_t* bytes, size_t size, std::string* reason)
{
    LwiPicture lwi;
    if (lwiParse(bytes, size, lwi, reason) != LwiRead::kRead) return nullptr;
    auto* image = new Image;
    if (setFormat(image, lwi.width, lwi.height, lwi.bitsPerPixel) != kOk || allocate(image) != kOk) {
        // lwiParse has already checked the sides and the bits, so what fails here is getting the
        // block for the padded rows.
        if (reason != nullptr) *reason = "no memory for the pixels";
        delete image;
        return nullptr;
    }
    const size_t row = lwiRowBytes(lwi.width, lwi.bitsPerPixel);
    for (int y = 0; y < lwi.height; ++y)
        std::memcpy(image->data.get() + size_t(y) * image->bytesPerRow, lwi.pixels.data() + size_t(y) * row, row);
    image->description = std::move(lwi.description);
    image->copyright = std::move(lwi.copyright);
    return made(image);
}

namespace {

// Makes one image equal to another: size, source, texts and, when the other holds them, pixels.
// Both must be valid and different objects, which the callers see to.
Status assign(Image* to, const Image* from)
{
    // A block of the same layout is written over in place. The row length need not be compared, as
    // it follows from width and bits.
    const bool reuse = to->held() && from->held() && to->width == from->width && to->height == from->height &&
                       to->bitsPerPixel == from->bitsPerPixel;
    if (!reuse) {
        // The old block is freed before the new one is requested, so the two need not fit in
        // memory together. If the request then fails, the target has the new size and texts but no
        // pixels.
        to->data.reset();
        to->width = from->width;
        to->height = from->height;
        to->bitsPerPixel = from->bitsPerPixel;
        to->bytesPerRow = from->bytesPerRow;
    }
    to->source = from->source;
    to->description = from->description;
    to->copyright = from->copyright;
    // A source without pixels rules out reuse, so the target's own were dropped above and both end
    // up without any.
    if (!from->held()) return kOk;
    const size_t bytes = size_t(from->bytesPerRow) * size_t(from->height);
    if (!reuse) {
        // Not zeroed, unlike in allocate: the copy below writes the whole block, padding included.
        to->data.reset(new (std::nothrow) uint8_t[bytes]);
        if (to->data == nullptr) return kFailed;
    }
    std::memcpy(to->data.get(), from->data.get(), bytes);
    return kOk;
}

}  // namespace

Image* imageDuplicate(const Image* image)
{
    if (!imageIsLive(image)) return nullptr;
    auto* copy = new Image;
    if (assign(copy, image) != kOk) {
        delete copy;
        return nullptr;
    }
    return made(copy);
}

Status imageAssign(Image* to, const Image* from)
{
    if (!imageIsLive(to) || !imageIsLive(from)) return kBadArgument;
    // Assigning an image to itself must stop here, since memcpy does not allow source and target
    // to overlap.
    return to == from ? kOk : assign(to, from);
}

int imageWidth(const Image* image) { return imageIsLive(image) ? image->width : 0; }
int imageHeight(const Image* image) { return imageIsLive(image) ? image->height : 0; }
// Reports 0 while the pixels are released, whereas width, height and row length keep their values.
// The result thus also tells whether there are pixels to read.
int imageBitsPerPixel(const Image* image) { return imageIsLive(image) && image->held() ? image->bitsPerPixel : 0; }
int imageBytesPerRow(const Image* image) { return imageIsLive(image) ? image->bytesPerRow : 0; }
uint8_t* imageData(Image* image) { return imageIsLive(image) ? image->data.get() : nullptr; }
const uint8_t* imageData(const Image* image) { return imageIsLive(image) ? image->data.get() : nullptr; }

// Brings released pixels back from the file the image was read from, and does nothing when they
// are still there. An image made in memory has no source and gives kFailed.
Status imageDataDecode(Image* image)
{
    if (!imageIsLive(image)) return kBadArgument;
    if (image->held()) return kOk;
    if (image->source.empty()) return kFailed;
    // The file may have changed since: the picture takes what it holds now.
    return fill(image, image->source) ? kOk : kFailed;
}

// The text belongs to the image: the pointer holds until the source is changed by imageAssign or
// the image is destroyed.
const char* imageSourceName(const Image* image) { return imageIsLive(image) ? image->source.c_str() : ""; }

const char* imageText(const Image* image, uint32_t id)
{
    if (!imageIsLive(image)) return "";
    if (id == kDescriptionControl) return image->description.c_str();
    if (id == kCopyrightControl) return image->copyright.c_str();
    return "";
}

// Frees the pixels but keeps size, texts and source, so imageDataDecode can read them again.
// Pointers from imageData are invalid from here on.
Status imageDeallocateData(Image* image)
{
    if (!imageIsLive(image)) return kBadArgument;
    image->data.reset();
    return kOk;
}

Status imageDestroy(Image* image)
{
    if (!imageIsLive(image)) return kBadArgument;
    // The address leaves the set before the memory is freed, as a later image may be given the
    // same address.
    liveImages().erase(image);
    delete image;
    return kOk;
}

int liveImageCount() { return static_cast<int>(liveImages().size()); }

}  // namespace engine
