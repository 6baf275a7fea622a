// The device renderer on the host's OpenGL context (Mesa's software OpenGL on the offscreen SDL
// driver): z order, batches, immediate drawing, the layer that keeps the drawn quads between
// frames, device resets, and the same quads drawn as the engine renderer draws them on the
// headless back end.

#include <epoxy/gl.h>

#include <cstdlib>

#include "GL/OrvoGLDevice.h"
#include "OrvoGUIException.h"
#include "OrvoGUIOpenGLRenderer.h"
#include "OrvoGUISystem.h"
#include "engine/gui/GuiEngineSupport.h"

using namespace guitest;

namespace {

constexpr int kW = 256, kH = 128;

// The host's context: a device with a framebuffer of kW x kH bound as the drawing target.
class DeviceStage {
public:
    bool Open(std::string& why) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!m_Device.Open(OrvoGLSettings(), why) || !m_Device.MakeCurrent()) return false;
        glGenFramebuffers(1, &m_nFramebuffer);
        glGenRenderbuffers(1, &m_nColour);
        glBindRenderbuffer(GL_RENDERBUFFER, m_nColour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
        glBindFramebuffer(GL_FRAMEBUFFER, m_nFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_nColour);
        glViewport(0, 0, kW, kH);
        Clear();
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    ~DeviceStage() {
        if (m_nFramebuffer != 0) glDeleteFramebuffers(1, &m_nFramebuffer);
        if (m_nColour != 0) glDeleteRenderbuffers(1, &m_nColour);
        m_Device.Close();
    }
    void Clear(float r = 0.0f, float g = 0.0f, float b = 0.0f) {
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The picture's colours (alpha left out), row by row from the top.
    std::vector<std::uint32_t> Picture() const {
        std::vector<std::uint32_t> rgba(std::size_t(kW) * kH), picture(rgba.size());
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                picture[std::size_t(y) * kW + x] = rgba[std::size_t(kH - 1 - y) * kW + x] & 0xFFFFFFu;
        return picture;
    }
    GLuint Framebuffer() const { return m_nFramebuffer; }
    // ARGB of the pixel at (x, y), y counted from the top.
    std::uint32_t Pixel(int x, int y) const {
        std::uint8_t rgba[4];
        glReadPixels(x, kH - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return std::uint32_t(rgba[3]) << 24 | std::uint32_t(rgba[0]) << 16 | std::uint32_t(rgba[1]) << 8 |
               rgba[2];
    }

private:
    OrvoGLDevice m_Device;
    GLuint m_nFramebuffer = 0, m_nColour = 0;
};

// The quads both renderers draw: overlapping tinted, blended and gradient rectangles over
// textures with a pattern, at several z.
void Scene(CRenderer& r, CTexture* checker, CTexture* solid) {
    const CColorRect white(CColor(0xFFFFFFFFu));
    r.AddQuad(CRect(10, 10, 74, 74), 0.9f, checker, CRect(0, 0, 1, 1), white, 0);
    r.AddQuad(CRect(40, 40, 120, 100), 0.5f, solid, CRect(0, 0, 1, 1), CColorRect(CColor(0x8000FF00u)), 0);
    r.AddQuad(CRect(130, 10, 250, 60), 0.7f, solid, CRect(0, 0, 1, 1),
              CColorRect(CColor(0xFFFF0000u), CColor(0xFF0000FFu), CColor(0xFFFF0000u), CColor(0xFF0000FFu)),
              1);
    r.AddQuad(CRect(150, 70, 200, 120), 0.2f, checker, CRect(0.25f, 0.25f, 0.75f, 0.75f),
              CColorRect(CColor(0xFFFFFF00u)), 0);
}

std::vector<std::uint32_t> CheckerPixels() {
    std::vector<std::uint32_t> p(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) p[y * 16 + x] = ((x / 4 + y / 4) % 2) != 0 ? 0xFFFFFFFFu : 0xFF202020u;
    return p;
}

bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

class DeviceRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!stage.Open(why)) GTEST_SKIP() << "no OpenGL 3.3 context: " << why;
        renderer = new COpenGLRenderer();
    }
    void TearDown() override {
        if (renderer != nullptr) {
            renderer->DestroyAllTextures();
            delete renderer;
        }
    }
    CTexture* Solid(std::uint32_t argb) {
        CTexture* t = renderer->CreateTexture();
        std::vector<std::uint32_t> p(8 * 8, argb);
        t->LoadFromMemory(p.data(), 8, 8, false);
        return t;
    }
    DeviceStage stage;
    COpenGLRenderer* renderer = nullptr;
};

}  // namespace

