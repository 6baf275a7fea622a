#pragma once

// The host API's tests: the GUI started as the game starts it (through InitSystem, with a
// printer that keeps every line), a screen of plain windows under a sheet, and a font for the
// text widgets (every printable ASCII character 10 pixels wide, lines 20 pixels apart).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIRenderer.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "api/ZuriRURIMain.h"
#include "api/ZuriRURIWidgets.h"
#include "support/GuiReportLines.h"

namespace apitest {

// The host's printer (support/GuiReportLines.h), which also marks where an exception's report
// begins ("<") and ends (">").
class LinePrinter : public orvotest::GuiReportLines {
public:
    static LinePrinter& Get() {
        static LinePrinter printer;
        return printer;
    }
    void BeforePrintException() override { lines.emplace_back("<"); }
    void AfterPrintException() override { lines.emplace_back(">"); }
};

// A host functor that counts its calls and answers as told.
class Counter : public ORVOGUI::CEventFunctor {
public:
    explicit Counter(bool answer = false, std::vector<int>* order = nullptr, int id = 0)
        : m_bAnswer(answer), m_pOrder(order), m_nId(id) {}
    bool operator()(const ORVOGUI::CEventArgs&) override {
        ++calls;
        if (m_pOrder != nullptr) m_pOrder->push_back(m_nId);
        return m_bAnswer;
    }
    int calls = 0;

private:
    bool m_bAnswer;
    std::vector<int>* m_pOrder;
    int m_nId;
};

class ApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZURIRURI::SetProtectedMode(true);
        printer().lines.clear();
        ZURIRURI::InitSystem(nullptr, nullptr, &printer(), false, 2, true);
        ASSERT_TRUE(ZURIRURI::IsInitialized());
        root = ZURIRURI::CWidget("DefaultWindow", "root");
        root.SetRoot();
        ASSERT_TRUE(root.IsValid());
    }
    void TearDown() override {
        ZURIRURI::TermSystem();
        ZURIRURI::SetProtectedMode(true);
    }

    static LinePrinter& printer() { return LinePrinter::Get(); }

    // A window of type under parent (the root by default) at a pixel rectangle.
    ZURIRURI::CWidget Make(const char* type, const char* name, float x, float y, float w, float h,
                           ZURIRURI::CWidget* parent = nullptr) {
        ZURIRURI::CWidget widget(type, name);
        // Plain windows pass the mouse through, as sheets do; the screens' windows take it.
        if (ORVOGUI::CWindowManager::GetSingleton().IsWindowPresent(ORVOGUI::StringFromUTF8(name)))
            ORVOGUI::CWindowManager::GetSingleton()
                .GetWindow(ORVOGUI::StringFromUTF8(name))
                ->SetMousePassThroughEnabled(false);
        (parent != nullptr ? parent : &root)->AddChild(&widget);
        widget.SetSize(w, h, true);
        widget.SetPosition(x, y, true);
        return widget;
    }

    // The monospaced font of the text widgets, made the default font.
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

    static bool Inject(const ORVOGUI::UEvent& event) { return ZURIRURI::InjectEvent(&event); }
    // A press and release at one point, then the click the kernel recognises from them.
    static bool Click(int x, int y) {
        ORVOGUI::UEvent press{};
        press.mbtn.type = ORVOGUI::E_BE_MB_DOWN;
        press.mbtn.x = x;
        press.mbtn.y = y;
        Inject(press);
        press.mbtn.type = ORVOGUI::E_BE_MB_UP;
        Inject(press);
        ORVOGUI::UEvent e{};
        e.mclick.type = ORVOGUI::E_BE_M_CLICK;
        e.mclick.down_x = e.mclick.up_x = x;
        e.mclick.down_y = e.mclick.up_y = y;
        return Inject(e);
    }

    ZURIRURI::CWidget root;
};

}  // namespace apitest
