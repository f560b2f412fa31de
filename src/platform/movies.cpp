// Movie recording and playback over libavformat, libavcodec and libswscale.
// Frames are kept as rows of red, green, blue in a frame buffer of the
// movie's size, converted to the codec's pixel format, encoded and muxed into
// a ".mov" file written under a temporary name and renamed at the end.
#include "platform/movies.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include "base/file_name_spec.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/optional_library.h"
#include "base/prefs.h"
#include "base/upcalls.h"
#include "host/clock.h"
#include "host/screen.h"
#include "host/port.h"
#include "host/windows.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "platform/input.h"
#include "platform/screen_access.h"
#include "platform/windows.h"

namespace {

// FFmpeg's libraries, opened when a movie is first made or played (with
// their dependencies they are half of what the program would otherwise load
// at every start). libavformat brings libavcodec and libavutil with it.
#define KESTRO_FFMPEG_FUNCTIONS(X) \
    X(av_dict_free) \
    X(av_dict_set) \
    X(av_find_best_stream) \
    X(av_frame_alloc) \
    X(av_frame_free) \
    X(av_frame_get_buffer) \
    X(av_frame_make_writable) \
    X(av_guess_format) \
    X(av_interleaved_write_frame) \
    X(av_log_set_level) \
    X(av_packet_alloc) \
    X(av_packet_free) \
    X(av_packet_rescale_ts) \
    X(av_packet_unref) \
    X(av_read_frame) \
    X(av_strerror) \
    X(av_write_trailer) \
    X(avcodec_alloc_context3) \
    X(avcodec_find_decoder) \
    X(avcodec_find_encoder) \
    X(avcodec_free_context) \
    X(avcodec_open2) \
    X(avcodec_parameters_from_context) \
    X(avcodec_parameters_to_context) \
    X(avcodec_receive_frame) \
    X(avcodec_receive_packet) \
    X(avcodec_send_frame) \
    X(avcodec_send_packet) \
    X(avformat_alloc_output_context2) \
    X(avformat_close_input) \
    X(avformat_find_stream_info) \
    X(avformat_free_context) \
    X(avformat_new_stream) \
    X(avformat_open_input) \
    X(avformat_write_header) \
    X(avio_closep) \
    X(avio_open) \
    X(sws_freeContext) \
    X(sws_getCachedContext) \
    X(sws_getContext) \
    X(sws_scale)

struct FFmpeg {
#define KESTRO_FFMPEG_SLOT(name) decltype(&::name) name = nullptr;
    KESTRO_FFMPEG_FUNCTIONS(KESTRO_FFMPEG_SLOT)
#undef KESTRO_FFMPEG_SLOT
};
FFmpeg ff;
base::OptionalLibrary ffmpegLibrary(
    "Movies are not available",
    {"libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR), "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR)},
    {
#define KESTRO_FFMPEG_ENTRY(name) {#name, reinterpret_cast<void**>(&ff.name)},
        KESTRO_FFMPEG_FUNCTIONS(KESTRO_FFMPEG_ENTRY)
#undef KESTRO_FFMPEG_ENTRY
    });

constexpr unsigned kErrorTitleString = 5016;
constexpr const char* kAppTitle = "Kestro";
// Room past the last row of a buffer that swscale reads or writes.
constexpr size_t kScalePadding = 64;

// -1 until asked: whether the encoder and the writer are there.
int installed = -1;

QTMovieParams params;
bool paramsSet = false;
MovieHooks hooks;
std::string workingName;

// The one recording.
struct Recording {
    long width = 0;
    long height = 0;
    std::string finalPath;
    std::string tempPath;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* convert = nullptr;
    // Captures are converted straight from the screen's pixels (native
    // 0xAARRGGBB words).
    SwsContext* convertScreen = nullptr;
    std::vector<uint8_t> buffer; // rows of red, green, blue, ignored
    long framesPerSec = 10;
    int64_t nextPts = 0;
    int64_t lastPts = -1;
    bool captureStarted = false;
    double firstCaptureMicroseconds = 0;
    int lastError = 0;
};
Recording* recording = nullptr;