TEST_F(DeviceRendererTest, QuadsDrawInZOrderInBatchesOfOneTexture) {
    EXPECT_EQ(renderer->GetDisplaySize(), CSize(float(kW), float(kH)));
    CTexture* red = Solid(0xFFFF0000u);
    CTexture* blue = Solid(0xFF0000FFu);
    const CColorRect white(CColor(0xFFFFFFFFu));
    // The blue quad has the larger z: it is drawn first, and the red one, added first, covers it.
    renderer->AddQuad(CRect(0, 0, 20, 20), 0.5f, red, CRect(0, 0, 1, 1), white, 0);
    renderer->AddQuad(CRect(10, 0, 30, 20), 0.9f, blue, CRect(0, 0, 1, 1), white, 0);
    renderer->DrawQuads();
    EXPECT_EQ(stage.Pixel(15, 10), 0xFFFF0000u);
    EXPECT_EQ(stage.Pixel(25, 10), 0xFF0000FFu);
    EXPECT_EQ(renderer->GetBatchCount(), 2u);

    // 700 quads of one texture: one call, however many vertices.
    renderer->ClearQuads();
    for (int i = 0; i < 700; ++i)
        renderer->AddQuad(CRect(0, 0, 1, 1), 0.5f, red, CRect(0, 0, 1, 1), white, 0);
    renderer->DrawQuads();
    EXPECT_EQ(renderer->GetBatchCount(), 1u);

    // Without queueing a quad is drawn at once and nothing is queued.
    renderer->ClearQuads();
    stage.Clear();
    renderer->EnableQueueing(false);
    renderer->AddQuad(CRect(50, 50, 60, 60), 0.5f, blue, CRect(0, 0, 1, 1), white, 0);
    EXPECT_EQ(renderer->GetQueuedQuadCount(), 0u);
    EXPECT_EQ(stage.Pixel(55, 55), 0xFF0000FFu);
}

TEST_F(DeviceRendererTest, TexturesSurviveADeviceReset) {
    CTexture* green = Solid(0xFF00FF00u);
    renderer->PreDeviceReset();
    EXPECT_EQ(static_cast<COpenGLTexture*>(green)->GetGLTexture(), 0u);
    renderer->PostDeviceReset();
    EXPECT_NE(static_cast<COpenGLTexture*>(green)->GetGLTexture(), 0u);
    renderer->AddQuad(CRect(0, 0, 10, 10), 0.5f, green, CRect(0, 0, 1, 1), CColorRect(CColor(0xFFFFFFFFu)),
                      0);
    renderer->DrawQuads();
    EXPECT_EQ(stage.Pixel(5, 5), 0xFF00FF00u);

    // Written in place through the buffer, the pixels reach the device when closed.
    std::int32_t pitch = 0;
    auto* pixels = static_cast<std::uint32_t*>(green->OpenBuffer(&pitch));
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pitch, 32);
    EXPECT_EQ(green->OpenBuffer(nullptr), nullptr);
    for (int i = 0; i < 64; ++i) pixels[i] = 0xFFFF00FFu;
    green->CloseBuffer();
    renderer->DrawQuads();
    EXPECT_EQ(stage.Pixel(5, 5), 0xFFFF00FFu);
    EXPECT_THROW(renderer->CreateTextureFromFile(S("/nonexistent/picture.png"), S("")), CException);
}

// The translucent quads of a screen, added back to front at one z so that drawing them one by one
// as they come (queueing off, straight onto the host's picture) is the picture the layer must give.
struct SLayerCase {
    const char* what;
    CRect dest;
    std::uint32_t colour;
    bool checker;
};
const SLayerCase kLayerCases[] = {
    {"an opaque panel", CRect(8, 8, 120, 120), 0xFFFFFFFFu, true},
    {"a translucent tint over the panel", CRect(20, 20, 100, 60), 0x80339966u, false},
    {"a faint text-like quad over tint and panel", CRect(30, 30, 90, 50), 0x30FF2010u, true},
    {"a translucent quad over the host's picture", CRect(140, 10, 200, 60), 0xA0FFC000u, false},
    {"a nearly clear quad over the host's picture", CRect(140, 70, 200, 120), 0x05FFFFFFu, false},
    {"a second translucent quad over the first", CRect(170, 40, 250, 100), 0x6020A0FFu, true},
};

