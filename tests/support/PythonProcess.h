#pragma once

// A script run by a plain python3 process that finds the build's Python modules (ORVO_BIN_DIR)
// on its path, as a script host runs it: its output (standard error too) and its exit status.
// The interpreter is not built with the sanitizers: in a sanitizer build their run time is
// preloaded first, then `preload` (libraries the module needs right after it). For programs
// that define ORVO_BIN_DIR and ORVO_PYTHON3_EXECUTABLE (ORVO_ASAN_RUNTIME in sanitizer builds).

#include <cstdio>
#include <string>

namespace orvotest {

inline std::string RunPython(const std::string& scriptPath, int* status, const std::string& preload = "") {
    std::string command = "PYTHONPATH='" ORVO_BIN_DIR "' PYTHONDONTWRITEBYTECODE=1 ";
#ifdef ORVO_ASAN_RUNTIME
    command += "LD_PRELOAD='" ORVO_ASAN_RUNTIME + (preload.empty() ? "" : " " + preload) +
               "' ASAN_OPTIONS=detect_leaks=0 ";
#else
    (void)preload;
#endif
    command += "'" ORVO_PYTHON3_EXECUTABLE "' '" + scriptPath + "' 2>&1";
    std::string output;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        *status = -1;
        return output;
    }
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, got);
    *status = pclose(pipe);
    return output;
}

}  // namespace orvotest
