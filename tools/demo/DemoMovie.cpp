// The opening movie, drawn frame by frame in code and encoded through libavcodec's MPEG-1 video
// encoder into an MPEG program stream in memory. The encoder and the muxer run bit-exact on one
// thread and nothing reads a clock, so every build writes the same bytes.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include <cstring>

#include "demo/DemoData.h"

namespace demo {

namespace {

// BT.601 studio range, in integers so that no rounding mode of the machine shows.
uint8_t Luma(MovieColour c) {
    return uint8_t(16 + (66 * c.r + 129 * c.g + 25 * c.b + 128) / 256);
}
uint8_t BlueDifference(MovieColour c) {
    return uint8_t(128 + (-38 * c.r - 74 * c.g + 112 * c.b + 128) / 256);
}
uint8_t RedDifference(MovieColour c) {
    return uint8_t(128 + (112 * c.r - 94 * c.g - 18 * c.b + 128) / 256);
}

// The colour of pixel (x, y) of frame n: the second's background, and the ball rolling from the
// left edge to the right one over the whole movie.
MovieColour FramePixel(int n, int x, int y) {
    const MovieColour ball = {240, 240, 240};
    const int frames = kMovieSeconds * kMovieFramesPerSecond;
    const int cx = -kMovieBallRadius + n * (kMovieWidth + 2 * kMovieBallRadius) / (frames - 1);
    const int cy = kMovieHeight / 2;
    const int dx = x - cx, dy = y - cy;
    if (dx * dx + dy * dy <= kMovieBallRadius * kMovieBallRadius) return ball;
    return kMovieStageColours[n / kMovieFramesPerSecond];
}

void DrawFrame(AVFrame* frame, int n) {
    for (int y = 0; y < kMovieHeight; ++y)
        for (int x = 0; x < kMovieWidth; ++x)
            frame->data[0][y * frame->linesize[0] + x] = Luma(FramePixel(n, x, y));
    // One chroma sample per 2 x 2 pixels: the average of the four.
    for (int y = 0; y < kMovieHeight / 2; ++y)
        for (int x = 0; x < kMovieWidth / 2; ++x) {
            int cb = 0, cr = 0;
            for (int k = 0; k < 4; ++k) {
                const MovieColour c = FramePixel(n, 2 * x + (k & 1), 2 * y + (k >> 1));
                cb += BlueDifference(c);
                cr += RedDifference(c);
            }
            frame->data[1][y * frame->linesize[1] + x] = uint8_t((cb + 2) / 4);
            frame->data[2][y * frame->linesize[2] + x] = uint8_t((cr + 2) / 4);
        }
}

// What the encoder and the muxer hold while the movie is made.
struct Encoder {
    ~Encoder() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format) {
            if (format->pb) {
                uint8_t* bytes = nullptr;
                avio_close_dyn_buf(format->pb, &bytes);
                av_free(bytes);
            }
            avformat_free_context(format);
        }
    }
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    bool Open() {
        const AVCodec* mpeg1 = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
        if (!mpeg1 || avformat_alloc_output_context2(&format, nullptr, "mpeg", nullptr) < 0) return false;
        format->flags |= AVFMT_FLAG_BITEXACT;
        stream = avformat_new_stream(format, nullptr);
        codec = avcodec_alloc_context3(mpeg1);
        if (!stream || !codec) return false;
        codec->width = kMovieWidth;
        codec->height = kMovieHeight;
        codec->time_base = AVRational{1, kMovieFramesPerSecond};
        codec->framerate = AVRational{kMovieFramesPerSecond, 1};
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        codec->gop_size = kMovieFramesPerSecond / 2;
        codec->max_b_frames = 0;
        codec->bit_rate = 300000;
        codec->thread_count = 1;
        codec->flags |= AV_CODEC_FLAG_BITEXACT;
        if (avcodec_open2(codec, mpeg1, nullptr) < 0 ||
            avcodec_parameters_from_context(stream->codecpar, codec) < 0)
            return false;
        stream->time_base = codec->time_base;
        frame = av_frame_alloc();
        packet = av_packet_alloc();
        if (!frame || !packet) return false;
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = kMovieWidth;
        frame->height = kMovieHeight;
        return av_frame_get_buffer(frame, 0) >= 0 && avio_open_dyn_buf(&format->pb) >= 0 &&
               avformat_write_header(format, nullptr) >= 0;
    }

    // Hands what the encoder finished to the muxer.
    bool Drain() {
        int result = 0;
        while ((result = avcodec_receive_packet(codec, packet)) == 0) {
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format, packet) < 0) return false;
        }
        return result == AVERROR(EAGAIN) || result == AVERROR_EOF;
    }

    bool Encode(int n) {
        if (av_frame_make_writable(frame) < 0) return false;
        DrawFrame(frame, n);
        frame->pts = n;
        return avcodec_send_frame(codec, frame) >= 0 && Drain();
    }

    Bytes Finish() {
        if (avcodec_send_frame(codec, nullptr) < 0 || !Drain() || av_write_trailer(format) < 0)
            return Bytes();
        uint8_t* bytes = nullptr;
        const int length = avio_close_dyn_buf(format->pb, &bytes);
        format->pb = nullptr;
        Bytes out(bytes, bytes + (length > 0 ? length : 0));
        av_free(bytes);
        return out;
    }
};

}  // namespace

Bytes OpeningMovie() {
    // The muxer's advice on buffer sizes is not for the build's output.
    av_log_set_level(AV_LOG_ERROR);
    Encoder encoder;
    if (!encoder.Open()) return Bytes();
    for (int n = 0; n < kMovieSeconds * kMovieFramesPerSecond; ++n)
        if (!encoder.Encode(n)) return Bytes();
    return encoder.Finish();
}

}  // namespace demo