TEST_F(DeviceRendererTest, TheLayerGivesThePictureOfTheQuadsDrawnOneByOne) {
    const std::vector<std::uint32_t> checker = CheckerPixels();
    CTexture* pattern = renderer->CreateTexture();
    pattern->LoadFromMemory(checker.data(), 16, 16, false);
    CTexture* white = Solid(0xFFFFFFFFu);
    const auto draw = [&] {
        for (const SLayerCase& c : kLayerCases)
            renderer->AddQuad(c.dest, 0.5f, c.checker ? pattern : white, CRect(0, 0, 1, 1),
                              CColorRect(CColor(c.colour)), 0);
        renderer->DrawQuads();
    };
    stage.Clear(0.2f, 0.45f, 0.7f);
    renderer->EnableQueueing(false);
    draw();
    const std::vector<std::uint32_t> direct = stage.Picture();
    stage.Clear(0.2f, 0.45f, 0.7f);
    renderer->EnableQueueing(true);
    draw();
    EXPECT_EQ(renderer->GetLastDrawCalls(), renderer->GetBatchCount() + 1)
        << "the batches into the layer, one quad onto the picture";
    const std::vector<std::uint32_t> layered = stage.Picture();

    // Exact wherever an opaque quad lies under the translucent ones or one translucent quad lies
    // on the host's picture; where two stack on it, the layer rounds once where drawing rounds twice.
    const CRect stacked[] = {CRect(170, 40, 200, 60), CRect(170, 70, 200, 100)};
    const auto isStacked = [&](int x, int y) {
        const CVector2 centre(float(x) + 0.5f, float(y) + 0.5f);
        return stacked[0].IsPointInRect(centre) || stacked[1].IsPointInRect(centre);
    };
    int differing = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const std::uint32_t a = direct[std::size_t(y) * kW + x], b = layered[std::size_t(y) * kW + x];
            if (isStacked(x, y))
                EXPECT_TRUE(Near(a, b, 1)) << x << "," << y << std::hex << ": " << a << " " << b;
            else
                differing += a != b;
        }
    EXPECT_EQ(differing, 0);
    for (const SLayerCase& c : kLayerCases) {
        const int x = int(c.dest.left) + 3, y = int(c.dest.top) + 3;
        EXPECT_EQ(direct[std::size_t(y) * kW + x], layered[std::size_t(y) * kW + x]) << c.what;
    }
}

