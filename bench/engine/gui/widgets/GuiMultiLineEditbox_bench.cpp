// One key press in a multi-line edit box of 10,000 lines, against the goal of 2 ms: the typed
// character is inserted at the caret, the whole text is wrapped again (every change reformats),
// and the next frame redraws the box. The same without word wrap shows what wrapping adds.

#include <chrono>
#include <string>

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

// A chat log (line colours, lines of their own heights, 300 pixels wide) against the goal of a
// frame's 2 ms, and against its baseline measured in the same run: one format of the same text
// afresh ("x_format" is an iteration's time over it), which any way of keeping the lines does.
//
// - BM_LogLongLine: a line as long as a message body carries (60,000 units: short words and a
//   few of 900 units each) added to a log that keeps its last 100 lines, the excess (some 2,000
//   lines) erased; the chat does it for seven boxes. The old cost, measured with this benchmark:
//   2.0 s a box, and 86 s with markers at the wrapped lines' starts (argument 1). Each excess
//   line was erased on its own and every erasure formatted the whole text again, a long word
//   measured anew for every line it wrapped into and every marker taken out and put back one by
//   one. Now: under a millisecond, about one format of the line.
// - BM_LogManyLines: 1,000 lines appended to a log of 100,000. The old cost: 16 ms (every
//   append formatted all of them, 33 times the format of the block alone); now the lines before
//   the append are kept.
class CLog {
public:
    explicit CLog(bool markers) {
        system = new CSystem(new CNullRenderer());
        widgets = new CWidgetSetModule();
        AddMonoFont(*system->GetRenderer(), "Bench");
        CWindowManager& windows = CWindowManager::GetSingleton();
        CWindow* sheet = windows.CreateWindow("DefaultWindow", "root");
        system->SetGUISheet(sheet);
        sheet->MoveToFront();
        box = MakeBox(windows, sheet, "Log", markers);
        fresh = MakeBox(windows, sheet, "Fresh", markers);
    }
    ~CLog() {
        delete system;
        delete widgets;
    }
    static COrvoMultiLineEditbox* MakeBox(CWindowManager& windows, CWindow* sheet, const char* name,
                                          bool markers) {
        auto* made = static_cast<COrvoMultiLineEditbox*>(windows.CreateWindow("Orvo/MultiLineEditbox", name));
        made->SetArea(CURect(CUVector2(CUDim(0, 0), CUDim(0, 0)), CUVector2(CUDim(0, 316), CUDim(0, 200))));
        sheet->AddChildWindow(made);
        made->SetReadOnly(true, false);
        made->SetLineColorMode(true);
        made->SetDynamicLineSpacing(true);
        made->SetVScrollbarStepLine(true);
        made->SetAutoNewLineTabCodepoint(' ');
        made->SetTabForAutoNewLine(markers);
        return made;
    }
    // The seconds one format of the text takes in a fresh box.
    double FormatOnce(const CString& text) {
        const auto start = std::chrono::steady_clock::now();
        fresh->SetText(text);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    void Append(const CString& line, std::uint32_t colour, std::size_t keep) {
        box->SetCurTextColor(colour);
        box->AppendText(line);
        box->SetCaratIndex(std::size_t(-1));
        if (keep > 0 && box->GetLineCount() > keep) box->EraseLines(0, box->GetLineCount() - keep);
    }
    CSystem* system;
    CWidgetSetModule* widgets;
    COrvoMultiLineEditbox* box;
    COrvoMultiLineEditbox* fresh;
};

CString LongChatLine() {
    std::string text = "(GM)[GM]:>";
    for (int word = 0; text.size() < 60000; ++word)
        text += (word % 9 == 0 ? std::string(900, 'w') : "word") + " ";
    return S((text + "\n").c_str());
}

// A GUI string is made from UTF-8 at most 65,535 units at a time: the lines go in one by one.
CString ShortLines(int count, int first) {
    CString text;
    for (int i = 0; i < count; ++i)
        text += S(("[Kim]:>line " + std::to_string(first + i) + " of the log\n").c_str());
    return text;
}

void BM_LogLongLine(benchmark::State& state) {
    CLog log(state.range(0) != 0);
    const CString line = LongChatLine();
    const CString before = ShortLines(100, 0);
    std::uint32_t colour = 0xFF000001u;
    for (auto _ : state) {
        state.PauseTiming();
        log.box->SetText(before);
        state.ResumeTiming();
        log.Append(line, colour++, 100);
        log.system->Render();
    }
    ReportBudget(state, 0.002, "goal_ratio");
    ReportBudget(state, log.FormatOnce(line), "x_format");
    state.counters["lines"] = double(log.box->GetLineCount());
}
BENCHMARK(BM_LogLongLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LogManyLines(benchmark::State& state) {
    CLog log(false);
    log.box->SetText(ShortLines(100000, 0));
    const CString block = ShortLines(1000, 100000);
    std::uint32_t colour = 0xFF000001u;
    for (auto _ : state) {
        state.PauseTiming();
        log.box->EraseLines(log.box->GetLineCount() - 1001, 1000);
        state.ResumeTiming();
        log.Append(block, colour++, 0);
        log.system->Render();
    }
    ReportBudget(state, 0.002, "goal_ratio");
    ReportBudget(state, log.FormatOnce(block), "x_format");
    state.counters["lines"] = double(log.box->GetLineCount());
}
BENCHMARK(BM_LogManyLines)->Unit(benchmark::kMillisecond);

}  // namespace
