#include "gui/ScriptedPlayer.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "OrvoGUIEvent.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "api/ZuriRURIMain.h"
#include "gui/GUIState.h"
#include "gui/GuiWidgets.h"
#include "gui/PlayerScript.h"
#include "gui/StageKit.h"
#include "gui/Stages.h"
#include "gui/WidgetSheet.h"
#include "kernel/event.h"
#include "kernel/scheduler.h"
#include "match/MatchMode.h"
#include "platform/Report.h"
#include "platform/TextCodec.h"
#include "system/GameApp.h"

namespace {

constexpr char kScriptVariable[] = "ORVO_SCRIPT";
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

class CScriptedPlayer final : public ORVO_CTask {
public:
    CScriptedPlayer() : ORVO_CTask(0, "ScriptedPlayer") {}

    CPlayerScript m_Script;
    CErrorCounter m_Errors;
    bool m_bFailed = false;

    unsigned Execute(unsigned, unsigned, void*) override {
        if (m_bEnded) return 0;
        NoteMessageBox();
        bool more = true;
        while (more && !m_bEnded) more = Advance();
        return 0;
    }

    // The program ended before the script did (the server went away, the window was closed).
    void NoteMatchResult(int32_t blue, int32_t red) {
        if (m_bEnded) return;
        platform::Printf("script: match result %d:%d\n", int(blue), int(red));
        m_strMatches += "; match " + std::to_string(blue) + ":" + std::to_string(red);
    }

