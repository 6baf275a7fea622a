// Passes drawn through the render plug-in that the render manager loads, judged by the pixels
// read back from the window. Only engine interfaces are used: the plug-in is a separate library.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Engine/OrvoRenderManager.h"
#include "Render/OrvoRenderSystem.h"
#include "Render/OrvoRenderWindow.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShader.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureManager.h"
#include "Shader/OrvoTextureStage.h"
#include "platform/Report.h"
#include "support/PassQuad.h"

#ifdef ORVO_RENDER_PLUGIN_PATH

namespace {

// Colours are 0xAARRGGBB: kRed has alpha and red at FF, and kYellow is red and green together.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kYellow = 0xFFFFFF00u;

using orvotest::ApplyPass;
using Quad = orvotest::PassQuad;

// Gives each test its own folder, render manager, window and one pass to draw with. The
// configuration file points to a folder in which the plug-in is linked under its expected path, so
// the render system comes in through the normal loading route.
class PassDraw : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates test processes running side by side, and the counter separates
        // the tests within one process.
        std::filesystem::path base =
            std::filesystem::temp_directory_path() /
            ("orvo-pass-draw-" + std::to_string(getpid()) + "-" + std::to_string(++s_nRun));
        m_strRoot = base.string() + "/";
        std::filesystem::create_directories(base / "Render");
        std::filesystem::create_symlink(ORVO_RENDER_PLUGIN_PATH, base / platform::kRenderModulePath);
        const std::string config = (base / "Resources.xml").string();
        FILE* file = std::fopen(config.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fprintf(file, "<Resources><Plugins><Location>%s</Location></Plugins></Resources>",
                     m_strRoot.c_str());
        std::fclose(file);
        // The configuration path and the window system must both be set before the render manager
        // is created, because its constructor loads the plug-in and provides the render system
        // read right after.
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString(config.c_str()));
        OrvoWindowSystem::SetCurrent(&m_Windows);
        m_pManager = new OrvoRenderManager();
        rs = m_pManager->GetRenderSystem();
        ASSERT_NE(rs, nullptr);
        // The window is 8 by 8, and Center and the pixel checks count on these 64 pixels.
        window = rs->CreateRenderWindow(OrvoString("test"), 8, 8, true, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        window->SetBackgroundColor(OrvoColor(0, 0, 0, 1));
        window->Render();
        m_Shader =
            OrvoShaderManager::GetSingleton().Create(OrvoString("draw"), OrvoString(), nullptr, nullptr);
        pass = m_Shader->CreateTechnique()->CreatePass();
        // With lighting off the vertex colours reach the pixels unchanged, and with culling off
        // the quad's winding does not matter.
        pass->SetLightEnabled(false);
        pass->SetCullingMode(ORVOCULL_NONE);
    }
    void TearDown() override {
        // The shader and texture pointers are dropped first, while the render system and the
        // managers still exist.
        m_Shader.SetNull();
        m_Textures.clear();
        // TearDown also runs when an assertion in SetUp has failed, so the render system may still
        // be null.
        if (rs) rs->DestroyRenderWindow(OrvoString("test"));
        delete m_pManager;
        OrvoWindowSystem::SetCurrent(nullptr);
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString("Resources.xml"));
        std::error_code ignored;
        // The error code overload keeps a failed cleanup from throwing. Removing the folder
        // deletes the link to the plug-in but not the library it points to.
        std::filesystem::remove_all(m_strRoot, ignored);
    }

    void Draw(const OrvoPass& p, Quad& quad) {
        // The pass state is set before the primitive is sent. A failed assertion below leaves only
        // this helper, and the calling test goes on.
        ApplyPass(rs, p);
        ASSERT_TRUE(rs->BeginScene());
        rs->SetWorldMatrix(&mat4_identity);
        rs->SetViewMatrix(&mat4_identity);
        rs->SetProjectionMatrix(nullptr);
        rs->RenderPrimitive(&quad.primitive);
        rs->EndScene();
    }
    // The window's pixels as 0xAARRGGBB, row by row.
    std::vector<uint32_t> Pixels() {
        // The bytes arrive as blue, green, red, alpha, so 00 00 FF FF becomes 0xFFFF0000. The
        // index runs straight through the buffer, which relies on rows without padding. If no copy
        // or buffer is available the result is empty.
        std::vector<uint32_t> pixels;
        OrvoTexturePtr copy = window->CopyToTexture();
        if (copy.IsNull()) return pixels;
        OrvoSharedPtr<OrvoPixelBuffer> buffer = copy->GetBuffer(0, 0);
        if (buffer.IsNull()) return pixels;
        const uint8_t* bytes = static_cast<const uint8_t*>(
            buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_READ_ONLY));
        for (unsigned int i = 0; bytes && i < copy->GetWidth() * copy->GetHeight(); ++i)
            pixels.push_back(uint32_t(bytes[i * 4]) | uint32_t(bytes[i * 4 + 1]) << 8 |
                             uint32_t(bytes[i * 4 + 2]) << 16 | uint32_t(bytes[i * 4 + 3]) << 24);
        buffer->Unlock();
        return pixels;
    }
    uint32_t Center() {
        std::vector<uint32_t> p = Pixels();
        // Index 36 is row 4, column 4. Any other pixel count gives 0, which equals none of the
        // opaque colours the tests expect.
        return p.size() == 64 ? p[4 * 8 + 4] : 0u;
    }
    // A width x 1 texture of the given 0xAARRGGBB texels.
    OrvoTexturePtr MakeTexture(const char* name, const std::vector<uint32_t>& texels) {
        OrvoTexturePtr texture(
            OrvoTextureManager::GetSingleton().Create(OrvoString(name), OrvoString(), nullptr, nullptr));
        // Size, mipmap count, usage and format are all set before CreateInternalResources, which
        // builds the texture from them.
        texture->SetWidth(unsigned(texels.size()));
        texture->SetHeight(1);
        texture->SetNumMipmaps(0);
        texture->SetUsage(texture->GetUsage() & ~unsigned(OrvoTexture::USAGE_AUTOMIPMAP));
        texture->SetPixelFormat(ORVOPF_A8R8G8B8);
        texture->CreateInternalResources();
        OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
        uint8_t* bytes =
            static_cast<uint8_t*>(buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_DISCARD));
        // Writes the lowest byte first, the reverse of what Pixels does: kRed is stored as 00 00
        // FF FF.
        for (size_t i = 0; bytes && i < texels.size(); ++i)
            for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = uint8_t(texels[i] >> (8 * b));
        buffer->Unlock();
        texture->UpdateContents();
        // The fixture holds a reference until TearDown, so callers may ignore the returned pointer
        // and find the texture by name.
        m_Textures.push_back(texture);
        return texture;
    }

    // Static because the framework builds a new fixture object for each test; a plain member would
    // start at 0 every time and repeat the folder name.
    static int s_nRun;
    std::string m_strRoot;
    OrvoMemoryWindowSystem m_Windows;
    OrvoRenderManager* m_pManager = nullptr;
    OrvoRenderSystem* rs = nullptr;
    OrvoRenderWindow* window = nullptr;
    OrvoShaderPtr m_Shader;
    OrvoPass* pass = nullptr;
    std::vector<OrvoTexturePtr> m_Textures;
};
int PassDraw::s_nRun = 0;