// Opens the libraries for a movie about to be made or played; false (and
// the movie commands greyed from then on) when they are not there.
bool librariesReady()
{
    if (!ffmpegLibrary.load()) {
        installed = 0;
        return false;
    }
    installed = ff.avcodec_find_encoder(AV_CODEC_ID_MJPEG) && ff.avcodec_find_decoder(AV_CODEC_ID_MJPEG) &&
                    ff.av_guess_format("mov", nullptr, nullptr);
    return true;
}

// Shows why the libraries are not there, as the other movie errors show.
void reportMissingLibrary()
{
    const std::string& text = ffmpegLibrary.missingText();
    if (BASE_Upcalls().messageBox)
        BASE_Upcalls().messageBox(text.c_str(), ISTR_Text(kErrorTitleString).c_str(), 1);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

// The libraries' own messages only for errors: ours report them.
void quietLibraries() { ff.av_log_set_level(AV_LOG_QUIET); }

bool fileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool endsWithMov(const std::string& name)
{
    if (name.size() < 4)
        return false;
    const std::string end = name.substr(name.size() - 4);
    return end == ".mov" || end == ".MOV";
}

void release(Recording& r)
{
    if (r.format) {
        if (r.format->pb)
            ff.avio_closep(&r.format->pb);
        ff.avformat_free_context(r.format);
        r.format = nullptr;
    }
    ff.avcodec_free_context(&r.codec);
    ff.av_frame_free(&r.frame);
    ff.av_packet_free(&r.packet);
    ff.sws_freeContext(r.convert);
    r.convert = nullptr;
    ff.sws_freeContext(r.convertScreen);
    r.convertScreen = nullptr;
}

bool report(Recording& r, int code, const char* operation)
{
    if (code >= 0)
        return true;
    r.lastError = code;
    CheckError(code, operation);
    return false;
}

// Motion-JPEG quality from the settings' spatial quality (0 least, 1024
// lossless): a JPEG quantiser from 31 down to 2.
int quantiser(long quality)
{
    const long q = std::clamp(quality, 0L, 1024L);
    return static_cast<int>(std::clamp(31 - q * 29 / 1024, 2L, 31L));
}

int64_t frameDuration(const Recording& r) { return kMovieTimeScale / std::max(1L, r.framesPerSec); }

// Sends the frame (null: the end) to the encoder and writes what it gives.
bool encode(Recording& r, AVFrame* frame)
{
    if (!report(r, ff.avcodec_send_frame(r.codec, frame), "avcodec_send_frame"))
        return false;
    for (;;) {
        const int got = ff.avcodec_receive_packet(r.codec, r.packet);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
            return true;
        if (!report(r, got, "avcodec_receive_packet"))
            return false;
        // Each frame lasts until the next; the last one a frame at the rate.
        r.packet->duration = frameDuration(r);
        ff.av_packet_rescale_ts(r.packet, r.codec->time_base, r.stream->time_base);
        r.packet->stream_index = r.stream->index;
        const int written = ff.av_interleaved_write_frame(r.format, r.packet);
        if (!report(r, written, "av_interleaved_write_frame"))
            return false;
    }
}

// The rows of a frame that the pointer covers, with the pointer drawn in:
// frame rows [top, top + count) as 32-bit pixels 0xAARRGGBB, the frame's
// width each.
struct CursorRows {
    int top = 0;
    int count = 0;
    std::vector<uint32_t> pixels;
};

// The pointer as the platform draws it (SYS_DrawCusor) over the frame's
// pixels around the last event position: the rows it covers, taken from
// `pixelAt` (frame coordinates) and drawn into a small port of their own.
// False when the pointer is not over the frame. The rows start at an even
// row, so that the conversion's chroma rows stay whole.
template <typename PixelAt>
bool cursorRows(const Recording& r, const host::Rect& area, short x, short y, PixelAt pixelAt, CursorRows& out)
{
    long found = 0;
    SYS_GetOSWinId(kCurrentWindowId, found);
    auto* window = reinterpret_cast<host::Window*>(found);
    if (!window)
        return false;
    const host::Point where = platform::lastEventPosition();
    // The picture lies from 8 left of and 10 above the point, 16 square, one
    // pixel in: a margin round it.
    const int width = static_cast<int>(r.width), height = static_cast<int>(r.height);
    int top = where.y - 12 - area.top;
    top -= top & 1;
    const int bottom = std::min(height, where.y + 8 - area.top);
    const int left = std::max(0, where.x - 10 - area.left), right = std::min(width, where.x + 10 - area.left);
    top = std::max(0, top);
    if (top >= bottom || left >= right)
        return false;
    auto port = host::Port::create(right - left, bottom - top);
    if (!port)
        return false;
    for (int fy = top; fy < bottom; ++fy)
        for (int fx = left; fx < right; ++fx) {
            const uint32_t p = pixelAt(fx, fy);
            port->setPixel(fx - left, fy - top,
                           {static_cast<uint16_t>(((p >> 16) & 0xFF) * 257), static_cast<uint16_t>(((p >> 8) & 0xFF) * 257),
                            static_cast<uint16_t>((p & 0xFF) * 257)});
        }
    // The port's pixel (0, 0) is the window's local point of the frame's
    // (left, top).
    const host::Point origin = window->globalToLocal({area.left + left, area.top + top});
    port->setOrigin(origin.x, origin.y);
    host::Port* was = DRAW_CurrentPort();
    DRAW_SetCurrentPort(port.get());
    SYS_DrawCusor(x, y);
    DRAW_SetCurrentPort(was);
    out.top = top;
    out.count = bottom - top;
    out.pixels.resize(static_cast<size_t>(out.count) * static_cast<size_t>(width));
    for (int fy = top; fy < bottom; ++fy) {
        uint32_t* row = &out.pixels[static_cast<size_t>(fy - top) * static_cast<size_t>(width)];
        for (int fx = 0; fx < width; ++fx)
            row[fx] = fx >= left && fx < right ? (0xFF000000u | port->pixel(fx - left, fy - top)) : pixelAt(fx, fy);
    }
    return true;
}

// Converts frame-sized pixels (the frame buffer, or the screen's) and adds
// them at pts, lasting duration; the rows the pointer covers come from
// `cursor` when it has any (the same layout as the screen's pixels).
bool addPixels(Recording& r, SwsContext* convert, const uint8_t* pixels, int rowBytes, int64_t pts, int64_t duration,
               const CursorRows* cursor = nullptr)
{
    if (!report(r, ff.av_frame_make_writable(r.frame), "av_frame_make_writable"))
        return false;
    const int height = static_cast<int>(r.height);
    const int stride[1] = {rowBytes};
    if (cursor == nullptr || cursor->count == 0) {
        const uint8_t* source[1] = {pixels};
        ff.sws_scale(convert, source, stride, 0, height, r.frame->data, r.frame->linesize);
    } else {
        // Three slices in order: above the pointer, its rows, below it.
        const int top = cursor->top, end = cursor->top + cursor->count;
        const uint8_t* above[1] = {pixels};
        if (top > 0)
            ff.sws_scale(convert, above, stride, 0, top, r.frame->data, r.frame->linesize);
        const uint8_t* rows[1] = {reinterpret_cast<const uint8_t*>(cursor->pixels.data())};
        const int rowsStride[1] = {static_cast<int>(r.width * 4)};
        ff.sws_scale(convert, rows, rowsStride, top, cursor->count, r.frame->data, r.frame->linesize);
        const uint8_t* below[1] = {pixels + static_cast<size_t>(end) * static_cast<size_t>(rowBytes)};
        if (end < height)
            ff.sws_scale(convert, below, stride, end, height - end, r.frame->data, r.frame->linesize);
    }
    r.frame->pts = pts;
    r.nextPts = pts + duration;
    r.lastPts = pts;
    return encode(r, r.frame);
}

// The user-data texts: information, full name and copyright (this year's).
void addUserData(Recording& r)
{
    char text[600];
    std::snprintf(text, sizeof text, "Created by %s", kAppTitle);
    ff.av_dict_set(&r.format->metadata, "comment", text, 0);
    if (!prefs)
        return;
    // The full-name text (the file's artist).
    ff.av_dict_set(&r.format->metadata, "artist", prefs->userName.c_str(), 0);
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    std::snprintf(text, sizeof text, "Copyright \xC2\xA9 %d %s/%s", local.tm_year + 1900, prefs->userName.c_str(),
                  prefs->userCompany.c_str());
    ff.av_dict_set(&r.format->metadata, "copyright", text, 0);
}

bool openRecording(Recording& r, bool raw)
{
    quietLibraries();
    const AVOutputFormat* mov = ff.av_guess_format("mov", nullptr, nullptr);
    if (!report(r, ff.avformat_alloc_output_context2(&r.format, mov, nullptr, r.tempPath.c_str()),
                "avformat_alloc_output_context2"))
        return false;
    const AVCodec* encoder = ff.avcodec_find_encoder(raw ? AV_CODEC_ID_RAWVIDEO : AV_CODEC_ID_MJPEG);
    if (!encoder)
        return report(r, AVERROR_ENCODER_NOT_FOUND, "avcodec_find_encoder");
    r.stream = ff.avformat_new_stream(r.format, nullptr);
    r.codec = ff.avcodec_alloc_context3(encoder);
    r.frame = ff.av_frame_alloc();
    r.packet = ff.av_packet_alloc();
    if (!r.stream || !r.codec || !r.frame || !r.packet)
        return report(r, AVERROR(ENOMEM), "av_frame_alloc");
    r.codec->width = static_cast<int>(r.width);
    r.codec->height = static_cast<int>(r.height);
    r.codec->time_base = {1, static_cast<int>(kMovieTimeScale)};
    r.codec->framerate = {static_cast<int>(r.framesPerSec), 1};
    r.codec->pix_fmt = raw ? AV_PIX_FMT_RGB24 : AV_PIX_FMT_YUVJ420P;
    if (!raw) {
        r.codec->flags |= AV_CODEC_FLAG_QSCALE;
        r.codec->global_quality = FF_QP2LAMBDA * quantiser(params.spatialQuality);
    }
    if (r.format->oformat->flags & AVFMT_GLOBALHEADER)
        r.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (!report(r, ff.avcodec_open2(r.codec, encoder, nullptr), "avcodec_open2"))
        return false;
    if (!report(r, ff.avcodec_parameters_from_context(r.stream->codecpar, r.codec), "avcodec_parameters_from_context"))
        return false;
    r.stream->time_base = r.codec->time_base;
    r.stream->avg_frame_rate = r.codec->framerate;
    r.frame->format = r.codec->pix_fmt;
    r.frame->width = r.codec->width;
    r.frame->height = r.codec->height;
    if (!report(r, ff.av_frame_get_buffer(r.frame, 0), "av_frame_get_buffer"))
        return false;
    r.convert = ff.sws_getContext(r.codec->width, r.codec->height, AV_PIX_FMT_RGBA, r.codec->width, r.codec->height,
                               r.codec->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr);
    r.convertScreen = ff.sws_getContext(r.codec->width, r.codec->height, AV_PIX_FMT_RGB32, r.codec->width,
                                     r.codec->height, r.codec->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr);
    if (!r.convert || !r.convertScreen)
        return report(r, AVERROR(EINVAL), "sws_getContext");
    // swscale may read a little past the last row.
    r.buffer.assign(static_cast<size_t>(r.width * r.height * 4) + kScalePadding, 0);
    if (!report(r, ff.avio_open(&r.format->pb, r.tempPath.c_str(), AVIO_FLAG_WRITE), "avio_open"))
        return false;
    addUserData(r);
    // The movie's header goes before its frames once they are all there.
    AVDictionary* options = nullptr;
    ff.av_dict_set(&options, "movflags", "+faststart", 0);
    const int header = ff.avformat_write_header(r.format, &options);
    ff.av_dict_free(&options);
    return report(r, header, "avformat_write_header");
}

void endRecording()
{
    delete recording;
    recording = nullptr;
}

} // namespace

