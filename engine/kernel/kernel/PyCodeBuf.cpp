/*
 * Runs Python source held in a fixed set of text buffers. A text gets in from a file, from a
 * kernel string or from a generated redirection script, and then runs at once or waits in the
 * commit queue. Buffers move between a free list and an in-use list, and commitCount tells how
 * many queue entries still name a buffer. While that count is above zero the buffer can be neither
 * freed nor run directly. The manager must be created before a handle is used.
 */
#include "kernel/PyInternal.h"
// (the interpreter's header comes first, as it asks)

#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/Console.h"
#include "kernel/KernelSeams.h"
#include "kernel/PyCodeBuf.h"
#include "kernel/RuntimeCode.h"
#include "platform/Path.h"

namespace {

// Copies the terminator too. The callers have already checked that the text is shorter than
// PY_CODE_BUF_SIZE, so the longest one, 32767 characters, fills the buffer exactly.
void Copy(CPyCodeBuf* buffer, const char* text) {
    std::memcpy(buffer->text, text, std::strlen(text) + 1);
}

// The class that takes the writes of one standard stream.
std::string RedirectionScript(const char* stream, bool log) {
    // Any name other than sys.stderr, in whatever case, is treated as standard output.
    const bool error = strcasecmp(stream, "sys.stderr") == 0;
    std::string script =
        "import sys\n"
        "import halm.orvo\n"
        "class ORVO_CDefaultDebugOutput:\n"
        "\tdef __init__(self):\n"
        "\t\tself.text = ''\n"
        "\tdef write(self, string):\n";
    // The console log is switched off just around the print, and its former state is put back, so
    // a log that was already off stays off.
    if (!log) {
        script +=
            "\t\tb_log = halm.orvo.ORVO_IsEnabledConsoleLog()\n"
            "\t\thalm.orvo.ORVO_SetEnabledConsoleLog( False )\n"
            "\t\thalm.orvo.ORVO_Print( '%s', string )\n"
            "\t\thalm.orvo.ORVO_SetEnabledConsoleLog( b_log )\n";
    } else if (error) {
        script +=
            "\t\tfont_type = halm.orvo.ORVO_GetConsoleLogFontType()\n"
            "\t\thalm.orvo.ORVO_SetConsoleLogFontType( halm.orvo.E_LFT_ERROR )\n"
            "\t\thalm.orvo.ORVO_Print( '%s', string )\n"
            "\t\thalm.orvo.ORVO_SetConsoleLogFontType( font_type )\n";
    } else {
        script += "\t\thalm.orvo.ORVO_Print( '%s', string )\n";
    }
    // Python's stream protocol expects write to return the number of characters taken. writelines
    // goes through write, so both end up in the same print.
    script +=
        "\t\treturn len(string)\n"
        "\tdef writelines(self, lines):\n"
        "\t\tfor line in lines:\n"
        "\t\t\tself.write(line)\n"
        // Python 3 flushes the streams it writes to (tracebacks, print with flush).
        "\tdef flush(self):\n"
        "\t\tpass\n";
    // The class is defined anew in the main module by each redirection. An instance installed
    // earlier keeps its own class, so output and error can be redirected with different log
    // settings.
    script += std::string(error ? "sys.stderr" : "sys.stdout") + " = ORVO_CDefaultDebugOutput()\n";
    return script;
}

void Redirect(const char* stream, bool log) {
    const std::string script = RedirectionScript(stream, log);
    KernelRunCodeText(script.c_str());
}

}  // namespace

// =============================================================================================
// One buffer

void CPyCodeBuf::Run() {
    failed = false;
    // PyRun_SimpleString gives 0 on success and -1 when the script raised. An interpreter that is
    // not running counts as the same failure.
    const int result = Py_IsInitialized() ? PyRun_SimpleString(text) : -1;
    if (result != 0) {
        ORVO_CheckPyError();
        failed = true;
        ORVO_KERNEL_PRINT("ORVO: RunCodeBuffer Fail.\n");
    }
    // A C++ exception that was set aside during the script leaves here, once the interpreter's own
    // frames are gone. Callers must therefore expect Run to throw, with failed already set if the
    // script stopped on it.
    KernelPyRethrowDeferred();
}

// =============================================================================================
// The manager

CPyCodeBufMgr::CPyCodeBufMgr() : m_bRunningQueue(false) {
    // The three lists draw their nodes from one shared pool, so it must exist before the manager
    // does.
    CLinkNodePool* pool = GetLinkNodePool();
    if (pool == nullptr) ORVO_KERNEL_FATAL();
    m_freeList.Attach(pool);
    m_inUseList.Attach(pool);
    m_commitQueue.Attach(pool);
    for (CPyCodeBuf& buffer : m_buffers) {
        buffer.text[0] = '\0';
        m_freeList.PushBack(&buffer);
    }
}

