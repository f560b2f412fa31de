// Clipboard forms and picture files over the host's pictures and its
// picture clipboard.
#include "base/prefs.h"
#include "platform/clipboard.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>

#include "base/draw_records.h"
#include "base/file_name_spec.h"
#include "base/memory_handles.h"
#include "base/msglog.h"
#include "host/picture.h"
#include "host/picture_clipboard.h"
#include "host/screen.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "platform/platform_hooks.h"
#include "platform/quartz.h"
#include "platform/screen_access.h"
#include "platform/windows.h"

namespace {

constexpr const char* kPdf = "application/pdf";
constexpr const char* kPng = "image/png";
constexpr size_t kPictFileHeader = 512;
// 200 inches, the largest page a PDF may have.
constexpr double kMaxPagePoints = 14400;

// Text that the desktop's clipboard did not take. SYS_PutTextScrap and SYS_GetTextScrap are its
// only users.
std::string& ownText()
{
    static std::string text;
    return text;
}

bool gFileIconsEnabled = true;

// Packs four characters with the first in the highest byte, so "TEXT" becomes 0x54455854. The
// array parameter accepts only four-character literals plus their terminator. The uint8_t casts
// keep characters above 127 from spreading sign bits into the other bytes.
constexpr uint32_t fourCC(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 | uint32_t(uint8_t(code[2])) << 8 |
           uint8_t(code[3]);
}

struct KindCodes {
    short kind;
    uint32_t type;
    uint32_t creator;
};

// Type and creator by file kind; kind 1 (native) takes the edition's creator.
constexpr KindCodes kKindCodes[] = {
    {16, fourCC("TVR0"), fourCC("TVRL")}, {32, fourCC("TEXT"), fourCC("ART5")},
    {38, fourCC("BINA"), fourCC("OLE1")}, {61, fourCC("BINA"), fourCC("OLE1")},
    {47, fourCC("SW3D"), fourCC("SHCK")}, {52, fourCC("shlb"), fourCC("HCAD")},
    {57, fourCC("TVR6"), fourCC("TVRL")}, {59, fourCC("HCAD"), fourCC("HCAD")},
};

bool putForms(std::vector<uint8_t> pdf, std::vector<uint8_t> png)
{
    // Both forms or nothing: the test comes before put, so a failed encoding leaves the
    // clipboard's present contents alone.
    if (pdf.empty() || png.empty())
        return false;
    std::vector<host::PictureClipboard::Form> forms;
    forms.emplace_back(kPdf, std::move(pdf));
    forms.emplace_back(kPng, std::move(png));
    host::PictureClipboard::instance().put(std::move(forms));
    return true;
}

// A picture entity from an image through the layer above.
short placeImage(short kind, const std::vector<uint8_t>& rgba, int width, int height, EntData** out, bool insert)
{
    auto place = PLATFORM_Hooks().placePictureEntity;
    if (!out || rgba.empty() || !place)
        return 0;
    // The entity is received in a local first, so the caller's pointer is written only when the
    // hook reports success and has made something.
    EntData* made = nullptr;
    if (!place(kind, rgba.data(), width, height, insert, &made) || !made)
        return 0;
    *out = made;
    return 1;
}

std::string pictFileName(const FileNameSpec& spec, short index)
{
    // Index 0 keeps the plain name; index 3 turns "plan" into "plan.3".
    std::string path = spec.FullName();
    if (index != 0)
        path += "." + std::to_string(index);
    return path;
}

} // namespace

bool SYS_PutTextScrap(const std::string& macRoman)
{
    // Once the desktop has the text, the private copy is dropped. Otherwise SYS_GetTextScrap would
    // bring back old text whenever the desktop's clipboard is empty.
    if (platform::screen().setClipboardText(macRoman)) {
        ownText().clear();
        return true;
    }
    ownText() = macRoman;
    return true;
}

std::string SYS_GetTextScrap()
{
    std::string text = platform::screen().clipboardText();
    // The desktop's text takes precedence; the private copy answers only when that is empty.
    return text.empty() ? ownText() : text;
}

