#pragma once

// The kernel started on its headless game window with the GUI started on that window (as the
// game starts both), a sheet as the GUI's root, the code buffers of the interpreter and a
// monospaced font for the text widgets (every printable ASCII character 10 pixels wide).

#include <string>
#include <vector>

#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIRenderer.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIWindowManager.h"
#include "api/ZuriRURIMain.h"
#include "api/ZuriRURIWidgets.h"
#include "engine/kernel/kernel/WindowFixture.h"
#include "guiwin/debugwin.h"
#include "guiwin/imewin.h"
#include "guiwin/kernelguiwin.h"
#include "kernel/PyCodeBuf.h"
#include "support/GuiReportLines.h"

namespace guiwintest {

using LinePrinter = orvotest::GuiReportLines;

class GuiWinTest : public kerneltest::WindowTest {
protected:
    void SetUp() override {
        StartWindow(console());
        if (CPyCodeBufMgr::GetInstancePtr() == nullptr) CPyCodeBufMgr::Create();
        LinePrinter::Get().lines.clear();
        m_pWindow = KernelGamePlatformWindow();
        // As the game hands it over: the kernel's handle of its game window.
        ZURIRURI::InitSystem(ORVO_GetGameWinHWNDP(), nullptr, &LinePrinter::Get(), false, 2, true);
        ASSERT_TRUE(ZURIRURI::IsInitialized());
        m_root = ZURIRURI::CWidget("DefaultWindow", "root");
        m_root.SetRoot();
        ASSERT_TRUE(m_root.IsValid());
        AddFont();
    }
    void TearDown() override {
        CKernelGuiWindows::Close();
        ZURIRURI::TermSystem();
        CPyCodeBufMgr::Destroy();
    }
    virtual bool console() const { return true; }

    static ORVOGUI::CWindow* Core(const std::string& name) {
        ORVOGUI::CWindowManager& windows = ORVOGUI::CWindowManager::GetSingleton();
        const ORVOGUI::CString key = ORVOGUI::StringFromUTF8(name.c_str());
        return windows.IsWindowPresent(key) ? windows.GetWindow(key) : nullptr;
    }
    static std::string Text(const char* name) {
        ZURIRURI::CWidget widget = ZURIRURI::GetWidget(name);
        const char* text = widget.GetText();
        return text != nullptr ? text : "";
    }

    static bool Inject(const ORVOGUI::UEvent& event) { return ZURIRURI::InjectEvent(&event); }
    static void Key(uint8_t scanCode, bool down) {
        ORVOGUI::UEvent e{};
        e.key.type = down ? ORVOGUI::E_BE_KB_DOWN : ORVOGUI::E_BE_KB_UP;
        e.key.scan_code = scanCode;
        Inject(e);
    }
    // Alt held around one key.
    static void AltKey(uint8_t scanCode) {
        Key(56, true);
        Key(scanCode, true);
        Key(scanCode, false);
        Key(56, false);
    }
    static void Click(int x, int y) {
        ORVOGUI::UEvent e{};
        e.mbtn.type = ORVOGUI::E_BE_MB_DOWN;
        e.mbtn.x = x;
        e.mbtn.y = y;
        Inject(e);
        e.mbtn.type = ORVOGUI::E_BE_MB_UP;
        Inject(e);
    }

    platform::Window* m_pWindow = nullptr;
    ZURIRURI::CWidget m_root;

private:
    void AddFont() {
        using namespace ORVOGUI;
        CRenderer* renderer = CSystem::GetSingleton().GetRenderer();
        CImageSet* glyphs = CImageSetManager::GetSingleton().CreateImageSet(StringFromUTF8("Glyphs"),
                                                                            renderer->CreateTexture());
        glyphs->DefineImage(StringFromUTF8("g"), CRect(0, 0, 8, 16), CVector2());
        CFont* font = CFontManager::GetSingleton().AddFont(new CFont(StringFromUTF8("Mono")));
        for (utf32 cp = 32; cp < 127; ++cp)
            font->DefineGlyph(cp, glyphs->GetImage(StringFromUTF8("g")), 10.0f);
        font->SetLineSpacing(20.0f);
        font->SetBaseline(16.0f);
    }
};

}  // namespace guiwintest
