#pragma once

// The kernel started as a native host, so that it starts (and at the end of the test ends) the
// real embedded interpreter; on a fake clock, with its reports captured and its fatal errors
// thrown. The interpreter's standard streams go to the kernel print, so tracebacks and prints
// are seen in the reports. The runtime-code console reads the lines a test gives it.

#include <gtest/gtest.h>

#include <deque>
#include <string>

#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <SDL_events.h>

#include "engine/kernel/kernel/KernelFixture.h"
#include "kernel/KernelSeams.h"
#include "kernel/PyCodeBuf.h"
#include "kernel/RuntimeCode.h"
#include "kernel/system.h"
#include "platform/Clock.h"
#include "platform/MessagePump.h"
#include "platform/Report.h"

namespace kerneltest {

class ScriptedLines : public CRuntimeCodeInput {
public:
    bool TakeLine(std::string* line) override {
        if (lines.empty()) return false;
        *line = lines.front();
        lines.pop_front();
        return true;
    }
    std::deque<std::string> lines;
};

class PythonKernelTest : public ::testing::Test {
protected:
    PythonKernelTest() : m_fatal([](std::string_view message) { throw FatalCaught(std::string(message)); }) {
        platform::SetSystemClock(&m_clock);
        KernelSetScriptHost(nullptr);
        KernelSetRuntimeCodeInput(&m_lines);
    }
    void SetUp() override {
        ORVO_InitForCppUser();
        ORVO_InitSystem(true, E_CSA_ALL_INFO, false, 800, 600, nullptr);
        ORVO_RedirectSysStdOutToDebugWin(false);
        ORVO_RedirectSysStdErrToDebugWin(false);
        TakeStartUpMessages();
        m_reports.Clear();
    }
    // The messages the game window's start leaves (its activation, as it is shown), handled
    // before a test counts frames and messages of its own.
    static void TakeStartUpMessages() {
        CSysMessageSource* source = ORVO_GetSysMessageSource();
        ORVO_SSysMessage message;
        while (source != nullptr && (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) ||
                                     platform::MessagePump::Instance().PostedCount() > 0))
            if (source->Take(&message)) source->Dispatch(message);
    }
    ~PythonKernelTest() override {
        if (!KernelIsSystemTerminated()) ORVO_TerminateSystem();
        ORVO_ReleaseKernelResources();
        KernelSetRuntimeCodeInput(nullptr);
        platform::SetSystemClock(nullptr);
    }

    // Runs code in the interpreter's main module; true when it raised nothing.
    bool Run(const std::string& code) { return KernelRunCodeText(code.c_str()); }
    // A value of the main module, as its repr.
    std::string Repr(const char* name) {
        PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
        PyObject* value = PyDict_GetItemString(globals, name);
        if (value == nullptr) return "<missing>";
        PyObject* text = PyObject_Repr(value);
        std::string result = text != nullptr ? PyUnicode_AsUTF8(text) : "<no repr>";
        Py_XDECREF(text);
        return result;
    }
    bool Saw(const std::string& part) const { return m_reports.Contains(part); }

    orvotest::EngineFolder m_engine{ORVO_RENDER_PLUGIN_PATH};
    platform::FakeClock m_clock{1000000};
    orvotest::ReportCapture m_reports;
    platform::ScopedFatalErrorHandler m_fatal;
    ScriptedLines m_lines;
};

}  // namespace kerneltest
