#pragma once

// Shared by the GUI's tests: a renderer that records the quads it is given, a debug printer
// that keeps what it is told, and a fixture that brings the GUI system up around each test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OrvoGUIInputEvent.h"
#include "OrvoGUIRenderer.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"

namespace guitest {

using namespace ORVOGUI;

inline CString S(const char* text) {
    return StringFromUTF8(text);
}

class RecordingTexture : public CTexture {
public:
    RecordingTexture(CRenderer* owner, unsigned size) : CTexture(owner), m_nSize(std::uint16_t(size)) {}
    void LoadFromFile(const CString&, const CString&) override {}
    void LoadFromMemory(const void*, unsigned, unsigned, bool) override {}
    std::uint16_t GetWidth() const override { return m_nSize; }
    std::uint16_t GetHeight() const override { return m_nSize; }
    void* OpenBuffer(std::int32_t*) override { return nullptr; }
    void CloseBuffer() override {}

private:
    std::uint16_t m_nSize;
};

struct Quad {
    CRect dest;
    float z;
    const CTexture* texture;
    CRect textureRect;
    std::int32_t grouping;
    std::int32_t group;
};

class RecordingRenderer : public CRenderer {
public:
    RecordingRenderer(float width = 800.0f, float height = 600.0f) : m_Size(width, height) {}
    ~RecordingRenderer() override { DestroyAllTextures(); }

    void AddQuad(const CRect& dest, float z, const CTexture* texture, const CRect& textureRect,
                 const CColorRect&, std::int32_t) override {
        quads.push_back(Quad{dest, z, texture, textureRect, GetQuadGroupingMode(), m_nGroup});
    }
    void DrawQuads() override { ++drawCalls; }
    void ClearQuads() override {
        quads.clear();
        ++clearCalls;
    }
    void SetCurAddQuadGrp(std::int32_t group) override { m_nGroup = group; }
    std::int32_t GetCurAddQuadGrp() const override { return m_nGroup; }
    void EnableQueueing(bool enabled) override { m_bQueueing = enabled; }
    bool IsQueueing() const override { return m_bQueueing; }
    CTexture* CreateBlankTexture(float size) override {
        return Keep(new RecordingTexture(this, unsigned(size)));
    }
    CTexture* CreateTextureFromFile(const CString&, const CString&) override {
        return Keep(new RecordingTexture(this, 256));
    }
    CTexture* CreateTexture() override { return Keep(new RecordingTexture(this, 256)); }
    void DestroyTexture(CTexture* texture) override {
        for (auto it = m_Textures.begin(); it != m_Textures.end(); ++it)
            if (*it == texture) {
                delete texture;
                m_Textures.erase(it);
                return;
            }
    }
    void DestroyAllTextures() override {
        for (CTexture* texture : m_Textures) delete texture;
        m_Textures.clear();
    }
    float GetDisplayWidth() const override { return m_Size.width; }
    float GetDisplayHeight() const override { return m_Size.height; }
    CSize GetDisplaySize() const override { return m_Size; }
    CRect GetDisplayRect() const override { return CRect(0, 0, m_Size.width, m_Size.height); }
    unsigned GetMaxTextureSize() const override { return 1024; }
    unsigned GetHorizontalDpi() const override { return 96; }
    unsigned GetVerticalDpi() const override { return 96; }

    void Resize(float width, float height) {
        m_Size = CSize(width, height);
        NotifyDisplayModeChanged();
    }

    std::vector<Quad> quads;
    int drawCalls = 0;
    int clearCalls = 0;

private:
    CTexture* Keep(CTexture* texture) {
        m_Textures.push_back(texture);
        return texture;
    }

    CSize m_Size;
    std::int32_t m_nGroup = -1;
    bool m_bQueueing = false;
    std::vector<CTexture*> m_Textures;
};

class CapturePrinter : public CDebugPrinter {
public:
    CapturePrinter() { m_pPrevious = SetDebugPrinter(this); }
    ~CapturePrinter() override { SetDebugPrinter(m_pPrevious); }
    void BeginException() override {}
    void EndException() override {}
    void Print(const char* text) override { lines.emplace_back(text); }
    bool Saw(const std::string& text) const {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines;

private:
    CDebugPrinter* m_pPrevious;
};

// A GUI system over a recording renderer of 800 by 600, with a sheet set as root.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = new RecordingRenderer();
        system = new CSystem(renderer);
        windows = &CWindowManager::GetSingleton();
        sheet = windows->CreateWindow("DefaultWindow", "root");
        system->SetGUISheet(sheet);
    }
    void TearDown() override { delete system; }

    // A plain window under parent at a pixel rectangle.
    CWindow* Make(const char* name, CWindow* parent, float x, float y, float w, float h) {
        CWindow* window = windows->CreateWindow("DefaultWindow", name);
        window->SetMousePassThroughEnabled(false);
        window->SetArea(
            CURect(CUVector2(CUDim(0, x), CUDim(0, y)), CUVector2(CUDim(0, x + w), CUDim(0, y + h))));
        parent->AddChildWindow(window);
        return window;
    }

    bool Inject(const UEvent& event) { return system->InjectEvent(&event); }
    static UEvent Button(EBasicEvent kind, int button, int x, int y) {
        UEvent e{};
        e.mbtn.type = kind;
        e.mbtn.btn = std::uint8_t(button);
        e.mbtn.x = x;
        e.mbtn.y = y;
        return e;
    }
    static UEvent Move(int x, int y, int dx = 0, int dy = 0) {
        UEvent e{};
        e.mmove.type = E_BE_M_MOVE;
        e.mmove.x = x;
        e.mmove.y = y;
        e.mmove.delta_x = dx;
        e.mmove.delta_y = dy;
        return e;
    }
    static UEvent Click(int button, int downX, int downY, int upX, int upY) {
        UEvent e{};
        e.mclick.type = E_BE_M_CLICK;
        e.mclick.key = std::uint8_t(button);
        e.mclick.down_x = downX;
        e.mclick.down_y = downY;
        e.mclick.up_x = upX;
        e.mclick.up_y = upY;
        return e;
    }
    static UEvent Key(EBasicEvent kind, int scanCode, std::uint32_t mod = 0) {
        UEvent e{};
        e.key.type = kind;
        e.key.scan_code = std::uint8_t(scanCode);
        e.key.orvo_mod = mod;
        return e;
    }
    static UEvent Char(std::uint32_t codepoint) {
        UEvent e{};
        e.key.type = E_BE_K_CHAR;
        e.key.unicode = codepoint;
        return e;
    }

    RecordingRenderer* renderer = nullptr;
    CSystem* system = nullptr;
    CWindowManager* windows = nullptr;
    CWindow* sheet = nullptr;
};

// Records "<window>:<event>" for every window event it is subscribed to.
class EventLog {
public:
    void Watch(CWindow* window, const char* event, bool handled = false) {
        auto* subscriber = new Recorder(this, window->GetName(), event, handled);
        window->SubscribeEvent(StringFromUTF8(event), subscriber);
    }
    std::vector<std::string> entries;

private:
    class Recorder : public CSubscriberInterface {
    public:
        Recorder(EventLog* log, const CString& window, const char* event, bool handled)
            : m_pLog(log), m_strEntry(std::string(StringToUTF8(window)) + ":" + event), m_bHandled(handled) {}
        bool operator()(const CEventArgs&) override {
            m_pLog->entries.push_back(m_strEntry);
            return m_bHandled;
        }

    private:
        EventLog* m_pLog;
        std::string m_strEntry;
        bool m_bHandled;
    };
};

}  // namespace guitest
