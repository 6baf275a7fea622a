/*
 * Times waits against one bound, fixed for the whole run. CRequestWait brackets a single request
 * between Begin and End, while CWaitWatch is stepped repeatedly with the current waiting state and
 * reports a stall once per wait. Both close the stall message through the same function.
 */
#include "gui/shared/RequestWait.h"

#include <cstdlib>

#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "platform/Clock.h"

namespace {

constexpr int32_t kStallText = 520;

bool PastTheBound(int64_t sinceMs) {
    return platform::NowMilliseconds() - sinceMs >= CWaitWatch::StallBoundMs();
}

// The whole text must be a number in range: "2000" gives 2000, while "2000ms" and "500" give the
// default.
int64_t ChosenStallBoundMs() {
    const char* text = std::getenv("ORVO_REQUEST_STALL_MS");
    if (text == nullptr || *text == '\0') return CWaitWatch::kDefaultStallMs;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    return *end == '\0' && value >= 1000 && value <= 600000 ? int64_t(value) : CWaitWatch::kDefaultStallMs;
}

}  // namespace

// The message box is shared, so its text is compared with StallText and any other message stays
// open.
void RequestWait_CloseStallMessage(CGuiStateView& view) {
    if (!view.IsStageActive(STAGE_MESSAGE) || !gui::IsShown("gui_message_common")) return;
    // The box ends its text with a line break of its own.
    std::u16string shown = gui::Text("gui_message_text");
    while (!shown.empty() && (shown.back() == u'\n' || shown.back() == u'\r')) shown.pop_back();
    if (shown == CWaitWatch::StallText()) view.CloseStage(STAGE_MESSAGE);
}

bool CRequestWait::Begin(CGuiStateView& view, bool shown) {
    if (m_bWaiting) {
        if (shown && HasStalled()) view.ShowText(CWaitWatch::StallText());
        return false;
    }
    m_bWaiting = true;
    m_bShown = shown;
    m_nSinceMs = platform::NowMilliseconds();
    if (shown) view.ShowWaiting(true);
    return true;
}

void CRequestWait::End(CGuiStateView& view) {
    if (!m_bWaiting) return;
    // Read before m_bWaiting is cleared, because HasStalled answers false once it is.
    const bool stalled = HasStalled();
    m_bWaiting = false;
    if (!m_bShown) return;
    view.ShowWaiting(false);
    if (stalled) RequestWait_CloseStallMessage(view);
}

bool CRequestWait::HasStalled() const {
    return m_bWaiting && PastTheBound(m_nSinceMs);
}

bool CWaitWatch::Step(bool waiting) {
    if (!waiting) {
        m_bWaiting = m_bTold = false;
        return false;
    }
    if (!m_bWaiting) {
        m_bWaiting = true;
        m_nSinceMs = platform::NowMilliseconds();
        return false;
    }
    if (m_bTold || !PastTheBound(m_nSinceMs)) return false;
    m_bTold = true;
    return true;
}

void CWaitWatch::StepAndTell(CGuiStateView& view, bool waiting) {
    // Step clears m_bTold when the wait ends, so the old value is kept to notice that change.
    const bool told = m_bTold;
    if (Step(waiting))
        view.ShowText(StallText());
    else if (told && !m_bTold)
        RequestWait_CloseStallMessage(view);
}

int64_t CWaitWatch::StallBoundMs() {
    static const int64_t bound = ChosenStallBoundMs();
    return bound;
}

std::u16string CWaitWatch::StallText() {
    // Rounded to the nearest second: 10000 gives 10, 1499 gives 1 and 1500 gives 2.
    return GuiText_Format(GuiText(kStallText), {int32_t((StallBoundMs() + 500) / 1000)});
}
