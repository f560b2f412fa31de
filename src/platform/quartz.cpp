// Images, bitmap contexts and pictures over the host's ports and pictures.
#include "platform/quartz.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/safe_memory.h"
#include "host/pdf_document.h"
#include "host/picture.h"
#include "host/port.h"
#include "platform/draw_hooks.h"

namespace {

// Moves pixels between four forms: caller-owned or copied images, bitmap contexts held by a
// handle, recorded pictures with a stored frame, and PDF pages. Contexts come from one helper that
// allocates record, buffer and context together, and one release function frees all three; images
// are separate heap objects with their own release. Pictures and PDF pages are rendered to pixels
// first, then wrapped as a context or an image. The drawing functions use the current port, looked
// up on each call, except the one that is handed its port.
constexpr long kMemoryTag = 3142;
// The largest side of a bitmap made here.
constexpr int kMaxSide = 16384;
// Slack at the end of every context buffer.
constexpr long kBufferSlack = 222;

// Both sides must lie between 1 and kMaxSide, so an empty or negative size is refused before
// anything is allocated.
bool sizeFits(int width, int height) { return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide; }

// Shared allocator of the context makers. It gives either a complete handle or null, never a
// half-filled record. Rows are always laid out at width * 4 bytes, whatever buffer size the caller
// asked for.
GRAPHICSDRAWINGHANDLE newHandle(int width, int height, long bufferBytes, bool premultiplied)
{
    if (!sizeFits(width, height))
        return nullptr;
    auto* handle = static_cast<GraphDrawRecord*>(SafeMalloc(sizeof(GraphDrawRecord), kMemoryTag));
    if (!handle)
        return nullptr;
    *handle = GraphDrawRecord{};
    handle->buffer = static_cast<uint8_t*>(SafeMalloc(bufferBytes, kMemoryTag));
    auto* context = static_cast<Q2DBitmapContext*>(SafeMalloc(sizeof(Q2DBitmapContext), kMemoryTag));
    if (!handle->buffer || !context) {
        // The context is not yet stored in the record, so it has to be freed here; the release
        // call below then frees only the buffer and the record.
        SafeFree(reinterpret_cast<long*>(context));
        ReleaseGraphDrawHandle(&handle);
        return nullptr;
    }
    // A new context starts as all zero bytes, which is transparent black, so parts never drawn
    // stay clear.
    std::memset(handle->buffer, 0, static_cast<size_t>(bufferBytes));
    *context = Q2DBitmapContext{width, height, width * 4, handle->buffer, premultiplied};
    handle->context = context;
    return handle;
}

// Draws RGBA rows of a picture rendering into a context (scaled to it).
void fillFromRGBA(CGContextRef context, const std::vector<uint8_t>& rgba)
{
    // One block copy is enough because a context's rows are packed, with no padding between them.
    // A rendering with fewer bytes than the context needs is skipped, leaving the context clear.
    const size_t bytes = static_cast<size_t>(context->width) * context->height * 4;
    if (rgba.size() >= bytes)
        std::memcpy(context->data, rgba.data(), bytes);
}

} // namespace

// Defined here, where host::Picture is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
PictureData::~PictureData() = default;

// Images over the caller's memory hand it back through the callback, with stride times height as
// the size. Copied images have no callback, and their pixels go with the vector. The callback runs
// first because it reads fields of the image.
void Q2D_ReleaseImage(CGImageRef image)
{
    if (!image)
        return;
    if (image->release)
        image->release(image->releaseInfo, image->pixels, static_cast<size_t>(image->bytesPerRow) * image->height);
    delete image;
}

// Takes ownership of the picture; a null one gives a null handle.
PicHandle Q2D_NewPicHandle(std::unique_ptr<host::Picture> picture)
{
    if (!picture)
        return nullptr;
    auto* handle = new PictureData;
    // The frame is read before the picture is moved into the handle, since the local pointer is
    // empty afterwards.
    host::Rect frame = picture->frame();
    handle->frameTop = static_cast<short>(frame.top);
    handle->frameLeft = static_cast<short>(frame.left);
    handle->frameBottom = static_cast<short>(frame.bottom);
    handle->frameRight = static_cast<short>(frame.right);
    handle->storedSize = 10;
    handle->picture = std::move(picture);
    return handle;
}

void Q2D_KillPicture(PicHandle picture) { delete picture; }

int Q2D_PictureWidth(PicHandle picture) { return picture ? picture->frameRight - picture->frameLeft : 0; }

int Q2D_PictureHeight(PicHandle picture) { return picture ? picture->frameBottom - picture->frameTop : 0; }

