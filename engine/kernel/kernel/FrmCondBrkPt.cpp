/*
 * Keeps a list of condition tasks, asks the active ones after kernel callbacks and lets the script
 * pause the main loop when one holds. Control crosses into Python and back: adding a breakpoint
 * runs a generated script that calls the native registration, and a check calls a task's Execute,
 * which reaches the slot's condition function. Shared state sits in g_fcbp, while a task's own
 * flags live in its user registers, where native code and script see the same values. The start
 * step must come before any registration; the stop step unlinks the tasks that are left.
 */
#include "kernel/PyInternal.h"
// (the interpreter's header comes first, as it asks)

#include <cstdio>
#include <string>

#include "common/LinkList.h"
#include "common/Utility.h"
#include "kernel/Console.h"
#include "kernel/FrmCondBrkPt.h"
#include "kernel/MessageBox.h"
#include "kernel/PyCodeBuf.h"
#include "kernel/PyEmbedded.h"
#include "kernel/print.h"
#include "kernel/scheduler.h"

namespace {

// The hits entries last for a frame and the report entries for one check. They are separate
// because Unlink zeroes the hit of a breakpoint that goes when it fires, yet its report entry must
// survive until the line is printed.
struct CFrmCBPState {
    CFrmCBPSlot slots[ORVO_FCBP_NUM];
    // Null before the start step and after the stop step; an empty list means started with nothing
    // registered.
    CLinkList* tasks = nullptr;
    bool anyHit = false;
    uint32_t hits[ORVO_FCBP_NUM] = {};
    uint32_t report[ORVO_FCBP_NUM] = {};
    // True while a check walks the tasks, so that a callback run from inside a condition does not
    // start a second check.
    bool checking = false;
};

CFrmCBPState g_fcbp;

// Defines the breakpoint task class, the dispatcher to the five condition functions (each true
// until a slot's add script replaces it) and the five tasks.
const char kSystemScript[] =
    "from halm.orvo import *\n"
    "class ORVO_CFrmCondBrkPtTask( ORVO_CTask ):\n"
    "\tdef __init__( self, cbp_id ):\n"
    "\t\tORVO_CTask.__init__( self )\n"
    "\t\tself.cbp_id = cbp_id\n"
    "\t\tself.id = ORVO_CTask.GetUserReg( self, ORVO_FCBP_TASK_REG_IND_ID )\n"
    "\t\tself.active = ORVO_CTask.GetUserReg( self, ORVO_FCBP_TASK_REG_IND_ACTIVE )\n"
    "\t\tself.self_id = ORVO_CTask.GetUserReg( self, ORVO_FCBP_TASK_REG_IND_SELF_ID )\n"
    "\t\tself.once = ORVO_CTask.GetUserReg( self, ORVO_FCBP_TASK_REG_IND_ONCE )\n"
    "\t\tself.del_req = ORVO_CTask.GetUserReg( self, ORVO_FCBP_TASK_REG_IND_DEL_REQ )\n"
    "\t\tself.id.u32_v = cbp_id\n"
    "\t\tself.active.b_v = False\n"
    "\t\tself.self_id.u32_v = ORVO_INVALID_INDEX_VALUE\n"
    "\t\tself.once.b_v = True\n"
    "\t\tself.del_req.b_v = False\n"
    "\tdef Execute( self, id, time, p_data ):\n"
    "\t\tb_ret = ORVO_FrmCondBrkPtTaskCB( self.cbp_id )\n"
    "\t\tif self.once.b_v == True and b_ret == True:\n"
    "\t\t\tself.del_req.b_v = True\n"
    "\t\tif b_ret == True:\n"
    "\t\t\treturn self.cbp_id + 1\n"
    "\t\treturn 0\n"
    "def ORVO_FrmCondBrkPtTaskCB( cbp_id ):\n"
    "\tb_ret = True\n"
    "\tif cbp_id == 0:\n"
    "\t\tb_ret = ORVO_CheckFrmCBPNo0()\n"
    "\telif cbp_id == 1:\n"
    "\t\tb_ret = ORVO_CheckFrmCBPNo1()\n"
    "\telif cbp_id == 2:\n"
    "\t\tb_ret = ORVO_CheckFrmCBPNo2()\n"
    "\telif cbp_id == 3:\n"
    "\t\tb_ret = ORVO_CheckFrmCBPNo3()\n"
    "\telif cbp_id == 4:\n"
    "\t\tb_ret = ORVO_CheckFrmCBPNo4()\n"
    "\tif b_ret == True:\n"
    "\t\tORVO_SetMainLoopPause( True )\n"
    "\t\tORVO_Print( 'PYTHON: pause main loop by FCBP[%d]\\n', cbp_id + 1 )\n"
    "\t\treturn True\n"
    "\treturn False\n"
    "def ORVO_CheckFrmCBPNo0():\n"
    "\treturn True\n"
    "def ORVO_CheckFrmCBPNo1():\n"
    "\treturn True\n"
    "def ORVO_CheckFrmCBPNo2():\n"
    "\treturn True\n"
    "def ORVO_CheckFrmCBPNo3():\n"
    "\treturn True\n"
    "def ORVO_CheckFrmCBPNo4():\n"
    "\treturn True\n"
    "g_orvoFrmCBP_0 = ORVO_CFrmCondBrkPtTask( 0 )\n"
    "g_orvoFrmCBP_1 = ORVO_CFrmCondBrkPtTask( 1 )\n"
    "g_orvoFrmCBP_2 = ORVO_CFrmCondBrkPtTask( 2 )\n"
    "g_orvoFrmCBP_3 = ORVO_CFrmCondBrkPtTask( 3 )\n"
    "g_orvoFrmCBP_4 = ORVO_CFrmCondBrkPtTask( 4 )\n";

// Returns the task's own register, so an assignment through it is what the script reads next. A
// missing register is fatal, which spares callers a null test.
ORVO_UData& Reg(ORVO_CTask* task, unsigned index) {
    ORVO_UData* reg = task->GetUserReg(index);
    if (reg == nullptr) ORVO_KERNEL_FATAL();
    return *reg;
}

// A task of the list may be one that a script made: the list keeps it alive.
void Keep(ORVO_CTask* task) {
    PyObject* object = KernelPyObjectOfTask(task);
    if (object != nullptr) Py_INCREF(object);
}

void Drop(ORVO_CTask* task) {
    PyObject* object = KernelPyObjectOfTask(task);
    // Once the interpreter has ended, its reference counts can no longer be touched, so the
    // reference is then just forgotten.
    if (object != nullptr && Py_IsInitialized()) Py_DECREF(object);
}

// Compares the stored value as well as the handle, so a handle that now names another task's entry
// does not pass. The handle must be tested before the list is asked for its value.
bool IsEntry(ORVO_CTask* task, uint32_t handle) {
    return g_fcbp.tasks != nullptr && handle != ORVO_INVALID_INDEX_VALUE &&
           g_fcbp.tasks->IsValidHandle(handle) && g_fcbp.tasks->GetValue(handle) == task;
}

// Undoes ORVO_RegisterCBrkPtTask. A task that is not in the list is fatal, so callers that are
// unsure must ask IsEntry first.
void Unlink(ORVO_CTask* task) {
    const uint32_t id = Reg(task, ORVO_FCBP_TASK_REG_IND_ID).u32_v;
    const uint32_t handle = Reg(task, ORVO_FCBP_TASK_REG_IND_SELF_ID).u32_v;
    if (id >= ORVO_FCBP_NUM || handle == ORVO_INVALID_INDEX_VALUE || !IsEntry(task, handle))
        ORVO_KERNEL_FATAL();
    g_fcbp.tasks->EraseAt(handle, false);
    // A slot emptied and filled again within one frame must start from 0, or the next registration
    // would be fatal.
    g_fcbp.hits[id] = 0;
    Reg(task, ORVO_FCBP_TASK_REG_IND_ACTIVE).b_v = false;
    Reg(task, ORVO_FCBP_TASK_REG_IND_SELF_ID).u32_v = ORVO_INVALID_INDEX_VALUE;
    Reg(task, ORVO_FCBP_TASK_REG_IND_DEL_REQ).b_v = false;
    if (!g_fcbp.slots[id].set) ORVO_KERNEL_FATAL();
    g_fcbp.slots[id].set = false;
    // Comes last, since it may release the last reference and with it the task whose registers
    // were just written.
    Drop(task);
}

// The tasks of one check, kept alive while conditions run (one may delete another).
class CCheckSnapshot {
public:
    // Copies the list before any condition runs, since a condition may erase the node the walk
    // stands on. Tasks registered during the check are not in the copy and wait for the next one.
    CCheckSnapshot() {
        for (CLinkNode* node = g_fcbp.tasks->GetHead(); node != nullptr && m_nCount < ORVO_FCBP_NUM;
             node = node->GetNext()) {
            ORVO_CTask* task = static_cast<ORVO_CTask*>(node->GetValue());
            Keep(task);
            m_tasks[m_nCount++] = task;
        }
    }
    ~CCheckSnapshot() {
        for (unsigned i = 0; i < m_nCount; ++i) Drop(m_tasks[i]);
    }
    // A copy would drop the same references a second time.
    CCheckSnapshot(const CCheckSnapshot&) = delete;
    CCheckSnapshot& operator=(const CCheckSnapshot&) = delete;

