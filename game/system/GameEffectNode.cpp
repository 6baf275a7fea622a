/*
 * Adds up the time of skipped calls and hands the sum to the base node in one update, with counter
 * and sum carried from call to call.
 */
#include "system/GameEffectNode.h"

#include "data/GameShellServices.h"

namespace {

// Two updates skipped before each one that runs.
constexpr int32_t kSkippedUpdates = 2;

}  // namespace

CGameEffectNode::CGameEffectNode(const OrvoString& effectName, bool removeWhenEnded)
    : OrvoEffectNode(effectName, removeWhenEnded), m_nFrameSkip(kSkippedUpdates), m_fSkippedTime(0.0f) {}

int CGameEffectNode::Update(float time, bool originOnly, bool descend) {
    if (m_nFrameSkip != 0 && !GameShell().IsFastCpu()) {
        --m_nFrameSkip;
        m_fSkippedTime += time;
        return 0;
    }
    // Counter and sum are reset before the base update because that call may delete the node;
    // nothing may touch the members after it.
    m_nFrameSkip = kSkippedUpdates;
    const float gathered = time + m_fSkippedTime;
    m_fSkippedTime = 0.0f;
    return OrvoEffectNode::Update(gathered, originOnly, descend);
}