// The colour space is ignored. The result is 0 even when no context could be made, so callers must
// test the handle, as CreateCGContextFromCGImageRef does.
short CreateCGContext(GRAPHICSDRAWINGHANDLE* handle, int width, int height, int, int bytesPerPixel)
{
    if (!handle)
        return kParamErr;
    long bytes = static_cast<long>(bytesPerPixel) * width * height + kBufferSlack;
    *handle = bytesPerPixel > 0 ? newHandle(width, height, bytes, false) : nullptr;
    return 0;
}

// Copies the image into a new context. The context returned belongs to the handle and dies with
// it. Both a missing image and a failed allocation return 0, so success shows in the pointers, not
// in the result.
short CreateCGContextFromCGImageRef(CGContextRef* context, GRAPHICSDRAWINGHANDLE* handle, CGImageRef image,
                                    int colourSpace, int bytesPerPixel)
{
    if (context)
        *context = nullptr;
    if (!handle || !image)
        return 0;
    CreateCGContext(handle, image->width, image->height, colourSpace, bytesPerPixel);
    if (!*handle)
        return 0;
    CGContextRef made = (*handle)->context;
    // Rows are copied one at a time because the image's stride may be wider than the context's
    // packed rows.
    for (int y = 0; y < image->height; ++y)
        std::memcpy(made->data + static_cast<size_t>(y) * made->bytesPerRow,
                    image->pixels + static_cast<size_t>(y) * image->bytesPerRow, static_cast<size_t>(image->width) * 4);
    if (context)
        *context = made;
    return 0;
}

// Height comes before width here, the reverse of CreateCGContext; swapping them compiles silently.
// The context is marked premultiplied, and a null return means the handle is null too, unless the
// arguments were refused at the start.
CGContextRef CreateContextFromRGBA32Bitmap(GRAPHICSDRAWINGHANDLE* handle, int height, int width, int, int bytesPerPixel)
{
    if (!handle || bytesPerPixel <= 0)
        return nullptr;
    *handle = newHandle(width, height, static_cast<long>(width) * height * bytesPerPixel, true);
    return *handle ? (*handle)->context : nullptr;
}

// Frees the buffer and context before the record that points to them, then nulls the caller's
// handle, so a second call returns kParamErr instead of freeing twice. Context pointers taken from
// the handle are dead afterwards.
short ReleaseGraphDrawHandle(GRAPHICSDRAWINGHANDLE* handle)
{
    if (!handle || !*handle)
        return kParamErr;
    SafeFree(reinterpret_cast<long*>((*handle)->buffer));
    SafeFree(reinterpret_cast<long*>((*handle)->context));
    SafeFree(reinterpret_cast<long*>(*handle));
    *handle = nullptr;
    return 0;
}

CGImageRef CreateCGImageFromRGBABitmap(int width, int height, const uint8_t* data)
{
    if (!data || !sizeFits(width, height))
        return nullptr;
    auto* image = new Q2DImage;
    image->width = width;
    image->height = height;
    image->bytesPerRow = width * 4;
    image->owned.assign(data, data + static_cast<size_t>(width) * height * 4);
    // The pointer refers to this object's own vector, so copying the struct would leave the copy
    // pointing into the original.
    image->pixels = image->owned.data();
    return image;
}

// Nothing is copied: the data must stay valid until Q2D_ReleaseImage. Rows may carry padding, so a
// 10-pixel-wide image needs a stride of at least 40 bytes.
CGImageRef CreateCGImageFromRGBA32Bitmap(int width, int height, const uint8_t* data, int bytesPerRow,
                                         ImageReleaseCallback release)
{
    if (width <= 0 || bytesPerRow <= 0 || height <= 0 || !data || bytesPerRow < width * 4)
        return nullptr;
    auto* image = new Q2DImage;
    image->width = width;
    image->height = height;
    image->bytesPerRow = bytesPerRow;
    image->pixels = data;
    image->release = release;
    return image;
}

// A release callback for pixel buffers that came from SafeMalloc; buffers allocated in another way
// need their own callback.
void DataProviderReleaseDataCallbackCGImage(void*, const void* data, size_t)
{
    SafeFree(reinterpret_cast<long*>(const_cast<void*>(data)));
}

CGImageRef Q2D_ImageFromContext(CGContextRef context)
{
    if (!context || !context->data)
        return nullptr;
    auto* image = new Q2DImage;
    image->width = context->width;
    image->height = context->height;
    image->bytesPerRow = context->width * 4;
    image->owned.resize(static_cast<size_t>(image->bytesPerRow) * image->height);
    // Drops any row padding, so the image is packed and no longer depends on the context, which
    // may be released at once.
    for (int y = 0; y < context->height; ++y)
        std::memcpy(image->owned.data() + static_cast<size_t>(y) * image->bytesPerRow,
                    context->data + static_cast<size_t>(y) * context->bytesPerRow, static_cast<size_t>(image->bytesPerRow));
    image->pixels = image->owned.data();
    return image;
}

