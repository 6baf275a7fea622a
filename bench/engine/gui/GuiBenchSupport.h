#pragma once

// Shared by the GUI's benchmarks: a renderer that keeps no pixels (what is measured is the GUI's
// own work), a monospaced font made in code, the GUI over the engine on the headless back end and
// over the host's OpenGL context, the screens the frame benchmarks draw, and the counter that
// relates an iteration's time to its budget.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Backend/OrvoHeadlessRenderWindow.h"
#include "Engine/OrvoRenderManager.h"
#include "GL/OrvoGLDevice.h"
#include "Object/Orvo2DView.h"
#include "Object/OrvoScene.h"
#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIOpenGLRenderer.h"
#include "OrvoGUIOrvoGLRenderer.h"
#include "OrvoGUIRenderer.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "support/TempFolder.h"

namespace guibench {

using namespace ORVOGUI;

inline CString S(const char* text) {
    return StringFromUTF8(text);
}

// The time of one iteration as a fraction of the budget (seconds): below 1 is within it.
inline void ReportBudget(benchmark::State& state, double budget, const char* name = "budget_ratio") {
    state.counters[name] = benchmark::Counter(double(state.iterations()) * budget,
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

class CNullTexture : public CTexture {
public:
    explicit CNullTexture(CRenderer* owner) : CTexture(owner) {}
    void LoadFromFile(const CString&, const CString&) override {}
    void LoadFromMemory(const void*, unsigned, unsigned, bool) override {}
    std::uint16_t GetWidth() const override { return 256; }
    std::uint16_t GetHeight() const override { return 256; }
    void* OpenBuffer(std::int32_t*) override { return nullptr; }
    void CloseBuffer() override {}
};

// A display of 1024 x 768 that keeps each quad's place and z in a reused array, as a back end's
// vertex list would.
class CNullRenderer : public CRenderer {
public:
    struct SQuad {
        CRect dest;
        float z;
    };
    void AddQuad(const CRect& dest, float z, const CTexture*, const CRect&, const CColorRect&,
                 std::int32_t) override {
        quads.push_back(SQuad{dest, z});
    }
    void DrawQuads() override {}
    void ClearQuads() override { quads.clear(); }
    void EnableQueueing(bool) override {}
    bool IsQueueing() const override { return true; }
    CTexture* CreateBlankTexture(float) override { return new CNullTexture(this); }
    CTexture* CreateTextureFromFile(const CString&, const CString&) override {
        return new CNullTexture(this);
    }
    CTexture* CreateTexture() override { return new CNullTexture(this); }
    void DestroyTexture(CTexture* texture) override { delete texture; }
    void DestroyAllTextures() override {}
    float GetDisplayWidth() const override { return 1024; }
    float GetDisplayHeight() const override { return 768; }
    CSize GetDisplaySize() const override { return CSize(1024, 768); }
    CRect GetDisplayRect() const override { return CRect(0, 0, 1024, 768); }
    unsigned GetMaxTextureSize() const override { return 1024; }
    unsigned GetHorizontalDpi() const override { return 96; }
    unsigned GetVerticalDpi() const override { return 96; }

    std::vector<SQuad> quads;
};

// A font made in code on the renderer's texture: printable ASCII, glyphs 8 x 16 advancing 10,
// lines 20 pixels apart.
inline CFont* AddMonoFont(CRenderer& renderer, const char* name) {
    CImageSet* set = CImageSetManager::GetSingleton().CreateImageSet(S(name), renderer.CreateTexture());
    set->DefineImage(S("g"), CRect(0, 0, 8, 16), CVector2());
    CFont* font = CFontManager::GetSingleton().AddFont(NewObject<CFont>(S(name)));
    for (utf32 cp = 32; cp < 127; ++cp) font->DefineGlyph(cp, set->GetImage(S("g")), 10);
    font->SetLineSpacing(20.0f);
    return font;
}

// A window that draws one framed image and, when it has one, a centred label.
class CLabelWindow : public CWindow {
public:
    CLabelWindow(const CString& name, const CImage& frame, CFont* font, const CString& label)
        : CWindow(S("DefaultWindow"), name), m_Frame(frame), m_pFont(font), m_strLabel(label) {}

protected:
    void PopulateRenderCache() override {
        const CSize size = GetPixelSize();
        CRenderCache& cache = GetRenderCache();
        cache.CacheImage(m_Frame, CRect(0, 0, size.width, size.height), 0.0f,
                         CColorRect(CColor(0xFF406080u)));
        if (m_pFont != nullptr)
            cache.CacheText(m_strLabel, m_pFont, CentreAligned, CRect(0, 4, size.width, size.height), 0.0f,
                            CColorRect(CColor(0xFFFFFFFFu)), nullptr, false, -1.0f);
    }

private:
    const CImage& m_Frame;
    CFont* m_pFont;
    CString m_strLabel;
};

// The screen the frame benchmarks draw: 500 labelled windows, 25 columns by 20 rows of 40 x 37
// pixels over 1024 x 768, each a frame from one skin and a text in a TrueType font.
class CLabelScreen {
public:
    static constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
    static bool HaveFont() { return std::filesystem::exists(std::string(kFontFolder) + "DejaVuSans.ttf"); }

    explicit CLabelScreen(CSystem& system) {
        CRenderer& renderer = *system.GetRenderer();
        CImageSet* skin =
            CImageSetManager::GetSingleton().CreateImageSet(S("Skin"), renderer.CreateBlankTexture(64));
        skin->DefineImage(S("Frame"), CRect(0, 0, 32, 32), CVector2());
        CFontManager::GetSingleton().SetCommonFontPath(S(kFontFolder));
        const std::string document = m_Dir.Write(
            "label.font", R"(<Font Name="Label" Filename="DejaVuSans.ttf" Type="Dynamic" Size="8"/>)");
        CFont* font = CFontManager::GetSingleton().CreateFont(S(document.c_str()), CString());
        m_pSheet = CWindowManager::GetSingleton().CreateWindow("DefaultWindow", "root");
        system.SetGUISheet(m_pSheet);
        for (int i = 0; i < 500; ++i) {
            CLabelWindow* w =
                new CLabelWindow(S(("w" + std::to_string(i)).c_str()), *skin->GetImage(S("Frame")), font,
                                 S(("Item " + std::to_string(i)).c_str()));
            const float x = float(i % 25) * 40.96f, y = float(i / 25) * 38.4f;
            w->SetArea(
                CURect(CUVector2(CUDim(0, x), CUDim(0, y)), CUVector2(CUDim(0, x + 40), CUDim(0, y + 37))));
            m_pSheet->AddChildWindow(w);
            m_Labels.push_back(w);
        }
    }
    ~CLabelScreen() {
        for (CLabelWindow* w : m_Labels) {
            m_pSheet->RemoveChildWindow(w);
            delete w;
        }
    }
    CLabelScreen(const CLabelScreen&) = delete;
    CLabelScreen& operator=(const CLabelScreen&) = delete;

private:
    orvotest::TempFolder m_Dir;
    CWindow* m_pSheet = nullptr;
    std::vector<CLabelWindow*> m_Labels;
};

// The GUI over the engine: the render manager on the headless back end with one window of
// 1024 x 768, a scene with a 2D view, and the engine renderer attached to that view.
class CEngineGui {
public:
    CEngineGui() {
        m_Dir.Write("Resources.xml", "<Resources/>");
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((m_Dir / "Resources.xml").c_str()));
        OrvoWindowSystem::SetCurrent(&m_Windows);
        m_pManager = new OrvoRenderManager(nullptr);
        m_pBackend = new OrvoHeadlessBackend(OrvoHeadlessSettings());
        m_pBackend->Register();
        m_pWindow = static_cast<OrvoHeadlessRenderWindow*>(
            m_pBackend->GetRenderSystem()->CreateRenderWindow("bench", 1024, 768, true, nullptr, nullptr));
        m_pScene = new OrvoScene("scene");
        m_pView = new Orvo2DView(OrvoString("2d"));
        *m_pScene << m_pView;
        m_pWindow->SetScene(m_pScene);
        renderer = new COrvoGLRenderer();
        renderer->SetRenderWindow(m_pWindow);
        system = new CSystem(renderer);
        renderer->Setup(0);
        renderer->Setup2DView(m_pView);
    }
    ~CEngineGui() {
        renderer->Close2DView();
        renderer->Shut();
        delete system;
        m_pWindow->SetScene(nullptr);
        delete m_pScene;
        delete m_pManager;
        delete m_pBackend;
        OrvoWindowSystem::SetCurrent(nullptr);
    }
    CEngineGui(const CEngineGui&) = delete;
    CEngineGui& operator=(const CEngineGui&) = delete;

    // The frame drawn into the window by the back end, every pixel finished; `whole` draws all
    // of it again, else only where it changed since the last frame.
    void DrawFrame(bool whole) {
        if (whole) m_pWindow->GetDrawQueue().Forget();
        m_pWindow->Render();
        m_pWindow->FlushDraws();
    }
    const OrvoRaster::DrawQueue::FrameCounts& FrameCounts() const {
        return m_pWindow->GetDrawQueue().GetFrameCounts();
    }

    COrvoGLRenderer* renderer = nullptr;
    CSystem* system = nullptr;

private:
    orvotest::TempFolder m_Dir;
    OrvoMemoryWindowSystem m_Windows;
    OrvoRenderManager* m_pManager = nullptr;
    OrvoHeadlessBackend* m_pBackend = nullptr;
    OrvoHeadlessRenderWindow* m_pWindow = nullptr;
    OrvoScene* m_pScene = nullptr;
    Orvo2DView* m_pView = nullptr;
};

// The GUI over the host's OpenGL context: Mesa's software OpenGL on SDL's offscreen driver, a
// framebuffer of 1024 x 768 bound as the drawing target. Open tells why it could not start.
class CDeviceGui {
public:
    bool Open(std::string& why) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!m_Device.Open(OrvoGLSettings(), why) || !m_Device.MakeCurrent()) return false;
        glGenFramebuffers(1, &m_nFramebuffer);
        glGenRenderbuffers(1, &m_nColour);
        glBindRenderbuffer(GL_RENDERBUFFER, m_nColour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1024, 768);
        glBindFramebuffer(GL_FRAMEBUFFER, m_nFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_nColour);
        glViewport(0, 0, 1024, 768);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            why = "the framebuffer is incomplete";
            return false;
        }
        renderer = new COpenGLRenderer();
        system = new CSystem(renderer);
        return true;
    }
    ~CDeviceGui() {
        delete system;
        if (m_nFramebuffer != 0) glDeleteFramebuffers(1, &m_nFramebuffer);
        if (m_nColour != 0) glDeleteRenderbuffers(1, &m_nColour);
        m_Device.Close();
    }

    COpenGLRenderer* renderer = nullptr;
    CSystem* system = nullptr;

private:
    OrvoGLDevice m_Device;
    GLuint m_nFramebuffer = 0, m_nColour = 0;
};

}  // namespace guibench
