// The OpenGL back end on its own: programs made once per state, buffers and textures that
// follow what was written, windows on SDL windows, and the fall-back to the rasteriser when the
// card fails.

#include <SDL2/SDL.h>

#include <filesystem>

#include "Backend/OrvoHeadlessBackend.h"
#include "Common/OrvoAssert.h"
#include "GL/OrvoGLBuffer.h"
#include "platform/Report.h"
#include "render/GL/GLScene.h"

namespace gl_test {
namespace {

using render_scenes::Context;
using render_scenes::Scene;

size_t Count(const OrvoRaster::Framebuffer& fb, uint32_t argb) {
    return size_t(std::count(fb.color.begin(), fb.color.end(), argb));
}

// The scene's picture through the headless back end, to hold the OpenGL one against. The
// managers are one per process: no OpenGL back end may be open meanwhile.
OrvoRaster::Framebuffer Reference(const Scene& scene) {
    OrvoMemoryWindowSystem windows;
    OrvoWindowSystem* previous = OrvoWindowSystem::GetCurrent();
    OrvoWindowSystem::SetCurrent(&windows);
    OrvoRaster::Framebuffer image;
    {
        OrvoHeadlessBackend backend;
        auto* w = static_cast<OrvoHeadlessRenderWindow*>(backend.GetRenderSystem()->CreateRenderWindow(
            "test", render_scenes::kSize, render_scenes::kSize, true, nullptr, nullptr));
        image = render_scenes::RunScene(scene, backend.GetRenderSystem(), w);
    }
    OrvoWindowSystem::SetCurrent(previous);
    return image;
}

const Scene& FindScene(const char* name) {
    for (const Scene& s : render_scenes::Scenes())
        if (std::string(s.name) == name) return s;
    static const Scene none("none", [](Context&) {});
    return none;
}

using GLRenderSystem = GLScene;

TEST_F(GLRenderSystem, ProgramsAreMadeOncePerState) {
    Context c(rs);
    render_scenes::Mesh& quad = c.Quad(-1, -1, 1, 1, 0.5f, 0xFF808080u);
    c.Draw(quad);
    const unsigned int compiles = rs->GetPrograms().CompileCount();
    EXPECT_EQ(compiles, 1u);
    // Values go through the shared block: new colours, matrices and fog distances compile nothing.
    OrvoMat4A16 world = render_scenes::Translation(0.25f, 0, 0);
    rs->SetWorldMatrix(&world);
    rs->SetAmbientLight(OrvoColor(1, 0, 0, 1));
    c.Draw(quad);
    EXPECT_EQ(rs->GetPrograms().CompileCount(), compiles);
    // A state that changes the code makes one more program, kept for the next time.
    rs->SetFog(ORVOFOG_LINEAR, OrvoColor(1, 1, 1, 1), 1, 0, 5);
    c.Draw(quad);
    rs->SetFog(ORVOFOG_NONE, OrvoColor(1, 1, 1, 1), 1, 0, 5);
    c.Draw(quad);
    rs->SetFog(ORVOFOG_LINEAR, OrvoColor(1, 1, 1, 1), 1, 0, 5);
    c.Draw(quad);
    EXPECT_EQ(rs->GetPrograms().CompileCount(), compiles + 1);
    EXPECT_EQ(rs->GetPrograms().Size(), 2u);
}

TEST_F(GLRenderSystem, BuffersFollowLocksWritesAndShadows) {
    Context c(rs);
    OrvoBufferManager& manager = OrvoBufferManager::GetSingleton();
    render_scenes::Mesh& quad = c.Quad(-1, -1, 1, 1, 0.5f, 0xFFFF0000u);
    c.Draw(quad);
    EXPECT_EQ(Count(window->ReadBack(), 0xFFFF0000u), 64u * 64u);
    // A shadowed buffer: written through the shadow after a draw, the next draw shows the new
    // colour, and reads come back from memory.
    OrvoVertexBufferPtr shadowed = manager.CreateVertexBuffer(sizeof(render_scenes::Vertex), 4,
                                                              OrvoBuffer::USAGE_DYNAMIC_WRITE_ONLY, true);
    std::vector<render_scenes::Vertex> v(4);
    quad.binding->GetBuffer(0)->Read(0, sizeof(render_scenes::Vertex) * 4, v.data());
    shadowed->Write(0, unsigned(sizeof(render_scenes::Vertex) * 4), v.data(), true);
    quad.binding->Bind(0, shadowed);
    c.Draw(quad);
    auto* p = static_cast<render_scenes::Vertex*>(shadowed->Lock(OrvoBuffer::LOCK_NORMAL));
    for (int i = 0; i < 4; ++i) p[i].diffuse = 0xFF00FF00u;
    shadowed->Unlock();
    window->Render();
    c.Draw(quad);
    EXPECT_EQ(Count(window->ReadBack(), 0xFF00FF00u), 64u * 64u);
    render_scenes::Vertex back{};
    shadowed->Read(0, sizeof(back), &back);
    EXPECT_EQ(back.diffuse, 0xFF00FF00u);
    // Vertices in system memory (as software skinning makes them) draw too.
    OrvoVertexBufferPtr software(
        new OrvoSoftwareVertexBuffer(sizeof(render_scenes::Vertex), 4, OrvoBuffer::USAGE_DYNAMIC));
    for (auto& vertex : v) vertex.diffuse = 0xFF0000FFu;
    software->Write(0, unsigned(sizeof(render_scenes::Vertex) * 4), v.data(), true);
    quad.binding->Bind(0, software);
    window->Render();
    c.Draw(quad);
    EXPECT_EQ(Count(window->ReadBack(), 0xFF0000FFu), 64u * 64u);
    // Buffers too large for the device get no memory and draw nothing.
    platform::ReportCapture reports;
    OrvoVertexBufferPtr huge =
        manager.CreateVertexBuffer(1u << 16, 1u << 13, OrvoBuffer::USAGE_STATIC, false);
    EXPECT_EQ(huge->Lock(OrvoBuffer::LOCK_NORMAL), nullptr);
    huge->Unlock();
}

TEST_F(GLRenderSystem, IndicesOutsideTheVerticesAreLeftOutAsTheRasteriserLeavesThem) {
    const Scene scene("BadIndices", [](Context& c) {
        render_scenes::Mesh& quad = c.Quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFFu);
        const uint16_t indices[9] = {0, 1, 2, 1, 3, 70, 1, 3, 2};
        c.meshes.back()->indices = OrvoBufferManager::GetSingleton().CreateIndexBuffer(
            OrvoIndexBuffer::FMT_INDEX16, 9, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
        quad.indices->Write(0, sizeof(indices), indices, true);
        quad.primitive.pIndexBuffer = quad.indices.Get();
        c.Draw(quad);
    });
    Close();
    const OrvoRaster::Framebuffer headless = Reference(scene);
    Open(OrvoGLSettings());
    const OrvoRaster::Framebuffer card = render_scenes::RunScene(scene, rs, window);
    EXPECT_EQ(render_scenes::CompareSolid(headless, card, 8, 24), "");
    EXPECT_EQ(rs->GetGLStats().checkedIndexDraws, 1u);
    EXPECT_EQ(Count(card, 0xFFFFFFFFu), 64u * 64u);
}

TEST_F(GLRenderSystem, TexturesFollowWritesAndGoWithTheirImages) {
    Context c(rs);
    OrvoTexture* t = c.Texture(ORVOPF_A8R8G8B8, 2, 2, {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u});
    c.Stage(0, t, ORVOTEXOPX_SELECTARG1, ORVOTEXARG_TEXTURE, ORVOTEXARG_CURRENT, ORVOTEXOPX_SELECTARG1,
            ORVOTEXARG_TEXTURE, ORVOTEXARG_CURRENT);
    rs->DisableTextureStagesFrom(1);
    render_scenes::Mesh& quad = c.Quad(-1, -1, 1, 1, 0.5f, 0xFF00FF00u);
    c.Draw(quad);
    EXPECT_EQ(Count(window->ReadBack(), 0xFFFF0000u), 64u * 64u);
    // Written after it was bound: the next draw samples the new texels.
    OrvoSharedPtr<OrvoPixelBuffer> buffer = t->GetBuffer(0, 0);
    uint32_t* texels =
        static_cast<uint32_t*>(buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_DISCARD));
    for (int i = 0; i < 4; ++i) texels[i] = 0xFF0000FFu;
    buffer->Unlock();
    buffer.SetNull();
    c.Draw(quad);
    EXPECT_EQ(Count(window->ReadBack(), 0xFF0000FFu), 64u * 64u);
    // Destroyed while bound: the stage has nothing to sample and is passed over, and the
    // texture on the card goes with it.
    const size_t before = rs->GetTextures().Size();
    OrvoTextureManager::GetSingleton().Remove(c.textures.back().ToResource());
    c.textures.clear();
    c.Draw(quad);
    rs->EndScene();
    EXPECT_EQ(Count(window->ReadBack(), 0xFF00FF00u), 64u * 64u);
    EXPECT_EQ(rs->GetTextures().Size(), before - 1);
}

// The back end skips calls that would change nothing; what it remembers must not outlive the
// objects: a texture or buffer made after another was deleted may get its name, and must still be
// bound. Draws that alternate textures, blending and depth tests each show their own state.
TEST_F(GLRenderSystem, StatesFollowEveryDrawAndNamesThatComeBack) {
    Context c(rs);
    auto solid = [&](uint32_t argb) { return c.Texture(ORVOPF_A8R8G8B8, 2, 2, {argb, argb, argb, argb}); };
    auto stage = [&](OrvoTexture* t) {
        c.Stage(0, t, ORVOTEXOPX_SELECTARG1, ORVOTEXARG_TEXTURE, ORVOTEXARG_CURRENT, ORVOTEXOPX_SELECTARG1,
                ORVOTEXARG_TEXTURE, ORVOTEXARG_CURRENT);
        rs->DisableTextureStagesFrom(1);
    };
    OrvoTexture* red = solid(0xFFFF0000u);
    OrvoTexture* blue = solid(0xFF0000FFu);
    render_scenes::Mesh& left = c.Quad(-1, -1, 0, 1, 0.5f, 0xFFFFFFFFu);
    render_scenes::Mesh& right = c.Quad(0, -1, 1, 1, 0.5f, 0xFFFFFFFFu);
    ASSERT_TRUE(rs->BeginScene());
    for (int round = 0; round < 3; ++round) {
        stage(round % 2 ? blue : red);
        rs->SetBlending(ORVOBLEND_ONE, ORVOBLEND_ZERO, ORVOBLENDOP_ADD);
        rs->SetDepthFunction(ORVOCMPFUNC_ALWAYS_PASS);
        rs->RenderPrimitive(&left.primitive);
        stage(round % 2 ? red : blue);
        // Added onto black: the texel itself.
        rs->SetBlending(ORVOBLEND_ONE, ORVOBLEND_ONE, ORVOBLENDOP_ADD);
        rs->SetDepthFunction(ORVOCMPFUNC_LESS_EQUAL);
        window->Clear();
        rs->RenderPrimitive(&left.primitive);
        rs->RenderPrimitive(&right.primitive);
        const OrvoRaster::Framebuffer& image = window->ReadBack();
        const uint32_t expected = round % 2 ? 0xFFFF0000u : 0xFF0000FFu;
        EXPECT_EQ(Count(image, expected), 64u * 64u) << "round " << round;
    }
    rs->EndScene();

    // The red texture goes while its unit holds it, and a mesh goes; new ones follow, perhaps
    // under the same names.
    render_scenes::Mesh& whole = c.Quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFFu);
    stage(red);
    rs->SetBlending(ORVOBLEND_ONE, ORVOBLEND_ZERO, ORVOBLENDOP_ADD);
    c.Draw(whole);
    EXPECT_EQ(Count(window->ReadBack(), 0xFFFF0000u), 64u * 64u);
    OrvoTextureManager::GetSingleton().Remove(c.textures[0].ToResource());
    c.textures[0].SetNull();
    c.Draw(whole);  // the scene's end deletes the red texture's name
    c.meshes.clear();
    OrvoTexture* green = solid(0xFF00FF00u);
    render_scenes::Mesh& again = c.Quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFFu);
    stage(green);
    c.Draw(again);
    EXPECT_EQ(Count(window->ReadBack(), 0xFF00FF00u), 64u * 64u);
    stage(blue);
    c.Draw(again);
    EXPECT_EQ(Count(window->ReadBack(), 0xFF0000FFu), 64u * 64u);
}

