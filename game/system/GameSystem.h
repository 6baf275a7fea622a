#pragma once

// The game's per-frame system object. One exists, made by CreateSystemObjects and deleted by
// DestroyGameObjects. Its constructor brings the GUI up on the kernel's game window (the game's
// printer, the xdb parser, two render groups bound to engine render layers 820 and 830,
// protected mode), installs the GUI update hook and the basic-event hook that feeds every
// kernel input event to the GUI, hands the kernel the game's input-state buffers, makes the
// scene the kernel renders in its window "test" and opens the mailbox through which the match
// code asks for logic steps. Every frame the application's frame routine asks Step how many
// logic steps the frame holds: it ends a caption drag, runs the match network's frame, counts
// the requested steps (quitting when the network falls 3000 steps behind), applies a changed
// logic frame rate and, when enabled, adapts the render frame rate to the measured speed.
//
// The debug output windows and the IME windows are GUI edit boxes the kernel sets up; their
// open and close calls are here so that the screens and matches have one place to ask.

#include <cstdint>
#include <memory>

#include "api/ZuriRURICommon.h"
#include "kernel/handler.h"
#include "kernel/inputtypes.h"
#include "kernel/object.h"
#include "kernel/serialize.h"
#include "kernel/state.h"
#include "state/GameSlot.h"
#include "system/ListnPool.h"

class CMatchNetwork;
class OrvoScene;

// The GUI's host printer: every GUI report to the kernel's console at level 0.
class CGamePrinter : public ZURIRURI::CPrinter {
public:
    CGamePrinter();
    int Execute(void* text, void* unused) override;
    void BeforePrintException() override;
    void AfterPrintException() override;

    int32_t m_nSavedFontType = 5;
};

// The kernel's GUI update hook: one GUI update per service routine.
class CGameGUIUpdate : public ORVO_CGUIUpdate {
public:
    CGameGUIUpdate() : ORVO_CGUIUpdate(0, "Unknown") {}
    int Execute(void* a, void* b) override;
};

// Every basic event of the kernel, passed to the GUI unchanged; the numeric keypad's multiply
// key toggles the debug windows and a left-button release ends a caption drag.
class CGameEventHook : public ORVO_COnBasicEvent {
public:
    CGameEventHook() : ORVO_COnBasicEvent(0, "Unknown") {}
    unsigned OnBasicEvent(ORVO_UEvent* event) override;
};

// The measured and expected frame rates, sampled by a time task while frame-rate control is on.
class CFpsState : public ORVO_CState {
public:
    CFpsState();
    ~CFpsState() override;
    void Initial() override;
    void Final() override;
    void InitCB() override { NextStep(); }
    void ExecCB() override;

    float m_fLogicRate = 0;
    float m_fRenderRate = 0;
    float m_fExpectedLogicRate = 0;
    float m_fExpectedRenderRate = 0;
    // 0: the expected logic rate minus 2.
    float m_fSlowThreshold = 0;

private:
    CGameEntry m_ContextEntry;
};
CFpsState* FpsState();

class CGameSystem : public ORVO_CFrameRoutine {
public:
    static constexpr int kPoolNodes = 102400;
    static constexpr int kNetworkDelayLimit = 3000;

    CGameSystem();
    ~CGameSystem() override;
    CGameSystem(const CGameSystem&) = delete;
    CGameSystem& operator=(const CGameSystem&) = delete;

    // The per-frame work is driven by the application's frame routine through Step.
    void FrameRoutine() override {}

    bool Start(CMatchNetwork* network);
    void Stop();
    // The logic steps of this frame.
    uint32_t Step();
    // One step request: 0 asks for one step, any other value for that many.
    void PostStep(int value);

    void EnableFpsControl(bool on);
    void IncreaseFps();
    void DecreaseFps();
    void ResetFps();
    void UpdateFPS();

    void SetScene(OrvoScene* scene);
    OrvoScene* GetScene() const { return m_pCurrentScene; }
    OrvoScene* GetOwnScene() const { return m_pOwnScene.get(); }
    bool GetCursorGuiPos(ORVO_SPoint& point);

    // The kernel's debug output and runtime-code windows and its three IME windows.
    void OpenDebugWindows();
    void CloseDebugWindows();
    void ToggleDebugWindows();
    void SetupImeWindows();
    void CloseImeWindows();

    ListnPool* GetListnPool() const { return m_pListnPool.get(); }
    unsigned GetStepMailbox() const { return m_nStepMailbox; }
    bool IsDebugWindowsOpen() const { return m_bDebugWindowsOpen; }

    bool m_bRenderControl = false;
    float m_fRenderRate = 0;
    float m_fLogicRateMax = 0;
    float m_fLogicRateMin = 0;
    float m_fLogicRateTarget = 0;
    float m_fLogicRateApplied = 0;
    float m_fLogicRateStep = 0;

    bool m_KeyboardState[256] = {};
    uint8_t m_KeyboardTrigger[256] = {};
    bool m_MouseState[8] = {};
    uint8_t m_MouseTrigger[8] = {};
    bool m_JoystickState[176] = {};
    uint8_t m_JoystickTrigger[176] = {};

private:
    void CountRequestedSteps();
    void AdaptRenderRate();
    void QuitForNetworkDelay();

    // The system's own parts, let go of in the destructor's order (the kernel is told first).
    std::unique_ptr<ListnPool> m_pListnPool;
    std::unique_ptr<ListnPoolNode[]> m_pPoolNodes;
    CGamePrinter* m_pPrinter = nullptr;
    std::unique_ptr<CGameGUIUpdate> m_pGUIUpdate;
    std::unique_ptr<CGameEventHook> m_pEventHook;
    std::unique_ptr<OrvoScene> m_pOwnScene;
    OrvoScene* m_pCurrentScene = nullptr;
    int32_t m_nStepCount = 0;
    CMatchNetwork* m_pMatchNetwork = nullptr;
    unsigned m_nStepMailbox = unsigned(-1);
    ORVO_CSerializeX m_Serializer;
    bool m_bDebugWindowsOpen = false;
    unsigned m_nFpsTask = 0;
    CGameEntry m_ContextEntry;
};

// The game system routine; null before it is made and after it is gone.
CGameSystem* GameSystem();

// The caption drag of the game window: the window-procedure hook starts it on a button-down
// over the caption, DragGameWindow moves the window by the cursor's movement since the last
// position (screen coordinates), and the game system ends it when the left button is up.
bool IsWindowDragging();
void SetWindowDragging(bool dragging);
void SetWindowDragOrigin(int32_t x, int32_t y);
void DragGameWindow(void* window, const ORVO_SPoint* cursor);

// The system font folder the start-up's font check found (empty before it).
const char* GameFontFolder();
void SetGameFontFolder(const char* folder);