    unsigned Count() const { return m_nCount; }
    ORVO_CTask* At(unsigned i) const { return m_tasks[i]; }

private:
    ORVO_CTask* m_tasks[ORVO_FCBP_NUM] = {};
    unsigned m_nCount = 0;
};

// Evaluates one task, records a hit and then unlinks the task if it asked to go. The list may have
// changed since the snapshot, so membership is tested both before and after the condition runs.
void Visit(ORVO_CTask* task) {
    const uint32_t handle = Reg(task, ORVO_FCBP_TASK_REG_IND_SELF_ID).u32_v;
    if (!IsEntry(task, handle)) return;  // deleted by a condition earlier in this walk
    const uint32_t id = Reg(task, ORVO_FCBP_TASK_REG_IND_ID).u32_v;
    if (id >= ORVO_FCBP_NUM) ORVO_KERNEL_FATAL();
    // A counter above 0 means that the slot already fired in this frame, so its condition is not
    // even evaluated.
    if (Reg(task, ORVO_FCBP_TASK_REG_IND_ACTIVE).b_v && g_fcbp.hits[id] == 0) {
        try {
            // The script's Execute answers 0 for a false condition, otherwise the slot number plus
            // 1. Slot 2 answers 3, so hits[2] and report[2] become 1 and the report names FCBP[3].
            const unsigned hit = task->Execute(0, 0, nullptr);
            if (hit != 0) {
                if (hit > ORVO_FCBP_NUM) ORVO_KERNEL_FATAL();
                g_fcbp.anyHit = true;
                g_fcbp.report[hit - 1] = ++g_fcbp.hits[hit - 1];
            }
        } catch (const CPyEmbeddedException&) {
            // The task stays registered after a failure, and since no hit was counted the next
            // check evaluates it again.
            ORVO_CheckPyError();
            KernelMessageBox("ORVO: FCBP_Execute Exception [%d][%s]\n", task->GetId(), task->GetName());
        }
    }
    // The handle is read again because the condition may have unregistered its own task. The
    // script only raises DEL_REQ; unlinking waits until Execute has returned.
    if (IsEntry(task, Reg(task, ORVO_FCBP_TASK_REG_IND_SELF_ID).u32_v) &&
        Reg(task, ORVO_FCBP_TASK_REG_IND_ACTIVE).b_v && Reg(task, ORVO_FCBP_TASK_REG_IND_DEL_REQ).b_v) {
        if (!Reg(task, ORVO_FCBP_TASK_REG_IND_ONCE).b_v) ORVO_KERNEL_FATAL();
        Unlink(task);
    }
}

bool RunScript(const std::string& script) {
    // The text must stay below PY_CODE_BUF_SIZE, which leaves room for the terminating zero.
    if (script.size() >= PY_CODE_BUF_SIZE) ORVO_KERNEL_FATAL();
    return KernelRunCodeText(script.c_str());
}

}  // namespace

