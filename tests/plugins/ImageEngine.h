#pragma once

// The engine as the game brings it up, for the image plug-in tests: the render manager loads
// the headless back end from "Render/" below the plug-in root, and the resource group manager's
// configuration loads the real image plug-ins named from the same root. Images are real files
// in resource groups, loaded the way the game loads them; textures are drawn by the back end
// onto a small window and read back.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Archive/OrvoDataStream.h"
#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Engine/OrvoRenderManager.h"
#include "Math/OrvoMat4.h"
#include "Render/OrvoRenderPrimitive.h"
#include "Render/OrvoRenderSystem.h"
#include "Render/OrvoRenderWindow.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoShaderSource.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureManager.h"
#include "Shader/OrvoTextureStage.h"
#include "platform/Module.h"
#include "support/PassQuad.h"
#include "support/PluginEngine.h"
#include "support/TempFolder.h"

namespace imagetest {

typedef std::vector<uint8_t> Bytes;

class Engine : public orvotest::PluginEngine {
public:
    // `plugins`: (file name, built library) of each plug-in to place below the root.
    Engine(const orvotest::TempFolder& root, const std::vector<std::pair<std::string, std::string>>& plugins)
        : PluginEngine(root, ORVO_RENDER_PLUGIN_PATH, plugins) {}

    // The file in a resource group of its own; answers the group's name.
    std::string AddFile(const std::string& name, const Bytes& bytes) {
        const std::string folder = "data/" + std::to_string(++s_nGroups);
        m_Root.Write(folder + "/" + name, bytes);
        const std::string group = "G" + std::to_string(s_nGroups);
        OrvoResourceGroupManager::GetSingleton().AddResourceLocation(OrvoString((m_Root / folder).c_str()),
                                                                     OrvoString(group.c_str()), true);
        return group;
    }
    // The file loaded as a texture with its resource group.
    OrvoTexturePtr LoadTexture(const std::string& name, const Bytes& bytes) {
        const std::string group = AddFile(name, bytes);
        OrvoResourceGroupManager::GetSingleton().LoadResourceGroup(OrvoString(group.c_str()), 0xFFFFFFFFu);
        return OrvoTexturePtr(
            OrvoTextureManager::GetSingleton().Get(OrvoString(name.c_str()), OrvoString(group.c_str())));
    }
    // The file loaded as a shader source with its resource group.
    OrvoShaderSourcePtr LoadShaderSource(const std::string& name, const Bytes& bytes) {
        const std::string group = AddFile(name, bytes);
        OrvoResourceGroupManager::GetSingleton().LoadResourceGroup(OrvoString(group.c_str()), 0xFFFFFFFFu);
        return OrvoShaderSourcePtr(
            OrvoShaderSourceManager::GetSingleton().Get(OrvoString(name.c_str()), OrvoString(group.c_str())));
    }
    // What the texture's serializer writes for `name`; `size` takes the export's answer.
    Bytes Export(OrvoTexturePtr& texture, const std::string& name, unsigned int* size = nullptr) {
        const std::string path = m_Root / ("out" + std::to_string(++s_nGroups) + "-" + name);
        OrvoDataStreamPtr stream(new OrvoFileStream(OrvoString(path.c_str()), OrvoFileStream::MODE_WRITE));
        const unsigned int written =
            OrvoTextureManager::GetSingleton().Export(texture, stream, OrvoString(name.c_str()));
        if (size) *size = written;
        stream.SetNull();
        std::ifstream file(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

private:
    static inline int s_nGroups = 0;
};

// The bytes of one surface.
inline Bytes Surface(const OrvoTexturePtr& texture, unsigned int face = 0, unsigned int level = 0) {
    OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(face, level);
    if (buffer.IsNull()) return Bytes();
    const uint8_t* data =
        static_cast<const uint8_t*>(buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_READ_ONLY));
    Bytes bytes(data, data + buffer->GetSizeInBytes());
    buffer->Unlock();
    return bytes;
}

// A code-made texture of width x height pixels, bytes blue, green, red, alpha, rows from the top.
inline OrvoTexturePtr MakeTexture(const char* name, unsigned int width, unsigned int height,
                                  const Bytes& bgra, ORVOPIXELFMT format = ORVOPF_A8R8G8B8) {
    OrvoTexturePtr texture(
        OrvoTextureManager::GetSingleton().Create(OrvoString(name), OrvoString(), nullptr, nullptr));
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetNumMipmaps(0);
    texture->SetUsage(texture->GetUsage() & ~unsigned(OrvoTexture::USAGE_AUTOMIPMAP));
    texture->SetPixelFormat(format);
    texture->CreateInternalResources();
    OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
    uint8_t* bytes =
        static_cast<uint8_t*>(buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_DISCARD));
    std::memcpy(bytes, bgra.data(), std::min<size_t>(bgra.size(), buffer->GetSizeInBytes()));
    buffer->Unlock();
    texture->UpdateContents();
    return texture;
}

// A picture whose every pixel differs from its neighbours and from its mirror images.
inline Bytes Pattern(unsigned int width, unsigned int height, bool alpha) {
    Bytes bgra(size_t(width) * height * 4);
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x) {
            uint8_t* p = &bgra[(size_t(y) * width + x) * 4];
            p[0] = uint8_t(x * 40 + 3);
            p[1] = uint8_t(y * 50 + 7);
            p[2] = uint8_t((x + y * width) * 13);
            p[3] = alpha ? uint8_t(255 - (x + y * width) * 9) : 255;
        }
    return bgra;
}

