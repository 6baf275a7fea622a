#include "gui/shared/ScriptedPlayer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Object/OrvoEffectNode.h"
#include "Object/OrvoScene.h"
#include "api/ZuriRURIInspect.h"
#include "api/ZuriRURIMain.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/PlayerScript.h"
#include "gui/shared/StageInfo.h"
#include "gui/shared/StageKit.h"
#include "gui/shared/WidgetSheet.h"
#include "kernel/event.h"
#include "kernel/scheduler.h"
#include "kernel/window.h"
#include "lockstep/FrameSync.h"
#include "match/MatchActors.h"
#include "match/MatchMode.h"
#include "platform/Clock.h"
#include "platform/MessagePump.h"
#include "platform/Report.h"
#include "platform/SyntheticInput.h"
#include "platform/TextCodec.h"
#include "platform/Window.h"
#include "system/GameApp.h"
#include "system/GameClient.h"

namespace {

constexpr char kScriptVariable[] = "ORVO_SCRIPT";
// A file the player keeps the count of its frames in, for a caller that tells a slow game from a
// hung one.
constexpr char kHeartbeatVariable[] = "ORVO_SCRIPT_HEARTBEAT";
// The frames between two writes of the count.
constexpr int32_t kHeartbeatFrames = 10;
constexpr char kMessageRoot[] = "gui_message";
constexpr char kMessageText[] = "gui_message_text";
constexpr char kMessageCommon[] = "gui_message_common";

// Counts the reports at error level and passes every report on.
class CErrorCounter final : public platform::ReportSink {
public:
    void Install() { m_pNext = platform::SetReportSink(this); }
    void Report(const platform::ReportEntry& entry) override {
        if (entry.level >= platform::ReportLevel::Error) ++m_nErrors;
        if (m_pNext != nullptr)
            m_pNext->Report(entry);
        else
            m_Standard.Report(entry);
    }
    int Errors() const { return m_nErrors; }

private:
    platform::ReportSink* m_pNext = nullptr;
    platform::StandardErrorSink m_Standard;
    std::atomic<int> m_nErrors{0};
};

enum class EOutcome { Done, Acted, Waiting };

// One change a hand makes, in the frame of its action it is made in.
struct CInputMoment {
    enum EKind { MOTION, BUTTON, KEY, TEXT };
    CInputMoment(EKind k, int32_t f) : kind(k), frame(f) {}
    EKind kind;
    int32_t frame;
    int32_t x = 0, y = 0;
    int32_t code = 0;  // the button (0 left, 1 right) or the key's scan code
    bool down = false;
    // A press that begins a click of its own, not the second of a double click.
    bool fresh = false;
    std::string text;
};

// A hand's input over frames: each frame the moments of that frame go into SDL's event queue
// for the game window, and the action ends once the screens have had every change (the pump
// takes the events a frame later and the devices read one change of a key or button a poll).
// Input reaches the devices only while the game window is the active one: a hand clicks a
// window that is not, and the window manager gives it the focus first. Where no window manager
// does (an X display without one, on which each window shown takes the focus from the last),
// the action gives the game window the focus itself before its first moment. A window that
// loses the focus before the devices have read all of an action drops what they had not: the
// action is then made again from its start, once the window has the focus again.
class CInputAction {
public:
    void Start(std::vector<CInputMoment> moments) {
        m_Moments = std::move(moments);
        m_nFrame = 0;
        m_bStarted = false;
        m_bTaken = false;
        m_bLost = false;
        m_nFocusWait = 0;
        m_nNext = 0;
        // After the last moment, a frame for the pump and a poll for each change of the key or
        // button that changes most in that frame.
        int32_t last = 0, changes = 0;
        for (const CInputMoment& moment : m_Moments) last = std::max(last, moment.frame);
        for (const CInputMoment& moment : m_Moments)
            if (moment.frame == last && moment.kind != CInputMoment::MOTION &&
                moment.kind != CInputMoment::TEXT)
                ++changes;
        m_nPumps = 1 + std::max(changes, 1);
        m_nPumped = 0;
        m_bReleased = std::any_of(m_Moments.begin(), m_Moments.end(), [](const CInputMoment& moment) {
            return moment.kind == CInputMoment::BUTTON && !moment.down;
        });
        m_bRunning = true;
    }
    bool IsRunning() const { return m_bRunning; }
    // Every moment made and the frames of the pump and the polls passed since, with nothing
    // lost on the way: what the screens take before the devices' reads can be seen to be done,
    // when the action itself ends the program (a click on the quit question's Yes).
    bool IsMade() const {
        return m_bRunning && !m_bLost && m_nNext == m_Moments.size() && m_nPumped >= m_nPumps;
    }
    // Makes this frame's moments; true once the action is over. False with `why` when the
    // game window is not there to take them; false with `waiting` saying so while the game
    // window is not the active one.
    // `elapsed` is how far the action's clock went since the last step (1 a frame; in a match
    // the frames the match computed, or for a held key the input frames its exchange cut): a key
    // held n frames in a match is held for n of the match's input frames, however many the
    // exchange cuts in one shown frame.
    bool Step(int32_t elapsed, std::string& why, std::string& waiting) {
        platform::Window* window = KernelGamePlatformWindow();
        if (!m_bTaken && !MayGoOn(window, waiting)) return false;
        const int32_t frame = m_bStarted ? m_nFrame + elapsed : 0;
        if (!ClickMayBegin(frame)) return false;
        if (!m_bStarted) m_nDropped = platform::MessagePump::Instance().DroppedInputs();
        m_nFrame = frame;
        m_bStarted = true;
        for (; m_nNext < m_Moments.size() && m_Moments[m_nNext].frame <= m_nFrame; ++m_nNext)
            if (!Make(window, m_Moments[m_nNext])) {
                why = "the game window takes no input";
                m_bRunning = false;
                return false;
            }
        // Once every moment is made, the pump and the polls take shown frames; the devices have
        // read it all once nothing they read is left unread (the frame that made the last
        // moment excepted: the pump has not taken it yet).
        if (m_nNext < m_Moments.size()) return false;
        const bool pumped = m_nPumped++ > 0;
        if (pumped && AllRead()) m_bTaken = true;
        if (!m_bTaken || m_nPumped < m_nPumps) return false;
        m_bRunning = false;
        if (m_bReleased) s_fLastRelease = platform::SystemClock().NowMilliseconds();
        return true;
    }

