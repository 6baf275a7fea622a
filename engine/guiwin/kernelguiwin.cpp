#include "guiwin/kernelguiwin.h"

#include "api/ZuriRURIMain.h"
#include "guiwin/debugwin.h"
#include "guiwin/imewin.h"
#include "kernel/Console.h"

bool CKernelGuiWindows::Open(const SKernelGuiWindowsDesc& desc) {
    if (!ZURIRURI::GetRootWidget().IsValid()) return false;
    if (CConsole::Instance().IsOpen()) {
        if (desc.outputWindow && !KernelHasOutputWin())
            ORVO_SetupOutputWin(desc.multiLineType, desc.outputName, desc.outputVisible,
                                desc.outputVisibleLogOnly, desc.outputMaxLines);
        if (desc.runtimeCodeWindow && !KernelHasRuntimeCodeWin())
            ORVO_SetupRuntimeCodeWin(desc.multiLineType, desc.runtimeCodeName, desc.runtimeCodeVisible);
    }
    if (desc.imeWindows && CIME::GetInstancePtr() != nullptr) {
        CIME& ime = CIME::GetInstance();
        if (ime.GetReadingWindow() == nullptr) ORVO_SetupImeReadingWin(desc.editboxType, desc.readingName);
        if (ime.GetCompositionWindow() == nullptr)
            ORVO_SetupImeCompositionWin(desc.editboxType, desc.compositionName);
        if (ime.GetCandidateWindow() == nullptr)
            ORVO_SetupImeCandidateWin(desc.editboxType, desc.candidateName);
    }
    return true;
}

void CKernelGuiWindows::Update() {
    const bool held =
        KernelHasOutputWin() || KernelHasRuntimeCodeWin() ||
        (CIME::GetInstancePtr() != nullptr && (CIME::GetInstance().GetReadingWindow() != nullptr ||
                                               CIME::GetInstance().GetCompositionWindow() != nullptr ||
                                               CIME::GetInstance().GetCandidateWindow() != nullptr));
    if (!held || ZURIRURI::GetRootWidget().IsValid()) return;
    KernelReleaseDebugWindows();
    KernelReleaseImeWindows();
}

void CKernelGuiWindows::Close() {
    // A close after the console has gone would be fatal: then only the handles go.
    if (CConsole::Instance().IsOpen()) {
        ORVO_CloseOutputWin();
        ORVO_CloseRuntimeCodeWin();
    } else {
        KernelReleaseDebugWindows();
    }
    if (CIME::GetInstancePtr() == nullptr) {
        KernelReleaseImeWindows();
        return;
    }
    ORVO_CloseImeReadingWin();
    ORVO_CloseImeCompositionWin();
    ORVO_CloseImeCandidateWin();
}
