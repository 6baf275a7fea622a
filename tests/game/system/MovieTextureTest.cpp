/*
 * Builds short MPEG-1 clips with libav and plays them through movie nodes and their texture cores,
 * then reads pixels back to see which frame is showing. The first fixture runs on real time: its
 * loops update a node and sleep until the clip has had time to play. The second replaces the
 * system clock with one the test moves, so each drawn frame corresponds to one movie frame. Both
 * depend on a frame timer that the playing movies share, and the tests check that it stops with
 * the last of them.
 */
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "Backend/OrvoHeadlessBackend.h"
#include "Engine/OrvoRenderManager.h"
#include "Object/OrvoNode.h"
#include "platform/Clock.h"
#include "platform/Report.h"
#include "support/TempFolder.h"
#include "support/TwoDFixture.h"
#include "system/OrvoMovieTexture.h"

namespace {

struct Yuv {
    uint8_t y, u, v;
};
// These are limited-range YUV values, so they decode to nearly full red and full blue. The pixel
// checks below look for 255 in one channel and 0 in the others.
constexpr Yuv kRed = {81, 90, 240};
constexpr Yuv kBlue = {41, 240, 110};

// An MPEG-1 clip of `frames` frames at 25 frames a second, the first half red, the rest blue.
bool MakeClip(const std::string& path, int width, int height, int frames) {
    av_log_set_level(AV_LOG_ERROR);  // the muxer's advice on buffer sizes is not for a test
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
    AVFormatContext* format = nullptr;
    // Nothing has been allocated when the encoder is missing, and a failed context allocation
    // leaves nothing to free, so this early return needs no cleanup.
    if (codec == nullptr || avformat_alloc_output_context2(&format, nullptr, "mpeg", path.c_str()) < 0)
        return false;
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->width = width;
    context->height = height;
    context->time_base = AVRational{1, 25};
    context->framerate = AVRational{25, 1};
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->gop_size = 5;
    context->bit_rate = 400000;
    // From here on a failure only clears ok. The later steps are skipped through the && chains and
    // the loop condition, while the cleanup at the end still runs.
    bool ok = avcodec_open2(context, codec, nullptr) >= 0 &&
              avcodec_parameters_from_context(stream->codecpar, context) >= 0;
    // This is only a wish. The muxer may choose another time base when the header is written,
    // which is why drain rescales each packet.
    stream->time_base = context->time_base;
    ok = ok && avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
         avformat_write_header(format, nullptr) >= 0;
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    av_frame_get_buffer(frame, 0);
    AVPacket* packet = av_packet_alloc();
    // Writes out whatever the encoder has ready. It may hold frames back, so one sent frame can
    // yield no packet or several; the loop ends when the encoder wants more input or, after the
    // flush, has no more to give.
    auto drain = [&]() {
        while (avcodec_receive_packet(context, packet) == 0) {
            // Packets carry times in 1/25 second. With a stream clock of 90000 ticks a second,
            // frame 1 would move from 1 to 3600.
            av_packet_rescale_ts(packet, context->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(format, packet);
        }
    };
    for (int i = 0; ok && i < frames; ++i) {
        // The encoder may still hold a reference to the buffer of the previous frame. This gives
        // the frame a buffer of its own in that case, so that painting does not alter a picture
        // still to be encoded.
        av_frame_make_writable(frame);
        // With 12 frames, 0 to 5 are red and 6 to 11 are blue. An odd count gives the extra frame
        // to blue.
        const Yuv c = i < frames / 2 ? kRed : kBlue;
        // Rows are filled one at a time because linesize may exceed the width by padding.
        for (int y = 0; y < height; ++y)
            std::memset(frame->data[0] + y * frame->linesize[0], c.y, size_t(width));
        // 4:2:0 stores colour at half the resolution both ways: a 320 by 240 picture has 160 by
        // 120 samples in each colour plane.
        for (int y = 0; y < height / 2; ++y) {
            std::memset(frame->data[1] + y * frame->linesize[1], c.u, size_t(width / 2));
            std::memset(frame->data[2] + y * frame->linesize[2], c.v, size_t(width / 2));
        }
        frame->pts = i;
        ok = avcodec_send_frame(context, frame) >= 0;
        drain();
    }
    // A null frame tells the encoder that no more input follows, and the drain after it collects
    // the frames it held back. Without it the end of the clip would be missing.
    avcodec_send_frame(context, nullptr);
    drain();
    // A trailer may only follow a header that was written.
    if (ok) av_write_trailer(format);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    // The file handle is stored inside the format context, so it has to be closed before the
    // context is freed.
    avio_closep(&format->pb);
    avformat_free_context(format);
    return ok;
}

// The engine on the headless back end (texture and shader managers).
class MovieTexture : public ::testing::Test {
protected:
    void SetUp() override { m_Backend.Register(); }

    // The texture's pixel at (x, y) as B, G, R bytes.
    static uint32_t Pixel(const OrvoTexturePtr& texture, unsigned x, unsigned y) {
        OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
        const uint8_t* bytes = static_cast<const uint8_t*>(
            buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_READ_ONLY));
        // Rows follow each other without padding at four bytes a pixel. In a texture 512 wide,
        // (256, 128) lies at (128 * 512 + 256) * 4 = byte 263168.
        const uint8_t* p = bytes + (size_t(y) * texture->GetWidth() + x) * 4;
        // Blue ends up in the high byte and red in the low one, so pure blue is 0xFF0000 here.
        // Near takes the value apart in the same order.
        const uint32_t bgr = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        buffer->Unlock();
        return bgr;
    }
    // Encoding and colour conversion both lose precision, so a channel may be up to 39 off: for
    // 255 the check accepts 216 and above, for 0 it accepts up to 39.
    static bool Near(uint32_t bgr, int b, int g, int r) {
        auto close = [](int a, int e) { return a > e - 40 && a < e + 40; };
        return close(int(bgr >> 16), b) && close(int((bgr >> 8) & 0xFF), g) && close(int(bgr & 0xFF), r);
    }
    // Updates the node (as the scene does) until it stops playing; the number of updates.
    static int PlayOut(OrvoNode& root, int limit) {
        // The end is seen by the root losing its child, so this works only for a node that deletes
        // itself. The update that empties the root is not counted, and a result equal to limit
        // means that the node outlasted the loop.
        int n = 0;
        for (; n < limit; ++n) {
            root.Update(0.016f, false, true);
            if (root.GetChildNum() == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return n;
    }

    std::string Reported() const {
        std::string text;
        for (const auto& entry : m_Reports.Entries()) text += entry.text + "\n";
        return text;
    }

    // Declared first, so it is capturing before the engine objects are built and still captures
    // while they are destroyed.
    platform::ReportCapture m_Reports;
    orvotest::TempFolder m_Folder;
    OrvoRenderManager m_Manager{nullptr};
    OrvoHeadlessBackend m_Backend;
};

// Follows one movie from loading through its natural end to a second start, with the real clock
// pacing the frames.
TEST_F(MovieTexture, PlaysAClipIntoAPowerOfTwoTextureAndStopsAtItsEnd) {
    const std::string clip = m_Folder / "clip.mpg";
    ASSERT_TRUE(MakeClip(clip, 320, 240, 12));
    OrvoNode root;
    OrvoMovieNode* node = new OrvoMovieNode(clip.c_str(), false, false);
    root.AddChild(node);
    ASSERT_TRUE(node->IsLoaded()) << m_Reports.DebugOutputText();
    EXPECT_TRUE(node->IsPlaying());
    EXPECT_TRUE(OrvoMovieTextureCore::IsTimerRunning());
    OrvoMovieTextureCore* core = node->GetCore();
    EXPECT_EQ(core->GetMovieWidth(), 320u);
    // Each side is rounded up to a power of two by itself: 320 becomes 512 and 240 becomes 256.
    EXPECT_EQ(core->GetSurfaceWidth(), 512u);
    EXPECT_EQ(core->GetSurfaceHeight(), 256u);
    const OrvoTexturePtr texture = core->GetTexture();
    ASSERT_FALSE(texture.IsNull());
    EXPECT_EQ(texture->GetWidth(), 512u);
    EXPECT_EQ(texture->GetPixelFormat(), ORVOPF_X8R8G8B8);

    root.Update(0.016f, false, true);  // the first frame was decoded by Play
    EXPECT_TRUE(Near(Pixel(texture, 256, 128), 0, 0, 255)) << std::hex << Pixel(texture, 256, 128);
    int updates = 0;
    // The clip lasts 12 / 25 = 0.48 seconds, while 300 rounds of at least 10 ms allow three
    // seconds. The limit only keeps a movie that does not end from hanging the test.
    while (node->IsPlaying() && updates < 300) {
        root.Update(0.016f, false, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ++updates;
    }
    EXPECT_FALSE(node->IsPlaying()) << "a movie without loop stops at its end";
    EXPECT_FALSE(OrvoMovieTextureCore::IsTimerRunning());
    EXPECT_TRUE(Near(Pixel(texture, 10, 10), 255, 0, 0)) << "the last (blue) frame stays";
    node->Play(false);
    EXPECT_TRUE(node->IsPlaying()) << "a stopped movie plays again from the start";
    // Removing the node does not delete it, so the test does that itself, after the root has let
    // go of it.
    root.RemoveAllChildren();
    delete node;
}

TEST_F(MovieTexture, TwoMoviesShareTheTimerAndLoopingGoesOn) {
    const std::string clip = m_Folder / "clip.mpg";
    ASSERT_TRUE(MakeClip(clip, 64, 48, 6));
    OrvoMovieNode looping(clip.c_str(), true, false);
    {
        OrvoMovieNode once(clip.c_str(), false, false);
        EXPECT_TRUE(OrvoMovieTextureCore::IsTimerRunning());
        // Stopping one movie must not take the timer from the other, which has been playing since
        // its construction.
        once.GetCore()->Stop();
        EXPECT_TRUE(OrvoMovieTextureCore::IsTimerRunning()) << "the other movie still plays";
    }
    for (int i = 0; i < 60; ++i) {
        looping.Update(0.016f, false, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(looping.IsPlaying()) << "600 ms of a 240 ms clip: it has looped";
    looping.GetCore()->Stop();
    EXPECT_FALSE(OrvoMovieTextureCore::IsTimerRunning());
}

TEST_F(MovieTexture, DamagedOrMissingClipsFailCleanly) {
    const std::string clip = m_Folder / "clip.mpg";
    ASSERT_TRUE(MakeClip(clip, 320, 240, 12));
    const std::string whole = m_Folder.Read("clip.mpg");
    // One repeated byte holds no MPEG start code, so there is no stream to find. The cut clip is
    // the opposite case: its beginning is intact and only the rest is gone.
    m_Folder.Write("garbage.mpg", std::string(4096, '\x5A'));
    m_Folder.Write("cut.mpg", whole.substr(0, whole.size() / 3));
    const std::string missing = m_Folder / "none.mpg";

    for (const std::string& path : {missing, m_Folder / "garbage.mpg"}) {
        m_Reports.Clear();
        OrvoNode root;
        // The second argument asks for looping and the third for deletion at the end. Because the
        // node deletes itself, this loop has no delete of its own.
        OrvoMovieNode* node = new OrvoMovieNode(path.c_str(), true, true);
        root.AddChild(node);
        EXPECT_FALSE(node->IsLoaded()) << path;
        EXPECT_FALSE(node->IsPlaying());
        EXPECT_NE(m_Reports.Boxes().size(), 0u) << path;
        root.Update(0.016f, false, true);
        EXPECT_EQ(root.GetChildNum(), 0u) << "an auto-deleting node goes on its first update";
    }
    {
        m_Reports.Clear();
        OrvoNode root;
        // Without auto-deletion and without a parent this node belongs to the test, hence the
        // delete below.
        OrvoMovieNode* node = new OrvoMovieNode(missing.c_str(), false, false);
        EXPECT_NE(Reported().find("Can't open resource named '" + missing + "'"), std::string::npos)
            << Reported();
        delete node;
    }
    // A clip cut short plays what it holds and ends.
    OrvoNode root;
    // Auto-deletion is on because PlayOut recognises the end by the node leaving the root.
    root.AddChild(new OrvoMovieNode((m_Folder / "cut.mpg").c_str(), false, true));
    EXPECT_LT(PlayOut(root, 300), 300);
    EXPECT_FALSE(OrvoMovieTextureCore::IsTimerRunning());
}

TEST_F(MovieTexture, TheNodeIsARunTimeClassMadeByNameWithoutAMovie) {
    OrvoRuntimeClass* record = OrvoRuntimeClass::Load("OrvoMovieNode");
    ASSERT_NE(record, nullptr);
    // Lookup by name and the class macro must give the very same record, since the pointers are
    // compared and not the contents.
    EXPECT_EQ(record, ORVO_RUNTIME_CLASS(OrvoMovieNode));
    EXPECT_EQ(record->m_pBaseClass, ORVO_RUNTIME_CLASS(Orvo2DRect));
    EXPECT_EQ(record->m_nSchema, 0xFFFFu);
    EXPECT_EQ(record->m_nObjectSize, int32_t(sizeof(OrvoMovieNode)));

    OrvoObject* made = record->CreateObject();
    OrvoMovieNode* empty = OrvoMovieNode::DynamicCast(made);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(made->IsKindOf(ORVO_RUNTIME_CLASS(Orvo2DRect)));
    EXPECT_EQ(empty->GetCore(), nullptr) << "made by name: no movie, no core";
    EXPECT_FALSE(empty->IsLoaded());
    // An update without a core must be harmless, as a node made by name may be in a scene before
    // it has a movie.
    empty->Update(0.016f, false, true);
    EXPECT_FALSE(empty->IsPlaying());
    delete made;

    const std::string clip = m_Folder / "clip.mpg";
    ASSERT_TRUE(MakeClip(clip, 64, 48, 6));
    OrvoMovieNode source(clip.c_str(), true, false);
    ASSERT_TRUE(source.IsLoaded());
    // The copy takes over the size of the rectangle but not the playback. If both held one core,
    // deleting the copy would end the movie of the source, which the last check would notice.
    OrvoObject* copied = record->CreateObject(source);
    OrvoMovieNode* copy = OrvoMovieNode::DynamicCast(copied);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetCore(), nullptr) << "a copy never shares the source's core";
    EXPECT_EQ(copy->GetWidth(), 64.0f);
    EXPECT_EQ(copy->GetHeight(), 48.0f);
    delete copied;
    EXPECT_TRUE(source.IsPlaying()) << "the source plays on";
}

// The opening movie the demo data generates, where the game looks for it, played on the
// headless back end's window as the logo state shows it: stretched over the screen, read back
// frame by frame. The movie's clock is a fake one, so each step is one movie frame.
class DemoMovie : public twodtest::TwoDFixture {
protected:
    static constexpr int kFrames = 75;  // three seconds at 25 frames a second
    // 1000000 microseconds divided by 25 frames.
    static constexpr uint64_t kFrameUs = 40000;

    // The window's pixel as red, green and blue.
    struct Rgb {
        int r, g, b;
    };
    Rgb At(uint32_t x, uint32_t y) const {
        const uint32_t argb = Pixel(x, y);
        return {int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
    }
    static bool Near(Rgb c, int r, int g, int b) {
        auto close = [](int a, int e) { return a > e - 40 && a < e + 40; };
        return close(c.r, r) && close(c.g, g) && close(c.b, b);
    }

    // The clock comes before the object that installs it, so it is destroyed after that object and
    // the installed clock stays valid throughout.
    platform::FakeClock clock{1000000};
    platform::ScopedSystemClock useClock{clock};
};

TEST_F(DemoMovie, TheOpeningMoviePlaysToItsEndAndShowsEveryFrame) {
    const std::string path = std::string(ORVO_DEMO_DATA_DIR) + "/Resource/movie/Opening.mpg";
    OrvoMovieNode* node = new OrvoMovieNode(OrvoString(path.c_str()), false, false);
    ASSERT_TRUE(node->IsLoaded()) << path;
    EXPECT_EQ(node->GetCore()->GetMovieWidth(), 320u);
    EXPECT_EQ(node->GetCore()->GetMovieHeight(), 240u);
    node->SetXY(0, 0, float(kWidth), -float(kHeight));
    *view << node;
    // The texture is made in code: loading it (as the engine does when its shader loads) reads
    // no file and leaves the frames to the movie.
    const OrvoTexturePtr texture = node->GetCore()->GetTexture();
    texture->Load(0xFFFFFFFFu);
    EXPECT_TRUE(texture->IsLoaded());
    EXPECT_FALSE(m_reports.Contains("Cannot")) << m_reports.Text();

    // The background of each second, in order, and the ball crossing the middle.
    const Rgb stages[3] = {{20, 40, 160}, {30, 150, 60}, {230, 140, 20}};
    // stage is the index of the background now expected. It moves forward by at most one a step
    // and only when the corner already shows the next colour, so a skipped or returning background
    // fails the check that follows.
    int stage = 0, steps = 0;
    bool ballSeen = false;
    // Three times the expected number of steps, 225, ends the loop if the movie does not.
    while (node->IsPlaying() && steps < 3 * kFrames) {
        Frame();
        const Rgb corner = At(4, 4);
        if (stage < 2 && Near(corner, stages[stage + 1].r, stages[stage + 1].g, stages[stage + 1].b)) ++stage;
        EXPECT_TRUE(Near(corner, stages[stage].r, stages[stage].g, stages[stage].b))
            << "step " << steps << ": " << corner.r << "," << corner.g << "," << corner.b;
        ballSeen = ballSeen || Near(At(kWidth / 2, kHeight / 2), 240, 240, 240);
        // The clock moves first, so that the next frame is already due when it is requested. The
        // drawing at the top of the loop then shows it.
        clock.Advance(kFrameUs);
        node->GetCore()->RequestFrame();  // as the frame timer does once the frame is due
        ++steps;
    }
    EXPECT_FALSE(node->IsPlaying()) << "the movie ends by itself";
    EXPECT_EQ(stage, 2) << "every second's background was shown";
    EXPECT_TRUE(ballSeen);
    // The exact count shows that no frame was dropped or shown twice over the 75 steps.
    EXPECT_EQ(node->GetCore()->GetFramesShown(), uint32_t(kFrames));
    EXPECT_FALSE(OrvoMovieTextureCore::IsTimerRunning());
    Frame();
    EXPECT_TRUE(Near(At(4, 4), 230, 140, 20)) << "the last frame stays";
    delete node;
}

}  // namespace