    // Once a frame, before its steps.
    static void BeginFrame() {
        s_fPreviousFrame = s_fThisFrame;
        s_fThisFrame = platform::SystemClock().NowMilliseconds();
    }

private:
    // The kernel tells clicks from double clicks by the time between them, summed over its
    // polls from the one that saw the release: a press it takes for the second of a double click
    // is no click, even on another window. So a press that begins a click of its own waits, as a
    // hand's would, until the release is longer ago than any double click's interval (frames
    // can pass much faster than that where nothing is shown), counted from when the polls had
    // seen it (the end of its action) to the script's turn in the frame before this one: every
    // poll from then on comes later, and one of them sees the press. Under load the release may
    // be seen a long frame after it was made, or a frame may poll long before its steps run.
    static constexpr double kClickGapMs = 250.0;

    bool ClickMayBegin(int32_t frame) const {
        for (size_t i = m_nNext; i < m_Moments.size() && m_Moments[i].frame <= frame; ++i)
            if (m_Moments[i].fresh && s_fPreviousFrame - s_fLastRelease < kClickGapMs) {
                if (s_fHeldSince < 0.0) s_fHeldSince = s_fThisFrame;
                return false;
            }
        if (s_fHeldSince >= 0.0) {
            s_fHeldBackMs += s_fThisFrame - s_fHeldSince;
            s_fHeldSince = -1.0;
        }
        return true;
    }

    // Frames between two requests for the focus while the game window does not have it.
    static constexpr int32_t kFocusRequestFrames = 30;

    // Whether the action may go on: the game window has the focus. Otherwise the window is
    // given the focus (again every kFocusRequestFrames frames it stays without). An action begun
    // is made again from its start, once the window has the focus, when the window dropped some
    // of it then (what the devices had not read and the keys and buttons held then do not
    // carry), or when moments were still to be made as the focus went; a release it had made
    // may have been seen since, so a click made again keeps its distance from it.
    bool MayGoOn(const platform::Window* window, std::string& waiting) {
        const platform::MessagePump& pump = platform::MessagePump::Instance();
        if (m_bStarted && pump.DroppedInputs() != m_nDropped) m_bLost = true;
        if (!pump.IsAppActive()) {
            if (m_bStarted && m_nNext < m_Moments.size()) m_bLost = true;
            if (m_nFocusWait++ % kFocusRequestFrames == 0) {
                if (m_nFocusWait == 1) platform::Printf("script: the game window is given the focus\n");
                platform::PushFocus(window);
            }
            waiting = "the game window does not have the focus";
            return false;
        }
        m_nFocusWait = 0;
        if (m_bLost) {
            platform::Printf(
                "script: the game window lost the focus before its input was read: the input "
                "is made again\n");
            for (size_t i = 0; i < m_nNext; ++i)
                if (m_Moments[i].kind == CInputMoment::BUTTON && !m_Moments[i].down)
                    s_fLastRelease = platform::SystemClock().NowMilliseconds();
            m_bLost = false;
            m_bStarted = false;
            m_nNext = 0;
            m_nFrame = 0;
            m_nPumped = 0;
        }
        return true;
    }

    // Every key and button change the devices read has been read, and no typed text waits
    // behind one.
    static bool AllRead() {
        platform::MessagePump& pump = platform::MessagePump::Instance();
        return pump.Input().OldestUnread() == platform::PolledCodes<1>::kNone && pump.HeldTextCount() == 0;
    }

    static bool Make(const platform::Window* window, const CInputMoment& moment) {
        switch (moment.kind) {
            case CInputMoment::MOTION:
                return platform::PushPointerMotion(window, moment.x, moment.y);
            case CInputMoment::BUTTON:
                return platform::PushPointerButton(window, moment.code, moment.down, moment.x, moment.y);
            case CInputMoment::KEY:
                return platform::PushKey(window, uint8_t(moment.code), moment.down);
            case CInputMoment::TEXT:
                return platform::PushText(window, moment.text);
        }
        return false;
    }

    static inline double s_fLastRelease = -1.0e9;
    static inline double s_fPreviousFrame = 0.0, s_fThisFrame = 0.0;
    // How long clicks were held back for the gap, which is the script's and not the game's.
    static inline double s_fHeldSince = -1.0, s_fHeldBackMs = 0.0;

public:
    static double HeldBackMilliseconds() { return s_fHeldBackMs; }

private:
    std::vector<CInputMoment> m_Moments;
    size_t m_nNext = 0;
    int32_t m_nFrame = 0;
    int32_t m_nPumps = 0;
    int32_t m_nPumped = 0;
    bool m_bStarted = false;
    bool m_bRunning = false;
    bool m_bReleased = false;
    // The devices have read every change the action made.
    bool m_bTaken = false;
    // The window lost the focus (or took it again) before they had: the action is made again.
    bool m_bLost = false;
    // The pump's count of dropped input when the action began.
    uint32_t m_nDropped = 0;
    // Frames the action has waited for the focus so far.
    int32_t m_nFocusWait = 0;
};

CInputMoment Motion(int32_t frame, int32_t x, int32_t y) {
    CInputMoment moment(CInputMoment::MOTION, frame);
    moment.x = x;
    moment.y = y;
    return moment;
}
CInputMoment MouseButton(int32_t frame, int32_t button, bool down, int32_t x, int32_t y, bool fresh = false) {
    CInputMoment moment(CInputMoment::BUTTON, frame);
    moment.code = button;
    moment.down = down;
    moment.fresh = fresh;
    moment.x = x;
    moment.y = y;
    return moment;
}
CInputMoment Key(int32_t frame, int32_t code, bool down) {
    CInputMoment moment(CInputMoment::KEY, frame);
    moment.code = code;
    moment.down = down;
    return moment;
}
CInputMoment Text(int32_t frame, const std::string& text) {
    CInputMoment moment(CInputMoment::TEXT, frame);
    moment.text = text;
    return moment;
}

class CScriptedPlayer final : public ORVO_CTask {
public:
    CScriptedPlayer() : ORVO_CTask(0, "ScriptedPlayer") {}

