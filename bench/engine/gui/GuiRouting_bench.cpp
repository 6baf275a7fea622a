// Input routing and screen layout over a screen of 500 windows, against the budget of one
// full-screen frame (2 ms): one mouse move routed through the tree, and a full relayout with
// every window rebuilding and replaying its render cache.
//
// The window under the pointer is found from the top down, into a child's subtree only where
// the point lies inside it; its baseline in the same run is the walk it replaced, as it was
// (CWindow::GetChildAtPosition before the subtrees were passed over: into every visible child's
// subtree first, then the child itself), over the same points (BM_HitTestPreviousWalk against
// BM_HitTestTopDown). Both find the same windows.

#include "OrvoGUIWindowFactory.h"
#include "engine/gui/GuiBenchSupport.h"

using namespace guibench;

namespace {

const CImage* g_pBoxImage = nullptr;

// A window that draws one framed image, as a simple widget would.
class BoxWindow : public CWindow {
public:
    using CWindow::CWindow;

protected:
    void PopulateRenderCache() override {
        const CSize size = GetPixelSize();
        GetRenderCache().CacheImage(*g_pBoxImage, CRect(0, 0, size.width, size.height), 0.0f,
                                    CColorRect(CColor(0xFFFFFFFFu)));
    }
};

class BoxFactory : public CWindowFactory {
public:
    BoxFactory() : CWindowFactory(StringFromUTF8("Bench/Box")) {}
    CWindow* CreateWindow(const CString& name) override { return new BoxWindow(m_strType, name); }
    void DestroyWindow(CWindow* window) override { delete window; }
};

// A sheet with 10 panels of 7 groups of 6 boxes: 500 windows below the root, sized relative
// to their parents so that a display change lays every one of them out again.
class Screen {
public:
    Screen() {
        renderer = new CNullRenderer();
        system = new CSystem(renderer);
        CImageSet* set = CImageSetManager::GetSingleton().CreateImageSet(StringFromUTF8("Bench"),
                                                                         renderer->CreateTexture());
        set->DefineImage(StringFromUTF8("Box"), CRect(0, 0, 32, 32), CVector2());
        g_pBoxImage = set->GetImage(StringFromUTF8("Box"));
        CWindowFactoryManager::GetSingleton().AddFactory(&factory);
        CWindowManager& windows = CWindowManager::GetSingleton();
        sheet = windows.CreateWindow("DefaultWindow", "root");
        system->SetGUISheet(sheet);
        sheet->MoveToFront();
        int count = 0;
        for (int p = 0; p < 10; ++p) {
            CWindow* panel = Add(sheet, 0.1f * float(p % 5), 0.5f * float(p / 5), 0.19f, 0.49f, count);
            for (int g = 0; g < 7; ++g) {
                CWindow* group = Add(panel, 0.02f, 0.02f + 0.14f * float(g), 0.96f, 0.13f, count);
                for (int b = 0; b < 6; ++b) Add(group, 0.02f + 0.16f * float(b), 0.1f, 0.15f, 0.8f, count);
            }
        }
        windowCount = count;
        system->Render();
    }
    ~Screen() { delete system; }

    CWindow* Add(CWindow* parent, float x, float y, float w, float h, int& count) {
        CWindow* window = CWindowManager::GetSingleton().CreateWindow("Bench/Box", "");
        window->SetArea(
            CURect(CUVector2(CUDim(x, 0), CUDim(y, 0)), CUVector2(CUDim(x + w, 0), CUDim(y + h, 0))));
        parent->AddChildWindow(window);
        ++count;
        return window;
    }

    BoxFactory factory;
    CNullRenderer* renderer;
    CSystem* system;
    CWindow* sheet;
    int windowCount = 0;
};

// Points across the screen, the same for every benchmark here.
CVector2 PointOfStep(int step) {
    return CVector2(float((step * 37) % 1024), float((step * 53) % 768));
}

void BM_RouteMouseMove(benchmark::State& state) {
    Screen screen;
    UEvent move{};
    move.mmove.type = E_BE_M_MOVE;
    int step = 0;
    for (auto _ : state) {
        // Across the screen, so that enter and leave happen along the way.
        const CVector2 point = PointOfStep(step++);
        move.mmove.x = int(point.x);
        move.mmove.y = int(point.y);
        benchmark::DoNotOptimize(screen.system->InjectEvent(&move));
    }
    state.counters["windows"] = screen.windowCount;
    ReportBudget(state, 0.002);
}
BENCHMARK(BM_RouteMouseMove);

// The hit test's previous implementation, statement for statement (the member function's body,
// its draw list read through the accessor).
CWindow* PreviousGetChildAtPosition(const CWindow& parent, const CVector2& position) {
    const CWindowList& drawList = parent.GetDrawList();
    for (auto it = drawList.rbegin(); it != drawList.rend(); ++it) {
        CWindow* child = *it;
        if (!child->IsVisible()) continue;
        if (CWindow* deeper = PreviousGetChildAtPosition(*child, position)) return deeper;
        if (child->IsHit(position)) return child;
    }
    return nullptr;
}

void BM_HitTestTopDown(benchmark::State& state) {
    Screen screen;
    int step = 0;
    for (auto _ : state) benchmark::DoNotOptimize(screen.sheet->GetChildAtPosition(PointOfStep(step++)));
    state.counters["windows"] = screen.windowCount;
}
BENCHMARK(BM_HitTestTopDown);

void BM_HitTestPreviousWalk(benchmark::State& state) {
    Screen screen;
    // The same answers, or the comparison would mean nothing.
    for (int step = 0; step < 1000; ++step)
        if (PreviousGetChildAtPosition(*screen.sheet, PointOfStep(step)) !=
            screen.sheet->GetChildAtPosition(PointOfStep(step))) {
            state.SkipWithError("the walks find different windows");
            return;
        }
    int step = 0;
    for (auto _ : state) {
        const CVector2 point = PointOfStep(step++);
        benchmark::DoNotOptimize(PreviousGetChildAtPosition(*screen.sheet, point));
    }
    state.counters["windows"] = screen.windowCount;
}
BENCHMARK(BM_HitTestPreviousWalk);

void BM_LayoutAndCacheScreen(benchmark::State& state) {
    Screen screen;
    bool big = false;
    for (auto _ : state) {
        // A display change: every window is laid out again and rebuilds its render cache.
        big = !big;
        screen.sheet->SetSize(CUVector2(CUDim(big ? 1.0f : 0.9f, 0), CUDim(big ? 1.0f : 0.9f, 0)));
        screen.system->Render();
        benchmark::DoNotOptimize(screen.renderer->quads.data());
    }
    state.counters["quads"] = double(screen.renderer->quads.size());
    ReportBudget(state, 0.002);
}
BENCHMARK(BM_LayoutAndCacheScreen);

// Replaying the kept caches only (a frame in which nothing changed).
void BM_RedrawUnchangedScreen(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        screen.system->SignalRedraw();
        screen.system->Render();
        benchmark::DoNotOptimize(screen.renderer->quads.data());
    }
    ReportBudget(state, 0.002);
}
BENCHMARK(BM_RedrawUnchangedScreen);

}  // namespace