// Takes an idle task: its number in range, not active, no list entry, no request to go, and its
// slot free. A breach is fatal; only a null task gives false.
bool ORVO_RegisterCBrkPtTask(ORVO_CTask* task, bool once) {
    if (task == nullptr) return false;
    if (g_fcbp.tasks == nullptr) ORVO_KERNEL_FATAL();
    const uint32_t id = Reg(task, ORVO_FCBP_TASK_REG_IND_ID).u32_v;
    if (id >= ORVO_FCBP_NUM || Reg(task, ORVO_FCBP_TASK_REG_IND_ACTIVE).b_v) ORVO_KERNEL_FATAL();
    if (Reg(task, ORVO_FCBP_TASK_REG_IND_SELF_ID).u32_v != ORVO_INVALID_INDEX_VALUE) ORVO_KERNEL_FATAL();
    if (Reg(task, ORVO_FCBP_TASK_REG_IND_DEL_REQ).b_v) ORVO_KERNEL_FATAL();
    // Preset to the invalid value so that a PushBack that fills in no handle is caught below.
    unsigned handle = ORVO_INVALID_INDEX_VALUE;
    g_fcbp.tasks->PushBack(task, &handle);
    if (handle == ORVO_INVALID_INDEX_VALUE || g_fcbp.hits[id] != 0) ORVO_KERNEL_FATAL();
    Reg(task, ORVO_FCBP_TASK_REG_IND_ACTIVE).b_v = true;
    Reg(task, ORVO_FCBP_TASK_REG_IND_SELF_ID).u32_v = handle;
    Reg(task, ORVO_FCBP_TASK_REG_IND_ONCE).b_v = once;
    if (g_fcbp.slots[id].set) ORVO_KERNEL_FATAL();
    g_fcbp.slots[id].set = true;
    Keep(task);
    return true;
}

