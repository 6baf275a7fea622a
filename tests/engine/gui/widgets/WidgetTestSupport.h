#pragma once

// The widgets' tests: the GUI system over the recording renderer with the widget set's
// factories registered and a monospaced default font (every printable ASCII character and a
// few others 10 pixels wide, lines 20 pixels apart; the line break has no glyph).

#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "engine/gui/GuiTestSupport.h"
#include "widgets/OrvoGUIWidgetSet.h"

namespace guitest {

class WidgetTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        widgets = new CWidgetSetModule();
        CImageSet* glyphs =
            CImageSetManager::GetSingleton().CreateImageSet(S("Glyphs"), renderer->CreateTexture());
        glyphs->DefineImage(S("g"), CRect(0, 0, 8, 16), CVector2());
        glyphs->DefineImage(S("brush"), CRect(0, 0, 4, 4), CVector2());
        glyph = glyphs->GetImage(S("g"));
        brush = glyphs->GetImage(S("brush"));
        font = CFontManager::GetSingleton().AddFont(new CFont(S("Mono")));
        for (utf32 cp = 32; cp < 127; ++cp) font->DefineGlyph(cp, glyph, 10.0f);
        font->DefineGlyph(0x00E9, glyph, 10.0f);   // é
        font->DefineGlyph(0x1F600, glyph, 10.0f);  // an emoji outside the 16-bit range
        font->DefineGlyph(9, glyph, 10.0f);
        font->SetLineSpacing(20.0f);
        font->SetBaseline(16.0f);
        sheet->MoveToFront();
    }
    // The windows go with the system, through the factories, which therefore go last.
    void TearDown() override {
        GuiTest::TearDown();
        delete widgets;
    }

    template <typename T>
    T* Create(const char* type, const char* name, float x, float y, float w, float h,
              CWindow* parent = nullptr) {
        CWindow* window = windows->CreateWindow(type, name);
        window->SetArea(
            CURect(CUVector2(CUDim(0, x), CUDim(0, y)), CUVector2(CUDim(0, x + w), CUDim(0, y + h))));
        (parent != nullptr ? parent : sheet)->AddChildWindow(window);
        return static_cast<T*>(window);
    }

    void Press(int x, int y, int button = 0) { Inject(Button(E_BE_MB_DOWN, button, x, y)); }
    void Release(int x, int y, int button = 0) { Inject(Button(E_BE_MB_UP, button, x, y)); }
    void MoveTo(int x, int y) { Inject(Move(x, y)); }
    void Type(const char* text) {
        for (utf32 cp : StringFromUTF8(text)) Inject(Char(cp));
    }
    bool KeyDown(int code) { return Inject(Key(E_BE_KB_DOWN, code)); }
    void KeyUp(int code) { Inject(Key(E_BE_KB_UP, code)); }
    // A key with Shift held around it.
    void ShiftKey(int code) {
        KeyDown(42);
        KeyDown(code);
        KeyUp(42);
    }
    void Wheel(float change) {
        UEvent e{};
        e.mwheelroll.type = E_BE_M_WHEELROLL;
        e.mwheelroll.z = change;
        Inject(e);
    }
    static std::string U8(const CString& text) { return StringToUTF8(text); }

    CWidgetSetModule* widgets = nullptr;
    CFont* font = nullptr;
    const CImage* glyph = nullptr;
    const CImage* brush = nullptr;
};

}  // namespace guitest