    CPlayerScript m_Script;
    CErrorCounter m_Errors;
    bool m_bFailed = false;
    // Lent by the GUI state while it exists: the player is read before the state is made and
    // plays on after it has gone (the program's end).
    CGuiStateView* m_pView = nullptr;

    unsigned Execute(unsigned, unsigned, void*) override {
        if (m_bEnded) return 0;
        CInputAction::BeginFrame();
        Beat();
        NoteMessageBox();
        bool more = true;
        while (more && !m_bEnded) more = Advance();
        return 0;
    }

    // The window a click at (x, y) of the game window lands on, if it is not the named window or
    // one inside it.
    static std::string LandsElsewhere(const std::string& name, int32_t x, int32_t y) {
        ORVOGUI::CVector2 factor(1.0f, 1.0f);
        if (!gui::Exists(name) || !ZURIRURI::GetCurrentPixelFactor(factor)) return std::string();
        const std::string target = ZURIRURI::GetWidgetNameAt(float(x) * factor.x, float(y) * factor.y);
        if (target.empty() || ZURIRURI::IsWidgetWithin(target.c_str(), name.c_str())) return std::string();
        return target;
    }

    // The program ended before the script did (the server went away, the window was closed).
    void NoteMatchResult(int32_t blue, int32_t red) {
        if (m_bEnded) return;
        platform::Printf("script: match result %d:%d\n", int(blue), int(red));
        m_strMatches += "; match " + std::to_string(blue) + ":" + std::to_string(red);
    }

    // One tick of the log-on's wait, a frame of the script's: the steps that need no screen run,
    // and the wait or action the script stands at counts it against its limit. False once the
    // limit is passed: the script has failed (reported) and the program is to end.
    bool LogOnTick() {
        if (m_bEnded) return !m_bFailed;
        Beat();
        const std::vector<CScriptStep>& steps = m_Script.Steps();
        while (m_nNext < steps.size() && !m_bEnded) {
            const CScriptStep& step = steps[m_nNext];
            if (step.m_eOp != EScriptOp::Limit && step.m_eOp != EScriptOp::Print) break;
            std::string why;
            Run(step, why);
            platform::Printf("script: line %d: %s\n", int(step.m_nLine),
                             CPlayerScript::Describe(step).c_str());
            ++m_nNext;
        }
        if (m_nNext >= steps.size() || steps[m_nNext].m_eOp == EScriptOp::Frames) return true;
        if (++m_nWaited > m_nLimit) {
            Fail(steps[m_nNext], "the log-on has not ended after " + std::to_string(m_nLimit) + " frames",
                 false);
            return false;
        }
        return true;
    }

    void OpenHeartbeat() {
        const char* path = std::getenv(kHeartbeatVariable);
        if (path != nullptr && *path != 0) m_pHeartbeat = std::fopen(path, "w");
    }

    void OnProgramEnd() {
        if (m_bEnded) return;
        const std::vector<CScriptStep>& steps = m_Script.Steps();
        // The action the program ended on is done.
        if (m_nNext < steps.size() && m_Action.IsMade()) {
            platform::Printf("script: line %d: %s\n", int(steps[m_nNext].m_nLine),
                             CPlayerScript::Describe(steps[m_nNext]).c_str());
            ++m_nNext;
        }
        if (m_nNext < steps.size())
            Fail(steps[m_nNext], "the program ended first", false);
        else
            End();
    }

private:
    // Runs the next step; true when the one after it may run in the same frame.
    bool Advance() {
        const std::vector<CScriptStep>& steps = m_Script.Steps();
        if (m_nNext >= steps.size()) {
            End();
            return false;
        }
        if (LeaveAnEndedHalf()) return true;
        const CScriptStep& step = steps[m_nNext];
        std::string why;
        const EOutcome outcome = m_Action.IsRunning() ? StepAction(why) : Run(step, why);
        if (m_bEnded) return false;
        if (outcome == EOutcome::Waiting) {
            if (step.m_eOp != EScriptOp::Frames && ++m_nWaited > m_nLimit)
                Fail(step, why + " after " + std::to_string(m_nLimit) + " frames");
            return false;
        }
        platform::Printf("script: line %d: %s\n", int(step.m_nLine), CPlayerScript::Describe(step).c_str());
        m_nWaited = 0;
        ++m_nNext;
        if (step.m_eOp == EScriptOp::Quit || m_nNext == steps.size()) {
            End();
            return false;
        }
        // The screens answer an action before the next step looks at them.
        return outcome == EOutcome::Done;
    }

    // Why input would not reach the screens now; empty when it would.
    std::string InputBlocked() const {
        if (!GuiLoaded()) return "the GUI is not up";
        if (m_pView->GetCamera(0) == nullptr || m_pView->IsCameraMoving(0)) return "the camera is moving";
        return "";
    }