TEST_F(PassDraw, ThePluginBringsItsSystemAndTextureManager) {
    EXPECT_EQ(m_pManager->GetRenderSystems().Num(), 1);
    EXPECT_EQ(OrvoResourceGroupManager::GetSingleton().GetResourceManager(OrvoString("Texture")),
              OrvoTextureManager::GetSingletonPtr());
    Quad red(kRed);
    Draw(*pass, red);
    // All 64 pixels are compared, so this also shows that the quad covers the whole window.
    EXPECT_EQ(Pixels(), std::vector<uint32_t>(64, kRed));
}

TEST_F(PassDraw, BlendPresetsOverRed) {
    struct Case {
        const char* name;
        int preset;  // -1: no blending
        uint32_t source, expected;
    };
    // Expected values follow from drawing over red. Adding green gives yellow, and multiplying
    // green by red leaves black. Subtracting 80 from FF in the red channel leaves 7F, and a source
    // with alpha 0 leaves red as it was.
    const Case cases[] = {
        {"opaque", -1, kGreen, kGreen},
        {"add", ORVOBLENDTYPE_ADD, kGreen, kYellow},
        {"modulate", ORVOBLENDTYPE_MODULATE, kGreen, kBlack},
        {"subtract", ORVOBLENDTYPE_SUBTRACT, 0xFF800000u, 0xFF7F0000u},
        {"alpha", ORVOBLENDTYPE_ALPHA_BLEND, 0x0000FF00u, kRed},
    };
    Quad red(kRed);
    // Copied from the pass before the loop changes its blending, so the red ground is drawn
    // without a preset in every case.
    OrvoPass* under = m_Shader->GetTechnique(0)->CreatePass(*pass);
    for (const Case& c : cases) {
        window->Render();
        Draw(*under, red);
        if (c.preset < 0)
            pass->SetBlending(ORVOBLEND_ONE, ORVOBLEND_ZERO, ORVOBLENDOP_ADD);
        else
            pass->SetBlending(ORVOBLENDTYPE(c.preset));
        Quad over(c.source);
        Draw(*pass, over);
        const uint32_t got = Center();
        // Channel rounding of the reference rasteriser may differ by one step.
        for (int shift = 0; shift < 24; shift += 8) {
            // The shifts 0, 8 and 16 pick blue, green and red; alpha is not compared.
            const int a = int((got >> shift) & 0xFF), e = int((c.expected >> shift) & 0xFF);
            EXPECT_LE(std::abs(a - e), 1) << c.name << std::hex << " got 0x" << got;
        }
    }
}