CPyCodeBufMgr::~CPyCodeBufMgr() = default;

void CPyCodeBufMgr::Create() {
    if (GetInstancePtr() != nullptr) ORVO_KERNEL_FATAL();
    CPyCodeBufMgr* manager = new CPyCodeBufMgr;
    if (manager == nullptr) ORVO_KERNEL_FATAL();
    SetInstance(manager);
}

void CPyCodeBufMgr::Destroy() {
    delete GetInstancePtr();
    SetInstance(nullptr);
}

CPyCodeBuf* CPyCodeBufMgr::AllocCodeBuf() {
    CPyCodeBuf* buffer = static_cast<CPyCodeBuf*>(m_freeList.PopFront());
    if (buffer == nullptr) ORVO_KERNEL_FATAL();
    unsigned handle = 0;
    m_inUseList.PushBack(buffer, &handle);
    // The handle of the in-use node is kept so that FreeCodeBuf can erase that node directly,
    // without a search.
    buffer->nodeIndex = static_cast<int32_t>(handle);
    buffer->inUse = true;
    buffer->commitCount = 0;
    buffer->failed = false;
    std::memset(buffer->text, 0, sizeof(buffer->text));
    return buffer;
}

bool CPyCodeBufMgr::FreeCodeBuf(CPyCodeBuf* buffer) {
    // Refuses null, a buffer that is already free, and one that still has queued runs. A second
    // free of the same buffer therefore returns false instead of putting it on the free list
    // twice.
    if (buffer == nullptr || !buffer->inUse || buffer->commitCount > 0) return false;
    if (buffer->nodeIndex == -1) ORVO_KERNEL_FATAL();
    buffer->inUse = false;
    m_inUseList.EraseAt(static_cast<unsigned>(buffer->nodeIndex), false);
    m_freeList.PushBack(buffer);
    buffer->nodeIndex = -1;
    return true;
}

bool CPyCodeBufMgr::CommitCodeBuf(CPyCodeBuf* buffer) {
    if (buffer == nullptr || !buffer->inUse) return false;
    if (buffer->commitCount < 0) ORVO_KERNEL_FATAL();
    // Each commit adds one queue entry and one count. After two commits the count is 2, the first
    // run lowers it to 1, and the second brings it to 0 and frees the buffer.
    ++buffer->commitCount;
    m_commitQueue.PushBack(buffer);
    return true;
}

void CPyCodeBufMgr::RunCommittedCodeBufs() {
    // A pass started from inside a queued run leaves the queue to the pass that runs it.
    if (m_bRunningQueue) return;
    // The destructor clears the flag even when a run throws. Otherwise each later pass would
    // return at once.
    struct CPassGuard {
        bool& running;
        explicit CPassGuard(bool& flag) : running(flag) { running = true; }
        ~CPassGuard() { running = false; }
    } guard(m_bRunningQueue);
    while (!m_commitQueue.IsEmpty()) {
        CPyCodeBuf* buffer = static_cast<CPyCodeBuf*>(m_commitQueue.GetHeadValue());
        // A queued buffer must be in use with at least one commit outstanding; anything else means
        // that queue and counts disagree.
        if (buffer == nullptr || !buffer->inUse || buffer->commitCount < 1) ORVO_KERNEL_FATAL();
        buffer->Run();
        CheckFrmCBPAfterCall("Embedded Code Buffer");
        KernelRuntimeCodeRunFinished(buffer->failed);
        // The entry is removed only after the run, so the count stays above zero while the script
        // executes and the script cannot free the buffer it is running from.
        m_commitQueue.PopFront();
        --buffer->commitCount;
        if (buffer->commitCount == 0 && !FreeCodeBuf(buffer)) ORVO_KERNEL_FATAL();
    }
}

CPyCodeBuf* CPyCodeBufMgr::BufferOf(ORVO_HCodeBuf handle) {
    for (CPyCodeBuf& buffer : m_buffers)
        if (reinterpret_cast<ORVO_HCodeBuf>(&buffer) == handle) return &buffer;
    return nullptr;
}

CPyCodeBufMgr& GetPyCodeBufMgr() {
    return CPyCodeBufMgr::GetInstance();
}

bool RunCodeBufNow(CPyCodeBuf* buffer) {
    if (buffer == nullptr || !buffer->inUse || buffer->commitCount > 0) return false;
    buffer->Run();
    return true;
}

// =============================================================================================
// PE functions

