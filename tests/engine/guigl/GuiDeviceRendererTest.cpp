// The device renderer on the host's OpenGL context (Mesa's software OpenGL on the offscreen SDL
// driver): z order, batches, immediate drawing, device resets, and the same quads drawn as the
// engine renderer draws them on the headless back end.

#include <epoxy/gl.h>

#include <cstdlib>

#include "GL/OrvoGLDevice.h"
#include "OrvoGUIException.h"
#include "OrvoGUIOpenGLRenderer.h"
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
    void Clear() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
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
    EXPECT_EQ(renderer->GetLastDrawCalls(), 2u);

    // 700 quads of one texture: one call, however many vertices.
    renderer->ClearQuads();
    for (int i = 0; i < 700; ++i)
        renderer->AddQuad(CRect(0, 0, 1, 1), 0.5f, red, CRect(0, 0, 1, 1), white, 0);
    renderer->DrawQuads();
    EXPECT_EQ(renderer->GetLastDrawCalls(), 1u);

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
            const std::uint32_t a = stage.Pixel(x, y), b = Pixel(unsigned(x), unsigned(y));
            lit += a != kBlack;
            differing += !Near(a, b, 8);
        }
    EXPECT_GT(lit, 8000);
    // Edges of filtered texels may round differently; the pictures agree elsewhere.
    EXPECT_LT(differing, lit / 50) << differing << " of " << lit << " pixels differ";
    device.DestroyAllTextures();
}
