/*
 * Adapts the kernel's script-host interface to the embedded interpreter, mostly by forwarding
 * calls to the service that does the work. One static host object is handed out; it keeps no state
 * of its own, so what a call does depends on the interpreter and the services at that moment.
 * Three free functions cover the shutdown: release while the interpreter lives, forget once it has
 * gone, and tear down the script services.
 */
#include "kernel/PyInternal.h"
// (the interpreter's header comes first, as it asks)

#include "kernel/Console.h"
#include "kernel/FrmCondBrkPt.h"
#include "kernel/PyCodeBuf.h"
#include "kernel/PyEmbedded.h"
#include "kernel/PyObjPickle.h"
#include "kernel/PyScriptHost.h"
#include "kernel/RuntimeCode.h"
#include "kernel/scheduler.h"

namespace {

class CPythonScriptHost : public CKernelScriptHost {
public:
    void IncRef(PyObject* object) override {
        if (object != nullptr && Py_IsInitialized()) Py_INCREF(object);
    }
    void DecRef(PyObject* object) override {
        if (object != nullptr && Py_IsInitialized()) Py_DECREF(object);
    }
    PyObject* NewNoneRef() override { return Py_IsInitialized() ? Py_NewRef(Py_None) : nullptr; }
    bool PrintPendingError() override {
        // PyErr_Print needs a pending error and clears it, so it is reached only when one is set,
        // and a second call straight after gives false.
        if (!Py_IsInitialized() || PyErr_Occurred() == nullptr) return false;
        PyErr_Print();
        return true;
    }
    PyObject* OwnerOfTask(ORVO_CTask* task) override { return KernelPyObjectOfTask(task); }
    void RunCodeBuffers() override {
        // The console goes first, so code that its lines commit is ready before the committed
        // buffers run.
        KernelPollRuntimeCodeConsole();
        GetPyCodeBufMgr().RunCommittedCodeBufs();
    }
    bool HasFrameBreakpoints() override { return KernelHasFrmCBPTasks(); }
    void ResetFrameBreakpoints() override { ClearFrmCBPHits(); }
    void CheckFrameBreakpoints(const char* label) override { KernelCheckFrmCBP(label); }
    void StartInterpreter() override { ORVO_InitPython(); }
    void EndInterpreter() override { ORVO_TermPython(); }
    void StartCodeBuffers() override {
        CPyCodeBufMgr::Create();
        KernelDefineOrvoEEGen();
    }
    void StartRuntimeCode() override {
        if (CConsole::Instance().IsOpen()) KernelCreateRuntimeCodeConsole();
        KernelStartFrmCBP();
    }
    void StopCodeBuffers() override { KernelReleasePythonServices(); }
};

}  // namespace

CKernelScriptHost& KernelPythonScriptHost() {
    static CPythonScriptHost s_host;
    return s_host;
}

void KernelPythonReleaseObjects() {
    KernelStopFrmCBP();
    CScheduler::ReleaseScriptObjects();
    ORVO_TermParsePyPickle();
    KernelForgetPyModuleHolders();
    KernelPyReleaseTypes();
}

void KernelPythonForgetObjects() {
    KernelForgetPyPickle();
    KernelForgetPyModuleHolders();
}

void KernelReleasePythonServices() {
    KernelStopFrmCBP();
    KernelDestroyRuntimeCodeConsole();
    // The check lets this run when the manager was never created or is already gone.
    if (CPyCodeBufMgr::GetInstancePtr() != nullptr) CPyCodeBufMgr::Destroy();
    KernelOrvoEEGen().Release();
}