const std::string& QTMOV_MissingLibraryText() { return ffmpegLibrary.missingText(); }

QTMovieParams& QTMOV_Params() { return params; }
MovieHooks& QTMOV_Hooks() { return hooks; }

short QTMOV_QuickTimeInstalled()
{
    // The menus ask at every refresh: opening the libraries to answer would
    // load them at every start, so until a movie is first made or played
    // they are taken to be there.
    return installed != 0 ? 1 : 0;
}

void QTMOV_SetInstalled(bool on) { installed = on ? 1 : 0; }

long QTMOV_FramesPerSec() { return params.frameRate >> 16; }

void QTMOV_SetFileName(const char* name) { workingName = std::string(name ? name : "").substr(0, 255); }
const std::string& QTMOV_FileName() { return workingName; }

bool QTMOV_Recording() { return recording != nullptr; }

std::string QTMOV_TemporaryName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string name = path.substr(folder.size());
    if (endsWithMov(name))
        name.resize(name.size() - 4);
    const std::string stem = folder + name + ".xyz";
    std::string candidate = stem;
    for (int n = 1; fileExists(candidate) || candidate == path; ++n)
        candidate = stem + std::to_string(n);
    return candidate;
}

bool QTMOV_BeginMovie(long width, long height, std::string& path, long framesPerSec, unsigned mode)
{
    if (recording || width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return false;
    if (!paramsSet) {
        params = QTMovieParams();
        paramsSet = true;
    }
    if (mode == 2) {
        params.codecType = kMovieCodecRaw;
        params.codec = -1;
    }
    if (!librariesReady()) {
        reportMissingLibrary();
        return false;
    }
    std::string chosen;
    if (!hooks.chooseMovieFile || !hooks.chooseMovieFile(chosen) || chosen.empty())
        return false;
    path = chosen;
    QTMOV_SetFileName(chosen.c_str());
    if (framesPerSec > 0)
        params.frameRate = static_cast<int>(std::min(framesPerSec, 1000L) << 16);

    auto* r = new Recording;
    // Motion-JPEG works on even sizes.
    const bool raw = params.codecType == kMovieCodecRaw;
    r->width = raw ? width : (width + 1) & ~1L;
    r->height = raw ? height : (height + 1) & ~1L;
    r->finalPath = chosen;
    r->tempPath = QTMOV_TemporaryName(chosen);
    r->framesPerSec = std::max(1L, QTMOV_FramesPerSec());
    if (!openRecording(*r, raw)) {
        const bool created = r->format && r->format->pb;
        release(*r);
        if (created)
            std::remove(r->tempPath.c_str());
        delete r;
        return false;
    }
    recording = r;
    return true;
}

MoviePreviewRect QTMOV_PreviewRect(long width, long height)
{
    if (width <= 0 || height <= 0)
        return {65, 60, 0, 0};
    const double s = std::min(125.0 / width, 90.0 / height);
    const int w = static_cast<int>(width * s);
    const int h = static_cast<int>(height * s);
    return {65 + (125 - w) / 2, 60 + (90 - h) / 2, w, h};
}

bool QTMOV_AddMovieFrame(const MovieImage& image, long, host::Port* preview)
{
    if (!recording || !image.pixels || image.width <= 0 || image.height <= 0)
        return false;
    const int bytes = image.bitsPerPixel == 8 ? 1 : image.bitsPerPixel == 24 ? 3 : image.bitsPerPixel == 32 ? 4 : 0;
    if (bytes == 0 || image.rowBytes < image.width * bytes)
        return false;
    Recording& r = *recording;
    std::fill(r.buffer.begin(), r.buffer.end(), 0);
    const long w = std::min(image.width, r.width);
    const long h = std::min(image.height, r.height);
    for (long y = 0; y < h; ++y) {
        const uint8_t* row = image.pixels + y * image.rowBytes;
        uint8_t* out = r.buffer.data() + y * r.width * 4;
        for (long x = 0; x < w; ++x) {
            const uint8_t* p = row + x * bytes;
            out[x * 4] = p[0];
            out[x * 4 + 1] = bytes == 1 ? 0 : p[1];
            out[x * 4 + 2] = bytes == 1 ? 0 : p[2];
        }
    }
    if (preview) {
        const MoviePreviewRect box = QTMOV_PreviewRect(r.width, r.height);
        preview->drawImage(r.buffer.data(), static_cast<int>(r.width), static_cast<int>(r.height),
                           static_cast<int>(r.width * 4),
                           {box.left, box.top, box.left + box.width, box.top + box.height});
    }
    return addPixels(r, r.convert, r.buffer.data(), static_cast<int>(r.width * 4), r.nextPts, frameDuration(r));
}

bool QTMOV_AddMovieFrame(unsigned captureMode, long)
{
    if (!recording)
        return false;
    Recording& r = *recording;
    host::Screen& screen = platform::screen();
    screen.present();
    host::Rect area;
    if (captureMode == 3) {
        const host::Rect all = screen.bounds();
        area = {all.left, all.top, all.left + int(r.width), all.top + int(r.height)};
    } else {
        // The current drawing window.
        long ref = 0;
        SYS_GetOSWinId(globals ? globals->curWindowId : SYS_GetCurrentWindow(), ref);
        auto* window = reinterpret_cast<WindowRef>(ref);
        if (!window)
            return false;
        const host::Rect content = window->contentRect();
        area = {content.left, content.top, content.left + int(r.width), content.top + int(r.height)};
    }
    // A frame starts when it was taken: the movie keeps the capture's pace.
    const double now = host::clock().microseconds();
    if (!r.captureStarted) {
        r.captureStarted = true;
        r.firstCaptureMicroseconds = now;
    }
    const auto pts = std::max(
        static_cast<int64_t>(std::llround((now - r.firstCaptureMicroseconds) * kMovieTimeScale / 1e6)), r.lastPts + 1);
    bool added = false;
    // The pointer is drawn into the frame at the last event position: the
    // screen's own cursor is not part of its pixels.
    const short cursorX = captureMode == 3 ? -2 : -1, cursorY = -1;
    const bool read = screen.readPixels(area, [&](const uint8_t* topLeft, int rowBytes, int w, int h) {
        if (w == r.width && h == r.height) {
            CursorRows cursor;
            const auto pixelAt = [&](int x, int y) {
                return reinterpret_cast<const uint32_t*>(topLeft + static_cast<size_t>(y) * rowBytes)[x];
            };
            const bool pointer = cursorRows(r, area, cursorX, cursorY, pixelAt, cursor);
            added = addPixels(r, r.convertScreen, topLeft, rowBytes, pts, frameDuration(r), pointer ? &cursor : nullptr);
            return;
        }
        // Part of the frame lies off the screen: black there.
        std::fill(r.buffer.begin(), r.buffer.end(), 0);
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(topLeft + static_cast<size_t>(y) * rowBytes);
            uint8_t* out = &r.buffer[static_cast<size_t>(y) * r.width * 4];
            for (int x = 0; x < w; ++x, out += 4) {
                out[0] = static_cast<uint8_t>(row[x] >> 16);
                out[1] = static_cast<uint8_t>(row[x] >> 8);
                out[2] = static_cast<uint8_t>(row[x]);
            }
        }
        CursorRows cursor;
        const auto frameWidth = static_cast<size_t>(r.width);
        const auto pixelAt = [&](int x, int y) {
            const uint8_t* p = &r.buffer[(static_cast<size_t>(y) * frameWidth + static_cast<size_t>(x)) * 4];
            return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
        };
        if (cursorRows(r, area, cursorX, cursorY, pixelAt, cursor))
            for (int y = 0; y < cursor.count; ++y)
                for (size_t x = 0; x < frameWidth; ++x) {
                    const uint32_t p = cursor.pixels[static_cast<size_t>(y) * frameWidth + x];
                    uint8_t* out = &r.buffer[(static_cast<size_t>(cursor.top + y) * frameWidth + x) * 4];
                    out[0] = static_cast<uint8_t>(p >> 16);
                    out[1] = static_cast<uint8_t>(p >> 8);
                    out[2] = static_cast<uint8_t>(p);
                }
        added = addPixels(r, r.convert, r.buffer.data(), static_cast<int>(r.width * 4), pts, frameDuration(r));
    });
    return read && added;
}

