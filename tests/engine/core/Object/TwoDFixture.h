#pragma once

// A stage for 2D tests: the render manager over the headless back end with one window, a scene
// holding a 2D view in pixel units, and a font folder in a temporary folder that holds Debian's
// fonts under the system names the engine asks for ("simhei.ttf"). Textures for image fonts and
// rectangles are made in code, cell by cell.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Backend/OrvoHeadlessRenderWindow.h"
#include "Buffer/OrvoPixelBuffer.h"
#include "Engine/OrvoRenderManager.h"
#include "Font/OrvoFontManager.h"
#include "Object/Orvo2DEntity.h"
#include "Object/Orvo2DString.h"
#include "Object/Orvo2DView.h"
#include "Object/OrvoScene.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoTextureManager.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"

namespace twodtest {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
const char* const kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kChineseFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Textures filled by the test: loading reads nothing.
struct CodeTextureLoader : public OrvoManualResourceLoader {
    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
        return OrvoResource::STATE_LOADED;
    }
    void loadEndImpl(OrvoResource*) override {}
};

class TwoDFixture : public ::testing::Test {
protected:
    static constexpr unsigned int kWidth = 256;
    static constexpr unsigned int kHeight = 64;

    void SetUp() override {
        m_dir.Write("Resources.xml", "<Resources/>");
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((m_dir / "Resources.xml").c_str()));
        // The system's font names over Debian's fonts, as the build lays them out.
        std::filesystem::create_directories(m_dir / "fonts");
        if (std::filesystem::exists(kChineseFont))
            std::filesystem::create_symlink(kChineseFont, m_dir / "fonts/simhei.ttf");
        if (std::filesystem::exists(kLatinFont))
            std::filesystem::create_symlink(kLatinFont, m_dir / "fonts/arial.ttf");
        OrvoFontManager::SetFontFolder(OrvoString((m_dir / "fonts").c_str()));
        OrvoWindowSystem::SetCurrent(&m_Windows);
        m_pManager = new OrvoRenderManager(nullptr);
        m_pBackend = new OrvoHeadlessBackend(OrvoHeadlessSettings());
        m_pBackend->Register();
        rs = m_pBackend->GetRenderSystem();
        window = static_cast<OrvoHeadlessRenderWindow*>(
            rs->CreateRenderWindow("test", kWidth, kHeight, true, nullptr, nullptr));
        window->SetBackgroundColor(OrvoColor(0, 0, 0, 1));
        scene = new OrvoScene("scene");
        view = new Orvo2DView(OrvoString("2d"));
        *scene << view;
        window->SetScene(scene);
    }
    void TearDown() override {
        if (window != nullptr) window->SetScene(nullptr);
        delete scene;
        scene = nullptr;
        m_vecTextures.clear();
        delete m_pManager;
        m_pManager = nullptr;
        delete m_pBackend;
        m_pBackend = nullptr;
        window = nullptr;
        OrvoWindowSystem::SetCurrent(nullptr);
        OrvoFontManager::SetFontFolder(OrvoString());
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString("Resources.xml"));
    }

    static bool HaveFont(const char* path) { return std::filesystem::exists(path); }

    // One logic frame and one render frame.
    void Frame() {
        scene->Update(1.0f / 60.0f, false, true);
        rs->RenderAllWindows();
    }

    // An A8R8G8B8 texture made in code; `texel(x, y)` gives the colour of each texel, y counted
    // from the first row in memory.
    template <class Texel>
    OrvoTexturePtr MakeTexture(const char* name, unsigned int width, unsigned int height, Texel texel) {
        OrvoTexturePtr texture(
            OrvoTextureManager::GetSingleton().Create(OrvoString(name), OrvoString(), &m_Loader, nullptr));
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetNumMipmaps(0);
        texture->SetPixelFormat(ORVOPF_A8R8G8B8);
        texture->CreateInternalResources();
        OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
        uint32_t* texels =
            static_cast<uint32_t*>(buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_DISCARD));
        for (unsigned int y = 0; y < height; ++y)
            for (unsigned int x = 0; x < width; ++x) texels[y * width + x] = texel(x, y);
        buffer->Unlock();
        texture->Load(0xFFFFFFFFu);
        m_vecTextures.push_back(texture);
        return texture;
    }

    uint32_t Pixel(uint32_t x, uint32_t y) const { return window->ReadPixel(x, y); }
    // Pixels of the rectangle [x0, x1) x [y0, y1) that are not the background.
    size_t Lit(int x0, int y0, int x1, int y1) const {
        size_t n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, int(kHeight)); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, int(kWidth)); ++x) n += Pixel(x, y) != kBlack;
        return n;
    }
    size_t Count(uint32_t argb) const {
        size_t n = 0;
        for (uint32_t c : window->GetFramebuffer().color) n += c == argb;
        return n;
    }
    void Save(const char* name) const {
        const char* folder = std::getenv("ORVO_TEST_PNG_DIR");
        if (folder != nullptr) window->SaveImage(std::string(folder) + "/" + name);
    }

    orvotest::TempFolder m_dir;
    orvotest::ReportCapture m_reports;
    OrvoMemoryWindowSystem m_Windows;
    CodeTextureLoader m_Loader;
    OrvoRenderManager* m_pManager = nullptr;
    OrvoHeadlessBackend* m_pBackend = nullptr;
    OrvoHeadlessRenderSystem* rs = nullptr;
    OrvoHeadlessRenderWindow* window = nullptr;
    OrvoScene* scene = nullptr;
    Orvo2DView* view = nullptr;
    std::vector<OrvoTexturePtr> m_vecTextures;
};

}  // namespace twodtest