    // Why the window cannot be clicked; empty when it can.
    static std::string Unclickable(const std::string& name, bool needEnabled) {
        if (!gui::Exists(name)) return "there is no window " + name;
        ZURIRURI::CWidget widget = gui::Widget(name);
        if (!widget.IsVisible()) return name + " is hidden";
        if (needEnabled && widget.IsDisabled()) return name + " is disabled";
        return "";
    }

    // Where the pointer goes to click the window: its centre, or the step's point from its top
    // left corner, in pixels of the game window; empty `why` when that point lies in the game
    // window.
    static bool Aim(const CScriptStep& step, int32_t& x, int32_t& y, std::string& why) {
        ZURIRURI::SPixelRect rect;
        ORVOGUI::CVector2 factor(1.0f, 1.0f);
        platform::Window* game = KernelGamePlatformWindow();
        int width = 0, height = 0;
        if (!ZURIRURI::GetWidgetPixelRect(step.m_strWindow.c_str(), rect) ||
            !ZURIRURI::GetCurrentPixelFactor(factor) || game == nullptr ||
            !game->GetClientSize(width, height) || !(factor.x > 0.0f) || !(factor.y > 0.0f)) {
            why = "the GUI is not up";
            return false;
        }
        float gx = (rect.left + rect.right) * 0.5f, gy = (rect.top + rect.bottom) * 0.5f;
        if (step.m_bPoint && step.m_bPercent) {
            gx = rect.left + rect.Width() * float(step.m_nX) / 100.0f;
            gy = rect.top + rect.Height() * float(step.m_nY) / 100.0f;
        } else if (step.m_bPoint) {
            gx = rect.left + float(step.m_nX);
            gy = rect.top + float(step.m_nY);
        }
        x = int32_t(std::floor(gx / factor.x));
        y = int32_t(std::floor(gy / factor.y));
        if (x < 0 || y < 0 || x >= width || y >= height) {
            why = "the point " + std::to_string(x) + ", " + std::to_string(y) + " of " + step.m_strWindow +
                  " lies outside the game window";
            return false;
        }
        return true;
    }

    // Moves the pointer onto the window, then clicks (twice for a double click) where it is; a
    // click that would land on another window is told as an error, and made as a hand would.
    EOutcome StartClick(const CScriptStep& step, bool doubleClick, std::vector<CInputMoment> after,
                        std::string& why) {
        int32_t x = 0, y = 0;
        if (!Aim(step, x, y, why)) return EOutcome::Waiting;
        const std::string other = LandsElsewhere(step.m_strWindow, x, y);
        if (!other.empty())
            platform::Reportf(platform::ReportLevel::Error, platform::ReportChannel::Console,
                              "script: line %d: the click on %s lands on %s\n", int(step.m_nLine),
                              step.m_strWindow.c_str(), other.c_str());
        std::vector<CInputMoment> moments = {Motion(0, x, y)};
        for (int i = 0; i < (doubleClick ? 2 : 1); ++i) {
            moments.push_back(MouseButton(1, 0, true, x, y, i == 0));
            moments.push_back(MouseButton(1, 0, false, x, y));
        }
        for (CInputMoment& moment : after) {
            moment.frame += 1;
            moments.push_back(moment);
        }
        return StartAction(std::move(moments), why);
    }

    // `inputFrames`: the moments' frames are the match's input frames where its exchange runs
    // (a held key's), else frames of play.
    EOutcome StartAction(std::vector<CInputMoment> moments, std::string& why, bool inputFrames = false) {
        m_Action.Start(std::move(moments));
        m_bActionInInputFrames = inputFrames;
        return StepAction(why);
    }

    EOutcome StepAction(std::string& why) {
        std::string waiting;
        const int32_t elapsed = m_bActionInInputFrames ? m_Clock.InputElapsed() : m_Clock.Elapsed();
        if (m_Action.Step(elapsed, why, waiting)) return EOutcome::Acted;
        if (!why.empty()) {
            const std::vector<CScriptStep>& steps = m_Script.Steps();
            Fail(steps[m_nNext], why);
        }
        why = waiting.empty() ? "the input is being made" : waiting;
        return EOutcome::Waiting;
    }

    // The GUI state's view lent while it exists, and whether its GUI is up.
    bool GuiLoaded() const { return m_pView != nullptr && m_pView->IsLoaded(); }
    bool InMatch() const { return !GuiLoaded() && CMatchMode::Current() != nullptr; }

    static EOutcome WaitFor(const std::string& blocked, std::string& why) {
        if (blocked.empty()) return EOutcome::Done;
        why = blocked;
        return EOutcome::Waiting;
    }

    // The message box's text, without the line break a multi-line box ends with.
    static std::string MessageText() {
        std::string text = platform::Utf16ToUtf8(gui::TextW(gui::Widget(kMessageText)));
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return text;
    }

    bool MessageBoxOpen() const {
        return GuiLoaded() && m_pView->IsStageShown(STAGE_MESSAGE) && m_pView->IsStageActive(STAGE_MESSAGE);
    }
    // The box shows a message, not the waiting indicator that takes its place while the game
    // waits for an answer.
    bool MessageShown() const {
        return MessageBoxOpen() && gui::Exists(kMessageCommon) && gui::Widget(kMessageCommon).IsVisible();
    }

    // The common message box stays over every other window until it is answered.
    std::string CoveredByMessageBox(const std::string& name) const {
        if (!MessageBoxOpen()) return "";
        if (ZURIRURI::IsWidgetWithin(name.c_str(), kMessageRoot)) return "";
        if (!MessageShown()) return "the game waits for an answer";
        return "the message box \"" + MessageText() + "\" is open";
    }

