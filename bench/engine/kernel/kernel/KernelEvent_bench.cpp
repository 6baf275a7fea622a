// Posting and dispatching kernel events, per event, against a std::deque of the same records:
// the raw queue (take a unit, post it, read the head, remove it) and the application's whole
// dispatch (event procedure, default filter, a registered handler's bound operation).

#include <benchmark/benchmark.h>

#include <deque>

#include "kernel/event.h"
#include "kernel/framework.h"
#include "kernel/system.h"
#include "platform/Report.h"

namespace {

constexpr int kBatch = 64;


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
        app.Init(false, false, E_CSA_ALL_INFO, false, 800, 600, nullptr);
        app.SetEventFilter(app.GetDefaultEventFilter());
        handler.Register();
    }
    ~Kernel() {
        handler.RequestUnregister(true);
        app.Term();
        ORVO_ReleaseKernelResources();
    }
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

void BM_DequePostDispatch(benchmark::State& state) {
    std::deque<ORVO_UEvent> queue;
    long sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            ORVO_UEvent event;
            event.user = ORVO_CUserEvent{};
            event.user.type = E_BE_USER;
            event.user.code = i;
            queue.push_back(event);
        }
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
