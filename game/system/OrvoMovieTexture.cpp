/*
 * Decodes video files on a timer thread and hands the pictures to the main thread, which copies
 * them into engine textures. Load builds the decoder and the texture, and Play rewinds and enters
 * the core in the set the timer polls. RequestFrame then fills the surface and raises m_bNewFrame,
 * and UpdateTexture copies the surface and clears the flag, so the two sides take turns on one
 * buffer. The movie lock guards the timer and its set, while each core's own lock guards its
 * decoder and flags. Stopping takes the core out of the set before anything it uses is freed.
 */
#include "system/OrvoMovieTexture.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "Common/OrvoAssert.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureManager.h"
#include "Shader/OrvoTextureStage.h"
#include "platform/Clock.h"
#include "platform/Module.h"
#include "platform/Report.h"

namespace {

constexpr char kSource[] = ".\\OrvoMovieTextureCore";
constexpr int kTimerPeriodMs = 25;

// Movie textures are built in code; their contents come from the frame copy. Loading one reads
// nothing (the manager's default would look for a file of the movie's name in a group of its
// own, which no group holds).
class MovieTextureLoader final : public OrvoManualResourceLoader {
public:
    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
        return OrvoResource::STATE_LOADED;
    }
    OrvoResource::STATE loadingImpl(OrvoResource*) override { return OrvoResource::STATE_LOADED; }
    void loadEndImpl(OrvoResource*) override {}
};
MovieTextureLoader g_Loader;

// The frame timer and the set of playing cores, under the movie lock. The lock is taken before
// any core's own lock.
struct MovieTimer {
    std::mutex lock;
    std::condition_variable wake;
    // These are plain pointers without ownership. A core has to leave the set before it is
    // destroyed, which its destructor ensures through Release and Stop.
    std::set<OrvoMovieTextureCore*> playing;
    std::thread thread;
    bool running = false;
    bool stopping = false;
};

MovieTimer& Timer() {
    static MovieTimer timer;
    return timer;
}

// The movie lock is held except while waiting, so every RequestFrame of a round runs under it.
// Whoever takes the lock therefore knows that no round is in progress, and a core erased from the
// set is not touched again. An early wake-up only causes an extra round, since RequestFrame checks
// the time itself.
void PollPlayingMovies() {
    MovieTimer& timer = Timer();
    std::unique_lock<std::mutex> lock(timer.lock);
    while (!timer.stopping) {
        timer.wake.wait_for(lock, std::chrono::milliseconds(kTimerPeriodMs));
        // Checked again after the wait, so that a stop request does not start one more round of
        // decoding.
        if (timer.stopping) break;
        for (OrvoMovieTextureCore* core : timer.playing) core->RequestFrame();
    }
}

// Called with the movie lock held; the thread is joined by the caller once the lock is left.
std::thread SetMovieTimer(bool on) {
    MovieTimer& timer = Timer();
    if (on && !timer.running) {
        if (timer.thread.joinable()) timer.thread.join();  // a timer stopped earlier
        timer.stopping = false;
        timer.running = true;
        timer.thread = std::thread(PollPlayingMovies);
    } else if (!on && timer.running) {
        timer.running = false;
        timer.stopping = true;
        timer.wake.notify_all();
        // The handle moves out so that the caller can join without the lock. The thread needs that
        // lock to return from its wait, so joining here would deadlock.
        return std::move(timer.thread);
    }
    return std::thread();
}

// The decoders' own complaints (damaged data they conceal, muxer advice) go to the debug output
// as warnings; their chatter below that is dropped.
void ForwardLibraryLog(void*, int level, const char* format, va_list args) {
    // The library's levels fall as severity rises, so larger numbers than the warning level are
    // the informational ones.
    if (level > AV_LOG_WARNING) return;
    const std::optional<std::string> text = platform::FormatBounded(1024, format, args);
    if (text)
        platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Debug, "movie: %s",
                          text->c_str());
}

