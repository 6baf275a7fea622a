// Drawing a full screen through the engine renderer: 500 widgets, each a framed image with a
// text label in a TrueType font, on a 1024 x 768 headless window, against the budget of one frame
// (2 ms). One iteration is one GUI redraw: every render cache rebuilt, every quad queued and the
// engine geometry committed. The counters report the draw calls (batches) and quads of a frame.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Backend/OrvoHeadlessRenderWindow.h"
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
#include "support/TempFolder.h"

using namespace ORVOGUI;

namespace {

const char* const kFontFolder = "/usr/share/fonts/truetype/dejavu/";

const CImage* g_pFrame = nullptr;
CFont* g_pFont = nullptr;

class LabelWindow : public CWindow {
public:
    using CWindow::CWindow;
    CString label;

protected:
    void PopulateRenderCache() override {
        const CSize size = GetPixelSize();
        CRenderCache& cache = GetRenderCache();
        cache.CacheImage(*g_pFrame, CRect(0, 0, size.width, size.height), 0.0f,
                         CColorRect(CColor(0xFF406080u)));
        cache.CacheText(label, g_pFont, CentreAligned, CRect(0, 4, size.width, size.height), 0.0f,
                        CColorRect(CColor(0xFFFFFFFFu)), nullptr, false, -1.0f);
    }
};

class Screen {
public:
    Screen() {
        m_dir.Write("Resources.xml", "<Resources/>");
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((m_dir / "Resources.xml").c_str()));
        OrvoWindowSystem::SetCurrent(&m_Windows);
        m_pManager = new OrvoRenderManager(nullptr);
        m_pBackend = new OrvoHeadlessBackend(OrvoHeadlessSettings());
        m_pBackend->Register();
        OrvoHeadlessRenderSystem* rs = m_pBackend->GetRenderSystem();
        m_pWindow = static_cast<OrvoHeadlessRenderWindow*>(
            rs->CreateRenderWindow("bench", 1024, 768, true, nullptr, nullptr));
        m_pScene = new OrvoScene("scene");
        m_pView = new Orvo2DView(OrvoString("2d"));
        *m_pScene << m_pView;
        m_pWindow->SetScene(m_pScene);
        renderer = new COrvoGLRenderer();
        renderer->SetRenderWindow(m_pWindow);
        system = new CSystem(renderer);
        renderer->Setup(0);
        renderer->Setup2DView(m_pView);

        CImageSet* skin = CImageSetManager::GetSingleton().CreateImageSet(StringFromUTF8("Skin"),
                                                                          renderer->CreateBlankTexture(64));
        skin->DefineImage(StringFromUTF8("Frame"), CRect(0, 0, 32, 32), CVector2());
        g_pFrame = skin->GetImage(StringFromUTF8("Frame"));
        CFontManager::GetSingleton().SetCommonFontPath(StringFromUTF8(kFontFolder));
        const std::string font = m_dir.Write(
            "label.font", R"(<Font Name="Label" Filename="DejaVuSans.ttf" Type="Dynamic" Size="8"/>)");
        g_pFont = CFontManager::GetSingleton().CreateFont(StringFromUTF8(font.c_str()), CString());

        CWindowManager& windows = CWindowManager::GetSingleton();
        sheet = windows.CreateWindow("DefaultWindow", "root");
        system->SetGUISheet(sheet);
        // 25 columns by 20 rows of 40 x 38 pixels: the whole screen.
        for (int i = 0; i < 500; ++i) {
            LabelWindow* w = new LabelWindow(StringFromUTF8("DefaultWindow"),
                                             StringFromUTF8(("w" + std::to_string(i)).c_str()));
            w->label = StringFromUTF8(("Item " + std::to_string(i)).c_str());
            const float x = float(i % 25) * 40.96f, y = float(i / 25) * 38.4f;
            w->SetArea(
                CURect(CUVector2(CUDim(0, x), CUDim(0, y)), CUVector2(CUDim(0, x + 40), CUDim(0, y + 37))));
            sheet->AddChildWindow(w);
            m_Labels.push_back(w);
        }
        Redraw();
    }
    ~Screen() {
        for (LabelWindow* w : m_Labels) {
            sheet->RemoveChildWindow(w);
            delete w;
        }
        renderer->Close2DView();
        renderer->Shut();
        delete system;
        m_pWindow->SetScene(nullptr);
        delete m_pScene;
        delete m_pManager;
        delete m_pBackend;
        OrvoWindowSystem::SetCurrent(nullptr);
    }

    void Redraw() {
        RedrawAllWindows();
        system->Render();
    }

    COrvoGLRenderer* renderer = nullptr;
    CSystem* system = nullptr;
    CWindow* sheet = nullptr;

private:
    orvotest::TempFolder m_dir;
    OrvoMemoryWindowSystem m_Windows;
    OrvoRenderManager* m_pManager = nullptr;
    OrvoHeadlessBackend* m_pBackend = nullptr;
    OrvoHeadlessRenderWindow* m_pWindow = nullptr;
    OrvoScene* m_pScene = nullptr;
    Orvo2DView* m_pView = nullptr;
    std::vector<LabelWindow*> m_Labels;
};

void BM_EngineRendererFullRedraw(benchmark::State& state) {
    if (!std::filesystem::exists(std::string(kFontFolder) + "DejaVuSans.ttf")) {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    Screen screen;
    for (auto _ : state) screen.Redraw();
    state.counters["budget_ratio"] = benchmark::Counter(
        double(state.iterations()) * 0.002, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["draw_calls"] = double(screen.renderer->GetBatchCount());
    state.counters["quads"] = double(screen.renderer->GetQueuedQuadCount());
}
BENCHMARK(BM_EngineRendererFullRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
