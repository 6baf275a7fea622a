// One key press in a multi-line edit box of 10,000 lines: the typed character is inserted at
// the caret and the whole text is wrapped again (every change reformats), against the budget
// of one 60 Hz frame (16.7 ms). The same without word wrap shows what wrapping adds.

#include <benchmark/benchmark.h>

#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIRenderer.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIWindowManager.h"
#include "widgets/OrvoGUIWidgetSet.h"

using namespace ORVOGUI;

namespace {

class BenchTexture : public CTexture {
public:
    explicit BenchTexture(CRenderer* owner) : CTexture(owner) {}
    void LoadFromFile(const CString&, const CString&) override {}
    void LoadFromMemory(const void*, unsigned, unsigned, bool) override {}
    std::uint16_t GetWidth() const override { return 256; }
    std::uint16_t GetHeight() const override { return 256; }
    void* OpenBuffer(std::int32_t*) override { return nullptr; }
    void CloseBuffer() override {}
};

class BenchRenderer : public CRenderer {
public:
    void AddQuad(const CRect&, float, const CTexture*, const CRect&, const CColorRect&,
                 std::int32_t) override {}
    void DrawQuads() override {}
    void ClearQuads() override {}
    void EnableQueueing(bool) override {}
    bool IsQueueing() const override { return true; }
    CTexture* CreateBlankTexture(float) override { return new BenchTexture(this); }
    CTexture* CreateTextureFromFile(const CString&, const CString&) override {
        return new BenchTexture(this);
    }
    CTexture* CreateTexture() override { return new BenchTexture(this); }
    void DestroyTexture(CTexture* texture) override { delete texture; }
    void DestroyAllTextures() override {}
    float GetDisplayWidth() const override { return 1024; }
    float GetDisplayHeight() const override { return 768; }
    CSize GetDisplaySize() const override { return CSize(1024, 768); }
    CRect GetDisplayRect() const override { return CRect(0, 0, 1024, 768); }
    unsigned GetMaxTextureSize() const override { return 1024; }
    unsigned GetHorizontalDpi() const override { return 96; }
    unsigned GetVerticalDpi() const override { return 96; }
};

// A 400 by 600 text area holding 10,000 lines of about 60 characters (each wraps once at 40).
class Editor {
public:
    explicit Editor(bool wrap) {
        system = new CSystem(new BenchRenderer());
        widgets = new CWidgetSetModule();
        CImageSet* set = CImageSetManager::GetSingleton().CreateImageSet(
            StringFromUTF8("Bench"), system->GetRenderer()->CreateTexture());
        set->DefineImage(StringFromUTF8("g"), CRect(0, 0, 8, 16), CVector2());
        CFont* font = CFontManager::GetSingleton().AddFont(NewObject<CFont>(StringFromUTF8("Bench")));
        for (utf32 cp = 32; cp < 127; ++cp) font->DefineGlyph(cp, set->GetImage(StringFromUTF8("g")), 10.0f);
        font->SetLineSpacing(20.0f);
        CWindowManager& windows = CWindowManager::GetSingleton();
        CWindow* sheet = windows.CreateWindow("DefaultWindow", "root");
        system->SetGUISheet(sheet);
        sheet->MoveToFront();
        box = static_cast<CMultiLineEditbox*>(windows.CreateWindow("Orvo/MultiLineEditbox", "Memo"));
        box->SetArea(CURect(CUVector2(CUDim(0, 0), CUDim(0, 0)), CUVector2(CUDim(0, 416), CUDim(0, 600))));
        sheet->AddChildWindow(box);
        box->MoveToFront();
        box->SetWordWrapped(wrap);
        box->SetMaxTextLength(1u << 20);  // the default cap (65,534 units) holds ~1,000 such lines
        CString text;
        const CString line = StringFromUTF8("the quick brown fox jumps over the lazy dog, line number ");
        for (int i = 0; i < 10000; ++i) {
            text += line;
            text += StringFromUTF8(std::to_string(i).c_str());
            text.push_back('\n');
        }
        box->SetText(text);
        box->SetCaratIndex(text.size() / 2);
    }
    ~Editor() {
        delete system;
        delete widgets;
    }
    CSystem* system;
    CWidgetSetModule* widgets;
    CMultiLineEditbox* box;
};

void ReportBudget(benchmark::State& state, const Editor& editor) {
    state.counters["frame_ratio"] = benchmark::Counter(
        double(state.iterations()) * (1.0 / 60.0), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["lines"] = double(editor.box->GetLineCount());
}

void TypeOneKey(benchmark::State& state, bool wrap) {
    Editor editor(wrap);
    UEvent key{};
    key.key.type = E_BE_K_CHAR;
    int count = 0;
    for (auto _ : state) {
        // Typing a word and erasing it again keeps the text the same size across iterations.
        if (++count % 2 != 0) {
            key.key.unicode = 'x';
            key.key.type = E_BE_K_CHAR;
        } else {
            key.key.type = E_BE_KB_DOWN;
            key.key.scan_code = 14;  // Backspace
        }
        editor.system->InjectEvent(&key);
    }
    ReportBudget(state, editor);
}

void BM_KeyPressWrapped(benchmark::State& state) {
    TypeOneKey(state, true);
}
BENCHMARK(BM_KeyPressWrapped)->Unit(benchmark::kMillisecond);

void BM_KeyPressUnwrapped(benchmark::State& state) {
    TypeOneKey(state, false);
}
BENCHMARK(BM_KeyPressUnwrapped)->Unit(benchmark::kMillisecond);

}  // namespace