// Resets the stored frame's top and left to the picture's bounds, and sets bottom and right to the
// smaller magnitude of the bounds and the stored value. With a bounds bottom of 100 and a stored
// 80, 80 stays. A frame can therefore shrink but not grow past the picture. The result is 1 in
// every case.
short PreparePicHandleForiMac(PicHandle& picture)
{
    if (!picture || !picture->picture)
        return 1;
    host::Rect bounds = picture->picture->frame();
    picture->frameTop = static_cast<short>(bounds.top);
    picture->frameLeft = static_cast<short>(bounds.left);
    picture->frameBottom = static_cast<short>(std::min(std::abs(bounds.bottom), std::abs(int(picture->frameBottom))));
    picture->frameRight = static_cast<short>(std::min(std::abs(bounds.right), std::abs(int(picture->frameRight))));
    return 1;
}

short PreparePicHandleForiMac_internal(PicHandle* picture) { return picture ? PreparePicHandleForiMac(*picture) : 1; }

short CreateCGContextFromPicHandle(CGContextRef* context, GRAPHICSDRAWINGHANDLE* handle, PicHandle picture,
                                   int colourSpace, int bytesPerPixel)
{
    if (context)
        *context = nullptr;
    if (!handle)
        return kParamErr;
    *handle = nullptr;
    // The handle has been cleared by now, so a caller may pass it to ReleaseGraphDrawHandle after
    // any failure.
    if (!picture || !picture->picture)
        return kPictureRenderErr;
    PreparePicHandleForiMac(picture);
    // One pixel more than the frame each way: a frame from 0 to 99 gives a bitmap 100 wide. The
    // frame is adjusted first, since these sizes come from it.
    const int width = Q2D_PictureWidth(picture) + 1, height = Q2D_PictureHeight(picture) + 1;
    std::vector<uint8_t> rgba = picture->picture->renderRGBA(width, height);
    if (rgba.empty() || !CreateContextFromRGBA32Bitmap(handle, height, width, colourSpace, bytesPerPixel > 0 ? bytesPerPixel : 4))
        return kPictureRenderErr;
    fillFromRGBA((*handle)->context, rgba);
    if (context)
        *context = (*handle)->context;
    return 0;
}

// The image is a copy, while the context stays in the caller's handle; after success the caller
// must release both. On failure the handle is released here.
CGImageRef CreateCGImageFromPicHandle(GRAPHICSDRAWINGHANDLE* handle, PicHandle picture, int colourSpace, int bytesPerPixel)
{
    CGContextRef context = nullptr;
    if (CreateCGContextFromPicHandle(&context, handle, picture, colourSpace, bytesPerPixel) != 0 || !context) {
        ReleaseGraphDrawHandle(handle);
        return nullptr;
    }
    return Q2D_ImageFromContext(context);
}

PicHandle Q2D_CGImageRefToPict(CGImageRef image)
{
    if (!image)
        return nullptr;
    return Q2D_NewPicHandle(host::Picture::fromImage(image->pixels, image->width, image->height, image->bytesPerRow));
}

bool G2D_QDDrawPictureWithRect(PicHandle picture, double x, double y, double width, double height)
{
    host::Port* port = DRAW_CurrentPort();
    if (!port || !picture || !picture->picture)
        return false;
    const host::Rect bounds = port->bounds();
    // Quartz y grows upwards from the bottom edge, port rows grow downwards. In a port with bottom
    // 400, y 10 and height 50 put the top at 400 - 60 = 340. Fractions are cut off.
    const int left = bounds.left + static_cast<int>(x);
    const int top = bounds.bottom - static_cast<int>(y + height);
    port->drawPicture(*picture->picture, host::Rect::fromSize(left, top, static_cast<int>(width), static_cast<int>(height)));
    return true;
}

void Quartz2DDrawContentToWindowPort(CGContextRef context, host::Port* port)
{
    if (!context || !context->data || !port)
        return;
    port->drawImage(context->data, context->width, context->height, context->bytesPerRow, port->bounds());
}

void G2D_DrawCGImage(short x1, short y1, short x2, short y2, CGImageRef image)
{
    host::Port* port = DRAW_CurrentPort();
    if (!port || !image)
        return;
    // The columns are shifted one to the left: x1 = 10 and x2 = 20 cover columns 9 to 18, while
    // rows are not shifted.
    port->drawImage(image->pixels, image->width, image->height, image->bytesPerRow, {x1 - 1, y1, x2 - 1, y2});
}

short Q2D_DrawText(short x, short y, const char* text)
{
    host::Port* port = DRAW_CurrentPort();
    if (!port)
        return 0;
    if (!text)
        return 1;
    // Text through this path leaves the pen where it was.
    const host::Point pen = port->penPosition();
    port->moveTo(x, y);
    port->drawText(std::string_view(text));
    port->moveTo(pen.x, pen.y);
    return 1;
}

