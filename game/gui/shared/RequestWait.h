#pragma once

// One rule for a request a screen sends on the player's command (a room made or joined, a
// purchase, a mail) and waits for the answer of:
//   - while it is in flight the screens wait under the GUI's waiting indicator (overlay bit 0:
//     the waiting box over the screens, which takes their clicks), and the command sends nothing
//     a second time;
//   - past the stall bound without an answer the player is told so (CWaitWatch below, for every
//     wait of the screens), and told again by each further command while it stays unanswered;
//   - the answer, or a refusal the screen tells itself, ends the wait (and closes the stall's
//     message if it is still open).
// The player is told, and the indicator shown, through the view of the GUI state the screens
// wait in. Times are the platform clock's. Main thread only.

#include <cstdint>
#include <string>

class CGuiStateView;

class CRequestWait {
public:
    // True when the request may go, and the wait begins (under the waiting indicator unless
    // `shown` is false: a request the screen makes by itself); false while one is in flight -
    // telling the player again when it has stalled (a command's, not the screen's own).
    bool Begin(CGuiStateView& view, bool shown = true);
    // The answer came, or the screen refused the request itself; the stall's message, when it
    // is still open, goes.
    void End(CGuiStateView& view);
    bool IsWaiting() const { return m_bWaiting; }
    // In flight for longer than the stall bound.
    bool HasStalled() const;

private:
    bool m_bWaiting = false;
    bool m_bShown = false;
    int64_t m_nSinceMs = 0;
};

// The stall's message, when it is still open, goes: the answer it waited for has come.
void RequestWait_CloseStallMessage(CGuiStateView& view);

// The screens' wait as a whole (the overlay mask's wait bits held, or a request of the network
// client pending), watched by the GUI state each frame: a wait held past the bound is told once
// (the message box), until the wait ends.
class CWaitWatch {
public:
    // Milliseconds without an answer after which a wait counts as stalled: 10 s, unless the
    // environment's ORVO_REQUEST_STALL_MS names another bound (1,000 to 600,000), read once.
    static constexpr int64_t kDefaultStallMs = 10000;
    static int64_t StallBoundMs();

    // True in the frame in which the wait has just passed the bound.
    bool Step(bool waiting);
    // Step, telling the player (the message box) in the frame the wait passes the bound, and
    // closing that message when the wait ends: for a screen that waits for data by itself.
    void StepAndTell(CGuiStateView& view, bool waiting);
    // Whether this wait has been told as stalled.
    bool HasTold() const { return m_bTold; }
    // What the player is told: "the server has not answered for N seconds" (the bound's).
    static std::u16string StallText();

private:
    bool m_bWaiting = false;
    bool m_bTold = false;
    int64_t m_nSinceMs = 0;
};