    // Why the window cannot be clicked now; empty when it can. In a match the screens' GUI is
    // down; the match's own windows (its message box, its panels) take the clicks.
    std::string ClickBlocked(const std::string& name, bool needEnabled) const {
        std::string blocked = InMatch() ? std::string() : InputBlocked();
        if (blocked.empty()) blocked = Unclickable(name, needEnabled);
        if (blocked.empty()) blocked = CoveredByMessageBox(name);
        return blocked;
    }

    // A hand waits for a window that slides or grows to stand still before it clicks it: the
    // pointer goes where the window is now, and the press would land elsewhere once it moved.
    std::string Unsteady(const std::string& name) {
        ZURIRURI::SPixelRect rect;
        if (!ZURIRURI::GetWidgetPixelRect(name.c_str(), rect)) return "there is no window " + name;
        const bool same = name == m_strSteadyWindow && rect == m_SteadyRect;
        m_nSteadyFrames = same ? m_nSteadyFrames + 1 : 0;
        m_strSteadyWindow = name;
        m_SteadyRect = rect;
        return m_nSteadyFrames >= kSteadyFrames ? "" : name + " is moving";
    }

    std::string ClickWaits(const std::string& name, bool needEnabled) {
        std::string blocked = ClickBlocked(name, needEnabled);
        if (blocked.empty()) blocked = Unsteady(name);
        if (blocked.empty()) m_strSteadyWindow.clear();
        return blocked;
    }

    EOutcome Click(const CScriptStep& step, bool doubleClick, std::string& why) {
        if (WaitFor(ClickWaits(step.m_strWindow, true), why) == EOutcome::Waiting) return EOutcome::Waiting;
        return StartClick(step, doubleClick, {}, why);
    }

    // In a match whose exchange runs, the key is down for one of its input frames, so that the
    // match takes it down in one frame whatever the load; elsewhere for one poll.
    EOutcome KeyStroke(const CScriptStep& step, std::string& why) {
        if (!InMatch() && WaitFor(InputBlocked(), why) == EOutcome::Waiting) return EOutcome::Waiting;
        const int32_t up = m_Clock.CountsInputFrames() ? 1 : 0;
        return StartAction({Key(0, step.m_nNumber, true), Key(up, step.m_nNumber, false)}, why, true);
    }

    // Each key of the text in a frame of its own: its press, its character, its release.
    EOutcome Stroke(const CScriptStep& step, std::string& why) {
        if (!InMatch() && WaitFor(InputBlocked(), why) == EOutcome::Waiting) return EOutcome::Waiting;
        std::vector<CInputMoment> moments;
        int32_t frame = 0;
        for (char c : step.m_strText) {
            const int32_t code = CPlayerScript::KeyOfCharacter(c);
            moments.push_back(Key(frame, code, true));
            moments.push_back(Text(frame, std::string(1, c)));
            moments.push_back(Key(frame, code, false));
            ++frame;
        }
        return StartAction(std::move(moments), why);
    }

    // The focusing click, and the text typed at once behind it; "@<window>" types what that
    // window shows, as a player copies a code off the screen.
    EOutcome Type(const CScriptStep& step, std::string& why) {
        if (WaitFor(ClickWaits(step.m_strWindow, false), why) == EOutcome::Waiting) return EOutcome::Waiting;
        std::string text = step.m_strText;
        if (text.size() > 1 && text[0] == '@' && gui::Exists(text.c_str() + 1))
            text = platform::Utf16ToUtf8(gui::TextW(gui::Widget(text.substr(1))));
        return StartClick(step, false, {Text(0, text)}, why);
    }

    EOutcome Press(const CScriptStep& step, std::string& why) {
        return StartAction({Motion(0, step.m_nX, step.m_nY),
                            MouseButton(1, step.m_nButton, true, step.m_nX, step.m_nY, true),
                            MouseButton(1 + step.m_nFrames, step.m_nButton, false, step.m_nX, step.m_nY)},
                           why);
    }

    // The button goes down (a press of its own, after a click's gap) or up where the pointer is
    // put, and stays so until the next step changes it.
    EOutcome Button(const CScriptStep& step, bool down, std::string& why) {
        return StartAction({Motion(0, step.m_nX, step.m_nY),
                            MouseButton(1, step.m_nButton, down, step.m_nX, step.m_nY, down)},
                           why);
    }

    // The press at the window's centre, the pointer moved a few pixels a frame over the
    // distance, and the release where it ends.
    EOutcome Drag(const CScriptStep& step, std::string& why) {
        if (WaitFor(ClickWaits(step.m_strWindow, true), why) == EOutcome::Waiting) return EOutcome::Waiting;
        CScriptStep centre = step;
        centre.m_bPoint = false;
        int32_t x = 0, y = 0;
        if (!Aim(centre, x, y, why)) return EOutcome::Waiting;
        const std::string other = LandsElsewhere(step.m_strWindow, x, y);
        if (!other.empty())
            platform::Reportf(platform::ReportLevel::Error, platform::ReportChannel::Console,
                              "script: line %d: the drag of %s begins on %s\n", int(step.m_nLine),
                              step.m_strWindow.c_str(), other.c_str());
        constexpr int32_t kPixelsAFrame = 4;
        const int32_t moves = std::max(std::max(std::abs(step.m_nX), std::abs(step.m_nY)) / kPixelsAFrame, 1);
        std::vector<CInputMoment> moments = {Motion(0, x, y), MouseButton(1, 0, true, x, y, true)};
        for (int32_t k = 1; k <= moves; ++k)
            moments.push_back(Motion(1 + k, x + step.m_nX * k / moves, y + step.m_nY * k / moves));
        moments.push_back(MouseButton(2 + moves, 0, false, x + step.m_nX, y + step.m_nY));
        return StartAction(std::move(moments), why);
    }