// Pulls the second end point of a vertical or horizontal line one pixel towards the first: y from
// 10 to 20 becomes 10 to 19, and 20 to 10 becomes 20 to 11. Points and slanted lines are left
// alone, and at most one of the two branches applies.
void InternalQ2D_CorectCoords(short* x1, short* y1, short* x2, short* y2)
{
    if (!x1 || !y1 || !x2 || !y2)
        return;
    if (*x1 == *x2 && *y1 != *y2)
        *y2 += *y2 > *y1 ? -1 : 1;
    if (*y1 == *y2 && *x1 != *x2)
        *x2 += *x2 > *x1 ? -1 : 1;
}

// The context may be null when only the page box is wanted. The box is zeroed first, so unreadable
// data does not leave an old one behind.
short Q2D_DrawPDFDataToContext(CGContextRef context, const uint8_t* pdf, size_t size, Q2DRect& box)
{
    box = Q2DRect{};
    auto document = host::PdfDocument::read(pdf, size, kMaxPdfBytes);
    if (!document || document->pageCount() < 1 || !document->pageBox(0, box.x, box.y, box.width, box.height))
        return 0;
    // Rows count from the top, so the page is moved down by the height difference to rest on the
    // bottom edge: a 792-point page in an 800-row context starts 8 rows down.
    if (context && context->data)
        document->drawPage(0, context->data, context->width, context->height, context->bytesPerRow, 0,
                           context->height - box.height);
    return 1;
}

short Q2D_DrawPDFDataToCGImage(CGImageRef* image, const uint8_t* pdf, size_t size, Q2DRect& box)
{
    if (!image)
        return 0;
    *image = nullptr;
    box = Q2DRect{};
    auto document = host::PdfDocument::read(pdf, size, kMaxPdfBytes);
    if (!document || document->pageCount() < 1 || !document->pageBox(0, box.x, box.y, box.width, box.height))
        return 0;
    // Whole pixels; a page of no area, or one larger than a bitmap may be,
    // makes no image (and allocates nothing).
    if (!(box.width >= 0.5 && box.height >= 0.5 && box.width <= kMaxSide && box.height <= kMaxSide))
        return 0;
    // The small allowance keeps rounding noise from adding a pixel: 612.0000001 gives 612, while
    // 612.5 gives 613. The checks above ensure at least one pixel each way.
    const int width = static_cast<int>(std::ceil(box.width - 1e-6));
    const int height = static_cast<int>(std::ceil(box.height - 1e-6));
    auto* made = new Q2DImage;
    made->width = width;
    made->height = height;
    made->bytesPerRow = width * 4;
    made->owned.assign(static_cast<size_t>(width) * height * 4, 0);
    made->pixels = made->owned.data();
    if (!document->drawPage(0, made->owned.data(), width, height, made->bytesPerRow, 0, 0)) {
        Q2D_ReleaseImage(made);
        return 0;
    }
    *image = made;
    return 1;
}

CGImageRef CreateMaskedImageOnPixel(CGImageRef image, int x, int y)
{
    if (!image || !image->pixels || x < 0 || y < 0 || x >= image->width || y >= image->height)
        return nullptr;
    // The colour under the point, and every pixel near it, becomes clear.
    constexpr int kTolerance = 4;
    // The key colour is read once from the source, which is never changed. Its fourth byte plays
    // no part in the match.
    const uint8_t* key = image->pixels + static_cast<size_t>(y) * image->bytesPerRow + static_cast<size_t>(x) * 4;
    const int red = key[0], green = key[1], blue = key[2];
    auto* made = new Q2DImage;
    made->width = image->width;
    made->height = image->height;
    made->bytesPerRow = image->width * 4;
    made->owned.resize(static_cast<size_t>(made->bytesPerRow) * made->height);
    for (int row = 0; row < image->height; ++row) {
        const uint8_t* from = image->pixels + static_cast<size_t>(row) * image->bytesPerRow;
        uint8_t* to = made->owned.data() + static_cast<size_t>(row) * made->bytesPerRow;
        for (int col = 0; col < image->width; ++col, from += 4, to += 4) {
            // Each component must be close on its own: for a key red of 200, reds from 196 to 204
            // match, and green and blue must match too. A masked pixel has all four bytes cleared,
            // so no colour remains under its zero alpha.
            const bool masked = std::abs(from[0] - red) <= kTolerance && std::abs(from[1] - green) <= kTolerance &&
                                std::abs(from[2] - blue) <= kTolerance;
            if (masked)
                std::memset(to, 0, 4);
            else
                std::memcpy(to, from, 4);
        }
    }
    made->pixels = made->owned.data();
    return made;
}
