// Reads a movie file back through libavformat and libavcodec (never through
// our writer): its codec, size, declared rate, frame count, duration, the
// user-data texts and the decoded first and last frames as red, green, blue.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace kestro_test {

// When opened is false the other fields keep their defaults: the file could not be opened, or it
// has no video stream with a decoder.
struct MovieFacts {
    bool opened = false;
    AVCodecID codec = AV_CODEC_ID_NONE;
    int width = 0;
    int height = 0;
    // The average rate the container states, while frames counts the pictures actually decoded.
    double declaredRate = 0;
    long frames = 0;
    // Stays 0 when the stream states no duration.
    double seconds = 0;
    std::map<std::string, std::string> texts;
    std::vector<uint8_t> first; // rows of red, green, blue
    std::vector<uint8_t> last;
};

// Changes the pixel format only, not the size. Rows are packed without padding, so the red of
// pixel (x, y) is at (y * width + x) * 3.
inline std::vector<uint8_t> movieRgb(AVFrame* frame)
{
    SwsContext* convert = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                         frame->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
    // swscale may write a little past the last row.
    std::vector<uint8_t> rgb(static_cast<size_t>(frame->width) * frame->height * 3 + 64);
    uint8_t* out[1] = {rgb.data()};
    const int stride[1] = {frame->width * 3};
    sws_scale(convert, frame->data, frame->linesize, 0, frame->height, out, stride);
    sws_freeContext(convert);
    // Drops the 64 spare bytes, leaving exactly the picture.
    rgb.resize(static_cast<size_t>(frame->width) * frame->height * 3);
    return rgb;
}

inline MovieFacts readMovie(const std::string& path)
{
    MovieFacts facts;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return facts;
    avformat_find_stream_info(format, nullptr);
    const AVCodec* decoder = nullptr;
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) {
        avformat_close_input(&format);
        return facts;
    }
    AVStream* video = format->streams[stream];
    facts.opened = true;
    facts.codec = video->codecpar->codec_id;
    facts.width = video->codecpar->width;
    facts.height = video->codecpar->height;
    facts.declaredRate = av_q2d(video->avg_frame_rate);
    const AVDictionaryEntry* entry = nullptr;
    // An empty key with the suffix flag matches any entry, and passing the previous entry back
    // moves on to the next.
    while ((entry = av_dict_get(format->metadata, "", entry, AV_DICT_IGNORE_SUFFIX)))
        facts.texts[entry->key] = entry->value;
    if (video->duration != AV_NOPTS_VALUE)
        facts.seconds = video->duration * av_q2d(video->time_base);
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codec, video->codecpar);
    avcodec_open2(codec, decoder, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // One packet may yield no frame or several, so frames are taken until the decoder has none
    // ready.
    auto drain = [&] {
        while (avcodec_receive_frame(codec, frame) == 0) {
            std::vector<uint8_t> rgb = movieRgb(frame);
            // Copied here and moved below, so a movie of one frame has it as both first and last.
            if (facts.frames == 0)
                facts.first = rgb;
            facts.last = std::move(rgb);
            ++facts.frames;
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream) {
            avcodec_send_packet(codec, packet);
            drain();
        }
        // The packet is reused, so its data is released after reading, also for packets of other
        // streams.
        av_packet_unref(packet);
    }
    // A null packet tells the decoder that the input has ended; frames it still holds back come
    // out in the last drain and would otherwise be missing from the count.
    avcodec_send_packet(codec, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return facts;
}

} // namespace kestro_test