    EOutcome Hold(const CScriptStep& step, std::string& why) {
        return StartAction({Key(0, step.m_nNumber, true), Key(step.m_nFrames, step.m_nNumber, false)}, why,
                           true);
    }

    EOutcome WaitStage(const CScriptStep& step, std::string& why) {
        const bool reached =
            GuiLoaded() && m_pView->IsStageActive(step.m_nNumber) && m_pView->IsStageShown(step.m_nNumber);
        if (!reached) {
            why = "stage " + std::to_string(step.m_nNumber) + " was not reached";
            return EOutcome::Waiting;
        }
        m_strStages += (m_strStages.empty() ? "" : " ") + StageName(step.m_nNumber);
        return EOutcome::Done;
    }

    // A window is looked for whichever screen shows it: the loading and result screens' too,
    // while the GUI state is down.
    EOutcome WaitWindow(const CScriptStep& step, std::string& why) {
        const std::string unclickable = Unclickable(step.m_strWindow, step.m_eOp == EScriptOp::WaitEnabled);
        if (step.m_eOp == EScriptOp::WaitHidden)
            return WaitFor(unclickable.empty() ? step.m_strWindow + " is shown" : "", why);
        return WaitFor(unclickable, why);
    }

    static EOutcome WaitText(const CScriptStep& step, std::string& why) {
        if (!gui::Exists(step.m_strWindow)) return WaitFor("there is no window " + step.m_strWindow, why);
        const std::string text = platform::Utf16ToUtf8(gui::TextW(gui::Widget(step.m_strWindow)));
        if (text.find(step.m_strText) != std::string::npos) return EOutcome::Done;
        return WaitFor(
            step.m_strWindow + " does not hold \"" + step.m_strText + "\" (it holds \"" + text + "\")", why);
    }

    // The picture a window shows, as its image property names it ("-": none).
    static EOutcome WaitImage(const CScriptStep& step, std::string& why) {
        if (!gui::Exists(step.m_strWindow)) return WaitFor("there is no window " + step.m_strWindow, why);
        const std::string image = gui::ImageOf(step.m_strWindow);
        if (image == (step.m_strText == "-" ? std::string() : step.m_strText)) return EOutcome::Done;
        return WaitFor(
            step.m_strWindow + " does not show \"" + step.m_strText + "\" (it shows \"" + image + "\")", why);
    }

    // The match plays its half: the half's phase, its count-down over and no goal's pause on,
    // so that the own player's commands are taken and move it. With a mark, the half's steps
    // begin, up to the mark; a half already over as the wait comes begins them too, and they
    // are left out at once.
    EOutcome WaitPlay(const CScriptStep& step, std::string& why) {
        const CMatchMode* mode = CMatchMode::Current();
        const int32_t phase = HalfPhase(step.m_nNumber);
        const bool active = mode != nullptr && mode->IsActive();
        const bool playing = active && mode->Clock().m_MatchPhase == phase && mode->Commands().m_bReceiving &&
                             !mode->m_bGoalPending;
        const bool begun = step.m_nTarget >= 0 && (playing || (active && mode->Clock().m_MatchPhase > phase));
        if (begun) {
            m_nHalf = step.m_nNumber;
            m_nHalfEnd = size_t(step.m_nTarget);
        }
        if (playing || begun) return EOutcome::Done;
        return WaitFor("the match does not play half " + std::to_string(step.m_nNumber), why);
    }
    static int32_t HalfPhase(int32_t half) { return half == 1 ? PHASE_PLAYING : PHASE_SECOND_HALF; }

    // Between two steps of a half's: once the match is past the half (or gone), the rest of
    // them are left out and the script goes on at the half's mark. True when it did.
    bool LeaveAnEndedHalf() {
        if (m_nHalfEnd == 0 || m_nNext >= m_nHalfEnd || m_Action.IsRunning()) return false;
        const CMatchMode* mode = CMatchMode::Current();
        if (mode != nullptr && mode->IsActive() && mode->Clock().m_MatchPhase <= HalfPhase(m_nHalf))
            return false;
        const std::vector<CScriptStep>& steps = m_Script.Steps();
        platform::Printf("script: line %d: half %d is over; on at line %d\n", int(steps[m_nNext].m_nLine),
                         int(m_nHalf), int(steps[m_nHalfEnd].m_nLine));
        m_nNext = m_nHalfEnd;
        m_nHalfEnd = 0;
        m_nWaited = 0;
        return true;
    }

    // The match's scene plays an effect node of the name whose effect is installed: the effect is
    // there to be drawn (a screen effect's node is named after its effect).
    static EOutcome WaitEffect(const CScriptStep& step, std::string& why) {
        CMatchMode* mode = CMatchMode::Current();
        OrvoHierarchy* scene = mode != nullptr && mode->IsActive() ? mode->Scene().m_pScene : nullptr;
        const OrvoEffectNode* effect =
            scene != nullptr
                ? OrvoEffectNode::DynamicCast(scene->GetSubHierarchy(OrvoString(step.m_strWindow.c_str())))
                : nullptr;
        if (effect != nullptr && effect->IsEffectInstalled()) return EOutcome::Done;
        return WaitFor("the match plays no effect " + step.m_strWindow, why);
    }

    // The chat's cooldown counts the screens' frames, which in a match are fewer than the
    // frames of play that the script's clock counts there: a line sent before it is over is
    // refused, so a script waits for the chat itself.
    static EOutcome WaitChat(std::string& why) {
        CGlobalGUI* layer = GlobalGUI();
        if (layer == nullptr) return WaitFor("there is no chat", why);
        const int32_t left = layer->GetChatLimits().cooldown;
        if (left <= 0) return EOutcome::Done;
        return WaitFor("the chat's cooldown runs " + std::to_string(left) + " frames more", why);
    }