bool QTMOV_EndMovie()
{
    if (!recording)
        return false;
    Recording& r = *recording;
    bool ok = r.lastError == 0 && encode(r, nullptr);
    ok = report(r, ff.av_write_trailer(r.format), "av_write_trailer") && ok;
    release(r);
    // The finished movie replaces any file of its name only now.
    if (ok && std::rename(r.tempPath.c_str(), r.finalPath.c_str()) != 0) {
        CheckError(AVERROR(errno), "rename");
        ok = false;
    }
    std::remove(r.tempPath.c_str());
    endRecording();
    return ok;
}

std::string QTMOV_ErrorText(int code, const char* operation)
{
    char message[AV_ERROR_MAX_STRING_SIZE] = {};
    if (ff.av_strerror)
        ff.av_strerror(code, message, sizeof message);
    else
        std::snprintf(message, sizeof message, "%s", std::strerror(AVUNERROR(code)));
    char text[512];
    std::snprintf(text, sizeof text, "%s  (%6d) %s", operation ? operation : "", code, message);
    return text;
}

void CheckError(int code, const char* operation)
{
    if (code == 0)
        return;
    const std::string text = QTMOV_ErrorText(code, operation);
    if (BASE_Upcalls().messageBox)
        BASE_Upcalls().messageBox(text.c_str(), ISTR_Text(kErrorTitleString).c_str(), 1);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

void QTMOV_WriteParams(FileStream stream, char kind)
{
    FILEIO_write_long(stream, kind, params.flags);
    FILEIO_write_long(stream, kind, static_cast<long>(params.codecType));
    FILEIO_write_long(stream, kind, params.codec);
    if (params.codec != 0)
        FILEIO_write_long(stream, kind, params.codecData);
    FILEIO_write_long(stream, kind, params.spatialQuality);
    FILEIO_write_long(stream, kind, params.temporalQuality);
    FILEIO_write_short(stream, kind, params.depth);
    FILEIO_write_int(stream, kind, params.frameRate);
    FILEIO_write_long(stream, kind, params.reserved[0]);
    FILEIO_write_long(stream, kind, params.reserved[1]);
}

void QTMOV_ReadParams(FileStream stream, char kind)
{
    params.flags = FILEIO_read_long(stream, kind);
    params.codecType = static_cast<uint32_t>(FILEIO_read_long(stream, kind));
    // The codec long says whether its companion follows; the codec choice
    // itself stays this run's.
    if (FILEIO_read_long(stream, kind) != 0)
        params.codecData = FILEIO_read_long(stream, kind);
    params.spatialQuality = FILEIO_read_long(stream, kind);
    params.temporalQuality = FILEIO_read_long(stream, kind);
    params.depth = FILEIO_read_short(stream, kind);
    params.frameRate = FILEIO_read_int(stream, kind);
    params.reserved[0] = FILEIO_read_long(stream, kind);
    params.reserved[1] = FILEIO_read_long(stream, kind);
    paramsSet = true;
}

namespace {

// A movie file opened for decoding into rows of red, green, blue, ignored.
struct Player {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* convert = nullptr;
    int stream = -1;
    std::vector<uint8_t> rgbx;
    ~Player()
    {
        // Nothing was made without the libraries.
        if (!ff.sws_freeContext)
            return;
        ff.sws_freeContext(convert);
        ff.av_frame_free(&frame);
        ff.av_packet_free(&packet);
        ff.avcodec_free_context(&codec);
        ff.avformat_close_input(&format);
    }
    bool open(const std::string& path)
    {
        quietLibraries();
        if (ff.avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0 ||
            ff.avformat_find_stream_info(format, nullptr) < 0)
            return false;
        const AVCodec* decoder = nullptr;
        stream = ff.av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream < 0 || !decoder)
            return false;
        codec = ff.avcodec_alloc_context3(decoder);
        frame = ff.av_frame_alloc();
        packet = ff.av_packet_alloc();
        if (!codec || !frame || !packet ||
            ff.avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0 ||
            ff.avcodec_open2(codec, decoder, nullptr) < 0)
            return false;
        return codec->width > 0 && codec->height > 0 && codec->width <= 16384 && codec->height <= 16384;
    }
    // The next frame and its time in seconds; false at the end.
    bool next(double& seconds)
    {
        for (;;) {
            const int got = ff.avcodec_receive_frame(codec, frame);
            if (got == 0)
                break;
            if (got != AVERROR(EAGAIN))
                return false;
            const int read = ff.av_read_frame(format, packet);
            if (read < 0) {
                ff.avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream)
                ff.avcodec_send_packet(codec, packet);
            ff.av_packet_unref(packet);
        }
        convert = ff.sws_getCachedContext(convert, frame->width, frame->height, AVPixelFormat(frame->format),
                                       codec->width, codec->height, AV_PIX_FMT_RGB0, SWS_BILINEAR, nullptr,
                                       nullptr, nullptr);
        if (!convert)
            return false;
        rgbx.resize(static_cast<size_t>(codec->width) * codec->height * 4 + kScalePadding);
        uint8_t* out[1] = {rgbx.data()};
        const int stride[1] = {codec->width * 4};
        ff.sws_scale(convert, frame->data, frame->linesize, 0, frame->height, out, stride);
        const int64_t pts = frame->best_effort_timestamp == AV_NOPTS_VALUE ? 0 : frame->best_effort_timestamp;
        seconds = pts * av_q2d(format->streams[stream]->time_base);
        return true;
    }
};

} // namespace

