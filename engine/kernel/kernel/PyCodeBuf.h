#pragma once

// Python source run through code buffers: ten fixed 32 KB texts handed out from a free list,
// filled from a file, by a debug window or by the kernel itself, then run at once or committed
// to a queue that the kernel runs between logic frames. A buffer committed n times runs n times
// and goes back to the free list after its last queued run; buffers committed by a queued run
// run in the same pass. A buffer handle is the buffer's address (0 for none); handles are
// checked against the ten buffers, so a stale or made-up handle is refused, not followed.
//
// The redirections point the interpreter's standard output or standard error at the kernel
// print, with or without the HTML console log.

#include <cstdint>

#include "Common/OrvoHeap.h"
#include "common/LinkList.h"
#include "common/ORVO_Export.h"
#include "common/Utility.h"

typedef uintptr_t ORVO_HCodeBuf;

constexpr unsigned PY_CODE_BUF_SIZE = 32768;
constexpr unsigned PY_CODE_BUF_NUM = 10;

struct ORVO_KERNEL_EXPORT CPyCodeBuf {
    char text[PY_CODE_BUF_SIZE];
    int32_t nodeIndex = -1;
    int32_t commitCount = 0;
    bool inUse = false;
    bool failed = false;

    // Runs the text in the interpreter's main module; a failure is printed and kept in failed.
    void Run();
};

class ORVO_KERNEL_EXPORT CPyCodeBufMgr : public TCSingleton<CPyCodeBufMgr> {
public:
    ORVO_HEAP_OPERATORS

    CPyCodeBufMgr();
    virtual ~CPyCodeBufMgr();
    CPyCodeBufMgr(const CPyCodeBufMgr&) = delete;
    CPyCodeBufMgr& operator=(const CPyCodeBufMgr&) = delete;

    // A cleared buffer; fatal when none is free.
    CPyCodeBuf* AllocCodeBuf();
    bool FreeCodeBuf(CPyCodeBuf* buffer);
    bool CommitCodeBuf(CPyCodeBuf* buffer);
    void RunCommittedCodeBufs();

    // The buffer of a handle, or null when the handle names none of the ten.
    CPyCodeBuf* BufferOf(ORVO_HCodeBuf handle);
    unsigned GetFreeCount() const { return m_freeList.GetCount(); }
    unsigned GetQueuedCount() const { return m_commitQueue.GetCount(); }

    static void Create();
    static void Destroy();

private:
    CLinkList m_freeList;
    CLinkList m_inUseList;
    CLinkList m_commitQueue;
    bool m_bRunningQueue;
    CPyCodeBuf m_buffers[PY_CODE_BUF_NUM];
};

// The manager; fatal when it does not exist.
ORVO_KERNEL_EXPORT CPyCodeBufMgr& GetPyCodeBufMgr();
ORVO_KERNEL_EXPORT bool RunCodeBufNow(CPyCodeBuf* buffer);

ORVO_KERNEL_EXPORT ORVO_HCodeBuf ORVO_PECreateCodeBufFromFile(const char* path);
ORVO_KERNEL_EXPORT bool ORVO_PEFreeCodeBuf(ORVO_HCodeBuf handle);
ORVO_KERNEL_EXPORT bool ORVO_PERunCodeBuf(ORVO_HCodeBuf handle);
ORVO_KERNEL_EXPORT bool ORVO_PECommitCodeBuf(ORVO_HCodeBuf handle);

// log false: the text reaches the console and the output window but not the HTML log; log true:
// the log too, standard error in the log's error style.
ORVO_KERNEL_EXPORT void ORVO_RedirectSysStdOutToDebugWin(bool log);
ORVO_KERNEL_EXPORT void ORVO_RedirectSysStdErrToDebugWin(bool log);

// The kernel's own scripts: run at once in a fresh buffer that is freed afterwards (a text of
// 32768 characters or more, or no buffer to run it in, is fatal); true when it ran without
// failure.
ORVO_KERNEL_EXPORT bool KernelRunCodeText(const char* text);
// A text committed for the next pass; false when it is too long or no buffer is free.
ORVO_KERNEL_EXPORT bool KernelCommitCodeText(const char* text);
