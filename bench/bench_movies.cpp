// Recording 100 frames of a 1280 x 720 drawing window into a Motion-JPEG
// movie, beside bare libavcodec encoding and libavformat muxing of the same
// frames (the same pixel conversion, quality and container), in one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "base/globals.h"
#include "host/screen.h"
#include "platform/movies.h"
#include "platform/screen_access.h"
#include "platform/windows.h"

namespace {

// The window's content, the pixel buffers and the codec all take these sizes. Both are even, so
// the 4:2:0 chroma planes halve exactly, to 640 x 360.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrames = 100;

std::string moviePath(const char* name) { return "/tmp/kestro-bench-" + std::to_string(::getpid()) + name; }

// At file scope because choose() is a plain function with no captures; BM_RecordMovie sets it
// before installing the hook.
std::string gPath;
bool choose(std::string& path)
{
    path = gPath;
    return true;
}

// A frame of bands that move with the frame number.
void paintFrame(std::vector<uint8_t>& rgb, int n)
{
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Three bytes a pixel, rows packed without padding: x = 2, y = 1 starts at (1280 + 2)
            // * 3 = 3846.
            uint8_t* p = &rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
            // The casts wrap at 256, so x + n = 300 gives 44 and the bands repeat across the
            // frame.
            p[0] = static_cast<uint8_t>(x + n);
            p[1] = static_cast<uint8_t>(y * 2);
            p[2] = static_cast<uint8_t>((x ^ y) + n);
        }
}

struct Screen {
    host::Screen screen;
    short window = -1;
    SysWindowRecord record;
    Screen()
    {
        host::ScreenOptions options;
        options.sdlWindow = false;
        // Leaves room for the whole window: its right edge is 10 + 1280 + 16 = 1306 of 1340, its
        // bottom 776 of 820.
        options.width = kWidth + 60;
        options.height = kHeight + 100;
        screen.open(options);
        platform::useScreen(&screen);
        globals = new GlobalClass;
        SYS_InitWindows();
        record.kind = 1;
        record.left = 10;
        record.top = 40;
        record.right = 10 + kWidth + 16; // the scroll bars
        record.bottom = 40 + kHeight + 16;
        SYS_CreateWindow(&record);
        // The id is found by probing: the first of 0 to 99 with a nonzero reference is taken, and
        // window stays -1 if none has one.
        for (short id = 0; id < 100 && window < 0; ++id) {
            long ref = 0;
            SYS_GetOSWinId(id, ref);
            if (ref)
                window = id;
        }
        globals->curWindowId = window;
    }
};

