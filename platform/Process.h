#pragma once

// Starting programs and telling whether one runs.

#include <string>
#include <vector>

namespace platform {

// Starts `program` (a path) with `arguments` handed over one by one, never through a shell, and
// with this process's environment. True when the process was started (*processId then names
// it); *error gets the system's error number otherwise.
bool StartProcess(const std::string& program, const std::vector<std::string>& arguments, int* processId,
                  int* error);

// The number of this process.
int CurrentProcessId();

// True when a running process executes the program file at `path` (such a file cannot be
// opened for writing).
bool IsProgramFileRunning(const std::string& path);

}  // namespace platform