// Null gives false, while a task that is not registered is fatal in Unlink.
bool ORVO_DeleteCBrkPtTask(ORVO_CTask* task) {
    if (task == nullptr) return false;
    Unlink(task);
    return true;
}

void KernelCheckFrmCBP(const char* label) {
    if (g_fcbp.tasks == nullptr || g_fcbp.tasks->IsEmpty() || g_fcbp.checking) return;
    // Lowers the flag on every way out, including an exception that Visit does not catch.
    struct CCheckGuard {
        CCheckGuard() { g_fcbp.checking = true; }
        ~CCheckGuard() { g_fcbp.checking = false; }
    } guard;
    for (uint32_t& entry : g_fcbp.report) entry = 0;
    g_fcbp.anyHit = false;
    bool fired = false;
    {
        CCheckSnapshot snapshot;
        for (unsigned i = 0; i < snapshot.Count(); ++i) {
            Visit(snapshot.At(i));
            // Latched here, because a ClearFrmCBPHits during the walk would lower anyHit again.
            fired = fired || g_fcbp.anyHit;
        }
    }
    if (!fired) return;
    for (unsigned k = 1; k <= ORVO_FCBP_NUM; ++k)
        if (g_fcbp.report[k - 1] == 1)
            ORVO_Print("Check FCBP[%u] after calling - %s\n", k, label != nullptr ? label : "");
}

// Without tasks there is nothing to do, as Unlink zeroes the counter of the slot it empties.
void ClearFrmCBPHits() {
    if (!KernelHasFrmCBPTasks()) return;
    g_fcbp.anyHit = false;
    for (uint32_t& hit : g_fcbp.hits) hit = 0;
}

bool KernelHasFrmCBPTasks() {
    return g_fcbp.tasks != nullptr && !g_fcbp.tasks->IsEmpty();
}

bool KernelIsFrmCBPStarted() {
    return g_fcbp.tasks != nullptr;
}