TEST_F(DeviceRendererTest, TheLayerIsDrawnAgainOnlyWhenItsPictureChanges) {
    CTexture* red = Solid(0xFFFF0000u);
    const CColorRect tint(CColor(0xC0FFFFFFu));
    const auto queue = [&](float right) {
        renderer->ClearQuads();
        renderer->AddQuad(CRect(10, 10, right, 40), 0.5f, red, CRect(0, 0, 1, 1), tint, 0);
    };
    const auto frame = [&] {
        stage.Clear(0.0f, 0.0f, 1.0f);
        renderer->DrawQuads();
        return stage.Pixel(20, 20);
    };
    queue(40);
    const std::uint32_t shown = frame();
    EXPECT_EQ(shown & 0xFFFFFFu, 0xC0003Fu);
    const unsigned drawn = renderer->GetBatchDrawings();
    // Unchanged, or queued again with the same quads: the layer is put on as it is.
    EXPECT_EQ(frame(), shown);
    queue(40);
    EXPECT_EQ(frame(), shown);
    EXPECT_EQ(renderer->GetBatchDrawings(), drawn);
    EXPECT_EQ(renderer->GetLastDrawCalls(), 1u);
    // The host's target, viewport and clear colour are as the host left them.
    GLint framebuffer = 0, viewport[4] = {0, 0, 0, 0};
    GLfloat clear[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(GLuint(framebuffer), stage.Framebuffer());
    EXPECT_EQ(viewport[2], kW);
    EXPECT_EQ(viewport[3], kH);
    EXPECT_EQ(clear[2], 1.0f);

    // Each change of what the picture holds draws the quads again, and the frame shows it.
    queue(60);
    EXPECT_EQ(frame(), shown);
    EXPECT_EQ(stage.Pixel(50, 20) & 0xFFFFFFu, 0xC0003Fu);
    EXPECT_EQ(renderer->GetBatchDrawings(), drawn + 1);
    std::int32_t pitch = 0;
    auto* pixels = static_cast<std::uint32_t*>(red->OpenBuffer(&pitch));
    ASSERT_NE(pixels, nullptr);
    for (int i = 0; i < 64; ++i) pixels[i] = 0xFF00FF00u;
    red->CloseBuffer();
    EXPECT_EQ(frame() & 0xFFFFFFu, 0x00C03Fu);
    EXPECT_EQ(renderer->GetBatchDrawings(), drawn + 2);
    renderer->PreDeviceReset();
    renderer->PostDeviceReset();
    EXPECT_EQ(frame() & 0xFFFFFFu, 0x00C03Fu);
    EXPECT_EQ(renderer->GetBatchDrawings(), drawn + 3);
    renderer->DestroyTexture(red);
    EXPECT_EQ(frame() & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(renderer->GetQueuedQuadCount(), 0u);
}

TEST_F(DeviceRendererTest, ADisplayOfAnotherSizeGetsALayerOfItsSize) {
    // The GUI hears of the new size.
    CSystem* system = new CSystem(renderer);
    CTexture* green = Solid(0xFF00FF00u);
    renderer->AddQuad(CRect(100, 50, 128, 64), 0.5f, green, CRect(0, 0, 1, 1),
                      CColorRect(CColor(0xFFFFFFFFu)), 0);
    renderer->DrawQuads();
    EXPECT_EQ(stage.Pixel(110, 55), 0xFF00FF00u);
    // The window is made smaller: the display is the new viewport, and the quad stands at the
    // same pixels of it.
    glViewport(0, kH - 64, 128, 64);
    renderer->PreDeviceReset();
    renderer->PostDeviceReset();
    EXPECT_EQ(renderer->GetDisplaySize(), CSize(128.0f, 64.0f));
    stage.Clear();
    renderer->DrawQuads();
    EXPECT_EQ(stage.Pixel(110, 55), 0xFF00FF00u);
    EXPECT_EQ(stage.Pixel(99, 55), kBlack);
    EXPECT_EQ(stage.Pixel(130, 55), kBlack);
    renderer->DestroyAllTextures();
    delete system;  // with its renderer
    renderer = nullptr;
}

class DeviceAndEngineTest : public GuiEngineTest {};

TEST_F(DeviceAndEngineTest, TheDeviceRendererDrawsWhatTheEngineRendererDraws) {
    DeviceStage stage;
    std::string why;
    if (!stage.Open(why)) GTEST_SKIP() << "no OpenGL 3.3 context: " << why;
    COpenGLRenderer device;
    const std::vector<std::uint32_t> checker = CheckerPixels(), solid(16 * 16, 0xFFFFFFFFu);
    CTexture* deviceChecker = device.CreateTexture();
    deviceChecker->LoadFromMemory(checker.data(), 16, 16, false);
    CTexture* deviceSolid = device.CreateTexture();
    deviceSolid->LoadFromMemory(solid.data(), 16, 16, false);
    Scene(device, deviceChecker, deviceSolid);
    device.DrawQuads();

    CTexture* engineChecker = renderer->CreateTexture();
    engineChecker->LoadFromMemory(checker.data(), 16, 16, false);
    CTexture* engineSolid = renderer->CreateTexture();
    engineSolid->LoadFromMemory(solid.data(), 16, 16, false);
    Scene(*renderer, engineChecker, engineSolid);
    renderer->CommitQuads();
    scene->Update(0.0f, false, true);
    rs->RenderAllWindows();

    int differing = 0, lit = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const std::uint32_t a = stage.Pixel(x, y) & 0xFFFFFFu,
                                b = Pixel(unsigned(x), unsigned(y)) & 0xFFFFFFu;
            lit += a != 0;
            differing += !Near(a, b, 8);
        }
    EXPECT_GT(lit, 8000);
    // Edges of filtered texels may round differently; the pictures agree elsewhere. The colours
    // are the picture: the device renderer composes the target's alpha as one translucent sheet
    // over another, the engine renderer as each quad's blend gives it.
    EXPECT_LT(differing, lit / 50) << differing << " of " << lit << " pixels differ";
    device.DestroyAllTextures();
}