// The movie codecs are opened when the first movie loads, not with the program: they and the
// libraries they bring (encoders, network protocols and their own dependencies, over a hundred
// in all) would otherwise be mapped and linked at every start, for the few screens that play a
// movie. The game is built against their headers; the build names each library's file.
#define ORVO_MOVIE_CODEC_FUNCTIONS(X)         \
    X(AVFORMAT, avformat_open_input)          \
    X(AVFORMAT, avformat_find_stream_info)    \
    X(AVFORMAT, av_find_best_stream)          \
    X(AVFORMAT, avformat_close_input)         \
    X(AVFORMAT, av_read_frame)                \
    X(AVFORMAT, av_seek_frame)                \
    X(AVCODEC, avcodec_alloc_context3)        \
    X(AVCODEC, avcodec_parameters_to_context) \
    X(AVCODEC, avcodec_open2)                 \
    X(AVCODEC, avcodec_free_context)          \
    X(AVCODEC, avcodec_flush_buffers)         \
    X(AVCODEC, avcodec_send_packet)           \
    X(AVCODEC, avcodec_receive_frame)         \
    X(AVCODEC, av_packet_alloc)               \
    X(AVCODEC, av_packet_free)                \
    X(AVCODEC, av_packet_unref)               \
    X(AVUTIL, av_dict_set)                    \
    X(AVUTIL, av_dict_free)                   \
    X(AVUTIL, av_frame_alloc)                 \
    X(AVUTIL, av_frame_free)                  \
    X(AVUTIL, av_rescale_q)                   \
    X(AVUTIL, av_log_set_callback)            \
    X(SWSCALE, sws_getContext)                \
    X(SWSCALE, sws_scale)                     \
    X(SWSCALE, sws_freeContext)

struct MovieCodecs {
// Taking each pointer's type from the library's own header lets the compiler check every call made
// through the table. The library argument is unused here and matters only in the lookup.
#define ORVO_MOVIE_CODEC_POINTER(library, name) decltype(&::name) name = nullptr;
    ORVO_MOVIE_CODEC_FUNCTIONS(ORVO_MOVIE_CODEC_POINTER)
#undef ORVO_MOVIE_CODEC_POINTER
};

