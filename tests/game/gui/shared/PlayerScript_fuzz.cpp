// Player scripts from any bytes: read whole or refused with a reason and no steps; every step
// read carries what its kind needs.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "gui/shared/PlayerScript.h"

// Gives the fuzzer's bytes to Read and aborts when a result breaks one of the reader's promises,
// as libFuzzer reports an abort as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CPlayerScript script;
    // The length is passed along, so zero bytes inside the input reach the reader too.
    const bool read = script.Read(std::string(reinterpret_cast<const char*>(data), size));
    if (!read) {
        // A refusal is a good outcome as long as it has a reason and left no steps.
        if (script.Error().empty() || !script.Steps().empty()) std::abort();
        return 0;
    }
    if (script.Steps().size() > CPlayerScript::kMaxSteps) std::abort();
    for (const CScriptStep& step : script.Steps()) {
        const bool needsWindow = step.m_eOp == EScriptOp::Click || step.m_eOp == EScriptOp::DoubleClick ||
                                 step.m_eOp == EScriptOp::Type || step.m_eOp == EScriptOp::WaitShown ||
                                 step.m_eOp == EScriptOp::WaitHidden || step.m_eOp == EScriptOp::WaitEnabled;
        if (needsWindow && step.m_strWindow.empty()) std::abort();
        if (step.m_eOp == EScriptOp::WaitStage && (step.m_nNumber < 0 || step.m_nNumber > 29)) std::abort();
        if (step.m_eOp == EScriptOp::Key && (step.m_nNumber < 1 || step.m_nNumber > 255)) std::abort();
        // The text is dropped; the call is there to run Describe on whatever steps the fuzzer gets
        // read.
        CPlayerScript::Describe(step);
    }
    return 0;
}