namespace {

// The PDF and PNG forms of a picture; none when it draws no pixels.
std::vector<host::PictureClipboard::Form> formsOf(const host::Picture& picture)
{
    host::Rect frame = picture.frame();
    // The frame's size serves as the pixel size, so the bitmap has one pixel for each frame unit.
    int width = frame.width(), height = frame.height();
    std::vector<uint8_t> rgba = picture.renderRGBA(width, height);
    std::vector<host::PictureClipboard::Form> forms;
    if (rgba.empty())
        return forms;
    std::vector<uint8_t> pdf = picture.pdfBytes(), png = host::encodePng(rgba.data(), width, height);
    if (pdf.empty() || png.empty())
        return forms;
    forms.emplace_back(kPdf, std::move(pdf));
    forms.emplace_back(kPng, std::move(png));
    return forms;
}

} // namespace

bool CopyQDPictToClipboard(const host::Picture& picture)
{
    // An empty result returns before put, so a picture that draws nothing does not replace what is
    // on the clipboard.
    std::vector<host::PictureClipboard::Form> forms = formsOf(picture);
    if (forms.empty())
        return false;
    host::PictureClipboard::instance().put(std::move(forms));
    return true;
}

bool CopyCGImageToClipboard(const uint8_t* rgba, int width, int height)
{
    if (!rgba || width <= 0 || height <= 0)
        return false;
    // The cast widens the product to size_t before the height and the four bytes per pixel are
    // multiplied in. The picture is built from this copy, the PNG from the caller's pixels.
    std::vector<uint8_t> rgbx(rgba, rgba + size_t(width) * height * 4);
    auto picture = host::Picture::fromImage(rgbx.data(), width, height, width * 4);
    if (!picture)
        return false;
    return putForms(picture->pdfBytes(), host::encodePng(rgba, width, height));
}

void SYS_PutScrap()
{
    auto record = PLATFORM_Hooks().recordClipboardPicture;
    if (!record)
        return;
    // Drawing the copied entities and encoding them as PDF and PNG costs many
    // times the copy itself, and most copies are only pasted within the
    // program: the picture is made when first asked for, from the clipboard
    // list as it then stands (every later copy replaces this offer).
    host::PictureClipboard::instance().putDeferred({kPdf, kPng}, [record] {
        // Runs after SYS_PutScrap has returned, which is why the hook is captured by value. A null
        // picture yields an empty list of forms.
        std::unique_ptr<host::Picture> picture = record();
        return picture ? formsOf(*picture) : std::vector<host::PictureClipboard::Form>{};
    });
}

void SYS_PutPictScrap(short left, short top, short right, short bottom)
{
    short x = left, y = top;
    SYS_LocalToGlobal(100, &x, &y);
    // Only the top left corner was converted. The other corner is rebuilt from it with the
    // unconverted width and height: left 10 and right 60, with x now 210, give 210 to 260.
    int width = 0, height = 0;
    std::vector<uint8_t> pixels =
        platform::screen().grab({x, y, short(x + right - left), short(y + bottom - top)}, width, height);
    if (pixels.empty() || !CopyCGImageToClipboard(pixels.data(), width, height))
        SYS_Beep(4);
    // Done after a failed grab too, and skipped when there are no preferences or no colour group.
    if (prefs != nullptr && prefs->colorGroup != nullptr) G2D_SetBackGroundColor(100, PREFS_Background());
}

void SYS_PasteboardCreate() { host::PictureClipboard::instance().clear(); }

void SYS_ShowScrap() {}

bool SYS_ClipboardHasPicture()
{
    auto& clipboard = host::PictureClipboard::instance();
    // Either form is enough. SYS_ClipboardImage decodes only the PNG form, so a true answer here
    // does not promise an image.
    return clipboard.has(kPng) || clipboard.has(kPdf);
}

bool SYS_ClipboardImage(std::vector<uint8_t>& rgba, int& width, int& height)
{
    // The byte limit applies to the encoded data. The side and pixel limits are passed to the
    // decoder separately, because a small PNG can expand to a very large image.
    std::vector<uint8_t> png = host::PictureClipboard::instance().get(kPng, kMaxClipboardPictureBytes);
    return host::decodePng(png.data(), png.size(), kMaxClipboardPictureSide, kMaxClipboardPicturePixels, rgba,
                           width, height);
}

