#pragma once

// Frame-condition breakpoints: up to five Python conditions evaluated after every kernel
// callback; when one becomes true the main loop pauses and the callback after which it happened
// is named ("Check FCBP[%d] after calling - %s\n", numbered from 1).
//
// Each breakpoint is a task object written in Python (ORVO_CFrmCondBrkPtTask, made by the
// system script that every kernel start runs) whose user registers 5 to 9 carry its number,
// whether it is active, its entry in the breakpoint task list, whether it goes when it fires
// and whether it asked to go. A breakpoint fires at most once per logic frame: its hit counter
// stays set until the frame's start clears the table. Adding a breakpoint to a slot defines its
// condition function and registers its task; deleting unregisters it. Slots and messages
// about adding and deleting count from 0, the check's report from 1.
//
// Registered Python tasks are kept alive by the list. The check costs nothing while no task is
// registered. Main thread only.

#include <cstdint>

#include "common/ORVO_Export.h"

class ORVO_CTask;

constexpr unsigned ORVO_FCBP_NUM = 5;
constexpr unsigned ORVO_FCBP_TASK_REG_IND_ID = 5;
constexpr unsigned ORVO_FCBP_TASK_REG_IND_ACTIVE = 6;
constexpr unsigned ORVO_FCBP_TASK_REG_IND_SELF_ID = 7;
constexpr unsigned ORVO_FCBP_TASK_REG_IND_ONCE = 8;
constexpr unsigned ORVO_FCBP_TASK_REG_IND_DEL_REQ = 9;
constexpr unsigned ORVO_FCBP_CONDITION_SIZE = 1024;

struct CFrmCBPSlot {
    bool set = false;
    char condition[ORVO_FCBP_CONDITION_SIZE] = {};
    bool deleteWhenTrue = true;
};

ORVO_KERNEL_EXPORT bool ORVO_RegisterCBrkPtTask(ORVO_CTask* task, bool once);
ORVO_KERNEL_EXPORT bool ORVO_DeleteCBrkPtTask(ORVO_CTask* task);

// The check after a callback with its formatted label, and the clearing of the hit table at
// the start of a logic frame.
ORVO_KERNEL_EXPORT void KernelCheckFrmCBP(const char* label);
ORVO_KERNEL_EXPORT void ClearFrmCBPHits();
ORVO_KERNEL_EXPORT bool KernelHasFrmCBPTasks();
// Between the kernel start's breakpoint step and the kernel's end.
ORVO_KERNEL_EXPORT bool KernelIsFrmCBPStarted();
ORVO_KERNEL_EXPORT unsigned KernelGetFrmCBPHits(unsigned slot);

// Slot k (0 to 4); fatal for 5 or more.
ORVO_KERNEL_EXPORT CFrmCBPSlot& KernelGetFrmCBPSlot(unsigned slot);
// The add script of a slot with its condition (the slot's delete-when-true flag taken from the
// argument) and the delete script; true when the script ran without failure.
ORVO_KERNEL_EXPORT bool KernelAddFrmCBP(unsigned slot, const char* condition, bool deleteWhenTrue);
ORVO_KERNEL_EXPORT bool KernelDeleteFrmCBP(unsigned slot);

// The kernel start's step: slots reset, the task list bound to the node pool, the system
// script run (skipped while no interpreter runs). The end unregisters every task.
void KernelStartFrmCBP();
void KernelStopFrmCBP();
