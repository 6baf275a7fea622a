// Posting and dispatching kernel events, per event, against a std::deque of the same records:
// the post alone (a batch of 1,024 posts timed, the queue emptied outside the clock, against as
// many push_backs), the raw queue (take a unit, post it, read the head, remove it) and the
// application's whole dispatch (event procedure, default filter, a registered handler's bound
// operation).
//
// The kernel's start makes the engine on the headless render back end; its plug-in is found
// through a resource configuration in a temporary folder, so the program runs from any folder.
// When the kernel cannot start, the program says why and ends with status 1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "kernel/event.h"
#include "kernel/framework.h"
#include "kernel/system.h"
#include "platform/Report.h"
#include "support/EngineFolder.h"

namespace {

constexpr int kBatch = 64;

// Keeps the warnings and errors reported while the kernel starts, without showing them, so
// that a start that fails can say why.
class QuietReports final : public platform::ReportSink {
public:
    QuietReports() : m_pPrevious(platform::SetReportSink(this)) {}
    ~QuietReports() override { platform::SetReportSink(m_pPrevious); }
    QuietReports(const QuietReports&) = delete;
    QuietReports& operator=(const QuietReports&) = delete;

    void Report(const platform::ReportEntry& entry) override {
        if (entry.level == platform::ReportLevel::Print) return;
        if (m_strText.size() < 4096) m_strText.append(entry.text).append("\n");
    }
    const std::string& Text() const { return m_strText; }

private:
    platform::ReportSink* m_pPrevious;
    std::string m_strText;
};

[[noreturn]] void CannotStart(const std::string& why, const std::string& reports) {
    std::fprintf(stderr, "KernelEvent_bench: the kernel cannot start: %s\n%s", why.c_str(), reports.c_str());
    std::exit(1);
}

// The folder of the headless back end's plug-in, made once the plug-in is known to be there.
std::unique_ptr<orvotest::EngineFolder> MakeEngineFolder() {
    const std::string plugin = ORVO_RENDER_PLUGIN_PATH;
    if (!std::filesystem::exists(plugin)) CannotStart("the render plug-in " + plugin + " is missing", "");
    return std::make_unique<orvotest::EngineFolder>(plugin);
}

class Handler : public ORVO_COnBasicEvent {
public:
    Handler() : ORVO_COnBasicEvent(1, "BenchHandler") {}
    unsigned OnUser(ORVO_UEvent* event) override {
        sum += event->user.code;
        return E_EPR_PROCESS;
    }
    unsigned OnFrame(ORVO_UEvent*) override { return E_EPR_PROCESS; }
    long sum = 0;
};

struct Kernel {
    Kernel() {
        {
            QuietReports reports;
            platform::ScopedFatalErrorHandler fatal([this, &reports](std::string_view message) {
                engine.reset();  // the temporary folder goes before the process ends
                CannotStart(std::string(message), reports.Text());
            });
            app.Init(false, false, E_CSA_ALL_INFO, false, 800, 600, nullptr);
        }
        app.SetEventFilter(app.GetDefaultEventFilter());
        handler.Register();
    }
    ~Kernel() {
        handler.RequestUnregister(true);
        app.Term();
        ORVO_ReleaseKernelResources();
    }
    std::unique_ptr<orvotest::EngineFolder> engine = MakeEngineFolder();
    platform::ReportSilencer silent;
    ORVO_CApp app;
    Handler handler;
};

Kernel& TheKernel() {
    static Kernel kernel;
    return kernel;
}

long Consume(const ORVO_UEvent& event) {
    return event.user.code;
}

constexpr int kPostBatch = 1024;

ORVO_UEvent UserRecord(int code) {
    ORVO_UEvent event;
    event.user = ORVO_CUserEvent{};
    event.user.type = E_BE_USER;
    event.user.code = code;
    return event;
}

void BM_DequePost(benchmark::State& state) {
    std::deque<ORVO_UEvent> queue;
    long sum = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kPostBatch; ++i) queue.push_back(UserRecord(i));
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        while (!queue.empty()) {
            sum += Consume(queue.front());
            queue.pop_front();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kPostBatch);
}
BENCHMARK(BM_DequePost)->UseManualTime();

void BM_KernelPost(benchmark::State& state) {
    TheKernel();
    long sum = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kPostBatch; ++i) ORVO_PostUserEventS(E_BE_USER, i, nullptr, nullptr);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        while (ORVO_UEvent* event = ORVO_GetEvent(false)) {
            sum += Consume(*event);
            ORVO_RemoveEvent();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kPostBatch);
}
BENCHMARK(BM_KernelPost)->UseManualTime();

void BM_DequePostDispatch(benchmark::State& state) {
    std::deque<ORVO_UEvent> queue;
    long sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) queue.push_back(UserRecord(i));
        while (!queue.empty()) {
            sum += Consume(queue.front());
            queue.pop_front();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_DequePostDispatch);

void BM_KernelQueuePostDispatch(benchmark::State& state) {
    TheKernel();
    long sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) ORVO_PostUserEventS(E_BE_USER, i, nullptr, nullptr);
        while (ORVO_UEvent* event = ORVO_GetEvent(false)) {
            sum += Consume(*event);
            ORVO_RemoveEvent();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_KernelQueuePostDispatch);

void BM_KernelEventProcDispatch(benchmark::State& state) {
    Kernel& kernel = TheKernel();
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) ORVO_PostUserEventS(E_BE_USER, i, nullptr, nullptr);
        kernel.app.EventProc();
    }
    benchmark::DoNotOptimize(kernel.handler.sum);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_KernelEventProcDispatch);

}  // namespace