TEST_F(PassDraw, TextureStagesColourTheQuad) {
    OrvoTexturePtr blue = MakeTexture("blue.tex", {kBlue});
    OrvoTextureStage* stage = pass->CreateTextureStage();
    stage->SetTexture(blue);
    Quad white(kWhite);
    Draw(*pass, white);
    EXPECT_EQ(Center(), kBlue);  // texture modulated by white vertices

    window->Render();
    // The operation selects its second argument, the vertex colour. Had the texture still been
    // multiplied in, green times blue would give black.
    stage->SetColorOperation(ORVOTEXOPX_SELECTARG2, ORVOTEXARG_TEXTURE, ORVOTEXARG_DIFFUSE);
    Quad green(kGreen);
    Draw(*pass, green);
    EXPECT_EQ(Center(), kGreen);  // the vertex colour passes straight through
}

TEST_F(PassDraw, AnimatedFramesAndTheTextureTransform) {
    MakeTexture("flame00.tex", {kRed});
    MakeTexture("flame01.tex", {kGreen});
    OrvoTextureStage* stage = pass->CreateTextureStage();
    // The base name "flame.tex" stands for the frames flame00.tex and flame01.tex created above.
    // Two frames share one second, so each shows for half a second.
    stage->SetAnimTextures(OrvoString("flame.tex"), 2, 1.0f);
    m_Shader->EnableUpdate(true);
    Quad white(kWhite);
    // The steps are increments: the total time is 0, then 0.5, then 1.0, where the animation wraps
    // to its first frame.
    const struct {
        float dt;
        uint32_t expected;
    } steps[] = {{0.0f, kRed}, {0.5f, kGreen}, {0.5f, kRed}};
    for (const auto& step : steps) {
        OrvoShader::Update();
        m_Shader->Update(step.dt);
        window->Render();
        Draw(*pass, white);
        EXPECT_EQ(Center(), step.expected) << m_Shader->GetTickCount();
    }

    // A two-texel texture: shifting u by half a texture swaps which texel the centre samples.
    OrvoTexturePtr halves = MakeTexture("halves.tex", {kRed, kGreen});
    OrvoTextureStage* plain = m_Shader->GetTechnique(0)->CreatePass()->CreateTextureStage();
    OrvoPass* second = plain->GetParent();
    // This pass is created without a source to copy, so the fixture's light and culling settings
    // have to be repeated.
    second->SetLightEnabled(false);
    second->SetCullingMode(ORVOCULL_NONE);
    plain->SetTexture(halves);
    // Without filtering the two texels do not blend, so each half of the quad shows a pure colour.
    plain->SetTextureFiltering(ORVOTEXTUREFILTER_NONE);
    window->Render();
    Draw(*second, white);
    std::vector<uint32_t> before = Pixels();
    // With u running from 0 to 1 over 8 columns, column 1 samples near 0.19, and the shift moves
    // it to 0.69, in the green texel. Column 6 goes from 0.81 to 1.31, which wraps to 0.31, in the
    // red one.
    plain->SetTextureTranslation(OrvoVec2(0.5f, 0.0f));
    window->Render();
    Draw(*second, white);
    std::vector<uint32_t> after = Pixels();
    ASSERT_EQ(before.size(), 64u);
    ASSERT_EQ(after.size(), 64u);
    // Row 4 is read at columns 1 and 6, well away from the edge between the texels in the middle.
    EXPECT_EQ(before[8 * 4 + 1], kRed);
    EXPECT_EQ(before[8 * 4 + 6], kGreen);
    EXPECT_EQ(after[8 * 4 + 1], kGreen);
    EXPECT_EQ(after[8 * 4 + 6], kRed);
}

TEST_F(PassDraw, FallbackTrimsStagesToTheHardwaresCount) {
    const int maxStages = rs->GetCap()->GetMaxNumTexStage();
    ASSERT_GT(maxStages, 0);
    // Two stages more than the hardware takes: with a limit of 8, ten are created and Fallback
    // must leave 8.
    for (int i = 0; i < maxStages + 2; ++i) pass->CreateTextureStage();
    OrvoTechnique* technique = m_Shader->GetTechnique(0);
    technique->Fallback();
    EXPECT_EQ(int(pass->GetNumTextureStages()), maxStages);
    // Trimming is enough to make the technique usable, so it must count as supported afterwards.
    EXPECT_TRUE(technique->IsSupport());
}

}  // namespace

#endif  // ORVO_RENDER_PLUGIN_PATH