    // What the keys given so far did is over: the match has played every frame they were put
    // into (the own frames run ahead of the match's by up to the exchange's lead, more of them
    // on a loaded machine), and the own player has stood where it is while the script's clock (in
    // a match, frames of play) went on by kStillFrames.
    EOutcome WaitStill(std::string& why) {
        const CMatchMode* mode = CMatchMode::Current();
        const CMatchPlayer* player = mode != nullptr && mode->IsActive() ? mode->GetLocalPlayer() : nullptr;
        if (player == nullptr) return WaitFor("the match has no own player", why);
        CFrameSync* sync = GAMECLIENT != nullptr ? GAMECLIENT->FrameSync() : nullptr;
        if (sync != nullptr && sync->GetRunState() != CFrameSync::STATE_RUNNING) sync = nullptr;
        // The frame the last key went into, the one the exchange makes next included.
        if (m_nWaited == 0) m_nStillInputFrame = sync != nullptr ? sync->GetLocalFrame() + 1 : 0;
        const OrvoVec3& at = player->GetPosition();
        if (m_nWaited == 0 || !at.Compare(m_StillPlace, kStillDistance) ||
            (sync != nullptr && sync->GetRunFrame() < m_nStillInputFrame)) {
            m_StillPlace = at;
            m_nStillSince = m_Clock.Now();
        }
        if (m_Clock.Now() - m_nStillSince >= CPlayerScript::kStillFrames) return EOutcome::Done;
        return WaitFor("the own player moves", why);
    }

    // The picture, and beside it the sheet of the windows it shows, measured before the picture
    // is taken so that the screenshot's own notice is on neither.
    static void Screenshot() {
        if (GameApp() == nullptr) return;
        CWidgetSheet sheet;
        const bool measured = sheet.Measure();
        const std::string picture = GameApp()->SaveScreenshot();
        if (picture.empty()) return;
        if (measured && sheet.Write(picture + ".widgets"))
            platform::Printf("script: picture %s with %zu windows\n", picture.c_str(),
                             sheet.m_Widgets.size());
        else
            platform::Printf("script: picture %s\n", picture.c_str());
    }

    EOutcome Run(const CScriptStep& step, std::string& why) {
        switch (step.m_eOp) {
            case EScriptOp::WaitStage:
                return WaitStage(step, why);
            case EScriptOp::WaitShown:
            case EScriptOp::WaitHidden:
            case EScriptOp::WaitEnabled:
                return WaitWindow(step, why);
            case EScriptOp::WaitText:
                return WaitText(step, why);
            case EScriptOp::WaitImage:
                return WaitImage(step, why);
            case EScriptOp::WaitPlay:
                return WaitPlay(step, why);
            case EScriptOp::WaitChat:
                return WaitChat(why);
            case EScriptOp::WaitStill:
                return WaitStill(why);
            case EScriptOp::WaitEffect:
                return WaitEffect(step, why);
            case EScriptOp::Click:
                return Click(step, false, why);
            case EScriptOp::DoubleClick:
                return Click(step, true, why);
            case EScriptOp::Key:
                return KeyStroke(step, why);
            case EScriptOp::Type:
                return Type(step, why);
            case EScriptOp::Stroke:
                return Stroke(step, why);
            case EScriptOp::Press:
                return Press(step, why);
            case EScriptOp::Down:
            case EScriptOp::Up:
                return Button(step, step.m_eOp == EScriptOp::Down, why);
            case EScriptOp::Drag:
                return Drag(step, why);
            case EScriptOp::Hold:
                return Hold(step, why);
            case EScriptOp::Move:
                return StartAction({Motion(0, step.m_nX, step.m_nY)}, why);
            case EScriptOp::Frames:
                // In a match, frames of play: the lockstep may compute several in a shown frame.
                if (m_nWaited == 0) m_nWaitedFrom = m_Clock.Now();
                ++m_nWaited;
                return m_Clock.Now() - m_nWaitedFrom + 1 >= step.m_nNumber ? EOutcome::Done
                                                                           : EOutcome::Waiting;
            case EScriptOp::Limit:
                m_nLimit = step.m_nNumber;
                return EOutcome::Done;
            case EScriptOp::Screenshot:
                Screenshot();
                return EOutcome::Acted;
            case EScriptOp::Print:
                // Told first, so that whoever times the script up to its text can leave out
                // what the script itself waited.
                if (CInputAction::HeldBackMilliseconds() > 0.0)
                    platform::Printf("script: clicks held back %.0f ms\n",
                                     CInputAction::HeldBackMilliseconds());
                platform::Printf("script: %s\n", step.m_strText.c_str());
                return EOutcome::Done;
            case EScriptOp::Mark:
                // The half's steps end here.
                m_nHalfEnd = 0;
                return EOutcome::Done;
            case EScriptOp::Quit:
                stagekit::QuitGame();
                return EOutcome::Done;
        }
        return EOutcome::Done;
    }

    // A message box the game opens is told with its text, once per opening and again when a
    // new text takes the place of the one shown.
    void NoteMessageBox() {
        const bool open = MessageShown();
        const std::string text = open ? MessageText() : std::string();
        if (open && (!m_bBoxOpen || text != m_strBoxText))
            platform::Printf("script: the game says \"%s\"\n", text.c_str());
        m_bBoxOpen = open;
        m_strBoxText = text;
    }

    void Fail(const CScriptStep& step, const std::string& why, bool quit = true) {
        platform::Reportf(platform::ReportLevel::Error, platform::ReportChannel::Console,
                          "script: line %d: %s failed: %s\n", int(step.m_nLine),
                          CPlayerScript::Describe(step).c_str(), why.c_str());
        m_bFailed = true;
        End();
        if (quit) stagekit::QuitGame();
    }

