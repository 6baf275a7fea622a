// One key press in a multi-line edit box of 10,000 lines, against the goal of 2 ms: the typed
// character is inserted at the caret, the whole text is wrapped again (every change reformats),
// and the next frame redraws the box. The same without word wrap shows what wrapping adds.

#include "engine/gui/GuiBenchSupport.h"
#include "widgets/OrvoGUIWidgetSet.h"

using namespace guibench;

namespace {

// A 400 by 600 text area holding 10,000 lines of about 60 characters (each wraps once at 40).
class CEditor {
public:
    explicit CEditor(bool wrap) {
        system = new CSystem(new CNullRenderer());
        widgets = new CWidgetSetModule();
        AddMonoFont(*system->GetRenderer(), "Bench");
        CWindowManager& windows = CWindowManager::GetSingleton();
        CWindow* sheet = windows.CreateWindow("DefaultWindow", "root");
        system->SetGUISheet(sheet);
        sheet->MoveToFront();
        box = static_cast<CMultiLineEditbox*>(windows.CreateWindow("Orvo/MultiLineEditbox", "Memo"));
        box->SetArea(CURect(CUVector2(CUDim(0, 0), CUDim(0, 0)), CUVector2(CUDim(0, 416), CUDim(0, 600))));
        sheet->AddChildWindow(box);
        box->MoveToFront();
        box->SetWordWrapped(wrap);
        // Past the 65,534 units a box once held, whatever its default.
        box->SetMaxTextLength(1u << 20);
        CString text;
        const CString line = S("the quick brown fox jumps over the lazy dog, line number ");
        for (int i = 0; i < 10000; ++i) {
            text += line;
            text += S(std::to_string(i).c_str());
            text.push_back('\n');
        }
        box->SetText(text);
        box->SetCaratIndex(text.size() / 2);
        system->Render();
    }
    ~CEditor() {
        delete system;
        delete widgets;
    }
    CSystem* system;
    CWidgetSetModule* widgets;
    CMultiLineEditbox* box;
};

void TypeOneKey(benchmark::State& state, bool wrap) {
    CEditor editor(wrap);
    UEvent key{};
    int count = 0;
    for (auto _ : state) {
        // Typing a character and erasing it again keeps the text the same size across iterations.
        if (++count % 2 != 0) {
            key.key.type = E_BE_K_CHAR;
            key.key.unicode = 'x';
        } else {
            key.key.type = E_BE_KB_DOWN;
            key.key.scan_code = 14;  // Backspace
        }
        editor.system->InjectEvent(&key);
        editor.system->Render();
    }
    ReportBudget(state, 0.002, "goal_ratio");
    state.counters["lines"] = double(editor.box->GetLineCount());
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