void BM_RecordMovie(benchmark::State& state)
{
    // Static, because the benchmark is registered twice and the library may call it several times
    // for each; all calls share one screen and window.
    static Screen s;
    long ref = 0;
    SYS_GetOSWinId(s.window, ref);
    auto* window = reinterpret_cast<WindowRef>(ref);
    qozRect content;
    SYS_GetWindowRect(s.window, content);
    // Both sides must encode the same number of pixels, or their times could not be compared.
    if (content.right - content.left != kWidth || content.bottom - content.top != kHeight) {
        state.SkipWithError("the window is not 1280 x 720");
        return;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
    std::vector<uint8_t> rgbx(static_cast<size_t>(kWidth) * kHeight * 4);
    gPath = moviePath("-record.mov");
    QTMOV_Hooks().chooseMovieFile = choose;
    for (auto _ : state) {
        std::string path;
        if (!QTMOV_BeginMovie(content.right - content.left, content.bottom - content.top, path, 10, 1)) {
            state.SkipWithError("begin failed");
            break;
        }
        for (int n = 0; n < kFrames; ++n) {
            // Painting, the RGBX copy and the drawing into the window are left out of the timing;
            // beginning the movie, adding frames and ending it are timed.
            state.PauseTiming();
            paintFrame(rgb, n);
            for (size_t i = 0; i < rgb.size() / 3; ++i) {
                rgbx[i * 4] = rgb[i * 3];
                rgbx[i * 4 + 1] = rgb[i * 3 + 1];
                rgbx[i * 4 + 2] = rgb[i * 3 + 2];
            }
            window->port().drawImage(rgbx.data(), kWidth, kHeight, kWidth * 4, {0, 0, kWidth, kHeight});
            state.ResumeTiming();
            QTMOV_AddMovieFrame(1, n);
        }
        QTMOV_EndMovie();
    }
    std::remove(gPath.c_str());
}

void BM_BareMotionJpeg(benchmark::State& state)
{
    // The 64 spare bytes lie past the last row, where swscale's vector code may read; paintFrame
    // never writes them.
    std::vector<uint8_t> rgb(static_cast<size_t>(kWidth) * kHeight * 3 + 64);
    const std::string path = moviePath("-bare.mov");
    av_log_set_level(AV_LOG_QUIET);
    for (auto _ : state) {
        AVFormatContext* format = nullptr;
        avformat_alloc_output_context2(&format, av_guess_format("mov", nullptr, nullptr), nullptr, path.c_str());
        const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
        AVStream* stream = avformat_new_stream(format, nullptr);
        AVCodecContext* codec = avcodec_alloc_context3(encoder);
        codec->width = kWidth;
        codec->height = kHeight;
        // Ticks of 1/600 second: at 10 frames a second a frame lasts 60, so frame 99 starts at
        // 5940.
        codec->time_base = {1, 600};
        codec->framerate = {10, 1};
        codec->pix_fmt = AV_PIX_FMT_YUVJ420P;
        codec->flags |= AV_CODEC_FLAG_QSCALE;
        // With the QSCALE flag the quality is fixed, given in lambda units, hence the factor on
        // the quantiser 17.
        codec->global_quality = FF_QP2LAMBDA * 17;
        avcodec_open2(codec, encoder, nullptr);
        avcodec_parameters_from_context(stream->codecpar, codec);
        // Only a request: writing the header may change the stream's time base, so drain()
        // rescales to whatever it then holds.
        stream->time_base = codec->time_base;
        AVFrame* frame = av_frame_alloc();
        frame->format = codec->pix_fmt;
        frame->width = kWidth;
        frame->height = kHeight;
        // Allocates from the format, width and height, which must be set first.
        av_frame_get_buffer(frame, 0);
        AVPacket* packet = av_packet_alloc();
        SwsContext* convert = sws_getContext(kWidth, kHeight, AV_PIX_FMT_RGB24, kWidth, kHeight, codec->pix_fmt,
                                             SWS_POINT, nullptr, nullptr, nullptr);
        avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE);
        AVDictionary* options = nullptr;
        // Makes the trailer move the index to the front of the file, a second pass that is timed
        // too.
        av_dict_set(&options, "movflags", "+faststart", 0);
        const bool headed = avformat_write_header(format, &options) >= 0;
        av_dict_free(&options);
        if (!headed) state.SkipWithError("the movie file's header cannot be written");
        auto drain = [&] {
            // Ends on any nonzero result: the encoder wants another frame, or is empty after the
            // flush.
            while (avcodec_receive_packet(codec, packet) == 0) {
                // Set before the rescaling, which converts the duration along with the timestamps.
                packet->duration = 60;
                av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
                packet->stream_index = stream->index;
                // Takes over the packet's data and leaves it blank, so one packet serves every
                // frame.
                av_interleaved_write_frame(format, packet);
            }
        };
        for (int n = 0; n < kFrames; ++n) {
            state.PauseTiming();
            paintFrame(rgb, n);
            state.ResumeTiming();
            // The encoder may still hold the last frame's buffer; this gives the frame a fresh one
            // if so.
            av_frame_make_writable(frame);
            const uint8_t* source[1] = {rgb.data()};
            const int stride[1] = {kWidth * 3};
            sws_scale(convert, source, stride, 0, kHeight, frame->data, frame->linesize);
            frame->pts = n * 60;
            avcodec_send_frame(codec, frame);
            drain();
        }
        // A null frame starts the flush; packets still held must be written before the trailer.
        avcodec_send_frame(codec, nullptr);
        drain();
        av_write_trailer(format);
        // Closed after the trailer, which still writes, and before the context holding it is
        // freed.
        avio_closep(&format->pb);
        sws_freeContext(convert);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        avformat_free_context(format);
    }
    std::remove(path.c_str());
}

} // namespace

// Registered twice in alternation, so drift in the machine's load shows as a gap between one
// side's two results.
BENCHMARK(BM_BareMotionJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordMovie)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareMotionJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordMovie)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