bool SYS_PdfPageSize(const uint8_t* data, size_t size, double& width, double& height)
{
    width = height = 0;
    // The size test must come first: memcmp reads five bytes.
    if (!data || size < 5 || std::memcmp(data, "%PDF-", 5) != 0)
        return false;
    static const char kKey[] = "/MediaBox";
    const char* text = reinterpret_cast<const char*>(data);
    const char* end = text + size;
    // The search is bounded by the data's size because a PDF is binary and may hold zero bytes. It
    // sees only the raw bytes, so a media box inside a compressed stream is not found.
    const char* at = std::search(text, end, kKey, kKey + sizeof kKey - 1);
    if (at == end)
        return false;
    at += sizeof kKey - 1;
    while (at < end && (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t'))
        ++at;
    // Only an array written in place is read; a reference to another object, such as "5 0 R", is
    // refused.
    if (at == end || *at != '[')
        return false;
    ++at;
    // Four numbers in the C locale, read from a bounded copy (the data need
    // not end in a terminator).
    std::string numbers(at, std::find(at, std::min(end, at + 200), ']'));
    double box[4];
    const char* p = numbers.c_str();
    // With a decimal comma in the user's locale, strtod would stop at the point in "595.28". The
    // unique_ptr frees the locale on each return below.
    std::unique_ptr<std::remove_pointer_t<locale_t>, decltype(&freelocale)> c(
        newlocale(LC_NUMERIC_MASK, "C", locale_t(0)), freelocale);
    if (!c)
        return false;
    // strtod_l leaves next at p when it finds no number, so "[0 0 612]" fails at the fourth value.
    for (double& v : box) {
        char* next = nullptr;
        v = strtod_l(p, &next, c.get());
        if (next == p)
            return false;
        p = next;
    }
    // The box holds two opposite corners and need not start at zero: [10 20 622 812] is 612 by
    // 792. The comparisons below also refuse "nan" and "inf", which strtod_l accepts as numbers.
    width = box[2] - box[0];
    height = box[3] - box[1];
    return width > 0 && height > 0 && width <= kMaxPagePoints && height <= kMaxPagePoints;
}

short SYS_GetScrap(short mode, EntData** out, bool insert)
{
    if (!SYS_ClipboardHasPicture())
        return 0;
    // Answered before out is looked at, so a caller asking with mode 1 may pass null.
    if (mode == 1)
        return 1;
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!out || !SYS_ClipboardImage(rgba, width, height))
        return 0;
    return placeImage(1, rgba, width, height, out, insert);
}

short SYS_GetPictureFromClipboard(short, EntData** out, bool insert)
{
    std::vector<uint8_t> pdf = host::PictureClipboard::instance().get(kPdf, kMaxClipboardPictureBytes);
    if (pdf.empty())
        return 0;
    // Page 1 as pixels, over white as every pasted picture is; a page that
    // cannot be read, has no area or is too large makes nothing.
    CGImageRef image = nullptr;
    Q2DRect box;
    if (!Q2D_DrawPDFDataToCGImage(&image, pdf.data(), pdf.size(), box) || !image)
        return 0;
    const int width = image->width, height = image->height;
    short placed = 0;
    // The product is taken in long long so that it cannot overflow before the test. 16384 by 2048
    // is exactly the pixel limit and passes; 16384 by 16384 meets the side limit but has too many
    // pixels. A refused page still reaches the release below.
    if (static_cast<long long>(width) * height <= kMaxClipboardPicturePixels && width <= kMaxClipboardPictureSide &&
        height <= kMaxClipboardPictureSide) {
        std::vector<uint8_t> rgba(image->pixels, image->pixels + static_cast<size_t>(width) * height * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            // Example: red 64 at alpha 128 becomes 64 + 127 = 191. The min keeps a colour slightly
            // above its alpha from wrapping round in the byte.
            const int clear = 255 - rgba[i + 3]; // premultiplied: colour + (1 - alpha) * white
            for (size_t c = 0; c < 3; ++c)
                rgba[i + c] = static_cast<uint8_t>(std::min(255, rgba[i + c] + clear));
            rgba[i + 3] = 255;
        }
        placed = placeImage(8, rgba, width, height, out, insert);
    }
    Q2D_ReleaseImage(image);
    return placed;
}

short SYS_MakeScreenshot(short, EntData** out, host::Rect& rect, bool insert)
{
    short x = rect.left, y = rect.top;
    SYS_LocalToGlobal(100, &x, &y);
    // Written before the grab, so the caller receives the screen position even when the result is
    // 0.
    rect = {x, y, short(x + rect.width()), short(y + rect.height())};
    int width = 0, height = 0;
    std::vector<uint8_t> pixels = platform::screen().grab(rect, width, height);
    if (pixels.empty())
        return 0;
    return placeImage(8, pixels, width, height, out, insert);
}

short SYS_WritePictFile(FileNameSpec* spec, short index, short mode)
{
    if (!spec)
        return 0;
    std::vector<uint8_t> pdf;
    // With any other mode, without the hook or without a picture, pdf stays empty and the file
    // consists of the header alone.
    if (mode == 0 || mode == 1) {
        auto paint = PLATFORM_Hooks().paintRepaint;
        std::unique_ptr<host::Picture> picture = paint ? paint(mode == 1) : nullptr;
        if (picture)
            pdf = picture->pdfBytes();
    }
    std::string path = pictFileName(*spec, index);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        MSGLOG_AddErrorMsg(("cannot create the picture file " + path).c_str(), __FILE__, __LINE__);
        return 0;
    }
    std::vector<uint8_t> header(kPictFileHeader, 0);
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size() &&
              (pdf.empty() || std::fwrite(pdf.data(), 1, pdf.size(), file) == pdf.size());
    // fclose stands first so that the file is closed even after a failed write. Its own result
    // counts too, because buffered bytes may fail only when they are flushed here.
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        MSGLOG_AddErrorMsg(("cannot write the picture file " + path).c_str(), __FILE__, __LINE__);
    return ok ? 1 : 0;
}

