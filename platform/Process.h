#pragma once

// Starting programs and telling whether one runs.

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// Starts `program` (a path) with `arguments` handed over one by one, never through a shell, and
// with this process's environment. True when the process was started (*processId then names
// it); *error gets the system's error number otherwise.
bool StartProcess(const std::string& program, const std::vector<std::string>& arguments, int* processId,
                  int* error);

// Waits up to `milliseconds` (real time) for the child process `processId` (one StartProcess
// started) to end and collects it. True when it has ended: *status is then its exit status, or
// 128 + the signal's number for one a signal ended, or -1 when it is no child of this process
// (or was collected before). False when it still runs.
bool WaitForProcess(int processId, int milliseconds, int* status);

// Runs `program` with `arguments` (as StartProcess), its input empty and its error output
// dropped, in a process group of its own, and waits up to `milliseconds` for its end; one that
// runs longer is killed. Either way the processes it started and left in its group are killed
// too once it has ended. True when it was started and has ended: *status is then as
// WaitForProcess gives it and *output holds what it wrote on its standard output (at most
// `maxOutput` bytes, the rest dropped). False when it could not be started (*error tells why)
// or was killed for its time (ETIMEDOUT).
bool RunProgram(const std::string& program, const std::vector<std::string>& arguments, int milliseconds,
                std::size_t maxOutput, std::string* output, int* status, int* error);

// Sends the signal to the process; false when it cannot be sent.
bool SignalProcess(int processId, int signal);

// The number of this process.
int CurrentProcessId();

// True when a running process executes the program file at `path` (such a file cannot be
// opened for writing).
bool IsProgramFileRunning(const std::string& path);

}  // namespace platform
