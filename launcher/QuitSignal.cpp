/*
 * Turns the ending signals into either a stored request, when a loop is listening, or an immediate
 * exit; the handler and the rest of the program share only lock-free atomics.
 */
#include "launcher/QuitSignal.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

namespace {

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<int> g_nRequest{0};
std::atomic<int> g_nListening{0};
std::atomic<int> g_nEndStatus{1};

static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch lock-free atomics");

extern "C" void OnQuitSignal(int signal) {
    if (g_nListening.load() > 0) {
        g_nRequest.store(signal);
        return;
    }
    // Nobody to end the program cleanly, and nothing half done: it ends here.
    ::_exit(g_nEndStatus.load());
}

}  // namespace

void CQuitSignal::Install(int endStatus) {
    // Stored before the handlers go in, so a signal that arrives straight away already exits with
    // this status.
    g_nEndStatus.store(endStatus);
    for (int signal : kSignals) std::signal(signal, OnQuitSignal);
}

int CQuitSignal::GetRequest() {
    return g_nRequest.load();
}

void CQuitSignal::Clear() {
    g_nRequest.store(0);
}

CQuitSignal::CListening::CListening() {
    g_nListening.fetch_add(1);
}

CQuitSignal::CListening::~CListening() {
    g_nListening.fetch_sub(1);
}