TEST_F(GLRenderSystem, WindowCopiesReadBackAndPng) {
    Context c(rs);
    c.Draw(c.Quad(-1, 0, 0, 1, 0.5f, 0xFFFF8000u));
    OrvoTexturePtr copy = window->CopyToTexture();
    ASSERT_FALSE(copy.IsNull());
    EXPECT_EQ(copy->GetWidth(), render_scenes::kSize);
    // The copy draws back as the picture it was taken from.
    window->Render();
    c.Stage(0, copy.Get(), ORVOTEXOPX_SELECTARG1, ORVOTEXARG_TEXTURE, ORVOTEXARG_CURRENT,
            ORVOTEXOPX_SELECTARG1, ORVOTEXARG_TEXTURE, ORVOTEXARG_CURRENT);
    rs->DisableTextureStagesFrom(1);
    c.Draw(c.Quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFFu));
    EXPECT_EQ(window->ReadPixel(8, 8), 0xFFFF8000u);
    EXPECT_EQ(window->ReadPixel(40, 40), 0xFF000000u);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("orvo-gl-" + std::to_string(::getpid()) + ".png"))
            .string();
    std::string error;
    ASSERT_TRUE(window->SaveImage(path, &error)) << error;
    uint32_t w = 0, h = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(OrvoRaster::LoadPng(path, w, h, pixels));
    EXPECT_EQ(pixels, window->ReadBack().color);
    std::filesystem::remove(path);
}

