// The shader-script plug-in as the engine finds it: a library below the plug-in root named by
// "Resources.xml", started by the resource group manager, whose shaders passes draw with on the
// headless back end.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Render/OrvoRenderPrimitive.h"
#include "Render/OrvoRenderSystem.h"
#include "Render/OrvoRenderWindow.h"
#include "platform/Module.h"
#include "plugins/ovs/OvsEngine.h"
#include "support/PassQuad.h"

namespace {

using ovstest::Engine;

// Stops and starts the plug-in through its own exports and watches the shader source manager's
// lists, which show whether its serializer is registered.
TEST(OvsPlugin, StartsFromThePluginRootAndStopsThroughItsExports) {
    orvotest::TempFolder root;
    Engine engine(root);
    EXPECT_EQ(OrvoResourceGroupManager::GetSingleton().GetPluginCount(), 1u);  // "Render/" is not among them
    OrvoShaderSourceManager& sources = OrvoShaderSourceManager::GetSingleton();
    ASSERT_EQ(sources.GetSerializers().size(), 1u);
    EXPECT_EQ(std::string(sources.GetSerializers().begin()->first.c_str()), "*.ovs");

    platform::ModuleHandle module = platform::LoadModule(ORVO_OVS_PLUGIN_PATH);
    ASSERT_NE(module, nullptr);
    typedef void (*Entry)();
    Entry stop = reinterpret_cast<Entry>(platform::FindModuleExport(module, "DllStopPlugin"));
    Entry start = reinterpret_cast<Entry>(platform::FindModuleExport(module, "DllStartPlugin"));
    // Both entries are checked before either is called, so a missing one cannot leave the plug-in
    // stopped halfway through the test.
    ASSERT_TRUE(stop && start);
    stop();
    EXPECT_TRUE(sources.GetSerializers().empty());
    EXPECT_TRUE(sources.GetPatterns().empty());
    // With the serializer gone the import answers with nothing, and the report names the file it
    // had no format for.
    EXPECT_FALSE(sources.Import(OrvoString("late.ovs")));
    EXPECT_NE(engine.Reports().find("Unknown shader format named 'late.ovs'"), std::string::npos);
    start();
    EXPECT_EQ(sources.GetSerializers().size(), 1u);
    // Released only after the last call, since stop and start point into the module.
    platform::ReleaseModule(module);
    // The engine goes down with the plug-in still started: it stops it after the manager is gone.
}

// Written as 0xAARRGGBB. Magenta is red plus blue channel by channel, with the alpha held at FF,
// which is what "blend one one" makes of the two.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kMagenta = 0xFFFF00FFu;

using Quad = orvotest::PassQuad;

// The pass drawn over the quad, as the scene draws it.
void Draw(OrvoRenderSystem* rs, const OrvoPass& pass, Quad& quad) {
    // The pass's state goes in before the scene begins. The ASSERT below leaves only this
    // function, so after a failure the caller goes on to its pixel check.
    orvotest::ApplyPass(rs, pass);
    ASSERT_TRUE(rs->BeginScene());
    rs->SetWorldMatrix(&mat4_identity);
    rs->SetViewMatrix(&mat4_identity);
    rs->SetProjectionMatrix(nullptr);
    rs->RenderPrimitive(&quad.primitive);
    rs->EndScene();
}

// Copies the window into a texture and reads one pixel as 0xAARRGGBB. If there is no copy the
// answer is 0, which matches none of the colours expected here.
uint32_t CenterPixel(OrvoRenderWindow* window) {
    OrvoTexturePtr copy = window->CopyToTexture();
    if (copy.IsNull()) return 0;
    OrvoSharedPtr<OrvoPixelBuffer> buffer = copy->GetBuffer(0, 0);
    const uint8_t* bytes =
        static_cast<const uint8_t*>(buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_READ_ONLY));
    // Rows are taken to be width * 4 bytes with no padding. In the 8 by 8 window this is pixel 8 *
    // 4 + 4 = 36, at byte 144.
    const uint8_t* p = bytes + 4 * (copy->GetWidth() * (copy->GetHeight() / 2) + copy->GetWidth() / 2);
    const uint32_t pixel = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    buffer->Unlock();
    return pixel;
}

