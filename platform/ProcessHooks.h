#pragma once

// The process-wide replaceable services of this layer (report sink, fatal-error handler, system
// clock). This layer is a static library linked into several shared libraries and programs;
// each of them gets its own copy of the code, but these hooks must be one per process so that
// what a test installs is seen everywhere. The accessor is therefore exported with default
// visibility and every copy binds to the first definition the dynamic linker finds (programs
// export it through the link option set in platform/CMakeLists.txt).

#include <atomic>
#include <mutex>

#include "platform/Report.h"

namespace platform {

class Clock;

namespace detail {

struct ProcessHooks {
    std::atomic<ReportSink*> sink{nullptr};
    std::atomic<ReportSink*> echo{nullptr};
    std::atomic<Clock*> clock{nullptr};
    std::mutex fatalMutex;
    FatalErrorHandler fatalHandler;
    std::mutex outputMutex;            // keeps lines of concurrent reports whole on standard error
    std::atomic<int> detailShown{-1};  // 0 or 1; -1 until the environment has been read
    // The window layer (platform/Window.h, MessagePump.h, InputMethod.h): its objects are made by
    // the first copy that needs them and live with the process.
    std::mutex windowMutex;
    void* messagePump = nullptr;
    void* inputMethod = nullptr;
    void* liveWindows = nullptr;
    int videoUsers = 0;
    bool mouseButtonsSwapped = false;
};

__attribute__((visibility("default"))) ProcessHooks& Hooks();

}  // namespace detail
}  // namespace platform
