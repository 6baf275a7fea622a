#pragma once

// The kernel's script host over the embedded interpreter: reference counts and pending errors
// of the interpreter, the per-frame run of the code buffers (after the runtime-code console's
// waiting lines), the frame-condition breakpoints, and the start-up and shut-down steps of the
// interpreter and its services. It is the host the kernel uses unless another is installed.
// Without a running interpreter the reference operations do nothing.

#include "kernel/KernelSeams.h"

ORVO_KERNEL_EXPORT CKernelScriptHost& KernelPythonScriptHost();

// Before the interpreter ends: every interpreter object the kernel holds is released.
void KernelPythonReleaseObjects();
// After it ended under the kernel: they are forgotten.
void KernelPythonForgetObjects();
// The end of the process or of a test: the script services go, whatever state they are in.
ORVO_KERNEL_EXPORT void KernelReleasePythonServices();