// A native window with an SDL window behind it, as the kernel's game window has.
class SDLBackedWindow : public OrvoNativeWindow {
public:
    explicit SDLBackedWindow(SDL_Window* window) : m_pWindow(window) {}
    bool GetScreenRect(OrvoRect<int>& rect) const override {
        rect = OrvoRect<int>(0, 0, 48, 32);
        return true;
    }
    bool GetClientSize(unsigned int& width, unsigned int& height) const override {
        width = 48;
        height = 32;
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
    void* m_pData = nullptr;
};

TEST_F(GLRenderSystem, AHandedSDLWindowIsDrawnIntoAndPresented) {
    SDL_Window* sdl = SDL_CreateWindow("host", 0, 0, 48, 32, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    SDLBackedWindow host(sdl);
    auto* hosted =
        static_cast<OrvoGLRenderWindow*>(rs->CreateRenderWindow("hosted", 0, 0, false, &host, nullptr));
    ASSERT_NE(hosted, nullptr);
    EXPECT_EQ(hosted->GetSDLWindow(), sdl);
    EXPECT_FALSE(hosted->OwnsSDLWindow());
    EXPECT_EQ(hosted->GetWidth(), 48u);
    hosted->SetBackgroundColor(OrvoColor(0, 1, 0, 1));
    rs->RenderAllWindows();
    EXPECT_EQ(hosted->GetPresentCount(), 1u);
    EXPECT_EQ(hosted->ReadBack().width, 48u);
    EXPECT_EQ(hosted->ReadPixel(10, 10), 0xFF00FF00u);
    // The window made by the back end itself has an SDL window of its own.
    EXPECT_TRUE(window->OwnsSDLWindow());
    EXPECT_NE(window->GetSDLWindow(), nullptr);
    rs->DestroyRenderWindow("hosted");
    SDL_DestroyWindow(sdl);
    // A host window made without OpenGL cannot be presented into: reported once, drawn anyway.
    SDL_Window* plain = SDL_CreateWindow("plain", 0, 0, 48, 32, SDL_WINDOW_HIDDEN);
    ASSERT_NE(plain, nullptr);
    SDLBackedWindow other(plain);
    auto* unshown =
        static_cast<OrvoGLRenderWindow*>(rs->CreateRenderWindow("plain", 0, 0, false, &other, nullptr));
    platform::ReportCapture reports;
    unshown->Render();
    unshown->Render();
    EXPECT_EQ(reports.Boxes().size(), 1u);
    EXPECT_EQ(unshown->GetPresentCount(), 0u);
    EXPECT_EQ(unshown->ReadPixel(1, 1), 0xFF0000FFu);
    rs->DestroyRenderWindow("plain");
    SDL_DestroyWindow(plain);
}

TEST_F(GLRenderSystem, ALostContextIsReportedAndTheRasteriserDrawsOn) {
    const Scene& scene = FindScene("SpecularHighlightsTwoLights");
    Close();
    const OrvoRaster::Framebuffer headless = Reference(scene);
    Open(OrvoGLSettings());
    platform::ReportCapture reports;
    m_pBackend->GetDevice().SimulateLoss();
    const OrvoRaster::Framebuffer card = render_scenes::RunScene(scene, rs, window);
    EXPECT_TRUE(rs->IsSoftware());
    ASSERT_EQ(reports.Boxes().size(), 1u);
    EXPECT_NE(reports.Boxes()[0].text.find("context was lost"), std::string::npos) << reports.Boxes()[0].text;
    EXPECT_EQ(render_scenes::CompareSolid(headless, card, 0, 0), "");
    // From then on every frame is the rasteriser's.
    EXPECT_EQ(render_scenes::CompareSolid(headless, render_scenes::RunScene(scene, rs, window), 0, 0), "");
}

TEST_F(GLRenderSystem, AProgramTheDriverRefusesIsNamedAndTheFrameGoesOn) {
    const Scene scene("TwoQuads", [](Context& c) {
        c.Draw(c.Quad(-1, -1, 0, 1, 0.5f, 0xFFFF0000u));
        c.rs->SetFog(ORVOFOG_EXP, OrvoColor(0, 0, 1, 1), 0.5f, 0, 1);
        c.Draw(c.Quad(0, -1, 1, 1, 0.5f, 0xFF00FF00u));
    });
    Close();
    const OrvoRaster::Framebuffer headless = Reference(scene);
    Open(OrvoGLSettings());
    platform::ReportCapture reports;
    window->Render();
    // The first quad is drawn on the card; the fogged one needs a new program, which fails.
    Context first(rs);
    first.Draw(first.Quad(-1, -1, 0, 1, 0.5f, 0xFFFF0000u));
    rs->GetPrograms().BreakNextCompile();
    rs->SetFog(ORVOFOG_EXP, OrvoColor(0, 0, 1, 1), 0.5f, 0, 1);
    first.Draw(first.Quad(0, -1, 1, 1, 0.5f, 0xFF00FF00u));
    EXPECT_TRUE(rs->IsSoftware());
    ASSERT_EQ(reports.Boxes().size(), 1u);
    const std::string text = reports.Boxes()[0].text;
    EXPECT_NE(text.find("refused the program for stages 0"), std::string::npos) << text;
    EXPECT_NE(text.find("fog 1"), std::string::npos) << text;
    // Both halves are in the picture, the card's and the rasteriser's.
    EXPECT_EQ(render_scenes::CompareSolid(headless, window->ReadBack(), kCompareTolerance, kCompareEdge), "");
}

}  // namespace
}  // namespace gl_test
