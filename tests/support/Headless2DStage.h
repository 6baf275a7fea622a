#pragma once

// A stage for tests that draw in 2D: the render manager over the headless back end with one
// window on a black background, and a scene holding 2D views in pixel units (the first named is
// drawn first), over an empty resource configuration in the test's folder. Textures are made in
// code, texel by texel, and kept until the stage closes. The pictures are read back pixel by
// pixel, and saved where ORVO_TEST_PNG_DIR names a folder.
//
// A header of the test programs that link the engine core and the headless back end.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Backend/OrvoHeadlessRenderWindow.h"
#include "Buffer/OrvoPixelBuffer.h"
#include "Engine/OrvoRenderManager.h"
#include "Object/Orvo2DView.h"
#include "Object/OrvoScene.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoTextureManager.h"
#include "support/TempFolder.h"

namespace orvotest {

// Textures filled by the test: loading reads nothing.
struct CodeTextureLoader : public OrvoManualResourceLoader {
    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
        return OrvoResource::STATE_LOADED;
    }
    void loadEndImpl(OrvoResource*) override {}
};

// An A8R8G8B8 texture under `name`, loaded by `loader`; `texel(x, y)` gives the colour of each
// texel, y counted from the first row in memory.
template <class Texel>
OrvoTexturePtr MakeCodeTexture(const char* name, unsigned width, unsigned height,
                               OrvoManualResourceLoader* loader, Texel texel) {
    OrvoTexturePtr texture(
        OrvoTextureManager::GetSingleton().Create(OrvoString(name), OrvoString(), loader, nullptr));
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetNumMipmaps(0);
    texture->SetPixelFormat(ORVOPF_A8R8G8B8);
    texture->CreateInternalResources();
    OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
    uint32_t* texels =
        static_cast<uint32_t*>(buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_DISCARD));
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) texels[y * width + x] = texel(x, y);
    buffer->Unlock();
    texture->Load(0xFFFFFFFFu);
    return texture;
}

class Headless2DStage {
public:
    static constexpr uint32_t kBackground = 0xFF000000u;

    Headless2DStage() = default;
    ~Headless2DStage() { Close(); }
    Headless2DStage(const Headless2DStage&) = delete;
    Headless2DStage& operator=(const Headless2DStage&) = delete;

    void Open(const TempFolder& dir, const char* windowName, unsigned width, unsigned height,
              std::initializer_list<const char*> views = {"2d"}) {
        dir.Write("Resources.xml", "<Resources/>");
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((dir / "Resources.xml").c_str()));
        OrvoWindowSystem::SetCurrent(&m_Windows);
        m_pManager = new OrvoRenderManager(nullptr);
        m_pBackend = new OrvoHeadlessBackend(OrvoHeadlessSettings());
        m_pBackend->Register();
        m_pSystem = m_pBackend->GetRenderSystem();
        m_pWindow = static_cast<OrvoHeadlessRenderWindow*>(
            m_pSystem->CreateRenderWindow(windowName, width, height, true, nullptr, nullptr));
        m_pWindow->SetBackgroundColor(OrvoColor(0, 0, 0, 1));
        m_Width = width;
        m_Height = height;
        m_pScene = new OrvoScene("scene");
        for (const char* name : views) {
            m_Views.push_back(new Orvo2DView(OrvoString(name)));
            *m_pScene << m_Views.back();
        }
        m_pWindow->SetScene(m_pScene);
    }
    // Takes everything down in the order the engine needs; a stage never opened or closed
    // already is left as it is.
    void Close() {
        if (m_pManager == nullptr) return;
        if (m_pWindow != nullptr) m_pWindow->SetScene(nullptr);
        delete m_pScene;
        m_pScene = nullptr;
        m_Views.clear();
        m_Textures.clear();
        delete m_pManager;
        m_pManager = nullptr;
        delete m_pBackend;
        m_pBackend = nullptr;
        m_pSystem = nullptr;
        m_pWindow = nullptr;
        OrvoWindowSystem::SetCurrent(nullptr);
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString("Resources.xml"));
    }

    // One logic frame and one render frame.
    void Frame() {
        m_pScene->Update(1.0f / 60.0f, false, true);
        m_pSystem->RenderAllWindows();
    }

    // A code texture (MakeCodeTexture) that the stage keeps until it closes.
    template <class Texel>
    OrvoTexturePtr MakeTexture(const char* name, unsigned width, unsigned height, Texel texel) {
        m_Textures.push_back(MakeCodeTexture(name, width, height, &m_Loader, texel));
        return m_Textures.back();
    }

    uint32_t Pixel(int x, int y) const { return m_pWindow->ReadPixel(uint32_t(x), uint32_t(y)); }
    // Pixels of the rectangle [x0, x1) x [y0, y1) that are not the background.
    size_t Lit(int x0, int y0, int x1, int y1) const {
        size_t n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, int(m_Height)); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, int(m_Width)); ++x)
                n += Pixel(x, y) != kBackground;
        return n;
    }
    void Save(const char* name) const {
        if (const char* folder = std::getenv("ORVO_TEST_PNG_DIR"))
            m_pWindow->SaveImage(std::string(folder) + "/" + name);
    }

    OrvoHeadlessRenderSystem* System() const { return m_pSystem; }
    OrvoHeadlessRenderWindow* Window() const { return m_pWindow; }
    OrvoScene* Scene() const { return m_pScene; }
    Orvo2DView* View(size_t index = 0) const { return m_Views.at(index); }

private:
    OrvoMemoryWindowSystem m_Windows;
    CodeTextureLoader m_Loader;
    OrvoRenderManager* m_pManager = nullptr;
    OrvoHeadlessBackend* m_pBackend = nullptr;
    OrvoHeadlessRenderSystem* m_pSystem = nullptr;
    OrvoHeadlessRenderWindow* m_pWindow = nullptr;
    OrvoScene* m_pScene = nullptr;
    std::vector<Orvo2DView*> m_Views;  // the scene's
    std::vector<OrvoTexturePtr> m_Textures;
    unsigned m_Width = 0;
    unsigned m_Height = 0;
};

}  // namespace orvotest