long SYS_ReadPictFileHandle(FileNameSpec* spec, short, short, short* width, short* height, long* picture)
{
    if (!spec)
        return 0;
    std::string path = spec->FullName();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return 0;
    struct stat info{};
    long size = 0;
    // The open file is examined, not its path, so the file checked is the one read. Only regular
    // files longer than the header pass: 1512 bytes give a size of 1000, while 512 or fewer leave
    // 0 and fail below.
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > long(kPictFileHeader) &&
        size_t(info.st_size) - kPictFileHeader <= kMaxClipboardPictureBytes)
        size = long(info.st_size - kPictFileHeader);
    std::vector<uint8_t> data(static_cast<size_t>(size));
    bool ok = size > 0 && std::fseek(file, long(kPictFileHeader), SEEK_SET) == 0 &&
              std::fread(data.data(), 1, data.size(), file) == data.size();
    std::fclose(file);
    double w = 0, h = 0;
    if (!ok || !SYS_PdfPageSize(data.data(), data.size(), w, h) || w > 32767 || h > 32767)
        return 0;
    // Allocated only after every check on the contents has passed, so no failing return has a
    // handle to free.
    MemHandle handle = SYS_CreateLockedHandle(size, 0);
    if (!handle)
        return 0;
    std::memcpy(SYS_GetPtrFromHandle(handle), data.data(), data.size());
    // Rounded to the nearest point: 595.28 gives 595 and 841.89 gives 842.
    if (width)
        *width = short(w + 0.5);
    if (height)
        *height = short(h + 0.5);
    // The caller takes over the handle here. Without a place to put it, it is freed at once and
    // the byte count is still returned.
    if (picture)
        *picture = reinterpret_cast<long>(handle);
    else
        SYS_FreeLockedHandle(handle);
    return size;
}

short SYS_AddPictResource(FileNameSpec*, short, short, short, short) { return 0; }

void SYS_FileTypeAndCreator(short kind, uint32_t editionCreator, uint32_t* type, uint32_t* creator)
{
    // Kinds that are neither 1 nor in the table keep this pair. Kind 1 has no row, so the loop
    // does not disturb the edition's creator.
    uint32_t t = fourCC("TEXT"), c = fourCC("ttxt");
    if (kind == 1)
        t = c = editionCreator;
    for (const KindCodes& row : kKindCodes)
        if (row.kind == kind) {
            t = row.type;
            c = row.creator;
        }
    if (type)
        *type = t;
    if (creator)
        *creator = c;
}

void SYS_SetResourceInfo(FileNameSpec, short) {}

void SYS_FileIconEnable(bool on) { gFileIconsEnabled = on; }

bool SYS_GetFileIconEnable() { return gFileIconsEnabled; }

short SYS_SetFileIcon(char const*, char const*) { return 1; }

void* SYS_GetFileIconRef(char const*) { return nullptr; }

short SetCustomIconForFileOrFolder(char const*, char const* targetPath)
{
    struct stat info{};
    // The icon path plays no part in the result, so DeleteCustomIconForFileOrFolder can pass null
    // for it and get the same answers.
    return !targetPath || stat(targetPath, &info) != 0 ? -43 : -4;
}

short DeleteCustomIconForFileOrFolder(char const* targetPath) { return SetCustomIconForFileOrFolder(nullptr, targetPath); }
