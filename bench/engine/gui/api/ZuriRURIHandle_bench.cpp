// A call through the host API's widget handle (generation check, error convention, guard)
// against the same work as a direct member call on the window, in the same run: reading a
// state flag, and setting a window's text.

#include <benchmark/benchmark.h>

#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "api/ZuriRURIMain.h"

namespace {

class QuietPrinter : public ZURIRURI::CPrinter {
public:
    int Execute(void*, void*) override { return 0; }
};

struct Screen {
    Screen() {
        ZURIRURI::InitSystem(nullptr, nullptr, &printer, false, 2, true);
        root = ZURIRURI::CWidget("DefaultWindow", "root");
        root.SetRoot();
        label = ZURIRURI::CWidget("DefaultWindow", "label");
        root.AddChild(&label);
    }
    ~Screen() { ZURIRURI::TermSystem(); }
    QuietPrinter printer;
    ZURIRURI::CWidget root, label;
};

ORVOGUI::CWindow* WindowOf(const char* name) {
    return ORVOGUI::CWindowManager::GetSingleton().GetWindow(ORVOGUI::StringFromUTF8(name));
}

void BM_HandleIsVisible(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) benchmark::DoNotOptimize(screen.label.IsVisible(false));
}
BENCHMARK(BM_HandleIsVisible);

void BM_DirectIsVisible(benchmark::State& state) {
    Screen screen;
    ORVOGUI::CWindow* window = WindowOf("label");
    for (auto _ : state) {
        benchmark::DoNotOptimize(window);
        benchmark::DoNotOptimize(window->IsVisible(false));
    }
}
BENCHMARK(BM_DirectIsVisible);

void BM_HandleSetText(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) screen.label.SetText("score 3 : 2", false);
}
BENCHMARK(BM_HandleSetText);

void BM_DirectSetText(benchmark::State& state) {
    Screen screen;
    ORVOGUI::CWindow* window = WindowOf("label");
    for (auto _ : state) window->SetText(ORVOGUI::StringFromUTF8("score 3 : 2"));
}
BENCHMARK(BM_DirectSetText);

}  // namespace
