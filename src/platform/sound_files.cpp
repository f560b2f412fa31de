// Sound files played through the sound output: WAV files are decoded by
// SDL, every other format FFmpeg reads (AIFF, Sun audio, MP3, Ogg, FLAC...)
// by libavformat and libavcodec, its samples converted by libswresample to
// signed 16-bit at the file's own rate and channel count.
#include "platform/sound_files.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include "base/msglog.h"
#include "base/optional_library.h"
#include "host/sound_output.h"

namespace {

// The one list of library functions used below. A name added here gets both a slot in Audio and an
// entry in the lookup table; a function called through `fa` has to be listed.
#define KESTRO_AUDIO_FUNCTIONS(X) \
    X(av_channel_layout_default) \
    X(av_channel_layout_uninit) \
    X(av_find_best_stream) \
    X(av_frame_alloc) \
    X(av_frame_free) \
    X(av_log_set_level) \
    X(av_packet_alloc) \
    X(av_packet_free) \
    X(av_packet_unref) \
    X(av_read_frame) \
    X(avcodec_alloc_context3) \
    X(avcodec_free_context) \
    X(avcodec_open2) \
    X(avcodec_parameters_to_context) \
    X(avcodec_receive_frame) \
    X(avcodec_send_packet) \
    X(avformat_close_input) \
    X(avformat_find_stream_info) \
    X(avformat_open_input) \
    X(swr_alloc_set_opts2) \
    X(swr_convert) \
    X(swr_free) \
    X(swr_get_out_samples) \
    X(swr_init)

struct Audio {
// decltype takes the type from the library's header, so calls through a slot are checked like
// direct ones. The slots are null until the library is loaded.
#define KESTRO_AUDIO_SLOT(name) decltype(&::name) name = nullptr;
    KESTRO_AUDIO_FUNCTIONS(KESTRO_AUDIO_SLOT)
#undef KESTRO_AUDIO_SLOT
};
Audio fa;
// The file names carry the major version of the headers compiled against. The code reads fields of
// library structs directly, and their layout can change between major versions.
base::OptionalLibrary audioLibrary(
    "Sound files other than WAV are not available",
    {"libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
     "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR)},
    {
#define KESTRO_AUDIO_ENTRY(name) {#name, reinterpret_cast<void**>(&fa.name)},
        KESTRO_AUDIO_FUNCTIONS(KESTRO_AUDIO_ENTRY)
#undef KESTRO_AUDIO_ENTRY
    });

// Rates and channel counts a sound output takes.
constexpr int kMaxRate = 384000, kMaxChannels = 8;
// A sound note plays at most this long; the rest of a longer file is cut.
constexpr long kMaxSeconds = 30 * 60;

// Judges by content, not by file name. "RIFF" alone is not enough, since other formats use the
// same container; bytes 4 to 7 hold a size and are skipped. A file shorter than 12 bytes is not
// WAV.
bool isWav(const char* path)
{
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    char head[12] = {};
    const bool wav = std::fread(head, 1, sizeof head, f) == sizeof head && std::memcmp(head, "RIFF", 4) == 0 &&
                     std::memcmp(head + 8, "WAVE", 4) == 0;
    std::fclose(f);
    return wav;
}

// One file's decoder and converter, released whatever way decoding ends.
struct Decoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwrContext* convert = nullptr;
    int stream = -1;
    int rate = 0;
    int channels = 0;
    // Runs after a partly failed open too: the FFmpeg free functions used here accept a pointer to
    // null, so members that were not reached need no test.
    ~Decoder()
    {
        fa.swr_free(&convert);
        fa.av_frame_free(&frame);
        fa.av_packet_free(&packet);
        fa.avcodec_free_context(&codec);
        if (format != nullptr) fa.avformat_close_input(&format);
    }

    // May stop at any step and return false; what was made by then is left to the destructor. To
    // be called once for a Decoder.
    bool open(const char* path)
    {
        if (fa.avformat_open_input(&format, path, nullptr, nullptr) < 0 ||
            fa.avformat_find_stream_info(format, nullptr) < 0)
            return false;
        const AVCodec* decoder = nullptr;
        stream = fa.av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (stream < 0 || decoder == nullptr) return false;
        codec = fa.avcodec_alloc_context3(decoder);
        frame = fa.av_frame_alloc();
        packet = fa.av_packet_alloc();
        if (codec == nullptr || frame == nullptr || packet == nullptr ||
            fa.avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0 ||
            fa.avcodec_open2(codec, decoder, nullptr) < 0)
            return false;
        rate = codec->sample_rate;
        channels = codec->ch_layout.nb_channels;
        // Checked before the values are used for layouts, buffer sizes and the length limit in
        // append.
        if (rate <= 0 || rate > kMaxRate || channels <= 0 || channels > kMaxChannels) return false;
        // The file's own layout when it names one, else the usual one of its
        // channel count; the output keeps the count, interleaved.
        AVChannelLayout in{}, out{};
        // The default layout belongs to `in`, but the other branch is a plain copy that may share
        // memory with the codec's layout. That is why `in` is released below only in the first
        // case.
        if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) fa.av_channel_layout_default(&in, channels);
        else in = codec->ch_layout;
        fa.av_channel_layout_default(&out, channels);
        // Rate and channel count are the same on both sides, so the converter changes the sample
        // format and interleaves the channels without resampling.
        const int made = fa.swr_alloc_set_opts2(&convert, &out, AV_SAMPLE_FMT_S16, rate, &in, codec->sample_fmt,
                                                rate, 0, nullptr);
        if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) fa.av_channel_layout_uninit(&in);
        fa.av_channel_layout_uninit(&out);
        return made >= 0 && convert != nullptr && fa.swr_init(convert) >= 0;
    }

    // Appends one decoded frame's samples, converted; false past the limit.
    bool append(std::vector<int16_t>& samples)
    {
        // An upper bound in samples per channel. The vector is grown to it, then cut back to what
        // the converter really wrote.
        const int room = fa.swr_get_out_samples(convert, frame->nb_samples);
        if (room <= 0) return true;
        const size_t at = samples.size();
        samples.resize(at + static_cast<size_t>(room) * static_cast<size_t>(channels));
        // Interleaved output needs a single plane, while the input may have one plane a channel.
        uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(samples.data() + at)};
        const int got = fa.swr_convert(convert, outPlanes, room, const_cast<const uint8_t**>(frame->extended_data),
                                       frame->nb_samples);
        // A failed conversion adds nothing and decoding goes on with the next frame.
        samples.resize(at + static_cast<size_t>(got > 0 ? got : 0) * static_cast<size_t>(channels));
        // Counts values, not frames: stereo at 44100 stops at 1800 * 44100 * 2 = 158760000. The
        // test follows the append, so the last frame may go slightly over.
        return samples.size() < static_cast<size_t>(kMaxSeconds) * rate * channels;
    }

    // Takes out every frame the decoder has ready before feeding it another packet. Reaching the
    // length limit counts as success. True can come with no samples at all, so the caller tests
    // for that too.
    bool decode(std::vector<int16_t>& samples)
    {
        bool ended = false;
        for (;;) {
            const int got = fa.avcodec_receive_frame(codec, frame);
            if (got == 0) {
                if (!append(samples)) return true;
                continue;
            }
            if (got == AVERROR_EOF) return true;
            // EAGAIN asks for more input, which cannot come once the end was signalled. After any
            // other error, the samples decoded so far are still used.
            if (got != AVERROR(EAGAIN) || ended) return !samples.empty();
            // Any read failure is taken as the end of the file. The null packet makes the decoder
            // give out the frames it still holds.
            if (fa.av_read_frame(format, packet) < 0) {
                fa.avcodec_send_packet(codec, nullptr);
                ended = true;
                continue;
            }
            // Packets of other streams, such as cover pictures, are passed over but must be
            // released as well.
            if (packet->stream_index == stream) fa.avcodec_send_packet(codec, packet);
            fa.av_packet_unref(packet);
        }
    }
};

bool decodeAndQueue(const char* path)
{
    // Has to come first: until it succeeds the slots in `fa` are null, and even the Decoder's
    // destructor calls through them.
    if (!audioLibrary.load()) return false;
    // Silences FFmpeg's own messages; a failure is reported once through the message log below.
    fa.av_log_set_level(AV_LOG_QUIET);
    Decoder decoder;
    std::vector<int16_t> samples;
    if (!decoder.open(path) || !decoder.decode(samples) || samples.empty()) {
        MSGLOG_AddErrorMsg((std::string("Sound file not read: ") + path).c_str(), __FILE__, __LINE__);
        return false;
    }
    // The whole file is decoded before anything is queued, so a file that cannot be read plays
    // nothing.
    return host::queueSound(samples, decoder.rate, decoder.channels);
}

} // namespace

bool SYS_PlaySoundFile(const char* path)
{
    if (path == nullptr || path[0] == 0) return false;
    // WAV files go this way without FFmpeg, so they do not depend on the optional library.
    if (isWav(path)) return host::playWavFile(path);
    return decodeAndQueue(path);
}