// Draws a full-window quad through the pass onto an 8 x 8 window and answers the window's
// centre pixel as 0xAARRGGBB.
inline uint32_t DrawCenter(Engine& engine, const OrvoPass& pass) {
    OrvoRenderSystem* rs = engine.Manager()->GetRenderSystem();
    OrvoRenderWindow* window = rs->CreateRenderWindow(OrvoString("test"), 8, 8, true, nullptr, nullptr);
    if (!window) return 0;
    window->SetBackgroundColor(OrvoColor(0, 0, 0, 1));
    window->Render();
    uint32_t pixel = 0;
    {
        orvotest::PassQuad quad(0xFFFFFFFFu);
        rs->SetLightingEnabled(pass.GetLightEnabled());
        rs->SetCullingMode(ORVOCULL_NONE);
        rs->SetDepthTestEnabled(false);
        rs->SetAlphaFunction(pass.GetAlphaFunction(), pass.GetAlphaReference());
        rs->SetBlending(pass.GetSourceBlend(), pass.GetDestBlend(), pass.GetBlendOperation());
        for (unsigned int i = 0; i < pass.GetNumTextureStages(); ++i)
            rs->SetTextureStage(i, *pass.GetTextureStage(i));
        rs->DisableTextureStagesFrom(pass.GetNumTextureStages());
        if (rs->BeginScene()) {
            rs->SetWorldMatrix(&mat4_identity);
            rs->SetViewMatrix(&mat4_identity);
            rs->SetProjectionMatrix(nullptr);
            rs->RenderPrimitive(&quad.primitive);
            rs->EndScene();
            OrvoTexturePtr copy = window->CopyToTexture();
            const Bytes bytes = Surface(copy);
            const uint8_t* p =
                bytes.data() + 4 * (copy->GetWidth() * (copy->GetHeight() / 2) + copy->GetWidth() / 2);
            pixel = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        }
    }
    rs->DestroyRenderWindow(OrvoString("test"));
    return pixel;
}

// A pass that shows the texture as it is.
inline OrvoShaderPtr ShowShader(const char* name, const OrvoString& texture) {
    OrvoShaderPtr shader(
        OrvoShaderManager::GetSingleton().Create(OrvoString(name), OrvoString(), nullptr, nullptr));
    OrvoPass* pass = shader->CreateTechnique()->CreatePass();
    pass->SetLightEnabled(false);
    OrvoTextureStage* stage = pass->CreateTextureStage();
    stage->SetTexture(texture, OrvoTexture::TYPE_2D, 0);
    stage->SetColorOperation(ORVOTEXTUREOP_REPLACE);
    stage->SetAlphaOperation(ORVOTEXTUREOP_REPLACE);
    stage->SetTextureFiltering(ORVOTEXTUREFILTER_NONE);
    return shader;
}

}  // namespace imagetest
