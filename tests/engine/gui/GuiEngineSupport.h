#pragma once

// A GUI over the engine: the headless 2D stage (support/Headless2DStage.h) with one window of 256
// by 128 and one 2D view, the engine renderer attached to that view, and the GUI system with
// a sheet. Textures that the GUI loads "from files" are engine textures declared by the test
// under the file's name and filled in code; documents are written to a temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIOrvoGLRenderer.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "engine/gui/GuiTestSupport.h"
#include "support/Headless2DStage.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"

namespace guitest {

constexpr std::uint32_t kBlack = 0xFF000000u;
const char* const kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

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
        m_Stage.Open(m_dir, "test", kWidth, kHeight);
        rs = m_Stage.System();
        window = m_Stage.Window();
        scene = m_Stage.Scene();
        view = m_Stage.View();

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
        m_Stage.Close();
        rs = nullptr;
        window = nullptr;
        scene = nullptr;
        view = nullptr;
    }

    static bool HaveLatinFont() { return std::filesystem::exists(kLatinFont); }

    // A GUI redraw, then one engine frame.
    void Frame() {
        system->SignalRedraw();
        RedrawAllWindows();
        system->Render();
        m_Stage.Frame();
    }

    // An engine texture under `name`, as if read from that file; texel(x, y) gives each texel.
    template <class Texel>
    void DeclareTexture(const char* name, unsigned width, unsigned height, Texel texel) {
        m_Stage.MakeTexture(name, width, height, texel);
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
    std::uint32_t Pixel(unsigned x, unsigned y) const { return m_Stage.Pixel(int(x), int(y)); }
    // Pixels of [x0, x1) x [y0, y1) that are not the background.
    std::size_t Lit(int x0, int y0, int x1, int y1) const { return m_Stage.Lit(x0, y0, x1, y1); }
    void Save(const char* name) const { m_Stage.Save(name); }

    orvotest::TempFolder m_dir;
    orvotest::ReportCapture m_reports;
    orvotest::Headless2DStage m_Stage;
    OrvoHeadlessRenderSystem* rs = nullptr;
    OrvoHeadlessRenderWindow* window = nullptr;
    OrvoScene* scene = nullptr;
    Orvo2DView* view = nullptr;
    std::vector<LookWindow*> m_Looks;
    COrvoGLRenderer* renderer = nullptr;
    CSystem* system = nullptr;
    CWindowManager* windows = nullptr;
    CWindow* sheet = nullptr;
};

}  // namespace guitest
