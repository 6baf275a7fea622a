#pragma once

// The kernel started on a fake clock, with everything it reports captured and its fatal errors
// thrown as exceptions, so a test can drive frames by hand and see what would have ended the
// process. A scripted message source stands in for the window messages and a counting script
// host for the interpreter.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "kernel/Console.h"
#include "kernel/KernelSeams.h"
#include "kernel/framework.h"
#include "kernel/object.h"
#include "kernel/system.h"
#include "platform/Clock.h"
#include "platform/Report.h"
#include "support/EngineFolder.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"

namespace kerneltest {

struct FatalCaught : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Window messages taken one per pump call; a message may carry an action run on dispatch.
// Every look at the queue costs the fake clock a tenth of a millisecond, as a real pump call
// takes time, so a loop that polls without sleeping still moves on.
class ScriptedMessages : public CSysMessageSource {
public:
    explicit ScriptedMessages(platform::FakeClock* clock) : m_pClock(clock) {}
    void Push(uint32_t message, std::function<void()> action = nullptr) {
        m_queue.push_back({message, action});
    }
    void PushQuit() { Push(ORVO_WM_QUIT); }
    bool Take(ORVO_SSysMessage* message) override {
        m_pClock->Advance(100);
        if (m_queue.empty()) return false;
        m_current = m_queue.front();
        m_queue.pop_front();
        *message = ORVO_SSysMessage{m_current.message, 0, 0};
        return true;
    }
    void Dispatch(const ORVO_SSysMessage& message) override {
        dispatched.push_back(message.message);
        if (m_current.action) m_current.action();
    }
    size_t Pending() const { return m_queue.size(); }

    std::vector<uint32_t> dispatched;

private:
    struct Entry {
        uint32_t message;
        std::function<void()> action;
    };
    platform::FakeClock* m_pClock;
    std::deque<Entry> m_queue;
    Entry m_current{};
};

// Counts references by object address; objects are any addresses the test chooses.
class CountingScriptHost : public CKernelScriptHost {
public:
    void IncRef(PyObject* object) override { ++refs[object]; }
    void DecRef(PyObject* object) override { --refs[object]; }
    PyObject* NewNoneRef() override {
        ++refs[None()];
        return None();
    }
    bool PrintPendingError() override {
        ++errorChecks;
        return false;
    }
    void RunCodeBuffers() override { ++codeBufferRuns; }
    bool HasFrameBreakpoints() override { return breakpoints; }
    void ResetFrameBreakpoints() override { ++breakpointResets; }
    void CheckFrameBreakpoints(const char* label) override { labels.push_back(label); }

    static PyObject* Object(int n) {
        static char storage[8];
        return reinterpret_cast<PyObject*>(&storage[n]);
    }
    static PyObject* None() { return Object(7); }
    bool Saw(const std::string& label) const {
        for (const auto& l : labels)
            if (l == label) return true;
        return false;
    }

    std::map<PyObject*, int> refs;
    int errorChecks = 0;
    int codeBufferRuns = 0;
    int breakpointResets = 0;
    bool breakpoints = false;
    std::vector<std::string> labels;
};

// An object that the kernel still names after a fatal error or an exception stopped it
// half-way (a task left scheduled, a handler left registered): destroying it would be fatal,
// so it is kept, reachable, for the rest of the process.
template <typename T, typename... Args>
T* Abandon(Args&&... args) {
    static std::vector<void*>* kept = new std::vector<void*>;
    T* object = new T(std::forward<Args>(args)...);
    kept->push_back(object);
    return object;
}

class KernelTest : public ::testing::Test {
protected:
    KernelTest() : m_fatal([](std::string_view message) { throw FatalCaught(std::string(message)); }) {
        platform::SetSystemClock(&m_clock);
        KernelSetScriptHost(&m_script);
        ORVO_SetSysMessageSource(&m_messages);
    }
    ~KernelTest() override {
        if (m_bStarted && !KernelIsSystemTerminated()) ORVO_TerminateSystem();
        ORVO_ReleaseKernelResources();
        ORVO_SetupGUIUpdate(nullptr);
        ORVO_SetupGUIRenderer(nullptr);
        ORVO_SetSysMessageSource(nullptr);
        KernelSetScriptHost(nullptr);
        KernelSetInput(nullptr);
        KernelSetImeCompositionCount(0);
        ORVO_SetImeTimePriority(true);
        platform::SetSystemClock(nullptr);
    }

    // The whole start, with the console open (showing everything) unless asked otherwise.
    void StartKernel(bool console = true) {
        ORVO_InitSystem(console, E_CSA_ALL_INFO, false, 800, 600, nullptr);
        m_bStarted = true;
        // The start posts its own notices (the input method's state); tests begin with empty
        // queues.
        ORVO_RemoveAllEvent();
    }
    // For an application's Init, which starts the kernel itself.
    void MarkStarted() { m_bStarted = true; }
    void AdvanceMs(uint64_t ms) { m_clock.Advance(ms * 1000); }

    // The engine the kernel's start makes loads the headless back end.
    orvotest::EngineFolder m_engine{ORVO_RENDER_PLUGIN_PATH};
    platform::FakeClock m_clock{1000000};
    orvotest::ReportCapture m_reports;
    platform::ScopedFatalErrorHandler m_fatal;
    CountingScriptHost m_script;
    ScriptedMessages m_messages{&m_clock};
    bool m_bStarted = false;
};

}  // namespace kerneltest