// A slot out of range reads as 0 here, whereas KernelGetFrmCBPSlot is fatal for it.
unsigned KernelGetFrmCBPHits(unsigned slot) {
    return slot < ORVO_FCBP_NUM ? g_fcbp.hits[slot] : 0;
}

CFrmCBPSlot& KernelGetFrmCBPSlot(unsigned slot) {
    if (slot >= ORVO_FCBP_NUM) ORVO_KERNEL_FATAL();
    return g_fcbp.slots[slot];
}

// Builds and runs the add script. Slot 0 with the condition x > 3 gives a function
// ORVO_CheckFrmCBPNo0 that returns x > 3, one trial call of it and the registration of
// g_orvoFrmCBP_0. A slot in use or a null condition is fatal.
bool KernelAddFrmCBP(unsigned slot, const char* condition, bool deleteWhenTrue) {
    CFrmCBPSlot& entry = KernelGetFrmCBPSlot(slot);
    if (entry.set || condition == nullptr) ORVO_KERNEL_FATAL();
    // The set flag is left alone: ORVO_RegisterCBrkPtTask raises it from within the script and is
    // fatal if it is already up.
    entry.deleteWhenTrue = deleteWhenTrue;
    // At most 1023 characters are kept, and the script below is built from this stored text.
    std::snprintf(entry.condition, sizeof(entry.condition), "%s", condition);
    std::string script = "def ORVO_CheckFrmCBPNo" + std::to_string(slot) + "() : \n";
    script += "\tb_ret = " + std::string(entry.condition) + "\n";
    script += "\treturn b_ret\t\n";
    // The trial call makes a condition that raises an exception end the script before the task is
    // registered.
    script += "ORVO_CheckFrmCBPNo" + std::to_string(slot) + "()\t\n";
    script += "ORVO_RegisterCBrkPtTask( g_orvoFrmCBP_" + std::to_string(slot) +
              (deleteWhenTrue ? ", True" : ", False") + " )\t\n";
    if (!RunScript(script)) return false;
    ORVO_Print("ORVO: Add FCBP No.%u(%s)\n", slot, entry.condition);
    return true;
}

bool KernelDeleteFrmCBP(unsigned slot) {
    // Called for its range check alone.
    KernelGetFrmCBPSlot(slot);
    const std::string script = "ORVO_DeleteCBrkPtTask( g_orvoFrmCBP_" + std::to_string(slot) + " )\t\n";
    if (!RunScript(script)) return false;
    ORVO_Print("ORVO: Delete FCBP No.%u\n", slot);
    return true;
}

void KernelStartFrmCBP() {
    for (CFrmCBPSlot& slot : g_fcbp.slots) slot = CFrmCBPSlot();
    if (g_fcbp.tasks != nullptr) KernelStopFrmCBP();
    CLinkNodePool* pool = GetLinkNodePool();
    if (pool == nullptr) ORVO_KERNEL_FATAL();
    g_fcbp.tasks = new CLinkList;
    g_fcbp.tasks->Attach(pool);
    g_fcbp.anyHit = false;
    for (uint32_t& hit : g_fcbp.hits) hit = 0;
    // Without an interpreter the list still stands, so KernelIsFrmCBPStarted is true although no
    // system script ran.
    if (!KernelIsPythonRunning()) return;
    if (!RunScript(kSystemScript))
        ORVO_KERNEL_PRINT("\nORVO: RuntimeCode - failed to initialize the task of system.\n\n");
}

void KernelStopFrmCBP() {
    if (g_fcbp.tasks == nullptr) return;
    // Each Unlink takes the head away, which ends the loop. It needs the slot's set flag, so the
    // slots are reset afterwards.
    while (!g_fcbp.tasks->IsEmpty()) {
        ORVO_CTask* task = static_cast<ORVO_CTask*>(g_fcbp.tasks->GetHeadValue());
        Unlink(task);
    }
    delete g_fcbp.tasks;
    g_fcbp.tasks = nullptr;
    for (CFrmCBPSlot& slot : g_fcbp.slots) slot = CFrmCBPSlot();
}