bool QTMOV_PlayMovie(const FileNameSpec& spec) { return QTMOV_PlayMovie(spec.FullName()); }

bool QTMOV_PlayMovie(const std::string& path, MovieFrameShown shown, void* data)
{
    if (!librariesReady()) {
        reportMissingLibrary();
        return false;
    }
    Player player;
    if (!player.open(path)) {
        CheckError(AVERROR_INVALIDDATA, path.c_str());
        return false;
    }
    host::Screen& screen = platform::screen();
    host::WindowStack& windows = screen.windows();
    host::WindowSpec spec;
    spec.style = host::WindowStyle::Framed;
    spec.layer = host::WindowLayer::Modal;
    spec.title = "Movie";
    spec.content = {50, 50, short(50 + player.codec->width), short(50 + player.codec->height)};
    host::Window* window = windows.create(spec);
    if (!window)
        return false;
    windows.select(window);
    host::EventQueue& events = screen.events();
    const double start = host::clock().microseconds();
    double frameSeconds = 0;
    bool more = player.next(frameSeconds);
    long shownFrames = 0;
    bool closed = false;
    while (!closed && !events.quitRequested()) {
        events.pump();
        host::EventRecord event;
        while (events.takeWaiting(event)) {
            if (event.what != host::kMouseDown)
                continue;
            const host::HitResult hit = windows.findWindow(event.where);
            if (hit.window == window && hit.part == host::kInGoAway)
                closed = true;
        }
        if (closed)
            break;
        const double elapsed = (host::clock().microseconds() - start) / 1e6;
        if (more && elapsed >= frameSeconds) {
            const int w = player.codec->width;
            const int h = player.codec->height;
            window->port().drawImage(player.rgbx.data(), w, h, w * 4, {0, 0, short(w), short(h)});
            screen.present();
            more = player.next(frameSeconds);
            if (shown)
                shown(*window, shownFrames, !more, data);
            ++shownFrames;
            continue;
        }
        // Between frames, and after the last one until the window closes.
        host::clock().delay(1);
    }
    windows.dispose(window);
    screen.present();
    return true;
}
