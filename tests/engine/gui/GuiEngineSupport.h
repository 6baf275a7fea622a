#pragma once

// A GUI over the engine: the render manager on the headless back end with one window of 256 by
// 128, a scene with a 2D view, the engine renderer attached to that view, and the GUI system with
// a sheet. Textures that the GUI loads "from files" are engine textures declared by the test
// under the file's name and filled in code; documents are written to a temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Backend/OrvoHeadlessRenderWindow.h"
#include "Buffer/OrvoPixelBuffer.h"
#include "Engine/OrvoRenderManager.h"
#include "Object/Orvo2DView.h"
#include "Object/OrvoScene.h"
#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIOrvoGLRenderer.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoTextureManager.h"
#include "engine/gui/GuiTestSupport.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"

namespace guitest {

constexpr std::uint32_t kBlack = 0xFF000000u;
const char* const kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Textures filled by the test: loading reads nothing.
struct CodeTextureLoader : public OrvoManualResourceLoader {
    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
        return OrvoResource::STATE_LOADED;
    }
    void loadEndImpl(OrvoResource*) override {}
};

// A window whose look is given by the test.
class LookWindow : public CWindow {
public:
    using CWindow::CWindow;
    std::function<void(CRenderCache&)> look;

protected:
    void PopulateRenderCache() override {
        if (look) look(GetRenderCache());
    }
};

class GuiEngineTest : public ::testing::Test {
protected:
    static constexpr unsigned kWidth = 256;
    static constexpr unsigned kHeight = 128;

    void SetUp() override {
        m_dir.Write("Resources.xml", "<Resources/>");
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((m_dir / "Resources.xml").c_str()));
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

        renderer = new COrvoGLRenderer();
        renderer->SetRenderWindow(window);
        system = new CSystem(renderer);
        renderer->Setup(2);
        renderer->Setup2DView(view);
        windows = &CWindowManager::GetSingleton();
        sheet = windows->CreateWindow("DefaultWindow", "root");
        system->SetGUISheet(sheet);
    }
    void TearDown() override {
        for (LookWindow* w : m_Looks) {
            if (w->GetParent() != nullptr) w->GetParent()->RemoveChildWindow(w);
            delete w;
        }
        m_Looks.clear();
        if (renderer != nullptr) {
            renderer->Close2DView();
            renderer->Shut();
        }
        delete system;
        system = nullptr;
        renderer = nullptr;
        window->SetScene(nullptr);
        delete scene;
        m_vecTextures.clear();
        delete m_pManager;
        delete m_pBackend;
        OrvoWindowSystem::SetCurrent(nullptr);
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString("Resources.xml"));
    }

    static bool HaveLatinFont() { return std::filesystem::exists(kLatinFont); }

    // A GUI redraw, then one engine frame.
    void Frame() {
        system->SignalRedraw();
        RedrawAllWindows();
        system->Render();
        scene->Update(1.0f / 60.0f, false, true);
        rs->RenderAllWindows();
    }

    // An engine texture under `name`, as if read from that file; texel(x, y) gives each texel.
    template <class Texel>
    void DeclareTexture(const char* name, unsigned width, unsigned height, Texel texel) {
        OrvoTexturePtr texture(
            OrvoTextureManager::GetSingleton().Create(OrvoString(name), OrvoString(), &m_Loader, nullptr));
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetNumMipmaps(0);
        texture->SetPixelFormat(ORVOPF_A8R8G8B8);
        texture->CreateInternalResources();
        OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
        auto* texels =
            static_cast<std::uint32_t*>(buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_DISCARD));
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x) texels[y * width + x] = texel(x, y);
        buffer->Unlock();
        texture->Load(0xFFFFFFFFu);
        m_vecTextures.push_back(texture);
    }

    // A window at a pixel rectangle of the sheet whose look the test gives.
    LookWindow* MakeLook(const char* name, float x, float y, float w, float h,
                         std::function<void(CRenderCache&)> look) {
        LookWindow* lw = new LookWindow(S("DefaultWindow"), S(name));
        lw->look = std::move(look);
        lw->SetArea(CURect(CUVector2(CUDim(0, x), CUDim(0, y)), CUVector2(CUDim(0, x + w), CUDim(0, y + h))));
        sheet->AddChildWindow(lw);
        m_Looks.push_back(lw);
        return lw;
    }

    std::string Write(const std::string& name, const std::string& text) { return m_dir.Write(name, text); }
    std::uint32_t Pixel(unsigned x, unsigned y) const { return window->ReadPixel(x, y); }
    // Pixels of [x0, x1) x [y0, y1) that are not the background.
    std::size_t Lit(int x0, int y0, int x1, int y1) const {
        std::size_t n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, int(kHeight)); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, int(kWidth)); ++x) n += Pixel(x, y) != kBlack;
        return n;
    }
    void Save(const char* name) const {
        if (const char* folder = std::getenv("ORVO_TEST_PNG_DIR"))
            window->SaveImage(std::string(folder) + "/" + name);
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
    std::vector<LookWindow*> m_Looks;
    COrvoGLRenderer* renderer = nullptr;
    CSystem* system = nullptr;
    CWindowManager* windows = nullptr;
    CWindow* sheet = nullptr;
};

}  // namespace guitest
