// A GUI frame: the screen of 500 labelled windows (CLabelScreen) redrawn in full, against the
// goal of 1 ms a frame, on the engine renderer over the headless back end and on the device
// renderer over Mesa's OpenGL. Each figure says what its clock holds:
// - EngineRendererFullRedraw: the GUI's own work of a redraw (every render cache rebuilt, every
//   quad queued, the engine geometry committed), nothing drawn;
// - EngineRendererFrameDrawn/whole: that, then the window's frame drawn by the headless back end
//   with every pixel finished; /changed: the frame drawn only where it changed (nothing, here:
//   the redraw gives the same picture);
// - DeviceRendererFullRedraw and DeviceRendererUnchangedFrame: the device renderer's frame with
//   the card's (Mesa's) drawing finished inside the clock (glFinish); "calls_us" is the part of
//   it until the GUI returns, before the drawing threads finish.
// The counters give the draw calls (engine batches, device calls) and the quads of a frame.

#include <chrono>

#include "engine/gui/GuiBenchSupport.h"

using namespace guibench;

namespace {

void BM_EngineRendererFullRedraw(benchmark::State& state) {
    if (!CLabelScreen::HaveFont()) {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    CEngineGui gui;
    CLabelScreen screen(*gui.system);
    for (auto _ : state) {
        RedrawAllWindows();
        gui.system->Render();
    }
    ReportBudget(state, 0.001, "goal_ratio");
    state.counters["draw_calls"] = double(gui.renderer->GetBatchCount());
    state.counters["quads"] = double(gui.renderer->GetQueuedQuadCount());
}
BENCHMARK(BM_EngineRendererFullRedraw)->Unit(benchmark::kMicrosecond);

void BM_EngineRendererFrameDrawn(benchmark::State& state) {
    if (!CLabelScreen::HaveFont()) {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    const bool whole = state.range(0) != 0;
    CEngineGui gui;
    CLabelScreen screen(*gui.system);
    RedrawAllWindows();
    gui.system->Render();
    gui.DrawFrame(true);
    for (auto _ : state) {
        RedrawAllWindows();
        gui.system->Render();
        gui.DrawFrame(whole);
    }
    ReportBudget(state, 0.001, "goal_ratio");
    const OrvoRaster::DrawQueue::FrameCounts& frames = gui.FrameCounts();
    state.counters["frames_not_drawn"] = double(frames.same);
    state.counters["quads"] = double(gui.renderer->GetQueuedQuadCount());
}
BENCHMARK(BM_EngineRendererFrameDrawn)->ArgName("whole")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void DeviceFrame(benchmark::State& state, bool redraw) {
    if (!CLabelScreen::HaveFont()) {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    CDeviceGui gui;
    std::string why;
    if (!gui.Open(why)) {
        state.SkipWithError(("no OpenGL 3.3 context: " + why).c_str());
        return;
    }
    CLabelScreen screen(*gui.system);
    RedrawAllWindows();
    gui.system->Render();
    glFinish();
    double calls = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (redraw) RedrawAllWindows();
        gui.system->Render();
        const auto returned = std::chrono::steady_clock::now();
        glFinish();
        const auto finished = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(finished - start).count());
        calls += std::chrono::duration<double>(returned - start).count();
    }
    ReportBudget(state, 0.001, "goal_ratio");
    state.counters["calls_us"] = state.iterations() > 0 ? 1e6 * calls / double(state.iterations()) : 0.0;
    state.counters["draw_calls"] = double(gui.renderer->GetLastDrawCalls());
    state.counters["quads"] = double(gui.renderer->GetQueuedQuadCount());
}

void BM_DeviceRendererFullRedraw(benchmark::State& state) {
    DeviceFrame(state, true);
}
BENCHMARK(BM_DeviceRendererFullRedraw)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_DeviceRendererUnchangedFrame(benchmark::State& state) {
    DeviceFrame(state, false);
}
BENCHMARK(BM_DeviceRendererUnchangedFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