// The codecs' functions once every library has loaded and holds each of them; null (the reason
// reported once) when one does not.
const MovieCodecs* LoadMovieCodecs() {
    // The attempt is made once per run: a failed load is remembered, and later calls return null
    // without trying again. Threads that arrive during the first attempt wait for it to finish.
    static std::once_flag once;
    static MovieCodecs codecs;
    static bool loaded = false;
    std::call_once(once, [] {
        // The order must match the enum below, whose values index both this array and the module
        // handles.
        static const char* const kFiles[] = {ORVO_LIBAVUTIL_FILE, ORVO_LIBAVCODEC_FILE, ORVO_LIBAVFORMAT_FILE,
                                             ORVO_LIBSWSCALE_FILE};
        enum { AVUTIL, AVCODEC, AVFORMAT, SWSCALE };
        platform::ModuleHandle modules[4] = {};
        for (int i = 0; i < 4; ++i) {
            std::string why;
            modules[i] = platform::LoadModule(kFiles[i], &why);
            if (modules[i] == nullptr) {
                platform::Reportf(platform::ReportLevel::Error, platform::ReportChannel::Debug,
                                  "movie: the codec library %s cannot be loaded (%s): no movie plays",
                                  kFiles[i], why.c_str());
                return;
            }
        }
        // The lookup goes on after a missing function, so one run reports all that are absent.
        bool complete = true;
#define ORVO_MOVIE_CODEC_FIND(library, name)                                                                \
    codecs.name = reinterpret_cast<decltype(&::name)>(platform::FindModuleExport(modules[library], #name)); \
    if (codecs.name == nullptr) {                                                                           \
        platform::Reportf(platform::ReportLevel::Error, platform::ReportChannel::Debug,                     \
                          "movie: %s lacks %s: no movie plays", kFiles[library], #name);                    \
        complete = false;                                                                                   \
    }
        ORVO_MOVIE_CODEC_FUNCTIONS(ORVO_MOVIE_CODEC_FIND)
#undef ORVO_MOVIE_CODEC_FIND
        if (!complete) return;
        // The decoders' log goes to the debug output from the first movie on.
        codecs.av_log_set_callback(ForwardLibraryLog);
        // Set last, so each early return above leaves the result null.
        loaded = true;
    });
    return loaded ? &codecs : nullptr;
}

// The loaded codecs; only called where a decoder exists, which a load makes only once they
// have loaded.
const MovieCodecs& Codecs() {
    return *LoadMovieCodecs();
}

// For example 1280 gives 2048, 720 gives 1024, and 1024 stays; 0 and 1 both give 1. The value must
// not exceed 2^31, since the shift would then reach 0 and the loop would not end; Load's limit of
// 8192 keeps well below that.
uint32_t PowerOfTwo(uint32_t value) {
    uint32_t size = 1;
    while (size < value) size <<= 1;
    return size;
}

int64_t NowMicroseconds() {
    return int64_t(platform::NowMicroseconds());
}

}  // namespace

struct OrvoMovieTextureCore::Decoder {
    // Each of these functions accepts a pointer that is still null, so a decoder that Load
    // abandoned halfway is released by the same code as a complete one.
    ~Decoder() {
        Codecs().sws_freeContext(scale);
        Codecs().av_frame_free(&frame);
        Codecs().av_packet_free(&packet);
        Codecs().avcodec_free_context(&codec);
        Codecs().avformat_close_input(&format);
    }

    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scale = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int stream = -1;
    // The unit of the stream's timestamps in seconds; times kept in this struct are already
    // converted to microseconds.
    AVRational timeBase = {1, 1};
    // The file has no more packets and the codec was told so; only frames it still holds can
    // follow.
    bool draining = false;
    bool pending = false;  // a decoded frame waits for its time
    int64_t pendingTime = 0;
    // Base for the time of a frame that carries no timestamp of its own.
    int64_t lastTime = -1;
};

OrvoMovieTextureCore::OrvoMovieTextureCore() = default;

// Release also waits for a poll round in progress, so the timer thread no longer uses this object
// when its members go.
OrvoMovieTextureCore::~OrvoMovieTextureCore() {
    Release();
}

// Takes the movie lock, so it can wait for a whole poll round and must not be called with a core's
// lock held.
bool OrvoMovieTextureCore::IsTimerRunning() {
    MovieTimer& timer = Timer();
    std::lock_guard<std::mutex> lock(timer.lock);
    return timer.running;
}

// Dropping the decoder is what makes a failed core count as not loaded: Play, RequestFrame and
// UpdateTexture all do nothing without one. It takes no lock itself, because Load mostly calls it
// with the core's lock held and the mutex is not recursive.
bool OrvoMovieTextureCore::Fail(unsigned line, const char* message) {
    OrvoAssert::Report("false", message, kSource, "OrvoMovieTextureCore::Load", line);
    m_pDecoder.reset();
    return false;
}

bool OrvoMovieTextureCore::Load(const OrvoString& path) {
    if (LoadMovieCodecs() == nullptr) return Fail(__LINE__, "Fail to Init MediaStream!\n");
    std::unique_lock<std::mutex> guard(m_Lock);
    auto decoder = std::make_unique<Decoder>();
    // A clip is a file of the installation: a playlist or concatenation format inside it may
    // name further files, but never a network address.
    AVDictionary* options = nullptr;
    Codecs().av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int opened = Codecs().avformat_open_input(&decoder->format, path.c_str(), nullptr, &options);
    // The open call leaves entries it did not use in the dictionary, so it is freed whether or not
    // the file opened.
    Codecs().av_dict_free(&options);
    if (opened < 0) {
        const OrvoString message = OrvoString("Can't open resource named '") + path + "'";
        return Fail(__LINE__, message.c_str());
    }
    // From here the member owns the decoder, and Fail releases everything built so far. Before
    // this point the local pointer does that on return.
    m_pDecoder = std::move(decoder);
    Decoder& d = *m_pDecoder;
    if (Codecs().avformat_find_stream_info(d.format, nullptr) < 0)
        return Fail(__LINE__, "Fail to Init MediaStream!\n");
    const AVCodec* codec = nullptr;
    d.stream = Codecs().av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (d.stream < 0) return Fail(__LINE__, "Fail to Add Video MediaStream!\n");
    if (codec == nullptr) return Fail(__LINE__, "Fail to Get Video Media Stream Interface!\n");
    const AVStream* stream = d.format->streams[d.stream];
    d.timeBase = stream->time_base;
    d.codec = Codecs().avcodec_alloc_context3(codec);
    // The stream's parameters have to be in the context before it is opened, because the codec
    // reads its size and setup data from there.
    if (d.codec == nullptr || Codecs().avcodec_parameters_to_context(d.codec, stream->codecpar) < 0 ||
        Codecs().avcodec_open2(d.codec, codec, nullptr) < 0)
        return Fail(__LINE__, "Fail to Get Video Media Stream Interface!\n");
    d.frame = Codecs().av_frame_alloc();
    d.packet = Codecs().av_packet_alloc();
    if (d.frame == nullptr || d.packet == nullptr) return Fail(__LINE__, "Fail To Create Stream Sample!\n");
    // The limit also bounds memory: the largest new surface is 8192 x 8192 x 4 bytes, or 256 MiB.
    if (d.codec->width <= 0 || d.codec->height <= 0 || d.codec->width > 8192 || d.codec->height > 8192)
        return Fail(__LINE__, "Invalid Movie size");
    m_nWidth = uint32_t(d.codec->width);
    m_nHeight = uint32_t(d.codec->height);
    if (d.format->duration > 0) {
        m_nDuration = d.format->duration;  // AV_TIME_BASE is microseconds
    } else if (stream->duration > 0) {
        // The stream counts in its own time base: 900000 units of 1/90000 s become 10000000
        // microseconds.
        m_nDuration = Codecs().av_rescale_q(stream->duration, d.timeBase, AVRational{1, 1000000});
    }

    OrvoTextureManager* textures = OrvoTextureManager::GetSingletonPtr();
    if (textures == nullptr) return Fail(__LINE__, "Fail To Create Target Surface!\n");
    // A core that already has a texture keeps it, and the new movie is stretched to that texture's
    // size. Only a new texture gets its size and format set below.
    const bool fresh = m_Texture.IsNull();
    if (fresh) {
        m_Texture = OrvoTexturePtr(textures->Create(path, "MovieTexture", &g_Loader, nullptr));
        if (m_Texture.IsNull()) return Fail(__LINE__, "Fail To Create Target Surface!\n");
        m_nSurfaceWidth = PowerOfTwo(m_nWidth);
        m_nSurfaceHeight = PowerOfTwo(m_nHeight);
    } else {
        m_nSurfaceWidth = m_Texture->GetWidth();
        m_nSurfaceHeight = m_Texture->GetHeight();
    }
    // The scaler does both the colour conversion and the stretching: a 1280 x 720 movie fills a
    // 2048 x 1024 surface completely. BGR0 stores blue, green, red and an unused byte, which is
    // how X8R8G8B8 lies in little-endian memory.
    d.scale = Codecs().sws_getContext(d.codec->width, d.codec->height, d.codec->pix_fmt, int(m_nSurfaceWidth),
                                      int(m_nSurfaceHeight), AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr,
                                      nullptr);
    if (d.scale == nullptr) return Fail(__LINE__, "Fail To Set MediaStream Format!\n");
    m_Surface.assign(size_t(m_nSurfaceWidth) * m_nSurfaceHeight * 4, 0);
    if (fresh) {
        m_Texture->SetWidth(m_nSurfaceWidth);
        m_Texture->SetHeight(m_nSurfaceHeight);
        m_Texture->SetNumMipmaps(0);
        m_Texture->SetPixelFormat(ORVOPF_X8R8G8B8);
        m_Texture->CreateInternalResources();
    }
    return true;
}

bool OrvoMovieTextureCore::IsLoaded() const {
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_pDecoder != nullptr;
}

// Like the other locked getters this can wait while a frame is being decoded, because RequestFrame
// holds the core's lock throughout.
bool OrvoMovieTextureCore::IsPlaying() const {
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_bPlaying;
}

uint32_t OrvoMovieTextureCore::GetFramesShown() const {
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_nFramesShown;
}

// Plain clock time since the last Rewind; frames are due by it, however many have been shown.
int64_t OrvoMovieTextureCore::PlaybackMicroseconds() const {
    return NowMicroseconds() - m_nStartedAt;
}

// Back to the first frame (the core's lock held).
void OrvoMovieTextureCore::Rewind() {
    Decoder& d = *m_pDecoder;
    // The backward flag selects a key frame at or before time 0, from which decoding can start
    // without earlier pictures.
    Codecs().av_seek_frame(d.format, d.stream, 0, AVSEEK_FLAG_BACKWARD);
    // Flushing drops frames from before the seek and also ends the codec's draining state. Without
    // it a movie that had reached its end would accept no more packets.
    Codecs().avcodec_flush_buffers(d.codec);
    d.draining = false;
    d.pending = false;
    d.lastTime = -1;
    m_bEnded = false;
    m_bFreshFrame = false;
    // Zero means that no frame has been put on the surface since the rewind, which lets
    // RequestFrame show the first one without waiting.
    m_nStreamTime = 0;
    m_nStartedAt = NowMicroseconds();
}

void OrvoMovieTextureCore::Play(bool loop) {
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (m_pDecoder == nullptr) return;
        m_bLoop = loop;
        // A call during playback changes only the loop flag and does not restart the movie.
        if (m_bPlaying) return;
        m_bPlaying = true;
        Rewind();
        m_bNewFrame = false;
        m_nFramesShown = 0;
    }
    RequestFrame();  // the first frame at once, as the timer would
    MovieTimer& timer = Timer();
    std::thread stale;
    {
        std::lock_guard<std::mutex> lock(timer.lock);
        // The block above has released the core's lock by now; taking the movie lock inside it
        // would reverse the order the timer thread uses and could deadlock.
        timer.playing.insert(this);
        stale = SetMovieTimer(true);
    }
    if (stale.joinable()) stale.join();
}

// Decodes the next frame of the video stream into the decoder's frame (the core's lock held);
// false at the end of the stream.
bool OrvoMovieTextureCore::DecodeNextFrame() {
    Decoder& d = *m_pDecoder;
    for (;;) {
        // Receiving comes before sending because one packet can yield no frame or several. A new
        // packet is read only when the codec asks for input.
        const int received = Codecs().avcodec_receive_frame(d.codec, d.frame);
        if (received == 0) {
            int64_t pts = d.frame->best_effort_timestamp;
            // With a time base of 1/90000 a timestamp of 180000 becomes 2000000 microseconds. A
            // frame without a timestamp advances from the last time by 40000, the step of 25
            // frames per second.
            int64_t time = pts != AV_NOPTS_VALUE
                               ? Codecs().av_rescale_q(pts, d.timeBase, AVRational{1, 1000000})
                               : d.lastTime + 40000;
            // Some containers do not start at zero: with a start time of 1400000, a frame at
            // 1440000 is due 40000 microseconds into playback. Frames from before the start are
            // raised to 0 below.
            if (d.format->start_time != AV_NOPTS_VALUE && d.format->start_time > 0)
                time -= d.format->start_time;
            d.pendingTime = std::max<int64_t>(time, 0);
            d.lastTime = d.pendingTime;
            d.pending = true;
            return true;
        }
        if (received == AVERROR_EOF) return false;
        // Any other decoding error ends the movie in the same way as the end of the stream.
        if (received != AVERROR(EAGAIN)) return false;
        // Nothing is left to feed a draining codec, so without this check the loop could go round
        // forever.
        if (d.draining) return false;
        const int read = Codecs().av_read_frame(d.format, d.packet);
        if (read < 0) {
            d.draining = true;
            // A null packet starts the draining, so the frames the codec held back for reordering
            // still come out. Any read error leads here, not just the end of the file.
            Codecs().avcodec_send_packet(d.codec, nullptr);
            continue;
        }
        if (d.packet->stream_index == d.stream)
            Codecs().avcodec_send_packet(d.codec, d.packet);  // damaged packets are skipped
        // Each packet read holds its own data reference, including those of streams that are not
        // decoded, such as sound, and has to give it back.
        Codecs().av_packet_unref(d.packet);
    }
}

void OrvoMovieTextureCore::RequestFrame() {
    std::lock_guard<std::mutex> guard(m_Lock);
    // An unread m_bNewFrame blocks further decoding, so the surface is not overwritten before
    // UpdateTexture has copied it. A slow main thread thus delays frames but loses none.
    if (m_bNewFrame || m_pDecoder == nullptr || !m_bPlaying || m_bEnded) return;
    Decoder& d = *m_pDecoder;
    // A frame that was decoded too early is still pending and is used before another one is
    // decoded. Each request shows at most one frame, and late frames are not skipped.
    if (!d.pending && !DecodeNextFrame()) {
        m_bEnded = true;
        // Raised without m_bFreshFrame, so UpdateTexture handles the end but does not count
        // another frame.
        m_bNewFrame = true;  // the main thread sees the end
        return;
    }
    // A frame due at 40000 stays pending when the poll comes at 25000 and is shown by the one at
    // 50000.
    if (d.pendingTime > PlaybackMicroseconds() && m_nStreamTime != 0) return;  // not due yet
    uint8_t* planes[4] = {m_Surface.data(), nullptr, nullptr, nullptr};
    int pitches[4] = {int(m_nSurfaceWidth * 4), 0, 0, 0};
    Codecs().sws_scale(d.scale, d.frame->data, d.frame->linesize, 0, d.codec->height, planes, pitches);
    // At least 1, because a first frame at time 0 would otherwise look as if nothing had been
    // shown yet.
    m_nStreamTime = std::max<int64_t>(d.pendingTime, 1);
    d.pending = false;
    m_bNewFrame = true;
    m_bFreshFrame = true;
}

bool OrvoMovieTextureCore::UpdateTexture() {
    std::unique_lock<std::mutex> guard(m_Lock);
    if (m_pDecoder == nullptr || !m_bPlaying) return false;
    // Still playing, only without a new picture; false would make an auto-deleting node remove
    // itself.
    if (!m_bNewFrame) return true;
    if (!m_Texture.IsNull()) {
        OrvoSharedPtr<OrvoPixelBuffer> buffer = m_Texture->GetBuffer(0, 0);
        if (!buffer.IsNull()) {
            const size_t size = buffer->GetSizeInBytes();
            if (void* memory = buffer->Lock(0, unsigned(size), OrvoBuffer::LOCK_DISCARD)) {
                std::memcpy(memory, m_Surface.data(), std::min(size, m_Surface.size()));
            }
            buffer->Unlock();
            m_Texture->UpdateContents();
        }
    }
    if (m_bFreshFrame) ++m_nFramesShown;
    m_bFreshFrame = false;
    if (m_bEnded) {
        if (!m_bLoop) {
            // The core's lock is open for a while inside this call, so nothing checked earlier may
            // be relied on afterwards.
            StopLocked(guard);
            return false;
        }
        // A loop also restarts the clock, so the second pass is timed like the first. The texture
        // keeps the last picture until the first frame is decoded again.
        Rewind();
    }
    m_bNewFrame = false;
    return true;
}

void OrvoMovieTextureCore::Stop() {
    std::unique_lock<std::mutex> guard(m_Lock);
    StopLocked(guard);
}

// The core's lock is left while the movie lock is taken, so the order is always movie lock
// first.
void OrvoMovieTextureCore::StopLocked(std::unique_lock<std::mutex>& guard) {
    m_bNewFrame = false;
    if (m_pDecoder == nullptr || !m_bPlaying) return;
    // Cleared before the lock is left, so a request arriving in between returns at once and a
    // second Stop has nothing to do.
    m_bPlaying = false;
    guard.unlock();
    MovieTimer& timer = Timer();
    std::thread stopped;
    {
        std::lock_guard<std::mutex> lock(timer.lock);
        // Having the movie lock means that the timer thread is not inside this core, and after the
        // erase it will not enter it again.
        timer.playing.erase(this);
        if (timer.playing.empty()) stopped = SetMovieTimer(false);
    }
    // Joined with neither lock held, as the thread may need both to finish its round. For the same
    // reason a stop must not come from the timer thread, which would wait for itself.
    if (stopped.joinable()) stopped.join();
    guard.lock();
    m_bNewFrame = false;
}

void OrvoMovieTextureCore::Release() {
    // Must come before the decoder is dropped: without a decoder StopLocked returns early and
    // would leave this core in the timer's set.
    Stop();
    std::lock_guard<std::mutex> guard(m_Lock);
    m_pDecoder.reset();
    m_Surface.clear();
    if (m_bOwnsTexture && !m_Texture.IsNull()) {
        // The manager may already be gone when the program shuts down; then only the core's own
        // reference is dropped.
        if (OrvoTextureManager* textures = OrvoTextureManager::GetSingletonPtr())
            textures->Remove(textures->Get(m_Texture->GetHandle()));
    }
    m_Texture = OrvoTexturePtr();
}

// ---- the node

OrvoObject* OrvoMovieNode::CreateObject() {
    return new OrvoMovieNode();
}

OrvoObject* OrvoMovieNode::CreateObject(const OrvoObject& source) {
    const OrvoMovieNode& movie = static_cast<const OrvoMovieNode&>(source);
    OrvoMovieNode* copy = new OrvoMovieNode();
    if (copy == nullptr) return nullptr;
    copy->Rename(movie.GetName());
    copy->SetWidth(movie.GetWidth());
    copy->SetHeight(movie.GetHeight());
    return copy;
}

// The casts choose between the two CreateObject overloads, whose bare name would be ambiguous as
// an argument.
ORVO_IMPLEMENT_RUNTIMECLASS(OrvoMovieNode, Orvo2DRect,
                            static_cast<OrvoObject* (*)()>(&OrvoMovieNode::CreateObject),
                            static_cast<OrvoObject* (*)(const OrvoObject&)>(&OrvoMovieNode::CreateObject))

namespace {
const ORVO_AFX_CLASSINIT g_MovieNodeClass(ORVO_RUNTIME_CLASS(OrvoMovieNode), ORVO_RUNTIME_CLASS(Orvo2DRect));
}  // namespace

OrvoMovieNode::OrvoMovieNode() = default;

OrvoMovieNode::OrvoMovieNode(const OrvoString& path, bool loop, bool autoDelete)
    : m_bAutoDelete(autoDelete), m_pCore(std::make_unique<OrvoMovieTextureCore>()) {
    // The core stays but has no decoder, so UpdateTexture reports false; a node made to delete
    // itself then goes at its first Update.
    if (!m_pCore->Load(path)) return;
    if (OrvoShaderManager* shaders = OrvoShaderManager::GetSingletonPtr()) {
        m_Shader = OrvoShaderPtr(shaders->Create(path, "MovieNode", nullptr, nullptr));
        if (!m_Shader.IsNull()) {
            OrvoPass* pass = m_Shader->CreateTechnique()->CreatePass();
            pass->SetLightEnabled(false);
            pass->CreateTextureStage()->SetTexture(m_pCore->GetTexture(), OrvoTexture::TYPE_2D, -1);
            SetShader(m_Shader);
        }
    }
    // This already puts the first frame on the surface, but the texture receives it only with the
    // first Update.
    m_pCore->Play(loop);
    SetWidth(float(m_pCore->GetMovieWidth()));
    SetHeight(float(m_pCore->GetMovieHeight()));
    // The whole texture is drawn at the movie's own size, which undoes the stretching to powers of
    // two.
    SetUV(0.0f, 0.0f, 1.0f, 1.0f);
}

OrvoMovieNode::~OrvoMovieNode() {
    // Reset by hand so that playback ends and the texture is removed before the shader. Left to
    // the members, m_Shader would go first, as it is declared last.
    m_pCore.reset();
    if (!m_Shader.IsNull()) {
        if (OrvoShaderManager* shaders = OrvoShaderManager::GetSingletonPtr())
            shaders->Remove(shaders->Get(m_Shader->GetHandle()));
    }
}

int OrvoMovieNode::Update(float time, bool originOnly, bool descend) {
    const bool playing = m_pCore != nullptr && m_pCore->UpdateTexture();
    if (playing || !m_bAutoDelete) return Orvo2DRect::Update(time, originOnly, descend);
    // The node must have been created with new, and neither this function nor its caller may touch
    // it after this line. Without auto-delete a finished movie goes on as a rectangle showing its
    // last frame.
    delete this;
    return 0;
}

void OrvoMovieNode::Play(bool loop) {
    // After a movie has ended this starts it again from the beginning; without a core or a loaded
    // file it does nothing.
    if (m_pCore) m_pCore->Play(loop);
}

bool OrvoMovieNode::IsPlaying() const {
    return m_pCore != nullptr && m_pCore->IsPlaying();
}

bool OrvoMovieNode::IsLoaded() const {
    return m_pCore != nullptr && m_pCore->IsLoaded();
}