    void End() {
        if (m_bEnded) return;
        m_bEnded = true;
        // The player's hand takes the pointer over (`make run` leaves the game to the player).
        platform::MessagePump::Instance().SetPointerFromProgramOnly(false);
        const std::vector<CScriptStep>& steps = m_Script.Steps();
        const int line =
            steps.empty() ? 0 : steps[m_nNext < steps.size() ? m_nNext : steps.size() - 1].m_nLine;
        platform::Printf("script: ended at line %d; stages reached: %s; errors reported: %d%s\n", line,
                         m_strStages.c_str(), m_Errors.Errors(), m_strMatches.c_str());
    }

    // Counts a frame, and every few frames writes the count over the heartbeat file's last.
    void Beat() {
        ++m_nFrames;
        // The script's clocks (CScriptClock): frames of play, and the own input frames the
        // match's exchange cut.
        const CMatchMode* mode = CMatchMode::Current();
        const bool match =
            InMatch() && GAMECLIENT != nullptr && mode != nullptr &&
            (mode->Clock().m_MatchPhase == PHASE_PLAYING || mode->Clock().m_MatchPhase == PHASE_SECOND_HALF);
        CFrameSync* sync = match ? GAMECLIENT->FrameSync() : nullptr;
        const bool exchange = sync != nullptr && sync->GetRunState() == CFrameSync::STATE_RUNNING;
        m_Clock.Beat(match, match ? GAMECLIENT->m_FrameIndex : 0, exchange,
                     exchange ? int64_t(sync->GetLocalFrame()) : 0);
        if (m_pHeartbeat == nullptr || m_nFrames % kHeartbeatFrames != 0) return;
        std::rewind(m_pHeartbeat);
        std::fprintf(m_pHeartbeat, "%-20lld\n", static_cast<long long>(m_nFrames));
        std::fflush(m_pHeartbeat);
    }

    // Frames a window must keep its place on the screen before it is clicked.
    static constexpr int32_t kSteadyFrames = 3;
    // How far a player that stands still may be seen to move (world units).
    static constexpr float kStillDistance = 0.001f;
    std::string m_strSteadyWindow;
    ZURIRURI::SPixelRect m_SteadyRect;
    int32_t m_nSteadyFrames = 0;

    CInputAction m_Action;
    size_t m_nNext = 0;
    // While the steps of a half run (a wait for the half with a mark began them): the half and
    // its mark's step; 0 for none.
    int32_t m_nHalf = 0;
    size_t m_nHalfEnd = 0;
    int32_t m_nWaited = 0;
    int32_t m_nLimit = CPlayerScript::kDefaultLimit;
    bool m_bEnded = false;
    bool m_bBoxOpen = false;
    std::string m_strBoxText;
    int64_t m_nFrames = 0;
    // The script's clocks (see Beat).
    CScriptClock m_Clock;
    // The running action counts a held key's frames (input frames in a match).
    bool m_bActionInInputFrames = false;
    int64_t m_nWaitedFrom = 0;
    // Where the own player stood when "wait still" last saw it move (or the match still had
    // frames of earlier keys to play), and the clock then.
    OrvoVec3 m_StillPlace{0.0f, 0.0f, 0.0f};
    int64_t m_nStillSince = 0;
    // The own frame the keys given before "wait still" went into.
    uint32_t m_nStillInputFrame = 0;
    std::FILE* m_pHeartbeat = nullptr;
    std::string m_strStages;
    // "; match <blue>:<red>" for every match result the server sent.
    std::string m_strMatches;
};

// Never deleted: a scheduled task must outlive the kernel's loop, and the counter stays the
// report sink to the end of the process.
CScriptedPlayer* g_pPlayer = nullptr;

}  // namespace

bool ScriptedPlayer_Load() {
    const char* path = std::getenv(kScriptVariable);
    if (path == nullptr || *path == 0) return true;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    auto* player = new CScriptedPlayer;
    if (error || !player->m_Script.ReadFile(error ? std::string(path) : absolute.string())) {
        platform::Reportf(platform::ReportLevel::Error, platform::ReportChannel::Console,
                          "script: %s is refused: %s\n", path,
                          error ? error.message().c_str() : player->m_Script.Error().c_str());
        delete player;
        return false;
    }
    g_pPlayer = player;
    // The script's hand is the only one on the pointer.
    platform::MessagePump::Instance().SetPointerFromProgramOnly(true);
    g_pPlayer->m_Errors.Install();
    g_pPlayer->OpenHeartbeat();
    platform::Printf("script: %s, %zu steps\n", path, g_pPlayer->m_Script.Steps().size());
    return true;
}

void ScriptedPlayer_SetStateView(CGuiStateView* view) {
    if (g_pPlayer != nullptr) g_pPlayer->m_pView = view;
}

bool ScriptedPlayer_IsLoaded() {
    return g_pPlayer != nullptr;
}

void ScriptedPlayer_Start() {
    if (g_pPlayer == nullptr) return;
    ORVO_ScheduleTaskS(E_TASK_FRAME, g_pPlayer, 0, 0, 1, nullptr);
}

bool ScriptedPlayer_LogOnTick() {
    return g_pPlayer == nullptr || g_pPlayer->LogOnTick();
}

void ScriptedPlayer_NoteMatchResult(int32_t blue, int32_t red) {
    if (g_pPlayer != nullptr) g_pPlayer->NoteMatchResult(blue, red);
}

std::string ScriptedPlayer_ClickLandsOn(const std::string& window, int32_t x, int32_t y) {
    return CScriptedPlayer::LandsElsewhere(window, x, y);
}

int ScriptedPlayer_ExitStatus() {
    if (g_pPlayer == nullptr) return 0;
    g_pPlayer->OnProgramEnd();
    return g_pPlayer->m_bFailed ? kScriptFailedStatus : 0;
}
