// The OpenGL window's copies: CopyToTexture holds the frame the card drew, rows top to bottom,
// as the game's readers of a copy (the screenshot's PNG writer, the widget sheet) take it
// through the texture's pixel buffer, and the same picture the headless back end's copy of the
// scene holds.

#include <SDL2/SDL.h>

#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Buffer/OrvoPixelBuffer.h"
#include "Engine/OrvoRenderManager.h"
#include "Object/OrvoScene.h"
#include "platform/Report.h"
#include "render/GL/GLScene.h"

namespace gl_test {
namespace {

using render_scenes::Context;
using render_scenes::Scene;

// A copy's pixels as the game reads them: face 0, level 0 locked for reading, blue, green,
// red and alpha byte by byte, rows top to bottom. Empty when the copy cannot be read so.
OrvoRaster::Framebuffer Pixels(const OrvoTexturePtr& copy) {
    OrvoRaster::Framebuffer out;
    if (copy.IsNull()) return out;
    EXPECT_EQ(copy->GetPixelFormat(), ORVOPF_A8R8G8B8);
    OrvoSharedPtr<OrvoPixelBuffer> buffer = copy->GetBuffer(0, 0);
    if (buffer.IsNull()) return out;
    const size_t count = size_t(copy->GetWidth()) * copy->GetHeight();
    const auto* bytes =
        static_cast<const uint8_t*>(buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_READ_ONLY));
    if (bytes && buffer->GetSizeInBytes() >= count * 4) {
        out.width = copy->GetWidth();
        out.height = copy->GetHeight();
        out.color.resize(count);
        for (size_t i = 0; i < count; ++i, bytes += 4)
            out.color[i] = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                           uint32_t(bytes[3]) << 24;
    }
    buffer->Unlock();
    return out;
}

uint32_t At(const OrvoRaster::Framebuffer& image, unsigned int x, unsigned int y) {
    return x < image.width && y < image.height ? image.color[size_t(y) * image.width + x] : 0u;
}

struct Probe {
    unsigned int x, y;
    uint32_t argb;
};

void ExpectProbes(const OrvoRaster::Framebuffer& image, const std::vector<Probe>& probes, const char* what) {
    for (const Probe& p : probes)
        EXPECT_EQ(At(image, p.x, p.y), p.argb) << what << " at (" << p.x << ", " << p.y << ")";
}

// Exactly representable, and unlike the black the stage clears to and the blue the window's
// memory framebuffer was made with: a copy of either shows.
const OrvoColor kBackground(32 / 255.0f, 64 / 255.0f, 128 / 255.0f, 1);
constexpr uint32_t kBackgroundArgb = 0xFF204080u;
constexpr uint32_t kOrange = 0xFFFF8000u, kGreen = 0xFF00FF00u;

using GLRenderWindow = GLScene;

TEST_F(GLRenderWindow, CopyToTextureHoldsTheFrameTheCardDrewTopRowFirst) {
    window->SetBackgroundColor(kBackground);
    window->Render();
    Context c(rs);
    c.Draw(c.Quad(-1, 0, 0, 1, 0.5f, kOrange));  // the top-left quarter
    const OrvoTexturePtr first = window->CopyToTexture();
    ASSERT_FALSE(first.IsNull());
    EXPECT_EQ(first->GetWidth(), render_scenes::kSize);
    EXPECT_EQ(first->GetHeight(), render_scenes::kSize);
    const OrvoRaster::Framebuffer before = Pixels(first);
    ASSERT_EQ(before.color.size(), size_t(render_scenes::kSize) * render_scenes::kSize);
    ExpectProbes(
        before,
        {{8, 8, kOrange}, {40, 8, kBackgroundArgb}, {8, 40, kBackgroundArgb}, {40, 40, kBackgroundArgb}},
        "first copy");
    // A later copy has what was drawn since; the first is a picture of its own and keeps its frame.
    c.Draw(c.Quad(0, -1, 1, 0, 0.5f, kGreen));  // the bottom-right quarter
    const OrvoRaster::Framebuffer after = Pixels(window->CopyToTexture());
    ExpectProbes(after, {{8, 8, kOrange}, {40, 8, kBackgroundArgb}, {40, 40, kGreen}}, "second copy");
    EXPECT_EQ(Pixels(first).color, before.color);
    EXPECT_EQ(after.color, window->ReadBack().color);
}

// A native window with an SDL window behind it, as the kernel's game window has.
class SDLBackedWindow : public OrvoNativeWindow {
public:
    SDLBackedWindow(SDL_Window* window, unsigned int width, unsigned int height)
        : m_pWindow(window), m_nWidth(width), m_nHeight(height) {}
    bool GetScreenRect(OrvoRect<int>& rect) const override {
        rect = OrvoRect<int>(0, 0, int(m_nWidth), int(m_nHeight));
        return true;
    }
    bool GetClientSize(unsigned int& width, unsigned int& height) const override {
        width = m_nWidth;
        height = m_nHeight;
        return true;
    }
    unsigned int GetStyle() const override { return 0; }
    void SetStyle(unsigned int) override {}
    void ApplyFrameChange() override {}
    void SetUserData(void* data) override { m_pData = data; }
    void* GetUserData() const override { return m_pData; }
    void Destroy() override {}
    SDL_Window* GetSDLWindow() const override { return m_pWindow; }

private:
    SDL_Window* m_pWindow;
    unsigned int m_nWidth, m_nHeight;
    void* m_pData = nullptr;
};

// The game's order: the frame drawn and shown in the game window, then the screenshot's copy.
TEST_F(GLRenderWindow, ACopyAfterTheFrameWasShownInTheHostWindowHoldsThatFrame) {
    SDL_Window* sdl = SDL_CreateWindow("host", 0, 0, 48, 32, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    SDLBackedWindow host(sdl, 48, 32);
    auto* hosted =
        static_cast<OrvoGLRenderWindow*>(rs->CreateRenderWindow("hosted", 0, 0, false, &host, nullptr));
    ASSERT_NE(hosted, nullptr);
    // The game window is the primary window, which draws go to outside a window's render.
    window->SetPrimary(false);
    hosted->SetPrimary(true);
    hosted->SetBackgroundColor(kBackground);
    hosted->Render();
    Context c(rs);
    c.Draw(c.Quad(-1, 0, 1, 1, 0.5f, kOrange));  // the top half
    hosted->Present();
    EXPECT_EQ(hosted->GetPresentCount(), 2u);
    const OrvoTexturePtr copy = hosted->CopyToTexture();
    ASSERT_FALSE(copy.IsNull());
    EXPECT_EQ(copy->GetWidth(), 48u);
    EXPECT_EQ(copy->GetHeight(), 32u);
    const OrvoRaster::Framebuffer image = Pixels(copy);
    ExpectProbes(image,
                 {{2, 2, kOrange}, {45, 14, kOrange}, {2, 17, kBackgroundArgb}, {45, 30, kBackgroundArgb}},
                 "copy");
    // Saved pictures are made from the same frame.
    EXPECT_EQ(image.color, hosted->ReadBack().color);
    hosted->SetPrimary(false);
    window->SetPrimary(true);
    rs->DestroyRenderWindow("hosted");
    SDL_DestroyWindow(sdl);
}

// A window that presents every frame keeps the context: moving it to another drawable and back
// made a software driver build a new shared-memory image twice a frame.
TEST_F(GLRenderWindow, FramesPresentedIntoOneWindowLeaveTheContextOnIt) {
    SDL_Window* sdl = SDL_CreateWindow("host", 0, 0, 48, 32, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    SDLBackedWindow host(sdl, 48, 32);
    auto* hosted =
        static_cast<OrvoGLRenderWindow*>(rs->CreateRenderWindow("hosted", 0, 0, false, &host, nullptr));
    ASSERT_NE(hosted, nullptr);
    hosted->SetBackgroundColor(kBackground);
    hosted->Render();
    OrvoGLDevice& device = rs->GetDevice();
    const uint64_t switches = device.GetCurrentSwitches();
    for (int frame = 0; frame < 5; ++frame) hosted->Render();
    EXPECT_EQ(hosted->GetPresentCount(), 6u);
    EXPECT_EQ(device.GetCurrentSwitches(), switches);
    EXPECT_EQ(SDL_GL_GetCurrentWindow(), sdl);
    EXPECT_EQ(hosted->ReadPixel(40, 20), kBackgroundArgb);
    // Destroying the render window takes the context off the window it leaves to its host.
    rs->DestroyRenderWindow("hosted");
    EXPECT_NE(SDL_GL_GetCurrentWindow(), sdl);
    EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
    SDL_DestroyWindow(sdl);
}

// The kernel destroys the game window when the game quits, while the engine still frees what it
// held: SDL leaves no context current then, and the back end's next work makes it current again.
TEST_F(GLRenderWindow, TheBackEndWorksOnAfterTheHostDestroysTheWindowTheContextWasOn) {
    SDL_Window* sdl = SDL_CreateWindow("host", 0, 0, 48, 32, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    SDLBackedWindow host(sdl, 48, 32);
    auto* hosted =
        static_cast<OrvoGLRenderWindow*>(rs->CreateRenderWindow("hosted", 0, 0, false, &host, nullptr));
    ASSERT_NE(hosted, nullptr);
    {
        Context c(rs);
        render_scenes::Mesh& quad = c.Quad(-1, 0, 0, 1, 0.5f, kOrange);  // the top-left quarter
        window->SetBackgroundColor(kBackground);
        window->Render();
        hosted->Render();
        ASSERT_EQ(SDL_GL_GetCurrentWindow(), sdl);
        SDL_DestroyWindow(sdl);
        ASSERT_EQ(SDL_GL_GetCurrentContext(), nullptr);
        c.Draw(quad);
        EXPECT_EQ(window->ReadPixel(8, 8), kOrange);
        EXPECT_EQ(window->ReadPixel(40, 40), kBackgroundArgb);
        // The quad's buffers are freed while no context is current.
        SDL_GL_MakeCurrent(window->GetSDLWindow(), nullptr);
    }
    EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
    rs->DestroyRenderWindow("hosted");
}

// --- The same scene's copy through both back ends ------------------------------------------

// The copy of the window the scene was drawn in, on whichever back end is open.
OrvoRaster::Framebuffer CopyOfScene(const Scene& scene, OrvoHeadlessRenderSystem* rs) {
    auto* w = static_cast<OrvoHeadlessRenderWindow*>(
        rs->CreateRenderWindow("test", render_scenes::kSize, render_scenes::kSize, true, nullptr, nullptr));
    render_scenes::RunScene(scene, rs, w);
    return Pixels(w->CopyToTexture());
}

// The managers are one per process: one back end at a time.
OrvoRaster::Framebuffer HeadlessCopy(const Scene& scene) {
    OrvoMemoryWindowSystem windows;
    OrvoWindowSystem::SetCurrent(&windows);
    OrvoRaster::Framebuffer image;
    {
        OrvoHeadlessBackend backend;
        image = CopyOfScene(scene, backend.GetRenderSystem());
    }
    OrvoWindowSystem::SetCurrent(nullptr);
    return image;
}

OrvoRaster::Framebuffer CardCopy(const Scene& scene, bool& software) {
    OrvoMemoryWindowSystem windows;
    OrvoWindowSystem::SetCurrent(&windows);
    OrvoRaster::Framebuffer image;
    std::string why;
    OrvoGLBackend* backend = OrvoGLBackend::Create(OrvoGLSettings(), why);
    EXPECT_NE(backend, nullptr) << why;
    if (backend) {
        image = CopyOfScene(scene, backend->GetRenderSystem());
        software = backend->GetRenderSystem()->IsSoftware();
        delete backend;
    }
    OrvoWindowSystem::SetCurrent(nullptr);
    return image;
}

// What a scene of the tests draws: a textured, blended backdrop, a triangle across it and a small
// quad over both, straight through the render system as the window's scene renders.
class DrawnScene : public OrvoRenderable {
public:
    explicit DrawnScene(OrvoGLRenderSystem* rs) : m_Context(rs), m_pSystem(rs) {
        m_pTexture = m_Context.Texture(ORVOPF_A8R8G8B8, 16, 16, render_scenes::Pattern(16, 16), true);
    }
    float shift = 0.0f;

protected:
    bool isVisible() const override { return true; }
    void Render() override {
        m_Context.Stage(0, m_pTexture, ORVOTEXOPX_MODULATE, ORVOTEXARG_TEXTURE, ORVOTEXARG_DIFFUSE,
                        ORVOTEXOPX_MODULATE, ORVOTEXARG_TEXTURE, ORVOTEXARG_DIFFUSE, ORVOFTTYPE_LINEAR);
        m_pSystem->DisableTextureStagesFrom(1);
        m_pSystem->SetBlending(ORVOBLEND_SRC_ALPHA, ORVOBLEND_ONE_MINUS_SRC_ALPHA, ORVOBLENDOP_ADD);
        m_pSystem->SetDepthTestEnabled(false);
        m_pSystem->SetDepthWriteEnabled(false);
        m_pSystem->RenderPrimitive(&m_Context.Quad(-1, -1, 1, 1, 0.5f, 0xC0FFFFFFu).primitive);
        m_pSystem->RenderPrimitive(&m_Context.Quad(-0.9f, -0.7f, 0.8f, 0.9f, 0.4f, 0x80FF8040u).primitive);
        m_pSystem->DisableTextureStagesFrom(0);
        m_pSystem->RenderPrimitive(
            &m_Context.Quad(-0.3f + shift, -0.2f, -0.05f + shift, 0.1f, 0.3f, 0xE000FF00u).primitive);
    }

private:
    render_scenes::Context m_Context;
    OrvoGLRenderSystem* m_pSystem;
    OrvoTexture* m_pTexture = nullptr;
};

// A frame is drawn on the card only where it differs from the last one (nothing at all when it
// does not): its picture is the one the frame drawn whole into a new window has, bit for bit;
// a draw into the window outside its frames has the next one drawn whole.
TEST_F(GLRenderWindow, AFrameDrawnWhereItChangedHoldsThePictureOfTheWholeFrame) {
    platform::ReportCapture capture;  // no Resources.xml here
    OrvoRenderManager manager(rs);    // scenes draw with the current render system
    OrvoScene scene;
    DrawnScene* drawn = new DrawnScene(rs);
    scene << drawn;
    window->SetScene(&scene);
    auto* fresh = static_cast<OrvoGLRenderWindow*>(
        rs->CreateRenderWindow("fresh", render_scenes::kSize, render_scenes::kSize, true, nullptr, nullptr));
    fresh->SetBackgroundColor(OrvoColor(0, 0, 0, 1));
    window->SetPrimary(true);  // draws outside a window's frame go to it
    const OrvoRaster::DrawQueue::FrameCounts& counts = window->GetDrawQueue().GetFrameCounts();
    rs->RenderWindow("test");
    rs->RenderWindow("test");
    EXPECT_EQ(counts.same, 1u) << "the same frame again is not drawn";
    const OrvoRaster::Framebuffer same = window->ReadBack();
    drawn->shift = 0.25f;
    rs->RenderWindow("test");
    EXPECT_EQ(counts.partial, 1u);
    const OrvoRaster::Framebuffer partial = window->ReadBack();
    fresh->SetScene(&scene);
    rs->RenderWindow("fresh");
    fresh->SetScene(nullptr);
    EXPECT_TRUE(partial.color == fresh->ReadBack().color);
    EXPECT_FALSE(partial.color == same.color) << "the quad moved";
    // A draw outside the window's frames.
    rs->RenderPrimitive(&render_scenes::Context(rs).Quad(-1, -1, 0, 0, 0.1f, 0xFFFF0000u).primitive);
    const uint64_t whole = counts.whole;
    rs->RenderWindow("test");
    EXPECT_EQ(counts.whole, whole + 1);
    EXPECT_TRUE(window->ReadBack().color == partial.color);
    window->SetScene(nullptr);
    rs->DestroyRenderWindow("fresh");
}

// A translucent backdrop, opaque windows over its middle and two small quads in opposite corners,
// whose colours change: the two corners are pieces apart.
class CornersScene : public OrvoRenderable {
public:
    explicit CornersScene(OrvoGLRenderSystem* rs) : m_Context(rs), m_pSystem(rs) {
        m_pTexture = m_Context.Texture(ORVOPF_A8R8G8B8, 16, 16, render_scenes::Pattern(16, 16), true);
    }
    uint32_t corner = 0xE000FF00u;

protected:
    bool isVisible() const override { return true; }
    void Render() override {
        m_Context.Stage(0, m_pTexture, ORVOTEXOPX_MODULATE, ORVOTEXARG_TEXTURE, ORVOTEXARG_DIFFUSE,
                        ORVOTEXOPX_MODULATE, ORVOTEXARG_TEXTURE, ORVOTEXARG_DIFFUSE, ORVOFTTYPE_LINEAR);
        m_pSystem->DisableTextureStagesFrom(1);
        m_pSystem->SetBlending(ORVOBLEND_SRC_ALPHA, ORVOBLEND_ONE_MINUS_SRC_ALPHA, ORVOBLENDOP_ADD);
        m_pSystem->SetDepthTestEnabled(false);
        m_pSystem->SetDepthWriteEnabled(false);
        m_pSystem->RenderPrimitive(&m_Context.Quad(-1, -1, 1, 1, 0.5f, 0xC0FFFFFFu).primitive);
        m_pSystem->DisableTextureStagesFrom(0);
        for (int i = 0; i < 4; ++i) {
            const float x = -0.6f + 0.3f * float(i);
            m_pSystem->RenderPrimitive(
                &m_Context.Quad(x, -0.6f, x + 0.25f, 0.6f, 0.4f, 0xFF3060A0u).primitive);
        }
        m_pSystem->RenderPrimitive(&m_Context.Quad(-0.95f, -0.95f, -0.8f, -0.8f, 0.3f, corner).primitive);
        m_pSystem->RenderPrimitive(&m_Context.Quad(0.8f, 0.8f, 0.95f, 0.95f, 0.3f, corner).primitive);
    }

private:
    render_scenes::Context m_Context;
    OrvoGLRenderSystem* m_pSystem;
    OrvoTexture* m_pTexture = nullptr;
};

// Changes in pieces apart are drawn each on its own: a draw is made once in each piece it
// touches and not at all where it touches none (the windows between the corners), and the
// picture is the whole frame's, bit for bit.
TEST_F(GLRenderWindow, ChangesApartAreDrawnPieceByPieceOnlyByTheDrawsThatTouchThem) {
    platform::ReportCapture capture;  // no Resources.xml here
    OrvoRenderManager manager(rs);
    OrvoScene scene;
    CornersScene* drawn = new CornersScene(rs);
    scene << drawn;
    // Large enough that the corners are not worth drawing as one box.
    constexpr unsigned int kSide = 256;
    auto* pieces = static_cast<OrvoGLRenderWindow*>(
        rs->CreateRenderWindow("pieces", kSide, kSide, true, nullptr, nullptr));
    auto* fresh = static_cast<OrvoGLRenderWindow*>(
        rs->CreateRenderWindow("fresh", kSide, kSide, true, nullptr, nullptr));
    for (OrvoGLRenderWindow* w : {pieces, fresh}) w->SetBackgroundColor(OrvoColor(0, 0, 0, 1));
    pieces->SetScene(&scene);
    const OrvoRaster::DrawQueue::FrameCounts& counts = pieces->GetDrawQueue().GetFrameCounts();
    rs->RenderWindow("pieces");
    rs->RenderWindow("pieces");
    drawn->corner = 0xE0FF00FFu;
    const uint64_t drawsBefore = rs->GetGLStats().draws;
    rs->RenderWindow("pieces");
    ASSERT_EQ(counts.partial, 1u) << counts.whole << " whole, " << counts.same << " same";
    // The backdrop in both corners, each corner's quad in its own; no window between.
    EXPECT_EQ(rs->GetGLStats().draws - drawsBefore, 4u);
    const OrvoRaster::Framebuffer partial = pieces->ReadBack();
    fresh->SetScene(&scene);
    rs->RenderWindow("fresh");
    fresh->SetScene(nullptr);
    EXPECT_TRUE(partial.color == fresh->ReadBack().color);
    // The frame after it is the same, and is not drawn.
    rs->RenderWindow("pieces");
    EXPECT_EQ(counts.same, 2u);
    EXPECT_TRUE(pieces->ReadBack().color == partial.color);
    pieces->SetScene(nullptr);
    rs->DestroyRenderWindow("fresh");
    rs->DestroyRenderWindow("pieces");
}

// A quad moving under still translucent windows, as a sky moves under a screen's windows.
class UnderWindowsScene : public OrvoRenderable {
public:
    explicit UnderWindowsScene(OrvoGLRenderSystem* rs) : m_Context(rs), m_pSystem(rs) {
        m_pTexture = m_Context.Texture(ORVOPF_A8R8G8B8, 16, 16, render_scenes::Pattern(16, 16), true);
    }
    float x = -0.9f;
    uint32_t window = 0xA0FFFFFFu;
    // How the moving quad is culled: a frame put on from the layers ends with that draw's states.
    ORVOCULL cull = ORVOCULL_NONE;

protected:
    bool isVisible() const override { return true; }
    void Render() override {
        m_pSystem->DisableTextureStagesFrom(0);
        m_pSystem->SetBlending(ORVOBLEND_ONE, ORVOBLEND_ZERO, ORVOBLENDOP_ADD);
        m_pSystem->SetDepthTestEnabled(true);
        m_pSystem->SetDepthWriteEnabled(true);
        m_pSystem->SetCullingMode(cull);
        m_pSystem->RenderPrimitive(&m_Context.Quad(x, -0.5f, x + 0.3f, 0.5f, 0.5f, 0xFFFF8020u).primitive);
        m_pSystem->SetCullingMode(ORVOCULL_COUNTERCLOCKWISE);
        m_Context.Stage(0, m_pTexture, ORVOTEXOPX_MODULATE, ORVOTEXARG_TEXTURE, ORVOTEXARG_DIFFUSE,
                        ORVOTEXOPX_MODULATE, ORVOTEXARG_TEXTURE, ORVOTEXARG_DIFFUSE, ORVOFTTYPE_LINEAR);
        m_pSystem->DisableTextureStagesFrom(1);
        m_pSystem->SetBlending(ORVOBLEND_SRC_ALPHA, ORVOBLEND_ONE_MINUS_SRC_ALPHA, ORVOBLENDOP_ADD);
        for (int i = 0; i < 4; ++i) {
            const float e = 0.1f * float(i);
            m_pSystem->RenderPrimitive(
                &m_Context
                     .Quad(-0.95f + e, -0.9f + e, 0.9f - e, 0.95f - e, 0.1f, i == 2 ? window : 0x90FFC080u)
                     .primitive);
        }
    }

private:
    render_scenes::Context m_Context;
    OrvoGLRenderSystem* m_pSystem;
    OrvoTexture* m_pTexture = nullptr;
};

// Still windows over a quad that moves are drawn once into the layers and put on from them in
// the pieces that change: the card draws only the moving quad and the layers, and the picture
// is within two steps of the whole frame's. A window that changes has the layers drawn again.
// The frames put on from layers end with the moving quad's draw, culled or not: the put-on and the
// draws after it do not take the states the last draw left.
TEST_F(GLRenderWindow, StillWindowsOverAMovingQuadArePutOnFromLayers) {
    platform::ReportCapture capture;  // no Resources.xml here
    OrvoRenderManager manager(rs);
    for (const ORVOCULL cull : {ORVOCULL_NONE, ORVOCULL_COUNTERCLOCKWISE}) {
        SCOPED_TRACE(testing::Message() << "culling " << int(cull));
        OrvoScene scene;
        UnderWindowsScene* drawn = new UnderWindowsScene(rs);
        drawn->cull = cull;
        scene << drawn;
        constexpr unsigned int kSide = 128;
        auto* kept = static_cast<OrvoGLRenderWindow*>(
            rs->CreateRenderWindow("kept", kSide, kSide, true, nullptr, nullptr));
        auto* fresh = static_cast<OrvoGLRenderWindow*>(
            rs->CreateRenderWindow("fresh", kSide, kSide, true, nullptr, nullptr));
        for (OrvoGLRenderWindow* w : {kept, fresh}) w->SetBackgroundColor(OrvoColor(0, 0, 0, 1));
        kept->SetScene(&scene);
        const OrvoRaster::DrawQueue::FrameCounts& counts = kept->GetDrawQueue().GetFrameCounts();
        uint64_t lastDraws = 0;
        for (int i = 0; i < 9; ++i) {
            drawn->x = -0.9f + 0.1f * float(i);
            if (i == 5) drawn->window = 0xA040FF40u;
            const uint64_t before = rs->GetGLStats().draws;
            rs->RenderWindow("kept");
            lastDraws = rs->GetGLStats().draws - before;
            const OrvoRaster::Framebuffer picture = kept->ReadBack();
            // The frame drawn whole: the fresh window keeps no frame of its own to build on.
            fresh->ForgetFrames();
            fresh->SetScene(&scene);
            rs->RenderWindow("fresh");
            fresh->SetScene(nullptr);
            const OrvoRaster::Framebuffer& whole = fresh->ReadBack();
            ASSERT_EQ(picture.color.size(), whole.color.size());
            // The colour channels; the alpha byte is not part of a window's picture.
            int most = 0;
            for (size_t p = 0; p < whole.color.size(); ++p)
                for (int shift = 0; shift < 24; shift += 8)
                    most = std::max(most, std::abs(int((picture.color[p] >> shift) & 0xFFu) -
                                                   int((whole.color[p] >> shift) & 0xFFu)));
            EXPECT_LE(most, 2) << "frame " << i;
        }
        EXPECT_FALSE(rs->IsSoftware()) << rs->GetFallbackReason();
        // Frame 2 draws the layers, 2 to 4 put them on; after the change at 5, 7 draws them again
        // and 7 and 8 put them on.
        EXPECT_EQ(counts.overlaid, 5u);
        EXPECT_EQ(counts.layered, 2u);
        // The last frame: the moving quad in its pieces, none of the four windows.
        EXPECT_GE(lastDraws, 1u);
        EXPECT_LT(lastDraws, 4u);
        kept->SetScene(nullptr);
        rs->DestroyRenderWindow("fresh");
        rs->DestroyRenderWindow("kept");
    }
}

// An unchanged frame is neither drawn nor presented: the SDL window shows it already. A changed
// frame is presented, and so is an unchanged one once as many as the window leaves were left.
TEST_F(GLRenderWindow, AnUnchangedFrameIsLeftToWhatTheWindowShows) {
    platform::ReportCapture capture;  // no Resources.xml here
    OrvoRenderManager manager(rs);
    OrvoScene scene;
    DrawnScene* drawn = new DrawnScene(rs);
    scene << drawn;
    window->SetScene(&scene);
    window->SetPrimary(true);
    const OrvoRaster::DrawQueue::FrameCounts& counts = window->GetDrawQueue().GetFrameCounts();
    rs->RenderWindow("test");
    const unsigned int shown = window->GetPresentCount();
    EXPECT_GE(shown, 1u) << "the first frame is presented";
    rs->RenderWindow("test");
    EXPECT_EQ(counts.same, 1u);
    EXPECT_EQ(window->GetPresentCount(), shown) << "the same frame is left to the window";
    drawn->shift = 0.25f;
    rs->RenderWindow("test");
    EXPECT_EQ(counts.partial, 1u);
    EXPECT_EQ(window->GetPresentCount(), shown + 1) << "a changed frame is presented";
    const unsigned int left = OrvoGLRenderWindow::kMaxFramesLeftShown;
    for (unsigned int i = 0; i < left; ++i) rs->RenderWindow("test");
    EXPECT_EQ(window->GetPresentCount(), shown + 1);
    rs->RenderWindow("test");
    EXPECT_EQ(counts.same, 1u + left + 1);
    EXPECT_EQ(window->GetPresentCount(), shown + 2) << "an unchanged frame is presented now and then";
    window->SetScene(nullptr);
}

// The pictures of a few frames of the drawn scene, its green quad moving between some of them,
// and how many times the window presented.
std::vector<OrvoRaster::Framebuffer> DrawFrames(OrvoGLRenderSystem* rs, OrvoGLRenderWindow* window,
                                                unsigned int& presents) {
    OrvoRenderManager manager(rs);
    OrvoScene scene;
    DrawnScene* drawn = new DrawnScene(rs);
    scene << drawn;
    window->SetScene(&scene);
    window->SetPrimary(true);
    const unsigned int before = window->GetPresentCount();
    std::vector<OrvoRaster::Framebuffer> frames;
    for (const float shift : {0.0f, 0.0f, 0.25f, 0.25f, 0.5f}) {
        drawn->shift = shift;
        rs->RenderWindow("test");
        frames.push_back(window->ReadBack());
    }
    presents = window->GetPresentCount() - before;
    window->SetScene(nullptr);
    return frames;
}

// A software driver surveys by default where the survey pays (OrvoGLSurveyCost), every frame
// when told to. Where the frames are not surveyed (a graphics card, or the setting off), every
// frame is drawn whole and presented, and holds the picture the surveyed frames hold.
TEST_F(GLRenderWindow, WithoutTheSurveyEveryFrameIsDrawnWholeWithTheSamePicture) {
    platform::ReportCapture capture;  // no Resources.xml here
    ASSERT_TRUE(rs->SurveysFrames());
    EXPECT_FALSE(rs->SurveysByCost()) << "on: every frame";
    unsigned int surveyedPresents = 0;
    const std::vector<OrvoRaster::Framebuffer> surveyed = DrawFrames(rs, window, surveyedPresents);
    EXPECT_EQ(window->GetDrawQueue().GetFrameCounts().same, 2u);
    EXPECT_LT(surveyedPresents, 5u) << "an unchanged frame is left to the window";
    Close();
    Open(OrvoGLSettings());
    EXPECT_TRUE(rs->SurveysFrames() && rs->SurveysByCost()) << "a software driver surveys by default";
    Close();
    OrvoGLSettings off;
    off.survey = OrvoGLSettings::Survey::Off;
    Open(off);
    ASSERT_FALSE(rs->SurveysFrames());
    unsigned int presents = 0;
    const std::vector<OrvoRaster::Framebuffer> whole = DrawFrames(rs, window, presents);
    EXPECT_EQ(presents, 5u);
    EXPECT_EQ(window->GetDrawQueue().GetFrameCounts().same, 0u);
    EXPECT_EQ(window->GetDrawQueue().GetFrameCounts().partial, 0u);
    ASSERT_EQ(whole.size(), surveyed.size());
    for (size_t i = 0; i < whole.size(); ++i)
        EXPECT_TRUE(whole[i].color == surveyed[i].color) << "frame " << i;
}

TEST(GLDevice, DriversThatDrawOnTheProcessorAreKnownByTheirRendererName) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer (swrast)", true},
        {"AMD Radeon RX 7900 XTX (radeonsi, navi31, LLVM 15.0.6, DRM 3.54)", false},
        {"NVIDIA GeForce RTX 3080/PCIe/SSE2", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"virgl (Intel(R) UHD Graphics)", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrvoGLDevice::IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

const Scene* FindScene(const std::string& name) {
    for (const Scene& s : render_scenes::Scenes())
        if (name == s.name) return &s;
    return nullptr;
}

TEST(GLRenderWindowCopies, MatchTheHeadlessBackEndsCopyOfTheSameScene) {
    // Textured, blended, depth-tested, scissored and perspective scenes; none of them sparse.
    for (const char* name : {"Modulate", "BlendAlpha", "DepthFunctionsWritesAndBias", "ScissorAndColourMask",
                             "PerspectiveTexturedAndTwoD"}) {
        const Scene* scene = FindScene(name);
        ASSERT_NE(scene, nullptr) << name;
        const OrvoRaster::Framebuffer headless = HeadlessCopy(*scene);
        bool software = true;
        const OrvoRaster::Framebuffer card = CardCopy(*scene, software);
        EXPECT_FALSE(software) << name << " fell back to the rasteriser";
        ASSERT_EQ(headless.color.size(), size_t(render_scenes::kSize) * render_scenes::kSize) << name;
        size_t compared = 0;
        EXPECT_EQ(render_scenes::CompareSolid(headless, card, kCompareTolerance, kCompareEdge, &compared), "")
            << name;
        // A picture of nothing but edges would agree by default.
        EXPECT_GE(compared, headless.color.size() / 4) << name;
    }
}

}  // namespace
}  // namespace gl_test