    void OnProgramEnd() {
        if (m_bEnded) return;
        const std::vector<CScriptStep>& steps = m_Script.Steps();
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
        const CScriptStep& step = steps[m_nNext];
        std::string why;
        const EOutcome outcome = Run(step, why);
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

    static CGUIState* LoadedGui() {
        CGUIState* state = GUIState();
        return state != nullptr && state->IsLoaded() ? state : nullptr;
    }

    // Why input would not reach the screens now; empty when it would.
    static std::string InputBlocked() {
        CGUIState* state = LoadedGui();
        if (state == nullptr) return "the GUI is not up";
        CGUICamera* camera = state->GetCamera(0);
        if (camera == nullptr || camera->m_bAnimating) return "the camera is moving";
        return "";
    }

    // Why the window cannot be clicked; empty when it can.
    static std::string Unclickable(const std::string& name, bool needEnabled) {
        if (!ZURIRURI::IsExistentWidget(name.c_str())) return "there is no window " + name;
        ZURIRURI::CWidget widget = ZURIRURI::GetWidget(name.c_str());
        if (!widget.IsVisible()) return name + " is hidden";
        if (needEnabled && widget.IsDisabled()) return name + " is disabled";
        return "";
    }

    // The left button's events on the window, at its middle, in the order a real click fires
    // them (a double click ends with its own event).
    static void Fire(const std::string& name, bool doubleClick) {
        ORVOGUI::CWindowManager& windows = ORVOGUI::CWindowManager::GetSingleton();
        const ORVOGUI::CString key = ORVOGUI::StringFromUTF8(name.c_str());
        if (!windows.IsWindowPresent(key)) return;
        ORVOGUI::CWindow* window = windows.GetWindow(key);
        const ORVOGUI::CRect rect = window->GetPixelRect();
        std::vector<const char*> events = {"MouseButtonDown", "MouseButtonUp", "MouseClick"};
        if (doubleClick) events.push_back("MouseDoubleClick");
        for (const char* event : events) {
            ORVOGUI::CMouseEventArgs args(window);
            args.m_nButton = 0;
            args.m_Position = ORVOGUI::CVector2((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
            window->FireEvent(ORVOGUI::StringFromUTF8(event), args, ORVOGUI::StringFromUTF8("Window"));
            // A handler may have taken the window away.
            if (!windows.IsWindowPresent(key) || windows.GetWindow(key) != window) return;
        }
    }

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

    static bool MessageBoxOpen() {
        CGUIState* state = LoadedGui();
        return state != nullptr && state->IsStageShown(STAGE_MESSAGE) && state->IsStageActive(STAGE_MESSAGE);
    }
    // The box shows a message, not the waiting indicator that takes its place while the game
    // waits for an answer.
    static bool MessageShown() {
        return MessageBoxOpen() && ZURIRURI::IsExistentWidget(kMessageCommon) &&
               gui::Widget(kMessageCommon).IsVisible();
    }

    // The common message box stays over every other window until it is answered.
    static std::string CoveredByMessageBox(const std::string& name) {
        if (!MessageBoxOpen()) return "";
        ORVOGUI::CWindowManager& windows = ORVOGUI::CWindowManager::GetSingleton();
        const ORVOGUI::CString box = ORVOGUI::StringFromUTF8(kMessageRoot);
        const ORVOGUI::CString key = ORVOGUI::StringFromUTF8(name.c_str());
        if (windows.IsWindowPresent(box) && windows.IsWindowPresent(key)) {
            const ORVOGUI::CWindow* root = windows.GetWindow(box);
            const ORVOGUI::CWindow* window = windows.GetWindow(key);
            if (window == root || window->IsAncestor(root)) return "";
        }
        if (!MessageShown()) return "the game waits for an answer";
        return "the message box \"" + MessageText() + "\" is open";
    }

    EOutcome Click(const CScriptStep& step, bool doubleClick, std::string& why) {
        // In a match the screens' GUI is down; the match's own windows (its message box, its
        // panels) take the clicks.
        const bool inMatch = LoadedGui() == nullptr && CMatchMode::Current() != nullptr;
        std::string blocked = inMatch ? std::string() : InputBlocked();
        if (blocked.empty()) blocked = Unclickable(step.m_strWindow, true);
        if (blocked.empty()) blocked = CoveredByMessageBox(step.m_strWindow);
        if (WaitFor(blocked, why) == EOutcome::Waiting) return EOutcome::Waiting;
        Fire(step.m_strWindow, doubleClick);
        return EOutcome::Acted;
    }

    EOutcome Key(const CScriptStep& step, std::string& why) {
        if (WaitFor(InputBlocked(), why) == EOutcome::Waiting) return EOutcome::Waiting;
        ORVO_UEvent event = {};
        event.type = E_BE_KB_UP;
        event.key.scan_code = uint8_t(step.m_nNumber);
        LoadedGui()->DispatchKeyUp(&event);
        return EOutcome::Acted;
    }

    EOutcome Type(const CScriptStep& step, std::string& why) {
        std::string blocked =
            LoadedGui() != nullptr ? Unclickable(step.m_strWindow, false) : "the GUI is not up";
        if (WaitFor(blocked, why) == EOutcome::Waiting) return EOutcome::Waiting;
        gui::SetTextW(gui::Widget(step.m_strWindow), platform::Utf8ToUtf16(step.m_strText));
        return EOutcome::Acted;
    }

    EOutcome WaitStage(const CScriptStep& step, std::string& why) {
        CGUIState* state = LoadedGui();
        const bool reached =
            state != nullptr && state->IsStageActive(step.m_nNumber) && state->IsStageShown(step.m_nNumber);
        if (!reached) {
            why = "stage " + std::to_string(step.m_nNumber) + " was not reached";
            return EOutcome::Waiting;
        }
        m_strStages += (m_strStages.empty() ? "" : " ") + std::to_string(step.m_nNumber);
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

    // The picture, and beside it the sheet of the windows it shows, measured before the picture
    // is taken so that the screenshot's own notice is on neither.
    static void Screenshot() {
        if (GameApp() == nullptr) return;
        CWidgetSheet sheet;
        const bool measured = sheet.Measure();
        const std::string picture = GameApp()->SaveScreenshot();
        if (picture.empty()) return;
        if (measured && sheet.Write(picture + ".widgets"))
            platform::Printf("script: picture %s with %zu windows\n", picture.c_str(), sheet.m_Widgets.size());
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
            case EScriptOp::Click:
                return Click(step, false, why);
            case EScriptOp::DoubleClick:
                return Click(step, true, why);
            case EScriptOp::Key:
                return Key(step, why);
            case EScriptOp::Type:
                return Type(step, why);
            case EScriptOp::Frames:
                return ++m_nWaited >= step.m_nNumber ? EOutcome::Done : EOutcome::Waiting;
            case EScriptOp::Limit:
                m_nLimit = step.m_nNumber;
                return EOutcome::Done;
            case EScriptOp::Screenshot:
                Screenshot();
                return EOutcome::Acted;
            case EScriptOp::Print:
                platform::Printf("script: %s\n", step.m_strText.c_str());
                return EOutcome::Done;
            case EScriptOp::Quit:
                stagekit::QuitGame();
                return EOutcome::Done;
        }
        return EOutcome::Done;
    }

    // A message box the game opens is told with its text, once per opening.
    void NoteMessageBox() {
        const bool open = MessageShown();
        if (open && !m_bBoxOpen) platform::Printf("script: the game says \"%s\"\n", MessageText().c_str());
        m_bBoxOpen = open;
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
        const std::vector<CScriptStep>& steps = m_Script.Steps();
        const int line =
            steps.empty() ? 0 : steps[m_nNext < steps.size() ? m_nNext : steps.size() - 1].m_nLine;
        platform::Printf("script: ended at line %d; stages reached: %s; errors reported: %d%s\n", line,
                         m_strStages.c_str(), m_Errors.Errors(), m_strMatches.c_str());
    }

    size_t m_nNext = 0;
    int32_t m_nWaited = 0;
    int32_t m_nLimit = CPlayerScript::kDefaultLimit;
    bool m_bEnded = false;
    bool m_bBoxOpen = false;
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
    g_pPlayer->m_Errors.Install();
    platform::Printf("script: %s, %zu steps\n", path, g_pPlayer->m_Script.Steps().size());
    return true;
}

bool ScriptedPlayer_IsLoaded() {
    return g_pPlayer != nullptr;
}

void ScriptedPlayer_Start() {
    if (g_pPlayer == nullptr) return;
    ORVO_ScheduleTaskS(E_TASK_FRAME, g_pPlayer, 0, 0, 1, nullptr);
}

void ScriptedPlayer_NoteMatchResult(int32_t blue, int32_t red) {
    if (g_pPlayer != nullptr) g_pPlayer->NoteMatchResult(blue, red);
}

int ScriptedPlayer_ExitStatus() {
    if (g_pPlayer == nullptr) return 0;
    g_pPlayer->OnProgramEnd();
    return g_pPlayer->m_bFailed ? kScriptFailedStatus : 0;
}
