// A GUI frame: the screen of 500 labelled windows (CLabelScreen) redrawn in full, against the
// goal of 1 ms a redraw, on the engine renderer over the headless back end and on the device
// renderer over Mesa's OpenGL. One iteration is one redraw: every render cache rebuilt, every
// quad queued, and the engine geometry committed, or the device's batches handed to OpenGL. The
// device frames are timed up to the GUI's return (the calls the GUI makes, with what the driver
// does inside them); the drawing threads then finish the frame outside the clock (glFinish), and
// "with_finish_us" is the frame with that wait. The counters give the draw calls (engine batches,
// device calls) and the quads of a frame. An unchanged device frame only draws the batches it
// kept.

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
    double withFinish = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (redraw) RedrawAllWindows();
        gui.system->Render();
        const auto returned = std::chrono::steady_clock::now();
        glFinish();
        const auto finished = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(returned - start).count());
        withFinish += std::chrono::duration<double>(finished - start).count();
    }
    ReportBudget(state, 0.001, "goal_ratio");
    state.counters["with_finish_us"] =
        state.iterations() > 0 ? 1e6 * withFinish / double(state.iterations()) : 0.0;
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