ORVO_HCodeBuf ORVO_PECreateCodeBufFromFile(const char* path) {
    const char* name = path != nullptr ? path : "";
    std::FILE* file = path != nullptr ? platform::OpenFile(path, "r") : nullptr;
    if (file == nullptr) {
        ORVO_KERNEL_PRINT("ORVO: fopen[%s] fail.\n", name);
        return 0;
    }
    // Stays -1 when the seek fails, and then takes the same refusal as an empty or too long file.
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    std::rewind(file);
    ORVO_KERNEL_PRINT("ORVO: [%s] size=%d\n", name, static_cast<int>(length));
    if (length <= 0 || length >= static_cast<long>(PY_CODE_BUF_SIZE)) {
        ORVO_KERNEL_PRINT("ORVO: the size of the file[%s] is too big.\n", name);
        ORVO_KERNEL_PRINT("ORVO: the maximum size of the code buffer is [%d]bytes.\n", PY_CODE_BUF_SIZE);
        std::fclose(file);
        return 0;
    }
    // Taken only after the size check, so the early returns have no buffer to give back.
    CPyCodeBuf* buffer = GetPyCodeBufMgr().AllocCodeBuf();
    const size_t got = std::fread(buffer->text, 1, static_cast<size_t>(length), file);
    std::fclose(file);
    // Read in text mode: each CR LF pair becomes one LF.
    size_t count = 0;
    // The text is squeezed in place; count never passes i, so no unread character is overwritten.
    // A CR without a following LF is kept.
    for (size_t i = 0; i < got; ++i) {
        if (buffer->text[i] == '\r' && i + 1 < got && buffer->text[i + 1] == '\n') continue;
        buffer->text[count++] = buffer->text[i];
    }
    // Cuts off what the squeezing left behind. The four characters a, CR, LF, b become three, and
    // the old b at index 3 is replaced by the terminator.
    buffer->text[count] = '\0';
    // For a file with CR LF line ends the difference is the number of dropped CRs. In the same
    // example 4 - 3 + 1 gives 2 lines.
    if (count < static_cast<size_t>(length)) {
        ORVO_KERNEL_PRINT("ORVO: fread[file = %s][read size = %d].\n", name, static_cast<int>(count));
        ORVO_KERNEL_PRINT("ORVO: There are %d lines in file[%s].\n", static_cast<int>(length - count + 1),
                          name);
    }
    return reinterpret_cast<ORVO_HCodeBuf>(buffer);
}

bool ORVO_PEFreeCodeBuf(ORVO_HCodeBuf handle) {
    if (handle == 0) return false;
    CPyCodeBufMgr& manager = GetPyCodeBufMgr();
    return manager.FreeCodeBuf(manager.BufferOf(handle));
}

bool ORVO_PERunCodeBuf(ORVO_HCodeBuf handle) {
    if (handle == 0) return false;
    return RunCodeBufNow(GetPyCodeBufMgr().BufferOf(handle));
}

bool ORVO_PECommitCodeBuf(ORVO_HCodeBuf handle) {
    if (handle == 0) return false;
    CPyCodeBufMgr& manager = GetPyCodeBufMgr();
    return manager.CommitCodeBuf(manager.BufferOf(handle));
}

void ORVO_RedirectSysStdOutToDebugWin(bool log) {
    Redirect("sys.stdout", log);
}

void ORVO_RedirectSysStdErrToDebugWin(bool log) {
    Redirect("sys.stderr", log);
}

bool KernelRunCodeText(const char* text) {
    if (text == nullptr || std::strlen(text) >= PY_CODE_BUF_SIZE) ORVO_KERNEL_FATAL();
    CPyCodeBufMgr& manager = GetPyCodeBufMgr();
    CPyCodeBuf* buffer = manager.AllocCodeBuf();
    Copy(buffer, text);
    try {
        if (!RunCodeBufNow(buffer)) ORVO_KERNEL_FATAL();
    } catch (...) {
        // The buffer goes back to the free list before the exception travels on; without this each
        // throwing script would use up one of the buffers.
        manager.FreeCodeBuf(buffer);
        throw;
    }
    const bool succeeded = !buffer->failed;
    if (!manager.FreeCodeBuf(buffer)) ORVO_KERNEL_FATAL();
    return succeeded;
}

bool KernelCommitCodeText(const char* text) {
    // Asks for the pointer, and below for the free count, because GetPyCodeBufMgr and AllocCodeBuf
    // are fatal where this function has to answer false.
    CPyCodeBufMgr* manager = CPyCodeBufMgr::GetInstancePtr();
    if (text == nullptr || manager == nullptr || std::strlen(text) >= PY_CODE_BUF_SIZE) return false;
    if (manager->GetFreeCount() == 0) return false;
    CPyCodeBuf* buffer = manager->AllocCodeBuf();
    Copy(buffer, text);
    return manager->CommitCodeBuf(buffer);
}