// Makes a texture of a single texel under a name that a script can refer to, so wherever a quad
// samples it the colour is the same.
OrvoTexturePtr MakeTexture(const char* name, uint32_t texel) {
    OrvoTexturePtr texture(
        OrvoTextureManager::GetSingleton().Create(OrvoString(name), OrvoString(), nullptr, nullptr));
    texture->SetWidth(1);
    texture->SetHeight(1);
    texture->SetNumMipmaps(0);
    // With one texel there is nothing to build mipmaps from; the flag is taken out and the other
    // usage bits stay as they were.
    texture->SetUsage(texture->GetUsage() & ~unsigned(OrvoTexture::USAGE_AUTOMIPMAP));
    texture->SetPixelFormat(ORVOPF_A8R8G8B8);
    // Size, usage and format have to be set before this call, which creates the buffer locked
    // below.
    texture->CreateInternalResources();
    OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
    uint8_t* bytes =
        static_cast<uint8_t*>(buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_DISCARD));
    // Lowest byte first, the order in which CenterPixel puts them together again: kBlue becomes FF
    // 00 00 FF.
    for (int b = 0; b < 4; ++b) bytes[b] = uint8_t(texel >> (8 * b));
    buffer->Unlock();
    texture->UpdateContents();
    return texture;
}

TEST(OvsPlugin, AScriptInAResourceGroupBecomesAShaderAPassDrawsWith) {
    orvotest::TempFolder root;
    Engine engine(root);
    OrvoRenderSystem* rs = engine.Manager()->GetRenderSystem();
    ASSERT_NE(rs, nullptr);
    OrvoRenderWindow* window = rs->CreateRenderWindow(OrvoString("test"), 8, 8, true, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    window->SetBackgroundColor(OrvoColor(0, 0, 0, 1));
    window->Render();
    // Exists before the import, so the script's "texture blue.tex" line has a texture to name.
    OrvoTexturePtr blue = MakeTexture("blue.tex", kBlue);
    engine.Import("draw.ovs",
                  "// added on top of what is there\r\n"
                  "shader Overlay\r\n{\r\n\ttechnique\r\n\t{\r\n"
                  "\t\tpass\r\n\t\t{\r\n\t\t\tlight off\r\n\t\t\tcull none\r\n\t\t\tblend one one\r\n"
                  "\t\t\tstage\r\n\t\t\t{\r\n\t\t\t\ttexture blue.tex 2d none\r\n"
                  "\t\t\t\tcolor_op replace\r\n\t\t\t\tfiltering none\r\n\t\t\t}\r\n\t\t}\r\n\t}\r\n}\r\n");
    EXPECT_EQ(engine.Console(), "");
    OrvoShaderPtr shader(OrvoShaderManager::GetSingleton().Get(OrvoString("Overlay"), OrvoString()));
    ASSERT_FALSE(shader.IsNull());
    OrvoTechnique* technique = shader->GetBestTechnique();
    ASSERT_NE(technique, nullptr);

    OrvoShaderPtr plain(
        OrvoShaderManager::GetSingleton().Create(OrvoString("plain"), OrvoString(), nullptr, nullptr));
    // A pass made in code, without blending, lays down the red that the script's pass is then
    // added to.
    OrvoPass* under = plain->CreateTechnique()->CreatePass();
    under->SetLightEnabled(false);
    under->SetCullingMode(ORVOCULL_NONE);
    Quad red(kRed);
    Draw(rs, *under, red);
    EXPECT_EQ(CenterPixel(window), kRed);
    // The quad is red again, but "color_op replace" takes the texture's colour instead. The red in
    // the result is what the first draw left in the window.
    Draw(rs, *technique->GetPass(0), red);
    EXPECT_EQ(CenterPixel(window), kMagenta);  // the stage's blue added to the red below
    // The handles are given up and the window destroyed while the engine, a local of this test, is
    // still running.
    shader.SetNull();
    plain.SetNull();
    blue.SetNull();
    rs->DestroyRenderWindow(OrvoString("test"));
}

}  // namespace
