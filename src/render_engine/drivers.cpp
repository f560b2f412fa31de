// The output drivers: where finished pictures go (a picture in memory, a
// window, an image file, or nowhere), their controls, and the writers of
// the program that draw windows and write the file formats.
#include <algorithm>
#include <cstring>
#include <map>

#include "render_engine/lwi_format.h"
#include "render_engine/render_engine_internal.h"

namespace engine {

// Sends finished pictures to one of a fixed table of drivers, found by name and told apart by
// DriverKind. A caller finds a driver, sets its controls (file, target image, window, quality),
// then gives whole pictures to driverCopyImage or rectangles to driverWriteRows. Window drawing
// and most file formats are left to writers registered beforehand; only the LWI driver calls its
// writer directly. The table, the current driver and the writers are statics shared by all
// callers, so a control set once holds for later pictures too.
enum class DriverKind { kMemory, kWindow, kLwi, kFile, kNull };

// The table fixes the name, kind and file type; the rest changes at run time. file, target and
// window are borrowed and are not freed here, while shown belongs to the driver and is destroyed
// by remember or driverReset.
struct Driver {
    const char* name;
    DriverKind kind;
    uint32_t fileType;  // the writer's type of a file driver
    File* file = nullptr;
    Image* target = nullptr;
    void* window = nullptr;
    uint32_t jpegQuality = 75;
    Value c = Value::ofBoolean(0);  // 0x1A000C
    Value d = Value::ofBoolean(0);  // 0x1A002D
    double lineThickness = 1.0;
    Image* shown = nullptr;  // the window driver's last picture, for a refresh
    // The part of it the driver wrote (an area render writes only its
    // rectangle); a refresh draws only that part again.
    int shownLeft = 0, shownTop = 0, shownRight = 0, shownBottom = 0;
};

namespace {

constexpr uint32_t kControlC = 0x1A000C;
constexpr uint32_t kControlD = 0x1A002D;

// The entries are static, so a Driver pointer stays valid while the program runs, and its address
// is what identifies a driver.
Driver* drivers()
{
    static Driver table[] = {
        {"lidrvimg", DriverKind::kMemory, 0},  {"lidrvcar", DriverKind::kWindow, 0}, {"lidrvlwi", DriverKind::kLwi, 23},
        {"lidrvbmp", DriverKind::kFile, 19},   {"lidrvtga", DriverKind::kFile, 20},  {"lidrvtif", DriverKind::kFile, 21},
        {"lidrvjpg", DriverKind::kFile, 22},   {"lidrvps", DriverKind::kFile, 12},   {"lidrvnul", DriverKind::kNull, 0},
        {"lidrvpng", DriverKind::kFile, 69},
    };
    return table;
}
// Must equal the number of rows above: driverFind stops here, and isDriver refuses any entry
// beyond it.
constexpr size_t kDriverCount = 10;

// Returned by reference so that driverSet can assign it; null until then.
Driver*& current()
{
    static Driver* driver = nullptr;
    return driver;
}

std::map<uint32_t, ImageFileWriter>& fileWriters()
{
    static std::map<uint32_t, ImageFileWriter> writers;
    return writers;
}

WindowWriter& windowWriter()
{
    static WindowWriter writer = nullptr;
    return writer;
}

// Compares addresses only, so a foreign pointer is refused without being read.
bool isDriver(const Driver* driver)
{
    return driver != nullptr && driver >= drivers() && driver < drivers() + kDriverCount;
}

bool integral(const Value& v)
{
    switch (v.type) {
    case kInt32:
    case kUInt32:
    case kEnum:
    case kBoolean: return true;
    default: return false;
    }
}

// The null driver takes every control listed here, so a caller can set up output the same way when
// nothing is to be written.
bool takes(const Driver& driver, uint32_t id)
{
    switch (id) {
    case kControlC:
    case kControlD: return true;
    case kDriverFile: return driver.kind == DriverKind::kLwi || driver.kind == DriverKind::kFile || driver.kind == DriverKind::kNull;
    case kDriverImage: return driver.kind == DriverKind::kMemory || driver.kind == DriverKind::kNull;
    case kDriverWindow: return driver.kind == DriverKind::kWindow || driver.kind == DriverKind::kNull;
    case kDriverJpegQuality: return driver.fileType == 22 || driver.kind == DriverKind::kNull;
    default: return false;
    }
}

// A view, not a copy: it is valid only while the image keeps its pixels. The row step stays that
// of the whole image; with 300 bytes per row and 24 bits, x = 10 and y = 2 start at byte 2 * 300 +
// 10 * 3 = 630.
ImageRows rowsOf(const Image* image, int x, int y, int width, int height)
{
    ImageRows rows;
    rows.width = width;
    rows.height = height;
    rows.bitsPerPixel = image->bitsPerPixel;
    rows.bytesPerRow = image->bytesPerRow;
    rows.data = image->data.get() + size_t(y) * image->bytesPerRow + size_t(x) * (image->bitsPerPixel / 8);
    return rows;
}

// Copies `count` pixels between formats: an 8-bit value is the red of a
// deeper pixel and takes the red of one; a fourth byte written is 0.
void convertRow(const uint8_t* from, int fromBits, uint8_t* to, int toBits, int count)
{
    if (fromBits == toBits) {
        std::memcpy(to, from, size_t(count) * (fromBits / 8));
        return;
    }
    // From 8 to 24 bits a value of 200 becomes 200, 0, 0; from 24 to 8 bits only the first byte is
    // kept.
    const int fs = fromBits / 8, ts = toBits / 8;
    for (int i = 0; i < count; ++i, from += fs, to += ts) {
        to[0] = from[0];
        if (ts == 1) continue;
        to[1] = fs == 1 ? 0 : from[1];
        to[2] = fs == 1 ? 0 : from[2];
        if (ts == 4) to[3] = 0;
    }
}

// Copies the rectangle of the source into the same place of the target,
// which holds pixels of the source's size.
void copyRect(const Image* from, Image* to, int x, int y, int width, int height)
{
    // Each image uses its own pixel size and row step, so the two may differ in format but not in
    // size.
    const int fs = from->bitsPerPixel / 8, ts = to->bitsPerPixel / 8;
    for (int row = y; row < y + height; ++row)
        convertRow(from->data.get() + size_t(row) * from->bytesPerRow + size_t(x) * fs, from->bitsPerPixel,
                   to->data.get() + size_t(row) * to->bytesPerRow + size_t(x) * ts, to->bitsPerPixel, width);
}

// Makes the target hold pixels of the source's size (its own format kept
// unless `takeFormat`).
Status fitTarget(Image* target, const Image* source, bool takeFormat)
{
    // A target with 0 bits has no format yet and takes the source's even when its own was to be
    // kept.
    const int bits = takeFormat || target->bitsPerPixel == 0 ? source->bitsPerPixel : target->bitsPerPixel;
    // A target that already fits is left untouched, which lets the rectangles of successive
    // driverWriteRows calls add up to one picture.
    if (target->held() && target->width == source->width && target->height == source->height &&
        target->bitsPerPixel == bits)
        return kOk;
    const Status formatted = imageSetFormat(target, source->width, source->height, bits);
    return formatted != kOk ? formatted : imageAllocateData(target);
}

// The memory driver's target: its own, else the library's target image
// control (0x1A000E); null when neither names a live picture.
Image* targetOf(const Driver& driver)
{
    // A target that was set but is no longer live gives null; the library's control is asked only
    // when none was set.
    if (driver.target != nullptr) return imageIsLive(driver.target) ? driver.target : nullptr;
    Value v;
    if (controlGet(kDriverImage, v) != kOk || v.type != kPointer) return nullptr;
    auto* image = static_cast<Image*>(v.pointer);
    return imageIsLive(image) ? image : nullptr;
}

// A control that is missing or not integral counts as 0.
int32_t originControl(uint32_t id)
{
    Value v;
    return controlGet(id, v) == kOk && integral(v) ? v.i32 : 0;
}

// Gives "" rather than null when there is no text, so the writers receive a string in every case.
const char* textControl(uint32_t id)
{
    Value v;
    return controlGet(id, v) == kOk && v.type == kString && v.text != nullptr ? v.text : "";
}

// The window driver's record of what it showed, for a refresh.
void remember(Driver& driver, const Image* image, int x, int y, int width, int height)
{
    // A picture of another size starts a new record, because the old pixels and extent do not fit
    // it.
    if (driver.shown == nullptr || driver.shown->width != image->width || driver.shown->height != image->height) {
        if (driver.shown != nullptr) imageDestroy(driver.shown);
        driver.shown = imageCreate(image->width, image->height);
        driver.shownLeft = driver.shownTop = driver.shownRight = driver.shownBottom = 0;
        // The window already has the picture, so toWindow still reports success; only a later
        // refresh has nothing to draw.
        if (driver.shown == nullptr) return;
    }
    copyRect(image, driver.shown, x, y, width, height);
    // The first rectangle is taken as it is. Merging it with the zeroed extent would stretch the
    // area to the corner 0, 0.
    if (driver.shownRight <= driver.shownLeft || driver.shownBottom <= driver.shownTop) {
        driver.shownLeft = x, driver.shownTop = y, driver.shownRight = x + width, driver.shownBottom = y + height;
        return;
    }
    // Grows to the box around both: 64 by 64 tiles at 0, 0 and at 64, 0 give 0, 0 to 128, 64.
    driver.shownLeft = std::min(driver.shownLeft, x);
    driver.shownTop = std::min(driver.shownTop, y);
    driver.shownRight = std::max(driver.shownRight, x + width);
    driver.shownBottom = std::max(driver.shownBottom, y + height);
}

Status toWindow(Driver& driver, const Image* image, int x, int y, int width, int height)
{
    if (driver.window == nullptr || windowWriter() == nullptr) return kBadArgument;
    const int left = originControl(0x1A000F), top = originControl(0x1A0010);
    // Remembered only after the writer succeeded, so a refresh does not bring up pixels that were
    // not shown.
    if (!windowWriter()(driver.window, left + x, top + y, rowsOf(image, x, y, width, height))) return kFailed;
    remember(driver, image, x, y, width, height);
    return kOk;
}

}  // namespace

// Names must match exactly, letter case included.
Driver* driverFind(const char* name)
{
    if (name == nullptr) return nullptr;
    for (size_t i = 0; i < kDriverCount; ++i)
        if (std::strcmp(drivers()[i].name, name) == 0) return &drivers()[i];
    return nullptr;
}

const char* driverName(const Driver* driver) { return isDriver(driver) ? driver->name : ""; }

Status driverSet(Driver* driver)
{
    // Null is refused as well, so a current driver can be replaced but not cleared.
    if (!isDriver(driver)) return kBadArgument;
    current() = driver;
    return kOk;
}

Driver* driverGet() { return current(); }

const char* driverNameOfFileType(uint32_t type)
{
    switch (type) {
    case 12: return "lidrvps";
    case 20: return "lidrvtga";
    case 21: return "lidrvtif";
    case 22:
    // These types share the JPEG driver, whose own file type stays 22 and so picks the writer.
    case 28:
    case 29: return "lidrvjpg";
    case 23: return "lidrvlwi";
    case 69: return "lidrvpng";
    // Type 19 and every unlisted type end here.
    default: return "lidrvbmp";
    }
}

Status driverSetControl(Driver* driver, uint32_t id, const Value& value)
{
    if (!isDriver(driver)) return kBadArgument;
    // Comes before the type tests, so a control of another kind of driver gives kUnknownId
    // whatever its value is.
    if (!takes(*driver, id)) return kUnknownId;
    switch (id) {
    case kDriverFile:
        if (value.type != kPointer) return kBadType;
        driver->file = static_cast<File*>(value.pointer);
        return kOk;
    case kDriverImage:
        if (value.type != kPointer) return kBadType;
        // Null is allowed and makes targetOf fall back to the library's control. A live image may
        // still be destroyed later, so targetOf tests it again at use.
        if (value.pointer != nullptr && !imageIsLive(static_cast<Image*>(value.pointer))) return kBadArgument;
        driver->target = static_cast<Image*>(value.pointer);
        return kOk;
    case kDriverWindow:
        if (value.type != kPointer) return kBadType;
        driver->window = value.pointer;
        return kOk;
    case kDriverJpegQuality:
        if (!integral(value)) return kBadType;
        if (value.i32 < 1 || value.i32 > 100) return kBadArgument;
        driver->jpegQuality = value.u32;
        return kOk;
    case kControlC:
        if (!integral(value)) return kBadType;
        driver->c = value;
        return kOk;
    // Only kControlD can get here, since takes has turned away every id without a case.
    default:
        if (!integral(value)) return kBadType;
        driver->d = value;
        return kOk;
    }
}

Status driverGetControl(const Driver* driver, uint32_t id, Value& value)
{
    if (!isDriver(driver)) return kBadArgument;
    if (!takes(*driver, id)) return kUnknownId;
    switch (id) {
    case kDriverFile: value = Value::ofPointer(driver->file); return kOk;
    case kDriverImage: value = Value::ofPointer(driver->target); return kOk;
    case kDriverWindow: value = Value::ofPointer(driver->window); return kOk;
    case kDriverJpegQuality: value = Value::ofUInt32(driver->jpegQuality); return kOk;
    case kControlC: value = driver->c; return kOk;
    default: value = driver->d; return kOk;
    }
}

// Drops only the remembered picture; file, window, target and the other controls stay. The old
// extent does no harm, as driverRefresh stops at the null picture and remember zeroes it for a new
// one.
Status driverReset(Driver* driver)
{
    if (!isDriver(driver)) return kBadArgument;
    if (driver->shown != nullptr) imageDestroy(driver->shown);
    driver->shown = nullptr;
    return kOk;
}

Status driverCopyImage(Driver* driver, const Image* image)
{
    if (!isDriver(driver) || !imageIsLive(image) || !image->held()) return kBadArgument;
    switch (driver->kind) {
    case DriverKind::kNull: return kOk;
    case DriverKind::kMemory: {
        Image* target = targetOf(*driver);
        if (target == nullptr) return kBadArgument;
        // The pixels are already in place, and fitting an image to itself has no purpose.
        if (target == image) return kOk;
        // The whole picture is replaced, so the target may take the source's format.
        // driverWriteRows passes false to keep the target's.
        const Status fitted = fitTarget(target, image, true);
        if (fitted != kOk) return fitted;
        copyRect(image, target, 0, 0, image->width, image->height);
        return kOk;
    }
    case DriverKind::kWindow: return toWindow(*driver, image, 0, 0, image->width, image->height);
    case DriverKind::kLwi:
        if (driver->file == nullptr) return kBadArgument;
        return lwiWrite(driver->file->stream, rowsOf(image, 0, 0, image->width, image->height),
                        textControl(kDescriptionControl), textControl(kCopyrightControl))
                   ? kOk
                   : kFailed;
    case DriverKind::kFile: {
        if (driver->file == nullptr) return kBadArgument;
        const auto writer = fileWriters().find(driver->fileType);
        // A file type without a writer gives kFailed, while a driver without a file gives
        // kBadArgument.
        if (writer == fileWriters().end() || writer->second == nullptr) return kFailed;
        ImageFileTexts texts;
        texts.jpegQuality = int(driver->jpegQuality);
        texts.description = textControl(kDescriptionControl);
        texts.copyright = textControl(kCopyrightControl);
        if (!writer->second(driver->file->stream, rowsOf(image, 0, 0, image->width, image->height), texts))
            return kFailed;
        // Buffered output may fail only when it reaches the disk, for example when the disk is
        // full, so the flush decides the result.
        return std::fflush(driver->file->stream) == 0 ? kOk : kFailed;
    }
    }
    return kFailed;
}

Status driverWriteRows(Driver* driver, const Image* image, int x, int y, int width, int height)
{
    if (!isDriver(driver) || !imageIsLive(image) || !image->held()) return kBadArgument;
    // Subtracting avoids the overflow that x + width could have. In an image 100 wide, x = 90 with
    // width 10 passes and x = 91 does not.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x > image->width - width || y > image->height - height)
        return kBadArgument;
    switch (driver->kind) {
    case DriverKind::kNull: return kOk;
    case DriverKind::kMemory: {
        Image* target = targetOf(*driver);
        if (target == nullptr) return kBadArgument;
        if (target == image) return kOk;
        const Status fitted = fitTarget(target, image, false);
        if (fitted != kOk) return fitted;
        copyRect(image, target, x, y, width, height);
        return kOk;
    }
    case DriverKind::kWindow: return toWindow(*driver, image, x, y, width, height);
    // File drivers take whole pictures only, through driverCopyImage.
    default: return kBadArgument;
    }
}

Status driverRefresh(Driver* driver)
{
    // Null stands for the current driver; if none was set, isDriver refuses it next.
    if (driver == nullptr) driver = current();
    if (!isDriver(driver)) return kBadArgument;
    if (driver->kind != DriverKind::kWindow || driver->shown == nullptr) return kFailed;
    if (driver->shownRight <= driver->shownLeft || driver->shownBottom <= driver->shownTop) return kFailed;
    if (driver->window == nullptr || windowWriter() == nullptr) return kBadArgument;
    // What the driver wrote, and nothing around it: the window keeps there
    // what it showed.
    const int x = driver->shownLeft, y = driver->shownTop;
    // Draws from the driver's own copy, so the source image may be gone by now. The origin is read
    // again and follows the controls if they have changed.
    return windowWriter()(driver->window, originControl(0x1A000F) + x, originControl(0x1A0010) + y,
                          rowsOf(driver->shown, x, y, driver->shownRight - x, driver->shownBottom - y))
               ? kOk
               : kFailed;
}

Status driverLineThickness(Driver* driver, double width)
{
    if (driver == nullptr) driver = current();
    // Written as a negated comparison so that NaN is refused along with negative widths.
    if (!isDriver(driver) || !(width >= 0.0)) return kBadArgument;
    driver->lineThickness = width;
    return kOk;
}

double driverGetLineThickness(const Driver* driver)
{
    if (driver == nullptr) driver = current();
    return isDriver(driver) ? driver->lineThickness : 0.0;
}

// Replaces any earlier writer of the type; null withdraws it, since lookups treat a null entry as
// none.
void setImageFileWriter(uint32_t type, ImageFileWriter writer) { fileWriters()[type] = writer; }

bool hasImageFileWriter(uint32_t type)
{
    // Uses find because indexing would add an empty entry for each type asked about.
    const auto writer = fileWriters().find(type);
    return writer != fileWriters().end() && writer->second != nullptr;
}

// With null, window output and refreshes give kBadArgument until a writer is set again.
void setWindowWriter(WindowWriter writer) { windowWriter() = writer; }

}  // namespace engine
